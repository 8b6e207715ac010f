/*
 * Implements the byte-string operations on top of std::string. The cutting and editing methods
 * pass indexes and counts through Clamp, so out-of-range values are pulled to the nearest end
 * instead of throwing, while the searches report -1. Null text and null sets are taken as empty or
 * as nothing to do. Formatting goes through FormatWithCLocale, so numbers look the same whatever
 * locale the program runs in.
 */
#include "platform/afx/String.h"

#include "platform/afx/CLocale.h"

#include <QString>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>

namespace
{
const char* const kBlanks = " \t\r\n\v\f";

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Switches the locale for the calling thread only and puts the thread's previous one back before
// returning. A negative result from vsnprintf gives an empty string.
std::string FormatWithCLocale(const char* format, va_list args)
{
    locale_t previous = uselocale(CLocale());
    va_list copy;
    // The first pass uses up the copy, which leaves args intact for a second pass when the text
    // does not fit.
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    std::string out;
    if (n >= 0 && static_cast<size_t>(n) < sizeof small)
        out.assign(small, static_cast<size_t>(n));
    else if (n >= 0)
    {
        // n leaves out the terminating zero, so 255 bytes still fit in small while 256 need this
        // pass. The extra byte holds the terminator and is cut off afterwards.
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(static_cast<size_t>(n));
    }
    uselocale(previous);
    return out;
}

size_t Clamp(int v, size_t hi)
{
    return v < 0 ? 0 : std::min(static_cast<size_t>(v), hi);
}
} // namespace

locale_t CLocale()
{
    // Created once on first use and shared by later calls, so callers must not free it.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

CString CString::FromQString(const QString& s)
{
    return CString(s.toUtf8().toStdString());
}

QString CString::ToQString() const
{
    return QString::fromUtf8(m_s.data(), static_cast<qsizetype>(m_s.size()));
}

// Growing appends zero bytes and changes the string's length, so ReleaseBuffer must follow to set
// the real one. Changing the string in another way can invalidate the pointer.
char* CString::GetBuffer(int minLength)
{
    if (minLength > 0 && m_s.size() < static_cast<size_t>(minLength))
        m_s.resize(static_cast<size_t>(minLength));
    return m_s.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        m_s.resize(std::strlen(m_s.c_str()));
    else
        m_s.resize(std::min(static_cast<size_t>(newLength), m_s.size()));
}

// Stops at the first zero byte, unlike operator==, which compares the full length.
int CString::Compare(const char* s) const
{
    int r = std::strcmp(m_s.c_str(), s ? s : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Folding to lower case affects the order too: "A" sorts after "_" here (0x61 against 0x5F) but
// before it in Compare (0x41). Comparing unsigned bytes places non-ASCII text after ASCII.
int CString::CompareNoCase(const char* s) const
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_s.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(s ? s : "");
    for (;; ++a, ++b)
    {
        unsigned char ca = static_cast<unsigned char>(AsciiLower(static_cast<char>(*a)));
        unsigned char cb = static_cast<unsigned char>(AsciiLower(static_cast<char>(*b)));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

CString CString::Mid(int first) const
{
    size_t f = Clamp(first, m_s.size());
    return CString(m_s.substr(f));
}

CString CString::Mid(int first, int count) const
{
    size_t f = Clamp(first, m_s.size());
    // For Mid(3, 10) on "hello" two bytes remain after index 3, so the count becomes 2 and the
    // result is "lo".
    size_t c = Clamp(count, m_s.size() - f);
    return CString(m_s.substr(f, c));
}

CString CString::Left(int count) const
{
    return CString(m_s.substr(0, Clamp(count, m_s.size())));
}

CString CString::Right(int count) const
{
    size_t c = Clamp(count, m_s.size());
    return CString(m_s.substr(m_s.size() - c));
}

CString CString::SpanIncluding(const char* set) const
{
    size_t n = m_s.find_first_not_of(set ? set : "");
    return CString(m_s.substr(0, n));
}

CString CString::SpanExcluding(const char* set) const
{
    size_t n = m_s.find_first_of(set ? set : "");
    return CString(m_s.substr(0, n));
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || static_cast<size_t>(start) >= m_s.size())
        return -1;
    size_t p = m_s.find(ch, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* sub, int start) const
{
    // A start equal to the length is allowed here, so an empty sub is found at the end; the
    // single-character search rejects that start.
    if (!sub || start < 0 || static_cast<size_t>(start) > m_s.size())
        return -1;
    size_t p = m_s.find(sub, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* set) const
{
    size_t p = m_s.find_first_of(set ? set : "");
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char ch) const
{
    size_t p = m_s.rfind(ch);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Replace(char from, char to)
{
    int n = 0;
    for (char& c : m_s)
        if (c == from)
        {
            c = to;
            ++n;
        }
    return n;
}

// Only the old text is scanned, so inserted text is not searched again: replacing "aa" by "a" in
// "aaa" gives "aa" and returns 1. from and to are copied first and may point into this string.
int CString::Replace(const char* from, const char* to)
{
    if (!from || !*from)
        return 0;
    std::string f(from), t(to ? to : "");
    std::string out;
    int n = 0;
    size_t pos = 0;
    for (;;)
    {
        size_t hit = m_s.find(f, pos);
        if (hit == std::string::npos)
            break;
        out.append(m_s, pos, hit - pos);
        out += t;
        pos = hit + f.size();
        ++n;
    }
    if (n)
    {
        out.append(m_s, pos, std::string::npos);
        m_s.swap(out);
    }
    return n;
}

int CString::Remove(char ch)
{
    size_t before = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
    return static_cast<int>(before - m_s.size());
}

int CString::Insert(int index, char ch)
{
    m_s.insert(Clamp(index, m_s.size()), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* s)
{
    if (s)
        m_s.insert(Clamp(index, m_s.size()), s);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    size_t i = Clamp(index, m_s.size());
    m_s.erase(i, Clamp(count, m_s.size() - i));
    return GetLength();
}

CString& CString::TrimLeft()
{
    return TrimLeft(kBlanks);
}
CString& CString::TrimRight()
{
    return TrimRight(kBlanks);
}
CString& CString::TrimLeft(char ch)
{
    return TrimLeft(std::string(1, ch).c_str());
}
CString& CString::TrimRight(char ch)
{
    return TrimRight(std::string(1, ch).c_str());
}

CString& CString::TrimLeft(const char* set)
{
    size_t p = m_s.find_first_not_of(set ? set : "");
    m_s.erase(0, p == std::string::npos ? m_s.size() : p);
    return *this;
}

CString& CString::TrimRight(const char* set)
{
    size_t p = m_s.find_last_not_of(set ? set : "");
    m_s.erase(p == std::string::npos ? 0 : p + 1);
    return *this;
}

CString& CString::MakeUpper()
{
    for (char& c : m_s)
        c = AsciiUpper(c);
    return *this;
}

CString& CString::MakeLower()
{
    for (char& c : m_s)
        c = AsciiLower(c);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}

// Delimiters in a row are skipped together, so they yield no empty tokens. On "a,,b" with "," and
// start 0, the calls give "a" (start 2), "b" (start 4), then an empty string with start -1. The
// last token thus still leaves start at 0 or above, and only the call after it reports the end.
CString CString::Tokenize(const char* delims, int& start) const
{
    if (start < 0)
        return CString();
    std::string d(delims ? delims : "");
    size_t b = m_s.find_first_not_of(d, static_cast<size_t>(start));
    if (b == std::string::npos)
    {
        start = -1;
        return CString();
    }
    size_t e = m_s.find_first_of(d, b);
    if (e == std::string::npos)
        e = m_s.size();
    start = static_cast<int>(e < m_s.size() ? e + 1 : e);
    return CString(m_s.substr(b, e - b));
}

void CString::FormatV(const char* format, va_list args)
{
    m_s = FormatWithCLocale(format, args);
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The result is built before m_s is replaced, so an argument may point into this very string.
    m_s = FormatWithCLocale(format, args);
    va_end(args);
}

void CString::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    m_s += FormatWithCLocale(format, args);
    va_end(args);
}

CString FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    CString s(FormatWithCLocale(format, args));
    va_end(args);
    return s;
}
