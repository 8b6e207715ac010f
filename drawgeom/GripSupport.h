#pragma once
// What the grip, grip-editing and vertex files share: segments of any own curve, arcs
// through three points as bulges, the region's grip numbering, the polyline vertex move
// with arc neighbours and the information text of arcs.
#include "core/Finite.h"
#include "core/Segment.h"
#include "core/VertexList.h"
#include "geokernel/GeoTypes.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <vector>

class CCadObject;
class CVertexEditList;

namespace grips
{
inline constexpr double kZero = 1e-7;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2 * kPi;

using ::Finite;
// Lines, kernel arcs and polylines; arcs with their signed sweep and middle point.
bool Segments(const GeoCurve* c, std::vector<CSegment>* out);
inline GeoPoint Start(const CSegment& s)
{
    return {s.startX, s.startY};
}
inline GeoPoint End(const CSegment& s)
{
    return {s.endX, s.endY};
}
inline GeoPoint Middle(const CSegment& s)
{
    return {s.midX, s.midY};
}
inline double Manhattan(GeoPoint a, GeoPoint b)
{
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}
// The bulge of the arc from a through m to b; false when the three do not make one.
bool BulgeThrough(GeoPoint a, GeoPoint m, GeoPoint b, double* bulge);

// Region grip or vertex number i: its contour (-1 the outline, else the hole), the contour's
// curve and the local vertex. The outline takes 0 .. its segment count; each hole then
// takes its segment count, locals 1 .. count (its closing vertex last).
bool RegionVertex(CCadObject& region, int i, int* contour, GeoCurve** c, int* local);
// Region type 2 grip (segment) i: contour, curve and local segment.
bool RegionSegment(CCadObject& region, int i, int* contour, GeoCurve** c, int* local);

// Vertex i of a kernel polyline moves to p; an arc on either side is bent again through
// its middle at the start of the drag (slot A before, B after), and the move is refused
// (the vertex kept) when p comes closer than the tolerance to the far end of such an arc.
// wrap: a closed contour, whose vertex 0 and closing vertex are one. False: unchanged.
bool MovePolylineVertex(GeoCurve* c, int i, GeoPoint p, CVertexEditList* edit, bool wrap);
// Segment i of a kernel polyline moves by d (straight) or bends through its middle moved
// by d (arc); straight neighbours stretch, arc neighbours keep their drag-start middles.
// onlyArcs: only an arc segment bends, nothing else changes. wrap as above.
bool DragPolylineSegment(GeoCurve* c, int i, GeoPoint d, CVertexEditList* edit, bool onlyArcs, bool wrap);
bool IsClosedCurve(const GeoCurve* c);

// String 62980 with radius, sweep in degrees, chord and length.
void ArcInfo(CString* info, double radius, double sweepDegrees, double chord, double length);
// The own curve's first segment as an arc; false for anything else.
bool FirstArc(CCadObject& o, CSegment* out);
} // namespace grips
