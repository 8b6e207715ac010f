// Grips: 10 000 selected polylines drawn with their grips into a 1920 x 1080 image beside
// QPainter drawing the same curves and squares; collecting the grips under a cursor beside
// a plain loop over the vertices; one drag step of a 100 000-vertex polyline beside a plain
// loop that copies and moves its vertices.
#include "drawing_pairs.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/VertexEditList.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoTolerance.h"
#include "platform/gdi/PainterSink.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <random>
#include <vector>

namespace
{
// Times three grip operations in pairs, where one function runs the CAD code and its peer does
// like work with Qt or a plain loop. One lazily built scene feeds all six functions and holds each
// shape twice, as a CAD entity and as plain points, so a change to one form must be made to the
// other. The draw pair also shares the scene's image and one world-to-pixel mapping. The scene is
// fetched before each timed loop, so building it is not measured.
constexpr int kCount = 10000;
constexpr int kBigVertices = 100000;
constexpr double kW = 1000, kH = 560;

struct Scene
{
    CGVKCurves drawing;
    std::vector<QPolygonF> polygons; // the same vertices for the peer
    QImage image{1920, 1080, QImage::Format_RGB32};
    CCadObject big;
    std::vector<GeoPoint> bigVertices;

    Scene()
    {
        // These options are global, so they stay in force for every benchmark in the process.
        g_Opzioni.m_dTollUnits = 0.02;
        g_Opzioni.m_bMOSTRA_INDICE_VERTICI = 0;
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> x(0, kW), y(0, kH), size(2, 12);
        for (int i = 0; i < kCount; ++i)
        {
            CCadObject* o = drawing.AddNew();
            o->lineweight = 0;
            o->color = static_cast<short>(1 + i % 7);
            o->linetype = -3;
            const double cx = x(rng), cy = y(rng), s = size(rng);
            QPolygonF p;
            o->BeginPolyline(cx, cy);
            p << QPointF(cx, cy);
            // Five steps make a zigzag of six vertices: with s = 6, x advances by 1.2 and y
            // alternates between cy + 2 and cy.
            for (int k = 1; k <= 5; ++k)
            {
                const double px = cx + k * s / 5, py = cy + ((k % 2) ? s / 3 : 0);
                o->AppendPoint(px, py);
                p << QPointF(px, py);
            }
            // DrawOurs never asks for grips itself, so the selection has to be made here.
            o->Select(TRUE, 1);
            polygons.push_back(p);
        }
        drawing.RecalcExtents(FALSE);
        big.BeginPolyline(0, 0);
        bigVertices.push_back({0, 0});
        for (int i = 1; i < kBigVertices; ++i)
        {
            // Vertex 50000, the one both drag benchmarks move, lands at (500, 0).
            big.AppendPointFast(i * 0.01, (i % 2) * 0.01);
            bigVertices.push_back({i * 0.01, (i % 2) * 0.01});
        }
    }
};

// Built on the first call, which comes after main has created the QGuiApplication.
Scene& TheScene()
{
    static Scene scene;
    return scene;
}

// Fits the world rectangle to the image and returns the mapping. visible must not be null: it
// receives the world area of the whole image, worked out after the zoom.
CViewMapping Mapping(CRectD* visible)
{
    CViewMapping m;
    CRectD world;
    world.SetRect(0, 0, kW, kH);
    m.ZoomToRect(CRect(0, 0, 1920, 1080), world, 1, 0);
    *visible = m.ToWorldRect(CRect(0, 0, 1920, 1080));
    return m;
}

void DrawOurs(benchmark::State& state)
{
    Scene& s = TheScene();
    CRectD visible;
    CViewMapping m = Mapping(&visible);
    CCadColorTable colors;
    for (auto _ : state)
    {
        s.image.fill(Qt::white);
        CPainterSink sink(&s.image);
        CCadDC dc;
        // The context keeps pointers to these locals, so they are declared before it and outlive
        // it.
        dc.target = &sink;
        dc.mapping = &m;
        dc.visibleArea = &visible;
        dc.colorTable = &colors;
        dc.BeginDraw();
        s.drawing.Draw(&dc);
        dc.EndDraw();
    }
    state.counters["entities"] = kCount;
}

// The same curves dotted, a square at every vertex and every segment middle.
void DrawPeer(benchmark::State& state)
{
    Scene& s = TheScene();
    CRectD visible;
    CViewMapping m = Mapping(&visible);
    // Gives pixel = (world - origin) * scale on each axis: with origin 10 and scale 2, world 15
    // lands on pixel 10.
    const QTransform t(m.scaleX, 0, 0, m.scaleY, -m.originX * m.scaleX, -m.originY * m.scaleY);
    const int h = g_Opzioni.m_iGripSizePixel;
    CCadColorTable colors;
    for (auto _ : state)
    {
        s.image.fill(Qt::white);
        QPainter p(&s.image);
        for (size_t i = 0; i < s.polygons.size(); ++i)
        {
            p.setTransform(t);
            p.setPen(QPen(QColorFromRef(colors.GetRGB(1 + static_cast<int>(i % 7))), 0, Qt::DotLine));
            p.drawPolyline(s.polygons[i]);
            // Squares have a fixed pixel size, so they are drawn without the world transform;
            // otherwise h would be scaled too.
            p.resetTransform();
            p.setPen(QPen(Qt::black, 0));
            const QPolygonF& poly = s.polygons[i];
            // Six vertices and five middles give 11 squares per polyline, 110 000 per image.
            for (int k = 0; k < poly.size(); ++k)
            {
                const QPointF a = t.map(poly[k]);
                p.setBrush(QColor(255, 0, 0));
                // h is half the side. With h = 4 and a centre at 100.6, the square starts at 101 -
                // 4 = 97 and is 8 wide.
                p.drawRect(QRectF(std::round(a.x()) - h, std::round(a.y()) - h, 2 * h, 2 * h));
                if (k + 1 < poly.size())
                {
                    const QPointF b = t.map((poly[k] + poly[k + 1]) / 2);
                    p.setBrush(QColor(0, 255, 0));
                    p.drawRect(QRectF(std::round(b.x()) - h, std::round(b.y()) - h, 2 * h, 2 * h));
                }
            }
        }
    }
    state.counters["entities"] = kCount;
}

void CollectOurs(benchmark::State& state)
{
    Scene& s = TheScene();
    // Sets the drawn flag by hand, so the entities carry it whether or not a draw benchmark ran
    // before.
    for (CCadObject* o : s.drawing)
        o->flags |= CADOBJ_DRAWN;
    CDWordArray ids1, idx1, ids2, idx2, ids4, idx4;
    for (auto _ : state)
    {
        double x = 0, y = 0;
        // The cursor is the centre of the 1000 x 560 world; CollectPeer uses the same point and
        // tolerance.
        benchmark::DoNotOptimize(
            s.drawing.CollectGrips(500, 280, 0.5, &ids1, &idx1, &ids2, &idx2, &ids4, &idx4, &x, &y, nullptr));
    }
}

// Every vertex and segment middle tested against the cursor.
void CollectPeer(benchmark::State& state)
{
    Scene& s = TheScene();
    std::vector<std::pair<size_t, int>> found;
    for (auto _ : state)
    {
        // Clearing keeps the capacity, so later iterations seldom allocate.
        found.clear();
        for (size_t i = 0; i < s.polygons.size(); ++i)
        {
            const QPolygonF& poly = s.polygons[i];
            for (int k = 0; k < poly.size(); ++k)
            {
                // A square test, borders included: (500.4, 279.6) is a hit, (500.6, 280) is not.
                if (std::fabs(poly[k].x() - 500) <= 0.5 && std::fabs(poly[k].y() - 280) <= 0.5)
                    found.emplace_back(i, k);
                if (k + 1 < poly.size())
                {
                    const QPointF m = (poly[k] + poly[k + 1]) / 2;
                    if (std::fabs(m.x() - 500) <= 0.5 && std::fabs(m.y() - 280) <= 0.5)
                        found.emplace_back(i, -k);
                }
            }
        }
        benchmark::DoNotOptimize(found.data());
    }
}

void DragOurs(benchmark::State& state)
{
    Scene& s = TheScene();
    CVertexEditList edit;
    edit.AddEmpty();
    int step = 0;
    for (auto _ : state)
    {
        // Alternating between 1 and 0 makes each step a real move, never a repeat of the last
        // position.
        const double y = (++step % 2) ? 1.0 : 0.0;
        s.big.DragGrip(500.0, y, kBigVertices / 2, -1, nullptr, nullptr, nullptr, nullptr, nullptr, &edit);
    }
}

// The state copied from the drag's start and one vertex moved.
void DragPeer(benchmark::State& state)
{
    Scene& s = TheScene();
    std::vector<GeoPoint> work;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    int step = 0;
    for (auto _ : state)
    {
        // Starting from the untouched vertices means no step builds on the one before.
        work = s.bigVertices;
        work[kBigVertices / 2] = {500.0, (++step % 2) ? 1.0 : 0.0};
        // Seeding from the first vertex needs no sentinel values.
        minX = maxX = work[0].x;
        minY = maxY = work[0].y;
        for (const GeoPoint& p : work)
        {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        // The sum uses all four bounds, so the compiler can't drop the scan. Odd steps give 999.99
        // + 1 = 1000.99, even steps 999.99 + 0.01 = 1000.
        benchmark::DoNotOptimize(minX + maxX + minY + maxY);
    }
}
} // namespace

BENCHMARK(DrawOurs)->Name("Draw 10000 polylines with grips/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(DrawPeer)->Name("Draw 10000 polylines with grips/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(CollectOurs)->Name("Collect grips of 10000 polylines/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(CollectPeer)->Name("Collect grips of 10000 polylines/peer")->Unit(benchmark::kMicrosecond);
BENCHMARK(DragOurs)->Name("Drag step of a 100000-vertex polyline/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(DragPeer)->Name("Drag step of a 100000-vertex polyline/peer")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // first; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return drawing_bench::RunPairs(argc, argv);
}
