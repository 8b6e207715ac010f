// Union of a whole list of line-only regions in one planar arrangement (internal to the
// kernel's region booleans).
#pragma once

#include "geokernel/GeoTypes.h"

#include <cstdint>

// Unites every region of `list` into `out` when every edge is a line and every contact
// between edges can be settled exactly. Returns true when it did: the list's regions are
// then freed and the list emptied. Returns false, with the list and `out` as they were, when
// the list is not for it (an arc, fewer than two regions, a near contact that needs the
// pair union's tolerance rules, an inconsistency found on the way, exhaustion).
bool GeoUnionLinesWhole(GeoList* list, GeoList* out);

// Switch and counters, for tests that compare with the pair-by-pair union.
struct GeoUnionLinesStats
{
    int64_t handled;
    int64_t declined;
};
void GeoUnionLinesEnable(bool on);
bool GeoUnionLinesEnabled();
GeoUnionLinesStats GeoUnionLinesCounters();
