// Mesh keys, the edge map and the corner-use map.
#include "MeshFixtures.h"
#include "stl/EdgeMap3D.h"
#include "stl/VertexKeyMap3D.h"

#include <gtest/gtest.h>

namespace
{
// Checks how positions and edges become text keys, and what the edge map and the corner-use map
// find through them. A facet list is filled by hand or with the tetrahedron fixture, a map is
// built from it, and the map is then asked for neighbours, defects or open edges. A built map
// describes the list as it was at that moment, so the tests build again after changing a facet.
// The box made here has its longest side equal to e, which sets the key precision.
CBox3D BoxOfExtent(double e)
{
    CBox3D b;
    b.Set({0, 0, 0});
    b.Extend({e, e / 2, 0});
    return b;
}
} // namespace

TEST(MeshKeys, DecimalsFollowTheModelSize)
{
    // The expected counts agree with 12 minus log10 of the extent rounded up, and never below 0:
    // for 150 log10 is about 2.18, rounded up to 3, which leaves 9.
    struct Case
    {
        double extent;
        int decimals;
    };
    // 0: log10 undefined, a fixed count.
    const Case cases[] = {{500, 9}, {150, 9}, {0.5, 12}, {1000, 9}, {1e15, 0}, {0, 12}};
    for (const Case& c : cases)
        EXPECT_EQ(MeshKeyDecimals(BoxOfExtent(c.extent)), c.decimals) << c.extent;
}

TEST(MeshKeys, NegativeZeroIsZero)
{
    CMeshKeyFormat f;
    f.SetPrecision(BoxOfExtent(500));
    EXPECT_EQ(f.ZeroText(), "0.000000000");
    // The second value rounds to zero at nine decimals but would print with a minus sign. Equal
    // positions would then get different keys and facets would lose their neighbours.
    EXPECT_EQ(f.PointKey(0.5, -0.0000000001, 2), "0.500000000,0.000000000,2.000000000");
    EXPECT_EQ(f.PointKey(-0.0, -0.0, -3), "0.000000000,0.000000000,-3.000000000");
}

TEST(EdgeMap, KeysDoNotDependOnDirection)
{
    const CPoint3D pairs[][2] = {
        {{0, 0, 0}, {2, 2, 0}}, {{1, 5, 3}, {1.005, 5, -3}}, {{1, 1, 1}, {1.001, 0.999, 1}}};
    for (int mode : {0, 1})
    {
        CEdgeMap3D map;
        // An empty list is enough here, as only the mode given to Build matters for the
        // comparison.
        CFacetList3D list;
        map.Build(list, mode);
        for (const auto& p : pairs)
            EXPECT_EQ(map.EdgeKey(p[0], p[1]), map.EdgeKey(p[1], p[0])) << mode;
    }
    CEdgeMap3D mid;
    CFacetList3D list;
    meshfix::AddFacet(list, {0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    mid.Build(list, 1);
    // Twice the midpoint; two crossing edges with one midpoint share the key.
    EXPECT_EQ(mid.EdgeKey({0, 0, 0}, {2, 2, 0}), mid.Format().PointKey(2, 2, 0));
    EXPECT_EQ(mid.EdgeKey({0, 0, 0}, {2, 2, 0}), mid.EdgeKey({2, 0, 0}, {0, 2, 0}));
}

TEST(EdgeMap, TetrahedronDefects)
{
    CFacetList3D list;
    meshfix::Tetrahedron(list);
    CEdgeMap3D map;
    map.Build(list, 0);
    // Four facets have twelve sides, and each edge is shared by two of them, which leaves six
    // entries. They fill slots 0 to 5 without gaps, as the loop below relies on.
    EXPECT_EQ(map.EntryCount(), 6);
    EXPECT_EQ(map.Capacity(), 4 * 4 + 50);
    int o = -1, m = -1, x = -1;
    // The result is 1 only when there are no defects at all; the three counts tell them apart.
    EXPECT_EQ(map.CountDefects(&o, &m, &x), 1);
    for (int s = 0; s < 6; ++s)
        EXPECT_TRUE(map.m_first[s] && map.m_second[s]);

    // Flipping one facet makes its three edges run the same way as in the neighbours: 3
    // misoriented, still none open.
    list.GetAt(3)->Flip();
    map.Build(list, 0);
    EXPECT_EQ(map.CountDefects(&o, &m, &x), 0);
    EXPECT_EQ(o, 0);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(x, 0);

    // A third facet on the edge (0,0,0)-(1,0,0).
    meshfix::AddFacet(list, {0, 0, 0}, {1, 0, 0}, {0, -1, 0});
    map.Build(list, 0);
    EXPECT_EQ(map.CountDefects(&o, &m, &x), 0);
    EXPECT_EQ(x, 1);
    // The two other sides of the added facet have no partner, so they count as open.
    EXPECT_EQ(o, 2);
    // Starting from 7 shows that a failed search resets the output to -1. An edge with three
    // facets has no single neighbour, so it gives none, just like an unknown edge.
    int index = 7, edge = 7;
    EXPECT_EQ(map.GetNeighbour({1, 0, 0}, {0, 0, 0}, list.GetAt(0), &index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(map.GetNeighbourEdge({1, 0, 0}, {0, 0, 0}, list.GetAt(0), &edge), nullptr);
    EXPECT_EQ(edge, -1);
    EXPECT_EQ(map.GetNeighbour({5, 5, 5}, {0, 0, 0}, list.GetAt(0), &index), nullptr);
    EXPECT_EQ(map.FindEdge({5, 5, 5}, {0, 0, 0}), -1);
}

TEST(EdgeMap, NeighboursAndOpenEdges)
{
    CFacetList3D list;
    meshfix::Tetrahedron(list);
    // Taking away one facet opens its three edges and leaves the other three shared.
    list.DeleteAt(3);
    CEdgeMap3D map;
    map.Build(list, 0);
    // Facet 0 (o, y, x) and facet 1 (o, x, z) share o-x: edge 2 of facet 0, edge 0 of facet 1.
    int index = -1, edge = -1;
    EXPECT_EQ(map.GetNeighbour({0, 0, 0}, {1, 0, 0}, list.GetAt(0), &index), list.GetAt(1));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(map.GetNeighbourEdge({1, 0, 0}, {0, 0, 0}, list.GetAt(1), &edge), list.GetAt(0));
    EXPECT_EQ(edge, 2);
    CPointList3D starts, ends;
    map.CollectOpenEdges(&starts, &ends);
    ASSERT_EQ(starts.GetSize(), 3);
    // Each open edge as its facet runs it: (y, x) of facet 0, (x, z) of 1, (z, y) of 2.
    int found = 0;
    for (int i = 0; i < 3; ++i)
    {
        const CPoint3D s = *starts.GetAt(i), e = *ends.GetAt(i);
        // The order of the collected edges is left open. An edge given in the wrong direction
        // matches none of the three and leaves found below 3.
        found += (s == CPoint3D(0, 1, 0) && e == CPoint3D(1, 0, 0)) +
                 (s == CPoint3D(1, 0, 0) && e == CPoint3D(0, 0, 1)) +
                 (s == CPoint3D(0, 0, 1) && e == CPoint3D(0, 1, 0));
    }
    EXPECT_EQ(found, 3);
}

TEST(EdgeMap, SliverIsFlippedWithItsNeighbour)
{
    CFacetList3D list;
    // The third corner lies on the middle of the long side, so the area is zero. Flipping replaces
    // the shared side (0, 0, 0)-(2, 0, 0) by (1, 0, 0)-(1, 1, 0), which splits the neighbour's
    // area of 1 into two halves.
    meshfix::AddFacet(list, {0, 0, 0}, {2, 0, 0}, {1, 0, 0});
    meshfix::AddFacet(list, {2, 0, 0}, {0, 0, 0}, {1, 1, 0});
    ASSERT_EQ(list.CountSlivers(), 1);
    CEdgeMap3D map;
    EXPECT_EQ(map.FlipSlivers(list, -1), 1);
    const CPoint3D want[2][3] = {{{1, 0, 0}, {0, 0, 0}, {1, 1, 0}}, {{2, 0, 0}, {1, 0, 0}, {1, 1, 0}}};
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(list.GetAt(i)->p[k], want[i][k]) << i << " " << k;
    // Both keep the neighbour's turning sense.
    EXPECT_LT(list.GetAt(0)->GetNormal().z, -0.99);
    EXPECT_LT(list.GetAt(1)->GetNormal().z, -0.99);
    EXPECT_EQ(list.CountSlivers(), 0);
}

// A flip needs a second facet on the long side; a lone sliver is reported as not repaired and left
// in the list.
TEST(EdgeMap, SliverWithoutNeighbourStays)
{
    CFacetList3D list;
    meshfix::AddFacet(list, {0, 0, 0}, {2, 0, 0}, {1, 0, 0});
    EXPECT_FALSE(list.FixSlivers());
    EXPECT_EQ(list.CountSlivers(), 1);
}

TEST(VertexKeyMap, UsesPerPosition)
{
    // A use packs facet and corner into one number, 15 * facet + corner: 15 * 7 + 2 = 107.
    // Decoding takes quotient and remainder.
    EXPECT_EQ(CVertexKeyMap3D::EncodeUse(7, 2), 107u);
    int facet = 0, corner = 0;
    CVertexKeyMap3D::DecodeUse(107, &facet, &corner);
    EXPECT_EQ(facet, 7);
    EXPECT_EQ(corner, 2);

    CFacetList3D list;
    meshfix::Tetrahedron(list);
    CVertexKeyMap3D map;
    map.Build(list);
    EXPECT_EQ(map.GetSize(), 4);
    const auto* origin = map.Find({0, 0, 0});
    ASSERT_NE(origin, nullptr);
    // Corner 0 of facets 0, 1 and 2. In the list for the top, 17 is facet 1 corner 2, 31 is facet
    // 2 corner 1 and 47 is facet 3 corner 2.
    EXPECT_EQ(*origin, (CVertexKeyMap3D::UseList{0, 15, 30}));
    const auto* top = map.Find({0, 0, 1});
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(*top, (CVertexKeyMap3D::UseList{17, 31, 47}));
    // Halfway along an edge there is no corner, so nothing is found.
    EXPECT_EQ(map.Find({0.5, 0, 0}), nullptr);
}
