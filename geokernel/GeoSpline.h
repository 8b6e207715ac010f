// Operations on rational B-splines (curve types 3, 4, 5), possibly standing for their
// offset at a distance: evaluation, curvature, nearest point, hit test, integration,
// offset cusps, and the spline forms of polylines and ellipses.
#pragma once

#include "geokernel/GeoTypes.h"

// Integrand of GeoSplineIntegrate: point and m derivatives in, dim values out.
using GeoIntegrand = void (*)(const GeoPoint* derivs, int m, double* out, void* context);

// Point and m derivatives at param->t (param->index is updated to the knot span).
bool GeoSplineEvaluate(const GeoSplineData* spline, GeoParam* param, int m, GeoPoint* out);
bool GeoSplineEvalTangent(const GeoSplineData* spline, GeoParam* param, GeoPoint* point, GeoPoint* tangent);
bool GeoSplineCurvature(const GeoSplineData* spline, GeoParam* param, double* out);
bool GeoSplineNearest(const GeoSplineData* spline, const GeoParam* start, const GeoParam* end, GeoPoint q,
                      GeoParam* param, GeoPoint* foot, double* distance);
bool GeoSplineHitTest(const GeoSplineData* spline, const GeoParam* start, const GeoParam* end, GeoPoint q,
                      double bound, GeoParam* param, double* distance);
bool GeoSplineIntegrate(const GeoSplineData* spline, const GeoParam* start, const GeoParam* end, int m,
                        GeoIntegrand integrand, void* context, int dim, double accuracy, double* out);
double GeoSplineLength(const GeoSplineData* spline, const GeoParam* start, const GeoParam* end,
                       double accuracy);
// Parameters in [t0, t1] where 1 + distance * curvature changes sign (curvature of the
// control curve); returns their number (at most capacity are stored).
int GeoSplineOffsetCusps(const GeoSplineData* spline, double distance, double t0, double t1, double* out,
                         int capacity);
bool GeoSplineOffsetCuspNewton(const GeoSplineData* spline, double distance, double t0, double t1, double* t);

// Span-piece workers (n homogeneous points, offset d, local parameter u in [0, 1]).
bool GeoBezierNearest(const double* piece, int n, double d, GeoPoint q, double* u, double* distance);
bool GeoBezierIntegrate(const double* piece, int n, double d, int m, GeoIntegrand integrand, void* context,
                        int dim, double accuracy, double* out);
bool GeoBezierHitTest(const double* piece, int n, double d, GeoPoint q, double bound, double* u,
                      double* distance);
bool GeoBezierHitTestIn(const double* piece, int n, double d, GeoPoint q, double bound, double u0, double u1,
                        int depth, double* u, double* distance);
bool GeoBezierProjectNewton(const double* piece, int n, double d, GeoPoint q, double* u);
double GeoBezierProjectGuess(const double* piece, int n, GeoPoint q);

// Spline form of a bulge segment: 3 or 5 homogeneous points (out holds 15); the count.
int GeoBulgeSpanToRational(const GeoBulgeSegment* seg, double* out);
// Order-3 spline form of a polyline chain (all blocks); arrays allocated with GeoAlloc.
bool GeoPolylineToSplineData(const GeoPolylineData* data, double** points, int* n, double** knots);
// 9-point rational quadratic full ellipse (out holds 27 doubles).
void GeoEllipseToSpline(GeoPoint centre, double a, double b, double angle, double* out);
bool GeoConicToEllipse(const GeoSplineData* conic, GeoPoint* centre, double* a, double* b, double* angle);
// Knot vector of a circle or ellipse conic of 3, 5 or 9 control points.
void GeoConicKnots(int count, double* knots);
