// The project's wizard window: its caption, the exit question on Cancel, Escape and the
// close box, and the status bar at its top.
#include "ModalRun.h"
#include "TempDir.h"

#include "core/Globals.h"

#include "platform/ui/MessageBox.h"
#include "project/Progetto.h"
#include "wizard/ProgettoSheet.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Holds a project, a page and the wizard sheet over them, with message boxes replaced by a handler
// that records the question and gives a preset answer. The tests run the sheet modally, act on it
// from inside that run and compare its result with the project's state. -99 as a result stands for
// a sheet that was still open when the actions ended.
class ProgettoSheetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                questions.push_back(static_cast<const char*>(text));
                // Read when the question is asked, so a test can set the answer after SetUp has
                // run.
                return answer;
            });
        sheet.AddPage(&page);
    }
    // The handler holds this, so it must be gone before the fixture is destroyed.
    void TearDown() override { SetMessageBoxHandler({}); }

    // Declared before the sheet, which refers to it. Members are destroyed in reverse order, so
    // the sheet goes first and the project last.
    CProgetto project;
    CPropertyPage page{0};
    CProgettoSheet sheet{project};
    std::vector<std::string> questions;
    int answer = IDOK;
};

// One way of leaving the wizard: the state before, the answer given, the action, and then the
// expected result, number of questions and save mark.
struct ExitCase
{
    const char* name;
    int modified;
    int answer;
    std::function<void(CProgettoSheet&)> leave;
    INT_PTR result;
    size_t questions;
    int saveOnExit;
};

void PressCancel(CProgettoSheet& s)
{
    QTest::mouseClick(s.GetButton(IDCANCEL), Qt::LeftButton);
}

void PressEscape(CProgettoSheet& s)
{
    // Sent to the sheet itself, so the test does not depend on which control has the focus.
    QTest::keyClick(&s, Qt::Key_Escape);
}

void CloseBox(CProgettoSheet& s)
{
    s.close();
}

class ExitQuestion : public ProgettoSheetTest, public testing::WithParamInterface<ExitCase>
{
};
} // namespace

TEST_F(ProgettoSheetTest, CaptionAndWizardMode)
{
    EXPECT_EQ(sheet.GetWindowText(), CString("Wizard"));
    EXPECT_TRUE(sheet.IsWizard());
    // The addresses are compared: the sheet works on the caller's project, not on a copy.
    EXPECT_EQ(&sheet.GetProject(), &project);
}

// -99: the wizard stayed open.
TEST_P(ExitQuestion, LeavingAsksOnlyAModifiedProject)
{
    const ExitCase& c = GetParam();
    project.Modified = c.modified;
    answer = c.answer;
    // The action runs once the sheet is open; r is the sheet's own result if the action closed it,
    // or -99.
    const INT_PTR r = RunModal(sheet, [&] { c.leave(sheet); });
    EXPECT_EQ(r, c.result);
    // The count is checked first, so an unexpected extra question stops the test before the text
    // is compared.
    ASSERT_EQ(questions.size(), c.questions);
    // Empty for the unmodified cases, where there is no text to look at.
    if (!questions.empty())
    {
        EXPECT_EQ(questions[0], "You asked to exit the Wizard, do you want to save actual data?");
    }
    EXPECT_EQ(project.SaveOnExit, c.saveOnExit);
}

// Yes and No both end with IDCANCEL, so the result does not tell whether to save; SaveOnExit does,
// 1 after Yes and 0 after No. With IDCANCEL as the answer the sheet stays open, whichever way out
// was tried.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExitQuestion,
    testing::Values(ExitCase{"unmodifiedCancel", 0, IDCANCEL, PressCancel, IDCANCEL, 0, 0},
                    ExitCase{"unmodifiedCloseBox", 0, IDCANCEL, CloseBox, IDCANCEL, 0, 0},
                    ExitCase{"cancelKeepsItOpen", 1, IDCANCEL, PressCancel, -99, 1, 0},
                    ExitCase{"escapeCancelled", 1, IDCANCEL, PressEscape, -99, 1, 0},
                    ExitCase{"closeBoxCancelled", 1, IDCANCEL, CloseBox, -99, 1, 0},
                    ExitCase{"noLeavesWithoutSaving", 1, IDNO, PressCancel, IDCANCEL, 1, 0},
                    ExitCase{"yesLeavesAndSaves", 1, IDYES, CloseBox, IDCANCEL, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

namespace
{
// index is what is asked for, colour what must be painted, and stored what the project holds once
// the painting is done.
struct BarCase
{
    const char* name;
    int index;
    QRgb colour;
    int stored;
};

class StatusBar : public ProgettoSheetTest, public testing::WithParamInterface<BarCase>
{
};
} // namespace

TEST_P(StatusBar, ThreePixelsAcrossTheTop)
{
    const BarCase& c = GetParam();
    sheet.resize(420, 300);
    const INT_PTR r =
        RunModal(sheet,
                 [&]
                 {
                     sheet.SetStatusColour(c.index);
                     // Set directly, as the pages may: the painting limits it.
                     project.StatusColour = c.index;
                     // The grab paints the sheet, and the painting limits the index: 5 is drawn
                     // green and written back as 2. StatusColour is therefore compared after this
                     // step.
                     const QImage shot = sheet.grab().toImage();
                     QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
                     shot.save(QString(HOLLAM_GALLERY_OUTPUT) + "wizard_bar_" + c.name + ".png");
                     const int w = shot.width();
                     // Both edges and the middle, so a bar that stops short of a side is noticed.
                     // The mask drops the alpha byte and compares red, green and blue alone.
                     for (int x : {0, w / 2, w - 1})
                         for (int y = 0; y < 3; ++y)
                             EXPECT_EQ(shot.pixel(x, y) & 0xFFFFFF, c.colour & 0xFFFFFF) << x << "," << y;
                     // Row 3 is the fourth row and must already differ, which limits the bar to
                     // three pixels.
                     EXPECT_NE(shot.pixel(w / 2, 3) & 0xFFFFFF, c.colour & 0xFFFFFF);
                     EXPECT_EQ(project.StatusColour, c.stored);
                 });
    EXPECT_EQ(r, -99);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatusBar,
                         testing::Values(BarCase{"red", 0, qRgb(255, 0, 0), 0},
                                         BarCase{"yellow", 1, qRgb(255, 255, 0), 1},
                                         BarCase{"green", 2, qRgb(0, 255, 0), 2},
                                         BarCase{"beyond", 5, qRgb(0, 255, 0), 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgettoSheetSaveMenu, ItemsInOrderAndTheirCommands)
{
    TempDir dir;
    const std::string archive = dir.path() + "/";
    // Both folders point into the temporary directory, so saving and renaming stay inside it.
    g_strProjectWorkFolder = (dir.path() + "/").c_str();
    g_strUserDataFolder = (dir.path() + "/").c_str();
    // The rename onto the copy's name is confirmed.
    SetMessageBoxHandler([](const CString&, UINT) { return IDYES; });
    CProgetto::SetNewNameDialog(
        [](const CString&, CString* name)
        {
            *name = "Copy";
            return true;
        });
    {
        CProgetto project(archive.c_str(), "", 1);
        project.ProjectName = "Mine";
        CProgettoSheet sheet(project);
        const std::unique_ptr<QMenu> menu = sheet.MakeSaveMenu();
        std::vector<std::string> items;
        // Command number and text are joined into one string, so a single comparison covers order,
        // numbers and wording.
        for (QAction* a : menu->actions())
            items.push_back(std::to_string(a->data().toUInt()) + " " + a->text().toStdString());
        EXPECT_EQ(items,
                  (std::vector<std::string>{
                      "32828 Save (just save actual settings)",
                      "32831 Rename and Save (rename  the actual project and save it with the new name)",
                      "32829 Save as... (like Rename and Save, but the old Project is not deleted)",
                      "32830 Save a copy as... (like Save as, but the actual Project name is unchanged)"}));
        // A number that is no save command is turned down with false.
        EXPECT_FALSE(sheet.OnSaveCommand(1));
        EXPECT_TRUE(sheet.OnSaveCommand(CProgettoSheet::ID_PROJECT_SAVE));
        EXPECT_TRUE(std::filesystem::exists(archive + "Mine/Settings.ini"));
        // Writes a second folder under the name the dialog callback gives; the open project goes
        // on as "Mine".
        EXPECT_TRUE(sheet.OnSaveCommand(CProgettoSheet::ID_PROJECT_SAVE_COPY_AS));
        EXPECT_TRUE(std::filesystem::exists(archive + "Copy/Settings.ini"));
        EXPECT_EQ(project.ProjectName, CString("Mine"));
        // "Copy" exists already from the step before, which is why a confirmation is needed.
        // Afterwards the project bears that name and the "Mine" folder is gone.
        EXPECT_TRUE(sheet.OnSaveCommand(CProgettoSheet::ID_PROJECT_RENAME_AND_SAVE));
        EXPECT_EQ(project.ProjectName, CString("Copy"));
        EXPECT_FALSE(std::filesystem::exists(archive + "Mine"));
    }
    // These settings are shared by the whole program and are put back after the inner block, when
    // the sheet and project are already destroyed.
    CProgetto::SetNewNameDialog({});
    SetMessageBoxHandler({});
    g_strProjectWorkFolder = "";
    g_strUserDataFolder = "";
}
