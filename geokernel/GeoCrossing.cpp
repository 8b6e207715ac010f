// Finding, recording and dropping the crossings of loops.
#include "geokernel/GeoCrossing.h"

#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoIntersect.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoTolerance.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

double runKey(const GeoEdge* e, const GeoParam& p)
{
    return e->direction == -1 ? -p.t : p.t;
}

int edgeIndex(const GeoLoop* loop, const GeoEdge* edge)
{
    int i = 0;
    for (GeoListNode* n = loop && loop->edges ? loop->edges->first : nullptr; n; n = n->next, ++i)
        if (n->data == edge)
            return i;
    return -1;
}

bool near(GeoPoint a, GeoPoint b, double tol)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

GeoPoint unit(GeoPoint v)
{
    const double s = std::fabs(v.x) + std::fabs(v.y);
    return s > 0 ? GeoPoint{v.x / s, v.y / s} : GeoPoint{0, 0};
}

struct EdgeItem
{
    GeoEdge* edge;
    int loop;
    int index;
    int count; // edges in its loop
    GeoBox box;
};

// The loops' edges with their boxes, and every pair whose boxes overlap with the margin,
// found by a sweep along x: exactly the pairs an all-pairs box test would give.
template <class Fn> void forEachBoxPair(std::vector<EdgeItem>& items, double margin, Fn fn)
{
    std::vector<int> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return items[a].box.xmin < items[b].box.xmin; });
    for (size_t i = 0; i < order.size(); ++i)
    {
        const EdgeItem& a = items[order[i]];
        for (size_t j = i + 1; j < order.size(); ++j)
        {
            const EdgeItem& b = items[order[j]];
            if (b.box.xmin > a.box.xmax + margin)
                break;
            if (b.box.ymin > a.box.ymax + margin || a.box.ymin > b.box.ymax + margin)
                continue;
            fn(order[i], order[j]);
        }
    }
}

// True when X is the place where e runs on into f: a shared vertex of consecutive edges,
// or the end of one chain where the next begins.
bool isJunction(const EdgeItem& a, const EdgeItem& b, GeoPoint x, double tol)
{
    GeoPoint ae, bs;
    if (!GeoEdgeEndPoint(a.edge, &ae) || !GeoEdgeStartPoint(b.edge, &bs))
        return false;
    if (!near(x, ae, tol) || !near(x, bs, tol))
        return false;
    if (a.loop == b.loop && b.index == a.index + 1)
        return true;
    return a.index == a.count - 1 && b.index == 0;
}

int crossingType(const EdgeItem& a, const EdgeItem& b, const GeoIntersection& x)
{
    GeoPoint da{}, db{};
    const bool ha = GeoEdgeDerivativeAt(a.edge, &x.param1, &da);
    const bool hb = GeoEdgeDerivativeAt(b.edge, &x.param2, &db);
    if (x.kind < 1)
    {
        if (x.kind == -1 || !ha || !hb)
            return 1;
        return da.x * db.x + da.y * db.y > 0 ? 32 : 128;
    }
    if (x.kind == 1 && !x.tag && ha && hb && std::fabs(da.x) + std::fabs(da.y) > GeoTolP() &&
        std::fabs(db.x) + std::fabs(db.y) > GeoTolP())
    {
        const GeoPoint ua = unit(da), ub = unit(db);
        const double c = ua.x * ub.y - ua.y * ub.x;
        return c > GeoTolT() ? 16 : (c >= -GeoTolT() ? 1 : 8);
    }
    return 1;
}

GeoCrossing* newRecord(GeoPoint point, GeoEdge* edge, const GeoParam* param, uint32_t flags)
{
    auto* c = static_cast<GeoCrossing*>(GeoAlloc(sizeof(GeoCrossing)));
    if (!c)
        return nullptr;
    c->point = point;
    c->partner = nullptr;
    c->edge = edge;
    c->param = *param;
    c->flags = flags;
    c->reserved = -1;
    return c;
}

bool inSpan(const GeoEdge* e, const GeoParam& p)
{
    const double t = GeoTolT();
    return p.t >= e->curve->start.t - t && p.t <= e->curve->end.t + t;
}

} // namespace

uint32_t GeoCrossingTypeFlags(int type, bool first)
{
    switch (type)
    {
    case 2:
    case 16:
        return first ? 0x12 : 0x0C;
    case 4:
    case 8:
        return first ? 0x0C : 0x12;
    case 32:
        return 0x20;
    case 64:
        return 0x40;
    case 128:
        return first ? 0x80 : 0x100;
    case 256:
        return first ? 0x100 : 0x80;
    default:
        return GEO_CROSS_PLAIN;
    }
}

void GeoLoopAddCrossing(GeoLoop* loop, GeoCrossing* c)
{
    if (!loop || !c)
        return;
    if (!loop->crossings)
        loop->crossings = GeoListNew();
    if (!loop->crossings)
        return;
    const int ci = edgeIndex(loop, c->edge);
    const double key = runKey(c->edge, c->param);
    for (GeoListNode* n = loop->crossings->first; n; n = n->next)
    {
        auto* o = static_cast<GeoCrossing*>(n->data);
        const int oi = edgeIndex(loop, o->edge);
        const bool precedes =
            oi == ci ? key < runKey(o->edge, o->param) - GeoTolT() : (ci >= 0 && (oi < 0 || ci < oi));
        if (precedes && !(oi == ci + 1 && near(c->point, o->point, GeoTolP())))
        {
            GeoListInsertBefore(loop->crossings, n, c);
            return;
        }
    }
    GeoListAppend(loop->crossings, c);
}

GeoCrossing* GeoCrossingNew(int type, GeoPoint point, GeoEdge* a, const GeoParam* pa, GeoEdge* b,
                            const GeoParam* pb)
{
    if (!a || !pa)
        return nullptr;
    GeoCrossing* ca = newRecord(point, a, pa, GeoCrossingTypeFlags(type, true));
    if (!ca)
        return nullptr;
    if (b && pb)
    {
        GeoCrossing* cb = newRecord(point, b, pb, GeoCrossingTypeFlags(type, false));
        if (!cb)
        {
            GeoFree(ca);
            return nullptr;
        }
        ca->partner = cb;
        cb->partner = ca;
        GeoLoopAddCrossing(b->loop, cb);
    }
    GeoLoopAddCrossing(a->loop, ca);
    return ca;
}

void GeoLoopDropCrossings(GeoLoop* loop, bool withPartners)
{
    if (!loop || !loop->crossings)
        return;
    if (withPartners)
        for (GeoListNode* n = loop->crossings->first; n; n = n->next)
        {
            auto* c = static_cast<GeoCrossing*>(n->data);
            if ((c->flags & GEO_CROSS_DISCARDED) && c->partner)
                c->partner->flags |= GEO_CROSS_DISCARDED;
        }
    GeoListNode* n = loop->crossings->first;
    while (n)
    {
        GeoListNode* next = n->next;
        auto* c = static_cast<GeoCrossing*>(n->data);
        if (c->flags & GEO_CROSS_DISCARDED)
        {
            if (c->partner)
                c->partner->partner = nullptr;
            GeoListRemoveNode(loop->crossings, n);
            GeoFree(c);
        }
        n = next;
    }
}

void GeoLoopFreeCrossings(GeoLoop* loop)
{
    if (!loop || !loop->crossings)
        return;
    for (GeoListNode* n = loop->crossings->first; n; n = n->next)
    {
        auto* c = static_cast<GeoCrossing*>(n->data);
        if (c->partner)
            c->partner->partner = nullptr;
    }
    GeoListFree(loop->crossings, GeoFree);
    loop->crossings = nullptr;
}

int GeoLoopListCrossings(GeoList* loops, bool selfPairs, bool sourceClosed)
{
    (void)sourceClosed;
    if (!loops || (!selfPairs && loops->count < 2))
        return 0;
    std::vector<GeoLoop*> loopv;
    std::vector<EdgeItem> items;
    for (GeoListNode* ln = loops->first; ln; ln = ln->next)
    {
        auto* loop = static_cast<GeoLoop*>(ln->data);
        const int li = static_cast<int>(loopv.size());
        loopv.push_back(loop);
        const int count = loop->edges ? loop->edges->count : 0;
        int i = 0;
        for (GeoListNode* n = count ? loop->edges->first : nullptr; n; n = n->next, ++i)
        {
            auto* e = static_cast<GeoEdge*>(n->data);
            if (e->curve)
                items.push_back({e, li, i, count, e->curve->box});
        }
    }
    // Pairs are collected first and the crossing lists are sorted once per loop.
    std::vector<std::vector<std::pair<double, GeoCrossing*>>> perLoop(loopv.size());
    const double vertexTol = 50 * GeoTolT();
    int made = 0;
    auto record = [&](const EdgeItem& a, const EdgeItem& b, const GeoIntersection& x)
    {
        if (!inSpan(a.edge, x.param1) || !inSpan(b.edge, x.param2))
            return;
        if (isJunction(a, b, x.point, vertexTol) || isJunction(b, a, x.point, vertexTol))
            return;
        const int type = crossingType(a, b, x);
        GeoCrossing* ca = newRecord(x.point, a.edge, &x.param1, GeoCrossingTypeFlags(type, true));
        GeoCrossing* cb = newRecord(x.point, b.edge, &x.param2, GeoCrossingTypeFlags(type, false));
        if (!ca || !cb)
        {
            GeoFree(ca);
            GeoFree(cb);
            return;
        }
        ca->partner = cb;
        cb->partner = ca;
        perLoop[a.loop].push_back({a.index + 0.0, ca});
        perLoop[b.loop].push_back({b.index + 0.0, cb});
        ++made;
    };
    auto intersect = [&](int i, int j)
    {
        const EdgeItem* a = &items[i];
        const EdgeItem* b = &items[j];
        if (a->loop == b->loop && !selfPairs)
            return;
        if (a->loop > b->loop || (a->loop == b->loop && a->index > b->index))
            std::swap(a, b);
        GeoList* list = GeoListNew();
        if (!list)
            return;
        GeoCurvesIntersect(a->edge->curve, b->edge->curve, list);
        for (GeoListNode* n = list->first; n; n = n->next)
            record(*a, *b, *static_cast<GeoIntersection*>(n->data));
        GeoIntersectionListFree(list);
    };
    forEachBoxPair(items, GeoTolP(), intersect);
    if (selfPairs)
        for (const EdgeItem& it : items)
        {
            if (it.edge->curve->type != GEO_POLYLINE && it.edge->curve->type != GEO_SPLINE)
                continue;
            GeoList* list = GeoListNew();
            if (!list)
                continue;
            GeoCurveSelfIntersect(it.edge->curve, list);
            for (GeoListNode* n = list->first; n; n = n->next)
            {
                record(it, it, *static_cast<GeoIntersection*>(n->data));
            }
            GeoIntersectionListFree(list);
        }
    // Sort by edge, then along the running direction; records at the same place keep
    // their order of finding.
    for (size_t li = 0; li < loopv.size(); ++li)
    {
        auto& v = perLoop[li];
        if (v.empty())
            continue;
        std::stable_sort(v.begin(), v.end(),
                         [](const auto& a, const auto& b)
                         {
                             if (a.first != b.first)
                                 return a.first < b.first;
                             return runKey(a.second->edge, a.second->param) <
                                    runKey(b.second->edge, b.second->param) - GeoTolT();
                         });
        GeoLoop* loop = loopv[li];
        if (!loop->crossings)
            loop->crossings = GeoListNew();
        for (auto& [k, c] : v)
            if (!loop->crossings || !GeoListAppend(loop->crossings, c))
                GeoFree(c);
    }
    // One place found twice (at the end of one edge and the start of the next) keeps
    // a single pair.
    for (GeoLoop* loop : loopv)
    {
        if (!loop->crossings)
            continue;
        const double tol = 10 * GeoTolT() + GeoTolP();
        GeoCrossing* prev = nullptr;
        for (GeoListNode* n = loop->crossings->first; n; n = n->next)
        {
            auto* c = static_cast<GeoCrossing*>(n->data);
            if (c->flags & GEO_CROSS_DISCARDED)
                continue;
            if (prev && c->partner != prev && near(prev->point, c->point, tol) && prev->partner &&
                c->partner && prev->partner->edge->loop == c->partner->edge->loop &&
                near(prev->partner->point, c->partner->point, tol))
            {
                c->flags |= GEO_CROSS_DISCARDED;
                c->partner->flags |= GEO_CROSS_DISCARDED;
                --made;
                continue;
            }
            prev = c;
        }
    }
    for (GeoLoop* loop : loopv)
        GeoLoopDropCrossings(loop, false);
    return made;
}
