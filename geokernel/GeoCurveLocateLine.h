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

// A line from p1 to p2 used over [t0, t1]: the foot of q and whether it lies on the used
// part within T. A line shorter than P has its foot at p1. P and T are the tolerances.
inline bool GeoLineLocatePoint(GeoPoint p1, GeoPoint p2, double t0, double t1, GeoPoint q, GeoParam* param,
                               GeoPoint* foot, double P, double T)
{
    GeoParam p{0, 1, 0};
    if (std::fabs(p2.x - p1.x) <= P && std::fabs(p2.y - p1.y) <= P)
    {
        p.t = 0;
        *foot = p1;
    }
    else
    {
        p.t = GeoLineProjectInline(q, p1, p2, foot);
    }
    *param = p;
    return p.t >= t0 - T && p.t <= t1 + T;
}

inline bool GeoLineLocatePoint(GeoPoint p1, GeoPoint p2, double t0, double t1, GeoPoint q, GeoParam* param,
                               GeoPoint* foot)
{
    return GeoLineLocatePoint(p1, p2, t0, t1, q, param, foot, GeoTolP(), GeoTolT());
}
