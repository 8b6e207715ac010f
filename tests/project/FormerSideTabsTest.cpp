// Side tabs of a former: when they are due, their size and place on the side line, their
// mirror images, the stage's fall-backs and the extruded tab plates.
#include "ProjectTestSupport.h"

#include "core/RectD.h"
#include "elements/Group3D.h"
#include "elements/Spars.h"
#include "project/Ordinata.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

namespace
{
struct Box3
{
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300, z0 = 1e300, z1 = -1e300;
};

// The bounds of a tab group's triangles: (station, x, y) as the extrusion lays them.
Box3 Bounds(const CGroup3D& g)
{
    Box3 b;
    for (int i = 0; i < g.polylines.GetSize(); ++i)
        for (const auto& v : g.polylines.GetAt(i)->vertices)
        {
            b.x0 = std::min(b.x0, v->x), b.x1 = std::max(b.x1, v->x);
            b.y0 = std::min(b.y0, v->y), b.y1 = std::max(b.y1, v->y);
            b.z0 = std::min(b.z0, v->z), b.z1 = std::max(b.z1, v->z);
        }
    return b;
}

CRectD Extents(CGVKCurves& c)
{
    CRectD r;
    bool first = true;
    for (CCadObject* o : c)
    {
        CRectD e;
        o->GetExtents(&e);
        if (first)
            r = e;
        else
            r.UnionRect(r, e);
        first = false;
    }
    return r;
}

double Area(CGVKCurves& c)
{
    double a = 0;
    for (CCadObject* o : c)
        a += o->GetArea();
    return a;
}

class SideTabs : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        COrdinata::SetTabGroupObserver([this](const CGroup3D& g) { groups.push_back(Bounds(g)); });
        // A 74 x 100 piece whose right side is the side line x = 37, y 0 .. 100, inside a
        // 3 mm side sheeting.
        SetLine(37, 0, 37, 100);
        CCadObject outline, region;
        outline.SetRectangle(V(-37, 0), 74, 100, 0, 0);
        ASSERT_TRUE(region.SetRegionFrom(outline, FALSE, FALSE, FALSE));
        f.CurvesBoxes.AddCopy(&region, nullptr, kCurrentLayer);
        f.TipoCoperturaParte[2] = 1;
        f.SheetThicknessMM[2] = 3;
        f.SpessoreMM = 4;
    }
    void TearDown() override { COrdinata::SetTabGroupObserver({}); }
    void SetLine(double x0, double y0, double x1, double y1)
    {
        f.RightInternalInner.Clear(FALSE, FALSE);
        // As the sheeting leaves it: a polyline from its lower end up.
        f.RightInternalInner.BeginPolyline(x0, y0);
        f.RightInternalInner.AppendPoint(x1, y1);
    }
    COrdinata f;
    std::vector<Box3> groups;
};

TEST_F(SideTabs, NoTabWhereNoneIsDue)
{
    struct Case
    {
        const char* what;
        int sideType, internalType;
        double side, internal;
        int onlyInternal;
        double lineTop;
    };
    const Case cases[] = {
        {"a 0.4 mm side sheeting is too thin", 1, 0, 0.4, 0, 0, 100},
        {"only the internal sheeting counts, and there is none", 1, 0, 3, 0, 1, 100},
        {"a side line shorter than 5 mm", 1, 0, 3, 0, 0, 4.9},
        {"sheetings of kind 2 give no depth", 2, 2, 3, 3, 0, 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        groups.clear();
        f.ApplicaSideSlotsSingle = 1;
        f.ApplicaSideSlotsDouble = 1;
        f.TipoCoperturaParte[2] = c.sideType;
        f.TipoCoperturaParte[3] = c.internalType;
        f.SheetThicknessMM[2] = c.side;
        f.SheetThicknessMM[3] = c.internal;
        f.ApplicaSideSlotsOnlyToInternal = c.onlyInternal;
        SetLine(37, 0, 37, c.lineTop);
        f.CurvesSideSlots.DeleteContents();
        EXPECT_TRUE(f.ApplySideSlots(10));
        ASSERT_EQ(f.CurvesSideSlots.GetSize(), 1);
        EXPECT_NEAR(Area(f.CurvesSideSlots), 7400, 1e-6);
        EXPECT_TRUE(groups.empty());
        EXPECT_EQ(f.SideSlotTabSolids.solids.GetSize(), 0);
    }
}

TEST_F(SideTabs, TabsOnAVerticalLine)
{
    struct Case
    {
        const char* what;
        int single, twin;
        std::vector<double> centres;
        double length;
        double addedArea;
    };
    // Depth 3 + 0.2: from x = 36.9 to 40.1, 3.1 beyond the piece on each side.
    const Case cases[] = {
        {"single at 0.3: 30 mm at mid-height", 1, 0, {50}, 30, 2 * 3.1 * 30},
        {"double at 0.2 and 0.1: 20 mm at 80 and 20", 0, 1, {80, 20}, 20, 4 * 3.1 * 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        groups.clear();
        f.ApplicaSideSlotsSingle = c.single;
        f.ApplicaSideSlotsDouble = c.twin;
        ASSERT_TRUE(f.ApplySideSlots(10));
        // Each tab merged with the piece: one piece, symmetric about the axis.
        ASSERT_EQ(f.CurvesSideSlots.GetSize(), 1);
        EXPECT_NEAR(Area(f.CurvesSideSlots), 7400 + c.addedArea, 1e-6);
        const CRectD e = Extents(f.CurvesSideSlots);
        EXPECT_NEAR(e.right, 40.1, 1e-9);
        EXPECT_NEAR(e.left, -40.1, 1e-9);
        EXPECT_EQ(f.CurvesSideSlots.GetAt(0)->GetRegionFillColor(), 40);
        EXPECT_EQ(f.CurvesSideSlots.GetAt(0)->GetRegionTransparency(), 0);
        // One plate per tab, all at positive x, through the former's thickness.
        ASSERT_EQ(groups.size(), c.centres.size());
        for (size_t i = 0; i < groups.size(); ++i)
        {
            const Box3& b = groups[i];
            EXPECT_NEAR(b.x0, 10, 1e-9);
            EXPECT_NEAR(b.x1, 14, 1e-9);
            EXPECT_NEAR(b.y0, 36.9, 1e-9);
            EXPECT_NEAR(b.y1, 40.1, 1e-9);
            EXPECT_NEAR((b.z0 + b.z1) / 2, c.centres[i], 1e-9);
            EXPECT_NEAR(b.z1 - b.z0, c.length, 1e-9);
        }
        // The solids, as far as the group-to-solid conversion makes them: one per plate.
        EXPECT_LE(f.SideSlotTabSolids.solids.GetSize(), static_cast<int>(groups.size()));
        // A second run starts again from the boxes' pieces.
        groups.clear();
        ASSERT_TRUE(f.ApplySideSlots(10));
        EXPECT_NEAR(Area(f.CurvesSideSlots), 7400 + c.addedArea, 1e-6);
        EXPECT_LE(f.SideSlotTabSolids.solids.GetSize(), static_cast<int>(groups.size()));
    }
}

TEST_F(SideTabs, DepthOfTheSheetings)
{
    // Internal 2 mm inside a 3 mm side sheeting: 5.2 deep, or 2.2 counting only the internal.
    f.TipoCoperturaParte[3] = 1;
    f.SheetThicknessMM[3] = 2;
    f.ApplicaSideSlotsSingle = 1;
    for (const auto& [only, right] : {std::pair{0, 42.1}, std::pair{1, 39.1}})
    {
        SCOPED_TRACE(only);
        f.ApplicaSideSlotsOnlyToInternal = only;
        ASSERT_TRUE(f.ApplySideSlots(0));
        EXPECT_NEAR(Extents(f.CurvesSideSlots).right, right, 1e-9);
    }
}

TEST_F(SideTabs, SlantedLineTabsAreMirrored)
{
    // The side line leans inwards at the top; a piece that follows it.
    SetLine(40, 0, 30, 100);
    f.CurvesBoxes.DeleteContents();
    CCadObject outline, region;
    outline.BeginPolyline(-40, 0);
    outline.AppendPoint(40, 0);
    outline.AppendPoint(30, 100);
    outline.AppendPoint(-30, 100);
    outline.AppendPoint(-40, 0);
    ASSERT_TRUE(region.SetRegionFrom(outline, FALSE, FALSE, FALSE));
    f.CurvesBoxes.AddCopy(&region, nullptr, kCurrentLayer);
    const double base = Area(f.CurvesBoxes);
    f.ApplicaSideSlotsSingle = 1;
    f.ApplicaSideSlotsDouble = 1;
    ASSERT_TRUE(f.ApplySideSlots(0));
    ASSERT_EQ(f.CurvesSideSlots.GetSize(), 1);
    const CRectD e = Extents(f.CurvesSideSlots);
    EXPECT_NEAR(e.left, -e.right, 1e-9);
    // Three tabs a side, each depth x length, half of it (0.1 inside plus the rest) outside.
    const double len = std::hypot(10, 100);
    const double outside = 3.1 * (0.3 * len + 2 * 0.2 * len);
    EXPECT_NEAR(Area(f.CurvesSideSlots), base + 2 * outside, 1e-6);
    ASSERT_EQ(groups.size(), 3u);
    // The single tab's plate is centred on the line's midpoint, turned square to the line.
    const double a = std::atan2(100, -10) - std::numbers::pi / 2;
    const Box3& mid = groups[0];
    const double cx = (mid.y0 + mid.y1) / 2, cy = (mid.z0 + mid.z1) / 2;
    const double w = 3.2, l = 0.3 * len;
    EXPECT_NEAR(cx, 35 + std::cos(a) * 1.5, 1e-9);
    EXPECT_NEAR(cy, 50 + std::sin(a) * 1.5, 1e-9);
    EXPECT_NEAR(mid.y1 - mid.y0, w * std::cos(a) + l * std::sin(a), 1e-9);
}

TEST_F(SideTabs, FallBacksKeepTheBoxesPieces)
{
    f.ApplicaSideSlotsSingle = 1;
    // No side line: false, the previous stage passed on.
    f.RightInternalInner.Clear(FALSE, FALSE);
    EXPECT_FALSE(f.ApplySideSlots(0));
    ASSERT_EQ(f.CurvesSideSlots.GetSize(), 1);
    EXPECT_NEAR(Area(f.CurvesSideSlots), 7400, 1e-6);

    // Values no construction can use.
    SetLine(37, 0, 37, 100);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double* v : {&f.SheetThicknessMM[2], &f.SpessoreMM})
        for (double bad : {nan, inf, 1e300})
        {
            const double kept = *v;
            *v = bad;
            groups.clear();
            f.ApplySideSlots(0);
            ASSERT_EQ(f.CurvesSideSlots.GetSize(), 1);
            EXPECT_NEAR(Area(f.CurvesSideSlots), 7400, 1e-6);
            EXPECT_TRUE(groups.empty());
            *v = kept;
        }
    SetLine(37, 0, 37, inf);
    EXPECT_FALSE(f.ApplySideSlots(0));
    EXPECT_NEAR(Area(f.CurvesSideSlots), 7400, 1e-6);
    f.SideSlotsSingleLenPerc = nan;
    SetLine(37, 0, 37, 100);
    EXPECT_TRUE(f.ApplySideSlots(0));
    EXPECT_NEAR(Area(f.CurvesSideSlots), 7400, 1e-6);
}

TEST_F(SideTabs, TheSparStepStartsFromTheTabs)
{
    CProgetto p;
    COrdinata* tabbed = p.Formers.AddNew();
    COrdinata* plain = p.Formers.AddNew();
    for (COrdinata* g : {tabbed, plain})
    {
        g->CurvesBoxes.Copy(f.CurvesBoxes);
        g->RightInternalInner.Copy(f.RightInternalInner);
        g->TipoCoperturaParte[2] = 1;
        g->SheetThicknessMM[2] = 3;
        g->ApplicaSideSlotsSingle = 1;
    }
    ASSERT_TRUE(tabbed->ApplySideSlots(0));
    // An empty spar list passes the side-slot stage on, or the boxes' pieces where it is empty.
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_TRUE(p.Spars.ApplyAll(p, FALSE));
        ASSERT_EQ(tabbed->CurvesSparSlots.GetSize(), 1);
        EXPECT_NEAR(Area(tabbed->CurvesSparSlots), 7400 + 2 * 3.1 * 30, 1e-6);
        ASSERT_EQ(plain->CurvesSparSlots.GetSize(), 1);
        EXPECT_NEAR(Area(plain->CurvesSparSlots), 7400, 1e-6);
        EXPECT_NEAR(Area(plain->CurvesSideSlots), 7400, 1e-6);
    }
}

TEST_F(SideTabs, PointOnLineAtHeight)
{
    SetLine(40, 0, 30, 100);
    VERTEX p;
    ASSERT_TRUE(COrdinata::PointOnLineAtY(&f.RightInternalInner, 50, &p));
    EXPECT_NEAR(p.x, 35, 1e-9);
    EXPECT_NEAR(p.y, 50, 1e-9);
    EXPECT_FALSE(COrdinata::PointOnLineAtY(&f.RightInternalInner, 101, &p));
    EXPECT_FALSE(
        COrdinata::PointOnLineAtY(&f.RightInternalInner, std::numeric_limits<double>::quiet_NaN(), &p));
    EXPECT_FALSE(COrdinata::PointOnLineAtY(nullptr, 50, &p));
}
} // namespace
