// The print set-up dialog as a user meets it: a set-up, not a print dialog, over the
// printers it is given.
#include "controls/PrintSetupDlg.h"

#include "ModalRun.h"
#include "TempDir.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace
{
// The papers overlap only in A4, so a change of printer can either keep a paper or lose it.
// Plotter, the one entry that ends in true, is where an unknown printer name opens. Tests pick by
// place in the list: 0 is Office, 1 is Plotter.
std::vector<CPrinterChoice> Printers()
{
    return {
        {"Office",
         "Laser 2000",
         "Hall",
         {QPageSize(QPageSize::A4), QPageSize(QPageSize::A5), QPageSize(QPageSize::Letter)},
         QPageSize(QPageSize::A4),
         false},
        {"Plotter",
         "Roll 36",
         "Workshop",
         {QPageSize(QPageSize::A3), QPageSize(QPageSize::A4), QPageSize(QPageSize::A1)},
         QPageSize(QPageSize::A1),
         true},
    };
}

// Reads the text of the paper box, so a test can check what is shown while the dialog is still
// open.
QString Paper(const CPrintSetupDlg& dialog)
{
    return dialog.GetDlgItemAs<QComboBox>(CPrintSetupDlg::IDC_PAPER)->currentText();
}
} // namespace

// A set-up: its title, its buttons, nothing about pages or copies; an unknown printer
// opens on the default one with that printer's own paper.
TEST(PrintSetupDlg, IsASetUpOpenedOnTheDefaultPrinter)
{
    CPrintSetupDlg dialog(Printers());
    // Matches neither printer, and m_paper is left alone, so both the printer and the paper must
    // come from the default.
    dialog.m_strPrinter = "Gone";
    int r = RunModal(dialog,
                     [&]
                     {
                         EXPECT_EQ(dialog.windowTitle(), QString("Print Setup"));
                         QStringList buttons;
                         // The search goes through nested children too, and the list is compared
                         // in order, so an extra push button or a swapped pair fails.
                         for (QPushButton* b : dialog.findChildren<QPushButton*>())
                             buttons << b->text();
                         EXPECT_EQ(buttons, (QStringList{"OK", "Cancel"}));
                         EXPECT_TRUE(dialog.findChildren<QSpinBox*>().isEmpty());
                         // An editable combo box holds a line edit as its child, so this also
                         // keeps the printer and paper boxes to plain choices.
                         EXPECT_TRUE(dialog.findChildren<QLineEdit*>().isEmpty());
                         for (QLabel* label : dialog.findChildren<QLabel*>())
                             EXPECT_FALSE(label->text().contains("Page", Qt::CaseInsensitive))
                                 << label->text().toStdString();
                         auto* names = dialog.GetDlgItemAs<QComboBox>(CPrintSetupDlg::IDC_PRINTER);
                         ASSERT_EQ(names->count(), 2);
                         // Plotter is second in the list, so the default is not simply the first
                         // printer.
                         EXPECT_EQ(names->currentText(), QString("Plotter"));
                         EXPECT_EQ(dialog.GetDlgItemText(CPrintSetupDlg::IDC_TYPE), CString("Roll 36"));
                         EXPECT_EQ(dialog.GetDlgItemText(CPrintSetupDlg::IDC_WHERE), CString("Workshop"));
                         // A1 stands last among the Plotter's papers; a box that just opened on
                         // its first entry would not show it.
                         EXPECT_EQ(Paper(dialog), QString("A1"));
                         EXPECT_TRUE(
                             dialog.GetDlgItemAs<QRadioButton>(CPrintSetupDlg::IDC_PORTRAIT)->isChecked());
                         // For a person to look at.
                         QDir().mkpath(QString::fromStdString(ArtifactsFolder()));
                         // The folder is made first because saving a picture does not create one.
                         // The file name is appended directly, so the folder's text has to end in
                         // a separator.
                         dialog.grab().save(QString::fromStdString(ArtifactsFolder()) + "print_setup.png");
                         dialog.GetDlgItemAs<QPushButton>(IDOK)->click();
                     });
    EXPECT_EQ(r, IDOK);
    // OK replaces the unknown name with the printer that was shown.
    EXPECT_EQ(dialog.m_strPrinter, CString("Plotter"));
    EXPECT_EQ(dialog.m_paper.id(), QPageSize::A1);
    EXPECT_EQ(dialog.m_orientation, QPageLayout::Portrait);
}

// Another printer keeps the chosen paper when it has it, else shows its own default; the
// choice comes back on OK and a cancel gives nothing back.
TEST(PrintSetupDlg, PrinterPaperAndOrientationAreChosen)
{
    CPrintSetupDlg dialog(Printers());
    // The members work both ways: set before the dialog runs, they choose what it opens on; after
    // OK they hold the result.
    dialog.m_strPrinter = "Office";
    dialog.m_paper = QPageSize(QPageSize::A5);
    dialog.m_orientation = QPageLayout::Landscape;
    int r = RunModal(
        dialog,
        [&]
        {
            auto* names = dialog.GetDlgItemAs<QComboBox>(CPrintSetupDlg::IDC_PRINTER);
            EXPECT_EQ(names->currentText(), QString("Office"));
            // Office's own default is A4, so A5 can only come from m_paper.
            EXPECT_EQ(Paper(dialog), QString("A5"));
            EXPECT_TRUE(dialog.GetDlgItemAs<QRadioButton>(CPrintSetupDlg::IDC_LANDSCAPE)->isChecked());
            QDir().mkpath(QString::fromStdString(ArtifactsFolder()));
            dialog.grab().save(QString::fromStdString(ArtifactsFolder()) + "print_setup_landscape.png");
            // Setting the index from code still emits the combo's change signal, so the dialog
            // reacts as to a user. Plotter has no A5 and falls back to its A1.
            names->setCurrentIndex(1);
            EXPECT_EQ(Paper(dialog), QString("A1"));
            auto* sizes = dialog.GetDlgItemAs<QComboBox>(CPrintSetupDlg::IDC_PAPER);
            // Looked up by text because the place differs by printer: A4 is first in Office's list
            // and second in Plotter's.
            sizes->setCurrentIndex(sizes->findText("A4"));
            names->setCurrentIndex(0);
            EXPECT_EQ(Paper(dialog), QString("A4"));
            EXPECT_EQ(dialog.GetDlgItemText(CPrintSetupDlg::IDC_WHERE), CString("Hall"));
            // Qt is asked for the name, so the test does not depend on how Qt words this paper.
            sizes->setCurrentIndex(sizes->findText(QPageSize(QPageSize::Letter).name()));
            // The dialog opened on Landscape, so Portrait in the result proves that the click was
            // taken over.
            dialog.GetDlgItemAs<QRadioButton>(CPrintSetupDlg::IDC_PORTRAIT)->click();
            dialog.GetDlgItemAs<QPushButton>(IDOK)->click();
        });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(dialog.m_strPrinter, CString("Office"));
    EXPECT_EQ(dialog.m_paper.id(), QPageSize::Letter);
    EXPECT_EQ(dialog.m_orientation, QPageLayout::Portrait);

    CPrintSetupDlg cancelled(Printers());
    cancelled.m_strPrinter = "Office";
    r = RunModal(cancelled,
                 [&]
                 {
                     // The printer is really changed before the cancel; without that, finding
                     // Office afterwards would prove nothing.
                     cancelled.GetDlgItemAs<QComboBox>(CPrintSetupDlg::IDC_PRINTER)->setCurrentIndex(1);
                     cancelled.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
                 });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(cancelled.m_strPrinter, CString("Office"));
}
