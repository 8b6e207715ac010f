// The public face of the kernel for single curves: construction, queries, parameters and
// transforms. Every operation checks the curve type and dispatches to the primitives of
// its kind; queries on the wrong type return false (or 0, or null) and leave outputs as
// they were.
#pragma once

#include "geokernel/GeoTypes.h"

// ---- construction ----
GeoCurve* GeoLineNew(GeoPoint p1, GeoPoint p2);
GeoCurve* GeoLineNewDir(GeoPoint point, GeoPoint vector);
// direction 1: counter-clockwise, anything else clockwise; sweep >= 0.
GeoCurve* GeoArcNew(GeoPoint centre, double radius, double startAngle, double sweep, int direction);
GeoCurve* GeoArcFromBulge(GeoPoint p1, GeoPoint p2, double bulge);
// A corner or arc made, in its own record, the arc GeoArcFromBulge would give; false for
// other kinds.
bool GeoCurveSetArcFromBulge(GeoCurve* curve, GeoPoint p1, GeoPoint p2, double bulge);
GeoCurve* GeoArc3Points(GeoPoint start, GeoPoint middle, GeoPoint end);
GeoCurve* GeoArcFromStartTangentEnd(GeoPoint start, GeoPoint startTangent, GeoPoint end);
GeoCurve* GeoArcFromStartEndTangent(GeoPoint start, GeoPoint end, GeoPoint endTangent);
GeoCurve* GeoArcCentreStartEnd(GeoPoint centre, GeoPoint start, GeoPoint end, int direction);
GeoCurve* GeoArcComplement(const GeoCurve* arc);
GeoCurve* GeoCircleNew(GeoPoint centre, double radius);
GeoCurve* GeoCircleNew2(GeoPoint centre, GeoPoint pointOnCircle);
GeoCurve* GeoCornerNew(GeoPoint point, GeoPoint tangentIn, GeoPoint tangentOut);
GeoCurve* GeoEllipseNew(GeoPoint centre, double a, double b, double angle);
GeoCurve* GeoPolylineAlloc(int capacity, int count);
GeoCurve* GeoPolylineFromVertices(const GeoPoint* points, int count);
GeoCurve* GeoPolylineNewCap(GeoPoint first, int capacity);
GeoCurve* GeoPolylineNew(GeoPoint first);
// knotKind 1: uniform knots 1-k .. n; 2: clamped; other kinds leave the knots at 0.
GeoCurve* GeoSplineNewEmpty(int n, int k, int knotKind);
// Cubic interpolation through the points; flags is the parameterisation type (0
// centripetal, 1 uniform, 2 clamped uniform, 3 chord length); end conditions 0 automatic,
// 1 derivative given, 2 direction given.
GeoCurve* GeoSplineInterpolate(const GeoPoint* points, int count, int flags, const GeoPoint* startTangent,
                               int startCondition, const GeoPoint* endTangent, int endCondition);
GeoCurve* GeoSplineInterpolatePoints(const GeoPoint* points, int count);
GeoCurve* GeoSplineInterpolateFlags(const GeoPoint* points, int count, int flags);
GeoCurve* GeoSplineInterpolateClosed(const GeoPoint* points, int count, int flags);

// ---- polylines ----
GeoCurve* GeoPolylineLineTo(GeoCurve* curve, GeoPoint point);
GeoCurve* GeoPolylineArcTo(GeoCurve* curve, GeoPoint through, GeoPoint end);
GeoCurve* GeoPolylineTangentArcTo(GeoCurve* curve, GeoPoint point);
bool GeoPolylineRemoveLast(GeoCurve* curve);
int GeoPolylineGetCount(const GeoCurve* curve);
// Segment i: isArc 1 for an arc, 0 for a straight segment; centre, radius and sweep only
// for arcs.
bool GeoPolylineGetSegment(const GeoCurve* curve, int i, int* isArc, GeoPoint* p1, GeoPoint* p2,
                           double* bulge, GeoPoint* centre, double* radius, double* sweep);
GeoCurve* GeoPolylineSegmentCurve(const GeoCurve* curve, int i);
GeoList* GeoPolylineExplode(const GeoCurve* curve, GeoList* list);

// ---- queries ----
bool GeoArcGetData(GeoCurve* curve, GeoPoint* centre, double* radius, double* startAngle, double* sweep,
                   int* orientation);
bool GeoArcGetCentre(const GeoCurve* curve, GeoPoint* centre);
bool GeoArcGetRadius(const GeoCurve* curve, double* radius);
bool GeoArcGetOrientation(const GeoCurve* curve, int* orientation);
bool GeoArcGetStartAngle(GeoCurve* curve, double* angle);
bool GeoArcGetSweep(const GeoCurve* curve, double* sweep);
// axes: first semi-axis, second semi-axis, angle of the first axis.
bool GeoConicGetEllipse(const GeoCurve* curve, GeoPoint* centre, double* axes);
bool GeoCurveEvaluate(const GeoCurve* curve, const GeoParam* param, int derivatives, GeoPoint* out);
// GeoCurveEvalTangent of the curves other than lines.
bool GeoCurveEvalTangentNonLine(const GeoCurve* curve, const GeoParam* param, GeoPoint* point,
                                GeoPoint* tangent);
// The point and first derivative at a parameter; lines, the most frequent case, are worked
// out here.
inline bool GeoCurveEvalTangent(const GeoCurve* curve, const GeoParam* param, GeoPoint* point,
                                GeoPoint* tangent)
{
    if (!curve || !curve->data || !param)
        return false;
    if (curve->type != GEO_LINE)
        return GeoCurveEvalTangentNonLine(curve, param, point, tangent);
    const auto* l = static_cast<const GeoLineData*>(curve->data);
    const double t = param->t;
    if (point)
        *point = {(1 - t) * l->p1.x + t * l->p2.x, (1 - t) * l->p1.y + t * l->p2.y};
    if (tangent)
        *tangent = {l->p2.x - l->p1.x, l->p2.y - l->p1.y};
    return true;
}
inline bool GeoCurvePointAtParam(const GeoCurve* curve, const GeoParam* param, GeoPoint* point)
{
    return GeoCurveEvalTangent(curve, param, point, nullptr);
}
bool GeoCurveTangentAtParam(const GeoCurve* curve, const GeoParam* param, GeoPoint* tangent);
inline bool GeoCurveStartPoint(const GeoCurve* curve, GeoPoint* point)
{
    return curve && GeoCurveEvalTangent(curve, &curve->start, point, nullptr);
}
inline bool GeoCurveEndPoint(const GeoCurve* curve, GeoPoint* point)
{
    return curve && GeoCurveEvalTangent(curve, &curve->end, point, nullptr);
}
bool GeoCurveStartTangent(const GeoCurve* curve, GeoPoint* tangent);
bool GeoCurveEndTangent(const GeoCurve* curve, GeoPoint* tangent);
bool GeoCurveStartPointTangent(const GeoCurve* curve, GeoPoint* point, GeoPoint* tangent);
bool GeoCurveEndPointTangent(const GeoCurve* curve, GeoPoint* point, GeoPoint* tangent);
bool GeoCurveMiddleParam(const GeoCurve* curve, GeoParam* param);
bool GeoCurveMiddlePoint(const GeoCurve* curve, GeoPoint* point);
bool GeoCurveMiddlePointTangent(const GeoCurve* curve, int direction, GeoPoint* point, GeoPoint* tangent);
bool GeoCurveCurvatureAtParam(const GeoCurve* curve, const GeoParam* param, double* value);
bool GeoCurveUpdateBox(GeoCurve* curve);
double GeoCurveLength(const GeoCurve* curve);
double GeoCurveLengthBetween(const GeoCurve* curve, const GeoParam* a, const GeoParam* b);
bool GeoCurveIsClosed(const GeoCurve* curve);
bool GeoCurveLocatePoint(const GeoCurve* curve, GeoPoint point, GeoParam* param, GeoPoint* foot);
bool GeoCurveFindPointNear(const GeoCurve* curve, GeoPoint point, double maxDistance, GeoParam* param,
                           double* distance);
// Samples from `from` (or the curve's start; its end when walking backwards) to the far
// end, appending after *count. `cursor` receives the parameter reached, from which a
// further call continues. True when the far end was reached.
bool GeoCurveSamplePoints(const GeoCurve* curve, const GeoParam* from, GeoParam* cursor, double tolerance,
                          bool backwards, GeoPoint* points, GeoParam* params, int capacity, int* count);
bool GeoCurveParamOrEnd(const GeoCurve* curve, const GeoParam* param, GeoParam* out, bool atEnd);
GeoCurve* GeoCurveSubCopy(const GeoCurve* curve, const GeoParam* a, const GeoParam* b);

// ---- parameters ----
bool GeoCurveSetStart(GeoCurve* curve, const GeoParam* param);
bool GeoCurveSetEnd(GeoCurve* curve, const GeoParam* param);
GeoCurve* GeoCurveSetRange(GeoCurve* curve, const GeoParam* start, const GeoParam* end);
void GeoCurveSetEndT(GeoCurve* curve, double t);
void GeoCurveFixIndex(const GeoCurve* curve, GeoParam* param);

// ---- transforms (in place; the curve is returned, null on failure) ----
GeoCurve* GeoCurveTranslate(GeoCurve* curve, GeoPoint vector);
GeoCurve* GeoCurveRotate(GeoCurve* curve, GeoPoint centre, double angle);
GeoCurve* GeoCurveRotateCS(GeoCurve* curve, GeoPoint centre, double cosA, double sinA);
GeoCurve* GeoCurveScale(GeoCurve* curve, GeoPoint centre, double factor);
GeoCurve* GeoCurveMirrorLine(GeoCurve* curve, double x1, double y1, double x2, double y2);
GeoCurve* GeoCurveMirror(GeoCurve* curve, GeoPoint point, GeoPoint unitNormal);
GeoCurve* GeoCurveTransform(GeoCurve* curve, const GeoMatrix* matrix);
GeoCurve* GeoCurveCopyTranslated(const GeoCurve* curve, GeoPoint vector);
GeoCurve* GeoCurveCopyRotatedCS(const GeoCurve* curve, GeoPoint centre, double cosA, double sinA);
