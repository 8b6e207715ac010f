// Inline forms of steps the offset takes for every edge: each does the operations of its
// out-of-line counterpart in the same order, so the results agree to the bit.
#pragma once

#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoTypes.h"

#include <cmath>

// The box GeoCurveUpdateBox gives a line: its points at the range's ends. The box of the
// start point grown by the end point, as GeoBoxGrow grows it, with selects in place of its
// branches: the end's coordinate is taken exactly where it is strictly lower (higher).
inline GeoBox GeoLineRangeBox(const GeoLineData* l, double t0, double t1)
{
    const GeoPoint a{(1 - t0) * l->p1.x + t0 * l->p2.x, (1 - t0) * l->p1.y + t0 * l->p2.y};
    const GeoPoint b{(1 - t1) * l->p1.x + t1 * l->p2.x, (1 - t1) * l->p1.y + t1 * l->p2.y};
    return GeoBox{b.x < a.x ? b.x : a.x, b.y < a.y ? b.y : a.y, b.x > a.x ? b.x : a.x, b.y > a.y ? b.y : a.y};
}
