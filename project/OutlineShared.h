#pragma once
// Small helpers shared by the outline operations of the fuselage model.
#include "core/VertexList.h"
#include "platform/afx/String.h"

class CCadObject;
class CGVKCurves;

inline constexpr const char* kLayerSideUpper = "SIDE_UPPER";
inline constexpr const char* kLayerSideLower = "SIDE_LOWER";
inline constexpr const char* kLayerTopRight = "TOP_RIGHT";
inline constexpr const char* kLayerTopLeft = "TOP_LEFT";
inline constexpr const char* kLayerFormers = "FORMERS";

namespace outline
{
// The layer's index in the container's table, -1 when it has none of that name.
short FindLayer(const CGVKCurves& c, const CString& name);
// The position of a Point entity (the centre of its curve).
VERTEX PointPosition(CCadObject* point);
VERTEX Vertex(double x, double y);
// Live entity on the layer that is a Point or a Spline.
bool IsOutlineMember(const CCadObject* o, short layer);
} // namespace outline

// Scales (dx, dy) to the length; a vector of length 1e-7 or less stays as it is.
void ScaleVectorToLength(double* dx, double* dy, double length);
