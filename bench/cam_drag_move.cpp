// 500 parts (each a plate with a hole) on a 2000 x 1600 sheet, all selected: the CAM view's
// mouse move while they are dragged, in the move's second-point step (the copies follow the
// cursor, the line from the base point, the balloon and reference lines, the repaint from the
// back buffer), and the same while the selection itself is dragged with the button held.
// Prints each figure against the aim of 16 ms per move.
#include "camview/DocCam.h"
#include "camview/ViewCam.h"
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::map<std::string, double> g_ms;

void Square(CCadObject* o, double x, double y, double w, double h)
{
    o->BeginPolyline(x, y);
    o->AppendPoint(x + w, y);
    o->AppendPoint(x + w, y + h);
    o->AppendPoint(x, y + h);
    o->AppendPoint(x, y);
}

struct Parts
{
    std::unique_ptr<CDocCam> doc = std::make_unique<CDocCam>();
    std::unique_ptr<CViewCam> view;
    Parts()
    {
        CNewCamJob job;
        job.width = 2000;
        job.height = 1600;
        job.thickness = 6;
        doc->NewFromJob(job);
        CCamDrawing& cam = *doc->GetDrawing();
        for (int i = 0; i < 500; ++i)
        {
            const double x = 20 + (i % 25) * 78.0, y = 20 + (i / 25) * 78.0;
            CCadObject outline, hole;
            Square(&outline, x, y, 60, 50);
            Square(&hole, x + 20, y + 15, 20, 20);
            CCadObject* r = cam.GetCurves()->AddNew();
            r->SetRegionFrom(outline, FALSE, FALSE, FALSE);
            r->AddRegionHole(hole, FALSE, FALSE, FALSE);
            r->GetCamAttributes(TRUE);
            r->ApplyCamLook();
        }
        view = std::make_unique<CViewCam>(doc.get());
        view->resize(1280, 900);
        view->show();
        QApplication::processEvents();
        view->OnInitialUpdate();
        view->ZoomExtents();
        view->SetActive(true);
        view->viewport()->repaint();
    }
    void SelectParts()
    {
        CGVKCurves* c = doc->GetDrawing()->GetCurves();
        c->SelectAll(TRUE, 0);
        view->ClearSelectionOfSheet();
    }
};

Parts& TheParts()
{
    static Parts parts;
    return parts;
}

void Send(CViewCam* v, QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(x, y), QPointF(v->viewport()->mapToGlobal(QPoint(x, y))), button, held,
                  Qt::NoModifier);
    QApplication::sendEvent(v->viewport(), &e);
}

// MOVE: base point typed, then the cursor moves with the 500 copies.
void BM_MoveStepDrag(benchmark::State& state)
{
    Parts& p = TheParts();
    CViewCam* v = p.view.get();
    p.SelectParts();
    v->InterpretaComandoUtente("MOVE");
    v->InterpretaComandoUtente("100,100");
    int x = 300;
    for (auto _ : state)
    {
        x = x >= 900 ? 300 : x + 7;
        Send(v, QEvent::MouseMove, x, 400, Qt::NoButton, Qt::NoButton);
        v->viewport()->repaint();
    }
    state.counters["copies"] = v->m_pCopies ? v->m_pCopies->GetSize() : 0;
    v->CancelCommand(FALSE);
}

// The selection dragged with the left button held (drag mode 1, as a press on it starts).
void BM_SelectionDrag(benchmark::State& state)
{
    Parts& p = TheParts();
    CViewCam* v = p.view.get();
    p.SelectParts();
    Send(v, QEvent::MouseMove, 300, 400, Qt::NoButton, Qt::NoButton);
    Send(v, QEvent::MouseButtonPress, 300, 400, Qt::LeftButton, Qt::LeftButton);
    v->m_nDragMode = 1;
    v->CopySelectionToCopies();
    v->m_ptDragStart = v->m_ptPrevious = v->m_ptCursor;
    int x = 300;
    for (auto _ : state)
    {
        x = x >= 900 ? 300 : x + 7;
        Send(v, QEvent::MouseMove, x, 400, Qt::NoButton, Qt::LeftButton);
        v->viewport()->repaint();
    }
    state.counters["copies"] = v->m_pCopies ? v->m_pCopies->GetSize() : 0;
    v->m_nDragMode = 0;
    v->m_bButtonPressed = FALSE;
    v->CancelCommand(FALSE);
}

// The part of it that is the mouse logic alone: the same drag without the repaint.
void BM_SelectionDragNoPaint(benchmark::State& state)
{
    Parts& p = TheParts();
    CViewCam* v = p.view.get();
    p.SelectParts();
    Send(v, QEvent::MouseMove, 300, 400, Qt::NoButton, Qt::NoButton);
    Send(v, QEvent::MouseButtonPress, 300, 400, Qt::LeftButton, Qt::LeftButton);
    v->m_nDragMode = 1;
    v->CopySelectionToCopies();
    v->m_ptDragStart = v->m_ptPrevious = v->m_ptCursor;
    int x = 300;
    for (auto _ : state)
    {
        x = x >= 900 ? 300 : x + 7;
        Send(v, QEvent::MouseMove, x, 400, Qt::NoButton, Qt::LeftButton);
    }
    v->m_nDragMode = 0;
    v->m_bButtonPressed = FALSE;
    v->CancelCommand(FALSE);
}

BENCHMARK(BM_MoveStepDrag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionDrag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionDragNoPaint)->Unit(benchmark::kMillisecond);

class Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            g_ms[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"BM_MoveStepDrag", "BM_SelectionDrag", "BM_SelectionDragNoPaint"})
        if (g_ms.count(name))
            std::printf("%s: %.2f ms per mouse move with 500 parts dragged (aim 16 ms: %s)\n", name,
                        g_ms[name], g_ms[name] <= 16.0 ? "met" : "not met");
    std::fflush(stdout);
    // The view goes before the application.
    TheParts().view.reset();
    return 0;
}
