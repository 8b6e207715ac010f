/*
 * Adds a read-ahead buffer on top of CFile and splits the text into decoded lines. The bytes
 * between m_pos and m_end have been taken from the file but not yet handed out, so the file's own
 * position runs ahead of the one callers see. Read, Write, Seek and GetPosition each account for
 * that gap, which lets them be mixed with ReadString.
 */
#include "platform/afx/StdioFile.h"

#include "platform/afx/TextEncoding.h"

#include <cstring>
#include <unistd.h>

CStdioFile::CStdioFile(const char* path, UINT flags)
{
    CFileException error;
    if (!Open(path, flags, &error))
        throw error;
}

BOOL CStdioFile::Open(const char* path, UINT flags, CFileException* error)
{
    m_pos = m_end = 0;
    m_atStart = true;
    // Only Open clears this; after a seek ReadString still returns FALSE.
    m_damaged = false;
    return CFile::Open(path, flags, error);
}

bool CStdioFile::Fill()
{
    if (m_buffer.empty())
        m_buffer.resize(64 * 1024);
    m_pos = 0;
    m_end = CFile::Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
    return m_end > 0;
}

// Moves the file back over the unread bytes, so that a write lands where the caller stopped
// reading.
void CStdioFile::DropReadBuffer()
{
    if (m_pos < m_end)
        CFile::Seek(-static_cast<LONGLONG>(m_end - m_pos), current);
    m_pos = m_end = 0;
}

BOOL CStdioFile::ReadString(CString& line)
{
    std::string bytes;
    bool any = false;
    for (;;)
    {
        if (m_damaged)
        {
            line.Empty();
            return FALSE;
        }
        if (m_pos >= m_end && !Fill())
            break;
        any = true;
        const char* start = m_buffer.data() + m_pos;
        const void* nl = std::memchr(start, '\n', m_end - m_pos);
        if (nl)
        {
            size_t n = static_cast<const char*>(nl) - start;
            bytes.append(start, n);
            m_pos += n + 1;
            break;
        }
        bytes.append(start, m_end - m_pos);
        m_pos = m_end;
        // The CR before the LF does not count.
        if (bytes.size() > kMaxLineBytes + 1)
            m_damaged = true;
    }
    // A line of 1048576 bytes passes, with or without a CR after it; 1048577 bytes that do not end
    // in CR mark the file as damaged.
    if (bytes.size() > kMaxLineBytes + (!bytes.empty() && bytes.back() == '\r' ? 1 : 0))
        m_damaged = true;
    if (m_damaged)
    {
        line.Empty();
        return FALSE;
    }
    // An empty line has set any through its LF and returns TRUE with empty text. A last line
    // without LF is returned as well.
    if (!any)
    {
        line.Empty();
        return FALSE;
    }
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    if (m_atStart)
    {
        m_atStart = false;
        if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
            bytes.erase(0, 3);
    }
    line = CString(DecodeFileText(bytes));
    return TRUE;
}

void CStdioFile::WriteString(const char* text)
{
    if (text)
        Write(text, static_cast<UINT>(std::strlen(text)));
}

UINT CStdioFile::Read(void* buffer, UINT count)
{
    auto* out = static_cast<char*>(buffer);
    UINT done = 0;
    if (m_pos < m_end)
    {
        size_t n = std::min<size_t>(count, m_end - m_pos);
        std::memcpy(out, m_buffer.data() + m_pos, n);
        m_pos += n;
        done = static_cast<UINT>(n);
    }
    if (done < count)
        done += CFile::Read(out + done, count - done);
    m_atStart = false;
    return done;
}

void CStdioFile::Write(const void* buffer, UINT count)
{
    DropReadBuffer();
    m_atStart = false;
    CFile::Write(buffer, count);
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from)
{
    // The file is ahead by the unread bytes. With the file at 65536 and 65436 unread, the caller
    // is at 100; moving 10 forward becomes an offset of -65426, which gives 110.
    if (from == current)
        offset -= static_cast<LONGLONG>(m_end - m_pos);
    m_pos = m_end = 0;
    ULONGLONG pos = CFile::Seek(offset, from);
    m_atStart = pos == 0;
    return pos;
}

ULONGLONG CStdioFile::GetPosition() const
{
    return CFile::GetPosition() - (m_end - m_pos);
}

void CStdioFile::Close()
{
    m_pos = m_end = 0;
    CFile::Close();
}

void CStdioFile::Abort()
{
    m_pos = m_end = 0;
    CFile::Abort();
}
