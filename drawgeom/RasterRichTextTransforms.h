#pragma once
// The per-kind steps of the entity transforms for rich-text boxes (kind 15) and raster
// images (kind 16). The common steps stay with the caller: a move translates the own curve
// first, and every transform ends with the caches dropped and the modified bit set.
#include "core/VertexList.h"

class CCadObject;
class CTransform2D;
class CUndoStep;

// The insertion point follows the offset (the curve is translated by the caller).
void MoveRichText(CCadObject& o, double dx, double dy);
void MoveRaster(CCadObject& o, double dx, double dy);
// About the centre, counter-clockwise radians; nothing to record in the undo step.
void RotateRichText(CCadObject& o, VERTEX centre, double angle, CUndoStep* undo);
void RotateRaster(CCadObject& o, VERTEX centre, double angle, CUndoStep* undo);
// About the line through the two points; equal points change nothing.
void MirrorRichText(CCadObject& o, VERTEX p1, VERTEX p2, CUndoStep* undo);
void MirrorRaster(CCadObject& o, VERTEX p1, VERTEX p2, CUndoStep* undo);
// Uniform factor k about the base.
void ScaleRichText(CCadObject& o, VERTEX base, double k);
void ScaleRaster(CCadObject& o, VERTEX base, double k);
// Separate factors about the base; a raster loses its keep-proportions flag.
void ScaleXYRichText(CCadObject& o, VERTEX base, double sx, double sy);
void ScaleXYRaster(CCadObject& o, VERTEX base, double sx, double sy);
// The general affine transform; a raster loses its keep-proportions flag.
void TransformRichText(CCadObject& o, const CTransform2D& t);
void TransformRaster(CCadObject& o, const CTransform2D& t);
