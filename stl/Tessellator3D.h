#pragma once
// CTessellator3D: triangulation of closed planar contours in space, by the GLU tessellator
// or by the own method that cuts a contour into pieces that can be fanned from their
// centroid. Each object keeps its own result lists, so runs may nest; the results live
// until the next GLU run of the object or its end.
#include "core/PointList3D.h"
#include "stl/ContourList3D.h"
#include "stl/FacetList3D.h"

#include <vector>

class CTessellator3D
{
public:
    CTessellator3D() = default;
    ~CTessellator3D() { FreeBuffers(); }
    CTessellator3D(const CTessellator3D&) = delete;
    CTessellator3D& operator=(const CTessellator3D&) = delete;

    // The GLU operations close nothing: every contour repeats its first point, and the
    // repetition is not passed on; a contour that does not gives 0. Each empties the
    // results first, then fixes the slivers of the triangles it made (FixSlivers). A GLU
    // error shows "Tessellation error" once per tessellator and gives 0; so do coordinates
    // that are not finite.

    // A face: fanned on the facet when the contour is the facet's outline, else the own
    // method (when the contour has a collinear vertex or preferOwn is set), else GLU. 1
    // when triangles were made.
    int TriangulateContour(CContour3D& contour, CFacet3D* facet, int preferOwn);
    // The contours of one face, winding rule non-zero. With a facet, a lone contour on its
    // outline is fanned on it and the contours facing away from it leave the caller's list.
    int TriangulateContours(CContourList3D& list, CFacet3D* facet);
    // Winding rule positive over the contour and every hole.
    int TessellateWithHoles(const CPointList3D& contour, const CContourList3D* holes);
    // The same without holes, the triangles appended to out; nothing appended on failure.
    int TessellateWithHoles(const CPointList3D& contour, CFacetList3D* out);
    // The ring between two contours, winding rule odd: a ring whichever way the inner
    // contour turns, facing as the outer one turns.
    int TessellatePair(const CPointList3D& a, const CPointList3D& b);
    // The outlines of the union of the contours (non-zero, boundary only) into
    // TessResultContours, each closed by repeating its first point.
    int MergeBoundaries(const CContourList3D& list);
    void FreeBuffers();
    // Every corner of the facet is a point of the contour, every point of the contour lies
    // on an edge of the facet.
    static bool IsOnFacetOutline(const CContour3D& contour, CFacet3D& facet);
    // A facet from each edge of the contour to the facet's centroid, appended. 1.
    int FanOnFacet(const CContour3D& contour, CFacet3D& facet);

    CFacetList3D TessResultFacets;
    CContourList3D TessResultContours;

private:
    enum class Rule
    {
        nonZero,
        positive,
        odd
    };
    int RunGlu(const std::vector<const CPointList3D*>& contours, Rule rule, bool boundaryOnly);
    void ReportError();

    bool m_errorShown = false;
};

// The name the fuselage code uses: the ring between outer and inner in tess's results.
inline int TessellateRing(CTessellator3D& tess, const CPointList3D& outer, const CPointList3D& inner)
{
    return tess.TessellatePair(outer, inner);
}
