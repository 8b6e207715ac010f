// Dialog 488: the RTF handed in and out (OK, Cancel, the close box with both answers,
// "E&nd of File"), the combos applying and following the caret, the items of commands
// the control lacks staying grey, and a screenshot over a styled text.
#include "TempDir.h"
#include "cadeditor/DialRichTextEditor.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/Ter.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/ModalRun.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QImage>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>

#include <string>
#include <vector>

namespace
{
// RTF counts font sizes in half points, so \fs36, \fs24 and \fs40 are 18, 12 and 20 pt. The
// paragraphs start at caret positions 0, 12 and 47, and the tests rely on that: 3 lies in the bold
// centred title, 20 in the plain second line, 50 in "Cut twice". The second font name is in lower
// case on purpose for the tests: it has to match the "Liberation Serif" entry of the font combo.
const QByteArray kStyled =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Liberation Sans;}{\\f1\\fnil liberation serif;}}"
    "{\\colortbl;\\red200\\green0\\blue0;}"
    "\\pard\\qc\\f0\\fs36\\b Wing rib R3\\b0\\par"
    "\\pard\\ql\\f0\\fs24 Balsa \\i 2 mm\\i0 , \\ul grain along the chord\\ulnone .\\par"
    "\\pard\\ql\\f1\\fs40\\cf1 Cut twice\\par}";

// Each test gets a fresh fixture whose message box handler records every question and replies with
// the answer member, so a test can run a modal dialog without a real message box.
class RichTextEditorTest : public ::testing::Test
{
protected:
    RichTextEditorTest()
    {
        // The lambda captures this and reads answer when the box is asked for, not when the
        // handler is installed, so a test may change the reply between two dialogs.
        SetMessageBoxHandler(
            [this](const CString& text, UINT type)
            {
                questions.push_back(text.GetString());
                types.push_back(type);
                return answer;
            });
    }
    ~RichTextEditorTest() override
    {
        // The handlers live outside the fixture and may hold references into it or into a test's
        // locals. Empty functions are installed here so that no later test calls into a destroyed
        // object.
        SetMessageBoxHandler({});
        SetFileChooserHandler({});
        SetSaveFileChooserHandler({});
    }

    // The keys go in at the caret, which is at the start of the text in a new dialog: typing "New
    // " gives "New Wing rib R3".
    static void Type(CDialRichTextEditor& d, const char* text)
    {
        d.GetTer()->setFocus();
        QTest::keyClicks(d.GetTer(), QString::fromLatin1(text));
    }
    // Reads the RTF back into a scratch document, so a test can compare text without depending on
    // how the control writes its RTF. EXPECT is used because the ASSERT macros need a function
    // that returns void.
    static QString TextOf(const QByteArray& rtf)
    {
        QTextDocument doc;
        EXPECT_TRUE(ReadRtf(rtf, &doc));
        return doc.toPlainText();
    }
    // The match is exact and respects case. A failed ASSERT returns from this helper only; the
    // calling step carries on.
    static void Choose(QComboBox* combo, const QString& text)
    {
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
        // Qt emits activated only when the user picks an entry. setCurrentIndex alone emits just
        // the change signals, so the user's choice is imitated by hand.
        emit combo->activated(i);
    }
    // textCursor() returns a copy, so moving it has no effect on the control until setTextCursor
    // hands it back. Setting the position this way also drops any selection.
    static void PlaceCaret(CDialRichTextEditor& d, int position)
    {
        QTextCursor c = d.GetTer()->textCursor();
        c.setPosition(position);
        d.GetTer()->setTextCursor(c);
    }

    // Filled in the order the boxes appear, with the style of each one at the same step in types.
    // A test that loops over several dialogs has to clear it itself.
    std::vector<std::string> questions;
    std::vector<UINT> types;
    int answer = IDYES;
};

TEST_F(RichTextEditorTest, CancelGivesBackTheBytesItWasGiven)
{
    CDialRichTextEditor d(nullptr, kStyled);
    RunModal(d,
             [&]
             {
                 Type(d, "typed ");
                 d.RunCommand(CDialRichTextEditor::ID_RTF_CANCEL);
             });
    // The comparison is on bytes, not on text: RTF written anew from the same text could differ
    // and would fail here.
    EXPECT_EQ(d.GetRtfBlock(), kStyled);
    EXPECT_FALSE(d.IsConfirmed());
    EXPECT_TRUE(questions.empty()) << "the menu's Cancel asks nothing";
}

TEST_F(RichTextEditorTest, OkGivesTheEditedText)
{
    CDialRichTextEditor d(nullptr, kStyled);
    const INT_PTR result = RunModal(d,
                                    [&]
                                    {
                                        Type(d, "New ");
                                        d.RunCommand(CDialRichTextEditor::ID_RTF_OK);
                                    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(d.IsConfirmed());
    EXPECT_TRUE(TextOf(d.GetRtfBlock()).startsWith("New Wing rib R3\nBalsa 2 mm"));
}

// Covers both ways out, close() and the Escape key, each with both answers, and then a close
// without an edit.
TEST_F(RichTextEditorTest, CloseBoxAsksAboutModificationsAndFollowsTheAnswer)
{
    struct Case
    {
        bool edit;
        bool escape;
        int answer;
        bool asked;
        bool stored;
    };
    // In the second row a "Z" is typed, the box is closed and the answer is No: one question, and
    // the block stays as given. In the last row nothing is edited, so the IDYES is never asked for
    // and nothing counts as confirmed.
    const Case cases[] = {
        {true, false, IDYES, true, true},    {true, false, IDNO, true, false},
        {true, true, IDYES, true, true},     {true, true, IDNO, true, false},
        {false, false, IDYES, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.edit) + " " + std::to_string(c.escape) + " " +
                     std::to_string(c.answer));
        // The fixture lives through the whole loop, so questions of the previous case would spoil
        // the count below.
        questions.clear();
        answer = c.answer;
        CDialRichTextEditor d(nullptr, kStyled);
        RunModal(d,
                 [&]
                 {
                     if (c.edit)
                         Type(d, "Z");
                     // Escape is sent to the text control, not to the dialog, because that is
                     // where the focus is while someone types.
                     if (c.escape)
                         QTest::keyClick(d.GetTer(), Qt::Key_Escape);
                     else
                         d.close();
                 });
        EXPECT_FALSE(d.isVisible());
        // ASSERT rather than EXPECT, since questions[0] is read next and must exist.
        ASSERT_EQ(questions.size(), c.asked ? 1u : 0u);
        if (c.asked)
        {
            EXPECT_EQ(questions[0], "Do you confirm the modifications?");
            // Only questions is cleared between the cases. types keeps growing, so the entry of
            // this case is its last one.
            EXPECT_EQ(types.back(), static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));
        }
        EXPECT_EQ(d.IsConfirmed(), c.stored);
        if (c.stored)
        {
            EXPECT_TRUE(TextOf(d.GetRtfBlock()).startsWith("ZWing"));
        }
        else
        {
            EXPECT_EQ(d.GetRtfBlock(), kStyled);
        }
    }
}

// Command 53613 both moves the caret to the end and stores the text as it is then. "A" is typed
// before it and is kept; "Q" comes after it and is lost on Cancel, which returns the last stored
// block and not the one the dialog was opened with.
TEST_F(RichTextEditorTest, EndOfFileStoresTheTextOfThatMoment)
{
    CDialRichTextEditor d(nullptr, kStyled);
    // The two start values differ, so the comparison below fails if the steps never ran.
    int caret = -1;
    int end = 0;
    RunModal(d,
             [&]
             {
                 Type(d, "A");
                 d.RunCommand(53613);
                 caret = d.GetTer()->textCursor().position();
                 // characterCount() includes the final paragraph separator, so the last caret
                 // position is one less: "abc" counts 4 and ends at 3.
                 end = d.GetTer()->document()->characterCount() - 1;
                 Type(d, "Q");
                 d.RunCommand(CDialRichTextEditor::ID_RTF_CANCEL);
             });
    EXPECT_EQ(caret, end) << "the caret goes to the end";
    const QString text = TextOf(d.GetRtfBlock());
    EXPECT_TRUE(text.startsWith("AWing"));
    EXPECT_FALSE(text.contains('Q'));
}

TEST_F(RichTextEditorTest, SizeAndFontCombosApplyToTheSelection)
{
    const QString serif = QStringLiteral("Liberation Serif");
    CDialRichTextEditor d(nullptr, kStyled);
    RunModal(d,
             [&]
             {
                 // The test needs Liberation Serif among the listed fonts, as Choose can only pick
                 // an entry that exists.
                 ASSERT_GE(d.GetFontNameCombo()->findText(serif), 0);
                 d.GetTer()->selectAll();
                 Choose(d.GetFontSizeCombo(), "48");
                 Choose(d.GetFontNameCombo(), serif);
                 d.RunCommand(CDialRichTextEditor::ID_RTF_OK);
             });
    QTextDocument back;
    ASSERT_TRUE(ReadRtf(d.GetRtfBlock(), &back));
    // charFormat() describes the character before the position. 1 and 5 fall in the bold title, 20
    // in the italic "2 mm" and 40 in the underlined words, so the new size and font must have
    // reached runs of different styles.
    for (int at : {1, 5, 20, 40})
    {
        QTextCursor c(&back);
        c.setPosition(at);
        EXPECT_DOUBLE_EQ(c.charFormat().fontPointSize(), 48.0) << at;
        EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), serif) << at;
    }
}

// At 200% the control's own format holds the doubled size, 36 for the 18 pt title, while the size
// combo has to divide the zoom out again and show 18. Zooming must not count as an edit either, or
// OK would write new RTF instead of the original bytes.
TEST_F(RichTextEditorTest, ZoomChangesTheViewNotTheStoredSizes)
{
    CDialRichTextEditor d(nullptr, kStyled);
    double shown = 0;
    RunModal(d,
             [&]
             {
                 EXPECT_EQ(d.GetZoomCombo()->currentText(), "100%");
                 Choose(d.GetZoomCombo(), "200%");
                 PlaceCaret(d, 2);
                 shown = d.GetTer()->currentCharFormat().fontPointSize();
                 EXPECT_EQ(d.GetFontSizeCombo()->currentText(), "18");
                 d.RunCommand(CDialRichTextEditor::ID_RTF_OK);
             });
    EXPECT_DOUBLE_EQ(shown, 36.0);
    EXPECT_EQ(d.GetRtfBlock(), kStyled) << "an unedited text keeps its bytes";
}

TEST_F(RichTextEditorTest, CombosFollowTheCaret)
{
    CDialRichTextEditor d(nullptr, kStyled);
    RunModal(d,
             [&]
             {
                 // The last place goes back to the title, which shows that the combos return to
                 // earlier values and don't just move on through the list.
                 const struct
                 {
                     int at;
                     const char* size;
                     const char* font;
                 } places[] = {{3, "18", "Liberation Sans"},
                               {20, "12", "Liberation Sans"},
                               {50, "20", "Liberation Serif"},
                               {1, "18", "Liberation Sans"}};
                 for (const auto& p : places)
                 {
                     SCOPED_TRACE(p.at);
                     PlaceCaret(d, p.at);
                     EXPECT_EQ(d.GetFontSizeCombo()->currentText(), p.size);
                     EXPECT_EQ(d.GetFontNameCombo()->currentText(), p.font) << "compared without case";
                     EXPECT_EQ(d.GetStyleCombo()->currentText(), "Normal");
                 }
                 // A size the list lacks leaves no entry selected.
                 d.GetTer()->selectAll();
                 d.GetTer()->SetPointSize(13);
                 // Putting the caret inside the 13 pt text ends the selection and makes the combos
                 // read the format at that place.
                 PlaceCaret(d, 2);
                 EXPECT_EQ(d.GetFontSizeCombo()->currentIndex(), -1);
                 d.RunCommand(CDialRichTextEditor::ID_RTF_CANCEL);
             });
}

TEST_F(RichTextEditorTest, ItemsOfCommandsTheControlLacksStayGreyAndDoNothing)
{
    // Table, strike-through, print, ruler, search, page mode, style dialog, double space,
    // and the toolbar's Save, Print, Cut, Copy, Paste and About without handlers.
    const UINT grey[] = {53694, 53651, 53643, 53717, 53680, 53633, 53674, 32786,
                         53661, 57603, 57607, 57635, 57634, 57637, 57664, 57606};
    const UINT enabled[] = {57600, 57601, 57604, 34069, 34070, 53648, 53650, 53649, 53625, 53657, 53613};
    CDialRichTextEditor d(nullptr, kStyled);
    RunModal(d,
             [&]
             {
                 // Refreshes the states by hand before the first look at them. The checks further
                 // down make no such call: typing and moving the caret must update the actions by
                 // themselves.
                 d.UpdateCommandStates();
                 for (UINT id : grey)
                 {
                     SCOPED_TRACE(id);
                     QAction* a = d.GetCommandAction(id);
                     ASSERT_NE(a, nullptr);
                     EXPECT_FALSE(a->isEnabled());
                     d.RunCommand(id);
                     // Checked while the text is still untouched, so any effect of a grey command
                     // would show in the flag. This loop therefore has to stay ahead of the first
                     // typed character.
                     EXPECT_FALSE(d.GetTer()->IsModified());
                 }
                 for (UINT id : enabled)
                 {
                     SCOPED_TRACE(id);
                     ASSERT_NE(d.GetCommandAction(id), nullptr);
                     EXPECT_TRUE(d.GetCommandAction(id)->isEnabled());
                 }
                 EXPECT_FALSE(d.GetCommandAction(53638)->isEnabled()) << "nothing to undo yet";
                 // The "x" goes in at the start and shifts the text by one. Positions 3 and 20
                 // used below are still in the title and in the second paragraph.
                 Type(d, "x");
                 EXPECT_TRUE(d.GetCommandAction(53638)->isEnabled());
                 // The bold button is pressed in bold text, the centre button in a centred paragraph.
                 PlaceCaret(d, 3);
                 EXPECT_TRUE(d.GetCommandAction(53648)->isChecked());
                 EXPECT_TRUE(d.GetCommandAction(53657)->isChecked());
                 PlaceCaret(d, 20);
                 EXPECT_FALSE(d.GetCommandAction(53648)->isChecked());
                 EXPECT_FALSE(d.GetCommandAction(53657)->isChecked());
                 d.RunCommand(CDialRichTextEditor::ID_RTF_CANCEL);
             });
    EXPECT_EQ(d.GetRtfBlock(), kStyled);
}

// Command 57601 opens a file and 57604 saves under a new name. A failed open leaves the old text
// in place, with the modified flag set as after a successful one; the two saves run on unedited
// text and leave the flag clear.
TEST_F(RichTextEditorTest, OpenAndSaveAsGoThroughFilesAndReportFailures)
{
    TempDir dir;
    WriteWholeFile(dir.file("rib.rtf"), "{\\rtf1\\b From a file}");
    struct Case
    {
        UINT command;
        std::string path;
        const char* text;    // the control's text afterwards
        bool modified;       // the flag afterwards
        const char* message; // start of the message shown, "" for none
    };
    const Case cases[] = {
        {57601, dir.file("rib.rtf"), "From a file", true, ""},
        {57601, dir.file("missing.rtf"), "Wing rib R3", true, "The file could not be opened"},
        {57604, dir.file("saved.rtf"), "Wing rib R3", false, ""},
        {57604, dir.file("no/such/folder/saved.rtf"), "Wing rib R3", false, "The file could not be written"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        questions.clear();
        // One lambda serves both choosers because they take the same arguments. It refers to the
        // current case, which is fine as the handlers are replaced at the start of the next round
        // and are called only while a dialog runs.
        auto choose = [&c](CString* path, const CString&)
        {
            *path = c.path.c_str();
            return true;
        };
        SetFileChooserHandler(choose);
        SetSaveFileChooserHandler(choose);
        CDialRichTextEditor d(nullptr, kStyled);
        RunModal(d,
                 [&]
                 {
                     d.RunCommand(c.command);
                     EXPECT_TRUE(d.GetTer()->toPlainText().startsWith(QString::fromUtf8(c.text)));
                     EXPECT_EQ(d.GetTer()->IsModified(), c.modified);
                     d.RunCommand(CDialRichTextEditor::ID_RTF_CANCEL);
                 });
        if (*c.message)
        {
            ASSERT_EQ(questions.size(), 1u);
            // rfind with start 0 can match only at the very beginning, so this is a prefix test
            // and the message may go on after the expected words.
            EXPECT_EQ(questions[0].rfind(c.message, 0), 0u) << questions[0];
        }
        else
            EXPECT_TRUE(questions.empty());
    }
    // The saved text was never edited, so the file must hold the very bytes the dialog was given.
    EXPECT_EQ(ReadWholeFile(dir.file("saved.rtf")), kStyled.toStdString());
}

TEST_F(RichTextEditorTest, FontComboListsScalableFamiliesSorted)
{
    // The dialog isn't run here: the combos must be filled by the time the constructor returns.
    CDialRichTextEditor d(nullptr, QByteArray());
    QComboBox* fonts = d.GetFontNameCombo();
    ASSERT_GT(fonts->count(), 0);
    for (int i = 0; i < fonts->count(); ++i)
    {
        EXPECT_TRUE(QFontDatabase::isSmoothlyScalable(fonts->itemText(i)))
            << fonts->itemText(i).toStdString();
        if (i > 0)
        {
            // Comparing neighbours is enough to prove the whole order. Names that differ only in
            // case compare as 0 and may stand in either order.
            EXPECT_LE(QString::compare(fonts->itemText(i - 1), fonts->itemText(i), Qt::CaseInsensitive), 0);
        }
    }
    EXPECT_EQ(d.GetZoomCombo()->count(), 7);
    // The size is read from the item's data, not from its text. Index 14 is the fifteenth entry.
    EXPECT_EQ(d.GetFontSizeCombo()->itemData(14).toInt(), 48);
    EXPECT_TRUE(d.GetTer()->toPlainText().isEmpty()) << "an empty block starts an empty text";
}

TEST_F(RichTextEditorTest, ScreenshotOverAStyledText)
{
    CDialRichTextEditor d(nullptr, kStyled);
    QImage shot;
    RunModal(d,
             [&]
             {
                 // Lets pending layout and paint events run first, so that the grab shows the
                 // finished dialog.
                 QApplication::processEvents();
                 shot = d.grab().toImage();
                 d.RunCommand(CDialRichTextEditor::ID_RTF_CANCEL);
             });
    ASSERT_FALSE(shot.isNull());
    // The file name is appended without a separator, so the folder's string has to end in one.
    EXPECT_TRUE(shot.save(QString::fromStdString(ArtifactsFolder() + "rich_text_editor.png")));
    // actions() also counts separators and embedded widgets, so this is a lower bound and not a
    // number of buttons.
    EXPECT_GE(d.GetToolBar()->actions().size(), 30);
}
} // namespace
