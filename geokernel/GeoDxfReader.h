// The kernel's DXF R12 reader (ASCII and binary): plain geometry, layers and colours of
// the entities of a file or of one of its blocks. Open, seek, then read entity by entity
// or curve by curve. A damaged file ends the reading with GeoDxfReadStatus() giving
// GEO_RESULT_READ_ERROR.
#pragma once

#include "geokernel/GeoDxfTypes.h"

// GEO_DXF_READ reads (binary when the file starts with the sentinel); GEO_DXF_WRITE with
// GEO_DXF_ASCII or GEO_DXF_BINARY writes. Null when neither is given or on failure.
GeoDxfFile* GeoDxfOpen(const char* path, int flags);
// Completes a file being written; frees the handle. True when the file closed cleanly.
bool GeoDxfClose(GeoDxfFile* h);
// 0 after reading went well, GEO_RESULT_READ_ERROR after a damaged group; a successful
// seek clears it.
int GeoDxfReadStatus(const GeoDxfFile* h);

enum GeoDxfSeekOp : int
{
    GEO_DXF_SEEK_BLOCK = 0,    // argument: block name, or null for the ENTITIES section
    GEO_DXF_SEEK_BLOCKS = 1,   // the BLOCKS section
    GEO_DXF_SEEK_TABLE = 2,    // argument: table name; positioned after its group 70
    GEO_DXF_SEEK_POSITION = 3, // argument: pointer to a size_t stream position
    GEO_DXF_SEEK_HEADER = 4,
};
// True on success; a failed seek leaves the stream where it was.
bool GeoDxfSeek(GeoDxfFile* h, const void* argument, int operation);

// Next entity of the current section or block that passes the filter (null: all), or
// null at the end or on a read error. Entities of kinds the reader does not know
// (LWPOLYLINE, ELLIPSE, SPLINE of later releases) are passed over without an error.
GeoDxfEntity* GeoDxfReadEntity(GeoDxfFile* h, const GeoDxfFilter* filter);
void GeoDxfEntityFree(GeoDxfEntity* e);
// Entities passed over so far because the reader does not know their kind, each counted
// once, so that a caller can tell the user what was left out.
int GeoDxfSkippedCount(const GeoDxfFile* h);
const char* GeoDxfEntityLayer(const GeoDxfEntity* e);
// -1 when the entity had no group 62.
int GeoDxfEntityColor(const GeoDxfEntity* e);
// Field values by group code; a repeated code (viewport data) has one slot per occurrence.
double GeoDxfEntityReal(const GeoDxfEntity* e, int code, int slot = 0);
int32_t GeoDxfEntityInt(const GeoDxfEntity* e, int code, int slot = 0);
const char* GeoDxfEntityString(const GeoDxfEntity* e, int code, int slot = 0);

GeoCurve* GeoDxfEntityToCurve(const GeoDxfEntity* e);
// Reads entities until one converts to a curve (filter null: the default curve filter).
GeoCurve* GeoDxfReadCurve(GeoDxfFile* h, const GeoDxfFilter* filter);
// Appends every convertible entity to the list (made when null); null on exhaustion.
GeoList* GeoDxfReadCurves(GeoDxfFile* h, const GeoDxfFilter* filter, GeoList* list);
// The curves of one block of a file; null when the file or the block is missing.
GeoList* GeoDxfLoadBlockCurves(const char* path, const char* block, const GeoDxfFilter* filter,
                               GeoList* list);

GeoDxfFilter* GeoDxfFilterNew(int32_t typeMask, const char* layer, int32_t colour);
void GeoDxfFilterSetLayer(GeoDxfFilter* filter, const char* layer);
// Names an application whose extended data passes the filter.
bool GeoDxfFilterAddApp(GeoDxfFilter* filter, const char* name);
void GeoDxfFilterFree(GeoDxfFilter* filter);
bool GeoDxfFilterAccepts(const GeoDxfFilter* filter, const GeoDxfEntity* e);
