// Importing a DXF file whose blocks form one long chain (block i holds a line and an insert
// of block i + 1, the drawing inserts block 0), at 10 000, 30 000 and 100 000 blocks, beside
// dxflib loading the same files. A linear import keeps the time per block level across the
// three sizes; the per-block counters of both show it.
#include "drawing/CadBlocks.h"
#include "drawing/GVKCurves.h"
#include "dxf/DxfImport.h"

#include "platform/ui/MessageBox.h"

#include <benchmark/benchmark.h>
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace
{

// Names run backwards, so that every new definition sorts before all the earlier ones.
std::string blockName(int i, int count)
{
    char name[32];
    // Padding to seven digits makes text order the same as number order. With a count of 10000,
    // block 0 is CHAIN0010000 and block 9999 is CHAIN0000001.
    std::snprintf(name, sizeof name, "CHAIN%07d", count - i);
    return name;
}

// Writes the file on the first call for a count and remembers its path, so both benchmarks load
// the same file and main gets the same path back to delete it. The returned reference stays valid
// because inserting into a std::map does not move its elements.
const std::string& chainFile(int count)
{
    static std::map<int, std::string> files;
    auto it = files.find(count);
    if (it != files.end())
        return it->second;
    // The process id in the name keeps two runs at the same time from writing over each other's
    // files.
    const std::string path =
        "/tmp/hollam_bench_chain_" + std::to_string(getpid()) + "_" + std::to_string(count) + ".dxf";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("  0\nSECTION\n  2\nBLOCKS\n", f);
    for (int i = 0; i < count; ++i)
    {
        std::fprintf(f, "  0\nBLOCK\n  8\n0\n  2\n%s\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n",
                     blockName(i, count).c_str());
        std::fprintf(f, "  0\nLINE\n  8\n0\n 10\n%d\n 20\n0\n 11\n%d\n 21\n1\n", i, i);
        // Block i names a block defined further down, so a reader meets every insert before its
        // definition. The last block gets no insert, which ends the chain.
        if (i + 1 < count)
            std::fprintf(f, "  0\nINSERT\n  8\n0\n  2\n%s\n 10\n0\n 20\n0\n",
                         blockName(i + 1, count).c_str());
        std::fputs("  0\nENDBLK\n  8\n0\n", f);
    }
    std::fprintf(f,
                 "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  8\n0\n  2\n%s\n 10\n0\n 20\n0\n",
                 blockName(0, count).c_str());
    std::fputs("  0\nENDSEC\n  0\nEOF\n", f);
    std::fclose(f);
    return files.emplace(count, path).first->second;
}

void BM_ImportChain_Ours(benchmark::State& state)
{
    const int count = int(state.range(0));
    const std::string& path = chainFile(count);
    // Answers a message box at once, so that none can hold up the timed loop. The empty handler
    // after the loop takes this one out again.
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    for (auto _ : state)
    {
        DxfImportReport report;
        auto c = DxfImportFile(path.c_str(), {}, &report);
        if (!c)
            state.SkipWithError("import failed");
        else
            benchmark::DoNotOptimize(c->GetBlocks()->GetSize());
        // Destroying the imported drawing is kept out of the measured time.
        state.PauseTiming();
        c.reset();
        state.ResumeTiming();
    }
    SetMessageBoxHandler({});
    // The rate is count * 1e-6 per second of one iteration, and the inversion turns it into
    // microseconds per block. For 10000 blocks in 0.05 s: 0.01 / 0.05 = 0.2, inverted 5 us.
    state.counters["us_per_block"] = benchmark::Counter(
        double(count) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// dxflib hands what it parses to these callbacks. Nothing is stored here, so its time is that of
// reading the file and making the calls, without building a drawing.
struct Counter : DL_CreationAdapter
{
    long blocks = 0;
    void addBlock(const DL_BlockData&) override { ++blocks; }
    void addLine(const DL_LineData&) override {}
    void addInsert(const DL_InsertData&) override {}
};

void BM_LoadChain_Dxflib(benchmark::State& state)
{
    const int count = int(state.range(0));
    const std::string& path = chainFile(count);
    for (auto _ : state)
    {
        Counter counter;
        DL_Dxf dxf;
        if (!dxf.in(path, &counter))
            state.SkipWithError("dxflib read failed");
        benchmark::DoNotOptimize(counter.blocks);
    }
    state.counters["us_per_block"] = benchmark::Counter(
        double(count) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One iteration per size, so each import is measured by a single pass.
BENCHMARK(BM_ImportChain_Ours)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_LoadChain_Dxflib)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (int count : {10000, 30000, 100000})
        std::remove(chainFile(count).c_str());
    return 0;
}
