#pragma once
// The sink that paints with a QPainter on an image, a widget or a printer. Width-0 pens are
// cosmetic one-pixel pens, XOR is the source-xor-destination composition, and the border
// flood fill runs on the image itself (only image devices can be flooded or read).
#include "platform/gdi/DrawSink.h"

#include <QPainter>

#include <vector>

class QImage;
class QPaintDevice;

class CPainterSink : public CDrawSink
{
public:
    // The painter is begun on the device for the sink's life.
    explicit CPainterSink(QPaintDevice* device);
    ~CPainterSink() override;
    CPainterSink(const CPainterSink&) = delete;
    CPainterSink& operator=(const CPainterSink&) = delete;

    QPainter& Painter() { return m_painter; }

    void SetPen(int style, int width, COLORREF color) override;
    void SetBrush(COLORREF color) override;
    void SetNullBrush() override;
    void SetFont(const LOGFONT& font) override;
    void SetTextColor(COLORREF color) override { m_textColor = color; }
    void SetBkMode(int mode) override { m_bkMode = mode; }
    int GetBkMode() const override { return m_bkMode; }
    void SetBkColor(COLORREF color) override { m_bkColor = color; }
    COLORREF GetBkColor() const override { return m_bkColor; }
    void SetRasterOp(int rop) override;
    int GetRasterOp() const override { return m_rop; }

    void Polyline(const CDrawPoint* points, int count) override;
    void Polygon(const CDrawPoint* points, int count) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void SetPixel(int x, int y, COLORREF color) override;
    COLORREF GetPixel(int x, int y) const override;
    void FloodFill(int x, int y, COLORREF border, COLORREF fill) override;
    void TextOut(int x, int y, const CString& text) override;
    void FillPath(const QPainterPath& path, COLORREF color, int alpha) override;
    void FillGlyphs(const QPainterPath& path, COLORREF color) override;
    void DrawImage(const QRectF& target, const QImage& image) override;
    void DrawPicture(const QRectF& target, const QPicture& picture, int frameWidth, int frameHeight) override;
    void PatternInvert(const CRect& rect, COLORREF color) override;
    void DrawColorKeyed(int x, int y, const QImage& image, COLORREF key) override;

    void SetWorldTransform(const QTransform& transform) override;
    QTransform GetWorldTransform() const override { return m_painter.worldTransform(); }
    int SaveState() override;
    void RestoreState(int state) override;
    void IntersectClip(const CRect& rect) override;
    void IntersectClipPath(const QPainterPath& path) override;
    void SetOpacity(double opacity) override { m_painter.setOpacity(opacity); }
    int GetDeviceCaps(int index) const override;

private:
    QPaintDevice* m_device;
    QImage* m_image; // the device when it is an image
    QPainter m_painter;
    COLORREF m_textColor = 0;
    COLORREF m_bkColor = 0xFFFFFF;
    int m_bkMode = OPAQUE;
    int m_rop = R2_COPYPEN;
    int m_depth = 0;
    // The raster operation at each SaveState, put back by RestoreState.
    std::vector<int> m_savedRops;
};

// QColor of a COLORREF (0x00BBGGRR) and back.
QColor QColorFromRef(COLORREF color);
COLORREF RefFromQColor(const QColor& color);
