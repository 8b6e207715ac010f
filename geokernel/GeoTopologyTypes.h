// Topology records of the kernel: an edge is one curve with a running direction, a loop
// an ordered chain of edges, a region an outer loop followed by its holes.
#pragma once

#include "geokernel/GeoTypes.h"

#include <cstdint>

struct GeoLoop;
struct GeoRegion;

enum GeoConvexity : int32_t
{
    GEO_CONVEXITY_NONE = 0,
    GEO_CONVEXITY_CONVEX = 1,
    GEO_CONVEXITY_TANGENT = 2,
    GEO_CONVEXITY_CONCAVE = 3,
};

// Edge marks owned by the kernel; every other bit belongs to the caller.
constexpr uint32_t GEO_EDGE_END_CAP = 0x400;
// Loop mark: the loop has been simplified once and is not simplified again.
constexpr int32_t GEO_LOOP_SIMPLIFIED = 0x2000;

struct GeoEdge
{
    GeoLoop* loop;
    GeoCurve* curve; // owned
    GeoEdge* origin; // first source of a copy, or null
    GeoEdge* linked;
    int16_t direction; // 1 start -> end of the curve, -1 end -> start
    int16_t convexity; // of the corner between this edge and the next (GeoConvexity)
    uint32_t flags;
    double corner[2];
};
static_assert(sizeof(void*) != 8 || sizeof(GeoEdge) == 56, "an edge record fills its allocation class");

struct GeoLoop
{
    GeoRegion* region;
    GeoList* edges;     // of GeoEdge, owned
    GeoList* crossings; // of GeoCrossing, owned, or null
    GeoLoop* origin;
    GeoBox box;
    uint8_t closed;
    int32_t flags;
};

struct GeoRegion
{
    GeoList* loops; // of GeoLoop, outer loop first, owned
    GeoRegion* origin;
    int32_t user;
};

struct GeoLoopPosition
{
    GeoEdge* edge;
    GeoParam param;
};
