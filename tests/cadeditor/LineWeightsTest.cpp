// The "Lineweight manager": names and units, the insert, modify and remove rules, the
// fixed first row, associations, files, and Cancel putting the table back.
#include "cadeditor/DialInput.h"
#include "cadeditor/DialLineWeights.h"
#include "controls/ComboBoxSuper.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/LineWeightTable.h"
#include "platform/afx/MemFile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/ModalRun.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace
{
// Copies the weights in table order, so that a check can run standard algorithms such as
// std::is_sorted over them.
std::vector<int> Weights(const CLineWeightTable& t)
{
    std::vector<int> out;
    for (int i = 0; i < t.GetCount(); ++i)
        out.push_back(t.GetAt(i));
    return out;
}

// Serialises the table through Write into memory. Comparing two results covers whatever Write
// stores (the weights, the default and the colour associations), and the explicit length keeps
// zero bytes inside the data.
std::string Bytes(const CLineWeightTable& t)
{
    CMemFile f;
    t.Write(&f);
    return std::string(reinterpret_cast<const char*>(f.GetData()), static_cast<size_t>(f.GetLength()));
}

// Answers the value dialog that the next click opens; the prompt and unit it showed are kept.
struct ValueAnswer
{
    QString prompt, unit, shown;
    bool seen = false;
    // Call this before the click that opens the dialog, because that click does not return until
    // the dialog closes. The zero timer fires inside the nested event loop of the dialog. The
    // lambda keeps a pointer to this object, so the object must still exist when the timer fires.
    void Arm(const char* typed, bool ok = true)
    {
        QTimer::singleShot(0,
                           [this, typed, ok]
                           {
                               auto* input =
                                   qobject_cast<CDialInputValue*>(QApplication::activeModalWidget());
                               // A fatal assertion inside a lambda leaves only the lambda. The
                               // flag seen then stays false, which is how the calling test can
                               // tell that no value dialog was answered.
                               ASSERT_NE(input, nullptr);
                               seen = true;
                               prompt = input->m_strPrompt.ToQString();
                               unit = input->m_strUnit.ToQString();
                               auto* edit = input->findChild<QLineEdit*>("1444");
                               // The text has to be read before setText replaces it, since it is
                               // the value the dialog offered at the start.
                               shown = edit->text();
                               edit->setText(typed);
                               input->findChild<QPushButton*>(ok ? "1" : "2")->click();
                           });
    }
};

QTreeWidget* WeightList(CDialLineWeights& d)
{
    return d.findChild<QTreeWidget*>("1843");
}

// Looks the row up by the weight stored in its user data, in hundredths of a millimetre (0.30 mm
// is 30). Row text changes with the unit and row numbers shift after an insert or a removal, so
// neither would be a steady key. A missing weight is reported without stopping the test, and the
// selection stays as it was.
void SelectWeight(CDialLineWeights& d, int value)
{
    QTreeWidget* list = WeightList(d);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == value)
        {
            list->setCurrentItem(list->topLevelItem(i));
            return;
        }
    ADD_FAILURE() << "no row " << value;
}

// Buttons are found by their control id, which is their Qt object name. The id must exist in the
// dialog, as the result is used at once. Qt ignores click() on a disabled button, so a click alone
// does not prove that the action ran.
void Click(CDialLineWeights& d, const char* id)
{
    d.findChild<QPushButton*>(id)->click();
}
} // namespace

// A new table holds five symbolic entries (indices 0 to 4) and then the numeric weights, which
// start with 0 at index 5. The same entries are read first as table names in millimetres and then
// as list rows in inches.
TEST(LineWeights, NamesInMillimetresAndInches)
{
    CLineWeightTable table;
    ASSERT_EQ(table.GetCount(), 30);
    EXPECT_EQ(table.GetName(0), "ByLayer");
    EXPECT_EQ(table.GetName(4), "ByColor");
    EXPECT_EQ(table.GetName(10), "0.25 mm (Default)");
    EXPECT_EQ(table.GetName(11), "0.30 mm");
    CDialLineWeights dialog(&table);
    QStringList rows;
    RunModal(dialog,
             [&]
             {
                 // The unit is switched before the rows are read, and closing with "1" keeps it,
                 // which the last check sees as unit 1 in the table.
                 dialog.findChild<QRadioButton*>("1707")->click();
                 for (int i = 0; i < WeightList(dialog)->topLevelItemCount(); ++i)
                     rows << WeightList(dialog)->topLevelItem(i)->text(0);
                 Click(dialog, "1");
             });
    ASSERT_EQ(rows.size(), 30);
    // Index 10 holds 25 hundredths of a millimetre: 0.25 / 25.4 = 0.0098, shown with three
    // decimals as 0.010. List rows carry two leading spaces that GetName does not give.
    EXPECT_EQ(rows[10], "  0.010'' (Default)");
    EXPECT_EQ(rows[5], "  0.000''");
    EXPECT_EQ(table.unit, 1);
}

// Typed values through the value dialog: conversions in both units, the insert rule, and
// Modify onto a value already listed.
TEST(LineWeights, NewAndModifyRules)
{
    struct Case
    {
        const char* action; // "new" or "modify"
        int unit;
        int selected;
        const char* typed;
        int addedOrGone; // the value that appears (new) or disappears (modify)
        int countChange;
    };
    // Inches become hundredths of a millimetre: 0.012 in is 0.3048 mm, so 30, which is already
    // listed and adds nothing, while 0.013 in is 0.3302 mm, so the new 33. A typed -0.45 loses its
    // sign and is expected as 44. Changing 30 to 0.35 meets the listed 35, so the two become one
    // row and the count drops by one; changing it to 0.37 replaces the row and keeps the count.
    for (const Case& c : {Case{"new", 0, 25, "0.33", 33, 1}, Case{"new", 1, 25, "0.012", 30, 0},
                          Case{"new", 1, 25, "0.013", 33, 1}, Case{"new", 0, 25, "-0.45", 44, 1},
                          Case{"new", 0, 25, "0.3", 30, 0}, Case{"modify", 0, 30, "0.35", 30, -1},
                          Case{"modify", 0, 30, "0.37", 30, 0}})
    {
        CLineWeightTable table;
        table.unit = c.unit;
        CDialLineWeights dialog(&table);
        ValueAnswer answer;
        const int before = table.GetCount();
        RunModal(dialog,
                 [&]
                 {
                     SelectWeight(dialog, c.selected);
                     // The answer is armed first because the next click blocks until the value
                     // dialog is closed.
                     answer.Arm(c.typed);
                     Click(dialog, std::string(c.action) == "new" ? "1001" : "1002");
                     Click(dialog, "1");
                 });
        ASSERT_TRUE(answer.seen) << c.typed;
        EXPECT_EQ(answer.prompt, "Specify Lineweight...");
        EXPECT_EQ(answer.unit, c.unit == 1 ? "in" : "mm");
        if (std::string(c.action) == "modify")
        {
            // Modify starts from the selected weight. Both modify cases select 30 in millimetres,
            // so one literal fits both.
            EXPECT_EQ(answer.shown, "0.30");
            EXPECT_EQ(table.FindLineWeight(c.addedOrGone), -1) << c.typed;
            // Only the 0.37 case keeps the count, so the replacing weight can be written here as
            // 37.
            if (c.countChange == 0)
            {
                EXPECT_GE(table.FindLineWeight(37), 0);
            }
        }
        else
            EXPECT_GE(table.FindLineWeight(c.addedOrGone), 0) << c.typed;
        EXPECT_EQ(table.GetCount(), before + c.countChange) << c.typed;
        const std::vector<int> w = Weights(table);
        // The order rule covers the numeric weights only, hence the offset of five past the
        // symbolic entries.
        EXPECT_TRUE(std::is_sorted(w.begin() + 5, w.end())) << c.typed;
    }
}

// Which rows may be modified, removed or made the default.
TEST(LineWeights, ButtonStatesAndTheFixedFirstRow)
{
    struct Case
    {
        int row;
        bool modify, setDefault;
    };
    CLineWeightTable table;
    CDialLineWeights dialog(&table);
    // With the symbolic names hidden, the list starts at weight 0, so list row r is table index r
    // + 5. Row 5 is then 0.25 mm, the default at table index 10, and row 6 is 0.30 mm.
    dialog.m_bShowSymbolic = FALSE;
    std::vector<std::pair<bool, bool>> seen;
    std::vector<int> firstRow;
    RunModal(
        dialog,
        [&]
        {
            QTreeWidget* list = WeightList(dialog);
            firstRow.push_back(list->topLevelItem(0)->data(0, Qt::UserRole).toInt());
            // Row 0 is the fixed weight 0 and row 5 is the current default, and neither can be
            // modified, removed or made the default. Rows 1 and 6 are ordinary weights and allow
            // all three.
            for (const Case& c :
                 {Case{0, false, false}, Case{1, true, true}, Case{5, false, false}, Case{6, true, true}})
            {
                list->setCurrentItem(list->topLevelItem(c.row));
                seen.emplace_back(dialog.GetDlgItem(1002)->isEnabled(), dialog.GetDlgItem(1844)->isEnabled());
                // Remove (1193) follows the same rule as Modify (1002), so the case has no field
                // of its own for it.
                EXPECT_EQ(dialog.GetDlgItem(1193)->isEnabled(), c.modify) << c.row;
                EXPECT_EQ(seen.back().first, c.modify) << c.row;
                EXPECT_EQ(seen.back().second, c.setDefault) << c.row;
            }
            // Set as Default moves the mark; Remove drops the row.
            list->setCurrentItem(list->topLevelItem(6));
            // Row 6 is weight 30, which becomes the default. Row 7 is 35, which is then removed.
            // Row 3 lies above both, so its number is still valid when it is selected for closing.
            Click(dialog, "1844");
            list->setCurrentItem(list->topLevelItem(7));
            Click(dialog, "1193");
            list->setCurrentItem(list->topLevelItem(3));
            Click(dialog, "1");
        });
    EXPECT_EQ(firstRow[0], 0);
    EXPECT_EQ(table.defaultWeight, 30);
    EXPECT_EQ(table.GetName(table.FindLineWeight(30)), "0.30 mm (Default)");
    EXPECT_EQ(table.FindLineWeight(35), -1);
    // The result is the weight of the row selected on closing, 15 for row 3, and not the row
    // number.
    EXPECT_EQ(dialog.m_nResult, 15);
}

// Associations go to the selected colours; Cancel after Load, Modify, Remove and
// associations gives back the table byte for byte.
TEST(LineWeights, AssociationsAndCancel)
{
    TempDir dir;
    CLineWeightTable other;
    // The file differs from a new table both in an extra weight and in its default, so a load that
    // did nothing could not pass for one that worked.
    other.InsertLineWeight(1234);
    other.defaultWeight = 50;
    ASSERT_TRUE(other.SaveToFile(CString(dir.file("other.lwe").c_str())));
    SetFileChooserHandler(
        [&](CString* path, const CString& filter)
        {
            EXPECT_EQ(filter, "Lineweights file (*.lwe)|*.lwe||");
            *path = CString(dir.file("other.lwe").c_str());
            return true;
        });
    CCadColorTable colors;
    CLineWeightTable table;
    // Taken once for all four steps. They share one table, so each Cancel must restore it fully or
    // the next step would start from changed data.
    const std::string before = Bytes(table);
    for (const char* step : {"associate", "load", "modify", "remove"})
    {
        CDialLineWeights dialog(&table);
        dialog.m_pColorTable = &colors;
        ValueAnswer answer;
        // Filled while the dialog is open, because Cancel takes the association back before the
        // check after the loop body runs.
        std::int16_t associated = 0;
        RunModal(dialog,
                 [&]
                 {
                     const std::string s = step;
                     if (s == "associate")
                     {
                         auto* list = dialog.findChild<QTreeWidget*>("1845");
                         EXPECT_EQ(list->topLevelItemCount(), 255);
                         EXPECT_FALSE(dialog.GetDlgItem(1026)->isEnabled());
                         // List row r stands for colour r + 1, so rows 0 and 4 are colours 1 and
                         // 5. Colour 2 stays unselected and must keep its 25.
                         list->topLevelItem(0)->setSelected(true);
                         list->topLevelItem(4)->setSelected(true);
                         auto* combo = dialog.findChild<CComboBoxSuper*>("1846");
                         combo->setCurrentIndex(combo->findText("  1.00 mm"));
                         // The associate button needs selected colours and a chosen weight; it was
                         // disabled before either was given.
                         EXPECT_TRUE(dialog.GetDlgItem(1026)->isEnabled());
                         Click(dialog, "1026");
                         associated = table.GetColorLineWeight(5);
                         EXPECT_EQ(table.GetColorLineWeight(1), 100);
                         EXPECT_EQ(table.GetColorLineWeight(2), 25);
                         EXPECT_EQ(list->topLevelItem(4)->text(1), "1.00 mm");
                     }
                     else if (s == "load")
                     {
                         Click(dialog, "1209");
                         // The dialog edits the caller's table directly, so the loaded default is
                         // visible before the dialog closes. That is why Cancel has something to
                         // put back.
                         EXPECT_EQ(table.defaultWeight, 50);
                     }
                     else if (s == "modify")
                     {
                         SelectWeight(dialog, 40);
                         answer.Arm("2");
                         Click(dialog, "1002");
                         EXPECT_GE(table.FindLineWeight(200), 0);
                     }
                     else
                     {
                         SelectWeight(dialog, 40);
                         Click(dialog, "1193");
                         EXPECT_EQ(table.FindLineWeight(40), -1);
                     }
                     Click(dialog, "2");
                 });
        if (std::string(step) == "associate")
        {
            EXPECT_EQ(associated, 100);
        }
        EXPECT_EQ(Bytes(table), before) << step;
        EXPECT_EQ(dialog.m_nResult, CDialLineWeights::kNoResult);
    }
    // The handler captures locals of this test by reference, so it must be removed before they go
    // out of scope.
    SetFileChooserHandler({});
}

// A damaged or newer ".lwe" gets its message and changes nothing.
TEST(LineWeights, BadFilesLeaveTheTable)
{
    TempDir dir;
    CLineWeightTable good;
    CMemFile f;
    good.Write(&f);
    const std::string whole(reinterpret_cast<const char*>(f.GetData()), static_cast<size_t>(f.GetLength()));
    std::string newer = whole;
    // Only this one character changes. The length and all other bytes stay valid, so the version
    // alone must cause the refusal.
    newer[5] = '2'; // "v2.00"
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // The cuts fall very early, further in, and one byte before the end, so even a nearly complete
    // file must be refused. A null message means that only the file name in the text is checked.
    for (const Case& c :
         {Case{"short.lwe", whole.substr(0, 6), nullptr}, Case{"cut.lwe", whole.substr(0, 80), nullptr},
          Case{"cut2.lwe", whole.substr(0, whole.size() - 1), nullptr},
          Case{"newer.lwe", newer, "newer version"}})
    {
        WriteWholeFile(dir.file(c.name), c.bytes);
        std::vector<CString> messages;
        SetMessageBoxHandler(
            [&](const CString& text, UINT)
            {
                messages.push_back(text);
                return IDOK;
            });
        CLineWeightTable table;
        // The extra weight makes the table differ from a new one, so a failed load that reset it
        // to the defaults would be noticed as well.
        table.InsertLineWeight(777);
        const std::string before = Bytes(table);
        EXPECT_EQ(table.LoadFromFile(CString(dir.file(c.name).c_str())), 0) << c.name;
        EXPECT_EQ(Bytes(table), before) << c.name;
        // One failure gives exactly one message. The check is fatal because the next line reads
        // the first element.
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_NE(messages[0].Find(c.name), -1) << messages[0].GetString();
        if (c.message)
        {
            EXPECT_NE(messages[0].Find(c.message), -1) << c.name << ": " << messages[0].GetString();
        }
        SetMessageBoxHandler({});
    }
    // A folder is no file: reported, nothing read.
    int reports = 0;
    SetMessageBoxHandler(
        [&](const CString&, UINT)
        {
            ++reports;
            return IDOK;
        });
    CLineWeightTable table;
    EXPECT_EQ(table.LoadFromFile(CString(dir.path().c_str())), 0);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(table.GetCount(), 30);
    SetMessageBoxHandler({});
}

// The full fill gives the 30 table entries plus a last row for the manager, 31 in all. Passing
// TRUE leaves out the five symbolic entries and the manager row, which gives 25.
TEST(LineWeights, Combo)
{
    CLineWeightTable table;
    CComboBoxSuper combo;
    CDialLineWeights::FillLineWeightCombo(table, &combo, FALSE, 64, 16, 25, 0, 0);
    ASSERT_EQ(combo.count(), 31);
    EXPECT_EQ(combo.GetItemValue(0), -1);
    EXPECT_EQ(combo.GetLBText(30), "  Lineweight manager.....");
    EXPECT_EQ(combo.GetItemValue(30), -6);
    // The image number is the table index and not the combo row. In the short list below, weight 0
    // is combo row 0 but still uses image 5.
    EXPECT_EQ(combo.FindItemRecord(12)->image, 12);
    EXPECT_EQ(combo.GetImageList().size(), 30);
    combo.setCurrentIndex(2);
    // Filling the combo again must keep the current selection, here row 2, instead of falling back
    // to the first row.
    CDialLineWeights::FillLineWeightCombo(table, &combo, FALSE, 64, 16, 25, 0, 0);
    EXPECT_EQ(combo.currentIndex(), 2);
    CDialLineWeights::FillLineWeightCombo(table, &combo, TRUE, 64, 16, 25, 0, 0);
    ASSERT_EQ(combo.count(), 25);
    EXPECT_EQ(combo.GetItemValue(0), 0);
    EXPECT_EQ(combo.FindItemRecord(0)->image, 5);
}

// Writes a picture of the dialog with a weight and a colour selected. The picture is not compared
// with anything.
TEST(LineWeights, Screenshot)
{
    CLineWeightTable table;
    CDialLineWeights dialog(&table);
    RunModal(dialog,
             [&]
             {
                 SelectWeight(dialog, 50);
                 dialog.findChild<QTreeWidget*>("1845")->topLevelItem(2)->setSelected(true);
                 dialog.grab().save(QString::fromStdString(ArtifactsFolder() + "lineweight_manager.png"));
                 Click(dialog, "2");
             });
}
