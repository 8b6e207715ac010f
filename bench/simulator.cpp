// The simulator: the molded mesh of 300 x 300 and 1000 x 1000 height maps ("ours") beside
// filling the same vertex array in a plain loop ("peer"); one frame at the last step of a
// 300 x 300 map on the OpenGL device; and the frames drawn while the clock is stopped and
// nothing moves (the counter must stay 0). The summary prints both times and their ratio.
#include "drawing_pairs.h"

#include "core/SimulationData.h"
#include "platform/ui/MessageBox.h"
#include "simulator/BroluxDoc.h"
#include "simulator/BroluxMainFrame.h"
#include "simulator/BroluxScene.h"
#include "simulator/BroluxView.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cmath>

namespace
{
// The block always covers 300 x 300, so n changes the number of cells and not the extent: 300
// gives cells of 1, 1000 cells of 0.3. The heights are 5 plus or minus at most 4, so they stay
// between 1 and 9, under TopZ.
void MakeMap(CSimulationData& d, int n)
{
    d.loaded = 1;
    d.sizeX = d.sizeY = 300;
    d.sizeZ = 10;
    d.originX = d.originY = -150;
    d.block.Rect.SetRect(0, 0, 300, 300);
    d.block.Cols = d.block.Rows = n;
    d.block.TopZ = 10;
    // Row-major, one float per cell at r * n + c; BM_PlainFill reads the heights with the same
    // index.
    d.block.Heights.resize(static_cast<size_t>(n) * n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            d.block.Heights[static_cast<size_t>(r) * n + c] =
                float(5 + 4 * std::sin(c * 0.05) * std::cos(r * 0.03));
    d.points.AddFlagged(0, 0, 20, 1);
    d.points.AddFlagged(10, 10, 5, 0);
    d.steps = {0, 1};
}

void BM_Mesh(benchmark::State& state)
{
    CSimulationData d;
    MakeMap(d, static_cast<int>(state.range(0)));
    CBroluxScene scene;
    for (auto _ : state)
    {
        scene.BuildMoldedMesh(d);
        benchmark::DoNotOptimize(scene.mesh.data());
    }
    state.counters["triangles"] = double(scene.mesh.size() / 3);
}

// The same number of vertices, each position from its cell and a fixed normal.
void BM_PlainFill(benchmark::State& state)
{
    CSimulationData d;
    const int n = static_cast<int>(state.range(0));
    MakeMap(d, n);
    std::vector<BroluxSurfaceVertex> out;
    for (auto _ : state)
    {
        // clear() keeps the capacity, so only the first iteration pays for the allocation.
        out.clear();
        // For n = 300 this reserves 302 * 302 * 6 vertices while the loops push 301 * 301 * 6, so
        // push_back never has to reallocate.
        out.reserve(static_cast<size_t>(n + 2) * (n + 2) * 6);
        const double s = CBroluxScene::Scale(d);
        for (int r = -1; r < n; ++r)
            for (int c = -1; c < n; ++c)
                for (int k = 0; k < 6; ++k)
                {
                    // Bit 0 of k moves one column on and bit 1 one row on. The loops start at -1,
                    // so the clamp keeps the index inside Heights: at c = -1 both columns become
                    // 0, at c = n - 1 both stay n - 1, and the rim quads collapse onto the edge
                    // cells.
                    const int cc = std::clamp(c + (k & 1), 0, n - 1),
                              rr = std::clamp(r + (k >> 1 & 1), 0, n - 1);
                    const float h = d.block.Heights[static_cast<size_t>(rr) * n + cc];
                    // Height is negated, so higher material has a smaller z, and the fixed normal
                    // (0, 0, -1) points the same way.
                    out.push_back({float(s * (d.block.CellX(cc) + d.originX)),
                                   float(s * (d.block.CellY(rr) + d.originY)), float(-s * h), 0, 0, -1, 0});
                }
        benchmark::DoNotOptimize(out.data());
    }
}

// The frame holds a pointer to doc, so doc is declared first: members are destroyed in reverse
// order and the frame goes before its document.
struct Window
{
    CBroluxDoc doc;
    std::unique_ptr<CMainFrame> frame;
    bool ok = false;
    explicit Window(int n)
    {
        // Each message box is answered with OK at once; a modal box would otherwise stop an
        // unattended run.
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
        MakeMap(doc.Data(), n);
        // /dev/null is not a directory, so no settings file can be read or created under this
        // path.
        frame = std::make_unique<CMainFrame>(&doc, CString("/dev/null/Brolux.INI"), nullptr);
        frame->resize(1000, 800);
        frame->show();
        QApplication::processEvents();
        CBroluxView& v = *frame->GetActiveView();
        v.OnInitialUpdate();
        v.RebuildGeometry();
        // The order matters: the device is restarted only on an initialised view, and a negative
        // result leaves ok false. The benchmarks must test ok before they draw.
        ok = v.IsInitialised() && v.Restart3DEnvironment() >= 0 && v.HasDevice();
        // MakeMap stores two steps, so index 1 is the last.
        v.Clock().current = 1;
    }
};

void BM_FrameAtLastStep(benchmark::State& state)
{
    Window w(300);
    if (!w.ok)
    {
        // SkipWithError only marks the run as failed; the return keeps the code below from using
        // the view.
        state.SkipWithError("no OpenGL device (run under xvfb-run)");
        return;
    }
    CBroluxView& v = *w.frame->GetActiveView();
    for (auto _ : state)
        v.Render3DEnvironment();
}

void BM_FramesWhileStopped(benchmark::State& state)
{
    Window w(100);
    if (!w.ok)
    {
        state.SkipWithError("no OpenGL device (run under xvfb-run)");
        return;
    }
    CBroluxView& v = *w.frame->GetActiveView();
    // Handles what the window's setup left in the event queue, so that it is not counted as frames
    // of the stopped clock.
    QApplication::processEvents();
    int frames = 0;
    for (auto _ : state)
    {
        // The counter in the view keeps running, so each iteration adds only its own difference.
        const int before = v.FramesRendered();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 100)
            QApplication::processEvents();
        frames += v.FramesRendered() - before;
    }
    state.counters["frames"] = frames;
}
} // namespace

BENCHMARK(BM_Mesh)->Name("mesh 300x300/ours")->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFill)->Name("mesh 300x300/peer")->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mesh)->Name("mesh 1000x1000/ours")->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFill)->Name("mesh 1000x1000/peer")->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameAtLastStep)->Name("frame at the last step, 300x300")->Unit(benchmark::kMillisecond);
// An iteration lasts about 100 ms by design, so the counter is the result here, not the time. It
// sums the frames of all three iterations.
BENCHMARK(BM_FramesWhileStopped)
    ->Name("frames while stopped (100 ms)")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return drawing_bench::RunPairs(argc, argv);
}
