// Regions: an outer loop followed by its holes.
#pragma once

#include "geokernel/GeoTopologyTypes.h"

GeoRegion* GeoRegionNew(GeoList* loops);
GeoRegion* GeoRegionFromLoop(GeoLoop* loop);
GeoRegion* GeoRegionCopy(const GeoRegion* region);
void GeoRegionFree(GeoRegion* region);
GeoLoop* GeoRegionOuterLoop(const GeoRegion* region);
int GeoRegionEdgeCount(const GeoRegion* region);
// Frees every region of a list and the list.
void GeoRegionListFree(GeoList* regions);
