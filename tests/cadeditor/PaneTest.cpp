// The command pane: writers, trimming, typed text and what the mouse cannot change.
#include "CadEditorTestSupport.h"

#include <QTest>

namespace
{
// The pane under test stands alone, without a frame or a document, and each test gets a new one.
class PaneTest : public CadEditorTest
{
protected:
    void SetUp() override
    {
        pane.OnInitialUpdate();
        pane.show();
    }
    CViewCad_EditPanel pane;
};

TEST_F(PaneTest, TrimmingCutsAtLineStarts)
{
    CString text;
    for (int i = 0; text.GetLength() < 1200; ++i)
        text += FormatString("\r\nline %03d", i);
    const CString cut = CViewCad_EditPanel::Trim(text, 1000);
    // Trimming drops the oldest text. The result may be shorter than the limit because the cut has
    // to fall on a line break, which stays with the kept part.
    EXPECT_LE(cut.GetLength(), 1000);
    EXPECT_EQ(cut.Left(2), "\r\n");
    EXPECT_EQ(cut.Right(8), text.Right(8));
    // One line longer than the limit: nothing to cut at, the text stays.
    const CString longLine = "Command: " + CString('x', 1200);
    EXPECT_EQ(CViewCad_EditPanel::Trim(longLine, 1000), longLine);
}

TEST_F(PaneTest, WritersStartLinesAndAddColons)
{
    struct Case
    {
        const char* message;
        BOOL colon;
        const char* line;
    };
    // The flag asks for ": " at the end. A message that already ends that way does not get a
    // second one.
    const Case cases[] = {{"Specify point", TRUE, "Specify point: "},
                          {"Specify first point: ", TRUE, "Specify first point: "},
                          {"Done", FALSE, "Done"}};
    for (const Case& c : cases)
    {
        pane.PrintMessage(c.message, c.colon, 1000);
        EXPECT_EQ(pane.GetCurrentLine(), c.line);
    }
    // An empty message right after another adds no second prompt line.
    pane.PrintMessage(CString(), FALSE, 1000);
    const CString once = pane.GetText();
    pane.PrintMessage(CString(), FALSE, 1000);
    EXPECT_EQ(pane.GetText(), once);
    EXPECT_EQ(pane.GetCurrentLine(), "Command: ");
}

TEST_F(PaneTest, TypingIsUpperCasedAndTheTypedPartIsRead)
{
    pane.PrintMessage(CString(), FALSE, 1000);
    pane.setFocus();
    QTest::keyClicks(&pane, "move");
    EXPECT_EQ(pane.GetCurrentLine(), "Command: MOVE");
    EXPECT_EQ(pane.GetTypedText(), "MOVE");
    // A colon in the typed part: free text splits at the first colon, commands at the last.
    pane.SetText("Text: a:b");
    pane.m_bUpperCase = FALSE;
    pane.m_bCommandInput = FALSE;
    EXPECT_EQ(pane.GetTypedText(), "a:b");
    pane.m_bCommandInput = TRUE;
    EXPECT_EQ(pane.GetTypedText(), "b");
    pane.SetText("no colon");
    EXPECT_EQ(pane.GetTypedText(), "");
    // A colon in the first column has no prompt in front of it and gives an empty result, even
    // though text follows.
    pane.SetText(":first");
    EXPECT_EQ(pane.GetTypedText(), "");
}

TEST_F(PaneTest, BackspaceNeverErasesThePrompt)
{
    pane.PrintMessage("Specify point", TRUE, 1000);
    pane.OnBackspace();
    EXPECT_EQ(pane.GetCurrentLine(), "Specify point: ");
    pane.TypeText("12");
    pane.OnBackspace();
    EXPECT_EQ(pane.GetCurrentLine(), "Specify point: 1");
    // The first of these two calls removes the "1" that is left, and the second finds only the
    // prompt and must do nothing.
    pane.OnBackspace();
    pane.OnBackspace();
    EXPECT_EQ(pane.GetCurrentLine(), "Specify point: ");
}

TEST_F(PaneTest, EditsWhileAButtonIsHeldAreUndone)
{
    pane.PrintMessage(CString(), FALSE, 1000);
    const CString before = pane.GetText();
    // The pane now behaves as if a mouse button were down, the state in which text could be
    // dropped or pasted into it.
    buttons = true;
    pane.insertPlainText("pasted");
    EXPECT_EQ(pane.GetText(), before);
    // The widget's own text is checked too. It breaks lines with a single "\n", and mid(1) drops
    // the leading one when the pane's text does not start with a break.
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("\nCommand: ").mid(before.Left(2) == "\r\n" ? 0 : 1));
    buttons = false;
    // With the button released the same call goes through, and inserted text is upper-cased just
    // like typed text.
    pane.insertPlainText("z");
    EXPECT_EQ(pane.GetCurrentLine(), "Command: Z");
}

TEST_F(PaneTest, AppendEchoesAfterTheIdlePrompt)
{
    pane.NewLine();
    // The line is still empty after NewLine, so AppendText has to write the prompt itself before
    // the command name.
    pane.AppendText("ZOOM", 1000);
    EXPECT_EQ(pane.GetCurrentLine(), "Command: ZOOM");
    pane.NewLine();
    pane.PromptIfNewLine();
    EXPECT_EQ(pane.GetCurrentLine(), "Command: ");
}
} // namespace
