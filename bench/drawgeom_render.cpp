// Drawing 100 000 mixed entities (lines, arcs, circles, polylines; half of them dashed) into
// a 1920 x 1080 image at fit and at 10x zoom, on the first pass (strokes built) and on a
// redraw (strokes cached), beside QPainter drawing the same curves with its own dash pen.
#include "drawing_pairs.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoTolerance.h"
#include "platform/gdi/PainterSink.h"
#include "styles/LineType.h"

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
// Times a full redraw of one random drawing by the CAD code and by QPainter, at two zooms. The
// scene is built once, before timing, and stores each entity next to a painter path, its bounding
// box and a dash flag, all under the same index. Ours and Peer take the zoom as a parameter and
// derive the same mapping from it, and small wrappers fix the arguments for registration. The
// entities cache their dash strokes between runs, so whether that cache is cleared decides which
// case is measured.
constexpr int kCount = 100000;
constexpr double kW = 1000, kH = 560;

struct Scene
{
    CGVKCurves drawing;
    CLineTypeTable linetypes;
    std::vector<QPainterPath> paths; // the same curves for the peer
    std::vector<QRectF> boxes;
    std::vector<bool> dashed;
    QImage image{1920, 1080, QImage::Format_RGB32};

    Scene()
    {
        g_Opzioni.m_dTollUnits = 0.02;
        auto lt = std::make_unique<CLineType>("dash");
        lt->solid = 0;
        // Two units drawn and one blank, the pattern Peer rebuilds with its pen; the pattern
        // length is computed once both parts are in.
        lt->AddDash(2, 0, 1);
        lt->AddDash(1, 0, 0);
        lt->CalcPatternLength();
        std::unique_ptr<CLineType> owned = std::move(lt);
        linetypes.AddOwned(owned);
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> x(0, kW), y(0, kH), size(1, 12), angle(0, 2 * M_PI);
        for (int i = 0; i < kCount; ++i)
        {
            CCadObject* o = drawing.AddNew();
            o->lineweight = 0;
            o->color = static_cast<short>(1 + i % 7);
            // Dashing follows the parity of i and the shape follows i % 4, so the dashed entities
            // are the lines and circles, while arcs and polylines are solid.
            const bool dash = i % 2 == 0;
            o->linetype = dash ? 0 : -3;
            // All four values are drawn for every shape, even where the angle goes unused, so
            // changing one case does not shift the random values of later entities.
            const double cx = x(rng), cy = y(rng), s = size(rng), a = angle(rng);
            QPainterPath p;
            switch (i % 4)
            {
            case 0:
                o->type = CAD_OBJ_LINE;
                o->SetLineSegment(cx, cy, cx + s * std::cos(a), cy + s * std::sin(a));
                p.moveTo(cx, cy);
                p.lineTo(cx + s * std::cos(a), cy + s * std::sin(a));
                break;
            case 1:
                o->type = CAD_OBJ_ARC;
                o->SetArc({cx, cy}, s, a, 2.0, 1);
                // Qt measures arc angles in degrees and against the direction of y, hence the
                // minus signs. For a = pi/2 the start is -90 degrees, the point (cx, cy + s), and
                // the sweep of 2 radians becomes about -114.6 degrees.
                p.arcMoveTo(QRectF(cx - s, cy - s, 2 * s, 2 * s), -a * 180 / M_PI);
                p.arcTo(QRectF(cx - s, cy - s, 2 * s, 2 * s), -a * 180 / M_PI, -2.0 * 180 / M_PI);
                break;
            case 2:
                o->SetCircle({cx, cy}, s / 2);
                p.addEllipse(QPointF(cx, cy), s / 2, s / 2);
                break;
            default:
                o->type = CAD_OBJ_POLYLINE;
                o->BeginPolyline(cx, cy);
                p.moveTo(cx, cy);
                for (int k = 1; k <= 4; ++k)
                {
                    // With s = 6 the vertices step by 1.5 in x and alternate between cy + 2 and
                    // cy.
                    double px = cx + k * s / 4, py = cy + ((k % 2) ? s / 3 : 0);
                    o->AppendPoint(px, py);
                    p.lineTo(px, py);
                }
                break;
            }
            paths.push_back(p);
            // Computed here so that the peer's visibility test costs only a comparison while
            // timed.
            boxes.push_back(p.boundingRect());
            dashed.push_back(dash);
        }
        drawing.RecalcExtents(FALSE);
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

CViewMapping Mapping(double zoom, CRectD* visible)
{
    CViewMapping m;
    CRectD world;
    world.SetRect(0, 0, kW, kH);
    m.ZoomToRect(CRect(0, 0, 1920, 1080), world, 1, 0);
    if (zoom > 1)
    {
        // Zoom about the centre.
        m.scaleX *= zoom;
        m.scaleY *= zoom;
        // Chosen so that pixel 960 still shows x = 500, which needs the scale already multiplied.
        // With scaleX = 19.2, originX is 500 - 50 = 450 and the image spans x from 450 to 550.
        m.originX = kW / 2 - 960 / m.scaleX;
        m.originY = kH / 2 - 540 / m.scaleY;
    }
    *visible = m.ToWorldRect(CRect(0, 0, 1920, 1080));
    return m;
}

void Ours(benchmark::State& state, double zoom, bool firstPass)
{
    Scene& s = TheScene();
    CRectD visible;
    CViewMapping m = Mapping(zoom, &visible);
    CCadColorTable colors;
    for (auto _ : state)
    {
        // Dropping the stored strokes of every entity makes the timed draw build them again.
        // Without this the strokes stay as the last draw left them, which is the redraw case.
        if (firstPass)
        {
            state.PauseTiming();
            for (CCadObject* o : s.drawing)
                o->linetypePath.reset();
            state.ResumeTiming();
        }
        s.image.fill(Qt::white);
        CPainterSink sink(&s.image);
        CCadDC dc;
        dc.target = &sink;
        dc.mapping = &m;
        dc.visibleArea = &visible;
        dc.colorTable = &colors;
        dc.linetypes = &s.linetypes;
        dc.BeginDraw();
        s.drawing.Draw(&dc);
        dc.EndDraw();
    }
    state.counters["entities"] = kCount;
}

void Peer(benchmark::State& state, double zoom)
{
    Scene& s = TheScene();
    CRectD visible;
    CViewMapping m = Mapping(zoom, &visible);
    // The box grows upward from bottom, so bottom has to be the smaller y.
    const QRectF view(visible.left, visible.bottom, visible.Width(), visible.Height());
    const QTransform t(m.scaleX, 0, 0, m.scaleY, -m.originX * m.scaleX, -m.originY * m.scaleY);
    CCadColorTable colors;
    for (auto _ : state)
    {
        s.image.fill(Qt::white);
        QPainter p(&s.image);
        p.setTransform(t);
        for (size_t i = 0; i < s.paths.size(); ++i)
        {
            // intersects is false for a box without width or height, such as that of a vertical
            // line. The second test keeps such a line if its corner is in view.
            if (!s.boxes[i].intersects(view) && !view.contains(s.boxes[i].topLeft()))
                continue;
            QPen pen(QColorFromRef(colors.GetRGB(1 + static_cast<int>(i % 7))), 0);
            if (s.dashed[i])
            {
                // Dash 2 and gap 1 world units, in pen widths of one pixel.
                const double px = std::fabs(m.scaleX);
                // A pen of width 0 is one pixel wide under any transform, so world lengths are
                // multiplied by the scale: at 19.2 pixels per unit the dash is 38.4 and the gap
                // 19.2. The absolute value keeps them positive if the axis is flipped.
                pen.setDashPattern({2 * px, 1 * px});
            }
            p.setPen(pen);
            p.drawPath(s.paths[i]);
        }
    }
    state.counters["entities"] = kCount;
}

void BM_FitFirst_Ours(benchmark::State& st)
{
    Ours(st, 1, true);
}
void BM_FitRedraw_Ours(benchmark::State& st)
{
    Ours(st, 1, false);
}
void BM_Zoom10First_Ours(benchmark::State& st)
{
    Ours(st, 10, true);
}
void BM_Zoom10Redraw_Ours(benchmark::State& st)
{
    Ours(st, 10, false);
}
// Peer keeps nothing between iterations, so this one function stands beside both the first pass
// and the redraw.
void BM_Fit_Peer(benchmark::State& st)
{
    Peer(st, 1);
}
void BM_Zoom10_Peer(benchmark::State& st)
{
    Peer(st, 10);
}
} // namespace

// Registered ahead of the redraw, so in registration order the strokes already exist when the
// redraw starts.
BENCHMARK(BM_FitFirst_Ours)->Name("Fit first pass/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fit_Peer)->Name("Fit first pass/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitRedraw_Ours)->Name("Fit redraw/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fit_Peer)->Name("Fit redraw/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zoom10First_Ours)->Name("Zoom 10x first pass/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zoom10_Peer)->Name("Zoom 10x first pass/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zoom10Redraw_Ours)->Name("Zoom 10x redraw/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zoom10_Peer)->Name("Zoom 10x redraw/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Has to be set before the application object, which reads it when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return drawing_bench::RunPairs(argc, argv);
}
