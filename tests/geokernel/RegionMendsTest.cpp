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

double totalArea(const GeoList* regions)
{
    double a = 0;
    for (GeoListNode* n = regions ? regions->first : nullptr; n; n = n->next)
        a += GeoRegionArea(static_cast<GeoRegion*>(n->data)->loops);
    return a;
}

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
