// Scaling by separate x and y factors: kinds that change, polylines that split, and the
// mends (split sources get a mark no erase step uses; bridges, Points and hatch origins
// follow the scaling).
#include "AffineTestSupport.h"

#include "drawgeom/EntityAffine.h"
#include "drawing/CadRegionData.h"
#include "drawing/UndoManager.h"
#include "toolpaths/CadObjectCam.h"

namespace
{
using namespace affinetest;

class ScaleXYTest : public CadTest
{
};

struct CircleCase
{
    double sx, sy;
    int type;
    GeoPoint centre;
    // Compared as the longer and the shorter half axis for an ellipse; for a circle only a is
    // read, as the radius.
    double a, b; // radius twice for a circle
};

TEST_F(ScaleXYTest, CircleBecomesEllipseOnlyForUnequalMagnitudes)
{
    // The circle has centre (1, 0) and radius 2. Factors 2 and 1 give half axes 4 and 2, while -2
    // and 2 have equal magnitudes, so the circle stays one of radius 4 and its centre moves to
    // (-2, 0).
    const CircleCase cases[] = {
        {2, 1, CAD_OBJ_ELLIPSE, {2, 0}, 4, 2},
        {2, 2, CAD_OBJ_CIRCLE, {2, 0}, 4, 4},
        {-2, 2, CAD_OBJ_CIRCLE, {-2, 0}, 4, 4},
    };
    for (const CircleCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.sx << ", " << c.sy);
        CCadObject o;
        o.SetCircle({1, 0}, 2);
        // Cleared so that the flag checked below can only come from ScaleXY.
        o.SetModified(FALSE);
        o.ScaleXY(VERTEX{0, 0}, c.sx, c.sy, nullptr, nullptr, 1);
        ASSERT_EQ(o.type, c.type);
        EXPECT_TRUE(o.IsModified());
        if (c.type == CAD_OBJ_ELLIPSE)
        {
            Ellipse e;
            ASSERT_TRUE(ReadEllipse(o, &e));
            EXPECT_NEAR(e.centre.x, c.centre.x, 1e-9);
            EXPECT_NEAR(e.centre.y, c.centre.y, 1e-9);
            EXPECT_NEAR(std::max(e.a, e.b), c.a, 1e-9);
            EXPECT_NEAR(std::min(e.a, e.b), c.b, 1e-9);
            // The sine is 0 for an angle of 0 and for a half turn, so both directions of the axis
            // pass. The factor makes the check count only when a is the longer half axis.
            EXPECT_NEAR(std::sin(e.angle) * (e.a >= e.b ? 1 : 0), 0.0, 1e-9) << "axis angle 0";
        }
        else
        {
            GeoPoint centre;
            double r = 0;
            ASSERT_TRUE(ReadCircle(o, &centre, &r));
            EXPECT_NEAR(centre.x, c.centre.x, 1e-9);
            EXPECT_NEAR(centre.y, c.centre.y, 1e-9);
            EXPECT_NEAR(r, c.a, 1e-9);
        }
    }
}

struct ArcCase
{
    double sweep; // signed
    double sx, sy;
};

// The elliptical arc must run through the scaled ends and the scaled middle of the arc:
// a wrong direction or swapped ends gives the complementary arc, which misses the middle.
TEST_F(ScaleXYTest, ArcBecomesEllipticalArcThroughTheScaledPoints)
{
    const ArcCase cases[] = {{1.5, 2, 1}, {-1.5, 2, 1}, {2.5, 1, -3}, {-2.5, -2, 0.5}, {1.0, 0.5, 4}};
    // A base away from the origin and from the arc's centre, so that a scaling about the wrong
    // point shows in the ends.
    const VERTEX base{1, -2};
    for (const ArcCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.sweep << " by " << c.sx << ", " << c.sy);
        CCadObject o;
        o.type = CAD_OBJ_ARC;
        o.SetArc({3, 1}, 2, 0.4, std::fabs(c.sweep), c.sweep > 0 ? 1 : -1);
        // A point of the source circle at an angle, worked out apart from the entity so the
        // expected points do not come from the code under test.
        auto at = [](double angle) { return GeoPoint{3 + 2 * std::cos(angle), 1 + 2 * std::sin(angle)}; };
        GeoPoint ends[2] = {at(0.4), at(0.4 + c.sweep)};
        GeoPoint middle = at(0.4 + c.sweep / 2);
        // Checks the source arc first, so that a fault in building it is not taken for one in the
        // scaling.
        ASSERT_LT(Dist(End(o, 0), ends[0]) + Dist(End(o, 1), ends[1]), 1e-9) << "the arc as built";
        for (GeoPoint* p : {&ends[0], &ends[1], &middle})
            ScalePointXY(base, c.sx, c.sy, &p->x, &p->y);
        o.ScaleXY(base, c.sx, c.sy, nullptr, nullptr, 1);
        ASSERT_EQ(o.type, CAD_OBJ_ELLIPTICAL_ARC);
        const GeoPoint a = End(o, 0), b = End(o, 1);
        // The ends may come back in either order, since a negative factor or a negative sweep can
        // exchange them. The distance of the middle then tells the arc from its complement.
        EXPECT_NEAR(std::min(Dist(a, ends[0]) + Dist(b, ends[1]), Dist(a, ends[1]) + Dist(b, ends[0])), 0.0,
                    1e-6);
        EXPECT_LT(DistanceToCurve(o, middle), 0.05) << "the arc, not its complement";
    }
}

// The source runs (0, 0), (10, 0), half circle to (10, 10), then (0, 10). Doubling x alone turns
// the half circle into part of an ellipse, which a polyline arc cannot hold, so the entity is
// replaced by three pieces.
TEST_F(ScaleXYTest, PolylineWithAnArcSplitsUnderUnequalFactors)
{
    CGVKCurves c;
    CCadObject* o = c.AddNew();
    MakeLineArcLine(o);
    o->layer = 0;
    o->color = 5;
    o->linetype = 2;
    o->ScaleXY(VERTEX{0, 0}, 2, 1, &c, nullptr, 1);
    // The source stays in the list as entry 0, marked as erased, and the three pieces follow it in
    // running order.
    ASSERT_EQ(c.GetSize(), 4);
    EXPECT_GT(c.GetAt(0)->erased, 0) << "the source goes";
    EXPECT_EQ(c.GetAt(0)->erased, kUnsteppedEraseMark) << "not a mark an erase step hands out";
    const int types[] = {CAD_OBJ_POLYLINE, CAD_OBJ_ELLIPTICAL_ARC, CAD_OBJ_POLYLINE};
    const GeoPoint from[] = {{0, 0}, {20, 0}, {20, 10}};
    const GeoPoint to[] = {{20, 0}, {20, 10}, {0, 10}};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        CCadObject* p = c.GetAt(i + 1);
        EXPECT_EQ(p->type, types[i]);
        EXPECT_EQ(p->erased, 0);
        // The pieces must take over the source's colour and line type, while their own erase mark
        // stays 0.
        EXPECT_EQ(p->color, 5);
        EXPECT_EQ(p->linetype, 2);
        EXPECT_LT(Dist(End(*p, 0), from[i]) + Dist(End(*p, 1), to[i]), 1e-6);
    }
    EXPECT_LT(DistanceToCurve(*c.GetAt(2), {30, 5}), 0.05) << "the half circle bulges to x = 30";
}

// With equal factors the arc stays circular, so nothing is split or added. The outermost point of
// the half circle goes from (15, 5) to (30, 10).
TEST_F(ScaleXYTest, PolylineStaysOneUnderEqualFactors)
{
    CGVKCurves c;
    CCadObject* o = c.AddNew();
    MakeLineArcLine(o);
    o->ScaleXY(VERTEX{0, 0}, 2, 2, &c, nullptr, 1);
    ASSERT_EQ(c.GetSize(), 1);
    EXPECT_EQ(o->type, CAD_OBJ_POLYLINE);
    EXPECT_EQ(o->erased, 0);
    EXPECT_LT(DistanceToCurve(*o, {30, 10}), 1e-6);
    EXPECT_LT(Dist(End(*o, 1), {0, 20}), 1e-9);
}

TEST_F(ScaleXYTest, SplitWithAnUndoStepErasesOnItsBehalf)
{
    CGVKCurves c;
    CCadObject* o = c.AddNew();
    MakeLineArcLine(o);
    CUndoStep step;
    // With a step the source must take this mark instead of kUnsteppedEraseMark, which ties the
    // erasure to the step.
    step.eraseMark = 7;
    o->ScaleXY(VERTEX{0, 0}, 2, 1, &c, &step, 1);
    EXPECT_EQ(o->erased, 7);
    ASSERT_EQ(step.ids.size(), 1u) << "recorded once, before the change";
    EXPECT_EQ(step.ids.front(), o->id);
}

TEST_F(ScaleXYTest, SplineByZeroBecomesAPointAtTheBase)
{
    CCadObject o;
    CVertexList points;
    for (GeoPoint p : {GeoPoint{0, 0}, GeoPoint{3, 2}, GeoPoint{6, -1}})
        points.AddVertex(p.x, p.y, 1);
    ASSERT_TRUE(o.SetSpline(&points));
    o.ScaleXY(VERTEX{1, 1}, 0, 0, nullptr, nullptr, 1);
    ASSERT_EQ(o.type, CAD_OBJ_POINT);
    // A spline whose points all fall together is replaced by a Point at the base (1, 1), with size
    // 5 whatever the spline was.
    EXPECT_DOUBLE_EQ(o.GetPointSize(), 5.0);
    GeoPoint at;
    double r;
    ASSERT_TRUE(ReadCircle(o, &at, &r));
    EXPECT_DOUBLE_EQ(at.x, 1);
    EXPECT_DOUBLE_EQ(at.y, 1);
}

TEST_F(ScaleXYTest, PointAndHatchOriginMoveLikeAnyPoint)
{
    CCadObject p;
    CCadPointParams params;
    params.x = 2;
    params.y = 3;
    params.size = 1.5;
    p.SetPointObject(params);
    // About (0, 1) the point (2, 3) goes to x = 0 + 2 * 3 = 6 and y = 1 + 2 * -1 = -1. Its size is
    // not a length of the drawing here and stays 1.5.
    p.ScaleXY(VERTEX{0, 1}, 3, -1, nullptr, nullptr, 1);
    GeoPoint at;
    double r;
    ASSERT_TRUE(ReadCircle(p, &at, &r));
    EXPECT_DOUBLE_EQ(at.x, 6);
    EXPECT_DOUBLE_EQ(at.y, -1);
    EXPECT_DOUBLE_EQ(p.GetPointSize(), 1.5);

    CCadObject square;
    MakePolyline(&square, {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}});
    CCadObject region;
    ASSERT_TRUE(region.SetRegionFrom(square, FALSE, FALSE, FALSE));
    ASSERT_TRUE(region.SetRegionHatchOrigin(VERTEX{1, 2}, FALSE));
    region.ScaleXY(VERTEX{0, 0}, 2, 3, nullptr, nullptr, 1);
    // About the origin, (1, 2) by 2 and 3 gives (2, 6).
    EXPECT_DOUBLE_EQ(region.GetRegionHatchOrigin().x, 2);
    EXPECT_DOUBLE_EQ(region.GetRegionHatchOrigin().y, 6);
}

TEST_F(ScaleXYTest, RegionHoleWithArcsBecomesStraight)
{
    CCadObject square, hole;
    MakePolyline(&square, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
    hole.BeginPolyline(3, 5);
    // A bulge of 1 is a half circle, so the two segments make a full circle of radius 2 about (5,
    // 5).
    hole.AppendPointWithBulge(7, 5, 1.0);
    hole.AppendPointWithBulge(3, 5, 1.0);
    CCadObject region;
    ASSERT_TRUE(region.SetRegionFrom(square, FALSE, FALSE, FALSE));
    ASSERT_TRUE(region.AddRegionHole(hole, FALSE, FALSE, FALSE));
    // Confirms that the hole has arcs to begin with; otherwise the check after the scaling would
    // prove nothing.
    ASSERT_FALSE(region.HasOnlyStraightSegments(region.GetRegionData()->GetInnerContour(0)));
    // Factors of 1 move nothing, so the only change left to see is the replacement of arcs by
    // lines.
    region.ScaleXY(VERTEX{0, 0}, 1, 1, nullptr, nullptr, 1);
    // The contour is fetched after the scaling, because the one asked for above may have been
    // replaced.
    GeoCurve* h = region.GetRegionData()->GetInnerContour(0);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(region.HasOnlyStraightSegments(h));
    EXPECT_EQ(region.GetRegionHole(0)->type, CAD_OBJ_POLYLINE);
    // The circle has an area of 4 pi = 12.57; the wide margin allows for the chords.
    EXPECT_NEAR(std::fabs(CCadObject::ContourArea(h, TRUE)), kPi * 4, 0.5)
        << "an approximation of the circle";
}

TEST_F(ScaleXYTest, HorizontalTextMirroredLeftToRightStaysReadable)
{
    FakeFont font;
    // The measurer is shared by the whole program and font is local to this test, so the old one
    // has to be put back before the test returns.
    CTextMeasurer* before = SetTextMeasurer(&font);
    CCadObject t;
    CTextStyle style;
    t.SetText("abcd", VERTEX{1, 1}, 0.0, 0.0, 2, 2.0, style);
    const double width = t.GetTextData()->width;
    t.ScaleXY(VERTEX{0, 0}, -1, 1, nullptr, nullptr, 1);
    CCadTextData* d = t.GetTextData();
    // The mirroring goes into the backwards flag and not into the angle: the insertion moves from
    // x = 1 to x = -1 while height and width stay.
    EXPECT_EQ(d->style.backwards, 1);
    EXPECT_EQ(d->style.upsideDown, 0);
    EXPECT_NEAR(d->rotation, 0.0, 1e-12) << "kept horizontal";
    EXPECT_NEAR(d->insertion.x, -1, 1e-12);
    EXPECT_NEAR(d->style.height, 2.0, 1e-6);
    EXPECT_NEAR(d->width, width, 1e-9);
    SetTextMeasurer(before);
}

TEST_F(ScaleXYTest, BridgesSelectionAndUndoneEraseMarksSurviveEveryRebuild)
{
    for (int kind : {CAD_OBJ_LINE, CAD_OBJ_POLYLINE, CAD_OBJ_CIRCLE})
    {
        SCOPED_TRACE(kind);
        CCadObject o;
        if (kind == CAD_OBJ_LINE)
            o.SetLine(VERTEX{4, 0}, VERTEX{4, 4}, CAD_OBJ_LINE);
        else if (kind == CAD_OBJ_CIRCLE)
            o.SetCircle({2, 2}, 2);
        else
            MakePolyline(&o, {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}});
        CCadObjectCam* cam = o.GetCamAttributes(TRUE);
        // The point (4, 2) lies on the line, on the right side of the square and on the circle, so
        // one bridge suits all three kinds. Scaled by 2 and 0.5 it becomes (8, 1).
        cam->Bridges.AddBridge(VERTEX{4, 2}, 1.0, -1, 0.5);
        cam->Bridges.GetAt(0)->Placed = 1;
        o.flags |= CADOBJ_SELECTED;
        // Some negative mark that is neither 0 nor set by the scaling, so a rebuild that clears
        // the entity would lose it.
        o.erased = -3;
        o.ScaleXY(VERTEX{0, 0}, 2, 0.5, nullptr, nullptr, 1);
        // Compares the address as well: code that holds the attributes must not be left with a
        // stale pointer when the circle turns into an ellipse.
        ASSERT_EQ(o.cam.get(), cam) << "the CAM attributes stay with the entity";
        EXPECT_DOUBLE_EQ(cam->Bridges.GetAt(0)->Anchor.x, 8);
        EXPECT_DOUBLE_EQ(cam->Bridges.GetAt(0)->Anchor.y, 1);
        // The bridge was marked as placed on the old curve, so the scaling must clear that state.
        EXPECT_EQ(cam->Bridges.GetAt(0)->Placed, 0);
        EXPECT_TRUE(o.flags & CADOBJ_SELECTED);
        EXPECT_EQ(o.erased, -3);
    }
}
} // namespace
