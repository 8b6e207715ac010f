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
