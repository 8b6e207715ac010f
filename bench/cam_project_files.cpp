// A ".tn2" of 2 000 square regions, each with CAM attributes and two bridges, and two
// toolpaths over all of them, saved and opened; beside it the same regions without CAM
// records or toolpaths. Prints both times, both file sizes and the ratios.
#include "ScratchFolder.h"

#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"
#include "toolpaths/CadObjectCam.h"
#include "toolpaths/Toolpath.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace
{
constexpr int kRegions = 2000;

// Keyed by the benchmark's function name, while the sizes below go by the short keys "cam" and
// "plain".
std::map<std::string, double> g_ms;
std::map<std::string, double> g_bytes;

// Adds a closed rectangle of 80 x 60 with its lower corner at the given point.
void AddRegion(CGVKCurves& c, double x, double y)
{
    CCadObject outline;
    outline.BeginPolyline(x, y);
    outline.AppendPoint(x + 80, y);
    outline.AppendPoint(x + 80, y + 60);
    outline.AppendPoint(x, y + 60);
    outline.AppendPoint(x, y);
    CCadObject* r = c.AddNew();
    r->SetRegionFrom(outline, FALSE, FALSE, FALSE);
}

// Makes the same regions in either case; the flag decides whether CAM records and toolpaths are
// added, so the ratios measure those additions.
std::unique_ptr<CCamDrawing> MakeProject(bool withCam)
{
    auto p = std::make_unique<CCamDrawing>();
    p->SetCurves("", nullptr);
    std::vector<std::int32_t> ids;
    for (int i = 0; i < kRegions; ++i)
    {
        // Fifty regions to a row: i = 120 falls in column 20 of row 2, at (2000, 160). The steps
        // of 100 and 80 leave gaps of 20 both ways.
        AddRegion(*p->GetCurves(), (i % 50) * 100.0, (i / 50) * 80.0);
        // AddRegion returns nothing, so the new region is fetched as the last in the container.
        CCadObject* r = p->GetCurves()->GetAt(p->GetCurves()->GetSize() - 1);
        ids.push_back(r->id);
        if (!withCam)
            continue;
        // r->cam is used right after this call, so the order matters.
        r->ApplyCamLook();
        r->cam->Bridges.AddBridge(MakeVertex(r->id % 50 * 100.0 + 40, 0), 4, -1, 1.5);
        r->cam->Bridges.AddBridge(MakeVertex(r->id % 50 * 100.0 + 40, 60), 4, -1, 1.5);
    }
    if (withCam)
        for (const char* name : {"Profiling", "Engraving"})
        {
            CToolpath* t = p->toolpaths.AddNew();
            t->Name = name;
            t->Type = TOOLPATH_PROFILING;
            // Both toolpaths list the full set of regions, which puts 4 000 ids in the drawing.
            t->ObjectIds = ids;
            t->MainTool.Nome = "Slot Drill 3 mm";
            t->MainTool.Tipo = TOOL_SLOT_DRILL;
            t->MainTool.DD_par_mm = 3;
        }
    return p;
}

// The project is built once, untimed; each pass then overwrites the same file and loads it into a
// new drawing. The key names both the file and the entry in g_bytes.
void SaveAndOpen(benchmark::State& state, bool withCam, const char* key)
{
    std::unique_ptr<CCamDrawing> p = MakeProject(withCam);
    const std::string path = Folder() + key + ".tn2";
    for (auto _ : state)
    {
        // SkipWithError marks the run as failed and stops the loop at its next check; the rest of
        // this pass still runs.
        if (!p->SaveFile(path.c_str(), FALSE))
            state.SkipWithError("save failed");
        CCamDrawing back;
        if (!back.LoadFile(path.c_str(), TRUE, FALSE))
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(back.GetCurves());
    }
    g_bytes[key] = double(std::filesystem::file_size(path));
    state.counters["bytes"] = g_bytes[key];
}

void BM_WithCamRecords(benchmark::State& state)
{
    SaveAndOpen(state, true, "cam");
}

void BM_PlainRegions(benchmark::State& state)
{
    SaveAndOpen(state, false, "plain");
}

BENCHMARK(BM_WithCamRecords)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PlainRegions)->Unit(benchmark::kMillisecond)->MinTime(2);

class Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
        {
            std::string name = r.benchmark_name();
            // MinTime adds a suffix to the reported name, so "BM_PlainRegions/min_time:2.000" is
            // cut back to "BM_PlainRegions", the key main uses. A name without the suffix is kept
            // whole. The time is per pass, in the benchmark's unit, here milliseconds.
            g_ms[name.substr(0, name.find("/min_time:"))] = r.GetAdjustedRealTime();
        }
    }
};
} // namespace

int main(int argc, char** argv)
{
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A benchmark left out by a filter reads as 0, and the ratio is then printed as 0 when the
    // plain figure is the absent one.
    const double cam = g_ms["BM_WithCamRecords"], plain = g_ms["BM_PlainRegions"];
    std::printf("\nms: with CAM records %.2f   plain regions %.2f   ratio %.2f\n", cam, plain,
                plain > 0 ? cam / plain : 0.0);
    std::printf("bytes: with CAM records %.0f   plain regions %.0f   ratio %.2f\n", g_bytes["cam"],
                g_bytes["plain"], g_bytes["plain"] > 0 ? g_bytes["cam"] / g_bytes["plain"] : 0.0);
    // The sizes were stored during the runs, so the folder can go once the figures are printed.
    std::filesystem::remove_all(Folder());
    return 0;
}
