// The write side of the DXF handle: groups in ASCII or binary form and the section
// skeleton with its ordering rules. Whatever the caller leaves out is completed when the
// handle closes, so the file is always a well-formed skeleton. Every operation returns
// true when all its output succeeded; one whose precondition fails writes nothing.
#pragma once

#include "geokernel/GeoDxfTypes.h"

// Kinds of GeoDxfWriteGroupDefault.
enum : int
{
    GEO_DXF_DEFAULT_EMPTY = -1008,  // an empty text is written empty
    GEO_DXF_DEFAULT_LAYER = -1009,  // an empty text becomes "0"
    GEO_DXF_DEFAULT_STYLE = -1010,  // an empty text becomes "STANDARD"
    GEO_DXF_DEFAULT_HANDLE = -1018, // handles written even without GEO_DXF_WRITE_HANDLES
};

// The 22 bytes that open a binary file.
const char* GeoDxfSentinel();

bool GeoDxfWriteCode(GeoDxfFile* h, int code);
bool GeoDxfWriteString(GeoDxfFile* h, const char* text);
bool GeoDxfWriteGroup(GeoDxfFile* h, int code, const char* text);
bool GeoDxfWriteGroupDefault(GeoDxfFile* h, int code, int kind, const char* text);

bool GeoDxfWriteHeaderStart(GeoDxfFile* h);
bool GeoDxfWriteHeaderEnd(GeoDxfFile* h);
bool GeoDxfWriteTablesStart(GeoDxfFile* h);
bool GeoDxfWriteTableEnd(GeoDxfFile* h);
bool GeoDxfWriteTablesEnd(GeoDxfFile* h);
bool GeoDxfWriteBlocksStart(GeoDxfFile* h);
bool GeoDxfWriteBlockEnd(GeoDxfFile* h);
bool GeoDxfWriteBlocksEnd(GeoDxfFile* h);
bool GeoDxfWriteEntitiesStart(GeoDxfFile* h);
bool GeoDxfWriteEntitiesEnd(GeoDxfFile* h);
bool GeoDxfWriteSeqend(GeoDxfFile* h);

// Writes the sections not yet written and the final 0/"EOF" (GeoDxfClose calls it).
bool GeoDxfWriteComplete(GeoDxfFile* h);
