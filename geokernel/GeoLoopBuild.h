// Chaining loose curves into loops, making the joints exact, and grouping closed loops
// into regions (an outer loop with the holes it contains).
#pragma once

#include "geokernel/GeoTopologyTypes.h"

// How a curve attaches to a chain with start S and end E.
enum GeoJoinCode : int
{
    GEO_JOIN_START_TO_END = 10,
    GEO_JOIN_END_TO_END = 11,
    GEO_JOIN_START_TO_START = 0,
    GEO_JOIN_END_TO_START = 1,
};

struct GeoLoopRank
{
    GeoLoop* loop;
    double rightmost;
    GeoLoopPosition position;
    uint8_t counterClockwise;
    uint8_t topLevel;
    double area;
};

GeoLoop* GeoLoopFromCurves(GeoRegion* region, GeoList* curves, GeoCurve* first, double tolerance);
// With runs (one per curve, in list order: +1 from its start to its end, -1 back, 0 either
// way) a chain takes each curve the way it runs wherever that way meets it within the
// tolerance, so that a point the loops pass through twice does not turn a part of them.
GeoList* GeoLoopsFromCurves(GeoRegion* region, GeoList* curves, GeoCurve* first, bool dissolveOpen,
                            double tolerance, const int8_t* runs = nullptr);
GeoLoop* GeoLoopFromPolyline(GeoRegion* region, const GeoCurve* polyline);
GeoRegion* GeoRegionFromCurves(GeoList* curves, GeoCurve* first, double tolerance);
// With `dropped`, the length of the chains left out (open ones) goes there.
GeoList* GeoRegionsFromCurves(GeoList* curves, GeoCurve* first, double tolerance, GeoList* regions,
                              const int8_t* runs = nullptr, double* dropped = nullptr);
// mode 0 re-orients loops as needed, mode 1 respects the orientations given.
GeoList* GeoLoopsToRegions(GeoList* loops, GeoList* regions, int mode);
void GeoLoopDissolve(GeoLoop* loop, GeoList* curves);
double GeoLoopSimplify(GeoLoop* loop, double tolerance);
bool GeoEdgeListChain(GeoList* pool, double tolerance, GeoList* result);
// Attaches a curve to a loop by a join code; code < 0 finds the code itself within the
// tolerance. False when the curve fits nowhere.
bool GeoLoopAddCurve(GeoLoop* loop, GeoCurve* curve, int code, double tolerance);
// The rightmost loop made counter-clockwise and put first, every other loop clockwise.
void GeoLoopListOuterFirst(GeoList* loops);
// GeoLoopRank records (GeoAlloc'ed) of the closed loops, sorted rightmost first.
GeoList* GeoLoopRankList(const GeoList* loops);
// The same with the loops' areas known already: `areas` has one per loop in list order,
// NaN where not known.
GeoList* GeoLoopRankListKnownAreas(const GeoList* loops, const double* areas, int count);
