// The CAM command line: the line loop and the typed values of the shared view body with the
// CAM view's own word table: selection words that never take the material block, undo and
// redo with their reports, the snap and display words, menu items that become words, an
// empty Enter repeating the last word, and words that are no command.
#include "CamProjectFixture.h"
#include "cadeditor/ViewCam_EditPanel.h"
#include "camview/ChildFrameCam.h"
#include "camview/DocCam.h"
#include "camview/ViewCam.h"
#include "camview/ViewCam_Tree.h"
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

using namespace camfixture;

namespace
{
class CamWordsTest : public ::testing::Test
{
protected:
    CamWordsTest()
    {
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
        area.resize(1000, 700);
        area.show();
        frame = new CChildFrameCam(std::move(p.doc));
        EXPECT_TRUE(frame->OnCreateClient());
        area.addSubWindow(frame);
        frame->showMaximized();
        QApplication::processEvents();
        view = frame->GetView();
        pane = frame->GetPane();
    }
    ~CamWordsTest() override
    {
        frame->GetDocument()->GetDrawing()->modifiedCount = 0;
        SetMessageBoxHandler({});
    }
    // Types the text after the prompt and presses Enter.
    void Type(const char* text)
    {
        pane->AppendText(text, 1000);
        view->ExecuteCommandLine();
    }
    CString LastLines() const { return pane->GetText(); }
    int Selected() const { return view->GetDrawing()->GetCurves()->CountSelected(); }

    CamProject p;
    QMdiArea area;
    CChildFrameCam* frame = nullptr;
    CViewCam* view = nullptr;
    CViewCam_EditPanel* pane = nullptr;
};

TEST_F(CamWordsTest, SelectionWordsNeverTakeTheMaterialBlock)
{
    CGVKCurves* c = view->GetDrawing()->GetCurves();
    Type("AI_SELALL");
    const int all = Selected();
    EXPECT_GT(all, 3);
    EXPECT_FALSE(c->FindById(1)->IsSelected());
    struct Case
    {
        const char* line;
        int selected;
    };
    const Case cases[] = {{"AI_SELNONE", 0}, {"AI_SELINV", all}, {"AI_SELINV", 0}, {"AI_SELALL", all}};
    for (const Case& k : cases)
    {
        Type(k.line);
        EXPECT_EQ(Selected(), k.selected) << k.line;
        EXPECT_FALSE(c->FindById(1)->IsSelected()) << k.line;
    }
    Type("AI_SELNONE");
    // A line of several words runs them in order.
    Type("AI_SELALL AI_SELNONE AI_SELALL");
    EXPECT_EQ(Selected(), all);
    EXPECT_NE(LastLines().Find("Selected "), -1);
    // The menu item runs the word.
    view->OnCommand(33147);
    EXPECT_EQ(Selected(), 0);
    EXPECT_NE(LastLines().Find("Unselected "), -1);
}

TEST_F(CamWordsTest, UndoAndRedoWordsReportAndRefreshTheTree)
{
    CCamDrawing* d = view->GetDrawing();
    CViewCam_Tree* tree = frame->GetTree();
    const int before = tree->topLevelItemCount();
    Type("U");
    EXPECT_NE(LastLines().Find("Impossible to apply the command"), -1);
    // A toggle of the tree is an undo step; U takes it back, REDO again.
    tree->ToggleToolpath(0);
    const int afterToggle = d->toolpaths.GetAt(0)->Enabled;
    Type("U");
    EXPECT_NE(d->toolpaths.GetAt(0)->Enabled, afterToggle);
    EXPECT_EQ(tree->topLevelItemCount(), before);
    Type("REDO");
    EXPECT_EQ(d->toolpaths.GetAt(0)->Enabled, afterToggle);
    EXPECT_EQ(view->m_nCommand, 0);
}

TEST_F(CamWordsTest, TheUndoReportIsFollowedByAFreshPrompt)
{
    CViewCam_Tree* tree = frame->GetTree();
    struct Case
    {
        const char* word;
        bool toggleFirst;
        const char* report;
    };
    for (const Case& k :
         {Case{"U", false, "Impossible to apply the command"}, Case{"U", true, ""}, Case{"REDO", false, ""}})
    {
        SCOPED_TRACE(k.word);
        if (k.toggleFirst)
            tree->ToggleToolpath(0);
        Type(k.word);
        EXPECT_EQ(pane->GetCurrentLine(), pane->m_strDefaultPrompt);
        pane->AppendText("ZOOM", 1000);
        EXPECT_EQ(pane->GetCurrentLine(), pane->m_strDefaultPrompt + "ZOOM");
        if (*k.report)
        {
            EXPECT_NE(LastLines().Find((std::string(k.report) + "\r\n").c_str()), -1);
        }
        Type("ESC");
    }
    // The menu item too.
    view->UndoWithReport();
    EXPECT_EQ(pane->GetCurrentLine(), pane->m_strDefaultPrompt);
}

TEST_F(CamWordsTest, SnapAndDisplayWordsAndTheEmptyEnter)
{
    struct SnapCase
    {
        const char* word;
        int bit;
    };
    for (const SnapCase& k :
         std::vector<SnapCase>{{"ENDP", 0x1}, {"VER", 0x1000}, {"MID", 0x2}, {"NEA", 0x80}})
    {
        const int was = view->m_snap.m_iObjectSnapKinds & k.bit;
        Type(k.word);
        EXPECT_NE(view->m_snap.m_iObjectSnapKinds & k.bit, was) << k.word;
    }
    Type("NON");
    EXPECT_EQ(view->m_snap.m_iObjectSnapKinds, 0);
    // Display words, also from their menu items.
    Type("SHOW_BRIDGES");
    EXPECT_TRUE(view->m_bShowBridges);
    EXPECT_EQ(view->m_dc.showCamBridges, 1);
    view->OnCommand(34091);
    EXPECT_EQ(view->m_dc.showCamStartPoints, 1);
    EXPECT_EQ(view->m_strLastCommandWord, "SHOW_START_POINT");
    // An empty Enter repeats the last word.
    Type("");
    EXPECT_EQ(view->m_dc.showCamStartPoints, 0);
}

TEST_F(CamWordsTest, WordsThatAreNoCommandChangeNothing)
{
    const int objects = view->GetDrawing()->GetCurves()->GetSize();
    const int steps = view->GetDrawing()->undo.CanUndo() ? 1 : 0;
    Type("AI_SELNONE");
    for (const std::string& line : {std::string("NOSUCHWORD"), std::string("10,20"), std::string("1e400"),
                                    std::string(10000, 'X'), std::string("ADD_DRILLING_TP")})
    {
        Type(line.c_str());
        EXPECT_EQ(Selected(), 0) << line.substr(0, 20);
        EXPECT_EQ(view->GetDrawing()->GetCurves()->GetSize(), objects);
        EXPECT_EQ(view->GetDrawing()->undo.CanUndo() ? 1 : 0, steps);
        // A typed point is a click: on empty space it opens a selection window, which Esc
        // closes again. "1e400" is a 1 with text after it: refused.
        const bool point = line == "10,20";
        EXPECT_EQ(view->m_nCommand, point ? 4 : 0) << line.substr(0, 20);
        QTest::keyClick(view, Qt::Key_Escape);
        EXPECT_EQ(view->m_nCommand, 0);
    }
    // A word that is no command ends the line: what follows it does not run.
    Type("NOSUCHWORD AI_SELALL");
    EXPECT_EQ(Selected(), 0);
    // ESC ends the line, ENTER without a command too.
    Type("ESC AI_SELALL");
    EXPECT_EQ(Selected(), 0);
    Type("ENTER AI_SELALL");
    EXPECT_EQ(Selected(), 0);
    // The Esc key ends a running command.
    view->m_nCommand = 64;
    view->m_nStep = 247;
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_EQ(view->m_nStep, 0);
}
} // namespace
