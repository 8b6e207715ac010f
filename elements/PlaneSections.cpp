/*
 * Cuts a solid with a plane, turns the cut back to the untilted plane and drops one coordinate to
 * get a flat outline. The three public slicers fix the axis and pass the work to Slice; the region
 * wrappers take such a slicer as a function pointer, close its outline into a region and append
 * copies to a container. A container is touched only once a region exists.
 */
#include "elements/PlaneSections.h"

#include "core/Transform3D.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "stl/Box3D.h"
#include "stl/ContourList3D.h"
#include "stl/SolidSection3D.h"
#include "stl/StlSolid.h"

#include <cmath>

namespace
{
enum class Axis
{
    kX,
    kY,
    kZ
};

bool Finite(const CPoint3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

BOOL Slice(CStlSolid* solid, const CPoint3D& point, double angle, CCadObject* outline, Axis axis)
{
    if (!outline)
        return FALSE;
    // Cleared ahead of the other checks, so a refused slice does not leave an old outline behind.
    outline->Clear(FALSE, FALSE);
    if (!solid || !Finite(point) || !std::isfinite(angle))
        return FALSE;
    const bool tilted = std::fabs(angle) >= 1e-7;
    if (!tilted)
    {
        // An untilted plane outside the bounding box cannot meet the solid: no slicing.
        if (solid->facets.GetSize() == 0)
            return FALSE;
        CBox3D b;
        solid->GetBounds(&b);
        const double c = axis == Axis::kX ? point.x : axis == Axis::kY ? point.y : point.z;
        const double lo = axis == Axis::kX ? b.minX : axis == Axis::kY ? b.minY : b.minZ;
        const double hi = axis == Axis::kX ? b.maxX : axis == Axis::kY ? b.maxY : b.maxZ;
        // Planes exactly on a face pass: for bounds 0 to 50, 50 goes on and 50.1 returns FALSE.
        // The negated form also refuses NaN bounds.
        if (!(c >= lo && c <= hi))
            return FALSE;
    }
    // The normal of the untilted plane turned by the tilt; the rotation back uses the same axis.
    CTransform3D tilt, back;
    CPoint3D normal;
    switch (axis)
    {
    case Axis::kX:
        normal = CPoint3D(1, 0, 0);
        tilt.RotateY(angle, false);
        // Turning by -angle about the y axis through point brings the cut back to x = point.x, so
        // dropping x for the (y, z) outline loses nothing. Sign and axis must match the tilt.
        back.RotateYAbout(-angle, point.x, point.y, point.z, false);
        break;
    case Axis::kY:
        normal = CPoint3D(0, 1, 0);
        tilt.RotateZ(angle, false);
        back.RotateZAbout(-angle, point.x, point.y, point.z, false);
        break;
    default:
        normal = CPoint3D(0, 0, 1);
        tilt.RotateY(angle, false);
        back.RotateYAbout(-angle, point.x, point.y, point.z, false);
        break;
    }
    tilt.TransformPoint(normal);
    CStlSlicer slicer;
    CContourList3D contours;
    if (!slicer.SliceByPlane(solid, point, normal, &contours) || contours.GetSize() == 0)
        return FALSE;
    // Only the contour that Sort(0) puts first becomes the outline; the others are dropped.
    contours.Sort(0);
    CContour3D* c = contours.GetAt(0);
    if (tilted)
        c->Transform(back);
    switch (axis)
    {
    case Axis::kX:
        c->ToCurveYZ(outline);
        break;
    case Axis::kY:
        c->ToCurveXZ(outline);
        break;
    default:
        c->ToCurveXY(outline);
        break;
    }
    // One or two vertices enclose no area, so that counts as failure although outline already
    // holds them.
    return outline->GetVertexCount() >= 3 ? TRUE : FALSE;
}

using Slicer = BOOL (*)(CStlSolid*, const CPoint3D&, double, CCadObject*);

// The slice made a closed region; false when either fails.
bool SliceRegion(Slicer slicer, CStlSolid* solid, const CPoint3D& point, double angle, CCadObject* region)
{
    CCadObject outline;
    if (!slicer(solid, point, angle, &outline))
        return false;
    return region->SetRegionFrom(outline, TRUE, FALSE, FALSE) != FALSE;
}

// The region and its mirror image about the line p1-p2.
BOOL AddMirroredPair(Slicer slicer, CStlSolid* solid, const CPoint3D& point, double angle,
                     CGVKCurves* container, VERTEX p1, VERTEX p2)
{
    if (!container)
        return FALSE;
    CCadObject region;
    if (!SliceRegion(slicer, solid, point, angle, &region))
        return FALSE;
    // The copy goes in before Mirror, which changes region itself; the second call then adds the
    // reflected shape.
    container->AddCopy(&region, nullptr, kCurrentLayer);
    region.Mirror(p1, p2);
    container->AddCopy(&region, nullptr, kCurrentLayer);
    return TRUE;
}

BOOL AddOne(Slicer slicer, CStlSolid* solid, const CPoint3D& point, double angle, CGVKCurves* container)
{
    if (!container)
        return FALSE;
    CCadObject region;
    if (!SliceRegion(slicer, solid, point, angle, &region))
        return FALSE;
    container->AddCopy(&region, nullptr, kCurrentLayer);
    return TRUE;
}

VERTEX Pt(double x, double y)
{
    // The braces zero the VERTEX fields not set here.
    VERTEX v{};
    v.x = x;
    v.y = y;
    return v;
}
} // namespace

BOOL SliceSolidAtX(CStlSolid* solid, const CPoint3D& point, double angle, CCadObject* outline)
{
    return Slice(solid, point, angle, outline, Axis::kX);
}

BOOL SliceSolidAtY(CStlSolid* solid, const CPoint3D& point, double angle, CCadObject* outline)
{
    return Slice(solid, point, angle, outline, Axis::kY);
}

BOOL SliceSolidAtZ(CStlSolid* solid, const CPoint3D& point, double angle, CCadObject* outline)
{
    return Slice(solid, point, angle, outline, Axis::kZ);
}

BOOL AddSectionAtXRegions(CStlSolid* solid, const CPoint3D& point, double angle, CGVKCurves* container)
{
    // This outline is drawn in (y, z), so y = 0 is the vertical axis through (0, 0) and (0, 10);
    // the 10 only gives the line a direction.
    return AddMirroredPair(SliceSolidAtX, solid, point, angle, container, Pt(0, 0), Pt(0, 10));
}

BOOL AddSectionAtZRegions(CStlSolid* solid, const CPoint3D& point, double angle, CGVKCurves* container)
{
    // In (x, y) the line y = 0 is the horizontal axis, hence (10, 0).
    return AddMirroredPair(SliceSolidAtZ, solid, point, angle, container, Pt(0, 0), Pt(10, 0));
}

BOOL AddSectionAtYRegions(CStlSolid* solid, const CPoint3D& point, double angle, CGVKCurves* container)
{
    if (!container)
        return FALSE;
    BOOL added = AddOne(SliceSolidAtY, solid, point, angle, container);
    // At y = 0 without tilt both planes coincide and the region would be added twice. Otherwise y
    // = 5 with angle 0.1 gives a second cut at y = -5 with -0.1, tried even if the first failed.
    if (std::fabs(point.y) >= 1e-7 || std::fabs(angle) >= 1e-7)
        if (AddOne(SliceSolidAtY, solid, CPoint3D(point.x, -point.y, point.z), -angle, container))
            added = TRUE;
    return added;
}

BOOL AddSectionAtXRegion(CStlSolid* solid, const CPoint3D& point, double angle, CGVKCurves* container)
{
    return AddOne(SliceSolidAtX, solid, point, angle, container);
}

BOOL AddSectionAtYRegion(CStlSolid* solid, const CPoint3D& point, double angle, CGVKCurves* container)
{
    return AddOne(SliceSolidAtY, solid, point, angle, container);
}

BOOL AddSectionAtZRegion(CStlSolid* solid, const CPoint3D& point, double angle, CGVKCurves* container)
{
    return AddOne(SliceSolidAtZ, solid, point, angle, container);
}
