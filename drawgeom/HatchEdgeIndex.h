#pragma once
// CHatchEdgeIndex: the edges (lines and arcs) of a region's contours, indexed across one
// direction of hatch lines. A hatch line meets only the edges whose band reaches its
// offset, instead of every vertex of the region as an intersection with the whole region
// does; the crossings are those of that intersection (merged within 1e-7, sorted).
#include "core/Segment.h"
#include "geokernel/GeoTypes.h"

#include <vector>

class CCadObject;

class CHatchEdgeIndex
{
public:
    // False when a contour is not made of lines and arcs; the index is empty then.
    bool Build(CCadObject* region, double angle);
    // The crossings of the line through the point at the index's angle, sorted by distance
    // from `from` and merged within 1e-7.
    std::vector<GeoPoint> Crossings(GeoPoint through, GeoPoint from) const;
    size_t EdgeCount() const { return m_edges.size(); }

private:
    struct Edge
    {
        CSegment segment;
        double low, high; // band across the lines' direction
    };
    double Offset(double x, double y) const { return -x * m_sin + y * m_cos; }
    void Cross(const Edge& e, GeoPoint through, std::vector<GeoPoint>* out) const;

    double m_cos = 1, m_sin = 0;
    std::vector<Edge> m_edges;
    double m_low = 0, m_width = 1;
    std::vector<std::vector<int>> m_buckets;
};
