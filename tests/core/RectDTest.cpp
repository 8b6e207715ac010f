/*
 * Checks a rectangle of doubles whose y axis points up, so that top is the larger y. Most tests
 * build their input through a helper that calls SetRect, which sorts the corners, and compare the
 * four sides exactly. They pin down the margins of the intersection and point tests, the
 * arithmetic of growing and moving, and the byte order of the stored record.
 */
#include "core/RectD.h"
#include "platform/afx/MemFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
void ExpectRect(const CRectD& r, double left, double top, double right, double bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

// Goes through SetRect, so the two corners may be given in either order.
CRectD Rect(double x1, double y1, double x2, double y2)
{
    CRectD r;
    r.SetRect(x1, y1, x2, y2);
    return r;
}
} // namespace

TEST(RectD, SettersNormalise)
{
    // The x values 5 and 2 become left 2 and right 5; the y values 1 and 7 become top 7 and bottom
    // 1.
    CRectD r = Rect(5, 1, 2, 7);
    ExpectRect(r, 2, 7, 5, 1);
    EXPECT_EQ(r.Height(), 6);
    EXPECT_EQ(r.Width(), 3);
    VERTEX a, b;
    a.x = 3, a.y = -1, b.x = -3, b.y = 4;
    ExpectRect(CRectD(a, b), -3, 4, 3, -1);
    // The centre is ((2 + 5) / 2, (7 + 1) / 2) = (3.5, 4), and the vertex comes back with its flag
    // set to 1.
    VERTEX c = r.CenterPoint();
    EXPECT_EQ(c.x, 3.5);
    EXPECT_EQ(c.y, 4.0);
    EXPECT_EQ(c.flag, 1);
    EXPECT_EQ(c.tag, 0);
    EXPECT_EQ(c.owner, 0);
}

TEST(RectD, IntersectionToleratesSharedEdgesOnly)
{
    const struct
    {
        CRectD other;
        bool intersects;
    } cases[] = {
        {Rect(10, 0, 20, 10), true},       // shares the right edge
        {Rect(10.0002, 0, 20, 10), false}, // gap of 0.0002
        {Rect(10.00005, 0, 20, 10), true}, // gap within 0.0001
        {Rect(0, 10, 10, 20), true},       // shares the top edge
        {Rect(2, 2, 3, 3), true},          // inside
    };
    const CRectD base = Rect(0, 0, 10, 10);
    for (const auto& c : cases)
    {
        EXPECT_EQ(base.Intersects(c.other), c.intersects);
        // Starts with a real rectangle, so a failed intersection is seen to reset it to zeros.
        CRectD r = Rect(1, 1, 2, 2);
        EXPECT_EQ(r.IntersectRect(base, c.other), c.intersects);
        if (!c.intersects)
            ExpectRect(r, 0, 0, 0, 0);
    }
    CRectD r;
    // A shared edge counts as success although the result has no width, so callers cannot take
    // true to mean a non-empty area.
    ASSERT_TRUE(r.IntersectRect(base, Rect(10, 0, 20, 10)));
    EXPECT_EQ(r.Width(), 0);
    EXPECT_EQ(r.Height(), 10);
}

TEST(RectD, PointTestsUseAMarginOfOneThousandth)
{
    const CRectD r = Rect(0, 0, 10, 10);
    EXPECT_TRUE(r.PtInRect(-0.0009, 5));
    EXPECT_TRUE(r.PtInRect(5, 10.0009));
    // The margin itself is excluded: a point 0.0009 outside is accepted, one 0.001 outside is not.
    EXPECT_FALSE(r.PtInRect(-0.001, 5));
    EXPECT_FALSE(r.PtInRect(5, 10.001));
    EXPECT_TRUE(r.ContainsRect(Rect(0, 0, 10, 10)));
    EXPECT_FALSE(r.ContainsRect(Rect(0, 0, 10.01, 10)));
}

TEST(RectD, UnionInflateAndTests)
{
    CRectD u;
    u.UnionRect(CRectD(), Rect(5, 5, 6, 6));
    ExpectRect(u, 0, 6, 6, 0); // the all-zero rectangle counts as the point (0, 0)

    CRectD r = Rect(0, 0, 100, 50);
    // Ten percent of each dimension is added on both sides: 100 wide gives 10 left and right, 50
    // high gives 5 above and below.
    r.InflatePercent(10);
    ExpectRect(r, -10, 55, 110, -5);
    r.InflateRect(1, 2);
    ExpectRect(r, -11, 57, 111, -7);
    r.OffsetRect(1, -1);
    ExpectRect(r, -10, 56, 112, -8);

    // IsRectNull looks at the size and IsAllZero at the coordinates, so a tiny rectangle at (1, 1)
    // satisfies the first but not the second.
    EXPECT_TRUE(Rect(1, 1, 1.000001, 1.000001).IsRectNull());
    EXPECT_FALSE(Rect(1, 1, 1.000001, 1.000001).IsAllZero());
    EXPECT_TRUE(Rect(0.000001, 0, 0, -0.000001).IsAllZero());
    // One side of 0.0001 is enough to make the rectangle non-null, even with no height.
    EXPECT_FALSE(Rect(0, 0, 0.0001, 0).IsRectNull());
}

TEST(RectD, RecordIsLeftRightBottomTop)
{
    const CRectD r = Rect(-1.5, 2.25, 3.5, 8.0);
    CMemFile f;
    EXPECT_EQ(r.Write(&f), 1);
    // Four doubles of eight bytes. The order in the record differs from the argument order of
    // SetRect, so the raw bytes are checked and not just a round trip.
    ASSERT_EQ(f.GetLength(), 32u);
    double stored[4];
    std::memcpy(stored, f.GetData(), 32);
    EXPECT_EQ(stored[0], -1.5);
    EXPECT_EQ(stored[1], 3.5);
    EXPECT_EQ(stored[2], 2.25);
    EXPECT_EQ(stored[3], 8.0);

    f.SeekToBegin();
    CRectD back;
    EXPECT_EQ(back.Read(&f), 1);
    ExpectRect(back, r.left, r.top, r.right, r.bottom);
    // The first read has used up the 32 bytes, so this one starts at the end of the file.
    EXPECT_THROW(back.Read(&f), CFileException);
}
