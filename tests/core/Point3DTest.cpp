// 3D points, their owning list, and the GEOS context's error record.
#include "core/GeosContext.h"
#include "core/PointList3D.h"
#include "core/Polyline3D.h"

#include <gtest/gtest.h>

namespace
{
TEST(Point3D, EqualityWithinAManhattanDistance)
{
    // Equality compares the sum of the axis differences: 3 × 3e-8 = 9e-8 still counts as equal,
    // while 2 × 5e-8 = 1e-7 does not.
    const CPoint3D a(1, 2, 3);
    EXPECT_EQ(a, CPoint3D(1 + 3e-8, 2 + 3e-8, 3 + 3e-8));
    EXPECT_NE(a, CPoint3D(1 + 5e-8, 2 + 5e-8, 3));
    EXPECT_DOUBLE_EQ(a.Distance(CPoint3D(4, 6, 3)), 5);
    EXPECT_TRUE(CPoint3D(1e-11, -1e-11, 0).IsZero());
    EXPECT_EQ((a - CPoint3D(1, 1, 1)).flag, 0);
}

TEST(PointList3D, OwnsItsPointsAndCopiesWithoutFlags)
{
    CPointList3D l;
    EXPECT_EQ(l.Add(1, 2, 3), 0);
    EXPECT_EQ(l.AddFlagged(4, 5, 6, 1), 1);
    // The pointer is taken before a hundred further points are added, so a list that moved its
    // points on growing would fail the comparison below.
    CPoint3D* first = l.GetAt(0);
    for (int i = 0; i < 100; ++i)
        l.Add(i, i, i);
    // a point stays where it is while the list grows
    EXPECT_EQ(first, l.GetAt(0));
    EXPECT_EQ(l.GetAt(1)->flag, 1);
    // Two points plus the hundred from the loop put the copy at index 102. AddCopy keeps the flag,
    // whereas Copy below clears it.
    EXPECT_EQ(l.AddCopy(*l.GetAt(1)), 102);
    EXPECT_EQ(l.GetAt(102)->flag, 1);
    CPointList3D copy;
    EXPECT_EQ(copy.Copy(l), 103);
    EXPECT_EQ(copy.GetAt(1)->flag, 0);
    EXPECT_EQ(*copy.GetAt(1), CPoint3D(4, 5, 6));
    // Deleting closes the gap, so the point that was at index 1 is now at index 0.
    l.DeleteAt(0);
    EXPECT_EQ(*l.GetAt(0), CPoint3D(4, 5, 6));
    EXPECT_EQ(l.GetAt(500), nullptr);
    EXPECT_EQ(l.GetAt(-1), nullptr);
}

TEST(Polyline3D, NewPolylinesTakeTheDefaults)
{
    CPolylineList3D list;
    CPolyline3D* p = list.AddNew();
    EXPECT_EQ(p->name, "Unnamed");
    EXPECT_EQ(p->visible, 1);
    EXPECT_EQ(p->mode, 0);
    EXPECT_EQ(p->doubleSided, 1);
    EXPECT_EQ(list.GetSize(), 1);
    // The index equal to the size is already out of range and gives null.
    EXPECT_EQ(list.GetAt(1), nullptr);
}

TEST(GeosContext, RecordsTheMessageOfAFailedCall)
{
    ASSERT_TRUE(InstallGeosContext());
    GEOSContextHandle_t ctx = GeosContext();
    ASSERT_NE(ctx, nullptr);
    // Starts from an empty record, so the text found later comes from the ring call.
    ClearGeosError();
    // A ring that does not close is refused; the sequence goes with the refusal.
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, 4, 2);
    GEOSCoordSeq_setXY_r(ctx, seq, 0, 0, 0);
    GEOSCoordSeq_setXY_r(ctx, seq, 1, 1, 0);
    GEOSCoordSeq_setXY_r(ctx, seq, 2, 1, 1);
    GEOSCoordSeq_setXY_r(ctx, seq, 3, 0, 2);
    EXPECT_EQ(GEOSGeom_createLinearRing_r(ctx, seq), nullptr);
    EXPECT_FALSE(GeosLastError().empty());
    ClearGeosError();
    EXPECT_TRUE(GeosLastError().empty());
    // Installing again succeeds and keeps the handle that is already in use.
    EXPECT_TRUE(InstallGeosContext());
    EXPECT_EQ(GeosContext(), ctx);
}
} // namespace
