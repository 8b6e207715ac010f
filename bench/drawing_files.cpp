// Saving, opening and a generic undo step of a 100 000-entity drawing, plain and packed,
// beside what the core snapshot needs to copy and to pack the same bytes. Each pair runs
// in one program; the summary prints both times and their ratio.
#include "ScratchFolder.h"
#include "core/Globals.h"
#include "core/MemSnapshot.h"
#include "core/MioMemFile.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

namespace
{
// Measures saving, opening and undo of one large generated drawing against a memory snapshot
// handling that drawing's bytes. Drawing() makes the shared model on first use, and DrawingBytes()
// serialises it into the buffer that the snapshot runs copy or pack. As runs finish, the reporter
// stores their times by name in Times(), and at the end it divides each model time by that of its
// snapshot partner. The table works on exact benchmark names and on a common time unit, so the
// registrations and the pair list have to change together.
constexpr int kEntities = 100000;

CCadDrawing& Drawing()
{
    // The lambda runs once, on the first call. The drawing is never deleted, so it stays valid for
    // all benchmarks and no destructor runs for it at exit.
    static CCadDrawing* d = []
    {
        // Answers message boxes with OK at once, so that none can hold up an unattended run.
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
        g_strTempFolder = Folder().c_str();
        auto* m = new CCadDrawing;
        m->SetCurves("", nullptr);
        for (int i = 0; i < kEntities; ++i)
        {
            CCadObject* o = m->GetCurves()->AddNew();
            o->type = CAD_OBJ_LINE;
            // Lays the lines out on a grid of 1000 columns by 100 rows. Entity 2345 is in column
            // 345, row 2, and runs from (517.5, 4) to (518.75, 4.75); being 1.25 wide at a pitch
            // of 1.5, neighbours do not touch.
            o->SetLineSegment(i % 1000 * 1.5, i / 1000 * 2.0, i % 1000 * 1.5 + 1.25, i / 1000 * 2.0 + 0.75);
        }
        m->CommitUndo();
        return m;
    }();
    return *d;
}

std::vector<BYTE> DrawingBytes()
{
    CMioMemFile f(kEntities * 200 + 100000);
    f.m_bFileImage = 1;
    Drawing().Save(&f, 0);
    // Copies the bytes out, because the memory file and its buffer end with this function.
    return std::vector<BYTE>(f.GetData(), f.GetData() + f.GetLength());
}

std::map<std::string, double>& Times()
{
    // Keyed by benchmark name; a second run under the same name replaces the first time.
    static std::map<std::string, double> times;
    return times;
}

void BM_SavePlain(benchmark::State& state)
{
    // The name is joined on without a separator, so Folder() has to end in one. Each iteration
    // writes to the same path again.
    const std::string path = Folder() + "plain.tn1";
    for (auto _ : state)
        benchmark::DoNotOptimize(Drawing().SaveFile(path.c_str(), FALSE));
}

void BM_SavePacked(benchmark::State& state)
{
    const std::string path = Folder() + "packed.tn1";
    for (auto _ : state)
        benchmark::DoNotOptimize(Drawing().SaveFile(path.c_str(), TRUE));
}

void BM_OpenPlain(benchmark::State& state)
{
    const std::string path = Folder() + "plain.tn1";
    // Written here, ahead of the timed loop, so the benchmark also works when a filter leaves out
    // the save runs.
    Drawing().SaveFile(path.c_str(), FALSE);
    for (auto _ : state)
    {
        // A new drawing per iteration, so making and destroying it count towards the opening time.
        CCadDrawing d;
        benchmark::DoNotOptimize(d.LoadFile(path.c_str(), TRUE, FALSE));
    }
}

void BM_OpenPacked(benchmark::State& state)
{
    const std::string path = Folder() + "packed.tn1";
    Drawing().SaveFile(path.c_str(), TRUE);
    for (auto _ : state)
    {
        CCadDrawing d;
        benchmark::DoNotOptimize(d.LoadFile(path.c_str(), TRUE, FALSE));
    }
}

// A generic step that changes the whole container: its closing takes the snapshot.
void BM_CommitUndoGeneric(benchmark::State& state)
{
    CCadDrawing& d = Drawing();
    for (auto _ : state)
    {
        d.BeginUndo(5);
        d.CommitUndo();
    }
    // Stands after the loop, where the clock has already stopped, so the wait is not counted in
    // the step's time.
    WaitForSnapshotPacks();
}

// The core snapshot copying the same bytes into a buffer, and packing them.
void BM_SnapshotCopy(benchmark::State& state)
{
    const std::vector<BYTE> bytes = DrawingBytes();
    for (auto _ : state)
    {
        // The snapshot is made and destroyed inside the loop, so its allocation and release are
        // measured along with the copy.
        CMemSnapshot s;
        s.CreateFile(static_cast<UINT>(bytes.size()))->Write(bytes.data(), static_cast<UINT>(bytes.size()));
        benchmark::DoNotOptimize(s.GetPlainLength());
    }
    // Total bytes over all iterations, from which the library prints a throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void BM_SnapshotPack(benchmark::State& state)
{
    const std::vector<BYTE> bytes = DrawingBytes();
    for (auto _ : state)
    {
        CMemSnapshot s;
        s.CreateFile(static_cast<UINT>(bytes.size()))->Write(bytes.data(), static_cast<UINT>(bytes.size()));
        // Packing follows the same fill as in the copy benchmark, so this time contains the copy
        // as well.
        s.Pack();
        benchmark::DoNotOptimize(s.GetPackedLength());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

// Summary of each pair: model operation against the snapshot's copy or pack.
class PairReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // The adjusted time is per iteration in the run's own unit. The summary labels it "ms",
        // which holds because all registrations below ask for milliseconds.
        for (const Run& r : runs)
            Times()[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // Names must match the registered ones exactly; an Arg on a registration would add a
        // suffix and its row would vanish. One snapshot run serves several rows.
        const std::pair<const char*, const char*> pairs[] = {{"BM_SavePlain", "BM_SnapshotCopy"},
                                                             {"BM_OpenPlain", "BM_SnapshotCopy"},
                                                             {"BM_CommitUndoGeneric", "BM_SnapshotCopy"},
                                                             {"BM_SavePacked", "BM_SnapshotPack"},
                                                             {"BM_OpenPacked", "BM_SnapshotPack"}};
        std::printf("\n%-24s %12s %-18s %12s %8s\n", "drawing", "ms", "snapshot", "ms", "ratio");
        for (const auto& [model, peer] : pairs)
        {
            auto a = Times().find(model), b = Times().find(peer);
            // A pair is skipped if a filter left out either half, or if the partner's time could
            // not be divided by. Otherwise 12 ms against 8 ms prints as 1.50.
            if (a == Times().end() || b == Times().end() || b->second <= 0)
                continue;
            std::printf("%-24s %12.2f %-18s %12.2f %8.2f\n", model, a->second, peer, b->second,
                        a->second / b->second);
        }
    }
};
} // namespace

BENCHMARK(BM_SavePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePacked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPacked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommitUndoGeneric)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotPack)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Takes the library's own flags out of the arguments before anything runs.
    benchmark::Initialize(&argc, argv);
    PairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
