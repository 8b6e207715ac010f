// The two faceted scene objects: corner normals of parts, crease lines of solids and the
// solids' shared facet lists.
#include "MeshFixtures.h"
#include "elements/Part3D.h"
#include "elements/Solid3D.h"
#include "stl/StlSolid.h"
#include "stl/VertexIndex3D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
double Length(const CPoint3D& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
} // namespace

TEST(VertexIndex, OnePositionWithinTolerance)
{
    CVertexIndex3D index;
    // Starts as true so that the check below shows that Find writes it even on an empty index.
    bool found = true;
    EXPECT_EQ(index.Find({1, 2, 3}, &found), 0);
    EXPECT_FALSE(found);
    // The second point is 0.000009 off the first in each coordinate and falls into its entry, so
    // five inserts leave four.
    const CPoint3D points[] = {{1, 2, 3}, {1.000009, 2.000009, 2.999991}, {0, 5, 5}, {1, 2, 4}, {1, 1, 9}};
    for (const CPoint3D& p : points)
        index.Insert(p, {});
    ASSERT_EQ(index.GetSize(), 4);
    for (int i = 0; i + 1 < index.GetSize(); ++i)
        EXPECT_LT(CompareVertexPositions(index.GetAt(i)->position, index.GetAt(i + 1)->position), 0);
    // The entry keeps the position inserted first: z is 3, not the 2.999991 that came later.
    EXPECT_EQ(index.GetAt(index.Find({1.000005, 2, 3}, &found))->position.z, 3);
    EXPECT_TRUE(found);
}

TEST(PartNormals, SumOfTheFacetsAround)
{
    CPart3D part;
    // Two facets at a right angle sharing an edge (normals +z and +y), the second's
    // corners off by less than 0.00001.
    meshfix::AddFacet(part.facets, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    meshfix::AddFacet(part.facets, {0.000004, 0, 0}, {0, 0, 1}, {1.000004, 0, 0});
    part.ComputeVertexNormals();
    // The origin belongs to both facets: (0,0,1) + (0,1,0) = (0,1,1). The sum is not brought back
    // to unit length.
    const CPoint3D shared = part.facets.GetAt(0)->vertexNormals[0];
    EXPECT_NEAR(shared.x, 0, 1e-6);
    EXPECT_NEAR(shared.y, 1, 1e-6);
    EXPECT_NEAR(shared.z, 1, 1e-6);
    EXPECT_NEAR(part.facets.GetAt(1)->vertexNormals[2].z, 1, 1e-6);
    const CPoint3D alone = part.facets.GetAt(0)->vertexNormals[2];
    EXPECT_NEAR(alone.z, 1, 1e-6);
    EXPECT_NEAR(Length(alone), 1, 1e-6);

    CPart3D single;
    // The cross product is (6,0,0), yet the expected normal has length 1, so the facet's area does
    // not weigh in.
    meshfix::AddFacet(single.facets, {0, 0, 0}, {0, 2, 0}, {0, 0, 3});
    single.ComputeVertexNormals();
    for (const CPoint3D& n : single.facets.GetAt(0)->vertexNormals)
        EXPECT_NEAR(n.x, 1, 1e-6);
}

TEST(SolidEdges, CreasesOnly)
{
    struct Case
    {
        const char* name;
        double tilt; // of the second facet against the first, degrees
        int lines;
    };
    const Case cases[] = {
        {"flat", 0, 0}, {"45 degrees", 45, 0}, {"60 degrees", 60, 1}, {"90 degrees", 90, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CStlSolid mesh;
        const double a = c.tilt * 3.14159265358979323846 / 180;
        meshfix::AddFacet(mesh.facets, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        // The shared edge runs the other way here, so both facets face alike and this normal is
        // (0, sin a, cos a), turned by the tilt. The outer edges, with one facet each, give no
        // line, as the flat case shows.
        meshfix::AddFacet(mesh.facets, {1, 0, 0}, {0, 0, 0}, {0.5, -std::cos(a), std::sin(a)});
        CSolid3D solid;
        solid.SetFacets(&mesh, FALSE);
        EXPECT_EQ(solid.edgeStarts.GetSize(), c.lines);
        EXPECT_EQ(solid.edgeEnds.GetSize(), c.lines);
    }
}

TEST(SolidEdges, CubeHasTwelve)
{
    CStlSolid mesh;
    meshfix::Box(mesh.facets, {0, 0, 0}, {1, 2, 3});
    CSolid3D solid;
    solid.SetFacets(&mesh, TRUE);
    // The diagonal of a face lies between two facets in one plane and is no crease, so only the
    // box edges are left.
    ASSERT_EQ(solid.edgeStarts.GetSize(), 12);
    for (int i = 0; i < 12; ++i)
    {
        // Every line runs along an axis: a box edge, not a face diagonal.
        const CPoint3D d = *solid.edgeEnds.GetAt(i) - *solid.edgeStarts.GetAt(i);
        EXPECT_EQ((d.x != 0) + (d.y != 0) + (d.z != 0), 1);
    }
    solid.edgeLines = 0;
    solid.edgeStarts.RemoveAll();
    solid.BuildEdgeLines();
    EXPECT_EQ(solid.edgeStarts.GetSize(), 0);
}

TEST(SolidFacets, SharedListThatChangesSizeFallsBack)
{
    CStlSolid mesh;
    meshfix::Tetrahedron(mesh.facets);
    CSolid3D solid;
    // TRUE makes the solid use the mesh's own list, not a copy, so the mesh must outlive that use.
    solid.SetFacets(&mesh, TRUE);
    EXPECT_TRUE(solid.CheckFacetsInUse());
    EXPECT_EQ(&solid.FacetsInUse(), &mesh.facets);
    // The list grows from four facets to five without the solid being told. The check notices the
    // new size and switches to ownFacets, which is empty because nothing was copied.
    meshfix::AddFacet(mesh.facets, {0, 0, 0}, {1, 0, 0}, {0, -1, 0});
    EXPECT_FALSE(solid.CheckFacetsInUse());
    EXPECT_EQ(&solid.FacetsInUse(), &solid.ownFacets);
    EXPECT_EQ(solid.FacetsInUse().GetSize(), 0);

    CSolid3D copy;
    // FALSE copies the five facets into a list of the solid's own.
    copy.SetFacets(&mesh, FALSE);
    EXPECT_EQ(copy.FacetsInUse().GetSize(), 5);
    EXPECT_NE(&copy.FacetsInUse(), &mesh.facets);
}

TEST(TriangleNormalTest, UnitOrZero)
{
    const QVector3D n = TriangleNormal({0, 0, 0}, {2, 0, 0}, {0, 3, 0});
    EXPECT_FLOAT_EQ(n.z(), 1);
    // Points on one line have a zero cross product, which cannot be scaled to unit length; the
    // result is the zero vector.
    const QVector3D z = TriangleNormal({0, 0, 0}, {2, 0, 0}, {1, 0, 0});
    EXPECT_EQ(z, QVector3D(0, 0, 0));
}
