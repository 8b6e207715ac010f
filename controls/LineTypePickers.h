#pragma once
// The pictures by which linetypes are chosen: the report list of previews with names and
// descriptions, the owner-drawn combo with ByLayer, ByBlock and Solid line, and the list
// of a linetype's symbol elements. Each item carries the linetype index (or the symbol's
// align flag) as its data; the special entries carry -1, -2 and -3.
class CComboBoxSuper;
class CLineType;
class CLineTypeTable;
class QTreeWidget;

// Images 150 x 16; with createColumns the two columns "Preview and name" and
// "Description" are made. With keepSelection the row of the previous selection is
// selected again (nothing when that row is gone), otherwise the last row.
void FillLineTypePreviewList(QTreeWidget* list, const CLineTypeTable& table, bool createColumns,
                             bool keepSelection, bool withSolidLine);
// "  ByLayer" (-1, the picture of the layer's linetype or the plain line), "  ByBlock" (-2),
// "  Solid line" (-3), then every named linetype (its index), images imageWidth x 20. The
// entry selected before is selected again by its text, a named one too; when it is gone,
// the first entry.
void FillLineTypeCombo(CComboBoxSuper* combo, const CLineTypeTable& table, int layerLinetype, int imageWidth);
// One row per symbol element: its symbol's picture and name, scale, spacing, offset,
// angle in degrees ("%.4f") and "Yes" or "No" for align.
void FillLineTypeSymbolList(QTreeWidget* list, const CLineType& linetype, bool createColumns,
                            bool keepSelection);
