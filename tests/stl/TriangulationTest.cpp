// Triangulation of planar contours: the GLU runs, the own method that cuts a contour into
// pieces fanned from their centroid, the facet-outline fan and the union outlines. Seeded
// polygons with holes are checked against GEOS: the triangles' areas sum to the polygon's
// area, none lies outside it and none is without a normal.
#include "MeshFixtures.h"
#include "PolygonFixtures.h"
#include "core/Transform3D.h"
#include "platform/ui/MessageBox.h"
#include "stl/Tessellator3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace
{
using Points = std::vector<CPoint3D>;
using polyfix::TotalArea;

// Appends to whatever the contour already holds and closes nothing, so a caller that wants a
// closed contour must repeat the first point at the end of its list.
void Fill(CContour3D* c, const Points& points)
{
    for (const CPoint3D& p : points)
        c->AddCopy(p);
}

// Five entries for four corners: the last repeats the first, which is what closes a contour here.
// It runs counterclockwise seen from +z, so its facets are expected to face (0, 0, 1).
const Points kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
// Area 3: a 2 x 1 bar with a 1 x 1 block on top. The only inward corner is (1, 1).
const Points kL = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 0, 0}};
// Area 7: a 3 x 3 square less the 1 x 2 notch between x = 1 and x = 2 above y = 1.
const Points kU = {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {2, 3, 0}, {2, 1, 0},
                   {1, 1, 0}, {1, 3, 0}, {0, 3, 0}, {0, 0, 0}};

// Turns a contour the other way round, and with it the side its facets face. A closed contour
// stays closed, since its first and last points are equal.
Points Reversed(Points p)
{
    return Points(p.rbegin(), p.rend());
}

// Closed and counterclockwise seen from +z for a positive side; wrap it in Reversed to get a
// contour facing -z.
Points Square(double x, double y, double side, double z = 0)
{
    return {{x, y, z}, {x + side, y, z}, {x + side, y + side, z}, {x, y + side, z}, {x, y, z}};
}

// Every facet faces along n.
::testing::AssertionResult AllFace(CFacetList3D& list, const CPoint3D& n)
{
    // An empty list passes, so the tests also check a facet count or a total area.
    for (int i = 0; i < list.GetSize(); ++i)
    {
        const CPoint3D m = list.GetAt(i)->GetNormal();
        if (m.ManhattanDistance(n) > 1e-9)
            return ::testing::AssertionFailure()
                   << "facet " << i << " faces (" << m.x << ", " << m.y << ", " << m.z << ")";
    }
    return ::testing::AssertionSuccess();
}

// Takes the edge in either direction, because two facets that share an edge and face the same way
// run along it in opposite senses.
bool HasFacetWithEdge(CFacetList3D& list, const CPoint3D& a, const CPoint3D& b)
{
    for (const auto& f : list)
        for (int k = 0; k < 3; ++k)
        {
            const CPoint3D& s = f->p[k];
            const CPoint3D& e = f->p[(k + 1) % 3];
            if ((s == a && e == b) || (s == b && e == a))
                return true;
        }
    return false;
}

// Replaces the message box with a recorder: each text goes into shown and the box is answered with
// IDOK, so a test can check that a message came, or that none did, without a dialog waiting for a
// user.
class Triangulation : public ::testing::Test
{
protected:
    Triangulation()
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                shown.push_back(text.str());
                return IDOK;
            });
    }
    // The handler captures this, so it has to be removed before the fixture goes. The destructor
    // body runs before shown is destroyed, hence no message can reach a dead vector.
    ~Triangulation() override { SetMessageBoxHandler({}); }
    std::vector<std::string> shown;
};

TEST_F(Triangulation, SquareByGluAndByFan)
{
    CContour3D k;
    Fill(&k, kSquare);
    CTessellator3D t;
    // Four corners and no added point give two triangles.
    ASSERT_EQ(t.TriangulateContour(k, nullptr, 0), 1);
    EXPECT_EQ(t.TessResultFacets.GetSize(), 2);
    EXPECT_NEAR(TotalArea(t.TessResultFacets), 1, 1e-12);
    EXPECT_TRUE(AllFace(t.TessResultFacets, {0, 0, 1}));

    CFacetList3D fan;
    ASSERT_EQ(k.FanTriangulate(&fan, 1), 1);
    // The fan has one facet per contour edge, so four here against two from the run above; each
    // has the centroid (0.5, 0.5) as its third corner.
    ASSERT_EQ(fan.GetSize(), 4);
    for (const auto& f : fan)
        EXPECT_EQ(f->p[2], CPoint3D(0.5, 0.5, 0));
    EXPECT_TRUE(AllFace(fan, {0, 0, 1}));

    // A closed triangle is its own facet.
    CContour3D tri;
    Fill(&tri, {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {0, 0, 0}});
    CFacetList3D one;
    // The corners come back as given, with no centroid added; a fan would have made three facets.
    ASSERT_EQ(tri.TriangulateByConvexSplit(&one), 1);
    ASSERT_EQ(one.GetSize(), 1);
    EXPECT_EQ(one.GetAt(0)->p[1], CPoint3D(2, 0, 0));
    EXPECT_EQ(one.GetAt(0)->p[2], CPoint3D(0, 3, 0));
    EXPECT_TRUE(shown.empty());
}

TEST_F(Triangulation, OwnMethodOnLAndU)
{
    CContour3D l;
    Fill(&l, kL);
    CFacetList3D out;
    ASSERT_EQ(l.TriangulateByConvexSplit(&out), 1);
    ASSERT_EQ(out.GetSize(), 6) << "fanned at once from its centroid";
    // The centroid weighs the bar (area 2, centre (1, 0.5)) against the block (area 1, centre
    // (0.5, 1.5)): (2 + 0.5) / 3 = 5/6 in x and (1 + 1.5) / 3 = 5/6 in y. From there every corner
    // of the L is in sight, so six edges give six facets and no cut is needed.
    for (const auto& f : out)
        EXPECT_EQ(f->p[2], CPoint3D(5.0 / 6, 5.0 / 6, 0));
    EXPECT_NEAR(TotalArea(out), 3, 1e-12);

    CContour3D u;
    Fill(&u, kU);
    CPoint3D c;
    u.GetCentroid(&c);
    // In y, the full square gives 9 * 1.5 = 13.5 and the notch takes away 2 * 2 = 4, leaving 9.5 /
    // 7 = 19/14, about 1.36. That is above y = 1 and so inside the notch, outside the contour: a
    // fan from this point cannot work, and the U has to be cut first.
    EXPECT_NEAR(c.ManhattanDistance(CPoint3D(1.5, 19.0 / 14, 0)), 0, 1e-12);
    CFacetList3D cut;
    ASSERT_EQ(u.TriangulateByConvexSplit(&cut), 1);
    EXPECT_NEAR(TotalArea(cut), 7, 1e-12);
    EXPECT_TRUE(AllFace(cut, {0, 0, 1}));
    // The cut runs from the inward corner (2, 1) to the outer corner (3, 0), and remains visible
    // as a facet edge in the result.
    EXPECT_TRUE(HasFacetWithEdge(cut, {2, 1, 0}, {3, 0, 0})) << "cut along (2, 1) - (3, 0)";
    for (const auto& f : cut)
    {
        CPoint3D g;
        f->GetCentroid(&g);
        // The right total area alone would not show a facet lying across the notch; its centroid
        // would give it away.
        EXPECT_TRUE(u.ContainsPoint(g, false)) << g.x << " " << g.y;
    }
    // The contour's collinear corner sends TriangulateContour to the own method.
    CContour3D withCollinear;
    Fill(&withCollinear, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}});
    CTessellator3D t;
    ASSERT_EQ(t.TriangulateContour(withCollinear, nullptr, 0), 1);
    // Five facets for five edges mark the centroid fan; triangles between the five given points
    // alone would number three.
    EXPECT_EQ(t.TessResultFacets.GetSize(), 5);
}

TEST_F(Triangulation, FanOnTheFacetItsContourOutlines)
{
    CFacet3D facet;
    facet.p[0] = {0, 0, 0};
    facet.p[1] = {3, 0, 0};
    facet.p[2] = {0, 3, 0};
    CContour3D k;
    // The facet's own outline with one extra point, (1.5, 0), in the middle of an edge.
    Fill(&k, {{0, 0, 0}, {1.5, 0, 0}, {3, 0, 0}, {0, 3, 0}, {0, 0, 0}});
    EXPECT_TRUE(CTessellator3D::IsOnFacetOutline(k, facet));
    CTessellator3D t;
    ASSERT_EQ(t.TriangulateContour(k, &facet, 0), 1);
    ASSERT_EQ(t.TessResultFacets.GetSize(), 4);
    // (1, 1) is the facet's centroid, 3 / 3 in x and y. The plain mean of the four contour points
    // would be (1.125, 0.75), pulled aside by the extra point.
    for (const auto& f : t.TessResultFacets)
        EXPECT_EQ(f->p[2], CPoint3D(1, 1, 0));
    CContour3D off;
    // The corner (1, 1.5) has x + y = 2.5, short of the facet's slanted edge x + y = 3, so it lies
    // inside the facet and not on its outline.
    Fill(&off, {{0, 0, 0}, {3, 0, 0}, {1, 1.5, 0}, {0, 0, 0}});
    EXPECT_FALSE(CTessellator3D::IsOnFacetOutline(off, facet));
}

TEST_F(Triangulation, ContoursFacingAwayFromTheFacetAreDropped)
{
    // The corners run clockwise seen from +z, so the facet faces -z.
    CFacet3D down;
    down.p[0] = {0, 0, 0};
    down.p[1] = {0, 10, 0};
    down.p[2] = {10, 0, 0};
    CContourList3D list;
    Fill(list.AddNew(), Square(0, 0, 2));
    // Reversed to face -z like the facet, so this is the contour that stays; its area of 3 * 3 = 9
    // is all that gets triangulated.
    Fill(list.AddNew(), Reversed(Square(4, 4, 3)));
    CTessellator3D t;
    ASSERT_EQ(t.TriangulateContours(list, &down), 1);
    ASSERT_EQ(list.GetSize(), 1) << "the caller's list loses the +z contour";
    EXPECT_NEAR(TotalArea(t.TessResultFacets), 9, 1e-12);
    EXPECT_TRUE(AllFace(t.TessResultFacets, {0, 0, -1}));
}

TEST_F(Triangulation, MergedBoundaryOfTwoSquares)
{
    CContourList3D list;
    Fill(list.AddNew(), Square(0, 0, 2));
    Fill(list.AddNew(), Square(1, 1, 2));
    CTessellator3D t;
    ASSERT_EQ(t.MergeBoundaries(list), 1);
    ASSERT_EQ(t.TessResultContours.GetSize(), 1);
    CContour3D* c = t.TessResultContours.GetAt(0);
    EXPECT_EQ(*c->GetAt(0), *c->GetAt(c->GetSize() - 1)) << "closed by repeating its first point";
    // Eight corners and the closing point. The corners (1, 1) and (2, 2) vanish inside the union,
    // while the crossings (2, 1) and (1, 2) come in.
    EXPECT_EQ(c->GetSize(), 9);
    // 4 + 4 less the 1 x 1 overlap counted twice.
    EXPECT_NEAR(c->GetArea(), 7, 1e-12);
    EXPECT_EQ(t.TessResultFacets.GetSize(), 0);
}

// A ring whichever way either contour turns; the facets face as the outer one turns.
TEST_F(Triangulation, RingWhicheverWayTheContoursTurn)
{
    for (bool outerCcw : {true, false})
        for (bool innerCcw : {true, false})
        {
            SCOPED_TRACE(std::string(outerCcw ? "outer ccw" : "outer cw") +
                         (innerCcw ? ", inner ccw" : ", inner cw"));
            CContour3D outer, inner;
            Fill(&outer, outerCcw ? Square(0, 0, 10) : Reversed(Square(0, 0, 10)));
            Fill(&inner, innerCcw ? Square(3, 3, 4) : Reversed(Square(3, 3, 4)));
            CTessellator3D t;
            ASSERT_EQ(TessellateRing(t, outer, inner), 1);
            // 10 * 10 - 4 * 4. An inner contour taken as a second solid instead of a hole would
            // show here.
            EXPECT_NEAR(TotalArea(t.TessResultFacets), 84, 1e-9);
            EXPECT_TRUE(AllFace(t.TessResultFacets, {0, 0, outerCcw ? 1.0 : -1.0}));
        }
}

TEST_F(Triangulation, ErrorsGiveZeroAndOneMessage)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* name;
        Points points;
    } rows[] = {
        {"too large", {{0, 0, 0}, {1e300, 0, 0}, {1e300, 1e300, 0}, {0, 1e300, 0}, {0, 0, 0}}},
        {"not a number", {{0, 0, 0}, {1, 0, 0}, {1, nan, 0}, {0, 1, 0}, {0, 0, 0}}},
        {"infinite",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, std::numeric_limits<double>::infinity(), 0}, {0, 0, 0}}},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        // The fixture's recorder runs through the whole test, so it is emptied for each row to
        // make the count below that row's own.
        shown.clear();
        CContour3D k;
        Fill(&k, r.points);
        CTessellator3D t;
        // The cast picks the overload: the function also takes a facet list, as further down, and
        // a bare nullptr would fit both.
        EXPECT_EQ(t.TessellateWithHoles(k, static_cast<const CContourList3D*>(nullptr)), 0);
        EXPECT_EQ(t.TriangulateContour(k, nullptr, 0), 0);
        CFacetList3D out;
        EXPECT_EQ(t.TessellateWithHoles(k, &out), 0);
        EXPECT_EQ(out.GetSize(), 0) << "nothing appended";
        // Three failing calls on the same tessellator leave one message. ASSERT rather than
        // EXPECT, as the next line reads shown[0].
        ASSERT_EQ(shown.size(), 1u) << "one message per tessellator";
        EXPECT_EQ(shown[0], "Tessellation error");
    }
}

TEST_F(Triangulation, OpenContoursGiveZero)
{
    CContour3D open, closed, openHole;
    Fill(&open, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
    Fill(&closed, Square(0, 0, 4));
    // Three corners without the first repeated, hence open.
    Fill(&openHole, {{1, 1, 0}, {1, 2, 0}, {2, 2, 0}});
    CTessellator3D t;
    CFacetList3D out;
    EXPECT_EQ(t.TessellateWithHoles(open, &out), 0) << "its last corner would be lost";
    CContourList3D holes;
    holes.AddNew()->Copy(openHole);
    // The outline is closed here, and the open hole alone is enough to refuse the whole call.
    EXPECT_EQ(t.TessellateWithHoles(closed, &holes), 0);
    EXPECT_EQ(t.TessResultFacets.GetSize(), 0);
    EXPECT_EQ(out.GetSize(), 0);
    // Unlike a tessellation error, an open contour is refused without a message.
    EXPECT_TRUE(shown.empty());
    // The own method closes what it cuts.
    EXPECT_EQ(t.TriangulateContour(open, nullptr, 1), 1);
    EXPECT_NEAR(TotalArea(t.TessResultFacets), 16, 1e-12);
}

// A hole whose chain the tessellator cannot fill stays open, and the rest of the mesh is kept.
TEST_F(Triangulation, RepairSkipsAChainTheTessellatorRefuses)
{
    CFacetList3D cube;
    meshfix::Box(cube, {0, 0, 0}, {1, 1, 1});
    // The top face (z = 1) goes; a corner of the hole's chain is then moved out of range.
    for (int i = cube.GetSize() - 1; i >= 0; --i)
    {
        CFacet3D* f = cube.GetAt(i);
        // Deleting from the end keeps the indexes still to be visited valid.
        if (f->p[0].z == 1 && f->p[1].z == 1 && f->p[2].z == 1)
            cube.DeleteAt(i);
    }
    const int before = cube.GetSize();
    // The chain has four corners, so it goes to the tessellator; one of them far out.
    for (const auto& f : cube)
        for (CPoint3D& p : f->p)
            if (p == CPoint3D(1, 1, 1))
                p = CPoint3D(1e300, 1e300, 1);
    // The corner was moved in each facet that uses it, so the remaining facets still join there
    // and the missing top is still one chain. An unchanged facet count shows that nothing was
    // added for the hole and nothing removed because of it.
    EXPECT_EQ(cube.CheckAndRepair(), 0);
    EXPECT_EQ(cube.GetSize(), before);
    EXPECT_LE(shown.size(), 1u);
}

// One size of test polygon; holeCorners counts per hole and is 0 where there are no holes.
struct RandomCase
{
    int corners, holes, holeCorners;
};

TEST_F(Triangulation, RandomPolygonsWithHolesAgreeWithGeos)
{
    ASSERT_TRUE(InstallGeosContext());
    // The fixed seed makes a failure repeatable. One generator serves all rounds, so each round
    // gets new polygons, and changing or reordering the cases changes those drawn afterwards.
    std::mt19937 rng(20261229);
    const RandomCase cases[] = {{12, 0, 0}, {40, 1, 8}, {80, 3, 6}, {200, 6, 12}, {25, 5, 3}};
    for (int round = 0; round < 8; ++round)
        for (const RandomCase& rc : cases)
        {
            SCOPED_TRACE(::testing::Message()
                         << "round " << round << ", " << rc.corners << " corners, " << rc.holes << " holes");
            const polyfix::Polygon poly = polyfix::RandomPolygon(rng, rc.corners, rc.holes, rc.holeCorners);
            CContour3D outer;
            polyfix::ToContour(poly.outer, 2.5, &outer);
            CContourList3D holes;
            for (const auto& h : poly.holes)
                polyfix::ToContour(h, 2.5, holes.AddNew());
            CGeosGeometryPtr g(polyfix::GeosPolygon(poly));
            ASSERT_TRUE(g.Get());
            const double area = polyfix::GeosArea(g.Get());

            CTessellator3D t;
            ASSERT_EQ(t.TessellateWithHoles(outer, &holes), 1);
            // The tolerance scales with the area, so large and small polygons are held to the same
            // relative accuracy.
            EXPECT_NEAR(TotalArea(t.TessResultFacets), area, 1e-9 * area);
            int outside = 0, zero = 0;
            for (const auto& f : t.TessResultFacets)
            {
                zero += f->HasZeroNormal() ? 1 : 0;
                CGeosGeometryPtr tri(polyfix::GeosTriangle(*f));
                // What is left of the triangle after taking the polygon away. Equal areas are not
                // enough by themselves, since a triangle over a hole could make up for a gap
                // elsewhere.
                CGeosGeometryPtr rest(GEOSDifference_r(GeosContext(), tri.Get(), g.Get()));
                // Rounding along shared edges can leave slivers, so a remainder counts only above
                // a billionth of the triangle's own area.
                outside +=
                    rest.Get() && polyfix::GeosArea(rest.Get()) > 1e-9 * polyfix::FacetArea(*f) ? 1 : 0;
            }
            EXPECT_EQ(outside, 0);
            EXPECT_EQ(zero, 0);
            EXPECT_TRUE(AllFace(t.TessResultFacets, {0, 0, 1}));

            // Without holes the own method must cover the outline alone.
            if (rc.holes == 0)
            {
                // The method works on a single contour and knows nothing of holes, so it is
                // compared only where the outline is the whole polygon.
                CFacetList3D own;
                ASSERT_EQ(outer.TriangulateByConvexSplit(&own), 1);
                // GEOS takes over the ring passed in, so only the polygon needs an owner here.
                CGeosGeometryPtr plain(
                    GEOSGeom_createPolygon_r(GeosContext(), polyfix::GeosRing(poly.outer), nullptr, 0));
                EXPECT_NEAR(TotalArea(own), polyfix::GeosArea(plain.Get()), 1e-9 * area);
            }
        }
    EXPECT_TRUE(shown.empty());
}

// The same polygon tilted in space gives the same area, facing along the tilted normal.
TEST_F(Triangulation, TiltedPolygonKeepsItsArea)
{
    ASSERT_TRUE(InstallGeosContext());
    std::mt19937 rng(7);
    const polyfix::Polygon poly = polyfix::RandomPolygon(rng, 60, 4, 7);
    CContour3D outer;
    polyfix::ToContour(poly.outer, 0, &outer);
    CContourList3D holes;
    for (const auto& h : poly.holes)
        polyfix::ToContour(h, 0, holes.AddNew());
    CTransform3D tilt;
    tilt.RotateX(0.7, false);
    tilt.RotateY(-0.4, false);
    tilt.Translate(5, -3, 12, false);
    // Outline and holes go through the same transform, or they would no longer lie in one plane.
    outer.Transform(tilt);
    holes.Transform(tilt);
    CPoint3D n(0, 0, 1);
    CTransform3D turn = tilt;
    // Clears the translation column so that only the rotation acts on n. A direction must not be
    // shifted; with the column left in, (5, -3, 12) would be added to the normal.
    turn.m[0][3] = turn.m[1][3] = turn.m[2][3] = 0;
    turn.TransformPoint(n);
    CGeosGeometryPtr g(polyfix::GeosPolygon(poly));
    CTessellator3D t;
    ASSERT_EQ(t.TessellateWithHoles(outer, &holes), 1);
    // Measured on the untilted polygon, which is valid because rotating and shifting leave areas
    // unchanged.
    const double area = polyfix::GeosArea(g.Get());
    EXPECT_NEAR(TotalArea(t.TessResultFacets), area, 1e-9 * area);
    for (const auto& f : t.TessResultFacets)
        EXPECT_NEAR(f->GetNormal().ManhattanDistance(n), 0, 1e-9);
}
} // namespace
