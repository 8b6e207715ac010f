#include "shell/InstanceGuard.h"

#include "platform/win/KnownFolders.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

CString CInstanceGuard::LockFolder()
{
    // XDG_RUNTIME_DIR is private to the user by definition; take it only when it is a
    // folder of ours that nobody else can enter.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
    {
        struct stat st
        {
        };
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
    ::mkdir(GetKnownFolder(KnownFolder::Config).GetString(), 0700);
    ::mkdir(folder.GetString(), 0700);
    return folder;
}

bool CInstanceGuard::Acquire(const char* name)
{
    Release();
    CString path = LockFolder() + name + ".lock";
    int fd = ::open(path.GetString(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0)
    {
        m_fd = fd;
        return true;
    }
    ::close(fd);
    return false;
}

void CInstanceGuard::Release()
{
    if (m_fd >= 0)
    {
        ::close(m_fd);
        m_fd = -1;
    }
}
