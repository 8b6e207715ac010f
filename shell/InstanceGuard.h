#pragma once
// CInstanceGuard: the single-instance guard of a named program, per user. It is an
// exclusive flock on "<name>.lock" in the user's runtime folder (the config folder when
// there is none); the lock ends with the process, so a crashed instance never blocks the
// next start. Names are compared with case, as the file system does.
#include "platform/afx/String.h"

class CInstanceGuard
{
public:
    CInstanceGuard() = default;
    ~CInstanceGuard() { Release(); }
    CInstanceGuard(const CInstanceGuard&) = delete;
    CInstanceGuard& operator=(const CInstanceGuard&) = delete;

    // True when this process now holds the guard.
    bool Acquire(const char* name);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

    // Folder of the lock files, ending with '/'.
    static CString LockFolder();

private:
    int m_fd = -1;
};
