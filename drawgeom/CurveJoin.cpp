// Chaining open curves into polylines, the ordering of closed curves by area, and the small
// container-wide setters used with them.
#include "core/RectD.h"
#include "core/Segment.h"
#include "drawgeom/CurveServices.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoMemory.h"

#include <cmath>
#include <utility>
#include <vector>

namespace
{
// Whether an entity can take part in a chain at all.
bool IsJoinable(CCadObject* o)
{
    if (!o || o->IsErased() || o->IsInfiniteLine() || o->type == CAD_OBJ_POINT)
        return false;
    if (!o->GetGeometry(0))
        return false;
    // A closed curve has no free end to join at.
    return !o->IsClosed();
}

// The same segment travelled the other way. An arc with start angle 30 and sweep 60 becomes start
// 90 and sweep -60, which covers the same points.
CSegment Reversed(const CSegment& s)
{
    CSegment r = s;
    std::swap(r.startX, r.endX);
    std::swap(r.startY, r.endY);
    if (s.isArc)
    {
        r.startAngle = s.startAngle + s.sweep;
        r.sweep = -s.sweep;
    }
    return r;
}

// A new kernel polyline along the drawn curve (arcs stay arcs); null without segments.
GeoCurve* PolylineCopyOfDrawn(CCadObject& o)
{
    // The segments are replayed into a temporary entity and its curve is detached, so the curve
    // outlives tmp and the caller must free it.
    CSegmentPath path;
    if (!o.GetSegments(&path, TRUE) || path.GetSize() == 0)
        return nullptr;
    CCadObject tmp;
    const CSegment* first = path.GetSegment(0);
    tmp.BeginPolyline(first->startX, first->startY);
    for (INT_PTR i = 0; i < path.GetSize(); ++i)
        tmp.AppendSegment(*path.GetSegment(i));
    return tmp.DetachCurve();
}

// Polyline entities keep the join; their own curve must be a kernel polyline.
bool IsPolylineEntity(const CCadObject* o)
{
    return o->type == CAD_OBJ_POLYLINE && o->curve && o->curve->type == GEO_POLYLINE;
}

double Distance(double ax, double ay, double bx, double by)
{
    return std::hypot(ax - bx, ay - by);
}
} // namespace

// p only ever grows at its end. To attach something at its start, p is reversed first, which turns
// the start into the end. The caller picks reverseOther so that the near end of other comes first.
bool JoinToPolyline(CCadObject* p, CCadObject* other, bool reverseFirst, bool reverseOther)
{
    if (!IsPolylineEntity(p) || !other)
        return false;
    if (reverseFirst)
        p->Reverse(p->curve.get());
    if (other->type == CAD_OBJ_LINE)
    {
        double x = 0, y = 0;
        // Only the far end of the line is added, since p already ends at the near one. A gap
        // between the two is absorbed by the new segment.
        if (!other->GetEndPointXY(reverseOther ? 0 : 1, &x, &y))
            return false;
        p->AppendPoint(x, y);
        return true;
    }
    // Arcs and polylines by their segments; open splines and elliptical arcs through the
    // polyline their drawn curve is.
    CSegmentPath path;
    if (!other->GetSegments(&path, TRUE) || path.GetSize() == 0)
        return false;
    const INT_PTR n = path.GetSize();
    for (INT_PTR k = 0; k < n; ++k)
    {
        // Going backwards takes both steps: the segments in reverse order, 2, 1, 0 for three of
        // them, and each one turned round itself.
        const CSegment& s = *path.GetSegment(reverseOther ? n - 1 - k : k);
        p->AppendSegment(reverseOther ? Reversed(s) : s);
    }
    return true;
}

// For each end of curve k, looks for another curve with an end nearer than t. The outputs give
// that curve's index, or -1 for none, and which of its ends matched, 0 for start and 1 for end.
// Both ends may name the same curve.
void CGVKCurves::FindJoinCandidates(double t, const CRectD& box, int k, int* startMatch, int* startMatchEnd,
                                    int* endMatch, int* endMatchEnd, BOOL laterOnly)
{
    *startMatch = *endMatch = -1;
    *startMatchEnd = *endMatchEnd = 0;
    CCadObject* me = GetAt(k);
    double sx = 0, sy = 0, ex = 0, ey = 0;
    if (!me || !me->GetEndPointXY(0, &sx, &sy) || !me->GetEndPointXY(1, &ex, &ey))
        return;
    // The limits start at t and shrink with each match: with t = 0.1, a distance of 0.08 is taken
    // and later replaced by 0.03. The comparison is strict, so a distance of exactly t does not
    // match.
    double bestStart = t, bestEnd = t;
    for (int i = laterOnly ? k + 1 : 0; i < GetSize(); ++i)
    {
        // The search stops once both ends have a match, so a nearer curve further on is not
        // considered.
        if (*startMatch >= 0 && *endMatch >= 0)
            break;
        if (i == k)
            continue;
        CCadObject* c = GetAt(i);
        if (!IsJoinable(c))
            continue;
        CRectD e;
        c->GetExtents(&e);
        e.InflatePercent(t);
        CRectD meet;
        // Curves whose widened extents miss the box are dropped before their end points are
        // fetched.
        if (!meet.IntersectRect(e, box))
            continue;
        double ax = 0, ay = 0, bx = 0, by = 0;
        if (!c->GetEndPointXY(0, &ax, &ay) || !c->GetEndPointXY(1, &bx, &by))
            continue;
        if (const double d = Distance(sx, sy, ax, ay); d < bestStart)
        {
            *startMatch = i;
            *startMatchEnd = 0;
            bestStart = d;
        }
        if (const double d = Distance(sx, sy, bx, by); d < bestStart)
        {
            *startMatch = i;
            *startMatchEnd = 1;
            bestStart = d;
        }
        if (const double d = Distance(ex, ey, ax, ay); d < bestEnd)
        {
            *endMatch = i;
            *endMatchEnd = 0;
            bestEnd = d;
        }
        if (const double d = Distance(ex, ey, bx, by); d < bestEnd)
        {
            *endMatch = i;
            *endMatchEnd = 1;
            bestEnd = d;
        }
    }
}

// Grows one chain at a time, absorbing at most one curve per end in each pass. Indices and the
// size change as curves are absorbed, so both are read afresh each time round. Here n and a
// describe the match at the start, m and b the one at the end.
void CGVKCurves::JoinCurves(double t)
{
    int i = 0;
    while (i < GetSize() - 1)
    {
        CCadObject* o = GetAt(i);
        if (!IsJoinable(o))
        {
            ++i;
            continue;
        }
        CRectD box;
        o->GetExtents(&box);
        box.InflatePercent(t);
        int n = -1, a = 0, m = -1, b = 0;
        FindJoinCandidates(t, box, i, &n, &a, &m, &b, TRUE);
        bool closeAfter = false;
        // One curve matches both ends. It may be appended only once, so the end match is dropped.
        // If it touches with two different ends, the two curves form a ring, which is closed after
        // the join.
        if (n >= 0 && n == m)
        {
            closeAfter = a != b;
            m = -1;
        }
        if (n < 0 && m < 0)
        {
            ++i;
            continue;
        }
        // The chain grows on a Polyline: entity i itself or a new copy of its drawn curve.
        CCadObject* chain = o;
        int replacedId = -1;
        if (!IsPolylineEntity(o))
        {
            // The original entity stays in place until a join succeeds; the copy is what gets
            // extended.
            GeoCurve* copy = o->type == CAD_OBJ_LINE ? nullptr : PolylineCopyOfDrawn(*o);
            if (o->type == CAD_OBJ_LINE)
            {
                double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                o->GetEndPointXY(0, &x0, &y0);
                o->GetEndPointXY(1, &x1, &y1);
                copy = NewPolylineAt(x0, y0);
                PolylineLineTo(copy, x1, y1);
            }
            if (!copy)
            {
                ++i;
                continue;
            }
            const int at =
                AddFromCurve(o->layer, o->color, o->linetype, o->lineweight, o->linetypeScale, copy);
            // The new entity has a curve of its own, so the working copy is released here.
            GeoCurveFree(copy);
            chain = GetAt(at);
            replacedId = o->id;
        }
        bool joined = false;
        // The end is served first, while the chain still runs in its original direction, because
        // the join at the start reverses it. A match on the other curve's end 1 means that curve
        // has to be walked backwards.
        if (m >= 0 && JoinToPolyline(chain, GetAt(m), false, b == 1))
        {
            RemoveAt(m);
            joined = true;
            // Removing m moves later entities down by one: with m = 4 and n = 7, the start match
            // is now at 6.
            if (n > m)
                --n;
        }
        if (n >= 0 && JoinToPolyline(chain, GetAt(n), true, a == 1))
        {
            RemoveAt(n);
            joined = true;
        }
        if (joined && closeAfter)
        {
            double x = 0, y = 0;
            // Repeating the chain's first point at its end closes the ring.
            if (chain->GetEndPointXY(0, &x, &y, chain->curve.get()))
                chain->AppendPoint(x, y);
        }
        // Exactly one of the two survives: the chain if something was joined, the original
        // otherwise. They are found by id because removals may have shifted the indices.
        if (replacedId >= 0)
        {
            if (joined)
                RemoveById(replacedId);
            else
                RemoveAt(IndexOfId(chain->id));
        }
        // After a join the same index is examined again.
        if (!joined)
            ++i;
    }
}

// Only closed polylines trade places; everything else keeps its index. Areas 5, open, 2 sorted
// ascending become 2, open, 5.
void CGVKCurves::SortCurvesByArea(BOOL ascending)
{
    // The pairwise exchanges of the ordering, with each area worked out once.
    const int n = GetSize();
    std::vector<double> area(static_cast<size_t>(n), 0.0);
    std::vector<char> closed(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i)
    {
        CCadObject* o = GetAt(i);
        GeoCurve* c = o->GetGeometry(0);
        if (!c || c->type != GEO_POLYLINE || !o->IsClosed())
            continue;
        closed[static_cast<size_t>(i)] = 1;
        area[static_cast<size_t>(i)] = CCadObject::ContourArea(c, TRUE);
    }
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
        {
            const auto ui = static_cast<size_t>(i), uj = static_cast<size_t>(j);
            if (!closed[ui] || !closed[uj])
                continue;
            if (ascending ? area[uj] < area[ui] : area[uj] > area[ui])
            {
                SwapAt(i, j);
                // The areas move with their entities so that later comparisons stay right. The
                // closed flags need no exchange, since both are 1 here.
                std::swap(area[ui], area[uj]);
            }
        }
}

void CGVKCurves::KeepClosedPolylines()
{
    // The index advances only past an entity that is kept, because RemoveAt brings the next one to
    // the same position. Erased entities are removed too.
    for (int i = 0; i < GetSize();)
    {
        CCadObject* o = GetAt(i);
        if (o->type == CAD_OBJ_POLYLINE && !o->IsErased() && o->IsClosed())
        {
            if (o->GetSegmentCount() > 1)
            {
                double sx = 0, sy = 0, ex = 0, ey = 0;
                if (o->GetEndPointXY(0, &sx, &sy) && o->GetEndPointXY(1, &ex, &ey) &&
                    std::fabs(sx - ex) > 1e-7 && std::fabs(sy - ey) > 1e-7)
                    o->AppendPoint(sx, sy);
            }
            ++i;
            continue;
        }
        RemoveAt(i);
    }
}

int CGVKCurves::SetRegionColorAndTransparencyAll(int color, int transparency)
{
    for (CCadObject* o : *this)
    {
        o->SetRegionFillColor(static_cast<short>(color));
        o->SetRegionTransparency(transparency);
    }
    // The count covers every entity in the container, whatever its type.
    return GetSize();
}
