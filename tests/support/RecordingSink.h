/*
 * Setters overwrite the current pen, brush, font and transform, and each drawing call hands its
 * points to Add, which copies pen, brush and transform into a new record. Calls with more to tell,
 * such as text or a filled path, complete that record through the reference Add returns. A test
 * draws first, then walks primitives in drawing order or asks Count for one kind. Clips, saves and
 * restores are kept beside that list, so their order relative to the primitives is not recorded.
 */
#pragma once
// A drawing sink that records every primitive with the pen, brush and points it was drawn
// with, in device pixels and, when given the mapping, in world units; so entity drawing is
// checked by what it asked for instead of by pixels.
#include "core/ViewMapping.h"
#include "platform/gdi/DrawSink.h"

#include <string>
#include <vector>

// One drawing call. Fields that don't apply to its kind keep their defaults, so check kind before
// reading them: an alpha of 255 on a polyline says nothing about its opacity.
struct RecordedPrimitive
{
    std::string kind; // "polyline", "polygon", "ellipse", "rect", "pixel", "fill", "text", "path",
                      // "stretch", "picture", "pattern", "image"
    int penStyle = 0;
    int penWidth = 0;
    COLORREF penColor = 0;
    // Stands for the null brush; a colour made by RGB() has a zero top byte and so never equals
    // it.
    COLORREF brush = static_cast<COLORREF>(-1);
    // Box-like kinds hold two corners, left-top then right-bottom; "pixel", "fill", "text" and
    // "image" hold a single point.
    std::vector<CDrawPoint> points;
    // Runs parallel to points, or stays empty when the sink has no mapping.
    std::vector<std::pair<double, double>> world;
    COLORREF color = 0; // pixel and fill colour
    std::string text;
    int alpha = 255;      // "path": the fill's alpha
    QPainterPath path;    // "path": the filled path in device pixels
    QTransform transform; // the world transform the primitive was drawn through
    QSize size;           // "stretch": the image's pixels; "picture": its frame
    LOGFONT font{};       // "text": the font set before it
};

class CRecordingSink : public CDrawSink
{
public:
    explicit CRecordingSink(const CViewMapping* mapping = nullptr) : m_mapping(mapping) {}

    std::vector<RecordedPrimitive> primitives;
    // Counts calls, not distinct pens: setting the same pen twice adds 2.
    int penChanges = 0;
    int brushChanges = 0;
    int width = 1000;
    int height = 1000;

    void SetPen(int style, int w, COLORREF color) override
    {
        m_style = style;
        m_width = w;
        m_color = color;
        ++penChanges;
    }
    void SetBrush(COLORREF color) override
    {
        m_brush = color;
        ++brushChanges;
    }
    // Leaves brushChanges alone, which counts SetBrush calls only.
    void SetNullBrush() override { m_brush = static_cast<COLORREF>(-1); }
    void SetFont(const LOGFONT& f) override { m_font = f; }
    void SetTextColor(COLORREF) override {}
    void SetBkMode(int mode) override { m_bkMode = mode; }
    int GetBkMode() const override { return m_bkMode; }
    void SetBkColor(COLORREF c) override { m_bkColor = c; }
    COLORREF GetBkColor() const override { return m_bkColor; }
    void SetRasterOp(int rop) override { m_rop = rop; }
    int GetRasterOp() const override { return m_rop; }

    void Polyline(const CDrawPoint* p, int n) override { Add("polyline", p, n); }
    void Polygon(const CDrawPoint* p, int n) override { Add("polygon", p, n); }
    void Ellipse(int l, int t, int r, int b) override
    {
        CDrawPoint p[2] = {{l, t}, {r, b}};
        Add("ellipse", p, 2);
    }
    void Rectangle(int l, int t, int r, int b) override
    {
        CDrawPoint p[2] = {{l, t}, {r, b}};
        Add("rect", p, 2);
    }
    void SetPixel(int x, int y, COLORREF c) override
    {
        CDrawPoint p{x, y};
        Add("pixel", &p, 1).color = c;
    }
    // No pixels are kept, so there is no colour to read back; this is the value GDI names
    // CLR_INVALID.
    COLORREF GetPixel(int, int) const override { return static_cast<COLORREF>(-1); }
    void FloodFill(int x, int y, COLORREF, COLORREF fill) override
    {
        CDrawPoint p{x, y};
        Add("fill", &p, 1).color = fill;
    }
    void TextOut(int x, int y, const CString& text) override
    {
        CDrawPoint p{x, y};
        RecordedPrimitive& r = Add("text", &p, 1);
        r.text = text.GetString();
        r.font = m_font;
    }
    void FillPath(const QPainterPath& path, COLORREF color, int alpha) override
    {
        // The casts below cut towards zero: a box from 10.7 to 20.9 is recorded as 10 to 20. The
        // uncut geometry is in path.
        const QRectF b = path.boundingRect();
        CDrawPoint p[2] = {{static_cast<int>(b.left()), static_cast<int>(b.top())},
                           {static_cast<int>(b.right()), static_cast<int>(b.bottom())}};
        RecordedPrimitive& r = Add("path", p, 2);
        r.color = color;
        r.alpha = alpha;
        r.path = path;
    }
    void DrawImage(const QRectF& t, const QImage& image) override
    {
        CDrawPoint p[2] = {{static_cast<int>(t.left()), static_cast<int>(t.top())},
                           {static_cast<int>(t.right()), static_cast<int>(t.bottom())}};
        // Only the image's size is kept, so a test can check the scaling but not the content.
        Add("stretch", p, 2).size = image.size();
    }
    void DrawPicture(const QRectF& t, const QPicture&, int frameWidth, int frameHeight) override
    {
        CDrawPoint p[2] = {{static_cast<int>(t.left()), static_cast<int>(t.top())},
                           {static_cast<int>(t.right()), static_cast<int>(t.bottom())}};
        Add("picture", p, 2).size = QSize(frameWidth, frameHeight);
    }
    void PatternInvert(const CRect& r, COLORREF color) override
    {
        CDrawPoint p[2] = {{r.left, r.top}, {r.right, r.bottom}};
        Add("pattern", p, 2).color = color;
    }
    void DrawColorKeyed(int x, int y, const QImage&, COLORREF key) override
    {
        CDrawPoint p{x, y};
        Add("image", &p, 1).color = key;
    }
    void SetWorldTransform(const QTransform& t) override { m_world = t; }
    QTransform GetWorldTransform() const override { return m_world; }
    int SaveState() override
    {
        ++saves;
        return ++m_depth;
    }
    // One restore may close several saves: after two saves returned 1 and 2, RestoreState(1) sets
    // the depth to 0 and the next save returns 1 again. So saves and restores need not be equal.
    void RestoreState(int state) override
    {
        ++restores;
        m_depth = state - 1;
    }
    void IntersectClip(const CRect&) override {}
    // Clip paths with the world transform they were set under.
    void IntersectClipPath(const QPainterPath& path) override { clips.push_back({path, m_world}); }
    void SetOpacity(double) override {}
    // Capabilities other than the two sizes read as 0.
    int GetDeviceCaps(int index) const override
    {
        return index == HORZRES ? width : index == VERTRES ? height : 0;
    }

    int saves = 0;
    int restores = 0;
    struct RecordedClip
    {
        QPainterPath path;
        QTransform world;
    };
    std::vector<RecordedClip> clips;

    int Count(const std::string& kind) const
    {
        int n = 0;
        for (const auto& p : primitives)
            n += p.kind == kind;
        return n;
    }

private:
    // The returned reference holds only until the next Add, which may move the vector's storage;
    // callers finish their record at once.
    RecordedPrimitive& Add(const char* kind, const CDrawPoint* p, int n)
    {
        RecordedPrimitive r;
        r.kind = kind;
        r.penStyle = m_style;
        r.penWidth = m_width;
        r.penColor = m_color;
        r.brush = m_brush;
        // Copied, because several callers pass arrays from their own stack.
        r.points.assign(p, p + n);
        r.transform = m_world;
        // World points come from the mapping alone, without m_world, and as the mapping stands
        // now; a later zoom leaves older records unchanged.
        if (m_mapping)
            for (int i = 0; i < n; ++i)
                r.world.emplace_back(m_mapping->ToWorldX(p[i].x), m_mapping->ToWorldY(p[i].y));
        primitives.push_back(std::move(r));
        return primitives.back();
    }

    // Not owned: a mapping that is given must outlive the drawing calls.
    const CViewMapping* m_mapping;
    int m_style = 0;
    int m_width = 0;
    COLORREF m_color = 0;
    COLORREF m_brush = static_cast<COLORREF>(-1);
    int m_bkMode = OPAQUE;
    COLORREF m_bkColor = 0xFFFFFF;
    int m_rop = R2_COPYPEN;
    int m_depth = 0;
    QTransform m_world;
    LOGFONT m_font{};
};
