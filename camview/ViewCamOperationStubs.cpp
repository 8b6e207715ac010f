// Placeholders of the step operations until they are built: every command may go on,
// no pick is answered.
#include "camview/ViewCam.h"

int CViewCam::CheckLayerRights(const CString&)
{
    return 1;
}
void CViewCam::ReportLayerAddOff(int, int) {}
BOOL CViewCam::BeginSelectionFor(const CString&, const CString&)
{
    return FALSE;
}
BOOL CViewCam::AnswerPickStep(CCadObject*, const VERTEX&)
{
    return FALSE;
}
void CViewCam::ClearDynamicObjects() {}
void CViewCam::ClearRubberBands() {}
BOOL CViewCam::AnswerCommandStep(const VERTEX&, CPoint, UINT)
{
    return FALSE;
}
BOOL CViewCam::AnswerTypedStep(const CString&)
{
    return FALSE;
}
