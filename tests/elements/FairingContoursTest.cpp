// The contour operations of the fairings on hand-built contours: lofts, split and join on
// rectangle and airfoil lists, thinning, resampling, inner offsets (one that splits), and the
// order of the tilt transforms.
#include "FairingSupport.h"

#include "core/Transform3D.h"
#include "elements/FairingContours.h"
#include "stl/StlSolid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using FairingContours = ProjectTest;

void Fill(CPointList3D* c, const std::vector<CPoint3D>& points)
{
    c->RemoveAll();
    for (const CPoint3D& q : points)
        c->Add(q.x, q.y, q.z);
}

// A closed rectangle in the XZ plane at y, from (x0, z0) anticlockwise.
void Rect(CPointList3D* c, double x0, double z0, double x1, double z1, double y)
{
    Fill(c, {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, {x0, y, z0}});
}

CVertexList RectangleList()
{
    CVertexList v;
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{
             {50, 20}, {50, 15}, {150, 15}, {150, 20}, {150, 25}, {50, 25}, {50, 20}})
        v.AddVertex(x, y, 1);
    return v;
}
} // namespace

TEST_F(FairingContours, LoftPairsPointByPoint)
{
    CPointList3D a, b;
    Rect(&a, 0, 0, 10, 5, 0);
    Rect(&b, 0, 0, 10, 5, 20);
    struct Case
    {
        bool reversed;
        double sign; // of the volume the closed tube with caps would have: the facing
    };
    for (bool reversed : {false, true})
    {
        CStlSolid s;
        ASSERT_TRUE(LoftContours(&s, a, b, reversed, false));
        ASSERT_EQ(s.facets.GetSize(), 8);
        const CFacet3D& f = *s.facets.GetAt(0);
        // (A0, B1, A1) standard, (A0, A1, B1) reversed.
        EXPECT_DOUBLE_EQ(f.p[1].y, reversed ? 0 : 20);
        EXPECT_DOUBLE_EQ(f.p[2].y, reversed ? 20 : 0);
    }
    CPointList3D shorter, two;
    Rect(&shorter, 0, 0, 10, 5, 20);
    shorter.DeleteAt(4);
    Fill(&two, {{0, 0, 0}, {1, 0, 0}});
    CStlSolid s;
    EXPECT_FALSE(LoftContours(&s, a, shorter, false, false));
    EXPECT_FALSE(LoftContours(&s, two, two, false, false));
    EXPECT_EQ(s.facets.GetSize(), 0);
}

// The rectangle splits at vertex 3 (the middle of its trailing edge), an airfoil at its
// first point of greatest x; joining the halves gives the closed outline back.
TEST_F(FairingContours, SplitAndJoinSections)
{
    CVertexList airfoil;
    SetAirfoil(&airfoil, 10);
    // As the section has it: from the leading edge, scaled.
    CVertexList section;
    for (int i = 10; i <= 20; ++i)
        section.AddVertex(airfoil.GetAt(i)->x * 100, airfoil.GetAt(i)->y * 100, 1);
    for (int i = 1; i <= 10; ++i)
        section.AddVertex(airfoil.GetAt(i)->x * 100, airfoil.GetAt(i)->y * 100, 1);
    struct Case
    {
        const char* name;
        CVertexList list;
        int firstCount, secondCount;
    };
    const Case cases[] = {{"rectangle", RectangleList(), 4, 4}, {"airfoil", section, 11, 11}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPointList3D first, second, joined;
        SplitSectionContour(&first, &second, c.list, 7);
        ASSERT_EQ(first.GetSize(), c.firstCount);
        ASSERT_EQ(second.GetSize(), c.secondCount);
        const int n = static_cast<int>(c.list.GetSize());
        EXPECT_DOUBLE_EQ(first.GetAt(0)->x, c.list.GetAt(0)->x);
        EXPECT_DOUBLE_EQ(second.GetAt(0)->x, c.list.GetAt(n - 1)->x);
        EXPECT_DOUBLE_EQ(first.GetAt(first.GetSize() - 1)->x, second.GetAt(second.GetSize() - 1)->x);
        EXPECT_DOUBLE_EQ(first.GetAt(1)->y, 7);
        ASSERT_TRUE(JoinContours(&joined, first, second));
        // The shared trailing edge once: the list again.
        ASSERT_EQ(joined.GetSize(), n);
        for (int i = 0; i < n; ++i)
        {
            EXPECT_DOUBLE_EQ(joined.GetAt(i)->x, c.list.GetAt(i)->x) << i;
            EXPECT_DOUBLE_EQ(joined.GetAt(i)->z, c.list.GetAt(i)->y) << i;
        }
        // Halves running the other way are turned first.
        ReverseContour(&first);
        ASSERT_TRUE(JoinContours(&joined, first, second));
        EXPECT_EQ(joined.GetSize(), n);
        EXPECT_DOUBLE_EQ(joined.GetAt(0)->x, c.list.GetAt(0)->x);
    }
    CPointList3D empty1, empty2, out;
    SplitSectionContour(&empty1, &empty2, CVertexList(), 0);
    EXPECT_EQ(empty1.GetSize(), 0);
    CPointList3D small;
    Fill(&small, {{0, 0, 0}, {1, 0, 0}});
    EXPECT_FALSE(JoinContours(&out, small, small));
}

TEST_F(FairingContours, ThinningKeepsEveryThirdPoint)
{
    struct Case
    {
        int a, b;
        int keptA, keptB;
    };
    const Case cases[] = {{29, 40, 29, 40}, {31, 40, 11, 20}, {30, 30, 11, 11}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.a);
        CPointList3D a, b;
        for (int i = 0; i < c.a; ++i)
            a.Add(i, 0, 0);
        for (int i = 0; i < c.b; ++i)
            b.Add(i, 0, 0);
        ThinContourPair(&a, &b);
        EXPECT_EQ(a.GetSize(), c.keptA);
        EXPECT_EQ(b.GetSize(), c.keptB);
        if (c.a == 31)
        {
            EXPECT_DOUBLE_EQ(a.GetAt(9)->x, 27);
            EXPECT_DOUBLE_EQ(a.GetAt(10)->x, 30);
            EXPECT_DOUBLE_EQ(b.GetAt(10)->x, 30);
            EXPECT_DOUBLE_EQ(b.GetAt(19)->x, 39);
        }
    }
}

TEST_F(FairingContours, ResamplingSpacesEqually)
{
    CPointList3D c;
    Fill(&c, {{0, 5, 0}, {10, 9, 0}, {10, 9, 30}});
    CPointList3D same;
    same.Copy(c);
    ResampleContour(&same, -1);
    EXPECT_EQ(same.GetSize(), 3);
    ResampleContour(&same, 3);
    EXPECT_DOUBLE_EQ(same.GetAt(1)->x, 10);
    ResampleContour(&c, 5);
    ASSERT_EQ(c.GetSize(), 5);
    const double expected[5][2] = {{0, 0}, {10, 0}, {10, 10}, {10, 20}, {10, 30}};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(c.GetAt(i)->x, expected[i][0], 1e-12) << i;
        EXPECT_NEAR(c.GetAt(i)->z, expected[i][1], 1e-12) << i;
        EXPECT_DOUBLE_EQ(c.GetAt(i)->y, 5) << i;
    }
}

// Flatten undoes restore; a tilted contour is resampled in its own plane.
TEST_F(FairingContours, TiltTransformsInOrder)
{
    const CPoint3D n(100, 50, 10);
    CTransform3D restore, flatten;
    MakeTiltTransforms(n, 0.3, 0.2, &restore, &flatten);
    CPoint3D q(140, 50, 25);
    restore.TransformPoint(q.x, q.y, q.z);
    // restore: about x by -0.3 first, then about z by 0.2.
    CTransform3D byHand;
    byHand.RotateXAbout(-0.3, n.x, n.y, n.z, false);
    byHand.RotateZAbout(0.2, n.x, n.y, n.z, false);
    CPoint3D h(140, 50, 25);
    byHand.TransformPoint(h.x, h.y, h.z);
    EXPECT_NEAR(q.x, h.x, 1e-12);
    EXPECT_NEAR(q.y, h.y, 1e-12);
    EXPECT_NEAR(q.z, h.z, 1e-12);
    flatten.TransformPoint(q.x, q.y, q.z);
    EXPECT_NEAR(q.x, 140, 1e-12);
    EXPECT_NEAR(q.y, 50, 1e-12);
    EXPECT_NEAR(q.z, 25, 1e-12);

    CPointList3D c;
    Fill(&c, {{100, 50, 10}, {160, 50, 10}, {160, 50, 40}});
    TransformContour(&c, restore);
    ResampleContourTilted(&c, 4, n, 0.3, 0.2);
    ASSERT_EQ(c.GetSize(), 4);
    TransformContour(&c, flatten);
    const double expected[4][2] = {{100, 10}, {130, 10}, {160, 10}, {160, 40}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(c.GetAt(i)->x, expected[i][0], 1e-9) << i;
        EXPECT_NEAR(c.GetAt(i)->y, 50, 1e-9) << i;
        EXPECT_NEAR(c.GetAt(i)->z, expected[i][1], 1e-9) << i;
    }
}

// The inner outline at depth t: the offset rectangle, the outline entity beside it; below
// 0.01 the contour itself; a waist thinner than twice t splits it and fails.
TEST_F(FairingContours, InnerOffsets)
{
    CPointList3D rect, inner;
    Rect(&rect, 0, 0, 100, 12, 30);
    CCadObject outline;
    ASSERT_TRUE(OffsetSectionContour(rect, &inner, 2, -1, &outline));
    ASSERT_GE(inner.GetSize(), 4);
    double x0 = 1e9, x1 = -1e9, z0 = 1e9, z1 = -1e9;
    for (int i = 0; i < inner.GetSize(); ++i)
    {
        const CPoint3D& q = *inner.GetAt(i);
        EXPECT_DOUBLE_EQ(q.y, 30);
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), z0 = std::min(z0, q.z), z1 = std::max(z1, q.z);
    }
    EXPECT_NEAR(x0, 2, 1e-6);
    EXPECT_NEAR(x1, 98, 1e-6);
    EXPECT_NEAR(z0, 2, 1e-6);
    EXPECT_NEAR(z1, 10, 1e-6);
    const Extent e = ExtentOf(&outline);
    EXPECT_NEAR(e.y1 - e.y0, 8, 1e-6);
    // Resampled to a count of points.
    ASSERT_TRUE(OffsetSectionContour(rect, &inner, 2, 9, nullptr));
    EXPECT_EQ(inner.GetSize(), 9);
    // Thin offsets keep the contour, the outline becomes the region.
    ASSERT_TRUE(OffsetSectionContour(rect, &inner, 0.005, 9, &outline));
    EXPECT_EQ(inner.GetSize(), 5);
    EXPECT_EQ(outline.GetType(), CAD_OBJ_REGION);
    CCadObject untouched;
    ASSERT_TRUE(OffsetSectionContour(rect, &inner, 0, 9, &untouched));
    EXPECT_EQ(untouched.GetType(), CAD_OBJ_EMPTY);
    // A dumbbell: two 20-high ends joined by a 4-high waist.
    CPointList3D dumbbell;
    Fill(&dumbbell, {{0, 0, -10},
                     {30, 0, -10},
                     {30, 0, -2},
                     {70, 0, -2},
                     {70, 0, -10},
                     {100, 0, -10},
                     {100, 0, 10},
                     {70, 0, 10},
                     {70, 0, 2},
                     {30, 0, 2},
                     {30, 0, 10},
                     {0, 0, 10},
                     {0, 0, -10}});
    EXPECT_TRUE(OffsetSectionContour(dumbbell, &inner, 1.5, -1, nullptr));
    EXPECT_FALSE(OffsetSectionContour(dumbbell, &inner, 3, -1, nullptr));
    CPointList3D two;
    Fill(&two, {{0, 0, 0}, {1, 0, 0}});
    EXPECT_FALSE(OffsetSectionContour(two, &inner, 1, -1, nullptr));
}
