// Sections of loops between their crossings and their re-assembly into loops.
#include "geokernel/GeoCrossing.h"

#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoLoopEdgeIndex.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{

GeoSection* newSection(GeoEdge* se, const GeoParam& sp, GeoPoint spt, GeoEdge* ee, const GeoParam& ep,
                       GeoPoint ept)
{
    auto* s = static_cast<GeoSection*>(GeoAlloc(sizeof(GeoSection)));
    if (s)
        *s = GeoSection{se, sp, ee, ep, spt, ept};
    return s;
}

using LoopIndex = GeoLoopEdgeIndex;
constexpr size_t kDirectSearch = GeoLoopEdgeIndex::kDirectSearch;

// A copy of an edge of a working loop that goes next is no copy of that edge: it keeps
// the edge's own origin, or none.
void appendCopy(GeoList* out, const GeoEdge* e, const GeoParam* from, const GeoParam* to, bool working)
{
    GeoLoopPosition a{const_cast<GeoEdge*>(e), from ? *from : GeoParam{}};
    GeoLoopPosition b{const_cast<GeoEdge*>(e), to ? *to : GeoParam{}};
    GeoEdge* c = GeoEdgeCopyTrimmed(e, from ? &a : nullptr, to ? &b : nullptr);
    if (!c)
        return;
    if (working)
        c->origin = e->origin;
    if (!GeoListAppend(out, c))
        GeoEdgeFree(c);
}

// Indices of the loops met so far; a short loop is indexed afresh in a reused record.
struct LoopIndexCache
{
    std::unordered_map<const GeoLoop*, LoopIndex> long_;
    LoopIndex short_;

    LoopIndex& of(const GeoLoop* loop)
    {
        const bool keyed = loop && loop->edges && static_cast<size_t>(loop->edges->count) > kDirectSearch;
        if (!keyed)
        {
            short_.Fill(loop);
            return short_;
        }
        auto it = long_.find(loop);
        if (it != long_.end())
            return it->second;
        LoopIndex& li = long_[loop];
        li.Fill(loop);
        return li;
    }
};

// An edge the section runs over whole: moved out of its loop when `take`, else copied.
void appendWhole(GeoList* out, LoopIndex& li, size_t k, bool take)
{
    GeoEdge* e = li.edges[k];
    if (!e || li.nodes[k]->data != e)
        return;
    if (take && e->curve && e->curve->end.t - e->curve->start.t > GeoTolT())
    {
        li.nodes[k]->data = nullptr;
        if (GeoListAppend(out, e))
            return;
        li.nodes[k]->data = e;
    }
    appendCopy(out, e, nullptr, nullptr, take);
}

// Copies of the section's edges appended to `out`; with `take` the edges it runs over
// whole are moved instead.
void sectionEdges(LoopIndexCache& cache, const GeoSection* s, GeoList* out, bool take)
{
    GeoLoop* loop = s->startEdge->loop;
    LoopIndex& li = cache.of(loop);
    size_t i0 = 0, i1 = 0;
    if (!li.find(s->startEdge, &i0) || !li.find(s->endEdge, &i1))
        return;
    const size_t n = li.edges.size();
    const bool samePlace = i0 == i1 && std::fabs(s->startParam.t - s->endParam.t) <= GeoTolT();
    if (i0 == i1 && !samePlace &&
        GeoEdgeRunKey(s->startEdge, s->startParam) < GeoEdgeRunKey(s->endEdge, s->endParam))
    {
        appendCopy(out, s->startEdge, &s->startParam, &s->endParam, take);
        return;
    }
    if (samePlace && !(loop->closed && (n > 1 || GeoEdgeIsClosed(s->startEdge))))
        return;
    // Runs past the end of the loop when the end lies before the start.
    appendCopy(out, s->startEdge, &s->startParam, nullptr, take);
    for (size_t k = (i0 + 1) % n; k != i1; k = (k + 1) % n)
        appendWhole(out, li, k, take);
    appendCopy(out, s->endEdge, nullptr, &s->endParam, take);
}

uint64_t cellOf(int64_t ix, int64_t iy)
{
    return (static_cast<uint64_t>(ix) << 32) ^ static_cast<uint32_t>(iy);
}

bool listEndPoint(const GeoList* edges, GeoPoint* p)
{
    return edges->last && GeoEdgeEndPoint(static_cast<GeoEdge*>(edges->last->data), p);
}

} // namespace

GeoSection* GeoSectionNew(GeoEdge* startEdge, const GeoParam& startParam, GeoPoint startPoint,
                          GeoEdge* endEdge, const GeoParam& endParam, GeoPoint endPoint)
{
    return newSection(startEdge, startParam, startPoint, endEdge, endParam, endPoint);
}

void GeoLoopSections(const GeoLoop* loop, GeoList* sections)
{
    if (!loop || !loop->edges || !loop->edges->count || !sections)
        return;
    auto* first = static_cast<GeoEdge*>(loop->edges->first->data);
    auto* last = static_cast<GeoEdge*>(loop->edges->last->data);
    GeoPoint ps{}, pe{};
    GeoEdgeStartPoint(first, &ps);
    GeoEdgeEndPoint(last, &pe);
    std::vector<GeoCrossing*> cs;
    for (GeoListNode* n = loop->crossings ? loop->crossings->first : nullptr; n; n = n->next)
        if (!(static_cast<GeoCrossing*>(n->data)->flags & GEO_CROSS_DISCARDED))
            cs.push_back(static_cast<GeoCrossing*>(n->data));
    auto add = [&](GeoSection* s)
    {
        if (s)
            GeoListAppend(sections, s);
    };
    if (cs.empty())
    {
        add(newSection(first, *GeoEdgeStartParam(first), ps, last, *GeoEdgeEndParam(last), pe));
        return;
    }
    if (!loop->closed)
        add(newSection(first, *GeoEdgeStartParam(first), ps, cs.front()->edge, cs.front()->param,
                       cs.front()->point));
    for (size_t i = 0; i + 1 < cs.size(); ++i)
        add(newSection(cs[i]->edge, cs[i]->param, cs[i]->point, cs[i + 1]->edge, cs[i + 1]->param,
                       cs[i + 1]->point));
    if (loop->closed)
        add(newSection(cs.back()->edge, cs.back()->param, cs.back()->point, cs.front()->edge,
                       cs.front()->param, cs.front()->point));
    else
        add(newSection(cs.back()->edge, cs.back()->param, cs.back()->point, last, *GeoEdgeEndParam(last),
                       pe));
}

bool GeoSectionSamplePoint(const GeoSection* s, GeoPoint* point, GeoEdge** edge)
{
    if (!s || !s->startEdge || !s->endEdge || !s->startEdge->curve || !s->endEdge->curve)
        return false;
    GeoEdge* e = s->startEdge;
    GeoParam mid = s->startParam;
    if (e == s->endEdge && GeoEdgeRunKey(e, s->startParam) < GeoEdgeRunKey(e, s->endParam))
        mid.t = 0.5 * (s->startParam.t + s->endParam.t);
    else
    {
        // The middle of the longer of the two end pieces.
        GeoPoint a{}, b{};
        GeoEdgeEndPoint(s->startEdge, &a);
        GeoEdgeStartPoint(s->endEdge, &b);
        if (GeoPointDistance(s->startPoint, a) >= GeoPointDistance(b, s->endPoint))
            mid.t = 0.5 * (s->startParam.t + GeoEdgeEndParam(e)->t);
        else
        {
            e = s->endEdge;
            mid = s->endParam;
            mid.t = 0.5 * (GeoEdgeStartParam(e)->t + s->endParam.t);
        }
    }
    GeoCurveFixIndex(e->curve, &mid);
    if (edge)
        *edge = e;
    return GeoEdgePointAt(e, &mid, point);
}

namespace
{

GeoList* sectionsToLoops(GeoList* sections, GeoList* result, bool take)
{
    if (!result)
        result = GeoListNew();
    if (!sections || !result)
        return result;
    std::vector<GeoSection*> secs;
    secs.reserve(sections->count);
    for (GeoListNode* n = sections->first; n; n = n->next)
        secs.push_back(static_cast<GeoSection*>(n->data));
    GeoListClear(sections);
    LoopIndexCache cache;
    const double closeTol = 100 * GeoTolP(), exactTol = 0.1 * GeoTolP();
    // Start points hashed on a grid of the closing tolerance, so that a continuation is
    // found among the few sections near the current end.
    auto cellKey = [&](double x, double y)
    {
        return cellOf(static_cast<int64_t>(std::floor(x / closeTol)),
                      static_cast<int64_t>(std::floor(y / closeTol)));
    };
    std::vector<std::pair<uint64_t, size_t>> grid; // (cell, section), sorted
    grid.reserve(secs.size());
    for (size_t i = 0; i < secs.size(); ++i)
        grid.push_back({cellKey(secs[i]->startPoint.x, secs[i]->startPoint.y), i});
    std::sort(grid.begin(), grid.end());
    std::vector<bool> used(secs.size(), false);
    // Of the remaining sections, the first whose start is within 0.1 P of the point,
    // else the nearest within 100 P (the first of equals).
    auto nextAfter = [&](GeoPoint end) -> size_t
    {
        size_t exact = secs.size(), near = secs.size();
        double best = closeTol;
        const auto ix = static_cast<int64_t>(std::floor(end.x / closeTol));
        const auto iy = static_cast<int64_t>(std::floor(end.y / closeTol));
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy)
            {
                const uint64_t key = cellOf(ix + dx, iy + dy);
                auto it = std::lower_bound(grid.begin(), grid.end(), std::pair<uint64_t, size_t>{key, 0});
                for (; it != grid.end() && it->first == key; ++it)
                {
                    const size_t i = it->second;
                    if (used[i])
                        continue;
                    const double d = GeoPointDistance(secs[i]->startPoint, end);
                    if (d <= exactTol && i < exact)
                        exact = i;
                    if (d < best || (d == best && i < near) || (d <= best && near == secs.size()))
                    {
                        best = d;
                        near = i;
                    }
                }
            }
        return exact < secs.size() ? exact : near;
    };
    size_t cursor = 0;
    for (;;)
    {
        while (cursor < secs.size() && used[cursor])
            ++cursor;
        if (cursor == secs.size())
            break;
        used[cursor] = true;
        GeoSection* s = secs[cursor];
        GeoList* edges = GeoListNew();
        if (!edges)
        {
            GeoFree(s);
            continue;
        }
        const GeoPoint start = s->startPoint;
        bool closed = false;
        for (;;)
        {
            sectionEdges(cache, s, edges, take);
            GeoFree(s);
            GeoPoint end{};
            if (!edges->count || !listEndPoint(edges, &end))
                break;
            // An exact continuation wins over closing within the wide tolerance, so that
            // a loop smaller than that tolerance is not closed after its first section.
            const double gap = GeoPointDistance(end, start);
            if (gap <= exactTol)
            {
                closed = true;
                break;
            }
            const size_t pick = nextAfter(end);
            const bool exactNext =
                pick < secs.size() && GeoPointDistance(secs[pick]->startPoint, end) <= exactTol;
            if (gap <= closeTol && !exactNext)
            {
                closed = true;
                break;
            }
            if (pick == secs.size())
                break;
            used[pick] = true;
            s = secs[pick];
        }
        if (!edges->count)
        {
            GeoListDelete(edges);
            continue;
        }
        GeoLoop* loop = GeoLoopNew(nullptr, edges);
        if (!loop)
        {
            GeoListFree(edges, [](void* d) { GeoEdgeFree(static_cast<GeoEdge*>(d)); });
            continue;
        }
        if (closed)
            loop->closed = 1;
        if (!loop->closed || std::fabs(GeoLoopArea(loop)) > GeoTolP())
            GeoListAppend(result, loop);
        else
            GeoLoopFree(loop);
    }
    return result;
}

} // namespace

GeoList* GeoSectionsToLoops(GeoList* sections, GeoList* result)
{
    return sectionsToLoops(sections, result, false);
}

GeoList* GeoSectionsToLoopsTakingEdges(GeoList* sections, GeoList* result)
{
    return sectionsToLoops(sections, result, true);
}

void GeoLoopListForgetOrigins(GeoListNode* from, const GeoList* loops)
{
    if (!loops)
        return;
    std::unordered_set<const GeoLoop*> working;
    for (GeoListNode* n = loops->first; n; n = n->next)
        working.insert(static_cast<const GeoLoop*>(n->data));
    for (GeoListNode* ln = from; ln; ln = ln->next)
    {
        auto* loop = static_cast<GeoLoop*>(ln->data);
        for (GeoListNode* n = loop->edges ? loop->edges->first : nullptr; n; n = n->next)
        {
            auto* e = static_cast<GeoEdge*>(n->data);
            if (e->origin && working.count(e->origin->loop))
                e->origin = nullptr;
        }
    }
}
