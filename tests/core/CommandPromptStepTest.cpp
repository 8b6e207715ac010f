/*
 * Checks how a list of command prompt steps grows: when an Add call stores a step and returns its
 * index, and when it returns -1 because the step repeats the one just before it. It also checks
 * which members a step of a given kind fills, and that the helper which deletes an array's objects
 * copes with a null among them.
 */
#include "core/CommandPromptStep.h"
#include "core/Segment.h"

#include <gtest/gtest.h>

namespace
{
VERTEX At(double x, double y)
{
    VERTEX v;
    v.x = x, v.y = y;
    return v;
}

TEST(CommandPromptSteps, RepeatedPromptIsStoredOnce)
{
    CCommandPromptSteps steps;
    EXPECT_EQ(steps.AddStepKind1(2, 63498, 0, At(1, 2), At(3, 4)), 0);
    EXPECT_EQ(steps.AddStepKind1(2, 63498, 0, At(5, 6), At(7, 8)), -1);
    ASSERT_EQ(steps.GetSize(), 1);
    // The refused repeat must not overwrite the stored points, so x is still 1 and not 5.
    EXPECT_EQ(steps.GetStep(0)->m_FirstPoint.x, 1);
    // Same prompt number but another kind is a new step; then A again after B.
    EXPECT_EQ(steps.AddStepKind3(2, 63308, 0, At(0, 0), At(0, 0), 2.5), 1);
    EXPECT_EQ(steps.AddStepKind1(2, 63498, 0, At(0, 0), At(0, 0)), 2);
    EXPECT_EQ(steps.GetSize(), 3);
}

TEST(CommandPromptSteps, BuildersStoreTheirKindsMembers)
{
    CCommandPromptSteps steps;
    steps.AddStepKind0(1, "Pick:", 3, At(1, 1), At(9, 9));
    steps.AddStepKind4(2, 63311, 0, At(2, 2), At(4, 4), "ON");
    const CCommandPromptStep* text = steps.GetStep(0);
    EXPECT_EQ(text->m_nKind, CCommandPromptStep::kText);
    EXPECT_EQ(text->m_strPrompt.str(), "Pick:");
    EXPECT_EQ(text->m_nInputFlag, 3);
    // A kind-0 step keeps no second point.
    EXPECT_EQ(text->m_SecondPoint.x, 0);
    EXPECT_EQ(text->m_SecondPoint.flag, 1);
    const CCommandPromptStep* arg = steps.GetStep(1);
    EXPECT_EQ(arg->m_nKind, CCommandPromptStep::kFormatText);
    EXPECT_EQ(arg->m_nStringId, 63311);
    EXPECT_EQ(arg->m_strArgument.str(), "ON");
    EXPECT_EQ(arg->m_SecondPoint.x, 4);
    // The same pointer comes back, so the list hands out the stored object and not a copy.
    EXPECT_EQ(steps.GetLastStep(), arg);
    steps.RemoveAll();
    EXPECT_TRUE(steps.IsEmpty());
    EXPECT_EQ(steps.AddStepKind1(2, 63311, 0, At(0, 0), At(0, 0)), 0);
}

TEST(CommandPromptSteps, DeleteAllSkipsNullEntriesAndLeavesTheArrayUsable)
{
    CPtrArray objects;
    objects.Add(new CSegmentPath);
    // A null sits between two objects of different classes; stopping at it would leak the last
    // one.
    objects.Add(nullptr);
    objects.Add(new CCommandPromptStep);
    DeleteAllCObjectArrayItems(objects);
    EXPECT_EQ(objects.GetSize(), 0);
    objects.Add(new CSegmentPath);
    EXPECT_EQ(objects.GetSize(), 1);
    EXPECT_EQ(GetLastArrayItem(objects), objects.GetAt(0));
    DeleteAllCObjectArrayItems(objects);
}
} // namespace
