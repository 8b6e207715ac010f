// Start-up's style libraries: five library folders of 200 files each loaded into their
// tables, beside plain reads of the same files (open, read every byte, close). Prints
// both and the ratio.
#include "core/FileString.h"
#include "platform/afx/File.h"
#include "platform/ui/MessageBox.h"
#include "styles/DimStyle.h"
#include "styles/HatchPattern.h"
#include "styles/LineType.h"
#include "styles/StyleIO.h"
#include "styles/Symbol.h"
#include "styles/TextStyle.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
// The count is for each of the five folders, so the fixture writes 1000 files. The load benchmark
// checks its table sizes against the same constant.
const int kFiles = 200;

// A symbol drawing as a block of bytes, standing in for the entity container.
class BlockObjects : public CSymbolObjects
{
public:
    std::unique_ptr<CSymbolObjects> Clone() const override { return std::make_unique<BlockObjects>(*this); }
    BOOL Load(CFile& file) override
    {
        // Reads back the one string that Save writes; the two have to stay in step.
        m_block = ReadCFileString(&file);
        return TRUE;
    }
    void Save(CFile& file) const override { WriteCFileString(&file, m_block); }
    // 400 times the letter x, so a symbol's contents have a fixed size.
    CString m_block = CString('x', 400);
};

// Writes the library files once into a temporary folder, which QTemporaryDir removes when the
// fixture is destroyed. Being a static in Shared(), it outlives both benchmarks.
struct Fixture
{
    QTemporaryDir dir;
    CString root;
    std::vector<CString> files;
    // root already ends in a slash and the result does too, so a file name can be appended
    // directly.
    CString Folder(const char* name) const { return root + name + "/"; }

    Fixture()
    {
        // Installed before the first Save, so a message raised while the files are written goes to
        // stderr and is answered at once.
        SetMessageBoxHandler(
            [](const CString& text, UINT)
            {
                std::fprintf(stderr, "%s\n", text.GetString());
                return IDOK;
            });
        // The factory is set before the first CSymbol is made below and stays set while the
        // benchmark loads the symbols.
        SymbolObjectsSeam().make = [] { return std::make_unique<BlockObjects>(); };
        root = CString::FromQString(dir.path()) + "/";
        for (const char* f : {"LinePatterns", "HatchStyles", "TextStyles", "DimensionStyles", "Symbols"})
            QDir().mkpath((root + f).ToQString());
        for (int i = 0; i < kFiles; ++i)
        {
            // Gives Style 000 to Style 199. The names differ, so no file overwrites another within
            // a folder.
            CString name = FormatString("Style %03i", i);
            CLineType lineType(name);
            lineType.solid = 0;
            // Six dashes of 1 to 6, with the last argument alternating between 0 and 1.
            for (int d = 0; d < 6; ++d)
                lineType.AddDash(1.0 + d, 0, d % 2);
            Save(lineType, "LinePatterns", name, ".lnp");

            CHatchPattern pattern;
            pattern.family = "Family";
            // Two lines, at angles 0 and 0.5, each with a line type of two dashes.
            for (int l = 0; l < 2; ++l)
            {
                CHatchLine* line = pattern.lines.AddNew();
                line->angle = l * 0.5;
                line->lineType->AddDash(2, 0, 1);
                line->lineType->AddDash(1, 0, 0);
            }
            Save(pattern, "HatchStyles", name, ".hst");

            CTextStyle text;
            Save(text, "TextStyles", name, ".tst");
            CDimStyle dim;
            Save(dim, "DimensionStyles", name, ".qst");
            CSymbol symbol;
            Save(symbol, "Symbols", name, ".dcs");
        }
    }

    // Works for any record with a const SaveToFile(path) that returns success. The path goes into
    // files, which the plain reads walk later; a failed write is reported on stderr and the loop
    // goes on.
    template <class Record>
    void Save(const Record& record, const char* folder, const CString& name, const char* ext)
    {
        CString path = Folder(folder) + name + ext;
        if (!record.SaveToFile(path))
            std::fprintf(stderr, "cannot write %s\n", path.GetString());
        files.push_back(path);
    }
};

Fixture& Shared()
{
    // Made on the first call. main makes that call before the run, so writing the files is not
    // timed.
    static Fixture fixture;
    return fixture;
}

void BM_LoadFiveLibraries(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        // New tables in every iteration, so each load starts from the same state. Building and
        // destroying them is part of the measured time.
        CLineTypeTable lineTypes;
        CHatchTable hatches;
        CTextStyleTable texts;
        CDimStyleTable dims;
        CSymbolTable symbols;
        lineTypes.LoadLibraryFolder(f.Folder("LinePatterns"));
        hatches.LoadLibraryFolder(f.Folder("HatchStyles"));
        texts.LoadLibraryFolder(f.Folder("TextStyles"));
        dims.LoadLibraryFolder(f.Folder("DimensionStyles"));
        symbols.LoadLibraryFolder(f.Folder("Symbols"));
        // The text and dimension tables must end with 201 entries, one more than their files, and
        // the other three with exactly 200. A file that fails to load therefore shows up as an
        // error and not as a faster time.
        if (lineTypes.GetSize() != kFiles || hatches.GetSize() != kFiles || texts.GetSize() != kFiles + 1 ||
            dims.GetSize() != kFiles + 1 || symbols.GetSize() != kFiles)
            state.SkipWithError("a library did not load whole");
        benchmark::DoNotOptimize(symbols.GetSize());
    }
}

void BM_PlainReadsOfTheSameFiles(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        size_t total = 0;
        // The same listing the libraries make, then every file read whole.
        const std::pair<const char*, const char*> folders[] = {{"LinePatterns", ".lnp"},
                                                               {"HatchStyles", ".hst"},
                                                               {"TextStyles", ".tst"},
                                                               {"DimensionStyles", ".qst"},
                                                               {"Symbols", ".dcs"}};
        // Listing is timed here too, because the libraries also have to find their files; without
        // it the ratio would charge that work to the loading side alone.
        for (const auto& [folder, ext] : folders)
            benchmark::DoNotOptimize(ListStyleFiles(f.Folder(folder), ext).size());
        // The paths are in the order of writing, one of each kind for style 0, then for style 1,
        // and so on: 1000 reads an iteration.
        for (const CString& path : f.files)
        {
            // A new string for each file, so no buffer is carried from one read to the next.
            std::string bytes;
            LoadFileBytes(path, bytes);
            total += bytes.size();
        }
        benchmark::DoNotOptimize(total);
    }
}

// Keeps the mean time per iteration of each run for the ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Aggregate rows and rows without iterations are passed over. Repetitions of a benchmark
        // share one name, so the last one's time stays. The figure is in the benchmark's own unit,
        // milliseconds for both here.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        // The base class still prints the usual table; without this call the console would show no
        // rows.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};
} // namespace

BENCHMARK(BM_LoadFiveLibraries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadsOfTheSameFiles)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Shared();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark left out by a filter has no entry, and operator[] then gives 0. The test below
    // skips the summary in that case, which also avoids dividing by zero.
    double load = reporter.times["BM_LoadFiveLibraries"];
    double plain = reporter.times["BM_PlainReadsOfTheSameFiles"];
    if (load > 0 && plain > 0)
        std::printf("five libraries of %i files: load %.3f ms, plain reads %.3f ms, ratio %.2f\n", kFiles,
                    load, plain, load / plain);
    benchmark::Shutdown();
    return 0;
}
