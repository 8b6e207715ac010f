// The CAD view: the cursor's snapped point.
#include "cadeditor/ViewCad.h"

#include <cstdlib>

int CViewCad::SnapCursorPoint(VERTEX* point, CPoint* pixel, BOOL)
{
    if (!pixel || !point)
        return 0;
    ClientToWorld(pixel->x, pixel->y, &point->x, &point->y);
    if (!m_bCursorValid)
        return 0;
    if (m_nDragKind == 0 && std::abs(pixel->x - m_ptLeftPress.x) < 35 && std::abs(pixel->y - m_ptLeftPress.y) < 35)
        return 0;
    return 1;
}

void CViewCad::SearchForOSnap() {}
void CViewCad::AddGripTracking(BOOL) {}
void CViewCad::AddPolarTracking(double, double, int, BOOL) {}
void CViewCad::AddOrthoTracking(double, double, int, BOOL) {}
void CViewCad::Add45Tracking(double, double, int, BOOL) {}
void CViewCad::AddObjectTracking(double, double, int, BOOL) {}
void CViewCad::ClearSmartElements() {}

BOOL CViewCad::SnapToSmartElements(VERTEX*)
{
    return FALSE;
}

void CViewCad::ShowCursorFeedback() {}
void CViewCad::AddBalloon(const CString&, int, int, int) {}
