#pragma once
// Rectangle helpers of the print and raster pages.
#include "core/RectD.h"

#include <algorithm>
#include <cmath>

// Grows the rectangle to hold the point; the first point sets it.
inline void IncludePoint(CRectD& r, bool first, double x, double y)
{
    if (first)
    {
        r.SetRect(x, y, x, y);
        return;
    }
    r.left = std::min(r.left, x);
    r.right = std::max(r.right, x);
    r.bottom = std::min(r.bottom, y);
    r.top = std::max(r.top, y);
}

// The extents of the rectangle turned by the angle about the centre.
inline CRectD RotatedExtents(const CRectD& r, double angle, double cx, double cy)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const double xs[4] = {r.left, r.right, r.right, r.left};
    const double ys[4] = {r.bottom, r.bottom, r.top, r.top};
    CRectD out;
    for (int i = 0; i < 4; ++i)
        IncludePoint(out, i == 0, cx + (xs[i] - cx) * c - (ys[i] - cy) * s,
                     cy + (xs[i] - cx) * s + (ys[i] - cy) * c);
    return out;
}
