// Region booleans of containers through the kernel and through GEOS, the conversion of
// entities to GEOS geometries and back, and buffers. Results are compared by geometry
// (area, counts, validity), never by vertex order or start point.
#include "CadTestSupport.h"
#include "GeometryTestSupport.h"

#include "core/GeosGeometryArray.h"
#include "drawgeom/GeosConversion.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "styles/TextStyle.h"

#include "drawgeom/RegionLoops.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoRegion.h"
#include "geokernel/GeoTolerance.h"

#include <random>

namespace
{
class Booleans : public GeosTest
{
protected:
    CCadObject* AddRegion(CGVKCurves& c, const Ring& outline, const std::vector<Ring>& holes = {})
    {
        CCadObject* r = c.AddNew();
        EXPECT_TRUE(MakeRegion(r, outline, holes));
        return r;
    }
    CGVKCurves a, b, out;
};

TEST_F(Booleans, SubtractingAnEmptyContainerLeavesTheRegion)
{
    AddRegion(a, Square(0, 0, 10), {Square(2, 2, 2)});
    EXPECT_TRUE(out.SubtractRegions(&a, &b));
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_TRUE(IsValidRegionEntity(out.GetAt(0)));
    EXPECT_NEAR(out.GetAt(0)->GetArea(), 96, 1e-9);
    EXPECT_EQ(out.GetAt(0)->GetRegionHoleCount(), 1);
}

TEST_F(Booleans, IntersectingWithAnEmptyContainerGivesNothing)
{
    AddRegion(a, Square(0, 0, 10));
    EXPECT_TRUE(out.IntersectRegions(&a, &b));
    EXPECT_EQ(out.GetSize(), 0);
}

TEST_F(Booleans, KernelSubtractIntersectAndUniteOfOverlappingSquares)
{
    AddRegion(a, Square(0, 0, 10));
    AddRegion(b, Square(5, 5, 10));
    EXPECT_TRUE(out.SubtractRegions(&a, &b));
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_TRUE(IsValidRegionEntity(out.GetAt(0)));
    EXPECT_NEAR(out.GetAt(0)->GetArea(), 75, 1e-6);
    out.DeleteContents();
    EXPECT_TRUE(out.IntersectRegions(&a, &b));
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_NEAR(out.GetAt(0)->GetArea(), 25, 1e-6);
    out.DeleteContents();
    AddRegion(a, Square(5, 5, 10));
    EXPECT_TRUE(out.UniteRegions(&a));
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_TRUE(IsValidRegionEntity(out.GetAt(0)));
    EXPECT_NEAR(out.GetAt(0)->GetArea(), 175, 1e-6);
}

TEST_F(Booleans, SingleEntityFormsWrapTheEntity)
{
    CCadObject square;
    ASSERT_TRUE(MakeRegion(&square, Square(0, 0, 10)));
    AddRegion(b, Square(5, 0, 10));
    EXPECT_TRUE(out.SubtractRegionsFromEntity(&square, &b));
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_NEAR(out.GetAt(0)->GetArea(), 50, 1e-6);
    out.DeleteContents();
    EXPECT_TRUE(out.IntersectWithEntity(&b, &square));
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_NEAR(out.GetAt(0)->GetArea(), 50, 1e-6);
}

// A kernel boolean that cannot work a region out makes the container's boolean FALSE
// and adds nothing for that region.
TEST_F(Booleans, FailedKernelBooleanAddsNothingAndSaysSo)
{
    AddRegion(a, {{0, 0}, {10, 10}, {10, 0}, {0, 10}}); // crosses itself
    AddRegion(a, Square(20, 0, 5));
    AddRegion(b, Square(2, 2, 3));
    EXPECT_FALSE(out.SubtractRegions(&a, &b));
    // the square that could be worked out is there; the crossed outline added nothing
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_NEAR(out.GetAt(0)->GetArea(), 25, 1e-6);
    out.DeleteContents();
    AddRegion(a, Square(2, 2, 3));
    EXPECT_FALSE(out.UniteRegions(&a));
    EXPECT_EQ(out.GetSize(), 0);
    EXPECT_EQ(a.GetSize(), 3);
}

// Kernel regions come back with every vertex, also those closer than the start-up point
// tolerance (0.01): a small hole keeps its area.
TEST_F(Booleans, KernelRegionsKeepCloseVertices)
{
    CCadObject r;
    ASSERT_TRUE(MakeRegion(&r, Square(0, 0, 10), {{{5, 5}, {5.008, 5}, {5.004, 5.5}}}));
    const double hole = 0.5 * 0.008 * 0.5;
    ASSERT_NEAR(r.GetArea(), 100 - hole, 1e-12);
    GeoList* list = GeoListNew();
    {
        GeoToleranceScope fine(1e-7, 10.0);
        GeoListAppend(list, KernelRegionOf(r));
    }
    out.InsertKernelRegions(list);
    GeoRegionListFree(list);
    ASSERT_EQ(out.GetSize(), 1);
    ASSERT_EQ(out.GetAt(0)->GetRegionHoleCount(), 1);
    EXPECT_NEAR(out.GetAt(0)->GetArea(), 100 - hole, 1e-9);
}

// A region smaller than the point tolerance at which its loops are read keeps its outline
// counter-clockwise and its hole clockwise, however they are stored: turned by the sign of
// the area, not by the orientation rule that takes such a loop for a clockwise one.
TEST_F(Booleans, SmallRegionLoopsAreNotTurnedInsideOut)
{
    struct Case
    {
        double side, hole;
        bool reversed;
    } cases[] = {{0.03, 0.012, false}, {0.03, 0.012, true}, {10, 0.02, false}, {10, 0.02, true}};
    for (const Case& c : cases)
    {
        const Ring outline = Square(0, 0, c.side);
        const Ring hole = Square(c.side / 3, c.side / 3, c.hole);
        CCadObject r;
        ASSERT_TRUE(
            MakeRegion(&r, c.reversed ? Reversed(outline) : outline, {c.reversed ? Reversed(hole) : hole}));
        GeoToleranceScope fine(1e-7);
        ASSERT_GT(GeoTolP(), c.hole * c.hole); // the hole's area is under P
        if (c.side < 1)
        {
            ASSERT_GT(GeoTolP(), c.side * c.side); // and so is the small outline's
        }
        GeoRegion* k = KernelRegionOf(r);
        ASSERT_NE(k, nullptr);
        ASSERT_EQ(GeoListCount(k->loops), 2);
        const double outer = GeoLoopArea(static_cast<GeoLoop*>(k->loops->first->data));
        const double inner = GeoLoopArea(static_cast<GeoLoop*>(k->loops->last->data));
        EXPECT_NEAR(outer, c.side * c.side, 1e-12) << c.side << " " << c.reversed;
        EXPECT_NEAR(inner, -c.hole * c.hole, 1e-12) << c.side << " " << c.reversed;
        GeoRegionFree(k);
    }
}

TEST_F(Booleans, GeosUnionMergesOverlappingSquaresAndKeepsDisjointOnes)
{
    AddRegion(a, Square(0, 0, 10));
    AddRegion(a, Square(5, 5, 10));
    AddRegion(a, Square(40, 0, 3));
    a.AddNew()->SetLine(VERTEX{0, 0, 1, 0, 0}, VERTEX{50, 50, 1, 0, 0}, CAD_OBJ_LINE);
    out.UnionRegions(&a, FALSE);
    ASSERT_EQ(out.GetSize(), 2);
    double areas[2] = {out.GetAt(0)->GetArea(), out.GetAt(1)->GetArea()};
    if (areas[0] < areas[1])
        std::swap(areas[0], areas[1]);
    EXPECT_NEAR(areas[0], 175, 1e-9);
    EXPECT_NEAR(areas[1], 9, 1e-9);
    for (CCadObject* r : out)
        EXPECT_TRUE(IsValidRegionEntity(r));
}

TEST_F(Booleans, SquareWithHoleToGeosAndBack)
{
    CCadObject r;
    ASSERT_TRUE(MakeRegion(&r, Square(0, 0, 10), {Square(3, 3, 4)}));
    EXPECT_EQ(r.GeosKind(FALSE), 3);
    EXPECT_EQ(r.GeosKind(TRUE), 1003);
    CGeosGeometryPtr g(r.CreateGeosGeometry(FALSE));
    ASSERT_TRUE(g);
    EXPECT_EQ(GEOSGeomTypeId_r(Ctx(), g.Get()), GEOS_POLYGON);
    EXPECT_EQ(GEOSGetNumInteriorRings_r(Ctx(), g.Get()), 1);
    EXPECT_NEAR(Area(g.Get()), 84, 1e-9);
    std::unique_ptr<CCadObject> back = CreateEntityFromGeos(g.Get());
    ASSERT_TRUE(back);
    EXPECT_TRUE(IsValidRegionEntity(back.get()));
    EXPECT_EQ(back->GetRegionHoleCount(), 1);
    EXPECT_NEAR(back->GetArea(), 84, 1e-9);
}

// Coordinates from GEOS closer than the start-up point tolerance (0.01) are kept: a notch
// 0.008 wide keeps its area.
TEST_F(Booleans, GeosPolygonKeepsCloseVertices)
{
    const Ring notched = {{0, 0}, {10, 0}, {10, 10}, {5.008, 10}, {5.008, 2}, {5, 2}, {5, 10}, {0, 10}};
    CGeosGeometryPtr g(GeosPolygonOf(notched));
    ASSERT_NEAR(Area(g.Get()), 100 - 8 * 0.008, 1e-12);
    std::unique_ptr<CCadObject> r = CreateEntityFromGeos(g.Get());
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->GetArea(), 100 - 8 * 0.008, 1e-9);
}

TEST_F(Booleans, LineAndClosedPolylineConvertToLineStringAndRing)
{
    CCadObject line, poly;
    line.SetLine(VERTEX{1, 2, 1, 0, 0}, VERTEX{4, 6, 1, 0, 0}, CAD_OBJ_LINE);
    MakeClosedPolyline(&poly, Square(0, 0, 5));
    CGeosGeometryPtr gl(line.CreateGeosGeometry(FALSE)), gp(poly.CreateGeosGeometry(FALSE));
    ASSERT_TRUE(gl);
    ASSERT_TRUE(gp);
    EXPECT_EQ(GEOSGeomTypeId_r(Ctx(), gl.Get()), GEOS_LINESTRING);
    EXPECT_EQ(GEOSGetNumCoordinates_r(Ctx(), gl.Get()), 2);
    EXPECT_EQ(GEOSGeomTypeId_r(Ctx(), gp.Get()), GEOS_LINEARRING);
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(Ctx(), gp.Get());
    unsigned n = 0;
    ASSERT_TRUE(GEOSCoordSeq_getSize_r(Ctx(), seq, &n));
    ASSERT_EQ(n, 5u);
    double x0, y0, xn, yn;
    GEOSCoordSeq_getXY_r(Ctx(), seq, 0, &x0, &y0);
    GEOSCoordSeq_getXY_r(Ctx(), seq, n - 1, &xn, &yn);
    EXPECT_EQ(x0, xn);
    EXPECT_EQ(y0, yn);
}

TEST_F(Booleans, LineBufferedByTwoIsAStadium)
{
    CCadObject line;
    line.SetLine(VERTEX{0, 0, 1, 0, 0}, VERTEX{10, 0, 1, 0, 0}, CAD_OBJ_LINE);
    ASSERT_TRUE(out.AddGeosBufferOf(&line, 2, 8));
    ASSERT_EQ(out.GetSize(), 1);
    CCadObject* r = out.GetAt(0);
    EXPECT_TRUE(IsValidRegionEntity(r));
    // two half discs of 16 chords each beside the 10 x 4 rectangle
    const double chords = 0.5 * 32 * 4 * std::sin(2 * std::numbers::pi / 32);
    EXPECT_NEAR(r->GetArea(), 40 + chords, 1e-9);
    CRectD e;
    r->GetExtents(&e);
    EXPECT_NEAR(e.left, -2, 1e-9);
    EXPECT_NEAR(e.right, 12, 1e-9);
    EXPECT_NEAR(e.top, 2, 1e-9);
}

TEST_F(Booleans, DifferenceWithACircleThroughTheMiddle)
{
    CCadObject sq, circle;
    ASSERT_TRUE(MakeRegion(&sq, Square(0, 0, 10)));
    circle.SetCircle({5, 5}, 2);
    ASSERT_TRUE(out.AddGeosDifference(&sq, &circle));
    ASSERT_EQ(out.GetSize(), 1);
    // a ring of the circle is a line: the difference keeps the whole square
    EXPECT_NEAR(out.GetAt(0)->GetArea(), 100, 1e-9);
    out.DeleteContents();
    CCadObject disc;
    CCadObject contour;
    contour.SetCircle({5, 5}, 2);
    ASSERT_TRUE(disc.SetRegionFrom(contour, FALSE, FALSE, FALSE));
    ASSERT_TRUE(out.AddGeosDifference(&sq, &disc));
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_EQ(out.GetAt(0)->GetRegionHoleCount(), 1);
    EXPECT_NEAR(out.GetAt(0)->GetArea(), 100 - 4 * std::numbers::pi, 0.02 * 4 * std::numbers::pi);
}

// A piece the cutter swallows goes; the other pieces keep their cut (a slot cutting a
// former of two pieces cuts the one it crosses). A cutter swallowing every piece leaves
// the container as it was.
TEST_F(Booleans, SubtractEntityKeepsTheOtherPiecesWhenOneVanishes)
{
    AddRegion(out, Square(0, 0, 10));
    AddRegion(out, Square(20, 0, 2));
    CCadObject cutter;
    ASSERT_TRUE(MakeRegion(&cutter, Square(5, -5, 30)));
    EXPECT_TRUE(out.SubtractEntity(&cutter));
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_NEAR(TotalArea(out), 50, 1e-9) << "the left half of the first square";
    out.DeleteContents();
    AddRegion(out, Square(20, 0, 2));
    AddRegion(out, Square(26, 0, 2));
    EXPECT_TRUE(out.SubtractEntity(&cutter));
    ASSERT_EQ(out.GetSize(), 2);
    EXPECT_NEAR(TotalArea(out), 8, 1e-9);
    CCadObject half;
    ASSERT_TRUE(MakeRegion(&half, Square(5, -5, 30)));
    out.DeleteContents();
    AddRegion(out, Square(0, 0, 10));
    EXPECT_TRUE(out.SubtractEntity(&half));
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_NEAR(out.GetAt(0)->GetArea(), 50, 1e-9);
}

TEST_F(Booleans, TextHasNoGeometryAndIsSkipped)
{
    CTextStyle style;
    style.height = 2;
    CCadObject* t = a.AddNew();
    t->SetText("x", VERTEX{0, 0, 1, 0, 0}, 0, 2, 0, 2, style);
    EXPECT_EQ(t->GeosKind(FALSE), -1);
    EXPECT_EQ(t->CreateGeosGeometry(FALSE), nullptr);
    CGeosGeometryArray g;
    a.CollectGeosGeometries(&g, FALSE, 0);
    EXPECT_EQ(g.GetSize(), 0);
    EXPECT_EQ(g.AddEntity(t), -1);
}

TEST_F(Booleans, BadInputGivesNoGeometry)
{
    CCadObject nan, zero, crossed;
    MakeClosedPolyline(&nan, {{0, 0}, {NAN, 0}, {1, 1}});
    MakePolyline(&zero, {{1, 1}, {1, 1}});
    ASSERT_TRUE(MakeRegion(&crossed, {{0, 0}, {10, 10}, {10, 0}, {0, 10}}));
    EXPECT_EQ(nan.CreateGeosGeometry(FALSE), nullptr);
    EXPECT_EQ(zero.CreateGeosGeometry(FALSE), nullptr);
    EXPECT_EQ(crossed.CreateGeosGeometry(FALSE), nullptr);
    CGVKCurves empty;
    out.UnionRegions(&empty, FALSE);
    EXPECT_EQ(out.GetSize(), 0);
    EXPECT_FALSE(out.AddGeosBufferOf(&nan, 1, 8));
    EXPECT_FALSE(out.AddGeosIntersection(&crossed, &crossed));
}

// A polygon whose hole lies outside its shell makes GEOS fail; the container stays.
TEST_F(Booleans, GeosErrorLeavesTheContainerAsItWas)
{
    AddRegion(out, Square(0, 0, 10));
    CCadObject bad;
    ASSERT_TRUE(MakeRegion(&bad, Square(0, 0, 10)));
    CCadObject far;
    MakeClosedPolyline(&far, Square(2, 2, 20));
    ASSERT_TRUE(bad.AddRegionHole(far, FALSE, FALSE, FALSE));
    ClearGeosError();
    const BOOL r = out.SubtractEntity(&bad);
    if (GeosLastError().empty())
        GTEST_SKIP() << "GEOS worked the invalid polygon out";
    EXPECT_FALSE(r);
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_NEAR(out.GetAt(0)->GetArea(), 100, 1e-9);
}

TEST_F(Booleans, KernelAndGeosUnionsAgreeOnSeededSets)
{
    // The kernel at the region tolerance, its results within its point tolerance along the
    // outlines of GEOS's exact ones.
    GeoToleranceScope fine(1e-7, 10.0);
    std::mt19937 rng(2037);
    std::uniform_real_distribution<double> pos(0, 60);
    for (int round = 0; round < 8; ++round)
    {
        CGVKCurves set;
        for (int i = 0; i < 6 + round; ++i)
            AddRegion(set, NoisyOutline(rng, 24, pos(rng), pos(rng), 6 + round % 3, 0.2));
        CGVKCurves kernel, geos;
        ASSERT_TRUE(kernel.UniteRegions(&set)) << round;
        geos.UnionRegions(&set, FALSE);
        for (CCadObject* r : kernel)
            EXPECT_TRUE(IsValidRegionEntity(r)) << round;
        double perimeter = 0;
        for (CCadObject* r : set)
            perimeter += r->GetLength();
        const double ak = TotalArea(kernel), ag = TotalArea(geos);
        EXPECT_NEAR(ak, ag, 2 * GeoTolP() * perimeter) << round;
        EXPECT_EQ(kernel.GetSize(), geos.GetSize()) << round;
    }
}
} // namespace
