#include "stl/SolidSection3D.h"

#include "stl/Intersect3D.h"
#include "stl/StlSolid.h"
#include "stl/Tessellator3D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace
{
bool IsFinite(const CPoint3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

struct Cell
{
    std::int64_t x, y, z;
    bool operator==(const Cell&) const = default;
};

struct CellHash
{
    size_t operator()(const Cell& c) const
    {
        std::uint64_t h = static_cast<std::uint64_t>(c.x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<std::uint64_t>(c.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= static_cast<std::uint64_t>(c.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return static_cast<size_t>(h);
    }
};

// The segment ends in cells of side h, so that the nearest end and the duplicates are found
// among the neighbours. Each entry is 2 * segment + (0 start, 1 end).
class EndGrid
{
public:
    EndGrid(const std::vector<CPoint3D>& starts, const std::vector<CPoint3D>& ends)
        : m_starts(starts), m_ends(ends)
    {
        const size_t n = starts.size();
        double length = 0;
        m_origin = starts.front();
        for (size_t i = 0; i < n; ++i)
        {
            length += starts[i].Distance(ends[i]);
            for (const CPoint3D* p : {&starts[i], &ends[i]})
            {
                m_origin.x = std::min(m_origin.x, p->x);
                m_origin.y = std::min(m_origin.y, p->y);
                m_origin.z = std::min(m_origin.z, p->z);
            }
        }
        // About one segment a cell; never below the tolerance of equal points.
        m_h = std::max(length / static_cast<double>(n), 1e-6);
        for (size_t i = 0; i < n; ++i)
        {
            m_cells[CellOf(starts[i])].push_back(static_cast<int>(2 * i));
            m_cells[CellOf(ends[i])].push_back(static_cast<int>(2 * i + 1));
        }
    }

    double CellSize() const { return m_h; }

    Cell CellOf(const CPoint3D& p) const
    {
        // Clamped so that far points still make valid cells.
        const auto index = [this](double v) -> std::int64_t
        {
            const double q = std::floor(v / m_h);
            return std::isnan(q) ? 0 : static_cast<std::int64_t>(std::clamp(q, -4e15, 4e15));
        };
        return {index(p.x - m_origin.x), index(p.y - m_origin.y), index(p.z - m_origin.z)};
    }

    // Every entry in the cells whose index differs from c's by exactly r on some axis.
    template <class F> void ForRing(const Cell& c, int r, F&& f) const
    {
        for (int dx = -r; dx <= r; ++dx)
            for (int dy = -r; dy <= r; ++dy)
                for (int dz = -r; dz <= r; ++dz)
                {
                    if (std::max({std::abs(dx), std::abs(dy), std::abs(dz)}) != r)
                        continue;
                    const auto it = m_cells.find({c.x + dx, c.y + dy, c.z + dz});
                    if (it != m_cells.end())
                        for (int e : it->second)
                            f(e);
                }
    }

    const CPoint3D& End(int e) const
    {
        return (e & 1) ? m_ends[static_cast<size_t>(e / 2)] : m_starts[static_cast<size_t>(e / 2)];
    }

private:
    const std::vector<CPoint3D>& m_starts;
    const std::vector<CPoint3D>& m_ends;
    CPoint3D m_origin;
    double m_h = 1;
    std::unordered_map<Cell, std::vector<int>, CellHash> m_cells;
};
} // namespace

int CSolidSection3D::Cut(CStlSolid* s, const CPoint3D& point, const CPoint3D& normal, CContourList3D* out)
{
    solid = s;
    planePoint = point;
    planeNormal = normal;
    result = out;
    if (result)
        result->RemoveAll();
    segmentStarts.RemoveAll();
    segmentEnds.RemoveAll();
    if (!solid || !result)
        return 0;
    for (const auto& f : solid->facets)
    {
        CPoint3D x1, x2;
        // Ends that are not finite cannot be chained.
        if (FacetPlaneSection(*f, planePoint, planeNormal, &x1, &x2) && IsFinite(x1) && IsFinite(x2))
        {
            segmentStarts.AddCopy(x1);
            segmentEnds.AddCopy(x2);
        }
    }
    if (segmentStarts.GetSize() <= 2)
        return 0;
    Chain(result);
    return 1;
}

void CSolidSection3D::Chain(CContourList3D* out)
{
    const int n = segmentStarts.GetSize();
    std::vector<CPoint3D> starts, ends;
    starts.reserve(static_cast<size_t>(n));
    ends.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        starts.push_back(*segmentStarts.GetAt(i));
        ends.push_back(*segmentEnds.GetAt(i));
    }
    segmentStarts.RemoveAll();
    segmentEnds.RemoveAll();
    const EndGrid grid(starts, ends);
    std::vector<char> alive(static_cast<size_t>(n), 1);
    const auto live = [&](int i) { return alive[static_cast<size_t>(i)] != 0; };

    // Duplicates, either way round, of an earlier segment that is itself kept.
    for (int i = 0; i < n; ++i)
    {
        if (!live(i))
            continue;
        const CPoint3D& si = starts[static_cast<size_t>(i)];
        const CPoint3D& ei = ends[static_cast<size_t>(i)];
        const auto test = [&](int e)
        {
            const int j = e / 2;
            if ((e & 1) || j <= i || !live(j))
                return;
            const CPoint3D& sj = starts[static_cast<size_t>(j)];
            const CPoint3D& ej = ends[static_cast<size_t>(j)];
            if ((sj.ManhattanDistance(ei) < 1e-7 && ej.ManhattanDistance(si) < 1e-7) ||
                (sj.ManhattanDistance(si) < 1e-7 && ej.ManhattanDistance(ei) < 1e-7))
                alive[static_cast<size_t>(j)] = 0;
        };
        // Equal points lie in the same cell or in a neighbouring one.
        for (const CPoint3D* key : {&si, &ei})
        {
            const Cell c = grid.CellOf(*key);
            grid.ForRing(c, 0, test);
            grid.ForRing(c, 1, test);
        }
    }

    int remaining = 0;
    for (int i = 0; i < n; ++i)
        remaining += live(i);
    int first = 0;
    const double h = grid.CellSize();
    // Rings searched before a plain scan of every end takes over (far ends of open meshes).
    const int kMaxRing = 3;
    while (remaining > 0)
    {
        while (!live(first))
            ++first;
        CContour3D* contour = out->AddNew();
        contour->AddCopy(starts[static_cast<size_t>(first)]);
        contour->AddCopy(ends[static_cast<size_t>(first)]);
        alive[static_cast<size_t>(first)] = 0;
        --remaining;
        bool closed = false;
        while (remaining > 0)
        {
            const CPoint3D p = *contour->GetAt(contour->GetSize() - 1);
            double best = std::numeric_limits<double>::infinity();
            int bestEnd = -1;
            // Nearest first, then the earlier segment, its start before its end.
            const auto consider = [&](int e)
            {
                if (!live(e / 2))
                    return;
                const double d = p.Distance(grid.End(e));
                if (d < best || (d == best && e < bestEnd))
                {
                    best = d;
                    bestEnd = e;
                }
            };
            const Cell c = grid.CellOf(p);
            bool settled = false;
            for (int r = 0; r <= kMaxRing && !settled; ++r)
            {
                grid.ForRing(c, r, consider);
                // Ends outside rings 0 .. r lie at least r cells away.
                settled = bestEnd >= 0 && best < r * h * (1 - 1e-9);
            }
            if (!settled)
                for (int e = 0; e < 2 * n; ++e)
                    consider(e);
            if (bestEnd < 0)
                for (int e = 0; e < 2 * n && bestEnd < 0; ++e)
                    if (live(e / 2))
                        bestEnd = e;
            const int j = bestEnd / 2;
            contour->AddCopy((bestEnd & 1) ? starts[static_cast<size_t>(j)] : ends[static_cast<size_t>(j)]);
            alive[static_cast<size_t>(j)] = 0;
            --remaining;
            if (contour->GetAt(contour->GetSize() - 1)->ManhattanDistance(*contour->GetAt(0)) < 1e-7)
            {
                closed = true;
                if (contour->GetSize() <= 3)
                    out->RemoveLast();
                break;
            }
        }
        if (!closed)
            out->RemoveLast();
    }
}

int CSolidSection3D::Outline(CStlSolid* s, CContourList3D* out, int allFacets, int axis)
{
    solid = s;
    result = out;
    if (!solid || !result)
        return 0;
    CContourList3D triangles;
    for (const auto& f : solid->facets)
    {
        const CPoint3D n = f->GetNormal();
        const double along = axis == 2 ? n.z : n.y;
        if (!allFacets && along < 1e-7)
            continue;
        const auto projected = [axis](const CPoint3D& p)
        { return axis == 2 ? CPoint3D(p.x, p.y, 0) : CPoint3D(p.x, 0, p.z); };
        CContour3D* c = triangles.AddNew();
        // A facet facing away turns the other way in the projection: turned back, so that
        // it adds to the union instead of cancelling what it covers.
        const bool flip = along < 0;
        c->AddCopy(projected(f->p[0]));
        c->AddCopy(projected(f->p[flip ? 2 : 1]));
        c->AddCopy(projected(f->p[flip ? 1 : 2]));
        c->AddCopy(projected(f->p[0]));
    }
    CTessellator3D tess;
    // Nothing to project (an empty solid, or no facet facing that way): no outline.
    if (triangles.GetSize() == 0 || !tess.MergeBoundaries(triangles))
    {
        result->RemoveAll();
        return 0;
    }
    result->Copy(tess.TessResultContours);
    return 1;
}

int CSolidSection3D::OutlineXY(CStlSolid* s, CContourList3D* out, int allFacets)
{
    return Outline(s, out, allFacets, 2);
}

int CSolidSection3D::OutlineXZ(CStlSolid* s, CContourList3D* out, int allFacets)
{
    return Outline(s, out, allFacets, 1);
}
