#pragma once
// CTessellator3D: triangulation of closed planar contours in space by the GLU tessellator.
// Each run keeps its state on the stack of the call, so runs may nest and results go only
// to the list the caller hands in.
#include "core/PointList3D.h"
#include "stl/FacetList3D.h"

class CTessellator3D
{
public:
    // The contour is closed by repeating its first point (the repetition is not passed on).
    // Winding rule positive; the triangles keep the contour's turning sense, are appended
    // to out, and the ones whose corners lie on one line are then flipped away
    // (FixSlivers). Facets with coincident corners are dropped as they are made. 1.
    int TessellateWithHoles(const CPointList3D& contour, CFacetList3D* out);
};
