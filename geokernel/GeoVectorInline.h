// Inline forms of steps the offset takes for every edge: each does the operations of its
// out-of-line counterpart in the same order, so the results agree to the bit.
#pragma once

#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoTypes.h"

#include <cmath>

// GeoVectorNormalize.
inline bool GeoVectorNormalizeInline(GeoPoint v, GeoPoint* out)
{
    const double l1 = std::fabs(v.x) + std::fabs(v.y);
    if (l1 <= GeoTolT())
        return false;
    const double x = v.x / l1, y = v.y / l1;
    const double len = std::sqrt(x * x + y * y);
    *out = {x / len, y / len};
    return true;
}

// The box GeoCurveUpdateBox gives a line: its points at the range's ends, grown as
// GeoBoxGrow grows a box.
inline GeoBox GeoLineRangeBox(const GeoLineData* l, double t0, double t1)
{
    const GeoPoint a{(1 - t0) * l->p1.x + t0 * l->p2.x, (1 - t0) * l->p1.y + t0 * l->p2.y};
    const GeoPoint b{(1 - t1) * l->p1.x + t1 * l->p2.x, (1 - t1) * l->p1.y + t1 * l->p2.y};
    GeoBox box{a.x, a.y, a.x, a.y};
    if (b.x < box.xmin)
        box.xmin = b.x;
    else if (b.x > box.xmax)
        box.xmax = b.x;
    if (b.y < box.ymin)
        box.ymin = b.y;
    else if (b.y > box.ymax)
        box.ymax = b.y;
    return box;
}
