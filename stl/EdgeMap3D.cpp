/*
 * Files each facet edge under a text key, so that facets holding their own copies of the same
 * corners land in one slot. Build and BuildCoplanar take the decimals from the list's bounds,
 * empty the table and send the facets through AddFacet to AddEdge, which looks up or creates the
 * slot in m_keys and fills the per-slot arrays there. Queries such as GetNeighbour and
 * CountDefects read those arrays by slot number. The arrays hold plain pointers to facets owned by
 * the list, so the facets must outlive the map's use of them. Precision and key mode must be
 * settled before the first key, since keys made under different settings do not match.
 */
#include "stl/EdgeMap3D.h"

#include "stl/BooleanFacet3D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

int MeshKeyDecimals(const CBox3D& bounds)
{
    const double extent = std::max({bounds.Width(), bounds.Height(), bounds.Depth()});
    // log10 has no value for an empty or flat-to-a-point model; any fixed count keeps the
    // keys of one build consistent.
    if (!(extent > 0) || !std::isfinite(extent))
        return 12;
    // A larger model gets fewer decimals, which keeps the number of significant digits about the
    // same. An extent of 250 has log10 of about 2.4, so 12 - 2.4 = 9.6 truncates to 9 decimals; an
    // extent of 0.01 gives 14. The clamp stops tiny models at 20 and huge ones at 0.
    const double d = std::trunc(12 - std::log10(extent));
    return static_cast<int>(std::clamp(d, 0.0, 20.0));
}

namespace
{
std::string FormatFixed3(int decimals, double x, double y, double z)
{
    char buffer[128];
    // snprintf returns the length the whole text needs, even when it did not fit, so one call both
    // tries the stack buffer and measures for the heap fallback.
    const int n =
        std::snprintf(buffer, sizeof buffer, "%.*f,%.*f,%.*f", decimals, x, decimals, y, decimals, z);
    if (n >= 0 && static_cast<size_t>(n) < sizeof buffer)
        return std::string(buffer, static_cast<size_t>(n));
    // Very large coordinates: as long as the text needs.
    std::string text(static_cast<size_t>(std::max(n, 0)) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f,%.*f,%.*f", decimals, x, decimals, y, decimals, z);
    // Drops the terminating null that snprintf needed room for. After a failed format, where n is
    // negative, the result is an empty string.
    text.resize(text.size() - 1);
    return text;
}
} // namespace

void CMeshKeyFormat::SetPrecision(const CBox3D& bounds)
{
    SetDecimals(MeshKeyDecimals(bounds));
}

void CMeshKeyFormat::SetDecimals(int decimals)
{
    m_decimals = decimals;
    char buffer[64];
    // The zero text is printed with the same format as the coordinates, so that Normalise finds
    // exactly what a key would contain: 3 decimals give "0.000" and "-0.000".
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, 0.0);
    m_zero = buffer;
    m_negativeZero = "-" + m_zero;
}

void CMeshKeyFormat::Normalise(std::string& key) const
{
    // A tiny negative value such as -0.0001 prints as "-0.000" at 3 decimals, while the same
    // corner in another facet may print "0.000". Removing the sign makes both keys equal. As the
    // number of decimals is fixed, a match is a whole coordinate and not the start of a longer
    // one.
    for (size_t at = key.find(m_negativeZero); at != std::string::npos; at = key.find(m_negativeZero, at))
        key.erase(at, 1);
}

std::string CMeshKeyFormat::PointKey(double x, double y, double z) const
{
    std::string key = FormatFixed3(m_decimals, x, y, z);
    Normalise(key);
    return key;
}

std::string CMeshKeyFormat::PairKey(const CPoint3D& a, const CPoint3D& b) const
{
    std::string key = FormatFixed3(m_decimals, a.x, a.y, a.z) + ":" + FormatFixed3(m_decimals, b.x, b.y, b.z);
    Normalise(key);
    return key;
}

std::string CEdgeMap3D::EdgeKey(const CPoint3D& a, const CPoint3D& b) const
{
    // The sum of the corners is the same in either direction, so no ordering is needed.
    if (m_midpointKeys)
        return m_format.PointKey(a.x + b.x, a.y + b.y, a.z + b.z);
    // Both directions of an edge must give one key. The first axis on which the corners differ by
    // more than 0.01 decides, and the corner with the larger value goes first: (0,0,0)-(5,1,0) and
    // its reverse both start with (5,1,0). Smaller differences are passed over, because rounding
    // noise between two copies of a corner could turn the order round.
    const double da[3] = {a.x - b.x, a.y - b.y, a.z - b.z};
    for (double d : da)
        if (std::fabs(d) > 0.01)
            return d > 0 ? m_format.PairKey(a, b) : m_format.PairKey(b, a);
    // For corners close together on all axes the greater of the two texts is taken, which again
    // does not depend on the direction.
    std::string ab = m_format.PairKey(a, b), ba = m_format.PairKey(b, a);
    return ab > ba ? ab : ba;
}

void CEdgeMap3D::Build(CFacetList3D& list, int midpointKeys)
{
    m_midpointKeys = midpointKeys ? 1 : 0;
    CBox3D box;
    list.GetBounds(&box);
    // Must come before the facets are added: the keys are text, and a corner written with 9
    // decimals never equals the same corner written with 10.
    SetPrecision(box);
    Allocate(list.GetSize());
    const int n = list.GetSize();
    for (int i = 0; i < n; ++i)
        AddFacet(list.GetAt(i), i);
}

void CEdgeMap3D::BuildCoplanar(CBooleanFacetList3D& list, int midpointKeys)
{
    m_midpointKeys = midpointKeys ? 1 : 0;
    CBox3D box;
    list.GetBounds(&box);
    SetPrecision(box);
    Allocate(list.GetSize());
    const int n = list.GetSize();
    for (int i = 0; i < n; ++i)
        if (CBooleanFacet3D* f = list.GetAt(i); f->coplanar)
            AddFacet(f, i);
}

void CEdgeMap3D::Allocate(int n)
{
    Clear();
    // A facet brings at most three new edges, so 4 n slots are enough for the build itself. 12
    // facets get 98 slots, while a closed mesh of 12 triangles has 18 edges.
    Grow(4 * static_cast<size_t>(std::max(n, 0)) + 50);
}

void CEdgeMap3D::Grow(size_t slotCount)
{
    // The seven arrays are indexed by the same slot number and must keep one length; Capacity
    // reads the length of m_first for all of them. resize keeps the slots already filled.
    m_first.resize(slotCount, nullptr);
    m_second.resize(slotCount, nullptr);
    m_firstIndex.resize(slotCount, 0);
    m_secondIndex.resize(slotCount, 0);
    m_firstEdge.resize(slotCount, 0);
    m_secondEdge.resize(slotCount, 0);
    m_extraUses.resize(slotCount, 0);
}

void CEdgeMap3D::Clear()
{
    m_keys.clear();
    m_first.clear();
    m_second.clear();
    m_firstIndex.clear();
    m_secondIndex.clear();
    m_firstEdge.clear();
    m_secondEdge.clear();
    m_extraUses.clear();
}

void CEdgeMap3D::AddFacet(CFacet3D* facet, int index)
{
    if (!facet)
        return;
    // The last argument is the edge number k, meaning that the edge runs from p[k] to p[(k + 1) %
    // 3]. GetEdgePoints and CountDefects rebuild the direction from it.
    AddEdge(facet->p[0], facet->p[1], facet, index, 0);
    AddEdge(facet->p[1], facet->p[2], facet, index, 1);
    AddEdge(facet->p[2], facet->p[0], facet, index, 2);
}

void CEdgeMap3D::AddEdge(const CPoint3D& a, const CPoint3D& b, CFacet3D* facet, int index, int edge)
{
    // A new key takes the current number of keys as its slot, and a known key keeps the slot it
    // has. This works only while the slots in use are exactly 0 to size - 1, so erasing a key has
    // to be followed by Renumber.
    const auto [it, inserted] = m_keys.try_emplace(EdgeKey(a, b), static_cast<int>(m_keys.size()));
    const auto slot = static_cast<size_t>(it->second);
    // Facets added after the build (closed holes) may need more slotCount than were made.
    if (slot >= m_first.size())
        Grow(std::max(slot + 1, m_first.size() * 2));
    // A null pointer marks a free place. From the third use on only the count grows, and which
    // facet it was is not kept.
    if (!m_first[slot])
    {
        m_first[slot] = facet;
        m_firstIndex[slot] = index;
        m_firstEdge[slot] = edge;
    }
    else if (!m_second[slot])
    {
        m_second[slot] = facet;
        m_secondIndex[slot] = index;
        m_secondEdge[slot] = edge;
    }
    else
        ++m_extraUses[slot];
}

int CEdgeMap3D::FindEdge(const CPoint3D& a, const CPoint3D& b) const
{
    const auto it = m_keys.find(EdgeKey(a, b));
    return it == m_keys.end() ? -1 : it->second;
}

CFacet3D* CEdgeMap3D::GetNeighbour(const CPoint3D& a, const CPoint3D& b, const CFacet3D* facet,
                                   int* index) const
{
    const int slot = FindEdge(a, b);
    if (slot < 0 || slot >= Capacity())
        return nullptr;
    const auto s = static_cast<size_t>(slot);
    // With three or more facets on the edge there is no single neighbour, so none is chosen.
    if (m_extraUses[s] > 0)
    {
        if (index)
            *index = -1;
        return nullptr;
    }
    // When facet is not the first user, the first user is returned without checking that facet
    // uses the edge at all. *index is left untouched on an open or unknown edge, so the pointer
    // has to be tested before the index is used.
    if (m_first[s] == facet)
    {
        if (index && m_second[s])
            *index = m_secondIndex[s];
        return m_second[s];
    }
    if (index && m_first[s])
        *index = m_firstIndex[s];
    return m_first[s];
}

CFacet3D* CEdgeMap3D::GetNeighbourEdge(const CPoint3D& a, const CPoint3D& b, const CFacet3D* facet,
                                       int* edge) const
{
    const int slot = FindEdge(a, b);
    if (slot < 0 || slot >= Capacity())
        return nullptr;
    const auto s = static_cast<size_t>(slot);
    if (m_extraUses[s] > 0)
    {
        if (edge)
            *edge = -1;
        return nullptr;
    }
    // Same choice as in GetNeighbour, but the number tells which edge of the neighbour it is; 2
    // means its corners p[2] and p[0].
    if (m_first[s] == facet)
    {
        if (edge && m_second[s])
            *edge = m_secondEdge[s];
        return m_second[s];
    }
    if (edge && m_first[s])
        *edge = m_firstEdge[s];
    return m_first[s];
}

int CEdgeMap3D::CountDefects(int* open, int* misoriented, int* overused) const
{
    int o = 0, m = 0, x = 0;
    const size_t n = std::min(m_keys.size(), m_first.size());
    for (size_t s = 0; s < n; ++s)
    {
        // Renumber keeps keys that no facet may use any more, and such slots are not edges of the
        // mesh.
        if (!m_first[s])
            continue;
        // Two facets of consistent orientation run their common edge in opposite directions, so
        // equal start corners mean that one of them is turned over. The corners are read from the
        // facets as they are now, not as they were when added.
        if (!m_second[s])
            ++o;
        else if (m_first[s]->p[m_firstEdge[s]].ManhattanDistance(m_second[s]->p[m_secondEdge[s]]) < 1e-7)
            ++m;
        // Counted independently of the two cases above: an edge with three facets whose first two
        // run the same way adds to both misoriented and overused.
        if (m_extraUses[s] > 0)
            ++x;
    }
    if (open)
        *open = o;
    if (misoriented)
        *misoriented = m;
    if (overused)
        *overused = x;
    return o == 0 && m == 0 && x == 0 ? 1 : 0;
}

int CEdgeMap3D::GetEdgePoints(int slot, CPoint3D* a, CPoint3D* b) const
{
    if (slot < 0 || slot >= Capacity() || !m_first[static_cast<size_t>(slot)])
        return 0;
    const auto s = static_cast<size_t>(slot);
    const int e = m_firstEdge[s];
    if (e < 0 || e > 2)
        return 0;
    const CFacet3D* f = m_first[s];
    *a = f->p[e];
    *b = f->p[(e + 1) % 3];
    return 1;
}

void CEdgeMap3D::CollectOpenEdges(CPointList3D* starts, CPointList3D* ends) const
{
    for (int s = 0; s < Capacity(); ++s)
    {
        if (!m_first[static_cast<size_t>(s)] || m_second[static_cast<size_t>(s)])
            continue;
        // Start and end go to the same position in the two lists, which is how a caller pairs
        // them. Edges between equal corners have no length and are left out.
        CPoint3D a, b;
        if (GetEdgePoints(s, &a, &b) && a != b)
        {
            starts->AddCopy(a);
            ends->AddCopy(b);
        }
    }
}

void CEdgeMap3D::Renumber()
{
    // Closes the gap left by an erased key. Without it, keys 0, 1, 2 with 1 erased would give the
    // next new key slot 2, which is still taken. The numbers change, so the facet data of all
    // slots is dropped and the caller must add the facets again.
    const size_t slotCount = std::max(m_first.size(), m_keys.size());
    int next = 0;
    for (auto& entry : m_keys)
        entry.second = next++;
    m_first.assign(slotCount, nullptr);
    m_second.assign(slotCount, nullptr);
    m_firstIndex.assign(slotCount, 0);
    m_secondIndex.assign(slotCount, 0);
    m_firstEdge.assign(slotCount, 0);
    m_secondEdge.assign(slotCount, 0);
    m_extraUses.assign(slotCount, 0);
}

int CEdgeMap3D::FlipSlivers(CFacetList3D& list, int passLimit)
{
    const auto countSlivers = [&list]
    {
        int n = 0, middle = 0;
        for (const auto& f : list)
            n += f->FindMiddleVertex(&middle);
        return n;
    };
    int n = passLimit < 0 ? countSlivers() : passLimit;
    if (n == 0)
        return 1;
    // A map that already holds keys is used as it is, so it has to describe this same list.
    if (m_keys.empty())
        Build(list, 0);
    // One pass makes at most one flip. The sliver has corner o between a and b, and its neighbour
    // g lies across a-b with a third corner c. g gives up a for o, and the sliver becomes o, a, c.
    // With a = (0,0), o = (1,0), b = (4,0), c = (2,-3), the neighbour's area 6 is split into 4.5
    // for g and 1.5 for the former sliver.
    const auto pass = [&]
    {
        const int count = list.GetSize();
        for (int i = 0; i < count; ++i)
        {
            CFacet3D* f = list.GetAt(i);
            int h = 0;
            if (!f->FindMiddleVertex(&h))
                continue;
            // Copies, because the facet's own corners are overwritten below while these values are
            // still needed.
            const CPoint3D o = f->p[h], a = f->p[(h + 1) % 3], b = f->p[(h + 2) % 3];
            CFacet3D* g = GetNeighbour(a, b, f, nullptr);
            // A neighbour without area has nothing to share out, so the sliver is passed over in
            // this pass.
            if (!g || g->HasZeroNormal())
                continue;
            int ka = -1;
            for (int k = 0; k < 3 && ka < 0; ++k)
                if (g->p[k].ManhattanDistance(a) < 1e-10)
                    ka = k;
            if (ka < 0)
                continue;
            g->p[ka] = o;
            // The corner was written directly, so the cached normal and bounds must be dropped;
            // FindMiddleVertex would otherwise judge the old shape.
            g->Reset();
            for (const CPoint3D& u : g->p)
                if (u.ManhattanDistance(o) > 1e-10 && u.ManhattanDistance(b) > 1e-10)
                {
                    const CPoint3D apex = u;
                    f->p[0] = o;
                    f->p[1] = a;
                    f->p[2] = apex;
                    f->Reset();
                    // GetNeighbour has shown that just these two facets used a-b, and neither does
                    // now, so its key can go. The re-adding below enters the new edge from o to
                    // the apex.
                    m_keys.erase(EdgeKey(a, b));
                    Renumber();
                    for (int j = 0; j < count; ++j)
                        AddFacet(list.GetAt(j), j);
                    return true;
                }
        }
        return false;
    };
    // passLimit therefore limits the number of flips. A pass without a flip ends the loop, as
    // another one would meet the same facets.
    for (int passes = 0; passes < n; ++passes)
        if (!pass())
            break;
    return countSlivers() == 0 ? 1 : 0;
}
