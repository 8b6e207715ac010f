// Check and repair of facet lists, and the triangulation that closes their holes.
// Invariant after a repair that gives 1: every edge has two facets running it in opposite
// directions (checked through a fresh edge map, not through the repair's own).
#include "MeshFixtures.h"
#include "platform/ui/MessageBox.h"
#include "stl/EdgeMap3D.h"
#include "stl/StlSolid.h"
#include "stl/Tessellator3D.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace
{
// Damages small meshes of known shape, runs the repair and judges the result from outside: a newly
// built edge map tells whether the mesh is closed, and volume or area tells whether the right
// surface came back. Both are needed, since a mesh can be closed and still have the wrong shape.
// The fixture counts message boxes and answers them with OK, so nothing waits for a user and a
// test can require silence. The tessellator is also run on its own, with contours whose area and
// direction are known.
bool Closed(CFacetList3D& list)
{
    CEdgeMap3D map;
    map.Build(list, 0);
    // The three counters are required outputs but are not looked at; the return value 1 alone
    // means that no defect was found.
    int o = 0, m = 0, x = 0;
    return map.CountDefects(&o, &m, &x) == 1;
}

// Callers go on using the list afterwards, so Append must leave its source intact.
double Volume(CFacetList3D& list)
{
    CStlSolid solid;
    solid.facets.Append(list);
    return solid.GetVolume(0);
}

// Adds half the length of the cross product of two sides for each facet. The winding has no
// effect: a facet turned over adds the same area, so direction has to be checked separately.
double Area(CFacetList3D& list)
{
    double a = 0;
    for (const auto& f : list)
    {
        const CPoint3D u = f->p[1] - f->p[0], w = f->p[2] - f->p[0];
        a += 0.5 * std::sqrt(std::pow(u.y * w.z - u.z * w.y, 2) + std::pow(u.z * w.x - u.x * w.z, 2) +
                             std::pow(u.x * w.y - u.y * w.x, 2));
    }
    return a;
}

// The handler captures this and must be removed in TearDown before the fixture goes away.
class Repair : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageBoxHandler(
            [this](const CString&, UINT)
            {
                ++messages;
                return IDOK;
            });
    }
    void TearDown() override { SetMessageBoxHandler({}); }
    int messages = 0;
};
} // namespace

TEST_F(Repair, ClosedTetrahedronIsLeftAlone)
{
    CFacetList3D list;
    meshfix::Tetrahedron(list);
    EXPECT_EQ(list.CheckAndRepair(), 1);
    CFacetList3D reference;
    meshfix::Tetrahedron(reference);
    ASSERT_EQ(list.GetSize(), 4);
    // Compares corner by corner at the same positions, so reordering the facets or starting them
    // at another corner would also fail.
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(list.GetAt(i)->p[k], reference.GetAt(i)->p[k]);
}

// Each damage of a tetrahedron, and what the repair must give back.
TEST_F(Repair, TetrahedronDamages)
{
    struct Case
    {
        // Indices into the four facets of the tetrahedron; -1 means that this kind of damage is
        // not done.
        const char* name;
        int removed, flipped;
    };
    const Case cases[] = {{"face removed", 3, -1},
                          {"first face removed", 0, -1},
                          {"face turned", -1, 2},
                          {"last face turned", -1, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CFacetList3D list;
        meshfix::Tetrahedron(list);
        if (c.flipped >= 0)
            list.GetAt(c.flipped)->Flip();
        if (c.removed >= 0)
            list.DeleteAt(c.removed);
        EXPECT_EQ(list.CheckAndRepair(), 1);
        // Four again in both kinds of case: a removed face is replaced by one facet, and a turned
        // one is turned back rather than covered by another.
        EXPECT_EQ(list.GetSize(), 4);
        EXPECT_TRUE(Closed(list));
        // The corner tetrahedron with unit legs has the volume 1 * 1 * 1 / 6.
        EXPECT_NEAR(Volume(list), 1.0 / 6, 1e-12) << "outward, as the undamaged faces";
    }
}

TEST_F(Repair, SingleTriangleBecomesDoubleSided)
{
    CFacetList3D list;
    meshfix::AddFacet(list, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(list.CheckAndRepair(), 1);
    ASSERT_EQ(list.GetSize(), 2);
    // The three open edges form a hole that the same triangle closes from the other side, so the
    // added facet has the opposite normal.
    EXPECT_NEAR(list.GetAt(1)->GetNormal().z, -1, 1e-12);
    EXPECT_TRUE(Closed(list));
}

// Holes of more than three edges are closed through the tessellator: a box side (a square
// chain) and the top of an L-shaped prism (a chain with a reflex corner).
TEST_F(Repair, LongHolesAreTessellated)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, so the builders below must stay lambdas without captures;
        // prism therefore keeps its outline inside its own body.
        void (*build)(CFacetList3D&);
        int firstRemoved, removed;
        double volume;
    };
    const auto box = [](CFacetList3D& l) { meshfix::Box(l, {0, 0, 0}, {2, 3, 4}); };
    const auto prism = [](CFacetList3D& l)
    {
        // Counter-clockwise, with the reflex corner at (1, 1). The area is 2 * 1 + 1 * 1 = 3,
        // which at height 1 is also the volume.
        const double xy[6][2] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
        // The index wraps round, so the last wall joins corner 5 to corner 0.
        const auto at = [&](int i, double z) { return CPoint3D(xy[i % 6][0], xy[i % 6][1], z); };
        // Top cap first (removed below), then the bottom cap and the walls.
        for (int i = 1; i < 5; ++i)
            meshfix::AddFacet(l, at(0, 1), at(i, 1), at(i + 1, 1));
        // The same fan from corner 0 with the last two corners swapped, so that this cap faces
        // down. The fan stays within the L because corner 0 sees every other corner.
        for (int i = 1; i < 5; ++i)
            meshfix::AddFacet(l, at(0, 0), at(i + 1, 0), at(i, 0));
        for (int i = 0; i < 6; ++i)
        {
            meshfix::AddFacet(l, at(i, 0), at(i + 1, 0), at(i + 1, 1));
            meshfix::AddFacet(l, at(i, 0), at(i + 1, 1), at(i, 1));
        }
    };
    // Facets 2 and 3 of the box form its side at z = 4, leaving a hole of four edges. The first
    // four of the prism are its top cap, leaving a hole of six.
    const Case cases[] = {{"box side", box, 2, 2, 24}, {"L prism top", prism, 0, 4, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CFacetList3D list;
        c.build(list);
        // Checks the undamaged mesh first, so that a mistake in a builder is not taken for one in
        // the repair.
        ASSERT_NEAR(Volume(list), c.volume, 1e-9);
        // The index stays the same because later facets move up after each deletion.
        for (int i = 0; i < c.removed; ++i)
            list.DeleteAt(c.firstRemoved);
        // Makes sure there is a hole to close; otherwise the checks below would pass without any
        // repair.
        EXPECT_FALSE(Closed(list));
        EXPECT_EQ(list.CheckAndRepair(), 1);
        EXPECT_TRUE(Closed(list));
        EXPECT_NEAR(Volume(list), c.volume, 1e-9);
    }
    EXPECT_EQ(messages, 0);
}

TEST_F(Repair, OverusedEdgeEndsWithoutProgress)
{
    CFacetList3D list;
    meshfix::Tetrahedron(list);
    // A fin on the edge (0,0,0)-(1,0,0), closed on itself so nothing is open.
    meshfix::AddFacet(list, {0, 0, 0}, {1, 0, 0}, {0.5, -1, -1});
    // The fin's two facets run its edges in opposite directions, but the shared edge now has four
    // facets. Nothing is missing that could be added, so the repair must return 0 instead of
    // looping.
    meshfix::AddFacet(list, {1, 0, 0}, {0, 0, 0}, {0.5, -1, -1});
    EXPECT_EQ(list.CheckAndRepair(), 0);
}

// Facets without area go when the mesh is closed without them, and stay when it needs them
// (a T-junction closed by a flat sliver) or is open anyway.
TEST_F(Repair, DegenerateFacetsGoOnlyWhenTheMeshStaysClosed)
{
    // d halves the edge from o to x. In the T-junction case one neighbour uses the whole edge and
    // the other side its two halves; the flat facet (o, x, d) pairs with all three, so dropping it
    // would open them.
    const CPoint3D o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1), d(0.5, 0, 0);
    struct Case
    {
        const char* name;
        std::vector<std::array<CPoint3D, 3>> facets;
        int dropped;
    };
    // In the first case (o, o, x) and (z, z, z) can go because the other four facets already form
    // a closed tetrahedron. The third case lacks a face, so its flat facet must stay.
    const Case cases[] = {
        {"pointed tip", {{o, y, x}, {o, x, z}, {o, z, y}, {x, y, z}, {o, o, x}, {z, z, z}}, 2},
        {"T-junction closed by a sliver",
         {{o, y, x}, {o, d, z}, {d, x, z}, {o, z, y}, {x, y, z}, {o, x, d}},
         0},
        {"open anyway", {{o, y, x}, {o, x, z}, {o, z, y}, {o, o, x}}, 0},
        {"nothing degenerate", {{o, y, x}, {o, x, z}, {o, z, y}, {x, y, z}}, 0},
    };
    for (const Case& c : cases)
    {
        CFacetList3D list;
        for (const auto& f : c.facets)
            meshfix::AddFacet(list, f[0], f[1], f[2]);
        const int before = list.GetSize();
        EXPECT_EQ(list.DropDegenerateIfClosed(), c.dropped) << c.name;
        EXPECT_EQ(list.GetSize(), before - c.dropped) << c.name;
        // Runs only for cases that drop something; in the others degenerate facets may rightly
        // remain.
        for (int i = 0; c.dropped > 0 && i < list.GetSize(); ++i)
            EXPECT_FALSE(list.GetAt(i)->IsDegenerate()) << c.name;
    }
}

TEST_F(Repair, SliverCount)
{
    CFacetList3D list;
    meshfix::AddFacet(list, {0, 0, 0}, {2, 0, 0}, {1, 0, 0});
    meshfix::AddFacet(list, {0, 0, 0}, {0, 0, 0}, {1, 0, 0});
    meshfix::AddFacet(list, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // Only the first facet counts: its corners lie on one line but apart. Two equal corners do not
    // make a sliver here, although such a facet is degenerate too.
    EXPECT_EQ(list.CountSlivers(), 1);
    CFacetList3D clean;
    meshfix::Tetrahedron(clean);
    EXPECT_TRUE(clean.FixSlivers());
}

TEST_F(Repair, TessellatedContoursCoverTheirArea)
{
    struct Case
    {
        const char* name;
        std::vector<CPoint3D> points;
        double area;
        CPoint3D normal;
    };
    // Each contour repeats its first point at the end, and the facets must follow its direction,
    // so the clockwise L expects a normal pointing down. The tilted one is a rectangle of length
    // |(2, 0, 2)| = 2 * sqrt(2) and width 1.
    const Case cases[] = {
        {"square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}, 1, {0, 0, 1}},
        {"L clockwise",
         {{0, 0, 0}, {0, 2, 0}, {1, 2, 0}, {1, 1, 0}, {2, 1, 0}, {2, 0, 0}, {0, 0, 0}},
         3,
         {0, 0, -1}},
        // Tilted in space, with a corner between two collinear edges.
        {"tilted",
         {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {2, 1, 2}, {0, 1, 0}, {0, 0, 0}},
         2 * std::sqrt(2.0),
         {-1, 0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPointList3D contour;
        for (const CPoint3D& p : c.points)
            contour.AddCopy(p);
        CFacetList3D out;
        meshfix::AddFacet(out, {9, 9, 9}, {9, 9, 8}, {9, 8, 9});
        ASSERT_EQ(CTessellator3D().TessellateWithHoles(contour, &out), 1);
        EXPECT_EQ(out.GetAt(0)->p[0], CPoint3D(9, 9, 9)) << "appended after the caller's facets";
        // The marker facet has an area of its own and must go before the sum is taken.
        out.DeleteAt(0);
        EXPECT_NEAR(Area(out), c.area, 1e-9);
        // Matters for the tilted contour, where the corner (1, 0, 1) lies between two collinear
        // edges and could yield a flat facet.
        EXPECT_EQ(out.CountSlivers(), 0);
        // The expected normals need not have length 1: (-1, 0, 1) has sqrt(2). Dividing the dot
        // product by it gives the cosine, which is 1 only when the directions agree and -1 for a
        // facet turned over.
        const double len =
            std::sqrt(c.normal.x * c.normal.x + c.normal.y * c.normal.y + c.normal.z * c.normal.z);
        for (const auto& f : out)
        {
            const CPoint3D n = f->GetNormal();
            EXPECT_NEAR((n.x * c.normal.x + n.y * c.normal.y + n.z * c.normal.z) / len, 1, 1e-9);
        }
    }
    EXPECT_EQ(messages, 0);
}
