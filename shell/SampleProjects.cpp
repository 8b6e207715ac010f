#include "shell/SampleProjects.h"

#include "shell/ShellSeams.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

const char* GetProjectArchiveExt()
{
    return ".hop";
}

namespace
{
// The entry's name as a path below the folder, or empty when it would leave the folder.
std::string SafeEntryPath(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty() || name[0] == '/' || (name.size() > 1 && name[1] == ':'))
        return {};
    std::string result;
    size_t start = 0;
    while (start <= name.size())
    {
        size_t slash = name.find('/', start);
        std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..")
            return {};
        if (!part.empty() && part != ".")
        {
            if (!result.empty())
                result += '/';
            result += part;
        }
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return result;
}

bool ExtractCurrentEntry(unzFile zip, const fs::path& target)
{
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return false;
    // Written beside the target and renamed, so a broken entry leaves no half file.
    fs::path temp = target;
    temp += ".part";
    bool ok = true;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        ok = static_cast<bool>(out);
        std::vector<char> buffer(65536);
        int n = 0;
        while (ok && (n = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0)
            ok = static_cast<bool>(out.write(buffer.data(), n));
        if (n < 0)
            ok = false;
        out.close();
        ok = ok && !out.fail();
    }
    if (unzCloseCurrentFile(zip) != UNZ_OK)
        ok = false;
    if (ok)
        fs::rename(temp, target, ec);
    if (!ok || ec)
    {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}
} // namespace

int ExtractArchiveInto(const CString& archivePath, const CString& folder)
{
    unzFile zip = unzOpen64(archivePath.GetString());
    if (!zip)
        return 0;
    int written = 0;
    fs::path base(folder.GetString());
    unz_global_info64 info{};
    if (unzGetGlobalInfo64(zip, &info) == UNZ_OK && info.number_entry > 0 && unzGoToFirstFile(zip) == UNZ_OK)
    {
        do
        {
            char name[4096];
            unz_file_info64 entry{};
            if (unzGetCurrentFileInfo64(zip, &entry, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
                continue;
            std::string raw(name);
            std::string relative = SafeEntryPath(raw);
            if (relative.empty())
                continue;
            fs::path target = base / relative;
            if (raw.back() == '/' || raw.back() == '\\')
            {
                std::error_code ec;
                fs::create_directories(target, ec);
                continue;
            }
            if (ExtractCurrentEntry(zip, target))
                ++written;
        } while (unzGoToNextFile(zip) == UNZ_OK);
    }
    unzClose(zip);
    return written;
}

void UnpackSampleProjects(const CString& installFolder, const CString& projectsFolder)
{
    std::error_code ec;
    fs::path source = fs::path(installFolder.GetString()) / "InstProgetti";
    std::vector<fs::path> archives;
    for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == GetProjectArchiveExt())
            archives.push_back(it->path());
    std::sort(archives.begin(), archives.end());
    for (const fs::path& archive : archives)
    {
        CString name(archive.stem().string().c_str());
        CString folder;
        if (ShellSeams().makeProjectFolderPath)
            folder = ShellSeams().makeProjectFolderPath(projectsFolder, name);
        else
            folder = projectsFolder + name + "/";
        if (fs::exists(folder.GetString(), ec))
            continue;
        if (!fs::create_directories(folder.GetString(), ec))
            continue;
        ExtractArchiveInto(archive.string().c_str(), folder);
    }
}
