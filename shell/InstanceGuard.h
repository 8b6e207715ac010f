#pragma once
// CInstanceGuard: the single-instance guard of a program's settings profile. It is an
// exclusive flock on "<name>.lock" beside the profile's INI file, so every start on the
// same settings meets the same lock whatever its environment; the lock ends with the
// process, so a crashed instance never blocks the next start. Names are compared with
// case, as the file system does.
#include "platform/afx/String.h"

class CInstanceGuard
{
public:
    CInstanceGuard() = default;
    ~CInstanceGuard() { Release(); }
    CInstanceGuard(const CInstanceGuard&) = delete;
    CInstanceGuard& operator=(const CInstanceGuard&) = delete;

    enum class Result
    {
        Acquired,      // this process holds the guard now
        HeldElsewhere, // another process holds it
        Unavailable,   // the lock file cannot be made or opened: see Problem()
    };
    // The lock of the profile <name> of the maker key's folder.
    Result Acquire(const char* makerKey, const char* name);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }
    // Why the last Acquire was Unavailable: the lock file and the system's reason.
    const CString& Problem() const { return m_strProblem; }

    // The lock file of a profile.
    static CString LockFile(const char* makerKey, const char* name);
    // The user's private runtime folder (the config folder when there is none), ending
    // with '/': the place of the hand-off sockets.
    static CString RuntimeFolder();

private:
    int m_fd = -1;
    CString m_strProblem;
};
