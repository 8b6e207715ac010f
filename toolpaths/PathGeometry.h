#pragma once
// Toolpath curves taken as runs of line and arc segments: lengths along them, pieces
// between two distances, and polylines rebuilt from segments.
#include "core/Segment.h"
#include "core/VertexList.h"

#include <memory>
#include <vector>

class CCadObject;

using CSegmentRun = std::vector<CSegment>;

// The segments of the entity's curve; false when it has none.
bool GetSegmentRun(CCadObject* o, CSegmentRun* out);
double RunLength(const CSegmentRun& run);
// The point at a fraction 0..1 of a segment.
VERTEX SegmentPointAt(const CSegment& s, double f);
// The part of a segment between two fractions.
CSegment SubSegment(const CSegment& s, double f0, double f1);
// The distance along the run of the foot point on segment index.
double DistanceAlongRun(const CSegmentRun& run, int segment, VERTEX foot);
// The point at a distance along the run (clamped to it).
VERTEX RunPointAt(const CSegmentRun& run, double distance);
// A polyline of the run's part between the two distances; false when that part is not
// longer than 1e-9 or the run is empty.
bool BuildRunPiece(const CSegmentRun& run, double d0, double d1, CCadObject* out);
// A polyline of the whole run.
bool BuildRunPolyline(const CSegmentRun& run, CCadObject* out);
// Start and end point of an entity's curve.
bool CurveStart(CCadObject* o, VERTEX* out);
bool CurveEnd(CCadObject* o, VERTEX* out);
double Distance(const VERTEX& a, const VERTEX& b);
