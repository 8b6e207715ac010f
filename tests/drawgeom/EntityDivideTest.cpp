// Divide: equally spaced points along entities.
#include "CadTestSupport.h"

#include "drawing/CadObject.h"
#include "drawing/CadTextData.h"
#include "styles/TextStyle.h"

#include <numbers>

namespace
{
// An entity built by make, the number of points asked for, and the points Divide should give in
// order. result is the return value, which here equals the number of points.
struct DivideCase
{
    const char* name;
    void (*make)(CCadObject*);
    int count;
    int result;
    std::vector<GeoPoint> points;
};

// A line of length 10. On an open entity both ends are points of the division, so a count of 3
// gives steps of 10 / (3 - 1) = 5.
void Line10(CCadObject* e)
{
    e->SetLine(VERTEX{0, 0, 1, 0, 0}, VERTEX{10, 0, 1, 0, 0}, CAD_OBJ_LINE);
}

// On a closed circle the start is not repeated, so a count of 4 gives steps of 360 / 4 = 90
// degrees. They begin at the top, (1, 5), and go counterclockwise through (-2, 2).
void Circle(CCadObject* e)
{
    e->SetCircle({1, 2}, 3);
}

// Legs of 3 and 7, total length 10, with the corner off the division points. A count of 3 steps by
// 5: 3 along the first leg and 2 up the second, which is (3, 2). A count of 5 steps by 2.5.
void Poly3And7(CCadObject* e)
{
    MakePolyline(e, {{0, 0}, {3, 0}, {3, 7}});
}

// A kind that has no division rule: Divide returns 0 and adds no points.
void Text(CCadObject* e)
{
    CTextStyle style;
    style.height = 2;
    e->SetText("ab", VERTEX{0, 0, 1, 0, 0}, 0, 5, 0, 2, style);
}

class Divide : public CadTestWithParam<DivideCase>
{
};

// A count of 1 gives just the start, a case that count - 1 steps cannot describe; a count of 0
// gives nothing.
TEST_P(Divide, GivesThePointsOfItsRule)
{
    const DivideCase& k = GetParam();
    CCadObject e;
    k.make(&e);
    CVertexList out;
    EXPECT_EQ(e.Divide(&out, k.count), k.result);
    ASSERT_EQ(static_cast<size_t>(out.GetSize()), k.points.size());
    for (size_t i = 0; i < k.points.size(); ++i)
    {
        EXPECT_NEAR(out[static_cast<INT_PTR>(i)]->x, k.points[i].x, 1e-9) << i;
        EXPECT_NEAR(out[static_cast<INT_PTR>(i)]->y, k.points[i].y, 1e-9) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Divide,
    ::testing::Values(DivideCase{"line", &Line10, 3, 3, {{0, 0}, {5, 0}, {10, 0}}},
                      DivideCase{"circle", &Circle, 4, 4, {{1, 5}, {-2, 2}, {1, -1}, {4, 2}}},
                      DivideCase{"polyline", &Poly3And7, 3, 3, {{0, 0}, {3, 2}, {3, 7}}},
                      DivideCase{"polyline5", &Poly3And7, 5, 5, {{0, 0}, {2.5, 0}, {3, 2}, {3, 4.5}, {3, 7}}},
                      DivideCase{"countOne", &Poly3And7, 1, 1, {{0, 0}}},
                      DivideCase{"countOneLine", &Line10, 1, 1, {{0, 0}}},
                      DivideCase{"countZero", &Line10, 0, 0, {}}, DivideCase{"text", &Text, 3, 0, {}}),
    [](const ::testing::TestParamInfo<DivideCase>& i) { return std::string(i.param.name); });

// For an arc this small the middle point is taken on the chord: (0.1 + 0) / 2 = 0.05 in both
// coordinates, not on the bulge of the arc.
TEST_F(CadTest, DivideShortArcInterpolatesBetweenItsEnds)
{
    CCadObject arc;
    arc.SetArcFromPointsDirected({0.1, 0}, {0, 0}, {0, 0.1}, 1);
    CVertexList out;
    ASSERT_EQ(arc.Divide(&out, 3), 3);
    EXPECT_NEAR(out[1]->x, 0.05, 1e-9);
    EXPECT_NEAR(out[1]->y, 0.05, 1e-9);
}

// Between vertices y is interpolated: at x = 5 it is 1 + 2 * 5 / 10 = 2. The end abscissas 0 and
// 10 belong to the range too.
TEST_F(CadTest, PointAtXAndSplineMeasures)
{
    CCadObject p;
    MakePolyline(&p, {{0, 1}, {10, 3}});
    VERTEX v;
    ASSERT_TRUE(p.GetPointAtX(0, &v));
    EXPECT_NEAR(v.y, 1, 1e-12);
    ASSERT_TRUE(p.GetPointAtX(5, &v));
    EXPECT_NEAR(v.y, 2, 1e-9);
    ASSERT_TRUE(p.GetPointAtX(10, &v));
    EXPECT_NEAR(v.y, 3, 1e-12);
    // -1 tells that the entity has no control points; a real distance cannot be negative.
    EXPECT_EQ(p.GetNearestControlPointDistance(0, 0), -1.0);
    CCadObject s;
    CVertexList pts;
    pts.AddVertex(0, 0, 1);
    pts.AddVertex(5, 5, 1);
    pts.AddVertex(10, 0, 1);
    ASSERT_TRUE(s.SetSpline(&pts));
    EXPECT_EQ(s.GetSplineControlPointCount(), 3);
    // The nearest is the middle point (5, 5), straight above (5, 4); the outer two are about 6.4
    // away.
    EXPECT_NEAR(s.GetNearestControlPointDistance(5, 4), 1, 1e-12);
}
} // namespace

namespace
{
// The same corner radius on a 10 x 10 shape, with the lengths expected for the two rounded edges
// and the two straight sides. With radius 2 a side keeps 10 - 2 - 2 = 6, and an edge has the same
// 6 plus sqrt(8) for each rounded corner. With 0.05 a side is 9.9, and an edge is the full 10 plus
// 0.05 at each end.
struct SplitCase
{
    double radius;
    double edgeLength;
    double sideLength;
};

class SplitSides : public CadTestWithParam<SplitCase>
{
};

TEST_P(SplitSides, FourCornersGiveTwoEdgesAndTwoSides)
{
    const SplitCase& k = GetParam();
    CCadSmartShapeData s;
    s.corners.AddVertex(0, 0, 1);
    s.corners.AddVertex(10, 0, 1);
    s.corners.AddVertex(10, 10, 1);
    s.corners.AddVertex(0, 10, 1);
    for (int i = 0; i < 4; ++i)
        s.radiusX[i] = s.radiusY[i] = k.radius;
    // Set for both edges, the one between corners 0 and 1 and the one between corners 2 and 3.
    s.mode01 = s.mode23 = 1;
    CCadObject shape;
    shape.SetSmartShape(s);
    CCadObject top, side12, side30, bottom;
    ASSERT_TRUE(shape.SplitSmartShapeSides(&top, &side12, &side30, &bottom));
    EXPECT_EQ(side12.type, CAD_OBJ_LINE);
    EXPECT_NEAR(side12.GetLength(), k.sideLength, 1e-9);
    EXPECT_NEAR(side30.GetLength(), k.sideLength, 1e-9);
    EXPECT_EQ(bottom.type, CAD_OBJ_POLYLINE);
    EXPECT_NEAR(bottom.GetLength(), k.edgeLength, 1e-6);
    EXPECT_NEAR(top.GetLength(), k.edgeLength, 1e-6);
    // the pieces meet end to end around the shape, whatever the rounding (a mold is closed
    // only where they do)
    const auto end = [](CCadObject& o, int which)
    {
        GeoPoint p{};
        EXPECT_TRUE(o.GetEndPoint(which, &p));
        return p;
    };
    const auto gap = [](GeoPoint a, GeoPoint b) { return std::hypot(a.x - b.x, a.y - b.y); };
    EXPECT_NEAR(gap(end(bottom, 1), end(side12, 0)), 0, 1e-9);
    EXPECT_NEAR(gap(end(side12, 1), end(top, 0)), 0, 1e-9);
    // The second side runs against the direction of the other three pieces, so its end meets the
    // end of the top and its start meets the start of the bottom. Code that chains the pieces has
    // to reverse it.
    EXPECT_NEAR(gap(end(top, 1), end(side30, 1)), 0, 1e-9);
    EXPECT_NEAR(gap(end(side30, 0), end(bottom, 0)), 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitSides,
                         ::testing::Values(SplitCase{2, 6 + 2 * std::sqrt(8.0), 6},
                                           // a rounding of 0.1 or less: the straight edges,
                                           // reaching the sides' ends beside the corners
                                           SplitCase{0.05, 10.1, 9.9}, SplitCase{0.1, 10.2, 9.8}));

// A plain line is refused, and the output entity that is checked stays empty.
TEST_F(CadTest, SplitSidesOfAnotherKindChangesNothing)
{
    CCadObject line, a, b, c, d;
    line.SetLine(VERTEX{0, 0, 1, 0, 0}, VERTEX{1, 0, 1, 0, 0}, CAD_OBJ_LINE);
    EXPECT_FALSE(line.SplitSmartShapeSides(&a, &b, &c, &d));
    EXPECT_EQ(a.type, CAD_OBJ_EMPTY);
}
} // namespace
