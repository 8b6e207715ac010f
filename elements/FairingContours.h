#pragma once
// The contour operations of the fairings: 3D point contours of the sections, their lofts,
// splits, joins, thinning, resampling and inner offsets. The 2D plane of the drawing
// entities used inside is the contour's XZ projection (2D x = x, 2D y = z).
#include "core/PointList3D.h"
#include "platform/afx/AfxTypes.h"

class CCadObject;
class CStlSolid;
class CTransform3D;
class CVertexList;

// Appends the triangles joining A and B point by point; FALSE unless both have the same
// count of at least 3. With repair the facet list is checked and repaired at the end.
BOOL LoftContours(CStlSolid* solid, const CPointList3D& a, const CPointList3D& b, bool reversedWinding,
                  bool repair);
// Every 2D vertex (u, v) as (u, y, v).
void ContourFromVertices(CPointList3D* contour, const CVertexList& vertices, double y);
// Splits the section at its trailing edge (vertex 3 of a rectangle of 7 vertices, else the
// first vertex of greatest u): both halves run from the nose to the trailing edge.
void SplitSectionContour(CPointList3D* first, CPointList3D* second, const CVertexList& vertices, double y);
// a and b each turned to run towards greater x, then a followed by b backwards; b's last
// point is dropped when it repeats a's last. FALSE when either has fewer than 3 points.
BOOL JoinContours(CPointList3D* out, const CPointList3D& a, const CPointList3D& b);
// Keeps every third point of the first m - 1 (m the smaller count, 30 or more) in both.
void ThinContourPair(CPointList3D* a, CPointList3D* b);
// k points equally spaced along the XZ outline (ends included), at the first point's y;
// nothing when k < 0 or k is the count already.
void ResampleContour(CPointList3D* contour, int k);
void ResampleContourTilted(CPointList3D* contour, int k, const CPoint3D& nose, double vertical, double plan);
void MakeTiltTransforms(const CPoint3D& nose, double vertical, double plan, CTransform3D* restore,
                        CTransform3D* flatten);
// The inner outline at depth t (see the fairing construction); the outline entity receives
// the 2D inner outline (the region itself below 0.01).
BOOL OffsetSectionContour(const CPointList3D& in, CPointList3D* out, double t, int k, CCadObject* outline);
BOOL OffsetContourTilted(const CPointList3D& in, CPointList3D* out, double t, const CPoint3D& nose,
                         double vertical, double plan, int k, CCadObject* outline);

// Small helpers over point contours.
void TransformContour(CPointList3D* contour, const CTransform3D& t);
void ReverseContour(CPointList3D* contour);
void CopyContour(CPointList3D* to, const CPointList3D& from);
