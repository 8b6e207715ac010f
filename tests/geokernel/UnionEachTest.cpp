// A region united with each region of a list: every region that overlaps the growing
// union is merged into it, whatever lies before it in the list.
#include "TopologyHelpers.h"

#include "geokernel/GeoRegionBoolean.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace topo;

namespace
{
class UnionEach : public ::testing::Test
{
protected:
    GeoToleranceScope restore{1e-6, 10000};
};

struct Case
{
    const char* name;
    std::vector<std::array<double, 3>> others; // x, y, side
    int pieces;
    double area;
};

TEST_F(UnionEach, OverlapAfterADisjointRegionIsMerged)
{
    // a is the square (0, 0, 10)
    const Case cases[] = {
        {"disjoint first, overlapping second", {{20, 0, 2}, {8, 8, 4}, {40, 0, 3}}, 3, 100 + 4 + 16 - 4 + 9},
        {"overlapping first", {{8, 8, 4}, {20, 0, 2}, {40, 0, 3}}, 3, 100 + 16 - 4 + 4 + 9},
        {"two disjoint, then overlapping", {{20, 0, 2}, {40, 0, 3}, {-2, -2, 4}}, 3, 100 + 4 + 9 + 16 - 4},
        {"later region bridges a and an earlier one", {{20, 0, 2}, {9, 0, 12}}, 1, 100 + 4 + 144 - 10 - 2},
        {"all disjoint", {{20, 0, 2}, {40, 0, 3}}, 3, 100 + 4 + 9},
    };
    for (const Case& c : cases)
    {
        RegionPtr a(GeoRegionFromLoop(squareLoop(0, 0, 10)));
        RegionListPtr others(GeoListNew());
        for (const auto& s : c.others)
            GeoListAppend(others.get(), GeoRegionFromLoop(squareLoop(s[0], s[1], s[2])));
        RegionListPtr e(GeoRegionUnionEach(a.get(), others.get(), nullptr));
        EXPECT_EQ(GeoListCount(e.get()), c.pieces) << c.name;
        EXPECT_NEAR(totalArea(e.get()), c.area, 1e-6) << c.name;
        EXPECT_EQ(GeoListCount(others.get()), int(c.others.size())) << c.name;
    }
}
} // namespace
