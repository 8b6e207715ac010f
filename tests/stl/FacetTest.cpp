// Facets, boxes and facet lists: normals and their cache, lines of three corners, rays,
// rounding, and the facet list record of the scene files.
#include "MeshFixtures.h"
#include "TempDir.h"
#include "platform/afx/File.h"
#include "platform/ui/MessageBox.h"
#include "stl/Box3D.h"
#include "stl/Facet3D.h"
#include "stl/FacetList3D.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Builds facets, boxes and facet lists from literal coordinates and compares what they return with
// values worked out by hand. Several cases depend on call order, because normals and list bounds
// are cached and stay stale until they are reset or invalidated. The record cases assemble the
// bytes in memory, write them to a file in a temporary directory and read them back through a
// list. During those cases a message box handler collects text and type in the fixture, so a test
// can check that an error was reported and no dialog waits for a user.
CFacet3D Make(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
{
    CFacet3D f;
    f.p[0] = a;
    f.p[1] = b;
    f.p[2] = c;
    return f;
}

void ExpectPoint(const CPoint3D& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
    EXPECT_NEAR(p.z, z, 1e-12);
}

// The record by hand: the version string, the count, nine doubles a facet.
std::string FacetListRecord(const char* version, std::int32_t count, const std::vector<double>& values)
{
    // The fields follow each other without padding and in the host's byte order: a 4-byte length,
    // the version text without its terminator, a 4-byte count and then the doubles. With "v1.00"
    // the header takes 4 + 5 + 4 = 13 bytes.
    std::string bytes;
    const auto put = [&](const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); };
    const std::int32_t length = static_cast<std::int32_t>(std::strlen(version));
    put(&length, 4);
    put(version, std::strlen(version));
    put(&count, 4);
    for (double v : values)
        put(&v, 8);
    return bytes;
}

class FacetListRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The handler captures this, so it must not outlive the fixture; TearDown replaces it with
        // an empty one.
        SetMessageBoxHandler(
            [this](const CString& text, UINT type)
            {
                messages.push_back(text.GetString());
                types.push_back(type);
                return IDOK;
            });
    }
    void TearDown() override { SetMessageBoxHandler({}); }

    int ReadRecord(const std::string& bytes, CFacetList3D& list)
    {
        WriteWholeFile(path, bytes);
        CFile file(path.c_str(), CFile::modeRead);
        return list.Read(&file);
    }

    // Must stay above path: members are initialised in declaration order, and the initialiser of
    // path calls dir.
    TempDir dir;
    std::string path = dir.file("scene.rec");
    std::vector<std::string> messages;
    std::vector<UINT> types;
};
} // namespace

TEST(Facet, NormalIsCachedUntilReset)
{
    CFacet3D f = Make({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // This first call fills the cache. Without it the call after Flip would compute the new
    // normal, and the stale value could not be seen.
    ExpectPoint(f.GetNormal(), 0, 0, 1);
    f.Flip();
    // Flip leaves the cache: the old normal until Reset.
    ExpectPoint(f.GetNormal(), 0, 0, 1);
    f.Reset();
    ExpectPoint(f.GetNormal(), 0, 0, -1);
}

TEST(Facet, CornersOnOneLine)
{
    // found is the expected return value of FindMiddleVertex and middle the corner index it gives,
    // with -1 for none.
    struct Case
    {
        CPoint3D a, b, c;
        bool degenerate;
        int found, middle;
    };
    const Case cases[] = {
        // P0-P1 longest: the middle is P2.
        {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, true, 1, 2},
        // P1-P2 longest: the middle is P0.
        {{1, 0, 0}, {0, 0, 0}, {2, 0, 0}, true, 1, 0},
        // P2-P0 longest: the middle is P1.
        {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}, true, 1, 1},
        // Coincident corners: degenerate, but no middle corner.
        {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, true, 0, -1},
        // A real triangle.
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, false, 0, -1},
    };
    for (const Case& c : cases)
    {
        CFacet3D f = Make(c.a, c.b, c.c);
        // Starts at -1, so the rows without a middle corner also check that no index is left
        // behind when the result is 0.
        int middle = -1;
        EXPECT_EQ(f.IsDegenerate(), c.degenerate);
        EXPECT_EQ(f.FindMiddleVertex(&middle), c.found);
        EXPECT_EQ(middle, c.middle);
    }
    // Corners on one line but apart have a zero normal, as (2,0,0) x (1,0,0) = 0, without any two
    // of them coinciding. The two queries therefore tell the two kinds of degenerate facet apart.
    EXPECT_TRUE(Make({0, 0, 0}, {2, 0, 0}, {1, 0, 0}).HasZeroNormal());
    EXPECT_FALSE(Make({0, 0, 0}, {2, 0, 0}, {1, 0, 0}).HasCoincidentVertices());
}

TEST(Facet, RayHitsInsideEdgesAndCornersOnly)
{
    struct Case
    {
        CPoint3D origin, direction;
        int hit;
        CPoint3D at;
    };
    // Makes (s, s, 0) a direction of length 1, like the others in the table.
    const double s = 1 / std::sqrt(2.0);
    const Case cases[] = {
        {{0.2, 0.2, 5}, {0, 0, -1}, 1, {0.2, 0.2, 0}},
        {{0.2, 0.2, 5}, {0, 0, 1}, 0, {}},
        // Through a corner and through the middle of an edge.
        {{0, 0, 5}, {0, 0, -1}, 1, {0, 0, 0}},
        {{0.5, 0.5, 5}, {0, 0, -1}, 1, {0.5, 0.5, 0}},
        {{0.6, 0.6, 5}, {0, 0, -1}, 0, {}},
        // Parallel to the plane.
        {{0.2, 0.2, 0}, {s, s, 0}, 0, {}},
        // Far away and aimed past the facet: rejected by the sphere around it.
        {{100, 100, 100}, {0, 0, -1}, 0, {}},
    };
    for (const Case& c : cases)
    {
        // The facet covers x >= 0, y >= 0, x + y <= 1 at z = 0. So (0.5, 0.5) lies on the slanted
        // edge and counts as a hit, while (0.6, 0.6) sums to 1.2 and misses. It is rebuilt for
        // each row, so nothing cached carries over.
        CFacet3D f = Make({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        CPoint3D h;
        EXPECT_EQ(f.RayHits(c.origin, c.direction, &h), c.hit);
        // The call without an output point must give the same answer as the one with it.
        EXPECT_EQ(f.RayHits(c.origin, c.direction), c.hit == 1);
        if (c.hit)
            ExpectPoint(h, c.at.x, c.at.y, c.at.z);
    }
}

TEST(Facet, RoundingAndSameness)
{
    CFacet3D f = Make({1.26, -1.26, -1.24}, {2.5, -2.5, 0.25}, {0, 0, 0});
    // Each coordinate goes to the nearest multiple of the step: 1.26 / 0.5 = 2.52 gives 3 steps,
    // or 1.5, and -1.24 / 0.5 = -2.48 gives -2 steps, or -1.0. The exact half 0.25 / 0.5 = 0.5
    // goes up to one step, not to the even 0.
    f.RoundVertices(0.5);
    ExpectPoint(f.p[0], 1.5, -1.5, -1.0);
    ExpectPoint(f.p[1], 2.5, -2.5, 0.5);
    // A step of 0 would make every corner undefined; the corners stay.
    f.RoundVertices(0);
    ExpectPoint(f.p[0], 1.5, -1.5, -1.0);

    CFacet3D a = Make({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // The same corners in the same cyclic order, started one corner later; the starting corner
    // must not matter.
    CFacet3D rotated = Make({1, 0, 0}, {0, 1, 0}, {0, 0, 0});
    CFacet3D other = Make({0, 0, 0}, {1, 0, 0}, {0, 1.1, 0});
    EXPECT_TRUE(a.IsSameAs(rotated));
    EXPECT_FALSE(a.IsSameAs(other));
}

TEST(Box, ToleranceOfOverlapAndContainment)
{
    CBox3D a, b, c;
    // Set starts the box at one point and Extend grows it, so a spans 0 to 1 on each axis.
    a.Set({0, 0, 0});
    a.Extend({1, 1, 1});
    b.Set({1.00005, 0, 0});
    b.Extend({2, 1, 1});
    c.Set({1.0002, 0, 0});
    c.Extend({2, 1, 1});
    // A gap of 0.00005 still counts as overlap, one of 0.0002 does not.
    EXPECT_TRUE(a.Overlaps(b));
    EXPECT_FALSE(a.Overlaps(c));
    // The overload with three numbers accepts a point 0.0005 outside the box, but the one taking a
    // CPoint3D rejects the same point. Swapping one call for the other changes the result near a
    // face.
    EXPECT_TRUE(a.Contains(1.0005, 0.5, 0.5));
    EXPECT_FALSE(a.Contains(1.002, 0.5, 0.5));
    EXPECT_FALSE(a.Contains(CPoint3D(1.0005, 0.5, 0.5)));
    CBox3D tiny;
    tiny.Set({0.000001, 0, 0});
    // The null test has a tolerance too: a box at x = 0.000001 still counts as null.
    EXPECT_TRUE(tiny.IsNull());
}

TEST(FacetList, AppendSizesAndBoundsCache)
{
    for (int n : {500, 501})
    {
        CFacetList3D source, target;
        // Facet i lies in the plane x = i, so a coordinate tells which source facet ended up at a
        // position.
        for (int i = 0; i < n; ++i)
            meshfix::AddFacet(source, {double(i), 0, 0}, {double(i), 1, 0}, {double(i), 0, 1});
        meshfix::AddFacet(target, {-1, -1, -1}, {0, 0, 0}, {0, 0, 1});
        CBox3D before;
        // Fills the bounds cache before Append. Without this call the next GetBounds would see all
        // facets and give n - 1 instead of the old maximum 0.
        target.GetBounds(&before);
        target.Append(source);
        ASSERT_EQ(target.GetSize(), n + 1);
        ExpectPoint(target.GetAt(n)->p[1], n - 1, 1, 0);
        CBox3D box;
        target.GetBounds(&box);
        EXPECT_EQ(box.maxX, 0) << "the bounds stay cached until invalidated";
        target.InvalidateCache();
        target.GetBounds(&box);
        EXPECT_EQ(box.maxX, n - 1);
        EXPECT_EQ(box.minX, -1);
    }
}

TEST(FacetList, RemoveDegenerateKeepsOrder)
{
    CFacetList3D list;
    meshfix::AddFacet(list, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    meshfix::AddFacet(list, {0, 0, 0}, {2, 0, 0}, {1, 0, 0});
    meshfix::AddFacet(list, {5, 0, 0}, {6, 0, 0}, {5, 1, 0});
    meshfix::AddFacet(list, {0, 0, 0}, {0, 0, 0}, {1, 0, 0});
    // The second facet has its corners on one line and the fourth has two equal corners, so both
    // go. The facet at x = 5 must move from index 2 to index 1.
    list.RemoveDegenerate();
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list.GetAt(1)->p[0].x, 5);
}

TEST_F(FacetListRecordTest, ReadsTheFacets)
{
    CFacetList3D list;
    // Reading replaces the content: this facet must be gone afterwards, leaving just the two from
    // the record.
    meshfix::AddFacet(list, {9, 9, 9}, {9, 9, 9}, {9, 9, 9});
    ASSERT_EQ(
        ReadRecord(FacetListRecord("v1.00", 2, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), list),
        1);
    ASSERT_EQ(list.GetSize(), 2);
    ExpectPoint(list.GetAt(1)->p[2], 7, 8, 9);
    EXPECT_TRUE(messages.empty());
    // A null file gives 0 and leaves the list as it was, unlike a refused version, which empties
    // it.
    EXPECT_EQ(list.Read(nullptr), 0);
    EXPECT_EQ(list.GetSize(), 2);
}

TEST_F(FacetListRecordTest, NewerVersionIsRefused)
{
    CFacetList3D list;
    meshfix::AddFacet(list, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(ReadRecord(FacetListRecord("v1.01", 1, {0, 0, 0, 1, 0, 0, 0, 1, 0}), list), 0);
    EXPECT_EQ(list.GetSize(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(path), std::string::npos);
    EXPECT_NE(messages[0].find("newer version"), std::string::npos);
    // The icon is one part of the type flags, so it is masked out before the comparison.
    EXPECT_EQ(types[0] & MB_ICONERROR, MB_ICONERROR);
}

// Every cut of the record, and counts the file cannot hold, give 0 and only whole facets.
TEST_F(FacetListRecordTest, TruncatedAndHostileRecords)
{
    const std::string whole = FacetListRecord("v1.00", 2, std::vector<double>(18, 1.5));
    for (size_t n = 0; n < whole.size(); ++n)
    {
        CFacetList3D list;
        EXPECT_EQ(ReadRecord(whole.substr(0, n), list), 0) << n;
        // A facet takes 9 * 8 = 72 bytes after the 13 of the header: a cut at 84 bytes holds no
        // whole facet, one at 85 holds one. The upper bound also allows a reader that drops
        // everything on failure.
        EXPECT_LE(list.GetSize(), n >= 13 + 144 ? 2 : n >= 13 + 72 ? 1 : 0);
    }
    // A negative count, one far beyond the 72 bytes of data, and the largest 32-bit value. Each
    // must fail, with at most the one facet that is present.
    for (std::int32_t count : {-1, 1000000, 0x7fffffff})
    {
        CFacetList3D list;
        EXPECT_EQ(ReadRecord(FacetListRecord("v1.00", count, std::vector<double>(9, 2.0)), list), 0) << count;
        EXPECT_LE(list.GetSize(), 1);
    }
}
