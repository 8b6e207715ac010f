// The validity of offset points through the source grid against its rule worked out from
// the whole source, and the inline evaluations of the inner loops against the general ones,
// to the bit.
#include "KernelTestSupport.h"
#include "TopologyHelpers.h"

#include "geokernel/GeoBulge.h"
#include "geokernel/GeoCellRuns.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoLoopOffset.h"
#include "geokernel/GeoOffsetSourceGrid.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

using namespace topo;

namespace
{

bool sameBits(GeoPoint a, GeoPoint b)
{
    return std::bit_cast<uint64_t>(a.x) == std::bit_cast<uint64_t>(b.x) &&
           std::bit_cast<uint64_t>(a.y) == std::bit_cast<uint64_t>(b.y);
}

struct Source
{
    int n;
    unsigned seed;
    bool arcs;             // every third edge an arc
    bool longEdge;         // one edge across a quarter of the outline
    bool reversed;         // edges running against their curves
    bool diagonal = false; // instead a ribbon of n short edges beside one edge across the box
    bool trimmed = false;  // the lines the middle thirds of lines three times as long
    double span = 1000;    // of the diagonal beside the ribbon; the rest a needle to its end
    bool apart = false;    // every other line ends a bit off the next one's start
};

// A closed noisy outline of n points around a circle of radius n/2, the radius disturbed by
// up to 1.5; with arcs, every third edge bulges by up to 0.4 either way; with a long edge,
// the points of a quarter are dropped; one edge shorter than the point tolerance.
LoopPtr noisyOutline(const Source& s)
{
    std::mt19937 rng(s.seed);
    auto uniform = [&] { return rng() / 4294967296.0; };
    std::vector<GeoPoint> pts;
    for (int i = 0; s.diagonal && i < s.n; ++i)
    {
        // beside the diagonal from (0, 0) to (1000, 1000), by 3 to 5
        const double t = s.span * i / (s.n - 1), side = 3 + 2 * uniform() * s.span / 1000;
        pts.push_back({t + side * std::numbers::sqrt2 / 2, t - side * std::numbers::sqrt2 / 2});
    }
    if (s.diagonal && s.span < 1000)
        pts.push_back({1000, 1000});
    for (int i = 0; !s.diagonal && i < s.n; ++i)
    {
        if (s.longEdge && i > s.n / 4 && i < s.n / 2)
            continue;
        const double a = 2 * std::numbers::pi * i / s.n, r = s.n * 0.5 - 1.5 + 3.0 * uniform();
        pts.push_back({r * std::cos(a), r * std::sin(a)});
        if (i == s.n / 3)
            pts.push_back({pts.back().x + 1e-9, pts.back().y});
    }
    std::vector<GeoCurve*> curves;
    for (size_t i = 0; i < pts.size(); ++i)
    {
        const GeoPoint a = pts[i];
        GeoPoint b = pts[(i + 1) % pts.size()];
        if (s.apart && i % 2 == 0)
            b.x = std::nextafter(b.x, INFINITY);
        const double bulge = 0.8 * uniform() - 0.4;
        curves.push_back(s.arcs && i % 3 == 0 && GeoPointDistance(a, b) > 0.01 ? GeoArcFromBulge(a, b, bulge)
                                                                               : GeoLineNew(a, b));
        if (s.trimmed && curves.back()->type == GEO_LINE)
        {
            GeoCurveFree(curves.back());
            curves.back() = GeoLineNew({2 * a.x - b.x, 2 * a.y - b.y}, {2 * b.x - a.x, 2 * b.y - a.y});
            curves.back()->start.t = 1.0 / 3;
            curves.back()->end.t = 2.0 / 3;
            GeoCurveUpdateBox(curves.back());
        }
    }
    LoopPtr loop(loopOf(curves));
    if (s.reversed)
        GeoLoopReverse(loop.get());
    return loop;
}

// Points around the source: at the offset of every vertex along both its edges' normals, at
// the offset of edge middles, half way between, and at random in the box.
std::vector<GeoPoint> probes(const GeoLoop* source, double d, unsigned seed)
{
    std::vector<GeoPoint> out;
    for (GeoListNode* n = source->edges->first; n; n = n->next)
    {
        auto* e = static_cast<GeoEdge*>(n->data);
        GeoPoint s{}, ts{}, m{}, te{}, p{};
        GeoEdgeStartPointTangent(e, &s, &ts);
        GeoEdgeEndPointTangent(e, &p, &te);
        GeoEdgeMidPoint(e, &m);
        GeoPoint us{}, ue{};
        if (!GeoVectorNormalize(ts, &us) || !GeoVectorNormalize(te, &ue))
            continue;
        const GeoPoint a{s.x + d * us.y, s.y - d * us.x}, b{p.x + d * ue.y, p.y - d * ue.x};
        out.push_back(a);
        out.push_back(b);
        out.push_back(GeoPointMid(a, b));
        out.push_back({m.x + 0.5 * (a.x + b.x - s.x - p.x), m.y + 0.5 * (a.y + b.y - s.y - p.y)});
        out.push_back({s.x + 0.5 * d * us.y, s.y - 0.5 * d * us.x});
    }
    std::mt19937 rng(seed);
    const GeoBox& box = source->box;
    const double margin = 2 * std::fabs(d);
    for (int i = 0; i < 2000; ++i)
        out.push_back({box.xmin - margin + (box.xmax - box.xmin + 2 * margin) * (rng() / 4294967296.0),
                       box.ymin - margin + (box.ymax - box.ymin + 2 * margin) * (rng() / 4294967296.0)});
    return out;
}

// The rule the grid answers by, straight from the source: the nearest point among the
// edges whose boxes meet the square of the reach around q, in loop order, a near tie going to
// the foot nearer the normal; with no such edge, or a best about the reach away (an edge
// outside the window may be nearer), the whole source decides, and only corner pieces can
// be valid.
bool windowRule(const GeoLoop* source, double distance, const GeoOffsetOptions* options, GeoPoint q)
{
    const double reach = std::fabs(GeoOffsetMaxDistance(distance, options)) + 10 * GeoTolP();
    const double P = GeoTolP();
    bool found = false;
    double bestD = 0, bestC = 0;
    GeoLoopPosition best{};
    GeoPoint bestF{};
    auto consider = [&](GeoEdge* e, const GeoParam& p, GeoPoint f)
    {
        GeoPoint t{}, u{};
        GeoEdgeDerivativeAt(e, &p, &t);
        GeoVectorNormalize(t, &u);
        const double d = GeoPointDistance(f, q), c = GeoVectorDot(GeoVectorSub(q, f), u);
        if (!found || d < bestD - P || (d <= bestD + P && std::fabs(c) < std::fabs(bestC)))
        {
            found = true;
            bestD = d;
            bestC = c;
            best = {e, p};
            bestF = f;
        }
    };
    for (GeoListNode* n = source->edges->first; n; n = n->next)
    {
        auto* e = static_cast<GeoEdge*>(n->data);
        const GeoBox& b = e->curve->box;
        if (b.xmin > q.x + reach || b.xmax < q.x - reach || b.ymin > q.y + reach || b.ymax < q.y - reach)
            continue;
        GeoParam p{};
        GeoPoint f{}, a{}, z{};
        if (GeoCurveLocatePoint(e->curve, q, &p, &f))
            consider(e, p, f);
        GeoEdgeStartPoint(e, &a);
        GeoEdgeEndPoint(e, &z);
        consider(e, *GeoEdgeStartParam(e), a);
        consider(e, *GeoEdgeEndParam(e), z);
    }
    if (!found || bestD > reach - 2 * P)
        return options && options->cornerStyle != 0 && GeoOffsetPointIsValid(source, distance, options, q);
    return GeoOffsetFootIsValid(&best, bestF, distance, options, q);
}

class OffsetValidityGrid : public ::testing::Test
{
protected:
    GeoToleranceScope restore{1e-6, 10000};
};

TEST_F(OffsetValidityGrid, AnswersByTheNearestPointWithinTheReach)
{
    struct Case
    {
        Source source;
        double distance;
        int style;
        bool perEdge; // a larger distance on one edge
    };
    const Case cases[] = {
        {{200, 1, false, false, false}, 3.0, 0, false},
        {{200, 2, false, false, false}, -3.0, 0, false},
        {{300, 3, true, false, false}, 2.5, 0, false},
        {{300, 4, true, false, true}, 2.5, 0, false},
        {{120, 5, false, true, false}, 4.0, 0, false},
        {{150, 6, false, false, false}, 3.0, 1, false},
        {{150, 7, true, false, false}, -2.0, 2, false},
        {{150, 8, false, false, false}, 2.0, 0, true},
        {{80, 9, false, false, true}, 6.0, 1, true},
        {{400, 10, false, false, false}, 0.3, 0, false},
        {{600, 12, false, false, false, true}, 2.0, 0, false},
        {{4000, 15, false, false, false, true, false, 10}, 0.3, 0, false}, // cells grow for the needle
        {{200, 13, true, false, true, false, true}, 3.0, 1, false},
        {{200, 14, false, false, false, false, true}, -2.5, 0, true},
        {{201, 16, false, false, false, false, false, 1000, true}, 3.0, 0, false},
        {{200, 17, true, false, true, false, false, 1000, true}, -2.5, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "seed " << c.source.seed << " d " << c.distance << " style " << c.style);
        LoopPtr source = noisyOutline(c.source);
        GeoLoopUpdateBox(source.get());
        GeoOffsetOptions* options =
            c.style || c.perEdge ? GeoOffsetOptionsSetCorners(nullptr, c.style) : nullptr;
        if (c.perEdge)
        {
            options->distances = GeoListNew();
            GeoOffsetAddEdgeDistance(edgeAt(source.get(), 7), {0, 0}, 2 * c.distance, options->distances);
        }
        GeoOffsetSourceGrid grid(source.get(), c.distance, options);
        int valid = 0, mismatches = 0;
        const std::vector<GeoPoint> qs = probes(source.get(), c.distance, c.source.seed);
        // twice over, so that the second asking meets what the first left behind
        for (int round = 0; round < 2; ++round)
            for (const GeoPoint q : qs)
            {
                const bool want = windowRule(source.get(), c.distance, options, q);
                const bool got = grid.Valid(q);
                valid += want;
                if (want != got && ++mismatches <= 5)
                    ADD_FAILURE() << "at (" << q.x << ", " << q.y << "): grid " << got << ", rule " << want;
                // The whole source answers alike, with every corner style: a sharp corner's
                // tip beyond the reach is judged by its true nearest point.
                if (got != GeoOffsetPointIsValid(source.get(), c.distance, options, q) && ++mismatches <= 5)
                    ADD_FAILURE() << "at (" << q.x << ", " << q.y << "): grid " << got << ", whole source "
                                  << !got;
            }
        EXPECT_EQ(mismatches, 0);
        EXPECT_GT(valid, 0); // the probes reach the offset itself
        GeoOffsetOptionsFree(options);
    }
}

TEST_F(OffsetValidityGrid, CellsOfManyEdgesAndOfFewAnswerInAnyOrder)
{
    // A dense circle of 6000 edges, whose cell lists more edges than the grid keeps at
    // hand, with a sparse tail beside it through cells of a few edges each; probes taken
    // in a scrambled order go from one kind of cell to the other again and again.
    std::vector<GeoPoint> pts;
    for (int i = 0; i < 6000; ++i)
    {
        const double a = 0.1 + (2 * std::numbers::pi - 0.2) * i / 5999;
        pts.push_back({std::cos(a), std::sin(a)});
    }
    for (int x = 2; x <= 60; ++x)
        pts.push_back({double(x), -0.1});
    for (int x = 60; x >= 2; --x)
        pts.push_back({double(x), 0.1});
    std::vector<GeoCurve*> curves;
    for (size_t i = 0; i < pts.size(); ++i)
        curves.push_back(GeoLineNew(pts[i], pts[(i + 1) % pts.size()]));
    LoopPtr source(loopOf(curves));
    GeoLoopUpdateBox(source.get());
    for (const double d : {0.4, -0.4})
    {
        SCOPED_TRACE(testing::Message() << "d " << d);
        // by turns about the circle and beside the tail
        std::vector<GeoPoint> near, far, qs;
        for (const GeoPoint q : probes(source.get(), d, 3))
            (GeoPointDistance(q, {0, 0}) < 2 ? near : far).push_back(q);
        std::mt19937 rng(29);
        std::shuffle(near.begin(), near.end(), rng);
        std::shuffle(far.begin(), far.end(), rng);
        ASSERT_GT(far.size(), 600u);
        for (size_t i = 0; i < 600; ++i)
            qs.insert(qs.end(), {near[i], far[i]});
        GeoOffsetSourceGrid grid(source.get(), d, nullptr);
        int valid = 0, mismatches = 0;
        for (int round = 0; round < 2; ++round)
            for (const GeoPoint q : qs)
            {
                const bool want = windowRule(source.get(), d, nullptr, q);
                valid += want;
                if (grid.Valid(q) != want && ++mismatches <= 5)
                    ADD_FAILURE() << "at (" << q.x << ", " << q.y << "): rule " << want;
            }
        EXPECT_EQ(mismatches, 0);
        EXPECT_GT(valid, 0);
    }
}

TEST_F(OffsetValidityGrid, PointsAboutTheDistanceFromTheirFootAnswerAsTheRule)
{
    // Off the offset point of an edge's middle and of a vertex along the normal by a few
    // point tolerances either way, where the answer turns on the offset point itself, and
    // along the edge, where it turns on the foot's place on the line.
    const double P = GeoTolP();
    const double offs[] = {0,        0.5 * P, -0.5 * P, 0.99 * P, -0.99 * P, 1.01 * P, -1.01 * P, 1.5 * P,
                           -1.5 * P, 2 * P,   -2 * P,   3 * P,    -3 * P,    1e-4,     -1e-4};
    for (const double d : {2.0, -2.0})
        for (const bool reversed : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "d " << d << " reversed " << reversed);
            LoopPtr source = noisyOutline({80, 21, false, false, reversed});
            GeoLoopUpdateBox(source.get());
            GeoOffsetSourceGrid grid(source.get(), d, nullptr);
            int mismatches = 0;
            for (GeoListNode* n = source->edges->first; n; n = n->next)
            {
                auto* e = static_cast<GeoEdge*>(n->data);
                GeoPoint s{}, t{}, m{}, u{};
                GeoEdgeStartPointTangent(e, &s, &t);
                GeoEdgeMidPoint(e, &m);
                if (!GeoVectorNormalize(t, &u))
                    continue;
                for (const GeoPoint f : {s, m})
                    for (const double off : offs)
                        for (const GeoPoint q :
                             {GeoPoint{f.x + (d + off) * u.y, f.y - (d + off) * u.x},
                              GeoPoint{f.x + d * u.y + off * u.x, f.y - d * u.x + off * u.y}})
                        {
                            const bool want = windowRule(source.get(), d, nullptr, q);
                            if (grid.Valid(q) != want && ++mismatches <= 5)
                                ADD_FAILURE() << "at (" << q.x << ", " << q.y << "): rule " << want;
                        }
            }
            EXPECT_EQ(mismatches, 0);
        }
}

TEST_F(OffsetValidityGrid, PointsFarOutsideMeetNoEdge)
{
    // Far beyond any cell index the grid could hold: no edge is near, so round corners give
    // no offset point and sharp ones leave it to the whole source.
    LoopPtr source = noisyOutline({60, 3, true, false, false});
    GeoLoopUpdateBox(source.get());
    GeoOffsetOptions* sharp = GeoOffsetOptionsSetCorners(nullptr, 1);
    GeoOffsetSourceGrid round(source.get(), 2.0, nullptr), pointed(source.get(), 2.0, sharp);
    for (const GeoPoint q : {GeoPoint{1e300, 0}, GeoPoint{-4e19, 3e19}, GeoPoint{0, -1e200}})
    {
        EXPECT_FALSE(round.Valid(q));
        EXPECT_EQ(pointed.Valid(q), GeoOffsetPointIsValid(source.get(), 2.0, sharp, q));
    }
    GeoOffsetOptionsFree(sharp);
}

// 300 cells, 1500 items spread over them in a scrambled order; the hint of one cell makes
// the table grow several times over while it is filled.
template <class Runs> void expectCellsKeepTheirItemsInOrder()
{
    std::mt19937 rng(11);
    std::vector<std::pair<uint64_t, uint32_t>> pairs;
    std::vector<std::vector<uint32_t>> want(300);
    for (uint32_t i = 0; i < 1500; ++i)
    {
        const int cell = int(rng() % 300);
        pairs.push_back({GeoCellRuns::Key(cell % 17 - 8, cell / 17 - 9), i});
        want[cell].push_back(i);
    }
    for (size_t hint : {size_t(1), size_t(0), size_t(5000)})
    {
        SCOPED_TRACE(testing::Message() << "hint " << hint);
        Runs runs;
        runs.Build(pairs, hint);
        for (int cell = 0; cell < 300; ++cell)
        {
            std::vector<uint32_t> got;
            runs.ForEach(GeoCellRuns::Key(cell % 17 - 8, cell / 17 - 9),
                         [&](uint32_t i) { got.push_back(i); });
            EXPECT_EQ(got, want[cell]) << "cell " << cell;
        }
        int stray = 0;
        runs.ForEach(GeoCellRuns::Key(100, 100), [&](uint32_t) { ++stray; });
        EXPECT_EQ(stray, 0);
    }
}

TEST(OffsetCellRuns, CellsKeepTheirItemsInOrderWhenTheTableGrows)
{
    expectCellsKeepTheirItemsInOrder<GeoCellRuns>();
}

TEST(OffsetCellRuns, CompactCellsKeepTheirItemsInOrderWhenTheTableGrows)
{
    expectCellsKeepTheirItemsInOrder<GeoCellRunsCompact>();
}

// Runs of cells whose coordinates share their low bits, met by turns, so that the table of
// the cells met lately keeps losing them; a cell met again after that still gets its items.
TEST(OffsetCellRuns, CompactCellsFindCellsTheRecentTableForgot)
{
    std::vector<std::pair<uint64_t, uint32_t>> pairs;
    std::vector<std::vector<uint32_t>> want(6);
    for (uint32_t i = 0; i < 600; ++i)
    {
        const int cell = int(i % 6);
        pairs.push_back({GeoCellRuns::Key(8 * cell - 16, 8 * (cell % 3)), i});
        want[cell].push_back(i);
    }
    GeoCellRunsCompact runs;
    runs.Build(pairs);
    for (int cell = 0; cell < 6; ++cell)
    {
        const GeoCellRuns::Run r = runs.Find(GeoCellRuns::Key(8 * cell - 16, 8 * (cell % 3)));
        std::vector<uint32_t> got;
        for (uint32_t j = r.begin; j < r.begin + r.count; ++j)
            got.push_back(runs.Item(j));
        EXPECT_EQ(got, want[cell]) << "cell " << cell;
    }
}

TEST(OffsetCellRuns, CompactCellsBuildNothingPastTheirMostPairs)
{
    // 40 pairs over 5 cells; emit stops where add says so.
    auto emit = [](auto&& add)
    {
        for (uint32_t i = 0; i < 40; ++i)
            if (!add(GeoCellRuns::Key(int(i % 5), -int(i % 5)), i))
                return;
    };
    const struct
    {
        size_t most;
        bool built;
    } cases[] = {{0, false}, {39, false}, {40, true}, {41, true}, {SIZE_MAX, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "most " << c.most);
        GeoCellRunsCompact runs;
        EXPECT_EQ(runs.BuildFrom(emit, 1, c.most), c.built);
        for (int cell = 0; cell < 5; ++cell)
        {
            const GeoCellRuns::Run r = runs.Find(GeoCellRuns::Key(cell, -cell));
            EXPECT_EQ(r.count, c.built ? 8u : 0u) << "cell " << cell;
            for (uint32_t j = 0; j < r.count; ++j)
                EXPECT_EQ(runs.Item(r.begin + j), uint32_t(cell + 5 * j));
        }
    }
}

// Spans as an outline's grown boxes give them: mostly the one before again, now and then
// one of more cells than are kept of the span before, or one whose cells the table of the
// cells met lately keeps losing; built from spans or from their pairs, and cut off at any
// number of pairs, the runs are the same.
TEST(OffsetCellRuns, CompactCellsFromSpansAsFromTheirPairs)
{
    struct Span
    {
        int64_t x0, x1, y0, y1;
    };
    std::mt19937 rng(29);
    std::vector<Span> spans;
    Span at{0, 1, 0, 0};
    for (int i = 0; i < 3000; ++i)
    {
        const unsigned roll = rng() % 20;
        if (roll < 12 && !spans.empty())
            at = spans.back();
        else if (roll < 17)
        {
            const int64_t x = at.x0 + int64_t(rng() % 3) - 1, y = at.y0 + int64_t(rng() % 3) - 1;
            at = {x, x + int64_t(rng() % 2), y, y + int64_t(rng() % 2)};
        }
        else if (roll < 19)
            at = {at.x0, at.x0 + 4, at.y0, at.y0 + 3}; // 20 cells
        else
        {
            const int64_t x = 8 * int64_t(rng() % 5) - 16;
            at = {x, x, -8, -8};
        }
        spans.push_back(at);
    }
    size_t pairs = 0;
    Span around = spans[0]; // and a cell more on every side, which holds nothing
    for (const Span& s : spans)
    {
        pairs += size_t((s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1));
        around = {std::min(around.x0, s.x0 - 1), std::max(around.x1, s.x1 + 1), std::min(around.y0, s.y0 - 1),
                  std::max(around.y1, s.y1 + 1)};
    }
    auto fromSpans = [&](auto&& add)
    {
        for (uint32_t i = 0; i < spans.size(); ++i)
            if (!add(i, spans[i].x0, spans[i].x1, spans[i].y0, spans[i].y1))
                return;
    };
    auto fromPairs = [&](auto&& add)
    {
        for (uint32_t i = 0; i < spans.size(); ++i)
            for (int64_t y = spans[i].y0; y <= spans[i].y1; ++y)
                for (int64_t x = spans[i].x0; x <= spans[i].x1; ++x)
                    if (!add(GeoCellRuns::Key(x, y), i))
                        return;
    };
    for (const size_t most : {size_t(0), size_t(1), pairs / 2, pairs - 1, pairs, SIZE_MAX})
    {
        SCOPED_TRACE(testing::Message() << "most " << most);
        GeoCellRunsCompact a, b;
        const bool built = a.BuildFromSpans(fromSpans, 4, most);
        ASSERT_EQ(built, b.BuildFrom(fromPairs, 4, most));
        EXPECT_EQ(built, most >= pairs);
        uint32_t nearA = 0, nearB = 0;
        for (int64_t x = around.x0; x <= around.x1; ++x)
            for (int64_t y = around.y0; y <= around.y1; ++y)
            {
                const uint64_t key = GeoCellRuns::Key(x, y);
                const GeoCellRuns::Run ra = a.FindNear(key, &nearA), rb = b.FindNear(key, &nearB);
                ASSERT_EQ(ra.count, rb.count) << x << " " << y;
                EXPECT_EQ(ra.begin, rb.begin) << x << " " << y;
                EXPECT_EQ(nearA, nearB) << x << " " << y;
                for (uint32_t j = 0; j < ra.count; ++j)
                    EXPECT_EQ(a.Item(ra.begin + j), b.Item(rb.begin + j)) << x << " " << y;
            }
    }
}

TEST(OffsetCellRuns, CompactCellsFoundNearAsAnywhere)
{
    // Cells met in a scrambled order, asked from every cell number about the one found
    // last, from past the last number, and for cells that hold nothing.
    std::mt19937 rng(17);
    std::vector<std::pair<uint64_t, uint32_t>> pairs;
    for (uint32_t i = 0; i < 400; ++i)
        pairs.push_back({GeoCellRuns::Key(int(rng() % 9) - 4, int(rng() % 7) - 3), i});
    GeoCellRunsCompact runs;
    runs.Build(pairs);
    for (int x = -5; x <= 5; ++x)
        for (int y = -4; y <= 4; ++y)
            for (const uint32_t from : {0u, 1u, 30u, 61u, 62u, 63u, 64u, 1000u})
            {
                const uint64_t key = GeoCellRuns::Key(x, y);
                const GeoCellRuns::Run want = runs.Find(key);
                uint32_t near = from;
                const GeoCellRuns::Run got = runs.FindNear(key, &near);
                EXPECT_EQ(got.begin, want.begin) << x << " " << y << " from " << from;
                EXPECT_EQ(got.count, want.count) << x << " " << y << " from " << from;
                if (want.count)
                {
                    // the cell found is where the next asking starts
                    uint32_t again = near;
                    EXPECT_EQ(runs.FindNear(key, &again).begin, want.begin);
                    EXPECT_EQ(again, near);
                }
            }
}

// The inline forms the inner loops use give the general evaluation's bits.
TEST(OffsetCellRuns, BlockArrayKeepsItsItemsAcrossBlocks)
{
    // Four-byte items, 65536 to a block, or 6144 to one of exactly 24 KiB: sizes about one
    // and several blocks, grown, cut back and grown again.
    auto check = [](auto a, size_t block)
    {
        for (const size_t n : {size_t(0), size_t(1), block - 1, block, block + 1, 3 * block + 5})
        {
            SCOPED_TRACE(testing::Message() << "block " << block << " n " << n);
            a.clear();
            for (size_t i = 0; i < n; ++i)
                a.push_back(uint32_t(7 * i));
            ASSERT_EQ(a.size(), n);
            const size_t half = n / 2;
            a.truncate(half);
            ASSERT_EQ(a.size(), half);
            for (size_t i = half; i < n + 3; ++i)
                a.push_back(uint32_t(5 * i));
            ASSERT_EQ(a.size(), n + 3);
            size_t wrong = 0;
            for (size_t i = 0; i < a.size(); ++i)
                wrong += a[i] != uint32_t(i < half ? 7 * i : 5 * i);
            EXPECT_EQ(wrong, 0u);
            a.assign(n, 9);
            size_t visited = 0, unlike = 0;
            a.ForEach([&](uint32_t v) { ++visited, unlike += v != 9; });
            EXPECT_EQ(visited, n);
            EXPECT_EQ(unlike, 0u);
        }
    };
    check(GeoBlockArray<uint32_t>{}, 65536);
    check(GeoBlockArray<uint32_t, (size_t(24) << 10), true>{}, 6144);
}

// Items pushed after the array was filled, sized, partly released or moved go after the
// ones there, each in its own place.
TEST(OffsetCellRuns, BlockArrayPushesOnAfterEveryReshaping)
{
    using Array = GeoBlockArray<uint32_t, (size_t(24) << 10), true>;
    const size_t block = 6144;
    auto expectItems = [](const Array& a, const std::vector<uint32_t>& want)
    {
        ASSERT_EQ(a.size(), want.size());
        size_t wrong = 0;
        for (size_t i = 0; i < want.size(); ++i)
            wrong += a[i] != want[i];
        EXPECT_EQ(wrong, 0u);
    };
    for (const size_t n : {size_t(0), size_t(1), block - 1, block, 2 * block + 3})
    {
        SCOPED_TRACE(testing::Message() << "n " << n);
        std::vector<uint32_t> want(n, 4);
        Array a;
        a.assign(n, 4);
        for (size_t i = 0; i < block + 2; ++i)
        {
            a.push_back(uint32_t(i));
            want.push_back(uint32_t(i));
        }
        expectItems(a, want);

        Array b;
        b.resize(n);
        for (size_t i = 0; i < n; ++i)
            b[i] = uint32_t(3 * i);
        want.assign(n, 0);
        for (size_t i = 0; i < n; ++i)
            want[i] = uint32_t(3 * i);
        for (size_t i = 0; i < 5; ++i)
        {
            b.push_back(uint32_t(100 + i));
            want.push_back(uint32_t(100 + i));
        }
        expectItems(b, want);

        // moved, then grown on: the items before stay, the new ones follow
        Array c = std::move(b);
        for (size_t i = 0; i < block; ++i)
        {
            c.push_back(uint32_t(7 * i + 1));
            want.push_back(uint32_t(7 * i + 1));
        }
        expectItems(c, want);

        // the blocks before the end released: the items after them still read back
        Array d;
        for (size_t i = 0; i < n; ++i)
            d.push_back(uint32_t(i));
        d.releaseBefore(n);
        for (size_t i = 0; i < block + 1; ++i)
            d.push_back(uint32_t(9 * i));
        ASSERT_EQ(d.size(), n + block + 1);
        size_t wrong = 0;
        for (size_t i = 0; i < block + 1; ++i)
            wrong += d[n + i] != uint32_t(9 * i);
        EXPECT_EQ(wrong, 0u);
    }
}

TEST(OffsetInlineEvaluation, MatchesTheGeneralEvaluationToTheBit)
{
    std::mt19937 rng(5);
    auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * (rng() / 4294967296.0); };
    for (int i = 0; i < 2000; ++i)
    {
        const GeoPoint a{uniform(-1e3, 1e3), uniform(-1e3, 1e3)};
        const GeoPoint b{a.x + uniform(-50, 50), a.y + uniform(-50, 50)};
        const GeoPoint q{a.x + uniform(-80, 80), a.y + uniform(-80, 80)};
        const double bulge = uniform(-2, 2);
        SCOPED_TRACE(testing::Message() << "case " << i);

        // the foot on a line
        CurvePtr line(GeoLineNew(a, b));
        GeoParam p{};
        GeoPoint f{}, g{};
        GeoCurveLocatePoint(line.get(), q, &p, &f);
        EXPECT_EQ(std::bit_cast<uint64_t>(p.t),
                  std::bit_cast<uint64_t>(GeoPointProjectOnSegment(q, a, b, &g)));
        EXPECT_TRUE(sameBits(f, g));

        // the foot of a bulge projection
        const GeoBulgeSegment s = GeoBulgeFromPoints(a, bulge, b);
        double t = 0;
        if (GeoBulgeProject(&s, q, &t, &f))
        {
            GeoBulgePoint(&s, t, &g, nullptr);
            EXPECT_TRUE(sameBits(f, g));
        }

        // point and tangent of an arc over both halves, alone and together
        CurvePtr arc(GeoArcFromBulge(a, b, bulge));
        if (!arc)
            continue;
        for (double u : {0.0, uniform(0, 1), 1.0, uniform(1, 2)})
        {
            GeoParam at{u, 0, 0};
            GeoCurveFixIndex(arc.get(), &at);
            GeoPoint out[2], point{}, tangent{}, only{};
            ASSERT_TRUE(GeoCurveEvaluate(arc.get(), &at, 1, out));
            ASSERT_TRUE(GeoCurveEvalTangent(arc.get(), &at, &point, &tangent));
            EXPECT_TRUE(sameBits(point, out[0])) << "u " << u;
            EXPECT_TRUE(sameBits(tangent, out[1])) << "u " << u;
            ASSERT_TRUE(GeoCurveEvalTangent(arc.get(), &at, nullptr, &only));
            EXPECT_TRUE(sameBits(only, out[1])) << "u " << u;
        }
    }
}

} // namespace
