// Simplification of a loop: merging collinear or co-circular pieces, dropping tiny ones
// and making every joint exact.
#include "geokernel/GeoBulge.h"
#include "geokernel/GeoBulgeBox.h"
#include "geokernel/GeoConvexity.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoCurveJoin.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoLoopBoxInline.h"
#include "geokernel/GeoLoopBuild.h"
#include "geokernel/GeoLoopPlainArea.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"
#include "geokernel/GeoVectorInline.h"

#include <cmath>
#include <utility>

namespace
{

// The chord of a whole stored arc (parameters 0 to 1, from p1 to p2) when it is plainly
// longer than 2t, else 0.
double longChord(const GeoCurve* c, double t)
{
    if (c->type != GEO_ARC || !c->data || c->start.t != 0 || c->end.t != 1)
        return 0;
    const auto* d = static_cast<const GeoArcData*>(c->data);
    if (d->degenerate)
        return 0;
    const double chord = GeoPointDistance(d->p1, d->p2);
    return chord > 2 * t ? chord : 0;
}

// The length of the curve where it is compared with t: an arc whose chord is plainly longer
// than t is as good as its length. longArc tells whether that chord was taken.
struct Length
{
    double value;
    bool longArc;
};

inline Length lengthAgainst(const GeoCurve* c, double t)
{
    if (!c)
        return {0, false};
    if (c->type == GEO_LINE && c->data)
    {
        // GeoCurveLength of a line
        const auto* l = static_cast<const GeoLineData*>(c->data);
        const double a = c->start.t, b = c->end.t;
        return {GeoPointDistance(l->p1, l->p2) * (a > b ? a - b : b - a), false};
    }
    const double chord = longChord(c, t);
    return chord > 0 ? Length{chord, true} : Length{GeoCurveLength(c), false};
}

bool arcCircle(const GeoCurve* c, GeoPoint* centre, double* radius)
{
    return c->type == GEO_ARC && GeoArcGetCentre(c, centre) && GeoArcGetRadius(c, radius);
}

// mergeable past its first tests.
[[gnu::noinline]] bool mergeableCurves(const GeoEdge* a, const GeoEdge* b, double t)
{
    if (a->curve->type == GEO_ARC && b->curve->type == GEO_ARC)
    {
        GeoPoint ca, cb;
        double ra, rb;
        if (!arcCircle(a->curve, &ca, &ra) || !arcCircle(b->curve, &cb, &rb))
            return false;
        if (GeoPointDistance(ca, cb) > t || std::fabs(ra - rb) > t)
            return false;
    }
    else if (a->curve->type != GEO_LINE || b->curve->type != GEO_LINE)
    {
        return false;
    }
    GeoPoint pa, pb, ta, tb;
    if (!GeoEdgeEndPointTangent(a, &pa, &ta) || !GeoEdgeStartPointTangent(b, &pb, &tb))
        return false;
    if (GeoPointDistance(pa, pb) > t || !GeoVectorNormalize(ta, &ta) || !GeoVectorNormalize(tb, &tb))
        return false;
    return 1 - GeoVectorDot(ta, tb) < 1e-6 && std::fabs(GeoVectorCross(ta, tb)) < GEO_CONVEXITY_THRESHOLD;
}

// la and lb are the curves' lengths as compared with t.
[[gnu::always_inline]] inline bool mergeable(const GeoEdge* a, const GeoEdge* b, double t, double la,
                                             double lb)
{
    if (a->flags != b->flags || !a->curve || !b->curve)
        return false;
    if (la > t && lb > t)
        return false;
    return mergeableCurves(a, b, t);
}

GeoCurve* mergedCurve(const GeoEdge* a, const GeoEdge* b)
{
    GeoPoint s, e;
    if (!GeoEdgeStartPoint(a, &s) || !GeoEdgeEndPoint(b, &e))
        return nullptr;
    if (a->curve->type == GEO_LINE)
        return GeoLineNew(s, e);
    const GeoEdge* longer = GeoCurveLength(a->curve) >= GeoCurveLength(b->curve) ? a : b;
    GeoPoint m;
    if (!GeoEdgeMidPoint(longer, &m))
        return nullptr;
    return GeoArc3Points(s, m, e);
}

// isShort of an arc whose chord was not taken.
[[gnu::noinline]] bool isShortArc(const GeoEdge* a, double t)
{
    const GeoCurve* c = a->curve;
    GeoPoint p0, p1;
    if (!GeoCurveStartPoint(c, &p0) || !GeoCurveEndPoint(c, &p1))
        return false;
    const double chord = GeoPointDistance(p0, p1);
    if (chord > t)
        return false;
    auto* data = static_cast<GeoArcData*>(c->data);
    double e = 0;
    if (c->end.t <= 1 + GeoTolT())
    {
        e = GeoArcSubBulge(data->bulge, c->start.t, c->end.t);
    }
    else
    {
        const double sweep = GeoArcSweepBetween(data, c->start.t, c->end.t);
        e = std::tan(sweep / 4) * (data->bulge < 0 ? -1 : 1);
    }
    if (a->direction == -1)
        e = -e;
    const double P = GeoTolP();
    if (chord * e <= (1 - e * e) * P)
        return true;
    if (chord * e <= 2 * P)
        data->bulge = 0;
    return false;
}

// Drops an edge too small to matter; a barely bulging small arc is flattened instead.
// length is that of the edge's curve as compared with t (its longArc is longChord > 0).
[[gnu::always_inline]] inline bool isShort(const GeoEdge* a, double t, Length length)
{
    const GeoCurve* c = a->curve;
    if (!c)
        return true;
    if (c->type == GEO_LINE)
        return length.value <= t;
    if (c->type != GEO_ARC || length.longArc)
        return false;
    return isShortArc(a, t);
}

} // namespace

namespace
{

// Rebuilds b so that it starts exactly at x: a line from x to its end, an arc through x, its
// middle point and its end. Other curves are left as they are.
void startAt(GeoEdge* b, GeoPoint x)
{
    GeoPoint f, m;
    if (!b->curve || !GeoEdgeEndPoint(b, &f))
        return;
    GeoCurve* n = nullptr;
    if (b->curve->type == GEO_LINE)
    {
        // the line GeoLineNew(x, f) would make, written over the edge's own: its curve is
        // the edge's alone, and a line's data has the same size
        GeoCurve* c = b->curve;
        auto* l = static_cast<GeoLineData*>(c->data);
        *l = GeoLineData{x, f};
        c->start = GeoParam{0, 1, 0};
        c->end = GeoParam{1, 2, 0};
        c->box = GeoLineRangeBox(l, 0, 1); // GeoCurveUpdateBox of a line
        b->direction = 1;
        return;
    }
    if (b->curve->type == GEO_ARC && GeoEdgeMidPoint(b, &m))
        n = GeoArc3Points(x, m, f);
    if (!n)
        return;
    GeoCurveCopyUserValue(b->curve, n);
    GeoEdgeSetCurve(b, n);
    b->direction = 1;
}

// Whether the joint of a and b is exact; when it is not but lies within `within`, b is
// made to start where a ends.
void closeJoint(GeoEdge* a, GeoEdge* b, double within)
{
    GeoPoint pa, pb;
    if (GeoEdgeEndPointInline(a, &pa) && GeoEdgeStartPointInline(b, &pb) && (pa.x != pb.x || pa.y != pb.y) &&
        GeoPointDistance(pa, pb) <= within)
        startAt(b, pa);
}

// The loop's box grown while the edges are simplified, each edge's curve box taken once the
// curve is final. The first edge's start point and box open it as GeoLoopUpdateBoxInline
// does; the closing joint may still change the first and the last edge, so the boxes of the
// edges between them are kept apart and joined on at the end. That regrouping gives the
// same bits as growing edge by edge only while no coordinate in between is a zero (whose
// sign the library's fmin and fmax pick by order) or NaN: otherwise the box is grown again
// from the start.
class BoxGrowth
{
public:
    // first: the edge that will open the loop, final now (but for its start, at the end)
    void open(const GeoEdge* first) { m_first = first; }
    // an edge after the first, its curve final
    void add(const GeoEdge* e)
    {
        if (!e->curve)
            return;
        const GeoBox& b = e->curve->box;
        // no zero and no NaN among the four
        m_plain = m_plain & GeoPlainProduct(b.xmin * b.ymin * b.xmax * b.ymax);
        // kept only while plain
        if (m_any)
            GeoBoxGrowBoxPlain(&m_middle, b);
        else
            m_middle = b;
        m_any = true;
    }
    // Whether finish grows the box from the parts kept rather than walking the list.
    bool grown(const GeoLoop* loop, const GeoEdge* last) const
    {
        const GeoList* list = loop->edges;
        return m_first && m_plain && list->count >= 2 && list->first->data == m_first &&
               list->last->data == last;
    }
    // The box of the loop whose edges are first, the added ones, then last.
    void finish(GeoLoop* loop, const GeoEdge* last)
    {
        if (!grown(loop, last))
        {
            GeoLoopUpdateBoxInline(loop);
            return;
        }
        if (m_first->curve)
        {
            GeoPoint s;
            if (GeoEdgeStartPoint(m_first, &s))
                loop->box = GeoBox{s.x, s.y, s.x, s.y};
            else
                loop->box = m_first->curve->box;
            GeoBoxGrowBoxInline(&loop->box, m_first->curve->box);
        }
        if (m_any)
            GeoBoxGrowBoxInline(&loop->box, m_middle);
        if (last->curve)
            GeoBoxGrowBoxInline(&loop->box, last->curve->box);
    }

private:
    const GeoEdge* m_first = nullptr;
    GeoBox m_middle{};
    bool m_any = false;
    bool m_plain = true;
};

} // namespace

namespace
{

// The corner data an edge hands on when its loop is turned round (GeoLoopReverse).
struct Corner
{
    int convexity;
    double c0, c1;

    static Corner Of(const GeoEdge* e) { return {e->convexity, e->corner[0], e->corner[1]}; }
};

// GeoLoopReverse's change of one edge and its node: the edge takes `before`, the corner
// data of the edge before it in the old order.
void turnEdge(GeoListNode* n, GeoEdge* e, const Corner& before)
{
    std::swap(n->next, n->prev);
    e->direction = -e->direction;
    e->convexity = before.convexity == GEO_CONVEXITY_CONVEX    ? GEO_CONVEXITY_CONCAVE
                   : before.convexity == GEO_CONVEXITY_CONCAVE ? GEO_CONVEXITY_CONVEX
                                                               : before.convexity;
    e->corner[0] = before.c0;
    e->corner[1] = before.c1;
}

// GeoLoopUpdateBoxInline over a list whose nodes between the first and the last are
// turned round: the edges in their old order.
void updateBoxHalfTurned(GeoLoop* loop)
{
    GeoList* list = loop->edges;
    GeoListNode* n = list->first;
    if (const auto* e = static_cast<const GeoEdge*>(n->data); e->curve)
    {
        GeoPoint s;
        if (GeoEdgeStartPoint(e, &s))
            loop->box = GeoBox{s.x, s.y, s.x, s.y};
        else
            loop->box = e->curve->box;
    }
    for (GeoListNode* next = nullptr; n; n = next)
    {
        next = n == list->last ? nullptr : n == list->first ? n->next : n->prev;
        if (const auto* e = static_cast<const GeoEdge*>(n->data); e->curve)
            GeoBoxGrowBoxInline(&loop->box, e->curve->box);
    }
}

// GeoLoopSimplifyAddingArea; `reverse` turns the loop round in the same pass.
template <bool reverse> double simplify(GeoLoop* loop, double t, GeoLoopPlainArea* area)
{
    if (!loop || (loop->flags & GEO_LOOP_SIMPLIFIED))
    {
        if constexpr (reverse)
            GeoLoopReverse(loop);
        return 0;
    }
    loop->flags |= GEO_LOOP_SIMPLIFIED;
    GeoList* list = loop->edges;
    if (!list)
        return 0;
    // Each joint of two edges kept is made exact as soon as the second is kept: the merges
    // and drops after it read and change only the edges that follow.
    double gap = 0;
    auto joint = [&gap, t](GeoEdge* a, GeoEdge* b)
    {
        GeoPoint pa, pb;
        if (GeoEdgeEndPointInline(a, &pa) && GeoEdgeStartPointInline(b, &pb))
        {
            // an exact joint is left as it is (the join would find the same points); its
            // distance is +0, which leaves gap as it is
            if (pa.x == pb.x && pa.y == pb.y)
                return;
            // std::fmax: a distance is +0, positive or NaN, and gap starts at +0
            const double d = GeoPointDistance(pa, pb);
            if (d > gap)
                gap = d;
        }
        GeoCurvesJoin(a->curve, a->direction, b->curve, b->direction);
        // a join that cannot be worked out (curves that do not meet near the gap) leaves it
        closeJoint(a, b, std::fmax(t, GeoTolP()));
    };
    BoxGrowth box;
    const GeoEdge* last = nullptr;
    // turning round: the corner data of the last edge turned, or of the first edge
    Corner carry{};
    if (list->count >= 2)
    {
        GeoListNode* n = list->first;
        // the last edge kept before a, and its node
        GeoEdge* kept = nullptr;
        GeoListNode* keptNode = nullptr;
        // a kept edge's curve is final once its joint with the next kept edge is made (the
        // first one's start excepted); turning round, the edges between the first and the
        // last are turned then, the corner data of the one before handed on in `carry`
        const GeoEdge* firstKept = nullptr;
        auto keep = [&](GeoListNode * node) __attribute__((always_inline))
        {
            auto* e = static_cast<GeoEdge*>(node->data);
            if (!kept)
            {
                firstKept = e;
                box.open(e);
            }
            else
            {
                joint(kept, e);
                if (kept != firstKept)
                {
                    box.add(kept);
                    if (area)
                        area->add(kept);
                    if constexpr (reverse)
                    {
                        const Corner own = Corner::Of(kept);
                        turnEdge(keptNode, kept, carry);
                        carry = own;
                    }
                }
                else if constexpr (reverse)
                    carry = Corner::Of(kept);
            }
            kept = e;
            keptNode = node;
        };
        // the length of a's curve, kept while the curve stays
        Length la = lengthAgainst(static_cast<GeoEdge*>(n->data)->curve, t);
        while (n && n->next)
        {
            auto* a = static_cast<GeoEdge*>(n->data);
            auto* b = static_cast<GeoEdge*>(n->next->data);
            const Length lb = lengthAgainst(b->curve, t);
            if (mergeable(a, b, t, la.value, lb.value))
            {
                GeoCurve* m = mergedCurve(a, b);
                if (m)
                {
                    GeoEdgeSetCurve(a, m);
                    a->direction = 1;
                    GeoListRemoveNode(list, n->next);
                    GeoEdgeFree(b);
                    la = lengthAgainst(a->curve, t);
                    continue;
                }
            }
            GeoListNode* next = n->next;
            if (isShort(a, t, la))
            {
                GeoListRemoveNode(list, n);
                GeoEdgeFree(a);
            }
            else
                keep(n);
            n = next;
            la = lb;
        }
        // the last edge always stays
        if (n && kept)
        {
            keep(n);
            last = kept;
        }
    }
    if (list->count > 1)
    {
        auto* a = static_cast<GeoEdge*>(list->last->data);
        auto* b = static_cast<GeoEdge*>(list->first->data);
        GeoPoint pa, pb;
        if (GeoEdgeEndPointInline(a, &pa) && GeoEdgeStartPointInline(b, &pb) &&
            GeoPointDistance(pa, pb) <= std::fmax(t, GeoTolP()))
        {
            GeoCurvesJoin(a->curve, a->direction, b->curve, b->direction);
            closeJoint(a, b, std::fmax(t, GeoTolP()));
        }
    }
    if (last)
    {
        if (reverse && !box.grown(loop, last))
            updateBoxHalfTurned(loop);
        else
            box.finish(loop, last);
        // the first and the last edge, final now
        if (area)
        {
            area->add(static_cast<const GeoEdge*>(list->first->data));
            if (list->last != list->first)
                area->add(static_cast<const GeoEdge*>(list->last->data));
        }
    }
    else
        GeoLoopUpdateBoxInline(loop);
    GeoLoopUpdateClosed(loop);
    if (reverse && last)
    {
        // the first and the last edge turned round, and the list
        GeoListNode* first = list->first;
        GeoListNode* end = list->last;
        auto* e0 = static_cast<GeoEdge*>(first->data);
        auto* e1 = static_cast<GeoEdge*>(end->data);
        const Corner own1 = Corner::Of(e1);
        turnEdge(end, e1, carry);
        turnEdge(first, e0, own1);
        std::swap(list->first, list->last);
        if (loop->crossings)
            GeoListReverse(loop->crossings);
    }
    else if constexpr (reverse)
        GeoLoopReverse(loop);
    return gap;
}

} // namespace

double GeoLoopSimplify(GeoLoop* loop, double t)
{
    return simplify<false>(loop, t, nullptr);
}

double GeoLoopSimplifyAddingArea(GeoLoop* loop, double t, GeoLoopPlainArea* area, bool reverse)
{
    return reverse ? simplify<true>(loop, t, area) : simplify<false>(loop, t, area);
}
