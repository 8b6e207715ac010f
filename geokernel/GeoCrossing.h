// Crossings of loops with each other and with themselves, the sections of loop between
// consecutive crossings, and the re-assembly of kept sections into new loops. This is
// the trimming engine of the loop and region offsets.
#pragma once

#include "geokernel/GeoCellRuns.h"
#include "geokernel/GeoTopologyTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct GeoCrossing
{
    GeoPoint point;
    GeoCrossing* partner; // the record of the same place on the other edge, or null
    GeoEdge* edge;
    GeoParam param;
    uint32_t flags;
    int32_t reserved; // -1
};

// Crossing flags.
constexpr uint32_t GEO_CROSS_PLAIN = 0x1;
constexpr uint32_t GEO_CROSS_BEFORE_OUT = 0x2; // section before: rejected / material side
constexpr uint32_t GEO_CROSS_BEFORE_IN = 0x4;  // section before: kept / other side
constexpr uint32_t GEO_CROSS_AFTER_OUT = 0x8;
constexpr uint32_t GEO_CROSS_AFTER_IN = 0x10;
constexpr uint32_t GEO_CROSS_TOUCH_A = 0x20;
constexpr uint32_t GEO_CROSS_TOUCH_B = 0x40;
constexpr uint32_t GEO_CROSS_OVERLAP_START = 0x80;
constexpr uint32_t GEO_CROSS_OVERLAP_END = 0x100;
constexpr uint32_t GEO_CROSS_DISCARDED = 0x200;
// Flat form only: removed from its loop's run (the record keeps its place in the array).
constexpr uint32_t GEO_CROSS_DROPPED = 0x80000000u;

// A crossing of the flat form: the fields of a GeoCrossing, with the partner as its place
// in the same array.
struct GeoFlatCrossing
{
    GeoPoint point;
    GeoEdge* edge;
    GeoParam param;
    uint32_t flags;
    int32_t partner; // or -1
};

// In small blocks, which the heap can place in room left by small records.
using GeoFlatCrossingArray = GeoBlockArray<GeoFlatCrossing, (size_t(1) << 15)>;

// The crossings of a list of loops without records: those of the i-th loop in running
// order at first[i] .. first[i + 1] of one array (records dropped from a run keep their
// place, flagged GEO_CROSS_DROPPED).
struct GeoFlatCrossings
{
    GeoFlatCrossingArray items;
    std::vector<size_t> first;
};

// A stretch of one loop between two places on it, in running order.
struct GeoSection
{
    GeoEdge* startEdge;
    GeoParam startParam;
    GeoEdge* endEdge;
    GeoParam endParam;
    GeoPoint startPoint;
    GeoPoint endPoint;
};

// Flags of the first and second record of a pair made with a crossing type (1, 2, 4, 8,
// 16, 32, 64, 128 or 256).
uint32_t GeoCrossingTypeFlags(int type, bool first);

// A record on edge a (and, when b is not null, its partner on b), inserted sorted into
// the crossing lists of the edges' loops. Returns the record on a, or null.
GeoCrossing* GeoCrossingNew(int type, GeoPoint point, GeoEdge* a, const GeoParam* pa, GeoEdge* b,
                            const GeoParam* pb);

// Sorted insertion in running order; a crossing at the same place as existing ones goes
// after them.
void GeoLoopAddCrossing(GeoLoop* loop, GeoCrossing* crossing);

// Removes the discarded crossings (with their partners when asked; otherwise partners
// only lose their link).
void GeoLoopDropCrossings(GeoLoop* loop, bool withPartners);

// Frees every crossing record of the loop (partners elsewhere lose their link).
void GeoLoopFreeCrossings(GeoLoop* loop);

// Finds and records the crossings of every pair of loops of the list, and with selfPairs
// of every loop with itself. Shared vertices of consecutive edges and the junctions where
// one chain ends and the next begins are no crossings. Returns the number of pairs made.
int GeoLoopListCrossings(GeoList* loops, bool selfPairs, bool sourceClosed);
// The same by the plain sweep over the edges' boxes sorted by their left sides, whatever
// their number, intersecting every pair in full, also the line and arc at a joint, each
// record sorted in from the start of its loop's list: the reference the faster search is
// checked against.
int GeoLoopListCrossingsPlain(GeoList* loops, bool selfPairs, bool sourceClosed);
// The same crossings in the flat form: what GeoLoopListCrossings would put on the loops'
// lists, records already there taken in first (a partner outside the loops counts as none)
// and freed.
int GeoLoopListCrossingsFlat(GeoList* loops, bool selfPairs, bool sourceClosed, GeoFlatCrossings* out);

// Where GeoLoopAddCrossing would put a record on (edge, param) of the loop among the
// `count` records of its run.
size_t GeoFlatInsertPlace(const GeoLoop* loop, const GeoEdge* edge, const GeoParam& param,
                          const GeoFlatCrossing* const* run, size_t count);

// GeoLoopPruneCrossings on the run of the i-th loop of the flat form.
void GeoFlatPruneCrossings(GeoFlatCrossings* flat, size_t i, GeoLoop* loop);

// GeoLoopDropCrossings(loop, false) on the run of the i-th loop: its discarded records are
// dropped and their partners lose their link.
void GeoFlatDropCrossings(GeoFlatCrossings* flat, size_t i);

// GeoCrossingSampleBefore / After of the k-th record, which is on the run of the i-th loop.
bool GeoFlatCrossingSample(const GeoFlatCrossings* flat, size_t i, size_t k, bool after, GeoPoint* point);

// The stretches of the loop between its consecutive crossings (for an open loop also
// from its start to the first and from the last to its end, for a closed one from the
// last round to the first); a loop without crossings gives one section over it all.
// Discarded crossings are skipped. Appended to `sections` as GeoAlloc'ed records.
void GeoLoopSections(const GeoLoop* loop, GeoList* sections);

// A new section record (GeoAlloc'ed) between two places, or null.
GeoSection* GeoSectionNew(GeoEdge* startEdge, const GeoParam& startParam, GeoPoint startPoint,
                          GeoEdge* endEdge, const GeoParam& endParam, GeoPoint endPoint);

// A point inside the section, away from its ends, and the edge it lies on.
bool GeoSectionSamplePoint(const GeoSection* section, GeoPoint* point, GeoEdge** edge);

// Chains the sections (consumed and freed) into loops appended to `result`.
GeoList* GeoSectionsToLoops(GeoList* sections, GeoList* result);
// The same for sections of working loops that are freed next: the edges a section runs
// over whole are moved out of them (their list nodes are left empty) rather than copied,
// and the copies of the others keep those edges' own origins.
GeoList* GeoSectionsToLoopsTakingEdges(GeoList* sections, GeoList* result);

// The edges of the loops from `from` on whose origin is an edge of one of `loops` get
// none: those loops are working records that go, and their edges are no source of the
// copies.
void GeoLoopListForgetOrigins(GeoListNode* from, const GeoList* loops);

// Whether two crossings lie at the same place of their loop: on one edge within P in
// parameter, or at the end of one edge and the start of the next.
bool GeoCrossingSamePlace(const GeoCrossing* a, const GeoCrossing* b);

// Pruning of the crossing list of one loop before classification: the offset variant
// (near-duplicates at smooth or shared vertices of consecutive edges, and repeated
// records at one place) and the overlap variant (repeated records, and the contact pairs
// that open and close at one place). Discarded records are removed.
void GeoLoopPruneCrossings(GeoLoop* loop);
void GeoLoopPruneOverlapCrossings(GeoLoop* loop);

// Sample points of the loop just before and just after a crossing, between it and the
// neighbouring crossing at another place. False when there is none (at the very start
// or end of an open loop).
bool GeoCrossingSampleBefore(const GeoCrossing* crossing, GeoPoint* point);
bool GeoCrossingSampleAfter(const GeoCrossing* crossing, GeoPoint* point);

// Keep rules for the section from crossing s to the next crossing r of a loop.
bool GeoSectionKeepOffset(const GeoCrossing* s, const GeoCrossing* r);
bool GeoSectionKeepResolve(const GeoCrossing* s, const GeoCrossing* r);

// Overlap classification of every crossing of the loop: the sides of the sections before
// and after it relative to its partner's loop (0x2 / 0x4 before, 0x8 / 0x10 after). A
// crossing alone on its loop is discarded with its partner, one with the same side on
// both hands on its own.
void GeoLoopClassifyCrossings(GeoLoop* loop);

// The boundary of the material common to loops that cross (and outside the holes of
// the list): crossings without self pairs, kept sections chained into new loops appended
// to `result` (created when null). The input loops are left with no crossings.
GeoList* GeoLoopListResolve(GeoList* loops, GeoList* result);
