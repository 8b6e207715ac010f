#pragma once
// CSeException: a hardware-level fault (access violation, division by zero and the like)
// as an exception object, described by its Windows exception code and address.
#include "platform/afx/Exception.h"

#include <cstdint>

struct EXCEPTION_RECORD
{
    DWORD ExceptionCode;
    DWORD ExceptionFlags;
    EXCEPTION_RECORD* ExceptionRecord;
    void* ExceptionAddress;
};

struct EXCEPTION_POINTERS
{
    EXCEPTION_RECORD* ExceptionRecord;
    void* ContextRecord;
};

enum : DWORD
{
    EXCEPTION_ACCESS_VIOLATION = 0xC0000005,
    EXCEPTION_DATATYPE_MISALIGNMENT = 0x80000002,
    EXCEPTION_IN_PAGE_ERROR = 0xC0000006,
    EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001D,
    EXCEPTION_PRIV_INSTRUCTION = 0xC0000096,
    EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094,
    EXCEPTION_INT_OVERFLOW = 0xC0000095,
    EXCEPTION_FLT_DIVIDE_BY_ZERO = 0xC000008E,
    EXCEPTION_FLT_INEXACT_RESULT = 0xC000008F,
    EXCEPTION_FLT_INVALID_OPERATION = 0xC0000090,
    EXCEPTION_FLT_OVERFLOW = 0xC0000091,
    EXCEPTION_FLT_UNDERFLOW = 0xC0000093,
    EXCEPTION_STACK_OVERFLOW = 0xC00000FD,
};

class CSeException : public CException
{
public:
    // Only the record's code and address are kept.
    CSeException(DWORD code, const EXCEPTION_POINTERS* pointers);

    // "Exception <name> (0x<code>) at address 0x<address>." and true for a known code,
    // else "Unknown exception." and false.
    bool FormatDescription(CString& text) const;
    bool GetErrorMessage(CString& text) const override;
    // Copies the description when it fits with its terminator; else an empty text and false.
    bool GetErrorMessage(char* buffer, UINT size, UINT* helpContext = nullptr) const;
    // Shows the description; returns the button pressed.
    int ReportError(UINT type = 0x10, UINT helpId = 0) const;

    DWORD GetCode() const { return m_nCode; }
    void* GetAddress() const { return m_pAddress; }

    // The name of a code without the "EXCEPTION_" prefix, or null.
    static const char* CodeName(DWORD code);
    // The full constant name as the fatal-fault trace writes it, "UNKNOWN_EXCEPTION" for
    // the codes it does not list.
    static const char* TraceCodeName(DWORD code);

private:
    DWORD m_nCode;
    DWORD m_nRecordCode;
    void* m_pAddress;
};
