// Inserting a vertex at a picked point and removing a picked vertex (polylines, splines
// and regions).
#include "drawgeom/GripEditRows.h"
#include "drawgeom/GripSupport.h"
#include "drawgeom/TransformFinish.h"
#include "drawing/CadCurveUtil.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoCurve.h"

#include <algorithm>
#include <cmath>

using namespace grips;

namespace
{
// Start value of the nearest-distance searches, larger than the distances of ordinary drawings, so
// the first real candidate replaces it.
constexpr double kFar = 1e30;

// Fraction of a polyline position (vertex index plus the fraction along the segment).
double Fraction(double parameter)
{
    // For 2.25 this gives 0.25; a result near 0 means the position lies on a vertex rather than
    // inside a segment.
    return parameter - std::floor(parameter);
}

// Builds the spline again from an edited list in the form it already had. The closed form is
// tested first, so a closed spline is rebuilt without its tangents. The list must be the caller's
// own copy, because the rebuild replaces the entity's data.
BOOL RebuildSplineFrom(CCadObject& o, CVertexList* points)
{
    CCadSplineData* s = o.GetSplineData();
    if (!s)
        return FALSE;
    // Taken before the first change, so that a refused rebuild can be rolled back completely.
    const auto previous = o.Clone();
    BOOL ok = FALSE;
    {
        CKeepAcrossRebuild keep(o);
        if (s->closed)
            ok = o.SetSplineFromList(points);
        else if (s->hasTangents)
            ok = o.SetSplineFromPoints(points, {s->startTangentX, s->startTangentY},
                                       {s->endTangentX, s->endTangentY});
        else
            ok = o.SetSpline(points);
    }
    if (!ok)
    {
        // By now the inner scope has ended and keep is destroyed, so the restore runs on the
        // entity after keep has finished with it.
        RestoreEntity(o, *previous);
        return FALSE;
    }
    // The derived curve still belongs to the old points and must not outlive them.
    o.derivedCurve.reset();
    return TRUE;
}

// Where a point lies along a curve, comparable between points: segment, then parameter.
struct CurvePosition
{
    int segment = 0;
    double parameter = 0;
    bool operator<=(const CurvePosition& o) const
    {
        // The segment decides first: segment 1 at 0.9 comes before segment 2 at 0.1.
        return segment < o.segment || (segment == o.segment && parameter <= o.parameter);
    }
};

// The index at which a point projecting at `at` goes into the defining points: after the
// last point whose own projection does not lie beyond it.
int SplineInsertIndex(CCadObject& o, GeoCurve* drawn, const CVertexList& points, CurvePosition at)
{
    // Needs at least two defining points, or the bounds of the clamp below would cross. With four
    // points and a position between the feet of points 1 and 2, the last match is i = 1 and the
    // result is 2.
    int index = 1;
    for (INT_PTR i = 0; i < points.GetSize(); ++i)
    {
        CurvePosition p;
        GeoPoint foot;
        if (!o.GetPointOnCurve(points.GetAt(i)->x, points.GetAt(i)->y, &p.segment, &p.parameter, &foot,
                               drawn))
            continue;
        if (p <= at)
            index = static_cast<int>(i) + 1;
    }
    // Keeps the new point between the first and the last one. Past all four points the loop gives
    // 4, which becomes 3; extending beyond an end is done by InsertVertex without this function.
    return std::clamp(index, 1, static_cast<int>(points.GetSize()) - 1);
}
} // namespace

// Tells whether some vertex can go, not whether a particular one can. A polyline must keep one
// segment, a spline two points and a region contour three segments. A region with a triangular
// outline still passes when one of its holes has four segments.
BOOL CCadObject::CanRemoveVertex()
{
    switch (type)
    {
    case CAD_OBJ_POLYLINE:
        return cadcurve::IsPolyline(curve.get()) && cadcurve::SegmentCount(curve.get()) > 1;
    case CAD_OBJ_SPLINE:
        return GetSplineData() && GetSplineData()->points.GetSize() > 2;
    case CAD_OBJ_REGION:
    {
        if (cadcurve::IsPolyline(curve.get()) && cadcurve::SegmentCount(curve.get()) >= 4)
            return TRUE;
        for (int j = 0; j < GetRegionHoleCount(); ++j)
            if (CCadObject* h = GetRegionHole(j); h && cadcurve::SegmentCount(h->curve.get()) > 3)
                return TRUE;
        return FALSE;
    }
    default:
        return FALSE;
    }
}

BOOL CCadObject::RemoveVertex(int index)
{
    if (!CanRemoveVertex())
        return FALSE;
    if (type == CAD_OBJ_POLYLINE)
    {
        GeoPolylineData* d = cadcurve::SingleBlock(curve.get());
        // Index of the last vertex, and also the vertex count after the removal; -1 when there is
        // no polyline block.
        const int n = d ? d->count - 1 : -1;
        if (!d || index < 0 || index > n)
            return FALSE;
        // The joining segment keeps the bulge of the segment that led into the vertex.
        for (int i = index; i < n; ++i)
            d->vertices[i] = d->vertices[i + 1];
        // Removing vertex 1 of four moves vertices 2 and 3 down to 1 and 2 and leaves a count of
        // 3. The new last vertex has no segment after it, so its bulge is cleared.
        d->count = n;
        d->vertices[n - 1].bulge = 0;
        cadcurve::ResetRange(curve.get());
    }
    else if (type == CAD_OBJ_SPLINE)
    {
        CCadSplineData* s = GetSplineData();
        if (index < 0 || index >= s->points.GetSize())
            return FALSE;
        CVertexList points;
        points.Copy(s->points);
        points.RemoveAt(index);
        if (!RebuildSplineFrom(*this, &points))
            return FALSE;
    }
    else
    {
        // The edit is tried on a clone first, so a vertex that the region refuses to give up
        // leaves this entity untouched.
        auto copy = Clone();
        if (!copy->RemoveRegionVertex(index, TRUE))
            return FALSE;
        if (!RemoveRegionVertex(index, FALSE))
            return FALSE;
    }
    // Reached only after a successful edit: stored grips and display caches describe the old
    // shape.
    type2Grips.RemoveAll();
    DropDisplayCaches();
    flags |= CADOBJ_MODIFIED;
    return TRUE;
}

BOOL CCadObject::CanInsertVertex() const
{
    return type == CAD_OBJ_POLYLINE || type == CAD_OBJ_SPLINE || type == CAD_OBJ_REGION;
}

BOOL CCadObject::InsertVertex(VERTEX v)
{
    if (!CanInsertVertex() || !curve || !Finite(v.x, v.y))
        return FALSE;
    const double g = CadTolerance();
    if (type == CAD_OBJ_REGION)
    {
        double best = kFar;
        // Contour -1 is the outline and 0 upwards are the holes, so -2 stands for nothing found.
        int bestContour = -2, bestSegment = 0;
        for (int j = -1; j < GetRegionHoleCount(); ++j)
        {
            CCadObject* h = j >= 0 ? GetRegionHole(j) : nullptr;
            GeoCurve* c = j >= 0 ? (h ? h->curve.get() : nullptr) : curve.get();
            int segment = 0;
            double parameter = 0;
            GeoPoint foot;
            if (!c || !GetPointOnCurve(v.x, v.y, &segment, &parameter, &foot, c))
                continue;
            // A foot on an existing vertex would give a segment of no length. The first test also
            // catches negative parameters, whose fraction may look valid: -0.3 has the fraction
            // 0.7.
            if (parameter < kZero || Fraction(parameter) < kZero)
                return FALSE;
            const double d = std::hypot(v.x - foot.x, v.y - foot.y);
            // Strictly less, so at equal distance the contour visited first wins, the outline
            // before the holes.
            if (d < best)
            {
                best = d;
                bestContour = j;
                bestSegment = segment;
            }
        }
        if (bestContour < -1)
            return FALSE;
        auto copy = Clone();
        if (!copy->InsertRegionVertex(v, bestSegment, bestContour, TRUE))
            return FALSE;
        InsertRegionVertex(v, bestSegment, bestContour, FALSE);
    }
    else
    {
        const bool spline = type == CAD_OBJ_SPLINE;
        // A spline is projected on its drawn curve, while the new vertex goes into its defining
        // points.
        GeoCurve* c = spline ? GetGeometry(0) : curve.get();
        CCadSplineData* s = spline ? GetSplineData() : nullptr;
        if (!c || (spline && !s))
            return FALSE;
        int segment = 0;
        double parameter = 0;
        GeoPoint foot;
        GeoPoint a, b;
        const bool ends = GetContourStartPoint(c, &a) && GetContourEndPoint(c, &b);
        // A curve whose ends cannot be read counts as closed, so a and b are used below only when
        // both were filled.
        const bool closed = (spline ? s->closed != 0 : IsClosedCurve(c)) || !ends;
        bool projected = GetPointOnCurve(v.x, v.y, &segment, &parameter, &foot, c) != FALSE;
        // A foot on an end of an open curve is no projection unless the point is on that end.
        const auto at = [](GeoPoint p, GeoPoint q)
        { return std::fabs(p.x - q.x) <= kZero && std::fabs(p.y - q.y) <= kZero; };
        if (projected && !closed && (at(foot, a) || at(foot, b)))
        {
            // The point coincides with an end, so inserting it would double that vertex.
            if (at({v.x, v.y}, a) || at({v.x, v.y}, b))
                return FALSE;
            projected = false;
        }
        double dp = kFar;
        if (projected)
        {
            if (!spline && (parameter < kZero || Fraction(parameter) < kZero))
                return FALSE;
            // For a spline the distance to the defining points counts, not the parameter, since
            // those points need not lie where the curve's segments meet.
            if (spline)
                for (INT_PTR i = 0; i < s->points.GetSize(); ++i)
                    if (Manhattan({v.x, v.y}, {s->points.GetAt(i)->x, s->points.GetAt(i)->y}) < g)
                        return FALSE;
            dp = std::hypot(v.x - foot.x, v.y - foot.y);
        }
        int mode = 0; // -1 before the start, 1 after the end, 0 into the projected segment
        double m = kFar;
        if (!closed)
        {
            const double ds = std::hypot(v.x - a.x, v.y - a.y), de = std::hypot(v.x - b.x, v.y - b.y);
            // At equal distance the end is extended, not the start.
            mode = de <= ds ? 1 : -1;
            m = std::min(ds, de);
        }
        // With a foot 3 away and ends 5 and 9 away, mode is first -1 with m = 5; as 5 >= 3 it
        // becomes 0 and the vertex goes into the segment. A closed curve has no end to extend, so
        // without a projection it is refused.
        if (projected && (closed || m >= dp))
            mode = 0;
        else if (closed)
            return FALSE;
        if (!spline)
        {
            InsertPolylineVertex(v.x, v.y, mode == 0 ? segment : 0, mode, nullptr);
            UpdateCurveBox();
        }
        else
        {
            // The edit works on a copy, so s->points still matches the drawn curve when
            // SplineInsertIndex compares the two.
            CVertexList points;
            points.Copy(s->points);
            if (mode == -1)
                points.Insert(0, &v);
            else if (mode == 1)
                points.AddCopy(&v);
            else
                points.Insert(SplineInsertIndex(*this, c, s->points, {segment, parameter}), &v);
            if (!RebuildSplineFrom(*this, &points))
                return FALSE;
        }
    }
    type2Grips.RemoveAll();
    DropDisplayCaches();
    flags |= CADOBJ_MODIFIED;
    return TRUE;
}
