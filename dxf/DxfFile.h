#pragma once
// The DXF file reader, which fills a store from an ASCII DXF file of any release from R12
// on (binary ones through the kernel's group reader), and the file writer, which writes a
// store back as an ASCII DXF file.
#include "dxf/DxfContext.h"
#include "dxf/DxfDrawing.h"
#include "dxf/DxfStream.h"

#include <map>
#include <string>
#include <vector>

class CModelProgress;

// What one entity read from a file holds before it is stored: the head, the names the
// store turns into ids and the kind's data, its arrays as lists in file order.
struct DxfReadRecord
{
    DXF_ENTITY head;
    char layer[DXF_NAME_SIZE];
    char ltype[DXF_NAME_SIZE];
    char style[DXF_NAME_SIZE]; // TEXT and MTEXT
    DXF_ENTITY_DATA data;
    std::vector<DXF_VERTEX> vertices;
    std::vector<DXF_POINT3> ctrl, fit;
    std::vector<double> knots, weights;
};

// One table entry read from a file; the layer's linetype name beside the record.
struct DxfTableEntry
{
    int kind;
    DXF_TABLE_RECORD rec;
    char ltypeName[DXF_NAME_SIZE];
};

// Reads the file into the store: the entities of its ENTITIES section go into the block
// with that id, or into the main list for 0. FALSE when the store or the file is missing
// (the reader has shown its message), when the user declined to go on after a missing
// linetype, or when a binary file could not be read to its end; what was stored stays.
BOOL DxfReadFile(HDXF h, int32_t blockId, const char* path, CModelProgress* progress);
BOOL DxfReadFile(HDXF h, int32_t blockId, const char* path, const DxfProgressFn& progress);
// The same over bytes in memory.
BOOL DxfReadMemory(HDXF h, int32_t blockId, const void* data, size_t size,
                   const DxfProgressFn& progress = {});

// Reads entities until the current ENTITIES section or block ends and stores them in the
// block (0 the main list; -1 drops them). Progress after each.
BOOL DxfReadEntities(HDXF h, DxfReader* r, int32_t blockId, int blockMember, DxfContext& ctx);
// The next supported entity of the current section or open block; false when it ends.
// Entities of other kinds are passed over; with `unread` they are counted by their name
// (the SEQEND that closes a sequence and entities of paper space are not).
bool DxfReadEntity(DxfReader* r, DxfReadRecord* rec, std::map<std::string, int>* unread = nullptr);
// The next entry of the current table: its kind, 0 when the table or the section ended.
int DxfReadTableEntry(DxfReader* r, DxfTableEntry* entry);

// Writes the store as an ASCII DXF file through a temporary file renamed at the end. TRUE
// when the file was written; FALSE without a path or store, or when the file could not be
// created or written (the writer has shown its message, a file already there stays).
BOOL DxfWriteFile(HDXF h, const char* path, CModelProgress* progress);
BOOL DxfWriteFile(HDXF h, const char* path, const DxfProgressFn& progress);
BOOL DxfWriteEntity(HDXF h, DxfWriter* w, const DXF_ENTITY* head, const void* data);

// Entity writers: each is refused unless ENTITIES or a block is open; TRUE when every
// group was written. They write the writer's current layer, colour, width and linetype.
BOOL DxfWriteLine(DxfWriter* w, const DXF_LINE_DATA& d);
BOOL DxfWriteCircle(DxfWriter* w, const DXF_CIRCLE_DATA& d);
BOOL DxfWriteArc(DxfWriter* w, const DXF_ARC_DATA& d, double thickness);
BOOL DxfWritePoint(DxfWriter* w, const DXF_POINT_DATA& d, double thickness);
BOOL DxfWriteSolid(DxfWriter* w, const DXF_SOLID_DATA& d);
// styleName: the text's style, null or empty when it has none.
BOOL DxfWriteText(DxfWriter* w, const DXF_TEXT_DATA& d, const char* styleName);
BOOL DxfWriteInsert(DxfWriter* w, const DXF_INSERT_DATA& d, const char* blockName);
BOOL DxfWritePolyline(DxfWriter* w, const DXF_POLYLINE_DATA& d);
BOOL DxfWriteSpline(DxfWriter* w, const DXF_SPLINE_DATA& d);
// The dimension's overrides are written against its style.
BOOL DxfWriteDimension(DxfWriter* w, const DXF_DIMENSION_DATA& d, const DXF_DIMSTYLE& style);

// Reals beyond this either way lie outside any drawing: read as 0, like non-finite ones.
inline constexpr double kDxfRealLimit = 1e12;
// C-library conversions of a value line, as every reader of groups uses them: the leading
// number of the text, 0 when there is none; non-finite reals and reals beyond the limit
// become 0.
double DxfToReal(std::string_view s);
int32_t DxfToInt(std::string_view s);
