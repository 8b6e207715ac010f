// ScaleXYAll and TransformAll over 100 000 mixed entities (lines, circles,
// arcs, ellipses, straight polylines and polylines with arcs, which split),
// beside the kernel transforming the same curves alone.
#include "drawing_pairs.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/Transform2D.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoTolerance.h"

#include <memory>
#include <vector>

namespace
{
// Measures two whole-drawing transforms on entities against the same transforms applied to bare
// kernel curves. One source drawing is filled once and never transformed: each iteration works on
// a fresh copy, because the operations change their data in place. Copying and freeing happen
// while the clock is paused, so only the transform counts. The difference within a pair is
// therefore what the entity layer adds, including the splitting of polylines.
constexpr int kEntities = 100000;

// The scope member is initialised before the constructor body runs, so the kernel tolerance is set
// ahead of the global option.
struct Setup
{
    Setup() { g_Opzioni.m_dTollUnits = 0.02; }
    GeoToleranceScope scope{1e-6, 10000}; // the application's start-up setting
};

void Fill(CGVKCurves* c)
{
    for (int i = 0; i < kEntities; ++i)
    {
        // A grid of 300 columns, 5 units apart: i = 301 lands at (5, 5). Since 300 is a multiple
        // of 6, each column holds a single kind of shape.
        const double x = (i % 300) * 5.0, y = (i / 300) * 5.0;
        CCadObject* o = c->AddNew();
        switch (i % 6)
        {
        case 0:
            o->SetLine(VERTEX{x, y}, VERTEX{x + 3, y + 1}, CAD_OBJ_LINE);
            break;
        case 1:
            o->SetCircle({x, y}, 1.5);
            break;
        case 2:
            o->type = CAD_OBJ_ARC;
            o->SetArc({x, y}, 2, 0.3, 2.0, 1);
            break;
        case 3:
            o->SetEllipse({x, y}, 2, 1, 0.4);
            break;
        case 4:
            o->BeginPolyline(x, y);
            o->AppendPoint(x + 2, y);
            o->AppendPoint(x + 2, y + 2);
            o->AppendPoint(x, y + 2);
            break;
        default:
            o->BeginPolyline(x, y);
            o->AppendPoint(x + 2, y);
            // The bulge turns this side into an arc, which unequal scaling cannot keep circular.
            o->AppendPointWithBulge(x + 2, y + 2, 0.6);
            o->AppendPoint(x, y + 2);
            break;
        }
    }
}

// setup must stay declared before source: members are built in order, so the tolerances hold while
// Fill runs and until source is destroyed.
struct Model
{
    Model() { Fill(&source); }
    Setup setup;
    CGVKCurves source;
};

Model& TheModel()
{
    static Model m;
    return m;
}

// Both TransformAll benchmarks take their coefficients from here, so they cannot drift apart.
CTransform2D Shear()
{
    CTransform2D t;
    t.a = 1, t.b = 0.4, t.c = 3, t.d = 0.1, t.e = 1.2, t.f = -2;
    t.m_bScaleOnly = t.m_bDirect = 255;
    return t;
}

// Owns its curves and frees them through the kernel. A copy of the list would free each curve
// twice, so it is handed around in a unique_ptr.
struct CurveList
{
    ~CurveList()
    {
        for (GeoCurve* c : curves)
            GeoCurveFree(c);
    }
    std::vector<GeoCurve*> curves;
};

// Copies of the curves the entities stand for; made outside the timed part.
std::unique_ptr<CurveList> CopyCurves(CGVKCurves& c)
{
    auto list = std::make_unique<CurveList>();
    list->curves.reserve(static_cast<size_t>(c.GetSize()));
    // Entities without geometry are skipped, so the list can be shorter than the drawing. The
    // curves are copied because the originals must stay unchanged for the next iteration.
    for (CCadObject* o : c)
        if (GeoCurve* g = o->GetGeometry(0))
            list->curves.push_back(GeoCurveCopy(g));
    return list;
}

void BM_ScaleXYAll_Ours(benchmark::State& state)
{
    Model& m = TheModel();
    int size = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto work = std::make_unique<CGVKCurves>();
        work->Copy(m.source);
        state.ResumeTiming();
        work->ScaleXYAll(VERTEX{10, 20}, 2.0, 0.5);
        state.PauseTiming();
        // Read after the transform, when split polylines have raised the count above the original
        // 100 000.
        size = work->GetSize();
        // Freed here while paused; left to the end of the scope, the destruction would be timed.
        work.reset();
        state.ResumeTiming();
    }
    state.counters["entities after"] = size;
}

void BM_ScaleXYAll_Peer(benchmark::State& state)
{
    Model& m = TheModel();
    GeoMatrix matrix;
    // The same centre and factors as in BM_ScaleXYAll_Ours: the point (15, 30) goes to (10 + 5 *
    // 2, 20 + 10 * 0.5) = (20, 25).
    GeoMatrixScaleAbout({10, 20}, 2.0, 0.5, &matrix);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto curves = CopyCurves(m.source);
        state.ResumeTiming();
        for (GeoCurve* c : curves->curves)
            GeoCurveTransform(c, &matrix);
        state.PauseTiming();
        curves.reset();
        state.ResumeTiming();
    }
}

void BM_TransformAll_Ours(benchmark::State& state)
{
    Model& m = TheModel();
    const CTransform2D t = Shear();
    int size = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto work = std::make_unique<CGVKCurves>();
        work->Copy(m.source);
        state.ResumeTiming();
        work->TransformAll(&t);
        state.PauseTiming();
        size = work->GetSize();
        work.reset();
        state.ResumeTiming();
    }
    state.counters["entities after"] = size;
}

void BM_TransformAll_Peer(benchmark::State& state)
{
    Model& m = TheModel();
    const CTransform2D t = Shear();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto curves = CopyCurves(m.source);
        state.ResumeTiming();
        // Uses the transform object itself, one curve at a time, with no entity to update.
        for (GeoCurve* c : curves->curves)
            t.TransformCurve(c);
        state.PauseTiming();
        curves.reset();
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(BM_ScaleXYAll_Ours)->Name("ScaleXYAll/100000 mixed/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleXYAll_Peer)->Name("ScaleXYAll/100000 mixed/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformAll_Ours)->Name("TransformAll/100000 mixed/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformAll_Peer)->Name("TransformAll/100000 mixed/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Nothing here paints, so no Qt application object is needed.
    return drawing_bench::RunPairs(argc, argv);
}
