// The CAM view's three toolpath outputs: the 3D DXF file, the G-code file and the simulation.
#include "camview/CamViewCommands.h"
#include "camview/DlgToolpathOutput.h"
#include "camview/ViewCam.h"
#include "camview/ViewCam_Tree.h"
#include "core/CrashReport.h"
#include "core/SimulationData.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "gcode/GCodeExport.h"
#include "gcode/PostProcessor.h"
#include "gcode/SimulationBuild.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

namespace
{
// The outputs read the generated curves of the toolpaths, as the paint does; whatever is
// missing (never painted, or dropped by a sort) is made first.
void Generate(CCamDrawing* d)
{
    d->GenerateToolpaths(FALSE);
}

// Position of the toolpath selected in the tree, or -1 when the view has no tree.
int SelectedPosition(CViewCam* view)
{
    CViewCam_Tree* tree = CamTreeOf(view);
    return tree ? tree->GetSelectedToolpath(FALSE) : -1;
}

// A failed output: the report, then the view as after any failed command.
void ReportOutputError(CViewCam* view, const char* where)
{
    // std::current_exception only yields the error while a catch block is active, so this has to
    // be called from inside one.
    ReportException(where, std::current_exception());
    if (CCamDrawing* d = view->GetDrawing())
    {
        // The exception may have skipped several Unlock calls, so the count is brought down to
        // zero before the view is redrawn.
        while (d->lock.GetLockCount() > 0)
            d->Unlock();
        d->ResetUndoStep();
    }
    view->Ridisegna();
}

// Orders the edges so that left <= right and bottom <= top: left 10 and right 2 become 2 and 10.
// The intersection and the centre and size comparisons in DoSimulateToolpaths work on such
// rectangles.
CRectD Normal(const CRectD& r)
{
    CRectD n;
    n.left = std::min(r.left, r.right);
    n.right = std::max(r.left, r.right);
    n.bottom = std::min(r.bottom, r.top);
    n.top = std::max(r.bottom, r.top);
    return n;
}

double Area(const CRectD& r)
{
    return std::fabs(r.Width() * r.Height());
}
} // namespace

// Does the export without catching anything; ExportToolpathTo3dDXF wraps it and reports errors. A
// cancelled dialog leaves before any curve is generated.
void DoExportToolpathsDxf3D(CViewCam* view)
{
    CCamDrawing* d = view ? view->GetDrawing() : nullptr;
    if (!d)
        return;
    CDlgExportToolpathsDxf3D dialog(view);
    if (RunCamDialog(dialog) != IDOK)
        return;
    CWaitCursor wait;
    Generate(d);
    WriteToolpathsDxf3D(d, dialog.m_strNomeFileDXF, dialog.m_nQuali, SelectedPosition(view),
                        dialog.m_bPreDrill, dialog.m_bMain);
}

void DoExportToolpathsGCode(CViewCam* view)
{
    CCamDrawing* d = view ? view->GetDrawing() : nullptr;
    if (!d)
        return;
    // Declared before the dialog, which keeps a pointer to it, so it outlives the dialog. The
    // writer below gets this same object.
    CPostProcessor post(d->IsInches());
    CDlgSaveToolpaths dialog(view);
    dialog.m_pPost = &post;
    if (RunCamDialog(dialog) != IDOK)
        return;
    CWaitCursor wait;
    Generate(d);
    // The body says what happened: 64360 only for a complete file.
    WriteToolpathsGCode(d, &post, dialog.m_strNomeFile, dialog.m_nQuali, SelectedPosition(view),
                        dialog.m_bPreDrill, dialog.m_bMain);
}

void ExportToolpathTo3dDXF(CViewCam* view)
{
    try
    {
        DoExportToolpathsDxf3D(view);
    }
    catch (...)
    {
        ReportOutputError(view, "CViewCam::ExportToolpathTo3dDXF");
    }
}

// Catches whatever the export throws, so a failed output ends in a report and a redraw and not in
// the caller.
void ExportToolpathToGCode(CViewCam* view)
{
    try
    {
        DoExportToolpathsGCode(view);
    }
    catch (...)
    {
        ReportOutputError(view, "CViewCam::ExportToolpathToGCode");
    }
}

// Exceptions are not caught here but pass to the caller. The record is filled only after the
// dialog is accepted.
void DoSimulateToolpaths(CViewCam* view)
{
    CCamDrawing* d = view ? view->GetDrawing() : nullptr;
    if (!d)
        return;
    CSimulationData record;
    CRectD material;
    // Without a sheet rectangle the material starts at the origin with the sheet size from the
    // settings.
    if (!d->GetSheetRect(&material))
        material.SetRect(0, 0, d->settings.sheetWidth, d->settings.sheetHeight);
    material = Normal(material);
    const CRectD visibleRect = Normal(view->GetVisibleWorldRect());
    // The part of the material on screen. When the two do not overlap, the whole material is used,
    // so visible is not left empty by a view scrolled away from the sheet.
    CRectD visible;
    if (!visible.IntersectRect(material, visibleRect))
        visible = material;
    // Centre and size are both compared. For a material 100 wide from 0, a visible part 0 to 50
    // has its centre off by -25; a part 25 to 75 has the same centre and is caught by its width.
    // The 1e-7 absorbs rounding.
    const double dcx = (visible.left + visible.right) / 2 - (material.left + material.right) / 2;
    const double dcy = (visible.bottom + visible.top) / 2 - (material.bottom + material.top) / 2;
    CDlgSimulateToolpaths dialog(view);
    dialog.m_bVisibleDiffers = std::hypot(dcx, dcy) >= 1e-7 ||
                               std::fabs(visible.Width() - material.Width()) >= 1e-7 ||
                               std::fabs(visible.Height() - material.Height()) >= 1e-7;
    dialog.m_bInches = d->IsInches();
    dialog.m_dMaterialArea = Area(material);
    dialog.m_dVisibleArea = Area(visible);
    if (RunCamDialog(dialog) != IDOK)
        return;
    CSimulationChoice choice;
    choice.which = dialog.m_nQuali;
    choice.selected = SelectedPosition(view);
    choice.resolution = dialog.m_nResolution;
    choice.onlyViewed = dialog.m_bShowOnlyViewed;
    choice.preDrill = dialog.m_bPreDrill;
    choice.mainPath = dialog.m_bMain;
    {
        // The inner block ends the wait cursor before the record is sent to the simulator.
        CWaitCursor wait;
        Generate(d);
        MakeSimulationRecord(d, choice, visible, &record);
    }
    record.SendToSimulator();
}
