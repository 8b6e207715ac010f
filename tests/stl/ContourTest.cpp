// 3D boxes, contours and contour lists, and the contour file reader. The file fixtures are
// laid out byte by byte from the layout: an int32 contour count, then per contour the point
// list record ("v1.00" as int32 5 and five bytes, an int32 count, three doubles a point).
#include "TempDir.h"
#include "core/Transform3D.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoTolerance.h"
#include "platform/afx/MemFile.h"
#include "platform/ui/MessageBox.h"
#include "stl/ContourList3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace
{
using Points = std::vector<CPoint3D>;

// Checks the 3D box, contour and contour list classes on small shapes whose areas, normals and
// centroids can be worked out by hand. The shapes are plain point lists, closed by repeating the
// first point, and Fill copies them into a contour. For the file tests, Bytes composes a stream in
// memory that goes to Read directly, or through a temporary file to LoadFile. The two treat old
// contents differently: Read leaves them in place, while LoadFile clears the list even when it
// then fails. The ContourFile fixture catches message boxes, so the tests can also tell which
// failures are reported to the user.
void Fill(CContour3D* c, const Points& points)
{
    for (const CPoint3D& p : points)
        c->AddCopy(p);
}

const Points kUnitSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};

// Runs counterclockwise seen from +z, so AreaXY comes out positive; holes and clockwise cases go
// through Reversed.
Points Square(double x, double y, double side, double z = 0)
{
    return {{x, y, z}, {x + side, y, z}, {x + side, y + side, z}, {x, y + side, z}, {x, y, z}};
}

// The closing point is reversed along with the rest, so the result is still closed and starts at
// the same corner.
Points Reversed(Points p)
{
    return Points(p.rbegin(), p.rend());
}

// The unit square tilted by 45 degrees about the x axis.
Points Tilted()
{
    // Both the sine and the cosine of 45 degrees. The slanted side from (1, 0, 0) to (1, c, c)
    // keeps length 1, so the area stays 1 while its projection on the xy plane shrinks to c, about
    // 0.707.
    const double c = std::sqrt(0.5);
    return {{0, 0, 0}, {1, 0, 0}, {1, c, c}, {0, c, c}, {0, 0, 0}};
}

TEST(Box3D, OverlapAndContainment)
{
    CBox3D a;
    a.minX = a.minY = a.minZ = 0;
    a.maxX = a.maxY = a.maxZ = 1;
    const struct
    {
        const char* name;
        double gap;
        bool overlaps;
    } gaps[] = {{"touching", 0, true}, {"0.00005 apart", 0.00005, true}, {"0.0002 apart", 0.0002, false}};
    for (const auto& r : gaps)
    {
        SCOPED_TRACE(r.name);
        // The y and z ranges stay equal to those of a, so the gap in x alone decides. The result
        // is asked from both sides because overlap must be symmetric.
        CBox3D b = a;
        b.minX = 1 + r.gap;
        b.maxX = 2;
        EXPECT_EQ(a.Overlaps(b), r.overlaps);
        EXPECT_EQ(b.Overlaps(a), r.overlaps);
    }
    // Contains allows more slack than Overlaps: a point 0.0005 outside still counts as inside,
    // although a gap of 0.0002 already separates two boxes.
    const struct
    {
        const char* name;
        CPoint3D p;
        bool inside;
    } points[] = {
        {"inside", {0.5, 0.5, 0.5}, true},
        {"0.0005 outside a face", {1.0005, 0.5, 0.5}, true},
        {"0.002 outside a face", {0.5, 0.5, -0.002}, false},
    };
    for (const auto& r : points)
    {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(a.Contains(r.p.x, r.p.y, r.p.z), r.inside);
    }
    EXPECT_TRUE(CBox3D().IsNull());
}

TEST(Contour3D, NormalAreaAndCentroid)
{
    const double c = std::sqrt(0.5);
    const struct
    {
        const char* name;
        Points points;
        bool hasNormal;
        CPoint3D normal;
        // area is measured in the contour's own plane and is never negative in these rows. areaXY
        // is the signed area of the projection: -1 for the clockwise square, 0 for the one
        // standing in the yz plane.
        double area, areaXY;
        // The L shape is three unit squares centred at (0.5, 0.5), (1.5, 0.5) and (0.5, 1.5), so
        // each coordinate averages 2.5 / 3 = 5/6. Rows without a normal expect the origin.
        CPoint3D centroid;
    } rows[] = {
        {"unit square", kUnitSquare, true, {0, 0, 1}, 1, 1, {0.5, 0.5, 0}},
        {"clockwise square", Reversed(kUnitSquare), true, {0, 0, -1}, 1, -1, {0.5, 0.5, 0}},
        {"tilted square", Tilted(), true, {0, -c, c}, 1, c, {0.5, c / 2, c / 2}},
        {"square in the yz plane",
         {{5, 0, 0}, {5, 2, 0}, {5, 2, 2}, {5, 0, 2}, {5, 0, 0}},
         true,
         {1, 0, 0},
         4,
         0,
         {5, 1, 1}},
        {"closed triangle",
         {{0, 0, 1}, {2, 0, 1}, {0, 2, 1}, {0, 0, 1}},
         true,
         {0, 0, 1},
         2,
         2,
         {2.0 / 3, 2.0 / 3, 1}},
        {"open triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, false, {}, 0, 0.5, {0, 0, 0}},
        {"points on a line", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 0}}, false, {}, 0, 0, {0, 0, 0}},
        {"L shape",
         {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 0, 0}},
         true,
         {0, 0, 1},
         3,
         3,
         {5.0 / 6, 5.0 / 6, 0}},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        CContour3D k;
        Fill(&k, r.points);
        CPoint3D n;
        EXPECT_EQ(k.GetNormal(&n), r.hasNormal);
        // Without a normal the content of n is not checked. The open triangle is such a row: no
        // normal and area 0, yet AreaXY still gives 0.5.
        if (r.hasNormal)
        {
            EXPECT_NEAR(n.ManhattanDistance(r.normal), 0, 1e-12);
        }
        EXPECT_NEAR(k.GetArea(), r.area, 1e-12);
        EXPECT_NEAR(k.AreaXY(), r.areaXY, 1e-12);
        CPoint3D centroid;
        k.GetCentroid(&centroid);
        EXPECT_NEAR(centroid.ManhattanDistance(r.centroid), 0, 1e-12);

        // A reversed copy has the same area and the opposite normal.
        CContour3D back;
        back.Copy(k);
        back.Reverse();
        EXPECT_NEAR(back.GetArea(), r.area, 1e-12);
        EXPECT_NEAR(back.AreaXY(), -r.areaXY, 1e-12);
        CPoint3D m;
        if (back.GetNormal(&m))
        {
            EXPECT_NEAR(m.ManhattanDistance(CPoint3D() - n), 0, 1e-12);
        }
    }
}

// The centroid and the box are asked for once before the transform, so that a result stored then
// and wrongly kept would show up afterwards.
TEST(Contour3D, InvalidateDropsEveryCache)
{
    CContour3D k;
    Fill(&k, kUnitSquare);
    CPoint3D before;
    k.GetCentroid(&before);
    CBox3D box;
    k.GetBounds(&box);
    CTransform3D t;
    // The steps apply in call order: the centroid (0.5, 0.5, 0) moves to (10.5, 20.5, 30), and the
    // quarter turn about x takes (x, y, z) to (x, -z, y), giving (10.5, -30, 20.5).
    t.Translate(10, 20, 30, false);
    t.RotateX(std::numbers::pi / 2, false);
    // The result is the number of points moved, with the closing point counted.
    EXPECT_EQ(k.Transform(t), 5);
    CPoint3D after, n;
    k.GetCentroid(&after);
    EXPECT_NEAR(after.ManhattanDistance(CPoint3D(10.5, -30, 20.5)), 0, 1e-12)
        << "a transformed contour keeps no old centroid";
    ASSERT_TRUE(k.GetNormal(&n));
    EXPECT_NEAR(n.ManhattanDistance(CPoint3D(0, -1, 0)), 0, 1e-12);
    // box still holds the extent from before the transform. A minZ of 20 shows that GetBounds
    // overwrites it; merging would have left 0.
    k.GetBounds(&box);
    EXPECT_NEAR(box.minZ, 20, 1e-12);
    EXPECT_NEAR(box.maxZ, 21, 1e-12);
    EXPECT_NEAR(k.GetArea(), 1, 1e-12);
}

TEST(Contour3D, PointsOnEdgesInsideAndOutside)
{
    CContour3D l;
    // An L with a foot 2 wide and 1 high and an upright 1 wide and 2 high. The notch is the square
    // from (1, 1) to (2, 2): inside the bounding box but outside the contour.
    Fill(&l, {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 0, 0}});
    const struct
    {
        const char* name;
        CPoint3D q;
        bool onEdge, inside;
    } rows[] = {
        {"inside the foot", {1.5, 0.5, 0}, false, true}, {"in the notch", {1.5, 1.5, 0}, false, false},
        {"on an edge", {2, 0.5, 0}, true, false},        {"at a corner", {1, 1, 0}, true, false},
        {"far away", {-5, 9, 0}, false, false},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(l.IsPointOnEdge(r.q), r.onEdge);
        EXPECT_EQ(l.ContainsPoint(r.q, false), r.inside);
        // The second argument is the answer for points on the boundary only; it must not change
        // the result for points clearly inside or outside.
        EXPECT_EQ(l.ContainsPoint(r.q, true), r.inside || r.onEdge) << "the boundary takes the value passed";
    }
    CContour3D small, touching, reversed;
    Fill(&small, Square(0.2, 0.2, 0.5));
    // Shares the corner (0, 0) and runs along two sides of the L, so it is refused although none
    // of it lies outside.
    Fill(&touching, Square(0, 0, 0.5));
    Fill(&reversed, Reversed(Square(0.2, 0.2, 0.5)));
    EXPECT_TRUE(l.ContainsContour(small));
    EXPECT_TRUE(l.ContainsContour(reversed));
    EXPECT_FALSE(l.ContainsContour(touching)) << "points on the edges count as outside";
    EXPECT_FALSE(small.ContainsContour(l));
}

// A vertex counts as collinear when it lies on the line between its two neighbours. In the last
// row (0.05, 0, 0) does lie on a side, but it is too near the previous point to be reported.
TEST(Contour3D, CollinearVerticesCloseAndCurves)
{
    const struct
    {
        const char* name;
        Points points;
        bool collinear;
    } rows[] = {
        {"square", kUnitSquare, false},
        {"a corner on a side", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}, true},
        // the closing point is tested against points count - 2 and 1
        {"the start on a side", {{1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}, {1, 0, 0}}, true},
        {"closer than 0.1", {{0, 0, 0}, {0.05, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 0, 0}}, false},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        CContour3D k;
        Fill(&k, r.points);
        EXPECT_EQ(k.HasCollinearVertex(), r.collinear);
    }
    CContour3D open;
    Fill(&open, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    open.Close();
    EXPECT_EQ(open.GetSize(), 4);
    // Closing twice must not add a second copy of the first point.
    open.Close();
    EXPECT_EQ(open.GetSize(), 4);

    GeoToleranceScope scope;
    CContour3D side;
    // The contour lies in the plane y = 7. ToCurveXZ drops y and uses z as the curve's second
    // coordinate, so point 2, (3, 7, 5), becomes (3, 5).
    Fill(&side, {{1, 7, 2}, {3, 7, 2}, {3, 7, 5}, {1, 7, 2}});
    CCadObject e;
    side.ToCurveXZ(&e);
    CVertexList v;
    ASSERT_TRUE(e.GetPolylineVertices(&v));
    ASSERT_EQ(v.GetSize(), 4);
    EXPECT_EQ(v.GetAt(2)->x, 3);
    EXPECT_EQ(v.GetAt(2)->y, 5);
    CCadObject none;
    CContour3D one;
    // One point makes no curve, and the object is left without geometry.
    Fill(&one, {{1, 2, 3}});
    one.ToCurveXY(&none);
    EXPECT_EQ(none.GetGeometry(1), nullptr);
}

TEST(ContourList3D, SortFacingAndSimpleOuters)
{
    CContourList3D list;
    // Sides 2, 1, root 3 and root 2 give areas 4, 1, 3 and 2, so the list starts unsorted in both
    // directions. Rounding in the helper below absorbs the error of squaring the roots.
    for (double side : {2.0, 1.0, std::sqrt(3.0), std::sqrt(2.0)})
        Fill(list.AddNew(), Square(0, 0, side));
    const auto areas = [&]
    {
        std::vector<int> a;
        for (const auto& c : list)
            a.push_back(static_cast<int>(std::lround(c->GetArea())));
        return a;
    };
    list.Sort(0);
    EXPECT_EQ(areas(), (std::vector<int>{4, 3, 2, 1}));
    list.Sort(1);
    EXPECT_EQ(areas(), (std::vector<int>{1, 2, 3, 4}));

    CContourList3D facing;
    Fill(facing.AddNew(), kUnitSquare);
    Fill(facing.AddNew(), Reversed(kUnitSquare));
    // All points lie on one line, so this contour has no normal to compare with a direction.
    Fill(facing.AddNew(), {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 0}});
    facing.KeepFacing(CPoint3D(0, 0, 0));
    EXPECT_EQ(facing.GetSize(), 3) << "a zero direction keeps all";
    facing.KeepFacing(CPoint3D(0, 0, -1));
    ASSERT_EQ(facing.GetSize(), 2) << "contours without a normal stay";
    EXPECT_LT(facing.GetAt(0)->AreaXY(), 0);

    // An outer square with one hole and a separate square: only the separate one moves.
    CContourList3D nest, out;
    Fill(nest.AddNew(), Square(0, 0, 10));
    Fill(nest.AddNew(), Square(20, 0, 3));
    // The hole runs against its outer square. Both must stay behind in nest, since an outer with a
    // hole is not a simple one.
    Fill(nest.AddNew(), Reversed(Square(2, 2, 4)));
    nest.ExtractSimpleOuters(&out);
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_NEAR(out.GetAt(0)->GetArea(), 9, 1e-12);
    EXPECT_EQ(nest.GetSize(), 2);
    CContourList3D single, out2;
    Fill(single.AddNew(), Square(0, 0, 1));
    single.ExtractSimpleOuters(&out2);
    // Contours are moved, not copied: the source list ends up empty.
    EXPECT_EQ(single.GetSize(), 0);
    EXPECT_EQ(out2.GetSize(), 1);
}

// Builds file content piece by piece. Every call returns the object itself, so a record reads as
// one chain, and wrong counts can be put in by hand with I32.
struct Bytes
{
    std::string b;
    // Lowest byte first: 5 becomes 05 00 00 00. The shift works on the unsigned value, so -1 gives
    // four FF bytes.
    Bytes& I32(std::int32_t v)
    {
        for (int k = 0; k < 4; ++k)
            b.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF));
        return *this;
    }
    // memcpy takes the bit pattern of the double unchanged; a cast would convert the value
    // instead.
    Bytes& F64(double v)
    {
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int k = 0; k < 8; ++k)
            b.push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
        return *this;
    }
    // The length goes first and no terminating zero is stored.
    Bytes& Text(const char* s)
    {
        I32(static_cast<std::int32_t>(std::strlen(s)));
        b += s;
        return *this;
    }
    // A closed square takes 4 + 5 bytes for the version, 4 for the count and 5 * 24 for the
    // points, 133 in all.
    Bytes& Contour(const Points& points, const char* version = "v1.00")
    {
        Text(version).I32(static_cast<std::int32_t>(points.size()));
        for (const CPoint3D& p : points)
            F64(p.x).F64(p.y).F64(p.z);
        return *this;
    }
};

class ContourFile : public ::testing::Test
{
protected:
    ContourFile()
    {
        // The handler holds a pointer to the fixture, so the destructor has to remove it; a later
        // message would otherwise reach a destroyed object.
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                shown.push_back(text.str());
                return IDOK;
            });
    }
    ~ContourFile() override { SetMessageBoxHandler({}); }
    std::vector<std::string> shown;
};

// Four root sections as the wing files hold them.
Bytes FourSections()
{
    // Section i has side 1 + i, starts at x = i and lies at height 0.5 * i, so a mix-up in order
    // or coordinates shows. The whole is 4 + 4 * 133 = 536 bytes.
    Bytes b;
    b.I32(4);
    for (int i = 0; i < 4; ++i)
        b.Contour(Square(i, 0, 1 + i, 0.5 * i));
    return b;
}

TEST_F(ContourFile, ReadsEveryContour)
{
    TempDir dir;
    WriteWholeFile(dir.file("Root_wf0.pol"), FourSections().b);
    CContourList3D list;
    Fill(list.AddNew(), kUnitSquare);
    ASSERT_EQ(list.LoadFile(dir.file("Root_wf0.pol").c_str()), 1);
    ASSERT_EQ(list.GetSize(), 4) << "the old contours go";
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_EQ(list.GetAt(i)->GetSize(), 5);
        // Point 2 is the corner opposite the start: x = i + (1 + i). Section 3 gives (7, 4, 1.5)
        // and area 16.
        EXPECT_EQ(*list.GetAt(i)->GetAt(2), CPoint3D(2 * i + 1, 1 + i, 0.5 * i));
        EXPECT_NEAR(list.GetAt(i)->GetArea(), (1 + i) * (1 + i), 1e-12);
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(ContourFile, MissingFileIsReported)
{
    TempDir dir;
    CContourList3D list;
    Fill(list.AddNew(), kUnitSquare);
    EXPECT_EQ(list.LoadFile(dir.file("none.pol").c_str()), 0);
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(ContourFile, NewerContourEndsTheReading)
{
    Bytes b;
    b.I32(3).Contour(kUnitSquare).Contour(kUnitSquare, "v1.01").Contour(kUnitSquare);
    TempDir dir;
    WriteWholeFile(dir.file("newer.pol"), b.b);
    CContourList3D list;
    // A result of 1 does not mean that every contour was read: the second is refused, the third is
    // never reached, and the user gets one message naming the file.
    EXPECT_EQ(list.LoadFile(dir.file("newer.pol").c_str()), 1);
    ASSERT_EQ(list.GetSize(), 2) << "the refused contour stays, empty";
    EXPECT_EQ(list.GetAt(0)->GetSize(), 5);
    EXPECT_EQ(list.GetAt(1)->GetSize(), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("newer.pol"), std::string::npos) << shown[0];
}

// Damaged data is signalled by the result and the flag, with no message box, unlike a missing file
// or a newer version. Reading is all or nothing: in the row that promises two contours, the
// complete first one is not appended either. In the huge point count row, 2^30 points would need
// 24 GiB while only eight bytes follow.
TEST_F(ContourFile, BadCountsReadNothing)
{
    const struct
    {
        const char* name;
        Bytes bytes;
    } rows[] = {
        {"negative count", Bytes().I32(-1).Contour(kUnitSquare)},
        {"huge count", Bytes().I32(std::numeric_limits<std::int32_t>::max()).Contour(kUnitSquare)},
        {"more contours than stored", Bytes().I32(2).Contour(kUnitSquare)},
        {"negative point count", Bytes().I32(1).Text("v1.00").I32(-5)},
        {"huge point count", Bytes().I32(1).Text("v1.00").I32(1 << 30).F64(1)},
        {"negative text length", Bytes().I32(1).I32(-3)},
        {"empty", Bytes()},
    };
    TempDir dir;
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        CMemFile f(reinterpret_cast<const BYTE*>(r.bytes.b.data()), static_cast<UINT>(r.bytes.b.size()));
        CContourList3D list;
        Fill(list.AddNew(), kUnitSquare);
        bool damaged = false;
        EXPECT_EQ(list.Read(&f, &damaged), 0);
        EXPECT_TRUE(damaged);
        EXPECT_EQ(list.GetSize(), 1) << "nothing appended";
        WriteWholeFile(dir.file("bad.pol"), r.bytes.b);
        EXPECT_EQ(list.LoadFile(dir.file("bad.pol").c_str()), 0);
        EXPECT_EQ(list.GetSize(), 0);
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(ContourFile, EveryTruncationReadsNothing)
{
    const std::string whole = FourSections().b;
    // Cuts at every length from 0 to 535, including those exactly between two contours, where only
    // the leading count tells that more should follow.
    for (size_t n = 0; n < whole.size(); ++n)
    {
        CMemFile f(reinterpret_cast<const BYTE*>(whole.data()), static_cast<UINT>(n));
        CContourList3D list;
        bool damaged = false;
        ASSERT_EQ(list.Read(&f, &damaged), 0) << n;
        EXPECT_TRUE(damaged) << n;
        EXPECT_EQ(list.GetSize(), 0) << n;
    }
    // The uncut data must read well, or the failures above would prove nothing. The damage flag is
    // optional.
    CMemFile f(reinterpret_cast<const BYTE*>(whole.data()), static_cast<UINT>(whole.size()));
    CContourList3D list;
    EXPECT_EQ(list.Read(&f), 1);
    EXPECT_EQ(list.GetSize(), 4);
}
} // namespace
