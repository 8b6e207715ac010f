// Region offsets and the grouping of offset loops into regions.
#include "geokernel/GeoRegionOffset.h"

#include "geokernel/GeoCrossing.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoLoopBuild.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoPointSide.h"
#include "geokernel/GeoRegion.h"
#include "geokernel/GeoTolerance.h"

#include <cmath>
#include <vector>

namespace
{

void freeLoop(void* d)
{
    GeoLoopFree(static_cast<GeoLoop*>(d));
}

int sideOf(const GeoLoop* loop, const GeoLoop* around)
{
    GeoPoint q{};
    if (!GeoLoopSamplePoint(loop, &q, nullptr))
        return GEO_SIDE_UNDECIDED;
    return GeoLoopSide(around, q);
}

// The overlaps of the list resolved; the list is consumed. A lone loop crosses nothing
// and lies in no other loop: the resolution would give back a copy of it, closed when its
// ends meet within the chaining tolerance and dropped when closed without area, so the
// loop itself is taken by the same rule.
GeoList* resolve(GeoList* loops)
{
    if (loops->count != 1)
    {
        GeoList* resolved = GeoLoopListResolve(loops, nullptr);
        if (resolved)
            GeoLoopListForgetOrigins(resolved->first, loops);
        GeoListFree(loops, freeLoop);
        return resolved;
    }
    auto* loop = static_cast<GeoLoop*>(loops->first->data);
    GeoListDelete(loops);
    GeoPoint s{}, e{};
    if (!loop->closed && GeoLoopStartPoint(loop, &s) && GeoLoopEndPoint(loop, &e) &&
        std::hypot(s.x - e.x, s.y - e.y) <= 100 * GeoTolP())
        loop->closed = 1;
    GeoList* resolved = GeoListNew();
    if (!resolved || (loop->closed && std::fabs(GeoLoopArea(loop)) <= GeoTolP()))
    {
        GeoLoopFree(loop);
        return resolved;
    }
    // Like the chained copy: a new loop of its own.
    loop->origin = nullptr;
    loop->flags = 0;
    GeoListAppend(resolved, loop);
    return resolved;
}

} // namespace

void GeoOffsetLoopsToRegions(GeoList* loops, GeoList* result)
{
    if (!loops)
        return;
    GeoList* ranks = GeoLoopRankList(loops);
    std::vector<GeoLoopRank> order;
    for (GeoListNode* n = ranks ? ranks->first : nullptr; n; n = n->next)
        order.push_back(*static_cast<GeoLoopRank*>(n->data));
    GeoListFree(ranks, GeoFree);
    // Loops that are not ranked (open ones) have no place in a region.
    for (GeoListNode* n = loops->first; n; n = n->next)
    {
        bool ranked = false;
        for (const GeoLoopRank& r : order)
            ranked = ranked || r.loop == n->data;
        if (!ranked)
            GeoLoopFree(static_cast<GeoLoop*>(n->data));
    }
    GeoListClear(loops);
    auto erase = [&](size_t i)
    {
        GeoLoopFree(order[i].loop);
        order.erase(order.begin() + static_cast<long>(i));
    };
    // A rightmost clockwise loop is a hole with nothing around it: it goes with what
    // lies inside it.
    while (!order.empty() && !order.front().counterClockwise)
    {
        const GeoLoop* hole = order.front().loop;
        for (size_t i = order.size(); i-- > 1;)
        {
            const int side = sideOf(order[i].loop, hole);
            if (side == GEO_SIDE_OUTSIDE || side == GEO_SIDE_ON)
                erase(i);
        }
        erase(0);
    }
    // Outer loops from the least far right, so that an island inside a hole takes its
    // own holes before the loop around the hole does.
    for (;;)
    {
        size_t outer = order.size();
        for (size_t i = order.size(); i-- > 0;)
            if (order[i].counterClockwise)
            {
                outer = i;
                break;
            }
        if (outer == order.size())
            break;
        GeoList* members = GeoListNew();
        GeoLoop* o = order[outer].loop;
        GeoListAppend(members, o);
        std::vector<size_t> taken{outer};
        // the region's area, from the loops' areas in the ranks (the loops are as ranked)
        double area = order[outer].area;
        for (size_t i = outer + 1; i < order.size(); ++i)
        {
            const int side = sideOf(order[i].loop, o);
            if (side == GEO_SIDE_INSIDE || side == GEO_SIDE_ON)
            {
                GeoListAppend(members, order[i].loop);
                taken.push_back(i);
                area += order[i].area;
            }
        }
        for (size_t k = taken.size(); k-- > 0;)
            order.erase(order.begin() + static_cast<long>(taken[k]));
        GeoRegion* region = area > GeoTolP() && result ? GeoRegionNew(members) : nullptr;
        if (region)
            GeoListAppend(result, region);
        else
            GeoListFree(members, freeLoop);
    }
    for (const GeoLoopRank& r : order)
        GeoLoopFree(r.loop);
}

GeoList* GeoRegionOffset(GeoRegion* region, double distance, const GeoOffsetOptions* options, GeoList* result)
{
    if (!result)
        result = GeoListNew();
    if (!region || !region->loops || !region->loops->count || !result)
        return result;
    GeoList* a = GeoListNew();
    GeoList* b = GeoListNew();
    if (!a || !b)
    {
        GeoListDelete(a);
        GeoListDelete(b);
        return result;
    }
    const GeoLoop* outer = static_cast<GeoLoop*>(region->loops->first->data);
    for (GeoListNode* n = region->loops->first; n; n = n->next)
    {
        auto* loop = static_cast<GeoLoop*>(n->data);
        GeoList* tmp = GeoLoopOffset(loop, GeoOffsetEdgeDistance(options, loop, distance), options, nullptr);
        if (!tmp)
            continue;
        while (tmp->count)
        {
            auto* l = static_cast<GeoLoop*>(tmp->first->data);
            GeoListRemoveFirst(tmp);
            GeoListAppend(loop == outer || GeoLoopOrientation(l) == 1 ? a : b, l);
        }
        GeoListDelete(tmp);
    }
    GeoList* resolved = resolve(a);
    if (resolved)
    {
        // Open results of an open outline stand alone; a closed one keeps closed loops.
        for (GeoListNode* n = resolved->first; n;)
        {
            GeoListNode* next = n->next;
            auto* l = static_cast<GeoLoop*>(n->data);
            if (!l->closed)
            {
                GeoListRemoveNode(resolved, n);
                GeoRegion* r = outer->closed ? nullptr : GeoRegionFromLoop(l);
                if (r)
                    GeoListAppend(result, r);
                else
                    GeoLoopFree(l);
            }
            n = next;
        }
        GeoListConcat(resolved, b);
        GeoListDelete(b);
        GeoOffsetLoopsToRegions(resolved, result);
        GeoListDelete(resolved);
    }
    else
        GeoListFree(b, freeLoop);
    return result;
}
