// A former cut by the angled formers that cross it: slots, splits with their marks, and
// the crossings that are left alone.
#include "FormerCutFixture.h"

#include "project/OrdinataAngled.h"

#include <cmath>
#include <numbers>

namespace
{
using FormerAngledCuts = ProjectTest;

constexpr double kBase = 74.0 * 94.0;
constexpr double kPi = std::numbers::pi;

// An angled former of the type whose crossing with f lies at height y; its ends span the
// former's position.
COrdinataAngled* AddAngled(CProgetto& p, const COrdinata& f, int type, double degrees, double y,
                           int smallSplit = 1, double thickness = 3)
{
    COrdinataAngled* a = p.FormersAngled.AddNew();
    a->TipoSplit = type;
    a->Angolo = degrees * kPi / 180;
    a->SpessoreMM = thickness;
    a->SmallSplit = smallSplit;
    const double t = std::tan(a->Angolo);
    a->PosMM = f.PosMM + y * t;
    a->BottomEnd.x = a->PosMM - 100 * t;
    a->TopEnd.x = a->PosMM + 100 * t;
    return a;
}

struct CrossingCase
{
    int type;
    int smallSplit;
    double removedPerMm; // width of the strip removed, per mm of slot height
    int pieces;
    bool mark;
};
} // namespace

// Crossing at y = 10 with a 30 degree former 3 mm thick: m = 3, or 3 + 1.5 / tan 30 without
// SmallSplit; the piece is 74 wide there.
TEST_F(FormerAngledCuts, EachTypeCutsItsSlotsOrSplitsAlongTheCrossing)
{
    const CrossingCase cases[] = {
        {0, 1, 0, 1, false},
        {7, 1, 0, 1, false},
        {1, 1, 74, 2, false},
        {1, 0, 74, 2, false},
        {2, 1, 37, 1, false},
        {3, 1, 2 * 74.0 / 6, 1, false},
        {5, 1, 2 * 74.0 / 4, 1, false},
        {4, 1, 74 - 74.0 / 3, 2, true},
        {6, 1, 37, 2, true},
    };
    for (const CrossingCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " small " << c.smallSplit);
        CProgetto p;
        COrdinata* f = AddBoxFormer(p);
        AddAngled(p, *f, c.type, 30, 10, c.smallSplit);
        const double m = 3 + (c.smallSplit ? 0 : 1.5 / std::tan(kPi / 6));
        EXPECT_TRUE(f->ApplyAngledCuts(p));
        EXPECT_EQ(f->CurvesAngledCuts.GetSize(), c.pieces);
        EXPECT_NEAR(TotalArea(f->CurvesAngledCuts), kBase - c.removedPerMm * 2 * m, 1e-3);
        EXPECT_TRUE(AllPiecesColoured(f->CurvesAngledCuts));
        EXPECT_EQ(f->VerticalSplitMarks.GetSize(), 0);
        if (c.mark)
        {
            ASSERT_EQ(f->HorizontalSplitMarks.GetSize(), 1);
            EXPECT_NEAR(f->HorizontalSplitMarks.GetAt(0)->x, c.type == 4 ? 2 * m : 0.0, 1e-9);
            EXPECT_NEAR(f->HorizontalSplitMarks.GetAt(0)->y, 10, 1e-9);
        }
        else
            EXPECT_EQ(f->HorizontalSplitMarks.GetSize(), 0);
    }
}

TEST_F(FormerAngledCuts, TypeOneSeparatesTheHalvesAndTypeTwoKeepsTheRightHalf)
{
    CProgetto p;
    COrdinata* f = AddBoxFormer(p);
    AddAngled(p, *f, 1, 30, 10);
    f->ApplyAngledCuts(p);
    EXPECT_TRUE(Covers(f->CurvesAngledCuts, 0, 14));
    EXPECT_TRUE(Covers(f->CurvesAngledCuts, 0, 6));
    EXPECT_FALSE(Covers(f->CurvesAngledCuts, 36, 10));
    EXPECT_FALSE(Covers(f->CurvesAngledCuts, -36, 10));

    p.FormersAngled.RemoveAll();
    AddAngled(p, *f, 2, 30, 10);
    f->ApplyAngledCuts(p);
    EXPECT_TRUE(Covers(f->CurvesAngledCuts, 20, 10));
    EXPECT_TRUE(Covers(f->CurvesAngledCuts, 36, 10));
    EXPECT_FALSE(Covers(f->CurvesAngledCuts, -20, 10));
}

// The tabs of a split: type 4 pieces both reach the middle of the strip on the sixths,
// type 6 pieces reach across it alternately on the eighths.
TEST_F(FormerAngledCuts, SplitTabsInterlock)
{
    CProgetto p;
    COrdinata* f = AddBoxFormer(p);
    AddAngled(p, *f, 4, 30, 10);
    f->ApplyAngledCuts(p);
    const double w = 74;
    EXPECT_TRUE(Covers(f->CurvesAngledCuts, -w / 4, 11.5));
    EXPECT_TRUE(Covers(f->CurvesAngledCuts, -w / 4, 8.5));
    EXPECT_FALSE(Covers(f->CurvesAngledCuts, 0, 11.5));
    EXPECT_FALSE(Covers(f->CurvesAngledCuts, 0, 8.5));

    p.FormersAngled.RemoveAll();
    AddAngled(p, *f, 6, 30, 10);
    f->ApplyAngledCuts(p);
    const double s = w / 8;
    EXPECT_TRUE(Covers(f->CurvesAngledCuts, -2.5 * s, 8));   // upper tab down to Y - m
    EXPECT_TRUE(Covers(f->CurvesAngledCuts, -1.5 * s, 12));  // lower tab up to Y + m
    EXPECT_FALSE(Covers(f->CurvesAngledCuts, -3.5 * s, 10)); // gap
    EXPECT_FALSE(Covers(f->CurvesAngledCuts, 0, 10));        // gap around the axis
    EXPECT_TRUE(Covers(f->CurvesAngledCuts, 2.5 * s, 8));
}

TEST_F(FormerAngledCuts, CrossingsThatDoNotMeetThePiecesLeaveThemAlone)
{
    struct Case
    {
        const char* name;
        double y;
        bool outsideRange;
    };
    const Case cases[] = {{"former outside the range", 10, true},
                          {"height above the pieces", 80, false},
                          {"height below the pieces", -48, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProgetto p;
        COrdinata* f = AddBoxFormer(p);
        COrdinataAngled* a = AddAngled(p, *f, 1, 30, c.y);
        if (c.outsideRange)
        {
            a->BottomEnd.x = f->PosMM + 1;
            a->TopEnd.x = f->PosMM + 50;
        }
        EXPECT_TRUE(f->ApplyAngledCuts(p));
        EXPECT_EQ(f->CurvesAngledCuts.GetSize(), 1);
        EXPECT_NEAR(TotalArea(f->CurvesAngledCuts), kBase, 1e-6);
    }
}

TEST_F(FormerAngledCuts, DensifiedFormerKeepsItsPiecesAndLosesItsMarks)
{
    CProgetto p;
    COrdinata* f = AddBoxFormer(p);
    f->Densified = 1;
    f->CurvesAngledCuts.DeleteContents();
    AddRect(&f->CurvesAngledCuts, 0, 0, 5, 5);
    f->HorizontalSplitMarks.AddVertex(1, 2, 1);
    f->VerticalSplitMarks.AddVertex(1, 2, 1);
    AddAngled(p, *f, 1, 30, 10);
    EXPECT_TRUE(f->ApplyAngledCuts(p));
    EXPECT_EQ(f->HorizontalSplitMarks.GetSize(), 0);
    EXPECT_EQ(f->VerticalSplitMarks.GetSize(), 0);
    ASSERT_EQ(f->CurvesAngledCuts.GetSize(), 1);
    EXPECT_NEAR(TotalArea(f->CurvesAngledCuts), 25, 1e-9);
}

// An angled former parallel to the formers crosses none: |sin Angolo| at most 1e-7 has no
// crossing height (it used to come out of 1e30 x 0 and a division by tan 0, and a former
// at its position lost all its material).
TEST_F(FormerAngledCuts, ParallelAngledFormerCrossesNoFormer)
{
    for (double angle : {0.0, 1e-21, -1e-21, 1e-8, -1e-7})
    {
        SCOPED_TRACE(angle);
        CProgetto p;
        COrdinata* f = AddBoxFormer(p);
        for (int type : {1, 4})
        {
            COrdinataAngled* a = p.FormersAngled.AddNew();
            a->TipoSplit = type;
            a->Angolo = angle;
            a->SmallSplit = 1;
            a->PosMM = f->PosMM;
            a->BottomEnd.x = f->PosMM - 5;
            a->TopEnd.x = f->PosMM + 5;
        }
        EXPECT_TRUE(f->ApplyAngledCuts(p));
        EXPECT_EQ(f->CurvesAngledCuts.GetSize(), 1);
        EXPECT_NEAR(TotalArea(f->CurvesAngledCuts), kBase, 1e-6);
        EXPECT_EQ(f->HorizontalSplitMarks.GetSize(), 0);
    }
}

// The step runs over every former of the list with the project's angled formers.
TEST_F(FormerAngledCuts, StepCutsEveryFormerOfTheList)
{
    CProgetto p;
    COrdinata* a = AddBoxFormer(p, 500);
    COrdinata* b = AddBoxFormer(p, 520);
    COrdinataAngled* angled = AddAngled(p, *a, 1, 30, 10);
    angled->TopEnd.x = 600;
    EXPECT_TRUE(p.Formers.ApplyAngledCuts(FALSE));
    EXPECT_EQ(a->CurvesAngledCuts.GetSize(), 2);
    // 20 mm further back the crossing is 20 / tan 30 lower.
    EXPECT_EQ(b->CurvesAngledCuts.GetSize(), 2);
    EXPECT_TRUE(Covers(b->CurvesAngledCuts, 0, 10 - 20 / std::tan(kPi / 6) + 4));
    EXPECT_FALSE(Covers(b->CurvesAngledCuts, 0, 10 - 20 / std::tan(kPi / 6)));
}
