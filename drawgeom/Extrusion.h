#pragma once
// The parameters of CCadObject::ExtrudeToTriangles: where the triangle sets go, the levels,
// how the plane maps into 3D, colours, caps, and the name and tag of what is made.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

class CPolylineList3D;
class CPoint3D;

struct CExtrusionParams
{
    CPolylineList3D* target = nullptr;
    double z = 0.0;
    // May be negative or 0.
    double thickness = 0.0;
    // How (u, v) and the extrusion w map to 3D: 0 (u, v, w), 1 (u, w, v), 2 (v, u, w),
    // 3 (w, u, v), 4 (v, w, u), 5 (w, v, u).
    int axis = 0;
    COLORREF capColor = 0;
    COLORREF wallColor = 0;
    BOOL bottomCap = TRUE;
    BOOL topCap = TRUE;
    CString name;
    int tag = 0;
};

// The 3D point of plane point (u, v) at extrusion level w.
CPoint3D MapToAxis(double u, double v, double w, int axis);
// The normal of the extrusion axis.
CPoint3D AxisNormal(int axis);
