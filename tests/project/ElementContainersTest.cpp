// Entities found and removed by owner tag, and part outlines minus holes through the kernel
// and GEOS.
#include "ProjectTestSupport.h"

#include "core/GeosContext.h"

#include <geos_c.h>

#include <cmath>

namespace
{
using ElementContainers = ProjectTest;

// Appends a square of side s with its lowest corner at (x, y) and returns the list's own entry.
// The outline repeats its first point to be closed; with region false it is stored as that
// polyline.
CCadObject* Square(CGVKCurves* c, double x, double y, double s, bool region = true)
{
    CCadObject outline;
    MakePolyline(&outline, {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}, {x, y}});
    CCadObject* o = c->AddNew();
    if (region)
        o->SetRegionFrom(outline, FALSE, FALSE, FALSE);
    else
        o->Copy(outline);
    return o;
}

// Adds the areas one by one, so this is the covered area only while the pieces do not overlap.
double TotalArea(const CGVKCurves& c)
{
    double a = 0;
    for (CCadObject* o : c)
        a += o->GetArea();
    return a;
}
} // namespace

// The tag in links[4] is compared without its sign and the first match in the list wins, so both 5
// and -5 find the square tagged -5. A square whose tag was never set answers to 1.
TEST_F(ElementContainers, OwnerTagsMatchEitherSign)
{
    CGVKCurves c;
    CCadObject* untagged = Square(&c, 0, 0, 1);
    CCadObject* minusFive = Square(&c, 2, 0, 1);
    minusFive->links[4] = -5;
    CCadObject* five = Square(&c, 4, 0, 1);
    five->links[4] = 5;
    EXPECT_EQ(c.FindByOwnerTag(5), minusFive);
    EXPECT_EQ(c.FindByOwnerTag(-5), minusFive);
    EXPECT_EQ(c.FindByOwnerTag(1), untagged);
    EXPECT_EQ(c.FindByOwnerTag(-1), untagged);
    EXPECT_EQ(c.FindByOwnerTag(7), nullptr);
    // Removal takes every match, not just the first: both tagged squares go.
    c.RemoveByOwnerTag(5);
    ASSERT_EQ(c.GetSize(), 1);
    EXPECT_EQ(c.GetAt(0), untagged);
}

TEST_F(ElementContainers, RemovalWithoutTaggedEntitiesStillRecomputesTheExtents)
{
    CGVKCurves c;
    Square(&c, 0, 0, 10);
    // Set wrong on purpose: a right edge of 10 afterwards shows that the extents were taken anew
    // from the square although nothing was removed.
    c.extents.SetRect(-100, -100, 100, 100);
    c.RemoveByOwnerTag(3);
    EXPECT_EQ(c.GetSize(), 1);
    CRectD e;
    c.GetExtents(&e, FALSE);
    EXPECT_NEAR(e.right, 10, 1e-9);
}

TEST_F(ElementContainers, AHoleOutsideLeavesThePartAsItWas)
{
    CGVKCurves part, holes, out;
    CCadObject* a = Square(&part, 0, 0, 100);
    Square(&holes, 200, 200, 10);
    EXPECT_TRUE(out.AddDifference(a, &holes));
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_NEAR(out.GetAt(0)->GetArea(), 10000, 1e-6);
    CGVKCurves geosFirst;
    EXPECT_TRUE(geosFirst.AddDifferenceGeosFirst(a, &holes));
    ASSERT_EQ(geosFirst.GetSize(), 1);
    EXPECT_NEAR(geosFirst.GetAt(0)->GetArea(), 10000, 1e-6);
}

// A covered part would leave nothing, so both calls return false and still put the uncut part, 20
// x 20 = 400, into the output. A caller has to look at the result to tell this from a real cut.
TEST_F(ElementContainers, ACoveringContourFallsBackAndReportsFailureWithThePartUnchanged)
{
    CGVKCurves part, holes, out;
    CCadObject* a = Square(&part, 10, 10, 20);
    Square(&holes, 0, 0, 100);
    EXPECT_FALSE(out.AddDifference(a, &holes));
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_NEAR(out.GetAt(0)->GetArea(), 400, 1e-6);
    CGVKCurves geosFirst;
    EXPECT_FALSE(geosFirst.AddDifferenceGeosFirst(a, &holes));
    EXPECT_EQ(geosFirst.GetSize(), 1);
}

TEST_F(ElementContainers, HolesOfClosedPolylinesAndCirclesAreCutFromEveryPart)
{
    CGVKCurves parts, holes, out;
    Square(&parts, 0, 0, 100);
    Square(&parts, 200, 0, 100, false);
    Square(&holes, 10, 10, 20, false);
    holes.AddNew()->SetCircle({250, 50}, 10);
    // The line runs through the first square, so it would show in the area if it were taken as a
    // hole.
    holes.AddNew()->SetLineSegment(0, 0, 300, 300); // open: no contour
    EXPECT_TRUE(out.AddSetDifference(&parts, &holes));
    // Two squares of 10000, less 20 x 20 = 400 and less the circle's 314, leave about 19286. The
    // tolerance of 1 is far smaller than either hole, so a missed one fails.
    EXPECT_NEAR(TotalArea(out), 20000 - 400 - 3.14159265 * 100, 1.0);
}

TEST_F(ElementContainers, GeosFirstAgreesWithTheKernelOnRandomHoles)
{
    // The fixed seed repeats the same holes on each run with the same library.
    srand(41);
    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE(round);
        CGVKCurves part, holes;
        CCadObject* a = Square(&part, 0, 0, 200);
        // Corners fall between -20 and 169 and sides between 10 and 39, so holes can overlap each
        // other, cross the edges of the 200 square or miss it.
        for (int i = 0; i < 4; ++i)
            Square(&holes, rand() % 190 - 20, rand() % 190 - 20, 10 + rand() % 30);
        CGVKCurves kernel, geos;
        kernel.AddDifference(a, &holes);
        geos.AddDifferenceGeosFirst(a, &holes);
        const double k = TotalArea(kernel), g = TotalArea(geos);
        EXPECT_NEAR(k, g, 1e-6 * 40000);
        // GEOS alone on the same input.
        GEOSContextHandle_t ctx = GeosContext();
        // The test owns these geometries. Each difference is a new one, so the old remainder and
        // the hole are destroyed before rest moves on, and the last remainder after its area is
        // read.
        GEOSGeometry* rest = a->CreateGeosGeometry(FALSE);
        for (CCadObject* h : holes)
        {
            GEOSGeometry* hg = h->CreateGeosGeometry(FALSE);
            GEOSGeometry* d = GEOSDifference_r(ctx, rest, hg);
            GEOSGeom_destroy_r(ctx, rest);
            GEOSGeom_destroy_r(ctx, hg);
            rest = d;
        }
        double area = 0;
        GEOSArea_r(ctx, rest, &area);
        GEOSGeom_destroy_r(ctx, rest);
        EXPECT_NEAR(k, area, 1e-6 * 40000);
    }
}
