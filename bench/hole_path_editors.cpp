// What users of the hole and spar path editors notice: the hole preview rebuilt for a part
// with 200 holes mirrored (400 regions) beside copying the same regions into a container;
// and one step of a spar control-point drag (the point moved, both path drawings rebuilt)
// beside building the spar's two path splines alone. Prints both and the ratio.
#include "BoxProjectCopy.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "drawing_pairs.h"
#include "elements/Spars.h"
#include "geokernel/GeoTolerance.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"
#include "shapeeditors/ChildViewCustomPath.h"
#include "shapeeditors/DialCustomAlleggs.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace
{
// Measures two pairs of benchmarks over fixtures that are built on first use and then shared by
// both halves of a pair. The hole pair rebuilds a dialog's preview and fills a plain container
// from the same holes. The spar pair moves one control point through the view and builds the path
// curves directly from the spar. The fixtures live in global pointers, so main can destroy them
// while the application object still exists.
struct HoleFixture
{
    CCadObject plate;
    CAlleggs holes;
    std::unique_ptr<CDialCustomAlleggs> dialog;
    CGVKCurves copies;

    HoleFixture()
    {
        plate.SetRectangle(VERTEX{0, -200, 0, 0}, 2000, 400, 0, 0);
        // 20 x 10 rectangles, each with its copy mirrored about x = 0.
        for (int i = 0; i < 200; ++i)
        {
            // Integer division picks the row and the remainder the column: hole 45 lands in column
            // 5, row 2, at x = 50 + 475 = 525 and y = -180 + 76 = -104. The 95 by 38 pitch is
            // larger than the 60 by 25 shape, so neighbours stay apart.
            CAllegg* h = holes.AddNew();
            h->limitEntity = &plate;
            h->AlsoXMirrored = 1;
            h->SetRectangleShape(VERTEX{50.0 + (i % 20) * 95.0, -180.0 + (i / 20) * 38.0, 0, 0}, 60, 25, 0.1);
        }
        dialog = std::make_unique<CDialCustomAlleggs>();
        dialog->m_pHoles = &holes;
        dialog->m_pOutlineObject = &plate;
        dialog->m_nMode = -1;
        dialog->resize(1000, 640);
    }
};

// Members are destroyed in reverse order, so the view goes before the project it points to, and
// the project before its temporary folder is removed.
struct SparFixture
{
    QTemporaryDir dir;
    std::unique_ptr<CProgetto> project;
    CSpar* spar = nullptr;
    std::unique_ptr<CChildViewCustomPath> view;
    bool ready = false;

    SparFixture()
    {
        project = OpenBoxProjectCopy(dir);
        // An early return leaves ready false, spar null and view empty. The failed fixture is kept
        // and not built again, so each benchmark must test ready before using it.
        if (!project->UpdateFormers(true, -1) || project->Formers.GetSize() < 4 ||
            !project->GetOutlineDrawing())
            return;
        spar = project->Spars.AddNew();
        spar->IndOrdinataFrom = 0;
        spar->IndOrdinataTo = project->Formers.GetSize() - 1;
        spar->CUSTOM_PATH = 1;
        const double s = project->Formers.GetAt(0)->PosMM,
                     e = project->Formers.GetAt(spar->IndOrdinataTo)->PosMM;
        // Twelve control points in each view.
        for (int i = 1; i <= 12; ++i)
        {
            // Dividing by 13 keeps the twelve points strictly between the end formers: with s = 0
            // and e = 1300 they fall at 100, 200, up to 1200.
            const double x = s + (e - s) * i / 13.0;
            spar->CustomPathPointsSideMM.push_back({x, 20.0 + 5 * (i % 3)});
            spar->CustomPathPointsTopMM.push_back({x, -15.0 - 4 * (i % 2)});
        }
        view = std::make_unique<CChildViewCustomPath>(project.get(), spar, project->GetOutlineDrawing());
        view->ResetCommand(false, false, false);
        // The drag is set up by hand, after the reset, on the side view's point at index 6.
        // BM_SparDragStep_Ours reads its start position from the same index, so the two must
        // change together.
        view->m_bSideHit = 1;
        view->m_nSideIndex = 6;
        view->m_nCommand = CChildViewCustomPath::kCmdDragPoint;
        view->m_nClickState = CChildViewCustomPath::kClickDragPoint;
        ready = true;
    }
};

std::unique_ptr<HoleFixture> g_holes;
std::unique_ptr<SparFixture> g_spar;

HoleFixture& Holes()
{
    if (!g_holes)
        g_holes = std::make_unique<HoleFixture>();
    return *g_holes;
}

SparFixture& Spar()
{
    if (!g_spar)
        g_spar = std::make_unique<SparFixture>();
    return *g_spar;
}

void BM_HolePreview_Ours(benchmark::State& st)
{
    HoleFixture& f = Holes();
    for (auto _ : st)
        f.dialog->RebuildPreview();
    st.counters["objects"] = f.dialog->GetPreview()->curves->GetSize();
}

void BM_HolePreview_Peer(benchmark::State& st)
{
    HoleFixture& f = Holes();
    for (auto _ : st)
    {
        // Emptying the container first keeps it from growing with each pass; the last pass's
        // contents remain for the counter below.
        f.copies.DeleteContents();
        f.copies.AddCopy(&f.plate, nullptr, kKeepLayer);
        for (int i = 0; i < f.holes.GetSize(); ++i)
            f.copies.Append(&f.holes.GetAt(i)->regions, FALSE, nullptr, FALSE);
    }
    st.counters["objects"] = f.copies.GetSize();
}

void BM_SparDragStep_Ours(benchmark::State& st)
{
    SparFixture& f = Spar();
    if (!f.ready)
    {
        st.SkipWithError("the box project did not load");
        return;
    }
    // Copied before the loop because the drag moves the stored point. Each target is an offset
    // from this fixed start, so steps do not add up: step 8 aims at x + 1, y + 3, and two
    // successive targets always differ.
    const CSparPathPoint p = f.spar->CustomPathPointsSideMM[6];
    int i = 0;
    for (auto _ : st)
    {
        f.view->MoveDraggedPoint(
            VERTEX{p.x + f.view->m_sideNose.x + (i % 7), p.y + f.view->m_sideNose.y + (i % 5), 0, 0});
        ++i;
    }
}

void BM_SparDragStep_Peer(benchmark::State& st)
{
    SparFixture& f = Spar();
    if (!f.ready)
    {
        st.SkipWithError("the box project did not load");
        return;
    }
    CCadObject top, side;
    for (auto _ : st)
        f.spar->BuildCustomPathCurves(&f.project->Formers, &top, &side);
}
} // namespace

BENCHMARK(BM_HolePreview_Ours)
    ->Name("Hole preview rebuild, 200 mirrored holes/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HolePreview_Peer)
    ->Name("Hole preview rebuild, 200 mirrored holes/peer")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SparDragStep_Ours)->Name("Spar control point drag step, 12 + 12 points/ours");
BENCHMARK(BM_SparDragStep_Peer)->Name("Spar control point drag step, 12 + 12 points/peer");

int main(int argc, char** argv)
{
    // Qt reads this variable when the application object is created, so it must be set first; it
    // lets the run work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    GeoToleranceScope tolerance(1e-6, 10000.0);
    const int result = drawing_bench::RunPairs(argc, argv);
    // Left to static destruction, the fixtures would outlive both the application and the
    // tolerance scope, which end when main returns.
    g_holes.reset();
    g_spar.reset();
    return result;
}
