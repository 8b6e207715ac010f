// Intersections between entities, reversal, nearest points and containment tests.
#include "core/RectD.h"
#include "core/Segment.h"
#include "drawing/CadCurveUtil.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoIntersect.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoVector.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace cadcurve;

// Works out where entities cross, which points lie inside them, and where their nearest,
// perpendicular, tangent and end points fall, and it also reverses or extends curves. Crossing
// points all come from IntersectCurves, which appends the kernel's hits to the caller's list and
// leaves that list alone when a curve is null or has a type outside 0 to 7. CCadObject::Intersect
// picks the curves of two entities and feeds them to it. The containment tests cast a ray, collect
// hits the same way and judge by odd or even count, while the perpendicular search intersects arcs
// with lines through their centres.
void IntersectCurves(const GeoCurve* a, const GeoCurve* b, CVertexList* out, BOOL all)
{
    if (!a || !b || !out || a->type < 0 || a->type > 7 || b->type < 0 || b->type > 7)
        return;
    GeoList* list = GeoListNew();
    if (!list)
        return;
    if (all)
        GeoCurvesIntersectAll(a, b, list);
    else
        GeoCurvesIntersect(a, b, list);
    for (GeoListNode* n = GeoListFirst(list); n; n = GeoNodeNext(n))
    {
        const auto* rec = static_cast<const GeoIntersection*>(GeoNodeData(n));
        out->AddVertex(rec->point.x, rec->point.y, 1);
    }
    GeoIntersectionListFree(list);
}

namespace
{
// The curve an entity brings to an intersection; extended ones are kept alive in `hold`.
GeoCurve* IntersectionCurve(CCadObject* e, BOOL extend, GeoCurvePtr* hold, CCadObject* holdEntity)
{
    // Construction lines supply geometry 1, other entities geometry 0. This pointer is also the
    // fallback whenever no extended curve can be built.
    GeoCurve* c = e->type == CAD_OBJ_CONSTRUCTION_LINE ? e->GetGeometry(1) : e->GetGeometry(0);
    if (!extend || !c)
        return c;
    if (e->type == CAD_OBJ_ARC)
    {
        CSegment s;
        if (e->GetSegment(&s, 0, FALSE, e->curve.get()) && s.isArc)
        {
            hold->reset(GeoArcNew({s.centerX, s.centerY}, s.radius, s.startAngle, std::fabs(s.sweep),
                                  s.sweep >= 0 ? 1 : -1));
            if (*hold)
                return hold->get();
        }
        return c;
    }
    // The returned curve belongs to holdEntity, so the caller must keep that object alive while
    // the curve is in use. The negative length asks SetExtendedCopy to choose the extension
    // itself.
    if (e->type == CAD_OBJ_POLYLINE)
    {
        if (holdEntity->SetExtendedCopy(e, -1))
            return holdEntity->curve.get();
    }
    return c;
}

bool IsZeroLengthLine(const GeoCurve* c)
{
    // Null and curves other than lines count as "not zero length", so the caller goes on with them
    // and IntersectCurves deals with a null.
    if (!c || c->type != GEO_LINE || !c->data)
        return false;
    const auto* l = static_cast<const GeoLineData*>(c->data);
    // Below the length under which SetLine makes a point instead.
    return std::hypot(l->p2.x - l->p1.x, l->p2.y - l->p1.y) < kZero;
}

// Inner contours of a region, or the text outline of a dimension.
std::vector<GeoCurve*> ExtraCurves(CCadObject* e)
{
    // The list is empty for entities without data and for types other than regions and dimensions.
    // Its pointers are borrowed from e->data and must not be freed by the caller.
    std::vector<GeoCurve*> out;
    if (!e->data)
        return out;
    if (e->type == CAD_OBJ_REGION)
    {
        for (int i = 0; i < e->data->GetInnerContourCount(); ++i)
            if (GeoCurve* h = e->data->GetInnerContour(i))
                out.push_back(h);
    }
    else if (e->type >= CAD_OBJ_DIM_LINEAR && e->type <= CAD_OBJ_DIM_RADIAL)
    {
        if (GeoCurve* t = e->data->GetTextOutline())
            out.push_back(t);
    }
    return out;
}
} // namespace

void CCadObject::Intersect(CCadObject* other, CVertexList* out, BOOL extend)
{
    if (!other || !out)
        return;
    // These locals own any extended curves that a and b point to, so they have to live until the
    // last IntersectCurves call below.
    GeoCurvePtr holdA, holdB;
    CCadObject extA, extB;
    GeoCurve* a = IntersectionCurve(this, extend, &holdA, &extA);
    GeoCurve* b = IntersectionCurve(other, extend, &holdB, &extB);
    // A line without length crosses nothing, extended or not.
    if (IsZeroLengthLine(a) || IsZeroLengthLine(b))
        return;
    IntersectCurves(a, b, out, extend);
    // Inner contours take part here, which is what lets ContainsPoint treat a hole in a region as
    // outside. Hits are appended to those already in the list, so a point found on two curves can
    // appear twice.
    for (GeoCurve* extra : ExtraCurves(this))
        IntersectCurves(extra, b, out, extend);
    for (GeoCurve* extra : ExtraCurves(other))
        IntersectCurves(a, extra, out, extend);
}

BOOL CCadObject::SetExtendedCopy(CCadObject* source, double length)
{
    Clear(FALSE, FALSE);
    if (!source || source == this)
        return FALSE;
    GeoCurve* c = source->GetGeometry(0);
    if (!IsPolyline(c) || !std::isfinite(length))
        return FALSE;
    // A negative length means ten times the source's own length at each end. A straight run from
    // (0,0) to (10,0) thus becomes one from (-100,0) to (110,0).
    if (length < 0)
        length = 10 * source->GetLength();
    std::vector<CSegment> segs;
    GeoPoint s, e;
    double a = 0, b = 0;
    if (!ToSegments(c, &segs) || segs.empty() || !GetContourStartPoint(c, &s) || !GetContourEndPoint(c, &e) ||
        !source->GetEndAngle(0, &a, c) || !source->GetEndAngle(1, &b, c))
        return FALSE;
    // The end angles give the direction of travel, so the lead-in is found by stepping backwards
    // from the start and the lead-out by stepping forwards from the end. Both are straight (bulge
    // 0) and follow the tangent there.
    segs.insert(segs.begin(),
                SegmentFromBulge({s.x - length * std::cos(a), s.y - length * std::sin(a)}, 0.0, s));
    segs.push_back(SegmentFromBulge(e, 0.0, {e.x + length * std::cos(b), e.y + length * std::sin(b)}));
    type = CAD_OBJ_POLYLINE;
    // The first point must be in place before the loop, which adds each segment onto the end of
    // what is already there.
    AppendPoint(segs.front().startX, segs.front().startY);
    for (const CSegment& g : segs)
        AppendSegment(g);
    return curve != nullptr;
}

void CCadObject::Reverse(GeoCurve* c)
{
    // With no curve given, the entity's main geometry is reversed in place. Only lines and
    // polylines that SingleBlock accepts are changed; anything else returns silently as it was.
    if (!c)
        c = GetGeometry(0);
    if (!c || !c->data)
        return;
    if (c->type == GEO_LINE)
    {
        auto* l = static_cast<GeoLineData*>(c->data);
        std::swap(l->p1, l->p2);
        return;
    }
    GeoPolylineData* d = SingleBlock(c);
    if (!d || d->count < 2)
        return;
    const int n = d->count - 1;
    // A copy is needed because the loops overwrite vertices that are still to be read.
    std::vector<GeoVertex> v(d->vertices, d->vertices + d->count);
    for (int j = 0; j <= n; ++j)
    {
        d->vertices[j].x = v[static_cast<size_t>(n - j)].x;
        d->vertices[j].y = v[static_cast<size_t>(n - j)].y;
    }
    // A bulge belongs to the segment that starts at its vertex, so bulges shift by one against the
    // points and change sign as the arcs are now walked the other way. Vertices A, B, C with
    // bulges 0.5, 0, 0 become C, B, A with bulges 0, -0.5, 0.
    for (int j = 0; j < n; ++j)
        d->vertices[j].bulge = -v[static_cast<size_t>(n - 1 - j)].bulge;
    d->vertices[n].bulge = v[static_cast<size_t>(n)].bulge;
}

void CCadObject::ReverseAfterMirror()
{
    // Without a curve nothing is touched, not even the grips; otherwise the grips are dropped at
    // the end for every type, including those the switch passes over.
    if (!curve)
        return;
    switch (type)
    {
    case CAD_OBJ_LINE:
    {
        GeoPoint a, b;
        if (GetEndPoint(0, &a, curve.get()) && GetEndPoint(1, &b, curve.get()))
        {
            // Both ends are read into locals first, so the line can be rebuilt from them in
            // swapped order.
            VERTEX p, q;
            p.x = b.x;
            p.y = b.y;
            q.x = a.x;
            q.y = a.y;
            SetLine(p, q, CAD_OBJ_LINE);
        }
        break;
    }
    case CAD_OBJ_ARC:
    case CAD_OBJ_POLYLINE:
        Reverse(curve.get());
        break;
    case CAD_OBJ_SPLINE:
    {
        CCadSplineData* s = GetSplineData();
        if (!s)
            break;
        CVertexList points;
        for (INT_PTR i = s->points.GetSize() - 1; i >= 0; --i)
            points.AddCopy(s->points[i]);
        const int closed = s->closed, tangents = s->hasTangents;
        // Travelling backwards swaps the end tangents and flips both. Start (1,0) and end (0,1)
        // become start (0,-1) and end (-1,0).
        const GeoPoint st{-s->endTangentX, -s->endTangentY}, et{-s->startTangentX, -s->startTangentY};
        if (closed)
            SetSplineFromList(&points);
        else if (tangents)
            SetSplineFromPoints(&points, st, et);
        else
            SetSpline(&points);
        break;
    }
    case CAD_OBJ_ELLIPTICAL_ARC:
    {
        // The entity's own curve keeps its direction here; only the derived polyline is stored
        // reversed. If it cannot be built, derivedCurve stays empty.
        derivedCurve.reset();
        GeoCurvePtr built(BuildDerivedCurve(curve.get()));
        if (built)
            derivedCurve.reset(ReversePolylineCurve(built.get()));
        break;
    }
    case CAD_OBJ_PATH_TEXT:
        Reverse(curve.get());
        InvalidateCache();
        break;
    default:
        break;
    }
    type2Grips.RemoveAll();
}

GeoCurve* ReversePolylineCurve(const GeoCurve* c)
{
    // Builds a new curve by walking the segments from last to first and leaves the input
    // unchanged. The caller owns the result, which is null when the input is no polyline or has no
    // segments.
    std::vector<CSegment> segs;
    if (!IsPolyline(c) || !ToSegments(c, &segs) || segs.empty())
        return nullptr;
    CCadObject tmp;
    tmp.type = CAD_OBJ_POLYLINE;
    tmp.AppendPoint(segs.back().endX, segs.back().endY);
    for (size_t i = segs.size(); i-- > 0;)
    {
        const CSegment& s = segs[i];
        if (s.isArc)
            tmp.AppendSegment(s, TRUE);
        else
            tmp.AppendPoint(s.startX, s.startY);
    }
    GeoPoint start;
    if (GetContourStartPoint(c, &start))
        tmp.AppendPoint(start.x, start.y);
    return tmp.DetachCurve();
}

BOOL CCadObject::GetNearestPoint(double x, double y, double* outX, double* outY, double* angle, GeoCurve* c)
{
    int seg = 0;
    double par = 0;
    // The segment index and parameter are required by neither caller nor result here, so they go
    // into throwaway locals.
    return GetNearestPointParam(x, y, outX, outY, angle, &seg, &par, c);
}

BOOL CCadObject::GetNearestPointParam(double x, double y, double* outX, double* outY, double* angle,
                                      int* segment, double* parameter, GeoCurve* c)
{
    if (!c)
        c = GetGeometry(0);
    if (!c || !std::isfinite(x) || !std::isfinite(y))
        return FALSE;
    GeoParam p{0, 0, 0};
    // The kernel first locates the parameter nearest to the point, then evaluates position and
    // tangent there. Outputs are written only after both steps succeed, so a failure leaves them
    // as they were, and each of them may be null.
    if (!GeoCurveLocatePoint(c, {x, y}, &p, nullptr))
        return FALSE;
    GeoPoint pt, tan;
    if (!GeoCurveEvalTangent(c, &p, &pt, &tan))
        return FALSE;
    if (outX)
        *outX = pt.x;
    if (outY)
        *outY = pt.y;
    // The angle is the tangent direction in radians, between -pi and pi.
    if (angle)
        *angle = std::atan2(tan.y, tan.x);
    if (segment)
        *segment = p.index;
    if (parameter)
        *parameter = p.t;
    return TRUE;
}

BOOL CCadObject::GetPointAtDistance(double d, double* x, double* y, double* angle, GeoCurve* c)
{
    // Measures along the curve from its start. x and y must be valid pointers, while angle may be
    // null.
    if (!c)
        c = GetGeometry(0);
    std::vector<CSegment> segs;
    if (!IsPolyline(c) || !std::isfinite(d) || !ToSegments(c, &segs) || segs.empty())
        return FALSE;
    const double T = CadTolerance();
    const double L = GeoCurveLength(c);
    // Negative distances also land here and give the start point.
    if (d < T)
    {
        GeoPoint s;
        double a = 0;
        GetContourStartPoint(c, &s);
        GetEndAngle(0, &a, c);
        *x = s.x;
        *y = s.y;
        if (angle)
            *angle = a;
        return TRUE;
    }
    // Handled apart because the loop needs a segment strictly longer than what remains, which
    // rounding at the very end could deny.
    if (std::fabs(L - d) < T)
    {
        GeoPoint e;
        double a = 0;
        GetContourEndPoint(c, &e);
        GetEndAngle(1, &a, c);
        *x = e.x;
        *y = e.y;
        if (angle)
            *angle = a;
        return TRUE;
    }
    double remaining = d;
    for (const CSegment& s : segs)
    {
        const double len = s.Length();
        // With segments of length 3 and 4 and d = 5, the first leaves 2 remaining and the point
        // lies 2 into the second. A distance that ends exactly on a joint goes to the start of the
        // next segment.
        if (len > remaining)
        {
            double px = 0, py = 0;
            if (!s.PointAtDistance(remaining, px, py))
                return FALSE;
            double fx = px, fy = py, a = 0;
            // The nearest-point query supplies the tangent angle and puts the result on the curve
            // itself.
            if (!GetNearestPoint(px, py, &fx, &fy, &a, c))
                return FALSE;
            *x = fx;
            *y = fy;
            if (angle)
                *angle = a;
            return TRUE;
        }
        remaining -= len;
    }
    // Reached when d runs past the end by more than the tolerance.
    return FALSE;
}

namespace
{
// Odd count of distinct crossings: inside.
BOOL OddCrossings(CVertexList& hits)
{
    // Sorting brings coinciding hits together, since the loop compares only neighbours. It
    // reorders the caller's list.
    hits.SortByX(TRUE);
    int count = 0;
    for (INT_PTR i = 0; i < hits.GetSize(); ++i)
    {
        // A ray through a joint can hit both adjoining segments at one point, which must count
        // once. Hits at (2,1), (2,1) and (7,5) make two crossings, so the point is outside.
        if (i > 0 && std::hypot(hits[i]->x - hits[i - 1]->x, hits[i]->y - hits[i - 1]->y) < kZero)
            continue;
        ++count;
    }
    return count % 2 == 1;
}
} // namespace

BOOL CCadObject::ContainsPoint(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return FALSE;
    CRectD r;
    GetExtents(&r);
    // The ray ends to the right of the extents by their width plus height, so its far end is
    // outside the entity. For extents 0 to 10 both ways and the point (5,5), s is 20 and the ray
    // runs to about (30, 21.2). Its slant keeps it from running along horizontal edges.
    const double s = r.Width() + r.Height();
    CCadObject ray;
    VERTEX a, b;
    a.x = x;
    a.y = y;
    b.x = r.right + s;
    b.y = y + 0.8103727714748784 * s;
    ray.SetLine(a, b, CAD_OBJ_LINE);
    CVertexList hits;
    Intersect(&ray, &hits, FALSE);
    return OddCrossings(hits);
}

BOOL CCadObject::CurveContainsPoint(const GeoCurve* outline, double x, double y)
{
    if (!outline || !std::isfinite(x) || !std::isfinite(y))
        return FALSE;
    CRectD r;
    GetExtents(&r);
    const double s = (outline->box.xmax - outline->box.xmin) + (outline->box.ymax - outline->box.ymin);
    // The ray's reach starts from this entity's right edge, so the answer relies on the outline
    // lying within this entity's extents. If no ray can be made, there are no hits and the result
    // is FALSE.
    GeoCurvePtr ray(GeoLineNew({x, y}, {r.right + s, y + 0.008103727714748784 * s}));
    CVertexList hits;
    IntersectCurves(outline, ray.get(), &hits, FALSE);
    return OddCrossings(hits);
}

BOOL CCadObject::ContainsObject(CCadObject* other)
{
    GeoPoint s;
    // A start point inside plus no crossing means the whole curve stays inside. Touching the
    // boundary yields a hit and so counts as not contained.
    if (!other || !other->GetEndPoint(0, &s) || !ContainsPoint(s.x, s.y))
        return FALSE;
    if (other->type == CAD_OBJ_POINT)
        return TRUE;
    CVertexList hits;
    Intersect(other, &hits, FALSE);
    return hits.GetSize() == 0;
}

BOOL CCadObject::GetPerpendicularPoint(double bx, double by, double cx, double cy, double* outX, double* outY)
{
    if (!std::isfinite(bx) || !std::isfinite(by) || !std::isfinite(cx) || !std::isfinite(cy))
        return FALSE;
    // (bx, by) is the point the perpendicular is dropped from; (cx, cy) only chooses among several
    // feet. Distances are compared squared, and on a tie the earlier candidate stays.
    double best = 1e9;
    bool found = false;
    GeoPoint winner{0, 0};
    auto candidate = [&](GeoPoint p)
    {
        if (std::fabs(p.x - cx) > 1e9 || std::fabs(p.y - cy) > 1e9)
            return;
        const double d = (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy);
        if (d < best)
        {
            best = d;
            winner = p;
            found = true;
        }
    };
    auto lineFoot = [&](GeoPoint a, GeoPoint b)
    {
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        if (!(len2 > 0))
            return;
        // s is the position of the foot along the segment, and feet beyond either end are dropped.
        // From (3,4) onto (0,0)-(10,0), s is 30/100 = 0.3 and the foot is (3,0).
        const double s = ((bx - a.x) * dx + (by - a.y) * dy) / len2;
        if (s >= 0 && s <= 1)
            candidate({a.x + s * dx, a.y + s * dy});
    };
    auto circleFeet = [&](const GeoCurve* circle, GeoPoint centre, double radius)
    {
        // A perpendicular to an arc passes through its centre, so the feet are where the line from
        // the base point through the centre meets the arc. Intersecting with the arc itself leaves
        // out feet beyond its sweep.
        CCadObject line;
        line.SetExtendedLine({bx, by}, centre, radius);
        CVertexList hits;
        IntersectCurves(circle, line.curve.get(), &hits, FALSE);
        for (INT_PTR i = 0; i < hits.GetSize(); ++i)
            candidate({hits[i]->x, hits[i]->y});
    };
    switch (type)
    {
    case CAD_OBJ_LINE:
    {
        GeoPoint a, b;
        if (GetEndPoint(0, &a, curve.get()) && GetEndPoint(1, &b, curve.get()))
            lineFoot(a, b);
        break;
    }
    case CAD_OBJ_CIRCLE:
    {
        GeoPoint c;
        double r = 0;
        if (curve && GeoArcGetCentre(curve.get(), &c) && GeoArcGetRadius(curve.get(), &r))
        {
            CCadObject line;
            VERTEX p, q;
            // The line must cross the whole circle from wherever the base point is. |dx| + |dy| is
            // never less than the true distance, and 10 * r carries it past the far side: with the
            // centre 3 across and 4 up and r = 1, e is 17 while the far side is 6 away. Both feet
            // become candidates.
            const double e = std::fabs(c.x - bx) + std::fabs(c.y - by) + 10 * r;
            const double th = std::atan2(c.y - by, c.x - bx);
            p.x = bx + e * std::cos(th);
            p.y = by + e * std::sin(th);
            q.x = bx - e * std::cos(th);
            q.y = by - e * std::sin(th);
            line.SetLine(p, q, CAD_OBJ_LINE);
            CVertexList hits;
            IntersectCurves(curve.get(), line.curve.get(), &hits, FALSE);
            for (INT_PTR i = 0; i < hits.GetSize(); ++i)
                candidate({hits[i]->x, hits[i]->y});
        }
        break;
    }
    case CAD_OBJ_SPLINE:
    case CAD_OBJ_ELLIPSE:
    case CAD_OBJ_ELLIPTICAL_ARC:
    case CAD_OBJ_SMART_SHAPE:
    {
        CVertexList v;
        GeoCurve* c = GetGeometry(0);
        if (!GetPolylineVertices(&v, c))
            break;
        // Repeating the first vertex lets the arcs below cover the closing span too.
        if (IsClosed() && v.GetSize() > 0)
            v.AddCopy(v[0]);
        // The curve is approximated by an arc through each run of three neighbouring vertices, so
        // five vertices give up to three overlapping arcs. The feet found are therefore those of
        // the arcs, not of the exact curve.
        for (INT_PTR i = 0; i + 2 < v.GetSize(); ++i)
        {
            CSegment arc;
            if (!GetArcSegmentThroughPoints(&arc, {v[i]->x, v[i]->y}, {v[i + 1]->x, v[i + 1]->y},
                                            {v[i + 2]->x, v[i + 2]->y}))
                continue;
            GeoCurvePtr k(GeoArcNew({arc.centerX, arc.centerY}, arc.radius, arc.startAngle,
                                    std::fabs(arc.sweep), arc.sweep >= 0 ? 1 : -1));
            if (k)
                circleFeet(k.get(), {arc.centerX, arc.centerY}, arc.radius);
        }
        break;
    }
    case CAD_OBJ_POINT:
        break;
    default:
    {
        std::vector<CSegment> segs;
        if (!ToSegments(GetGeometry(0), &segs))
            break;
        for (const CSegment& s : segs)
        {
            if (s.isArc)
            {
                GeoCurvePtr k(GeoArcNew({s.centerX, s.centerY}, s.radius, s.startAngle, std::fabs(s.sweep),
                                        s.sweep >= 0 ? 1 : -1));
                if (k)
                    circleFeet(k.get(), {s.centerX, s.centerY}, s.radius);
            }
            else
            {
                lineFoot(StartOf(s), EndOf(s));
            }
        }
        break;
    }
    }
    if (!found)
        return FALSE;
    *outX = winner.x;
    *outY = winner.y;
    return TRUE;
}

BOOL TangentPointsFromPoint(GeoPoint p, GeoPoint c, double r, GeoPoint* t1, GeoPoint* t2)
{
    const double d = GeoPointDistance(p, c);
    // A point on or inside the circle gives FALSE and leaves t1 and t2 unset.
    if (!std::isfinite(d) || !std::isfinite(r) || d <= r)
        return FALSE;
    // Tangent, radius and centre line form a right triangle, so l is the tangent length and de the
    // angle between tangent and centre line. With p (0,0), c (5,0) and r = 3, l is 4 and the
    // points are (3.2, 2.4) and (3.2, -2.4).
    const double l = std::sqrt(d * d - r * r);
    const double th = std::atan2(c.y - p.y, c.x - p.x);
    const double de = std::asin(r / d);
    *t1 = {p.x + l * std::cos(th + de), p.y + l * std::sin(th + de)};
    *t2 = {p.x + l * std::cos(th - de), p.y + l * std::sin(th - de)};
    return TRUE;
}

BOOL CCadObject::GetSnapEndPoint(int which, double x, double y, double* outX, double* outY)
{
    *outX = x;
    *outY = y;
    // The outputs already hold the given point, so an infinite line, which has no ends to snap to,
    // returns it unchanged. The FALSE returns below leave it there as well.
    if (IsInfiniteLine())
        return TRUE;
    GeoCurve* c = GetGeometry(0);
    if (!c)
        return FALSE;
    // A point already on the entity within tolerance is kept; only one off it moves to the end
    // chosen by which.
    if (HitTest(x, y, CadTolerance(), FALSE))
        return TRUE;
    GeoPoint e;
    if (!GetEndPoint(which, &e, c))
        return FALSE;
    *outX = e.x;
    *outY = e.y;
    return TRUE;
}
