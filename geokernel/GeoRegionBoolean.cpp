// Region booleans: both operands are cut at their mutual intersections, every piece is
// classified against the other operand, and the pieces that bound the result are chained
// into new regions.
#include "geokernel/GeoRegionBoolean.h"

#include "geokernel/GeoCurve.h"
#include "geokernel/GeoCurveJoin.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoIntersect.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoLoopBuild.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoPointSide.h"
#include "geokernel/GeoRegion.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace
{

enum class Op
{
    Union,
    Intersection,
    Difference
};

struct Fragment
{
    GeoEdge* source;
    GeoCurve* curve; // owned until handed to the result
    GeoCurve* handed;
    int tag;
};

enum FragmentClass
{
    UNCLASSIFIED,
    INSIDE,
    OUTSIDE,
    SAME,
    OPPOSITE
};

struct Split
{
    GeoRegion* region;
    std::vector<Fragment> fragments;
    std::vector<int> cls;
};

// Where a region's edges lie, sorted by the left side of their boxes, for the pair
// searches of the weld and the cut.
struct EdgeIndex
{
    std::vector<GeoEdge*> edges;
    std::vector<double> xmin;
    double widest = 0;
    explicit EdgeIndex(const GeoRegion* r)
    {
        for (GeoListNode* ln = r->loops->first; ln; ln = ln->next)
            for (GeoListNode* en = static_cast<GeoLoop*>(ln->data)->edges->first; en; en = en->next)
                if (static_cast<GeoEdge*>(en->data)->curve)
                    edges.push_back(static_cast<GeoEdge*>(en->data));
        std::sort(edges.begin(), edges.end(),
                  [](const GeoEdge* a, const GeoEdge* b) { return a->curve->box.xmin < b->curve->box.xmin; });
        for (const GeoEdge* e : edges)
        {
            xmin.push_back(e->curve->box.xmin);
            widest = std::max(widest, e->curve->box.xmax - e->curve->box.xmin);
        }
    }
    // Every edge whose box meets `box` widened by m, in index order.
    template <class F> void near(const GeoBox& box, double m, F fn) const
    {
        const double lo = box.xmin - m - widest, hi = box.xmax + m;
        auto it = std::lower_bound(xmin.begin(), xmin.end(), lo);
        for (size_t i = size_t(it - xmin.begin()); i < edges.size() && xmin[i] <= hi; ++i)
        {
            const GeoBox& b = edges[i]->curve->box;
            if (b.xmax >= box.xmin - m && b.ymin <= box.ymax + m && b.ymax >= box.ymin - m)
                fn(edges[i]);
        }
    }
};

// Frees edges shorter than 100 T and joins their neighbours across the gap.
void cleanUp(GeoRegion* r)
{
    const double minLength = 100 * GeoTolT();
    for (GeoListNode* ln = r->loops->first; ln; ln = ln->next)
    {
        auto* loop = static_cast<GeoLoop*>(ln->data);
        GeoList* edges = loop->edges;
        for (GeoListNode* n = edges->first; n && edges->count > 1;)
        {
            GeoListNode* next = n->next;
            auto* e = static_cast<GeoEdge*>(n->data);
            if (e->curve && GeoCurveLength(e->curve) < minLength)
            {
                GeoListNode* prevNode = n->prev ? n->prev : (loop->closed ? edges->last : nullptr);
                GeoListNode* nextNode = next ? next : (loop->closed ? edges->first : nullptr);
                GeoListRemoveNode(edges, n);
                GeoEdgeFree(e);
                if (prevNode && nextNode && prevNode != n && nextNode != n && prevNode != nextNode)
                {
                    auto* p = static_cast<GeoEdge*>(prevNode->data);
                    auto* q = static_cast<GeoEdge*>(nextNode->data);
                    GeoCurvesJoin(p->curve, p->direction, q->curve, q->direction);
                }
                // the edge after a removed one is not tested itself
                n = next ? next->next : nullptr;
                continue;
            }
            n = next;
        }
        GeoLoopUpdateBox(loop);
    }
}

// Rebuilds an edge so that its running start (atStart) or end lies at x.
void moveEdgeEnd(GeoEdge* e, bool atStart, GeoPoint x)
{
    GeoPoint s, f;
    if (!GeoEdgeStartPoint(e, &s) || !GeoEdgeEndPoint(e, &f))
        return;
    (atStart ? s : f) = x;
    GeoCurve* n = nullptr;
    if (e->curve->type == GEO_LINE)
    {
        n = GeoLineNew(s, f);
    }
    else if (e->curve->type == GEO_ARC)
    {
        GeoPoint m;
        if (GeoEdgeMidPoint(e, &m))
            n = GeoArc3Points(s, m, f);
    }
    if (!n)
        return;
    GeoEdgeSetCurve(e, n);
    e->direction = 1;
}

// Moves the joints of r lying within T of the other region onto it: first onto the start
// points of its edges, then onto its edges.
void weld(GeoRegion* r, const EdgeIndex& other)
{
    const double T = GeoTolT();
    for (GeoListNode* ln = r->loops->first; ln; ln = ln->next)
    {
        auto* loop = static_cast<GeoLoop*>(ln->data);
        GeoList* edges = loop->edges;
        for (GeoListNode* n = edges->first; n; n = n->next)
        {
            GeoListNode* nn = n->next ? n->next : (loop->closed && edges->count > 1 ? edges->first : nullptr);
            if (!nn)
                continue;
            auto* a = static_cast<GeoEdge*>(n->data);
            auto* b = static_cast<GeoEdge*>(nn->data);
            GeoPoint j;
            if (!GeoEdgeEndPoint(a, &j))
                continue;
            GeoBox box;
            GeoBoxSetPoint(&box, j);
            bool found = false;
            GeoPoint target = j;
            other.near(box, T,
                       [&](GeoEdge* f)
                       {
                           GeoPoint s;
                           if (!found && GeoEdgeStartPoint(f, &s) && GeoPointDistance(s, j) <= T)
                           {
                               found = true;
                               target = s;
                           }
                       });
            if (!found)
            {
                other.near(box, T,
                           [&](GeoEdge* f)
                           {
                               GeoParam p;
                               GeoPoint foot;
                               if (!found && GeoCurveLocatePoint(f->curve, j, &p, &foot) &&
                                   GeoPointDistance(foot, j) <= T)
                               {
                                   found = true;
                                   target = foot;
                               }
                           });
            }
            if (found && (target.x != j.x || target.y != j.y))
            {
                moveEdgeEnd(a, false, target);
                moveEdgeEnd(b, true, target);
            }
        }
        GeoLoopUpdateBox(loop);
    }
}

// Cuts every edge of s at its intersections with the edges of the other region.
void cut(Split* s, const EdgeIndex& other)
{
    const double P = GeoTolP(), T = GeoTolT(), minLength = 10 * T;
    GeoList* hits = GeoListNew();
    if (!hits)
        return;
    std::vector<GeoParam> params;
    for (GeoListNode* ln = s->region->loops->first; ln; ln = ln->next)
    {
        for (GeoListNode* en = static_cast<GeoLoop*>(ln->data)->edges->first; en; en = en->next)
        {
            auto* e = static_cast<GeoEdge*>(en->data);
            if (!e->curve)
                continue;
            params.clear();
            other.near(e->curve->box, P,
                       [&](GeoEdge* f)
                       {
                           if (GeoCurvesIntersect(e->curve, f->curve, hits) > 0)
                               for (GeoListNode* h = hits->first; h; h = h->next)
                                   params.push_back(static_cast<GeoIntersection*>(h->data)->param1);
                           for (GeoListNode* h = hits->first; h; h = h->next)
                               GeoFree(h->data);
                           GeoListClear(hits);
                       });
            std::sort(params.begin(), params.end(),
                      [](const GeoParam& x, const GeoParam& y) { return x.t < y.t; });
            GeoParam from = e->curve->start;
            params.push_back(e->curve->end);
            for (const GeoParam& to : params)
            {
                // distinct cut points only; a span of P in parameter can be a long stretch
                // of an arc, and skipping it would leave a gap in the result
                if (to.t - from.t <= T || to.t > e->curve->end.t || to.t < e->curve->start.t)
                    continue;
                GeoCurve* piece = GeoCurveSubCopy(e->curve, &from, &to);
                from = to;
                if (!piece)
                    continue;
                if (GeoCurveLength(piece) <= minLength)
                {
                    GeoCurveFree(piece);
                    continue;
                }
                s->fragments.push_back(Fragment{e, piece, nullptr, 117});
            }
        }
    }
    s->cls.assign(s->fragments.size(), UNCLASSIFIED);
    GeoListFree(hits, GeoFree);
}

bool runningTangent(const Fragment& f, const GeoParam& p, GeoPoint* t)
{
    GeoPoint d;
    if (!GeoCurveTangentAtParam(f.curve, &p, &d))
        return false;
    *t = f.source->direction == -1 ? GeoVectorNegate(d) : d;
    return true;
}

void classify(Split* s, Split* other)
{
    const double T = GeoTolT();
    std::vector<const GeoCurve*> otherCurves;
    otherCurves.reserve(other->fragments.size());
    for (const Fragment& f : other->fragments)
        otherCurves.push_back(f.curve);
    for (size_t i = 0; i < s->fragments.size(); ++i)
    {
        if (s->cls[i] != UNCLASSIFIED)
            continue;
        Fragment& f = s->fragments[i];
        GeoParam sp{f.curve->start.t + 0.3275471 * (f.curve->end.t - f.curve->start.t), 0, 0};
        GeoCurveFixIndex(f.curve, &sp);
        GeoPoint sample;
        if (!GeoCurvePointAtParam(f.curve, &sp, &sample))
            continue;
        const int side = GeoCurveArraySide(otherCurves.data(), int(otherCurves.size()), sample);
        if (side == GEO_SIDE_INSIDE)
        {
            s->cls[i] = INSIDE;
        }
        else if (side == GEO_SIDE_OUTSIDE)
        {
            s->cls[i] = OUTSIDE;
        }
        else if (side == GEO_SIDE_ON)
        {
            GeoParam mid;
            GeoPoint m;
            if (!GeoCurveMiddleParam(f.curve, &mid) || !GeoCurvePointAtParam(f.curve, &mid, &m))
                continue;
            int twin = -1;
            double best = 1.0;
            GeoParam twinParam{};
            GeoBox box;
            GeoBoxSetPoint(&box, m);
            for (size_t j = 0; j < other->fragments.size(); ++j)
            {
                if (other->cls[j] != UNCLASSIFIED ||
                    !GeoBoxesTouchMargin(&other->fragments[j].curve->box, &box, 200 * T))
                    continue;
                GeoParam p;
                double d;
                if (GeoCurveFindPointNear(other->fragments[j].curve, m, 200 * T, &p, &d) && d < best)
                {
                    best = d;
                    twin = int(j);
                    twinParam = p;
                }
            }
            if (twin < 0)
                continue;
            GeoPoint t1, t2;
            if (!runningTangent(f, mid, &t1) ||
                !runningTangent(other->fragments[size_t(twin)], twinParam, &t2))
                continue;
            const int c = GeoVectorDot(t1, t2) > 0 ? SAME : OPPOSITE;
            s->cls[i] = c;
            other->cls[size_t(twin)] = c;
        }
    }
}

void freeCurve(void* d)
{
    GeoCurveFree(static_cast<GeoCurve*>(d));
}

GeoList* pairOperation(const GeoRegion* ra, const GeoRegion* rb, Op op, GeoList* regions)
{
    GeoList* out = regions ? regions : GeoListNew();
    if (!out || !ra || !rb || !ra->loops || !rb->loops)
        return out;
    // the steps below snap and cut the boundaries: work on copies
    GeoRegion* a = GeoRegionCopy(ra);
    GeoRegion* b = GeoRegionCopy(rb);
    if (!a || !b)
    {
        GeoRegionFree(a);
        GeoRegionFree(b);
        return out;
    }
    cleanUp(a);
    cleanUp(b);
    {
        const EdgeIndex ib(b);
        weld(a, ib);
    }
    {
        const EdgeIndex ia(a);
        weld(b, ia);
    }
    Split sa{a, {}, {}}, sb{b, {}, {}};
    {
        const EdgeIndex ib(b), ia(a);
        cut(&sa, ib);
        cut(&sb, ia);
    }
    {
        GeoToleranceScope fine(0.01 * GeoTolT());
        classify(&sa, &sb);
        classify(&sb, &sa);
    }
    GeoList* curves = GeoListNew();
    std::unordered_map<const GeoCurve*, uint32_t> flags;
    const auto take = [&](Split& s, int wanted)
    {
        for (size_t i = 0; i < s.fragments.size(); ++i)
        {
            Fragment& f = s.fragments[i];
            if (s.cls[i] != wanted || !f.curve || !curves || !GeoListAppend(curves, f.curve))
                continue;
            flags[f.curve] = f.source->flags;
            f.handed = f.curve;
            f.curve = nullptr;
        }
    };
    switch (op)
    {
    case Op::Union:
        take(sa, OUTSIDE);
        take(sb, OUTSIDE);
        take(sa, SAME);
        break;
    case Op::Intersection:
        take(sa, INSIDE);
        take(sb, INSIDE);
        take(sa, SAME);
        break;
    case Op::Difference:
        take(sa, OUTSIDE);
        take(sb, INSIDE);
        take(sa, OPPOSITE);
        break;
    }
    for (Split* s : {&sa, &sb})
        for (Fragment& f : s->fragments)
            GeoCurveFree(f.curve);
    if (curves && curves->count > 0)
    {
        GeoListNode* before = out->last;
        GeoRegionsFromCurves(curves, nullptr, 10 * GeoTolT(), out);
        for (GeoListNode* rn = before ? before->next : out->first; rn; rn = rn->next)
            for (GeoListNode* ln = static_cast<GeoRegion*>(rn->data)->loops->first; ln; ln = ln->next)
                for (GeoListNode* en = static_cast<GeoLoop*>(ln->data)->edges->first; en; en = en->next)
                {
                    auto* e = static_cast<GeoEdge*>(en->data);
                    const auto it = flags.find(e->curve);
                    if (it != flags.end())
                        e->flags = it->second;
                }
    }
    GeoListFree(curves, freeCurve);
    GeoRegionFree(a);
    GeoRegionFree(b);
    return out;
}

bool outerBoxesTouch(const GeoRegion* r, const GeoRegion* s)
{
    const GeoLoop* a = GeoRegionOuterLoop(r);
    const GeoLoop* b = GeoRegionOuterLoop(s);
    return a && b && GeoBoxesTouch(&a->box, &b->box);
}

int compareEdgeCount(const void* a, const void* b)
{
    const int na = GeoRegionEdgeCount(static_cast<const GeoRegion*>(a));
    const int nb = GeoRegionEdgeCount(static_cast<const GeoRegion*>(b));
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

GeoList* copiesOf(const GeoList* regions)
{
    GeoList* list = GeoListNew();
    if (list && regions)
        for (GeoListNode* n = regions->first; n; n = n->next)
            if (GeoRegion* c = GeoRegionCopy(static_cast<GeoRegion*>(n->data)))
                GeoListAppend(list, c);
    return list;
}

} // namespace

GeoList* GeoRegionUnionPair(const GeoRegion* a, const GeoRegion* b, GeoList* regions)
{
    return pairOperation(a, b, Op::Union, regions);
}

GeoList* GeoRegionIntersectionPair(const GeoRegion* a, const GeoRegion* b, GeoList* regions)
{
    return pairOperation(a, b, Op::Intersection, regions);
}

GeoList* GeoRegionDifferencePair(const GeoRegion* a, const GeoRegion* b, GeoList* regions)
{
    return pairOperation(a, b, Op::Difference, regions);
}

GeoList* GeoRegionIntersect(const GeoRegion* a, const GeoList* B, GeoList* regions)
{
    GeoList* out = regions ? regions : GeoListNew();
    if (out && B)
        for (GeoListNode* n = B->first; n; n = n->next)
            GeoRegionIntersectionPair(a, static_cast<GeoRegion*>(n->data), out);
    return out;
}

GeoList* GeoRegionsUnion(GeoList* list, GeoList* regions)
{
    GeoList* out = regions ? regions : GeoListNew();
    if (!out || !list)
        return out;
    // A union of two regions that gives three or more pieces puts them all back; it can
    // only come from degenerate input, so after as many of those as there were regions
    // the extra pieces go straight to the result instead of being merged again.
    int splitsLeft = list->count;
    while (list->count > 1)
    {
        GeoListBubbleSort(list, compareEdgeCount);
        auto* r = static_cast<GeoRegion*>(list->first->data);
        bool merged = false;
        for (GeoListNode* n = list->first->next; n && !merged; n = n->next)
        {
            auto* s = static_cast<GeoRegion*>(n->data);
            if (!outerBoxesTouch(r, s))
                continue;
            GeoList* u = GeoRegionUnionPair(r, s, nullptr);
            const int count = GeoListCount(u);
            if (count == 0 || count == 2)
            {
                GeoRegionListFree(u);
                continue;
            }
            GeoListRemoveNode(list, n);
            GeoListRemoveFirst(list);
            GeoRegionFree(r);
            GeoRegionFree(s);
            bool extraToResult = count > 2 && splitsLeft-- <= 0;
            GeoListNode* first = u->first;
            for (GeoListNode* p = u->last; p; p = p->prev)
            {
                if (p != first && extraToResult)
                    GeoListAppend(out, p->data);
                else
                    GeoListAdd(list, p->data, true);
            }
            GeoListDelete(u);
            merged = true;
        }
        if (!merged)
        {
            GeoListRemoveFirst(list);
            GeoListAppend(out, r);
        }
    }
    while (list->count > 0)
    {
        GeoListAppend(out, list->first->data);
        GeoListRemoveFirst(list);
    }
    return out;
}

GeoList* GeoRegionUnionEach(const GeoRegion* a, const GeoList* B, GeoList* regions)
{
    GeoList* out = regions ? regions : GeoListNew();
    if (!out || !a)
        return out;
    GeoList* current = GeoListNew();
    if (!current)
        return out;
    if (GeoRegion* c = GeoRegionCopy(a))
        GeoListAppend(current, c);
    if (B)
    {
        for (GeoListNode* n = B->first; n && current->count > 0; n = n->next)
        {
            auto* first = static_cast<GeoRegion*>(current->first->data);
            GeoList* next = GeoRegionUnionPair(first, static_cast<GeoRegion*>(n->data), nullptr);
            if (!next)
                break;
            // every other piece carries on unchanged
            GeoRegionFree(first);
            GeoListRemoveFirst(current);
            GeoListConcat(next, current);
            GeoListDelete(current);
            current = next;
        }
    }
    GeoListConcat(out, current);
    GeoListDelete(current);
    return out;
}

GeoList* GeoRegionSubtract(const GeoRegion* a, const GeoList* B, GeoList* regions)
{
    GeoList* out = regions ? regions : GeoListNew();
    if (!out || !a)
        return out;
    GeoList* operands = copiesOf(B);
    GeoList* united = GeoRegionsUnion(operands, nullptr);
    GeoListDelete(operands);
    GeoList* current = GeoListNew();
    if (GeoRegion* c = GeoRegionCopy(a))
        GeoListAppend(current, c);
    for (GeoListNode* u = united ? united->first : nullptr; u && current && current->count > 0; u = u->next)
    {
        GeoList* next = GeoListNew();
        if (!next)
            break;
        for (GeoListNode* p = current->first; p; p = p->next)
            GeoRegionDifferencePair(static_cast<GeoRegion*>(p->data), static_cast<GeoRegion*>(u->data), next);
        GeoRegionListFree(current);
        current = next;
    }
    GeoRegionListFree(united);
    if (current)
    {
        GeoListConcat(out, current);
        GeoListDelete(current);
    }
    return out;
}
