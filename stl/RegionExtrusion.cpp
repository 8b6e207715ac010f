/*
 * Builds a closed slab of facets from a flat region. The work is done on a copy, whose arcs are
 * flattened, whose shape is checked and whose contours are then given a fixed turning sense. That
 * sense decides which way caps and walls face, so it must be settled before either is made. Both
 * caps come before the walls, because they are the step that can fail and be taken back. A plain
 * outline is first wrapped in a temporary region and then goes the same way.
 */
#include "stl/RegionExtrusion.h"

#include "drawing/CadObject.h"
#include "stl/StlSolid.h"
#include "stl/Tessellator3D.h"

#include <cmath>
#include <utility>

namespace
{
// Every vertex of the outline and the holes finite.
bool HasFiniteVertices(CCadObject& region)
{
    const auto finite = [](CCadObject& e)
    {
        CVertexList v;
        if (!e.GetPolylineVertices(&v))
            return false;
        for (int i = 0; i < v.GetSize(); ++i)
            if (!std::isfinite(v.GetAt(i)->x) || !std::isfinite(v.GetAt(i)->y))
                return false;
        return true;
    };
    if (!finite(region))
        return false;
    for (int i = 0; i < region.GetRegionHoleCount(); ++i)
        if (CCadObject* h = region.GetRegionHole(i); !h || !finite(*h))
            return false;
    return true;
}
} // namespace

int PolylineToContour3D(CCadObject& polyline, CContour3D* contour, double z, int reverse)
{
    CVertexList v;
    if (!polyline.HasOnlyStraightSegments(nullptr) || !polyline.GetPolylineVertices(&v) || v.GetSize() < 3)
        return 0;
    const int n = v.GetSize();
    for (int i = 0; i < n; ++i)
    {
        const VERTEX* p = v.GetAt(reverse ? n - 1 - i : i);
        contour->Add(p->x, p->y, z);
    }
    return 1;
}

// Nothing joins the last vertex to the first, so a wall all round needs a list that ends with its
// first point: 5 vertices for a square, giving 4 pairs and 8 facets.
int LoftVertexLists(CStlSolid* solid, const CVertexList& a, const CVertexList& b, double za, double zb)
{
    const int n = a.GetSize();
    if (n < 3 || b.GetSize() != n)
        return 0;
    for (int i = 0; i + 1 < n; ++i)
    {
        const CPoint3D a0(a.GetAt(i)->x, a.GetAt(i)->y, za), a1(a.GetAt(i + 1)->x, a.GetAt(i + 1)->y, za);
        const CPoint3D b0(b.GetAt(i)->x, b.GetAt(i)->y, zb), b1(b.GetAt(i + 1)->x, b.GetAt(i + 1)->y, zb);
        // For the edge (0, 0) to (1, 0) of a counter-clockwise outline, with za 0 and zb 1, the
        // normal is (0, -1, 0), away from the inside.
        CFacet3D* f = solid->facets.AddNew();
        f->p[0] = a0;
        f->p[1] = a1;
        f->p[2] = b1;
        f = solid->facets.AddNew();
        f->p[0] = b1;
        f->p[1] = b0;
        f->p[2] = a0;
    }
    solid->InvalidateCache();
    return 1;
}

int AddWallsAround(CStlSolid* solid, CCadObject& polyline, double z1, double z2)
{
    CVertexList v;
    if (!polyline.GetPolylineVertices(&v))
        return 0;
    return LoftVertexLists(solid, v, v, z1, z2);
}

// The reversal acts on the outline and the holes alike, so they still turn opposite ways.
int AddRegionCap(CStlSolid* solid, CCadObject& region, double z, int reverse, CTessellator3D* tess)
{
    if (region.GetType() != CAD_OBJ_REGION)
        return 0;
    CContour3D outline;
    if (!PolylineToContour3D(region, &outline, z, reverse))
        return 0;
    CContourList3D holes;
    for (int i = 0; i < region.GetRegionHoleCount(); ++i)
    {
        CCadObject* h = region.GetRegionHole(i);
        if (!h || !PolylineToContour3D(*h, holes.AddNew(), z, reverse))
            return 0;
    }
    CTessellator3D own;
    CTessellator3D& t = tess ? *tess : own;
    if (!t.TessellateWithHoles(outline, &holes))
        return 0;
    solid->facets.Append(t.TessResultFacets);
    solid->InvalidateCache();
    return 1;
}

int ExtrudeRegion(CStlSolid* solid, const CCadObject& region, double z1, double z2, double flattening,
                  double /*spare*/)
{
    if (!solid || region.GetType() != CAD_OBJ_REGION || !std::isfinite(z1) || !std::isfinite(z2) || z1 == z2)
        return 0;
    // The walls and caps face out only with z1 below z2.
    if (z2 < z1)
        std::swap(z1, z2);
    CCadObject copy;
    copy.Copy(region);
    // Arcs first: the chords of two half circles span no area to tell the turning sense by.
    copy.FlattenRegionArcs(flattening);
    // The form !(area > 0) refuses a NaN as well; the sign does not matter yet.
    if (!copy.IsValidRegion() || !HasFiniteVertices(copy) ||
        !(std::fabs(CCadObject::ContourArea(copy.GetGeometry(0), FALSE)) > 0))
        return 0;
    // Outline counter-clockwise and holes clockwise seen from +z: the facets then face out.
    if (CCadObject::IsClockwise(copy.GetGeometry(0)))
        copy.Reverse();
    for (int i = 0; i < copy.GetRegionHoleCount(); ++i)
        if (CCadObject* h = copy.GetRegionHole(i); h && !CCadObject::IsClockwise(h->GetGeometry(0)))
            h->Reverse();
    // With 100 facets before and a bottom cap of 2, a failed top cap takes the count back from 102
    // to 100.
    const int before = solid->facets.GetSize();
    CTessellator3D tess;
    // The bottom cap is reversed to face down; the top one keeps the outline's sense and faces up.
    if (!AddRegionCap(solid, copy, z1, 1, &tess) || !AddRegionCap(solid, copy, z2, 0, &tess))
    {
        while (solid->facets.GetSize() > before)
            solid->facets.DeleteAt(solid->facets.GetSize() - 1);
        solid->InvalidateCache();
        return 0;
    }
    // The result needs no test: the caps have already read these contours with at least 3
    // vertices, and both ends share one list.
    AddWallsAround(solid, copy, z1, z2);
    for (int i = 0; i < copy.GetRegionHoleCount(); ++i)
        if (CCadObject* h = copy.GetRegionHole(i))
            AddWallsAround(solid, *h, z1, z2);
    return 1;
}

// A negative height builds downwards: base 10 and height -4 give the slab from 6 to 10. A height
// of 0 is refused.
int CStlSolid::ExtrudeOutline(CCadObject* outline, double baseZ, double height, double tolerance)
{
    if (!outline)
        return 0;
    if (outline->GetType() == CAD_OBJ_REGION)
        return ExtrudeRegion(this, *outline, baseZ, baseZ + height, tolerance, tolerance);
    CCadObject region;
    if (!region.SetRegionFrom(*outline, FALSE, FALSE, FALSE))
        return 0;
    return ExtrudeRegion(this, region, baseZ, baseZ + height, tolerance, tolerance);
}
