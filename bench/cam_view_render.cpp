// A nest of 100 parts (each a plate with a hole and two bridges) on a 1000 x 800 sheet, cut
// by a profiling toolpath with a 6 mm tool: the CAM view's full render into a 1280 x 900
// picture, beside raw QPainter drawing the same segments (the parts' outlines and the
// generated passes, the passes with the tool's band width). Prints both times and the ratio.
// Then a cursor move composed from the back buffer in the CAM view beside the same move in a
// CAD view of the same outlines (one view body; aim 16 ms at most).
#include "cadeditor/DocCad.h"
#include "cadeditor/ViewCad.h"
#include "camview/DocCam.h"
#include "camview/ViewCam.h"
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"
#include "toolpaths/CadObjectCam.h"
#include "toolpaths/Tool.h"
#include "toolpaths/Toolpath.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Holds one real time per benchmark name. Reporter fills it while the benchmarks run, and main
// reads it afterwards. The figures are in milliseconds because each registration below sets that
// unit.
std::map<std::string, double> g_ms;

// Repeating the start point at the end closes the ring. With reverse set, the walk goes along the
// left side first, so a hole gets the opposite winding to its outline.
void Square(CCadObject* o, double x, double y, double w, double h, bool reverse)
{
    o->BeginPolyline(x, y);
    if (reverse)
    {
        o->AppendPoint(x, y + h);
        o->AppendPoint(x + w, y + h);
        o->AppendPoint(x + w, y);
    }
    else
    {
        o->AppendPoint(x + w, y);
        o->AppendPoint(x + w, y + h);
        o->AppendPoint(x, y + h);
    }
    o->AppendPoint(x, y);
}

struct Nest
{
    // The view is built on a raw pointer to this document. Members are destroyed in reverse order,
    // so the document has to stay declared before the view.
    std::unique_ptr<CDocCam> doc = std::make_unique<CDocCam>();
    std::unique_ptr<CViewCam> view;
    Nest()
    {
        CNewCamJob job;
        job.width = 1000;
        job.height = 800;
        job.thickness = 6;
        doc->NewFromJob(job);
        CCamDrawing& cam = *doc->GetDrawing();
        CToolpath* t = cam.toolpaths.AddNew();
        t->Type = TOOLPATH_PROFILING;
        t->Name = "Parts cutting";
        t->MainTool.Tipo = TOOL_SLOT_DRILL;
        t->MainTool.Nome = "Slot 6";
        t->MainTool.DD_par_mm = 6;
        t->MainTool.StepDown_mm = 3;
        t->MainTool.StepOver_mm = 3;
        t->FinalDepth = 6;
        t->SafeZ = 10;
        t->HomeZ = 20;
        for (int i = 0; i < 100; ++i)
        {
            // Ten columns 97 mm apart and ten rows 77 mm apart. Part 99 starts at (893, 713) and
            // ends at (973, 773), inside the sheet. The gaps between parts are 17 mm both ways, so
            // the 6 mm bands of two neighbours fit side by side.
            const double x = 20 + (i % 10) * 97.0, y = 20 + (i / 10) * 77.0;
            CCadObject outline, hole;
            Square(&outline, x, y, 80, 60, false);
            Square(&hole, x + 25, y + 20, 30, 20, true);
            CCadObject* r = cam.GetCurves()->AddNew();
            r->SetRegionFrom(outline, FALSE, FALSE, FALSE);
            r->AddRegionHole(hole, FALSE, FALSE, FALSE);
            r->GetCamAttributes(TRUE);
            // The bridges sit at the middle of the two 80 mm sides, at x + 40 on the y and y + 60
            // edges.
            r->cam->Bridges.AddBridge(MakeVertex(x + 40, y), 4, -1, 1.5);
            r->cam->Bridges.AddBridge(MakeVertex(x + 40, y + 60), 4, -1, 1.5);
            r->ApplyCamLook();
            // The toolpath refers to its parts by id, so a part must already be in the drawing's
            // container when it is listed here.
            t->ObjectIds.push_back(r->id);
        }
        view = std::make_unique<CViewCam>(doc.get());
        view->resize(1280, 900);
        view->show();
        // Delivers the pending show and resize events, so the view has its 1280 x 900 size before
        // OnInitialUpdate runs.
        QApplication::processEvents();
        view->OnInitialUpdate();
        // Runs last, once the toolpath lists all 100 parts. BM_RawPainter later reads the passes
        // from CurvesA and CurvesB of each part.
        cam.GenerateToolpaths(FALSE);
    }
};

// Built on the first call and shared by the render, raw and cursor benchmarks. It creates a
// widget, so the first call must come after main has made the QApplication; a namespace-scope
// object would be built too early.
Nest& TheNest()
{
    static Nest nest;
    return nest;
}

// The polylines of every entity of a container in pixels.
void Collect(CGVKCurves* c, const CViewMapping& m, std::vector<QPolygonF>* out)
{
    // A part's CurvesA or CurvesB may be null; it then adds nothing.
    if (!c)
        return;
    for (CCadObject* o : *c)
    {
        std::vector<GeoCurve*> curves;
        // The outer curve and each hole become separate polylines, so a part with one hole adds
        // two entries to out.
        if (GeoCurve* g = o->GetGeometry(0))
            curves.push_back(g);
        for (int h = 0; h < o->GetRegionHoleCount(); ++h)
            if (CCadObject* hole = o->GetRegionHole(h); hole && hole->curve)
                curves.push_back(hole->curve.get());
        for (GeoCurve* g : curves)
        {
            // Curves are reduced to straight lines first, because drawPolyline joins its points
            // with straight segments only.
            GeoCurve* lines = ApproximateByLines(g, 0.05);
            CCadObject tmp;
            tmp.SetCurve(lines, FALSE, CAD_OBJ_POLYLINE);
            CVertexList v;
            tmp.GetPolylineVertices(&v);
            QPolygonF poly;
            for (int i = 0; i < v.GetSize(); ++i)
                poly << QPointF(m.ToPixelX(v[i]->x), m.ToPixelY(v[i]->y));
            out->push_back(poly);
        }
    }
}

void BM_ViewRender(benchmark::State& state)
{
    // Fetched before the loop, so building the nest is not part of the measured time. The image is
    // reused for the same reason.
    Nest& n = TheNest();
    QImage image(1280, 900, QImage::Format_RGB32);
    for (auto _ : state)
    {
        n.view->RenderTo(image);
        benchmark::DoNotOptimize(image.bits());
    }
}

void BM_RawPainter(benchmark::State& state)
{
    Nest& n = TheNest();
    std::vector<QPolygonF> parts, passes;
    // Uses the view's own mapping, so the raw drawing lands on the same pixels as the view's. All
    // conversion to pixels is done before the loop, which leaves painting alone in the measured
    // time.
    Collect(n.doc->GetDrawing()->GetCurves(), n.view->m_mapping, &parts);
    for (CCadObject* o : *n.doc->GetDrawing()->GetCurves())
        if (o->cam)
        {
            Collect(o->cam->CurvesA.get(), n.view->m_mapping, &passes);
            Collect(o->cam->CurvesB.get(), n.view->m_mapping, &passes);
        }
    // The 6 mm tool width in pixels. The floor of 1 keeps a strongly reduced scale from giving a
    // band of zero width.
    const double band = std::max(1, n.view->m_mapping.LengthToPixels(6.0));
    QImage image(1280, 900, QImage::Format_RGB32);
    for (auto _ : state)
    {
        // Every pass starts from a blank picture, so each one does the same work.
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(QPen(QColor(0, 0, 0), 1));
        for (const QPolygonF& poly : parts)
            p.drawPolyline(poly);
        // The view's look: an opaque band of the tool's width and a dotted centre line.
        p.setPen(QPen(QColor(255, 0, 0), band, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // All bands are drawn before the first centre line. In a single loop, a later band could
        // cover the centre line of an earlier pass.
        for (const QPolygonF& poly : passes)
            p.drawPolyline(poly);
        p.setPen(QPen(QColor(255, 255, 255), 1, Qt::DotLine));
        for (const QPolygonF& poly : passes)
            p.drawPolyline(poly);
        // Ends the painting before the pixels are touched through bits().
        p.end();
        benchmark::DoNotOptimize(image.bits());
    }
    // Counts whole polylines: a plate with one hole adds two to the parts, whatever the number of
    // points in them.
    state.counters["segments"] = static_cast<double>(parts.size() + passes.size());
}

// The same outlines in a CAD drawing, in a CAD view of the same size.
struct CadNest
{
    std::unique_ptr<CDocCad> doc = std::make_unique<CDocCad>();
    std::unique_ptr<CViewCad> view;
    CadNest()
    {
        doc->OnNewDocument();
        // Going through TheNest builds the CAM nest first if no benchmark has done so yet.
        for (CCadObject* o : *TheNest().doc->GetDrawing()->GetCurves())
            if (o->id != 1)
                doc->GetDrawing()->GetCurves()->AddNew()->SetRegionFrom(*o, FALSE, FALSE, FALSE);
        view = std::make_unique<CViewCad>(doc.get());
        view->resize(1280, 900);
        view->show();
        QApplication::processEvents();
        view->OnInitialUpdate();
        view->SetActive(true);
        view->viewport()->repaint();
    }
};

CadNest& TheCadNest()
{
    static CadNest nest;
    return nest;
}

// Mouse moves over the view, each painted from the back buffer.
void CursorMoves(CDrawingView* v, benchmark::State& state)
{
    v->SetActive(true);
    // This full repaint happens outside the loop, so the first measured move does not pay for it.
    v->viewport()->repaint();
    int x = 100;
    for (auto _ : state)
    {
        // The cursor has to move on each pass. From 100 it advances by 7 up to 1003, then returns
        // to 100, which stays within the 1280 pixel width.
        x = x >= 1000 ? 100 : x + 7;
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 300),
                         QPointF(v->viewport()->mapToGlobal(QPoint(x, 300))), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(v->viewport(), &move);
        // sendEvent handles the move at once, and repaint paints immediately where update would
        // only queue it. Each pass therefore covers one whole move with its painting.
        v->viewport()->repaint();
    }
}

void BM_CamCursorMove(benchmark::State& state)
{
    CursorMoves(TheNest().view.get(), state);
}

void BM_CadCursorMove(benchmark::State& state)
{
    CursorMoves(TheCadNest().view.get(), state);
}

// The function names become the keys that main looks up in g_ms, so renaming one of them means
// changing main too.
BENCHMARK(BM_ViewRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CamCursorMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CadCursorMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawPainter)->Unit(benchmark::kMillisecond);

class Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Runs that share a name overwrite each other and the last one stays. The base class is
        // still called, since it prints the usual table.
        for (const Run& r : runs)
            g_ms[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};
} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is constructed, because that is when Qt chooses its platform
    // plugin. The offscreen plugin needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Answers every message box with OK, so none can stop an unattended run.
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double view = g_ms["BM_ViewRender"], raw = g_ms["BM_RawPainter"];
    // A benchmark left out by a command line filter reads as 0 from the map. The test then drops
    // the line and avoids dividing by zero.
    if (raw > 0)
        std::printf("CAM view render %.2f ms, raw QPainter %.2f ms, ratio %.2f (target at most 1.5)\n", view,
                    raw, view / raw);
    const double cam = g_ms["BM_CamCursorMove"], cad = g_ms["BM_CadCursorMove"];
    if (cad > 0)
        std::printf(
            "Cursor move from the back buffer: CAM view %.2f ms, CAD view %.2f ms, ratio %.2f (aim 16 ms)\n",
            cam, cad, cam / cad);
    // The windows go before the application.
    TheCadNest().view.reset();
    // Both nests are statics and would outlive app, which is local to main. Only the views are
    // released here; the documents stay until exit.
    TheNest().view.reset();
    return 0;
}
