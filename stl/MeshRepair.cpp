// Edge check and repair of a facet list: facets turned against their neighbours, holes
// closed with new facets, and facets whose corners lie on one line flipped away.
#include "stl/EdgeMap3D.h"
#include "stl/FacetList3D.h"
#include "stl/Tessellator3D.h"

#include <algorithm>
#include <memory>
#include <vector>

bool CFacetList3D::CountEdgeDefects(CEdgeMap3D& map, int* open, int* misoriented, int* overused)
{
    return map.CountDefects(open, misoriented, overused) != 0;
}

// Repairs for as long as a pass lowers the number of open or of misoriented edges. With 6 open
// edges before the first pass and 3 after it, another pass runs; if 3 still remain, 0 is returned
// and the facets added so far stay.
int CFacetList3D::CheckAndRepair()
{
    CEdgeMap3D map;
    int o0 = 0, m0 = 0, x = 0;
    map.Build(*this, 0);
    if (CountEdgeDefects(map, &o0, &m0, &x))
        return 1;
    RepairPass(map);
    int o = 0, m = 0;
    map.Build(*this, 0);
    if (CountEdgeDefects(map, &o, &m, &x))
        return 1;
    for (;;)
    {
        // The over-used count alone never keeps the loop going.
        if (o >= o0 && m >= m0)
            return 0;
        o0 = o;
        m0 = m;
        RepairPass(map);
        map.Build(*this, 0);
        if (CountEdgeDefects(map, &o, &m, &x))
            return 1;
    }
}

namespace
{
struct OpenEdge
{
    CPoint3D start, end;
};
} // namespace

// Turns misoriented facets before it fills holes, since a patch takes its turning sense from the
// edges around it. The map must have been built from the present facets. CheckAndRepair ignores
// the result and counts on a fresh map.
bool CFacetList3D::RepairPass(CEdgeMap3D& map)
{
    int open = 0, misoriented = 0, overused = 0;
    if (CountEdgeDefects(map, &open, &misoriented, &overused))
        return true;

    if (misoriented > 0)
    {
        for (const auto& item : m_items)
        {
            CFacet3D* f = item.get();
            int same = 0, found = 0;
            for (int k = 0; k < 3; ++k)
            {
                int edge = -1;
                // Facets that agree run their shared edge in opposite ways. If f goes from A to B
                // and the neighbour's corner at edge is A as well, both run the same way and the
                // edge is counted.
                const CFacet3D* g = map.GetNeighbourEdge(f->p[k], f->p[(k + 1) % 3], f, &edge);
                // A facet with a free edge ends with found below 3 and is not turned; the others
                // are turned when at least two of their three edges disagree.
                if (!g || edge < 0 || edge > 2)
                    break;
                ++found;
                if (g->p[edge].ManhattanDistance(f->p[k]) < 1e-7)
                    ++same;
            }
            // Turned in place: the map keeps the entries it had.
            if (found == 3 && same > 1)
                std::swap(f->p[1], f->p[2]);
        }
        // The hole filling below reads its edges from the map, which must then know the turned
        // facets.
        if (open > 0)
            map.Build(*this, 0);
    }

    CPointList3D starts, ends;
    map.CollectOpenEdges(&starts, &ends);
    if (starts.GetSize() == 0)
        return true;
    std::vector<OpenEdge> edges;
    edges.reserve(static_cast<size_t>(starts.GetSize()));
    for (int i = 0; i < starts.GetSize(); ++i)
        edges.push_back({*starts.GetAt(i), *ends.GetAt(i)});

    for (size_t a = 0; a < edges.size(); ++a)
    {
        // The open edge reversed runs the way a facet closing the hole must.
        std::vector<CPoint3D> chain{edges[a].end, edges[a].start};
        edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(a));
        bool closed = true;
        // Closed once the first point is repeated at the end. For open edges A-B, B-C and C-A the
        // chain goes B A, then C B A, then A C B A: four points for three edges, against their
        // direction.
        while (chain.back() != chain.front())
        {
            bool lengthened = false;
            for (size_t j = 0; j < edges.size() && !lengthened; ++j)
            {
                // An edge that agrees with the chain has its start at the front or its end at the
                // back. The other two matches accept an edge running the other way, so a turned
                // facet at the rim does not break the loop.
                const CPoint3D s = edges[j].start, e = edges[j].end;
                if (s == chain.front())
                {
                    chain.insert(chain.begin(), e);
                    lengthened = true;
                }
                else if (s != chain.back())
                {
                    if (e == chain.front())
                    {
                        chain.insert(chain.begin(), s);
                        lengthened = true;
                    }
                    else if (e == chain.back())
                    {
                        chain.push_back(s);
                        lengthened = true;
                    }
                }
                else
                {
                    chain.push_back(e);
                    lengthened = true;
                }
                if (lengthened)
                    edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(j));
            }
            if (!lengthened)
            {
                // Dropped for this pass; the next pass finds its edges again.
                closed = false;
                break;
            }
        }
        // Three points are an edge there and back, with nothing to fill.
        if (!closed || chain.size() < 4)
            continue;
        CFacetList3D patch;
        if (chain.size() == 4)
        {
            CFacet3D* f = patch.AddNew();
            for (int k = 0; k < 3; ++k)
                f->p[k] = chain[static_cast<size_t>(k)];
        }
        else
        {
            CPointList3D contour;
            for (const CPoint3D& p : chain)
                contour.AddCopy(p);
            // A chain the tessellator cannot fill stays open.
            if (!CTessellator3D().TessellateWithHoles(contour, &patch))
                continue;
        }
        for (const auto& f : patch)
        {
            CFacet3D* added = AddNew();
            for (int k = 0; k < 3; ++k)
                added->p[k] = f->p[k];
            // Entered at once, so that the count at the end includes the patch; the index is that
            // of the facet just appended.
            map.AddFacet(added, GetSize() - 1);
        }
    }
    return CountEdgeDefects(map, &open, &misoriented, &overused);
}

int CFacetList3D::CountSlivers()
{
    int n = 0, middle = 0;
    for (const auto& f : m_items)
        n += f->FindMiddleVertex(&middle);
    return n;
}

bool CFacetList3D::FixSlivers()
{
    const int n = CountSlivers();
    if (n == 0)
        return true;
    CEdgeMap3D map;
    map.Build(*this, 0);
    return map.FlipSlivers(*this, n) != 0;
}

// Tries the removal on a copy first: a flat facet can be the only link between the edges on its
// sides, and dropping it would open them. With 14 facets, 2 of them degenerate, the result is 2 if
// the other 12 show no defect, else 0 and the list unchanged.
int CFacetList3D::DropDegenerateIfClosed()
{
    const auto degenerate = [](const std::unique_ptr<CFacet3D>& f) { return f->IsDegenerate(); };
    const int count = static_cast<int>(std::count_if(m_items.begin(), m_items.end(), degenerate));
    if (count == 0 || count == GetSize())
        return 0;
    CFacetList3D kept;
    kept.Append(*this);
    kept.RemoveDegenerate();
    CEdgeMap3D map;
    map.Build(kept, 0);
    int open = 0, misoriented = 0, overused = 0;
    if (!kept.CountEdgeDefects(map, &open, &misoriented, &overused))
        return 0;
    RemoveDegenerate();
    InvalidateCache();
    return count;
}
