// Cutting a 200 000-facet fuselage-like body along its length and across it:
// CSolidSection3D::Cut (segments collected, duplicates dropped, chained into contours)
// beside a plain loop of FacetPlaneSection over the facets that only collects the segments.
#include "BenchShapes.h"
#include "drawing_pairs.h"
#include "stl/Intersect3D.h"
#include "stl/SolidSection3D.h"
#include "stl/StlSolid.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
// A cutting plane given by any point on it and its normal; both constants below use unit normals
// along an axis.
struct Plane
{
    CPoint3D point, normal;
};
// The plane y = 0.3, which runs along the x axis; kAcross is x = 500.5, at right angles to it.
const Plane kLengthwise{{0, 0.3, 0}, {0, 1, 0}};
const Plane kAcross{{500.5, 0, 0}, {1, 0, 0}};

void Ours(benchmark::State& state, const Plane& p)
{
    // The body is fetched before the loop, so building it is not timed.
    CStlSolid& s = bench_shapes::FuselageBody();
    int contours = 0;
    for (auto _ : state)
    {
        // New objects for each cut: no contours carry over from the iteration before, and freeing
        // them is part of the time.
        CSolidSection3D cut;
        CContourList3D result;
        if (!cut.Cut(&s, p.point, p.normal, &result))
            state.SkipWithError("nothing cut");
        contours = result.GetSize();
    }
    state.counters["contours"] = contours;
}

void Peer(benchmark::State& state, const Plane& p)
{
    CStlSolid& s = bench_shapes::FuselageBody();
    size_t segments = 0;
    for (auto _ : state)
    {
        CPointList3D starts, ends;
        for (const auto& f : s.facets)
        {
            // Read only when the facet is cut. The two lists grow together, so entry i of starts
            // and entry i of ends form one segment, and the size of either is the segment count.
            CPoint3D a, b;
            if (FacetPlaneSection(*f, p.point, p.normal, &a, &b))
            {
                starts.AddCopy(a);
                ends.AddCopy(b);
            }
        }
        segments = static_cast<size_t>(starts.GetSize());
        benchmark::DoNotOptimize(segments);
    }
    state.counters["segments"] = static_cast<double>(segments);
}

// BENCHMARK takes a function whose only parameter is the state, so each plane and side gets its
// own wrapper.
void BM_Lengthwise_Ours(benchmark::State& state)
{
    Ours(state, kLengthwise);
}
void BM_Lengthwise_Peer(benchmark::State& state)
{
    Peer(state, kLengthwise);
}
void BM_Across_Ours(benchmark::State& state)
{
    Ours(state, kAcross);
}
void BM_Across_Peer(benchmark::State& state)
{
    Peer(state, kAcross);
}
} // namespace

BENCHMARK(BM_Lengthwise_Ours)->Name("200000 facets, cut lengthwise/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lengthwise_Peer)->Name("200000 facets, cut lengthwise/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Across_Ours)->Name("200000 facets, cut across/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Across_Peer)->Name("200000 facets, cut across/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench_shapes::RunPairsOverFuselageBody(argc, argv);
}
