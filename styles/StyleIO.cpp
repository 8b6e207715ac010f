/*
 * Reads and writes style records defensively and maps style names to library file names and back.
 * Readers check versions and counts by throwing, and GuardedStyleRead is the boundary where those
 * exceptions become a report and FALSE. A save builds the bytes in memory first and touches the
 * disk only once the writer has finished. SaveStyleFolder repeats that for each file and deletes
 * leftovers last, so an early failure removes no library file. StyleFileTitle and
 * StyleNameFromPath are inverses and must be changed together.
 */
#include "styles/StyleIO.h"

#include "core/FileHelpers.h"
#include "core/FileString.h"
#include "platform/afx/MemFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <new>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Folds only A to Z, so the result does not depend on the locale and bytes of multibyte characters
// pass unchanged.
char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EndsWithNoCase(const std::string& name, const char* extension)
{
    std::string ext = extension;
    // A name that is nothing but the extension is refused: ".lnp" alone does not match, "A.LNP"
    // does.
    if (name.size() <= ext.size())
        return false;
    for (size_t i = 0; i < ext.size(); ++i)
        if (LowerAscii(name[name.size() - ext.size() + i]) != LowerAscii(ext[i]))
            return false;
    return true;
}

// Names equal but for case are ordered by their bytes, so "a" and "A" do not compare equal and the
// sorted order does not depend on the order the folder is read in.
int CompareNames(const CString& a, const CString& b)
{
    int folded = a.CompareNoCase(b);
    return folded != 0 ? folded : a.Compare(b);
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The bytes StyleFileTitle escapes, so that only those are given back.
bool IsEscapedByte(unsigned char c)
{
    return c < 0x20 || c == '%' || c == '/' || c == '\\' || c == ':' || c == '.' || c == 0x7f;
}

// An empty folder stays empty, which keeps a joined path relative; adding the slash would point it
// at the root.
CString FolderWithSlash(const CString& folder)
{
    CString f = folder;
    if (!f.IsEmpty() && f[f.GetLength() - 1] != '/')
        f += '/';
    return f;
}
} // namespace

bool IsNewerStyleVersion(const CString& stored, const char* current)
{
    return stored.Compare(current) > 0;
}

void ReportNewerVersion(const CFile& file)
{
    CString text = LoadResString(64033);
    int at = text.Find("%s");
    // The path is inserted as plain text, not through a format call, so a '%' in it, as
    // StyleFileTitle produces, is shown as it stands.
    if (at >= 0)
    {
        text.Delete(at, 2);
        text.Insert(at, file.GetFilePath());
    }
    AfxMessageBox(text, MB_ICONERROR);
}

CString ReadStyleVersion(CFile& file, const char* current)
{
    CString version = ReadCFileString(&file);
    // Older versions pass and are returned to the caller; "v1.01" against "v1.00" is refused.
    if (IsNewerStyleVersion(version, current))
    {
        ReportNewerVersion(file);
        throw CStyleRecordRefused{};
    }
    return version;
}

ULONGLONG BytesLeft(const CFile& file)
{
    ULONGLONG size = file.GetLength();
    ULONGLONG position = file.GetPosition();
    // The values are unsigned, so a position beyond the end must give 0 here instead of wrapping
    // to a huge remainder.
    return size > position ? size - position : 0;
}

std::int32_t ReadStoredCount(CFile& file, std::uint32_t minBytes)
{
    std::int32_t count = ReadInt32(file);
    // The sign is tested first, because a negative count would become huge in the cast. The
    // product is formed in 64 bits, so a large count cannot wrap round to a small size.
    if (count < 0 || static_cast<ULONGLONG>(count) * std::max<std::uint32_t>(minBytes, 1) > BytesLeft(file))
        throw CFileException(
            CFileException::invalidFile, 0, file.GetFilePath(),
            FormatString("a stored count of %i does not fit in the bytes that follow", count));
    return count;
}

std::int32_t ReadTableCount(CFile& file, std::uint32_t minBytes, bool& damaged)
{
    std::int32_t count = ReadInt32(file);
    // The minimum of 1 keeps a zero record size from dividing by zero. With 100 bytes left and 44
    // per record, 2 records fit, so a stored count of 5 gives 2 and sets damaged.
    ULONGLONG fits = BytesLeft(file) / std::max<std::uint32_t>(minBytes, 1);
    damaged = count < 0 || static_cast<ULONGLONG>(count) > fits;
    if (count < 0)
        return 0;
    // The cast loses nothing: fits is used only when it is below a count that is itself a 32-bit
    // value.
    return static_cast<ULONGLONG>(count) > fits ? static_cast<std::int32_t>(fits) : count;
}

// Belongs after the loop that reads the records ReadTableCount allowed; thrown earlier, it would
// lose the ones worth keeping.
void ThrowIfDamaged(const CFile& file, bool damaged)
{
    if (damaged)
        throw CFileException(CFileException::invalidFile, 0, file.GetFilePath(),
                             "a stored count does not fit in the bytes that follow");
}

void ReportStyleFileError(const CString& path, const CFileException& e)
{
    ReportFileException(path, &e);
}

BOOL GuardedStyleRead(CFile& file, const std::function<void()>& body)
{
    try
    {
        body();
        return TRUE;
    }
    catch (const CStyleRecordRefused&)
    {
        return FALSE;
    }
    catch (const CFileException& e)
    {
        // The exception's own file name is preferred, since it may concern another file than the
        // one being read.
        CString path = e.m_strFileName.IsEmpty() ? file.GetFilePath() : e.m_strFileName;
        ReportStyleFileError(path, e);
        return FALSE;
    }
    catch (const std::bad_alloc&)
    {
        // Running out of memory while reading is reported as an invalid file.
        ReportStyleFileError(file.GetFilePath(), CFileException(CFileException::invalidFile));
        return FALSE;
    }
}

CString StyleFileTitle(const CString& name)
{
    // A file needs a title before its extension to be listed. A style really named "%00" is saved
    // as "%2500", so the two do not collide.
    if (name.IsEmpty())
        return "%00";
    CString title;
    for (int i = 0; i < name.GetLength(); ++i)
    {
        // Where char is signed, bytes from 0x80 up would be negative and be escaped as control
        // bytes without this cast.
        auto c = static_cast<unsigned char>(name[i]);
        // A dot is escaped only after another dot: "a..b" becomes "a.%2Eb", while "a.b" stays as
        // it is.
        bool escape = c < 0x20 || c == 0x7f || c == '%' || c == '/' || c == '\\' || c == ':' ||
                      (c == '.' && i > 0 && name[i - 1] == '.');
        if (escape)
            title.AppendFormat("%%%02X", c);
        else
            title += static_cast<char>(c);
    }
    return title;
}

CString StyleNameFromPath(const CString& path)
{
    CString title = path;
    int slash = std::max(title.ReverseFind('/'), title.ReverseFind('\\'));
    if (slash >= 0)
        title = title.Mid(slash + 1);
    // Only the last dot starts the extension, so "a.b.lnp" gives "a.b".
    int dot = title.ReverseFind('.');
    if (dot >= 0)
        title = title.Left(dot);
    if (title == "%00")
        return CString();
    CString name;
    for (int i = 0; i < title.GetLength(); ++i)
    {
        if (title[i] == '%' && i + 2 < title.GetLength() && HexValue(title[i + 1]) >= 0 &&
            HexValue(title[i + 2]) >= 0)
        {
            int value = HexValue(title[i + 1]) * 16 + HexValue(title[i + 2]);
            // Only bytes that StyleFileTitle could have escaped are decoded: "A%2FB" gives "A/B",
            // but "A%41" keeps its text because 'A' is not among them.
            if (value != 0 && IsEscapedByte(static_cast<unsigned char>(value)))
            {
                name += static_cast<char>(value);
                i += 2;
                continue;
            }
        }
        name += title[i];
    }
    return name;
}

CString JoinStylePath(const CString& folder, const CString& file)
{
    return FolderWithSlash(folder) + file;
}

bool StyleFolderExists(const CString& folder)
{
    struct stat st;
    std::string path = folder.str();
    // Trailing slashes are dropped, but a lone "/" is kept so that the root still counts as a
    // folder.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<CString> ListStyleFiles(const CString& folder, const char* extension)
{
    std::vector<CString> names;
    CString base = FolderWithSlash(folder);
    DIR* dir = ::opendir(base.IsEmpty() ? "." : base.GetString());
    if (!dir)
        return names;
    while (dirent* entry = ::readdir(dir))
    {
        std::string name = entry->d_name;
        if (name == "." || name == ".." || !EndsWithNoCase(name, extension))
            continue;
        struct stat st;
        // stat follows links, so a link to a folder is skipped like a folder, and so is a link
        // whose target is gone.
        if (::stat((base + name.c_str()).GetString(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(),
              [](const CString& a, const CString& b) { return CompareNames(a, b) < 0; });
    return names;
}

BOOL LoadStyleFile(const CString& path, const std::function<BOOL(CFile& file)>& read)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &error))
    {
        ReportStyleFileError(path, error);
        return FALSE;
    }
    // The reader reports its own failures; only a failed open is reported here.
    return read(file);
}

BOOL SaveStyleFile(const CString& path, const std::function<void(CFile& file)>& write)
{
    // Written in memory, then through an exclusive temporary renamed over the file, so that
    // a planted link or a second writer never gets a half-written or foreign file.
    CMemFile memory(65536);
    try
    {
        // A writer that throws has filled only the memory buffer, so the existing file keeps its
        // contents.
        write(memory);
    }
    catch (const CFileException& e)
    {
        ReportStyleFileError(path, e);
        return FALSE;
    }
    catch (const std::bad_alloc&)
    {
        // Failing to get memory for the buffer is reported under the disk-full cause.
        CFileException error(CFileException::diskFull, ENOMEM, path);
        ReportStyleFileError(path, error);
        return FALSE;
    }
    RemoveStaleSaveTemporaries(path);
    if (!SaveFileBytes(path, memory.GetData(), static_cast<size_t>(memory.GetLength())))
    {
        CFileException error(CFileException::CauseFromErrno(errno), errno, path);
        ReportStyleFileError(path, error);
        return FALSE;
    }
    return TRUE;
}

BOOL SaveStyleFolder(const CString& folder, const char* extension, const std::vector<CStyleFileWrite>& files)
{
    CString base = FolderWithSlash(folder);
    std::set<std::string> written;
    for (const CStyleFileWrite& f : files)
    {
        CString name = f.title + extension;
        // Two titles can only meet when the table holds a name twice.
        if (!written.insert(name.str()).second)
            continue;
        // Returning here skips the removal below. Files saved before the failure stay in their new
        // form.
        if (!SaveStyleFile(base + name, f.write))
            return FALSE;
    }
    // File names are compared with their exact case, although the listing accepts the extension in
    // either case.
    for (const CString& name : ListStyleFiles(base, extension))
        if (!written.count(name.str()))
            ::unlink(base + name);
    return TRUE;
}
