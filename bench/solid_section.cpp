// Cutting a 200 000-facet fuselage-like body along its length and across it:
// CSolidSection3D::Cut (segments collected, duplicates dropped, chained into contours)
// beside a plain loop of FacetPlaneSection over the facets that only collects the segments.
#include "drawing_pairs.h"
#include "platform/ui/MessageBox.h"
#include "stl/Intersect3D.h"
#include "stl/SolidSection3D.h"
#include "stl/StlSolid.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace
{
// 1000 stations of 100 corners each, closed by a fan at both ends: 200 000 facets.
CStlSolid& Shared()
{
    static CStlSolid s;
    static const bool built = []
    {
        const int stations = 1000, around = 100;
        const auto at = [&](int i, int j)
        {
            const double x = 1000.0 * i / (stations - 1);
            const double r = 5 + 60 * std::sin(std::numbers::pi * (0.02 + 0.96 * i / (stations - 1)));
            const double a = 2 * std::numbers::pi * j / around;
            return CPoint3D(x, 0.8 * r * std::cos(a), r * std::sin(a));
        };
        const auto add = [&](const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
        {
            CFacet3D* f = s.facets.AddNew();
            f->p[0] = a;
            f->p[1] = b;
            f->p[2] = c;
        };
        for (int i = 0; i + 1 < stations; ++i)
            for (int j = 0; j < around; ++j)
                s.AddQuad(at(i, j), at(i + 1, j), at(i + 1, (j + 1) % around), at(i, (j + 1) % around));
        const CPoint3D nose(-1, 0, 0), tail(1001, 0, 0);
        for (int j = 0; j < around; ++j)
        {
            add(nose, at(0, j), at(0, (j + 1) % around));
            add(tail, at(stations - 1, (j + 1) % around), at(stations - 1, j));
        }
        s.InvalidateCache();
        return true;
    }();
    (void)built;
    return s;
}

struct Plane
{
    CPoint3D point, normal;
};
const Plane kLengthwise{{0, 0.3, 0}, {0, 1, 0}};
const Plane kAcross{{500.5, 0, 0}, {1, 0, 0}};

void Ours(benchmark::State& state, const Plane& p)
{
    CStlSolid& s = Shared();
    int contours = 0;
    for (auto _ : state)
    {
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
    CStlSolid& s = Shared();
    size_t segments = 0;
    for (auto _ : state)
    {
        CPointList3D starts, ends;
        for (const auto& f : s.facets)
        {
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
    SetMessageBoxHandler(
        [](const CString& text, UINT)
        {
            std::fprintf(stderr, "%s\n", text.GetString());
            return IDOK;
        });
    Shared();
    return drawing_bench::RunPairs(argc, argv);
}
