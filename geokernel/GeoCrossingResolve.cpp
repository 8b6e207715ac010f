// The overlap use of the crossing engine: loops that run into each other are cut at
// their crossings and only the stretches on the material side of the other loops are
// kept, outside every hole of the list.
#include "geokernel/GeoCrossing.h"

#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoPointSide.h"
#include "geokernel/GeoTolerance.h"

#include <cmath>
#include <vector>

namespace
{

GeoCrossing* rec(const GeoListNode* n)
{
    return static_cast<GeoCrossing*>(n->data);
}

bool live(const GeoCrossing* c)
{
    return !(c->flags & GEO_CROSS_DISCARDED);
}

// The side of the loop on one hand of x relative to x's partner loop; where the stretch
// there lies on that loop, the walk goes on to the stretches beyond the neighbouring
// crossings, once round the loop at most. 3 when nothing decides.
int handSide(const GeoLoop* loop, GeoListNode* at, bool after)
{
    const GeoCrossing* x = rec(at);
    const GeoLoop* other = x->partner && x->partner->edge ? x->partner->edge->loop : nullptr;
    if (!other)
        return GEO_SIDE_UNDECIDED;
    GeoListNode* n = at;
    for (int steps = 0, limit = loop->crossings->count; steps < limit && n; ++steps)
    {
        if (live(rec(n)))
        {
            GeoPoint q{};
            const bool ok = after ? GeoCrossingSampleAfter(rec(n), &q) : GeoCrossingSampleBefore(rec(n), &q);
            if (ok)
            {
                const int side = GeoLoopPointSide(other, q);
                if (side == 0 || side == 1)
                    return side;
            }
        }
        n = after ? n->next : n->prev;
        if (!n)
            n = after ? loop->crossings->first : loop->crossings->last;
    }
    return GEO_SIDE_UNDECIDED;
}

int liveCount(const GeoLoop* loop)
{
    int n = 0;
    for (GeoListNode* k = loop->crossings ? loop->crossings->first : nullptr; k; k = k->next)
        n += live(rec(k));
    return n;
}

// The start record of a loop (after: false) or its end record.
void addEndRecord(GeoLoop* loop, bool atEndOfLoop)
{
    if (!loop->edges || !loop->edges->count)
        return;
    auto* e = static_cast<GeoEdge*>(atEndOfLoop ? loop->edges->last->data : loop->edges->first->data);
    const GeoParam p = atEndOfLoop ? *GeoEdgeEndParam(e) : *GeoEdgeStartParam(e);
    GeoListNode* n =
        loop->crossings ? (atEndOfLoop ? loop->crossings->last : loop->crossings->first) : nullptr;
    if (n && rec(n)->edge == e && std::fabs(rec(n)->param.t - p.t) <= GeoTolT())
    {
        // The crossing there becomes the loop's own end.
        GeoCrossing* c = rec(n);
        if (c->partner)
            c->partner->partner = nullptr;
        c->partner = nullptr;
        c->flags &= ~GEO_CROSS_DISCARDED;
        c->flags |= atEndOfLoop ? GEO_CROSS_BEFORE_OUT : GEO_CROSS_AFTER_OUT;
        return;
    }
    GeoPoint q{};
    if (atEndOfLoop ? GeoEdgeEndPoint(e, &q) : GeoEdgeStartPoint(e, &q))
        GeoCrossingNew(atEndOfLoop ? 2 : 8, q, e, &p, nullptr, nullptr);
}

// The middle of a section lies inside a hole of the list other than its own loop.
bool insideAHole(const GeoSection* s, const std::vector<const GeoLoop*>& holes)
{
    GeoPoint q{};
    if (!GeoSectionSamplePoint(s, &q, nullptr))
        return false;
    for (const GeoLoop* h : holes)
        if (h != s->startEdge->loop && GeoLoopSide(h, q) == GEO_SIDE_OUTSIDE)
            return true;
    return false;
}

} // namespace

bool GeoSectionKeepResolve(const GeoCrossing* s, const GeoCrossing* r)
{
    if (!s || !r)
        return false;
    if (s->edge == r->edge && std::fabs(s->param.t - r->param.t) <= GeoTolT())
        return false;
    const uint32_t a = s->flags, b = r->flags;
    return ((a & GEO_CROSS_AFTER_OUT) && (b & GEO_CROSS_BEFORE_OUT)) ||
           ((a & GEO_CROSS_OVERLAP_START) && (b & GEO_CROSS_OVERLAP_END)) ||
           ((a & GEO_CROSS_OVERLAP_START) && (b & GEO_CROSS_AFTER_OUT)) ||
           ((a & GEO_CROSS_BEFORE_OUT) && (b & GEO_CROSS_OVERLAP_END));
}

void GeoLoopClassifyCrossings(GeoLoop* loop)
{
    if (!loop || !loop->crossings)
        return;
    for (GeoListNode* n = loop->crossings->first; n; n = n->next)
    {
        GeoCrossing* x = rec(n);
        if (!live(x))
            continue;
        if (liveCount(loop) == 1)
        {
            x->flags |= GEO_CROSS_DISCARDED;
            if (x->partner)
                x->partner->flags |= GEO_CROSS_DISCARDED;
            continue;
        }
        int before = GEO_SIDE_UNDECIDED, after = GEO_SIDE_UNDECIDED;
        if (x->flags & GEO_CROSS_BEFORE_OUT)
            before = 0;
        else if (x->flags & GEO_CROSS_BEFORE_IN)
            before = 1;
        else
            before = handSide(loop, n, false);
        if (before == 0 || before == 1)
            x->flags |= before == 0 ? GEO_CROSS_BEFORE_OUT : GEO_CROSS_BEFORE_IN;
        if (x->flags & GEO_CROSS_AFTER_OUT)
            after = 0;
        else if (x->flags & GEO_CROSS_AFTER_IN)
            after = 1;
        else
            after = handSide(loop, n, true);
        if (after == 0 || after == 1)
            x->flags |= after == 0 ? GEO_CROSS_AFTER_OUT : GEO_CROSS_AFTER_IN;
        if (before == after && before != GEO_SIDE_UNDECIDED)
            x->flags |= GEO_CROSS_DISCARDED;
    }
}

GeoList* GeoLoopListResolve(GeoList* loops, GeoList* result)
{
    if (!result)
        result = GeoListNew();
    if (!loops || !result)
        return result;
    GeoLoopListCrossings(loops, false, false);
    std::vector<GeoLoop*> all;
    std::vector<const GeoLoop*> holes;
    for (GeoListNode* n = loops->first; n; n = n->next)
    {
        auto* loop = static_cast<GeoLoop*>(n->data);
        all.push_back(loop);
        if (GeoLoopOrientation(loop) == 1)
            holes.push_back(loop);
    }
    for (GeoLoop* loop : all)
    {
        GeoLoopPruneOverlapCrossings(loop);
        GeoLoopClassifyCrossings(loop);
    }
    for (GeoLoop* loop : all)
    {
        addEndRecord(loop, false);
        addEndRecord(loop, true);
    }
    // Partners of discarded records go too, on whichever loop they lie.
    for (GeoLoop* loop : all)
        for (GeoListNode* n = loop->crossings ? loop->crossings->first : nullptr; n; n = n->next)
            if (!live(rec(n)) && rec(n)->partner)
                rec(n)->partner->flags |= GEO_CROSS_DISCARDED;
    for (GeoLoop* loop : all)
        GeoLoopDropCrossings(loop, false);
    GeoList* kept = GeoListNew();
    for (GeoLoop* loop : all)
    {
        for (GeoListNode* n = loop->crossings ? loop->crossings->first : nullptr; kept && n && n->next;
             n = n->next)
        {
            const GeoCrossing* s = rec(n);
            const GeoCrossing* r = rec(n->next);
            if (!GeoSectionKeepResolve(s, r))
                continue;
            GeoSection* sec = GeoSectionNew(s->edge, s->param, s->point, r->edge, r->param, r->point);
            if (!sec)
                continue;
            if (insideAHole(sec, holes))
                GeoFree(sec);
            else
                GeoListAppend(kept, sec);
        }
    }
    if (kept)
    {
        GeoSectionsToLoops(kept, result);
        GeoListFree(kept, GeoFree);
    }
    for (GeoLoop* loop : all)
        GeoLoopFreeCrossings(loop);
    return result;
}
