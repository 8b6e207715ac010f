/*
 * Implements file reads, writes and seeks over a byte vector. The vector may be longer than the
 * file: m_size marks the file's end, and the bytes beyond it are spare room added by Reserve.
 * m_position stays at or below m_size, because Seek extends the file to reach its target and
 * SetLength pulls the position back when it shortens the file.
 */
#include "platform/afx/MemFile.h"

#include <cerrno>
#include <cstring>
#include <limits>

CMemFile::CMemFile(UINT growBytes) : m_growBytes(growBytes ? growBytes : 1024) {}

CMemFile::CMemFile(const BYTE* data, UINT size, UINT growBytes) : m_growBytes(1024)
{
    Attach(data, size, growBytes);
}

void CMemFile::Attach(const BYTE* data, UINT size, UINT growBytes)
{
    m_data.assign(data, data + size);
    m_size = size;
    m_position = 0;
    if (growBytes)
        m_growBytes = growBytes;
}

std::vector<BYTE> CMemFile::Detach()
{
    // Spare room is cut off so that the caller gets exactly m_size bytes.
    m_data.resize(m_size);
    std::vector<BYTE> out;
    out.swap(m_data);
    m_size = m_position = 0;
    return out;
}

// Grows by the larger of the step and half the current size, so that small writes in a row do not
// each reallocate. With 4096 bytes, a step of 1024 and 4100 needed, the vector becomes 6144 bytes.
void CMemFile::Reserve(size_t size)
{
    if (size <= m_data.size())
        return;
    size_t grown = m_data.size() + std::max<size_t>(m_growBytes, m_data.size() / 2);
    m_data.resize(std::max(size, grown));
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    if (m_position >= m_size)
        return 0;
    size_t n = std::min<size_t>(count, m_size - m_position);
    std::memcpy(buffer, m_data.data() + m_position, n);
    m_position += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    Reserve(m_position + count);
    std::memcpy(m_data.data() + m_position, buffer, count);
    m_position += count;
    if (m_position > m_size)
        m_size = m_position;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    LONGLONG base = from == current ? static_cast<LONGLONG>(m_position)
                                    : (from == end ? static_cast<LONGLONG>(m_size) : 0);
    LONGLONG target = 0;
    if (__builtin_add_overflow(base, offset, &target) || target < 0 ||
        target > std::numeric_limits<UINT>::max())
        throw CFileException(CFileException::badSeek, EINVAL, m_path);
    // Seeking past the end grows the file with zero bytes.
    if (static_cast<size_t>(target) > m_size)
        SetLength(static_cast<ULONGLONG>(target));
    m_position = static_cast<size_t>(target);
    return m_position;
}

void CMemFile::SetLength(ULONGLONG length)
{
    if (length > std::numeric_limits<UINT>::max())
        throw CFileException(CFileException::diskFull, ENOSPC, m_path);
    size_t n = static_cast<size_t>(length);
    Reserve(n);
    // Spare room can still hold bytes from before a shortening, so the newly exposed part is
    // cleared.
    if (n > m_size)
        std::memset(m_data.data() + m_size, 0, n - m_size);
    m_size = n;
    if (m_position > m_size)
        m_position = m_size;
}

void CMemFile::Close()
{
    m_data.clear();
    m_data.shrink_to_fit();
    m_size = m_position = 0;
}
