#pragma once
// The length-prefixed string of every binary file and record of both programs: a 32-bit
// little-endian length, then the bytes, no terminator. Kept apart from the other file
// helpers so that the simulator can build it alone.
#include "platform/afx/String.h"

class CFile;

// A 32-bit little-endian length, then the bytes. An embedded zero byte cuts the string.
// A negative length or one longer than the rest of the file throws the end-of-file
// exception before anything is allocated.
CString ReadCFileString(CFile* file);
void WriteCFileString(CFile* file, const CString& text);
