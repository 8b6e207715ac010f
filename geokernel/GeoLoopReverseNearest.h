// Kernel-internal: a loop turned round and searched for its nearest point in one pass.
#pragma once

#include "geokernel/GeoTopologyTypes.h"

// GeoLoopReverse(loop), then GeoLoopNearestPointByBoxes(loop, q, endPoints, position,
// foot), in one walk over the edges.
bool GeoLoopReverseFindingNearest(GeoLoop* loop, GeoPoint q, bool endPoints, GeoLoopPosition* position,
                                  GeoPoint* foot);
