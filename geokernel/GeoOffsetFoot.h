// The validity test of an offset point from its foot on the source, in the pieces the
// offset's inner loops reuse.
#pragma once

#include "geokernel/GeoLoopOffset.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoTypes.h"
#include "geokernel/GeoVector.h"

#include <cmath>
#include <utility>

// v scaled to length 1, or zero.
inline GeoPoint GeoOffsetUnit(GeoPoint v)
{
    const double s = std::hypot(v.x, v.y);
    return s > 0 ? GeoPoint{v.x / s, v.y / s} : GeoPoint{0, 0};
}

// Whether q lies at the offset distance d from its foot f at parameter t of a curve whose
// range range() gives (start, end), asked only when needed; the source's unit tangent is u.
template <class Range>
inline bool GeoOffsetFootIsValidIn(GeoPoint u, double d, Range&& range, double t, GeoPoint f,
                                   const GeoOffsetOptions* options, GeoPoint q)
{
    const GeoPoint want{f.x + d * u.y, f.y - d * u.x};
    if (std::fabs(q.x - want.x) <= GeoTolP() && std::fabs(q.y - want.y) <= GeoTolP())
        return true;
    // Sharp and chamfered corners lie beyond the distance from the source, on the offset
    // side; nothing else of the raw offset does.
    if (options && options->cornerStyle != 0)
    {
        const double side = ((q.x - f.x) * u.y - (q.y - f.y) * u.x) * (d < 0 ? -1 : 1);
        return side > GeoTolT() && GeoPointDistance(q, f) >= std::fabs(d) - GeoTolT();
    }
    const auto [p0, p1] = range();
    if (std::fabs(t - p0) > GeoTolP() && std::fabs(t - p1) > GeoTolP())
        return false;
    return std::fabs(std::fabs(d) - GeoPointDistance(q, f)) <= GeoTolT();
}

// The same on `curve`.
inline bool GeoOffsetFootIsValidAt(GeoPoint u, double d, const GeoCurve* curve, double t, GeoPoint f,
                                   const GeoOffsetOptions* options, GeoPoint q)
{
    return GeoOffsetFootIsValidIn(
        u, d,
        [curve] {
            return std::pair<double, double>{curve->start.t, curve->end.t};
        },
        t, f, options, q);
}
