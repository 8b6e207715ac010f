#pragma once
// The exact mesh Booleans behind CStlBoolean: plain triangle soups in and out, so that only
// MeshCorefine.cpp sees the geometry library.
#include <array>
#include <vector>

using CorefineTriangle = std::array<std::array<double, 3>, 3>;
using CorefineSoup = std::vector<CorefineTriangle>;

enum class CorefineStatus
{
    ok,
    empty,        // no facet with three distinct corners
    notFinite,    // a coordinate is infinite or not a number
    notManifold,  // an edge of three or more facets, or neighbours facing opposite ways
    open,         // a boundary edge where a closed mesh was needed
    degenerate,   // a facet whose corners lie on one line
    selfCrossing, // facets that cross each other
    notVolume,    // closed, but facing inward or bounding no volume
    failed,       // the operation itself gave no valid result
};

// 1 union, 2 difference (a - b), 3 intersection.
struct CorefineRequest
{
    int type = 1;
    // Difference and intersection: only a's surface is kept, clipped by b; a may be open.
    bool firstOperandOnly = false;
    // One result per volume (a cavity stays with the shell around it), or for an open
    // result per connected part; otherwise everything in one.
    bool splitVolumes = false;
};

// Whether the soup is a mesh the operation takes: manifold, without degenerate or crossing
// facets, closed and facing outward unless mayBeOpen.
CorefineStatus CheckCorefineOperand(const CorefineSoup& soup, bool mayBeOpen);

// The operation on a and b; on success *out holds one soup per result solid (none for an
// empty result). Nothing is thrown.
CorefineStatus CorefineSoups(const CorefineSoup& a, const CorefineSoup& b, const CorefineRequest& request,
                             std::vector<CorefineSoup>* out);
