/*
 * Passes reads and writes on to CMemFile, except zero-byte calls and reads at or past the end,
 * which return before reaching it.
 */
#include "core/MioMemFile.h"

// A new file counts as an undo image until its user sets the flag.
CMioMemFile::CMioMemFile(UINT growBytes) : CMemFile(growBytes), m_bFileImage(0) {}

CMioMemFile::CMioMemFile(const BYTE* buffer, UINT size, UINT growBytes)
    : CMemFile(buffer, size, growBytes), m_bFileImage(0)
{
}

CMioMemFile::~CMioMemFile() = default;

UINT CMioMemFile::Read(void* buffer, UINT count)
{
    if (count == 0 || GetPosition() >= GetLength())
        return 0;
    return CMemFile::Read(buffer, count);
}

void CMioMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    CMemFile::Write(buffer, count);
}
