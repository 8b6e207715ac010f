// Slicing a 200 000-facet fuselage-like body at 100 former stations: SliceSolidAtX (bounds
// test, section, largest contour, outline entity) beside a plain loop that tests every facet
// against each plane and only collects the segments; and a station outside the bounds,
// which must be answered without slicing (well under 1 microsecond).
#include "drawing/CadObject.h"
#include "drawing_pairs.h"
#include "elements/PlaneSections.h"
#include "platform/ui/MessageBox.h"
#include "stl/Intersect3D.h"
#include "stl/StlSolid.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace
{
// 1000 rings of 100 corners, closed by a fan at both ends: 200 000 facets.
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

double Station(int k)
{
    return 5.05 + 9.9 * k;
}

void BM_Stations_Ours(benchmark::State& state)
{
    CStlSolid& s = Shared();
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
    CStlSolid& s = Shared();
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
    CStlSolid& s = Shared();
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
    SetMessageBoxHandler(
        [](const CString& text, UINT)
        {
            std::fprintf(stderr, "%s\n", text.GetString());
            return IDOK;
        });
    Shared();
    return drawing_bench::RunPairs(argc, argv);
}
