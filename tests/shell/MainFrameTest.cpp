/*
 * Starts the application on a temporary home and checks the main frame through its toolbars, tabs,
 * status bar, settings commands and file opening. The fixture creates the application, lets
 * InitInstance build the frame and borrows a pointer to it, then shuts both down before the home
 * goes away. Toolbar state lives in two places, the widget's visibility and a remembered value in
 * the profile, and several tests check that the two change together or apart as the command
 * demands. Tests that add documents or move toolbars call the frame's update method or run the
 * event loop before they look at the result.
 */
#include "ShellTestHome.h"

#include "controls/MultiPaneStatusBar.h"
#include "core/FileHelpers.h"
#include "platform/win/RegistryProfile.h"
#include "shell/MDITabBar.h"
#include "shell/MainFrame.h"
#include "shell/StartPanel.h"
#include "shell/ToolBarEx.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>

class FrameTest : public ShellHomeTest
{
protected:
    void SetUp() override
    {
        ShellHomeTest::SetUp();
        // The language is stored before the application starts, because the titles the tests
        // compare are English text.
        StoreLanguage(1);
        app = MakeApp();
        ASSERT_TRUE(app->InitInstance());
        frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        // The restart test empties app itself; if it stops at a failed check before it makes the
        // next one, there is nothing to shut down here. The application goes before the base class
        // cleans up, so its exit can still write to the profile.
        if (app)
            app->ExitInstance();
        app.reset();
        ShellHomeTest::TearDown();
    }
    std::unique_ptr<CTestHollamApp> app;
    // Borrowed from app and dangling once app is reset, so a test that restarts the application
    // must fetch it again.
    CMainFrame* frame = nullptr;
};

TEST_F(FrameTest, TwelveToolbarsWithTitlesGroupsAndRegistryValues)
{
    // The comparison covers the order too, not just the set of ids.
    const std::vector<int> ids = {128, 278, 294, 295, 325, 469, 131, 130, 134, 135, 65209, 65230};
    EXPECT_EQ(frame->m_toolbarIds, ids);
    ASSERT_EQ(frame->Toolbars().size(), 12u);
    EXPECT_EQ(frame->GetToolbarTitle(65209), CString("Draw"));
    EXPECT_EQ(frame->GetToolbarTitle(65230), CString("Dimension"));
    EXPECT_EQ(frame->GetToolbarTitle(128), CString("Hollam"));
    EXPECT_EQ(frame->GetToolbarTitle(134), CString("Format Cam"));
    // An unknown id gives an empty title, not an error.
    EXPECT_EQ(frame->GetToolbarTitle(999), CString());
    CToolBarEx* format = frame->FindToolbar(325);
    ASSERT_NE(format, nullptr);
    ASSERT_EQ(format->m_relatedTitles.GetSize(), 6);
    EXPECT_EQ(format->m_relatedTitles[0], CString("Cad #1"));
    EXPECT_EQ(format->m_relatedTitles[4], CString("Draw"));
    EXPECT_EQ(format->m_relatedTitles[5], CString("Dimension"));
    EXPECT_EQ(frame->FindToolbar(135)->m_relatedTitles.GetSize(), 5);
    EXPECT_EQ(frame->FindToolbar(128)->m_relatedTitles.GetSize(), 0);
    // Value names count the toolbars made in this process.
    int first = std::atoi(frame->Toolbars()[0]->m_strRegValue.Mid(9));
    // "ToolBarEx" has nine characters, so Mid(9) leaves the number. If the first toolbar is
    // ToolBarEx13, the tenth must be ToolBarEx22.
    EXPECT_EQ(frame->Toolbars()[9]->m_strRegValue, FormatString("ToolBarEx%d", first + 9));
    EXPECT_EQ(frame->Toolbars()[0]->m_nTextOptions, 2);
    EXPECT_EQ(frame->Toolbars()[0]->iconSize(), QSize(20, 20));

    ASSERT_EQ(frame->m_toolbarCombos.size(), 6u);
    bool narrow = QGuiApplication::primaryScreen()->geometry().width() < 1024;
    EXPECT_EQ(frame->m_toolbarCombos[0]->width(), narrow ? 200 : 250);
    EXPECT_EQ(frame->m_toolbarCombos[1]->width(), narrow ? 100 : 120);
    EXPECT_EQ(frame->m_toolbarCombos[2]->width(), 120);
    EXPECT_EQ(frame->m_toolbarCombos[3]->width(), 80);
}

TEST_F(FrameTest, OnlyTheMainToolbarShowsWithoutDocuments)
{
    for (CToolBarEx* bar : frame->Toolbars())
        EXPECT_EQ(bar->isVisible(), bar->m_nToolbarId == 128) << bar->m_nToolbarId;
    frame->HideAllToolbars();
    frame->ShowToolbar(325, 1, TRUE);
    EXPECT_EQ(frame->m_nLastShownToolbar, 325);
    // The idle update overrides both earlier calls: without a document it brings back toolbar 128,
    // which HideAllToolbars hid, and hides 325, which was shown explicitly.
    frame->OnIdleUpdateCmdUI();
    EXPECT_TRUE(frame->FindToolbar(128)->isVisible());
    EXPECT_FALSE(frame->FindToolbar(325)->isVisible());
}

TEST_F(FrameTest, ShowToolbarCodes)
{
    // The first pair of flags is the state before the call and the second pair the state after it.
    // Remembered is the profile value, visible the widget.
    struct Case
    {
        int code;
        bool remembered, visible;
        bool expectRemembered, expectVisible;
    };
    // Codes 1 and 2 show the toolbar and 0 hides it, and the profile value follows the result.
    // Code -2 applies the remembered value: remembered but hidden becomes visible, visible but not
    // remembered becomes hidden. Code -1 toggles by what is on screen, so a hidden toolbar is
    // shown even if it was already remembered as shown. Codes 7 and -3 show and hide without
    // touching the profile value.
    const Case cases[] = {
        {1, false, false, true, true},   {2, true, true, false, true},   {-2, true, false, true, true},
        {-2, false, true, false, false}, {-1, false, false, true, true}, {-1, true, false, true, true},
        {-1, true, true, false, false},  {0, true, true, false, false},  {-3, true, true, true, false},
        {7, false, false, false, true},
    };
    CToolBarEx* bar = frame->FindToolbar(294);
    for (const Case& c : cases)
    {
        SetToolbarShown(294, c.remembered ? 1 : 0);
        // Codes 7 and -3 leave the value written just above alone, so the two starting flags can
        // be set independently. Codes 1 or 0 here would overwrite it.
        frame->ShowToolbar(294, c.visible ? 7 : -3, FALSE);
        ASSERT_EQ(bar->isVisible(), c.visible);
        frame->ShowToolbar(294, c.code, FALSE);
        EXPECT_EQ(GetToolbarShown(294) != 0, c.expectRemembered) << "code " << c.code;
        EXPECT_EQ(bar->isVisible(), c.expectVisible) << "code " << c.code;
    }
}

TEST_F(FrameTest, UserHideIsRememberedFrameHideIsNot)
{
    frame->ShowToolbar(278, 1, TRUE);
    frame->ShowToolbar(278, -3, TRUE);
    EXPECT_EQ(GetToolbarShown(278), 1);
    frame->ShowToolbar(278, 1, TRUE);
    // Hiding the widget directly, without ShowToolbar, counts as the user's choice and clears the
    // remembered value, whereas code -3 above kept it at 1.
    frame->FindToolbar(278)->hide();
    EXPECT_EQ(GetToolbarShown(278), 0);
    // GetToolbar is more than a lookup: it also shows the toolbar and remembers it as shown.
    // FindToolbar has no such effect, which is why the other checks use it.
    EXPECT_EQ(frame->GetToolbar(278), frame->FindToolbar(278));
    EXPECT_EQ(GetToolbarShown(278), 1);
    EXPECT_TRUE(frame->FindToolbar(278)->isVisible());
}

TEST_F(FrameTest, ControlsHideOnVerticalDocking)
{
    CToolBarEx* format = frame->FindToolbar(325);
    frame->ShowToolbar(325, 1, TRUE);
    frame->addToolBar(Qt::LeftToolBarArea, format);
    // Moving the toolbar leaves layout work in the event queue; the combo's visibility is read
    // after that has run.
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->m_toolbarCombos[0]->isVisible());
    frame->addToolBar(Qt::TopToolBarArea, format);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->m_toolbarCombos[0]->isVisible());
}

TEST_F(FrameTest, LayoutAndToolbarOptionsSurviveARestart)
{
    // A fresh profile holds no saved layout, so the first start reports 1. The restart below finds
    // one and reports 0.
    EXPECT_EQ(frame->m_bFirstLayout, 1);
    frame->FindToolbar(128)->SetTextOptions(1);
    frame->FindToolbar(128)->SaveState();
    // The name is copied now because the toolbar is destroyed together with the application.
    CString value = frame->FindToolbar(128)->m_strRegValue;
    app->ExitInstance();
    app.reset();
    FlushPrivateProfileCache();
    EXPECT_EQ(CRegistryProfile::GetProfileInt("HollamToolBarV1", "Bars", 0), 1);
    EXPECT_EQ(CRegistryProfile::GetProfileInt("TarnelToolBarV1", "Bars", 0), 1);

    // The value names go on counting in this process, so the saved layout is moved to the
    // name the next frame's first toolbar reads.
    std::vector<BYTE> saved;
    ASSERT_TRUE(CRegistryProfile::GetProfileBinary("Settings", value, saved));
    // The counter holds the number last given out: at 12, the next toolbar made is ToolBarEx13.
    // This must be read before MakeApp and InitInstance create further toolbars.
    CString next = FormatString("ToolBarEx%d", CToolBarEx::InstanceCounter() + 1);
    CRegistryProfile::WriteProfileBinary("Settings", next, saved.data(), static_cast<UINT>(saved.size()));
    app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    frame = app->GetMainFrame();
    EXPECT_EQ(frame->m_bFirstLayout, 0);
    EXPECT_EQ(frame->FindToolbar(128)->m_nTextOptions, 1);
    // The restored number must also reach Qt: option 1 means text beside the icon.
    EXPECT_EQ(frame->FindToolbar(128)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
}

TEST_F(FrameTest, SettingsCommandsToggleTheirValues)
{
    // The resolution commands behave as a group, so choosing one unchecks the other. The commands
    // below are independent switches, and a second trigger undoes the first.
    frame->GetCommandAction(ID_RESOLUTION_HIGH)->trigger();
    EXPECT_EQ(g_nRisoluzionePreview3D, 3);
    EXPECT_TRUE(frame->GetCommandAction(ID_RESOLUTION_HIGH)->isChecked());
    EXPECT_FALSE(frame->GetCommandAction(ID_RESOLUTION_NORMAL)->isChecked());
    frame->GetCommandAction(ID_DISABLE_3D)->trigger();
    EXPECT_EQ(g_bDisabilita3D, 1);
    frame->GetCommandAction(ID_DISABLE_3D)->trigger();
    EXPECT_EQ(g_bDisabilita3D, 0);
    frame->GetCommandAction(ID_LIMIT_DIALOG_SIZE)->trigger();
    EXPECT_TRUE(g_bLimitDialogSize);
    EXPECT_TRUE(frame->GetCommandAction(ID_LIMIT_DIALOG_SIZE)->isChecked());
}

TEST_F(FrameTest, TabsShowFromTwoDocumentsAndFollowTitles)
{
    CMDITabBar* tabs = frame->GetTabBar();
    auto* one = frame->GetMdiArea()->addSubWindow(new QLabel("one"));
    one->setWindowTitle("Drawing1");
    one->show();
    // The tab bar is brought up to date by this call, so it follows each change of windows or
    // titles before the tabs are checked.
    frame->OnUpdateFrameTitle();
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_FALSE(tabs->isVisible());
    auto* two = frame->GetMdiArea()->addSubWindow(new QLabel("two"));
    two->setWindowTitle("Drawing2");
    two->show();
    frame->OnUpdateFrameTitle();
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_TRUE(tabs->isVisible());
    one->setWindowTitle("Renamed.tn1");
    frame->OnUpdateFrameTitle();
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    EXPECT_TRUE(titles.contains("Renamed.tn1"));
    // The tab is looked up by its title, so the test does not depend on tab order. Selecting a tab
    // must activate the matching subwindow.
    tabs->setCurrentIndex(titles.indexOf("Renamed.tn1"));
    EXPECT_EQ(frame->GetMdiArea()->activeSubWindow(), one);
    frame->GetMdiArea()->closeAllSubWindows();
    frame->OnUpdateFrameTitle();
    EXPECT_EQ(tabs->count(), 0);
}

TEST_F(FrameTest, StatusBarPanesAndTheirControls)
{
    CMultiPaneStatusBar* bar = frame->GetStatusBar();
    EXPECT_EQ(bar->GetCount(), 1);
    EXPECT_FALSE(bar->RemovePane(0));
    // AddPane takes an id and a position. With two panes present, id 100 is refused as a
    // duplicate, and id 101 is refused at 3, past the end, and at -1. Inserting 101 at 1 then
    // pushes 100 from 1 to 2.
    EXPECT_TRUE(bar->AddPane(100, 1));
    EXPECT_FALSE(bar->AddPane(100, 2));
    EXPECT_FALSE(bar->AddPane(101, 3));
    EXPECT_FALSE(bar->AddPane(101, -1));
    EXPECT_TRUE(bar->AddPane(101, 1));
    EXPECT_EQ(bar->CommandToIndex(101), 1);
    EXPECT_EQ(bar->CommandToIndex(100), 2);

    // The last argument of AddPaneControl decides ownership. With TRUE the bar deletes the control
    // along with its pane, which the QPointer shows by turning null. With FALSE the control stays
    // with its unique_ptr, so removal just hides it and takes it out of the bar.
    QPointer<QLabel> owned = new QLabel("owned");
    auto kept = std::make_unique<QLabel>("kept");
    EXPECT_TRUE(bar->AddPaneControl(owned, 100, TRUE));
    EXPECT_TRUE(bar->AddPaneControl(kept.get(), 101, FALSE));
    QLabel stray;
    EXPECT_FALSE(bar->AddPaneControl(&stray, 555, TRUE));

    CPaneInfo info;
    ASSERT_TRUE(bar->GetPaneInfoEx(1, &info));
    // Index 1 is pane 101 after the insertion above, so disabling the pane must disable kept, the
    // control placed in it.
    info.style = SBPS_DISABLED;
    info.width = 60;
    info.text = "X: 10";
    EXPECT_TRUE(bar->SetPaneInfoEx(1, info));
    EXPECT_FALSE(kept->isEnabled());
    EXPECT_FALSE(bar->SetPaneInfoEx(9, info));
    EXPECT_FALSE(bar->GetPaneInfoEx(9, &info));

    frame->RemoveExtraStatusPanes();
    EXPECT_EQ(bar->GetCount(), 1);
    EXPECT_TRUE(owned.isNull());
    EXPECT_FALSE(kept->isVisible());
    EXPECT_EQ(kept->parent(), nullptr);
}

TEST_F(FrameTest, HandedFileOpensOnlyWhenItIsARegularFile)
{
    std::vector<std::string> opened;
    // The replacement records the path instead of opening a document, so what arrives here is
    // exactly what the frame let through.
    ShellSeams().openDocument = [&opened](const CString& path, int)
    {
        opened.push_back(path.GetString());
        return true;
    };
    std::string file = m_dir.file("part.tn2");
    WriteWholeFile(file, "x");
    frame->OnFileHanded(file.c_str());
    // A folder, a missing file and a device are each dropped without reaching the seam.
    frame->OnFileHanded(m_dir.path().c_str());
    frame->OnFileHanded(m_dir.file("gone.tn1").c_str());
    frame->OnFileHanded("/dev/null");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], file);
}

TEST_F(FrameTest, ScreenshotsOfTheFrameAndTheStartPanel)
{
    frame->showNormal();
    frame->resize(1024, 700);
    // Lets the new size reach the child widgets before the frame is drawn into the picture.
    QCoreApplication::processEvents();
    QImage shot = frame->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(ArtifactsFolder() + "shell_main_frame.png")));
    QWidget* client = frame->GetMdiArea()->viewport();
    QImage panel = client->grab().toImage();
    EXPECT_TRUE(panel.save(QString::fromStdString(ArtifactsFolder() + "shell_start_panel.png")));
    // The panel's dark blue fills the empty area.
    EXPECT_EQ(panel.pixelColor(5, 5), QColor(1, 88, 129));
}
