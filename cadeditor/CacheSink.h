#pragma once
// CCacheSink: the painter sink of the CAD view's cache render. Solid one-pixel lines and
// single pixels on an unclipped, untransformed 32-bit image are set straight into its bits
// with the pixels the painter's own aliased one-pixel lines would set; a pen is handed to
// the painter only when something else is drawn with it. A drawing of many small objects
// renders several times faster, pixel for pixel the same.
#include "platform/gdi/PainterSink.h"

#include <QImage>

#include <vector>

class CCacheSink : public CPainterSink
{
public:
    explicit CCacheSink(QImage* image);
    ~CCacheSink() override;

    void SetPen(int style, int width, COLORREF color) override;
    void SetRasterOp(int rop) override;
    void Polyline(const CDrawPoint* points, int count) override;
    void SetPixel(int x, int y, COLORREF color) override;

    void Polygon(const CDrawPoint* points, int count) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void FloodFill(int x, int y, COLORREF border, COLORREF fill) override;
    void TextOut(int x, int y, const CString& text) override;
    void FillPath(const QPainterPath& path, COLORREF color, int alpha) override;
    void FillGlyphs(const QPainterPath& path, COLORREF color) override;
    void DrawImage(const QRectF& target, const QImage& image) override;
    void DrawPicture(const QRectF& target, const QPicture& picture, int frameWidth, int frameHeight) override;
    void PatternInvert(const CRect& rect, COLORREF color) override;
    void DrawColorKeyed(int x, int y, const QImage& image, COLORREF key) override;
    int SaveState() override;
    void RestoreState(int state) override;

    // Primitives set straight into the bits (the tests and the benchmark read it).
    long long m_nDirect = 0;

private:
    struct Pen
    {
        int style = PS_SOLID;
        int width = 0;
        COLORREF color = 0;
    };
    // The pen the painter should have, given to it before it draws.
    void Flush();
    bool Direct() const;
    void StrokePolyline(const CDrawPoint* points, int count);

    QImage* m_pImage;
    QRgb* m_bits = nullptr;
    int m_stride = 0;
    int m_width = 0;
    int m_height = 0;
    Pen m_pen;
    bool m_bPenPending = false;
    std::vector<Pen> m_saved;
};
