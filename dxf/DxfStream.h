#pragma once
// Group streams of the DXF library: the reader turns a DXF file into groups (a code and a
// value) with a mark to return to and finds sections and tables; the writer writes groups
// and keeps the section, table and block framing in order, with the entity attributes
// every entity writer puts in front of its groups.
#include "dxf/DxfTypes.h"

#include <string_view>

struct DxfReader;
struct DxfWriter;

// Opens a file for reading; shows "Impossible to open file <path>" and returns null on
// failure. A binary DXF is read through the kernel's group reader.
DxfReader* DxfOpenRead(const char* path);
// The same over bytes in memory, which must outlive the reader; no message.
DxfReader* DxfOpenReadMemory(const void* data, size_t size);
BOOL DxfCloseFile(DxfReader* r);

// One line into buffer (DXF_LINE_SIZE bytes): cut at 2047 characters, the rest skipped;
// empty at the end of the file. FALSE at the end of the file.
BOOL DxfReadTextLine(DxfReader* r, char* buffer);
// The code line (C decimal conversion, leading blanks allowed) and the value line as it
// stands, into value (DXF_LINE_SIZE bytes). FALSE, with code 0 and an empty value, when
// the file has no further group.
BOOL DxfReadGroup(DxfReader* r, int* code, char* value);
// The same with the value as a view valid until the next read.
bool DxfReadGroupView(DxfReader* r, int* code, std::string_view* value);
// Values that are not UTF-8 are read in this code page from here on ($DWGCODEPAGE).
void DxfSetCodePage(DxfReader* r, std::string_view codePage);
void DxfMark(DxfReader* r);
void DxfRewind(DxfReader* r);
// From the mark on, the next group with the code and exactly the value; TRUE positioned
// after it, FALSE (back at the mark) when the file ends first.
BOOL DxfSeekGroup(DxfReader* r, int code, const char* value);
// The next section's code (0 when there is none).
int DxfNextSection(DxfReader* r);
int DxfCurrentSection(DxfReader* r);
void DxfSetSection(DxfReader* r, int section);
// Inside TABLES: the next table's kind (0 when the section ends), and the current one.
int DxfNextTable(DxfReader* r);
int DxfCurrentTable(DxfReader* r);
bool DxfInBlock(DxfReader* r);
void DxfSetInBlock(DxfReader* r, bool inBlock);
// The mark's file position and the file size, for progress.
int64_t DxfMarkPosition(DxfReader* r);
int64_t DxfFileSize(DxfReader* r);
bool DxfAtEnd(DxfReader* r);
// A binary file whose groups the kernel's reader could not take stopped the reading
// before its end.
bool DxfReadDamaged(DxfReader* r);
bool DxfIsBinary(DxfReader* r);

// Creates the file (written through a temporary file renamed at close); shows
// "Cannot write file  <path>" and returns null on failure.
DxfWriter* DxfOpenWrite(const char* path);
// Refused (FALSE, writer kept) while a section is open; otherwise writes EOF, closes,
// puts the file in place and frees the writer. TRUE when the file closed cleanly.
BOOL DxfCloseFile(DxfWriter* w);
// Drops the temporary file and frees the writer, whatever its state.
void DxfDiscardWrite(DxfWriter* w);

// Texts (UTF-8) go out in the writer's code page (Windows-1252 unless set).
BOOL DxfWriteString(DxfWriter* w, int code, const char* text);
void DxfSetWriteCodePage(DxfWriter* w, int codePage);
int DxfWriteCodePage(const DxfWriter* w);
BOOL DxfWriteInt(DxfWriter* w, int code, long value);
// Fixed notation with six decimals.
BOOL DxfWriteReal(DxfWriter* w, int code, double value);
BOOL DxfBeginSection(DxfWriter* w, int section);
BOOL DxfEndSection(DxfWriter* w);
BOOL DxfBeginTable(DxfWriter* w, int kind);
BOOL DxfEndTable(DxfWriter* w);
BOOL DxfBeginBlock(DxfWriter* w, const char* name, const char* layer, double x, double y, int flags);
BOOL DxfEndBlock(DxfWriter* w);
BOOL DxfSetEntityLayer(DxfWriter* w, const char* layer, const char* ltype);
BOOL DxfSetEntityColor(DxfWriter* w, int color);
BOOL DxfSetEntityWidth(DxfWriter* w, int width);
BOOL DxfSetTextStyle(DxfWriter* w, const char* name);
// Not 0: the entities that follow lie in paper space (group 67).
BOOL DxfSetEntityPaperSpace(DxfWriter* w, int paperSpace);
int DxfEntityPaperSpace(const DxfWriter* w);
// Entity writers may write: ENTITIES or a block is open.
bool DxfCanWriteEntity(const DxfWriter* w);
const char* DxfEntityLayer(const DxfWriter* w);
const char* DxfEntityLtype(const DxfWriter* w);
const char* DxfEntityTextStyle(const DxfWriter* w);
int DxfEntityColor(const DxfWriter* w);
int DxfEntityWidth(const DxfWriter* w);
