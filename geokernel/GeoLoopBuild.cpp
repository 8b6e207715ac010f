// Chaining curves and edges into loops.
#include "geokernel/GeoLoopBuild.h"

#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{

struct Ends
{
    GeoPoint s;
    GeoPoint e;
};

struct Attachment
{
    GeoListNode* node = nullptr;
    int code = -1;
    double distance = INFINITY;
};

// Tries the four ways a piece with ends a (start) and b (end) meets the chain, in the
// order 10, 11, 0, 1; a smaller distance replaces only when strictly smaller. A piece that
// runs one way (run +1 from start to end, -1 back) is tried only the ways that keep it so.
void tryEnds(const Ends& chain, GeoPoint a, GeoPoint b, GeoListNode* node, Attachment* best, int run = 0)
{
    const double d[4] = {GeoPointDistance(a, chain.e), GeoPointDistance(b, chain.e),
                         GeoPointDistance(a, chain.s), GeoPointDistance(b, chain.s)};
    const int codes[4] = {GEO_JOIN_START_TO_END, GEO_JOIN_END_TO_END, GEO_JOIN_START_TO_START,
                          GEO_JOIN_END_TO_START};
    for (int i = 0; i < 4; ++i)
    {
        // 10 and 1 keep the piece's own direction, 11 and 0 reverse it
        const bool reverses = i == 1 || i == 2;
        if (run != 0 && reverses != (run < 0))
            continue;
        if (d[i] < best->distance)
        {
            best->distance = d[i];
            best->code = codes[i];
            best->node = node;
        }
    }
}

// The end points of the curves still in a list, hashed on a grid of cells no smaller than
// the chaining tolerance, so that the nearest attachment is found among the few curves
// near the chain's ends. Of the attachments within the tolerance it picks exactly what a scan
// in list order would: the smallest distance, then the earliest curve, then the code order
// 10, 11, 0, 1. The cells are one sorted array of (cell key, entry) pairs: no allocation per
// cell, and the entries of a cell in list order. They are made at the first search that
// needs them: the first curve of the list, when it meets the chain exactly, is taken
// without one (uncut runs of a loop come one after another in the list).
class EndIndex
{
public:
    struct Entry
    {
        GeoListNode* node; // null once used
        GeoPoint start;
        GeoPoint end;
        bool valid;
        int8_t run; // the way the curve runs in the loops wanted, 0 when either
    };

    // With runs (one per curve, in list order) the curves are taken the way they run
    // wherever that way meets the chain within the tolerance.
    EndIndex(const GeoList* curves, double tolerance, const int8_t* runs = nullptr)
        : m_tolerance(tolerance), m_directed(runs != nullptr)
    {
        const size_t count = size_t(std::max(curves->count, 0));
        m_entries.reserve(count);
        for (GeoListNode* n = curves->first; n; n = n->next)
        {
            Entry e{n, {}, {}, false, runs ? runs[m_entries.size()] : int8_t(0)};
            const auto* c = static_cast<const GeoCurve*>(n->data);
            e.valid = GeoCurveStartPoint(c, &e.start) && GeoCurveEndPoint(c, &e.end);
            m_entries.push_back(e);
        }
        // a cell spans twice the reach, so that the reach of a point meets at most 2 x 2 cells
        m_reach = 1.01 * std::fmax(tolerance, 1e-9);
        m_cell = 2 * m_reach;
    }

    // The entry of a list node, searched from the first entry still in use.
    int slotOf(const GeoListNode* node)
    {
        while (m_firstLive < m_entries.size() && !m_entries[m_firstLive].node)
            ++m_firstLive;
        for (size_t i = m_firstLive; i < m_entries.size(); ++i)
            if (m_entries[i].node == node)
                return int(i);
        return -1;
    }

    // The end points of an entry's curve, as worked out when the index was made (the curve
    // has not changed since).
    const Entry* entry(int slot) const
    {
        return slot >= 0 && size_t(slot) < m_entries.size() && m_entries[size_t(slot)].valid
                   ? &m_entries[size_t(slot)]
                   : nullptr;
    }

    void remove(int slot)
    {
        if (slot >= 0 && size_t(slot) < m_entries.size())
            m_entries[size_t(slot)].node = nullptr;
    }

    // The attachment nearest() gives; with runs, the nearest that keeps its curve's running
    // direction when there is one within the tolerance.
    Attachment next(const Ends& chain, int* slot)
    {
        if (m_directed)
        {
            const Attachment kept = nextWith(chain, slot, true);
            if (kept.node && kept.distance <= m_tolerance)
                return kept;
        }
        return nextWith(chain, slot, false);
    }

    // The run of an entry's curve, 0 when it may run either way.
    int runOf(int slot) const { return entry(slot) ? entry(slot)->run : 0; }

private:
    // When the first curve still in the list meets an end of the chain exactly, no other
    // curve can be nearer, nor as near and earlier: it is taken without a search.
    Attachment nextWith(const Ends& chain, int* slot, bool directed)
    {
        while (m_firstLive < m_entries.size() && !m_entries[m_firstLive].node)
            ++m_firstLive;
        if (m_firstLive < m_entries.size() && m_entries[m_firstLive].valid)
        {
            const Entry& e = m_entries[m_firstLive];
            Attachment first;
            tryEnds(chain, e.start, e.end, e.node, &first, directed ? e.run : 0);
            if (first.node && first.distance == 0)
            {
                *slot = int(m_firstLive);
                return first;
            }
        }
        return nearest(chain, slot, directed);
    }

    // The nearest attachment and the entry it comes from.
    Attachment nearest(const Ends& chain, int* slot, bool directed)
    {
        if (!m_built)
            build();
        Attachment best;
        size_t bestIndex = 0;
        // the smallest distance, then the earliest entry: the same in any order of visits
        const auto consider = [&](size_t i)
        {
            const Entry& e = m_entries[i];
            if (!e.node || !e.valid)
                return;
            Attachment mine;
            tryEnds(chain, e.start, e.end, e.node, &mine, directed ? e.run : 0);
            if (mine.distance < best.distance ||
                (mine.distance == best.distance && best.node && i < bestIndex))
            {
                best = mine;
                bestIndex = i;
            }
        };
        *slot = -1;
        if (m_linear)
        {
            for (size_t i = m_firstLive; i < m_entries.size(); ++i)
                consider(i);
            if (best.node)
                *slot = int(bestIndex);
            return best;
        }
        // only ends within the tolerance can be taken: the cells within reach hold them all
        for (GeoPoint p : {chain.e, chain.s})
        {
            const int64_t x0 = cellOf(p.x - m_reach), x1 = cellOf(p.x + m_reach);
            const int64_t y0 = cellOf(p.y - m_reach), y1 = cellOf(p.y + m_reach);
            for (int64_t x = x0; x <= x1; ++x)
                for (int64_t y = y0; y <= y1; ++y)
                {
                    const Run* run = find(pack(x, y));
                    for (uint32_t c = run ? run->begin : 0; run && c < run->end; ++c)
                        consider(size_t(m_cells[c].entry));
                }
        }
        // nothing in reach: the caller stops on a distance above the tolerance
        if (!best.node)
            best.distance = INFINITY;
        else
            *slot = int(bestIndex);
        return best;
    }

private:
    // The cells of the ends of the entries still in use.
    void build()
    {
        m_built = true;
        const size_t count = m_entries.size();
        for (size_t i = m_firstLive; i < count && !m_linear; ++i)
        {
            const Entry& e = m_entries[i];
            if (!e.node || !e.valid)
                continue;
            for (GeoPoint p : {e.start, e.end})
                if (!(std::fabs(p.x / m_cell) < 1e15 && std::fabs(p.y / m_cell) < 1e15))
                    m_linear = true;
        }
        // the runs of the cell table count in 32 bits
        if (m_linear || count > 0x3fffffff)
        {
            m_linear = true;
            return;
        }
        std::vector<Cell> ends;
        ends.reserve(2 * (count - m_firstLive));
        for (size_t i = m_firstLive; i < count; ++i)
        {
            if (!m_entries[i].node || !m_entries[i].valid)
                continue;
            const uint64_t ks = key(m_entries[i].start), ke = key(m_entries[i].end);
            ends.push_back({ks, int(i)});
            if (ke != ks)
                ends.push_back({ke, int(i)});
        }
        // An open-addressing table from each cell key to its run in m_cells: the ends are
        // counted per cell, each cell given its run, and the runs filled in list order.
        size_t capacity = 16;
        while (capacity < 2 * ends.size())
            capacity *= 2;
        m_mask = capacity - 1;
        m_table.assign(capacity, Run{0, 0, 0, false});
        for (const Cell& c : ends)
        {
            size_t h = slotFor(c.key);
            while (m_table[h].used && m_table[h].key != c.key)
                h = (h + 1) & m_mask;
            if (!m_table[h].used)
                m_table[h] = Run{c.key, 0, 0, true};
            ++m_table[h].end;
        }
        uint32_t offset = 0;
        for (Run& r : m_table)
        {
            if (!r.used)
                continue;
            r.begin = offset;
            offset += r.end;
            r.end = r.begin; // the fill cursor
        }
        m_cells.resize(ends.size());
        for (const Cell& c : ends)
        {
            Run* r = find(c.key);
            m_cells[r->end++] = c;
        }
    }

    struct Cell
    {
        uint64_t key;
        int entry;
    };
    struct Run
    {
        uint64_t key;
        uint32_t begin;
        uint32_t end;
        bool used;
    };
    size_t slotFor(uint64_t key) const
    {
        return size_t((key ^ (key >> 31)) * 0xBF58476D1CE4E5B9ull >> 20) & m_mask;
    }
    Run* find(uint64_t key) { return const_cast<Run*>(static_cast<const EndIndex*>(this)->find(key)); }
    const Run* find(uint64_t key) const
    {
        if (m_table.empty())
            return nullptr;
        for (size_t h = slotFor(key);; h = (h + 1) & m_mask)
        {
            const Run& r = m_table[h];
            if (!r.used)
                return nullptr;
            if (r.key == key)
                return &r;
        }
    }
    int64_t cellOf(double v) const { return int64_t(std::floor(v / m_cell)); }
    static uint64_t pack(int64_t x, int64_t y) { return uint64_t(x) * 0x9E3779B97F4A7C15ull ^ uint64_t(y); }
    uint64_t key(GeoPoint p) const { return pack(cellOf(p.x), cellOf(p.y)); }

    std::vector<Entry> m_entries;
    std::vector<Cell> m_cells;
    std::vector<Run> m_table;
    size_t m_mask = 0;
    size_t m_firstLive = 0;
    double m_cell = 1;
    double m_tolerance = 0;
    bool m_directed = false;
    double m_reach = 0.5;
    bool m_linear = false;
    bool m_built = false;
};

// Puts an edge at the chain's end (code 10, 11) or front (0, 1), reversing it for 11 and
// 0, and updates the chain ends.
bool attachEdge(GeoList* list, GeoEdge* e, int code, Ends* chain)
{
    const bool reverse = code == GEO_JOIN_END_TO_END || code == GEO_JOIN_START_TO_START;
    if (reverse)
        e->direction = -e->direction;
    const bool front = code == GEO_JOIN_START_TO_START || code == GEO_JOIN_END_TO_START;
    if (!GeoListAdd(list, e, front))
    {
        if (reverse)
            e->direction = -e->direction;
        return false;
    }
    if (front)
        GeoEdgeStartPoint(e, &chain->s);
    else
        GeoEdgeEndPoint(e, &chain->e);
    return true;
}

} // namespace

bool GeoLoopAddCurve(GeoLoop* loop, GeoCurve* curve, int code, double tolerance)
{
    if (!loop || !curve)
        return false;
    if (!loop->edges && !(loop->edges = GeoListNew()))
        return false;
    Ends chain{};
    const bool empty = loop->edges->count == 0;
    if (!empty)
    {
        GeoLoopStartPoint(loop, &chain.s);
        GeoLoopEndPoint(loop, &chain.e);
    }
    if (empty)
    {
        code = GEO_JOIN_START_TO_END;
    }
    else if (code < 0)
    {
        GeoPoint a, b;
        if (!GeoCurveStartPoint(curve, &a) || !GeoCurveEndPoint(curve, &b))
            return false;
        const double t = std::fmax(tolerance, GeoTolP());
        const double d[4] = {GeoPointDistance(a, chain.e), GeoPointDistance(b, chain.e),
                             GeoPointDistance(a, chain.s), GeoPointDistance(b, chain.s)};
        const int codes[4] = {GEO_JOIN_START_TO_END, GEO_JOIN_END_TO_END, GEO_JOIN_START_TO_START,
                              GEO_JOIN_END_TO_START};
        for (int i = 0; i < 4 && code < 0; ++i)
            if (d[i] <= t)
                code = codes[i];
        if (code < 0)
            return false;
    }
    GeoEdge* e = GeoEdgeNew(loop, curve, 1);
    if (!e)
        return false;
    if (!attachEdge(loop->edges, e, code, &chain))
    {
        e->curve = nullptr;
        GeoEdgeFree(e);
        return false;
    }
    if (empty)
    {
        GeoEdgeStartPoint(e, &chain.s);
        GeoBoxSetPoint(&loop->box, chain.s);
    }
    GeoBoxGrowBox(&loop->box, &curve->box);
    loop->closed = GeoPointDistance(chain.s, chain.e) <= std::fmax(tolerance, GeoTolP());
    return true;
}

namespace
{

// GeoLoopAddCurve for a loop that has edges, with its ends known: they are updated
// instead of read from the loop again. With the curve's end points known (`known`, start
// then end) the chain's new end is taken from them rather than worked out again.
bool addCurveAtEnds(GeoLoop* loop, GeoCurve* curve, int code, double tolerance, Ends* chain,
                    const Ends* known)
{
    GeoEdge* e = GeoEdgeNew(loop, curve, 1);
    if (!e)
        return false;
    Ends ends = *chain;
    const bool reverse = code == GEO_JOIN_END_TO_END || code == GEO_JOIN_START_TO_START;
    const bool front = code == GEO_JOIN_START_TO_START || code == GEO_JOIN_END_TO_START;
    bool attached = false;
    if (known)
    {
        // the edge runs from the curve's start to its end, or back when reversed
        e->direction = reverse ? -1 : 1;
        attached = GeoListAdd(loop->edges, e, front) != nullptr;
        if (attached && front)
            ends.s = reverse ? known->e : known->s;
        else if (attached)
            ends.e = reverse ? known->s : known->e;
    }
    else
    {
        attached = attachEdge(loop->edges, e, code, &ends);
    }
    if (!attached)
    {
        e->curve = nullptr;
        GeoEdgeFree(e);
        return false;
    }
    GeoBoxGrowBox(&loop->box, &curve->box);
    loop->closed = GeoPointDistance(ends.s, ends.e) <= std::fmax(tolerance, GeoTolP());
    *chain = ends;
    return true;
}

// Chains one loop from the curves, taking attachments from an index of their ends.
GeoLoop* chainLoop(GeoRegion* region, GeoList* curves, GeoCurve* first, double tolerance, EndIndex& index)
{
    GeoListNode* startNode = first ? GeoListFind(curves, first) : curves->first;
    GeoCurve* start = first ? first : static_cast<GeoCurve*>(GeoListFirstData(curves));
    if (!start)
        return nullptr;
    GeoLoop* loop = GeoLoopNew(region, GeoListNew());
    if (!loop || !loop->edges)
    {
        GeoLoopFree(loop);
        return nullptr;
    }
    if (GeoLoopAddCurve(loop, start, GEO_JOIN_START_TO_END, tolerance) && startNode)
    {
        const int slot = index.slotOf(startNode);
        // a curve that runs back starts the chain reversed
        if (index.runOf(slot) < 0)
            static_cast<GeoEdge*>(loop->edges->first->data)->direction = -1;
        index.remove(slot);
        GeoListRemoveNode(curves, startNode);
    }
    Ends chain{};
    GeoLoopStartPoint(loop, &chain.s);
    GeoLoopEndPoint(loop, &chain.e);
    while (loop->edges->count > 0 && GeoPointDistance(chain.s, chain.e) > tolerance && curves->count > 0)
    {
        int slot = -1;
        const Attachment best = index.next(chain, &slot);
        if (!best.node || best.distance > tolerance)
            break;
        auto* c = static_cast<GeoCurve*>(best.node->data);
        const EndIndex::Entry* entry = index.entry(slot);
        const Ends known = entry ? Ends{entry->start, entry->end} : Ends{};
        if (!addCurveAtEnds(loop, c, best.code, tolerance, &chain, entry ? &known : nullptr))
            break;
        index.remove(slot);
        GeoListRemoveNode(curves, best.node);
    }
    if (loop->edges->count == 0)
    {
        GeoLoopFree(loop);
        return nullptr;
    }
    GeoLoopSimplify(loop, tolerance);
    return loop;
}

} // namespace

GeoLoop* GeoLoopFromCurves(GeoRegion* region, GeoList* curves, GeoCurve* first, double tolerance)
{
    if (!curves)
        return nullptr;
    EndIndex index(curves, tolerance);
    return chainLoop(region, curves, first, tolerance, index);
}

static bool splitCurves(GeoList* curves)
{
    for (GeoListNode* n = curves->first; n;)
    {
        GeoListNode* next = n->next;
        auto* c = static_cast<GeoCurve*>(n->data);
        if (c->type == GEO_POLYLINE)
        {
            GeoList* pieces = GeoPolylineExplode(c, nullptr);
            if (!pieces)
                return false;
            for (GeoListNode* p = pieces->first; p; p = p->next)
                GeoListInsertBefore(curves, n, p->data);
            GeoListDelete(pieces);
            GeoListRemoveNode(curves, n);
            GeoCurveFree(c);
        }
        else if (c->type == GEO_ARC && c->start.t <= GeoTolT() && c->end.t >= 2 - GeoTolT())
        {
            GeoCurve* second = GeoArcComplement(c);
            if (!second)
                return false;
            GeoCurveCopyUserValue(c, second);
            GeoParamSet(1, 0, 0, &c->end);
            GeoCurveUpdateBox(c);
            GeoListInsertAfter(curves, n, second);
        }
        n = next;
    }
    return true;
}

GeoList* GeoLoopsFromCurves(GeoRegion* region, GeoList* curves, GeoCurve* first, bool dissolveOpen,
                            double tolerance, const int8_t* runs)
{
    GeoList* loops = GeoListNew();
    GeoList* open = GeoListNew();
    if (!loops || !open || !curves)
    {
        GeoListDelete(loops);
        GeoListDelete(open);
        return nullptr;
    }
    const bool firstIsSplit = first && (first->type == GEO_POLYLINE || GeoCurveIsClosed(first));
    // the runs go with the list as it is: a curve split into pieces leaves them unused
    for (GeoListNode* n = curves->first; n && runs; n = n->next)
    {
        const auto* c = static_cast<const GeoCurve*>(n->data);
        if (c->type == GEO_POLYLINE ||
            (c->type == GEO_ARC && c->start.t <= GeoTolT() && c->end.t >= 2 - GeoTolT()))
            runs = nullptr;
    }
    splitCurves(curves);
    if (firstIsSplit)
        first = nullptr;
    EndIndex index(curves, tolerance, runs);
    while (curves->count > 0)
    {
        GeoLoop* loop = chainLoop(region, curves, first, tolerance, index);
        first = nullptr;
        if (!loop)
            break;
        GeoListAppend(loop->closed ? loops : open, loop);
    }
    for (GeoListNode* n = open->first; n; n = n->next)
    {
        auto* loop = static_cast<GeoLoop*>(n->data);
        if (dissolveOpen)
            GeoLoopDissolve(loop, curves);
        else
            GeoListAppend(loops, loop);
    }
    GeoListDelete(open);
    return loops;
}

GeoLoop* GeoLoopFromPolyline(GeoRegion* region, const GeoCurve* polyline)
{
    GeoList* pieces = GeoPolylineExplode(polyline, nullptr);
    if (!pieces)
        return nullptr;
    GeoLoop* loop = GeoLoopFromCurves(region, pieces, nullptr, 10 * GeoTolP());
    GeoListFree(pieces, [](void* d) { GeoCurveFree(static_cast<GeoCurve*>(d)); });
    return loop;
}

void GeoLoopDissolve(GeoLoop* loop, GeoList* curves)
{
    if (!loop)
        return;
    if (loop->edges)
    {
        for (GeoListNode* n = loop->edges->first; n; n = n->next)
        {
            auto* e = static_cast<GeoEdge*>(n->data);
            if (e->curve && curves && GeoListAppend(curves, e->curve))
                e->curve = nullptr;
        }
    }
    GeoLoopFree(loop);
}

bool GeoEdgeListChain(GeoList* pool, double tolerance, GeoList* result)
{
    if (!pool || !result || pool->count == 0)
        return pool && pool->count == 0;
    auto* firstEdge = static_cast<GeoEdge*>(pool->first->data);
    GeoListRemoveNode(pool, pool->first);
    Ends chain{};
    GeoListAppend(result, firstEdge);
    GeoEdgeStartPoint(firstEdge, &chain.s);
    GeoEdgeEndPoint(firstEdge, &chain.e);
    while (pool->count > 0)
    {
        Attachment best;
        for (GeoListNode* n = pool->first; n; n = n->next)
        {
            GeoPoint a, b;
            auto* e = static_cast<GeoEdge*>(n->data);
            if (GeoEdgeStartPoint(e, &a) && GeoEdgeEndPoint(e, &b))
                tryEnds(chain, a, b, n, &best);
        }
        if (!best.node || best.distance > tolerance)
            break;
        auto* e = static_cast<GeoEdge*>(best.node->data);
        GeoListRemoveNode(pool, best.node);
        if (!attachEdge(result, e, best.code, &chain))
        {
            GeoListAppend(pool, e);
            break;
        }
    }
    return pool->count == 0;
}
