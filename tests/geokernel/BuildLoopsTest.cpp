// Building loops from loose curves, simplification, and grouping loops into regions.
#include "TopologyHelpers.h"

#include "geokernel/GeoCurveJoin.h"
#include "geokernel/GeoLoopBuild.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace topo;

namespace
{

// Checks how loose curves become loops and loops become regions, with the tolerances set anew for
// each test. The tests go from chaining, simplifying and joining single curves up to nesting whole
// loops. Much of what they check is ownership: curves and loops that are used leave the list they
// came in, and what is left over stays there or goes back. Expected areas are worked out from
// simple squares, a triangle and a circle.
class BuildLoops : public ::testing::Test
{
protected:
    GeoToleranceScope restore{1e-6, 10000};
};

// Compares each edge's end with the next edge's start, in edge direction. The step from the last
// edge back to the first isn't looked at, so closed loops need their own check. The limit of 1e-12
// is far below the build tolerance: ends must have been moved together, not just lie near each
// other.
void expectChained(const GeoLoop* loop)
{
    for (GeoListNode* n = loop->edges->first; n && n->next; n = n->next)
    {
        GeoPoint e, s;
        GeoEdgeEndPoint(static_cast<GeoEdge*>(n->data), &e);
        GeoEdgeStartPoint(static_cast<GeoEdge*>(n->next->data), &s);
        EXPECT_NEAR(GeoPointDistance(e, s), 0, 1e-12);
    }
}

TEST_F(BuildLoops, ScrambledSquareChainsIntoOneLoop)
{
    // The lines don't all run the same way round, so a chain has to take some of them backwards:
    // (10,10) to (0,10), then the third line reversed to (0,0), then (10,0), then the fourth
    // reversed.
    CurveListPtr curves(curveList({GeoLineNew({10, 10}, {0, 10}), GeoLineNew({0, 0}, {10, 0}),
                                   GeoLineNew({0, 0}, {0, 10}), GeoLineNew({10, 10}, {10, 0})}));
    LoopPtr loop(GeoLoopFromCurves(nullptr, curves.get(), nullptr, 0.01));
    ASSERT_TRUE(loop);
    // The curves now belong to the loop; any still in the list would be freed twice.
    EXPECT_EQ(curves->count, 0);
    EXPECT_EQ(GeoLoopEdgeCount(loop.get()), 4);
    EXPECT_TRUE(loop->closed);
    // The direction round the square isn't prescribed, so only the size of the area counts.
    EXPECT_NEAR(std::fabs(GeoLoopArea(loop.get())), 100, 1e-9);
    expectChained(loop.get());
    EXPECT_TRUE(loop->flags & GEO_LOOP_SIMPLIFIED);
}

TEST_F(BuildLoops, GapJustUnderAndOverTheTolerance)
{
    const double t = 0.01;
    struct Case
    {
        double gap;
        int edges;
        // Curves still in the list afterwards. A gap of 0.009 is bridged and uses both lines; one
        // of 0.011 ends the loop after one line and leaves the other to the caller.
        int left;
    } cases[] = {{0.9 * t, 2, 0}, {1.1 * t, 1, 1}};
    for (const Case& c : cases)
    {
        CurveListPtr curves(
            curveList({GeoLineNew({0, 0}, {10, 0}), GeoLineNew({10 + c.gap, 0}, {10 + c.gap, 10})}));
        LoopPtr loop(GeoLoopFromCurves(nullptr, curves.get(), nullptr, t));
        ASSERT_TRUE(loop);
        EXPECT_EQ(GeoLoopEdgeCount(loop.get()), c.edges) << c.gap;
        EXPECT_EQ(curves->count, c.left) << c.gap;
        if (c.edges == 2)
            expectChained(loop.get());
    }
}

TEST_F(BuildLoops, FullCircleBecomesTwoHalves)
{
    CurveListPtr curves(curveList({GeoCircleNew({0, 0}, 3)}));
    LoopListPtr loops(GeoLoopsFromCurves(nullptr, curves.get(), nullptr, false, 0.01));
    ASSERT_EQ(GeoListCount(loops.get()), 1);
    auto* loop = static_cast<GeoLoop*>(loops->first->data);
    // One closed curve would start and end at the same point; as two halves, each edge has
    // distinct ends.
    EXPECT_EQ(GeoLoopEdgeCount(loop), 2);
    EXPECT_TRUE(loop->closed);
    EXPECT_NEAR(std::fabs(GeoLoopArea(loop)), 9 * std::numbers::pi, 1e-9);
}

TEST_F(BuildLoops, ClosedPolylineGivesClosedLoop)
{
    const GeoPoint pts[] = {{0, 0}, {4, 0}, {4, 3}, {0, 0}};
    GeoCurve* poly = GeoPolylineFromVertices(pts, 4);
    LoopPtr loop(GeoLoopFromPolyline(nullptr, poly));
    // The polyline can go before the loop is looked at, because the loop has curves of its own and
    // doesn't take over the polyline.
    GeoCurveFree(poly);
    ASSERT_TRUE(loop);
    EXPECT_TRUE(loop->closed);
    // The fourth vertex repeats the first, so four vertices make three edges and no edge of zero
    // length. The area is 4 * 3 / 2, positive since the points run counterclockwise.
    EXPECT_EQ(GeoLoopEdgeCount(loop.get()), 3);
    EXPECT_NEAR(GeoLoopArea(loop.get()), 6, 1e-12);
}

TEST_F(BuildLoops, ShortCollinearPieceIsMergedAway)
{
    // The middle piece is 0.0001 long, below the tolerance of 0.001, and is absorbed by a
    // neighbour.
    LoopPtr three(polygonLoop({{0, 0}, {10, 0}, {10.0001, 0}, {20, 0}}, false));
    GeoLoopSimplify(three.get(), 1e-3);
    EXPECT_EQ(GeoLoopEdgeCount(three.get()), 2);
    expectChained(three.get());
    LoopPtr two(polygonLoop({{0, 0}, {10, 0}, {20, 0}}, false));
    GeoLoopSimplify(two.get(), 1e-3);
    // Lying on one line isn't enough to merge: both pieces here are 10 long, so they stay apart.
    EXPECT_EQ(GeoLoopEdgeCount(two.get()), 2);
    // a second simplification does nothing
    EXPECT_EQ(GeoLoopSimplify(two.get(), 1e-3), 0);
}

TEST_F(BuildLoops, JoinMovesLinesToTheirCarriersCrossing)
{
    GeoCurve* a = GeoLineNew({0, 0}, {9.99, 0});
    GeoCurve* b = GeoLineNew({10, 0.02}, {10, 10});
    // The carriers y = 0 and x = 10 cross at (10, 0), so the first line grows by 0.01 and the
    // second by 0.02. Halfway between the old ends would be wrong, as it would tilt both lines.
    GeoCurvesJoin(a, 1, b, 1);
    GeoPoint e, s;
    GeoCurveEndPoint(a, &e);
    GeoCurveStartPoint(b, &s);
    EXPECT_NEAR(e.x, 10, 1e-12);
    EXPECT_NEAR(e.y, 0, 1e-12);
    EXPECT_NEAR(s.x, 10, 1e-12);
    EXPECT_NEAR(s.y, 0, 1e-12);
    GeoCurveFree(a);
    GeoCurveFree(b);
}

TEST_F(BuildLoops, JoinLineAndArcKeepsTheArcsFarEnd)
{
    const double pi = std::numbers::pi;
    // The line runs at height 1.05 above a circle of radius 1, so the carriers never cross and the
    // ends must be brought together some other way.
    GeoCurve* line = GeoLineNew({-5, 1.05}, {0, 1.05});
    GeoCurve* arc = GeoArcNew({0, 0}, 1, pi / 2, pi / 2, 0); // (0, 1) clockwise to (1, 0)
    GeoCurvesJoin(line, 1, arc, 1);
    GeoPoint e, s, f;
    GeoCurveEndPoint(line, &e);
    GeoCurveStartPoint(arc, &s);
    GeoCurveEndPoint(arc, &f);
    EXPECT_NEAR(GeoPointDistance(e, s), 0, 1e-9);
    // Only the joined end may move; the arc's other end stays at (1, 0) so that a neighbour joined
    // there still fits.
    EXPECT_NEAR(f.x, 1, 1e-9);
    EXPECT_NEAR(f.y, 0, 1e-9);
    GeoCurveFree(line);
    GeoCurveFree(arc);
}

TEST_F(BuildLoops, NestedSquaresGroupIntoTwoRegions)
{
    CurveListPtr curves(GeoListNew());
    for (double s : {0.0, 2.0, 4.0})
    {
        // The squares have sides 20, 16 and 12, each inside the one before, and the middle one
        // runs the other way. The innermost lies in the hole and so becomes a region of its own.
        LoopPtr sq(squareLoop(s, s, 20 - 2 * s, s == 2.0));
        for (int i = 0; i < 4; ++i)
        {
            GeoListAppend(curves.get(), edgeAt(sq.get(), i)->curve);
            // The list has the curve now; clearing the edge's pointer keeps the loop from freeing
            // it as well when sq goes.
            edgeAt(sq.get(), i)->curve = nullptr;
        }
    }
    RegionListPtr regions(GeoRegionsFromCurves(curves.get(), nullptr, 0.01, nullptr));
    ASSERT_EQ(GeoListCount(regions.get()), 2);
    int withHole = 0, alone = 0;
    for (GeoListNode* n = regions->first; n; n = n->next)
    {
        auto* r = static_cast<GeoRegion*>(n->data);
        const int loops = GeoListCount(r->loops);
        const double area = GeoRegionArea(r->loops);
        // The loop count has to tell the two regions apart, since both areas are 144: 400 - 256
        // with the hole and 12 * 12 without.
        if (loops == 2)
        {
            ++withHole;
            EXPECT_NEAR(area, 400 - 256, 1e-6);
            EXPECT_EQ(GeoLoopOrientation(static_cast<GeoLoop*>(r->loops->last->data)), 1);
        }
        else
        {
            ++alone;
            EXPECT_NEAR(area, 144, 1e-6);
        }
    }
    EXPECT_EQ(withHole, 1);
    EXPECT_EQ(alone, 1);
}

TEST_F(BuildLoops, RespectingOrientationsDropsClockwiseOuters)
{
    LoopListPtr loops(GeoListNew());
    GeoListAppend(loops.get(), squareLoop(0, 0, 10));
    GeoListAppend(loops.get(), squareLoop(3, 3, 2, true));
    // This clockwise square lies outside the others, so it can't be a hole, and with orientations
    // respected it can't be an outer loop either.
    GeoListAppend(loops.get(), squareLoop(30, 0, 5, true));
    RegionListPtr regions(GeoLoopsToRegions(loops.get(), nullptr, 1));
    ASSERT_EQ(GeoListCount(regions.get()), 1);
    auto* r = static_cast<GeoRegion*>(regions->first->data);
    EXPECT_EQ(GeoListCount(r->loops), 2);
    // 100 for the outer square less 4 for the hole.
    EXPECT_NEAR(GeoRegionArea(r->loops), 96, 1e-9);
    // The list is emptied even of the loop that ended up in no region.
    EXPECT_EQ(GeoListCount(loops.get()), 0);
}

TEST_F(BuildLoops, RegionFromCurvesReturnsStrayLoops)
{
    CurveListPtr curves(GeoListNew());
    for (GeoLoop* l : {squareLoop(0, 0, 10), squareLoop(2, 2, 3), squareLoop(50, 0, 1)})
    {
        for (int i = 0; i < 4; ++i)
        {
            GeoListAppend(curves.get(), edgeAt(l, i)->curve);
            // Must come before GeoLoopFree below, or the curves in the list would be freed with
            // their loop.
            edgeAt(l, i)->curve = nullptr;
        }
        GeoLoopFree(l);
    }
    RegionPtr region(GeoRegionFromCurves(curves.get(), nullptr, 0.01));
    ASSERT_TRUE(region);
    // the far square is the rightmost, so it is the outer loop and both others go back
    EXPECT_EQ(GeoListCount(region->loops), 1);
    EXPECT_NEAR(GeoRegionArea(region->loops), 1, 1e-9);
    // Two squares of four lines each are handed back as curves, not as loops, in the list they
    // came from.
    EXPECT_EQ(curves->count, 8);
}

} // namespace
