// Points of a rendered outline at a station and along a tilted line.
#include "ProjectTestSupport.h"

#include <cmath>

namespace
{
using OutlineQueries = CadTest;

// The rendered right top outline of the default drawing: nose at (0, 0), tail at (1000, 0).
std::unique_ptr<CGVKCurves> RenderedTop()
{
    auto c = OutlineDrawing();
    c->CreateDefaultSideOutlines();
    c->CreateDefaultTopOutlines();
    auto target = std::make_unique<CGVKCurves>();
    // Extraction puts the nose at the origin, so the stations in the tests are distances from the
    // nose.
    c->ExtractOutline(target.get(), "TOP_RIGHT");
    return target;
}

std::unique_ptr<CGVKCurves> Chain(std::initializer_list<std::initializer_list<GeoPoint>> splines)
{
    auto c = std::make_unique<CGVKCurves>();
    for (const auto& s : splines)
    {
        CVertexList list;
        for (const GeoPoint& p : s)
            list.AddVertex(p.x, p.y, 1);
        c->AddNew()->SetSpline(&list);
    }
    // Entities added by hand do not bring the extents up to date, and the station query depends on
    // the right edge.
    c->RecalcExtents(FALSE);
    return c;
}
} // namespace

TEST_F(OutlineQueries, StationsAtTheNoseGiveTheStartPointExactly)
{
    auto c = RenderedTop();
    // 0.019 is close enough to the nose to snap to it, and -3 lies before it; both must give the
    // start point without rounding, hence EXPECT_EQ.
    for (double x : {0.0, 0.019, -3.0})
    {
        VERTEX p = V(7, 7);
        ASSERT_TRUE(c->GetPointAtX(x, &p)) << x;
        EXPECT_EQ(p.x, 0.0);
        EXPECT_EQ(p.y, 0.0);
    }
}

TEST_F(OutlineQueries, StationsAtOrBeyondTheRightEdgeGiveTheTailExactly)
{
    auto c = RenderedTop();
    // 999.981 is 0.019 short of the tail and snaps to it, like the stations beyond the end.
    for (double x : {999.981, 1000.0, 1500.0})
    {
        VERTEX p = V(7, 7);
        ASSERT_TRUE(c->GetPointAtX(x, &p)) << x;
        EXPECT_NEAR(p.x, 1000.0, 1e-9);
        EXPECT_NEAR(p.y, 0.0, 1e-9);
    }
    VERTEX p;
    ASSERT_TRUE(c->GetPointAtX(200, &p));
    EXPECT_NEAR(p.x, 200, 1e-6);
    // (200, 70) is a control point, so the curve must pass through it.
    EXPECT_NEAR(p.y, 70, 1e-3);
}

TEST_F(OutlineQueries, ASplineFarAboveTheProbeIsStillFound)
{
    // The control points lie at y = 500 and above, so a probe kept near y = 0 would miss the
    // spline.
    auto c = Chain({{{0, 500}, {50, 540}, {100, 520}}});
    VERTEX p;
    ASSERT_TRUE(c->GetPointAtX(50, &p));
    EXPECT_NEAR(p.x, 50, 1e-6);
    EXPECT_NEAR(p.y, 540, 1e-3);
}

TEST_F(OutlineQueries, AJointAnswersWithTheEarlierSplineAndAGapWithFalse)
{
    auto joint = Chain({{{0, 0}, {25, 15}, {50, 20}}, {{50, 20}, {75, 15}, {100, 0}}});
    VERTEX p;
    ASSERT_TRUE(joint->GetPointAtX(50, &p));
    EXPECT_NEAR(p.y, 20, 1e-6);
    // No spline covers x from 40 to 60, so the query at 50 fails and leaves q as it was.
    auto gap = Chain({{{0, 0}, {20, 10}, {40, 5}}, {{60, 5}, {80, 10}, {100, 0}}});
    VERTEX q = V(9, 9);
    EXPECT_FALSE(gap->GetPointAtX(50, &q));
    EXPECT_EQ(q.x, 9);
    CGVKCurves empty;
    EXPECT_FALSE(empty.GetPointAtX(10, &q));
    EXPECT_FALSE(empty.GetPointAtXAngle(V(10, 0), &q, 0.3));
}

TEST_F(OutlineQueries, TiltedQueryAtAngleZeroIsTheStationQuery)
{
    auto c = RenderedTop();
    for (double x : {0.0, 300.0, 1000.0})
    {
        VERTEX a, b;
        ASSERT_TRUE(c->GetPointAtX(x, &a));
        // At angle zero the y of the given point, here -123, has no influence, and the results
        // match exactly.
        ASSERT_TRUE(c->GetPointAtXAngle(V(x, -123), &b, 0.0));
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
    }
}

TEST_F(OutlineQueries, TiltedLineThroughTheNoseMeetsTheFirstSplineThere)
{
    auto c = RenderedTop();
    VERTEX p;
    ASSERT_TRUE(c->GetPointAtXAngle(V(0, 0), &p, 0.3));
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, 0, 1e-6);
    // A tilted line through a station crosses where its direction says.
    ASSERT_TRUE(c->GetPointAtXAngle(V(300, 0), &p, 0.2));
    // The angle is measured from the vertical, and a positive one leans towards the nose as y
    // grows: at y = 70 the line is at about 300 - 70 * 0.2027 = 285.8.
    EXPECT_NEAR((p.x - 300) / p.y, -std::tan(0.2), 1e-6);
}
