// Slicing a 200 000-facet fuselage-like body at 100 former stations: SliceSolidAtX (bounds
// test, section, largest contour, outline entity) beside a plain loop that tests every facet
// against each plane and only collects the segments; and a station outside the bounds,
// which must be answered without slicing (well under 1 microsecond).
#include "BenchShapes.h"
#include "drawing/CadObject.h"
#include "drawing_pairs.h"
#include "elements/PlaneSections.h"
#include "stl/Intersect3D.h"
#include "stl/StlSolid.h"

#include <benchmark/benchmark.h>

namespace
{
double Station(int k)
{
    return 5.05 + 9.9 * k;
}

void BM_Stations_Ours(benchmark::State& state)
{
    CStlSolid& s = bench_shapes::FuselageBody();
    int sliced = 0;
    for (auto _ : state)
    {
        sliced = 0;
        for (int k = 0; k < 100; ++k)
        {
            CCadObject outline;
            sliced += SliceSolidAtX(&s, CPoint3D(Station(k), 0, 0), 0.0, &outline) ? 1 : 0;
        }
    }
    state.counters["sliced"] = sliced;
}

void BM_Stations_Peer(benchmark::State& state)
{
    CStlSolid& s = bench_shapes::FuselageBody();
    long long segments = 0;
    const CPoint3D normal(1, 0, 0);
    for (auto _ : state)
    {
        segments = 0;
        for (int k = 0; k < 100; ++k)
        {
            CPointList3D starts, ends;
            const CPoint3D point(Station(k), 0, 0);
            for (const auto& f : s.facets)
            {
                CPoint3D a, b;
                if (FacetPlaneSection(*f, point, normal, &a, &b))
                {
                    starts.AddCopy(a);
                    ends.AddCopy(b);
                }
            }
            segments += starts.GetSize();
        }
        benchmark::DoNotOptimize(segments);
    }
    state.counters["segments"] = static_cast<double>(segments);
}

void BM_Outside(benchmark::State& state)
{
    CStlSolid& s = bench_shapes::FuselageBody();
    CCadObject outline;
    for (auto _ : state)
        benchmark::DoNotOptimize(SliceSolidAtX(&s, CPoint3D(1500, 0, 0), 0.0, &outline));
}
} // namespace

BENCHMARK(BM_Stations_Ours)->Name("200000 facets, 100 stations/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stations_Peer)->Name("200000 facets, 100 stations/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Outside)->Name("station outside the bounds")->Unit(benchmark::kNanosecond);

int main(int argc, char** argv)
{
    return bench_shapes::RunPairsOverFuselageBody(argc, argv);
}
