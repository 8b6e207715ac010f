// Point and vector operations on GeoPoint (results by value or through out pointers that
// may alias the inputs).
#pragma once
#include <cmath>

#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoTypes.h"

// Length of (x, y). Coordinates here never approach the range where squaring overflows,
// so the plain form serves and is much faster than std::hypot.
inline double GeoHypot(double x, double y)
{
    return std::sqrt(x * x + y * y);
}

// The small ones are inline: the kernel's inner loops call them everywhere.
inline double GeoPointDistance(GeoPoint a, GeoPoint b)
{
    return GeoHypot(a.x - b.x, a.y - b.y);
}
inline double GeoPointDistanceSq(GeoPoint a, GeoPoint b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}
inline double GeoPointDistanceL1(GeoPoint a, GeoPoint b)
{
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y);
}
// Points within P in x and in y are the same point.
bool GeoPointsEqual(GeoPoint a, GeoPoint b);

inline GeoPoint GeoVectorAddScaled(GeoPoint p, double s, GeoPoint v)
{
    return {p.x + s * v.x, p.y + s * v.y};
}
inline GeoPoint GeoVectorSub(GeoPoint a, GeoPoint b)
{
    return {a.x - b.x, a.y - b.y};
}
inline GeoPoint GeoVectorNegate(GeoPoint v)
{
    return {-v.x, -v.y};
}
inline GeoPoint GeoPointMid(GeoPoint a, GeoPoint b)
{
    return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
}
inline double GeoVectorDot(GeoPoint a, GeoPoint b)
{
    return a.x * b.x + a.y * b.y;
}
inline double GeoVectorCross(GeoPoint a, GeoPoint b)
{
    return a.x * b.y - a.y * b.x;
}
inline double GeoVectorLength(GeoPoint v)
{
    return GeoHypot(v.x, v.y);
}
inline void GeoPointCopy(GeoPoint src, GeoPoint* dst)
{
    *dst = src;
}

// false (output untouched) when |x| + |y| <= T
inline bool GeoVectorNormalize(GeoPoint v, GeoPoint* out)
{
    // Dividing by the L1 size first keeps the squares away from overflow and underflow.
    const double l1 = std::fabs(v.x) + std::fabs(v.y);
    if (l1 <= GeoTolT())
        return false;
    const double x = v.x / l1, y = v.y / l1;
    const double len = std::sqrt(x * x + y * y);
    *out = {x / len, y / len};
    return true;
}
// false when |x| + |y| <= P
bool GeoVectorNormalizeL1(GeoPoint v, GeoPoint* out);
// Angle in [0, 2pi); components within P count as 0.
double GeoVectorAngle(GeoPoint v);
double GeoVectorDirection(GeoPoint v);

GeoPoint GeoVectorRotate(GeoPoint v, double angle);
GeoPoint GeoVectorRotateCS(GeoPoint v, double cosA, double sinA);
GeoPoint GeoPointRotate(GeoPoint p, GeoPoint centre, double angle);
GeoPoint GeoPointRotateCS(GeoPoint p, GeoPoint centre, double cosA, double sinA);
// Reflection about the line through q with unit normal n.
GeoPoint GeoPointMirror(GeoPoint p, GeoPoint q, GeoPoint n);
GeoPoint GeoVectorMirror(GeoPoint v, GeoPoint n);

// s = ((p - a).(b - a)) / |b - a|^2, foot = a + s (b - a) when wanted. A null segment gives 0.
double GeoPointProjectOnSegment(GeoPoint p, GeoPoint a, GeoPoint b, GeoPoint* foot);
// Sign of (a - b) x direction: 1 above P, -1 below -P, else 0.
int GeoPointSide(GeoPoint a, GeoPoint b, GeoPoint direction);
// (along, across) of p in the frame of a->b, in units of |b - a|^2; across > 0 on the left.
GeoPoint GeoPointInFrame(GeoPoint a, GeoPoint b, GeoPoint p);
