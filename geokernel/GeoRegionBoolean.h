// Union, intersection and difference of regions. Results are new regions owned by the
// caller; the operands are left as they were.
#pragma once

#include "geokernel/GeoTopologyTypes.h"

#include <cstdint>

// What a boolean tells through its status argument (which may be null). FAILED: a result
// could not be worked out (or memory ran out); the regions of that step are not appended
// (see each function), so callers must not take the list for the whole answer.
enum GeoBooleanStatus : int32_t
{
    GEO_BOOLEAN_OK = 0,
    GEO_BOOLEAN_FAILED = 1,
};

// Each appends to `regions` (created when null) and returns it.
GeoList* GeoRegionUnionPair(const GeoRegion* a, const GeoRegion* b, GeoList* regions,
                            int32_t* status = nullptr);
GeoList* GeoRegionIntersectionPair(const GeoRegion* a, const GeoRegion* b, GeoList* regions,
                                   int32_t* status = nullptr);
GeoList* GeoRegionDifferencePair(const GeoRegion* a, const GeoRegion* b, GeoList* regions,
                                 int32_t* status = nullptr);
// a intersected with each region of B in turn, all pieces in one list.
GeoList* GeoRegionIntersect(const GeoRegion* a, const GeoList* B, GeoList* regions,
                            int32_t* status = nullptr);
// a minus the union of B.
GeoList* GeoRegionSubtract(const GeoRegion* a, const GeoList* B, GeoList* regions, int32_t* status = nullptr);
// The union of every region of the list; the list is consumed (emptied) and its regions
// moved or merged into the result.
// A pair that cannot be united is left as both regions (which may overlap) and the status
// says FAILED.
GeoList* GeoRegionsUnion(GeoList* list, GeoList* regions, int32_t* status = nullptr);
// a united with each region of B in turn.
GeoList* GeoRegionUnionEach(const GeoRegion* a, const GeoList* B, GeoList* regions,
                            int32_t* status = nullptr);
