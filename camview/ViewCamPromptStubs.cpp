// Placeholders of the prompt dialogue until it is built: nothing is asked or handled.
#include "camview/ViewCam.h"

// Gives the prompt calls bodies that return FALSE, so a caller testing the result sees that no
// step was set. State changes only in EndCommand, which resets command and step, and in the two
// point setters.
BOOL CViewCam::Prompt(int, UINT, BOOL)
{
    return FALSE;
}
BOOL CViewCam::PromptFormat(int, UINT, double)
{
    return FALSE;
}
BOOL CViewCam::PromptFormat(int, UINT, double, double)
{
    return FALSE;
}
BOOL CViewCam::PromptWithDefault(int, UINT, const CString&)
{
    return FALSE;
}
BOOL CViewCam::PromptText(int, const CString&, BOOL)
{
    return FALSE;
}
BOOL CViewCam::PromptOnOff(int*)
{
    return FALSE;
}
BOOL CViewCam::SetPrompt(int, const CString&, BOOL)
{
    return FALSE;
}
BOOL CViewCam::EndCommand(BOOL, BOOL, BOOL, BOOL)
{
    // All four arguments are ignored, and the result is TRUE.
    m_nCommand = m_nStep = 0;
    return TRUE;
}
void CViewCam::SaveCommandState() {}
void CViewCam::RestoreCommandState(BOOL) {}
void CViewCam::SetBasePoint(const VERTEX& point)
{
    m_ptBase = point;
}
void CViewCam::SetLastPoint(const VERTEX& point)
{
    // Only the last point moves; the accepted point and the tracking base keep their values.
    m_ptLast = point;
}
void CViewCam::HandleClick(const VERTEX&, CPoint, UINT, BOOL) {}
void CViewCam::UpdateDynamics(const VERTEX&, CPoint, UINT, BOOL) {}
