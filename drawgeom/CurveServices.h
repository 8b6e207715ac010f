#pragma once
// Small services over curve entities: appending one curve to a polyline and the point of a
// curve at a station.
#include "core/VertexList.h"

class CCadObject;

// Appends other's drawn curve (a Line, an Arc, a Polyline or a curve drawn as one) to the end
// of the Polyline p; with reverseFirst p is reversed first, with reverseOther other's curve is
// taken backwards. False when nothing could be appended.
bool JoinToPolyline(CCadObject* p, CCadObject* other, bool reverseFirst, bool reverseOther);
// The first crossing of the curve with the vertical line at x, from 10 above the top to 10
// below the bottom of the curve's extents; false when there is none.
bool GetCurvePointAtX(CCadObject& curve, double x, VERTEX* out);
