// Lines, rectangles, rounded rectangles and connecting curves built into an entity.
#include "CadTestSupport.h"

#include "core/Segment.h"
#include "geokernel/GeoCurve.h"

#include <cmath>
#include <numbers>

namespace
{
// One rectangle to build. The expected vertex list repeats its first point at the end, because the
// polyline is closed by coming back to its start. When result is 0 the list stays empty and is not
// compared.
struct RectCase
{
    const char* what;
    GeoPoint corner;
    // a is cut from the side that leaves a corner and b from the side that arrives at it, going
    // round from the given corner. With a = 2 and b = 1 on 10 x 10 the corner (0, 0) gives (2, 0)
    // and (0, 1), and the corner (10, 0) gives (9, 0) and (10, 2). On 10 x 4 with 2 and 3 the sum
    // 5 does not fit the height, so the plain rectangle comes out. The same happens when just one
    // of the two is below tolerance.
    double w, h, a, b;
    int result;
    std::vector<GeoPoint> vertices;
};

class RectangleTest : public CadTestWithParam<RectCase>
{
};

// Signed sizes are allowed: a width of -10 runs to the left of the corner. A side of 0.01, of
// either sign, or a NaN side is refused.
TEST_P(RectangleTest, Vertices)
{
    const RectCase& c = GetParam();
    CCadObject e;
    e.layer = 3;
    // The entity starts as a line, so the null curve expected after a refusal shows that the old
    // curve was dropped and not merely left unset.
    e.SetLine(VERTEX{0, 0}, VERTEX{1, 1}, CAD_OBJ_LINE);
    EXPECT_EQ(e.SetRectangle(VERTEX{c.corner.x, c.corner.y}, c.w, c.h, c.a, c.b), c.result) << c.what;
    EXPECT_EQ(e.layer, 3) << "attributes stay";
    if (!c.result)
    {
        EXPECT_EQ(e.curve, nullptr) << c.what;
        return;
    }
    EXPECT_EQ(e.type, CAD_OBJ_POLYLINE);
    const auto v = Vertices(e);
    // The sizes must agree before the loop, which indexes both lists with the same i.
    ASSERT_EQ(v.size(), c.vertices.size()) << c.what;
    for (size_t i = 0; i < v.size(); ++i)
    {
        EXPECT_NEAR(v[i].x, c.vertices[i].x, 1e-12) << c.what << " vertex " << i;
        EXPECT_NEAR(v[i].y, c.vertices[i].y, 1e-12) << c.what << " vertex " << i;
    }
    EXPECT_TRUE(e.IsClosed());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectangleTest,
    ::testing::Values(
        RectCase{"chamfers 2 and 1 on 10 x 10",
                 {0, 0},
                 10,
                 10,
                 2,
                 1,
                 1,
                 {{2, 0}, {9, 0}, {10, 2}, {10, 9}, {8, 10}, {1, 10}, {0, 8}, {0, 1}, {2, 0}}},
        RectCase{"chamfers too big for 10 x 4",
                 {0, 0},
                 10,
                 4,
                 2,
                 3,
                 1,
                 {{0, 0}, {10, 0}, {10, 4}, {0, 4}, {0, 0}}},
        RectCase{"width -10", {0, 0}, -10, 5, 0, 0, 1, {{0, 0}, {-10, 0}, {-10, 5}, {0, 5}, {0, 0}}},
        RectCase{"negative chamfered",
                 {1, 1},
                 -10,
                 -10,
                 2,
                 1,
                 1,
                 {{-1, 1}, {-8, 1}, {-9, -1}, {-9, -8}, {-7, -9}, {0, -9}, {1, -7}, {1, 0}, {-1, 1}}},
        RectCase{"chamfer below tolerance",
                 {0, 0},
                 10,
                 10,
                 0.01,
                 1,
                 1,
                 {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        RectCase{"width 0.01", {0, 0}, 0.01, 5, 0, 0, 0, {}},
        RectCase{"height -0.01", {0, 0}, 5, -0.01, 1, 1, 0, {}},
        RectCase{"width NaN", {0, 0}, std::nan(""), 5, 0, 0, 0, {}}));

// One rounded rectangle with the radius asked for (r) and the radius expected on the arcs. The
// clamped cases agree with half the shorter side minus 1: 10 x 6 gives 3 - 1 = 2 and 3 x 3 gives
// 1.5 - 1 = 0.5. For 1.5 x 1.5 this is 0.75 - 1 = -0.25, so no rounding is left and the plain
// rectangle is built.
struct RoundCase
{
    const char* what;
    double w, h, r;
    int result;
    double radius; // 0: the plain rectangle
};

class RoundedRectangleTest : public CadTestWithParam<RoundCase>
{
};

TEST_P(RoundedRectangleTest, ClampedRadius)
{
    const RoundCase& c = GetParam();
    CCadObject e;
    EXPECT_EQ(e.SetRoundedRectangle(VERTEX{0, 0}, c.w, c.h, c.r), c.result) << c.what;
    if (!c.result)
    {
        EXPECT_EQ(e.curve, nullptr);
        return;
    }
    if (c.radius == 0)
    {
        // Four corners and the repeated first one.
        EXPECT_EQ(Vertices(e).size(), 5u) << c.what;
        return;
    }
    // Four straight sides and four arcs, starting with a side, so the odd segments are the arcs.
    // The loop relies on that order.
    ASSERT_EQ(e.GetSegmentCount(), 8) << c.what;
    for (int i = 0; i < 8; ++i)
    {
        CSegment s;
        ASSERT_TRUE(e.GetSegment(&s, i, FALSE));
        EXPECT_EQ(s.isArc != 0, i % 2 == 1) << c.what << " segment " << i;
        if (s.isArc)
        {
            EXPECT_NEAR(s.radius, c.radius, 1e-9) << c.what;
            // A positive quarter turn at each corner; a negative sweep would mean an arc that runs
            // the other way.
            EXPECT_NEAR(s.sweep, std::numbers::pi / 2, 1e-9) << c.what;
        }
    }
    EXPECT_TRUE(e.IsClosed());
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundedRectangleTest,
                         ::testing::Values(RoundCase{"10 x 6 r 5 clamps to 2", 10, 6, 5, 1, 2},
                                           RoundCase{"3 x 3 r 4 clamps to 0.5", 3, 3, 4, 1, 0.5},
                                           RoundCase{"3 x 3 r 0.3 stays", 3, 3, 0.3, 1, 0.3},
                                           RoundCase{"r below tolerance", 10, 6, 0.01, 1, 0},
                                           RoundCase{"width 0.01", 0.01, 6, 1, 0, 0},
                                           RoundCase{"small square: clamp below 0", 1.5, 1.5, 1, 1, 0}));

// A horizontal line of length dx and the type it ends up with. 5e-8 collapses to a point whether a
// line or a ray was asked for, while 1e-7 is still long enough to keep its type.
struct LineCase
{
    double dx;
    short type;
    short expected;
};

class SetLineTest : public CadTestWithParam<LineCase>
{
};

TEST_P(SetLineTest, ShortLinesBecomePoints)
{
    CCadObject e;
    e.SetLine(VERTEX{1, 2}, VERTEX{1 + GetParam().dx, 2}, GetParam().type);
    EXPECT_EQ(e.type, GetParam().expected);
    if (e.type == CAD_OBJ_POINT)
    {
        EXPECT_DOUBLE_EQ(e.GetPointSize(), 5.0);
        GeoPoint c;
        // A point keeps a curve that can be read as an arc; its centre is the line's start (1, 2).
        ASSERT_TRUE(GeoArcGetCentre(e.curve.get(), &c));
        EXPECT_DOUBLE_EQ(c.x, 1);
        EXPECT_DOUBLE_EQ(c.y, 2);
    }
    else
    {
        EXPECT_EQ(e.curve->type, GEO_LINE);
        EXPECT_TRUE(e.IsModified());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, SetLineTest,
    ::testing::Values(LineCase{5e-8, CAD_OBJ_LINE, CAD_OBJ_POINT}, LineCase{5e-8, CAD_OBJ_RAY, CAD_OBJ_POINT},
                      LineCase{1e-7, CAD_OBJ_LINE, CAD_OBJ_LINE}, LineCase{1e-7, CAD_OBJ_RAY, CAD_OBJ_RAY},
                      LineCase{3, CAD_OBJ_CONSTRUCTION_LINE, CAD_OBJ_CONSTRUCTION_LINE}));

// A rounding curve whose control point count and success are chosen by the test, so that each
// reason for falling back to the straight connection can be tried alone.
class OneShotRounding : public CConnectingRoundingCurve
{
public:
    OneShotRounding(int points, bool works) : m_points(points), m_works(works) {}
    int GetControlPointCount() const override { return m_points; }
    bool BuildBetween(CCadObject* target, const VERTEX& s, const VERTEX& e) const override
    {
        if (!m_works)
        {
            // Writes into the target before failing, so the caller has to replace what is already
            // there.
            target->BeginPolyline(99, 99); // a failure leaves no trace
            return false;
        }
        target->BeginPolyline(s.x, s.y);
        // Between (0, 0) and (10, 10) the middle vertex is (5, 1), a point the straight connection
        // does not have.
        target->AppendPoint((s.x + e.x) / 2, s.y + 1);
        target->AppendPoint(e.x, e.y);
        return true;
    }

private:
    int m_points;
    bool m_works;
};

// The same entity is used for all modes, so each call also has to replace the result of the one
// before.
TEST_F(CadTest, ConnectingCurveModes)
{
    CONNECTING_CURVE_PARAMS p;
    p.pivot = VERTEX{0, 0};
    p.firstDirection = VERTEX{-1, 0};
    p.secondDirection = VERTEX{0, 1};
    p.start = VERTEX{0, 0};
    p.end = VERTEX{10, 10};
    p.startTangentLength = 5;
    p.endTangentLength = 5;
    CCadObject e;

    p.mode = 1;
    EXPECT_EQ(e.SetConnectingCurve(p), 1);
    ExpectVertices(e, {{0, 0}, {10, 10}});

    p.mode = 2; // no rounding curve: the straight one
    EXPECT_EQ(e.SetConnectingCurve(p), 1);
    ExpectVertices(e, {{0, 0}, {10, 10}});
    // The first has enough control points but fails to build; the second would build but has one
    // control point. Both must end in the straight connection, still reported as success.
    OneShotRounding failing(3, false), one(1, true), working(3, true);
    p.roundingCurve = &failing;
    EXPECT_EQ(e.SetConnectingCurve(p), 1);
    ExpectVertices(e, {{0, 0}, {10, 10}});
    p.roundingCurve = &one;
    EXPECT_EQ(e.SetConnectingCurve(p), 1);
    ExpectVertices(e, {{0, 0}, {10, 10}});
    p.roundingCurve = &working;
    EXPECT_EQ(e.SetConnectingCurve(p), 1);
    ExpectVertices(e, {{0, 0}, {5, 1}, {10, 10}});

    // Mode 0 makes a spline whose end tangents come from the directions and twice the tangent
    // lengths. At the end, 2 * 5 * sin(pi / 2) = 10 for the direction (0, 1).
    p.mode = 0;
    EXPECT_EQ(e.SetConnectingCurve(p), 1);
    EXPECT_EQ(e.type, CAD_OBJ_SPLINE);
    ASSERT_NE(e.GetSplineData(), nullptr);
    EXPECT_DOUBLE_EQ(e.GetSplineData()->startTangentX, 10); // -2 * 5 * cos(pi)
    EXPECT_NEAR(e.GetSplineData()->endTangentY, 10, 1e-12);

    // A mode without a rule returns 0 and empties the entity; the spline from the step before does
    // not survive.
    p.mode = 3;
    EXPECT_EQ(e.SetConnectingCurve(p), 0);
    EXPECT_EQ(e.type, CAD_OBJ_EMPTY);
    EXPECT_EQ(e.curve, nullptr);
}

TEST_F(CadTest, BeginPolylineSizedMakesRoomForTheVertices)
{
    CCadObject e;
    GeoCurve* c = e.BeginPolylineSized(1, 1, 4);
    ASSERT_EQ(c, e.curve.get());
    // Room for the starting vertex and the 4 asked for.
    EXPECT_EQ(static_cast<GeoPolylineData*>(c->data)->capacity, 5);
    EXPECT_EQ(e.type, CAD_OBJ_POLYLINE);

    GeoCurvePtr other(NewPolylineAt(0, 0));
    PolylineLineTo(other.get(), 3, 0);
    // With FALSE the entity takes a copy, so other still owns its curve and can be used again
    // below.
    e.SetPolylineCurve(other.get(), FALSE);
    EXPECT_NE(e.curve.get(), other.get());
    EXPECT_EQ(Vertices(e).size(), 2u);
    // With TRUE the entity takes over the curve itself. The pointer must be released first, or two
    // owners would free it.
    e.SetPolylineCurve(other.release(), TRUE);
    EXPECT_EQ(Vertices(e).size(), 2u);
}
} // namespace
