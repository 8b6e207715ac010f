/*
 * Finds where one curve meets the infinite line through q along u. GeoProbeCurve picks a routine
 * by curve type, and that routine passes its hits through a Sink into the caller's array. Straight
 * pieces and circles are solved directly, splines through polynomial roots or, when offset, by
 * bisection. Hits behind q are reported as well, and so are hits beyond the used part of a line,
 * arc or spline, so the caller has to sort these out. An ambiguous probe returns a negative code
 * at once, whatever has been stored by then.
 */
#include "geokernel/GeoProbe.h"

#include "geokernel/GeoBernstein.h"
#include "geokernel/GeoBulge.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoSplineUtil.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <cmath>
#include <vector>

namespace
{

// The count goes on rising once the array is full, so it can exceed the number of hits stored.
// Code that reads hits back must bound its index by capacity as well as by count.
struct Sink
{
    GeoProbeHit* hits;
    int capacity;
    int count = 0;
    void add(double t, int index, GeoPoint p, int kind)
    {
        if (count < capacity)
            hits[count] = GeoProbeHit{{t, index, 0}, p, kind};
        ++count;
    }
};

// Signed distance of p from the probe line.
double across(GeoPoint p, GeoPoint q, GeoPoint u)
{
    // With u of unit length the cross product is a true distance, negative to the left of u: for q
    // = (0, 0) and u = (1, 0) the point (3, 2) gives 3 * 0 - 2 * 1 = -2.
    return GeoVectorCross(GeoVectorSub(p, q), u);
}

// Infinite line p1 + t (p2 - p1) against the probe; -1 when they coincide.
int lineHit(GeoPoint p1, GeoPoint p2, GeoPoint q, GeoPoint u, double* t)
{
    const GeoPoint d = GeoVectorSub(p2, p1);
    const GeoPoint v{10 * u.x, 10 * u.y}; // the probe's own vector
    const double c = GeoVectorCross(d, v);
    const double l1 = std::fabs(d.x) + std::fabs(d.y), l2 = std::fabs(v.x) + std::fabs(v.y);
    // The limit grows with the shorter vector, so the test depends on the angle and not on the
    // segment's length. Coincident p1 and p2 give 0 <= 0 and end here too, which keeps the
    // division below from a zero c.
    if (std::fabs(c) <= GeoTolP() * std::fmin(l1, l2))
    {
        if (std::fabs(GeoVectorCross(v, GeoVectorSub(p1, q))) <= GeoTolP() * l2)
            return -1;
        return 0;
    }
    *t = -GeoVectorCross(GeoVectorSub(p1, q), v) / c;
    // For p1 = (1, -1), p2 = (5, 2) and a probe along x from the origin, c = 4 * 0 - 3 * 10 = -30
    // and t = -10 / -30 = 1/3, the point (2.33, 0).
    return 1;
}

// Circle against the probe: up to two points, kind 2 for a touching point.
int circleHits(GeoPoint centre, double r, GeoPoint q, GeoPoint u, GeoPoint* pts, int* kinds)
{
    const double d = std::fabs(across(centre, q, u));
    const double delta = r - d;
    if (delta < -GeoTolP())
        return 0;
    // Half the chord: r = 5 and d = 3 give h = 4, one point 4 to each side of the centre's foot on
    // the probe. A probe that misses the circle by no more than the tolerance gets h = 0 and
    // counts as touching.
    const double h = delta > 0 ? std::sqrt(std::fmax(r * r - d * d, 0.0)) : 0;
    const GeoPoint f = GeoVectorAddScaled(q, GeoVectorDot(GeoVectorSub(centre, q), u), u);
    const GeoPoint a = GeoVectorAddScaled(f, h, u), b = GeoVectorAddScaled(f, -h, u);
    if (std::fabs(a.x - b.x) > GeoTolP() || std::fabs(a.y - b.y) > GeoTolP())
    {
        pts[0] = a;
        pts[1] = b;
        kinds[0] = kinds[1] = 1;
        return 2;
    }
    // Two points closer than the tolerance in both coordinates become one touch. Its even kind
    // makes the side test turn the probe instead of counting it.
    pts[0] = GeoPointMid(a, b);
    kinds[0] = 2;
    return 1;
}

// Parameter of a point of the circle on a type-1 arc (0..2: stored half, complement).
double arcParam(const GeoArcData* a, GeoPoint p)
{
    // The half that holds p decides the range: 0.25 along the complement comes back as 1.25. When
    // neither half takes the point the result is -1, and probeArc drops the hit.
    const GeoBulgeSegment s = GeoBulgeOfArc(a);
    double t;
    GeoPoint f;
    if (GeoBulgeProject(&s, p, &t, &f))
        return t;
    GeoBulgeSegment comp;
    if (GeoBulgeComplement(&s, &comp) && GeoBulgeProject(&comp, p, &t, &f))
        return t + 1;
    return -1;
}

int probeArc(const GeoCurve* c, GeoPoint q, GeoPoint u, Sink* out)
{
    const auto* a = static_cast<const GeoArcData*>(c->data);
    GeoPoint centre;
    double r;
    if (a->degenerate || !GeoArcGetCentre(c, &centre) || !GeoArcGetRadius(c, &r))
        return 0;
    GeoPoint pts[2];
    int kinds[2];
    const int n = circleHits(centre, r, q, u, pts, kinds);
    for (int i = 0; i < n; ++i)
    {
        const double t = arcParam(a, pts[i]);
        if (t >= 0)
            out->add(t, t >= 1 ? 1 : 0, pts[i], kinds[i]);
    }
    return 0;
}

int probePolyline(const GeoCurve* c, GeoPoint q, GeoPoint u, Sink* out)
{
    const double T = GeoTolT();
    const int first = out->count;
    // Segment i covers the parameters i to i + 1, so an end at 2.5 or at 3 both give 2 as the last
    // segment. Taking T off first keeps an end a hair above 3 from pulling in segment 3.
    const int last = int(std::ceil(c->end.t - T)) - 1;
    for (int i = std::max(int(std::floor(c->start.t)), 0); i <= last; ++i)
    {
        GeoPoint p1, p2;
        double bulge = 0;
        if (!GeoPolylineGetSegment(c, i, nullptr, &p1, &p2, &bulge, nullptr, nullptr, nullptr))
            break;
        const GeoBulgeSegment s = GeoBulgeFromPoints(p1, bulge, p2);
        // Hits from here on belong to segment i. They are compared below with those of the earlier
        // segments.
        const int before = out->count;
        if (GeoBulgeIsStraight(&s))
        {
            double t;
            const int r = lineHit(p1, p2, q, u, &t);
            if (r < 0)
                return GEO_PROBE_AMBIGUOUS;
            // The margin T at both ends lets a probe through a vertex hit both neighbours, t = 1
            // on segment 0 and t = 0 on segment 1. Both have the parameter 1, which the check
            // below recognises as ambiguous.
            if (r == 1 && t >= -T && t <= 1 + T)
                out->add(i + t, i, GeoVectorAddScaled(p1, t, GeoVectorSub(p2, p1)), 1);
        }
        else
        {
            GeoPoint pts[2];
            int kinds[2];
            const int n = circleHits(GeoBulgeCentre(&s), GeoBulgeRadius(&s), q, u, pts, kinds);
            for (int k = 0; k < n; ++k)
            {
                double t;
                GeoPoint f;
                if (GeoBulgeProject(&s, pts[k], &t, &f))
                    out->add(i + t, i, pts[k], kinds[k]);
            }
        }
        // a probe through a vertex shared by two segments cannot be counted reliably
        for (int k = before; k < out->count && k < out->capacity; ++k)
            for (int j = first; j < before && j < out->capacity; ++j)
                if (std::fabs(out->hits[k].param.t - out->hits[j].param.t) <= T)
                    return GEO_PROBE_AMBIGUOUS;
    }
    return 0;
}

int probeSpline(const GeoCurve* c, GeoPoint q, GeoPoint u, Sink* out)
{
    const auto* s = static_cast<const GeoSplineData*>(c->data);
    const double T = GeoTolT();
    const bool offset = std::fabs(s->offset) > GeoTolP();
    std::vector<double> piece(size_t(s->k) * 3), coeffs(size_t(s->k));
    // Last parameter recorded, kept across spans: a root on the knot between two spans is found by
    // both but stored once.
    double lastT = -INFINITY;
    for (int span = c->start.index; span <= c->end.index && span < s->n; ++span)
    {
        const double ta = s->knots[span], tb = s->knots[span + 1];
        if (tb - ta <= T)
            continue;
        const auto at = [&](double t, GeoPoint* p)
        {
            GeoParam prm{t, span, 0};
            return GeoCurvePointAtParam(c, &prm, p);
        };
        const auto push = [&](double t, int kind)
        {
            GeoPoint p;
            if (std::fabs(t - lastT) > T && at(t, &p))
            {
                out->add(t, span, p, kind);
                lastT = t;
            }
        };
        if (offset)
        {
            // no polynomial form: bracket the sign changes of the distance from the probe
            constexpr int steps = 64;
            GeoPoint p;
            double t0 = ta, f0 = at(ta, &p) ? across(p, q, u) : 0;
            for (int i = 1; i <= steps; ++i)
            {
                const double t1 = ta + (tb - ta) * i / steps;
                const double f1 = at(t1, &p) ? across(p, q, u) : 0;
                if (f0 == 0)
                    push(t0, 1);
                else if (f0 * f1 < 0)
                {
                    double lo = t0, hi = t1, flo = f0;
                    // The sign at lo stays that of flo and the sign at hi differs from it, so the
                    // crossing remains between them while the bracket halves.
                    for (int it = 0; it < 60 && hi - lo > T; ++it)
                    {
                        const double mid = (lo + hi) / 2;
                        const double fm = at(mid, &p) ? across(p, q, u) : 0;
                        if ((fm < 0) == (flo < 0))
                        {
                            lo = mid;
                            flo = fm;
                        }
                        else
                        {
                            hi = mid;
                        }
                    }
                    push((lo + hi) / 2, 1);
                }
                t0 = t1;
                f0 = f1;
            }
            continue;
        }
        if (!GeoSplineToBezierSpan(s->points, s->k, s->knots, 3, span, piece.data()))
            continue;
        for (int j = 0; j < s->k; ++j)
        {
            // Control points are homogeneous (x, y, weight). Multiplying the distance from the
            // probe by the weight removes the division and leaves a polynomial with the same
            // zeros. For (6, 4, 2), q = (1, 1) and u = (1, 0), X = 4, Y = 2 and the coefficient is
            // -2: distance -1 times weight 2.
            const double X = piece[3 * j] - q.x * piece[3 * j + 2];
            const double Y = piece[3 * j + 1] - q.y * piece[3 * j + 2];
            coeffs[j] = X * u.y - Y * u.x;
        }
        double roots[GEO_MAX_BERNSTEIN];
        int mult[GEO_MAX_BERNSTEIN];
        const int n = GeoBernsteinRootsArray(coeffs.data(), s->k, roots, mult, GEO_MAX_BERNSTEIN);
        if (n < 0)
            return GEO_PROBE_AMBIGUOUS;
        // Roots are fractions of the span: 0.25 between knots 2 and 4 becomes 2.5. The
        // multiplicity serves as the kind, so a double root counts as a touch and a triple one as
        // a crossing.
        for (int i = 0; i < n; ++i)
            push(ta + roots[i] * (tb - ta), mult[i]);
    }
    return 0;
}

} // namespace

int GeoProbeCurve(const GeoCurve* c, GeoPoint q, GeoPoint u, GeoProbeHit* hits, int capacity)
{
    if (!c || !c->data)
        return 0;
    Sink out{hits, capacity};
    int r = 0;
    switch (c->type)
    {
    case GEO_LINE:
    {
        const auto* l = static_cast<const GeoLineData*>(c->data);
        double t;
        r = lineHit(l->p1, l->p2, q, u, &t);
        if (r < 0)
            return GEO_PROBE_AMBIGUOUS;
        if (r == 1)
            out.add(t, 1, GeoVectorAddScaled(l->p1, t, GeoVectorSub(l->p2, l->p1)), 1);
        r = 0;
        break;
    }
    case GEO_ARC:
        r = probeArc(c, q, u, &out);
        break;
    case GEO_POLYLINE:
        r = probePolyline(c, q, u, &out);
        break;
    case GEO_CORNER:
        break;
    default:
        // Every type without a case of its own is read as spline data, so a new type with other
        // data needs its own case.
        r = probeSpline(c, q, u, &out);
        break;
    }
    if (r < 0)
        return r;
    // A result equal to capacity may mean that hits were left out; probeOnce then enlarges its
    // buffer and asks again.
    return out.count < capacity ? out.count : capacity;
}
