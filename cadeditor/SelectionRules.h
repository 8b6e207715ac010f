#pragma once
// The selection rules the CAD and the CAM views share: the drag copies and the layer lock,
// the polygon tests, the smart tracking lines and the snap onto them.
#include "core/RectD.h"
#include "core/VertexList.h"
#include "platform/afx/Array.h"
#include "platform/afx/String.h"

class CCadDCNewProps;
class CCadObject;
class CGVKCurves;
class CSelectedVertexArray;
class CSmartElementList;
class CSnapSettings;

// True when the object's layer is locked or missing.
bool ObjectLayerLocked(const CGVKCurves* c, const CCadObject* o);

// A copy that follows the cursor (on the current layer): the object's id, continuous,
// lineweight 0, colour 0, not selected. Null when the copy could not be made.
CCadObject* AddDragCopy(CGVKCurves* into, const CCadObject* o, const CCadDCNewProps* current);

// ---- polygons ----
// The closed outline through the vertices in their order (repeated points dropped) and its
// extents; false with fewer than four vertices.
bool BuildPolygonOutline(const CVertexList& vertices, CCadObject* outline, CRectD* extents);

enum class PolygonTest
{
    Inside,
    Cross,
};
// Selects (or with toggle inverts) the objects the test takes: not erased, not a print area,
// on a selectable layer, in the container's type mask. Inside: the extents lie inside the
// polygon's extents and the object inside the polygon; Cross: the outline meets the object,
// or it lies inside. The number taken; -1 with fewer than four vertices.
int SelectInPolygon(CGVKCurves* c, const CVertexList& vertices, PolygonTest test, bool toggle);
// The vertices inside the polygon of unselected objects with editable vertices go into (or
// with toggle flip in) the array; records of missing or selected objects are dropped after.
// False with fewer than four vertices.
bool SelectVerticesInPolygon(CGVKCurves* c, const CVertexList& vertices, bool toggle,
                             CSelectedVertexArray* into);

// ---- smart tracking ----
// Through the point: at angle (tangent) and angle + pi/2 (perpendicular), at 0 and pi/2
// (ortho).
void AddPolarTrackingLines(CSmartElementList* list, double x, double y, double angle);
// At 0 and pi/2 (ortho).
void AddOrthoTrackingLines(CSmartElementList* list, double x, double y);
// At pi/4 and 3pi/4.
void AddDiagonalTrackingLines(CSmartElementList* list, double x, double y);
// The lines of a point acquired by a press: across and upright, and the diagonals when asked.
void AddAcquiredPointTrackingLines(CSmartElementList* list, const VERTEX& point, bool diagonal);
// The tangent and the perpendicular of every object of the container through the point
// (within 1e-7).
void AddTangentTrackingLines(CSmartElementList* list, CGVKCurves* c, double x, double y);
// The tracking lines of the grips hit: first grips (ids1/indices1) and characteristic grips
// (ids2/indices2).
void AddGripTrackingLines(CSmartElementList* list, CGVKCurves* c, const CDWordArray& ids1,
                          const CDWordArray& indices1, const CDWordArray& ids2, const CDWordArray& indices2,
                          const CSnapSettings* snap);
// The point onto the nearest element within tolerance, or onto the crossing of the two
// elements hit when exactly two are (and the crossing lies within tolerance). Marks the
// elements (colour 252) and unmarks the others (251); label is the element's kind name or
// "Inters: a/b". True when an element was hit.
bool SnapToTrackingElements(CSmartElementList* list, double tolerance, VERTEX* point, CString* label);
