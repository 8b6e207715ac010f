#pragma once
// The per-kind steps of the entity transforms for rich-text boxes (kind 15) and raster
// images (kind 16). The common steps stay with the caller: a move translates the own curve
// first, and every transform ends with the caches dropped and the modified bit set.
class CCadObject;
class CTransform2D;

// The insertion point follows the offset (the curve is translated by the caller).
void MoveRichText(CCadObject& o, double dx, double dy);
void MoveRaster(CCadObject& o, double dx, double dy);
// About (cx, cy), counter-clockwise radians.
void RotateRichText(CCadObject& o, double cx, double cy, double angle);
void RotateRaster(CCadObject& o, double cx, double cy, double angle);
// About the line through the two points; equal points change nothing.
void MirrorRichText(CCadObject& o, double x1, double y1, double x2, double y2);
void MirrorRaster(CCadObject& o, double x1, double y1, double x2, double y2);
// Uniform factor k about (bx, by).
void ScaleRichText(CCadObject& o, double bx, double by, double k);
void ScaleRaster(CCadObject& o, double bx, double by, double k);
// Separate factors about (bx, by); a raster loses its keep-proportions flag.
void ScaleXYRichText(CCadObject& o, double bx, double by, double sx, double sy);
void ScaleXYRaster(CCadObject& o, double bx, double by, double sx, double sy);
// The general affine transform; a raster loses its keep-proportions flag.
void TransformRichText(CCadObject& o, const CTransform2D& t);
void TransformRaster(CCadObject& o, const CTransform2D& t);
