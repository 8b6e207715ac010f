// The Linetypes manager and the linetype editor: button states, new, modify, remove and
// clone in both lists, the duplicate and reference questions, Cancel restoring the library
// with its files, the scales, and the editor's dash list, checks and preview.
#include "cadeditor/DialLineTypeSetting.h"
#include "cadeditor/DialLineTypes.h"
#include "core/Globals.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"
#include "styles/LineType.h"
#include "styles/StyleLibraries.h"
#include "tests/support/ModalRun.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace
{
// Builds a non-solid linetype of three entries: a zero-length start, a stretch of length down with
// flag 1 and a gap of length up with flag 0. CalcPatternLength comes last because it has to see
// the finished dash list. With the defaults the entries are 0, 5 and 2.
std::unique_ptr<CLineType> Dashed(const char* name, double down = 5, double up = 2)
{
    auto lt = std::make_unique<CLineType>(CString(name));
    lt->solid = 0;
    lt->AddDash(0, 0, 0);
    lt->AddDash(down, 0, 1);
    lt->AddDash(up, 0, 0);
    lt->CalcPatternLength();
    return lt;
}

// Compares column 0 of the top-level rows exactly, so case matters. Gives nullptr when no row
// matches, which the caller has to check.
QTreeWidgetItem* Row(QTreeWidget* list, const char* name)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == name)
            return list->topLevelItem(i);
    return nullptr;
}

// The assertion returns from this helper only. After a missing name the calling test goes on with
// the old selection, so later failures in that test may just be consequences of the first.
void Select(QTreeWidget* list, const char* name)
{
    QTreeWidgetItem* item = Row(list, name);
    ASSERT_NE(item, nullptr) << name;
    list->clearSelection();
    list->setCurrentItem(item);
    item->setSelected(true);
}

// Presses a button of the modal dialog the next click opens.
void AnswerModal(std::function<void(QDialog*)> actions)
{
    // Has to be called before the click, because the click blocks inside the dialog's own event
    // loop and the zero timer fires there. The actions are captured by value, since this function
    // has returned by then; what they capture by reference must outlive the click.
    QTimer::singleShot(0,
                       [actions]
                       {
                           auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                           ASSERT_NE(d, nullptr);
                           actions(d);
                       });
}

// Swaps the process-wide library, its folder and the message box handler for test data and puts
// them back afterwards, so tests don't see each other's linetypes. Messages are collected in order
// in messages, and answer decides the yes/no questions.
class LineTypesTest : public ::testing::Test
{
protected:
    LineTypesTest()
    {
        // The copy must be taken before RemoveAll empties the shared library.
        m_saved.CopyFrom(LineTypeLibrary());
        m_savedFolder = g_strLinePatternsFolder;
        g_strLinePatternsFolder = CString(folder.path().c_str());
        LineTypeLibrary().RemoveAll();
        for (const char* name : {"Border", "Center"})
        {
            auto lt = Dashed(name);
            LineTypeLibrary().AddOwned(lt);
        }
        // Writes the files for Border and Center only. A linetype added to the library after this
        // point has no .lnp file until something saves it, which the clone and file checks rely
        // on.
        LineTypeLibrary().SaveLibraryFolder(g_strLinePatternsFolder);
        // The order fixes the indices that the tests use: Dash is 0, Dot is 1 and Dash_1 is 2.
        // Dash_1 also occupies the first name a clone of Dash would get.
        for (const char* name : {"Dash", "Dot", "Dash_1"})
        {
            auto lt = Dashed(name);
            curves.GetLinetypes()->AddOwned(lt);
        }
        SetMessageBoxHandler(
            [this](const CString& text, UINT type)
            {
                messages.push_back(text.GetString());
                // The low four bits of the type hold the button set, the higher ones icons and
                // defaults. MB_YESNO with a question icon is 0x24, and masking leaves 4, which is
                // MB_YESNO. Boxes of other kinds are answered with OK.
                return (type & 0xF) == MB_YESNO ? answer : IDOK;
            });
    }
    ~LineTypesTest() override
    {
        // The handler captures this, so it must be gone before the fixture is destroyed.
        SetMessageBoxHandler({});
        LineTypeLibrary().CopyFrom(m_saved);
        g_strLinePatternsFolder = m_savedFolder;
    }
    // Controls are found by object name, which is the numeric control id written as text. A wrong
    // id gives a null pointer that the tests dereference without a check.
    QTreeWidget* Library(CDialLineTypes& d) { return d.findChild<QTreeWidget*>("1793"); }
    QTreeWidget* Drawing(CDialLineTypes& d) { return d.findChild<QTreeWidget*>("1794"); }
    bool Enabled(CDialLineTypes& d, int id) { return d.GetDlgItem(id)->isEnabled(); }
    bool LibraryFile(const char* name)
    {
        return QFile::exists(QString::fromStdString(folder.file(name) + ".lnp"));
    }

    TempDir folder;
    CGVKCurves curves;
    std::vector<std::string> messages;
    // Read at the time a question appears, so a test sets it before the click that triggers the
    // question.
    int answer = IDYES;

private:
    CLineTypeTable m_saved;
    CString m_savedFolder;
};
} // namespace

TEST_F(LineTypesTest, ButtonStates)
{
    CDialLineTypes d;
    d.m_pCurves = &curves;
    d.m_bWithSolidLine = TRUE;
    // Added after the fixture saved the folder, so this entry is in the library without a file of
    // its own.
    auto unsaved = Dashed("Unsaved");
    LineTypeLibrary().AddOwned(unsaved);
    RunModal(d,
             [&]
             {
                 // Nothing is selected yet, so neither list has a linetype to edit.
                 EXPECT_FALSE(Enabled(d, 1002));
                 EXPECT_FALSE(Enabled(d, 1003));
                 Select(Library(d), "Border");
                 // For the library list, 1004 removes, 1005 clones and 1006 copies to the drawing.
                 for (int id : {1002, 1004, 1005, 1006})
                     EXPECT_TRUE(Enabled(d, id)) << id;
                 // Clone needs the linetype's file.
                 Select(Library(d), "Unsaved");
                 EXPECT_TRUE(Enabled(d, 1002));
                 EXPECT_FALSE(Enabled(d, 1005));
                 Select(Drawing(d), "Solid line");
                 // For the drawing list, 1003 edits, 1110 removes, 1007 clones and 1111 copies to
                 // the library. The solid line is not an entry of the drawing's table, so none of
                 // them applies to it.
                 for (int id : {1003, 1110, 1007, 1111})
                     EXPECT_FALSE(Enabled(d, id)) << id;
                 Select(Drawing(d), "Dot");
                 for (int id : {1003, 1110, 1007, 1111})
                     EXPECT_TRUE(Enabled(d, id)) << id;
                 // Goes back from Dot before OK. With Dot still selected the result would be its
                 // table index, 1, instead of -1.
                 Select(Drawing(d), "Solid line");
                 // Button "1" is IDOK and button "2" is IDCANCEL, here and in the other tests.
                 d.findChild<QPushButton*>("1")->click();
             });
    // Solid line leaves the result as it was.
    EXPECT_EQ(d.m_nSelectedLinetype, -1);
}

// Both directions of copying, with the duplicate message; clones in both lists.
TEST_F(LineTypesTest, CopyAndClone)
{
    CDialLineTypes d;
    d.m_pCurves = &curves;
    RunModal(d,
             [&]
             {
                 Select(Library(d), "Border");
                 d.findChild<QPushButton*>("1006")->click();
                 EXPECT_GE(curves.GetLinetypes()->FindIndex("Border"), 0);
                 // The second copy meets the Border just added. One message in total also proves
                 // that the first copy raised none.
                 d.findChild<QPushButton*>("1006")->click();
                 ASSERT_EQ(messages.size(), 1u);
                 EXPECT_EQ(messages[0], "A Linetype with this name already exists!");
                 Select(Drawing(d), "Dot");
                 d.findChild<QPushButton*>("1111")->click();
                 EXPECT_GE(LineTypeLibrary().FindIndex("Dot"), 0);
                 // Dash_1 is taken: the clone of Dash is Dash_2, at the end.
                 Select(Drawing(d), "Dash");
                 d.findChild<QPushButton*>("1007")->click();
                 // The table now holds Dash, Dot, Dash_1 and Border at 0 to 3, so the clone lands
                 // at 4, which is GetSize() - 1. Inserting it beside Dash would shift Dot and
                 // break objects, which refer to linetypes by index.
                 EXPECT_EQ(curves.GetLinetypes()->FindIndex("Dash_2"), curves.GetLinetypes()->GetSize() - 1);
                 EXPECT_EQ(curves.GetLinetypes()->FindIndex("Dot"), 1);
                 Select(Library(d), "Center");
                 d.findChild<QPushButton*>("1005")->click();
                 EXPECT_GE(LineTypeLibrary().FindIndex("Center_1"), 0);
                 // The clone's file exists while the dialog is still open, so cloning in the
                 // library does not wait for OK.
                 EXPECT_TRUE(LibraryFile("Center_1"));
                 // The unsaved Dot is still in the library after the clone.
                 EXPECT_GE(LineTypeLibrary().FindIndex("Dot"), 0);
                 d.findChild<QPushButton*>("1")->click();
             });
    // Dot was copied to the library without a file; after OK the file is there.
    EXPECT_TRUE(LibraryFile("Dot"));
}

TEST_F(LineTypesTest, RemoveFromDrawingAsksWithTheCount)
{
    for (int a : {IDNO, IDYES})
    {
        answer = a;
        messages.clear();
        // A fresh drawing for each answer, so the removal in one pass can't affect the other.
        CGVKCurves c;
        for (const char* name : {"Dash", "Dot", "Long"})
        {
            auto lt = Dashed(name);
            c.GetLinetypes()->AddOwned(lt);
        }
        // Objects 0 to 2 use Dot (index 1) and object 3 uses Long (index 2). The layer below uses
        // Dot as well.
        for (int i = 0; i < 3; ++i)
            c.AddNew()->linetype = 1;
        c.AddNew()->linetype = 2;
        CCadLayer layer("hidden");
        layer.linetype = 1;
        c.GetLayers()->Add(layer, FALSE);
        CDialLineTypes d;
        d.m_pCurves = &c;
        RunModal(d,
                 [&]
                 {
                     Select(Drawing(d), "Dot");
                     d.findChild<QPushButton*>("1110")->click();
                     d.findChild<QPushButton*>("1")->click();
                 });
        ASSERT_EQ(messages.size(), 1u);
        // The count is 3 although the layer also uses Dot: layers are not included in the number.
        EXPECT_NE(messages[0].find("referenced by 3 objects"), std::string::npos) << messages[0];
        // After Yes, objects that used Dot get -1 while layers get -3; after No both keep 1.
        EXPECT_EQ(c.GetAt(0)->linetype, a == IDYES ? -1 : 1);
        EXPECT_EQ(c.GetLayers()->FindRecordByName("hidden")->linetype, a == IDYES ? -3 : 1);
        EXPECT_EQ(c.GetAt(3)->linetype, 2);
        // Long stays at index 2 even when Dot before it is removed. That is why object 3 can keep
        // its value of 2 and still mean Long.
        EXPECT_EQ(c.GetLinetypes()->FindIndex("Long"), 2);
        EXPECT_EQ(c.GetLinetypes()->FindIndex("Dot"), a == IDYES ? -1 : 1);
    }
}

// Cancel puts back the library, the drawing's table and the removed linetype's file.
TEST_F(LineTypesTest, CancelRestoresLibraryAndFiles)
{
    CDialLineTypes d;
    d.m_pCurves = &curves;
    RunModal(d,
             [&]
             {
                 Select(Library(d), "Border");
                 d.findChild<QPushButton*>("1004")->click();
                 // The file disappears on the click itself, not on OK, so Cancel has to write it
                 // again and not merely restore the table.
                 EXPECT_FALSE(LibraryFile("Border"));
                 EXPECT_EQ(LineTypeLibrary().FindIndex("Border"), -1);
                 Select(Drawing(d), "Dash");
                 d.findChild<QPushButton*>("1110")->click();
                 d.findChild<QPushButton*>("2")->click();
             });
    EXPECT_GE(LineTypeLibrary().FindIndex("Border"), 0);
    EXPECT_TRUE(LibraryFile("Border"));
    // Dash must return to index 0 and not just to the table, since references are stored as
    // indices.
    EXPECT_EQ(curves.GetLinetypes()->FindIndex("Dash"), 0);
}

TEST_F(LineTypesTest, OkScales)
{
    struct Case
    {
        const char* global;
        const char* object;
        double g, o;
    };
    // The sign is dropped first and a lower limit applied after: 0.01 for the global scale, 0.0001
    // for the object scale. So "-2.5" becomes 2.5, "-3" becomes 3, and "0.005" is raised to 0.01.
    for (const Case& c :
         {Case{"0", "0", 0.01, 0.0001}, Case{"-2.5", "0.5", 2.5, 0.5}, Case{"0.005", "-3", 0.01, 3}})
    {
        CDialLineTypes d;
        d.m_pCurves = &curves;
        RunModal(d,
                 [&]
                 {
                     d.findChild<QLineEdit*>("1822")->setText(c.global);
                     d.findChild<QLineEdit*>("1823")->setText(c.object);
                     Select(Drawing(d), "Dot");
                     d.findChild<QPushButton*>("1")->click();
                 });
        EXPECT_DOUBLE_EQ(d.m_dGlobalScale, c.g) << c.global;
        EXPECT_DOUBLE_EQ(d.m_dObjectScale, c.o) << c.object;
        EXPECT_EQ(d.m_nSelectedLinetype, 1);
    }
}

// New library linetype: the editor opens on "Noname" with the new dash list.
TEST_F(LineTypesTest, NewAndModifyThroughTheEditor)
{
    CDialLineTypes d;
    d.m_pCurves = &curves;
    // Filled while the editor is open and compared after the run, because the label belongs to the
    // editor.
    QString length;
    RunModal(d,
             [&]
             {
                 // Queued before the click on 1001. That click returns only once the editor has
                 // closed, so the library can be checked right after it.
                 AnswerModal(
                     [&](QDialog* e)
                     {
                         EXPECT_EQ(e->findChild<QLineEdit*>("1002")->text(), "Noname");
                         EXPECT_EQ(e->findChild<QTreeWidget*>("1780")->topLevelItemCount(), 3);
                         length = e->findChild<QLabel*>("1792")->text();
                         e->findChild<QLineEdit*>("1002")->setText("Fresh");
                         e->findChild<QPushButton*>("1")->click();
                     });
                 d.findChild<QPushButton*>("1001")->click();
                 EXPECT_GE(LineTypeLibrary().FindIndex("Fresh"), 0);
                 // A drawing linetype keeps its name: the edit is disabled.
                 Select(Drawing(d), "Dot");
                 AnswerModal(
                     [&](QDialog* e)
                     {
                         EXPECT_FALSE(e->findChild<QLineEdit*>("1002")->isEnabled());
                         e->findChild<QLineEdit*>("1342")->setText("dotted");
                         e->findChild<QPushButton*>("1")->click();
                     });
                 d.findChild<QPushButton*>("1003")->click();
                 d.findChild<QPushButton*>("1")->click();
             });
    EXPECT_EQ(length, "Pattern length: 10.0000");
    // The edit changed the entry at index 1 in place; its name and position are the same as
    // before.
    EXPECT_EQ(curves.GetLinetypes()->GetAt(1)->description, "dotted");
    EXPECT_EQ(curves.GetLinetypes()->GetAt(1)->name, "Dot");
    EXPECT_TRUE(LibraryFile("Fresh"));
}

// The dash list: the fixed first entry, magnitudes of negative X, solid switching the
// controls off.
TEST(LineTypeEditor, DashList)
{
    CLineType lt("Edited");
    lt.solid = 0;
    // The test adds no dashes itself, yet the list starts with three rows, as one press of 1579
    // further down makes four.
    CDialLineTypeSetting e(&lt, TRUE);
    QString solidLength;
    RunModal(e,
             [&]
             {
                 auto* list = e.findChild<QTreeWidget*>("1780");
                 list->setCurrentItem(list->topLevelItem(0));
                 EXPECT_FALSE(e.GetDlgItem(1580)->isEnabled());
                 // Typed while the fixed first row is current, so it must have no effect: entry 0
                 // still has x 0 at the end.
                 e.findChild<QLineEdit*>("1782")->setText("7");
                 list->setCurrentItem(list->topLevelItem(1));
                 EXPECT_TRUE(e.GetDlgItem(1580)->isEnabled());
                 e.findChild<QLineEdit*>("1782")->setText("-3");
                 // The edit reaches the linetype passed in at once, before OK is pressed, and the
                 // list row is refreshed with it.
                 EXPECT_EQ(lt.dashes.GetAt(1)->x, 3.0);
                 EXPECT_EQ(list->topLevelItem(1)->text(1), "3.0000");
                 e.findChild<QCheckBox*>("1141")->click();
                 EXPECT_FALSE(list->isEnabled());
                 EXPECT_FALSE(e.GetDlgItem(1579)->isEnabled());
                 // Read while solid is on, where the pattern length shows as zero although the
                 // dashes are still in the list. The next click on 1141 switches solid off again.
                 solidLength = e.findChild<QLabel*>("1792")->text();
                 e.findChild<QCheckBox*>("1141")->click();
                 // Row 1 is still current after solid was switched on and off, so this overwrites
                 // its 3 with 4.
                 e.findChild<QLineEdit*>("1782")->setText("4");
                 e.findChild<QCheckBox*>("1142")->setChecked(false);
                 // The new entry takes its values from the controls: x 4 from 1782 and flag 0 from
                 // the unchecked 1142. It goes to the end, at index 3.
                 e.findChild<QPushButton*>("1579")->click();
                 EXPECT_EQ(list->topLevelItemCount(), 4);
                 // Too small to be accepted as a scale: after OK the linetype has a scale of 1.0.
                 e.findChild<QLineEdit*>("1823")->setText("0.001");
                 e.findChild<QPushButton*>("1")->click();
             });
    ASSERT_EQ(lt.dashes.GetSize(), 4);
    EXPECT_EQ(lt.dashes.GetAt(0)->x, 0.0);
    EXPECT_EQ(lt.dashes.GetAt(1)->x, 4.0);
    EXPECT_EQ(lt.dashes.GetAt(3)->x, 4.0);
    EXPECT_EQ(lt.dashes.GetAt(3)->flag, 0);
    EXPECT_EQ(solidLength, "Pattern length: 0.0000");
    EXPECT_EQ(lt.scale, 1.0);
    EXPECT_EQ(lt.solid, 0);
}

TEST(LineTypeEditor, OkChecks)
{
    CLineTypeTable saved;
    // This test doesn't use the fixture, so it saves the shared library itself and restores it at
    // the end, along with the message box handler.
    saved.CopyFrom(LineTypeLibrary());
    LineTypeLibrary().RemoveAll();
    LineTypeLibrary().Add(CLineType("Border"));
    struct Case
    {
        const char* start;
        const char* typed;
        double down;
        int answer;
        // Null means that no message may appear.
        const char* message;
        bool closed;
    };
    // Names are compared without regard to case, so "BORDER" clashes with the library's Border,
    // but a linetype that started as Border may be retyped that way. The last two cases have a
    // total length of 0.1, which counts as null; this is a question, where No keeps the editor
    // open and Yes accepts the pattern.
    for (const Case& c : {Case{"A", "", 5, IDYES, "Linetype name missing", false},
                          Case{"A", "BORDER", 5, IDYES, "A Linetype with this name already exists.", false},
                          Case{"Border", "BORDER", 5, IDYES, nullptr, true},
                          Case{"A", "B", 0.1, IDNO, "The pattern length is null", false},
                          Case{"A", "B", 0.1, IDYES, "The pattern length is null", true}})
    {
        std::vector<std::string> messages;
        // Replaced on each pass, because it refers to that pass's messages and case.
        SetMessageBoxHandler(
            [&](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return c.answer;
            });
        auto lt = Dashed(c.start, c.down, 0);
        CDialLineTypeSetting e(lt.get(), FALSE);
        bool visibleAfterOk = false;
        const INT_PTR r = RunModal(e,
                                   [&]
                                   {
                                       e.findChild<QLineEdit*>("1002")->setText(c.typed);
                                       e.findChild<QPushButton*>("1")->click();
                                       // Must be read right after the click. Once RunModal has
                                       // returned, the dialog's visibility no longer tells whether
                                       // OK was refused.
                                       visibleAfterOk = e.isVisible();
                                   });
        EXPECT_EQ(!visibleAfterOk, c.closed) << c.typed;
        EXPECT_EQ(r == IDOK, c.closed) << c.typed;
        EXPECT_EQ(messages.size(), c.message ? 1u : 0u) << c.typed;
        if (c.message && !messages.empty())
        {
            EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
        }
    }
    SetMessageBoxHandler({});
    LineTypeLibrary().CopyFrom(saved);
}

// The preview draws a named copy of an unnamed linetype and leaves the record's name alone.
TEST(LineTypeEditor, PreviewUsesANamedCopy)
{
    auto lt = Dashed("");
    CDialLineTypeSetting e(lt.get(), FALSE);
    // The image is made directly, without running the dialog.
    const QImage image = e.MakePreview(QSize(300, 120));
    EXPECT_TRUE(lt->name.IsEmpty());
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    // The image has 36000 pixels. An empty light background would give a count near zero, so this
    // shows that something was drawn.
    EXPECT_GT(dark, 200);
    // Dashes leave gaps: a solid line would ink more.
    auto solid = Dashed("");
    // Both linetypes have the same dashes, so the solid flag alone accounts for the difference in
    // ink.
    solid->solid = 1;
    CDialLineTypeSetting s(solid.get(), FALSE);
    const QImage full = s.MakePreview(QSize(300, 120));
    int fullDark = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x)
            fullDark += qGray(full.pixel(x, y)) < 128;
    EXPECT_GT(fullDark, dark);
}

// Checks no values beyond the row lookups; it writes pictures of both dialogs to look at, and
// leaves each with Cancel.
TEST_F(LineTypesTest, Screenshots)
{
    CDialLineTypes d;
    d.m_pCurves = &curves;
    d.m_bWithSolidLine = TRUE;
    RunModal(d,
             [&]
             {
                 Select(Library(d), "Center");
                 Select(Drawing(d), "Dot");
                 // The file name is appended directly, so ArtifactsFolder() has to end with a
                 // separator.
                 d.grab().save(QString::fromStdString(ArtifactsFolder() + "linetypes_manager.png"));
                 d.findChild<QPushButton*>("2")->click();
             });
    // A separate linetype that merely shares the name Center; the library's entry is not the one
    // being edited.
    auto lt = Dashed("Center");
    CDialLineTypeSetting e(lt.get(), FALSE);
    RunModal(e,
             [&]
             {
                 // Resized before the grab, so the picture shows the editor at this size.
                 e.resize(700, 560);
                 e.grab().save(QString::fromStdString(ArtifactsFolder() + "linetype_editor.png"));
                 e.findChild<QPushButton*>("2")->click();
             });
}
