// Dialog 513 driven as a user would: the tree of a file, select mode, adding, copying and
// deleting items, importing, browsing with unsaved changes, and confirming.
#include "ModalRun.h"
#include "TempDir.h"

#include "camview/DlgToolDatabase.h"
#include "controls/TreeCtrlEx.h"
#include "core/Globals.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>

using D = CDlgToolDatabase;

namespace
{
// The group and tool dialogs answered by the test.
class Dialog : public CDlgToolDatabase
{
public:
    // Prepared answers, used from the front, one for each time the dialog asks for a group or a
    // tool. An empty queue answers like a user who cancels.
    std::deque<CString> groupNames;
    std::deque<CTool> tools;
    // Replaces the nested modal dialog, which would otherwise wait for input inside the running
    // test. The second argument is left untouched, so a group added this way gets only its name
    // from here.
    bool RunGroupDialog(CString* name, CString*) override
    {
        if (groupNames.empty())
            return false;
        *name = groupNames.front();
        groupNames.pop_front();
        return true;
    }
    bool RunToolDialog(CTool* tool) override
    {
        if (tools.empty())
            return false;
        // Copy fills the caller's tool in place, so the prepared tool can then be dropped from the
        // queue.
        tool->Copy(tools.front());
        tools.pop_front();
        return true;
    }
    // The tree has one top-level node, and the items of the file are its children. It is looked up
    // on each call, so a test need not hold a node across a change of file.
    QTreeWidgetItem* Top() { return GetDlgItemAs<QTreeWidget>(IDC_TREE)->topLevelItem(0); }
    // Changing the current item emits the same tree signals as a click, and the dialog updates its
    // buttons and labels from them.
    void Select(QTreeWidgetItem* node) { GetDlgItemAs<QTreeWidget>(IDC_TREE)->setCurrentItem(node); }
    void Click(int id) { GetDlgItemAs<QPushButton>(id)->click(); }
    bool Enabled(int id) { return GetDlgItem(id)->isEnabled(); }
    QString Label(int id) { return GetDlgItemAs<QLabel>(id)->text(); }
};

// The tools differ only in name and kind. The fixed diameter of 6 mm is what the value label is
// compared with later.
CTool MakeTool(const char* name, int kind)
{
    CTool t;
    t.Nome = name;
    t.Tipo = kind;
    t.DD_par_mm = 6;
    t.A_par_mm = 90;
    return t;
}

struct ToolDatabaseTest : ::testing::Test
{
    TempDir dir;
    // Member initialisers run before SetUp, so this holds the real folder before it is replaced.
    CString savedFolder = g_strToolsDBFolder;
    std::vector<std::string> messages;
    int answer = IDYES;
    void SetUp() override
    {
        // The folder has to be set before a test constructs its dialog, because the dialog opens
        // Default.too from there.
        g_strToolsDBFolder = dir.path().c_str();
        SetMessageBoxHandler([this](const CString& text, UINT)
                             { return messages.push_back(text.str()), answer; });
        // A group with a tool inside (expanded), a selected V-bit at the top level.
        CToolList root;
        CTool* g = root.AddNew();
        g->Nome = "Mills";
        g->Expanded = 1;
        g->Children.AddCopy(MakeTool("Slot 3", TOOL_SLOT_DRILL));
        // The displayed kind comes from Tipo and not from the name, so this item is shown as
        // "Raised Panel Straight".
        CTool v = MakeTool("V 90", TOOL_RAISED_PANEL_STRAIGHT);
        // The selection is stored in the file as a flag on the item. The first test expects this
        // item to be selected on opening, the second expects the flag to move.
        v.Selected = 1;
        root.AddCopy(v);
        EXPECT_TRUE(root.SaveFile(g_strToolsDBFolder + "Default.too"));
    }
    void TearDown() override
    {
        // The handlers capture this fixture or locals of a test, so they must not outlive it.
        SetMessageBoxHandler({});
        SetFileChooserHandler({});
        SetSaveFileChooserHandler({});
        g_strToolsDBFolder = savedFolder;
    }
};

TEST_F(ToolDatabaseTest, TheTreeShowsTheFileAsItWasLeft)
{
    Dialog d;
    RunModal(d,
             [&]
             {
                 // The root node stands for the file as a whole and is not an item of the list.
                 // Its two children are the entries written in SetUp.
                 QTreeWidgetItem* root = d.Top();
                 EXPECT_EQ(root->text(0), "Tools and Groups");
                 EXPECT_EQ(root->data(0, Qt::UserRole).toInt(), 999);
                 ASSERT_EQ(root->childCount(), 2);
                 EXPECT_TRUE(root->child(0)->isExpanded());
                 EXPECT_TRUE(root->child(0)->font(0).bold()) << "groups are bold";
                 EXPECT_TRUE(root->child(1)->isSelected()) << "the item selected at the last confirmation";
                 EXPECT_EQ(d.Label(D::IDC_KIND), "Raised Panel Straight");
                 EXPECT_EQ(d.Label(D::kValueIds[1]), "6.00 mm");
                 // isVisibleTo asks whether the control would show together with the dialog, so
                 // the answer does not depend on the window being on screen.
                 EXPECT_TRUE(d.GetDlgItem(D::IDC_KIND)->isVisibleTo(&d));
                 d.Select(root->child(0));
                 EXPECT_FALSE(d.GetDlgItem(D::IDC_KIND)->isVisibleTo(&d)) << "a group shows no values";
                 EXPECT_TRUE(d.GetDlgItem(D::IDC_GROUP_NOTES)->isVisibleTo(&d));
                 // The root accepts new items, but it cannot itself be edited or deleted.
                 d.Select(root);
                 EXPECT_TRUE(d.Enabled(D::IDC_ADD_TOOL));
                 EXPECT_FALSE(d.Enabled(D::IDC_DELETE));
                 EXPECT_FALSE(d.Enabled(D::IDC_EDIT));
                 // The tool is selected again so that the picture shows its values instead of the
                 // empty root.
                 d.Select(root->child(1));
                 const QImage shot = d.grab().toImage();
                 EXPECT_TRUE(shot.save(QString::fromStdString(ArtifactsFolder() + "dlg_tool_database.png")));
                 d.Click(IDCANCEL);
             });
}

// In select mode a group can be selected in the tree but not confirmed, neither by the button nor
// by a double click.
TEST_F(ToolDatabaseTest, SelectModeReturnsOnlyATool)
{
    Dialog d;
    d.m_bSelectMode = TRUE;
    const int result =
        RunModal(d,
                 [&]
                 {
                     EXPECT_EQ(d.GetDlgItemAs<QPushButton>(IDOK)->text(), "&Select");
                     QTreeWidgetItem* group = d.Top()->child(0);
                     d.Select(group);
                     EXPECT_FALSE(d.Enabled(IDOK));
                     // Emitting the signal directly avoids working out the position of the item on
                     // screen.
                     emit d.GetDlgItemAs<QTreeWidget>(D::IDC_TREE)->itemDoubleClicked(group, 0);
                     EXPECT_TRUE(d.isVisible()) << "a double click on a group does not confirm";
                     QTreeWidgetItem* tool = group->child(0);
                     d.Select(tool);
                     EXPECT_TRUE(d.Enabled(IDOK));
                     // This double click confirms the dialog by itself. No click on OK follows, so
                     // the IDOK result below comes from here.
                     emit d.GetDlgItemAs<QTreeWidget>(D::IDC_TREE)->itemDoubleClicked(tool, 0);
                 });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(d.m_Result.Nome, "Slot 3");
    // Confirming saved the file with the new selection.
    CToolList back;
    // A fresh list read from disk shows what was really written. The flag has moved from "V 90" to
    // "Slot 3", so the old one was cleared too.
    ASSERT_TRUE(back.LoadFile(g_strToolsDBFolder + "Default.too"));
    EXPECT_EQ(back.GetAt(0)->Children.GetAt(0)->Selected, 1);
    EXPECT_EQ(back.GetAt(1)->Selected, 0);
}

TEST_F(ToolDatabaseTest, AddCopyAndDeleteChangeTheTreeAndTheList)
{
    Dialog d;
    // One answer is prepared for each of the two add clicks below.
    d.groupNames = {"Engraving"};
    d.tools = {MakeTool("Ball 6", TOOL_BALL_NOSE)};
    RunModal(d,
             [&]
             {
                 // A tool added while a tool is selected becomes its child.
                 QTreeWidgetItem* vbit = d.Top()->child(1);
                 d.Select(vbit);
                 d.Click(D::IDC_ADD_TOOL);
                 ASSERT_EQ(vbit->childCount(), 1);
                 EXPECT_EQ(vbit->child(0)->text(0), "Ball 6");
                 // The parent must still be the same node, so adding a child does not rebuild its
                 // entry.
                 EXPECT_EQ(d.Top()->child(1), vbit);
                 // ItemOf leads from a tree node to its list entry. Checking both sides shows that
                 // tree and list changed together.
                 EXPECT_EQ(d.ItemOf(vbit)->Children.GetAt(0)->Tipo, TOOL_BALL_NOSE);
                 d.Select(d.Top());
                 d.Click(D::IDC_ADD_GROUP);
                 ASSERT_EQ(d.Top()->childCount(), 3);
                 // A kind of -1 marks an item as a group.
                 EXPECT_EQ(d.ItemOf(d.Top()->child(2))->Tipo, -1);
                 // A copy takes the subtree with it.
                 d.Select(d.Top()->child(0));
                 d.Click(D::IDC_COPY);
                 // The order is now Mills, V 90, Engraving and the copy of Mills. The copy goes to
                 // the end and brings its one child, and the list counts four top-level items as
                 // well.
                 ASSERT_EQ(d.Top()->childCount(), 4);
                 EXPECT_EQ(d.Top()->child(3)->childCount(), 1);
                 EXPECT_EQ(d.Root().GetSize(), 4);
                 // Deleting an item with children asks; No keeps it.
                 answer = IDNO;
                 d.Select(d.Top()->child(0));
                 d.Click(D::IDC_DELETE);
                 EXPECT_EQ(d.Top()->childCount(), 4);
                 // One message in the whole test so far means that adding and copying asked
                 // nothing.
                 ASSERT_EQ(messages.size(), 1u);
                 EXPECT_NE(messages[0].find("childrens"), std::string::npos);
                 answer = IDYES;
                 // With Yes the first Mills goes together with its child, so V 90 moves up to
                 // index 0 and three items remain.
                 d.Click(D::IDC_DELETE);
                 EXPECT_EQ(d.Top()->childCount(), 3);
                 EXPECT_EQ(d.Root().GetAt(0)->Nome, "V 90");
                 EXPECT_TRUE(d.IsModified());
                 d.Click(IDCANCEL);
             });
    CToolList back;
    ASSERT_TRUE(back.LoadFile(g_strToolsDBFolder + "Default.too"));
    EXPECT_EQ(back.GetSize(), 2) << "Cancel saves nothing";
}

TEST_F(ToolDatabaseTest, ImportIntoItselfDoublesTheItems)
{
    const CString file = g_strToolsDBFolder + "Default.too";
    // The comma expression stores the path and then returns true, as if the user had confirmed the
    // choice.
    SetFileChooserHandler([&](CString* path, const CString&) { return *path = file, true; });
    Dialog d;
    RunModal(d,
             [&]
             {
                 // The imported items are appended after the existing ones, so two become four and
                 // index 2 is Mills again. Source and current file being the same must not make
                 // the import loop or replace anything.
                 d.Click(D::IDC_IMPORT);
                 EXPECT_EQ(d.Top()->childCount(), 4);
                 EXPECT_EQ(d.Top()->child(2)->text(0), "Mills");
                 EXPECT_TRUE(d.IsModified());
                 d.Click(IDOK);
             });
    CToolList back;
    ASSERT_TRUE(back.LoadFile(file));
    EXPECT_EQ(back.GetSize(), 4);
}

TEST_F(ToolDatabaseTest, BrowseAsksToSaveChangesFirst)
{
    CToolList other;
    other.AddNew()->Nome = "Other";
    const CString otherFile = g_strToolsDBFolder + "other.too";
    ASSERT_TRUE(other.SaveFile(otherFile));
    const CString damaged = g_strToolsDBFolder + "damaged.too";
    // The length is passed explicitly because the text contains null bytes. Without it the string
    // would end after the first byte.
    WriteWholeFile(damaged.str(), std::string("\x05\0\0\0v1.00\x01", 10));
    // The handler captures this variable by reference, so assigning another path later changes
    // what the next Browse returns.
    CString chosen = damaged;
    SetFileChooserHandler([&](CString* path, const CString&) { return *path = chosen, true; });
    Dialog d;
    d.groupNames = {"New group"};
    RunModal(d,
             [&]
             {
                 // A file that cannot be read changes nothing.
                 d.Click(D::IDC_BROWSE);
                 EXPECT_EQ(d.CurrentFile(), g_strToolsDBFolder + "Default.too");
                 EXPECT_EQ(d.Top()->childCount(), 2);
                 // The failed read may have shown a message of its own. Clearing here makes the
                 // later count cover only the question about saving.
                 messages.clear();
                 d.Select(d.Top());
                 // An added group marks the list as modified, and this is what makes Browse ask.
                 d.Click(D::IDC_ADD_GROUP);
                 answer = IDYES;
                 chosen = otherFile;
                 d.Click(D::IDC_BROWSE);
                 ASSERT_EQ(messages.size(), 1u);
                 EXPECT_NE(messages[0].find("save these changes"), std::string::npos);
                 EXPECT_EQ(d.CurrentFile(), otherFile);
                 ASSERT_EQ(d.Top()->childCount(), 1);
                 EXPECT_EQ(d.Top()->child(0)->text(0), "Other");
                 // The newly loaded file counts as unmodified, so the earlier change no longer
                 // leads to a question.
                 EXPECT_FALSE(d.IsModified());
                 EXPECT_NE(d.Label(D::IDC_FILE).indexOf("other.too"), -1);
                 d.Click(IDCANCEL);
             });
    CToolList back;
    // The old file holds its two items plus the added group, which shows that saving went to the
    // old path and not to the chosen one.
    ASSERT_TRUE(back.LoadFile(g_strToolsDBFolder + "Default.too"));
    EXPECT_EQ(back.GetSize(), 3) << "Yes saved the new group before switching";
}
TEST_F(ToolDatabaseTest, AFileThatCannotBeWrittenKeepsTheDialogOpen)
{
    // The current file lies in a folder that does not exist: the tree has only its root.
    g_strToolsDBFolder = (dir.path() + "missing/").c_str();
    // The dialog is constructed after the folder was changed, so it starts with the unreachable
    // path.
    Dialog d;
    d.groupNames = {"Kept"};
    RunModal(d,
             [&]
             {
                 EXPECT_EQ(d.Top()->childCount(), 0);
                 d.Select(d.Top());
                 d.Click(D::IDC_ADD_GROUP);
                 // Opening the missing file may already have reported something, so only the
                 // failed save is counted below.
                 messages.clear();
                 d.Click(IDOK);
                 EXPECT_TRUE(d.isVisible()) << "the changes are not lost";
                 EXPECT_EQ(messages.size(), 1u) << "the file-error box";
                 // The group is still in the list after the failed save, so the user could try
                 // again.
                 EXPECT_EQ(d.Root().GetSize(), 1);
                 d.Click(IDCANCEL);
             });
}
} // namespace
