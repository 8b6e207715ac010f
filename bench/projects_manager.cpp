// The Projects manager on a scratch archive: RefreshList over 500 projects beside a plain
// loop that lists them and reads each "Descrizione"; a preview change to a 50-former project
// beside loading its outline drawing alone; the export and import of a 50 MB project beside
// Debian's zip and unzip. The summary prints both times of each pair and their ratio.
#include "BenchOutlines.h"
#include "ScratchFolder.h"
#include "drawing_pairs.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"
#include "project/Progetto.h"
#include "project/ProjectArchive.h"
#include "wizard/DialProjectsManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace
{
std::string Root()
{
    return Folder() + "Projects/";
}

void MakeArchive()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    fs::create_directories(Root());
    fs::create_directories(Folder() + "work");
    fs::create_directories(Folder() + "Temp");
    g_strProjectsFolder = Root().c_str();
    g_strProjectWorkFolder = (Folder() + "work/").c_str();
    g_strTempFolder = (Folder() + "Temp/").c_str();
    g_strUserDataFolder = Folder().c_str();
    for (int i = 0; i < 500; ++i)
    {
        const std::string p = Root() + "Project " + std::to_string(i);
        fs::create_directories(p);
        std::ofstream(p + "/Settings.ini") << "[Gen]\nLunghezzaMM=1000\nDescrizione=Project number " << i
                                           << "<BR>second line\n[Ordinate]\nCount=0\n";
    }
    // The 50-former project of the preview, its outline drawing with the former marks.
    CProgetto p;
    SetDefaultOutlines(p);
    p.MeasureOutlines();
    p.Formers.CreateInitialFormers(50, 50, 50, 0);
    p.UpdateFormers(true, -1);
    const std::string fifty = Root() + "Project 0/MainDraw.tn1";
    if (!p.OutlineDrawing->SaveFile(fifty.c_str(), FALSE))
        std::abort();
    // The 50 MB project of the archive pair: five files of mixed bytes.
    const std::string big = Folder() + "Big/";
    fs::create_directories(big);
    unsigned seed = 12345;
    for (int f = 0; f < 5; ++f)
    {
        std::string bytes(10u << 20, '\0');
        for (size_t i = 0; i < bytes.size(); ++i)
        {
            seed = seed * 1103515245u + 12345u;
            bytes[i] = static_cast<char>((i % 7 == 0) ? (seed >> 24) : 'a' + (i % 13));
        }
        std::ofstream(big + "file" + std::to_string(f) + ".tn1", std::ios::binary) << bytes;
    }
}

void RefreshOurs(benchmark::State& state)
{
    MakeArchive();
    CDialProjectsManager d;
    for (auto _ : state)
    {
        d.RefreshList("Project 250");
        benchmark::DoNotOptimize(d.GetList()->topLevelItemCount());
    }
}

void RefreshPeer(benchmark::State& state)
{
    MakeArchive();
    for (auto _ : state)
    {
        int found = 0;
        for (const auto& e : fs::directory_iterator(Root()))
        {
            std::ifstream in(e.path() / "Settings.ini");
            std::string line;
            while (std::getline(in, line))
                if (line.rfind("Descrizione=", 0) == 0)
                {
                    ++found;
                    break;
                }
        }
        benchmark::DoNotOptimize(found);
    }
}

void PreviewOurs(benchmark::State& state)
{
    MakeArchive();
    CDialProjectsManager d;
    d.GetDlgItemAs<QCheckBox>(CDialProjectsManager::IDC_SHOW_PREVIEW)->setChecked(true);
    d.RefreshList("Project 1");
    QTreeWidgetItem* fifty = d.GetList()->findItems("Project 0", Qt::MatchFixedString).front();
    QTreeWidgetItem* other = d.GetList()->findItems("Project 1", Qt::MatchFixedString).front();
    for (auto _ : state)
    {
        d.GetList()->setCurrentItem(fifty);
        state.PauseTiming();
        d.GetList()->setCurrentItem(other);
        state.ResumeTiming();
    }
}

void PreviewPeer(benchmark::State& state)
{
    MakeArchive();
    const std::string path = Root() + "Project 0/MainDraw.tn1";
    for (auto _ : state)
    {
        auto drawing = std::make_unique<CCadDrawing>();
        benchmark::DoNotOptimize(drawing->LoadFile(path.c_str(), TRUE, 0));
    }
}

void ExportOurs(benchmark::State& state)
{
    MakeArchive();
    const std::string hop = Folder() + "big.hop";
    for (auto _ : state)
        if (!WriteProjectArchive((Folder() + "Big/").c_str(), hop.c_str()))
            std::abort();
}

void ExportPeer(benchmark::State& state)
{
    MakeArchive();
    const std::string zip = Folder() + "big.zip";
    const std::string command =
        "cd '" + Folder() + "Big' && rm -f '" + zip + "' && zip -q -6 '" + zip + "' *";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            std::abort();
}

void ImportOurs(benchmark::State& state)
{
    MakeArchive();
    const std::string hop = Folder() + "big.hop";
    if (!WriteProjectArchive((Folder() + "Big/").c_str(), hop.c_str()))
        std::abort();
    const std::string target = Folder() + "Imported/";
    for (auto _ : state)
        if (!ImportProjectArchiveInto(hop.c_str(), target.c_str()))
            std::abort();
}

void ImportPeer(benchmark::State& state)
{
    MakeArchive();
    const std::string hop = Folder() + "big.hop";
    if (!WriteProjectArchive((Folder() + "Big/").c_str(), hop.c_str()))
        std::abort();
    const std::string command = "unzip -q -o '" + hop + "' -d '" + Folder() + "Unzipped'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            std::abort();
}
} // namespace

BENCHMARK(RefreshOurs)->Name("Refresh, 500 projects/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(RefreshPeer)->Name("Refresh, 500 projects/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewOurs)->Name("Preview change, 50 formers/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewPeer)->Name("Preview change, 50 formers/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(ExportOurs)->Name("Export 50 MB/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(ExportPeer)->Name("Export 50 MB/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(ImportOurs)->Name("Import 50 MB/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(ImportPeer)->Name("Import 50 MB/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_Opzioni.m_dTollUnits = 0.02;
    return drawing_bench::RunPairs(argc, argv);
}
