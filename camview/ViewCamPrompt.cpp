// The CAM view: the prompt operations, the end and the cancellation of a command, the saved
// state of a command a transparent word interrupts, and the interpreter of one typed word.
#include "cadeditor/CommandAliases.h"
#include "cadeditor/ViewCad.h"
#include "cadeditor/ViewCam_EditPanel.h"
#include "camview/ViewCam.h"
#include "core/CrashReport.h"
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/StringTable.h"

#include <QCursor>

#include <cmath>
#include <exception>

// Runs the dialogue of a command: it asks for a step, ends or cancels the command, parks it while
// a transparent word runs, and turns typed words into answers, points or new commands. The prompt
// variants load or format their text and end in SetPrompt, which cancels the command and returns
// FALSE when the layer rights are refused. Command, step, point mode and last prompt text are the
// shared state: EndCommand clears them, SaveCommandState copies them to m_saved and
// RestoreCommandState brings them back through SetPrompt. While m_bStateSaved is set, EndCommand
// goes back to the parked command instead of leaving the view idle.
BOOL CViewCam::SetPrompt(int step, const CString& text, BOOL picking)
{
    if (!CheckLayerRights(CString()))
    {
        CancelCommand(TRUE);
        return FALSE;
    }
    m_promptSteps.AddStepKind0(step, text.GetString(), picking ? 1 : 0, m_ptAccepted, m_ptBase);
    // Picking gives mode 0, the first point prompt after it gives 1, and further point prompts
    // give 2. The old value decides, so a picking prompt followed by three point prompts runs 0,
    // 1, 2, 2; an old mode 3 also leads to 1.
    m_nPointMode = picking ? 0 : (m_nPointMode == 1 || m_nPointMode == 2 ? 2 : 1);
    m_bPointRequested = picking ? FALSE : TRUE;
    m_nStep = step;
    if (m_pPane && m_bEcho && !m_bScriptRunning)
        m_pPane->PrintMessage(text, FALSE, 1000);
    // Kept even when echo is off or a script runs, because SaveCommandState and the snap words
    // need the text later.
    m_strLastPrompt = text;
    return TRUE;
}

BOOL CViewCam::Prompt(int step, UINT textId, BOOL picking)
{
    return SetPrompt(step, LoadResString(textId), picking);
}

BOOL CViewCam::PromptFormat(int step, UINT textId, double value)
{
    CString text;
    // The resource string is itself the format, so it must hold exactly one conversion for a
    // double; the overload below needs two, and PromptWithDefault one for a string.
    text.Format(LoadResString(textId).GetString(), value);
    return SetPrompt(step, text, FALSE);
}

BOOL CViewCam::PromptFormat(int step, UINT textId, double value1, double value2)
{
    CString text;
    text.Format(LoadResString(textId).GetString(), value1, value2);
    return SetPrompt(step, text, FALSE);
}

BOOL CViewCam::PromptWithDefault(int step, UINT textId, const CString& defaultText)
{
    CString text;
    text.Format(LoadResString(textId).GetString(), defaultText.GetString());
    return SetPrompt(step, text, FALSE);
}

BOOL CViewCam::PromptText(int step, const CString& text, BOOL picking)
{
    return SetPrompt(step, text, picking);
}

BOOL CViewCam::PromptOnOff(int* flag)
{
    // The address is kept, not the value, so the caller's flag must outlive this call. A null flag
    // is shown as OFF.
    m_pOnOffSwitch = flag;
    return PromptWithDefault(204, 63311, flag && *flag ? CString("ON") : CString("OFF"));
}

BOOL CViewCam::EndCommand(BOOL recalcExtents, BOOL redraw, BOOL immediate, BOOL printEmptyLine)
{
    // With a parked command, the copies, the aid objects and the prompt steps still belong to it,
    // so they are left alone here and at the prompt steps below.
    if (!m_bStateSaved)
    {
        ClearDynamicObjects();
        if (m_pCopies)
            m_pCopies->DeleteContents();
        for (auto& aid : m_pAidObjects)
            aid.reset();
    }
    m_nCommand = 0;
    m_nStep = 0;
    m_nDragMode = 0;
    if (!m_bStateSaved)
        m_promptSteps.RemoveAll();
    m_bEcho = TRUE;
    if (printEmptyLine && m_pPane)
        m_pPane->PrintMessage(CString(), FALSE, 1000);
    m_nPointMode = 0;
    m_bPointRequested = FALSE;
    m_bOnGrip = m_bSnappedGrip = FALSE;
    m_bPolarMarker = m_bOrthoMarker = m_bRadialMarker = FALSE;
    if (m_pPolygonCurves)
        m_pPolygonCurves->DeleteContents();
    if (m_pHighlights)
        m_pHighlights->DeleteContents();
    m_pRubberBand.reset();
    m_polygonPoints.RemoveAll();
    viewport()->unsetCursor();
    m_strLastPrompt.Empty();
    m_nTwoPointStep = 0;
    if (m_bCapture)
    {
        m_bCapture = FALSE;
        m_bCrosshairSuppressed = FALSE;
    }
    m_dLastSegmentAngle = 0.0;
    CGVKCurves* c = GetDrawing() ? GetDrawing()->GetCurves() : nullptr;
    if (recalcExtents && c)
        c->RecalcExtents(FALSE);
    // Must follow the resets above, which would otherwise wipe the restored command, step and
    // point mode, and precede the redraw, so that the view is painted in the state of the parked
    // command.
    if (m_bStateSaved)
        RestoreCommandState(TRUE);
    if (redraw && immediate)
        RepaintNow();
    else if (redraw)
    {
        // Only the deferred redraw empties the tracking curves; the immediate one repaints with
        // them in place.
        if (m_pTracking)
            m_pTracking->DeleteContents();
        Ridisegna();
    }
    return TRUE;
}

// Works on two levels. With a parked command and no script, only the interrupting word is dropped
// and the parked command resumes; otherwise the whole command ends, the selection is cleared and
// the pending word is forgotten.
void CViewCam::CancelCommand(BOOL flag)
{
    TraceCall("ESC");
    if (!m_bStateSaved || m_bScriptRunning)
    {
        // Cleared before EndCommand, so that it drops the copies and aid objects too and does not
        // bring a parked command back. This matters when a script runs while a state is saved.
        m_bStateSaved = FALSE;
        // Tested before EndCommand, which sets the command and step to zero. Leaving command 54 at
        // either step applies the zoom rectangle reached so far.
        if (m_nCommand == 54 && (m_nStep == 211 || m_nStep == 212))
        {
            m_pAidObjects[0].reset();
            ZoomWindow(m_rcDynamicZoom, true);
        }
        if (flag && m_pPane)
            m_pPane->PrintMessage(LoadResString(62932), FALSE, 1000);
        if (CGVKCurves* c = GetDrawing() ? GetDrawing()->GetCurves() : nullptr)
            c->SelectAll(FALSE, 0);
        m_strPendingWord.Empty();
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        m_dLastSegmentAngle = 0.0;
        m_ptPressPixel = m_ptDragPixel = CPoint();
        m_nSelectionMarker = 0;
        m_nSelectionCommand = 0;
    }
    else
    {
        RestoreCommandState(TRUE);
        Ridisegna();
    }
    m_bOnGrip = FALSE;
    m_pBlinking->Clear(TRUE, FALSE);
}

void CViewCam::SaveCommandState()
{
    // One level only: a second call while a state is saved does nothing, so the first parked
    // command is not overwritten. An idle view with no pending word has nothing to save.
    if (m_bStateSaved || (m_nCommand == 0 && m_strPendingWord.IsEmpty()))
        return;
    m_saved.command = m_nCommand;
    m_saved.step = m_nStep;
    m_saved.pointMode = m_nPointMode;
    m_saved.dragMode = m_nDragMode;
    m_saved.word = m_strPendingWord;
    m_saved.prompt = m_strLastPrompt;
    m_saved.base = m_ptBase;
    m_saved.last = m_ptLast;
    m_saved.first = m_ptFirst;
    m_saved.hasLast = m_bHasLastPoint;
    m_bStateSaved = TRUE;
}

void CViewCam::RestoreCommandState(BOOL restorePoints)
{
    if (!m_bStateSaved)
        return;
    // Cleared before SetPrompt is called below. If the layer rights are refused there, SetPrompt
    // calls CancelCommand, which with the flag still set would come back here and go round without
    // end.
    m_bStateSaved = FALSE;
    m_nCommand = m_saved.command;
    m_nPointMode = m_saved.pointMode;
    m_strPendingWord = m_saved.word;
    // With FALSE, the base, first and last points and the drag mode stay as the interrupting
    // command left them.
    if (restorePoints)
    {
        m_ptBase = m_saved.base;
        m_ptFirst = m_saved.first;
        m_nDragMode = m_saved.dragMode;
        m_bHasLastPoint = m_saved.hasLast;
        SetLastPoint(m_saved.last);
    }
    // The prompt again; the point mode stays as saved.
    const int mode = m_nPointMode;
    SetPrompt(m_saved.step, m_saved.prompt, mode == 0);
    // SetPrompt derives a new mode from the old one, which would advance the command: a saved 1
    // would come back as 2, and a saved 3 as 1.
    m_nPointMode = mode;
}

void CViewCam::SetBasePoint(const VERTEX& point)
{
    m_ptBase = point;
}

void CViewCam::SetLastPoint(const VERTEX& point)
{
    m_ptLast = point;
    // The accepted point is what SetPrompt records with each step, so the last point has to be set
    // before the next prompt is issued.
    m_ptAccepted = point;
    m_ptTrackingBase = point;
}

// Offers the word to one reader after another until one takes it: transparent words, the typed
// step, the dialogue word, a coordinate, a command. An empty word in an idle view repeats the last
// command. Returns TRUE when the word was taken.
BOOL CViewCam::InterpretaSingoloComandoUtente(const CString& typed)
{
    try
    {
        CString word = typed;
        // Short words are aliases only while nothing asks (an on/off answer is no alias).
        if (!word.IsEmpty() && (word.GetLength() > 2 || (m_nCommand == 0 && m_nStep == 0)))
            word = CCommandAliases::Instance().Resolve(word);
        BOOL taken = FALSE;
        // Transparent words interrupt the running command.
        if (m_nCommand != 0 && !m_bStateSaved && !word.IsEmpty())
        {
            static const char* const kSnapWords[] = {"ENDP", "VER", "MID", "NEA", "NON"};
            static const char* const kTransparent[] = {"GRID", "POLAR", "SMART_POLAR",
                                                       "SNAP", "ZOOM",  "AI_SELALL_AL"};
            for (const char* t : kSnapWords)
                if (word == t && ParseCommand(word, false))
                {
                    // The snap changes; the running prompt is shown again.
                    taken = TRUE;
                    if (m_pPane)
                        m_pPane->PrintMessage(m_strLastPrompt, FALSE, 1000);
                }
            for (const char* t : kTransparent)
                if (word == t)
                    taken = ParseCommand(word, false) ? TRUE : FALSE;
            // The polygon words interrupt only in point mode 0, which SetPrompt sets for picking,
            // or in mode 3; in modes 1 and 2 the word goes on to the step that asks for a point.
            if ((word == "WPOLYGON" || word == "CPOLYGON") && (m_nPointMode == 0 || m_nPointMode == 3))
                taken = ParseCommand(word, false) ? TRUE : FALSE;
        }
        if (!taken)
            taken = AnswerTypedStep(word);
        if (!taken)
            taken = AnswerDialogueWord(word);
        if (!taken && !word.IsEmpty())
        {
            // Both values go in by address already holding the cursor position in world units,
            // converted from pixels when the cursor is valid and otherwise taken from m_ptCursor.
            double x = m_ptCursor.x, y = m_ptCursor.y;
            if (m_bCursorValid)
                ClientToWorld(m_cursor.x(), m_cursor.y(), &x, &y);
            if (ParseCoordinate(word, &x, &y))
            {
                // Set before the finite test, so a coordinate that overflows is refused here and
                // is not tried again as a command name.
                taken = TRUE;
                if (!std::isfinite(x) || !std::isfinite(y))
                    RefuseEdit();
                else
                {
                    // As a left click at the point.
                    const VERTEX p = MakeVertex(x, y);
                    m_bPressRegistered = TRUE;
                    m_ptClick = p;
                    // The dynamics are brought to the typed point before the click is handled, as
                    // they would be by a mouse move. The pixel position (-1, -1) goes with a point
                    // that has no place on the screen.
                    UpdateDynamics(p, CPoint(-1, -1), 0, FALSE);
                    HandleClick(p, CPoint(-1, -1), 0, FALSE);
                }
            }
        }
        if (!taken && !word.IsEmpty() && ParseCommand(word, false))
            taken = TRUE;
        if (!taken && word.IsEmpty() && m_nCommand == 0 && !m_strLastCommandWord.IsEmpty())
            taken = ParseCommand(m_strLastCommandWord, true) ? TRUE : FALSE;
        if (!taken && m_pPane && !word.IsEmpty())
            // Not an answer: the pane takes it as its Enter.
            m_pPane->PrintMessage(CString(), FALSE, 1000);
        // Replays a move at the resting cursor, so what follows the mouse matches the new step
        // before the mouse really moves.
        if (m_bCursorValid)
        {
            const CPoint at(m_cursor.x(), m_cursor.y());
            SimulateMouseMove(&at);
        }
        return taken;
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCam::InterpretaSingoloComandoUtente", e.what());
        return FALSE;
    }
}

void CViewCam::SetEcho(BOOL on)
{
    // Turning echo off silences the prompts only until EndCommand, which sets it to TRUE again.
    m_bEcho = on ? TRUE : FALSE;
}

void CViewCam::CommitUndo(const CString& paneText, const CString& undoName, BOOL show)
{
    CCamDrawing* d = GetDrawing();
    if (!d)
        return;
    // In a script with FullUndoScript on, the single commands add no undo step of their own. The
    // drawing still counts as modified and the message is still shown.
    if (!(m_bScriptRunning && CViewCad::FullUndoScript()))
    {
        d->CommitUndo();
        d->undo.SetUndoName(undoName);
    }
    d->IncrementModified();
    if (show && m_pPane)
        m_pPane->PrintMessage(paneText, FALSE, 1000);
}

void CViewCam::CancellaTrattoTemporaneoPolilinea()
{
    try
    {
        if (!m_pGenerated || !m_pGenerated->curve)
            return;
        // A chain of n points has n - 1 settled segments, so trimming goes on until fewer than n
        // are left: with 4 points, a curve of 4 segments loses one and stops at 3. With no points
        // the curve is left alone.
        const int vertices = static_cast<int>(m_polygonPoints.GetSize());
        while (vertices > 0 && m_pGenerated->GetSegmentCount() >= vertices)
            if (!m_pGenerated->RemoveLastVertex())
                break;
    }
    catch (const std::exception& e)
    {
        CString where;
        where.Format("Punti.GetSize()=%i - CurvaDin1.get_num_tratti_curve()=%i",
                     static_cast<int>(m_polygonPoints.GetSize()),
                     m_pGenerated ? m_pGenerated->GetSegmentCount() : 0);
        ReportViewException("CViewCam::CancellaTrattoTemporaneoPolilinea",
                            (where + " " + e.what()).GetString());
    }
}
