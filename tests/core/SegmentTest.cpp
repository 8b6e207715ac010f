/*
 * Checks line and arc segments, the paths made of them and the search for the nearest path vertex.
 * Two helpers fill segments by hand; the arc helper derives the end points from centre, radius and
 * angles so that the fields agree. Angles are in radians, and the sign of the sweep gives the
 * direction of travel.
 */
#include "core/Segment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
constexpr double kPi = std::numbers::pi;

CSegment Line(double x1, double y1, double x2, double y2)
{
    CSegment s;
    s.startX = x1, s.startY = y1, s.endX = x2, s.endY = y2;
    return s;
}

// A positive sweep runs counter-clockwise. Centre (0, 0), radius 10, start 0 and sweep pi/2 go
// from (10, 0) to (0, 10). The midpoint is not filled in; UpdateMidPoint does that.
CSegment Arc(double cx, double cy, double r, double start, double sweep)
{
    CSegment s;
    s.isArc = 1;
    s.centerX = cx, s.centerY = cy, s.radius = r, s.startAngle = start, s.sweep = sweep;
    s.startX = cx + r * std::cos(start), s.startY = cy + r * std::sin(start);
    s.endX = cx + r * std::cos(start + sweep), s.endY = cy + r * std::sin(start + sweep);
    return s;
}

TEST(Segment, QuarterCircleLengthAndHalfwayPoint)
{
    CSegment arc = Arc(0, 0, 10, 0, kPi / 2);
    EXPECT_NEAR(arc.Length(), 5 * kPi, 1e-12);
    double x, y;
    ASSERT_TRUE(arc.PointAtDistance(arc.Length() / 2, x, y));
    EXPECT_NEAR(x, 10 * std::cos(kPi / 4), 1e-12);
    EXPECT_NEAR(y, 10 * std::sin(kPi / 4), 1e-12);
    arc.UpdateMidPoint();
    EXPECT_NEAR(arc.midX, x, 1e-12);
    EXPECT_NEAR(arc.midY, y, 1e-12);
}

TEST(Segment, PointAtDistanceLimits)
{
    // The full length is still accepted and 1e-9 more is refused. A line without length is refused
    // even at distance 0. The clockwise arc has length 2 × pi, so the negative sweep must not make
    // it negative.
    struct Case
    {
        CSegment s;
        double distance;
        bool ok;
    } cases[] = {
        {Line(0, 0, 3, 4), 5.0, true},
        {Line(0, 0, 3, 4), 5.0 + 1e-9, false},
        {Line(1, 1, 1, 1), 0.0, false},
        {Arc(0, 0, 2, 0, -kPi), 2 * kPi, true},
        {Arc(0, 0, 2, 0, -kPi), 2 * kPi + 1e-9, false},
    };
    for (const Case& c : cases)
    {
        // No case yields 99, so finding it afterwards shows that a refused call left x alone.
        double x = 99, y = 99;
        EXPECT_EQ(c.s.PointAtDistance(c.distance, x, y), c.ok);
        if (c.ok)
        {
            EXPECT_NEAR(x, c.s.endX, 1e-9);
            EXPECT_NEAR(y, c.s.endY, 1e-9);
        }
        else
            EXPECT_EQ(x, 99);
    }
}

TEST(Segment, TangentDirections)
{
    // The tangent stands at a right angle to the radius: pi/2 is added to the radius angle when
    // turning counter-clockwise and subtracted when turning clockwise. The clockwise arc therefore
    // goes from 0 to -pi/2.
    CSegment ccw = Arc(0, 0, 1, 0, kPi / 2);
    EXPECT_NEAR(ccw.StartAngle(), kPi / 2, 1e-12);
    EXPECT_NEAR(ccw.EndAngle(), kPi, 1e-12);
    CSegment cw = Arc(0, 0, 1, kPi / 2, -kPi / 2);
    EXPECT_NEAR(cw.StartAngle(), 0, 1e-12);
    EXPECT_NEAR(cw.EndAngle(), -kPi / 2, 1e-12);
    CSegment line = Line(0, 0, -1, -1);
    EXPECT_NEAR(line.StartAngle(), -3 * kPi / 4, 1e-12);
    EXPECT_EQ(line.StartAngle(), line.EndAngle());
}

TEST(SegmentPath, OneSegmentIsNeverClosed)
{
    CSegmentPath path;
    // A full circle ends where it starts, yet a path needs a second segment to count as closed.
    path.Add(Arc(0, 0, 1, 0, 2 * kPi));
    EXPECT_FALSE(path.IsClosed());
    EXPECT_EQ(path.Add(Line(1, 0, 1, 0)), 1);
    EXPECT_TRUE(path.IsClosed());
}

TEST(SegmentPathArray, NearestVertexOfOpenAndClosedPaths)
{
    CSegmentPathArray paths;
    CSegmentPath* p = paths.AddPath();
    p->Add(Line(0, 0, 10, 0));
    p->Add(Line(10, 0, 10, 10));
    INT_PTR path = -5, vertex = -5;
    double x = 0, y = 0;
    // A vertex index names the segment that ends there, and -1 stands for the start of an open
    // path.
    ASSERT_TRUE(paths.FindNearestVertex(1, 1, path, vertex, x, y));
    EXPECT_EQ(path, 0);
    EXPECT_EQ(vertex, -1);
    EXPECT_EQ(x, 0);

    p->Add(Line(10, 10, 0, 0));
    // Now the path is closed, so its start is reported as the end of the last segment, index 2,
    // instead of -1.
    ASSERT_TRUE(paths.FindNearestVertex(1, 1, path, vertex, x, y));
    EXPECT_EQ(vertex, 2);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    ASSERT_TRUE(paths.FindNearestVertex(9, 1, path, vertex, x, y));
    EXPECT_EQ(vertex, 0);
    EXPECT_EQ(x, 10);
}

TEST(SegmentPathArray, SharedVertexGoesToTheFirstPath)
{
    CSegmentPathArray paths;
    INT_PTR path = -5, vertex = -5;
    double x = 0, y = 0;
    paths.AddPath();
    // A path without segments offers no vertex, and the failed search leaves the path index
    // untouched.
    EXPECT_FALSE(paths.FindNearestVertex(0, 0, path, vertex, x, y));
    EXPECT_EQ(path, -5);
    paths.AddPath()->Add(Line(0, 0, 5, 5));
    paths.AddPath()->Add(Line(-5, 5, 5, 5));
    // Both paths end at (5, 5), at distance 1 from the query point. The tie goes to the earlier
    // path, whose index is 1 because the empty path holds 0.
    ASSERT_TRUE(paths.FindNearestVertex(5, 6, path, vertex, x, y));
    EXPECT_EQ(path, 1);
    EXPECT_EQ(vertex, 0);
}
} // namespace
