// The offset use of the crossing engine: chains cut at their crossings, the sections
// that lie at the offset distance from the source kept and chained into loops.
#include "geokernel/GeoCrossing.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoLoopOffset.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace
{

double dist(GeoPoint a, GeoPoint b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// A uniform grid over the source edges' boxes. The nearest point of the source to a
// point that may be valid lies within the offset distance, so only the edges whose boxes
// reach that far are asked, in loop order, by the same rule as GeoLoopNearestPoint.
class SourceGrid
{
public:
    SourceGrid(const GeoLoop* source, double reach) : m_reach(reach)
    {
        for (GeoListNode* n = source->edges ? source->edges->first : nullptr; n; n = n->next)
        {
            auto* e = static_cast<GeoEdge*>(n->data);
            if (e->curve && e->curve->data)
                m_edges.push_back(e);
        }
        if (m_edges.empty())
            return;
        m_box = m_edges.front()->curve->box;
        double extent = 0;
        for (const GeoEdge* e : m_edges)
        {
            const GeoBox& b = e->curve->box;
            m_box = {std::min(m_box.xmin, b.xmin), std::min(m_box.ymin, b.ymin), std::max(m_box.xmax, b.xmax),
                     std::max(m_box.ymax, b.ymax)};
            extent += (b.xmax - b.xmin) + (b.ymax - b.ymin);
        }
        // Only the cells that edges reach are stored: an outline leaves most of its box
        // empty.
        m_cell = std::max({extent / m_edges.size(), reach, 1e-9});
        for (size_t i = 0; i < m_edges.size(); ++i)
        {
            const GeoBox& b = m_edges[i]->curve->box;
            for (int64_t y = cy(b.ymin); y <= cy(b.ymax); ++y)
                for (int64_t x = cx(b.xmin); x <= cx(b.xmax); ++x)
                    m_cells[key(x, y)].push_back(static_cast<int>(i));
        }
        m_stamp.assign(m_edges.size(), 0);
    }

    bool valid(GeoPoint q, double distance, const GeoOffsetOptions* options)
    {
        if (m_edges.empty())
            return true;
        m_found.clear();
        ++m_tick;
        for (int64_t y = cy(q.y - m_reach); y <= cy(q.y + m_reach); ++y)
            for (int64_t x = cx(q.x - m_reach); x <= cx(q.x + m_reach); ++x)
            {
                auto cell = m_cells.find(key(x, y));
                if (cell == m_cells.end())
                    continue;
                for (int i : cell->second)
                    if (m_stamp[i] != m_tick)
                    {
                        m_stamp[i] = m_tick;
                        const GeoBox& b = m_edges[i]->curve->box;
                        if (b.xmin <= q.x + m_reach && b.xmax >= q.x - m_reach && b.ymin <= q.y + m_reach &&
                            b.ymax >= q.y - m_reach)
                            m_found.push_back(i);
                    }
            }
        if (m_found.empty())
            return false; // nothing of the source within the distance
        std::sort(m_found.begin(), m_found.end());
        bool found = false;
        double bestD = 0, bestC = 0;
        GeoLoopPosition bestPos{};
        GeoPoint bestF{};
        const double P = GeoTolP();
        // The tangent is needed only for a new best and for a near tie.
        auto consider = [&](GeoEdge* e, const GeoParam& p, GeoPoint f)
        {
            const double d = dist(f, q);
            if (found && d >= bestD - P && d > bestD + P)
                return;
            GeoPoint t{0, 0}, u{0, 0};
            GeoEdgeDerivativeAt(e, &p, &t);
            GeoVectorNormalize(t, &u);
            const double c = GeoVectorDot(GeoVectorSub(q, f), u);
            if (!found || d < bestD - P || std::fabs(c) < std::fabs(bestC))
            {
                found = true;
                bestD = d;
                bestC = c;
                bestPos = GeoLoopPosition{e, p};
                bestF = f;
            }
        };
        for (int i : m_found)
        {
            GeoEdge* e = m_edges[i];
            GeoParam p{};
            GeoPoint f{}, a{}, b{};
            if (GeoCurveLocatePoint(e->curve, q, &p, &f))
                consider(e, p, f);
            if (GeoEdgeStartPoint(e, &a))
                consider(e, *GeoEdgeStartParam(e), a);
            if (GeoEdgeEndPoint(e, &b))
                consider(e, *GeoEdgeEndParam(e), b);
        }
        return !found || GeoOffsetFootIsValid(&bestPos, bestF, distance, options, q);
    }

private:
    int64_t cx(double x) const { return static_cast<int64_t>(std::floor((x - m_box.xmin) / m_cell)); }
    int64_t cy(double y) const { return static_cast<int64_t>(std::floor((y - m_box.ymin) / m_cell)); }
    static uint64_t key(int64_t x, int64_t y)
    {
        return (static_cast<uint64_t>(x) << 32) ^ static_cast<uint32_t>(y);
    }

    double m_reach;
    std::vector<GeoEdge*> m_edges;
    GeoBox m_box{};
    double m_cell = 1;
    std::unordered_map<uint64_t, std::vector<int>> m_cells;
    std::vector<int> m_stamp;
    std::vector<int> m_found;
    int m_tick = 0;
};

// A section is judged by the middle of its longest piece: a point near either crossing
// lies at the distance within the tolerances whichever side it is on, and the pieces of
// sharp or chamfered corners lie farther out than the distance. End caps are kept.
bool sectionIsValid(SourceGrid& grid, const std::vector<GeoEdge*>& edges,
                    const std::unordered_map<const GeoEdge*, size_t>& at, double distance,
                    const GeoOffsetOptions* options, const GeoSection* s)
{
    // Short chains are searched directly.
    auto indexOf = [&](const GeoEdge* e, size_t* i)
    {
        if (at.empty())
        {
            for (size_t k = 0; k < edges.size(); ++k)
                if (edges[k] == e)
                    return *i = k, true;
            return false;
        }
        auto it = at.find(e);
        return it != at.end() && (*i = it->second, true);
    };
    size_t startIndex = 0, endIndex = 0;
    if (!indexOf(s->startEdge, &startIndex) || !indexOf(s->endEdge, &endIndex))
        return false;
    const size_t n = edges.size();
    GeoSection best = *s;
    double bestLength = -1;
    size_t k = startIndex;
    for (size_t steps = 0; steps <= n; ++steps)
    {
        GeoEdge* e = edges[k];
        GeoSection piece = *s;
        const bool first = steps == 0, last = k == endIndex && (steps > 0 || e == s->endEdge);
        const bool whole =
            e == s->startEdge && e == s->endEdge &&
            (e->direction == -1 ? -s->startParam.t >= -s->endParam.t : s->startParam.t >= s->endParam.t);
        if (!first || whole)
        {
            piece.startEdge = e;
            piece.startParam = *GeoEdgeStartParam(e);
            GeoEdgeStartPoint(e, &piece.startPoint);
        }
        if (!last || (whole && first))
        {
            piece.endEdge = e;
            piece.endParam = *GeoEdgeEndParam(e);
            GeoEdgeEndPoint(e, &piece.endPoint);
        }
        const double length = dist(piece.startPoint, piece.endPoint);
        if (length > bestLength)
        {
            bestLength = length;
            best = piece;
        }
        if (last && !(whole && first))
            break;
        k = (k + 1) % n;
    }
    GeoPoint q{};
    GeoEdge* e = nullptr;
    if (!GeoSectionSamplePoint(&best, &q, &e))
        return false;
    return (e->flags & GEO_EDGE_END_CAP) || grid.valid(q, distance, options);
}

} // namespace

GeoList* GeoOffsetTrim(const GeoLoop* source, double distance, const GeoOffsetOptions* options,
                       GeoList* chains)
{
    GeoList* kept = GeoListNew();
    if (!source || !chains || !kept)
        return kept;
    GeoLoopListCrossings(chains, true, source->closed);
    SourceGrid grid(source, std::fabs(GeoOffsetMaxDistance(distance, options)) + 10 * GeoTolP());
    for (GeoListNode* n = chains->first; n; n = n->next)
    {
        auto* chain = static_cast<GeoLoop*>(n->data);
        GeoList* sections = GeoListNew();
        if (!sections)
            continue;
        GeoLoopSections(chain, sections);
        std::vector<GeoEdge*> edges;
        std::unordered_map<const GeoEdge*, size_t> at;
        for (GeoListNode* en = chain->edges ? chain->edges->first : nullptr; en; en = en->next)
            edges.push_back(static_cast<GeoEdge*>(en->data));
        if (edges.size() > 16)
            for (size_t i = 0; i < edges.size(); ++i)
                at[edges[i]] = i;
        while (sections->count)
        {
            auto* s = static_cast<GeoSection*>(sections->first->data);
            GeoListRemoveFirst(sections);
            if (sectionIsValid(grid, edges, at, distance, options, s))
                GeoListAppend(kept, s);
            else
                GeoFree(s);
        }
        GeoListDelete(sections);
    }
    for (GeoListNode* n = chains->first; n; n = n->next)
        GeoLoopFreeCrossings(static_cast<GeoLoop*>(n->data));
    return kept;
}

void GeoOffsetCollectLoops(GeoList* sections, GeoList* result)
{
    if (!sections || !result)
        return;
    GeoListNode* before = result->last;
    GeoSectionsToLoops(sections, result);
    GeoLoopListJoinOpen(result, before ? before->next : result->first, 1000 * GeoTolP());
}
