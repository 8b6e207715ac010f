// Offsets of whole contours, of curves and of regions; region offsets are compared in area
// with GEOS's buffer and Clipper's offset of the same outlines.
#include "CadTestSupport.h"
#include "GeometryTestSupport.h"

#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoOffset.h"

#include <polyclipping/clipper.hpp>

#include <random>

namespace
{
// GoogleTest builds a new fixture for each test, so out starts empty there. Within a test it is
// reused, and the exact counts below rely on a clearing call or on DeleteContents in between.
class Offsets : public GeosTest
{
protected:
    CGVKCurves out;
};

struct CircleCase
{
    double d;
    // Serves both as the expected return value and as the expected number of entities; radius is
    // not read when it is 0.
    int result;
    double radius;
};

TEST_F(Offsets, CircleByItsRadiusGivesNothingAndJustLessLeavesASmallCircle)
{
    // The new radius is 5 + d: 5 - 5 = 0 leaves nothing, 5 - 4.9 leaves 0.1, and 5 + 2 gives 7.
    for (const CircleCase& k : {CircleCase{-5, 0, 0}, CircleCase{-4.9, 1, 0.1}, CircleCase{2, 1, 7}})
    {
        CCadObject circle;
        circle.SetCircle({3, 4}, 5);
        EXPECT_EQ(circle.Offset(&out, k.d, TRUE), k.result) << k.d;
        ASSERT_EQ(out.GetSize(), k.result) << k.d;
        if (k.result == 0)
            continue;
        CCadObject* c = out.GetAt(0);
        EXPECT_EQ(c->type, CAD_OBJ_CIRCLE);
        double r = 0;
        GeoPoint centre;
        ASSERT_TRUE(GeoArcGetRadius(c->curve.get(), &r));
        ASSERT_TRUE(GeoArcGetCentre(c->curve.get(), &centre));
        EXPECT_NEAR(r, k.radius, 1e-12);
        EXPECT_NEAR(centre.x, 3, 1e-12);
        EXPECT_NEAR(centre.y, 4, 1e-12);
    }
}

// The line runs along +x, so its right side is -y: distance 2 moves both points to y = -2 and
// leaves their x alone.
TEST_F(Offsets, ConstructionLineMovesToTheRightOfItsDirection)
{
    CCadObject xline;
    xline.SetLine(VERTEX{0, 0, 1, 0, 0}, VERTEX{1, 0, 1, 0, 0}, CAD_OBJ_CONSTRUCTION_LINE);
    ASSERT_EQ(xline.Offset(&out, 2, TRUE), 1);
    ASSERT_EQ(out.GetSize(), 1);
    CCadObject* o = out.GetAt(0);
    EXPECT_EQ(o->type, CAD_OBJ_CONSTRUCTION_LINE);
    GeoPoint s, e;
    ASSERT_TRUE(GetContourStartPoint(o->curve.get(), &s));
    ASSERT_TRUE(GetContourEndPoint(o->curve.get(), &e));
    EXPECT_NEAR(s.y, -2, 1e-12);
    EXPECT_NEAR(e.y, -2, 1e-12);
    EXPECT_NEAR(s.x, 0, 1e-12);
    EXPECT_NEAR(e.x, 1, 1e-12);
}

TEST_F(Offsets, LineIsOffsetAsItsTwoVertexPolyline)
{
    CCadObject line, poly;
    line.SetLine(VERTEX{0, 0, 1, 0, 0}, VERTEX{10, 0, 1, 0, 0}, CAD_OBJ_LINE);
    MakePolyline(&poly, {{0, 0}, {10, 0}});
    // The second result needs a list of its own, since passing out again with TRUE would drop the
    // first one before the comparison.
    CGVKCurves other;
    const int a = line.Offset(&out, 1, TRUE), b = poly.Offset(&other, 1, TRUE);
    EXPECT_EQ(a, b);
    ASSERT_EQ(out.GetSize(), other.GetSize());
    // Without this check two empty results would pass, as the loop below would compare nothing.
    ASSERT_GT(out.GetSize(), 0);
    for (int i = 0; i < out.GetSize(); ++i)
    {
        EXPECT_NEAR(out.GetAt(i)->GetLength(), other.GetAt(i)->GetLength(), 1e-9);
        EXPECT_NEAR(out.GetAt(i)->GetArea(), other.GetAt(i)->GetArea(), 1e-9);
    }
}

TEST_F(Offsets, ClearFirstEmptiesTheOutputEvenWhenNothingIsMade)
{
    CCadObject point;
    CCadPointParams p;
    point.SetPointObject(p);
    // A leftover entry that the call must remove although a Point yields no offset.
    out.AddNew();
    EXPECT_EQ(point.Offset(&out, 1, TRUE), 0);
    EXPECT_EQ(out.GetSize(), 0);
}

TEST_F(Offsets, ClosedSquareLoopOffsetBothWays)
{
    CCadObject sq;
    MakeClosedPolyline(&sq, Square(0, 0, 10));
    // The kernel offsets to the right of the running direction: outward for a clockwise
    // contour with a negative distance.
    ASSERT_TRUE(CCadObject::IsClockwise(sq.curve.get()) == FALSE);
    ASSERT_EQ(sq.Offset(&out, 1, TRUE), 1);
    ASSERT_EQ(out.GetSize(), 1);
    // A band of width 1 along the perimeter of 40 plus four quarter circles of radius 1: 100 + 40
    // + 3.14 = 143.14. The inward offset below keeps sharp corners, 8 x 8 = 64.
    EXPECT_NEAR(out.GetAt(0)->GetArea(), 100 + 40 + std::numbers::pi, 1e-3);
    ASSERT_EQ(sq.Offset(&out, -1, TRUE), 1);
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_NEAR(out.GetAt(0)->GetArea(), 64, 1e-6);
}

// The same tiny offset is asked for in two forms. With TRUE the result is one Region of 100 - 16 =
// 84; with FALSE it is two polylines, the outline of 100 first and then the hole of 16.
TEST_F(Offsets, RegionByATinyDistanceIsCopied)
{
    CCadObject r;
    ASSERT_TRUE(MakeRegion(&r, Square(0, 0, 10), {Square(3, 3, 4)}));
    ASSERT_EQ(r.OffsetRegion(&out, 1e-8, TRUE, FALSE), 1);
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_EQ(out.GetAt(0)->type, CAD_OBJ_REGION);
    EXPECT_NEAR(out.GetAt(0)->GetArea(), 84, 1e-9);
    // Emptied by hand so that the count of 2 below comes from the second call alone.
    out.DeleteContents();
    ASSERT_EQ(r.OffsetRegion(&out, 1e-8, FALSE, FALSE), 1);
    ASSERT_EQ(out.GetSize(), 2);
    EXPECT_EQ(out.GetAt(0)->type, CAD_OBJ_POLYLINE);
    EXPECT_NEAR(out.GetAt(0)->GetArea(), 100, 1e-9);
    EXPECT_NEAR(out.GetAt(1)->GetArea(), 16, 1e-9);
}

// A strip 1 wide loses 0.6 on either side, and 1 - 1.2 is below zero. That still counts as
// success: the call returns 1 with an empty list, so a caller has to look at the size as well as
// the result.
TEST_F(Offsets, NarrowRegionMayVanishInwards)
{
    CCadObject r;
    ASSERT_TRUE(MakeRegion(&r, {{0, 0}, {1, 0}, {1, 10}, {0, 10}}));
    EXPECT_EQ(r.OffsetRegion(&out, -0.6, TRUE, FALSE), 1);
    EXPECT_EQ(out.GetSize(), 0);
}

TEST_F(Offsets, RegionWithHoleGrowsAndShrinksAsAValidRegion)
{
    CCadObject r;
    ASSERT_TRUE(MakeRegion(&r, Square(0, 0, 10), {Square(4, 4, 2)}));
    // Offset of a Region runs with the opposite sign: -0.5 grows it.
    ASSERT_EQ(r.Offset(&out, -0.5, TRUE), 1);
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_TRUE(IsValidRegionEntity(out.GetAt(0)));
    // the outline grows to 11 x 11 with round corners, the hole shrinks to 1 x 1
    EXPECT_NEAR(out.GetAt(0)->GetArea(), 100 + 40 * 0.5 + std::numbers::pi * 0.25 - 1, 1e-3);
    ASSERT_EQ(out.GetAt(0)->GetRegionHoleCount(), 1);
    ASSERT_EQ(r.Offset(&out, 0.5, TRUE), 1);
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_TRUE(IsValidRegionEntity(out.GetAt(0)));
    // the outline shrinks to 9 x 9, the hole grows by 0.5 with round corners
    EXPECT_NEAR(out.GetAt(0)->GetArea(), 81 - (4 + 8 * 0.5 + std::numbers::pi * 0.25), 1e-3);
    EXPECT_NEAR(r.GetArea(), 96, 1e-9);
}

TEST_F(Offsets, OffsetByCurveKeepsTheLongestPiece)
{
    // A narrow C: its inside offset by more than half the gap falls apart.
    CCadObject c;
    MakePolyline(&c, {{0, 1}, {10, 1}, {10, 0}, {0, 0}});
    // The pieces are produced directly by the kernel, so the expected length does not depend on
    // the choice that OffsetByCurve makes.
    GeoList* pieces = GeoListNew();
    GeoCurveOffset(c.curve.get(), 0.8, pieces);
    double longest = 0;
    const int count = GeoListCount(pieces);
    for (GeoListNode* n = pieces->first; n; n = n->next)
        longest = std::max(longest, GeoCurveLength(static_cast<GeoCurve*>(n->data)));
    // The list owns neither its measuring nor its order here, only the curves: the callback frees
    // each of them, so the lengths have to be taken before this line.
    GeoListFree(pieces, [](void* d) { GeoCurveFree(static_cast<GeoCurve*>(d)); });
    ASSERT_GT(count, 0);
    ASSERT_EQ(c.OffsetByCurve(&out, 0.8, TRUE), 1);
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_NEAR(out.GetAt(0)->GetLength(), longest, 1e-6);
}

TEST_F(Offsets, ContoursByOrientationKeepOnlyClosedPolylines)
{
    CCadObject r;
    ASSERT_TRUE(MakeRegion(&r, Square(0, 0, 10), {Square(4, 4, 2)}));
    // Outward for the outline, into the hole for the hole.
    EXPECT_EQ(r.OffsetContoursByOrientation(&out, 0.5), 1);
    ASSERT_EQ(out.GetSize(), 2);
    for (CCadObject* e : out)
    {
        EXPECT_EQ(e->type, CAD_OBJ_POLYLINE);
        EXPECT_TRUE(e->IsClosed());
    }
    // The outline grows by 0.5 with round corners to 100 + 20 + 0.785 = 120.785. The hole shrinks
    // to 1 x 1, sharp, and comes second in the list.
    EXPECT_NEAR(out.GetAt(0)->GetArea(), 100 + 20 + std::numbers::pi * 0.25, 1e-3);
    EXPECT_NEAR(out.GetAt(1)->GetArea(), 1, 1e-6);
    CCadObject open;
    MakePolyline(&open, {{0, 0}, {1, 0}, {1, 1}});
    EXPECT_EQ(open.OffsetContoursByOrientation(&out, 1), 0);
}

// NaN and infinity must be turned away before any geometry is made, and an entity without a curve
// gives 0 through both offset calls. The list is checked for size too, since a 0 result alone
// would not show a stray entry.
TEST_F(Offsets, NonFiniteDistanceOrEmptyEntityGivesNothing)
{
    CCadObject sq;
    MakeClosedPolyline(&sq, Square(0, 0, 10));
    EXPECT_EQ(sq.Offset(&out, std::nan(""), TRUE), 0);
    EXPECT_EQ(sq.Offset(&out, INFINITY, TRUE), 0);
    EXPECT_EQ(out.GetSize(), 0);
    CCadObject empty;
    EXPECT_EQ(empty.Offset(&out, 1, TRUE), 0);
    EXPECT_EQ(empty.OffsetByCurve(&out, 1, TRUE), 0);
    CCadObject r;
    ASSERT_TRUE(MakeRegion(&r, Square(0, 0, 10)));
    EXPECT_EQ(r.OffsetRegion(&out, NAN, TRUE, FALSE), 0);
    EXPECT_EQ(out.GetSize(), 0);
}

// Clipper works on integers: a micron of the drawing is its unit.
constexpr double kClipperScale = 1e6;

// Sums the signed areas of the result paths, in which Clipper gives outlines and holes opposite
// signs, so holes are subtracted. Lengths were multiplied by the scale, so the area is divided by
// its square.
double ClipperOffsetArea(const Ring& ring, double d)
{
    ClipperLib::Path p;
    for (const GeoPoint& q : ring)
        p.emplace_back(ClipperLib::cInt(std::llround(q.x * kClipperScale)),
                       ClipperLib::cInt(std::llround(q.y * kClipperScale)));
    // The arc tolerance is given in Clipper's own units: 1e-4 of the drawing is 100 of them. The
    // miter limit of 2.0 has no effect with round joins.
    ClipperLib::ClipperOffset offset(2.0, 1e-4 * kClipperScale);
    offset.AddPath(p, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths result;
    offset.Execute(result, d * kClipperScale);
    double a = 0;
    for (const ClipperLib::Path& r : result)
        a += ClipperLib::Area(r);
    return a / (kClipperScale * kClipperScale);
}

TEST_F(Offsets, RegionOffsetsAgreeWithGeosAndClipperOnNoisyOutlines)
{
    // A fixed seed makes the twelve outlines the same on every run. They have from 40 to 150
    // points, as 40 + 10 * round runs up to round 11.
    std::mt19937 rng(37);
    for (int round = 0; round < 12; ++round)
    {
        const Ring ring = NoisyOutline(rng, 40 + 10 * round, 0, 0, 20, 0.08);
        CCadObject r;
        ASSERT_TRUE(MakeRegion(&r, ring));
        const double a0 = r.GetArea();
        for (double d : {1.0, -1.0, 0.3})
        {
            CGeosGeometryPtr poly(GeosPolygonOf(ring));
            // With 64 segments to a quarter circle the buffer's own corner error stays far below
            // the allowance used further down.
            CGeosGeometryPtr buffer(GEOSBuffer_r(Ctx(), poly.Get(), d, 64));
            const double geos = Area(buffer.Get()), clipper = ClipperOffsetArea(ring, d);
            ASSERT_EQ(r.OffsetRegionInto(&out, d, FALSE), 1);
            ASSERT_GE(out.GetSize(), 1) << "round " << round << " d " << d;
            for (CCadObject* e : out)
                EXPECT_TRUE(IsValidRegionEntity(e)) << "round " << round << " d " << d;
            // An inward offset may fall apart into several regions, so the areas are summed
            // instead of reading the first entry only.
            const double ours = TotalArea(out);
            // within 5% of the change of area, the plausibility margin of the region offset
            const double allowed = 0.05 * std::fabs(geos - a0);
            EXPECT_NEAR(ours, geos, allowed) << "round " << round << " d " << d;
            EXPECT_NEAR(ours, clipper, allowed) << "round " << round << " d " << d;
            // Without this the areas of the previous distance would be added into the next total.
            out.DeleteContents();
        }
    }
}
} // namespace
