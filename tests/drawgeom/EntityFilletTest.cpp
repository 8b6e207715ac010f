// Fillet geometry: the tangent arc of two curves, its corner and end flags, and the
// rounding of a corner of a segment chain.
#include "CadTestSupport.h"

#include "drawgeom/Fillet.h"
#include "drawing/CadObject.h"

namespace
{
// The flags start at -1 because the tests expect 0 or 1, so a flag that ComputeFillet never wrote
// shows up as a failure.
struct FilletOut
{
    int found1 = -1, found2 = -1, end1 = -1, end2 = -1;
    VERTEX centre, t1, t2, corner;
};

// Points each output of the parameters at a field of *o, so o must outlive the ComputeFillet call
// that takes the result.
FILLET_PARAMS Params(CCadObject* other, GeoPoint p1, GeoPoint p2, double r, FilletOut* o)
{
    FILLET_PARAMS p;
    p.other = other;
    p.pick1 = VERTEX{p1.x, p1.y, 1, 0, 0};
    p.pick2 = VERTEX{p2.x, p2.y, 1, 0, 0};
    p.radius = r;
    p.found1 = &o->found1;
    p.found2 = &o->found2;
    p.centre = &o->centre;
    p.tangent1 = &o->t1;
    p.tangent2 = &o->t2;
    p.end1 = &o->end1;
    p.end2 = &o->end2;
    p.corner = &o->corner;
    return p;
}

void ExpectAt(const VERTEX& v, double x, double y, const char* what)
{
    EXPECT_NEAR(v.x, x, 1e-6) << what;
    EXPECT_NEAR(v.y, y, 1e-6) << what;
}

class Fillet : public CadTest
{
protected:
    static void Line(CCadObject* e, double x1, double y1, double x2, double y2)
    {
        e->SetLine(VERTEX{x1, y1, 1, 0, 0}, VERTEX{x2, y2, 1, 0, 0}, CAD_OBJ_LINE);
    }
};

// Line a runs towards the corner and so meets it with end 1, while b starts there and meets it
// with end 0. With radius 0 the call succeeds, yet both found flags are 0.
TEST_F(Fillet, PerpendicularLinesRadiusZeroGiveTheCorner)
{
    CCadObject a, b;
    Line(&a, 10, 0, 0, 0);
    Line(&b, 0, 0, 0, 10);
    FilletOut o;
    ASSERT_TRUE(a.ComputeFillet(Params(&b, {6, 1}, {1, 6}, 0, &o)));
    ExpectAt(o.centre, 0, 0, "centre");
    ExpectAt(o.t1, 0, 0, "tangent 1");
    ExpectAt(o.t2, 0, 0, "tangent 2");
    ExpectAt(o.corner, 0, 0, "corner");
    EXPECT_EQ(o.found1, 0);
    EXPECT_EQ(o.found2, 0);
    EXPECT_EQ(o.end1, 1);
    EXPECT_EQ(o.end2, 0);
}

// The centre must lie 5 from both axes on the side of the picks, which gives (5, 5) with feet (5,
// 0) and (0, 5).
TEST_F(Fillet, PerpendicularLinesRadiusFiveTouchAtTheFeet)
{
    CCadObject a, b;
    Line(&a, 10, 0, 0, 0);
    Line(&b, 0, 0, 0, 10);
    FilletOut o;
    ASSERT_TRUE(a.ComputeFillet(Params(&b, {6, 1}, {1, 6}, 5, &o)));
    ExpectAt(o.centre, 5, 5, "centre");
    ExpectAt(o.t1, 5, 0, "tangent 1");
    ExpectAt(o.t2, 0, 5, "tangent 2");
    EXPECT_EQ(o.found1, 1);
    EXPECT_EQ(o.found2, 1);
}

// Line a stops at (3, 0) and b starts at (0, 4), but their carriers y = 0 and x = 0 meet at (0,
// 0).
TEST_F(Fillet, LinesThatDoNotReachEachOtherUseTheirApparentCorner)
{
    CCadObject a, b;
    Line(&a, 10, 0, 3, 0);
    Line(&b, 0, 4, 0, 10);
    FilletOut o;
    ASSERT_TRUE(a.ComputeFillet(Params(&b, {6, 0}, {0, 6}, 0, &o)));
    ExpectAt(o.corner, 0, 0, "corner");
    EXPECT_EQ(o.end1, 1);
    EXPECT_EQ(o.end2, 0);
}

TEST_F(Fillet, ParallelLinesHaveNoCorner)
{
    CCadObject a, b;
    Line(&a, 0, 0, 10, 0);
    Line(&b, 0, 5, 10, 5);
    FilletOut o;
    EXPECT_FALSE(a.ComputeFillet(Params(&b, {5, 0}, {5, 5}, 1, &o)));
    // The flags must be written as 0 even on failure, or they would still hold -1.
    EXPECT_EQ(o.found1, 0);
    EXPECT_EQ(o.found2, 0);
}

TEST_F(Fillet, StraightArcCornerOfAPathIsLeftAlone)
{
    CCadObject poly;
    MakePolyline(&poly, {{0, 0}, {10, 0}});
    poly.AppendArcThrough({10, 0}, {15, 5}, {10, 10});
    CSegmentPath path;
    ASSERT_TRUE(poly.GetSegments(&path, TRUE));
    ASSERT_EQ(path.GetSize(), 2);
    EXPECT_FALSE(poly.FilletSegmentCorner(&path, 0, 1));
    EXPECT_EQ(path.GetSize(), 2);
    EXPECT_NEAR(path.GetSegment(0)->endX, 10, 1e-12);
}

TEST_F(Fillet, StraightCornerOfAPathGetsItsArc)
{
    CCadObject poly;
    MakePolyline(&poly, {{0, 0}, {10, 0}, {10, 10}});
    CSegmentPath path;
    ASSERT_TRUE(poly.GetSegments(&path, TRUE));
    // Corner 0 with radius 2 puts the centre at (10 - 2, 0 + 2) = (8, 2). The arc is inserted at
    // index 1, so the old second segment moves to index 2.
    ASSERT_TRUE(poly.FilletSegmentCorner(&path, 0, 2));
    ASSERT_EQ(path.GetSize(), 3);
    const CSegment* arc = path.GetSegment(1);
    EXPECT_TRUE(arc->isArc);
    EXPECT_NEAR(arc->radius, 2, 1e-6);
    EXPECT_NEAR(arc->centerX, 8, 1e-6);
    EXPECT_NEAR(arc->centerY, 2, 1e-6);
    EXPECT_NEAR(path.GetSegment(0)->endX, 8, 1e-6);
    EXPECT_NEAR(path.GetSegment(2)->startY, 2, 1e-6);
}

TEST_F(Fillet, ExtendEndKeepsTheDirection)
{
    CCadObject a;
    Line(&a, 0, 0, 10, 0);
    ASSERT_TRUE(a.ExtendEndToPoint(15, 3, 1));
    GeoPoint e;
    ASSERT_TRUE(a.GetEndPoint(1, &e));
    // The end lands at the target's distance from the start, hypot(15, 3) = 15.297, along the old
    // direction, and not at the projection x = 15.
    EXPECT_NEAR(e.x, std::hypot(15, 3), 1e-9);
    EXPECT_NEAR(e.y, 0, 1e-9);
    CCadObject poly;
    MakePolyline(&poly, {{0, 0}, {1, 0}});
    // A polyline is refused, even for a target on its own line.
    EXPECT_FALSE(poly.ExtendEndToPoint(5, 0, 1));
}
} // namespace
