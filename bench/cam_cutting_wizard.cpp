// Finish of the cutting wizard on the box project with four copies of every part: the
// nesting, its drawings and a CAM document per drawing (origin, labels, bridges, the two
// toolpaths), beside CNesting::Run alone on the same parts. Target: at most 1.3 times.
#include "BoxProjectCopy.h"
#include "drawing_pairs.h"

#include "camview/DocCam.h"
#include "drawing/CadDrawing.h"
#include "exportwizards/ExportCamSettings.h"
#include "nesting/CutPartList.h"
#include "nesting/Nesting.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QTemporaryDir>

namespace
{
// Shared input of the three benchmarks. Members are destroyed in reverse order, so the tree goes
// before the project it was built from, and the project before its folder.
struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<CProgetto> project;
    CCutPartTree tree;
    CExportCamSettings settings;
    Fixture()
    {
        project = OpenBoxProjectCopy(dir);
        // The pages are applied before the tree is built, since the tree is taken from the project
        // as it stands at that moment.
        project->ApplyAllPages();
        tree = BuildCutPartTree(*project, {}, false);
        settings.copies.fill(4);
        settings.sheetWidth = 1200;
        settings.sheetHeight = 600;
        settings.thickness = 3;
        settings.drawLabels = 1;
        settings.applyBridges = 1;
        settings.bridgeCount = 4;
        // Comes after the sheet size and the other values are set; NestingAlone reads gridWidth
        // and gridHeight straight from these settings.
        settings.UpdateGrid();
    }
};

Fixture& F()
{
    // Built by the first benchmark that asks, ahead of its timing loop and after main has set the
    // message box handler.
    static Fixture f;
    return f;
}

void Finish(benchmark::State& state)
{
    Fixture& f = F();
    // Raw pointers taken from the fixture's tree, which stays alive until the program ends.
    const std::vector<CCutPart*> parts = f.tree.Parts();
    int documents = 0;
    for (auto _ : state)
    {
        // Fresh objects on each pass, so no nesting result is reused; releasing them is timed too.
        std::unique_ptr<CNesting> nesting;
        CCadDrawingList results;
        const int n = NestCamParts(f.settings, parts, &nesting, &results);
        const CCamJobSettings job = f.settings.JobSettings();
        for (int i = 0; i < n; ++i)
        {
            CGVKCurves* curves = results.GetAt(i)->GetCurves();
            curves->RecalcExtents(FALSE);
            // One document per nested drawing, named from box_1 upwards, built and destroyed
            // within the timed pass.
            CDocCam doc;
            doc.NewFromHandover(FormatString("box_%i", i + 1), curves, job, false);
            benchmark::DoNotOptimize(doc.GetDrawing());
        }
        documents = n;
    }
    state.counters["documents"] = documents;
}

// The part of Finish before the CAM documents, for the breakdown.
void NestingAndDrawings(benchmark::State& state)
{
    // Same call and inputs as Finish, so the difference between the two times is the cost of the
    // CAM documents.
    Fixture& f = F();
    const std::vector<CCutPart*> parts = f.tree.Parts();
    for (auto _ : state)
    {
        std::unique_ptr<CNesting> nesting;
        CCadDrawingList results;
        benchmark::DoNotOptimize(NestCamParts(f.settings, parts, &nesting, &results));
    }
}

void NestingAlone(benchmark::State& state)
{
    Fixture& f = F();
    const std::vector<CCutPart*> parts = f.tree.Parts();
    int placed = 0;
    for (auto _ : state)
    {
        const CExportCamSettings& s = f.settings;
        // Setting up the nesting and adding the parts count towards the peer's time, as well as
        // Run itself.
        CNesting nesting(s.spacing, s.gridWidth, s.gridHeight);
        AddCutPartsToNesting(&nesting, parts, s.copies, s.keepFormersTogether, 0);
        placed = nesting.Run();
    }
    state.counters["placed"] = placed;
}
} // namespace

BENCHMARK(Finish)->Name("Cutting wizard Finish, box x4/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(NestingAndDrawings)
    ->Name("Cutting wizard nesting and drawings, box x4")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(NestingAlone)->Name("Cutting wizard Finish, box x4/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Answers a message box with OK at once, so that an unattended run does not wait for a click.
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    std::printf("peer: CNesting::Run alone on the same parts\n");
    return drawing_bench::RunPairs(argc, argv);
}
