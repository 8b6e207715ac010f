// Triangulating a 10 000-corner outline with 100 holes: CTessellator3D (results as facets,
// slivers repaired) beside the GLU tessellator alone on the same contours, its triangles
// only counted; and the outline alone through TriangulateContour beside GLU alone.
#include "drawing_pairs.h"
#include "platform/ui/MessageBox.h"
#include "stl/Tessellator3D.h"

#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

namespace
{
struct Shape
{
    CContour3D outline;
    CContourList3D holes;
};

// A star-shaped outline of radius 80 to 100 and a 10 x 10 grid of octagonal holes inside,
// their centres moved at random (aligned is the plain grid: corners of neighbouring holes
// then lie on one line, and GLU makes triangles of them that the sliver repair turns).
void MakeShape(Shape& sh, bool aligned)
{
    // The seed is fixed, so each run builds the same shape and its times can be compared with
    // earlier ones.
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> radius(80, 100), shift(-1.5, 1.5), turn(0, 1);
    const int n = 10000;
    for (int i = 0; i < n; ++i)
    {
        // The angle only grows, so the outline runs counter-clockwise and cannot cross itself,
        // however much the radius jumps between neighbouring corners.
        const double a = 2 * std::numbers::pi * i / n, r = radius(rng);
        sh.outline.Add(r * std::cos(a), r * std::sin(a), 0);
    }
    sh.outline.Close();
    for (int gx = 0; gx < 10; ++gx)
        for (int gy = 0; gy < 10; ++gy)
        {
            CContour3D* h = sh.holes.AddNew();
            // Centres lie between -45 and 45, moved by at most 1.5. Neighbours stay at least 7
            // apart, more than two radii of 3, and the farthest corner is about 69 from the
            // origin, inside the outline's 80.
            const double cx = -45 + 10 * gx + (aligned ? 0 : shift(rng));
            const double cy = -45 + 10 * gy + (aligned ? 0 : shift(rng));
            // A fraction of one corner step: 0.5 turns the octagon by 22.5 degrees.
            const double start = aligned ? 0 : turn(rng);
            // Clockwise, against the outline.
            for (int k = 0; k < 8; ++k)
            {
                const double a = -2 * std::numbers::pi * (k + start) / 8;
                h->Add(cx + 3 * std::cos(a), cy + 3 * std::sin(a), 0);
            }
            h->Close();
        }
}

Shape& Shared()
{
    // sh must be declared before built, whose initialiser fills it. Both are static, so MakeShape
    // runs once and the comma expression only supplies the value true.
    static Shape sh;
    static const bool built = (MakeShape(sh, false), true);
    (void)built;
    return sh;
}

Shape& Aligned()
{
    static Shape sh;
    static const bool built = (MakeShape(sh, true), true);
    (void)built;
    return sh;
}

// Handed to GLU as the polygon data and so received by each callback. type and vertices describe
// the current primitive, while triangles adds up over all of them.
struct GluCount
{
    GLenum type = 0;
    int vertices = 0;
    long triangles = 0;
    // Holds the points GLU asks for during the run. Each has its own heap buffer, so the addresses
    // given out stay good even when the outer vector grows and moves its elements.
    std::vector<std::vector<double>> combined;
};

void CountBegin(GLenum type, void* d)
{
    static_cast<GluCount*>(d)->type = type;
    static_cast<GluCount*>(d)->vertices = 0;
}
void CountVertex(void*, void* d)
{
    ++static_cast<GluCount*>(d)->vertices;
}
void CountEnd(void* d)
{
    auto* c = static_cast<GluCount*>(d);
    // Separate triangles take three vertices each, strips and fans one each after the first two:
    // six vertices make 2 triangles in a list but 4 in a strip. The max keeps a primitive of under
    // two vertices from subtracting.
    c->triangles += c->type == GL_TRIANGLES ? c->vertices / 3 : std::max(0, c->vertices - 2);
}
void CountError(GLenum e, void*)
{
    std::fprintf(stderr, "GLU error %u\n", e);
}
// GLU calls this where edges cross or points merge, and passes the pointer stored in out to the
// vertex callback later. Without a combine callback it stops with an error on such input.
void CountCombine(GLdouble xyz[3], void* [4], GLfloat[4], void** out, void* d)
{
    auto* c = static_cast<GluCount*>(d);
    c->combined.push_back({xyz[0], xyz[1], xyz[2]});
    *out = c->combined.back().data();
}

// GLU alone: the same contours, winding rule positive, triangles counted.
long GluAlone(const std::vector<const CPointList3D*>& contours)
{
    std::vector<std::vector<double>> coords;
    size_t total = 0;
    for (const CPointList3D* c : contours)
        total += static_cast<size_t>(c->GetSize());
    // GLU keeps the vertex pointers until the polygon ends, so coords has to live that long. The
    // total counts the closing points too, so the reserve is never exceeded.
    coords.reserve(total);
    GluCount count;
    count.combined.reserve(1024);
    GLUtesselator* t = gluNewTess();
    // The _DATA variants pass &count from gluTessBeginPolygon to the callbacks. GLU takes a single
    // generic function type, hence the casts.
    gluTessCallback(t, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&CountBegin));
    gluTessCallback(t, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&CountVertex));
    gluTessCallback(t, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&CountEnd));
    gluTessCallback(t, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&CountCombine));
    gluTessCallback(t, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&CountError));
    // The outline counts +1 and a clockwise hole -1, so inside a hole the sum is 0 and no
    // triangles are made there.
    gluTessProperty(t, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_POSITIVE);
    gluTessBeginPolygon(t, &count);
    for (const CPointList3D* c : contours)
    {
        gluTessBeginContour(t);
        // Stops one short, because Close() has ended the contour with its first point again and
        // GLU closes contours itself.
        for (int i = 0; i + 1 < c->GetSize(); ++i)
        {
            const CPoint3D* p = c->GetAt(i);
            coords.push_back({p->x, p->y, p->z});
            gluTessVertex(t, coords.back().data(), coords.back().data());
        }
        gluTessEndContour(t);
    }
    // GLU does its work here, so the count is complete only after this call.
    gluTessEndPolygon(t);
    gluDeleteTess(t);
    return count.triangles;
}

void WithHolesOurs(benchmark::State& state, Shape& s)
{
    // Holds the figure of the last iteration. It becomes the facets counter, so the two sides'
    // triangle counts can be read next to their times.
    long facets = 0;
    for (auto _ : state)
    {
        // A new tessellator for each iteration, so no results carry over; its construction and
        // destruction are timed.
        CTessellator3D t;
        if (!t.TessellateWithHoles(s.outline, &s.holes))
            state.SkipWithError("tessellation failed");
        facets = t.TessResultFacets.GetSize();
    }
    state.counters["facets"] = static_cast<double>(facets);
}

void WithHolesPeer(benchmark::State& state, Shape& s)
{
    // The list of contours is put together once, outside the timing. It holds plain pointers into
    // a shape that is static and outlives the benchmark.
    std::vector<const CPointList3D*> all{&s.outline};
    for (const auto& h : s.holes)
        all.push_back(h.get());
    long triangles = 0;
    for (auto _ : state)
    {
        triangles = GluAlone(all);
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["facets"] = static_cast<double>(triangles);
}

void BM_WithHoles_Ours(benchmark::State& state)
{
    WithHolesOurs(state, Shared());
}
void BM_WithHoles_Peer(benchmark::State& state)
{
    WithHolesPeer(state, Shared());
}
void BM_AlignedHoles_Ours(benchmark::State& state)
{
    WithHolesOurs(state, Aligned());
}
void BM_AlignedHoles_Peer(benchmark::State& state)
{
    WithHolesPeer(state, Aligned());
}

void BM_Outline_Ours(benchmark::State& state)
{
    Shape& s = Shared();
    long facets = 0;
    for (auto _ : state)
    {
        CTessellator3D t;
        if (!t.TriangulateContour(s.outline, nullptr, 0))
            state.SkipWithError("triangulation failed");
        facets = t.TessResultFacets.GetSize();
    }
    state.counters["facets"] = static_cast<double>(facets);
}

void BM_Outline_Peer(benchmark::State& state)
{
    Shape& s = Shared();
    long triangles = 0;
    for (auto _ : state)
    {
        // A list of one contour: the outline without its holes, as in BM_Outline_Ours.
        triangles = GluAlone({&s.outline});
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["facets"] = static_cast<double>(triangles);
}
} // namespace

BENCHMARK(BM_WithHoles_Ours)->Name("10000 corners, 100 holes/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WithHoles_Peer)->Name("10000 corners, 100 holes/peer")->Unit(benchmark::kMillisecond);
// The aligned pair runs a single iteration on each side, so its times are one measurement and not
// a mean.
BENCHMARK(BM_AlignedHoles_Ours)
    ->Name("10000 corners, 100 aligned holes/ours")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_AlignedHoles_Peer)
    ->Name("10000 corners, 100 aligned holes/peer")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_Outline_Ours)->Name("10000 corners, TriangulateContour/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Outline_Peer)->Name("10000 corners, TriangulateContour/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    SetMessageBoxHandler(
        [](const CString& text, UINT)
        {
            std::fprintf(stderr, "%s\n", text.GetString());
            return IDOK;
        });
    // Both shapes are built before the run, so neither falls into a benchmark's first iteration.
    Shared();
    Aligned();
    return drawing_bench::RunPairs(argc, argv);
}
