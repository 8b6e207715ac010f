/*
 * Gives cached byte blocks their copying, allocation and loading from a file. These paths go
 * through CDataBlock::Allocate, which frees first, so a failure leaves an empty block rather than
 * the old content.
 */
#include "core/DataBlock.h"

#include "platform/afx/BinaryIO.h"
#include "platform/afx/File.h"

#include <cstring>
#include <new>

CDataBlock& CDataBlock::operator=(const CDataBlock& other)
{
    // The self-check matters because Allocate would free the very bytes to be copied.
    if (this != &other && Allocate(other.m_size) && m_size)
        std::memcpy(m_bytes.get(), other.m_bytes.get(), m_size);
    return *this;
}

bool CDataBlock::Allocate(std::size_t size)
{
    Free();
    if (size == 0)
        return true;
    m_bytes.reset(new (std::nothrow) std::uint8_t[size]);
    if (!m_bytes)
        return false;
    // Set only after the allocation succeeded, so the size never promises bytes that are not
    // there.
    m_size = size;
    return true;
}

void FreeDataBlock(CDataBlock& block)
{
    block.Free();
}

bool AllocDataBlock(CDataBlock& block, std::size_t size)
{
    if (size == 0 || !block.Allocate(size))
    {
        block.Free();
        return false;
    }
    std::memset(block.data(), 0, size);
    return true;
}

bool ReadDataBlock(CFile* file, CDataBlock& block)
{
    block.Free();
    if (!file)
        return false;
    try
    {
        const DWORD size = ReadDWord(*file);
        if (size == 0)
            return true;
        // Measured after the count was read. With 10 bytes left a count of 11 is refused before
        // any memory is requested; testing the position first keeps the unsigned subtraction from
        // wrapping.
        const ULONGLONG length = file->GetLength(), position = file->GetPosition();
        if (position > length || size > length - position)
            return false;
        if (!block.Allocate(size))
            return false;
        ReadExact(*file, block.data(), size);
        return true;
    }
    catch (const CFileException&)
    {
        block.Free();
        return false;
    }
}
