// Kernel-internal forms of the section chaining, for callers that hold their sections in
// an array.
#pragma once

#include "geokernel/GeoCellRuns.h"
#include "geokernel/GeoCrossing.h"

#include <cstdint>
#include <vector>

// In blocks of the flat crossing records' size (24 KiB), whose room they can take.
using GeoSectionArray = GeoBlockArray<GeoSection, (size_t(24) << 10), true>;

// As GeoSectionsToLoopsTakingEdges, for sections that are disjoint stretches of working
// loops freed next, the sections of one loop together. An edge that no other section
// starts or ends on is trimmed and moved instead of copied, and the list nodes of moved
// edges move with them; the sections are left as they are.
void GeoSectionsToLoopsTakingPieces(const GeoSectionArray& sections, GeoList* result);

// The same where the caller knows where each loop's sections begin: firsts[i] is non-zero
// for the first section of a loop (one per section; the vector is used up).
void GeoSectionsToLoopsTakingPieces(const GeoSectionArray& sections, std::vector<uint8_t>&& firsts,
                                    GeoList* result);
