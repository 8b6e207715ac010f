// Loop offsets: corner styles, inward trimming, open paths with caps, vanishing parts.
#include "TopologyHelpers.h"

#include "geokernel/GeoLoopOffset.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace topo;

namespace
{

class LoopOffset : public ::testing::Test
{
protected:
    GeoToleranceScope restore{1e-6, 10000};
};

struct OptionsDeleter
{
    void operator()(GeoOffsetOptions* o) const { GeoOffsetOptionsFree(o); }
};
using OptionsPtr = std::unique_ptr<GeoOffsetOptions, OptionsDeleter>;

GeoLoop* only(const GeoList* loops)
{
    return static_cast<GeoLoop*>(loops->first->data);
}

bool hasCurveType(const GeoLoop* loop, int type)
{
    for (GeoListNode* n = loop->edges->first; n; n = n->next)
        if (static_cast<GeoEdge*>(n->data)->curve->type == type)
            return true;
    return false;
}

TEST_F(LoopOffset, SquareWithEachCornerStyle)
{
    const double pi = std::numbers::pi;
    // Side 10 square; octagon corners cut by the tangent at the arc's middle.
    const double leg = 1 - std::tan(pi / 8);
    const double chamfer = 144 - 4 * leg * leg / 2;
    struct Case
    {
        double d;
        int style;
        double area;
        bool arcs;
        int edges;
    } cases[] = {
        {1, 0, 100 + 40 + pi, true, 8},
        {1, 1, 144, false, 12}, // each side three collinear edges
        {1, 2, chamfer, false, 16},
        {-1, 0, 64, false, 4}, // inward every corner is sharp, whatever the
                               // style
        {-1, 1, 64, false, 4},
        {-1, 2, 64, false, 4},
        {3, 0, 100 + 120 + 9 * pi, true, 8},
        {-4.5, 0, 1, false, 4}, // smaller than the closing tolerance of the sections
    };
    for (const Case& c : cases)
    {
        LoopPtr square(squareLoop(0, 0, 10));
        OptionsPtr options(GeoOffsetOptionsSetCorners(nullptr, c.style));
        LoopListPtr out(GeoLoopOffset(square.get(), c.d, options.get(), nullptr));
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(GeoListCount(out.get()), 1) << c.d << " style " << c.style;
        GeoLoop* l = only(out.get());
        EXPECT_TRUE(l->closed);
        EXPECT_EQ(GeoLoopOrientation(l), 0);
        EXPECT_NEAR(GeoLoopArea(l), c.area, 1e-6) << c.d << " style " << c.style;
        EXPECT_EQ(hasCurveType(l, GEO_ARC), c.arcs);
        EXPECT_EQ(GeoLoopEdgeCount(l), c.edges) << c.d << " style " << c.style;
        EXPECT_EQ(l->origin, square.get());
        // The source runs as before.
        EXPECT_NEAR(GeoLoopArea(square.get()), 100, 1e-9);
    }
}

TEST_F(LoopOffset, ClockwiseSquareShrinksWithPositiveDistance)
{
    LoopPtr square(squareLoop(0, 0, 10, true));
    LoopListPtr out(GeoLoopOffset(square.get(), 1, nullptr, nullptr));
    ASSERT_EQ(GeoListCount(out.get()), 1);
    EXPECT_NEAR(GeoLoopArea(only(out.get())), -64, 1e-6);
}

TEST_F(LoopOffset, ZeroDistanceGivesACopy)
{
    LoopPtr square(squareLoop(0, 0, 10));
    LoopListPtr out(GeoLoopOffset(square.get(), GeoTolP() / 2, nullptr, nullptr));
    ASSERT_EQ(GeoListCount(out.get()), 1);
    EXPECT_NE(only(out.get()), square.get());
    EXPECT_NEAR(GeoLoopArea(only(out.get())), 100, 1e-9);
}

TEST_F(LoopOffset, OpenLineWithRoundAndSquareCaps)
{
    const double pi = std::numbers::pi;
    struct Case
    {
        int style;
        double area; // of the path closed through its box centre (5, 0)
        int arcs;
    } cases[] = {{0, 20 + pi - 5, 2}, {1, 24 - 5, 0}};
    for (const Case& c : cases)
    {
        LoopPtr line(polygonLoop({{0, 0}, {10, 0}}, false));
        OptionsPtr options(GeoOffsetOptionsSetCorners(nullptr, c.style));
        LoopListPtr out(GeoLoopOffset(line.get(), 1, options.get(), nullptr));
        ASSERT_EQ(GeoListCount(out.get()), 1) << c.style;
        GeoLoop* l = only(out.get());
        GeoPoint s{}, e{};
        GeoLoopStartPoint(l, &s);
        GeoLoopEndPoint(l, &e);
        // Starts 1 left of the start point, ends 1 left of the end point.
        EXPECT_NEAR(s.x, 0, 1e-9);
        EXPECT_NEAR(s.y, 1, 1e-9);
        EXPECT_NEAR(e.x, 10, 1e-9);
        EXPECT_NEAR(e.y, 1, 1e-9);
        EXPECT_FALSE(l->closed);
        int arcs = 0;
        for (GeoListNode* n = l->edges->first; n; n = n->next)
            arcs += static_cast<GeoEdge*>(n->data)->curve->type == GEO_ARC;
        EXPECT_EQ(arcs, c.arcs);
        // The stadium, or the 12 x 2 rectangle, less the triangle to the box centre.
        EXPECT_NEAR(GeoLoopArea(l), c.area, 1e-6);
    }
}

TEST_F(LoopOffset, LShapeLosesAnArmInward)
{
    // Arms 10 long, 2 and 6 wide: an inward offset by 1.5 wipes out the thin arm.
    LoopPtr l(polygonLoop({{0, 0}, {10, 0}, {10, 2}, {6, 2}, {6, 10}, {0, 10}}));
    LoopListPtr out(GeoLoopOffset(l.get(), -1.5, nullptr, nullptr));
    ASSERT_EQ(GeoListCount(out.get()), 1);
    // What remains is the 3 x 7 rectangle of the thick arm, from 1.5 to 4.5 in x and
    // 1.5 to 8.5 in y.
    GeoLoop* r = only(out.get());
    // and the sliver that the corner arc around the inner corner (6, 2) leaves below
    // y = 2, out to x = 6 - sqrt(1.5^2 - 0.5^2).
    const double a = 0.5, rad = 1.5;
    const double sliver = a * rad - 0.5 * (a * std::sqrt(rad * rad - a * a) + rad * rad * std::asin(a / rad));
    EXPECT_NEAR(GeoLoopArea(r), 3 * 7 + sliver, 1e-6);
    EXPECT_NEAR(r->box.xmax, 6 - std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(r->box.ymin, 1.5, 1e-9);
}

TEST_F(LoopOffset, SquareOffsetTooFarInwardVanishes)
{
    LoopPtr square(squareLoop(0, 0, 10));
    LoopListPtr out(GeoLoopOffset(square.get(), -6, nullptr, nullptr));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(GeoListCount(out.get()), 0);
}

TEST_F(LoopOffset, ResultsOffTheDistanceAreDropped)
{
    // Inward by more than half the width of a 10 x 1 bar the offset sides cross over and
    // chain into a turned-over loop nearer the source than the distance: no result.
    for (double d : {-0.75, -0.6})
    {
        LoopPtr bar(polygonLoop({{0, 0}, {10, 0}, {10, 1}, {0, 1}}));
        LoopListPtr out(GeoLoopOffset(bar.get(), d, nullptr, nullptr));
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(GeoListCount(out.get()), 0) << d;
    }
}

TEST_F(LoopOffset, NearlyTangentCornerNeedsNoArc)
{
    // A turn of well below 0.01 degree between two lines.
    const double rise = 1e-7;
    LoopPtr path(polygonLoop({{0, 0}, {10, 0}, {20, rise}}, false));
    LoopListPtr out(GeoLoopOffset(path.get(), 1, nullptr, nullptr));
    ASSERT_EQ(GeoListCount(out.get()), 1);
    GeoLoop* l = only(out.get());
    int arcs = 0;
    for (GeoListNode* n = l->edges->first; n; n = n->next)
        arcs += static_cast<GeoEdge*>(n->data)->curve->type == GEO_ARC;
    EXPECT_EQ(arcs, 2); // the two end caps only
    // No gap along the path.
    for (GeoListNode* n = l->edges->first; n && n->next; n = n->next)
    {
        GeoPoint a{}, b{};
        GeoEdgeEndPoint(static_cast<GeoEdge*>(n->data), &a);
        GeoEdgeStartPoint(static_cast<GeoEdge*>(n->next->data), &b);
        EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), 0, 1e-9);
    }
}

TEST_F(LoopOffset, FailedOffsetLeavesTheSourceAsItWas)
{
    // An edge without a curve cannot be copied: the offset gives up after reversing the
    // source for an inward offset, and must turn it back.
    LoopPtr square(squareLoop(0, 0, 10));
    GeoEdge* first = edgeAt(square.get(), 0);
    GeoEdge* broken = edgeAt(square.get(), 2);
    GeoCurveFree(broken->curve);
    broken->curve = nullptr;
    square->flags |= GEO_LOOP_SIMPLIFIED;
    EXPECT_EQ(GeoLoopOffset(square.get(), -1, nullptr, nullptr), nullptr);
    EXPECT_EQ(edgeAt(square.get(), 0), first);
    EXPECT_EQ(edgeAt(square.get(), 2), broken);
    EXPECT_EQ(first->direction, 1);
    EXPECT_EQ(broken->direction, 1);
}

TEST_F(LoopOffset, PointValidity)
{
    LoopPtr square(squareLoop(0, 0, 10));
    struct Case
    {
        GeoPoint q;
        bool valid;
    } cases[] = {
        {{5, -1}, true},                                // 1 right of the bottom side
        {{5, 1}, false},                                // left of it
        {{5, -0.5}, false},                             // too near
        {{11, 11}, false},                              // beyond a corner, too far
        {{10 + std::sqrt(0.5), -std::sqrt(0.5)}, true}, // on the corner arc
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeoOffsetPointIsValid(square.get(), 1, nullptr, c.q), c.valid) << c.q.x << "," << c.q.y;
}

TEST_F(LoopOffset, EdgeDistanceLookup)
{
    LoopPtr square(squareLoop(0, 0, 10));
    OptionsPtr options(GeoOffsetOptionsNew());
    options->distances = GeoListNew();
    GeoOffsetAddEdgeDistance(edgeAt(square.get(), 1), {0, 0}, 3, options->distances);
    EXPECT_DOUBLE_EQ(GeoOffsetEdgeDistance(options.get(), edgeAt(square.get(), 1), -1), -3);
    EXPECT_DOUBLE_EQ(GeoOffsetEdgeDistance(options.get(), edgeAt(square.get(), 0), -1), -1);
    EXPECT_DOUBLE_EQ(GeoOffsetEdgeDistance(options.get(), edgeAt(square.get(), 1), 0), 3);
    EXPECT_DOUBLE_EQ(GeoOffsetMaxDistance(-1, options.get()), -3);
    EXPECT_DOUBLE_EQ(GeoOffsetMaxDistance(-5, options.get()), -5);
}

TEST_F(LoopOffset, ShortSourceEdgesKeepTheirPart)
{
    // A 10 x 10 square with a notch 4 wide and 0.5 deep in its top side: the notch's sides
    // are 0.5 long. Outward by d < 0.5 the area is A + P d, plus a quarter disc at each of
    // the six convex corners, less d^2 at each of the two reflex ones.
    const double pi = std::numbers::pi;
    for (double d : {0.2, 0.4})
    {
        LoopPtr l(polygonLoop({{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 9.5}, {3, 9.5}, {3, 10}, {0, 10}}));
        LoopListPtr out(GeoLoopOffset(l.get(), d, nullptr, nullptr));
        ASSERT_EQ(GeoListCount(out.get()), 1);
        const double exact = 98 + 41 * d + 6 * pi * d * d / 4 - 2 * d * d;
        EXPECT_NEAR(GeoLoopArea(only(out.get())), exact, 1e-6) << d;
        EXPECT_EQ(GeoListCount(l->edges), 8);
    }
}

TEST_F(LoopOffset, SideWithItsOwnDistanceIsBridged)
{
    // The right side of a 10 x 10 square offset by its own distance r, the others by 1: the
    // offset lines are joined by fillets of the smaller radius m = min(1, r) tangent to
    // both, and every side lies at its own distance.
    const double pi = std::numbers::pi;
    struct Case
    {
        double r;
        int style;
        double area;
    } cases[] = {
        {3, 0, 14 * 12 - 2 * (1 - pi / 4) - 2 * (1 - pi / 4)},
        {0.5, 0, 11.5 * 12 - 2 * (1 - pi / 4) - 2 * (0.25 - pi / 16)},
        {3, 1, 14 * 12}, // sharp corners: the fillets become corners too
    };
    for (const Case& c : cases)
    {
        LoopPtr square(squareLoop(0, 0, 10));
        OptionsPtr options(GeoOffsetOptionsSetCorners(nullptr, c.style));
        options->distances = GeoListNew();
        GeoOffsetAddEdgeDistance(edgeAt(square.get(), 1), {0, 0}, c.r, options->distances);
        LoopListPtr out(GeoLoopOffset(square.get(), 1, options.get(), nullptr));
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(GeoListCount(out.get()), 1) << c.r;
        GeoLoop* l = only(out.get());
        EXPECT_TRUE(l->closed);
        EXPECT_NEAR(GeoLoopArea(l), c.area, 1e-6) << c.r << " style " << c.style;
        EXPECT_NEAR(l->box.xmin, -1, 1e-9);
        EXPECT_NEAR(l->box.ymin, -1, 1e-9);
        EXPECT_NEAR(l->box.xmax, 10 + c.r, 1e-9);
        EXPECT_NEAR(l->box.ymax, 11, 1e-9);
        // The middle of each side's offset is valid against the source with the records.
        for (GeoPoint q : {GeoPoint{5, -1}, GeoPoint{10 + c.r, 5}, GeoPoint{5, 11}, GeoPoint{-1, 5}})
            EXPECT_TRUE(GeoOffsetPointIsValid(square.get(), 1, options.get(), q)) << q.x << "," << q.y;
        EXPECT_FALSE(GeoOffsetPointIsValid(square.get(), 1, options.get(), {11, 5}));
    }
}

TEST_F(LoopOffset, CornerArcsTooSmallForTheDistanceAreRechained)
{
    // A 10 x 10 square with corners rounded to 0.5, inward by 1: the corner arcs have no
    // offset, the sides' offsets are chained again and trimmed into the 8 x 8 square.
    const double r = 0.5;
    std::vector<GeoCurve*> curves{
        GeoLineNew({r, 0}, {10 - r, 0}),   GeoArcFromStartTangentEnd({10 - r, 0}, {1, 0}, {10, r}),
        GeoLineNew({10, r}, {10, 10 - r}), GeoArcFromStartTangentEnd({10, 10 - r}, {0, 1}, {10 - r, 10}),
        GeoLineNew({10 - r, 10}, {r, 10}), GeoArcFromStartTangentEnd({r, 10}, {-1, 0}, {0, 10 - r}),
        GeoLineNew({0, 10 - r}, {0, r}),   GeoArcFromStartTangentEnd({0, r}, {0, -1}, {r, 0}),
    };
    LoopPtr rounded(loopOf(curves));
    ASSERT_TRUE(rounded->closed);
    LoopListPtr out(GeoLoopOffset(rounded.get(), -1, nullptr, nullptr));
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(GeoListCount(out.get()), 1);
    GeoLoop* l = only(out.get());
    EXPECT_TRUE(l->closed);
    EXPECT_NEAR(GeoLoopArea(l), 64, 1e-6);
    EXPECT_NEAR(l->box.xmin, 1, 1e-9);
    EXPECT_NEAR(l->box.xmax, 9, 1e-9);
}

TEST_F(LoopOffset, ResultEdgesPointOnlyAtLiveSourceEdges)
{
    // Corner arcs and caps are made during the offset: their results have no origin, the
    // others point at the source edge they were offset from.
    LoopPtr square(squareLoop(0, 0, 10));
    LoopPtr line(polygonLoop({{0, 0}, {10, 0}}, false));
    for (GeoLoop* source : {square.get(), line.get()})
    {
        LoopListPtr out(GeoLoopOffset(source, 1, nullptr, nullptr));
        ASSERT_EQ(GeoListCount(out.get()), 1);
        for (GeoListNode* n = only(out.get())->edges->first; n; n = n->next)
        {
            const GeoEdge* e = static_cast<GeoEdge*>(n->data);
            if (e->curve->type == GEO_ARC)
                EXPECT_EQ(e->origin, nullptr);
            else
                EXPECT_EQ(e->origin ? e->origin->loop : nullptr, source);
        }
    }
}

} // namespace

TEST_F(LoopOffset, ReversalMovesEachCornerRecordToTheEdgeBeforeItsCorner)
{
    // Negative offsets turn the source round and back: each edge keeps its curve, runs the
    // other way and takes the corner data of the edge before it (the first edge the last's),
    // convex and concave swapped; the links both ways and the crossings follow the order.
    for (const int n : {1, 2, 7})
    {
        SCOPED_TRACE(n);
        std::vector<GeoCurve*> curves;
        if (n == 1)
            curves.push_back(GeoCircleNew({0, 0}, 1));
        for (int i = 0; i < n && n > 1; ++i)
            curves.push_back(GeoLineNew({std::cos(2.0 * i), std::sin(3.0 * i)},
                                        {std::cos(2.0 * ((i + 1) % n)), std::sin(3.0 * ((i + 1) % n))}));
        LoopPtr loop(loopOf(curves));
        std::vector<GeoEdge*> old;
        std::vector<int> convexity, direction;
        std::vector<double> corner0, corner1;
        int i = 0;
        for (GeoListNode* m = loop->edges->first; m; m = m->next, ++i)
        {
            auto* e = static_cast<GeoEdge*>(m->data);
            e->convexity = i % 4;
            e->corner[0] = 0.5 + i;
            e->corner[1] = -1.5 * i;
            old.push_back(e);
            convexity.push_back(e->convexity);
            direction.push_back(e->direction);
            corner0.push_back(e->corner[0]);
            corner1.push_back(e->corner[1]);
        }
        int marks[3] = {1, 2, 3};
        GeoList* crossings = GeoListNew();
        for (int& k : marks)
            GeoListAppend(crossings, &k);
        loop->crossings = crossings;
        GeoLoopReverse(loop.get());
        ASSERT_EQ(GeoListCount(loop->edges), n);
        i = 0;
        for (GeoListNode* m = loop->edges->first; m; m = m->next, ++i)
        {
            const int j = n - 1 - i, before = (j + n - 1) % n;
            auto* e = static_cast<GeoEdge*>(m->data);
            ASSERT_EQ(e, old[j]) << i;
            EXPECT_EQ(e->direction, -direction[j]);
            const int c = convexity[before];
            EXPECT_EQ(e->convexity, c == GEO_CONVEXITY_CONVEX    ? GEO_CONVEXITY_CONCAVE
                                    : c == GEO_CONVEXITY_CONCAVE ? GEO_CONVEXITY_CONVEX
                                                                 : c);
            EXPECT_EQ(e->corner[0], corner0[before]);
            EXPECT_EQ(e->corner[1], corner1[before]);
            EXPECT_EQ(m->prev ? m->prev->next : loop->edges->first, m);
            EXPECT_EQ(m->next ? m->next->prev : loop->edges->last, m);
        }
        EXPECT_EQ(i, n);
        ASSERT_EQ(GeoListCount(loop->crossings), 3);
        EXPECT_EQ(*static_cast<int*>(loop->crossings->first->data), 3);
        EXPECT_EQ(*static_cast<int*>(loop->crossings->last->data), 1);
        GeoListDelete(loop->crossings);
        loop->crossings = nullptr;
    }
}
