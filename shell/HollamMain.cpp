/*
 * Runs the process from the first Qt object to the exit code. RunHollam installs loaders, dialogs
 * and hand-over callbacks, lets CHollamApp start up, runs the message loop and then calls
 * ExitInstance. The hooks go in before InitInstance, so they are in place for whatever the
 * start-up opens. With HOLLAM_QUIT_WHEN_SHOWN set, the projects manager hook is left out and the
 * loop is told to quit as soon as it runs.
 */
#include "shell/HollamMain.h"

#include "cadeditor/DialInputAttributes.h"
#include "cadeditor/DialSelectSymbol.h"
#include "core/CrashReport.h"
#include "dxf/DxfImport.h"
#include "exportwizards/ExportCamWizardSheet.h"
#include "exportwizards/ExportWizardSheet.h"
#include "partdialogs/DialInitialFormers.h"
#include "partdialogs/DialWeight.h"
#include "platform/gl3d/D3DFramework.h"
#include "scene3d/DialPreview3D.h"
#include "shapeeditors/ShapeEditors.h"
#include "shell/HollamApp.h"
#include "shell/ShellSeams.h"
#include "shell/SplashWindow.h"
#include "wizard/DialProjectName.h"
#include "wizard/DialProjectsManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <cstdio>

void InstallProgramDialogs()
{
    InstallInsertAttributeDialog();
    InstallSymbolPickers();
    DxfRegisterDrawingSeam();
    InstallProjectNameDialog();
    InstallInitialFormersDialog();
    InstallShapeEditorDialogs();
    InstallWeightDialog();
    InstallPreview3DDialog();
    ProjectsManagerSeams().runDrawExport = RunDrawExportWizard;
    ProjectsManagerSeams().runCutting = RunCamCuttingWizard;
}

int RunHollam(int argc, char** argv)
{
    // Started before QApplication is built, so the reported time includes Qt's own start-up.
    QElapsedTimer clock;
    clock.start();
    QApplication qapp(argc, argv);
    // Closing the last window does not end the loop by itself; something must call quit, or exec
    // never returns and ExitInstance is not reached.
    qapp.setQuitOnLastWindowClosed(false);
    InstallStyleLibraryLoader();
    InstallOsMarkerLoader();
    InstallCommandFileLoaders();
    InstallProgramDialogs();
    // The start-up measurement ends at the frame, before the manager would wait for the user.
    if (!qEnvironmentVariableIsSet("HOLLAM_QUIT_WHEN_SHOWN"))
        ShellSeams().runProjectsManager = [](QWidget* parent)
        {
            CSplashWindow::HideSplashScreen();
            RunProjectsManager(parent);
        };
    CD3DFramework::SetDisableSwitch(&g_bDisabilita3D);
    CHollamApp app;
    app.InstallDocumentTemplates();
    // Both hand-over callbacks hold app by reference, so they may be called only while this
    // function's app object lives.
    SetCamDrawingHandover([&app](const CString& name, CGVKCurves* curves, const CCamJobSettings& settings)
                          { app.OpenCamHandover(name, curves, settings); });
    SetCadDrawingHandover([&app](const CString& title, CGVKCurves* curves, const CString& image,
                                 const CRectD* rect) { app.OpenCadHandover(title, curves, image, rect); });
    // A refused start returns 0 like a normal end, and skips the loop, ExitInstance and the
    // restart.
    if (!app.InitInstance())
        return 0;
    InstallCrashHandlers();
    OfferRestartAfterCrash([&app](const CString& path) { app.OpenDocumentFile(path); });
    // Measuring start-up (bench/startup): report once the frame is shown, then end.
    if (qEnvironmentVariableIsSet("HOLLAM_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &qapp,
                           [&clock]
                           {
                               std::printf("frame shown after %lld ms\n",
                                           static_cast<long long>(clock.elapsed()));
                               std::fflush(stdout);
                               QCoreApplication::quit();
                           });
    int result = qapp.exec();
    app.ExitInstance();
    // The language switch: this instance has given up its guard, the new one takes it.
    if (app.WantsRestart())
        QProcess::startDetached(app.GetExecutablePath().ToQString(), {});
    return result;
}
