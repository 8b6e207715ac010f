// Reading speed of the kernel's DXF reader on a generated 50 MB drawing (100 000 LINEs and
// large POLYLINEs with bulges) and on its binary twin. The group scan alone is measured
// too, as the ceiling the reader's own work is compared with.
#include "geokernel/GeoDxfReader.h"
#include "geokernel/GeoDxfStream.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace
{

// readCurves expects one curve per LINE and one per POLYLINE, 100014 in all, whatever the number
// of vertices.
constexpr int kLines = 100000;
constexpr int kPolylines = 14;
constexpr int kVertices = 50000;

// Writes the same groups in either encoding. In binary a group code takes a single byte, so codes
// here must stay below 256.
struct Writer
{
    FILE* f;
    bool binary;

    void group(int code, const char* text)
    {
        if (binary)
        {
            std::fputc(code, f);
            // The extra byte is the terminating zero, which marks the end of a string in the
            // binary form.
            std::fwrite(text, 1, std::strlen(text) + 1, f);
        }
        else
        {
            std::fprintf(f, "%3d\n%s\n", code, text);
        }
    }
    void real(int code, double v)
    {
        if (binary)
        {
            // The bits are copied out and written lowest byte first, so the file does not depend
            // on the byte order of the machine. The text form below rounds to six decimals, so its
            // coordinates can differ slightly from the binary ones.
            uint64_t bits;
            std::memcpy(&bits, &v, 8);
            std::fputc(code, f);
            for (int i = 0; i < 8; ++i)
                std::fputc(int(bits >> (8 * i) & 0xff), f);
        }
        else
        {
            std::fprintf(f, "%3d\n%.6f\n", code, v);
        }
    }
    void integer(int code, int v)
    {
        if (binary)
        {
            std::fputc(code, f);
            // Two bytes, low one first: 300 would be written as 0x2c, 0x01. Larger values would
            // lose their upper bits.
            std::fputc(v & 0xff, f);
            std::fputc(v >> 8 & 0xff, f);
        }
        else
        {
            std::fprintf(f, "%3d\n%d\n", code, v);
        }
    }
};

void generate(const std::string& path, bool binary)
{
    Writer w{std::fopen(path.c_str(), "wb"), binary};
    // The length is given outright because the signature contains a zero byte: 18 letters and
    // spaces, CR, LF, 0x1a and the zero make 22.
    if (binary)
        std::fwrite("AutoCAD Binary DXF\r\n\x1a\0", 1, 22, w.f);
    w.group(0, "SECTION");
    w.group(2, "ENTITIES");
    // The fixed seed makes both calls produce the same drawing, so the text and binary timings
    // compare like with like.
    uint32_t seed = 12345;
    auto next = [&seed]
    {
        // Unsigned overflow wraps, which this generator relies on. The upper 24 bits are scaled to
        // 0 up to but not including 1000: 8388608 after the shift gives 500.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1 << 24) * 1000.0;
    };
    for (int i = 0; i < kLines; ++i)
    {
        w.group(0, "LINE");
        w.group(8, i % 2 ? "RIBS" : "SPARS");
        w.integer(62, 1 + i % 7);
        w.real(10, next());
        w.real(20, next());
        w.real(30, 0.0);
        w.real(11, next());
        w.real(21, next());
        w.real(31, 0.0);
    }
    for (int p = 0; p < kPolylines; ++p)
    {
        w.group(0, "POLYLINE");
        w.group(8, "OUTLINE");
        w.integer(66, 1);
        // Alternates open and closed polylines.
        w.integer(70, p % 2);
        for (int i = 0; i < kVertices; ++i)
        {
            w.group(0, "VERTEX");
            w.group(8, "OUTLINE");
            w.real(10, next());
            w.real(20, next());
            w.real(30, 0.0);
            // Every fourth vertex starts an arc. A bulge is the tangent of a quarter of the arc's
            // angle, so 0.25 is about 56 degrees.
            if (i % 4 == 0)
                w.real(42, 0.25);
        }
        w.group(0, "SEQEND");
        w.group(8, "OUTLINE");
    }
    w.group(0, "ENDSEC");
    w.group(0, "EOF");
    std::fclose(w.f);
}

struct Files
{
    std::string folder, ascii, binary;
    Files()
    {
        const char* base = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the X's in place, so it
        // needs the string's own writable buffer, and the folder name is taken from it afterwards.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/bench_dxf_XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("no private temporary folder");
        folder = pattern;
        ascii = folder + "/drawing.dxf";
        binary = folder + "/drawing_binary.dxf";
        generate(ascii, false);
        generate(binary, true);
    }
    ~Files() { std::filesystem::remove_all(folder); }
};

// The drawings are generated on the first call, which happens while the argument for readCurves or
// scanGroups is evaluated, before any timing. The folder is removed when the program exits
// normally.
const Files& files()
{
    static const Files f;
    return f;
}

// Each iteration times the whole cycle of opening, reading, freeing and closing. The file size
// turns that into bytes per second.
void readCurves(benchmark::State& state, const std::string& path)
{
    const auto size = int64_t(std::filesystem::file_size(path));
    for (auto _ : state)
    {
        GeoDxfFile* h = GeoDxfOpen(path.c_str(), GEO_DXF_READ);
        GeoDxfSeek(h, nullptr, GEO_DXF_SEEK_BLOCK);
        GeoList* curves = GeoDxfReadCurves(h, nullptr, nullptr);
        // A wrong count or a bad status marks the benchmark as failed, but control still goes on
        // to free the list and close the file.
        if (GeoListCount(curves) != kLines + kPolylines || GeoDxfReadStatus(h) != 0)
            state.SkipWithError("wrong curve count");
        GeoListFree(curves, [](void* c) { GeoCurveFree(static_cast<GeoCurve*>(c)); });
        GeoDxfClose(h);
    }
    state.SetBytesProcessed(state.iterations() * size);
}

// Codes and values walked without building anything: the pace of the scanner alone.
void scanGroups(benchmark::State& state, const std::string& path)
{
    const auto size = int64_t(std::filesystem::file_size(path));
    for (auto _ : state)
    {
        GeoDxfFile* h = GeoDxfOpen(path.c_str(), GEO_DXF_READ);
        int code, groups = 0;
        // The code must be read first, since skipping the value depends on it. Only groups with
        // both parts are counted, and the walk stops at the first call that fails.
        while (GeoDxfNextCode(h, &code) && GeoDxfSkipValue(h, code))
            ++groups;
        benchmark::DoNotOptimize(groups);
        GeoDxfClose(h);
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void BM_DxfReadCurvesAscii(benchmark::State& state)
{
    readCurves(state, files().ascii);
}
void BM_DxfReadCurvesBinary(benchmark::State& state)
{
    readCurves(state, files().binary);
}
void BM_DxfScanGroupsAscii(benchmark::State& state)
{
    scanGroups(state, files().ascii);
}
void BM_DxfScanGroupsBinary(benchmark::State& state)
{
    scanGroups(state, files().binary);
}

} // namespace

BENCHMARK(BM_DxfReadCurvesAscii)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_DxfReadCurvesBinary)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_DxfScanGroupsAscii)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_DxfScanGroupsBinary)->Unit(benchmark::kMillisecond)->MinTime(3);

BENCHMARK_MAIN();
