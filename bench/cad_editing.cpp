// The editing commands of the CAD view on 100 000 selected lines: MOVE and ROTATE (each one
// undo step) beside the container's MoveAll and RotateAll of the same entities, then ERASE
// (kept for undo) and U of a MOVE and of an ERASE.
#include "drawing_pairs.h"

#include "cadeditor/DocCad.h"
#include "cadeditor/ViewCad.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>

#include <memory>
#include <random>

namespace
{
// The coordinates come from a generator with a fixed seed, so every run works on the same drawing
// of this size.
constexpr int kCount = 100000;

// One scene serves all the benchmarks here, because Google Benchmark calls a function several
// times while it looks for an iteration count, and 100 000 lines would otherwise be rebuilt at
// each call.
struct Scene
{
    CDocCad doc;
    std::unique_ptr<CViewCad> view;

    Scene()
    {
        g_Opzioni.m_bCAD_BACKUP = 0;
        doc.OnNewDocument();
        CGVKCurves* c = Curves();
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> x(0, 1000), y(0, 600), d(-5, 5);
        for (int i = 0; i < kCount; ++i)
        {
            CCadObject* o = c->AddNew();
            const double ax = x(rng), ay = y(rng);
            o->BeginPolyline(ax, ay);
            o->AppendPointFast(ax + d(rng), ay + d(rng));
        }
        c->RecalcExtents(FALSE);
        doc.GetDrawing()->ResetUndo(4);
        view = std::make_unique<CViewCad>(&doc);
        SelectAll();
        // The question above 1000 deletions keeps them for undo.
        SetMessageBoxHandler([](const CString&, UINT) { return IDNO; });
    }
    // The view was built on a pointer to doc, so it goes first, before any member is destroyed.
    ~Scene() { view.reset(); }
    CGVKCurves* Curves() { return doc.GetDrawing()->GetCurves(); }
    void SelectAll()
    {
        for (CCadObject* o : *Curves())
            o->Select(TRUE, 0);
    }
};

std::unique_ptr<Scene> g_scene;

// Built at the first use, which is after main has made the QApplication. The benchmarks call it
// ahead of their loops, so the building is not timed.
Scene& TheScene()
{
    if (!g_scene)
        g_scene = std::make_unique<Scene>();
    return *g_scene;
}

// The shift adds up over the iterations and stays in the shared scene: after 10 of them the lines
// stand 5 units right and 2.5 up, and the next benchmark starts from there.
void BM_Move_Ours(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state)
        s.view->MoveSelection(0.5, 0.25);
}

void BM_Move_Peer(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state)
        s.Curves()->MoveAll(0.5, 0.25);
}

// The centre is the middle of the 1000 x 600 field the lines start from.
void BM_Rotate_Ours(benchmark::State& state)
{
    Scene& s = TheScene();
    VERTEX centre;
    centre.x = 500;
    centre.y = 300;
    for (auto _ : state)
        s.view->RotateSelection(centre, 0.01, FALSE);
}

void BM_Rotate_Peer(benchmark::State& state)
{
    Scene& s = TheScene();
    VERTEX centre;
    centre.x = 500;
    centre.y = 300;
    for (auto _ : state)
        s.Curves()->RotateAll(centre, 0.01);
}

// The undo brings the lines back and SelectAll marks them again, both off the clock, so that the
// next pass erases 100 000 lines and not an empty selection.
void BM_Erase(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state)
    {
        s.view->EraseSelected();
        state.PauseTiming();
        s.view->UndoWithReport();
        s.SelectAll();
        state.ResumeTiming();
    }
}

void BM_UndoErase(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state)
    {
        state.PauseTiming();
        s.view->EraseSelected();
        state.ResumeTiming();
        s.view->UndoWithReport();
        state.PauseTiming();
        s.SelectAll();
        // The timer must be running when a pass ends, since the library stops it itself after the
        // last one.
        state.ResumeTiming();
    }
}

// Each move is taken back in the same pass, so the shifts do not add up here.
void BM_UndoMove(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state)
    {
        state.PauseTiming();
        s.view->MoveSelection(1, 1);
        state.ResumeTiming();
        s.view->UndoWithReport();
    }
}
} // namespace

BENCHMARK(BM_Move_Ours)->Name("MOVE 100000/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Move_Peer)->Name("MOVE 100000/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rotate_Ours)->Name("ROTATE 100000/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rotate_Peer)->Name("ROTATE 100000/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Erase)->Name("ERASE 100000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoErase)->Name("U of ERASE 100000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoMove)->Name("U of MOVE 100000")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int result = drawing_bench::RunPairs(argc, argv);
    // The scene goes while app still exists; left to static destruction, it would outlive the
    // QApplication.
    g_scene.reset();
    SetMessageBoxHandler({});
    return result;
}
