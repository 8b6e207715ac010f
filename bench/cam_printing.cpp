// A nest of 100 parts (plates with a hole) on an A0 sheet cut by a profiling toolpath: the
// CAM view's raster output at 600 dpi in true colour and black and white (the bitmap and
// the banded page, the file not written) beside the CAD view's raster output of the same
// entities without toolpaths; each prints its time and peak resident memory and the CAM
// run the ratio. Then the rapid-move order of a toolpath of 1 000 holes. In a sanitizer
// build run it with ASAN_OPTIONS=quarantine_size_mb=0, or freed memory is counted as kept.
#include "ProcessMemory.h"

#include "cadeditor/ChildFrameCad.h"
#include "cadeditor/DocCad.h"
#include "cadeditor/PrintPageTarget.h"
#include "cadeditor/ViewCad.h"
#include "camview/CamPrint.h"
#include "camview/ChildFrameCam.h"
#include "camview/DocCam.h"
#include "camview/ViewCam.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawgeom/PrintArea.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"
#include "toolpaths/Tool.h"
#include "toolpaths/Toolpath.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace
{
// A0 in millimetres. At 600 dpi that is about 19 866 x 28 087 pixels, near 70 MB even at one bit
// per pixel, which is why memory is watched as well as time.
constexpr double kWidth = 841, kHeight = 1189;
// Mean times by label, such as "cam 1-bit"; Report fills it and main looks the labels up for the
// ratio.
std::map<std::string, double> g_ms;

// Builds a closed rectangle whose last point repeats the first. With reverse set the corners run
// the other way round, which gives a hole the opposite direction to its outline.
void Square(CCadObject* o, double x, double y, double w, double h, bool reverse)
{
    o->BeginPolyline(x, y);
    if (reverse)
    {
        o->AppendPoint(x, y + h);
        o->AppendPoint(x + w, y + h);
        o->AppendPoint(x + w, y);
    }
    else
    {
        o->AppendPoint(x + w, y);
        o->AppendPoint(x + w, y + h);
        o->AppendPoint(x, y + h);
    }
    o->AppendPoint(x, y);
}

// The 100 plates into a container; their ids.
std::vector<int> AddPlates(CGVKCurves* c)
{
    std::vector<int> ids;
    for (int i = 0; i < 100; ++i)
    {
        // Ten columns by ten rows: i = 37 gives x = 20 + 7 * 80 = 580 and y = 20 + 3 * 115 = 365.
        // The last plate ends at (810, 1155), inside the sheet, and the plates lie 10 apart across
        // and 15 apart upwards.
        const double x = 20 + (i % 10) * 80.0, y = 20 + (i / 10) * 115.0;
        CCadObject outline, hole;
        Square(&outline, x, y, 70, 100, false);
        // The hole covers 20 to 50 across and 30 to 70 upwards within a plate of 70 x 100, so it
        // stays clear of the outline.
        Square(&hole, x + 20, y + 30, 30, 40, true);
        CCadObject* r = c->AddNew();
        r->SetRegionFrom(outline, FALSE, FALSE, FALSE);
        r->AddRegionHole(hole, FALSE, FALSE, FALSE);
        ids.push_back(r->id);
    }
    return ids;
}

// Gives both views the same page, so their times can be compared: the full sheet at 1:1 without
// margins, centred on (420.5, 594.5). For colours the benchmarks pass 3 for true colour and 0 for
// black and white.
void SetArea(CPrintAreaData* d, short colours)
{
    d->fitExtents = 0;
    d->paperWidth = kWidth;
    d->paperHeight = kHeight;
    d->centre.x = kWidth / 2;
    d->centre.y = kHeight / 2;
    d->scale = d->paperScale = 1;
    d->centred = 0;
    d->leftMargin = d->bottomMargin = 0;
    d->rasterOutput = 1;
    d->rasterDpi = 600;
    d->rasterMarginX = d->rasterMarginY = 0;
    d->rasterColors = colours;
}

// The document is finished, toolpath included, before the frame takes ownership of it; the
// references into it are not used after that.
struct CamScene
{
    std::unique_ptr<CChildFrameCam> frame;
    CamScene()
    {
        auto doc = std::make_unique<CDocCam>();
        CNewCamJob job;
        job.width = kWidth;
        job.height = kHeight;
        job.thickness = 6;
        doc->NewFromJob(job);
        CCamDrawing& cam = *doc->GetDrawing();
        CToolpath* t = cam.toolpaths.AddNew();
        t->Type = TOOLPATH_PROFILING;
        t->Name = "Parts cutting";
        t->MainTool.Tipo = TOOL_SLOT_DRILL;
        t->MainTool.DD_par_mm = 6;
        t->MainTool.StepDown_mm = 3;
        t->MainTool.StepOver_mm = 3;
        // Equal to the job's thickness.
        t->FinalDepth = 6;
        t->SafeZ = 10;
        t->HomeZ = 20;
        for (int id : AddPlates(cam.GetCurves()))
        {
            // Each plate gets its CAM attributes and look before its id joins the toolpath.
            cam.GetCurves()->FindById(id)->GetCamAttributes(TRUE);
            cam.GetCurves()->FindById(id)->ApplyCamLook();
            t->ObjectIds.push_back(id);
        }
        // Needs the tool, the depths and the list of ids in place, so it follows the loop.
        cam.GenerateToolpaths(FALSE);
        frame = std::make_unique<CChildFrameCam>(std::move(doc));
        frame->OnCreateClient();
    }
};

// The same plates from the same helper, but with no CAM attributes and no toolpath, so the ratio
// shows what the CAM side adds.
struct CadScene
{
    std::unique_ptr<CChildFrameCad> frame;
    CadScene()
    {
        auto doc = std::make_unique<CDocCad>();
        doc->OnNewDocument();
        CGVKCurves* c = doc->GetDrawing()->GetCurves();
        AddPlates(c);
        c->RecalcExtents(FALSE);
        c->GetExtents(&doc->GetDrawing()->extents, FALSE);
        frame = std::make_unique<CChildFrameCad>(std::move(doc));
        frame->OnCreateClient();
    }
};

// The peak arrives in bytes and is divided by 1024 * 1024. A second report under the same label
// replaces the first.
void Report(benchmark::State& state, const char* name, double ms, int64_t peak)
{
    state.counters["ms"] = ms;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1048576.0;
    g_ms[name] = ms;
}

void BM_CamRaster(benchmark::State& state)
{
    const short colours = static_cast<short>(state.range(0));
    // Built outside the loop, so neither its time nor its memory at the start of a pass enters the
    // figures.
    CamScene scene;
    CViewCam* view = scene.frame->GetView();
    CCamPrint& print = CCamPrint::Of(view);
    SetArea(print.VerifyPrintArea()->GetPrintAreaData(), colours);
    int64_t peak = 0;
    double total = 0;
    int n = 0;
    for (auto _ : state)
    {
        // The peak mark is reset before the current resident size is read. The difference at the
        // end of the pass is the growth: 200 MB before and a peak of 950 MB give 750 MB.
        ResetPeak();
        const int64_t before = StatusValue("VmRSS:");
        const auto t0 = std::chrono::steady_clock::now();
        int w = 0, h = 0;
        print.GetRasterSize(&w, &h);
        // The size and the raster flag are set before the bitmap is made and the page drawn.
        print.m_rasterSize = QSize(w, h);
        print.m_bRasterOutput = TRUE;
        QImage bitmap = print.CreateRasterBitmap(w, h, colours);
        // The target draws into the bitmap through a pointer, so the bitmap is declared first and
        // outlives it.
        CPrintPageTarget target = CPrintPageTarget::ForImage(&bitmap, 600, 600, false);
        print.DrawPrintPage(target);
        benchmark::DoNotOptimize(bitmap.constBits());
        // The clock stops before the bitmap is released, so the reported ms leave out the freeing
        // that the library's own time includes.
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++n;
        peak = std::max(peak, StatusValue("VmHWM:") - before);
    }
    Report(state, colours == 3 ? "cam true colour" : "cam 1-bit", total / n, peak);
}

// Follows BM_CamRaster step by step through the CAD view's own members. Keep the timed steps of
// the two alike, or the ratio loses its meaning.
void BM_CadRaster(benchmark::State& state)
{
    const short colours = static_cast<short>(state.range(0));
    CadScene scene;
    CViewCad* view = scene.frame->GetView();
    SetArea(view->VerifyCurrentPrintArea()->GetPrintAreaData(), colours);
    int64_t peak = 0;
    double total = 0;
    int n = 0;
    for (auto _ : state)
    {
        ResetPeak();
        const int64_t before = StatusValue("VmRSS:");
        const auto t0 = std::chrono::steady_clock::now();
        int w = 0, h = 0;
        view->CalcRasterPage(&w, &h);
        view->m_rasterPixelSize = QSize(w, h);
        view->m_bRasterOutput = TRUE;
        QImage bitmap = view->CreateRasterBitmap(w, h, colours);
        CPrintPageTarget target = CPrintPageTarget::ForImage(&bitmap, 600, 600, false);
        view->DrawPrintPage(target);
        view->m_bRasterOutput = FALSE;
        benchmark::DoNotOptimize(bitmap.constBits());
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++n;
        peak = std::max(peak, StatusValue("VmHWM:") - before);
    }
    Report(state, colours == 3 ? "cad true colour" : "cad 1-bit", total / n, peak);
}

// 1 000 holes in a random order, ordered for rapid moves from the home point.
void BM_SortRapidMoves(benchmark::State& state)
{
    auto doc = std::make_unique<CDocCam>();
    CNewCamJob job;
    job.width = 1000;
    job.height = 1000;
    doc->NewFromJob(job);
    CCamDrawing& cam = *doc->GetDrawing();
    CToolpath* t = cam.toolpaths.AddNew();
    t->Type = TOOLPATH_DRILLING;
    t->MainTool.Tipo = TOOL_SLOT_DRILL;
    t->MainTool.DD_par_mm = 4;
    t->MainTool.StepDown_mm = 2;
    t->FinalDepth = 4;
    std::mt19937 rng(5);
    // Keeps the hole centres at least 10 from the edges of the 1000 x 1000 sheet.
    std::uniform_real_distribution<double> at(10, 990);
    for (int i = 0; i < 1000; ++i)
    {
        CCadObject* h = cam.GetCurves()->AddNew();
        CCadPointParams params;
        params.x = at(rng);
        params.y = at(rng);
        params.size = 4;
        h->SetPointObject(params);
        h->GetCamAttributes(TRUE);
        t->ObjectIds.push_back(h->id);
    }
    cam.GenerateToolpaths(FALSE);
    // The random order is kept and put back on each pass; otherwise the second pass would start
    // from a list that is already sorted. That copy is within the timed part.
    const std::vector<std::int32_t> shuffled = t->ObjectIds;
    for (auto _ : state)
    {
        t->ObjectIds = shuffled;
        benchmark::DoNotOptimize(t->SortForRapidMoves(cam.GetCurves()));
    }
}

// Argument 3 runs true colour and 0 black and white, with a single pass each because one page is
// already a long job.
BENCHMARK(BM_CadRaster)->Arg(3)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CamRaster)->Arg(3)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortRapidMoves)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    // Set before a scene is built, so the documents and both outputs run with banding on and
    // backups off.
    g_Opzioni.m_bBANDING_DISABLED = 0;
    g_Opzioni.m_bCAM_BACKUP = 0;
    g_Opzioni.m_bCAD_BACKUP = 0;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const char* kind : {"true colour", "1-bit"})
    {
        // The labels put together here must match those passed to Report. A label that was not run
        // reads as 0, so without a CAD time the line is left out and nothing is divided by zero.
        const double cad = g_ms[std::string("cad ") + kind], cam = g_ms[std::string("cam ") + kind];
        if (cad > 0)
            std::printf("A0 600 dpi %s: CAM %.1f ms, CAD %.1f ms, ratio %.2f (target at most 1.2)\n", kind,
                        cam, cad, cam / cad);
    }
    return 0;
}
