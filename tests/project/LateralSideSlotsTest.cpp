// The side slots cut where the formers cross the lateral side panels, the formers' own side
// slots asked for once, and the split lines the panels pass through.
#include "LateralFixture.h"

#include "core/ModelProgress.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr double kNone = -1;

struct SlotCase
{
    const char* name;
    int side;
    int former;
    int single;
    double singlePerc;
    int twin;
    double twinPerc, twinDistance;
    int onlyInternal;
    double edgeBottom, edgeTop;
    double removed;
    int holes;
    // Extents of what the slots took out of the panel (GEOS): x range, and the y range.
    double left, right, bottom, top;
    double cutAt; // where the former was asked to cut its own slots, kNone for not asked
    double slant = 0;
};

class LateralSideSlots : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        CProgetto::SetSideSlotCutter(
            [this](COrdinata& former, double position)
            {
                cuts.emplace_back(former.PosMM, position);
                return TRUE;
            });
    }
    void TearDown() override { CProgetto::SetSideSlotCutter({}); }

    // Formers at 100, 500 and 900 of half width 40: the panels run from 0 to 800, +-47 high.
    void Build(const SlotCase& c)
    {
        MakeStations(
            p, {{100, 40, 50, -50, c.slant}, {500, 40, 50, -50, c.slant}, {900, 40, 50, -50, c.slant}}, 2);
        // A slanted side leans inwards towards the top.
        const double lean = (c.edgeTop - c.edgeBottom) * std::tan(c.slant * M_PI / 180);
        for (int i = 0; i < p.Formers.GetSize(); ++i)
        {
            COrdinata* f = p.Formers.GetAt(i);
            f->SpessoreMM = 3;
            CCadObject rect;
            rect.SetRectangle(MakeVertex(37, -47), 3, 94, 0, 0);
            for (CCadObject* piece : {&f->RightSideRegion, &f->RightInternalRegion})
                piece->SetRegionFrom(rect, FALSE, FALSE, FALSE);
            f->RightInner.SetLine(MakeVertex(37, c.edgeBottom), MakeVertex(37 - lean, c.edgeTop),
                                  CAD_OBJ_LINE);
            f->RightInternalInner.SetLine(MakeVertex(36 - lean, c.edgeTop), MakeVertex(36, c.edgeBottom),
                                          CAD_OBJ_LINE);
            if (i != c.former)
                continue;
            f->ApplicaSideSlotsSingle = c.single;
            f->SideSlotsSingleLenPerc = c.singlePerc;
            f->ApplicaSideSlotsDouble = c.twin;
            f->SideSlotsDoubleLenPerc = c.twinPerc;
            f->SideSlotsDoubleDistancePerc = c.twinDistance;
            f->ApplicaSideSlotsOnlyToInternal = c.onlyInternal;
        }
    }

    CProgetto p;
    std::vector<std::pair<double, double>> cuts;
};

struct Bounds
{
    double left = 0, right = 0, bottom = 0, top = 0;
};

// What b leaves of a: its area and extents, by GEOS.
double GeosRemoved(const CGVKCurves& a, const CGVKCurves& b, Bounds* out)
{
    CGeosGeometryPtr ga(GeosUnion(a)), gb(GeosUnion(b));
    CGeosGeometryPtr d(GEOSDifference_r(GeosContext(), ga.Get(), gb.Get()));
    double area = 0;
    if (!d.Get() || !GEOSArea_r(GeosContext(), d.Get(), &area) || area <= 0)
        return 0;
    // The extents of what has an area: the two outlines leave spikes of no width where one
    // has a vertex on a straight edge of the other, which an opening removes.
    const double r = 1e-5;
    CGeosGeometryPtr in(
        GEOSBufferWithStyle_r(GeosContext(), d.Get(), -r, 8, GEOSBUF_CAP_FLAT, GEOSBUF_JOIN_MITRE, 5));
    CGeosGeometryPtr opened(in.Get() ? GEOSBufferWithStyle_r(GeosContext(), in.Get(), r, 8, GEOSBUF_CAP_FLAT,
                                                             GEOSBUF_JOIN_MITRE, 5)
                                     : nullptr);
    if (!opened.Get())
        return area;
    bool first = true;
    for (int i = 0; i < GEOSGetNumGeometries_r(GeosContext(), opened.Get()); ++i)
    {
        const GEOSGeometry* g = GEOSGetGeometryN_r(GeosContext(), opened.Get(), i);
        double a = 0;
        if (!GEOSArea_r(GeosContext(), g, &a) || a < 1e-6)
            continue;
        Bounds b;
        GEOSGeom_getXMin_r(GeosContext(), g, &b.left);
        GEOSGeom_getXMax_r(GeosContext(), g, &b.right);
        GEOSGeom_getYMin_r(GeosContext(), g, &b.bottom);
        GEOSGeom_getYMax_r(GeosContext(), g, &b.top);
        if (first)
            *out = b;
        out->left = std::min(out->left, b.left);
        out->right = std::max(out->right, b.right);
        out->bottom = std::min(out->bottom, b.bottom);
        out->top = std::max(out->top, b.top);
        first = false;
    }
    return area;
}
} // namespace

TEST_F(LateralSideSlots, SlotsWhereTheFormersCrossTheSides)
{
    // Slots 3.2 wide (former 3 + 2 x 0.1); the middle former's stands at developed 400.
    const SlotCase cases[] = {
        {"edge of 4 mm", 0, 1, 1, 0.3, 0, 0, 0, 0, -2, 2, 0, 0, 0, 0, 0, 0, 498.5},
        {"edge of 50 mm at 0.3", 0, 1, 1, 0.3, 0, 0, 0, 0, -40, 10, 48, 1, 398.4, 401.6, -22.5, -7.5, 498.5},
        {"double at 0.2, 0.1", 0, 1, 0, 0, 1, 0.2, 0.1, 0, -47, 47, 120.32, 2, 398.4, 401.6, -37.6, 37.6,
         498.5},
        // Distance 0: each slot reaches 10 mm beyond its end and opens out of the panel.
        {"double at distance 0", 0, 1, 0, 0, 1, 0.2, 0, 0, -47, 47, 120.32, 0, 398.4, 401.6, -47, 47, 498.5},
        {"first former", 0, 0, 1, 0.3, 0, 0, 0, 0, -40, 10, 46.5, 0, 0, 3.1, -22.5, -7.5, 100},
        {"last former", 0, 2, 1, 0.3, 0, 0, 0, 0, -40, 10, 46.5, 0, 796.9, 800, -22.5, -7.5, 897},
        {"only internal, outer side", 0, 1, 1, 0.3, 0, 0, 0, 1, -40, 10, 0, 0, 0, 0, 0, 0, kNone},
        // The edge is 50 / cos 30 long; its heights show on the panel divided by cos 30.
        {"slanted side at 30", 0, 1, 1, 0.3, 0, 0, 0, 0, -40, 10, 3.2 * 0.3 * 50 / std::cos(M_PI / 6), 1,
         398.4, 401.6, -22.5 / std::cos(M_PI / 6), -7.5 / std::cos(M_PI / 6), 498.5, 30},
        {"only internal, inner side", 1, 1, 1, 0.3, 0, 0, 0, 1, -40, 10, 48, 1, 398.4, 401.6, -22.5, -7.5,
         498.5},
    };
    for (const SlotCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        cuts.clear();
        Build(c);
        // The pipeline's order: the outer side first, which resets the formers' slots.
        for (int side = 0; side <= c.side; ++side)
        {
            p.CreateLateralSidesStep1(side, false);
            p.CreateLateralSidesStep2(side, false);
        }
        const CGVKCurves& panels = p.LateralSides[c.side];
        const CGVKCurves& slotted = p.LateralSidesSlotted[c.side];
        ASSERT_EQ(panels.GetSize(), 1);
        ASSERT_EQ(slotted.GetSize(), 1);
        EXPECT_NEAR(TotalArea(slotted), TotalArea(panels) - c.removed, 1e-6);
        CCadObject* piece = slotted.GetAt(0);
        EXPECT_EQ(piece->GetRegionHoleCount(), c.holes);
        EXPECT_EQ(piece->GetRegionFillColor(), CProgetto::GetSideFillColour(c.side));
        EXPECT_EQ(piece->GetRegionTransparency(), 0);
        EXPECT_EQ(CProgetto::GetPanelThickness(*piece), c.side == 0 ? 2.0 : 1.0);
        Bounds b;
        EXPECT_NEAR(GeosRemoved(panels, slotted, &b), c.removed, 1e-6);
        if (c.removed > 0)
        {
            EXPECT_NEAR(b.left, c.left, 1e-4);
            EXPECT_NEAR(b.right, c.right, 1e-4);
            EXPECT_NEAR(b.bottom, c.bottom, 1e-4);
            EXPECT_NEAR(b.top, c.top, 1e-4);
        }
        if (c.cutAt == kNone)
            EXPECT_TRUE(cuts.empty());
        else
        {
            ASSERT_EQ(cuts.size(), 1u);
            EXPECT_EQ(cuts[0].first, p.Formers.GetAt(c.former)->PosMM);
            EXPECT_NEAR(cuts[0].second, c.cutAt, 1e-9);
        }
    }
}

// The formers cut their own slots once: the inner side, run after the outer one, asks
// nobody again; the outer side runs reset the formers' slotted outlines.
TEST_F(LateralSideSlots, FormersCutTheirSlotsOnce)
{
    const SlotCase c = {"both sides", 0, 1, 1, 0.3, 0, 0, 0, 0, -40, 10, 48, 1, 0, 0, 0, 0, 498.5};
    Build(c);
    COrdinata* f = p.Formers.GetAt(1);
    f->CurvesBoxes.AddNew()->SetLine(MakeVertex(0, 0), MakeVertex(1, 1), CAD_OBJ_LINE);
    f->CurvesSideSlots.AddNew();
    f->CurvesSideSlots.AddNew();
    for (int side = 0; side < 2; ++side)
    {
        p.CreateLateralSidesStep1(side, false);
        p.CreateLateralSidesStep2(side, false);
    }
    EXPECT_EQ(cuts.size(), 1u);
    EXPECT_EQ(f->CurvesSideSlots.GetSize(), 1);
    EXPECT_EQ(p.LateralSidesSlotted[1].GetAt(0)->GetRegionHoleCount(), 1);
    p.CreateLateralSidesStep2(0, false);
    EXPECT_EQ(cuts.size(), 2u);
}

// A former without a sheeting piece of the side, or off the panels, makes no slot.
TEST_F(LateralSideSlots, FormersThatMakeNoSlot)
{
    const SlotCase c = {"single", 0, 1, 1, 0.3, 0, 0, 0, 0, -40, 10, 48, 1, 0, 0, 0, 0, 498.5};
    struct Case
    {
        const char* name;
        void (*change)(CProgetto&);
    };
    const Case cases[] = {
        {"no sheeting piece", [](CProgetto& q) { q.Formers.GetAt(1)->RightSideRegion.Clear(FALSE, FALSE); }},
        {"no side edge", [](CProgetto& q) { q.Formers.GetAt(1)->RightInner.Clear(FALSE, FALSE); }},
        {"beyond the panels", [](CProgetto& q) { q.Formers.GetAt(1)->PosMM = 1200; }},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        Build(c);
        k.change(p);
        p.CreateLateralSidesStep1(0, false);
        p.CreateLateralSidesStep2(0, false);
        ASSERT_EQ(p.LateralSidesSlotted[0].GetSize(), 1);
        EXPECT_NEAR(TotalArea(p.LateralSidesSlotted[0]), TotalArea(p.LateralSides[0]), 1e-9);
        EXPECT_EQ(p.LateralSidesSlotted[0].GetAt(0)->GetRegionHoleCount(), 0);
    }
}

TEST_F(LateralSideSlots, SplitLinesCutTheSlottedPanels)
{
    std::vector<Station> s;
    for (int i = 0; i < 8; ++i)
        s.push_back({100.0 * (i + 1), 40, 50, -50, 0, 0, (i <= 2 || i >= 5) ? 1 : 0});
    for (int side = 0; side < 2; ++side)
    {
        SCOPED_TRACE("side " + std::to_string(side));
        MakeStations(p, s, 2);
        p.CreateLateralSidesStep1(side, false);
        p.CreateLateralSidesStep2(side, false);
        ASSERT_EQ(p.LateralSidesSlotted[side].GetSize(), 2);
        // Without split lines the panels pass as they are.
        p.CreateLateralSidesStep3(side, false);
        ASSERT_EQ(p.LateralSidesSplit[side].GetSize(), 2);
        EXPECT_NEAR(TotalArea(p.LateralSidesSplit[side]), TotalArea(p.LateralSidesSlotted[side]), 1e-9);

        // A vertical line through the middle of the first panel cuts it in two and misses
        // the second.
        CRectD first;
        p.LateralSidesSlotted[side].GetAt(0)->GetExtents(&first);
        CSplitLine* line = p.GetSideBreaks(side).AddNew();
        line->Pc = MakeVertex((first.left + first.right) / 2, 0);
        line->Angolo = M_PI / 2;
        p.CreateLateralSidesStep3(side, false);
        ASSERT_EQ(p.LateralSidesSplit[side].GetSize(), 3);
        const double area = TotalArea(p.LateralSidesSlotted[side]);
        EXPECT_NEAR(TotalArea(p.LateralSidesSplit[side]), area, 1e-6 * area);
        for (CCadObject* piece : p.LateralSidesSplit[side])
            EXPECT_EQ(piece->GetRegionFillColor(), CProgetto::GetSideFillColour(side));
        // The other side's lines are not run.
        EXPECT_EQ(p.GetSideBreaks(1 - side).GetSize(), 0);
        p.GetSideBreaks(side).RemoveAll();
    }
}

namespace
{
struct ProgressLog
{
    std::vector<std::string> opened;
    std::vector<std::pair<long long, long long>> steps;
};

class RecordingProgress : public CModelProgress
{
public:
    explicit RecordingProgress(ProgressLog& log) : m_log(log) {}
    bool Step(long long done, long long total) override
    {
        m_log.steps.emplace_back(done, total);
        return true;
    }

private:
    ProgressLog& m_log;
};

} // namespace

// Each step shows its progress only when asked, with its own text and step count.
TEST_F(LateralSideSlots, ProgressOfTheSteps)
{
    ProgressLog log;
    SetModelProgressFactory(
        [&log](const CModelProgressRequest& r)
        {
            log.opened.push_back(r.text.GetString());
            return std::make_unique<RecordingProgress>(log);
        });
    const SlotCase c = {"single", 0, 1, 1, 0.3, 0, 0, 0, 0, -40, 10, 48, 1, 0, 0, 0, 0, 498.5};
    Build(c);
    using Steps = std::vector<std::pair<long long, long long>>;
    struct Case
    {
        const char* name;
        std::function<void(bool)> run;
        const char* text;
        Steps steps;
    };
    const std::vector<Case> cases = {
        {"step 1",
         [this](bool show) { p.CreateLateralSidesStep1(0, show); },
         "Creating Lateral Sides Step1 ....",
         {{0, 3}, {2, 3}, {2, 3}, {3, 3}}},
        {"step 2",
         [this](bool show) { p.CreateLateralSidesStep2(0, show); },
         "Creating Lateral Sides Step2 ....",
         {{0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}}},
        {"step 3 without split lines",
         [this](bool show) { p.CreateLateralSidesStep3(0, show); },
         nullptr,
         {}},
        {"step 3 with a split line",
         [this](bool show)
         {
             p.SidesBreaks.AddNew();
             p.CreateLateralSidesStep3(0, show);
             p.SidesBreaks.RemoveAll();
         },
         "Creating Lateral Sides Step3 ....",
         {{0, 1}, {1, 1}}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        log = {};
        k.run(false);
        EXPECT_TRUE(log.opened.empty());
        k.run(true);
        if (!k.text)
        {
            EXPECT_TRUE(log.opened.empty());
            continue;
        }
        EXPECT_EQ(log.opened, std::vector<std::string>{k.text});
        EXPECT_EQ(log.steps, k.steps);
    }
    SetModelProgressFactory({});
}

// A panel that its slots would take away whole fails its difference: the side goes on
// without any slot.
TEST_F(LateralSideSlots, ACoveredPanelLeavesTheSideWithoutSlots)
{
    MakeStations(p, {{100, 40}, {102, 40}, {300, 40, 50, -50, 0, 0, 0}, {500, 40}, {900, 40}}, 2);
    for (int i = 0; i < p.Formers.GetSize(); ++i)
    {
        COrdinata* f = p.Formers.GetAt(i);
        CCadObject rect;
        rect.SetRectangle(MakeVertex(37, -47), 3, 94, 0, 0);
        f->RightSideRegion.SetRegionFrom(rect, FALSE, FALSE, FALSE);
        f->RightInner.SetLine(MakeVertex(37, -47), MakeVertex(37, 47), CAD_OBJ_LINE);
        f->ApplicaSideSlotsSingle = 1;
    }
    // Two slots from the ends, each over 60 % of the edge: together they cover the 2 mm panel.
    COrdinata* first = p.Formers.GetAt(0);
    first->ApplicaSideSlotsSingle = 0;
    first->ApplicaSideSlotsDouble = 1;
    first->SideSlotsDoubleLenPerc = 0.6;
    first->SideSlotsDoubleDistancePerc = 0;
    p.CreateLateralSidesStep1(0, false);
    ASSERT_EQ(p.LateralSides[0].GetSize(), 2);
    p.CreateLateralSidesStep2(0, false);
    ASSERT_EQ(p.LateralSidesSlotted[0].GetSize(), 2);
    EXPECT_NEAR(TotalArea(p.LateralSidesSlotted[0]), TotalArea(p.LateralSides[0]), 1e-9);
    EXPECT_EQ(p.LateralSidesSlotted[0].GetAt(1)->GetRegionHoleCount(), 0);
}
