// Chaining of open pieces into polylines and the ordering of closed curves by area.
#include "CadTestSupport.h"
#include "GeometryTestSupport.h"

#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"

namespace
{
// The container is new for each test. Joining may replace the objects in it, so the tests fetch
// results with GetAt afterwards instead of using the pointers they got while building.
class CurveJoin : public CadTest
{
protected:
    CCadObject* Line(double x1, double y1, double x2, double y2)
    {
        CCadObject* e = c.AddNew();
        e->SetLine(VERTEX{x1, y1, 1, 0, 0}, VERTEX{x2, y2, 1, 0, 0}, CAD_OBJ_LINE);
        return e;
    }
    CGVKCurves c;
};

TEST_F(CurveJoin, TriangleOfLinesBecomesOneClosedPolylineRunningBackwards)
{
    Line(0, 0, 10, 0);
    Line(10, 0, 10, 10);
    Line(10, 10, 0, 0);
    c.JoinCurves(0.5);
    ASSERT_EQ(c.GetSize(), 1);
    CCadObject* p = c.GetAt(0);
    EXPECT_EQ(p->type, CAD_OBJ_POLYLINE);
    EXPECT_TRUE(p->IsClosed());
    // The drawn order was (0, 0), (10, 0), (10, 10). The result starts at the last corner and runs
    // against it, and the closing vertex repeats the first.
    ExpectVertices(*p, {{10, 10}, {10, 0}, {0, 0}, {10, 10}});
}

TEST_F(CurveJoin, PiecesWhoseBoxesDoNotMeetStayApart)
{
    // 0.01 apart: each box grows by 0.002 at each end at t = 0.02, too little to meet.
    Line(0, 0, 10, 0);
    Line(10.01, 0, 20.01, 0);
    // The gap of 0.01 is smaller than the tolerance, but the boxes grow by 0.004 together and stay
    // apart. Pieces that find no partner also keep their type.
    c.JoinCurves(0.02);
    EXPECT_EQ(c.GetSize(), 2);
    EXPECT_EQ(c.GetAt(0)->type, CAD_OBJ_LINE);
    EXPECT_EQ(c.GetAt(1)->type, CAD_OBJ_LINE);
}

TEST_F(CurveJoin, LineAndArcMeetingItsEndJoinWithTheArcKept)
{
    Line(0, 0, 10, 0);
    CCadObject* arc = c.AddNew();
    // From (10, 0) about (10, 5) counter-clockwise to (10, 10).
    arc->SetArcFromPointsDirected({10, 0}, {10, 5}, {10, 10}, 1);
    arc->type = CAD_OBJ_ARC;
    c.JoinCurves(0.5);
    ASSERT_EQ(c.GetSize(), 1);
    CCadObject* p = c.GetAt(0);
    EXPECT_EQ(p->type, CAD_OBJ_POLYLINE);
    double x = 0, y = 0;
    ASSERT_TRUE(p->GetEndPointXY(0, &x, &y));
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
    ASSERT_TRUE(p->GetEndPointXY(1, &x, &y));
    EXPECT_NEAR(x, 10, 1e-9);
    EXPECT_NEAR(y, 10, 1e-9);
    // the half circle is still an arc: length 10 + 5 pi
    EXPECT_NEAR(p->GetLength(), 10 + 5 * std::numbers::pi, 1e-6);
    EXPECT_FALSE(p->HasOnlyStraightSegments(nullptr));
}

TEST_F(CurveJoin, OpenSplineJoinsThroughAPolylineCopyOfItsCurve)
{
    Line(0, 0, 10, 0);
    CCadObject* s = c.AddNew();
    CVertexList pts;
    pts.AddVertex(10, 0, 1);
    pts.AddVertex(15, 5, 1);
    pts.AddVertex(20, 0, 1);
    ASSERT_TRUE(s->SetSpline(&pts));
    // Measured before joining, because the spline object may not outlive the join.
    const double splineLength = s->GetLength();
    c.JoinCurves(0.5);
    ASSERT_EQ(c.GetSize(), 1);
    EXPECT_EQ(c.GetAt(0)->type, CAD_OBJ_POLYLINE);
    EXPECT_NEAR(c.GetAt(0)->GetLength(), 10 + splineLength, 1e-6);
}

TEST_F(CurveJoin, SortByAreaLargestFirstAndSmallestFirst)
{
    // The areas go in as 1, 9, 4, which is sorted in neither direction, so both sorts have to move
    // something.
    for (double side : {1.0, 3.0, 2.0})
        MakeClosedPolyline(c.AddNew(), Square(0, 0, side));
    c.SortCurvesByArea(FALSE);
    EXPECT_NEAR(c.GetAt(0)->GetArea(), 9, 1e-9);
    EXPECT_NEAR(c.GetAt(1)->GetArea(), 4, 1e-9);
    EXPECT_NEAR(c.GetAt(2)->GetArea(), 1, 1e-9);
    c.SortCurvesByArea(TRUE);
    EXPECT_NEAR(c.GetAt(0)->GetArea(), 1, 1e-9);
    EXPECT_NEAR(c.GetAt(2)->GetArea(), 9, 1e-9);
}

TEST_F(CurveJoin, KeepClosedPolylinesLeavesOnlyTheClosedOne)
{
    Line(0, 0, 1, 1);
    // This open polyline has the same type as the square that is kept, so being closed has to
    // decide, not the type alone. The area of 4 then identifies the survivor.
    MakePolyline(c.AddNew(), {{0, 0}, {5, 0}, {5, 5}});
    MakeClosedPolyline(c.AddNew(), Square(0, 0, 2));
    c.KeepClosedPolylines();
    ASSERT_EQ(c.GetSize(), 1);
    EXPECT_NEAR(c.GetAt(0)->GetArea(), 4, 1e-9);
}

TEST_F(CurveJoin, EmptyAndSingleContainersAreLeftAlone)
{
    c.JoinCurves(0.5);
    EXPECT_EQ(c.GetSize(), 0);
    Line(0, 0, 1, 0);
    c.JoinCurves(0.5);
    ASSERT_EQ(c.GetSize(), 1);
    // A lone line is not turned into a polyline of one segment.
    EXPECT_EQ(c.GetAt(0)->type, CAD_OBJ_LINE);
}
} // namespace
