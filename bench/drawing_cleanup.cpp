// Outline clean-up of long outlines: SimplifyPolyline and RemoveSpikes on 10 000 and
// 100 000 vertices, beside GEOS simplifying the same coordinates at the same tolerance.
#include "drawing_pairs.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoTolerance.h"

#include <geos_c.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
// Builds long outlines and times the entity's own clean-up on them, with GEOS simplifying the same
// coordinates as the yardstick. Ours loads the points into one entity and runs the given operation
// on a fresh copy per iteration, while Peer turns them into a GEOS line once and simplifies that
// line again and again. Both report the vertex counts before and after as counters, so a time can
// be read beside what the operation removed. The tolerance scope and the GEOS context live in
// Env(), which has to be reached before the first entity or geometry is made.
constexpr double kTolerance = 0.01;

// A closed 100-sided outline of radius 1000, each side cut into equal steps with a little
// noise across it: long nearly straight runs, as traced or imported outlines have.
std::vector<GeoPoint> NoisyOutline(int vertices)
{
    // The fixed seed gives the same outline in each run. The noise is at most 0.003 on either
    // axis, so a point strays no more than about 0.0042 from its side, well inside kTolerance.
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> noise(-0.003, 0.003);
    // Integer division: 10 000 vertices give 100 per side, and 8 333 give 83, so 8 300 points in
    // all. Fewer than 100 vertices would give 0 per side and leave no front point to close with.
    const int sides = 100, perSide = vertices / sides;
    std::vector<GeoPoint> pts;
    for (int s = 0; s < sides; ++s)
    {
        const double a0 = 2 * M_PI * s / sides, a1 = 2 * M_PI * (s + 1) / sides;
        const GeoPoint p{1000 * std::cos(a0), 1000 * std::sin(a0)},
            q{1000 * std::cos(a1), 1000 * std::sin(a1)};
        // Runs from the side's start up to, but not including, its end, which the next side adds
        // as its own start. Corners (i = 0) get no noise.
        for (int i = 0; i < perSide; ++i)
        {
            const double f = static_cast<double>(i) / perSide;
            pts.push_back(
                {p.x + f * (q.x - p.x) + (i ? noise(rng) : 0), p.y + f * (q.y - p.y) + (i ? noise(rng) : 0)});
        }
    }
    pts.push_back(pts.front());
    return pts;
}

// The same kind of outline with an out-and-back spike after every tenth vertex.
std::vector<GeoPoint> SpikyOutline(int vertices)
{
    // Scaled down because ten base points become twelve. For 10 000 the base has 8 300 points plus
    // the closing one; 830 spikes add two points apiece, giving 9 961.
    std::vector<GeoPoint> base = NoisyOutline(vertices * 10 / 12), pts;
    for (size_t i = 0; i + 1 < base.size(); ++i)
    {
        pts.push_back(base[i]);
        if (i % 10 == 5)
        {
            // The tip is 5 units away (3, 4), 500 times the tolerance, and the next point returns
            // exactly to the base.
            pts.push_back({base[i].x + 3, base[i].y + 4});
            pts.push_back(base[i]);
        }
    }
    pts.push_back(base.front());
    return pts;
}

struct Setup
{
    Setup()
    {
        g_Opzioni.m_dTollUnits = 0.02;
        geos = GEOS_init_r();
    }
    // The context is finished in the destructor body, before the tolerance scope is left, as
    // members are destroyed after it.
    ~Setup() { GEOS_finish_r(geos); }
    GeoToleranceScope scope{1e-6, 10000}; // the application's start-up setting
    GEOSContextHandle_t geos;
};

Setup& Env()
{
    static Setup setup;
    return setup;
}

void Build(CCadObject* e, const std::vector<GeoPoint>& pts)
{
    e->BeginPolylineSized(pts[0].x, pts[0].y, static_cast<int>(pts.size()));
    for (size_t i = 1; i < pts.size(); ++i)
        e->AppendPointFast(pts[i].x, pts[i].y);
}

GEOSGeometry* Line(const std::vector<GeoPoint>& pts)
{
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(Env().geos, static_cast<unsigned>(pts.size()), 2);
    for (unsigned i = 0; i < pts.size(); ++i)
        GEOSCoordSeq_setXY_r(Env().geos, seq, i, pts[i].x, pts[i].y);
    // The line string takes over the sequence, so callers destroy the geometry alone.
    return GEOSGeom_createLineString_r(Env().geos, seq);
}

template <class Op> void Ours(benchmark::State& state, const std::vector<GeoPoint>& pts, Op op)
{
    // Puts the tolerances in force before the first entity is made; the returned reference is not
    // needed.
    Env();
    CCadObject source;
    Build(&source, pts);
    CCadObject work;
    int kept = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // The operation changes the entity in place, so each iteration needs the untouched outline
        // again. The copy is made with the clock stopped.
        work.Copy(source);
        state.ResumeTiming();
        benchmark::DoNotOptimize(op(work));
        // A chain of n segments has n + 1 vertices, which makes the number comparable with the
        // GEOS point count.
        kept = work.GetSegmentCount() + 1;
    }
    state.counters["vertices in"] = static_cast<double>(pts.size());
    state.counters["vertices out"] = kept;
}

void Peer(benchmark::State& state, const std::vector<GeoPoint>& pts)
{
    GEOSGeometry* line = Line(pts);
    int kept = 0;
    for (auto _ : state)
    {
        // Each call returns a new geometry that belongs to the caller; counting its points and
        // destroying it are part of the measured time.
        GEOSGeometry* out = GEOSSimplify_r(Env().geos, line, kTolerance);
        kept = GEOSGeomGetNumPoints_r(Env().geos, out);
        GEOSGeom_destroy_r(Env().geos, out);
    }
    GEOSGeom_destroy_r(Env().geos, line);
    state.counters["vertices in"] = static_cast<double>(pts.size());
    state.counters["vertices out"] = kept;
}

void BM_Simplify_Ours(benchmark::State& state)
{
    Ours(state, NoisyOutline(static_cast<int>(state.range(0))),
         [](CCadObject& e) { return e.SimplifyPolyline(kTolerance); });
}
void BM_Simplify_Peer(benchmark::State& state)
{
    Peer(state, NoisyOutline(static_cast<int>(state.range(0))));
}
void BM_Spikes_Ours(benchmark::State& state)
{
    Ours(state, SpikyOutline(static_cast<int>(state.range(0))),
         [](CCadObject& e) { return e.RemoveSpikes(kTolerance); });
}
void BM_Spikes_Peer(benchmark::State& state)
{
    Peer(state, SpikyOutline(static_cast<int>(state.range(0))));
}

} // namespace

// The argument is appended to the name, as in "SimplifyPolyline/ours/10000", so both halves of a
// pair need the same Arg to be matched.
BENCHMARK(BM_Simplify_Ours)->Name("SimplifyPolyline/ours")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Simplify_Peer)->Name("SimplifyPolyline/peer")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Simplify_Ours)->Name("SimplifyPolyline/ours")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Simplify_Peer)->Name("SimplifyPolyline/peer")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spikes_Ours)->Name("RemoveSpikes/ours")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spikes_Peer)->Name("RemoveSpikes/peer")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spikes_Ours)->Name("RemoveSpikes/ours")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spikes_Peer)->Name("RemoveSpikes/peer")->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return drawing_bench::RunPairs(argc, argv);
}
