// Indexes over the edges and pieces of the two operands of a region boolean, so that the
// pair searches and the point side tests look only at what lies near.
#pragma once

#include "geokernel/GeoPointSide.h"
#include "geokernel/GeoTopologyTypes.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// Where a region's edges lie, for the pair searches of the snap, the weld and the cut. The
// edges are ordered by the left side of their boxes and hashed on a grid of cells, so that
// a search visits only the cells it covers yet reports in that order.
class GeoEdgeIndex
{
public:
    explicit GeoEdgeIndex(const GeoRegion* r, bool outerOnly = false);
    // Over the first `loops` loops of r (all when negative). With `within`, only the edges
    // whose boxes meet it: a search inside it reports what the whole index would.
    GeoEdgeIndex(const GeoRegion* r, int loops, const GeoBox* within = nullptr);

    // Every edge whose box meets `box` widened by m, in index order. Not re-entrant: fn
    // must not search the same index.
    template <class F> void near(const GeoBox& box, double m, F fn) const
    {
        if (!mayMeet(box, m))
            return;
        const double lo = box.xmin - m - m_widest, hi = box.xmax + m;
        const auto meets = [&](size_t i)
        {
            const GeoBox& b = m_boxes[i];
            return b.xmin >= lo && b.xmin <= hi && b.xmax >= box.xmin - m && b.ymin <= box.ymax + m &&
                   b.ymax >= box.ymin - m;
        };
        if (!candidates(box, m))
        {
            for (size_t i = firstFrom(lo); i < m_edges.size() && m_boxes[i].xmin <= hi; ++i)
                if (meets(i))
                    fn(m_edges[i]);
            return;
        }
        for (int i : m_found)
            if (meets(size_t(i)))
                fn(m_edges[size_t(i)]);
    }

    // False when a search for `box` widened by m reports nothing, as a box beside all of
    // them meets none.
    bool mayMeet(const GeoBox& box, double m) const
    {
        return !(box.xmax + m < m_all.xmin || box.xmin - m > m_all.xmax || box.ymax + m < m_all.ymin ||
                 box.ymin - m > m_all.ymax);
    }

private:
    struct Cell
    {
        uint64_t key;
        int rank;
        bool operator<(const Cell& o) const { return key < o.key || (key == o.key && rank < o.rank); }
    };
    struct Run
    {
        uint64_t key;
        uint32_t begin;
        uint32_t end; // 0 marks an empty slot
    };
    size_t firstFrom(double lo) const;
    // Fills m_found with the ranks, ascending, of a superset of the edges the search can
    // report; false when the grid cannot tell and the sweep over the order must do.
    bool candidates(const GeoBox& box, double m) const;
    void buildGrid() const;
    bool cellRange(const GeoBox& b, int64_t* x0, int64_t* y0, int64_t* x1, int64_t* y1) const;
    const Run* find(uint64_t key) const;

    std::vector<GeoEdge*> m_edges;
    std::vector<GeoBox> m_boxes;
    GeoBox m_all{INFINITY, INFINITY, -INFINITY, -INFINITY};
    double m_widest = 0;
    // the grid, built on demand
    mutable int m_searches = 0;
    mutable double m_cell = 0; // 0: no grid
    mutable std::vector<Cell> m_cells;
    mutable std::vector<Run> m_table;
    mutable size_t m_mask = 0;
    mutable std::vector<int> m_big; // edges over too many cells, and boxes that are not boxes
    mutable std::vector<int> m_found;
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

// The curves a probe from a point can meet, by the bottom of their boxes: for a probe along
// +x those whose boxes reach the point's horizontal line, for a turned probe those whose
// boxes reach the band its line makes across the curves' box.
class GeoProbeIndex : public GeoProbeFilter
{
public:
    GeoProbeIndex(const GeoCurve* const* curves, int count);

    // Valid until the next call.
    const std::vector<int>* near(GeoPoint q, GeoPoint u, double m) override;

private:
    // Curves of ordinary height whose boxes may reach [ylo, yhi] and end right of xfrom,
    // and every tall one; or the tall ones alone.
    void collect(double ylo, double yhi, double xfrom);
    void tallOnly();

    const GeoCurve* const* m_curves;
    std::vector<int> m_byBottom; // curves of ordinary height, by the bottom of their boxes
    std::vector<double> m_bottom;
    std::vector<int> m_tall;                                // always looked at
    double m_height = 0;                                    // greatest height in m_byBottom
    GeoBox m_all{INFINITY, INFINITY, -INFINITY, -INFINITY}; // of the curves in m_byBottom
    std::vector<int> m_found;
};
