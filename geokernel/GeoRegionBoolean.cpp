// Region booleans: both operands are cut at their mutual intersections, every piece is
// classified against the other operand, and the pieces that bound the result are chained
// into new regions.
#include "geokernel/GeoRegionBoolean.h"

#include "geokernel/GeoBooleanIndex.h"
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
#include <functional>
#include <optional>
#include <set>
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

// What the snap and the weld change in a region worked on in place, so that it can be put
// back exactly as it was: the curves they replace and the loop boxes.
class RegionLog
{
public:
    explicit RegionLog(GeoRegion* r)
    {
        for (GeoListNode* ln = r->loops->first; ln; ln = ln->next)
            m_boxes.push_back({static_cast<GeoLoop*>(ln->data), static_cast<GeoLoop*>(ln->data)->box});
    }
    RegionLog(const RegionLog&) = delete;
    RegionLog& operator=(const RegionLog&) = delete;
    // The replaced curves are freed: the region keeps its new ones.
    ~RegionLog()
    {
        for (const Replaced& r : m_curves)
            GeoCurveFree(r.curve);
    }

    void replace(GeoEdge* e, GeoCurve* n)
    {
        m_curves.push_back({e, e->curve, e->direction});
        e->curve = n;
    }

    // Puts the region back as it was when the log was made.
    void restore()
    {
        for (auto it = m_curves.rbegin(); it != m_curves.rend(); ++it)
        {
            GeoCurveFree(it->edge->curve);
            it->edge->curve = it->curve;
            it->edge->direction = it->direction;
        }
        m_curves.clear();
        for (const auto& [loop, box] : m_boxes)
            loop->box = box;
    }

private:
    struct Replaced
    {
        GeoEdge* edge;
        GeoCurve* curve;
        int32_t direction;
    };
    std::vector<Replaced> m_curves;
    std::vector<std::pair<GeoLoop*, GeoBox>> m_boxes;
};

// Rebuilds an edge so that its running start (atStart) or end lies at x; with a log the
// old curve is kept in it.
void moveEdgeEnd(GeoEdge* e, bool atStart, GeoPoint x, RegionLog* log)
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
    if (log)
    {
        GeoCurveCopyUserValue(e->curve, n);
        log->replace(e, n);
    }
    else
    {
        GeoEdgeSetCurve(e, n);
    }
    e->direction = 1;
}

// Snaps the ends of the edges of r's outer loop that stop short of, or run past, an edge of
// the other region's outer loop by at most 10 T exactly onto that edge.
bool snap(GeoRegion* r, const GeoEdgeIndex& other, RegionLog* log)
{
    bool moved = false;
    const double T = GeoTolT(), near = 10 * T, P = GeoTolP();
    GeoLoop* outer = GeoRegionOuterLoop(r);
    GeoList* hits = GeoListNew();
    if (!outer || !hits)
    {
        GeoListDelete(hits);
        return false;
    }
    struct Touch
    {
        double t; // on e
        GeoPoint point;
    };
    std::vector<Touch> touches;
    std::vector<GeoIntersection> found;
    for (GeoListNode* en = outer->edges->first; en; en = en->next)
    {
        auto* e = static_cast<GeoEdge*>(en->data);
        if (!e->curve)
            continue;
        GeoPoint s, f;
        if (!GeoEdgeStartPoint(e, &s) || !GeoEdgeEndPoint(e, &f))
            continue;
        touches.clear();
        other.near(e->curve->box, P,
                   [&](GeoEdge* g)
                   {
                       found.clear();
                       {
                           GeoToleranceScope coarse(near);
                           GeoCurvesIntersect(e->curve, g->curve, hits);
                       }
                       for (GeoListNode* h = hits->first; h; h = h->next)
                       {
                           const auto* x = static_cast<GeoIntersection*>(h->data);
                           // points closer than 10 T to the next one are one contact
                           if (found.empty() || GeoPointDistance(found.back().point, x->point) >= near)
                               found.push_back(*x);
                           GeoFree(h->data);
                       }
                       GeoListClear(hits);
                       // a single contact near an end of e is a touch; overlaps are left to the cut
                       if (found.size() != 1 || found[0].kind < 0)
                           return;
                       const GeoIntersection& x = found[0];
                       if (GeoPointDistance(x.point, s) > near && GeoPointDistance(x.point, f) > near)
                           return;
                       GeoPoint on;
                       if (GeoCurvePointAtParam(g->curve, &x.param2, &on))
                           touches.push_back({x.param1.t, on});
                   });
        std::sort(touches.begin(), touches.end(), [](const Touch& a, const Touch& b) { return a.t < b.t; });
        for (size_t i = 0; i < touches.size(); ++i)
        {
            // a touch within 10 T of the next contact goes
            if (i + 1 < touches.size() && GeoPointDistance(touches[i].point, touches[i + 1].point) <= near)
                continue;
            const GeoPoint x = touches[i].point;
            const bool atStart =
                GeoPointDistance(x, s) <= near || GeoPointDistance(x, s) < GeoPointDistance(x, f);
            if ((atStart ? s : f).x != x.x || (atStart ? s : f).y != x.y)
            {
                moveEdgeEnd(e, atStart, x, log);
                moved = true;
            }
            GeoEdgeStartPoint(e, &s);
            GeoEdgeEndPoint(e, &f);
        }
    }
    GeoLoopUpdateBox(outer);
    GeoListDelete(hits);
    return moved;
}

// Moves the joints of r lying within T of the other region onto it: first onto the start
// points of its edges, then onto its edges.
bool weld(GeoRegion* r, const GeoEdgeIndex& other, RegionLog* log)
{
    bool moved = false;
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
                moveEdgeEnd(a, false, target, log);
                moveEdgeEnd(b, true, target, log);
                moved = true;
            }
        }
        GeoLoopUpdateBox(loop);
    }
    return moved;
}

// Cuts every edge of s at its intersections with the edges of the other region.
void cut(Split* s, const GeoEdgeIndex& other)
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
    // The probe of GeoCurveArraySide first runs along +x and meets no box that ends more than
    // 10 T below, above or to the left of the point: past that, the point is outside.
    GeoBox all{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const Fragment& f : other->fragments)
    {
        otherCurves.push_back(f.curve);
        all.xmax = std::max(all.xmax, f.curve->box.xmax);
        all.ymin = std::min(all.ymin, f.curve->box.ymin);
        all.ymax = std::max(all.ymax, f.curve->box.ymax);
    }
    const double clear = 20 * T;
    // indexes pay only when they are asked often: a few probes scan the curves
    constexpr int kIndexAfter = 8;
    std::optional<GeoProbeIndex> probes;
    std::optional<GeoCurveBoxIndex> boxes;
    int probed = 0, searched = 0;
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
        const bool away =
            sample.x > all.xmax + clear || sample.y > all.ymax + clear || sample.y < all.ymin - clear;
        int side = GEO_SIDE_OUTSIDE;
        if (!away)
        {
            if (!probes && ++probed > kIndexAfter)
                probes.emplace(otherCurves.data(), int(otherCurves.size()));
            side = GeoCurveArraySideFiltered(otherCurves.data(), int(otherCurves.size()),
                                             probes ? &*probes : nullptr, sample);
        }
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
            if (!boxes && ++searched > kIndexAfter)
                boxes.emplace(otherCurves.data(), int(otherCurves.size()));
            const std::vector<int>* near = boxes ? &boxes->near(box, GeoTolP() + 200 * T) : nullptr;
            const size_t count = near ? near->size() : other->fragments.size();
            for (size_t k = 0; k < count; ++k)
            {
                const size_t j = near ? size_t((*near)[k]) : k;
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

// The operation on a and b, which it changes (clean-up, snap, weld), appending to out. With
// logs (then workableInPlace must hold for the region) the changes can be undone.
void pairCore(GeoRegion* a, GeoRegion* b, Op op, GeoList* out, RegionLog* logA, RegionLog* logB)
{
    // a logged region has been found to have nothing to clean up: only its boxes are renewed
    for (auto [r, log] : {std::pair{a, logA}, std::pair{b, logB}})
    {
        if (!log)
            cleanUp(r);
        else
            for (GeoListNode* ln = r->loops->first; ln; ln = ln->next)
                GeoLoopUpdateBox(static_cast<GeoLoop*>(ln->data));
    }
    // An index is built again only when its region has moved since the last one: one over
    // the outer loop is the whole index of a region without holes.
    const GeoEdgeIndex ob(b, true);
    snap(a, ob, logA);
    bool bMoved = false;
    {
        const GeoEdgeIndex oa(a, true);
        bMoved = snap(b, oa, logB);
    }
    std::optional<GeoEdgeIndex> ibOwn;
    const GeoEdgeIndex* ib = &ob;
    if (bMoved || GeoListCount(b->loops) > 1)
        ib = &ibOwn.emplace(b);
    weld(a, *ib, logA);
    const GeoEdgeIndex ia(a);
    if (weld(b, ia, logB))
        ib = &ibOwn.emplace(b);
    Split sa{a, {}, {}}, sb{b, {}, {}};
    cut(&sa, *ib);
    cut(&sb, ia);
    {
        GeoToleranceScope fine(0.01 * GeoTolT());
        classify(&sa, &sb);
        classify(&sb, &sa);
    }
    GeoList* curves = GeoListNew();
    // the source edge's flags of every curve handed over, sorted by curve for the look-up below
    std::vector<std::pair<const GeoCurve*, uint32_t>> flags;
    const auto take = [&](Split& s, int wanted)
    {
        for (size_t i = 0; i < s.fragments.size(); ++i)
        {
            Fragment& f = s.fragments[i];
            if (s.cls[i] != wanted || !f.curve || !curves || !GeoListAppend(curves, f.curve))
                continue;
            flags.push_back({f.curve, f.source->flags});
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
    const auto byCurve = [](const auto& x, const auto& y)
    { return std::less<const GeoCurve*>()(x.first, y.first); };
    std::sort(flags.begin(), flags.end(), byCurve);
    if (curves && curves->count > 0)
    {
        GeoListNode* before = out->last;
        GeoRegionsFromCurves(curves, nullptr, 10 * GeoTolT(), out);
        for (GeoListNode* rn = before ? before->next : out->first; rn; rn = rn->next)
            for (GeoListNode* ln = static_cast<GeoRegion*>(rn->data)->loops->first; ln; ln = ln->next)
                for (GeoListNode* en = static_cast<GeoLoop*>(ln->data)->edges->first; en; en = en->next)
                {
                    auto* e = static_cast<GeoEdge*>(en->data);
                    const auto it = std::lower_bound(flags.begin(), flags.end(), e->curve,
                                                     [](const auto& f, const GeoCurve* c)
                                                     { return std::less<const GeoCurve*>()(f.first, c); });
                    if (it != flags.end() && it->first == e->curve)
                        e->flags = it->second;
                }
    }
    GeoListFree(curves, freeCurve);
}

// The operation on a, which it consumes, and b, which it leaves as it was.
GeoList* pairOperationOn(GeoRegion* a, const GeoRegion* rb, Op op, GeoList* regions)
{
    GeoList* out = regions ? regions : GeoListNew();
    if (!out || !a || !rb || !a->loops || !rb->loops)
    {
        GeoRegionFree(a);
        return out;
    }
    // the steps snap and cut the boundaries: work on a copy of b
    GeoRegion* b = GeoRegionCopy(rb);
    if (!b)
    {
        GeoRegionFree(a);
        return out;
    }
    pairCore(a, b, op, out, nullptr, nullptr);
    GeoRegionFree(a);
    GeoRegionFree(b);
    return out;
}

// Whether a region can be worked on in place and put back: the clean-up would remove no
// edge, and every loop's closed flag is what a copy of it would compute.
bool workableInPlace(GeoRegion* r)
{
    if (!r || !r->loops)
        return false;
    const double minLength = 100 * GeoTolT();
    for (GeoListNode* ln = r->loops->first; ln; ln = ln->next)
    {
        auto* loop = static_cast<GeoLoop*>(ln->data);
        if (!loop || !loop->edges)
            return false;
        // a copy's flag is recomputed (left clear without edges)
        const uint8_t closed = loop->closed;
        const bool now = GeoLoopUpdateClosed(loop);
        loop->closed = closed;
        if (now != bool(closed))
            return false;
        if (loop->edges->count > 1)
            for (GeoListNode* en = loop->edges->first; en; en = en->next)
            {
                const auto* e = static_cast<GeoEdge*>(en->data);
                if (e->curve && GeoCurveLength(e->curve) < minLength)
                    return false;
            }
    }
    return true;
}

// A union of two regions of GeoRegionsUnion's list that gives none or both again is not kept.
bool unionKept(const GeoList* u)
{
    const int count = GeoListCount(u);
    return count != 0 && count != 2;
}

// The union of two regions of GeoRegionsUnion's list. When neither needs a copy to be
// worked on (as workableInPlace tells), they are worked on in place and put back when the
// union is not kept.
GeoList* queueUnion(GeoRegion* r, GeoRegion* s, bool inPlace)
{
    if (!inPlace)
        return GeoRegionUnionPair(r, s, nullptr);
    GeoList* out = GeoListNew();
    if (!out)
        return nullptr;
    RegionLog logR(r), logS(s);
    pairCore(r, s, Op::Union, out, &logR, &logS);
    if (!unionKept(out))
    {
        logR.restore();
        logS.restore();
    }
    return out;
}

GeoList* pairOperation(const GeoRegion* ra, const GeoRegion* rb, Op op, GeoList* regions)
{
    if (!ra || !rb || !ra->loops || !rb->loops)
        return regions ? regions : GeoListNew();
    return pairOperationOn(GeoRegionCopy(ra), rb, op, regions);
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

namespace
{

// The working list of GeoRegionsUnion: regions ordered as the repeated stable sort by
// edge count orders them (a region put at the front goes before every other region with
// as many edges), with their outer boxes hashed on a grid so that the regions touching
// one are found without walking the whole list.
class UnionQueue
{
public:
    explicit UnionQueue(GeoList* list)
    {
        double size = 0;
        std::vector<double> sizes;
        for (GeoListNode* n = list->first; n; n = n->next)
            if (const GeoLoop* o = GeoRegionOuterLoop(static_cast<GeoRegion*>(n->data)))
                sizes.push_back(std::max(o->box.xmax - o->box.xmin, o->box.ymax - o->box.ymin));
        if (!sizes.empty())
        {
            std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
            size = sizes[sizes.size() / 2];
        }
        m_cell = size > 0 && std::isfinite(size) ? size : 1;
        int64_t seq = 0;
        for (GeoListNode* n = list->first; n; n = n->next)
            add(static_cast<GeoRegion*>(n->data), seq++);
    }

    bool empty() const { return m_order.empty(); }
    size_t size() const { return m_order.size(); }
    int first() const { return m_order.begin()->second; }
    GeoRegion* region(int i) const { return m_items[size_t(i)].region; }
    // Whether the region can be worked on in place; asked once, as a region put back after
    // a union that is not kept is as it was.
    bool inPlace(int i)
    {
        Item& it = m_items[size_t(i)];
        if (it.inPlace < 0)
            it.inPlace = workableInPlace(it.region) ? 1 : 0;
        return it.inPlace == 1;
    }

    // Every other region whose outer box touches that of item i, in queue order.
    std::vector<int> touching(int i)
    {
        const Item& it = m_items[size_t(i)];
        std::vector<int> found;
        const auto consider = [&](int j)
        {
            const Item& o = m_items[size_t(j)];
            if (j != i && o.alive && o.hasBox && it.hasBox && GeoBoxesTouch(&it.box, &o.box))
                found.push_back(j);
        };
        if (it.hasBox)
        {
            const Cells c = cellsOf(it.box);
            if (c.count() > kLargeCells || c.count() <= 0 || c.count() > int64_t(m_live.size()))
            {
                for (int j : m_live)
                    consider(j);
            }
            else
            {
                for (int64_t x = c.x0; x <= c.x1; ++x)
                    for (int64_t y = c.y0; y <= c.y1; ++y)
                    {
                        const auto cell = m_grid.find(pack(x, y));
                        if (cell == m_grid.end())
                            continue;
                        // regions taken out leave the cells as they are met
                        std::vector<int>& v = cell->second;
                        v.erase(std::remove_if(v.begin(), v.end(),
                                               [&](int j) { return !m_items[size_t(j)].alive; }),
                                v.end());
                        for (int j : v)
                            consider(j);
                    }
                for (int j : m_large)
                    consider(j);
            }
        }
        std::sort(found.begin(), found.end(), [&](int a, int b) { return key(a) < key(b); });
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

    // Takes an item out; its region now belongs to the caller.
    GeoRegion* take(int i)
    {
        Item& it = m_items[size_t(i)];
        m_order.erase({key(i), i});
        it.alive = false;
        // the live list keeps no order: the searches sort what they find
        const size_t at = it.livePos;
        m_items[size_t(m_live.back())].livePos = at;
        m_live[at] = m_live.back();
        m_live.pop_back();
        const auto large = std::find(m_large.begin(), m_large.end(), i);
        if (large != m_large.end())
        {
            *large = m_large.back();
            m_large.pop_back();
        }
        return it.region;
    }

    // Puts regions at the front, in their order.
    void pushFront(const std::vector<GeoRegion*>& pieces)
    {
        const int64_t k = int64_t(pieces.size());
        for (int64_t i = 0; i < k; ++i)
            add(pieces[size_t(i)], m_front - (k - i));
        m_front -= k;
    }

private:
    static constexpr int64_t kLargeCells = 256;
    struct Item
    {
        GeoRegion* region;
        int count;
        int64_t seq;
        GeoBox box;
        bool hasBox;
        bool alive;
        size_t livePos; // in m_live
        int8_t inPlace; // -1 not yet asked
    };
    struct Cells
    {
        int64_t x0, y0, x1, y1;
        int64_t count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
    };
    using Key = std::pair<int, int64_t>;

    Key key(int i) const { return {m_items[size_t(i)].count, m_items[size_t(i)].seq}; }
    static uint64_t pack(int64_t x, int64_t y) { return uint64_t(x) * 0x9E3779B97F4A7C15ull ^ uint64_t(y); }
    int64_t cellOf(double v) const
    {
        const double c = std::floor(v / m_cell);
        return int64_t(std::clamp(c, -1e15, 1e15));
    }
    Cells cellsOf(const GeoBox& b) const
    {
        const double m = GeoTolP();
        return {cellOf(b.xmin - m), cellOf(b.ymin - m), cellOf(b.xmax + m), cellOf(b.ymax + m)};
    }

    void add(GeoRegion* r, int64_t seq)
    {
        const GeoLoop* o = GeoRegionOuterLoop(r);
        Item it{r, GeoRegionEdgeCount(r), seq, o ? o->box : GeoBox{}, o != nullptr, true, m_live.size(), -1};
        const int i = int(m_items.size());
        m_items.push_back(it);
        m_live.push_back(i);
        m_order.insert({key(i), i});
        if (!it.hasBox)
            return;
        const Cells c = cellsOf(it.box);
        if (c.count() > kLargeCells || c.count() <= 0)
        {
            m_large.push_back(i);
            return;
        }
        for (int64_t x = c.x0; x <= c.x1; ++x)
            for (int64_t y = c.y0; y <= c.y1; ++y)
                m_grid[pack(x, y)].push_back(i);
    }

    std::vector<Item> m_items;
    std::set<std::pair<Key, int>> m_order;
    std::unordered_map<uint64_t, std::vector<int>> m_grid;
    std::vector<int> m_large; // live regions too large for the cells
    std::vector<int> m_live;
    double m_cell = 1;
    int64_t m_front = 0; // sequence numbers of regions put at the front count down
};

} // namespace

GeoList* GeoRegionsUnion(GeoList* list, GeoList* regions)
{
    GeoList* out = regions ? regions : GeoListNew();
    if (!out || !list)
        return out;
    UnionQueue queue(list);
    GeoListClear(list);
    // A union of two regions that gives three or more pieces puts them all back; it can
    // only come from degenerate input, so after as many of those as there were regions
    // the extra pieces go straight to the result instead of being merged again.
    int splitsLeft = int(queue.size());
    while (queue.size() > 1)
    {
        const int r = queue.first();
        bool merged = false;
        for (int s : queue.touching(r))
        {
            GeoList* u = queueUnion(queue.region(r), queue.region(s), queue.inPlace(r) && queue.inPlace(s));
            const int count = GeoListCount(u);
            if (!unionKept(u))
            {
                GeoRegionListFree(u);
                continue;
            }
            GeoRegionFree(queue.take(r));
            GeoRegionFree(queue.take(s));
            const bool extraToResult = count > 2 && splitsLeft-- <= 0;
            std::vector<GeoRegion*> pieces;
            for (GeoListNode* p = u->first; p; p = p->next)
            {
                if (p != u->first && extraToResult)
                    GeoListAppend(out, p->data);
                else
                    pieces.push_back(static_cast<GeoRegion*>(p->data));
            }
            GeoListDelete(u);
            queue.pushFront(pieces);
            merged = true;
            break;
        }
        if (!merged)
            GeoListAppend(out, queue.take(r));
    }
    while (!queue.empty())
        GeoListAppend(out, queue.take(queue.first()));
    return out;
}

GeoList* GeoRegionUnionEach(const GeoRegion* a, const GeoList* B, GeoList* regions)
{
    GeoList* out = regions ? regions : GeoListNew();
    if (!out || !a)
        return out;
    // a piece left aside by one union (a disjoint one) can overlap a later region, so every
    // region goes into one list union
    GeoList* operands = GeoListNew();
    if (!operands)
        return out;
    if (GeoRegion* c = GeoRegionCopy(a))
        GeoListAppend(operands, c);
    if (GeoList* copies = copiesOf(B))
    {
        GeoListConcat(operands, copies);
        GeoListDelete(copies);
    }
    GeoRegionsUnion(operands, out);
    GeoRegionListFree(operands);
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
        // the pieces are ours: each is cut in place of a copy
        for (GeoListNode* p = current->first; p; p = p->next)
            pairOperationOn(static_cast<GeoRegion*>(p->data), static_cast<GeoRegion*>(u->data),
                            Op::Difference, next);
        GeoListDelete(current);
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
