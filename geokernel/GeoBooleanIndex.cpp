#include "geokernel/GeoBooleanIndex.h"

#include "geokernel/GeoList.h"

#include <algorithm>
#include <cmath>

GeoEdgeIndex::GeoEdgeIndex(const GeoRegion* r, bool outerOnly)
{
    struct Item
    {
        double xmin;
        GeoEdge* edge;
    };
    std::vector<Item> items;
    for (GeoListNode* ln = r->loops->first; ln; ln = outerOnly ? nullptr : ln->next)
        for (GeoListNode* en = static_cast<GeoLoop*>(ln->data)->edges->first; en; en = en->next)
            if (auto* e = static_cast<GeoEdge*>(en->data); e->curve)
                items.push_back({e->curve->box.xmin, e});
    // by xmin alone: edges with equal xmin keep the order the pair searches have always seen
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.xmin < b.xmin; });
    m_edges.reserve(items.size());
    m_boxes.reserve(items.size());
    m_xmin.reserve(items.size());
    for (const Item& it : items)
    {
        const GeoBox& b = it.edge->curve->box;
        m_edges.push_back(it.edge);
        m_boxes.push_back(&b);
        m_xmin.push_back(it.xmin);
        m_widest = std::max(m_widest, b.xmax - b.xmin);
    }
}

size_t GeoEdgeIndex::firstFrom(double lo) const
{
    return size_t(std::lower_bound(m_xmin.begin(), m_xmin.end(), lo) - m_xmin.begin());
}

GeoCurveBoxIndex::GeoCurveBoxIndex(const GeoCurve* const* curves, int count) : m_curves(curves)
{
    for (int i = 0; i < count; ++i)
    {
        const GeoBox& b = curves[i]->box;
        // a box that is not a box (NaN, inverted) is handed to every search
        if (b.xmin <= b.xmax && b.ymin <= b.ymax && b.xmax - b.xmin < INFINITY)
            m_byLeft.push_back(i);
        else
            m_odd.push_back(i);
    }
    std::sort(m_byLeft.begin(), m_byLeft.end(),
              [curves](int a, int b) { return curves[a]->box.xmin < curves[b]->box.xmin; });
    m_left.reserve(m_byLeft.size());
    for (int i : m_byLeft)
    {
        m_left.push_back(curves[i]->box.xmin);
        m_widest = std::max(m_widest, curves[i]->box.xmax - curves[i]->box.xmin);
    }
}

const std::vector<int>& GeoCurveBoxIndex::near(const GeoBox& box, double m)
{
    m_found.clear();
    // widened a little, so that rounding cannot lose a box the caller's test would keep
    const double w = m + (std::fabs(box.xmin) + std::fabs(box.xmax) + m_widest + m) * 1e-12;
    if (!(box.xmin <= box.xmax && box.ymin <= box.ymax && w >= 0 && w < INFINITY))
    {
        // a query that is not a box: every curve
        m_found = m_byLeft;
        m_found.insert(m_found.end(), m_odd.begin(), m_odd.end());
        std::sort(m_found.begin(), m_found.end());
        return m_found;
    }
    const double lo = box.xmin - w - m_widest, hi = box.xmax + w;
    const size_t from = size_t(std::lower_bound(m_left.begin(), m_left.end(), lo) - m_left.begin());
    for (size_t k = from; k < m_left.size() && m_left[k] <= hi; ++k)
    {
        const GeoBox& b = m_curves[m_byLeft[k]]->box;
        if (b.xmax >= box.xmin - w && b.ymin <= box.ymax + w && b.ymax >= box.ymin - w)
            m_found.push_back(m_byLeft[k]);
    }
    m_found.insert(m_found.end(), m_odd.begin(), m_odd.end());
    std::sort(m_found.begin(), m_found.end());
    return m_found;
}

GeoProbeIndex::GeoProbeIndex(const GeoCurve* const* curves, int count, double margin)
    : m_curves(curves), m_margin(margin)
{
    std::vector<double> heights;
    heights.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        heights.push_back(curves[i]->box.ymax - curves[i]->box.ymin);
    double typical = 0;
    if (!heights.empty())
    {
        std::vector<double> sorted = heights;
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        typical = sorted[sorted.size() / 2];
    }
    // a few tall curves (the long sides of a big outline) would widen every search
    const double tall = 8 * typical + 16 * margin;
    for (int i = 0; i < count; ++i)
    {
        const double h = heights[size_t(i)];
        if (!(h <= tall))
            m_tall.push_back(i);
        else
            m_byBottom.push_back(i);
    }
    std::sort(m_byBottom.begin(), m_byBottom.end(),
              [curves](int a, int b)
              {
                  return curves[a]->box.ymin < curves[b]->box.ymin ||
                         (curves[a]->box.ymin == curves[b]->box.ymin && a < b);
              });
    m_bottom.reserve(m_byBottom.size());
    for (int i : m_byBottom)
    {
        m_bottom.push_back(m_curves[i]->box.ymin);
        m_height = std::max(m_height, heights[size_t(i)]);
    }
}

const std::vector<int>& GeoProbeIndex::near(GeoPoint q)
{
    m_found.clear();
    const double m = m_margin;
    const auto reaches = [&](int i)
    {
        const GeoBox& b = m_curves[i]->box;
        return b.ymin <= q.y + m && b.ymax >= q.y - m && b.xmax >= q.x - m;
    };
    // widened a little more, so that rounding cannot lose a curve the filter would keep
    const double lo = q.y - m - m_height - (std::fabs(q.y) + m_height + m) * 1e-12 - m;
    const size_t from = size_t(std::lower_bound(m_bottom.begin(), m_bottom.end(), lo) - m_bottom.begin());
    for (size_t k = from; k < m_bottom.size() && m_bottom[k] <= q.y + m; ++k)
        if (reaches(m_byBottom[k]))
            m_found.push_back(m_byBottom[k]);
    for (int i : m_tall)
        if (reaches(i))
            m_found.push_back(i);
    std::sort(m_found.begin(), m_found.end());
    return m_found;
}
