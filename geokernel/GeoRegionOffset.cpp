// Region offsets and the grouping of offset loops into regions.
#include "geokernel/GeoRegionOffset.h"

#include "geokernel/GeoBulge.h"
#include "geokernel/GeoCrossing.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoCurvePieces.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoLoopBuild.h"
#include "geokernel/GeoLoopPlainArea.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoPointSide.h"
#include "geokernel/GeoRegion.h"
#include "geokernel/GeoRegionBoolean.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <algorithm>
#include <cmath>
#include <limits>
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
    return GeoLoopSideOfLoop(around, loop);
}

// The overlaps of the list resolved; the list is consumed. A lone loop crosses nothing
// and lies in no other loop: the resolution would give back a copy of it, closed when its
// ends meet within the chaining tolerance and dropped when closed without area, so the
// loop itself is taken by the same rule. That loop is handed back in `lone` with the rule
// on its area left to the caller (dropLoneWithoutArea), which often needs no more than
// whether the area is plainly above the tolerance.
GeoList* resolve(GeoList* loops, GeoLoop** lone)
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
    if (!resolved)
    {
        GeoLoopFree(loop);
        return resolved;
    }
    // Like the chained copy: a new loop of its own.
    loop->origin = nullptr;
    loop->flags = 0;
    GeoListAppend(resolved, loop);
    *lone = loop;
    return resolved;
}

// Whether GeoLoopArea(loop) > limit, answered from a sum that needs no angles where that
// settles it. The sum takes every term of GeoLoopArea worked out as it works it out, but
// for an arc's piece only the chord's part: the circular segment is left to a bound, the
// segment's size (within chord x sagitta, chord * |bulge| / 2, up to a half circle; within
// the circle's square beyond) and its rounding. With a wide bound on the rounding of both
// sums: 1 above, 0 not above, -1 when the bound leaves it open (or for other curves).
int areaPlainlyAbove(const GeoLoop* loop, double limit)
{
    if (!loop || !loop->edges)
        return -1;
    const double eps = std::numeric_limits<double>::epsilon();
    const GeoPoint r = GeoBoxCentre(&loop->box);
    double sum = 0, magnitude = 0, segments = 0, terms = 0;
    // the chord's part of a term, from r
    auto chordTerm = [&](GeoPoint a, GeoPoint b)
    {
        const double ax = a.x - r.x, ay = a.y - r.y, bx = b.x - r.x, by = b.y - r.y;
        magnitude += (std::fabs(ax * by) + std::fabs(ay * bx)) / 2;
        terms += 1;
        return (ax * by - ay * bx) / 2;
    };
    for (GeoListNode* n = loop->edges->first; n; n = n->next)
    {
        const auto* e = static_cast<const GeoEdge*>(n->data);
        const GeoCurve* c = e->curve;
        if (!c || !c->data || c->type == GEO_CORNER)
            continue;
        double term = 0;
        if (c->type == GEO_LINE)
        {
            // the end points as GeoLoopArea works them out
            const auto* l = static_cast<const GeoLineData*>(c->data);
            const double t0 = c->start.t, t1 = c->end.t;
            term = chordTerm({(1 - t0) * l->p1.x + t0 * l->p2.x, (1 - t0) * l->p1.y + t0 * l->p2.y},
                             {(1 - t1) * l->p1.x + t1 * l->p2.x, (1 - t1) * l->p1.y + t1 * l->p2.y});
        }
        else if (c->type == GEO_ARC)
        {
            if (static_cast<const GeoArcData*>(c->data)->degenerate)
                continue;
            GeoForEachBulgePiece(
                c, c->start.t, c->end.t,
                [&](const GeoBulgeSegment& g, double u0, double u1, double)
                {
                    // the piece's ends as GeoLoopArea works them out
                    GeoPoint a, b;
                    const bool finite = std::isfinite(g.x0) && std::isfinite(g.y0) && std::isfinite(g.x1) &&
                                        std::isfinite(g.y1) && std::isfinite(g.bulge);
                    if (finite && u0 == 0 && g.x0 != 0 && g.y0 != 0)
                        a = {g.x0, g.y0};
                    else
                        GeoBulgePoint(&g, u0, &a, nullptr);
                    if (finite && u1 == 1 && g.x1 != 0 && g.y1 != 0)
                        b = {g.x1, g.y1};
                    else
                        GeoBulgePoint(&g, u1, &b, nullptr);
                    term += chordTerm(a, b);
                    // as flat as that, GeoLoopArea takes the chord alone
                    const double bulge = std::fabs(g.bulge);
                    if (!(bulge > GeoTolT()))
                        return;
                    // the segment of a sub-piece lies in the whole piece's
                    const double chord = GeoHypot(g.x1 - g.x0, g.y1 - g.y0);
                    const double radius = chord * (bulge * bulge + 1) / (4 * bulge);
                    const double size = bulge <= 1 ? chord * chord * bulge / 2 : 4 * radius * radius;
                    // the sweep's difference from its sine, times the radius
                    // squared: the rounding of the angles' parts
                    const double rounding = 64 * eps * radius * radius * std::min(4 * bulge, 7.0);
                    segments += size + rounding;
                });
        }
        else
            return -1;
        sum += e->direction == -1 ? -term : term;
    }
    const double bound = 1.001 * segments + 16 * (terms + 16) * eps * (magnitude + segments);
    if (!std::isfinite(sum) || !std::isfinite(bound))
        return -1;
    if (sum - bound > limit)
        return 1;
    if (sum + bound <= limit)
        return 0;
    return -1;
}

bool areaAbove(const GeoLoop* loop, double limit)
{
    const int plain = areaPlainlyAbove(loop, limit);
    return plain >= 0 ? plain == 1 : GeoLoopArea(loop) > limit;
}

// GeoOffsetLoopsToRegions with the loops' areas where known (one per loop in list order,
// NaN where not known); plainAbove: a lone loop's area is known to be above the point
// tolerance.
void loopsToRegions(GeoList* loops, const std::vector<double>& areas, GeoList* result,
                    bool plainAbove = false)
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
        const bool above =
            closed && (!areas.empty() && !std::isnan(areas[0]) ? areas[0] > GeoTolP()
                                                               : plainAbove || areaAbove(loop, GeoTolP()));
        GeoRegion* region = above && result ? GeoRegionFromLoop(loop) : nullptr;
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
    if (!region || !region->loops || !region->loops->count || !std::isfinite(distance))
        return nullptr;
    const bool created = !result;
    if (created && !(result = GeoListNew()))
        return nullptr;
    GeoList* a = GeoListNew();
    GeoList* b = GeoListNew();
    // the clockwise offsets of the holes, taken out of the outer loop's offsets below
    GeoList* h = GeoListNew();
    // what was made so far freed and nothing appended
    auto fail = [&]() -> GeoList*
    {
        GeoListFree(a, freeLoop);
        GeoListFree(b, freeLoop);
        GeoListFree(h, freeLoop);
        if (created)
            GeoListDelete(result);
        return nullptr;
    };
    if (!a || !b || !h)
        return fail();
    const GeoLoop* outer = static_cast<GeoLoop*>(region->loops->first->data);
    // the areas of the loops in b, in order, handed on to the grouping
    std::vector<double> holeAreas;
    // of the outer loop's offsets, in order, as GeoLoopOffsetPlainAreas gives them
    std::vector<int8_t> outerPlain;
    for (GeoListNode* n = region->loops->first; n; n = n->next)
    {
        auto* loop = static_cast<GeoLoop*>(n->data);
        GeoList* tmp = GeoLoopOffsetPlainAreas(loop, GeoOffsetEdgeDistance(options, loop, distance), options,
                                               nullptr, loop == outer ? &outerPlain : nullptr);
        // a loop whose offset cannot be built: neither can the region's
        if (!tmp)
            return fail();
        if (loop == outer && outerPlain.size() != size_t(tmp->count))
            outerPlain.assign(size_t(tmp->count), 0);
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
            GeoListAppend(clockwise ? h : b, l);
            if (!clockwise)
                holeAreas.push_back(area);
        }
        GeoListDelete(tmp);
    }
    // The holes' offsets run into the outer loop's along common stretches where a hole and
    // the outline lie twice the distance apart: their resolution as one list of loops
    // would keep both stretches or lose the result, depending on where the loops start.
    // The material left is what the outer loop's offsets bound less the holes' offsets,
    // which the region difference works out, coincident stretches included.
    GeoList* into = result;
    GeoListNode* before = result->last;
    if (h->count > 0 && !(into = GeoListNew()))
        return fail();
    // a lone loop is the outer loop's only offset
    const bool loneAbove = a->count == 1 && outerPlain.size() == 1 && outerPlain[0] == 1;
    GeoLoop* lone = nullptr;
    GeoList* resolved = resolve(a, &lone);
    if (resolved)
    {
        // Open results of an open outline stand alone; a closed one keeps closed loops.
        for (GeoListNode* n = resolved->first; n;)
        {
            GeoListNode* next = n->next;
            auto* l = static_cast<GeoLoop*>(n->data);
            if (!l->closed)
            {
                if (l == lone)
                    lone = nullptr;
                GeoListRemoveNode(resolved, n);
                GeoRegion* r = outer->closed ? nullptr : GeoRegionFromLoop(l);
                if (r)
                    GeoListAppend(into, r);
                else
                    GeoLoopFree(l);
            }
            n = next;
        }
        // The lone loop closed and without area is dropped. Alone, it is left to the
        // grouping, which frees it unless its area is above the tolerance.
        double loneArea = std::nan("");
        if (lone && resolved->count + b->count > 1)
        {
            loneArea = GeoLoopArea(lone);
            if (std::fabs(loneArea) <= GeoTolP())
            {
                GeoListRemoveData(resolved, lone);
                GeoLoopFree(lone);
                lone = nullptr;
            }
        }
        std::vector<double> areas;
        areas.reserve(size_t(resolved->count) + holeAreas.size());
        for (GeoListNode* n = resolved->first; n; n = n->next)
            areas.push_back(n->data == lone ? loneArea : std::nan(""));
        areas.insert(areas.end(), holeAreas.begin(), holeAreas.end());
        // the lone loop alone: its area as its offset found it
        const bool plainAbove = loneAbove && lone && resolved->count == 1 && b->count == 0;
        GeoListConcat(resolved, b);
        GeoListDelete(b);
        loopsToRegions(resolved, areas, into, plainAbove);
        GeoListDelete(resolved);
    }
    else
        GeoListFree(b, freeLoop);
    if (into == result)
    {
        GeoListDelete(h);
        return result;
    }
    // the holes' offsets as regions of their own, counter-clockwise
    GeoList* holes = GeoListNew();
    bool built = holes != nullptr;
    while (built && h->count)
    {
        auto* l = static_cast<GeoLoop*>(h->first->data);
        GeoListRemoveFirst(h);
        GeoLoopReverse(l);
        GeoRegion* r = GeoRegionFromLoop(l);
        if (!r || !GeoListAppend(holes, r))
        {
            r ? GeoRegionFree(r) : GeoLoopFree(l);
            built = false;
        }
    }
    GeoListDelete(h);
    h = nullptr;
    for (GeoListNode* n = into->first; n && built; n = n->next)
    {
        int32_t status = GEO_BOOLEAN_OK;
        GeoRegionSubtract(static_cast<GeoRegion*>(n->data), holes, result, &status);
        built = status == GEO_BOOLEAN_OK;
    }
    GeoRegionListFree(holes);
    GeoRegionListFree(into);
    if (built)
        return result;
    // nothing appended when the difference fails
    for (GeoListNode* n = before ? before->next : result->first; n;)
    {
        GeoListNode* next = n->next;
        GeoRegionFree(static_cast<GeoRegion*>(n->data));
        GeoListRemoveNode(result, n);
        n = next;
    }
    if (created)
        GeoListDelete(result);
    return nullptr;
}
