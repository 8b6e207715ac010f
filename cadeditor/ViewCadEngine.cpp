// The CAD view: the editing engine (steps, command ends, undo steps, transforms, points).
#include "cadeditor/ViewCad.h"

BOOL CViewCad::SetStep(int step, const CString& prompt, BOOL /*keepSelection*/)
{
    m_nStep = step;
    m_strPrompt = prompt;
    return TRUE;
}

BOOL CViewCad::SetStepId(int step, UINT /*promptId*/, BOOL keepSelection)
{
    return SetStep(step, CString(), keepSelection);
}

BOOL CViewCad::SetStepFormatted(int step, UINT /*formatId*/, const CString& argument)
{
    return SetStep(step, argument, FALSE);
}

BOOL CViewCad::SetStepText(int step, const CString& prompt, BOOL keepSelection)
{
    return SetStep(step, prompt, keepSelection);
}

BOOL CViewCad::SetStepNumber(int step, UINT /*formatId*/, double /*value*/, BOOL keepSelection)
{
    return SetStep(step, CString(), keepSelection);
}

BOOL CViewCad::EndCommand(BOOL /*recalcExtents*/, BOOL /*redraw*/, BOOL /*fullRedraw*/, BOOL /*showPrompt*/)
{
    m_nCommand = 0;
    m_nStep = 0;
    m_strPrompt.Empty();
    return TRUE;
}

void CViewCad::CancelCommand(BOOL /*flag*/)
{
    EndCommand(FALSE, TRUE, FALSE, TRUE);
}

void CViewCad::OnEnterKey() {}

BOOL CViewCad::CanEditSelection(const CString& /*word*/)
{
    return TRUE;
}

BOOL CViewCad::BeginSelectionFor(const CString& /*word*/, const CString& prompt)
{
    return SetStep(0, prompt, TRUE);
}

BOOL CViewCad::AskToggle(int* /*flag*/)
{
    return TRUE;
}

void CViewCad::ClearDynamicObjects() {}
void CViewCad::ClearRubberObjects() {}
void CViewCad::RecordUndo(const CString& /*message*/, const CString& /*undoName*/, BOOL /*show*/) {}
void CViewCad::EraseSelected() {}
void CViewCad::MoveSelection(double /*dx*/, double /*dy*/) {}
void CViewCad::RotateSelection(const VERTEX& /*centre*/, double /*angle*/, BOOL /*copy*/) {}
void CViewCad::ScaleSelection(const VERTEX& /*centre*/, double /*factor*/, BOOL /*copy*/) {}
void CViewCad::CommitDynamicCopies(const CString& /*messageFormat*/, const CString& /*undoNameFormat*/, int /*count*/) {}
void CViewCad::UnselectAll(BOOL /*report*/) {}

BOOL CViewCad::EditProperties()
{
    return FALSE;
}

void CViewCad::ProcessPoint(const VERTEX& /*point*/, int /*px*/, int /*py*/, UINT /*flags*/, BOOL /*drag*/) {}

void CViewCad::RefreshView(BOOL /*force*/)
{
    Redraw(true);
}

void CViewCad::ReplayMouseMove() {}
