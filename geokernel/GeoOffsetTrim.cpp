// The offset use of the crossing engine: chains cut at their crossings, each crossing
// judged by whether the loop just before and just after it lies at the offset distance
// from the source, the sections between kept crossings chained into loops.
#include "geokernel/GeoCrossing.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoLoopEdgeIndex.h"
#include "geokernel/GeoLoopOffset.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoOffsetSourceGrid.h"
#include "geokernel/GeoSection.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace
{

enum Verdict
{
    REJECTED = 0,
    KEPT = 1,
    UNDECIDED = 3,
};

bool atStart(const GeoEdge* e, const GeoParam& p)
{
    return std::fabs(p.t - GeoEdgeStartParam(e)->t) <= GeoTolP();
}

bool atEnd(const GeoEdge* e, const GeoParam& p)
{
    return std::fabs(p.t - GeoEdgeEndParam(e)->t) <= GeoTolP();
}

bool isCap(const GeoEdge* e)
{
    return e && (e->flags & GEO_EDGE_END_CAP);
}

// The keep rule of GeoSectionKeepOffset: by the flags of the crossings at either end of
// the section, once they lie at different places.
bool keepsFlags(uint32_t a, uint32_t b)
{
    return ((a & GEO_CROSS_AFTER_IN) && (b & GEO_CROSS_BEFORE_IN)) ||
           ((a & GEO_CROSS_AFTER_IN) && (b & GEO_CROSS_TOUCH_A)) ||
           ((a & GEO_CROSS_TOUCH_B) && (b & GEO_CROSS_BEFORE_IN)) ||
           ((a & GEO_CROSS_AFTER_IN) && (b & GEO_CROSS_OVERLAP_START)) ||
           ((a & GEO_CROSS_OVERLAP_END) && (b & GEO_CROSS_BEFORE_IN)) ||
           ((a & GEO_CROSS_TOUCH_A) && (b & GEO_CROSS_TOUCH_B));
}

template <class R> bool samePlace(const R* s, const R* r)
{
    return s->edge == r->edge && std::fabs(s->param.t - r->param.t) <= GeoTolT();
}

template <class R> GeoSection sectionOf(const R* s, const R* r)
{
    return GeoSection{s->edge, s->param, r->edge, r->param, s->point, r->point};
}

// The test of one hand of a crossing, cached in its flags. End caps are kept: they lie
// at the distance from the source's end point, not from its nearest point. sample(after,
// &q) gives the sample point of a hand.
template <class R, class Valid, class Sample> int handTest(R* x, bool after, Valid& valid, Sample&& sample)
{
    const uint32_t rejected = after ? GEO_CROSS_AFTER_OUT : GEO_CROSS_BEFORE_OUT;
    const uint32_t kept = after ? GEO_CROSS_AFTER_IN : GEO_CROSS_BEFORE_IN;
    if (x->flags & rejected)
        return REJECTED;
    if (x->flags & kept)
        return KEPT;
    int verdict = REJECTED;
    if (isCap(x->edge) || (!after && atStart(x->edge, x->param) && isCap(GeoEdgePrev(x->edge))) ||
        (after && atEnd(x->edge, x->param) && isCap(GeoEdgeNext(x->edge))))
        verdict = KEPT;
    else
    {
        GeoPoint q{};
        if (!sample(after, &q))
            return UNDECIDED;
        verdict = valid(q) ? KEPT : REJECTED;
    }
    x->flags |= verdict == KEPT ? kept : rejected;
    return verdict;
}

void discardPair(GeoCrossing* c)
{
    c->flags |= GEO_CROSS_DISCARDED;
    if (c->partner)
        c->partner->flags |= GEO_CROSS_DISCARDED;
}

int liveCount(const GeoLoop* loop)
{
    int n = 0;
    for (GeoListNode* k = loop && loop->crossings ? loop->crossings->first : nullptr; k; k = k->next)
        n += !(static_cast<GeoCrossing*>(k->data)->flags & GEO_CROSS_DISCARDED);
    return n;
}

template <class Valid> int handTest(GeoCrossing* x, bool after, Valid& valid)
{
    return handTest(x, after, valid,
                    [x](bool a, GeoPoint* q)
                    { return a ? GeoCrossingSampleAfter(x, q) : GeoCrossingSampleBefore(x, q); });
}

// True when x is discarded, before or now.
template <class Valid> bool classify(GeoCrossing* x, Valid& valid)
{
    if (!x)
        return false;
    if (x->flags & GEO_CROSS_DISCARDED)
        return true;
    if (!x->edge)
        return false;
    if (x->flags & (GEO_CROSS_TOUCH_A | GEO_CROSS_TOUCH_B))
    {
        if (x->partner)
            x->partner->flags =
                (x->flags & GEO_CROSS_TOUCH_A) ? GEO_CROSS_OVERLAP_START : GEO_CROSS_OVERLAP_END;
        return false;
    }
    if (x->flags & GEO_CROSS_OVERLAP_START)
    {
        handTest(x, false, valid);
        return false;
    }
    if (x->flags & GEO_CROSS_OVERLAP_END)
    {
        handTest(x, true, valid);
        return false;
    }
    const GeoLoop* loop = x->edge->loop;
    if (loop && loop->closed && liveCount(loop) == 1)
    {
        discardPair(x);
        return true;
    }
    const int before = handTest(x, false, valid);
    const int after = handTest(x, true, valid);
    if (before != UNDECIDED && before == after)
    {
        discardPair(x);
        return true;
    }
    return false;
}

GeoCrossing* firstLive(const GeoLoop* loop, bool fromEnd)
{
    for (GeoListNode* k = loop->crossings ? (fromEnd ? loop->crossings->last : loop->crossings->first)
                                          : nullptr;
         k; k = fromEnd ? k->prev : k->next)
        if (!(static_cast<GeoCrossing*>(k->data)->flags & GEO_CROSS_DISCARDED))
            return static_cast<GeoCrossing*>(k->data);
    return nullptr;
}

// Classifies every crossing of the chains, then drops the discarded ones (a discarded
// partner is discarded with its record; dropping one only unlinks its partner).
template <class Valid> void classifyAndDrop(GeoList* chains, Valid& valid)
{
    bool discarded = false;
    for (GeoListNode* n = chains->first; n; n = n->next)
    {
        auto* chain = static_cast<GeoLoop*>(n->data);
        // Classifying may retype the partner of a contact, never the list itself.
        for (GeoListNode* k = chain->crossings ? chain->crossings->first : nullptr; k; k = k->next)
            discarded |= classify(static_cast<GeoCrossing*>(k->data), valid);
    }
    for (GeoListNode* n = discarded ? chains->first : nullptr; n; n = n->next)
        GeoLoopDropCrossings(static_cast<GeoLoop*>(n->data), false);
}

// classify on the k-th record of the flat form, on the run of the i-th chain.
template <class Valid> bool classifyFlat(GeoFlatCrossings& flat, size_t i, size_t k, Valid& valid)
{
    auto& items = flat.items;
    GeoFlatCrossing* x = &items[k];
    if (x->flags & GEO_CROSS_DISCARDED)
        return true;
    if (!x->edge)
        return false;
    auto sample = [&flat, i, k](bool after, GeoPoint* q)
    { return GeoFlatCrossingSample(&flat, i, k, after, q); };
    if (x->flags & (GEO_CROSS_TOUCH_A | GEO_CROSS_TOUCH_B))
    {
        if (x->partner >= 0)
            items[size_t(x->partner)].flags =
                (x->flags & GEO_CROSS_TOUCH_A) ? GEO_CROSS_OVERLAP_START : GEO_CROSS_OVERLAP_END;
        return false;
    }
    if (x->flags & GEO_CROSS_OVERLAP_START)
    {
        handTest(x, false, valid, sample);
        return false;
    }
    if (x->flags & GEO_CROSS_OVERLAP_END)
    {
        handTest(x, true, valid, sample);
        return false;
    }
    auto discard = [&]
    {
        x->flags |= GEO_CROSS_DISCARDED;
        if (x->partner >= 0)
            items[size_t(x->partner)].flags |= GEO_CROSS_DISCARDED;
    };
    // x alone live on a closed loop goes. The run beside x is at hand, the edge's loop
    // mostly is not: it is read only for a lone record.
    int live = 0;
    for (size_t j = flat.first[i]; j < flat.first[i + 1] && live < 2; ++j)
        live += !(items[j].flags & (GEO_CROSS_DISCARDED | GEO_CROSS_DROPPED));
    if (live == 1)
    {
        const GeoLoop* loop = x->edge->loop;
        if (loop && loop->closed)
        {
            discard();
            return true;
        }
    }
    const int before = handTest(x, false, valid, sample);
    const int after = handTest(x, true, valid, sample);
    if (before != UNDECIDED && before == after)
    {
        discard();
        return true;
    }
    return false;
}

// classifyAndDrop on the flat form of the chains' crossings, which has a run for every
// chain: the chains themselves need not be read.
template <class Valid> void classifyAndDropFlat(GeoFlatCrossings& flat, Valid& valid)
{
    bool discarded = false;
    for (size_t i = 0; i + 1 < flat.first.size(); ++i)
        for (size_t k = flat.first[i]; k < flat.first[i + 1]; ++k)
            if (!(flat.items[k].flags & GEO_CROSS_DROPPED))
                discarded |= classifyFlat(flat, i, k, valid);
    for (size_t r = 0; discarded && r + 1 < flat.first.size(); ++r)
        GeoFlatDropCrossings(&flat, r);
}

// Single crossings at the ends of an open chain that are no end caps: what lies past
// them is no part of the offset, and the start (end) point decides the hand that is.
template <class Valid> void addEndCrossings(GeoLoop* chain, Valid& valid)
{
    if (!chain || chain->closed || !chain->edges || !chain->edges->count)
        return;
    const double T = GeoTolT();
    auto* first = static_cast<GeoEdge*>(chain->edges->first->data);
    auto* last = static_cast<GeoEdge*>(chain->edges->last->data);
    if (!isCap(first))
    {
        const GeoParam p = *GeoEdgeStartParam(first);
        const GeoCrossing* c = firstLive(chain, false);
        GeoPoint q{};
        if (!(c && c->edge == first && std::fabs(c->param.t - p.t) <= T) && GeoEdgeStartPoint(first, &q))
            GeoCrossingNew(valid(q) ? 16 : 8, q, first, &p, nullptr, nullptr);
    }
    if (!isCap(last))
    {
        const GeoParam p = *GeoEdgeEndParam(last);
        const GeoCrossing* c = firstLive(chain, true);
        GeoPoint q{};
        if (!(c && c->edge == last && std::fabs(c->param.t - p.t) <= T) && GeoEdgeEndPoint(last, &q))
            GeoCrossingNew(valid(q) ? 4 : 2, q, last, &p, nullptr, nullptr);
    }
}

// Between a chain's end record and the neighbouring crossing on its list the keep rule
// takes the section only where that crossing keeps its hand towards the end (or is a
// contact or overlap opening that way); elsewhere the end point's side decides nothing
// and is not asked. A chain with no crossings on its list asks at both ends.
constexpr uint32_t kKeepsBefore = GEO_CROSS_BEFORE_IN | GEO_CROSS_TOUCH_A | GEO_CROSS_OVERLAP_START;
constexpr uint32_t kKeepsAfter = GEO_CROSS_AFTER_IN | GEO_CROSS_TOUCH_B | GEO_CROSS_OVERLAP_END;

// Marks a crossing whose following section the keep rule would take although it does not
// lie at the distance: where the source's edges are shorter than the distance, the raw
// offsets do not bound all of the area too near the source, and a section can run into it
// without crossing anything.
constexpr uint32_t kAfterOffDistance = 0x800;

// Whether the section from s to r lies at the distance, judged by the middle of its
// longest piece: a point near either crossing lies at the distance within the tolerances
// whichever hand it is on, and the pieces of sharp or chamfered corners lie farther out
// than the distance. End caps lie at the distance from the source's end point. False when
// the answer is the side of *q, true when it is yes whatever that side.
template <class Index> bool sectionSample(const Index& edges, const GeoSection& section, GeoPoint* q)
{
    // the section's ends as the crossings there have them
    struct End
    {
        GeoEdge* edge;
        GeoParam param;
        GeoPoint point;
    };
    const End start{section.startEdge, section.startParam, section.startPoint};
    const End end{section.endEdge, section.endParam, section.endPoint};
    const End* s = &start;
    const End* r = &end;
    size_t i = 0, j = 0;
    if (!edges.find(s->edge, &i) || !edges.find(r->edge, &j))
        return true;
    GeoSection best{};
    double bestLength = -1;
    auto consider = [&](GeoEdge* e, const GeoParam& a, GeoPoint pa, const GeoParam& b, GeoPoint pb)
    {
        const double length = GeoPointDistance(pa, pb);
        if (length > bestLength)
        {
            bestLength = length;
            best = GeoSection{e, a, e, b, pa, pb};
        }
    };
    if (i == j && GeoEdgeRunKey(s->edge, s->param) < GeoEdgeRunKey(r->edge, r->param))
        consider(s->edge, s->param, s->point, r->param, r->point);
    else
    {
        GeoPoint p{};
        GeoEdgeEndPoint(s->edge, &p);
        consider(s->edge, s->param, s->point, *GeoEdgeEndParam(s->edge), p);
        for (size_t k = (i + 1) % edges.edges.size(), steps = 0; k != j && steps < edges.edges.size();
             k = (k + 1) % edges.edges.size(), ++steps)
        {
            GeoEdge* e = edges.edges[k];
            // a chord no longer than its curve's box is wide across cannot beat the
            // longest piece so far
            if (e && e->curve)
            {
                const GeoBox& box = e->curve->box;
                if (GeoHypot(box.xmax - box.xmin, box.ymax - box.ymin) * (1 + 1e-9) < bestLength)
                    continue;
            }
            GeoPoint a{}, b{};
            if (GeoEdgeStartPoint(e, &a) && GeoEdgeEndPoint(e, &b))
                consider(e, *GeoEdgeStartParam(e), a, *GeoEdgeEndParam(e), b);
        }
        GeoEdgeStartPoint(r->edge, &p);
        consider(r->edge, *GeoEdgeStartParam(r->edge), p, r->param, r->point);
    }
    GeoEdge* e = nullptr;
    if (bestLength < 0 || !GeoSectionSamplePoint(&best, q, &e))
        return true;
    return isCap(e);
}

template <class Valid>
bool sectionAtDistance(const GeoLoopEdgeIndex& edges, const GeoSection& section, Valid& valid)
{
    GeoPoint q{};
    return sectionSample(edges, section, &q) || valid(q);
}

// v and edges are the caller's scratch, refilled here.
template <class Valid>
void markSectionsOffDistance(const GeoLoop* chain, Valid& valid, std::vector<GeoCrossing*>& v,
                             GeoLoopEdgeIndex& edges)
{
    v.clear();
    for (GeoListNode* k = chain->crossings ? chain->crossings->first : nullptr; k; k = k->next)
        if (!(static_cast<GeoCrossing*>(k->data)->flags & GEO_CROSS_DISCARDED))
            v.push_back(static_cast<GeoCrossing*>(k->data));
    if (v.empty())
        return;
    edges.Fill(chain);
    const size_t pairs = chain->closed ? v.size() : v.size() - 1;
    for (size_t i = 0; i < pairs; ++i)
    {
        GeoCrossing* s = v[i];
        const GeoCrossing* r = v[(i + 1) % v.size()];
        if (GeoSectionKeepOffset(s, r) && !sectionAtDistance(edges, sectionOf(s, r), valid))
            s->flags |= kAfterOffDistance;
    }
}

void addSection(GeoSectionArray& out, const GeoCrossing* s, const GeoCrossing* r)
{
    out.push_back(sectionOf(s, r));
}

// the chain's end points, worked out where a section ends there
GeoPoint startPoint(GeoEdge* first)
{
    GeoPoint p{};
    GeoEdgeStartPoint(first, &p);
    return p;
}

GeoPoint endPoint(GeoEdge* last)
{
    GeoPoint p{};
    GeoEdgeEndPoint(last, &p);
    return p;
}

GeoSection wholeChain(GeoEdge* first, GeoEdge* last)
{
    return GeoSection{
        first, *GeoEdgeStartParam(first), last, *GeoEdgeEndParam(last), startPoint(first), endPoint(last)};
}

// from the chain's start (end cap) to the crossing, and from the crossing to the end
template <class R> GeoSection fromStart(GeoEdge* first, const R* c)
{
    return GeoSection{first, *GeoEdgeStartParam(first), c->edge, c->param, startPoint(first), c->point};
}

template <class R> GeoSection toEnd(const R* c, GeoEdge* last)
{
    return GeoSection{c->edge, c->param, last, *GeoEdgeEndParam(last), c->point, endPoint(last)};
}

// The kept sections of one chain: between consecutive crossings by the keep rule; a chain
// without crossings whole; the stretch from an end cap to the nearest crossing when that
// crossing keeps the hand towards the cap.
void keptSections(const GeoLoop* chain, GeoSectionArray& out, std::vector<const GeoCrossing*>& v)
{
    v.clear();
    if (!chain->edges || !chain->edges->count)
        return;
    for (GeoListNode* k = chain->crossings ? chain->crossings->first : nullptr; k; k = k->next)
        if (!(static_cast<GeoCrossing*>(k->data)->flags & GEO_CROSS_DISCARDED))
            v.push_back(static_cast<GeoCrossing*>(k->data));
    auto* first = static_cast<GeoEdge*>(chain->edges->first->data);
    auto* last = static_cast<GeoEdge*>(chain->edges->last->data);
    if (v.empty())
    {
        out.push_back(wholeChain(first, last));
        return;
    }
    if (!chain->closed && isCap(first) && (v.front()->flags & GEO_CROSS_BEFORE_IN))
        out.push_back(fromStart(first, v.front()));
    for (size_t i = 0; i + 1 < v.size(); ++i)
        if (GeoSectionKeepOffset(v[i], v[i + 1]) && !(v[i]->flags & kAfterOffDistance))
            addSection(out, v[i], v[i + 1]);
    if (chain->closed && GeoSectionKeepOffset(v.back(), v.front()) && !(v.back()->flags & kAfterOffDistance))
        addSection(out, v.back(), v.front());
    if (!chain->closed && isCap(last) && (v.back()->flags & GEO_CROSS_AFTER_IN))
        out.push_back(toEnd(v.back(), last));
}

} // namespace

bool GeoSectionKeepOffset(const GeoCrossing* s, const GeoCrossing* r)
{
    if (!s || !r)
        return false;
    return !samePlace(s, r) && keepsFlags(s->flags, r->flags);
}

void GeoOffsetClassifyCrossing(GeoCrossing* crossing, const GeoLoop* source, double distance,
                               const GeoOffsetOptions* options)
{
    auto valid = [&](GeoPoint q) { return GeoOffsetPointIsValid(source, distance, options, q); };
    classify(crossing, valid);
}

void GeoOffsetAddEndCrossings(GeoLoop* chain, const GeoLoop* source, double distance,
                              const GeoOffsetOptions* options)
{
    auto valid = [&](GeoPoint q) { return GeoOffsetPointIsValid(source, distance, options, q); };
    addEndCrossings(chain, valid);
}

namespace
{

// GeoOffsetTrim
void trim(const GeoLoop* source, double distance, const GeoOffsetOptions* options, GeoList* chains)
{
    GeoLoopListCrossings(chains, true, source->closed);
    for (GeoListNode* n = chains->first; n; n = n->next)
        GeoLoopPruneCrossings(static_cast<GeoLoop*>(n->data));
    GeoOffsetSourceGrid grid(source, distance, options);
    auto valid = [&](GeoPoint q) { return grid.Valid(q); };
    // Once every crossing is classified, the rest is the work of each chain on its own
    // crossings (dropping one only unlinks its partner). The discarded ones go first, so
    // that the end crossings take their place on the heap.
    classifyAndDrop(chains, valid);
    std::vector<GeoCrossing*> live;
    GeoLoopEdgeIndex edges;
    for (GeoListNode* n = chains->first; n; n = n->next)
    {
        auto* chain = static_cast<GeoLoop*>(n->data);
        addEndCrossings(chain, valid);
        markSectionsOffDistance(chain, valid, live, edges);
    }
}

// GeoOffsetCollectLoops
void collect(GeoList* chains, GeoList* result)
{
    GeoSectionArray sections;
    std::vector<const GeoCrossing*> scratch;
    for (GeoListNode* n = chains->first; n; n = n->next)
        keptSections(static_cast<GeoLoop*>(n->data), sections, scratch);
    GeoListNode* before = result->last;
    GeoSectionsToLoopsTakingPieces(sections, result);
    GeoLoopListJoinOpen(result, before ? before->next : result->first, 1000 * GeoTolP());
}

// The edges of one chain in order, each found by a scan on from the last one found: the
// plan asks for the ends of a chain's sections in the chain's order, so that a chain's
// scans take about one pass over it.
class ChainEdges
{
public:
    std::vector<GeoEdge*> edges;

    void Fill(const GeoLoop* loop)
    {
        edges.clear();
        m_at = 0;
        for (GeoListNode* n = loop && loop->edges ? loop->edges->first : nullptr; n; n = n->next)
            edges.push_back(static_cast<GeoEdge*>(n->data));
    }

    bool find(const GeoEdge* e, size_t* i) const
    {
        const size_t n = edges.size();
        for (size_t k = 0, at = m_at; k < n; ++k, at = at + 1 < n ? at + 1 : 0)
            if (edges[at] == e)
            {
                *i = m_at = at;
                return true;
            }
        return false;
    }

private:
    mutable size_t m_at = 0; // where the last scan found its edge
};

// The sections GeoOffsetTrimAndCollect may keep, gathered while the crossing records are
// alive and judged once they are gone, so that the records and the source grid need not
// be held at once. An end record whose side is not known yet waits: its flags are those
// of a valid or of an invalid point, and a section beside it is kept by a table of the
// answers of the (at most two) records waiting at its ends.
class Plan
{
public:
    // the flags of the records made at a chain's start (as types 16 and 8) and end (4 and 2)
    const uint32_t startValid = GeoCrossingTypeFlags(16, true), startInvalid = GeoCrossingTypeFlags(8, true);
    const uint32_t endValid = GeoCrossingTypeFlags(4, true), endInvalid = GeoCrossingTypeFlags(2, true);

    // The sections added from now on are of the next chain.
    void NextChain() { m_newChain = true; }

    // A record that waits for the side of q; its flags are then ifValid or ifNot.
    int Wait(GeoPoint q, uint32_t ifValid, uint32_t ifNot)
    {
        m_waits.push_back({q, ifValid, ifNot, -1});
        return int(m_waits.size() - 1);
    }

    template <class Valid> uint32_t Settle(int w, Valid& valid)
    {
        Waiting& x = m_waits[size_t(w)];
        if (x.answer < 0)
            x.answer = valid(x.q) ? 1 : 0;
        return x.answer ? x.ifValid : x.ifNot;
    }

    // A record of the chain in order, with the waiting one it is, or -1.
    struct Item
    {
        const GeoFlatCrossing* c;
        int wait;
    };

    uint32_t FlagsOf(const Item& item, int answer) const
    {
        if (item.wait < 0)
            return item.c->flags;
        const Waiting& x = m_waits[size_t(item.wait)];
        return answer ? x.ifValid : x.ifNot;
    }

    // The section kept when `keep` holds of its end records' flags (either may be null);
    // one between crossings by the keep rule is also judged by whether it lies at the
    // distance.
    template <class Keep>
    void Add(const GeoSection& section, const Item* a, const Item* b, bool atDistance, Keep&& keep)
    {
        uint8_t table = 0;
        if ((!a || a->wait < 0) && (!b || b->wait < 0))
            // no answer changes the flags
            table = keep(a ? a->c->flags : 0, b ? b->c->flags : 0) ? 0xF : 0;
        else
            for (int i = 0; i < 4; ++i)
                if (keep(a ? FlagsOf(*a, i & 1) : 0, b ? FlagsOf(*b, i >> 1) : 0))
                    table |= uint8_t(1 << i);
        if (!table)
            return;
        Cond c{table, 0, int8_t(section.startParam.index), int8_t(section.endParam.index)};
        if (m_newChain)
        {
            c.bits |= kFirst;
            m_newChain = false;
        }
        if (atDistance)
        {
            // the sample point while the chain's edges are at hand, its side asked in Judge
            const GeoLoop* chain = section.startEdge->loop;
            if (chain != m_indexed)
            {
                m_edges.Fill(chain);
                m_indexed = chain;
            }
            GeoPoint q{};
            if (!sectionSample(m_edges, section, &q))
            {
                c.bits |= kAsks;
                m_samples.push_back(q);
            }
        }
        const int wa = a ? a->wait : -1, wb = b ? b->wait : -1;
        if (wa >= 0 || wb >= 0)
        {
            c.bits |= kWaits;
            m_waitsOf.push_back({wa, wb});
        }
        if (!fits(section.startParam) || !fits(section.endParam))
        {
            c.bits |= kWhole;
            m_whole.push_back(section);
        }
        m_stretches.push_back({section.startEdge, section.endEdge, section.startParam.t, section.endParam.t,
                               section.startPoint, section.endPoint});
        m_conds.push_back(c);
    }

    // Judges the sections: the waiting records' sides and whether they lie at the distance
    // are asked now, so that what valid needs can go before Kept.
    template <class Valid> void Judge(Valid& valid)
    {
        for (Waiting& x : m_waits)
            if (x.answer < 0)
                x.answer = valid(x.q) ? 1 : 0;
        for (size_t i = 0, samples = 0, waits = 0; i < m_conds.size(); ++i)
        {
            Cond& c = m_conds[i];
            const WaitsOf w = (c.bits & kWaits) ? m_waitsOf[waits++] : WaitsOf{-1, -1};
            const size_t sample = (c.bits & kAsks) ? samples++ : SIZE_MAX;
            // the samples behind go as they are asked
            m_samples.releaseBefore(samples - (sample != SIZE_MAX));
            const int a = w.a < 0 ? 0 : m_waits[size_t(w.a)].answer;
            const int b = w.b < 0 ? 0 : m_waits[size_t(w.b)].answer;
            if (!((c.table >> (a + 2 * b)) & 1))
                continue;
            if (sample != SIZE_MAX && !valid(m_samples[sample]))
                continue;
            c.bits |= kKept;
        }
        m_samples.clear();
        std::vector<Waiting>().swap(m_waits);
        std::vector<WaitsOf>().swap(m_waitsOf);
    }

    // The sections kept, in the order they were added, and which is the first kept of its
    // chain (firsts, one a section); the plan is spent.
    GeoSectionArray Kept(std::vector<uint8_t>& firsts)
    {
        GeoSectionArray out;
        firsts.clear();
        firsts.reserve(m_stretches.size());
        bool first = false;
        for (size_t i = 0, whole = 0; i < m_stretches.size(); ++i)
        {
            const Cond& c = m_conds[i];
            const bool isWhole = c.bits & kWhole;
            first |= (c.bits & kFirst) != 0;
            if (c.bits & kKept)
            {
                out.push_back(isWhole ? m_whole[whole] : sectionAt(i));
                firsts.push_back(first);
                first = false;
            }
            whole += isWhole;
            // the records behind go as the kept sections come
            m_stretches.releaseBefore(i);
            m_conds.releaseBefore(i);
            m_whole.releaseBefore(whole);
        }
        m_stretches.clear();
        m_conds.clear();
        m_whole.clear();
        return out;
    }

private:
    struct Waiting
    {
        GeoPoint q;
        uint32_t ifValid, ifNot;
        int answer; // -1 until asked
    };
    // A section as most are: its parameters' indices small and their spares naught. The
    // section's chain is its start edge's loop.
    struct Stretch
    {
        GeoEdge* startEdge;
        GeoEdge* endEdge;
        double startT, endT;
        GeoPoint startPoint, endPoint;
    };
    enum : uint8_t
    {
        kAsks = 1,  // at the distance if the next of m_samples is valid
        kWhole = 2, // the section is the next of m_whole
        kKept = 4,
        kWaits = 8,  // a record at an end waits: the next of m_waitsOf
        kFirst = 16, // the first section added of its chain
    };
    struct Cond
    {
        uint8_t table; // bit (answer at a) + 2 (answer at b): kept
        uint8_t bits;
        int8_t startIndex, endIndex;
    };
    // the waiting records at a section's start and end, or -1
    struct WaitsOf
    {
        int a, b;
    };

    static bool fits(const GeoParam& p) { return p.spare == 0 && p.index == int8_t(p.index); }

    GeoSection sectionAt(size_t i) const
    {
        const Stretch& s = m_stretches[i];
        const Cond& c = m_conds[i];
        return GeoSection{s.startEdge,  {s.startT, c.startIndex, 0},
                          s.endEdge,    {s.endT, c.endIndex, 0},
                          s.startPoint, s.endPoint};
    }

    // in blocks of one size, which can take the room the crossing records leave, and
    // give theirs to the kept sections
    GeoBlockArray<Stretch, (size_t(24) << 10), true> m_stretches;
    GeoBlockArray<Cond, (size_t(24) << 10), true> m_conds;
    GeoSectionArray m_whole;                                     // the sections that are no stretch, in order
    GeoBlockArray<GeoPoint, (size_t(24) << 10), true> m_samples; // of the sections that ask, in order
    ChainEdges m_edges;                                          // of the chain last sampled
    const GeoLoop* m_indexed = nullptr;
    bool m_newChain = false; // no section of the chain added yet
    std::vector<Waiting> m_waits;
    std::vector<WaitsOf> m_waitsOf; // of the sections with a waiting record, in order
};

// The end records GeoOffsetTrimAndCollect puts beside an open chain's run, as trim's
// addEndCrossings would make them on its list: where a record would not go first (last), a
// crossing lying at the chain's very start (end), it is put on the run after all.
// Between an end record and the neighbouring crossing on the run the keep rule takes
// the section only where that crossing keeps its hand towards the end (or is a contact or
// overlap opening that way); elsewhere the end point's side decides nothing and is not
// asked. A chain with no crossings on its run asks at both ends. Then the chain's
// sections go to the plan as keptSections and markSectionsOffDistance take them.
// run and v are the caller's scratch.
template <class Valid>
void planChain(GeoLoop* chain, GeoFlatCrossings& flat, size_t i, Valid& valid, Plan& plan,
               std::vector<Plan::Item>& v, std::vector<GeoFlatCrossing*>& run)
{
    v.clear();
    run.clear();
    if (!chain->edges || !chain->edges->count)
        return;
    auto* first = static_cast<GeoEdge*>(chain->edges->first->data);
    auto* last = static_cast<GeoEdge*>(chain->edges->last->data);
    // the chain's records as its list would hold them; only their flags change here, and
    // only those of the end records made on the run, which are local
    for (size_t k = flat.first[i]; k < flat.first[i + 1]; ++k)
        if (!(flat.items[k].flags & GEO_CROSS_DROPPED))
            run.push_back(&flat.items[k]);
    auto firstLiveOf = [&run](bool fromEnd) -> GeoFlatCrossing*
    {
        for (size_t n = 0; n < run.size(); ++n)
        {
            GeoFlatCrossing* c = run[fromEnd ? run.size() - 1 - n : n];
            if (!(c->flags & GEO_CROSS_DISCARDED))
                return c;
        }
        return nullptr;
    };
    // Whether a record at the start of the first edge would go before every crossing of
    // the run, as the sorted insertion puts it.
    auto goesFirstOf = [&](const GeoParam& p)
    {
        if (run.empty())
            return true;
        const GeoFlatCrossing* o = run.front();
        if (o->edge == first)
            return GeoEdgeRunKey(first, p) < GeoEdgeRunKey(o->edge, o->param) - GeoTolT();
        // the end of one edge and the start of the next are one place
        const GeoListNode* second = chain->edges->first->next;
        return !(second && o->edge == second->data && atEnd(first, p) && atStart(o->edge, o->param));
    };
    // the same for a record at the end of the last edge going after every crossing
    auto goesLastOf = [&](const GeoParam& p)
    {
        for (const GeoFlatCrossing* o : run)
            if (o->edge == last && GeoEdgeRunKey(last, p) < GeoEdgeRunKey(o->edge, o->param) - GeoTolT())
                return false;
        return true;
    };
    // as GeoCrossingNew with no partner, on the run
    auto putOnRun = [&](GeoFlatCrossing* c)
    {
        const size_t at = GeoFlatInsertPlace(c->edge->loop, c->edge, c->param, run.data(), run.size());
        run.insert(run.begin() + static_cast<std::ptrdiff_t>(at), c);
    };
    GeoFlatCrossing front{}, back{}, listedFrontRec{}, listedBackRec{};
    bool hasFront = false, hasBack = false;
    int frontWait = -1, backWait = -1;
    // end records made on the run, and their waits
    const GeoFlatCrossing *listedFront = nullptr, *listedBack = nullptr;
    int listedFrontWait = -1, listedBackWait = -1;
    const uint32_t valid16 = plan.startValid, invalid8 = plan.startInvalid;
    const uint32_t valid4 = plan.endValid, invalid2 = plan.endInvalid;
    if (!chain->closed)
    {
        const double T = GeoTolT();
        const bool listed = firstLiveOf(false) != nullptr;
        if (!isCap(first))
        {
            const GeoParam p = *GeoEdgeStartParam(first);
            const GeoFlatCrossing* c = firstLiveOf(false);
            GeoPoint q{};
            if (!(c && c->edge == first && std::fabs(c->param.t - p.t) <= T) && GeoEdgeStartPoint(first, &q))
            {
                if (goesFirstOf(p))
                {
                    const bool decides = !listed || (c->flags & kKeepsBefore);
                    hasFront = true;
                    front = GeoFlatCrossing{q, first, p, invalid8, -1};
                    if (decides)
                        frontWait = plan.Wait(q, valid16, invalid8);
                }
                else
                {
                    listedFrontRec = GeoFlatCrossing{q, first, p, invalid8, -1};
                    putOnRun(&listedFrontRec);
                    listedFront = &listedFrontRec;
                    listedFrontWait = plan.Wait(q, valid16, invalid8);
                }
            }
        }
        if (!isCap(last))
        {
            const GeoParam p = *GeoEdgeEndParam(last);
            GeoFlatCrossing* c = firstLiveOf(true);
            if (!c && hasFront)
                c = &front;
            GeoPoint q{};
            if (!(c && c->edge == last && std::fabs(c->param.t - p.t) <= T) && GeoEdgeEndPoint(last, &q))
            {
                if (goesLastOf(p))
                {
                    // the flags of a start record made last on the run are asked for now
                    if (listed && c == listedFront && listedFrontWait >= 0)
                    {
                        c->flags = plan.Settle(listedFrontWait, valid);
                        listedFrontWait = -1;
                    }
                    const bool decides = !listed || (c->flags & kKeepsAfter);
                    hasBack = true;
                    back = GeoFlatCrossing{q, last, p, invalid2, -1};
                    if (decides)
                        backWait = plan.Wait(q, valid4, invalid2);
                }
                else
                {
                    listedBackRec = GeoFlatCrossing{q, last, p, invalid2, -1};
                    putOnRun(&listedBackRec);
                    listedBack = &listedBackRec;
                    listedBackWait = plan.Wait(q, valid4, invalid2);
                }
            }
        }
    }
    if (hasFront)
        v.push_back({&front, frontWait});
    for (const GeoFlatCrossing* c : run)
        if (!(c->flags & GEO_CROSS_DISCARDED))
            v.push_back({c, c == listedFront ? listedFrontWait : c == listedBack ? listedBackWait : -1});
    if (hasBack)
        v.push_back({&back, backWait});
    auto always = [](uint32_t, uint32_t) { return true; };
    if (v.empty())
    {
        plan.Add(wholeChain(first, last), nullptr, nullptr, false, always);
        return;
    }
    if (!chain->closed && isCap(first))
        plan.Add(fromStart(first, v.front().c), &v.front(), nullptr, false,
                 [](uint32_t a, uint32_t) { return (a & GEO_CROSS_BEFORE_IN) != 0; });
    auto keeps = [](uint32_t a, uint32_t b) { return keepsFlags(a, b); };
    for (size_t k = 0; k + 1 < v.size(); ++k)
        if (!samePlace(v[k].c, v[k + 1].c))
            plan.Add(sectionOf(v[k].c, v[k + 1].c), &v[k], &v[k + 1], true, keeps);
    if (chain->closed && !samePlace(v.back().c, v.front().c))
        plan.Add(sectionOf(v.back().c, v.front().c), &v.back(), &v.front(), true, keeps);
    if (!chain->closed && isCap(last))
        plan.Add(toEnd(v.back().c, last), &v.back(), nullptr, false,
                 [](uint32_t a, uint32_t) { return (a & GEO_CROSS_AFTER_IN) != 0; });
}

// GeoOffsetTrimAndCollect: as trim then collect, the chains losing their crossing records
// as their sections are planned, before the source grid is built (unless classifying
// asks for it before).
void trimAndCollect(const GeoLoop* source, double distance, const GeoOffsetOptions* options, GeoList* chains,
                    GeoList* result)
{
    GeoFlatCrossings flat;
    GeoLoopListCrossingsFlat(chains, true, source->closed, &flat);
    {
        size_t i = 0;
        for (GeoListNode* n = chains->first; n; n = n->next, ++i)
            GeoFlatPruneCrossings(&flat, i, static_cast<GeoLoop*>(n->data));
    }
    std::optional<GeoOffsetSourceGrid> grid;
    auto valid = [&](GeoPoint q)
    {
        if (!grid)
            grid.emplace(source, distance, options);
        return grid->Valid(q);
    };
    classifyAndDropFlat(flat, valid);
    GeoSectionArray sections;
    std::vector<uint8_t> firsts;
    {
        Plan plan;
        std::vector<Plan::Item> v;
        std::vector<GeoFlatCrossing*> run;
        // Once every crossing is classified, each chain's sections are its own work: the
        // blocks of records behind it go as the plan grows.
        size_t i = 0;
        for (GeoListNode* n = chains->first; n; n = n->next, ++i)
        {
            plan.NextChain();
            planChain(static_cast<GeoLoop*>(n->data), flat, i, valid, plan, v, run);
            flat.items.releaseBefore(flat.first[i + 1]);
        }
        flat.items.clear();
        std::vector<size_t>().swap(flat.first);
        plan.Judge(valid);
        grid.reset();
        sections = plan.Kept(firsts);
    }
    GeoListNode* before = result->last;
    GeoSectionsToLoopsTakingPieces(sections, std::move(firsts), result);
    GeoLoopListJoinOpen(result, before ? before->next : result->first, 1000 * GeoTolP());
}

} // namespace

bool GeoOffsetTrim(const GeoLoop* source, double distance, const GeoOffsetOptions* options, GeoList* chains)
{
    if (!source || !chains)
        return false;
    trim(source, distance, options, chains);
    return true;
}

void GeoOffsetCollectLoops(GeoList* chains, GeoList* result)
{
    if (!chains || !result)
        return;
    collect(chains, result);
}

void GeoOffsetTrimAndCollect(const GeoLoop* source, double distance, const GeoOffsetOptions* options,
                             GeoList* chains, GeoList* result)
{
    if (!source || !chains || !result)
        return;
    trimAndCollect(source, distance, options, chains, result);
}
