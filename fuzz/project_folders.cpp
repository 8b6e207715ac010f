// libFuzzer target of whole project folders: the input, cut at the marks "\n--8<--\n",
// gives Settings.ini, SideView.gif, TopView.gif and MainDraw.tn1 of a project folder. The
// project is opened, walked through every page, saved and opened again. Every step must
// end without a fault, nothing may be written outside the archive and the work folder, and
// the saved project must open again with as many formers.
#include "FuzzApplication.h"
#include "FuzzTempFolder.h"

#include "core/GeosContext.h"
#include "core/Globals.h"
#include "platform/ui/MessageBox.h"
#include "project/Progetto.h"
#include "project/ProjectFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

HOLLAM_FUZZ_LSAN_SUPPRESSIONS

namespace
{
void Write(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::vector<std::string> Pieces(const std::string& bytes)
{
    static const std::string mark = "\n--8<--\n";
    std::vector<std::string> pieces;
    size_t from = 0;
    while (pieces.size() < 3)
    {
        const size_t at = bytes.find(mark, from);
        if (at == std::string::npos)
            break;
        pieces.push_back(bytes.substr(from, at - from));
        from = at + mark.size();
    }
    pieces.push_back(bytes.substr(from));
    return pieces;
}

bool Setup()
{
    // Texts of the outlines and the former marks measure their fonts.
    FuzzApplication("fuzz_project_folders");
    InstallGeosContext();
    SetMessageBoxHandler([](const CString&, UINT) { return IDYES; });
    const std::string base = FuzzTempFolder();
    std::filesystem::create_directories(base + "/work");
    g_strProjectWorkFolder = (base + "/work/").c_str();
    g_strUserDataFolder = (base + "/work/").c_str();
    g_strOutlineTemplatesFolder = (base + "/templates/").c_str();
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool ready = Setup();
    (void)ready;
    namespace fs = std::filesystem;
    const std::string base = FuzzTempFolder();
    const std::string archive = base + "/archive/";
    std::error_code ec;
    fs::remove_all(archive, ec);
    fs::create_directories(archive + "P", ec);
    const std::vector<std::string> pieces = Pieces(std::string(reinterpret_cast<const char*>(data), size));
    const char* names[] = {kProjectSettingsFile, kProjectSideViewFile, kProjectTopViewFile,
                           kProjectMainDrawFile};
    for (size_t i = 0; i < pieces.size(); ++i)
        Write(archive + "P/" + names[i], pieces[i]);

    int formers = 0;
    {
        CProgetto p(archive.c_str(), "P", 1);
        if (!(p.LunghezzaMM > 0.0))
            __builtin_trap();
        p.ApplyAllPages();
        formers = p.Formers.GetSize();
        if (!p.SaveChecked(false))
            return 0;
    }
    for (const auto& entry : fs::directory_iterator(base, ec))
    {
        const std::string name = entry.path().filename().string();
        if (name != "archive" && name != "work")
            __builtin_trap();
    }
    for (const auto& entry : fs::directory_iterator(archive, ec))
        if (entry.path().filename() != "P")
            __builtin_trap();
    CProgetto again(archive.c_str(), "P", 1);
    if (again.Formers.GetSize() != formers)
        __builtin_trap();
    return 0;
}
