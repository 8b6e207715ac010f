/*
 * Checks the vertex list and the segment intersection functions with small inputs whose results
 * can be worked out by hand. ListOf and PointsOf turn coordinate pairs into a list and back, so
 * most list tests compare whole sequences, while flags, tags and owners are checked separately.
 * Storage is tested by reading settings, binary data and coordinate files into a list that already
 * holds a point, which also shows that loading replaces the old content. The segment tests cover
 * crossings, touches, parallels and overlaps, where the outcome also depends on the vertex owners.
 */
#include "core/VertexList.h"
#include "core/IniFile.h"
#include "platform/afx/MemFile.h"
#include "platform/ui/MessageBox.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
CVertexList ListOf(const std::vector<std::pair<double, double>>& points)
{
    CVertexList list;
    // Every vertex gets flag 1, which matters to tests that compare flags after a round trip.
    for (const auto& [x, y] : points)
        list.AddVertex(x, y, 1);
    return list;
}

std::vector<std::pair<double, double>> PointsOf(const CVertexList& list)
{
    std::vector<std::pair<double, double>> points;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        points.emplace_back(list[i]->x, list[i]->y);
    return points;
}
} // namespace

TEST(VertexList, AddingSetsFlagTagAndOwner)
{
    CVertexList list;
    // The adding calls return the index of the new vertex, here 0, 1 and 2.
    EXPECT_EQ(list.AddVertex(1, 2, 0), 0);
    EXPECT_EQ(list.AddTaggedVertex(3, 4, 1571), 1);
    VERTEX v;
    v.x = 5, v.y = 6, v.flag = 0, v.tag = 7, v.owner = 8;
    EXPECT_EQ(list.AddCopy(&v), 2);
    list.InsertVertex(0, -1, -2, 1);
    list.Insert(1, &v);
    ASSERT_EQ(list.GetSize(), 5);
    EXPECT_EQ(PointsOf(list),
              (std::vector<std::pair<double, double>>{{-1, -2}, {5, 6}, {1, 2}, {3, 4}, {5, 6}}));
    // Two insertions at indexes 0 and 1 pushed the first two vertices up by two places, so the one
    // added with flag 0 is now at 2 and the tagged one at 3. The tagged form takes no flag and
    // sets it to 1.
    EXPECT_EQ(list[2]->flag, 0);
    EXPECT_EQ(list[3]->flag, 1);
    EXPECT_EQ(list[3]->tag, 1571);
    EXPECT_EQ(list[1]->owner, 8);
    EXPECT_EQ(list[0]->tag + list[0]->owner, 0);
    EXPECT_EQ(list.GetLast()->tag, 7);
    list.RemoveAt(0);
    EXPECT_EQ(list[0]->x, 5);
    // Four vertices are left after the removal, so 4 is the first index past the end. Both ends of
    // the range give null.
    EXPECT_EQ(SafeGetAt(list, 4), nullptr);
    EXPECT_EQ(SafeGetAt(list, -1), nullptr);
    list.RemoveAll();
    EXPECT_EQ(list.GetLast(), nullptr);
}

TEST(VertexList, CopiesAreDeep)
{
    CVertexList a = ListOf({{1, 1}, {2, 2}});
    CVertexList b(a);
    ASSERT_EQ(b.GetSize(), 2);
    EXPECT_NE(a[0], b[0]);
    b[0]->x = 9;
    EXPECT_EQ(a[0]->x, 1);
    b = a;
    EXPECT_EQ(b[0]->x, 1);
    // TRUE appends instead of replacing. Source and target are the same list here, so the source
    // grows while it is read; the count has to be fixed beforehand for two vertices to become
    // exactly four.
    b.CopyFrom(b, TRUE);
    EXPECT_EQ(PointsOf(b), (std::vector<std::pair<double, double>>{{1, 1}, {2, 2}, {1, 1}, {2, 2}}));
    const CVertexList& same = b;
    // Assigning a list to itself must keep its vertices. Emptying the target before copying would
    // also empty the source.
    b = same;
    EXPECT_EQ(b.GetSize(), 4);
}

TEST(VertexList, NearestMaxAndEquality)
{
    CVertexList list = ListOf({{0, 1}, {1, 0}, {5, 5}, {5, -5}});
    VERTEX found;
    ASSERT_TRUE(list.FindNearest(0, 0, &found));
    EXPECT_EQ(found.x, 0); // equally near: the first wins
    VERTEX* max = nullptr;
    // The largest x, 5, occurs at indexes 2 and 3, and the first one is returned. The pointer
    // refers to the vertex inside the list, not to a copy.
    EXPECT_EQ(list.FindMaxX(&max), 2);
    EXPECT_EQ(max, list[2]);

    CVertexList empty;
    // The 42 is a marker: a failed search leaves the output vertex as it was. FindMaxX behaves
    // differently and sets its pointer to null.
    found.x = 42;
    EXPECT_FALSE(empty.FindNearest(0, 0, &found));
    EXPECT_EQ(found.x, 42);
    EXPECT_EQ(empty.FindMaxX(&max), -1);
    EXPECT_EQ(max, nullptr);

    // Offsets of 4e-8 and 5e-8 in one coordinate still count as equal. The last point is then
    // moved a further 6e-8 in y, and that makes the lists different.
    CVertexList near = ListOf({{0, 1}, {1, 0}, {5, 5 + 4e-8}, {5 + 5e-8, -5}});
    EXPECT_TRUE(list.IsEqual(near));
    near[3]->y += 6e-8;
    EXPECT_TRUE(list.IsDifferent(near));
    EXPECT_TRUE(empty.IsEqual(CVertexList()));
    EXPECT_FALSE(empty.IsEqual(list));
}

TEST(VertexList, RemoveClosePointsMeasuresFromTheLastKeptPoint)
{
    const double tol = 1.0;
    // The points lie 0.4 apart. Measured from the kept point at 0, those at 0.4 and 0.8 are too
    // near and 1.2 stays. Comparing each point with its direct neighbour would drop all but the
    // first.
    CVertexList list = ListOf({{0, 0}, {0.4 * tol, 0}, {0.8 * tol, 0}, {1.2 * tol, 0}});
    list.RemoveClosePoints(tol);
    EXPECT_EQ(PointsOf(list), (std::vector<std::pair<double, double>>{{0, 0}, {1.2 * tol, 0}}));
    CVertexList exact = ListOf({{0, 0}, {1, 0}});
    exact.RemoveClosePoints(1.0); // not strictly nearer
    EXPECT_EQ(exact.GetSize(), 2);
}

TEST(VertexList, SortsOfShortLists)
{
    CVertexList empty;
    empty.SortByX(TRUE);
    EXPECT_EQ(empty.GetSize(), 0);

    CVertexList one = ListOf({{3, 1}});
    one.SortByY(FALSE);
    EXPECT_EQ(PointsOf(one), (std::vector<std::pair<double, double>>{{3, 1}}));

    CVertexList two = ListOf({{3, 1}, {1, 2}});
    VERTEX* first = two[0];
    two.SortByX(TRUE);
    EXPECT_EQ(PointsOf(two), (std::vector<std::pair<double, double>>{{1, 2}, {3, 1}}));
    EXPECT_EQ(two[1], first); // only the pointers move
    // Sorting a list that is already in order must leave it alone.
    two.SortByX(TRUE);
    EXPECT_EQ(PointsOf(two), (std::vector<std::pair<double, double>>{{1, 2}, {3, 1}}));
    two.SortByY(TRUE);
    EXPECT_EQ(PointsOf(two), (std::vector<std::pair<double, double>>{{3, 1}, {1, 2}}));
}

TEST(VertexList, SortsByEveryKeyInBothDirections)
{
    std::vector<std::pair<double, double>> points;
    // The remainders scatter the points without random numbers, so each run sees the same input.
    // For i = 2 the point is (3.6, -0.8); negative y values occur too.
    for (int i = 0; i < 37; ++i)
        points.emplace_back(std::fmod(i * 7.3, 11.0), std::fmod(i * 3.1, 5.0) - 2.0);
    auto check = [&](auto key, auto sortList)
    {
        for (BOOL ascending : {TRUE, FALSE})
        {
            // Each direction starts from the unsorted points, so the descending sort does not
            // merely reverse an ascending list.
            CVertexList list = ListOf(points);
            sortList(list, ascending);
            for (INT_PTR i = 1; i < list.GetSize(); ++i)
                if (ascending)
                    EXPECT_LE(key(*list[i - 1]), key(*list[i]));
                else
                    EXPECT_GE(key(*list[i - 1]), key(*list[i]));
        }
    };
    check([](const VERTEX& v) { return v.x; }, [](CVertexList& l, BOOL a) { l.SortByX(a); });
    check([](const VERTEX& v) { return v.y; }, [](CVertexList& l, BOOL a) { l.SortByY(a); });
    // The key is the squared distance from (4, 1). It gives the same order as the distance itself,
    // so no root is needed.
    check([](const VERTEX& v) { return (v.x - 4) * (v.x - 4) + (v.y - 1) * (v.y - 1); },
          [](CVertexList& l, BOOL a) { l.SortByDistance(4, 1, a); });
}

TEST(VertexList, ProfileKeyNames)
{
    TempDir dir;
    CIniFile ini(dir.file("Settings.ini").c_str(), 1);
    CVertexList list = ListOf({{0, 0}, {1, 1}, {2, 2}, {3.5, -4.25}});
    list.SaveProfile(&ini, "Spar_#0", "Spar");
    EXPECT_EQ(ini.GetString("Spar_#0", "Spar_NumItems", ""), CString("4"));
    // Keys are built from the prefix, the index counted from 0 and the coordinate, and values are
    // written with eight decimals.
    EXPECT_EQ(ini.GetString("Spar_#0", "Spar_#3_x", ""), CString("3.50000000"));
    EXPECT_EQ(ini.GetString("Spar_#0", "Spar_#3_y", ""), CString("-4.25000000"));

    CVertexList back = ListOf({{9, 9}});
    back.LoadProfile(&ini, "Spar_#0", "Spar");
    EXPECT_TRUE(back.IsEqual(list));

    // The count promises two vertices but only one x is stored. Each missing coordinate reads as
    // 0, which gives (1, 0) and (0, 0).
    ini.WriteInt("Gaps", "P_NumItems", 2);
    ini.WriteDouble("Gaps", "P_#0_x", 1.0);
    back.LoadProfile(&ini, "Gaps", "P");
    EXPECT_EQ(PointsOf(back), (std::vector<std::pair<double, double>>{{1, 0}, {0, 0}}));
    // Without a stored count the list ends up empty and does not keep the two vertices from the
    // load before.
    back.LoadProfile(&ini, "Gaps", "Missing");
    EXPECT_EQ(back.GetSize(), 0);
}

TEST(VertexList, BinaryForm)
{
    CMemFile f;
    CVertexList().Write(&f);
    EXPECT_EQ(f.GetLength(), 4u);

    CMemFile g;
    CVertexList list = ListOf({{1.5, -2}, {3, 4}});
    list[0]->flag = 0;
    list.Write(&g);
    // Four bytes for the count and 16 for each vertex, two doubles: 4 + 2 * 16 = 36. The flag is
    // not stored, so the vertex written with flag 0 comes back with 1.
    EXPECT_EQ(g.GetLength(), 36u);
    g.SeekToBegin();
    CVertexList back = ListOf({{7, 7}});
    back.Read(&g);
    EXPECT_TRUE(back.IsEqual(list));
    EXPECT_EQ(back[0]->flag, 1);

    // A count that promises more than the file holds ends in the end-of-file exception.
    CMemFile shortFile;
    list.Write(&shortFile);
    // 28 bytes hold the count, the first vertex and half of the second: 4 + 16 + 8.
    shortFile.SetLength(28);
    shortFile.SeekToBegin();
    try
    {
        back.Read(&shortFile);
        ADD_FAILURE() << "no exception";
    }
    catch (const CFileException& e)
    {
        EXPECT_EQ(e.m_cause, CFileException::endOfFile);
    }
}

TEST(VertexList, CoordinateFile)
{
    TempDir dir;
    std::string path = dir.file("naca.dat");
    // The first line is the title even when it looks like a point. Of the rest, the words and the
    // line with a single number are skipped, which leaves three points. Tabs, outer blanks and
    // both kinds of line ending are accepted.
    WriteWholeFile(path, "1.0 2.0\r\n  1.0\t0.5  \r\n0.5 -0.25\nnot a point\n0.25\n\t0 0\n");
    CVertexList list = ListOf({{9, 9}});
    CString title;
    ASSERT_TRUE(list.LoadCoordinateFile(path.c_str(), &title));
    EXPECT_EQ(title, CString("1.0 2.0"));
    EXPECT_EQ(PointsOf(list), (std::vector<std::pair<double, double>>{{1, 0.5}, {0.5, -0.25}, {0, 0}}));
}

TEST(VertexList, CoordinateFileThatCannotBeOpenedIsReported)
{
    TempDir dir;
    std::vector<std::string> shown;
    SetMessageBoxHandler(
        [&](const CString& text, UINT)
        {
            shown.push_back(text.str());
            return IDOK;
        });
    CVertexList list = ListOf({{9, 9}});
    CString title = "unchanged";
    std::string path = dir.file("missing.dat");
    EXPECT_FALSE(list.LoadCoordinateFile(path.c_str(), &title));
    // The handler refers to the local vector shown, so it must be removed before the test returns.
    SetMessageBoxHandler({});
    EXPECT_EQ(list.GetSize(), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Failure on " + path + "\nFile not found");
}

namespace
{
struct SegmentCase
{
    const char* name;
    double a0x, a0y, a1x, a1y, b0x, b0y, b1x, b1y;
    BOOL allowTouch;
    bool bounded;
    BOOL result;
    // Expected crossing, compared only where result is TRUE; rows that refuse carry zeros.
    double x, y;
};
} // namespace

TEST(SegmentIntersection, Cases)
{
    // Only the address matters to the call below: a pointer limits the search to the segments, and
    // null extends them to infinite lines. The pair marked apart shows it: y = x and y = 3 - x
    // meet at (1.5, 1.5), outside both segments.
    const int bound = 1;
    const SegmentCase cases[] = {
        {"crossing diagonals", 0, 0, 2, 2, 0, 2, 2, 0, FALSE, true, TRUE, 1, 1},
        {"vertical against horizontal", 3, -1, 3, 5, -2, 4, 7, 4, FALSE, true, TRUE, 3, 4},
        {"horizontal against vertical", -2, 4, 7, 4, 3, -1, 3, 5, FALSE, true, TRUE, 3, 4},
        {"steep lines", 0, 0, 0.000001, 10, -1, 0, 1, 10, FALSE, true, TRUE, 5.0000025000012e-7,
         5.0000025000012},
        {"touch at an end, allowed", 0, 0, 2, 2, 2, 2, 4, 0, TRUE, true, TRUE, 2, 2},
        {"touch at an end, refused", 0, 0, 2, 2, 2, 2, 4, 0, FALSE, true, FALSE, 0, 0},
        {"T at an end, refused", 0, 0, 4, 0, 2, 0, 2, 3, FALSE, true, FALSE, 0, 0},
        {"apart, bounded", 0, 0, 1, 1, 3, 0, 4, -1, FALSE, true, FALSE, 0, 0},
        {"apart, infinite lines", 0, 0, 1, 1, 3, 0, 4, -1, FALSE, false, TRUE, 1.5, 1.5},
        {"distinct parallels", 0, 0, 2, 1, 0, 1, 2, 2, TRUE, true, FALSE, 0, 0},
        {"parallel verticals", 0, 0, 0, 2, 1, 0, 1, 2, TRUE, true, FALSE, 0, 0},
        {"degenerate segment", 1, 1, 1.000001, 1, 0, 0, 2, 2, TRUE, false, FALSE, 0, 0},
    };
    for (const SegmentCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        double out[2] = {0, 0};
        BOOL result = IntersectSegmentsXY(c.a0x, c.a0y, c.a1x, c.a1y, c.b0x, c.b0y, c.b1x, c.b1y, out,
                                          c.allowTouch, c.bounded ? &bound : nullptr);
        EXPECT_EQ(result, c.result);
        if (result)
        {
            EXPECT_NEAR(out[0], c.x, 1e-9);
            EXPECT_NEAR(out[1], c.y, 1e-9);
        }
    }
}

TEST(SegmentIntersection, CollinearOverlapDependsOnTheOwners)
{
    const int bound = 1;
    VERTEX a[2], b[2];
    // Both segments lie on y = x / 2 and overlap from x 2 to x 4. The point returned is (0 + 6) /
    // 2 = 3 with y 1.5, which lies on both.
    a[0].x = 0, a[0].y = 0, a[1].x = 4, a[1].y = 2;
    b[0].x = 2, b[0].y = 1, b[1].x = 6, b[1].y = 3;
    a[0].owner = a[1].owner = 1;
    b[0].owner = b[1].owner = 2;
    double out[2];
    // Each call gets fresh copies, so whatever it does to its vertices cannot reach the next one.
    VERTEX ca[2] = {a[0], a[1]}, cb[2] = {b[0], b[1]};
    ASSERT_TRUE(IntersectSegments(ca, cb, out, TRUE, &bound));
    EXPECT_DOUBLE_EQ(out[0], 3.0); // (lowest x of a + highest x of b) / 2
    EXPECT_DOUBLE_EQ(out[1], 1.5);

    // Now one end of b shares its owner with a while the other end does not. That alone is enough
    // to refuse the overlap.
    b[0].owner = 1;
    VERTEX da[2] = {a[0], a[1]}, db[2] = {b[0], b[1]};
    EXPECT_FALSE(IntersectSegments(da, db, out, TRUE, &bound));
    VERTEX ea[2] = {a[0], a[1]}, eb[2] = {b[0], b[1]};
    // The owners differ again as in the first call, but touching is not allowed this time, and an
    // overlap counts as touching.
    eb[0].owner = 2;
    EXPECT_FALSE(IntersectSegments(ea, eb, out, FALSE, &bound));

    // The coordinate form gives all four vertices one owner.
    EXPECT_FALSE(IntersectSegmentsXY(0, 0, 4, 2, 2, 1, 6, 3, out, TRUE, &bound));
}

TEST(SegmentIntersection, MovePointAlong)
{
    double p[2] = {3, 4};
    // The point moves in place, away from the given origin along the line through both. (3, 4) is
    // 5 away, so 5 more puts it at distance 10, at (6, 8); a negative distance brings it back.
    MovePointAlong(0, 0, p, 5);
    EXPECT_DOUBLE_EQ(p[0], 6);
    EXPECT_DOUBLE_EQ(p[1], 8);
    MovePointAlong(0, 0, p, -5);
    EXPECT_DOUBLE_EQ(p[0], 3);
    EXPECT_DOUBLE_EQ(p[1], 4);
}
