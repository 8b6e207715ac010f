/*
 * Edits kernel polylines one grip at a time and maps a region's running grip numbers to a contour
 * and a place in it. An edit first works out the new positions and the bulges of the arcs that
 * touch them, and writes to the polyline only once those bulges are found, so a false return
 * leaves the curve as it was. Arc neighbours bend through middles kept in the CVertexEditList, so
 * one drag has to pass the same list at each step. A successful edit ends by widening the curve's
 * box or resetting its range.
 */
#include "drawgeom/GripSupport.h"

#include "core/Finite.h"
#include "drawgeom/VertexEditList.h"
#include "drawing/CadCurveUtil.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoCurve.h"
#include "platform/ui/StringTable.h"

#include <algorithm>
#include <cmath>

namespace grips
{
bool Segments(const GeoCurve* c, std::vector<CSegment>* out)
{
    return cadcurve::CurveSegments(c, out);
}

bool BulgeThrough(GeoPoint a, GeoPoint m, GeoPoint b, double* bulge)
{
    const double ux = a.x - m.x, uy = a.y - m.y, vx = b.x - m.x, vy = b.y - m.y;
    const double cross = ux * vy - uy * vx;
    const double dot = ux * vx + uy * vy;
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    // Written as !(x >= kZero) so that a NaN distance is refused along with coinciding points.
    if (!(chord >= kZero) || !(std::hypot(ux, uy) >= kZero) || !(std::hypot(vx, vy) >= kZero))
        return false;
    // A bulge is the tangent of a quarter of the sweep, hence (pi - alpha) / 2 below. For a =
    // (0,0), m = (1,-1), b = (2,0) the angle at m is pi/2 and the magnitude tan(pi/4) = 1; side is
    // -2, so the bulge is +1, a counter-clockwise half circle.
    const double alpha = std::fabs(std::atan2(cross, dot)); // angle at m
    // The arc through m measures 2 (pi - alpha); it runs counter-clockwise when m lies right
    // of the chord a -> b.
    const double side = (b.x - a.x) * (m.y - a.y) - (b.y - a.y) * (m.x - a.x);
    const double magnitude = std::tan((kPi - alpha) / 2.0);
    // With m on the chord's line but outside the chord, alpha is 0 and the tangent explodes; the
    // limit turns that into a refusal. With m between a and b, alpha is pi and the result is a
    // straight segment of bulge 0.
    if (!std::isfinite(magnitude) || magnitude > 1e6)
        return false;
    *bulge = side < 0 ? magnitude : -magnitude;
    return std::isfinite(*bulge);
}

namespace
{
int Count(const GeoCurve* c)
{
    // A missing hole curve or one that is not a polyline counts 0, so it takes up no grip numbers.
    return cadcurve::IsPolyline(c) ? cadcurve::SegmentCount(c) : 0;
}

GeoCurve* HoleCurve(CCadObject& o, int j)
{
    CCadObject* h = o.GetRegionHole(j);
    return h ? h->curve.get() : nullptr;
}
} // namespace

bool RegionVertex(CCadObject& o, int i, int* contour, GeoCurve** c, int* local)
{
    if (o.type != CAD_OBJ_REGION || i < 0 || !cadcurve::IsPolyline(o.curve.get()))
        return false;
    const int n = Count(o.curve.get());
    if (i <= n)
    {
        *contour = -1;
        *c = o.curve.get();
        *local = i;
        return true;
    }
    // Subtracting n, not n + 1, makes the hole locals start at 1. With an outline of 4 segments
    // and a first hole of 3, i = 4 is still the outline's closing vertex, i = 5 is local 1 of hole
    // 0 and i = 7 its closing vertex.
    int rest = i - n;
    for (int j = 0; j < o.GetRegionHoleCount(); ++j)
    {
        GeoCurve* h = HoleCurve(o, j);
        const int m = Count(h);
        if (rest <= m && m > 0)
        {
            *contour = j;
            *c = h;
            *local = rest;
            return true;
        }
        rest -= m;
    }
    return false;
}

bool RegionSegment(CCadObject& o, int i, int* contour, GeoCurve** c, int* local)
{
    if (o.type != CAD_OBJ_REGION || i < 0 || !cadcurve::IsPolyline(o.curve.get()))
        return false;
    // Segments count from 0 in each contour, so the comparisons are strict here. With 4 outline
    // segments and a hole of 3, i = 4 is the hole's segment 0 and i = 6 its segment 2.
    int rest = i;
    const int n = Count(o.curve.get());
    if (rest < n)
    {
        *contour = -1;
        *c = o.curve.get();
        *local = rest;
        return true;
    }
    rest -= n;
    for (int j = 0; j < o.GetRegionHoleCount(); ++j)
    {
        GeoCurve* h = HoleCurve(o, j);
        const int m = Count(h);
        if (rest < m)
        {
            *contour = j;
            *c = h;
            *local = rest;
            return true;
        }
        rest -= m;
    }
    return false;
}

bool IsClosedCurve(const GeoCurve* c)
{
    GeoPoint s, e;
    if (!GetContourStartPoint(c, &s) || !GetContourEndPoint(c, &e))
        return false;
    return std::fabs(s.x - e.x) <= kZero && std::fabs(s.y - e.y) <= kZero;
}

namespace
{
GeoPoint At(const GeoPolylineData* d, int k)
{
    return {d->vertices[k].x, d->vertices[k].y};
}

// The middle of segment k as it is now, or as it was at the drag's first move.
GeoPoint RememberedMiddle(const GeoPolylineData* d, int k, CVertexEditList* edit, bool slotA)
{
    // Each drag step rewrites the bulge, so a middle read from the polyline afterwards belongs to
    // the already bent arc. The first call stores the middle in the slot and marks it; later calls
    // return the stored point, and the result does not depend on the steps in between.
    const CSegment s = cadcurve::SegmentFromBulge(At(d, k), d->vertices[k].bulge, At(d, k + 1));
    GeoPoint m = Middle(s);
    if (!edit)
        return m;
    int flag = 0;
    VERTEX* v = slotA ? edit->GetA(&flag) : edit->GetB(&flag);
    if (!v)
        return m;
    if (flag)
        return {v->x, v->y};
    v->x = m.x;
    v->y = m.y;
    if (slotA)
        edit->MarkA();
    else
        edit->MarkB();
    return m;
}

bool IsArc(const GeoPolylineData* d, int k)
{
    return std::fabs(d->vertices[k].bulge) > kZero;
}

void SetVertex(GeoPolylineData* d, int k, GeoPoint p, bool closed)
{
    const int n = d->count - 1;
    d->vertices[k].x = p.x;
    d->vertices[k].y = p.y;
    if (closed && (k == 0 || k == n))
    {
        // The closing vertex repeats vertex 0; n - k names the other of the two, so the contour
        // stays closed.
        d->vertices[n - k].x = p.x;
        d->vertices[n - k].y = p.y;
    }
}
} // namespace

bool MovePolylineVertex(GeoCurve* c, int i, GeoPoint p, CVertexEditList* edit, bool wrap)
{
    GeoPolylineData* d = cadcurve::SingleBlock(c);
    if (!d || d->count < 1 || !Finite(p.x, p.y))
        return false;
    const int n = d->count - 1;
    if (i < 0 || i > n)
        return false;
    const bool closed = wrap && n >= 2 && IsClosedCurve(c);
    // Segment k runs from vertex k to k + 1, so vertex i ends segment i - 1 and starts segment i.
    // On a closed contour of 4 segments, vertex 0 has segment 3 before it and vertex 4 has segment
    // 0 after it; -1 means no neighbour.
    const int prev = i > 0 ? i - 1 : (closed ? n - 1 : -1);
    const int next = i < n ? i : (closed ? 0 : -1);
    const double g = CadTolerance();
    const GeoPoint old = At(d, i);
    GeoPoint q = p;
    GeoPoint midPrev{}, midNext{};
    const bool arcPrev = prev >= 0 && IsArc(d, prev);
    const bool arcNext = next >= 0 && IsArc(d, next);
    if (arcPrev)
    {
        midPrev = RememberedMiddle(d, prev, edit, true);
        // Too close to the arc's far end there is no usable chord, so the vertex stays at its old
        // place and the step still counts as done.
        if (Manhattan(q, At(d, prev)) < g)
            q = old;
    }
    if (arcNext)
    {
        midNext = RememberedMiddle(d, next, edit, false);
        if (Manhattan(q, At(d, next + 1)) < g)
            q = old;
    }
    double bulgePrev = 0, bulgeNext = 0;
    // Both bulges are found before the first write; a failure at the second arc must not leave the
    // first one changed.
    if (arcPrev && !BulgeThrough(At(d, prev), midPrev, q, &bulgePrev))
        return false;
    if (arcNext && !BulgeThrough(q, midNext, At(d, next + 1), &bulgeNext))
        return false;
    // Between straight neighbours a vertex strictly inside the box only widens it; this
    // keeps a drag step on a long outline from walking every vertex again.
    const GeoBox& box = c->box;
    // Widening is valid only if the curve's range covers the whole vertex block and no further
    // block follows.
    const bool fullRange = c->start.t == 0 && c->end.t == n && !d->more;
    const bool inside = old.x > box.xmin && old.x < box.xmax && old.y > box.ymin && old.y < box.ymax;
    SetVertex(d, i, q, closed);
    if (arcPrev)
        d->vertices[prev].bulge = bulgePrev;
    if (arcNext)
        d->vertices[next].bulge = bulgeNext;
    if (fullRange && inside && !arcPrev && !arcNext && !closed)
    {
        c->box.xmin = std::min(c->box.xmin, q.x);
        c->box.xmax = std::max(c->box.xmax, q.x);
        c->box.ymin = std::min(c->box.ymin, q.y);
        c->box.ymax = std::max(c->box.ymax, q.y);
    }
    else
        cadcurve::ResetRange(c);
    return true;
}

bool DragPolylineSegment(GeoCurve* c, int i, GeoPoint dv, CVertexEditList* edit, bool onlyArcs, bool wrap)
{
    GeoPolylineData* d = cadcurve::SingleBlock(c);
    if (!d || !Finite(dv.x, dv.y))
        return false;
    const int n = d->count - 1;
    if (i < 0 || i >= n)
        return false;
    const double g = CadTolerance();
    if (IsArc(d, i))
    {
        const CSegment s = cadcurve::SegmentFromBulge(At(d, i), d->vertices[i].bulge, At(d, i + 1));
        // An arc keeps both end points and changes only its bulge, so its neighbours need no work.
        // The offset applies to the arc's present middle, not to a remembered one, and a middle
        // that would land on an end is left where it is.
        GeoPoint m{s.midX + dv.x, s.midY + dv.y};
        if (Manhattan(m, Start(s)) < g || Manhattan(m, End(s)) < g)
            m = Middle(s);
        double b = 0;
        if (!BulgeThrough(Start(s), m, End(s), &b))
            return false;
        d->vertices[i].bulge = b;
        cadcurve::ResetRange(c);
        return true;
    }
    if (onlyArcs)
        return false;
    const bool closed = wrap && n >= 2 && IsClosedCurve(c);
    const int prev = i > 0 ? i - 1 : (closed ? n - 1 : -1);
    const int next = i + 1 < n ? i + 1 : (closed ? 0 : -1);
    // A straight segment carries both its ends along by the same offset, keeping its length and
    // direction.
    const GeoPoint a{d->vertices[i].x + dv.x, d->vertices[i].y + dv.y};
    const GeoPoint b{d->vertices[i + 1].x + dv.x, d->vertices[i + 1].y + dv.y};
    double bulgePrev = 0, bulgeNext = 0;
    const bool arcPrev = prev >= 0 && IsArc(d, prev);
    const bool arcNext = next >= 0 && IsArc(d, next);
    if (arcPrev)
    {
        const GeoPoint m = RememberedMiddle(d, prev, edit, true);
        // On a two-segment closed contour the arc before is the arc after.
        const GeoPoint from = prev == i + 1 ? b : At(d, prev);
        if (!BulgeThrough(from, m, a, &bulgePrev))
            return false;
    }
    if (arcNext)
    {
        const GeoPoint m = RememberedMiddle(d, next, edit, false);
        const GeoPoint to = next + 1 == i ? a : At(d, next + 1);
        if (!BulgeThrough(b, m, to, &bulgeNext))
            return false;
    }
    SetVertex(d, i, a, closed);
    SetVertex(d, i + 1, b, closed);
    if (arcPrev)
        d->vertices[prev].bulge = bulgePrev;
    if (arcNext)
        d->vertices[next].bulge = bulgeNext;
    cadcurve::ResetRange(c);
    return true;
}

void ArcInfo(CString* info, double radius, double sweepDegrees, double chord, double length)
{
    if (!info)
        return;
    const CString format = LoadResString(62980);
    info->Format(format.GetString(), radius, sweepDegrees, chord, length);
}

bool FirstArc(CCadObject& o, CSegment* out)
{
    // Only the front segment is looked at, so a polyline that begins with an arc passes too; out
    // is written only on success.
    std::vector<CSegment> segs;
    if (!Segments(o.curve.get(), &segs) || segs.empty() || !segs.front().isArc)
        return false;
    *out = segs.front();
    return true;
}
} // namespace grips
