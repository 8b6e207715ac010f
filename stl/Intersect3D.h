#pragma once
// The intersection tests of the meshes, sections and triangulation: segments against
// segments and planes, facets against planes and facets. The facet members (LineHits,
// ContainsPoint, ...) live in Intersect3D.cpp too.
#include "core/PointList3D.h"

class CFacet3D;

// The 2D cross product in the coordinate plane 0 (y, z), 1 (x, z) or 2 (x, y).
double Cross2D(const CPoint3D& u, const CPoint3D& v, int plane);
// For collinear points: p lies between a and b (ends included), measured along the
// largest component of b - a.
bool IsWithinRange(const CPoint3D& p, const CPoint3D& a, const CPoint3D& b);
// 0 no common point, 1 one point (x1), 2 two points x1 and x2 (an overlap, or a crossing at
// D or at a single-point C, where x2 = x1). Parallel segments off each other's line give 0.
int SegmentIntersect(CPoint3D a, CPoint3D b, CPoint3D c, CPoint3D d, CPoint3D* x1, CPoint3D* x2);
// Appends the point where p-q crosses the plane (point v, normal n), the segment's
// parameter within [-1e-9, 1.000000001]; a segment parallel to the plane adds nothing.
void SegmentPlaneIntersect(const CPoint3D& p, const CPoint3D& q, const CPoint3D& v, const CPoint3D& n,
                           CPointList3D* list);
// The name the fuselage code uses.
inline void IntersectSegmentWithPlane(const CPoint3D& p, const CPoint3D& q, const CPoint3D& v,
                                      const CPoint3D& n, CPointList3D* list)
{
    SegmentPlaneIntersect(p, q, v, n, list);
}
// Every point equal to an earlier one deleted.
void RemoveDuplicatePoints(CPointList3D* list);
// The same, stopping as soon as two points or fewer are left.
void RemoveDuplicatePointsKeepTwo(CPointList3D* list);
// 1 when the facet's edges cross the plane in exactly two distinct points.
int FacetPlaneSection(CFacet3D& facet, const CPoint3D& v, const CPoint3D& n, CPoint3D* x1, CPoint3D* x2);
// 1 and the segment the two triangles share.
int FacetFacetIntersect(CFacet3D& a, CFacet3D& b, CPoint3D* x1, CPoint3D* x2);
