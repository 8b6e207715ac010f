/*
 * Works on files and folders through POSIX calls and adds small helpers for dates, numbers,
 * toolbar flags and wildcards. The pattern operations share one path: ListFolder collects the
 * names, NameMatches filters them, and only then are entries deleted or copied, so a directory
 * does not change while it is being read. Deletions look at an entry without following it, so a
 * symbolic link goes and its target stays. Copies run through CopyOneFile, whose CopyResult tells
 * CopyFilesByPattern whether to leave a file out or to stop. No state is kept here between calls;
 * the toolbar flags live in the INI file.
 */
#include "core/FileHelpers.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// Folder path as the system calls want it: no trailing '/' except for the root.
std::string DirPath(const CString& folder)
{
    // The stripping matters for links too: with a trailing '/' the system would resolve a link to
    // its folder, and O_NOFOLLOW in DeleteFolderContents would not refuse it.
    std::string path = folder.str();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string JoinPath(const CString& folder, const char* name)
{
    std::string path = folder.str();
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + name;
}

// Independent of the locale. Bytes above 127 pass unchanged, so accented letters in UTF-8 names
// must match exactly.
char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The file search's patterns: '*' any run, '?' any one character, ASCII case ignored.
bool SearchMatch(const char* name, const char* pattern)
{
    // star is the last '*' met and resume the place in the name where its run now ends. Example:
    // "a*bc" on "abxbc" first tries "bc" at "bxbc", fails at 'x', lets the run grow to "b" and
    // then "bx", and matches the final "bc".
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name)
    {
        // Tested before the literal comparison, so a '*' in the name itself cannot use up the
        // wildcard.
        if (*pattern == '*')
        {
            star = pattern++;
            resume = name;
        }
        else if (*pattern == '?' || (*pattern && LowerAscii(*pattern) == LowerAscii(*name)))
        {
            ++pattern;
            ++name;
        }
        else if (star)
        {
            // A mismatch lengthens the run of the last '*' by one character and retries what
            // follows it. Earlier stars need no retry, as the last one can absorb whatever they
            // would have taken.
            pattern = star + 1;
            name = ++resume;
        }
        else
            return false;
    }
    // The name is used up: remaining stars match an empty run, anything else left is a mismatch,
    // as with "ab?" on "ab".
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}

bool NameMatches(const char* name, const CString& pattern)
{
    // As a plain pattern "*.*" would demand a dot; this case lets it match "README" too.
    if (pattern == "*.*")
        return true;
    return SearchMatch(name, pattern);
}

bool IsDotEntry(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// Names in a directory stream, "." and ".." left out.
std::vector<std::string> ReadNames(DIR* dir)
{
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir))
        if (!IsDotEntry(entry->d_name))
            names.emplace_back(entry->d_name);
    return names;
}

// Names of a folder, or false when it cannot be listed.
bool ListFolder(const CString& folder, std::vector<std::string>& names)
{
    // On failure names stays as the caller passed it. A missing folder and one without read
    // permission give the same false.
    DIR* dir = ::opendir(DirPath(folder).c_str());
    if (!dir)
        return false;
    names = ReadNames(dir);
    ::closedir(dir);
    return true;
}

bool IsRealFolder(const std::string& path)
{
    // lstat, so a link to a folder is no real folder: the deletions unlink it instead of
    // descending into it.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Empties the folder open as dirFd; links are unlinked, never followed. Closes dirFd.
bool DeleteContentsAt(int dirFd, bool filesOnly)
{
    // On success the stream owns dirFd, and closedir closes it. The descriptor is still needed for
    // the calls in the loop, so the stream stays open until the end.
    DIR* dir = ::fdopendir(dirFd);
    if (!dir)
    {
        ::close(dirFd);
        return false;
    }
    std::vector<std::string> names = ReadNames(dir);
    bool ok = true;
    for (const std::string& name : names)
    {
        struct stat st;
        // Names are resolved against the open folder, not through a path, so renaming a parent
        // folder meanwhile cannot lead the deletion elsewhere.
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        {
            ok = false;
            break;
        }
        if (!S_ISDIR(st.st_mode))
        {
            if (::unlinkat(dirFd, name.c_str(), 0) != 0)
            {
                ok = false;
                break;
            }
        }
        else if (!filesOnly)
        {
            // O_NOFOLLOW also covers an entry that was a folder at the status check and has become
            // a link since.
            int sub = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // The recursive call takes over sub and closes it on every path. A failure below ends
            // the loops of all levels above.
            if (sub < 0 || !DeleteContentsAt(sub, false))
            {
                ok = false;
                break;
            }
            // As with the tree deletion, a folder that stays does not count as a failure.
            ::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR);
        }
    }
    ::closedir(dir);
    return ok;
}

// Why a copy of one file did not happen; ok when it did.
enum class CopyResult
{
    ok,
    notRegular,
    tooLarge,
    failed,
};

// Opened without blocking (a pipe would wait for a writer) and only as a regular file; at
// most maxBytes are read, also from a file that grows while it is read.
CopyResult CopyOneFile(const std::string& source, const std::string& destination, std::uint64_t maxBytes,
                       std::uint64_t* copied, int* error)
{
    *copied = 0;
    *error = 0;
    int in = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0)
    {
        *error = errno;
        return CopyResult::failed;
    }
    struct stat st;
    if (::fstat(in, &st) != 0)
    {
        *error = errno;
        ::close(in);
        return CopyResult::failed;
    }
    if (!S_ISREG(st.st_mode))
    {
        ::close(in);
        return CopyResult::notRegular;
    }
    // An early refusal that avoids creating the temporary file; the read loop counts again because
    // the size may change.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
    {
        ::close(in);
        return CopyResult::tooLarge;
    }
    // Through a temporary file beside the destination, so a failed copy never leaves half
    // a file under the destination's name.
    std::string temp = destination + ".tmp-XXXXXX";
    // mkstemp replaces the X's in temp itself, so temp then holds the real name for rename and
    // unlink. The file starts with owner-only permissions, hence the later fchmod.
    int out = ::mkstemp(temp.data());
    if (out < 0)
    {
        *error = errno;
        ::close(in);
        return CopyResult::failed;
    }
    CopyResult result = CopyResult::ok;
    char buffer[65536];
    for (;;)
    {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            *error = errno;
            result = CopyResult::failed;
            break;
        }
        if (n == 0)
            break;
        // Checked before the write, so the output never exceeds the bound. With maxBytes 100000, a
        // first full read of 65536 passes; a second would make 131072 and ends as tooLarge.
        if (*copied + static_cast<std::uint64_t>(n) > maxBytes)
        {
            result = CopyResult::tooLarge;
            break;
        }
        ssize_t done = 0;
        // write may accept fewer bytes than offered; done moves on until the whole block is out.
        while (done < n)
        {
            ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            // A write of zero bytes is treated as a full disk, otherwise this loop could spin
            // forever.
            if (w <= 0)
            {
                *error = w < 0 ? errno : ENOSPC;
                result = CopyResult::failed;
                break;
            }
            done += w;
        }
        if (result != CopyResult::ok)
            break;
        *copied += static_cast<std::uint64_t>(n);
    }
    ::close(in);
    ::fchmod(out, st.st_mode & 0777);
    // Some write errors surface only at close, so its result counts. close stands first in the
    // condition because it must run after a failure too, while the earlier error code is kept.
    if (::close(out) != 0 && result == CopyResult::ok)
    {
        *error = errno;
        result = CopyResult::failed;
    }
    // rename replaces an existing destination in one step. A link of that name is replaced itself;
    // the file it leads to is not written.
    if (result == CopyResult::ok && ::rename(temp.c_str(), destination.c_str()) != 0)
    {
        *error = errno;
        result = CopyResult::failed;
    }
    if (result != CopyResult::ok)
        ::unlink(temp.c_str());
    return result;
}

CString SizeText(std::uint64_t bytes)
{
    const auto n = static_cast<unsigned long long>(bytes);
    // Whole megabytes are shown as such: 1073741824 gives "1024 MB", 1500 gives "1500 bytes".
    return bytes % (1 << 20) == 0 ? FormatString("%llu MB", n >> 20) : FormatString("%llu bytes", n);
}

void AddProblem(CString* problems, const std::string& path, const CString& cause)
{
    if (problems)
        *problems += CString(path.c_str()) + ": " + cause + "\n";
}

// The string's first "%s" replaced by the argument; translated tables cannot inject
// further conversions this way.
CString SubstituteFirst(const CString& format, const char* argument)
{
    CString text = format;
    int at = text.Find("%s");
    if (at >= 0)
    {
        text.Delete(at, 2);
        text.Insert(at, argument ? argument : "");
    }
    return text;
}

// String ids of the file-exception causes 1 to 14.
const UINT kCauseStrings[] = {62457, 61458, 61459, 62458, 61461, 61462, 61463,
                              61464, 61465, 61466, 61467, 61468, 61469, 61470};
} // namespace

CString MakeUniqueFileName(const CString& path)
{
    // lstat makes a dangling link count as a taken name. Each round derives the next candidate
    // from the last: "plan.txt", "plan_1.txt", "plan_2.txt".
    CString candidate = path;
    struct stat st;
    while (::lstat(candidate, &st) == 0)
    {
        // Without a '/' ReverseFind gives -1, so the folder becomes empty and the name is the
        // whole text.
        int slash = candidate.ReverseFind('/');
        CString folder = candidate.Left(slash + 1);
        CString name = candidate.Mid(slash + 1);
        int dot = name.ReverseFind('.');
        CString base = dot < 0 ? name : name.Left(dot);
        CString extension = dot < 0 ? CString() : name.Mid(dot);

        // Only a suffix of at most two characters counts as a number: "scan_07.png" becomes
        // "scan_8.png", but "scan_2024.png" becomes "scan_2024_1.png". A suffix that is no
        // positive number, as in "plan_b", also gets "_1" appended.
        int underscore = base.ReverseFind('_');
        int n = 0;
        if (underscore >= 0 && base.GetLength() - underscore - 1 <= 2)
            n = std::atoi(base.Mid(underscore + 1));
        if (n > 0)
            candidate = FormatString("%s%s_%i%s", folder.GetString(), base.Left(underscore).GetString(),
                                     n + 1, extension.GetString());
        else
            candidate = folder + base + "_1" + extension;
    }
    return candidate;
}

void MakeSafeFileName(CString& text)
{
    // Dots are replaced as well, so pass a name without its extension: "roof 1.5" becomes
    // "roof-1-5", and "a.bmp" would become "a-bmp".
    for (int i = 0; i < text.GetLength(); ++i)
        if (std::strchr("* :\\|.\"<>/?", text[i]))
            text.SetAt(i, '-');
    if (text.IsEmpty())
        text = "Unnamed";
}

void MakeAbsolutePath(const CString& relative, CString* out, const CString& base)
{
    CString rel = relative;
    rel.Replace('\\', '/');
    CString folder = base;
    folder.Replace('\\', '/');
    // Everything after the last '/' of the base is dropped, so a file path can serve as base:
    // "../img/x.png" against "/data/plans/a.prj" gives "/data/img/x.png". A base folder must
    // therefore end with '/'.
    folder = folder.Left(folder.ReverseFind('/') + 1);
    // A path with a drive letter cannot be resolved here and comes back as it is, as it
    // did where drives exist; a rooted path is already absolute.
    if (rel.GetLength() >= 2 && rel[1] == ':')
    {
        *out = relative;
        return;
    }
    CString joined = rel.Left(1) == "/" ? rel : folder + rel;
    std::error_code ec;
    std::filesystem::path combined = std::filesystem::absolute(joined.str(), ec);
    // The normalisation is purely textual: the target need not exist, and links in the path are
    // not resolved before ".." is removed.
    std::string full = ec ? std::string() : combined.lexically_normal().string();
    // The resolution works in a buffer of 260 characters with its terminator.
    if (full.empty() || full.size() > 259)
        *out = relative;
    else
        *out = CString(full);
}

bool GetFileModifiedTime(const CString& path, CTime* out)
{
    struct stat st;
    if (::stat(path, &st) != 0)
        return false;
    *out = CTime(st.st_mtime);
    return true;
}

bool DeleteFilesInFolder(const CString& folder, const CString& pattern)
{
    // Refused explicitly, since an empty name would otherwise fail to list and be reported as
    // success below.
    if (folder.IsEmpty())
        return false;
    std::vector<std::string> names;
    // A folder that cannot be listed, such as a missing one, counts as having nothing to delete.
    if (!ListFolder(folder, names))
        return true;
    for (const std::string& name : names)
    {
        if (!NameMatches(name.c_str(), pattern))
            continue;
        std::string path = JoinPath(folder, name.c_str());
        if (IsRealFolder(path))
            continue;
        // The first failure ends the run; files deleted before it stay deleted.
        if (::unlink(path.c_str()) != 0)
            return false;
    }
    return true;
}

bool DeleteFolderContents(const CString& folder, int filesOnly)
{
    if (folder.IsEmpty())
        return false;
    // O_NOFOLLOW: a folder given as a link is not emptied through it.
    int fd = ::open(DirPath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    return DeleteContentsAt(fd, filesOnly != 0);
}

bool DeleteFolderTree(const CString& folder)
{
    // The removal is tried even after a failure; rmdir refuses a folder that still has entries, so
    // nothing more is lost.
    bool ok = DeleteFolderContents(folder, 0);
    if (!folder.IsEmpty())
        ::rmdir(DirPath(folder).c_str());
    return ok;
}

bool CopyFilesByPattern(const CString& pattern, const CString& sourceFolder, const CString& destinationFolder,
                        int overwrite, CString* problems, const CopyLimits& limits)
{
    std::vector<std::string> names;
    // A missing source folder is a success with nothing copied, and no line is added to problems.
    if (!ListFolder(sourceFolder, names))
        return true;
    std::uint64_t total = 0;
    for (const std::string& name : names)
    {
        if (!NameMatches(name.c_str(), pattern))
            continue;
        std::string source = JoinPath(sourceFolder, name.c_str());
        struct stat st;
        // stat follows links, so a link to a file is copied as that file. Links to folders and
        // dangling links are passed over without a problem line.
        if (::stat(source.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        std::string destination = JoinPath(destinationFolder, name.c_str());
        struct stat existing;
        if (!overwrite && ::lstat(destination.c_str(), &existing) == 0)
            continue;
        // Cannot wrap below zero: each copy is held to the room left, so total never exceeds
        // folderBytes.
        const std::uint64_t room = limits.folderBytes - total;
        std::uint64_t copied = 0;
        int error = 0;
        const CopyResult result =
            CopyOneFile(source, destination, std::min(limits.fileBytes, room), &copied, &error);
        if (result == CopyResult::notRegular)
        {
            AddProblem(problems, source, "not a regular file, left out");
            continue;
        }
        // With less room than fileBytes, the folder bound was the one that refused the file. With
        // the default limits, after 3.5 GB a file of 0.7 GB stops the copy; a file of 2 GB met at
        // the start is only left out.
        if (result == CopyResult::tooLarge && room < limits.fileBytes)
        {
            AddProblem(problems, source,
                       "the files of the folder exceed " + SizeText(limits.folderBytes) + ", the copy stops");
            return false;
        }
        if (result == CopyResult::tooLarge)
        {
            AddProblem(problems, source, "larger than " + SizeText(limits.fileBytes) + ", left out");
            continue;
        }
        if (result == CopyResult::failed)
        {
            AddProblem(problems, source, error ? CString(std::strerror(error)) : CString("the copy failed"));
            return false;
        }
        total += copied;
    }
    return true;
}

namespace
{
// Full paths of the entries of folder whose names match pattern.
std::vector<std::string> MatchingPaths(const CString& folder, const CString& pattern)
{
    // The name is appended directly, so folder must end with '/': "/tmp" and "a" would give
    // "/tmpa".
    std::vector<std::string> names, paths;
    if (ListFolder(folder, names))
        for (const std::string& name : names)
            if (NameMatches(name.c_str(), pattern))
                paths.push_back(folder.str() + name);
    return paths;
}
} // namespace

void DeleteFilesByPattern(const CString& folder, const CString& pattern)
{
    for (const std::string& path : MatchingPaths(folder, pattern))
        if (!IsRealFolder(path))
            ::unlink(path.c_str());
}

void DeleteFolderTreeByPattern(const CString& folder, const CString& pattern)
{
    for (const std::string& path : MatchingPaths(folder, pattern))
    {
        if (IsRealFolder(path))
        {
            // The pattern applies again at each level. With "*.tmp", a folder "a.tmp" holding
            // "x.tmp" and "y.txt" loses only "x.tmp", and rmdir then leaves the folder because it
            // is not empty.
            DeleteFolderTreeByPattern(CString(path + "/"), pattern);
            ::rmdir(path.c_str());
        }
        else
            ::unlink(path.c_str());
    }
}

bool TestFolderWritable(const CString& folder)
{
    // The slash is added whether or not folder ends with one; the loop then reduces runs of
    // slashes to one.
    CString path = folder + "/~~~Test~~~.~~~";
    while (path.Replace("//", "/") > 0)
    {
    }
    // A test file left from an earlier run is removed first; if it cannot be, the folder counts as
    // not writable.
    struct stat st;
    if (::lstat(path, &st) == 0)
    {
        ::unlink(path);
        if (::lstat(path, &st) == 0)
            return false;
    }
    CString written = FormatTimeStamp(CTime::GetCurrentTime());
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    bool ok = std::fputs(written, f) >= 0;
    // Buffered text may reach the disk only at fclose, so a full disk can show up here. fclose
    // stands first so that the file is closed even when fputs failed.
    ok = std::fclose(f) == 0 && ok;
    char line[1024] = {};
    f = std::fopen(path, "rb");
    if (f)
    {
        if (!std::fgets(line, sizeof line, f))
            line[0] = 0;
        std::fclose(f);
    }
    ::unlink(path);
    return ok && std::strncmp(line, written, static_cast<size_t>(written.GetLength())) == 0;
}

void ReportFileException(const char* fileName, const CFileException* e)
{
    CString text = SubstituteFirst(LoadResString(61456), fileName);
    // A null exception or a cause outside 1 to 14 leaves just the first sentence with the file
    // name.
    int cause = e ? e->m_cause : 0;
    if (cause >= 1 && cause <= 14)
        text += LoadResString(kCauseStrings[cause - 1]);
    if (e && !e->m_strDetail.IsEmpty())
    {
        text.TrimRight(" ");
        text += ": " + e->m_strDetail;
    }
    AfxMessageBox(text, MB_ICONWARNING);
}

CString FormatTimeStamp(const CTime& time)
{
    return "#" + time.Format("%m-%d-%Y %H:%M:%S") + "#";
}

QDate ParseDateUS(const CString& text)
{
    // A fixed locale, so month names are read in English whatever the user's locale is.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QString value = text.ToQString().trimmed();
    for (const char* format : {"M/d/yyyy", "MMMM d, yyyy", "MMM d, yyyy", "MMMM d yyyy", "yyyy-MM-dd"})
    {
        QDate date = us.toDate(value, QString::fromLatin1(format));
        if (date.isValid())
            return date;
    }
    // Two-digit years as the US date reader takes them: 00-29 are 2000-2029.
    QDate date = us.toDate(value, QStringLiteral("M/d/yy"));
    if (date.isValid())
    {
        // Only the last two digits are used, whatever century the reader chose: 24 gives 2024, 85
        // gives 1985.
        int year = date.year() % 100;
        date.setDate(year < 30 ? 2000 + year : 1900 + year, date.month(), date.day());
    }
    return date;
}

CString FormatDateUS(const QDate& date)
{
    if (!date.isValid())
        return CString();
    return FormatString("%i/%i/%i", date.month(), date.day(), date.year());
}

char GetDecimalSeparator()
{
    // Deliberately with the run-time locale: the start-up aligns number formatting with it.
    char text[32];
    // Two decimals put the separator third from the end: "1,00" has n = 4, and text[1] is the
    // comma.
    int n = std::snprintf(text, sizeof text, "%.2f", 1.0);
    return n >= 3 ? text[n - 3] : '.';
}

double FrustumVolume(double a, double b, double h)
{
    // Areas 4 and 1 with height 3 give (4 + 1 + 2) * 3 / 3 = 7. With b = 0 it becomes the
    // pyramid's a * h / 3; areas of opposite sign give NaN.
    return (a + b + std::sqrt(a * b)) * h / 3.0;
}

int GetToolbarShown(int index)
{
    CIniFile ini;
    return ini.GetInt("Toolbars", FormatString("ShowToolbar#%i", index), 1);
}

void SetToolbarShown(int index, int shown)
{
    CIniFile ini;
    ini.WriteInt("Toolbars", FormatString("ShowToolbar#%i", index), shown);
}

bool MatchWildcard(const CString& text, const CString& pattern, int ignoreCase)
{
    CString p = pattern;
    while (p.Replace("**", "*") > 0)
    {
    }
    // These patterns match an empty text as well, so they must be handled before the empty-text
    // test.
    if (p.IsEmpty() || p == "*")
        return true;
    if (text.IsEmpty())
        return false;
    CString t = text;
    if (ignoreCase)
    {
        t.MakeLower();
        p.MakeLower();
    }
    if (p.Find('*') < 0)
        return t == p;

    // The pattern is cut at its stars: "ab*cd*" gives "ab", "cd" and "". At least one star is
    // present here, so there are two pieces or more, and an empty first or last piece means an
    // open end.
    std::vector<std::string> pieces;
    int start = 0;
    for (;;)
    {
        int star = p.Find('*', start);
        if (star < 0)
        {
            pieces.push_back(p.Mid(start).str());
            break;
        }
        pieces.push_back(p.Mid(start, star - start).str());
        start = star + 1;
    }
    const std::string& s = t.str();
    if (s.compare(0, pieces.front().size(), pieces.front()) != 0)
        return false;
    size_t end = pieces.front().size();
    for (size_t i = 1; i + 1 < pieces.size(); ++i)
    {
        // Taking the earliest place for each middle piece leaves the most text for the rest, so no
        // backtracking is needed.
        size_t at = s.find(pieces[i], end);
        if (at == std::string::npos)
            return false;
        end = at + pieces[i].size();
    }
    const std::string& last = pieces.back();
    if (last.empty())
        return true;
    // The last piece must not overlap text already used: "ab*ba" on "aba" has end = 2, but the
    // tail would start at 1, so it fails. The size test comes first to keep the unsigned
    // subtraction from wrapping.
    return s.size() >= last.size() && s.size() - last.size() >= end &&
           s.compare(s.size() - last.size(), last.size(), last) == 0;
}

int GetImageTypeFromExt(const CString& path)
{
    // The dot is sought after the last '/', so a dot in a folder name does not count as an
    // extension.
    int slash = path.ReverseFind('/');
    CString name = path.Mid(slash + 1);
    int dot = name.ReverseFind('.');
    if (dot < 0)
        return 0;
    CString ext = name.Mid(dot);
    ext.MakeLower();
    // The comparison is exact after lowering: ".JPG" gives 3, while ".jpeg" and ".tiff" give 0.
    static const struct
    {
        const char* ext;
        int type;
    } kTypes[] = {{".bmp", 1}, {".gif", 2}, {".jpg", 3}, {".png", 4}, {".tif", 6}, {".tga", 7}, {".pcx", 8}};
    for (const auto& entry : kTypes)
        if (ext == entry.ext)
            return entry.type;
    return 0;
}
