// The raw offset of a loop: edge copies, chains, offset chains with their corners, gap
// closing and the bridges between chains of different distances.
#include "geokernel/GeoOffsetChains.h"

#include "geokernel/GeoBulge.h"
#include "geokernel/GeoBulgeBox.h"
#include "geokernel/GeoConvexity.h"
#include "geokernel/GeoConvexityInline.h"
#include "geokernel/GeoCrossing.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoIntersect.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoLoopBoxInline.h"
#include "geokernel/GeoLoopBuild.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoOffset.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"
#include "geokernel/GeoVectorInline.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <vector>

namespace geo_detail
{
bool g_trimConcaveJoints = true;
} // namespace geo_detail

namespace
{

using geo_detail::g_trimConcaveJoints;

void freeEdge(void* d)
{
    GeoEdgeFree(static_cast<GeoEdge*>(d));
}

GeoPoint unit(GeoPoint v)
{
    const double s = std::hypot(v.x, v.y);
    return s > 0 ? GeoPoint{v.x / s, v.y / s} : GeoPoint{0, 0};
}

// GeoListAppend, the node made here.
GeoListNode* append(GeoList* list, void* data)
{
    auto* node = static_cast<GeoListNode*>(GeoAlloc(sizeof(GeoListNode)));
    if (!node)
        return nullptr;
    *node = GeoListNode{list->last, nullptr, data};
    (list->last ? list->last->next : list->first) = node;
    list->last = node;
    ++list->count;
    return node;
}

// GeoEdgeNew(nullptr, c, 1) with the flags of a corner edge, and GeoCornerNew, made here;
// null (nothing kept) on failure.
GeoEdge* newCornerEdge(GeoPoint p, GeoPoint tin, GeoPoint tout, uint32_t flags)
{
    GeoCurve* c = GeoCurveAlloc();
    if (!c)
        return nullptr;
    *c = GeoCurve{};
    c->type = GEO_CORNER;
    auto* k = static_cast<GeoCornerData*>(GeoAlloc(sizeof(GeoCornerData)));
    auto* e = static_cast<GeoEdge*>(GeoAlloc(sizeof(GeoEdge)));
    if (!k || !e)
    {
        GeoFree(k);
        GeoFree(e);
        GeoFree(c);
        return nullptr;
    }
    *k = GeoCornerData{p, tin, tout};
    c->data = k;
    c->start = GeoParam{0, 0, 0};
    c->end = GeoParam{1, 0, 0};
    c->box = GeoBox{p.x, p.y, p.x, p.y};
    *e = GeoEdge{};
    e->curve = c;
    e->direction = 1;
    e->flags = flags;
    return e;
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

// An edge's point and tangent at its start or end, as GeoEdgeStartPointTangent and
// GeoEdgeEndPointTangent give them; left untouched where they fail.
void edgeEnd(const GeoEdge* e, bool start, GeoPoint* p, GeoPoint* t)
{
    if (!e || !e->curve)
        return;
    if (GeoCurveEvalTangent(e->curve, start ? GeoEdgeStartParam(e) : GeoEdgeEndParam(e), p, t) &&
        e->direction == -1)
        *t = GeoVectorNegate(*t);
}

// a's end and b's start, both with their tangents.
struct Joint
{
    GeoPoint pa{}, ta{}, pb{}, tb{};
    Joint(const GeoEdge* a, const GeoEdge* b)
    {
        edgeEnd(a, false, &pa, &ta);
        edgeEnd(b, true, &pb, &tb);
    }
};

// A corner curve between a's end and b's start, with the unit tangents in and out; flags
// 0x1 when both carry it, else 0x2 when either does.
GeoEdge* cornerEdgeOf(const GeoEdge* a, const GeoEdge* b, const Joint& j, GeoPoint in, GeoPoint out)
{
    const GeoPoint pa = j.pa, pb = j.pb;
    const GeoPoint m{0.5 * (pa.x + pb.x), 0.5 * (pa.y + pb.y)};
    uint32_t flags = 0;
    if ((a->flags & 0x1) && (b->flags & 0x1))
        flags = 0x1;
    else if ((a->flags | b->flags) & 0x2)
        flags = 0x2;
    GeoEdge* e = newCornerEdge(m, in, out, flags);
    if (e)
        e->convexity = GEO_CONVEXITY_TANGENT;
    return e;
}

GeoEdge* cornerEdge(const GeoEdge* a, const GeoEdge* b, const Joint& j)
{
    return cornerEdgeOf(a, b, j, unit(j.ta), unit(j.tb));
}

// The last unit tangent worked out for a corner, kept for the next corner: a corner at
// each end of a line has the same tangent there. Tangents are matched by their bits.
struct UnitMemo
{
    GeoPoint t{}, unit{};
    bool set = false;

    static bool same(GeoPoint a, GeoPoint b)
    {
        return std::bit_cast<uint64_t>(a.x) == std::bit_cast<uint64_t>(b.x) &&
               std::bit_cast<uint64_t>(a.y) == std::bit_cast<uint64_t>(b.y);
    }

    GeoPoint of(GeoPoint v)
    {
        if (!set || !same(v, t))
        {
            t = v;
            unit = ::unit(v);
            set = true;
        }
        return unit;
    }
};

// cornerEdge, the unit tangents kept in `memo`: in then out, so that the out one is kept.
GeoEdge* cornerEdgeMemo(const GeoEdge* a, const GeoEdge* b, const Joint& j, UnitMemo& memo)
{
    const GeoPoint in = memo.of(j.ta);
    return cornerEdgeOf(a, b, j, in, memo.of(j.tb));
}

// At a convex joint: the corner edge appended to the chain, and a's end made tangent.
void addCorner(GeoList* chain, GeoEdge* a, const GeoEdge* b, const Joint& j)
{
    if (GeoEdge* c = cornerEdge(a, b, j))
        append(chain, c);
    a->convexity = GEO_CONVEXITY_TANGENT;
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

const GeoEdgeOffset* recordOf(const GeoList* list, const void* key)
{
    for (GeoListNode* n = list ? list->first : nullptr; n; n = n->next)
        if (static_cast<GeoEdgeOffset*>(n->data)->key == key)
            return static_cast<GeoEdgeOffset*>(n->data);
    return nullptr;
}

// A record for `to` with the distance of `from`'s record, when it has one.
void inherit(GeoList* working, const GeoList* from, const void* fromKey, const void* to)
{
    if (const GeoEdgeOffset* r = recordOf(from, fromKey))
        GeoOffsetAddEdgeDistance(to, {0, 0}, r->distance, working);
}

// A chain of the edges; without `boxes` its box and closedness are left unset.
GeoLoop* newChain(GeoList* edges, double d, double chainDistance, bool hasRecord, GeoList* working,
                  bool boxes)
{
    GeoLoop* chain = boxes ? GeoLoopNew(nullptr, edges) : static_cast<GeoLoop*>(GeoAlloc(sizeof(GeoLoop)));
    if (chain && !boxes)
    {
        *chain = GeoLoop{};
        chain->edges = edges;
        for (GeoListNode* n = edges->first; n; n = n->next)
            static_cast<GeoEdge*>(n->data)->loop = chain;
    }
    if (!chain)
    {
        GeoListFree(edges, freeEdge);
        return nullptr;
    }
    if (hasRecord && std::fabs(chainDistance - d) > GeoTolP())
        GeoOffsetAddEdgeDistance(chain, {0, 0}, chainDistance, working);
    return chain;
}

void attach(GeoLoop* chain, GeoList* edges)
{
    for (GeoListNode* n = edges->first; n; n = n->next)
        static_cast<GeoEdge*>(n->data)->loop = chain;
}

// The pieces of a chain whose edge offsets failed, chained again by proximity: every
// batch but the last becomes a loop of its own before the chain, the last goes back into
// the chain. A chain left without edges is freed.
void rechain(GeoList* chains, GeoListNode* node, GeoList* made)
{
    auto* chain = static_cast<GeoLoop*>(node->data);
    const double P = GeoTolP();
    GeoListFree(chain->edges, freeEdge);
    chain->edges = nullptr;
    while (made->count)
    {
        GeoList* batch = GeoListNew();
        if (!batch)
            break;
        const bool last = GeoEdgeListChain(made, P, batch);
        if (last || !made->count)
        {
            chain->edges = batch;
            attach(chain, batch);
            GeoLoopUpdateBox(chain);
            GeoLoopUpdateClosed(chain);
            GeoLoopCloseByIntersection(chain, 10 * P);
            break;
        }
        GeoLoop* piece = GeoLoopNew(nullptr, batch);
        if (!piece)
        {
            GeoListFree(batch, freeEdge);
            continue;
        }
        piece->origin = chain;
        GeoLoopCloseByIntersection(piece, 10 * P);
        GeoListInsertBefore(chains, node, piece);
    }
    GeoListFree(made, freeEdge);
    if (!chain->edges || !chain->edges->count)
    {
        GeoListRemoveNode(chains, node);
        GeoListDelete(chain->edges);
        chain->edges = nullptr;
        GeoLoopFreeCrossings(chain);
        GeoLoopFree(chain);
    }
}

bool endPointTangent(const GeoLoop* l, GeoPoint* p, GeoPoint* t)
{
    GeoPoint d{};
    return GeoLoopEndPointTangent(l, p, &d) && GeoVectorNormalize(d, t);
}

bool startPointTangent(const GeoLoop* l, GeoPoint* p, GeoPoint* t)
{
    GeoPoint d{};
    return GeoLoopStartPointTangent(l, p, &d) && GeoVectorNormalize(d, t);
}

// The line and arc from chain a's end to chain b's start, the arc of the smaller radius
// tangent to both offsets.
void bridge(GeoLoop* a, GeoLoop* b, double da, double db, int style)
{
    const double P = GeoTolP(), T = GeoTolT();
    GeoPoint ae{}, bs{}, t1{}, t2{};
    if (std::fabs(da - db) <= P || !endPointTangent(a, &ae, &t1) || !startPointTangent(b, &bs, &t2))
        return;
    if (std::fabs(ae.x - bs.x) <= P && std::fabs(ae.y - bs.y) <= P)
        return;
    const double v = GeoVectorCross(t1, t2), w = GeoVectorDot(t1, t2), m = std::min(da, db);
    // Parallel ends have no bridge of this form.
    if (std::fabs(v) <= T)
        return;
    const double lb = -((m - db) * w + (m - da)) / v;
    const double la = (db - m + w * (m - da)) / v;
    if (la < -T || lb < -T)
        return;
    const GeoPoint p1{ae.x + la * t1.x, ae.y + la * t1.y}, p2{bs.x - lb * t2.x, bs.y - lb * t2.y};
    if (la > T)
        GeoLoopAppendEdge(a, newEdge(GeoLineNew(ae, p1), 1, 0));
    GeoCurve* arc = std::fabs(db) > std::fabs(da) ? GeoArcFromStartTangentEnd(p1, t1, p2)
                                                  : GeoArcFromStartEndTangent(p1, p2, t2);
    if (arc)
    {
        GeoList* segs = style ? GeoListNew() : nullptr;
        if (segs && GeoOffsetCornerStyle(arc, style, 0, segs))
        {
            while (segs->count)
            {
                auto* e = static_cast<GeoEdge*>(segs->first->data);
                GeoListRemoveFirst(segs);
                GeoLoopAppendEdge(a, e);
            }
            GeoCurveFree(arc);
        }
        else
            GeoLoopAppendEdge(a, newEdge(arc, 1, 0));
        GeoListDelete(segs);
    }
    if (lb > T)
        if (GeoEdge* e = newEdge(GeoLineNew(p2, bs), 1, 0))
        {
            GeoListAdd(b->edges, e, true);
            e->loop = b;
            GeoLoopUpdateBox(b);
            GeoLoopUpdateClosed(b);
        }
}

// A working copy offset where it lies when its offset is one curve, as GeoOffsetEdge
// would make it anew: lines moved, other curves replaced, the edge's own fields those of
// a fresh edge. False, with the edge untouched, otherwise.
// The directions a corner's arc is worked out from (GeoVectorNormalize of a unit tangent,
// and GeoBulgeCornerDirection of that), the last ones kept for the next corner of the
// chain: its tangent in is often the last one's tangent out.
struct CornerMemo
{
    GeoPoint t{}, u{}, dir{};
    bool set = false, ok = false;

    bool of(GeoPoint v, GeoPoint* dirOut)
    {
        if (!set || !UnitMemo::same(v, t))
        {
            t = v;
            set = true;
            ok = GeoVectorNormalize(v, &u);
            if (ok)
                dir = GeoBulgeCornerDirection(u);
        }
        *dirOut = dir;
        return ok;
    }
};

// unit, when set, is a line's GeoVectorNormalize(p2 - p1), already worked out; corners'
// directions are kept in memo, when given. A line's box is left to the caller when lineBox
// is false.
bool offsetInPlace(GeoEdge* e, double d, int style, const GeoPoint* unit = nullptr,
                   CornerMemo* memo = nullptr, bool lineBox = true)
{
    GeoCurve* c = e->curve;
    if (!c || !c->data || (c->type == GEO_CORNER && style != 0))
        return false;
    const double s = e->direction == -1 ? -d : d;
    if (c->type == GEO_LINE)
    {
        auto* l = static_cast<GeoLineData*>(c->data);
        GeoPoint u;
        if (unit)
            u = *unit;
        else if (!GeoVectorNormalize(GeoVectorSub(l->p2, l->p1), &u))
            return false;
        // GeoCurveTranslate of a line
        const GeoPoint v{s * u.y, -s * u.x};
        l->p1 = {l->p1.x + v.x, l->p1.y + v.y};
        l->p2 = {l->p2.x + v.x, l->p2.y + v.y};
        if (lineBox)
            c->box = GeoLineRangeBox(l, c->start.t, c->end.t);
    }
    else if (c->type == GEO_CORNER)
    {
        // the corner's arc, as GeoCurveOffset makes it, in the corner's own record
        if (std::fabs(s) <= GeoTolP())
            return false;
        const auto* k = static_cast<const GeoCornerData*>(c->data);
        if (memo)
        {
            // in, then out, so that the out one is kept
            GeoPoint in, out;
            if (!memo->of(k->tangentIn, &in) || !memo->of(k->tangentOut, &out))
                return false;
            GeoCurveSetArcFromSegment(c, GeoBulgeCornerArcOfDirections(k->point, s, in, out));
        }
        else
        {
            GeoPoint u, w;
            if (!GeoVectorNormalize(k->tangentIn, &u) || !GeoVectorNormalize(k->tangentOut, &w))
                return false;
            GeoCurveSetArcFromSegment(c, GeoBulgeCornerArcInline(k->point, s, u, w)); // a corner with data
        }
    }
    else
    {
        GeoList own{nullptr, nullptr, 0}; // a working list of this call only
        const int n = GeoCurveOffset(c, s, &own);
        if (n != 1)
        {
            GeoListForEach(&own, [](void* k) { GeoCurveFree(static_cast<GeoCurve*>(k)); });
            GeoListClear(&own);
            return false;
        }
        auto* o = static_cast<GeoCurve*>(own.first->data);
        GeoListClear(&own);
        GeoCurveFree(c);
        e->curve = o;
    }
    e->linked = nullptr;
    e->corner[0] = e->corner[1] = 0;
    return true;
}

// Moves a node from one list to the end of another.
void moveNode(GeoList* from, GeoListNode* n, GeoList* to)
{
    (n->prev ? n->prev->next : from->first) = n->next;
    (n->next ? n->next->prev : from->last) = n->prev;
    --from->count;
    n->prev = to->last;
    n->next = nullptr;
    (to->last ? to->last->next : to->first) = n;
    to->last = n;
    ++to->count;
}

bool runsInto(const GeoLoop* a, const GeoLoop* b)
{
    GeoPoint e{}, s{};
    const double P = GeoTolP();
    return GeoLoopEndPoint(a, &e) && GeoLoopStartPoint(b, &s) && std::fabs(e.x - s.x) <= P &&
           std::fabs(e.y - s.y) <= P;
}

} // namespace

// Straight segments through the points of the corner arc's frame.
bool GeoOffsetCornerStyle(const GeoCurve* arc, int style, uint32_t flags, GeoList* out)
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
        if (GeoPointDistance(pts[i], pts[i + 1]) > GeoTolP())
            GeoListAppend(out, newEdge(GeoLineNew(pts[i], pts[i + 1]), 1, flags));
    return true;
}

// Offset of one edge as new edges appended to `out`; false unless it gave one curve.
bool GeoOffsetEdge(const GeoEdge* e, double d, int style, GeoList* out)
{
    GeoList own{nullptr, nullptr, 0}; // a working list of this call only
    GeoList* curves = &own;
    const int n = GeoCurveOffset(e->curve, e->direction == -1 ? -d : d, curves);
    // The edges offset are working copies: their origin is the source edge, or none for
    // the corners and caps made here.
    GeoEdge* origin = e->origin;
    if (n == 1 && e->curve->type == GEO_CORNER && style != 0)
    {
        auto* arc = static_cast<GeoCurve*>(curves->first->data);
        GeoList* segs = GeoListNew();
        if (segs && GeoOffsetCornerStyle(arc, style, e->flags, segs))
        {
            for (GeoListNode* s = segs->first; s; s = s->next)
                static_cast<GeoEdge*>(s->data)->origin = origin;
            if (segs->last)
                static_cast<GeoEdge*>(segs->last->data)->convexity = e->convexity;
            GeoListConcat(out, segs);
            GeoListDelete(segs);
            GeoListForEach(curves, [](void* c) { GeoCurveFree(static_cast<GeoCurve*>(c)); });
            GeoListClear(curves);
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
    GeoListClear(curves);
    if (n == 1 && last)
        last->convexity = e->convexity;
    else if (out->last)
        static_cast<GeoEdge*>(out->last->data)->convexity = 0;
    return n == 1;
}

namespace
{
// Where the line through as, ae meets the line through bs, be, when that point keeps both
// lines running their own way (a from as to it, b from it to be).
bool linesMeet(GeoPoint as, GeoPoint ae, GeoPoint bs, GeoPoint be, GeoPoint* m)
{
    const GeoPoint u{ae.x - as.x, ae.y - as.y}, v{be.x - bs.x, be.y - bs.y};
    const double den = u.x * v.y - u.y * v.x;
    if (den == 0)
        return false;
    const double s = ((bs.x - ae.x) * v.y - (bs.y - ae.y) * v.x) / den;
    const GeoPoint p{ae.x + s * u.x, ae.y + s * u.y};
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    if ((p.x - as.x) * u.x + (p.y - as.y) * u.y <= 0 || (be.x - p.x) * v.x + (be.y - p.y) * v.y <= 0)
        return false;
    *m = p;
    return true;
}
} // namespace

namespace
{
// Closes the gap between a's end ae and b's start bs. Two lines meet where they cross, so
// that both stay at the distance from their source edges; any other point between their
// ends would tilt them off it by about the distance times the square of the angle.
[[gnu::noinline]] void closeGap(GeoEdge* a, GeoEdge* b, double g, GeoPoint ae, GeoPoint bs)
{
    GeoPoint as{}, be{};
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
        if (GeoPointDistance(p, x) <= 1.1 * g)
            x = p;
    }
    GeoIntersectionListFree(xs);
    GeoPoint m{};
    if (a->curve->type == GEO_LINE && b->curve->type == GEO_LINE && linesMeet(as, ae, bs, be, &m) &&
        GeoPointDistance(m, x) <= 1.1 * g)
    {
        rebuild(a, as, m);
        rebuild(b, m, be);
        return;
    }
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

// Closes a gap above 1e-6 and below 1.1 g between a's end and b's start.
inline void joinEdges(GeoEdge* a, GeoEdge* b, double g)
{
    GeoPoint ae{}, bs{};
    if (!GeoEdgeEndPointInline(a, &ae) || !GeoEdgeStartPointInline(b, &bs))
        return;
    const double gap = GeoPointDistance(ae, bs);
    if (gap <= 1e-6 || gap >= 1.1 * g)
        return;
    closeGap(a, b, g, ae, bs);
}

// GeoLoopUpdateBox and then GeoLoopUpdateClosed of a chain, the first edge's start point
// worked out once for both.
void chainBoxAndClosedExact(GeoLoop* loop)
{
    if (!loop->edges || loop->edges->count == 0)
        return;
    bool first = true, hasStart = false;
    GeoPoint start{};
    GeoBox box = loop->box;
    for (GeoListNode* n = loop->edges->first; n; n = n->next, first = false)
    {
        const auto* e = static_cast<const GeoEdge*>(n->data);
        if (!e->curve)
            continue;
        const GeoBox& c = e->curve->box;
        if (first)
        {
            hasStart = GeoEdgeStartPointInline(e, &start);
            box = hasStart ? GeoBox{start.x, start.y, start.x, start.y} : c;
        }
        GeoBoxGrowBoxInline(&box, c);
    }
    loop->box = box;
    GeoPoint end{};
    if (hasStart && GeoEdgeEndPointInline(static_cast<const GeoEdge*>(loop->edges->last->data), &end))
        loop->closed = std::fabs(start.x - end.x) <= GeoTolP() && std::fabs(start.y - end.y) <= GeoTolP();
}

// chainBoxAndClosedExact, grown by GeoBoxGrowBoxPlain while no coordinate is a zero or NaN;
// otherwise the box is grown again the exact way.
void chainBoxAndClosed(GeoLoop* loop)
{
    if (!loop->edges || loop->edges->count == 0)
        return;
    const auto* firstEdge = static_cast<const GeoEdge*>(loop->edges->first->data);
    GeoPoint start{};
    if (!firstEdge->curve || !GeoEdgeStartPointInline(firstEdge, &start))
    {
        chainBoxAndClosedExact(loop);
        return;
    }
    GeoBox box{start.x, start.y, start.x, start.y};
    bool plain = GeoPlainProduct(start.x * start.y);
    for (GeoListNode* n = loop->edges->first; n; n = n->next)
    {
        const auto* e = static_cast<const GeoEdge*>(n->data);
        if (!e->curve)
            continue;
        const GeoBox& c = e->curve->box;
        plain = plain & GeoPlainProduct(c.xmin * c.ymin * c.xmax * c.ymax);
        GeoBoxGrowBoxPlain(&box, c);
    }
    if (!plain)
    {
        chainBoxAndClosedExact(loop);
        return;
    }
    loop->box = box;
    GeoPoint end{};
    if (GeoEdgeEndPointInline(static_cast<const GeoEdge*>(loop->edges->last->data), &end))
        loop->closed = std::fabs(start.x - end.x) <= GeoTolP() && std::fabs(start.y - end.y) <= GeoTolP();
}
} // namespace

void GeoOffsetJoinEdges(GeoEdge* a, GeoEdge* b, double g)
{
    joinEdges(a, b, g);
}

double GeoOffsetWorkingDistance(const GeoList* working, const void* key, double distance)
{
    if (!working || !working->first)
        return distance; // no record to find

    GeoOffsetOptions o{const_cast<GeoList*>(working), 0};
    return GeoOffsetEdgeDistance(&o, key, distance);
}

namespace
{
// GeoEdgeCopy, with lines, the most frequent edges, copied here; detached from any loop.
GeoEdge* copyEdge(const GeoEdge* src)
{
    const GeoCurve* from = src->curve;
    if (from->type != GEO_LINE || !from->data)
    {
        GeoEdge* e = GeoEdgeCopy(src);
        if (e)
            e->loop = nullptr;
        return e;
    }
    GeoCurve* c = GeoCurveAlloc();
    if (!c)
        return nullptr;
    *c = *from;
    c->data = GeoAlloc(sizeof(GeoLineData));
    if (c->data)
        *static_cast<GeoLineData*>(c->data) = *static_cast<const GeoLineData*>(from->data);
    auto* e = static_cast<GeoEdge*>(GeoAlloc(sizeof(GeoEdge)));
    if (!e)
    {
        GeoCurveFree(c);
        return nullptr;
    }
    *e = GeoEdge{};
    e->curve = c;
    e->direction = src->direction;
    e->flags = src->flags;
    e->convexity = src->convexity;
    e->corner[0] = src->corner[0];
    e->corner[1] = src->corner[1];
    e->origin = src->origin ? src->origin : const_cast<GeoEdge*>(src);
    return e;
}
} // namespace

GeoList* GeoOffsetCopyEdges(const GeoLoop* s, const GeoOffsetOptions* options, GeoList* working)
{
    GeoList* list = GeoListNew();
    if (!list)
        return nullptr;
    const GeoList* records = options ? options->distances : nullptr;
    for (GeoListNode* n = s->edges ? s->edges->first : nullptr; n; n = n->next)
    {
        auto* src = static_cast<GeoEdge*>(n->data);
        GeoEdge* e = src->curve ? copyEdge(src) : nullptr;
        if (!e || !append(list, e))
        {
            GeoEdgeFree(e);
            GeoListFree(list, freeEdge);
            return nullptr;
        }
        inherit(working, records, src, e);
    }
    if (!list->count)
    {
        GeoListDelete(list);
        return nullptr;
    }
    if (!s->closed && !GeoOffsetAddEndCaps(list, working))
    {
        GeoListFree(list, freeEdge);
        return nullptr;
    }
    return list;
}

bool GeoOffsetAddEndCaps(GeoList* list, GeoList* working)
{
    if (!list || !list->count)
        return false;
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
        return false;
    }
    front->convexity = GEO_CONVEXITY_TANGENT;
    last->convexity = GEO_CONVEXITY_TANGENT;
    inherit(working, working, first, front);
    inherit(working, working, last, back);
    GeoListAdd(list, front, true);
    GeoListAppend(list, back);
    return true;
}

namespace
{

GeoList* splitChains(GeoList* edges, bool closed, double d, GeoList* working, bool boxes)
{
    GeoList* chains = GeoListNew();
    GeoList* current = GeoListNew();
    if (!chains || !current)
    {
        GeoListDelete(current);
        return chains;
    }
    const double P = GeoTolP();
    GeoEdge* a = nullptr;
    GeoEdge* firstEdge = static_cast<GeoEdge*>(GeoListFirstData(edges));
    double chainDistance = firstEdge ? GeoOffsetWorkingDistance(working, firstEdge, d) : d;
    bool chainRecord = firstEdge && recordOf(working, firstEdge);
    while (edges->count)
    {
        GeoListNode* bn = edges->first;
        auto* b = static_cast<GeoEdge*>(bn->data);
        if (a)
        {
            const double da = GeoOffsetWorkingDistance(working, a, d),
                         db = GeoOffsetWorkingDistance(working, b, d);
            const bool same = std::fabs(da - db) <= P;
            const Joint j(a, b);
            const int cv = GeoEdgeConvexityGivenInline(a, b, j.ta, j.tb);
            if (cv == GEO_CONVEXITY_CONCAVE || !same)
            {
                if (GeoLoop* chain = newChain(current, d, chainDistance, chainRecord, working, boxes))
                    append(chains, chain);
                current = GeoListNew();
                if (!current)
                    break;
                chainDistance = db;
                chainRecord = true;
            }
            else if (cv == GEO_CONVEXITY_CONVEX)
                addCorner(current, a, b, j);
        }
        moveNode(edges, bn, current); // the edge keeps its node
        a = b;
    }
    if (!current)
        return chains;
    if (closed && a && firstEdge && a != firstEdge &&
        std::fabs(GeoOffsetWorkingDistance(working, a, d) -
                  GeoOffsetWorkingDistance(working, firstEdge, d)) <= P)
    {
        const Joint j(a, firstEdge);
        if (GeoEdgeConvexityGivenInline(a, firstEdge, j.ta, j.tb) == GEO_CONVEXITY_CONVEX)
            if (GeoEdge* c = cornerEdge(a, firstEdge, j))
                append(current, c);
    }
    if (GeoLoop* chain = newChain(current, d, chainDistance, chainRecord, working, boxes))
        append(chains, chain);
    return chains;
}

} // namespace

GeoList* GeoOffsetSplitChains(GeoList* edges, bool closed, double d, GeoList* working)
{
    return splitChains(edges, closed, d, working, true);
}

GeoList* GeoOffsetSplitChainsUnboxed(GeoList* edges, bool closed, double d, GeoList* working)
{
    return splitChains(edges, closed, d, working, false);
}

namespace
{
// The unit direction of a line edge's curve (GeoVectorNormalize(p2 - p1)), where the line
// has one, worked out once for the turns at both its ends and its offset.
// trimmed: the line's offset is trimmed at a concave joint, its box taken after that.
struct LineUnit
{
    GeoPoint u;
    bool known;
    bool trimmed = false;
};

LineUnit lineUnit(const GeoEdge* e)
{
    const GeoCurve* c = e->curve;
    LineUnit r{{}, false, false};
    if (c && c->type == GEO_LINE && c->data)
    {
        const auto* l = static_cast<const GeoLineData*>(c->data);
        r.known = GeoVectorNormalize(GeoVectorSub(l->p2, l->p1), &r.u);
    }
    return r;
}

// GeoEdgeConvexityGivenInline from the joint's tangents, the unit ones of lines taken as
// known: a line's end tangents are its p2 - p1, negated when it runs backwards, and the
// unit of a negated vector is the negated unit.
int convexityOf(GeoEdge* a, const GeoEdge* b, const Joint& j, const LineUnit& ua, const LineUnit& ub)
{
    if (!ua.known || !ub.known || geo_detail::g_convexityTrace)
        return GeoEdgeConvexityGivenInline(a, b, j.ta, j.tb);
    const GeoPoint t1 = a->direction == -1 ? GeoVectorNegate(ua.u) : ua.u;
    const GeoPoint t2 = b->direction == -1 ? GeoVectorNegate(ub.u) : ub.u;
    // GeoConvexityOfPlainTurn past its normalisations
    const double sn = t1.x * t2.y - t1.y * t2.x, z = GEO_CONVEXITY_THRESHOLD;
    int cv = -1;
    if (sn == z || sn == -z)
        cv = GEO_CONVEXITY_TANGENT;
    else if (sn > z)
        cv = GEO_CONVEXITY_CONVEX;
    else if (sn < -z)
        cv = GEO_CONVEXITY_CONCAVE;
    else if (GeoVectorDot(t1, t2) >= 0)
        cv = GEO_CONVEXITY_TANGENT;
    if (cv == -1)
        return GeoEdgeConvexityGiven(a, b, j.ta, j.tb);
    a->convexity = cv;
    return cv;
}

// A concave joint of two lines whose offsets cross inside both: a to end and b to start at x.
struct ConcaveTrim
{
    GeoEdge* a;
    GeoEdge* b;
    GeoPoint x;
};

// A line edge's curve points once offset in place by d (a magnitude), u its unit.
void offsetLinePoints(const GeoEdge* e, GeoPoint u, double d, GeoPoint* p1, GeoPoint* p2)
{
    const auto* l = static_cast<const GeoLineData*>(e->curve->data);
    const double s = e->direction == -1 ? -d : d;
    const GeoPoint v{s * u.y, -s * u.x};
    *p1 = {l->p1.x + v.x, l->p1.y + v.y};
    *p2 = {l->p2.x + v.x, l->p2.y + v.y};
}

bool wholeLine(const GeoEdge* e)
{
    const GeoCurve* c = e->curve;
    return c && c->type == GEO_LINE && c->data && c->start.t == 0 && c->end.t == 1 &&
           (e->direction == 1 || e->direction == -1);
}

// Where the offsets by d (a magnitude) of lines a and b (units ua, ub) cross at a concave
// joint, as the crossing finder works the point out, unless they are near parallel: with
// the point's parameters on both as they run (0 at the start, 1 at the end), and the
// parameter spans of the margin kept from their ends. Everything of a's offset past the
// point, and of b's before it, lies nearer than d to the other's source edge.
struct ConcaveMeet
{
    GeoPoint x;
    double sa, sb, ma, mb;

    // The point lies inside both, a's offset kept from aStart and b's up to bEnd.
    bool inside(double aStart, double bEnd) const
    {
        return sa > aStart + ma && sa < 1 - ma && sb > mb && sb < bEnd - mb;
    }
};

bool concaveMeet(const GeoEdge* a, const GeoEdge* b, GeoPoint ua, GeoPoint ub, double d, ConcaveMeet* m)
{
    if (!wholeLine(a) || !wholeLine(b))
        return false;
    GeoPoint a1, a2, b1, b2;
    offsetLinePoints(a, ua, d, &a1, &a2);
    offsetLinePoints(b, ub, d, &b1, &b2);
    // as the crossing finder's line pairs
    const GeoPoint d1{a2.x - a1.x, a2.y - a1.y}, d2{b2.x - b1.x, b2.y - b1.y};
    const GeoPoint w{b1.x - a1.x, b1.y - a1.y};
    const double c = d1.x * d2.y - d1.y * d2.x;
    // lengths for the margins and the parallel test only, which need no care for overflow
    const double l1 = std::sqrt(d1.x * d1.x + d1.y * d1.y), l2 = std::sqrt(d2.x * d2.x + d2.y * d2.y);
    constexpr double minSine = 1e-3;
    if (!(std::fabs(c) > minSine * l1 * l2))
        return false;
    const double ta = (w.x * d2.y - w.y * d2.x) / c, tb = (w.x * d1.y - w.y * d1.x) / c;
    const GeoPoint p{a1.x + ta * d1.x, a1.y + ta * d1.y};
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(ta) || !std::isfinite(tb))
        return false;
    const double margin = 100 * GeoTolT();
    *m = ConcaveMeet{p, a->direction == -1 ? 1 - ta : ta, b->direction == -1 ? 1 - tb : tb, margin / l1,
                     margin / l2};
    return true;
}

// The trims' points set, then the box of each line they touch taken once, in chain order
// (a line trimmed at both ends is the b of one trim and the a of the next).
void applyTrims(const std::vector<ConcaveTrim>& trims)
{
    for (size_t i = 0; i < trims.size(); ++i)
    {
        const ConcaveTrim& t = trims[i];
        auto* la = static_cast<GeoLineData*>(t.a->curve->data);
        auto* lb = static_cast<GeoLineData*>(t.b->curve->data);
        (t.a->direction == -1 ? la->p1 : la->p2) = t.x;
        (t.b->direction == -1 ? lb->p2 : lb->p1) = t.x;
        t.a->curve->box = GeoLineRangeBox(la, t.a->curve->start.t, t.a->curve->end.t);
        // b's end moves with the next trim when b is its a
        if (i + 1 == trims.size() || trims[i + 1].a != t.b)
            t.b->curve->box = GeoLineRangeBox(lb, t.b->curve->start.t, t.b->curve->end.t);
    }
}

// a's offset made to end, b's to start, at the trim's point.
void applyTrim(const ConcaveTrim& t)
{
    auto* la = static_cast<GeoLineData*>(t.a->curve->data);
    auto* lb = static_cast<GeoLineData*>(t.b->curve->data);
    (t.a->direction == -1 ? la->p1 : la->p2) = t.x;
    (t.b->direction == -1 ? lb->p2 : lb->p1) = t.x;
    t.a->curve->box = GeoLineRangeBox(la, t.a->curve->start.t, t.a->curve->end.t);
    t.b->curve->box = GeoLineRangeBox(lb, t.b->curve->start.t, t.b->curve->end.t);
}

// Offsets one chain by its distance; `failed` is set once any chain's edge offset failed,
// after which every chain is chained again (`rechain`, which may put pieces before the
// chain's node and remove it). units, when given, holds one entry per edge of the chain in
// order.
// trims, when given, are the chain's concave joints to trim once its lines are offset.
void offsetChain(GeoList* chains, GeoListNode* n, double d, int style, const GeoList* working, bool& failed,
                 const LineUnit* units = nullptr, const std::vector<ConcaveTrim>* trims = nullptr)
{
    auto* chain = static_cast<GeoLoop*>(n->data);
    const double cd = std::fabs(GeoOffsetWorkingDistance(working, chain, d));
    if (!chain->edges && !(chain->edges = GeoListNew()))
        return;
    // Edges whose offset is one curve are offset where they lie; from the first that is
    // not, the chain's edges go over to a new list, moved with their nodes or made anew.
    GeoListNode* en = chain->edges->first;
    size_t at = 0;
    CornerMemo memo;
    // a trimmed line's box is taken once it is trimmed
    auto inPlace = [units, &at, cd, style, &memo](GeoEdge* e)
    {
        const LineUnit* u = units ? &units[at] : nullptr;
        ++at;
        return offsetInPlace(e, cd, style, u && u->known ? &u->u : nullptr, &memo, !(u && u->trimmed));
    };
    while (en && inPlace(static_cast<GeoEdge*>(en->data)))
        en = en->next;
    // the trimmed joints' lines are always offset in place
    auto trim = [trims]
    {
        if (trims)
            applyTrims(*trims);
    };
    if (!en && !failed)
    {
        trim();
        attach(chain, chain->edges);
        return;
    }
    GeoList made{nullptr, nullptr, 0}; // the offset edges, before they go into the chain's list
    while (chain->edges->first != en)
        moveNode(chain->edges, chain->edges->first, &made);
    bool ok = true;
    if (en)
    {
        // this one is not offset in place (and untouched)
        GeoListNode* following = en->next;
        ok = GeoOffsetEdge(static_cast<GeoEdge*>(en->data), cd, style, &made);
        en = following;
    }
    for (; en;)
    {
        GeoListNode* following = en->next;
        auto* e = static_cast<GeoEdge*>(en->data);
        if (inPlace(e))
            moveNode(chain->edges, en, &made);
        else
            ok = GeoOffsetEdge(e, cd, style, &made) && ok;
        en = following;
    }
    trim();
    failed = failed || !ok;
    if (!failed)
    {
        // the chain keeps its list, now holding the offset edges
        GeoListForEach(chain->edges, freeEdge);
        GeoListClear(chain->edges);
        *chain->edges = made;
        attach(chain, chain->edges);
    }
    else if (GeoList* pool = GeoListNew())
    {
        *pool = made;
        rechain(chains, n, pool);
    }
    else
    {
        GeoListForEach(&made, freeEdge);
        GeoListClear(&made);
    }
}

// Closes the small gaps within the offset chains in list order, then between each chain
// and the next and from the last back to the first, and takes every chain's box and
// closedness once no gap closing is left to touch it. A chain is visited as soon as it is
// offset, while its records are at hand: closing a gap reads and changes only its two
// edges, so the order among chains does not matter.
struct GapCloser
{
    double g;
    GeoEdge* prevLast = nullptr;
    GeoEdge* firstFirst = nullptr;
    GeoLoop* prevChain = nullptr;
    GeoLoop* firstChain = nullptr;

    void visit(GeoLoop* chain)
    {
        if (!chain->edges || !chain->edges->count)
            return;
        for (GeoListNode* en = chain->edges->first; en && en->next; en = en->next)
            joinEdges(static_cast<GeoEdge*>(en->data), static_cast<GeoEdge*>(en->next->data), g);
        auto* first = static_cast<GeoEdge*>(chain->edges->first->data);
        if (prevLast)
        {
            joinEdges(prevLast, first, g);
            if (prevChain != firstChain)
                chainBoxAndClosed(prevChain);
        }
        if (!firstFirst)
        {
            firstFirst = first;
            firstChain = chain;
        }
        prevLast = static_cast<GeoEdge*>(chain->edges->last->data);
        prevChain = chain;
    }

    void finish()
    {
        if (prevLast && firstFirst)
            joinEdges(prevLast, firstFirst, g);
        if (prevChain && prevChain != firstChain)
            chainBoxAndClosed(prevChain);
        if (firstChain)
            chainBoxAndClosed(firstChain);
    }
};
} // namespace

void GeoOffsetChains(GeoList* chains, double d, int style, const GeoList* working)
{
    bool failed = false;
    GapCloser gaps{d * GEO_CONVEXITY_THRESHOLD};
    GeoListNode* visited = nullptr; // the last node whose chain is final and visited
    for (GeoListNode* n = chains->first; n;)
    {
        GeoListNode* next = n->next;
        offsetChain(chains, n, d, style, working, failed);
        // every chain before `next` is final now (pieces of a failed chain come before it)
        for (GeoListNode* c = visited ? visited->next : chains->first; c != next; c = c->next)
        {
            gaps.visit(static_cast<GeoLoop*>(c->data));
            visited = c;
        }
        n = next;
    }
    gaps.finish();
}

namespace
{
// splitChains without distance records, unboxed, with every chain offset (offsetChain) and
// its gaps closed (GapCloser) as soon as it is split, while its records are at hand: the
// chains of GeoOffsetChains after it. The joint of the last edge with the first is
// classified, and its corner made, before the first chain is offset; the last edge's
// convexity is written there only.
GeoList* splitAndOffsetChains(GeoList* edges, bool closed, double d, int style)
{
    GeoList* chains = GeoListNew();
    GeoList* current = GeoListNew();
    if (!chains || !current)
    {
        GeoListDelete(current);
        return chains;
    }
    GeoEdge* a = nullptr;
    GeoEdge* firstEdge = static_cast<GeoEdge*>(GeoListFirstData(edges));
    GeoEdge* closing = nullptr;
    // the closing joint's trim, made when the source gives one chain
    std::optional<ConcaveMeet> closingMeet;
    if (closed && edges->count >= 2)
    {
        auto* last = static_cast<GeoEdge*>(edges->last->data);
        const Joint j(last, firstEdge);
        const int cv = GeoEdgeConvexityGivenInline(last, firstEdge, j.ta, j.tb);
        if (cv == GEO_CONVEXITY_CONVEX)
            closing = cornerEdge(last, firstEdge, j);
        else if (cv == GEO_CONVEXITY_CONCAVE && g_trimConcaveJoints)
        {
            const LineUnit ul = lineUnit(last), uf = lineUnit(firstEdge);
            ConcaveMeet m{};
            if (ul.known && uf.known && concaveMeet(last, firstEdge, ul.u, uf.u, d, &m))
                closingMeet = m;
        }
    }
    // where the offsets of a and of the first edge keep from and to, as they run
    double aStart = 0, firstEnd = 1;
    bool failed = false;
    GapCloser gaps{d * GEO_CONVEXITY_THRESHOLD};
    GeoListNode* visited = nullptr; // the last node whose chain is final and visited
    // one per edge of `current`, in order
    std::vector<LineUnit> units;
    std::vector<ConcaveTrim> trims; // of `current`
    auto finish = [&](GeoList* list)
    {
        GeoLoop* chain = newChain(list, d, d, false, nullptr, false);
        GeoListNode* node = chain ? append(chains, chain) : nullptr;
        if (!node)
            return;
        // a chain whose list could not be kept makes no use of the units
        const bool aligned = chain->edges && size_t(chain->edges->count) == units.size();
        offsetChain(chains, node, d, style, nullptr, failed, aligned ? units.data() : nullptr, &trims);
        units.clear();
        trims.clear();
        for (GeoListNode* c = visited ? visited->next : chains->first; c; c = c->next)
        {
            gaps.visit(static_cast<GeoLoop*>(c->data));
            visited = c;
        }
    };
    LineUnit ua{{}, false, false};
    UnitMemo unitMemo;
    while (edges->count)
    {
        GeoListNode* bn = edges->first;
        auto* b = static_cast<GeoEdge*>(bn->data);
        LineUnit ub = lineUnit(b);
        double bStart = 0;
        if (a)
        {
            const Joint j(a, b);
            const int cv = convexityOf(a, b, j, ua, ub);
            ConcaveMeet m{};
            if (cv == GEO_CONVEXITY_CONCAVE && g_trimConcaveJoints && ua.known && ub.known &&
                concaveMeet(a, b, ua.u, ub.u, d, &m) && m.inside(aStart, 1))
            {
                // the chain runs on through the offsets' crossing
                trims.push_back({a, b, m.x});
                units.back().trimmed = true;
                ub.trimmed = true;
                bStart = m.sb;
                if (a == firstEdge)
                    firstEnd = m.sa;
            }
            else if (cv == GEO_CONVEXITY_CONCAVE)
            {
                finish(current);
                current = GeoListNew();
                if (!current)
                    break;
            }
            else if (cv == GEO_CONVEXITY_CONVEX)
            {
                // addCorner
                if (GeoEdge* c = cornerEdgeMemo(a, b, j, unitMemo); c && append(current, c))
                    units.push_back({{}, false, false});
                else
                    GeoEdgeFree(c);
                a->convexity = GEO_CONVEXITY_TANGENT;
            }
        }
        moveNode(edges, bn, current); // the edge keeps its node
        units.push_back(ub);
        a = b;
        ua = ub;
        aStart = bStart;
    }
    if (!current)
    {
        GeoEdgeFree(closing);
        gaps.finish();
        return chains;
    }
    if (closing)
    {
        if (append(current, closing))
            units.push_back({{}, false, false});
        else
            GeoEdgeFree(closing);
    }
    finish(current);
    // one chain, every other concave joint trimmed: the closing one too, and it is closed
    if (closingMeet && !failed && chains->count == 1 && closingMeet->inside(aStart, firstEnd))
        applyTrim({a, firstEdge, closingMeet->x});
    gaps.finish();
    return chains;
}
} // namespace

GeoList* GeoOffsetRawChains(const GeoLoop* s, double d, int style)
{
    GeoList* edges = GeoOffsetCopyEdges(s, nullptr, nullptr);
    GeoList* chains = edges ? splitAndOffsetChains(edges, s->closed, d, style) : nullptr;
    GeoListDelete(edges);
    return chains;
}

void GeoOffsetBridgeChains(GeoList* chains, bool closed, double d, int style, const GeoList* working)
{
    if (!chains || !chains->count)
        return;
    std::vector<GeoLoop*> v;
    for (GeoListNode* n = chains->first; n; n = n->next)
        if (static_cast<GeoLoop*>(n->data)->edges && static_cast<GeoLoop*>(n->data)->edges->count)
            v.push_back(static_cast<GeoLoop*>(n->data));
    const size_t count = v.size();
    for (size_t i = 0; i + 1 < count + (closed && count >= 2 ? 1 : 0); ++i)
    {
        GeoLoop* a = v[i];
        GeoLoop* b = v[(i + 1) % count];
        bridge(a, b, std::fabs(GeoOffsetWorkingDistance(working, a, d)),
               std::fabs(GeoOffsetWorkingDistance(working, b, d)), style);
    }
    // Chains that now run on into each other become one.
    for (GeoListNode* n = chains->first; n && n->next;)
    {
        auto* a = static_cast<GeoLoop*>(n->data);
        auto* b = static_cast<GeoLoop*>(n->next->data);
        if (a->edges && a->edges->count && b->edges && b->edges->count && runsInto(a, b))
        {
            GeoLoopJoin(a, b);
            GeoListRemoveNode(chains, n->next);
            GeoLoopFreeCrossings(b);
            GeoLoopFree(b);
            continue;
        }
        n = n->next;
    }
    if (closed && chains->count >= 2)
    {
        auto* last = static_cast<GeoLoop*>(chains->last->data);
        auto* first = static_cast<GeoLoop*>(chains->first->data);
        if (runsInto(last, first))
        {
            GeoLoopJoin(last, first);
            GeoListRemoveFirst(chains);
            GeoLoopFreeCrossings(first);
            GeoLoopFree(first);
        }
    }
    for (GeoListNode* n = chains->first; n; n = n->next)
        GeoLoopUpdateClosed(static_cast<GeoLoop*>(n->data));
}
