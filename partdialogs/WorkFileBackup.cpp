/*
 * Copies work files aside and later either puts them back or drops the copies, telling the user
 * when a copy fails. Open fills the entry list and has to come first; Restore and Discard walk
 * that list and then empty it, so calling either again does nothing. Copies in both directions
 * take the same route through a temporary file.
 */
#include "partdialogs/WorkFileBackup.h"

#include "core/FileHelpers.h"
#include "platform/afx/Exception.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
// True only for a regular file, links followed; a folder or a path whose status cannot be read
// counts as absent.
bool Exists(const CString& path)
{
    std::error_code ec;
    return fs::is_regular_file(path.GetString(), ec);
}

void Report(const CString& path, const std::error_code& ec)
{
    // When the failure left no error code, EIO stands in, because 0 would map to the cause for no
    // error.
    const int code = ec.value() ? ec.value() : EIO;
    const CFileException e(CFileException::CauseFromErrno(code), code, path);
    ReportFileException(path, &e);
}
} // namespace

bool CopyFileThroughTemporary(const CString& source, const CString& target)
{
    std::error_code ec;
    // For a.dat in process 812 this gives a.dat.tmp-812, in the target's own folder so that the
    // rename stays on one file system.
    const CString temporary = FormatString("%s.tmp-%d", target.GetString(), static_cast<int>(getpid()));
    fs::remove(temporary.GetString(), ec);
    ec.clear();
    if (!fs::copy_file(source.GetString(), temporary.GetString(), fs::copy_options::overwrite_existing, ec))
    {
        std::error_code ignored;
        fs::remove(temporary.GetString(), ignored);
        Report(ec.value() && !Exists(source) ? source : target, ec);
        return false;
    }
    fs::rename(temporary.GetString(), target.GetString(), ec);
    if (ec)
    {
        std::error_code ignored;
        fs::remove(temporary.GetString(), ignored);
        Report(target, ec);
        return false;
    }
    return true;
}

bool DeleteFileIfExists(const CString& path)
{
    std::error_code ec;
    if (!Exists(path))
        return true;
    return fs::remove(path.GetString(), ec) && !ec;
}

void CWorkFileBackup::Open(const std::vector<CString>& files, const std::vector<CString>& backups)
{
    m_entries.clear();
    // Files and backups pair up by index; surplus names in the longer list are ignored.
    for (size_t i = 0; i < files.size() && i < backups.size(); ++i)
    {
        Entry e{files[i], backups[i], Exists(files[i])};
        if (e.existed)
            CopyFileThroughTemporary(e.file, e.backup);
        m_entries.push_back(e);
    }
}

void CWorkFileBackup::Restore()
{
    for (const Entry& e : m_entries)
    {
        // A file that existed but has no backup now matches neither branch and is left as it is.
        if (e.existed && Exists(e.backup))
        {
            // A backup that could not be put back stays, the only copy of the old file.
            if (!CopyFileThroughTemporary(e.backup, e.file))
                continue;
        }
        else if (!e.existed)
            DeleteFileIfExists(e.file);
        DeleteFileIfExists(e.backup);
    }
    m_entries.clear();
}

void CWorkFileBackup::Discard()
{
    for (const Entry& e : m_entries)
        DeleteFileIfExists(e.backup);
    m_entries.clear();
}
