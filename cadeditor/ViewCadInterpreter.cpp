// The CAD view: the interpreter of typed lines and words, and the suspended command.
#include "cadeditor/CadCommandModes.h"
#include "cadeditor/CommandAliases.h"
#include "cadeditor/ViewCad.h"
#include "cadeditor/ViewCad_EditPanel.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/StringTable.h"

#include <exception>
#include <vector>

// Runs the line typed in the pane and then restores the prompt. It is printed again only if the
// pane ends in a new line or its current line no longer starts with it, so it does not appear
// twice.
bool CViewCad::ExecuteCommandLine()
{
    if (!m_pPane)
        return false;
    // The text is fetched before NewLine moves the pane on to a fresh line.
    const CString typed = m_pPane->GetTypedText();
    m_pPane->NewLine();
    const BOOL result = InterpretaComandoUtente(typed);
    // Prompts are silent while a line runs: the pane waits at the current one.
    if (m_nCommand == 0 && m_nStep == 0 && m_nSelectionMarker != 246)
        m_pPane->PrintMessage(CString(), FALSE, 1000);
    else if (m_pPane->GetText().Right(1) == "\n" ||
             m_pPane->GetCurrentLine().Left(m_strPrompt.GetLength()) != m_strPrompt)
        m_pPane->PrintMessage(m_strPrompt, TRUE, 1000);
    return result != FALSE;
}

// Tries the readings of a word in a fixed order: alias, transparent word, answer to the current
// step, coordinate, command. An empty word with no command running repeats the last command;
// whatever remains goes to OnEnterKeyText and returns FALSE.
BOOL CViewCad::InterpretaSingoloComandoUtente(const CString& typed)
{
    try
    {
        CString word = typed;
        // While a command runs, words of one or two characters are not resolved, so a short answer
        // such as "C" reaches the step as typed.
        if (!word.IsEmpty() && (word.GetLength() > 2 || m_nCommand == 0))
            word = CCommandAliases::Instance().Resolve(word);
        // There is room for one suspended command, so a transparent word is not looked for while
        // another is already held.
        if (m_nCommand != 0 && !m_bSuspended && !word.IsEmpty() && HandleTransparentWord(word))
            return TRUE;
        BOOL result = TRUE;
        if (!HandleStepWord(word, &result))
        {
            // Default handling: a point, a command word, the repeat or Enter.
            double x = m_ptAccepted.x;
            double y = m_ptAccepted.y;
            // Before parsing, x and y hold the last accepted point, or the cursor's world position
            // when that is valid.
            if (m_bCursorValid)
                ClientToWorld(m_cursor.x(), m_cursor.y(), &x, &y);
            if (!word.IsEmpty() && ParseCoordinate(word, &x, &y))
            {
                VERTEX point;
                point.x = x;
                point.y = y;
                ProcessPoint(point, -1, -1, 0, FALSE);
            }
            else if (!word.IsEmpty() && ParseCommand(word, false))
            {
            }
            else if (word.IsEmpty() && m_nCommand == 0 && !m_strLastCommandWord.IsEmpty() &&
                     ParseCommand(m_strLastCommandWord, true))
            {
            }
            else
            {
                OnEnterKeyText(word);
                ReplayMouseMove();
                return FALSE;
            }
        }
        // The step may have changed while the mouse stood still; replaying the move brings the
        // previews in line with it.
        ReplayMouseMove();
        return result;
    }
    catch (const std::exception& e)
    {
        // A command that failed midway must not leave its open undo step behind.
        if (CCadDrawing* d = GetDrawing())
            d->ResetUndoStep();
        ReportViewException("CViewCad::InterpretaSingoloComandoUtente", e.what());
        return FALSE;
    }
}

// The pointer is kept until the answer comes, so the flag must outlive this call; the callers here
// pass members of the view.
void CViewCad::AskOnOff(int* flag)
{
    m_pToggleTarget = flag;
    AskToggle(flag);
    // If AskToggle has not already led to step 204, the question is asked here with the flag's
    // present state.
    if (m_nStep != 204)
    {
        CString prompt;
        prompt.Format(LoadResString(63311).GetString(), *flag ? "ON" : "OFF");
        SetStepText(204, prompt, FALSE);
    }
}

// Handles words allowed in the middle of a command. Those that ask something suspend the command
// first; the snap words act at once and only repeat the prompt. FALSE means the word is none of
// these.
BOOL CViewCad::HandleTransparentWord(const CString& word)
{
    const auto promptAgain = [this]
    {
        if (m_pPane)
            m_pPane->PrintMessage(m_strPrompt, FALSE, 1000);
    };
    if (word == "ENDP" || word == "VER" || word == "MID" || word == "NEA" || word == "NON")
    {
        OnCommand(word == "ENDP"  ? ID_CAD_SNAP_END
                  : word == "VER" ? ID_CAD_SNAP_VERTEX
                  : word == "MID" ? ID_CAD_SNAP_MID
                  : word == "NEA" ? ID_CAD_SNAP_NEAREST
                                  : ID_CAD_SNAP_NONE);
        promptAgain();
        return TRUE;
    }
    if (word == "GRID")
    {
        SuspendCommand();
        // Polar and ortho snap go off before the question, whatever the answer will be.
        m_snap.m_bPolarSnap = m_snap.m_bOrthoSnap = 0;
        AskOnOff(&m_bShowGrid);
        return TRUE;
    }
    if (word == "SNAP")
    {
        // Suspending must come before m_nCommand is changed, or the new command would be saved in
        // place of the interrupted one.
        SuspendCommand();
        m_nCommand = kCadCmdSnap;
        CString prompt;
        prompt.Format(LoadResString(63306).GetString(), g_Opzioni.m_dGridSizeX, g_Opzioni.m_dGridSizeY);
        SetStepText(199, prompt, TRUE);
        return TRUE;
    }
    if (word == "POLAR" || word == "SMART_POLAR")
    {
        SuspendCommand();
        m_bPolarMarker = m_bOrthoMarker = m_bRadialMarker = FALSE;
        m_snap.m_bOrthoSnap = m_snap.m_bGridSnap = 0;
        AskOnOff(word == "POLAR" ? &m_snap.m_bPolarSnap : &m_snap.m_bSmartPolarSnap);
        return TRUE;
    }
    if (word == "ZOOM")
    {
        SuspendCommand();
        m_nCommand = kCadCmdZoom;
        SetStepId(208, 63326, FALSE);
        return TRUE;
    }
    if (word == "LWEIGHT_T")
    {
        OnCommand(ID_CAD_LINEWEIGHT);
        promptAgain();
        return TRUE;
    }
    if (word == "AI_SELALL_AL")
    {
        CCadDrawing* d = GetDrawing();
        // Selects on the current layer only; without a drawing or layers the count is still
        // printed.
        if (d && d->GetCurves() && d->GetCurves()->GetLayers())
            d->GetCurves()->SelectLayer(d->GetCurves()->GetLayers()->GetCurrent(), TRUE, 0);
        CString line;
        line.Format(LoadResString(62937).GetString(), CountSelected());
        PrintPaneMessage(line);
        EndCommand(FALSE, FALSE, TRUE, TRUE);
        Redraw(false);
        return TRUE;
    }
    return FALSE;
}

void CViewCad::SuspendCommand()
{
    // A second call must not overwrite the command already held. With no command and no last word
    // there is nothing to return to.
    if (m_bSuspended || (m_nCommand == 0 && m_strLastCommandWord.IsEmpty()))
        return;
    m_suspended.command = m_nCommand;
    m_suspended.step = m_nStep;
    m_suspended.pointInput = m_nPointInput;
    m_suspended.pointRequested = m_bPointRequested;
    m_suspended.lastWord = m_strLastCommandWord;
    m_suspended.prompt = m_strPrompt;
    m_suspended.accepted = m_ptAccepted;
    m_suspended.base = m_ptBase;
    m_suspended.grip = m_ptGrip;
    m_suspended.pointAccepted = m_bPointAccepted;
    m_suspended.dragKind = m_nDragKind;
    m_bSuspended = TRUE;
}

// Puts back the command, step and prompt saved by SuspendCommand. With restorePoints FALSE the
// points and drag kind set meanwhile stay in force.
void CViewCad::ResumeCommand(BOOL restorePoints)
{
    if (!m_bSuspended)
        return;
    m_nCommand = m_suspended.command;
    m_nStep = m_suspended.step;
    m_nPointInput = m_suspended.pointInput;
    m_strLastCommandWord = m_suspended.lastWord;
    m_strPrompt = m_suspended.prompt;
    if (restorePoints)
    {
        m_ptAccepted = m_suspended.accepted;
        m_ptBase = m_suspended.base;
        m_ptGrip = m_suspended.grip;
        m_bPointAccepted = m_suspended.pointAccepted;
        m_nDragKind = m_suspended.dragKind;
    }
    m_bPointRequested = m_suspended.pointRequested;
    // Cleared so that the next transparent word can suspend again.
    m_bSuspended = FALSE;
    if (m_pPane)
        m_pPane->PrintMessage(m_strPrompt, FALSE, 1000);
}
