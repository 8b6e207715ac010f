// Offsets of whole regions: every loop offset on its own, the overlaps of the outer
// loop's and the holes' offsets resolved, the results grouped back into regions.
#pragma once

#include "geokernel/GeoLoopOffset.h"

// The new regions appended to `result` (created when null). A distance record keyed by
// a loop gives that loop its own distance. An empty list: nothing survives. Null, with
// nothing appended, when the offset cannot be built: bad input, a loop whose offset
// fails, or a distance too small for the size of the coordinates.
GeoList* GeoRegionOffset(GeoRegion* region, double distance, const GeoOffsetOptions* options,
                         GeoList* result);

// Groups closed loops (consumed) into regions appended to `result`: each
// counter-clockwise loop with the clockwise loops inside it. Holes in no outer loop and
// regions without area are freed.
void GeoOffsetLoopsToRegions(GeoList* loops, GeoList* result);
