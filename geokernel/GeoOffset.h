// Parallel curves of single curves at a signed distance (positive to the right of the
// running direction), and the polyline offset runs they are built from.
#pragma once

#include "geokernel/GeoTypes.h"

// Appends the offset curve or curves to the list; returns how many (0 on failure).
int GeoCurveOffset(const GeoCurve* curve, double distance, GeoList* list);

// Offset of a run of vertices into `out` (which holds the first offset vertex on return
// of GeoPolylineOffsetStart). Returns the vertices consumed before the offset broke:
// count when it did not, so that the caller starts the next run at that vertex. `closed`
// joins the end to the start when the whole polyline forms one run.
int GeoPolylineOffsetBuild(const GeoVertex* vertices, int count, double distance, bool closed,
                           GeoPolylineData* out);
// The same from vertex `first` of a block.
int GeoPolylineOffsetFrom(const GeoPolylineData* block, int first, double distance, GeoPolylineData* out);
bool GeoPolylineOffsetStart(const GeoBulgeSegment* first, double distance, GeoPolylineData* out);
// Trims two consecutive offset segments at their intersection: 1 trimmed; 0 or -2 stop
// after the new segment; -1 or -3 stop before it.
int GeoOffsetTrimPair(GeoBulgeSegment* previous, GeoBulgeSegment* next);
