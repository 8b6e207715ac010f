// Pictures of the shell's windows for a person to look at (written under the artifacts
// folder, not compared).
#include "ModalRun.h"
#include "TempDir.h"

#include "controls/DialProgress.h"
#include "controls/DialUnitaMisuraWnd.h"
#include "controls/DialWorking.h"
#include "controls/LoadingProgressDlg.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "shell/DialAbout.h"
#include "shell/DialLanguage.h"
#include "shell/SplashWindow.h"
#include "shell/StartPanel.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace
{
void Save(QWidget* w, const char* name)
{
    QString path = QString::fromStdString(ArtifactsFolder() + name);
    EXPECT_TRUE(w->grab().save(path, "PNG")) << name;
}

template <class D> void SaveModal(D& dialog, const char* name)
{
    RunModal(dialog,
             [&]
             {
                 Save(&dialog, name);
                 QTest::keyClick(&dialog, Qt::Key_Escape);
             });
}

TEST(ShellScreenshots, Windows)
{
    TempDir dir;
    g_strUserDataFolder = dir.path().c_str();
    g_strProgramFolder = dir.path().c_str();

    CSplashWindow::EnableSplashScreen(TRUE);
    CSplashWindow::ShowSplashScreen();
    ASSERT_NE(CSplashWindow::GetSplash(), nullptr);
    Save(CSplashWindow::GetSplash(), "shell_splash.png");
    CSplashWindow::HideSplashScreen();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QMdiArea area;
    area.resize(1000, 650);
    CStartPanel panel;
    panel.Attach(&area);
    area.show();
    Save(&area, "shell_start_panel.png");

    CDialAbout about;
    SaveModal(about, "shell_about.png");
    CDialLanguage language;
    SaveModal(language, "shell_language.png");
    CDialUnitaMisura unit;
    CDialUnitaMisuraWnd unitDialog(unit);
    SaveModal(unitDialog, "shell_units.png");

    int stop = 0;
    QWidget* noParent = nullptr;
    CDialWorking working(&stop, noParent, 63226, 0);
    working.SetProgress(3, 7);
    Save(&working, "shell_working.png");
    CDialProgress progress("Building the formers...", nullptr);
    progress.SetProgress(2, 3);
    Save(&progress, "shell_progress.png");
    progress.Close();
    CLoadingProgressDlg loading(0, TRUE);
    loading.Create();
    loading.SetPos(35);
    Save(&loading, "shell_loading.png");

    g_strUserDataFolder.Empty();
    g_strProgramFolder.Empty();
}
} // namespace
