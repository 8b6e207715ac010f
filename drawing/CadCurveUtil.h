#pragma once
// Small helpers over kernel polylines shared by the entity's source files.
#include "core/Finite.h"
#include "core/Segment.h"
#include "geokernel/GeoTypes.h"

#include <vector>

namespace cadcurve
{
inline constexpr double kZero = 1e-7;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2 * kPi;

inline bool IsPolyline(const GeoCurve* c)
{
    return c && c->type == GEO_POLYLINE && c->data;
}

// The vertex block of a polyline, its continuation blocks merged into it first so that
// the vertices are one array.
GeoPolylineData* SingleBlock(GeoCurve* c);
// Sets the parameter range to the whole vertex array and recomputes the box.
void ResetRange(GeoCurve* c);
int VertexCount(const GeoCurve* c);
int SegmentCount(const GeoCurve* c);
// The segments of a polyline (or the one straight segment of a line) as records.
bool ToSegments(const GeoCurve* c, std::vector<CSegment>* out);
// The same for any own curve: a kernel arc too, with its signed sweep; every record with
// its middle point.
bool CurveSegments(const GeoCurve* c, std::vector<CSegment>* out);
// A straight or arc record from two ends and a bulge.
CSegment SegmentFromBulge(GeoPoint p0, double bulge, GeoPoint p1);
// A new polyline from segment records (arcs through CurveAppendBulgeSegment); null for none.
GeoCurve* PolylineFromSegments(const std::vector<CSegment>& segments);
inline GeoPoint Pt(double x, double y)
{
    return GeoPoint{x, y};
}
inline GeoPoint StartOf(const CSegment& s)
{
    return GeoPoint{s.startX, s.startY};
}
inline GeoPoint EndOf(const CSegment& s)
{
    return GeoPoint{s.endX, s.endY};
}
using ::Finite;
} // namespace cadcurve
