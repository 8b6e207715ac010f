// Loop offsets: the options and distance records, the validity of offset points, and the
// offset itself: raw offset chains, trimming, collection and the check of the results.
#include "geokernel/GeoLoopOffset.h"

#include "geokernel/GeoOffsetChains.h"
#include "geokernel/GeoOffsetFoot.h"

#include "geokernel/GeoConvexity.h"
#include "geokernel/GeoConvexityInline.h"
#include "geokernel/GeoCrossing.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoIntersect.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoLoopBuild.h"
#include "geokernel/GeoLoopPlainArea.h"
#include "geokernel/GeoLoopReverseNearest.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoOffset.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

void freeLoop(void* d)
{
    auto* l = static_cast<GeoLoop*>(d);
    GeoLoopFreeCrossings(l);
    GeoLoopFree(l);
}

GeoPoint unit(GeoPoint v)
{
    return GeoOffsetUnit(v);
}

} // namespace

GeoOffsetOptions* GeoOffsetOptionsNew()
{
    auto* o = static_cast<GeoOffsetOptions*>(GeoAlloc(sizeof(GeoOffsetOptions)));
    if (o)
        *o = GeoOffsetOptions{nullptr, 0};
    return o;
}

GeoOffsetOptions* GeoOffsetOptionsSetCorners(GeoOffsetOptions* options, int style)
{
    if (!options)
        options = GeoOffsetOptionsNew();
    if (options)
        options->cornerStyle = style;
    return options;
}

void GeoOffsetOptionsFree(GeoOffsetOptions* options)
{
    if (!options)
        return;
    GeoListFree(options->distances, GeoFree);
    GeoFree(options);
}

void GeoOffsetAddEdgeDistance(const void* key, GeoPoint point, double distance, GeoList* list)
{
    if (!list)
        return;
    auto* r = static_cast<GeoEdgeOffset*>(GeoAlloc(sizeof(GeoEdgeOffset)));
    if (!r)
        return;
    r->key = key;
    r->point = key ? GeoPoint{0, 0} : point;
    r->distance = distance;
    GeoListAppend(list, r);
}

double GeoOffsetEdgeDistance(const GeoOffsetOptions* options, const void* key, double distance)
{
    for (GeoListNode* n = options && options->distances ? options->distances->first : nullptr; n; n = n->next)
    {
        auto* r = static_cast<GeoEdgeOffset*>(n->data);
        if (r->key != key)
            continue;
        if (std::fabs(distance) <= GeoTolP())
            return r->distance;
        return std::copysign(std::fabs(r->distance), distance);
    }
    return distance;
}

double GeoOffsetMaxDistance(double distance, const GeoOffsetOptions* options)
{
    double best = 0;
    for (GeoListNode* n = options && options->distances ? options->distances->first : nullptr; n; n = n->next)
    {
        const double v = static_cast<GeoEdgeOffset*>(n->data)->distance;
        if (std::fabs(v) > std::fabs(best))
            best = v;
    }
    return std::fabs(best) > std::fabs(distance) ? std::copysign(std::fabs(best), distance) : distance;
}

bool GeoOffsetPointIsValid(const GeoLoop* source, double distance, const GeoOffsetOptions* options,
                           GeoPoint q)
{
    GeoLoopPosition pos{};
    GeoPoint f{};
    if (!GeoLoopNearestPoint(source, q, true, &pos, &f) || !pos.edge)
        return true;
    return GeoOffsetFootIsValid(&pos, f, distance, options, q);
}

bool GeoOffsetFootIsValid(const GeoLoopPosition* foot, GeoPoint f, double distance,
                          const GeoOffsetOptions* options, GeoPoint q)
{
    const GeoLoopPosition pos = *foot;
    GeoPoint p{}, t{};
    if (!GeoEdgePointTangentAt(pos.edge, &pos.param, &p, &t))
        return true;
    return GeoOffsetFootIsValidAt(GeoOffsetUnit(t), GeoOffsetEdgeDistance(options, pos.edge, distance),
                                  pos.edge->curve, pos.param.t, f, options, q);
}

bool GeoLoopCloseByIntersection(GeoLoop* loop, double tol)
{
    if (!loop || !loop->edges || !loop->edges->count)
        return false;
    if (GeoLoopUpdateClosed(loop))
        return true;
    GeoPoint s{}, e{};
    GeoLoopStartPoint(loop, &s);
    GeoLoopEndPoint(loop, &e);
    if (GeoPointDistance(s, e) > tol)
        return false;
    auto* last = static_cast<GeoEdge*>(loop->edges->last->data);
    auto* first = static_cast<GeoEdge*>(loop->edges->first->data);
    GeoList* xs = GeoListNew();
    if (!xs)
        return false;
    GeoCurvesIntersectAll(last->curve, first->curve, xs);
    const GeoIntersection* best = nullptr;
    double bestScore = 0;
    for (GeoListNode* n = xs->first; n; n = n->next)
    {
        auto* x = static_cast<GeoIntersection*>(n->data);
        const double score = std::fabs(x->param1.t - GeoEdgeEndParam(last)->t) +
                             std::fabs(x->param2.t - GeoEdgeStartParam(first)->t);
        if (!best || score < bestScore)
        {
            best = x;
            bestScore = score;
        }
    }
    bool closed = false;
    if (best && GeoPointDistance(best->point, s) <= tol && GeoPointDistance(best->point, e) <= tol)
    {
        GeoLoopPosition pl{last, best->param1}, pf{first, best->param2};
        GeoEdgeSetRange(last, nullptr, &pl);
        GeoEdgeSetRange(first, &pf, nullptr);
        GeoLoopUpdateBox(loop);
        loop->closed = 1;
        closed = true;
    }
    GeoIntersectionListFree(xs);
    return closed;
}

void GeoLoopListJoinOpen(GeoList* loops, GeoListNode* from, double h)
{
    GeoListNode* n = from;
    while (n && n->next)
    {
        auto* a = static_cast<GeoLoop*>(n->data);
        auto* b = static_cast<GeoLoop*>(n->next->data);
        GeoPoint pa{}, ta{}, pb{}, tb{};
        if (!a->closed && !b->closed && GeoLoopEndPointTangent(a, &pa, &ta) &&
            GeoLoopStartPointTangent(b, &pb, &tb) && GeoPointDistance(pa, pb) <= h)
        {
            ta = unit(ta);
            tb = unit(tb);
            if (std::fabs(ta.x * tb.y - ta.y * tb.x) <= h)
            {
                GeoLoopJoin(a, b);
                GeoListRemoveNode(loops, n->next);
                GeoLoopFree(b);
                continue;
            }
        }
        n = n->next;
    }
}

namespace
{
// GeoOffsetPointIsValid over a source whose curve boxes are up to date.
bool pointIsValid(const GeoLoop* source, double distance, const GeoOffsetOptions* options, GeoPoint q)
{
    GeoLoopPosition pos{};
    GeoPoint f{};
    if (!GeoLoopNearestPointByBoxes(source, q, true, &pos, &f) || !pos.edge)
        return true;
    return GeoOffsetFootIsValid(&pos, f, distance, options, q);
}

// The source's point nearest to a result's start point, found beforehand.
struct NearestToStart
{
    bool found;
    GeoLoopPosition position;
    GeoPoint foot;
};

// The start point of a result is a crossing of two offsets, where it lies at the distance
// from two source edges at once and the test at a source vertex allows only T: a result
// whose start point fails is still taken when the middle of its longest edge passes.
// nearest: for the start point, when found beforehand.
bool liesAtDistance(const GeoLoop* s, double d, const GeoOffsetOptions* o, const GeoLoop* l,
                    const NearestToStart* nearest)
{
    GeoPoint start{};
    if (!GeoLoopStartPoint(l, &start))
        return false;
    // pointIsValid
    if (nearest ? !nearest->found || !nearest->position.edge ||
                      GeoOffsetFootIsValid(&nearest->position, nearest->foot, d, o, start)
                : pointIsValid(s, d, o, start))
        return true;
    const GeoEdge* longest = nullptr;
    double best = 0;
    for (GeoListNode* n = l->edges ? l->edges->first : nullptr; n; n = n->next)
    {
        auto* e = static_cast<const GeoEdge*>(n->data);
        const double length = GeoEdgeLength(e, nullptr, nullptr);
        if (length > best)
        {
            best = length;
            longest = e;
        }
    }
    GeoPoint mid{};
    return longest && GeoEdgeMidPoint(longest, &mid) && pointIsValid(s, d, o, mid);
}
} // namespace

GeoList* GeoLoopOffset(GeoLoop* s, double d, const GeoOffsetOptions* o, GeoList* result)
{
    return GeoLoopOffsetPlainAreas(s, d, o, result, nullptr);
}

GeoList* GeoLoopOffsetPlainAreas(GeoLoop* s, double d, const GeoOffsetOptions* o, GeoList* result,
                                 std::vector<int8_t>* plainAbove)
{
    if (!s)
        return nullptr;
    // Tolerances finer than the rounding of the coordinates leave crossings unfound and
    // offset points judged off the distance by rounding alone; the loops come out open
    // and are dropped. The work runs at the finest tolerances the coordinates allow,
    // and a distance that is no distance at those gives no offset.
    GeoToleranceScope scope;
    const double asked = GeoTolP(), reach = std::fabs(GeoOffsetMaxDistance(d, o));
    const GeoBox& box = s->box;
    const double size =
        std::max({std::fabs(box.xmin), std::fabs(box.xmax), std::fabs(box.ymin), std::fabs(box.ymax)});
    if (GeoRaiseToleranceFor(size + reach) && reach > asked && reach <= GeoTolP())
        return nullptr;
    GeoLoopSimplify(s, GeoTolP());
    const double b = GeoOffsetMaxDistance(d, o);
    if (std::fabs(b) <= GeoTolP())
    {
        GeoLoop* copy = GeoLoopCopy(s, nullptr, nullptr);
        if (!copy || (!result && !(result = GeoListNew())))
        {
            GeoLoopFree(copy);
            return nullptr;
        }
        GeoListAppend(result, copy);
        return result;
    }
    // The work always offsets to the right; every way out below restores the source.
    const bool reversed = b < 0;
    if (reversed)
        GeoLoopReverse(s);
    const double ad = std::fabs(d);
    const int style = o ? o->cornerStyle : 0;
    GeoList* chains = nullptr;
    if (!(o && o->distances && o->distances->count) && !geo_detail::g_convexityTrace)
    {
        // no distance records to make or follow: the chains offset as they are split
        chains = GeoOffsetRawChains(s, ad, style);
        if (chains && !result)
            result = GeoListNew();
    }
    else
    {
        // Distance records of the edge copies and chains.
        GeoList* working = GeoListNew();
        GeoList* edges = working ? GeoOffsetCopyEdges(s, o, working) : nullptr;
        chains = edges ? GeoOffsetSplitChainsUnboxed(edges, s->closed, ad, working) : nullptr;
        GeoListDelete(edges);
        if (chains && (result || (result = GeoListNew())))
        {
            GeoOffsetChains(chains, ad, style, working);
            if (o && o->distances && o->distances->count && b > 0)
                GeoOffsetBridgeChains(chains, s->closed, ad, style, working);
        }
        GeoListFree(working, GeoFree);
    }
    if (!chains || !result)
    {
        GeoListFree(chains, freeLoop);
        if (reversed)
            GeoLoopReverse(s);
        return nullptr;
    }
    GeoListNode* before = result->last;
    GeoOffsetTrimAndCollect(s, ad, o, chains, result);
    GeoListFree(chains, freeLoop);
    GeoListNode* n = before ? before->next : result->first;
    // A lone result's start is looked up on the source in the walk that turns it back.
    NearestToStart nearest{};
    const NearestToStart* lone = nullptr;
    if (reversed)
    {
        GeoPoint start{};
        if (n && !n->next && GeoLoopStartPoint(static_cast<GeoLoop*>(n->data), &start))
        {
            nearest.found = GeoLoopReverseFindingNearest(s, start, true, &nearest.position, &nearest.foot);
            lone = &nearest;
        }
        else
            GeoLoopReverse(s);
    }
    while (n)
    {
        GeoListNode* next = n->next;
        auto* l = static_cast<GeoLoop*>(n->data);
        if ((s->closed && !l->closed) || !liesAtDistance(s, d, o, l, lone))
        {
            GeoListRemoveNode(result, n);
            GeoLoopFree(l);
        }
        else
        {
            // At the point tolerance: a coarser one would drop the short segments of
            // chamfered and square corners.
            // and turned round when reversed, which keeps its curves and its box
            GeoLoopPlainArea area;
            GeoLoopSimplifyAddingArea(l, GeoTolP(), plainAbove ? &area : nullptr, reversed);
            l->origin = s->origin ? s->origin : s;
            l->flags |= s->flags;
            if (plainAbove)
                plainAbove->push_back(
                    l->edges && area.count() == l->edges->count && area.above(l, GeoTolP(), reversed) ? 1
                                                                                                      : 0);
        }
        n = next;
    }
    return result;
}
