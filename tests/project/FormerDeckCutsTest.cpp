// A former cut by the vertical and horizontal decks that cross it.
#include "FormerCutFixture.h"

#include "elements/Decks.h"
#include "elements/DecksVert.h"

#include <cmath>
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

using FormerDeckCuts = ProjectTest;

constexpr double kBase = 74.0 * 94.0;

// A deck from 400 to 600 at level (lateral position) y0, tilted by the angle.
template <class Deck>
Deck* AddDeck(CElementList<Deck>& list, int type, double y0, double radians = 0, int smallSplit = 1,
              double thickness = 3)
{
    auto d = std::make_unique<Deck>();
    d->TipoSplit = type;
    d->Angolo = radians;
    d->SmallSplit = smallSplit;
    d->SpessoreMM = thickness;
    PlaceDeck(*list.Owner, *d, 400, y0, 600);
    return list.Add(std::move(d));
}

struct DeckCase
{
    int type;
    double removedLength; // the length of the crossing cut away
    int pieces;
    bool mark;
};
} // namespace

// A horizontal deck at y = 10 and a vertical one at x = -10 (lateral position 10), both
// 3 mm thick and level: m = 1.5. The piece is 74 wide and 94 high.
TEST_F(FormerDeckCuts, EachTypeCutsBothKindsOfCrossing)
{
    const DeckCase horizontal[] = {
        {0, 0, 1, false},        {7, 0, 1, false},        {1, 74, 2, false},           {2, 37, 1, false},
        {3, 74.0 / 3, 1, false}, {5, 74.0 / 2, 1, false}, {4, 74 - 74.0 / 3, 2, true}, {6, 37, 2, true},
    };
    for (const DeckCase& c : horizontal)
    {
        SCOPED_TRACE(testing::Message() << "horizontal " << c.type);
        CProgetto p;
        COrdinata* f = AddBoxFormer(p);
        AddDeck(p.Decks, c.type, 10);
        f->CurvesDeckSlots.Copy(f->CurvesSparSlots);
        EXPECT_TRUE(f->ApplyDeckSlotsHoriz(p));
        EXPECT_EQ(f->CurvesDeckSlots.GetSize(), c.pieces);
        EXPECT_NEAR(TotalArea(f->CurvesDeckSlots), kBase - 3 * c.removedLength, 1e-3);
        EXPECT_TRUE(AllPiecesColoured(f->CurvesDeckSlots));
        ASSERT_EQ(f->HorizontalSplitMarks.GetSize(), c.mark ? 1 : 0);
        if (c.mark)
        {
            EXPECT_NEAR(f->HorizontalSplitMarks.GetAt(0)->x, c.type == 4 ? 3 : 0, 1e-9);
            EXPECT_NEAR(f->HorizontalSplitMarks.GetAt(0)->y, 10, 1e-9);
        }
    }
    // Across the 94 mm span: type 1 reaches beyond the piece, type 2 from the bottom to the
    // middle, 3 and 5 two slots of a sixth and a quarter.
    const DeckCase vertical[] = {
        {1, 94, 2, false},       {2, 47, 1, false},           {3, 94.0 / 3, 1, false},
        {5, 94.0 / 2, 1, false}, {4, 94 - 94.0 / 3, 2, true}, {6, 47, 2, true},
    };
    for (const DeckCase& c : vertical)
    {
        SCOPED_TRACE(testing::Message() << "vertical " << c.type);
        CProgetto p;
        COrdinata* f = AddBoxFormer(p);
        AddDeck(p.DecksVert, c.type, 10);
        EXPECT_TRUE(f->ApplyDeckSlots(p));
        EXPECT_EQ(f->CurvesDeckSlots.GetSize(), c.pieces);
        EXPECT_NEAR(TotalArea(f->CurvesDeckSlots), kBase - 3 * c.removedLength, 1e-3);
        EXPECT_TRUE(AllPiecesColoured(f->CurvesDeckSlots));
        ASSERT_EQ(f->VerticalSplitMarks.GetSize(), c.mark ? 1 : 0);
        if (c.mark)
        {
            EXPECT_NEAR(f->VerticalSplitMarks.GetAt(0)->x, c.type == 4 ? 3 : 0, 1e-9);
            EXPECT_NEAR(f->VerticalSplitMarks.GetAt(0)->y, -10, 1e-9);
        }
    }
}

// Type 2 keeps the upper half of a vertical crossing and the right half of a horizontal one.
TEST_F(FormerDeckCuts, TypeTwoKeepsOneHalfOfTheCrossing)
{
    CProgetto p;
    COrdinata* f = AddBoxFormer(p);
    AddDeck(p.DecksVert, 2, 10);
    f->ApplyDeckSlots(p);
    EXPECT_TRUE(Covers(f->CurvesDeckSlots, -10, 20));
    EXPECT_FALSE(Covers(f->CurvesDeckSlots, -10, -20));
    AddDeck(p.Decks, 2, 30);
    f->ApplyDeckSlotsHoriz(p);
    EXPECT_TRUE(Covers(f->CurvesDeckSlots, 20, 30));
    EXPECT_FALSE(Covers(f->CurvesDeckSlots, -20, 30));
}

// The deck's run is widened by the former's own 3 mm on both sides.
TEST_F(FormerDeckCuts, DeckWithinTheFormersThicknessStillCuts)
{
    for (double pos : {602.0, 398.0, 604.0, 396.0})
    {
        SCOPED_TRACE(pos);
        CProgetto p;
        COrdinata* f = AddBoxFormer(p, pos);
        AddDeck(p.Decks, 1, 10);
        f->CurvesDeckSlots.Copy(f->CurvesSparSlots);
        f->ApplyDeckSlotsHoriz(p);
        const bool within = std::fabs(pos - 500) < 103;
        EXPECT_EQ(f->CurvesDeckSlots.GetSize(), within ? 2 : 1);
    }
}

// A 20 degree deck 3 mm thick on a 3 mm former at 500, starting at (400, -30): level
// -30 + 100 tan 20; m = 1.5 / cos 20, plus 1.5 tan 20 without SmallSplit.
TEST_F(FormerDeckCuts, SmallSplitLeavesOutTheAllowanceForTheInclination)
{
    const double a = 20 * std::numbers::pi / 180;
    for (int small : {1, 0})
    {
        SCOPED_TRACE(small);
        CProgetto p;
        COrdinata* f = AddBoxFormer(p);
        AddDeck(p.Decks, 1, -30, a, small);
        f->CurvesDeckSlots.Copy(f->CurvesSparSlots);
        f->ApplyDeckSlotsHoriz(p);
        const double m = 1.5 / std::cos(a) + (small ? 0 : 1.5 * std::tan(a));
        const double y = -30 + 100 * std::tan(a);
        EXPECT_NEAR(TotalArea(f->CurvesDeckSlots), kBase - 74 * 2 * m, 1e-3);
        EXPECT_FALSE(Covers(f->CurvesDeckSlots, 0, y + m - 0.01));
        EXPECT_TRUE(Covers(f->CurvesDeckSlots, 0, y + m + 0.01));
    }
}

// A thin vertical deck through a sliver of piece under 1 mm high leaves it alone.
TEST_F(FormerDeckCuts, VerticalDeckWhereThePiecesAreUnderOneMillimetreHighIsIgnored)
{
    for (double height : {0.8, 1.2})
    {
        SCOPED_TRACE(height);
        CProgetto p;
        COrdinata* f = AddBoxFormer(p);
        AddRect(&f->CurvesSheeted, -39.5, 0, -38, height);
        f->CurvesSparSlots.Copy(f->CurvesSheeted);
        AddDeck(p.DecksVert, 1, 39, 0, 1, 0.5);
        f->ApplyDeckSlots(p);
        EXPECT_EQ(f->CurvesDeckSlots.GetSize(), height < 1 ? 2 : 3);
    }
}

// Vertical decks first, then the horizontal ones on the same pieces, from CurvesSparSlots.
TEST_F(FormerDeckCuts, BothKindsCutThePiecesOfTheSparSlots)
{
    CProgetto p;
    COrdinata* f = AddBoxFormer(p);
    f->CurvesSparSlots.DeleteContents();
    AddRect(&f->CurvesSparSlots, -37, -47, 37, 0);
    AddDeck(p.DecksVert, 1, 0);
    AddDeck(p.Decks, 1, -20);
    EXPECT_TRUE(p.Formers.ApplyDeckSlots(FALSE));
    EXPECT_TRUE(p.Formers.ApplyDeckSlotsHoriz(FALSE));
    EXPECT_EQ(f->CurvesDeckSlots.GetSize(), 4);
    EXPECT_NEAR(TotalArea(f->CurvesDeckSlots), 74 * 47 - 3 * 47 - 3 * 71, 1e-3);
    EXPECT_FALSE(Covers(f->CurvesDeckSlots, 10, 10));
}

TEST_F(FormerDeckCuts, DensifiedFormerIsLeftAlone)
{
    CProgetto p;
    COrdinata* f = AddBoxFormer(p);
    f->Densified = 1;
    AddRect(&f->CurvesDeckSlots, 0, 0, 2, 2);
    AddDeck(p.DecksVert, 1, 0);
    AddDeck(p.Decks, 1, 0);
    EXPECT_TRUE(f->ApplyDeckSlots(p));
    EXPECT_TRUE(f->ApplyDeckSlotsHoriz(p));
    EXPECT_NEAR(TotalArea(f->CurvesDeckSlots), 4, 1e-9);
}

// Decks and angled formers tilted by a right angle, and non-finite levels, end the stages.
TEST_F(FormerDeckCuts, RightAnglesAndNonFiniteLevelsEndTheStages)
{
    const double half = std::numbers::pi / 2;
    for (double a : {half, -half, std::nan("")})
        for (int type = 1; type <= 6; ++type)
        {
            SCOPED_TRACE(testing::Message() << a << " type " << type);
            CProgetto p;
            COrdinata* f = AddBoxFormer(p);
            AddDeck(p.DecksVert, type, 10, a, 0);
            AddDeck(p.Decks, type, 10, a, 0);
            EXPECT_TRUE(f->ApplyDeckSlots(p));
            EXPECT_TRUE(f->ApplyDeckSlotsHoriz(p));
            EXPECT_TRUE(FiniteExtents(f->CurvesDeckSlots));
            COrdinataAngled* angled = p.FormersAngled.AddNew();
            angled->TipoSplit = type;
            angled->Angolo = a;
            angled->SmallSplit = 0;
            angled->PosMM = 500;
            angled->BottomEnd.x = 400;
            angled->TopEnd.x = 600;
            EXPECT_TRUE(f->ApplyAngledCuts(p));
            EXPECT_TRUE(FiniteExtents(f->CurvesAngledCuts));
        }
}
