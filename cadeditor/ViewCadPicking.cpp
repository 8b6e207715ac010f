// The CAD view: picking objects and starting grip edits.
#include "cadeditor/ViewCad.h"

void CViewCad::ProcessIdlePoint(const VERTEX&, int, int, UINT, BOOL) {}

int CViewCad::SelezionaEx(double, double, BOOL, int, int* outId, int* outIndex, VERTEX* outPoint)
{
    if (outId)
        *outId = -1;
    if (outIndex)
        *outIndex = -1;
    if (outPoint)
        *outPoint = VERTEX{-1.0, -1.0};
    return 0;
}

BOOL CViewCad::TrovaCosaHoCliccato(CPoint*)
{
    return TRUE;
}
