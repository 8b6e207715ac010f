#include "geokernel/GeoBooleanIndex.h"

#include "geokernel/GeoList.h"

#include <algorithm>
#include <cmath>

namespace
{

// Small regions are swept; the grid pays from this many edges on.
constexpr size_t kGridFrom = 48;
// An edge over more cells than this is looked at by every search.
constexpr int64_t kMaxCells = 16;
// Searches swept before the grid is built.
constexpr int kSweptSearches = 32;
// A search over more cells than this sweeps instead.
constexpr int64_t kMaxSearchCells = 64;

uint64_t pack(int64_t x, int64_t y)
{
    return uint64_t(x) * 0x9E3779B97F4A7C15ull ^ uint64_t(y);
}

size_t slotFor(uint64_t key, size_t mask)
{
    return size_t((key ^ (key >> 31)) * 0xBF58476D1CE4E5B9ull >> 20) & mask;
}

} // namespace

GeoEdgeIndex::GeoEdgeIndex(const GeoRegion* r, bool outerOnly) : GeoEdgeIndex(r, outerOnly ? 1 : -1) {}

GeoEdgeIndex::GeoEdgeIndex(const GeoRegion* r, int loops, const GeoBox* within)
{
    struct Item
    {
        double xmin;
        GeoEdge* edge;
    };
    std::vector<Item> items;
    int left = loops;
    for (GeoListNode* ln = r->loops->first; ln && left != 0; ln = ln->next, --left)
        for (GeoListNode* en = static_cast<GeoLoop*>(ln->data)->edges->first; en; en = en->next)
            if (auto* e = static_cast<GeoEdge*>(en->data); e->curve)
                items.push_back({e->curve->box.xmin, e});
    // by xmin alone: edges with equal xmin keep the order the pair searches have always seen
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.xmin < b.xmin; });
    m_edges.reserve(items.size());
    m_boxes.reserve(items.size());
    for (const Item& it : items)
    {
        const GeoBox& b = it.edge->curve->box;
        // filtered after the sort, so that the order is that of the whole index
        if (within && !(b.xmin <= within->xmax && b.xmax >= within->xmin && b.ymin <= within->ymax &&
                        b.ymax >= within->ymin))
            continue;
        m_edges.push_back(it.edge);
        m_boxes.push_back(b);
        m_widest = std::max(m_widest, b.xmax - b.xmin);
        m_all.xmin = std::min(m_all.xmin, b.xmin);
        m_all.ymin = std::min(m_all.ymin, b.ymin);
        m_all.xmax = std::max(m_all.xmax, b.xmax);
        m_all.ymax = std::max(m_all.ymax, b.ymax);
    }
}

void GeoEdgeIndex::buildGrid() const
{
    if (m_edges.size() < kGridFrom || m_edges.size() > 0x3fffffff)
        return;
    std::vector<double> sizes;
    sizes.reserve(m_boxes.size());
    for (const GeoBox& b : m_boxes)
        sizes.push_back(std::max(b.xmax - b.xmin, b.ymax - b.ymin));
    std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
    const double cell = sizes[sizes.size() / 2];
    if (!(cell > 0 && cell < INFINITY))
        return;
    m_cell = cell;
    m_cells.reserve(2 * m_boxes.size());
    for (size_t i = 0; i < m_boxes.size(); ++i)
    {
        int64_t x0, y0, x1, y1;
        if (!cellRange(m_boxes[i], &x0, &y0, &x1, &y1) || (x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCells)
        {
            m_big.push_back(int(i));
            continue;
        }
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t y = y0; y <= y1; ++y)
                m_cells.push_back({pack(x, y), int(i)});
    }
    std::sort(m_cells.begin(), m_cells.end());
    size_t capacity = 16;
    while (capacity < 2 * m_cells.size())
        capacity *= 2;
    m_mask = capacity - 1;
    m_table.assign(capacity, Run{0, 0, 0});
    for (size_t i = 0; i < m_cells.size();)
    {
        size_t j = i + 1;
        while (j < m_cells.size() && m_cells[j].key == m_cells[i].key)
            ++j;
        size_t h = slotFor(m_cells[i].key, m_mask);
        while (m_table[h].end != 0)
            h = (h + 1) & m_mask;
        m_table[h] = Run{m_cells[i].key, uint32_t(i), uint32_t(j)};
        i = j;
    }
}

// The cells a box covers; false for a box too large or not a box at all.
bool GeoEdgeIndex::cellRange(const GeoBox& b, int64_t* x0, int64_t* y0, int64_t* x1, int64_t* y1) const
{
    const double fx0 = std::floor(b.xmin / m_cell), fx1 = std::floor(b.xmax / m_cell);
    const double fy0 = std::floor(b.ymin / m_cell), fy1 = std::floor(b.ymax / m_cell);
    constexpr double kLimit = 1e15;
    if (!(fx0 <= fx1 && fy0 <= fy1 && fx0 > -kLimit && fx1 < kLimit && fy0 > -kLimit && fy1 < kLimit))
        return false;
    *x0 = int64_t(fx0);
    *x1 = int64_t(fx1);
    *y0 = int64_t(fy0);
    *y1 = int64_t(fy1);
    return true;
}

const GeoEdgeIndex::Run* GeoEdgeIndex::find(uint64_t key) const
{
    for (size_t h = slotFor(key, m_mask);; h = (h + 1) & m_mask)
    {
        const Run& r = m_table[h];
        if (r.end == 0)
            return nullptr;
        if (r.key == key)
            return &r;
    }
}

bool GeoEdgeIndex::candidates(const GeoBox& box, double m) const
{
    // a few searches sweep; the grid is built for an index that is searched often
    if (m_searches <= kSweptSearches && ++m_searches > kSweptSearches)
        buildGrid();
    if (m_cell <= 0 || m_table.empty())
        return false;
    // every box the search reports meets this one, so it lies in one of its cells
    const GeoBox wide{box.xmin - m, box.ymin - m, box.xmax + m, box.ymax + m};
    int64_t x0, y0, x1, y1;
    if (!cellRange(wide, &x0, &y0, &x1, &y1) || (x1 - x0 + 1) * (y1 - y0 + 1) > kMaxSearchCells)
        return false;
    m_found.assign(m_big.begin(), m_big.end());
    for (int64_t x = x0; x <= x1; ++x)
        for (int64_t y = y0; y <= y1; ++y)
            if (const Run* run = find(pack(x, y)))
                for (uint32_t c = run->begin; c < run->end; ++c)
                    m_found.push_back(m_cells[c].rank);
    std::sort(m_found.begin(), m_found.end());
    m_found.erase(std::unique(m_found.begin(), m_found.end()), m_found.end());
    return true;
}

size_t GeoEdgeIndex::firstFrom(double lo) const
{
    return size_t(std::lower_bound(m_boxes.begin(), m_boxes.end(), lo,
                                   [](const GeoBox& b, double v) { return b.xmin < v; }) -
                  m_boxes.begin());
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

GeoProbeIndex::GeoProbeIndex(const GeoCurve* const* curves, int count) : m_curves(curves)
{
    std::vector<double> heights, sizes;
    heights.reserve(size_t(std::max(count, 0)));
    sizes.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
    {
        const GeoBox& b = curves[i]->box;
        heights.push_back(b.ymax - b.ymin);
        sizes.push_back(std::max(b.xmax - b.xmin, b.ymax - b.ymin));
    }
    double typical = 0;
    if (!sizes.empty())
    {
        std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
        typical = sizes[sizes.size() / 2];
    }
    // a few tall curves (the long sides of a big outline) would widen every search; boxes
    // that are not boxes (NaN, infinite) go with them
    const double tall = 8 * typical;
    for (int i = 0; i < count; ++i)
    {
        const GeoBox& b = curves[i]->box;
        const double h = heights[size_t(i)];
        if (h <= tall && std::fabs(b.xmin) < INFINITY && std::fabs(b.xmax) < INFINITY && b.xmin <= b.xmax &&
            std::fabs(b.ymin) < INFINITY && std::fabs(b.ymax) < INFINITY)
            m_byBottom.push_back(i);
        else
            m_tall.push_back(i);
    }
    std::sort(m_byBottom.begin(), m_byBottom.end(),
              [curves](int a, int b) { return curves[a]->box.ymin < curves[b]->box.ymin; });
    m_bottom.reserve(m_byBottom.size());
    for (int i : m_byBottom)
    {
        const GeoBox& b = curves[i]->box;
        m_bottom.push_back(b.ymin);
        m_height = std::max(m_height, heights[size_t(i)]);
        m_all.xmin = std::min(m_all.xmin, b.xmin);
        m_all.ymin = std::min(m_all.ymin, b.ymin);
        m_all.xmax = std::max(m_all.xmax, b.xmax);
        m_all.ymax = std::max(m_all.ymax, b.ymax);
    }
}

void GeoProbeIndex::collect(double ylo, double yhi, double xfrom)
{
    m_found.clear();
    const size_t from =
        size_t(std::lower_bound(m_bottom.begin(), m_bottom.end(), ylo - m_height) - m_bottom.begin());
    for (size_t k = from; k < m_bottom.size() && m_bottom[k] <= yhi; ++k)
    {
        const GeoBox& b = m_curves[m_byBottom[k]]->box;
        if (b.ymax >= ylo && b.xmax >= xfrom)
            m_found.push_back(m_byBottom[k]);
    }
    m_found.insert(m_found.end(), m_tall.begin(), m_tall.end());
    std::sort(m_found.begin(), m_found.end());
}

void GeoProbeIndex::tallOnly()
{
    m_found = m_tall;
}

const std::vector<int>* GeoProbeIndex::near(GeoPoint q, GeoPoint u, double m)
{
    if (!(std::fabs(q.x) < INFINITY && std::fabs(q.y) < INFINITY && m >= 0 && m < INFINITY))
        return nullptr;
    // slack far above the rounding of the probe's own box test
    const double slack =
        2 * m + 1e-9 * (std::fabs(q.x) + std::fabs(q.y) + std::fabs(m_all.xmin) + std::fabs(m_all.xmax) +
                        std::fabs(m_all.ymin) + std::fabs(m_all.ymax));
    if (u.y == 0 && u.x > 0)
    {
        collect(q.y - slack, q.y + slack, q.x - slack);
        return &m_found;
    }
    if (m_byBottom.empty())
    {
        tallOnly();
        return &m_found;
    }
    // The box test passes boxes within m of the probe's whole line, behind the point too:
    // clip the line to the curves' box, widened, and keep the boxes level with that piece.
    const double lo[2] = {m_all.xmin - slack, m_all.ymin - slack};
    const double hi[2] = {m_all.xmax + slack, m_all.ymax + slack};
    const double p[2] = {q.x, q.y}, d[2] = {u.x, u.y};
    double t0 = -INFINITY, t1 = INFINITY;
    for (int a = 0; a < 2; ++a)
    {
        if (d[a] != 0)
        {
            const double ta = (lo[a] - p[a]) / d[a], tb = (hi[a] - p[a]) / d[a];
            t0 = std::max(t0, std::min(ta, tb));
            t1 = std::min(t1, std::max(ta, tb));
        }
        else if (p[a] < lo[a] || p[a] > hi[a])
        {
            t1 = -INFINITY;
        }
    }
    if (!(t0 <= t1))
    {
        // the line passes beside every ordinary box
        tallOnly();
        return &m_found;
    }
    if (!(std::fabs(t0) < INFINITY && std::fabs(t1) < INFINITY))
        return nullptr;
    const double y0 = q.y + t0 * u.y, y1 = q.y + t1 * u.y;
    collect(std::min(y0, y1) - slack, std::max(y0, y1) + slack, -INFINITY);
    return &m_found;
}
