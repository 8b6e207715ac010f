#pragma once
// Extrusion of a drawing region (outline and holes) into a closed slab between two
// heights: a tessellated cap at each height and walls along every contour. Each function
// appends facets to the solid and clears nothing.
#include "core/VertexList.h"

class CCadObject;
class CContour3D;
class CStlSolid;
class CTessellator3D;

// The slab between z1 and z2, facing outward. The caller's entity is not changed. 0, with
// nothing appended, for an entity that is not a valid region (closed, not self-crossing,
// holes inside and apart), one without area or with coordinates that are not finite, or
// when a cap cannot be tessellated. flattening is the arc flattening tolerance of the
// drawing; spare is passed by callers and not used.
int ExtrudeRegion(CStlSolid* solid, const CCadObject& region, double z1, double z2, double flattening,
                  double spare);
// The region's cap at height z, its contours reversed with reverse set (winding rule
// positive, so the facets face the way the outline turns). 0, nothing appended, when the
// entity is not a region, a contour cannot be used or the tessellation fails.
int AddRegionCap(CStlSolid* solid, CCadObject& region, double z, int reverse, CTessellator3D* tess = nullptr);
// LoftVertexLists of the entity's vertex list with itself.
int AddWallsAround(CStlSolid* solid, CCadObject& polyline, double z1, double z2);
// Vertex i of a at za joined to vertex i of b at zb by two facets per consecutive pair; 0
// (nothing appended) with fewer than 3 vertices or different counts.
int LoftVertexLists(CStlSolid* solid, const CVertexList& a, const CVertexList& b, double za, double zb);
// The entity's vertices as points (x, y, z), reversed with reverse set; 0 when a segment is
// not straight or there are fewer than 3 vertices.
int PolylineToContour3D(CCadObject& polyline, CContour3D* contour, double z, int reverse);
