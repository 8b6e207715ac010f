// Mouse selection of the CAD view on 100 000 lines: a window and a crossing rectangle, a
// 50-vertex polygon and the hover pick of one mouse move, each beside GEOS (an STRtree query
// of the same extents with prepared predicates); then the release of a drag of 10 000
// selected objects beside the container's MoveAll of the same objects.
#include "drawing_pairs.h"

#include "cadeditor/DocCad.h"
#include "cadeditor/ViewCad.h"
#include "core/GeosContext.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr int kCount = 100000;
constexpr int kDragged = 10000;
constexpr double kPi = 3.14159265358979323846;

// The braces zero whatever other members VERTEX has, so that only x and y carry values.
VERTEX V(double x, double y)
{
    VERTEX v{};
    v.x = x;
    v.y = y;
    return v;
}

// Holds the same lines twice: as objects of the CAD document and as GEOS geometries in a tree.
// Both sides of a pair therefore answer the same question. The vector lines owns the geometries;
// the tree just refers to them.
struct Scene
{
    CDocCad doc;
    std::unique_ptr<CViewCad> view;
    GEOSContextHandle_t ctx = nullptr;
    std::vector<GEOSGeometry*> lines;
    GEOSSTRtree* tree = nullptr;

    explicit Scene(int count)
    {
        g_Opzioni.m_bCAD_BACKUP = 0;
        doc.OnNewDocument();
        // The context must be installed before it is fetched, and it must live as long as the
        // scene, whose destructor still passes it to GEOS.
        InstallGeosContext();
        ctx = GeosContext();
        CGVKCurves* c = Curves();
        std::mt19937 rng(46);
        std::uniform_real_distribution<double> x(0, 1000), y(0, 600), d(-5, 5);
        tree = GEOSSTRtree_create_r(ctx, 10);
        for (int i = 0; i < count; ++i)
        {
            CCadObject* o = c->AddNew();
            // The second point is worked out once and stored, so that the CAD object and the GEOS
            // line get identical coordinates.
            const double ax = x(rng), ay = y(rng), bx = ax + d(rng), by = ay + d(rng);
            o->BeginPolyline(ax, ay);
            o->AppendPointFast(bx, by);
            // As the last render leaves them.
            o->flags |= CADOBJ_DRAWN;
            GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx, 2, 2);
            GEOSCoordSeq_setXY_r(ctx, s, 0, ax, ay);
            GEOSCoordSeq_setXY_r(ctx, s, 1, bx, by);
            // The line string takes over the coordinate sequence, so s is not destroyed here.
            GEOSGeometry* g = GEOSGeom_createLineString_r(ctx, s);
            lines.push_back(g);
            // The geometry is passed twice: first for its extents, then as the item the query
            // callback gets back. GEOS builds the tree at the first query and accepts no inserts
            // after that, so all the lines go in here.
            GEOSSTRtree_insert_r(ctx, tree, g, g);
        }
        c->RecalcExtents(FALSE);
        doc.GetDrawing()->ResetUndo(4);
        view = std::make_unique<CViewCad>(&doc);
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    }
    ~Scene()
    {
        // The view goes before the document it was built on, and the tree before the geometries
        // its items point to.
        view.reset();
        GEOSSTRtree_destroy_r(ctx, tree);
        for (GEOSGeometry* g : lines)
            GEOSGeom_destroy_r(ctx, g);
    }
    CGVKCurves* Curves() { return doc.GetDrawing()->GetCurves(); }

    // The number of lines the prepared geometry contains (or meets) among the tree's
    // candidates of its extents.
    int PeerQuery(GEOSGeometry* area, bool contains)
    {
        const GEOSPreparedGeometry* p = GEOSPrepare_r(ctx, area);
        // The GEOS callback is a plain function pointer, so the lambda can capture nothing; what
        // it needs travels through the void pointer in this struct.
        struct Query
        {
            GEOSContextHandle_t ctx;
            const GEOSPreparedGeometry* p;
            bool contains;
            int count;
        } q{ctx, p, contains, 0};
        GEOSSTRtree_query_r(
            ctx, tree, area,
            [](void* item, void* data)
            {
                auto* q = static_cast<Query*>(data);
                auto* g = static_cast<GEOSGeometry*>(item);
                const char r = q->contains ? GEOSPreparedContains_r(q->ctx, q->p, g)
                                           : GEOSPreparedIntersects_r(q->ctx, q->p, g);
                // The predicates return 1 for true, 0 for false and 2 for an error, so the test is
                // against 1 and an error does not count as a hit.
                q->count += r == 1 ? 1 : 0;
            },
            &q);
        GEOSPreparedGeom_destroy_r(ctx, p);
        return q.count;
    }
};

std::unique_ptr<Scene> g_big;
std::unique_ptr<Scene> g_drag;

// Kept apart from the drag scene, whose objects change their place; the selections timed on this
// one leave the lines where they are.
Scene& Big()
{
    if (!g_big)
        g_big = std::make_unique<Scene>(kCount);
    return *g_big;
}

// GEOS wants a ring whose last point equals its first, hence one point more than v has and the
// modulus: with four corners, i = 4 reads corner 0 again. The list must not be empty, or the
// modulus would divide by zero. The polygon takes over the ring and the ring the sequence, so the
// caller destroys just the result.
GEOSGeometry* Ring(GEOSContextHandle_t ctx, const std::vector<VERTEX>& v)
{
    GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(v.size() + 1), 2);
    for (size_t i = 0; i <= v.size(); ++i)
        GEOSCoordSeq_setXY_r(ctx, s, static_cast<unsigned>(i), v[i % v.size()].x, v[i % v.size()].y);
    return GEOSGeom_createPolygon_r(ctx, GEOSGeom_createLinearRing_r(ctx, s), nullptr, 0);
}

std::vector<VERTEX> Rect(double x1, double y1, double x2, double y2)
{
    return {V(x1, y1), V(x2, y1), V(x2, y2), V(x1, y2)};
}

// Tips at radius 200 alternate with notches at 120 around (500, 300): i = 0 gives (700, 300),
// while i = 25 is odd and gives (380, 300). The outline is concave, so its extents hold many lines
// that the polygon itself does not.
std::vector<VERTEX> Star50()
{
    std::vector<VERTEX> out;
    for (int i = 0; i < 50; ++i)
    {
        const double a = 2 * kPi * i / 50;
        const double r = i % 2 ? 120 : 200;
        out.push_back(V(500 + r * std::cos(a), 300 + r * std::sin(a)));
    }
    return out;
}

void BM_Window_Ours(benchmark::State& state)
{
    Scene& s = Big();
    for (auto _ : state)
    {
        // The corners go from left to right, which asks for a window; the peer counts contained
        // lines to match.
        s.view->Seleziona(V(350, 200), V(650, 400), FALSE, 1);
        state.PauseTiming();
        // Clears the selection off the clock, so that each pass starts with nothing selected.
        s.Curves()->SelectAll(FALSE, 0);
        state.ResumeTiming();
    }
}

void BM_Window_Peer(benchmark::State& state)
{
    Scene& s = Big();
    GEOSGeometry* area = Ring(s.ctx, Rect(350, 200, 650, 400));
    for (auto _ : state)
        benchmark::DoNotOptimize(s.PeerQuery(area, true));
    GEOSGeom_destroy_r(s.ctx, area);
}

void BM_Crossing_Ours(benchmark::State& state)
{
    Scene& s = Big();
    for (auto _ : state)
    {
        // The same rectangle as in the window benchmark with its corners swapped: going from right
        // to left makes it a crossing one, and the peer tests for intersection.
        s.view->Seleziona(V(650, 400), V(350, 200), FALSE, 1);
        state.PauseTiming();
        s.Curves()->SelectAll(FALSE, 0);
        state.ResumeTiming();
    }
}

void BM_Crossing_Peer(benchmark::State& state)
{
    Scene& s = Big();
    GEOSGeometry* area = Ring(s.ctx, Rect(350, 200, 650, 400));
    for (auto _ : state)
        benchmark::DoNotOptimize(s.PeerQuery(area, false));
    GEOSGeom_destroy_r(s.ctx, area);
}

void BM_Polygon_Ours(benchmark::State& state)
{
    Scene& s = Big();
    const std::vector<VERTEX> star = Star50();
    // The polygon belongs to the shared view and this function can run several times, so the
    // vertices of an earlier call are dropped first.
    s.view->m_polygon.RemoveAll();
    for (const VERTEX& v : star)
        s.view->m_polygon.AddVertex(v.x, v.y, 1);
    // The first vertex is repeated to close the outline, which makes 51 entries for 50 corners.
    s.view->m_polygon.AddVertex(star[0].x, star[0].y, 1);
    s.view->m_nPolygonWindow = 1;
    for (auto _ : state)
    {
        s.view->SelezionaPoligonale();
        state.PauseTiming();
        s.Curves()->SelectAll(FALSE, 0);
        state.ResumeTiming();
    }
}

void BM_Polygon_Peer(benchmark::State& state)
{
    Scene& s = Big();
    GEOSGeometry* area = Ring(s.ctx, Star50());
    for (auto _ : state)
        benchmark::DoNotOptimize(s.PeerQuery(area, true));
    GEOSGeom_destroy_r(s.ctx, area);
}

void BM_Hover_Ours(benchmark::State& state)
{
    Scene& s = Big();
    int i = 0;
    for (auto _ : state)
    {
        // Slow moves: one pixel a message, so the hover search runs every time.
        s.view->OnMouseMove(0, CPoint(100 + i % 400, 100));
        ++i;
    }
}

// Follows the same pixels as the view's benchmark. It asks the view for the world point and the
// tolerance t, then counts the lines that meet a box of side 2t around that point; making the box
// is part of the time.
void BM_Hover_Peer(benchmark::State& state)
{
    Scene& s = Big();
    int i = 0;
    for (auto _ : state)
    {
        double x = 0, y = 0;
        s.view->ClientToWorld(100 + i % 400, 100, &x, &y);
        const double t = s.view->PickTolerance();
        GEOSGeometry* box = Ring(s.ctx, Rect(x - t, y - t, x + t, y + t));
        benchmark::DoNotOptimize(s.PeerQuery(box, false));
        GEOSGeom_destroy_r(s.ctx, box);
        ++i;
    }
}

// The state a drag of the whole selection leaves before its release.
void PrepareDrag(Scene& s)
{
    CGVKCurves* c = s.Curves();
    c->SelectAll(TRUE, 0);
    CGVKCurves* copies = s.view->CurveDin();
    // The copies container belongs to the view and may still hold the objects of an earlier pass,
    // so it is emptied before the selection is appended.
    copies->DeleteContents();
    copies->Append(c, TRUE, nullptr, FALSE);
    s.view->m_nCommand = 6;
    s.view->m_nDragKind = 1;
    // With the start at the origin, the release at (0.5, 0.25) means a shift of exactly that much,
    // the one the peer gives to MoveAll.
    s.view->m_ptDragStart = V(0, 0);
}

void BM_DragRelease_Ours(benchmark::State& state)
{
    // Both drag benchmarks make this check, so either can run alone under a name filter.
    if (!g_drag)
        g_drag = std::make_unique<Scene>(kDragged);
    Scene& s = *g_drag;
    for (auto _ : state)
    {
        state.PauseTiming();
        PrepareDrag(s);
        state.ResumeTiming();
        s.view->ProcessIdlePoint(V(0.5, 0.25), 10, 10, 0, TRUE);
    }
}

void BM_DragRelease_Peer(benchmark::State& state)
{
    if (!g_drag)
        g_drag = std::make_unique<Scene>(kDragged);
    Scene& s = *g_drag;
    for (auto _ : state)
        s.Curves()->MoveAll(0.5, 0.25);
}
} // namespace

BENCHMARK(BM_Window_Ours)->Name("window 100000/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Window_Peer)->Name("window 100000/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crossing_Ours)->Name("crossing 100000/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crossing_Peer)->Name("crossing 100000/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Polygon_Ours)->Name("polygon of 50 vertices 100000/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Polygon_Peer)->Name("polygon of 50 vertices 100000/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hover_Ours)->Name("hover pick per move 100000/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hover_Peer)->Name("hover pick per move 100000/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragRelease_Ours)->Name("release of a drag 10000/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragRelease_Peer)->Name("release of a drag 10000/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int result = drawing_bench::RunPairs(argc, argv);
    // The order matters: the scenes still need the GEOS context in their destructors, and the
    // views need the QApplication, so both scenes go before the context is released and before app
    // ends.
    g_big.reset();
    g_drag.reset();
    SetMessageBoxHandler({});
    ReleaseGeosContext();
    return result;
}
