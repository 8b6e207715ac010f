// Bulge-segment pieces of arcs and polylines over a parameter range, for the loop
// measures that work segment by segment.
#pragma once

#include "geokernel/GeoBulge.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoTypes.h"

#include <algorithm>
#include <cmath>

// Calls fn(seg, u0, u1, base) for every piece of an arc (stored half, then its
// complement) or polyline between curve parameters t0 <= t1; curve parameter = base +
// local. False for other curve types.
template <class F> bool GeoForEachBulgePiece(const GeoCurve* c, double t0, double t1, F fn)
{
    if (!c || !c->data)
        return false;
    if (c->type == GEO_ARC)
    {
        const auto* a = static_cast<const GeoArcData*>(c->data);
        const GeoBulgeSegment s = GeoBulgeOfArc(a);
        if (t0 < 1)
            fn(s, std::max(t0, 0.0), std::min(t1, 1.0), 0.0);
        GeoBulgeSegment comp;
        if (t1 > 1 && GeoBulgeComplement(&s, &comp))
            fn(comp, std::max(t0 - 1, 0.0), std::min(t1 - 1, 1.0), 1.0);
        return true;
    }
    if (c->type != GEO_POLYLINE)
        return false;
    const int last = int(std::ceil(t1)) - 1;
    for (int i = std::max(int(std::floor(t0)), 0); i <= last; ++i)
    {
        GeoPoint p1, p2;
        double bulge = 0;
        if (!GeoPolylineGetSegment(c, i, nullptr, &p1, &p2, &bulge, nullptr, nullptr, nullptr))
            break;
        const double u0 = std::max(t0 - i, 0.0), u1 = std::min(t1 - i, 1.0);
        if (u1 > u0)
            fn(GeoBulgeFromPoints(p1, bulge, p2), u0, u1, double(i));
    }
    return true;
}
