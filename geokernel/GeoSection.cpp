// Sections of loops between their crossings, their re-assembly into loops, and the
// overlap resolution of several loops.
#include "geokernel/GeoCrossing.h"

#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoPointSide.h"
#include "geokernel/GeoTolerance.h"

#include <cmath>
#include <unordered_map>
#include <vector>

namespace
{

double runKey(const GeoEdge* e, const GeoParam& p)
{
    return e->direction == -1 ? -p.t : p.t;
}

double dist(GeoPoint a, GeoPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

GeoSection* newSection(GeoEdge* se, const GeoParam& sp, GeoPoint spt, GeoEdge* ee, const GeoParam& ep, GeoPoint ept)
{
    auto* s = static_cast<GeoSection*>(GeoAlloc(sizeof(GeoSection)));
    if (s)
        *s = GeoSection{se, sp, ee, ep, spt, ept};
    return s;
}

// Edges of one loop in order, with their indices, built once per loop.
struct LoopIndex
{
    std::vector<GeoEdge*> edges;
    std::unordered_map<const GeoEdge*, size_t> at;
};

LoopIndex& indexOf(std::unordered_map<const GeoLoop*, LoopIndex>& cache, const GeoLoop* loop)
{
    auto it = cache.find(loop);
    if (it != cache.end())
        return it->second;
    LoopIndex& li = cache[loop];
    for (GeoListNode* n = loop && loop->edges ? loop->edges->first : nullptr; n; n = n->next)
    {
        li.at[static_cast<GeoEdge*>(n->data)] = li.edges.size();
        li.edges.push_back(static_cast<GeoEdge*>(n->data));
    }
    return li;
}

void appendCopy(GeoList* out, const GeoEdge* e, const GeoParam* from, const GeoParam* to)
{
    GeoLoopPosition a{const_cast<GeoEdge*>(e), from ? *from : GeoParam{}};
    GeoLoopPosition b{const_cast<GeoEdge*>(e), to ? *to : GeoParam{}};
    GeoEdge* c = GeoEdgeCopyTrimmed(e, from ? &a : nullptr, to ? &b : nullptr);
    if (c)
        GeoListAppend(out, c);
}

// Copies of the section's edges appended to `out`.
void sectionEdges(std::unordered_map<const GeoLoop*, LoopIndex>& cache, const GeoSection* s, GeoList* out)
{
    GeoLoop* loop = s->startEdge->loop;
    LoopIndex& li = indexOf(cache, loop);
    auto si = li.at.find(s->startEdge), ei = li.at.find(s->endEdge);
    if (si == li.at.end() || ei == li.at.end())
        return;
    const size_t n = li.edges.size();
    const size_t i0 = si->second, i1 = ei->second;
    const bool samePlace = i0 == i1 && std::fabs(s->startParam.t - s->endParam.t) <= GeoTolT();
    if (i0 == i1 && !samePlace && runKey(s->startEdge, s->startParam) < runKey(s->endEdge, s->endParam))
    {
        appendCopy(out, s->startEdge, &s->startParam, &s->endParam);
        return;
    }
    if (samePlace && !(loop->closed && (n > 1 || GeoEdgeIsClosed(s->startEdge))))
        return;
    // Runs past the end of the loop when the end lies before the start.
    appendCopy(out, s->startEdge, &s->startParam, nullptr);
    for (size_t k = (i0 + 1) % n; k != i1; k = (k + 1) % n)
        appendCopy(out, li.edges[k], nullptr, nullptr);
    appendCopy(out, s->endEdge, nullptr, &s->endParam);
}

bool listEndPoint(const GeoList* edges, GeoPoint* p)
{
    return edges->last && GeoEdgeEndPoint(static_cast<GeoEdge*>(edges->last->data), p);
}

} // namespace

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
    auto add = [&](GeoSection* s) {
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
        add(newSection(cs.back()->edge, cs.back()->param, cs.back()->point, cs.front()->edge, cs.front()->param,
                       cs.front()->point));
    else
        add(newSection(cs.back()->edge, cs.back()->param, cs.back()->point, last, *GeoEdgeEndParam(last), pe));
}

bool GeoSectionSamplePoint(const GeoSection* s, GeoPoint* point, GeoEdge** edge)
{
    if (!s || !s->startEdge || !s->endEdge)
        return false;
    GeoEdge* e = s->startEdge;
    GeoParam mid{};
    if (e == s->endEdge && runKey(e, s->startParam) < runKey(e, s->endParam))
    {
        mid.t = 0.5 * (s->startParam.t + s->endParam.t);
        mid.index = s->startParam.index;
    }
    else
    {
        GeoEdge* next = GeoEdgeNext(e);
        if (next && next != s->endEdge && next != e)
        {
            e = next;
            mid.t = 0.5 * (e->curve->start.t + e->curve->end.t);
        }
        else
        {
            // The longer of the two end pieces.
            GeoPoint a{}, b{};
            GeoEdgeEndPoint(s->startEdge, &a);
            GeoEdgeStartPoint(s->endEdge, &b);
            if (dist(s->startPoint, a) >= dist(b, s->endPoint))
                mid.t = 0.5 * (s->startParam.t + GeoEdgeEndParam(e)->t);
            else
            {
                e = s->endEdge;
                mid.t = 0.5 * (GeoEdgeStartParam(e)->t + s->endParam.t);
            }
        }
    }
    if (edge)
        *edge = e;
    return GeoEdgePointAt(e, &mid, point);
}

GeoList* GeoSectionsToLoops(GeoList* sections, GeoList* result)
{
    if (!result)
        result = GeoListNew();
    if (!sections || !result)
        return result;
    std::unordered_map<const GeoLoop*, LoopIndex> cache;
    const double closeTol = 100 * GeoTolP();
    while (sections->count)
    {
        auto* s = static_cast<GeoSection*>(sections->first->data);
        GeoListRemoveFirst(sections);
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
            sectionEdges(cache, s, edges);
            GeoFree(s);
            s = nullptr;
            GeoPoint end{};
            if (!edges->count || !listEndPoint(edges, &end))
                break;
            // An exact continuation wins over closing within the wide tolerance, so that
            // a loop smaller than that tolerance is not closed after its first section.
            const double gap = dist(end, start);
            if (gap <= 0.1 * GeoTolP())
            {
                closed = true;
                break;
            }
            GeoListNode* pick = nullptr;
            double best = closeTol;
            for (GeoListNode* n = sections->first; n; n = n->next)
            {
                const double d = dist(static_cast<GeoSection*>(n->data)->startPoint, end);
                if (d <= 0.1 * GeoTolP())
                {
                    pick = n;
                    break;
                }
                if (d <= best && (!pick || d < best))
                {
                    pick = n;
                    best = d;
                }
            }
            if (gap <= closeTol && (!pick || dist(static_cast<GeoSection*>(pick->data)->startPoint, end) > 0.1 * GeoTolP()))
            {
                closed = true;
                break;
            }
            if (!pick)
                break;
            s = static_cast<GeoSection*>(pick->data);
            GeoListRemoveNode(sections, pick);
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

GeoList* GeoLoopListResolve(GeoList* loops, GeoList* result)
{
    if (!result)
        result = GeoListNew();
    if (!loops || !result)
        return result;
    GeoLoopListCrossings(loops, false, false);
    std::vector<GeoLoop*> all;
    for (GeoListNode* n = loops->first; n; n = n->next)
        all.push_back(static_cast<GeoLoop*>(n->data));
    GeoList* kept = GeoListNew();
    for (GeoLoop* loop : all)
    {
        // Loops this one crosses bound its material; holes bound every loop.
        std::vector<const GeoLoop*> bounds;
        for (GeoListNode* n = loop->crossings ? loop->crossings->first : nullptr; n; n = n->next)
        {
            auto* c = static_cast<GeoCrossing*>(n->data);
            if (c->partner)
                bounds.push_back(c->partner->edge->loop);
        }
        for (GeoLoop* other : all)
            if (other != loop && GeoLoopOrientation(other) == 1)
                bounds.push_back(other);
        GeoList* sections = GeoListNew();
        GeoLoopSections(loop, sections);
        for (GeoListNode* n = sections ? sections->first : nullptr; n;)
        {
            GeoListNode* next = n->next;
            auto* s = static_cast<GeoSection*>(n->data);
            GeoPoint q{};
            bool keep = GeoSectionSamplePoint(s, &q, nullptr);
            for (size_t i = 0; keep && i < bounds.size(); ++i)
                if (bounds[i] != loop && (i == 0 || bounds[i] != bounds[i - 1]))
                    keep = GeoLoopSide(bounds[i], q) != GEO_SIDE_OUTSIDE;
            GeoListRemoveNode(sections, n);
            if (keep && kept)
                GeoListAppend(kept, s);
            else
                GeoFree(s);
            n = next;
        }
        GeoListDelete(sections);
    }
    GeoSectionsToLoops(kept, result);
    GeoListDelete(kept);
    for (GeoLoop* loop : all)
        GeoLoopFreeCrossings(loop);
    return result;
}
