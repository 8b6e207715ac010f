// Loops: ordered chains of edges, open or closed, with their lifecycle, accessors and
// measures.
#pragma once

#include "geokernel/GeoTopologyTypes.h"

GeoLoop* GeoLoopNew(GeoRegion* region, GeoList* edges);
// Closes the gap between a's last and b's first edge and moves b's edges to a's end.
void GeoLoopJoin(GeoLoop* a, GeoLoop* b);
// Copy from `first` (or the start) up to and including `last` (or the end).
GeoLoop* GeoLoopCopy(const GeoLoop* loop, const GeoEdge* first, const GeoEdge* last);
void GeoLoopFree(GeoLoop* loop);
// Appends an edge (taking ownership) and grows the box; the closed flag is recomputed.
bool GeoLoopAppendEdge(GeoLoop* loop, GeoEdge* edge);

GeoEdge* GeoLoopFirstEdge(const GeoLoop* loop);
GeoEdge* GeoLoopLastEdge(const GeoLoop* loop);
GeoEdge* GeoLoopFirstEdgeWithout(const GeoLoop* loop, uint32_t mask);
GeoEdge* GeoLoopLastEdgeWithout(const GeoLoop* loop, uint32_t mask);
bool GeoLoopStartPoint(const GeoLoop* loop, GeoPoint* point);
bool GeoLoopStartPointTangent(const GeoLoop* loop, GeoPoint* point, GeoPoint* tangent);
bool GeoLoopEndPoint(const GeoLoop* loop, GeoPoint* point);
bool GeoLoopEndPointTangent(const GeoLoop* loop, GeoPoint* point, GeoPoint* tangent);
bool GeoLoopUpdateClosed(GeoLoop* loop);
bool GeoLoopSamplePoint(const GeoLoop* loop, GeoPoint* point, GeoLoopPosition* position);
bool GeoLoopUpdateBox(GeoLoop* loop);
int GeoLoopEdgeCount(const GeoLoop* loop);

double GeoLoopLength(const GeoLoop* loop, const GeoLoopPosition* from, const GeoLoopPosition* to);
// Signed area, positive for counter-clockwise running.
double GeoLoopArea(const GeoLoop* loop);
double GeoRegionArea(const GeoList* loops);
// 0 counter-clockwise, 1 clockwise, 2 open or without area.
int GeoLoopOrientation(const GeoLoop* loop);
void GeoLoopOrient(GeoLoop* loop, bool counterClockwise);
void GeoLoopReverse(GeoLoop* loop);
double GeoLoopRightmostPoint(const GeoLoop* loop, GeoLoopPosition* position);
bool GeoLoopNearestPoint(const GeoLoop* loop, GeoPoint q, bool endPoints, GeoLoopPosition* position,
                         GeoPoint* foot);
// The same answer, passing over edges whose curve boxes lie too far away to give it
// (for loops whose curve boxes are up to date).
bool GeoLoopNearestPointByBoxes(const GeoLoop* loop, GeoPoint q, bool endPoints, GeoLoopPosition* position,
                                GeoPoint* foot);
int GeoGetProximityFactor();
