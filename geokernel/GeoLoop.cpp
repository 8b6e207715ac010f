/*
 * Builds, extends, joins, copies and frees loops, and answers queries about their ends. A loop
 * owns its edge list and the edges in it, each of which points back to the loop, and it stores two
 * values derived from them: a box around the curves and a flag telling whether the last edge ends
 * where the first begins. GeoLoopNew, GeoLoopAppendEdge and GeoLoopJoin refresh both as edges
 * arrive, while GeoLoopUpdateBox and GeoLoopUpdateClosed work them out again after other changes.
 * End queries go through GeoLoopFirstEdge and GeoLoopLastEdge, which give null for a loop without
 * edges.
 */
#include "geokernel/GeoLoop.h"

#include "geokernel/GeoCurve.h"
#include "geokernel/GeoCurveJoin.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoopBoxInline.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <cmath>

static GeoEdge* edgeAt(const GeoListNode* n)
{
    return n ? static_cast<GeoEdge*>(n->data) : nullptr;
}

// For the first edge the box restarts at the edge's start point, so nothing of its former contents
// remains; later edges only widen it.
static void growBox(GeoLoop* loop, const GeoEdge* e, bool first)
{
    if (!e->curve)
        return;
    if (first)
    {
        GeoPoint s;
        if (GeoEdgeStartPoint(e, &s))
            GeoBoxSetPoint(&loop->box, s);
        else
            loop->box = e->curve->box;
    }
    GeoBoxGrowBox(&loop->box, &e->curve->box);
}

// The loop keeps the list pointer itself, so the caller must not free the list after success. When
// the loop cannot be allocated, the list and its edges still belong to the caller, which
// GeoLoopCopy relies on to clean up.
GeoLoop* GeoLoopNew(GeoRegion* region, GeoList* edges)
{
    auto* loop = static_cast<GeoLoop*>(GeoAlloc(sizeof(GeoLoop)));
    if (!loop)
        return nullptr;
    *loop = GeoLoop{};
    loop->region = region;
    loop->edges = edges;
    if (!edges || edges->count == 0)
        return loop;
    // GeoLoopUpdateBox with every edge made the loop's, the box kept in registers; then
    // GeoLoopUpdateClosed, from the start point the box began with
    GeoListNode* n = edges->first;
    const GeoEdge* first = edgeAt(n);
    GeoPoint s{};
    bool started = false;
    GeoBox box{};
    if (first->curve)
    {
        started = GeoEdgeStartPoint(first, &s);
        // Starting from a point on the curve instead of the zeros above keeps the origin out of
        // the box: a curve spanning x from 5 to 7 would otherwise give 0 to 7.
        box = started ? GeoBox{s.x, s.y, s.x, s.y} : first->curve->box;
    }
    double xmin = box.xmin, ymin = box.ymin, xmax = box.xmax, ymax = box.ymax;
    for (; n; n = n->next)
    {
        auto* e = static_cast<GeoEdge*>(n->data);
        e->loop = loop;
        if (const GeoCurve* c = e->curve)
        {
            xmin = GeoMinOfUnordered(xmin, c->box.xmin);
            ymin = GeoMinOfUnordered(ymin, c->box.ymin);
            xmax = GeoMaxOfUnordered(xmax, c->box.xmax);
            ymax = GeoMaxOfUnordered(ymax, c->box.ymax);
        }
    }
    loop->box = GeoBox{xmin, ymin, xmax, ymax};
    GeoPoint e;
    if (started && GeoEdgeEndPoint(edgeAt(edges->last), &e))
        loop->closed = std::fabs(s.x - e.x) <= GeoTolP() && std::fabs(s.y - e.y) <= GeoTolP();
    return loop;
}

// On false the edge has not been taken over and its loop pointer is unchanged, so the caller still
// has to free it.
bool GeoLoopAppendEdge(GeoLoop* loop, GeoEdge* edge)
{
    if (!loop || !edge)
        return false;
    if (!loop->edges && !(loop->edges = GeoListNew()))
        return false;
    // Read before the append, which raises the count.
    const bool first = loop->edges->count == 0;
    if (!GeoListAppend(loop->edges, edge))
        return false;
    edge->loop = loop;
    growBox(loop, edge, first);
    GeoLoopUpdateClosed(loop);
    return true;
}

void GeoLoopJoin(GeoLoop* a, GeoLoop* b)
{
    if (!a || !b || !b->edges || b->edges->count == 0)
        return;
    if (!a->edges || a->edges->count == 0)
    {
        if (!a->edges && !(a->edges = GeoListNew()))
            return;
        // With no edges of its own, a has no box worth growing, so it starts from b's first curve.
        a->box = edgeAt(b->edges->first)->curve->box;
    }
    else
    {
        GeoEdge* ea = edgeAt(a->edges->last);
        GeoEdge* eb = edgeAt(b->edges->first);
        // The two curves meeting at the seam are joined before the walk below reads the box of b's
        // first curve.
        GeoCurvesJoin(ea->curve, ea->direction, eb->curve, eb->direction);
    }
    // This walk has to come before GeoListConcat, which empties b's list. Afterwards b still
    // exists, with no edges, and is not freed here.
    for (GeoListNode* n = b->edges->first; n; n = n->next)
    {
        GeoEdge* e = edgeAt(n);
        e->loop = a;
        if (e->curve)
            GeoBoxGrowBox(&a->box, &e->curve->box);
    }
    GeoListConcat(a->edges, b->edges);
    GeoLoopUpdateClosed(a);
}

GeoLoop* GeoLoopCopy(const GeoLoop* loop, const GeoEdge* first, const GeoEdge* last)
{
    if (!loop)
        return nullptr;
    GeoList* edges = GeoListNew();
    if (!edges)
        return nullptr;
    // Without a first edge copying starts at once; otherwise edges are skipped until first turns
    // up. From A, B, C, D with first B and last C the copy holds B and C. If first is not in the
    // loop, the copy has no edges.
    bool copying = first == nullptr;
    if (loop->edges)
    {
        for (GeoListNode* n = loop->edges->first; n; n = n->next)
        {
            const GeoEdge* e = edgeAt(n);
            if (e == first)
                copying = true;
            if (!copying)
                continue;
            GeoEdge* c = GeoEdgeCopy(e);
            if (!c || !GeoListAppend(edges, c))
            {
                // The new edge is not in the list when the append fails, so it is freed apart from
                // those already collected.
                GeoEdgeFree(c);
                GeoListFree(edges, [](void* d) { GeoEdgeFree(static_cast<GeoEdge*>(d)); });
                return nullptr;
            }
            // Tested after the copy so that last is included; a last lying ahead of first is never
            // met here, and the copy runs to the end.
            if (e == last)
                break;
        }
    }
    GeoLoop* copy = GeoLoopNew(nullptr, edges);
    if (!copy)
    {
        GeoListFree(edges, [](void* d) { GeoEdgeFree(static_cast<GeoEdge*>(d)); });
        return nullptr;
    }
    copy->flags = loop->flags;
    // A copy of a copy refers to the same origin as its source, so origin leads to the first loop
    // in one step, not through a chain of copies.
    copy->origin = loop->origin ? loop->origin : const_cast<GeoLoop*>(loop);
    // GeoLoopNew works out no box for an empty list, so the source's box is carried over.
    if (edges->count == 0)
        copy->box = loop->box;
    return copy;
}

// The records of an edge some nodes ahead of a walk, asked for before the walk needs them:
// the edge itself far ahead, its curve nearer, the curve's data at the next node.
static void fetchEdge(const GeoListNode* n)
{
    if (n)
        __builtin_prefetch(n->data, 1);
}
static void fetchCurve(const GeoListNode* n)
{
    if (const GeoEdge* e = n ? edgeAt(n) : nullptr)
        __builtin_prefetch(e->curve, 1);
}
static void fetchData(const GeoListNode* n)
{
    const GeoEdge* e = n ? edgeAt(n) : nullptr;
    if (e && e->curve)
        __builtin_prefetch(e->curve->data, 1);
}

// Frees the edges, their nodes and the list in a single walk, then the crossing records and the
// loop itself.
void GeoLoopFree(GeoLoop* loop)
{
    if (!loop)
        return;
    if (GeoList* list = loop->edges)
    {
        GeoListNode* n = list->first;
        // records ahead only for loops long enough to leave the caches (not a grid square)
        const bool ahead = list->count > 16;
        GeoListNode* far = ahead ? n : nullptr;
        // Primes nodes 0 to 3 and leaves far at node 4. From then on, while node i is being freed,
        // the edge of node i + 4, the curve of i + 2 and the curve data of i + 1 are requested.
        // The distances are staggered because each request reads a pointer out of the record
        // fetched before it.
        for (int i = 0; i < 4 && far; ++i, far = far->next)
            fetchEdge(far);
        GeoListNode* near = ahead && n && n->next ? n->next->next : nullptr;
        while (n)
        {
            GeoListNode* next = n->next;
            if (far)
            {
                fetchEdge(far);
                far = far->next;
            }
            if (near)
            {
                fetchCurve(near);
                near = near->next;
            }
            if (ahead)
                fetchData(next);
            // The edge goes before its node, since the node holds the only pointer to it used
            // here; next was read earlier for the same reason.
            GeoEdgeFree(edgeAt(n));
            GeoFree(n);
            n = next;
        }
        GeoFree(list);
    }
    GeoListFree(loop->crossings, GeoFree);
    GeoFree(loop);
}

GeoEdge* GeoLoopFirstEdge(const GeoLoop* loop)
{
    return loop && loop->edges ? edgeAt(loop->edges->first) : nullptr;
}

GeoEdge* GeoLoopLastEdge(const GeoLoop* loop)
{
    return loop && loop->edges ? edgeAt(loop->edges->last) : nullptr;
}

// An edge is passed over if it has even one bit of mask: with mask 6, flags 4 is skipped and flags
// 1 is taken. A zero mask accepts the first edge.
GeoEdge* GeoLoopFirstEdgeWithout(const GeoLoop* loop, uint32_t mask)
{
    if (!loop || !loop->edges)
        return nullptr;
    for (GeoListNode* n = loop->edges->first; n; n = n->next)
        if ((edgeAt(n)->flags & mask) == 0)
            return edgeAt(n);
    return nullptr;
}

GeoEdge* GeoLoopLastEdgeWithout(const GeoLoop* loop, uint32_t mask)
{
    if (!loop || !loop->edges)
        return nullptr;
    for (GeoListNode* n = loop->edges->last; n; n = n->prev)
        if ((edgeAt(n)->flags & mask) == 0)
            return edgeAt(n);
    return nullptr;
}

bool GeoLoopStartPoint(const GeoLoop* loop, GeoPoint* point)
{
    return GeoEdgeStartPoint(GeoLoopFirstEdge(loop), point);
}

bool GeoLoopStartPointTangent(const GeoLoop* loop, GeoPoint* point, GeoPoint* tangent)
{
    return GeoEdgeStartPointTangent(GeoLoopFirstEdge(loop), point, tangent);
}

bool GeoLoopEndPoint(const GeoLoop* loop, GeoPoint* point)
{
    return GeoEdgeEndPoint(GeoLoopLastEdge(loop), point);
}

bool GeoLoopEndPointTangent(const GeoLoop* loop, GeoPoint* point, GeoPoint* tangent)
{
    return GeoEdgeEndPointTangent(GeoLoopLastEdge(loop), point, tangent);
}

// The gap is measured per axis, not as a distance, so ends one tolerance apart in both x and y
// still count as closed. If either end point cannot be had, the result is false but the stored
// flag keeps its old value.
bool GeoLoopUpdateClosed(GeoLoop* loop)
{
    GeoPoint s, e;
    if (!GeoLoopStartPoint(loop, &s) || !GeoLoopEndPoint(loop, &e))
        return false;
    loop->closed = std::fabs(s.x - e.x) <= GeoTolP() && std::fabs(s.y - e.y) <= GeoTolP();
    return loop->closed;
}

// Prefers a point within an edge, from the first edge that yields one, and falls back to the
// loop's start point only when none does. Then position, which may be null, names the first edge
// and its start parameter.
bool GeoLoopSamplePoint(const GeoLoop* loop, GeoPoint* point, GeoLoopPosition* position)
{
    if (!loop || !loop->edges || loop->edges->count == 0)
        return false;
    for (GeoListNode* n = loop->edges->first; n; n = n->next)
        if (GeoEdgeMidPosition(edgeAt(n), point, position))
            return true;
    GeoEdge* first = edgeAt(loop->edges->first);
    if (!GeoEdgeStartPoint(first, point))
        return false;
    if (position)
        *position = GeoLoopPosition{first, *GeoEdgeStartParam(first)};
    return true;
}

bool GeoLoopUpdateBox(GeoLoop* loop)
{
    if (!loop || !loop->edges || loop->edges->count == 0)
        return false;
    return GeoLoopUpdateBoxInline(loop);
}

int GeoLoopEdgeCount(const GeoLoop* loop)
{
    return loop && loop->edges ? loop->edges->count : 0;
}

int GeoGetProximityFactor()
{
    return 100;
}
