#pragma once
// CDrawSink: the primitives a render context draws with, in device pixels. The painter
// sink paints them on screens, images and printers; a test sink records them. Every call
// takes what it needs as arguments or from the pen, brush and font set before, as a
// device context does.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/Geometry.h"
#include "platform/afx/String.h"
#include "platform/gdi/GdiTypes.h"

#include <QImage>
#include <QPainterPath>
#include <QPicture>
#include <QTransform>

// Pen styles of the window system.
enum : int
{
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_NULL = 5,
};

// Raster operations the drawing code uses.
enum : int
{
    R2_COPYPEN = 13,
    R2_XORPEN = 7,
};

// Background modes.
enum : int
{
    TRANSPARENT = 1,
    OPAQUE = 2,
};

// Further device capability indexes.
enum : int
{
    HORZSIZE = 4,
    VERTSIZE = 6,
    HORZRES = 8,
    VERTRES = 10,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
};

struct CDrawPoint
{
    int x;
    int y;
};

class CDrawSink
{
public:
    virtual ~CDrawSink() = default;

    // Width 0 is one device pixel whatever the transform.
    virtual void SetPen(int style, int width, COLORREF color) = 0;
    virtual void SetBrush(COLORREF color) = 0;
    virtual void SetNullBrush() = 0;
    virtual void SetFont(const LOGFONT& font) = 0;
    virtual void SetTextColor(COLORREF color) = 0;
    virtual void SetBkMode(int mode) = 0;
    virtual int GetBkMode() const = 0;
    virtual void SetBkColor(COLORREF color) = 0;
    virtual COLORREF GetBkColor() const = 0;
    virtual void SetRasterOp(int rop) = 0;
    virtual int GetRasterOp() const = 0;

    // Open polyline with the pen; a single point draws the pixel under a pen dot.
    virtual void Polyline(const CDrawPoint* points, int count) = 0;
    // Closed figures: filled with the brush, outlined with the pen.
    virtual void Polygon(const CDrawPoint* points, int count) = 0;
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    virtual void SetPixel(int x, int y, COLORREF color) = 0;
    // -1 outside the device or on a device that cannot be read.
    virtual COLORREF GetPixel(int x, int y) const = 0;
    // Fills from the seed up to pixels of the border colour with the brush colour.
    virtual void FloodFill(int x, int y, COLORREF border, COLORREF fill) = 0;
    virtual void TextOut(int x, int y, const CString& text) = 0;
    // Fills a path in device pixels (odd-even holes) with a colour of alpha 0..255, without
    // outline: region fills and text glyphs.
    virtual void FillPath(const QPainterPath& /*path*/, COLORREF /*color*/, int /*alpha*/) {}
    // Glyphs of a small text, opaque: as FillPath, but a stroke thinner than a pixel still
    // inks the pixels it covers a good part of, so that no stroke of a letter is lost.
    virtual void FillGlyphs(const QPainterPath& path, COLORREF color) { FillPath(path, color, 255); }
    // The image stretched into the rectangle, its alpha composed over what is there; a
    // negative width or height shows it mirrored.
    virtual void DrawImage(const QRectF& /*target*/, const QImage& /*image*/) {}
    // A picture recorded for a frame of frameWidth x frameHeight units, stretched into the
    // rectangle.
    virtual void DrawPicture(const QRectF& /*target*/, const QPicture& /*picture*/, int /*frameWidth*/,
                             int /*frameHeight*/)
    {
    }
    // The selection overlay: an 8 x 8 checker of the colour and white xor-ed over the rectangle.
    virtual void PatternInvert(const CRect& /*rect*/, COLORREF /*color*/) {}
    // The image with its top-left corner at (x, y), leaving out the pixels of the key colour.
    virtual void DrawColorKeyed(int x, int y, const QImage& image, COLORREF key) = 0;

    // Drawing passes through the world transform (identity by default).
    virtual void SetWorldTransform(const QTransform& transform) = 0;
    virtual QTransform GetWorldTransform() const = 0;
    // Saved states nest; Restore goes back to the state the value names.
    virtual int SaveState() = 0;
    virtual void RestoreState(int state) = 0;
    virtual void IntersectClip(const CRect& rect) = 0;
    // Region clips are path operations on the clip.
    virtual void IntersectClipPath(const QPainterPath& path) = 0;
    // Constant alpha of what follows, 0 transparent to 1 opaque.
    virtual void SetOpacity(double opacity) = 0;
    virtual int GetDeviceCaps(int index) const = 0;
};
