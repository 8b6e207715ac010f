// The fuselage mold of the box project (1000 mm, five formers) at along 200 and around 500:
// the time to prepare the dense formers and build the mesh, with its facet count; and the
// mesh written as binary STL by CStlFile::SaveBinary ("ours") beside the same facets written
// by a plain fwrite loop ("peer"), in MB/s. The summary prints both write times and their
// ratio.
#include "ScratchFolder.h"
#include "drawing_pairs.h"

#include "core/GeosContext.h"
#include "core/Globals.h"
#include "platform/ui/MessageBox.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"
#include "stl/StlFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kAlong = 200;
constexpr int kAround = 500;

// The box project copied into the scratch archive and loaded once.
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
        if (p->Formers.GetSize() < 2)
            std::abort();
        return p;
    }();
    return *project;
}

// The mold built once for the writers.
const CStlFile& Mold()
{
    static CStlFile stl = []
    {
        CStlFile s;
        if (!Box().CreateMold(&s, kAlong, kAround))
            std::abort();
        return s;
    }();
    return stl;
}

long long FileSize(const std::string& path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<long long>(size);
}

void BoxMold(benchmark::State& state)
{
    CProgetto& p = Box();
    int facets = 0;
    for (auto _ : state)
    {
        CStlFile stl;
        if (!p.CreateMold(&stl, kAlong, kAround))
            state.SkipWithError("no mold");
        // Read as a counter, not through DoNotOptimize (whose "+r,m" form GCC can miscompile).
        facets = stl.solids.GetSize() > 0 ? stl.solids.GetAt(0)->facets.GetSize() : 0;
    }
    state.counters["facets"] = facets;
}
BENCHMARK(BoxMold)->Unit(benchmark::kMillisecond);

void StlWriteOurs(benchmark::State& state)
{
    CStlFile stl = Mold();
    const std::string path = Folder() + "ours.stl";
    long long bytes = 0;
    for (auto _ : state)
    {
        std::filesystem::remove(path);
        stl.SaveBinary(CString(path.c_str()));
        bytes += FileSize(path);
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(StlWriteOurs)->Name("StlWrite/ours")->Unit(benchmark::kMillisecond);

// The facets as 50-byte records through fwrite, header and count first.
void StlWritePeer(benchmark::State& state)
{
    const CStlSolid& solid = *Mold().solids.GetAt(0);
    const std::string path = Folder() + "peer.stl";
    long long bytes = 0;
    for (auto _ : state)
    {
        FILE* out = std::fopen(path.c_str(), "wb");
        if (!out)
        {
            state.SkipWithError("cannot write");
            break;
        }
        char header[80] = {};
        std::fwrite(header, 1, sizeof header, out);
        const std::uint32_t count = static_cast<std::uint32_t>(solid.facets.GetSize());
        std::fwrite(&count, 4, 1, out);
        for (const auto& f : solid.facets)
        {
            const CPoint3D n = f->GetNormal();
            float record[12] = {static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)};
            for (int i = 0; i < 3; ++i)
            {
                record[3 + 3 * i] = static_cast<float>(f->p[i].x);
                record[4 + 3 * i] = static_cast<float>(f->p[i].y);
                record[5 + 3 * i] = static_cast<float>(f->p[i].z);
            }
            const std::uint16_t attribute = 0;
            std::fwrite(record, 4, 12, out);
            std::fwrite(&attribute, 2, 1, out);
        }
        std::fclose(out);
        bytes += FileSize(path);
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(StlWritePeer)->Name("StlWrite/peer")->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return drawing_bench::RunPairs(argc, argv);
}
