#pragma once
// CHollamApp: the one application object of Hollam. It guards the single running instance,
// chooses the language, prepares the folders of the installation, the user's documents
// and application data, seeds and loads the shared tables, creates and shows the main
// frame, and at exit saves the options and the "Settings" section. It also answers the
// commands that belong to no document and owns the hand-offs to other programs.
//
// The start-up steps are public so that a test can run them one by one against a
// temporary home; InitInstance runs them all in order.
// Qt first: moc cannot read <compare> unless a Qt header came before it.
#include <QObject>

#include "controls/PrintSetupDlg.h"
#include "core/Globals.h"
#include "core/RectD.h"
#include "nesting/CamJobSettings.h"
#include "platform/afx/Array.h"
#include "platform/afx/String.h"
#include "platform/win/SharedMemory.h"
#include "shell/InstanceGuard.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class CGVKCurves;
class CMainFrame;
class CMioMemFile;
class CFontRatioCache;
class QPrinter;
class CPrinterList;
class CPrinterSettingsRecord;

inline constexpr const char* kInstanceGuardName = "hollamCam";
inline constexpr const char* kRegistryKey = "TarnelTeam software";
inline constexpr const char* kProfileName = "hollamCam";
inline constexpr const char* kSimulatorMapping = "ClipboardTarnelSim";
inline constexpr const char* kSimulatorExe = "Brolux";

// Commands of the application.
enum : UINT
{
    ID_FILE_NEW_CAD = 32797,
    ID_FILE_NEW_CAM = 34090,
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_PRINT_SETUP = 57606,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_CRASH_RECOVERY = 33809,
    ID_HELP_MANUAL = 34075,
    ID_LANGUAGE_ITALIAN = 32888,
    ID_LANGUAGE_ENGLISH = 32889,
    ID_LANGUAGE_GERMAN = 34274,
    ID_LANGUAGE_FRENCH = 34275,
    ID_LANGUAGE_SPANISH = 34276,
    ID_LANGUAGE_PORTUGUESE = 34277,
};

// The "Settings" values of the program INI.
extern int g_bDisabilita3D;
extern int g_bWindowsNT;
extern char g_cDecimalSeparator;
extern char g_cAlternateSeparator;
extern int g_MainWindowNotRestored;

// Per-language values of the start-up.
struct LanguageInfo
{
    const char* contextHelpFile;
    const char* popupFile;
    const char* dateFormat;
    const char* suffix;
    const char* mainHelpFile;
};
// The row of a language code; a code outside 0..5 gives empty texts.
LanguageInfo GetLanguageInfo(int code);

class CHollamApp : public QObject
{
    Q_OBJECT
public:
    CHollamApp();
    ~CHollamApp() override;

    static CHollamApp* Instance() { return c_pApp; }

    // TRUE to run the message loop, FALSE to end the process.
    virtual BOOL InitInstance();
    virtual int ExitInstance();

    // Start-up steps, in the order InitInstance runs them.
    CInstanceGuard::Result AcquireInstanceGuard();
    // Tells the user once when the profile's folder cannot be written (or the guard cannot
    // be taken there).
    void CheckSettingsFolder(bool guardUnavailable);
    void ReadLanguage();
    void ApplyLanguage();
    void ResolveUserFolders();
    bool CreateMainFrame();
    // Fills the shell's document seams with the CAD document template.
    void InstallDocumentTemplates();
    void RecordInstallation();
    void LoadOptions();
    void PrepareWorkingFolders();
    void LoadTables();
    void ShowMainFrame();
    // The seams of the preview windows and the print settings.
    void InstallPreviewSeams();

    // Commands.
    bool OnCommand(UINT id);
    // Enabled and checked state of a language command.
    bool IsLanguageCommandEnabled(UINT id) const;
    bool IsLanguageCommandChecked(UINT id) const;
    void OnFileNewCad();
    void OnFileNewCam();
    void OnFileOpen();
    // The class library's chooser over both templates.
    void OnFileNew();
    // The print set-up over the application's printer.
    void OnFilePrintSetup();
    void PrintSetup();
    QPrinter* GetPrinter();
    // Makes the stored printer the application's printer: the current one when it has the
    // same name (only its settings are copied), else the printer of that name built anew.
    // Messages 63869 and 63870 only with report 1; on failure the printer stays as it was.
    BOOL SelectPrinter(const CPrinterSettingsRecord& wanted, BOOL report);
    // The application's printer as a stored record; false without a printer choice.
    bool GetPrinterDefaults(CPrinterSettingsRecord* out);
    // The printable page of the application's printer, millimetres.
    bool GetPrintablePage(double* width, double* height);
    // Drops the printer choice: the default printer next time.
    void ResetPrinter();
    void OnAppAbout();
    void OnCrashRecovery();
    void OnHelpManual();
    bool NewDocument(int n);
    bool OpenWithTemplate(const CString& path, int n);
    bool OpenDocumentFile(const CString& path) { return OpenWithTemplate(path, 0); }
    void OpenCadHandover(const CString& name, CGVKCurves* curves, const CString& text, const CRectD* rect);
    void OpenCamHandover(const CString& name, CGVKCurves* curves, const CCamJobSettings& settings);
    void SwitchLanguage(int code);

    void WinHelp(DWORD data, UINT command);
    void GetHelpTopic(UINT helpId);
    void ShowHelpPage(const CString& page);

    // Simulator hand-off: the memory file's bytes behind their size word in the named
    // shared memory, then the simulator started. Nonzero when the process started.
    int Run3DViewer(CMioMemFile* file, const char* mappingName, const char* exeName);
    void HoldSharedMapping(std::unique_ptr<CSharedMemory> mapping);
    void CloseSharedMappings();
    int HeldMappingCount() const { return static_cast<int>(m_heldMappings.size()); }
    bool IsReleaseTimerActive() const { return m_releaseTimer.isActive(); }

    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    // Set when the language switch wants a new instance once this one has ended.
    bool WantsRestart() const { return m_bRestartAfterExit; }
    CString GetExecutablePath() const;

    // The program folder; tests point it at a prepared installation before InitInstance.
    CString m_strProgramFolder;

    int m_nOpenViews = 0;
    int m_nLanguage = 0;
    bool m_bLanguageLibrary = false;
    CString m_strLanguageSuffix;
    CGVKCurves* m_pHandoverCurves = nullptr;
    double m_dNewDrawingWidth = 0.0;
    double m_dNewDrawingHeight = 0.0;
    CString m_strHandoverName;
    // The folder of the last file chosen in the Open dialog.
    CString m_strLastOpenFolder;
    CString m_strHandoverText;
    CRectD m_rcHandoverSheet;
    // The wizard sheet's values of the CAM hand-over; only with a container in the slot.
    CCamJobSettings m_HandoverCamSettings;
    CGVKCurves* m_pHandoverCamCurves = nullptr;
    int m_bMainWindowShown = 0;
    CInstanceGuard m_instanceGuard;
    CString m_strExePath;
    CString m_strHelpFilePath;

protected:
    // The Language dialog of the first start; returns the chosen code.
    virtual int AskLanguage();
    // The file chooser of the crash recovery, starting in the folder; empty when cancelled.
    virtual CString ChooseBackupFile(const CString& folder);
    // The Open dialog, starting in the folder; empty when cancelled.
    virtual CString ChooseFileToOpen(const CString& folder);
    // The "New" chooser: the template number (1 CAD, 2 CAM), 0 when cancelled.
    virtual int ChooseNewTemplate();
    // The printers the set-up offers.
    virtual std::vector<CPrinterChoice> GetInstalledPrinters();
    // The printers the printer selection looks names up in.
    virtual std::unique_ptr<CPrinterList> MakePrinterList();
    // The print set-up dialog over the printers (at least one); true when its choice was
    // taken into the printer.
    virtual bool RunPrintSetupDialog(QPrinter& printer, const std::vector<CPrinterChoice>& printers);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CopySeedFile(const char* name, bool overwrite);

    static CHollamApp* c_pApp;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::unique_ptr<QPrinter> m_pPrinter;
    std::vector<std::unique_ptr<CSharedMemory>> m_heldMappings;
    QTimer m_releaseTimer;
    CString m_strContextHelpName;
    CString m_strMainHelpName;
    // The start told that the data folder cannot be written.
    bool m_bUserDataFolderTold = false;
    // The folder made for the error log when the documents folder cannot take it.
    CString m_strPrivateTempFolder;
    bool m_bRestartAfterExit = false;
    bool m_bExited = false;
};
