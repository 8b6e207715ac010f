// Trimming of raw offset chains: crossings judged against the source, chain ends, the
// kept sections chained into loops.
#include "TopologyHelpers.h"

#include "geokernel/GeoCrossing.h"
#include "geokernel/GeoLoopBuild.h"
#include "geokernel/GeoLoopOffset.h"
#include "geokernel/GeoOffsetChains.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

using namespace topo;

namespace
{

class OffsetTrim : public ::testing::Test
{
protected:
    GeoToleranceScope restore{1e-6, 10000};
};

GeoCrossing* crossingAt(const GeoLoop* loop, int i)
{
    GeoListNode* n = loop->crossings ? loop->crossings->first : nullptr;
    while (i-- > 0 && n)
        n = n->next;
    return n ? static_cast<GeoCrossing*>(n->data) : nullptr;
}

TEST_F(OffsetTrim, InwardRectangleKeepsTheStretchBetweenCrossings)
{
    // A clockwise 10 x 6 rectangle, offset by 1 to the right of its running (inwards): the
    // four offset lines, each as long as its side, cross their neighbours 1 from the ends.
    LoopPtr source(polygonLoop({{0, 0}, {0, 6}, {10, 6}, {10, 0}}));
    ChainListPtr chains(GeoListNew());
    GeoListAppend(chains.get(), polygonLoop({{1, 0}, {1, 6}}, false));
    GeoListAppend(chains.get(), polygonLoop({{0, 5}, {10, 5}}, false));
    GeoListAppend(chains.get(), polygonLoop({{9, 6}, {9, 0}}, false));
    GeoListAppend(chains.get(), polygonLoop({{10, 1}, {0, 1}}, false));
    ASSERT_TRUE(GeoOffsetTrim(source.get(), 1, nullptr, chains.get()));
    for (GeoListNode* n = chains->first; n; n = n->next)
    {
        // An end crossing, the two crossings with the neighbours, an end crossing; only
        // the stretch between the middle two is kept.
        auto* chain = static_cast<GeoLoop*>(n->data);
        ASSERT_EQ(GeoListCount(chain->crossings), 4);
        EXPECT_FALSE(GeoSectionKeepOffset(crossingAt(chain, 0), crossingAt(chain, 1)));
        EXPECT_TRUE(GeoSectionKeepOffset(crossingAt(chain, 1), crossingAt(chain, 2)));
        EXPECT_FALSE(GeoSectionKeepOffset(crossingAt(chain, 2), crossingAt(chain, 3)));
    }
    LoopListPtr out(GeoListNew());
    GeoOffsetCollectLoops(chains.get(), out.get());
    ASSERT_EQ(GeoListCount(out.get()), 1);
    auto* l = static_cast<GeoLoop*>(out->first->data);
    EXPECT_TRUE(l->closed);
    EXPECT_EQ(GeoLoopEdgeCount(l), 4);
    EXPECT_NEAR(std::fabs(GeoLoopArea(l)), 8 * 4, 1e-9);
}

TEST_F(OffsetTrim, ClosedChainWithOneCrossingIsTakenWhole)
{
    LoopPtr source(squareLoop(1, 1, 8));
    ChainListPtr chains(GeoListNew());
    GeoLoop* chain = squareLoop(0, 0, 10);
    GeoListAppend(chains.get(), chain);
    const GeoParam half{0.5, 1, 0};
    GeoCrossingNew(1, {10, 5}, edgeAt(chain, 1), &half, nullptr, nullptr);
    GeoOffsetClassifyCrossing(crossingAt(chain, 0), source.get(), 1, nullptr);
    EXPECT_TRUE(crossingAt(chain, 0)->flags & GEO_CROSS_DISCARDED);
    GeoLoopDropCrossings(chain, true);
    LoopListPtr out(GeoListNew());
    GeoOffsetCollectLoops(chains.get(), out.get());
    ASSERT_EQ(GeoListCount(out.get()), 1);
    auto* l = static_cast<GeoLoop*>(out->first->data);
    EXPECT_TRUE(l->closed);
    EXPECT_EQ(GeoLoopEdgeCount(l), 4);
    EXPECT_NEAR(GeoLoopArea(l), 100, 1e-9);
}

TEST_F(OffsetTrim, ClassificationByTheHandsOfACrossing)
{
    // A 10 x 10 source; the chain is a line along y = -1 (1 right of the bottom side) or
    // below it, with a crossing at x = 10: past the corner the line leaves the offset.
    struct Case
    {
        GeoPoint a, b;
        double t;
        bool discarded;
        uint32_t hands; // 0x4 / 0x2 before, 0x10 / 0x8 after
    } cases[] = {
        {{2, -1}, {12, -1}, 0.8, false, 0x4 | 0x8},
        {{12, -1}, {2, -1}, 0.2, false, 0x2 | 0x10},
        {{2, -1}, {9, -1}, 0.5, true, 0x4 | 0x10}, // both hands valid: no real crossing
        {{2, -3}, {12, -3}, 0.8, true, 0x2 | 0x8}, // both invalid
    };
    for (const Case& c : cases)
    {
        LoopPtr source(squareLoop(0, 0, 10));
        LoopPtr chain(polygonLoop({c.a, c.b}, false));
        const GeoParam at{c.t, 1, 0};
        const GeoPoint p{c.a.x + c.t * (c.b.x - c.a.x), c.a.y};
        GeoCrossing* x = GeoCrossingNew(1, p, edgeAt(chain.get(), 0), &at, nullptr, nullptr);
        GeoOffsetClassifyCrossing(x, source.get(), 1, nullptr);
        EXPECT_EQ((x->flags & GEO_CROSS_DISCARDED) != 0, c.discarded) << c.a.x << "," << c.a.y;
        EXPECT_EQ(x->flags & 0x1E, c.hands) << c.a.x << "," << c.a.y;
        GeoLoopFreeCrossings(chain.get());
    }
}

TEST_F(OffsetTrim, ChainEndsGetSingleCrossings)
{
    // A chain running from a valid start point to an end off the offset; an end cap gets
    // none.
    LoopPtr source(squareLoop(0, 0, 10));
    LoopPtr chain(polygonLoop({{2, -1}, {8, -1}, {8, -4}}, false));
    GeoOffsetAddEndCrossings(chain.get(), source.get(), 1, nullptr);
    ASSERT_EQ(GeoListCount(chain->crossings), 2);
    EXPECT_EQ(crossingAt(chain.get(), 0)->flags, GeoCrossingTypeFlags(16, true)); // start valid
    EXPECT_EQ(crossingAt(chain.get(), 1)->flags, GeoCrossingTypeFlags(2, true));  // end not
    EXPECT_EQ(crossingAt(chain.get(), 0)->partner, nullptr);
    GeoLoopFreeCrossings(chain.get());
    edgeAt(chain.get(), 0)->flags |= GEO_EDGE_END_CAP;
    GeoOffsetAddEndCrossings(chain.get(), source.get(), 1, nullptr);
    ASSERT_EQ(GeoListCount(chain->crossings), 1);
    EXPECT_EQ(crossingAt(chain.get(), 0)->edge, edgeAt(chain.get(), 1));
    GeoLoopFreeCrossings(chain.get());
}

} // namespace

namespace
{

// A closed polygon of n points around a circle of radius n/2 with the radius disturbed by
// up to 1.5, from a fixed random sequence; counter-clockwise.
LoopPtr noisyPolygon(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<GeoCurve*> curves;
    std::vector<GeoPoint> pts;
    for (int i = 0; i < n; ++i)
    {
        const double a = 2 * std::numbers::pi * i / n, r = n * 0.5 - 1.5 + 3.0 * (rng() / 4294967296.0);
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    for (int i = 0; i < n; ++i)
        curves.push_back(GeoLineNew(pts[i], pts[(i + 1) % n]));
    return LoopPtr(loopOf(curves));
}

} // namespace

// Polygons whose edges are shorter than the distance: the raw offsets do not bound all of
// the area too near the source, and sections running into it must not be kept; with sharp
// corners the corner pieces lie beyond the distance and must still be kept. Areas from an
// independent buffer of the same polygons.
TEST_F(OffsetTrim, NoisyPolygonsKeepExactlyTheOffsetArea)
{
    struct Case
    {
        int n;
        unsigned seed;
        double distance;
        int style;
        double area;
    };
    const Case cases[] = {
        {20, 2, -6.0, 0, 34.26380},  {50, 1, -15.0, 0, 270.17548}, {50, 7, -10.0, 0, 651.74361},
        {8, 2, 0.4, 1, 56.21042},    {10, 4, 2.5, 1, 203.56339},   {12, 3, -3.6, 1, 8.96617},
        {30, 5, 7.5, 1, 1668.86057}, {20, 2, -6.0, 1, 33.88959},   {50, 1, -15.0, 1, 253.38591},
        {30, 4, 1.5, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "n " << c.n << " seed " << c.seed << " d " << c.distance << " style " << c.style);
        LoopPtr source = noisyPolygon(c.n, c.seed);
        GeoOffsetOptions* options = c.style ? GeoOffsetOptionsSetCorners(nullptr, c.style) : nullptr;
        LoopListPtr out(GeoLoopOffset(source.get(), c.distance, options, nullptr));
        GeoOffsetOptionsFree(options);
        ASSERT_TRUE(out);
        double area = 0;
        for (GeoListNode* n = out->first; n; n = n->next)
        {
            auto* l = static_cast<GeoLoop*>(n->data);
            EXPECT_TRUE(l->closed);
            area += GeoLoopArea(l);
        }
        if (c.area > 0)
        {
            EXPECT_EQ(out->count, 1);
            EXPECT_NEAR(area, c.area, 0.002 * c.area + 0.01);
        }
        else
            EXPECT_GT(area, GeoLoopArea(source.get())); // an outward offset only grows
    }
}

namespace
{

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct NoisySource
{
    int n;
    unsigned seed;
    bool closed;
    bool clockwise;
    double d;
};

// The loops of GeoOffsetTrim then GeoOffsetCollectLoops against GeoOffsetTrimAndCollect on
// two copies of the chains: edge by edge, to the bit.
// Returns how many loops there are.
int expectSameLoops(const GeoLoop* source, double d, GeoList* twoSteps, GeoList* combined)
{
    ChainListPtr own1(twoSteps), own2(combined);
    if (!twoSteps || !combined)
    {
        ADD_FAILURE() << "no chains";
        return 0;
    }
    LoopListPtr a(GeoListNew()), b(GeoListNew());
    EXPECT_TRUE(GeoOffsetTrim(source, d, nullptr, twoSteps));
    GeoOffsetCollectLoops(twoSteps, a.get());
    GeoOffsetTrimAndCollect(source, d, nullptr, combined, b.get());
    EXPECT_EQ(GeoListCount(a.get()), GeoListCount(b.get()));
    for (GeoListNode *la = a->first, *lb = b->first; la && lb; la = la->next, lb = lb->next)
    {
        auto* x = static_cast<GeoLoop*>(la->data);
        auto* y = static_cast<GeoLoop*>(lb->data);
        EXPECT_EQ(x->closed, y->closed);
        EXPECT_EQ(GeoLoopEdgeCount(x), GeoLoopEdgeCount(y));
        for (GeoListNode *ea = x->edges->first, *eb = y->edges->first; ea && eb; ea = ea->next, eb = eb->next)
        {
            GeoPoint p{}, q{}, r{}, s{};
            GeoEdgeStartPoint(static_cast<GeoEdge*>(ea->data), &p);
            GeoEdgeStartPoint(static_cast<GeoEdge*>(eb->data), &q);
            GeoEdgeEndPoint(static_cast<GeoEdge*>(ea->data), &r);
            GeoEdgeEndPoint(static_cast<GeoEdge*>(eb->data), &s);
            if (!(sameBits(p.x, q.x) && sameBits(p.y, q.y) && sameBits(r.x, s.x) && sameBits(r.y, s.y)))
            {
                ADD_FAILURE() << "edges differ at " << p.x << ", " << p.y;
                return GeoListCount(a.get());
            }
            // the ranges whole, with the parameters' other fields
            const GeoCurve* ca = static_cast<GeoEdge*>(ea->data)->curve;
            const GeoCurve* cb = static_cast<GeoEdge*>(eb->data)->curve;
            for (const auto& [u, v] : {std::pair{ca->start, cb->start}, std::pair{ca->end, cb->end}})
                if (!sameBits(u.t, v.t) || u.index != v.index || u.spare != v.spare)
                {
                    ADD_FAILURE() << "ranges differ at " << p.x << ", " << p.y << ": index " << u.index
                                  << " / " << v.index << ", spare " << u.spare << " / " << v.spare;
                    return GeoListCount(a.get());
                }
        }
    }
    return GeoListCount(a.get());
}

GeoList* chainsOf(const std::vector<std::vector<GeoPoint>>& polylines)
{
    GeoList* chains = GeoListNew();
    for (const auto& pts : polylines)
    {
        std::vector<GeoCurve*> curves;
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            curves.push_back(GeoLineNew(pts[i], pts[i + 1]));
        GeoListAppend(chains, loopOf(curves));
    }
    return chains;
}

} // namespace

TEST_F(OffsetTrim, TrimAndCollectGivesTheLoopsOfTrimThenCollect)
{
    // The combined form keeps the single crossings at the chains' ends beside them: the
    // loops must be the very ones the two steps give with those crossings on the lists.
    // Chains by hand: one along a side, valid at both ends and crossing nothing; one whose
    // end runs off the distance; the four offset sides of a rectangle crossing each other.
    struct HandCase
    {
        bool clockwise;
        std::vector<std::vector<GeoPoint>> chains;
        int loops;
    };
    const HandCase hand[] = {
        {false, {{{2, -1}, {8, -1}}}, 1},
        {false, {{{2, -1}, {8, -1}, {8, -4}}}, 0},
        {true, {{{1, 0}, {1, 10}}, {{0, 9}, {10, 9}}, {{9, 10}, {9, 0}}, {{10, 1}, {0, 1}}}, 1},
    };
    for (const HandCase& c : hand)
    {
        SCOPED_TRACE(testing::Message() << "chains " << c.chains.size());
        LoopPtr source(squareLoop(0, 0, 10, c.clockwise));
        EXPECT_EQ(expectSameLoops(source.get(), 1, chainsOf(c.chains), chainsOf(c.chains)), c.loops);
    }
    // Records lying just past a chain's start (end), where the end records cannot go first
    // (last) on the list and are made on it: alone there, with crossings between, and with
    // either hand kept.
    struct Beyond
    {
        int edge;
        double t;
        uint32_t flags;
        int32_t index = 0, spare = 0; // of the record's parameter
    };
    constexpr uint32_t afterKept = GEO_CROSS_AFTER_IN | GEO_CROSS_BEFORE_OUT;
    constexpr uint32_t beforeKept = GEO_CROSS_BEFORE_IN | GEO_CROSS_AFTER_OUT;
    // chains running off the distance at their ends, and along it throughout
    const std::vector<GeoPoint> off{{2, -1}, {8, -1}, {8, -4}}, along{{2, -1}, {5, -1}, {8, -1}};
    const std::pair<std::vector<GeoPoint>, std::vector<Beyond>> beyond[] = {
        {off, {{0, -0.01, afterKept}}},
        {off, {{0, -0.01, beforeKept}}},
        {off, {{1, 1.01, beforeKept}}},
        {off, {{0, -0.01, afterKept}, {1, 1.01, afterKept}}},
        {off, {{0, -0.01, afterKept}, {1, 0.5, beforeKept}, {1, 1.01, beforeKept}}},
        {off, {{0, -0.01, beforeKept}, {0, 0.5, afterKept}, {1, 1.01, afterKept}}},
        {along, {{0, -0.01, afterKept}}},
        {along, {{0, -0.01, beforeKept}}},
        {along, {{1, 1.01, beforeKept}}},
        {along, {{0, -0.01, beforeKept}, {1, 1.01, afterKept}}},
        // two kept sections of one chain ending on one edge, which neither may take
        {along, {{0, 0.3, beforeKept}, {0, 0.6, afterKept}}},
        {off, {{1, 0.2, beforeKept}, {1, 0.4, afterKept}, {1, 0.7, beforeKept}}},
        // parameters whose other fields are out of the common run, which the sections keep
        {off, {{0, -0.01, afterKept}, {1, 0.5, beforeKept, 300, 5}, {1, 1.01, beforeKept}}},
        {along, {{0, 0.5, beforeKept, 1, 9}, {1, 0.5, afterKept, -129, 0}}},
    };
    for (const auto& [points, records] : beyond)
    {
        SCOPED_TRACE(testing::Message() << "chain to " << points.back().y << ", records " << records.size()
                                        << " first at " << records[0].t);
        LoopPtr source(squareLoop(0, 0, 10));
        auto chains = [&]
        {
            GeoList* list = chainsOf({points});
            auto* chain = static_cast<GeoLoop*>(list->first->data);
            for (const Beyond& b : records)
            {
                GeoEdge* e = edgeAt(chain, b.edge);
                const GeoParam p{b.t, b.index, b.spare};
                GeoPoint q{};
                GeoEdgePointAt(e, &p, &q);
                if (GeoCrossing* x = GeoCrossingNew(1, q, e, &p, nullptr, nullptr))
                    x->flags = b.flags;
            }
            return list;
        };
        expectSameLoops(source.get(), 1, chains(), chains());
    }
    // Raw offsets of noisy outlines, crossing themselves all along.
    const NoisySource noisy[] = {
        {300, 1, true, false, 5},   {300, 2, true, true, 5},   {2000, 3, true, false, 1.5},
        {2000, 4, true, true, 2.5}, {400, 5, false, false, 5}, {400, 6, false, true, 3},
    };
    for (const NoisySource& c : noisy)
    {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " seed " << c.seed);
        LoopPtr source(noisyCircleLoop(c.n, c.seed, c.closed, c.clockwise));
        EXPECT_GT(expectSameLoops(source.get(), c.d, rawOffsetChains(source.get(), c.d),
                                  rawOffsetChains(source.get(), c.d)),
                  0);
    }
}
