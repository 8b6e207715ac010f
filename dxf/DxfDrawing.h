#pragma once
// The DXF drawing store: header values, the four tables, the block table and the entity
// lists of one DXF drawing in memory. Callers hold a handle and receive copies; no
// pointer into the store outlives a call, except the variable arrays of SPLINE, POLYLINE
// and LEADER records, which stay the store's and live as long as it does.
#include "dxf/DxfContext.h"
#include "dxf/DxfTypes.h"

#include <map>
#include <string>

struct DxfStore;
using HDXF = DxfStore*;

// An empty store: id counter 15, valid flag 1. Null when memory runs out.
HDXF DxfCreateDrawing();
// Frees the store, its entity lists and their arrays. TRUE when the store was freed.
BOOL DxfDestroyDrawing(HDXF h);
// The store behind the handle (null for null) and its release; kept for the callers'
// shape of the calls, the store does not move.
DxfStore* DxfLockDrawing(HDXF h);
BOOL DxfUnlockDrawing(HDXF h);
// 1 while the store exists, 0 once its destruction started.
int DxfIsValid(HDXF h);

DXF_HEADER* DxfHeader(HDXF h);

// The store's view record, all zero in a new store. Setting it works out the drawing x at
// the right edge and y at the top edge; the valid flag stays the store's.
BOOL DxfGetView(HDXF h, DXF_VIEW* view);
BOOL DxfSetView(HDXF h, const DXF_VIEW* view);

// The layout blocks (model and paper space, "*" or "$" spelling, paper spaces numbered).
bool DxfIsLayoutBlock(const char* name);

// Table records by kind (or 0: all four, in the order 4, 8, 16, 32). First, last, next and
// previous move the cursor and copy the record out; by name (ignoring case) and by id copy
// the last match. The record is the kind's struct, or a DXF_TABLE_RECORD for kind 0.
// Returns the id of the record found, 0 when there is none.
int32_t DxfFindTableEntry(HDXF h, int kind, int mode, void* record, DxfContext* ctx = nullptr);
// Stores a copy under a new id; 0 when a record of the kind has that name (ignoring case),
// when a layer's linetype id or a dimension style's text style id (0: none) is not in its table.
int32_t DxfAddTableEntry(HDXF h, int kind, const void* record);
int DxfTableCount(HDXF h, int kind);

// Blocks: the same modes as the tables; returns the block id, 0 when there is none.
int32_t DxfFindBlock(HDXF h, int mode, DXF_BLOCK* block, DxfContext* ctx = nullptr);
// Index in the block table, -1 when absent.
int DxfBlockIndexById(HDXF h, int32_t id);
int DxfBlockIndexByName(HDXF h, const char* name);
// A new block with an empty entity list; 0 when the name is used (ignoring case).
int32_t DxfAddBlock(HDXF h, const DXF_BLOCK* block);
int DxfBlockCount(HDXF h);

// Appends an entity to the main list (block id 0) or to the block with that id; the
// arrays of SPLINE, POLYLINE and LEADER are copied. Every array of the store holds its
// last element first (the reader's order); the writer and the plot read them from the end.
// A DIMENSION without a block gets the next anonymous block "*D<n>" when its dimension
// style exists. Returns the id, 0 on failure (unknown kind or block, memory exhausted).
int32_t DxfAddEntity(HDXF h, int32_t blockId, const DXF_ENTITY* head, const void* data);
// Walks the main list (blockName null) or a block's list: first, last (the cursor then
// stays at the end), next, by id (the head's id). Erased records are skipped. Copies head
// and data out (data must hold the kind's data, a DXF_ENTITY_DATA always does) and
// optionally the record's position. Returns the entity id, 0 at the end or when absent.
int32_t DxfFindEntity(HDXF h, const char* blockName, DXF_ENTITY* head, void* data, int mode,
                      int64_t* pos = nullptr, DxfContext* ctx = nullptr);
// Entities of the main list (blockId 0) or of a block, erased ones included.
int DxfEntityCount(HDXF h, int32_t blockId);
// The bytes the store holds: entity lists, arrays, tables, blocks and their indexes.
size_t DxfStoreBytes(HDXF h);
// The main list's last record position and the context's read cursor in it.
int64_t DxfMainLastPosition(HDXF h);

// Entities of the file that the reader does not read, counted by their DXF name (at most
// 511 characters) and the block that held them (0 the main list).
void DxfNoteUnreadEntities(HDXF h, const char* name, int count, int32_t blockId = 0);
// All of them, and those of one block.
std::map<std::string, int> DxfUnreadEntities(HDXF h);
std::map<std::string, int> DxfUnreadEntitiesIn(HDXF h, int32_t blockId);

// The last anonymous dimension number; raised by the reader from "*D<n>" names.
int32_t DxfLastAnonymous(HDXF h);
void DxfRaiseAnonymous(HDXF h, int32_t number);
// The number of a "*D<digits>" block name (the digits after the first two characters),
// -1 when there are none or more than nine of them.
int32_t DxfAnonymousNumber(const char* blockName);

// Copies at most size-1 characters and terminates; a null source leaves dest as it is.
void DxfCopyString(char* dest, const char* source, size_t size);
// Case-insensitive comparison of two names, as every lookup of the store does it.
bool DxfSameName(const char* a, const char* b);
