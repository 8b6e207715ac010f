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
#include <unordered_set>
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
GeoList* resolve(GeoList* loops, const GeoLoop** lone, double* loneArea)
{
    *lone = nullptr;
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
    const double area = resolved && loop->closed ? GeoLoopArea(loop) : std::nan("");
    if (!resolved || (loop->closed && std::fabs(area) <= GeoTolP()))
    {
        GeoLoopFree(loop);
        return resolved;
    }
    // Like the chained copy: a new loop of its own.
    loop->origin = nullptr;
    loop->flags = 0;
    GeoListAppend(resolved, loop);
    *lone = loop;
    *loneArea = area;
    return resolved;
}

// GeoOffsetLoopsToRegions with the loops' areas where known (one per loop in list order,
// NaN where not known).
void loopsToRegions(GeoList* loops, const std::vector<double>& areas, GeoList* result)
{
    if (!loops)
        return;
    if (loops->count == 1)
    {
        // What the ranking and grouping below come to for one loop, without the walk for
        // its rightmost point that only orders loops: a closed loop running
        // counter-clockwise with area makes a region, anything else is freed.
        auto* loop = static_cast<GeoLoop*>(loops->first->data);
        GeoListClear(loops);
        const bool closed = GeoLoopUpdateClosed(loop);
        const double area = !closed ? 0 : !areas.empty() && !std::isnan(areas[0]) ? areas[0] : GeoLoopArea(loop);
        GeoRegion* region = closed && area > GeoTolP() && result ? GeoRegionFromLoop(loop) : nullptr;
        if (region)
            GeoListAppend(result, region);
        else
            GeoLoopFree(loop);
        return;
    }
    GeoList* ranks = GeoLoopRankListKnownAreas(loops, areas.data(), int(areas.size()));
    std::vector<GeoLoopRank> order;
    std::unordered_set<const void*> ranked;
    for (GeoListNode* n = ranks ? ranks->first : nullptr; n; n = n->next)
    {
        order.push_back(*static_cast<GeoLoopRank*>(n->data));
        ranked.insert(order.back().loop);
    }
    GeoListFree(ranks, GeoFree);
    // Loops that are not ranked (open ones) have no place in a region.
    for (GeoListNode* n = loops->first; n; n = n->next)
        if (!ranked.count(n->data))
            GeoLoopFree(static_cast<GeoLoop*>(n->data));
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

} // namespace

void GeoOffsetLoopsToRegions(GeoList* loops, GeoList* result)
{
    loopsToRegions(loops, {}, result);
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
    // the areas of the loops in b, in order, handed on to the grouping
    std::vector<double> holeAreas;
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
            if (loop == outer)
            {
                GeoListAppend(a, l);
                continue;
            }
            // GeoLoopOrientation, its area kept
            const double area = GeoLoopUpdateClosed(l) ? GeoLoopArea(l) : std::nan("");
            const bool clockwise = !std::isnan(area) && std::fabs(area) > GeoTolP() && !(area > 0);
            GeoListAppend(clockwise ? a : b, l);
            if (!clockwise)
                holeAreas.push_back(area);
        }
        GeoListDelete(tmp);
    }
    const GeoLoop* lone = nullptr;
    double loneArea = 0;
    GeoList* resolved = resolve(a, &lone, &loneArea);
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
        std::vector<double> areas;
        areas.reserve(size_t(resolved->count) + holeAreas.size());
        for (GeoListNode* n = resolved->first; n; n = n->next)
            areas.push_back(n->data == lone ? loneArea : std::nan(""));
        areas.insert(areas.end(), holeAreas.begin(), holeAreas.end());
        GeoListConcat(resolved, b);
        GeoListDelete(b);
        loopsToRegions(resolved, areas, result);
        GeoListDelete(resolved);
    }
    else
        GeoListFree(b, freeLoop);
    return result;
}
