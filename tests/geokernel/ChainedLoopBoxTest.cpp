// Chaining of sections whose ends meet within the closing tolerance wherever they lie; the
// boxes of chained and simplified loops, which must be the ones GeoLoopUpdateBox grows; and
// the joints of simplified loops, exact after merges and drops on either side of them, with
// the boxes of the curves rebuilt to close them.
#include "TopologyHelpers.h"

#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoLoopBuild.h"
#include "geokernel/GeoLoopOffset.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

using namespace topo;

namespace
{

bool sameBits(const GeoBox& a, const GeoBox& b)
{
    return std::bit_cast<uint64_t>(a.xmin) == std::bit_cast<uint64_t>(b.xmin) &&
           std::bit_cast<uint64_t>(a.ymin) == std::bit_cast<uint64_t>(b.ymin) &&
           std::bit_cast<uint64_t>(a.xmax) == std::bit_cast<uint64_t>(b.xmax) &&
           std::bit_cast<uint64_t>(a.ymax) == std::bit_cast<uint64_t>(b.ymax);
}

// The loop's box as it stands against the one GeoLoopUpdateBox grows now.
void expectUpdatedBox(GeoLoop* loop, const char* what)
{
    const GeoBox got = loop->box;
    GeoLoopUpdateBox(loop);
    EXPECT_TRUE(sameBits(got, loop->box))
        << what << ": " << got.xmin << " " << got.ymin << " " << got.xmax << " " << got.ymax << " against "
        << loop->box.xmin << " " << loop->box.ymin << " " << loop->box.xmax << " " << loop->box.ymax;
}

GeoPoint at(GeoPoint p, double angle, double r)
{
    return {p.x + r * std::cos(angle), p.y + r * std::sin(angle)};
}

GeoLoop* lineChain(GeoPoint a, GeoPoint b)
{
    GeoLoop* l = loopOf({GeoLineNew(a, b)});
    l->closed = 0;
    return l;
}

// Curve boxes changed by hand on a square whose simplification changes no curve (long
// square edges meeting exactly): ties of signed zeros must go as the library's fmin and
// fmax take them, and unordered values must be passed over as they pass them over.
struct BoxCase
{
    const char* name;
    int edge;
    GeoBox box;
};

class SimplifiedLoopBox : public ::testing::TestWithParam<BoxCase>
{
};

TEST_P(SimplifiedLoopBox, IsTheBoxGrownEdgeByEdge)
{
    const BoxCase& c = GetParam();
    LoopPtr loop(polygonLoop({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    if (c.edge >= 0)
        edgeAt(loop.get(), c.edge)->curve->box = c.box;
    loop->box = GeoBox{1, 2, 3, 4};
    GeoLoopSimplify(loop.get(), GeoTolP());
    ASSERT_EQ(GeoLoopEdgeCount(loop.get()), 4);
    expectUpdatedBox(loop.get(), c.name);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

const BoxCase kBoxCases[] = {
    {"AsBuilt", -1, {}},
    {"NegativeZeroAfterPositive", 1, {-0.0, -0.0, 10, 10}},
    {"NegativeZeroOnTheLastEdge", 3, {-0.0, -0.0, 0.0, 10}},
    {"NaNMinimum", 1, {kNaN, 0, 10, 10}},
    {"NaNMaximum", 2, {0, 10, kNaN, kNaN}},
    {"NaNOnTheFirstEdge", 0, {kNaN, kNaN, kNaN, kNaN}},
    {"Infinities", 2, {-kInf, 0, kInf, 10}},
};

INSTANTIATE_TEST_SUITE_P(Edges, SimplifiedLoopBox, ::testing::ValuesIn(kBoxCases),
                         [](const ::testing::TestParamInfo<BoxCase>& info)
                         { return std::string(info.param.name); });

// Lines given by their ends, gaps allowed, simplified at t = 1e-3: the edges left, the
// largest gap met between edges kept (the closing joint aside), and every joint exact.
struct Segment
{
    GeoPoint a, b;
};

struct SimplifyCase
{
    const char* name;
    std::vector<Segment> lines;
    int edges;
    double gap;
    double area;
};

class SimplifiedJoints : public ::testing::TestWithParam<SimplifyCase>
{
};

TEST_P(SimplifiedJoints, AreExactAfterMergesAndDrops)
{
    const SimplifyCase& c = GetParam();
    std::vector<GeoCurve*> curves;
    for (const Segment& s : c.lines)
        curves.push_back(GeoLineNew(s.a, s.b));
    LoopPtr loop(loopOf(curves));
    const double gap = GeoLoopSimplify(loop.get(), 1e-3);
    ASSERT_EQ(GeoLoopEdgeCount(loop.get()), c.edges);
    EXPECT_NEAR(gap, c.gap, 1e-12);
    EXPECT_TRUE(loop->closed);
    EXPECT_NEAR(GeoLoopArea(loop.get()), c.area, 2e-2);
    for (int i = 0; i < c.edges; ++i)
    {
        GeoPoint e{}, s{};
        ASSERT_TRUE(GeoEdgeEndPoint(edgeAt(loop.get(), i), &e));
        ASSERT_TRUE(GeoEdgeStartPoint(edgeAt(loop.get(), (i + 1) % c.edges), &s));
        EXPECT_EQ(e.x, s.x) << i;
        EXPECT_EQ(e.y, s.y) << i;
        // a curve rebuilt to close a joint has the box of its new range
        GeoCurve* curve = edgeAt(loop.get(), i)->curve;
        const GeoBox kept = curve->box;
        ASSERT_TRUE(GeoCurveUpdateBox(curve));
        EXPECT_TRUE(sameBits(kept, curve->box)) << i;
    }
    expectUpdatedBox(loop.get(), c.name);
}

const SimplifyCase kSimplifyCases[] = {
    {"AShortEdgeDroppedBeforeAGap",
     {{{0, 0}, {10, 0}},
      {{10, 0}, {10.0004, 0.0003}},
      {{10.0002, 0.0001}, {10, 10}},
      {{10, 10}, {0, 10}},
      {{0, 10}, {0, 0}}},
     4,
     std::hypot(0.0002, 0.0001),
     100},
    {"AShortCollinearPieceMergedBeforeAGap",
     {{{0, 0}, {5, 0}},
      {{5, 0}, {5.0005, 0}},
      {{5.0005, 0.0001}, {10, 10}},
      {{10, 10}, {0, 10}},
      {{0, 10}, {0, 0}}},
     4,
     0.0001,
     75},
    {"GapsOnBothSidesOfADroppedEdge",
     {{{0, 0}, {10, 0}},
      {{10.0003, 0}, {10.0003, 0.0004}},
      {{10, 0.0006}, {10, 10}},
      {{10, 10}, {0, 10}},
      {{0, 10}, {0, 0}}},
     4,
     0.0003,
     100},
    {"AnOpenClosingJoint",
     {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0.0002, 0.0001}}},
     4,
     0,
     100},
    // oblique lines whose join leaves the joint off by rounding: the next line is rebuilt
    {"AnObliqueGapRoundedOff",
     {{{0.54, 0.3}, {10.7, 1.9}},
      {{10.7 + 0.0005, 1.9 + 0.0004}, {9.3, 10.1}},
      {{9.3, 10.1}, {0.2, 9.7}},
      {{0.2, 9.7}, {0.54, 0.3}}},
     4,
     std::hypot(0.0005, 0.0004),
     85.614},
};

INSTANTIATE_TEST_SUITE_P(Lines, SimplifiedJoints, ::testing::ValuesIn(kSimplifyCases),
                         [](const ::testing::TestParamInfo<SimplifyCase>& info)
                         { return std::string(info.param.name); });

// Three chains making a triangle, with the second and third starting off the end before
// them by up to nearly the closing tolerance in every direction, at places near the origin,
// far from it and on either side of it: one closed loop of three edges each time.
TEST(SectionChainingGaps, EndsWithinTheClosingToleranceMeetAnywhere)
{
    GeoToleranceScope restore{1e-9, 10};
    const double close = 100 * GeoTolP();
    const GeoPoint bases[] = {{0, 0}, {10, 0}, {-3.3, 7.1}, {1234.5678, -0.001}, {-98765.4321, -4.2e-7}};
    for (const GeoPoint e : bases)
        for (int k = 0; k < 12; ++k)
            for (const double r : {0.0, 0.3, 0.97})
            {
                const double angle = k * std::numbers::pi / 6;
                const GeoPoint a{e.x - 7, e.y - 3}, b{e.x - 2, e.y + 6};
                const GeoPoint s1 = at(e, angle, r * close), s2 = at(b, angle + 1, r * close);
                ChainListPtr chains(GeoListNew());
                GeoListAppend(chains.get(), lineChain(a, e));
                GeoListAppend(chains.get(), lineChain(s1, b));
                GeoListAppend(chains.get(), lineChain(s2, a));
                LoopListPtr out(GeoListNew());
                GeoOffsetCollectLoops(chains.get(), out.get());
                ASSERT_EQ(GeoListCount(out.get()), 1) << e.x << " " << e.y << " " << k << " " << r;
                auto* l = static_cast<GeoLoop*>(out->first->data);
                EXPECT_TRUE(l->closed) << e.x << " " << e.y << " " << k << " " << r;
                EXPECT_EQ(GeoLoopEdgeCount(l), 3) << e.x << " " << e.y << " " << k << " " << r;
                expectUpdatedBox(l, "chained");
            }
}

// Of two starts near an end, the nearer is taken, whichever side of the end each lies.
TEST(SectionChainingGaps, TheNearerStartIsTaken)
{
    GeoToleranceScope restore{1e-9, 10};
    const double close = 100 * GeoTolP();
    const GeoPoint bases[] = {{0, 0}, {10, 0}, {-3.3, 7.1}, {1234.5678, -0.001}};
    for (const GeoPoint e : bases)
        for (int k = 0; k < 12; ++k)
        {
            const double angle = k * std::numbers::pi / 6;
            const GeoPoint a{e.x - 7, e.y - 3}, b{e.x - 2, e.y + 6}, far{e.x + 50, e.y + 50};
            const GeoPoint nearStart = at(e, angle, 0.4 * close), farStart = at(e, angle + 2.5, 0.9 * close);
            ChainListPtr chains(GeoListNew());
            GeoListAppend(chains.get(), lineChain(a, e));
            // the farther start comes first, so that taking the first of the starts in
            // range would take it
            GeoListAppend(chains.get(), lineChain(farStart, far));
            GeoListAppend(chains.get(), lineChain(nearStart, b));
            GeoListAppend(chains.get(), lineChain(b, a));
            LoopListPtr out(GeoListNew());
            GeoOffsetCollectLoops(chains.get(), out.get());
            const GeoLoop* triangle = nullptr;
            for (GeoListNode* n = out->first; n; n = n->next)
                if (static_cast<GeoLoop*>(n->data)->closed)
                    triangle = static_cast<GeoLoop*>(n->data);
            ASSERT_NE(triangle, nullptr) << e.x << " " << e.y << " " << k;
            ASSERT_EQ(GeoLoopEdgeCount(triangle), 3) << e.x << " " << e.y << " " << k;
            GeoPoint s{};
            ASSERT_TRUE(GeoEdgeStartPoint(edgeAt(triangle, 1), &s));
            EXPECT_EQ(s.x, nearStart.x) << e.x << " " << e.y << " " << k;
            EXPECT_EQ(s.y, nearStart.y) << e.x << " " << e.y << " " << k;
        }
}

} // namespace
