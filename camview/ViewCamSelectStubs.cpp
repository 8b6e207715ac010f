// Placeholders of picking and snapping until they are built: nothing is ever hit.
#include "camview/ViewCam.h"

// The two out pointers are optional. Each one given gets -1, so a caller that ignores the 0 result
// still finds no leftover id or index in them.
int CViewCam::SelezionaEx(double, double, BOOL, int, int* outId, int* outIndex, VERTEX*)
{
    if (outId)
        *outId = -1;
    if (outIndex)
        *outIndex = -1;
    return 0;
}
// Leaves the current selection as it is.
void CViewCam::Seleziona(const VERTEX&, const VERTEX&, BOOL, int) {}
void CViewCam::SelezionaPoligonale() {}
int CViewCam::TrovaCosaHoCliccato()
{
    return 0;
}
void CViewCam::SearchForOSnap() {}
void CViewCam::SelectAllOnCurrentLayer() {}
void CViewCam::RebuildSmartElements(BOOL) {}
void CViewCam::AddSmartPolarLines(const VERTEX&, BOOL) {}
void CViewCam::AddSmartOrthoLines(const VERTEX&, BOOL) {}
void CViewCam::AddSmartDiagonalLines(const VERTEX&, BOOL) {}
void CViewCam::AddSmartTangentLines(const VERTEX&, BOOL) {}
void CViewCam::ClearSmartElements() {}
int CViewCam::SnapToSmartElements(VERTEX*)
{
    return 0;
}
// Answers 0 for every object, without looking at the object or its layer.
int CViewCam::CheckObjectLayerLock(const CCadObject&)
{
    return 0;
}
