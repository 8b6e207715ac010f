/*
 * Turns parameter ranges of lines, arcs, polylines and splines into runs of points. Arcs are
 * stepped by a rotation whose count is worked out beforehand, while spline spans are halved until
 * they are flat enough. Points are written through `store` into one shared GeoSampleOutput, so a
 * full array makes the whole chain of callers return 0. Where pieces join, the later one runs with
 * `continuing` set and leaves out its start, so a joint appears once. Ranges are given with a <=
 * b, and `backward` changes only the order in which they are walked.
 */
#include "geokernel/GeoSample.h"

#include "geokernel/GeoBernstein.h"
#include "geokernel/GeoBezier.h"
#include "geokernel/GeoBulge.h"
#include "geokernel/GeoSplineUtil.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace
{
// Limits how deep a piece is halved, not how many points come out. At this depth the end point is
// stored whether or not the piece is flat.
constexpr int kMaxDepth = 40;

// When the array is full nothing is changed, so `reached` still belongs to the last stored point.
// `reached` is kept even when the caller wants no parameter array.
bool store(GeoSampleOutput* out, GeoPoint p, double t, int index)
{
    if (out->count >= out->capacity)
        return false;
    out->points[out->count] = p;
    if (out->params)
        out->params[out->count] = GeoParam{t, index, 0};
    out->reached = GeoParam{t, index, 0};
    ++out->count;
    return true;
}
} // namespace

int GeoLineSample(const GeoLineData* l, double a, double b, bool backward, GeoSampleOutput* out,
                  bool continuing)
{
    // Parameters within tolerance of 0 or 1 give the stored end points themselves, free of
    // rounding. Others are blended: with x running from 0 to 8, t = 0.25 gives 0.75 * 0 + 0.25 * 8
    // = 2.
    auto at = [&](double t) -> GeoPoint
    {
        if (std::fabs(t) <= GeoTolT())
            return l->p1;
        if (std::fabs(t - 1) <= GeoTolT())
            return l->p2;
        return {(1 - t) * l->p1.x + t * l->p2.x, (1 - t) * l->p1.y + t * l->p2.y};
    };
    const double first = backward ? b : a, last = backward ? a : b;
    if (!continuing && !store(out, at(first), first, 1))
        return 0;
    return store(out, at(last), last, 1) ? 1 : 0;
}

int GeoBulgeSampleCount(const GeoBulgeSegment* g, double d)
{
    const double w = GeoHypot(g->x1 - g->x0, g->y1 - g->y0);
    // A vanishing chord, a straight segment or a tolerance that is not positive gives one piece,
    // which also keeps the divisions by w and d below defined.
    if (w <= GeoTolP() || GeoBulgeIsStraight(g) || d <= 0)
        return 1;
    const double b = std::fabs(g->bulge);
    const double theta = 4 * std::atan(b);
    double n;
    // The whole arc rises w * b / 2 above its chord, so here even a single chord is within d / 4.
    if (d / 2 >= w * b)
    {
        n = std::floor(std::sqrt(w * theta * (b * b + 1) / (2 * d)) + 1);
    }
    else
    {
        const double s = std::sqrt(2 * d * b / (w * (b * b + 1)));
        // A large tolerance on a strongly curved arc can push s past 1, where asin has no value. A
        // quarter turn is used instead, so a step is never more than a half turn.
        const double phi = s > 1 ? 1.570796326794897 : std::asin(s);
        n = std::floor(theta / (2 * phi) + 1);
    }
    if (n < 1)
        n = 1;
    // Capped before the conversion, as a double too large for int has no defined result.
    if (n > 1e7)
        n = 1e7;
    return int(n);
}

// Samples a whole segment (local 0..1); map(u) gives the stored parameter.
template <class Map>
static int sampleWhole(const GeoBulgeSegment* g, double tol, int index, GeoSampleOutput* out, bool continuing,
                       Map map)
{
    // Sine and cosine are taken once per segment; the loop then turns the radius vector by the
    // step and, alongside it, the half swept angle by half a step. The stored parameter comes from
    // that half angle.
    if (!continuing && !store(out, {g->x0, g->y0}, map(0.0), index))
        return 0;
    const int n = GeoBulgeSampleCount(g, tol);
    if (n > 1)
    {
        const double b = g->bulge;
        const double theta = 4 * std::atan(b);
        const GeoPoint c = GeoBulgeCentre(g);
        const double step = theta / n;
        const double cs = std::cos(step), sn = std::sin(step);
        const double chs = std::cos(step / 2), shs = std::sin(step / 2);
        GeoPoint r{g->x0 - c.x, g->y0 - c.y};
        double ch = 1, sh = 0; // cos and sin of half the swept angle
        // b cannot be zero here, as a zero bulge gives n = 1.
        const double f = (b * b + 1) / (2 * b);
        for (int i = 1; i < n; ++i)
        {
            // Both coordinates are computed from the old r before it is assigned; updating them
            // one at a time would distort the rotation.
            r = {cs * r.x - sn * r.y, sn * r.x + cs * r.y};
            const double nch = ch * chs - sh * shs;
            sh = sh * chs + ch * shs;
            ch = nch;
            // The parameter is not proportional to the angle. With b = 1 and n = 4 the first point
            // has swept 45 degrees, and u = 0.383 / (0.924 + 0.383) = 0.293 rather than 0.25; the
            // second gives exactly the middle, 0.5.
            const double u = sh * f / (ch + b * sh);
            if (!store(out, {c.x + r.x, c.y + r.y}, map(u), index))
                return 0;
        }
    }
    // The end is taken from the segment, not from the rotation, so rounding gathered over the
    // steps does not reach it.
    return store(out, {g->x1, g->y1}, map(1.0), index) ? 1 : 0;
}

int GeoBulgeSample(const GeoBulgeSegment* g, double t0, double t1, double base, int index, bool backward,
                   double tol, GeoSampleOutput* out, bool continuing)
{
    const bool partial = std::fabs(t0) > GeoTolP() || std::fabs(t1 - 1) > GeoTolP();
    GeoBulgeSegment s = partial ? GeoBulgeSubSegment(g, t0, t1) : *g;
    const double b = g->bulge;
    // A cut-out piece is sampled over its own 0..1, so its parameters must be carried back to the
    // whole segment, through the arc relation as they are not linear in the angle.
    auto toSegment = [&](double u) { return partial ? GeoArcParamBetween(b, u, t0, t1) : u; };
    if (GeoBulgeIsStraight(g))
    {
        auto lin = [&](double u) { return t0 + (t1 - t0) * u; };
        const GeoPoint a{s.x0, s.y0}, e{s.x1, s.y1};
        const GeoPoint first = backward ? e : a, last = backward ? a : e;
        if (!continuing && !store(out, first, base + (backward ? t1 : t0), index))
            return 0;
        (void)lin;
        // A straight piece needs only its ends. With t0 = 0.2, t1 = 0.6 and base 3, a backward run
        // stores 3.6 and then 3.2.
        return store(out, last, base + (backward ? t0 : t1), index) ? 1 : 0;
    }
    if (!backward)
        return sampleWhole(&s, tol, index, out, continuing, [&](double u) { return base + toSegment(u); });
    // Going backward samples the reversed segment forward, and 1 - u turns its parameter back into
    // that of the unreversed one.
    const GeoBulgeSegment r = GeoBulgeReverse(&s);
    return sampleWhole(&r, tol, index, out, continuing, [&](double u) { return base + toSegment(1 - u); });
}

// Parameters 0..1 lie on the stored segment (index 0) and 1..2 on its complement (index 1).
int GeoArcSample(const GeoArcData* arc, double a, double b, bool backward, double tol, GeoSampleOutput* out,
                 bool continuing)
{
    const GeoBulgeSegment stored = GeoBulgeOfArc(arc);
    if (arc->degenerate)
    {
        // A degenerate arc gives its centre at both ends of the range, so the two parameters are
        // still reported.
        const GeoPoint c = GeoBulgeCentre(&stored);
        if (!continuing && !store(out, c, backward ? b : a, 0))
            return 0;
        return store(out, c, backward ? a : b, 0) ? 1 : 0;
    }
    const double T = GeoTolT();
    GeoBulgeSegment comp;
    const bool hasComp = GeoBulgeComplement(&stored, &comp);
    // Without a complement the range is cut at 1.
    if (b <= 1 + T || !hasComp)
        return GeoBulgeSample(&stored, a, std::fmin(b, 1.0), 0.0, 0, backward, tol, out, continuing);
    if (a >= 1 - T)
        return GeoBulgeSample(&comp, std::fmax(a - 1, 0.0), b - 1, 1.0, 1, backward, tol, out, continuing);
    if (!backward)
    {
        // The range crosses the joint at 1. For a = 0.5 and b = 1.25 the stored segment runs
        // 0.5..1, then the complement 0..0.25 local; the second call always continues, so the
        // joint is stored once, with the index of the piece walked first.
        if (!GeoBulgeSample(&stored, a, 1.0, 0.0, 0, false, tol, out, continuing))
            return 0;
        return GeoBulgeSample(&comp, 0.0, b - 1, 1.0, 1, false, tol, out, true);
    }
    if (!GeoBulgeSample(&comp, 0.0, b - 1, 1.0, 1, true, tol, out, continuing))
        return 0;
    return GeoBulgeSample(&stored, a, 1.0, 0.0, 0, true, tol, out, true);
}

// `offset` is the parameter of the block's first vertex, and each segment takes one unit after it.
// A range that misses the block counts as completed, with nothing stored.
int GeoPolylinePieceSample(const GeoPolylineData* blk, double offset, double a, double b, bool backward,
                           double tol, GeoSampleOutput* out, bool continuing)
{
    if (blk->count < 1)
        return 1;
    if (blk->count == 1)
    {
        if (continuing)
            return 1;
        return store(out, {blk->vertices[0].x, blk->vertices[0].y}, offset, 0) ? 1 : 0;
    }
    const double la = std::fmax(0.0, a - offset), lb = std::fmin(double(blk->count - 1), b - offset);
    if (lb < la)
        return 1;
    // Taking ceil(lb) - 1 keeps a range that ends on a vertex out of the next segment. With la =
    // 1.5 and lb = 3, segments 1 (from 0.5) and 2 (whole) are sampled.
    const int first = int(std::floor(la)), last = std::min(blk->count - 2, int(std::ceil(lb)) - 1);
    bool cont = continuing;
    auto one = [&](int i)
    {
        const GeoBulgeSegment seg = GeoPolylineSegmentByIndex(blk, i);
        const double u0 = std::fmax(0.0, la - i), u1 = std::fmin(1.0, lb - i);
        if (u1 < u0)
            return 1;
        const int r = GeoBulgeSample(&seg, u0, u1, offset + i, int(offset) + i, backward, tol, out, cont);
        // From the second segment on, the shared vertex is already stored.
        cont = true;
        return r;
    };
    if (!backward)
    {
        for (int i = std::max(first, 0); i <= last; ++i)
            if (!one(i))
                return 0;
    }
    else
    {
        for (int i = last; i >= std::max(first, 0); --i)
            if (!one(i))
                return 0;
    }
    return 1;
}

int GeoPolylineSample(const GeoPolylineData* d, double a, double b, bool backward, double tol,
                      GeoSampleOutput* out, bool continuing)
{
    // The blocks are gathered first so that they can be walked in either order; the arrays hold
    // 1024 of them.
    double offsets[1024];
    const GeoPolylineData* list[1024];
    int n = 0;
    GeoPolylineForEachBlock(d,
                            [&](const GeoPolylineData* blk, double off)
                            {
                                list[n] = blk;
                                offsets[n++] = off;
                                return n < 1024;
                            });
    bool cont = continuing;
    for (int j = 0; j < n; ++j)
    {
        const int i = backward ? n - 1 - j : j;
        const double lo = offsets[i], hi = offsets[i] + list[i]->count - 1;
        if (b < lo - GeoTolT() || a > hi + GeoTolT())
            continue;
        const int before = out->count;
        if (!GeoPolylinePieceSample(list[i], offsets[i], a, b, backward, tol, out, cont))
            return 0;
        // A block may complete without storing a point, and then the next one must still write its
        // own start.
        if (out->count > before)
            cont = true;
    }
    return 1;
}

// p holds four control points of three doubles, of which only x and y are read, so the weights
// must be one. Only the end of a flat piece is stored; its start comes from the piece before or
// from the caller.
int GeoCubicSample(const double* p, double ta, double tb, int span, double tol, GeoSampleOutput* out,
                   int depth)
{
    bool flat = true;
    for (int c = 0; c < 2 && flat; ++c)
    {
        const double d1 = p[c] - 2 * p[3 + c] + p[6 + c];
        const double d2 = p[3 + c] - 2 * p[6 + c] + p[9 + c];
        // Second differences within tol keep each coordinate within 0.75 tol of the chord. Halving
        // divides them by four: from 1.0 with tol 0.01 they fall to 0.25, 0.0625, 0.0156 and
        // 0.0039, so four levels suffice.
        flat = std::fabs(d1) <= tol && std::fabs(d2) <= tol;
    }
    if (flat || depth >= kMaxDepth)
        return store(out, {p[9], p[10]}, tb, span) ? 1 : 0;
    double halves[21];
    GeoBezierSplitHalf(p, 4, 3, halves);
    const double tm = 0.5 * (ta + tb);
    // The halves share their middle point, so seven points fill the 21 doubles and the right half
    // starts at the fourth, double 9. The left half goes first to keep the points in curve order.
    return GeoCubicSample(halves, ta, tm, span, tol, out, depth + 1) &&
                   GeoCubicSample(halves + 9, tm, tb, span, tol, out, depth + 1)
               ? 1
               : 0;
}

int GeoBezierSamplePolynomial(const double* p, int n, double ta, double tb, int span, double tol,
                              GeoSampleOutput* out, int depth)
{
    const double f = GeoPolygonFlatness(p, n);
    // A negative measure is not accepted as flat, so the piece is split further.
    if ((f >= 0 && f <= tol) || depth >= kMaxDepth)
        return store(out, {p[3 * (n - 1)], p[3 * (n - 1) + 1]}, tb, span) ? 1 : 0;
    // Two halves of n points share one, hence 2n - 1 points; n must not exceed GEO_MAX_ORDER.
    double halves[(2 * GEO_MAX_ORDER - 1) * 3];
    GeoBezierSplitHalf(p, n, 3, halves);
    const double tm = 0.5 * (ta + tb);
    return GeoBezierSamplePolynomial(halves, n, ta, tm, span, tol, out, depth + 1) &&
                   GeoBezierSamplePolynomial(halves + 3 * (n - 1), n, tm, tb, span, tol, out, depth + 1)
               ? 1
               : 0;
}

// Splits like the polynomial version, but the end point must be formed by GeoBezierEndPoint, which
// can fail. d is passed unchanged to both halves.
int GeoBezierSampleRational(const double* p, int n, double d, double ta, double tb, int span, double tol,
                            GeoSampleOutput* out, int depth)
{
    const double m = GeoBezierSizeMeasure(p, n);
    if ((m >= 0 && m <= tol) || depth >= kMaxDepth)
    {
        GeoPoint e;
        if (!GeoBezierEndPoint(p, n, d, &e))
            return 1; // a degenerate weight ends the piece without output
        return store(out, e, tb, span) ? 1 : 0;
    }
    double halves[(2 * GEO_MAX_ORDER - 1) * 3];
    GeoBezierSplitHalf(p, n, 3, halves);
    const double tm = 0.5 * (ta + tb);
    return GeoBezierSampleRational(halves, n, d, ta, tm, span, tol, out, depth + 1) &&
                   GeoBezierSampleRational(halves + 3 * (n - 1), n, d, tm, tb, span, tol, out, depth + 1)
               ? 1
               : 0;
}

// The two cheaper routines read x and y as they stand, so they are used only when d is negligible
// and the weights are all one. The start point is not stored here; the caller must have done so.
int GeoBezierSample(const double* p, int n, double d, double ta, double tb, int span, double tol,
                    GeoSampleOutput* out)
{
    if (std::fabs(d) > GeoTolP() || !GeoWeightsAllOne(p, n))
        return GeoBezierSampleRational(p, n, d, ta, tb, span, tol, out, 0);
    if (n == 4)
        return GeoCubicSample(p, ta, tb, span, tol, out, 0);
    return GeoBezierSamplePolynomial(p, n, ta, tb, span, tol, out, 0);
}

int GeoSplineSampleSpans(const GeoSplineData* s, double a, double b, bool backward, double tol,
                         GeoSampleOutput* out, bool continuing)
{
    const int k = s->k;
    // Keeps `piece` within its fixed size; a k outside the range stores nothing and counts as
    // completed.
    if (k < 1 || k > GEO_MAX_ORDER)
        return 1;
    double piece[GEO_MAX_ORDER * 3];
    bool cont = continuing;
    const int lo = k - 1, hi = s->n - 1;
    for (int j = lo; j <= hi; ++j)
    {
        const int i = backward ? hi - (j - lo) : j;
        const double ka = s->knots[i], kb = s->knots[i + 1];
        // Repeated knots give spans of no length, which hold no curve to sample.
        if (kb - ka <= GeoTolT())
            continue;
        const double pa = std::fmax(ka, a), pb = std::fmin(kb, b);
        if (pb <= pa)
            continue;
        if (!GeoSplineSpanPiece(s->points, k, s->knots, 3, i, pa, pb, piece))
            return 1;
        double d = s->offset;
        double ta = pa, tb = pb;
        if (backward)
        {
            // the reversed piece runs the other way, so its right-hand side flips
            for (int q = 0; q < k / 2; ++q)
                for (int c = 0; c < 3; ++c)
                    std::swap(piece[3 * q + c], piece[3 * (k - 1 - q) + c]);
            d = -d;
            // Swapped along with the control points, so the subdivision still runs from the
            // piece's start to its end while the stored parameters descend.
            std::swap(ta, tb);
        }
        if (!cont)
        {
            GeoPoint p0;
            // If no start point can be formed the span is passed over and `cont` stays false, so
            // the next span tries to write the start.
            if (!GeoBezierStartPoint(piece, k, d, &p0))
                continue;
            if (!store(out, p0, ta, i))
                return 0;
            cont = true;
        }
        if (!GeoBezierSample(piece, k, d, ta, tb, i, tol, out))
            return 0;
    }
    return 1;
}

int GeoSplineSample(const GeoSplineData* s, double a, double b, bool backward, double tol,
                    GeoSampleOutput* out, bool continuing)
{
    return GeoSplineSampleSpans(s, a, b, backward, tol, out, continuing);
}

// Only the t values count; the spans are found again from the knots, so the indices in a and b
// have no effect.
int GeoSplineSampleRange(const GeoSplineData* s, const GeoParam* a, const GeoParam* b, bool backward,
                         double tol, GeoSampleOutput* out, bool continuing)
{
    return GeoSplineSampleSpans(s, a->t, b->t, backward, tol, out, continuing);
}
