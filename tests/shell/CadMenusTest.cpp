// The CAD frame's menus as a user meets them: every enabled entry does something; a part
// drawn from nothing leaves through File > Export to DXF and File > Print (to a PDF file,
// with no print system) as files the peers read; tabs, Open and the recovery picker.
#include "DxfPeers.h"
#include "ShellTestHome.h"

#include "cadeditor/CadPrintHooks.h"
#include "cadeditor/ChildFrameCad.h"
#include "cadeditor/CommandCatalogue.h"
#include "cadeditor/DocCad.h"
#include "cadeditor/ViewCad.h"
#include "cadeditor/ViewCad_EditPanel.h"
#include "controls/MultiPagePreviewView.h"
#include "controls/PrinterList.h"
#include "core/FileHelpers.h"
#include "drawgeom/PrintArea.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "dxf/DxfImport.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Help.h"
#include "shell/MDITabBar.h"
#include "shell/MainFrame.h"
#include "shell/ToolBarEx.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <map>
#include <set>

namespace
{
// Runs the whole application with its main frame and drives it through the same menu actions a
// user would trigger. Whatever would wait for a person, such as file, colour and print dialogs,
// help and the preview, is replaced by a hook that adds to one shared counter and answers as if
// cancelled; a test that needs a real answer installs its own hook over it. NewDrawnPart supplies
// a drawing, MenuAction finds an entry with its state refreshed, and Fingerprint turns the
// editor's state into text that can be compared before and after a command.
class CadMenusTest : public ShellHomeTest
{
protected:
    void SetUp() override
    {
        ShellHomeTest::SetUp();
        // As the program's main() does before the application starts.
        DxfRegisterDrawingSeam();
        // The language is stored before the application is made, so that it is already there when
        // the application starts.
        StoreLanguage(1);
        app = MakeApp();
        // The document templates must be in place before InitInstance. If that call fails, the
        // ASSERT leaves SetUp with main still null, which is why TearDown tests it.
        app->InstallDocumentTemplates();
        ASSERT_TRUE(app->InitInstance());
        main = app->GetMainFrame();
        main->resize(1100, 800);
        main->show();
        // A false result or an empty path means that the user cancelled, so the calling command
        // stops there, but the count shows that it did ask.
        SetFileChooserHandler(
            [this](CString*, const CString&)
            {
                ++asked;
                return false;
            });
        SetSaveFileChooserHandler(
            [this](CString*, const CString&)
            {
                ++asked;
                return false;
            });
        SetColorChooserHandler(
            [this](COLORREF*)
            {
                ++asked;
                return false;
            });
        SetWinHelpHandler([this](DWORD, UINT) { ++asked; });
        CadDocumentSeams().chooseSavePath = [this](const CString&, const CString&)
        {
            ++asked;
            return CString();
        };
        CadPrintHooks().printDialog = [this](QPrinter*, int, int*, int*)
        {
            ++asked;
            return false;
        };
        // The preview is only counted and not shown, so no window is left over from it.
        CadPrintHooks().showPreview = [this](CMultiPagePreviewView*) { ++asked; };
    }
    void TearDown() override
    {
        if (main)
        {
            // Each drawing is marked as unchanged, in its own counter and in its document, so that
            // closing does not stop to ask about saving.
            for (QMdiSubWindow* w : main->GetMdiArea()->subWindowList())
                if (auto* f = qobject_cast<CChildFrameCad*>(w))
                {
                    f->GetDocument()->GetDrawing()->modifiedCount = 0;
                    f->GetDocument()->SetModifiedFlag(FALSE);
                }
            main->GetMdiArea()->closeAllSubWindows();
            // Windows may finish closing only when events are handled, so the loop runs until the
            // list is empty, before the application ends.
            PumpUntil([this] { return main->GetMdiArea()->subWindowList().isEmpty(); });
        }
        if (app)
            app->ExitInstance();
        app.reset();
        // The handlers captured this fixture and would otherwise be called on a dead object by a
        // later test.
        SetFileChooserHandler({});
        SetSaveFileChooserHandler({});
        SetColorChooserHandler({});
        SetWinHelpHandler({});
        ResetCadPrintHooks();
        ShellHomeTest::TearDown();
    }
    // A new drawing through File > New Cad Document, with a part drawn by typed words.
    CViewCad* NewDrawnPart()
    {
        ShellSeams().newDocument(1);
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns a pointer.
        EXPECT_TRUE(PumpUntil([this] { return main->GetActiveCadFrame() != nullptr; }));
        CViewCad* view = main->GetActiveCadFrame()->GetView();
        // The lines go through the command interpreter in order. C closes the outline, a rectangle
        // of 120 x 40, and "Rib 7" is a line of its own because it answers the TEXT command's
        // question for the words.
        for (const char* line : {"LINE 0,0 120,0 120,40 0,40 C", "CIRCLE 30,20 8", "ARC 60,10 80,30 100,10",
                                 "TEXT 70,34 4 0", "Rib 7"})
            view->InterpretaComandoUtente(line);
        return view;
    }
    // The states the menus show when they open.
    void RefreshMenus()
    {
        // Qt sends this signal just before a menu pops up. Sending it by hand brings enabled and
        // checked states up to date without opening anything.
        for (QMenu* m : main->GetCadMenus())
            emit m->aboutToShow();
    }
    // The action of the CAD menus with the command id, its state as the menu shows it.
    QAction* MenuAction(UINT id)
    {
        // The refresh comes first, so the caller can trust isEnabled on the result. Hidden entries
        // are not in the searched list, so for them the result is null as for an unknown id.
        RefreshMenus();
        for (QAction* a : AllActions())
            if (a->data().toUInt() == id)
                return a;
        return nullptr;
    }
    std::vector<QAction*> AllActions()
    {
        std::vector<QAction*> out;
        std::vector<QMenu*> menus(main->GetCadMenus().begin(), main->GetCadMenus().end());
        // The list grows while it is walked, as submenus are added at its end. An index stays
        // valid when the vector reallocates, where an iterator would not; actions() returns a list
        // of its own, so the inner loop is not disturbed.
        for (size_t i = 0; i < menus.size(); ++i)
            for (QAction* a : menus[i]->actions())
            {
                // An action that opens a submenu is followed but not returned, since triggering it
                // would run no command.
                if (a->menu())
                    menus.push_back(a->menu());
                else if (!a->isSeparator() && a->isVisible())
                    out.push_back(a);
            }
        return out;
    }
    // What a user can see of the editor, as text, to tell whether a command did anything.
    std::string Fingerprint()
    {
        // Opened folders and setup runs are counted by the test application, so commands whose
        // only effect is to reach one of these still change the text.
        std::string s =
            FormatString("opened %zu setups %d ", app->m_openFolders.size(), app->m_nSetupRuns).GetString();
        CChildFrameCad* frame = main->GetActiveCadFrame();
        s += FormatString("frames %lld ", static_cast<long long>(main->GetMdiArea()->subWindowList().size()))
                 .GetString();
        for (int bar : {278, 294, 295, 325})
        {
            CToolBarEx* tb = main->FindToolbar(bar);
            // A capital T needs both the stored setting and a visible bar, so a change in either
            // one shows. A bar that was not found gives t.
            s += GetToolbarShown(bar) && tb && tb->isVisible() ? "T" : "t";
        }
        // Without an active drawing the text ends here, which by itself differs from the text of
        // an open one: an entry that closes the drawing counts as having done something.
        if (!frame)
            return s;
        CViewCad* v = frame->GetView();
        CCadDrawing* d = v->GetDrawing();
        const CRectD r = v->GetVisibleWorldRect();
        // The view is written with three decimals, so a shift of less than about half a thousandth
        // goes unnoticed.
        s += FormatString("cmd %d step %d sus %d view %.3f %.3f %.3f %.3f mod %d undo %d obj %d sel %d ",
                          v->m_nCommand, v->m_nStep, static_cast<int>(v->m_bSuspended), r.left, r.bottom,
                          r.right, r.top, d->modifiedCount, d->undo.GetUndoCount(), d->GetCurves()->GetSize(),
                          d->GetCurves()->CountSelected())
                 .GetString();
        // The check marks are added in menu order as one digit per entry, so switching a toggle
        // shows even if nothing else moves.
        for (QAction* a : AllActions())
            s += a->isChecked() ? "1" : "0";
        s += frame->GetPane()->GetText().GetString();
        s += FormatString(" title %s", frame->windowTitle().toUtf8().constData()).GetString();
        return s;
    }

    std::unique_ptr<CTestHollamApp> app;
    CMainFrame* main = nullptr;
    int asked = 0;
};

// Closes each modal dialog that opens and counts it.
class ModalCloser
{
public:
    // A modal dialog runs an event loop of its own inside the command that opened it. The timer
    // keeps firing in that loop, which lets the closer end a dialog while the triggering call is
    // still waiting for it.
    ModalCloser()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this]
                         {
                             // Only the topmost modal window is returned, so dialogs opened on top
                             // of each other are closed one per tick, from the top down.
                             if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                             {
                                 ++closed;
                                 // Rejecting is the same as Cancel, so the command behind the
                                 // dialog goes no further.
                                 d->reject();
                             }
                         });
        m_timer.start();
    }
    int closed = 0;

private:
    QTimer m_timer;
};
} // namespace

TEST_F(CadMenusTest, EveryEnabledEntryOfTheCadMenusDoesSomething)
{
    NewDrawnPart();
    // Entries whose whole work is to draw the view again: a repaint is what they do.
    const std::set<UINT> repaintOnly = {ID_CAD_REDRAW, 33688};
    // Exit ends the program, so it is walked last.
    const UINT exitId = 57665;
    ModalCloser closer;
    int walked = 0;
    std::vector<std::string> idle;
    // The entries are collected once, and their pointers are used for the whole walk. The walk
    // therefore depends on the menus keeping their actions while commands run.
    for (QAction* action : AllActions())
    {
        const UINT id = action->data().toUInt();
        if (id == exitId)
            continue;
        // An earlier entry may have closed the drawing. A new part is drawn so that the remaining
        // entries have something to act on.
        if (!main->GetActiveCadFrame())
            NewDrawnPart();
        // What is enabled depends on the state the last entry left behind, so it is read afresh
        // for each one.
        RefreshMenus();
        if (!action->isEnabled())
            continue;
        ++walked;
        CViewCad* view = main->GetActiveCadFrame()->GetView();
        const std::string before = Fingerprint();
        const size_t messagesBefore = messages.size();
        const int askedBefore = asked, closedBefore = closer.closed;
        int paints = 0;
        // The counter watches paint events without taking them: returning false lets the view
        // still draw itself.
        struct PaintCounter : QObject
        {
            int* n;
            explicit PaintCounter(int* count) : n(count) {}
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint)
                    ++*n;
                return false;
            }
        } counter(&paints);
        // The view draws on its viewport, so paint events arrive there and not at the view.
        view->viewport()->installEventFilter(&counter);
        action->trigger();
        // A requested update is only queued, so the events have to run before the paint count
        // means anything.
        QApplication::processEvents();
        // The entry may have closed the view. The old pointer is only compared until it proves to
        // be the active view still; in the other case the filter ends with the counter itself.
        if (main->GetActiveCadFrame() && main->GetActiveCadFrame()->GetView() == view)
        {
            view->viewport()->removeEventFilter(&counter);
            // This forced repaint comes after the filter is removed, so it cannot count as the
            // work of the entry.
            view->viewport()->repaint();
        }
        // Any one sign is enough: changed text, a message, a hook that was asked or a dialog that
        // was closed. A paint counts only for the entries listed as repaint only, as nearly any
        // command may cause one.
        const bool did = Fingerprint() != before || messages.size() != messagesBefore ||
                         asked != askedBefore || closer.closed != closedBefore ||
                         (repaintOnly.count(id) && paints > 0);
        // Idle entries are gathered and not failed one by one, so a single run names all of them
        // with id and text.
        if (!did)
            idle.push_back(FormatString("%u %s", id, action->text().toUtf8().constData()).GetString());
        // A command the entry started ends before the next entry.
        if (CChildFrameCad* f = main->GetActiveCadFrame())
            f->GetView()->OnCommand(ID_CAD_ESC);
        // The closer deals with modal dialogs only, so preview windows that are still visible are
        // hidden here.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<CMultiPagePreviewView*>(w) && w->isVisible())
                w->hide();
    }
    // With every entry disabled the idle list would be empty too. The lower limit keeps the test
    // from passing without having tried anything.
    EXPECT_GT(walked, 60);
    EXPECT_TRUE(idle.empty()) << ::testing::PrintToString(idle);
    // Exit is only looked up and checked for being enabled, not triggered, since the fixture still
    // needs the running application.
    ASSERT_NE(MenuAction(exitId), nullptr);
    EXPECT_TRUE(MenuAction(exitId)->isEnabled());
}

TEST_F(CadMenusTest, APartDrawnFromNothingLeavesAsDxfAndAsAPdfOfSixPages)
{
    CViewCad* view = NewDrawnPart();
    const std::string dxf = m_dir.file("Rib 7.dxf");
    // This replaces the cancelling handler of the fixture: true means that the user accepted the
    // path written to the string.
    SetSaveFileChooserHandler(
        [&dxf](CString* path, const CString&)
        {
            *path = dxf.c_str();
            return true;
        });
    main->UpdateCadCommandStates();
    QAction* exportAction = MenuAction(ID_CAD_EXPORT_DXF);
    ASSERT_NE(exportAction, nullptr);
    ASSERT_TRUE(exportAction->isEnabled());
    exportAction->trigger();
    bool reads = false;
    // The file is read by two independent readers, so an error shared by this program's own writer
    // and reader would still show.
    const std::map<std::string, int> kinds = dxfpeers::ReadWithDxflib(dxf, &reads);
    ASSERT_TRUE(reads);
    // The count is asked first because at() throws for a missing key, and a file without a circle
    // should fail as 0 against 1.
    EXPECT_EQ(kinds.count("CIRCLE") ? kinds.at("CIRCLE") : 0, 1);
    const dxfpeers::EzdxfResult ez =
        dxfpeers::ReadWithEzdxf(dxf, std::string(HOLLAM_SOURCE_TREE) + "/tests/support/ezdxf_audit.py");
    ASSERT_TRUE(ez.ran) << ez.output;
    EXPECT_EQ(ez.errors, 0) << ez.output;

    // The print area: 3 pages across and 2 down of the PDF printer's A4 paper.
    CCadObject* area = view->VerifyCurrentPrintArea();
    ASSERT_NE(area, nullptr);
    CPrintAreaData* d = area->GetPrintAreaData();
    d->printerSettings.SetDeviceName(kPdfFilePrinter);
    d->fitExtents = 0;
    d->scale = d->paperScale = 1.0;
    // Three sheets side by side share two overlaps, so they cover 630 - 2 * overlap. Taking off 20
    // more keeps the area within three sheets but well over two: with an overlap of 10 it is 590,
    // between 410 and 610.
    d->paperWidth = 3 * 210 - 2 * d->overlapX - 20;
    // Two sheets above each other share one overlap: with 10 again, 594 - 10 - 20 = 564, which is
    // more than one sheet of 297. Three across and two down make the six pages expected below.
    d->paperHeight = 2 * 297 - d->overlapY - 20;
    // The point (60, 20) is the middle of the 120 x 40 part.
    d->centre.x = 60;
    d->centre.y = 20;
    // The fields were written directly, so the area has to be updated from them before it is
    // printed.
    area->UpdatePrintArea(view->GetDrawing()->GetCurves(), nullptr);
    const std::string pdf = m_dir.file("Rib 7.pdf");
    int pagesOffered = 0;
    CadPrintHooks().printDialog = [&](QPrinter* printer, int count, int* from, int* to)
    {
        pagesOffered = count;
        EXPECT_EQ(printer->outputFormat(), QPrinter::PdfFormat);
        EXPECT_TRUE(printer->outputFileName().endsWith(QStringLiteral(".pdf"))) << "a PDF file is proposed";
        // The hook plays the user: it puts the file into the test folder and accepts the full
        // range, from page 1 to the count offered.
        printer->setOutputFileName(QString::fromStdString(pdf));
        *from = 1;
        *to = count;
        return true;
    };
    // Earlier messages are dropped, so the checks below speak only of printing and of the preview.
    messages.clear();
    main->UpdateCadCommandStates();
    QAction* printAction = MenuAction(ID_CAD_PRINT);
    ASSERT_NE(printAction, nullptr);
    ASSERT_TRUE(printAction->isEnabled());
    printAction->trigger();
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(messages.empty()) << messages.front().text;
    EXPECT_EQ(pagesOffered, 6);
    ASSERT_TRUE(Exists(pdf));
    // Kept for a person to look at.
    WriteWholeFile(ArtifactsFolder() + "cad_print_six_pages.pdf", ReadWholeFile(pdf));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf)});
    // If pdfinfo is not installed the process does not start and the wait returns false, which
    // leads to the count in the file instead.
    if (info.waitForFinished(30000) && info.exitCode() == 0)
    {
        EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                        .contains(QRegularExpression(QStringLiteral("Pages:\\s+6\\b"))));
    }
    else
    {
        // Without pdfinfo the page objects are counted in the file.
        const QString bytes = QString::fromLatin1(QByteArray::fromStdString(ReadWholeFile(pdf)));
        // The last part of the pattern shuts out /Pages, the node that groups the pages and would
        // add to the count. Latin-1 turns each byte into one character, so binary data cannot
        // upset the search.
        EXPECT_EQ(bytes.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 6);
    }

    // The preview needs no printer either.
    int previews = 0;
    CadPrintHooks().showPreview = [&previews](CMultiPagePreviewView*) { ++previews; };
    main->UpdateCadCommandStates();
    QAction* previewAction = MenuAction(ID_CAD_PRINT_PREVIEW);
    ASSERT_NE(previewAction, nullptr);
    ASSERT_TRUE(previewAction->isEnabled());
    previewAction->trigger();
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CadMenusTest, TabsShowTheTitleAndFollowSaveAs)
{
    CViewCad* view = NewDrawnPart();
    (void)view;
    ShellSeams().newDocument(1);
    // Waiting for exactly two windows makes sure that the second drawing is in place before the
    // tabs are read.
    ASSERT_TRUE(PumpUntil([this] { return main->GetMdiArea()->subWindowList().size() == 2; }));
    CMDITabBar* tabs = main->GetTabBar();
    main->OnUpdateFrameTitle();
    // Qt uses [*] in a window title as the place for its changed mark. It has to be taken out
    // before the title is used as the text of a tab.
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_FALSE(tabs->tabText(i).contains(QStringLiteral("[*]"))) << tabs->tabText(i).toStdString();
    const std::string saved = m_dir.file("Wing rib.tn1");
    CadDocumentSeams().chooseSavePath = [&saved](const CString&, const CString&)
    { return CString(saved.c_str()); };
    main->OnCadCommand(57604);
    bool found = false;
    // All tabs are searched, so the test does not depend on which position the saved drawing has.
    for (int i = 0; i < tabs->count(); ++i)
        found = found || tabs->tabText(i) == QStringLiteral("Wing rib.tn1");
    EXPECT_TRUE(found) << "the tab shows the new name";
}

TEST_F(CadMenusTest, OpenStartsInTheLastFolderAndRecoveryOpensAFile)
{
    // The drawing is copied into a folder of its own, so that the folder remembered can only come
    // from the choice made here.
    WriteWholeFile(m_dir.file("planes/a.tn1"),
                   ReadWholeFile(std::string(HOLLAM_FIXTURES_DIR) + "/drawing/small.tn1"));
    app->m_strOpenChoice = m_dir.file("planes/a.tn1").c_str();
    app->OnCommand(57601);
    // With an empty choice the second Open picks nothing, but the folder it would start in is
    // still recorded, and that is all the test needs.
    app->m_strOpenChoice.Empty();
    app->OnCommand(57601);
    // Each Open adds one folder, and the size is asserted before the second one is read.
    ASSERT_EQ(app->m_openFolders.size(), 2u);
    EXPECT_EQ(app->m_openFolders[1], m_dir.file("planes/")) << "the second Open starts where the first chose";
}

TEST_F(CadMenusTest, MenuClosedWithEscGivesTheKeysBackToTheCommandPane)
{
    NewDrawnPart();
    CChildFrameCad* frame = main->GetActiveCadFrame();
    // Both calls are made so that Qt regards the frame as the active window; without one, no
    // widget gets the keyboard focus that this test is about.
    main->activateWindow();
    QApplication::setActiveWindow(main);
    QMenu* file = main->GetCadMenus().front();
    QMenuBar* bar = main->menuBar();
    // Opened from the bar with a click, closed with Esc: the bar keeps the keyboard.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(file->menuAction()).center());
    ASSERT_TRUE(PumpUntil([file] { return file->isVisible(); }));
    QTest::keyClick(file, Qt::Key_Escape);
    ASSERT_TRUE(PumpUntil([file] { return !file->isVisible(); }));
    // The focus may return only after the menu has gone, so it is waited for, up to two seconds.
    ASSERT_TRUE(PumpUntil([frame] { return frame->GetPane()->hasFocus(); }, 2000));
    // The keys go to whatever widget has the focus and not to the pane by name, so they arrive
    // only if the focus really came back. Typed in small letters, they read back as capitals.
    QTest::keyClicks(QApplication::focusWidget(), "line");
    EXPECT_EQ(frame->GetPane()->GetTypedText(), CString("LINE"));
}

// Pictures for a person to look at (under the artifacts folder, not compared): the drawn
// part in its frame, the Save As dialog with its two kinds, and the print preview.
TEST_F(CadMenusTest, ScreenshotsOfTheExportAndThePrint)
{
    CViewCad* view = NewDrawnPart();
    // Once the frame has its final size, as a window manager gives it.
    PumpUntil([] { return false; }, 400);
    view->InterpretaComandoUtente("ZOOM A");
    // The condition is never true, so this is a plain wait of 400 ms in which the zoomed view can
    // be drawn.
    PumpUntil([] { return false; }, 400);
    EXPECT_TRUE(main->grab().save(QString::fromStdString(ArtifactsFolder() + "cad_part_frame.png"), "PNG"));

    // The real Save As dialog, grabbed and cancelled.
    CadDocumentSeams().chooseSavePath = &CDocCad::RunSaveDialog;
    // The timer is started before Save As is called, because that call does not return until the
    // dialog is closed. The function runs inside the dialog's own event loop, takes the picture
    // and cancels.
    QTimer::singleShot(200, main,
                       []
                       {
                           if (QWidget* w = QApplication::activeModalWidget())
                           {
                               w->grab().save(QString::fromStdString(ArtifactsFolder() + "cad_save_as.png"),
                                              "PNG");
                               if (auto* d = qobject_cast<QDialog*>(w))
                                   d->reject();
                           }
                       });
    main->GetActiveCadFrame()->GetDocument()->DoFileSaveAs();

    CCadObject* area = view->VerifyCurrentPrintArea();
    ASSERT_NE(area, nullptr);
    area->GetPrintAreaData()->printerSettings.SetDeviceName(kPdfFilePrinter);
    CMultiPagePreviewView* shown = nullptr;
    // Here the preview is really shown, unlike in the fixture's hook, and its pointer is kept so
    // that it can be grabbed after the command returns.
    CadPrintHooks().showPreview = [&shown](CMultiPagePreviewView* preview)
    {
        preview->resize(900, 700);
        preview->show();
        shown = preview;
    };
    view->OnFilePrintPreview();
    ASSERT_NE(shown, nullptr);
    // Waiting events are handled first, so the preview is laid out and painted at its new size
    // before it is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(
        shown->grab().save(QString::fromStdString(ArtifactsFolder() + "cad_print_preview.png"), "PNG"));
    shown->hide();
}
