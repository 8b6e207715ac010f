/*
 * Starts, runs and shuts down the program: it holds the single-instance guard, picks the language,
 * prepares the user's folders, builds the main frame and answers the application-wide commands.
 * Much of the work goes through seams, tables of callbacks that other modules call or fill; the
 * ones installed here capture the application object, so their lifetime is tied to it.
 * InitInstance runs its steps in a fixed order, since later steps read folders, strings and
 * settings that earlier ones set, and ExitInstance undoes them. New CAD and CAM documents collect
 * their content from hand-over slots that are filled just before the document is made. One
 * QPrinter is shared by the print commands, and drawings reach the 3D simulator through a shared
 * memory block held for a few seconds.
 */
#include "shell/HollamApp.h"
#include "cadeditor/CadDocTemplate.h"
#include "cadeditor/CadPrintHooks.h"
#include "cadeditor/CadSnapSeams.h"
#include "cadeditor/ChildFrameCad.h"
#include "cadeditor/DocCad.h"
#include "cadeditor/SnapBar.h"
#include "cadeditor/ViewCad.h"
#include "camview/CamDocTemplate.h"
#include "camview/CamViewCommands.h"
#include "camview/ChildFrameCam.h"
#include "camview/DocCam.h"
#include "camview/SnapBarCam.h"
#include "camview/ViewCam.h"
#include "drawgeom/GeosConversion.h"
#include "drawing/DrawingHandover.h"
#include "drawing/GVKCurves.h"

#include "cadeditor/DialInput.h"
#include "controls/HelpTopics.h"
#include "controls/ModelWindows.h"
#include "controls/PrintSeams.h"
#include "controls/PrinterList.h"
#include "controls/ViewerSeams.h"
#include "core/CrashReport.h"
#include "core/DialUnitaMisura.h"
#include "core/FileHelpers.h"
#include "core/FontRatioCache.h"
#include "core/GeosContext.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/MioMemFile.h"
#include "core/Opzioni.h"
#include "core/SimulationData.h"
#include "drawgeom/PrintArea.h"
#include "geokernel/GeoTolerance.h"
#include "platform/ui/Help.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/WaitCursor.h"
#include "platform/win/KnownFolders.h"
#include "platform/win/PrivateProfile.h"
#include "platform/win/RegistryProfile.h"
#include "shell/DialAbout.h"
#include "shell/DialLanguage.h"
#include "shell/InstanceLink.h"
#include "shell/MainFrame.h"
#include "shell/NewTypeDlg.h"
#include "shell/ProgramInfo.h"
#include "shell/SampleProjects.h"
#include "shell/ShellSeams.h"
#include "shell/SplashWindow.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QToolBar>
#include <QUrl>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

// 0 is only the starting value: LoadTables replaces it with DISABILITA_3D from the program INI
// when that key exists, and ExitInstance writes it back.
int g_bDisabilita3D = 0;
int g_bWindowsNT = 0;
// Both separators are worked out again in LoadTables once the C locale is set; these values hold
// until then.
char g_cDecimalSeparator = '.';
char g_cAlternateSeparator = ',';
int g_MainWindowNotRestored = 0;

// Set by the constructor. The destructor compares it with itself before it resets the seams, so an
// older object does not undo what a newer one installed.
CHollamApp* CHollamApp::c_pApp = nullptr;

namespace
{
// The row number is the language code kept in the profile as CodLingua, so rows must not be moved
// or inserted: saved codes would then mean another language. Only English (row 1) has an empty
// suffix and a main help file, and GetHelpTopic and ShowHelpPage rely on both.
const LanguageInfo kLanguages[] = {
    {"cshelp_it.chm", "cshelp_it.txt", "%d %B %Y", "_it", ""},
    {"cshelp.chm", "cshelp.txt", "%B %d, %Y ", "", "hollam_help.chm"},
    {"cshelp_de.chm", "cshelp_de.txt", "%d %B %Y", "_de", ""},
    {"cshelp_fr.chm", "cshelp_fr.txt", "%d %B %Y", "_fr", ""},
    {"cshelp_es.chm", "cshelp_es.txt", "%d %B %Y", "_es", ""},
    {"cshelp_pt.chm", "cshelp_pt.txt", "%d %B %Y", "_pt", ""},
};

// Same order as kLanguages, because the position found here is used directly as the language code.
const UINT kLanguageCommands[] = {ID_LANGUAGE_ITALIAN, ID_LANGUAGE_ENGLISH, ID_LANGUAGE_GERMAN,
                                  ID_LANGUAGE_FRENCH,  ID_LANGUAGE_SPANISH, ID_LANGUAGE_PORTUGUESE};

// Gives the language code of a menu command, or -1 when the command is not a language command;
// OnCommand uses the -1 to tell that the command is not its own.
int LanguageOfCommand(UINT id)
{
    for (int i = 0; i < 6; ++i)
        if (kLanguageCommands[i] == id)
            return i;
    return -1;
}

// True when the folder was made now; false when it existed or cannot be made.
bool CreateFolderIfMissing(const CString& folder)
{
    // The result separates "made now" from "was there", which PrepareWorkingFolders needs to fill
    // a library folder once only. Errors go into ec, which is dropped: a folder that cannot be
    // made gives false, not an exception.
    std::error_code ec;
    if (folder.IsEmpty() || fs::exists(folder.GetString(), ec))
        return false;
    return fs::create_directories(folder.GetString(), ec);
}

bool IsFolder(const CString& folder)
{
    // With the error_code overload a path that cannot be examined counts as no folder instead of
    // throwing.
    std::error_code ec;
    return fs::is_directory(folder.GetString(), ec);
}

// Why nothing can be written in the folder (made when missing); empty when a file can.
CString FolderWriteProblem(const CString& folder)
{
    // Tests by really creating a file, because permission bits alone do not tell about a read-only
    // or full disk. The folder name must end in '/', since the probe's name is appended to it
    // directly. A missing folder is created as a side effect.
    std::error_code ec;
    if (!fs::is_directory(folder.GetString(), ec) && !fs::create_directories(folder.GetString(), ec) && ec)
    {
        // What refused is the nearest folder that exists, not the one that is missing.
        fs::path parent = fs::path(folder.GetString()).parent_path();
        // A separate error code, so the climb does not overwrite the reason in ec that the message
        // reports.
        std::error_code ignored;
        // Climbs to the nearest existing folder. For "/data/HollamCam/" the first parent is
        // "/data/HollamCam", because of the trailing slash; it is missing, so the loop goes on to
        // "/data". The comparison with its own parent stops the loop at the root.
        while (parent.has_parent_path() && parent != parent.parent_path() && !fs::exists(parent, ignored))
            parent = parent.parent_path();
        std::string where = parent.string();
        // The message shows the folder with a closing slash; the root already has one and gets no
        // second.
        if (where.empty() || where.back() != '/')
            where += '/';
        return FormatString("it cannot be made in %s (%s)", where.c_str(), ec.message().c_str());
    }
    // mkstemp replaces the X's in this buffer with a name not yet in use, so no file of the user
    // can be overwritten; the same buffer then serves to delete the probe.
    std::string probe = std::string(folder.GetString()) + ".write-test-XXXXXX";
    int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return CString();
}

// A folder of this user alone under the system's temporary folder, for what must be
// written somewhere (the error log) when the documents folder cannot take it; empty when
// none can be made.
CString MakePrivateTempFolder()
{
    // mkdtemp makes the folder with a fresh name and access for its owner only. The result ends in
    // '/' like the other folder globals, because file names are appended to them without a
    // separator.
    std::error_code ec;
    fs::path system = fs::temp_directory_path(ec);
    if (ec)
        system = "/tmp";
    std::string pattern = (system / "HollamCam-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return CString();
    return CString(pattern.c_str()) + "/";
}

} // namespace

// A code outside 0 to 5 gives five empty strings rather than reading past the table, so callers
// need no check of their own.
LanguageInfo GetLanguageInfo(int code)
{
    if (code < 0 || code > 5)
        return {"", "", "", "", ""};
    return kLanguages[code];
}

CHollamApp::CHollamApp()
{
    c_pApp = this;
    m_strProgramFolder = GetModuleFolder();
    m_strExePath = GetModulePath();
    // One shot of five seconds, restarted by each HoldSharedMapping: the shared blocks are dropped
    // five seconds after the last hand-off.
    m_releaseTimer.setSingleShot(true);
    m_releaseTimer.setInterval(5000);
    connect(&m_releaseTimer, &QTimer::timeout, this, &CHollamApp::CloseSharedMappings);
    // Both handlers installed here capture this object; the destructor replaces them with empty
    // ones.
    SetWinHelpHandler([this](DWORD data, UINT command) { WinHelp(data, command); });
    // The reader builds a new record at each call, so it gives the members as they are when asked,
    // not as they were when it was installed.
    SetDrawingHandoverReader(
        [this]
        {
            CDrawingHandover handover;
            handover.imageFile = m_strHandoverText;
            handover.imageRect = m_rcHandoverSheet;
            handover.newWidth = m_dNewDrawingWidth;
            handover.newHeight = m_dNewDrawingHeight;
            return handover;
        });
}

CHollamApp::~CHollamApp()
{
    // After ExitInstance there is nothing left to give back here. Without it, after a refused
    // start, the guard must still be released or the name would stay taken as long as this
    // object's guard lives.
    if (!m_bExited)
    {
        // InitInstance refused to start: only what it took is given back.
        CloseSharedMappings();
        m_instanceGuard.Release();
    }
    // The QApplication may already be gone, or never have existed, when this object is destroyed.
    if (qApp)
        qApp->removeEventFilter(this);
    SetWinHelpHandler({});
    SetDrawingHandoverReader({});
    if (c_pApp == this)
    {
        // These seams hold lambdas that captured this object, so they go back to their defaults
        // before it disappears. When another application object has taken over c_pApp they are
        // left alone.
        ViewerSeams() = CViewerSeams();
        PrintSeams() = CPrintSeams();
        CamDocumentSeams().takeHandover = {};
        CamFrameSeams() = CCamFrameSeams();
        CamViewCommandSeams() = CCamViewCommandSeams();
    }
    // The global pointer is cleared before the frame it points to is deleted, so nothing run by
    // the frame's destructor finds a half-destroyed main window.
    AfxSetMainWnd(nullptr);
    m_pMainFrame.reset();
    if (c_pApp == this)
        c_pApp = nullptr;
}

CString CHollamApp::GetExecutablePath() const
{
    return m_strExePath;
}

// Connects the viewer and print modules to the application. Runs early in InitInstance, before a
// frame exists, so each lambda looks up what it needs when it is called.
void CHollamApp::InstallPreviewSeams()
{
    InstallViewerInputDialog();
    ViewerSeams().cadProgramAvailable = []
    {
        // A new link for each question, so the answer follows a CAD program that was started or
        // closed in the meantime.
        CInstanceLink link;
        return link.IsAvailable();
    };
    ViewerSeams().openInCadProgram = [](const CString& path)
    {
        CInstanceLink link;
        // Asked again here, because the other program may have ended since the command was
        // offered.
        if (link.IsAvailable())
            link.OpenInRunningInstance(path);
    };
    ViewerSeams().showHelpPage = [this](const CString& page) { ShowHelpPage(page); };
    PrintSeams().selectPrinter = [this](const CPrinterSettingsRecord& wanted, BOOL report)
    { return SelectPrinter(wanted, report); };
    PrintSeams().printSetup = [this] { PrintSetup(); };
    PrintSeams().getPrinterDefaults = [this](CPrinterSettingsRecord* out) { return GetPrinterDefaults(out); };
    PrintSeams().printablePage = [this](double* w, double* h) { return GetPrintablePage(w, h); };
    PrintSeams().resetPrinter = [this] { ResetPrinter(); };
}

// Returns FALSE when another instance holds the guard or the main frame cannot be made. In both
// cases ExitInstance has not set m_bExited, so the destructor gives the guard back.
BOOL CHollamApp::InitInstance()
{
    InstallModelWindows();
    InstallPreviewSeams();
    SetSimulatorHandoff([this](CMioMemFile* file, const char* mapping, const char* exe)
                        { return Run3DViewer(file, mapping, exe); });
    g_strProgramTitle = CString(kProgramName) + kProgramVersion;
    SetMessageBoxCaption(g_strProgramTitle);
    // Comes before anything that reads or writes the profile, which CheckSettingsFolder and
    // ReadLanguage do next.
    CRegistryProfile::SetRegistryKey(kRegistryKey, kProfileName);
    CInstanceGuard::Result guard = AcquireInstanceGuard();
    // Only a guard held elsewhere stops the start. When the guard is unavailable for another
    // reason the program goes on, and CheckSettingsFolder warns about it.
    if (guard == CInstanceGuard::Result::HeldElsewhere)
    {
        AfxMessageBox(64406, MB_ICONINFORMATION);
        return FALSE;
    }
    CheckSettingsFolder(guard == CInstanceGuard::Result::Unavailable);
    // Read before the splash screen, because on a first start this asks the user for the language
    // in a dialog.
    ReadLanguage();
    CSplashWindow::EnableSplashScreen(TRUE);
    CSplashWindow::ShowSplashScreen(nullptr);
    ApplyLanguage();

    g_strProgramFolder = m_strProgramFolder;
    g_strDocumentsFolder = m_strProgramFolder;
    g_strUserDataFolder = m_strProgramFolder;
    g_strExeName = QFileInfo(m_strExePath.ToQString()).completeBaseName().toUtf8().constData();
    // The user's folders come before the frame: the frame already writes the program INI,
    // which must not be the installation's seed copy.
    ResolveUserFolders();
    if (!CreateMainFrame())
        return FALSE;

    g_pUnitHelper = new CDialUnitaMisura(nullptr);
    if (ShellSeams().createDxfOptimizationDialog)
        ShellSeams().createDxfOptimizationDialog();
    g_bWindowsNT = 1;
    // Uses g_strExeName, set above. The next three steps depend on each other's order:
    // PrepareWorkingFolders sets folder names that LoadTables passes on, such as the user commands
    // folder.
    RecordInstallation();
    LoadOptions();
    PrepareWorkingFolders();
    LoadTables();
    // The command line opens nothing.
    ShowMainFrame();
    if (ShellSeams().runProjectsManager)
        ShellSeams().runProjectsManager(nullptr);
    return TRUE;
}

CInstanceGuard::Result CHollamApp::AcquireInstanceGuard()
{
    // Three outcomes: Acquired, HeldElsewhere, which ends the start, and Unavailable, with which
    // the start goes on but leaves the simulator mapping untouched, since it may belong to another
    // running instance.
    CInstanceGuard::Result result = m_instanceGuard.Acquire(kRegistryKey, kInstanceGuardName);
    // Only the instance holding the guard creates the simulator mapping, so one that is
    // there now was left by an instance that crashed and would refuse every hand-off.
    if (result == CInstanceGuard::Result::Acquired)
        CSharedMemory::Remove(kSimulatorMapping);
    return result;
}

// Tells the user at the start that settings cannot be kept, instead of letting each later save
// fail. Nothing is stopped: the program runs on after the warning.
void CHollamApp::CheckSettingsFolder(bool guardUnavailable)
{
    CString profile = CRegistryProfile::GetProfileFile();
    // Keeps everything up to and including the last slash, as FolderWriteProblem needs the folder
    // with its closing slash.
    CString folder = profile.Left(profile.ReverseFind('/') + 1);
    CString problem = FolderWriteProblem(folder);
    // A problem with the folder itself comes first; the guard's own reason is used only when the
    // folder can be written.
    if (problem.IsEmpty() && guardUnavailable)
        problem = m_instanceGuard.Problem();
    if (problem.IsEmpty())
        return;
    CString text = FormatString(LoadResString(65300).GetString(), folder.GetString(), problem.GetString());
    if (guardUnavailable)
        text += LoadResString(65301);
    AfxMessageBox(text, MB_ICONWARNING);
}

int CHollamApp::AskLanguage()
{
    // The result of DoModal is not looked at: however the dialog is closed, m_nIndex is taken as
    // the answer.
    CDialLanguage dialog(nullptr);
    dialog.DoModal();
    return dialog.m_nIndex;
}

void CHollamApp::ReadLanguage()
{
    // -1 stands for "never chosen" and leads to the question. The answer is written at once, so
    // the next start does not ask again.
    m_nLanguage = CRegistryProfile::GetProfileInt("Impostazioni", "CodLingua", -1);
    if (m_nLanguage < 0)
    {
        m_nLanguage = AskLanguage();
        CRegistryProfile::WriteProfileInt("Impostazioni", "CodLingua", m_nLanguage);
    }
}

// Spreads the language's row of kLanguages over the globals and members that use it. The help
// names set here are bare file names; LoadTables puts the program folder before them.
void CHollamApp::ApplyLanguage()
{
    LanguageInfo info = GetLanguageInfo(m_nLanguage);
    g_strContextHelpPopups = info.popupFile;
    g_strDateFormat = info.dateFormat;
    m_strLanguageSuffix = info.suffix;
    m_strContextHelpName = info.contextHelpFile;
    m_strMainHelpName = info.mainHelpFile;
    m_bLanguageLibrary = false;
    // English needs no string folder and is also what a code outside 0 to 5 gets.
    // m_bLanguageLibrary remembers that another language was really loaded, so ExitInstance knows
    // whether to go back to English.
    if (m_nLanguage >= 0 && m_nLanguage <= 5 && m_nLanguage != kLanguageEnglish)
        m_bLanguageLibrary = SelectStringTableLanguage(m_nLanguage, m_strProgramFolder + "strings/");
    else
        SelectStringTableLanguage(kLanguageEnglish);
}

// Finds the documents and application data folders and makes the program's own folders in them. A
// folder that exists but refuses writing is still used, after a warning; one that cannot be had
// leaves the program folder in place, and a warning follows only if that cannot be written either.
void CHollamApp::ResolveUserFolders()
{
    std::error_code ec;
    CString documents = GetKnownFolder(KnownFolder::Documents);
    fs::create_directories(documents.GetString(), ec);
    if (IsFolder(documents))
    {
        g_strDocumentsFolder = documents + "HollamCam/";
        CreateFolderIfMissing(g_strDocumentsFolder);
        if (CString problem = FolderWriteProblem(g_strDocumentsFolder); !problem.IsEmpty())
            AfxMessageBox(FormatString(LoadResString(65304).GetString(), g_strDocumentsFolder.GetString(),
                                       problem.GetString()),
                          MB_ICONWARNING);
    }
    else if (!documents.IsEmpty() && !FolderWriteProblem(m_strProgramFolder).IsEmpty())
    {
        // The program folder stands in, and it cannot be written either: the folder that
        // was wanted is told, with why it could not be made.
        const CString wanted = documents + "HollamCam/";
        AfxMessageBox(FormatString(LoadResString(65304).GetString(), wanted.GetString(),
                                   FolderWriteProblem(wanted).GetString()),
                      MB_ICONWARNING);
    }
    CString data = GetKnownFolder(KnownFolder::ApplicationData);
    fs::create_directories(data.GetString(), ec);
    if (IsFolder(data))
    {
        g_strUserDataFolder = data + "HollamCam/";
        CreateFolderIfMissing(g_strUserDataFolder);
        g_strSharedDataFolder = data + "TarnelShared/";
        CreateFolderIfMissing(g_strSharedDataFolder);
        // false keeps a file the user already has, so settings survive an update of the
        // installation; true, for the command catalogue, replaces the user's copy with the
        // installed one at every start.
        CopySeedFile(kProgramIniName, false);
        CopySeedFile("CadComm.cmd", true);
        CopySeedFile(kUnitsFileName, false);
        CopySeedFile("PSize.ini", false);
        if (CString problem = FolderWriteProblem(g_strUserDataFolder); !problem.IsEmpty())
        {
            // Remembered for two later decisions: LoadTables may read the command catalogue from
            // the installation, and ExitInstance does not try to save into a folder that still
            // refuses writing.
            m_bUserDataFolderTold = true;
            AfxMessageBox(FormatString(LoadResString(65302).GetString(), g_strUserDataFolder.GetString(),
                                       problem.GetString()),
                          MB_ICONWARNING);
        }
    }
    else if (!data.IsEmpty() && !FolderWriteProblem(m_strProgramFolder).IsEmpty())
    {
        m_bUserDataFolderTold = true;
        const CString wanted = data + "HollamCam/";
        AfxMessageBox(FormatString(LoadResString(65302).GetString(), wanted.GetString(),
                                   FolderWriteProblem(wanted).GetString()),
                      MB_ICONWARNING);
    }
}

// Copies one installed file into the user data folder. Every failure is silent: a missing source,
// a failed copy or a failed rename leaves the target as it was.
void CHollamApp::CopySeedFile(const char* name, bool overwrite)
{
    fs::path source = fs::path(m_strProgramFolder.GetString()) / name;
    fs::path target = fs::path(g_strUserDataFolder.GetString()) / name;
    std::error_code ec;
    if (!overwrite && fs::exists(target, ec))
        return;
    if (!fs::is_regular_file(source, ec))
        return;
    // Through a temporary copy, so a failed copy never leaves half a file.
    fs::path temp = target;
    // The temporary file lies beside the target, so the rename stays on one file system and
    // replaces the target in a single step.
    temp += ".tmp";
    if (!fs::copy_file(source, temp, fs::copy_options::overwrite_existing, ec))
    {
        fs::remove(temp, ec);
        return;
    }
    // Looks again after the copy, because a target made in the meantime would be replaced by the
    // rename.
    if (!overwrite && fs::exists(target, ec))
    {
        fs::remove(temp, ec);
        return;
    }
    fs::rename(temp, target, ec);
    if (ec)
        fs::remove(temp, ec);
}

bool CHollamApp::CreateMainFrame()
{
    // The frame becomes a member only after Create succeeds; on failure the local pointer deletes
    // it, and m_pMainFrame stays empty, which the other methods check for.
    auto frame = std::make_unique<CMainFrame>();
    if (!frame->Create())
        return false;
    m_pMainFrame = std::move(frame);
    AfxSetMainWnd(m_pMainFrame.get());
    // The guard is ours, so a socket left by a crashed instance can be replaced.
    m_pMainFrame->GetInstanceLinkServer()->Listen(kInstanceGuardName);
    // Installed on the application object, so eventFilter sees the events of every window and not
    // just the main frame's.
    if (qApp)
        qApp->installEventFilter(this);
    return true;
}

// Fills the seams through which frames, documents and views reach each other. The lambdas test
// m_pMainFrame at each call, since they can run before the frame is made or after ExitInstance has
// destroyed it.
void CHollamApp::InstallDocumentTemplates()
{
    // Template 1: CAD drawings (".tn1", DXF files imported); template 2: CAM projects (".tn2").
    ShellSeams().hasTemplate = [](int n) { return n == 1 || n == 2; };
    ShellSeams().newDocument = [this](int n)
    {
        if (!m_pMainFrame)
            return false;
        if (n == 2)
            return CCamDocTemplate::NewDocument(m_pMainFrame->GetMdiArea()) != nullptr;
        return n == 1 && CCadDocTemplate::NewDocument(m_pMainFrame->GetMdiArea()) != nullptr;
    };
    ShellSeams().openDocument = [this](const CString& path, int n)
    {
        if (!m_pMainFrame)
            return false;
        // Number 0 means "decide by the path": the CAM template is asked first, then the CAD one,
        // and a path that neither matches is refused with false. With 1 or 2 the template is
        // forced and the path is not tested.
        if (n == 2 || (n == 0 && CCamDocTemplate::Matches(path)))
            return CCamDocTemplate::OpenDocument(m_pMainFrame->GetMdiArea(), path) != nullptr;
        if (!(n == 1 || (n == 0 && CCadDocTemplate::Matches(path))))
            return false;
        return CCadDocTemplate::OpenDocument(m_pMainFrame->GetMdiArea(), path) != nullptr;
    };
    CCadDocumentSeams& doc = CadDocumentSeams();
    doc.takeHandover = [this](CString* name)
    {
        // Ownership of the curves passes to the new document through the unique_ptr. The slot is
        // emptied at once, so the curves are handed over once only; a later call returns null and
        // leaves the name alone, and that document starts blank.
        std::unique_ptr<CGVKCurves> curves(m_pHandoverCurves);
        m_pHandoverCurves = nullptr;
        if (curves && name)
            *name = m_strHandoverName;
        return curves;
    };
    doc.defaultSheetWidth = [this] { return m_dNewDrawingWidth; };
    doc.addToRecentFiles = [this](const CString& path)
    {
        if (m_pMainFrame)
            m_pMainFrame->AddToRecentFiles(path);
    };
    CamDocumentSeams().addToRecentFiles = doc.addToRecentFiles;
    CamDocumentSeams().takeHandover = [this](CString* name, CGVKCurves** curves, CCamJobSettings* settings)
    {
        // Returns false and writes nothing when the slot is empty. The curves travel as a raw
        // pointer that the caller takes over, and all three output pointers must be valid.
        if (!m_pHandoverCamCurves)
            return false;
        *name = m_strHandoverName;
        *curves = m_pHandoverCamCurves;
        *settings = m_HandoverCamSettings;
        m_pHandoverCamCurves = nullptr;
        return true;
    };
    doc.leaveFullScreen = [this]
    {
        if (m_pMainFrame)
            m_pMainFrame->LeaveFullScreen();
    };
    CadViewSeams().showHelpPage = [this](const CString& page) { ShowHelpPage(page); };
    InstallCadSnapSeams();
    CadFrameSeams().createSnapBar = [this](CViewCad* view) -> QWidget*
    {
        QToolBar* band = m_pMainFrame ? m_pMainFrame->GetBandBar() : nullptr;
        if (!band || !view)
            return nullptr;
        // The band is the bar's parent. In a QToolBar a widget is shown or hidden through the
        // action that addWidget returns, which is why visibility is set on the action and not on
        // the bar.
        auto* bar = new CSnapBar(view, band);
        band->addWidget(bar)->setVisible(true);
        return bar;
    };
    CadFrameSeams().removeSnapBar = [this](CViewCad*)
    {
        QToolBar* band = m_pMainFrame ? m_pMainFrame->FindBandBar() : nullptr;
        if (!band)
            return;
        // The views' pointers are cleared before the bars are deleted below, or they would point
        // to freed widgets. All bars in the band go, whichever view asked; a view that already
        // refers to another bar keeps that pointer.
        for (CSnapBar* bar : band->findChildren<CSnapBar*>())
            if (CViewCad* v = bar->GetView(); v && v->m_pSnapBar == bar)
                v->m_pSnapBar = nullptr;
        // Each bar goes with the action that holds it.
        for (QAction* a : band->actions())
        {
            // Deleting the action also deletes the widget that addWidget put in it.
            band->removeAction(a);
            delete a;
        }
    };
    CamFrameSeams().createSnapBar = [this](CViewCam* view) -> QWidget*
    {
        QToolBar* band = m_pMainFrame ? m_pMainFrame->GetBandBar() : nullptr;
        if (!band || !view)
            return nullptr;
        auto* bar = new CSnapBarCam(view, band);
        band->addWidget(bar)->setVisible(true);
        return bar;
    };
    CamFrameSeams().showToolbars = [this](const std::vector<UINT>& ids)
    {
        if (m_pMainFrame)
            m_pMainFrame->ShowCamToolbars(ids);
    };
    CamViewCommandSeams().runCommandWord = [](CViewCam* view, const CString& word)
    {
        if (view)
            view->RunCommandWord(word);
    };
    // Show toggles and remembers; customise only shows a hidden toolbar.
    CamViewCommandSeams().showToolbar = [this](UINT toolbar, int code)
    {
        if (!m_pMainFrame)
            return;
        if (code == 1)
            m_pMainFrame->GetToolbar(static_cast<int>(toolbar));
        else
            m_pMainFrame->ShowToolbar(static_cast<int>(toolbar), -1, TRUE);
    };
    CamFrameSeams().removeSnapBar = [this]
    {
        QToolBar* band = m_pMainFrame ? m_pMainFrame->FindBandBar() : nullptr;
        if (!band)
            return;
        for (QAction* a : band->actions())
        {
            band->removeAction(a);
            delete a;
        }
    };
    CadViewSeams().printSetup = [this] { PrintSetup(); };
    CadPrintHooks().printer = [this] { return GetPrinter(); };
    ShellSeams().printActiveDocument = [this]
    {
        QMdiArea* area = m_pMainFrame ? m_pMainFrame->GetMdiArea() : nullptr;
        // The cast gives null when there is no active window or when it is not a CAD window, such
        // as a CAM project; the command then does nothing.
        auto* frame = area ? qobject_cast<CChildFrameCad*>(area->activeSubWindow()) : nullptr;
        if (frame && frame->GetView())
            frame->GetView()->OnFilePrint();
    };
}

void CHollamApp::RecordInstallation()
{
    CRegistryProfile::WriteProfileString("Installazione", "Path", m_strProgramFolder);
    // The executable is recorded by its base name, without an extension, as InitInstance took it
    // from the path.
    CRegistryProfile::WriteProfileString("Installazione", "ExeFileName", m_strProgramFolder + g_strExeName);
}

void CHollamApp::LoadOptions()
{
    g_Opzioni.Load();
    // Set after Load, so whatever value was stored is replaced by 0.02 at every start.
    g_Opzioni.m_dTollUnits = 0.02;
}

// Names all working folders, makes them and fills them from the installation. It builds on the
// documents and user data folders, so ResolveUserFolders must have run. Files the user edits sit
// mostly under the documents folder; pictures, user commands and raster files sit under the user
// data folder.
void CHollamApp::PrepareWorkingFolders()
{
    const CString& docs = g_strDocumentsFolder;
    const CString& data = g_strUserDataFolder;
    const CString& program = m_strProgramFolder;
    g_strTempFolder = docs + "Temp/";
    g_strProjectWorkFolder = docs + "TempProject/";
    g_strProjectsFolder = docs + "Projects/";
    g_strOutlineTemplatesFolder = docs + "OutlineTemplates/";
    g_strPicsFolder = data + "Pics/";
    g_strImagesFolder = docs + "Images/";
    g_strUserCommandsFolder = data + "UserCommands/";
    g_strHtmlHelpFolder = program + "HtmlHelp/";
    g_strLinePatternsFolder = docs + "LinePatterns/";
    g_strHatchStylesFolder = docs + "HatchStyles/";
    g_strTextStylesFolder = docs + "TextStyles/";
    g_strDimensionStylesFolder = docs + "DimensionStyles/";
    g_strSymbolsFolder = docs + "Symbols/";
    g_strPostProcessorFolder = docs + "PostProcessor/";
    g_strToolsDBFolder = docs + "ToolsDB/";
    g_strRasterFolder = data + "Raster/";

    // Made first, because the check that follows decides where the error log goes. When the
    // private folder is taken instead, its name is kept in m_strPrivateTempFolder so ExitInstance
    // can remove it; if that fails too, the first name stays.
    CreateFolderIfMissing(g_strTempFolder);
    // The error log needs a folder it can be written to.
    if (!FolderWriteProblem(g_strTempFolder).IsEmpty())
        if (CString temp = MakePrivateTempFolder(); !temp.IsEmpty())
            g_strTempFolder = m_strPrivateTempFolder = temp;
    CreateFolderIfMissing(g_strProjectWorkFolder);
    CreateFolderIfMissing(g_strProjectsFolder);
    UnpackSampleProjects(program, g_strProjectsFolder);

    // Topped up at every start; the user's files are kept.
    const std::pair<const CString*, const char*> toppedUp[] = {
        {&g_strOutlineTemplatesFolder, "InstOutlineTemplates/"},
        {&g_strPicsFolder, "InstPics/"},
        {&g_strImagesFolder, "InstImages/"}};
    for (const auto& [folder, source] : toppedUp)
    {
        CreateFolderIfMissing(*folder);
        // An installation without the source folder is accepted: the user's folder is then made
        // but stays as it is.
        if (IsFolder(program + source))
            CopyFilesByPattern("*.*", program + source, *folder, 0);
    }
    CreateFolderIfMissing(g_strUserCommandsFolder);
    CreateFolderIfMissing(g_strHtmlHelpFolder);

    // Filled only when made now: a user's edits and deletions are never undone.
    struct Library
    {
        // Points to the global and not to a copy, so the table reads the folder names assigned
        // above.
        const CString* folder;
        const char* source;
        // An int and not a StyleLibrary, so that -1 can mark folders that are only copied; it is
        // cast back for the call.
        int library; // -1: nothing to load
    };
    const Library libraries[] = {
        {&g_strLinePatternsFolder, "LinePatterns/", static_cast<int>(StyleLibrary::LineTypes)},
        {&g_strHatchStylesFolder, "HatchStyles/", static_cast<int>(StyleLibrary::Hatches)},
        {&g_strTextStylesFolder, "TextStyles/", static_cast<int>(StyleLibrary::TextStyles)},
        {&g_strDimensionStylesFolder, "DimensionStyles/", static_cast<int>(StyleLibrary::DimensionStyles)},
        {&g_strSymbolsFolder, "Symbols/", static_cast<int>(StyleLibrary::Symbols)},
        {&g_strPostProcessorFolder, "InstPostProcessor/", -1},
        {&g_strToolsDBFolder, "InstToolsDB/", -1},
    };
    for (const Library& lib : libraries)
    {
        // The folder is created before the source is looked for, so it exists even when the
        // installation has nothing to copy. On the next start creation gives false and the copy is
        // skipped, though the library is still loaded.
        if (CreateFolderIfMissing(*lib.folder) && IsFolder(program + lib.source))
            CopyFilesByPattern("*.*", program + lib.source, *lib.folder, 0);
        if (lib.library < 0 || !ShellSeams().loadStyleLibrary)
            continue;
        // A folder that cannot be made leaves the installation's copy to read from.
        const CString from =
            IsFolder(*lib.folder) || !IsFolder(program + lib.source) ? *lib.folder : program + lib.source;
        // Three cases lead here: the user's folder exists and is used; it is missing and the
        // installation has one, which is used; both are missing and the user's path is passed on
        // all the same.
        ShellSeams().loadStyleLibrary(static_cast<StyleLibrary>(lib.library), from);
    }
    CreateFolderIfMissing(g_strRasterFolder);
}

// Loads what needs the final folders and language: fonts, markers, fixed strings, geometry
// settings, commands and INI values. A seam that nobody filled is skipped without a message.
void CHollamApp::LoadTables()
{
    g_strContextHelpFile = m_strProgramFolder + m_strContextHelpName;
    g_FontRatios.Load(g_strUserDataFolder + "FontsSizeK.txt");
    g_FontRatios.GetRatio("Arial");
    // Fixes the number format for the whole process, so values in files are written and read with
    // a point whatever the system's locale is.
    std::setlocale(LC_ALL, "C");
    char number[32];
    std::snprintf(number, sizeof number, "%.2f", 1.0);
    size_t length = std::strlen(number);
    // "%.2f" puts the separator third from the end: 1.0 gives "1.00", length 4, and number[1] is
    // '.', so the alternate becomes ','. A result shorter than three characters falls back to the
    // point.
    g_cDecimalSeparator = length >= 3 ? number[length - 3] : '.';
    g_cAlternateSeparator = g_cDecimalSeparator == '.' ? ',' : '.';

    if (ShellSeams().loadOsMarkers)
        ShellSeams().loadOsMarkers(m_strProgramFolder + "OSMarkers.dxf");
    g_strByLayer = LoadResString(63385);
    g_strByBlock = LoadResString(63386);
    g_strByBoundary = LoadResString(63387);
    g_strNoStyle = LoadResString(63404);
    g_strNone = LoadResString(63657);
    g_strBackgroundColor = LoadResString(63658);
    // For languages other than English the name is empty and this is just the program folder;
    // ShowHelpPage recognises that value and opens the start page.
    m_strHelpFilePath = m_strProgramFolder + m_strMainHelpName;

    GeoSetToleranceFactor(10000.0);
    GeoSetTolerance(1e-6);
    // The one GEOS context of the program; the geometry arrays build entity geometries.
    InstallGeosContext();
    InstallGeosEntityGeometryBuilder();

    if (ShellSeams().registerUserCommands)
        ShellSeams().registerUserCommands(g_strUserCommandsFolder);
    if (ShellSeams().loadCommandCatalogue)
    {
        // A data folder that could not take its copy was told about already: the catalogue
        // is read from the installation instead of being told missing a second time.
        CString catalogueFolder = g_strUserDataFolder;
        std::error_code missing;
        // Both conditions are needed: with a folder that was not complained about, a missing
        // catalogue is still reported as usual, and an old copy in an unwritable folder can still
        // be read.
        if (m_bUserDataFolderTold && !fs::exists((g_strUserDataFolder + "CadComm.cmd").GetString(), missing))
            catalogueFolder = m_strProgramFolder;
        ShellSeams().loadCommandCatalogue(catalogueFolder);
    }
    if (ShellSeams().loadCommandAliases)
        ShellSeams().loadCommandAliases();

    CIniFile ini;
    // Each value has its global as the default, so a missing key changes nothing. ExitInstance
    // writes the same five keys, and a new setting must be added in both places.
    g_nRisoluzionePreview3D = ini.GetInt("Settings", "RisoluzionePreview3D", g_nRisoluzionePreview3D);
    g_bEliminaQuasiVerticali =
        ini.GetInt("Settings", "GLOBAL_ELIMINA_QUASI_VERTICALI", g_bEliminaQuasiVerticali);
    g_dTangAngoloEliminaVerticali =
        ini.GetDouble("Settings", "TangAngoloEliminaVerticali", g_dTangAngoloEliminaVerticali);
    g_bDisabilita3D = ini.GetInt("Settings", "DISABILITA_3D", g_bDisabilita3D);
    g_bLimitDialogSize = ini.GetInt("Settings", "LIMIT_DIALOG_SIZE", g_bLimitDialogSize ? 1 : 0) != 0;
}

void CHollamApp::ShowMainFrame()
{
    if (!m_pMainFrame)
        return;
    // Without a window manager nothing maximises the frame: give it the screen first.
    if (QScreen* screen = m_pMainFrame->screen())
        m_pMainFrame->setGeometry(screen->availableGeometry());
    m_pMainFrame->showMaximized();
    m_pMainFrame->update();
    // From here on eventFilter tells the splash screen that the main window is up.
    m_bMainWindowShown = 1;
    CSplashWindow::HideSplashScreen();
}

// Ends the program once: a second call returns at the guard below. The frame goes first, then the
// settings are saved, then the shared resources are released, with the instance guard after the
// mappings.
int CHollamApp::ExitInstance()
{
    if (m_bExited)
        return 0;
    m_bExited = true;
    // Removed first, so no simulator hand-off can start while the program is being taken down.
    SetSimulatorHandoff({});
    if (m_pMainFrame)
    {
        // The window is destroyed before the options are saved, so a value changed while it closes
        // is still written.
        m_pMainFrame->DestroyWindow();
        AfxSetMainWnd(nullptr);
        m_pMainFrame.reset();
    }
    // A data folder the start told about is not told again at exit; once it can be
    // written again the options are saved as usual.
    if (!m_bUserDataFolderTold || FolderWriteProblem(g_strUserDataFolder).IsEmpty())
    {
        // The options and the settings in one save of the file.
        CProfileWriteBatch batch;
        // The writes only gather in the batch; the file is written at Commit, which names the file
        // when it fails.
        g_Opzioni.Save();
        CIniFile ini;
        ini.WriteInt("Settings", "RisoluzionePreview3D", g_nRisoluzionePreview3D);
        ini.WriteInt("Settings", "GLOBAL_ELIMINA_QUASI_VERTICALI", g_bEliminaQuasiVerticali);
        ini.WriteDouble("Settings", "TangAngoloEliminaVerticali", g_dTangAngoloEliminaVerticali);
        ini.WriteInt("Settings", "DISABILITA_3D", g_bDisabilita3D);
        ini.WriteInt("Settings", "LIMIT_DIALOG_SIZE", g_bLimitDialogSize ? 1 : 0);
        CString failed;
        if (!batch.Commit(&failed))
        {
            // Taken before anything else, since building the exception and its message may change
            // errno.
            const int err = errno;
            CFileException e(CFileException::CauseFromErrno(err), err, failed);
            ReportFileException(failed, &e);
        }
    }
    if (m_bLanguageLibrary)
        SelectStringTableLanguage(kLanguageEnglish);
    m_bLanguageLibrary = false;
    delete g_pUnitHelper;
    g_pUnitHelper = nullptr;
    if (ShellSeams().destroyDxfOptimizationDialog)
        ShellSeams().destroyDxfOptimizationDialog();
    // The mappings must be closed while the guard is still held: the next instance to acquire it
    // removes any simulator mapping it finds as a leftover.
    CloseSharedMappings();
    m_instanceGuard.Release();
    ReleaseGeosContext();
    // The stand-in log folder goes when nothing was left in it.
    if (!m_strPrivateTempFolder.IsEmpty())
    {
        std::error_code ec;
        // fs::remove deletes a folder only when it is empty; with a log inside it fails, the error
        // is ignored and the log stays for the user.
        fs::remove(m_strPrivateTempFolder.GetString(), ec);
    }
    return 0;
}

// Returning true stops the event here, so its receiver never gets it; the splash screen decides
// that for the events it wants to swallow.
bool CHollamApp::eventFilter(QObject* watched, QEvent* event)
{
    if (CSplashWindow::PreTranslateAppMessage(event, m_bMainWindowShown != 0))
        return true;
    return QObject::eventFilter(watched, event);
}

// Returns true when the command belongs to the application, false to let the caller look further.
bool CHollamApp::OnCommand(UINT id)
{
    switch (id)
    {
    case ID_FILE_NEW_CAD:
        OnFileNewCad();
        return true;
    case ID_FILE_NEW_CAM:
        OnFileNewCam();
        return true;
    case ID_FILE_OPEN:
        OnFileOpen();
        return true;
    case ID_FILE_NEW:
        OnFileNew();
        return true;
    case ID_FILE_PRINT_SETUP:
        OnFilePrintSetup();
        return true;
    case ID_APP_ABOUT:
        OnAppAbout();
        return true;
    case ID_CRASH_RECOVERY:
        OnCrashRecovery();
        return true;
    case ID_HELP_MANUAL:
        OnHelpManual();
        return true;
    default:
        break;
    }
    if (int code = LanguageOfCommand(id); code >= 0)
    {
        // Choosing the language already in use does nothing, but the command still counts as
        // handled.
        if (IsLanguageCommandEnabled(id))
            SwitchLanguage(code);
        return true;
    }
    return false;
}

// The current language is the one that cannot be chosen. For any other command both this and
// IsLanguageCommandChecked give false.
bool CHollamApp::IsLanguageCommandEnabled(UINT id) const
{
    int code = LanguageOfCommand(id);
    return code >= 0 && code != m_nLanguage;
}

bool CHollamApp::IsLanguageCommandChecked(UINT id) const
{
    int code = LanguageOfCommand(id);
    return code >= 0 && code == m_nLanguage;
}

void CHollamApp::OnFileNewCad()
{
    // NewDocument empties both hand-over slots, which makes the document start blank.
    NewDocument(1);
}

void CHollamApp::OnFileNewCam()
{
    // These sizes are also what the drawing hand-over reader and the default sheet width return,
    // so -1 remains visible there until another size is set.
    m_dNewDrawingWidth = m_dNewDrawingHeight = -1.0;
    NewDocument(2);
}

// Returns an empty string when the user cancels. The DXF filter lists both spellings because file
// names can be case-sensitive here.
CString CHollamApp::ChooseFileToOpen(const CString& folder)
{
    // The templates' filters, then every file.
    QString filters = QStringLiteral("Tarnel Cad file TN1 (*.tn1);;DXF file (*.dxf *.DXF);;"
                                     "Tarnel Cam file TN2 (*.tn2);;") +
                      LoadResString(65321).ToQString();
    return CString::FromQString(
        QFileDialog::getOpenFileName(m_pMainFrame.get(), QString(), folder.ToQString(), filters));
}

void CHollamApp::OnFileOpen()
{
    // The dialog starts in the folder of the last file chosen, else in the documents folder.
    CString path =
        ChooseFileToOpen(m_strLastOpenFolder.IsEmpty() ? g_strDocumentsFolder : m_strLastOpenFolder);
    if (path.IsEmpty())
        return;
    // "/home/u/a.tn1" has its last slash at 7, so the first 8 characters, "/home/u/", are kept.
    // This happens before the open, so the folder is remembered even if the file then fails to
    // open.
    const int slash = path.ReverseFind('/');
    if (slash >= 0)
        m_strLastOpenFolder = path.Left(slash + 1);
    OpenDocumentFile(path);
}

// Turns the list position into a template number: the first entry, 0, gives 1 for CAD, the second
// gives 2 for CAM. 0 means that nothing was chosen.
int CHollamApp::ChooseNewTemplate()
{
    // The templates' names for a new file, as their document strings give them.
    CNewTypeDlg dialog({"TN1", "TN2"}, m_pMainFrame.get());
    if (dialog.DoModal() != IDOK || dialog.m_nIndex < 0)
        return 0;
    return dialog.m_nIndex + 1;
}

void CHollamApp::OnFileNew()
{
    // The class library's chooser opens the template's new document as it is: no hand-over
    // slot is touched.
    if (int n = ChooseNewTemplate(); n > 0 && ShellSeams().newDocument)
        ShellSeams().newDocument(n);
}

// Makes the printer at its first use and keeps it, so settings last between print jobs. The
// pointer stays valid only until SelectPrinter replaces the printer or ResetPrinter drops it;
// callers should ask again rather than store it.
QPrinter* CHollamApp::GetPrinter()
{
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_pPrinter.get();
}

std::unique_ptr<CPrinterList> CHollamApp::MakePrinterList()
{
    return std::make_unique<CPrinterList>();
}

// Makes the wanted printer current, trying the cheap cases first: no name or the PDF file, then
// the printer already in use, and last a search of the installed ones. In each case the device's
// own settings are read, the wanted fields are laid over them and the result is applied, so fields
// that are not copied keep the device's values.
BOOL CHollamApp::SelectPrinter(const CPrinterSettingsRecord& wanted, BOOL report)
{
    // The local object below puts the cursor back on every return path, of which there are
    // several.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    struct RestoreCursor
    {
        ~RestoreCursor() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    const CString name = wanted.GetDeviceName();
    // No printer chosen yet: the application's printer, which is the PDF file when the
    // print system has none. The PDF file itself needs no print system.
    if (name.IsEmpty() || IsPdfFilePrinter(name.GetString()))
    {
        QPrinter* printer = GetPrinter();
        // A current printer that already writes PDF is kept with its settings; only a different
        // one is replaced.
        if (IsPdfFilePrinter(name.GetString()) && printer->outputFormat() != QPrinter::PdfFormat)
        {
            m_pPrinter = MakePdfFilePrinter();
            printer = m_pPrinter.get();
        }
        CPrinterSettingsRecord current;
        DeviceModeFromPrinter(*printer, &current);
        current.CopyPrinterFields(wanted);
        ApplyDeviceMode(current, printer);
        return TRUE;
    }
    // Compared without regard to case. Staying with the same device avoids listing the printers
    // and keeps its present settings as the base.
    if (m_pPrinter && !m_pPrinter->printerName().isEmpty() &&
        name.CompareNoCase(CString::FromQString(m_pPrinter->printerName())) == 0)
    {
        CPrinterSettingsRecord current;
        DeviceModeFromPrinter(*m_pPrinter, &current);
        current.CopyPrinterFields(wanted);
        ApplyDeviceMode(current, m_pPrinter.get());
        return TRUE;
    }
    std::unique_ptr<CPrinterList> printers = MakePrinterList();
    const int index = printers ? printers->FindPrinter(name) : -1;
    if (index < 0)
    {
        // Only the value 1 brings a message; with any other value the caller learns of the failure
        // from FALSE alone.
        if (report == 1)
            AfxMessageBox(FormatString(LoadResString(63869), name.GetString()), MB_ICONWARNING);
        return FALSE;
    }
    std::unique_ptr<QPrinter> device;
    if (!printers->GetPrinterDevice(index, device) || !device)
    {
        if (report == 1)
            AfxMessageBox(FormatString(LoadResString(63870), name.GetString()), MB_ICONWARNING);
        return FALSE;
    }
    CPrinterSettingsRecord current;
    DeviceModeFromPrinter(*device, &current);
    current.CopyPrinterFields(wanted);
    ApplyDeviceMode(current, device.get());
    // Replaced only when the new device is ready, so each failure above leaves the previous
    // printer in use.
    m_pPrinter = std::move(device);
    return TRUE;
}

bool CHollamApp::GetPrinterDefaults(CPrinterSettingsRecord* out)
{
    // Unlike GetPrintablePage, this makes no printer: before one has been used or chosen it
    // returns false and leaves the record alone.
    if (!out || !m_pPrinter || !m_pPrinter->isValid())
        return false;
    DeviceModeFromPrinter(*m_pPrinter, out);
    return true;
}

bool CHollamApp::GetPrintablePage(double* width, double* height)
{
    QPrinter* printer = GetPrinter();
    if (!printer || !printer->isValid())
        return false;
    const QRectF page = printer->pageLayout().paintRect(QPageLayout::Millimeter);
    // Written as "not greater than zero" so that a NaN is refused along with zero and negative
    // sizes. The outputs are set only on success and are in millimetres.
    if (!(page.width() > 0) || !(page.height() > 0))
        return false;
    *width = page.width();
    *height = page.height();
    return true;
}

void CHollamApp::ResetPrinter()
{
    // The next GetPrinter makes a new printer with default settings.
    m_pPrinter.reset();
}

std::vector<CPrinterChoice> CHollamApp::GetInstalledPrinters()
{
    // The leading :: is needed: without it the method would call itself without end.
    return ::GetInstalledPrinters();
}

bool CHollamApp::RunPrintSetupDialog(QPrinter& printer, const std::vector<CPrinterChoice>& printers)
{
    CPrintSetupDlg dialog(printers, m_pMainFrame.get());
    // A PDF printer has no device name to show, so the list entry for the PDF file is selected by
    // its constant name.
    dialog.m_strPrinter = printer.outputFormat() == QPrinter::PdfFormat
                              ? CString(kPdfFilePrinter)
                              : CString::FromQString(printer.printerName());
    dialog.m_paper = printer.pageLayout().pageSize();
    dialog.m_orientation = printer.pageLayout().orientation();
    if (dialog.DoModal() != IDOK)
        return false;
    // Reached only after OK, so a cancelled dialog leaves the printer that was passed in
    // unchanged.
    if (IsPdfFilePrinter(dialog.m_strPrinter.GetString()))
        printer.setOutputFormat(QPrinter::PdfFormat);
    else
    {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(dialog.m_strPrinter.ToQString());
    }
    if (dialog.m_paper.isValid())
        printer.setPageSize(dialog.m_paper);
    printer.setPageOrientation(dialog.m_orientation);
    return true;
}

// Shows the print setup and takes over the result. A QPrinter cannot be copied, so the settings
// are carried over one by one, into the working copy and back again; a setting added to one list
// must be added to the other.
void CHollamApp::PrintSetup()
{
    const std::vector<CPrinterChoice> printers = GetInstalledPrinters();
    if (printers.empty())
    {
        AfxMessageBox(65340, MB_ICONINFORMATION);
        return;
    }
    // The dialog works on a copy of the settings, so a cancel leaves the printer as it was.
    QPrinter* printer = GetPrinter();
    QPrinter choice(QPrinter::HighResolution);
    if (printer->outputFormat() == QPrinter::PdfFormat)
        choice.setOutputFormat(QPrinter::PdfFormat);
    else
        choice.setPrinterName(printer->printerName());
    choice.setPageLayout(printer->pageLayout());
    choice.setCopyCount(printer->copyCount());
    choice.setCollateCopies(printer->collateCopies());
    choice.setColorMode(printer->colorMode());
    choice.setDuplex(printer->duplex());
    if (!RunPrintSetupDialog(choice, printers))
        return;
    if (choice.outputFormat() == QPrinter::PdfFormat)
        printer->setOutputFormat(QPrinter::PdfFormat);
    else
    {
        printer->setOutputFormat(QPrinter::NativeFormat);
        printer->setPrinterName(choice.printerName());
    }
    printer->setPageLayout(choice.pageLayout());
    printer->setCopyCount(choice.copyCount());
    printer->setCollateCopies(choice.collateCopies());
    printer->setColorMode(choice.colorMode());
    printer->setDuplex(choice.duplex());
}

void CHollamApp::OnFilePrintSetup()
{
    PrintSetup();
}

void CHollamApp::OnAppAbout()
{
    CDialAbout dialog(m_pMainFrame.get());
    dialog.DoModal();
}

bool CHollamApp::NewDocument(int n)
{
    // Emptied before the document is made, because the new document asks for a hand-over as it
    // starts and would otherwise take curves meant for an earlier one.
    m_pHandoverCurves = nullptr;
    m_pHandoverCamCurves = nullptr;
    return ShellSeams().newDocument && ShellSeams().newDocument(n);
}

bool CHollamApp::OpenWithTemplate(const CString& path, int n)
{
    // False also when nobody has filled the seam yet.
    return ShellSeams().openDocument && ShellSeams().openDocument(path, n);
}

void CHollamApp::OpenCadHandover(const CString& name, CGVKCurves* curves, const CString& text,
                                 const CRectD* rect)
{
    // All slots must be filled before newDocument is called, as the document fetches them while it
    // is being made. The curves then belong to the document, and the caller must not delete them.
    m_pHandoverCurves = curves;
    m_strHandoverName = name;
    m_strHandoverText = text;
    // Without a rectangle the one from the previous hand-over stays in place.
    if (rect)
        m_rcHandoverSheet = *rect;
    if (ShellSeams().newDocument)
        ShellSeams().newDocument(1);
}

void CHollamApp::OpenCamHandover(const CString& name, CGVKCurves* curves, const CCamJobSettings& settings)
{
    // Uses its own curves slot but shares the name with the CAD hand-over; the settings are
    // copied, so the caller's record may go away after the call.
    m_pHandoverCamCurves = curves;
    m_strHandoverName = name;
    m_HandoverCamSettings = settings;
    if (ShellSeams().newDocument)
        ShellSeams().newDocument(2);
}

CString CHollamApp::ChooseBackupFile(const CString& folder)
{
    // "a|b|c|d||" pairs of description and pattern.
    CString filter = LoadResString(64039);
    // Empty pieces are skipped, so "a|b|c|d||" gives a, b, c, d, and the loop keeps a and c. Only
    // the descriptions go to Qt, which takes the pattern from the brackets in them.
    QStringList parts = filter.ToQString().split('|', Qt::SkipEmptyParts);
    QStringList qtFilters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        qtFilters << parts[i];
    // A backup to restore is an existing file: an open dialog.
    QFileDialog dialog(nullptr, QString(), folder.ToQString());
    dialog.setObjectName(QStringLiteral("CrashRecoveryDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(qtFilters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return CString();
    return CString::FromQString(dialog.selectedFiles().first());
}

void CHollamApp::OnCrashRecovery()
{
    // Unnamed drawings are backed up in the documents folder.
    CString path = ChooseBackupFile(g_strDocumentsFolder);
    if (path.IsEmpty())
        return;
    QString suffix = QFileInfo(path.ToQString()).suffix().toLower();
    // The number serves twice: as the template that opens the file and to pick its extension.
    // Upper case in the suffix does not matter; any other file ends the command silently.
    int n = suffix == QLatin1String("bck1") ? 1 : suffix == QLatin1String("bck2") ? 2 : 0;
    if (n == 0)
        return;
    // The backup's own name with the document's extension, beside it; the drawing it was
    // made from keeps its name, the restored copy takes the next free one.
    CString stem = path.Left(path.GetLength() - 5);
    CString target = MakeUniqueFileName(stem + (n == 1 ? ".tn1" : ".tn2"));
    // A failed copy is not reported: the open then fails in its own way.
    QFile::copy(path.ToQString(), target.ToQString());
    OpenWithTemplate(target, n);
}

void CHollamApp::SwitchLanguage(int code)
{
    m_nLanguage = code;
    // Saved before the window closes, because the next instance reads it at its start. It stays
    // saved when the user cancels the close, so the choice then takes effect at the next start.
    CRegistryProfile::WriteProfileInt("Impostazioni", "CodLingua", code);
    // The new instance starts only once this one has ended and given up its guard (see
    // RunHollam); a cancelled close leaves this instance alone and running.
    m_bRestartAfterExit = true;
    // close() returns false when the window refuses, for example when the user cancels; the
    // restart request must then be withdrawn, or a later normal exit would start the program
    // again.
    if (m_pMainFrame && !m_pMainFrame->close())
    {
        m_bRestartAfterExit = false;
        return;
    }
    QCoreApplication::quit();
}

// Context help on a resource carries HID_BASE_RESOURCE plus the topic's number, so
// HID_BASE_RESOURCE + 7 asks for topic 7. Any other request opens the start page.
void CHollamApp::WinHelp(DWORD data, UINT command)
{
    if (command == HELP_CONTEXT && (data & HID_BASE_RESOURCE))
    {
        GetHelpTopic(data - HID_BASE_RESOURCE);
        return;
    }
    ShowHelpPage(m_strHelpFilePath);
}

void CHollamApp::GetHelpTopic(UINT helpId)
{
    // For English the page is put behind the help file's path, for the others it stands alone;
    // ShowHelpPage cuts the path off again, so both end at the same topic.
    CString base = m_strLanguageSuffix.IsEmpty() ? m_strHelpFilePath : CString();
    ShowHelpPage(base + GetHelpTopicPage(helpId));
}

void CHollamApp::ShowHelpPage(const CString& page)
{
    // No compiled-help viewer exists here: every language reads the web help, English
    // without the translation proxy.
    CString topic = page;
    // "hollam_help.chm::/x.htm" keeps only "::/x.htm", the part after the 4 characters of ".chm".
    // A bare help file path leaves an empty topic, the start page; the second test does the same
    // for languages whose path holds no file name.
    int chm = topic.Find(".chm");
    if (chm >= 0)
        topic = topic.Mid(chm + 4);
    else if (topic == m_strHelpFilePath)
        topic.Empty();
    CString address = BuildWebHelpAddress(topic, m_strLanguageSuffix);
    ShellOpenWebAddress(address);
}

void CHollamApp::OnHelpManual()
{
    ShowHelpPage("::/AUG.70.010.01.htm");
}

// Passes a drawing to the simulator in a named shared memory block and starts it. The block holds
// a four-byte total length followed by the data. Returns 1 when the simulator was started,
// otherwise 0 after telling the user; exceptions are reported here and do not reach the caller.
int CHollamApp::Run3DViewer(CMioMemFile* file, const char* mappingName, const char* exeName)
{
    CWaitCursor wait;
    try
    {
        // A block still held from the previous run would keep its name taken and make Create fail.
        CloseSharedMappings();
        std::vector<BYTE> buffer;
        if (file)
            buffer = file->Detach();
        size_t n = buffer.size();
        // The length is stored in 32 bits and counts its own 4 bytes, so the data may have at most
        // 0xFFFFFFFB bytes; one more would wrap to 0. Empty data is refused too.
        if (buffer.empty() || n > 0xFFFFFFFFu - 4)
        {
            AfxMessageBox(64624, MB_ICONERROR);
            return 0;
        }
        auto mapping = std::make_unique<CSharedMemory>();
        bool existed = false;
        if (!mapping->Create(mappingName, n + 4, &existed))
        {
            // A name another user took first is said as such.
            if (!mapping->ErrorText().IsEmpty())
                AfxMessageBox(mapping->ErrorText(), MB_ICONERROR);
            else
                AfxMessageBox(existed ? 64623 : 64624, MB_ICONERROR);
            return 0;
        }
        // Checked before the copy, as writing n + 4 bytes into a smaller block would run past its
        // end.
        if (mapping->Size() < n + 4)
        {
            mapping->Close();
            AfxMessageBox(64624, MB_ICONERROR);
            return 0;
        }
        auto* block = static_cast<unsigned char*>(mapping->Data());
        std::uint32_t total = static_cast<std::uint32_t>(n + 4);
        // Lowest byte first, whatever the processor's order. 1000 bytes of data give a total of
        // 1004, 0x3EC, stored as EC 03 00 00.
        for (int i = 0; i < 4; ++i)
            block[i] = static_cast<unsigned char>(total >> (8 * i));
        std::memcpy(block + 4, buffer.data(), n);
        // The data is now in the shared block; clear() alone would keep the memory, so
        // shrink_to_fit asks for it to be given back.
        buffer.clear();
        buffer.shrink_to_fit();

        // The simulator is started by its path with no arguments: nothing is parsed by a shell.
        CString name(exeName);
        // Callers may name the simulator with ".exe", which is dropped in any case: "Sim.EXE"
        // becomes "Sim". A name that is nothing but ".exe" is left as it is.
        if (name.GetLength() > 4 && name.Right(4).CompareNoCase(".exe") == 0)
            name = name.Left(name.GetLength() - 4);
        CString program = m_strProgramFolder + name;
        QFileInfo info(program.ToQString());
        // The file is checked before the start, so a folder or a file that is not executable gives
        // the message below. A detached process lives on when this program ends.
        bool started =
            info.isFile() && info.isExecutable() && QProcess::startDetached(program.ToQString(), {});
        if (!started)
            AfxMessageBox(FormatString(LoadResString(64622).GetString(), program.GetString()), MB_ICONERROR);
        // The block must outlive this method, since the simulator opens it only after it has
        // started. It is held after a failed start too, and released the same way.
        HoldSharedMapping(std::move(mapping));
        return started ? 1 : 0;
    }
    catch (const std::exception& e)
    {
        ReportException("CHollamApp::Run3DViewer", e);
        return 0;
    }
}

void CHollamApp::HoldSharedMapping(std::unique_ptr<CSharedMemory> mapping)
{
    // A null mapping adds nothing but still restarts the timer, which gives every held block
    // another five seconds.
    if (mapping)
        m_heldMappings.push_back(std::move(mapping));
    m_releaseTimer.start();
}

void CHollamApp::CloseSharedMappings()
{
    // Called by the timer, before a new hand-off and at the end of the program. Calling it with
    // nothing held does no harm, and stopping the timer keeps an old countdown from closing a
    // later block too early.
    for (auto& mapping : m_heldMappings)
        mapping->Close();
    m_heldMappings.clear();
    m_releaseTimer.stop();
}
