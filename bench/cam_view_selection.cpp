// One timer tick at a resting cursor: the hover pick (the part under the cursor) and one step
// of the object-snap search, in a CAM view of n parts (each a plate with a hole) and in a CAD
// view of the same outlines. Prints both times per tick and the ratio (aim at most 1.1: the
// two views run one body).
#include "cadeditor/DocCad.h"
#include "cadeditor/ViewCad.h"
#include "camview/DocCam.h"
#include "camview/ViewCam.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/SnapCandidateList.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"
#include "toolpaths/CadObjectCam.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace
{
std::map<std::string, double> g_ms;
constexpr int kSnapKinds = SNAP_END_POINT | SNAP_MID_POINT | SNAP_NEAREST | SNAP_NODE | SNAP_VERTEX;

void Rectangle(CCadObject* o, double x, double y, double w, double h, bool reverse)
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

// n parts in rows of 100 on a sheet that holds them; both views 1280 x 900, zoomed to the
// extents, the cursor resting over the part in the middle.
struct Pair
{
    std::unique_ptr<CDocCam> cam = std::make_unique<CDocCam>();
    std::unique_ptr<CDocCad> cad = std::make_unique<CDocCad>();
    std::unique_ptr<CViewCam> camView;
    std::unique_ptr<CViewCad> cadView;
    explicit Pair(int n)
    {
        const int rows = (n + 99) / 100;
        CNewCamJob job;
        job.width = 100 * 20.0 + 20;
        job.height = rows * 16.0 + 20;
        job.thickness = 6;
        cam->NewFromJob(job);
        cad->OnNewDocument();
        CGVKCurves* c = cam->GetDrawing()->GetCurves();
        for (int i = 0; i < n; ++i)
        {
            const double x = 10 + (i % 100) * 20.0, y = 10 + (i / 100) * 16.0;
            CCadObject outline, hole;
            Rectangle(&outline, x, y, 16, 12, false);
            Rectangle(&hole, x + 5, y + 4, 6, 4, true);
            CCadObject* r = c->AddNew();
            r->SetRegionFrom(outline, FALSE, FALSE, FALSE);
            r->AddRegionHole(hole, FALSE, FALSE, FALSE);
            r->GetCamAttributes(TRUE);
            r->ApplyCamLook();
            CCadObject* copy = cad->GetDrawing()->GetCurves()->AddNew();
            copy->SetRegionFrom(outline, FALSE, FALSE, FALSE);
            copy->AddRegionHole(hole, FALSE, FALSE, FALSE);
        }
        camView = std::make_unique<CViewCam>(cam.get());
        cadView = std::make_unique<CViewCad>(cad.get());
        for (CDrawingView* v :
             {static_cast<CDrawingView*>(camView.get()), static_cast<CDrawingView*>(cadView.get())})
        {
            v->resize(1280, 900);
            v->show();
        }
        QApplication::processEvents();
        camView->OnInitialUpdate();
        cadView->OnInitialUpdate();
        for (CDrawingView* v :
             {static_cast<CDrawingView*>(camView.get()), static_cast<CDrawingView*>(cadView.get())})
        {
            v->m_timer1.stop();
            v->m_timer2.stop();
            v->ZoomExtents();
            v->viewport()->repaint();
            // The cursor on the middle part's edge, asking for a point with the object snaps on.
            const double x = 10 + 50 * 20.0, y = 10 + (rows / 2) * 16.0 + 3;
            v->m_cursor = v->WorldToClient(x, y);
            v->m_bCursorValid = TRUE;
            v->m_bPointRequested = TRUE;
            v->m_snap.m_bObjectSnap = TRUE;
            v->m_nSnapKindsWorking = kSnapKinds;
        }
    }
};

std::map<int, std::unique_ptr<Pair>>& Pairs()
{
    static std::map<int, std::unique_ptr<Pair>> pairs;
    return pairs;
}

Pair& PairOf(int n)
{
    auto& p = Pairs()[n];
    if (!p)
        p = std::make_unique<Pair>(n);
    return *p;
}

void BM_CamTick(benchmark::State& state)
{
    CViewCam* v = PairOf(static_cast<int>(state.range(0))).camView.get();
    double x = 0, y = 0;
    v->ClientToWorld(v->m_cursor.x(), v->m_cursor.y(), &x, &y);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(v->HoverText(x, y));
        v->SearchForOSnap();
    }
}

void BM_CadTick(benchmark::State& state)
{
    CViewCad* v = PairOf(static_cast<int>(state.range(0))).cadView.get();
    double x = 0, y = 0;
    v->ClientToWorld(v->m_cursor.x(), v->m_cursor.y(), &x, &y);
    CGVKCurves* c = v->GetDrawing()->GetCurves();
    const double tolerance = std::fabs(v->m_mapping.PixelsToLength(g_Opzioni.m_iPickBoxSizePixel + 1));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(c->FindOnlyPicked(x, y, tolerance));
        v->SearchForOSnap();
    }
}

BENCHMARK(BM_CamTick)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CadTick)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

class Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            g_ms[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int n : {1000, 5000, 20000})
    {
        const double cam = g_ms["BM_CamTick/" + std::to_string(n)],
                     cad = g_ms["BM_CadTick/" + std::to_string(n)];
        if (cad > 0)
            std::printf(
                "Hover pick + snap search per tick, %i parts: CAM view %.1f us, CAD view %.1f us, ratio "
                "%.2f (aim at most 1.1)\n",
                n, cam, cad, cam / cad);
    }
    // The windows go before the application.
    Pairs().clear();
    return 0;
}
