// Angled formers crossed by the formers and by the decks: bands, slot pairs, tabbed splits
// and their marks, on a 74 x 94 outline.
#include "AngledFixture.h"
#include "FormerCutFixture.h"

#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/Decks.h"
#include "elements/DecksVert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <numbers>

namespace
{
// The deck run between two plain formers appended at x0 and x1, its plane at y0 there.
inline void PlaceDeck(CProgetto& p, CDeckBase& d, double x0, double y0, double x1)
{
    p.Formers.AddNew()->PosMM = x0;
    p.Formers.AddNew()->PosMM = x1;
    d.IndOrdinataFrom = p.Formers.GetSize() - 2;
    d.IndOrdinataTo = p.Formers.GetSize() - 1;
    d.SetPosition(y0);
}

constexpr double kDeg = std::numbers::pi / 180;

class AngledCrossings : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        project.LunghezzaMM = 1000;
    }
    // An angled former at x with its outline the 74 x 94 rectangle.
    COrdinataAngled* Angled(double posMM, double a, int type, int small = 1)
    {
        COrdinataAngled* f = project.FormersAngled.AddNew();
        f->PosMM = posMM;
        f->PosPerc = posMM / project.LunghezzaMM;
        f->Angolo = a;
        f->TipoSplit = type;
        f->SmallSplit = small;
        AddRect(&f->CurvesFormerCuts, -37, -47, 37, 47);
        f->CurvesSparSlots.Copy(f->CurvesFormerCuts);
        return f;
    }
    // Box formers at the stations between a first and a last one far off, so that each
    // stands at its own station.
    void Formers(std::initializer_list<double> stations)
    {
        AddBoxFormer(project, 100);
        for (double z : stations)
            AddBoxFormer(project, z);
        AddBoxFormer(project, 900);
    }
    CProgetto project;
};

double Gap(const COrdinataAngled& f)
{
    return (6956 - TotalArea(f.CurvesFormerCuts)) / 74;
}
} // namespace

TEST_F(AngledCrossings, TypesThatLeaveTheOutlineWhole)
{
    Formers({500, 520});
    for (int type : {1, 7})
    {
        COrdinataAngled* a = Angled(510, 30 * kDeg, type);
        EXPECT_TRUE(a->ApplyFormerCrossings(project, 480, 540));
        ASSERT_EQ(a->CurvesFormerCuts.GetSize(), 1);
        EXPECT_NEAR(TotalArea(a->CurvesFormerCuts), 6956, 1e-6);
        EXPECT_EQ(a->HorizontalSplitMarks.GetSize(), 0);
    }
}

// The band of type 0: its height 2m, |T / sin a| with the small split, plus |t / tan a|
// without it, alike for a and -a; the crossing at (P - z) / sin a.
TEST_F(AngledCrossings, BandHeightAndPlace)
{
    Formers({500});
    struct Case
    {
        double a;
        int small;
        double height, centre;
    };
    const double t3 = 3 / std::tan(30 * kDeg);
    const Case cases[] = {
        {30 * kDeg, 1, 6, 20},
        {-30 * kDeg, 1, 6, -20},
        {30 * kDeg, 0, 6 + t3, 20},
        {-30 * kDeg, 0, 6 + t3, -20},
        {60 * kDeg, 1, 3 / std::sin(60 * kDeg), 10 / std::sin(60 * kDeg)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.a);
        COrdinataAngled* a = Angled(510, c.a, 0, c.small);
        EXPECT_TRUE(a->ApplyFormerCrossings(project, 480, 540));
        EXPECT_EQ(a->CurvesFormerCuts.GetSize(), 2);
        EXPECT_NEAR(Gap(*a), c.height, 1e-6);
        EXPECT_FALSE(Covers(a->CurvesFormerCuts, 0, c.centre));
        EXPECT_TRUE(Covers(a->CurvesFormerCuts, 0, c.centre + c.height / 2 + 0.1));
        EXPECT_TRUE(Covers(a->CurvesFormerCuts, 0, c.centre - c.height / 2 - 0.1));
        EXPECT_TRUE(AllPiecesColoured(a->CurvesFormerCuts));
    }
}

// A former is taken within its own thickness outside the range; tilts too close to upright
// cross none.
TEST_F(AngledCrossings, FormersTakenInTheRange)
{
    Formers({500});
    struct Case
    {
        double xmin, a;
        bool crossed;
    };
    const Case cases[] = {
        {499, 30 * kDeg, true}, {502.9, 30 * kDeg, true}, {503.1, 30 * kDeg, false},
        {499, 0, false},        {499, 1e-8, false},       {499, -1e-9, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xmin);
        COrdinataAngled* a = Angled(510, c.a, 0);
        EXPECT_TRUE(a->ApplyFormerCrossings(project, c.xmin, 540));
        EXPECT_EQ(a->CurvesFormerCuts.GetSize(), c.crossed ? 2 : 1);
    }
    // Formers made by densification are not crossed.
    project.Formers.GetAt(1)->Densified = 1;
    COrdinataAngled* a = Angled(510, 30 * kDeg, 0);
    EXPECT_TRUE(a->ApplyFormerCrossings(project, 480, 540));
    EXPECT_EQ(a->CurvesFormerCuts.GetSize(), 1);
}

// Slot types and splits with tabs, their areas and marks.
TEST_F(AngledCrossings, EachFormerType)
{
    Formers({500});
    // At 510 tilted 30 deg: c = 20, m = 3; the former's width at the crossing 74.
    struct Case
    {
        int type, pieces;
        double removed;
        int marks;
        double markX;
    };
    const Case cases[] = {
        {0, 2, 74 * 6, 0, 0},
        {2, 1, 37 * 6, 0, 0},
        {3, 2, 74 * 6 - 2 * (74.0 / 6) * 6, 1, 0},
        {4, 1, 2 * (74.0 / 6) * 6, 0, 0},
        {5, 2, 74 * 6 - 4 * (74.0 / 8) * 6, 1, 6},
        {6, 1, 2 * (74.0 / 4) * 6, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        COrdinataAngled* a = Angled(510, 30 * kDeg, c.type);
        EXPECT_TRUE(a->ApplyFormerCrossings(project, 480, 540));
        EXPECT_EQ(a->CurvesFormerCuts.GetSize(), c.pieces);
        EXPECT_NEAR(6956 - TotalArea(a->CurvesFormerCuts), c.removed, 1e-6);
        ASSERT_EQ(a->HorizontalSplitMarks.GetSize(), c.marks);
        if (c.marks)
        {
            EXPECT_NEAR(a->HorizontalSplitMarks.GetAt(0)->x, c.markX, 1e-9);
            EXPECT_NEAR(a->HorizontalSplitMarks.GetAt(0)->y, 20, 1e-9);
        }
        EXPECT_TRUE(AllPiecesColoured(a->CurvesFormerCuts));
    }
    // The slot of type 2 runs from the axis to the right edge.
    COrdinataAngled* a = Angled(510, 30 * kDeg, 2);
    a->ApplyFormerCrossings(project, 480, 540);
    EXPECT_FALSE(Covers(a->CurvesFormerCuts, 10, 20));
    EXPECT_TRUE(Covers(a->CurvesFormerCuts, -10, 20));
}

TEST_F(AngledCrossings, TwoHalfHeightSplitsMarkTwice)
{
    Formers({500, 520});
    COrdinataAngled* a = Angled(510, 30 * kDeg, 3);
    EXPECT_TRUE(a->ApplyFormerCrossings(project, 480, 540));
    ASSERT_EQ(a->HorizontalSplitMarks.GetSize(), 2);
    EXPECT_EQ(a->HorizontalSplitMarks.GetAt(0)->x, 0);
    EXPECT_NEAR(a->HorizontalSplitMarks.GetAt(0)->y, 20, 1e-9);
    EXPECT_EQ(a->HorizontalSplitMarks.GetAt(1)->x, 0);
    EXPECT_NEAR(a->HorizontalSplitMarks.GetAt(1)->y, -20, 1e-9);
    EXPECT_EQ(a->CurvesFormerCuts.GetSize(), 3);
}

// Every split type of a horizontal deck at y = 0 across an upright angled former, and of a
// vertical deck on the axis: pieces, removed area, marks.
TEST_F(AngledCrossings, EachDeckType)
{
    struct Case
    {
        int type, pieces;
        double removedH, removedV;
        int marks;
        double markX;
    };
    const double h = 94;
    const Case cases[] = {
        {0, 1, 0, 0, 0, 0},
        {1, 2, 74 * 3, h * 3, 0, 0},
        {2, 1, 37 * 3, 47 * 3, 0, 0},
        {3, 1, 2 * (74.0 / 6) * 3, 2 * (h / 6) * 3, 0, 0},
        {4, 2, 74 * 3 - 2 * (74.0 / 6) * 3, h * 3 - 2 * (h / 6) * 3, 1, 3},
        {5, 1, 2 * (74.0 / 4) * 3, 2 * (h / 4) * 3, 0, 0},
        {6, 2, 74 * 3 - 4 * (74.0 / 8) * 3, h * 3 - 4 * (h / 8) * 3, 1, 0},
        {7, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        project.Decks.RemoveAll();
        project.DecksVert.RemoveAll();
        auto d = std::make_unique<CDeck>();
        d->TipoSplit = c.type;
        PlaceDeck(project, *d, 400, 0, 600);
        project.Decks.Add(std::move(d));
        COrdinataAngled* a = Angled(500, 0, 7);
        a->CurvesDeckSlots.Copy(a->CurvesFormerCuts);
        EXPECT_TRUE(a->ApplyDeckSlotsHoriz(project));
        EXPECT_EQ(a->CurvesDeckSlots.GetSize(), c.pieces);
        EXPECT_NEAR(6956 - TotalArea(a->CurvesDeckSlots), c.removedH, 1e-6);
        ASSERT_EQ(a->HorizontalSplitMarks.GetSize(), c.marks);
        if (c.marks)
        {
            EXPECT_NEAR(a->HorizontalSplitMarks.GetAt(0)->x, c.markX, 1e-9);
        }
        EXPECT_TRUE(AllPiecesColoured(a->CurvesDeckSlots));

        auto v = std::make_unique<CDeckVert>();
        v->TipoSplit = c.type;
        PlaceDeck(project, *v, 400, 0, 600);
        project.DecksVert.Add(std::move(v));
        COrdinataAngled* b = Angled(500, 0, 7);
        EXPECT_TRUE(b->ApplyDeckSlots(project));
        EXPECT_EQ(b->CurvesDeckSlots.GetSize(), c.pieces);
        EXPECT_NEAR(6956 - TotalArea(b->CurvesDeckSlots), c.removedV, 1e-6);
        ASSERT_EQ(b->VerticalSplitMarks.GetSize(), c.marks);
        if (c.marks)
        {
            EXPECT_NEAR(b->VerticalSplitMarks.GetAt(0)->x, c.markX, 1e-9);
            EXPECT_NEAR(b->VerticalSplitMarks.GetAt(0)->y, 0, 1e-9);
        }
        EXPECT_TRUE(AllPiecesColoured(b->CurvesDeckSlots));
    }
}

// A vertical deck where the outline is under 1.0 high is ignored; one outside its run too.
TEST_F(AngledCrossings, VerticalDeckWhereTheFormerIsLow)
{
    struct Case
    {
        double lateral, start;
        bool cut;
    };
    const Case cases[] = {{36.8, 400, false}, {30, 400, true}, {30, 501, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lateral);
        project.DecksVert.RemoveAll();
        auto v = std::make_unique<CDeckVert>();
        v->TipoSplit = 1;
        PlaceDeck(project, *v, c.start, c.lateral, 600);
        project.DecksVert.Add(std::move(v));
        COrdinataAngled* a = project.FormersAngled.AddNew();
        a->PosMM = 500;
        CCadObject* diamond = a->CurvesFormerCuts.AddNew();
        CCadObject outline;
        MakePolyline(&outline, {{0, 47}, {-37, 0}, {0, -47}, {37, 0}, {0, 47}});
        diamond->SetRegionFrom(outline, FALSE, FALSE, FALSE);
        a->CurvesSparSlots.Copy(a->CurvesFormerCuts);
        EXPECT_TRUE(a->ApplyDeckSlots(project));
        EXPECT_EQ(a->CurvesDeckSlots.GetSize(), c.cut ? 2 : 1);
    }
}

// Tilts and thicknesses that make no sound crossing leave the pieces finite and end TRUE.
TEST_F(AngledCrossings, BadInputEnds)
{
    Formers({500});
    auto d = std::make_unique<CDeck>();
    d->TipoSplit = 4;
    PlaceDeck(project, *d, 400, 0, 600);
    project.Decks.Add(std::move(d));
    auto v = std::make_unique<CDeckVert>();
    v->TipoSplit = 6;
    PlaceDeck(project, *v, 400, 0, 600);
    project.DecksVert.Add(std::move(v));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double a, t, tf;
    };
    const Case cases[] = {
        {nan, 3, 3},       {std::numbers::pi / 2, 3, 3}, {-std::numbers::pi / 2, 3, 3}, {10, 3, 3},
        {30 * kDeg, 0, 0}, {30 * kDeg, 1e308, 3},        {30 * kDeg, 3, 1e308}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.a);
        project.Formers.GetAt(1)->SpessoreMM = c.tf;
        for (int type = 0; type <= 7; ++type)
        {
            COrdinataAngled* a = Angled(510, c.a, type, 0);
            a->SpessoreMM = c.t;
            a->ApplyFormerCrossings(project, 480, 540);
            EXPECT_TRUE(a->ApplyDeckSlots(project));
            EXPECT_TRUE(a->ApplyDeckSlotsHoriz(project));
            EXPECT_TRUE(FiniteExtents(a->CurvesFormerCuts));
            EXPECT_TRUE(FiniteExtents(a->CurvesDeckSlots));
            // A plate thicker than the fuselage may take the whole outline away.
            if (c.tf < 1e300 && c.t < 1e300)
            {
                EXPECT_GE(a->CurvesFormerCuts.GetSize(), 1);
            }
        }
    }
}
