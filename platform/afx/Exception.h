#pragma once
// The class library's exceptions, thrown and caught by value.
#include "platform/afx/String.h"

#include <exception>

class CException : public std::exception
{
public:
    // The text shown to the user; false when there is none.
    virtual bool GetErrorMessage(CString& text) const;
    const char* what() const noexcept override;

protected:
    mutable CString m_what;
};

class CMemoryException : public CException
{
public:
    bool GetErrorMessage(CString& text) const override;
};

class CFileException : public CException
{
public:
    enum Cause
    {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    // The detail, when given, says what made the file unusable beyond the cause's text.
    CFileException(int cause = none, int osError = 0, const char* fileName = nullptr,
                   const char* detail = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName), m_strDetail(detail)
    {
    }

    // The cause for an errno value of the system.
    static int CauseFromErrno(int err);

    bool GetErrorMessage(CString& text) const override;

    int m_cause;
    int m_lOsError;
    CString m_strFileName;
    CString m_strDetail;
};
