// libFuzzer target of the INI readers of both modes: any file must read without a fault,
// a cached load saved and loaded again must give the same sections and keys, and a key
// written into the file by the direct writer must read back as written.
#include "core/IniFile.h"
#include "platform/win/PrivateProfile.h"

#include "FuzzTempFolder.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

namespace
{
using Contents = std::map<std::string, std::map<std::string, std::string>>;

Contents Cached(const std::string& path)
{
    CIniFile ini(path.c_str(), 1);
    Contents contents;
    if (!ini.Load())
        return contents;
    for (const auto& [s, section] : ini.Sections())
    {
        // A section without a name cannot be written; nor can a key that reads as a comment.
        if (s.empty())
            continue;
        for (const auto& [k, key] : section->Keys())
        {
            if (k[0] == '#')
                continue;
            // Line breaks in values are written as blanks.
            std::string value = key->GetValue().str();
            for (char& c : value)
                if (c == '\r')
                    c = ' ';
            contents[s][k] = value;
        }
    }
    return contents;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = FuzzInputFile("input.ini", data, size);
    std::string copy = FuzzTempFolder() + "/copy.ini";

    Contents first = Cached(path);
    {
        CIniFile ini(path.c_str(), 1);
        ini.Load();
        ini.GetString("Options", "Key", "");
        ini.GetInt("Options", "Key", 0);
        ini.GetDouble("Options", "Key", 0.0);
        CIniFile out(copy.c_str(), 1);
        for (const auto& [s, section] : ini.Sections())
            for (const auto& [k, key] : section->Keys())
                out.WriteString(section->GetName(), key->GetName(), key->GetValue());
        out.Save();
    }
    if (!first.empty() && Cached(copy) != first)
        std::abort();

    FlushPrivateProfileCache();
    for (const CString& name : GetPrivateProfileSectionNames(path.c_str()))
        GetPrivateProfileString(name, "Key", "", path.c_str());
    GetPrivateProfileInt("Options", "Key", 0, path.c_str());
    // The rest of the file may hold anything; the written key still comes back.
    CIniFile direct(path.c_str(), 0);
    if (direct.WriteString("FuzzSection", "FuzzKey", " [value] ") &&
        direct.GetString("FuzzSection", "FuzzKey", "") != CString(" [value] "))
        std::abort();
    FlushPrivateProfileCache();
    return 0;
}
