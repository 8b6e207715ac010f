#include "shell/SampleProjects.h"

#include "shell/ShellSeams.h"

#include "platform/ui/MessageBox.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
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

enum class EntryResult
{
    kWritten,
    kFailed,
    kTooLarge,
};

// Counts what an archive has unpacked so far against its limits.
struct Budget
{
    const ArchiveLimits& limits;
    std::uint64_t total = 0;
};

EntryResult ExtractCurrentEntry(unzFile zip, const unz_file_info64& info, const fs::path& target,
                                Budget& budget)
{
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // Written to a temporary file created beside the target and renamed, so a broken entry
    // leaves no half file and no name planted beforehand is followed.
    std::string temp = target.string() + ".part-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return EntryResult::kFailed;
    if (unzOpenCurrentFile(zip) != UNZ_OK)
    {
        ::close(fd);
        ::unlink(temp.c_str());
        return EntryResult::kFailed;
    }
    const std::uint64_t slack = std::uint64_t{1} << 20;
    const std::uint64_t ratioLimit = info.compressed_size > (UINT64_MAX - slack) / budget.limits.maxRatio
                                         ? UINT64_MAX
                                         : slack + info.compressed_size * budget.limits.maxRatio;
    EntryResult result = EntryResult::kWritten;
    std::vector<char> buffer(65536);
    std::uint64_t entryBytes = 0;
    int n = 0;
    while ((n = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0)
    {
        entryBytes += static_cast<unsigned>(n);
        budget.total += static_cast<unsigned>(n);
        if (entryBytes > ratioLimit || budget.total > budget.limits.maxTotalBytes)
        {
            result = EntryResult::kTooLarge;
            break;
        }
        for (int done = 0; done < n;)
        {
            ssize_t w = ::write(fd, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
            {
                result = EntryResult::kFailed;
                break;
            }
            done += static_cast<int>(w);
        }
        if (result != EntryResult::kWritten)
            break;
    }
    if (n < 0)
        result = EntryResult::kFailed;
    // The check sum is tested here, when the whole entry has been read.
    if (unzCloseCurrentFile(zip) != UNZ_OK && result == EntryResult::kWritten)
        result = EntryResult::kFailed;
    mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0 || ::close(fd) != 0)
        result = result == EntryResult::kWritten ? EntryResult::kFailed : result;
    if (result == EntryResult::kWritten && ::rename(temp.c_str(), target.c_str()) == 0)
        return result;
    ::unlink(temp.c_str());
    return result == EntryResult::kWritten ? EntryResult::kFailed : result;
}
} // namespace

int ExtractArchiveInto(const CString& archivePath, const CString& folder, const ArchiveLimits& limits,
                       CString* error)
{
    unzFile zip = unzOpen64(archivePath.GetString());
    if (!zip)
        return 0;
    int written = 0;
    fs::path base(folder.GetString());
    std::vector<fs::path> made;
    Budget budget{limits};
    CString why;
    unz_global_info64 info{};
    if (unzGetGlobalInfo64(zip, &info) != UNZ_OK)
        info.number_entry = 0;
    if (info.number_entry > limits.maxEntries)
        why.Format("it holds %llu entries, more than %llu",
                   static_cast<unsigned long long>(info.number_entry),
                   static_cast<unsigned long long>(limits.maxEntries));
    else if (info.number_entry > 0 && unzGoToFirstFile(zip) == UNZ_OK)
    {
        std::uint64_t entries = 0;
        do
        {
            if (++entries > limits.maxEntries)
            {
                why.Format("it holds more than %llu entries",
                           static_cast<unsigned long long>(limits.maxEntries));
                break;
            }
            unz_file_info64 entry{};
            if (unzGetCurrentFileInfo64(zip, &entry, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
                continue;
            if (entry.size_filename == 0 || entry.size_filename > limits.maxNameBytes)
            {
                why.Format("an entry name is longer than %zu bytes", limits.maxNameBytes);
                break;
            }
            std::vector<char> name(entry.size_filename + 1, '\0');
            if (unzGetCurrentFileInfo64(zip, &entry, name.data(), static_cast<uLong>(name.size()), nullptr, 0,
                                        nullptr, 0) != UNZ_OK)
                continue;
            std::string raw(name.data(), strnlen(name.data(), entry.size_filename));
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
            EntryResult result = ExtractCurrentEntry(zip, entry, target, budget);
            if (result == EntryResult::kTooLarge)
            {
                why.Format("it unpacks to more than %llu bytes or packs its data implausibly tightly",
                           static_cast<unsigned long long>(limits.maxTotalBytes));
                break;
            }
            if (result == EntryResult::kWritten)
            {
                made.push_back(target);
                ++written;
            }
        } while (unzGoToNextFile(zip) == UNZ_OK);
    }
    unzClose(zip);
    if (why.IsEmpty())
        return written;
    std::error_code ec;
    for (const fs::path& file : made)
        fs::remove(file, ec);
    if (error)
        *error = why;
    return 0;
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
        CString why;
        ExtractArchiveInto(archive.string().c_str(), folder, ArchiveLimits(), &why);
        if (!why.IsEmpty())
        {
            // Nothing of a hostile archive stays; the next start tries again.
            fs::remove_all(folder.GetString(), ec);
            CString text;
            text.Format("The sample project \"%s\" was not installed: its archive %s is damaged (%s).",
                        name.GetString(), archive.string().c_str(), why.GetString());
            AfxMessageBox(text, MB_OK | MB_ICONWARNING);
        }
    }
}
