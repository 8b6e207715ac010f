// The outline of angled formers: end points, the plane crossings of the dense formers'
// sections, and the box fixture worked by hand.
#include "AngledFixture.h"
#include "FormerCutFixture.h"

#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

namespace
{
constexpr double kDeg = std::numbers::pi / 180;

CRectD PiecesBox(const CGVKCurves& c)
{
    CRectD out;
    bool first = true;
    for (CCadObject* o : c)
    {
        CRectD r;
        o->GetExtents(&r);
        if (first)
            out = r;
        else
            out.UnionRect(out, r);
        first = false;
    }
    return out;
}

// A section of 100 points down the right half of the rectangle of half width w from y top
// to y bottom, starting and ending on the axis.
void SetSection(COrdinata* f, double w, double top, double bottom, double xShift = 0)
{
    f->InnerSection.RemoveAll();
    const double perimeter = w + (top - bottom) + w;
    for (int j = 0; j < 100; ++j)
    {
        double s = perimeter * j / 99.0, x, y;
        if (s <= w)
            x = s, y = top;
        else if (s <= w + (top - bottom))
            x = w, y = top - (s - w);
        else
            x = w - (s - w - (top - bottom)), y = bottom;
        f->InnerSection.AddVertex(x + xShift, y, 1);
    }
}

// The dense list replaced by formers of no thickness at the stations, each section given by
// the station.
void HandDense(CProgetto& p, const std::vector<double>& z,
               const std::function<void(COrdinata*, double)>& section)
{
    p.DenseFormers.RemoveAll();
    for (double s : z)
    {
        COrdinata* f = p.DenseFormers.AddNew();
        f->PosMM = s;
        f->SpessoreMM = 0;
        section(f, s);
    }
}
} // namespace

TEST_F(AngledTest, IntersectSegmentWithPlane)
{
    COrdinataAngled a;
    a.PlanePoint = CPoint3D(0, 0, 100);
    a.PlaneNormal = CPoint3D(0, 0, 1);
    struct Case
    {
        CPoint3D from, to;
        BOOL hit;
        double z;
    };
    const Case cases[] = {
        {{1, 2, 90}, {1, 2, 110}, TRUE, 100},  // across
        {{1, 2, 100}, {1, 2, 110}, TRUE, 100}, // starting on the plane
        {{1, 2, 90}, {1, 2, 100}, TRUE, 100},  // ending on it
        {{1, 2, 101}, {1, 2, 110}, FALSE, 0},  // t below 0
        {{1, 2, 80}, {1, 2, 99}, FALSE, 0},    // t above 1
        {{0, 0, 90}, {50, 20, 90}, FALSE, 0},  // parallel
        {{0, 0, 100}, {50, 0, 100}, FALSE, 0}, // lying in it
    };
    for (const Case& c : cases)
    {
        CPoint3D out(-1, -1, -1);
        EXPECT_EQ(a.IntersectSegmentWithPlane(&out, c.from, c.to), c.hit) << c.from.z << " " << c.to.z;
        if (c.hit)
        {
            EXPECT_NEAR(out.z, c.z, 1e-9);
            EXPECT_NEAR(out.x, 1, 1e-9);
        }
    }
}

// The box fixture: the outline where the plane cuts the 74 x 94 inner box, and the former at
// 0.5 crossing the tilted one.
TEST_F(AngledTest, BoxOutlinesByHand)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    struct Case
    {
        double pos, angle;
        int pieces;
        double width, height, area;
    };
    const double tilted = 94 / std::cos(30 * kDeg);
    const Case cases[] = {
        {0.51, 0, 1, 74, 94, 6956},
        {0.5, 0, 1, 74, 94, 6956}, // on a dense former's station
        {0.51, 30 * kDeg, 2, 74, tilted, 74 * tilted - 74 * 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pos);
        COrdinataAngled* a = AddAngled(*p, c.pos, c.angle, 0);
        ASSERT_TRUE(a->Create(*p));
        ASSERT_EQ(a->CurvesFormerCuts.GetSize(), c.pieces);
        const CRectD r = PiecesBox(a->CurvesFormerCuts);
        EXPECT_NEAR(r.Width(), c.width, 1e-6);
        EXPECT_NEAR(r.Height(), c.height, 1e-6);
        EXPECT_NEAR(TotalArea(a->CurvesFormerCuts), c.area, 1e-4);
        EXPECT_TRUE(AllPiecesColoured(a->CurvesFormerCuts));
    }
    // The band cut by the former at 0.5: 17 < y < 23.
    const COrdinataAngled& t = *p->FormersAngled.GetAt(2);
    EXPECT_TRUE(Covers(t.CurvesFormerCuts, 0, 16.9));
    EXPECT_FALSE(Covers(t.CurvesFormerCuts, 0, 17.1));
    EXPECT_FALSE(Covers(t.CurvesFormerCuts, 30, 22.9));
    EXPECT_TRUE(Covers(t.CurvesFormerCuts, -30, 23.1));
    EXPECT_TRUE(Covers(t.CurvesFormerCuts, 0, -54));
    EXPECT_TRUE(Covers(t.CurvesFormerCuts, 0, 54));
}

// A side line leaving the fuselage through the nose or the tail closing line ends there.
TEST_F(AngledTest, EndPointsOnTheClosingLines)
{
    CProgetto p;
    p.LunghezzaMM = 1000;
    p.AltezzaApproxMM = 60;
    // A blunt fuselage 60 high: the closing lines at x = 0 and x = 1000.
    for (auto [c, y] : {std::pair{&p.SideUpperCurves, 30.0}, std::pair{&p.SideLowerCurves, -30.0}})
    {
        MakePolyline(c->AddNew(), {{0, y}, {400, y}});
        MakePolyline(c->AddNew(), {{400, y}, {1000, y}});
    }
    struct Case
    {
        double pos, angle;
        double topX, topY, bottomX, bottomY;
    };
    // x = P - y tan a along the line.
    const Case cases[] = {
        {0.02, 45 * kDeg, 0, 20, 50, -30},
        {0.98, -45 * kDeg, 1000, 20, 950, -30},
        {0.5, 0, 500, 30, 500, -30},
        {0.01, -45 * kDeg, 40, 30, 0, -10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pos);
        COrdinataAngled* a = AddAngled(p, c.pos, c.angle);
        ASSERT_TRUE(a->ComputeEndPoints(p));
        EXPECT_NEAR(a->TopEnd.x, c.topX, 1e-6);
        EXPECT_NEAR(a->TopEnd.y, c.topY, 1e-6);
        EXPECT_NEAR(a->BottomEnd.x, c.bottomX, 1e-6);
        EXPECT_NEAR(a->BottomEnd.y, c.bottomY, 1e-6);
    }
    // The box's pointed nose closes with no line: the side line ends on the outline.
    {
        auto box = LoadBox();
        ASSERT_TRUE(box);
        COrdinataAngled* a = AddAngled(*box, 0.02, 45 * kDeg);
        ASSERT_TRUE(a->ComputeEndPoints(*box));
        EXPECT_NEAR(a->TopEnd.x, 40.0 / 3, 1e-6);
        EXPECT_NEAR(a->TopEnd.y, 20.0 / 3, 1e-6);
        EXPECT_NEAR(a->BottomEnd.x, 40, 1e-6);
        EXPECT_NEAR(a->BottomEnd.y, -20, 1e-6);
    }
    // A line before the nose meets nothing.
    EXPECT_FALSE(AddAngled(p, -0.05, 0)->ComputeEndPoints(p));
    CProgetto bare;
    COrdinataAngled lone;
    EXPECT_FALSE(lone.ComputeEndPoints(bare));
}

// The lofting on dense lists made by hand.
TEST_F(AngledTest, LoftingCases)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    std::vector<double> z;
    for (int i = 0; i <= 20; ++i)
        z.push_back(50.0 * i);

    // No dense former beyond the range: nothing tested, every ray a break, TRUE.
    {
        HandDense(*p, {0, 100, 200, 300}, [](COrdinata* f, double) { SetSection(f, 37, 47, -47); });
        COrdinataAngled* a = AddAngled(*p, 0.5, 10 * kDeg);
        EXPECT_TRUE(a->Create(*p));
        EXPECT_EQ(a->CurvesFormerCuts.GetSize(), 0);
        ASSERT_EQ(a->LoftPoints.GetSize(), 100);
        for (const auto& q : a->LoftPoints)
            EXPECT_EQ(q->flag, 0);
    }
    // Section points left of the axis are lofted on it.
    {
        HandDense(*p, z, [](COrdinata* f, double) { SetSection(f, 37, 47, -47, -20); });
        COrdinataAngled* a = AddAngled(*p, 0.51, 20 * kDeg);
        EXPECT_TRUE(a->Create(*p));
        ASSERT_EQ(a->LoftPoints.GetSize(), 100);
        for (int j : {0, 5, 94, 99})
        {
            EXPECT_EQ(a->LoftPoints.GetAt(j)->flag, 1);
            EXPECT_EQ(a->LoftPoints.GetAt(j)->x, 0);
        }
        EXPECT_NEAR(a->LoftPoints.GetAt(50)->x, 17, 1e-9);
        ASSERT_EQ(a->CurvesFormerCuts.GetSize(), 1);
        EXPECT_NEAR(PiecesBox(a->CurvesFormerCuts).Width(), 34, 1e-6);
    }
    // A plane meeting the surface twice: the fuselage drops below the tilted plane and the
    // plane meets it again further aft; each ring is its own region.
    {
        HandDense(*p, z,
                  [](COrdinata* f, double s)
                  {
                      if (s <= 450)
                          SetSection(f, 30, 100, 60);
                      else
                          SetSection(f, 30, -5, -45);
                  });
        COrdinataAngled* a = AddAngled(*p, 0.5, 60 * kDeg);
        EXPECT_TRUE(a->Create(*p));
        EXPECT_EQ(a->LoftPoints.GetSize(), 200);
        EXPECT_EQ(a->CurvesFormerCuts.GetSize(), 2);
        for (CCadObject* o : a->CurvesFormerCuts)
            EXPECT_GT(o->GetArea(), 100);
    }
    // A dense former without 100 section points.
    {
        HandDense(*p, z, [](COrdinata* f, double) { SetSection(f, 37, 47, -47); });
        p->DenseFormers.GetAt(10)->InnerSection.RemoveAll();
        COrdinataAngled* a = AddAngled(*p, 0.51, 0);
        EXPECT_FALSE(a->Create(*p));
        EXPECT_EQ(a->CurvesFormerCuts.GetSize(), 0);
        // Beyond the range it is not looked at.
        COrdinataAngled* b = AddAngled(*p, 0.3, 0);
        EXPECT_TRUE(b->Create(*p));
        EXPECT_EQ(b->CurvesFormerCuts.GetSize(), 1);
    }
}

// Tilts, thicknesses and dense lists that make no outline end with a result and finite
// containers.
TEST_F(AngledTest, BadInputEndsAndReports)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double angle, thickness;
        int dense; // -1 the whole list, else how many of its formers are kept
        bool created;
    };
    const Case cases[] = {
        {nan, 3, -1, false},
        {std::numbers::pi / 2, 3, -1, false},
        {-std::numbers::pi / 2, 3, -1, false},
        {10, 3, -1, true},
        {30 * kDeg, 0, -1, true},
        {30 * kDeg, 1e308, -1, true},
        {30 * kDeg, 3, 0, false},
        {30 * kDeg, 3, 1, true},
    };
    const int full = p->DenseFormers.GetSize();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.angle);
        if (p->DenseFormers.GetSize() != full)
        {
            ASSERT_TRUE(BuildDenseFormers(*p));
        }
        while (c.dense >= 0 && p->DenseFormers.GetSize() > c.dense)
            p->DenseFormers.RemoveAt(p->DenseFormers.GetSize() - 1);
        COrdinataAngled* a = AddAngled(*p, 0.51, c.angle, 0);
        a->SpessoreMM = c.thickness;
        a->SmallSplit = 0;
        EXPECT_EQ(a->Create(*p) == TRUE, c.created);
        if (!c.created)
        {
            EXPECT_EQ(a->CurvesFormerCuts.GetSize(), 0);
        }
        EXPECT_TRUE(FiniteExtents(a->CurvesFormerCuts));
    }
}
