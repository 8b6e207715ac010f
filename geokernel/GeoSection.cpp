// Sections of loops between their crossings and their re-assembly into loops.
#include "geokernel/GeoSection.h"

#include "geokernel/GeoCellRuns.h"

#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoLoopBoxInline.h"
#include "geokernel/GeoLoopEdgeIndex.h"
#include "geokernel/GeoLoopPlainArea.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{

GeoSection* newSection(GeoEdge* se, const GeoParam& sp, GeoPoint spt, GeoEdge* ee, const GeoParam& ep,
                       GeoPoint ept)
{
    auto* s = static_cast<GeoSection*>(GeoAlloc(sizeof(GeoSection)));
    if (s)
        *s = GeoSection{se, sp, ee, ep, spt, ept};
    return s;
}

constexpr size_t kDirectSearch = GeoLoopEdgeIndex::kDirectSearch;

// The edges of one loop in order with their nodes. The sections of a loop mostly come in
// running order, so an edge is looked for on from the last one found; should the scans
// come to several times the loop's length, the edges are keyed.
class LoopIndex
{
public:
    std::vector<GeoEdge*> edges;
    std::vector<GeoListNode*> nodes; // of the edges, so that a whole edge can be taken out

    // before the edges are filled in afresh
    void Restart()
    {
        edges.clear();
        nodes.clear();
        m_last = 0;
        m_scanned = 0;
        if (!m_at.empty())
            m_at.clear();
    }

    void Fill(const GeoLoop* loop)
    {
        Restart();
        const size_t count = loop && loop->edges && loop->edges->count > 0 ? size_t(loop->edges->count) : 0;
        edges.reserve(count);
        nodes.reserve(count);
        for (GeoListNode* n = loop && loop->edges ? loop->edges->first : nullptr; n; n = n->next)
        {
            edges.push_back(static_cast<GeoEdge*>(n->data));
            nodes.push_back(n);
        }
    }

    bool find(const GeoEdge* e, size_t* i)
    {
        if (!m_at.empty())
        {
            auto it = m_at.find(e);
            if (it == m_at.end())
                return false;
            *i = m_last = it->second;
            return true;
        }
        const size_t n = edges.size();
        size_t k = 0;
        for (size_t at = m_last; k < n; ++k, at = at + 1 < n ? at + 1 : 0)
            if (edges[at] == e)
            {
                *i = m_last = at;
                break;
            }
        m_scanned += k;
        if (n > kDirectSearch && m_scanned > 4 * n + 64)
            for (size_t j = 0; j < n; ++j)
                m_at[edges[j]] = j;
        return k < n;
    }

private:
    size_t m_last = 0;
    size_t m_scanned = 0;
    std::unordered_map<const GeoEdge*, size_t> m_at;
};

// An edge of a loop being built in one word: the edge itself when it is a copy, else
// the node of the edge in the working loop it is taken from, marked by its low bit. A
// taken edge's node holds the edge marked the same way, which tells it taken (and is no
// edge of the loop to its readers); the working loop is the edge's own, and once the
// new loop is built the node is left empty there or moves into the new loop.
class Piece
{
public:
    static Piece Copy(GeoEdge* e) { return Piece(reinterpret_cast<uintptr_t>(e)); }
    static Piece Taken(GeoListNode* n) { return Piece(reinterpret_cast<uintptr_t>(n) | 1); }
    // the data a taken edge's node holds while it is taken
    static void* TakenData(GeoEdge* e) { return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(e) | 1); }
    static bool IsTakenData(const void* d) { return reinterpret_cast<uintptr_t>(d) & 1; }

    GeoListNode* node() const
    {
        return m_v & 1 ? reinterpret_cast<GeoListNode*>(m_v & ~uintptr_t(1)) : nullptr;
    }
    GeoEdge* edge() const
    {
        GeoListNode* n = node();
        return n ? reinterpret_cast<GeoEdge*>(reinterpret_cast<uintptr_t>(n->data) & ~uintptr_t(1))
                 : reinterpret_cast<GeoEdge*>(m_v);
    }

    Piece() = default;

private:
    explicit Piece(uintptr_t v) : m_v(v) {}
    uintptr_t m_v;
};

// The pieces of the loops being built, in blocks that stay where they are as more come
// (a growing array would hold its old and new copies at once at the largest size), of
// the size of the blocks the heap has just had back from the sections' makers.
using Pieces = GeoBlockArray<Piece, (size_t(24) << 10), true>;

// A copy of an edge of a working loop that goes next is no copy of that edge: it keeps
// the edge's own origin, or none.
void appendCopy(Pieces& out, const GeoEdge* e, const GeoParam* from, const GeoParam* to, bool working)
{
    GeoLoopPosition a{const_cast<GeoEdge*>(e), from ? *from : GeoParam{}};
    GeoLoopPosition b{const_cast<GeoEdge*>(e), to ? *to : GeoParam{}};
    GeoEdge* c = GeoEdgeCopyTrimmed(e, from ? &a : nullptr, to ? &b : nullptr);
    if (!c)
        return;
    if (working)
        c->origin = e->origin;
    out.push_back(Piece::Copy(c));
}

// Indices of the loops met so far; a short loop is indexed afresh in a reused record.
struct LoopIndexCache
{
    std::unordered_map<const GeoLoop*, LoopIndex> long_;
    LoopIndex short_;

    LoopIndex& of(const GeoLoop* loop)
    {
        const bool keyed = loop && loop->edges && static_cast<size_t>(loop->edges->count) > kDirectSearch;
        if (!keyed)
        {
            // as Fill does for a short loop; short_ is never keyed
            short_.Restart();
            for (GeoListNode* n = loop && loop->edges ? loop->edges->first : nullptr; n; n = n->next)
            {
                // a taken edge is none of the loop's
                short_.edges.push_back(Piece::IsTakenData(n->data) ? nullptr
                                                                   : static_cast<GeoEdge*>(n->data));
                short_.nodes.push_back(n);
            }
            return short_;
        }
        if (loop == m_lastLoop)
            return *m_last;
        m_lastLoop = loop;
        auto it = long_.find(loop);
        if (it != long_.end())
            return *(m_last = &it->second);
        // filled before any edge of the loop is taken, as edges are taken through it
        LoopIndex& li = long_[loop];
        li.Fill(loop);
        return *(m_last = &li);
    }

    // The index of a loop none of whose sections is to come.
    void Drop(const GeoLoop* loop)
    {
        if (loop == m_lastLoop)
            m_lastLoop = nullptr, m_last = nullptr;
        long_.erase(loop);
    }

private:
    const GeoLoop* m_lastLoop = nullptr;
    LoopIndex* m_last = nullptr;
};

// Takes edge k of its loop, its node marked taken. list: where nodes move, the loop's
// edges, which the edge must be one of, as its node is later moved out of its own loop's
// list (should it be none it is copied); else null.
[[gnu::always_inline]] inline void take(Pieces& out, LoopIndex& li, size_t k, GeoList* list)
{
    GeoEdge* e = li.edges[k];
    if (list && (!e->loop || e->loop->edges != list))
    {
        appendCopy(out, e, nullptr, nullptr, true);
        return;
    }
    li.nodes[k]->data = Piece::TakenData(e);
    out.push_back(Piece::Taken(li.nodes[k]));
}

// An edge the section runs over whole: moved out of its loop when `take`, else copied.
void appendWhole(Pieces& out, LoopIndex& li, size_t k, bool take, GeoList* list)
{
    GeoEdge* e = li.edges[k];
    if (!e || li.nodes[k]->data != e)
        return;
    if (take && e->curve && e->curve->end.t - e->curve->start.t > GeoTolT())
    {
        ::take(out, li, k, list);
        return;
    }
    appendCopy(out, e, nullptr, nullptr, take);
}

// The piece of edge k from `from` to `to`: with `own` (no other section starts or ends on
// the edge) the edge itself is trimmed and moved out of its loop, as its copy would be
// made; otherwise it is copied.
void appendPiece(Pieces& out, LoopIndex& li, size_t k, const GeoParam* from, const GeoParam* to, bool take,
                 bool own, GeoList* list)
{
    GeoEdge* e = li.edges[k];
    if (!own || !e->curve || li.nodes[k]->data != e)
    {
        appendCopy(out, e, from, to, take);
        return;
    }
    GeoLoopPosition a{e, from ? *from : GeoParam{}};
    GeoLoopPosition b{e, to ? *to : GeoParam{}};
    GeoEdgeSetRange(e, from ? &a : nullptr, to ? &b : nullptr);
    // a piece too short to copy stays behind, to go with its loop
    if (e->curve->end.t - e->curve->start.t <= GeoTolT())
        return;
    e->linked = nullptr;
    ::take(out, li, k, list);
}

// Copies of the section's edges appended to `out`; with `take` the edges it runs over
// whole are moved instead. own tells (bit 1, bit 2) whether the section's start (end)
// edge may be trimmed and moved in place; where nodes move, the nodes of moved edges
// are to come out of their working loops' lists.
void sectionEdges(LoopIndexCache& cache, const GeoSection* s, Pieces& out, bool take, unsigned own,
                  bool moveNodes)
{
    GeoLoop* loop = s->startEdge->loop;
    LoopIndex& li = cache.of(loop);
    size_t i0 = 0, i1 = 0;
    if (!li.find(s->startEdge, &i0) || !li.find(s->endEdge, &i1))
        return;
    GeoList* list = moveNodes ? loop->edges : nullptr;
    const size_t n = li.edges.size();
    const bool samePlace = i0 == i1 && std::fabs(s->startParam.t - s->endParam.t) <= GeoTolT();
    if (i0 == i1 && !samePlace &&
        GeoEdgeRunKey(s->startEdge, s->startParam) < GeoEdgeRunKey(s->endEdge, s->endParam))
    {
        appendPiece(out, li, i0, &s->startParam, &s->endParam, take, own == 3, list);
        return;
    }
    if (samePlace && !(loop->closed && (n > 1 || GeoEdgeIsClosed(s->startEdge))))
        return;
    // Runs past the end of the loop when the end lies before the start; the start and
    // end edge may be one.
    const bool oneEdge = i0 == i1;
    appendPiece(out, li, i0, &s->startParam, nullptr, take, (own & 1) && !oneEdge, list);
    for (size_t k = (i0 + 1) % n; k != i1; k = (k + 1) % n)
        appendWhole(out, li, k, take, list);
    appendPiece(out, li, i1, nullptr, &s->endParam, take, (own & 2) && !oneEdge, list);
}

} // namespace

GeoSection* GeoSectionNew(GeoEdge* startEdge, const GeoParam& startParam, GeoPoint startPoint,
                          GeoEdge* endEdge, const GeoParam& endParam, GeoPoint endPoint)
{
    return newSection(startEdge, startParam, startPoint, endEdge, endParam, endPoint);
}

void GeoLoopSections(const GeoLoop* loop, GeoList* sections)
{
    if (!loop || !loop->edges || !loop->edges->count || !sections)
        return;
    auto* first = static_cast<GeoEdge*>(loop->edges->first->data);
    auto* last = static_cast<GeoEdge*>(loop->edges->last->data);
    GeoPoint ps{}, pe{};
    GeoEdgeStartPoint(first, &ps);
    GeoEdgeEndPoint(last, &pe);
    std::vector<GeoCrossing*> cs;
    for (GeoListNode* n = loop->crossings ? loop->crossings->first : nullptr; n; n = n->next)
        if (!(static_cast<GeoCrossing*>(n->data)->flags & GEO_CROSS_DISCARDED))
            cs.push_back(static_cast<GeoCrossing*>(n->data));
    auto add = [&](GeoSection* s)
    {
        if (s)
            GeoListAppend(sections, s);
    };
    if (cs.empty())
    {
        add(newSection(first, *GeoEdgeStartParam(first), ps, last, *GeoEdgeEndParam(last), pe));
        return;
    }
    if (!loop->closed)
        add(newSection(first, *GeoEdgeStartParam(first), ps, cs.front()->edge, cs.front()->param,
                       cs.front()->point));
    for (size_t i = 0; i + 1 < cs.size(); ++i)
        add(newSection(cs[i]->edge, cs[i]->param, cs[i]->point, cs[i + 1]->edge, cs[i + 1]->param,
                       cs[i + 1]->point));
    if (loop->closed)
        add(newSection(cs.back()->edge, cs.back()->param, cs.back()->point, cs.front()->edge,
                       cs.front()->param, cs.front()->point));
    else
        add(newSection(cs.back()->edge, cs.back()->param, cs.back()->point, last, *GeoEdgeEndParam(last),
                       pe));
}

bool GeoSectionSamplePoint(const GeoSection* s, GeoPoint* point, GeoEdge** edge)
{
    if (!s || !s->startEdge || !s->endEdge || !s->startEdge->curve || !s->endEdge->curve)
        return false;
    GeoEdge* e = s->startEdge;
    GeoParam mid = s->startParam;
    if (e == s->endEdge && GeoEdgeRunKey(e, s->startParam) < GeoEdgeRunKey(e, s->endParam))
        mid.t = 0.5 * (s->startParam.t + s->endParam.t);
    else
    {
        // The middle of the longer of the two end pieces.
        GeoPoint a{}, b{};
        GeoEdgeEndPoint(s->startEdge, &a);
        GeoEdgeStartPoint(s->endEdge, &b);
        if (GeoPointDistance(s->startPoint, a) >= GeoPointDistance(b, s->endPoint))
            mid.t = 0.5 * (s->startParam.t + GeoEdgeEndParam(e)->t);
        else
        {
            e = s->endEdge;
            mid = s->endParam;
            mid.t = 0.5 * (GeoEdgeStartParam(e)->t + s->endParam.t);
        }
    }
    GeoCurveFixIndex(e->curve, &mid);
    if (edge)
        *edge = e;
    return GeoEdgePointAt(e, &mid, point);
}

namespace
{

// secs: the sections, read in place (secs[i] a GeoSection). own: per section, as
// sectionEdges takes it, or null. With own the nodes of taken edges move too, out of their
// working loops.
template <class Sections>
void sectionsToLoops(const Sections& secs, const std::vector<uint8_t>* own, GeoList* result, bool take)
{
    const bool moveNodes = own != nullptr;
    LoopIndexCache cache;
    const double closeTol = 100 * GeoTolP(), exactTol = 0.1 * GeoTolP();
    // A continuation is looked for among the sections whose starts lie in the 3 x 3 cells
    // of a grid of the closing tolerance around the current end.
    auto cellX = [closeTol](GeoPoint p) { return GeoCellRuns::Floor(p.x / closeTol); };
    auto cellY = [closeTol](GeoPoint p) { return GeoCellRuns::Floor(p.y / closeTol); };
    std::vector<uint8_t> used(secs.size(), 0);
    // per loop: its sections not taken yet; a loop's index goes once all are
    std::unordered_map<const GeoLoop*, size_t> toCome;
    for (size_t i = 0; i < secs.size(); ++i)
        ++toCome[secs[i].startEdge->loop];
    auto taken = [&](size_t i)
    {
        const GeoLoop* loop = secs[i].startEdge->loop;
        auto it = toCome.find(loop);
        if (it != toCome.end() && --it->second == 0)
            cache.Drop(loop);
    };
    // the first section not used yet
    size_t firstUnused = 0;
    auto markUsed = [&](size_t i)
    {
        used[i] = 1;
        while (firstUnused < secs.size() && used[firstUnused])
            ++firstUnused;
    };
    // Of the remaining sections, the first whose start is within 0.1 P of the point (and
    // *isExact set), else the nearest within 100 P (the first of equals): both are the
    // least of their kind whatever the order the candidates come in.
    struct Search
    {
        GeoPoint end;
        int64_t ix, iy;
        size_t exact, near;
        double best;
    };
    auto consider = [&](Search& q, size_t i, int64_t x, int64_t y)
    {
        if (used[i] || x < q.ix - 1 || x > q.ix + 1 || y < q.iy - 1 || y > q.iy + 1)
            return;
        const double d = GeoPointDistance(secs[i].startPoint, q.end);
        if (d <= exactTol && i < q.exact)
            q.exact = i;
        if (d < q.best || (d == q.best && i < q.near) || (d <= q.best && q.near == secs.size()))
        {
            q.best = d;
            q.near = i;
        }
    };
    // Most continuations are the next section, and searches are few: the first ones go
    // through the remaining sections in turn, and only when these have come to several
    // times the sections are the starts hashed. The table is keyed by blocks of 4 x 4
    // cells, so that one to four blocks hold the nine cells; the others in the blocks are
    // passed over by their own cells.
    GeoCellRuns cells;
    std::vector<std::pair<int64_t, int64_t>> cellOf;
    bool hashed = false;
    size_t scanned = 0;
    std::vector<GeoPoint> startPoints;
    const size_t scanLimit = 8 * secs.size() + 4096;
    auto hashStarts = [&]
    {
        cellOf.resize(secs.size());
        std::vector<std::pair<uint64_t, uint32_t>> starts;
        starts.reserve(secs.size() - firstUnused);
        for (size_t i = firstUnused; i < secs.size(); ++i)
            if (!used[i])
            {
                cellOf[i] = {cellX(secs[i].startPoint), cellY(secs[i].startPoint)};
                starts.push_back(
                    {GeoCellRuns::Key(cellOf[i].first >> 2, cellOf[i].second >> 2), uint32_t(i)});
            }
        cells.Build(starts);
        hashed = true;
    };
    auto nextAfter = [&](GeoPoint end, int64_t ix, int64_t iy, bool* isExact) -> size_t
    {
        Search q{end, ix, iy, secs.size(), secs.size(), closeTol};
        if (!hashed && scanned < scanLimit)
        {
            scanned += secs.size() - firstUnused;
            // the starts side by side, read faster than through the sections
            if (startPoints.empty())
            {
                startPoints.resize(secs.size());
                for (size_t i = firstUnused; i < secs.size(); ++i)
                    startPoints[i] = secs[i].startPoint;
            }
            // a start in the cells lies less than two cells off in each coordinate, give or
            // take the rounding of the cells; the first exact start is the pick
            const double rx = 4 * closeTol + 1e-12 * std::fabs(end.x),
                         ry = 4 * closeTol + 1e-12 * std::fabs(end.y);
            for (size_t i = firstUnused; i < secs.size() && q.exact == secs.size(); ++i)
            {
                const GeoPoint p = startPoints[i];
                if (!used[i] && std::fabs(p.x - end.x) <= rx && std::fabs(p.y - end.y) <= ry)
                    consider(q, i, cellX(p), cellY(p));
            }
        }
        else
        {
            if (!hashed)
                hashStarts();
            auto visit = [&](size_t i) { consider(q, i, cellOf[i].first, cellOf[i].second); };
            // cells ix - 1 .. ix + 1 lie in the blocks (ix - 1) / 4 to (ix + 1) / 4, rounded down
            const int64_t bx0 = (ix - 1) >> 2, bx1 = (ix + 1) >> 2, by0 = (iy - 1) >> 2, by1 = (iy + 1) >> 2;
            for (int64_t bx = bx0; bx <= bx1; ++bx)
                for (int64_t by = by0; by <= by1; ++by)
                    cells.ForEach(GeoCellRuns::Key(bx, by), visit);
        }
        *isExact = q.exact < secs.size();
        return *isExact ? q.exact : q.near;
    };
    // When every section before the next one is used, the next one is the first exact
    // start a search would find, should it start within 0.1 P in the 3 x 3 cells.
    // Coordinates within 0.1 P, a thousandth of a cell, whose quotients by the cell are
    // below 2^40 (and so within 2^-13 of their true values) lie in neighbouring cells.
    const double plainCells = 0x1p40 * closeTol;
    auto nextInOrder = [&](size_t at, GeoPoint end)
    {
        const size_t i = at + 1;
        if (firstUnused != i || i >= secs.size())
            return false;
        const GeoPoint p = secs[i].startPoint;
        if (!(GeoPointDistance(p, end) <= exactTol))
            return false;
        if (std::fabs(p.x) < plainCells && std::fabs(p.y) < plainCells && std::fabs(end.x) < plainCells &&
            std::fabs(end.y) < plainCells)
            return true;
        const int64_t ix = cellX(end), iy = cellY(end), x = cellX(p), y = cellY(p);
        return x >= ix - 1 && x <= ix + 1 && y >= iy - 1 && y <= iy + 1;
    };
    // The loops are built once all are chained, so that the working loops keep their
    // lists (with the nodes of taken edges left empty) while they are read.
    struct Chained
    {
        size_t begin, end;
        bool closed;
    };
    Pieces pieces;
    std::vector<Chained> chained;
    for (;;)
    {
        if (firstUnused == secs.size())
            break;
        size_t at = firstUnused;
        markUsed(at);
        const size_t begin = pieces.size();
        const GeoPoint start = secs[at].startPoint;
        bool closed = false;
        for (;;)
        {
            sectionEdges(cache, &secs[at], pieces, take, own ? (*own)[at] : 0, moveNodes);
            taken(at);
            GeoPoint end{};
            if (pieces.size() == begin || !GeoEdgeEndPoint(pieces.back().edge(), &end))
                break;
            // An exact continuation wins over closing within the wide tolerance, so that
            // a loop smaller than that tolerance is not closed after its first section.
            const double gap = GeoPointDistance(end, start);
            if (gap <= exactTol)
            {
                closed = true;
                break;
            }
            // a start within 0.1 P is always taken as the exact one, so no other pick is within
            bool exactNext = false;
            size_t pick = at + 1;
            if (nextInOrder(at, end))
                exactNext = true;
            else
                pick = nextAfter(end, cellX(end), cellY(end), &exactNext);
            if (gap <= closeTol && !exactNext)
            {
                closed = true;
                break;
            }
            if (pick == secs.size())
                break;
            markUsed(pick);
            at = pick;
        }
        if (pieces.size() > begin)
            chained.push_back({begin, pieces.size(), closed});
    }
    for (const Chained& c : chained)
    {
        GeoList* edges = GeoListNew();
        // as GeoLoopNew(nullptr, edges) makes it, its edges adopted and its box grown as
        // they come
        GeoLoop* loop = edges ? GeoLoopNew(nullptr, nullptr) : nullptr;
        if (loop)
            loop->edges = edges;
        bool first = true;
        GeoLoopPlainArea area;
        auto added = [&](GeoEdge* e)
        {
            if (!loop)
                return;
            e->loop = loop;
            if (first && e->curve)
            {
                GeoPoint s;
                if (GeoEdgeStartPoint(e, &s))
                    loop->box = GeoBox{s.x, s.y, s.x, s.y};
                else
                    loop->box = e->curve->box;
            }
            first = false;
            if (e->curve)
                GeoBoxGrowBoxInline(&loop->box, e->curve->box);
            area.add(e);
        };
        for (size_t i = c.begin; i < c.end; ++i)
        {
            GeoListNode* node = pieces[i].node();
            GeoEdge* e = pieces[i].edge();
            if (node)
                node->data = nullptr; // taken
            if (node && moveNodes && edges)
            {
                // out of the working loop's list into the new one
                GeoList* from = e->loop->edges;
                GeoListNode* n = node;
                (n->prev ? n->prev->next : from->first) = n->next;
                (n->next ? n->next->prev : from->last) = n->prev;
                --from->count;
                n->data = e;
                n->prev = edges->last;
                n->next = nullptr;
                (edges->last ? edges->last->next : edges->first) = n;
                edges->last = n;
                ++edges->count;
                added(e);
            }
            else if (node)
            {
                if (!edges || !GeoListAppend(edges, e))
                    node->data = e; // back to its working loop
                else
                    added(e);
            }
            else if (!edges || !GeoListAppend(edges, e))
                GeoEdgeFree(e);
            else
                added(e);
        }
        if (!edges)
            continue;
        if (!edges->count)
        {
            GeoFree(loop);
            GeoListDelete(edges);
            continue;
        }
        if (!loop)
        {
            GeoListFree(edges, [](void* d) { GeoEdgeFree(static_cast<GeoEdge*>(d)); });
            continue;
        }
        GeoLoopUpdateClosed(loop);
        if (c.closed)
            loop->closed = 1;
        if (!loop->closed || area.magnitudeAbove(loop, GeoTolP()) || std::fabs(GeoLoopArea(loop)) > GeoTolP())
            GeoListAppend(result, loop);
        else
            GeoLoopFree(loop);
    }
}

// The records of a section list, which is emptied.
void takeList(GeoList* sections, std::vector<GeoSection>& values)
{
    values.reserve(sections->count);
    for (GeoListNode* n = sections->first; n; n = n->next)
    {
        values.push_back(*static_cast<GeoSection*>(n->data));
        GeoFree(n->data);
    }
    GeoListClear(sections);
}

GeoList* sectionsToLoops(GeoList* sections, GeoList* result, bool take)
{
    if (!result)
        result = GeoListNew();
    if (!sections || !result)
        return result;
    std::vector<GeoSection> values;
    takeList(sections, values);
    sectionsToLoops(values, nullptr, result, take);
    return result;
}

} // namespace

GeoList* GeoSectionsToLoops(GeoList* sections, GeoList* result)
{
    return sectionsToLoops(sections, result, false);
}

GeoList* GeoSectionsToLoopsTakingEdges(GeoList* sections, GeoList* result)
{
    return sectionsToLoops(sections, result, true);
}

void GeoSectionsToLoopsTakingPieces(const GeoSectionArray& sections, std::vector<uint8_t>&& firsts,
                                    GeoList* result)
{
    if (!result || firsts.size() != sections.size())
        return;
    // A section owns its start (end) edge when no other section starts or ends on it. The
    // marks give way to what each section owns, as sectionEdges takes it.
    std::vector<uint8_t>& own = firsts;
    std::vector<const GeoEdge*> ends;
    for (size_t i = 0; i < sections.size();)
    {
        size_t j = i + 1;
        while (j < sections.size() && !firsts[j])
            ++j;
        ends.clear();
        if (j == i + 1)
        {
            // a loop's only section: its two ends are all the ends there are, so each
            // count equals the section's own (2 on one edge, else 1)
            own[i++] = 3;
            continue;
        }
        for (size_t k = i; k < j; ++k)
        {
            ends.push_back(sections[k].startEdge);
            ends.push_back(sections[k].endEdge);
        }
        std::sort(ends.begin(), ends.end());
        auto count = [&](const GeoEdge* e)
        {
            auto r = std::equal_range(ends.begin(), ends.end(), e);
            return r.second - r.first;
        };
        for (; i < j; ++i)
        {
            const GeoSection& s = sections[i];
            const long mine = s.startEdge == s.endEdge ? 2 : 1;
            own[i] = uint8_t((count(s.startEdge) == mine ? 1 : 0) | (count(s.endEdge) == mine ? 2 : 0));
        }
    }
    sectionsToLoops(sections, &own, result, true);
}

void GeoSectionsToLoopsTakingPieces(const GeoSectionArray& sections, GeoList* result)
{
    // the sections of one loop come together
    std::vector<uint8_t> firsts(sections.size(), 0);
    for (size_t i = 0; i < sections.size(); ++i)
        firsts[i] = i == 0 || sections[i].startEdge->loop != sections[i - 1].startEdge->loop;
    GeoSectionsToLoopsTakingPieces(sections, std::move(firsts), result);
}

void GeoLoopListForgetOrigins(GeoListNode* from, const GeoList* loops)
{
    if (!loops)
        return;
    std::unordered_set<const GeoLoop*> working;
    for (GeoListNode* n = loops->first; n; n = n->next)
        working.insert(static_cast<const GeoLoop*>(n->data));
    for (GeoListNode* ln = from; ln; ln = ln->next)
    {
        auto* loop = static_cast<GeoLoop*>(ln->data);
        for (GeoListNode* n = loop->edges ? loop->edges->first : nullptr; n; n = n->next)
        {
            auto* e = static_cast<GeoEdge*>(n->data);
            if (e->origin && working.count(e->origin->loop))
                e->origin = nullptr;
        }
    }
}
