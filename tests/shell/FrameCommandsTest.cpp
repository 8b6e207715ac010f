// The frame's commands beside the settings: the "New" chooser, Open, Print Setup, the help
// commands and keys, dropped files, the menu's texts and the idle-time updates.
#include "ModalRun.h"
#include "ShellTestHome.h"

#include "controls/HelpTopics.h"
#include "platform/ui/Help.h"
#include "platform/ui/StringTable.h"
#include "shell/MainFrame.h"
#include "shell/NewTypeDlg.h"
#include "shell/ToolBarEx.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <QWhatsThis>

namespace fs = std::filesystem;

// Starts an app whose outward calls end in three lists: web addresses in opened, template numbers
// in news and file paths in opens. The handlers hold this, so they are of use only while the
// fixture lives.
class FrameCommandsTest : public ShellHomeTest
{
protected:
    // The seams are replaced after InitInstance, so what the start itself may do with them is not
    // recorded.
    void Start(int language = 1)
    {
        StoreLanguage(language);
        app = MakeApp();
        ASSERT_TRUE(app->InitInstance());
        frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
        SetWebAddressHandler(
            [this](const CString& address)
            {
                opened.push_back(address.GetString());
                return true;
            });
        ShellSeams().newDocument = [this](int n)
        {
            news.push_back(n);
            return true;
        };
        ShellSeams().openDocument = [this](const CString& path, int)
        {
            opens.push_back(path.GetString());
            return true;
        };
    }
    void TearDown() override
    {
        if (app)
            app->ExitInstance();
        app.reset();
        SetWebAddressHandler({});
        // The string table's language outlives the app, so it is set back to English for the tests
        // that follow, such as those after an Italian start.
        SelectStringTableLanguage(kLanguageEnglish);
        ShellHomeTest::TearDown();
    }
    // Presses keys on the frame as the user would, the frame being the active window.
    void Keys(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        frame->show();
        frame->activateWindow();
        // Key presses reach shortcuts only in the active window, so the test waits for it. On
        // failure the ASSERT leaves just this function, and the caller goes on without the key
        // press.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        QTest::keyClick(frame, key, modifiers);
    }
    std::unique_ptr<CTestHollamApp> app;
    CMainFrame* frame = nullptr;
    std::vector<std::string> opened;
    std::vector<int> news;
    std::vector<std::string> opens;
};

TEST_F(FrameCommandsTest, NewChooserOpensTheChosenTemplateAndLeavesTheSlot)
{
    Start();
    int handover = 0;
    // The address of a local serves as a marker that the slot was left alone; it is only compared.
    app->m_pHandoverCurves = reinterpret_cast<CGVKCurves*>(&handover);
    app->m_nNewTemplate = 2;
    Keys(Qt::Key_N, Qt::ControlModifier);
    // The value 0 stands for a cancelled chooser. Two questions but a single entry in news show
    // that the cancelled one opened nothing.
    app->m_nNewTemplate = 0;
    frame->GetCommandAction(ID_FILE_NEW)->trigger();
    EXPECT_EQ(app->m_nNewAsked, 2);
    EXPECT_EQ(news, (std::vector<int>{2}));
    // The chooser leaves a waiting handover in place, unlike the direct New CAD command, which
    // clears it.
    EXPECT_EQ(app->m_pHandoverCurves, reinterpret_cast<CGVKCurves*>(&handover));
    // The slot is emptied before TearDown ends the app, as the marker does not live beyond this
    // function.
    app->m_pHandoverCurves = nullptr;
}

TEST(NewTypeDlg, ListsTheTemplatesAndGivesTheChosenRow)
{
    CNewTypeDlg dialog({"TN1", "TN2"});
    INT_PTR r = RunModal(dialog,
                         [&]
                         {
                             auto* list = dialog.GetDlgItemAs<QListWidget>(CNewTypeDlg::IDC_LIST);
                             ASSERT_NE(list, nullptr);
                             ASSERT_EQ(list->count(), 2);
                             EXPECT_EQ(list->item(0)->text(), QString("TN1"));
                             // The first row is selected from the start, so Return alone would
                             // already give a valid choice.
                             EXPECT_EQ(list->currentRow(), 0);
                             list->setCurrentRow(1);
                             QTest::keyClick(&dialog, Qt::Key_Return);
                         });
    EXPECT_EQ(r, IDOK);
    // The index counts from zero in the order of the list given to the dialog, so the second row
    // gives 1.
    EXPECT_EQ(dialog.m_nIndex, 1);
}

TEST_F(FrameCommandsTest, OpenStartsInTheDocumentsFolderAndOpensTheChoice)
{
    Start();
    app->m_strOpenChoice = m_dir.file("a.tn1").c_str();
    Keys(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(app->m_openFolders.size(), 1u);
    // The chooser is asked once and starts in the documents folder, although the file chosen lies
    // elsewhere.
    EXPECT_EQ(app->m_openFolders[0], Documents());
    EXPECT_EQ(opens, (std::vector<std::string>{m_dir.file("a.tn1")}));
}

TEST_F(FrameCommandsTest, PrintSetupChangesTheApplicationsPrinterOnlyWhenTaken)
{
    Start();
    QAction* setup = frame->GetCommandAction(ID_FILE_PRINT_SETUP);
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->text(), QString("Print Setup..."));
    app->m_nSetupCopies = 3;
    setup->trigger();
    EXPECT_EQ(app->GetPrinter()->copyCount(), 3);
    // The value -1 plays a cancelled dialog: the 3 copies taken before must stay.
    app->m_nSetupCopies = -1;
    setup->trigger();
    EXPECT_EQ(app->GetPrinter()->copyCount(), 3);
}

// The set-up dialog's paper and orientation become the application's.
TEST_F(FrameCommandsTest, PrintSetupDialogChoiceBecomesTheApplicationsPrinter)
{
    Start();
    // The real dialog replaces the scripted answer here, so the choice has to pass through its
    // controls.
    app->m_bRealSetupDialog = true;
    app->m_printers.push_back({"Plotter",
                               "Roll 36",
                               "Workshop",
                               {QPageSize(QPageSize::A3), QPageSize(QPageSize::A1)},
                               QPageSize(QPageSize::A1),
                               false});
    bool seen = false;
    // The dialog blocks inside trigger, so the lambda that works its controls is queued first and
    // runs in the dialog's event loop.
    QTimer::singleShot(0,
                       [&]
                       {
                           auto* dialog = qobject_cast<CPrintSetupDlg*>(QApplication::activeModalWidget());
                           ASSERT_NE(dialog, nullptr);
                           seen = true;
                           // The added printer is at index 1, behind the one that the test app
                           // already has. It is chosen before the paper, because the sizes offered
                           // are those of the selected printer.
                           dialog->GetDlgItemAs<QComboBox>(CPrintSetupDlg::IDC_PRINTER)->setCurrentIndex(1);
                           auto* sizes = dialog->GetDlgItemAs<QComboBox>(CPrintSetupDlg::IDC_PAPER);
                           // A3 is looked up by its text, so the order of the sizes does not
                           // matter. It differs from the printer's default A1, which shows that
                           // the choice was really taken over.
                           sizes->setCurrentIndex(sizes->findText("A3"));
                           dialog->GetDlgItemAs<QRadioButton>(CPrintSetupDlg::IDC_LANDSCAPE)->click();
                           dialog->GetDlgItemAs<QPushButton>(IDOK)->click();
                       });
    frame->GetCommandAction(ID_FILE_PRINT_SETUP)->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(app->GetPrinter()->pageLayout().pageSize().id(), QPageSize::A3);
    EXPECT_EQ(app->GetPrinter()->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(messages.empty());
}

// Without a printer the set-up says why there is nothing to choose and leaves the printer.
TEST_F(FrameCommandsTest, PrintSetupWithoutAPrinterSaysSo)
{
    Start();
    app->m_printers.clear();
    app->m_nSetupCopies = 3;
    frame->GetCommandAction(ID_FILE_PRINT_SETUP)->trigger();
    // The set-up is not even started, so the 3 copies prepared above never arrive and the count
    // stays at 1.
    EXPECT_EQ(app->m_nSetupRuns, 0);
    EXPECT_EQ(app->GetPrinter()->copyCount(), 1);
    ASSERT_EQ(messages.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks how the
    // message begins and leaves the rest of it free.
    EXPECT_EQ(messages[0].text.rfind("No printer is installed.", 0), 0u) << messages[0].text;
    EXPECT_EQ(messages[0].type, MB_ICONINFORMATION);
}

TEST_F(FrameCommandsTest, PrintNeedsAnActiveDocument)
{
    Start();
    int printed = 0;
    ShellSeams().printActiveDocument = [&printed] { ++printed; };
    QAction* print = frame->GetCommandAction(ID_FILE_PRINT);
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->shortcut(), QKeySequence("Ctrl+P"));
    // Without a document the shortcut must do nothing, and the counter stays at 0.
    Keys(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printed, 0);
    auto* sub = frame->GetMdiArea()->addSubWindow(new QLabel("drawing"));
    sub->show();
    frame->GetMdiArea()->setActiveSubWindow(sub);
    // The command is enabled at idle time and not at the moment the window is activated. A
    // disabled action ignores its shortcut, so the key has to wait for this, for up to two
    // seconds.
    PumpUntil([print] { return print->isEnabled(); }, 2000);
    Keys(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printed, 1);
    frame->GetMdiArea()->closeAllSubWindows();
}

TEST_F(FrameCommandsTest, HelpCommandsAndKeys)
{
    Start();
    frame->GetCommandAction(ID_HELP_FINDER)->trigger();
    frame->GetCommandAction(ID_DEFAULT_HELP)->trigger();
    Keys(Qt::Key_F1);
    // The finder, the default help and F1 name no topic, so all three lead to the plain web help
    // address.
    ASSERT_EQ(opened.size(), 3u);
    for (const std::string& address : opened)
        EXPECT_EQ(address, kWebHelpAddress);
    Keys(Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    // What's This mode holds for the whole application and would catch the next click, so it is
    // left at once.
    QWhatsThis::leaveWhatsThisMode();
    // The help menu offers the finder and the context help.
    QMenu* help = frame->menuBar()->findChild<QMenu*>("12805");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->actions().contains(frame->GetCommandAction(ID_HELP_FINDER)));
    EXPECT_TRUE(help->actions().contains(frame->GetCommandAction(ID_CONTEXT_HELP)));
}

TEST_F(FrameCommandsTest, DroppedFilesOpen)
{
    Start();
    std::string a = m_dir.file("a.tn1"), b = m_dir.file("b.tn2");
    WriteWholeFile(a, "a");
    WriteWholeFile(b, "b");
    QMimeData data;
    // Two files are mixed with a folder and a web address. Only the local files may be opened, in
    // the order in which they were dropped.
    data.setUrls(
        {QUrl::fromLocalFile(QString::fromStdString(a)), QUrl::fromLocalFile(QString::fromStdString(b)),
         QUrl::fromLocalFile(QString::fromStdString(m_dir.path())), QUrl("https://example.org/c.tn1")});
    // The drag is offered before the drop, as in a real one, and it is accepted although not all
    // of its addresses can be opened.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(frame, &drop);
    EXPECT_EQ(opens, (std::vector<std::string>{a, b}));
}

TEST_F(FrameCommandsTest, MenuTextsComeFromTheStringTable)
{
    // The table has to be in the program folder before Start, because the menus take their texts
    // while the frame is built.
    fs::create_directories(program + "strings");
    WriteWholeFile(program + "strings/it.txt", "12801=&Archivio\n12805=&Aiuto\n57606=Imposta stampante...\n");
    Start(0);
    QList<QAction*> titles = frame->menuBar()->actions();
    // The size is checked first, since the first and the last title are read below.
    ASSERT_GE(titles.size(), 4);
    EXPECT_EQ(titles[0]->text(), QString("&Archivio"));
    EXPECT_EQ(titles.last()->text(), QString("&Aiuto"));
    EXPECT_EQ(frame->GetCommandAction(ID_FILE_PRINT_SETUP)->text(), QString("Imposta stampante..."));
}

// Command states follow the values at idle time, not only when a menu opens.
TEST_F(FrameCommandsTest, CommandStatesAndTheFramesToolbarFollowAtIdle)
{
    Start();
    QAction* disable3d = frame->GetCommandAction(ID_DISABLE_3D);
    EXPECT_FALSE(disable3d->isChecked());
    // Only the global value is changed, with no command triggered and no menu opened, so the check
    // mark can come from nothing but the idle update.
    g_bDisabilita3D = 1;
    EXPECT_TRUE(PumpUntil([disable3d] { return disable3d->isChecked(); }, 2000));

    frame->HideAllToolbars();
    // No drawing is open, so the idle update works against this request: it hides the CAD bar 325
    // again and brings back the frame's own bar 128, which HideAllToolbars had taken away.
    frame->ShowToolbar(325, 1, TRUE);
    EXPECT_TRUE(PumpUntil([this] { return frame->FindToolbar(128)->isVisible(); }, 2000));
    EXPECT_FALSE(frame->FindToolbar(325)->isVisible());
}
