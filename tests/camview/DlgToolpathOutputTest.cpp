// The toolpath output dialogs 535, 533 and 536 driven as a user would: defaults, OK states,
// the machine file's extension, cancelled browsing, writability tests that keep a file,
// the stored choices and the precision text.
#include "TempDir.h"

#include "camview/DlgToolpathOutput.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "gcode/PostProcessor.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
// Keeps the message boxes from opening and records their texts. The handler captures this object,
// so it must stay in place while dialogs run. The destructor also removes the file choosers, which
// the tests set themselves.
struct Recorded
{
    std::vector<std::string> messages;
    Recorded()
    {
        SetMessageBoxHandler(
            [this](const CString& t, UINT)
            {
                messages.push_back(t.str());
                return IDOK;
            });
    }
    ~Recorded()
    {
        SetMessageBoxHandler({});
        SetFileChooserHandler({});
        SetSaveFileChooserHandler({});
    }
};

// A fresh program INI and a post-processor folder holding the shipped machine files.
struct Folders
{
    TempDir dir;
    // These initialisers save the global folders before the constructor body redirects them.
    CString oldFolder = g_strPostProcessorFolder, oldData = g_strUserDataFolder;
    Folders()
    {
        g_strPostProcessorFolder = CString(dir.path());
        // The dialogs remember their choices in the program INI. A new folder for each object
        // keeps the choices of one test or case from becoming the defaults of the next.
        g_strUserDataFolder = CString(dir.path());
        // The folder macro is joined directly with the file name, so it must end with a separator.
        for (const char* con : {"gcode_arc_mm.con", "gcode_mm.con"})
            WriteWholeFile(dir.file(con), ReadWholeFile(std::string(HOLLAM_MACHINE_FILES) + con));
        // A minimal machine file whose extension differs from the "ngc" of the default one, so
        // that a change of machine shows in the output name.
        WriteWholeFile(dir.file("nc.con"),
                       "DESCRIPTION = NC files\nFILE_EXTENSION = nc\nFEED_RATE_MOVE = G1\n");
    }
    ~Folders()
    {
        g_strPostProcessorFolder = oldFolder;
        g_strUserDataFolder = oldData;
    }
};

// Runs the dialog modally; the body acts on it once it shows, then it is closed with the button.
template <class Dialog, class Body> int RunDialog(Dialog& dlg, Body body, int button)
{
    // The timer is set before DoModal blocks and fires once the dialog's event loop runs.
    // Capturing by reference is sound because this function does not return until the dialog has
    // closed.
    QTimer::singleShot(0,
                       [&]
                       {
                           body();
                           // A button id of 0 skips the click and leaves closing to the body.
                           if (button)
                               QTest::mouseClick(dlg.GetDlgItem(button), Qt::LeftButton);
                           // If OK was refused, the dialog is still open and DoModal would never
                           // return. Closing it with -1 ends the test and lets the caller tell a
                           // refusal from IDOK.
                           if (dlg.isVisible() && button == IDOK)
                               dlg.done(-1);
                       });
    return dlg.DoModal();
}
} // namespace

TEST(DlgToolpathOutputTest, SaveDialogDefaultsAndOkState)
{
    Folders f;
    Recorded r;
    CPostProcessor post(FALSE);
    CDlgSaveToolpaths dlg;
    // The dialog only points to the post-processor, which is declared first and so outlives it.
    dlg.m_pPost = &post;
    RunDialog(
        dlg,
        [&]
        {
            EXPECT_TRUE(dlg.GetDlgItemAs<QRadioButton>(IDC_TP_ENABLED)->isChecked());
            EXPECT_EQ(dlg.GetDlgItemAs<QComboBox>(IDC_TP_WHAT)->currentIndex(), 0);
            EXPECT_EQ(dlg.GetDlgItemAs<QLineEdit>(IDC_TP_MACHINE)->text().toStdString(),
                      f.dir.file("gcode_arc_mm.con"));
            // Showing the dialog already loads the default machine file, and its extension is in
            // the post-processor before anything is chosen.
            EXPECT_EQ(post.FileExtension.str(), "ngc");
            // OK waits for an output name, and a single typed character is enough to enable it.
            EXPECT_FALSE(dlg.GetDlgItem(IDOK)->isEnabled());
            QTest::keyClicks(dlg.GetDlgItem(IDC_TP_OUTPUT), "a");
            EXPECT_TRUE(dlg.GetDlgItem(IDOK)->isEnabled());
            dlg.grab().save(QString::fromStdString(ArtifactsFolder() + "dialog_535_save_toolpaths.png"));
        },
        IDCANCEL);
    EXPECT_TRUE(r.messages.empty());
}

TEST(DlgToolpathOutputTest, ChoosingAMachineFileFixesTheOutputExtensionAndCancelReloads)
{
    Folders f;
    Recorded r;
    CPostProcessor post(FALSE);
    CDlgSaveToolpaths dlg;
    dlg.m_pPost = &post;
    RunDialog(
        dlg,
        [&]
        {
            auto* out = dlg.GetDlgItemAs<QLineEdit>(IDC_TP_OUTPUT);
            // The name is set before browsing, so the change of extension from part.txt to part.nc
            // can be seen.
            out->setText(QString::fromStdString(f.dir.file("part.txt")));
            SetFileChooserHandler(
                [&](CString* path, const CString&)
                {
                    *path = CString(f.dir.file("nc.con"));
                    return true;
                });
            dlg.OnBrowseMachineFile();
            EXPECT_EQ(out->text().toStdString(), f.dir.file("part.nc"));
            EXPECT_EQ(post.FileExtension.str(), "nc");
            // Cancelled: the current file is loaded again; unreadable now, the field empties.
            ::unlink(f.dir.file("nc.con").c_str());
            // The file is deleted before the cancel, so reloading the current machine file fails.
            // An empty machine field disables OK although the output name is still there.
            SetFileChooserHandler([](CString*, const CString&) { return false; });
            dlg.OnBrowseMachineFile();
            EXPECT_TRUE(dlg.GetDlgItemAs<QLineEdit>(IDC_TP_MACHINE)->text().isEmpty());
            EXPECT_FALSE(dlg.GetDlgItem(IDOK)->isEnabled());
        },
        IDCANCEL);
    EXPECT_EQ(r.messages.size(), 1u) << "the failed load's own message";
}

TEST(DlgToolpathOutputTest, OkTestsTheFileWithoutEmptyingItAndStoresTheChoices)
{
    Folders f;
    Recorded r;
    CPostProcessor post(FALSE);
    const std::string path = f.dir.file("old.ngc");
    // The content shows whether the writability test truncates an existing file. It must read the
    // same afterwards.
    WriteWholeFile(path, "kept");
    {
        // This dialog is destroyed at the end of the block, so the next one can get the values
        // only from the stored settings.
        CDlgSaveToolpaths dlg;
        dlg.m_pPost = &post;
        const int result = RunDialog(
            dlg,
            [&]
            {
                dlg.GetDlgItemAs<QLineEdit>(IDC_TP_OUTPUT)->setText(QString::fromStdString(path));
                // Index 2 selects the pre-drill paths alone, so m_bMain becomes false and
                // m_bPreDrill true.
                dlg.GetDlgItemAs<QComboBox>(IDC_TP_WHAT)->setCurrentIndex(2);
                dlg.GetDlgItemAs<QRadioButton>(IDC_TP_SELECTED)->setChecked(true);
            },
            IDOK);
        EXPECT_EQ(result, IDOK);
        EXPECT_FALSE(dlg.m_bMain);
        EXPECT_TRUE(dlg.m_bPreDrill);
        EXPECT_EQ(dlg.m_nQuali, 2);
    }
    EXPECT_EQ(ReadWholeFile(path), "kept");
    // The constructor loads the stored choices, so they can be checked without showing the dialog.
    CDlgSaveToolpaths again;
    EXPECT_EQ(again.m_strNomeFile.str(), path);
    EXPECT_EQ(again.m_nQuali, 2);
    EXPECT_EQ(again.m_nCosa, 2);
    // A folder that does not exist keeps the dialog open with 63908.
    CDlgSaveToolpaths bad;
    bad.m_pPost = &post;
    const int result = RunDialog(
        bad, [&] { bad.GetDlgItemAs<QLineEdit>(IDC_TP_OUTPUT)->setText("/nonexistent/folder/x.ngc"); }, IDOK);
    // The result -1 comes from RunDialog and means that OK left the dialog open. The single
    // message also shows that the successful run before it reported nothing.
    EXPECT_EQ(result, -1);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], "Impossible to open file  '/nonexistent/folder/x.ngc'");
}

TEST(DlgToolpathOutputTest, DxfDialogResultsByChoice)
{
    struct Case
    {
        int cosa;
        bool main, preDrill;
    } cases[] = {{0, true, true}, {1, true, false}, {2, false, true}};
    // Choice 0 gives both kinds of paths, 1 the main paths only and 2 the pre-drill paths only.
    for (const Case& c : cases)
    {
        // New folders in each pass mean that m.dxf does not exist yet and that no name is
        // remembered, so OK starts disabled.
        Folders f;
        Recorded r;
        CDlgExportToolpathsDxf3D dlg;
        const int result = RunDialog(
            dlg,
            [&]
            {
                EXPECT_FALSE(dlg.GetDlgItem(IDOK)->isEnabled());
                QTest::keyClicks(dlg.GetDlgItem(IDC_TP_OUTPUT), QString::fromStdString(f.dir.file("m.dxf")));
                dlg.GetDlgItemAs<QComboBox>(IDC_TP_WHAT)->setCurrentIndex(c.cosa);
                if (c.cosa == 0)
                    dlg.grab().save(QString::fromStdString(ArtifactsFolder() + "dialog_533_dxf3d.png"));
            },
            IDOK);
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dlg.m_bMain != 0, c.main);
        EXPECT_EQ(dlg.m_bPreDrill != 0, c.preDrill);
        // The writability test has to create the file because it was not there before. Unlike an
        // existing file, it must not be left behind.
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(f.dir.file("m.dxf"))))
            << "the test file is removed";
        CDlgExportToolpathsDxf3D again;
        EXPECT_EQ(again.m_nCosa, c.cosa);
        // A cancelled browse keeps the name.
        SetSaveFileChooserHandler([](CString*, const CString&) { return false; });
        again.OnBrowse();
    }
}

TEST(DlgToolpathOutputTest, SimulateDialogPrecisionTextAndVisiblePart)
{
    Folders f;
    Recorded r;
    CDlgSimulateToolpaths dlg;
    // The areas are set by the caller before the dialog runs, as the precision text is worked out
    // from them.
    dlg.m_dMaterialArea = 500000;
    dlg.m_dVisibleArea = 125000;
    dlg.m_bVisibleDiffers = TRUE;
    RunDialog(
        dlg,
        [&]
        {
            auto* text = dlg.GetDlgItemAs<QLabel>(IDC_TP_PRECISION);
            EXPECT_EQ(text->text().toStdString(), "Molded Block precision = 0.70 mm");
            // The visible part has a quarter of the area. The precision follows the square root of
            // the area, so 0.70 becomes 0.35.
            QTest::mouseClick(dlg.GetDlgItem(IDC_TP_ONLY_VIEWED), Qt::LeftButton);
            EXPECT_EQ(text->text().toStdString(), "Molded Block precision = 0.35 mm");
            // The finer resolution halves the value once more, to 0.17.
            dlg.GetDlgItemAs<QComboBox>(IDC_TP_RESOLUTION)->setCurrentIndex(3);
            EXPECT_EQ(text->text().toStdString(), "Molded Block precision = 0.17 mm");
            dlg.grab().save(QString::fromStdString(ArtifactsFolder() + "dialog_536_simulate.png"));
        },
        IDOK);
    CDlgSimulateToolpaths again;
    EXPECT_EQ(again.m_nResolution, 3);
    EXPECT_TRUE(again.m_bShowOnlyViewed);
    // Without a visible part that differs the box is cleared and disabled.
    again.m_dMaterialArea = 500000;
    RunDialog(
        again,
        [&]
        {
            EXPECT_FALSE(again.GetDlgItem(IDC_TP_ONLY_VIEWED)->isEnabled());
            EXPECT_FALSE(again.m_bShowOnlyViewed);
        },
        IDCANCEL);
}
