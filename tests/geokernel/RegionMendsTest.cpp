// Region booleans on the cases that used to go wrong: loops touching at a vertex, loops
// closed only within the point tolerance, boundaries running along each other, slivers,
// tiny edges and translated input.
#include "RegionValidity.h"
#include "TopologyHelpers.h"

#include "geokernel/GeoLoopBuild.h"
#include "geokernel/GeoRegionBoolean.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace topo;

namespace
{

class RegionMends : public ::testing::Test
{
protected:
    GeoToleranceScope restore{1e-6, 10000};
};

GeoRegion* polygonRegion(std::initializer_list<GeoPoint> pts)
{
    return GeoRegionFromLoop(polygonLoop(pts));
}

GeoList* listOf(std::initializer_list<GeoRegion*> regions)
{
    GeoList* l = GeoListNew();
    for (GeoRegion* r : regions)
        GeoListAppend(l, r);
    return l;
}

} // namespace

TEST_F(RegionMends, LoopsTouchingAtAVertexStayTwoRegions)
{
    // both triangles start at the vertex they share
    for (double shift : {0.0, 4.5e6})
    {
        GeoList* list = listOf({polygonRegion({{shift + 20, 20}, {shift + 30, 30}, {shift + 10, 30}}),
                                polygonRegion({{shift + 20, 20}, {shift + 10, 10}, {shift + 30, 10}})});
        RegionListPtr u(GeoRegionsUnion(list, nullptr));
        GeoListDelete(list);
        ASSERT_EQ(GeoListCount(u.get()), 2) << shift;
        EXPECT_NEAR(totalArea(u.get()), 200, 1e-6) << shift;
        EXPECT_TRUE(regionsValid(u.get())) << shift;
        for (GeoListNode* n = u->first; n; n = n->next)
            EXPECT_EQ(GeoListCount(static_cast<GeoRegion*>(n->data)->loops), 1);
    }
}

TEST_F(RegionMends, LoopTakenAsClosedIsClosedExactly)
{
    // the closing gap (0.004) is under P but far over the chaining tolerance
    CurveListPtr curves(curveList({GeoLineNew({0, 0}, {10, 0}), GeoLineNew({10, 0}, {10, 10}),
                                   GeoLineNew({10, 10}, {0, 10}), GeoLineNew({0, 10}, {0, 0.004})}));
    LoopPtr loop(GeoLoopFromCurves(nullptr, curves.get(), nullptr, 10 * GeoTolT()));
    ASSERT_TRUE(loop);
    ASSERT_TRUE(loop->closed);
    RegionPtr r(GeoRegionFromLoop(loop.release()));
    EXPECT_TRUE(regionValid(r.get()));
    EXPECT_NEAR(GeoRegionArea(r->loops), 100, 1e-9);
}

TEST_F(RegionMends, SquaresAbuttingWithinTheSnapDistanceMerge)
{
    const double T = GeoTolT();
    struct Case
    {
        double gap; // positive apart, negative overlapping
        int regions;
    } cases[] = {{0.5 * T, 1}, {2 * T, 1}, {5 * T, 1}, {9 * T, 1}, {-3 * T, 1}, {-9 * T, 1}, {20 * T, 2}};
    for (double shift : {0.0, 4.5e6})
        for (const Case& c : cases)
        {
            // the upper square stands on part of the lower one's top side
            GeoList* list = listOf({GeoRegionFromLoop(squareLoop(shift, 0, 10)),
                                    GeoRegionFromLoop(squareLoop(shift + 3, 10 + c.gap, 10))});
            RegionListPtr u(GeoRegionsUnion(list, nullptr));
            GeoListDelete(list);
            EXPECT_EQ(GeoListCount(u.get()), c.regions) << c.gap / T << " T, shift " << shift;
            EXPECT_NEAR(totalArea(u.get()), 200, 20 * std::fabs(c.gap)) << c.gap / T << " T";
            EXPECT_TRUE(regionsValid(u.get())) << c.gap / T << " T";
        }
}

TEST_F(RegionMends, SquaresSideBySideWithCornersInLineMerge)
{
    const double T = GeoTolT();
    const double c30 = std::cos(std::numbers::pi / 6), s30 = std::sin(std::numbers::pi / 6);
    struct Placement
    {
        const char* name;
        GeoPoint step;   // from the first square's corner to the second's, for a gap of 0
        GeoPoint across; // the direction of the gap
        bool rotated;
    } placements[] = {{"right", {10, 0}, {1, 0}, false},
                      {"on top", {0, 10}, {0, 1}, false},
                      {"right, turned 30 degrees", {10, 0}, {1, 0}, true}};
    struct Case
    {
        double gap;
        int regions;
    } cases[] = {{0.5 * T, 1}, {2 * T, 1}, {5 * T, 1}, {9 * T, 1}, {11 * T, 2}};
    const auto square = [&](GeoPoint o, bool rotated, double shift)
    {
        std::vector<GeoPoint> p{o, {o.x + 10, o.y}, {o.x + 10, o.y + 10}, {o.x, o.y + 10}};
        for (GeoPoint& q : p)
        {
            if (rotated)
                q = {q.x * c30 - q.y * s30, q.x * s30 + q.y * c30};
            q.x += shift;
        }
        return GeoRegionFromLoop(polygonLoop({p[0], p[1], p[2], p[3]}));
    };
    for (double shift : {0.0, 4.5e6})
        for (const Placement& pl : placements)
            for (const Case& c : cases)
            {
                const GeoPoint o{pl.step.x + c.gap * pl.across.x, pl.step.y + c.gap * pl.across.y};
                RegionPtr a(square({0, 0}, pl.rotated, shift)), b(square(o, pl.rotated, shift));
                // the pair operation, and the list union that may hand the case to it
                int32_t status = GEO_BOOLEAN_FAILED;
                RegionListPtr pair(GeoRegionUnionPair(a.get(), b.get(), nullptr, &status));
                GeoList* list = listOf({GeoRegionCopy(a.get()), GeoRegionCopy(b.get())});
                RegionListPtr u(GeoRegionsUnion(list, nullptr));
                GeoListDelete(list);
                for (const GeoList* r : {pair.get(), u.get()})
                {
                    const char* way = r == pair.get() ? "pair" : "list";
                    EXPECT_EQ(GeoListCount(r), c.regions)
                        << pl.name << ", " << c.gap / T << " T, " << way << ", shift " << shift;
                    EXPECT_NEAR(totalArea(r), 200, 20 * c.gap)
                        << pl.name << ", " << c.gap / T << " T, " << way << ", shift " << shift;
                    EXPECT_TRUE(regionsValid(r))
                        << pl.name << ", " << c.gap / T << " T, " << way << ", shift " << shift;
                    for (GeoListNode* n = r->first; n; n = n->next)
                        EXPECT_EQ(GeoListCount(static_cast<GeoRegion*>(n->data)->loops), 1) << pl.name;
                }
                EXPECT_EQ(status, GEO_BOOLEAN_OK);
            }
}

TEST_F(RegionMends, ABooleanThatCannotBeWorkedOutSaysSo)
{
    RegionPtr square(GeoRegionFromLoop(squareLoop(0, 0, 10)));
    // an outer loop crossing itself: no union of it with the square has an empty answer
    RegionPtr bowTie(GeoRegionFromLoop(polygonLoop({{5, 5}, {15, 5}, {5, 15}, {15, 15}})));
    for (auto* op : {GeoRegionUnionPair, GeoRegionDifferencePair})
    {
        int32_t status = GEO_BOOLEAN_OK;
        RegionListPtr r(op(square.get(), bowTie.get(), nullptr, &status));
        EXPECT_EQ(status, GEO_BOOLEAN_FAILED);
        EXPECT_EQ(GeoListCount(r.get()), 0);
    }
    // the list union keeps both and says that they may overlap
    GeoList* list = listOf({GeoRegionCopy(square.get()), GeoRegionCopy(bowTie.get())});
    int32_t status = GEO_BOOLEAN_OK;
    RegionListPtr u(GeoRegionsUnion(list, nullptr, &status));
    GeoListDelete(list);
    EXPECT_EQ(status, GEO_BOOLEAN_FAILED);
    EXPECT_EQ(GeoListCount(u.get()), 2);
    // sound operands: OK, whatever the earlier status was
    RegionPtr other(GeoRegionFromLoop(squareLoop(5, 5, 10)));
    RegionListPtr r(GeoRegionUnionPair(square.get(), other.get(), nullptr, &status));
    EXPECT_EQ(status, GEO_BOOLEAN_OK);
    EXPECT_NEAR(totalArea(r.get()), 175, 1e-9);
    EXPECT_TRUE(regionsValid(r.get()));
}
