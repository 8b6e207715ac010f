#pragma once
// What is plainly wrong with a file that should be a DXF file, found before it is read: a
// file that cannot be read, an empty one, one that does not begin as a DXF file does, and
// one that stops before its end marker (cut off while copied or written).
#include "platform/afx/String.h"

#include <cstddef>

enum class DxfFileProblem
{
    None,
    Unreadable,
    Empty,
    NotDxf,
    Truncated,
};

// The bytes read from the start of the file and from its end (they may overlap or be the
// same when the file is small) and the file's size. reason gets a sentence for the user.
DxfFileProblem DxfCheckBytes(const char* head, size_t headSize, const char* tail, size_t tailSize,
                             long long fileSize, CString* reason);
// The same for a file on disk.
DxfFileProblem DxfCheckFile(const char* path, CString* reason);
