// "Materials management" and "Set the Material properties...": the list and its buttons,
// adding, changing, removing and resetting materials, the duplicate-name rule, the weight in
// the unit of its type, Cancel and a failed save leaving the program INI as it was; and the
// material combo of the parts.
#include "partdialogs/DialMaterials.h"
#include "partdialogs/DialMaterialProps.h"

#include "controls/ColorButton.h"
#include "controls/EditDouble.h"
#include "controls/MaterialCombo.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "elements/MaterialComboFill.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/ModalRun.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Drives the materials list and the properties dialog against a program INI in a temporary folder.
// A test usually stores a database with Store, opens CDialMaterials through RunModal and works on
// it from the lambda, then compares the list, the dialog's own database, the caught messages or
// the INI text. When a step opens the properties dialog, OnProps has to be called first, because
// the opening call does not return until that dialog closes. The message handler replies with
// answer, which a test may change between two steps.
class DialMaterialsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before a test stores or loads anything, so that the INI used is the one in this
        // test's folder.
        g_strUserDataFolder = dir.path().c_str();
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                // Read at the moment of the call, so a test can switch from No to Yes while the
                // dialog is open.
                return answer;
            });
    }
    void TearDown() override
    {
        SetMessageBoxHandler({});
        g_strUserDataFolder = "";
    }
    // Returns the whole text, so comparing two results shows a change in any section, not just in
    // the materials.
    std::string Ini() const { return ReadWholeFile(CIniFile::DefaultFileName().GetString()); }
    // A stored database of the built-in materials and the named custom ones.
    void Store(const std::vector<const char*>& custom)
    {
        CMaterialsDB db;
        // Gives 24 materials with Ids 1 to 24 in rows 0 to 23. The first custom one therefore gets
        // Id 25 and row 24, numbers the tests below rely on.
        db.CreateDefaults();
        for (const char* name : custom)
            db.AddNew()->Nome = name;
        // A failed ASSERT leaves just this helper; the calling test would carry on without its
        // stored database.
        ASSERT_TRUE(db.Save());
    }

    TempDir dir;
    std::vector<std::string> messages;
    int answer = IDYES;
};

// Takes a zero-based row, one less than the Id for the built-in materials; a negative row means no
// selection.
void Select(QTreeWidget* list, int row)
{
    if (row < 0)
    {
        // Qt keeps the current item when the selection is cleared. The case with row -1 therefore
        // passes only if the buttons follow the selection and not the current item.
        list->clearSelection();
        return;
    }
    list->setCurrentItem(list->topLevelItem(row));
    list->topLevelItem(row)->setSelected(true);
}

bool Enabled(CDialog& d, int id)
{
    return d.GetDlgItem(id)->isEnabled();
}

// Plays the actions on the properties dialog the next modal step opens.
void OnProps(std::function<void(CDialMaterialProps&)> actions)
{
    // The zero timer fires in the first event loop that runs next, which is that of the modal
    // dialog opened after this call. The actions are captured by value because OnProps has
    // returned by then.
    QTimer::singleShot(0,
                       [actions]
                       {
                           auto* props = qobject_cast<CDialMaterialProps*>(QApplication::activeModalWidget());
                           ASSERT_NE(props, nullptr);
                           actions(*props);
                           // A refused OK leaves the dialog open and its modal loop running, so it
                           // is closed here or the test would hang. The code -99 is neither IDOK
                           // nor IDCANCEL, so it can't be taken for an answer of the user.
                           if (props->isVisible())
                               props->done(-99);
                       });
}
} // namespace

TEST_F(DialMaterialsTest, ListRowsAndButtonStates)
{
    Store({"Walnut"});
    CDialMaterials d;
    RunModal(d,
             [&]
             {
                 QTreeWidget* list = d.List();
                 // The 24 built-in materials and Walnut.
                 ASSERT_EQ(list->topLevelItemCount(), 25);
                 QTreeWidgetItem* oracover = list->topLevelItem(22);
                 EXPECT_EQ(oracover->text(0), "23");
                 EXPECT_EQ(oracover->text(1), "Oracover");
                 EXPECT_EQ(oracover->text(2), "Weight/Area");
                 EXPECT_EQ(oracover->text(3), "80.00000 gr/mq");
                 // The Id is kept as item data, apart from the text in column 0, so a row can be
                 // traced to its material without parsing the text.
                 EXPECT_EQ(oracover->data(0, Qt::UserRole).toInt(), 23);
                 EXPECT_EQ(list->headerItem()->text(4), "Description :");
                 EXPECT_EQ(d.SelectedRow(), 0) << "the first row starts selected";
                 struct Case
                 {
                     int row;
                     bool modify, remove;
                 };
                 // Row 23 is the last built-in material and row 24 the custom one, so the two
                 // sides of the limit for Remove are covered. Row -1 is the state with nothing
                 // selected, where Add and Reset must still work.
                 for (const Case& c : {Case{0, true, false}, Case{23, true, false}, Case{24, true, true},
                                       Case{-1, false, false}})
                 {
                     SCOPED_TRACE(c.row);
                     Select(list, c.row);
                     EXPECT_EQ(Enabled(d, CDialMaterials::IDC_MODIFY), c.modify);
                     EXPECT_EQ(Enabled(d, CDialMaterials::IDC_REMOVE), c.remove);
                     EXPECT_TRUE(Enabled(d, CDialMaterials::IDC_ADD));
                     EXPECT_TRUE(Enabled(d, CDialMaterials::IDC_RESET));
                 }
                 // Built-in rows show the grey icons, custom rows the yellow ones.
                 const QImage builtIn = list->topLevelItem(0)->icon(0).pixmap(16, 16).toImage();
                 // Both icons are drawn at the same size, so a difference between the images comes
                 // from the icons and not from scaling.
                 const QImage custom = list->topLevelItem(24)->icon(0).pixmap(16, 16).toImage();
                 EXPECT_NE(builtIn, custom);
             });
}

TEST_F(DialMaterialsTest, AddRemoveAndResetThenOk)
{
    // No custom materials here, so the one added below gets Id 25.
    Store({});
    CDialMaterials d;
    const INT_PTR result =
        RunModal(d,
                 [&]
                 {
                     // Queued before the click on Add, which blocks until the properties dialog
                     // has closed.
                     OnProps(
                         [](CDialMaterialProps& p)
                         {
                             EXPECT_EQ(p.GetDlgItemAs<QLineEdit>(1818)->text(), "25");
                             EXPECT_EQ(p.GetDlgItemAs<QLineEdit>(1106)->text(), "Undefined");
                             p.GetDlgItemAs<QLineEdit>(1106)->setText("Walnut");
                             p.GetDlgItemAs<CEditDoublePos>(1108)->SetValue(700, 4);
                             p.GetDlgItemAs<QPushButton>(IDOK)->click();
                         });
                     d.GetDlgItemAs<QPushButton>(CDialMaterials::IDC_ADD)->click();
                     ASSERT_EQ(d.List()->topLevelItemCount(), 25);
                     EXPECT_EQ(d.List()->topLevelItem(24)->text(1), "Walnut");
                     EXPECT_EQ(d.Database().GetById(25)->Peso, 700);
                     // Remove only works on custom rows.
                     Select(d.List(), 23);
                     // Called directly because the button is disabled on a built-in row and a
                     // click would do nothing. The method itself has to refuse, and the size stays
                     // 25.
                     d.OnRemove();
                     EXPECT_EQ(d.Database().GetSize(), 25);
                     Select(d.List(), 24);
                     d.GetDlgItemAs<QPushButton>(CDialMaterials::IDC_REMOVE)->click();
                     EXPECT_EQ(d.Database().GetSize(), 24);
                     EXPECT_EQ(d.List()->topLevelItemCount(), 24);
                     // Changes the database behind the list's back, one custom material more and
                     // one built-in weight altered, so the reset has both kinds of change to undo.
                     // FillList then brings the rows in line.
                     d.Database().AddNew()->Nome = "Cork";
                     d.Database().GetById(3)->Peso = 1;
                     d.FillList();
                     answer = IDNO;
                     d.OnReset();
                     EXPECT_EQ(d.Database().GetSize(), 25) << "No keeps everything";
                     answer = IDYES;
                     d.GetDlgItemAs<QPushButton>(CDialMaterials::IDC_RESET)->click();
                     ASSERT_EQ(d.Database().GetSize(), 24);
                     // Ids must run from 1 to 24 again without gaps, in the order of the list.
                     for (int i = 0; i < 24; ++i)
                         EXPECT_EQ(d.Database().GetAt(i)->Id, i + 1);
                     EXPECT_EQ(d.Database().GetById(3)->Peso, 100);
                     EXPECT_EQ(d.List()->topLevelItemCount(), 24);
                     d.GetDlgItemAs<QPushButton>(IDOK)->click();
                 });
    EXPECT_EQ(result, IDOK);
    // One question for the reset answered No and one for the reset answered Yes. Adding, removing
    // and saving therefore showed no message.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Resetting to Default materials all modifications and Custom Material will be "
                           "removed.\nAre you sure you want to reset Materials?");
    // Loads a second database from the INI, which proves that OK wrote the reset state and did not
    // just keep it in the dialog.
    CMaterialsDB stored;
    stored.Load();
    EXPECT_EQ(stored.GetSize(), 24);
}

TEST_F(DialMaterialsTest, CancelAfterChangesLeavesTheIniAsItWas)
{
    Store({"Walnut"});
    const std::string before = Ini();
    CDialMaterials d;
    const INT_PTR result = RunModal(d,
                                    [&]
                                    {
                                        // Removes Walnut, resets (answer is IDYES by default) and
                                        // adds Cork, so the dialog's database differs from the
                                        // stored one when Cancel is clicked.
                                        Select(d.List(), 24);
                                        d.OnRemove();
                                        d.OnReset();
                                        d.Database().AddNew()->Nome = "Cork";
                                        d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
                                    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(Ini(), before);
}

TEST_F(DialMaterialsTest, AFailedSaveSaysSoAndStaysOpen)
{
    Store({"Walnut"});
    const std::string before = Ini();
    CDialMaterials d;
    bool stayed = false;
    RunModal(d,
             [&]
             {
                 d.Database().AddNew()->Nome = "Cork";
                 ReadOnlyFolder locked(dir.path());
                 // Some accounts can write in spite of the lock, and the save would then succeed.
                 // Returning here leaves messages empty and stayed false, which the check after
                 // the run turns into a skip.
                 if (locked.writable())
                     return;
                 d.GetDlgItemAs<QPushButton>(IDOK)->click();
                 // Noted while the dialog is still running, since RunModal returns only after it
                 // has ended.
                 stayed = d.isVisible();
             });
    if (messages.empty() && !stayed)
        GTEST_SKIP() << "the folder cannot be made read-only here";
    EXPECT_TRUE(stayed);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("could not be saved"), std::string::npos);
    EXPECT_EQ(Ini(), before);
}

TEST_F(DialMaterialsTest, DuplicateNamesAreRefusedWithoutRegardToCase)
{
    struct Case
    {
        const char* what;
        int row; // -1 adds a new material
        const char* name;
        bool accepted;
    };
    // Covers both ways to a clash, adding and renaming, against built-in and custom names.
    // Renaming Birch to BIRCH must pass, so the search for duplicates has to leave out the
    // material being edited.
    const Case cases[] = {
        {"new custom named like a built-in one in other case", -1, "bIRCH", false},
        {"new custom named like the custom one", -1, "walnut", false},
        {"new custom with a new name", -1, "Cherry", true},
        {"Birch renamed to its own name in capitals", 13, "BIRCH", true},
        {"Birch renamed to Beech", 13, "beech", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Store({"Walnut"});
        // The message count below is per case, so texts from the case before must go.
        messages.clear();
        CDialMaterials d;
        RunModal(d,
                 [&]
                 {
                     bool closedWithOk = false;
                     OnProps(
                         [&](CDialMaterialProps& p)
                         {
                             p.GetDlgItemAs<QLineEdit>(1106)->setText(c.name);
                             p.GetDlgItemAs<QPushButton>(IDOK)->click();
                             // Read before OnProps closes a dialog that is still open; afterwards
                             // a refused and an accepted name would look the same.
                             closedWithOk = !p.isVisible();
                         });
                     if (c.row < 0)
                         d.OnAdd();
                     else
                     {
                         Select(d.List(), c.row);
                         d.OnModify();
                     }
                     EXPECT_EQ(closedWithOk, c.accepted);
                     // The stored database fills rows 0 to 24, so an added material appears in row
                     // 25.
                     const int row = c.row < 0 ? 25 : c.row;
                     // After a refused Add there is no row 25 and topLevelItem gives null, which
                     // the next check counts as not accepted. After a refused rename row 13 exists
                     // but still has its old name.
                     QTreeWidgetItem* item = d.List()->topLevelItem(row);
                     EXPECT_EQ(item && item->text(1) == c.name, c.accepted);
                 });
        EXPECT_EQ(messages.size(), c.accepted ? 0u : 1u);
        if (!c.accepted)
        {
            EXPECT_EQ(messages[0], "A Material with this name already exists.");
        }
    }
}

TEST_F(DialMaterialsTest, WeightsInTheUnitOfTheirType)
{
    CDialMaterialProps p;
    p.m_Material.Id = 21;
    p.m_Material.Nome = "Very light covering";
    p.m_Material.TipoPeso = 2;
    // Type 2 is shown at 100 times the stored value: 0.3 appears as 30.0000 gr/mq and must come
    // back as 0.3 on OK.
    p.m_Material.Peso = 0.3;
    RunModal(p,
             [&]
             {
                 EXPECT_EQ(p.GetDlgItemAs<QLineEdit>(1818)->text(), "21");
                 // The combo index is the type less one: type 2 is index 1 and type 1 is index 0.
                 EXPECT_EQ(p.GetDlgItemAs<QComboBox>(1819)->currentIndex(), 1);
                 EXPECT_EQ(p.GetDlgItemAs<CEditDoublePos>(1108)->text(), "30.0000");
                 EXPECT_EQ(p.GetDlgItemAs<QLabel>(1643)->text(), "gr/mq");
                 p.GetDlgItemAs<QPushButton>(IDOK)->click();
             });
    EXPECT_DOUBLE_EQ(p.m_Material.Peso, 0.3);
    EXPECT_EQ(p.m_Material.TipoPeso, 2);
    // A new type takes the number as typed, in its own unit.
    RunModal(p,
             [&]
             {
                 // Changing the type keeps the number and swaps the unit. The field stays at
                 // 30.0000, so type 1, stored without a factor, ends with 30 and not with the 0.3
                 // it had before.
                 p.GetDlgItemAs<QComboBox>(1819)->setCurrentIndex(0);
                 EXPECT_EQ(p.GetDlgItemAs<QLabel>(1643)->text(), "gr/dmc");
                 EXPECT_EQ(p.GetDlgItemAs<CEditDoublePos>(1108)->text(), "30.0000");
                 p.GetDlgItemAs<QPushButton>(IDOK)->click();
             });
    EXPECT_EQ(p.m_Material.TipoPeso, 1);
    EXPECT_DOUBLE_EQ(p.m_Material.Peso, 30);
}

TEST_F(DialMaterialsTest, DialogsAsTheUserSeesThem)
{
    Store({"Walnut"});
    CDialMaterials d;
    RunModal(d,
             [&]
             {
                 Select(d.List(), 24);
                 // Lets pending layout and paint events run, so the picture shows the finished
                 // dialog.
                 QApplication::processEvents();
                 EXPECT_TRUE(d.grab().save(QString::fromStdString(ArtifactsFolder() + "dial_materials.png")));
             });
    CDialMaterialProps p;
    p.m_Material.Id = 23;
    p.m_Material.Nome = "Oracover";
    p.m_Material.TipoPeso = 2;
    p.m_Material.Peso = 0.8;
    RunModal(p,
             [&]
             {
                 QApplication::processEvents();
                 EXPECT_TRUE(
                     p.grab().save(QString::fromStdString(ArtifactsFolder() + "dial_material_props.png")));
             });
}

TEST_F(DialMaterialsTest, MaterialComboShowsTheModelEntries)
{
    CMaterialComboFill fill;
    fill.entries = {{"Default = #9 Medium Plywood - 650.00000 gr/dmc", -1},
                    {"#3 Light Medium Balsa", 3},
                    {"Not in DB: #40 Walnut - 700.00000 gr/dmc", 40}};
    // An index into entries, not an Id: 2 is the third entry, whose data is 40.
    fill.selection = 2;
    CMaterialCombo combo;
    // SetEntries must replace what the combo holds; if it appended, the count would be 4.
    combo.addItem("stale", 5);
    combo.SetEntries(fill);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentText(), "Not in DB: #40 Walnut - 700.00000 gr/dmc");
    // The argument is what comes back when nothing is selected. -7 is used because -1 is real data
    // here, that of the default entry.
    EXPECT_EQ(combo.GetSelectedData(-7), 40);
    fill.selection = -1;
    combo.SetEntries(fill);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.GetSelectedData(-7), -7);
}
