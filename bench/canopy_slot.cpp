// The canopy slot from (300, 40) to (700, 40) on the box project (1000 mm, five formers):
// CCanopySlot::Process, which builds the opening, the covers, the jig and the fuselage mold they
// are cut from ("ours"), beside CProgetto::CreateMold alone at the same density, 50 along and
// 500 around ("peer"). The summary prints both times and their ratio.
#include "ScratchFolder.h"
#include "drawing_pairs.h"

#include "core/GeosContext.h"
#include "core/Globals.h"
#include "elements/CanopySlots.h"
#include "platform/ui/MessageBox.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"
#include "stl/StlFile.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
// The box project copied into the scratch archive and loaded once, its formers computed.
CProgetto& Box()
{
    static std::unique_ptr<CProgetto> project = []
    {
        namespace fs = std::filesystem;
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
        if (!InstallGeosContext())
            std::abort();
        const std::string archive = Folder() + "archive/", work = Folder() + "work/";
        fs::create_directories(archive);
        fs::create_directories(work);
        fs::copy(HOLLAM_BOX_PROJECT, archive + "box_marked",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        g_strProjectWorkFolder = work.c_str();
        g_strUserDataFolder = g_strProjectWorkFolder;
        auto p = std::make_unique<CProgetto>(CString(archive.c_str()), CString("box_marked"), 1);
        if (p->Formers.GetSize() < 2 || !p->CreaCurveRenderedOutlines(false) ||
            !p->Formers.Recompute(-1, TRUE) || !p->Formers.CreateShapes(FALSE))
            std::abort();
        return p;
    }();
    return *project;
}

void ProcessOurs(benchmark::State& state)
{
    CProgetto& p = Box();
    CCanopySlot slot;
    int facets = 0;
    for (auto _ : state)
    {
        slot.PFrontMM = {300, 40, 1};
        slot.PRearMM = {700, 40, 1};
        if (!slot.Process(&p))
            state.SkipWithError("slot not valid");
        facets = slot.Mold.solids.GetSize() > 0 ? slot.Mold.solids.GetAt(0)->facets.GetSize() : 0;
    }
    state.counters["facets"] = facets;
}
BENCHMARK(ProcessOurs)->Name("CanopySlot/ours")->Unit(benchmark::kMillisecond);

void MoldPeer(benchmark::State& state)
{
    CProgetto& p = Box();
    int facets = 0;
    for (auto _ : state)
    {
        CStlFile stl;
        if (!p.CreateMold(&stl, 50, 500))
            state.SkipWithError("no mold");
        facets = stl.solids.GetSize() > 0 ? stl.solids.GetAt(0)->facets.GetSize() : 0;
    }
    state.counters["facets"] = facets;
}
BENCHMARK(MoldPeer)->Name("CanopySlot/peer")->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return drawing_bench::RunPairs(argc, argv);
}
