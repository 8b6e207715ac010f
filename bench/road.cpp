// The road of each installed sample (the box, and the fuselage with its spars, decks, slots,
// fairing and jig) without windows (construction, drawings with DXF and mold, nesting, CAM
// projects with their toolpaths, G-code, simulation record), once as one run and once stage
// by stage on prepared inputs; the run's time beside the sum of the stages'.
// Then the simulator's replay of a record at "Very High" (scene built, every step's path)
// beside reading the record's ".blx".
#include "RoadStages.h"
#include "ScratchFolder.h"
#include "shell/SampleProjects.h"

#include "platform/ui/MessageBox.h"
#include "simulator/BroluxClock.h"
#include "simulator/BroluxScene.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace
{
// Static so that it outlives each Fresh, whose constructor leaves g_pUnitHelper pointing here.
CDialUnitaMisura g_units;

// The samples of the installation's archive, as the road test takes them.
constexpr int kSamples = 2;
// Indexed by the sample number, which is also the first argument of each benchmark. kSampleShort
// must keep the same order, since main pairs its labels with times found by that number.
const char* const kSampleNames[kSamples] = {"Sample box fuselage", "Sample fuselage"};
const char* const kSampleShort[kSamples] = {"box sample", "fuselage sample"};

// A road with its folders in a fresh temporary folder, the sheet as the road test fills it.
struct Fresh
{
    // Declared before road, so it is destroyed after it: the folder is removed only once the road
    // that works in it has gone.
    QTemporaryDir dir;
    road::Road road;
    explicit Fresh(int sample = 0)
    {
        g_pUnitHelper = &g_units;
        const std::string root = dir.path().toStdString();
        road.install = HOLLAM_INSTALL_FOLDER;
        road.projects = root + "/Projects";
        road.work = root + "/work";
        road.out = root + "/out";
        road.projectName = kSampleNames[sample];
        road.unpack = UnpackSampleProjects;
        // The two literals are joined with no separator, so the macro has to end in a slash.
        road.machineFile = HOLLAM_INSTALL_FOLDER "InstPostProcessor/gcode_arc_mm.con";
        CExportCamSettings& s = road.sheet;
        s.sheetWidth = 1000;
        s.sheetHeight = 300;
        s.thickness = 3;
        s.drawLabels = 1;
        s.labelStyle.height = 5;
        s.applyEngraving = 1;
        s.engravingDepth = 0.5;
        // The fuselage's 3 mm slots take a 2 mm tool.
        s.cuttingTool = road::SlotDrill(sample == 1 ? 2 : 3);
        s.engravingTool = road::SlotDrill(1);
        s.applyBridges = 1;
        s.safeZ = 13;
    }
};

// The order is the order of work: a stage needs the results of those before it, and both
// benchmarks run them by counting up from 0. The values also appear in the benchmark names that
// main looks up, and kStages is their count.
enum Stage
{
    kOpen,
    kConstruct,
    kExport,
    kNest,
    kCam,
    kGCode,
    kRecord,
    kStages
};
// Must follow the order of Stage. A name too few would leave a null pointer at the end without a
// compile error.
const char* const kStageNames[kStages] = {"open",          "construction", "export",           "nesting",
                                          "CAM+toolpaths", "G-code",       "simulation record"};

// Runs one stage and reduces its result to success or failure. It takes an int because the callers
// count through the stages and get them as benchmark arguments.
bool RunStage(road::Road& r, int stage)
{
    switch (stage)
    {
    case kOpen:
        return r.Open();
    case kConstruct:
        return r.Construct();
    case kExport:
        return r.ExportDrawings();
    case kNest:
        // Nest gives a number, and zero or less counts as a failed stage.
        return r.Nest() > 0;
    case kCam:
        return r.BuildCamProjects();
    case kGCode:
        return r.WriteGCode();
    case kRecord:
        return r.RecordSimulations(3);
    }
    return false;
}

// Times all seven stages in a row on one road. Making the folders and deleting them happen with
// the clock paused, so the time can be set beside the sum of the stages.
void WholeRoad(benchmark::State& state)
{
    const int sample = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto f = std::make_unique<Fresh>(sample);
        state.ResumeTiming();
        for (int s = 0; s < kStages; ++s)
            if (!RunStage(f->road, s))
            {
                state.SkipWithError(kStageNames[s]);
                return;
            }
        // The clock stops before the reset, because destroying Fresh deletes the temporary folder
        // with all the files the stages wrote.
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}

// One stage timed alone; the stages before it run untimed to make its inputs.
void OneStage(benchmark::State& state)
{
    const int sample = static_cast<int>(state.range(0));
    const int stage = static_cast<int>(state.range(1));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto f = std::make_unique<Fresh>(sample);
        // Stops short of the timed stage. For stage 3, nesting, it runs 0, 1 and 2; for stage 0 it
        // runs nothing.
        for (int s = 0; s < stage; ++s)
            if (!RunStage(f->road, s))
            {
                // Reports the stage that failed while preparing, which is not the one being timed.
                state.SkipWithError(kStageNames[s]);
                return;
            }
        state.ResumeTiming();
        if (!RunStage(f->road, stage))
        {
            state.SkipWithError(kStageNames[stage]);
            return;
        }
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}

// The record of the sample's first sheet at "Very High", made once.
const std::string& RecordFile(int sample)
{
    // One path per sample, empty until its record exists. It is set only after the copy has
    // succeeded, so a filled path names a finished file.
    static std::string paths[kSamples];
    std::string& path = paths[sample];
    if (path.empty())
    {
        Fresh f(sample);
        for (int s = 0; s < kStages; ++s)
            if (!RunStage(f.road, s))
                std::abort();
        // The record lies in the temporary folder of f, which goes at the end of this block, so it
        // is copied out under a name that differs per sample.
        const std::string kept = Folder() + "sheet_" + std::to_string(sample) + ".blx";
        std::filesystem::copy_file(f.road.blxFiles.at(0), kept,
                                   std::filesystem::copy_options::overwrite_existing);
        path = kept;
    }
    return path;
}

// Loads the record once, ahead of the loop, so that only building the scene and stepping through
// it are timed.
void ReplayVeryHigh(benchmark::State& state)
{
    CSimulationData data;
    if (!data.LoadFile(RecordFile(static_cast<int>(state.range(0))).c_str()))
    {
        state.SkipWithError("record");
        return;
    }
    for (auto _ : state)
    {
        CBroluxScene scene;
        scene.BuildAll(data, CBroluxScene::kDefaultBlockColour);
        CBroluxClock clock;
        // No real timer is started: the stubs satisfy the clock, and the loop below calls OnTimer
        // itself, so the replay runs without waiting between steps.
        clock.setTimer = [](int) { return 1; };
        clock.killTimer = [] {};
        clock.stepCount = CBroluxScene::StepCount(data);
        clock.OnStart();
        size_t drawn = 0;
        // Ends only when clock.current reaches the last step, so it relies on OnTimer to advance
        // it.
        while (!CBroluxScene::AtLastStep(data, clock.current))
        {
            clock.OnTimer();
            drawn += CBroluxScene::PathRuns(data, clock.current).size();
        }
        benchmark::DoNotOptimize(drawn);
    }
}

void LoadRecord(benchmark::State& state)
{
    // Fetched before the loop, because the first call for a sample may run the whole road to make
    // the record.
    const std::string& file = RecordFile(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        CSimulationData data;
        benchmark::DoNotOptimize(data.LoadFile(file.c_str()));
    }
}

// Prints the usual console table and also keeps each time, so that main can compare benchmarks
// after the run.
class RoadReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Failed runs are left out, so main finds no entry for them. The adjusted time is per
        // iteration in the run's own unit; dividing by the multiplier gives seconds, for example
        // 250 ms / 1000 = 0.25.
        for (const Run& r : runs)
            if (r.iterations > 0 && !r.error_occurred)
                times[r.benchmark_name()] =
                    r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times; // seconds
};
} // namespace

// The fixed count becomes part of the name, as in "Road/0/iterations:5". main searches for that
// text, so a change of count must be made there too.
BENCHMARK(WholeRoad)->Name("Road")->DenseRange(0, kSamples - 1)->Unit(benchmark::kMillisecond)->Iterations(5);
// Two samples by seven stages give 14 benchmarks, named like "Stage/1/4/iterations:5".
BENCHMARK(OneStage)
    ->Name("Stage")
    ->ArgsProduct({{0, 1}, benchmark::CreateDenseRange(0, kStages - 1, 1)})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(ReplayVeryHigh)
    ->Name("Replay at Very High")
    ->DenseRange(0, kSamples - 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LoadRecord)->Name("Record load")->DenseRange(0, kSamples - 1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Has to be set before the QApplication is made, which is when Qt picks its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Answers each message box with OK, so that none holds up an unattended run.
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    benchmark::Initialize(&argc, argv);
    RoadReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int sample = 0; sample < kSamples; ++sample)
    {
        const std::string k = std::to_string(sample);
        double sum = 0;
        for (int s = 0; s < kStages; ++s)
        {
            const auto it = reporter.times.find("Stage/" + k + "/" + std::to_string(s) + "/iterations:5");
            // A stage that was filtered out or failed counts as 0, so the sum then covers only
            // those that ran.
            const double t = it == reporter.times.end() ? 0 : it->second;
            sum += t;
            std::printf("%s: stage %-18s %10.3f ms\n", kSampleShort[sample], kStageNames[s], t * 1e3);
        }
        const auto road = reporter.times.find("Road/" + k + "/iterations:5");
        // The sum is checked because it is the divisor. A road of 1.1 s against stages of 1.0 s
        // prints a ratio of 1.100.
        if (road != reporter.times.end() && sum > 0)
            std::printf("%s: road %10.3f ms  sum of stages %10.3f ms  ratio %6.3f (aim <= 1.2)\n",
                        kSampleShort[sample], road->second * 1e3, sum * 1e3, road->second / sum);
    }
    for (int sample = 0; sample < kSamples; ++sample)
    {
        // These names have no "/iterations" part, as the two benchmarks leave the count to the
        // library.
        const auto replay = reporter.times.find("Replay at Very High/" + std::to_string(sample));
        const auto load = reporter.times.find("Record load/" + std::to_string(sample));
        if (replay != reporter.times.end() && load != reporter.times.end() && load->second > 0)
            std::printf("%s: replay at Very High %10.3f ms  record load %10.3f ms  ratio %8.2f\n",
                        kSampleShort[sample], replay->second * 1e3, load->second * 1e3,
                        replay->second / load->second);
    }
    return 0;
}
