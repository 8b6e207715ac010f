// The CAD view: the command words, where a named command starts or is carried out.
#include "cadeditor/CadCommandModes.h"
#include "cadeditor/DocCad.h"
#include "cadeditor/ViewCad.h"
#include "cadeditor/ViewCad_EditPanel.h"
#include "core/CrashReport.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/Help.h"
#include "platform/ui/StringTable.h"

#include <exception>

namespace
{
// Unlocks the drawing however the block is left.
class CDrawingLockGuard
{
public:
    explicit CDrawingLockGuard(CCadDrawing* d) : m_d(d)
    {
        if (m_d)
            m_d->Lock();
    }
    ~CDrawingLockGuard()
    {
        if (m_d)
            m_d->Unlock();
    }
    CDrawingLockGuard(const CDrawingLockGuard&) = delete;
    CDrawingLockGuard& operator=(const CDrawingLockGuard&) = delete;

private:
    CCadDrawing* m_d;
};

CString Formatted(const char* format, int n)
{
    CString s;
    s.Format(format, n);
    return s;
}
} // namespace

int& CViewCad::FullUndoScript()
{
    static int flag = 0;
    return flag;
}

int CViewCad::CountSelected() const
{
    CCadDrawing* d = GetDrawing();
    return d && d->GetCurves() ? d->GetCurves()->CountSelected() : 0;
}

void CViewCad::RefreshLater()
{
    m_bCacheValid = FALSE;
    viewport()->update();
}

void CViewCad::PrintPaneMessage(const CString& text)
{
    if (m_pPane)
        m_pPane->PrintMessage(text, FALSE, 1000);
}

BOOL CViewCad::StartSelectionCommand(const CString& word, const char* verb)
{
    if (CountSelected() > 0)
        return FALSE;
    CString prompt;
    prompt.Format(LoadResString(62930).GetString(), verb);
    BeginSelectionFor(word, prompt);
    return TRUE;
}

bool CViewCad::ParseCommand(const CString& word, bool echo)
{
    TraceCall(word.GetString());
    if (echo && word != m_strPendingWord && m_nCommand == 0 && m_pPane)
        m_pPane->AppendText(word, 1000);
    if (m_nSelectionMarker != 246)
        m_strPendingWord.Empty();
    CCadDrawing* d = GetDrawing();
    try
    {
        if (m_wordProbe)
            m_wordProbe(word, echo);
        const int handled = RunCommandWord(word, d);
        if (handled == 0)
            return FALSE;
        if (handled == 1)
            m_strLastCommandWord = word;
        return TRUE;
    }
    catch (const std::exception& e)
    {
        if (d)
            d->ResetUndoStep();
        ReportViewException(("CViewCad::ParseCommand - " + word).GetString(), e.what());
        return TRUE;
    }
}

// 0: not a command word; 1: handled; 2: handled, not kept as the last word.
int CViewCad::RunCommandWord(const CString& word, CCadDrawing* d)
{
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    const auto endWithPrompt = [this] { EndCommand(FALSE, TRUE, FALSE, TRUE); };
    const auto reportSelected = [this]
    { PrintPaneMessage(Formatted("Selected %i objects", CountSelected())); };

    if (word == "HELP")
    {
        AfxWinHelp(0, HELP_FINDER);
        return 0;
    }
    if (word == "AI_SELNONE")
    {
        UnselectAll(TRUE);
        EndCommand(FALSE, FALSE, FALSE, TRUE);
        return 1;
    }
    if (word == "AI_SELLAST")
    {
        if (c)
        {
            for (CCadObject* o : *c)
                if (o && !o->IsErased() && o->GetType() != CAD_OBJ_PRINT_AREA)
                    o->Select(o->IsModified(), 1);
            c->LimitGrips(10);
        }
        endWithPrompt();
        return 1;
    }
    if (word == "AI_SELINV" || word == "AI_SELALL" || word == "AI_SELALL_AL")
    {
        if (c)
        {
            if (word == "AI_SELINV")
                c->InvertSelection();
            else if (word == "AI_SELALL")
                c->SelectAll(TRUE, 0);
            else if (c->GetLayers())
                c->SelectLayer(c->GetLayers()->GetCurrent(), TRUE, 0);
        }
        reportSelected();
        endWithPrompt();
        RefreshLater();
        return 1;
    }
    if (word == "U" || word == "REDO")
    {
        if (word == "U")
            UndoWithReport();
        else
            RedoWithReport();
        return 1;
    }
    if (word == "ERASE")
    {
        m_bExtentsShown = FALSE;
        if (!CanEditSelection(word))
            return 1;
        if (!StartSelectionCommand(word, "remove"))
            EraseSelected();
        return 1;
    }
    if (word == "COPY" || word == "MIRROR" || word == "MOVE" || word == "ROTATE" || word == "SCALE")
    {
        if (word == "COPY")
            m_bMultipleOption = FALSE;
        if (word == "ROTATE")
            m_bCopyOption = m_bRefAngleSet = FALSE;
        if (word == "SCALE")
            m_bCopyOption = FALSE;
        const char* verb = word == "COPY"     ? "copy"
                           : word == "MIRROR" ? "mirror"
                           : word == "MOVE"   ? "moving"
                           : word == "ROTATE" ? "rotating"
                                              : "scaling";
        if (m_nCommand != 0)
            EndCommand(FALSE, TRUE, TRUE, FALSE);
        if (StartSelectionCommand(word, verb))
            return 1;
        if (word == "COPY")
        {
            m_nCommand = kCadCmdCopy;
            SetStepText(163, "Specify base point or displacement or [Multiple]: ", FALSE);
            return 1;
        }
        if (word == "MIRROR")
        {
            if (c)
                c->SetModifiedAll(FALSE);
        }
        else
            m_nPointInput = 3;
        if (c)
            c->SetSelectionMode(0);
        RefreshLater();
        if (word == "MIRROR")
        {
            m_nCommand = kCadCmdMirror;
            SetStepText(165, "Specify first point of mirror line: ", FALSE);
        }
        else if (word == "MOVE")
        {
            m_nCommand = kCadCmdMove;
            SetStepText(247, "Specify base point or [Displacement] <Displacement>: ", FALSE);
        }
        else if (word == "ROTATE")
        {
            m_nCommand = kCadCmdRotate;
            SetStepText(250, "Specify rotation center point: ", FALSE);
        }
        else
        {
            m_nCommand = kCadCmdScale;
            SetStepText(255, "Specify base point: ", FALSE);
        }
        return 1;
    }
    if (word == "SELMODE0" || word == "SELMODE1")
    {
        if (c)
            c->SetSelectionMode(word == "SELMODE1" ? 1 : 0);
        endWithPrompt();
        return 1;
    }
    if (word == "REGEN")
    {
        if (c)
            c->RebuildDerivedObjects();
        endWithPrompt();
        return 1;
    }
    if (word == "COLOR")
    {
        SelectCurrentColor(0);
        endWithPrompt();
        return 1;
    }
    if (word == "LAYER")
    {
        m_bPaintSuspended = TRUE;
        LayersDialog();
        m_bPaintSuspended = FALSE;
        endWithPrompt();
        return 1;
    }
    if (word == "SNAP")
    {
        m_snap.m_bPolarSnap = m_snap.m_bOrthoSnap = m_snap.m_bReserved = 0;
        m_nCommand = kCadCmdSnap;
        CString prompt;
        prompt.Format(LoadResString(63306).GetString(), g_Opzioni.m_dGridSizeX, g_Opzioni.m_dGridSizeY);
        SetStepText(199, prompt, TRUE);
        return 1;
    }
    if (word == "GRID")
    {
        m_bBackgroundSnap = FALSE;
        AskOnOff(&m_bShowGrid);
        return 1;
    }
    if (word == "ORTHO")
    {
        m_bOrthoMarker = FALSE;
        m_bBackgroundSnap = FALSE;
        m_snap.m_bPolarSnap = m_snap.m_bGridSnap = 0;
        AskOnOff(&m_snap.m_bOrthoSnap);
        return 1;
    }
    if (word == "POLAR" || word == "SMART_POLAR")
    {
        if (word == "SMART_POLAR")
            SuspendCommand();
        m_bPolarMarker = m_bOrthoMarker = m_bRadialMarker = FALSE;
        m_bBackgroundSnap = FALSE;
        m_snap.m_bOrthoSnap = m_snap.m_bGridSnap = 0;
        AskOnOff(word == "POLAR" ? &m_snap.m_bPolarSnap : &m_snap.m_bSmartPolarSnap);
        return word == "POLAR" ? 1 : 2;
    }
    if (word == "ENDP" || word == "VER" || word == "MID" || word == "NEA" || word == "NON")
    {
        OnCommand(word == "ENDP"  ? ID_CAD_SNAP_END
                  : word == "VER" ? ID_CAD_SNAP_VERTEX
                  : word == "MID" ? ID_CAD_SNAP_MID
                  : word == "NEA" ? ID_CAD_SNAP_NEAREST
                                  : ID_CAD_SNAP_NONE);
        endWithPrompt();
        return 1;
    }
    if (word == "ZOOM")
    {
        m_nCommand = kCadCmdZoom;
        SetStepId(208, 63326, FALSE);
        return 1;
    }
    if (word == "LWEIGHT_T")
    {
        OnCommand(ID_CAD_LINEWEIGHT);
        RefreshLater();
        endWithPrompt();
        return 1;
    }
    if (word == "ID" || word == "DIST")
    {
        m_nCommand = word == "ID" ? kCadCmdId : kCadCmdDist;
        SetStepText(word == "ID" ? 318 : 319,
                    word == "ID" ? "Specify point" : "Specify first point: ", FALSE);
        return 1;
    }
    if (word == "AREA")
    {
        m_polygon.RemoveAll();
        m_dAreaTotal = 0.0;
        m_nAreaMode = 0;
        m_nCommand = kCadCmdArea;
        SetStepId(321, 63607, FALSE);
        return 1;
    }
    if (word == "LAYOUT")
    {
        PrintLayoutDialog();
        return 1;
    }
    if (word == "OPTIONS")
    {
        OptionsDialog();
        return 1;
    }
    if (word == "PROPERTY")
    {
        if (CountSelected() > 0)
            EditProperties();
        else
        {
            if (c)
                c->SetSelectionMode(0);
            endWithPrompt();
        }
        return 1;
    }
    if (word == "FULL_UNDO_SCRIPT")
    {
        AskOnOff(&FullUndoScript());
        return 1;
    }
    if (word == "WPOLYGON" || word == "CPOLYGON")
    {
        SuspendCommand();
        m_nPolygonWindow = word == "WPOLYGON" ? 1 : 0;
        m_nCommand = kCadCmdPolygon;
        m_polygon.RemoveAll();
        ClearRubberObjects();
        SetStepId(194, 63218, FALSE);
        return 1;
    }
    if (ParseDimensionWord(word))
        return 1;
    if (ParseClipboardWord(word))
        return 1;
    if (ParseDrawWord(word))
        return 1;
    return 0;
}
