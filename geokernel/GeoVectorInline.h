// Inline forms of steps the offset takes for every edge: each does the operations of its
// out-of-line counterpart in the same order, so the results agree to the bit.
#pragma once

#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoTypes.h"

#include <cmath>

// The box GeoCurveUpdateBox gives a line: its points at the range's ends.
inline GeoBox GeoLineRangeBox(const GeoLineData* l, double t0, double t1)
{
    const GeoPoint a{(1 - t0) * l->p1.x + t0 * l->p2.x, (1 - t0) * l->p1.y + t0 * l->p2.y};
    const GeoPoint b{(1 - t1) * l->p1.x + t1 * l->p2.x, (1 - t1) * l->p1.y + t1 * l->p2.y};
    GeoBox box{a.x, a.y, a.x, a.y};
    GeoBoxGrow(&box, b);
    return box;
}
