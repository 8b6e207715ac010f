// Drawing 5 000 inserts of a block nested three levels deep (115 000 placed entities) into a
// 1920 x 1080 image: the first pass expands every insert, the redraw draws the cached
// expansions. The peer is the same entities drawn flat from one container.
#include "drawing_pairs.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadBlocks.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/gdi/PainterSink.h"

#include <QGuiApplication>
#include <QImage>

#include <cmath>
#include <random>

namespace
{
// Draws a container of nested block inserts into an image and compares it with a container holding
// the expanded entities directly. The scene is built once and shared: it defines the blocks from
// the inside out, places the inserts, expands them and copies the results into the flat container.
// One drawing loop serves all the benchmarks, which differ in the container passed and in whether
// display caches are dropped before a pass.
constexpr int kInserts = 5000;
constexpr double kW = 1000, kH = 560;

VERTEX At(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

CCadObject* Line(CGVKCurves& c, double x0, double y0, double x1, double y1)
{
    CCadObject* o = c.AddNew();
    o->type = CAD_OBJ_LINE;
    o->SetLineSegment(x0, y0, x1, y1);
    o->color = -2;
    o->lineweight = 0;
    o->linetype = -3;
    return o;
}

struct Scene
{
    CGVKCurves drawing;
    // Made from the drawing, so it must be declared after it: members are built in this order and
    // destroyed in reverse.
    CGVKCurves flat{&drawing};
    QImage image{1920, 1080, QImage::Format_RGB32};

    Scene()
    {
        g_Opzioni.m_dTollUnits = 0.02;
        // Leaf: a square with a circle; Mid: two leaves and a line; Top: two mids and a line.
        CCadBlock* leaf = drawing.GetBlocks()->AddNew(&drawing, "Leaf");
        // The leaf has 5 entities, a mid 1 + 2 * 5 = 11 and a top 1 + 2 * 11 = 23, so 5 000
        // inserts place 115 000.
        Line(*leaf->objects, 0, 0, 2, 0);
        Line(*leaf->objects, 2, 0, 2, 2);
        Line(*leaf->objects, 2, 2, 0, 2);
        Line(*leaf->objects, 0, 2, 0, 0);
        CCadObject* c = leaf->objects->AddNew();
        c->SetCircle({1, 1}, 0.6);
        c->color = 3;
        CCadBlock* mid = drawing.GetBlocks()->AddNew(&drawing, "Mid");
        Line(*mid->objects, 0, -0.5, 5, -0.5);
        // A leaf is 2 wide, so the copies cover x from 0 to 2 and from 3 to 5, above the line that
        // spans both.
        for (double x : {0.0, 3.0})
            mid->objects->AddNew()->SetBlockInsert(*leaf, mid->objects.get(), At(x, 0), At(0, 0), 1, 1, 0);
        CCadBlock* top = drawing.GetBlocks()->AddNew(&drawing, "Top");
        Line(*top->objects, 0, -1, 5, -1);
        for (double y : {0.0, 3.0})
            top->objects->AddNew()->SetBlockInsert(*mid, top->objects.get(), At(0, y), At(0, 0), 1, 1, 0.1);
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> x(0, kW), y(0, kH), angle(0, 2 * M_PI), scale(0.5, 2);
        for (int i = 0; i < kInserts; ++i)
        {
            CCadObject* o = drawing.AddNew();
            // Drawn once and passed for both scales, which keeps the inserts uniformly scaled.
            const double s = scale(rng);
            o->SetBlockInsert(*top, &drawing, At(x(rng), y(rng)), At(0, 0), s, s, angle(rng));
            o->color = static_cast<short>(1 + i % 7);
            o->lineweight = 0;
            o->linetype = -3;
            // Has to run before the insert's container is read in the loop below. It also leaves
            // expansions behind, which is why a first pass must drop the caches.
            o->ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
            for (CCadObject* e : *o->GetInsertContainer())
                flat.AddCopy(e, nullptr, kKeepLayer);
        }
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void Draw(benchmark::State& state, CGVKCurves& c, bool expandFirst)
{
    Scene& s = TheScene();
    CViewMapping m;
    CRectD world;
    world.SetRect(0, 0, kW, kH);
    m.ZoomToRect(CRect(0, 0, 1920, 1080), world, 1, 0);
    // Taken back from the mapping, so it covers the whole image even where the aspect ratios of
    // world and image differ.
    CRectD visible = m.ToWorldRect(CRect(0, 0, 1920, 1080));
    CCadColorTable colors;
    for (auto _ : state)
    {
        if (expandFirst)
        {
            // Dropping is kept off the clock; building the expansions again inside Draw is what
            // the first pass measures.
            state.PauseTiming();
            for (CCadObject* o : c)
                o->DropDisplayCaches();
            state.ResumeTiming();
        }
        s.image.fill(Qt::white);
        CPainterSink sink(&s.image);
        CCadDC dc;
        dc.target = &sink;
        dc.mapping = &m;
        dc.visibleArea = &visible;
        dc.colorTable = &colors;
        dc.BeginDraw();
        c.Draw(&dc);
        dc.EndDraw();
    }
    // Reports the flat count for all runs, so the inserts and the peer show the same figure.
    state.counters["entities"] = static_cast<double>(s.flat.GetSize());
}

void BM_First_Ours(benchmark::State& st)
{
    Draw(st, TheScene().drawing, true);
}
void BM_Redraw_Ours(benchmark::State& st)
{
    // Leaves the caches in place, so passes after the first can reuse them.
    Draw(st, TheScene().drawing, false);
}
void BM_Flat_Peer(benchmark::State& st)
{
    Draw(st, TheScene().flat, false);
}
} // namespace

BENCHMARK(BM_First_Ours)->Name("Inserts first pass/ours")->Unit(benchmark::kMillisecond);
// The flat drawing is registered under two names because the summary finds a peer by name; it is
// measured separately for each.
BENCHMARK(BM_Flat_Peer)->Name("Inserts first pass/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redraw_Ours)->Name("Inserts redraw/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Flat_Peer)->Name("Inserts redraw/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must be set before the application object is made, since that is when Qt picks its platform
    // plugin. No display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return drawing_bench::RunPairs(argc, argv);
}
