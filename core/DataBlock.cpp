#include "core/DataBlock.h"

#include "platform/afx/BinaryIO.h"
#include "platform/afx/File.h"

#include <new>

void FreeDataBlock(CDataBlock& block)
{
    CDataBlock().swap(block);
}

bool AllocDataBlock(CDataBlock& block, std::size_t size)
{
    FreeDataBlock(block);
    if (size == 0)
        return false;
    try
    {
        block.assign(size, 0);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return true;
}

bool ReadDataBlock(CFile* file, CDataBlock& block)
{
    FreeDataBlock(block);
    if (!file)
        return false;
    try
    {
        const DWORD size = ReadDWord(*file);
        if (size == 0)
            return true;
        const ULONGLONG length = file->GetLength(), position = file->GetPosition();
        if (position > length || size > length - position)
            return false;
        if (!AllocDataBlock(block, size))
            return false;
        ReadExact(*file, block.data(), size);
        return true;
    }
    catch (const CFileException&)
    {
        FreeDataBlock(block);
        return false;
    }
}
