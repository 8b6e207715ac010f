// Box of a bulge segment over its whole parameter range, for curve records made fresh.
#pragma once

#include "geokernel/GeoTypes.h"

// GeoBulgeBoxGrow(g, 0, 1, box), to the bit.
void GeoBulgeBoxWhole(const GeoBulgeSegment* g, GeoBox* box);
