// The Projects manager on a temporary archive: the list and its label, the preview, the
// folder and project commands with their questions, copy and paste and .hop files, the
// wizard runs through the manager's seam, and the global tolerance on every path.
#include "ModalRun.h"
#include "TempDir.h"

#include "cadeditor/DialInput.h"
#include "controls/ChildCadViewer.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/Progetto.h"
#include "project/ProjectFolder.h"
#include "wizard/DialProjectsManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Sets up a temporary archive with its work, temp and user folders, points the globals at them,
// and scripts the user's replies. Tests open the manager through Run and drive it from inside its
// modal loop.
class ProjectsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The trailing slash is part of the value: the helpers build paths as root + relative with
        // no separator of their own.
        root = dir.file("Projects/");
        fs::create_directories(root);
        fs::create_directories(dir.file("work"));
        fs::create_directories(dir.file("Temp"));
        g_strProjectsFolder = root.c_str();
        g_strProjectWorkFolder = dir.file("work/").c_str();
        g_strTempFolder = dir.file("Temp/").c_str();
        g_strUserDataFolder = dir.path().c_str();
        savedTolerance = g_Opzioni.m_dTollUnits;
        // Differs on purpose from the 0.02 expected while the manager is open, so a test can tell
        // a restored tolerance from one that was left behind.
        g_Opzioni.m_dTollUnits = 0.05;
        SetMessageBoxHandler(
            [this](const CString& text, UINT) -> int
            {
                messages.push_back(text.GetString());
                // Replies are taken in order, one for each message; when the queue is empty the
                // reply is OK. A test therefore queues only the replies that matter, but has to
                // count the plain notices that come before a later question.
                if (answers.empty())
                    return IDOK;
                const int a = answers.front();
                answers.pop_front();
                return a;
            });
    }
    void TearDown() override
    {
        SetMessageBoxHandler({});
        SetFileChooserHandler({});
        SetSaveFileChooserHandler({});
        // The seams and handlers are global and may hold references to a test's local variables,
        // so they are emptied before the next test runs.
        ProjectsManagerSeams() = {};
        g_Opzioni.m_dTollUnits = savedTolerance;
        g_strProjectsFolder = g_strProjectWorkFolder = g_strTempFolder = g_strUserDataFolder = "";
    }
    void MakeProject(const std::string& relative, const std::string& description = "")
    {
        fs::create_directories(root + relative);
        WriteWholeFile(root + relative + "/Settings.ini", "[Gen]\nDescrizione=" + description + "\n");
    }
    // Copies a project with real formers from the fixtures folder named by the environment.
    // Without the recursive option the copy takes the files directly in that folder, not those in
    // subfolders.
    void MakeBoxProject(const std::string& name)
    {
        const char* fixtures = std::getenv("HOLLAM_FIXTURES");
        // A failed ASSERT leaves only this helper; the calling test carries on without the
        // project.
        ASSERT_NE(fixtures, nullptr);
        fs::copy(fs::path(fixtures) / "project" / "box_marked", root + name);
    }
    // The rows of the list as "text|description|kind".
    static std::vector<std::string> Rows(const CDialProjectsManager& d)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < d.GetList()->topLevelItemCount(); ++i)
        {
            QTreeWidgetItem* item = d.GetList()->topLevelItem(i);
            // The kind is kept as item data: 1 for a project, 0 for a folder, -1 for the row that
            // goes up one level and -2 for the row that goes to the root.
            rows.push_back(item->text(0).toStdString() + "|" + item->text(1).toStdString() + "|" +
                           std::to_string(item->data(0, Qt::UserRole).toInt()));
        }
        return rows;
    }
    static void Select(CDialProjectsManager& d, const char* text)
    {
        // MatchFixedString ignores case, so "old" would also find "Old"; the first match is taken.
        // Names that differ only in case cannot be told apart here.
        auto found = d.GetList()->findItems(text, Qt::MatchFixedString);
        ASSERT_FALSE(found.isEmpty()) << text;
        d.GetList()->setCurrentItem(found.front());
    }
    // The next name dialog gets the text and OK (or Cancel when cancel is set).
    static void AnswerName(const QString& text, bool cancel = false)
    {
        // Call this before the command that asks. The command blocks in the name dialog, and the
        // zero timer fires in that dialog's event loop, when it is the active modal widget.
        QTimer::singleShot(0,
                           [text, cancel]
                           {
                               auto* d = qobject_cast<CDialInputName*>(QApplication::activeModalWidget());
                               ASSERT_NE(d, nullptr);
                               if (cancel)
                               {
                                   d->done(IDCANCEL);
                                   return;
                               }
                               // Goes through the edit and the OK button rather than done(), so
                               // the dialog's own OK handling takes part.
                               d->GetDlgItemAs<QLineEdit>(CDialInputBase::IDC_VALUE)->setText(text);
                               d->GetDlgItemAs<QPushButton>(IDOK)->click();
                           });
    }
    // Runs the manager with the actions; the tolerance while it was open.
    void Run(std::function<void(CDialProjectsManager&)> actions)
    {
        // Every Run builds a new manager, so what one run shows of an earlier one can come only
        // from stored settings, files or globals.
        CDialProjectsManager d;
        RunModal(d,
                 [&]
                 {
                     // Read before the actions, which may change the tolerance themselves.
                     toleranceWhileOpen = g_Opzioni.m_dTollUnits;
                     actions(d);
                     // A failed ASSERT inside the actions returns only from their lambda, so
                     // Cancel is still pressed and the dialog closes.
                     d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
                 });
    }
    // Follows links, so a link whose target is still there counts as existing until the link
    // itself is removed.
    bool Exists(const std::string& relative) const { return fs::exists(root + relative); }

    TempDir dir;
    std::string root;
    std::vector<std::string> messages;
    std::deque<int> answers;
    double savedTolerance = 0;
    double toleranceWhileOpen = 0;
};

TEST_F(ProjectsManagerTest, ListsFoldersThenProjectsEachWithoutCaseAndBRAsBlank)
{
    MakeProject("zulu", "last<BR>one");
    MakeProject("Alpha", "first");
    fs::create_directories(root + "beta");
    fs::create_directories(root + "Charlie/Sub");
    // A folder with Settings.ini and subfolders is still a project.
    MakeProject("delta");
    fs::create_directories(root + "delta/Views");
    Run(
        [&](CDialProjectsManager& d)
        {
            // Folders come first and projects after them, each group sorted without case: beta
            // before Charlie, then Alpha, delta, zulu. By byte values Charlie would precede beta.
            EXPECT_EQ(Rows(d), (std::vector<std::string>{"beta||0", "Charlie||0", "Alpha|first|1", "delta||1",
                                                         "zulu|last one|1"}));
            // Opening the manager already selects the first row, here the folder beta.
            EXPECT_EQ(d.GetSelectedKind(), CDialProjectsManager::kFolder);
            EXPECT_EQ(d.GetDlgItemAs<QLabel>(1295)->text(), "Projects list:");
            Select(d, "Charlie");
            d.OnEnterFolder();
            // Below the root the two navigation rows come first, with negative kinds that keep
            // them apart from a real folder of the same text. At the root they are absent.
            EXPECT_EQ(Rows(d), (std::vector<std::string>{"[\\]||-2", "[..]||-1", "Sub||0"}));
            EXPECT_EQ(d.GetDlgItemAs<QLabel>(1295)->text(), "Projects list: (/Charlie)");
            Select(d, "Sub");
            d.OnEnterFolder();
            Select(d, "[..]");
            d.OnEnterFolder();
            // One step up from Charlie/Sub ends in Charlie, while the root row tested next leaves
            // from any depth in one step.
            EXPECT_EQ(std::string(d.GetFolder().GetString()), root + "Charlie/");
            Select(d, "[\\]");
            d.OnEnterFolder();
            EXPECT_EQ(std::string(d.GetFolder().GetString()), root);
        });
    // The folder is kept for the next run.
    EXPECT_EQ(std::string(CIniFile().GetString("SettingArchivio", "PathProjectsActual", "").GetString()),
              root);
}

TEST_F(ProjectsManagerTest, ButtonsFollowTheSelectedKind)
{
    MakeProject("P");
    fs::create_directories(root + "F");
    Run(
        [&](CDialProjectsManager& d)
        {
            // Nothing is clicked between a selection and its checks: the change of the current row
            // alone has to update the buttons.
            auto on = [&](int id) { return d.GetDlgItem(id)->isEnabled(); };
            Select(d, "F");
            EXPECT_TRUE(on(1108));
            EXPECT_TRUE(on(1106));
            EXPECT_FALSE(on(1107));
            EXPECT_FALSE(on(1441));
            EXPECT_FALSE(on(1154));
            EXPECT_FALSE(on(1443));
            Select(d, "P");
            EXPECT_FALSE(on(1108));
            for (int id : {1106, 1107, 1441, 1020, 1154, 1002})
                EXPECT_TRUE(on(id)) << id;
            // Not installed yet: the export and cutting wizards, the 3D preview window.
            EXPECT_FALSE(on(1151));
            EXPECT_FALSE(on(1152));
            // Compared with the installed state instead of a fixed value, because the preview
            // dialog is a static callback of CProgetto that is set outside this test.
            EXPECT_EQ(on(1079), CProgetto::HasPreviewDialog());
            for (int id : {1001, 1003, 2175, 1820})
                EXPECT_TRUE(on(id)) << id;
        });
}

TEST_F(ProjectsManagerTest, StoredFolderOutsideTheRootOrGoneFallsBackToTheRoot)
{
    fs::create_directories(root + "In/Deeper");
    // Shares its beginning with the root, so a comparison of the text "Projects" without its
    // closing slash would wrongly accept it.
    fs::create_directories(dir.file("Projects2/x"));
    // The two links separate spelling from place: LinkOut is spelled under the root but leads
    // outside and is refused, LinkIn is spelled outside but leads into In and is accepted.
    fs::create_symlink(dir.file("Projects2"), root + "LinkOut");
    fs::create_symlink(root + "In", dir.file("LinkIn"));
    const CString r = root.c_str();
    struct Case
    {
        std::string stored;
        std::string expected;
    };
    const Case cases[] = {
        {root + "In/Deeper/", root + "In/Deeper/"},
        {root + "In/Deeper", root + "In/Deeper/"},
        {dir.file("Projects2/x/"), root},
        {dir.file("Projects2/"), root},
        {root + "Gone/", root},
        {root + "LinkOut/x/", root},
        {dir.file("LinkIn/Deeper/"), dir.file("LinkIn/Deeper/")},
        {"", root},
        {"/", root},
    };
    // Needs no dialog, as the function is static. An accepted folder comes back in its stored
    // spelling with a closing slash added if it lacks one, so "In/Deeper" gives "In/Deeper/"; a
    // refused, missing or empty one gives the root.
    for (const Case& c : cases)
        EXPECT_EQ(std::string(CDialProjectsManager::ResolveStoredFolder(c.stored.c_str(), r).GetString()),
                  c.expected)
            << c.stored;
}

TEST_F(ProjectsManagerTest, PreviewShowsTheOutlinesOnlyWhenAsked)
{
    MakeBoxProject("Box");
    Run(
        [&](CDialProjectsManager& d)
        {
            Select(d, "Box");
            // Selecting a project does not load its outlines while the box is unchecked.
            EXPECT_EQ(d.GetPreviewDrawing()->curves->GetSize(), 0);
            d.GetDlgItemAs<QCheckBox>(1153)->click();
            EXPECT_GT(d.GetPreviewDrawing()->curves->GetSize(), 0);
            EXPECT_EQ(d.GetPreviewWindow()->m_pDrawing, d.GetPreviewDrawing());
            d.GetDlgItemAs<QCheckBox>(1153)->click();
            EXPECT_EQ(d.GetPreviewDrawing()->curves->GetSize(), 0);
            // The third click leaves the box checked, which is the state the ShowPreview value is
            // expected to keep after the dialog has closed.
            d.GetDlgItemAs<QCheckBox>(1153)->click();
        });
    EXPECT_EQ(CIniFile().GetInt("SettingArchivio", "ShowPreview", -1), 1);
    // The preview reads the archive and leaves the work folder alone.
    EXPECT_TRUE(fs::is_empty(dir.file("work")));
}

TEST_F(ProjectsManagerTest, NewFolderCleansTheNameAndRefusesATakenOne)
{
    MakeProject("Glider");
    Run(
        [&](CDialProjectsManager& d)
        {
            // The dot is replaced, so the folder made is "a-b" and not the name typed.
            AnswerName("a.b");
            d.OnNewFolder();
            EXPECT_TRUE(Exists("a-b"));
            AnswerName("Glider");
            d.OnNewFolder();
            // Only the taken name has given a message so far; the cleaned one was accepted
            // silently. ASSERT guards the call to back(), which is undefined on an empty vector.
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages.back(), "The name \n'Glider'\nis already used for a Folder or a Project");
            // A blank name and a cancelled dialog both end quietly, which the unchanged message
            // count below confirms.
            AnswerName("   ");
            d.OnNewFolder();
            AnswerName("never", true);
            d.OnNewFolder();
            EXPECT_FALSE(Exists("never"));
            EXPECT_EQ(messages.size(), 1u);
        });
}

TEST_F(ProjectsManagerTest, RenameMovesTheFolderAndRefusesAnEmptyOrTakenName)
{
    fs::create_directories(root + "Old");
    WriteWholeFile(root + "Old/keep.txt", "k");
    fs::create_directories(root + "Taken");
    Run(
        [&](CDialProjectsManager& d)
        {
            Select(d, "Old");
            // A change of case alone must not be refused as a taken name, although a comparison
            // without case would find the folder itself. The two checks for Old and old need a
            // file system that distinguishes case.
            AnswerName("old");
            d.OnModify();
            EXPECT_TRUE(Exists("old/keep.txt"));
            EXPECT_FALSE(Exists("Old"));
            Select(d, "old");
            AnswerName("");
            d.OnModify();
            Select(d, "old");
            // Taken is empty, and a POSIX rename replaces an empty folder without an error. The
            // refusal therefore has to come from a check made before the rename.
            AnswerName("Taken");
            d.OnModify();
            EXPECT_EQ(messages, (std::vector<std::string>{"Invalid folder name", "Invalid folder name"}));
            EXPECT_TRUE(Exists("old/keep.txt"));
            // Still empty, so Old's content was neither moved into it nor put in its place.
            EXPECT_TRUE(fs::is_empty(root + "Taken"));
        });
}

TEST_F(ProjectsManagerTest, DeleteNeedsBothYesAndNeverFollowsALink)
{
    MakeProject("P");
    fs::create_directories(root + "F/Inner");
    MakeProject("F/Inner/Q");
    fs::create_directories(dir.file("outside"));
    WriteWholeFile(dir.file("outside/precious.txt"), "p");
    // Stands in the archive like a folder but points to a file outside it; deleting the row may
    // remove the link, not what it leads to.
    fs::create_symlink(dir.file("outside"), root + "Linked");
    struct Case
    {
        const char* row;
        std::deque<int> answers;
        bool deleted;
    };
    // The order matters: P has to survive the first two rows so that the third can delete it. One
    // No at either question is enough to keep it.
    const Case cases[] = {
        {"P", {IDNO}, false},        {"P", {IDYES, IDNO}, false},      {"P", {IDYES, IDYES}, true},
        {"F", {IDYES, IDYES}, true}, {"Linked", {IDYES, IDYES}, true},
    };
    Run(
        [&](CDialProjectsManager& d)
        {
            for (const Case& c : cases)
            {
                answers = c.answers;
                Select(d, c.row);
                d.OnDelete();
                // For Linked the target still exists, so a false result here means that the link
                // itself is gone.
                EXPECT_EQ(!Exists(c.row), c.deleted) << c.row;
            }
        });
    EXPECT_EQ(ReadWholeFile(dir.file("outside/precious.txt")), "p");
    EXPECT_EQ(messages[0], "Are you sure you want remove this Project?");
    // The first three cases ask 1 + 2 + 2 = 5 questions, at indexes 0 to 4, so index 5 is the
    // first question about the folder F.
    EXPECT_EQ(messages[5],
              "Are you sure you want remove this Folder?\nAlso the included Projects and Folder will be "
              "removed!!!");
}

TEST_F(ProjectsManagerTest, CloneCountsOnInTheProjectsOwnName)
{
    MakeProject("Glider", "g");
    // A "~" in a folder above the project is not the project's counter.
    MakeProject("A~7/Trainer");
    Run(
        [&](CDialProjectsManager& d)
        {
            // Each clone becomes the selected row, so Glider is selected again before every round;
            // the free numbers found are 1, 2 and 3.
            for (int i = 0; i < 3; ++i)
            {
                Select(d, "Glider");
                d.OnClone();
            }
            EXPECT_TRUE(Exists("Glider~1/Settings.ini"));
            EXPECT_TRUE(Exists("Glider~2/Settings.ini"));
            EXPECT_TRUE(Exists("Glider~3/Settings.ini"));
            EXPECT_EQ(d.GetSelectedText(), CString("Glider~3"));
            Select(d, "Glider~1");
            d.OnClone();
            // Cloning a clone counts on from the shared base name: with 1 to 3 taken, Glider~1
            // gives Glider~4 and not Glider~1~1.
            EXPECT_TRUE(Exists("Glider~4"));
            Select(d, "A~7");
            d.OnEnterFolder();
            Select(d, "Trainer");
            d.OnClone();
            // The "~7" belongs to the parent folder, so the counter starts at 1 after Trainer and
            // the parent's name stays as it is.
            EXPECT_TRUE(Exists("A~7/Trainer~1/Settings.ini"));
        });
    // Seven digits after the "~" are a name, not a counter.
    fs::create_directories(root + "G~1234567");
    // The path goes in with a closing slash and comes back without one. The long number is left
    // untouched and a new "~1" follows it.
    EXPECT_EQ(CDialProjectsManager::MakeCloneCandidate((root + "G~1234567/").c_str()),
              CString((root + "G~1234567~1").c_str()));
}

TEST_F(ProjectsManagerTest, CopyThenPasteTwiceAsksAndKeepsBoth)
{
    MakeProject("Glider", "original");
    WriteWholeFile(root + "Glider/MainDraw.tn1", "drawing");
    Run(
        [&](CDialProjectsManager& d)
        {
            // Paste stays disabled until something has been copied, even though a project is in
            // the list.
            EXPECT_FALSE(d.GetDlgItem(1443)->isEnabled());
            Select(d, "Glider");
            d.OnCopyProject();
            EXPECT_TRUE(d.GetDlgItem(1443)->isEnabled());
            // No keeps the old project and pastes as Glider_1.
            answers = {IDNO, IDOK};
            d.OnPasteProject();
            EXPECT_EQ(messages.back(), "A new Project named 'Glider_1' has been added to the archive");
            EXPECT_EQ(ReadWholeFile(root + "Glider_1/MainDraw.tn1"), "drawing");
            EXPECT_EQ(d.GetSelectedText(), CString("Glider_1"));
            // Glider and Glider_1 are both taken by now, so the next free name is Glider_2. The
            // first reply is for the replace question, the second for the notice that follows.
            answers = {IDNO, IDOK};
            d.OnPasteProject();
            EXPECT_TRUE(Exists("Glider_2/Settings.ini"));
            // Yes replaces it.
            WriteWholeFile(root + "Glider/MainDraw.tn1", "changed");
            answers = {IDYES, IDOK};
            d.OnPasteProject();
            // The archive's file was changed to "changed" after the copy, yet the paste brings
            // back "drawing": the copied project is held apart from the one in the archive.
            EXPECT_EQ(ReadWholeFile(root + "Glider/MainDraw.tn1"), "drawing");
        });
    EXPECT_EQ(std::string(CIniFile().GetString("SettingArchivio", "NomeProgettoCopied", "").GetString()),
              "Glider");
}

TEST_F(ProjectsManagerTest, ExportedProjectImportsElsewhereAndABrokenFileChangesNothing)
{
    MakeProject("Glider", "g");
    fs::create_directories(root + "Other");
    const std::string hop = dir.file("Glider.hop");
    Run(
        [&](CDialProjectsManager& d)
        {
            // Stands in for the save dialog: the path arrives with the proposed name, the handler
            // overwrites it with its choice, and true means that the user accepted.
            SetSaveFileChooserHandler(
                [&](CString* path, const CString&)
                {
                    EXPECT_EQ(*path, CString("Glider.hop"));
                    *path = hop.c_str();
                    return true;
                });
            Select(d, "Glider");
            d.OnExportProject();
            ASSERT_TRUE(fs::exists(hop));
            Select(d, "Other");
            d.OnEnterFolder();
            SetFileChooserHandler(
                [&](CString* path, const CString&)
                {
                    *path = hop.c_str();
                    return true;
                });
            d.OnImportProject();
            // The import goes into the folder being shown, not back to the root the project was
            // exported from.
            EXPECT_TRUE(Exists("Other/Glider/Settings.ini"));
            EXPECT_EQ(d.GetSelectedText(), CString("Glider"));
            // A file title of blanks is "NoName".
            const std::string blanks = dir.file("   .hop");
            // The same valid archive under a blank title, so only the name given to the imported
            // project can differ.
            fs::copy_file(hop, blanks);
            SetFileChooserHandler(
                [&](CString* path, const CString&)
                {
                    *path = blanks.c_str();
                    return true;
                });
            d.OnImportProject();
            EXPECT_TRUE(Exists("Other/NoName/Settings.ini"));
            // A damaged archive over an existing project: Yes to replace, and nothing changes.
            WriteWholeFile(blanks, "broken");
            answers = {IDYES, IDOK};
            // Counted from here because the earlier export and imports may have left messages; the
            // damaged file has to add exactly two, the question and the failure.
            const size_t before = messages.size();
            d.OnImportProject();
            // Yes was given to replacing NoName, but the old project must outlive a failed import,
            // so it may not be lost before the archive has proved readable.
            EXPECT_TRUE(Exists("Other/NoName/Settings.ini"));
            EXPECT_FALSE(Exists("Other/NoName_1"));
            ASSERT_EQ(messages.size(), before + 2);
            EXPECT_NE(messages.back().find("was not imported"), std::string::npos);
        });
}

TEST_F(ProjectsManagerTest, WizardRunsSelectWhatWasStored)
{
    MakeProject("Existing");
    // Both the new-project and the modify command come through the same seam, so the counter
    // decides which part the seam plays.
    int runs = 0;
    // The seam plays the user: Cancel a new project, Finish one, rename one inside.
    ProjectsManagerSeams().runWizard = [&](CProgetto& project, QWidget*) -> INT_PTR
    {
        ++runs;
        if (runs == 1)
            return IDCANCEL;
        if (runs == 2)
        {
            // The run stores the project itself and the manager only learns the outcome, so the
            // selection has to follow the name that was saved.
            project.ProjectName = "Fresh";
            EXPECT_TRUE(project.SaveProject(false));
            return ID_WIZFINISH;
        }
        project.ProjectName = "Renamed";
        EXPECT_TRUE(project.SaveProject(false));
        // The result is Cancel although the project was renamed and saved inside the run. The
        // manager has to look at Saved and not only at the result, or the row Renamed would not be
        // selected.
        project.Saved = 1;
        return IDCANCEL;
    };
    Run(
        [&](CDialProjectsManager& d)
        {
            d.OnNewProject();
            // A cancelled new project leaves neither a row nor a folder behind.
            EXPECT_EQ(Rows(d), std::vector<std::string>{"Existing||1"});
            d.OnNewProject();
            EXPECT_TRUE(Exists("Fresh/Settings.ini"));
            EXPECT_EQ(d.GetSelectedText(), CString("Fresh"));
            Select(d, "Existing");
            d.OnModify();
            EXPECT_EQ(d.GetSelectedText(), CString("Renamed"));
            EXPECT_FALSE(Exists("Existing"));
        });
    EXPECT_EQ(runs, 3);
}

TEST_F(ProjectsManagerTest, ProjectsUnderTwoFormersAreRefusedAndTheToleranceComesBack)
{
    MakeProject("Empty");
    bool exported = false;
    // The assignment both records the call and returns true as a completed export, so one wrongly
    // started wizard is enough to fail the check below.
    ProjectsManagerSeams().runDrawExport = [&](CProgetto&, QWidget*) { return exported = true; };
    ProjectsManagerSeams().runCutting = [&](CProgetto&, QWidget*) { return exported = true; };
    Run(
        [&](CDialProjectsManager& d)
        {
            EXPECT_DOUBLE_EQ(g_Opzioni.m_dTollUnits, 0.02);
            Select(d, "Empty");
            d.OnDrawExport();
            d.OnCutParts();
            // These replies are queued only for the mold export; the two commands before it run on
            // the default OK.
            answers = {IDOK, IDOK};
            d.OnExportMold();
        });
    EXPECT_FALSE(exported);
    const std::string none = "No formers defined in this Project!";
    ASSERT_GE(messages.size(), 3u);
    // One refusal for each of the three commands. Counting this text alone lets other messages
    // appear without breaking the test.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), none), 3);
    EXPECT_DOUBLE_EQ(toleranceWhileOpen, 0.02);
    // The whole path of the tolerance is 0.05 before, 0.02 while the manager is open, and 0.05
    // again once it has closed without an export.
    EXPECT_DOUBLE_EQ(g_Opzioni.m_dTollUnits, 0.05);
}

TEST_F(ProjectsManagerTest, ACompletedExportKeepsTheToleranceOfThatMoment)
{
    MakeBoxProject("Box");
    // Changes the tolerance during the export and reports success. The 0.001 has to outlast the
    // dialog, where a run without a completed export would bring back 0.05.
    ProjectsManagerSeams().runDrawExport = [](CProgetto&, QWidget*)
    {
        g_Opzioni.m_dTollUnits = 0.001;
        return true;
    };
    // Run is not used here, since it drops the result of the modal run that this test checks.
    CDialProjectsManager d;
    const INT_PTR result = RunModal(d,
                                    [&]
                                    {
                                        Select(d, "Box");
                                        d.OnDrawExport();
                                    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_DOUBLE_EQ(g_Opzioni.m_dTollUnits, 0.001);
}

TEST_F(ProjectsManagerTest, Screenshot)
{
    MakeBoxProject("Box sample");
    MakeProject("Trainer", "A high-wing trainer");
    fs::create_directories(root + "Gliders");
    MakeProject("Gliders/Thermal", "A two-metre thermal glider");
    Run(
        [&](CDialProjectsManager& d)
        {
            Select(d, "Box sample");
            d.GetDlgItemAs<QCheckBox>(1153)->click();
            d.resize(1000, 640);
            // Lets the pending resize and paint events run first, so the picture shows the new
            // layout and the drawn preview.
            QApplication::processEvents();
            QImage shot = d.grab().toImage();
            EXPECT_TRUE(shot.save(QString::fromStdString(ArtifactsFolder() + "projects_manager.png")));
            Select(d, "Gliders");
            d.OnEnterFolder();
            QApplication::processEvents();
            EXPECT_TRUE(d.grab().toImage().save(
                QString::fromStdString(ArtifactsFolder() + "projects_manager_folder.png")));
            d.GetDlgItemAs<QCheckBox>(1153)->click();
        });
}
} // namespace

namespace
{
// The 3D views build their prepared files in the work folder: the archive stays as it was.
TEST_F(ProjectsManagerTest, The3DViewsLeaveTheArchiveAlone)
{
    MakeBoxProject("Box");
    int shown = 0;
    // Set before the manager is built, because the state of the preview button depends on an
    // installed dialog. The callback only counts and opens no window.
    CProgetto::SetPreviewDialog([&](CSceneData3D&) { ++shown; });
    // Lists every path with its size, so an added, removed or resized file shows up. The sort is
    // needed because the directory iterator gives no fixed order.
    auto snapshot = [&]
    {
        std::vector<std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(root))
            files.push_back(e.path().string() + " " +
                            std::to_string(e.is_regular_file() ? e.file_size() : 0));
        std::sort(files.begin(), files.end());
        return files;
    };
    const auto before = snapshot();
    Run(
        [&](CDialProjectsManager& d)
        {
            Select(d, "Box");
            for (int id : {1079, 1082, 1080, 1081})
            {
                // Checked first because click() does nothing on a disabled button, and the count
                // of shown views alone would not say which one was missing.
                EXPECT_TRUE(d.GetDlgItem(id)->isEnabled()) << id;
                d.GetDlgItemAs<QPushButton>(id)->click();
            }
        });
    // The callback is static and refers to the local counter, so it must not stay installed after
    // this test.
    CProgetto::SetPreviewDialog({});
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(snapshot(), before);
}
} // namespace

namespace
{
TEST_F(ProjectsManagerTest, HostileNamesAndFoldersStayInsideTheArchive)
{
    // Ten thousand folders, a garbage settings file and a FIFO in place of one.
    for (int i = 0; i < 10000; ++i)
        fs::create_directory(root + "f" + std::to_string(i));
    fs::create_directories(root + "Garbage");
    // One megabyte of repeatable noise: the seed is fixed and unsigned arithmetic wraps by
    // definition. From 3 the first step gives 3310558080, whose top byte is 197.
    std::string noise(1 << 20, '\0');
    unsigned seed = 3;
    for (char& c : noise)
        c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    WriteWholeFile(root + "Garbage/Settings.ini", noise);
    fs::create_directories(root + "Fifo");
    // Opening a FIFO for reading normally blocks until a writer appears, so a manager that just
    // opened each Settings.ini would hang here.
    ASSERT_EQ(::mkfifo((root + "Fifo/Settings.ini").c_str(), 0600), 0);
    Run(
        [&](CDialProjectsManager& d)
        {
            // The 10000 folders plus Garbage and Fifo; at the root no navigation rows are added to
            // the count.
            EXPECT_EQ(d.GetList()->topLevelItemCount(), 10002);
            // A regular Settings.ini makes a project whatever its content is, while the FIFO below
            // leaves its folder a plain one.
            EXPECT_EQ(d.GetList()->findItems("Garbage", Qt::MatchFixedString).front()->data(0, Qt::UserRole),
                      1);
            EXPECT_EQ(d.GetList()->findItems("Fifo", Qt::MatchFixedString).front()->data(0, Qt::UserRole), 0);
            // Each dot, slash and tab becomes one dash, so "../x" turns into "---x" and ".." into
            // "--", names that can no longer lead out of the folder.
            for (const char* name : {"../x", "a/b", "tab\there", ".."})
            {
                AnswerName(name);
                d.OnNewFolder();
            }
        });
    EXPECT_TRUE(Exists("---x"));
    EXPECT_TRUE(Exists("a-b"));
    EXPECT_TRUE(Exists("tab-here"));
    EXPECT_TRUE(Exists("--"));
    // This is where "../x" would have ended up if it had been joined to the root as typed.
    EXPECT_FALSE(fs::exists(dir.file("x")));
}
} // namespace
