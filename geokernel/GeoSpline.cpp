/*
 * Evaluates, measures and converts rational splines that may carry an offset from their control
 * curve. Queries over a parameter range work span by span: nearest point and hit test cut each
 * span into a Bezier piece, solve there in 0..1 and map the result back, while integrals and cusp
 * searches sample the spline within each span. Points are homogeneous triples (x*w, y*w, w), so
 * translations must be multiplied by the weight. The conversions at the end turn polylines and
 * ellipses into quadratic splines, and a conic spline back into an ellipse.
 */
#include "geokernel/GeoSpline.h"

#include "geokernel/GeoBernstein.h"
#include "geokernel/GeoBezier.h"
#include "geokernel/GeoBulge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoSplineUtil.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace
{

// Cartesian derivatives of the control curve (no offset) at t.
bool controlDerivatives(const GeoSplineData* s, GeoParam* p, int m, GeoPoint* out)
{
    // The span found is left in p, so callers get a matching index along with the result.
    if (!GeoSplineFindSpan(p->t, s->n, s->k, s->knots, p))
        return false;
    // Derivatives are taken of the homogeneous curve first, m + 1 triples, and then turned into
    // Cartesian ones by the quotient rule.
    double h[GEO_MAX_ORDER * 3];
    if (m + 1 > GEO_MAX_ORDER || !GeoSplineDerivativesAt(s->points, s->k, s->knots, 3, p->index, p->t, m, h))
        return false;
    return GeoRationalDerivatives(h, m, out);
}

// Calls fn(piece, span, a, b) for every span of positive length inside [t0, t1].
template <class Fn> bool forEachPiece(const GeoSplineData* s, double t0, double t1, Fn fn)
{
    // fn returns false to stop early. The result says whether a piece was visited, not whether fn
    // succeeded.
    double piece[GEO_MAX_ORDER * 3];
    const int k = s->k;
    if (k > GEO_MAX_ORDER)
        return false;
    bool any = false;
    // Spans k-1 to n-1 form the curve's domain. For k = 3, n = 5 and knots 0,0,0,0.5,0.5,1,1,1
    // these are 0..0.5, the empty 0.5..0.5, which is skipped, and 0.5..1.
    for (int i = k - 1; i <= s->n - 1; ++i)
    {
        const double ka = s->knots[i], kb = s->knots[i + 1];
        if (kb - ka <= GeoTolT())
            continue;
        const double a = std::fmax(ka, t0), b = std::fmin(kb, t1);
        // An empty cut is normally skipped, but a range that is a single parameter still gets its
        // piece of length 0.
        if (b - a <= 0 && !(b == a && t0 == t1))
            continue;
        if (a > b)
            continue;
        if (!GeoSplineSpanPiece(s->points, k, s->knots, 3, i, a, b, piece))
            return any;
        any = true;
        if (!fn(piece, i, a, b))
            break;
    }
    return any;
}

struct GaussTables
{
    // Row order / 2 holds the rule of that order in its first `order` columns; row 0 stays unused.
    double x[9][16];
    double w[9][16];
};

// Nodes are the roots of the Legendre polynomial, found by Newton's method from a cosine estimate.
// For order 2 they are about 0.577 and -0.577, both with weight 1.
GaussTables buildGauss()
{
    GaussTables g{};
    for (int order = 2; order <= 16; order += 2)
    {
        const int row = order / 2;
        for (int i = 0; i < order; ++i)
        {
            double z = std::cos(std::numbers::pi * (i + 0.75) / (order + 0.5));
            double pp = 0;
            for (int it = 0; it < 100; ++it)
            {
                double p1 = 1, p2 = 0;
                // The three-term recurrence leaves the polynomial of this order in p1 and the one
                // below it in p2; the derivative needs both.
                for (int j = 1; j <= order; ++j)
                {
                    const double p3 = p2;
                    p2 = p1;
                    p1 = ((2 * j - 1) * z * p2 - (j - 1) * p3) / j;
                }
                pp = order * (z * p1 - p2) / (z * z - 1);
                const double z1 = z;
                z = z1 - p1 / pp;
                if (std::fabs(z - z1) < 1e-16)
                    break;
            }
            g.x[row][i] = z;
            g.w[row][i] = 2 / ((1 - z * z) * pp * pp);
        }
    }
    return g;
}

const GaussTables& gauss()
{
    // Built on first use and constant afterwards; the language makes this initialisation happen
    // once even with several threads.
    static const GaussTables tables = buildGauss();
    return tables;
}

// Gauss-Legendre over [a, b] of f(t) (dim values) with increasing orders; splits in half
// when the orders do not agree.
template <class F>
bool integrateInterval(F& f, double a, double b, int dim, double acc, int depth, double* out)
{
    // At most 8 values, the size of these buffers. out is added to, so the outermost caller must
    // set it to zero first, and after a failure it may hold part of the sum.
    double prev[8], cur[8], val[8];
    if (dim > 8)
        return false;
    const GaussTables& g = gauss();
    for (int order = 2; order <= 16; order += 2)
    {
        const int row = order / 2;
        for (int c = 0; c < dim; ++c)
            cur[c] = 0;
        for (int i = 0; i < order; ++i)
        {
            const double t = a + (b - a) * (1 + g.x[row][i]) / 2;
            if (!f(t, val))
                return false;
            for (int c = 0; c < dim; ++c)
                cur[c] += g.w[row][i] * val[c];
        }
        // prev is unset at order 2, so the comparison starts at 4. It is made before scaling by (b
        // - a) / 2, so acc applies to the weighted sum of values and not to the integral over this
        // interval.
        if (order >= 4 && GeoVecEqual(prev, cur, dim, acc))
        {
            for (int c = 0; c < dim; ++c)
                out[c] += cur[c] * (b - a) / 2;
            return true;
        }
        std::memcpy(prev, cur, sizeof(double) * dim);
    }
    // Ends the halving where the orders never agree, as at a jump, by taking the result of order
    // 16.
    if (depth > 24)
    {
        for (int c = 0; c < dim; ++c)
            out[c] += cur[c] * (b - a) / 2;
        return true;
    }
    const double m = 0.5 * (a + b);
    return integrateInterval(f, a, m, dim, acc, depth + 1, out) &&
           integrateInterval(f, m, b, dim, acc, depth + 1, out);
}

} // namespace

bool GeoSplineEvaluate(const GeoSplineData* s, GeoParam* p, int m, GeoPoint* out)
{
    // An offset needs one derivative more than asked for, because its points depend on the curve's
    // direction; m + 1 derivatives take m + 2 entries.
    if (!s || m < 0 || m + 2 >= GEO_MAX_ORDER)
        return false;
    const bool offset = std::fabs(s->offset) > GeoTolP();
    if (!offset)
        return controlDerivatives(s, p, m, out);
    GeoPoint c[GEO_MAX_ORDER];
    if (!controlDerivatives(s, p, m + 1, c))
        return false;
    return GeoOffsetDerivatives(c, s->offset, m, out);
}

// The tangent returned is the control curve's, also for an offset spline, so its length is not the
// speed of the offset curve.
bool GeoSplineEvalTangent(const GeoSplineData* s, GeoParam* p, GeoPoint* point, GeoPoint* tangent)
{
    const bool offset = std::fabs(s->offset) > GeoTolP();
    GeoPoint c[2];
    if (!controlDerivatives(s, p, (tangent || offset) ? 1 : 0, c))
        return false;
    if (offset)
    {
        // Without a direction there is no normal to offset along, so this fails; with no offset a
        // zero tangent is returned as it is.
        const double len = GeoHypot(c[1].x, c[1].y);
        if (len <= GeoTolP())
            return false;
        // A positive offset lies to the right of travel: for tangent (1,0) and offset 2 the point
        // moves by (0,-2).
        if (point)
            *point = {c[0].x + s->offset / len * c[1].y, c[0].y - s->offset / len * c[1].x};
    }
    else if (point)
    {
        *point = c[0];
    }
    if (tangent)
        *tangent = c[1];
    return true;
}

bool GeoSplineCurvature(const GeoSplineData* s, GeoParam* p, double* out)
{
    GeoPoint c[3];
    if (!controlDerivatives(s, p, 2, c))
        return false;
    const double len = GeoHypot(c[1].x, c[1].y);
    if (len <= GeoTolP())
        return false;
    double k = (c[1].x * c[2].y - c[1].y * c[2].x) / (len * len * len);
    if (std::fabs(s->offset) > GeoTolP())
    {
        // g is the ratio of offset speed to control speed. A counter-clockwise circle of radius 5
        // has k = 0.2; offset 1 gives g = 1.2 and k = 1/6, the circle of radius 6. At g = 0 the
        // offset curve has a cusp and no finite curvature.
        const double g = 1 + s->offset * k;
        if (std::fabs(g) <= GeoTolP())
            return false;
        k /= g;
    }
    *out = k;
    return true;
}

// Writes u and distance only when a nearest point is found. u runs over 0..1 of the piece, and d
// is the offset from it.
bool GeoBezierNearest(const double* piece, int n, double d, GeoPoint q, double* u, double* distance)
{
    if (n < 1 || n > GEO_MAX_ORDER)
        return false;
    double moved[GEO_MAX_ORDER * 3];
    for (int i = 0; i < n; ++i)
    {
        // Moves q to the origin while keeping the points homogeneous: (6,4,2) stands for (3,2),
        // and with q = (1,1) it becomes (4,2,2), which is (2,1).
        moved[3 * i] = piece[3 * i] - q.x * piece[3 * i + 2];
        moved[3 * i + 1] = piece[3 * i + 1] - q.y * piece[3 * i + 2];
        moved[3 * i + 2] = piece[3 * i + 2];
    }
    double pairs[2 * (2 * GEO_MAX_ORDER - 1)];
    if (!GeoBernsteinWeightedSquare(moved, n, pairs))
        return false;
    // Squaring doubles the degree from n - 1 to 2n - 2, hence 2n - 1 coefficients, each a pair of
    // numerator and denominator.
    const int m = 2 * n - 1;
    if (std::fabs(d) <= GeoTolP())
    {
        double t, v;
        if (!GeoRatioExtreme(pairs, m, true, &t, &v))
            return false;
        *u = t;
        *distance = std::sqrt(std::fmax(v, 0.0));
        return true;
    }
    // Offset: the foot points of the offset curve are those of the control curve, so every
    // extreme of the control distance is a candidate.
    GeoList list{nullptr, nullptr, 0};
    GeoRatioExtremesAll(pairs, m, &list);
    bool found = false;
    double best = INFINITY;
    // The extremes rank distances to the control curve, so each must be measured again on the
    // offset curve. Even a maximum there can be nearest here.
    for (GeoListNode* node = GeoListFirst(&list); node; node = GeoNodeNext(node))
    {
        auto* e = static_cast<GeoExtreme*>(GeoNodeData(node));
        GeoPoint p;
        if (GeoBezierPoint(piece, n, d, e->t, &p))
        {
            const double dist = GeoPointDistance(p, q);
            if (dist < best)
            {
                best = dist;
                *u = e->t;
                found = true;
            }
        }
        // The extreme is freed here on its own; GeoListClear then deals with the nodes.
        GeoFree(e);
    }
    GeoListClear(&list);
    if (found)
        *distance = best;
    return found;
}

bool GeoSplineNearest(const GeoSplineData* s, const GeoParam* start, const GeoParam* end, GeoPoint q,
                      GeoParam* param, GeoPoint* foot, double* distance)
{
    double best = INFINITY, bestT = 0;
    forEachPiece(s, start->t, end->t,
                 [&](const double* piece, int, double a, double b)
                 {
                     double u, dist;
                     if (GeoBezierNearest(piece, s->k, s->offset, q, &u, &dist) && dist < best)
                     {
                         best = dist;
                         // Back to spline parameters: u = 0.4 on the piece 0.5..1 gives 0.7.
                         bestT = a + (b - a) * u;
                     }
                     return true;
                 });
    // Still infinite when no piece lay in the range or none gave a nearest point.
    if (!std::isfinite(best))
        return false;
    GeoParam p{bestT, start->index, 0};
    GeoPoint pt;
    if (!GeoSplineEvalTangent(s, &p, &pt, nullptr))
        return false;
    if (param)
        *param = p;
    if (foot)
        *foot = pt;
    if (distance)
        *distance = GeoPointDistance(pt, q);
    return true;
}

// Projects q onto the chord between the end points. It is just a starting value for
// GeoBezierProjectNewton, which does the exact work.
double GeoBezierProjectGuess(const double* piece, int n, GeoPoint q)
{
    const double w0 = piece[2], wn = piece[3 * (n - 1) + 2];
    // An end point with vanishing weight cannot be divided out, so the middle is used.
    if (w0 <= GeoTolT() || wn <= GeoTolT())
        return 0.5;
    const GeoPoint a{piece[0] / w0, piece[1] / w0}, b{piece[3 * (n - 1)] / wn, piece[3 * (n - 1) + 1] / wn};
    double e = GeoPointProjectOnSegment(q, a, b, nullptr);
    e = std::fmin(1.0, std::fmax(0.0, e));
    const double den = e * wn + (1 - e) * w0;
    return den > 0 ? e * wn / den : e;
}

// Looks for a root of (C - q).C', where the line to q is perpendicular to the curve. This can also
// be a point of greatest distance, so the caller must check the distance itself.
bool GeoBezierProjectNewton(const double* piece, int n, double d, GeoPoint q, double* u)
{
    double x = *u;
    for (int it = 0; it < 10; ++it)
    {
        GeoPoint c[3];
        if (!GeoBezierEvaluate(piece, n, d, x, 2, c))
            return false;
        const GeoPoint r{c[0].x - q.x, c[0].y - q.y};
        const double f = GeoVectorDot(r, c[1]);
        const double df = GeoVectorDot(c[1], c[1]) + GeoVectorDot(r, c[2]);
        if (df == 0)
            return false;
        const double step = f / df;
        x -= step;
        if (x > 1)
        {
            // A first step far outside means that the foot is not on this piece, so it gives up at
            // once and leaves u unchanged.
            if (it == 0 && x > 1.2)
                return false;
            x = 1;
        }
        else if (x < 0)
        {
            if (it == 0 && x < -0.2)
                return false;
            x = 0;
        }
        // Tests the step before clamping. If the foot lies beyond an end, x stays at 0 or 1 while
        // the step stays large, and the call ends as not converged.
        if (std::fabs(step) <= GeoTolT())
        {
            *u = x;
            return true;
        }
    }
    *u = x;
    return false;
}

// u0..u1 is the stretch of the original piece that this part covers, so a hit deep in the
// recursion is reported in the original parameter. The first hit found is returned, which need not
// be the nearest.
bool GeoBezierHitTestIn(const double* piece, int n, double d, GeoPoint q, double bound, double u0, double u1,
                        int depth, double* u, double* distance)
{
    GeoBox box;
    if (!GeoBoxOfHomogeneous(piece, n, &box))
        return false;
    // The curve lies within the box of its control points and the offset moves it by at most |d|,
    // so a point outside the grown box cannot be hit.
    GeoBoxInflate(&box, bound + std::fabs(d));
    if (!GeoBoxContains(&box, q, 0.0))
        return false;
    double x = GeoBezierProjectGuess(piece, n, q);
    const bool converged = GeoBezierProjectNewton(piece, n, d, q, &x);
    if (converged)
    {
        GeoPoint p;
        // The sum of both extents is never less than the true distance, so a hit is within bound
        // in that sense too; the distance returned is the straight one.
        if (GeoBezierPoint(piece, n, d, x, &p) && GeoPointDistanceL1(p, q) <= bound)
        {
            *u = u0 + (u1 - u0) * x;
            if (distance)
                *distance = GeoPointDistance(p, q);
            return true;
        }
    }
    // Bounds the recursion. Parts where Newton fails are given up sooner, once they are short
    // enough.
    if (depth > 12 || (!converged && depth > 3 && u1 - u0 < 1e-3))
        return false;
    // A foot that is too far away splits the piece there, so each side can look for another one.
    // The limits 0.1 and 0.9 keep both parts shrinking.
    double split = converged ? std::fmin(0.9, std::fmax(0.1, x)) : 0.5;
    double halves[(2 * GEO_MAX_ORDER - 1) * 3];
    GeoBezierSplitAt(piece, n, 3, split, halves);
    const double um = u0 + (u1 - u0) * split;
    // The halves share their middle point: for n = 3 there are five points, and the second half
    // starts at point 2, which is double 6.
    return GeoBezierHitTestIn(halves, n, d, q, bound, u0, um, depth + 1, u, distance) ||
           GeoBezierHitTestIn(halves + 3 * (n - 1), n, d, q, bound, um, u1, depth + 1, u, distance);
}

bool GeoBezierHitTest(const double* piece, int n, double d, GeoPoint q, double bound, double* u,
                      double* distance)
{
    return GeoBezierHitTestIn(piece, n, d, q, bound, 0.0, 1.0, 0, u, distance);
}

bool GeoSplineHitTest(const GeoSplineData* s, const GeoParam* start, const GeoParam* end, GeoPoint q,
                      double bound, GeoParam* param, double* distance)
{
    bool hit = false;
    forEachPiece(s, start->t, end->t,
                 [&](const double* piece, int span, double a, double b)
                 {
                     double u;
                     if (GeoBezierHitTest(piece, s->k, s->offset, q, bound, &u, distance))
                     {
                         hit = true;
                         if (param)
                             GeoParamSet(a + (b - a) * u, span, 0, param);
                         // Ends the walk over the pieces, so the hit reported belongs to the first
                         // span that has one.
                         return false;
                     }
                     return true;
                 });
    return hit;
}

bool GeoBezierIntegrate(const double* piece, int n, double d, int m, GeoIntegrand integrand, void* context,
                        int dim, double accuracy, double* out)
{
    if (m + 1 >= GEO_MAX_ORDER)
        return false;
    // integrateInterval adds to out, so it must start at zero.
    for (int c = 0; c < dim; ++c)
        out[c] = 0;
    auto f = [&](double t, double* val)
    {
        GeoPoint der[GEO_MAX_ORDER];
        if (!GeoBezierEvaluate(piece, n, d, t, m, der))
            return false;
        integrand(der, m, val, context);
        return true;
    };
    return integrateInterval(f, 0.0, 1.0, dim, accuracy, 0, out);
}

bool GeoSplineIntegrate(const GeoSplineData* s, const GeoParam* start, const GeoParam* end, int m,
                        GeoIntegrand integrand, void* context, int dim, double accuracy, double* out)
{
    if (!s || dim < 1 || dim > 8 || m + 1 >= GEO_MAX_ORDER)
        return false;
    for (int c = 0; c < dim; ++c)
        out[c] = 0;
    // The lambda holds p by reference; the loop below sets its span and the lambda its parameter.
    GeoParam p{start->t, start->index, 0};
    auto f = [&](double t, double* val)
    {
        GeoPoint der[GEO_MAX_ORDER];
        p.t = t;
        if (!GeoSplineEvaluate(s, &p, m, der))
            return false;
        integrand(der, m, val, context);
        return true;
    };
    bool ok = true, any = false;
    // Each span is integrated alone because higher derivatives may jump at knots, and a jump
    // inside an interval keeps the orders from agreeing.
    for (int i = s->k - 1; i <= s->n - 1 && ok; ++i)
    {
        const double a = std::fmax(s->knots[i], start->t), b = std::fmin(s->knots[i + 1], end->t);
        if (s->knots[i + 1] - s->knots[i] <= GeoTolT() || b - a <= 0)
            continue;
        p.index = i;
        any = true;
        ok = integrateInterval(f, a, b, dim, accuracy, 0, out);
    }
    // An empty range succeeds with zeros. A longer range that met no span fails.
    return ok && (any || end->t - start->t <= GeoTolT());
}

// Reads the first derivative, so it must be used with m of at least 1.
static void speed(const GeoPoint* d, int, double* out, void*)
{
    out[0] = GeoHypot(d[1].x, d[1].y);
}

// For an offset spline this is the length of the offset curve, since the integrand gets its
// derivatives. A failure also returns 0, so the result alone does not tell it from an empty range.
double GeoSplineLength(const GeoSplineData* s, const GeoParam* start, const GeoParam* end, double accuracy)
{
    double len = 0;
    if (!GeoSplineIntegrate(s, start, end, 1, speed, nullptr, 1, accuracy, &len))
        return 0;
    return len;
}

// g = 1 + distance * curvature is 0 where the offset curve stops and may turn back: on a
// counter-clockwise circle of radius 5, distance -5 gives 1 - 5 * 0.2 = 0.
static bool cuspFunction(const GeoSplineData* s, double distance, double t, double* g, double* dg)
{
    GeoParam p{t, s->k - 1, 0};
    GeoPoint c[4];
    if (!controlDerivatives(s, &p, 3, c))
        return false;
    const double q = c[1].x * c[1].x + c[1].y * c[1].y;
    if (q <= GeoTolP())
        return false;
    const double len = std::sqrt(q);
    const double cr = c[1].x * c[2].y - c[1].y * c[2].x;
    const double k = cr / (len * q);
    *g = 1 + distance * k;
    if (dg)
    {
        // The derivative of x'y'' - y'x'' needs only the third derivatives, as the products of
        // second derivatives cancel.
        const double dcr = c[1].x * c[3].y - c[1].y * c[3].x;
        const double dq = 2 * (c[1].x * c[2].x + c[1].y * c[2].y);
        const double dk = dcr / (len * q) - 1.5 * cr * dq / (len * q * q);
        *dg = distance * dk;
    }
    return true;
}

// Newton's method held inside a bracket. It needs opposite signs of g at t0 and t1 and fails
// without them.
bool GeoSplineOffsetCuspNewton(const GeoSplineData* s, double distance, double t0, double t1, double* t)
{
    double ga, gb;
    if (!cuspFunction(s, distance, t0, &ga, nullptr) || !cuspFunction(s, distance, t1, &gb, nullptr))
        return false;
    if ((ga > 0) == (gb > 0))
        return false;
    double lo = t0, hi = t1, x = 0.5 * (t0 + t1);
    for (int it = 0; it < 200; ++it)
    {
        double g, dg;
        if (!cuspFunction(s, distance, x, &g, &dg))
        {
            x = 0.5 * (lo + hi);
            continue;
        }
        // Keeps the sign change between lo and hi, so the bracket still holds a root after every
        // step.
        if ((g > 0) == (ga > 0))
            lo = x;
        else
            hi = x;
        double next = dg != 0 ? x - g / dg : 0.5 * (lo + hi);
        // Written as a negation so that a value that is not a number falls back to the middle too.
        if (!(next > lo && next < hi))
            next = 0.5 * (lo + hi);
        const double step = std::fabs(next - x);
        x = next;
        if (step <= GeoTolT() * 1e-3 || hi - lo <= GeoTolT() * 1e-3)
            break;
    }
    *t = x;
    return true;
}

// The return value counts all the cusps found, even those past capacity that were not stored, so a
// larger value tells the caller that out was too small.
int GeoSplineOffsetCusps(const GeoSplineData* s, double distance, double t0, double t1, double* out,
                         int capacity)
{
    if (!s || std::fabs(distance) <= GeoTolP())
        return 0;
    int count = 0;
    constexpr int kSteps = 16;
    for (int i = s->k - 1; i <= s->n - 1; ++i)
    {
        const double a = std::fmax(s->knots[i], t0), b = std::fmin(s->knots[i + 1], t1);
        if (s->knots[i + 1] - s->knots[i] <= GeoTolT() || b <= a)
            continue;
        double prevT = a, prevG = 0;
        // Starts afresh in each span: the curvature may jump at a knot, and a change of sign
        // across the jump is no root.
        bool havePrev = cuspFunction(s, distance, a, &prevG, nullptr);
        for (int j = 1; j <= kSteps; ++j)
        {
            const double t = a + (b - a) * j / kSteps;
            double g;
            if (!cuspFunction(s, distance, t, &g, nullptr))
            {
                // After a failed sample the next one is not compared across the gap.
                havePrev = false;
                continue;
            }
            if (havePrev && (g > 0) != (prevG > 0))
            {
                double r;
                if (GeoSplineOffsetCuspNewton(s, distance, prevT, t, &r))
                {
                    // A root on a knot can be found from the spans on both sides; the second find
                    // is dropped.
                    if (count == 0 ||
                        std::fabs(out[count < capacity ? count - 1 : capacity - 1] - r) > GeoTolT())
                    {
                        if (count < capacity)
                            out[count] = r;
                        ++count;
                    }
                }
            }
            prevT = t;
            prevG = g;
            havePrev = true;
        }
    }
    return count;
}

// Returns the number of control points, and out needs room for five triples. A straight segment
// also gets three points, so all pieces are quadratic and can be joined.
int GeoBulgeSpanToRational(const GeoBulgeSegment* seg, double* out)
{
    if (GeoBulgeIsStraight(seg))
    {
        const GeoBulgeSegment flat{seg->x0, seg->y0, 0.0, seg->x1, seg->y1};
        GeoBulgeToRational(&flat, out);
        return 3;
    }
    return GeoBulgeToBezier(seg, false, out);
}

// Segment i covers the parameters i to i + 1. On success the two arrays pass to the caller.
bool GeoPolylineToSplineData(const GeoPolylineData* data, double** points, int* n, double** knots)
{
    const int vertices = GeoPolylineVertexCount(data);
    if (vertices < 2)
        return false;
    const int segs = vertices - 1;
    // First pass: count the split segments.
    int splits = 0;
    GeoPolylineForEachBlock(data,
                            [&](const GeoPolylineData* b, double)
                            {
                                // From a half circle on, the middle weight (1 - b^2) / (1 + b^2)
                                // is 0 or less, so such arcs are split in two. This test must pick
                                // the same segments that GeoBulgeSpanToRational returns with five
                                // points.
                                for (int i = 0; i + 1 < b->count; ++i)
                                    if (std::fabs(b->vertices[i].bulge) > 1 - GeoTolT())
                                        ++splits;
                                return true;
                            });
    // One first point, two more for each segment and another two for each split. Two segments with
    // one split give 7 points and the 10 knots 0,0,0,0.5,0.5,1,1,2,2,2 if the first is the split
    // one.
    const int cp = 1 + 2 * segs + 2 * splits;
    double* P = GeoAllocArray<double>(size_t(cp) * 3);
    double* U = GeoAllocArray<double>(size_t(cp) + 3);
    if (!P || !U)
    {
        GeoFree(P);
        GeoFree(U);
        return false;
    }
    int pi = 0, ki = 0, seg = 0;
    U[ki++] = 0;
    U[ki++] = 0;
    U[ki++] = 0;
    GeoPolylineForEachBlock(data,
                            [&](const GeoPolylineData* b, double)
                            {
                                for (int i = 0; i + 1 < b->count; ++i, ++seg)
                                {
                                    const GeoBulgeSegment s = GeoPolylineSegmentByIndex(b, i);
                                    double piece[15];
                                    const int cnt = GeoBulgeSpanToRational(&s, piece);
                                    const int from = pi == 0 ? 0 : 1; // shared joint point
                                    for (int j = from; j < cnt; ++j)
                                    {
                                        std::memcpy(P + 3 * pi, piece + 3 * j, sizeof(double) * 3);
                                        ++pi;
                                    }
                                    if (cnt == 5)
                                    {
                                        // Double knots let the quadratic pass through the joint,
                                        // with a corner if need be.
                                        U[ki++] = seg + 0.5;
                                        U[ki++] = seg + 0.5;
                                    }
                                    if (seg + 1 < segs)
                                    {
                                        U[ki++] = seg + 1;
                                        U[ki++] = seg + 1;
                                    }
                                }
                                return true;
                            });
    U[ki++] = segs;
    U[ki++] = segs;
    U[ki++] = segs;
    *points = P;
    *knots = U;
    *n = pi;
    // Confirms that the pass that filled the arrays agrees with the counts that sized them.
    return pi == cp && ki == cp + 3;
}

// k needs count + 3 entries: 6, 8 or 12. Any count other than 3 or 5 is taken as 9.
void GeoConicKnots(int count, double* k)
{
    static const double k3[] = {0, 0, 0, 1, 1, 1};
    static const double k5[] = {0, 0, 0, 0.5, 0.5, 1, 1, 1};
    static const double k9[] = {0, 0, 0, 0.5, 0.5, 1, 1, 1.5, 1.5, 2, 2, 2};
    if (count == 3)
        std::memcpy(k, k3, sizeof(k3));
    else if (count == 5)
        std::memcpy(k, k5, sizeof(k5));
    else
        std::memcpy(k, k9, sizeof(k9));
}

// Writes nine triples, to be used with the nine-point knots of GeoConicKnots.
void GeoEllipseToSpline(GeoPoint c, double a, double b, double angle, double* out)
{
    // A half ellipse as one quadratic: the middle point has weight 0 and is just a direction.
    // Halving it gives positive weights, with (0, b/2, 1/2) in the middle, which is the top point
    // (0, b).
    const double upper[9] = {a, 0, 1, 0, b, 0, -a, 0, 1};
    const double lower[9] = {-a, 0, 1, 0, -b, 0, a, 0, 1};
    double h1[15], h2[15];
    GeoBezierSplitHalf(upper, 3, 3, h1);
    GeoBezierSplitHalf(lower, 3, 3, h2);
    std::memcpy(out, h1, sizeof(h1));
    // Leaves out the first point of the lower half, which already ends the upper one: 15 + 12
    // doubles make nine points.
    std::memcpy(out + 15, h2 + 3, sizeof(double) * 12);
    const double cs = std::cos(angle), sn = std::sin(angle);
    for (int i = 0; i < 9; ++i)
    {
        double* p = out + 3 * i;
        const double x = p[0], y = p[1], w = p[2];
        // Turning acts on the weighted coordinates as they are, but the centre must be multiplied
        // by the weight.
        p[0] = cs * x - sn * y + w * c.x;
        p[1] = sn * x + cs * y + w * c.y;
    }
}

// Uses the first span alone, and so assumes that the rest of the spline continues the same conic.
bool GeoConicToEllipse(const GeoSplineData* s, GeoPoint* centre, double* ra, double* rb, double* angle)
{
    if (!s || s->n < 3 || s->k != 3)
        return false;
    double piece[9];
    if (!GeoSplineToBezierSpan(s->points, 3, s->knots, 3, 2, piece))
        return false;
    const double w0 = piece[2], w1 = piece[5], w2 = piece[8];
    if (std::fabs(w1) <= GeoTolT() || w0 <= GeoTolT() || w2 <= GeoTolT())
        return false;
    const double w = w1 / std::sqrt(w0 * w2);
    // For an ellipse the normalised middle weight lies between 0 and 1. 1 is a parabola and more a
    // hyperbola, and a negative weight fails here as well because 1 / w is then below 1.
    if (1 / w <= 1 + GeoTolT())
        return false;
    // Standard form (end weights 1, middle weight w); the centre lies on the line from the
    // middle control point through the chord midpoint.
    const GeoPoint P0{piece[0] / w0, piece[1] / w0}, P1{piece[3] / w1, piece[4] / w1},
        P2{piece[6] / w2, piece[7] / w2};
    const GeoPoint M = GeoPointMid(P0, P2);
    const double w2s = w * w;
    // For the quarter circle (1,0), (1,1), (0,1) with w^2 = 0.5 the chord midpoint is (0.5, 0.5),
    // so C = (0.5 - 0.5) / 0.5 = 0 in both coordinates.
    const GeoPoint C{(M.x - w2s * P1.x) / (1 - w2s), (M.y - w2s * P1.y) / (1 - w2s)};
    const GeoPoint S{(0.25 * P0.x + 0.5 * w * P1.x + 0.25 * P2.x) / (0.5 + 0.5 * w),
                     (0.25 * P0.y + 0.5 * w * P1.y + 0.25 * P2.y) / (0.5 + 0.5 * w)};
    // Conjugate semi-diameters a1 (towards the curve's middle) and b1 (along the chord).
    const GeoPoint a1 = GeoVectorSub(S, C);
    const double la = GeoVectorDot(a1, a1);
    if (la <= 0)
        return false;
    // Position of the chord between centre (0) and curve middle (1). The half chord e is sqrt(1 -
    // alpha^2) times its semi-diameter, so f stretches it to full length; in the quarter circle
    // alpha^2 is 0.5 and f about 1.41.
    const double alpha = GeoVectorDot(GeoVectorSub(M, C), a1) / la;
    if (std::fabs(alpha) >= 1)
        return false;
    const GeoPoint e{(P0.x - P2.x) / 2, (P0.y - P2.y) / 2};
    const double f = 1 / std::sqrt(1 - alpha * alpha);
    const GeoPoint b1{e.x * f, e.y * f};
    // Turns the conjugate pair until the two are perpendicular, which makes them the axes. This
    // choice of angle makes A the longer one, so ra is not less than rb.
    const double th = 0.5 * std::atan2(2 * GeoVectorDot(a1, b1), GeoVectorDot(a1, a1) - GeoVectorDot(b1, b1));
    const GeoPoint A{a1.x * std::cos(th) + b1.x * std::sin(th), a1.y * std::cos(th) + b1.y * std::sin(th)};
    const GeoPoint B{-a1.x * std::sin(th) + b1.x * std::cos(th), -a1.y * std::sin(th) + b1.y * std::cos(th)};
    const double lenA = GeoVectorLength(A), lenB = GeoVectorLength(B);
    if (centre)
        *centre = C;
    if (ra)
        *ra = lenA;
    if (rb)
        *rb = lenB;
    if (angle)
    {
        // A circle has no axis of its own: the direction of its first point, where the curve's
        // parameter starts, keeps angles measured from the axis stable.
        const double w0s = s->points[2];
        // Relative to the radius, so the size of the circle does not matter. With equal axes th
        // comes from rounding alone and the direction of A would be arbitrary.
        if (std::fabs(lenA - lenB) <= 1e-9 * lenA && std::fabs(w0s) > GeoTolT())
            *angle = GeoVectorAngle(GeoPoint{s->points[0] / w0s - C.x, s->points[1] / w0s - C.y});
        else
            *angle = GeoVectorAngle(A);
    }
    return true;
}
