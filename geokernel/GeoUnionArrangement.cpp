// Whole-list union of line-only regions: every edge is cut at its contacts with all the
// others, equal pieces are merged with their winding contributions summed, and the faces of
// the planar graph get their winding numbers; the pieces between a covered and an uncovered
// face are chained into the result's loops. Contacts are worked out with exact orientation
// tests; a contact that is near but not exact is left to the pair-by-pair union, which has
// the tolerance rules for it.
#include "geokernel/GeoUnionArrangement.h"

#include "geokernel/GeoCurve.h"
#include "geokernel/GeoCurveLocateLine.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoIntersect.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoRegion.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace
{

// the kernel may be called from several threads
std::atomic<bool> g_enabled{true};
std::atomic<int64_t> g_handled{0}, g_declined{0};

// ---- exact orientation ----------------------------------------------------------------

inline void twoSum(double a, double b, double& s, double& e)
{
    s = a + b;
    const double bv = s - a;
    e = (a - (s - bv)) + (b - bv);
}

// Whether d, the rounded x - y, is the exact difference, and zero or so large that a
// product of two such is no denormal (whose rounding error fma could not tell).
inline bool differenceExact(double x, double y, double d)
{
    const double yv = x - d;
    return (x - (d + yv)) + (yv - y) == 0 && (d == 0 || std::fabs(d) >= 0x1p-500);
}

// Sign of the sum of the terms, exactly (they are turned into a non-overlapping expansion).
int expansionSign(const double* terms, int n)
{
    double h[16];
    int m = 0;
    for (int i = 0; i < n; ++i)
    {
        double q = terms[i];
        int k = 0;
        for (int j = 0; j < m; ++j)
        {
            double s, e;
            twoSum(q, h[j], s, e);
            if (e != 0)
                h[k++] = e;
            q = s;
        }
        if (q != 0)
            h[k++] = q;
        m = k;
    }
    for (int j = m - 1; j >= 0; --j)
        if (h[j] != 0)
            return h[j] > 0 ? 1 : -1;
    return 0;
}

inline bool samePoint(GeoPoint a, GeoPoint b)
{
    return a.x == b.x && a.y == b.y;
}

// The sign of orient's determinant by the full expansion of its products.
[[gnu::noinline]] int orientExact(GeoPoint a, GeoPoint b, GeoPoint c)
{
    // two of the points the same: on the line (as for the ends of joined segments)
    if (samePoint(c, a) || samePoint(c, b) || samePoint(a, b))
        return 0;
    // differences and products that came out exact (as on collinear points of a coarse
    // grid): the rounded difference of the products has the sign of the exact one
    {
        const double dx1 = b.x - a.x, dy2 = c.y - a.y, dy1 = b.y - a.y, dx2 = c.x - a.x;
        const double l = dx1 * dy2, r = dy1 * dx2;
        if (differenceExact(b.x, a.x, dx1) && differenceExact(c.y, a.y, dy2) &&
            differenceExact(b.y, a.y, dy1) && differenceExact(c.x, a.x, dx2) && std::fma(dx1, dy2, -l) == 0 &&
            std::fma(dy1, dx2, -r) == 0)
            return l > r ? 1 : l < r ? -1 : 0;
    }
    // a.x b.y - a.x c.y - a.y b.x + a.y c.x + b.x c.y - b.y c.x
    const double f[6][2] = {{a.x, b.y}, {-a.x, c.y}, {-a.y, b.x}, {a.y, c.x}, {b.x, c.y}, {-b.y, c.x}};
    double terms[12];
    for (int i = 0; i < 6; ++i)
    {
        const double p = f[i][0] * f[i][1];
        terms[2 * i] = p;
        terms[2 * i + 1] = std::fma(f[i][0], f[i][1], -p);
    }
    return expansionSign(terms, 12);
}

// 1 when c lies left of a->b, -1 right, 0 on the line, exactly.
[[gnu::always_inline]] inline int orient(GeoPoint a, GeoPoint b, GeoPoint c)
{
    const double l = (b.x - a.x) * (c.y - a.y), r = (b.y - a.y) * (c.x - a.x);
    const double det = l - r;
    const double bound = 3.3306690738754716e-16 * (std::fabs(l) + std::fabs(r));
    if (det > bound)
        return 1;
    if (-det > bound)
        return -1;
    if (l == 0 && r == 0)
    {
        // both products exact zeros only when a factor is exactly zero
        if ((b.x == a.x || c.y == a.y) && (b.y == a.y || c.x == a.x))
            return 0;
    }
    return orientExact(a, b, c);
}

inline bool lexLess(GeoPoint a, GeoPoint b)
{
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

// Square of the distance from p to the segment a b.
double pointSegmentDistance2(GeoPoint p, GeoPoint a, GeoPoint b)
{
    GeoPoint foot{};
    const double t = std::clamp(GeoLineProjectInline(p, a, b, &foot), 0.0, 1.0);
    const double ex = p.x - (a.x + t * (b.x - a.x)), ey = p.y - (a.y + t * (b.y - a.y));
    return ex * ex + ey * ey;
}

// Whether p lies so far beyond the box of the segment a b that the distance above comes
// out at least r however it is rounded: its foot lies in the box within a few units in the
// last place of the coordinates. `scale` is at least the largest size of a coordinate of the
// three points (a larger one only makes the answer false more often).
[[gnu::always_inline]] inline bool beyondBox(GeoPoint p, GeoPoint a, GeoPoint b, double r, double scale)
{
    const double gx = std::max(std::min(a.x, b.x) - p.x, p.x - std::max(a.x, b.x));
    const double gy = std::max(std::min(a.y, b.y) - p.y, p.y - std::max(a.y, b.y));
    return std::max(gx, gy) > 2 * r + 1e-13 * scale;
}

// A hint to fetch the line at a into the cache. The empty asm keeps the compiler from
// taking a function that only fetches for one without effects and dropping its calls.
inline void fetch(const void* a)
{
    asm volatile("" : : "r"(a));
    __builtin_prefetch(a);
}

// ---- vertices by exact coordinates ----------------------------------------------------

class VertexTable
{
public:
    explicit VertexTable(size_t expected)
    {
        size_t cap = 16;
        while (cap < 2 * expected)
            cap *= 2;
        m_slots.assign(cap, -1);
        m_points.reserve(expected);
    }
    // The vertex of p, given keyOf(p) (which the fetches below take too); p with one zero,
    // as keyOf leaves it.
    int id(GeoPoint p, size_t key)
    {
        if (2 * (m_points.size() + 1) > m_slots.size())
            grow();
        size_t i = key & (m_slots.size() - 1);
        while (m_slots[i] >= 0)
        {
            if (samePoint(m_points[size_t(m_slots[i])], p))
                return m_slots[i];
            i = (i + 1) & (m_slots.size() - 1);
        }
        m_slots[i] = int(m_points.size());
        m_points.push_back(p);
        return m_slots[i];
    }
    const std::vector<GeoPoint>& points() const { return m_points; }
    // Gives up the slot table once no more points are to be looked up.
    void dropSlots() { std::vector<int>().swap(m_slots); }
    // p's key, p left with one zero
    static size_t keyOf(GeoPoint& p)
    {
        p = unsigned0(p);
        return hash(p);
    }
    // Fetches ahead what id(p) reads first, and then what it reads next once that is in.
    void fetchSlot(size_t key) const { fetch(&m_slots[key & (m_slots.size() - 1)]); }
    void fetchPoint(size_t key) const
    {
        const int k = m_slots[key & (m_slots.size() - 1)];
        if (k >= 0)
            fetch(&m_points[size_t(k)]);
    }

private:
    static GeoPoint unsigned0(GeoPoint p)
    {
        if (p.x == 0)
            p.x = 0; // one zero
        if (p.y == 0)
            p.y = 0;
        return p;
    }
    static size_t hash(GeoPoint p)
    {
        uint64_t x, y;
        std::memcpy(&x, &p.x, 8);
        std::memcpy(&y, &p.y, 8);
        uint64_t h = x * 0x9E3779B97F4A7C15ull ^ (y + 0x632BE59BD9B4E019ull + (x << 6) + (x >> 2));
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return size_t(h);
    }
    void grow()
    {
        std::vector<int> slots(m_slots.size() * 2, -1);
        for (size_t k = 0; k < m_points.size(); ++k)
        {
            size_t i = hash(m_points[k]) & (slots.size() - 1);
            while (slots[i] >= 0)
                i = (i + 1) & (slots.size() - 1);
            slots[i] = int(k);
        }
        m_slots.swap(slots);
    }
    std::vector<int> m_slots;
    std::vector<GeoPoint> m_points;
};

// ---- union-find -----------------------------------------------------------------------

struct Dsu
{
    std::vector<int> parent;
    explicit Dsu(size_t n) : Dsu(std::vector<int>(), n) {}
    // in the room of a table no longer wanted
    Dsu(std::vector<int>&& room, size_t n) : parent(std::move(room))
    {
        parent.resize(n);
        for (size_t i = 0; i < n; ++i)
            parent[i] = int(i);
    }
    int find(int x)
    {
        while (parent[size_t(x)] != x)
        {
            parent[size_t(x)] = parent[size_t(parent[size_t(x)])];
            x = parent[size_t(x)];
        }
        return x;
    }
    // joins the sets of two roots at the lower one, which it returns
    int joinRoots(int a, int b)
    {
        if (a != b)
            parent[size_t(std::max(a, b))] = std::min(a, b);
        return std::min(a, b);
    }
    void join(int a, int b) { joinRoots(find(a), find(b)); }
};

// A first-in first-out queue of ints in one ring that doubles when full.
class FaceQueue
{
public:
    bool empty() const { return m_count == 0; }
    void push(int x)
    {
        if (m_count == m_ring.size())
            grow();
        m_ring[(m_head + m_count++) & (m_ring.size() - 1)] = x;
    }
    int pop()
    {
        const int x = m_ring[m_head];
        m_head = (m_head + 1) & (m_ring.size() - 1);
        --m_count;
        return x;
    }

private:
    void grow()
    {
        std::vector<int> ring(std::max<size_t>(64, 2 * m_ring.size()));
        for (size_t k = 0; k < m_count; ++k)
            ring[k] = m_ring[(m_head + k) & (m_ring.size() - 1)];
        m_ring.swap(ring);
        m_head = 0;
    }
    std::vector<int> m_ring;
    size_t m_head = 0, m_count = 0;
};

// ---- the arrangement ------------------------------------------------------------------

// A source edge: it runs from the point of one vertex to that of another.
struct Seg
{
    int va, vb; // running start and end
    int region;
    int next; // the next segment of its loop
};

// What later stages read of a segment once the pair search is done.
struct SegEnds
{
    int va, vb;
};

// An edge between vertices a < b. Its d, the winding left of a->b minus the winding right
// of it, and its owner, the lowest source segment running the way of d's sign (the way a
// result piece runs: the windings either side differ by d), share one word when they fit,
// as they nearly always do; else the word is the place of the pair in a table aside.
struct Edge
{
    int a, b;
    int word;
};

// The edges, in storage that may begin before the first of them (they are made over the
// pieces they come from). The storage is a row of slots, an edge each, kept in chunks of
// a few heap pages: a chunk is made only when something is put in it, and chunks fit the
// room tables freed before them leave.
class EdgeArray
{
public:
    static constexpr int kChunkShift = 14;
    static constexpr size_t kChunkSlots = size_t(1) << kChunkShift, kChunkBytes = kChunkSlots * sizeof(Edge);
    // Room for `slots` edges, no chunk made yet.
    void reserve(size_t slots)
    {
        m_slots = slots;
        m_chunks.clear();
        m_chunks.resize((slots + kChunkSlots - 1) >> kChunkShift);
    }
    // Makes the chunks of slots from..m_slots not made yet.
    void cover(size_t from)
    {
        for (size_t j = from >> kChunkShift; j < m_chunks.size(); ++j)
            if (!m_chunks[j])
                m_chunks[j] = std::make_unique_for_overwrite<Edge[]>(
                    std::min(kChunkSlots, m_slots - (j << kChunkShift)));
    }
    Edge* slot(size_t i) { return m_chunks[i >> kChunkShift].get() + (i & (kChunkSlots - 1)); }
    // The byte at offset b of the row (in a chunk made), for what is kept there before the
    // edges: no item of a size dividing the chunks' lies across two.
    std::byte* byteAt(size_t b)
    {
        return reinterpret_cast<std::byte*>(m_chunks[b / kChunkBytes].get()) + b % kChunkBytes;
    }
    static constexpr int kDBits = 6, kDBias = 1 << (kDBits - 1);
    // The edge a-b with d and owner (>= 0), its pair put aside in `wide` when it does not fit.
    static Edge make(int a, int b, int d, int owner, std::vector<std::pair<int, int>>& wide)
    {
        if (d >= -kDBias && d < kDBias && owner >= 0 && owner < (INT_MAX >> kDBits))
            return Edge{a, b, owner << kDBits | (d + kDBias)};
        wide.push_back({d, owner});
        return Edge{a, b, -int(wide.size())};
    }
    // The edges are the n in the slots from `first` on.
    void adopt(size_t first, size_t n, std::vector<std::pair<int, int>>&& wide)
    {
        m_first = first;
        m_n = n;
        m_wide = std::move(wide);
    }
    size_t size() const { return m_n; }
    const Edge& operator[](size_t i) const
    {
        const size_t k = m_first + i;
        return m_chunks[k >> kChunkShift][k & (kChunkSlots - 1)];
    }
    // f(i, edge) for every edge in order, a chunk at a time.
    template <class F> void forEach(F&& f) const
    {
        for (size_t i = 0, k = m_first; i < m_n;)
        {
            const Edge* chunk = m_chunks[k >> kChunkShift].get();
            const size_t at = k & (kChunkSlots - 1), run = std::min(kChunkSlots - at, m_n - i);
            for (size_t j = 0; j < run; ++j)
                f(i + j, chunk[at + j]);
            i += run;
            k += run;
        }
    }
    int d(size_t i) const
    {
        const int w = (*this)[i].word;
        return w >= 0 ? (w & ((1 << kDBits) - 1)) - kDBias : m_wide[size_t(-w - 1)].first;
    }
    int owner(size_t i) const
    {
        const int w = (*this)[i].word;
        return w >= 0 ? w >> kDBits : m_wide[size_t(-w - 1)].second;
    }

private:
    std::vector<std::unique_ptr<Edge[]>> m_chunks;
    size_t m_slots = 0, m_first = 0, m_n = 0;
    std::vector<std::pair<int, int>> m_wide; // (d, owner)
};

struct OutLoop
{
    std::vector<int> corners; // vertices
    std::vector<int> owners;  // source segment of the edge from corners[i]
    double area;
    GeoBox box;
    int cls;
    int side;   // a half-edge of it, its covered face on the left
    int source; // the source loop it repeats edge for edge, or -1
};

class Arrangement
{
public:
    Arrangement() : m_T(GeoTolT()), m_reach(10 * GeoTolT()), m_endReach(100 * GeoTolT()), m_vertices(16) {}

    bool run(GeoList* list, GeoList* out);

private:
    bool gather(GeoList* list);
    bool plainRectangle(const GeoPoint* a, size_t k) const;
    bool cutPairs();
    // A segment as the pair search reads it, copied beside the others of a grid cell so that
    // a pair's test finds all it reads at hand.
    struct PairSeg
    {
        GeoPoint a, b;
        double x0, y0, x1, y1; // box widened by the reach
        double scale;          // the largest size of a coordinate of a and b
        // a level or upright segment: its fixed coordinate (y: level, x: upright), the span
        // of the other, and the sign orient gives points on the side where the other
        // coordinate is larger; else all 0
        double fixed, lo, hi, len; // len: hi - lo
        double aAl, bAl;           // the other coordinate of a and of b
        int axis;                  // 1 level (the y's the same), 2 upright, 0 neither
        int turn;
        int va, vb, region, next;
        int seg;
        int lowHere; // bit 0: the box's low corner in the cell's column, bit 1: in its row
        bool plain;  // of a region whose own sides need no pair search (see plainRectangle)
    };
    static void setPairSeg(PairSeg& s, GeoPoint a, GeoPoint b, double reach, const Seg& sg, int seg,
                           int lowHere, bool plain);
    // orient(s.a, s.b, c)
    [[gnu::always_inline]] static int sideOf(const PairSeg& s, GeoPoint c)
    {
        if (s.axis == 0)
            return orient(s.a, s.b, c);
        const double v = s.axis == 1 ? c.y : c.x;
        return s.turn * (int(v > s.fixed) - int(v < s.fixed));
    }
    // Edges of one region meet only where one follows the other: whether s and t, of one
    // region, share an end otherwise, or are one edge run both ways.
    [[gnu::always_inline]] static bool meetAmiss(const PairSeg& s, const PairSeg& t)
    {
        const bool follows = (s.next == t.seg && s.vb == t.va) || (t.next == s.seg && t.vb == s.va);
        const bool shares = s.va == t.va || s.va == t.vb || s.vb == t.va || s.vb == t.vb;
        return (shares && !follows) || (follows && s.va == t.vb && s.vb == t.va);
    }
    bool testPair(const PairSeg& s, const PairSeg& t);
    bool testAxisPair(const PairSeg& s, const PairSeg& t);
    bool crossAt(const PairSeg& s, const PairSeg& t);
    [[gnu::always_inline]] inline bool crossInside(const PairSeg& s, const PairSeg& t);
    [[gnu::always_inline]] inline bool keepCrossing(GeoPoint x, const PairSeg& s, const PairSeg& t);
    [[gnu::always_inline]] inline void addCrossing(GeoPoint x, const PairSeg& s, const PairSeg& t);
    double m_parallelSlack = 0; // farFromParallel's factor, for the pair search
    [[gnu::always_inline]] inline bool endOn(GeoPoint x, int vx, int side, const PairSeg& o, bool same,
                                             double scale);
    bool fragments();
    bool graph();
    bool windings();
    bool locate(int comp, GeoPoint p, int* face);
    bool resultLoops();
    bool build(GeoList* out, GeoList* list);
    void freeMade(std::vector<GeoRegion*>& made, const std::vector<uint8_t>& reused);

    GeoPoint vp(int v) const { return m_vertices.points()[size_t(v)]; }
    GeoPoint segA(int i) const { return vp(m_segs[size_t(i)].va); }
    GeoPoint segB(int i) const { return vp(m_segs[size_t(i)].vb); }
    GeoPoint endA(int i) const { return vp(m_ends[size_t(i)].va); }
    GeoPoint endB(int i) const { return vp(m_ends[size_t(i)].vb); }
    int regionOf(int seg) const { return m_loopRegion[size_t(loopOf(seg))]; }
    // The segments' ends take the place of the segments, which only the pair search reads
    // whole. The segments go just before the graph's next-edge table is made, which takes
    // their room at once: freed earlier, the room was slower to take again (the heap may give
    // it back to the system in between).
    void keepEnds()
    {
        m_ends.resize(m_segs.size());
        for (size_t i = 0; i < m_segs.size(); ++i)
            m_ends[i] = SegEnds{m_segs[i].va, m_segs[i].vb};
    }
    int origin(int h) const { return h & 1 ? m_edges[size_t(h >> 1)].b : m_edges[size_t(h >> 1)].a; }
    int dest(int h) const { return h & 1 ? m_edges[size_t(h >> 1)].a : m_edges[size_t(h >> 1)].b; }
    int delta(int h) const { return h & 1 ? -m_edges.d(size_t(h >> 1)) : m_edges.d(size_t(h >> 1)); }

    const double m_T, m_reach, m_endReach;
    std::vector<GeoRegion*> m_regions;
    std::vector<Seg> m_segs;
    std::vector<SegEnds> m_ends;
    std::vector<int> m_loopRegion;               // region of each source loop
    std::vector<uint8_t> m_plain;                // of each region: a plain rectangle
    std::vector<const GeoListNode*> m_loopFirst; // node of the first edge of each source loop
    std::vector<int> m_loopStart;                // first segment of each source loop, and the end
    int loopOf(int seg) const
    {
        return int(std::upper_bound(m_loopStart.begin(), m_loopStart.end(), seg) - m_loopStart.begin()) - 1;
    }
    double m_areaSum = 0, m_areaMax = 0, m_lengthSum = 0;
    VertexTable m_vertices;
    // split points of each segment, four words to a segment: the first few distinct ones in
    // place and their number last, the rest aside. Plain words, so that the table's room can
    // serve the graph's lists once the pieces are made.
    static constexpr size_t kSplitWords = 4, kSplitsInPlace = 3;
    std::vector<int> m_splitsAt;
    int* splitsOf(size_t seg) { return m_splitsAt.data() + kSplitWords * seg; }
    std::vector<std::pair<int, int>> m_splitsMore; // (segment, vertex)
    // crossing points found and not yet given their vertices: taken in batches, in the order
    // found, so that the table's memory can be fetched ahead
    struct Crossing
    {
        GeoPoint x;
        size_t key; // the vertex table's
        int s, t;
    };
    static constexpr size_t kCrossingBatch = 32;
    std::vector<Crossing> m_crossings;
    [[gnu::noinline]] void takeCrossings()
    {
        for (const Crossing& c : m_crossings)
            m_vertices.fetchSlot(c.key);
        for (const Crossing& c : m_crossings)
            m_vertices.fetchPoint(c.key);
        for (const Crossing& c : m_crossings)
        {
            const int v = m_vertices.id(c.x, c.key);
            split(c.s, v);
            split(c.t, v);
        }
        m_crossings.clear();
    }
    // inline, but for the rare splits past those in place
    [[gnu::always_inline]] void split(int seg, int v)
    {
        int* sp = splitsOf(size_t(seg));
        int& count = sp[kSplitsInPlace];
        for (int k = 0; k < count; ++k)
            if (sp[k] == v)
                return;
        if (count < int(kSplitsInPlace))
            sp[count++] = v;
        else
            splitMore(seg, v);
    }
    [[gnu::noinline]] void splitMore(int seg, int v) { m_splitsMore.push_back({seg, v}); }
    EdgeArray m_edges;
    // half-edges: 2e runs a->b, 2e+1 b->a
    std::vector<int> m_outStart, m_out, m_next;
    // after the graph is made: the first edge out of each vertex counter-clockwise from the
    // east, or -1 (the others follow round it by m_next of their twins, clockwise)
    std::vector<int> m_first;
    // The faces go by the half-edges round them (a face is the cycle of m_next through any
    // of them): no face numbers. Each half-edge holds the winding of the face on its left,
    // or INT_MIN before that is known. Once the windings are done, a covered half-edge
    // taken into a result loop holds its winding negated; where the loops must be told
    // apart by material class, a covered face's half-edges then hold its class instead (see
    // classCode), the others 0.
    std::vector<int> m_wind;
    size_t m_classes = 0;
    // components: their lowest-left vertex and its first edge, a half-edge of their outer
    // face, and one of the face around them (or -1)
    std::vector<int> m_comp, m_compMin, m_compFirst, m_outerFace, m_container;
    std::vector<int> m_bucketStart, m_bucket;
    double m_bucketY0 = 0, m_bucketH = 1;
    int m_buckets = 0;
    std::vector<OutLoop> m_loops;
    // a covered half-edge's entry once the classes are known: -(1 + class)
    static int classCode(int cls) { return -(1 + cls); }
    static int classOfCode(int code) { return -code - 1; }
    bool materialClasses();
    // a result half-edge has its covered face on the left and an uncovered one on the right
    bool isResult(int h) const { return m_wind[size_t(h)] != 0 && m_wind[size_t(h ^ 1)] == 0; }
    template <class F> bool eachOfFace(int h, F&& f) const
    {
        // false if the cycle does not close within the half-edges there are (the table is
        // read through a pointer of its own: f may write to vectors, whose pointers the
        // compiler would otherwise load again at each step)
        const int* const next = m_next.data();
        const size_t most = m_next.size();
        size_t steps = 0;
        int g = h;
        do
        {
            if (++steps > most)
                return false;
            f(g);
            g = next[size_t(g)];
        } while (g != h);
        return true;
    }
};

// Whether the loop a[0] a[1] ... (counter-clockwise) is a rectangle with level and upright
// sides so long that a pair search of its own sides finds nothing: the sides that meet are
// a plain joint (testAxisPair's shortcut for a shared corner), the others lie too far apart
// for their boxes to meet.
bool Arrangement::plainRectangle(const GeoPoint* a, size_t k) const
{
    if (k != 4)
        return false;
    const GeoPoint p = a[0], q = a[1], r = a[2], u = a[3];
    if (!(p.y == q.y && q.x == r.x && r.y == u.y && u.x == p.x) &&
        !(p.x == q.x && q.y == r.y && r.x == u.x && u.y == p.y))
        return false;
    // the sides are those from p to its neighbours, and r holds the other coordinates
    const double scale =
        std::max(std::max(std::fabs(p.x), std::fabs(p.y)), std::max(std::fabs(r.x), std::fabs(r.y)));
    const double least = 4 * GeoTolP() + 4 * m_reach + 1e-12 * scale;
    return std::fabs(r.x - p.x) > least && std::fabs(r.y - p.y) > least;
}

bool Arrangement::gather(GeoList* list)
{
    m_regions.reserve(size_t(std::max(list->count, 0)));
    for (GeoListNode* n = list->first; n; n = n->next)
        m_regions.push_back(static_cast<GeoRegion*>(n->data));
    if (m_regions.size() < 2)
        return false;
    const double minLength = 100 * m_T;
    size_t edges = 0, loops = 0;
    for (GeoRegion* r : m_regions)
    {
        if (!r || !r->loops || r->loops->count == 0)
            return false;
        for (GeoListNode* ln = r->loops->first; ln; ln = ln->next)
        {
            const auto* loop = static_cast<const GeoLoop*>(ln->data);
            if (!loop || !loop->edges || loop->edges->count < 3)
                return false;
            // the edges themselves are looked at once, below
            edges += size_t(loop->edges->count);
            ++loops;
        }
    }
    m_loopStart.reserve(loops + 1);
    m_plain.reserve(m_regions.size());
    m_loopFirst.reserve(loops);
    m_loopRegion.reserve(loops);
    m_segs.reserve(edges);
    m_vertices = VertexTable(edges);
    // the vertices are taken in the order of the segments, a few segments behind, so that the
    // table's memory can be fetched ahead
    constexpr size_t ahead = 16;
    GeoPoint pending[ahead];
    size_t keys[ahead];
    size_t taken = 0;
    const auto take = [&]
    {
        m_segs[taken].va = m_vertices.id(pending[taken % ahead], keys[taken % ahead]);
        ++taken;
    };
    std::vector<GeoPoint> pa, pb;
    for (size_t ri = 0; ri < m_regions.size(); ++ri)
    {
        double regionArea = 0;
        bool first = true, plain = false;
        for (GeoListNode* ln = m_regions[ri]->loops->first; ln; ln = ln->next, first = false)
        {
            const auto* loop = static_cast<const GeoLoop*>(ln->data);
            const int start = int(m_segs.size());
            pa.clear();
            pb.clear();
            for (GeoListNode* en = loop->edges->first; en; en = en->next)
            {
                const auto* e = static_cast<const GeoEdge*>(en->data);
                if (!e || !e->curve || e->curve->type != GEO_LINE)
                    return false;
                GeoPoint a{}, b{};
                if (!GeoEdgeStartPoint(e, &a) || !GeoEdgeEndPoint(e, &b))
                    return false;
                if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
                    return false;
                const double len = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
                if (!(len >= minLength))
                    return false;
                m_lengthSum += len;
                pa.push_back(a);
                pb.push_back(b);
                m_segs.push_back(Seg{-1, -1, int(ri), int(m_segs.size()) + 1});
            }
            m_segs.back().next = start;
            m_loopStart.push_back(start);
            m_loopFirst.push_back(loop->edges->first);
            m_loopRegion.push_back(int(ri));
            // joints exact, and the outer loop counter-clockwise, holes clockwise
            double area = 0;
            const GeoPoint o = pa[0];
            const size_t k = pa.size();
            for (size_t i = 0; i < k; ++i)
            {
                if (!samePoint(pb[i], pa[i + 1 < k ? i + 1 : 0]))
                    return false;
                area += (pa[i].x - o.x) * (pb[i].y - o.y) - (pb[i].x - o.x) * (pa[i].y - o.y);
            }
            area /= 2;
            if (first ? !(area > 0) : !(area < 0))
                return false;
            regionArea += area;
            if (first)
                plain = m_regions[ri]->loops->count == 1 && plainRectangle(pa.data(), k);
            for (size_t i = 0; i < k; ++i)
            {
                const size_t at = size_t(start) + i;
                if (at >= ahead)
                    take();
                pending[at % ahead] = pa[i];
                keys[at % ahead] = VertexTable::keyOf(pending[at % ahead]);
                m_vertices.fetchSlot(keys[at % ahead]);
                if (at >= ahead / 2)
                    m_vertices.fetchPoint(keys[(at - ahead / 2) % ahead]);
            }
        }
        if (!(regionArea > 0))
            return false;
        m_plain.push_back(plain);
        m_areaSum += regionArea;
        m_areaMax = std::max(m_areaMax, regionArea);
    }
    m_loopStart.push_back(int(m_segs.size()));
    while (taken < m_segs.size())
        take();
    for (Seg& sg : m_segs)
        sg.vb = m_segs[size_t(sg.next)].va;
    return true;
}

struct Box
{
    double x0, y0, x1, y1;
};

// The box around n boxes, and the mean of their larger sides: what a uniform grid over
// them starts from.
struct GridExtent
{
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY, mean = 0;
};

template <class BoxOf> GridExtent gridExtent(size_t n, BoxOf&& boxAt)
{
    GridExtent g;
    for (size_t i = 0; i < n; ++i)
    {
        const Box b = boxAt(i);
        g.x0 = std::min(g.x0, b.x0);
        g.y0 = std::min(g.y0, b.y0);
        g.x1 = std::max(g.x1, b.x1);
        g.y1 = std::max(g.y1, b.y1);
        g.mean += std::max(b.x1 - b.x0, b.y1 - b.y0);
    }
    g.mean /= double(n);
    return g;
}

// Calls f(i, j), i < j, for every pair of overlapping boxes, found in a uniform grid: each
// pair in the one cell that holds the low corner of the boxes' overlap. Stops at the first
// false.
template <class BoxOf, class F> bool boxPairs(size_t n, BoxOf&& boxAt, F&& f)
{
    if (n < 2)
        return true;
    const GridExtent extent = gridExtent(n, boxAt);
    const double gx0 = extent.x0, gy0 = extent.y0, gx1 = extent.x1, gy1 = extent.y1;
    double cell = std::max(extent.mean, 1e-300);
    int64_t nx = 0, ny = 0;
    for (int attempt = 0;; ++attempt)
    {
        const double fx = (gx1 - gx0) / cell + 1, fy = (gy1 - gy0) / cell + 1;
        bool fits = fx * fy <= 4.0 * double(n) + 64;
        if (fits)
        {
            nx = int64_t(fx);
            ny = int64_t(fy);
            size_t total = 0;
            for (size_t i = 0; i < n; ++i)
            {
                const Box b = boxAt(i);
                const int64_t cx0 = int64_t((b.x0 - gx0) / cell),
                              cx1 = std::min(nx - 1, int64_t((b.x1 - gx0) / cell));
                const int64_t cy0 = int64_t((b.y0 - gy0) / cell),
                              cy1 = std::min(ny - 1, int64_t((b.y1 - gy0) / cell));
                total += size_t((cx1 - cx0 + 1) * (cy1 - cy0 + 1));
            }
            fits = total <= 16 * n + 64;
        }
        if (fits)
            break;
        if (attempt > 2000)
            return false;
        cell *= 2;
    }
    const auto cellX = [&](double x) { return std::min(nx - 1, int64_t((x - gx0) / cell)); };
    const auto cellY = [&](double y) { return std::min(ny - 1, int64_t((y - gy0) / cell)); };
    std::vector<int> start(size_t(nx * ny) + 1, 0), items;
    for (size_t i = 0; i < n; ++i)
    {
        const Box b = boxAt(i);
        for (int64_t y = cellY(b.y0); y <= cellY(b.y1); ++y)
            for (int64_t x = cellX(b.x0); x <= cellX(b.x1); ++x)
                ++start[size_t(y * nx + x) + 1];
    }
    for (size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    items.resize(size_t(start.back()));
    {
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (size_t i = 0; i < n; ++i)
        {
            const Box b = boxAt(i);
            for (int64_t y = cellY(b.y0); y <= cellY(b.y1); ++y)
                for (int64_t x = cellX(b.x0); x <= cellX(b.x1); ++x)
                    items[size_t(fill[size_t(y * nx + x)]++)] = int(i);
        }
    }
    // the boxes of a cell copied side by side, with the cells of their low corners: the low
    // corner of an overlap lies in the cell of the larger low corners, the cell functions
    // being monotonic
    struct Local
    {
        Box b;
        int64_t cx, cy;
        int i;
    };
    std::vector<Local> local;
    for (int64_t cy = 0; cy < ny; ++cy)
        for (int64_t cx = 0; cx < nx; ++cx)
        {
            const int64_t c = cy * nx + cx;
            const int from = start[size_t(c)], to = start[size_t(c) + 1];
            if (to - from < 2)
                continue;
            local.clear();
            for (int p = from; p < to; ++p)
            {
                const int i = items[size_t(p)];
                const Box b = boxAt(size_t(i));
                local.push_back({b, cellX(b.x0), cellY(b.y0), i});
            }
            const size_t k = local.size();
            for (size_t p = 0; p < k; ++p)
            {
                const Local& li = local[p];
                const Box& bi = li.b;
                for (size_t q = p + 1; q < k; ++q)
                {
                    const Local& lj = local[q];
                    const Box& bj = lj.b;
                    if (bj.x0 > bi.x1 || bj.x1 < bi.x0 || bj.y0 > bi.y1 || bj.y1 < bi.y0)
                        continue;
                    if (std::max(li.cx, lj.cx) != cx || std::max(li.cy, lj.cy) != cy)
                        continue;
                    if (!f(std::min(li.i, lj.i), std::max(li.i, lj.i)))
                        return false;
                }
            }
        }
    return true;
}

Box boxOf(GeoPoint a, GeoPoint b, double margin)
{
    return {std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin, std::max(a.x, b.x) + margin,
            std::max(a.y, b.y) + margin};
}

// Candidate pairs: boxes that overlap when widened by the snap reach, found in a uniform
// grid as boxPairs finds them (the same cells, taken in the same order, so that crossings get
// their vertices in the same order), with each box's cells worked out once and the segments
// of a cell copied side by side with their points.
bool Arrangement::cutPairs()
{
    const size_t n = m_segs.size();
    // a cell's entry holds the segment and two flags in the low bits
    if (n >= size_t(1) << 29)
        return false;
    m_crossings.reserve(kCrossingBatch);
    m_parallelSlack = 1.0001 * GeoTolP();
    const auto boxAt = [&](size_t i) { return boxOf(segA(int(i)), segB(int(i)), m_reach); };
    const GridExtent extent = gridExtent(n, boxAt);
    const double gx0 = extent.x0, gy0 = extent.y0, gx1 = extent.x1, gy1 = extent.y1;
    double cell = std::max(extent.mean, 1e-300);
    int64_t nx = 0, ny = 0;
    // the cells each box spans, in the room of the split table until the cells are filled
    static_assert(kSplitWords == 4);
    m_splitsAt.resize(kSplitWords * n);
    const auto rangeOf = [this](size_t i) -> int* { return splitsOf(i); };
    const auto cellX = [&](double x) { return std::min(nx - 1, int64_t((x - gx0) / cell)); };
    const auto cellY = [&](double y) { return std::min(ny - 1, int64_t((y - gy0) / cell)); };
    bool ok = false;
    for (int attempt = 0; attempt <= 2001; ++attempt, cell *= 2)
    {
        const double fx = (gx1 - gx0) / cell + 1, fy = (gy1 - gy0) / cell + 1;
        if (!(fx * fy <= 4.0 * double(n) + 64))
            continue;
        nx = int64_t(fx);
        ny = int64_t(fy);
        size_t total = 0;
        for (size_t i = 0; i < n; ++i)
        {
            const Box b = boxAt(i);
            int* r = rangeOf(i);
            r[0] = int(cellX(b.x0));
            r[1] = int(cellX(b.x1));
            r[2] = int(cellY(b.y0));
            r[3] = int(cellY(b.y1));
            total += size_t(r[1] - r[0] + 1) * size_t(r[3] - r[2] + 1);
        }
        if (total <= 16 * n + 64)
        {
            ok = true;
            break;
        }
    }
    if (ok)
    {
        // each cell's boxes in the order of their segments: counted, and put in from the
        // last one back, each cell's count turned into its end and taken down to its start.
        // An entry is the segment, with bit 0 set where the box's low corner is in the cell's
        // column, bit 1 where it is in its row.
        const size_t cells = size_t(nx * ny);
        std::vector<int> start(cells + 1, 0), items;
        for (size_t i = 0; i < n; ++i)
        {
            const int* r = rangeOf(i);
            for (int y = r[2]; y <= r[3]; ++y)
                for (int x = r[0]; x <= r[1]; ++x)
                    ++start[size_t(y * nx + x)];
        }
        for (size_t c = 1; c < cells; ++c)
            start[c] += start[c - 1];
        start[cells] = start[cells - 1];
        items.resize(size_t(start[cells]));
        for (size_t i = n; i-- > 0;)
        {
            const int* r = rangeOf(i);
            for (int y = r[2]; y <= r[3]; ++y)
                for (int x = r[0]; x <= r[1]; ++x)
                    items[size_t(--start[size_t(y * nx + x)])] =
                        int(i) << 2 | int(x == r[0]) | int(y == r[2]) << 1;
        }
        std::fill(m_splitsAt.begin(), m_splitsAt.end(), 0);
        // room for the largest cell, written over cell by cell
        int most = 0;
        for (size_t c = 0; c < cells; ++c)
            most = std::max(most, start[c + 1] - start[c]);
        std::vector<PairSeg> local(static_cast<size_t>(most));
        for (int64_t cy = 0; cy < ny && ok; ++cy)
            for (int64_t cx = 0; cx < nx && ok; ++cx)
            {
                const int64_t c = cy * nx + cx;
                const int from = start[size_t(c)], to = start[size_t(c) + 1];
                if (to - from < 2)
                    continue;
                for (int p = from; p < to; ++p)
                {
                    const int i = items[size_t(p)] >> 2;
                    fetch(&m_segs[size_t(i)]);
                    fetch(splitsOf(size_t(i)));
                }
                for (int p = from; p < to; ++p)
                {
                    const Seg& sg = m_segs[size_t(items[size_t(p)] >> 2)];
                    fetch(&m_vertices.points()[size_t(sg.va)]);
                    fetch(&m_vertices.points()[size_t(sg.vb)]);
                }
                for (int p = from; p < to; ++p)
                {
                    const int i = items[size_t(p)] >> 2;
                    const Seg& sg = m_segs[size_t(i)];
                    setPairSeg(local[size_t(p - from)], vp(sg.va), vp(sg.vb), m_reach, sg, i,
                               items[size_t(p)] & 3, m_plain[size_t(sg.region)] != 0);
                }
                const size_t k = size_t(to - from);
                for (size_t p = 0; p < k && ok; ++p)
                {
                    const PairSeg& si = local[p];
                    for (size_t q = p + 1; q < k; ++q)
                    {
                        const PairSeg& sj = local[q];
                        if (sj.x0 > si.x1 || sj.x1 < si.x0 || sj.y0 > si.y1 || sj.y1 < si.y0)
                            continue;
                        // the overlap's low corner lies in the cell of the larger low corners
                        if ((si.lowHere | sj.lowHere) != 3)
                            continue;
                        if (si.plain && si.region == sj.region)
                            continue;
                        if (!(si.axis != 0 && sj.axis != 0 ? testAxisPair(si, sj) : testPair(si, sj)))
                        {
                            ok = false;
                            break;
                        }
                    }
                }
            }
    }
    if (ok)
        takeCrossings();
    m_vertices.dropSlots();
    if (ok)
        keepEnds();
    return ok;
}

void Arrangement::setPairSeg(PairSeg& s, GeoPoint a, GeoPoint b, double reach, const Seg& sg, int seg,
                             int lowHere, bool plain)
{
    const Box bx = boxOf(a, b, reach);
    // field by field: the entry is written over for each cell
    s.a = a;
    s.b = b;
    s.x0 = bx.x0;
    s.y0 = bx.y0;
    s.x1 = bx.x1;
    s.y1 = bx.y1;
    s.scale = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
    s.va = sg.va;
    s.vb = sg.vb;
    s.region = sg.region;
    s.next = sg.next;
    s.seg = seg;
    s.lowHere = lowHere;
    s.plain = plain;
    // on a level line the determinant is exactly (b.x - a.x) (c.y - a.y), on an upright one
    // -(b.y - a.y) (c.x - a.x): its sign is that of the factors
    // axis 1 level, 2 upright: the fixed coordinate, the ends along the line and their span
    auto along = [&s](int axis, double fixed, double from, double to, int turn)
    {
        s.axis = axis;
        s.fixed = fixed;
        s.aAl = from;
        s.bAl = to;
        s.lo = std::min(from, to);
        s.hi = std::max(from, to);
        s.turn = turn;
    };
    if (a.y == b.y)
        along(1, a.y, a.x, b.x, b.x > a.x ? 1 : -1);
    else if (a.x == b.x)
        along(2, a.x, a.y, b.y, b.y > a.y ? -1 : 1);
    else
        along(0, 0, 0, 0, 0);
    s.len = s.hi - s.lo;
}

// Whether x, lying exactly on the line of s, is strictly inside its span.
[[gnu::always_inline]] inline bool insideSpan(GeoPoint a, GeoPoint b, GeoPoint x)
{
    if (std::fabs(b.x - a.x) >= std::fabs(b.y - a.y))
        return std::min(a.x, b.x) < x.x && x.x < std::max(a.x, b.x);
    return std::min(a.y, b.y) < x.y && x.y < std::max(a.y, b.y);
}

// Whether t runs along s within the point tolerance for more than a point: the kernel's
// intersections take such lines for one carrier.
bool alongWithinP(GeoPoint sa, GeoPoint sb, GeoPoint ta, GeoPoint tb)
{
    const double P = GeoTolP();
    const double dx = sb.x - sa.x, dy = sb.y - sa.y, ex = tb.x - ta.x, ey = tb.y - ta.y;
    const double ls = std::sqrt(dx * dx + dy * dy), lt = std::sqrt(ex * ex + ey * ey);
    if (!(std::fabs(dx * ey - dy * ex) <= P * (ls + lt)))
        return false;
    const double off = (ta.x - sa.x) * dy - (ta.y - sa.y) * dx;
    if (!(std::fabs(off) <= P * ls))
        return false;
    const double u0 = ((ta.x - sa.x) * dx + (ta.y - sa.y) * dy) / ls;
    const double u1 = ((tb.x - sa.x) * dx + (tb.y - sa.y) * dy) / ls;
    const double lo = std::max(0.0, std::min(u0, u1)), hi = std::min(ls, std::max(u0, u1));
    return hi - lo > P;
}

// Whether the two segments are so far from parallel that alongWithinP fails either way
// round at its first test: the sum of the lengths is bounded by the sum of the coordinate
// differences, and the margin covers the rounding of both sides.
inline bool farFromParallel(GeoPoint sa, GeoPoint sb, GeoPoint ta, GeoPoint tb)
{
    const double dx = sb.x - sa.x, dy = sb.y - sa.y, ex = tb.x - ta.x, ey = tb.y - ta.y;
    return std::fabs(dx * ey - dy * ex) >
           1.0001 * GeoTolP() * (std::fabs(dx) + std::fabs(dy) + std::fabs(ex) + std::fabs(ey));
}

// Whether an end of one segment that is not an end of the other lies within d of it.
bool closeWithin(GeoPoint sa, GeoPoint sb, GeoPoint ta, GeoPoint tb, double d)
{
    const auto near = [d](GeoPoint p, GeoPoint a, GeoPoint b)
    { return !samePoint(p, a) && !samePoint(p, b) && pointSegmentDistance2(p, a, b) <= d * d; };
    return near(ta, sa, sb) || near(tb, sa, sb) || near(sa, ta, tb) || near(sb, ta, tb);
}

// Whether the kernel's own intersection of the two result edges finds them meeting only at
// common ends, as the region checks ask.
bool meetOnlyAtEnds(GeoPoint sa, GeoPoint sb, GeoPoint ta, GeoPoint tb, GeoList* hits, double tol)
{
    GeoLineData ls{sa, sb}, lt{ta, tb};
    GeoCurve cs{}, ct{};
    cs.type = ct.type = GEO_LINE;
    cs.data = &ls;
    ct.data = &lt;
    for (GeoCurve* c : {&cs, &ct})
    {
        GeoParamSet(0, 1, 0, &c->start);
        GeoParamSet(1, 2, 0, &c->end);
        GeoCurveUpdateBox(c);
    }
    const auto gap = [](GeoPoint a, GeoPoint b) { return std::hypot(a.x - b.x, a.y - b.y); };
    const auto atEnd = [&](GeoPoint a, GeoPoint b, GeoPoint p)
    { return gap(a, p) <= tol || gap(b, p) <= tol; };
    bool ok = true;
    // both ways round: near the tolerances the intersections need not be symmetric
    for (int way = 0; way < 2 && ok; ++way)
    {
        GeoCurvesIntersect(way == 0 ? &cs : &ct, way == 0 ? &ct : &cs, hits);
        for (GeoListNode* h = hits->first; h && ok; h = h->next)
        {
            const auto* x = static_cast<const GeoIntersection*>(h->data);
            ok = atEnd(sa, sb, x->point) && atEnd(ta, tb, x->point);
        }
        for (GeoListNode* h = hits->first; h; h = h->next)
            GeoFree(h->data);
        GeoListClear(hits);
    }
    return ok;
}

// The crossing point of two segments that cross, worked out the same way whatever their
// order and running directions: the point depends on the geometry only.
GeoPoint crossing(GeoPoint a, GeoPoint b, GeoPoint c, GeoPoint d)
{
    if (lexLess(b, a))
        std::swap(a, b);
    if (lexLess(d, c))
        std::swap(c, d);
    if (lexLess(c, a) || (samePoint(a, c) && lexLess(d, b)))
    {
        std::swap(a, c);
        std::swap(b, d);
    }
    const double dx = b.x - a.x, dy = b.y - a.y, ex = d.x - c.x, ey = d.y - c.y;
    const double u = ((c.x - a.x) * ey - (c.y - a.y) * ex) / (dx * ey - dy * ex);
    GeoPoint x{a.x + u * dx, a.y + u * dy};
    // inside both boxes: exact where either segment is level or upright
    x.x = std::clamp(x.x, std::max(std::min(a.x, b.x), std::min(c.x, d.x)),
                     std::min(std::max(a.x, b.x), std::max(c.x, d.x)));
    x.y = std::clamp(x.y, std::max(std::min(a.y, b.y), std::min(c.y, d.y)),
                     std::min(std::max(a.y, b.y), std::max(c.y, d.y)));
    return x;
}

// An end x (vertex vx, on the side `side` of o's line) of one segment of a pair against the
// other one o: on it, split o there; near it but not on it: not for us.
bool Arrangement::endOn(GeoPoint x, int vx, int side, const PairSeg& o, bool same, double scale)
{
    if (vx == o.va || vx == o.vb)
        return true;
    if (side == 0 && insideSpan(o.a, o.b, x))
    {
        if (same)
            return false;
        split(o.seg, vx);
        return true;
    }
    // far beyond the box, the distance is at least the reach anyway
    return beyondBox(x, o.a, o.b, m_reach, scale) ||
           !(pointSegmentDistance2(x, o.a, o.b) < m_reach * m_reach);
}

bool Arrangement::testPair(const PairSeg& s, const PairSeg& t)
{
    const bool same = s.region == t.region;
    if (same && meetAmiss(s, t))
        return false;
    const GeoPoint sa = s.a, sb = s.b, ta = t.a, tb = t.b;
    const double scale = std::max(s.scale, t.scale);
    // one end shared and nothing else: a plain joint when the other two ends lie far beyond
    // each other's box and the two are not near parallel (the tests below would find nothing
    // more: no crossing through a shared end, no end on the other's span beyond its box)
    {
        const bool aa = s.va == t.va, ab = s.va == t.vb, ba = s.vb == t.va, bb = s.vb == t.vb;
        if (int(aa) + int(ab) + int(ba) + int(bb) == 1)
        {
            const GeoPoint farS = aa || ab ? sb : sa, farT = aa || ba ? tb : ta;
            if (farFromParallel(sa, sb, ta, tb) && beyondBox(farT, sa, sb, m_reach, scale) &&
                beyondBox(farS, ta, tb, m_reach, scale))
                return true;
        }
    }
    const int o1 = sideOf(s, ta), o2 = sideOf(s, tb);
    const int o3 = sideOf(t, sa), o4 = sideOf(t, sb);
    if ((o1 != 0 || o2 != 0) && !farFromParallel(sa, sb, ta, tb) &&
        (alongWithinP(sa, sb, ta, tb) || alongWithinP(ta, tb, sa, sb)))
        return false;
    // each end of one against the other
    if (!endOn(ta, t.va, o1, s, same, scale) || !endOn(tb, t.vb, o2, s, same, scale) ||
        !endOn(sa, s.va, o3, t, same, scale) || !endOn(sb, s.vb, o4, t, same, scale))
        return false;
    if (o1 * o2 < 0 && o3 * o4 < 0)
        return !same && crossAt(s, t);
    return true;
}

// Two segments that cross inside both: the crossing is kept for a vertex.
bool Arrangement::crossAt(const PairSeg& s, const PairSeg& t)
{
    const GeoPoint sa = s.a, sb = s.b, ta = t.a, tb = t.b;
    const GeoPoint x = crossing(sa, sb, ta, tb);
    // the computed point must lie on both far within the reach, or the pieces through
    // it could pass by contacts nobody looked at
    for (const auto& [ga, gb] : {std::pair{sa, sb}, std::pair{ta, tb}})
    {
        const double dx = gb.x - ga.x, dy = gb.y - ga.y;
        const double off = std::fabs(dx * (x.y - ga.y) - dy * (x.x - ga.x));
        if (off != 0 && !(off <= 0.01 * m_reach * std::sqrt(dx * dx + dy * dy)))
            return false;
    }
    return keepCrossing(x, s, t);
}

// The crossing x of s and t, on both: kept unless it is near an end.
bool Arrangement::keepCrossing(GeoPoint x, const PairSeg& s, const PairSeg& t)
{
    for (GeoPoint e : {s.a, s.b, t.a, t.b})
        if (!((x.x - e.x) * (x.x - e.x) + (x.y - e.y) * (x.y - e.y) >= m_endReach * m_endReach))
            return false;
    addCrossing(x, s, t);
    return true;
}

void Arrangement::addCrossing(GeoPoint x, const PairSeg& s, const PairSeg& t)
{
    const size_t key = VertexTable::keyOf(x);
    m_crossings.push_back({x, key, s.seg, t.seg});
    if (m_crossings.size() == kCrossingBatch)
        takeCrossings();
}

// testPair for two level or upright segments, in the cases that come up on lattices: the
// same answer and the same splits and crossing, found by comparing coordinates. The
// orientations are signs of coordinate differences (see sideOf); an end whose distance to
// the other segment would have to be worked out goes the general way.
bool Arrangement::testAxisPair(const PairSeg& s, const PairSeg& t)
{
    const bool same = s.region == t.region;
    if (same && meetAmiss(s, t))
        return false;
    const double thr = 2 * m_reach + 1e-13 * std::max(s.scale, t.scale);
    // beyondBox(p, o.a, o.b, m_reach, scale), the box's sides being o's span and fixed value
    const auto beyond = [thr](double along, double across, const PairSeg& o)
    {
        return std::max(std::max(o.lo - along, along - o.hi), std::max(o.fixed - across, across - o.fixed)) >
               thr;
    };
    // An end (along, across o's line, vertex v) of one against the other segment o: 0 nothing
    // to do, 1 it splits o, -1 the general way. Inline: it runs for every end of every pair.
    const auto endAgainst = [&](double along, double across, int v, const PairSeg& o)
        __attribute__((always_inline))
    {
        if (v == o.va || v == o.vb)
            return 0;
        if (across == o.fixed && o.lo < along && along < o.hi)
            return 1;
        return beyond(along, across, o) ? 0 : -1;
    };
    // The verdicts of t's and s's ends: -1 the general way; 0 the pair is nothing (ends on
    // a side of their own region); 1 the splits they make are taken.
    const auto takeEnds = [&](int e0, int e1, int e2, int e3)
    {
        if ((e0 | e1 | e2 | e3) < 0)
            return -1;
        if (same && (e0 | e1 | e2 | e3) != 0)
            return 0;
        if (e0)
            split(s.seg, t.va);
        if (e1)
            split(s.seg, t.vb);
        if (e2)
            split(t.seg, s.va);
        if (e3)
            split(t.seg, s.vb);
        return 1;
    };
    if (s.axis == t.axis)
    {
        // parallel: on one line every orientation is 0 (no joint shortcut, no along test, no
        // crossing); on two lines the along test would be needed. Along the line an end's
        // coordinate is its own along its segment.
        if (s.fixed != t.fixed)
            return testPair(s, t);
        // endAgainst() of an end on the other's line: only its place along the span counts
        // (the threshold is positive)
        const auto onLine = [&](double along, int v, const PairSeg& o) __attribute__((always_inline))
        {
            if (v == o.va || v == o.vb)
                return 0;
            if (o.lo < along && along < o.hi)
                return 1;
            return std::max(o.lo - along, along - o.hi) > thr ? 0 : -1;
        };
        const int taken = takeEnds(onLine(t.aAl, t.va, s), onLine(t.bAl, t.vb, s), onLine(s.aAl, s.va, t),
                                   onLine(s.bAl, s.vb, t));
        return taken < 0 ? testPair(s, t) : taken > 0;
    }
    // farFromParallel: one coordinate difference of each is 0, the other its length (the
    // rounded differences either way round have one size)
    if (!(s.len * t.len > m_parallelSlack * (s.len + t.len)))
        return testPair(s, t);
    // perpendicular: where the lines meet against each span, -2 before, -1 at its low end,
    // 0 inside, 1 at its high end, 2 beyond
    const auto place = [](double x, const PairSeg& o) {
        return x < o.lo ? -2 : x == o.lo ? -1 : x < o.hi ? 0 : x == o.hi ? 1 : 2;
    };
    const int ps = place(t.fixed, s), pt = place(s.fixed, t);
    // against the other segment, an end lies along it at its own segment's fixed value, and
    // across it at its own coordinate along its segment
    if ((ps == -1 || ps == 1) && (pt == -1 || pt == 1))
    {
        // a shared corner, the one shared end: the joint shortcut, whose boxes the far ends
        // lie beyond when each segment is longer than the threshold
        const double farS = s.va == t.va || s.va == t.vb ? s.bAl : s.aAl;
        const double farT = t.va == s.va || t.va == s.vb ? t.bAl : t.aAl;
        if (beyond(t.fixed, farT, s) && beyond(s.fixed, farS, t))
            return true;
        return testPair(s, t);
    }
    if (ps == 0 && pt == 0)
    {
        // the lines meet inside both spans: no end is shared or lies on the other segment,
        // and each end's verdict is whether it lies beyond the threshold off the other's line
        if (!(std::fabs(s.fixed - t.aAl) > thr && std::fabs(s.fixed - t.bAl) > thr &&
              std::fabs(t.fixed - s.aAl) > thr && std::fabs(t.fixed - s.bAl) > thr))
            return testPair(s, t);
        return !same && crossInside(s, t);
    }
    if (const int taken = takeEnds(endAgainst(t.fixed, t.aAl, t.va, s), endAgainst(t.fixed, t.bAl, t.vb, s),
                                   endAgainst(s.fixed, s.aAl, s.va, t), endAgainst(s.fixed, s.bAl, s.vb, t));
        taken <= 0)
        return taken < 0 ? testPair(s, t) : false;
    return true;
}

// A level and an upright segment of two regions, whose lines meet inside both spans and
// whose ends all lie off the other's line: their crossing, as crossAt() keeps it.
bool Arrangement::crossInside(const PairSeg& s, const PairSeg& t)
{
    // crossing() clamps its point into both boxes, which here meet in one point, the
    // lines' own; where sizes are moderate it has no NaN to keep out of the clamps, and
    // the point lies exactly on both lines
    if (!(std::max(s.scale, t.scale) <= 0x1p500 && std::min(s.len, t.len) >= 0x1p-500))
        return crossAt(s, t);
    // keepCrossing(): the point lies on both lines, so that its distance to an end is the
    // one along the end's line
    const double r2 = m_endReach * m_endReach;
    for (const double d : {t.fixed - s.aAl, t.fixed - s.bAl, s.fixed - t.aAl, s.fixed - t.bAl})
        if (!(d * d >= r2))
            return false;
    addCrossing(s.axis == 2 ? GeoPoint{s.fixed, t.fixed} : GeoPoint{t.fixed, s.fixed}, s, t);
    return true;
}

// Segments cut at their sorted split points; equal pieces become one edge.
bool Arrangement::fragments()
{
    const size_t n = m_ends.size(), nv = m_vertices.points().size();
    std::sort(m_splitsMore.begin(), m_splitsMore.end());
    // each segment's distinct split points in order along it, put back in its split record
    // (more than fit there: the record gives their place in `longCuts`)
    std::vector<int> longCuts;
    std::vector<std::pair<double, int>> line;
    // the pieces counted by their lower vertex (as the pieces are checked)
    std::vector<int> byLo(nv + 1, 0);
    const auto count = [&](int u, int v) { ++byLo[size_t(std::min(u, v)) + 1]; };
    size_t more = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const SegEnds& s = m_ends[i];
        const GeoPoint sa = endA(int(i)), sb = endB(int(i));
        const double dx = sb.x - sa.x, dy = sb.y - sa.y;
        int* const sp = splitsOf(i);
        if (more == m_splitsMore.size() || m_splitsMore[more].first != int(i))
        {
            // all in place, and distinct: put in order where they lie, as the sort below
            // would (by their place along the segment, then by vertex)
            struct Cut
            {
                double t;
                int v;
                GeoPoint p;
            };
            Cut cut[kSplitsInPlace];
            const int cuts = sp[kSplitsInPlace];
            for (int k = 0; k < cuts; ++k)
            {
                const GeoPoint p = vp(sp[k]);
                const Cut c{(p.x - sa.x) * dx + (p.y - sa.y) * dy, sp[k], p};
                int m = k;
                for (; m > 0 && (c.t < cut[m - 1].t || (c.t == cut[m - 1].t && c.v < cut[m - 1].v)); --m)
                    cut[m] = cut[m - 1];
                cut[m] = c;
            }
            int prev = s.va;
            GeoPoint pu = sa;
            const auto piece = [&](int v, GeoPoint pv) {
                return prev != v &&
                       (pv.x - pu.x) * (pv.x - pu.x) + (pv.y - pu.y) * (pv.y - pu.y) >= m_reach * m_reach;
            };
            for (int k = 0; k < cuts; ++k)
            {
                if (!piece(cut[k].v, cut[k].p))
                    return false;
                count(prev, cut[k].v);
                prev = cut[k].v;
                pu = cut[k].p;
            }
            if (!piece(s.vb, sb))
                return false;
            count(prev, s.vb);
            for (int k = 0; k < cuts; ++k)
                sp[k] = cut[k].v;
            continue;
        }
        line.clear();
        const auto add = [&](int v)
        {
            const GeoPoint p = vp(v);
            line.push_back({(p.x - sa.x) * dx + (p.y - sa.y) * dy, v});
        };
        for (int k = 0; k < sp[kSplitsInPlace]; ++k)
            add(sp[k]);
        for (; more < m_splitsMore.size() && m_splitsMore[more].first == int(i); ++more)
            add(m_splitsMore[more].second);
        std::sort(line.begin(), line.end());
        line.erase(std::unique(line.begin(), line.end(),
                               [](const auto& x, const auto& y) { return x.second == y.second; }),
                   line.end());
        int prev = s.va;
        const auto piece = [&](int u, int v) -> bool
        {
            if (u == v)
                return false;
            const GeoPoint pu = vp(u), pv = vp(v);
            return (pv.x - pu.x) * (pv.x - pu.x) + (pv.y - pu.y) * (pv.y - pu.y) >= m_reach * m_reach;
        };
        for (const auto& [t, v] : line)
        {
            (void)t;
            if (!piece(prev, v))
                return false;
            count(prev, v);
            prev = v;
        }
        if (!piece(prev, s.vb))
            return false;
        count(prev, s.vb);
        int* back = splitsOf(i);
        back[kSplitsInPlace] = int(line.size());
        if (line.size() <= kSplitsInPlace)
        {
            for (size_t k = 0; k < line.size(); ++k)
                back[k] = line[k].second;
        }
        else
        {
            back[0] = int(longCuts.size());
            for (const auto& tv : line)
                longCuts.push_back(tv.second);
        }
    }
    std::vector<std::pair<int, int>>().swap(m_splitsMore);
    // the pieces by their lower vertex: the upper vertex and the segment, its running
    // direction in the low bit
    struct Piece
    {
        int hi, segDir; // once equal pieces are taken together: the upper vertex and the edge's word
    };
    const auto eachPiece = [&](auto&& f)
    {
        for (size_t i = 0; i < n; ++i)
        {
            int prev = m_ends[i].va;
            const int* sp = splitsOf(i);
            const int count = sp[kSplitsInPlace];
            const int* cuts = count <= int(kSplitsInPlace) ? sp : longCuts.data() + sp[0];
            for (int k = 0; k < count; ++k)
            {
                f(prev, cuts[k], int(i));
                prev = cuts[k];
            }
            f(prev, m_ends[i].vb, int(i));
        }
    };
    for (size_t v = 1; v <= nv; ++v)
        byLo[v] += byLo[v - 1];
    // The pieces are laid at the end of the edges' own storage, and the edges are made over
    // them from the front once their pieces are read: the pieces and the edges need not be
    // held side by side. The storage has room for an edge a piece (an even number of slots,
    // so that the pieces lie at multiples of their size).
    const size_t np = size_t(byLo[nv]), slots = std::max<size_t>(np + (np & 1), 2);
    m_edges.reserve(slots);
    const size_t pieces = slots * sizeof(Edge) - np * sizeof(Piece);
    m_edges.cover(pieces / sizeof(Edge));
    const auto putPiece = [this, pieces](size_t m, Piece pc)
    { std::memcpy(m_edges.byteAt(pieces + m * sizeof(Piece)), &pc, sizeof pc); };
    const auto getPiece = [this, pieces](size_t m)
    {
        Piece pc;
        std::memcpy(&pc, m_edges.byteAt(pieces + m * sizeof(Piece)), sizeof pc);
        return pc;
    };
    eachPiece(
        [&](int u, int v, int seg) {
            putPiece(size_t(byLo[size_t(std::min(u, v))]++),
                     u < v ? Piece{v, 2 * seg} : Piece{u, 2 * seg + 1});
        });
    for (size_t v = nv; v > 0; --v)
        byLo[v] = byLo[v - 1];
    byLo[0] = 0;
    // the split table's room is kept for the graph
    std::vector<int>().swap(longCuts);
    // equal pieces take their owners in the order of their source segments' geometry (lower
    // end, then upper end), so that the edge a result piece takes its flags and vertices from
    // does not hang on the list order
    const auto segLess = [&](int a, int b)
    {
        const GeoPoint xa = endA(a), xb = endB(a), ya = endA(b), yb = endB(b);
        const GeoPoint x0 = lexLess(xb, xa) ? xb : xa, x1 = lexLess(xb, xa) ? xa : xb;
        const GeoPoint y0 = lexLess(yb, ya) ? yb : ya, y1 = lexLess(yb, ya) ? ya : yb;
        if (!samePoint(x0, y0))
            return lexLess(x0, y0);
        if (!samePoint(x1, y1))
            return lexLess(x1, y1);
        return a < b;
    };
    // the pieces of each lower vertex sorted by their upper ones, and equal ones taken together
    // into the word of their edge, put back in their place (ended by a piece with no upper
    // vertex where fewer); the edges counted, and the first edge's slot put so far back that
    // no edge is written over a piece not yet read
    std::vector<Piece> group;
    // the pieces from..to (not none), where they lie in one chunk, as they do but where a
    // chunk ends; else null
    const auto runOf = [this, pieces](size_t from, size_t to) -> std::byte*
    {
        const size_t b0 = pieces + from * sizeof(Piece), b1 = pieces + to * sizeof(Piece) - 1;
        return b0 / EdgeArray::kChunkBytes == b1 / EdgeArray::kChunkBytes ? m_edges.byteAt(b0) : nullptr;
    };
    // (the group's first to - from entries; the vector only grows)
    const auto readGroup = [&](size_t from, size_t to, const std::byte* run)
    {
        if (group.size() < to - from)
            group.resize(to - from);
        if (run)
            for (size_t m = 0; m < to - from; ++m)
                std::memcpy(&group[m], run + m * sizeof(Piece), sizeof(Piece));
        else
            for (size_t m = from; m < to; ++m)
                group[m - from] = getPiece(m);
    };
    std::vector<std::pair<int, int>> wide;
    size_t edges = 0, span = 0;
    for (size_t v = 0; v < nv; ++v)
    {
        const size_t from = size_t(byLo[v]), read = size_t(byLo[v + 1]);
        if (from == read)
            continue;
        std::byte* const run = runOf(from, read);
        readGroup(from, read, run);
        const size_t gn = read - from;
        // (the order of equal ones does not matter: they are taken together)
        if (gn <= 16)
        {
            for (size_t k = 1; k < gn; ++k)
                for (size_t m = k; m > 0 && group[m].hi < group[m - 1].hi; --m)
                    std::swap(group[m], group[m - 1]);
        }
        else
        {
            std::sort(group.begin(), group.begin() + long(gn),
                      [](const Piece& x, const Piece& y) { return x.hi < y.hi; });
        }
        size_t put = from;
        const auto putHere = [&](Piece pc)
        {
            if (run)
                std::memcpy(run + (put - from) * sizeof(Piece), &pc, sizeof pc);
            else
                putPiece(put, pc);
            ++put;
        };
        const int to = int(gn);
        for (int k = 0; k < to;)
        {
            const int hi = group[size_t(k)].hi;
            int d = 0, owner[2] = {-1, -1};
            int m = k;
            for (; m < to && group[size_t(m)].hi == hi; ++m)
            {
                const int seg = group[size_t(m)].segDir >> 1, back = group[size_t(m)].segDir & 1;
                d += back ? -1 : 1;
                if (owner[back] < 0 || segLess(seg, owner[back]))
                    owner[back] = seg;
            }
            k = m;
            // pieces running both ways in equal numbers bound nothing
            if (d == 0)
                continue;
            putHere(Piece{hi, EdgeArray::make(int(v), hi, d, owner[d > 0 ? 0 : 1], wide).word});
            ++edges;
        }
        // the vertex's last edge must end where piece `read`, the first one unread, begins
        if (put > from && read < np)
            span = std::max(span, edges + ((np - read) * sizeof(Piece) + sizeof(Edge) - 1) / sizeof(Edge));
        if (put < read)
            putHere(Piece{-1, 0});
    }
    span = std::max(span, edges);
    if (span > slots)
        return false; // cannot be: each edge takes a piece
    const size_t first = slots - span;
    m_edges.cover(first);
    size_t made = 0;
    for (size_t v = 0; v < nv; ++v)
    {
        const size_t from = size_t(byLo[v]), to = size_t(byLo[v + 1]);
        if (from == to)
            continue;
        const std::byte* const run = runOf(from, to);
        if (group.size() < to - from)
            group.resize(to - from);
        size_t k = 0;
        for (size_t m = from; m < to; ++m, ++k)
        {
            Piece& pc = group[k];
            if (run)
                std::memcpy(&pc, run + (m - from) * sizeof(Piece), sizeof pc);
            else
                pc = getPiece(m);
            if (pc.hi < 0)
                break;
        }
        for (size_t j = 0; j < k; ++j)
            *m_edges.slot(first + made++) = Edge{int(v), group[j].hi, group[j].segDir};
    }
    m_edges.adopt(first, made, std::move(wide));
    return true;
}

bool Arrangement::graph()
{
    const size_t nv = m_vertices.points().size(), nh = 2 * m_edges.size();
    // a list entry holds the half-edge and its quadrant in the low bits
    if (nh >= size_t(1) << 29)
        return false;
    // the lasting table first, in the room the segments leave; the short-lived ones take
    // what is left
    std::vector<Seg>().swap(m_segs);
    m_next.resize(nh);
    m_outStart.assign(nv + 1, 0);
    m_edges.forEach(
        [this](size_t, const Edge& e)
        {
            ++m_outStart[size_t(e.a) + 1];
            ++m_outStart[size_t(e.b) + 1];
        });
    for (size_t v = 1; v <= nv; ++v)
        m_outStart[v] += m_outStart[v - 1];
    // every entry is written below: what the split table left there need not be cleared
    m_out = std::move(m_splitsAt);
    m_out.resize(nh);
    // each vertex's list in the order of its half-edges, each with the quadrant of its far
    // end seen from the vertex (see below): the quadrant of a seen from b is two on from
    // that of b seen from a
    m_edges.forEach(
        [this](size_t i, const Edge& e)
        {
            const GeoPoint c = vp(e.a), w = vp(e.b);
            const bool upper = w.y > c.y || (w.y == c.y && w.x > c.x);
            const int q = (upper ? 0 : 2) + int(upper ? w.x <= c.x : w.x >= c.x);
            m_out[size_t(m_outStart[size_t(e.a)]++)] = int(2 * i) << 2 | q;
            m_out[size_t(m_outStart[size_t(e.b)]++)] = int(2 * i + 1) << 2 | ((q + 2) & 3);
        });
    for (size_t v = nv; v > 0; --v)
        m_outStart[v] = m_outStart[v - 1];
    m_outStart[0] = 0;
    // faces on the left: after h the next edge clockwise from h's twin around h's end
    // the edges out of a vertex with their far ends, sorted counter-clockwise from the east
    // (by quadrant, then by orientation within one); two in one direction make the order a
    // tie, and are declined whatever the order
    struct Out
    {
        GeoPoint w;
        int h;
        int quadrant; // 0 from the east on, 1 from the north, 2 from the west, 3 from the south
    };
    constexpr int kFew = 8;
    Out few[2][kFew];
    std::vector<Out> many[2];
    for (size_t v = 0; v < nv; ++v)
    {
        const int from = m_outStart[v], deg = m_outStart[v + 1] - from;
        if (deg < 2)
        {
            if (deg == 1)
                return false; // an end of a boundary that does not go on
            m_outStart[v] = -1;
            continue;
        }
        const GeoPoint c = vp(int(v));
        Out *in = few[0], *around = few[1];
        if (deg > kFew)
        {
            many[0].resize(size_t(deg));
            many[1].resize(size_t(deg));
            in = many[0].data();
            around = many[1].data();
        }
        int count[4] = {0, 0, 0, 0}, last[4] = {-1, -1, -1, -1};
        for (int k = 0; k < deg; ++k)
        {
            const int x = m_out[size_t(from + k)];
            ++count[x & 3];
            last[x & 3] = x >> 2;
        }
        // one edge a quadrant at most (as where level and upright sides meet): the order is
        // that of the quadrants, and nothing in one quadrant is to be sorted or compared
        if (count[0] <= 1 && count[1] <= 1 && count[2] <= 1 && count[3] <= 1)
        {
            int order[4], n = 0;
            for (const int h : last)
                if (h >= 0)
                    order[n++] = h;
            m_next[size_t(order[0] ^ 1)] = order[n - 1];
            for (int k = 1; k < n; ++k)
                m_next[size_t(order[k] ^ 1)] = order[k - 1];
            m_outStart[v] = order[0];
            continue;
        }
        for (int k = 0; k < deg; ++k)
        {
            const int x = m_out[size_t(from + k)], h = x >> 2;
            const Edge& e = m_edges[size_t(h >> 1)];
            in[k] = Out{vp(h & 1 ? e.a : e.b), h, x & 3};
        }
        // by quadrant, in their order, then in each quadrant by orientation
        int at[4] = {0, count[0], count[0] + count[1], count[0] + count[1] + count[2]};
        for (int k = 0; k < deg; ++k)
            around[at[in[k].quadrant]++] = in[k];
        const auto before = [&](const Out& o1, const Out& o2) { return orient(c, o1.w, o2.w) > 0; };
        for (int q = 0, end = 0; q < 4; ++q)
        {
            const int begin = end;
            end += count[q];
            if (count[q] < 2)
                continue;
            if (count[q] <= kFew)
            {
                for (int k = begin + 1; k < end; ++k)
                    for (int m = k; m > begin && before(around[m], around[m - 1]); --m)
                        std::swap(around[m], around[m - 1]);
            }
            else
            {
                std::sort(around + begin, around + end, before);
            }
            // the last and the first can only be one direction when all between are
            for (int k = begin; k + 1 < end; ++k)
            {
                const Out &o1 = around[k], &o2 = around[k + 1];
                if (orient(c, o1.w, o2.w) == 0 &&
                    (o1.w.x - c.x) * (o2.w.x - c.x) + (o1.w.y - c.y) * (o2.w.y - c.y) > 0)
                    return false;
            }
        }
        m_next[size_t(around[0].h ^ 1)] = around[deg - 1].h;
        for (int k = 1; k < deg; ++k)
            m_next[size_t(around[k].h ^ 1)] = around[k - 1].h;
        // the start becomes the first edge, in place (it is not read again)
        m_outStart[v] = around[0].h;
    }
    m_outStart.pop_back();
    m_first.swap(m_outStart);
    std::vector<int>().swap(m_outStart);
    // the lists' room serves the windings
    m_wind = std::move(m_out);
    return true;
}

// A half-edge of the face holding p, of the components other than comp that lie left of it:
// the face right of the nearest edge crossed by the ray from p to the left (taken just above
// p's level).
bool Arrangement::locate(int comp, GeoPoint p, int* face)
{
    *face = -1;
    if (m_buckets == 0)
        return true;
    const int b = std::clamp(int((p.y - m_bucketY0) / m_bucketH), 0, m_buckets - 1);
    double bestX = -INFINITY;
    int best = -1; // edge
    for (int k = m_bucketStart[size_t(b)]; k < m_bucketStart[size_t(b) + 1]; ++k)
    {
        const int e = m_bucket[size_t(k)];
        const Edge& ed = m_edges[size_t(e)];
        if (m_comp[size_t(ed.a)] == comp)
            continue;
        GeoPoint lo = vp(ed.a), hi = vp(ed.b);
        if (lo.y > hi.y)
            std::swap(lo, hi);
        if (!(lo.y <= p.y && p.y < hi.y) || orient(lo, hi, p) >= 0)
            continue;
        const double x = lo.y == p.y ? lo.x : lo.x + (p.y - lo.y) * (hi.x - lo.x) / (hi.y - lo.y);
        if (best >= 0 && std::fabs(x - bestX) <= m_reach)
        {
            // the same crossing point can only be a common lower end: the edge running
            // more to the right just above it is the nearer one
            const Edge& be = m_edges[size_t(best)];
            GeoPoint blo = vp(be.a), bhi = vp(be.b);
            if (blo.y > bhi.y)
                std::swap(blo, bhi);
            if (!(lo.y == p.y && blo.y == p.y && samePoint(lo, blo)))
                return false;
            if (orient(lo, hi, bhi) > 0)
            {
                best = e;
                bestX = x;
            }
            continue;
        }
        if (x > bestX)
        {
            bestX = x;
            best = e;
        }
    }
    if (best < 0)
        return true;
    const Edge& be = m_edges[size_t(best)];
    const bool aLow = vp(be.a).y < vp(be.b).y;
    // p lies right of lo->hi: the face left of hi->lo
    *face = aLow ? 2 * best + 1 : 2 * best;
    return true;
}

bool Arrangement::windings()
{
    const size_t nv = m_vertices.points().size(), nh = 2 * m_edges.size();
    // the vertices' first edges wait in the windings' room, not in use yet, while the
    // union-find takes theirs
    std::vector<int> spare;
    std::vector<int>& firsts = m_wind.size() >= nv ? m_wind : spare;
    firsts.resize(std::max(firsts.size(), nv));
    std::copy(m_first.begin(), m_first.begin() + long(nv), firsts.begin());
    Dsu dsu(std::move(m_first), nv);
    // the edges come by their lower ends: the root of a run's end is kept from edge to edge
    // (a join roots the two sets at the lower of their roots)
    int lastA = -1, rootA = -1;
    m_edges.forEach(
        [&](size_t, const Edge& e)
        {
            if (e.a != lastA)
            {
                lastA = e.a;
                rootA = dsu.find(e.a);
            }
            rootA = dsu.joinRoots(rootA, dsu.find(e.b));
        });
    // the union-find's table becomes the components' one in place: a vertex that is no root
    // links to a lower one of its set, whose entry already holds the set's component
    m_comp.swap(dsu.parent);
    for (size_t v = 0; v < nv; ++v)
    {
        const int up = m_comp[v];
        if (up != int(v))
        {
            m_comp[v] = m_comp[size_t(up)];
        }
        else if (firsts[v] < 0)
        {
            m_comp[v] = -1;
            continue;
        }
        else
        {
            m_comp[v] = int(m_compMin.size());
            m_compMin.push_back(int(v));
            m_compFirst.push_back(firsts[v]);
        }
        const size_t c = size_t(m_comp[v]);
        if (lexLess(vp(int(v)), vp(m_compMin[c])))
        {
            m_compMin[c] = int(v);
            m_compFirst[c] = firsts[v];
        }
    }
    m_wind.assign(nh, INT_MIN);
    const size_t nc = m_compMin.size();
    // outer face of each component: at its lowest-left vertex, left of the last edge
    // before the turn through west
    m_outerFace.assign(nc, -1);
    for (size_t c = 0; c < nc; ++c)
    {
        const int v = m_compMin[c];
        const GeoPoint pc = vp(v);
        // the edges above come first round the vertex: the last of them, walking back from
        // the last edge, or the last edge when none is above
        const int last = m_next[size_t(m_compFirst[c] ^ 1)];
        int top = last, g = last;
        do
        {
            const GeoPoint w = vp(dest(g));
            if (w.y > pc.y || (w.y == pc.y && w.x > pc.x))
            {
                top = g;
                break;
            }
            g = m_next[size_t(g ^ 1)];
        } while (g != last);
        m_outerFace[c] = top;
    }
    // ray index by height
    if (nc > 1)
    {
        double y0 = INFINITY, y1 = -INFINITY;
        for (const GeoPoint& p : m_vertices.points())
        {
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        const size_t ne = m_edges.size();
        int buckets = std::max(1, int(std::min<double>(4 * std::sqrt(double(ne)), double(ne))));
        if (!(y1 > y0))
            return false;
        for (;;)
        {
            const double h = (y1 - y0) / buckets;
            size_t total = 0;
            for (size_t k = 0; k < ne; ++k)
            {
                const Edge& e = m_edges[k];
                const double lo = std::min(vp(e.a).y, vp(e.b).y), hi = std::max(vp(e.a).y, vp(e.b).y);
                const int b0 = std::clamp(int((lo - y0) / h), 0, buckets - 1);
                const int b1 = std::clamp(int((hi - y0) / h), 0, buckets - 1);
                total += size_t(b1 - b0 + 1);
            }
            if (total <= 32 * ne + 64 || buckets == 1)
                break;
            buckets = std::max(1, buckets / 2);
        }
        m_buckets = buckets;
        m_bucketY0 = y0;
        m_bucketH = y1 > y0 ? (y1 - y0) / buckets : 1;
        m_bucketStart.assign(size_t(buckets) + 1, 0);
        const auto range = [&](const Edge& e, int* b0, int* b1)
        {
            const double lo = std::min(vp(e.a).y, vp(e.b).y), hi = std::max(vp(e.a).y, vp(e.b).y);
            *b0 = std::clamp(int((lo - y0) / m_bucketH), 0, buckets - 1);
            *b1 = std::clamp(int((hi - y0) / m_bucketH), 0, buckets - 1);
        };
        for (size_t k = 0; k < ne; ++k)
        {
            const Edge& e = m_edges[k];
            int b0, b1;
            range(e, &b0, &b1);
            for (int b = b0; b <= b1; ++b)
                ++m_bucketStart[size_t(b) + 1];
        }
        for (size_t b = 1; b < m_bucketStart.size(); ++b)
            m_bucketStart[b] += m_bucketStart[b - 1];
        m_bucket.resize(size_t(m_bucketStart.back()));
        std::vector<int> fill(m_bucketStart.begin(), m_bucketStart.end() - 1);
        for (size_t e = 0; e < ne; ++e)
        {
            int b0, b1;
            range(m_edges[e], &b0, &b1);
            for (int b = b0; b <= b1; ++b)
                m_bucket[size_t(fill[size_t(b)]++)] = int(e);
        }
    }
    // components from the left: a component's container lies left of its lowest-left vertex
    std::vector<int> order(nc);
    for (size_t c = 0; c < nc; ++c)
        order[c] = int(c);
    std::sort(order.begin(), order.end(),
              [&](int x, int y) { return lexLess(vp(m_compMin[size_t(x)]), vp(m_compMin[size_t(y)])); });
    m_container.assign(nc, -1);
    // a face's winding goes to all its half-edges when the face is reached; faces are taken
    // first in, first out: the faces waiting are then a front across the component rather
    // than most of it, as with a stack
    // (each half-edge is set once at most: counted, and whether any takes a negative winding)
    size_t set = 0;
    bool negative = false;
    const auto setFace = [&](int h, int w)
    {
        negative = negative || w < 0;
        return eachOfFace(h,
                          [&](int g)
                          {
                              m_wind[size_t(g)] = w;
                              ++set;
                          });
    };
    FaceQueue waiting;
    for (int c : order)
    {
        int container = -1;
        if (!locate(c, vp(m_compMin[size_t(c)]), &container))
            return false;
        int base = 0;
        if (container >= 0)
        {
            base = m_wind[size_t(container)];
            if (base == INT_MIN)
                return false;
        }
        m_container[size_t(c)] = container;
        const int outer = m_outerFace[size_t(c)];
        if (m_wind[size_t(outer)] != INT_MIN || !setFace(outer, base))
            return false;
        waiting.push(outer);
        while (!waiting.empty())
        {
            const int f = waiting.pop();
            const int w = m_wind[size_t(f)];
            bool ok = true;
            const bool closed = eachOfFace(f,
                                           [&](int h)
                                           {
                                               const int g = h ^ 1, wg = w - delta(h);
                                               if (m_wind[size_t(g)] == INT_MIN)
                                               {
                                                   ok = ok && setFace(g, wg);
                                                   waiting.push(g);
                                               }
                                               else if (m_wind[size_t(g)] != wg)
                                                   ok = false;
                                           });
            if (!closed || !ok)
                return false;
        }
    }
    // every face reached, and none from regions without material on the left
    return set == nh && !negative;
}

bool Arrangement::resultLoops()
{
    const size_t nh = 2 * m_edges.size();
    // the result edges: a covered face on one side, an uncovered one on the other (no
    // winding is negative); their half-edges with the covered face on the left, in order
    std::vector<int> results;
    for (size_t e = 0; e < m_edges.size(); ++e)
    {
        const int wl = m_wind[2 * e], wr = m_wind[2 * e + 1];
        int h = -1;
        if (wl > 0 && wr == 0)
            h = int(2 * e);
        else if (wr > 0 && wl == 0)
            h = int(2 * e + 1);
        if (h < 0)
            continue;
        if (m_edges.owner(e) < 0 || (m_edges.d(e) > 0) != (h == int(2 * e)))
            return false;
        results.push_back(h);
    }
    const auto nextResult = [&](int h) -> int
    {
        // clockwise round h's end, starting after h's twin and ending with it
        for (int g = m_next[size_t(h)];; g = m_next[size_t(g ^ 1)])
        {
            if (isResult(g))
                return g;
            if (g == (h ^ 1))
                return -1;
        }
    };
    // whether v has more result edges out of it than h
    const auto moreOut = [&](int h)
    {
        for (int g = m_next[size_t(h ^ 1)]; g != h; g = m_next[size_t(g ^ 1)])
            if (isResult(g))
                return true;
        return false;
    };
    const auto ownerOf = [&](int g) { return m_edges.owner(size_t(g >> 1)); };
    const auto emit = [&](const std::vector<int>& hs) -> bool
    {
        // joints inside one source edge that no other result edge meets are not corners
        const size_t k = hs.size();
        std::vector<uint8_t> corner(k, 1);
        for (size_t i = 0; i < k; ++i)
        {
            const int prev = hs[(i + k - 1) % k], cur = hs[i];
            const int v = origin(cur), s = ownerOf(cur);
            const SegEnds& sg = m_ends[size_t(s)];
            if (ownerOf(prev) == s && v != sg.va && v != sg.vb && !moreOut(cur))
                corner[i] = 0;
        }
        OutLoop loop;
        for (size_t i = 0; i < k; ++i)
            if (corner[i])
            {
                loop.corners.push_back(origin(hs[i]));
                loop.owners.push_back(ownerOf(hs[i]));
            }
        if (loop.corners.size() < 3)
            return false;
        // start at the lowest-left corner
        const size_t first = size_t(std::min_element(loop.corners.begin(), loop.corners.end(),
                                                     [&](int x, int y) { return lexLess(vp(x), vp(y)); }) -
                                    loop.corners.begin());
        std::rotate(loop.corners.begin(), loop.corners.begin() + long(first), loop.corners.end());
        std::rotate(loop.owners.begin(), loop.owners.begin() + long(first), loop.owners.end());
        // measured from there, so that equal geometry gives equal numbers
        const GeoPoint o = vp(loop.corners[0]);
        double area = 0;
        GeoBox box{o.x, o.y, o.x, o.y};
        for (size_t i = 0; i < loop.corners.size(); ++i)
        {
            const GeoPoint a = vp(loop.corners[i]), b = vp(loop.corners[(i + 1) % loop.corners.size()]);
            area += (a.x - o.x) * (b.y - o.y) - (b.x - o.x) * (a.y - o.y);
            box.xmin = std::min(box.xmin, a.x);
            box.ymin = std::min(box.ymin, a.y);
            box.xmax = std::max(box.xmax, a.x);
            box.ymax = std::max(box.ymax, a.y);
        }
        loop.area = area / 2;
        loop.box = box;
        loop.cls = 0;
        loop.side = hs[0];
        loop.source = loopOf(loop.owners[0]);
        if (int(loop.corners.size()) !=
            m_loopStart[size_t(loop.source) + 1] - m_loopStart[size_t(loop.source)])
            loop.source = -1;
        for (size_t i = 0; i < loop.corners.size() && loop.source >= 0; ++i)
        {
            const SegEnds& sg = m_ends[size_t(loop.owners[i])];
            if (loopOf(loop.owners[i]) != loop.source || sg.va != loop.corners[i] ||
                sg.vb != loop.corners[(i + 1) % loop.corners.size()])
                loop.source = -1;
        }
        if (loop.area == 0)
            return false;
        m_loops.push_back(std::move(loop));
        return true;
    };
    std::vector<std::vector<int>> cycles;
    // the components' table is done with: its room serves for the vertices on the stack
    std::vector<int> stack, onStack(std::move(m_comp));
    onStack.assign(m_vertices.points().size(), -1);
    std::vector<int> hs;
    // a result half-edge taken into a loop holds its winding negated
    for (const int h0 : results)
    {
        if (m_wind[size_t(h0)] < 0)
            continue;
        hs.clear();
        int h = h0;
        do
        {
            int& code = m_wind[size_t(h)];
            if (code < 0 || hs.size() > nh)
                return false;
            code = -code;
            hs.push_back(h);
            h = nextResult(h);
            if (h < 0)
                return false;
        } while (h != h0);
        // a loop through one vertex twice is split there: a hole that touches its outer
        // loop at a vertex becomes a hole of its own
        cycles.clear();
        stack.clear();
        for (int g : hs)
        {
            const int v = origin(g);
            if (onStack[size_t(v)] >= 0)
            {
                const size_t k = size_t(onStack[size_t(v)]);
                cycles.emplace_back(stack.begin() + long(k), stack.end());
                for (size_t i = k; i < stack.size(); ++i)
                    onStack[size_t(origin(stack[i]))] = -1;
                stack.resize(k);
            }
            onStack[size_t(v)] = int(stack.size());
            stack.push_back(g);
        }
        for (int g : stack)
            onStack[size_t(origin(g))] = -1;
        cycles.push_back(stack);
        for (const std::vector<int>& cycle : cycles)
            if (!emit(cycle))
                return false;
    }
    // one outer loop: all the loops are of its class, which is the only one
    int outer = 0;
    for (const OutLoop& l : m_loops)
        outer += l.area > 0;
    if (outer <= 1)
    {
        m_classes = 1;
        return true;
    }
    return materialClasses();
}

// The material classes of the result loops: covered faces joined across covered edges, found
// face by face (a covered face's mark, 1, gives way to its class as it is reached), and then
// to the faces around them.
bool Arrangement::materialClasses()
{
    const size_t nh = m_wind.size();
    for (int& w : m_wind)
        w = w != 0;
    {
        FaceQueue waiting;
        for (size_t h0 = 0; h0 < nh; ++h0)
        {
            if (m_wind[h0] <= 0)
                continue; // uncovered, or its class known
            // a face may wait more than once; it is taken the first time
            const int code = classCode(int(m_classes++));
            waiting.push(int(h0));
            while (!waiting.empty())
            {
                const int h = waiting.pop();
                if (m_wind[size_t(h)] <= 0)
                    continue;
                if (!eachOfFace(h,
                                [&](int g)
                                {
                                    m_wind[size_t(g)] = code;
                                    if (m_wind[size_t(g ^ 1)] > 0)
                                        waiting.push(g ^ 1);
                                }))
                    return false;
            }
        }
    }
    Dsu classes(m_classes);
    for (size_t c = 0; c < m_container.size(); ++c)
        if (m_container[c] >= 0 && m_wind[size_t(m_container[c])] != 0)
            classes.join(classOfCode(m_wind[size_t(m_outerFace[c])]),
                         classOfCode(m_wind[size_t(m_container[c])]));
    for (OutLoop& l : m_loops)
        l.cls = classes.find(classOfCode(m_wind[size_t(l.side)]));
    return true;
}

bool boxLess(const GeoBox& a, const GeoBox& b)
{
    if (a.xmin != b.xmin)
        return a.xmin < b.xmin;
    if (a.ymin != b.ymin)
        return a.ymin < b.ymin;
    if (a.xmax != b.xmax)
        return a.xmax < b.xmax;
    return a.ymax < b.ymax;
}

// Frees the regions made for the result, not the operands handed on.
void Arrangement::freeMade(std::vector<GeoRegion*>& made, const std::vector<uint8_t>& reused)
{
    for (GeoRegion* r : made)
    {
        bool operand = false;
        for (size_t i = 0; i < m_regions.size() && !operand; ++i)
            operand = reused[i] && m_regions[i] == r;
        if (!operand)
            GeoRegionFree(r);
    }
    made.clear();
}

void freeLineRegion(GeoRegion* region);

bool Arrangement::build(GeoList* out, GeoList* list)
{
    struct Group
    {
        int outer = -1;
        std::vector<int> holes;
        double area = 0, key = 0;
    };
    std::vector<int> classOf(m_classes, -1);
    std::vector<Group> groups;
    for (size_t i = 0; i < m_loops.size(); ++i)
    {
        int& g = classOf[size_t(m_loops[i].cls)];
        if (g < 0)
        {
            g = int(groups.size());
            groups.emplace_back();
        }
        Group& gr = groups[size_t(g)];
        if (m_loops[i].area > 0)
        {
            if (gr.outer >= 0)
                return false;
            gr.outer = int(i);
        }
        else
        {
            gr.holes.push_back(int(i));
        }
        gr.area += m_loops[i].area;
    }
    double total = 0;
    for (Group& g : groups)
    {
        if (g.outer < 0 || !(g.area > 0))
            return false;
        total += g.area;
        // the larger hole first, equal ones (to 1e-9 of the outer loop) by their boxes
        const double unit = 1e-9 * m_loops[size_t(g.outer)].area;
        std::sort(g.holes.begin(), g.holes.end(),
                  [&](int x, int y)
                  {
                      const OutLoop &a = m_loops[size_t(x)], &b = m_loops[size_t(y)];
                      const double ka = std::floor(a.area / unit), kb = std::floor(b.area / unit);
                      if (ka != kb)
                          return ka < kb;
                      return boxLess(a.box, b.box);
                  });
    }
    // result edges that come within 2 P of each other must meet only at common ends by the
    // kernel's own intersections (which take lines within P for one): else the pair union's
    // rules decide the case
    {
        struct Out
        {
            int a, b;
        };
        std::vector<Out> outs;
        std::vector<Box> boxes;
        for (const OutLoop& l : m_loops)
            for (size_t i = 0; i < l.corners.size(); ++i)
            {
                const Out o{l.corners[i], l.corners[(i + 1) % l.corners.size()]};
                outs.push_back(o);
                boxes.push_back(boxOf(vp(o.a), vp(o.b), GeoTolP()));
            }
        double scale = 1;
        for (const GeoPoint& p : m_vertices.points())
            scale = std::max({scale, std::fabs(p.x), std::fabs(p.y)});
        const double jointTol = std::max(m_T, 1e-12 * scale);
        GeoList* hits = GeoListNew();
        if (!hits)
            return false;
        struct HitsFree
        {
            GeoList* l;
            ~HitsFree() { GeoListFree(l, GeoFree); }
        } hitsFree{hits};
        if (!boxPairs(
                boxes.size(), [&](size_t i) { return boxes[i]; },
                [&](int i, int j)
                {
                    const Out &x = outs[size_t(i)], &y = outs[size_t(j)];
                    const GeoPoint xa = vp(x.a), xb = vp(x.b), ya = vp(y.a), yb = vp(y.b);
                    return !closeWithin(xa, xb, ya, yb, 2 * GeoTolP()) ||
                           meetOnlyAtEnds(xa, xb, ya, yb, hits, jointTol);
                }))
            return false;
    }
    // the result's area is what a union of the operands can be
    const double slack = 1e-7 * m_areaSum + 20 * m_T * m_lengthSum + GeoTolP() * GeoTolP();
    if (total < m_areaMax - slack || total > m_areaSum + slack)
        return false;
    // larger regions first; areas equal to 1e-9 of the whole by their boxes
    const double unit = 1e-9 * total;
    for (Group& g : groups)
        g.key = std::floor(g.area / unit);
    std::sort(groups.begin(), groups.end(),
              [&](const Group& a, const Group& b)
              {
                  if (a.key != b.key)
                      return a.key > b.key;
                  return boxLess(m_loops[size_t(a.outer)].box, m_loops[size_t(b.outer)].box);
              });
    std::vector<GeoRegion*> made;
    made.reserve(groups.size());
    // the source edges of the result edges, found from the first edges of their loops
    std::vector<std::pair<int, const GeoEdge*>> sources;
    for (const OutLoop& l : m_loops)
        for (int s : l.owners)
            sources.push_back({s, nullptr});
    const auto bySegment = [](const auto& x, const auto& y) { return x.first < y.first; };
    const auto sameSegment = [](const auto& x, const auto& y) { return x.first == y.first; };
    std::sort(sources.begin(), sources.end(), bySegment);
    sources.erase(std::unique(sources.begin(), sources.end(), sameSegment), sources.end());
    {
        int loop = -1, at = 0;
        const GeoListNode* node = nullptr;
        for (auto& [s, e] : sources)
        {
            if (const int l = loopOf(s); l != loop)
            {
                loop = l;
                at = m_loopStart[size_t(l)];
                node = m_loopFirst[size_t(l)];
            }
            for (; at < s; ++at)
                node = node->next;
            e = static_cast<const GeoEdge*>(node->data);
        }
    }
    const auto sourceOf = [&](int s)
    {
        return std::lower_bound(sources.begin(), sources.end(), s,
                                [](const std::pair<int, const GeoEdge*>& x, int v) { return x.first < v; })
            ->second;
    };
    const auto makeLoop = [&](const OutLoop& l) -> GeoLoop*
    {
        GeoList* edges = GeoListNew();
        if (!edges)
            return nullptr;
        const size_t n = l.corners.size();
        for (size_t i = 0; i < n; ++i)
        {
            const GeoEdge* src = sourceOf(l.owners[i]);
            GeoCurve* c = GeoLineNew(vp(l.corners[i]), vp(l.corners[(i + 1) % n]));
            GeoEdge* e = c ? GeoEdgeNew(nullptr, c, 1) : nullptr;
            if (!e || !GeoListAppend(edges, e))
            {
                if (e)
                    GeoEdgeFree(e);
                else if (c)
                    GeoCurveFree(c);
                GeoListFree(edges, [](void* d) { GeoEdgeFree(static_cast<GeoEdge*>(d)); });
                return nullptr;
            }
            GeoCurveCopyUserValue(src->curve, c);
            e->flags = src->flags;
        }
        GeoLoop* loop = GeoLoopNew(nullptr, edges);
        if (!loop)
            GeoListFree(edges, [](void* d) { GeoEdgeFree(static_cast<GeoEdge*>(d)); });
        return loop;
    };
    std::vector<uint8_t> reused(m_regions.size(), 0);
    for (const Group& g : groups)
    {
        // a region whose loops all come out as they went in is handed on as it is
        const int src = m_loops[size_t(g.outer)].source;
        const int ri = src >= 0 ? regionOf(m_loops[size_t(g.outer)].owners[0]) : -1;
        bool same = ri >= 0 && GeoListCount(m_regions[size_t(ri)]->loops) == int(1 + g.holes.size());
        for (size_t k = 0; same && k < g.holes.size(); ++k)
        {
            const OutLoop& h = m_loops[size_t(g.holes[k])];
            same = h.source >= 0 && regionOf(h.owners[0]) == ri;
        }
        if (same)
        {
            reused[size_t(ri)] = 1;
            made.push_back(m_regions[size_t(ri)]);
            continue;
        }
        GeoList* loops = GeoListNew();
        bool ok = loops != nullptr;
        for (size_t k = 0; ok && k <= g.holes.size(); ++k)
        {
            GeoLoop* loop = makeLoop(m_loops[size_t(k == 0 ? g.outer : g.holes[k - 1])]);
            if (!loop || !GeoListAppend(loops, loop))
            {
                GeoLoopFree(loop);
                ok = false;
            }
        }
        GeoRegion* r = ok ? GeoRegionNew(loops) : nullptr;
        if (!r)
        {
            if (loops)
                GeoListFree(loops, [](void* d) { GeoLoopFree(static_cast<GeoLoop*>(d)); });
            freeMade(made, reused);
            return false;
        }
        made.push_back(r);
    }
    // only now the operands go: nothing failed on the way
    for (GeoRegion* r : made)
        if (!GeoListAppend(out, r))
        {
            // take back what went in
            for (GeoRegion* m : made)
                for (GeoListNode* n = out->last; n; n = n->prev)
                    if (n->data == m)
                    {
                        GeoListRemoveNode(out, n);
                        break;
                    }
            freeMade(made, reused);
            return false;
        }
    // the frees chase pointers from record to record: the first edges of the loops a few
    // places ahead, and then their curves and the curves' data, are fetched in turn from
    // the nodes gathered at the start
    const size_t nl = m_loopFirst.size();
    const auto eachEdgeOf = [this, nl](size_t l, auto&& f)
    {
        int k = 0;
        if (l < nl)
            for (const GeoListNode* n = m_loopFirst[l]; n && k < 8; n = n->next, ++k)
                f(static_cast<const GeoEdge*>(n->data));
    };
    for (size_t i = 0, l = 0; i < m_regions.size(); ++i)
    {
        if (l + 6 < nl)
            fetch(m_loopFirst[l + 6]);
        eachEdgeOf(l + 4, [](const GeoEdge* e) { fetch(e); });
        eachEdgeOf(l + 2, [](const GeoEdge* e) { fetch(e->curve); });
        eachEdgeOf(l + 1,
                   [](const GeoEdge* e)
                   {
                       if (e->curve)
                           fetch(e->curve->data);
                   });
        l += size_t(GeoListCount(m_regions[i]->loops));
        if (!reused[i])
            freeLineRegion(m_regions[i]);
    }
    m_regions.clear();
    GeoListClear(list);
    return true;
}

// GeoRegionFree for a region gather() has taken: its edges are all lines, whose curves own
// one data block, so the records go straight back without the general frees' dispatch.
void freeLineRegion(GeoRegion* region)
{
    for (GeoListNode* ln = region->loops->first; ln;)
    {
        GeoListNode* const lnext = ln->next;
        auto* loop = static_cast<GeoLoop*>(ln->data);
        for (GeoListNode* n = loop->edges->first; n;)
        {
            GeoListNode* const next = n->next;
            auto* e = static_cast<GeoEdge*>(n->data);
            GeoFree(e->curve->data);
            GeoFree(e->curve);
            GeoFree(e);
            GeoFree(n);
            n = next;
        }
        GeoFree(loop->edges);
        GeoListFree(loop->crossings, GeoFree);
        GeoFree(loop);
        GeoFree(ln);
        ln = lnext;
    }
    GeoFree(region->loops);
    GeoFree(region);
}

bool Arrangement::run(GeoList* list, GeoList* out)
{
    try
    {
        return gather(list) && cutPairs() && fragments() && graph() && windings() && resultLoops() &&
               build(out, list);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

} // namespace

bool GeoUnionLinesWhole(GeoList* list, GeoList* out)
{
    if (!g_enabled || !list || !out || list->count < 2)
        return false;
    Arrangement a;
    const bool handled = a.run(list, out);
    (handled ? g_handled : g_declined).fetch_add(1, std::memory_order_relaxed);
    return handled;
}

void GeoUnionLinesEnable(bool on)
{
    g_enabled = on;
}

bool GeoUnionLinesEnabled()
{
    return g_enabled;
}

GeoUnionLinesStats GeoUnionLinesCounters()
{
    return GeoUnionLinesStats{g_handled.load(), g_declined.load()};
}
