// Intersection tests: segments against segments and planes, facets against planes and
// facets, rays and lines against facets, and points and segments against facets.
#include "stl/FacetList3D.h"
#include "stl/Intersect3D.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Runs tables of named cases through the intersection functions and facet queries, comparing the
// result code first and the points after it. The code is checked with a fatal assertion where
// later lines depend on it, so a wrong count ends the test before a missing point is read. The
// expected values also fix the conventions callers rely on: when touching counts as a hit, which
// way a ray or line extends, and which outputs stay unwritten.
CFacet3D Facet(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
{
    CFacet3D f;
    f.p[0] = a;
    f.p[1] = b;
    f.p[2] = c;
    return f;
}

TEST(Intersect3D, SegmentAgainstSegment)
{
    // A marker that is no row's intersection point. Both outputs start with it, so a row expecting
    // none checks that the function left that output alone.
    const CPoint3D none(-99, -99, -99);
    // The result is the number of points written, but 2 does not imply an overlap with length:
    // when the second segment ends on the first, or is itself a point on it, the same point comes
    // back twice. For collinear segments the points may follow the direction of the second one, as
    // in the row that gives x = 3 before x = 1.
    const struct
    {
        const char* name;
        CPoint3D a, b, c, d;
        int result;
        CPoint3D x1, x2;
    } rows[] = {
        {"crossing", {0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, 1, {1, 0, 0}, none},
        {"crossing at the second end", {0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 0, 0}, 2, {1, 0, 0}, {1, 0, 0}},
        {"apart", {0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 2, 0}, 0, none, none},
        {"collinear overlapping", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, 2, {1, 0, 0}, {2, 0, 0}},
        {"collinear touching", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}, 1, {1, 0, 0}, none},
        {"collinear apart", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0, none, none},
        {"collinear, one inside the other",
         {0, 0, 0},
         {4, 0, 0},
         {3, 0, 0},
         {1, 0, 0},
         2,
         {3, 0, 0},
         {1, 0, 0}},
        // parallel directions project onto (y, z), where an offset along x is invisible
        {"parallel, offset along x", {0, 0, 0}, {0, 2, 0}, {1, 0, 0}, {1, 2, 0}, 0, none, none},
        {"parallel, offset along z", {0, 0, 0}, {2, 0, 0}, {0, 0, 1}, {2, 0, 1}, 0, none, none},
        {"collinear along z", {0, 0, 0}, {0, 0, 2}, {0, 0, 1}, {0, 0, 3}, 2, {0, 0, 1}, {0, 0, 2}},
        {"collinear along z, apart", {0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, 0, none, none},
        {"a point on a segment", {1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {2, 0, 0}, 1, {1, 0, 0}, none},
        {"a point beside a segment", {1, 1, 0}, {1, 1, 0}, {0, 0, 0}, {2, 0, 0}, 0, none, none},
        {"a point on the line, outside", {3, 0, 0}, {3, 0, 0}, {0, 0, 0}, {2, 0, 0}, 0, none, none},
        {"a segment through a point", {0, 0, 0}, {0, 0, 2}, {0, 0, 1}, {0, 0, 1}, 2, {0, 0, 1}, {0, 0, 1}},
        {"a point beside a vertical segment", {0, 0, 0}, {0, 0, 2}, {0, 1, 1}, {0, 1, 1}, 0, none, none},
        {"a point above a vertical segment", {0, 0, 0}, {0, 0, 2}, {0, 0, 3}, {0, 0, 3}, 0, none, none},
        {"two equal points", {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, 1, {1, 2, 3}, none},
        {"two points apart", {1, 2, 3}, {1, 2, 3}, {1, 2, 4}, {1, 2, 4}, 0, none, none},
        {"crossing in a tilted plane", {0, 0, 0}, {2, 2, 2}, {2, 0, 0}, {0, 2, 2}, 1, {1, 1, 1}, none},
    };
    for (const auto& r : rows)
    {
        // Adds the row name to any failure message below, as the assertions themselves are the
        // same for every row.
        SCOPED_TRACE(r.name);
        CPoint3D x1 = none, x2 = none;
        ASSERT_EQ(SegmentIntersect(r.a, r.b, r.c, r.d, &x1, &x2), r.result);
        EXPECT_EQ(x1, r.x1);
        EXPECT_EQ(x2, r.x2);
    }
}

TEST(Intersect3D, SegmentAgainstPlane)
{
    // The plane z = 1, given by a point on it and a normal of length 2, so the function must not
    // rely on a unit normal. The segment from z = 0 to z = 4 crosses a quarter of the way along,
    // at (0, 0, 1).
    const CPoint3D v(0, 0, 1), n(0, 0, 2);
    // An end lying on the plane gives a point, but a segment lying wholly in the plane gives none,
    // just like a parallel one beside it.
    const struct
    {
        const char* name;
        CPoint3D p, q;
        int points;
        CPoint3D at;
    } rows[] = {
        {"through", {0, 0, 0}, {0, 0, 4}, 1, {0, 0, 1}},
        {"ending on it", {3, 0, 0}, {3, 0, 1}, 1, {3, 0, 1}},
        {"short of it", {0, 0, 0}, {0, 0, 0.999}, 0, {}},
        {"parallel", {0, 0, 0}, {5, 0, 0}, 0, {}},
        {"in it", {0, 0, 1}, {5, 0, 1}, 0, {}},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        CPointList3D list;
        IntersectSegmentWithPlane(r.p, r.q, v, n, &list);
        // Fatal, because GetAt(0) below needs the point to be there.
        ASSERT_EQ(list.GetSize(), r.points);
        if (r.points)
        {
            EXPECT_EQ(*list.GetAt(0), r.at);
        }
    }
    CPointList3D dup;
    // Five points with three distinct places, 0, 1 and 2: the value 1 + 5e-8 is close enough to 1
    // to count as its duplicate.
    for (double x : {0.0, 1.0, 0.0, 1.0 + 5e-8, 2.0})
        dup.Add(x, 0, 0);
    CPointList3D two;
    // Copied before the first removal, which changes its list in place, so that both functions
    // start from the same five points.
    two.Copy(dup);
    RemoveDuplicatePoints(&dup);
    EXPECT_EQ(dup.GetSize(), 3);
    RemoveDuplicatePointsKeepTwo(&two);
    EXPECT_EQ(two.GetSize(), 3);
    CPointList3D three;
    // Three equal points and a different one: two of the four may go, and then the list must stay
    // at two.
    for (double x : {0.0, 0.0, 0.0, 1.0})
        three.Add(x, 0, 0);
    RemoveDuplicatePointsKeepTwo(&three);
    EXPECT_EQ(three.GetSize(), 2) << "stops at two points";
}

TEST(Intersect3D, FacetAgainstPlaneAndFacet)
{
    CFacet3D tri = Facet({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    CPoint3D x1, x2;
    // The plane x = 1 cuts the bottom edge at (1, 0, 0) and the slanted edge x + y = 2 at (1, 1,
    // 0).
    ASSERT_EQ(FacetPlaneSection(tri, {1, 0, 0}, {1, 0, 0}, &x1, &x2), 1);
    EXPECT_EQ(x1, CPoint3D(1, 0, 0));
    EXPECT_EQ(x2, CPoint3D(1, 1, 0));
    // The plane x + y = 0 meets the triangle at the origin alone. One touching point is not a
    // section, so the result is 0.
    EXPECT_EQ(FacetPlaneSection(tri, {0, 0, 0}, {1, 1, 0}, &x1, &x2), 0) << "through a corner only";
    EXPECT_EQ(FacetPlaneSection(tri, {0, 0, 5}, {0, 0, 1}, &x1, &x2), 0);

    // In the piercing row two edges run from z = -1 to z = 1 and cross z = 0 halfway, at x = 0.75
    // and x = 0.25, both inside the other facet. In the last row the same cut lies between x = 4.5
    // and 5.5, beyond the triangle's reach of 2, so crossing planes alone are not enough.
    const struct
    {
        const char* name;
        CFacet3D b;
        int result;
        CPoint3D x1, x2;
    } rows[] = {
        {"piercing", Facet({0.5, 0.5, -1}, {1, 0.5, 1}, {0, 0.5, 1}), 1, {0.25, 0.5, 0}, {0.75, 0.5, 0}},
        {"parallel planes", Facet({0, 0, 1}, {2, 0, 1}, {0, 2, 1}), 0, {}, {}},
        {"boxes 0.0002 apart", Facet({0, 0, 0.0002}, {2, 0, 1}, {0, 2, 1}), 0, {}, {}},
        {"planes crossing beside it", Facet({5, 0.5, -1}, {6, 0.5, 1}, {4, 0.5, 1}), 0, {}, {}},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        // Fresh copies for each row, so a normal cached during one call cannot reach the next.
        CFacet3D a = tri, b = r.b;
        CPoint3D y1, y2;
        ASSERT_EQ(FacetFacetIntersect(a, b, &y1, &y2), r.result);
        if (r.result)
        {
            EXPECT_NEAR(y1.ManhattanDistance(r.x1), 0, 1e-12);
            EXPECT_NEAR(y2.ManhattanDistance(r.x2), 0, 1e-12);
        }
    }
}

TEST(Intersect3D, RaysAndLinesAgainstAFacet)
{
    CFacet3D f = Facet({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // A ray runs forward from its origin only, and one lying in the facet's plane is a miss even
    // where it passes over the facet.
    const struct
    {
        const char* name;
        CPoint3D origin, direction;
        int hit;
    } rays[] = {
        {"down onto it", {0.2, 0.2, 5}, {0, 0, -1}, 1},  {"up away from it", {0.2, 0.2, 5}, {0, 0, 1}, 0},
        {"through a corner", {1, 0, 5}, {0, 0, -1}, 1},  {"beside it", {0.6, 0.6, 5}, {0, 0, -1}, 0},
        {"along its plane", {-1, 0.2, 0}, {1, 0, 0}, 0},
    };
    for (const auto& r : rays)
    {
        SCOPED_TRACE(r.name);
        CPoint3D h;
        EXPECT_EQ(f.RayHits(r.origin, r.direction, &h), r.hit);
        if (r.hit)
        {
            EXPECT_NEAR(h.z, 0, 1e-12);
        }
    }
    // Unlike a ray, a line extends past both of its points: the pair at z = 5 and z = 2 still hits
    // at z = 0. The slanted one crosses halfway, at (0.25, 0.25, 0).
    const struct
    {
        const char* name;
        CPoint3D a, b;
        int hit;
        CPoint3D at;
    } lines[] = {
        {"both points above", {0.2, 0.3, 5}, {0.2, 0.3, 2}, 1, {0.2, 0.3, 0}},
        {"slanted", {0, 0, 1}, {0.5, 0.5, -1}, 1, {0.25, 0.25, 0}},
        {"beside", {0.9, 0.9, 1}, {0.9, 0.9, -1}, 0, {}},
        {"parallel", {0, 0, 1}, {1, 0, 1}, 0, {}},
    };
    for (const auto& r : lines)
    {
        SCOPED_TRACE(r.name);
        CPoint3D h;
        EXPECT_EQ(f.LineHits(r.a, r.b, &h), r.hit);
        if (r.hit)
        {
            EXPECT_NEAR(h.ManhattanDistance(r.at), 0, 1e-12);
        }
    }
    // Two facets above each other and a third off to the side. The line through (0.1, 0.1) is
    // given by two points below them all, yet must hit the first two.
    CFacetList3D list;
    *list.AddNew() = f;
    *list.AddNew() = Facet({0, 0, 3}, {1, 0, 3}, {0, 1, 3});
    *list.AddNew() = Facet({5, 5, 3}, {6, 5, 3}, {5, 6, 3});
    CPointList3D hits;
    EXPECT_TRUE(list.IntersectLine({0.1, 0.1, -1}, {0.1, 0.1, -2}, &hits));
    ASSERT_EQ(hits.GetSize(), 2);
    // The second hit belongs to the facet at z = 3, the second in the list.
    EXPECT_EQ(*hits.GetAt(1), CPoint3D(0.1, 0.1, 3));
    EXPECT_FALSE(list.IntersectLine({9, 9, 0}, {9, 9, 1}, &hits));
}

TEST(Intersect3D, PointsAndSegmentsOnAFacet)
{
    CFacet3D f = Facet({0, 0, 0}, {4, 0, 0}, {0, 4, 0});
    // ContainsPoint ignores the distance from the plane: (1, 1, 2) counts as inside. A caller that
    // needs a point on the facet must ask IsPointOnPlane as well, which accepts an offset of 5e-8
    // but not one of 2.
    const struct
    {
        const char* name;
        CPoint3D p;
        bool inside, onEdge, onPlane;
    } rows[] = {
        {"inside", {1, 1, 0}, true, false, true},
        {"on the slanted edge", {2, 2, 0}, true, true, true},
        {"at a corner", {0, 0, 0}, true, true, true},
        {"outside in the plane", {3, 3, 0}, false, false, true},
        {"above, inside", {1, 1, 2}, true, false, false},
        {"just off the plane", {1, 1, 5e-8}, true, false, true},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(f.ContainsPoint(r.p), r.inside);
        EXPECT_EQ(f.IsPointOnAnyEdge(r.p), r.onEdge);
        EXPECT_EQ(f.IsPointOnPlane(r.p), r.onPlane);
    }
    int edge = -1;
    // Both ends satisfy x + y = 4, the edge from the second corner to the third, which has index
    // 1. The segment runs against that edge, so direction does not matter.
    EXPECT_TRUE(f.IsSegmentOnEdge({1, 3, 0}, {3, 1, 0}, &edge));
    EXPECT_EQ(edge, 1);
    // The edge index is optional; null is accepted.
    EXPECT_TRUE(f.IsSegmentOnEdge({0, 1, 0}, {0, 2, 0}, nullptr));
    // Each end lies on an edge, but on different ones, so the segment crosses the interior and is
    // refused.
    EXPECT_FALSE(f.IsSegmentOnEdge({1, 0, 0}, {0, 1, 0}, &edge));

    CFacet3D inner = Facet({1, 1, 0}, {2, 1, 0}, {1, 2, 0});
    CFacet3D touching = Facet({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    CFacet3D larger = Facet({-1, -1, 0}, {6, 0, 0}, {0, 6, 0});
    EXPECT_TRUE(f.ContainsFacet(inner, 1));
    // The second argument decides about contact: with 0 corners on the border are accepted, with 1
    // the same facet is refused. The inner facet passes with 1 because all its corners lie
    // strictly inside.
    EXPECT_TRUE(f.ContainsFacet(touching, 0));
    EXPECT_FALSE(f.ContainsFacet(touching, 1));
    EXPECT_FALSE(f.ContainsFacet(larger, 0));
}
} // namespace
