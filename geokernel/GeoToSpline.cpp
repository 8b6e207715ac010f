/*
 * Builds a newly allocated spline curve from a kernel curve, leaving the source unchanged. The
 * switch at the bottom picks a converter by type; it fills a GeoSplineData and hands it to wrap,
 * except that a spline not trimmed at both ends is just copied. Through wrap, the t values, box
 * and user value carry over and only the indices are worked out anew. Null can mean an
 * unconvertible curve or a failed allocation alike.
 */
#include "geokernel/GeoToSpline.h"

#include "geokernel/GeoBulge.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoSpline.h"
#include "geokernel/GeoSplineUtil.h"
#include "geokernel/GeoTolerance.h"

#include <cstring>

namespace
{

// Takes ownership of data: it is freed here when no curve record can be had, so callers must not
// use it after a null return.
GeoCurve* wrap(const GeoCurve* src, int type, GeoSplineData* data, int startIndex, int endIndex)
{
    GeoCurve* c = GeoCurveAlloc();
    if (!c)
    {
        GeoSplineDataFree(data);
        return nullptr;
    }
    c->type = type;
    c->data = data;
    c->box = src->box;
    c->start = {src->start.t, startIndex, 0};
    c->end = {src->end.t, endIndex, 0};
    c->user = src->user;
    return c;
}

GeoCurve* lineToSpline(const GeoCurve* c)
{
    const auto* l = static_cast<const GeoLineData*>(c->data);
    GeoSplineData* s = GeoSplineDataNew(2, 2);
    if (!s)
        return nullptr;
    const double pts[6] = {l->p1.x, l->p1.y, 1, l->p2.x, l->p2.y, 1};
    const double knots[4] = {0, 0, 1, 1};
    std::memcpy(s->points, pts, sizeof(pts));
    std::memcpy(s->knots, knots, sizeof(knots));
    return wrap(c, GEO_SPLINE, s, 1, 2);
}

GeoCurve* arcToSpline(const GeoCurve* c)
{
    const GeoBulgeSegment seg = GeoBulgeOfArc(static_cast<const GeoArcData*>(c->data));
    // Room for nine homogeneous points of three doubles, so n may not exceed 9.
    double cp[27];
    const int n = GeoBulgeToBezier(&seg, c->end.t >= 1 + GeoTolT(), cp);
    GeoSplineData* s = GeoSplineDataNew(n, 3);
    if (!s)
        return nullptr;
    std::memcpy(s->points, cp, sizeof(double) * 3 * size_t(n));
    GeoConicKnots(n, s->knots);
    return wrap(c, GEO_CONIC, s, 2, n - 1);
}

GeoCurve* polylineToSpline(const GeoCurve* c)
{
    double *points = nullptr, *knots = nullptr;
    int n = 0;
    if (!GeoPolylineToSplineData(static_cast<const GeoPolylineData*>(c->data), &points, &n, &knots))
        return nullptr;
    auto* s = static_cast<GeoSplineData*>(GeoAlloc(sizeof(GeoSplineData)));
    if (!s)
    {
        // No record owns the two arrays yet, so they are freed one by one.
        GeoFree(points);
        GeoFree(knots);
        return nullptr;
    }
    *s = GeoSplineData{points, knots, nullptr, 0.0, n, 3, -1};
    return wrap(c, GEO_SPLINE, s, c->start.index + 2, n - 1);
}

GeoCurve* splineToSpline(const GeoCurve* c)
{
    const auto* d = static_cast<const GeoSplineData*>(c->data);
    if (!GeoSplineTrimmedAtStart(d, &c->start) || !GeoSplineTrimmedAtEnd(d, &c->end))
        return GeoCurveCopy(c);
    // A used range no longer than T has nothing to extract and gives null.
    if (c->end.t - c->start.t <= GeoTolT())
        return nullptr;
    double *points = nullptr, *knots = nullptr;
    int n = 0;
    if (!GeoSplineExtract(d->points, d->n, d->k, d->knots, 3, &c->start, &c->end.t, &points, &n, &knots))
        return nullptr;
    auto* s = static_cast<GeoSplineData*>(GeoAlloc(sizeof(GeoSplineData)));
    if (!s)
    {
        GeoFree(points);
        GeoFree(knots);
        return nullptr;
    }
    *s = GeoSplineData{points, knots, nullptr, d->offset, n, d->k, -1};
    // The extracted knots start afresh, so the first span becomes k - 1 and the end keeps its
    // distance: with k = 4, indices 5 and 7 become 3 and 5.
    return wrap(c, GEO_SPLINE, s, d->k - 1, d->k - 1 + (c->end.index - c->start.index));
}

} // namespace

GeoCurve* GeoCurveToSpline(const GeoCurve* c)
{
    if (!c || !c->data)
        return nullptr;
    switch (c->type)
    {
    case GEO_LINE:
        return lineToSpline(c);
    case GEO_ARC:
        return arcToSpline(c);
    case GEO_POLYLINE:
        return polylineToSpline(c);
    case GEO_CORNER:
        return nullptr;
    // Conics come here too, and one trimmed at both ends comes out as GEO_SPLINE.
    default:
        return splineToSpline(c);
    }
}
