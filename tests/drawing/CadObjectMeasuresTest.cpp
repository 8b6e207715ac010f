// The curve standing for an entity, the arc setters, lengths, extensions and areas.
#include "CadTestSupport.h"

#include "core/Segment.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoTolerance.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr double kPi = std::numbers::pi;

// from and to are the expected ends of the derived line. Its length is twice the factor: with
// 10000 and the direction (3, 4) / 5, the end lies 12000 and 16000 from p.
struct RayCase
{
    short type;
    GeoPoint p;
    GeoPoint q;
    double factor;
    GeoPoint from;
    GeoPoint to;
};

class DerivedLineTest : public CadTestWithParam<RayCase>
{
};

TEST_P(DerivedLineTest, FixedLengthAlongTheDefiningPoints)
{
    const RayCase& c = GetParam();
    // The factor is set before the curve is derived, because the length of that curve depends on
    // it.
    GeoSetToleranceFactor(c.factor);
    CCadObject e;
    e.SetLine(VERTEX{c.p.x, c.p.y}, VERTEX{c.q.x, c.q.y}, c.type);
    if (e.type != c.type)
    {
        // Coincident defining points make a Point; build the line directly then.
        e.Clear(FALSE, FALSE);
        e.SetLineSegment(c.p.x, c.p.y, c.q.x, c.q.y);
        e.type = c.type;
    }
    GeoCurve* g = e.GetGeometry(0);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g, e.GetGeometry(0)) << "built once and kept";
    // The derived curve is a separate object; the entity's own curve keeps the defining points.
    EXPECT_NE(g, e.curve.get());
    auto v = Vertices(e);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0].x, c.from.x, 1e-6);
    EXPECT_NEAR(v[0].y, c.from.y, 1e-6);
    EXPECT_NEAR(v[1].x, c.to.x, 1e-6);
    EXPECT_NEAR(v[1].y, c.to.y, 1e-6);
    // The derived line has a finite length, 20000 for a ray at factor 10000, but it only stands in
    // for an unbounded one. Length and extents therefore stay zero and do not swell the measures
    // of a drawing.
    EXPECT_DOUBLE_EQ(e.GetLength(), 0.0);
    CRectD box;
    e.GetExtents(&box);
    EXPECT_TRUE(box.IsAllZero());
}

// Rows with coincident points expect the line to run along the x axis: from (3, 3) the ray ends at
// 3 + 20000 = 20003. The row with factor 500 checks that the length follows the factor and not the
// distance of 2 between the points.
INSTANTIATE_TEST_SUITE_P(
    Lines, DerivedLineTest,
    ::testing::Values(
        RayCase{CAD_OBJ_RAY, {1, 2}, {4, 6}, 10000, {1, 2}, {1 + 12000, 2 + 16000}},
        RayCase{
            CAD_OBJ_CONSTRUCTION_LINE, {1, 2}, {4, 6}, 10000, {1 - 12000, 2 - 16000}, {1 + 12000, 2 + 16000}},
        RayCase{CAD_OBJ_RAY, {3, 3}, {3, 3}, 10000, {3, 3}, {20003, 3}},
        RayCase{CAD_OBJ_CONSTRUCTION_LINE, {0, 0}, {0, 0}, 10000, {-20000, 0}, {20000, 0}},
        RayCase{CAD_OBJ_RAY, {0, 0}, {0, -2}, 500, {0, 0}, {0, -1000}}));

TEST_F(CadTest, DerivedCurveIsDroppedWhenTheGeometryChanges)
{
    CCadObject e;
    e.SetLine(VERTEX{0, 0}, VERTEX{1, 0}, CAD_OBJ_RAY);
    // Argument 0 builds the curve when there is none, while 2 returns just what is already kept.
    // The call with 0 must therefore come first, and after InvalidateCache the call with 2 finds
    // nothing.
    ASSERT_NE(e.GetGeometry(0), nullptr);
    EXPECT_NE(e.GetGeometry(2), nullptr);
    e.InvalidateCache();
    EXPECT_EQ(e.GetGeometry(2), nullptr);
}

TEST_F(CadTest, ElliptialArcDerivedCurveFollowsTheAnglesWithBoundedSteps)
{
    CCadObject e;
    e.SetEllipticalArc({1, 1}, 10, 4, kPi / 2, 0.0, kPi, TRUE, TRUE);
    auto v = Vertices(e);
    // pi / 0.3925 is about 8 steps, hence at least 9 vertices; pi / 0.0628 is about 50 steps,
    // hence 51 vertices, with one to spare.
    ASSERT_GE(v.size(), 9u);  // at most 0.3925 per step over pi
    ASSERT_LE(v.size(), 52u); // at least 0.0628 per step
    // Rotated by 90 degrees: parameter 0 is at the centre + (0, 10), pi at centre - (0, 10).
    EXPECT_NEAR(v.front().x, 1, 1e-9);
    EXPECT_NEAR(v.front().y, 11, 1e-9);
    EXPECT_NEAR(v.back().x, 1, 1e-9);
    EXPECT_NEAR(v.back().y, -9, 1e-9);
}

// The area is signed: negative for a counter-clockwise contour and positive for a clockwise one.
struct AreaCase
{
    std::vector<GeoPoint> points;
    double signedArea;
};

class ContourAreaTest : public CadTestWithParam<AreaCase>
{
};

TEST_P(ContourAreaTest, SignAndSize)
{
    CCadObject e;
    MakePolyline(&e, GetParam().points);
    EXPECT_NEAR(CCadObject::ContourArea(e.curve.get(), FALSE), GetParam().signedArea, 1e-6);
    EXPECT_NEAR(CCadObject::ContourArea(e.curve.get(), TRUE), std::fabs(GetParam().signedArea), 1e-6);
    EXPECT_NEAR(e.GetArea(), std::fabs(GetParam().signedArea), 1e-6);
    // IsClockwise has to agree with the sign of the area. No row has area 0, where the sign would
    // not decide.
    EXPECT_EQ(CCadObject::IsClockwise(e.curve.get()) != 0, GetParam().signedArea > 0);
}

// The unit square is repeated at x = 20000, and a 3 x 2 rectangle stands at 1e7, to show that the
// result depends on the shape and not on its place. The rectangle runs counter-clockwise, so it
// gives -6.
INSTANTIATE_TEST_SUITE_P(
    Squares, ContourAreaTest,
    ::testing::Values(AreaCase{{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, -1.0},
                      AreaCase{{{0, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}}, 1.0},
                      AreaCase{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, -1.0}, // closing term added
                      AreaCase{{{20000, 5}, {20001, 5}, {20001, 6}, {20000, 6}, {20000, 5}}, -1.0},
                      AreaCase{{{20000, 6}, {20001, 6}, {20001, 5}, {20000, 5}, {20000, 6}}, 1.0},
                      AreaCase{{{1e7, 1e7}, {1e7 + 3, 1e7}, {1e7 + 3, 1e7 + 2}, {1e7, 1e7 + 2}, {1e7, 1e7}},
                               -6.0}));

TEST_F(CadTest, ContourAreaOfCollinearVerticesIsZero)
{
    CCadObject e;
    // The path runs out to x = 2 and straight back, so it encloses nothing.
    MakePolyline(&e, {{0, 0}, {1, 0}, {2, 0}, {0, 0}});
    EXPECT_DOUBLE_EQ(CCadObject::ContourArea(e.curve.get(), FALSE), 0.0);
    EXPECT_DOUBLE_EQ(e.GetArea(), 0.0);
}

TEST_F(CadTest, ContourAreaCountsArcSegments)
{
    // Upper half disc of radius 2, closed by its diameter: counter-clockwise.
    CCadObject half;
    // The arc runs from (2, 0) about the origin to (-2, 0), and the point appended next closes it.
    // The only straight side is the diameter, so the whole area, pi * 4 / 2 = 2 pi, comes from the
    // arc segment.
    half.SetArcFromPoints({2, 0}, {0, 0}, {-2, 0});
    half.AppendPoint(2, 0);
    EXPECT_NEAR(CCadObject::ContourArea(half.curve.get(), FALSE), -2 * kPi, 1e-6);

    // A full disc as two half arcs: the straight part encloses nothing.
    CCadObject disc;
    disc.SetArcFromPoints({2, 0}, {0, 0}, {-2, 0});
    // The second half starts at the angle pi, where the first one ended, and turns another pi back
    // to (2, 0). A gap between the halves would add a straight piece and spoil the area.
    disc.AppendArc({0, 0}, 2, kPi, kPi, 1);
    EXPECT_NEAR(CCadObject::ContourArea(disc.curve.get(), TRUE), 4 * kPi, 1e-6);
    EXPECT_FALSE(CCadObject::IsClockwise(disc.curve.get()));

    CCadObject circle;
    circle.SetCircle({5, 5}, 2);
    EXPECT_NEAR(circle.GetArea(), 4 * kPi, 1e-9);
    EXPECT_NEAR(circle.GetLength(), 4 * kPi, 1e-9);
    EXPECT_TRUE(CCadObject::IsClockwise(circle.curve.get())); // not a polyline
}

enum class Ext
{
    Line,
    Arc,
    OpenPolyline,
    ClosedPolyline,
    EllipticalArc,
    Circle,
};

// A negative delta shortens the shape, atEnd chooses the end that moves, and ok is the answer
// expected from ExtendByLength.
struct ExtendCase
{
    const char* what;
    Ext shape;
    double delta;
    BOOL atEnd;
    bool ok;
};

void BuildExt(CCadObject* e, Ext s)
{
    switch (s)
    {
    case Ext::Line:
        e->SetLine(VERTEX{0, 0}, VERTEX{10, 0}, CAD_OBJ_LINE);
        break;
    case Ext::Arc:
        e->SetArcFromPoints({1, 0}, {0, 0}, {-1, 0}); // radius 1, length pi
        break;
    case Ext::OpenPolyline:
        MakePolyline(e, {{0, 0}, {10, 0}, {10, 10}});
        break;
    case Ext::ClosedPolyline:
        MakePolyline(e, {{0, 0}, {10, 0}, {10, 10}, {0, 0}});
        break;
    case Ext::EllipticalArc:
        // A quarter of a 10 x 5 ellipse, about 12.11 long. The full ellipse measures about 48.44,
        // so roughly 36.3 remain for an extension.
        e->SetEllipticalArc({0, 0}, 10, 5, 0, 0, kPi / 2, TRUE, TRUE);
        break;
    case Ext::Circle:
        e->SetCircle({0, 0}, 3);
        break;
    }
}

class ExtendTest : public CadTestWithParam<ExtendCase>
{
};

TEST_P(ExtendTest, LengthAfterwardsOrUnchanged)
{
    const ExtendCase& c = GetParam();
    CCadObject e;
    BuildExt(&e, c.shape);
    const auto before = Vertices(e);
    const double lengthBefore = e.GetLength();
    // The flag is cleared after building, so that IsModified below speaks for ExtendByLength
    // alone.
    e.SetModified(FALSE);
    EXPECT_EQ(e.ExtendByLength(c.delta, c.atEnd) != 0, c.ok) << c.what;
    if (c.ok)
    {
        // The tolerance of 0.01 leaves room for the elliptical arc, whose new end is found by
        // iteration.
        EXPECT_NEAR(e.GetLength(), lengthBefore + c.delta, 0.01) << c.what;
        EXPECT_TRUE(e.IsModified()) << c.what;
    }
    else
    {
        // A refused call must leave the shape as it was, so the length and each vertex are
        // compared without an allowance.
        EXPECT_DOUBLE_EQ(e.GetLength(), lengthBefore) << c.what;
        const auto after = Vertices(e);
        ASSERT_EQ(after.size(), before.size()) << c.what;
        for (size_t i = 0; i < after.size(); ++i)
        {
            EXPECT_DOUBLE_EQ(after[i].x, before[i].x) << c.what;
            EXPECT_DOUBLE_EQ(after[i].y, before[i].y) << c.what;
        }
    }
}

// The limits behind the refusals: the line less 10 has no length and less 9.99 has just 0.01; the
// arc of length pi plus 3.5 makes 6.64, more than the full turn of 6.28. Shortening the open
// polyline by 13 at its start removes the whole first leg of 10 and 3 of the second, leaving 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtendTest,
    ::testing::Values(ExtendCase{"line longer at end", Ext::Line, 5, TRUE, true},
                      ExtendCase{"line longer at start", Ext::Line, 5, FALSE, true},
                      ExtendCase{"line shorter", Ext::Line, -4, TRUE, true},
                      ExtendCase{"line shortened by its length", Ext::Line, -10, TRUE, false},
                      ExtendCase{"line shortened below tolerance", Ext::Line, -9.99, FALSE, false},
                      ExtendCase{"line by NaN", Ext::Line, std::nan(""), TRUE, false},
                      ExtendCase{"line by infinity", Ext::Line, INFINITY, TRUE, false},
                      ExtendCase{"arc longer at end", Ext::Arc, 1, TRUE, true},
                      ExtendCase{"arc longer at start", Ext::Arc, 1, FALSE, true},
                      ExtendCase{"arc beyond a full turn", Ext::Arc, 3.5, TRUE, false},
                      ExtendCase{"polyline shorter at end", Ext::OpenPolyline, -3, TRUE, true},
                      ExtendCase{"polyline shorter at start", Ext::OpenPolyline, -13, FALSE, true},
                      ExtendCase{"polyline longer at end", Ext::OpenPolyline, 5, TRUE, true},
                      ExtendCase{"polyline longer at start", Ext::OpenPolyline, 5, FALSE, true},
                      ExtendCase{"closed polyline", Ext::ClosedPolyline, 5, TRUE, false},
                      ExtendCase{"circle", Ext::Circle, 1, TRUE, false},
                      ExtendCase{"elliptical arc longer at end", Ext::EllipticalArc, 2, TRUE, true},
                      ExtendCase{"elliptical arc shorter at start", Ext::EllipticalArc, -3, FALSE, true},
                      ExtendCase{"elliptical arc beyond the ellipse", Ext::EllipticalArc, 50, TRUE, false}));

TEST_F(CadTest, ExtendedLineKeepsItsDirection)
{
    CCadObject e;
    e.SetLine(VERTEX{1, 1}, VERTEX{4, 5}, CAD_OBJ_LINE);
    // The direction is (3, 4) / 5, so moving the start back by 5 takes (1, 1) to (-2, -3), while
    // the other end stays at (4, 5).
    ASSERT_TRUE(e.ExtendByLength(5, FALSE));
    GeoPoint a, b;
    ASSERT_TRUE(e.GetEndPoint(0, &a));
    ASSERT_TRUE(e.GetEndPoint(1, &b));
    EXPECT_NEAR(a.x, -2, 1e-9);
    EXPECT_NEAR(a.y, -3, 1e-9);
    EXPECT_NEAR(b.x, 4, 1e-9);
    EXPECT_NEAR(b.y, 5, 1e-9);
}

TEST_F(CadTest, ArcSettersFailOnDegenerateInputAndLeaveTheEntityCleared)
{
    CCadObject e;
    // The entity starts with a good line, so that the checks below show a failing setter drops the
    // old content too.
    e.SetLine(VERTEX{0, 0}, VERTEX{1, 0}, CAD_OBJ_LINE);
    // The start coincides with the centre, which gives a radius of 0.
    EXPECT_FALSE(e.SetArcFromPoints({0, 0}, {0, 0}, {1, 1}));
    EXPECT_EQ(e.type, CAD_OBJ_EMPTY);
    EXPECT_EQ(e.curve, nullptr);
    EXPECT_FALSE(e.SetArcCentreStartSweep({1, 0}, {0, 0}, 0.0));
    EXPECT_FALSE(e.SetArcCentreStartSweep({1, 0}, {0, 0}, std::nan("")));
    // Equal chord ends leave neither a direction nor a length to build an arc on.
    EXPECT_FALSE(e.SetArcChordAngle({0, 0}, {0, 0}, 1.0));
    EXPECT_FALSE(e.SetArcFromPoints({std::nan(""), 0}, {0, 0}, {1, 1}));
}

TEST_F(CadTest, ArcSettersGiveTheirArcs)
{
    CCadObject e;
    double r = 0, s = 0, chord = 0;
    // The 0 asks for the clockwise way from (1, 0) to (0, 1), which is three quarters of a turn.
    ASSERT_TRUE(e.SetArcFromPointsDirected({1, 0}, {0, 0}, {0, 1}, 0, &r, &s, &chord));
    CSegment seg;
    ASSERT_TRUE(e.GetSegment(&seg, 0, TRUE));
    EXPECT_NEAR(seg.sweep, -1.5 * kPi, 1e-9); // clockwise the long way
    // The reported s is the angle pi / 2 between the two radii, although the arc just built sweeps
    // -1.5 pi. A caller that needs the arc's own sweep reads it from the segment.
    EXPECT_NEAR(s, 0.5 * kPi, 1e-9);
    EXPECT_NEAR(chord, std::sqrt(2.0), 1e-12);

    // No direction is given here: the shorter way from (1, 0) to (0, -1) is a quarter turn
    // clockwise, hence the negative sweep.
    ASSERT_TRUE(e.SetMinorArcFromPoints({1, 0}, {0, 0}, {0, -1}));
    ASSERT_TRUE(e.GetSegment(&seg, 0, TRUE));
    EXPECT_NEAR(seg.sweep, -0.5 * kPi, 1e-9);

    // A quarter circle on a chord of length sqrt 2: radius 1.
    ASSERT_TRUE(e.SetArcChordAngle({1, 0}, {0, 1}, kPi / 2, &r, nullptr, nullptr));
    EXPECT_NEAR(r, 1, 1e-9);
    ASSERT_TRUE(e.GetSegment(&seg, 0, TRUE));
    EXPECT_NEAR(seg.centerX, 0, 1e-6);
    EXPECT_NEAR(seg.centerY, 0, 1e-6);
    EXPECT_NEAR(seg.sweep, kPi / 2, 1e-9);
    EXPECT_EQ(e.type, CAD_OBJ_ARC);

    double sweep = 0;
    // The three points lie on the upper half of the unit circle, so the radius is 1 and the sweep
    // pi. Results that are not wanted may be passed as nullptr.
    ASSERT_TRUE(e.SetArcThreePoints({1, 0}, {0, 1}, {-1, 0}, nullptr, &r, &sweep));
    EXPECT_NEAR(r, 1, 1e-9);
    EXPECT_NEAR(sweep, kPi, 1e-9);
}

TEST_F(CadTest, BezierPointsBecomeAPolylineThroughTheCurve)
{
    CVertexList p;
    p.AddVertex(0, 0, 1);
    p.AddVertex(0, 10, 1);
    p.AddVertex(10, 10, 1);
    p.AddVertex(10, 0, 1);
    CCadObject e;
    // The range 0 to 3 covers all four control points, which make one cubic.
    ASSERT_TRUE(e.SetFromBezierPoints(p, nullptr, 0, 3, 4));
    EXPECT_EQ(e.type, CAD_OBJ_POLYLINE);
    auto v = Vertices(e);
    ASSERT_GE(v.size(), 5u);
    EXPECT_DOUBLE_EQ(v.front().x, 0);
    EXPECT_DOUBLE_EQ(v.back().x, 10);
    EXPECT_DOUBLE_EQ(v.back().y, 0);
    // The cubic's middle point is (5, 7.5).
    bool middle = false;
    // At the parameter 0.5 the weights are 1, 3, 3 and 1 eighths: x = (30 + 10) / 8 = 5 and y =
    // (30 + 30) / 8 = 7.5. The loop accepts this point at whichever vertex it falls.
    for (const GeoPoint& q : v)
        middle |= std::fabs(q.x - 5) < 1e-9 && std::fabs(q.y - 7.5) < 1e-9;
    EXPECT_TRUE(middle);
    // The range up to 9 runs past the four points. The call is refused, and the polyline built
    // before is cleared.
    EXPECT_FALSE(e.SetFromBezierPoints(p, nullptr, 0, 9, 4));
    EXPECT_EQ(e.type, CAD_OBJ_EMPTY);
}

TEST_F(CadTest, AppendCurveJoinsWithAStraightVertexWhenApart)
{
    GeoCurvePtr dst(NewPolylineAt(0, 0));
    PolylineLineTo(dst.get(), 5, 0);
    PolylineLineTo(dst.get(), 5, 0); // repeated: not added
    EXPECT_EQ(GeoPolylineGetCount(dst.get()), 2);
    CCadObject arc;
    arc.SetArcFromPoints({10, 0}, {10, 5}, {15, 5});
    // dst ends at (5, 0) and the arc starts at (10, 0). The gap adds the vertex (10, 0) and the
    // arc its end (15, 5), which makes four.
    CCadObject::AppendCurve(arc.curve.get(), dst.get());
    EXPECT_EQ(GeoPolylineGetCount(dst.get()), 4);
    CCadObject joined;
    joined.type = CAD_OBJ_POLYLINE;
    // Moving dst hands the curve to joined, so dst must not be used after this.
    joined.curve = std::move(dst);
    EXPECT_NEAR(joined.GetLength(), 5 + 5 + 2.5 * kPi, 1e-6);
}
} // namespace

namespace
{
// Whatever the target, the elliptical-arc iteration ends: with the length reached, or
// with the arc exactly as it was.
TEST_F(CadTest, EllipticalArcExtensionReachesTheLengthOrChangesNothing)
{
    // The arc is about 12.11 long with 36.33 left on the ellipse. So 36.3 stops just short of the
    // full turn, -12 leaves about 0.11, and 1e-9 asks for next to nothing; these are the places
    // where an iteration might fail to settle.
    for (double delta : {0.001, 5.0, 20.0, 30.0, 35.0, 36.0, 36.3, -12.0, -11.9, 1e-9})
    {
        CCadObject e;
        e.SetEllipticalArc({0, 0}, 10, 5, 0.3, 0, kPi / 2, TRUE, TRUE);
        const double before = e.GetLength();
        const double t0 = e.GetEllipticalArcData()->startAngle, t1 = e.GetEllipticalArcData()->endAngle;
        for (BOOL atEnd : {TRUE, FALSE})
        {
            CCadObject work;
            // Each end starts from a fresh copy, or the second pass would extend the result of the
            // first and before would no longer apply.
            work.Copy(e);
            if (work.ExtendByLength(delta, atEnd))
            {
                EXPECT_NEAR(work.GetLength(), before + delta, 0.01) << delta;
            }
            else
            {
                // Angles are compared as well as the length, since an arc shifted along the
                // ellipse could still have the old length.
                EXPECT_DOUBLE_EQ(work.GetEllipticalArcData()->startAngle, t0) << delta;
                EXPECT_DOUBLE_EQ(work.GetEllipticalArcData()->endAngle, t1) << delta;
                EXPECT_DOUBLE_EQ(work.GetLength(), before) << delta;
            }
        }
    }
}
} // namespace
