// Regions, texts, picking and arc fitting:
// - a 1 000-edge region with three hatch families at fit and at 50x zoom (first pass with
//   the strokes built, and redraw), beside QPainter filling the same path with a pattern brush;
// - 10 000 texts, beside QPainter drawing the same strings with its own text drawing;
// - CollectPicked over 100 000 entities and over 10 000 texts, beside a plain loop of the
//   kernel's near-point test and of QPainterPath::intersects on prepared glyph paths;
// - FitArcs on 1 000 to 100 000 vertices of circles and of noisy curves.
#include "drawing_pairs.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadObject.h"
#include "drawing/CadRegionData.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoTolerance.h"
#include "platform/gdi/PainterSink.h"
#include "styles/HatchPattern.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
// Four groups of benchmarks share this program: hatched regions, texts, picking and arc fitting.
// The first three each keep a static scene that is built on first use, ahead of the timed loop,
// and used by both the entity code and its Qt or kernel counterpart. First-pass runs drop the
// display caches before drawing, while redraw runs leave them alone. Arc fitting has no
// counterpart and reports how many segments remain instead. The text scene needs the application
// object, and the geometry needs the tolerances, so main sets up both before running anything.
constexpr double kPi = 3.14159265358979323846;

// ---- regions ----
struct RegionScene
{
    CCadObject region{1};
    CHatchTable hatches;
    QPainterPath path;
    QImage image{1920, 1080, QImage::Format_RGB32};

    RegionScene()
    {
        g_Opzioni.m_dTollUnits = 0.02;
        // A wavy closed outline of 1 000 edges around (500, 280).
        CCadObject outline;
        // Goes one step past the last vertex; the remainder brings i = 1000 back to angle 0, so
        // the outline closes on exactly its first point.
        for (int i = 0; i <= 1000; ++i)
        {
            const double a = 2 * kPi * (i % 1000) / 1000;
            // Twelve waves with a radius between 220 and 260, so y stays between 20 and 540,
            // inside the 560 units of the fitted view.
            const double r = 240 + 20 * std::sin(12 * a);
            const double x = 500 + r * std::cos(a), y = 280 + r * std::sin(a);
            if (i == 0)
                outline.BeginPolyline(x, y);
            else
                outline.AppendPointFast(x, y);
        }
        region.SetRegionFrom(outline, FALSE, FALSE, FALSE);
        region.color = 1;
        auto p = std::make_unique<CHatchPattern>();
        p->name = "three";
        const double angles[3] = {0, kPi / 3, 2 * kPi / 3};
        for (double a : angles)
        {
            // The three families lie 60 degrees apart and have the same spacing.
            CHatchLine* l = p->lines.AddNew();
            l->angle = a;
            l->spacing = 4;
        }
        std::unique_ptr<CHatchPattern> owned = std::move(p);
        hatches.AddOwned(owned);
        // Index 0 is the pattern just added, the first in the table. The same table has to be
        // handed to the drawing context for the region to find it.
        region.SetRegionHatch(0);
        // Taken from the finished region, so the peer fills the same outline.
        path = region.GetRegionPath();
    }
};

RegionScene& Regions()
{
    static RegionScene s;
    return s;
}

CViewMapping Mapping(double zoom, double w, double h)
{
    CViewMapping m;
    CRectD world;
    world.SetRect(0, 0, w, h);
    m.ZoomToRect(CRect(0, 0, 1920, 1080), world, 1, 0);
    // Puts (740, 280) at the centre pixel (960, 540). That is the outline's vertex at angle 0,
    // where the radius is 240, so at 50x the edge runs through the view. At zoom 1 the fitted
    // mapping is used unchanged.
    if (zoom > 1)
    {
        m.scaleX *= zoom;
        m.scaleY *= zoom;
        // Zoomed onto a stretch of the outline.
        m.originX = 740 - 960 / m.scaleX;
        m.originY = 280 - 540 / m.scaleY;
    }
    return m;
}

void RegionOurs(benchmark::State& state, double zoom, bool firstPass)
{
    RegionScene& s = Regions();
    CViewMapping m = Mapping(zoom, 1000, 560);
    CRectD visible = m.ToWorldRect(CRect(0, 0, 1920, 1080));
    CCadColorTable colors;
    for (auto _ : state)
    {
        // Unlike in the text benchmark, the clock keeps running here, so dropping the caches is
        // part of the first-pass time.
        if (firstPass)
            s.region.DropDisplayCaches();
        s.image.fill(Qt::white);
        CPainterSink sink(&s.image);
        CCadDC dc;
        dc.target = &sink;
        dc.mapping = &m;
        dc.visibleArea = &visible;
        dc.colorTable = &colors;
        dc.hatches = &s.hatches;
        dc.BeginDraw();
        s.region.Draw(&dc);
        dc.EndDraw();
    }
}

void RegionPeer(benchmark::State& state, double zoom)
{
    RegionScene& s = Regions();
    CViewMapping m = Mapping(zoom, 1000, 560);
    // Written as one matrix: x goes to (x - originX) * scaleX, and y likewise. At 50x the point
    // (740, 280) lands on pixel (960, 540), the same centre as in the mapping.
    const QTransform t(m.scaleX, 0, 0, m.scaleY, -m.originX * m.scaleX, -m.originY * m.scaleY);
    for (auto _ : state)
    {
        s.image.fill(Qt::white);
        QPainter p(&s.image);
        p.setTransform(t);
        // Width 0 is a cosmetic pen, one pixel wide at any zoom.
        p.setPen(QPen(Qt::red, 0));
        p.setBrush(QBrush(Qt::red, Qt::DiagCrossPattern));
        p.drawPath(s.path);
    }
}

// ---- texts ----
struct TextScene
{
    CGVKCurves drawing;
    std::vector<QString> strings;
    std::vector<QPointF> at;
    // One path per text, already in world coordinates, so the picking loop measures the
    // intersection test without any glyph building.
    std::vector<QPainterPath> glyphs; // the peer's prepared paths
    QImage image{1920, 1080, QImage::Format_RGB32};

    TextScene()
    {
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> x(0, 960), y(0, 540);
        CTextStyle style;
        style.name = "Standard";
        style.fontName = "Arial";
        style.height = 4;
        QFont font("Arial");
        // Glyph paths are made at 100 pixels and scaled by 0.04 below, which gives the style's
        // height of 4.
        font.setPixelSize(100);
        for (int i = 0; i < 10000; ++i)
        {
            VERTEX v;
            v.x = x(rng);
            v.y = y(rng);
            const CString text = FormatString("Part %d", i);
            CCadObject* o = drawing.AddNew();
            o->color = static_cast<short>(1 + i % 7);
            o->SetText(text, v, 0, 0, 2, 4, style);
            // Set by hand, because the picking benchmarks can run on this scene before anything
            // has drawn it.
            o->flags |= CADOBJ_DRAWN;
            strings.push_back(QString::fromUtf8(text.GetString()));
            at.emplace_back(v.x, v.y);
            QPainterPath g;
            g.addText(0, 0, font, strings.back());
            QTransform t;
            t.translate(v.x, v.y);
            // The scale acts on the glyphs first and the translation after it. The negative y
            // factor turns Qt's downward axis into the drawing's upward one: a glyph point (50,
            // -70) ends up 2 to the right of and 2.8 above the text's position.
            t.scale(0.04, -0.04);
            glyphs.push_back(t.map(g));
        }
        // Done once all the texts are in, so the extents cover the whole set.
        drawing.RecalcExtents(FALSE);
    }
};

TextScene& Texts()
{
    static TextScene s;
    return s;
}

void TextsOurs(benchmark::State& state)
{
    TextScene& s = Texts();
    CViewMapping m = Mapping(1, 1000, 560);
    CCadColorTable colors;
    // The argument selects the mode: 1 drops the caches before each pass, 0 redraws with them.
    const bool firstPass = state.range(0) != 0;
    for (auto _ : state)
    {
        if (firstPass)
        {
            // Walking 10 000 entities to drop their caches would distort the result, so it happens
            // off the clock.
            state.PauseTiming();
            for (CCadObject* o : s.drawing)
                o->DropDisplayCaches();
            state.ResumeTiming();
        }
        s.image.fill(Qt::white);
        CPainterSink sink(&s.image);
        CCadDC dc;
        dc.target = &sink;
        dc.mapping = &m;
        dc.colorTable = &colors;
        dc.BeginDraw();
        for (CCadObject* o : s.drawing)
            o->Draw(&dc);
        dc.EndDraw();
    }
    state.counters["texts"] = 10000;
}

void TextsPeer(benchmark::State& state)
{
    TextScene& s = Texts();
    CViewMapping m = Mapping(1, 1000, 560);
    QFont font("Arial");
    // A font's pixel size has to be above zero, hence the lower bound of 1. The font is made once,
    // outside the loop.
    font.setPixelSize(std::max(1, m.LengthToPixels(4)));
    for (auto _ : state)
    {
        s.image.fill(Qt::white);
        QPainter p(&s.image);
        p.setFont(font);
        for (size_t i = 0; i < s.strings.size(); ++i)
        {
            // Seven colours in turn, like the entities, so the pen changes from one text to the
            // next here too. The alpha byte is zero, but QColor::fromRgb ignores it and gives an
            // opaque colour.
            p.setPen(QColor::fromRgb(static_cast<QRgb>(0xFF0000 >> (i % 7))));
            p.drawText(QPointF(m.ToPixelX(s.at[i].x()), m.ToPixelY(s.at[i].y())), s.strings[i]);
        }
    }
    state.counters["texts"] = 10000;
}

// ---- picking ----
struct PickScene
{
    CGVKCurves drawing;
    std::vector<GeoCurve*> curves; // borrowed from the drawing
    PickScene()
    {
        std::mt19937 rng(9);
        std::uniform_real_distribution<double> x(0, 1000), y(0, 1000), s(1, 10);
        for (int i = 0; i < 100000; ++i)
        {
            CCadObject* o = drawing.AddNew();
            const double cx = x(rng), cy = y(rng), d = s(rng);
            // Odd entities are short sloping lines, even ones circles of diameter d, so either
            // kind makes up half of the 100 000.
            if (i % 2)
            {
                o->type = CAD_OBJ_LINE;
                o->SetLineSegment(cx, cy, cx + d, cy + d / 2);
            }
            else
                o->SetCircle({cx, cy}, d / 2);
            o->flags |= CADOBJ_DRAWN;
            // Read after the shape has been set. The pointer is valid as long as the entity lives
            // and keeps this curve, so the scene's entities must not be reshaped later.
            curves.push_back(o->curve.get());
        }
    }
};

PickScene& Picks()
{
    static PickScene s;
    return s;
}

void PickOurs(benchmark::State& state)
{
    PickScene& s = Picks();
    // The same seed as in the peer, started again on each call, so both work through the same
    // series of random numbers.
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> u(0, 1000);
    CDWordArray ids, segments, types;
    CVertexList params;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            s.drawing.CollectPicked(u(rng), u(rng), 0.5, &ids, &segments, &params, &types, FALSE));
    state.counters["entities"] = 100000;
}

void PickPeer(benchmark::State& state)
{
    PickScene& s = Picks();
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> u(0, 1000);
    for (auto _ : state)
    {
        const GeoPoint q{u(rng), u(rng)};
        int n = 0;
        // A plain scan: all 100 000 curves are tested for each point, with the same 0.5 distance
        // as the entity pick.
        for (GeoCurve* c : s.curves)
        {
            GeoParam p{};
            n += GeoCurveFindPointNear(c, q, 0.5, &p, nullptr) ? 1 : 0;
        }
        // Uses the count, so the compiler cannot drop the loop.
        benchmark::DoNotOptimize(n);
    }
    state.counters["entities"] = 100000;
}

void PickTextsOurs(benchmark::State& state)
{
    TextScene& s = Texts();
    std::mt19937 rng(2);
    // Both bounds are included, so the range must follow the number of texts in the scene.
    std::uniform_int_distribution<size_t> which(0, 9999);
    CDWordArray ids;
    for (auto _ : state)
    {
        // Onto a text's own box, so the pixel pick runs.
        const QPointF p = s.at[which(rng)] + QPointF(1.0, 1.0);
        benchmark::DoNotOptimize(
            s.drawing.CollectPicked(p.x(), p.y(), 0.2, &ids, nullptr, nullptr, nullptr, FALSE));
    }
    state.counters["texts"] = 10000;
}

void PickTextsPeer(benchmark::State& state)
{
    TextScene& s = Texts();
    std::mt19937 rng(2);
    std::uniform_int_distribution<size_t> which(0, 9999);
    for (auto _ : state)
    {
        const QPointF p = s.at[which(rng)] + QPointF(1.0, 1.0);
        // Reaches 0.2 to each side of the point, matching the distance passed to CollectPicked.
        const QRectF square(p.x() - 0.2, p.y() - 0.2, 0.4, 0.4);
        int n = 0;
        for (const QPainterPath& g : s.glyphs)
            n += g.intersects(square) ? 1 : 0;
        benchmark::DoNotOptimize(n);
    }
    state.counters["texts"] = 10000;
}

// ---- arc fitting ----
std::vector<GeoPoint> Curve(int vertices, bool noisy)
{
    std::vector<GeoPoint> p;
    std::mt19937 rng(3);
    std::normal_distribution<double> noise(0, 0.004);
    for (int i = 0; i < vertices; ++i)
    {
        // Dividing by one less than the count brings the last point round to the full turn, so at
        // least two vertices are needed. Of 1 000 vertices, number 999 is at 2 pi.
        const double a = 2 * kPi * i / (vertices - 1);
        // Start and end get separate noise, so the noisy curve does not quite close. The spread of
        // 0.004 is a fifth of the fitting tolerance of 0.02.
        if (noisy)
            p.push_back({(80 + 10 * std::sin(3 * a)) * std::cos(a) + noise(rng),
                         (60 + 10 * std::sin(3 * a)) * std::sin(a) + noise(rng)});
        else
            p.push_back({100 * std::cos(a), 100 * std::sin(a)});
    }
    return p;
}

void FitArcsBench(benchmark::State& state, bool noisy)
{
    const std::vector<GeoPoint> pts = Curve(static_cast<int>(state.range(0)), noisy);
    CCadObject source;
    source.BeginPolyline(pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i)
        source.AppendPointFast(pts[i].x, pts[i].y);
    int segments = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Fitting rewrites the entity, so each iteration works on a fresh clone made off the
        // clock. The clone is destroyed at the end of the loop body, with the clock running again.
        std::unique_ptr<CCadObject> o = source.Clone();
        state.ResumeTiming();
        o->FitArcs(0.02, nullptr, FALSE);
        segments = o->GetSegmentCount();
    }
    state.counters["vertices"] = static_cast<double>(state.range(0));
    // Shows how far the last fit reduced the curve, for reading beside the vertex count.
    state.counters["segments after"] = segments;
}

void BM_RegionFitFirst_Ours(benchmark::State& s)
{
    // The two flags of these wrappers are the zoom and whether the caches are dropped, so the four
    // cases share one loop.
    RegionOurs(s, 1, true);
}
void BM_RegionFitRedraw_Ours(benchmark::State& s)
{
    RegionOurs(s, 1, false);
}
void BM_RegionZoomFirst_Ours(benchmark::State& s)
{
    RegionOurs(s, 50, true);
}
void BM_RegionZoomRedraw_Ours(benchmark::State& s)
{
    RegionOurs(s, 50, false);
}
void BM_RegionFit_Peer(benchmark::State& s)
{
    RegionPeer(s, 1);
}
void BM_RegionZoom_Peer(benchmark::State& s)
{
    RegionPeer(s, 50);
}
void BM_FitCircle(benchmark::State& s)
{
    FitArcsBench(s, false);
}
void BM_FitNoisy(benchmark::State& s)
{
    FitArcsBench(s, true);
}
} // namespace

BENCHMARK(BM_RegionFitFirst_Ours)->Name("Hatched region fit first pass/ours")->Unit(benchmark::kMillisecond);
// The peer has no caches, so the same function stands beside both the first pass and the redraw
// under a name of its own.
BENCHMARK(BM_RegionFit_Peer)->Name("Hatched region fit first pass/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionFitRedraw_Ours)->Name("Hatched region fit redraw/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionFit_Peer)->Name("Hatched region fit redraw/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionZoomFirst_Ours)->Name("Hatched region 50x first pass/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionZoom_Peer)->Name("Hatched region 50x first pass/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionZoomRedraw_Ours)->Name("Hatched region 50x redraw/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionZoom_Peer)->Name("Hatched region 50x redraw/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(TextsOurs)->Name("10000 texts first pass/ours")->Arg(1)->Unit(benchmark::kMillisecond);
// The peer does not read its argument. It is given so that the run's name ends like that of its
// partner, without which the summary would find no pair.
BENCHMARK(TextsPeer)->Name("10000 texts first pass/peer")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TextsOurs)->Name("10000 texts redraw/ours")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(TextsPeer)->Name("10000 texts redraw/peer")->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(PickOurs)->Name("CollectPicked 100000 entities/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(PickPeer)->Name("CollectPicked 100000 entities/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(PickTextsOurs)->Name("CollectPicked 10000 texts/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(PickTextsPeer)->Name("CollectPicked 10000 texts/peer")->Unit(benchmark::kMillisecond);
// Runs at 1 000, 10 000 and 100 000 vertices. The names contain no "/ours", so these runs show up
// in the normal table but not in the pair summary.
BENCHMARK(BM_FitCircle)
    ->Name("FitArcs circle")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitNoisy)
    ->Name("FitArcs noisy curve")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Stays in force until main returns, so it covers the scenes, which are built during the runs.
    GeoToleranceScope tolerances(1e-6, 10000.0);
    return drawing_bench::RunPairs(argc, argv);
}
