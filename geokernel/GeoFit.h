// Cubic spline interpolation through points: knot vectors, end derivatives and the
// tridiagonal systems of the open and closed forms. Control points are written as
// (x, y) pairs.
#pragma once

#include "geokernel/GeoTypes.h"

// N = count + 2 control points, N + 4 knots.
bool GeoSplineFitOpen(const GeoPoint* points, int N, int parameterisation, GeoPoint startVector,
                      int startType, GeoPoint endVector, int endType, double* controlPoints, double* knots);
// N = count + 3 control points, N + 4 knots; the curve starts and ends at points[0].
bool GeoSplineFitClosed(const GeoPoint* points, int N, int parameterisation, double* controlPoints,
                        double* knots);

bool GeoFitParams(const GeoPoint* points, int N, int type, double* knots);
bool GeoFitParamsClosed(const GeoPoint* points, int N, int type, double* knots);
// Derivative at A of the parabola through A, B, C at parameters a, b, c.
bool GeoFitThreePointDerivative(GeoPoint A, GeoPoint B, GeoPoint C, double a, double b, double c,
                                GeoPoint* out);
GeoPoint GeoFitProjectDerivative(GeoPoint A, GeoPoint B, GeoPoint direction);
bool GeoFitStartDerivative(const GeoPoint* points, int N, const double* knots, int type, GeoPoint vector,
                           GeoPoint* out);
bool GeoFitEndDerivative(const GeoPoint* points, int N, const double* knots, int type, GeoPoint vector,
                         GeoPoint* out);
bool GeoFitSolveOpen(const GeoPoint* points, int N, const double* knots, GeoPoint d0, GeoPoint d1,
                     double* controlPoints);
bool GeoFitSolveClosed(const GeoPoint* points, int N, double* knots, double* controlPoints);
bool GeoFitSolveClosedCore(const GeoPoint* points, int N, const double* knots, double* controlPoints);
// Three linear blends of an end control point for unclamped end knots (not used by the
// closed solve, which keeps its clamped end knots).
GeoPoint GeoFitBlendEnd(GeoPoint p0, GeoPoint p1, GeoPoint p2, const double* u);

// n + order knots from 1 - order in steps of 1.
void GeoKnotsUniform(int n, int order, double* knots);
// order zeros, then 1, 2, ... up to n - order + 1, that value repeated order - 1 more times.
void GeoKnotsClampedUniform(int n, int order, double* knots);
