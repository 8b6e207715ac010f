// The CAD view: mouse buttons, drags, hover and the status read-out.
#include "cadeditor/ViewCad.h"

void CViewCad::OnLButtonDown(UINT, CPoint) {}
void CViewCad::OnLButtonUp(UINT, CPoint) {}
void CViewCad::OnLButtonDblClk(UINT, CPoint) {}
void CViewCad::OnMButtonDown(UINT, CPoint) {}
void CViewCad::OnMButtonUp(UINT, CPoint) {}
void CViewCad::OnMButtonDblClk(UINT, CPoint) {}
void CViewCad::OnRButtonDown(UINT, CPoint) {}
void CViewCad::OnRButtonUp(UINT, CPoint) {}
void CViewCad::OnRButtonDblClk(UINT, CPoint) {}
void CViewCad::OnMouseMove(UINT, CPoint) {}

void CViewCad::MouseMove(double x, double y, int px, int py, UINT, BOOL)
{
    UpdatePointStepPreview(VERTEX{x, y}, px, py);
    UpdateDrawPreview(VERTEX{x, y});
}
