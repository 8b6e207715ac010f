// Region union, intersection and difference.
#include "RegionValidity.h"
#include "TopologyHelpers.h"

#include "geokernel/GeoRegionBoolean.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace topo;

namespace
{

// Runs union, intersection and difference on regions whose results can be worked out by hand, then
// on larger generated lists with pinned results. Most tests build operands from squares, polygons
// or arcs, call a pair or list operation, and compare region count, loops, edges and total area,
// often with a validity check as well. Pair operations, subtraction and the union of one region
// with each of a list leave their operands in place, whereas the list union empties the list it is
// given. Smart pointers own the operands and results, so a region read out of a result is good
// only while that result lives.
class RegionBoolean : public ::testing::Test
{
protected:
    GeoToleranceScope restore{1e-6, 10000};
};

// The lower left corner is at (x, y). The caller owns the region and hands it to a RegionPtr or
// appends it to a list that frees it.
GeoRegion* square(double x, double y, double side)
{
    return GeoRegionFromLoop(squareLoop(x, y, side));
}

// Takes the first region without checking the count, so the list must not be empty; callers assert
// the count first. The region still belongs to the list.
GeoRegion* only(const GeoList* regions)
{
    return static_cast<GeoRegion*>(regions->first->data);
}

// The squares share the 5 by 5 corner from (5, 5) to (10, 10). The union is 100 + 100 - 25 = 175
// with four edges from each square; the difference is 100 - 25 = 75, an L of four edges from a and
// two from b.
TEST_F(RegionBoolean, TwoOverlappingSquares)
{
    RegionPtr a(square(0, 0, 10)), b(square(5, 5, 10));
    struct Case
    {
        GeoList* (*op)(const GeoRegion*, const GeoRegion*, GeoList*, int32_t*);
        double area;
        int edges;
    } cases[] = {
        {GeoRegionUnionPair, 175, 8},
        {GeoRegionIntersectionPair, 25, 4},
        {GeoRegionDifferencePair, 75, 6},
    };
    for (const Case& c : cases)
    {
        // The operands serve all three cases, which works because the pair operations do not
        // consume them.
        RegionListPtr r(c.op(a.get(), b.get(), nullptr, nullptr));
        ASSERT_EQ(GeoListCount(r.get()), 1);
        EXPECT_NEAR(totalArea(r.get()), c.area, 1e-6);
        EXPECT_EQ(GeoListCount(only(r.get())->loops), 1);
        EXPECT_EQ(GeoRegionEdgeCount(only(r.get())), c.edges);
        EXPECT_EQ(GeoLoopOrientation(GeoRegionOuterLoop(only(r.get()))), 0);
    }
}

// Every edge of a result keeps the flags of the operand edge it comes from, whether that
// edge was cut or handed over whole; edges of an operand without flags get none.
TEST_F(RegionBoolean, ResultEdgesKeepTheFlagsOfTheirSourceEdges)
{
    // Returns the region it was given, so the call can sit directly inside the RegionPtr
    // constructor.
    const auto flagged = [](GeoRegion* r, uint32_t flags)
    {
        for (GeoListNode* n = GeoRegionOuterLoop(r)->edges->first; n; n = n->next)
            static_cast<GeoEdge*>(n->data)->flags = flags;
        return r;
    };
    // which square's boundary an edge of the result lies on, by its middle point
    const auto onA = [](const GeoEdge* e)
    {
        // Middle points are used because the ends of a cut edge lie on both squares. In the union,
        // the piece of a from (10, 0) to (10, 5) has its middle at (10, 2.5), on a alone, while
        // b's piece from (10, 5) to (15, 5) has (12.5, 5), which is off a.
        GeoPoint m;
        EXPECT_TRUE(GeoEdgeMidPoint(e, &m));
        const auto at = [](double v, double w) { return std::fabs(v - w) < 1e-9; };
        const auto within = [](double v) { return v > -1e-9 && v < 10 + 1e-9; };
        return (within(m.x) && (at(m.y, 0) || at(m.y, 10))) || (within(m.y) && (at(m.x, 0) || at(m.x, 10)));
    };
    struct Case
    {
        GeoList* (*op)(const GeoRegion*, const GeoRegion*, GeoList*, int32_t*);
        uint32_t flagsA, flagsB;
    } cases[] = {
        {GeoRegionUnionPair, 0x5, 0},          {GeoRegionUnionPair, 0, 0x9},
        {GeoRegionIntersectionPair, 0x5, 0x9}, {GeoRegionDifferencePair, 0x5, 0},
        {GeoRegionDifferencePair, 0, 0x9},
    };
    for (const Case& c : cases)
    {
        RegionPtr a(flagged(square(0, 0, 10), c.flagsA)), b(flagged(square(5, 5, 10), c.flagsB));
        RegionListPtr r(c.op(a.get(), b.get(), nullptr, nullptr));
        ASSERT_EQ(GeoListCount(r.get()), 1);
        int fromA = 0, fromB = 0;
        for (GeoListNode* n = GeoRegionOuterLoop(only(r.get()))->edges->first; n; n = n->next)
        {
            const auto* e = static_cast<GeoEdge*>(n->data);
            // From here to the end of the loop body this bool hides the region of the same name.
            const bool a = onA(e);
            (a ? fromA : fromB)++;
            EXPECT_EQ(e->flags, a ? c.flagsA : c.flagsB);
        }
        // Without these two checks a result made from one operand alone would pass, and the flags
        // of the other would go untested.
        EXPECT_GT(fromA, 0);
        EXPECT_GT(fromB, 0);
    }
}

TEST_F(RegionBoolean, OperandsAreLeftUnchanged)
{
    // The gap of 5e-6 between a's right side and b invites the union to pull the two together.
    // Were that done on b itself, its x coordinates would change, so they are compared exactly,
    // not within a tolerance.
    RegionPtr a(square(0, 0, 10)), b(square(10 + 5e-6, 3, 4));
    const GeoLineData before =
        *static_cast<GeoLineData*>(edgeAt(GeoRegionOuterLoop(b.get()), 3)->curve->data);
    RegionListPtr r(GeoRegionUnionPair(a.get(), b.get(), nullptr));
    EXPECT_TRUE(regionsValid(r.get()));
    const GeoLineData after = *static_cast<GeoLineData*>(edgeAt(GeoRegionOuterLoop(b.get()), 3)->curve->data);
    EXPECT_EQ(before.p1.x, after.p1.x);
    EXPECT_EQ(before.p2.x, after.p2.x);
    EXPECT_EQ(GeoRegionEdgeCount(a.get()), 4);
    EXPECT_NEAR(GeoRegionArea(a->loops), 100, 1e-12);
}

TEST_F(RegionBoolean, SquaresSharingASide)
{
    RegionPtr a(square(0, 0, 10)), b(square(10, 0, 10));
    RegionListPtr u(GeoRegionUnionPair(a.get(), b.get(), nullptr));
    EXPECT_TRUE(regionsValid(u.get()));
    ASSERT_EQ(GeoListCount(u.get()), 1);
    EXPECT_NEAR(totalArea(u.get()), 200, 1e-6);
    // The squares share a side but no area, so the intersection is a list without regions rather
    // than a flat one.
    RegionListPtr i(GeoRegionIntersectionPair(a.get(), b.get(), nullptr));
    EXPECT_TRUE(regionsValid(i.get()));
    EXPECT_EQ(GeoListCount(i.get()), 0);
}

TEST_F(RegionBoolean, HolesAndCovers)
{
    // The small square lies wholly inside, leaving 100 - 4 = 96 and a second loop. The cover
    // reaches from -1 to 11 on both axes, so nothing of the big square remains.
    RegionPtr big(square(0, 0, 10)), small(square(3, 3, 2)), cover(square(-1, -1, 12));
    RegionListPtr hole(GeoRegionDifferencePair(big.get(), small.get(), nullptr));
    EXPECT_TRUE(regionsValid(hole.get()));
    ASSERT_EQ(GeoListCount(hole.get()), 1);
    EXPECT_EQ(GeoListCount(only(hole.get())->loops), 2);
    EXPECT_NEAR(totalArea(hole.get()), 96, 1e-6);
    RegionListPtr none(GeoRegionDifferencePair(big.get(), cover.get(), nullptr));
    EXPECT_TRUE(regionsValid(none.get()));
    EXPECT_EQ(GeoListCount(none.get()), 0);
}

// Loops of an operand that the other does not come near each take their own side of it:
// the outline of a square with a hole, the hole and the other square are each inside or
// outside the other operand, not as one.
TEST_F(RegionBoolean, LoopsAwayFromTheOtherOperandEachTakeTheirOwnSide)
{
    RegionPtr outline(square(0, 0, 30)), inner(square(10, 10, 10));
    RegionListPtr holed(GeoRegionDifferencePair(outline.get(), inner.get(), nullptr));
    ASSERT_EQ(GeoListCount(holed.get()), 1);
    // Borrowed from the result list, which has to outlive all the cases below.
    const GeoRegion* a = only(holed.get());
    ASSERT_EQ(GeoListCount(a->loops), 2);
    struct Case
    {
        double x, y, side; // the other square
        GeoList* (*op)(const GeoRegion*, const GeoRegion*, GeoList*, int32_t*);
        bool swap; // the square first
        double area;
        int regions;
    } cases[] = {
        // covering the hole, clear of every loop of a
        {5, 5, 20, GeoRegionUnionPair, false, 900, 1},
        {5, 5, 20, GeoRegionIntersectionPair, false, 300, 1},
        {5, 5, 20, GeoRegionDifferencePair, false, 500, 1},
        {5, 5, 20, GeoRegionDifferencePair, true, 100, 1},
        // inside the hole
        {12, 12, 6, GeoRegionUnionPair, false, 836, 2},
        {12, 12, 6, GeoRegionIntersectionPair, false, 0, 0},
        {12, 12, 6, GeoRegionDifferencePair, false, 800, 1},
        {12, 12, 6, GeoRegionDifferencePair, true, 36, 1},
        // across the outline, clear of the hole
        {25, 12, 10, GeoRegionUnionPair, false, 850, 1},
        {25, 12, 10, GeoRegionIntersectionPair, false, 50, 1},
        {25, 12, 10, GeoRegionDifferencePair, false, 750, 1},
        {25, 12, 10, GeoRegionDifferencePair, true, 50, 1},
    };
    // The holed square has area 900 - 100 = 800. The square of side 20 around the hole overlaps it
    // by 400 - 100 = 300, hence 900 for the union, 500 for the difference and 100 when swapped.
    // The one inside the hole stays a separate region: 800 + 36 = 836. The one across the outline
    // shares 5 by 10 = 50 with it, giving 850, 750 and, swapped, 50.
    for (const Case& c : cases)
    {
        RegionPtr b(square(c.x, c.y, c.side));
        // Starts as failed, so the check for OK passes only if the call really writes the status.
        int32_t status = GEO_BOOLEAN_FAILED;
        RegionListPtr r(c.swap ? c.op(b.get(), a, nullptr, &status) : c.op(a, b.get(), nullptr, &status));
        EXPECT_EQ(status, GEO_BOOLEAN_OK);
        EXPECT_TRUE(regionsValid(r.get()));
        EXPECT_EQ(GeoListCount(r.get()), c.regions) << c.x << " " << c.area;
        EXPECT_NEAR(totalArea(r.get()), c.area, 1e-6) << c.x << " " << c.regions;
    }
}

TEST_F(RegionBoolean, CircleAndSquare)
{
    const double pi = std::numbers::pi;
    GeoList* edges = GeoListNew();
    // The arcs are the right and left halves of the disc, joined at (10, 2) and (10, 8). Both
    // joints lie on the square's right side, so the boundaries meet at existing arc ends. Half the
    // disc sticks out: 9 pi / 2 = 4.5 pi.
    GeoListAppend(edges, GeoEdgeNew(nullptr, GeoArcNew({10, 5}, 3, 1.5 * pi, pi, 1), 1));
    GeoListAppend(edges, GeoEdgeNew(nullptr, GeoArcNew({10, 5}, 3, 0.5 * pi, pi, 1), 1));
    RegionPtr disc(GeoRegionFromLoop(GeoLoopNew(nullptr, edges)));
    RegionPtr sq(square(0, 0, 10));
    RegionListPtr u(GeoRegionUnionPair(sq.get(), disc.get(), nullptr));
    EXPECT_TRUE(regionsValid(u.get()));
    ASSERT_EQ(GeoListCount(u.get()), 1);
    EXPECT_NEAR(totalArea(u.get()), 100 + 4.5 * pi, 1e-6);
    RegionListPtr d(GeoRegionDifferencePair(sq.get(), disc.get(), nullptr));
    EXPECT_TRUE(regionsValid(d.get()));
    EXPECT_NEAR(totalArea(d.get()), 100 - 4.5 * pi, 1e-6);
}

TEST_F(RegionBoolean, CircleClippingACornerKeepsTheShortPieces)
{
    // the circle crosses the bottom and right sides close to their common corner: the
    // two cuts on the arc are less than P apart in parameter
    const double pi = std::numbers::pi;
    // With this centre and radius the circle cuts the bottom side about 0.136 left of the corner
    // and the right side about 0.065 above it. The corner itself stays just outside the disc.
    const GeoPoint c{130.092804718, 101.955298163};
    const double r = 5.984910589;
    GeoList* edges = GeoListNew();
    GeoListAppend(edges, GeoEdgeNew(nullptr, GeoArcNew(c, r, 0, pi, 1), 1));
    GeoListAppend(edges, GeoEdgeNew(nullptr, GeoArcNew(c, r, pi, pi, 1), 1));
    RegionPtr disc(GeoRegionFromLoop(GeoLoopNew(nullptr, edges)));
    RegionPtr rect(GeoRegionFromLoop(polygonLoop({{122.740693972, 96.527381204},
                                                  {132.750173452, 96.527381204},
                                                  {132.750173452, 102.460937407},
                                                  {122.740693972, 102.460937407}})));
    RegionListPtr u(GeoRegionUnionPair(rect.get(), disc.get(), nullptr));
    EXPECT_TRUE(regionsValid(u.get()));
    RegionListPtr i(GeoRegionIntersectionPair(rect.get(), disc.get(), nullptr));
    EXPECT_TRUE(regionsValid(i.get()));
    ASSERT_EQ(GeoListCount(u.get()), 1);
    ASSERT_EQ(GeoListCount(i.get()), 1);
    // Union and intersection together have the area of both operands, so no area has to be known
    // beforehand. A short piece lost from one of the results would upset the sum.
    const double sum = GeoRegionArea(rect->loops) + GeoRegionArea(disc->loops);
    EXPECT_NEAR(totalArea(u.get()) + totalArea(i.get()), sum, 1e-6);
}

TEST_F(RegionBoolean, EdgeEndingJustShortOfTheOther)
{
    const double T = GeoTolT();
    RegionPtr a(square(0, 0, 10));
    // a triangle whose left vertex stops 5 T short of a's right side
    RegionPtr b(GeoRegionFromLoop(polygonLoop({{10 + 5 * T, 5}, {15, 2}, {15, 8}})));
    // the snap works on copies: the union sees the vertex on a's side, the operand keeps it
    RegionListPtr u(GeoRegionUnionPair(a.get(), b.get(), nullptr));
    EXPECT_TRUE(regionsValid(u.get()));
    // The triangle has base 6 and height 5, so the sum is 100 + 15. The margin is wider than
    // elsewhere because closing the gap of 5 T shifts the area slightly.
    EXPECT_NEAR(totalArea(u.get()), 115, 1e-4);
    // the operand itself keeps its vertex
    GeoPoint v;
    GeoLoopStartPoint(GeoRegionOuterLoop(b.get()), &v);
    // Compared exactly: a vertex moved onto x = 10 would fail here.
    EXPECT_EQ(v.x, 10 + 5 * T);
}

TEST_F(RegionBoolean, ListUnionKeepsDisjointAndMergesChains)
{
    // The squares at (0, 0) and (2, 2) touch at a single corner and are joined through the one at
    // (1, 1). That chain has area 3 * 4 - 2 * 1 = 10; the square at x = 50 stays apart with 4.
    RegionListPtr list(GeoListNew());
    GeoListAppend(list.get(), square(0, 0, 2));
    GeoListAppend(list.get(), square(50, 0, 2));
    GeoListAppend(list.get(), square(1, 1, 2));
    GeoListAppend(list.get(), square(2, 2, 2));
    RegionListPtr u(GeoRegionsUnion(list.get(), nullptr));
    EXPECT_TRUE(regionsValid(u.get()));
    // The list union takes the regions out of its input. The list object stays with the caller,
    // who must not count on the regions being there afterwards.
    EXPECT_EQ(GeoListCount(list.get()), 0);
    ASSERT_EQ(GeoListCount(u.get()), 2);
    EXPECT_NEAR(totalArea(u.get()), 4 + 10, 1e-6);
}

TEST_F(RegionBoolean, SubtractAndUnionEach)
{
    RegionPtr a(square(0, 0, 10));
    RegionListPtr cutters(GeoListNew());
    // a band across a splits it in two; a small square makes a hole in one half
    GeoListAppend(cutters.get(), GeoRegionFromLoop(polygonLoop({{-1, 4}, {11, 4}, {11, 6}, {-1, 6}})));
    GeoListAppend(cutters.get(), square(2, 2, 1));
    RegionListPtr s(GeoRegionSubtract(a.get(), cutters.get(), nullptr));
    EXPECT_TRUE(regionsValid(s.get()));
    // Unlike the list union, subtraction leaves the cutters in their list.
    EXPECT_EQ(GeoListCount(cutters.get()), 2);
    EXPECT_EQ(GeoListCount(s.get()), 2);
    // The band removes 10 by 2 = 20 inside a, and the small square removes 1 from the lower half,
    // where it lies clear of the band.
    EXPECT_NEAR(totalArea(s.get()), 100 - 20 - 1, 1e-6);

    RegionListPtr others(GeoListNew());
    GeoListAppend(others.get(), square(8, 8, 4));
    GeoListAppend(others.get(), square(30, 30, 1));
    RegionListPtr e(GeoRegionUnionEach(a.get(), others.get(), nullptr));
    EXPECT_TRUE(regionsValid(e.get()));
    // The first square overlaps a by 2 by 2, giving 100 + 16 - 4; the second is far away and adds
    // its own 1 as a separate region.
    EXPECT_NEAR(totalArea(e.get()), 100 + 16 - 4 + 1, 1e-6);
    EXPECT_EQ(GeoListCount(e.get()), 2);
}

TEST_F(RegionBoolean, ListUnionLeavesRegionsThatDoNotMergeAsTheyWere)
{
    // the union of each pair snaps or welds a vertex onto the other region, then gives two
    // regions again: both come out with the vertices they went in with
    const double T = GeoTolT();
    // Two gap sizes, one below T and one several times T. In the first case two corners face each
    // other across the gap, in the second a triangle's tip faces the middle of a side.
    for (double g : {0.7 * T, 7 * T})
    {
        const std::vector<std::vector<GeoPoint>> cases[] = {
            {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{10 + g, 10 + g}, {20, 10 + g}, {20, 20}, {10 + g, 20}}},
            {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{10 + g, 5}, {15, 2}, {15, 8}}},
        };
        for (const auto& shapes : cases)
        {
            RegionListPtr list(GeoListNew());
            for (const auto& pts : shapes)
            {
                std::vector<GeoCurve*> curves;
                for (size_t i = 0; i < pts.size(); ++i)
                    curves.push_back(GeoLineNew(pts[i], pts[(i + 1) % pts.size()]));
                GeoListAppend(list.get(), GeoRegionFromLoop(loopOf(curves)));
            }
            RegionListPtr u(GeoRegionsUnion(list.get(), nullptr));
            EXPECT_TRUE(regionsValid(u.get()));
            ASSERT_EQ(GeoListCount(u.get()), 2);
            for (GeoListNode* n = u->first; n; n = n->next)
            {
                GeoLoop* outer = GeoRegionOuterLoop(static_cast<GeoRegion*>(n->data));
                GeoPoint first;
                ASSERT_TRUE(GeoLoopStartPoint(outer, &first));
                // The order of the results is not relied on: the square starts at x = 0 and the
                // other shape at 10 + g, so the start point tells which is which.
                const auto& pts = first.x < 10 ? shapes[0] : shapes[1];
                ASSERT_EQ(GeoListCount(outer->edges), int(pts.size()));
                for (int i = 0; i < int(pts.size()); ++i)
                {
                    GeoPoint p;
                    ASSERT_TRUE(GeoEdgeStartPoint(edgeAt(outer, i), &p));
                    // Exact comparison by position, so the test also fails if a loop comes back
                    // starting at another vertex.
                    EXPECT_EQ(p.x, pts[size_t(i)].x) << i;
                    EXPECT_EQ(p.y, pts[size_t(i)].y) << i;
                }
            }
        }
    }
}

// Two regions whose boxes meet: those apart from each other stay as they were, those that
// overlap, lie within the other or come within the tolerances of each other merge.
TEST_F(RegionBoolean, ListUnionOfRegionsWhoseBoxesMeet)
{
    const double pi = std::numbers::pi, T = GeoTolT();
    const auto disc = [pi](GeoPoint c, double r) {
        return GeoRegionFromLoop(loopOf({GeoArcNew(c, r, 0, pi, 1), GeoArcNew(c, r, pi, pi, 1)}));
    };
    const auto holed = []
    {
        RegionPtr outer(square(0, 0, 10)), inner(square(2, 2, 6));
        GeoList* d = GeoRegionDifferencePair(outer.get(), inner.get(), nullptr);
        // The region is taken out before the list is deleted, since the caller goes on using it
        // and becomes its owner.
        GeoRegion* r = static_cast<GeoRegion*>(GeoListFirstData(d));
        GeoListDelete(d);
        return r;
    };
    // two discs of radius 5 whose centres are d apart overlap in a lens
    const auto lens = [](double d) { return 50 * std::acos(d / 10) - d / 2 * std::sqrt(100 - d * d); };
    // Centres 7 apart on both axes are about 9.9 apart, under the 10 at which discs of radius 5
    // part, so they overlap in a lens of about 0.095. Centres 8 apart on both axes are about 11.3
    // apart: there the boxes overlap but the discs do not.
    const double d = std::hypot(7.0, 7.0);
    struct Case
    {
        // Plain pointers with no owner until the loop appends them to a list, so each case can be
        // used once.
        GeoRegion* a;
        GeoRegion* b;
        int regions;
        int edges; // of all the regions, when they stay as they were
        double area;
    } cases[] = {
        {disc({0, 0}, 5), disc({8, 8}, 5), 2, 4, 50 * pi},
        {holed(), square(3, 3, 4), 2, 12, 100 - 36 + 16},
        {square(0, 0, 10), square(3, 3, 4), 1, 4, 100},
        {square(0, 0, 10), square(10 + 5 * T, 3, 10), 1, -1, 200},
        {disc({0, 0}, 5), disc({7, 7}, 5), 1, -1, 50 * pi - lens(d)},
    };
    for (const Case& c : cases)
    {
        RegionListPtr list(GeoListNew());
        GeoListAppend(list.get(), c.a);
        GeoListAppend(list.get(), c.b);
        int32_t status = GEO_BOOLEAN_FAILED;
        RegionListPtr u(GeoRegionsUnion(list.get(), nullptr, &status));
        EXPECT_EQ(status, GEO_BOOLEAN_OK);
        EXPECT_TRUE(regionsValid(u.get()));
        EXPECT_EQ(GeoListCount(u.get()), c.regions) << c.area;
        int edges = 0;
        for (GeoListNode* n = u->first; n; n = n->next)
            edges += GeoRegionEdgeCount(static_cast<GeoRegion*>(n->data));
        // A count of -1 marks the merged cases whose edge number is not pinned. The holed square
        // beside the one in its hole keeps 8 + 4 = 12 edges.
        if (c.edges >= 0)
        {
            EXPECT_EQ(edges, c.edges) << c.area;
        }
        EXPECT_NEAR(totalArea(u.get()), c.area, 1e-4) << c.area;
    }
}

// The regions a result is made of: count, loops and edges of all, total area.
struct Shape
{
    int regions;
    int loops;
    int edges;
    double area;
};

// Sums loops and edges over all regions. The list may be empty but not null, because its first
// node is read directly.
Shape shapeOf(const GeoList* regions)
{
    Shape s{GeoListCount(regions), 0, 0, totalArea(regions)};
    for (GeoListNode* n = regions->first; n; n = n->next)
    {
        s.loops += GeoListCount(static_cast<GeoRegion*>(n->data)->loops);
        s.edges += GeoRegionEdgeCount(static_cast<GeoRegion*>(n->data));
    }
    return s;
}

// Built from two half arcs meeting at the right and left ends of the horizontal diameter, so an
// uncut circle counts as two edges.
GeoRegion* circle(GeoPoint c, double r)
{
    const double pi = std::numbers::pi;
    return GeoRegionFromLoop(loopOf({GeoArcNew(c, r, 0, pi, 1), GeoArcNew(c, r, pi, pi, 1)}));
}

// Overlapping squares on a grid with some cells left out (holes and bays), and a few circles.
GeoList* gridRegions(int side, double step, double size)
{
    // For side 6 the rule leaves out the cells (0, 0), (1, 5), (3, 4) and (5, 3), so 32 squares
    // and two circles go in. With step 1 and size 1.5 the neighbours cover part of a missing inner
    // cell, leaving a gap of 0.5 by 0.5; missing cells at the rim open into bays.
    GeoList* list = GeoListNew();
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            if ((i * 7 + j * 3) % 11 != 0)
                GeoListAppend(list, square(i * step, j * step, size));
    // For side 6 and step 1 the first circle is centred at (3.3, 3.1) among the squares. The
    // second, at (-0.4, 1.8) with radius 1.1, bulges out over the left border.
    GeoListAppend(list, circle({side * step * 0.5 + 0.3, side * step * 0.5 + 0.1}, 1.7));
    GeoListAppend(list, circle({-0.4, side * step * 0.3}, 1.1));
    return list;
}

TEST_F(RegionBoolean, ResultsOfLargerListsStayTheSame)
{
    struct Case
    {
        int side;
        double step, size;
        Shape expected;
    } cases[] = {
        {6, 1.0, 1.5, {1, 2, 46, 42.922674016649}},
        {8, 2.0, 2.5, {1, 4, 72, 262.469653443378}},
        {12, 1.0, 1.5, {1, 11, 123, 152.510865512152}},
    };
    for (const Case& c : cases)
    {
        RegionListPtr list(gridRegions(c.side, c.step, c.size));
        RegionListPtr u(GeoRegionsUnion(list.get(), nullptr));
        EXPECT_TRUE(regionsValid(u.get()));
        // The counts are compared exactly and the area to 1e-9, so a hole lost or an edge split
        // differently shows up even where the area barely changes.
        const Shape s = shapeOf(u.get());
        EXPECT_EQ(s.regions, c.expected.regions);
        EXPECT_EQ(s.loops, c.expected.loops);
        EXPECT_EQ(s.edges, c.expected.edges);
        EXPECT_NEAR(s.area, c.expected.area, 1e-9);
    }
}

TEST_F(RegionBoolean, OutlineMinusManyHolesStaysTheSame)
{
    const double pi = std::numbers::pi;
    struct Case
    {
        int outlineEdges, holes;
        Shape expected;
    } cases[] = {
        {200, 4, {1, 17, 247, 4620.443427953771}},
        {400, 6, {1, 37, 503, 4121.840418185988}},
    };
    for (const Case& c : cases)
    {
        std::vector<GeoCurve*> outline;
        std::vector<GeoPoint> pts;
        for (int i = 0; i < c.outlineEdges; ++i)
        {
            // The radius swings between 38.5 and 41.5, which gives a jagged outline that is the
            // same on each run without a random generator.
            const double a = 2 * pi * i / c.outlineEdges, r = 40 + 1.5 * std::sin(37.0 * i);
            pts.push_back({r * std::cos(a), r * std::sin(a)});
        }
        for (size_t i = 0; i < pts.size(); ++i)
            outline.push_back(GeoLineNew(pts[i], pts[(i + 1) % pts.size()]));
        RegionPtr a(GeoRegionFromLoop(loopOf(outline)));
        RegionListPtr holes(GeoListNew());
        for (int i = 0; i < c.holes; ++i)
            for (int j = 0; j < c.holes; ++j)
            {
                // With 4 holes a side the spacing is 12.5, with 6 it is about 8.3. Both exceed the
                // 5.5 side of the squares, so neighbouring holes stay apart and each becomes a
                // loop of its own: 16 + 1 = 17 and 36 + 1 = 37 with the outline.
                const double x = -25 + i * 50.0 / c.holes, y = -25 + j * 50.0 / c.holes;
                if ((i + j) % 2)
                    GeoListAppend(holes.get(), circle({x, y}, 2.5));
                else
                    GeoListAppend(holes.get(), square(x - 2.5, y - 2.5, 5.5));
            }
        // one hole crossing the outline
        GeoListAppend(holes.get(), square(38, -3, 6));
        RegionListPtr d(GeoRegionSubtract(a.get(), holes.get(), nullptr));
        EXPECT_TRUE(regionsValid(d.get()));
        const Shape s = shapeOf(d.get());
        EXPECT_EQ(s.regions, c.expected.regions);
        EXPECT_EQ(s.loops, c.expected.loops);
        EXPECT_EQ(s.edges, c.expected.edges);
        EXPECT_NEAR(s.area, c.expected.area, 1e-9);
    }
}

} // namespace
