// On which side of a loop, or of a closed figure of curves, a point lies.
#pragma once

#include "geokernel/GeoTopologyTypes.h"

enum GeoSide : int
{
    GEO_SIDE_INSIDE = 0,
    GEO_SIDE_OUTSIDE = 1,
    GEO_SIDE_ON = 2,
    GEO_SIDE_UNDECIDED = 3,
};

// Rotated probes tried before a point is given up as undecided.
constexpr int GEO_SIDE_MAX_RETRIES = 64;

// 0 inside, 1 outside, 2 on a curve (even-odd rule over the curves in any order and
// direction); 3 when no probe direction decides.
int GeoCurveListSide(const GeoList* curves, GeoPoint q);
// The same over an array of curves.
int GeoCurveArraySide(const GeoCurve* const* curves, int count, GeoPoint q);
// The same, with the first probe (along +x) looking only at the curves named by `near`
// (ascending indices into `curves`), which must hold every curve whose box reaches q's
// horizontal line within 10 T, to the right of q less 10 T; null means all. Rotated retries
// look at all curves. The answer is that of GeoCurveArraySide.
int GeoCurveArraySideNear(const GeoCurve* const* curves, int count, const int* near, int nearCount,
                          GeoPoint q);
// 0 on the loop's material side (left of the running direction), 1 on the other, 2 on
// the loop; 3 undecided.
int GeoLoopSide(const GeoLoop* loop, GeoPoint q);
// 0 left, 1 right, 2 on, 3 undecided; closed loops as GeoLoopSide.
int GeoLoopPointSide(const GeoLoop* loop, GeoPoint q);
