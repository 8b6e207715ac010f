// Edges, loops and regions: closedness, areas, orientation, reversal, lengths, extremes.
#include "TopologyHelpers.h"

#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include "geokernel/GeoBulge.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoSpline.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace topo;

namespace
{

class Loops : public ::testing::Test
{
protected:
    GeoToleranceScope restore{1e-6, 10000};
};

TEST_F(Loops, ClosedWithinPointToleranceOnly)
{
    const double P = GeoTolP();
    struct Case
    {
        double gap;
        bool closed;
    } cases[] = {{0, true}, {P, true}, {P * 1.5, false}};
    for (const Case& c : cases)
    {
        LoopPtr loop(polygonLoop({{c.gap, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, false));
        EXPECT_EQ(bool(loop->closed), c.closed) << c.gap;
    }
}

TEST_F(Loops, UnitSquareAreaAndOrientation)
{
    struct Case
    {
        double x, y;
        bool cw, open;
        double area;
        int orientation;
    } cases[] = {
        {0, 0, false, false, 1, 0},
        {1000, -250, false, false, 1, 0},
        {0, 0, true, false, -1, 1},
        {-7, 3, true, false, -1, 1},
    };
    for (const Case& c : cases)
    {
        LoopPtr loop(squareLoop(c.x, c.y, 1, c.cw));
        EXPECT_NEAR(GeoLoopArea(loop.get()), c.area, 1e-12);
        EXPECT_EQ(GeoLoopOrientation(loop.get()), c.orientation);
    }
    LoopPtr open(polygonLoop({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false));
    EXPECT_EQ(GeoLoopOrientation(open.get()), 2);
}

TEST_F(Loops, CircleAndArcAreas)
{
    const double pi = std::numbers::pi;
    GeoList* edges = GeoListNew();
    GeoListAppend(edges, GeoEdgeNew(nullptr, GeoCircleNew({5, -3}, 2), 1));
    LoopPtr circle(GeoLoopNew(nullptr, edges));
    EXPECT_TRUE(circle->closed);
    EXPECT_NEAR(GeoLoopArea(circle.get()), 4 * pi, 1e-9);
    GeoLoopReverse(circle.get());
    EXPECT_NEAR(GeoLoopArea(circle.get()), -4 * pi, 1e-9);

    // half disc: diameter from (1, 0) to (-1, 0), counter-clockwise arc over the top
    LoopPtr half(loopOf({GeoArcNew({0, 0}, 1, 0, pi, 1), GeoLineNew({-1, 0}, {1, 0})}));
    EXPECT_NEAR(GeoLoopArea(half.get()), pi / 2, 1e-9);
}

TEST_F(Loops, ReverseKeepsCornersInPlace)
{
    LoopPtr loop(squareLoop(0, 0, 1));
    const int before[4] = {1, 1, 3, 2};
    for (int i = 0; i < 4; ++i)
        edgeAt(loop.get(), i)->convexity = before[i];
    GeoEdge* firstBefore = edgeAt(loop.get(), 0);
    GeoLoopReverse(loop.get());
    const int after[4] = {1, 3, 3, 2};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(edgeAt(loop.get(), i)->convexity, after[i]) << i;
        EXPECT_EQ(edgeAt(loop.get(), i)->direction, -1);
    }
    EXPECT_EQ(edgeAt(loop.get(), 3), firstBefore);
    EXPECT_NEAR(GeoLoopArea(loop.get()), -1, 1e-12);
    GeoPoint s, e;
    ASSERT_TRUE(GeoLoopStartPoint(loop.get(), &s));
    ASSERT_TRUE(GeoLoopEndPoint(loop.get(), &e));
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(e.x, 0);
    EXPECT_EQ(e.y, 0);
}

TEST_F(Loops, OrientFollowsTheWish)
{
    LoopPtr loop(squareLoop(0, 0, 2));
    GeoLoopOrient(loop.get(), false);
    EXPECT_EQ(GeoLoopOrientation(loop.get()), 1);
    GeoLoopOrient(loop.get(), true);
    EXPECT_EQ(GeoLoopOrientation(loop.get()), 0);
}

TEST_F(Loops, OrientTakesAnUndeterminedLoopForAClockwiseOne)
{
    // a counter-clockwise square whose area is under P has no orientation (2), and Orient
    // treats it as not counter-clockwise, as the orientation query says
    const double tiny = 0.5 * std::sqrt(GeoTolP());
    struct Case
    {
        double side;
        bool wish;
        double areaAfter;
    } cases[] = {
        {tiny, true, -tiny * tiny},
        {tiny, false, tiny * tiny},
        {1, true, 1},
    };
    for (const Case& c : cases)
    {
        LoopPtr loop(squareLoop(0, 0, c.side));
        GeoLoopOrient(loop.get(), c.wish);
        EXPECT_NEAR(GeoLoopArea(loop.get()), c.areaAfter, 1e-15) << c.side << " " << c.wish;
    }
}

TEST_F(Loops, NeighboursWrapOnlyWhenClosed)
{
    LoopPtr closed(squareLoop(0, 0, 1));
    EXPECT_EQ(GeoEdgeNext(edgeAt(closed.get(), 3)), edgeAt(closed.get(), 0));
    EXPECT_EQ(GeoEdgePrev(edgeAt(closed.get(), 0)), edgeAt(closed.get(), 3));
    LoopPtr open(polygonLoop({{0, 0}, {1, 0}, {1, 1}}, false));
    EXPECT_EQ(GeoEdgeNext(edgeAt(open.get(), 1)), nullptr);
    EXPECT_EQ(GeoEdgePrev(edgeAt(open.get(), 0)), nullptr);
}

TEST_F(Loops, LengthBetweenPositions)
{
    LoopPtr loop(squareLoop(0, 0, 2));
    EXPECT_NEAR(GeoLoopLength(loop.get(), nullptr, nullptr), 8, 1e-12);
    GeoLoopPosition to{edgeAt(loop.get(), 0), {0.25, 1, 0}};
    EXPECT_NEAR(GeoLoopLength(loop.get(), nullptr, &to), 0.5, 1e-12);
    GeoLoopPosition from{edgeAt(loop.get(), 1), {0.5, 1, 0}};
    EXPECT_NEAR(GeoLoopLength(loop.get(), &from, nullptr), 5, 1e-12);
    LoopPtr other(squareLoop(0, 0, 1));
    GeoLoopPosition foreign{edgeAt(other.get(), 0), {0, 1, 0}};
    EXPECT_EQ(GeoLoopLength(loop.get(), &foreign, nullptr), 0);
}

TEST_F(Loops, RightmostAndNearestPoints)
{
    const double pi = std::numbers::pi;
    // a half disc bulging to the right of the y axis
    LoopPtr loop(loopOf({GeoLineNew({0, 1}, {0, -1}), GeoArcNew({0, 0}, 1, 1.5 * pi, pi, 1)}));
    GeoLoopPosition pos;
    EXPECT_NEAR(GeoLoopRightmostPoint(loop.get(), &pos), 1, 1e-12);
    EXPECT_EQ(pos.edge, edgeAt(loop.get(), 1));

    LoopPtr square(squareLoop(0, 0, 4));
    GeoPoint foot;
    ASSERT_TRUE(GeoLoopNearestPoint(square.get(), {2, 0.5}, true, &pos, &foot));
    EXPECT_EQ(pos.edge, edgeAt(square.get(), 0));
    EXPECT_NEAR(foot.x, 2, 1e-12);
    EXPECT_NEAR(foot.y, 0, 1e-12);
    // beyond a corner only the end points give the answer
    ASSERT_TRUE(GeoLoopNearestPoint(square.get(), {5, -1}, true, &pos, &foot));
    EXPECT_NEAR(foot.x, 4, 1e-12);
    EXPECT_NEAR(foot.y, 0, 1e-12);
}

// Star outlines of lines and arcs around c; every fourth piece is straight.
GeoLoop* starLoop(std::mt19937& rng, GeoPoint c, double radius, int n)
{
    std::uniform_real_distribution<double> rr(0.5, 1.0), bulge(-0.6, 0.6);
    std::vector<GeoPoint> p;
    for (int i = 0; i < n; ++i)
    {
        const double a = 2 * std::numbers::pi * i / n, r = radius * rr(rng);
        p.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    std::vector<GeoCurve*> curves;
    for (int i = 0; i < n; ++i)
    {
        const GeoPoint a = p[size_t(i)], b = p[size_t((i + 1) % n)];
        curves.push_back(i % 4 == 0 ? GeoLineNew(a, b) : GeoArcFromBulge(a, b, bulge(rng)));
    }
    return loopOf(curves);
}

void expectSameNearest(const GeoLoop* loop, GeoPoint q, bool ends)
{
    GeoLoopPosition a{}, b{};
    GeoPoint fa{-1, -1}, fb{-1, -1};
    const bool ra = GeoLoopNearestPoint(loop, q, ends, &a, &fa);
    const bool rb = GeoLoopNearestPointByBoxes(loop, q, ends, &b, &fb);
    ASSERT_EQ(ra, rb);
    EXPECT_EQ(a.edge, b.edge) << q.x << " " << q.y;
    EXPECT_EQ(a.param.t, b.param.t);
    EXPECT_EQ(a.param.index, b.param.index);
    EXPECT_EQ(fa.x, fb.x);
    EXPECT_EQ(fa.y, fb.y);
}

// Passing over far edges by their boxes gives the answer of the full search, ties and
// points on the outline included, near the origin and far from it.
TEST_F(Loops, NearestPointByBoxesIsTheFullSearch)
{
    std::mt19937 rng(20261219);
    for (const GeoPoint centre : {GeoPoint{0, 0}, GeoPoint{25000, -40000}})
        for (int round = 0; round < 20; ++round)
        {
            const int n = 8 + round * 5;
            LoopPtr loop(starLoop(rng, centre, 100, n));
            std::uniform_real_distribution<double> coord(-150, 150);
            std::vector<GeoPoint> queries{centre};
            for (int i = 0; i < 30; ++i)
                queries.push_back({centre.x + coord(rng), centre.y + coord(rng)});
            for (GeoListNode* nd = loop->edges->first; nd; nd = nd->next)
            {
                GeoPoint s{}, m{};
                GeoEdgeStartPoint(static_cast<GeoEdge*>(nd->data), &s);
                GeoEdgeMidPoint(static_cast<GeoEdge*>(nd->data), &m);
                queries.push_back(s);
                queries.push_back(m);
            }
            for (const GeoPoint q : queries)
                for (const bool ends : {true, false})
                    expectSameNearest(loop.get(), q, ends);
        }
    // the centre of a regular polygon is as far from every side: the tie rule decides
    std::vector<GeoCurve*> sides;
    for (int i = 0; i < 12; ++i)
    {
        const double a = 2 * std::numbers::pi * i / 12, b = 2 * std::numbers::pi * (i + 1) / 12;
        sides.push_back(
            GeoLineNew({10 * std::cos(a), 10 * std::sin(a)}, {10 * std::cos(b), 10 * std::sin(b)}));
    }
    LoopPtr regular(loopOf(sides));
    for (const bool ends : {true, false})
        expectSameNearest(regular.get(), {0, 0}, ends);
}

TEST_F(Loops, CopiesTrackTheirFirstSource)
{
    LoopPtr loop(squareLoop(0, 0, 1));
    loop->flags = 0x10;
    edgeAt(loop.get(), 1)->flags = 0x7;
    LoopPtr copy(GeoLoopCopy(loop.get(), edgeAt(loop.get(), 1), edgeAt(loop.get(), 2)));
    ASSERT_EQ(GeoLoopEdgeCount(copy.get()), 2);
    EXPECT_EQ(copy->origin, loop.get());
    EXPECT_EQ(copy->flags, 0x10);
    EXPECT_EQ(edgeAt(copy.get(), 0)->origin, edgeAt(loop.get(), 1));
    EXPECT_EQ(edgeAt(copy.get(), 0)->flags, 0x7u);
    LoopPtr copy2(GeoLoopCopy(copy.get(), nullptr, nullptr));
    EXPECT_EQ(copy2->origin, loop.get());
    EXPECT_EQ(edgeAt(copy2.get(), 0)->origin, edgeAt(loop.get(), 1));

    RegionPtr region(GeoRegionFromLoop(squareLoop(0, 0, 3)));
    region->user = 42;
    RegionPtr rc(GeoRegionCopy(region.get()));
    EXPECT_EQ(rc->user, 42);
    EXPECT_EQ(rc->origin, region.get());
    EXPECT_EQ(GeoRegionOuterLoop(rc.get())->region, rc.get());
    EXPECT_NEAR(GeoRegionArea(rc->loops), 9, 1e-12);
}

TEST_F(Loops, TrimmedEdgeCopyFollowsRunningDirection)
{
    GeoEdge* e = GeoEdgeNew(nullptr, GeoLineNew({0, 0}, {10, 0}), -1);
    GeoLoopPosition a{e, {0.8, 1, 0}}, b{e, {0.3, 1, 0}};
    GeoEdge* t = GeoEdgeCopyTrimmed(e, &a, &b);
    ASSERT_TRUE(t);
    GeoPoint s, f;
    GeoEdgeStartPoint(t, &s);
    GeoEdgeEndPoint(t, &f);
    EXPECT_NEAR(s.x, 8, 1e-12);
    EXPECT_NEAR(f.x, 3, 1e-12);
    GeoLoopPosition c{e, {0.3, 1, 0}};
    EXPECT_EQ(GeoEdgeCopyTrimmed(e, &c, &b), nullptr);
    GeoEdgeFree(t);
    GeoEdgeFree(e);
}

// A new loop's box and closedness, against GeoLoopUpdateBox and GeoLoopUpdateClosed, on a
// square whose curve boxes are set by hand before the loop is made: ties of signed zeros go
// as fmin and fmax take them, unordered values are passed over as they pass them over, and
// a first edge without a start point opens the box with its curve's box.
struct NewBoxCase
{
    const char* name;
    int edge; // whose curve box is set, -1 none
    GeoBox box;
    bool noStart; // the first curve loses its data, so it has no start point
};

class NewLoopBox : public ::testing::TestWithParam<NewBoxCase>
{
protected:
    GeoToleranceScope restore{1e-6, 10000};
};

bool sameBits(double a, double b)
{
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

TEST_P(NewLoopBox, IsTheUpdatedBox)
{
    const NewBoxCase& c = GetParam();
    std::vector<GeoCurve*> curves = polygonCurves({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    if (c.edge >= 0)
        curves[c.edge]->box = c.box;
    void* data = nullptr;
    if (c.noStart)
        std::swap(data, curves[0]->data);
    LoopPtr loop(loopOf(curves));
    const GeoBox got = loop->box;
    const bool closed = loop->closed;
    loop->closed = 0;
    GeoLoopUpdateBox(loop.get());
    const bool updated = GeoLoopUpdateClosed(loop.get());
    EXPECT_TRUE(sameBits(got.xmin, loop->box.xmin) && sameBits(got.ymin, loop->box.ymin) &&
                sameBits(got.xmax, loop->box.xmax) && sameBits(got.ymax, loop->box.ymax))
        << got.xmin << " " << got.ymin << " " << got.xmax << " " << got.ymax << " against " << loop->box.xmin
        << " " << loop->box.ymin << " " << loop->box.xmax << " " << loop->box.ymax;
    EXPECT_EQ(closed, updated);
    EXPECT_EQ(closed, !c.noStart);
    for (GeoListNode* n = loop->edges->first; n; n = n->next)
        EXPECT_EQ(static_cast<GeoEdge*>(n->data)->loop, loop.get());
    if (c.noStart)
        std::swap(data, curves[0]->data);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

const NewBoxCase kNewBoxCases[] = {
    {"AsBuilt", -1, {}, false},
    {"NegativeZerosOnTheFirstEdge", 0, {-0.0, -0.0, 10, -0.0}, false},
    {"NegativeZerosOnTheLastEdge", 3, {-0.0, -0.0, -0.0, 10}, false},
    {"NaNMinimum", 1, {kNaN, 0, 10, 10}, false},
    {"NaNMaximum", 2, {0, 10, kNaN, kNaN}, false},
    {"NaNOnTheFirstEdge", 0, {kNaN, kNaN, kNaN, kNaN}, false},
    {"NaNOnTheLastEdge", 3, {kNaN, kNaN, kNaN, kNaN}, false},
    {"Infinities", 2, {-kInf, 0, kInf, 10}, false},
    {"NoStartPoint", 0, {2, 3, 4, 5}, true},
    {"NoStartPointNegativeZeros", 0, {-0.0, -0.0, -0.0, -0.0}, true},
};

INSTANTIATE_TEST_SUITE_P(Edges, NewLoopBox, ::testing::ValuesIn(kNewBoxCases),
                         [](const ::testing::TestParamInfo<NewBoxCase>& info)
                         { return std::string(info.param.name); });

TEST_F(Loops, NewLoopWithoutCurvesOrEdges)
{
    // a first edge without a curve leaves the box at zero and the loop open
    GeoList* edges = GeoListNew();
    GeoListAppend(edges, GeoEdgeNew(nullptr, nullptr, 1));
    GeoListAppend(edges, GeoEdgeNew(nullptr, GeoLineNew({1, 2}, {3, 4}), 1));
    LoopPtr loop(GeoLoopNew(nullptr, edges));
    EXPECT_EQ(loop->box.xmin, 0);
    EXPECT_EQ(loop->box.ymin, 0);
    EXPECT_EQ(loop->box.xmax, 3);
    EXPECT_EQ(loop->box.ymax, 4);
    EXPECT_FALSE(loop->closed);
    LoopPtr empty(GeoLoopNew(nullptr, GeoListNew()));
    EXPECT_FALSE(empty->closed);
    LoopPtr none(GeoLoopNew(nullptr, nullptr));
    EXPECT_EQ(none->edges, nullptr);
}

TEST_F(Loops, RegionFromLoopOwnsItAlone)
{
    GeoLoop* loop = squareLoop(0, 0, 2);
    RegionPtr region(GeoRegionFromLoop(loop));
    ASSERT_NE(region, nullptr);
    ASSERT_EQ(GeoListCount(region->loops), 1);
    EXPECT_EQ(region->loops->first, region->loops->last);
    EXPECT_EQ(region->loops->first->prev, nullptr);
    EXPECT_EQ(region->loops->first->next, nullptr);
    EXPECT_EQ(GeoRegionOuterLoop(region.get()), loop);
    EXPECT_EQ(loop->region, region.get());
    EXPECT_EQ(region->origin, nullptr);
    EXPECT_EQ(region->user, 0);
    // the list takes more loops as any other
    ASSERT_NE(GeoListAppend(region->loops, squareLoop(0.5, 0.5, 1, true)), nullptr);
    EXPECT_NEAR(GeoRegionArea(region->loops), 3, 1e-12);
    EXPECT_EQ(GeoRegionFromLoop(nullptr), nullptr);
}

// The area of an arc over its whole stored half takes the sub-bulge GeoArcSubBulge gives,
// worked out with one arc tangent: the library's atan must be odd to the bit.
TEST_F(Loops, WholeArcSubBulgeTakesOneArcTangent)
{
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<double> exponent(-40, 40);
    for (int i = 0; i < 20000; ++i)
    {
        const double b = (i % 2 ? -1 : 1) * std::exp2(exponent(rng));
        ASSERT_TRUE(sameBits(GeoArcSubBulge(b, 0, 1), std::tan(std::atan(b)))) << b;
    }
    for (double b : {1.0, -1.0, 1e300, -1e300, kInf, -kInf, 1e-320})
        EXPECT_TRUE(sameBits(GeoArcSubBulge(b, 0, 1), std::tan(std::atan(b)))) << b;
}

// Arcs over parts of their range and whole, both ways round, closed by their chords: the
// area is the circular segment's, whichever pieces of the arc it takes.
TEST_F(Loops, ArcSegmentAreas)
{
    const double pi = std::numbers::pi;
    struct Case
    {
        double sweep, t0, t1;
        int direction;
    } cases[] = {
        {pi / 3, 0, 1, 1},        {pi / 3, 0, 1, -1},  {pi / 3, 0.25, 0.75, 1}, {1.5 * pi, 0, 2, 1},
        {1.5 * pi, 0.5, 1.5, -1}, {1.5 * pi, 1, 2, 1}, {2 * pi, 0, 2, 1},
    };
    for (const Case& c : cases)
    {
        GeoCurve* arc = GeoArcNew({3, -2}, 2, 0.3, c.sweep, 1);
        if (c.t0 != 0 || c.t1 != (c.sweep < pi ? 1 : 2))
        {
            GeoParam a{c.t0, 0, 0}, b{c.t1, 0, 0};
            GeoCurveFixIndex(arc, &a);
            GeoCurveFixIndex(arc, &b);
            ASSERT_TRUE(GeoCurveSetRange(arc, &a, &b));
        }
        GeoPoint s, e;
        GeoCurveStartPoint(arc, &s);
        GeoCurveEndPoint(arc, &e);
        LoopPtr loop(loopOf({arc, GeoLineNew(e, s)}));
        if (c.direction == -1)
            GeoLoopReverse(loop.get());
        // the sweep of the piece left, from its length on the circle of radius 2
        const double angle = GeoCurveLengthBetween(arc, &arc->start, &arc->end) / 2;
        const double expected = 2 * (angle - std::sin(angle)); // r = 2: r^2 (phi - sin phi) / 2
        EXPECT_NEAR(GeoLoopArea(loop.get()), c.direction * expected, 1e-9) << c.sweep << " " << c.t0;
    }
}

// A ring of lines and whole arcs of both senses, some run backwards, long enough that the
// area walks it in several blocks: the area is the polygon's plus each arc's signed
// circular segment, and its reverse the negative.
TEST_F(Loops, RingOfLinesAndArcsArea)
{
    const double pi = std::numbers::pi;
    const int n = 53;
    std::vector<GeoPoint> p;
    for (int i = 0; i < n; ++i)
        p.push_back({100 * std::cos(2 * pi * i / n), 100 * std::sin(2 * pi * i / n) + (i % 3) * 0.5});
    GeoList* edges = GeoListNew();
    double expected = 0;
    for (int i = 0; i < n; ++i)
    {
        const GeoPoint a = p[size_t(i)], b = p[size_t((i + 1) % n)];
        expected += (a.x * b.y - a.y * b.x) / 2;
        const double bulges[] = {0, 0.3, -0.2, 2.0, -0.6};
        const double bulge = bulges[i % 5];
        if (bulge == 0)
        {
            GeoListAppend(edges, GeoEdgeNew(nullptr, GeoLineNew(a, b), 1));
            continue;
        }
        // every third arc is stored the other way round and run backwards
        if (i % 3 == 0)
            GeoListAppend(edges, GeoEdgeNew(nullptr, GeoArcFromBulge(b, a, -bulge), -1));
        else
            GeoListAppend(edges, GeoEdgeNew(nullptr, GeoArcFromBulge(a, b, bulge), 1));
        const double chord = std::hypot(b.x - a.x, b.y - a.y);
        const double r = chord * (bulge * bulge + 1) / (4 * std::fabs(bulge));
        const double phi = 4 * std::atan(bulge);
        expected += r * r * (phi - std::sin(phi)) / 2;
    }
    LoopPtr loop(GeoLoopNew(nullptr, edges));
    ASSERT_TRUE(loop->closed);
    EXPECT_NEAR(GeoLoopArea(loop.get()), expected, 1e-9 * std::fabs(expected));
    GeoLoopReverse(loop.get());
    EXPECT_NEAR(GeoLoopArea(loop.get()), -expected, 1e-9 * std::fabs(expected));
}

} // namespace
