#pragma once
// Scaling by separate x and y factors (EntityScaleXY.cpp) and the general affine transform
// (EntityAffine.cpp) of an entity. The per-kind steps are members of CCadObject (ScaleXY,
// ScaleCurveXY, Transform, TransformPolyline); both can change an entity's kind or replace
// it by pieces appended to a container. These are the point and angle helpers they share.
#include "core/Transform2D.h"
#include "core/VertexList.h"

// x' = bx + (x - bx) sx, y' = by + (y - by) sy.
void ScalePointXY(VERTEX base, double sx, double sy, VERTEX* p);
void ScalePointXY(VERTEX base, double sx, double sy, double* x, double* y);
// a' = atan2(sin a sy, cos a sx).
void MapAngleXY(double sx, double sy, double* angle);
// The vector (L cos a sx, L sin a sy) as angle and length.
void ScaleVectorXY(double sx, double sy, double* angle, double* length);
// | |sx| - |sy| | >= 1e-7.
bool IsNonUniformXY(double sx, double sy);
// The matrix of the scaling: x' = sx x + (1 - sx) bx, y' = sy y + (1 - sy) by.
CTransform2D ScaleXYMatrix(VERTEX base, double sx, double sy);
