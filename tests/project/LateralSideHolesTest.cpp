// The lightening holes of the lateral sides: the automatic row between formers with its
// question, bad and hostile ranges, the holes cut out of the split panels (against GEOS)
// and the thickness the pieces get back.
#include "LateralFixture.h"

#include "platform/ui/MessageBox.h"

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
struct Asked
{
    std::string text;
    UINT type;
};

class LateralSideHoles : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        SetMessageBoxHandler(
            [this](const CString& text, UINT type)
            {
                asked.push_back({text.GetString(), type});
                return answer;
            });
        // Formers at 100 .. 700 of half width 40: the panels run from 0 to 600, +-47 high.
        std::vector<Station> s;
        for (int i = 0; i < 7; ++i)
            s.push_back({100.0 * (i + 1), 40});
        MakeStations(p, s, 2);
        for (int side = 0; side < 2; ++side)
            p.CreateLateralSidesStep1(side, false);
    }
    void TearDown() override { SetMessageBoxHandler({}); }

    std::vector<int> Webs(int side)
    {
        std::vector<int> w;
        for (int i = 0; i < p.GetSideAlleggs(side).GetSize(); ++i)
            w.push_back(p.GetSideAlleggs(side).GetAt(i)->TipoWeb);
        return w;
    }

    CProgetto p;
    std::vector<Asked> asked;
    int answer = IDYES;
};
} // namespace

// Between formers 2 and 5 at spacing 4: one hole a bay, 4 mm inside the panel edges and
// (4 + 3) / 2 from the formers, the webs turning from one diagonal to the other.
TEST_F(LateralSideHoles, RowBetweenFormers)
{
    for (int side = 0; side < 2; ++side)
    {
        SCOPED_TRACE("side " + std::to_string(side));
        ASSERT_TRUE(p.CreateSideLighteningHoles(side, 2, 5, 4));
        CAlleggs& holes = p.GetSideAlleggs(side);
        ASSERT_EQ(holes.GetSize(), 3);
        for (int k = 0; k < 3; ++k)
        {
            CAllegg* h = holes.GetAt(k);
            EXPECT_EQ(h->valid, 1);
            EXPECT_EQ(h->TipoGeom, kAlleggHole);
            EXPECT_EQ(h->ThicknessMM, 4);
            EXPECT_EQ(h->RibMode, 0);
            const CRectD e = PanelExtents(&h->shape);
            EXPECT_NEAR(e.left, 200 + 100 * k + 3.5, 1e-9);
            EXPECT_NEAR(e.right, 300 + 100 * k - 3.5, 1e-9);
            EXPECT_NEAR(e.bottom, -43, 1e-9);
            EXPECT_NEAR(e.top, 43, 1e-9);
        }
        EXPECT_EQ(Webs(side), (std::vector<int>{2, 1, 2}));
    }
    EXPECT_TRUE(asked.empty());
}

// Again over the same formers: the question with the count; No keeps the holes, Yes makes
// them again. A hole before the range sets the first web.
TEST_F(LateralSideHoles, AgainAsksWithTheCount)
{
    ASSERT_TRUE(p.CreateSideLighteningHoles(0, 0, 1, 4));
    ASSERT_TRUE(p.CreateSideLighteningHoles(0, 2, 5, 4));
    EXPECT_EQ(Webs(0), (std::vector<int>{2, 1, 2, 1}));
    ASSERT_TRUE(asked.empty());

    answer = IDNO;
    EXPECT_FALSE(p.CreateSideLighteningHoles(0, 2, 5, 6));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text,
              "3 lightening holes will be deleted and may be created again, will you proceed?");
    EXPECT_EQ(asked[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    ASSERT_EQ(p.SidesAlleggs.GetSize(), 4);
    EXPECT_EQ(p.SidesAlleggs.GetAt(1)->ThicknessMM, 4);

    answer = IDYES;
    EXPECT_TRUE(p.CreateSideLighteningHoles(0, 2, 5, 6));
    EXPECT_EQ(asked.size(), 2u);
    ASSERT_EQ(p.SidesAlleggs.GetSize(), 4);
    EXPECT_EQ(p.SidesAlleggs.GetAt(0)->ThicknessMM, 4);
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(p.SidesAlleggs.GetAt(k)->ThicknessMM, 6);
    EXPECT_EQ(Webs(0), (std::vector<int>{2, 1, 2, 1}));
    EXPECT_EQ(p.CountSideLighteningHoles(0, 2, 5, false), 3);
    EXPECT_EQ(p.CountSideLighteningHoles(0, 0, 2, false), 1);
}

TEST_F(LateralSideHoles, BadRangesAreRefused)
{
    struct Case
    {
        const char* name;
        int side, from, to;
        double spacing;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"negative start", 0, -1, 2, 4}, {"empty range", 0, 3, 3, 4},
        {"reversed", 0, 4, 2, 4},        {"past the last former", 0, 2, 7, 4},
        {"no such side", 2, 0, 3, 4},    {"spacing not a number", 0, 0, 3, nan},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(p.CreateSideLighteningHoles(c.side, c.from, c.to, c.spacing));
    }
    p.LateralSides[1].DeleteContents();
    EXPECT_FALSE(p.CreateSideLighteningHoles(1, 0, 3, 4)) << "a side without panels";
    EXPECT_EQ(p.SidesAlleggs.GetSize(), 0);
    EXPECT_EQ(p.SidesAlleggsInt.GetSize(), 0);
    EXPECT_TRUE(asked.empty());
}

// A bay narrower than the spacing and the formers' thickness gets no hole.
TEST_F(LateralSideHoles, NarrowBaysStayWhole)
{
    // Bay 2-3 is 9 mm wide: less 3.5 at each former, 2 mm are left, under the spacing.
    p.Formers.GetAt(3)->PosMM = 309;
    EXPECT_TRUE(p.CreateSideLighteningHoles(0, 2, 4, 4));
    ASSERT_EQ(p.SidesAlleggs.GetSize(), 1);
    EXPECT_NEAR(PanelExtents(&p.SidesAlleggs.GetAt(0)->shape).left, 209 + 3.5, 1e-9);
}

// Hostile sizes end with a clear result: a row over more than 10 000 formers is refused at
// once, and a row stops (false) when the side's list holds as many holes as a file keeps.
TEST_F(LateralSideHoles, HostileRowsAreBounded)
{
    while (p.Formers.GetSize() <= 10001)
        p.Formers.AddNew()->PosMM = 700;
    EXPECT_FALSE(p.CreateSideLighteningHoles(0, 0, 10001, 4));
    EXPECT_EQ(p.SidesAlleggs.GetSize(), 0);
    while (p.Formers.GetSize() > 7)
        p.Formers.RemoveAt(p.Formers.GetSize() - 1);

    while (p.SidesAlleggs.GetSize() < 9998)
        p.SidesAlleggs.AddNew()->valid = 1;
    EXPECT_FALSE(p.CreateSideLighteningHoles(0, 0, 6, 4));
    EXPECT_EQ(p.SidesAlleggs.GetSize(), 10000);
    EXPECT_TRUE(asked.empty());
}

// The holes cut out of the split panels: the pieces' area is the panels' minus the holes'
// (GEOS), each piece filled and with its thickness.
TEST_F(LateralSideHoles, LighteningCutsTheSplitPanels)
{
    for (int side = 0; side < 2; ++side)
    {
        SCOPED_TRACE("side " + std::to_string(side));
        ASSERT_TRUE(p.CreateSideLighteningHoles(side, 0, 6, 4));
        p.CreateLateralSidesStep2(side, false);
        p.CreateLateralSidesStep3(side, false);
        p.ApplySideLightening(side, false);
        CGVKCurves holes;
        CAlleggs& list = p.GetSideAlleggs(side);
        ASSERT_EQ(list.GetSize(), 6);
        for (int k = 0; k < list.GetSize(); ++k)
            for (CCadObject* r : list.GetAt(k)->regions)
                holes.AddCopy(r, nullptr, kKeepLayer);
        ASSERT_GT(holes.GetSize(), 0);
        const CGVKCurves& holed = p.LateralSidesFinal[side];
        ASSERT_GT(holed.GetSize(), 0);
        const double expected = GeosDifferenceArea(p.LateralSidesSplit[side], holes);
        EXPECT_LT(expected, TotalArea(p.LateralSidesSplit[side]) - 1000);
        // GEOS takes the rounded corners as chords of the arcs, at most the tolerance off.
        const double chords = list.GetSize() * 2 * M_PI * 4 * CadTolerance();
        EXPECT_NEAR(TotalArea(holed), expected, chords);
        for (CCadObject* o : holed)
        {
            EXPECT_EQ(o->GetRegionFillColor(), CProgetto::GetSideFillColour(side));
            EXPECT_EQ(CProgetto::GetPanelThickness(*o), side == 0 ? 2.0 : 1.0);
        }
    }
}

// Pieces without a thickness take that of the first former at or after their start, the
// formers compared by their developed positions (the pieces lie in the developed plane).
TEST_F(LateralSideHoles, MissingThicknessFromTheFormers)
{
    MakeStations(
        p, {{100, 40, 50, -50, 0, 0, 1, 1}, {200, 40, 50, -50, 0, 0, 1, 2}, {300, 40, 50, -50, 0, 0, 1, 3}},
        2);
    CGVKCurves pieces;
    const double starts[] = {0, 150, 60};
    for (double x : starts)
        pieces.AddNew()->SetRectangle(MakeVertex(x, 0), 20, 10, 0, 0);
    CProgetto::SetPanelThickness(pieces.GetAt(2), 5);
    p.AssignPanelThickness(0, &pieces);
    EXPECT_EQ(CProgetto::GetPanelThickness(*pieces.GetAt(0)), 1);
    EXPECT_EQ(CProgetto::GetPanelThickness(*pieces.GetAt(1)), 3);
    EXPECT_EQ(CProgetto::GetPanelThickness(*pieces.GetAt(2)), 5);
}

// Seeded random fuselages: the holes of automatic rows cut out of the panels take what GEOS
// takes, and every hole lies inside a panel.
TEST_F(LateralSideHoles, RandomRowsAgainstGeos)
{
    std::mt19937 rng(59);
    std::uniform_real_distribution<double> half(20, 60), top(30, 70), bottom(-70, -30), gap(60, 160),
        space(3, 6);
    for (int round = 0; round < 8; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<Station> s;
        double x = 100;
        const int n = 4 + round % 4;
        for (int i = 0; i < n; ++i, x += gap(rng))
            s.push_back({x, half(rng), top(rng), bottom(rng)});
        MakeStations(p, s, 2);
        p.SidesAlleggs.RemoveAll();
        p.CreateLateralSidesStep1(0, false);
        p.CreateLateralSidesStep2(0, false);
        p.CreateLateralSidesStep3(0, false);
        const double spacing = space(rng);
        ASSERT_TRUE(p.CreateSideLighteningHoles(0, 0, n - 1, spacing));
        ASSERT_GT(p.SidesAlleggs.GetSize(), 0);
        p.ApplySideLightening(0, false);
        CGVKCurves holes;
        for (int k = 0; k < p.SidesAlleggs.GetSize(); ++k)
            for (CCadObject* r : p.SidesAlleggs.GetAt(k)->regions)
                holes.AddCopy(r, nullptr, kKeepLayer);
        const double split = TotalArea(p.LateralSidesSplit[0]);
        const double chords = p.SidesAlleggs.GetSize() * 2 * M_PI * spacing * CadTolerance();
        EXPECT_NEAR(TotalArea(p.LateralSidesFinal[0]), GeosDifferenceArea(p.LateralSidesSplit[0], holes),
                    chords);
        EXPECT_NEAR(TotalArea(p.LateralSidesFinal[0]) + GeosArea(holes), split, chords);
    }
}
