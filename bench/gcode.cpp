// The G-code of a 100-part nest with 10 depth passes (lines per second), beside snprintf of
// the same coordinates in a plain loop (target at most 3x); LinuxCNC's rs274 reading the
// file is printed beside; the simulation record at "Very High" (time and size).
#include "core/MioMemFile.h"
#include "core/SimulationData.h"
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "gcode/GCodeExport.h"
#include "gcode/PostProcessor.h"
#include "gcode/SimulationBuild.h"
#include "platform/ui/MessageBox.h"
#include "toolpaths/PathGeometry.h"
#include "toolpaths/Toolpath.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Filled by Reporter under each benchmark's full name and read by main once the runs are over.
// Looking up a name that did not run yields 0, which is why main tests its divisors before
// dividing.
std::map<std::string, double> g_ms;
long long g_lines = 0;
// The rs274 command in main spells this path out again, so the two must change together.
const char* kPath = "/tmp/bench_gcode_nest.ngc";

// A ten by ten nest of 35-unit squares at a pitch of 45, which leaves gaps of 10. A final depth of
// 10 at a step-down of 1 gives the ten passes.
struct Nest
{
    CCamDrawing cam;
    CGVKCurves moves;
    CToolpath* path = nullptr;
    Nest()
    {
        cam.curves = std::make_unique<CGVKCurves>();
        cam.settings.sheetThickness = 10;
        cam.settings.zOrigin = 1;
        // The last point repeats the first, so the polyline is closed before it is made a region.
        auto square = [](CCadObject* o, double x, double y, double s)
        {
            CCadObject c;
            c.BeginPolyline(x, y);
            c.AppendPoint(x + s, y);
            c.AppendPoint(x + s, y + s);
            c.AppendPoint(x, y + s);
            c.AppendPoint(x, y);
            o->SetRegionFrom(c, FALSE, FALSE, FALSE);
        };
        // The surrounding square runs from -10 to 490, while the parts end at 9 * 45 + 35 = 440.
        // Its id is not put in ObjectIds; only the parts' ids are.
        square(cam.curves->AddNew(), -10, -10, 500);
        path = cam.toolpaths.AddNew();
        path->Type = TOOLPATH_PROFILING;
        path->Name = "nest";
        path->MainTool.Tipo = TOOL_SLOT_DRILL;
        path->MainTool.DD_par_mm = 3;
        path->MainTool.StepDown_mm = 1;
        path->MainTool.StepOver_mm = 1;
        path->MainTool.FeedRate = 20;
        path->MainTool.PlungRate = 5;
        path->FinalDepth = 10;
        path->SafeZ = 5;
        path->HomeZ = 20;
        path->Tolerance = 0.01;
        for (int i = 0; i < 100; ++i)
        {
            CCadObject* o = cam.curves->AddNew();
            // The integer division picks the row: i = 23 gives column 3 and row 2, so the square
            // starts at (135, 90).
            square(o, (i % 10) * 45.0, (i / 10) * 45.0, 35);
            o->GetCamAttributes(TRUE);
            path->ObjectIds.push_back(o->id);
        }
        // The order matters: passes are built first, then cut at the bridges, and the moves are
        // generated last from the result.
        path->BuildPasses(cam.GetCurves());
        path->CutPassesAtBridges(cam.GetCurves());
        path->GenerateMoves(cam.GetCurves(), &moves, 10, 10, 0, FALSE, TRUE);
    }
};

// Built on the first call and shared by the benchmarks. They call it ahead of their timed loops,
// so building the nest is not measured.
Nest& TheNest()
{
    static Nest nest;
    return nest;
}

void BM_GCodeOfTheNest(benchmark::State& state)
{
    Nest& n = TheNest();
    CPostProcessor post(FALSE);
    post.LoadMachineFile(std::string(HOLLAM_MACHINE_FILES) + "gcode_arc_mm.con");
    for (auto _ : state)
    {
        // Each iteration creates the output anew and closes it, so one complete program is left on
        // disk for the line count below and for rs274 in main.
        post.CreateOutput(kPath);
        WriteGCodeMoves(*n.path, &n.moves, &post, FALSE, FALSE, FALSE);
        post.WriteEnd();
        post.CloseOutput();
    }
    std::FILE* f = std::fopen(kPath, "rb");
    g_lines = 0;
    // If the file did not open, the loop ends at once and the count stays 0. Each newline adds 1.
    for (int c; f && (c = std::fgetc(f)) != EOF;)
        g_lines += c == '\n';
    if (f)
        std::fclose(f);
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(g_lines) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_SnprintfSameCoordinates(benchmark::State& state)
{
    Nest& n = TheNest();
    std::vector<double> xyz;
    // Coordinates are collected as flat x, y, z triples before timing starts, so the loop below
    // measures only formatting and writing.
    for (CCadObject* o : n.moves.Pointers())
    {
        CSegmentRun run;
        double z1, z2;
        if (!o->GetMoveZ(&z1, &z2, nullptr, nullptr))
            continue;
        // A move with a segment run gives one triple per segment, at the segment's end. Any other
        // move gives one triple with x and y of 0, so it still costs a line.
        if (GetSegmentRun(o, &run))
            for (const CSegment& s : run)
                xyz.insert(xyz.end(), {s.endX, s.endY, z2});
        else
            xyz.insert(xyz.end(), {0, 0, z2});
    }
    for (auto _ : state)
    {
        std::FILE* f = std::fopen("/tmp/bench_gcode_plain.ngc", "wb");
        char line[96];
        int number = 10;
        // Comparing i + 2 with the size keeps an empty list from wrapping around, as size() - 2
        // would.
        for (size_t i = 0; i + 2 < xyz.size(); i += 3, number += 10)
        {
            const int len = std::snprintf(line, sizeof line, "N%d G1 X%.3f Y%.3f Z%.3f\r\n", number, xyz[i],
                                          xyz[i + 1], xyz[i + 2]);
            std::fwrite(line, 1, static_cast<size_t>(len), f);
        }
        std::fclose(f);
    }
}

void BM_RecordAtVeryHigh(benchmark::State& state)
{
    Nest& n = TheNest();
    size_t bytes = 0;
    for (auto _ : state)
    {
        CSimulationData d;
        CSimulationChoice choice;
        choice.which = 0;
        choice.resolution = 3;
        MakeSimulationRecord(&n.cam, choice, CRectD(), &d);
        CMioMemFile f(100000);
        d.Write(&f);
        bytes = f.Detach().size();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

BENCHMARK(BM_GCodeOfTheNest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnprintfSameCoordinates)->Unit(benchmark::kMillisecond);
// The fixed iteration count becomes part of the reported name, so main must look it up with the
// suffix "/iterations:2".
BENCHMARK(BM_RecordAtVeryHigh)->Unit(benchmark::kMillisecond)->Iterations(2);

class Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // The adjusted time is in the benchmark's own unit, and main prints it as milliseconds, so
        // the registrations must keep kMillisecond. A later run of the same name replaces the
        // earlier one.
        for (const Run& r : runs)
            g_ms[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
};
} // namespace

int main(int argc, char** argv)
{
    // Answers every message box with OK, so no run waits for a user. It is set before the
    // benchmarks build the nest.
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ours = g_ms["BM_GCodeOfTheNest"], peer = g_ms["BM_SnprintfSameCoordinates"];
    // With 60000 lines, 30 ms for ours and 12 ms for snprintf, this prints 2000000 lines/s and a
    // ratio of 2.50.
    std::printf("\nG-code of the nest: %lld lines, ours %.2f ms (%.0f lines/s), snprintf %.2f ms, ratio %.2f "
                "(target 3)\n",
                g_lines, ours, ours > 0 ? g_lines / ours * 1000 : 0.0, peer, peer > 0 ? ours / peer : 0.0);
    // Runs after the benchmarks because they write the file it reads. The time includes starting
    // the shell and the program.
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = std::system("/usr/bin/rs274 -g /tmp/bench_gcode_nest.ngc /tmp/bench_gcode_canon.txt "
                               "</dev/null >/dev/null 2>&1");
    const double rs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("rs274 reading the same file: %.2f ms (exit %d)\n", rs, rc);
    std::printf("record at Very High: %.2f ms\n", g_ms["BM_RecordAtVeryHigh/iterations:2"]);
    return 0;
}
