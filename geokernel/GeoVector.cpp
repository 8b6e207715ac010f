/*
 * Implements the out-of-line point and vector operations: comparison, angles, rotation, mirroring
 * and projection. The angle forms of rotation compute the cosine and sine once and hand them to
 * the CS forms, so a caller turning many points can call those directly. Degenerate input gives a
 * fixed result instead of a division by zero.
 */
#include "geokernel/GeoVector.h"

#include "geokernel/GeoTolerance.h"

#include <cmath>
#include <numbers>

bool GeoPointsEqual(GeoPoint a, GeoPoint b)
{
    return std::fabs(a.x - b.x) <= GeoTolP() && std::fabs(a.y - b.y) <= GeoTolP();
}

bool GeoVectorNormalizeL1(GeoPoint v, GeoPoint* out)
{
    const double l1 = std::fabs(v.x) + std::fabs(v.y);
    if (l1 <= GeoTolP())
        return false;
    *out = {v.x / l1, v.y / l1};
    return true;
}

// Near-axis vectors get exact multiples of pi/2. Otherwise (1, -1) gives atan2 = -pi/4, which
// becomes 7pi/4, while a negative angle within T of zero becomes 0 rather than almost 2pi.
double GeoVectorAngle(GeoPoint v)
{
    constexpr double pi = std::numbers::pi;
    const bool xZero = std::fabs(v.x) <= GeoTolP();
    const bool yZero = std::fabs(v.y) <= GeoTolP();
    if (xZero && yZero)
        return 0.0;
    if (yZero)
        return v.x > 0 ? 0.0 : pi;
    if (xZero)
        return v.y > 0 ? pi / 2 : 3 * pi / 2;
    double a = std::atan2(v.y, v.x);
    if (a < -GeoTolT())
        a += 2 * pi;
    if (a < 0)
        a = 0;
    return a;
}

// Unit length first, so P is compared with the direction's components and a short vector is not
// taken for zero.
double GeoVectorDirection(GeoPoint v)
{
    GeoPoint n;
    if (!GeoVectorNormalize(v, &n))
        return 0.0;
    return GeoVectorAngle(n);
}

GeoPoint GeoVectorRotate(GeoPoint v, double angle)
{
    return GeoVectorRotateCS(v, std::cos(angle), std::sin(angle));
}

GeoPoint GeoVectorRotateCS(GeoPoint v, double c, double s)
{
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

GeoPoint GeoPointRotate(GeoPoint p, GeoPoint centre, double angle)
{
    return GeoPointRotateCS(p, centre, std::cos(angle), std::sin(angle));
}

GeoPoint GeoPointRotateCS(GeoPoint p, GeoPoint centre, double c, double s)
{
    const GeoPoint r = GeoVectorRotateCS({p.x - centre.x, p.y - centre.y}, c, s);
    return {centre.x + r.x, centre.y + r.y};
}

GeoPoint GeoPointMirror(GeoPoint p, GeoPoint q, GeoPoint n)
{
    const double k = 2 * ((p.x - q.x) * n.x + (p.y - q.y) * n.y);
    return {p.x - k * n.x, p.y - k * n.y};
}

GeoPoint GeoVectorMirror(GeoPoint v, GeoPoint n)
{
    return GeoPointMirror(v, {0, 0}, n);
}

// s is not clamped: below 0 or above 1 the foot lies on the line beyond a or b.
double GeoPointProjectOnSegment(GeoPoint p, GeoPoint a, GeoPoint b, GeoPoint* foot)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    const double s = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    if (foot)
        *foot = {a.x + s * dx, a.y + s * dy};
    return s;
}

int GeoPointSide(GeoPoint a, GeoPoint b, GeoPoint direction)
{
    const double c = GeoVectorCross(GeoVectorSub(a, b), direction);
    if (c > GeoTolP())
        return 1;
    if (c < -GeoTolP())
        return -1;
    return 0;
}

// For a = (0, 0), b = (2, 0), p = (1, 1) both parts are 2 / 4, giving (0.5, 0.5).
GeoPoint GeoPointInFrame(GeoPoint a, GeoPoint b, GeoPoint p)
{
    const GeoPoint d = GeoVectorSub(b, a), q = GeoVectorSub(p, a);
    const double len2 = d.x * d.x + d.y * d.y;
    if (len2 <= 0)
        return {0, 0};
    return {GeoVectorDot(q, d) / len2, GeoVectorCross(d, q) / len2};
}
