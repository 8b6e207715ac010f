#pragma once
// The transform rows of block inserts and external references: the placement transform
// takes the change and the placed content follows.
#include "core/VertexList.h"

class CCadObject;
class CUndoStep;
class CTransform2D;
class CGVKCurves;

void MoveInsertKind(CCadObject& o, double dx, double dy);
void MoveXRefKind(CCadObject& o, double dx, double dy);
void RotateInsertKind(CCadObject& o, VERTEX centre, double angle, CUndoStep* undo);
void RotateXRefKind(CCadObject& o, VERTEX centre, double angle, CUndoStep* undo);
void MirrorInsertKind(CCadObject& o, VERTEX p1, VERTEX p2, CUndoStep* undo);
void MirrorXRefKind(CCadObject& o, VERTEX p1, VERTEX p2, CUndoStep* undo);
void ScaleInsertKind(CCadObject& o, VERTEX base, double k);
void ScaleXRefKind(CCadObject& o, VERTEX base, double k);
void ScaleXYInsertKind(CCadObject& o, VERTEX base, double sx, double sy);
void ScaleXYXRefKind(CCadObject& o, VERTEX base, double sx, double sy);
void TransformInsertKind(CCadObject& o, const CTransform2D& t);
void TransformXRefKind(CCadObject& o, const CTransform2D& t);
