// Offsets of loops, open or closed, with circular, sharp or chamfered corners; the
// overlaps of the raw offset are trimmed away.
#pragma once

#include "geokernel/GeoTopologyTypes.h"

struct GeoEdgeOffset
{
    const void* key; // a GeoEdge, or a GeoLoop for a per-loop distance
    GeoPoint point;  // only when key is null
    double distance;
};

struct GeoOffsetOptions
{
    GeoList* distances;  // of GeoEdgeOffset, or null
    int32_t cornerStyle; // 0 circular, 1 sharp, 2 or more chamfered
};

GeoOffsetOptions* GeoOffsetOptionsNew();
GeoOffsetOptions* GeoOffsetOptionsSetCorners(GeoOffsetOptions* options, int style);
void GeoOffsetOptionsFree(GeoOffsetOptions* options);
void GeoOffsetAddEdgeDistance(const void* key, GeoPoint point, double distance, GeoList* list);
double GeoOffsetEdgeDistance(const GeoOffsetOptions* options, const void* key, double distance);
double GeoOffsetMaxDistance(double distance, const GeoOffsetOptions* options);

// New loops appended to `result` (created when null): the offset by `distance`, positive
// to the right of the running direction. Null when the offset cannot be built; the
// source keeps its geometry and direction (it is only simplified).
GeoList* GeoLoopOffset(GeoLoop* loop, double distance, const GeoOffsetOptions* options, GeoList* result);

// Whether a point lies at the offset distance from the source, on the offset side.
bool GeoOffsetPointIsValid(const GeoLoop* source, double distance, const GeoOffsetOptions* options,
                           GeoPoint point);

// The same test given Q's nearest point F of the source and its position.
bool GeoOffsetFootIsValid(const GeoLoopPosition* position, GeoPoint foot, double distance,
                          const GeoOffsetOptions* options, GeoPoint point);

// Closes a loop whose ends meet within the tolerance by trimming its end edges to their
// intersection. Returns whether it is closed.
bool GeoLoopCloseByIntersection(GeoLoop* loop, double tolerance);

struct GeoCrossing;

// Finds, prunes and classifies the crossings of the offset chains against the source
// (crossings of the chains among themselves and with themselves, single crossings at
// the chains' open ends), leaving on every chain the crossings that bound kept sections.
// False on bad input.
bool GeoOffsetTrim(const GeoLoop* source, double distance, const GeoOffsetOptions* options, GeoList* chains);
// The test of one crossing: the hands before and after it lie at the distance or not
// (flags 0x2 / 0x4 and 0x8 / 0x10); a crossing with both hands alike, or alone on a closed
// chain, is discarded with its partner.
void GeoOffsetClassifyCrossing(GeoCrossing* crossing, const GeoLoop* source, double distance,
                               const GeoOffsetOptions* options);
// Single crossings at the open ends of a chain that are no end caps.
void GeoOffsetAddEndCrossings(GeoLoop* chain, const GeoLoop* source, double distance,
                              const GeoOffsetOptions* options);
// The kept sections of the trimmed chains chained into loops appended to `result`, open
// neighbours joined. Edges kept whole move out of the chains, which are only fit to be
// freed afterwards.
void GeoOffsetCollectLoops(GeoList* chains, GeoList* result);
// GeoOffsetTrim then GeoOffsetCollectLoops, the single crossings at the chains' open ends
// kept beside the chains rather than made as records on their lists. The chains lose
// their crossing records before the loops are made.
void GeoOffsetTrimAndCollect(const GeoLoop* source, double distance, const GeoOffsetOptions* options,
                             GeoList* chains, GeoList* result);
// Joins each open loop to the following open one where they meet smoothly.
void GeoLoopListJoinOpen(GeoList* loops, GeoListNode* from, double tolerance);
