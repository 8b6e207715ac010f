#pragma once
// Inserting and removing the control points of an open spline, its curve refitted.
#include "core/VertexList.h"
#include "platform/afx/AfxTypes.h"

class CCadObject;

// A control point where the point lies on the spline; FALSE off the curve, within 1e-7 of a
// span's ends, or for another kind of entity.
BOOL InsertSplineVertexAt(CCadObject* spline, VERTEX point);
// Removes that control point; FALSE for a bad index or fewer than three points.
BOOL DeleteSplineVertex(CCadObject* spline, int index);
