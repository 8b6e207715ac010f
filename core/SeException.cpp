/*
 * Translates Windows exception codes into names and builds the message for a fault. Two parallel
 * tables hold the short names for messages and the full names for the trace. The constructor
 * copies what it needs from the exception record, and both GetErrorMessage forms and ReportError
 * get their text from FormatDescription.
 */
#include "core/SeException.h"

#include "platform/ui/MessageBox.h"

#include <cstring>

namespace
{
struct CodeEntry
{
    DWORD code;
    const char* name;
    // Listed by the fatal-fault trace too.
    bool traced;
};

// The position of an entry matters: kTraceNames is read with the same index, so a code added here
// needs its counterpart at the same place there, null when it is not traced.
const CodeEntry kCodes[] = {
    {0x80000001, "GUARD_PAGE", false},
    {0x80000002, "DATATYPE_MISALIGNMENT", true},
    {0x80000003, "BREAKPOINT", true},
    {0x80000004, "SINGLE_STEP", true},
    {0xC0000005, "ACCESS_VIOLATION", true},
    {0xC0000006, "IN_PAGE_ERROR", true},
    {0xC0000008, "INVALID_HANDLE", false},
    {0xC000001D, "ILLEGAL_INSTRUCTION", false},
    {0xC0000025, "NONCONTINUABLE_EXCEPTION", true},
    {0xC0000026, "INVALID_DISPOSITION", true},
    {0xC000008C, "ARRAY_BOUNDS_EXCEEDED", true},
    {0xC000008D, "FLT_DENORMAL_OPERAND", true},
    {0xC000008E, "FLT_DIVIDE_BY_ZERO", true},
    {0xC000008F, "FLT_INEXACT_RESULT", true},
    {0xC0000090, "FLT_INVALID_OPERATION", true},
    {0xC0000091, "FLT_OVERFLOW", true},
    {0xC0000092, "FLT_STACK_CHECK", true},
    {0xC0000093, "FLT_UNDERFLOW", true},
    {0xC0000094, "INT_DIVIDE_BY_ZERO", true},
    {0xC0000095, "INT_OVERFLOW", true},
    {0xC0000096, "PRIV_INSTRUCTION", true},
    {0xC00000FD, "STACK_OVERFLOW", true},
};

// The full names of the trace, kept as literals so that the fatal-signal handler can
// write them without building a string.
const char* const kTraceNames[] = {
    nullptr,
    "EXCEPTION_DATATYPE_MISALIGNMENT",
    "EXCEPTION_BREAKPOINT",
    "EXCEPTION_SINGLE_STEP",
    "EXCEPTION_ACCESS_VIOLATION",
    "EXCEPTION_IN_PAGE_ERROR",
    nullptr,
    nullptr,
    "EXCEPTION_NONCONTINUABLE_EXCEPTION",
    "EXCEPTION_INVALID_DISPOSITION",
    "EXCEPTION_ARRAY_BOUNDS_EXCEEDED",
    "EXCEPTION_FLT_DENORMAL_OPERAND",
    "EXCEPTION_FLT_DIVIDE_BY_ZERO",
    "EXCEPTION_FLT_INEXACT_RESULT",
    "EXCEPTION_FLT_INVALID_OPERATION",
    "EXCEPTION_FLT_OVERFLOW",
    "EXCEPTION_FLT_STACK_CHECK",
    "EXCEPTION_FLT_UNDERFLOW",
    "EXCEPTION_INT_DIVIDE_BY_ZERO",
    "EXCEPTION_INT_OVERFLOW",
    "EXCEPTION_PRIV_INSTRUCTION",
    "EXCEPTION_STACK_OVERFLOW",
};
// Compares only the lengths; entries in a different order would still compile and give wrong
// names.
static_assert(std::size(kTraceNames) == std::size(kCodes));
} // namespace

// Without a record the passed code serves for both members and the address stays null. With one,
// the description uses the record's code, while GetCode still returns the passed one.
CSeException::CSeException(DWORD code, const EXCEPTION_POINTERS* pointers)
    : m_nCode(code), m_nRecordCode(code), m_pAddress(nullptr)
{
    if (pointers && pointers->ExceptionRecord)
    {
        m_nRecordCode = pointers->ExceptionRecord->ExceptionCode;
        m_pAddress = pointers->ExceptionRecord->ExceptionAddress;
    }
}

// Also names codes that the trace leaves out, such as ILLEGAL_INSTRUCTION.
const char* CSeException::CodeName(DWORD code)
{
    for (const CodeEntry& e : kCodes)
        if (e.code == code)
            return e.name;
    return nullptr;
}

const char* CSeException::TraceCodeName(DWORD code)
{
    // The traced flag is tested before the lookup, so the null entries of kTraceNames are never
    // returned.
    for (size_t i = 0; i < std::size(kCodes); ++i)
        if (kCodes[i].code == code && kCodes[i].traced)
            return kTraceNames[i];
    return "UNKNOWN_EXCEPTION";
}

bool CSeException::FormatDescription(CString& text) const
{
    const char* name = CodeName(m_nRecordCode);
    if (!name)
    {
        text = "Unknown exception.";
        return false;
    }
    // Eight digits are a minimum: a null address prints as 0x00000000, a longer 64-bit address in
    // full.
    text.Format("Exception %s (0x%.8x) at address 0x%.8llx.", name, m_nRecordCode,
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(m_pAddress)));
    return true;
}

bool CSeException::GetErrorMessage(CString& text) const
{
    FormatDescription(text);
    // True even for an unknown code, because the text is filled in either way.
    return true;
}

bool CSeException::GetErrorMessage(char* buffer, UINT size, UINT* helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    CString text;
    FormatDescription(text);
    // Strictly less, to leave room for the terminator: the 18 characters of "Unknown exception."
    // need a size of 19.
    if (static_cast<UINT>(text.GetLength()) < size)
    {
        std::memcpy(buffer, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
        return true;
    }
    // With size 0 the buffer is not touched at all.
    if (size > 0)
        buffer[0] = 0;
    return false;
}

// The help id is accepted but not used.
int CSeException::ReportError(UINT type, UINT) const
{
    CString text;
    FormatDescription(text);
    return AfxMessageBox(text, type);
}
