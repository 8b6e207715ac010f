// Rational Bezier pieces: n homogeneous control points (x*w, y*w, w) of one knot span,
// optionally standing for the curve offset by d to the right of its control curve.
#pragma once

#include "geokernel/GeoTypes.h"

// Point and k derivatives at t (k + 1 points); the offset d applies when |d| > P.
bool GeoBezierEvaluate(const double* piece, int n, double d, double t, int k, GeoPoint* out);
bool GeoBezierPoint(const double* piece, int n, double d, double t, GeoPoint* out);
// Non-rational planar cubic (4 homogeneous points with weight 1): point and up to three
// derivatives by de Casteljau.
bool GeoBezierCubicEvaluate(const double* piece, double t, int k, GeoPoint* out);

bool GeoBezierStartPoint(const double* piece, int n, double d, GeoPoint* out);
bool GeoBezierEndPoint(const double* piece, int n, double d, GeoPoint* out);
bool GeoBezierStartPointDir(const double* piece, int n, double d, GeoPoint* point, GeoPoint* dir);
bool GeoBezierEndPointDir(const double* piece, int n, double d, GeoPoint* point, GeoPoint* dir);
// First / last homogeneous edge w0*Pi - wi*P0 (w_n-1*Pi - wi*P_n-1 at the end) with a
// component above P; the end direction points along the curve's running direction.
bool GeoBezierStartDirection(const double* piece, int n, GeoPoint* out);
bool GeoBezierEndDirection(const double* piece, int n, GeoPoint* out);
bool GeoBezierOffsetCurvature(const double* piece, int n, double d, double t, double* out);
bool GeoWeightsAllOne(const double* piece, int n);

// 0 straight, 1 / -1 convex turning left / right, 2 / -2 not convex. The start and end
// edge directions are normalised when the class is within +-1.
int GeoBezierTurning(const double* piece, int n, GeoPoint* startDir, GeoPoint* endDir);
// Height of the chord-tangent triangle of a convex piece; -1 for a piece to be split.
double GeoBezierSizeMeasure(const double* piece, int n);
double GeoBezierTurningMeasure(const double* piece, int n);
// Largest distance of the inner control points from the chord; -1 for a null chord.
double GeoPolygonFlatness(const double* piece, int n);
double GeoBezierFlatness(const double* piece, int n);

bool GeoTangentConeAxis(GeoPoint a, GeoPoint b, GeoPoint* axis);
bool GeoDirectionInCone(GeoPoint dir, GeoPoint a, GeoPoint b, double tolerance);
bool GeoTangentConesDisjoint(GeoPoint a0, GeoPoint a1, GeoPoint b0, GeoPoint b1);

// 1 same piece, -1 the same reversed, 0 different.
int GeoBezierSame(const double* a, int na, double da, const double* b, int nb, double db);
bool GeoHomogeneousEqual(const double* a, const double* b);

// Tangent hull: 3 points, or a 4-point band for parallel end tangents. out holds 4.
int GeoBezierTangentHull(const double* piece, int n, GeoPoint* out);
bool GeoBezierHullsOverlap(const double* a, int na, const double* b, int nb);
bool GeoBezierHullsSeparated(const double* a, int na, const double* b, int nb, GeoPoint direction);
void GeoHullProjectRange(const GeoPoint* hull, int count, GeoPoint direction, double* lo, double* hi);
bool GeoHullBoxesOverlap(const GeoPoint* a, int na, const GeoPoint* b, int nb);
bool GeoPolygonContains(const GeoPoint* polygon, int count, GeoPoint p);
bool GeoTriangleContains(GeoPoint a, GeoPoint b, GeoPoint c, GeoPoint p);
bool GeoSameSide(GeoPoint a, GeoPoint b, GeoPoint p, GeoPoint q);

// Extremes of a rational scalar X/W given as n (X, W) pairs in Bernstein form.
bool GeoRatioMax(const double* pairs, int n, double* value, int* index);
bool GeoRatioMin(const double* pairs, int n, double* value, int* index);
int GeoRatioMonotone(const double* pairs, int n);
bool GeoRatioRange(const double* pairs, int n, double* lo, double* hi);
double GeoRatioValue(const double* pairs, int n, double t);
// Newton on the derivative of X/W from *t; false when it leaves [0, 1] or does not settle.
bool GeoRatioExtremeNewton(const double* pairs, int n, double* t);
// Global minimum (wantMin) or maximum over [0, 1]: parameter and value.
bool GeoRatioExtreme(const double* pairs, int n, bool wantMin, double* t, double* value);
bool GeoRatioExtremeIn(const double* pairs, int n, bool wantMin, double t0, double t1, double* t,
                       double* value);
// Every extreme (ends included, kind 2) as GeoExtreme records appended to the list;
// returns their number.
int GeoRatioExtremesAll(const double* pairs, int n, GeoList* out);
int GeoRatioExtremesIn(const double* pairs, int n, double t0, double t1, GeoList* out);
bool GeoExtremeRecordAdd(GeoList* list, double t, int index, double value, int kind);
// Split parameter for a crossing search, in [0.1, 0.9]; returns 0, or -2 with 0.5.
int GeoSplitParameter(const double* pairs, int n, double* t);
