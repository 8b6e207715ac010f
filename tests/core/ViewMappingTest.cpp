/*
 * Checks the conversion between world units and pixels in both directions, for points, lengths and
 * rectangles, and the zoom that picks scale and origin so a world rectangle fits a window. A point
 * goes through (world - origin) * scale before rounding, and a negative Y scale turns the upward
 * world axis into the downward pixel axis. Each test starts from a fresh mapping, so state carries
 * over only between the steps inside one test.
 */
#include "core/ViewMapping.h"

#include <gtest/gtest.h>

#include <limits>

TEST(ViewMapping, PointsRoundWithTruncationTowardZero)
{
    CViewMapping m;
    // The pairs fit adding 0.4999 and cutting the fraction: 2.5 gives 2.9999 and so 2, -1.6 gives
    // -1.1001 and so -1.
    const std::pair<double, int> cases[] = {
        {-2.3, -1}, {2.6, 3}, {2.5, 2}, {-0.6, 0}, {-1.6, -1}, {0.0, 0},
    };
    for (const auto& [world, pixel] : cases)
    {
        EXPECT_EQ(m.ToPixelX(world), pixel) << world;
        EXPECT_EQ(m.ToPixelY(world), pixel) << world;
    }
    m.originX = 10;
    m.scaleX = 2;
    // (11.3 - 10) * 2 = 2.6 rounds to 3, and the way back gives 10 + 3 / 2 = 11.5, not 11.3.
    EXPECT_EQ(m.ToPixelX(11.3), 3);
    EXPECT_EQ(m.ToWorldX(3), 11.5);
}

TEST(ViewMapping, LengthsRoundAwayFromZeroWithTheSignOfTheScale)
{
    CViewMapping m;
    m.scaleX = -2.0;
    m.scaleY = 3.0;
    EXPECT_EQ(m.LengthToPixels(1.3), -3);  // -2.6 - 0.4999
    EXPECT_EQ(m.LengthToPixels(1.25), -2); // -2.5 - 0.4999
    EXPECT_EQ(m.LengthToPixelsY(0.5), 1);  // 1.5 + 0.4999
    EXPECT_EQ(m.LengthToPixelsY(0.50004), 2);
    EXPECT_EQ(m.PixelsToLength(4), -2.0);
    EXPECT_EQ(m.PixelsToLengthY(6), 2.0);
}

TEST(ViewMapping, RectanglesBetweenWorldAndPixels)
{
    CViewMapping m;
    m.scaleX = 2;
    m.scaleY = -2;
    m.originY = 50;
    CRectD w;
    w.SetRect(0, 0, 10, 20);
    // World y 20 becomes (20 - 50) * -2 = 60 and y 0 becomes 100, so the world top stays the
    // smaller pixel y.
    CRect p = m.ToPixelRect(w);
    EXPECT_EQ(p, CRect(0, 60, 20, 100));
    CRectD back = m.ToWorldRect(p);
    EXPECT_EQ(back.left, 0);
    EXPECT_EQ(back.right, 10);
    EXPECT_EQ(back.bottom, 0);
    EXPECT_EQ(back.top, 20);
}

TEST(ViewMapping, ZoomKeepingTheAspectCentresTheDrawing)
{
    CViewMapping m;
    CRectD square;
    square.SetRect(0, 0, 10, 10);
    // The smaller of 200 / 10 and 100 / 10 wins, so the window shows 20 world units across.
    m.ZoomToRect(CRect(0, 0, 200, 100), square, 1, 0);
    EXPECT_EQ(m.scaleX, 10);
    EXPECT_EQ(m.scaleY, -10);
    EXPECT_EQ(m.originX, -5); // a margin of 5 world units on each side
    EXPECT_EQ(m.ToPixelX(0), 50);
    EXPECT_EQ(m.ToPixelX(10), 150);
    EXPECT_EQ(m.ToPixelY(0), 100);
    EXPECT_EQ(m.ToPixelY(10), 0);

    // A tall window centres vertically.
    m.ZoomToRect(CRect(0, 0, 100, 200), square, 1, 0);
    EXPECT_EQ(m.scaleX, 10);
    EXPECT_EQ(m.scaleY, -10);
    EXPECT_EQ(m.ToPixelY(0), 150);
    EXPECT_EQ(m.ToPixelY(10), 50);

    // The vertical offset counts only in the wide case.
    m.ZoomToRect(CRect(0, 0, 200, 100), square, 1, 20);
    EXPECT_EQ(m.ToPixelY(0), 120);
}

TEST(ViewMapping, ZoomOfDegenerateRectangles)
{
    CViewMapping m;
    CRectD line;
    line.SetRect(0, 0, 0, 4); // no width: widened to 4 x 4
    m.ZoomToRect(CRect(0, 0, 40, 40), line, 1, 0);
    EXPECT_EQ(m.scaleX, 10);
    EXPECT_EQ(m.scaleY, -10);
    EXPECT_EQ(m.originX, -2);
    EXPECT_EQ(m.ToPixelX(2), 40);

    CViewMapping before = m;
    // An empty world rectangle or a window without width has no usable scale, so the mapping must
    // stay as it was.
    m.ZoomToRect(CRect(0, 0, 40, 40), CRectD(), 1, 0);
    EXPECT_EQ(m.scaleX, before.scaleX);
    EXPECT_EQ(m.originX, before.originX);
    m.ZoomToRect(CRect(5, 0, 5, 40), line, 0, 0);
    EXPECT_EQ(m.scaleX, before.scaleX);
    EXPECT_EQ(m.originY, before.originY);
}

TEST(ViewMapping, ZoomWithoutAspectStretches)
{
    CViewMapping m;
    CRectD w;
    w.SetRect(10, 20, 30, 30);
    // The offset of 50 has no effect here: y 20 still lands on the window's lower edge, 100.
    m.ZoomToRect(CRect(0, 0, 200, 100), w, 0, 50);
    EXPECT_EQ(m.scaleX, 10);
    EXPECT_EQ(m.scaleY, -10);
    EXPECT_EQ(m.ToPixelX(10), 0);
    EXPECT_EQ(m.ToPixelX(30), 200);
    EXPECT_EQ(m.ToPixelY(20), 100);
    EXPECT_EQ(m.ToPixelY(30), 0);
}

TEST(ViewMapping, HugeAndNaNValuesClampToThePixelLimit)
{
    CViewMapping m;
    m.scaleX = 1000;
    m.scaleY = -1000;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const int limit = static_cast<int>(CViewMapping::kPixelLimit);
    // Converting a double outside the int range is undefined in C++, so the limit has to apply
    // before the cast.
    EXPECT_EQ(m.ToPixelX(1e300), limit);
    EXPECT_EQ(m.ToPixelX(-1e300), -limit);
    EXPECT_EQ(m.ToPixelY(1e300), -limit);
    EXPECT_EQ(m.ToPixelX(nan), 0);
    EXPECT_EQ(m.LengthToPixels(std::numeric_limits<double>::infinity()), limit);
    EXPECT_EQ(m.LengthToPixelsY(nan), 0);
    EXPECT_EQ(m.ToPixelX(1.2), 1200) << "ordinary values as before";
    CRectD world;
    world.left = world.bottom = -1e200;
    world.right = world.top = 1e200;
    const CRect r = m.ToPixelRect(world);
    EXPECT_EQ(r.Width(), 2 * limit) << "and still a width an int holds";
}
