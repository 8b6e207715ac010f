// Closed-form intersections of bulge segments (arcs and polyline segments) with each
// other and with lines, and the loops over polyline vertex blocks.
#pragma once

#include "geokernel/GeoTypes.h"

struct GeoIntersection;

// Up to two solutions: parameters on both, points, multiplicities. -1 when the segments
// lie on the same circle or line.
int GeoBulgeIntersect(const GeoBulgeSegment* a, const GeoBulgeSegment* b, double* ta, double* tb,
                      GeoPoint* points, int* multiplicities);
// The same with the longer chord first (the caller has ordered them).
int GeoBulgeIntersectCore(const GeoBulgeSegment* a, const GeoBulgeSegment* b, double* ta, double* tb,
                          GeoPoint* points, int* multiplicities);
// Segment against the infinite line p->q; tl is the line parameter (0 at p, 1 at q).
int GeoBulgeLineIntersect(const GeoBulgeSegment* seg, GeoPoint p, GeoPoint q, double* ts, double* tl,
                          GeoPoint* points, int* multiplicities);
// Ends of each overlapping segment lying on the other (up to 4): kinds -1 at an end of the
// other, -2 inside; a whole overlap gives two -2 records.
int GeoBulgeOverlapEnds(const GeoBulgeSegment* a, const GeoBulgeSegment* b, double* ta, double* tb,
                        GeoPoint* points, int* kinds);
// Drops repeated solutions (parameters within T on both); returns the new count.
int GeoIntersectionDedupe(double* ta, double* tb, GeoPoint* points, int* kinds, int count);

// Appends unless both parameters are within T of one of the last `callCount` records
// (then a negative kind is carried onto the old record). Returns 1 added, 0 dropped, -1 on
// exhaustion.
int GeoIntersectionAppend(GeoList* list, double t1, int i1, double t2, int i2, GeoPoint point,
                          double residual, int kind, int callCount);

// Block loops: parameters are the blocks' own plus their vertex offsets. Count added, or
// -1 on exhaustion. `sameBlock` drops solutions at shared joints.
int GeoPolylineBlocksIntersect(const GeoPolylineData* a, int offsetA, const GeoPolylineData* b, int offsetB,
                               bool sameBlock, GeoList* list);
int GeoPolylineBlockSelfIntersect(const GeoPolylineData* block, int offset, GeoList* list);
// Block against the line p1->p2 (second parameter the line's).
int GeoPolylineBlockLineIntersect(const GeoPolylineData* block, int offset, GeoPoint p1, GeoPoint p2,
                                  GeoList* list);
// Block against an arc (both halves of a full circle; second parameter in 0..2).
int GeoPolylineBlockArcIntersect(const GeoPolylineData* block, int offset, const GeoArcData* arc,
                                 bool fullCircle, GeoList* list);
