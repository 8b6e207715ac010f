#pragma once
// CDxfDrawing: the owner of one DXF store through which the program loads, saves, draws and
// imports DXF files, and the builder the DXF export fills a store with, one call at a time,
// under current attributes (layer, linetype, colour, lineweight, thickness, styles, block).
#include "dxf/DxfContext.h"
#include "dxf/DxfDrawing.h"
#include "platform/afx/String.h"

#include <functional>

class CCadObject;
class CDrawSink;
class CGVKCurves;
class CModelProgress;
struct DxfImportOptions;
struct DxfImportReport;

class CDxfDrawing
{
public:
    CDxfDrawing() = default;
    ~CDxfDrawing();
    CDxfDrawing(const CDxfDrawing&) = delete;
    CDxfDrawing& operator=(const CDxfDrawing&) = delete;

    // A new store and a reset builder; FALSE when one exists or none could be made.
    BOOL Create();
    BOOL Destroy();
    HDXF GetHandle() const { return m_h; }

    BOOL Load(const char* path, CModelProgress* progress = nullptr);
    BOOL Save(const char* path, CModelProgress* progress = nullptr);
    // Plots the store through its view with a fresh pen cache; FALSE without a store.
    BOOL Draw(CDrawSink* dc);
    // Asked before each entity while drawing: true stops the drawing after it.
    void SetStopHook(std::function<bool()> stop) { m_stop = std::move(stop); }
    BOOL ImportEntities(CGVKCurves* target, const DxfImportOptions& options, DxfImportReport* report);
    BOOL GetView(DXF_VIEW* view) const;
    BOOL SetView(const DXF_VIEW& view);

    // Current attributes; the name setters keep everything when the name is not found.
    BOOL SetLayer(const char* name);
    BOOL SetLinetype(const char* name); // null or empty: none
    BOOL SetTextStyle(const char* name);
    BOOL SetDimStyle(const char* name);
    BOOL SetColor(int16_t color);
    BOOL SetLineweight(int16_t lineweight);
    BOOL SetThickness(double thickness);
    // Ids of this store, as the getters give them, put back as they were.
    void SetLayerId(int32_t id) { m_layer = id; }
    void SetLinetypeId(int32_t id) { m_ltype = id; }
    void SetTextStyleId(int32_t id) { m_textStyle = id; }
    void SetDimStyleId(int32_t id) { m_dimstyle = id; }
    int32_t GetCurrentTextStyle() const { return m_textStyle; }
    int32_t GetCurrentLayer() const { return m_layer; }
    int32_t GetCurrentLinetype() const { return m_ltype; }
    int32_t GetCurrentBlock() const { return m_block; }
    int32_t GetCurrentDimStyle() const { return m_dimstyle; }
    int16_t GetColor() const { return m_color; }
    int16_t GetLineweight() const { return m_lineweight; }
    double GetThickness() const { return m_thickness; }

    int32_t AddLayer(const DXF_LAYER& layer);
    int32_t AddLinetype(const DXF_LTYPE& ltype);
    int32_t AddTextStyle(const DXF_STYLE& style);
    int32_t AddDimStyle(const DXF_DIMSTYLE& style);
    // A new block; with a path, that file's entities go into it and its tables and blocks
    // join the store. The block id, 0 when refused.
    int32_t AddBlock(const DXF_BLOCK& block, const char* path = nullptr);
    BOOL SetCurrentBlock(int32_t blockId);
    int32_t FindBlock(const char* name) const;
    // "*" + letter, then "*" + letter + 1, 2, ... : the first no block has.
    CString UniqueBlockName(const char* letter) const;
    // The same, trying the numbers from *next on (0: the bare name first); *next becomes the
    // number after the one given, so that a run of anonymous blocks takes linear time.
    CString UniqueBlockName(const char* letter, int* next) const;

    int32_t AddLine(double x1, double y1, double x2, double y2);
    int32_t AddLine3D(const DXF_POINT3& start, const DXF_POINT3& end);
    int32_t AddCircle(double cx, double cy, double radius);
    int32_t AddArc(double cx, double cy, double radius, double startDeg, double endDeg);
    int32_t AddPoint(double x, double y);
    int32_t AddSolid(const DXF_POINT3 corners[4]);
    int32_t AddText(const char* text, double x, double y, double alignX, double alignY, double height,
                    uint16_t align, double rotationDeg, double widthFactor);
    // Vertices in file order.
    int32_t AddPolyline(const DXF_VERTEX* vertices, int32_t count, int16_t flags, double elevation);
    int32_t AddInsert(int32_t blockId, double x, double y, double scaleX, double scaleY, double rotationDeg);
    int32_t AddInsertByName(const char* blockName, double x, double y, double scaleX, double scaleY,
                            double rotationDeg);
    // The DIMENSION of a dimension object (kinds 17, 19, 20, 21) naming the block of its
    // parts, under the current dimension style; 0 for another kind or when refused.
    int32_t AddDimension(const CCadObject& dimension, const char* blockName);
    // A stored entity as it is (arrays in the store's order).
    int32_t AddEntity(int32_t blockId, const DXF_ENTITY& head, const void* data);

    // Copies the blocks of the file that the store lacks, on layer "0" when it exists.
    BOOL MergeBlocksFile(const char* path);

private:
    void ResetBuilder();
    int32_t Add(int16_t kind, const void* data);

    HDXF m_h = nullptr;
    int32_t m_layer = 0, m_ltype = 0, m_dimstyle = 0, m_textStyle = 0;
    int16_t m_color = DXF_COLOR_BYLAYER, m_lineweight = 0;
    double m_thickness = 0;
    int32_t m_block = 0;
    DXF_ENTITY m_template{};
    std::function<bool()> m_stop;
};
