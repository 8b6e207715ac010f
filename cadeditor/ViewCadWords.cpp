// The CAD view: the command words, where a named command starts or is carried out.
#include "cadeditor/CadCommandModes.h"
#include "cadeditor/DocCad.h"
#include "cadeditor/ViewCad.h"
#include "cadeditor/ViewCadDrawSupport.h"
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

// The flag lives in a function static, so all views share it, it starts at 0, and its address
// stays valid for AskOnOff after the FULL_UNDO_SCRIPT row has returned.
int& CViewCad::FullUndoScript()
{
    static int flag = 0;
    return flag;
}

// A view without a drawing or curves counts as nothing selected, so callers need no null check of
// their own.
int CViewCad::CountSelected() const
{
    CCadDrawing* d = GetDrawing();
    return d && d->GetCurves() ? d->GetCurves()->CountSelected() : 0;
}

// Marks the cached picture stale before asking for a repaint. The viewport's update only schedules
// the paint, so several calls in one command can end in a single repaint.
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

// Returns TRUE if nothing is selected and the user has been asked to select; the caller must then
// stop, as ERASE and StartTransformWord do. FALSE means a selection exists and the command can go
// on at once. The verb is set into the prompt, as in "remove" for ERASE.
BOOL CViewCad::StartSelectionCommand(const CString& word, const char* verb)
{
    if (CountSelected() > 0)
        return FALSE;
    CString prompt;
    prompt.Format(LoadResString(62930).GetString(), verb);
    BeginSelectionFor(word, prompt);
    return TRUE;
}

// Entry point for a command word. It returns false for a word that RunCommandWord does not handle
// and true otherwise, including when the command throws: the word was known, so the caller should
// not take it for something else.
bool CViewCad::ParseCommand(const CString& word, bool echo)
{
    TraceCall(word.GetString());
    // The word is shown in the pane when no command is running and it is not the pending word.
    // This test must stay above the next one, which may empty the pending word it compares with.
    if (echo && word != m_strPendingWord && m_nCommand == 0 && m_pPane)
        m_pPane->AppendText(word, 1000);
    // With the selection marker at 246 the pending word is kept; in any other state a new word
    // drops it.
    if (m_nSelectionMarker != 246)
        m_strPendingWord.Empty();
    CCadDrawing* d = GetDrawing();
    try
    {
        // The probe sees the word before it runs, known or not, and sits inside the try so that an
        // exception from it is reported too.
        if (m_wordProbe)
            m_wordProbe(word, echo);
        const int handled = RunCommandWord(word, d);
        if (handled == 0)
            return FALSE;
        // A result of 2, as SMART_POLAR gives, counts as handled but leaves the earlier last word
        // in place.
        if (handled == 1)
            m_strLastCommandWord = word;
        return TRUE;
    }
    catch (const std::exception& e)
    {
        // A command that throws may have left an undo step begun, so the step is reset before the
        // report is made. The last command word is not updated on this path.
        if (d)
            d->ResetUndoStep();
        ReportViewException(("CViewCad::ParseCommand - " + word).GetString(), e.what());
        return TRUE;
    }
}

// 0: not a command word; 1: handled; 2: handled, not kept as the last word.
int CViewCad::RunCommandWord(const CString& word, CCadDrawing*)
{
    // The word is tried as typed, then in upper case, so "line" finds LINE.
    const CCadCommandRow* row = FindCommandWord(CommandTable(), word);
    if (!row)
        row = FindCommandWord(CommandTable(), drawcmd::Upper(word));
    // A row without a start function, such as MOVE_UCS_ORIGIN or ZOOM D, is answered like an
    // unknown word.
    if (!row || !row->start)
        return 0;
    // The handler gets the table's spelling, not the typed one. Handlers compare it with
    // upper-case literals, so "copy" still matches "COPY" there.
    return row->start(*this, row->word, *row);
}

// Starts COPY, MIRROR, MOVE, ROTATE or SCALE: clears the options of the command, ends a running
// one, asks for a selection if there is none, then sets the command and its first step. It returns
// 1 also while waiting for a selection. SCALE is the fallback of both choices below, so another
// word sent here would start a scale unless it gets branches of its own.
int CViewCad::StartTransformWord(const CString& word)
{
    CCadDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    // The options are cleared before the selection check, so a choice made in an earlier run does
    // not carry over, even when the command first has to wait for a selection.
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
    // The running command is ended before the selection prompt and before m_nCommand is set; done
    // later, it would end the command being started.
    if (m_nCommand != 0)
        EndCommand(FALSE, TRUE, TRUE, FALSE);
    if (StartSelectionCommand(word, verb))
        return 1;
    // COPY returns early: unlike the other four it does not touch the selection mode,
    // m_nPointInput or the cached picture.
    if (word == "COPY")
    {
        m_nCommand = kCadCmdCopy;
        SetStepText(163, "Specify base point or displacement or [Multiple]: ", FALSE);
        return 1;
    }
    // MIRROR clears the modified flags here and leaves m_nPointInput as it was; MOVE, ROTATE and
    // SCALE do the reverse.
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

// The table is a function static, built on the first call, so the returned span and the row
// pointers taken from it stay valid. A row gives the word, its menu id or 0, a switch, the
// command, the first step, the prompt id, a further text id and the start function. The start
// functions return the codes described at RunCommandWord.
std::span<const CCadCommandRow> CViewCad::CommandTable()
{
    using V = CViewCad;
    using R = CCadCommandRow;
    // Static, so that the row lambdas can use it without a capture. It gives null when the view
    // has no drawing, which the rows check before use.
    static constexpr auto curves = [](V& v) -> CGVKCurves*
    {
        CCadDrawing* d = v.GetDrawing();
        return d ? d->GetCurves() : nullptr;
    };
    // Some ids are also written elsewhere and must be changed together. For ERASE, MIRROR, MOVE,
    // ROTATE and SCALE the last number is the undo name that EraseSelected and the no-copy cases
    // of TextsOf use. The steps of the transform rows, such as 163 for COPY, are repeated in
    // StartTransformWord, which does not read the row.
    static const R rows[] = {
        // Drawing.
        {"LINE", ID_CAD_DRAW_LINE, false, kDrawLine, 700, 65100, 62949, &V::StartDrawRow},
        {"PLINE", ID_CAD_DRAW_PLINE, false, kDrawPolyline, 115, 65115, 63042, &V::StartDrawRow},
        {"DPLINE", ID_CAD_DRAW_DPLINE, false, kDrawDoublePolyline, 115, 65115, 63042, &V::StartDrawRow},
        {"CIRCLE", ID_CAD_DRAW_CIRCLE, false, kDrawCircle, 720, 65125, 65186, &V::StartDrawRow},
        {"ARC", ID_CAD_DRAW_ARC, false, kDrawArc, 740, 65138, 65188, &V::StartDrawRow},
        {"ELLIPSE", ID_CAD_DRAW_ELLIPSE, false, kDrawEllipse, 750, 65146, 65190, &V::StartDrawRow},
        {"RECTANGLE", ID_CAD_DRAW_RECTANGLE, false, kDrawRectangle, 760, 65153, 65192, &V::StartDrawRow},
        {"POINT", ID_CAD_DRAW_POINT, false, kDrawPoint, 770, 65160, 65194, &V::StartDrawRow},
        {"SPLINE", ID_CAD_DRAW_SPLINE, false, kDrawSpline, 775, 65100, 65196, &V::StartDrawRow},
        {"TEXT", ID_CAD_DRAW_TEXT, false, kDrawText, 780, 65166, 65198, &V::StartDrawRow},
        {"OFFSET", ID_CAD_DRAW_OFFSET, false, kDrawOffset, 790, 0, 65200, &V::StartDrawRow},
        {"REGION", ID_CAD_DRAW_REGION, false, kDrawRegion, 800, 65179, 65202, &V::StartDrawRow},
        {"HATCH", ID_CAD_DRAW_HATCH, false, kDrawHatch, 810, 65180, 65204, &V::StartDrawRow},
        // Modifying.
        {"TRIM", ID_CAD_TRIM, false, kModTrim, 820, 65248, 65272, &V::StartModifyRow},
        {"BREAK", ID_CAD_BREAK, false, kModBreak, 830, 65254, 65274, &V::StartModifyRow},
        {"FILLET", ID_CAD_FILLET, false, kModFillet, 840, 65258, 65276, &V::StartModifyRow},
        {"EXPLODE", ID_CAD_EXPLODE, false, kModExplode, 0, 62930, 65278, &V::StartModifyRow},
        {"JOIN", ID_CAD_JOIN, false, kModJoin, 0, 62930, 65280, &V::StartModifyRow},
        {"DIVIDE", ID_CAD_DIVIDE, false, kModDivide, 870, 65265, 65283, &V::StartModifyRow},
        // Dimensions.
        {"DIMLINEAR", ID_CAD_DIMLINEAR, false, kDimLinearCommand, 600, 0, 63101, &V::StartDimensionRow},
        {"DIMANGULAR", ID_CAD_DIMANGULAR, false, kDimAngularCommand, 610, 0, 63101, &V::StartDimensionRow},
        {"DIMRADIUS", ID_CAD_DIMRADIUS, false, kDimRadiusCommand, 620, 65284, 63101, &V::StartDimensionRow},
        {"DIMDIAMETER", ID_CAD_DIMDIAMETER, false, kDimDiameterCommand, 620, 65284, 63101,
         &V::StartDimensionRow},
        {"DIMORDINATE", ID_CAD_DIMORDINATE, false, kDimOrdinateCommand, 630, 65286, 63101,
         &V::StartDimensionRow},
        {"DIMARC", ID_CAD_DIMARC, false, kDimArcCommand, 640, 65288, 63101, &V::StartDimensionRow},
        {"LEADER", ID_CAD_LEADER, false, kLeaderCommand, 650, 65290, 63101, &V::StartDimensionRow},
        {"TOLERANCE", ID_CAD_TOLERANCE, false, kToleranceCommand, 660, 65294, 63101, &V::StartDimensionRow},
        // Selection.
        {"AI_SELNONE", ID_CAD_SEL_NONE, false, 0, 0, 0, 0,
         [](V& v, const CString&, const R&)
         {
             v.UnselectAll(TRUE);
             v.EndCommand(FALSE, FALSE, FALSE, TRUE);
             return 1;
         }},
        {"AI_SELALL", ID_CAD_SEL_ALL, false, 0, 0, 0, 0, &V::StartSelectAllRow},
        {"AI_SELINV", ID_CAD_SEL_INV, false, 0, 0, 0, 0, &V::StartSelectAllRow},
        {"AI_SELLAST", ID_CAD_SEL_LAST, false, 0, 0, 0, 0,
         [](V& v, const CString&, const R&)
         {
             if (CGVKCurves* c = curves(v))
             {
                 // Replaces the selection rather than adding to it: a modified object is selected
                 // and an unmodified one deselected. Erased objects and print areas are skipped.
                 // The flags are those that CommitCurveDin and InsertDrawnObject clear before they
                 // store something.
                 for (CCadObject* o : *c)
                     if (o && !o->IsErased() && o->GetType() != CAD_OBJ_PRINT_AREA)
                         o->Select(o->IsModified(), 1);
                 c->LimitGrips(10);
             }
             v.EndCommand(FALSE, TRUE, FALSE, TRUE);
             return 1;
         }},
        {"AI_SELALL_AL", ID_CAD_SEL_LAYER, false, 0, 0, 0, 0, &V::StartSelectAllRow},
        {"SELMODE0", 0, false, 0, 0, 0, 0, &V::StartSelModeRow},
        {"SELMODE1", 0, false, 0, 0, 0, 0, &V::StartSelModeRow},
        {"WPOLYGON", 0, false, kCadCmdPolygon, 194, 63218, 0, &V::StartPolygonRow},
        {"CPOLYGON", 0, false, kCadCmdPolygon, 194, 63218, 0, &V::StartPolygonRow},
        // Undo and the clipboard.
        {"U", ID_CAD_UNDO, true, 0, 0, 0, 0,
         [](V& v, const CString&, const R&)
         {
             v.UndoWithReport();
             return 1;
         }},
        {"REDO", ID_CAD_REDO, false, 0, 0, 0, 0,
         [](V& v, const CString&, const R&)
         {
             v.RedoWithReport();
             return 1;
         }},
        {"CUTCLIP", ID_CAD_CUTCLIP, false, 0, 0, 0, 63080, &V::StartClipboardRow},
        {"COPYCLIP", ID_CAD_COPYCLIP, false, 0, 0, 0, 0, &V::StartClipboardRow},
        {"COPYBASE", ID_CAD_COPYBASE, false, 0, 0, 0, 0, &V::StartClipboardRow},
        {"PASTECLIP", ID_CAD_PASTECLIP, false, 0, 0, 0, 0, &V::StartClipboardRow},
        {"PASTEORIG", ID_CAD_PASTEORIG, false, 0, 0, 0, 0, &V::StartClipboardRow},
        // Editing the selection.
        {"ERASE", ID_CAD_ERASE, false, 0, 0, 62930, 62935,
         [](V& v, const CString& word, const R&)
         {
             v.m_bExtentsShown = FALSE;
             // A refused edit still returns 1, because the word itself was known.
             if (!v.CanEditSelection(word))
                 return 1;
             // With nothing selected the prompt is shown and EraseSelected is not called in this
             // run; otherwise the objects go at once.
             if (!v.StartSelectionCommand(word, "remove"))
                 v.EraseSelected();
             return 1;
         }},
        {"COPY", ID_CAD_COPY, false, kCadCmdCopy, 163, 0, 63089, &V::StartTransformRow},
        {"MIRROR", ID_CAD_MIRROR, false, kCadCmdMirror, 165, 0, 63097, &V::StartTransformRow},
        {"MOVE", ID_CAD_MOVE, true, kCadCmdMove, 247, 0, 62942, &V::StartTransformRow},
        {"ROTATE", ID_CAD_ROTATE, true, kCadCmdRotate, 250, 0, 63472, &V::StartTransformRow},
        {"SCALE", ID_CAD_SCALE, true, kCadCmdScale, 255, 0, 63486, &V::StartTransformRow},
        {"PROPERTY", ID_CAD_PROPERTIES, true, 0, 0, 0, 0,
         [](V& v, const CString&, const R&)
         {
             // With nothing selected no properties are opened: the selection mode goes back to 0
             // and the command ends.
             if (v.CountSelected() > 0)
                 v.EditProperties();
             else
             {
                 if (CGVKCurves* c = curves(v))
                     c->SetSelectionMode(0);
                 v.EndCommand(FALSE, TRUE, FALSE, TRUE);
             }
             return 1;
         }},
        // Inquiry.
        {"DIST", ID_CAD_DIST, true, kCadCmdDist, 319, 0, 0, &V::StartInquiryRow},
        {"AREA", ID_CAD_AREA, true, kCadCmdArea, 321, 63607, 0,
         [](V& v, const CString&, const R& r)
         {
             // Points, total and mode are cleared first, so an area measured earlier does not run
             // into this one.
             v.m_polygon.RemoveAll();
             v.m_dAreaTotal = 0.0;
             v.m_nAreaMode = 0;
             v.m_nCommand = r.command;
             v.SetStepId(r.firstStep, r.prompt, FALSE);
             return 1;
         }},
        {"ID", ID_CAD_ID_POINT, true, kCadCmdId, 318, 0, 0, &V::StartInquiryRow},
        // Settings, dialogs and the view.
        {"OPTIONS", ID_CAD_OPTIONS, true, 0, 0, 0, 0,
         [](V& v, const CString&, const R&)
         {
             v.OptionsDialog();
             return 1;
         }},
        {"MOVE_UCS_ORIGIN", ID_CAD_MOVE_UCS, true, 0, 0, 0, 0, nullptr},
        {"LAYOUT", ID_CAD_LAYOUT, true, 0, 0, 0, 0,
         [](V& v, const CString&, const R&)
         {
             v.PrintLayoutDialog();
             return 1;
         }},
        {"REGEN", ID_CAD_REGEN, false, 0, 0, 0, 0,
         [](V& v, const CString&, const R&)
         {
             // The command is ended even if there are no curves to rebuild.
             if (CGVKCurves* c = curves(v))
                 c->RebuildDerivedObjects();
             v.EndCommand(FALSE, TRUE, FALSE, TRUE);
             return 1;
         }},
        {"ZOOM D", ID_CAD_ZOOM_DYNAMIC, true, 0, 0, 0, 0, nullptr},
        {"ZOOM", 0, false, kCadCmdZoom, 208, 63326, 0,
         [](V& v, const CString&, const R& r)
         {
             v.m_nCommand = r.command;
             v.SetStepId(r.firstStep, r.prompt, FALSE);
             return 1;
         }},
        {"HELP", 0, false, 0, 0, 0, 0,
         [](V&, const CString&, const R&)
         {
             // Returns 0 although help is opened, so ParseCommand reports the word as not handled
             // and does not keep it as the last word.
             AfxWinHelp(0, HELP_FINDER);
             return 0;
         }},
        {"COLOR", 0, false, 0, 0, 0, 0,
         [](V& v, const CString&, const R&)
         {
             v.SelectCurrentColor(0);
             v.EndCommand(FALSE, TRUE, FALSE, TRUE);
             return 1;
         }},
        {"LAYER", 0, false, 0, 0, 0, 0,
         [](V& v, const CString&, const R&)
         {
             // The flag is raised just while the layers dialog runs and is lowered before
             // EndCommand.
             v.m_bPaintSuspended = TRUE;
             v.LayersDialog();
             v.m_bPaintSuspended = FALSE;
             v.EndCommand(FALSE, TRUE, FALSE, TRUE);
             return 1;
         }},
        {"LWEIGHT_T", 0, false, 0, 0, 0, 0,
         [](V& v, const CString&, const R&)
         {
             v.OnCommand(ID_CAD_LINEWEIGHT);
             v.RefreshLater();
             v.EndCommand(FALSE, TRUE, FALSE, TRUE);
             return 1;
         }},
        {"FULL_UNDO_SCRIPT", 0, false, 0, 0, 0, 0,
         [](V& v, const CString&, const R&)
         {
             // AskOnOff receives the address of the switch rather than its value, so the int must
             // outlive this call.
             v.AskOnOff(&FullUndoScript());
             return 1;
         }},
        // Snapping.
        {"SNAP", 0, false, kCadCmdSnap, 199, 63306, 0,
         [](V& v, const CString&, const R& r)
         {
             // Grid, ortho and polar snap exclude each other: SNAP, ORTHO and POLAR each clear the
             // other two. This happens before the question is answered, so the others stay off
             // even if the answer is off.
             v.m_snap.m_bPolarSnap = v.m_snap.m_bOrthoSnap = v.m_snap.m_bReserved = 0;
             v.m_nCommand = r.command;
             CString prompt;
             // The prompt text is a format with two floating-point places, filled with the current
             // grid sizes in X and Y.
             prompt.Format(LoadResString(r.prompt).GetString(), g_Opzioni.m_dGridSizeX,
                           g_Opzioni.m_dGridSizeY);
             v.SetStepText(r.firstStep, prompt, TRUE);
             return 1;
         }},
        {"GRID", 0, false, 0, 0, 0, 0,
         [](V& v, const CString&, const R&)
         {
             v.m_bBackgroundSnap = FALSE;
             v.AskOnOff(&v.m_bShowGrid);
             return 1;
         }},
        {"ORTHO", 0, false, 0, 0, 0, 0,
         [](V& v, const CString&, const R&)
         {
             // The same exclusion from the ortho side: polar and grid snap are cleared before
             // ortho is asked for. The smart polar switch is left as it is.
             v.m_bOrthoMarker = FALSE;
             v.m_bBackgroundSnap = FALSE;
             v.m_snap.m_bPolarSnap = v.m_snap.m_bGridSnap = 0;
             v.AskOnOff(&v.m_snap.m_bOrthoSnap);
             return 1;
         }},
        {"POLAR", 0, false, 0, 0, 0, 0, &V::StartPolarRow},
        {"SMART_POLAR", 0, false, 0, 0, 0, 0, &V::StartPolarRow},
        {"ENDP", 0, false, 0, 0, ID_CAD_SNAP_END, 0, &V::StartSnapKindRow},
        {"VER", 0, false, 0, 0, ID_CAD_SNAP_VERTEX, 0, &V::StartSnapKindRow},
        {"MID", 0, false, 0, 0, ID_CAD_SNAP_MID, 0, &V::StartSnapKindRow},
        {"NEA", 0, false, 0, 0, ID_CAD_SNAP_NEAREST, 0, &V::StartSnapKindRow},
        {"NON", 0, false, 0, 0, ID_CAD_SNAP_NONE, 0, &V::StartSnapKindRow},
    };
    return rows;
}

// Serves three words: AI_SELINV inverts, AI_SELALL takes everything, and the remaining one,
// AI_SELALL_AL, takes the current layer, provided there is a layer table. The count is read after
// the change and is reported even without a drawing, then as 0 objects.
int CViewCad::StartSelectAllRow(CViewCad& v, const CString& word, const CCadCommandRow&)
{
    if (CGVKCurves* c = v.GetDrawing() ? v.GetDrawing()->GetCurves() : nullptr)
    {
        if (word == "AI_SELINV")
            c->InvertSelection();
        else if (word == "AI_SELALL")
            c->SelectAll(TRUE, 0);
        else if (c->GetLayers())
            c->SelectLayer(c->GetLayers()->GetCurrent(), TRUE, 0);
    }
    v.PrintPaneMessage(Formatted("Selected %i objects", v.CountSelected()));
    v.EndCommand(FALSE, TRUE, FALSE, TRUE);
    v.RefreshLater();
    return 1;
}

int CViewCad::StartSelModeRow(CViewCad& v, const CString& word, const CCadCommandRow&)
{
    // SELMODE1 sets mode 1 and the other word mode 0. No step is opened, so the command ends at
    // once.
    if (CGVKCurves* c = v.GetDrawing() ? v.GetDrawing()->GetCurves() : nullptr)
        c->SetSelectionMode(word == "SELMODE1" ? 1 : 0);
    v.EndCommand(FALSE, TRUE, FALSE, TRUE);
    return 1;
}

// WPOLYGON and CPOLYGON share one command and first step; m_nPolygonWindow, 1 or 0, is what tells
// them apart later. The running command is suspended before m_nCommand is overwritten, and the old
// polygon points and rubber objects are removed so that the new outline starts empty.
int CViewCad::StartPolygonRow(CViewCad& v, const CString& word, const CCadCommandRow& r)
{
    v.SuspendCommand();
    v.m_nPolygonWindow = word == "WPOLYGON" ? 1 : 0;
    v.m_nCommand = r.command;
    v.m_polygon.RemoveAll();
    v.ClearRubberObjects();
    v.SetStepId(r.firstStep, r.prompt, FALSE);
    return 1;
}

int CViewCad::StartClipboardRow(CViewCad& v, const CString& word, const CCadCommandRow&)
{
    // A clipboard word that ParseClipboardWord turns down gives 0, so ParseCommand treats it as
    // unknown and does not keep it.
    return v.ParseClipboardWord(word) ? 1 : 0;
}

int CViewCad::StartTransformRow(CViewCad& v, const CString& word, const CCadCommandRow&)
{
    return v.StartTransformWord(word);
}

// Used by DIST and ID, whose rows have 0 as prompt id; the text is therefore chosen here by the
// word. AREA has a prompt id and values to reset, so it has its own function.
int CViewCad::StartInquiryRow(CViewCad& v, const CString& word, const CCadCommandRow& r)
{
    v.m_nCommand = r.command;
    v.SetStepText(r.firstStep, word == "ID" ? "Specify point" : "Specify first point: ", FALSE);
    return 1;
}

// Asks for polar or smart polar snap. SMART_POLAR suspends the running command first and returns
// 2, so it does not replace the last command word; POLAR does neither.
int CViewCad::StartPolarRow(CViewCad& v, const CString& word, const CCadCommandRow&)
{
    const bool polar = word == "POLAR";
    if (!polar)
        v.SuspendCommand();
    // The three markers and the ortho and grid switches are cleared before the question, for both
    // words, so they are off whatever the answer.
    v.m_bPolarMarker = v.m_bOrthoMarker = v.m_bRadialMarker = FALSE;
    v.m_bBackgroundSnap = FALSE;
    v.m_snap.m_bOrthoSnap = v.m_snap.m_bGridSnap = 0;
    v.AskOnOff(polar ? &v.m_snap.m_bPolarSnap : &v.m_snap.m_bSmartPolarSnap);
    return polar ? 1 : 2;
}

// The row's prompt field holds the snap switch it toggles.
int CViewCad::StartSnapKindRow(CViewCad& v, const CString&, const CCadCommandRow& r)
{
    v.OnCommand(r.prompt);
    v.EndCommand(FALSE, TRUE, FALSE, TRUE);
    return 1;
}
