// The CAD window over 100 000 mixed entities (lines, arcs, circles, polylines) in a
// 1280 x 900 window: opening the file to the first paint, a full render into the cache, a
// cursor move and a pan step (composition from the cache), a wheel step (provisional
// image) and its follow-up render; beside QPainter drawing the same curves into an image
// of the window's size.
#include "drawing_pairs.h"

#include "cadeditor/CadDocTemplate.h"
#include "cadeditor/ChildFrameCad.h"
#include "cadeditor/DocCad.h"
#include "cadeditor/ViewCad.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawgeom/CadColorTable.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/gdi/PainterSink.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr int kCount = 100000;
// Range of the entity positions in drawing units; an entity near an edge may reach past it by its
// own size.
constexpr double kW = 1000, kH = 560;
const QSize kWindow(1280, 900);

// Holds one saved drawing, the peer's painter paths for the same entities, and the window opened
// on the file. The benchmarks share a single instance, so zoom, scroll and cache state carry over
// from one benchmark to the next in registration order.
struct Scene
{
    QTemporaryDir dir;
    QString path;
    std::vector<QPainterPath> paths;
    std::unique_ptr<QMdiArea> area;
    CChildFrameCad* frame = nullptr;

    Scene()
    {
        // Options go in before the first document exists, so building, saving and later opening
        // run under the same values.
        g_Opzioni.m_dTollUnits = 0.02;
        g_Opzioni.m_bCAD_BACKUP = 0;
        CDocCad doc;
        doc.OnNewDocument();
        CGVKCurves* c = doc.GetDrawing()->GetCurves();
        // The fixed seed repeats the same scene on each run with the same standard library, which
        // keeps timings comparable.
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> x(0, kW), y(0, kH), size(1, 12), angle(0, 2 * M_PI);
        // The index picks both kind and colour: i = 9 gives 9 % 4 = 1, an arc, and colour 1 + 9 %
        // 7 = 3. Each kind gets 25 000 entities, and as 4 and 7 share no factor each kind appears
        // in all seven colours.
        for (int i = 0; i < kCount; ++i)
        {
            CCadObject* o = c->AddNew();
            o->lineweight = 0;
            o->color = static_cast<short>(1 + i % 7);
            // Four values are drawn per entity in this order; an extra draw here would shift the
            // rest of the scene.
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
                // Qt measures path angles in degrees with y running upwards, while path
                // coordinates run downwards, so the sign is turned. For a = pi / 2 the start angle
                // is -90 and the arc begins at (cx, cy + s), as cos and sin would place it. The
                // sweep of 2.0 radians becomes about -114.6 degrees.
                p.arcMoveTo(QRectF(cx - s, cy - s, 2 * s, 2 * s), -a * 180 / M_PI);
                p.arcTo(QRectF(cx - s, cy - s, 2 * s, 2 * s), -a * 180 / M_PI, -2.0 * 180 / M_PI);
                break;
            case 2:
                // Here s serves as the diameter, so radii run from 0.5 to 6.
                o->SetCircle({cx, cy}, s / 2);
                p.addEllipse(QPointF(cx, cy), s / 2, s / 2);
                break;
            default:
                o->type = CAD_OBJ_POLYLINE;
                o->BeginPolyline(cx, cy);
                p.moveTo(cx, cy);
                // Four segments in a zigzag: with s = 6 the offsets from the start are (1.5, 2),
                // (3, 0), (4.5, 2) and (6, 0).
                for (int k = 1; k <= 4; ++k)
                {
                    double px = cx + k * s / 4, py = cy + ((k % 2) ? s / 3 : 0);
                    o->AppendPoint(px, py);
                    p.lineTo(px, py);
                }
                break;
            }
            // One path per entity in the same order: the peer works out the colour again from the
            // index in this vector.
            paths.push_back(p);
        }
        // Recalculate first, then copy the result into the drawing; both come before the save.
        c->RecalcExtents(FALSE);
        c->GetExtents(&doc.GetDrawing()->extents, FALSE);
        path = dir.filePath(QStringLiteral("bench.tn1"));
        doc.GetDrawing()->SaveFile(path.toUtf8().constData(), FALSE);
        // The document built above ends with this constructor; the benchmarks read the saved file
        // instead.
        area = std::make_unique<QMdiArea>();
        area->resize(kWindow);
        area->show();
    }

    // Call it with no frame open, since it overwrites the pointer: the open benchmark closes first
    // and View checks for null. Pending events are handled before the repaint, and repaint paints
    // at once, so the first paint is finished on return.
    CChildFrameCad* Open()
    {
        frame = CCadDocTemplate::OpenDocument(area.get(), CString::FromQString(path));
        QApplication::processEvents();
        frame->GetView()->viewport()->repaint();
        return frame;
    }
    void Close()
    {
        if (frame)
        {
            // The change count is cleared so that the document goes as an unmodified one.
            frame->GetDocument()->GetDrawing()->modifiedCount = 0;
            delete frame;
            frame = nullptr;
        }
    }
    // Opens the file on demand, so a benchmark also works when a filter leaves out the opening
    // one.
    CViewCad* View()
    {
        if (!frame)
            Open();
        return frame->GetView();
    }
};

// Made at the first use, released before the application goes.
std::unique_ptr<Scene> g_scene;
// A resettable pointer is used because a function static would be destroyed after main, when the
// application object is already gone and widgets may no longer exist.
Scene& TheScene()
{
    if (!g_scene)
        g_scene = std::make_unique<Scene>();
    return *g_scene;
}

void BM_OpenToFirstPaint(benchmark::State& state)
{
    // Fetched before the loop, so generating and saving the entities stays out of the timing.
    Scene& s = TheScene();
    for (auto _ : state)
    {
        // Closing the previous window is part of the measured time; with no window open it costs
        // nothing. The last window stays open for the benchmarks that follow.
        s.Close();
        s.Open();
    }
}

void BM_FullRender_Ours(benchmark::State& state)
{
    CViewCad* v = TheScene().View();
    for (auto _ : state)
    {
        // With the cache marked invalid the repaint has to render the entities again; without this
        // line later passes would measure composition.
        v->m_bCacheValid = FALSE;
        v->viewport()->repaint();
    }
    // The view's own figure for its last render, not an average over the passes.
    state.counters["render_ms"] = static_cast<double>(v->m_nLastRenderMs);
}

void BM_FullRender_Peer(benchmark::State& state)
{
    Scene& s = TheScene();
    CViewCad* v = s.View();
    // The same segments at the view's scale into an image of the window's size.
    QImage image(v->viewport()->size(), QImage::Format_RGB32);
    const CViewMapping& m = v->m_mapping;
    const QPoint scroll(v->horizontalScrollBar()->value(), v->verticalScrollBar()->value());
    // Takes a drawing point to viewport pixels as (x - originX) * scaleX - scroll. With origin 10,
    // scale 2 and scroll 5, x = 20 gives 40 - 20 - 5 = 15.
    const QTransform t(m.scaleX, 0, 0, m.scaleY, -m.originX * m.scaleX - scroll.x(),
                       -m.originY * m.scaleY - scroll.y());
    CCadColorTable colors;
    for (auto _ : state)
    {
        // Clearing the background is timed along with the curves.
        image.fill(Qt::white);
        QPainter p(&image);
        p.setTransform(t);
        for (size_t i = 0; i < s.paths.size(); ++i)
        {
            // The colour index repeats the rule used when the scene was built. A pen of width 0 is
            // cosmetic in Qt: one pixel wide whatever the transform's scale.
            p.setPen(QPen(QColorFromRef(colors.GetRGB(1 + static_cast<int>(i % 7))), 0));
            p.drawPath(s.paths[i]);
        }
    }
}

void BM_CursorMove(benchmark::State& state)
{
    CViewCad* v = TheScene().View();
    // Brings the image up to date before timing, so the loop does not pay for a render left over
    // from an earlier benchmark.
    v->viewport()->repaint();
    int x = 100;
    for (auto _ : state)
    {
        // Runs 107, 114 and so on to 1003, then back to 100, so no move repeats the previous
        // position.
        x = x >= 1000 ? 100 : x + 7;
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 300),
                         QPointF(v->viewport()->mapToGlobal(QPoint(x, 300))), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // sendEvent calls the handler directly, so the move is fully processed before the repaint.
        QApplication::sendEvent(v->viewport(), &move);
        v->viewport()->repaint();
    }
}

void BM_PanStep(benchmark::State& state)
{
    CViewCad* v = TheScene().View();
    v->ZoomBy(1.5, false);
    // The zoom changes the scale, so the cache is rendered anew here, before the loop; the timed
    // steps then work from a finished image.
    v->m_bCacheValid = FALSE;
    v->viewport()->repaint();
    QScrollBar* h = v->horizontalScrollBar();
    int step = 1;
    for (auto _ : state)
    {
        // Within the cache: back and forth by a line.
        h->setValue(h->value() + step * h->singleStep());
        // Turning the sign brings the view back on the next pass, so the scroll position does not
        // wander out of the cached area.
        step = -step;
        v->viewport()->repaint();
    }
}

void BM_WheelStep(benchmark::State& state)
{
    CViewCad* v = TheScene().View();
    bool in = true;
    for (auto _ : state)
    {
        // The factors 1.5 and 1 / 1.5 cancel out, so the scale returns to its start after two
        // passes however long the loop runs.
        v->ZoomBy(in ? 1.5 : 1 / 1.5, true);
        in = !in;
        // The provisional image is painted; the follow-up is measured on its own.
        state.PauseTiming();
        // Done with the clock stopped, so the next wheel step starts from a full render instead of
        // a provisional image.
        v->Redraw(false);
        state.ResumeTiming();
    }
}

void BM_WheelFollowUp(benchmark::State& state)
{
    CViewCad* v = TheScene().View();
    bool in = true;
    for (auto _ : state)
    {
        state.PauseTiming();
        // The reverse split of BM_WheelStep: the zoom runs untimed and the render after it is
        // measured.
        v->ZoomBy(in ? 1.5 : 1 / 1.5, true);
        in = !in;
        state.ResumeTiming();
        v->Redraw(false);
    }
    state.counters["render_ms"] = static_cast<double>(v->m_nLastRenderMs);
}
} // namespace

// A fixed count replaces the library's own search for a number of passes.
BENCHMARK(BM_OpenToFirstPaint)->Name("Open to first paint")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FullRender_Ours)->Name("Full render/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRender_Peer)->Name("Full render/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CursorMove)->Name("Cursor move (composition)")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanStep)->Name("Pan step in the cache")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelStep)->Name("Wheel step (provisional)")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelFollowUp)->Name("Wheel follow-up render")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is built, so this must come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int result = drawing_bench::RunPairs(argc, argv);
    // The scene's widgets must go while the application object still exists. Close clears the
    // change count and deletes the frame before the area around it is destroyed.
    if (g_scene)
        g_scene->Close();
    g_scene.reset();
    return result;
}
