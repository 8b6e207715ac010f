// The project settings file: 500 sections of 20 keys, loaded, queried 10 000 times and
// saved with CIniFile's in-memory mode, and the same work with QSettings in INI format.
#include "core/IniFile.h"
#include "platform/afx/String.h"

#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace
{
// Times loading, querying and saving one settings file through CIniFile and through QSettings. A
// shared fixture writes the input with CIniFile into a temporary folder, and both libraries read
// that same file, while each saving benchmark writes to an output of its own. RunGets drives the
// lookups for both sides, taking the library's getter as a callable. The separate query benchmarks
// prepare their names beforehand, whereas the full cycles also format them inside the timed loop.
const int kSections = 500;
const int kKeys = 20;
// Equal to kSections * kKeys, so one run of gets reads each key exactly once.
const int kGets = 10000;

CString SectionName(int i)
{
    return FormatString("Ordinata_%i", i);
}
// Pads to two digits, so key 7 is Key07. QtKey must give the same spelling, or the QSettings
// lookups would miss.
CString KeyName(int k)
{
    return FormatString("Key%02i", k);
}

// Folder and settings file shared by every benchmark of the run.
struct Fixture
{
    QTemporaryDir dir;
    CString path;

    Fixture()
    {
        path = CString::FromQString(dir.filePath("Settings.ini"));
        CIniFile ini(path, 1);
        // The values are all different, since k stays below the step of 100: section 3, key 4
        // holds 304.125. The fraction 0.125 is exact in binary.
        for (int s = 0; s < kSections; ++s)
            for (int k = 0; k < kKeys; ++k)
                ini.WriteDouble(SectionName(s), KeyName(k), s * 100.0 + k + 0.125);
        if (!ini.Save())
            std::fprintf(stderr, "cannot write %s\n", path.GetString());
    }
    CString Output(const char* name) const { return CString::FromQString(dir.filePath(name)); }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

// The gets walk the file section by section, as a project load does.
template <class Get> double RunGets(Get get)
{
    double sum = 0;
    for (int i = 0; i < kGets; ++i)
        sum += get((i / kKeys) % kSections, i % kKeys);
    return sum;
}

void BM_CIniFile_Load(benchmark::State& state)
{
    for (auto _ : state)
    {
        // A new object for each pass makes every load start from an empty one.
        CIniFile ini(Shared().path, 1);
        benchmark::DoNotOptimize(ini.Load());
    }
}

void BM_CIniFile_Get10000(benchmark::State& state)
{
    CIniFile ini(Shared().path, 1);
    ini.Load();
    // Names are formatted ahead of the loop, so that only the lookups are timed.
    std::vector<CString> sections, keys;
    for (int s = 0; s < kSections; ++s)
        sections.push_back(SectionName(s));
    for (int k = 0; k < kKeys; ++k)
        keys.push_back(KeyName(k));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            RunGets([&](int s, int k) { return ini.GetDouble(sections[s], keys[k], 0.0); }));
}

void BM_CIniFile_Save(benchmark::State& state)
{
    CIniFile ini(Shared().path, 1);
    ini.Load();
    CIniFile out(Shared().Output("cini-out.ini"), 1);
    out.Load();
    for (int s = 0; s < kSections; ++s)
        for (int k = 0; k < kKeys; ++k)
            out.WriteString(SectionName(s), KeyName(k), ini.GetString(SectionName(s), KeyName(k), ""));
    for (auto _ : state)
        benchmark::DoNotOptimize(out.Save());
}

void BM_CIniFile_LoadGetSave(benchmark::State& state)
{
    // Unlike the separate benchmarks, each pass here covers the whole cycle, including name
    // formatting and copying every key to the output.
    CString output = Shared().Output("cini-cycle.ini");
    for (auto _ : state)
    {
        CIniFile ini(Shared().path, 1);
        ini.Load();
        benchmark::DoNotOptimize(
            RunGets([&](int s, int k) { return ini.GetDouble(SectionName(s), KeyName(k), 0.0); }));
        CIniFile out(output, 1);
        // The names written come from the section and key objects, not from the map keys, which
        // are left unused.
        for (const auto& [folded, section] : ini.Sections())
            for (const auto& [k, key] : section->Keys())
                out.WriteString(section->GetName(), key->GetName(), key->GetValue());
        benchmark::DoNotOptimize(out.Save());
    }
}

// QSettings takes the part before the slash as the group, which is the section in an INI file. The
// second arg pads to width 2 in base 10 with zeros: section 3, key 7 gives Ordinata_3/Key07.
QString QtKey(int s, int k)
{
    return QStringLiteral("Ordinata_%1/Key%2").arg(s).arg(k, 2, 10, QLatin1Char('0'));
}

void BM_QSettings_Load(benchmark::State& state)
{
    QString path = Shared().path.ToQString();
    for (auto _ : state)
    {
        QSettings settings(path, QSettings::IniFormat);
        // QSettings reads on first access.
        benchmark::DoNotOptimize(settings.childGroups().size());
    }
}

void BM_QSettings_Get10000(benchmark::State& state)
{
    QSettings settings(Shared().path.ToQString(), QSettings::IniFormat);
    // A flat list in section order, indexed as s * kKeys + k: section 2, key 7 is entry 47.
    std::vector<QString> keys;
    for (int s = 0; s < kSections; ++s)
        for (int k = 0; k < kKeys; ++k)
            keys.push_back(QtKey(s, k));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            RunGets([&](int s, int k) { return settings.value(keys[s * kKeys + k]).toDouble(); }));
}

void BM_QSettings_Save(benchmark::State& state)
{
    QSettings in(Shared().path.ToQString(), QSettings::IniFormat);
    QSettings out(Shared().Output("qt-out.ini").ToQString(), QSettings::IniFormat);
    for (const QString& key : in.allKeys())
        out.setValue(key, in.value(key));
    // Writes the full copy before timing starts, so each timed sync has just the one changed value
    // pending.
    out.sync();
    int n = 0;
    for (auto _ : state)
    {
        // QSettings writes only what changed: change one value so that every sync writes.
        out.setValue(QStringLiteral("Ordinata_0/Key00"), ++n);
        out.sync();
    }
}

void BM_QSettings_LoadGetSave(benchmark::State& state)
{
    QString path = Shared().path.ToQString();
    QString output = Shared().Output("qt-cycle.ini").ToQString();
    for (auto _ : state)
    {
        QSettings in(path, QSettings::IniFormat);
        benchmark::DoNotOptimize(RunGets([&](int s, int k) { return in.value(QtKey(s, k)).toDouble(); }));
        // QSettings merges with a file that is already there, so the previous pass's output is
        // removed to make each pass start from nothing.
        QFile::remove(output);
        QSettings out(output, QSettings::IniFormat);
        for (const QString& key : in.allKeys())
            out.setValue(key, in.value(key));
        // Forces the write here; otherwise it would wait for the event loop or the destructor.
        out.sync();
    }
}
} // namespace

BENCHMARK(BM_CIniFile_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CIniFile_Get10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CIniFile_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CIniFile_LoadGetSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSettings_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSettings_Get10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSettings_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSettings_LoadGetSave)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
