// The validity of offset points judged against the source through a grid of its edges:
// the answers of GeoOffsetPointIsValid for the points that may lie at the distance.
#pragma once

#include "geokernel/GeoCellRuns.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoCurveLocateLine.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoLoopOffset.h"
#include "geokernel/GeoOffsetFoot.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Whether a box meets the window from (xlo, ylo) to (xhi, yhi): where SSE2 is at hand,
// the box's least and greatest corners against the window's, x and y at once.
struct GeoOffsetWindow
{
#if defined(__SSE2__)
    GeoOffsetWindow(double xlo, double ylo, double xhi, double yhi)
        : lo(_mm_set_pd(ylo, xlo)), hi(_mm_set_pd(yhi, xhi))
    {
    }
    bool Meets(const GeoBox& b) const
    {
        static_assert(offsetof(GeoBox, ymin) == offsetof(GeoBox, xmin) + sizeof(double) &&
                      offsetof(GeoBox, ymax) == offsetof(GeoBox, xmax) + sizeof(double));
        const __m128d least = _mm_loadu_pd(&b.xmin), greatest = _mm_loadu_pd(&b.xmax);
        return _mm_movemask_pd(_mm_and_pd(_mm_cmple_pd(least, hi), _mm_cmpge_pd(greatest, lo))) == 3;
    }
    __m128d lo, hi;
#else
    GeoOffsetWindow(double xlo, double ylo, double xhi, double yhi) : lo{xlo, ylo}, hi{xhi, yhi} {}
    bool Meets(const GeoBox& b) const
    {
        return (b.xmin <= hi.x) & (b.xmax >= lo.x) & (b.ymin <= hi.y) & (b.ymax >= lo.y);
    }
    GeoPoint lo, hi;
#endif
};

// The nearest point of the source to a point that may be valid lies within the offset
// distance, so only the edges whose boxes reach that far are asked, in loop order, by the
// same rule as GeoLoopNearestPoint. Each edge is listed in every cell its box grown by
// that reach meets, in loop order: the one cell of a point lists every edge to ask.
class GeoOffsetSourceGrid
{
    // What the queries read of most edges is their two points: a line's p1 and p2, where
    // the line is used whole and its box is that of its points. One point is kept per edge:
    // a line's p1, its p2 being mostly the p1 of the edge before or after, to the bit (else
    // it is kept aside). Of any other edge the point's x bits hold the edge, and for a curve
    // its y bits the place of its end points in m_ends; the rest is read from the edge.
    struct Points
    {
        GeoPoint a, b;
    };
    enum : uint8_t
    {
        kLine = 1,
        kReversed = 2, // runs from the curve's end to its start
        kPlain = 4,    // the points are a whole line's, and its box is theirs
        kBNext = 8,    // a plain line's p2 is the point of the next edge (the first after the last)
        kBPrev = 16,   // or of the edge before (the last before the first)
    };

public:
    GeoOffsetSourceGrid(const GeoLoop* source, double distance, const GeoOffsetOptions* options)
        : m_source(source), m_distance(distance), m_options(options),
          m_reach(std::fabs(GeoOffsetMaxDistance(distance, options)) + 10 * GeoTolP())
    {
        const bool distances = options && options->distances && options->distances->count;
        double extent = 0;
        // An edge's kind goes in once the next point is known, which tells where a plain
        // line's p2 is: at the next point, at the one before, or aside. The first edge's
        // point before is the last one, known at the end.
        bool pending = false; // an edge waits for its kind
        uint8_t pendingKind = 0;
        GeoPoint pendingB{}, before{}, firstB{}; // before: the point of the edge before the waiting one
        bool firstWaits = false;
        auto settle = [&](GeoPoint next)
        {
            const size_t i = m_kinds.size();
            uint8_t kind = pendingKind;
            if (kind & kPlain)
            {
                if (samePoint(pendingB, next))
                    kind |= kBNext;
                else if (i > 0 && samePoint(pendingB, before))
                    kind |= kBPrev;
                else if (i == 0)
                {
                    firstWaits = true; // its neighbour before is the last edge
                    firstB = pendingB;
                }
                else
                    m_far.push_back({uint32_t(i), pendingB});
            }
            m_kinds.push_back(kind);
        };
        for (GeoListNode* n = source->edges ? source->edges->first : nullptr; n; n = n->next)
        {
            auto* e = static_cast<GeoEdge*>(n->data);
            if (!e->curve || !e->curve->data)
                continue;
            const GeoCurve* c = e->curve;
            GeoPoint a{};
            GeoPoint b{};
            uint8_t kind = e->direction == -1 ? kReversed : 0;
            if (c->type == GEO_LINE)
            {
                const auto* l = static_cast<const GeoLineData*>(c->data);
                kind |= kLine;
                if (std::bit_cast<uint64_t>(c->start.t) == std::bit_cast<uint64_t>(0.0) &&
                    std::bit_cast<uint64_t>(c->end.t) == std::bit_cast<uint64_t>(1.0) &&
                    sameBits(boxOf({l->p1, l->p2}), c->box))
                {
                    kind |= kPlain;
                    a = l->p1;
                    b = l->p2;
                }
                else
                    a = edgeBits(e);
            }
            else
            {
                Points ends{};
                GeoEdgeStartPoint(e, &ends.a);
                GeoEdgeEndPoint(e, &ends.b);
                a = {edgeBits(e).x, std::bit_cast<double>(uint64_t(m_ends.size()))};
                m_ends.push_back(ends);
            }
            // the source's box and the edges' extent on the way: boxAt gives the curve's
            // box, to the bit, whichever way it reads it
            const GeoBox& box = c->box;
            if (m_at.empty())
                m_box = box;
            m_box = {std::min(m_box.xmin, box.xmin), std::min(m_box.ymin, box.ymin),
                     std::max(m_box.xmax, box.xmax), std::max(m_box.ymax, box.ymax)};
            extent += (box.xmax - box.xmin) + (box.ymax - box.ymin);
            if (pending)
            {
                settle(a);
                before = m_at.back();
            }
            m_at.push_back(a);
            pending = true;
            pendingKind = kind;
            pendingB = b;
            if (distances)
                m_footDistances.push_back(GeoOffsetEdgeDistance(options, e, distance));
        }
        if (m_at.empty())
            return;
        const size_t count = m_at.size();
        // the last one's next is the first
        settle(m_at[0]);
        if (firstWaits)
        {
            if (count > 1 && samePoint(firstB, m_at[count - 1]))
                m_kinds[0] |= kBPrev;
            else
                m_far.insert(m_far.begin(), {0, firstB});
        }
        // The boxes are grown by a little more than the reach, far more than the rounding
        // of the window test of a query, so the cell of a point whose window meets a box
        // always lists that box's edge.
        const double scale = std::max(
            {std::fabs(m_box.xmin), std::fabs(m_box.ymin), std::fabs(m_box.xmax), std::fabs(m_box.ymax)});
        const double grow = m_reach * (1 + 1e-9) + 1e-9 * (1 + scale);
        m_grown = {m_box.xmin - grow, m_box.ymin - grow, m_box.xmax + grow, m_box.ymax + grow};
        // Cells two and a half times as wide as an edge's grown box balance the cells each
        // edge is listed in against the edges each point meets in its cell (box tests,
        // mostly: which edges are asked is decided by their boxes, not by the cells).
        m_cell = std::max(2.5 * (extent / count + 2 * m_reach), 1e-9);
        m_perCell = 1 / m_cell;
        // A few long edges among many short ones would cover a great many cells: the cells
        // grow until the edges cover a bounded number (which edges are asked is decided by
        // their boxes, not by the cells).
        const size_t limit = size_t(16.0 * double(count) + 1024);
        // The cells of a grown box from where its corners fall, each point's worked out
        // once for the edges on either side: rounding keeps the order of the coordinates,
        // so the least of two points' is that of the least of them, as the box takes it.
        struct Place
        {
            double x0, x1, y0, y1;
        };
        auto placeOf = [&](GeoPoint p)
        {
            return Place{((p.x - grow) - m_box.xmin) * m_perCell, ((p.x + grow) - m_box.xmin) * m_perCell,
                         ((p.y - grow) - m_box.ymin) * m_perCell, ((p.y + grow) - m_box.ymin) * m_perCell};
        };
        auto spans = [&](auto&& add)
        {
            Place prior{}, here = placeOf(m_at[0]);
            for (size_t i = 0; i < count; ++i)
            {
                const Place next = placeOf(m_at[i + 1 < count ? i + 1 : 0]);
                const uint8_t kind = m_kinds[i];
                int64_t x0, x1, y0, y1;
                if ((kind & kPlain) && (kind & (kBNext | kBPrev)))
                {
                    const Place& a = here;
                    const Place& b = (kind & kBNext) ? next : i > 0 ? prior : placeOf(m_at[count - 1]);
                    x0 = static_cast<int64_t>(b.x0 < a.x0 ? b.x0 : a.x0);
                    x1 = static_cast<int64_t>(b.x1 > a.x1 ? b.x1 : a.x1);
                    y0 = static_cast<int64_t>(b.y0 < a.y0 ? b.y0 : a.y0);
                    y1 = static_cast<int64_t>(b.y1 > a.y1 ? b.y1 : a.y1);
                }
                else
                {
                    const GeoBox b = boxAt(i);
                    x0 = cx(b.xmin - grow);
                    x1 = cx(b.xmax + grow);
                    y0 = cy(b.ymin - grow);
                    y1 = cy(b.ymax + grow);
                }
                if (!add(uint32_t(i), x0, x1, y0, y1))
                    return;
                prior = here;
                here = next;
            }
        };
        // an outline's grown boxes share their cells several times over
        for (int doubling = 0;; ++doubling, m_cell *= 2, m_perCell = 1 / m_cell)
            if (m_cells.BuildFromSpans(spans, count / 4 + 16, doubling < 64 ? limit : SIZE_MAX))
                break;
    }

    bool Valid(GeoPoint q)
    {
        if (m_at.empty())
            return true;
        const double xlo = q.x - m_reach, xhi = q.x + m_reach, ylo = q.y - m_reach, yhi = q.y + m_reach;
        bool found = false;
        double bestD = 0, bestC = 0;
        uint32_t best = 0;
        GeoParam bestParam{};
        GeoPoint bestF{};
        const double P = GeoTolP(), T = GeoTolT();
        const auto& kinds = m_kinds;
        // The tangent is needed only for a new best and for a near tie; a line's is its
        // points' difference, the same for all its points, so it is worked out once a visit.
        struct LineUnit
        {
            const Points* line;
            bool known;
            GeoPoint u;
        };
        auto consider = [&](uint32_t i, const GeoParam& p, GeoPoint f, LineUnit* line)
            __attribute__((always_inline))
        {
            const double d = GeoPointDistance(f, q);
            if (found && d >= bestD - P && d > bestD + P)
                return;
            GeoPoint u{0, 0};
            if (line)
            {
                if (!line->known)
                {
                    // as the nearest point rule takes it
                    line->u = {0, 0};
                    GeoVectorNormalize(tangentOf(*line->line, kinds[i]), &line->u);
                    line->known = true;
                }
                u = line->u;
            }
            else
            {
                GeoPoint t{0, 0};
                GeoEdgeDerivativeAt(edgeOf(m_at[i]), &p, &t);
                GeoVectorNormalize(t, &u);
            }
            const double c = GeoVectorDot(GeoVectorSub(q, f), u);
            if (!found || d < bestD - P || std::fabs(c) < std::fabs(bestC))
            {
                found = true;
                bestD = d;
                bestC = c;
                best = i;
                bestParam = p;
                bestF = f;
            }
        };
        // No window beyond the grown boxes meets any of them (nor does a point that is not
        // a number), and the cell of such a point need not fit the cell index.
        const bool inside =
            q.x >= m_grown.xmin && q.x <= m_grown.xmax && q.y >= m_grown.ymin && q.y <= m_grown.ymax;
        // the box from the points as they are read, most edges going no further
        auto boxOfEdge = [&](uint32_t i, uint8_t kind, const GeoPoint* at) __attribute__((always_inline))
        {
            return (kind & kPlain) ? boxOf({at[0], secondOf(i, kind, at)}) : edgeOf(at[0])->curve->box;
        };
        auto meets = [&](uint32_t i) __attribute__((always_inline))
        {
            const GeoBox box = boxOfEdge(i, kinds[i], &m_at[i]);
            return (box.xmin <= xhi) & (box.xmax >= xlo) & (box.ymin <= yhi) & (box.ymax >= ylo);
        };
        // an edge whose box meets the window
        auto visit = [&](uint32_t i, const GeoBox& box) __attribute__((always_inline))
        {
            const uint8_t kind = kinds[i];
            const GeoPoint* at = &m_at[i];
            // An edge whose box lies farther than the best so far can give no
            // candidate that counts.
            if (found)
            {
                const double bx = std::max(std::max(0.0, box.xmin - q.x), q.x - box.xmax);
                const double by = std::max(std::max(0.0, box.ymin - q.y), q.y - box.ymax);
                if (std::sqrt(bx * bx + by * by) > bestD + 2 * P)
                    return;
            }
            GeoParam p{};
            GeoPoint f{};
            const bool reversed = kind & kReversed;
            if (kind & kLine)
            {
                double t0 = 0, t1 = 1;
                Points line{};
                if (kind & kPlain)
                    line = {at[0], secondOf(i, kind, at)};
                else
                {
                    const GeoCurve* c = edgeOf(at[0])->curve;
                    const auto* l = static_cast<const GeoLineData*>(c->data);
                    line = {l->p1, l->p2};
                    t0 = c->start.t;
                    t1 = c->end.t;
                }
                // of a line's parameters only t is read on
                const GeoParam s{reversed ? t1 : t0, 0, 0}, e{reversed ? t0 : t1, 0, 0};
                LineUnit unit{&line, false, {0, 0}};
                if (GeoLineLocatePoint(GeoLineLocateDataOf(line.a, line.b), t0, t1, q, &p, &f, P, T))
                    consider(i, p, f, &unit);
                consider(i, s, lineAt(line, s.t), &unit);
                consider(i, e, lineAt(line, e.t), &unit);
            }
            else
            {
                const GeoCurve* c = edgeOf(at[0])->curve;
                const Points& ends = m_ends[size_t(std::bit_cast<uint64_t>(at[0].y))];
                if (GeoCurveLocatePoint(c, q, &p, &f))
                    consider(i, p, f, nullptr);
                consider(i, reversed ? c->end : c->start, ends.a, nullptr);
                consider(i, reversed ? c->start : c->end, ends.b, nullptr);
            }
        };
        if (inside)
        {
            // the points asked come along the offset, mostly several to a cell
            const uint64_t key = GeoCellRuns::Key(cx(q.x), cy(q.y));
            if (!m_lastCell || key != m_lastKey)
            {
                m_lastRun = m_cells.FindNear(key, &m_lastNumber);
                m_lastKey = key;
                m_lastCell = true;
                // the boxes of a cell that is not too full, for the points asked after in it
                if (m_lastRun.count <= kNearLimit)
                {
                    m_nearItems.resize(m_lastRun.count);
                    m_nearBoxes.resize(m_lastRun.count);
                    const uint32_t* from = nullptr;
                    size_t left = 0;
                    for (uint32_t j = 0; j < m_lastRun.count; ++j, ++from, --left)
                    {
                        if (!left)
                            from = m_cells.ItemsFrom(m_lastRun.begin + j, &left);
                        const uint32_t i = *from;
                        m_nearItems[j] = i;
                        m_nearBoxes[j] = boxOfEdge(i, kinds[i], &m_at[i]);
                    }
                }
            }
            // The edges whose boxes meet the window are picked out first, a few dozen at a
            // time, without a branch on each; they are then asked in the same order.
            uint32_t met[64];
            if (m_lastRun.count <= kNearLimit)
            {
                const GeoBox* boxes = m_nearBoxes.data();
                const uint32_t* items = m_nearItems.data();
                const GeoOffsetWindow window(xlo, ylo, xhi, yhi);
                for (uint32_t j = 0, end = m_lastRun.count; j < end;)
                {
                    uint32_t n = 0;
                    for (const uint32_t stop = end - j > 64 ? j + 64 : end; j < stop; ++j)
                    {
                        met[n] = j;
                        n += window.Meets(boxes[j]);
                    }
                    for (uint32_t k = 0; k < n; ++k)
                        visit(items[met[k]], boxes[met[k]]);
                }
            }
            else
                for (uint32_t j = m_lastRun.begin, end = m_lastRun.begin + m_lastRun.count; j < end;)
                {
                    uint32_t n = 0;
                    for (const uint32_t stop = end - j > 64 ? j + 64 : end; j < stop; ++j)
                    {
                        const uint32_t i = m_cells.Item(j);
                        met[n] = i;
                        n += meets(i) ? 1 : 0;
                    }
                    for (uint32_t k = 0; k < n; ++k)
                        visit(met[k], boxOfEdge(met[k], kinds[met[k]], &m_at[met[k]]));
                }
        }
        // Nothing of the source within the distance: only the pieces of sharp and chamfered
        // corners lie that far out, and they are judged against the whole source. So is a
        // best found at about the reach: an edge outside the window may be as near or nearer.
        if (!found || bestD > m_reach - 2 * P)
            return m_options && m_options->cornerStyle != 0 &&
                   GeoOffsetPointIsValid(m_source, m_distance, m_options, q);
        const uint8_t kind = kinds[best];
        if (!(kind & kLine))
        {
            const GeoLoopPosition pos{edgeOf(m_at[best]), bestParam};
            return GeoOffsetFootIsValid(&pos, bestF, m_distance, m_options, q);
        }
        // what GeoOffsetFootIsValid works out of the edge, without evaluating the line (nor
        // reading a whole line's range)
        const double d = m_footDistances.empty() ? m_distance : m_footDistances[best];
        if (kind & kPlain)
            return footIsValid(
                tangentOf(pointsAt(best, kind), kind), d,
                [] {
                    return std::pair<double, double>{0, 1};
                },
                bestParam.t, bestF, q);
        const GeoCurve* c = edgeOf(m_at[best])->curve;
        const auto* l = static_cast<const GeoLineData*>(c->data);
        return footIsValid(
            tangentOf({l->p1, l->p2}, kind), d,
            [c] {
                return std::pair{c->start.t, c->end.t};
            },
            bestParam.t, bestF, q);
    }

private:
    // GeoOffsetFootIsValidIn of the unit of the line's tangent v, mostly without working
    // out that unit as it does: one from a plain square root differs from it by a few bits,
    // the offset point by far less than the slack, so that where the offset point from
    // either lies clearly within or clearly beyond the point tolerance of q, so does the
    // other; beyond, only sharp and chamfered corners ask for the unit again.
    template <class Range>
    bool footIsValid(GeoPoint v, double d, Range&& range, double t, GeoPoint f, GeoPoint q) const
    {
        const double ax = std::fabs(v.x), ay = std::fabs(v.y);
        if (std::max(ax, ay) > 1e-150 && ax < 1e150 && ay < 1e150)
        {
            const double P = GeoTolP();
            const double len = std::sqrt(v.x * v.x + v.y * v.y);
            const GeoPoint u{v.x / len, v.y / len};
            const double ex = std::fabs(q.x - (f.x + d * u.y)), ey = std::fabs(q.y - (f.y - d * u.x));
            const double slack = 1e-12 * (std::fabs(f.x) + std::fabs(f.y) + std::fabs(d) + P + 1);
            if (ex <= P - slack && ey <= P - slack)
                return true;
            if ((ex > P + slack || ey > P + slack) && !(m_options && m_options->cornerStyle != 0))
            {
                const auto [p0, p1] = range();
                if (std::fabs(t - p0) > P && std::fabs(t - p1) > P)
                    return false;
                return std::fabs(std::fabs(d) - GeoPointDistance(q, f)) <= GeoTolT();
            }
        }
        return GeoOffsetFootIsValidIn(GeoOffsetUnit(v), d, range, t, f, m_options, q);
    }

    // the box GeoBoxGrow makes of the one point grown by the other
    static GeoBox boxOf(const Points& r)
    {
        return {r.b.x < r.a.x ? r.b.x : r.a.x, r.b.y < r.a.y ? r.b.y : r.a.y, r.b.x > r.a.x ? r.b.x : r.a.x,
                r.b.y > r.a.y ? r.b.y : r.a.y};
    }

    static bool sameBits(const GeoBox& a, const GeoBox& b)
    {
        auto same = [](double u, double v)
        { return std::bit_cast<uint64_t>(u) == std::bit_cast<uint64_t>(v); };
        return same(a.xmin, b.xmin) && same(a.ymin, b.ymin) && same(a.xmax, b.xmax) && same(a.ymax, b.ymax);
    }

    static GeoPoint edgeBits(GeoEdge* e)
    {
        return {std::bit_cast<double>(uint64_t(reinterpret_cast<uintptr_t>(e))), 0};
    }
    static GeoEdge* edgeOf(GeoPoint a)
    {
        return reinterpret_cast<GeoEdge*>(uintptr_t(std::bit_cast<uint64_t>(a.x)));
    }

    static bool samePoint(GeoPoint u, GeoPoint v)
    {
        return std::bit_cast<uint64_t>(u.x) == std::bit_cast<uint64_t>(v.x) &&
               std::bit_cast<uint64_t>(u.y) == std::bit_cast<uint64_t>(v.y);
    }

    // The i-th edge's points: for a plain line its p1 and p2, else the kept point and
    // nothing.
    Points pointsAt(size_t i, uint8_t kind) const
    {
        const GeoPoint* at = &m_at[i];
        if (!(kind & kPlain))
            return {at[0], {}};
        return {at[0], secondOf(i, kind, at)};
    }

    // A plain line's p2, at being where its p1 is: mostly the next point (the one before, for
    // a source run backwards), in the same block.
    GeoPoint secondOf(size_t i, uint8_t kind, const GeoPoint* at) const
    {
        if ((kind & kBNext) && (i + 1) % kAtBlock != 0 && i + 1 < m_at.size()) [[likely]]
            return at[1];
        if ((kind & (kBNext | kBPrev)) == kBPrev && i % kAtBlock != 0)
            return at[-1];
        return otherB(i, kind);
    }

    // the rest
    [[gnu::noinline]] GeoPoint otherB(size_t i, uint8_t kind) const
    {
        if (kind & kBNext)
            return m_at[i + 1 == m_at.size() ? 0 : i + 1];
        if (kind & kBPrev)
            return m_at[i == 0 ? m_at.size() - 1 : i - 1];
        const auto at =
            std::lower_bound(m_far.begin(), m_far.end(), uint32_t(i),
                             [](const std::pair<uint32_t, GeoPoint>& f, uint32_t k) { return f.first < k; });
        return at->second;
    }

    GeoBox boxAt(size_t i) const
    {
        const uint8_t kind = m_kinds[i];
        return (kind & kPlain) ? boxOf(pointsAt(i, kind)) : edgeOf(m_at[i])->curve->box;
    }

    // GeoEdgeDerivativeAt of a line anywhere on it: p2 - p1, turned with the edge
    static GeoPoint tangentOf(const Points& r, uint8_t kind)
    {
        const GeoPoint d{r.b.x - r.a.x, r.b.y - r.a.y};
        return (kind & kReversed) ? GeoVectorNegate(d) : d;
    }

    // a line's point at t, as GeoCurveEvalTangent gives it
    static GeoPoint lineAt(const Points& r, double t)
    {
        return {(1 - t) * r.a.x + t * r.b.x, (1 - t) * r.a.y + t * r.b.y};
    }

    // Any rounding serves that is the same for the edges and the points asked and never
    // decreases: a product does, and is cheaper than a quotient; so does cutting towards
    // zero, which only makes the cells about zero twice as wide.
    int64_t cx(double x) const { return static_cast<int64_t>((x - m_box.xmin) * m_perCell); }
    int64_t cy(double y) const { return static_cast<int64_t>((y - m_box.ymin) * m_perCell); }

    const GeoLoop* m_source;
    double m_distance;
    const GeoOffsetOptions* m_options;
    double m_reach;
    GeoBox m_box{};
    GeoBox m_grown{}; // m_box grown as the edges' boxes are
    double m_cell = 1;
    double m_perCell = 1;       // 1 / m_cell
    GeoCellRunsCompact m_cells; // the edges by the cells their grown boxes meet
    bool m_lastCell = false;    // the cell asked last, and its items
    uint64_t m_lastKey = 0;
    uint32_t m_lastNumber = 0; // of the cell found last, where the next is looked for first
    GeoCellRuns::Run m_lastRun;
    // The edges of the cell asked last and their boxes, where it lists no more than
    // kNearLimit: the points asked come several to a cell.
    static constexpr uint32_t kNearLimit = 4096;
    std::vector<uint32_t> m_nearItems;
    std::vector<GeoBox> m_nearBoxes;
    // in blocks, so that the grid can take the room the crossing records leave
    static constexpr size_t kAtBlock = 1024;
    GeoBlockArray<GeoPoint, kAtBlock * sizeof(GeoPoint)> m_at; // of the edges, by index in loop order
    GeoBlockArray<uint8_t> m_kinds;                            // of the edges, by index
    std::vector<std::pair<uint32_t, GeoPoint>> m_far; // the plain lines' p2 that no neighbour has, by index
    GeoBlockArray<Points> m_ends;          // of the curves other than lines: their start and end points
    GeoBlockArray<double> m_footDistances; // of the edges, by index, where the options give any
};
