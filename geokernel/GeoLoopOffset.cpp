// Loop offsets: edge copies with end caps, chains split at concave corners, offset
// chains with corner arcs (or sharp or chamfered corners), trimming and collection.
#include "geokernel/GeoLoopOffset.h"

#include "geokernel/GeoConvexity.h"
#include "geokernel/GeoCrossing.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoIntersect.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoLoopBuild.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoOffset.h"
#include "geokernel/GeoTolerance.h"

#include <cmath>
#include <vector>

namespace
{

void freeEdge(void* d)
{
    GeoEdgeFree(static_cast<GeoEdge*>(d));
}

void freeLoop(void* d)
{
    auto* l = static_cast<GeoLoop*>(d);
    GeoLoopFreeCrossings(l);
    GeoLoopFree(l);
}

GeoPoint unit(GeoPoint v)
{
    const double s = std::hypot(v.x, v.y);
    return s > 0 ? GeoPoint{v.x / s, v.y / s} : GeoPoint{0, 0};
}

double dist(GeoPoint a, GeoPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

GeoEdge* newEdge(GeoCurve* c, int direction, uint32_t flags)
{
    if (!c)
        return nullptr;
    GeoEdge* e = GeoEdgeNew(nullptr, c, direction);
    if (!e)
        GeoCurveFree(c);
    else
        e->flags = flags;
    return e;
}

// A corner curve between a's end and b's start; flags 0x1 when both carry it, else 0x2
// when either does.
GeoEdge* cornerEdge(const GeoEdge* a, const GeoEdge* b)
{
    GeoPoint pa{}, pb{}, ta{}, tb{};
    GeoEdgeEndPointTangent(a, &pa, &ta);
    GeoEdgeStartPointTangent(b, &pb, &tb);
    const GeoPoint m{0.5 * (pa.x + pb.x), 0.5 * (pa.y + pb.y)};
    uint32_t flags = 0;
    if ((a->flags & 0x1) && (b->flags & 0x1))
        flags = 0x1;
    else if ((a->flags | b->flags) & 0x2)
        flags = 0x2;
    GeoEdge* e = newEdge(GeoCornerNew(m, unit(ta), unit(tb)), 1, flags);
    if (e)
        e->convexity = GEO_CONVEXITY_TANGENT;
    return e;
}

// Copies of the source edges, detached, with the end caps of an open source.
GeoList* copyEdges(const GeoLoop* s)
{
    GeoList* list = GeoListNew();
    if (!list)
        return nullptr;
    for (GeoListNode* n = s->edges ? s->edges->first : nullptr; n; n = n->next)
    {
        auto* src = static_cast<GeoEdge*>(n->data);
        GeoEdge* e = src->curve ? GeoEdgeCopy(src) : nullptr;
        if (!e || !GeoListAppend(list, e))
        {
            GeoEdgeFree(e);
            GeoListFree(list, freeEdge);
            return nullptr;
        }
        e->loop = nullptr;
    }
    if (!list->count)
    {
        GeoListDelete(list);
        return nullptr;
    }
    if (!s->closed)
    {
        GeoPoint p{}, t{}, q{}, u{};
        auto* first = static_cast<GeoEdge*>(list->first->data);
        auto* last = static_cast<GeoEdge*>(list->last->data);
        GeoEdgeStartPointTangent(first, &p, &t);
        GeoEdgeEndPointTangent(last, &q, &u);
        t = unit(t);
        u = unit(u);
        GeoEdge* front = newEdge(GeoCornerNew(p, {-t.x, -t.y}, t), 1, GEO_EDGE_END_CAP);
        GeoEdge* back = newEdge(GeoCornerNew(q, u, {-u.x, -u.y}), 1, GEO_EDGE_END_CAP);
        if (!front || !back)
        {
            GeoEdgeFree(front);
            GeoEdgeFree(back);
            GeoListFree(list, freeEdge);
            return nullptr;
        }
        front->convexity = GEO_CONVEXITY_TANGENT;
        last->convexity = GEO_CONVEXITY_TANGENT;
        GeoListAdd(list, front, true);
        GeoListAppend(list, back);
    }
    return list;
}

// Splits the edges into chains at concave corners, putting corner edges into convex
// ones. The list is emptied; the chains are new loops.
GeoList* splitChains(GeoList* edges, bool closed)
{
    GeoList* chains = GeoListNew();
    GeoList* current = GeoListNew();
    if (!chains || !current)
        return chains;
    GeoEdge* a = nullptr;
    GeoEdge* firstEdge = static_cast<GeoEdge*>(GeoListFirstData(edges));
    while (edges->count)
    {
        auto* b = static_cast<GeoEdge*>(edges->first->data);
        GeoListRemoveFirst(edges);
        if (a)
        {
            const int cv = GeoEdgeConvexity(a, b, nullptr, nullptr);
            if (cv == GEO_CONVEXITY_CONVEX)
            {
                if (GeoEdge* c = cornerEdge(a, b))
                    GeoListAppend(current, c);
                a->convexity = GEO_CONVEXITY_TANGENT;
            }
            else if (cv == GEO_CONVEXITY_CONCAVE)
            {
                GeoListAppend(chains, GeoLoopNew(nullptr, current));
                current = GeoListNew();
            }
        }
        GeoListAppend(current, b);
        a = b;
    }
    if (closed && a && firstEdge && a != firstEdge &&
        GeoEdgeConvexity(a, firstEdge, nullptr, nullptr) == GEO_CONVEXITY_CONVEX)
    {
        if (GeoEdge* c = cornerEdge(a, firstEdge))
            GeoListAppend(current, c);
    }
    GeoListAppend(chains, GeoLoopNew(nullptr, current));
    return chains;
}

// Straight segments through the points of the corner arc's frame.
bool cornerSegments(const GeoCurve* arc, int style, uint32_t flags, GeoList* out)
{
    if (arc->type != GEO_ARC)
        return false;
    const auto* a = static_cast<const GeoArcData*>(arc->data);
    const double e = a->bulge;
    const GeoPoint p0 = a->p1, p1 = a->p2;
    const GeoPoint d{p1.x - p0.x, p1.y - p0.y};
    const GeoPoint n{d.y, -d.x};
    std::vector<GeoPoint> pts{p0};
    const bool four = style != 1 || std::fabs(e) >= 1 - GeoTolT();
    if (!four)
    {
        const double k = e / (1 - e * e);
        pts.push_back({0.5 * (p0.x + p1.x) + k * n.x, 0.5 * (p0.y + p1.y) + k * n.y});
    }
    else
    {
        const double h = e / 2, q = (1 - e * e) / 4;
        pts.push_back({p0.x + h * n.x + q * d.x, p0.y + h * n.y + q * d.y});
        pts.push_back({p1.x + h * n.x - q * d.x, p1.y + h * n.y - q * d.y});
    }
    pts.push_back(p1);
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        if (dist(pts[i], pts[i + 1]) > GeoTolP())
            GeoListAppend(out, newEdge(GeoLineNew(pts[i], pts[i + 1]), 1, flags));
    return true;
}

// Offset of one edge as new edges appended to `out`; false unless it gave one curve.
bool offsetEdge(const GeoEdge* e, double d, int style, GeoList* out)
{
    GeoList* curves = GeoListNew();
    if (!curves)
        return false;
    const int n = GeoCurveOffset(e->curve, e->direction == -1 ? -d : d, curves);
    GeoEdge* origin = e->origin ? e->origin : const_cast<GeoEdge*>(e);
    if (n == 1 && e->curve->type == GEO_CORNER && style != 0)
    {
        auto* arc = static_cast<GeoCurve*>(curves->first->data);
        GeoList* segs = GeoListNew();
        if (segs && cornerSegments(arc, style, e->flags, segs))
        {
            for (GeoListNode* s = segs->first; s; s = s->next)
                static_cast<GeoEdge*>(s->data)->origin = origin;
            if (segs->last)
                static_cast<GeoEdge*>(segs->last->data)->convexity = e->convexity;
            GeoListConcat(out, segs);
            GeoListDelete(segs);
            GeoListFree(curves, [](void* c) { GeoCurveFree(static_cast<GeoCurve*>(c)); });
            return true;
        }
        GeoListDelete(segs);
    }
    GeoEdge* last = nullptr;
    while (curves->count)
    {
        auto* c = static_cast<GeoCurve*>(curves->first->data);
        GeoListRemoveFirst(curves);
        if (GeoEdge* ne = newEdge(c, e->direction, e->flags))
        {
            ne->origin = origin;
            GeoListAppend(out, ne);
            last = ne;
        }
    }
    GeoListDelete(curves);
    if (n == 1 && last)
        last->convexity = e->convexity;
    else if (out->last)
        static_cast<GeoEdge*>(out->last->data)->convexity = 0;
    return n == 1;
}

// Rebuilds a curve to run between new end points (lines, and arcs through their old
// middle point).
bool rebuild(GeoEdge* e, GeoPoint start, GeoPoint end)
{
    GeoCurve* c = nullptr;
    if (e->curve->type == GEO_LINE)
        c = GeoLineNew(start, end);
    else if (e->curve->type == GEO_ARC)
    {
        GeoPoint m{};
        if (GeoCurveMiddlePoint(e->curve, &m))
            c = GeoArc3Points(start, m, end);
    }
    if (!c)
        return false;
    GeoEdgeSetCurve(e, c);
    e->direction = 1;
    return true;
}

// Closes a small gap between a's end and b's start.
void joinEdges(GeoEdge* a, GeoEdge* b, double g)
{
    GeoPoint ae{}, bs{}, as{}, be{};
    if (!GeoEdgeEndPoint(a, &ae) || !GeoEdgeStartPoint(b, &bs))
        return;
    const double gap = dist(ae, bs);
    if (gap <= 1e-6 || gap >= 1.1 * g)
        return;
    GeoEdgeStartPoint(a, &as);
    GeoEdgeEndPoint(b, &be);
    const double la = GeoCurveLength(a->curve), lb = GeoCurveLength(b->curve);
    GeoPoint x{0.5 * (ae.x + bs.x), 0.5 * (ae.y + bs.y)};
    GeoList* xs = GeoListNew();
    const int n = xs ? GeoCurvesIntersect(a->curve, b->curve, xs) : 0;
    if (n >= 3)
    {
        GeoIntersectionListFree(xs);
        return;
    }
    if (n == 1)
    {
        const GeoPoint p = static_cast<GeoIntersection*>(xs->first->data)->point;
        if (dist(p, x) <= 1.1 * g)
            x = p;
    }
    GeoIntersectionListFree(xs);
    if (lb * 10 < la)
        rebuild(a, as, bs);
    else if (lb > 10 * la)
        rebuild(b, ae, be);
    else
    {
        rebuild(a, as, x);
        rebuild(b, x, be);
    }
}

// Offsets every chain's edges by d; a chain whose edge offsets failed keeps what was
// made, in order.
void offsetChains(GeoList* chains, double d, int style)
{
    for (GeoListNode* n = chains->first; n; n = n->next)
    {
        auto* chain = static_cast<GeoLoop*>(n->data);
        GeoList* made = GeoListNew();
        if (!made)
            continue;
        for (GeoListNode* en = chain->edges->first; en; en = en->next)
            offsetEdge(static_cast<GeoEdge*>(en->data), d, style, made);
        GeoListFree(chain->edges, freeEdge);
        chain->edges = made;
        for (GeoListNode* en = made->first; en; en = en->next)
            static_cast<GeoEdge*>(en->data)->loop = chain;
    }
    const double g = d * GEO_CONVEXITY_THRESHOLD;
    GeoEdge* prevLast = nullptr;
    GeoEdge* firstFirst = nullptr;
    for (GeoListNode* n = chains->first; n; n = n->next)
    {
        auto* chain = static_cast<GeoLoop*>(n->data);
        if (!chain->edges->count)
            continue;
        for (GeoListNode* en = chain->edges->first; en && en->next; en = en->next)
            joinEdges(static_cast<GeoEdge*>(en->data), static_cast<GeoEdge*>(en->next->data), g);
        auto* first = static_cast<GeoEdge*>(chain->edges->first->data);
        if (prevLast)
            joinEdges(prevLast, first, g);
        if (!firstFirst)
            firstFirst = first;
        prevLast = static_cast<GeoEdge*>(chain->edges->last->data);
    }
    if (prevLast && firstFirst)
        joinEdges(prevLast, firstFirst, g);
    for (GeoListNode* n = chains->first; n; n = n->next)
    {
        auto* chain = static_cast<GeoLoop*>(n->data);
        GeoLoopUpdateBox(chain);
        GeoLoopUpdateClosed(chain);
    }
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
    t = unit(t);
    const double d = GeoOffsetEdgeDistance(options, pos.edge, distance);
    const GeoPoint want{f.x + d * t.y, f.y - d * t.x};
    if (std::fabs(q.x - want.x) <= GeoTolP() && std::fabs(q.y - want.y) <= GeoTolP())
        return true;
    const double p0 = pos.edge->curve->start.t, p1 = pos.edge->curve->end.t;
    if (std::fabs(pos.param.t - p0) > GeoTolP() && std::fabs(pos.param.t - p1) > GeoTolP())
        return false;
    return std::fabs(std::fabs(d) - dist(q, f)) <= GeoTolT();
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
    if (dist(s, e) > tol)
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
    if (best && dist(best->point, s) <= tol && dist(best->point, e) <= tol)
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
            GeoLoopStartPointTangent(b, &pb, &tb) && dist(pa, pb) <= h)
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

GeoList* GeoLoopOffset(GeoLoop* s, double d, const GeoOffsetOptions* o, GeoList* result)
{
    if (!s)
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
    GeoList* edges = copyEdges(s);
    if (!edges)
    {
        if (reversed)
            GeoLoopReverse(s);
        return nullptr;
    }
    GeoList* chains = splitChains(edges, s->closed);
    GeoListDelete(edges);
    if (!chains)
    {
        if (reversed)
            GeoLoopReverse(s);
        return nullptr;
    }
    offsetChains(chains, ad, o ? o->cornerStyle : 0);
    if (!result && !(result = GeoListNew()))
    {
        GeoListFree(chains, freeLoop);
        if (reversed)
            GeoLoopReverse(s);
        return nullptr;
    }
    GeoListNode* before = result->last;
    GeoOffsetTrim(s, ad, o, chains);
    GeoOffsetCollectLoops(chains, result);
    GeoListFree(chains, freeLoop);
    if (reversed)
        GeoLoopReverse(s);
    GeoListNode* n = before ? before->next : result->first;
    while (n)
    {
        GeoListNode* next = n->next;
        auto* l = static_cast<GeoLoop*>(n->data);
        GeoPoint start{};
        if ((s->closed && !l->closed) || !GeoLoopStartPoint(l, &start) ||
            !GeoOffsetPointIsValid(s, d, o, start))
        {
            GeoListRemoveNode(result, n);
            GeoLoopFree(l);
        }
        else
        {
            // At the point tolerance: a coarser one would drop the short segments of
            // chamfered and square corners.
            GeoLoopSimplify(l, GeoTolP());
            l->origin = s->origin ? s->origin : s;
            l->flags |= s->flags;
            if (reversed)
                GeoLoopReverse(l);
        }
        n = next;
    }
    return result;
}
