/*
 * Packs the regular files directly inside a project folder into a zip archive and unpacks such
 * archives again, both under the caller's limits on entries and bytes. Export takes a sorted
 * listing, adds one file after another to a temporary archive beside the final name, and renames
 * it once it is closed. Import unpacks into a fresh sibling folder, requires every attempted entry
 * to succeed, then swaps that folder with the old project by renames. One running byte total is
 * carried through all entries of an archive in each direction, so the size limit holds for the
 * whole and not per file.
 */
#include "project/ProjectArchive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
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

// The match is exact and case-sensitive: "3D.qsx" counts as a cache, "3d.qsx" does not. The
// listing used for export leaves matching files out.
bool IsProjectCacheFile(const CString& name)
{
    static const char* const kCaches[] = {"3D.qsx", "CacheGeom.ch1", "3Dv3.qsx", "CacheGeom.ch2"};
    return std::any_of(std::begin(kCaches), std::end(kCaches),
                       [&](const char* c) { return std::strcmp(name.GetString(), c) == 0; });
}

namespace
{
// The entry's name when it is a bare file name, else empty: a folder part, an absolute
// name, a drive or a ".." never reaches the disk.
std::string BareEntryName(const std::string& name)
{
    // Names with a folder part are turned away whole, not shortened: "sub/a.txt" gives an empty
    // string, not "a.txt". The backslash and the colon in second place ("C:a.txt") are tested too,
    // because an archive may come from a system where they have a meaning in paths.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
        (name.size() > 1 && name[1] == ':'))
        return {};
    return name;
}

// kFailed concerns one entry and the walk goes on to the next; kTooLarge ends the extraction of
// the whole archive.
enum class EntryResult
{
    kWritten,
    kFailed,
    kTooLarge,
};

// Counts what an archive has unpacked so far against its limits.
struct Budget
{
    // Held by reference, so the limits must outlive the budget.
    const ArchiveLimits& limits;
    std::uint64_t total = 0;
};

bool WriteAll(int fd, const char* data, size_t size)
{
    // write may take fewer bytes than asked: if 4096 of 65536 are taken, the next round starts at
    // offset 4096. An interrupted call is repeated with nothing counted.
    for (size_t done = 0; done < size;)
    {
        ssize_t w = ::write(fd, data + done, size - done);
        if (w < 0 && errno == EINTR)
            continue;
        // Zero counts as failure as well, otherwise the loop could spin without progress.
        if (w <= 0)
            return false;
        done += static_cast<size_t>(w);
    }
    return true;
}

// Unpacks the entry the zip handle currently stands on; info must describe that same entry, since
// the ratio limit is computed from its compressed size. A file already at target is replaced by
// the rename, so of two entries with the same name the later one stays.
EntryResult ExtractCurrentEntry(unzFile zip, const unz_file_info64& info, const fs::path& target,
                                Budget& budget)
{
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
    // The fixed 1 MiB keeps small, well-packed files from tripping the ratio. With 1000 compressed
    // bytes and a maxRatio of 100 the entry may unpack to 1048576 + 100000 = 1148576 bytes. The
    // division tests for overflow before multiplying and needs a maxRatio above zero.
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
        // Bytes are counted as they come out of the decompressor, not taken from the size the
        // entry declares, and are tested before the chunk is written. Bytes of entries that fail
        // later stay in the total.
        entryBytes += static_cast<unsigned>(n);
        budget.total += static_cast<unsigned>(n);
        if (entryBytes > ratioLimit || budget.total > budget.limits.maxTotalBytes)
        {
            result = EntryResult::kTooLarge;
            break;
        }
        if (!WriteAll(fd, buffer.data(), static_cast<size_t>(n)))
        {
            result = EntryResult::kFailed;
            break;
        }
    }
    // Negative only when the read itself failed; both breaks above leave n positive, so their
    // result is kept.
    if (n < 0)
        result = EntryResult::kFailed;
    // The check sum is tested here, when the whole entry has been read.
    if (unzCloseCurrentFile(zip) != UNZ_OK && result == EntryResult::kWritten)
        result = EntryResult::kFailed;
    // mkostemp creates the file with mode 0600, so it is widened to what an ordinary create would
    // give: with a umask of 022, 0666 becomes 0644. The umask can be read only by setting it,
    // hence the second call that puts it back.
    mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0 || ::close(fd) != 0)
        result = result == EntryResult::kWritten ? EntryResult::kFailed : result;
    if (result == EntryResult::kWritten && ::rename(temp.c_str(), target.c_str()) == 0)
        return result;
    ::unlink(temp.c_str());
    return result == EntryResult::kWritten ? EntryResult::kFailed : result;
}

// A link entry: its data is a path, which is never written as a file of the project.
bool IsLinkEntry(const unz_file_info64& entry)
{
    // The high byte of the "version made by" field names the host system, 3 being Unix. Only then
    // do the upper 16 bits of the external attributes hold a Unix mode: 0xA1FF0000 shifted gives
    // 0xA1FF, whose type bits 0xA000 mean a link.
    const unsigned madeBy = static_cast<unsigned>(entry.version >> 8);
    return madeBy == 3 && ((entry.external_fa >> 16) & S_IFMT) == S_IFLNK;
}

CString ErrnoText(int error)
{
    return CString(std::strerror(error));
}

// A unique name beside path (which has no final '/'): path + suffix + random letters.
std::string MakeSiblingFolder(const std::string& path, const char* suffix)
{
    // For "/p/demo" and ".import-" this creates a folder such as "/p/demo.import-" plus six
    // characters, which mkdtemp fills in place. Being a sibling, it can be renamed to the final
    // name without copying. An empty result means failure.
    std::string name = path + suffix + "XXXXXX";
    if (!::mkdtemp(name.data()))
        return {};
    return name;
}
} // namespace

// Unpacks into an existing folder and reports through the result: opened stays false if the
// archive cannot be opened, refused holds text when a limit is exceeded, and failed and skipped
// count single entries. Damaged entries do not undo the good ones here; the caller decides whether
// a partial result is acceptable.
ArchiveExtraction ExtractArchive(const CString& archivePath, const CString& folder,
                                 const ArchiveLimits& limits)
{
    ArchiveExtraction result;
    unzFile zip = unzOpen64(archivePath.GetString());
    if (!zip)
        return result;
    result.opened = true;
    fs::path base(folder.GetString());
    std::vector<fs::path> made;
    Budget budget{limits};
    CString& why = result.refused;
    unz_global_info64 info{};
    // Without a readable entry count nothing is walked, and the archive counts as one failure.
    if (unzGetGlobalInfo64(zip, &info) != UNZ_OK)
    {
        info.number_entry = 0;
        ++result.failed;
    }
    if (info.number_entry > limits.maxEntries)
        why.Format("it holds %llu entries, more than %llu",
                   static_cast<unsigned long long>(info.number_entry),
                   static_cast<unsigned long long>(limits.maxEntries));
    else if (info.number_entry > 0 && unzGoToFirstFile(zip) == UNZ_OK)
    {
        std::uint64_t entries = 0;
        int step = UNZ_OK;
        do
        {
            // The count declared in the archive was tested above; the entries really met are
            // counted as well, so the limit does not rest on that number alone.
            if (++entries > limits.maxEntries)
            {
                why.Format("it holds more than %llu entries",
                           static_cast<unsigned long long>(limits.maxEntries));
                break;
            }
            unz_file_info64 entry{};
            // This first call fetches only the fixed fields, so the name's length can be checked
            // before a buffer of that size is allocated.
            if (unzGetCurrentFileInfo64(zip, &entry, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            {
                ++result.failed;
                // In a do-while loop, continue jumps to the condition, which still moves on to the
                // next entry.
                continue;
            }
            if (entry.size_filename == 0 || entry.size_filename > limits.maxNameBytes)
            {
                why.Format("an entry name is longer than %zu bytes", limits.maxNameBytes);
                break;
            }
            std::vector<char> name(entry.size_filename + 1, '\0');
            if (unzGetCurrentFileInfo64(zip, &entry, name.data(), static_cast<uLong>(name.size()), nullptr, 0,
                                        nullptr, 0) != UNZ_OK)
            {
                ++result.failed;
                continue;
            }
            // The name ends at its first zero byte or at its stated length, so the checks see the
            // same text that is later used as a path.
            std::string bare =
                BareEntryName(std::string(name.data(), strnlen(name.data(), entry.size_filename)));
            if (bare.empty() || IsLinkEntry(entry))
            {
                // Folders, names with paths and links are counted apart from failures, so they do
                // not make an import fail.
                ++result.skipped;
                continue;
            }
            EntryResult written = ExtractCurrentEntry(zip, entry, base / bare, budget);
            if (written == EntryResult::kTooLarge)
            {
                why.Format("it unpacks to more than %llu bytes or packs its data implausibly tightly",
                           static_cast<unsigned long long>(limits.maxTotalBytes));
                break;
            }
            if (written == EntryResult::kWritten)
            {
                made.push_back(base / bare);
                ++result.written;
            }
            else
                ++result.failed;
        } while ((step = unzGoToNextFile(zip)) == UNZ_OK);
        // A directory cut short ends the walk with an error instead of the end of the list.
        if (why.IsEmpty() && step != UNZ_OK && step != UNZ_END_OF_LIST_OF_FILE)
            ++result.failed;
        // Catches a walk that ended normally but early: 5 entries declared and 3 met adds one
        // failure, however many are missing.
        if (why.IsEmpty() && entries < info.number_entry)
            ++result.failed;
    }
    unzClose(zip);
    if (!why.IsEmpty())
    {
        // A refused archive leaves none of its unpacked files behind. The error code is ignored,
        // so a path listed twice because of duplicate entries does no harm.
        std::error_code ec;
        for (const fs::path& file : made)
            fs::remove(file, ec);
        result.written = 0;
    }
    return result;
}

// Sets *error only for a refusal. An archive that could not be opened returns 0 and leaves *error
// as it was.
int ExtractArchiveInto(const CString& archivePath, const CString& folder, const ArchiveLimits& limits,
                       CString* error)
{
    ArchiveExtraction result = ExtractArchive(archivePath, folder, limits);
    if (!result.refused.IsEmpty() && error)
        *error = result.refused;
    return result.written;
}

// Subfolders and links are left out, and a folder that cannot be opened gives an empty list.
// Sorting by byte value makes the order independent of how the file system lists its entries.
std::vector<CString> ListProjectArchiveEntries(const CString& projectFolder)
{
    std::vector<CString> names;
    std::error_code ec;
    for (fs::directory_iterator it(projectFolder.GetString(), ec), end; !ec && it != end; it.increment(ec))
    {
        // symlink_status: a link is never followed, whatever it points at.
        fs::file_status status = it->symlink_status(ec);
        // increment sets ec anew before the loop tests it, so a failed status query drops this one
        // file and does not end the listing.
        if (ec || !fs::is_regular_file(status))
            continue;
        CString name(it->path().filename().string().c_str());
        if (!IsProjectCacheFile(name))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(),
              [](const CString& a, const CString& b)
              { return std::strcmp(a.GetString(), b.GetString()) < 0; });
    return names;
}

namespace
{
// Adds one file under its bare name; false with *why on any failure.
bool AddFileToArchive(zipFile zip, const CString& path, const CString& name, std::uint64_t* total,
                      const ArchiveLimits& limits, CString* why)
{
    // O_NONBLOCK and O_NOFOLLOW: a FIFO or link planted since the listing neither hangs the
    // export nor is followed.
    int fd = ::open(path.GetString(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        why->Format("the file %s cannot be read (%s)", name.GetString(), ErrnoText(errno).GetString());
        return false;
    }
    struct stat st
    {
    };
    // Asked of the open descriptor and not of the path, so the answer holds for the very file that
    // is read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd);
        why->Format("%s is not a regular file", name.GetString());
        return false;
    }
    // The remaining room is computed without wrapping below zero: with a limit of 100 and a total
    // of 90 a file of 11 bytes is refused, and a total above the limit leaves room 0.
    if (static_cast<std::uint64_t>(st.st_size) >
        limits.maxTotalBytes - std::min(*total, limits.maxTotalBytes))
    {
        ::close(fd);
        why->Format("the project is larger than %llu bytes",
                    static_cast<unsigned long long>(limits.maxTotalBytes));
        return false;
    }
    zip_fileinfo info{};
    std::tm local{};
    std::time_t mtime = st.st_mtime;
    // If the time cannot be converted, the date fields stay zero and the file is still added.
    if (::localtime_r(&mtime, &local))
    {
        info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
        info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
        info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
        info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
        info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
        // tm_year counts from 1900 while the archive wants the full year: 124 becomes 2024.
        info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    }
    // Classic zip size fields have 32 bits and 0xffffffff itself marks a Zip64 value, so files
    // from that size up need the Zip64 form, chosen before any data is written.
    const int large = static_cast<std::uint64_t>(st.st_size) >= 0xffffffffULL ? 1 : 0;
    if (zipOpenNewFileInZip64(zip, name.GetString(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, large) != ZIP_OK)
    {
        ::close(fd);
        why->Format("the file %s cannot be added to the archive", name.GetString());
        return false;
    }
    std::vector<char> buffer(65536);
    bool ok = true;
    for (;;)
    {
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            why->Format("the file %s cannot be read (%s)", name.GetString(), ErrnoText(errno).GetString());
            ok = false;
            break;
        }
        if (n == 0)
            break;
        *total += static_cast<std::uint64_t>(n);
        // The file may have grown since fstat, so the bytes actually read are checked again.
        if (*total > limits.maxTotalBytes)
        {
            why->Format("the project is larger than %llu bytes",
                        static_cast<unsigned long long>(limits.maxTotalBytes));
            ok = false;
            break;
        }
        if (zipWriteInFileInZip(zip, buffer.data(), static_cast<unsigned>(n)) != ZIP_OK)
        {
            why->Format("the file %s cannot be added to the archive (the disk may be full)",
                        name.GetString());
            ok = false;
            break;
        }
    }
    ::close(fd);
    // The entry is closed after a failure too, but testing ok keeps the first, more exact reason
    // in *why.
    if (zipCloseFileInZip(zip) != ZIP_OK && ok)
    {
        why->Format("the file %s cannot be added to the archive", name.GetString());
        ok = false;
    }
    return ok;
}
} // namespace

// projectFolder must end with '/', because file paths are formed by appending the name directly.
// An existing archive stays untouched until the new one is complete.
bool WriteProjectArchive(const CString& projectFolder, const CString& archivePath,
                         const ArchiveLimits& limits, CString* error)
{
    CString why;
    auto fail = [&](const CString& text)
    {
        if (error)
            *error = text;
        return false;
    };
    std::error_code ec;
    if (!fs::is_directory(projectFolder.GetString(), ec))
    {
        why.Format("the project folder %s is missing", projectFolder.GetString());
        return fail(why);
    }
    // Listed before the temporary file exists, so that file is not packed into itself when the
    // archive is saved inside the project folder.
    const std::vector<CString> names = ListProjectArchiveEntries(projectFolder);
    if (names.size() > limits.maxEntries)
    {
        why.Format("the project holds more than %llu files",
                   static_cast<unsigned long long>(limits.maxEntries));
        return fail(why);
    }
    std::string temp = std::string(archivePath.GetString()) + ".tmp-XXXXXX";
    // This only reserves a unique name; the descriptor is closed and zipOpen64 opens the file
    // again by its path.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
    {
        why.Format("the file %s cannot be created (%s)", archivePath.GetString(),
                   ErrnoText(errno).GetString());
        return fail(why);
    }
    ::close(fd);
    zipFile zip = zipOpen64(temp.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
    {
        ::unlink(temp.c_str());
        why.Format("the file %s cannot be created", archivePath.GetString());
        return fail(why);
    }
    std::uint64_t total = 0;
    bool ok = true;
    for (const CString& name : names)
        if (!AddFileToArchive(zip, projectFolder + name, name, &total, limits, &why))
        {
            ok = false;
            break;
        }
    // Closing writes the central directory, without which the archive cannot be read, so an error
    // here is as fatal as a failed add. It runs after a failed add as well, to release the handle.
    if (zipClose(zip, nullptr) != ZIP_OK && ok)
    {
        why.Format("the file %s cannot be written (the disk may be full)", archivePath.GetString());
        ok = false;
    }
    if (ok)
    {
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(temp.c_str(), 0666 & ~mask);
        // The rename replaces a link at the final name instead of writing through it.
        if (::rename(temp.c_str(), archivePath.GetString()) == 0)
            return true;
        why.Format("the file %s cannot be written (%s)", archivePath.GetString(),
                   ErrnoText(errno).GetString());
    }
    ::unlink(temp.c_str());
    return fail(why);
}

// Replaces the target as a whole: files of the old project that the archive lacks are gone
// afterwards. Until the swap at the end, a failure leaves the old project in its place.
bool ImportProjectArchiveInto(const CString& archivePath, const CString& targetFolder,
                              const ArchiveLimits& limits, CString* error)
{
    CString why;
    auto fail = [&](const CString& text)
    {
        if (error)
            *error = text;
        return false;
    };
    // With a trailing '/', the suffix would name a folder inside the project instead of beside it:
    // "/p/demo/" must become "/p/demo". A lone "/" is kept.
    std::string target = targetFolder.GetString();
    while (target.size() > 1 && target.back() == '/')
        target.pop_back();
    const std::string fresh = MakeSiblingFolder(target, ".import-");
    if (fresh.empty())
    {
        why.Format("the folder %s cannot be created (%s)", targetFolder.GetString(),
                   ErrnoText(errno).GetString());
        return fail(why);
    }
    std::error_code ec;
    // Stricter than the extraction itself: a single failed entry rejects the import, while skipped
    // entries are tolerated as long as at least one file was written.
    ArchiveExtraction result = ExtractArchive(archivePath, CString((fresh + "/").c_str()), limits);
    if (!result.opened)
        why.Format("the file %s is not a project archive or cannot be read", archivePath.GetString());
    else if (!result.refused.IsEmpty())
        why.Format("the archive %s is refused: %s", archivePath.GetString(), result.refused.GetString());
    else if (result.failed > 0)
        why.Format("%i files of the archive %s are damaged or could not be written", result.failed,
                   archivePath.GetString());
    else if (result.written == 0)
        why.Format("the archive %s holds no project file", archivePath.GetString());
    if (!why.IsEmpty())
    {
        fs::remove_all(fresh, ec);
        return fail(why);
    }
    ::chmod(
        fresh.c_str(), 0777 &
                           ~[]
                           {
                               // mkdtemp gives mode 0700; with a umask of 022 the folder ends up
                               // as 0755, like one made normally.
                               mode_t mask = ::umask(0);
                               ::umask(mask);
                               return mask;
                           }());
    // The old project is moved aside first and removed only once the new one is in place.
    std::string aside;
    // symlink_status looks at the name itself, so even a link pointing nowhere counts as present.
    if (fs::exists(fs::symlink_status(target, ec)))
    {
        // The new sibling is empty, and rename may put a directory over an empty one. If the
        // target is a plain file or a link, the rename fails and the import stops with the target
        // unchanged.
        aside = MakeSiblingFolder(target, ".replaced-");
        if (aside.empty() || ::rename(target.c_str(), aside.c_str()) != 0)
        {
            why.Format("the project %s cannot be replaced (%s)", targetFolder.GetString(),
                       ErrnoText(errno).GetString());
            if (!aside.empty())
                fs::remove(aside, ec);
            fs::remove_all(fresh, ec);
            return fail(why);
        }
    }
    if (::rename(fresh.c_str(), target.c_str()) != 0)
    {
        why.Format("the project %s cannot be written (%s)", targetFolder.GetString(),
                   ErrnoText(errno).GetString());
        // The old project sits under the aside name at this point, so it is moved back before the
        // new folder is discarded.
        if (!aside.empty())
            ::rename(aside.c_str(), target.c_str());
        fs::remove_all(fresh, ec);
        return fail(why);
    }
    if (!aside.empty())
        fs::remove_all(aside, ec);
    return true;
}
