/*
 * Implements file access on POSIX descriptors in two styles: CFile, which holds one descriptor and
 * throws on failure, and free functions that load or replace a whole file and return false. Both
 * loop over partial transfers and retry calls interrupted by a signal. Open and LoadFileBytes
 * accept regular files only. A save writes a temporary file beside its target and renames it over
 * the target last. RemoveStaleSaveTemporaries finds leftovers by the same name pattern, so the two
 * must change together.
 */
#include "platform/afx/File.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

CFile::CFile(const char* path, UINT flags)
{
    CFileException error;
    if (!Open(path, flags, &error))
        throw error;
}

// An error from closing is lost here; a writer that needs to know of it calls Close first.
CFile::~CFile()
{
    Abort();
}

BOOL CFile::Open(const char* path, UINT flags, CFileException* error)
{
    // Whatever was open is closed first, so a failed Open leaves the object closed, though m_path
    // still names the earlier file.
    Abort();
    // The low two bits choose the access. The share, inherit and text flags are not looked at.
    int mode = flags & 3;
    int oflags = O_CLOEXEC;
    oflags |= mode == modeWrite ? O_WRONLY : (mode == modeReadWrite ? O_RDWR : O_RDONLY);
    if (flags & modeCreate)
    {
        oflags |= O_CREAT;
        if (!(flags & modeNoTruncate))
            oflags |= O_TRUNC;
    }
    // Non-blocking until the type is known: a FIFO would hang the open.
    int fd = ::open(path, oflags | O_NONBLOCK, 0666);
    // Stays -1 while no check here has chosen a cause; a failed open call then takes its cause
    // from errno.
    int cause = -1;
    const char* detail = nullptr;
    if (fd >= 0)
    {
        struct stat st;
        if (fstat(fd, &st) != 0)
            cause = CFileException::CauseFromErrno(errno);
        else if (S_ISDIR(st.st_mode))
        {
            // A folder can be opened for reading without error, so it has to be refused here.
            errno = EISDIR;
            cause = CFileException::accessDenied;
        }
        else if (!S_ISREG(st.st_mode))
        {
            // Pipes and devices are no files of this program.
            errno = EINVAL;
            cause = CFileException::invalidFile;
            detail = "not a regular file: a pipe or a device";
        }
        if (cause >= 0)
        {
            // close may change errno, which is still needed for the exception below.
            const int err = errno;
            ::close(fd);
            fd = -1;
            errno = err;
        }
        else
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    if (fd < 0)
    {
        if (error)
            *error = CFileException(cause >= 0 ? cause : CFileException::CauseFromErrno(errno), errno, path,
                                    detail);
        return FALSE;
    }
    m_fd = fd;
    m_path = path;
    return TRUE;
}

// One read call may return less than asked, so it repeats until count or the end: asking for 100
// bytes with 30 left returns 30.
UINT CFile::Read(void* buffer, UINT count)
{
    if (m_fd < 0)
        throw CFileException(CFileException::invalidFile, EBADF, m_path);
    UINT done = 0;
    auto* p = static_cast<char*>(buffer);
    while (done < count)
    {
        ssize_t n = ::read(m_fd, p + done, count - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

// When this throws, part of the data may already be in the file.
void CFile::Write(const void* buffer, UINT count)
{
    if (m_fd < 0)
        throw CFileException(CFileException::invalidFile, EBADF, m_path);
    const auto* p = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count)
    {
        ssize_t n = ::write(m_fd, p + done, count - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        done += static_cast<UINT>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    // Any value other than current or end counts from the beginning.
    int whence = from == current ? SEEK_CUR : (from == end ? SEEK_END : SEEK_SET);
    off_t pos = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (pos < 0)
        throw CFileException(CFileException::badSeek, errno, m_path);
    return static_cast<ULONGLONG>(pos);
}

// Asks the system for the size, so the read and write position does not move.
ULONGLONG CFile::GetLength() const
{
    struct stat st;
    if (fstat(m_fd, &st) != 0)
        ThrowErrno(errno);
    return static_cast<ULONGLONG>(st.st_size);
}

ULONGLONG CFile::GetPosition() const
{
    off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    if (pos < 0)
        throw CFileException(CFileException::badSeek, errno, m_path);
    return static_cast<ULONGLONG>(pos);
}

void CFile::SetLength(ULONGLONG length)
{
    if (::ftruncate(m_fd, static_cast<off_t>(length)) != 0)
        ThrowErrno(errno);
}

void CFile::Flush()
{
    // EINVAL means the descriptor does not support syncing and is not treated as a failure. A
    // closed file is skipped.
    if (m_fd >= 0 && ::fsync(m_fd) != 0 && errno != EINVAL)
        ThrowErrno(errno);
}

void CFile::Close()
{
    if (m_fd < 0)
        return;
    int fd = m_fd;
    // Cleared before closing, so that even if this throws, the destructor does not close the same
    // number again when it may already belong to another file.
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        ThrowErrno(errno);
}

void CFile::Abort()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

CString CFile::GetFileName() const
{
    int slash = m_path.ReverseFind('/');
    // "a/b.dat" gives "b.dat"; a path without a slash is returned whole.
    return slash < 0 ? m_path : m_path.Mid(slash + 1);
}

void CFile::Remove(const char* path)
{
    if (::unlink(path) != 0)
        throw CFileException(CFileException::CauseFromErrno(errno), errno, path);
}

void CFile::Rename(const char* from, const char* to)
{
    if (::rename(from, to) != 0)
        throw CFileException(CFileException::CauseFromErrno(errno), errno, from);
}

// True for folders and devices as well; a link is followed, so a dangling one gives false.
bool CFile::Exists(const char* path)
{
    struct stat st;
    return ::stat(path, &st) == 0;
}

void CFile::ThrowErrno(int err) const
{
    throw CFileException(CFileException::CauseFromErrno(err), err, m_path);
}

// An empty file is a success with no bytes. After a read error, bytes keeps what arrived before
// it, so the result must be checked.
bool LoadFileBytes(const char* path, std::string& bytes)
{
    bytes.clear();
    // Non-blocking open, so that a FIFO cannot hang the caller before the type check.
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    char buffer[65536];
    bool ok = true;
    for (;;)
    {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ok;
}

namespace
{
constexpr char kTempMark[] = ".tmp-";

// The file a save to path really replaces: the end of a chain of symbolic links.
bool SaveTarget(const char* path, std::string& target)
{
    struct stat st;
    // A path that is missing or no link is its own target, which lets a save create a new file.
    if (::lstat(path, &st) != 0 || !S_ISLNK(st.st_mode))
    {
        target = path;
        return true;
    }
    char* real = ::realpath(path, nullptr);
    if (!real)
        return false; // a dangling link is not followed
    target = real;
    std::free(real);
    return true;
}

std::pair<std::string, std::string> SplitFolder(const std::string& path)
{
    // "d/x" splits into "d" and "x", "x" into "." and "x", and "/x" into "/" and "x".
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}
} // namespace

// The steps run in a fixed order: find the target, choose the mode, write, set owner and mode,
// sync, close, rename. Until the rename the old file is not touched, and a failure on the way
// removes the temporary file.
bool SaveFileBytes(const char* path, const void* data, size_t size, SaveLink link)
{
    std::string target;
    if (!path || !*path)
        return false;
    struct stat st;
    bool exists = false;
    if (link == SaveLink::replaceLink)
    {
        // The link is replaced like a missing file: neither its target's mode nor owner.
        target = path;
        exists = ::lstat(path, &st) == 0 && !S_ISLNK(st.st_mode);
    }
    else
    {
        if (!SaveTarget(path, target))
            return false;
        exists = ::stat(target.c_str(), &st) == 0;
    }
    if (exists && !S_ISREG(st.st_mode))
    {
        errno = EINVAL;
        return false;
    }
    mode_t mode;
    if (exists)
        mode = st.st_mode & 07777;
    else
    {
        // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // a new file mode 0644, where mkostemp alone would leave 0600.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // The target's own folder keeps the rename on one file system. mkostemp replaces the six X's
    // in place.
    std::string temp = target + kTempMark + "XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const char* p = static_cast<const char*>(data);
    size_t done = 0;
    bool ok = true;
    while (ok && done < size)
    {
        ssize_t w = ::write(fd, p + done, size - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
        {
            // A write that accepts nothing sets no errno; it is taken as a full disk and ends the
            // loop.
            if (w == 0)
                errno = ENOSPC;
            ok = false;
            break;
        }
        done += static_cast<size_t>(w);
    }
    // The owner is kept where the user may (as root); the mode always.
    if (ok && exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
        (void)!::fchown(fd, st.st_uid, st.st_gid);
    // The mode is set after the owner, since changing the owner can clear the set-user and
    // set-group bits. Syncing before the rename keeps the name from leading to data not yet on
    // disk.
    ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    int err = errno;
    // close stands first in the expression so that it runs even after a failure.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), target.c_str()) == 0)
        return true;
    // After a failed write, chmod or sync its errno is put back; when only the rename failed, ok
    // is still true and the rename's errno stands.
    if (!ok)
        errno = err;
    err = errno;
    ::unlink(temp.c_str());
    errno = err;
    return false;
}

// Pass the same link value as for the save, because it decides which folder and name are searched.
void RemoveStaleSaveTemporaries(const char* path, SaveLink link)
{
    std::string target;
    if (!path || !*path)
        return;
    if (link == SaveLink::replaceLink)
        target = path;
    else if (!SaveTarget(path, target))
        return;
    auto [folder, name] = SplitFolder(target);
    std::string prefix = name + kTempMark;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    time_t now = ::time(nullptr);
    while (dirent* e = ::readdir(dir))
    {
        std::string entry = e->d_name;
        // For a.dat the prefix a.dat.tmp- has 10 characters, so only names of exactly 16 go on to
        // the file checks.
        if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0)
            continue;
        struct stat st;
        // Only plain files of this user, old enough that no live writer still owns them.
        if (::fstatat(dirfd(dir), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid() && now - st.st_mtime > 60)
            ::unlinkat(dirfd(dir), entry.c_str(), 0);
    }
    ::closedir(dir);
}
