// Reading large ASCII DXF files into a store, and writing them back, beside dxflib reading
// the same files and writing the same entities. The files are made in a private temporary
// folder removed at the end: 1 000 000 LINEs (about 100 MB, and a quarter of it to see the
// time grow with the size), 100 000 LWPOLYLINEs of 20 vertices (about 100 MB) and 200 000
// TEXTs with 50 000 INSERTs as a common CAD program writes them (about 30 MB). Prints MB/s
// of both readers and writers, the ratios, and the store's peak memory and own byte count
// against the file size.
#include "dxf/DxfFile.h"

#include "platform/ui/MessageBox.h"

#include "ProcessMemory.h"

#include <benchmark/benchmark.h>
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Set by main before any benchmark runs, since every path is built from it.
std::string g_dir;

std::string filePath(const std::string& name)
{
    return g_dir + "/" + name;
}

// Gives 0 for a missing file as well as for an empty one. The functions that make the input files
// use this to tell whether a file is still to be written.
int64_t fileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? int64_t(st.st_size) : 0;
}

// Writes the file on the first call for a count and afterwards only returns its path. The
// benchmarks call it while passing arguments, before any timed loop starts, so making the file is
// never measured.
std::string linesFile(int count)
{
    const std::string path = filePath("lines" + std::to_string(count) + ".dxf");
    if (fileSize(path) > 0)
        return path;
    FILE* f = std::fopen(path.c_str(), "wb");
    // The count is the seed, so a file of a given size has the same contents in each run, but the
    // smaller file is not simply the start of the larger one.
    std::mt19937 rng{unsigned(count)};
    std::uniform_real_distribution<double> u(0, 1000);
    std::fputs("  0\nSECTION\n  2\nENTITIES\n", f);
    for (int i = 0; i < count; ++i)
        std::fprintf(f,
                     "  0\nLINE\n  8\n0\n 10\n%.6f\n 20\n%.6f\n 30\n%.6f\n 11\n%.6f\n 21\n%.6f\n 31\n%.6f\n",
                     u(rng), u(rng), u(rng), u(rng), u(rng), u(rng));
    std::fputs("  0\nENDSEC\n  0\nEOF\n", f);
    std::fclose(f);
    return path;
}

std::string polylinesFile()
{
    const std::string path = filePath("lwpolylines.dxf");
    if (fileSize(path) > 0)
        return path;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::mt19937 rng(20);
    std::uniform_real_distribution<double> u(0, 1000);
    std::fputs("  0\nSECTION\n  2\nENTITIES\n", f);
    for (int i = 0; i < 100000; ++i)
    {
        // Group 90 announces the 20 vertices written below, and 70 with value 1 marks the polyline
        // as closed.
        std::fputs("  0\nLWPOLYLINE\n  8\n0\n 90\n20\n 70\n1\n", f);
        // Each vertex is an x, a y and a bulge in group 42. Dividing by 4000 keeps the bulges
        // between 0 and 0.25, so the segments are shallow arcs.
        for (int k = 0; k < 20; ++k)
            std::fprintf(f, " 10\n%.9f\n 20\n%.9f\n 42\n%.6f\n", u(rng), u(rng), u(rng) / 4000);
    }
    std::fputs("  0\nENDSEC\n  0\nEOF\n", f);
    std::fclose(f);
    return path;
}

std::string textsFile()
{
    const std::string path = filePath("texts.dxf");
    if (fileSize(path) > 0)
        return path;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 1000);
    std::fputs("  0\nSECTION\n  2\nENTITIES\n", f);
    for (int i = 0; i < 200000; ++i)
    {
        // Group 5 is the handle in hexadecimal; 330 and 100 are the owner and the subclass markers
        // that a reader has to get past. The text is made from the index: i = 12345 gives POS
        // 123-45.
        std::fprintf(f,
                     "  0\nTEXT\n  5\n%X\n330\n1F\n100\nAcDbEntity\n  8\nTEXTS\n100\nAcDbText\n 10\n%.4f\n"
                     " 20\n%.4f\n 30\n0.0\n 40\n2.5\n  1\nPOS %d-%d\n100\nAcDbText\n",
                     0x100 + i, u(rng), u(rng), i / 100, i % 100);
        // Every fourth text is followed by an insert, 50000 in all. Their handles start at 40000
        // hex, above the last text handle, 100 + 199999 = 30E3F hex, so no two entities share one.
        if (i % 4 == 0)
            std::fprintf(f,
                         "  0\nINSERT\n  5\n%X\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n"
                         "  2\nMARK\n 10\n%.4f\n 20\n%.4f\n 30\n0.0\n",
                         0x40000 + i, u(rng), u(rng));
    }
    std::fputs("  0\nENDSEC\n  0\nEOF\n", f);
    std::fclose(f);
    return path;
}

// A polyline counts as one entity and its vertices as none. Nothing is kept, so dxflib is measured
// on parsing and callbacks alone.
struct Counter : DL_CreationAdapter
{
    long entities = 0;
    void addLine(const DL_LineData&) override { ++entities; }
    void addPolyline(const DL_PolylineData&) override { ++entities; }
    void addVertex(const DL_VertexData&) override {}
    void addText(const DL_TextData&) override { ++entities; }
    void addInsert(const DL_InsertData&) override { ++entities; }
};

// Throughput by benchmark name, filled by Reporter.
std::map<std::string, double> g_mbps;
// This map and the next are filled by readOurs under the same key, so summary can walk one and
// look up the other.
std::map<std::string, double> g_storeRatio;
std::map<std::string, double> g_storeBytes;

// Times the reading of one file into a new store, and records memory use in proportion to the file
// size. The key names the row that summary prints.
void readOurs(benchmark::State& state, const std::string& path, const std::string& key)
{
    const int64_t size = fileSize(path);
    double ratio = 0, own = 0;
    for (auto _ : state)
    {
        // VmHWM is the highest resident size the process has reached, so without a reset an
        // earlier and larger read would show through in this one. VmRSS is the size at the start,
        // which is taken off below to leave what this read added.
        ResetPeak();
        const int64_t before = StatusValue("VmRSS:");
        HDXF h = DxfCreateDrawing();
        if (!DxfReadFile(h, 0, path.c_str(), DxfProgressFn()))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(DxfEntityCount(h, 0));
        // Taken while the store still exists and before the clock is paused.
        const int64_t peak = StatusValue("VmHWM:") - before;
        // Asking for the store's own size and destroying the store are not part of reading, so
        // they stay out of the time.
        state.PauseTiming();
        // Both figures are overwritten in each iteration, so the last one is reported. A ratio of
        // 1.5 means that reading a 100 MB file raised the memory by 150 MB at its peak.
        ratio = double(peak) / double(size);
        own = double(DxfStoreBytes(h)) / double(size);
        DxfDestroyDrawing(h);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["peak_store_per_file_byte"] = ratio;
    g_storeRatio[key] = ratio;
    state.counters["store_bytes_per_file_byte"] = own;
    g_storeBytes[key] = own;
}

void readDxflib(benchmark::State& state, const std::string& path)
{
    const int64_t size = fileSize(path);
    for (auto _ : state)
    {
        Counter c;
        DL_Dxf dxf;
        if (!dxf.in(path, &c))
            state.SkipWithError("dxflib read failed");
        benchmark::DoNotOptimize(c.entities);
    }
    state.SetBytesProcessed(state.iterations() * size);
}

// The store is filled once before the loop, so only writing is timed.
void writeOurs(benchmark::State& state, const std::string& path)
{
    HDXF h = DxfCreateDrawing();
    DxfReadFile(h, 0, path.c_str(), DxfProgressFn());
    const std::string out = filePath("written.dxf");
    for (auto _ : state)
        DxfWriteFile(h, out.c_str(), DxfProgressFn());
    // The rate counts the bytes of the file produced, not of the one read, so the size has to be
    // taken before the file is removed.
    state.SetBytesProcessed(state.iterations() * fileSize(out));
    std::remove(out.c_str());
    DxfDestroyDrawing(h);
}

// dxflib writing the entities of the same store (lines and polylines, as the store holds
// them) as an R12 file, like ours.
void writeDxflib(benchmark::State& state, const std::string& path)
{
    HDXF h = DxfCreateDrawing();
    DxfReadFile(h, 0, path.c_str(), DxfProgressFn());
    const std::string out = filePath("written_dxflib.dxf");
    DXF_ENTITY e;
    // One buffer for the whole run; each DxfFindEntity call fills it and the entity record again,
    // so their values have to be used before the next call.
    auto d = std::make_unique<DXF_ENTITY_DATA>();
    for (auto _ : state)
    {
        DL_Dxf dxf;
        DL_WriterA* w = dxf.out(out.c_str(), DL_Codes::AC1009);
        if (!w)
        {
            state.SkipWithError("dxflib cannot write");
            break;
        }
        const DL_Attributes attributes("0", 256, -1, "BYLAYER", 1.0);
        w->sectionEntities();
        // Carries the position from the FIRST call to the NEXT calls. It is new in each iteration,
        // so each pass starts again at the first entity, and an id of 0 ends it.
        DxfContext ctx;
        for (int32_t id = DxfFindEntity(h, nullptr, &e, d.get(), DXF_FIND_FIRST, nullptr, &ctx); id;
             id = DxfFindEntity(h, nullptr, &e, d.get(), DXF_FIND_NEXT, nullptr, &ctx))
        {
            // The search is not limited to one kind, so the kind decides here which member of the
            // data to read. Entities other than lines and polylines are passed over.
            if (e.kind == DXF_LINE)
                dxf.writeLine(*w,
                              DL_LineData(d->line.start.x, d->line.start.y, d->line.start.z, d->line.end.x,
                                          d->line.end.y, d->line.end.z),
                              attributes);
            else if (e.kind == DXF_POLYLINE)
            {
                const DXF_POLYLINE_DATA& p = d->polyline;
                dxf.writePolyline(*w, DL_PolylineData(p.count, 0, 0, p.flags), attributes);
                // Goes from the highest index down to 0, each vertex with the bulge stored beside
                // it. For 20 vertices that is 19 to 0; a count of 0 writes none.
                for (int32_t i = p.count - 1; i >= 0; --i)
                    dxf.writeVertex(*w, DL_VertexData(p.vertices[i].x, p.vertices[i].y, p.vertices[i].z,
                                                      p.vertices[i].bulge));
                dxf.writePolylineEnd(*w);
            }
        }
        w->sectionEnd();
        w->dxfEOF();
        // Closing flushes the file within the timed part, and its size is read after the loop. The
        // writer is the caller's to delete.
        w->close();
        delete w;
    }
    state.SetBytesProcessed(state.iterations() * fileSize(out));
    std::remove(out.c_str());
    DxfDestroyDrawing(h);
}

void BM_ReadLines_Ours(benchmark::State& s)
{
    // The count becomes part of the key, as in lines250000, so the two sizes get separate rows in
    // the summary.
    readOurs(s, linesFile(int(s.range(0))), "lines" + std::to_string(s.range(0)));
}
void BM_ReadLines_Dxflib(benchmark::State& s)
{
    readDxflib(s, linesFile(int(s.range(0))));
}
void BM_ReadLwPolylines_Ours(benchmark::State& s)
{
    readOurs(s, polylinesFile(), "lwpolylines");
}
void BM_ReadLwPolylines_Dxflib(benchmark::State& s)
{
    readDxflib(s, polylinesFile());
}
void BM_ReadTexts_Ours(benchmark::State& s)
{
    readOurs(s, textsFile(), "texts");
}
void BM_ReadTexts_Dxflib(benchmark::State& s)
{
    readDxflib(s, textsFile());
}
void BM_WriteLines_Ours(benchmark::State& s)
{
    // Uses the larger of the two line files, the same one that the reading benchmark makes.
    writeOurs(s, linesFile(1000000));
}
void BM_WriteLwPolylines_Ours(benchmark::State& s)
{
    writeOurs(s, polylinesFile());
}
void BM_WriteLines_Dxflib(benchmark::State& s)
{
    writeDxflib(s, linesFile(1000000));
}
void BM_WriteLwPolylines_Dxflib(benchmark::State& s)
{
    writeDxflib(s, polylinesFile());
}

// Each Arg becomes part of the name, as in BM_ReadLines_Ours/250000, and the table in summary has
// to spell it the same way.
BENCHMARK(BM_ReadLines_Ours)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ReadLines_Dxflib)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ReadLwPolylines_Ours)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ReadLwPolylines_Dxflib)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ReadTexts_Ours)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ReadTexts_Dxflib)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_WriteLines_Ours)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_WriteLwPolylines_Ours)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_WriteLines_Dxflib)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_WriteLwPolylines_Dxflib)->Unit(benchmark::kMillisecond)->MinTime(2);

// Keeps each run's throughput for the summary.
class Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
        {
            auto it = r.counters.find("bytes_per_second");
            if (it == r.counters.end())
                continue;
            std::string name = r.benchmark_name();
            // Cuts off the suffix that MinTime adds: BM_ReadLines_Ours/250000/min_time:2.000
            // becomes BM_ReadLines_Ours/250000. A name without the suffix is kept whole.
            name = name.substr(0, name.find("/min_time:"));
            g_mbps[name] = double(it->second) / 1e6;
        }
    }
};

void summary()
{
    std::printf("\nMB/s (ours / dxflib, ratio):\n");
    // These names are the keys that Reporter stores, so a renamed benchmark or a changed Arg has
    // to be changed here too.
    const std::pair<const char*, const char*> pairs[] = {
        {"BM_ReadLines_Ours/250000", "BM_ReadLines_Dxflib/250000"},
        {"BM_ReadLines_Ours/1000000", "BM_ReadLines_Dxflib/1000000"},
        {"BM_ReadLwPolylines_Ours", "BM_ReadLwPolylines_Dxflib"},
        {"BM_ReadTexts_Ours", "BM_ReadTexts_Dxflib"},
        {"BM_WriteLines_Ours", "BM_WriteLines_Dxflib"},
        {"BM_WriteLwPolylines_Ours", "BM_WriteLwPolylines_Dxflib"},
    };
    for (const auto& [ours, peer] : pairs)
    {
        // A benchmark that did not run has no entry and reads as 0, and a peer of 0 gives a ratio
        // of 0.00 without dividing.
        const double a = g_mbps[ours], b = g_mbps[peer];
        std::printf("  %-28s %8.1f   dxflib %8.1f   ratio %6.2f\n", ours, a, b, b > 0 ? a / b : 0.0);
    }
    std::printf("Peak store memory and the store's own bytes per file byte:\n");
    for (const auto& [key, ratio] : g_storeRatio)
        std::printf("  %-28s %6.2f   own %6.2f\n", key.c_str(), ratio, g_storeBytes[key]);
}

} // namespace

int main(int argc, char** argv)
{
    // mkdtemp writes the chosen name into this array, so it has to be writable.
    char dir[] = "/tmp/bench_dxf_file.XXXXXX";
    if (!mkdtemp(dir))
        return 1;
    g_dir = dir;
    // Answers any message box with yes at once, so that no question stops the run.
    SetMessageBoxHandler([](const CString&, UINT) { return IDYES; });
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    summary();
    // Has to name every file that the functions above can make, since rmdir fails on a folder that
    // is not empty. Removing one that a filtered run never made does nothing.
    for (const char* name : {"lines250000.dxf", "lines1000000.dxf", "lwpolylines.dxf", "texts.dxf",
                             "written.dxf", "written_dxflib.dxf"})
        std::remove(filePath(name).c_str());
    rmdir(dir);
    return 0;
}
