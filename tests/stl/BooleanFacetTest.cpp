// Boolean facets: cut segments and points as a facet collects them, the contours it traces
// from its boundary and cuts, and the edge table of the coplanar facets of a list.
#include "stl/BooleanFacet3D.h"
#include "stl/ContourList3D.h"
#include "stl/EdgeMap3D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Corners (0, 0, 0), (4, 0, 0), (0, 4, 0); normal +z.
void MakeFacet(CBooleanFacet3D& f)
{
    f.p[0] = {0, 0, 0};
    f.p[1] = {4, 0, 0};
    f.p[2] = {0, 4, 0};
}

std::vector<std::string> Points(const CContour3D& c)
{
    std::vector<std::string> out;
    for (const auto& p : c)
        out.push_back(std::to_string(static_cast<int>(p->x)) + "," + std::to_string(static_cast<int>(p->y)));
    return out;
}

using Texts = std::vector<std::string>;
} // namespace

TEST(BooleanFacet, MadeEmptyWithStatusMinusOne)
{
    CBooleanFacet3D f;
    EXPECT_EQ(f.piece, 0);
    EXPECT_EQ(f.coplanar, 0);
    EXPECT_EQ(f.cls, 0);
    EXPECT_EQ(f.status, -1);
    EXPECT_EQ(f.CutSegmentCount() + f.BoundarySegmentCount() + f.ChainSegmentCount(), 0);
}

// Which cut segments a facet keeps: (start, end, both directions) added in order, and the
// segments it holds afterwards.
TEST(BooleanFacet, CutSegmentsItKeeps)
{
    struct Add
    {
        CPoint3D p, q;
        int both;
    };
    struct Case
    {
        const char* name;
        std::vector<Add> adds;
        Texts kept;
    };
    const Case cases[] = {
        {"inside, both ways", {{{1, 1, 0}, {2, 1, 0}, 1}}, {"1,1>2,1", "2,1>1,1"}},
        {"inside, one way", {{{1, 1, 0}, {2, 1, 0}, 0}}, {"1,1>2,1"}},
        {"corner to corner", {{{0, 0, 0}, {4, 0, 0}, 1}, {{4, 0, 0}, {0, 4, 0}, 0}}, {}},
        {"along an edge", {{{1, 0, 0}, {3, 0, 0}, 1}, {{0, 1, 0}, {0, 3, 0}, 0}}, {}},
        {"corner along an edge", {{{0, 0, 0}, {2, 0, 0}, 1}}, {}},
        {"one point on an edge, once", {{{1, 0, 0}, {1, 0, 0}, 1}}, {"1,0>1,0"}},
        {"the same twice", {{{1, 1, 0}, {2, 1, 0}, 1}, {{1, 1, 0}, {2, 1, 0}, 1}}, {"1,1>2,1", "2,1>1,1"}},
        {"one way, then both", {{{1, 1, 0}, {2, 1, 0}, 0}, {{1, 1, 0}, {2, 1, 0}, 1}}, {"1,1>2,1"}},
        {"within 1e-7 is the same",
         {{{1, 1, 0}, {2, 1, 0}, 0}, {{1 + 4e-8, 1, 0}, {2, 1 - 4e-8, 0}, 0}},
         {"1,1>2,1"}},
        {"edge to inside", {{{2, 0, 0}, {1, 1, 0}, 0}}, {"2,0>1,1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CBooleanFacet3D f;
        MakeFacet(f);
        for (const Add& a : c.adds)
            f.AddCutSegment(a.p, a.q, a.both);
        Texts kept;
        for (int i = 0; i < f.CutSegmentCount(); ++i)
        {
            CPoint3D p, q;
            ASSERT_EQ(f.GetCutSegment(i, &p, &q), 1);
            kept.push_back(
                std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + ">" +
                std::to_string(static_cast<int>(q.x)) + "," + std::to_string(static_cast<int>(q.y)));
        }
        EXPECT_EQ(kept, c.kept);
    }
}

TEST(BooleanFacet, CutPointsAndTheirRemoval)
{
    CBooleanFacet3D f;
    MakeFacet(f);
    f.AddCutPoint({4, 0, 0}); // a corner
    EXPECT_EQ(f.CutSegmentCount(), 0);
    f.AddCutPoint({1, 1, 0});
    f.AddCutPoint({1, 1, 0});
    EXPECT_EQ(f.CutSegmentCount(), 1) << "a point is kept once";
    f.AddCutSegment({2, 0, 0}, {1, 2, 0}, 0);
    f.AddCutPoint({1, 2, 0}); // an end of a segment
    EXPECT_EQ(f.CutSegmentCount(), 2);
    // A segment added after the point now ends there: the point is redundant.
    f.AddCutSegment({1, 1, 0}, {0, 2, 0}, 0);
    f.AddCutPoint({2, 1, 0});
    ASSERT_EQ(f.CutSegmentCount(), 4);
    f.RemoveRedundantCutPoints();
    ASSERT_EQ(f.CutSegmentCount(), 3);
    CPoint3D p, q;
    f.GetCutSegment(0, &p, &q);
    EXPECT_EQ(p, CPoint3D(2, 0, 0));
    f.GetCutSegment(2, &p, &q);
    EXPECT_EQ(p, CPoint3D(2, 1, 0)) << "a point no segment ends at stays";
    f.RemoveCutPoints();
    EXPECT_EQ(f.CutSegmentCount(), 2);
    f.DeleteCutSegment(0);
    f.DeleteCutSegment(7);
    ASSERT_EQ(f.CutSegmentCount(), 1);
    f.GetCutSegment(0, &p, &q);
    EXPECT_EQ(q, CPoint3D(0, 2, 0));
    EXPECT_EQ(f.GetCutSegment(1, &p, &q), 0);
}

// One straight cut across the facet, its ends splitting the boundary and the cut added both
// ways: two contours, one each side, each closed with its first point repeated.
TEST(BooleanFacet, AStraightCutTracesTwoContours)
{
    CBooleanFacet3D f;
    MakeFacet(f);
    const CPoint3D a(2, 0, 0), b(0, 2, 0);
    f.AddBoundarySegment(f.p[0], a);
    f.AddBoundarySegment(a, f.p[1]);
    f.AddBoundarySegment(f.p[1], f.p[2]);
    f.AddBoundarySegment(f.p[2], b);
    f.AddBoundarySegment(b, f.p[0]);
    f.AddCutSegment(a, b, 1);
    ASSERT_EQ(f.CutSegmentCount(), 2);
    f.PrepareChains();
    ASSERT_EQ(f.ChainSegmentCount(), 7);
    DWORD tag = 9;
    f.GetChainSegment(4, nullptr, nullptr, &tag);
    EXPECT_EQ(tag, 1u);
    f.GetChainSegment(5, nullptr, nullptr, &tag);
    EXPECT_EQ(tag, 0u);

    CContourList3D regions;
    EXPECT_EQ(f.TraceContours(&regions, 1), 2);
    EXPECT_EQ(f.TraceContours(&regions, 0), 0);
    ASSERT_EQ(regions.GetSize(), 2);
    EXPECT_EQ(Points(*regions.GetAt(0)), (Texts{"0,0", "2,0", "0,2", "0,0"}));
    EXPECT_EQ(Points(*regions.GetAt(1)), (Texts{"2,0", "4,0", "0,4", "0,2", "2,0"}));
    EXPECT_EQ(f.ChainSegmentCount(), 0);
}

// A closed loop of cuts inside the facet: the boundary pass traces the outline and stops at
// the first cut; the second pass traces the loop.
TEST(BooleanFacet, InnerLoopsComeWithTheSecondPass)
{
    CBooleanFacet3D f;
    MakeFacet(f);
    for (int e = 0; e < 3; ++e)
        f.AddBoundarySegment(f.p[e], f.p[(e + 1) % 3]);
    const CPoint3D l[3] = {{1, 1, 0}, {2, 1, 0}, {1, 2, 0}};
    for (int e = 0; e < 3; ++e)
        f.AddCutSegment(l[e], l[(e + 1) % 3], 0);
    f.PrepareChains();
    CContourList3D regions;
    EXPECT_EQ(f.TraceContours(&regions, 1), 1);
    EXPECT_EQ(f.ChainSegmentCount(), 3);
    EXPECT_EQ(f.TraceContours(&regions, 0), 1);
    ASSERT_EQ(regions.GetSize(), 2);
    EXPECT_EQ(Points(*regions.GetAt(1)), (Texts{"1,1", "2,1", "1,2", "1,1"}));
}

// A chain that cannot be continued is dropped, and tracing goes on with the next segment; a
// chain that closes with three points or fewer (there and back) is dropped too.
TEST(BooleanFacet, DeadEndsAndShortLoopsAreDropped)
{
    CBooleanFacet3D f;
    MakeFacet(f);
    f.AddBoundarySegment({10, 10, 0}, {11, 10, 0});
    for (int e = 0; e < 3; ++e)
        f.AddBoundarySegment(f.p[e], f.p[(e + 1) % 3]);
    f.AddCutSegment({1, 1, 0}, {2, 1, 0}, 1);
    f.PrepareChains();
    CContourList3D regions;
    EXPECT_EQ(f.TraceContours(&regions, 0), 1);
    ASSERT_EQ(regions.GetSize(), 1);
    EXPECT_EQ(Points(*regions.GetAt(0)), (Texts{"0,0", "4,0", "0,4", "0,0"}));
    EXPECT_EQ(f.ChainSegmentCount(), 0);
    f.DeleteChainSegment(0);
    EXPECT_EQ(f.TraceContours(nullptr, 0), 0);
}

// The edge table of the coplanar facets: only those facets, each with its index in the whole
// list; the key precision and the capacity follow the whole list.
TEST(BooleanFacet, CoplanarEdgeTable)
{
    CBooleanFacetList3D list;
    const auto add = [&](CPoint3D a, CPoint3D b, CPoint3D c, int coplanar)
    {
        CBooleanFacet3D* f = list.AddNew();
        f->p[0] = a;
        f->p[1] = b;
        f->p[2] = c;
        f->coplanar = coplanar;
    };
    add({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1);
    add({500, 0, 0}, {500, 1, 0}, {500, 0, 1}, 0);
    add({1, 0, 0}, {1, 1, 0}, {0, 1, 0}, 1);
    for (int mode : {0, 1})
    {
        SCOPED_TRACE(mode);
        CEdgeMap3D map;
        map.BuildCoplanar(list, mode);
        EXPECT_EQ(map.Capacity(), 4 * 3 + 50);
        EXPECT_EQ(map.Format().Decimals(), 9);
        EXPECT_EQ(map.EntryCount(), 5);
        EXPECT_EQ(map.FindEdge({500, 0, 0}, {500, 1, 0}), -1);
        int index = -1;
        EXPECT_EQ(map.GetNeighbour({1, 0, 0}, {0, 1, 0}, list.GetAt(0), &index), list.GetAt(2));
        EXPECT_EQ(index, 2);
        EXPECT_EQ(map.GetNeighbour({0, 1, 0}, {1, 0, 0}, list.GetAt(2), &index), list.GetAt(0));
        EXPECT_EQ(index, 0);
        int open = 0, misoriented = 0, overused = 0;
        map.CountDefects(&open, &misoriented, &overused);
        EXPECT_EQ(open, 4);
        EXPECT_EQ(misoriented, 0);
    }
    CBox3D b;
    list.GetBounds(&b);
    EXPECT_EQ(b.maxX, 500);
    list.DeleteAt(1);
    list.GetBounds(&b);
    EXPECT_EQ(b.maxX, 1) << "the bounds follow the list";
}
