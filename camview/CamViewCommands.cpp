// The CAM view's commands on the toolpath list and on the project.
#include "camview/CamViewCommands.h"

#include "cadeditor/ViewCad.h"
#include "cadeditor/ViewCam_EditPanel.h"
#include "camview/CamPrint.h"
#include "camview/ChildFrameCam.h"
#include "camview/DialCamFileInfo.h"
#include "camview/DialNewCamDoc.h"
#include "camview/DlgToolDatabase.h"
#include "camview/DocCam.h"
#include "camview/ViewCam.h"
#include "camview/ViewCam_Tree.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "exportwizards/DialExportLaserDxf.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "toolpaths/Toolpath.h"

#include <cmath>
#include <vector>

namespace
{
// The fallback covers an id for which the string table yields no text. Several of these strings go
// to FormatString with the toolpath's name, so a table entry has to keep the single %s of its
// fallback.
CString Text(UINT id, const char* fallback)
{
    CString s = LoadResString(id);
    return s.IsEmpty() ? CString(fallback) : s;
}

CViewCam_EditPanel* PaneOf(const CViewCam* view)
{
    CChildFrameCam* frame = CamFrameOf(view);
    return frame ? frame->GetPane() : nullptr;
}

// Message and line end are separate calls: an empty text prints nothing and just ends the line
// after the message that CommitCamUndo printed.
void PaneLine(CViewCam* view, const CString& text)
{
    if (CViewCam_EditPanel* pane = PaneOf(view))
    {
        if (!text.IsEmpty())
            pane->PrintMessage(text, FALSE, 1000);
        pane->NewLine();
    }
}

// The toolpath selected in the tree (not an object item), with its index.
CToolpath* SelectedToolpath(CViewCam* view, int* index)
{
    CViewCam_Tree* tree = CamTreeOf(view);
    CCamDrawing* d = view ? view->GetDrawing() : nullptr;
    // On this early return the index is left untouched, so callers start it at -1. A non-null
    // result also proves that the view has both a tree and a drawing.
    if (!tree || !d)
        return nullptr;
    *index = tree->GetSelectedToolpath(FALSE);
    return d->toolpaths.GetAt(*index);
}

// Runs after the list or its order has changed. The tree is filled first and the view's own index
// is then read back from it, so the redraw works with the selection the refilled tree reports. The
// view must not be null; callers ensure this by their early returns.
void Refill(CViewCam* view, int select)
{
    if (CViewCam_Tree* tree = CamTreeOf(view))
        tree->FillTree(select);
    view->m_nSelectedToolpath = CamTreeOf(view) ? CamTreeOf(view)->GetSelectedToolpath(TRUE) : -1;
    view->Ridisegna();
}

void MarkModified(CViewCam* view)
{
    if (CDocCam* doc = view->GetDocument())
        doc->SetModifiedFlag(TRUE);
}

// The common body of the three sorts: which is 0 inner first, 1 by id, 2 for rapid moves.
int SortToolpath(CViewCam* view, int which)
{
    int index = -1;
    CToolpath* tp = SelectedToolpath(view, &index);
    CCamDrawing* d = view ? view->GetDrawing() : nullptr;
    if (!tp || !d || !d->GetCurves())
        return -1;
    // Only Profiling toolpaths have an inner-first order; Area Clearance keeps its own.
    if (which == 0 && tp->Type != TOOLPATH_PROFILING)
        return -1;
    // The rapid-move order reads the generated paths: an object without them would leave
    // the toolpath, so they are made first, as before a paint.
    d->GenerateToolpaths(FALSE);
    // The step is opened before ItemOrder and the items change. Every path from here has to close
    // it, by CommitCamUndo for result 0 and by ResetUndoStep for any other.
    d->BeginCamUndo(19);
    d->Lock();
    const int orderBefore = tp->ItemOrder;
    int result = 0;
    if (which == 0)
        result = tp->SortInnerFirst(d->GetCurves());
    else
    {
        // ItemOrder becomes 0 for the order by id and 1 for rapid moves; the inner-first sort
        // leaves it as it is.
        tp->ItemOrder = which == 1 ? 0 : 1;
        result = which == 1 ? tp->SortById(d->GetCurves()) : tp->SortForRapidMoves(d->GetCurves());
        // A Profiling toolpath whose ItemOrder changed loses the curves stored under its Id, and
        // the result is forced to 0. So when ItemOrder goes from 1 to 0 and SortById answers 2
        // (already in order), the step is still committed and the toolpath reported as sorted.
        if (tp->ItemOrder != orderBefore && tp->Type == TOOLPATH_PROFILING)
        {
            CCadObject::RemoveCamCurvesAll(d->GetCurves(), tp->Id);
            result = 0;
        }
    }
    d->Unlock();
    if (result == 0)
    {
        CommitCamUndo(view, FormatString(Text(64335, "Sorted Toolpath '%s'"), tp->Name.GetString()),
                      FormatString(Text(64336, "Sorting Toolpath '%s'"), tp->Name.GetString()));
        PaneLine(view, CString());
        MarkModified(view);
        Refill(view, -1);
    }
    else if (result == 1 || result == 2)
    {
        PaneLine(view, result == 1
                           ? Text(64337, "Nothing to sort, the selected Toolpath includes less than 2 "
                                         "items...")
                           : Text(64338, "The Toolpath was already sorted...."));
        d->ResetUndoStep();
    }
    else
        d->ResetUndoStep();
    return result;
}
} // namespace

// One object serves the whole program and is handed out by reference, so a function assigned to it
// takes effect from the next command on.
CCamViewCommandSeams& CamViewCommandSeams()
{
    static CCamViewCommandSeams seams;
    return seams;
}

// An installed runDialog replaces DoModal entirely. Callers read the user's input from the
// dialog's members, so a replacement that returns IDOK has to leave them filled.
INT_PTR RunCamDialog(CDialog& dialog)
{
    if (CamViewCommandSeams().runDialog)
        return CamViewCommandSeams().runDialog(dialog);
    return dialog.DoModal();
}

// The view sits inside nested splitters, so the whole chain of parents is searched. The walk
// begins at the parent: a frame passed in does not find itself.
CChildFrameCam* CamFrameOf(const QWidget* widget)
{
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<CChildFrameCam*>(w))
            return frame;
    return nullptr;
}

CViewCam_Tree* CamTreeOf(const CViewCam* view)
{
    CChildFrameCam* frame = CamFrameOf(view);
    return frame ? frame->GetTree() : nullptr;
}

// Closes the step that the caller opened with BeginCamUndo. The message is printed without a line
// end, which is why callers follow with an empty PaneLine.
void CommitCamUndo(CViewCam* view, const CString& paneText, const CString& undoName)
{
    CCamDrawing* d = view ? view->GetDrawing() : nullptr;
    if (!d)
        return;
    d->CommitUndo();
    d->undo.SetUndoName(undoName);
    if (CViewCam_EditPanel* pane = PaneOf(view))
        pane->PrintMessage(paneText, FALSE, 1000);
}

void DeleteToolpath(CViewCam* view)
{
    int index = -1;
    CToolpath* tp = SelectedToolpath(view, &index);
    CCamDrawing* d = view ? view->GetDrawing() : nullptr;
    if (!tp || !d)
        return;
    // The name is copied because both messages are built after RemoveAt, when tp must no longer be
    // used.
    const CString name = tp->Name;
    d->BeginCamUndo(19);
    d->Lock();
    // The curves are found through the toolpath's Id, so they are removed while tp is still in the
    // list.
    if (d->GetCurves())
        CCadObject::RemoveCamCurvesAll(d->GetCurves(), tp->Id);
    d->toolpaths.RemoveAt(index);
    d->Unlock();
    CommitCamUndo(view, FormatString(Text(64328, "Deleted Toolpath '%s'"), name.GetString()),
                  FormatString(Text(64329, "Deleting Toolpath '%s'"), name.GetString()));
    PaneLine(view, CString());
    MarkModified(view);
    // The selection moves to the toolpath before the deleted one: deleting index 3 asks for 2, and
    // deleting index 0 asks for 0 rather than -1.
    Refill(view, std::max(0, index - 1));
}

// The tree needs no null test here, since SelectedToolpath returns a toolpath only when the tree
// exists.
void ToggleToolpath(CViewCam* view)
{
    int index = -1;
    CToolpath* tp = SelectedToolpath(view, &index);
    if (!tp)
        return;
    // The tree's own toggle (double-click) is the one body: undo step, images, redraw.
    CamTreeOf(view)->ToggleToolpath(index);
    if (CViewCam_EditPanel* pane = PaneOf(view))
        pane->PrintMessage(
            FormatString(Text(64327, "Toggle Enable/Disable Toolpath '%s'"), tp->Name.GetString()), FALSE,
            1000);
    PaneLine(view, CString());
    Refill(view, -1);
}

int SortToolpathInnerFirst(CViewCam* view)
{
    return SortToolpath(view, 0);
}

int SortToolpathById(CViewCam* view)
{
    return SortToolpath(view, 1);
}

int SortToolpathRapidMoves(CViewCam* view)
{
    return SortToolpath(view, 2);
}

void OnMaterialSetup(CViewCam* view)
{
    CCamDrawing* d = view ? view->GetDrawing() : nullptr;
    CGVKCurves* curves = d ? d->GetCurves() : nullptr;
    if (!curves)
        return;
    // This is a reference, so the assignments after OK change the drawing's settings directly. The
    // old Z origin and thickness are saved before them for the comparison at the end.
    CCamDrawingSettings& s = d->settings;
    CRectD sheet;
    // Without a sheet rectangle, the stored width and height stand in for it, with a corner at
    // 0,0.
    if (!d->GetSheetRect(&sheet))
        sheet.SetRect(0, 0, s.sheetWidth, s.sheetHeight);
    const double w = s.sheetWidth, h = s.sheetHeight;
    // 1 for the centre, 2 for the far side, else 0.
    const auto choice = [](double offset, double size)
    {
        // The offset is how far the sheet's edge lies on the negative side of zero. With a width
        // of 1000, a left edge at -500 gives 1 and one at -1000 gives 2. The 1e-7 margin absorbs
        // rounding in the coordinates.
        if (std::fabs(offset - size / 2) < 1e-7)
            return 1;
        if (std::fabs(offset - size) < 1e-7)
            return 2;
        return 0;
    };
    CDialNewCamDoc dialog(view);
    dialog.m_bExistingProject = TRUE;
    dialog.m_strUnit = curves->unitName;
    // Width, height and unit are filled in for the dialog but not read back: after OK just the
    // origins, the thickness and the tolerance are taken over.
    dialog.m_dWidth = w;
    dialog.m_dHeight = h;
    dialog.m_dThickness = s.sheetThickness;
    dialog.m_dTolerance = s.tolerance;
    dialog.m_iZOrigin = s.zOrigin;
    dialog.m_iXOrigin = choice(-sheet.left, w);
    dialog.m_iYOrigin = choice(-sheet.bottom, h);
    if (RunCamDialog(dialog) != IDOK)
        return;
    const int zBefore = s.zOrigin;
    const double thicknessBefore = s.sheetThickness;
    s.zOrigin = dialog.m_iZOrigin;
    s.sheetThickness = dialog.m_dThickness;
    s.tolerance = dialog.m_dTolerance;
    // The working tolerance is program-wide and is otherwise loaded when the frame becomes active,
    // so it is set here too for the new value to count at once.
    g_Opzioni.m_dTollUnits = dialog.m_dTolerance;
    // The inverse of choice: with a width of 1000, origin 1 puts the left edge at -500. If the
    // sheet's left was 0, dx is -500 and the curves move by that much.
    const double left = -dialog.m_iXOrigin * w / 2, bottom = -dialog.m_iYOrigin * h / 2;
    const double dx = left - sheet.left, dy = bottom - sheet.bottom;
    // An unchanged XY origin skips the move, and with it the zoom, so the user keeps the current
    // view.
    if (std::fabs(dx) > 1e-7 || std::fabs(dy) > 1e-7)
    {
        d->Lock();
        curves->MoveAll(dx, dy);
        curves->RecalcExtents(FALSE);
        d->Unlock();
        view->ZoomExtents();
    }
    d->IncrementModified();
    MarkModified(view);
    view->Ridisegna();
    // A changed tolerance or XY origin gives no warning. With toolpaths present, going from a
    // thickness of 18 to 18.5 does, because nothing here adapts their Z values.
    if (d->toolpaths.GetSize() > 0 &&
        (s.zOrigin != zBefore || std::fabs(s.sheetThickness - thicknessBefore) > 1e-7))
        AfxMessageBox(Text(64350,
                           "You have modified some Z settings of material (Origin/Thickness).\nRemember "
                           "to adjust the Z values (Home and Machine Safe) in your existing Toolpaths!"),
                      MB_ICONWARNING);
}

void OpenToolDatabase(CViewCam* view)
{
    CDlgToolDatabase dialog(view);
    RunCamDialog(dialog);
}

void ShowCamFileInfo(CViewCam* view)
{
    CCamDrawing* d = view ? view->GetDrawing() : nullptr;
    if (!d)
        return;
    CDialCamFileInfo dialog(view);
    dialog.m_pCamDrawing = d;
    dialog.m_strFileName = view->GetDocument() ? view->GetDocument()->GetPathName() : d->pathName;
    RunCamDialog(dialog);
}

void ExportLaserDxf(CViewCam* view)
{
    CCamDrawing* d = view ? view->GetDrawing() : nullptr;
    if (!d)
        return;
    // The dialog gets its own copies of the toolpaths. The selection is therefore passed as an Id,
    // with -1 for none, and not as a pointer into the drawing's list.
    std::vector<CToolpath> toolpaths;
    for (const auto& tp : d->toolpaths)
        toolpaths.push_back(*tp);
    int index = -1;
    const CToolpath* selected = SelectedToolpath(view, &index);
    CDialExportLaserDxf dialog(d, std::move(toolpaths), selected ? selected->Id : -1, view);
    RunCamDialog(dialog);
}

// Each row holds the show id, the customise id and the toolbar: 34083 returns 134 with code -1,
// 34087 returns 134 with code 1. For an id outside the table the code is not written.
UINT CamToolbarOfCommand(UINT id, int* code)
{
    static const UINT kShow[][3] = {{34082, 34086, 469},
                                    {34083, 34087, 134},
                                    {34084, 34088, 131},
                                    {34085, 34089, 130},
                                    {34104, 34105, 135}};
    for (const auto& row : kShow)
        if (id == row[0] || id == row[1])
        {
            if (code)
                *code = id == row[0] ? -1 : 1;
            return row[2];
        }
    return 0;
}

const char* ToolpathWordOf(UINT id)
{
    switch (id)
    {
    case ID_CAM_NEW_PROFILING:
        return "ADD_PROFILING_TP";
    case ID_CAM_NEW_ALONG_VECTOR:
        return "ADD_MACHINE_ALONG_VECTOR_TP";
    case ID_CAM_MODIFY_TOOLPATH:
        return "MOD_TP";
    default:
        return nullptr;
    }
}

// Toolbar ids count as commands only while showToolbar is installed.
bool IsCamViewCommand(UINT id)
{
    if (CamToolbarOfCommand(id, nullptr))
        return static_cast<bool>(CamViewCommandSeams().showToolbar);
    // Keep this list in step with the switch in RunCamViewCommand: an id handled only there is
    // never reached, and one listed only here reports true without doing anything.
    switch (id)
    {
    case ID_CAM_DELETE_TOOLPATH:
    case ID_CAM_SORT_INNER_FIRST:
    case ID_CAM_SORT_BY_ID:
    case ID_CAM_SORT_RAPID:
    case ID_CAM_SHOW_NUMBERS:
    case ID_CAM_SHOW_THICKNESS:
    case ID_CAM_MATERIAL_SETUP:
    case ID_CAM_TOOL_DATABASE:
    case ID_CAM_EXPORT_3D_DXF:
    case ID_CAM_SAVE_MACHINING:
    case ID_CAM_SIMULATE:
    case ID_CAM_EXPORT_LASER_DXF:
    case ID_CAM_FILE_INFO:
    case ID_CAM_ABOUT_BRIDGES:
    case ID_CAM_FILE_PRINT:
    case ID_CAM_FILE_PRINT_PREVIEW:
    case ID_CAM_ROTATION_CW:
    case ID_CAM_ROTATION_CCW:
        return true;
    default:
        return ToolpathWordOf(id) != nullptr;
    }
}

// True means that the id was recognised, not that something changed: a delete with no toolpath
// selected also returns true.
bool RunCamViewCommand(CViewCam* view, UINT id)
{
    if (!view || !IsCamViewCommand(id))
        return false;
    int code = 0;
    if (const UINT toolbar = CamToolbarOfCommand(id, &code))
    {
        // No test for an empty showToolbar is needed, because IsCamViewCommand has already refused
        // toolbar ids in that case.
        CamViewCommandSeams().showToolbar(toolbar, code);
        return true;
    }
    if (const char* word = ToolpathWordOf(id))
    {
        view->RunCommandWord(word);
        return true;
    }
    switch (id)
    {
    case ID_CAM_DELETE_TOOLPATH:
        DeleteToolpath(view);
        break;
    case ID_CAM_ROTATION_CW:
    case ID_CAM_ROTATION_CCW:
        view->SetRegionOrientation(id == ID_CAM_ROTATION_CW ? TRUE : FALSE);
        break;
    case ID_CAM_SORT_INNER_FIRST:
        SortToolpathInnerFirst(view);
        break;
    case ID_CAM_SORT_BY_ID:
        SortToolpathById(view);
        break;
    case ID_CAM_SORT_RAPID:
        SortToolpathRapidMoves(view);
        break;
    case ID_CAM_SHOW_NUMBERS:
        g_Opzioni.m_bCAM_SHOW_ELEMENTS_NUMBER = g_Opzioni.m_bCAM_SHOW_ELEMENTS_NUMBER ? 0 : 1;
        view->Ridisegna();
        break;
    case ID_CAM_SHOW_THICKNESS:
        // Any non-zero type is switched to 0, so a value of 2 would go to 0 and then to 1, not
        // back to 2.
        g_Opzioni.m_iCam_ApplyThickness_Type = g_Opzioni.m_iCam_ApplyThickness_Type ? 0 : 1;
        view->Ridisegna();
        break;
    case ID_CAM_MATERIAL_SETUP:
        OnMaterialSetup(view);
        break;
    case ID_CAM_TOOL_DATABASE:
        OpenToolDatabase(view);
        break;
    case ID_CAM_EXPORT_3D_DXF:
        ExportToolpathTo3dDXF(view);
        break;
    case ID_CAM_SAVE_MACHINING:
        ExportToolpathToGCode(view);
        break;
    case ID_CAM_SIMULATE:
        DoSimulateToolpaths(view);
        break;
    case ID_CAM_EXPORT_LASER_DXF:
        ExportLaserDxf(view);
        break;
    case ID_CAM_FILE_INFO:
        ShowCamFileInfo(view);
        break;
    case ID_CAM_FILE_PRINT:
        CCamPrint::Of(view).OnFilePrint();
        break;
    case ID_CAM_FILE_PRINT_PREVIEW:
        CCamPrint::Of(view).OnFilePrintPreview();
        break;
    case ID_CAM_ABOUT_BRIDGES:
        // The CAM help function comes first and the CAD view's is the substitute; with neither
        // installed the command does nothing.
        if (CamViewCommandSeams().openHelp)
            CamViewCommandSeams().openHelp("::/AUG.60.141.htm");
        else if (CadViewSeams().showHelpPage)
            CadViewSeams().showHelpPage("::/AUG.60.141.htm");
        break;
    default:
        break;
    }
    return true;
}
