// GEOS's buffer of a polygon, the reference the offset tests compare areas with.
#pragma once

#include "geokernel/GeoTypes.h"

#include <geos_c.h>

#include <cmath>
#include <vector>

namespace geosref
{

// A closed ring through pts, the first point repeated at the end.
inline GEOSGeometry* ring(GEOSContextHandle_t geos, const std::vector<GeoPoint>& pts)
{
    const unsigned n = unsigned(pts.size());
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(geos, n + 1, 2);
    for (unsigned i = 0; i <= n; ++i)
        GEOSCoordSeq_setXY_r(geos, seq, i, pts[i % n].x, pts[i % n].y);
    return GEOSGeom_createLinearRing_r(geos, seq);
}

// The area of the buffer of the polygon (outer, holes) by distance, its round joins in
// 256 segments a quadrant.
inline double bufferArea(GEOSContextHandle_t geos, const std::vector<GeoPoint>& outer, double distance,
                         const std::vector<std::vector<GeoPoint>>& holes = {})
{
    std::vector<GEOSGeometry*> inner;
    for (const std::vector<GeoPoint>& h : holes)
        inner.push_back(ring(geos, h));
    GEOSGeometry* polygon =
        GEOSGeom_createPolygon_r(geos, ring(geos, outer), inner.data(), unsigned(inner.size()));
    GEOSGeometry* buffer = GEOSBuffer_r(geos, polygon, distance, 256);
    double area = NAN;
    GEOSArea_r(geos, buffer, &area);
    GEOSGeom_destroy_r(geos, buffer);
    GEOSGeom_destroy_r(geos, polygon);
    return area;
}

} // namespace geosref
