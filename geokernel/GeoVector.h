// Point and vector operations on GeoPoint (results by value or through out pointers that
// may alias the inputs).
#pragma once
#include <cmath>

#include "geokernel/GeoTypes.h"

// Length of (x, y). Coordinates here never approach the range where squaring overflows,
// so the plain form serves and is much faster than std::hypot.
inline double GeoHypot(double x, double y) { return std::sqrt(x * x + y * y); }

double GeoPointDistance(GeoPoint a, GeoPoint b);
double GeoPointDistanceSq(GeoPoint a, GeoPoint b);
double GeoPointDistanceL1(GeoPoint a, GeoPoint b);
// Points within P in x and in y are the same point.
bool GeoPointsEqual(GeoPoint a, GeoPoint b);

GeoPoint GeoVectorAddScaled(GeoPoint p, double s, GeoPoint v); // p + s*v
GeoPoint GeoVectorSub(GeoPoint a, GeoPoint b);
GeoPoint GeoVectorNegate(GeoPoint v);
GeoPoint GeoPointMid(GeoPoint a, GeoPoint b);
double GeoVectorDot(GeoPoint a, GeoPoint b);
double GeoVectorCross(GeoPoint a, GeoPoint b);
double GeoVectorLength(GeoPoint v);
void GeoPointCopy(GeoPoint src, GeoPoint* dst);

// false (output untouched) when |x| + |y| <= T
bool GeoVectorNormalize(GeoPoint v, GeoPoint* out);
// false when |x| + |y| <= P
bool GeoVectorNormalizeL1(GeoPoint v, GeoPoint* out);
// Angle in [0, 2pi); components within P count as 0.
double GeoVectorAngle(GeoPoint v);
double GeoVectorDirection(GeoPoint v);

GeoPoint GeoVectorRotate(GeoPoint v, double angle);
GeoPoint GeoVectorRotateCS(GeoPoint v, double cosA, double sinA);
GeoPoint GeoPointRotate(GeoPoint p, GeoPoint centre, double angle);
GeoPoint GeoPointRotateCS(GeoPoint p, GeoPoint centre, double cosA, double sinA);
// Reflection about the line through q with unit normal n.
GeoPoint GeoPointMirror(GeoPoint p, GeoPoint q, GeoPoint n);
GeoPoint GeoVectorMirror(GeoPoint v, GeoPoint n);

// s = ((p - a).(b - a)) / |b - a|^2, foot = a + s (b - a) when wanted. A null segment gives 0.
double GeoPointProjectOnSegment(GeoPoint p, GeoPoint a, GeoPoint b, GeoPoint* foot);
// Sign of (a - b) x direction: 1 above P, -1 below -P, else 0.
int GeoPointSide(GeoPoint a, GeoPoint b, GeoPoint direction);
// (along, across) of p in the frame of a->b, in units of |b - a|^2; across > 0 on the left.
GeoPoint GeoPointInFrame(GeoPoint a, GeoPoint b, GeoPoint p);
