// Indexes over the edges and pieces of the two operands of a region boolean, so that the
// pair searches and the point side tests look only at what lies near.
#pragma once

#include "geokernel/GeoTopologyTypes.h"

#include <cstddef>
#include <vector>

// Where a region's edges lie, sorted by the left side of their boxes, for the pair
// searches of the snap, the weld and the cut.
class GeoEdgeIndex
{
public:
    explicit GeoEdgeIndex(const GeoRegion* r, bool outerOnly = false);

    // Every edge whose box meets `box` widened by m, in index order.
    template <class F> void near(const GeoBox& box, double m, F fn) const
    {
        const double lo = box.xmin - m - m_widest, hi = box.xmax + m;
        for (size_t i = firstFrom(lo); i < m_edges.size() && m_xmin[i] <= hi; ++i)
        {
            const GeoBox& b = *m_boxes[i];
            if (b.xmax >= box.xmin - m && b.ymin <= box.ymax + m && b.ymax >= box.ymin - m)
                fn(m_edges[i]);
        }
    }

private:
    size_t firstFrom(double lo) const;

    std::vector<GeoEdge*> m_edges;
    std::vector<const GeoBox*> m_boxes;
    std::vector<double> m_xmin;
    double m_widest = 0;
};

// Curves by the left side of their boxes, for the search of the pieces near a point.
class GeoCurveBoxIndex
{
public:
    GeoCurveBoxIndex(const GeoCurve* const* curves, int count);

    // Ascending indices of a superset of the curves whose boxes meet `box` widened by m;
    // valid until the next call.
    const std::vector<int>& near(const GeoBox& box, double m);

private:
    const GeoCurve* const* m_curves;
    std::vector<int> m_byLeft;
    std::vector<double> m_left;
    std::vector<int> m_odd; // boxes no search can rule out
    double m_widest = 0;
    std::vector<int> m_found;
};

// The curves a probe along +x from a point can meet: those whose boxes reach the point's
// horizontal line within a margin, to the right of the point less that margin.
class GeoProbeIndex
{
public:
    GeoProbeIndex(const GeoCurve* const* curves, int count, double margin);

    // Ascending indices of a superset of those curves; valid until the next call.
    const std::vector<int>& near(GeoPoint q);

private:
    const GeoCurve* const* m_curves;
    double m_margin;
    std::vector<int> m_byBottom; // curves of ordinary height, by the bottom of their boxes
    std::vector<double> m_bottom;
    std::vector<int> m_tall; // always looked at
    double m_height = 0;     // greatest height in m_byBottom
    std::vector<int> m_found;
};
