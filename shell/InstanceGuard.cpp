/*
 * Keeps a settings profile to one running instance through a file lock, and finds the folder for
 * hand-off sockets. Acquire makes the folders, opens the lock file and tries the lock without
 * waiting; the open descriptor in m_fd is the lock, and Release closes it.
 */
#include "shell/InstanceGuard.h"

#include "platform/win/KnownFolders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Makes one level only, so callers create the parent first; the result is ignored because the
// folder usually exists already.
void MakeFolder(const CString& folder)
{
    ::mkdir(folder.GetString(), 0700);
}
} // namespace

CString CInstanceGuard::RuntimeFolder()
{
    // XDG_RUNTIME_DIR is private to the user by definition; take it only when it is a
    // folder of ours that nobody else can enter.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
    {
        struct stat st
        {
        };
        // Mode 0700 & 077 gives 0 and passes; 0750 & 077 gives 050 and falls through to the config
        // folder.
        if (::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
            (st.st_mode & 077) == 0)
        {
            CString folder(runtime);
            if (folder[folder.GetLength() - 1] != '/')
                folder += '/';
            return folder;
        }
    }
    CString folder = GetKnownFolder(KnownFolder::Config) + "TarnelTeam software/";
    MakeFolder(GetKnownFolder(KnownFolder::Config));
    MakeFolder(folder);
    return folder;
}

CString CInstanceGuard::LockFile(const char* makerKey, const char* name)
{
    return GetKnownFolder(KnownFolder::Config) + makerKey + "/" + name + ".lock";
}

CInstanceGuard::Result CInstanceGuard::Acquire(const char* makerKey, const char* name)
{
    // A lock this object still held would make the new flock fail, and Acquire would report
    // HeldElsewhere against itself.
    Release();
    m_strProblem.Empty();
    CString config = GetKnownFolder(KnownFolder::Config);
    MakeFolder(config);
    MakeFolder(config + makerKey);
    CString path = LockFile(makerKey, name);
    // O_CLOEXEC keeps started programs from inheriting the descriptor and holding the lock after
    // this process ends.
    int fd = ::open(path.GetString(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A folder that cannot be written still lets an existing lock file be locked.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(path.GetString(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
    {
        m_strProblem = path + ": " + std::strerror(errno);
        return Result::Unavailable;
    }
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0)
    {
        m_fd = fd;
        return Result::Acquired;
    }
    // Saved before close, which may overwrite errno.
    int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK)
        return Result::HeldElsewhere;
    m_strProblem = path + ": " + std::strerror(error);
    return Result::Unavailable;
}

// The lock file stays on disk; m_fd of -1 makes a repeated call harmless.
void CInstanceGuard::Release()
{
    if (m_fd >= 0)
    {
        ::close(m_fd);
        m_fd = -1;
    }
}
