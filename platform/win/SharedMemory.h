#pragma once
// Named shared memory in place of the system's named file mappings: POSIX shared memory
// objects of mode 0600, so only the same user reaches them. Names passed here are the
// program's mapping names; PerUserName makes the object name from one.
#include "platform/afx/String.h"

#include <cstddef>

class CSharedMemory
{
public:
    CSharedMemory() = default;
    ~CSharedMemory() { Close(); }
    CSharedMemory(const CSharedMemory&) = delete;
    CSharedMemory& operator=(const CSharedMemory&) = delete;

    // "/<name>-<uid>": shared memory names are global to the machine.
    static CString PerUserName(const char* name);

    // Creates a new object of exactly size bytes and maps it. When the name is taken
    // already by this user, *existed becomes true and nothing is created. Other failures,
    // a name taken by another user among them, leave their reason in ErrorText.
    bool Create(const char* name, std::size_t size, bool* existed = nullptr);
    // Why the last Create failed, for the user; empty after success or when the name existed.
    const CString& ErrorText() const { return m_strError; }
    // Maps an existing object whole; readOnly opens and maps it for reading only.
    bool Open(const char* name, bool readOnly = false);
    // Removes a name a crashed process left behind; mappings already open stay valid.
    static void Remove(const char* name);
    // Unmaps; the creator also removes the name, so it disappears once every reader has
    // closed its own mapping.
    void Close();

    void* Data() const { return m_pData; }
    std::size_t Size() const { return m_nSize; }
    bool IsOpen() const { return m_pData != nullptr; }

private:
    void* m_pData = nullptr;
    std::size_t m_nSize = 0;
    CString m_strName;
    bool m_bOwner = false;
    CString m_strError;
};
