// Crossing records and their sorted lists; finding and typing the crossings of loops.
#include "geokernel/GeoCrossing.h"

#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoIntersect.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace
{

bool near(GeoPoint a, GeoPoint b, double tol)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

bool boxesMeet(const GeoBox& a, const GeoBox& b, double margin)
{
    return a.xmin <= b.xmax + margin && b.xmin <= a.xmax + margin && a.ymin <= b.ymax + margin &&
           b.ymin <= a.ymax + margin;
}

GeoPoint unitSum(GeoPoint v)
{
    const double s = std::fabs(v.x) + std::fabs(v.y);
    return s > 0 ? GeoPoint{v.x / s, v.y / s} : GeoPoint{0, 0};
}

GeoCrossing* newRecord(GeoPoint point, GeoEdge* edge, const GeoParam* param, uint32_t flags)
{
    auto* c = static_cast<GeoCrossing*>(GeoAlloc(sizeof(GeoCrossing)));
    if (!c)
        return nullptr;
    *c = GeoCrossing{point, nullptr, edge, *param, flags, -1};
    return c;
}

// Position of an edge in its loop.
struct EdgeIndexer
{
    int operator()(const GeoLoop* loop, const GeoEdge* edge) const
    {
        int i = 0;
        for (GeoListNode* n = loop && loop->edges ? loop->edges->first : nullptr; n; n = n->next, ++i)
            if (n->data == edge)
                return i;
        return -1;
    }
};

bool atEdgeEnd(const GeoEdge* e, const GeoParam& p)
{
    return std::fabs(p.t - GeoEdgeEndParam(e)->t) <= GeoTolP();
}

bool atEdgeStart(const GeoEdge* e, const GeoParam& p)
{
    return std::fabs(p.t - GeoEdgeStartParam(e)->t) <= GeoTolP();
}

// Whether a record at (ce, cp), edge ci of its loop, goes before one at (oe, op), edge oi,
// in running order.
bool precedesAt(const GeoEdge* ce, const GeoParam& cp, int ci, const GeoEdge* oe, const GeoParam& op, int oi)
{
    if (ci == oi)
        return GeoEdgeRunKey(ce, cp) < GeoEdgeRunKey(oe, op) - GeoTolT();
    // The end of one edge and the start of the next are one place.
    if (oi == ci + 1 && atEdgeEnd(ce, cp) && atEdgeStart(oe, op))
        return false;
    return ci >= 0 && (oi < 0 || ci < oi);
}

bool precedes(const GeoCrossing* c, int ci, const GeoCrossing* o, int oi)
{
    return precedesAt(c->edge, c->param, ci, o->edge, o->param, oi);
}

// The position of edges of a loop asked for in running order: each is looked for from the
// last one's on, and from the first edge only when it lies before. -1 for an edge not there.
class EdgePositions
{
public:
    explicit EdgePositions(const GeoLoop* loop) : loop_(loop), at_(first()) {}

    int operator()(const GeoEdge* x)
    {
        for (int pass = 0; pass < 2; ++pass)
        {
            for (; at_; at_ = at_->next, ++index_)
                if (at_->data == x)
                    return index_;
            at_ = first();
            index_ = 0;
        }
        return -1;
    }

private:
    GeoListNode* first() const { return loop_->edges ? loop_->edges->first : nullptr; }

    const GeoLoop* loop_;
    GeoListNode* at_;
    int index_ = 0;
};

// The place in running order among the records of a loop (before the first one the new
// record precedes); `at(k)` gives the k-th record.
template <class At>
size_t sortedPlace(const GeoLoop* loop, const GeoEdge* edge, const GeoParam& param, int ci, size_t count,
                   At at)
{
    EdgePositions positionOf(loop);
    for (size_t k = 0; k < count; ++k)
    {
        const auto* o = at(k);
        if (precedesAt(edge, param, ci, o->edge, o->param, positionOf(o->edge)))
            return k;
    }
    return count;
}

void addSorted(GeoLoop* loop, GeoCrossing* c, const EdgeIndexer& indexOf)
{
    if (!loop->crossings)
        loop->crossings = GeoListNew();
    if (!loop->crossings)
    {
        if (c->partner)
            c->partner->partner = nullptr;
        GeoFree(c);
        return;
    }
    const int ci = indexOf(loop, c->edge);
    EdgePositions positionOf(loop);
    for (GeoListNode* n = loop->crossings->first; n; n = n->next)
    {
        auto* o = static_cast<GeoCrossing*>(n->data);
        if (precedes(c, ci, o, positionOf(o->edge)))
        {
            GeoListInsertBefore(loop->crossings, n, c);
            return;
        }
    }
    GeoListAppend(loop->crossings, c);
}

GeoCrossing* makePair(int type, GeoPoint point, GeoEdge* a, const GeoParam* pa, GeoEdge* b,
                      const GeoParam* pb, const EdgeIndexer& indexOf)
{
    GeoCrossing* ca = newRecord(point, a, pa, GeoCrossingTypeFlags(type, true));
    if (!ca)
        return nullptr;
    GeoCrossing* cb = nullptr;
    if (b && pb)
    {
        cb = newRecord(point, b, pb, GeoCrossingTypeFlags(type, false));
        if (!cb)
        {
            GeoFree(ca);
            return nullptr;
        }
        ca->partner = cb;
        cb->partner = ca;
    }
    if (a->loop)
        addSorted(a->loop, ca, indexOf);
    if (cb && b->loop)
        addSorted(b->loop, cb, indexOf);
    return ca;
}

// Bits appended one by one into words reserved beforehand.
class BitRun
{
public:
    void reserve(size_t n) { m_words.reserve(n / 64 + 1); }
    void push_back(bool bit)
    {
        if (m_size % 64 == 0)
            m_words.push_back(0);
        m_words.back() |= uint64_t(bit) << (m_size % 64);
        ++m_size;
    }
    bool operator[](size_t i) const { return (m_words[i / 64] >> (i % 64)) & 1; }
    void clear()
    {
        std::vector<uint64_t>().swap(m_words);
        m_size = 0;
    }

private:
    std::vector<uint64_t> m_words;
    size_t m_size = 0;
};

struct LoopItem
{
    GeoLoop* loop;
    int count;
    bool closed;
};

// An edge with a curve, its loop and its place there. The box is the curve's, read where
// the sweep needs it rather than copied for every edge.
struct EdgeItem
{
    GeoEdge* edge;
    int loop;
    int index;
};

const GeoBox& boxOf(const EdgeItem& e)
{
    return e.edge->curve->box;
}

// In blocks of the crossing records' size, which the records take over as the pairs are
// worked off in item order.
using EdgeItems = GeoBlockArray<EdgeItem, (size_t(24) << 10), true>;

// The items in the order of their boxes' left sides (ties in any order): for many items
// a radix sort of the sides' bits, turned so that they order as the numbers do.
std::vector<int> sortedByLeft(const EdgeItems& items)
{
    const size_t n = items.size();
    std::vector<int> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = static_cast<int>(i);
    bool finite = true;
    for (size_t i = 0; i < n; ++i)
        finite = finite && std::isfinite(boxOf(items[i]).xmin);
    if (n < 256 || !finite)
    {
        std::sort(order.begin(), order.end(),
                  [&items](int a, int b) {
                      return boxOf(items[static_cast<size_t>(a)]).xmin <
                             boxOf(items[static_cast<size_t>(b)]).xmin;
                  });
        return order;
    }
    std::vector<uint64_t> keys(n);
    for (size_t i = 0; i < n; ++i)
    {
        const double x = boxOf(items[i]).xmin + 0.0; // -0 as 0
        uint64_t b = 0;
        std::memcpy(&b, &x, sizeof b);
        keys[i] = (b >> 63) ? ~b : (b | (uint64_t(1) << 63));
    }
    constexpr int bits = 11;
    constexpr size_t buckets = size_t(1) << bits;
    std::vector<int> other(n);
    std::vector<uint64_t> otherKeys(n);
    std::vector<size_t> count(buckets);
    for (int shift = 0; shift < 64; shift += bits)
    {
        std::fill(count.begin(), count.end(), 0);
        for (size_t i = 0; i < n; ++i)
            ++count[(keys[i] >> shift) & (buckets - 1)];
        if (count[(keys[0] >> shift) & (buckets - 1)] == n)
            continue; // one digit for all
        size_t sum = 0;
        for (size_t& c : count)
        {
            const size_t here = c;
            c = sum;
            sum += here;
        }
        for (size_t i = 0; i < n; ++i)
        {
            const size_t k = count[(keys[i] >> shift) & (buckets - 1)]++;
            other[k] = order[i];
            otherKeys[k] = keys[i];
        }
        order.swap(other);
        keys.swap(otherKeys);
    }
    return order;
}

// The pair test of the bucketed sweep: y first, as it turns most pairs away. x both ways
// round: with boxes of xmin <= xmax the test of the one to the right, the sweep's, decides,
// as the other one always passes.
bool sweptBoxesMeet(const GeoBox& a, const GeoBox& b, double margin)
{
    if (a.ymin > b.ymax + margin || b.ymin > a.ymax + margin)
        return false;
    return !(b.xmin > a.xmax + margin || a.xmin > b.xmax + margin);
}

// The floats nearest the sides of a box, its right and top sides with the margin added
// first, and the largest of their sizes joined to `largest`. Rounding keeps the order of
// two numbers (or makes them equal), so a left side on or left of another box's right side
// plus the margin has a float on or below that one's: the floats' test lets through every
// pair the boxes' own test does, whatever the rounding.
struct FloatSides
{
    float xmin, xmax, ymin, ymax;
};
void floatSides(const GeoBox& b, double margin, FloatSides* out, float* largest)
{
    *out = {static_cast<float>(b.xmin), static_cast<float>(b.xmax + margin), static_cast<float>(b.ymin),
            static_cast<float>(b.ymax + margin)};
    *largest = std::max(
        {*largest, std::fabs(out->xmin), std::fabs(out->xmax), std::fabs(out->ymin), std::fabs(out->ymax)});
}

// The span of the left sides of the items' boxes, gathered as the items are made, and
// whether every box has finite sides in order, which the bucketed sweep needs.
struct LeftSides
{
    double lo = INFINITY, hi = -INFINITY;
    bool ok = true;
    void add(const GeoBox& b)
    {
        if (!std::isfinite(b.xmin) || !std::isfinite(b.xmax) || b.xmin > b.xmax)
            ok = false;
        lo = std::min(lo, b.xmin);
        hi = std::max(hi, b.xmin);
    }
};

// Bucket keys of left sides spread over lo .. hi, which never decrease as the side grows.
struct BucketKeys
{
    double lo = 0, hi = 0, scale = 0;
    uint32_t top = 0;

    BucketKeys() = default;
    BucketKeys(double l, double h, size_t buckets)
        : lo(l), hi(h), scale(static_cast<double>(buckets) / (h - l)), top(static_cast<uint32_t>(buckets - 1))
    {
    }
    bool usable() const { return std::isfinite(lo) && std::isfinite(hi) && hi > lo && std::isfinite(scale); }
    uint32_t operator()(double x) const
    {
        if (!(x > lo))
            return 0;
        if (!(x < hi))
            return top;
        return std::min(top, static_cast<uint32_t>((x - lo) * scale));
    }
};

// The buckets for n items: a few items each, which the sweep's sort within a bucket
// takes as fast as one each, for a quarter of the counts' memory.
size_t bucketsFor(size_t n)
{
    return n / 4 + 1;
}

// The entries the bucketed sweep holds at once, about.
constexpr size_t kSweepRun = size_t(1) << 18;

// The items' bucket counts, made as the items are: the keys, one count per bucket, each
// item's bucket and each bucket's largest right side plus the margin, as a float.
struct BucketCounts
{
    BucketKeys keys;
    double margin = 0;
    std::vector<uint32_t> count;
    std::vector<uint32_t> bucket;
    std::vector<float> reach;

    void add(size_t item, const GeoBox& b)
    {
        const uint32_t k = keys(b.xmin);
        ++count[k];
        bucket[item] = k;
        reach[k] = std::max(reach[k], static_cast<float>(b.xmax + margin));
    }
    void clear()
    {
        std::vector<uint32_t>().swap(count);
        std::vector<uint32_t>().swap(bucket);
        std::vector<float>().swap(reach);
    }
};

// The sweep below over items ordered by their boxes' left sides as floats: put in buckets
// by a key that never decreases as the side grows, then sorted within each of the buckets,
// which hold a few items each. The pairs are the same as the sweep's, those of
// sweptBoxesMeet, less those of items next to each other in the array, which the caller
// tests itself. False, doing nothing, where it does not apply. The counts, when given,
// are those of every item and are taken over.
template <class Fn>
bool forEachBoxPairBucketed(const EdgeItems& items, const LeftSides& sides, BucketCounts& counted,
                            double margin, Fn fn)
{
    const size_t n = items.size();
    if (n < 256 || !std::isfinite(margin) || !(margin >= 0) || !sides.ok)
        return false;
    const bool given = !counted.count.empty() && counted.bucket.size() == n && counted.margin == margin;
    if (!given)
    {
        counted.keys = BucketKeys(sides.lo, sides.hi, bucketsFor(n));
        if (!counted.keys.usable())
            return false;
        counted.margin = margin;
        counted.count.assign(bucketsFor(n), 0);
        counted.bucket.assign(n, 0);
        counted.reach.assign(counted.count.size(), -INFINITY);
        for (size_t i = 0; i < n; ++i)
            counted.add(i, boxOf(items[i]));
    }
    // The sweep reads the boxes' sides as floats (floatSides), whose test lets through
    // every pair the boxes' own test does; the pairs it lets through are then tested on the
    // boxes, unless the floats show that they pass.
    struct Entry
    {
        float xmin, xmax, ymin, ymax; // xmax and ymax with the margin
        int item;
    };
    const BucketKeys keyOf = counted.keys;
    // per bucket: its count, then its first place
    std::vector<uint32_t> start = std::move(counted.count);
    const std::vector<uint32_t> bucketOf = std::move(counted.bucket);
    const size_t buckets = start.size();
    uint32_t sum = 0;
    for (uint32_t& c : start)
    {
        const uint32_t here = c;
        c = sum;
        sum += here;
    }
    // start[k] is now bucket k's first place in the whole order; its end is the next one's
    auto endOf = [&](size_t k) { return k + 1 < buckets ? start[k + 1] : static_cast<uint32_t>(n); };
    // The order is made and swept in runs of buckets, each with the buckets after it that
    // its boxes reach, so that only one run's entries are held at a time. Each run is the
    // same stretch of the whole order, sorted alike, so the pairs come as from one sweep.
    const size_t runs = std::max<size_t>(1, n / kSweepRun);
    std::vector<size_t> firstBucket(runs + 1, buckets);
    firstBucket[0] = 0;
    for (size_t r = 1; r < runs; ++r)
        firstBucket[r] = static_cast<size_t>(
            std::lower_bound(start.begin(), start.end(), static_cast<uint32_t>(n * r / runs)) -
            start.begin());
    // The last bucket of each run's stretch: a box of a later one has a left side above
    // the float after the largest right side of the run, so its float lies above every
    // right side of the run.
    std::vector<size_t> lastBucket(runs, buckets - 1);
    size_t longest = 0;
    for (size_t r = 0; r < runs; ++r)
    {
        if (firstBucket[r] >= firstBucket[r + 1])
            continue;
        if (runs > 1)
        {
            float reach = -INFINITY;
            for (size_t k = firstBucket[r]; k < firstBucket[r + 1]; ++k)
                reach = std::max(reach, counted.reach[k]);
            lastBucket[r] =
                std::max<size_t>(firstBucket[r + 1] - 1, keyOf(double(std::nextafterf(reach, INFINITY))));
        }
        longest = std::max<size_t>(longest, endOf(lastBucket[r]) - start[firstBucket[r]]);
    }
    std::vector<float>().swap(counted.reach);
    // every entry is written before it is read
    const std::unique_ptr<Entry[]> order(new Entry[longest]);
    std::vector<uint32_t> place;
    for (size_t r = 0; r < runs; ++r)
    {
        const size_t b0 = firstBucket[r], b1 = firstBucket[r + 1], bt = lastBucket[r];
        if (b0 >= b1)
            continue;
        const uint32_t from = start[b0];
        place.assign(start.begin() + static_cast<std::ptrdiff_t>(b0),
                     start.begin() + static_cast<std::ptrdiff_t>(bt) + 1);
        for (uint32_t& p : place)
            p -= from;
        // the largest size of the floats of the run's entries, which the pairs are of
        float size = 0;
        // a bucket's place in the run's stretch, wrapping round for one before it
        const uint32_t first = static_cast<uint32_t>(b0), span = static_cast<uint32_t>(bt - b0);
        const uint32_t* const bucket = bucketOf.data();
        for (size_t i = 0; i < n; ++i)
        {
            const uint32_t k = bucket[i] - first;
            if (k > span)
                continue;
            const GeoBox& b = boxOf(items[i]);
            FloatSides f;
            floatSides(b, margin, &f, &size);
            order[place[k]++] = Entry{f.xmin, f.xmax, f.ymin, f.ymax, static_cast<int>(i)};
        }
        // each bucket now ends where the next begins
        {
            auto left = [](const Entry& a, const Entry& b) { return a.xmin < b.xmin; };
            uint32_t begin = 0;
            for (size_t k = 0; k < place.size(); ++k)
            {
                const uint32_t end = place[k];
                if (end - begin > 8)
                    std::sort(&order[begin], &order[end], left);
                else
                    for (uint32_t m = begin + 1; m < end; ++m)
                        for (uint32_t l = m; l > begin && left(order[l], order[l - 1]); --l)
                            std::swap(order[l], order[l - 1]);
                begin = end;
            }
        }
        const size_t heads = endOf(b1 - 1) - from, m = endOf(bt) - from;
        // A pair the float test lets through with room to spare on every side passes the
        // boxes' own test: each float lies within half a step of the side (or side plus
        // margin) it stands for, a step of the floats at the largest size, and more covers
        // the rounding of the two tests. Past a size the floats do not hold, or with sides
        // that are no numbers, there is no room.
        int binade = 0;
        std::frexp(std::max(double(size), margin), &binade); // below 2^binade
        const double slack = size < 1e30f && size > 1e-30f ? 2.5 * std::ldexp(1.0, binade - 24) : INFINITY;
        auto surely = [slack](float low, float high) { return double(low) + slack <= double(high); };
        for (size_t i = 0; i < heads; ++i)
        {
            const Entry& ea = order[i];
            const float aymin = ea.ymin, axmax = ea.xmax, aymax = ea.ymax;
            // The boxes after a's in the order whose left sides lie at or left of its right
            // side; b's right side is never left of a's left side.
            for (size_t j = i + 1; j < m && order[j].xmin <= axmax; ++j)
            {
                const Entry& eb = order[j];
                // one branch for the many pairs turned away: items next to each other, or
                // floats apart in y
                const bool off = (static_cast<uint32_t>(ea.item - eb.item + 1) <= 2u) | (aymin > eb.ymax) |
                                 (eb.ymin > aymax);
                if (off)
                    continue;
                if ((surely(ea.ymin, eb.ymax) && surely(eb.ymin, ea.ymax) && surely(ea.xmin, eb.xmax) &&
                     surely(eb.xmin, ea.xmax)) ||
                    sweptBoxesMeet(boxOf(items[static_cast<size_t>(ea.item)]),
                                   boxOf(items[static_cast<size_t>(eb.item)]), margin))
                    fn(ea.item, eb.item);
            }
        }
    }
    return true;
}

// Every pair of edges whose boxes meet with the margin, by a sweep along x: exactly the
// pairs an all-pairs box test gives.
template <class Fn> void forEachBoxPairSorted(const EdgeItems& items, double margin, Fn fn)
{
    // Only the set of pairs matters (the caller puts them in its own order), so the sweep
    // order is by left side alone; the boxes are gathered in that order so that the sweep
    // reads them one after another.
    const std::vector<int> sorted = sortedByLeft(items);
    struct Entry
    {
        GeoBox box;
        int item;
    };
    std::vector<Entry> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = {boxOf(items[static_cast<size_t>(sorted[i])]), sorted[i]};
    for (size_t i = 0; i < order.size(); ++i)
    {
        const GeoBox& a = order[i].box;
        for (size_t j = i + 1; j < order.size(); ++j)
        {
            const GeoBox& b = order[j].box;
            if (b.xmin > a.xmax + margin)
                break;
            if (b.ymin > a.ymax + margin || a.ymin > b.ymax + margin)
                continue;
            fn(order[i].item, order[j].item);
        }
    }
}

// Moves the records of a list into the array and frees them.
int takeRecords(int result, GeoList* list, std::vector<GeoIntersection>& out)
{
    while (list->count)
    {
        out.push_back(*static_cast<GeoIntersection*>(list->first->data));
        GeoFree(list->first->data);
        GeoListRemoveFirst(list);
    }
    return result;
}

// Two line curves intersected directly: within both spans widened by T. Near-parallel
// lines give nothing unless the pair is a concave junction, where the offsets of two
// almost aligned edges still meet; collinear ones go to the general routine, which gives
// their overlap records.
int lineLine(const GeoCurve* a, const GeoCurve* b, bool concave, std::vector<GeoIntersection>& out,
             GeoList* scratch)
{
    const auto* la = static_cast<const GeoLineData*>(a->data);
    const auto* lb = static_cast<const GeoLineData*>(b->data);
    const GeoPoint d1{la->p2.x - la->p1.x, la->p2.y - la->p1.y}, d2{lb->p2.x - lb->p1.x, lb->p2.y - lb->p1.y};
    const GeoPoint w{lb->p1.x - la->p1.x, lb->p1.y - la->p1.y};
    const double P = GeoTolP(), T = GeoTolT();
    const double L1 = std::fabs(d1.x) + std::fabs(d1.y), L2 = std::fabs(d2.x) + std::fabs(d2.y);
    const double c = d1.x * d2.y - d1.y * d2.x;
    if (std::fabs(c) <= P * std::min(L1, L2) && (!concave || c == 0))
    {
        if (std::fabs(d1.x * w.y - d1.y * w.x) <= P * L1)
            return takeRecords(GeoCurvesIntersect(a, b, scratch), scratch, out);
        return 0;
    }
    const double ta = (w.x * d2.y - w.y * d2.x) / c, tb = (w.x * d1.y - w.y * d1.x) / c;
    if (ta < a->start.t - T || ta > a->end.t + T || tb < b->start.t - T || tb > b->end.t + T)
        return 0;
    out.push_back({{la->p1.x + ta * d1.x, la->p1.y + ta * d1.y}, 0, {ta, 1, 0}, {tb, 1, 0}, 1, 0});
    return 1;
}

// The crossing engine for one list of loops.
class CrossingFinder
{
    struct Ends; // the end points of an item's edge

public:
    CrossingFinder(GeoList* loops, bool selfPairs, bool sourceClosed, bool plain)
        : m_list(loops), m_selfPairs(selfPairs), m_sourceClosed(sourceClosed), m_plain(plain)
    {
        // One walk over the loops takes what the edge walk and the records need from them:
        // with many loops each read of one waits on memory. The loop arrays are sized once,
        // as growing large arrays step by step costs more than the work on them; the items
        // go in blocks. The records
        // are sorted into chains of one array with their edge positions and put on the
        // loops' lists at the end; records already there come first.
        const size_t loopCount = loops->count > 0 ? static_cast<size_t>(loops->count) : 0;
        std::vector<GeoListNode*> firstEdge;
        firstEdge.reserve(loopCount);
        m_loops.reserve(loopCount);
        m_head.reserve(loopCount);
        m_runCount.reserve(loopCount);
        // the span of the loops' boxes, over which the items' left sides are counted
        double lo = INFINITY, hi = -INFINITY;
        size_t edges = 0;
        for (GeoListNode* ln = loops->first; ln; ln = ln->next)
        {
            auto* loop = static_cast<GeoLoop*>(ln->data);
            const int count = loop->edges ? loop->edges->count : 0;
            m_loops.push_back({loop, count, loop->closed != 0});
            firstEdge.push_back(count ? loop->edges->first : nullptr);
            if (count > 0)
            {
                lo = std::min(lo, loop->box.xmin);
                hi = std::max(hi, loop->box.xmax);
                edges += static_cast<size_t>(count);
            }
            m_head.push_back(-1);
            m_runCount.push_back(0);
            if (loop->crossings)
                m_listed.push_back(loop);
            int last = -1;
            for (GeoListNode* n = loop->crossings ? loop->crossings->first : nullptr; n; n = n->next)
            {
                auto* c = static_cast<GeoCrossing*>(n->data);
                const int k = static_cast<int>(m_slots.size());
                m_slots.push_back({c, EdgeIndexer{}(loop, c->edge), -1});
                (last < 0 ? m_head.back() : m_slots[static_cast<size_t>(last)].next) = k;
                last = k;
            }
        }
        // The boxes are read here once for what the sweep and the test of neighbours take
        // from them: the bucket counts of the left sides, whether each box meets the next
        // one, whether every box lies in its loop's box.
        const bool gather = !m_plain;
        m_counted.keys = BucketKeys(lo, hi, bucketsFor(edges));
        m_counted.margin = GeoTolP();
        const bool count = gather && edges >= 256 && m_counted.keys.usable();
        if (count)
        {
            m_counted.count.assign(bucketsFor(edges), 0);
            m_counted.bucket.assign(edges, 0);
            m_counted.reach.assign(m_counted.count.size(), -INFINITY);
        }
        if (gather)
            m_meetsNext.reserve(edges);
        const double P = GeoTolP();
        const GeoBox* last = nullptr;
        m_firstItem.reserve(m_loops.size() + 1);
        for (size_t li = 0; li < m_loops.size(); ++li)
        {
            m_firstItem.push_back(static_cast<int>(m_items.size()));
            const GeoBox lb = m_loops[li].loop->box;
            int i = 0;
            for (GeoListNode* n = firstEdge[li]; n; n = n->next, ++i)
            {
                auto* e = static_cast<GeoEdge*>(n->data);
                if (!e->curve)
                    continue;
                if (m_selfPairs && (e->curve->type == GEO_POLYLINE || e->curve->type == GEO_SPLINE))
                    m_selfItems.push_back(static_cast<int>(m_items.size()));
                const GeoBox& b = e->curve->box;
                m_sides.add(b);
                const bool inLoopBox = b.xmin <= b.xmax && b.ymin <= b.ymax && b.xmin >= lb.xmin &&
                                       b.xmax <= lb.xmax && b.ymin >= lb.ymin && b.ymax <= lb.ymax;
                m_boxesInLoops = m_boxesInLoops && inLoopBox;
                if (gather)
                {
                    if (last)
                        m_meetsNext.push_back(sweptBoxesMeet(*last, b, P));
                    last = &b;
                }
                if (count)
                    m_counted.add(m_items.size(), b);
                m_items.push_back({e, static_cast<int>(li), i});
            }
        }
        m_firstItem.push_back(static_cast<int>(m_items.size()));
        // Counts over the loops' span serve only where every box lies in its loop's.
        if (!m_boxesInLoops)
            m_counted.clear();
        else if (count)
            m_counted.bucket.resize(m_items.size());
        m_slots.reserve(2 * m_items.size());
    }

    int run()
    {
        // Candidate pairs, then worked in loop and edge order so that records at one place
        // are inserted in the same order whatever the sweep found first. Items are in loop
        // and edge order, so (loop a, loop b, item a, item b) is that order.
        struct Candidate
        {
            int i, j; // items; their loops are the items'
        };
        std::vector<Candidate> pairs;
        const double P = GeoTolP(), loopMargin = P + 100 * P;
        auto add = [&](int i, int j) { pairs.push_back({i, j}); };
        // The pair filter beside the box test, for items whose boxes meet with P (or two
        // items of one loop). Where every box lies in its loop's box, the loops' boxes
        // meet with the wider margin whenever the items' boxes meet, and a loop's box meets
        // itself.
        auto wanted = [&](int i, int j)
        {
            if (m_selfPairs && m_boxesInLoops)
                return true;
            const EdgeItem* a = &m_items[static_cast<size_t>(i)];
            const EdgeItem* b = &m_items[static_cast<size_t>(j)];
            if (a->loop == b->loop && !m_selfPairs)
                return false;
            // the test is the same both ways round
            return m_boxesInLoops || boxesMeet(m_loops[static_cast<size_t>(a->loop)].loop->box,
                                               m_loops[static_cast<size_t>(b->loop)].loop->box, loopMargin);
        };
        auto take = [&](int i, int j)
        {
            if (!wanted(i, j))
                return;
            // items run in loop and edge order
            if (i > j)
                std::swap(i, j);
            add(i, j);
        };
        // Most pairs are consecutive edges of one chain, or the last and first edges of
        // two: the bucketed sweep leaves the pairs of items next to each other in the array
        // to the loop below, which tests them as it goes, in order, and so keeps them out of
        // the array of pairs and its sorting.
        const bool neighboursApart = !m_plain && forEachBoxPairBucketed(m_items, m_sides, m_counted, P, take);
        m_counted.clear();
        if (!neighboursApart)
            forEachBoxPairSorted(m_items, P, take);
        for (int i : m_selfItems)
            add(i, i);
        std::vector<int>().swap(m_selfItems);
        // by the first loop (counting), then within each loop's few pairs
        std::vector<int> start(m_loops.size() + 1, 0);
        auto loopOf = [this](int item) { return m_items[static_cast<size_t>(item)].loop; };
        for (const Candidate& c : pairs)
            ++start[static_cast<size_t>(loopOf(c.i)) + 1];
        for (size_t li = 0; li < m_loops.size(); ++li)
            start[li + 1] += start[li];
        std::vector<Candidate> sorted(pairs.size());
        {
            std::vector<int> fill(start.begin(), start.end() - 1);
            for (const Candidate& c : pairs)
                sorted[static_cast<size_t>(fill[static_cast<size_t>(loopOf(c.i))]++)] = c;
        }
        std::vector<Candidate>().swap(pairs);
        m_xs = GeoListNew();
        if (!m_xs)
            return 0;
        const int items = static_cast<int>(m_items.size());
        // within a loop's group by the second item's loop, then by the items
        auto before = [&loopOf](const Candidate& x, const Candidate& y)
        {
            const int xb = loopOf(x.j), yb = loopOf(y.j);
            return xb != yb ? xb < yb : (x.i != y.i ? x.i < y.i : x.j < y.j);
        };
        for (size_t li = 0; li < m_loops.size(); ++li)
        {
            // the items of the loops before are done with
            m_items.releaseBefore(static_cast<size_t>(m_firstItem[li]));
            Candidate* s = sorted.data() + start[li];
            Candidate* const sEnd = sorted.data() + start[li + 1];
            std::sort(s, sEnd, before);
            if (neighboursApart)
            {
                // The pairs of items next to each other come in order: each is merged in
                // among the sweep's. The filter of two items of this loop is the same for
                // all of them.
                const int first = m_firstItem[li], end = m_firstItem[li + 1];
                const bool inLoop = first + 1 < end && wanted(first, first + 1);
                for (int i = first; i < end && i + 1 < items; ++i)
                    if (m_meetsNext[static_cast<size_t>(i)] && (i + 1 < end ? inLoop : wanted(i, i + 1)))
                    {
                        const Candidate c{i, i + 1};
                        for (; s != sEnd && before(*s, c); ++s)
                            pairOf(s->i, s->j);
                        pairOf(c.i, c.j);
                    }
            }
            for (; s != sEnd; ++s)
                pairOf(s->i, s->j);
        }
        GeoIntersectionListFree(m_xs);
        m_xs = nullptr;
        // The items and pairs are done with: their memory goes back before the lists'
        // nodes are made, which would otherwise come on top of it.
        std::vector<Candidate>().swap(sorted);
        std::vector<int>().swap(start);
        m_items.clear();
        std::vector<int>().swap(m_firstItem);
        m_meetsNext.clear();
        std::vector<GeoIntersection>().swap(m_records);
        // The vertex duplicates are marked on the chains of slots; the lists then take the
        // records that are not discarded, the others are freed as GeoLoopDropCrossings would.
        for (size_t li = 0; li < m_loops.size(); ++li)
            dropVertexDuplicates(m_loops[li], m_head[li]);
        if (m_flat)
            return flatten();
        // A large slot array goes back to the system when freed: the kept records of all
        // loops are gathered first, in loop and running order, so that the slots and loop
        // items can go before the lists' nodes are made. A small one stays with the heap,
        // where a second array would only add: each loop's records are gathered in turn.
        if (m_slots.capacity() * sizeof(Slot) < (size_t(16) << 20))
        {
            for (size_t li = 0; li < m_loops.size(); ++li)
                materializeChain(m_loops[li].loop, m_head[li]);
            return m_made;
        }
        std::vector<GeoCrossing*> kept;
        kept.reserve(m_slots.size());
        for (size_t li = 0; li < m_loops.size(); ++li)
            m_head[li] = gatherKept(m_head[li], kept);
        std::vector<Slot>().swap(m_slots);
        std::vector<LoopItem>().swap(m_loops);
        size_t at = 0, li = 0;
        for (GeoListNode* ln = m_list->first; ln; ln = ln->next, ++li)
        {
            const int count = m_head[li];
            materialize(static_cast<GeoLoop*>(ln->data), count, kept.data() + at);
            at += count > 0 ? static_cast<size_t>(count) : 0;
        }
        return m_made;
    }

private:
    // 1 when s directly follows r; 2 when r is the first and s the last loop and the
    // source runs on from the one into the other.
    int adjacency(int r, int s) const
    {
        int c = s == r + 1 ? 1 : 0;
        const int last = static_cast<int>(m_loops.size()) - 1;
        if (r == 0 && s == last && r != s)
        {
            GeoPoint a{}, b{};
            if (m_sourceClosed || (GeoLoopStartPoint(m_loops[r].loop, &a) &&
                                   GeoLoopEndPoint(m_loops[s].loop, &b) && near(a, b, GeoTolP())))
                c |= 2;
        }
        return c;
    }

    bool isLast(const EdgeItem& e) const { return e.index == m_loops[e.loop].count - 1; }

    // The edge after (or before) e in its loop, wrapping for a closed loop.
    bool follows(const EdgeItem& e, const EdgeItem& f) const
    {
        if (e.loop != f.loop)
            return false;
        if (f.index == e.index + 1)
            return true;
        return m_loops[e.loop].closed && isLast(e) && f.index == 0 && m_loops[e.loop].count > 1;
    }

    // A crossing through the shared vertex of two consecutive edges is found once with
    // each of them: the earlier of the two pairs goes.
    void dropVertexDuplicates(const LoopItem& l, int head)
    {
        if (m_flat)
        {
            dropVertexDuplicatesFlat(l, head);
            return;
        }
        int count = 0;
        for (int k = head; k >= 0 && count < 3; k = m_slots[static_cast<size_t>(k)].next)
            ++count;
        if (count < 2)
            return;
        const double tol = 10 * GeoTolT();
        auto* vertexOf = +[](const GeoCrossing* a, const GeoCrossing* b, GeoPoint* v)
        {
            if (a->edge != b->edge && GeoEdgeNext(a->edge) == b->edge)
                return GeoEdgeEndPoint(a->edge, v);
            if (a->edge != b->edge && GeoEdgeNext(b->edge) == a->edge)
                return GeoEdgeEndPoint(b->edge, v);
            return false;
        };
        for (int n = head; n >= 0; n = m_slots[static_cast<size_t>(n)].next)
        {
            const int next = m_slots[static_cast<size_t>(n)].next;
            const int m = next >= 0 ? next : (l.closed && count > 2 ? head : -1);
            if (m < 0)
                break;
            GeoCrossing* a = m_slots[static_cast<size_t>(n)].crossing;
            GeoCrossing* b = m_slots[static_cast<size_t>(m)].crossing;
            // the points first: they turn most away without reading the partners' edges
            if ((a->flags | b->flags) & GEO_CROSS_DISCARDED || !a->partner || !b->partner ||
                !near(a->partner->point, b->partner->point, tol) ||
                a->partner->edge->loop != b->partner->edge->loop)
                continue;
            GeoPoint v{};
            if (!vertexOf(a, b, &v) || !near(a->point, v, tol) || !near(b->point, v, tol))
                continue;
            a->flags |= GEO_CROSS_DISCARDED;
            a->partner->flags |= GEO_CROSS_DISCARDED;
            --m_made;
        }
    }

    void pairOf(int i, int j)
    {
        const EdgeItem& ei = m_items[static_cast<size_t>(i)];
        const EdgeItem& fi = m_items[static_cast<size_t>(j)];
        GeoEdge* e = ei.edge;
        GeoEdge* f = fi.edge;
        const int ta = e->curve->type, tb = f->curve->type;
        if (!m_plain && e != f && ((ta == GEO_LINE && tb == GEO_ARC) || (ta == GEO_ARC && tb == GEO_LINE)) &&
            quietJoint(i, ei, j, fi))
        {
            // nothing off the joint: every record would be dropped there
            m_records.clear();
            m_contacts = 0;
            return;
        }
        const int c = adjacency(ei.loop, fi.loop);
        const bool eLast = isLast(ei), fLast = isLast(fi), eFirst = ei.index == 0, fFirst = fi.index == 0;
        const bool junction1 = (c & 1) && eLast && fFirst, junction2 = (c & 2) && eFirst && fLast;
        const bool concave = (junction1 && e->convexity == GEO_CONVEXITY_CONCAVE) ||
                             (junction2 && f->convexity == GEO_CONVEXITY_CONCAVE);
        const GeoCurve* a = e->curve;
        const GeoCurve* b = f->curve;
        std::vector<GeoIntersection>& xs = m_records;
        xs.clear();
        const bool lineOrArc =
            (a->type == GEO_LINE || a->type == GEO_ARC) && (b->type == GEO_LINE || b->type == GEO_ARC);
        if (e == f)
            takeRecords(GeoCurveSelfIntersect(a, m_xs), m_xs, xs);
        else if (a->type == GEO_LINE && b->type == GEO_LINE)
            lineLine(a, b, concave, xs, m_xs);
        else
        {
            GeoIntersection found[2];
            const bool lineArc = a->type != b->type && lineOrArc;
            const int n = !lineOrArc ? -1
                          : lineArc && !m_plain && apart(i, ei, j, fi)
                              ? 0
                              : GeoLineArcCurvesIntersect(a, b, found);
            if (n >= 0)
                xs.assign(found, found + n);
            else
                takeRecords(GeoCurvesIntersect(a, b, m_xs), m_xs, xs);
            if (a->type == GEO_ARC && b->type == GEO_ARC)
                xs.erase(std::remove_if(xs.begin(), xs.end(),
                                        [](const GeoIntersection& x) { return x.kind % 2 == 0; }),
                         xs.end());
        }
        m_contacts = 0;
        for (size_t k = 0; k < xs.size(); ++k)
        {
            const GeoIntersection& x = xs[k];
            const GeoIntersection* y = k + 1 < xs.size() ? &xs[k + 1] : nullptr;
            if (x.kind == -2 && y && y->kind == -2)
            {
                // An overlap from x to y.
                const bool grows = y->param1.t > x.param1.t;
                const bool startFirst = (e->direction == -1) != grows;
                pair(startFirst ? 128 : 256, x, ei, fi);
                pair(startFirst ? 256 : 128, *y, ei, fi);
                ++k;
                continue;
            }
            const int type = typeOf(i, ei, j, fi, x, junction1, junction2, eFirst, eLast, fFirst, fLast);
            if (type)
                pair(type, x, ei, fi);
        }
    }

    // The circle of an arc item, kept for the next pairs of the same arc. False where the
    // arc is taken as no circle.
    bool circleOfItem(int item, const GeoCurve* arc)
    {
        if (item != m_circleItem)
        {
            m_circleItem = item;
            m_circleOk = GeoArcCircleOf(arc, &m_circle);
        }
        return m_circleOk;
    }

    // GeoLineArcApart of a line and an arc item.
    bool apart(int i, const EdgeItem& ei, int j, const EdgeItem& fi)
    {
        const bool eArc = ei.edge->curve->type == GEO_ARC;
        const GeoCurve* ac = (eArc ? ei : fi).edge->curve;
        return circleOfItem(eArc ? i : j, ac) &&
               GeoLineArcApartCircle((eArc ? fi : ei).edge->curve, ac, m_circle);
    }

    // Consecutive edges, a line and an arc, whose intersections all lie at their shared
    // vertex, where typeOf drops them.
    bool quietJoint(int i, const EdgeItem& ei, int j, const EdgeItem& fi)
    {
        const bool fNext = follows(ei, fi);
        if (!fNext && !follows(fi, ei))
            return false;
        const Ends& eEnds = endsOf(i, ei.edge);
        const Ends& fEnds = endsOf(j, fi.edge);
        const double vertex = 50 * GeoTolT();
        // An arc meets its two lines in pairs worked one after the other: its circle is
        // kept for the second.
        const bool eArc = ei.edge->curve->type == GEO_ARC;
        if (!circleOfItem(eArc ? i : j, (eArc ? ei : fi).edge->curve))
            return false;
        const Ends& lineEnds = eArc ? fEnds : eEnds;
        const Ends& arcEnds = eArc ? eEnds : fEnds;
        const GeoLineArcEnds ends{
            {lineEnds.start, lineEnds.end}, {arcEnds.start, arcEnds.end}, arcEnds.plain};
        const GeoCurve* lc = (eArc ? fi : ei).edge->curve;
        const GeoCurve* ac = (eArc ? ei : fi).edge->curve;
        return fNext ? GeoLineArcRecordsNearEnds(lc, ac, m_circle, ends, eEnds.end, fEnds.start, vertex)
                     : GeoLineArcRecordsNearEnds(lc, ac, m_circle, ends, fEnds.end, eEnds.start, vertex);
    }

    // GeoEdgeDerivativeAt, with a line's worked out here.
    static bool derivativeAt(const GeoEdge* e, const GeoParam* p, GeoPoint* d)
    {
        if (!GeoCurveEvalTangent(e->curve, p, nullptr, d))
            return false;
        if (e->direction == -1)
            *d = GeoVectorNegate(*d);
        return true;
    }

    // The crossing type of one intersection, or 0 when it is no crossing.
    int typeOf(int i, const EdgeItem& ei, int j, const EdgeItem& fi, const GeoIntersection& x, bool junction1,
               bool junction2, bool eFirst, bool eLast, bool fFirst, bool fLast)
    {
        GeoEdge* e = ei.edge;
        GeoEdge* f = fi.edge;
        const double P = GeoTolP(), T = GeoTolT(), vertex = 50 * T;
        // The end points are needed only at consecutive edges and at junctions.
        const bool fNext = follows(ei, fi), fPrev = follows(fi, ei);
        const bool ends = fNext || fPrev || junction1 || junction2;
        GeoPoint es{}, ee{}, fs{}, fe{};
        if (ends)
        {
            const Ends& eEnds = endsOf(i, ei.edge);
            const Ends& fEnds = endsOf(j, fi.edge);
            es = eEnds.start;
            ee = eEnds.end;
            fs = fEnds.start;
            fe = fEnds.end;
        }
        // The shared vertex of consecutive edges.
        if (fNext && near(x.point, ee, vertex) && near(x.point, fs, vertex))
            return 0;
        if (fPrev && near(x.point, fe, vertex) && near(x.point, es, vertex))
            return 0;
        if (x.param2.t < f->curve->start.t - T)
            return 0;
        const bool e0 = ends && near(x.point, es, P), e1 = ends && near(x.point, ee, P);
        const bool f0 = ends && near(x.point, fs, P), f1 = ends && near(x.point, fe, P);
        if (x.kind == -1)
            return 1;
        if (x.kind < 1)
        {
            if (junction1 && (e1 || f0))
                return 8;
            if (junction2 && (e0 || f1))
                return 2;
            GeoPoint de{}, df{};
            derivativeAt(e, &x.param1, &de);
            derivativeAt(f, &x.param2, &df);
            const bool same = de.x * df.x + de.y * df.y > 0;
            // Contacts of one pair alternate between the two types of their kind, the
            // first along the edge's running direction taking the lower one.
            const bool higher = (m_contacts++ % 2 == 1) != (e->direction == -1);
            if (same)
                return higher ? 64 : 32;
            return higher ? 256 : 128;
        }
        const bool endEdges = (eFirst || eLast) && (fFirst || fLast);
        if ((e0 || e1 || f0 || f1) && endEdges)
        {
            if (junction1 && (e1 || f0))
                return 4;
            if (junction2 && (e0 || f1))
                return 16;
        }
        GeoPoint de{}, df{};
        if (x.kind == 1 && !x.tag && derivativeAt(e, &x.param1, &de) && derivativeAt(f, &x.param2, &df) &&
            std::fabs(de.x) + std::fabs(de.y) > P && std::fabs(df.x) + std::fabs(df.y) > P)
        {
            const GeoPoint ue = unitSum(de), uf = unitSum(df);
            const double cr = ue.x * uf.y - ue.y * uf.x;
            return cr > T ? 16 : (cr >= -T ? 1 : 8);
        }
        return 1;
    }

    void pair(int type, const GeoIntersection& x, const EdgeItem& ei, const EdgeItem& fi)
    {
        if (m_flat)
        {
            flatPair(type, x, ei, fi);
            return;
        }
        GeoCrossing* ca = newRecord(x.point, ei.edge, &x.param1, GeoCrossingTypeFlags(type, true));
        GeoCrossing* cb = newRecord(x.point, fi.edge, &x.param2, GeoCrossingTypeFlags(type, false));
        if (!ca || !cb)
        {
            GeoFree(ca);
            GeoFree(cb);
            return;
        }
        ca->partner = cb;
        cb->partner = ca;
        insertSorted(ei.loop, ca, ei.index);
        insertSorted(fi.loop, cb, fi.index);
        ++m_made;
    }

    // The end points of an item's edge (worked out each time: an array of them for every
    // item would weigh more than the few pairs that ask). Most items are asked twice in a
    // row, by the pairs with the edges before and after: the last two are kept, and the
    // one asked last is kept for the next ask.
    const Ends& endsOf(int i, const GeoEdge* e)
    {
        for (int k = 0; k < 2; ++k)
            if (m_ends[k].item == i)
            {
                m_endsNext = k ^ 1;
                return m_ends[k];
            }
        Ends& c = m_ends[m_endsNext];
        m_endsNext ^= 1;
        c.item = i;
        workEnds(e, &c);
        return c;
    }

    static void workEnds(const GeoEdge* e, Ends* c)
    {
        c->plain = false;
        if (e->curve->type == GEO_LINE && e->curve->data)
        {
            // as the curve evaluates a line
            const auto* l = static_cast<const GeoLineData*>(e->curve->data);
            auto at = [l](double t) {
                return GeoPoint{(1 - t) * l->p1.x + t * l->p2.x, (1 - t) * l->p1.y + t * l->p2.y};
            };
            c->start = at(GeoEdgeStartParam(e)->t);
            c->end = at(GeoEdgeEndParam(e)->t);
        }
        else if (e->curve->type == GEO_ARC && e->curve->data)
        {
            const bool plainStart = arcEnd(e->curve, GeoEdgeStartParam(e), &c->start);
            const bool plainEnd = arcEnd(e->curve, GeoEdgeEndParam(e), &c->end);
            c->plain = plainStart && plainEnd;
        }
        else
        {
            GeoEdgeStartPoint(e, &c->start);
            GeoEdgeEndPoint(e, &c->end);
        }
    }

    // An arc's point at a range end, as the curve evaluates it: at the ends of its stored
    // half its own end point when the bulge and coordinates are finite and the point's
    // coordinates not zero (true), else by the curve.
    static bool arcEnd(const GeoCurve* c, const GeoParam* p, GeoPoint* out)
    {
        const auto* a = static_cast<const GeoArcData*>(c->data);
        if (p->t <= 0 || p->t == 1)
        {
            const GeoPoint q = p->t == 1 ? a->p2 : a->p1;
            const double finite = (a->bulge - a->bulge) + (a->p1.x - a->p1.x) + (a->p1.y - a->p1.y) +
                                  (a->p2.x - a->p2.x) + (a->p2.y - a->p2.y);
            if (!a->degenerate && finite == 0 && q.x != 0 && q.y != 0)
            {
                *out = q;
                return true;
            }
        }
        GeoCurveEvalTangentNonLine(c, p, out, nullptr);
        return false;
    }

    // As GeoLoopAddCrossing: before the first record it precedes.
    void insertSorted(int loop, GeoCrossing* c, int index)
    {
        insertSortedBy(loop, c, index,
                       [&](const Slot& o, int) { return precedes(c, index, o.crossing, o.index); });
    }

    // The same for the next record of m_flatRecs, on (edge, param).
    void insertSortedFlat(int loop, const GeoEdge* edge, const GeoParam& param, int index)
    {
        int& count = m_runCount[static_cast<size_t>(loop)];
        if (count >= kRunIndexFrom - 1 && !m_plain) [[unlikely]]
        {
            insertIndexedFlat(loop, edge, param, index);
            return;
        }
        count += count >= 0 ? 1 : 0;
        int* link = &m_head[static_cast<size_t>(loop)];
        while (*link >= 0)
        {
            const GeoFlatCrossing& r = m_flatRecs[static_cast<size_t>(*link)];
            if (precedesAt(edge, param, index, r.edge, r.param,
                           m_flatSlots[static_cast<size_t>(*link)].index))
                break;
            link = &m_flatSlots[static_cast<size_t>(*link)].next;
        }
        const int next = *link;
        *link = static_cast<int>(m_flatSlots.size());
        m_flatSlots.push_back({index, next});
    }

    // The same for a long run, by its run index.
    [[gnu::noinline]] void insertIndexedFlat(int loop, const GeoEdge* edge, const GeoParam& param, int index)
    {
        int pred = -1;
        int* link = walkStart(loop, index, m_flatSlots, &pred);
        while (*link >= 0)
        {
            const GeoFlatCrossing& r = m_flatRecs[static_cast<size_t>(*link)];
            if (precedesAt(edge, param, index, r.edge, r.param,
                           m_flatSlots[static_cast<size_t>(*link)].index))
                break;
            pred = *link;
            link = &m_flatSlots[static_cast<size_t>(*link)].next;
        }
        const int next = *link, z = static_cast<int>(m_flatSlots.size());
        *link = z;
        m_flatSlots.push_back({index, next});
        noteInsert(loop, z, pred, next, index, m_flatSlots);
    }

    // before(slot, its place) tells whether the new record goes before that slot's.
    template <class Before> void insertSortedBy(int loop, GeoCrossing* c, int index, Before&& before)
    {
        int& count = m_runCount[static_cast<size_t>(loop)];
        if (count >= kRunIndexFrom - 1 && !m_plain) [[unlikely]]
        {
            insertIndexedBy(loop, c, index, before);
            return;
        }
        count += count >= 0 ? 1 : 0;
        int* link = &m_head[static_cast<size_t>(loop)];
        while (*link >= 0 && !before(m_slots[static_cast<size_t>(*link)], *link))
            link = &m_slots[static_cast<size_t>(*link)].next;
        const int next = *link;
        *link = static_cast<int>(m_slots.size());
        m_slots.push_back({c, index, next});
    }

    // The same for a long run, by its run index.
    template <class Before>
    [[gnu::noinline]] void insertIndexedBy(int loop, GeoCrossing* c, int index, Before& before)
    {
        int pred = -1;
        int* link = walkStart(loop, index, m_slots, &pred);
        while (*link >= 0 && !before(m_slots[static_cast<size_t>(*link)], *link))
        {
            pred = *link;
            link = &m_slots[static_cast<size_t>(*link)].next;
        }
        const int next = *link, z = static_cast<int>(m_slots.size());
        *link = z;
        m_slots.push_back({c, index, next});
        noteInsert(loop, z, pred, next, index, m_slots);
    }

    // The walk for a new record on edge `index` of a loop starts at the head, or, where the
    // loop has a run index, past the last record on an edge before that one: the records
    // up to there are all on edges before it, which a record on a later edge never goes
    // before. pred gets the slot before the start, or -1.
    template <class Slots> int* walkStart(int loop, int index, Slots& slots, int* pred)
    {
        int* head = &m_head[static_cast<size_t>(loop)];
        if (index < 0 || m_runCount[static_cast<size_t>(loop)] < kRunIndexFrom)
            return head;
        const auto run = m_runIndex.find(loop);
        if (run == m_runIndex.end())
            return head;
        auto at = run->second.lower_bound(index);
        if (at == run->second.begin())
            return head;
        --at;
        *pred = at->second;
        return &slots[static_cast<size_t>(at->second)].next;
    }

    // Keeps the run index of a long run in order of its records' edges up after slot z, on
    // edge `index`, went in between pred and next (slots, or -1): per edge the last of its
    // records in the run. A run out of that order (or with records on no edge of the loop)
    // has none, and its walks start at the head.
    template <class Slots> void noteInsert(int loop, int z, int pred, int next, int index, const Slots& slots)
    {
        int& count = m_runCount[static_cast<size_t>(loop)];
        if (count < 0)
            return;
        if (++count < kRunIndexFrom)
            return;
        const bool inOrder = index >= 0 && (pred < 0 || slots[static_cast<size_t>(pred)].index <= index) &&
                             (next < 0 || slots[static_cast<size_t>(next)].index >= index);
        if (!inOrder)
        {
            count = -1;
            m_runIndex.erase(loop);
            return;
        }
        if (count == kRunIndexFrom)
        {
            // the whole run, records there before included
            std::map<int, int>& last = m_runIndex[loop];
            int before = 0;
            for (int k = m_head[static_cast<size_t>(loop)]; k >= 0; k = slots[static_cast<size_t>(k)].next)
            {
                const int at = slots[static_cast<size_t>(k)].index;
                if (at < before)
                {
                    count = -1;
                    m_runIndex.erase(loop);
                    return;
                }
                before = at;
                last[at] = k;
            }
            return;
        }
        if (next < 0 || slots[static_cast<size_t>(next)].index != index)
            m_runIndex[loop][index] = z;
    }

    // The pair of pair() in the flat form: two records in m_flatRecs, at the places of
    // their slots.
    void flatPair(int type, const GeoIntersection& x, const EdgeItem& ei, const EdgeItem& fi)
    {
        const auto k = static_cast<int32_t>(m_flatRecs.size());
        m_flatRecs.push_back({x.point, ei.edge, x.param1, GeoCrossingTypeFlags(type, true), k + 1});
        m_flatRecs.push_back({x.point, fi.edge, x.param2, GeoCrossingTypeFlags(type, false), k});
        insertSortedFlat(ei.loop, ei.edge, x.param1, ei.index);
        insertSortedFlat(fi.loop, fi.edge, x.param2, fi.index);
        ++m_made;
    }

    // dropVertexDuplicates in the flat form.
    void dropVertexDuplicatesFlat(const LoopItem& l, int head)
    {
        int count = 0;
        for (int k = head; k >= 0 && count < 3; k = m_flatSlots[static_cast<size_t>(k)].next)
            ++count;
        if (count < 2)
            return;
        const double tol = 10 * GeoTolT();
        auto* vertexOf = +[](const GeoFlatCrossing& a, const GeoFlatCrossing& b, GeoPoint* v)
        {
            if (a.edge != b.edge && GeoEdgeNext(a.edge) == b.edge)
                return GeoEdgeEndPoint(a.edge, v);
            if (a.edge != b.edge && GeoEdgeNext(b.edge) == a.edge)
                return GeoEdgeEndPoint(b.edge, v);
            return false;
        };
        for (int n = head; n >= 0; n = m_flatSlots[static_cast<size_t>(n)].next)
        {
            const int next = m_flatSlots[static_cast<size_t>(n)].next;
            const int m = next >= 0 ? next : (l.closed && count > 2 ? head : -1);
            if (m < 0)
                break;
            GeoFlatCrossing& a = m_flatRecs[static_cast<size_t>(n)];
            GeoFlatCrossing& b = m_flatRecs[static_cast<size_t>(m)];
            if ((a.flags | b.flags) & GEO_CROSS_DISCARDED || a.partner < 0 || b.partner < 0)
                continue;
            GeoFlatCrossing& ap = m_flatRecs[static_cast<size_t>(a.partner)];
            const GeoFlatCrossing& bp = m_flatRecs[static_cast<size_t>(b.partner)];
            // the points first: they turn most away without reading the partners' edges
            if (!near(ap.point, bp.point, tol) || ap.edge->loop != bp.edge->loop)
                continue;
            GeoPoint v{};
            if (!vertexOf(a, b, &v) || !near(a.point, v, tol) || !near(b.point, v, tol))
                continue;
            a.flags |= GEO_CROSS_DISCARDED;
            ap.flags |= GEO_CROSS_DISCARDED;
            --m_made;
        }
    }

    // The flat output: the records of each loop's chain that are not discarded, in loop
    // and running order, with the partners' places in the output. The records are put in
    // that order where they are (the discarded ones after them, then cut off) rather than
    // copied, so that the finder's largest moment holds one array of them.
    int flatten()
    {
        m_flattened = true;
        GeoFlatCrossings& out = *m_out;
        out.first.assign(m_loops.size() + 1, 0);
        for (FlatSlot& slot : m_flatSlots)
            slot.index = -1;
        size_t at = 0;
        for (size_t li = 0; li < m_loops.size(); ++li)
        {
            out.first[li] = at;
            for (int k = m_head[li]; k >= 0; k = m_flatSlots[static_cast<size_t>(k)].next)
                if (!(m_flatRecs[static_cast<size_t>(k)].flags & GEO_CROSS_DISCARDED))
                    m_flatSlots[static_cast<size_t>(k)].index = static_cast<int>(at++);
        }
        const size_t kept = at;
        out.first[m_loops.size()] = kept;
        // every record gets a place: the discarded ones after the kept
        for (size_t li = 0; li < m_loops.size(); ++li)
            for (int k = m_head[li]; k >= 0; k = m_flatSlots[static_cast<size_t>(k)].next)
                if (m_flatRecs[static_cast<size_t>(k)].flags & GEO_CROSS_DISCARDED)
                    m_flatSlots[static_cast<size_t>(k)].index = static_cast<int>(at++);
        for (FlatSlot& slot : m_flatSlots)
            if (slot.index < 0)
                slot.index = static_cast<int>(at++);
        const size_t n = m_flatRecs.size();
        for (size_t k = 0; k < n; ++k)
        {
            int32_t& p = m_flatRecs[k].partner;
            if (p >= 0)
            {
                const int to = m_flatSlots[static_cast<size_t>(p)].index;
                p = to >= 0 && static_cast<size_t>(to) < kept ? to : -1; // a discarded partner goes
            }
        }
        for (size_t k = 0; k < n; ++k)
            while (m_flatSlots[k].index != static_cast<int>(k))
            {
                const auto to = static_cast<size_t>(m_flatSlots[k].index);
                std::swap(m_flatRecs[k], m_flatRecs[to]);
                std::swap(m_flatSlots[k].index, m_flatSlots[to].index);
            }
        std::vector<FlatSlot>().swap(m_flatSlots);
        m_flatRecs.truncate(kept);
        out.items = std::move(m_flatRecs);
        return m_made;
    }

    // Puts the records of one chain of slots that are not discarded on the loop's list
    // (made when the chain is not empty) and frees the others as GeoLoopDropCrossings would.
    void materializeChain(GeoLoop* loop, int head)
    {
        if (loop->crossings)
            GeoListClear(loop->crossings);
        else if (head >= 0)
            loop->crossings = GeoListNew();
        for (int k = head; k >= 0; k = m_slots[static_cast<size_t>(k)].next)
        {
            GeoCrossing* c = m_slots[static_cast<size_t>(k)].crossing;
            if ((c->flags & GEO_CROSS_DISCARDED) || !loop->crossings || !GeoListAppend(loop->crossings, c))
            {
                if (c->partner)
                    c->partner->partner = nullptr;
                GeoFree(c);
            }
        }
    }

    // The same in two steps for a large slot array. Appends the records of one chain of slots that are not
    // discarded to `kept` and frees the others as GeoLoopDropCrossings would. Returns how many were kept, or
    // -1 for an empty chain.
    int gatherKept(int head, std::vector<GeoCrossing*>& kept)
    {
        if (head < 0)
            return -1;
        int count = 0;
        for (int k = head; k >= 0; k = m_slots[static_cast<size_t>(k)].next)
        {
            GeoCrossing* c = m_slots[static_cast<size_t>(k)].crossing;
            if (c->flags & GEO_CROSS_DISCARDED)
            {
                if (c->partner)
                    c->partner->partner = nullptr;
                GeoFree(c);
                continue;
            }
            kept.push_back(c);
            ++count;
        }
        return count;
    }

    // Puts a loop's kept records on its list (made when it had records, even if none
    // were kept).
    static void materialize(GeoLoop* loop, int count, GeoCrossing* const* kept)
    {
        if (loop->crossings)
            GeoListClear(loop->crossings);
        else if (count >= 0)
            loop->crossings = GeoListNew();
        for (int k = 0; k < count; ++k)
        {
            GeoCrossing* c = kept[k];
            if (!loop->crossings || !GeoListAppend(loop->crossings, c))
            {
                if (c->partner)
                    c->partner->partner = nullptr;
                GeoFree(c);
            }
        }
    }

public:
    // The flat form: the records are made in m_flatRecs and handed to `out`, the loops'
    // own records taken in first (a partner outside the loops counts as none).
    void setFlat(GeoFlatCrossings* out)
    {
        m_flat = true;
        m_out = out;
        std::vector<std::pair<const GeoCrossing*, int32_t>> own;
        for (size_t k = 0; k < m_slots.size(); ++k)
        {
            const GeoCrossing* c = m_slots[k].crossing;
            m_flatRecs.push_back({c->point, c->edge, c->param, c->flags, -1});
            own.push_back({c, static_cast<int32_t>(k)});
        }
        std::sort(own.begin(), own.end());
        for (size_t k = 0; k < m_slots.size(); ++k)
        {
            const GeoCrossing* p = m_slots[k].crossing->partner;
            const auto at = std::lower_bound(own.begin(), own.end(), std::make_pair(p, int32_t(-1)));
            if (p && at != own.end() && at->first == p)
                m_flatRecs[k].partner = at->second;
        }
        m_flatSlots.reserve(m_slots.size() + 2 * m_items.size());
        for (const Slot& slot : m_slots)
            m_flatSlots.push_back({slot.index, slot.next});
        std::vector<Slot>().swap(m_slots);
    }

    // The flat output even where run() stopped short (the records there before are not
    // lost with their lists).
    int finish() { return m_flattened ? m_made : flatten(); }

    // The loops that had a list of records when the finder was made: in the flat form the
    // others have none after it either.
    std::vector<GeoLoop*> takeListed() { return std::move(m_listed); }

private:
    bool m_flat = false;
    bool m_flattened = false;
    GeoFlatCrossings* m_out = nullptr;
    GeoFlatCrossingArray m_flatRecs; // by slot
    GeoList* m_list;
    bool m_selfPairs;
    bool m_sourceClosed;
    bool m_plain; // the sorted sweep whatever the size, and every pair intersected in full
    std::vector<LoopItem> m_loops;
    std::vector<GeoLoop*> m_listed; // the loops with a list of records when the finder was made
    EdgeItems m_items;
    LeftSides m_sides;
    BucketCounts m_counted;       // of the left sides, for the bucketed sweep
    BitRun m_meetsNext;           // per item but the last: its box meets the next one's
    bool m_boxesInLoops = true;   // every item's box lies in its loop's box
    std::vector<int> m_firstItem; // per loop and one past the last: its first item
    std::vector<int> m_selfItems; // with selfPairs: the items paired with themselves
    struct Slot
    {
        GeoCrossing* crossing;
        int index; // of its edge in the loop
        int next;  // the next slot of the loop in running order, or -1
    };
    std::vector<Slot> m_slots;
    struct FlatSlot // a slot of the flat form, whose record is the one of m_flatRecs at its place
    {
        int index;
        int next;
    };
    std::vector<FlatSlot> m_flatSlots;
    std::vector<int> m_head; // per loop: its first slot, or -1
    // Per loop: the records put on its run so far, or -1 once the run is out of the order
    // of its records' edges; from kRunIndexFrom of them on, the run index of the loop.
    static constexpr int kRunIndexFrom = 32;
    std::vector<int> m_runCount;
    std::map<int, std::map<int, int>> m_runIndex;
    GeoList* m_xs = nullptr;                // intersections of one pair
    std::vector<GeoIntersection> m_records; // the same, in order
    int m_made = 0;
    int m_contacts = 0;    // tangential contacts of the current edge pair so far
    int m_circleItem = -1; // the arc item whose circle m_circle is
    struct Ends
    {
        int item = -1;
        GeoPoint start{}, end{};
        bool plain = false; // an arc's stored end points (arcEnd)
    };
    Ends m_ends[2]; // the end points of the last two items asked
    int m_endsNext = 0;
    bool m_circleOk = false;
    GeoArcCircle m_circle{};
};

} // namespace

uint32_t GeoCrossingTypeFlags(int type, bool first)
{
    switch (type)
    {
    case 2:
    case 16:
        return first ? 0x12 : 0x0C;
    case 4:
    case 8:
        return first ? 0x0C : 0x12;
    case 32:
        return 0x20;
    case 64:
        return 0x40;
    case 128:
        return first ? 0x80 : 0x100;
    case 256:
        return first ? 0x100 : 0x80;
    default:
        return GEO_CROSS_PLAIN;
    }
}

void GeoLoopAddCrossing(GeoLoop* loop, GeoCrossing* c)
{
    if (loop && c)
        addSorted(loop, c, EdgeIndexer{});
}

GeoCrossing* GeoCrossingNew(int type, GeoPoint point, GeoEdge* a, const GeoParam* pa, GeoEdge* b,
                            const GeoParam* pb)
{
    if (!a || !pa)
        return nullptr;
    return makePair(type, point, a, pa, b, pb, EdgeIndexer{});
}

void GeoLoopDropCrossings(GeoLoop* loop, bool withPartners)
{
    if (!loop || !loop->crossings)
        return;
    if (withPartners)
        for (GeoListNode* n = loop->crossings->first; n; n = n->next)
        {
            auto* c = static_cast<GeoCrossing*>(n->data);
            if ((c->flags & GEO_CROSS_DISCARDED) && c->partner)
                c->partner->flags |= GEO_CROSS_DISCARDED;
        }
    GeoListNode* n = loop->crossings->first;
    while (n)
    {
        GeoListNode* next = n->next;
        auto* c = static_cast<GeoCrossing*>(n->data);
        if (c->flags & GEO_CROSS_DISCARDED)
        {
            if (c->partner)
                c->partner->partner = nullptr;
            GeoListRemoveNode(loop->crossings, n);
            GeoFree(c);
        }
        n = next;
    }
}

void GeoLoopFreeCrossings(GeoLoop* loop)
{
    if (!loop || !loop->crossings)
        return;
    for (GeoListNode* n = loop->crossings->first; n; n = n->next)
    {
        auto* c = static_cast<GeoCrossing*>(n->data);
        if (c->partner)
            c->partner->partner = nullptr;
    }
    GeoListFree(loop->crossings, GeoFree);
    loop->crossings = nullptr;
}

int GeoLoopListCrossings(GeoList* loops, bool selfPairs, bool sourceClosed)
{
    if (!loops || (!selfPairs && loops->count < 2))
        return 0;
    CrossingFinder finder(loops, selfPairs, sourceClosed, false);
    return finder.run();
}

int GeoLoopListCrossingsPlain(GeoList* loops, bool selfPairs, bool sourceClosed)
{
    if (!loops || (!selfPairs && loops->count < 2))
        return 0;
    CrossingFinder finder(loops, selfPairs, sourceClosed, true);
    return finder.run();
}

int GeoLoopListCrossingsFlat(GeoList* loops, bool selfPairs, bool sourceClosed, GeoFlatCrossings* out)
{
    if (!out)
        return 0;
    out->items.clear();
    out->first.assign(loops ? size_t(loops->count) + 1 : 1, 0);
    if (!loops)
        return 0;
    int made = 0;
    std::vector<GeoLoop*> listed;
    {
        CrossingFinder finder(loops, selfPairs, sourceClosed, false);
        finder.setFlat(out);
        finder.run();
        made = finder.finish();
        listed = finder.takeListed();
    }
    for (GeoLoop* loop : listed)
        GeoLoopFreeCrossings(loop);
    return made;
}

size_t GeoFlatInsertPlace(const GeoLoop* loop, const GeoEdge* edge, const GeoParam& param,
                          const GeoFlatCrossing* const* run, size_t count)
{
    if (!loop || !edge)
        return count;
    const int ci = EdgeIndexer{}(loop, edge);
    return sortedPlace(loop, edge, param, ci, count, [run](size_t k) { return run[k]; });
}
