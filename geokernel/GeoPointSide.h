// On which side of a loop, or of a closed figure of curves, a point lies.
#pragma once

#include "geokernel/GeoTopologyTypes.h"

#include <vector>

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
// Narrows the curves a side test looks at.
class GeoProbeFilter
{
public:
    virtual ~GeoProbeFilter() = default;
    // For a probe from q along u (unit length), ascending indices of a superset of the
    // curves whose boxes the probe's box test passes with margin m; null for all curves.
    virtual const std::vector<int>* near(GeoPoint q, GeoPoint u, double m) = 0;
};

// GeoCurveArraySide looking at the curves the filter names; the answer is the same.
int GeoCurveArraySideFiltered(const GeoCurve* const* curves, int count, GeoProbeFilter* filter, GeoPoint q);
// 0 on the loop's material side (left of the running direction), 1 on the other, 2 on
// the loop; 3 undecided.
int GeoLoopSide(const GeoLoop* loop, GeoPoint q);
// GeoLoopSide of the middle of the first edge of `loop` that is not on `around`: loops may
// touch where one passes through a vertex of the other. 2 when every edge's middle is on
// it, 3 when there is no edge.
int GeoLoopSideOfLoop(const GeoLoop* around, const GeoLoop* loop);
// 0 left, 1 right, 2 on, 3 undecided; closed loops as GeoLoopSide.
int GeoLoopPointSide(const GeoLoop* loop, GeoPoint q);
