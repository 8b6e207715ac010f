// libFuzzer target of the scene file reader (.qsx): any file reads without a fault; no
// stored count makes it keep more objects or bytes than the file holds; pictures are
// written only inside the raster folder and go with their planes.
#include "core/Globals.h"
#include "elements/SceneData3D.h"
#include "platform/afx/File.h"
#include "platform/ui/MessageBox.h"

#include "FuzzTempFolder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
namespace fs = std::filesystem;

std::size_t Files(const std::string& folder)
{
    std::size_t n = 0;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        n += e.is_regular_file();
    return n;
}

// Objects and drawing bytes kept: each object took at least four bytes of the file.
void CheckBounded(const CGroupList3D& groups, std::size_t size)
{
    std::size_t objects = 0, bytes = 0, planes = 0;
    for (const auto& g : groups)
    {
        objects += 1 + g->parts.size() + static_cast<std::size_t>(g->polylines.GetSize()) +
                   g->imagePlaneSets.size() + g->solids.size();
        for (const auto& p : g->parts)
            bytes += p->vertexData.size() + p->lineData.size();
        for (const auto& l : g->polylines)
            bytes += l->vertexData.size() + l->lineData.size();
        for (const auto& s : g->solids)
            bytes += s->vertexData.size() + s->lineData.size();
        for (const auto& s : g->imagePlaneSets)
            planes += static_cast<std::size_t>(s->GetSize());
    }
    if ((objects + planes) * 4 > size || bytes > size)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = []
    {
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
        return true;
    }();
    (void)quiet;
    const std::string raster = FuzzTempFolder() + "/Raster/";
    fs::create_directories(raster);
    g_strRasterFolder = raster.c_str();
    const std::string path = FuzzInputFile("input.qsx", data, size);

    {
        CSceneData3D root;
        CScene3D* scene = root.AddScene();
        scene->Load(path.c_str());
        CheckBounded(scene->groups, size);
        if (Files(raster) != 0)
            std::abort();
        root.ComputeBounds();
    }
    // The same bytes as a group list record keep their pictures until the planes go.
    {
        CGroupList3D groups;
        CFile file(path.c_str(), CFile::modeRead);
        groups.Read(&file);
        CheckBounded(groups, size);
        for (const auto& g : groups)
            for (const auto& s : g->imagePlaneSets)
                for (const auto& p : s->planes)
                    if (!p->pictureFile.IsEmpty() && p->pictureFile.Find(raster.c_str()) != 0)
                        std::abort();
    }
    if (Files(raster) != 0 || Files(FuzzTempFolder()) != 1)
        std::abort();
    return 0;
}
