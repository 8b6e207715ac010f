// Sections of solids by a plane and their outlines from above and from the side. The
// chaining is checked against a plain version of the rule it follows (the nearest
// remaining end, ties to the earlier segment and its start) on seeded segment soups.
#include "MeshFixtures.h"
#include "RegionFixtures.h"
#include "geokernel/GeoTolerance.h"
#include "platform/ui/MessageBox.h"
#include "stl/Intersect3D.h"
#include "stl/RegionExtrusion.h"
#include "stl/SolidSection3D.h"
#include "stl/StlSolid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{
using Contour = std::vector<CPoint3D>;

// Sets the tolerance scope for the length of a test and answers message boxes with IDOK, dropping
// their text.
class SolidSection : public ::testing::Test
{
protected:
    SolidSection() : m_scope(1e-6, 10000.0)
    {
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    }
    ~SolidSection() override { SetMessageBoxHandler({}); }

private:
    GeoToleranceScope m_scope;
};

void Cube(CStlSolid* s, double side)
{
    meshfix::Box(s->facets, {0, 0, 0}, {side, side, side});
}

// A 10 x 10 x 3 slab with a 4 x 4 hole through it.
void HoledSlab(CStlSolid* s)
{
    CCadObject region;
    // An assertion in a helper leaves only the helper; the calling test goes on with an empty
    // solid, and its own assertions on the result then fail.
    ASSERT_TRUE(regionfix::MakeRegion(&region, regionfix::Rect(0, 0, 10, 10), {regionfix::Rect(3, 3, 4, 4)}));
    ASSERT_EQ(ExtrudeRegion(s, region, 0, 3, 0.01, 0.01), 1);
}

// A closed contour repeats its first point at the end, so the smallest one, a triangle, has four
// points.
bool IsClosed(CContour3D& c)
{
    return c.GetSize() > 3 && *c.GetAt(0) == *c.GetAt(c.GetSize() - 1);
}

TEST_F(SolidSection, CubeCutAcross)
{
    CStlSolid cube;
    Cube(&cube, 10);
    CSolidSection3D cut;
    CContourList3D result;
    ASSERT_EQ(cut.Cut(&cube, {5, 5, 5}, {0, 0, 1}, &result), 1);
    ASSERT_EQ(result.GetSize(), 1);
    CContour3D* c = result.GetAt(0);
    EXPECT_TRUE(IsClosed(*c));
    EXPECT_NEAR(c->GetArea(), 100, 1e-9);
    for (const auto& p : *c)
        EXPECT_EQ(p->z, 5);
    CBox3D box;
    c->GetBounds(&box);
    EXPECT_EQ(box.Width(), 10);
    EXPECT_EQ(box.Height(), 10);
    EXPECT_EQ(cut.segmentStarts.GetSize(), 0) << "every segment was used";
}

TEST_F(SolidSection, PlanesThatMissOrTouch)
{
    CStlSolid cube;
    Cube(&cube, 10);
    const struct
    {
        const char* name;
        CPoint3D point, normal;
    } rows[] = {
        {"missing", {0, 0, 20}, {0, 0, 1}},
        {"touching a corner", {10, 10, 10}, {1, 1, 1}},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        CContourList3D result;
        // A contour put in beforehand shows that Cut empties the list even when it finds nothing.
        result.AddNew()->Add(1, 2, 3);
        CSolidSection3D cut;
        EXPECT_EQ(cut.Cut(&cube, r.point, r.normal, &result), 0);
        EXPECT_EQ(result.GetSize(), 0);
    }
    CStlSolid empty;
    CContourList3D result;
    CStlSlicer slicer;
    EXPECT_FALSE(slicer.SliceByPlane(&empty, {0, 0, 0}, {0, 0, 1}, &result));
    EXPECT_EQ(result.GetSize(), 0);
}

// The level cut gives the outline of 100 and, as a contour of its own, the hole of 4 x 4 = 16. At
// x = 5 the hole splits the section into y 0 to 3 and 7 to 10, each 3 high: 9 and 9. Over the slab
// the tilted plane stays between z = 0.75 and 2.25, so it crosses walls only; its row gives no
// areas, and just number, closure and direction are checked.
TEST_F(SolidSection, HoledSolidGivesTwoContours)
{
    CStlSolid slab;
    HoledSlab(&slab);
    const struct
    {
        const char* name;
        CPoint3D point, normal;
        std::vector<double> areas; // sorted
    } rows[] = {
        {"level, around the hole", {0, 0, 1.5}, {0, 0, 1}, {16, 100}},
        {"upright, across the hole", {5, 0, 0}, {1, 0, 0}, {9, 9}},
        {"tilted", {5, 5, 1.5}, {0.05, 0.1, 1}, {}},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        CSolidSection3D cut;
        CContourList3D result;
        ASSERT_EQ(cut.Cut(&slab, r.point, r.normal, &result), 1);
        ASSERT_EQ(result.GetSize(), 2);
        std::vector<double> areas;
        for (const auto& c : result)
        {
            EXPECT_TRUE(IsClosed(*c));
            areas.push_back(c->GetArea());
            CPoint3D n;
            ASSERT_TRUE(c->GetNormal(&n));
            // Either direction will do, hence the absolute value. The tilted normal is not of unit
            // length, so the product is divided by its length.
            EXPECT_NEAR(std::fabs(DotProduct(n, r.normal)) / VectorLength(r.normal), 1, 1e-9);
        }
        std::sort(areas.begin(), areas.end());
        for (size_t i = 0; i < r.areas.size(); ++i)
            EXPECT_NEAR(areas[i], r.areas[i], 1e-9);
    }
}

TEST_F(SolidSection, OpenMeshLeavesNoContour)
{
    CStlSolid open;
    Cube(&open, 10);
    // The two facets of the side x = 10 go.
    for (int i = open.facets.GetSize() - 1; i >= 0; --i)
    {
        CFacet3D* f = open.facets.GetAt(i);
        if (f->p[0].x == 10 && f->p[1].x == 10 && f->p[2].x == 10)
            open.facets.DeleteAt(i);
    }
    CSolidSection3D cut;
    CContourList3D result;
    // The return value 1 says that the plane met the solid, not that a contour came out.
    EXPECT_EQ(cut.Cut(&open, {5, 5, 5}, {0, 0, 1}, &result), 1);
    EXPECT_EQ(result.GetSize(), 0) << "the chain never closes";
}

// From above, the hole of the slab is a contour of its own; from the side it is hidden and 10 x 3
// = 30 is left. The outlines are flattened onto z = 0 or y = 0, and a contour already in the
// result is replaced.
TEST_F(SolidSection, OutlinesFromAboveAndFromTheSide)
{
    CStlSolid cube;
    Cube(&cube, 10);
    CStlSolid slab;
    HoledSlab(&slab);
    const struct
    {
        const char* name;
        CStlSolid* solid;
        bool side;
        int all;
        std::vector<double> areas; // sorted
    } rows[] = {
        {"cube from above", &cube, false, 0, {100}},
        {"cube from above, all facets", &cube, false, 1, {100}},
        {"cube from the side", &cube, true, 0, {100}},
        {"cube from the side, all facets", &cube, true, 1, {100}},
        {"holed slab from above", &slab, false, 0, {16, 100}},
        {"holed slab from above, all facets", &slab, false, 1, {16, 100}},
        {"holed slab from the side", &slab, true, 0, {30}},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        CStlSlicer slicer;
        CContourList3D result;
        result.AddNew()->Add(1, 2, 3);
        ASSERT_TRUE(r.side ? slicer.OutlineFromSide(r.solid, &result, r.all)
                           : slicer.OutlineFromTop(r.solid, &result, r.all));
        ASSERT_EQ(result.GetSize(), static_cast<int>(r.areas.size()));
        std::vector<double> areas;
        for (const auto& c : result)
        {
            EXPECT_TRUE(IsClosed(*c));
            areas.push_back(c->GetArea());
            for (const auto& p : *c)
                EXPECT_EQ(r.side ? p->y : p->z, 0);
        }
        std::sort(areas.begin(), areas.end());
        for (size_t i = 0; i < areas.size(); ++i)
            EXPECT_NEAR(areas[i], r.areas[i], 1e-9);
    }
    // Nothing to project: no outline.
    CStlSolid empty, downward;
    // This order of corners gives a normal along -z. With the last argument 0, such a facet does
    // not count from above, so there is nothing to outline.
    CFacet3D* f = downward.facets.AddNew();
    f->p[0] = {0, 0, 0};
    f->p[1] = {0, 1, 0};
    f->p[2] = {1, 0, 0};
    for (CStlSolid* s : {&empty, &downward})
    {
        CStlSlicer slicer;
        CContourList3D result;
        result.AddNew()->Add(1, 2, 3);
        EXPECT_FALSE(slicer.OutlineFromTop(s, &result, 0));
        EXPECT_EQ(result.GetSize(), 0);
    }
}

// ---- the chaining against the plain rule ----

// A facet that the plane z = 0 cuts exactly in s-e (both at z = 0): one corner below,
// two above, so the crossings are s (first edge) and e (third edge).
void AddSegmentFacet(CStlSolid* solid, const CPoint3D& s, const CPoint3D& e, double depth)
{
    // The other two corners mirror this one through s and e, so z = 0 is crossed halfway along
    // both edges. For s = (0,0), e = (2,0) and depth 1 the corners are (1.1,-0.2,-1), (-1.1,0.2,1)
    // and (2.9,0.2,1), with the crossings at (0,0) and (2,0).
    const CPoint3D mid((s.x + e.x) / 2 + 0.1, (s.y + e.y) / 2 - 0.2, -depth);
    CFacet3D* f = solid->facets.AddNew();
    f->p[0] = mid;
    f->p[1] = CPoint3D(2 * s.x - mid.x, 2 * s.y - mid.y, depth);
    f->p[2] = CPoint3D(2 * e.x - mid.x, 2 * e.y - mid.y, depth);
}

// Collect, drop duplicates and chain exactly as the rule says, with plain scans.
std::vector<Contour> PlainCut(CStlSolid& solid, const CPoint3D& v, const CPoint3D& n)
{
    // Segment i runs from s[i] to e[i], so an erase must be done on both. They stay in facet
    // order, which decides ties.
    std::vector<CPoint3D> s, e;
    for (const auto& f : solid.facets)
    {
        CPoint3D a, b;
        if (FacetPlaneSection(*f, v, n, &a, &b))
        {
            s.push_back(a);
            e.push_back(b);
        }
    }
    std::vector<Contour> out;
    // Two segments cannot enclose an area. The count is taken before duplicates are dropped.
    if (s.size() <= 2)
        return out;
    const auto same = [](const CPoint3D& a, const CPoint3D& b) { return a.ManhattanDistance(b) < 1e-7; };
    // The first of equal segments stays. After an erase j is not advanced, because the next
    // segment has moved into its place.
    for (size_t i = 0; i < s.size(); ++i)
        for (size_t j = i + 1; j < s.size();)
            if ((same(s[j], e[i]) && same(e[j], s[i])) || (same(s[j], s[i]) && same(e[j], e[i])))
            {
                s.erase(s.begin() + static_cast<long>(j));
                e.erase(e.begin() + static_cast<long>(j));
            }
            else
                ++j;
    while (!s.empty())
    {
        // The chain grows from its end only, one segment a round, until it meets its first point.
        // If the segments run out first, the open chain is dropped.
        Contour c{s[0], e[0]};
        s.erase(s.begin());
        e.erase(e.begin());
        while (!s.empty())
        {
            const CPoint3D p = c.back();
            double best = 1e20;
            size_t bi = 0;
            bool atStart = true;
            for (size_t j = 0; j < s.size(); ++j)
            {
                // Strictly less, with the start tested before the end: from (0,0), ends at (1,0)
                // and (0,1) are equally near, and the one met first stays.
                if (p.Distance(s[j]) < best)
                    best = p.Distance(s[j]), bi = j, atStart = true;
                if (p.Distance(e[j]) < best)
                    best = p.Distance(e[j]), bi = j, atStart = false;
            }
            // The chain goes on with the far end of the chosen segment. The gap to its near end is
            // not limited, so loose ends are bridged too.
            c.push_back(atStart ? e[bi] : s[bi]);
            s.erase(s.begin() + static_cast<long>(bi));
            e.erase(e.begin() + static_cast<long>(bi));
            if (same(c.back(), c.front()))
            {
                // A chain of three points only runs out and back and is no contour. The triangle
                // A-B, B-C, C-A gives A, B, C, A and is kept.
                if (c.size() > 3)
                    out.push_back(c);
                c.clear();
                break;
            }
        }
    }
    return out;
}

TEST_F(SolidSection, ChainingFollowsTheNearestEndRule)
{
    std::mt19937 rng(20261229);
    const CPoint3D v(0, 0, 0), n(0, 0, 1);
    // Every third trial cuts a sphere, 20 of the 60; the others draw from lattices of 4 x 4 or 7 x
    // 7 points.
    for (int trial = 0; trial < 60; ++trial)
    {
        SCOPED_TRACE(trial);
        CStlSolid solid;
        if (trial % 3 == 0)
        {
            // A closed mesh cut at random: long chains and open ends are rare.
            meshfix::PerturbedSphere(solid.facets, rng, {0, 0, 0}, 10, 8 + trial % 13, 5 + trial % 17, 0.3);
        }
        else
        {
            // Segments between points of a small lattice: equal distances, shared ends,
            // duplicates either way round and loose ends are common.
            std::uniform_int_distribution<int> coord(0, trial % 2 ? 3 : 6), count(3, 60);
            const int segments = count(rng);
            for (int i = 0; i < segments; ++i)
            {
                const CPoint3D a(coord(rng), coord(rng), 0), b(coord(rng), coord(rng), 0);
                // Equal ends would make a segment of no length, so a solid may get fewer facets
                // than drawn.
                if (a != b)
                    AddSegmentFacet(&solid, a, b, 1 + i % 3);
            }
        }
        std::vector<Contour> expected = PlainCut(solid, v, n);
        CSolidSection3D cut;
        CContourList3D result;
        cut.Cut(&solid, v, n, &result);
        ASSERT_EQ(result.GetSize(), static_cast<int>(expected.size()));
        for (int i = 0; i < result.GetSize(); ++i)
        {
            CContour3D* c = result.GetAt(i);
            ASSERT_EQ(c->GetSize(), static_cast<int>(expected[static_cast<size_t>(i)].size()))
                << "contour " << i;
            // The distance must be exactly 0: the cut has to pass on the computed crossings
            // unaltered, in the same order and from the same start.
            for (int k = 0; k < c->GetSize(); ++k)
                EXPECT_EQ(
                    c->GetAt(k)->ManhattanDistance(expected[static_cast<size_t>(i)][static_cast<size_t>(k)]),
                    0)
                    << "contour " << i << ", point " << k;
        }
    }
}
} // namespace
