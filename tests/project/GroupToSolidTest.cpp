// A 3D group's parts, triangle lists, strips and fans collected into one STL solid.
#include "elements/GroupToSolid.h"

#include "elements/Group3D.h"
#include "stl/StlFile.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
using Triangle = std::array<int, 3>;

// Point k lies at x = k, so a facet's corners name the points they came from.
CPolyline3D* AddLine(CGroup3D& g, int mode, int count, int flip)
{
    CPolyline3D* line = g.polylines.AddNew();
    line->mode = mode;
    line->flip = flip;
    // The height k * k differs from x from the third point on, so a check on y shows that whole
    // points were carried over and not x alone.
    for (int k = 0; k < count; ++k)
        line->vertices.Add(k, k * k, 1);
    return line;
}

// Only the x of each corner is read, in stored order. The comparison is therefore strict about the
// starting corner: {0, 1, 2} and {1, 2, 0} count as different although they turn the same way.
std::vector<Triangle> TrianglesOf(const CStlSolid& s)
{
    std::vector<Triangle> out;
    for (const auto& f : s.facets)
        out.push_back(
            {static_cast<int>(f->p[0].x), static_cast<int>(f->p[1].x), static_cast<int>(f->p[2].x)});
    return out;
}
} // namespace

TEST(GroupToSolid, TrianglesOfEachKind)
{
    struct Case
    {
        const char* what;
        int mode, count, flip;
        std::vector<Triangle> expected;
    };
    // A strip of n points gives n - 2 triangles from points k, k + 1, k + 2, and odd k exchanges
    // the first two to keep the orientation: k = 1 gives {2, 1, 3}. Flag 0 exchanges them once
    // more, so the same triangle becomes {1, 2, 3}. A fan keeps point 0 as a corner of each
    // triangle.
    const Case cases[] = {
        {"strip of 5", 1, 5, 1, {{0, 1, 2}, {2, 1, 3}, {2, 3, 4}}},
        {"strip of point pairs", 3, 4, 1, {{0, 1, 2}, {2, 1, 3}}},
        {"list of 6", 0, 6, 1, {{0, 1, 2}, {3, 4, 5}}},
        {"list of 7: the seventh dropped", 0, 7, 1, {{0, 1, 2}, {3, 4, 5}}},
        {"list of 8: two dropped", 0, 8, 1, {{0, 1, 2}, {3, 4, 5}}},
        {"list of 2", 0, 2, 1, {}},
        {"fan of 5", 2, 5, 1, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}},
        {"strip of 2", 1, 2, 1, {}},
        {"unknown kind", 7, 6, 1, {}},
        // Orientation flag 0: the first two corners of every triangle exchanged.
        {"strip of 5, flag 0", 1, 5, 0, {{1, 0, 2}, {1, 2, 3}, {3, 2, 4}}},
        {"list of 6, flag 0", 0, 6, 0, {{1, 0, 2}, {4, 3, 5}}},
        {"fan of 4, flag 0", 2, 4, 0, {{1, 0, 2}, {2, 0, 3}}},
    };
    for (const Case& c : cases)
    {
        CGroup3D g;
        AddLine(g, c.mode, c.count, c.flip);
        CStlFile target;
        // The result is 1 and a solid is added even where no triangle comes out, as with two
        // points or an unknown mode.
        EXPECT_EQ(AddGroupAsSolid(&target, &g, FALSE), 1) << c.what;
        ASSERT_EQ(target.solids.GetSize(), 1) << c.what;
        EXPECT_EQ(TrianglesOf(*target.solids.GetAt(0)), c.expected) << c.what;
    }
}

TEST(GroupToSolid, PartsFirstThenEveryPolylineIntoOneNewSolid)
{
    CGroup3D g;
    // Corners at 10 to 12 cannot be mistaken for polyline points, which here run from 0 to 3.
    CPart3D* part = g.parts.AddNew();
    CFacet3D* f = part->facets.AddNew();
    f->p[0] = {10, 0, 0};
    f->p[1] = {11, 0, 0};
    f->p[2] = {12, 0, 0};
    AddLine(g, 0, 3, 1);
    AddLine(g, 2, 4, 1);
    // The y and z of a point ride along, and so does its flag.
    g.polylines.GetAt(0)->vertices.GetAt(1)->flag = 1;

    CStlFile target;
    // A solid already in the target must stay first and empty; the group's facets go into a new
    // one behind it.
    target.solids.AddNew()->name = "Before";
    EXPECT_EQ(AddGroupAsSolid(&target, &g, FALSE), 1);
    ASSERT_EQ(target.solids.GetSize(), 2);
    EXPECT_EQ(target.solids.GetAt(0)->facets.GetSize(), 0);
    const CStlSolid& s = *target.solids.GetAt(1);
    EXPECT_EQ(TrianglesOf(s), (std::vector<Triangle>{{10, 11, 12}, {0, 1, 2}, {0, 1, 2}, {0, 2, 3}}));
    // Facet 0 comes from the part and facet 1 from the list, so its corner 1 is the flagged point
    // 1.
    EXPECT_EQ(s.facets.GetAt(1)->p[1].y, 1);
    EXPECT_EQ(s.facets.GetAt(1)->p[1].flag, 1);
    // Facet 3 is the fan's second triangle {0, 2, 3}; its last corner is point 3, with y = 3 * 3 =
    // 9.
    EXPECT_EQ(s.facets.GetAt(3)->p[2].y, 9);
    // The part keeps its own triangle.
    EXPECT_EQ(part->facets.GetSize(), 1);
}

TEST(GroupToSolid, NothingToConvert)
{
    CStlFile target;
    CGroup3D g;
    // A null target or group counts as nothing to do: the result is still 1 and no solid is added.
    EXPECT_EQ(AddGroupAsSolid(nullptr, &g, TRUE), 1);
    EXPECT_EQ(AddGroupAsSolid(&target, nullptr, TRUE), 1);
    EXPECT_EQ(target.solids.GetSize(), 0);
    // An empty group still gives its (empty) solid.
    EXPECT_EQ(AddGroupAsSolid(&target, &g, TRUE), 1);
    ASSERT_EQ(target.solids.GetSize(), 1);
    EXPECT_EQ(target.solids.GetAt(0)->facets.GetSize(), 0);
}

TEST(GroupToSolid, SwapPointsExchangesCoordinatesAndFlag)
{
    CPoint3D a(1, 2, 3), b(4, 5, 6);
    a.flag = 1;
    SwapPoints3D(&a, &b);
    // The flags need their own checks because equality has to ignore them: b ends with flag 1 and
    // still equals a fresh point.
    EXPECT_EQ(a, CPoint3D(4, 5, 6));
    EXPECT_EQ(a.flag, 0);
    EXPECT_EQ(b, CPoint3D(1, 2, 3));
    EXPECT_EQ(b.flag, 1);
    // With one pointer null the call must leave the other point as it was.
    SwapPoints3D(&a, nullptr);
    EXPECT_EQ(a, CPoint3D(4, 5, 6));
}
