// libFuzzer target of the library folders read at start-up: the first byte picks the kind
// of library (line types, hatches with their families file, text styles, dimension styles,
// symbols), the rest is one file of that kind in a folder beside a sound one. The folder is
// loaded as the program loads it; reading writes nothing, and the sound file still loads.
#include "FuzzApplication.h"
#include "FuzzTempFolder.h"

#include "drawing/SymbolObjects.h"
#include "platform/ui/MessageBox.h"
#include "styles/DimStyle.h"
#include "styles/HatchPattern.h"
#include "styles/LineType.h"
#include "styles/Symbol.h"
#include "styles/TextStyle.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

namespace
{
std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        names.insert(e.path().filename().string());
    return names;
}

template <class Table> void Load(const std::string& folder)
{
    Table table;
    table.LoadLibraryFolder(folder.c_str());
}
} // namespace

HOLLAM_FUZZ_LSAN_SUPPRESSIONS

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzApplication("fuzz_style_folders");
    SetMessageBoxHandler([](const CString&, UINT) { return IDNO; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    const std::string folder = FuzzTempFolder() + "/lib/";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    const unsigned pick = data[0] % 6;
    static const char* const kExt[] = {kLineTypeFileExt, kHatchFileExt,  kTextStyleFileExt,
                                       kDimStyleFileExt, kSymbolFileExt, kHatchFileExt};
    const std::string name = pick == 5 ? std::string(kFamiliesFileName) : std::string("Input") + kExt[pick];
    {
        FILE* f = std::fopen((folder + name).c_str(), "wb");
        if (!f)
            std::abort();
        std::fwrite(data + 1, 1, size - 1, f);
        std::fclose(f);
    }
    // A sound line type beside it, which loads whatever the other file holds.
    CLineType sound("Sound");
    sound.AddDash(1.0, 0.0, 1);
    sound.AddDash(0.5, 0.0, 0);
    if (pick == 0 && !sound.SaveToFile((folder + "Sound" + kLineTypeFileExt).c_str()))
        std::abort();
    const std::set<std::string> before = Names(folder);
    switch (pick)
    {
    case 0:
    {
        CLineTypeTable table;
        table.LoadLibraryFolder(folder.c_str());
        if (!table.Find("Sound"))
            std::abort();
        break;
    }
    case 1:
    case 5:
        Load<CHatchTable>(folder);
        break;
    case 2:
        Load<CTextStyleTable>(folder);
        break;
    case 3:
        Load<CDimStyleTable>(folder);
        break;
    default:
        Load<CSymbolTable>(folder);
        break;
    }
    if (Names(folder) != before)
    {
        std::fprintf(stderr, "reading the folder wrote in it\n");
        std::abort();
    }
    return 0;
}
