// Union, intersection and difference of regions. Results are new regions owned by the
// caller; the operands are left as they were.
#pragma once

#include "geokernel/GeoTopologyTypes.h"

// Each appends to `regions` (created when null) and returns it.
GeoList* GeoRegionUnionPair(const GeoRegion* a, const GeoRegion* b, GeoList* regions);
GeoList* GeoRegionIntersectionPair(const GeoRegion* a, const GeoRegion* b, GeoList* regions);
GeoList* GeoRegionDifferencePair(const GeoRegion* a, const GeoRegion* b, GeoList* regions);
// a intersected with each region of B in turn, all pieces in one list.
GeoList* GeoRegionIntersect(const GeoRegion* a, const GeoList* B, GeoList* regions);
// a minus the union of B.
GeoList* GeoRegionSubtract(const GeoRegion* a, const GeoList* B, GeoList* regions);
// The union of every region of the list; the list is consumed (emptied) and its regions
// moved or merged into the result.
GeoList* GeoRegionsUnion(GeoList* list, GeoList* regions);
// a united with each region of B in turn.
GeoList* GeoRegionUnionEach(const GeoRegion* a, const GeoList* B, GeoList* regions);
