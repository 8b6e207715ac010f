#pragma once
// Plane sections of the wing solids: where the plane of a flat fuselage part, possibly tilted
// about one axis, crosses a solid, as an outline in the plane's own drawing coordinates, and
// the wrappers that append it as regions.
#include "core/Point3D.h"
#include "platform/afx/AfxTypes.h"

class CCadObject;
class CGVKCurves;
class CStlSolid;

// x = P.x, tilted about y; the outline in (y, z).
BOOL SliceSolidAtX(CStlSolid* solid, const CPoint3D& point, double angle, CCadObject* outline);
// y = P.y, tilted about z; the outline in (x, z).
BOOL SliceSolidAtY(CStlSolid* solid, const CPoint3D& point, double angle, CCadObject* outline);
// z = P.z, tilted about y; the outline in (x, y).
BOOL SliceSolidAtZ(CStlSolid* solid, const CPoint3D& point, double angle, CCadObject* outline);

// The slice as a region and its mirror image across y = 0 (a section of one half-wing and of
// the other); FALSE and nothing appended when the slice fails or cannot be closed.
BOOL AddSectionAtXRegions(CStlSolid* solid, const CPoint3D& point, double angle, CGVKCurves* container);
BOOL AddSectionAtZRegions(CStlSolid* solid, const CPoint3D& point, double angle, CGVKCurves* container);
// The slice, then the slice of the mirror-image plane at -P.y with the angle negated (only
// when the plane is off the symmetry plane or tilted); TRUE when either was appended.
BOOL AddSectionAtYRegions(CStlSolid* solid, const CPoint3D& point, double angle, CGVKCurves* container);
// One region of the slice, no mirror image.
BOOL AddSectionAtXRegion(CStlSolid* solid, const CPoint3D& point, double angle, CGVKCurves* container);
BOOL AddSectionAtYRegion(CStlSolid* solid, const CPoint3D& point, double angle, CGVKCurves* container);
BOOL AddSectionAtZRegion(CStlSolid* solid, const CPoint3D& point, double angle, CGVKCurves* container);
