// Curves from DXF POLYLINE entities: a polyline with bulges in vertex blocks of at most
// 10000 vertices, or a B-spline when the polyline is a spline frame.
#pragma once

#include "geokernel/GeoDxfTypes.h"

// Vertices per polyline block.
constexpr int GEO_DXF_BLOCK_VERTICES = 10000;

// Walks the VERTEX entities of a POLYLINE.
struct GeoDxfVertexIterator
{
    GeoListNode* node;
};

GeoCurve* GeoDxfPolylineToCurve(const GeoDxfEntity* e);
GeoCurve* GeoDxfPolylineToPolyline(const GeoDxfEntity* e);
// Fills one block (made when null) from the iterator: with `remaining` segments left it
// takes the final vertex when they fit, else stops at the vertex under the iterator, which
// then starts the next block. Null on exhaustion.
GeoPolylineData* GeoDxfFillPolylineBlock(GeoDxfVertexIterator* it, int* remaining, GeoPolylineData* block,
                                         const GeoDxfEntity* finalVertex);
GeoCurve* GeoDxfPolylineToSpline(const GeoDxfEntity* e);
// Fills the control points of the frame's vertices flagged 16 (weight 1).
bool GeoDxfFillSplineFrame(const GeoDxfEntity* e, GeoSplineData* spline, bool closed);

// A type-2 curve over vertex blocks (taken over), parameters 0 .. vertex count - 1.
GeoCurve* GeoDxfPolylineCurve(GeoPolylineData* data);
