/*
 * Builds the parallel curve or curves of a line, arc, corner, polyline or spline at a signed
 * distance and appends them to a caller's list. One dispatcher picks a routine by curve type; each
 * routine makes new curves, leaves ownership of them with the list, and returns how many it added,
 * so a result can be zero, one or several pieces. Polylines go through a run builder that reports
 * where the offset broke, and its caller restarts from that vertex until the source is used up.
 * Splines keep their control points and carry the distance as a stored offset, while order-2
 * splines are rebuilt as mitred polygons. Stretches where the offset would run backwards are left
 * out, which is why one source can give several pieces.
 */
#include "geokernel/GeoOffset.h"

#include "geokernel/GeoBulge.h"
#include "geokernel/GeoCurvatureExtremes.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoSegmentIntersect.h"
#include "geokernel/GeoSpline.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// ---- polyline runs ----

bool GeoPolylineOffsetStart(const GeoBulgeSegment* first, double d, GeoPolylineData* out)
{
    // The segment is offset before `out` is cleared, so a collapsing segment returns false and
    // leaves the previous contents of `out` alone.
    GeoBulgeSegment o;
    if (!GeoBulgeOffset(first, d, &o))
        return false;
    GeoPolylineDataClear(out);
    return GeoPolylineDataAppend(out, {o.x0, o.y0}, 0);
}

// Both segments are rewritten only when the result is 1; on the other codes they keep their
// values, and callers may go on using them. `ta` holds crossing parameters on the first segment,
// `tb` on the second, both running 0 to 1.
int GeoOffsetTrimPair(GeoBulgeSegment* prev, GeoBulgeSegment* next)
{
    const double T = GeoTolT();
    double ta[2], tb[2];
    GeoPoint pts[2];
    int m[2];
    const int n = GeoBulgeIntersect(prev, next, ta, tb, pts, m);
    if (n <= 0)
        return -3;
    int pick = 0;
    if (n == 2)
    {
        // The solution that keeps the order of the segments: the later one on the first
        // while the second's parameters run the other way.
        if ((ta[0] - ta[1]) * (tb[0] - tb[1]) >= 0)
            return 0;
        // With ta = {0.2, 0.7} and tb = {0.9, 0.3} the differences are -0.5 and 0.6, so the test
        // above passes and index 1 is taken: the first segment keeps 0 to 0.7 and the second 0.3
        // to 1.
        pick = ta[1] > ta[0] ? 1 : 0;
    }
    // A crossing at the very start of the first segment would leave nothing of it; likewise below,
    // one at the very end of the second would leave nothing of that one.
    if (ta[pick] <= T)
        return -1;
    if (tb[pick] >= 1 - T)
        return -2;
    *prev = GeoBulgeSubSegment(prev, 0, ta[pick]);
    *next = GeoBulgeSubSegment(next, tb[pick], 1);
    return 1;
}

namespace
{

bool lastSegment(const GeoPolylineData* out, GeoBulgeSegment* seg)
{
    // A run holding just its start point has no segment yet, hence the count test.
    return out->count >= 2 && GeoPolylineLastSegment(out, seg);
}

// Replaces the last segment's bulge and end point.
void setLastSegment(GeoPolylineData* out, const GeoBulgeSegment& s)
{
    // A segment's bulge sits on its starting vertex, so changing the last segment touches two
    // vertices. The end vertex gets bulge 0 because nothing starts there yet.
    out->vertices[out->count - 2].bulge = s.bulge;
    out->vertices[out->count - 1] = {s.x1, s.y1, 0};
}

bool appendSegment(GeoPolylineData* out, const GeoBulgeSegment& s)
{
    // Only the end point is stored: the segment's own start is dropped, so the run must already
    // end there, within tolerance.
    return GeoPolylineDataAppend(out, {s.x1, s.y1}, s.bulge);
}

// Arc from the last point, tangent to the last segment, to p.
bool appendTangentArc(GeoPolylineData* out, GeoPoint p)
{
    GeoBulgeSegment last;
    if (!lastSegment(out, &last))
        return GeoPolylineDataAppend(out, p, 0);
    const GeoBulgeSegment arc = GeoBulgeFromTangent({last.x1, last.y1}, GeoBulgeEndTangent(&last), p);
    return GeoPolylineDataAppend(out, p, arc.bulge);
}

} // namespace

// Walks the source segments, offsets each and joins it to what `out` already holds. `d` must not
// be zero, since the turn measure divides by its square; offsetPolyline handles tiny distances
// before calling. The result is an index relative to `v`, and `out` keeps what was built up to the
// break.
int GeoPolylineOffsetBuild(const GeoVertex* v, int count, double d, bool closed, GeoPolylineData* out)
{
    const double T = GeoTolT();
    if (count < 2 || !out)
        return count;
    GeoPolylineDataClear(out);
    bool started = false;
    int firstSeg = -1;
    for (int i = 0; i + 1 < count; ++i)
    {
        const GeoBulgeSegment s{v[i].x, v[i].y, v[i].bulge, v[i + 1].x, v[i + 1].y};
        GeoBulgeSegment o;
        if (!GeoBulgeOffset(&s, d, &o))
            continue; // the segment collapses
        if (!started)
        {
            // When even the first segment can't be stored, returning `count` tells the caller that
            // nothing is left to do, which ends its loop.
            if (!GeoPolylineDataAppend(out, {o.x0, o.y0}, 0) || !appendSegment(out, o))
                return count;
            started = true;
            firstSeg = i;
            continue;
        }
        // V is the source vertex, L the end of the offset so far and S the start of the new offset
        // segment. With no collapsed segment between them, L and S both lie |d| from V.
        const GeoPoint V{v[i].x, v[i].y};
        const GeoVertex& lv = out->vertices[out->count - 1];
        const GeoPoint L{lv.x, lv.y}, S{o.x0, o.y0};
        const GeoPoint sv = GeoVectorSub(S, V), lvv = GeoVectorSub(L, V);
        // The sine of the turn, positive for a right turn. Heading east and then south with d = 1
        // gives L - V = (0, -1) and S - V = (-1, 0), so r = 1; r and d share a sign and the corner
        // is trimmed.
        const double r = GeoVectorCross(sv, lvv) / (d * d);
        const double dot = GeoVectorDot(lvv, sv);
        // The path runs on smoothly, so L and S coincide and no join is needed. The dot product
        // separates this from a path that doubles back, where the sine is near zero too.
        if (std::fabs(r) <= T && dot > 0)
        {
            if (!appendSegment(out, o))
                return i;
            continue;
        }
        // A corner turning towards the offset side overlaps and is trimmed; one turning
        // away leaves a gap that an arc about the vertex fills.
        const bool trimSide = std::fabs(r) > T && (r > 0) == (d > 0);
        const bool reversal = std::fabs(r) <= T;
        if (trimSide || reversal)
        {
            GeoBulgeSegment prev;
            lastSegment(out, &prev);
            GeoBulgeSegment next = o;
            const int res = GeoOffsetTrimPair(&prev, &next);
            if (res == 1)
            {
                // The shortened previous segment has to be written back before the next one is
                // appended, as it is addressed by its place at the end of the run.
                setLastSegment(out, prev);
                if (!appendSegment(out, next))
                    return i;
                continue;
            }
            // A reversal that can't be trimmed falls through to the arc below, but an overlapping
            // corner ends the run. Returning i + 1 leaves this segment out of the next run;
            // returning i makes the next run begin with it.
            if (!reversal)
                return res == 0 || res == -2 ? i + 1 : i;
        }
        if (!appendTangentArc(out, S) || !appendSegment(out, o))
            return i;
    }
    // Closing needs the first source segment to have survived, because vertex 0 of the run is
    // compared with v[0]. Runs that broke earlier have already returned and never get here.
    if (closed && started && firstSeg == 0 && out->count >= 3)
    {
        const GeoVertex& lv = out->vertices[out->count - 1];
        const GeoPoint L{lv.x, lv.y}, F{out->vertices[0].x, out->vertices[0].y}, V{v[0].x, v[0].y};
        const GeoPoint fv = GeoVectorSub(F, V), lvv = GeoVectorSub(L, V);
        const double r = GeoVectorCross(fv, lvv) / (d * d);
        if (std::fabs(r) <= T && GeoVectorDot(lvv, fv) > 0)
            return count;
        GeoBulgeSegment prev, next = GeoPolylineSegmentByIndex(out, 0);
        lastSegment(out, &prev);
        if ((std::fabs(r) <= T || (r > 0) == (d > 0)) && GeoOffsetTrimPair(&prev, &next) == 1)
        {
            setLastSegment(out, prev);
            // Trimming the start of the first segment moves vertex 0 and changes its bulge too,
            // since a shorter arc sweeps a smaller angle.
            out->vertices[0] = {next.x0, next.y0, next.bulge};
            return count;
        }
        appendTangentArc(out, F);
    }
    return count;
}

int GeoPolylineOffsetFrom(const GeoPolylineData* block, int first, double d, GeoPolylineData* out)
{
    if (!block || first < 0 || first >= block->count)
        return 0;
    // The returned count is relative to `first`, not to the start of the block, and the run is
    // treated as open.
    return GeoPolylineOffsetBuild(block->vertices + first, block->count - first, d, false, out);
}

namespace
{

// Takes ownership of `c` in all cases: the list gets it, or it is freed here. Null counts as
// failure, so callers can pass a constructor's result straight in.
bool appendCurve(GeoList* list, GeoCurve* c)
{
    if (!c)
        return false;
    if (!GeoListAppend(list, c))
    {
        GeoCurveFree(c);
        return false;
    }
    return true;
}

// Joins the blocks into one vertex array. Neighbouring blocks share their junction vertex, so
// blocks of 4 and 3 vertices give 6.
std::vector<GeoVertex> flatten(const GeoPolylineData* d)
{
    std::vector<GeoVertex> v;
    for (int b = 0; b < GeoPolylineBlockCount(d); ++b)
    {
        const GeoPolylineData* block = GeoPolylineBlockAt(d, b);
        for (int i = v.empty() ? 0 : 1; i < block->count; ++i)
        {
            // The shared vertex was copied from the end of the previous block, but the bulge of
            // the segment leaving it is stored in this one. In the first block this just rewrites
            // vertex 0's own bulge.
            if (!v.empty() && i == 1 && block->count > 0)
                v.back().bulge = block->vertices[0].bulge; // the junction vertex starts this block
            v.push_back(block->vertices[i]);
        }
    }
    if (!v.empty())
        v.back().bulge = 0;
    return v;
}

// Takes ownership of `run`, freeing it when no curve can be made. The run needs at least two
// vertices.
GeoCurve* polylineCurve(GeoPolylineData* run, const GeoCurve* src)
{
    GeoCurve* c = GeoCurveNew();
    if (!c)
    {
        GeoPolylineDataFreeAll(run);
        return nullptr;
    }
    c->type = GEO_POLYLINE;
    c->data = run;
    c->user = src->user;
    GeoParamSet(0, 0, 0, &c->start);
    // The parameter advances by one per segment, and the index names the segment: 5 vertices end
    // at parameter 4 in segment 3.
    GeoParamSet(run->count - 1, run->count - 2, 0, &c->end);
    GeoCurveUpdateBox(c);
    return c;
}

int offsetPolyline(const GeoCurve* c, double d, GeoList* list)
{
    if (std::fabs(d) <= GeoTolP())
        return appendCurve(list, GeoCurveCopy(c)) ? 1 : 0;
    const std::vector<GeoVertex> v = flatten(static_cast<const GeoPolylineData*>(c->data));
    const int n = int(v.size());
    const bool closed = GeoCurveIsClosed(c);
    int pos = 0, made = 0;
    while (pos < n - 1)
    {
        GeoPolylineData* run = GeoPolylineDataNew(std::max(4, (n - pos) * 3 / 2 + 2));
        if (!run)
            return made;
        const int remaining = n - pos;
        // Only a run starting at the first vertex can cover the whole polyline, so later runs are
        // built as open.
        const int used = GeoPolylineOffsetBuild(v.data() + pos, remaining, d, closed && pos == 0, run);
        if (run->count >= 2)
        {
            if (!appendCurve(list, polylineCurve(run, c)))
                return made;
            ++made;
        }
        else
        {
            GeoPolylineDataFreeAll(run);
        }
        if (used >= remaining)
            break;
        // At least one vertex is consumed per pass, so the loop always ends.
        pos += std::max(used, 1); // the next run starts where this one broke
    }
    return made;
}

int offsetLine(const GeoCurve* c, double d, GeoList* list)
{
    GeoCurve* o = GeoCurveCopy(c);
    if (!o)
        return 0;
    auto* l = static_cast<GeoLineData*>(o->data);
    GeoPoint u;
    if (!GeoVectorNormalize(GeoVectorSub(l->p2, l->p1), &u))
    {
        GeoCurveFree(o);
        return 0;
    }
    // The right-hand normal scaled by d: a line heading (1, 0) with d = 2 moves by (0, -2). A line
    // without length has no normal and was rejected above.
    const GeoPoint shift{d * u.y, -d * u.x};
    GeoCurveTranslate(o, shift);
    return appendCurve(list, o) ? 1 : 0;
}

int offsetArc(const GeoCurve* c, double d, GeoList* list)
{
    GeoCurve* o = GeoCurveCopy(c);
    if (!o)
        return 0;
    auto* a = static_cast<GeoArcData*>(o->data);
    const GeoBulgeSegment s = GeoBulgeOfArc(a);
    const GeoPoint centre = GeoBulgeCentre(&s);
    double radius;
    if (a->degenerate)
    {
        // a point: the arc of radius |d| around it, keeping the sweep
        const double r0 = GeoPointDistance(a->p1, centre);
        // Scaling both points about the centre by |d| / r0 gives radius |d|; the unchanged bulge
        // keeps the sweep. With r0 = 4 and d = 1 the factor is 0.25.
        const double f = r0 > 0 ? std::fabs(d) / r0 : 0;
        a->p1 = GeoVectorAddScaled(centre, f, GeoVectorSub(a->p1, centre));
        a->p2 = GeoVectorAddScaled(centre, f, GeoVectorSub(a->p2, centre));
        a->degenerate = 0;
    }
    else if (GeoBulgeIsStraight(&s))
    {
        GeoBulgeSegment m;
        if (!GeoBulgeOffset(&s, d, &m))
        {
            GeoCurveFree(o);
            return 0;
        }
        a->p1 = {m.x0, m.y0};
        a->p2 = {m.x1, m.y1};
    }
    else
    {
        radius = GeoBulgeRadius(&s);
        // A counter-clockwise arc of radius 5 with d = -2 gets radius 3, so its ends are scaled by
        // 0.6 about the centre. With d = -5 nothing is left of the radius and the arc becomes a
        // point.
        const double r = radius + (a->bulge > 0 ? d : -d); // right of a counter-clockwise arc is outside
        if (r <= GeoTolP())
        {
            // The kept points still define the centre and sweep, which the degenerate branch above
            // needs if this arc is offset again. It is still appended and counted as a curve.
            a->degenerate = 1; // stands for the centre; the stored points stay
        }
        else
        {
            const double f = r / radius;
            a->p1 = GeoVectorAddScaled(centre, f, GeoVectorSub(a->p1, centre));
            a->p2 = GeoVectorAddScaled(centre, f, GeoVectorSub(a->p2, centre));
        }
    }
    GeoCurveUpdateBox(o);
    return appendCurve(list, o) ? 1 : 0;
}

int offsetCorner(const GeoCurve* c, double d, GeoList* list)
{
    // The offset of a corner is an arc of radius |d| about its point, so a distance within
    // tolerance gives no curve, where a polyline would give a copy.
    if (std::fabs(d) <= GeoTolP())
        return 0;
    const auto* k = static_cast<const GeoCornerData*>(c->data);
    GeoPoint u, w;
    if (!GeoVectorNormalize(k->tangentIn, &u) || !GeoVectorNormalize(k->tangentOut, &w))
        return 0;
    const GeoBulgeSegment s = GeoBulgeCornerArc(k->point, d, u, w);
    GeoCurve* a = GeoArcFromBulge({s.x0, s.y0}, {s.x1, s.y1}, s.bulge);
    if (a)
        GeoCurveCopyUserValue(c, a);
    return appendCurve(list, a) ? 1 : 0;
}

// Makes an order-2 spline through the points with unit weights. `knots` must have size + 2
// readable values; as it points into the source's knots at the run's first vertex, points keep
// their source parameters.
GeoCurve* polygonRun(const GeoCurve* src, const std::vector<GeoPoint>& pts, const double* knots)
{
    const int n = int(pts.size());
    GeoSplineData* s = GeoSplineDataNew(n, 2);
    if (!s)
        return nullptr;
    for (int i = 0; i < n; ++i)
    {
        s->points[3 * i] = pts[size_t(i)].x;
        s->points[3 * i + 1] = pts[size_t(i)].y;
        s->points[3 * i + 2] = 1;
    }
    std::memcpy(s->knots, knots, sizeof(double) * size_t(n + 2));
    GeoCurve* c = GeoCurveNew();
    if (!c)
    {
        GeoSplineDataFree(s);
        return nullptr;
    }
    c->type = GEO_SPLINE;
    c->data = s;
    c->user = src->user;
    c->start = {s->knots[1], 1, 0};
    // For order 2 the usable range is knots[1] to knots[n]. Three points have five knots, and the
    // curve runs from knots[1] in span 1 to knots[3] in span 2.
    c->end = {s->knots[n], n - 1, 0};
    GeoCurveUpdateBox(c);
    return c;
}

// An order-2 spline is its control polygon: offset segment by segment with mitred joins.
int offsetPolygon(const GeoCurve* c, double d, GeoList* list)
{
    const double T = GeoTolT();
    const auto* s = static_cast<const GeoSplineData*>(c->data);
    // The stored points belong to the curve without offset, so the distance already held by the
    // spline is added to the new one.
    const double D = s->offset + d;
    const int n = s->n;
    std::vector<GeoPoint> p(static_cast<size_t>(n)), dir(static_cast<size_t>(std::max(n - 1, 0)));
    for (int i = 0; i < n; ++i)
    {
        const double w = s->points[3 * i + 2];
        // Points are stored multiplied by their weight; a weight near zero can't be divided out,
        // and the whole offset is given up.
        if (std::fabs(w) <= T)
            return 0;
        p[size_t(i)] = {s->points[3 * i] / w, s->points[3 * i + 1] / w};
    }
    std::vector<bool> valid(static_cast<size_t>(std::max(n - 1, 0)), true);
    for (int i = 0; i + 1 < n; ++i)
        valid[size_t(i)] = GeoVectorNormalize(GeoVectorSub(p[size_t(i + 1)], p[size_t(i)]), &dir[size_t(i)]);
    auto normal = [&](int i) { return GeoPoint{D * dir[size_t(i)].y, -D * dir[size_t(i)].x}; };
    // Joint at vertex i between segments a and b; false when the polygon turns back.
    auto joint = [&](int i, int a, int b, GeoPoint* q)
    {
        const GeoPoint u = dir[size_t(a)], w = dir[size_t(b)];
        const double cr = GeoVectorCross(u, w);
        // The mitre point is where both shifted lines cross. For u = (1, 0), w = (0, 1) and D = 1
        // it is p + (1, -1), on y = -1 and x = 1 relative to p. Near-parallel segments are kept
        // from this division and use the plain normal.
        if (std::fabs(cr) > T)
        {
            *q = GeoVectorAddScaled(p[size_t(i)], D / cr, GeoVectorSub(u, w));
            return true;
        }
        if (GeoVectorDot(u, w) < 0)
            return false;
        *q = GeoVectorAddScaled(p[size_t(i)], 1, normal(a));
        return true;
    };
    const bool closed = n > 2 && GeoPointsEqual(p[0], p[size_t(n - 1)]) && valid[0] && valid[size_t(n - 2)];
    std::vector<GeoPoint> q(static_cast<size_t>(n));
    std::vector<bool> breakAt(static_cast<size_t>(n), false);
    bool seam = false;
    if (closed)
        seam = joint(0, n - 2, 0, &q[0]);
    if (!seam && valid[0])
        q[0] = GeoVectorAddScaled(p[0], 1, normal(0));
    for (int i = 1; i + 1 < n; ++i)
    {
        if (!valid[size_t(i - 1)] || !valid[size_t(i)] || !joint(i, i - 1, i, &q[size_t(i)]))
        {
            breakAt[size_t(i)] = true;
            if (valid[size_t(i)])
                q[size_t(i)] = GeoVectorAddScaled(p[size_t(i)], 1, normal(i));
        }
    }
    // A closed polygon with a usable seam joint begins and ends at the same mitre point; otherwise
    // both ends are moved along their own segment's normal.
    if (seam)
        q[size_t(n - 1)] = q[0];
    else if (valid[size_t(n - 2)])
        q[size_t(n - 1)] = GeoVectorAddScaled(p[size_t(n - 1)], 1, normal(n - 2));
    // Runs of segments that keep their direction and length.
    int made = 0;
    std::vector<GeoPoint> run;
    int runStart = 0;
    auto flush = [&]()
    {
        if (run.size() >= 2)
        {
            GeoCurve* r = polygonRun(c, run, s->knots + runStart);
            if (appendCurve(list, r))
                ++made;
        }
        run.clear();
    };
    for (int i = 0; i + 1 < n; ++i)
    {
        const GeoPoint e = GeoVectorSub(q[size_t(i + 1)], q[size_t(i)]);
        // When the mitres at both ends pass each other, the offset segment points against its
        // source and is dropped: a length of 2 shortened by 1.5 at each end gives -1.
        const bool ok = valid[size_t(i)] && GeoVectorLength(e) > T && GeoVectorDot(e, dir[size_t(i)]) > 0;
        if (!ok || (breakAt[size_t(i)] && !run.empty()))
        {
            flush();
            if (!ok)
                continue;
        }
        if (run.empty())
        {
            runStart = i;
            run.push_back(breakAt[size_t(i)] ? GeoVectorAddScaled(p[size_t(i)], 1, normal(i)) : q[size_t(i)]);
        }
        run.push_back(q[size_t(i + 1)]);
        if (i + 2 < n && breakAt[size_t(i + 1)])
        {
            // At a break the two sides have different offset points. q holds the one for the
            // outgoing segment, so the run's last point is replaced by the incoming segment's own.
            run.back() = GeoVectorAddScaled(p[size_t(i + 1)], 1, normal(i));
            flush();
        }
    }
    flush();
    return made;
}

double controlCurvature(const GeoSplineData* s, double t, bool* ok)
{
    // Curvature is taken from the curve without its stored offset, because the caller's D already
    // includes that; leaving it in would count it twice.
    GeoSplineData plain = *s;
    plain.offset = 0;
    GeoParam p{t, s->k - 1, 0};
    double k = 0;
    *ok = GeoSplineCurvature(&plain, &p, &k);
    return k;
}

int offsetSpline(const GeoCurve* c, double d, GeoList* list)
{
    auto* s = static_cast<GeoSplineData*>(c->data);
    if (s->k == 2)
        return offsetPolygon(c, d, list);
    if (!GeoSplineEnsureBreaks(s))
        return 0;
    const double D = s->offset + d, T = GeoTolT();
    GeoSplineData plain = *s;
    plain.offset = 0;
    // Check points: the start, the curvature extremes inside, the end. Between two of them
    // the curvature is monotone, so 1 + D k changes sign at most once.
    std::vector<double> checks{c->start.t};
    // Breaks within tolerance of either end are skipped, as the ends are check points themselves.
    // The stored order must be ascending, since neighbours are used as intervals.
    for (int i = 0; i < s->breakCount; ++i)
        if (s->breaks[i].t > c->start.t + T && s->breaks[i].t < c->end.t - T)
            checks.push_back(s->breaks[i].t);
    checks.push_back(c->end.t);
    auto g = [&](double t, double* out)
    {
        bool ok;
        // The offset runs forward where 1 + D k is positive. On a clockwise bend of radius 2, k =
        // -0.5: D = 1 gives 0.5 and is kept, D = 3 gives -0.5 and is cut out. A failed evaluation
        // counts as cut out.
        const double k = controlCurvature(s, t, &ok);
        *out = 1 + D * k;
        return ok;
    };
    std::vector<std::pair<double, double>> intervals;
    double from = 0, prevT = checks[0], prevG;
    bool inside = g(prevT, &prevG) && prevG > 0;
    if (inside)
        from = prevT;
    for (size_t i = 1; i < checks.size(); ++i)
    {
        double gi;
        const bool ok = g(checks[i], &gi);
        const bool now = ok && gi > 0;
        if (now != inside)
        {
            double cusp[4];
            const int found = GeoSplineOffsetCusps(&plain, D, prevT, checks[i], cusp, 4);
            // The sign changed between the two check points, so the piece starts or ends at the
            // cusp; their midpoint stands in when none is found.
            const double at = found > 0 ? cusp[0] : (prevT + checks[i]) / 2;
            if (inside)
                intervals.emplace_back(from, at);
            else
                from = at;
            inside = now;
        }
        prevT = checks[i];
    }
    if (inside)
        intervals.emplace_back(from, c->end.t);
    GeoCurve* first = nullptr;
    int made = 0;
    for (const auto& [a, b] : intervals)
    {
        if (b - a <= T)
            continue;
        // Later pieces are copied from the first one, which already has the added offset and the
        // grown box, so both are applied once. `first` belongs to the list by then and is only
        // read.
        GeoCurve* o = first ? GeoCurveCopy(first) : GeoCurveCopy(c);
        if (!o)
            return made;
        if (!first)
        {
            static_cast<GeoSplineData*>(o->data)->offset += d;
            GeoBoxInflate(&o->box, std::fabs(d));
        }
        GeoParam ps{a, 0, 0}, pe{b, 0, 0};
        // The parameters start with index 0, so their indices are set for a and b before the range
        // is applied.
        GeoCurveFixIndex(o, &ps);
        GeoCurveFixIndex(o, &pe);
        GeoCurveSetRange(o, &ps, &pe);
        if (!appendCurve(list, o))
            return made;
        if (!first)
            first = o;
        ++made;
    }
    return made;
}

} // namespace

int GeoCurveOffset(const GeoCurve* c, double d, GeoList* list)
{
    if (!c || !c->data || !list)
        return 0;
    switch (c->type)
    {
    case GEO_LINE:
        return offsetLine(c, d, list);
    case GEO_ARC:
        return offsetArc(c, d, list);
    case GEO_CORNER:
        return offsetCorner(c, d, list);
    case GEO_POLYLINE:
        return offsetPolyline(c, d, list);
    // All types not named above are treated as splines, so a new curve type needs its own case
    // here.
    default:
        return offsetSpline(c, d, list);
    }
}
