// The crossing search over many edges finds every crossing pair: seeded random segments in
// general position, with runs of boxes of one left side, zero-width boxes and an outlier
// far away, checked against a test of all pairs.
#include "TopologyHelpers.h"

#include "geokernel/GeoCrossing.h"
#include "geokernel/GeoLoopBuild.h"
#include "geokernel/GeoOffsetChains.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <random>
#include <vector>

using namespace topo;

namespace
{

struct ListOnly
{
    void operator()(GeoList* l) const { GeoListDelete(l); }
};
// A list of loops owned elsewhere.
using LoopRefs = std::unique_ptr<GeoList, ListOnly>;

struct Segment
{
    GeoPoint a, b;
};

double orient(GeoPoint p, GeoPoint q, GeoPoint r)
{
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
}

// 1 for a proper crossing, 0 for none, -1 where the pair is too near a degenerate one.
int crosses(const Segment& s, const Segment& t)
{
    const double o[4] = {orient(s.a, s.b, t.a), orient(s.a, s.b, t.b), orient(t.a, t.b, s.a),
                         orient(t.a, t.b, s.b)};
    for (double v : o)
        if (std::fabs(v) < 1e-3)
            return -1;
    return (o[0] > 0) != (o[1] > 0) && (o[2] > 0) != (o[3] > 0) ? 1 : 0;
}

TEST(CrossingSweep, ManySegmentsFindEveryCrossing)
{
    GeoToleranceScope restore;
    GeoSetToleranceFactor(10);
    GeoSetTolerance(1e-12);
    for (const unsigned seed : {3u, 41u, 977u, 4u, 42u, 978u})
    {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<Segment> segments;
        auto tryAdd = [&](Segment s)
        {
            for (const Segment& t : segments)
                if (crosses(s, t) < 0)
                    return;
            segments.push_back(s);
        };
        while (segments.size() < 420)
        {
            const GeoPoint a{100 * unit(rng), 100 * unit(rng)};
            const double angle = 6.283185307179586 * unit(rng), length = 1 + 12 * unit(rng);
            tryAdd({a, {a.x + length * std::cos(angle), a.y + length * std::sin(angle)}});
        }
        // boxes of one left side: vertical segments and segments starting on one line
        for (int i = 0; i < 60; ++i)
        {
            const double x = 20.0 + 20 * (i % 3), y = 100 * unit(rng);
            tryAdd({{x, y}, {x, y + 2 + 8 * unit(rng)}});
            tryAdd({{50, y}, {50 + 10 * unit(rng), y + 10 * (unit(rng) - 0.5)}});
        }
        if (seed % 2)
            tryAdd({{1e5, 0}, {1e5 + 1, 1}}); // far out: most buckets stay empty
        ASSERT_GT(segments.size(), 256u);

        std::vector<LoopPtr> loops;
        LoopRefs list(GeoListNew());
        for (const Segment& s : segments)
        {
            loops.emplace_back(polygonLoop({s.a, s.b}, false));
            GeoListAppend(list.get(), loops.back().get());
        }
        const int made = GeoLoopListCrossings(list.get(), false, false);
        int expected = 0;
        for (size_t i = 0; i < segments.size(); ++i)
        {
            int here = 0;
            for (size_t j = 0; j < segments.size(); ++j)
                if (j != i && crosses(segments[i], segments[j]) == 1)
                    ++here;
            expected += here;
            EXPECT_EQ(GeoListCount(loops[i]->crossings), here) << "seed " << seed << " segment " << i;
        }
        EXPECT_EQ(made, expected / 2) << "seed " << seed;
        for (const LoopPtr& l : loops)
            GeoLoopFreeCrossings(l.get());
    }
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Where an edge lies in a list of loops: loop and edge position.
std::map<const GeoEdge*, std::pair<int, int>> edgePlaces(const GeoList* loops)
{
    std::map<const GeoEdge*, std::pair<int, int>> at;
    int li = 0;
    for (GeoListNode* ln = loops->first; ln; ln = ln->next, ++li)
    {
        int ei = 0;
        for (GeoListNode* n = static_cast<GeoLoop*>(ln->data)->edges->first; n; n = n->next, ++ei)
            at[static_cast<const GeoEdge*>(n->data)] = {li, ei};
    }
    return at;
}

// The crossing lists of two copies of one list of loops are the same record by record, to
// the bit, partners included. Returns how many records there are.
int expectSameCrossings(const GeoList* a, const GeoList* b)
{
    const auto atA = edgePlaces(a), atB = edgePlaces(b);
    int records = 0;
    for (GeoListNode *la = a->first, *lb = b->first; la && lb; la = la->next, lb = lb->next)
    {
        const GeoList* ca = static_cast<GeoLoop*>(la->data)->crossings;
        const GeoList* cb = static_cast<GeoLoop*>(lb->data)->crossings;
        EXPECT_EQ(GeoListCount(ca), GeoListCount(cb));
        if (GeoListCount(ca) != GeoListCount(cb))
            return records;
        for (GeoListNode *x = ca ? ca->first : nullptr, *y = cb ? cb->first : nullptr; x && y;
             x = x->next, y = y->next, ++records)
        {
            const auto* r = static_cast<const GeoCrossing*>(x->data);
            const auto* s = static_cast<const GeoCrossing*>(y->data);
            const bool same = atA.at(r->edge) == atB.at(s->edge) && sameBits(r->param.t, s->param.t) &&
                              r->param.index == s->param.index && r->param.spare == s->param.spare &&
                              sameBits(r->point.x, s->point.x) && sameBits(r->point.y, s->point.y) &&
                              r->flags == s->flags && r->reserved == s->reserved &&
                              !r->partner == !s->partner &&
                              (!r->partner || (atA.at(r->partner->edge) == atB.at(s->partner->edge) &&
                                               sameBits(r->partner->param.t, s->partner->param.t) &&
                                               r->partner->partner == r && s->partner->partner == s));
            if (!same)
            {
                ADD_FAILURE() << "records differ at " << r->point.x << ", " << r->point.y;
                return records;
            }
        }
    }
    return records;
}

// The raw offset chains of a noisy circle (see noisyCircleLoop) by d.
struct ChainCase
{
    int n;
    unsigned seed;
    bool closed, clockwise;
    double d;
};

// The fast search against the plain one on two copies of a case's chains, `rounds` times
// (from the second on, on lists that already hold records).
void expectFastSearchOfChainsIsPlain(const ChainCase& c, int rounds)
{
    SCOPED_TRACE(testing::Message() << "n " << c.n << " seed " << c.seed);
    LoopPtr source(noisyCircleLoop(c.n, c.seed, c.closed, c.clockwise));
    ChainListPtr fast(rawOffsetChains(source.get(), c.d)), plain(rawOffsetChains(source.get(), c.d));
    ASSERT_TRUE(fast && plain);
    for (int round = 0; round < rounds; ++round)
    {
        EXPECT_EQ(GeoLoopListCrossings(fast.get(), true, source->closed),
                  GeoLoopListCrossingsPlain(plain.get(), true, source->closed));
        EXPECT_GT(expectSameCrossings(fast.get(), plain.get()), c.n / 10);
    }
}

TEST(CrossingSweep, FastSearchGivesTheRecordsOfThePlainSweep)
{
    // Raw offset chains: consecutive lines and arcs meeting at their joints, the junctions
    // of chains, crossings all along; a second search on lists that already hold records.
    GeoToleranceScope restore(1e-6, 10000);
    const ChainCase cases[] = {
        {300, 1, true, false, 5}, {2000, 3, true, false, 1.5}, {400, 5, false, false, 5},
        {400, 6, false, true, 3}, {1500, 7, true, true, 40},
    };
    for (const ChainCase& c : cases)
        expectFastSearchOfChainsIsPlain(c, 2);
    // Many loops, no self pairs: overlapping squares and triangles.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> pos(0, 60), size(1, 8);
    std::vector<LoopPtr> loops;
    LoopRefs fast(GeoListNew()), plain(GeoListNew());
    for (int i = 0; i < 400; ++i)
    {
        const double x = pos(rng), y = pos(rng), w = size(rng), h = size(rng);
        for (GeoList* list : {fast.get(), plain.get()})
        {
            loops.emplace_back(i % 2 ? polygonLoop({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}})
                                     : polygonLoop({{x, y}, {x + w, y + 0.3 * h}, {x + 0.2 * w, y + h}}));
            GeoListAppend(list, loops.back().get());
        }
    }
    EXPECT_EQ(GeoLoopListCrossings(fast.get(), false, false),
              GeoLoopListCrossingsPlain(plain.get(), false, false));
    EXPECT_GT(expectSameCrossings(fast.get(), plain.get()), 400);
    for (const LoopPtr& l : loops)
        GeoLoopFreeCrossings(l.get());
}

TEST(CrossingSweep, FastSearchOverHalfAMillionEdgesGivesTheRecordsOfThePlainSweep)
{
    // Enough edges for the sweep to hold its order in several runs at a time: the pairs
    // across the runs' borders are found as well.
    GeoToleranceScope restore(1e-6, 10000);
    expectFastSearchOfChainsIsPlain({400000, 9, true, false, 5}, 1);
}

// A closed loop of n points at angles step * 2 pi i / n, their radii r + wobble sin(waves
// 2 pi i / n + phase).
LoopPtr wavyLoop(int n, int step, double r, double wobble, int waves, double phase)
{
    std::vector<GeoPoint> points;
    for (int i = 0; i < n; ++i)
    {
        const double a = 2 * std::numbers::pi * i / n;
        const double radius = r + wobble * std::sin(waves * a + phase);
        points.push_back({radius * std::cos(step * a), radius * std::sin(step * a)});
    }
    std::vector<GeoCurve*> lines;
    for (int i = 0; i < n; ++i)
        lines.push_back(GeoLineNew(points[size_t(i)], points[size_t((i + 1) % n)]));
    return LoopPtr(loopOf(lines));
}

TEST(CrossingSweep, LongRunsOfRecordsGoInAsInThePlainSweep)
{
    // Loops with hundreds to thousands of records each, found in the order of the pairs and
    // not of the runs: a star crossing itself at every edge, two wobbly circles crossing each
    // other all round (also with a vertex of each on the other), a loop crossing many small
    // ones; a second search on lists that already hold records.
    GeoToleranceScope restore(1e-6, 10000);
    struct Case
    {
        const char* name;
        std::vector<std::vector<double>> loops; // n, step, r, wobble, waves, phase
        bool selfPairs;
    };
    const Case cases[] = {
        {"star", {{4001, 2, 1000, 3, 2000, 1.5707963267948966}}, true},
        {"wobbly circles", {{3000, 1, 100, 2, 700, 0}, {2800, 1, 100, 2, 650, 1}}, false},
        {"wobbly circles meeting at vertices",
         {{2000, 1, 100, 2, 500, 0}, {2000, 1, 100, 2, 500, 3.14159}},
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<LoopPtr> loops;
        LoopRefs fast(GeoListNew()), plain(GeoListNew());
        for (GeoList* list : {fast.get(), plain.get()})
            for (const std::vector<double>& l : c.loops)
            {
                loops.push_back(wavyLoop(int(l[0]), int(l[1]), l[2], l[3], int(l[4]), l[5]));
                GeoListAppend(list, loops.back().get());
            }
        for (int round = 0; round < 2; ++round)
        {
            EXPECT_EQ(GeoLoopListCrossings(fast.get(), c.selfPairs, true),
                      GeoLoopListCrossingsPlain(plain.get(), c.selfPairs, true));
            EXPECT_GT(expectSameCrossings(fast.get(), plain.get()), 1000);
        }
        for (const LoopPtr& l : loops)
            GeoLoopFreeCrossings(l.get());
    }
    // one loop through many small ones
    std::vector<LoopPtr> loops;
    LoopRefs fast(GeoListNew()), plain(GeoListNew());
    for (GeoList* list : {fast.get(), plain.get()})
    {
        loops.push_back(wavyLoop(2000, 1, 100, 1, 300, 0));
        GeoListAppend(list, loops.back().get());
        for (int i = 0; i < 300; ++i)
        {
            const double a = 2 * std::numbers::pi * i / 300;
            const GeoPoint m{100 * std::cos(a), 100 * std::sin(a)};
            loops.emplace_back(
                polygonLoop({{m.x - 0.4, m.y - 0.4}, {m.x + 0.4, m.y - 0.4}, {m.x, m.y + 0.5}}));
            GeoListAppend(list, loops.back().get());
        }
    }
    EXPECT_EQ(GeoLoopListCrossings(fast.get(), true, false),
              GeoLoopListCrossingsPlain(plain.get(), true, false));
    EXPECT_GT(expectSameCrossings(fast.get(), plain.get()), 600);
    for (const LoopPtr& l : loops)
        GeoLoopFreeCrossings(l.get());
}

// The crossings of open two-point loops, the first half's before the second's, found by the
// fast search and by the plain sweep, which must agree record for record: the fast search's
// count.
int crossingsSweptAsPlain(const std::vector<Segment>& first, const std::vector<Segment>& second)
{
    std::vector<LoopPtr> loops;
    LoopRefs fast(GeoListNew()), plain(GeoListNew());
    for (GeoList* list : {fast.get(), plain.get()})
        for (const std::vector<Segment>* half : {&first, &second})
            for (const Segment& s : *half)
            {
                loops.emplace_back(polygonLoop({s.a, s.b}, false));
                GeoListAppend(list, loops.back().get());
            }
    const int made = GeoLoopListCrossings(fast.get(), false, false);
    EXPECT_EQ(made, GeoLoopListCrossingsPlain(plain.get(), false, false));
    expectSameCrossings(fast.get(), plain.get());
    for (const LoopPtr& l : loops)
        GeoLoopFreeCrossings(l.get());
    return made;
}

TEST(CrossingSweep, BoxesMeetingWithinTheMarginFarOutAreFound)
{
    // Pairs of segments a fraction of the point tolerance apart, side by side and end on,
    // far from the origin, where coordinates lie between floats a tolerance or so apart:
    // the fast search keeps every pair the plain sweep tests.
    GeoToleranceScope restore(1e-6, 10000);
    const double P = GeoTolP();
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> pos(0, 2000), gap(0.2, 1.4), len(2, 6);
    std::vector<Segment> first, second;
    for (int i = 0; i < 300; ++i)
    {
        const double x = 3e5 + pos(rng), y = 7e4 + pos(rng), g = gap(rng) * P, l = len(rng);
        first.push_back({{x, y}, i % 2 ? GeoPoint{x + l, y} : GeoPoint{x, y + l}});
        second.push_back(i % 2 ? Segment{{x + 0.5 * l, y + g}, {x + 2 * l, y + g}}
                               : Segment{{x + g, y + 0.5 * l}, {x + g, y + 2 * l}});
    }
    // the two of a pair apart in the list, so that the sweep is what pairs them
    EXPECT_GT(crossingsSweptAsPlain(first, second), 100);
}

TEST(CrossingSweep, BoxesApartByMoreThanTheMarginFarOutStayApart)
{
    // Long segments end on to short ones just past their ends, far from the origin, where
    // the floats of their boxes overlap, by up to two float steps less the gap: the long
    // one's carrier meets the short one within the parameter tolerance, so a pair let
    // through when its boxes are more than the margin apart would give a record the plain
    // sweep does not.
    GeoToleranceScope restore(1e-6, 10000);
    const double P = GeoTolP(), length = 4 * P / GeoTolT();
    const double gaps[] = {0.5, 0.9, 1.1, 1.5, 1.9}; // times P; apart from 1 on
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> part(0, 1);
    std::vector<Segment> longs, shorts;
    int meeting = 0;
    for (int i = 0; i < 300; ++i)
    {
        const double g = gaps[i % 5] * P, x = 3e5 + 10 * i + part(rng), y = 7e4 + 10 * i;
        longs.push_back({{x - length, y}, {x, y}});
        shorts.push_back({{x + g, y - 1}, {x + g, y + 1}});
        meeting += g < P ? 1 : 0;
    }
    EXPECT_EQ(crossingsSweptAsPlain(longs, shorts), meeting);
}

TEST(CrossingSweep, JointShortcutGivesTheRecordsOfTheFullTests)
{
    // At the kernel's own fine tolerances the line and arc at a tangent joint cut the
    // circle twice a hair apart, far more than the joint's box: the plain search
    // intersects every such pair in full, the fast one decides most of them beforehand.
    GeoToleranceScope restore;
    const ChainCase cases[] = {
        {3000, 21, true, false, 5},  {3000, 22, true, true, 0.7},   {2000, 23, false, false, 40},
        {20000, 24, true, false, 5}, {1000, 25, false, true, 1e-3},
    };
    for (const ChainCase& c : cases)
        expectFastSearchOfChainsIsPlain(c, 1);
}

TEST(CrossingSweep, LoopBoxesTurnPairsAwayWhateverTheirEdges)
{
    // Two crossing squares among far-off fillers (none, or enough for the bucketed sweep):
    // the loops' boxes are taken as they are, so a square whose box lies apart from the
    // other's, its edges' boxes outside it, gets no records, found fast or plain.
    GeoToleranceScope restore(1e-6, 10000);
    struct BoxCase
    {
        const char* name;
        GeoBox box; // the second square's, which runs over 5 .. 15
        int records;
    } const boxes[] = {
        {"as made", {5, 5, 15, 15}, 2},        {"moved up", {5, 105, 15, 115}, 0},
        {"moved right", {105, 5, 115, 15}, 0}, {"shrunk to the far corner", {14.5, 14.5, 15, 15}, 0},
        {"grown", {-50, -50, 50, 50}, 2},
    };
    for (const BoxCase& c : boxes)
        for (const int fillers : {0, 300})
            for (const bool selfPairs : {false, true})
                for (const bool plain : {false, true})
                {
                    SCOPED_TRACE(testing::Message()
                                 << c.name << ", " << fillers << " fillers"
                                 << (selfPairs ? ", self pairs" : "") << (plain ? ", plain" : ""));
                    std::vector<LoopPtr> loops;
                    LoopRefs list(GeoListNew());
                    loops.emplace_back(squareLoop(0, 0, 10));
                    loops.emplace_back(squareLoop(5, 5, 10));
                    loops.back()->box = c.box;
                    for (int i = 0; i < fillers; ++i)
                        loops.emplace_back(squareLoop(1000 + 3 * i, 1000, 1));
                    for (const LoopPtr& l : loops)
                        GeoListAppend(list.get(), l.get());
                    const int made = plain ? GeoLoopListCrossingsPlain(list.get(), selfPairs, false)
                                           : GeoLoopListCrossings(list.get(), selfPairs, false);
                    EXPECT_EQ(made, c.records);
                    EXPECT_EQ(GeoListCount(loops[0]->crossings), c.records);
                    EXPECT_EQ(GeoListCount(loops[1]->crossings), c.records);
                    for (const LoopPtr& l : loops)
                        GeoLoopFreeCrossings(l.get());
                }
}

TEST(CrossingSweep, VertexDuplicatesGoAsInThePlainSweep)
{
    // Diagonals through two corners of squares: each corner is found with both of its edges
    // and one of the two pairs goes. With the diagonals first in the list their records are
    // on lists made before the squares' duplicates are marked.
    GeoToleranceScope restore(1e-6, 10000);
    for (const bool diagonalsFirst : {false, true})
    {
        SCOPED_TRACE(diagonalsFirst ? "diagonals first" : "squares first");
        std::vector<LoopPtr> loops;
        LoopRefs fast(GeoListNew()), plain(GeoListNew());
        for (int part = 0; part < 2; ++part)
            for (int i = 0; i < 80; ++i)
            {
                const double x = 2.0 * i;
                for (GeoList* list : {fast.get(), plain.get()})
                {
                    if ((part == 0) == diagonalsFirst)
                        loops.emplace_back(polygonLoop({{x - 0.5, -0.5}, {x + 1.5, 1.5}}, false));
                    else
                        loops.emplace_back(squareLoop(x, 0, 1));
                    GeoListAppend(list, loops.back().get());
                }
            }
        EXPECT_EQ(GeoLoopListCrossings(fast.get(), false, false), 160);
        EXPECT_EQ(GeoLoopListCrossingsPlain(plain.get(), false, false), 160);
        EXPECT_EQ(expectSameCrossings(fast.get(), plain.get()), 320);
        for (const LoopPtr& l : loops)
            GeoLoopFreeCrossings(l.get());
    }
}

} // namespace
