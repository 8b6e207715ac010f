// The CAD frame: its rows and the program-wide values it keeps while active.
#include "CadEditorTestSupport.h"
#include "controls/SavedSplitterWnd.h"
#include "styles/StyleLibraries.h"

namespace
{
using FrameTest = CadEditorTest;

// One row of the height table: the total height and the border go in, and the heights expected for
// the view and the pane come out, both in the argument order of RowHeights.
struct RowCase
{
    int cy, border, view, pane;
};
class RowHeightTest : public ::testing::TestWithParam<RowCase>
{
};
TEST_P(RowHeightTest, ViewRowTakesWhatTheCommandRowLeaves)
{
    // The pane gets 60 in each case and the view takes the rest, down to zero. With a border of 4,
    // 12 more units go to neither row: 700 - 60 - 12 = 628 and 100 - 60 - 12 = 28. For 60 the rest
    // would be negative, so the view gets 0 and the pane keeps its 60.
    const auto [view, pane] = CChildFrameCad::RowHeights(GetParam().cy, GetParam().border);
    EXPECT_EQ(view, GetParam().view);
    EXPECT_EQ(pane, GetParam().pane);
}
INSTANTIATE_TEST_SUITE_P(Heights, RowHeightTest,
                         ::testing::Values(RowCase{100, 4, 28, 60}, RowCase{700, 4, 628, 60},
                                           RowCase{60, 4, 0, 60}, RowCase{0, 4, 0, 60}));

TEST_F(FrameTest, SplitterHoldsTheViewAboveTheCommandPane)
{
    CChildFrameCad* f = Show(NewDocument());
    ASSERT_TRUE(f->IsSplitterCreated());
    EXPECT_EQ(f->GetSplitter()->widget(0), f->GetView());
    EXPECT_EQ(f->GetSplitter()->widget(1), f->GetPane());
    EXPECT_EQ(f->GetView()->GetCommandPane(), f->GetPane());
    EXPECT_EQ(f->GetPane()->GetView(), f->GetView());
    // The events are processed after the resize so that the splitter has laid out its rows before
    // the pane height is read.
    f->resize(600, 500);
    QApplication::processEvents();
    EXPECT_EQ(f->GetPane()->height(), 60);
    EXPECT_EQ(f->GetPane()->GetText(), "Command: ");
}

TEST_F(FrameTest, ActivationSwapsToleranceColourTableUnitAndPath)
{
    // The unit is set before each NewDocument, so the first drawing is created with code 0 and the
    // second in inches. Their differing tolerances and factors make a swap visible.
    units.SetUnitCode(0);
    auto mm = NewDocument();
    mm->SetPathName("/drawings/mm.tn1", FALSE);
    mm->GetDrawing()->colorTable.SetRGB(1, RGB(1, 2, 3));
    units.SetUnitCode(CDialUnitaMisura::kInches);
    auto inch = NewDocument();
    inch->SetPathName("/drawings/inch.tn1", FALSE);
    CChildFrameCad* a = Show(std::move(mm));
    CChildFrameCad* b = Show(std::move(inch));
    struct Step
    {
        CChildFrameCad* frame;
        double tolerance, unit;
        const char* path;
    };
    // The third step goes back to the first frame, which shows that the values are set on each
    // activation and not just on the first.
    for (const Step& s : {Step{a, 0.02, 1.0, "/drawings/mm.tn1"}, Step{b, 0.001, 25.4, "/drawings/inch.tn1"},
                          Step{a, 0.02, 1.0, "/drawings/mm.tn1"}})
    {
        area->setActiveSubWindow(s.frame);
        QApplication::processEvents();
        EXPECT_TRUE(s.frame->IsMdiActive());
        EXPECT_DOUBLE_EQ(g_Opzioni.m_dTollUnits, s.tolerance);
        EXPECT_DOUBLE_EQ(GetCurrentUnitFactor(), s.unit);
        EXPECT_EQ(g_strActiveCadPath, s.path);
        // Addresses are compared, so another table with equal colours would not pass.
        EXPECT_EQ(CurrentColorTable(), &s.frame->GetDocument()->GetDrawing()->colorTable);
        EXPECT_TRUE(s.frame->GetView()->IsActive());
    }
    EXPECT_FALSE(b->GetView()->IsActive());
}

TEST_F(FrameTest, LastClosedDrawingLeavesTheDefaultTolerance)
{
    // An inch drawing is needed here: its tolerance of 0.001 differs from the default 0.02, so the
    // return to the default can be seen.
    units.SetUnitCode(CDialUnitaMisura::kInches);
    CChildFrameCad* f = Show(NewDocument());
    area->setActiveSubWindow(f);
    QApplication::processEvents();
    ASSERT_DOUBLE_EQ(g_Opzioni.m_dTollUnits, 0.001);
    f->close();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(g_Opzioni.m_dTollUnits, 0.02);
    EXPECT_EQ(CurrentColorTable(), &DefaultColorTable());
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST_F(FrameTest, ClosingAModifiedDrawingAsksAndCancelKeepsIt)
{
    CChildFrameCad* f = Show(NewDocument());
    // Setting the counter directly marks the drawing as changed without an edit, which is enough
    // to bring up the question on closing.
    f->GetDocument()->GetDrawing()->modifiedCount = 1;
    SetMessageBoxHandler(
        [this](const CString& text, UINT)
        {
            messages.push_back(text.GetString());
            return IDCANCEL;
        });
    f->close();
    QApplication::processEvents();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Save changes to Untitled?");
    EXPECT_EQ(area->subWindowList().size(), 1);
    // With No the same window now closes, though the drawing still counts as modified.
    SetMessageBoxHandler([](const CString&, UINT) { return IDNO; });
    f->close();
    QApplication::processEvents();
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST_F(FrameTest, ActivationRefreshesTheCombosAndMakesTheSnapBar)
{
    std::vector<std::string> calls;
    QWidget bar;
    CadFrameSeams().refreshToolbarCombos = [&](CViewCad*) { calls.push_back("combos"); };
    CadFrameSeams().createSnapBar = [&](CViewCad*)
    {
        calls.push_back("create");
        return &bar;
    };
    CadFrameSeams().removeSnapBar = [&](CViewCad*) { calls.push_back("remove"); };
    CChildFrameCad* a = Show(NewDocument());
    CChildFrameCad* b = Show(NewDocument());
    area->setActiveSubWindow(a);
    QApplication::processEvents();
    // Showing the two frames has already called the hooks, so the list is emptied to record just
    // the switch from a to b.
    calls.clear();
    area->setActiveSubWindow(b);
    QApplication::processEvents();
    // The old bar goes with the deactivation, the new view's bar comes after its combos.
    EXPECT_EQ(calls, (std::vector<std::string>{"remove", "combos", "remove", "create"}));
    EXPECT_EQ(b->GetView()->m_pSnapBar, &bar);
    EXPECT_EQ(a->GetView()->m_pSnapBar, nullptr);
    // The hooks refer to the locals calls and bar, so they are replaced before these go out of
    // scope.
    CadFrameSeams() = CCadFrameSeams();
}

TEST_F(FrameTest, AMissingSnapBarBandStillSwitchesTheDrawingsValues)
{
    units.SetUnitCode(CDialUnitaMisura::kInches);
    CadFrameSeams().createSnapBar = [](CViewCad*) { return static_cast<QWidget*>(nullptr); };
    CChildFrameCad* f = Show(NewDocument());
    area->setActiveSubWindow(f);
    QApplication::processEvents();
    EXPECT_EQ(f->GetView()->m_pSnapBar, nullptr);
    // The inch values prove that the activation runs to its end when no bar was made.
    EXPECT_DOUBLE_EQ(g_Opzioni.m_dTollUnits, 0.001);
    EXPECT_DOUBLE_EQ(GetCurrentUnitFactor(), 25.4);
    EXPECT_TRUE(f->GetView()->IsActive());
    CadFrameSeams() = CCadFrameSeams();
}

TEST_F(FrameTest, ClosingLeavesTheFullScreenModeBeforeTheQuestion)
{
    // Both hooks write to one list, which is what makes their order testable.
    std::vector<std::string> calls;
    CadDocumentSeams().leaveFullScreen = [&] { calls.push_back("leave"); };
    CChildFrameCad* f = Show(NewDocument());
    f->GetDocument()->GetDrawing()->modifiedCount = 1;
    SetMessageBoxHandler(
        [&](const CString&, UINT)
        {
            calls.push_back("ask");
            return IDNO;
        });
    f->close();
    QApplication::processEvents();
    EXPECT_EQ(calls, (std::vector<std::string>{"leave", "ask"}));
    EXPECT_TRUE(area->subWindowList().isEmpty());
}
} // namespace
