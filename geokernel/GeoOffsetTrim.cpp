// The offset use of the crossing engine: chains cut at their crossings, each crossing
// judged by whether the loop just before and just after it lies at the offset distance
// from the source, the sections between kept crossings chained into loops.
#include "geokernel/GeoCellRuns.h"
#include "geokernel/GeoCrossing.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoLoopEdgeIndex.h"
#include "geokernel/GeoLoopOffset.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoSection.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{

// A uniform grid over the source edges' boxes. The nearest point of the source to a
// point that may be valid lies within the offset distance, so only the edges whose boxes
// reach that far are asked, in loop order, by the same rule as GeoLoopNearestPoint.
class SourceGrid
{
    struct Ends
    {
        GeoPoint start, end;
        GeoParam startParam, endParam;
        GeoPoint unit{0, 0}; // of a line
        bool line = false;
    };

public:
    SourceGrid(const GeoLoop* source, double reach) : m_source(source), m_reach(reach)
    {
        m_edges.reserve(source->edges ? source->edges->count : 0);
        for (GeoListNode* n = source->edges ? source->edges->first : nullptr; n; n = n->next)
        {
            auto* e = static_cast<GeoEdge*>(n->data);
            if (e->curve && e->curve->data)
                m_edges.push_back(e);
        }
        if (m_edges.empty())
            return;
        m_box = m_edges.front()->curve->box;
        double extent = 0;
        for (const GeoEdge* e : m_edges)
        {
            const GeoBox& b = e->curve->box;
            m_box = {std::min(m_box.xmin, b.xmin), std::min(m_box.ymin, b.ymin), std::max(m_box.xmax, b.xmax),
                     std::max(m_box.ymax, b.ymax)};
            extent += (b.xmax - b.xmin) + (b.ymax - b.ymin);
        }
        // Only the cells that edges reach are stored: an outline leaves most of its box
        // empty.
        // A query then meets at most two cells each way.
        m_cell = std::max({extent / m_edges.size(), 2 * reach, 1e-9});
        // A few long edges among many short ones would cover a great many cells: the cells
        // grow until the edges cover a bounded number (which edges are asked is decided by
        // their boxes, not by the cells).
        const double limit = 16.0 * m_edges.size() + 1024;
        for (int grow = 0; grow < 64; ++grow, m_cell *= 2)
        {
            double cells = 0;
            for (const GeoEdge* e : m_edges)
            {
                const GeoBox& b = e->curve->box;
                cells += (std::floor((b.xmax - m_box.xmin) / m_cell) -
                          std::floor((b.xmin - m_box.xmin) / m_cell) + 1) *
                         (std::floor((b.ymax - m_box.ymin) / m_cell) -
                          std::floor((b.ymin - m_box.ymin) / m_cell) + 1);
            }
            if (cells <= limit)
                break;
        }
        std::vector<std::pair<uint64_t, uint32_t>> cells;
        cells.reserve(4 * m_edges.size());
        for (size_t i = 0; i < m_edges.size(); ++i)
        {
            const GeoBox& b = m_edges[i]->curve->box;
            for (int64_t y = cy(b.ymin); y <= cy(b.ymax); ++y)
                for (int64_t x = cx(b.xmin); x <= cx(b.xmax); ++x)
                    cells.push_back({GeoCellRuns::Key(x, y), uint32_t(i)});
        }
        m_cells.Build(cells);
        m_stamp.assign(m_edges.size(), 0);
        m_ends.resize(m_edges.size());
        m_boxes.resize(m_edges.size());
        for (size_t i = 0; i < m_edges.size(); ++i)
        {
            GeoEdge* e = m_edges[i];
            Ends& ends = m_ends[i];
            GeoEdgeStartPoint(e, &ends.start);
            GeoEdgeEndPoint(e, &ends.end);
            ends.startParam = *GeoEdgeStartParam(e);
            ends.endParam = *GeoEdgeEndParam(e);
            // a line's unit tangent is the same all along it
            ends.line = e->curve->type == GEO_LINE;
            if (ends.line)
            {
                GeoPoint t{0, 0};
                GeoEdgeDerivativeAt(e, &ends.startParam, &t);
                GeoVectorNormalize(t, &ends.unit);
            }
            m_boxes[i] = e->curve->box;
        }
    }

    bool valid(GeoPoint q, double distance, const GeoOffsetOptions* options)
    {
        if (m_edges.empty())
            return true;
        m_found.clear();
        ++m_tick;
        const double xlo = q.x - m_reach, xhi = q.x + m_reach, ylo = q.y - m_reach, yhi = q.y + m_reach;
        const int64_t x0 = cx(xlo), x1 = cx(xhi), y1 = cy(yhi);
        for (int64_t y = cy(ylo); y <= y1; ++y)
            for (int64_t x = x0; x <= x1; ++x)
                m_cells.ForEach(GeoCellRuns::Key(x, y),
                                [&](uint32_t i)
                                {
                                    if (m_stamp[i] == m_tick)
                                        return;
                                    m_stamp[i] = m_tick;
                                    const GeoBox& b = m_boxes[i];
                                    if (b.xmin <= xhi && b.xmax >= xlo && b.ymin <= yhi && b.ymax >= ylo)
                                        m_found.push_back(int(i));
                                });
        // Nothing of the source within the distance: only the pieces of sharp and chamfered
        // corners lie that far out, and they are judged against the whole source.
        if (m_found.empty())
            return options && options->cornerStyle != 0 &&
                   GeoOffsetPointIsValid(m_source, distance, options, q);
        // in loop order; mostly there are only a few
        if (m_found.size() > 16)
            std::sort(m_found.begin(), m_found.end());
        else
            for (size_t i = 1; i < m_found.size(); ++i)
                for (size_t j = i; j > 0 && m_found[j - 1] > m_found[j]; --j)
                    std::swap(m_found[j - 1], m_found[j]);
        bool found = false;
        double bestD = 0, bestC = 0;
        GeoLoopPosition bestPos{};
        GeoPoint bestF{};
        const double P = GeoTolP();
        // The tangent is needed only for a new best and for a near tie.
        auto consider = [&](GeoEdge* e, const Ends& ends, const GeoParam& p, GeoPoint f)
        {
            const double d = GeoPointDistance(f, q);
            if (found && d >= bestD - P && d > bestD + P)
                return;
            GeoPoint u{0, 0};
            if (ends.line)
                u = ends.unit;
            else
            {
                GeoPoint t{0, 0};
                GeoEdgeDerivativeAt(e, &p, &t);
                GeoVectorNormalize(t, &u);
            }
            const double c = GeoVectorDot(GeoVectorSub(q, f), u);
            if (!found || d < bestD - P || std::fabs(c) < std::fabs(bestC))
            {
                found = true;
                bestD = d;
                bestC = c;
                bestPos = GeoLoopPosition{e, p};
                bestF = f;
            }
        };
        for (int i : m_found)
        {
            GeoEdge* e = m_edges[i];
            // An edge whose box lies farther than the best so far can give no candidate
            // that counts.
            const GeoBox& box = m_boxes[i];
            const double bx = std::max({0.0, box.xmin - q.x, q.x - box.xmax});
            const double by = std::max({0.0, box.ymin - q.y, q.y - box.ymax});
            if (found && std::sqrt(bx * bx + by * by) > bestD + 2 * P)
                continue;
            const Ends& ends = m_ends[i];
            GeoParam p{};
            GeoPoint f{};
            if (GeoCurveLocatePoint(e->curve, q, &p, &f))
                consider(e, ends, p, f);
            consider(e, ends, ends.startParam, ends.start);
            consider(e, ends, ends.endParam, ends.end);
        }
        return !found || GeoOffsetFootIsValid(&bestPos, bestF, distance, options, q);
    }

private:
    int64_t cx(double x) const { return GeoCellRuns::Floor((x - m_box.xmin) / m_cell); }
    int64_t cy(double y) const { return GeoCellRuns::Floor((y - m_box.ymin) / m_cell); }

    const GeoLoop* m_source;
    double m_reach;
    std::vector<GeoEdge*> m_edges;
    GeoBox m_box{};
    double m_cell = 1;
    GeoCellRuns m_cells;         // the edges by the cells their boxes reach
    std::vector<Ends> m_ends;    // of the edges, by index
    std::vector<GeoBox> m_boxes; // of the edges, by index
    std::vector<int> m_stamp;
    std::vector<int> m_found;
    int m_tick = 0;
};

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
        if (GeoSectionKeepOffset(s, r) && !sectionAtDistance(edges, s, r, valid))
            s->flags |= kAfterOffDistance;
    }
}

void addSection(std::vector<GeoSection>& out, const GeoCrossing* s, const GeoCrossing* r)
{
    out.push_back(GeoSection{s->edge, s->param, r->edge, r->param, s->point, r->point});
}

// The kept sections of one chain: between consecutive crossings by the keep rule; a chain
// without crossings whole; the stretch from an end cap to the nearest crossing when that
// crossing keeps the hand towards the cap.
void keptSections(const GeoLoop* chain, std::vector<GeoSection>& out, std::vector<const GeoCrossing*>& v)
{
    v.clear();
    if (!chain->edges || !chain->edges->count)
        return;
    for (GeoListNode* k = chain->crossings ? chain->crossings->first : nullptr; k; k = k->next)
        if (!(static_cast<GeoCrossing*>(k->data)->flags & GEO_CROSS_DISCARDED))
            v.push_back(static_cast<GeoCrossing*>(k->data));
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

bool GeoOffsetTrim(const GeoLoop* source, double distance, const GeoOffsetOptions* options, GeoList* chains)
{
    if (!source || !chains)
        return false;
    GeoLoopListCrossings(chains, true, source->closed);
    for (GeoListNode* n = chains->first; n; n = n->next)
        GeoLoopPruneCrossings(static_cast<GeoLoop*>(n->data));
    SourceGrid grid(source, std::fabs(GeoOffsetMaxDistance(distance, options)) + 10 * GeoTolP());
    auto valid = [&](GeoPoint q) { return grid.valid(q, distance, options); };
    for (GeoListNode* n = chains->first; n; n = n->next)
    {
        auto* chain = static_cast<GeoLoop*>(n->data);
        // Classifying may retype the partner of a contact, never the list itself.
        for (GeoListNode* k = chain->crossings ? chain->crossings->first : nullptr; k; k = k->next)
            classify(static_cast<GeoCrossing*>(k->data), valid);
    }
    // Once every crossing is classified, the rest is the work of each chain on its own
    // crossings (dropping one only unlinks its partner): one pass over the chains.
    std::vector<GeoCrossing*> live;
    GeoLoopEdgeIndex edges;
    for (GeoListNode* n = chains->first; n; n = n->next)
    {
        auto* chain = static_cast<GeoLoop*>(n->data);
        addEndCrossings(chain, valid);
        markSectionsOffDistance(chain, valid, live, edges);
        GeoLoopDropCrossings(chain, false);
    }
    return true;
}

void GeoOffsetCollectLoops(GeoList* chains, GeoList* result)
{
    if (!chains || !result)
        return;
    std::vector<GeoSection> sections;
    // most chains keep one section
    sections.reserve(size_t(chains->count) + 16);
    std::vector<const GeoCrossing*> scratch;
    for (GeoListNode* n = chains->first; n; n = n->next)
        keptSections(static_cast<GeoLoop*>(n->data), sections, scratch);
    GeoListNode* before = result->last;
    GeoSectionsToLoopsTakingPieces(sections, result);
    GeoLoopListJoinOpen(result, before ? before->next : result->first, 1000 * GeoTolP());
}
