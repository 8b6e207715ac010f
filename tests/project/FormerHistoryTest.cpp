/*
 * Checks undo and redo of a project's former list, and two range helpers. A push comes before a
 * change and records the list as it stands; an undo brings that list back and keeps the current
 * one for redo; a reset drops the history and sets how many steps it holds. The tests give PosPerc
 * easily told values and compare the positions in list order, so a lost or moved former shows.
 */
#include "project/Progetto.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<double> Positions(const CProgetto& p)
{
    std::vector<double> out;
    for (int i = 0; i < p.Formers.GetSize(); ++i)
        out.push_back(p.Formers.GetAt(i)->PosPerc);
    return out;
}

void AddFormers(CProgetto& p, std::initializer_list<double> positions)
{
    for (double x : positions)
        p.Formers.AddNew()->PosPerc = x;
}
} // namespace

TEST(FormerHistory, ResetLeavesNothingToUndoOrRedo)
{
    CProgetto p;
    AddFormers(p, {10, 20});
    p.PushFormersUndo();
    p.PushFormersUndo();
    ASSERT_TRUE(p.CanUndoFormers());
    // The pushes above give the reset something to drop; the push after it shows that recording
    // still works.
    EXPECT_NE(p.ResetFormersUndo(100), nullptr);
    EXPECT_FALSE(p.CanUndoFormers());
    EXPECT_FALSE(p.CanRedoFormers());
    p.PushFormersUndo();
    EXPECT_TRUE(p.CanUndoFormers());
    EXPECT_FALSE(p.CanRedoFormers());
}

TEST(FormerHistory, UndoAndRedoRestoreTheWholeList)
{
    CProgetto p;
    AddFormers(p, {10, 20});
    p.ResetFormersUndo(100);
    p.PushFormersUndo();
    // Taken before the change: the restored former must carry the same Id, not just the same
    // position.
    const int firstId = p.Formers.GetAt(0)->Id;
    p.Formers.GetAt(0)->PosPerc = 50;
    p.Formers.AddNew()->PosPerc = 90;
    const std::vector<double> after = {50, 20, 90};

    p.UndoFormers();
    EXPECT_EQ(Positions(p), (std::vector<double>{10, 20}));
    EXPECT_EQ(p.Formers.Owner, &p);
    EXPECT_EQ(p.Formers.GetAt(0)->Id, firstId);
    EXPECT_FALSE(p.CanUndoFormers());
    EXPECT_TRUE(p.CanRedoFormers());
    // The base step is never undone.
    p.UndoFormers();
    EXPECT_EQ(Positions(p), (std::vector<double>{10, 20}));

    p.RedoFormers();
    EXPECT_EQ(Positions(p), after);
    EXPECT_FALSE(p.CanRedoFormers());
    p.RedoFormers();
    EXPECT_EQ(Positions(p), after);

    // A later undo of the same step keeps the list as it was just before that undo.
    p.Formers.GetAt(1)->PosPerc = 30;
    p.UndoFormers();
    EXPECT_EQ(Positions(p), (std::vector<double>{10, 20}));
    p.RedoFormers();
    EXPECT_EQ(Positions(p), (std::vector<double>{50, 30, 90}));
}

// The pushes record 10 and 11. The undo goes from 12 back to 11, the third push records 11 again
// and drops the 12 kept for redo, so the redo leaves 13 alone and the last undo gives 11.
TEST(FormerHistory, PushAfterUndoEmptiesRedo)
{
    CProgetto p;
    AddFormers(p, {10});
    p.ResetFormersUndo(100);
    p.PushFormersUndo();
    p.Formers.GetAt(0)->PosPerc = 11;
    p.PushFormersUndo();
    p.Formers.GetAt(0)->PosPerc = 12;
    p.UndoFormers();
    ASSERT_TRUE(p.CanRedoFormers());
    p.PushFormersUndo();
    EXPECT_FALSE(p.CanRedoFormers());
    p.Formers.GetAt(0)->PosPerc = 13;
    p.RedoFormers();
    EXPECT_EQ(Positions(p), (std::vector<double>{13}));
    p.UndoFormers();
    EXPECT_EQ(Positions(p), (std::vector<double>{11}));
}

TEST(FormerHistory, HundredAndOnePushesKeepAHundredUndos)
{
    CProgetto p;
    AddFormers(p, {0});
    p.ResetFormersUndo(100);
    // Push i records the value i - 1, so 101 pushes record 0 to 100. With room for 100 steps the 0
    // falls out and the last undo reaches 1.
    for (int i = 1; i <= 101; ++i)
    {
        p.PushFormersUndo();
        p.Formers.GetAt(0)->PosPerc = i;
    }
    int undos = 0;
    while (p.CanUndoFormers() && undos < 200)
    {
        p.UndoFormers();
        ++undos;
    }
    EXPECT_EQ(undos, 100);
    // The state before the first change is out of reach.
    EXPECT_EQ(Positions(p), (std::vector<double>{1}));
}

// Without a reset the limit is ten: 20 pushes record 0 to 19, the steps 10 to 19 remain, and ten
// undos end at 10.
TEST(FormerHistory, NewProjectKeepsTenSteps)
{
    CProgetto p;
    AddFormers(p, {0});
    EXPECT_FALSE(p.CanUndoFormers());
    for (int i = 1; i <= 20; ++i)
    {
        p.PushFormersUndo();
        p.Formers.GetAt(0)->PosPerc = i;
    }
    int undos = 0;
    while (p.CanUndoFormers() && undos < 50)
    {
        p.UndoFormers();
        ++undos;
    }
    EXPECT_EQ(undos, 10);
    EXPECT_EQ(Positions(p), (std::vector<double>{10}));
}

TEST(FormerRange, ClampsAndOrders)
{
    struct Case
    {
        int formers, angled, first, last, wantFirst, wantLast;
    };
    // The ends are ordered before they are limited: 9 and 12 with three formers give 9 and 2, an
    // empty run that is not swapped back. The upper limit of the last end wins over its lower one,
    // so an empty list gives -1, not 0.
    const Case cases[] = {
        {6, 0, 4, 1, 1, 4},    // selections 5 and 2
        {6, 0, -1, -1, 0, 0},  // nothing selected
        {0, 0, -1, -1, 0, -1}, // no formers: an empty run
        {3, 2, 0, 9, 0, 4},    // angled formers count
        {3, 0, 9, 12, 9, 2},   // the first is not limited at the top
        {3, 0, -5, 1, 0, 1},
    };
    for (const Case& c : cases)
    {
        CProgetto p;
        for (int i = 0; i < c.formers; ++i)
            p.Formers.AddNew();
        for (int i = 0; i < c.angled; ++i)
            p.FormersAngled.AddNew();
        int first = c.first, last = c.last;
        p.ClampFormerRange(&first, &last);
        EXPECT_EQ(first, c.wantFirst) << c.first << "," << c.last;
        EXPECT_EQ(last, c.wantLast) << c.first << "," << c.last;
    }
}

TEST(FormerRange, ClampToRange)
{
    const double cases[][2] = {{7, 10}, {600, 500}, {200, 200}, {10, 10}, {500, 500}, {-1e300, 10}};
    for (const auto& c : cases)
    {
        double v = c[0];
        ClampToRange(&v, 10, 500);
        EXPECT_EQ(v, c[1]) << c[0];
    }
}
