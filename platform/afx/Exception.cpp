/*
 * Turns error causes into the text shown to the user and errno values into causes. GetErrorMessage
 * is the virtual source of the text, and what() is built on it, so a derived exception needs to
 * override only the former. File errors combine the file name, a text looked up by cause and an
 * optional detail.
 */
#include "platform/afx/Exception.h"

#include <cerrno>
#include <cstring>

bool CException::GetErrorMessage(CString& text) const
{
    text.Empty();
    return false;
}

// The text is rebuilt in m_what at each call, so the returned pointer lasts until the next call or
// the end of the exception object.
const char* CException::what() const noexcept
{
    if (!GetErrorMessage(m_what))
        m_what = "Unknown exception";
    return m_what.GetString();
}

bool CMemoryException::GetErrorMessage(CString& text) const
{
    text = "Out of memory";
    return true;
}

// Many errno values share a cause, so the exact one survives only in m_lOsError. An unlisted value
// such as EINVAL becomes genericException.
int CFileException::CauseFromErrno(int err)
{
    switch (err)
    {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EXDEV:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EBUSY:
    case ETXTBSY:
        return sharingViolation;
    case EDEADLK:
    case ENOLCK:
        return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    case ESPIPE:
    case EOVERFLOW:
        return badSeek;
    case EIO:
    case ENXIO:
        return hardIO;
    default:
        return genericException;
    }
}

bool CFileException::GetErrorMessage(CString& text) const
{
    // Indexed by Cause, so the order must follow the enum; a new cause needs its text at the same
    // index and the bound below moved.
    static const char* const kTexts[] = {
        "No error",
        "Unhandled error",
        "File not found",
        "Invalid path",
        "Too many open files",
        "Access denied",
        "Invalid file handle",
        "Impossible to delete working directory",
        "Directory full",
        "Seek error",
        "Hardware error",
        "This file is probably locked by another application",
        "Blocked",
        "Disk full",
        "End of file reached",
    };
    // The cause is a plain int that may hold any number, hence the range test. Cause 13 for a.dat
    // gives "a.dat: Disk full".
    const char* cause = (m_cause >= 0 && m_cause <= endOfFile) ? kTexts[m_cause] : "Unhandled error";
    text =
        m_strFileName.IsEmpty() ? CString(cause) : FormatString("%s: %s", m_strFileName.GetString(), cause);
    if (!m_strDetail.IsEmpty())
        text += " (" + m_strDetail + ")";
    return true;
}
