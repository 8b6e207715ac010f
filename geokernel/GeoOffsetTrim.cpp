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

// The test of one hand of a crossing, cached in its flags. End caps are kept: they lie
// at the distance from the source's end point, not from its nearest point.
template <class Valid> int handTest(GeoCrossing* x, bool after, Valid& valid)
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
        if (!(after ? GeoCrossingSampleAfter(x, &q) : GeoCrossingSampleBefore(x, &q)))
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

template <class Valid> void classify(GeoCrossing* x, Valid& valid)
{
    if (!x || !x->edge || (x->flags & GEO_CROSS_DISCARDED))
        return;
    if (x->flags & (GEO_CROSS_TOUCH_A | GEO_CROSS_TOUCH_B))
    {
        if (x->partner)
            x->partner->flags =
                (x->flags & GEO_CROSS_TOUCH_A) ? GEO_CROSS_OVERLAP_START : GEO_CROSS_OVERLAP_END;
        return;
    }
    if (x->flags & GEO_CROSS_OVERLAP_START)
    {
        handTest(x, false, valid);
        return;
    }
    if (x->flags & GEO_CROSS_OVERLAP_END)
    {
        handTest(x, true, valid);
        return;
    }
    const GeoLoop* loop = x->edge->loop;
    if (loop && loop->closed && liveCount(loop) == 1)
    {
        discardPair(x);
        return;
    }
    const int before = handTest(x, false, valid);
    const int after = handTest(x, true, valid);
    if (before != UNDECIDED && before == after)
        discardPair(x);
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

// The single crossings addEndCrossings would make, kept beside the chain as their flags
// (0 where there is none) rather than as records on its list. A record that would not go
// first (last) on the list, where a crossing lies at the chain's very start (end), is
// made on the list after all.
struct EndFlags
{
    uint32_t front = 0;
    uint32_t back = 0;
};

// Whether a record at the start of the chain's first edge would go before every crossing
// of the list, as the sorted insertion puts it.
bool goesFirst(const GeoLoop* chain, const GeoEdge* first, const GeoParam& p)
{
    const GeoListNode* k = chain->crossings ? chain->crossings->first : nullptr;
    if (!k)
        return true;
    const auto* o = static_cast<const GeoCrossing*>(k->data);
    if (o->edge == first)
        return GeoEdgeRunKey(first, p) < GeoEdgeRunKey(o->edge, o->param) - GeoTolT();
    // the end of one edge and the start of the next are one place
    const GeoListNode* second = chain->edges->first->next;
    return !(second && o->edge == second->data && atEnd(first, p) && atStart(o->edge, o->param));
}

// The same for a record at the end of the last edge going after every crossing.
bool goesLast(const GeoLoop* chain, const GeoEdge* last, const GeoParam& p)
{
    for (const GeoListNode* k = chain->crossings ? chain->crossings->first : nullptr; k; k = k->next)
    {
        const auto* o = static_cast<const GeoCrossing*>(k->data);
        if (o->edge == last && GeoEdgeRunKey(last, p) < GeoEdgeRunKey(o->edge, o->param) - GeoTolT())
            return false;
    }
    return true;
}

// Between a chain's end record and the neighbouring crossing on its list the keep rule
// takes the section only where that crossing keeps its hand towards the end (or is a
// contact or overlap opening that way); elsewhere the end point's side decides nothing
// and is not asked. A chain with no crossings on its list asks at both ends.
constexpr uint32_t kKeepsBefore = GEO_CROSS_BEFORE_IN | GEO_CROSS_TOUCH_A | GEO_CROSS_OVERLAP_START;
constexpr uint32_t kKeepsAfter = GEO_CROSS_AFTER_IN | GEO_CROSS_TOUCH_B | GEO_CROSS_OVERLAP_END;

template <class Valid> EndFlags endFlags(GeoLoop* chain, Valid& valid)
{
    EndFlags flags;
    if (!chain || chain->closed || !chain->edges || !chain->edges->count)
        return flags;
    const double T = GeoTolT();
    auto* first = static_cast<GeoEdge*>(chain->edges->first->data);
    auto* last = static_cast<GeoEdge*>(chain->edges->last->data);
    const bool listed = firstLive(chain, false) != nullptr;
    // the first record at the start, should there be one there and none on the list
    GeoCrossing front{};
    if (!isCap(first))
    {
        const GeoParam p = *GeoEdgeStartParam(first);
        const GeoCrossing* c = firstLive(chain, false);
        GeoPoint q{};
        if (!(c && c->edge == first && std::fabs(c->param.t - p.t) <= T) && GeoEdgeStartPoint(first, &q))
        {
            if (goesFirst(chain, first, p))
            {
                const bool decides = !listed || (c->flags & kKeepsBefore);
                flags.front = GeoCrossingTypeFlags(decides && valid(q) ? 16 : 8, true);
                front = GeoCrossing{q, nullptr, first, p, flags.front, -1};
            }
            else
                GeoCrossingNew(valid(q) ? 16 : 8, q, first, &p, nullptr, nullptr);
        }
    }
    if (!isCap(last))
    {
        const GeoParam p = *GeoEdgeEndParam(last);
        const GeoCrossing* c = firstLive(chain, true);
        if (!c && flags.front)
            c = &front;
        GeoPoint q{};
        if (!(c && c->edge == last && std::fabs(c->param.t - p.t) <= T) && GeoEdgeEndPoint(last, &q))
        {
            if (goesLast(chain, last, p))
            {
                const bool decides = !listed || (c->flags & kKeepsAfter);
                flags.back = GeoCrossingTypeFlags(decides && valid(q) ? 4 : 2, true);
            }
            else
                GeoCrossingNew(valid(q) ? 4 : 2, q, last, &p, nullptr, nullptr);
        }
    }
    return flags;
}

// The records of the flags, in `front` and `back`; false for a record there is none of.
void endRecords(const GeoLoop* chain, const EndFlags& flags, GeoCrossing* front, GeoCrossing* back,
                bool* hasFront, bool* hasBack)
{
    *hasFront = flags.front != 0;
    *hasBack = flags.back != 0;
    if (*hasFront)
    {
        auto* first = static_cast<GeoEdge*>(chain->edges->first->data);
        GeoPoint q{};
        GeoEdgeStartPoint(first, &q);
        *front = GeoCrossing{q, nullptr, first, *GeoEdgeStartParam(first), flags.front, -1};
    }
    if (*hasBack)
    {
        auto* last = static_cast<GeoEdge*>(chain->edges->last->data);
        GeoPoint q{};
        GeoEdgeEndPoint(last, &q);
        *back = GeoCrossing{q, nullptr, last, *GeoEdgeEndParam(last), flags.back, -1};
    }
}

// Marks a crossing whose following section the keep rule would take although it does not
// lie at the distance: where the source's edges are shorter than the distance, the raw
// offsets do not bound all of the area too near the source, and a section can run into it
// without crossing anything.
constexpr uint32_t kAfterOffDistance = 0x800;

// Whether the section from s to r lies at the distance, judged by the middle of its
// longest piece: a point near either crossing lies at the distance within the tolerances
// whichever hand it is on, and the pieces of sharp or chamfered corners lie farther out
// than the distance. End caps lie at the distance from the source's end point.
template <class Valid>
bool sectionAtDistance(const GeoLoopEdgeIndex& edges, const GeoCrossing* s, const GeoCrossing* r,
                       Valid& valid)
{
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
    GeoPoint q{};
    GeoEdge* e = nullptr;
    if (bestLength < 0 || !GeoSectionSamplePoint(&best, &q, &e))
        return true;
    return isCap(e) || valid(q);
}

// v and edges are the caller's scratch, refilled here.
// With `ends`, its records go first and last, and the mark of the first goes back to them.
template <class Valid>
void markSectionsOffDistance(const GeoLoop* chain, Valid& valid, std::vector<GeoCrossing*>& v,
                             GeoLoopEdgeIndex& edges, EndFlags* ends = nullptr)
{
    v.clear();
    GeoCrossing front{}, back{};
    bool hasFront = false, hasBack = false;
    if (ends)
        endRecords(chain, *ends, &front, &back, &hasFront, &hasBack);
    if (hasFront)
        v.push_back(&front);
    for (GeoListNode* k = chain->crossings ? chain->crossings->first : nullptr; k; k = k->next)
        if (!(static_cast<GeoCrossing*>(k->data)->flags & GEO_CROSS_DISCARDED))
            v.push_back(static_cast<GeoCrossing*>(k->data));
    if (hasBack)
        v.push_back(&back);
    if (v.empty())
        return;
    edges.Fill(chain);
    const size_t pairs = chain->closed ? v.size() : v.size() - 1;
    for (size_t i = 0; i < pairs; ++i)
    {
        GeoCrossing* s = v[i];
        const GeoCrossing* r = v[(i + 1) % v.size()];
        if (GeoSectionKeepOffset(s, r) && !sectionAtDistance(edges, s, r, valid))
            s->flags |= kAfterOffDistance;
    }
    if (hasFront)
        ends->front = front.flags;
}

void addSection(std::vector<GeoSection>& out, const GeoCrossing* s, const GeoCrossing* r)
{
    out.push_back(GeoSection{s->edge, s->param, r->edge, r->param, s->point, r->point});
}

// The kept sections of one chain: between consecutive crossings by the keep rule; a chain
// without crossings whole; the stretch from an end cap to the nearest crossing when that
// crossing keeps the hand towards the cap.
// With `ends`, its records go first and last.
void keptSections(const GeoLoop* chain, std::vector<GeoSection>& out, std::vector<const GeoCrossing*>& v,
                  const EndFlags* ends = nullptr)
{
    v.clear();
    if (!chain->edges || !chain->edges->count)
        return;
    GeoCrossing front{}, back{};
    bool hasFront = false, hasBack = false;
    if (ends)
        endRecords(chain, *ends, &front, &back, &hasFront, &hasBack);
    if (hasFront)
        v.push_back(&front);
    for (GeoListNode* k = chain->crossings ? chain->crossings->first : nullptr; k; k = k->next)
        if (!(static_cast<GeoCrossing*>(k->data)->flags & GEO_CROSS_DISCARDED))
            v.push_back(static_cast<GeoCrossing*>(k->data));
    if (hasBack)
        v.push_back(&back);
    auto* first = static_cast<GeoEdge*>(chain->edges->first->data);
    auto* last = static_cast<GeoEdge*>(chain->edges->last->data);
    // the chain's end points, worked out where a section ends there
    auto startPoint = [first]
    {
        GeoPoint p{};
        GeoEdgeStartPoint(first, &p);
        return p;
    };
    auto endPoint = [last]
    {
        GeoPoint p{};
        GeoEdgeEndPoint(last, &p);
        return p;
    };
    if (v.empty())
    {
        out.push_back(GeoSection{first, *GeoEdgeStartParam(first), last, *GeoEdgeEndParam(last), startPoint(),
                                 endPoint()});
        return;
    }
    if (!chain->closed && isCap(first) && (v.front()->flags & GEO_CROSS_BEFORE_IN))
        out.push_back(GeoSection{first, *GeoEdgeStartParam(first), v.front()->edge, v.front()->param,
                                 startPoint(), v.front()->point});
    for (size_t i = 0; i + 1 < v.size(); ++i)
        if (GeoSectionKeepOffset(v[i], v[i + 1]) && !(v[i]->flags & kAfterOffDistance))
            addSection(out, v[i], v[i + 1]);
    if (chain->closed && GeoSectionKeepOffset(v.back(), v.front()) && !(v.back()->flags & kAfterOffDistance))
        addSection(out, v.back(), v.front());
    if (!chain->closed && isCap(last) && (v.back()->flags & GEO_CROSS_AFTER_IN))
        out.push_back(GeoSection{v.back()->edge, v.back()->param, last, *GeoEdgeEndParam(last),
                                 v.back()->point, endPoint()});
}

} // namespace

bool GeoSectionKeepOffset(const GeoCrossing* s, const GeoCrossing* r)
{
    if (!s || !r)
        return false;
    if (s->edge == r->edge && std::fabs(s->param.t - r->param.t) <= GeoTolT())
        return false;
    const uint32_t a = s->flags, b = r->flags;
    return ((a & GEO_CROSS_AFTER_IN) && (b & GEO_CROSS_BEFORE_IN)) ||
           ((a & GEO_CROSS_AFTER_IN) && (b & GEO_CROSS_TOUCH_A)) ||
           ((a & GEO_CROSS_TOUCH_B) && (b & GEO_CROSS_BEFORE_IN)) ||
           ((a & GEO_CROSS_AFTER_IN) && (b & GEO_CROSS_OVERLAP_START)) ||
           ((a & GEO_CROSS_OVERLAP_END) && (b & GEO_CROSS_BEFORE_IN)) ||
           ((a & GEO_CROSS_TOUCH_A) && (b & GEO_CROSS_TOUCH_B));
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

// GeoOffsetTrim; with `ends` (one per chain, in list order) the single crossings at the
// chains' ends go there rather than on the lists.
void trim(const GeoLoop* source, double distance, const GeoOffsetOptions* options, GeoList* chains,
          std::vector<EndFlags>* ends)
{
    GeoLoopListCrossings(chains, true, source->closed);
    for (GeoListNode* n = chains->first; n; n = n->next)
        GeoLoopPruneCrossings(static_cast<GeoLoop*>(n->data));
    GeoOffsetSourceGrid grid(source, distance, options);
    auto valid = [&](GeoPoint q) { return grid.Valid(q); };
    for (GeoListNode* n = chains->first; n; n = n->next)
    {
        auto* chain = static_cast<GeoLoop*>(n->data);
        // Classifying may retype the partner of a contact, never the list itself.
        for (GeoListNode* k = chain->crossings ? chain->crossings->first : nullptr; k; k = k->next)
            classify(static_cast<GeoCrossing*>(k->data), valid);
    }
    // Once every crossing is classified, the rest is the work of each chain on its own
    // crossings (dropping one only unlinks its partner). The discarded ones go first, so
    // that the end crossings take their place on the heap.
    for (GeoListNode* n = chains->first; n; n = n->next)
        GeoLoopDropCrossings(static_cast<GeoLoop*>(n->data), false);
    std::vector<GeoCrossing*> live;
    GeoLoopEdgeIndex edges;
    if (ends)
        ends->reserve(size_t(chains->count));
    for (GeoListNode* n = chains->first; n; n = n->next)
    {
        auto* chain = static_cast<GeoLoop*>(n->data);
        if (!ends)
        {
            addEndCrossings(chain, valid);
            markSectionsOffDistance(chain, valid, live, edges);
            continue;
        }
        ends->push_back(endFlags(chain, valid));
        markSectionsOffDistance(chain, valid, live, edges, &ends->back());
    }
}

// GeoOffsetCollectLoops; `ends` as trim leaves them, or null.
void collect(GeoList* chains, GeoList* result, const std::vector<EndFlags>* ends)
{
    std::vector<GeoSection> sections;
    // most chains keep one section
    sections.reserve(size_t(chains->count) + 16);
    std::vector<const GeoCrossing*> scratch;
    size_t i = 0;
    for (GeoListNode* n = chains->first; n; n = n->next, ++i)
        keptSections(static_cast<GeoLoop*>(n->data), sections, scratch,
                     ends && i < ends->size() ? &(*ends)[i] : nullptr);
    // The sections hold all the chaining needs: where the chains go next, their crossing
    // records go now rather than with them, so that the loops are made on that heap.
    if (ends)
        for (GeoListNode* n = chains->first; n; n = n->next)
            GeoLoopFreeCrossings(static_cast<GeoLoop*>(n->data));
    GeoListNode* before = result->last;
    GeoSectionsToLoopsTakingPieces(sections, result);
    GeoLoopListJoinOpen(result, before ? before->next : result->first, 1000 * GeoTolP());
}

} // namespace

bool GeoOffsetTrim(const GeoLoop* source, double distance, const GeoOffsetOptions* options, GeoList* chains)
{
    if (!source || !chains)
        return false;
    trim(source, distance, options, chains, nullptr);
    return true;
}

void GeoOffsetCollectLoops(GeoList* chains, GeoList* result)
{
    if (!chains || !result)
        return;
    collect(chains, result, nullptr);
}

void GeoOffsetTrimAndCollect(const GeoLoop* source, double distance, const GeoOffsetOptions* options,
                             GeoList* chains, GeoList* result)
{
    if (!source || !chains || !result)
        return;
    std::vector<EndFlags> ends;
    trim(source, distance, options, chains, &ends);
    collect(chains, result, &ends);
}
