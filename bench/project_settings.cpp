// Reading and writing the settings file of a project of 200 formers, 50 angled formers and
// 5 000 keys of lists not read yet, beside the settings store loading and saving the same
// file alone. The summary prints both times and their ratio.
#include "ScratchFolder.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "project/Progetto.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

namespace
{
// The file, written once.
const std::string& SettingsFile()
{
    static const std::string path = []
    {
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
        g_strUserDataFolder = Folder().c_str();
        const std::string p = Folder() + "Settings.ini";
        CProgetto project;
        for (int i = 0; i < 200; ++i)
            project.Formers.AddNew()->PosPerc = i / 200.0;
        for (int i = 0; i < 50; ++i)
            project.FormersAngled.AddNew()->PosPerc = i / 50.0;
        CIniFile ini(p.c_str(), 1);
        project.WriteSettings(ini);
        for (int i = 0; i < 5000; ++i)
            ini.WriteString(FormatString("WingSlots_#%i", i / 50), FormatString("Key%i", i), "12.5");
        ini.Save();
        return p;
    }();
    return path;
}

std::map<std::string, double>& Times()
{
    static std::map<std::string, double> times;
    return times;
}

void BM_ProjectLoad(benchmark::State& state)
{
    const std::string& path = SettingsFile();
    for (auto _ : state)
    {
        CIniFile ini(path.c_str(), 1);
        ini.Load();
        CProgetto project;
        project.ReadSettings(ini, true);
        benchmark::DoNotOptimize(project.Formers.GetSize());
    }
}

void BM_StoreLoad(benchmark::State& state)
{
    const std::string& path = SettingsFile();
    for (auto _ : state)
    {
        CIniFile ini(path.c_str(), 1);
        benchmark::DoNotOptimize(ini.Load());
    }
}

void BM_ProjectSave(benchmark::State& state)
{
    CIniFile source(SettingsFile().c_str(), 1);
    source.Load();
    CProgetto project;
    project.ReadSettings(source, true);
    const std::string out = Folder() + "out.ini";
    for (auto _ : state)
    {
        CIniFile ini(out.c_str(), 1);
        project.WriteSettings(ini);
        benchmark::DoNotOptimize(ini.Save());
    }
}

void BM_StoreSave(benchmark::State& state)
{
    CIniFile ini(SettingsFile().c_str(), 1);
    ini.Load();
    const std::string out = Folder() + "out.ini";
    for (auto _ : state)
    {
        CIniFile copy(out.c_str(), 1);
        for (const auto& [sk, section] : ini.Sections())
            for (const auto& [kk, key] : section->Keys())
                copy.WriteString(section->GetName(), key->GetName(), key->GetValue());
        benchmark::DoNotOptimize(copy.Save());
    }
}

class PairReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            Times()[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::pair<const char*, const char*> pairs[] = {{"BM_ProjectLoad", "BM_StoreLoad"},
                                                             {"BM_ProjectSave", "BM_StoreSave"}};
        std::printf("\n%-16s %12s %-14s %12s %8s\n", "project", "ms", "store", "ms", "ratio");
        for (const auto& [model, peer] : pairs)
        {
            auto a = Times().find(model), b = Times().find(peer);
            if (a == Times().end() || b == Times().end() || b->second <= 0)
                continue;
            std::printf("%-16s %12.2f %-14s %12.2f %8.2f\n", model, a->second, peer, b->second,
                        a->second / b->second);
        }
    }
};
} // namespace

BENCHMARK(BM_ProjectLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreSave)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    PairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
