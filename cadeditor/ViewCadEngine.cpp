// The CAD view: the editing engine (prompt steps, layer rights, command ends, undo steps).
#include "cadeditor/ViewCad.h"

#include "cadeditor/CadViewHooks.h"
#include "cadeditor/DocCad.h"
#include "cadeditor/MouseFlags.h"
#include "cadeditor/ViewCad_EditPanel.h"
#include "core/CrashReport.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
// Runs the life of an editing command, from prompt step to prompt step until it ends. The SetStep
// variants record their step in m_promptSteps and pass through SetStep, which checks the layer
// rights before it changes the step, the prompt and the point input state. A command finishes
// through EndCommand, which clears the shared state and resumes a suspended command. CancelCommand
// and OnEnterKeyText first decide whether what was drawn so far is kept. Changes to the drawing
// are closed as named undo steps by CommitStep, which must run while the undo step is still open.
bool CodeIn(int code, std::initializer_list<std::pair<int, int>> ranges)
{
    // Both ends of a range belong to it, so {32, 32} stands for one code and 60 is found in {57,
    // 61}.
    for (const auto& r : ranges)
        if (code >= r.first && code <= r.second)
            return true;
    return false;
}

// Commands that create objects; 90 and 91 are the dimension commands.
bool AddsObjects(int code)
{
    // Code 22 lies in {16, 25} and needs the add right of the current layer, while 13 falls
    // between two ranges and does not. A new creating command must be entered here, or
    // CheckLayerPermissions lets it start on a layer without that right.
    return CodeIn(
        code,
        {{9, 12}, {16, 25}, {32, 32}, {55, 55}, {57, 61}, {63, 63}, {79, 79}, {84, 84}, {90, 91}, {97, 103}});
}

// Commands that change objects.
bool ChangesObjects(int code)
{
    return CodeIn(code, {{6, 8}, {31, 31}, {64, 68}, {71, 74}, {78, 78}});
}

// Commands that need the add right on the layer of the selected objects. Code 79 is also in
// AddsObjects, so it is checked against the current layer first and then against the selection.
bool PastesOrEdits(int code)
{
    return CodeIn(code, {{26, 26}, {30, 30}, {75, 75}, {77, 77}, {79, 79}});
}

// Words checked like the codes of ChangesObjects, for operations that come by word and not by
// command number. They are compared in their capital spelling.
bool IsLockCheckedWord(const CString& w)
{
    return w == "FULLBREAK" || w == "CONNSEL" || w == "CUTCLIP" || w == "CUTCLIPNAMED" || w == "ERASE";
}

// The resource text serves as the printf format, so it must hold exactly one conversion for a
// double.
CString FormatId(UINT id, double value)
{
    CString s;
    s.Format(LoadResString(id).GetString(), value);
    return s;
}

// Same rule as FormatId, but the one conversion in the resource text must take a string.
CString FormatIdText(UINT id, const CString& text)
{
    CString s;
    s.Format(LoadResString(id).GetString(), text.GetString());
    return s;
}
} // namespace

// ---- prompt steps ----

BOOL CViewCad::SetStep(int step, const CString& prompt, BOOL keepSelection)
{
    // The rights are checked again at each step, because the selection or the current layer may
    // have changed since the last one. The word is empty here, so m_nCommand alone decides which
    // checks apply.
    if (!CheckLayerPermissions(CString()))
    {
        // A refusal with a message has already cancelled silently.
        if (m_nCommand != 0)
            CancelCommand(TRUE);
        // TRUE is returned after a refusal too, so callers cannot use the result to learn whether
        // the step was set.
        return TRUE;
    }
    m_bPointRequested = keepSelection ? FALSE : TRUE;
    // Zero means that no point is expected, which also silences ShowCursorFeedback. The first
    // point step of a command gives 1, and further point steps give 2 until EndCommand or a
    // selection step sets it back to 0.
    if (keepSelection)
        m_nPointInput = 0;
    else
        m_nPointInput = (m_nPointInput == 1 || m_nPointInput == 2) ? 2 : 1;
    m_nStep = step;
    if (!m_bTypedLineRunning && !m_bPaneSilenced && m_pPane)
        m_pPane->PrintMessage(prompt, TRUE, 1000);
    // Stored even when printing is suppressed, because OnEnterKeyText prints it to ask the step
    // again.
    m_strPrompt = prompt;
    if (m_pRubberLine)
        m_pRubberLine->Clear(TRUE, FALSE);
    return TRUE;
}

BOOL CViewCad::SetStepId(int step, UINT promptId, BOOL keepSelection)
{
    // Recorded before SetStep, so that when the rights check refuses and the command ends,
    // EndCommand drops this record with the others. The other variants keep the same order.
    m_promptSteps.AddStepKind1(step, static_cast<int>(promptId), keepSelection, m_ptAccepted, m_ptWork2);
    return SetStep(step, LoadResString(promptId), keepSelection);
}

BOOL CViewCad::SetStepFormatted(int step, UINT formatId, const CString& argument)
{
    m_promptSteps.AddStepKind4(step, static_cast<int>(formatId), FALSE, m_ptAccepted, m_ptWork2,
                               argument.GetString());
    return SetStep(step, FormatIdText(formatId, argument), FALSE);
}

BOOL CViewCad::SetStepText(int step, const CString& prompt, BOOL keepSelection)
{
    m_promptSteps.AddStepKind0(step, prompt.GetString(), keepSelection, m_ptAccepted, m_ptWork2);
    return SetStep(step, prompt, keepSelection);
}

BOOL CViewCad::SetStepNumber(int step, UINT formatId, double value, BOOL keepSelection)
{
    m_promptSteps.AddStepKind3(step, static_cast<int>(formatId), keepSelection, m_ptAccepted, m_ptWork2,
                               value);
    return SetStep(step, FormatId(formatId, value), keepSelection);
}

// The address is kept for the answer, so the flag must outlive the step. A null flag is shown as
// OFF.
BOOL CViewCad::AskToggle(int* flag)
{
    m_pToggleTarget = flag;
    return SetStepFormatted(204, 63311, flag && *flag ? CString("ON") : CString("OFF"));
}

// Parks the running command in m_nSavedMode and lets the user select objects first, with the word
// kept for later. The marker 246 tells EndCommand to leave the selection phase in place.
BOOL CViewCad::BeginSelectionFor(const CString& word, const CString& prompt)
{
    m_strPendingWord = word;
    m_nSavedMode = m_nCommand;
    // Cleared before the step is set, so the rights check inside SetStep does not apply the rules
    // of the parked command to a selection not yet made.
    m_nCommand = 0;
    SetStepText(0, prompt, TRUE);
    m_nSelectionMarker = 246;
    // SetStep leaves the prompt unchanged when it refuses, so it is stored here in either case.
    m_strPrompt = prompt;
    if (CCadDrawing* d = GetDrawing())
        for (CCadObject* o : *d->GetCurves())
            if (o->IsSelected())
                o->Select(TRUE, 0);
    return TRUE;
}

// ---- checks ----

BOOL CViewCad::CheckLayerPermissions(const CString& word)
{
    // Without a drawing or a current layer the answer is FALSE with no message and no cancel.
    // SetStep relies on this difference and cancels the command itself when it is still running.
    CCadDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    CCadLayers* layers = c ? c->GetLayers() : nullptr;
    const CCadLayer* current = layers ? layers->GetCurrentLayer() : nullptr;
    if (!current)
        return FALSE;
    // Creating commands depend on the current layer alone, so this comes before the walk over the
    // selection.
    if (!current->add && (word == "TEXTM" || AddsObjects(m_nCommand)))
    {
        AfxMessageBox(63301, MB_ICONINFORMATION);
        CancelCommand(FALSE);
        return FALSE;
    }
    const bool lockChecked = IsLockCheckedWord(word) || ChangesObjects(m_nCommand);
    const bool editChecked = PastesOrEdits(m_nCommand);
    // Other commands, such as code 27, pass without a look at the objects.
    if (!lockChecked && !editChecked)
        return TRUE;
    for (CCadObject* o : *c)
    {
        if (!o->IsSelected())
            continue;
        // An object whose layer is not found counts as locked and as closed to additions. The
        // first object that fails ends the check, so the user gets one message however many are
        // refused.
        const CCadLayer* layer = c->GetObjectLayer(o);
        if ((!layer || layer->lock) && lockChecked)
        {
            AfxMessageBox(63302, MB_ICONINFORMATION);
            CancelCommand(FALSE);
            return FALSE;
        }
        if ((!layer || !layer->add) && editChecked)
        {
            AfxMessageBox(63599, MB_ICONINFORMATION);
            CancelCommand(FALSE);
            return FALSE;
        }
    }
    return TRUE;
}

// More than a question: a refusal shows its message and cancels the running command, as in
// CheckLayerPermissions.
BOOL CViewCad::CanEditSelection(const CString& word)
{
    return CheckLayerPermissions(word);
}

BOOL CViewCad::IsObjectLocked(int id)
{
    CCadDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    CCadObject* o = c ? c->FindById(id) : nullptr;
    const CCadLayer* layer = o ? c->GetObjectLayer(o) : nullptr;
    // An unknown id and an object without a layer are reported as locked, just like one on a
    // locked layer.
    if (layer && !layer->lock)
        return FALSE;
    if (m_bLockMessage)
    {
        // Cleared before the box opens, so a pass over many locked objects shows a single message.
        // EndCommand sets the flag again for the next command.
        m_bLockMessage = FALSE;
        AfxMessageBox(63302, MB_ICONINFORMATION);
    }
    return TRUE;
}

BOOL CViewCad::IsSelfSnapStep() const
{
    return m_nStep == 4 || m_nStep == 115 || m_nStep == 417 || m_nStep == 419 || m_nStep == 421 ||
           m_nStep == 423;
}

// ---- ending and interrupting ----

void CViewCad::ClearDynamicObjects()
{
    if (m_pCurveDin)
        m_pCurveDin->DeleteContents();
    if (m_pCurveDinSpare)
        m_pCurveDinSpare->DeleteContents();
    if (m_pCurvaDin1)
        m_pCurvaDin1->Clear(TRUE, FALSE);
    if (m_pRubberLine)
        m_pRubberLine->Clear(TRUE, FALSE);
    m_Punti.RemoveAll();
    m_promptSteps.RemoveAll();
}

// Unlike ClearDynamicObjects this keeps the entered points and the recorded steps, so a running
// command can rebuild its preview from them.
void CViewCad::ClearRubberObjects()
{
    if (m_pCurvaDin1)
        m_pCurvaDin1->Clear(TRUE, FALSE);
    if (m_pRubberLine)
        m_pRubberLine->Clear(TRUE, FALSE);
    if (m_pCurvaDin1)
        m_pCurvaDin1->SetColor(m_dc.newColor);
}

// Returns the view to the idle state. The state is cleared first, then a suspended command is
// resumed, and the redraw comes last so that it shows the final state.
BOOL CViewCad::EndCommand(BOOL recalcExtents, BOOL redraw, BOOL fullRedraw, BOOL showPrompt)
{
    m_promptSteps.RemoveAll();
    // The previews and points still belong to the suspended command, which needs them when it
    // resumes.
    if (!m_bSuspended)
        ClearDynamicObjects();
    m_nCommand = 0;
    m_nStep = 0;
    m_bPointRequested = FALSE;
    if (showPrompt && m_pPane)
        m_pPane->PrintMessage(CString(), FALSE, 1000);
    m_nPointInput = 0;
    m_bPolarMarker = m_bOrthoMarker = m_bRadialMarker = FALSE;
    CursorDrawingFlag() = true;
    m_bLockMessage = TRUE;
    m_strPrompt.Empty();
    // Snap kinds chosen for one command end with it; the permanent choice applies again.
    m_nSnapKindsWorking = m_snap.m_iObjectSnapKinds;
    m_bPaneSilenced = FALSE;
    // A selection phase begun by BeginSelectionFor, or one pending for STRETCH, must survive the
    // end of a command. CancelCommand sets the marker to 0 beforehand, so there it does not
    // survive.
    if (m_nSelectionMarker != 246 && m_strPendingWord != "STRETCH")
        m_nSelectionMarker = 0;
    if (viewport() == QWidget::mouseGrabber())
        viewport()->releaseMouse();
    m_dLastSegmentAngle = 0.0;
    CCadDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (recalcExtents && c)
        c->RecalcExtents(FALSE);
    // Runs after the fields above are reset; the other way round, the reset would wipe out the
    // restored command.
    if (m_bSuspended)
        ResumeCommand(TRUE);
    // The preview lists take over the drawing's unit, so that lengths shown during the next
    // command match it.
    if (c)
        for (CGVKCurves* w : {m_pCurveDin.get(), m_pCurveDinSpare.get()})
            if (w)
                w->SetUnit(c->unitName, c->unitAbbreviation, c->unitFactor);
    if (redraw)
    {
        if (fullRedraw)
            RepaintNow();
        else
            Redraw(false);
    }
    return TRUE;
}

void CViewCad::CancellaTrattoTemporaneoPolilinea()
{
    if (!m_pCurvaDin1)
        return;
    try
    {
        // With n accepted points the fixed part has n - 1 segments, and one more is the rubber
        // band. Three points and three segments: one is removed, and at two the loop stops. With a
        // single point the rubber band is the whole curve, which the branch below handles.
        while (!m_Punti.IsEmpty() && m_pCurvaDin1->GetSegmentCount() >= m_Punti.GetSize())
            if (!m_pCurvaDin1->RemoveLastVertex())
            {
                // The kernel keeps the last segment: only the rubber band was left.
                m_pCurvaDin1->ClearGeometry();
                break;
            }
    }
    catch (const std::exception& e)
    {
        CString where;
        where.Format("CViewCad::CancellaTrattoTemporaneoPolilinea - Punti.GetSize()=%i - "
                     "CurvaDin1.get_num_tratti_curve()=%i",
                     static_cast<int>(m_Punti.GetSize()), m_pCurvaDin1->GetSegmentCount());
        ReportException(where.GetString(), e);
    }
}

// The flag asks for the cancel report. The rights checks pass FALSE because their message box has
// already told the user.
void CViewCad::CancelCommand(BOOL flag)
{
    TraceCall("ESC");
    // Cancelling inside a suspension goes back to the suspended command and does not end that one
    // as well.
    if (m_bSuspended)
    {
        ResumeCommand(TRUE);
        RepaintNow();
        return;
    }
    bool report = flag != FALSE;
    switch (m_nCommand)
    {
    case 9:
        if (m_nLinesStored > 0)
        {
            // The lines are already stored, so cancelling closes them as one undo step. The count
            // is reset here because EndCommand does not touch it.
            CommitStepIds(62948, 62949, TRUE);
            m_nLinesStored = 0;
            // What was built is kept: no cancel report.
            report = false;
        }
        break;
    case 21:
    case 22:
    {
        if (m_nStep == 115 || (m_nStep >= 136 && m_nStep <= 138))
        {
            if (m_pPane)
                m_pPane->PrintMessageId(62932, FALSE, 1000);
            UnselectAll(FALSE);
            EndCommand(TRUE, TRUE, FALSE, TRUE);
            return;
        }
        // Nothing entered yet (a refused start): an ordinary cancel.
        if (m_Punti.IsEmpty())
            break;
        // The segment that follows the cursor was not accepted by the user, so it goes before the
        // polyline is inserted.
        CancellaTrattoTemporaneoPolilinea();
        if (m_nStep == 116 && (!m_pCurvaDin1 || m_pCurvaDin1->GetSegmentCount() == 0))
            break;
        InsertDrawnPolyline();
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        ReplayMouseMove();
        return;
    }
    case 54:
        if ((m_nStep == 211 || m_nStep == 212) && m_bPointAccepted)
        {
            const CRectD r(m_ptWork1, m_ptCursorWorld);
            // A rectangle without width or height gives no usable zoom and is skipped.
            if (r.Width() > 0 && std::fabs(r.Height()) > 0)
                ZoomWindow(r, true);
        }
        break;
    default:
        break;
    }
    if (report && m_pPane)
        m_pPane->PrintMessageId(62932, FALSE, 1000);
    UnselectAll(FALSE);
    m_strCommandWord.Empty();
    // Must come before EndCommand, which would otherwise keep the value 246.
    m_nSelectionMarker = 0;
    EndCommand(TRUE, TRUE, FALSE, TRUE);
    // EndCommand leaves these two alone so that a command can repeat; a cancel stops the
    // repetition and forgets the parked command.
    m_bMultipleMode = FALSE;
    m_nSavedMode = -1;
}

void CViewCad::OnEnterKey()
{
    OnEnterKeyText(CString());
}

void CViewCad::OnEnterKeyText(const CString& typed)
{
    TraceCall("ENTER");
    // An empty Enter finishes the commands below or accepts a default. Typed text goes straight on
    // to the prompt.
    if (typed.IsEmpty())
    {
        switch (m_nCommand)
        {
        case 9:
            if (m_nLinesStored > 0)
                CommitStepIds(62948, 62949, TRUE);
            m_nLinesStored = 0;
            EndCommand(TRUE, TRUE, FALSE, TRUE);
            return;
        case 21:
        case 22:
            CancellaTrattoTemporaneoPolilinea();
            // A polyline needs two points; with fewer, the command ends and inserts nothing.
            if (m_Punti.GetSize() > 1)
                InsertDrawnPolyline();
            EndCommand(TRUE, TRUE, FALSE, TRUE);
            return;
        case 10:
            EndCommand(TRUE, TRUE, FALSE, TRUE);
            return;
        default:
            // An empty answer takes the default held in m_bCopyOption.
            if (m_nStep == 167 && MirrorAnswer(CString()))
                return;
            break;
        }
    }
    // A word at "Command:" that names no command is told; inside a command the word is
    // ignored and the step asked again.
    if (m_pPane && m_nCommand == 0 && m_nStep == 0 && !typed.IsEmpty())
        m_pPane->PrintMessage(FormatString("Unknown command \"%s\".", typed.GetString()), FALSE, 1000);
    if (m_pPane)
        m_pPane->PrintMessage(m_strPrompt, FALSE, 1000);
}

BOOL CViewCad::MirrorAnswer(const CString& word)
{
    if (m_nStep != 167)
        return FALSE;
    BOOL copy = m_bCopyOption;
    if (!word.IsEmpty())
    {
        // The first letter decides, so "Yes" and "y" both copy. Any other letter returns FALSE and
        // leaves the step open.
        const char first = word[0];
        if (first != 'Y' && first != 'N' && first != 'y' && first != 'n')
            return FALSE;
        copy = (first == 'Y' || first == 'y') ? TRUE : FALSE;
    }
    MirrorSelection(m_ptWork1, m_ptWork2, copy);
    EndCommand(TRUE, TRUE, FALSE, TRUE);
    RepeatIfMultiple();
    return TRUE;
}

void CViewCad::RepeatIfMultiple()
{
    if (!m_bMultipleMode || !m_pPane)
        return;
    m_pPane->PrintMessage(CString(), FALSE, 1000);
    ExecuteCommandLine();
}

// ---- undo steps ----

void CViewCad::CommitStep(const CString& report, const CString& undoName, BOOL report2)
{
    CCadDrawing* d = GetDrawing();
    if (!d)
        return;
    // The step is committed and named even when report2 is FALSE; that flag governs the printed
    // message alone.
    d->CommitUndo();
    d->undo.SetUndoName(undoName);
    if (report2 && m_pPane)
        m_pPane->PrintMessage(report, FALSE, 1000);
}

void CViewCad::CommitStepIds(UINT reportId, UINT undoNameId, BOOL report)
{
    CommitStep(LoadResString(reportId), LoadResString(undoNameId), report);
}

void CViewCad::RecordUndo(const CString& message, const CString& undoName, BOOL show)
{
    CommitStep(message, undoName, show);
}

void CViewCad::AfterUndoStep()
{
    EndCommand(TRUE, TRUE, FALSE, TRUE);
}

// ---- selection and refresh ----

void CViewCad::UnselectAll(BOOL report)
{
    CCadDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return;
    // The count must be read before the selection is cleared, or it would be zero.
    if (report && m_pPane)
    {
        CString s;
        s.Format(LoadResString(63316).GetString(), c->CountSelected());
        m_pPane->PrintMessage(s, FALSE, 1000);
    }
    c->SelectAll(FALSE, 0);
    Redraw(false);
}

BOOL CViewCad::EditProperties()
{
    CCadDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return FALSE;
    BOOL changed = FALSE;
    {
        CCursorDrawingPause pause;
        c->SetModifiedAll(FALSE);
        // Counted before the sheet runs, so the report and the undo name give the number of
        // objects that were saved.
        const int n = c->CountSelected();
        // The selected objects are saved before the sheet can change them, since undo restores
        // them from this copy. The step opened here is closed on each path: committed after a
        // change, reset when nothing changed or an exception passes through.
        d->BeginUndo(4);
        for (CCadObject* o : *c)
            if (o->IsSelected())
                d->GetCurrentStep()->SaveObject(o, n);
        try
        {
            changed = m_propertiesSheet ? m_propertiesSheet(this) : RunPropertiesPanel();
        }
        catch (...)
        {
            d->ResetUndoStep();
            throw;
        }
        if (changed)
        {
            CString report, name;
            report.Format(LoadResString(63977).GetString(), n);
            name.Format(LoadResString(63978).GetString(), n);
            CommitStep(report, name, TRUE);
        }
        else
            d->ResetUndoStep();
    }
    EndCommand(TRUE, TRUE, FALSE, TRUE);
    return changed;
}

void CViewCad::RefreshView(BOOL force)
{
    Redraw(force != FALSE);
}

void CViewCad::ReplayMouseMove()
{
    // A replayed move changes neither capture nor cursor and does no drag step.
    if (m_bCursorValid)
    {
        // Set just for the duration of the call, so the next real mouse move is handled in full.
        m_bReplayedMove = TRUE;
        OnMouseMove(MouseFlagsOf(QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers()),
                    CPoint(m_cursor.x(), m_cursor.y()));
        m_bReplayedMove = FALSE;
    }
    if (CadViewSeams().mouseMove)
        CadViewSeams().mouseMove(this, m_cursor);
}
