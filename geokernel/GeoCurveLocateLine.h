// The nearest point of a line curve to a point, worked out inline for the kernel's inner
// loops; GeoCurveLocatePoint takes its lines from here.
#pragma once

#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoTypes.h"

#include <cmath>

// The parameter of q's foot on the infinite line through a and b and the foot itself:
// the arithmetic of GeoPointProjectOnSegment, operation for operation.
inline double GeoLineProjectInline(GeoPoint q, GeoPoint a, GeoPoint b, GeoPoint* foot)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    const double s = len2 > 0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2 : 0.0;
    *foot = {a.x + s * dx, a.y + s * dy};
    return s;
}

// What the foot of a point on a line needs of the line alone, for loops that ask one line
// many times.
struct GeoLineLocateData
{
    GeoPoint p1;
    GeoPoint d;  // p2 - p1
    double len2; // |d|^2
};

inline GeoLineLocateData GeoLineLocateDataOf(GeoPoint p1, GeoPoint p2)
{
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    return {p1, {dx, dy}, dx * dx + dy * dy};
}

// The foot of q on the line and whether it lies on the used part [t0, t1] within T. A line
// shorter than P has its foot at p1. P and T are the tolerances.
inline bool GeoLineLocatePoint(const GeoLineLocateData& l, double t0, double t1, GeoPoint q, GeoParam* param,
                               GeoPoint* foot, double P, double T)
{
    GeoParam p{0, 1, 0};
    if (std::fabs(l.d.x) <= P && std::fabs(l.d.y) <= P)
    {
        p.t = 0;
        *foot = l.p1;
    }
    else
    {
        // GeoLineProjectInline with the line's part worked out once
        const double s = l.len2 > 0 ? ((q.x - l.p1.x) * l.d.x + (q.y - l.p1.y) * l.d.y) / l.len2 : 0.0;
        *foot = {l.p1.x + s * l.d.x, l.p1.y + s * l.d.y};
        p.t = s;
    }
    *param = p;
    return p.t >= t0 - T && p.t <= t1 + T;
}

// A line from p1 to p2 used over [t0, t1]: the foot of q and whether it lies on the used
// part within T. A line shorter than P has its foot at p1. P and T are the tolerances.
inline bool GeoLineLocatePoint(GeoPoint p1, GeoPoint p2, double t0, double t1, GeoPoint q, GeoParam* param,
                               GeoPoint* foot, double P, double T)
{
    return GeoLineLocatePoint(GeoLineLocateDataOf(p1, p2), t0, t1, q, param, foot, P, T);
}

inline bool GeoLineLocatePoint(GeoPoint p1, GeoPoint p2, double t0, double t1, GeoPoint q, GeoParam* param,
                               GeoPoint* foot)
{
    return GeoLineLocatePoint(p1, p2, t0, t1, q, param, foot, GeoTolP(), GeoTolT());
}
