// Group input of a DXF read handle, over the file's bytes held whole in memory. ASCII
// groups are a code line and a value line; binary groups a code byte and a value of the
// code's width. Every routine either advances the position or fails, so no loop over
// groups can stall.
#pragma once

#include "geokernel/GeoDxfTypes.h"

#include <string_view>

// Group code at the position; false (position unchanged) at the end of the data, on a
// code line that holds no number and on a binary code without a value width.
bool GeoDxfNextCode(GeoDxfFile* h, int* code);
// String value (any value in ASCII, a NUL-terminated string in binary) as a view into
// the file's bytes, cut at the first NUL, CR or LF; false when it does not end within 512
// bytes or the data end first.
bool GeoDxfNextString(GeoDxfFile* h, std::string_view* value);
// Reads the value of a group with the given code into a field of the code's kind, or
// skips it when field is null.
bool GeoDxfReadValue(GeoDxfFile* h, int code, unsigned char* field);
bool GeoDxfSkipValue(GeoDxfFile* h, int code);
// First byte of the groups: after the sentinel in binary mode.
size_t GeoDxfDataStart(const GeoDxfFile* h);

// Searches the next group with the code (and, when name is given, that exact value).
// Found without a name: the position is at the value; with a name: after it. Group 0 or 9
// with the value "EOF" ends the search. Returns 1 when found, 0 when not found and
// GEO_RESULT_READ_ERROR on damaged data; the position is restored unless found.
// groupPos (optional) receives the position of the found group's code.
int GeoDxfFindGroup(GeoDxfFile* h, int code, const char* name, size_t* groupPos = nullptr);
// A group with code1/name1 immediately followed by one with code2/name2; the position
// ends after the second value.
int GeoDxfFindGroupPair(GeoDxfFile* h, int code1, const char* name1, int code2, const char* name2);
