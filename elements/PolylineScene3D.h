#pragma once
// What the 3D scene does with a polyline beyond its record: reading it from a scene file
// (old records converted) and its edge lines from facets.
#include "core/Polyline3D.h"

class CFacetList3D;
class CFile;

// The scene-file record, up to "v2.00". A record older than "v2.00" has its flip turned
// round, no mirror, the identity transform and edge lines from its triangles.
bool ReadPolyline3D(CPolyline3D& line, CFile* file);
// The edge lines become the edges where two facets meet at more than about 51.7 degrees.
void BuildEdgeLinesFromFacets(CPolyline3D& line, CFacetList3D& facets);
// The facets the points make in the line's mode (complete triangles only).
void PolylineFacets(const CPolyline3D& line, CFacetList3D& out);
