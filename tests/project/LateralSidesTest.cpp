// The developed lateral side panels: their extents, areas, fills and thicknesses over
// formers made by hand, the box fixture worked out by hand, and the cut-outs of the
// elements against GEOS.
#include "BoxFixture.h"
#include "DenseFormers.h"
#include "LateralFixture.h"

#include "elements/CanopySlot.h"

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>

namespace
{
class LateralSides : public ProjectTest
{
protected:
    CProgetto p;
};

struct PanelCase
{
    const char* name;
    std::vector<Station> stations;
    int sheeting;
    CRectD extents; // left, top, right, bottom
    double area;
};

CRectD Rect(double left, double top, double right, double bottom)
{
    CRectD r;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    return r;
}

// A canopy slot that hands the given side-view outlines to the lateral sides.
class SideCutter : public CCanopySlot
{
public:
    BOOL Apply(CProgetto&) override { return TRUE; }
    bool CutsForFormer(const COrdinata&, CGVKCurves*) const override { return false; }
    void SideCutouts(const CProgetto&, const SideCutoutSink& sink) const override
    {
        for (CCadObject* o : outlines)
            sink(o, fallback.type == CAD_OBJ_EMPTY ? nullptr : &fallback);
    }
    CGVKCurves outlines;
    CCadObject fallback;
};

void AddRectangle(CGVKCurves* c, double x, double y, double w, double h)
{
    c->AddNew()->SetRectangle(MakeVertex(x, y), w, h, 0, 0);
}
} // namespace

TEST_F(LateralSides, OnePanelPerSheetedRun)
{
    const double slanted = 47 / std::cos(60 * M_PI / 180);
    const std::vector<PanelCase> cases = {
        {"uniform sheeting",
         {{100, 40, 50, -50, 0, 0, 0}, {200, 40, 50, -50, 0, 0, 0}, {300, 40, 50, -50, 0, 0, 0}},
         1,
         Rect(0, 47, 200, -47),
         200 * 94},
        {"dx 100, dy 20",
         {{100, 40}, {200, 60}},
         2,
         Rect(0, 47, std::sqrt(10400.0), -47),
         94 * std::sqrt(10400.0)},
        {"slant 60",
         {{100, 40, 50, -50, 60}, {200, 40, 50, -50, 60}},
         2,
         Rect(0, slanted, 100, -slanted),
         2 * slanted * 100},
        // Two formers without own height: the panel starts at the first former of type 0
        // before it, pinched at the junction height.
        {"type 0",
         {{100, 40, 50, -50, 0, 1}, {200, 40, 50, -50, 0, 1}, {300, 40}},
         2,
         Rect(100, 47, 200, -47),
         100 * 94 / 2.0},
        // The edges pass the former by; the panel keeps its length.
        {"a top that is not a number", {{100, 40}, {200, 40}, {300, 40}}, 2, Rect(0, 47, 200, -47), 200 * 94},
        {"no free height",
         {{100, 40, 3, -3}, {200, 40, 3, -3}, {300, 40}},
         2,
         Rect(100, 47, 200, -47),
         100 * 94 / 2.0},
    };
    for (const PanelCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeStations(p, c.stations, c.sheeting);
        if (std::string(c.name) == "a top that is not a number")
        {
            COrdinata* f = p.DenseFormers.GetAt(1);
            f->YUpperMM = f->HeightMM = std::numeric_limits<double>::quiet_NaN();
        }
        p.CreateLateralSidesStep1(0, false);
        ASSERT_EQ(p.LateralSides[0].GetSize(), 1);
        CCadObject* panel = p.LateralSides[0].GetAt(0);
        EXPECT_EQ(panel->type, CAD_OBJ_REGION);
        const CRectD e = PanelExtents(panel);
        EXPECT_NEAR(e.left, c.extents.left, 1e-6);
        EXPECT_NEAR(e.right, c.extents.right, 1e-6);
        EXPECT_NEAR(e.top, c.extents.top, 1e-6);
        EXPECT_NEAR(e.bottom, c.extents.bottom, 1e-6);
        EXPECT_NEAR(panel->GetArea(), c.area, 1e-6);
        EXPECT_NEAR(p.LateralSidesArea[0], c.area, 1e-6);
        EXPECT_NEAR(GeosArea(p.LateralSides[0]), c.area, 1e-6);
    }
}

// Fill and thickness by side; uniform sheeting has no inner side sheeting, so no inner panels.
TEST_F(LateralSides, FillAndThicknessBySide)
{
    struct Case
    {
        int sheeting, side, panels;
        short fill;
        double thickness;
    };
    const Case cases[] = {{1, 0, 1, 4, 2.5}, {1, 1, 0, 0, 0}, {2, 0, 1, 4, 2.5}, {2, 1, 1, 171, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("sheeting " + std::to_string(c.sheeting) + " side " + std::to_string(c.side));
        // The thickness of the former where the panel ends.
        MakeStations(p, {{100, 40}, {200, 40, 50, -50, 0, 0, 1, 2.5}, {300, 40, 50, -50, 0, 0, 1, 4}},
                     c.sheeting);
        p.CreateLateralSidesStep1(c.side, false);
        ASSERT_EQ(p.LateralSides[c.side].GetSize(), c.panels);
        if (c.panels == 0)
        {
            EXPECT_EQ(p.LateralSidesArea[c.side], 0);
            continue;
        }
        CCadObject* panel = p.LateralSides[c.side].GetAt(0);
        EXPECT_EQ(panel->GetRegionFillColor(), c.fill);
        EXPECT_EQ(panel->GetRegionTransparency(), 0);
        EXPECT_EQ(CProgetto::GetPanelThickness(*panel), c.thickness);
    }
}

TEST_F(LateralSides, NoSheetingEmptiesThePanels)
{
    MakeStations(p, {{100, 40}, {200, 40}}, 2);
    p.CreateLateralSidesStep1(0, false);
    ASSERT_EQ(p.LateralSides[0].GetSize(), 1);
    p.TipoCopertura = 0;
    p.CreateLateralSidesStep1(0, false);
    EXPECT_EQ(p.LateralSides[0].GetSize(), 0);
    EXPECT_EQ(p.LateralSidesArea[0], 0);
}

// Formers 1 to 3 and 6 to 8 sheeted: two panels, the second starting the gap's developed
// length after the first ends.
TEST_F(LateralSides, TwoRunsGiveTwoPanelsApartByTheGap)
{
    const double half[8] = {40, 45, 50, 60, 70, 60, 50, 45};
    std::vector<Station> s;
    for (int i = 0; i < 8; ++i)
        s.push_back(
            {100.0 * (i + 1), half[i], 50, -50, 0, 0, (i <= 2 || i >= 5) ? 1 : 0, i == 2 ? 2.5 : 1.5});
    MakeStations(p, s, 2);
    auto along = [&](int from, int to)
    {
        double l = 0;
        for (int i = from; i < to; ++i)
            l += std::hypot(100.0, half[i + 1] - half[i]);
        return l;
    };
    p.CreateLateralSidesStep1(0, false);
    ASSERT_EQ(p.LateralSides[0].GetSize(), 2);
    const CRectD a = PanelExtents(p.LateralSides[0].GetAt(0));
    const CRectD b = PanelExtents(p.LateralSides[0].GetAt(1));
    EXPECT_NEAR(a.left, 0, 1e-9);
    EXPECT_NEAR(a.right, along(0, 2), 1e-9);
    EXPECT_NEAR(b.left - a.right, along(2, 5), 1e-9);
    EXPECT_NEAR(b.right, along(0, 7), 1e-9);
    EXPECT_NEAR(p.LateralSidesArea[0], 94 * (along(0, 2) + along(5, 7)), 1e-6);
    EXPECT_EQ(CProgetto::GetPanelThickness(*p.LateralSides[0].GetAt(0)), 2.5);
    EXPECT_EQ(CProgetto::GetPanelThickness(*p.LateralSides[0].GetAt(1)), 1.5);
}

// 3.5 % of the length between formers: five samples a bay, the first of the second bay
// left out because the panel is open.
TEST_F(LateralSides, SamplesPerBay)
{
    MakeStations(p, {{100, 40}, {135, 40, 50, -50, 10}, {170, 40}}, 2);
    p.CreateLateralSidesStep1(0, false);
    ASSERT_EQ(p.LateralSides[0].GetSize(), 1);
    CVertexList v;
    ASSERT_TRUE(p.LateralSides[0].GetAt(0)->GetPolylineVertices(&v));
    std::set<long> upper;
    for (INT_PTR i = 0; i < v.GetSize(); ++i)
        if (v.GetAt(i)->y > 0)
            upper.insert(std::lround(v.GetAt(i)->x * 100));
    const std::set<long> expected = {0, 875, 1750, 2625, 3500, 4375, 5250, 6125, 7000};
    EXPECT_EQ(upper, expected);
}

// Worked out by hand: uniform 3 mm sheeting, formers at 50/100/500/900/950 with heights
// +-25/+-50 and half widths 20/40: the panel runs 94 mm high for 800 mm and tapers to 44 mm
// over the two end bays of sqrt(50^2 + 20^2) each: 94 * 800 + 2 * 69 * 53.8516... mm2.
class LateralSidesBox : public BoxProjectTest
{
};

TEST_F(LateralSidesBox, OuterPanelArea)
{
    auto p = LoadBox();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(BuildDenseFormers(*p));
    p->CreateLateralSidesStep1(0, false);
    ASSERT_EQ(p->LateralSides[0].GetSize(), 1);
    EXPECT_NEAR(p->LateralSidesArea[0], 82631.5, 0.1);
    EXPECT_NEAR(94 * 800 + 2 * 69 * std::hypot(50.0, 20.0), 82631.5, 0.1);
    EXPECT_NEAR(GeosArea(p->LateralSides[0]), p->LateralSidesArea[0], 1e-6);
    EXPECT_EQ(CProgetto::GetPanelThickness(*p->LateralSides[0].GetAt(0)), 3.0);
    p->CreateLateralSidesStep1(1, false);
    EXPECT_EQ(p->LateralSides[1].GetSize(), 0);
}

// Cut-outs made by hand: a rectangle of the side view where the side runs straight, the
// same under a 60 degree slant (twice as high), the same as a Region, and a fallback region
// taken as it is.
TEST_F(LateralSides, CutoutsOfTheElements)
{
    struct Case
    {
        const char* name;
        double slant;
        int kind; // 0 a closed polyline, 1 a Region, 2 a line with a fallback region
        double removed;
        double left, right;
    };
    const Case cases[] = {
        {"straight", 0, 0, 1000, 150, 200},
        {"slant 60", 60, 0, 2000, 150, 200},
        {"a region", 0, 1, 1000, 150, 200},
        {"fallback", 0, 2, 300, 10, 40},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        p.CanopySlots.RemoveAll();
        MakeStations(p, {{100, 40, 50, -50, c.slant}, {400, 40, 50, -50, c.slant}}, 2);
        p.CreateLateralSidesStep1(0, false);
        const double whole = p.LateralSidesArea[0];
        auto cutter = std::make_unique<SideCutter>();
        if (c.kind == 2)
        {
            cutter->outlines.AddNew()->SetLine(MakeVertex(10, 0), MakeVertex(20, 0), CAD_OBJ_LINE);
            CCadObject rect;
            rect.SetRectangle(MakeVertex(10, 0), 30, 10, 0, 0);
            cutter->fallback.SetRegionFrom(rect, FALSE, FALSE, FALSE);
        }
        else
            AddRectangle(&cutter->outlines, 250, -10, 50, 20);
        if (c.kind == 1)
        {
            CCadObject* outline = cutter->outlines.GetAt(0);
            CCadObject region;
            ASSERT_TRUE(region.SetRegionFrom(*outline, FALSE, FALSE, FALSE));
            outline->Copy(region);
        }
        p.CanopySlots.Add(std::move(cutter));
        p.CreateLateralSidesStep1(0, false);
        ASSERT_EQ(p.LateralSides[0].GetSize(), 1);
        CCadObject* panel = p.LateralSides[0].GetAt(0);
        EXPECT_NEAR(p.LateralSidesArea[0], whole - c.removed, 1e-6);
        EXPECT_EQ(panel->GetRegionFillColor(), 4);
        EXPECT_EQ(CProgetto::GetPanelThickness(*panel), 2.0);
        ASSERT_EQ(panel->GetRegionHoleCount(), 1);
        const CRectD e = PanelExtents(panel->GetRegionHole(0));
        EXPECT_NEAR(e.left, c.left, 1e-6);
        EXPECT_NEAR(e.right, c.right, 1e-6);
    }
}

// Seeded random quadrilaterals of the side view over a panel that turns and leans: the cut
// panels' area is the panel's minus the developed cut-outs', as GEOS works it out.
TEST_F(LateralSides, CutoutsAgainstGeos)
{
    std::mt19937 rng(20261228);
    std::uniform_real_distribution<double> x(80, 520), y(-70, 70), size(4, 60);
    for (int round = 0; round < 25; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        p.CanopySlots.RemoveAll();
        MakeStations(
            p, {{100, 40, 50, -50, 5}, {250, 60, 60, -40, 12}, {400, 60, 55, -45, 0}, {500, 30, 30, -20, -8}},
            2);
        p.CreateLateralSidesStep1(0, false);
        CGVKCurves whole;
        for (CCadObject* o : p.LateralSides[0])
            whole.AddCopy(o, nullptr, kKeepLayer);
        auto cutter = std::make_unique<SideCutter>();
        const int n = 1 + round % 4;
        for (int k = 0; k < n; ++k)
        {
            const double cx = x(rng), cy = y(rng), w = size(rng), h = size(rng), skew = size(rng) / 4;
            CCadObject* q = cutter->outlines.AddNew();
            q->BeginPolyline(cx, cy);
            q->AppendPoint(cx + w, cy + skew);
            q->AppendPoint(cx + w - skew, cy + h);
            q->AppendPoint(cx - skew, cy + h - skew);
            q->AppendPoint(cx, cy);
        }
        CGVKCurves developed;
        for (CCadObject* o : cutter->outlines)
            p.AddDevelopedCutout(o, &developed, nullptr);
        ASSERT_EQ(developed.GetSize(), n);
        p.CanopySlots.Add(std::move(cutter));
        p.CreateLateralSidesStep1(0, false);
        const double expected = GeosDifferenceArea(whole, developed);
        EXPECT_NEAR(p.LateralSidesArea[0], expected, 1e-6 * expected + 1e-6);
        for (CCadObject* o : p.LateralSides[0])
        {
            EXPECT_EQ(o->GetRegionFillColor(), 4);
            EXPECT_EQ(o->GetRegionTransparency(), 0);
        }
    }
}
