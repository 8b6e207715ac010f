// The raw offset of a loop before trimming: detached edge copies with end caps, chains
// split at concave corners and where the distance changes, every chain offset with its
// corner arcs (or sharp or chamfered corners), small gaps closed, chains of different
// distances bridged.
#pragma once

#include "geokernel/GeoLoopOffset.h"

// Detached copies of the source's edges (for an open source with end caps, flag 0x400).
// A copy, and a cap, inherits its source edge's (its neighbour's) distance record as a
// new record on `working`. Null on failure.
GeoList* GeoOffsetCopyEdges(const GeoLoop* source, const GeoOffsetOptions* options, GeoList* working);

// Adds the end caps of an open source to its detached edge copies. False on failure.
bool GeoOffsetAddEndCaps(GeoList* edges, GeoList* working);

// Splits the edges (the list is emptied) into chains, new loops without a region: a new
// chain starts at a concave corner and where the distance changes; convex corners of
// equal distances get corner edges. A chain whose distance is not `distance` gets a
// chain-level record on `working`.
GeoList* GeoOffsetSplitChains(GeoList* edges, bool closed, double distance, GeoList* working);
// The same for GeoOffsetChains to follow at once: the chains' boxes and closedness, which
// it works out again, are left unset.
GeoList* GeoOffsetSplitChainsUnboxed(GeoList* edges, bool closed, double distance, GeoList* working);

// Offsets every chain by its distance (a magnitude), re-chaining the pieces of chains
// whose edge offsets failed, then closes small gaps within and between chains.
void GeoOffsetChains(GeoList* chains, double distance, int cornerStyle, const GeoList* working);

// GeoOffsetCopyEdges, GeoOffsetSplitChainsUnboxed and GeoOffsetChains of a source without
// distance records, each chain offset as soon as it is split; but where the offsets of two
// lines at a concave joint cross inside both, they are cut back to that point and the chain
// runs on through it (what is cut off lies too near the source). A closed source whose
// every concave joint is cut so gives one closed chain. Not while a convexity trace is
// written (its lines would come in another order). Null on failure.
GeoList* GeoOffsetRawChains(const GeoLoop* source, double distance, int cornerStyle);

namespace geo_detail
{
// False: GeoOffsetRawChains splits at every concave joint, as GeoOffsetSplitChains does.
extern bool g_trimConcaveJoints;
} // namespace geo_detail

// The offset of one edge appended to `out`; true when it gave a single curve.
bool GeoOffsetEdge(const GeoEdge* edge, double distance, int cornerStyle, GeoList* out);

// The straight segments replacing an offset corner arc by corner style, appended to `out`.
bool GeoOffsetCornerStyle(const GeoCurve* arc, int cornerStyle, uint32_t flags, GeoList* out);

// Closes a gap smaller than 1.1 g between a's end and b's start.
void GeoOffsetJoinEdges(GeoEdge* a, GeoEdge* b, double g);

// Bridges consecutive chains of different distances with a line and an arc, then merges
// chains that run on into each other.
void GeoOffsetBridgeChains(GeoList* chains, bool closed, double distance, int cornerStyle,
                           const GeoList* working);

// The distance of an edge copy or chain: its record on `working`, else `distance`.
double GeoOffsetWorkingDistance(const GeoList* working, const void* key, double distance);
