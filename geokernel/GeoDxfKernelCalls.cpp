// TEMPORARY stand-ins for the kernel's curve constructors (see GeoDxfKernelCalls.h).
#include "geokernel/GeoDxfKernelCalls.h"

#include "geokernel/GeoBulge.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoSplineUtil.h"
#include "geokernel/GeoTolerance.h"

#include <cmath>

GeoCurve* GeoLineNew(GeoPoint p1, GeoPoint p2)
{
    GeoCurve* c = GeoCurveNew();
    auto* d = static_cast<GeoLineData*>(GeoAlloc(sizeof(GeoLineData)));
    // Both allocations are tried before the test, so one path releases whichever of them
    // succeeded.
    if (!c || !d) {
        GeoFree(d);
        GeoCurveFree(c);
        return nullptr;
    }
    *d = {p1, p2};
    // The type is not set here, unlike in the other constructors: the box update below follows the
    // type that GeoCurveNew left.
    c->data = d;
    GeoParamSet(0, 1, 0, &c->start);
    GeoParamSet(1, 2, 0, &c->end);
    GeoCurveUpdateBox(c);
    return c;
}

// Stores the arc as two end points and a bulge, the tangent of a quarter of the sweep, negative
// unless direction is 1. A quarter turn gives tan(22.5 degrees), about 0.414. The sweep is a size
// in radians; its sign should not carry the direction.
GeoCurve* GeoArcNew(GeoPoint centre, double radius, double startAngle, double sweep, int direction)
{
    GeoCurve* c = GeoCurveNew();
    auto* d = static_cast<GeoArcData*>(GeoAlloc(sizeof(GeoArcData)));
    if (!c || !d) {
        GeoFree(d);
        GeoCurveFree(c);
        return nullptr;
    }
    const double turn = direction == 1 ? 1.0 : -1.0;
    const bool full = sweep >= 2 * M_PI - GeoTolT();
    // A full circle is stored as its first half with the end parameter at 2 instead of 1. With the
    // whole sweep both end points would coincide and the tangent of 90 degrees has no finite
    // value.
    const double stored = full ? M_PI : sweep;
    const double endAngle = startAngle + turn * stored;
    d->p1 = {centre.x + radius * std::cos(startAngle), centre.y + radius * std::sin(startAngle)};
    d->p2 = {centre.x + radius * std::cos(endAngle), centre.y + radius * std::sin(endAngle)};
    d->bulge = turn * std::tan(stored / 4);
    d->degenerate = radius <= GeoTolP();
    c->type = GEO_ARC;
    c->data = d;
    GeoParamSet(0, 0, 0, &c->start);
    if (full)
        GeoParamSet(2, 1, 0, &c->end);
    else
        GeoParamSet(1, 0, 0, &c->end);
    GeoCurveUpdateBox(c);
    // The update above covers parameters 0 to 1, half the circle. With centre (0, 0), radius 2 and
    // start angle 0 it would miss everything below y = 0.
    if (full)
        c->box = {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
    return c;
}

GeoCurve* GeoCircleNew(GeoPoint centre, double radius) { return GeoArcNew(centre, radius, 0, 2 * M_PI, 1); }

GeoCurve* GeoPolylineFromVertices(const GeoPoint* points, int count)
{
    GeoPolylineData* d = GeoPolylineDataFromArray(points, count);
    GeoCurve* c = d ? GeoCurveNew() : nullptr;
    if (!c) {
        GeoPolylineDataFree(d);
        return nullptr;
    }
    c->type = GEO_POLYLINE;
    c->data = d;
    GeoParamSet(0, 0, 0, &c->start);
    GeoParamSet(count - 1, count - 2, 0, &c->end);
    // The box of a polyline is taken over start.t to end.t, so both parameters must be set before
    // this call.
    GeoCurveUpdateBox(c);
    return c;
}

// Sets up n control points of order k with n + k knots, but leaves points and box to the caller,
// who must fill the points and then call GeoCurveUpdateBox. For n = 5, k = 4, kind 1 gives the
// uniform knots -3 to 5; any other kind gives the clamped 0 0 0 0 1 2 2 2 2.
GeoCurve* GeoSplineNewEmpty(int n, int k, int knotKind)
{
    GeoSplineData* s = GeoSplineDataNew(n, k);
    GeoCurve* c = s ? GeoCurveNew() : nullptr;
    if (!c) {
        GeoSplineDataFree(s);
        return nullptr;
    }
    for (int i = 0; i < n + k; ++i) {
        if (knotKind == 1)
            s->knots[i] = 1 - k + i;
        else
            s->knots[i] = i < k ? 0 : i >= n ? n - k + 1 : i - k + 1;
    }
    c->type = GEO_SPLINE;
    c->data = s;
    GeoSplineRange(s, &c->start, &c->end);
    return c;
}

void GeoCurveUpdateBox(GeoCurve* c)
{
    switch (c->type) {
    case GEO_LINE: {
        auto* d = static_cast<const GeoLineData*>(c->data);
        c->box = {std::fmin(d->p1.x, d->p2.x), std::fmin(d->p1.y, d->p2.y), std::fmax(d->p1.x, d->p2.x),
                  std::fmax(d->p1.y, d->p2.y)};
        break;
    }
    case GEO_ARC: {
        GeoBulgeSegment seg = GeoBulgeOfArc(static_cast<const GeoArcData*>(c->data));
        GeoBulgeBoxGrow(&seg, 0, 1, &c->box);
        break;
    }
    case GEO_POLYLINE:
        GeoPolylineBoxRange(static_cast<const GeoPolylineData*>(c->data), c->start.t, c->end.t, &c->box);
        break;
    default: {
        auto* s = static_cast<const GeoSplineData*>(c->data);
        for (int i = 0; i < s->n; ++i) {
            // Points are stored multiplied by their weight, which must not be zero: (6, 4, 2) lies
            // at (3, 2). The box encloses the control points, so it can be larger than the curve.
            const double w = s->points[3 * i + 2];
            const double x = s->points[3 * i] / w, y = s->points[3 * i + 1] / w;
            if (i == 0)
                c->box = {x, y, x, y};
            c->box = {std::fmin(c->box.xmin, x), std::fmin(c->box.ymin, y), std::fmax(c->box.xmax, x),
                      std::fmax(c->box.ymax, y)};
        }
        break;
    }
    }
}
