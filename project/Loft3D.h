#pragma once
// Lofting between two former curves into the 3D preview: triangles between curves, point
// strips between side lines, and the edge closings of a sheeting body.
#include "core/VertexList.h"
#include "platform/afx/AfxTypes.h"

class CCadObject;
class CGroup3D;
class CPart3D;
class CPolyline3D;

// Triangles between curve a at station sa and b at sb, samples x the preview resolution
// points each; true when nearly vertical steps were left out.
BOOL LoftCurves3D(CPart3D* part, const CCadObject* a, const CCadObject* b, double sa, double sb, int samples,
                  BOOL flip, BOOL skipSteep, const VERTEX& centre);
// One point-strip object between two side lines, either of which may have no length.
void LoftSides3D(CGroup3D* group, const CCadObject* a, const CCadObject* b, double sa, double sb, int samples,
                 COLORREF colour, int innerMark, BOOL flip, BOOL divide);
// Two triangles closing each end of the skin between the outer and the inner lines.
void CloseLoftEnds3D(CPolyline3D* obj, const CCadObject* outerA, const CCadObject* innerA,
                     const CCadObject* outerB, const CCadObject* innerB, double sa, double sb, BOOL flip);
