#pragma once
// CMioMemFile: the memory file every binary serialisation can write into. The flag tells
// a document image (what a disk file would hold) from an undo image, whose object
// records carry their erased mark too.
#include "platform/afx/MemFile.h"

class CMioMemFile : public CMemFile
{
public:
    explicit CMioMemFile(UINT growBytes = 1024);
    // A file over a copy of the bytes, at position 0; grow-by 0 for a file of fixed size.
    CMioMemFile(const BYTE* buffer, UINT size, UINT growBytes);
    ~CMioMemFile() override;

    // 0 at the end of the file; the position stays.
    UINT Read(void* buffer, UINT count) override;
    // Grows the file first when the bytes go past its end; nothing for 0 bytes.
    void Write(const void* buffer, UINT count) override;

    // Nonzero: a document image; 0: an undo image.
    int m_bFileImage;
};
