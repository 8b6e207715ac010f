// Mesh Booleans of two overlapping tessellated spheres: CStlBoolean (conversion, operand
// checks, the exact operation, rounding back, shells) beside CGAL's corefinement called
// directly on surface meshes built once from the same facets. Peak resident memory of each
// run and the facets of our result are printed as counters.
#include "MeshFixtures.h"
#include "ProcessMemory.h"
#include "drawing_pairs.h"
#include "platform/ui/MessageBox.h"
#include "stl/StlBoolean.h"

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Surface_mesh.h>

#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <random>
#include <vector>

namespace
{
using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// Two spheres of about facets / 2 triangles each: radius 30 at the origin and 25 at
// (20, 8, 5); rings and segments chosen so that 2 segments (rings - 1) is the count.
void Spheres(int facets, CStlSolid* a, CStlSolid* b)
{
    // For 2000 facets half is 1000: 16 rings give 4 * 16 * 15 = 960, too few, so the loop stops at
    // 17 rings and 34 segments with 1088 triangles per sphere. The count is thus at least half,
    // not exactly half.
    const int half = facets / 2;
    int rings = 4;
    while (2 * (2 * rings) * (rings - 1) < half)
        ++rings;
    // One generator serves both spheres in turn, and its fixed seed gives Ours and Peer the same
    // solids.
    std::mt19937 rng(1);
    meshfix::PerturbedSphere(a->facets, rng, {0, 0, 0}, 30, rings, 2 * rings, 0);
    meshfix::PerturbedSphere(b->facets, rng, {20, 8, 5}, 25, rings, 2 * rings, 0);
}

// Turns separate facets into an indexed mesh. Corners are merged only when all three coordinates
// are exactly equal; nearly equal ones stay apart and would leave the surface open there.
Mesh ToMesh(const CStlSolid& s)
{
    std::vector<Kernel::Point_3> points;
    std::vector<std::array<std::size_t, 3>> triangles;
    std::map<std::array<double, 3>, std::size_t> index;
    for (const auto& f : s.facets)
    {
        std::array<std::size_t, 3> t{};
        for (int k = 0; k < 3; ++k)
        {
            const std::array<double, 3> c{f->p[k].x, f->p[k].y, f->p[k].z};
            // points.size() is the index the point will get if it is new; for a known corner the
            // stored index is kept. The first facet gets 0, 1, 2, and a neighbour sharing two
            // corners adds only 3.
            const auto [it, added] = index.try_emplace(c, points.size());
            if (added)
                points.emplace_back(c[0], c[1], c[2]);
            t[static_cast<size_t>(k)] = it->second;
        }
        triangles.push_back(t);
    }
    Mesh m;
    PMP::polygon_soup_to_polygon_mesh(points, triangles, m);
    return m;
}

void Ours(benchmark::State& state)
{
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    CStlSolid a, b;
    Spheres(static_cast<int>(state.range(0)), &a, &b);
    const int op = static_cast<int>(state.range(1));
    // Called after the spheres exist, so the peak of building them is not counted, though the
    // memory they still hold is.
    ResetPeak();
    int64_t facets = 0;
    for (auto _ : state)
    {
        CStlBoolean boolean;
        CStlSolidList result;
        // The second argument selects the operation: 0 union, 1 a minus b, 2 intersection. Peer
        // uses the same codes.
        const int ok = op == 0   ? boolean.Union(&a, &b, &result, 0)
                       : op == 1 ? boolean.Difference(&a, &b, &result, 0)
                                 : boolean.Intersection(&a, &b, &result, 0);
        // A failed operation starts at -1, so with an empty result the counter shows -1 and not an
        // empty solid's 0.
        facets = ok ? 0 : -1;
        for (const auto& s : result)
            facets += s->facets.GetSize();
        benchmark::DoNotOptimize(facets);
        state.counters["facets"] = static_cast<double>(facets);
    }
    state.counters["peakMB"] = static_cast<double>(StatusValue("VmHWM:")) / 1e6;
}

void Peer(benchmark::State& state)
{
    CStlSolid a, b;
    Spheres(static_cast<int>(state.range(0)), &a, &b);
    const int op = static_cast<int>(state.range(1));
    // Converted once and untimed, before the peak is reset.
    const Mesh ma = ToMesh(a), mb = ToMesh(b);
    ResetPeak();
    int64_t facets = 0;
    for (auto _ : state)
    {
        // Corefinement changes its input meshes, so each iteration works on copies; the copying is
        // timed.
        Mesh x = ma, y = mb, out;
        const bool ok = op == 0   ? PMP::corefine_and_compute_union(x, y, out)
                        : op == 1 ? PMP::corefine_and_compute_difference(x, y, out)
                                  : PMP::corefine_and_compute_intersection(x, y, out);
        facets = ok ? static_cast<int64_t>(out.number_of_faces()) : -1;
        benchmark::DoNotOptimize(facets);
    }
    state.counters["peakMB"] = static_cast<double>(StatusValue("VmHWM:")) / 1e6;
}

void Sizes(benchmark::internal::Benchmark* b)
{
    // Args sets range(0) to the facet count and range(1) to the operation, giving nine runs for
    // each side.
    for (int facets : {2000, 20000, 100000})
        for (int op : {0, 1, 2})
            b->Args({facets, op});
}
BENCHMARK(Ours)->Name("StlBoolean/ours")->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(Peer)->Name("StlBoolean/peer")->Apply(Sizes)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return drawing_bench::RunPairs(argc, argv);
}
