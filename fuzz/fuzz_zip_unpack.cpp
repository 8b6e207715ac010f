// libFuzzer target of the sample-project unpacking: any archive must unpack inside its
// folder within the limits, or stop with a reason, never fault or write elsewhere.
#include "shell/SampleProjects.h"

#include "FuzzTempFolder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string archive = FuzzInputFile("input.hop", data, size);
    std::string out = FuzzTempFolder() + "/out/";
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    ArchiveLimits limits;
    limits.maxEntries = 64;
    limits.maxTotalBytes = 8u << 20;
    CString why;
    ExtractArchiveInto(archive.c_str(), out.c_str(), limits, &why);
    // Nothing may appear beside the archive and its folder.
    for (const auto& entry : std::filesystem::directory_iterator(FuzzTempFolder(), ec))
    {
        std::string name = entry.path().filename().string();
        if (name != "input.hop" && name != "out")
            std::abort();
    }
    std::filesystem::remove_all(out, ec);
    return 0;
}
