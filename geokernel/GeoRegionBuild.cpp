// Grouping closed loops into regions: outer loops with the holes they contain.
#include "geokernel/GeoBooleanIndex.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoLoopBuild.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoPointSide.h"
#include "geokernel/GeoRegion.h"
#include "geokernel/GeoTolerance.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace
{

int compareRanks(const void* pa, const void* pb)
{
    const auto* a = static_cast<const GeoLoopRank*>(pa);
    const auto* b = static_cast<const GeoLoopRank*>(pb);
    const double P = GeoTolP();
    if (std::fabs(a->rightmost - b->rightmost) > P)
        return a->rightmost > b->rightmost ? -1 : 1;
    if (std::fabs(std::fabs(a->area) - std::fabs(b->area)) > P)
        return std::fabs(a->area) > std::fabs(b->area) ? -1 : 1;
    if (a->counterClockwise != b->counterClockwise)
        return a->counterClockwise ? -1 : 1;
    return 0;
}

void freeLoop(void* d)
{
    GeoLoopFree(static_cast<GeoLoop*>(d));
}

// Side tests against the loops being grouped, with each loop's curves gathered once.
// Whether a point is inside a loop geometrically does not depend on its running
// direction, and the outer loops are counter-clockwise when they are asked.
class SideCache
{
public:
    int side(const GeoLoop* loop, GeoPoint p)
    {
        if (!GeoBoxContains(&loop->box, p, GeoTolP()))
            return GEO_SIDE_OUTSIDE;
        Curves& c = m_curves[loop];
        if (c.curves.empty())
            for (GeoListNode* n = loop->edges->first; n; n = n->next)
                c.curves.push_back(static_cast<GeoEdge*>(n->data)->curve);
        // a long loop asked about often (an outline with many holes in it is asked about
        // each of them)
        if (!c.index && c.curves.size() >= kIndexFrom && ++c.asked > kIndexAfter)
            c.index = std::make_unique<GeoProbeIndex>(c.curves.data(), int(c.curves.size()));
        return GeoCurveArraySideFiltered(c.curves.data(), int(c.curves.size()), c.index.get(), p);
    }
    bool contains(const GeoLoop* loop, GeoPoint p) { return side(loop, p) == GEO_SIDE_INSIDE; }
    // Whether `inner` lies inside `loop`, told by the middle of the first of its edges that
    // is not on loop's boundary: loops may touch at a point, which can be the middle of an
    // edge (a hole's edge through a vertex of the outline).
    bool containsLoop(const GeoLoop* loop, const GeoLoop* inner)
    {
        for (GeoListNode* n = inner->edges ? inner->edges->first : nullptr; n; n = n->next)
        {
            GeoPoint m;
            if (!GeoEdgeMidPoint(static_cast<GeoEdge*>(n->data), &m))
                continue;
            const int s = side(loop, m);
            if (s != GEO_SIDE_ON)
                return s == GEO_SIDE_INSIDE;
        }
        return false;
    }

private:
    static constexpr size_t kIndexFrom = 32;
    static constexpr int kIndexAfter = 4;
    struct Curves
    {
        std::vector<const GeoCurve*> curves;
        int asked = 0;
        std::unique_ptr<GeoProbeIndex> index;
    };
    std::unordered_map<const GeoLoop*, Curves> m_curves;
};

// The ranks of the closed loops; with `areas` (one per loop, in list order, NaN where not
// known) the loops' areas are taken from there instead of worked out again.
GeoList* rankList(const GeoList* loops, const double* areas, size_t count)
{
    GeoList* ranks = GeoListNew();
    if (!ranks || !loops)
        return ranks;
    size_t at = 0;
    for (GeoListNode* n = loops->first; n; n = n->next, ++at)
    {
        auto* loop = static_cast<GeoLoop*>(n->data);
        if (!GeoLoopUpdateClosed(loop))
            continue;
        auto* r = static_cast<GeoLoopRank*>(GeoAlloc(sizeof(GeoLoopRank)));
        if (!r)
            break;
        *r = GeoLoopRank{};
        r->loop = loop;
        r->rightmost = GeoLoopRightmostPoint(loop, &r->position);
        r->area = areas && at < count && !std::isnan(areas[at]) ? areas[at] : GeoLoopArea(loop);
        // what GeoLoopOrientation gives for a closed loop, without a second pass for the area
        r->counterClockwise = r->area > GeoTolP();
        if (!GeoListAppend(ranks, r))
        {
            GeoFree(r);
            break;
        }
    }
    GeoListBubbleSort(ranks, compareRanks);
    return ranks;
}

GeoList* loopsToRegions(GeoList* loops, GeoList* regions, int mode, const std::vector<double>* areas)
{
    GeoList* out = regions ? regions : GeoListNew();
    if (!out || !loops)
        return out;
    GeoList* order = areas ? rankList(loops, areas->data(), areas->size()) : rankList(loops, nullptr, 0);
    if (!order)
        return out;
    SideCache sides;
    while (order->count > 0)
    {
        auto* top = static_cast<GeoLoopRank*>(order->first->data);
        GeoListRemoveNode(order, order->first);
        GeoLoop* outer = top->loop;
        GeoListRemoveData(loops, outer);
        if (mode == 1 && !top->counterClockwise)
        {
            GeoLoopFree(outer);
            GeoFree(top);
            continue;
        }
        // the loop has not changed since it was ranked: the sign of its area tells its
        // running direction, however small the loop
        const bool outerCounterClockwise = top->area > 0;
        GeoFree(top);
        if (mode != 1 && !outerCounterClockwise)
            GeoLoopReverse(outer);
        GeoList* members = GeoListNew();
        if (!members || !GeoListAppend(members, outer))
        {
            GeoListDelete(members);
            GeoLoopFree(outer);
            break;
        }
        std::vector<GeoListNode*> holes;
        for (GeoListNode* n = order->first; n; n = n->next)
        {
            auto* r = static_cast<GeoLoopRank*>(n->data);
            if (r->rightmost < outer->box.xmin)
                continue;
            if (mode == 1 && r->counterClockwise)
                continue;
            // by points of the loop away from its ends: loops touching at a vertex share
            // their start points
            if (!sides.containsLoop(outer, r->loop))
                continue;
            if (mode != 1)
            {
                // only loops that no other remaining loop contains
                bool topLevel = true;
                for (GeoListNode* m = order->first; m && topLevel; m = m->next)
                    if (m != n && sides.containsLoop(static_cast<GeoLoopRank*>(m->data)->loop, r->loop))
                        topLevel = false;
                r->topLevel = topLevel;
                if (!topLevel)
                    continue;
            }
            holes.push_back(n);
        }
        for (GeoListNode* n : holes)
        {
            auto* r = static_cast<GeoLoopRank*>(n->data);
            if (mode != 1 && r->area > 0)
                GeoLoopReverse(r->loop);
            GeoListRemoveData(loops, r->loop);
            GeoListAppend(members, r->loop);
            GeoListRemoveNode(order, n);
            GeoFree(r);
        }
        GeoRegion* region = GeoRegionNew(members);
        if (!region || !GeoListAppend(out, region))
        {
            if (region)
                GeoRegionFree(region);
            else
                GeoListFree(members, freeLoop);
        }
    }
    GeoListFree(order, GeoFree);
    return out;
}

} // namespace

GeoList* GeoLoopRankList(const GeoList* loops)
{
    return rankList(loops, nullptr, 0);
}

GeoList* GeoLoopRankListKnownAreas(const GeoList* loops, const double* areas, int count)
{
    return rankList(loops, areas, count > 0 ? size_t(count) : 0);
}

GeoList* GeoLoopsToRegions(GeoList* loops, GeoList* regions, int mode)
{
    return loopsToRegions(loops, regions, mode, nullptr);
}

void GeoLoopListOuterFirst(GeoList* loops)
{
    if (!loops || loops->count == 0)
        return;
    GeoListNode* best = nullptr;
    double bestX = 0;
    for (GeoListNode* n = loops->first; n; n = n->next)
    {
        const double x = GeoLoopRightmostPoint(static_cast<GeoLoop*>(n->data), nullptr);
        if (!best || x > bestX)
        {
            best = n;
            bestX = x;
        }
    }
    for (GeoListNode* n = loops->first; n; n = n->next)
        GeoLoopOrient(static_cast<GeoLoop*>(n->data), n == best);
    GeoListMoveToFront(loops, best);
}

GeoRegion* GeoRegionFromCurves(GeoList* curves, GeoCurve* first, double tolerance)
{
    GeoList* loops = GeoLoopsFromCurves(nullptr, curves, first, false, tolerance);
    if (!loops || loops->count == 0)
    {
        GeoListDelete(loops);
        return nullptr;
    }
    GeoLoopListOuterFirst(loops);
    auto* outer = static_cast<GeoLoop*>(loops->first->data);
    for (GeoListNode* n = loops->first->next; n;)
    {
        GeoListNode* next = n->next;
        auto* loop = static_cast<GeoLoop*>(n->data);
        if (GeoLoopSideOfLoop(outer, loop) != GEO_SIDE_INSIDE)
        {
            GeoListRemoveNode(loops, n);
            GeoLoopDissolve(loop, curves);
        }
        n = next;
    }
    GeoRegion* region = GeoRegionNew(loops);
    if (!region)
        GeoListFree(loops, freeLoop);
    return region;
}

GeoList* GeoRegionsFromCurves(GeoList* curves, GeoCurve* first, double tolerance, GeoList* regions,
                              const int8_t* runs, double* dropped)
{
    if (dropped)
        *dropped = 0;
    GeoList* out = regions ? regions : GeoListNew();
    if (!out)
        return nullptr;
    GeoList* loops = GeoLoopsFromCurves(nullptr, curves, first, false, tolerance, runs);
    if (!loops)
        return out;
    // Each closed loop turned counter-clockwise (as GeoLoopOrient does), its area kept for
    // the grouping: a turned loop's area is the negated one.
    std::vector<double> areas;
    areas.reserve(size_t(std::max(loops->count, 0)));
    for (GeoListNode* n = loops->first; n; n = n->next)
    {
        auto* loop = static_cast<GeoLoop*>(n->data);
        if (!GeoLoopUpdateClosed(loop))
        {
            areas.push_back(0);
            continue;
        }
        // by the sign of the area: a small loop keeps the direction it runs in
        double a = GeoLoopArea(loop);
        if (a < 0)
        {
            GeoLoopReverse(loop);
            a = -a;
        }
        areas.push_back(a);
    }
    loopsToRegions(loops, out, 0, &areas);
    // what is left is what no region took
    if (dropped)
        for (GeoListNode* n = loops->first; n; n = n->next)
            for (GeoListNode* en = static_cast<GeoLoop*>(n->data)->edges->first; en; en = en->next)
                if (const GeoCurve* c = static_cast<GeoEdge*>(en->data)->curve)
                    *dropped += GeoCurveLength(c);
    GeoListFree(loops, freeLoop);
    return out;
}
