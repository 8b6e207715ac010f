#pragma once
// Where a flat outline lying in an x plane crosses an arbitrary plane.
#include "core/Point3D.h"
#include "core/PointList3D.h"
#include "platform/afx/AfxTypes.h"

class CCadObject;

// Every segment of the polyline, its 2D (s, t) taken as (x0, s, t), crossed with the plane
// through q with normal n; the crossing points appended to points. FALSE with fewer than 4
// vertices. A segment lying in the plane gives its start point.
BOOL IntersectPolylineWithPlane(CCadObject* polyline, double x0, const CPoint3D& q, const CPoint3D& n,
                                CPointList3D* points);
