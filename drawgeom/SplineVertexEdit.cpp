/*
 * Adds or removes a spline point by editing a copy of the point list and fitting the curve again
 * through the whole list. For an insertion the given position is first projected onto the curve,
 * and the span it falls in decides the new point's index. Both edits end in the same refit, which
 * passes on stored end tangents.
 */
#include "drawgeom/SplineVertexEdit.h"

#include "drawing/CadObject.h"
#include "drawing/CadObjectData.h"
#include "drawing/CadObjectKinds.h"
#include "geokernel/GeoTypes.h"

#include <cmath>

namespace
{
// Where t lies within its knot span: 0 at the span's start, 1 at its end.
double SpanFraction(const GeoCurve* c, int segment, double t)
{
    if (!c || (c->type != GEO_SPLINE && c->type != GEO_SPLINE_B) || !c->data)
        return t;
    const auto* d = static_cast<const GeoSplineData*>(c->data);
    if (segment < 0 || segment + 1 >= d->n + d->k)
        return t;
    // Dividing by the span's length makes the caller's end test independent of knot spacing; a
    // span of no length hands t back unchanged.
    const double k0 = d->knots[segment], k1 = d->knots[segment + 1];
    return k1 - k0 > 0 ? (t - k0) / (k1 - k0) : t;
}

BOOL Refit(CCadObject* o, CCadSplineData* d, CVertexList* points)
{
    if (d->hasTangents)
        return o->SetSplineFromPoints(points, {d->startTangentX, d->startTangentY},
                                      {d->endTangentX, d->endTangentY});
    return o->SetSpline(points);
}
} // namespace

BOOL InsertSplineVertexAt(CCadObject* o, VERTEX point)
{
    CCadSplineData* d = o && o->type == CAD_OBJ_SPLINE ? o->GetSplineData() : nullptr;
    if (!d || d->closed || !o->curve || !std::isfinite(point.x) || !std::isfinite(point.y))
        return FALSE;
    int segment = 0;
    double t = 0;
    GeoPoint foot{};
    if (!o->GetPointOnCurve(point.x, point.y, &segment, &t, &foot, o->curve.get()))
        return FALSE;
    t = SpanFraction(o->curve.get(), segment, t);
    if (t < 1e-7 || std::fabs(1 - t) < 1e-7)
        return FALSE;
    // Span s of the interpolating spline runs from point s - 3 to point s - 2.
    const INT_PTR at = segment - 2;
    // Span 3 gives index 1, between points 0 and 1; the limits keep a neighbour on both sides of
    // the new point.
    if (at < 1 || at > d->points.GetSize() - 1)
        return FALSE;
    CVertexList points;
    points.CopyFrom(d->points, FALSE);
    VERTEX v = point;
    v.x = foot.x;
    v.y = foot.y;
    points.Insert(at, &v);
    // Holds the former tangents and points for the second refit if the first one fails.
    CCadSplineData saved = *d;
    if (Refit(o, d, &points))
        return TRUE;
    CVertexList old;
    old.CopyFrom(saved.points, FALSE);
    Refit(o, &saved, &old);
    return FALSE;
}

BOOL DeleteSplineVertex(CCadObject* o, int index)
{
    CCadSplineData* d = o && o->type == CAD_OBJ_SPLINE ? o->GetSplineData() : nullptr;
    // Three points are needed so that two remain to fit.
    if (!d || index < 0 || index >= d->points.GetSize() || d->points.GetSize() < 3)
        return FALSE;
    CVertexList points;
    points.CopyFrom(d->points, FALSE);
    points.RemoveAt(index);
    return Refit(o, d, &points);
}
