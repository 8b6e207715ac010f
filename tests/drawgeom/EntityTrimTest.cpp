// Trimming entities at a position and splitting kernel polylines.
#include "CadTestSupport.h"

#include "core/Segment.h"
#include "drawgeom/EntityTrim.h"
#include "geokernel/GeoCurve.h"

#include <cmath>
#include <numbers>

namespace
{
// Trims entities and splits kernel polylines at given positions, then checks what is left by its
// end points, sweeps, lengths and vertices. A position is a segment number plus a parameter; on
// polylines the whole part of the parameter repeats the segment, so 2.5 on segment 2 is its
// middle. Several tests ask GetPointOnCurve for the position of a known point and hand the result
// straight to the trim call. Others pass NaN, infinity or a segment that does not fit the
// parameter, and expect a refusal with the geometry unchanged.
constexpr double kPi = std::numbers::pi;

struct LineTrimCase
{
    bool start;
    GeoPoint a;
    GeoPoint b;
};

class LineTrimTest : public CadTestWithParam<LineTrimCase>
{
};

TEST_P(LineTrimTest, AtParameter)
{
    CCadObject e;
    e.SetLine(VERTEX{0, 0}, VERTEX{10, 0}, CAD_OBJ_LINE);
    const BOOL ok = GetParam().start ? e.TrimStartAtPoint(1, 0.3) : e.TrimEndAtPoint(1, 0.3);
    ASSERT_TRUE(ok);
    EXPECT_EQ(e.type, CAD_OBJ_LINE);
    GeoPoint a, b;
    ASSERT_TRUE(e.GetEndPoint(0, &a));
    ASSERT_TRUE(e.GetEndPoint(1, &b));
    EXPECT_NEAR(a.x, GetParam().a.x, 1e-12);
    EXPECT_NEAR(b.x, GetParam().b.x, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Ways, LineTrimTest,
                         ::testing::Values(LineTrimCase{true, {3, 0}, {10, 0}},
                                           LineTrimCase{false, {0, 0}, {3, 0}}));

struct CircleTrimCase
{
    bool start;
    GeoPoint from;
    GeoPoint to;
    double sweep;
};

class CircleTrimTest : public CadTestWithParam<CircleTrimCase>
{
};

// The expected sweeps show that the circle starts at (5, 0) and runs counterclockwise. The top is
// a quarter turn on, so an end trim keeps 0.5 pi and a start trim keeps the other 1.5 pi, which
// ends at (5, 0) again.
TEST_P(CircleTrimTest, AtTopPoint)
{
    CCadObject e;
    e.SetCircle({0, 0}, 5);
    int seg = 0;
    double par = 0;
    ASSERT_TRUE(e.GetPointOnCurve(0, 5, &seg, &par, nullptr));
    const BOOL ok = GetParam().start ? e.TrimStartAtPoint(seg, par) : e.TrimEndAtPoint(seg, par);
    ASSERT_TRUE(ok);
    EXPECT_EQ(e.type, CAD_OBJ_ARC);
    CSegment s;
    ASSERT_TRUE(e.GetSegment(&s, 0, TRUE));
    ASSERT_TRUE(s.isArc);
    EXPECT_NEAR(s.startX, GetParam().from.x, 1e-6);
    EXPECT_NEAR(s.startY, GetParam().from.y, 1e-6);
    EXPECT_NEAR(s.endX, GetParam().to.x, 1e-6);
    EXPECT_NEAR(s.endY, GetParam().to.y, 1e-6);
    EXPECT_NEAR(s.sweep, GetParam().sweep, 1e-6);
    EXPECT_NEAR(s.radius, 5, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Ways, CircleTrimTest,
                         ::testing::Values(CircleTrimCase{true, {0, 5}, {5, 0}, 1.5 * kPi},
                                           CircleTrimCase{false, {5, 0}, {0, 5}, 0.5 * kPi}));

TEST_F(CadTest, ArcTrimKeepsTheRunningDirection)
{
    CCadObject e;
    e.SetArcFromPointsDirected({5, 0}, {0, 0}, {-5, 0}, 0); // clockwise through (0, -5)
    ASSERT_TRUE(e.TrimStartAtXY(0, -5));
    CSegment s;
    ASSERT_TRUE(e.GetSegment(&s, 0, TRUE));
    EXPECT_NEAR(s.startY, -5, 1e-6);
    // The half circle sweeps -pi and (0, -5) is its middle, so -pi/2 remains. The sign is the
    // point of the test: a positive sweep would mean that the trim had reversed the arc.
    EXPECT_NEAR(s.sweep, -kPi / 2, 1e-6);
}

// Three segments of length 10, so positions are easy to read off: 0.5 is (5, 0), 1.2 is (10, 2)
// and 2.5 is (15, 10). The caller owns the curve.
GeoCurvePtr Zigzag()
{
    GeoCurvePtr c(NewPolylineAt(0, 0));
    PolylineLineTo(c.get(), 10, 0);
    PolylineLineTo(c.get(), 10, 10);
    PolylineLineTo(c.get(), 20, 10);
    return c;
}

// Takes ownership of c: the temporary entity holds it and frees it on return. Pass a fresh result
// of a split, not c.get() of a curve that another pointer still owns.
std::vector<GeoPoint> CurveVertices(GeoCurve* c)
{
    CCadObject e;
    e.type = CAD_OBJ_POLYLINE;
    e.curve.reset(c);
    return Vertices(e);
}

TEST_F(CadTest, SplitBetweenOnePointIsNothing)
{
    GeoCurvePtr c = Zigzag();
    EXPECT_EQ(SplitCurveBetween(c.get(), {1.5, 1, 0}, {1.5, 1, 0}), nullptr);
    // From (5, 0) to (15, 10) the piece passes both corners, which gives two cut points and two
    // corners.
    auto v = CurveVertices(SplitCurveBetween(c.get(), {0.5, 0, 0}, {2.5, 2, 0}));
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[0].x, 5, 1e-12);
    EXPECT_NEAR(v[3].x, 15, 1e-12);
    // Both positions lie on segment 1, so no corner falls between them and just the cuts at y = 2
    // and y = 7 remain.
    v = CurveVertices(SplitCurveBetween(c.get(), {1.2, 1, 0}, {1.7, 1, 0}));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0].y, 2, 1e-12);
    EXPECT_NEAR(v[1].y, 7, 1e-12);
    EXPECT_EQ(SplitCurveBetween(c.get(), {std::nan(""), 0, 0}, {1, 0, 0}), nullptr);
}

TEST_F(CadTest, SplitTailAndHeadAtTheEnds)
{
    GeoCurvePtr c = Zigzag();
    // Position 3.0 is the last point of the curve. The tail there is a curve with one vertex, not
    // null, unlike a split between two equal positions.
    auto tail = CurveVertices(SplitCurveTail(c.get(), {3.0, 2, 0}));
    ASSERT_EQ(tail.size(), 1u);
    EXPECT_NEAR(tail[0].x, 20, 1e-12);
    // Cutting exactly on a corner must not add a second vertex there: the head is (0, 0), (10, 0),
    // (10, 10).
    auto head = CurveVertices(SplitCurveHead(c.get(), {2.0, 1, 0})); // end of segment 1
    ASSERT_EQ(head.size(), 3u);
    EXPECT_NEAR(head[2].y, 10, 1e-12);
    EXPECT_EQ(SplitCurveTail(c.get(), {1.5, 7, 0}), nullptr); // no such segment
}

TEST_F(CadTest, PolylineTrimsAtAnArcPosition)
{
    CCadObject e;
    MakePolyline(&e, {{-5, 0}, {0, 0}});
    e.AppendArc({5, 0}, 5, kPi, -kPi, -1); // upper half circle, clockwise
    int seg = 0;
    double par = 0;
    ASSERT_TRUE(e.GetPointOnCurve(5, 5, &seg, &par, nullptr));
    EXPECT_EQ(seg, 1);
    CCadObject head;
    // The copy is made before either trim, because seg and par were measured on the uncut curve
    // and would mean another place on a shortened one.
    head.Copy(e);
    ASSERT_TRUE(head.TrimEndAtPoint(seg, par));
    // The head is the line of length 5 plus a quarter of the circumference, 10 pi / 4 = 2.5 pi.
    // The tail below is the other quarter alone.
    EXPECT_NEAR(head.GetLength(), 5 + 2.5 * kPi, 1e-6);
    ASSERT_TRUE(e.TrimStartAtPoint(seg, par));
    EXPECT_NEAR(e.GetLength(), 2.5 * kPi, 1e-6);
    CSegment s;
    ASSERT_TRUE(e.GetSegment(&s, 0, TRUE));
    EXPECT_NEAR(s.sweep, -kPi / 2, 1e-6);
}

TEST_F(CadTest, EllipticalArcTrimmedAtItsMiddleParameter)
{
    CCadObject e;
    e.SetEllipticalArc({0, 0}, 10, 5, 0, 0, kPi, TRUE, TRUE);
    // The point of parameter pi/2 is (0, 5).
    int seg = 0;
    double par = 0;
    ASSERT_TRUE(e.GetPointOnCurve(0, 5, &seg, &par, nullptr));
    ASSERT_TRUE(e.TrimStartAtPoint(seg, par));
    ASSERT_NE(e.GetEllipticalArcData(), nullptr);
    // The cut angle comes from a point search and gets a loose tolerance, while the end that was
    // not touched must stay exact.
    EXPECT_NEAR(e.GetEllipticalArcData()->startAngle, kPi / 2, 0.01);
    EXPECT_NEAR(e.GetEllipticalArcData()->endAngle, kPi, 1e-9);

    CCadObject full;
    full.SetEllipse({0, 0}, 10, 5, 0);
    ASSERT_TRUE(full.GetPointOnCurve(0, -5, &seg, &par, nullptr));
    // (0, -5) has parameter 3 pi / 2. A full ellipse cannot hold an open range, so the trim must
    // also change the type.
    ASSERT_TRUE(full.TrimEndAtPoint(seg, par));
    EXPECT_EQ(full.type, CAD_OBJ_ELLIPTICAL_ARC);
    EXPECT_NEAR(full.GetEllipticalArcData()->startAngle, 0, 1e-9);
    EXPECT_NEAR(full.GetEllipticalArcData()->endAngle, 1.5 * kPi, 0.01);
}

TEST_F(CadTest, UntrimmableKindsAndBadPositionsLeaveTheEntityAlone)
{
    CCadObject region;
    MakePolyline(&region, {{0, 0}, {1, 0}, {1, 1}, {0, 0}});
    // The outline is an ordinary polyline with a new type, so the refusal can come from the type
    // alone and not from the geometry.
    region.type = CAD_OBJ_REGION;
    EXPECT_FALSE(region.TrimStartAtPoint(0, 0.5));
    EXPECT_EQ(Vertices(region).size(), 4u);
    CCadObject text;
    text.type = CAD_OBJ_TEXT;
    EXPECT_FALSE(text.TrimEndAtPoint(0, 0.5));

    CCadObject line;
    line.SetLine(VERTEX{0, 0}, VERTEX{10, 0}, CAD_OBJ_LINE);
    EXPECT_FALSE(line.TrimStartAtPoint(1, std::nan("")));
    EXPECT_FALSE(line.TrimStartAtXY(INFINITY, 0));
    EXPECT_NEAR(line.GetLength(), 10, 1e-12);
}

TEST_F(CadTest, KeepBetweenTwoPositions)
{
    CCadObject e;
    MakePolyline(&e, {{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    ASSERT_TRUE(e.KeepBetween(0, 0.5, 2, 2.5));
    ExpectVertices(e, {{5, 0}, {10, 0}, {10, 10}, {15, 10}});
    // Both on one segment: the start is found again on the shortened curve.
    CCadObject f;
    MakePolyline(&f, {{0, 0}, {10, 0}, {10, 10}});
    // With the end cut first, segment 1 is just 6 long, and a fraction of 0.2 would land at y =
    // 1.2. The expected y = 2 holds only if the start is located anew.
    ASSERT_TRUE(f.KeepBetween(1, 1.2, 1, 1.6));
    ExpectVertices(f, {{10, 2}, {10, 6}});
}
} // namespace

namespace
{
TEST_F(CadTest, KeepBetweenThatFailsHalfwayLeavesTheEntityAsItWas)
{
    CCadObject e;
    MakePolyline(&e, {{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    EXPECT_FALSE(e.KeepBetween(0, std::nan(""), 2, 2.5)); // the end trim works, the start trim cannot
    ExpectVertices(e, {{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    // Here the end position is the bad one and the start is valid, the reverse of the case above.
    EXPECT_FALSE(e.KeepBetween(1, 1.5, 1, INFINITY));
    ExpectVertices(e, {{0, 0}, {10, 0}, {10, 10}, {20, 10}});
}
} // namespace
