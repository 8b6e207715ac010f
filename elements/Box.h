#pragma once
// CBox: a box built into the fuselage, as the formers' box stage sees it: whether it cuts
// the formers and its section by a plane.
#include "core/Point3D.h"
#include "platform/afx/AfxTypes.h"

class CPointList3D;

class CBox
{
public:
    virtual ~CBox() = default;
    // The section of the box by the plane as an ordered list of points (x along the
    // fuselage, y across, z up); false when the plane misses the box.
    virtual BOOL SectionByPlane(CPointList3D* out, const CPoint3D& planePoint,
                                const CPoint3D& planeNormal) const = 0;

    int APPLY_TO_FORMERS = 0;
};
