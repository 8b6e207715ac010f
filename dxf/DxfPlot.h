#pragma once
// The plot of a DXF store through its view record onto a drawing sink: the mapping of
// drawing points to pixels, linetype strokes along lines and curves, texts with one face,
// pens by colour and lineweight, fills, and the blocks of INSERT and DIMENSION entities
// under their placement. The pen cache and the stroke state are the context's.
#include "dxf/DxfContext.h"
#include "dxf/DxfDrawing.h"
#include "platform/gdi/DrawSink.h"

#include <string>
#include <vector>

// Maps an entity's own coordinates to drawing coordinates; rotation in degrees.
struct DxfPlacement
{
    double ox = 0, oy = 0, sx = 1, sy = 1, rotation = 0;
};

// The box of an entity in its own coordinates.
struct DxfBox
{
    double minX, minY, maxX, maxY;
};

class CDxfPlot
{
public:
    // ctx: the plot's own state; one is made when none is given.
    CDxfPlot(HDXF h, CDrawSink* dc, DxfContext* ctx = nullptr);
    ~CDxfPlot();
    CDxfPlot(const CDxfPlot&) = delete;
    CDxfPlot& operator=(const CDxfPlot&) = delete;

    // The whole store: background, clip window, the main list. FALSE without a store.
    BOOL Plot();
    void PlotEntities();
    // One entity; nested for the entities of a block, byBlockColor the resolved colour
    // that by-block entities take (-1 none).
    void PlotEntity(const DXF_ENTITY& head, const DXF_ENTITY_DATA& data, const DxfPlacement& p, bool nested,
                    int byBlockColor = -1);
    bool EntityBox(const DXF_ENTITY& head, const DXF_ENTITY_DATA& data, DxfBox* box);

    // Strokes: a linetype of null (or pattern length 0) is solid.
    void LineTo(const DXF_LTYPE* lt, double x, double y, double s, const DxfPlacement& p, bool move);
    void Arc(const DXF_LTYPE* lt, double s, double cx, double cy, double r, double a0, double a1,
             const DxfPlacement& p, bool move);
    void BulgeArc(const DXF_LTYPE* lt, double s, double left, double bottom, double right, double top,
                  double x0, double y0, double x1, double y1, const DxfPlacement& p, bool ccw, bool move);
    void Ellipse(const DXF_LTYPE* lt, double s, double cx, double cy, double a, double b, double t0,
                 double t1, double axis, const DxfPlacement& p, bool move);

    void PlotText(const DXF_ENTITY& head, const DXF_TEXT_DATA& d, const DxfPlacement& p,
                  int byBlockColor = -1);
    void PlotMText(const DXF_ENTITY& head, const DXF_TEXT_DATA& d, const DxfPlacement& p,
                   int byBlockColor = -1);

    // The pixel of an entity point.
    CDrawPoint Pixel(double x, double y, const DxfPlacement& p) const;
    // The RGB value of a colour number on this view.
    COLORREF Rgb(int color) const;
    // The drawn colour of an entity: false when its layer hides it.
    bool ResolveColor(const DXF_ENTITY& head, int byBlockColor, int* color) const;

private:
    void MoveToPixel(CDrawPoint p);
    void LineToPixel(CDrawPoint p);
    void Flush();
    void SelectPen(COLORREF rgb, int width);
    void Chords(const DXF_LTYPE* lt, double s, double cx, double cy, double rx, double ry, double t0,
                double t1, bool down, double turnLength, const DxfPlacement& p, bool move);
    void PlotBlock(int32_t blockId, const char* blockName, const DxfPlacement& p, int color);
    void PlotPolyline(const DXF_LTYPE* lt, double s, const DXF_POLYLINE_DATA& d, const DxfPlacement& p);
    bool BlockBox(int32_t blockId, const char* name, DxfBox* box);
    void DrawTextAt(int x, int y, const std::string& text, int align, double angleDeg, double stretch,
                    double cx, double cy);
    bool MakeFont(const DXF_TEXT_DATA& d, const DxfPlacement& p, bool mtext, double rotation, LOGFONT* lf,
                  double* stretch);

    HDXF m_h;
    CDrawSink* m_dc;
    DxfContext m_ownCtx;
    DxfContext& m_ctx;
    DXF_VIEW m_view{};
    double m_ppu = 0; // pixels per drawing unit
    std::vector<CDrawPoint> m_run;
    CDrawPoint m_cur{0, 0};
    COLORREF m_rgb = 0;
    int64_t m_budget = 0;
};

// The free forms of the calls above.
BOOL DxfPlot(HDXF h, CDrawSink* dc, DxfContext* ctx = nullptr);

// The standard DXF colour palette (0 and 7 white).
COLORREF DxfPaletteRgb(int color);
