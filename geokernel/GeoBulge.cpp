/*
 * Computes with circular arcs stored as two end points and a bulge, the tangent of a quarter of
 * the sweep, positive for counter-clockwise. Points, tangents and Bezier forms come from one
 * rational quadratic whose parameter runs from 0 to 1; centre, radius, length and sweep come from
 * closed formulas that test for a straight segment before dividing by the bulge. Polylines are
 * vertex blocks in which a vertex holds the bulge of the segment leaving it, so the last vertex
 * carries 0. Chain functions turn a chain parameter into a block offset, a segment index and a
 * local parameter, then call the segment functions. Appending may move the vertex array, so vertex
 * pointers do not outlive it.
 */
#include "geokernel/GeoBulge.h"

#include "geokernel/GeoBernstein.h"
#include "geokernel/GeoBulgeBox.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoSplineUtil.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"
#include "geokernel/GeoVectorInline.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>

namespace
{
// Chord vector and length with the sine and cosine of half the sweep, the values from which the
// rational form is built.
struct Chord
{
    double dx, dy, c, b, s, k;
};

Chord chordOf(const GeoBulgeSegment* g)
{
    Chord h;
    h.dx = g->x1 - g->x0;
    h.dy = g->y1 - g->y0;
    h.c = GeoHypot(h.dx, h.dy);
    h.b = g->bulge;
    // With b = tan(sweep/4), s is the sine of half the sweep and k its cosine, got without
    // trigonometric calls. For b = 0.5, s = 1/1.25 = 0.8 and k = 1 - 0.4 = 0.6. At a half circle k
    // is 0, and beyond it k is negative.
    h.s = 2 * h.b / (1 + h.b * h.b);
    h.k = 1 - h.b * h.s;
    return h;
}
} // namespace

GeoBulgeSegment GeoBulgeFromPoints(GeoPoint p0, double bulge, GeoPoint p1)
{
    return {p0.x, p0.y, bulge, p1.x, p1.y};
}

GeoBulgeSegment GeoBulgeOfArc(const GeoArcData* a)
{
    return {a->p1.x, a->p1.y, a->bulge, a->p2.x, a->p2.y};
}

// For a small bulge 4b is nearly the sweep itself, so this compares the sweep angle with the
// tolerance. Formulas that divide by the bulge rely on this test being made first.
bool GeoBulgeIsStraight(const GeoBulgeSegment* g)
{
    return std::fabs(4 * g->bulge) <= GeoTolT();
}

// A straight segment has no centre and gets its end point instead, so the result means a centre
// only when GeoBulgeIsStraight is false.
GeoPoint GeoBulgeCentre(const GeoBulgeSegment* g)
{
    if (GeoBulgeIsStraight(g))
        return {g->x1, g->y1};
    // The centre lies on the chord's perpendicular bisector, f chord lengths to the left of the
    // chord's middle. From (0,0) to (2,0) with b = 0.5, f = 0.75/2 = 0.375 and the centre is (1,
    // 0.75). For |b| > 1, f changes sign and the centre crosses the chord.
    const double b = g->bulge, f = (1 - b * b) / (4 * b);
    const double dx = g->x1 - g->x0, dy = g->y1 - g->y0;
    return {(g->x0 + g->x1) * 0.5 - f * dy, (g->y0 + g->y1) * 0.5 + f * dx};
}

// Gives -1 for a straight segment; a radius of an arc is never negative, so callers can tell the
// two apart. A chord of 2 with b = 0.5 gives 2 * 1.25 * 0.25 / 0.5 = 1.25.
double GeoBulgeRadius(const GeoBulgeSegment* g)
{
    if (GeoBulgeIsStraight(g))
        return -1;
    const double b = g->bulge;
    return GeoHypot(g->x1 - g->x0, g->y1 - g->y0) * (b * b + 1) * 0.25 / std::fabs(b);
}

// Each output pointer may be null. On false, for a straight segment or for a centre that differs
// from the one given in check, no output is written. The sweep is signed like the bulge, while the
// radius is not.
bool GeoBulgeArcData(const GeoBulgeSegment* g, const GeoPoint* check, GeoPoint* centre, double* radius,
                     double* startAngle, double* sweep, int* orientation)
{
    if (GeoBulgeIsStraight(g))
        return false;
    const GeoPoint c = GeoBulgeCentre(g);
    if (check && !GeoPointsEqual(*check, c))
        return false;
    if (centre)
        *centre = c;
    if (radius)
        *radius = GeoBulgeRadius(g);
    if (startAngle)
        *startAngle = GeoVectorAngle({g->x0 - c.x, g->y0 - c.y});
    if (sweep)
        *sweep = 4 * std::atan(g->bulge);
    if (orientation)
        *orientation = GeoBulgeOrientation(g);
    return true;
}

// A bulge of exactly 0 counts as -1, so the result says something about turning only for a segment
// that is not straight.
int GeoBulgeOrientation(const GeoBulgeSegment* g)
{
    return g->bulge > 0 ? 1 : -1;
}
double GeoBulgeValue(const GeoBulgeSegment* g)
{
    return g->bulge;
}

void GeoBulgeGetData(const GeoBulgeSegment* g, GeoPoint* p0, double* bulge, GeoPoint* p1)
{
    if (p0)
        *p0 = {g->x0, g->y0};
    if (bulge)
        *bulge = g->bulge;
    if (p1)
        *p1 = {g->x1, g->y1};
}

void GeoBulgeCopy(const GeoBulgeSegment* src, GeoBulgeSegment* dst)
{
    *dst = *src;
}

// Evaluates the rational quadratic with weights 1, k, 1. The parameter is not proportional to the
// angle: t = 0.5 is the arc's middle, but other values bunch up or spread out as the sweep grows.
// Either output may be null.
void GeoBulgePoint(const GeoBulgeSegment* g, double t, GeoPoint* point, GeoPoint* deriv)
{
    const Chord h = chordOf(g);
    const double u = 1 - t;
    const double gg = u * u, f = t * t, e = 2 * t * u;
    // The common weight of the point. It is 1 at both ends and (1 + k)/2 at the middle, so it
    // shrinks towards 0 there as the bulge grows large and k nears -1.
    const double D = gg + e * h.k + f;
    if (point)
        *point = {(0.5 * e * (h.k * (g->x0 + g->x1) + h.s * h.dy) + gg * g->x0 + f * g->x1) / D,
                  (0.5 * e * (h.k * (g->y0 + g->y1) - h.s * h.dx) + gg * g->y0 + f * g->y1) / D};
    if (deriv)
    {
        // The quotient rule, already reduced to chord terms. At t = 0, B = -s and E = k, which
        // gives the vector of GeoBulgeStartTangent; at t = 1, B = s gives that of
        // GeoBulgeEndTangent.
        const double B = h.s * (f - gg), E = e + h.k * (gg + f);
        const double D2 = D * D;
        *deriv = {(-h.dy * B + h.dx * E) / D2, (h.dx * B + h.dy * E) / D2};
    }
}

// Writes a homogeneous point: the first two values already carry the weight k in the third. That
// keeps them finite for a half circle, where k is 0 and the control point lies at infinity, so
// out[0] and out[1] must not be read as a position.
void GeoBulgeMiddleControl(const GeoBulgeSegment* g, double* out)
{
    const Chord h = chordOf(g);
    out[0] = 0.5 * h.s * h.dy + 0.5 * h.k * (g->x0 + g->x1);
    out[1] = -0.5 * h.s * h.dx + 0.5 * h.k * (g->y0 + g->y1);
    out[2] = h.k;
}

// Fills nine doubles, three control points as x, y, weight. The end weights are 1, so the end
// points appear there unscaled.
void GeoBulgeToRational(const GeoBulgeSegment* g, double* out)
{
    out[0] = g->x0;
    out[1] = g->y0;
    out[2] = 1;
    GeoBulgeMiddleControl(g, out + 3);
    out[6] = g->x1;
    out[7] = g->y1;
    out[8] = 1;
}

// Works for higher orders by differentiating the homogeneous curve and then dividing out the
// weight. The n + 1 homogeneous triples must fit in h, which is why an order too near
// GEO_MAX_ORDER is refused. out receives n + 1 entries.
bool GeoBulgeDerivatives(const GeoBulgeSegment* g, double t, int n, GeoPoint* out)
{
    if (n < 0 || n + 1 >= GEO_MAX_ORDER)
        return false;
    double cp[9];
    GeoBulgeToRational(g, cp);
    double h[GEO_MAX_ORDER * 3];
    GeoBezierDerivatives(cp, 3, 3, t, n, h);
    return GeoRationalDerivatives(h, n, out);
}

bool GeoBulgeEvaluate(const GeoBulgeSegment* g, double t, int n, GeoPoint* out)
{
    // Point and first derivative have a closed form and skip the general Bezier route; this path
    // cannot fail.
    if (n <= 1)
    {
        GeoBulgePoint(g, t, &out[0], n == 1 ? &out[1] : nullptr);
        return true;
    }
    return GeoBulgeDerivatives(g, t, n, out);
}

// The derivative at t = 0, not a unit vector. For the half circle from (1,0) to (-1,0) with bulge
// 1, dx = -2, s = 1 and k = 0 give (0, 2), straight up.
GeoPoint GeoBulgeStartTangent(const GeoBulgeSegment* g)
{
    const Chord h = chordOf(g);
    return {h.dx * h.k + h.dy * h.s, h.dy * h.k - h.dx * h.s};
}

GeoPoint GeoBulgeEndTangent(const GeoBulgeSegment* g)
{
    const Chord h = chordOf(g);
    return {h.dx * h.k - h.dy * h.s, h.dy * h.k + h.dx * h.s};
}

// Radius times sweep with the factors of 4 cancelled. The bulge's sign drops out because the
// arctangent is divided by it. A half circle on a chord of 2 gives 2 * (pi/4) * 2 = pi. The
// straight case goes first because the quotient would be 0/0 at a zero bulge.
double GeoBulgeLength(const GeoBulgeSegment* g)
{
    const double c = GeoHypot(g->x1 - g->x0, g->y1 - g->y0);
    if (GeoBulgeIsStraight(g))
        return c;
    const double b = g->bulge;
    return c * std::atan(b) * (b * b + 1) / b;
}

// Signed reciprocal of the radius, positive for counter-clockwise. A chord within the point
// tolerance gives 0 instead of a division by almost nothing.
double GeoBulgeCurvature(const GeoBulgeSegment* g)
{
    const double c = GeoHypot(g->x1 - g->x0, g->y1 - g->y0);
    if (c <= GeoTolP())
        return 0;
    const double b = g->bulge;
    return 4 * b / (c * (1 + b * b));
}

// Finds the foot of the perpendicular from q by solving a quadratic for the parameter. The ends
// are not fallbacks: false means that the foot lies off the segment or is undefined. Some failures
// set *t to 0.5 and others leave it alone, so it is meaningful only on true, and may then stick
// out of [0, 1] by the tolerance.
bool GeoBulgeProject(const GeoBulgeSegment* g, GeoPoint q, double* t, GeoPoint* foot)
{
    const Chord h = chordOf(g);
    const double T = GeoTolT();
    const double c2 = h.dx * h.dx + h.dy * h.dy;
    if (c2 <= 0)
        return false;
    const double qx = q.x - g->x0, qy = q.y - g->y0;
    // q in the chord's own frame, measured in chord lengths: u runs along the chord from the
    // start, v to its left. The rest of the solution no longer depends on the segment's size or
    // position.
    const double u = (qx * h.dx + qy * h.dy) / c2;
    const double v = (h.dx * qy - h.dy * qx) / c2;
    // beta vanishes when q lies on the normal at the start point. On a straight segment beta is
    // simply u.
    const double beta = h.k * u - h.s * v;
    const double delta = u - 0.5;
    // Since |k| is at most 1 this quadratic form cannot be negative except by rounding, so small
    // negative values are treated as 0.
    const double A = beta * beta - 2 * beta * delta * h.k + delta * delta;
    if (A < -T)
        return false;
    // The root is taken as beta / N. For the half circle (1,0) to (-1,0) and q = (0,2), u = 0.5
    // and v = -1, so beta = 1, delta = 0, A = 1, N = 2 and the parameter is 0.5, the top of the
    // arc.
    const double N = beta - delta + (A > T ? std::sqrt(A) : 0.0);
    double par;
    if (std::fabs(N) > T)
    {
        par = beta / N;
    }
    else
    {
        const GeoPoint c = GeoBulgeCentre(g);
        // N near 0 with beta not near 0 puts the root at infinity, the point of the circle
        // opposite the arc's middle, which no segment contains. The centre has no single nearest
        // point and is refused too.
        if (std::fabs(beta) > T || (!GeoBulgeIsStraight(g) && GeoPointsEqual(q, c)))
        {
            *t = 0.5;
            return false;
        }
        if (std::fabs(1 - h.k) <= 0)
        {
            *t = 0.5;
            return false;
        }
        // Here q lies on the start's normal beyond the centre, and the nearest point is the one
        // opposite the start. For the half circle (1,0) to (-1,0) and q = (-2,0), k = 0 gives
        // parameter 1, the end point.
        par = 1 / (1 - h.k);
    }
    if (!GeoBulgeIsStraight(g))
    {
        const GeoPoint c = GeoBulgeCentre(g);
        // Repeated for the route through beta / N, which can yield some arbitrary parameter for a
        // q that nearly coincides with the centre.
        if (std::fabs(q.x - c.x) <= GeoTolP() && std::fabs(q.y - c.y) <= GeoTolP())
        {
            *t = 0.5;
            return false;
        }
    }
    if (par < -T || par > 1 + T)
        return false;
    *t = par;
    if (foot)
    {
        // GeoBulgePoint's point, from the chord at hand
        const double w = 1 - par;
        const double gg = w * w, f = par * par, e = 2 * par * w;
        const double D = gg + e * h.k + f;
        *foot = {(0.5 * e * (h.k * (g->x0 + g->x1) + h.s * h.dy) + gg * g->x0 + f * g->x1) / D,
                 (0.5 * e * (h.k * (g->y0 + g->y1) - h.s * h.dx) + gg * g->y0 + f * g->y1) / D};
    }
    return true;
}

// Accepts q only if its foot lies on the segment; an end point close to q does not count by
// itself. The bound is compared with GeoPointDistanceL1, whereas *distance receives
// GeoPointDistance. Outputs are untouched on false.
bool GeoBulgeNearWithin(const GeoBulgeSegment* g, GeoPoint q, double bound, double* t, double* distance)
{
    double par;
    GeoPoint foot;
    if (!GeoBulgeProject(g, q, &par, &foot))
        return false;
    if (GeoPointDistanceL1(foot, q) > bound)
        return false;
    *t = par;
    if (distance)
        *distance = GeoPointDistance(foot, q);
    return true;
}

GeoBulgeSegment GeoBulgeSubSegment(const GeoBulgeSegment* g, double t0, double t1)
{
    GeoPoint a, b;
    GeoBulgePoint(g, t0, &a, nullptr);
    GeoBulgePoint(g, t1, &b, nullptr);
    // The new bulge is tan((atan(b e) - atan(b f)) / 2), written out without trigonometry. For b =
    // 1 from 0 to 0.5, e = 0 and f = -1 give 1 / (sqrt(2) + 1) = 0.414, the bulge of a quarter
    // circle. With t0 > t1 the sign turns and the piece runs backwards.
    const double bb = g->bulge, e = 2 * t1 - 1, f = 2 * t0 - 1;
    const double nb =
        bb * (e - f) / (std::sqrt((bb * bb * e * e + 1) * (bb * bb * f * f + 1)) + bb * bb * f * e + 1);
    return {a.x, a.y, nb, b.x, b.y};
}

GeoBulgeSegment GeoBulgeReverse(const GeoBulgeSegment* g)
{
    return {g->x1, g->y1, -g->bulge, g->x0, g->y0};
}

// The rest of the same circle, from the end back to the start. The two sweeps add up to a full
// turn, so their quarter angles add up to 90 degrees and the tangents are reciprocal; the sign
// stays because the turning goes on the same way. A straight segment has no such rest.
bool GeoBulgeComplement(const GeoBulgeSegment* g, GeoBulgeSegment* out)
{
    if (GeoBulgeIsStraight(g))
        return false;
    *out = {g->x1, g->y1, 1 / g->bulge, g->x0, g->y0};
    return true;
}

// Writes rational quadratic control points as x, y, weight and returns how many: 3 or 5 for the
// segment, 9 for the full circle. out therefore needs room for 27 doubles when fullCircle is set
// and 15 otherwise. A straight segment with fullCircle set still yields just itself.
int GeoBulgeToBezier(const GeoBulgeSegment* g, bool fullCircle, double* out)
{
    auto emit = [](const GeoBulgeSegment* s, double* o)
    {
        // From a half circle on, the middle weight would be 0 or negative. Splitting at the middle
        // gives two quadratics that share a point, hence 5 points.
        if (std::fabs(s->bulge) <= 1 - GeoTolT())
        {
            GeoBulgeToRational(s, o);
            return 3;
        }
        double cp[9];
        GeoBulgeToRational(s, cp);
        GeoBezierSplitHalf(cp, 3, 3, o);
        return 5;
    };
    if (!fullCircle)
        return emit(g, out);
    GeoBulgeSegment comp;
    if (!GeoBulgeComplement(g, &comp))
        return emit(g, out);
    double first[15], second[15];
    const int a = emit(g, first), b = emit(&comp, second);
    // Joined as 5 + 5 points sharing the junction; each half is split at its middle.
    double ha[15], hb[15];
    // Both halves are brought to the 5-point layout whatever emit returned, so the joined circle
    // has the same layout for any bulge.
    if (a == 3)
        GeoBezierSplitHalf(first, 3, 3, ha);
    else
        std::memcpy(ha, first, sizeof(ha));
    if (b == 3)
        GeoBezierSplitHalf(second, 3, 3, hb);
    else
        std::memcpy(hb, second, sizeof(hb));
    std::memcpy(out, ha, sizeof(double) * 15);
    // Skips the first triple of the second half, which repeats the junction: 15 + 12 doubles make
    // 9 points.
    std::memcpy(out + 15, hb + 3, sizeof(double) * 12);
    return 9;
}

namespace
{
// A segment's chord values and rational middle control point, worked out once for the
// box functions below; every value is the one GeoBulgePoint and GeoBulgeToRational give.
struct BoxFrame
{
    // mx and my are homogeneous, already carrying the weight k, and stay finite when k is 0.
    double x0, y0, x1, y1, dx, dy, s, k, mx, my;
};

BoxFrame boxFrame(const GeoBulgeSegment* g)
{
    BoxFrame f;
    f.x0 = g->x0;
    f.y0 = g->y0;
    f.x1 = g->x1;
    f.y1 = g->y1;
    f.dx = g->x1 - g->x0;
    f.dy = g->y1 - g->y0;
    const double b = g->bulge;
    f.s = 2 * b / (1 + b * b);
    f.k = 1 - b * f.s;
    f.mx = 0.5 * f.s * f.dy + 0.5 * f.k * (g->x0 + g->x1);
    f.my = -0.5 * f.s * f.dx + 0.5 * f.k * (g->y0 + g->y1);
    return f;
}

// GeoBulgePoint's point, term for term.
GeoPoint framePoint(const BoxFrame& h, double t)
{
    const double u = 1 - t;
    const double gg = u * u, f = t * t, e = 2 * t * u;
    const double D = gg + e * h.k + f;
    return {(0.5 * e * (h.k * (h.x0 + h.x1) + h.s * h.dy) + gg * h.x0 + f * h.x1) / D,
            (0.5 * e * (h.k * (h.y0 + h.y1) - h.s * h.dx) + gg * h.y0 + f * h.y1) / D};
}

// GeoBulgeExtremes over the frame's control points (x0, m, x1) with weights (1, k, 1).
[[gnu::always_inline]] inline int frameExtremes(const BoxFrame& h, double x0, double x1, double x2,
                                                double* params)
{
    // x = X/W with X, W quadratic; X'W - XW' = c0 + c1 t + c2 t^2 in power form.
    const double w0 = 1, w1 = h.k, w2 = 1;
    // Power-form coefficients of numerator and weight. In X'W - XW' the cubic terms cancel, which
    // is why three coefficients c0 to c2 are enough.
    const double a0 = x0, a1 = 2 * (x1 - x0), a2 = x0 - 2 * x1 + x2;
    const double b0 = w0, b1 = 2 * (w1 - w0), b2 = w0 - 2 * w1 + w2;
    const double c0 = a1 * b0 - a0 * b1, c1 = 2 * (a2 * b0 - a0 * b2), c2 = a2 * b1 - a1 * b2;
    // The same quadratic in Bernstein form, the form that the root test and the solver take.
    const double e0 = c0, e1 = c0 + c1 / 2, e2 = c0 + c1 + c2;
    // most arcs of a box have no extreme on an axis: the solver need not say so
    if (GeoBernstein2NoRootNearUnit(e0, e1, e2))
        return 0;
    double r[2];
    int m[2];
    // The coefficients keep the size of the segment: only an exact zero has no extremes (a
    // nearly whole arc has tiny ones, and a root too many adds a point of the curve).
    const int cnt = GeoSolveBernstein2(e0, e1, e2, r, m, 0.0);
    int out = 0;
    // Roots just outside [0, 1] are kept so that an extreme at an end is not lost to rounding.
    // params needs room for two.
    for (int i = 0; i < cnt; ++i)
        if (r[i] >= -GeoTolT() && r[i] <= 1 + GeoTolT())
            params[out++] = r[i];
    return out;
}

// The axis extremes of an arc of more than half a circle (|bulge| > 1), ascending, with
// their points. There the rational form's weight nears -1 and its extremes crowd around
// t = 1/2, closer than its coefficients resolve; the circle gives them exactly instead: the
// point at t lies 2 atan(b (2t - 1)) from the middle, counter-clockwise.
// -1 when the circle cannot be had in doubles (a non-finite bulge or end).
int wideExtremes(const GeoBulgeSegment* g, int axis, double* params, GeoPoint* points)
{
    const double b = g->bulge, dx = g->x1 - g->x0, dy = g->y1 - g->y0;
    // GeoBulgeCentre's and GeoBulgeRadius's values, without the square of the bulge, which
    // overflows for the bulges of damaged files
    const double f = (1 / b - b) / 4, ab = std::fabs(b);
    const GeoPoint c{(g->x0 + g->x1) * 0.5 - f * dy, (g->y0 + g->y1) * 0.5 + f * dx};
    const double r = GeoHypot(dx, dy) * (ab + 1 / ab) / 4;
    if (!(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(r)))
        return -1;
    // the middle lies right of the chord for a positive bulge
    const double middle = b > 0 ? std::atan2(-dx, dy) : std::atan2(dx, -dy);
    // Half the sweep: an axis direction is on the arc when it lies within this angle of the
    // middle.
    const double half = 2 * std::atan(std::fabs(b));
    const double pi = std::numbers::pi;
    int count = 0;
    for (int side = 0; side < 2; ++side)
    {
        const double direction = axis == 0 ? (side == 0 ? 0.0 : pi) : (side == 0 ? pi / 2 : -pi / 2);
        // Signed turn from the arc's middle to the axis direction, brought into [-pi, pi] so that
        // it can be compared with half.
        const double theta = std::remainder(direction - middle, 2 * pi);
        // Strict, so an extreme exactly at an end is not reported; the box functions add the end
        // points themselves.
        if (!(std::fabs(theta) < half))
            continue;
        // Inverts the angle formula stated above. For a chord along +x with b = 2 the middle
        // points down. On axis 0, direction 0 has theta = pi/2 and gives 0.5 + 1/4 = 0.75,
        // direction pi gives 0.25, and the swap below puts them in ascending order.
        params[count] = 0.5 + std::tan(theta / 2) / (2 * b);
        const double sign = side == 0 ? 1.0 : -1.0;
        points[count] = axis == 0 ? GeoPoint{c.x + sign * r, c.y} : GeoPoint{c.x, c.y + sign * r};
        ++count;
    }
    if (count == 2 && params[1] < params[0])
    {
        std::swap(params[0], params[1]);
        std::swap(points[0], points[1]);
    }
    return count;
}

bool isWide(const GeoBulgeSegment* g)
{
    return std::fabs(g->bulge) > 1;
}

// The axis extremes of the segment as parameters and points: the circle's for a wide arc,
// the rational form's otherwise.
int segmentExtremes(const GeoBulgeSegment* g, const BoxFrame& h, int axis, double* params, GeoPoint* points)
{
    // A wide arc whose circle is not finite falls through to the rational form, so a count is
    // returned in either case.
    if (isWide(g))
    {
        const int cnt = wideExtremes(g, axis, params, points);
        if (cnt >= 0)
            return cnt;
    }
    const int cnt =
        axis == 0 ? frameExtremes(h, h.x0, h.mx, h.x1, params) : frameExtremes(h, h.y0, h.my, h.y1, params);
    for (int i = 0; i < cnt; ++i)
        points[i] = framePoint(h, params[i]);
    return cnt;
}

// The magnitude bits order like the magnitudes (NaNs above infinity): x != 0 and |x| < 1e300
// is 0 < m(x) < m(1e300), one unsigned comparison of m(x) - 1.
inline uint64_t magnitudeBits(double x)
{
    return std::bit_cast<uint64_t>(x) & 0x7fffffffffffffffULL;
}
inline bool plainCoordinate(double x)
{
    // For 0 the subtraction wraps to the greatest unsigned value and the test fails. Zeros must
    // fail because adding +0.0 to -0.0 changes its sign bit, so the shortcut would differ from
    // framePoint.
    return magnitudeBits(x) - 1 < magnitudeBits(1e300) - 1;
}
// framePoint at t = 0 or 1, where it is the end point itself: the terms beside it are
// zeros (an exact 1 divides) and a zero added leaves a finite non-zero coordinate as it is.
bool plainEnds(const BoxFrame& h, const GeoBulgeSegment* g)
{
    // sums of two coordinates below 1e300 stay finite
    const bool finiteBulge = magnitudeBits(g->bulge) < 0x7ff0000000000000ULL;
    // The single & evaluates all five tests without branching; each operand is a bool, so the
    // result equals that of &&.
    return finiteBulge & plainCoordinate(h.x0) & plainCoordinate(h.y0) & plainCoordinate(h.x1) &
           plainCoordinate(h.y1);
}

GeoPoint endPoint(const BoxFrame& h, bool plain, double t)
{
    if (plain && t == 0)
        return {h.x0, h.y0};
    if (plain && t == 1)
        return {h.x1, h.y1};
    return framePoint(h, t);
}

// GeoBulgeBoxAdd, with the point at t0 first when `from` is set (reset the box to it
// when `reset` is set too).
void boxOfSegment(const GeoBulgeSegment* g, double t0, double t1, GeoBox* box, bool from, bool reset)
{
    const BoxFrame h = boxFrame(g);
    const bool plain = plainEnds(h, g);
    if (from)
    {
        const GeoPoint p = endPoint(h, plain, t0);
        if (reset)
            *box = GeoBox{p.x, p.y, p.x, p.y};
        else
            GeoBoxGrow(box, p);
    }
    // The point at t1 goes in even for a straight segment, for which the two ends already bound
    // everything.
    GeoBoxGrow(box, endPoint(h, plain, t1));
    if (GeoBulgeIsStraight(g))
        return;
    for (int axis = 0; axis < 2; ++axis)
    {
        double r[2];
        GeoPoint q[2];
        const int cnt = segmentExtremes(g, h, axis, r, q);
        // Only extremes inside the piece may widen the box. The tolerance can admit one just
        // beyond an end, which makes the box slightly larger but does not lose a point.
        for (int i = 0; i < cnt; ++i)
            if (r[i] >= t0 - GeoTolT() && r[i] <= t1 + GeoTolT())
                GeoBoxGrow(box, q[i]);
    }
}
} // namespace

// params needs room for two values. A straight segment reports none, since its ends are its
// extremes.
int GeoBulgeExtremes(const GeoBulgeSegment* g, int axis, double* params)
{
    if (GeoBulgeIsStraight(g))
        return 0;
    const BoxFrame h = boxFrame(g);
    GeoPoint points[2];
    return segmentExtremes(g, h, axis, params, points);
}

// Does not add the point at t0, so the box must already hold it, as it does when pieces are added
// one after another along a chain.
void GeoBulgeBoxAdd(const GeoBulgeSegment* g, double t0, double t1, GeoBox* box)
{
    boxOfSegment(g, t0, t1, box, false, false);
}

// Extends an existing box by the whole piece, both ends included; the box must already be
// initialised.
void GeoBulgeBoxRange(const GeoBulgeSegment* g, double t0, double t1, GeoBox* box)
{
    boxOfSegment(g, t0, t1, box, true, false);
}

// Discards the box's former content and starts it at the point for t0. To extend a box,
// GeoBulgeBoxRange is the one to use.
void GeoBulgeBoxGrow(const GeoBulgeSegment* g, double t0, double t1, GeoBox* box)
{
    boxOfSegment(g, t0, t1, box, true, true);
}

namespace
{
// GeoBoxGrow of a box opened at a point, with selects in place of its branches: such a box
// never has a point below its minimum and above its maximum at once, so that the maximum
// is tested whether or not the minimum moved.
inline void growOpened(GeoBox* box, GeoPoint p)
{
    *box = GeoBox{p.x < box->xmin ? p.x : box->xmin, p.y < box->ymin ? p.y : box->ymin,
                  p.x > box->xmax ? p.x : box->xmax, p.y > box->ymax ? p.y : box->ymax};
}
} // namespace

void GeoBulgeBoxWhole(const GeoBulgeSegment* g, GeoBox* box)
{
    const BoxFrame h = boxFrame(g);
    const bool plain = plainEnds(h, g);
    const GeoPoint p = plain ? GeoPoint{h.x0, h.y0} : framePoint(h, 0.0);
    GeoBox b{p.x, p.y, p.x, p.y};
    growOpened(&b, plain ? GeoPoint{h.x1, h.y1} : framePoint(h, 1.0));
    if (!GeoBulgeIsStraight(g))
    {
        // segmentExtremes keeps the roots within [-T, 1 + T]: the range test of [0, 1] itself
        double r[2];
        GeoPoint q[2];
        for (int axis = 0; axis < 2; ++axis)
        {
            const int cnt = segmentExtremes(g, h, axis, r, q);
            for (int i = 0; i < cnt; ++i)
                growOpened(&b, q[i]);
        }
    }
    *box = b;
}

// Moves the arc sideways by x, to the right of its direction for a positive x, which enlarges a
// counter-clockwise arc. The bulge stays because the sweep does. With a chord within tolerance out
// is not written.
bool GeoBulgeOffset(const GeoBulgeSegment* g, double x, GeoBulgeSegment* out)
{
    const Chord h = chordOf(g);
    if (std::fabs(h.dx) <= GeoTolP() && std::fabs(h.dy) <= GeoTolP())
        return false;
    // x times the unit right-hand normals at the two ends, in terms of the chord. The new chord is
    // 1 + 2u times the old one.
    const double u = h.s * x / h.c, v = h.k * x / h.c;
    *out = {g->x0 - h.dx * u + h.dy * v, g->y0 - h.dx * v - h.dy * u, g->bulge, g->x1 + h.dx * u + h.dy * v,
            g->y1 - h.dx * v + h.dy * u};
    // At u = -0.5 the chord has shrunk to nothing, and below that the arc would turn inside out. A
    // half circle of radius 1 has c = 2 and s = 1, so x = -1 gives u = -0.5 and false. out has
    // been written by then all the same.
    return !(u <= GeoTolT() - 0.5);
}

// Moves both ends along their radii, so the sweep and therefore the bulge stay the same. A
// straight segment is copied unchanged.
void GeoBulgeScaleAboutCentre(const GeoBulgeSegment* g, double radius, GeoBulgeSegment* out)
{
    if (GeoBulgeIsStraight(g))
    {
        *out = *g;
        return;
    }
    const GeoPoint c = GeoBulgeCentre(g);
    const double a = radius / GeoBulgeRadius(g);
    *out = {c.x + a * (g->x0 - c.x), c.y + a * (g->y0 - c.y), g->bulge, c.x + a * (g->x1 - c.x),
            c.y + a * (g->y1 - c.y)};
}

// The sign of radius is relative to the arc's orientation: positive with a positive bulge or
// negative with a negative one returns true. out is built from the absolute radius in either case.
bool GeoBulgeWithRadius(const GeoBulgeSegment* g, double radius, GeoBulgeSegment* out)
{
    const double signedRadius = g->bulge > 0 ? radius : -radius;
    GeoBulgeScaleAboutCentre(g, std::fabs(radius), out);
    return signedRadius > 0;
}

GeoBulgeSegment GeoBulgeThroughPoint(GeoPoint a, GeoPoint m, GeoPoint b)
{
    // Ends that meet, measured against the arc, leave no arc between them but the whole
    // circle, which no bulge holds: the segment is straight.
    const double chord = GeoHypot(b.x - a.x, b.y - a.y);
    const double reach = std::fmax(GeoHypot(m.x - a.x, m.y - a.y), GeoHypot(m.x - b.x, m.y - b.y));
    if (!(chord > GeoTolT() * reach))
        return {a.x, a.y, 0, b.x, b.y};
    // u and v locate m relative to the chord in chord lengths. With |v| within tolerance m lies on
    // the chord's line, and the result is straight even if m lies beyond an end.
    const GeoPoint f = GeoPointInFrame(a, b, m);
    const double u = f.x, v = f.y;
    double bulge = 0;
    if (std::fabs(v) > GeoTolT())
    {
        // For u = 0.5, v = -0.5, q = 0 and r = 0.5 give bulge 1, a half circle. For u = 0.5, v =
        // -1, q = -0.75 and r = 1.25 take the other branch: -(2) / -1 = 2.
        const double q = u * (1 - u) - v * v;
        const double r = std::sqrt(v * v + q * q);
        // -v / (q + r), written as -(r - q) / v where q + r would cancel (arcs beyond a half circle)
        bulge = q >= 0 ? -v / (q + r) : -(r - q) / v;
    }
    return {a.x, a.y, bulge, b.x, b.y};
}

// The arc that leaves s in direction t and ends at e; t need not be a unit vector. When the chord
// or the tangent is too short, all five values are 0, so the result does not even hold the given
// points.
GeoBulgeSegment GeoBulgeFromTangent(GeoPoint s, GeoPoint t, GeoPoint e)
{
    const double ex = e.x - s.x, ey = e.y - s.y;
    const double le = GeoHypot(ex, ey), lt = GeoHypot(t.x, t.y);
    if (le <= GeoTolP() || lt <= GeoTolP())
        return {0, 0, 0, 0, 0};
    const double den = le * lt + ey * t.y + ex * t.x;
    // The sweep is twice the angle from tangent to chord, so the bulge is the tangent of half that
    // angle, sin / (1 + cos). Leaving (0,0) along +x to reach (0,1) gives 1/1 = 1, a half circle.
    // A tangent pointing straight away from e makes den 0, and the result is straight.
    const double bulge = den > 0 ? -(ex * t.y - ey * t.x) / den : 0.0;
    return {s.x, s.y, bulge, e.x, e.y};
}

// side 1 asks for the counter-clockwise arc, another value for the clockwise one. Coinciding ends
// give a straight segment, because GeoBulgeThroughPoint refuses to build a whole circle.
GeoBulgeSegment GeoBulgeAboutCentre(GeoPoint s, GeoPoint e, GeoPoint c, int side)
{
    const GeoPoint a = GeoVectorSub(s, c), b = GeoVectorSub(e, c);
    const double ra = GeoVectorDot(a, a), rb = GeoVectorDot(b, b);
    // The squared radii differ, so no circle about c passes through both ends. The ends and the
    // starting direction, perpendicular to the start radius, are kept and the centre is given up.
    if (std::fabs(ra - rb) > GeoTolP())
    {
        GeoPoint dir = side == 1 ? GeoPoint{-a.y, a.x} : GeoPoint{a.y, -a.x};
        GeoVectorNormalize(dir, &dir);
        return GeoBulgeFromTangent(s, dir, e);
    }
    const double d = ra + GeoVectorDot(a, b);
    GeoPoint mid;
    // The radii are opposite and their sum is nearly 0, so it gives no direction. The middle of
    // the half circle is the start radius turned by a quarter towards the requested side.
    if (std::fabs(d) <= GeoTolT() * ra)
    {
        mid = side == 1 ? GeoPoint{c.x - a.y, c.y + a.x} : GeoPoint{c.x + a.y, c.y - a.x};
    }
    else
    {
        // With equal radii the squared length of a + b is 2d, so this factor stretches the sum to
        // the circle and hits the middle of the shorter arc. For a = (1,0), b = (0,1), d = 1 and f
        // = 0.707.
        double f = std::sqrt(0.5 * ra / std::fabs(d));
        const double turn = GeoVectorCross(a, b);
        const int sense = turn > 0 ? 1 : -1;
        if (d < 0)
            f = -f; // the sum of the radii points away from the short arc's middle
        // The requested sense is that of the longer arc, whose middle lies diametrically opposite.
        if (sense != (side == 1 ? 1 : -1))
            f = -f;
        mid = {c.x + f * (a.x + b.x), c.y + f * (a.y + b.y)};
    }
    return GeoBulgeThroughPoint(s, mid, e);
}

GeoBulgeSegment GeoBulgeCornerArc(GeoPoint p, double x, GeoPoint dirIn, GeoPoint dirOut)
{
    return GeoBulgeCornerArcInline(p, x, dirIn, dirOut);
}

// The upper half, counter-clockwise from the rightmost point to the leftmost for a positive r. Its
// complement is the lower half, again with bulge 1.
GeoBulgeSegment GeoBulgeHalfCircle(GeoPoint c, double r)
{
    return {c.x + r, c.y, 1.0, c.x - r, c.y};
}

GeoBulgeSegment GeoBulgeHalfCircleThrough(GeoPoint c, GeoPoint p)
{
    return {p.x, p.y, 1.0, 2 * c.x - p.x, 2 * c.y - p.y};
}

double GeoArcSweepOfBulge(double b)
{
    return 4 * std::atan(b);
}

// The same bulge that GeoBulgeSubSegment computes, by angles: atan(b (2t - 1)) is half the turn
// from the arc's middle to t.
double GeoArcSubBulge(double b, double t1, double t2)
{
    return std::tan((std::atan(b * (2 * t2 - 1)) - std::atan(b * (2 * t1 - 1))) / 2);
}

// The parameter reached after turning by the angle a from the start, a signed like b. With b = 1
// and a = pi/2 it gives 0.5, the middle of a half circle. b must not be 0.
double GeoArcParamAtAngle(double a, double b)
{
    const double h = a / 2;
    return std::sin(h) * (b * b + 1) / (2 * b * (std::cos(h) + b * std::sin(h)));
}

// Blends the directions belonging to t1 and t2 as unit vectors. s = 0 and s = 1 give t1 and t2,
// and s = 0.5 halves the angle exactly; other fractions are close to it but not proportional. For
// b = 1, t1 = 0.5, t2 = 1, s = 0.5 the result is 0.707, not 0.75.
double GeoArcParamBetween(double b, double s, double t1, double t2)
{
    const double g = (1 - s) / std::sqrt(b * b * (2 * t1 - 1) * (2 * t1 - 1) + 1);
    const double h = s / std::sqrt(b * b * (2 * t2 - 1) * (2 * t2 - 1) + 1);
    return (t1 * g + t2 * h) / (g + h);
}

static double sweepOnHalf(double b, double t0, double t1)
{
    return std::fabs(4 * std::atan(GeoArcSubBulge(b, t0, t1)));
}

// Parameters from 0 to 1 lie on the arc, those from 1 to 2 on the rest of its circle. The order of
// t0 and t1 does not matter and the result is not negative. With b = 1, the range 0.5 to 1.5 gives
// pi/2 on each half, pi together.
double GeoArcSweepBetween(const GeoArcData* arc, double t0, double t1)
{
    if (arc->degenerate)
        return 0;
    if (t0 > t1)
        std::swap(t0, t1);
    const double b = arc->bulge;
    if (std::fabs(t0) <= GeoTolT() && std::fabs(t1 - 2) <= GeoTolT())
        return 2 * std::numbers::pi;
    if (t1 <= 1 + GeoTolT())
        return sweepOnHalf(b, t0, std::fmin(t1, 1.0));
    // Past the end of a straight arc there is no rest of a circle, and 1 / b would be useless.
    if (std::fabs(4 * b) <= GeoTolT())
        return 0;
    // The bulge of the complement; on that half the parameter is counted from 1.
    const double bc = 1 / b;
    if (t0 >= 1 - GeoTolT())
        return sweepOnHalf(bc, std::fmax(t0 - 1, 0.0), t1 - 1);
    return sweepOnHalf(b, t0, 1.0) + sweepOnHalf(bc, 0.0, std::fmin(t1 - 1, 1.0));
}

// ---- polyline vertex blocks ----

bool GeoPolylineDataInit(GeoPolylineData* data, int capacity)
{
    // At least one slot, so that GeoPolylineDataSetFirst has somewhere to write.
    if (capacity < 1)
        capacity = 1;
    data->vertices = GeoAllocArray<GeoVertex>(capacity);
    data->count = 0;
    // After a failed allocation the capacity is 0, which keeps the block's fields consistent.
    data->capacity = data->vertices ? capacity : 0;
    data->more = nullptr;
    return data->vertices != nullptr;
}

GeoPolylineData* GeoPolylineDataNew(int capacity)
{
    auto* d = static_cast<GeoPolylineData*>(GeoAlloc(sizeof(GeoPolylineData)));
    if (!d)
        return nullptr;
    if (!GeoPolylineDataInit(d, capacity))
    {
        GeoFree(d);
        return nullptr;
    }
    return d;
}

GeoPolylineData* GeoPolylineDataFromArray(const GeoPoint* pts, int count)
{
    GeoPolylineData* d = GeoPolylineDataNew(count);
    if (!d)
        return nullptr;
    for (int i = 0; i < count; ++i)
        d->vertices[i] = {pts[i].x, pts[i].y, 0.0};
    d->count = count;
    return d;
}

// Replaces the whole content. v must not point into this block: growing may move the array and
// memcpy does not allow overlap. If growing fails the old content stays.
bool GeoPolylineDataSetVertices(GeoPolylineData* data, const GeoVertex* v, int count)
{
    if (count > data->capacity && !GeoPolylineDataGrow(data, count - data->count))
        return false;
    std::memcpy(data->vertices, v, sizeof(GeoVertex) * count);
    data->count = count;
    // No segment leaves the last vertex, so a bulge copied along with it is cleared.
    if (count > 0)
        data->vertices[count - 1].bulge = 0;
    return true;
}

bool GeoPolylineDataCopyVertices(GeoPolylineData* dst, const GeoPolylineData* src)
{
    return GeoPolylineDataSetVertices(dst, src->vertices, src->count);
}

// Restarts the block with a single vertex. The capacity is not checked and must be at least 1.
void GeoPolylineDataSetFirst(GeoPolylineData* data, GeoPoint p)
{
    data->vertices[0] = {p.x, p.y, 0.0};
    data->count = 1;
}

void GeoPolylineDataFree(GeoPolylineData* data)
{
    GeoPolylineDataFreeAll(data);
}

void GeoPolylineDataClear(GeoPolylineData* data)
{
    data->count = 0;
}

// Makes room for n more vertices without changing the count. Null means failure, with the block's
// pointer and capacity as before. After a success, pointers and references into the vertex array
// may be stale.
GeoPolylineData* GeoPolylineDataGrow(GeoPolylineData* data, int n)
{
    if (!data || n < 0)
        return nullptr;
    // Counts stay ints: a growth that would pass INT_MAX fails instead of wrapping.
    if (n > std::numeric_limits<int>::max() - 10 - data->count)
        return nullptr;
    if (data->count + n <= data->capacity)
        return data;
    // At least room for n more and 10 spare; a block grown again and again (one vertex at a
    // time) grows by half its size, so that building it stays linear.
    const int64_t needed = int64_t(data->count) + n + 10;
    // With 100 of 100 slots used and n = 1, needed is 111 and grown 150, so 150 is taken; with 4
    // of 4, needed 15 beats grown 6. The 64-bit sums cannot wrap before the cut to the int range.
    const int64_t grown = int64_t(data->capacity) + data->capacity / 2;
    const int cap = int(std::min<int64_t>(std::max(needed, grown), std::numeric_limits<int>::max()));
    auto* v = static_cast<GeoVertex*>(GeoRealloc(data->vertices, sizeof(GeoVertex) * size_t(cap)));
    if (!v)
        return nullptr;
    data->vertices = v;
    data->capacity = cap;
    return data;
}

// bulge belongs to the segment that ends at p, so it is stored in the vertex before. For the first
// vertex there is no such segment and the value is dropped.
bool GeoPolylineDataAppend(GeoPolylineData* data, GeoPoint p, double bulge)
{
    if (!GeoPolylineDataGrow(data, 1))
        return false;
    if (data->count > 0)
        data->vertices[data->count - 1].bulge = bulge;
    data->vertices[data->count++] = {p.x, p.y, 0.0};
    return true;
}

bool GeoPolylineDataLineTo(GeoPolylineData* data, GeoPoint p)
{
    return GeoPolylineDataAppend(data, p, 0.0);
}

// The segment's start is used only when the block is empty. Otherwise the new segment begins at
// the present last vertex, and seg's start is expected to coincide with it.
bool GeoPolylineDataAppendSegment(GeoPolylineData* data, const GeoBulgeSegment* seg)
{
    if (data->count == 0 && !GeoPolylineDataAppend(data, {seg->x0, seg->y0}, 0.0))
        return false;
    return GeoPolylineDataAppend(data, {seg->x1, seg->y1}, seg->bulge);
}

bool GeoPolylineDataArcTo(GeoPolylineData* data, GeoPoint through, GeoPoint end)
{
    if (data->count < 1)
        return false;
    // The reference is read before the append and must not be used after it, since growing may
    // move the array.
    const GeoVertex& l = data->vertices[data->count - 1];
    const GeoBulgeSegment s = GeoBulgeThroughPoint({l.x, l.y}, through, end);
    return GeoPolylineDataAppend(data, end, s.bulge);
}

bool GeoPolylineDataTangentArcTo(GeoPolylineData* data, GeoPoint end)
{
    if (data->count < 1)
        return false;
    const GeoVertex& l = data->vertices[data->count - 1];
    GeoBulgeSegment last;
    double bulge = 0;
    // With a single vertex there is no direction to continue, so the bulge stays 0 and a straight
    // segment is added.
    if (GeoPolylineLastSegment(data, &last))
    {
        const GeoBulgeSegment s = GeoBulgeFromTangent({l.x, l.y}, GeoBulgeEndTangent(&last), end);
        bulge = s.bulge;
    }
    return GeoPolylineDataAppend(data, end, bulge);
}

bool GeoPolylineDataArcAbout(GeoPolylineData* data, GeoPoint end, GeoPoint centre)
{
    if (data->count < 1)
        return false;
    const GeoVertex& l = data->vertices[data->count - 1];
    const GeoPoint start{l.x, l.y};
    const GeoBulgeSegment cw = GeoBulgeAboutCentre(start, end, centre, -1);
    const GeoBulgeSegment ccw = GeoBulgeAboutCentre(start, end, centre, 1);
    // With a single vertex no earlier direction exists to compare with, and the counter-clockwise
    // arc stands.
    GeoBulgeSegment chosen = ccw;
    if (data->count >= 2)
    {
        GeoBulgeSegment last;
        GeoPolylineLastSegment(data, &last);
        GeoPoint d, a, b;
        if (GeoVectorNormalize(GeoBulgeEndTangent(&last), &d) &&
            GeoVectorNormalize(GeoBulgeStartTangent(&cw), &a) &&
            GeoVectorNormalize(GeoBulgeEndTangent(&ccw), &b))
            chosen = GeoVectorDot(d, a) >= GeoVectorDot(d, b) ? cw : ccw;
    }
    return GeoPolylineDataAppend(data, end, chosen.bulge);
}

// Keeps at least one vertex. The vertex that becomes last loses its bulge, because the segment it
// described is gone.
bool GeoPolylineDataRemoveLast(GeoPolylineData* data)
{
    if (data->count < 2)
        return false;
    --data->count;
    data->vertices[data->count - 1].bulge = 0;
    return true;
}

int GeoDataCount(const GeoPolylineData* data)
{
    return data ? data->count : 0;
}
int GeoDataCapacity(const GeoPolylineData* data)
{
    return data ? data->capacity : 0;
}

// i must lie between 0 and count - 2; this is not checked.
GeoBulgeSegment GeoPolylineSegmentByIndex(const GeoPolylineData* b, int i)
{
    const GeoVertex& v0 = b->vertices[i];
    const GeoVertex& v1 = b->vertices[i + 1];
    return {v0.x, v0.y, v0.bulge, v1.x, v1.y};
}

bool GeoPolylineLastSegment(const GeoPolylineData* b, GeoBulgeSegment* seg)
{
    if (b->count < 2)
        return false;
    *seg = GeoPolylineSegmentByIndex(b, b->count - 2);
    return true;
}

// t is local to this block, segment i covering i to i + 1. Parameters below the start are clamped
// to 0, whereas those past the end are extrapolated on the last segment for up to one unit. With 3
// vertices, t = 2.4 gives segment 1 with local 1.4, and t = 3.5 is refused.
bool GeoPolylineLocateSegment(const GeoPolylineData* b, double t, GeoBulgeSegment* seg, int* index,
                              double* local)
{
    if (b->count < 2)
        return false;
    // Subtracting the tolerance gives a join to the segment that ends there: t = 1 yields segment
    // 0 with local 1, not segment 1 with local 0.
    int i = int(std::floor(t - GeoTolT()));
    double u;
    if (i < 0)
    {
        i = 0;
        u = 0;
    }
    else if (i >= b->count - 1)
    {
        i = b->count - 2;
        u = t - i;
        if (t - (b->count - 1) > 1 + GeoTolT())
            return false;
    }
    else
    {
        u = t - i;
    }
    if (seg)
        *seg = GeoPolylineSegmentByIndex(b, i);
    if (index)
        *index = i;
    if (local)
        *local = u;
    return true;
}

int GeoPolylineBlockCount(const GeoPolylineData* d)
{
    return d ? 1 + GeoListCount(d->more) : 0;
}

// Index 0 is the head block itself and the list holds the others. Each call walks the list from
// its beginning.
const GeoPolylineData* GeoPolylineBlockAt(const GeoPolylineData* d, int i)
{
    if (i == 0)
        return d;
    GeoListNode* n = GeoListFirst(d->more);
    for (int j = 1; n && j < i; ++j)
        n = GeoNodeNext(n);
    return static_cast<const GeoPolylineData*>(GeoNodeData(n));
}

// Empty blocks are passed over; the head is returned when no later block has vertices.
GeoPolylineData* GeoPolylineLastBlock(GeoPolylineData* d)
{
    GeoPolylineData* last = d;
    for (GeoListNode* n = GeoListFirst(d->more); n; n = GeoNodeNext(n))
    {
        auto* b = static_cast<GeoPolylineData*>(GeoNodeData(n));
        if (b && b->count > 0)
            last = b;
    }
    return last;
}

int GeoPolylineVertexCount(const GeoPolylineData* d)
{
    if (!d)
        return 0;
    int count = d->count;
    for (GeoListNode* n = GeoListFirst(d->more); n; n = GeoNodeNext(n))
    {
        const auto* b = static_cast<const GeoPolylineData*>(GeoNodeData(n));
        // A later block begins with the vertex on which the chain before it ended, so that vertex
        // is counted once. Blocks of 4 and 3 vertices make 6, with chain parameters from 0 to 5.
        if (b && b->count > 0)
            count += b->count - 1;
    }
    return count;
}

const GeoPolylineData* GeoPolylineFindBlock(const GeoPolylineData* d, double t, double* offset)
{
    // The last block takes every parameter past the end.
    double off = 0;
    const GeoPolylineData* block = d;
    GeoPolylineForEachBlock(d,
                            [&](const GeoPolylineData* b, double blockOffset)
                            {
                                block = b;
                                off = blockOffset;
                                // Going on only while t lies beyond the block's end gives a
                                // junction to the earlier block, matching what
                                // GeoPolylineLocateSegment does for joins.
                                return t - blockOffset > b->count - 1 + GeoTolT();
                            });
    *offset = off;
    return block;
}

// Calls fn(block, blockOffset, segmentIndex, seg, u0, u1) for every segment piece in the
// chain range [t0, t1] (u0, u1 local to the segment), in order.
template <class Fn> static void forEachPiece(const GeoPolylineData* d, double t0, double t1, Fn fn)
{
    GeoPolylineForEachBlock(d,
                            [&](const GeoPolylineData* b, double off)
                            {
                                const double hi = off + b->count - 1;
                                if (t1 < off - GeoTolT() || t0 > hi + GeoTolT())
                                    return true;
                                for (int i = 0; i + 1 < b->count; ++i)
                                {
                                    const double s0 = off + i, s1 = s0 + 1;
                                    if (t1 < s0 - GeoTolT() || t0 > s1 + GeoTolT())
                                        continue;
                                    // A range that just touches a join gives a piece of zero
                                    // length: 0.5 to 2 visits segment 0 with [0.5, 1], segment 1
                                    // with [0, 1] and, if present, segment 2 with [0, 0]. Callers
                                    // must cope with u0 equal to u1.
                                    const double u0 = std::fmax(0.0, t0 - s0), u1 = std::fmin(1.0, t1 - s0);
                                    if (u1 < u0)
                                        continue;
                                    const GeoBulgeSegment seg = GeoPolylineSegmentByIndex(b, i);
                                    // A false from fn ends the walk over the remaining segments
                                    // and blocks as well.
                                    if (!fn(b, off, i, seg, u0, u1))
                                        return false;
                                }
                                return true;
                            });
}

// out receives order + 1 entries. A chain unit is one segment, so the segment's derivatives hold
// for the chain without scaling. At a corner they are those of the segment that ends there.
bool GeoPolylineEvaluate(const GeoPolylineData* d, double t, int order, GeoPoint* out)
{
    if (!d || d->count < 1)
        return false;
    if (t < 0)
        t = 0;
    double off;
    const GeoPolylineData* b = GeoPolylineFindBlock(d, t, &off);
    // A lone vertex is a constant curve: the point with zero derivatives.
    if (b->count == 1)
    {
        out[0] = {b->vertices[0].x, b->vertices[0].y};
        for (int j = 1; j <= order; ++j)
            out[j] = {0, 0};
        return true;
    }
    GeoBulgeSegment seg;
    double u;
    if (!GeoPolylineLocateSegment(b, t - off, &seg, nullptr, &u))
        return false;
    return GeoBulgeEvaluate(&seg, u, order, out);
}

bool GeoPolylineEvalTangent(const GeoPolylineData* d, double t, GeoPoint* point, GeoPoint* tangent)
{
    GeoPoint out[2];
    if (!GeoPolylineEvaluate(d, t, 1, out))
        return false;
    if (point)
        *point = out[0];
    if (tangent)
        *tangent = out[1];
    return true;
}

// Curvature is constant along an arc, so only the segment matters and not the place on it. The
// sign follows the bulge.
bool GeoPolylineCurvature(const GeoPolylineData* d, double t, double* out)
{
    if (!d || d->count < 1)
        return false;
    double off;
    const GeoPolylineData* b = GeoPolylineFindBlock(d, t < 0 ? 0 : t, &off);
    GeoBulgeSegment seg;
    if (b->count < 2 || !GeoPolylineLocateSegment(b, t - off, &seg, nullptr, nullptr))
        return false;
    *out = GeoBulgeIsStraight(&seg) ? 0.0 : GeoBulgeCurvature(&seg);
    return true;
}

double GeoPolylineLength(const GeoPolylineData* d, double t0, double t1)
{
    double total = 0;
    forEachPiece(d, t0, t1,
                 [&](const GeoPolylineData*, double, int, const GeoBulgeSegment& seg, double u0, double u1)
                 {
                     // Whole segments skip the subdivision and the rounding it brings.
                     if (u0 <= 0 && u1 >= 1)
                     {
                         total += GeoBulgeLength(&seg);
                     }
                     else
                     {
                         const GeoBulgeSegment sub = GeoBulgeSubSegment(&seg, u0, u1);
                         total += GeoBulgeLength(&sub);
                     }
                     return true;
                 });
    return total;
}

// Nearest point of one segment piece to q (parameter clamped to [u0, u1]).
static double nearestOnSegment(const GeoBulgeSegment& seg, double u0, double u1, GeoPoint q, double* u,
                               GeoPoint* foot)
{
    GeoPoint p0, p1;
    GeoBulgePoint(&seg, u0, &p0, nullptr);
    GeoBulgePoint(&seg, u1, &p1, nullptr);
    // The piece's ends are measured first because the projections below yield nothing when the
    // foot lies outside the piece. The foot replaces them only if it is strictly nearer.
    double best = GeoPointDistance(p0, q);
    *u = u0;
    *foot = p0;
    const double d1 = GeoPointDistance(p1, q);
    if (d1 < best)
    {
        best = d1;
        *u = u1;
        *foot = p1;
    }
    double par;
    GeoPoint f;
    if (GeoBulgeIsStraight(&seg))
    {
        par = GeoPointProjectOnSegment(q, {seg.x0, seg.y0}, {seg.x1, seg.y1}, &f);
        if (par >= u0 && par <= u1)
        {
            const double dd = GeoPointDistance(f, q);
            if (dd < best)
            {
                best = dd;
                *u = par;
                *foot = f;
            }
        }
    }
    else if (GeoBulgeProject(&seg, q, &par, &f) && par >= u0 - GeoTolT() && par <= u1 + GeoTolT())
    {
        const double dd = GeoPointDistance(f, q);
        if (dd < best)
        {
            best = dd;
            *u = par;
            *foot = f;
        }
    }
    return best;
}

bool GeoPolylineNearest(const GeoPolylineData* d, double t0, double t1, GeoPoint q, double* t, GeoPoint* foot,
                        double* distance)
{
    if (!d || d->count < 1)
        return false;
    if (GeoPolylineVertexCount(d) == 1)
    {
        const GeoPoint p{d->vertices[0].x, d->vertices[0].y};
        if (t)
            *t = 0;
        if (foot)
            *foot = p;
        if (distance)
            *distance = GeoPointDistance(p, q);
        return true;
    }
    double best = INFINITY, bestT = 0;
    GeoPoint bestFoot{0, 0};
    forEachPiece(
        d, t0, t1,
        [&](const GeoPolylineData*, double off, int i, const GeoBulgeSegment& seg, double u0, double u1)
        {
            double u;
            GeoPoint f;
            const double dist = nearestOnSegment(seg, u0, u1, q, &u, &f);
            // Strictly nearer, so of equally near pieces the first along the chain wins.
            if (dist < best)
            {
                best = dist;
                bestT = off + i + u;
                bestFoot = f;
            }
            return true;
        });
    // Still infinite when no piece overlapped the range or no distance was a number; the outputs
    // are then left alone.
    if (!std::isfinite(best))
        return false;
    if (t)
        *t = bestT;
    if (foot)
        *foot = bestFoot;
    if (distance)
        *distance = best;
    return true;
}

// Stops at the first piece along the chain that comes within bound, which need not be the nearest
// one. t and distance are written only on a hit.
bool GeoPolylineHitTest(const GeoPolylineData* d, double t0, double t1, GeoPoint q, double bound, double* t,
                        double* distance)
{
    bool hit = false;
    forEachPiece(
        d, t0, t1,
        [&](const GeoPolylineData*, double off, int i, const GeoBulgeSegment& seg, double u0, double u1)
        {
            double u;
            GeoPoint f;
            const double dist = nearestOnSegment(seg, u0, u1, q, &u, &f);
            if (GeoPointDistanceL1(f, q) <= bound)
            {
                hit = true;
                if (t)
                    *t = off + i + u;
                if (distance)
                    *distance = dist;
                return false;
            }
            return true;
        });
    return hit;
}

// Boxes one block, with the range local to it. The result says whether anything was added; with
// false the box is untouched, so the caller can pass reset on to the next block.
bool GeoPolylineBoxRange2(const GeoPolylineData* b, double t0, double t1, GeoBox* box, bool reset)
{
    bool first = reset;
    bool any = false;
    // A lone vertex is boxed whatever the range is.
    if (b->count == 1)
    {
        const GeoPoint p{b->vertices[0].x, b->vertices[0].y};
        if (first)
            GeoBoxSetPoint(box, p);
        else
            GeoBoxGrow(box, p);
        return true;
    }
    for (int i = 0; i + 1 < b->count; ++i)
    {
        if (t1 < i - GeoTolT() || t0 > i + 1 + GeoTolT())
            continue;
        const double u0 = std::fmax(0.0, t0 - i), u1 = std::fmin(1.0, t1 - i);
        if (u1 < u0)
            continue;
        const GeoBulgeSegment seg = GeoPolylineSegmentByIndex(b, i);
        // The first piece opens the box afresh through GeoBulgeBoxGrow; later ones extend it
        // through GeoBulgeBoxRange.
        if (first)
            GeoBulgeBoxGrow(&seg, u0, u1, box);
        else
            GeoBulgeBoxRange(&seg, u0, u1, box);
        first = false;
        any = true;
    }
    return any;
}

bool GeoPolylineBoxRange(const GeoPolylineData* d, double t0, double t1, GeoBox* box)
{
    if (!d || d->count < 1)
        return false;
    bool first = true;
    GeoPolylineForEachBlock(d,
                            [&](const GeoPolylineData* b, double off)
                            {
                                // The reset is handed on until some block has contributed, since
                                // the range may begin in a later block.
                                if (GeoPolylineBoxRange2(b, t0 - off, t1 - off, box, first))
                                    first = false;
                                return true;
                            });
    return !first;
}

// Boxes the whole chain: its last parameter is one less than its vertex count. A null chain gives
// false.
bool GeoPolylineBoxMiddle(const GeoPolylineData* d, GeoBox* box)
{
    return GeoPolylineBoxRange(d, 0, GeoPolylineVertexCount(d) - 1, box);
}

// Visits the vertices of each block, including a junction stored in two blocks. Both copies get
// the same change and so stay together.
template <class Fn> static void forEachVertex(GeoPolylineData* d, Fn fn)
{
    const int blocks = GeoPolylineBlockCount(d);
    for (int bi = 0; bi < blocks; ++bi)
    {
        auto* b = const_cast<GeoPolylineData*>(GeoPolylineBlockAt(d, bi));
        if (!b)
            continue;
        for (int i = 0; i < b->count; ++i)
            fn(b->vertices[i]);
    }
}

// Bulges are left alone: a shift does not alter sweeps. The same holds for turning and uniform
// scaling below.
void GeoPolylineTranslate(GeoPolylineData* d, GeoPoint v)
{
    forEachVertex(d,
                  [&](GeoVertex& x)
                  {
                      x.x += v.x;
                      x.y += v.y;
                  });
}

void GeoPolylineRotateCS(GeoPolylineData* d, GeoPoint c, double cs, double sn)
{
    forEachVertex(d,
                  [&](GeoVertex& x)
                  {
                      const GeoPoint p = GeoPointRotateCS({x.x, x.y}, c, cs, sn);
                      x.x = p.x;
                      x.y = p.y;
                  });
}

void GeoPolylineScale(GeoPolylineData* d, GeoPoint c, double f)
{
    forEachVertex(d,
                  [&](GeoVertex& x)
                  {
                      // Keeps c fixed: with f = 2, c = 1 and x = 3 the result is 6 - 1 = 5.
                      x.x = f * x.x + (1 - f) * c.x;
                      x.y = f * x.y + (1 - f) * c.y;
                  });
}

void GeoPolylineMirror(GeoPolylineData* d, GeoPoint q, GeoPoint n)
{
    forEachVertex(d,
                  [&](GeoVertex& x)
                  {
                      const GeoPoint p = GeoPointMirror({x.x, x.y}, q, n);
                      x.x = p.x;
                      x.y = p.y;
                      // A reflection swaps clockwise and counter-clockwise, which a bulge
                      // expresses by its sign.
                      x.bulge = -x.bulge;
                  });
}

// The bulges stay true only if the matrix maps circles to circles. That is the caller's duty here,
// whereas GeoArcTransform tests it. A determinant that is not positive is taken as a reflection.
void GeoPolylineTransform(GeoPolylineData* d, const GeoMatrix* m)
{
    const bool flip = GeoMatrixDeterminant(m) <= 0;
    forEachVertex(d,
                  [&](GeoVertex& x)
                  {
                      const GeoPoint p = GeoMatrixApply(m, {x.x, x.y});
                      x.x = p.x;
                      x.y = p.y;
                      if (flip)
                          x.bulge = -x.bulge;
                  });
}

void GeoArcTranslate(GeoArcData* a, GeoPoint v)
{
    a->p1 = {a->p1.x + v.x, a->p1.y + v.y};
    a->p2 = {a->p2.x + v.x, a->p2.y + v.y};
}

void GeoArcRotateCS(GeoArcData* a, GeoPoint c, double cs, double sn)
{
    a->p1 = GeoPointRotateCS(a->p1, c, cs, sn);
    a->p2 = GeoPointRotateCS(a->p2, c, cs, sn);
}

void GeoArcScale(GeoArcData* a, GeoPoint c, double f)
{
    a->p1 = {f * a->p1.x + (1 - f) * c.x, f * a->p1.y + (1 - f) * c.y};
    a->p2 = {f * a->p2.x + (1 - f) * c.x, f * a->p2.y + (1 - f) * c.y};
}

void GeoArcMirror(GeoArcData* a, GeoPoint q, GeoPoint n)
{
    a->p1 = GeoPointMirror(a->p1, q, n);
    a->p2 = GeoPointMirror(a->p2, q, n);
    a->bulge = -a->bulge;
}

// A matrix that would turn the circle into something else is refused before anything is changed,
// since a bulge can describe only circular arcs.
bool GeoArcTransform(GeoArcData* a, const GeoMatrix* m)
{
    if (!GeoMatrixIsConformal(m))
        return false;
    a->p1 = GeoMatrixApply(m, a->p1);
    a->p2 = GeoMatrixApply(m, a->p2);
    if (GeoMatrixDeterminant(m) <= 0)
        a->bulge = -a->bulge;
    return true;
}
