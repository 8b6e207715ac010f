// B-spline knot operations and the derivatives of rational and offset curves.
#pragma once

#include "geokernel/GeoTypes.h"

// Finds the knot span of t and stores it in param->index (param->t is set to t); false
// when t lies outside [knots[k-1], knots[n]].
bool GeoSplineFindSpan(double t, int n, int k, const double* knots, GeoParam* param);
void GeoSplineRange(const GeoSplineData* spline, GeoParam* start, GeoParam* end);
bool GeoSplineTrimmedAtStart(const GeoSplineData* spline, const GeoParam* start);
bool GeoSplineTrimmedAtEnd(const GeoSplineData* spline, const GeoParam* end);

// Boehm insertion of t once: n + 1 points of dim components and n + k + 1 knots.
bool GeoSplineInsertKnot(const double* points, int n, int k, const double* knots, int dim, double t,
                         double* outPoints, double* outKnots);
// Inserts t (in place, growing the heap arrays) until it has multiplicity k - 1.
bool GeoSplineRefineLeft(double** points, int* n, int k, double** knots, int dim, double t);
bool GeoSplineRefineRight(double** points, int* n, int k, double** knots, int dim, double t);

// Bezier control points (k x dim) of the curve restricted to [a, b] inside knot span
// `span` (blossoming); the piece's parameter 0..1 maps linearly onto a..b.
bool GeoSplineSpanPiece(const double* points, int k, const double* knots, int dim, int span, double a,
                        double b, double* out);
// The whole span as a Bezier piece.
bool GeoSplineToBezierSpan(const double* points, int k, const double* knots, int dim, int span, double* out);

// Point and first m derivatives ((m + 1) x dim values) at t in knot span `span`.
bool GeoSplineDerivativesAt(const double* points, int k, const double* knots, int dim, int span, double t,
                            int m, double* out);

// The sub-spline between two parameters (either may be null: the spline's own end).
// Allocates *outPoints (count x dim) and *outKnots (count + k), to be freed with GeoFree.
bool GeoSplineExtract(const double* points, int n, int k, const double* knots, int dim, const GeoParam* from,
                      const double* to, double** outPoints, int* outCount, double** outKnots);
// Makes a spline periodic: the first k - 1 control points repeated at the end, knots
// extended by steps of 1, and the used part extracted.
bool GeoSplineClose(GeoSplineData* spline);

// Homogeneous derivatives ((m + 1) triples X, Y, W) to Cartesian point and derivatives.
bool GeoRationalDerivatives(const double* homogeneous, int m, GeoPoint* out);
// Point and m derivatives of the curve offset by distance along the right normal, from the
// curve's point and m + 1 derivatives.
bool GeoOffsetDerivatives(const GeoPoint* derivs, double distance, int m, GeoPoint* out);
// Signed curvature at the start of a rational quadratic (three homogeneous points).
bool GeoConicCurvature(const double* conic, double* out);
