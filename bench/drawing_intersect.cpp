// Intersection of two 10 000-segment polylines through the entities, beside the bare
// kernel call on the same two curves.
#include "drawing_pairs.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoIntersect.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoTolerance.h"

#include <cmath>
#include <vector>

namespace
{
// Times the intersection of two long sampled waves, once through the entities and once by calling
// the kernel on the curves those entities own. Both benchmarks take the same static pair, built on
// first use, and report the number of intersections found so the results can be compared.
struct Setup
{
    Setup() { g_Opzioni.m_dTollUnits = 0.02; }
    GeoToleranceScope scope{1e-6, 10000}; // the application's start-up setting
};

// Two waves along x crossing each other a few thousand times.
void Build(CCadObject* e, int segments, double amplitude, double frequency, double phase)
{
    // The start point counts too, so a curve of 10 000 segments has 10 001 vertices.
    e->BeginPolylineSized(0, amplitude * std::sin(phase), segments + 1);
    for (int i = 1; i <= segments; ++i)
        e->AppendPointFast(i * 1.0, amplitude * std::sin(i * frequency + phase));
    // Brought up to date after the last point, so the box covers the finished curve.
    e->UpdateCurveBox(e->curve.get());
}

struct Pair
{
    Pair()
    {
        Build(&a, 10000, 10, 0.9, 0);
        Build(&b, 10000, 8, 0.7, 0.4);
    }
    // Declared before the curves, so the tolerances are set before they are made and outlast them.
    Setup setup;
    CCadObject a, b;
};

Pair& Curves()
{
    static Pair pair;
    return pair;
}

void BM_Intersect_Ours(benchmark::State& state)
{
    Pair& p = Curves();
    INT_PTR found = 0;
    for (auto _ : state)
    {
        // A new list per iteration keeps the count from adding up.
        CVertexList out;
        p.a.Intersect(&p.b, &out, FALSE);
        found = out.GetSize();
    }
    state.counters["intersections"] = static_cast<double>(found);
}

void BM_Intersect_Peer(benchmark::State& state)
{
    Pair& p = Curves();
    int found = 0;
    for (auto _ : state)
    {
        GeoList* list = GeoListNew();
        found = GeoCurvesIntersect(p.a.curve.get(), p.b.curve.get(), list);
        GeoIntersectionListFree(list);
    }
    state.counters["intersections"] = found;
}
} // namespace

BENCHMARK(BM_Intersect_Ours)->Name("Intersect/10000 segments/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Intersect_Peer)->Name("Intersect/10000 segments/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return drawing_bench::RunPairs(argc, argv);
}
