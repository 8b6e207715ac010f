// libFuzzer target of the project load: the input up to the first NUL byte is the
// settings file, the rest (when present) the outline drawing. Every load must end in a
// project with sound values or a report.
#include "FuzzApplication.h"
#include "FuzzTempFolder.h"

#include "core/GeosContext.h"
#include "core/Globals.h"
#include "platform/ui/MessageBox.h"
#include "project/Progetto.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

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

bool Setup()
{
    // Texts of the outlines and the former marks measure their fonts.
    FuzzApplication("fuzz_project_load");
    InstallGeosContext();
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    const std::string base = FuzzTempFolder();
    std::filesystem::create_directories(base + "/work");
    std::filesystem::create_directories(base + "/archive/P");
    g_strProjectWorkFolder = (base + "/work/").c_str();
    g_strUserDataFolder = (base + "/work/").c_str();
    // No default template: the built-in outlines, whatever the current folder holds.
    g_strOutlineTemplatesFolder = (base + "/templates/").c_str();
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool ready = Setup();
    (void)ready;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t cut = bytes.find('\0');
    const std::string folder = FuzzTempFolder() + "/archive/P/";
    std::error_code ec;
    std::filesystem::remove(folder + "MainDraw.tn1", ec);
    Write(folder + "Settings.ini", bytes.substr(0, cut));
    if (cut != std::string::npos)
        Write(folder + "MainDraw.tn1", bytes.substr(cut + 1));
    CProgetto p((FuzzTempFolder() + "/archive/").c_str(), "P", 1);
    if (!(p.LunghezzaMM > 0.0) || p.Formers.GetSize() > 100000)
        __builtin_trap();
    return 0;
}
