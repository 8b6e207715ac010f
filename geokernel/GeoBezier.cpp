/*
 * Evaluates rational Bezier pieces and supplies the geometric tests and scalar extreme searches
 * that work on their control points. Evaluation goes from homogeneous derivatives to cartesian
 * ones and then, if an offset applies, to the offset curve. The shape tests work on cross-weighted
 * edges, so control points of weight zero need no division; the turning class they give decides
 * whether the size measure and the hull overlap test can judge a piece. The ratio functions treat
 * X/W pairs as a one-dimensional rational curve and find its extremes from the roots of the
 * derivative's numerator. Nothing is kept between calls: results go to the caller's buffers or
 * lists.
 */
#include "geokernel/GeoBezier.h"

#include "geokernel/GeoBernstein.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoSplineUtil.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <cmath>
#include <cstring>

// Divides by the weight without a test, so callers first make sure that it lies above T.
static GeoPoint cart(const double* h)
{
    return {h[0] / h[2], h[1] / h[2]};
}

// Decides whether the plain cubic path may be taken. Weights that are all equal but not 1 fail,
// because that path reads the homogeneous x and y as cartesian values.
bool GeoWeightsAllOne(const double* piece, int n)
{
    for (int i = 0; i < n; ++i)
        if (std::fabs(piece[3 * i + 2] - 1.0) > GeoTolT())
            return false;
    return true;
}

// One de Casteljau run gives the point and all derivatives: a, b, c are the first level, d and e
// the second. The weights are ignored, so they must be 1.
bool GeoBezierCubicEvaluate(const double* p, double t, int k, GeoPoint* out)
{
    const double s = 1 - t;
    GeoPoint q[4];
    for (int i = 0; i < 4; ++i)
        q[i] = {p[3 * i], p[3 * i + 1]};
    const GeoPoint a{s * q[0].x + t * q[1].x, s * q[0].y + t * q[1].y};
    const GeoPoint b{s * q[1].x + t * q[2].x, s * q[1].y + t * q[2].y};
    const GeoPoint c{s * q[2].x + t * q[3].x, s * q[2].y + t * q[3].y};
    const GeoPoint d{s * a.x + t * b.x, s * a.y + t * b.y};
    const GeoPoint e{s * b.x + t * c.x, s * b.y + t * c.y};
    out[0] = {s * d.x + t * e.x, s * d.y + t * e.y};
    // The differences of each level are scaled by the degree factors: 3 for the first derivative,
    // 3 * 2 = 6 for the second and third.
    if (k >= 1)
        out[1] = {3 * (e.x - d.x), 3 * (e.y - d.y)};
    if (k >= 2)
        out[2] = {6 * (c.x - 2 * b.x + a.x), 6 * (c.y - 2 * b.y + a.y)};
    if (k >= 3)
        out[3] = {6 * (q[3].x - q[0].x - 3 * (q[2].x - q[1].x)),
                  6 * (q[3].y - q[0].y - 3 * (q[2].y - q[1].y))};
    // A cubic has no derivatives above the third, but the caller still expects k + 1 filled
    // entries.
    for (int j = 4; j <= k; ++j)
        out[j] = {0, 0};
    return true;
}

// Fills k + 1 points. Offsets within P count as none, which also keeps the fast cubic path open to
// them.
bool GeoBezierEvaluate(const double* piece, int n, double d, double t, int k, GeoPoint* out)
{
    // The bound on k leaves room for the additional derivative an offset needs: up to k + 2 rows
    // of three values go into h.
    if (n < 1 || k < 0 || k + 2 >= GEO_MAX_ORDER || n > GEO_MAX_BERNSTEIN)
        return false;
    const bool offset = std::fabs(d) > GeoTolP();
    if (!offset && n == 4 && GeoWeightsAllOne(piece, 4))
        return GeoBezierCubicEvaluate(piece, t, k, out);
    // The offset point already depends on the tangent, so each derivative of the offset curve
    // needs one order more of the control curve.
    const int kk = offset ? k + 1 : k;
    double h[GEO_MAX_ORDER * 3];
    GeoBezierDerivatives(piece, n, 3, t, kk, h);
    GeoPoint c[GEO_MAX_ORDER];
    if (!GeoRationalDerivatives(h, kk, c))
        return false;
    if (!offset)
    {
        std::memcpy(out, c, sizeof(GeoPoint) * (k + 1));
        return true;
    }
    return GeoOffsetDerivatives(c, d, k, out);
}

bool GeoBezierPoint(const double* piece, int n, double d, double t, GeoPoint* out)
{
    return GeoBezierEvaluate(piece, n, d, t, 0, out);
}

bool GeoBezierStartDirection(const double* p, int n, GeoPoint* out)
{
    const double w0 = p[2];
    for (int i = 1; i < n; ++i)
    {
        // For a finite point this equals w0 * wi times the cartesian difference, so positive
        // weights keep its direction. With wi = 0 it is w0 times the direction to the point at
        // infinity. Points coinciding with the first give a null edge and are passed over.
        const GeoPoint e{w0 * p[3 * i] - p[3 * i + 2] * p[0], w0 * p[3 * i + 1] - p[3 * i + 2] * p[1]};
        if (std::fabs(e.x) > GeoTolP() || std::fabs(e.y) > GeoTolP())
        {
            *out = e;
            return true;
        }
    }
    return false;
}

// Walks back from the last point until an edge is long enough. Each edge looks from the end back
// into the piece, so the result is negated to follow the running direction.
bool GeoBezierEndDirection(const double* p, int n, GeoPoint* out)
{
    const double* l = p + 3 * (n - 1);
    const double wl = l[2];
    for (int i = n - 2; i >= 0; --i)
    {
        const GeoPoint e{wl * p[3 * i] - p[3 * i + 2] * l[0], wl * p[3 * i + 1] - p[3 * i + 2] * l[1]};
        if (std::fabs(e.x) > GeoTolP() || std::fabs(e.y) > GeoTolP())
        {
            *out = {-e.x, -e.y};
            return true;
        }
    }
    return false;
}

// Shared by the four end functions; point and dir may each be null. An end at infinity fails. A
// missing direction fails only if an offset or dir needs it, and in the latter case point has
// already been written.
static bool endPointDir(const double* p, int n, double d, bool atStart, GeoPoint* point, GeoPoint* dir)
{
    const double* h = atStart ? p : p + 3 * (n - 1);
    if (h[2] <= GeoTolT())
        return false;
    GeoPoint e;
    const bool haveDir = atStart ? GeoBezierStartDirection(p, n, &e) : GeoBezierEndDirection(p, n, &e);
    GeoPoint q = cart(h);
    const double lim = atStart ? GeoTolT() : GeoTolP();
    if (std::fabs(d) > lim)
    {
        if (!haveDir)
            return false;
        const double len = GeoHypot(e.x, e.y);
        // Moves along the right-hand normal (e.y, -e.x) / len. With direction (1, 0) and d = 2 the
        // point shifts by (0, -2).
        q = {q.x + d / len * e.y, q.y - d / len * e.x};
    }
    if (point)
        *point = q;
    if (dir)
    {
        if (!haveDir)
            return false;
        *dir = e;
    }
    return true;
}

bool GeoBezierStartPoint(const double* p, int n, double d, GeoPoint* out)
{
    return endPointDir(p, n, d, true, out, nullptr);
}
bool GeoBezierEndPoint(const double* p, int n, double d, GeoPoint* out)
{
    return endPointDir(p, n, d, false, out, nullptr);
}
bool GeoBezierStartPointDir(const double* p, int n, double d, GeoPoint* point, GeoPoint* dir)
{
    return endPointDir(p, n, d, true, point, dir);
}
bool GeoBezierEndPointDir(const double* p, int n, double d, GeoPoint* point, GeoPoint* dir)
{
    return endPointDir(p, n, d, false, point, dir);
}

// Takes the curvature of the control curve and converts it, rather than differentiating the offset
// curve. Left turns are positive. Fails where the first derivative vanishes.
bool GeoBezierOffsetCurvature(const double* piece, int n, double d, double t, double* out)
{
    GeoPoint c[3];
    if (!GeoBezierEvaluate(piece, n, 0.0, t, 2, c))
        return false;
    const double len = GeoHypot(c[1].x, c[1].y);
    if (len <= GeoTolT())
        return false;
    double k = (c[1].x * c[2].y - c[1].y * c[2].x) / (len * len * len);
    if (std::fabs(d) > GeoTolP())
    {
        // An offset to the right adds d to the radius of a left turn: radius 2 has k = 0.5, and d
        // = 1 gives g = 1.5 and 0.5 / 1.5 = 1/3, the curvature of radius 3. Where g is about zero
        // the offset radius collapses and no curvature exists.
        const double g = 1 + d * k;
        if (std::fabs(g) <= GeoTolP())
            return false;
        k = k / g;
    }
    *out = k;
    return true;
}

// Classifies the control polygon in two passes: the first compares neighbouring edges, the second
// checks the total turn. The directions are written only for the classes 0, 1 and -1, and not even
// for 0 when the polygon has no usable edge, so callers must test the class before reading them.
int GeoBezierTurning(const double* p, int n, GeoPoint* startDir, GeoPoint* endDir)
{
    const double T = GeoTolT();
    GeoPoint first{0, 0}, last{0, 0}, prev{0, 0};
    bool have = false;
    int cls = 0;
    GeoPoint chord{0, 0};
    // With an end at infinity the chord stays null, and a U-turn then cannot be given a side.
    if (p[2] > T && p[3 * (n - 1) + 2] > T)
        chord = GeoVectorSub(cart(p + 3 * (n - 1)), cart(p));
    GeoPoint chordN{0, 0};
    GeoVectorNormalizeL1(chord, &chordN);
    bool convex = true;
    for (int i = 0; i + 1 < n; ++i)
    {
        const double* a = p + 3 * i;
        const double* b = a + 3;
        GeoPoint e{a[2] * b[0] - b[2] * a[0], a[2] * b[1] - b[2] * a[1]};
        // Null edges from repeated control points are skipped; they have no direction and must not
        // become the first or previous edge.
        if (!GeoVectorNormalizeL1(e, &e))
            continue;
        if (!have)
        {
            first = prev = e;
            have = true;
            continue;
        }
        double c = GeoVectorCross(prev, e);
        // The cross product alone cannot tell going straight on from reversing, since both give
        // about zero; the dot product below separates them.
        int turn = c > T ? 1 : (c < -T ? -1 : 0);
        if (turn == 0 && GeoVectorDot(prev, e) < 0)
        {
            // a U-turn (half circle through a point at infinity): the chord tells the side
            const double s = GeoVectorCross(prev, chordN);
            // The value 2 marks a reversal along the chord itself, which has no turning side and
            // makes the piece non-convex.
            turn = s > T ? 1 : (s < -T ? -1 : 2);
        }
        if (turn == 2)
        {
            convex = false;
        }
        else if (turn != 0)
        {
            if (cls == 0)
                cls = turn;
            else if (cls != turn)
                convex = false;
        }
        prev = e;
    }
    last = prev;
    if (!have)
        return 0;
    // Neighbouring turns of one sign are not enough. Edges heading at 0, 90 and 200 degrees turn
    // left each time, yet the third lies to the right of the first, so the polygon has turned past
    // a half circle.
    if (convex && cls != 0)
    {
        // No edge may turn past the chord: each lies on the turning side of the first and
        // the last edge sees each edge on that side too.
        for (int i = 0; i + 1 < n && convex; ++i)
        {
            const double* a = p + 3 * i;
            const double* b = a + 3;
            GeoPoint e{a[2] * b[0] - b[2] * a[0], a[2] * b[1] - b[2] * a[1]};
            if (!GeoVectorNormalizeL1(e, &e))
                continue;
            if (cls * GeoVectorCross(first, e) < -T || cls * GeoVectorCross(e, last) < -T)
                convex = false;
        }
    }
    if (!convex)
        return cls >= 0 ? 2 : -2;
    GeoPoint s, en;
    if (startDir && GeoVectorNormalize(first, &s))
        *startDir = s;
    if (endDir && GeoVectorNormalize(last, &en))
        *endDir = en;
    return cls;
}

// Needs finite ends and a convex class; straight pieces measure 0. The directions u and v are read
// only after class 0 has returned, because they may be unset there.
double GeoBezierSizeMeasure(const double* p, int n)
{
    GeoPoint u, v;
    const int cls = GeoBezierTurning(p, n, &u, &v);
    if (cls > 1 || cls < -1)
        return -1;
    if (p[2] <= GeoTolT() || p[3 * (n - 1) + 2] <= GeoTolT())
        return -1;
    const GeoPoint c = GeoVectorSub(cart(p + 3 * (n - 1)), cart(p));
    const double a = GeoHypot(c.x, c.y);
    if (cls == 0)
        return 0;
    const double m = u.x * v.y - u.y * v.x;
    // The sign of m follows the turning direction; the triangle height is the same for
    // both, so its magnitude is what is compared.
    if (std::fabs(m) > GeoTolP())
    {
        if (a <= 0)
            return 0;
        // With base angles alpha and beta this is a * sin(alpha) * sin(beta) / |m|. For chord (2,
        // 0) and tangents at +45 and -45 degrees the two crosses are both -1.414 and |m| = 1,
        // giving 2 / 2 = 1, the height of that right triangle.
        return (v.y * c.x - v.x * c.y) * (u.x * c.y - u.y * c.x) / (a * std::fabs(m));
    }
    // The tangents are nearly parallel, so dividing by m would be unstable. Pointing the same way,
    // a small turn split evenly gives a height of about a * |m| / 4; pointing opposite ways the
    // tangents do not meet, and the chord length stands in.
    return GeoVectorDot(u, v) > 0 ? a * std::fabs(m) / 4 : a;
}

// Angle between the end directions in radians, from 0 to pi; a quarter turn gives pi / 2. The
// class test comes first because the angle alone would hide a change of turning side.
double GeoBezierTurningMeasure(const double* p, int n)
{
    GeoPoint u, v;
    const int cls = GeoBezierTurning(p, n, &u, &v);
    if (cls > 1 || cls < -1)
        return -1;
    if (cls == 0)
        return 0;
    return std::fabs(std::atan2(GeoVectorCross(u, v), GeoVectorDot(u, v)));
}

// Distances are taken to the infinite line through the ends, so a control point on that line but
// beyond an end counts as 0. An inner point with weight up to T has no usable position and gives
// -1.
double GeoPolygonFlatness(const double* p, int n)
{
    if (n < 2 || p[2] <= GeoTolT() || p[3 * (n - 1) + 2] <= GeoTolT())
        return -1;
    const GeoPoint a = cart(p), b = cart(p + 3 * (n - 1));
    GeoPoint dir;
    if (!GeoVectorNormalize(GeoVectorSub(b, a), &dir))
        return -1;
    double best = 0;
    for (int i = 1; i + 1 < n; ++i)
    {
        if (p[3 * i + 2] <= GeoTolT())
            return -1;
        const double dist = std::fabs(GeoVectorCross(dir, GeoVectorSub(cart(p + 3 * i), a)));
        if (dist > best)
            best = dist;
    }
    return best;
}

double GeoBezierFlatness(const double* p, int n)
{
    return GeoPolygonFlatness(p, n);
}

bool GeoTangentConeAxis(GeoPoint a, GeoPoint b, GeoPoint* axis)
{
    GeoPoint na, nb;
    if (!GeoVectorNormalize(a, &na) || !GeoVectorNormalize(b, &nb))
        return false;
    // The sum of two unit vectors is their bisector. It vanishes for opposite directions, which
    // have no unique axis.
    return GeoVectorNormalize({na.x + nb.x, na.y + nb.y}, axis);
}

// The inputs need not be unit vectors, but tol is compared with plain cross products and so scales
// with their lengths.
bool GeoDirectionInCone(GeoPoint dir, GeoPoint a, GeoPoint b, double tol)
{
    // The cone runs from a to b turning the short way.
    double side = GeoVectorCross(a, b);
    // With a and b parallel the cone is a single ray; the dot test keeps out the reverse
    // direction, which has the same zero cross product.
    if (std::fabs(side) <= tol && GeoVectorDot(a, b) > 0)
        return std::fabs(GeoVectorCross(a, dir)) <= tol && GeoVectorDot(a, dir) >= 0;
    // The sign makes one pair of tests serve both turning senses. For a = (1, 0), b = (0, 1) the
    // direction (1, 1) gives crosses 1 and 1 and is inside, while (-1, -1) gives -1 and is
    // outside.
    const double s = side >= 0 ? 1.0 : -1.0;
    return s * GeoVectorCross(a, dir) >= -tol && s * GeoVectorCross(dir, b) >= -tol;
}

// True means that the cones share no line. Null directions and borders parallel within P give
// false, so a doubtful case is not reported as disjoint.
bool GeoTangentConesDisjoint(GeoPoint a0, GeoPoint a1, GeoPoint b0, GeoPoint b1)
{
    const double P = GeoTolP();
    GeoPoint na0, na1, nb0, nb1;
    if (!GeoVectorNormalize(a0, &na0) || !GeoVectorNormalize(a1, &na1) || !GeoVectorNormalize(b0, &nb0) ||
        !GeoVectorNormalize(b1, &nb1))
        return false;
    if (std::fabs(GeoVectorCross(na0, nb0)) <= P || std::fabs(GeoVectorCross(na1, nb1)) <= P ||
        std::fabs(GeoVectorCross(na0, nb1)) <= P || std::fabs(GeoVectorCross(na1, nb0)) <= P)
        return false;
    // Directions are taken as lines (a tangent and its reverse meet the same way).
    auto inCone = [](GeoPoint d, GeoPoint a, GeoPoint b) {
        return GeoDirectionInCone(d, a, b, 0.0) || GeoDirectionInCone({-d.x, -d.y}, a, b, 0.0);
    };
    // Both ways must be tested: if one cone lies wholly within the other, the borders of the outer
    // one are not inside the inner one.
    return !inCone(nb0, na0, na1) && !inCone(nb1, na0, na1) && !inCone(na0, nb0, nb1) &&
           !inCone(na1, nb0, nb1);
}

// Compares by cross multiplication, so a common positive factor does not matter: (2, 4, 2) and (1,
// 2, 1) give 2 * 1 - 1 * 2 = 0. The weights must agree on being positive, since a negated triple
// would pass the products.
bool GeoHomogeneousEqual(const double* a, const double* b)
{
    const double P = GeoTolP();
    return std::fabs(a[0] * b[2] - b[0] * a[2]) <= P && std::fabs(a[1] * b[2] - b[1] * a[2]) <= P &&
           (a[2] > 0) == (b[2] > 0);
}

// Compares control points pairwise, so the same curve written with another number of points counts
// as different. The forward test runs first, and a piece equal to its own reverse therefore gives
// 1.
int GeoBezierSame(const double* a, int na, double da, const double* b, int nb, double db)
{
    if (na != nb)
        return 0;
    if (std::fabs(da - db) <= GeoTolP())
    {
        bool same = true;
        for (int i = 0; i < na && same; ++i)
            same = GeoHomogeneousEqual(a + 3 * i, b + 3 * i);
        if (same)
            return 1;
    }
    // Reversed running direction: the offset side flips too.
    if (std::fabs(da + db) <= GeoTolP())
    {
        bool same = true;
        for (int i = 0; i < na && same; ++i)
            same = GeoHomogeneousEqual(a + 3 * i, b + 3 * (na - 1 - i));
        if (same)
            return -1;
    }
    return 0;
}

// Returns the number of points written, in order around the hull. An end at infinity gives 0;
// without usable end directions only the two ends are returned.
int GeoBezierTangentHull(const double* p, int n, GeoPoint* out)
{
    if (p[2] <= GeoTolT() || p[3 * (n - 1) + 2] <= GeoTolT())
        return 0;
    const GeoPoint s = cart(p), e = cart(p + 3 * (n - 1));
    GeoPoint d0, d1;
    if (!GeoBezierStartDirection(p, n, &d0) || !GeoBezierEndDirection(p, n, &d1) ||
        !GeoVectorNormalize(d0, &d0) || !GeoVectorNormalize(d1, &d1))
    {
        out[0] = s;
        out[1] = e;
        return 2;
    }
    const double c = GeoVectorCross(d0, d1);
    if (std::fabs(c) <= GeoTolP())
    {
        // Parallel end tangents: a band as wide as the control polygon's reach.
        double m = GeoPointDistance(s, e);
        for (int i = 1; i + 1 < n; ++i)
            if (p[3 * i + 2] > GeoTolT())
                m = std::fmax(m, std::fabs(GeoVectorDot(GeoVectorSub(cart(p + 3 * i), s), d0)));
            else
                m = std::fmax(m, 2 * GeoPointDistance(s, e));
        out[0] = s;
        out[1] = GeoVectorAddScaled(s, m, d0);
        out[2] = e;
        out[3] = GeoVectorAddScaled(e, -m, d0);
        return 4;
    }
    // Solves s + lambda * d0 on the line through e along d1. For s = (0, 0), e = (2, 2), d0 = (1,
    // 0), d1 = (0, 1) lambda is 2 and the apex (2, 0).
    const double lambda = GeoVectorCross(GeoVectorSub(e, s), d1) / c;
    out[0] = s;
    out[1] = GeoVectorAddScaled(s, lambda, d0);
    out[2] = e;
    return 3;
}

// An empty hull leaves the range inverted, with lo at plus infinity and hi at minus infinity.
void GeoHullProjectRange(const GeoPoint* hull, int count, GeoPoint dir, double* lo, double* hi)
{
    *lo = INFINITY;
    *hi = -INFINITY;
    for (int i = 0; i < count; ++i)
    {
        const double v = GeoVectorDot(hull[i], dir);
        *lo = std::fmin(*lo, v);
        *hi = std::fmax(*hi, v);
    }
}

// Needs at least one point, as h[0] seeds the box.
static GeoBox hullBox(const GeoPoint* h, int n)
{
    GeoBox b;
    GeoBoxSetPoint(&b, h[0]);
    for (int i = 1; i < n; ++i)
        GeoBoxGrow(&b, h[i]);
    return b;
}

bool GeoHullBoxesOverlap(const GeoPoint* a, int na, const GeoPoint* b, int nb)
{
    const GeoBox ba = hullBox(a, na), bb = hullBox(b, nb);
    return GeoBoxesTouch(&ba, &bb);
}

bool GeoSameSide(GeoPoint a, GeoPoint b, GeoPoint p, GeoPoint q)
{
    const GeoPoint d = GeoVectorSub(b, a);
    const double sp = GeoVectorCross(d, GeoVectorSub(p, a)), sq = GeoVectorCross(d, GeoVectorSub(q, a));
    // A zero product counts as the same side, so points on the line pass; the containment tests
    // built on this include the boundary.
    return sp * sq >= 0;
}

bool GeoTriangleContains(GeoPoint a, GeoPoint b, GeoPoint c, GeoPoint p)
{
    return GeoSameSide(a, b, c, p) && GeoSameSide(b, c, a, p) && GeoSameSide(c, a, b, p);
}

// Splits the polygon into a fan of triangles from poly[0], which covers exactly the polygon when
// it is convex. Fewer than three points give false.
bool GeoPolygonContains(const GeoPoint* poly, int count, GeoPoint p)
{
    for (int i = 1; i + 1 < count; ++i)
        if (GeoTriangleContains(poly[0], poly[i], poly[i + 1], p))
            return true;
    return false;
}

// Each segment must have the ends of the other on opposite sides or on its line, so touching
// counts. Four zero crosses mean that all points are collinear, and such pairs are not reported.
static bool segmentsCross(GeoPoint a, GeoPoint b, GeoPoint c, GeoPoint d)
{
    const double d1 = GeoVectorCross(GeoVectorSub(b, a), GeoVectorSub(c, a));
    const double d2 = GeoVectorCross(GeoVectorSub(b, a), GeoVectorSub(d, a));
    const double d3 = GeoVectorCross(GeoVectorSub(d, c), GeoVectorSub(a, c));
    const double d4 = GeoVectorCross(GeoVectorSub(d, c), GeoVectorSub(b, c));
    return d1 * d2 <= 0 && d3 * d4 <= 0 && !(d1 == 0 && d2 == 0 && d3 == 0 && d4 == 0);
}

// A rejection test: false rules the pair out, while true only means that it could not be ruled
// out. Non-convex pieces and pieces without a hull therefore give true.
bool GeoBezierHullsOverlap(const double* a, int na, const double* b, int nb)
{
    const int ca = GeoBezierTurning(a, na, nullptr, nullptr);
    const int cb = GeoBezierTurning(b, nb, nullptr, nullptr);
    if (ca > 1 || ca < -1 || cb > 1 || cb < -1)
        return true;
    GeoPoint ha[4], hb[4];
    const int ma = GeoBezierTangentHull(a, na, ha), mb = GeoBezierTangentHull(b, nb, hb);
    if (ma < 2 || mb < 2)
        return true;
    // The box test is cheap and settles distant pairs before the edge-by-edge comparison.
    if (!GeoHullBoxesOverlap(ha, ma, hb, mb))
        return false;
    for (int i = 0; i < ma; ++i)
        for (int j = 0; j < mb; ++j)
            if (segmentsCross(ha[i], ha[(i + 1) % ma], hb[j], hb[(j + 1) % mb]))
                return true;
    // With no edges crossing, the hulls are either apart or one lies inside the other, so one
    // vertex of each is enough.
    return GeoPolygonContains(ha, ma, hb[0]) || GeoPolygonContains(hb, mb, ha[0]);
}

// Looks for a gap wider than P between the projections onto dir. The gap grows with the length of
// dir, so P is a true distance only for a unit vector. Without a hull the answer is false, meaning
// not shown to be separated.
bool GeoBezierHullsSeparated(const double* a, int na, const double* b, int nb, GeoPoint dir)
{
    GeoPoint ha[4], hb[4];
    const int ma = GeoBezierTangentHull(a, na, ha), mb = GeoBezierTangentHull(b, nb, hb);
    if (ma < 2 || mb < 2)
        return false;
    double la, ua, lb, ub;
    GeoHullProjectRange(ha, ma, dir, &la, &ua);
    GeoHullProjectRange(hb, mb, dir, &lb, &ub);
    return lb - ua > GeoTolP() || la - ub > GeoTolP();
}

// ---- rational scalar extremes ----

static bool ratios(const double* pairs, int n, double* r)
{
    for (int i = 0; i < n; ++i)
    {
        if (pairs[2 * i + 1] < GeoTolT())
            return false;
        r[i] = pairs[2 * i] / pairs[2 * i + 1];
    }
    return true;
}

// The largest control ratio bounds X/W on [0, 1] from above, because positive weights make each
// value an average of the ratios. It need not be reached: (0, 1), (2, 1), (0, 1) give 2, while the
// curve peaks at 1. On equal ratios the first index wins.
bool GeoRatioMax(const double* pairs, int n, double* value, int* index)
{
    double r[GEO_MAX_BERNSTEIN];
    if (n < 1 || n > GEO_MAX_BERNSTEIN || !ratios(pairs, n, r))
        return false;
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (r[i] > r[best])
            best = i;
    *value = r[best];
    if (index)
        *index = best;
    return true;
}

bool GeoRatioMin(const double* pairs, int n, double* value, int* index)
{
    double r[GEO_MAX_BERNSTEIN];
    if (n < 1 || n > GEO_MAX_BERNSTEIN || !ratios(pairs, n, r))
        return false;
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (r[i] < r[best])
            best = i;
    *value = r[best];
    if (index)
        *index = best;
    return true;
}

// Returns 1 for rising, -1 for falling and 0 when undecided. For positive weights the cross
// product has the sign of the next ratio minus the current one. A single step within P gives 0,
// even if the others agree.
int GeoRatioMonotone(const double* pairs, int n)
{
    int sign = 0;
    for (int i = 0; i + 1 < n; ++i)
    {
        const double c = pairs[2 * (i + 1)] * pairs[2 * i + 1] - pairs[2 * i] * pairs[2 * (i + 1) + 1];
        const int s = c > GeoTolP() ? 1 : (c < -GeoTolP() ? -1 : 0);
        if (s == 0)
            return 0;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return 0;
    }
    return sign;
}

// Divides by the weight at t untested; the caller must know that it is not zero.
double GeoRatioValue(const double* pairs, int n, double t)
{
    double out[2];
    GeoBezierDerivatives(pairs, n, 2, t, 0, out);
    return out[0] / out[1];
}

// Monotone ratios take their range from the two ends, which saves the root search; otherwise the
// minimum and maximum are searched separately.
bool GeoRatioRange(const double* pairs, int n, double* lo, double* hi)
{
    const int mono = GeoRatioMonotone(pairs, n);
    if (mono != 0 && pairs[1] > GeoTolT() && pairs[2 * n - 1] > GeoTolT())
    {
        const double a = pairs[0] / pairs[1], b = pairs[2 * n - 2] / pairs[2 * n - 1];
        *lo = std::fmin(a, b);
        *hi = std::fmax(a, b);
        return true;
    }
    double t, v;
    if (!GeoRatioExtreme(pairs, n, true, &t, &v))
        return false;
    *lo = v;
    if (!GeoRatioExtreme(pairs, n, false, &t, &v))
        return false;
    *hi = v;
    return true;
}

bool GeoRatioExtremeNewton(const double* pairs, int n, double* t)
{
    double x = *t;
    for (int it = 0; it < 10; ++it)
    {
        double h[8];
        GeoBezierDerivatives(pairs, n, 2, x, 3, h);
        const double X = h[0], W = h[1], X1 = h[2], W1 = h[3], X2 = h[4], W2 = h[5];
        if (std::fabs(W) <= GeoTolT())
            return false;
        // f = X/W; f' = (X1 W - X W1)/W^2; the step uses the derivative of the numerator.
        const double num = X1 * W - X * W1;
        // The terms X1 * W1 cancel in the derivative of num. For X/W = 2t(1 - t) with W = 1,
        // starting at 0.2, num is 1.2 and dnum -4, so x moves by 0.3 to the extreme at 0.5.
        const double dnum = X2 * W - X * W2;
        if (dnum == 0)
            return false;
        const double step = num / dnum;
        x -= step;
        // Leaving the interval stores the nearer end but still returns false, since the derivative
        // need not vanish there.
        if (x < 0 || x > 1)
        {
            *t = x < 0 ? 0 : 1;
            return false;
        }
        if (std::fabs(step) <= GeoTolF())
        {
            *t = x;
            return true;
        }
    }
    *t = x;
    return false;
}

// Roots of the numerator X'W - XW' of the derivative, a Bernstein polynomial of 2n - 2
// coefficients.
static int derivativeRoots(const double* pairs, int n, double* roots, int* mult, int cap)
{
    // The numerator has degree (n - 2) + (n - 1), and its 2n - 2 coefficients must fit the
    // buffers, which holds for n up to 65.
    if (n < 2 || 2 * n - 2 > GEO_MAX_BERNSTEIN)
        return 0;
    double X[GEO_MAX_BERNSTEIN], W[GEO_MAX_BERNSTEIN], dX[GEO_MAX_BERNSTEIN], dW[GEO_MAX_BERNSTEIN];
    for (int i = 0; i < n; ++i)
    {
        X[i] = pairs[2 * i];
        W[i] = pairs[2 * i + 1];
    }
    for (int i = 0; i + 1 < n; ++i)
    {
        dX[i] = (n - 1) * (X[i + 1] - X[i]);
        dW[i] = (n - 1) * (W[i + 1] - W[i]);
    }
    double a[GEO_MAX_BERNSTEIN], b[GEO_MAX_BERNSTEIN];
    GeoBernsteinProduct(dX, n - 1, W, n, a);
    GeoBernsteinProduct(X, n, dW, n - 1, b);
    for (int i = 0; i < 2 * n - 2; ++i)
        a[i] -= b[i];
    const int cnt = GeoBernsteinRootsArray(a, 2 * n - 2, roots, mult, cap);
    // A numerator that vanishes everywhere means a constant ratio; it has no separate extremes,
    // and the callers evaluate the ends anyway.
    return cnt < 0 ? 0 : cnt;
}

// Searches the whole piece; t0 and t1 only map the result to the global parameter. With t0 = 2, t1
// = 4 a best local parameter of 0.25 is returned as 2.5.
bool GeoRatioExtremeIn(const double* pairs, int n, bool wantMin, double t0, double t1, double* t,
                       double* value)
{
    if (n < 1 || n > GEO_MAX_BERNSTEIN)
        return false;
    for (int i = 0; i < n; ++i)
        if (pairs[2 * i + 1] < GeoTolT())
            return false;
    double r[GEO_MAX_BERNSTEIN];
    int m[GEO_MAX_BERNSTEIN];
    const int cnt = derivativeRoots(pairs, n, r, m, GEO_MAX_BERNSTEIN);
    double bestT = 0, bestV = GeoRatioValue(pairs, n, 0);
    auto consider = [&](double u)
    {
        const double v = GeoRatioValue(pairs, n, u);
        // The strict comparison keeps the first of equal candidates, and parameter 0 is the
        // starting one.
        if (wantMin ? v < bestV : v > bestV)
        {
            bestV = v;
            bestT = u;
        }
    };
    for (int i = 0; i < cnt; ++i)
        consider(r[i]);
    // The ends are candidates of their own because the derivative need not vanish at them.
    consider(1.0);
    *t = t0 + (t1 - t0) * bestT;
    *value = bestV;
    return true;
}

bool GeoRatioExtreme(const double* pairs, int n, bool wantMin, double* t, double* value)
{
    return GeoRatioExtremeIn(pairs, n, wantMin, 0.0, 1.0, t, value);
}

// Looks only at the last record, so parameters must arrive in order for duplicates to be caught. A
// dropped duplicate also returns true, so success does not prove that the list grew.
bool GeoExtremeRecordAdd(GeoList* list, double t, int index, double value, int kind)
{
    auto* last = static_cast<GeoExtreme*>(GeoNodeData(GeoListLast(list)));
    if (last && std::fabs(last->t - t) <= GeoTolT())
        return true;
    return GeoListAppendCopy(list, GeoExtreme{t, index, value, kind});
}

// Appends in ascending order: the start, the inner extremes, the end. When neighbouring spans are
// added to one list, the start of a span merges with the equal end of the previous one.
int GeoRatioExtremesIn(const double* pairs, int n, double t0, double t1, GeoList* out)
{
    if (n < 1 || n > GEO_MAX_BERNSTEIN)
        return 0;
    for (int i = 0; i < n; ++i)
        if (pairs[2 * i + 1] < GeoTolT())
            return 0;
    double r[GEO_MAX_BERNSTEIN];
    int m[GEO_MAX_BERNSTEIN];
    const int cnt = derivativeRoots(pairs, n, r, m, GEO_MAX_BERNSTEIN);
    int added = 0;
    auto add = [&](double u, int kind)
    {
        // Counting before and after leaves merged records out of the returned number.
        const int before = GeoListCount(out);
        GeoExtremeRecordAdd(out, t0 + (t1 - t0) * u, 0, GeoRatioValue(pairs, n, u), kind);
        added += GeoListCount(out) - before;
    };
    add(0.0, 2);
    for (int i = 0; i < cnt; ++i)
    {
        // Roots at the ends are covered by the end records. At a root of even multiplicity the
        // derivative keeps its sign, so the ratio has no extreme there.
        if (r[i] <= GeoTolT() || r[i] >= 1 - GeoTolT() || m[i] % 2 == 0)
            continue;
        const double v = GeoRatioValue(pairs, n, r[i]);
        // Probes a nearby value toward the farther end, which keeps the probe inside [0, 1]: 0.2
        // is checked at 0.2008 and 0.8 at 0.7992. A higher neighbour marks a minimum (-1),
        // otherwise the root is a maximum (1).
        const double probe =
            GeoRatioValue(pairs, n, r[i] > 0.5 ? r[i] - 1e-3 * r[i] : r[i] + 1e-3 * (1 - r[i]));
        add(r[i], probe > v ? -1 : 1);
    }
    add(1.0, 2);
    return added;
}

int GeoRatioExtremesAll(const double* pairs, int n, GeoList* out)
{
    return GeoRatioExtremesIn(pairs, n, 0.0, 1.0, out);
}

// Splits near the control pair with the largest ratio. Fewer than two pairs, too many, or a weight
// below T give the midpoint and -2.
int GeoSplitParameter(const double* pairs, int n, double* t)
{
    double v;
    int index = 0;
    if (n < 2 || !GeoRatioMax(pairs, n, &v, &index))
    {
        *t = 0.5;
        return -2;
    }
    // Control pair i has its influence centred at i / (n - 1). With n = 5, index 1 gives 0.25,
    // while index 4 gives 1 and is clamped to 0.9, so neither part becomes empty.
    double u = double(index) / (n - 1);
    if (u < 0.1)
        u = 0.1;
    if (u > 0.9)
        u = 0.9;
    *t = u;
    return 0;
}
