// The CAM command pane: typing, Backspace, the typed text, trimming, mouse drops and where
// the commands that reach it go.
#include "CadEditorTestSupport.h"
#include "cadeditor/CadCommands.h"
#include "cadeditor/ViewCam_EditPanel.h"

#include <QMimeData>
#include <QTest>

namespace
{
// Records where the pane sends a command, as a letter for the target (v for view, a for
// application, f for frame) and the command id. No real view or frame is needed.
class CamPaneTest : public CadEditorTest
{
protected:
    // The targets are in place before the pane is initialised, so a command sent that early would
    // be recorded too.
    void SetUp() override
    {
        pane.m_targets.view = [this](UINT id) { sent.push_back({'v', id}); };
        pane.m_targets.application = [this](UINT id) { sent.push_back({'a', id}); };
        pane.m_targets.frame = [this](UINT id) { sent.push_back({'f', id}); };
        pane.OnInitialUpdate();
        pane.show();
        pane.setFocus();
    }
    CViewCam_EditPanel pane;
    std::vector<std::pair<char, UINT>> sent;
};
} // namespace

TEST_F(CamPaneTest, TypingBackspaceAndTheTypedText)
{
    EXPECT_EQ(pane.GetCurrentLine(), "Command: ");
    // Typed letters appear in capitals, and the prompt is part of the current line.
    QTest::keyClicks(&pane, "line");
    EXPECT_EQ(pane.GetCurrentLine(), "Command: LINE");
    QTest::keyClick(&pane, Qt::Key_Backspace);
    EXPECT_EQ(pane.GetCurrentLine(), "Command: LIN");
    // Only three letters are left, so the last two presses meet the prompt and must leave it
    // whole.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&pane, Qt::Key_Backspace);
    EXPECT_EQ(pane.GetCurrentLine(), "Command: ") << "the prompt cannot be erased";
    pane.PrintMessage("Specify first point", TRUE, 1000);
    // The typed text holds neither the printed message nor the blank at the end.
    QTest::keyClicks(&pane, "10,20 ");
    EXPECT_EQ(pane.GetTypedText(), "10,20");
    // The caret away from the end: Backspace only moves it back.
    QTextCursor c = pane.textCursor();
    c.movePosition(QTextCursor::Start);
    pane.setTextCursor(c);
    const CString before = pane.GetText();
    QTest::keyClick(&pane, Qt::Key_Backspace);
    EXPECT_EQ(pane.GetText(), before);
    // In Qt, characterCount includes the closing paragraph separator, so the last caret position
    // is one less.
    EXPECT_EQ(pane.textCursor().position(), pane.document()->characterCount() - 1);
    EXPECT_TRUE(sent.empty());
}

TEST_F(CamPaneTest, LongTranscriptsLoseTheirOldestLines)
{
    // Each line has 15 characters and a two-character break, so 80 lines make about 1360 and must
    // be trimmed to the limit of 1000 passed to PrintMessage.
    for (int i = 0; i < 80; ++i)
        pane.PrintMessage(FormatString("Line number %03d", i), FALSE, 1000);
    const CString text = pane.GetText();
    EXPECT_LE(text.GetLength(), 1000);
    EXPECT_EQ(pane.GetCurrentLine(), "Line number 079");
    // The text starts with a break because the cut falls just before one, so no line is left in
    // part.
    EXPECT_EQ(text.Left(2), "\r\n") << "cut at a line break";
}

TEST_F(CamPaneTest, TextDroppedWithTheMouseIsRemoved)
{
    const CString before = pane.GetText();
    // The pane learns of the mouse through the leftOrMiddleDown hook, which returns this field. A
    // change to the text while it is true counts as a mouse edit.
    buttons = true;
    QMimeData mime;
    mime.setText("DROPPED");
    QTextCursor c = pane.textCursor();
    c.insertText("x");
    EXPECT_EQ(pane.GetText(), before) << "mouse edits are undone";
    buttons = false;
}

TEST_F(CamPaneTest, CommandsGoToTheirTargets)
{
    // With target 0, handled tells the two outcomes apart: true means that the pane took the
    // command itself, false that it refused it.
    struct Case
    {
        UINT id;
        char target; // 0: taken by the pane itself or dropped
        bool handled;
    };
    // The plain numbers probe the ids passed on without a name of their own: 37771 still goes to
    // the view, while 37772 and 100 are refused.
    const Case cases[] = {
        {ID_CAM_NEW_PROJECT, 'a', true},
        {ID_APP_CRASH_RECOVERY, 'a', true},
        {ID_APP_LANGUAGE_ENGLISH, 'a', true},
        {ID_APP_LANGUAGE_ITALIAN, 'a', true},
        {ID_FRAME_PROJECTS, 'f', true},
        {ID_FILE_PRINT_CAM, 'v', true},
        {ID_FILE_PRINT_PREVIEW_CAM, 'v', true},
        {32772, 'v', true},
        {37771, 'v', true},
        {ID_CAD_KEY_LEFT, 0, true},
        {ID_CAD_KEY_UP, 0, true},
        {37772, 0, false},
        {100, 0, false},
    };
    for (const Case& c : cases)
    {
        sent.clear();
        EXPECT_EQ(pane.OnCommand(c.id), c.handled) << c.id;
        // The whole list is compared, so a command sent twice or to a second target fails as well.
        if (c.target)
            EXPECT_EQ(sent, (std::vector<std::pair<char, UINT>>{{c.target, c.id}})) << c.id;
        else
            EXPECT_TRUE(sent.empty()) << c.id;
    }
    // Enter and Esc reach the CAM view.
    sent.clear();
    QTest::keyClick(&pane, Qt::Key_Return);
    QTest::keyClick(&pane, Qt::Key_Escape);
    EXPECT_EQ(sent, (std::vector<std::pair<char, UINT>>{{'v', ID_CAD_ENTER}, {'v', ID_CAD_ESC}}));
    // Without targets the commands go nowhere.
    pane.m_targets = CCamPaneTargets();
    EXPECT_FALSE(pane.OnCommand(ID_FRAME_PROJECTS));
    EXPECT_FALSE(pane.OnCommand(32800));
}

TEST_F(CamPaneTest, ColoursAreTheCamOnes)
{
    g_Opzioni.m_crColoreSfondoTestoEditViewCam = RGB(1, 2, 3);
    g_Opzioni.m_crColoreTestoEditViewCam = RGB(200, 100, 50);
    // A different value for the CAD pane's background, so a mix-up of the two options would show.
    g_Opzioni.m_crColoreSfondoTestoEditViewCad = RGB(9, 9, 9);
    // The pane was set up before the options changed, so the style has to be applied again.
    pane.ApplyStyle();
    EXPECT_EQ(pane.palette().color(QPalette::Base), QColor(1, 2, 3));
    EXPECT_EQ(pane.palette().color(QPalette::Text), QColor(200, 100, 50));
}
