// Bulge segment steps for curve records made fresh: the box over the whole parameter range
// and the corner arc.
#pragma once

#include "geokernel/GeoTypes.h"
#include "geokernel/GeoVector.h"

#include <cmath>

// GeoBulgeBoxGrow(g, 0, 1, box), to the bit.
void GeoBulgeBoxWhole(const GeoBulgeSegment* g, GeoBox* box);

// GeoBulgeCornerArc, inline.
inline GeoBulgeSegment GeoBulgeCornerArcInline(GeoPoint p, double x, GeoPoint dirIn, GeoPoint dirOut)
{
    GeoPoint A = dirIn, B = dirOut;
    GeoVectorNormalize(dirIn, &A);
    GeoVectorNormalize(dirOut, &B);
    const GeoPoint s{p.x + x * A.y, p.y - x * A.x}, e{p.x + x * B.y, p.y - x * B.x};
    const double d = B.y * A.x - B.x * A.y, c = GeoVectorDot(A, B);
    const double bulge =
        c >= 0 ? d / (c + 1 + std::sqrt(2 * (c + 1))) : (std::sqrt(2 * (1 - c)) - d) / (1 - c);
    return {s.x, s.y, bulge, e.x, e.y};
}
