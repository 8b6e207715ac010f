#pragma once
// CViewMapping: the linear mapping between world coordinates and the pixels of a window
// or page: pixel = (world - origin) * scale, world = pixel / scale + origin. scaleY is
// negative where pixel rows grow downwards.
#include "core/RectD.h"
#include "platform/afx/Geometry.h"

class CViewMapping
{
public:
    double scaleX = 1.0;
    double scaleY = 1.0;
    double originX = 0.0;
    double originY = 0.0;

    CViewMapping() = default;

    // Pixel values beyond this many either way are drawn at it: far outside every window,
    // and widths and sums of two of them still fit in int.
    static constexpr double kPixelLimit = 1 << 29;
    // Rounds toward zero into int; NaN gives 0, values beyond the limit the limit.
    static int ClampToPixel(double v)
    {
        if (!(v == v))
            return 0;
        return static_cast<int>(v < -kPixelLimit ? -kPixelLimit : (v > kPixelLimit ? kPixelLimit : v));
    }

    // Points round with 0.49999 and lengths with 0.4999, then truncate toward zero.
    int ToPixelX(double x) const { return ClampToPixel((x - originX) * scaleX + 0.49999); }
    int ToPixelY(double y) const { return ClampToPixel((y - originY) * scaleY + 0.49999); }
    double ToWorldX(int column) const { return column / scaleX + originX; }
    double ToWorldY(int row) const { return row / scaleY + originY; }
    int LengthToPixels(double length) const
    {
        return ClampToPixel(length * scaleX + (scaleX < 0 ? -0.4999 : 0.4999));
    }
    int LengthToPixelsY(double length) const
    {
        return ClampToPixel(length * scaleY + (scaleY < 0 ? -0.4999 : 0.4999));
    }
    double PixelsToLength(int count) const { return count / scaleX; }
    double PixelsToLengthY(int count) const { return count / scaleY; }

    CRect ToPixelRect(CRectD r) const
    {
        int y1 = ToPixelY(r.top);
        int y2 = ToPixelY(r.bottom);
        return CRect(ToPixelX(r.left), std::min(y1, y2), ToPixelX(r.right), std::max(y1, y2));
    }
    CRectD ToWorldRect(CRect p) const
    {
        CRectD r;
        r.SetRect(ToWorldX(p.left), ToWorldY(p.bottom), ToWorldX(p.right), ToWorldY(p.top));
        return r;
    }

    // Fits the world rectangle into the pixel rectangle (y down); keepAspect centres it
    // with equal scales, verticalOffset shifts it by pixels in the wide-window case.
    // A pixel rectangle without width or height leaves the mapping as it was.
    void ZoomToRect(CRect pixels, CRectD world, int keepAspect, int verticalOffset);
};
