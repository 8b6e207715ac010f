// Opening a DXF file of 100 000 mixed entities (lines, arcs, circles, polylines with bulges,
// points) and 1 000 INSERTs of 50 blocks as a drawing, beside dxflib loading the same file.
// Prints entities per second of both, the ratio, and the import's peak memory.
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "dxf/DxfImport.h"

#include "platform/ui/MessageBox.h"

#include "ProcessMemory.h"

#include <benchmark/benchmark.h>
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace
{

// The inserts are part of this total: 99000 plain entities and 1000 inserts. The 500 lines inside
// the blocks come on top and are not counted in the rates.
constexpr int kEntities = 100000;
constexpr int kInserts = 1000;
constexpr int kBlocks = 50;
std::string g_path;
// The rates are set by Reporter and the peak by BM_Import_Ours; main prints them at the end.
double g_ours = 0, g_peer = 0, g_peakMb = 0;

void makeFile(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    std::mt19937 rng(25);
    std::uniform_real_distribution<double> u(0, 1000);
    std::fputs("  0\nSECTION\n  2\nBLOCKS\n", f);
    for (int b = 0; b < kBlocks; ++b)
    {
        // Blocks B0 to B49, each with ten lines inside a 10 by 10 area. Their colour 0 in group 62
        // means by block, so they take the colour of the insert that shows them.
        std::fprintf(f, "  0\nBLOCK\n  8\n0\n  2\nB%d\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n", b);
        for (int k = 0; k < 10; ++k)
            std::fprintf(f, "  0\nLINE\n  8\n0\n 62\n0\n 10\n%.6f\n 20\n%.6f\n 11\n%.6f\n 21\n%.6f\n",
                         u(rng) / 100, u(rng) / 100, u(rng) / 100, u(rng) / 100);
        std::fputs("  0\nENDBLK\n  8\n0\n", f);
    }
    std::fputs("  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n", f);
    for (int i = 0; i < kEntities - kInserts; ++i)
    {
        const double x = u(rng), y = u(rng);
        // The five kinds take turns, which makes 19800 of each.
        switch (i % 5)
        {
        case 0:
            // The index modulo 7 spreads the lines over layers L0 to L6; the other kinds stay on
            // layer 0.
            std::fprintf(f, "  0\nLINE\n  8\nL%d\n 10\n%.6f\n 20\n%.6f\n 11\n%.6f\n 21\n%.6f\n", i % 7, x, y,
                         u(rng), u(rng));
            break;
        case 1:
            // DXF gives arc angles in degrees, and 0.36 stretches 0 to 1000 over 0 to 360. The end
            // can be smaller than the start, in which case the arc runs through 0.
            std::fprintf(f, "  0\nARC\n  8\n0\n 10\n%.6f\n 20\n%.6f\n 40\n%.6f\n 50\n%.3f\n 51\n%.3f\n", x, y,
                         1 + u(rng) / 100, u(rng) * 0.36, u(rng) * 0.36);
            break;
        case 2:
            std::fprintf(f, "  0\nCIRCLE\n  8\n0\n 10\n%.6f\n 20\n%.6f\n 40\n%.6f\n", x, y, 1 + u(rng) / 100);
            break;
        case 3:
            std::fputs("  0\nLWPOLYLINE\n  8\n0\n 90\n8\n 70\n1\n", f);
            // The bulges repeat as 0, 0.2, 0.4, so each polyline mixes straight segments with
            // arcs.
            for (int k = 0; k < 8; ++k)
                std::fprintf(f, " 10\n%.6f\n 20\n%.6f\n 42\n%.4f\n", x + k, y + (k % 2), (k % 3) * 0.2);
            break;
        default:
            std::fprintf(f, "  0\nPOINT\n  8\n0\n 10\n%.6f\n 20\n%.6f\n", x, y);
            break;
        }
    }
    // Each of the 50 blocks is inserted 20 times, with colours 1 to 7 in turn.
    for (int i = 0; i < kInserts; ++i)
        std::fprintf(f, "  0\nINSERT\n  8\n0\n 62\n%d\n  2\nB%d\n 10\n%.6f\n 20\n%.6f\n", 1 + i % 7,
                     i % kBlocks, u(rng), u(rng));
    std::fputs("  0\nENDSEC\n  0\nEOF\n", f);
    std::fclose(f);
}

void BM_Import_Ours(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Starts a new high-water mark for this import; the resident size read next is the base
        // that the peak is measured from.
        ResetPeak();
        const int64_t before = StatusValue("VmRSS:");
        DxfImportReport report;
        auto c = DxfImportFile(g_path.c_str(), {}, &report);
        if (!c)
            state.SkipWithError("import failed");
        benchmark::DoNotOptimize(c->GetSize());
        state.counters["inserts"] = c->CountOfType(CAD_OBJ_BLOCK_INSERT);
        // Read while the drawing still exists. The maximum is kept over all iterations and over
        // repeated calls of this function, in millions of bytes.
        g_peakMb = std::max(g_peakMb, double(StatusValue("VmHWM:") - before) / 1e6);
        // Freeing the drawing is left out of the time.
        state.PauseTiming();
        c.reset();
        state.ResumeTiming();
    }
    // The library multiplies by the iterations and divides by the time: 100000 entities at 0.5 s
    // per import show as 200000 per second.
    state.counters["entities_per_s"] =
        benchmark::Counter(double(kEntities), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MB"] = g_peakMb;
}

// Only counts what dxflib reports and stores nothing, so its figure is for loading without
// building a drawing. Vertices are left out, as they belong to a polyline already counted.
struct Counter : DL_CreationAdapter
{
    long entities = 0;
    void addLine(const DL_LineData&) override { ++entities; }
    void addArc(const DL_ArcData&) override { ++entities; }
    void addCircle(const DL_CircleData&) override { ++entities; }
    void addPoint(const DL_PointData&) override { ++entities; }
    void addPolyline(const DL_PolylineData&) override { ++entities; }
    void addVertex(const DL_VertexData&) override {}
    void addInsert(const DL_InsertData&) override { ++entities; }
};

void BM_Load_Dxflib(benchmark::State& state)
{
    for (auto _ : state)
    {
        Counter counter;
        DL_Dxf dxf;
        if (!dxf.in(g_path, &counter))
            state.SkipWithError("dxflib read failed");
        benchmark::DoNotOptimize(counter.entities);
    }
    // Uses the same fixed total as the import and not the counter, so the ratio of the two rates
    // is purely a ratio of times.
    state.counters["entities_per_s"] =
        benchmark::Counter(double(kEntities), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_Import_Ours)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Load_Dxflib)->Unit(benchmark::kMillisecond)->MinTime(2);

class Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // The counter name has to match the one both benchmarks set. A run whose name starts with
        // BM_Import_Ours fills g_ours, and any other fills g_peer.
        for (const Run& r : runs)
        {
            auto it = r.counters.find("entities_per_s");
            if (it == r.counters.end())
                continue;
            (r.benchmark_name().rfind("BM_Import_Ours", 0) == 0 ? g_ours : g_peer) = double(it->second);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    char dir[] = "/tmp/bench_dxf_import.XXXXXX";
    if (!mkdtemp(dir))
        return 1;
    g_path = std::string(dir) + "/mixed.dxf";
    // The file has to exist before the benchmarks run, since both only read it. It is written
    // once, outside any timing.
    makeFile(g_path);
    SetMessageBoxHandler([](const CString&, UINT) { return IDYES; });
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nEntities per second: ours (read + import) %.0f   dxflib (load) %.0f   ratio %.2f\n",
                g_ours, g_peer, g_peer > 0 ? g_ours / g_peer : 0.0);
    std::printf("Peak memory of the import: %.1f MB\n", g_peakMb);
    // The file goes first, because rmdir only removes an empty folder.
    std::remove(g_path.c_str());
    rmdir(dir);
    return 0;
}
