// Extrusion of closed outlines into wall and cap triangle sets.
#include "CadTestSupport.h"
#include "GeometryTestSupport.h"

#include "core/Polyline3D.h"
#include "drawgeom/Extrusion.h"
#include "drawing/CadObject.h"
#include "platform/ui/MessageBox.h"

#include <array>

namespace
{
using Triangle = std::array<CPoint3D, 3>;

// The triangles of a polyline by its primitive kind.
std::vector<Triangle> Triangles(const CPolyline3D& p)
{
    // Mode 0 takes the points in threes, mode 1 is a strip and mode 2 a fan around the first
    // point: six points give 2, 4 and 4 triangles. Another mode gives an empty result. The strip
    // does not swap the winding of alternate triangles, which is harmless here because the callers
    // use just areas and centroids.
    std::vector<Triangle> t;
    const int n = p.vertices.GetSize();
    auto v = [&](int i) { return *p.vertices.GetAt(i); };
    if (p.mode == 0)
        for (int i = 0; i + 2 < n; i += 3)
            t.push_back({v(i), v(i + 1), v(i + 2)});
    else if (p.mode == 1)
        for (int i = 2; i < n; ++i)
            t.push_back({v(i - 2), v(i - 1), v(i)});
    else if (p.mode == 2)
        for (int i = 2; i < n; ++i)
            t.push_back({v(0), v(i - 1), v(i)});
    return t;
}

// Half the length of the cross product of two edges. It works in whatever plane the triangle lies
// and does not depend on the winding, so areas add up and cannot cancel each other.
double TriangleArea(const Triangle& t)
{
    const CPoint3D a = t[1] - t[0], b = t[2] - t[0];
    const double cx = a.y * b.z - a.z * b.y, cy = a.z * b.x - a.x * b.z, cz = a.x * b.y - a.y * b.x;
    return 0.5 * std::sqrt(cx * cx + cy * cy + cz * cz);
}

struct Caps
{
    double area = 0;
    int polylines = 0;
};

// The caps at one level (fixed-normal polylines whose points all lie at that coordinate).
Caps CapsAt(const CPolylineList3D& list, int flag, double level, int coordinate = 2)
{
    Caps c;
    for (const auto& p : list)
    {
        // The flip flag tells the two cap sets apart. The level cannot do that when the thickness
        // is 0 and both lie in one plane.
        if (!p->fixedNormal || p->flip != flag)
            continue;
        // One point off the level rules out the whole polyline, so a slanted or misplaced cap
        // shows up as missing area in the tests.
        bool at = true;
        for (const auto& q : p->vertices)
        {
            const double value = coordinate == 0 ? q->x : coordinate == 1 ? q->y : q->z;
            at = at && std::fabs(value - level) < 1e-9;
        }
        if (!at)
            continue;
        ++c.polylines;
        for (const Triangle& t : Triangles(*p))
            c.area += TriangleArea(t);
    }
    return c;
}

// The pointers belong to the list and are valid only until its polylines are removed.
std::vector<const CPolyline3D*> Walls(const CPolylineList3D& list)
{
    std::vector<const CPolyline3D*> w;
    for (const auto& p : list)
        if (!p->fixedNormal)
            w.push_back(p.get());
    return w;
}

class Extrusion : public CadTest
{
protected:
    // A handler set by a test may refer to that test's local variables, so it is cleared before
    // the next test can call it.
    void TearDown() override { SetMessageBoxHandler({}); }
    // Aims the extrusion at the fixture's own list. Caps and walls get different colours so that a
    // mix-up between them is visible in the results.
    CExtrusionParams Params(double z, double t, int axis = 0)
    {
        CExtrusionParams p;
        p.target = &list;
        p.z = z;
        p.thickness = t;
        p.axis = axis;
        p.capColor = 0x00FF00;
        p.wallColor = RGB(255, 128, 0);
        return p;
    }
    CPolylineList3D list;
};

TEST_F(Extrusion, SquareWithBothCapsAndThickness)
{
    CCadObject sq;
    MakeClosedPolyline(&sq, Square(0, 0, 10));
    CExtrusionParams p = Params(0, 3);
    p.name = "Former";
    p.tag = 7;
    ASSERT_TRUE(sq.ExtrudeToTriangles(p));
    const auto walls = Walls(list);
    ASSERT_EQ(walls.size(), 1u);
    // Four sides of two triangles with three points each make 24.
    EXPECT_EQ(walls[0]->vertices.GetSize(), 24);
    EXPECT_EQ(walls[0]->color, RGB(255, 128, 0));
    double wallArea = 0;
    for (const Triangle& t : Triangles(*walls[0]))
        wallArea += TriangleArea(t);
    EXPECT_NEAR(wallArea, 4 * 10 * 3, 1e-9);
    // Both caps carry the same normal (0, 0, 1), so flip is what records which way each one faces:
    // 0 at the base level, 1 at base plus thickness.
    const Caps bottom = CapsAt(list, 0, 0), top = CapsAt(list, 1, 3);
    EXPECT_NEAR(bottom.area, 100, 1e-9);
    EXPECT_NEAR(top.area, 100, 1e-9);
    for (const auto& pl : list)
    {
        EXPECT_EQ(pl->name, "Former");
        EXPECT_EQ(pl->tag, 7);
        if (pl->fixedNormal)
        {
            EXPECT_EQ(pl->color, 0x00FF00u);
            EXPECT_EQ(pl->normal, CPoint3D(0, 0, 1));
        }
    }
    // the outline itself keeps its direction
    EXPECT_FALSE(CCadObject::IsClockwise(sq.curve.get()));
}

TEST_F(Extrusion, NoThicknessGivesTwoCapSetsAndNoWalls)
{
    CCadObject sq;
    MakeClosedPolyline(&sq, Square(0, 0, 10));
    ASSERT_TRUE(sq.ExtrudeToTriangles(Params(0, 0)));
    EXPECT_TRUE(Walls(list).empty());
    // Both sets lie at z = 0. Each must reach 100 under its own flag; summed without the flag they
    // would give 200.
    EXPECT_NEAR(CapsAt(list, 0, 0).area, 100, 1e-9);
    EXPECT_NEAR(CapsAt(list, 1, 0).area, 100, 1e-9);
}

TEST_F(Extrusion, RegionWithHoleLeavesTheHoleOpen)
{
    CCadObject r;
    ASSERT_TRUE(MakeRegion(&r, Square(0, 0, 10), {Square(3, 3, 4)}));
    // Base 1 and thickness -2 put the second cap at z = -1. Each cap must measure 100 - 16 = 84,
    // the square less its hole, and outline and hole each yield one set of walls.
    ASSERT_TRUE(r.ExtrudeToTriangles(Params(1, -2)));
    const auto walls = Walls(list);
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_EQ(walls[0]->vertices.GetSize(), 24);
    EXPECT_EQ(walls[1]->vertices.GetSize(), 24);
    // t < 0: the bottom cap at z = 1 faces up the axis, the top at -1 does not
    EXPECT_NEAR(CapsAt(list, 1, 1).area, 84, 1e-9);
    EXPECT_NEAR(CapsAt(list, 0, -1).area, 84, 1e-9);
    // no triangle of a cap covers the hole's middle
    for (const auto& p : list)
    {
        if (!p->fixedNormal)
            continue;
        for (const Triangle& t : Triangles(*p))
        {
            // Tests the centroid of each triangle against the hole, 3 to 7 in both directions. A
            // triangle that only partly overlaps the hole could pass this, but it would upset the
            // area of 84 checked above.
            const double cx = (t[0].x + t[1].x + t[2].x) / 3, cy = (t[0].y + t[1].y + t[2].y) / 3;
            EXPECT_FALSE(cx > 3 && cx < 7 && cy > 3 && cy < 7);
        }
    }
    EXPECT_TRUE(IsValidRegionEntity(&r) || r.GetRegionHoleCount() == 1);
    // The same Square runs counterclockwise as a plain polyline, yet the region's outline is
    // clockwise, and the extrusion has to leave it so.
    EXPECT_TRUE(CCadObject::IsClockwise(r.curve.get()));
}

TEST_F(Extrusion, AxisThreeMapsThePlaneToYZ)
{
    CCadObject sq;
    MakeClosedPolyline(&sq, Square(0, 0, 10));
    // With axis 3 the height runs along x, so the caps stand at x = 2 and x = 2 + 3 = 5, and
    // CapsAt has to compare coordinate 0.
    ASSERT_TRUE(sq.ExtrudeToTriangles(Params(2, 3, 3)));
    EXPECT_NEAR(CapsAt(list, 0, 2, 0).area, 100, 1e-9);
    EXPECT_NEAR(CapsAt(list, 1, 5, 0).area, 100, 1e-9);
    for (const auto& p : list)
    {
        if (p->fixedNormal)
        {
            EXPECT_EQ(p->normal, CPoint3D(1, 0, 0));
        }
    }
    // The height 3 moves to x, and the plane's x and y move on to y and z.
    const CPoint3D m = MapToAxis(1, 2, 3, 3);
    EXPECT_EQ(m, CPoint3D(3, 1, 2));
}

TEST_F(Extrusion, OpenAndBadOutlinesAreRefusedAndLeaveTheListAlone)
{
    CCadObject open;
    MakePolyline(&open, {{0, 0}, {10, 0}, {10, 10}});
    EXPECT_FALSE(open.CanExtrude());
    EXPECT_FALSE(open.ExtrudeToTriangles(Params(0, 1)));
    CCadObject nan;
    MakeClosedPolyline(&nan, {{0, 0}, {NAN, 0}, {10, 10}});
    EXPECT_FALSE(nan.ExtrudeToTriangles(Params(0, 1)));
    CCadObject sq;
    MakeClosedPolyline(&sq, Square(0, 0, 10));
    EXPECT_FALSE(sq.ExtrudeToTriangles(Params(0, INFINITY)));
    // One check covers the three refusals above: an open outline, a NaN vertex and an infinite
    // thickness must each fail before a polyline is added.
    EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(Extrusion, ClosedSplineAndCircleGoThroughTheirCurves)
{
    CCadObject circle;
    circle.SetCircle({0, 0}, 5);
    ASSERT_TRUE(circle.ExtrudeToTriangles(Params(0, 1)));
    // The cap consists of flat triangles, so it can only come near 25 pi, about 78.54. One percent
    // allows roughly 0.79 of difference.
    EXPECT_NEAR(CapsAt(list, 1, 1).area, 25 * std::numbers::pi, 25 * std::numbers::pi * 0.01);
    // Without this the circle's cap, also at z = 1, would be counted in the spline's area below.
    list.RemoveAll();
    CCadObject spline;
    CVertexList pts;
    for (const GeoPoint& q : Square(0, 0, 10))
        pts.AddVertex(q.x, q.y, 1);
    // Repeats the first point so that the spline can close. Whether it does is asked below, since
    // an open outline would be refused.
    pts.AddVertex(0, 0, 1);
    ASSERT_TRUE(spline.SetSpline(&pts));
    if (!spline.IsClosed())
        GTEST_SKIP() << "the spline through the points is not closed";
    ASSERT_TRUE(spline.ExtrudeToTriangles(Params(0, 1)));
    // The curve bulges or cuts in between the corners of the square, so a rough lower bound is
    // used in place of an exact area.
    EXPECT_GT(CapsAt(list, 1, 1).area, 50);
}

TEST_F(Extrusion, RepeatedVerticesMakeNoDegenerateWalls)
{
    CCadObject sq;
    // Seven points make six edges, two of them of zero length at (10, 0) and (0, 10). The four
    // real sides still give 4 * 6 = 24 wall points. The outline is closed by repeating its first
    // point.
    MakePolyline(&sq, {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 10}, {0, 0}});
    ASSERT_TRUE(sq.ExtrudeToTriangles(Params(0, 1)));
    const auto walls = Walls(list);
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0]->vertices.GetSize(), 24);
}

// However many errors the tessellator reports, the extrusion says so once.
TEST_F(Extrusion, TessellationErrorsShowOneMessage)
{
    std::vector<CString> messages;
    // Collects the texts in place of showing a box, and answers IDOK so that the extrusion carries
    // on as after a click.
    SetMessageBoxHandler(
        [&messages](const CString& text, UINT)
        {
            messages.push_back(text);
            return IDOK;
        });
    CCadObject huge;
    // The coordinates are finite, so they pass the check that stops NaN, but a product of two of
    // them, near 1e400, exceeds the range of a double. The call still returns true: a tessellation
    // error is reported by the message and not by the result.
    MakeClosedPolyline(&huge, Square(1e200, 1e200, 1e199));
    EXPECT_TRUE(huge.ExtrudeToTriangles(Params(0, 1)));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "System error in tessellation: errorCallback");
}
} // namespace
