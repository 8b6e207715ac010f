// Region booleans on the cases that used to go wrong: loops touching at a vertex, loops
// closed only within the point tolerance, boundaries running along each other, slivers,
// tiny edges and translated input.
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
