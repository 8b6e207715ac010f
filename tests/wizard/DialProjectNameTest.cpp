// The new-name dialog of the save commands: the listed projects, a double click, the name
// check on OK, and its use by the project's save commands.
#include "ModalRun.h"
#include "TempDir.h"

#include "core/Globals.h"
#include "platform/ui/MessageBox.h"
#include "project/Progetto.h"
#include "wizard/DialProjectName.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Gives each test its own archive with four projects and one plain folder, and swaps the message
// box for a recorder that answers OK at once, so no test waits on a question.
class DialProjectNameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = dir.path() + "/";
        // The mixed case tells the sort orders apart: by byte values the list would be Alpha, Zed,
        // alpha2, beta, while the tests expect Alpha, alpha2, beta, Zed.
        Project("beta", "two<BR>lines");
        Project("Alpha", "");
        Project("alpha2", "");
        Project("Zed", "");
        // Has no Settings.ini, so its absence from the expected rows shows that a bare folder does
        // not count as a project.
        fs::create_directory(folder + "plain");
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(static_cast<const char*>(text));
                return IDOK;
            });
    }
    // The handler holds a pointer to this fixture and must go before the fixture does.
    void TearDown() override { SetMessageBoxHandler({}); }
    void Project(const char* name, const char* description)
    {
        fs::create_directory(folder + name);
        WriteWholeFile(folder + name + "/Settings.ini",
                       std::string("[Gen]\nDescrizione=") + description + "\n");
    }
    std::vector<std::string> Rows(const CDialProjectName& d) const
    {
        std::vector<std::string> rows;
        QTreeWidget* list = d.GetList();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.push_back(
                (list->topLevelItem(i)->text(0) + "|" + list->topLevelItem(i)->text(1)).toStdString());
        return rows;
    }
    // An empty list has no current item; the null QString then simply fails a comparison instead
    // of crashing the test.
    static QString Selected(const CDialProjectName& d)
    {
        return d.GetList()->currentItem() ? d.GetList()->currentItem()->text(0) : QString();
    }

    TempDir dir;
    std::string folder;
    std::vector<std::string> messages;
};
} // namespace

TEST_F(DialProjectNameTest, ListsTheProjectsAndSelectsTheGivenName)
{
    CDialProjectName d(folder.c_str());
    d.FillList("BETA");
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"Alpha|", "alpha2|", "beta|two lines", "Zed|"}));
    EXPECT_EQ(Selected(d), "beta");
    // An unknown name falls back to the first row, which is Alpha and not the row selected before.
    d.FillList("unknown");
    EXPECT_EQ(Selected(d), "Alpha");
    CDialProjectName none((dir.path() + "/missing/").c_str());
    none.FillList("x");
    EXPECT_EQ(none.GetList()->topLevelItemCount(), 0);
}

TEST_F(DialProjectNameTest, DoubleClickTakesTheNameAndOkChecksIt)
{
    CDialProjectName d(folder.c_str());
    // Must be set before the run, because the edit is expected to show it as soon as the dialog is
    // open.
    d.m_strName = "Mine";
    const INT_PTR r = RunModal(
        d,
        [&]
        {
            auto* edit = d.GetDlgItemAs<QLineEdit>(CDialProjectName::IDC_NAME);
            EXPECT_EQ(edit->text(), "Mine");
            // Selecting alone leaves the name; a double click takes the row's.
            QTreeWidgetItem* alpha = d.GetList()->topLevelItem(0);
            emit d.GetList()->itemDoubleClicked(alpha, 0);
            EXPECT_EQ(edit->text(), "Alpha");
            edit->setText("   ");
            // A name of blanks gets the message and leaves the dialog open, so the same modal run
            // can go on to the second OK.
            QTest::mouseClick(d.GetDlgItemAs<QPushButton>(IDOK), Qt::LeftButton);
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(messages, (std::vector<std::string>{"You must insert a name for this Project"}));
            edit->setText("a:b");
            QTest::mouseClick(d.GetDlgItemAs<QPushButton>(IDOK), Qt::LeftButton);
        });
    EXPECT_EQ(r, IDOK);
    // The name as typed: the save makes it valid.
    EXPECT_EQ(d.m_strName, CString("a:b"));
}

TEST_F(DialProjectNameTest, SaveAsAsksThroughTheDialog)
{
    TempDir work;
    g_strProjectWorkFolder = (work.path() + "/").c_str();
    g_strUserDataFolder = (work.path() + "/").c_str();
    // Connects the dialog to the save commands through a static callback; it has to come before
    // OnSaveAs and is cleared at the end, since it would outlast this test.
    InstallProjectNameDialog();
    CProgetto p(folder.c_str(), "beta", 1);
    // Queued before OnSaveAs because that call blocks in the dialog's event loop, and the timer
    // fires inside that loop.
    QTimer::singleShot(0,
                       [&]
                       {
                           QWidget* w = QApplication::activeModalWidget();
                           auto* d = qobject_cast<CDialProjectName*>(w);
                           if (!d)
                           {
                               // Whatever modal window did open is closed, otherwise OnSaveAs
                               // would not return and the test would hang instead of failing.
                               ADD_FAILURE() << "no name dialog";
                               if (w)
                                   w->close();
                               return;
                           }
                           EXPECT_EQ(Selected(*d), "beta");
                           d->GetDlgItemAs<QLineEdit>(CDialProjectName::IDC_NAME)->setText("gamma");
                           QTest::mouseClick(d->GetDlgItemAs<QPushButton>(IDOK), Qt::LeftButton);
                       });
    EXPECT_TRUE(p.OnSaveAs());
    EXPECT_EQ(p.ProjectName, CString("gamma"));
    EXPECT_TRUE(fs::exists(folder + "gamma/Settings.ini"));
    // Saving under a new name leaves the old project in place.
    EXPECT_TRUE(fs::exists(folder + "beta/Settings.ini"));
    CProgetto::SetNewNameDialog({});
    g_strProjectWorkFolder = "";
    g_strUserDataFolder = "";
}
