// The toolbars' Customize dialog, the saving of their layout and their context menu.
#include "ShellTestHome.h"

#include "core/FileHelpers.h"
#include "platform/win/RegistryProfile.h"
#include "shell/CustomizeDialog.h"
#include "shell/MainFrame.h"
#include "shell/ToolBarEx.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace
{
// Runs the actions on the modal dialog that the trigger opens, then closes it.
void WithModal(const std::function<void()>& trigger, const std::function<void(CCustomizeDialog*)>& actions)
{
    // Stays false when the active modal widget is of another type or there is none, so a trigger
    // that opens nothing fails the test instead of passing without checks.
    bool seen = false;
    // The timer is set before the trigger because the trigger blocks in the dialog's own event
    // loop, and that loop is what runs this lambda. Set afterwards, it would not run until someone
    // closed the dialog.
    QTimer::singleShot(0,
                       [&]
                       {
                           auto* dialog = qobject_cast<CCustomizeDialog*>(QApplication::activeModalWidget());
                           seen = dialog != nullptr;
                           if (dialog)
                           {
                               // A failed ASSERT inside actions returns from that lambda only, so
                               // accept below still closes the dialog and the test cannot hang.
                               actions(dialog);
                               dialog->accept();
                           }
                       });
    trigger();
    EXPECT_TRUE(seen) << "no Customize dialog";
}

std::vector<UINT> Layout(const CToolBarEx* bar)
{
    return bar->GetButtonLayout();
}
} // namespace

// Each test gets a started app in language 1, with its frame and main toolbar at hand. The frame
// and bar pointers are not owned and end with the app, so a test that restarts the app has to
// fetch them again.
class CustomizeTest : public ShellHomeTest
{
protected:
    // The language is stored before the app is made, because the tests compare English texts.
    void SetUp() override
    {
        ShellHomeTest::SetUp();
        StoreLanguage(1);
        app = MakeApp();
        ASSERT_TRUE(app->InitInstance());
        frame = app->GetMainFrame();
        bar = frame->FindToolbar(kMainToolbarId);
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override
    {
        // A test may already have ended and dropped the app, for instance when a restart fails
        // halfway, hence the check.
        if (app)
            app->ExitInstance();
        app.reset();
        ShellHomeTest::TearDown();
    }
    std::unique_ptr<CTestHollamApp> app;
    CMainFrame* frame = nullptr;
    CToolBarEx* bar = nullptr;
};

TEST_F(CustomizeTest, DoubleClickOpensTheDialogWithTheTextOptionsRow)
{
    frame->show();
    // The click lands 2 pixels from the right end at half height, away from the first buttons,
    // since the bar itself has to receive the double click.
    WithModal(
        [&] { QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 2, bar->height() / 2)); },
        [&](CCustomizeDialog* dialog)
        {
            EXPECT_EQ(dialog->windowTitle(), QString("Customize Toolbar - Hollam"));
            // The control is looked up by its object name, which is its id as text, and must be
            // the same object that the dialog hands out.
            QComboBox* options = dialog->findChild<QComboBox*>("1000");
            ASSERT_EQ(options, dialog->TextOptions());
            ASSERT_EQ(options->count(), 3);
            EXPECT_EQ(options->itemText(1), QString("Selective Text on Right"));
            // Index 2 is the choice of a bar that nobody has changed; Reset returns to it as well.
            EXPECT_EQ(options->currentIndex(), 2);
            auto* label = qobject_cast<QLabel*>(options->parentWidget()->findChildren<QLabel*>().last());
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), QString("Te&xt options:"));
            // Choosing a text option applies it at once.
            options->setCurrentIndex(0);
            // In Qt setCurrentIndex does not emit activated, which is kept for a choice by the
            // user, so the signal is sent by hand.
            emit options->activated(0);
            EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            // The list has one row for each entry of the bar's layout, which lets rows be used as
            // layout indexes.
            EXPECT_EQ(dialog->Current()->count(), static_cast<int>(Layout(bar).size()));
        });
    // Closing the dialog saves the layout with the options in front.
    std::vector<BYTE> saved;
    ASSERT_TRUE(CRegistryProfile::GetProfileBinary("Settings", bar->m_strRegValue, saved));
    // The length is asserted first, because bytes 0 and 4 are read below. Both are 0 after the
    // choice of option 0.
    ASSERT_GE(saved.size(), 8u);
    EXPECT_EQ(saved[0], 0);
    EXPECT_EQ(saved[4], 0);
}

TEST_F(CustomizeTest, RemoveAddMoveAndResetChangeTheBarAtOnce)
{
    const std::vector<UINT> initial = Layout(bar);
    // The test starts from the bar's built-in layout, so the later comparison with initial after
    // Reset means the same as one with InitialLayout.
    ASSERT_EQ(initial, bar->InitialLayout());
    ASSERT_GE(initial.size(), 3u);
    WithModal([&] { bar->Customize(); },
              [&](CCustomizeDialog* dialog)
              {
                  // With a layout A, B, C the steps give B, C after the removal, B, A, C after
                  // adding before row 1, and A, B, C after moving A up. The bar is compared after
                  // each step, while the dialog is still open.
                  dialog->Current()->setCurrentRow(0);
                  dialog->RemoveSelected();
                  std::vector<UINT> expected(initial.begin() + 1, initial.end());
                  EXPECT_EQ(Layout(bar), expected);
                  // The removed button is offered again, after the separator.
                  ASSERT_GE(dialog->Available()->count(), 2);
                  EXPECT_EQ(dialog->Available()->item(1)->data(Qt::UserRole).toUInt(), initial[0]);
                  // Row 0 of the available list is the separator, so row 1 is the removed button.
                  // It goes in before the row selected in the current list.
                  dialog->Available()->setCurrentRow(1);
                  dialog->Current()->setCurrentRow(1);
                  dialog->AddSelected();
                  expected.insert(expected.begin() + 1, initial[0]);
                  EXPECT_EQ(Layout(bar), expected);
                  // The row is selected again so that the move acts on the button just added,
                  // whatever selection the adding left behind.
                  dialog->Current()->setCurrentRow(1);
                  dialog->MoveSelected(-1);
                  std::swap(expected[0], expected[1]);
                  EXPECT_EQ(Layout(bar), expected);
                  // The text options are changed behind the dialog, so that Reset has to bring
                  // back the bar's value and the dialog's combo box too, not just the buttons.
                  bar->SetTextOptions(0);
                  dialog->Reset();
                  EXPECT_EQ(Layout(bar), initial);
                  EXPECT_EQ(bar->m_nTextOptions, 2);
                  EXPECT_EQ(dialog->TextOptions()->currentIndex(), 2);
              });
}

TEST_F(CustomizeTest, HiddenControlButtonCannotBeRemoved)
{
    CToolBarEx* format = frame->FindToolbar(325);
    frame->ShowToolbar(325, 1, TRUE);
    // In the left area the bar stands upright, which is the state in which its control is hidden.
    // The events are run so that the change of direction has taken effect before the dialog opens.
    frame->addToolBar(Qt::LeftToolBarArea, format);
    QCoreApplication::processEvents();
    WithModal([&] { format->Customize(); },
              [&](CCustomizeDialog* dialog)
              {
                  size_t before = Layout(format).size();
                  dialog->Current()->setCurrentRow(0);
                  dialog->RemoveSelected();
                  // The removal is refused without a message: the layout just keeps its size.
                  EXPECT_EQ(Layout(format).size(), before);
              });
}

// A control's button leaves the bar with its control and comes back with it.
TEST_F(CustomizeTest, ControlButtonRemovedAndResetComesBackWithItsControl)
{
    CToolBarEx* format = frame->FindToolbar(325);
    frame->show();
    // A plain label in a subwindow is enough to count as an open drawing, and it keeps the CAD
    // bars from being hidden at idle time.
    QMdiSubWindow* sub = frame->GetMdiArea()->addSubWindow(new QLabel("drawing"));
    sub->show();
    frame->GetMdiArea()->setActiveSubWindow(sub);
    frame->ShowToolbar(325, 1, TRUE);
    // The combo box is kept by pointer, since the checks below are about this one object being
    // hidden and shown again, still as a child of the same bar.
    QComboBox* layers = frame->m_toolbarCombos[0];
    ASSERT_TRUE(layers->isVisible());
    WithModal([&] { format->Customize(); },
              [&](CCustomizeDialog* dialog)
              {
                  dialog->Current()->setCurrentRow(0);
                  dialog->RemoveSelected();
                  EXPECT_EQ(format->FindButton(ID_FORMAT_LAYERS), nullptr);
                  EXPECT_FALSE(layers->isVisible());
                  dialog->Reset();
                  ASSERT_NE(format->FindButton(ID_FORMAT_LAYERS), nullptr);
                  // The control is shown again only once the pending events have run, so its
                  // visibility is checked after them.
                  QCoreApplication::processEvents();
                  EXPECT_TRUE(layers->isVisible());
                  EXPECT_EQ(layers->parentWidget(), format);
              });
    frame->GetMdiArea()->closeAllSubWindows();
}

TEST_F(CustomizeTest, CustomisedLayoutComesBackAtTheNextStart)
{
    std::vector<UINT> initial = Layout(bar);
    WithModal([&] { bar->Customize(); },
              [&](CCustomizeDialog* dialog)
              {
                  // The last button is removed, so the customised layout is one entry shorter than
                  // the initial one and cannot be mistaken for it.
                  dialog->Current()->setCurrentRow(static_cast<int>(initial.size()) - 1);
                  dialog->RemoveSelected();
              });
    std::vector<UINT> customised = Layout(bar);
    ASSERT_EQ(customised.size(), initial.size() - 1);
    // The saved bytes are read while the first app still lives, because they are written back
    // under another name below.
    std::vector<BYTE> saved;
    ASSERT_TRUE(CRegistryProfile::GetProfileBinary("Settings", bar->m_strRegValue, saved));
    app->ExitInstance();
    app.reset();
    // Drops what the profile functions hold in memory, so that the second start reads the settings
    // from the file as a new process would.
    FlushPrivateProfileCache();
    // The value names go on counting in this process: move the layout to the next name.
    CString next = FormatString("ToolBarEx%d", CToolBarEx::InstanceCounter() + 1);
    CRegistryProfile::WriteProfileBinary("Settings", next, saved.data(), static_cast<UINT>(saved.size()));
    app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    // The frame is fetched anew, and the bar is looked up through it, because the old pointers
    // belong to the app that was destroyed.
    frame = app->GetMainFrame();
    EXPECT_EQ(Layout(frame->FindToolbar(kMainToolbarId)), customised);
}

TEST_F(CustomizeTest, ContextMenuListsOnlyTheBarsOwnGroup)
{
    // A null menu switches off the list of bars that QMainWindow offers by itself, leaving only
    // the menus built by the bars.
    EXPECT_EQ(frame->createPopupMenu(), nullptr);
    std::unique_ptr<QMenu> menu = frame->FindToolbar(325)->BuildContextMenu();
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            titles << a->text();
    // The CAD group's bars, each with its buttons.
    EXPECT_EQ(titles, (QStringList{"Cad #1", "Modify", "Snap", "Format", "Draw", "Dimension"}));
    std::unique_ptr<QMenu> own = bar->BuildContextMenu();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->actions().size(), 1); // the separator alone: toolbar 128 has no group
    // The CAM group's bars.
    std::unique_ptr<QMenu> cam = frame->FindToolbar(469)->BuildContextMenu();
    ASSERT_NE(cam, nullptr);
    QStringList camTitles;
    for (QAction* a : cam->actions())
        if (!a->isSeparator())
            camTitles << a->text();
    EXPECT_EQ(camTitles,
              (QStringList{"Cam #1", "Modify Cam", "Snap Cam", "Format Cam", "Moving starting point"}));

    // A right click on a bar without buttons shows no menu of any kind.
    frame->show();
    auto* empty = new CToolBarEx(frame);
    ASSERT_TRUE(empty->LoadToolBar(999, {}));
    frame->addToolBar(empty);
    empty->show();
    bool popup = false;
    // Should a menu open after all, it would block inside sendEvent. The timer notes it and closes
    // it, so the test fails instead of waiting for a user.
    QTimer::singleShot(0,
                       [&popup]
                       {
                           if (QWidget* w = QApplication::activePopupWidget())
                           {
                               popup = true;
                               w->close();
                           }
                       });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), empty->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(empty, &event);
    QCoreApplication::processEvents();
    EXPECT_FALSE(popup);
    // The event counts as handled even though nothing is shown. If it were ignored, Qt would pass
    // it on to the parent widget.
    EXPECT_TRUE(event.isAccepted());
}

TEST_F(CustomizeTest, ContextMenuTogglesTheChosenBar)
{
    CToolBarEx* format = frame->FindToolbar(325);
    frame->show();
    // A drawing is open, so the idle time leaves the CAD bars alone.
    QMdiSubWindow* sub = frame->GetMdiArea()->addSubWindow(new QLabel("drawing"));
    sub->show();
    frame->GetMdiArea()->setActiveSubWindow(sub);
    frame->ShowToolbar(325, 1, TRUE);
    ASSERT_TRUE(format->isVisible());
    bool chosen = false;
    // The menu runs its own event loop inside sendEvent, so the choice has to be scheduled
    // beforehand; the 50 ms give the menu time to appear.
    QTimer::singleShot(50,
                       [&chosen]
                       {
                           for (QWidget* w : QApplication::topLevelWidgets())
                               if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible())
                                   for (QAction* a : menu->actions())
                                       if (a->text() == "Format")
                                       {
                                           // Making the entry active and pressing Return goes the
                                           // way a user's choice does, so the menu closes and
                                           // sendEvent can return.
                                           menu->setActiveAction(a);
                                           QTest::keyClick(menu, Qt::Key_Return);
                                           chosen = true;
                                       }
                       });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), format->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(format, &event);
    ASSERT_TRUE(chosen);
    EXPECT_FALSE(format->isVisible());
    // The stored state must change along with the widget, or the bar would be taken as shown when
    // states are applied again.
    EXPECT_EQ(GetToolbarShown(325), 0);
    frame->GetMdiArea()->closeAllSubWindows();
}

// Pictures for a person to look at: the frame with a drawing's bars, a bar's Customize
// dialog and its context menu.
TEST_F(CustomizeTest, Screenshots)
{
    frame->showNormal();
    frame->resize(1100, 700);
    QMdiSubWindow* sub = frame->GetMdiArea()->addSubWindow(new QLabel("drawing"));
    sub->show();
    frame->GetMdiArea()->setActiveSubWindow(sub);
    // These are the CAD bars, shown on top of the main toolbar; the open subwindow keeps them
    // visible while the events run.
    for (int id : {278, 294, 295, 325})
        frame->ShowToolbar(id, 1, TRUE);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->grab().save(QString::fromStdString(ArtifactsFolder() + "shell_frame_cad_bars.png")));
    CToolBarEx* format = frame->FindToolbar(325);
    WithModal([&] { format->Customize(); },
              [&](CCustomizeDialog* dialog)
              {
                  dialog->Current()->setCurrentRow(1);
                  EXPECT_TRUE(
                      dialog->grab().save(QString::fromStdString(ArtifactsFolder() + "shell_customize.png")));
              });
    std::unique_ptr<QMenu> menu = format->BuildContextMenu();
    ASSERT_NE(menu, nullptr);
    // Unlike exec, popup returns at once, so the open menu can be grabbed after its events have
    // run.
    menu->popup(format->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(menu->grab().save(QString::fromStdString(ArtifactsFolder() + "shell_toolbar_menu.png")));
    menu->close();
    frame->GetMdiArea()->closeAllSubWindows();
}
