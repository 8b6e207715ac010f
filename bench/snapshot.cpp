// Packing and unpacking of undo snapshots of drawing-sized buffers.
#include "core/MemSnapshot.h"
#include "platform/afx/BinaryIO.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

namespace
{
// A serialised drawing: entity records with a type, an id, a layer name, attributes and
// polyline vertices along a wavy outline (doubles with measurement noise).
std::vector<BYTE> DrawingImage(size_t size)
{
    CMioMemFile file(static_cast<UINT>(size + 4096));
    // The fixed seed gives the same bytes on every run, so pack ratios can be compared between
    // runs.
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0.0, 0.05);
    std::uniform_int_distribution<int> vertices(4, 60);
    const char* layers[] = {"0", "Ribs", "Spars", "Formers", "Dimensions", "Holes"};
    DWORD id = 1;
    // A record takes at most 36 + 60 * 24 = 1476 bytes, so the last one overruns size by less than
    // that.
    while (file.GetLength() < size)
    {
        WriteWord(file, static_cast<WORD>(1 + id % 7));
        WriteDWord(file, id++);
        // id was already advanced by the write above: the first record stores id 1 and type 2, but
        // takes layers[2], "Spars".
        const char* layer = layers[id % 6];
        WriteInt32(file, static_cast<std::int32_t>(std::strlen(layer)));
        file.Write(layer, static_cast<UINT>(std::strlen(layer)));
        WriteInt32(file, static_cast<std::int32_t>(id % 256));
        WriteDouble(file, 0.25);
        int n = vertices(rng);
        WriteInt32(file, n);
        // Places the outlines on a grid, 100 to a row: id 101 starts at (12.5, 8).
        double x0 = (id % 100) * 12.5, y0 = (id / 100) * 8.0;
        for (int i = 0; i < n; ++i)
        {
            double t = i * 0.1;
            WriteDouble(file, x0 + 40 * std::cos(t) + noise(rng));
            WriteDouble(file, y0 + 15 * std::sin(2 * t) + noise(rng));
            // Only two values occur here, which puts repeated bytes between the noisy coordinates.
            WriteDouble(file, i % 5 == 0 ? 0.414 : 0.0);
        }
    }
    // Cuts the image to exactly size bytes, if need be in the middle of a record; the loop has
    // made sure that many exist.
    std::vector<BYTE> bytes(file.GetData(), file.GetData() + size);
    return bytes;
}

void Fill(CMemSnapshot& s, const std::vector<BYTE>& bytes)
{
    s.CreateFile(static_cast<UINT>(bytes.size()))->Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

void BM_Pack(benchmark::State& state)
{
    std::vector<BYTE> bytes = DrawingImage(static_cast<size_t>(state.range(0)));
    UINT packed = 0;
    for (auto _ : state)
    {
        // Pack needs a newly filled snapshot each time, so filling is kept out of the timing. The
        // snapshot's destruction at the end of the body is timed.
        state.PauseTiming();
        CMemSnapshot s;
        Fill(s, bytes);
        state.ResumeTiming();
        s.Pack();
        packed = s.GetPackedLength();
        benchmark::DoNotOptimize(packed);
    }
    // Throughput counts the unpacked bytes, here and in BM_Unpack, so the two rates can be
    // compared.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.counters["ratio"] = static_cast<double>(bytes.size()) / packed;
}

void BM_Unpack(benchmark::State& state)
{
    std::vector<BYTE> bytes = DrawingImage(static_cast<size_t>(state.range(0)));
    CMemSnapshot source;
    Fill(source, bytes);
    source.Pack();
    // The archive is taken once, after Pack, and the output buffer has the original length; the
    // loop times unpacking alone, without allocating that buffer.
    std::vector<BYTE> archive = source.GetPackedData();
    std::vector<BYTE> out(bytes.size());
    for (auto _ : state)
    {
        bool ok = UnpackSnapshotEntry(archive, out.data(), static_cast<UINT>(out.size()));
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.counters["ratio"] = static_cast<double>(bytes.size()) / archive.size();
}
} // namespace

BENCHMARK(BM_Pack)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unpack)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
