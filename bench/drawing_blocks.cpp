// Container blocks of 10 000, 100 000 and 1 000 000 mixed entities written and read, to
// memory and to a file, beside plain I/O of the same bytes. MB/s is bytes_per_second,
// entities/s is items_per_second; the plain rows move the block's bytes unparsed.
#include "core/MioMemFile.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/afx/File.h"
#include "platform/ui/MessageBox.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Lines, polylines of six vertices, circles, arcs and points in turn.
std::unique_ptr<CGVKCurves> MakeMixed(int count)
{
    auto c = std::make_unique<CGVKCurves>();
    for (int i = 0; i < count; ++i)
    {
        CCadObject* o = c->AddNew();
        // Integer division gives rows of 1000: i = 12345 stands at (345, 12). As 1000 is a
        // multiple of 5, each column holds one kind.
        const double x = i % 1000;
        const double y = i / 1000;
        switch (i % 5)
        {
        case 0:
            o->type = CAD_OBJ_LINE;
            o->SetLineSegment(x, y, x + 0.5, y + 0.5);
            break;
        case 1:
            o->BeginPolyline(x, y);
            // Five more points after the start make six vertices, zigzagging by 0.2.
            for (int k = 1; k < 6; ++k)
                o->AppendPoint(x + k * 0.1, y + (k % 2) * 0.2);
            break;
        case 2:
            o->type = CAD_OBJ_CIRCLE;
            o->SetCircle({x, y}, 0.3);
            break;
        case 3:
            // All three points lie 0.2 from (x + 0.2, y), so this is a half circle.
            o->SetArcThreePoints({x, y}, {x + 0.2, y + 0.2}, {x + 0.4, y});
            break;
        default:
        {
            CCadPointParams p;
            p.x = x;
            p.y = y;
            o->SetPointObject(p);
        }
        }
    }
    return c;
}

// Builds each size once and keeps it until the process ends. Callers fetch it before their timed
// loop, so the building is not measured.
CGVKCurves& Mixed(int count)
{
    static std::map<int, std::unique_ptr<CGVKCurves>> cache;
    auto& slot = cache[count];
    if (!slot)
        slot = MakeMixed(count);
    return *slot;
}

// An empty string means not built yet. The returned reference stays valid when other sizes are
// added, because a map does not move its elements; VsPlain relies on this.
const std::string& BlockBytes(int count)
{
    static std::map<int, std::string> cache;
    std::string& bytes = cache[count];
    if (bytes.empty())
    {
        CMioMemFile f(1 << 20);
        // The reading benchmark sets the same flag on its memory file, so both directions use one
        // setting.
        f.m_bFileImage = 1;
        Mixed(count).Save(&f, FALSE, FALSE);
        bytes.assign(reinterpret_cast<const char*>(f.GetData()), static_cast<size_t>(f.GetLength()));
    }
    return bytes;
}

// The process id keeps two runs at the same time from sharing a file.
std::string TempPath()
{
    return "/tmp/bench_drawing_blocks." + std::to_string(getpid()) + ".bin";
}

// Seconds of one plain move of the bytes: a copy in memory, or a write and read of a file.
double PlainSeconds(const std::string& bytes, bool file)
{
    const auto start = std::chrono::steady_clock::now();
    // The result is the mean of five rounds. Allocating the buffers is part of the time, and so is
    // deleting the file.
    constexpr int kRounds = 5;
    for (int r = 0; r < kRounds; ++r)
    {
        if (!file)
        {
            std::vector<char> copy(bytes.begin(), bytes.end());
            benchmark::DoNotOptimize(copy.data());
            continue;
        }
        // The suffix keeps this file apart from the block file of the benchmark being measured.
        const std::string path = TempPath() + ".plain";
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        std::vector<char> back(bytes.size());
        f = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(back.data(), 1, back.size(), f));
        std::fclose(f);
        ::unlink(path.c_str());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

// Time per iteration of a block loop against the plain move of its bytes.
struct VsPlain
{
    benchmark::State& state;
    const std::string& bytes;
    bool file;
    // The clock starts when the object is created, so it has to be declared right before the loop,
    // after all preparation.
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    ~VsPlain()
    {
        // Elapsed wall time per iteration; the lower bound of 1 avoids dividing by zero.
        const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                            static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["plain_ms"] = PlainSeconds(bytes, file) * 1e3;
        // A loop of 40 ms against a plain move of 8 ms gives 5. The plain move is timed afresh
        // here, so the ratio can differ slightly from one computed with plain_ms.
        state.counters["x_plain"] = each / std::max(PlainSeconds(bytes, file), 1e-12);
    }
};

// Takes totals over all iterations, from which the library derives the rates: 10 iterations of 10
// 000 entities count as 100 000 items. Call it after the loop, when the iteration count is final.
void Count(benchmark::State& state, int count, size_t bytes)
{
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_WriteMemory(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    CGVKCurves& c = Mixed(n);
    const size_t size = BlockBytes(n).size();
    {
        // The inner block ends the measurement before the totals are set.
        VsPlain vs{state, BlockBytes(n), false};
        for (auto _ : state)
        {
            // Created anew each time, so growing the buffer is part of the cost of writing.
            CMioMemFile f(1 << 20);
            f.m_bFileImage = 1;
            c.Save(&f, FALSE, FALSE);
            benchmark::DoNotOptimize(f.GetLength());
        }
    }
    Count(state, n, size);
}

void BM_ReadMemory(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::string& bytes = BlockBytes(n);
    VsPlain vs{state, bytes, false};
    for (auto _ : state)
    {
        // The length is passed as a 32-bit UINT, so a block must stay below 4 GiB.
        CMioMemFile f(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()), 0);
        f.m_bFileImage = 1;
        // A fresh drawing per iteration; its destruction is timed along with the load.
        CGVKCurves c;
        // A failed load marks the row as an error, so its time is not taken for a valid result.
        if (!c.Load(&f, FALSE, TRUE, FALSE, FALSE))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(c.GetSize());
    }
    Count(state, n, bytes.size());
}

void BM_WriteFile(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    CGVKCurves& c = Mixed(n);
    const std::string path = TempPath();
    const size_t size = BlockBytes(n).size();
    {
        VsPlain vs{state, BlockBytes(n), true};
        for (auto _ : state)
        {
            CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
            c.Save(&f, FALSE, FALSE);
            // Closing inside the loop makes it part of the measured write.
            f.Close();
        }
    }
    ::unlink(path.c_str());
    Count(state, n, size);
}

void BM_ReadFile(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::string& bytes = BlockBytes(n);
    const std::string path = TempPath();
    {
        // The braces end the writer's life before the first read opens the file, and before the
        // clock of VsPlain starts.
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        f.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    }
    VsPlain vs{state, bytes, true};
    for (auto _ : state)
    {
        CFile f(path.c_str(), CFile::modeRead);
        CGVKCurves c;
        if (!c.Load(&f, FALSE, TRUE, FALSE, FALSE))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(c.GetSize());
    }
    ::unlink(path.c_str());
    Count(state, n, bytes.size());
}

// The same bytes without the records: one copy into memory, one write and read of a file.
void BM_PlainMemory(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::string& bytes = BlockBytes(n);
    for (auto _ : state)
    {
        std::vector<char> copy(bytes.begin(), bytes.end());
        benchmark::DoNotOptimize(copy.data());
    }
    Count(state, n, bytes.size());
}

void BM_PlainFile(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::string& bytes = BlockBytes(n);
    const std::string path = TempPath();
    // Allocated once outside the loop, whereas PlainSeconds allocates in every round, so this row
    // and plain_ms need not agree exactly.
    std::vector<char> back(bytes.size());
    for (auto _ : state)
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        f = std::fopen(path.c_str(), "rb");
        size_t got = std::fread(back.data(), 1, back.size(), f);
        std::fclose(f);
        benchmark::DoNotOptimize(got);
    }
    ::unlink(path.c_str());
    Count(state, n, bytes.size());
}

// The argument arrives in each benchmark as state.range(0), the number of entities.
void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}
} // namespace

BENCHMARK(BM_WriteMemory)->Apply(Sizes);
BENCHMARK(BM_PlainMemory)->Apply(Sizes);
BENCHMARK(BM_ReadMemory)->Apply(Sizes);
BENCHMARK(BM_WriteFile)->Apply(Sizes);
BENCHMARK(BM_ReadFile)->Apply(Sizes);
BENCHMARK(BM_PlainFile)->Apply(Sizes);

int main(int argc, char** argv)
{
    // Messages go to stderr and are answered with OK, so an unattended run does not wait for a
    // user. Installed before any benchmark can raise one.
    SetMessageBoxHandler(
        [](const CString& text, UINT)
        {
            std::fprintf(stderr, "%s\n", text.GetString());
            return IDOK;
        });
    // Takes the library's own options out of argv before the run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
