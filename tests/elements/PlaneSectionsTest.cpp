// Plane sections of solids: the bounding-box rule, the largest contour, the tilt turned back
// and the mirrored region wrappers.
#include "WingSlotSupport.h"

#include "core/GeosContext.h"
#include "elements/PlaneSections.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class PlaneSections : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InstallGeosContext());
        ASSERT_TRUE(AddBoxSolid(&box, 0, 100, -10, 10, -5, 5));
    }
    CStlSolid box;
};
} // namespace

// Each main plane through the middle of the box gives the box's section in the plane's own
// coordinates: (y, z) for x, (x, z) for y, (x, y) for z.
TEST_F(PlaneSections, EachPlaneGivesItsOwnCoordinates)
{
    using Slicer = BOOL (*)(CStlSolid*, const CPoint3D&, double, CCadObject*);
    struct Case
    {
        const char* name;
        Slicer slice;
        CPoint3D point;
        Extent expected;
    };
    const Case cases[] = {
        {"x", SliceSolidAtX, {50, 0, 0}, {-10, -5, 10, 5}},
        {"y", SliceSolidAtY, {0, 3, 0}, {0, -5, 100, 5}},
        {"z", SliceSolidAtZ, {0, 0, 1}, {0, -10, 100, 10}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCadObject out;
        ASSERT_TRUE(c.slice(&box, c.point, 0.0, &out));
        const Extent e = ExtentOf(&out);
        EXPECT_NEAR(e.x0, c.expected.x0, 1e-9);
        EXPECT_NEAR(e.y0, c.expected.y0, 1e-9);
        EXPECT_NEAR(e.x1, c.expected.x1, 1e-9);
        EXPECT_NEAR(e.y1, c.expected.y1, 1e-9);
    }
}

// A station just outside the box is refused without slicing; tilted by 0.01 it is tried and
// meets the end of the box.
TEST_F(PlaneSections, UntiltedPlanesOutsideTheBoundsAreRefused)
{
    CCadObject out;
    EXPECT_FALSE(SliceSolidAtX(&box, CPoint3D(100.001, 0, 0), 0.0, &out));
    EXPECT_FALSE(SliceSolidAtZ(&box, CPoint3D(0, 0, -5.01), 0.0, &out));
    EXPECT_TRUE(SliceSolidAtX(&box, CPoint3D(100.001, 0, 0), 0.01, &out));
    CStlSolid empty;
    EXPECT_FALSE(SliceSolidAtX(&empty, CPoint3D(0, 0, 0), 0.0, &out));
    EXPECT_FALSE(SliceSolidAtX(&box, CPoint3D(NAN, 0, 0), 0.0, &out));
}

// The tilted section, turned back into the untilted plane, is stretched along the tilt by
// 1 / cos: its area grows so, its other extent stays.
TEST_F(PlaneSections, TiltedSectionsAreTurnedBackIntoThePlane)
{
    for (double a : {0.0, 0.2, -0.3, 0.5})
    {
        SCOPED_TRACE(a);
        CCadObject out, region;
        ASSERT_TRUE(SliceSolidAtX(&box, CPoint3D(50, 0, 0), a, &out));
        ASSERT_TRUE(region.SetRegionFrom(out, TRUE, FALSE, FALSE));
        EXPECT_NEAR(std::fabs(region.GetArea()), 200 / std::cos(a), 1e-6);
        const Extent e = ExtentOf(&out);
        EXPECT_NEAR(e.x1 - e.x0, 20, 1e-9);
        EXPECT_NEAR(e.y1 - e.y0, 10 / std::cos(a), 1e-6);
    }
}

// A plane crossing two separate parts of a solid keeps the larger contour only.
TEST_F(PlaneSections, TwoLobesGiveTheLargerContour)
{
    CStlSolid lobes;
    ASSERT_TRUE(AddBoxSolid(&lobes, 0, 100, 20, 22, -1, 1));
    ASSERT_TRUE(AddBoxSolid(&lobes, 0, 100, -10, 10, -5, 5));
    CCadObject out, region;
    ASSERT_TRUE(SliceSolidAtX(&lobes, CPoint3D(50, 0, 0), 0.0, &out));
    ASSERT_TRUE(region.SetRegionFrom(out, TRUE, FALSE, FALSE));
    EXPECT_NEAR(std::fabs(region.GetArea()), 200, 1e-6);
    CGVKCurves c;
    ASSERT_TRUE(AddSectionAtXRegion(&lobes, CPoint3D(50, 0, 0), 0.0, &c));
    EXPECT_EQ(c.GetSize(), 1);
}

// The wrappers: X and Z add the region and its mirror image across y = 0; Y adds a second
// slice at -y only off the symmetry plane or tilted; the single wrappers add one region.
TEST_F(PlaneSections, WrappersAppendTheirRegions)
{
    CStlSolid side;
    ASSERT_TRUE(AddBoxSolid(&side, 0, 100, 15, 25, -5, 5));
    CGVKCurves x;
    ASSERT_TRUE(AddSectionAtXRegions(&side, CPoint3D(50, 0, 0), 0.0, &x));
    ASSERT_EQ(x.GetSize(), 2);
    const Extent a = ExtentOf(x.GetAt(0)), b = ExtentOf(x.GetAt(1));
    EXPECT_NEAR((a.x0 + a.x1) / 2, 20, 1e-9);
    EXPECT_NEAR((b.x0 + b.x1) / 2, -20, 1e-9);
    EXPECT_EQ(x.GetAt(0)->GetType(), CAD_OBJ_REGION);

    CGVKCurves z;
    ASSERT_TRUE(AddSectionAtZRegions(&side, CPoint3D(0, 0, 0), 0.0, &z));
    ASSERT_EQ(z.GetSize(), 2);
    EXPECT_NEAR((ExtentOf(z.GetAt(1)).y0 + ExtentOf(z.GetAt(1)).y1) / 2, -20, 1e-9);

    struct YCase
    {
        double y, angle;
        int regions;
    };
    for (const YCase& c : {YCase{0, 0, 1}, YCase{3, 0, 2}, YCase{0, 0.05, 2}})
    {
        CGVKCurves y;
        EXPECT_TRUE(AddSectionAtYRegions(&box, CPoint3D(50, c.y, 0), c.angle, &y));
        EXPECT_EQ(y.GetSize(), c.regions) << c.y << " " << c.angle;
    }
    // The half box on one side: its mirror plane misses, one region still counts.
    CGVKCurves y;
    EXPECT_TRUE(AddSectionAtYRegions(&side, CPoint3D(0, 20, 0), 0.0, &y));
    EXPECT_EQ(y.GetSize(), 1);

    for (auto single : {AddSectionAtXRegion, AddSectionAtZRegion})
    {
        CGVKCurves one;
        EXPECT_TRUE(single(&side, CPoint3D(50, 0, 0), 0.0, &one));
        EXPECT_EQ(one.GetSize(), 1);
    }
    CGVKCurves miss;
    EXPECT_FALSE(AddSectionAtYRegion(&side, CPoint3D(0, 0, 0), 0.0, &miss));
    EXPECT_FALSE(AddSectionAtXRegions(&side, CPoint3D(150, 0, 0), 0.0, &miss));
    EXPECT_EQ(miss.GetSize(), 0);
}

// Walls that close no contour append nothing.
TEST_F(PlaneSections, OpenSectionsAppendNothing)
{
    CStlSolid wall;
    wall.AddQuad(CPoint3D(0, 0, -5), CPoint3D(100, 0, -5), CPoint3D(100, 0, 5), CPoint3D(0, 0, 5));
    wall.AddQuad(CPoint3D(0, 10, -5), CPoint3D(100, 10, -5), CPoint3D(100, 10, 5), CPoint3D(0, 10, 5));
    wall.InvalidateCache();
    CGVKCurves c;
    EXPECT_FALSE(AddSectionAtXRegions(&wall, CPoint3D(50, 0, 0), 0.0, &c));
    EXPECT_FALSE(AddSectionAtYRegions(&wall, CPoint3D(50, 5, 0), 0.0, &c));
    EXPECT_EQ(c.GetSize(), 0);
}
