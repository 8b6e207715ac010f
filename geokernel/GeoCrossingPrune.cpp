// Pruning of crossing lists before classification, and the sample points of the loop
// on either hand of a crossing.
#include "geokernel/GeoCrossing.h"

#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <cmath>
#include <vector>

namespace
{

GeoCrossing* rec(const GeoListNode* n)
{
    return static_cast<GeoCrossing*>(n->data);
}

bool near(GeoPoint a, GeoPoint b, double tol)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

bool atEnd(const GeoEdge* e, const GeoParam& p)
{
    return std::fabs(p.t - GeoEdgeEndParam(e)->t) <= GeoTolP();
}

bool atStart(const GeoEdge* e, const GeoParam& p)
{
    return std::fabs(p.t - GeoEdgeStartParam(e)->t) <= GeoTolP();
}

bool live(const GeoCrossing* c)
{
    return !(c->flags & GEO_CROSS_DISCARDED);
}

void discardPair(GeoCrossing* c)
{
    c->flags |= GEO_CROSS_DISCARDED;
    if (c->partner)
        c->partner->flags |= GEO_CROSS_DISCARDED;
}

// GeoEdgeNext for the edges of one loop while its crossings are pruned. The refresh of the
// loop's closed flag that GeoEdgeNext makes at the last edge runs once: pruning only marks
// and drops crossings, so a later refresh would find and store what the first one did.
class EdgeSteps
{
public:
    explicit EdgeSteps(GeoLoop* loop) : m_loop(loop) {}
    GeoEdge* operator()(const GeoEdge* e)
    {
        if (!e || e->loop != m_loop || !m_loop->edges)
            return GeoEdgeNext(e);
        GeoListNode* n = find(e);
        if (!n)
            return nullptr;
        if (n->next)
            return static_cast<GeoEdge*>(n->next->data);
        if (m_closed < 0)
            m_closed = GeoLoopUpdateClosed(m_loop) ? 1 : 0;
        return m_closed ? static_cast<GeoEdge*>(m_loop->edges->first->data) : nullptr;
    }

private:
    // The edges are asked for in running order mostly: the search goes on from the node
    // found last, round the list once.
    GeoListNode* find(const GeoEdge* e)
    {
        GeoListNode* from = m_last ? m_last : m_loop->edges->first;
        for (GeoListNode* n = from; n; n = n->next)
            if (n->data == e)
                return m_last = n;
        for (GeoListNode* n = m_loop->edges->first; n && n != from; n = n->next)
            if (n->data == e)
                return m_last = n;
        return nullptr;
    }

    GeoLoop* m_loop;
    GeoListNode* m_last = nullptr;
    int m_closed = -1;
};

template <class R, class Next> bool samePlace(const R* a, const R* b, Next& next)
{
    if (!a || !b || !a->edge || !b->edge)
        return false;
    const double P = GeoTolP();
    if (a->edge == b->edge)
        return std::fabs(a->param.t - b->param.t) <= P;
    // the parameters first, which turn most pairs away without the edges' order
    if (atEnd(a->edge, a->param) && atStart(b->edge, b->param) && next(a->edge) == b->edge)
        return true;
    return atEnd(b->edge, b->param) && atStart(a->edge, a->param) && next(b->edge) == a->edge;
}

// The crossings of the loop that are not discarded, in order: on the stack for the few
// of a usual loop.
class LiveCrossings
{
public:
    explicit LiveCrossings(const GeoLoop* loop)
    {
        for (GeoListNode* n = loop && loop->crossings ? loop->crossings->first : nullptr; n; n = n->next)
            if (live(rec(n)))
                push(rec(n));
    }
    size_t size() const { return m_count; }
    GeoCrossing* operator[](size_t i) const { return m_count <= kLocal ? m_local[i] : m_more[i]; }

private:
    static constexpr size_t kLocal = 32;
    void push(GeoCrossing* c)
    {
        if (m_count < kLocal)
            m_local[m_count] = c;
        else
        {
            if (m_more.empty())
                m_more.assign(m_local, m_local + kLocal);
            m_more.push_back(c);
        }
        ++m_count;
    }
    GeoCrossing* m_local[kLocal];
    std::vector<GeoCrossing*> m_more;
    size_t m_count = 0;
};

// Whether two records on consecutive edges within 10 T of each other, at the vertex itself
// or where the edges run on smoothly, are one place found twice.
template <class R> bool foundTwiceAtVertex(const R* a, const R* b, EdgeSteps& next)
{
    const double T10 = 10 * GeoTolT();
    const double smooth = 0.005729577951308231;
    // the points first: most records are apart, and the edges' order is then not needed
    if (a->edge == b->edge || !near(a->point, b->point, T10))
        return false;
    const GeoEdge* first = nullptr;
    const GeoEdge* second = nullptr;
    if (next(a->edge) == b->edge)
        first = a->edge, second = b->edge;
    else if (next(b->edge) == a->edge)
        first = b->edge, second = a->edge;
    if (!first)
        return false;
    GeoPoint vertex{}, t1{}, t2{};
    if (!GeoEdgeEndPointTangent(first, &vertex, &t1) || !GeoEdgeStartTangent(second, &t2))
        return false;
    GeoPoint u1{}, u2{};
    GeoVectorNormalize(t1, &u1);
    GeoVectorNormalize(t2, &u2);
    const bool isSmooth = GeoVectorDot(u1, u2) > 0 && std::fabs(GeoVectorCross(u1, u2)) < smooth;
    return near(a->point, vertex, T10) || isSmooth;
}

// Near-duplicates at the vertex of two consecutive edges: a pair within 10 T of each
// other, at the vertex itself or where the edges run on smoothly, is one place found
// twice. The first is discarded with its partner.
bool pruneVertexPairs(GeoLoop* loop, EdgeSteps& next)
{
    bool changed = false;
    const LiveCrossings v(loop);
    for (size_t i = 0; i + 1 < v.size(); ++i)
    {
        GeoCrossing* a = v[i];
        GeoCrossing* b = v[i + 1];
        if (live(a) && live(b) && foundTwiceAtVertex(a, b, next))
        {
            discardPair(a);
            changed = true;
        }
    }
    return changed;
}

bool firstEdge(const GeoEdge* e)
{
    return e->loop && e->loop->edges && e->loop->edges->first && e->loop->edges->first->data == e;
}

bool lastEdge(const GeoEdge* e)
{
    return e->loop && e->loop->edges && e->loop->edges->last && e->loop->edges->last->data == e;
}

// Of two records at one place (r before s, p the partner of r): plain records give way to
// typed ones; of two plain ones the record at a chain junction goes. True when one went.
template <class R> bool discardRepeat(R* r, R* s, const R* p)
{
    const bool rPlain = r->flags & GEO_CROSS_PLAIN, sPlain = s->flags & GEO_CROSS_PLAIN;
    R* drop = nullptr;
    if (rPlain && !sPlain)
        drop = r;
    else if (sPlain && !rPlain)
        drop = s;
    else if (rPlain && sPlain)
    {
        const bool atJunction = (firstEdge(r->edge) && (!p || lastEdge(p->edge))) ||
                                (lastEdge(r->edge) && (!p || firstEdge(p->edge)));
        drop = atJunction ? r : s;
    }
    if (!drop)
        return false;
    drop->flags |= GEO_CROSS_DISCARDED;
    return true;
}

// Repeated records at one place, neighbour by neighbour along the list.
template <class Next> bool pruneSamePlace(GeoLoop* loop, Next& next)
{
    bool changed = false;
    GeoListNode* n = loop->crossings ? loop->crossings->first : nullptr;
    for (; n && n->next; n = n->next)
    {
        GeoCrossing* r = rec(n);
        GeoCrossing* s = rec(n->next);
        if (!live(r) || !live(s) || !samePlace(r, s, next))
            continue;
        changed |= discardRepeat(r, s, r->partner);
    }
    return changed;
}

// Contacts that open and close at one place cancel out.
void pruneContactPairs(GeoLoop* loop)
{
    for (GeoListNode* n = loop->crossings ? loop->crossings->first : nullptr; n && n->next; n = n->next)
    {
        GeoCrossing* a = rec(n);
        GeoCrossing* b = rec(n->next);
        if (!live(a) || !live(b) || !GeoCrossingSamePlace(a, b))
            continue;
        if (((a->flags & GEO_CROSS_TOUCH_B) && (b->flags & GEO_CROSS_TOUCH_A)) ||
            ((a->flags & GEO_CROSS_OVERLAP_END) && (b->flags & GEO_CROSS_OVERLAP_START)))
        {
            discardPair(a);
            discardPair(b);
        }
    }
}

// A place on a loop: the edge and parameter, with a crossing at an edge's end moved to
// the start of the next edge so that one place has one form.
struct Place
{
    const GeoEdge* edge;
    GeoParam param;
};

template <class R> Place placeOf(const R* c, bool forward)
{
    Place p{c->edge, c->param};
    if (forward && atEnd(c->edge, c->param))
        if (const GeoEdge* next = GeoEdgeNext(c->edge))
            p = {next, *GeoEdgeStartParam(next)};
    if (!forward && atStart(c->edge, c->param))
        if (const GeoEdge* prev = GeoEdgePrev(c->edge))
            p = {prev, *GeoEdgeEndParam(prev)};
    return p;
}

bool midPoint(const GeoEdge* e, const GeoParam& a, const GeoParam& b, GeoPoint* point)
{
    GeoParam m = a;
    m.t = 0.5 * (a.t + b.t);
    GeoCurveFixIndex(e->curve, &m);
    return GeoEdgePointAt(e, &m, point);
}

// The sample on one hand of a crossing; `forward` for the hand after it. otherOf() gives
// the nearest crossing on that hand at another place, or null.
template <class R, class Other> bool sampleOf(const R* x, bool forward, GeoPoint* point, Other&& otherOf)
{
    if (!x || !x->edge || !x->edge->curve || !point)
        return false;
    // The crossing itself seen from the hand asked: at the start of its edge it is the end
    // of the previous one for the hand before, and the other way round.
    const Place here = placeOf(x, forward);
    if (!forward && here.edge == x->edge && atStart(x->edge, x->param) && !GeoEdgePrev(x->edge))
        return false; // the very start of an open loop
    if (forward && here.edge == x->edge && atEnd(x->edge, x->param) && !GeoEdgeNext(x->edge))
        return false;
    const R* other = otherOf();
    const GeoEdge* e = here.edge;
    if (other)
    {
        const Place there = placeOf(other, !forward);
        if (there.edge == e)
            return midPoint(e, here.param, there.param, point);
        return forward ? GeoEdgeEndPoint(e, point) : GeoEdgeStartPoint(e, point);
    }
    return forward ? midPoint(e, here.param, *GeoEdgeEndParam(e), point)
                   : midPoint(e, *GeoEdgeStartParam(e), here.param, point);
}

bool sample(const GeoCrossing* x, bool forward, GeoPoint* point)
{
    auto otherOf = [x, forward]() -> const GeoCrossing*
    {
        const GeoLoop* loop = x->edge->loop;
        GeoListNode* n = nullptr;
        for (GeoListNode* k = loop && loop->crossings ? loop->crossings->first : nullptr; k; k = k->next)
            if (rec(k) == x)
            {
                n = k;
                break;
            }
        for (GeoListNode* k = n ? (forward ? n->next : n->prev) : nullptr; k; k = forward ? k->next : k->prev)
            if (live(rec(k)) && !GeoCrossingSamePlace(rec(k), x))
                return rec(k);
        return nullptr;
    };
    return sampleOf(x, forward, point, otherOf);
}

// The flat form's records of one run: those not dropped.
bool inRun(const GeoFlatCrossing& c)
{
    return !(c.flags & GEO_CROSS_DROPPED);
}

bool live(const GeoFlatCrossing& c)
{
    return !(c.flags & (GEO_CROSS_DISCARDED | GEO_CROSS_DROPPED));
}

void discardPair(GeoFlatCrossingArray& items, GeoFlatCrossing& c)
{
    c.flags |= GEO_CROSS_DISCARDED;
    if (c.partner >= 0)
        items[size_t(c.partner)].flags |= GEO_CROSS_DISCARDED;
}

// pruneVertexPairs on a run of the flat form; v is the caller's scratch.
bool pruneVertexPairsFlat(GeoFlatCrossings* flat, size_t run, EdgeSteps& next, std::vector<size_t>& v)
{
    auto& items = flat->items;
    bool changed = false;
    v.clear();
    for (size_t k = flat->first[run]; k < flat->first[run + 1]; ++k)
        if (live(items[k]))
            v.push_back(k);
    for (size_t i = 0; i + 1 < v.size(); ++i)
    {
        GeoFlatCrossing& a = items[v[i]];
        const GeoFlatCrossing& b = items[v[i + 1]];
        if (live(a) && live(b) && foundTwiceAtVertex(&a, &b, next))
        {
            discardPair(items, a);
            changed = true;
        }
    }
    return changed;
}

// pruneSamePlace on a run of the flat form: neighbours in the run, dropped records apart.
bool pruneSamePlaceFlat(GeoFlatCrossings* flat, size_t run, EdgeSteps& next)
{
    auto& items = flat->items;
    bool changed = false;
    GeoFlatCrossing* r = nullptr;
    for (size_t k = flat->first[run]; k < flat->first[run + 1]; ++k)
    {
        if (!inRun(items[k]))
            continue;
        GeoFlatCrossing* s = &items[k];
        if (!r)
        {
            r = s;
            continue;
        }
        GeoFlatCrossing* before = r;
        r = s;
        if (!live(*before) || !live(*s) || !samePlace(before, s, next))
            continue;
        changed |= discardRepeat(before, s, before->partner >= 0 ? &items[size_t(before->partner)] : nullptr);
    }
    return changed;
}

} // namespace

void GeoFlatDropCrossings(GeoFlatCrossings* flat, size_t run)
{
    auto& items = flat->items;
    for (size_t k = flat->first[run]; k < flat->first[run + 1]; ++k)
    {
        GeoFlatCrossing& c = items[k];
        if (!inRun(c) || !(c.flags & GEO_CROSS_DISCARDED))
            continue;
        if (c.partner >= 0)
            items[size_t(c.partner)].partner = -1;
        c.partner = -1;
        c.flags |= GEO_CROSS_DROPPED;
    }
}

void GeoFlatPruneCrossings(GeoFlatCrossings* flat, size_t run, GeoLoop* loop)
{
    if (!flat || !loop || run + 1 >= flat->first.size())
        return;
    int count = 0;
    for (size_t k = flat->first[run]; k < flat->first[run + 1]; ++k)
        count += inRun(flat->items[k]);
    // a pass finds nothing without two records to compare
    if (count < 2)
        return;
    EdgeSteps next(loop);
    thread_local std::vector<size_t> v; // kept from run to run
    for (int pass = 0, limit = count + 1; pass < limit; ++pass)
    {
        const bool vertex = pruneVertexPairsFlat(flat, run, next, v);
        const bool place = pruneSamePlaceFlat(flat, run, next);
        if (!vertex && !place)
            break;
        GeoFlatDropCrossings(flat, run);
    }
}

bool GeoFlatCrossingSample(const GeoFlatCrossings* flat, size_t run, size_t k, bool after, GeoPoint* point)
{
    if (!flat || run + 1 >= flat->first.size() || k < flat->first[run] || k >= flat->first[run + 1])
        return false;
    const auto& items = flat->items;
    const GeoFlatCrossing* x = &items[k];
    auto otherOf = [&]() -> const GeoFlatCrossing*
    {
        auto next = [](const GeoEdge* e) { return GeoEdgeNext(e); };
        if (after)
        {
            for (size_t j = k + 1; j < flat->first[run + 1]; ++j)
                if (live(items[j]) && !samePlace(&items[j], x, next))
                    return &items[j];
        }
        else
            for (size_t j = k; j-- > flat->first[run];)
                if (live(items[j]) && !samePlace(&items[j], x, next))
                    return &items[j];
        return nullptr;
    };
    return sampleOf(x, after, point, otherOf);
}

bool GeoCrossingSamePlace(const GeoCrossing* a, const GeoCrossing* b)
{
    auto next = [](const GeoEdge* e) { return GeoEdgeNext(e); };
    return samePlace(a, b, next);
}

void GeoLoopPruneCrossings(GeoLoop* loop)
{
    if (!loop || !loop->crossings)
        return;
    // Each pass removes at least one record or ends.
    EdgeSteps next(loop);
    for (int pass = 0, limit = loop->crossings->count + 1; pass < limit; ++pass)
    {
        const bool vertex = pruneVertexPairs(loop, next);
        const bool place = pruneSamePlace(loop, next);
        if (!vertex && !place)
            break;
        GeoLoopDropCrossings(loop, false);
    }
}

void GeoLoopPruneOverlapCrossings(GeoLoop* loop)
{
    if (!loop || !loop->crossings)
        return;
    auto next = [](const GeoEdge* e) { return GeoEdgeNext(e); };
    for (int pass = 0, limit = loop->crossings->count + 1; pass < limit; ++pass)
    {
        if (!pruneSamePlace(loop, next))
            break;
        GeoLoopDropCrossings(loop, false);
    }
    pruneContactPairs(loop);
}

bool GeoCrossingSampleBefore(const GeoCrossing* crossing, GeoPoint* point)
{
    return sample(crossing, false, point);
}

bool GeoCrossingSampleAfter(const GeoCrossing* crossing, GeoPoint* point)
{
    return sample(crossing, true, point);
}
