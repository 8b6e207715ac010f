// Dialog 172 on a documents folder written here: the editions offered and preselected, the
// rows and their images, moving through folders within an edition, OK reading the chosen
// project into the record, what OK and Cancel keep in the settings, and no edition at all.
#include "ModalRun.h"
#include "TempDir.h"

#include "controls/ChildCadViewer.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "partdialogs/DialSelectQuellixProject.h"
#include "platform/ui/MessageBox.h"
#include "wizard/WizardImages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Section = CDialSelectQuellixProject;

// Tests the project chooser on a documents folder built in a temporary directory, with its own
// temp folder and program INI. SetUp points three global folders there and TearDown puts them
// back, so tests that run later in the process see their former values. MakeEditions writes the
// editions and projects, and must be called before the dialog is run. The dialog's state is read
// inside the RunModal lambda, the record and the settings after it has closed.
class SelectQuellixTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Any message box is answered with OK at once, so none waits for a user.
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
        savedDocuments = g_strDocumentsFolder;
        savedTemp = g_strTempFolder;
        g_strDocumentsFolder = docs.path().c_str();
        fs::create_directories(docs.file("tmp"));
        // The closing slash is needed because file names are appended directly, as in
        // g_strTempFolder + "File.dat".
        g_strTempFolder = docs.file("tmp/").c_str();
        // The program INI of this test alone: parallel runs of the other tests write it too.
        savedUserData = g_strUserDataFolder;
        fs::create_directories(docs.file("user"));
        g_strUserDataFolder = docs.file("user/").c_str();
        // Created after the user data folder is set, so the two starting values go to this test's
        // INI.
        CIniFile ini;
        ini.WriteString(Section::kSection, "VersioneLast", "");
        ini.WriteInt(Section::kSection, "ShowPreview", 1);
    }
    void TearDown() override
    {
        g_strDocumentsFolder = savedDocuments;
        g_strTempFolder = savedTemp;
        g_strUserDataFolder = savedUserData;
        SetMessageBoxHandler({});
    }
    // Two editions: a project with full data, a plain one with a description, two folders
    // and a project below one of them.
    void MakeEditions()
    {
        // A folder holding a Settings.ini counts as a project, one without it as a plain folder to
        // enter. That makes beta and Alpha projects here, zfolder and Afolder folders, and Deep a
        // project one level down.
        const std::string q = docs.file("Quellix/Projects/");
        fs::create_directories(q + "zfolder/Deep");
        fs::create_directories(q + "Afolder");
        WriteWholeFile(q + "zfolder/Deep/Settings.ini", "[Gen]\nCordaRootMM=180\n");
        fs::create_directories(q + "beta");
        // The <BR> in the description has to come out as a space in the list: "Two lines".
        WriteWholeFile(q + "beta/Settings.ini", "[Gen]\nDescrizione=Two<BR>lines\nCordaRootMM=222\n");
        // The path of the fixtures comes from the environment, so HOLLAM_FIXTURES has to be set
        // before the tests run.
        const fs::path wing = fs::path(std::getenv("HOLLAM_FIXTURES")) / "quellix" / "BoxWing";
        fs::create_directories(q + "Alpha");
        for (const char* f : {"3Dv3.qsx", "Root.pol", "Pan0.stl"})
            fs::copy_file(wing / f, q + "Alpha/" + f);
        // The 16 characters replaced are the section header itself, put back with the extra key
        // right below it so that the key falls in that section. The fixture must contain the
        // header: otherwise find gives npos and replace throws.
        std::string settings = ReadWholeFile((wing / "Settings.ini").string());
        // The fixture's lines end with CR LF.
        settings.replace(settings.find("[HollamExchange]"), 16, "[HollamExchange]\r\nDatiHollamOK=1");
        // The chord goes into a section added at the end; the OK test reads it back as 260.
        WriteWholeFile(q + "Alpha/Settings.ini", settings + "[Gen]\nCordaRootMM=260\n");
        fs::create_directories(docs.file("QuellixCast/Projects/Cast1"));
        WriteWholeFile(docs.file("QuellixCast/Projects/Cast1/Settings.ini"), "[Gen]\n");
        // An edition folder without its projects folder is not offered.
        fs::create_directories(docs.file("QuellixMill"));
    }
    static std::vector<std::string> Rows(const QTreeWidget* list)
    {
        // Texts are taken in display order, so comparing the result checks the sorting as well as
        // the content.
        std::vector<std::string> rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.push_back(list->topLevelItem(i)->text(0).toStdString());
        return rows;
    }
    static std::vector<std::string> Editions(const QComboBox* combo)
    {
        std::vector<std::string> out;
        for (int i = 0; i < combo->count(); ++i)
            out.push_back(combo->itemText(i).toStdString());
        return out;
    }
    static void Select(QTreeWidget* list, const char* text)
    {
        // The match is exact, including case, and the first row that fits is taken.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == text)
            {
                list->setCurrentItem(list->topLevelItem(i));
                return;
            }
        // Does not stop the test; the steps after it go on with the row that was current before.
        ADD_FAILURE() << "no row " << text;
    }

    TempDir docs;
    CString savedDocuments, savedTemp, savedUserData;
};
} // namespace

TEST_F(SelectQuellixTest, EditionsInTheirOrderAndTheLastOnePreselected)
{
    MakeEditions();
    struct Case
    {
        const char* last;
        const char* selected;
    };
    // The last case shows that the remembered name is compared with regard to case: "quellixcast"
    // matches no edition, so the first one is taken.
    const Case cases[] = {{"", "Quellix"}, {"QuellixCast", "QuellixCast"}, {"quellixcast", "Quellix"}};
    for (const Case& c : cases)
    {
        // Written before the dialog is run, since the edition is preselected when it opens.
        CIniFile().WriteString(Section::kSection, "VersioneLast", c.last);
        CDialSelectQuellixProject d;
        RunModal(
            d,
            [&]
            {
                // QuellixMill has a folder but no Projects below it, so it must not appear.
                EXPECT_EQ(Editions(d.GetEditions()), (std::vector<std::string>{"Quellix", "QuellixCast"}));
                EXPECT_EQ(d.GetEditions()->currentText().toStdString(), c.selected) << c.last;
                EXPECT_EQ(d.GetFolder(), d.GetEditionRoot(c.selected));
                d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
            });
    }
}

TEST_F(SelectQuellixTest, RowsImagesAndFolderMovesStayInTheEdition)
{
    MakeEditions();
    CDialSelectQuellixProject d;
    RunModal(d,
             [&]
             {
                 QTreeWidget* list = d.GetList();
                 // Folders come before projects, each group in its own order. One common sort
                 // would put Alpha ahead of zfolder.
                 EXPECT_EQ(Rows(list), (std::vector<std::string>{"Afolder", "zfolder", "Alpha", "beta"}));
                 EXPECT_EQ(list->currentItem()->text(0), "Afolder") << "the first row is selected";
                 // Alpha, with the full data, has image 2, and beta, with settings alone, has
                 // image 1.
                 EXPECT_EQ(list->topLevelItem(2)->data(0, Section::kImageRole).toInt(), 2);
                 EXPECT_EQ(list->topLevelItem(3)->data(0, Section::kImageRole).toInt(), 1);
                 EXPECT_EQ(list->topLevelItem(3)->text(1), "Two lines");
                 // Afolder is current, so it can be entered but not accepted. On a project such as
                 // beta the two buttons change places.
                 EXPECT_FALSE(d.GetDlgItem(IDOK)->isEnabled());
                 EXPECT_TRUE(d.GetDlgItem(Section::IDC_ENTER_FOLDER)->isEnabled());
                 Select(list, "beta");
                 EXPECT_TRUE(d.GetDlgItem(IDOK)->isEnabled());
                 EXPECT_FALSE(d.GetDlgItem(Section::IDC_ENTER_FOLDER)->isEnabled());

                 Select(list, "zfolder");
                 d.GetDlgItemAs<QPushButton>(Section::IDC_ENTER_FOLDER)->click();
                 // Below the root two rows are put in front: [\] leads back to the root of the
                 // edition and [..] one level up. At the root itself neither is shown.
                 EXPECT_EQ(Rows(list), (std::vector<std::string>{"[\\]", "[..]", "Deep"}));
                 // The path in the label is relative to the root of the edition.
                 EXPECT_EQ(d.GetDlgItemAs<QLabel>(Section::IDC_LIST_LABEL)->text(),
                           "Projects list: (/zfolder)");
                 Select(list, "[\\]");
                 d.OnDoubleClick();
                 EXPECT_EQ(d.GetFolder(), d.GetEditionRoot("Quellix")) << "[\\] stays in the edition";
                 Select(list, "zfolder");
                 d.OnDoubleClick();
                 // zfolder lies directly below the root, so one step up must end at the same place
                 // as [\].
                 Select(list, "[..]");
                 d.OnEnterFolder();
                 EXPECT_EQ(d.GetFolder(), d.GetEditionRoot("Quellix"));

                 // Another edition starts at its own root.
                 Select(list, "zfolder");
                 d.OnEnterFolder();
                 d.GetEditions()->setCurrentIndex(1);
                 // Called by hand because Qt sends the activated signal for a choice by the user,
                 // not for an index set from code. The folder was zfolder before, so this shows
                 // that it is not carried over to the other edition.
                 d.FillList(TRUE);
                 EXPECT_EQ(d.GetFolder(), d.GetEditionRoot("QuellixCast"));
                 EXPECT_EQ(Rows(list), (std::vector<std::string>{"Cast1"}));
                 EXPECT_EQ(list->currentItem()->text(0), "Cast1");
                 d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
             });
}

TEST_F(SelectQuellixTest, OkReadsTheProjectAndKeepsTheEdition)
{
    MakeEditions();
    CDialSelectQuellixProject d;
    const INT_PTR result =
        RunModal(d,
                 [&]
                 {
                     // Starts from 1, set in SetUp, so the 0 read back below must come from this
                     // dialog.
                     d.GetDlgItemAs<QCheckBox>(Section::IDC_SHOW_PREVIEW)->setChecked(false);
                     Select(d.GetList(), "Alpha");
                     d.GetDlgItemAs<QPushButton>(IDOK)->click();
                 });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(d.m_strProjectName, "Alpha");
    EXPECT_EQ(d.m_strEdition, "Quellix");
    // The folder is stored with its closing slash, ready for a file name to be appended.
    EXPECT_EQ(d.m_strProjectFolder, d.GetEditionRoot("Quellix") + "Alpha/");
    // Follows from the key that MakeEditions adds to Alpha's settings.
    EXPECT_EQ(d.m_bFullData, 1);
    EXPECT_EQ(d.m_dRootChordMM, 260.0);
    EXPECT_EQ(d.m_strAirfoilFile, g_strTempFolder + "File.dat");
    // The name alone is not enough: OK must also have written the airfoil file to the temp folder.
    EXPECT_TRUE(fs::exists(d.m_strAirfoilFile.GetString()));
    CIniFile ini;
    // The fallbacks "?" and 7 differ from the expected values, so an entry that was never written
    // fails the test.
    EXPECT_EQ(ini.GetString(Section::kSection, "VersioneLast", "?"), "Quellix");
    EXPECT_EQ(ini.GetInt(Section::kSection, "ShowPreview", 7), 0);

    // Cancel keeps the switch only.
    CDialSelectQuellixProject c;
    RunModal(c,
             [&]
             {
                 // Both the edition and the switch are changed before Cancel. Afterwards the INI
                 // must still name Quellix, while ShowPreview has gone from 0 to 1.
                 c.GetEditions()->setCurrentIndex(1);
                 c.FillList(TRUE);
                 c.GetDlgItemAs<QCheckBox>(Section::IDC_SHOW_PREVIEW)->setChecked(true);
                 c.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
             });
    EXPECT_TRUE(c.m_strProjectName.IsEmpty());
    EXPECT_EQ(ini.GetString(Section::kSection, "VersioneLast", "?"), "Quellix");
    EXPECT_EQ(ini.GetInt(Section::kSection, "ShowPreview", 7), 1);
}

TEST_F(SelectQuellixTest, NoEditionInstalledLeavesEverythingEmpty)
{
    // MakeEditions is not called, so the documents folder holds just tmp and user, and the dialog
    // must open with an empty combo and list.
    CDialSelectQuellixProject d;
    RunModal(d,
             [&]
             {
                 EXPECT_EQ(d.GetEditions()->count(), 0);
                 EXPECT_EQ(d.GetList()->topLevelItemCount(), 0);
                 EXPECT_FALSE(d.GetDlgItem(IDOK)->isEnabled());
                 d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
             });
}

TEST_F(SelectQuellixTest, EscapeDoesNotCloseAndThePicture)
{
    MakeEditions();
    // Comes before the dialog is created, so the images are registered when its rows are filled.
    RegisterWizardImages();
    CDialSelectQuellixProject d;
    RunModal(d,
             [&]
             {
                 Select(d.GetList(), "Alpha");
                 // In a QDialog an Escape that no child handles reaches the dialog and rejects it.
                 // The key is sent to the list to take that route, and sendEvent returns after
                 // delivery, so the result can be checked at once.
                 QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                 QApplication::sendEvent(d.GetList(), &esc);
                 EXPECT_TRUE(d.isVisible()) << "Escape cancels the preview's interaction only";
                 // A fixed size keeps the picture the same size from run to run.
                 d.resize(720, 420);
                 // Saving a pixmap does not create folders, so the output folder is made first.
                 // Its name is joined directly to the file name and must end with a slash.
                 QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
                 EXPECT_TRUE(d.grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "dialog172_wing_projects.png"));
                 d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
             });
}
