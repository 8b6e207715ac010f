#pragma once
// The export of an entity container as a DXF file: its linetypes, text styles, dimension
// styles and layers as tables, the arrowhead blocks, its block definitions as blocks and
// its objects as entities, built into a store through the export builder and written by
// the file writer.
#include "dxf/DxfTypes.h"
#include "platform/afx/String.h"

#include <cstdint>

class CCadDC;
class CDimStyle;
class CGVKCurves;

// The file of arrowhead blocks beside the program, merged into every export.
inline constexpr const char* kDxfArrowBlocksFile = "DimArrows.dxf";

// A layer name as the file takes it: "*" and "|" become "-"; blank, "<", ">", "/", "\",
// ":", ";", "?", "=", "`" and the double quote become "_".
CString DxfCleanLayerName(const CString& name);
// A block name as the file takes it: blank, "<", ">", "/", "\", ":", ";", "?", "|", ",", "+",
// "'" and "." become "_".
CString DxfCleanBlockName(const CString& name);
// Any name of the file: control characters become "_", at most 255 bytes are kept.
CString DxfSafeName(const CString& name);
// The TEXT alignment (group 72 in the low byte, 73 in the high byte) of a text alignment
// code 0..15; 0 for any other code.
uint16_t DxfTextAlignmentCode(int alignment);
// A drawing colour as a DXF colour: by block 0, by layer 256.
int16_t DxfColorOf(int color);
// The settings of a dimension style as the DXF variables of its table entry: the texts
// (group 3 the suffix, with the prefix before "<>" when there is one; 4 the alternate
// suffix; 5, 6, 7 the leader, first and second arrowhead names), the dimension-line colour
// and the reals and integers of the same meaning. Id, name and text style stay as they are.
void DxfDimStyleValues(const CDimStyle& style, DXF_DIMSTYLE* out);
// The same values as the overrides of a DIMENSION, every one set (278 is a style value only).
void DxfDimStyleOverrides(const CDimStyle& style, DXF_DIMVARS* out);

// Writes the container to path; the context gives the objects' linetypes (its tables are the
// container's while the export runs). arrowBlocks names the arrowhead file, null for the one
// in the program folder; a missing file only leaves the arrowheads out. TRUE when the file
// was written; a file that could not be written gives the writer's message, FALSE, and the
// file that was there stays as it was. The container is not changed (display caches apart).
BOOL ExportToDxf(CGVKCurves* curves, const char* path, CCadDC* dc, const char* arrowBlocks = nullptr);

// Writes the arrowhead blocks ("_" and the DXF name of each arrowhead kind, one unit long,
// tip at the origin, pointing along +x) as a DXF file.
BOOL DxfWriteArrowBlocks(const char* path);
