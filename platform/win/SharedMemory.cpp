/*
 * Maps POSIX shared memory objects under names that carry the user id. Create makes a new object
 * and becomes its owner, Open maps one that exists, and Close unmaps either but removes the name
 * only for the owner. Both start with Close, so an instance holds one mapping at a time. A mapping
 * outlives its descriptor, which is therefore closed at once.
 */
#include "platform/win/SharedMemory.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

CString CSharedMemory::PerUserName(const char* name)
{
    return FormatString("/%s-%u", name, static_cast<unsigned>(::getuid()));
}

bool CSharedMemory::Create(const char* name, std::size_t size, bool* existed)
{
    Close();
    if (existed)
        *existed = false;
    m_strError.Empty();
    CString object = PerUserName(name);
    // O_EXCL makes the test and the creation one step: of two processes starting together, one
    // succeeds and the other gets EEXIST.
    int fd = ::shm_open(object.GetString(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        // Saved first, because the calls below may change errno.
        int err = errno;
        struct stat st
        {
        };
        int other = err == EEXIST ? ::shm_open(object.GetString(), O_RDONLY | O_CLOEXEC, 0) : -1;
        bool foreign = other >= 0 && ::fstat(other, &st) == 0 && st.st_uid != ::getuid();
        if (other >= 0)
            ::close(other);
        // The name is the user's own, but anyone may create it first: that is no instance
        // of this program, and it is said so.
        if (foreign || (err == EEXIST && other < 0))
            m_strError.Format(
                "The shared memory %s belongs to another user%s; remove it or ask the "
                "administrator to, then try again.",
                object.GetString(),
                foreign ? FormatString(" (user id %u)", static_cast<unsigned>(st.st_uid)).GetString() : "");
        else if (err == EEXIST && existed)
            *existed = true;
        else
            m_strError.Format("The shared memory %s cannot be created: %s.", object.GetString(),
                              std::strerror(err));
        return false;
    }
    void* data = MAP_FAILED;
    // A new object has no length until ftruncate sets it. A size of 0 skips the mapping and ends
    // in the failure branch, which removes the name again.
    if (size > 0 && ::ftruncate(fd, static_cast<off_t>(size)) == 0)
        data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (data == MAP_FAILED)
    {
        ::shm_unlink(object.GetString());
        return false;
    }
    m_pData = data;
    m_nSize = size;
    m_strName = object;
    m_bOwner = true;
    return true;
}

bool CSharedMemory::Open(const char* name, bool readOnly)
{
    Close();
    CString object = PerUserName(name);
    int fd = ::shm_open(object.GetString(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    // Stays in place for an object of length 0, such as one whose creator has not yet set its
    // size, so Open fails then.
    void* data = MAP_FAILED;
    // Refuse an object that another user made under our name.
    if (::fstat(fd, &st) == 0 && st.st_uid == ::getuid() && st.st_size > 0)
        data = ::mmap(nullptr, static_cast<std::size_t>(st.st_size),
                      readOnly ? PROT_READ : PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (data == MAP_FAILED)
        return false;
    m_pData = data;
    m_nSize = static_cast<std::size_t>(st.st_size);
    m_strName = object;
    m_bOwner = false;
    return true;
}

void CSharedMemory::Close()
{
    // Runs before the fields are cleared, since munmap needs the mapped length. A second Close
    // finds nothing to do.
    if (m_pData)
        ::munmap(m_pData, m_nSize);
    if (m_bOwner && !m_strName.IsEmpty())
        ::shm_unlink(m_strName.GetString());
    m_pData = nullptr;
    m_nSize = 0;
    m_strName.Empty();
    m_bOwner = false;
}

void CSharedMemory::Remove(const char* name)
{
    ::shm_unlink(PerUserName(name).GetString());
}
