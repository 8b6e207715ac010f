// The value, integer and name input dialogs.
#include "cadeditor/DialInput.h"
#include "controls/EditDouble.h"
#include "controls/ViewerSeams.h"
#include "tests/support/ModalRun.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// Input dialogs are run modally while a callback plays the user: it reads the controls, types text
// and presses a button. Controls are found by object names that are numbers: 1444 is the edit
// field, 1 accepts and 2 cancels. Values are put into the dialog's members before it runs and read
// back after it closes. The last test reaches the value dialog through the viewer's seam instead
// of creating it itself.
TEST(DialInput, ValueShownWithItsDecimalsAndReadWithAComma)
{
    struct Case
    {
        double value;
        int decimals;
        const char* shown;
        const char* typed;
        double result;
    };
    // The decimals only shape the text shown: 1/3 with 2 decimals reads "0.33". A typed comma
    // works as the decimal point, and an emptied field gives 0.
    for (const Case& c :
         {Case{2.5, 3, "2.500", "2,75", 2.75}, Case{1.0 / 3, 2, "0.33", "-4", -4}, Case{7, 0, "7", "", 0}})
    {
        CDialInputValue dialog;
        dialog.m_dValue = c.value;
        dialog.m_nDecimals = c.decimals;
        dialog.m_strPrompt = "Step:";
        dialog.m_strUnit = "mm";
        // Filled while the dialog is open and compared after it has closed.
        QString shown, prompt, unit;
        const INT_PTR result = RunModal(dialog,
                                        [&]
                                        {
                                            auto* edit = dialog.findChild<QLineEdit*>("1444");
                                            shown = edit->text();
                                            prompt = dialog.findChild<QLabel*>("1443")->text();
                                            unit = dialog.findChild<QLabel*>("1445")->text();
                                            edit->setText(c.typed);
                                            // Accepting ends the modal run, so everything to be
                                            // read or typed has to come before this click.
                                            dialog.findChild<QPushButton*>("1")->click();
                                        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(prompt, "Step:");
        EXPECT_EQ(unit, "mm");
        EXPECT_DOUBLE_EQ(dialog.m_dValue, c.result) << c.typed;
    }
}

// The typed 40 must not reach m_nValue, which shows that the member is written on accepting and
// not while typing.
TEST(DialInput, CancelLeavesTheValue)
{
    CDialInputInt dialog;
    dialog.m_nValue = 12;
    QString shown;
    // Starts as the opposite of the expected answer, so the check cannot pass if the callback
    // never ran.
    bool helpShown = true;
    const INT_PTR result = RunModal(dialog,
                                    [&]
                                    {
                                        shown = dialog.findChild<QLineEdit*>("1444")->text();
                                        helpShown = dialog.findChild<QPushButton*>("9")->isVisible();
                                        dialog.findChild<QLineEdit*>("1444")->setText("40");
                                        dialog.findChild<QPushButton*>("2")->click();
                                    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(shown, "12");
    EXPECT_FALSE(helpShown) << "dialog 549 has no Help";
    EXPECT_EQ(dialog.m_nValue, 12);
}

TEST(DialInput, WithoutCancelEscKeepsTheDialogOpen)
{
    CDialInputName dialog;
    dialog.m_bCancelAllowed = FALSE;
    dialog.m_strValue = "old";
    bool openAfterEsc = false, cancelShown = true;
    const INT_PTR result = RunModal(dialog,
                                    [&]
                                    {
                                        auto* edit = dialog.findChild<QLineEdit*>("1444");
                                        cancelShown = dialog.findChild<QPushButton*>("2")->isVisible();
                                        // Three ways out are tried in turn: the Esc key, a click
                                        // on the hidden Cancel button and a direct reject().
                                        QTest::keyClick(edit, Qt::Key_Escape);
                                        dialog.findChild<QPushButton*>("2")->click();
                                        // The call goes through the QDialog base, where reject()
                                        // is public; it is virtual, so an override in the dialog
                                        // still receives it.
                                        static_cast<QDialog&>(dialog).reject();
                                        // Read after all three attempts and before the accepting
                                        // click, which does close the dialog.
                                        openAfterEsc = dialog.isVisible();
                                        edit->clear();
                                        dialog.findChild<QPushButton*>("1")->click();
                                    });
    EXPECT_FALSE(cancelShown);
    EXPECT_TRUE(openAfterEsc);
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(dialog.m_strValue.IsEmpty()) << "an empty name is the caller's to check";
}

TEST(DialInput, PreviewStepGoesThroughTheValueDialog)
{
    InstallViewerInputDialog();
    ASSERT_TRUE(ViewerSeams().inputValue);
    double value = 1.25;
    bool ok = false;
    // The callback has to be queued before inputValue is called, because that call blocks. It runs
    // once the dialog's own event loop starts.
    QTimer::singleShot(0,
                       [&]
                       {
                           // The dialog is created inside the seam, so the test has no pointer to
                           // it and looks for a visible top-level widget of its type.
                           for (QWidget* w : QApplication::topLevelWidgets())
                               if (auto* d = qobject_cast<CDialInputValue*>(w); d && d->isVisible())
                               {
                                   d->findChild<QLineEdit*>("1444")->setText("3.5");
                                   d->findChild<QPushButton*>("1")->click();
                               }
                       });
    ok = ViewerSeams().inputValue(nullptr, "Step", &value, 3, "mm");
    // The seams are shared by the whole program; resetting them keeps the installed dialog out of
    // later tests.
    ViewerSeams() = CViewerSeams();
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(value, 3.5);
}
