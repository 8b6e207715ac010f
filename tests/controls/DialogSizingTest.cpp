/*
 * Calls three dialog helpers directly on small Qt widgets: filling a percent combo, ending word
 * wrap on one-line labels, and fitting a sheet to the main window's rectangle. The first two tests
 * share nothing. The last one changes two globals, so it saves them first and puts them back at
 * the end.
 */
#include "controls/DialogSizing.h"
#include "core/Globals.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <gtest/gtest.h>

namespace
{

TEST(DialogHelpers, PercentComboKeepsTheSelection)
{
    QComboBox combo;
    FillPercentCombo(&combo);
    // Steps of 5 from 0 to 85 give 18 entries, and steps of 1 from 90 to 100 give 11 more.
    ASSERT_EQ(combo.count(), 29);
    EXPECT_EQ(combo.itemText(0), "0%");
    EXPECT_EQ(combo.itemText(17), "85%");
    EXPECT_EQ(combo.itemText(18), "90%");
    EXPECT_EQ(combo.itemText(28), "100%");
    EXPECT_EQ(combo.currentIndex(), -1);
    combo.setCurrentIndex(combo.findText("50%"));
    // Filling again replaces the entries, and the selection is found again by its text.
    FillPercentCombo(&combo);
    EXPECT_EQ(combo.count(), 29);
    EXPECT_EQ(combo.currentText(), "50%");
}

TEST(DialogHelpers, ShortLeftLabelsStopWrapping)
{
    QDialog dialog;
    auto* shortLeft = new QLabel("left", &dialog);
    auto* centred = new QLabel("centre", &dialog);
    auto* tall = new QLabel("tall", &dialog);
    for (QLabel* l : {shortLeft, centred, tall})
        l->setWordWrap(true);
    centred->setAlignment(Qt::AlignHCenter);
    shortLeft->setGeometry(0, 0, 100, 16);
    centred->setGeometry(0, 20, 100, 16);
    tall->setGeometry(0, 40, 100, 40);
    SetSingleLineLabelsNoWrap(&dialog);
    EXPECT_FALSE(shortLeft->wordWrap());
    EXPECT_TRUE(centred->wordWrap());
    EXPECT_TRUE(tall->wordWrap());
}

TEST(DialogHelpers, SheetTakesTheRestoredMainWindowRectangle)
{
    bool savedLimit = g_bLimitDialogSize;
    MainWindowRect savedRect = g_MainWindowRect;
    g_bLimitDialogSize = true;
    // Left, top, right and bottom: 810 - 10 and 620 - 20 give the size 800 x 600.
    g_MainWindowRect = {10, 20, 810, 620, true};
    QWidget sheet;
    FitSheetToMainWindow(&sheet);
    EXPECT_EQ(sheet.pos(), QPoint(10, 20));
    EXPECT_EQ(sheet.size(), QSize(800, 600));

    // Without a restored window the stored corner is ignored and the sheet goes to (0, 6).
    g_MainWindowRect.restored = false;
    FitSheetToMainWindow(&sheet);
    EXPECT_EQ(sheet.pos(), QPoint(0, 6));
    // A null sheet is accepted.
    FitSheetToMainWindow(nullptr);
    g_bLimitDialogSize = savedLimit;
    g_MainWindowRect = savedRect;
}

} // namespace
