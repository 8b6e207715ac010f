/*
 * Starts the simulator, runs it and ends it, around one document, one recent-file list and one
 * main window. RunBrolux creates the Qt application, lets InitInstance choose the language, the
 * folders and the document and build the window, then runs the event loop until ExitInstance
 * destroys the window. The window holds pointers to the document and the list, so it has to go
 * before them. Its commands for language, help and about come back here through callbacks; a
 * language change is stored and takes effect in a newly started process.
 */
#include "simulator/BroluxApp.h"

#include "platform/ui/Help.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "platform/win/KnownFolders.h"
#include "platform/win/RegistryProfile.h"
#include "simulator/BroluxCommands.h"
#include "simulator/BroluxMainFrame.h"
#include "simulator/BroluxSettings.h"
#include "simulator/BroluxStrings.h"
#include "simulator/BroluxView.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace
{
const char* const kMakerKey = "TarnelTeam software";
const char* const kProfileName = "Brolux";
const char* const kLanguageSection = "Impostazioni";
const char* const kLanguageKey = "CodiceLingua";
} // namespace

CBroluxApp::CBroluxApp()
{
    restart = [](const QString& program) { return QProcess::startDetached(program, {}); };
}

CBroluxApp::~CBroluxApp()
{
    // Covers a start-up that failed, after which RunBrolux does not call ExitInstance; when
    // ExitInstance has run, the reset does nothing.
    m_frame.reset();
}

int CBroluxApp::DefaultLanguage()
{
    const QLocale locale = QLocale::system();
    // Language and territory must both fit: it_CH gives Italian, while de_CH, or Italian in
    // another country, gives English.
    const bool italian = locale.language() == QLocale::Italian &&
                         (locale.territory() == QLocale::Italy || locale.territory() == QLocale::Switzerland);
    return italian ? kLanguageItalian : kLanguageEnglish;
}

CString CBroluxApp::IniPath() const
{
    return BroluxIniPath(
        m_strDataFolder,
        CString(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUtf8().constData()));
}

bool CBroluxApp::InitInstance(const QStringList& args)
{
    // The order counts: the strings go in before LoadResString asks for the caption, and the
    // registry key is set before the stored language is read.
    InstallBroluxStrings();
    CRegistryProfile::SetRegistryKey(kMakerKey, kProfileName);
    SetMessageBoxCaption(LoadResString(57344));
    m_strProgramFolder = GetModuleFolder();
    m_language = CRegistryProfile::GetProfileInt(kLanguageSection, kLanguageKey, DefaultLanguage());
    if (m_language == kLanguageItalian)
    {
        // Italian texts from the table beside the program; English where it has none.
        if (!SelectStringTableLanguage(kLanguageItalian, m_strProgramFolder + "strings/brolux/"))
            SelectStringTableLanguage(kLanguageEnglish);
    }
    else
        m_language = kLanguageEnglish;
    m_recent.ReadList();

    const CString appData = GetKnownFolder(KnownFolder::ApplicationData);
    // mkpath also succeeds for a folder that exists. If either folder cannot be made,
    // m_strDataFolder stays empty and the start-up goes on.
    if (!appData.IsEmpty() && QDir().mkpath(appData.ToQString()))
    {
        m_strDataFolder = appData + "Brolux/";
        if (!QDir().mkpath(m_strDataFolder.ToQString()))
            m_strDataFolder.Empty();
    }
    m_strHelpFile = m_strProgramFolder + "hollam_help.chm";

    // No argument: the record in the shared memory; a file: that ".blx".
    if (args.isEmpty())
        m_doc.OnStartDocument();
    else if (!m_doc.OnOpenDocument(CString(args.first().toUtf8().constData())))
        m_doc.OnNewDocument();
    else
    {
        m_recent.Add(m_doc.GetPathName());
        m_recent.WriteList();
    }

    m_frame = std::make_unique<CMainFrame>(&m_doc, IniPath(), &m_recent);
    AfxSetMainWnd(m_frame.get());
    m_frame->appCommand = [this](int id)
    {
        switch (id)
        {
        case kCmdLanguageEnglish:
            SetLanguage(kLanguageEnglish);
            break;
        case kCmdLanguageItalian:
            SetLanguage(kLanguageItalian);
            break;
        case kCmdHelpContents:
            OnHelpContents();
            break;
        case kCmdAppAbout:
            OnAppAbout();
            break;
        default:
            break;
        }
    };
    // Answers for the two language ids only; on false the frame asks the view instead. With
    // Italian in use, the Italian item compares false == false and so is checked.
    m_frame->appCommandState = [this](int id, bool* checked)
    {
        if (id != kCmdLanguageEnglish && id != kCmdLanguageItalian)
            return false;
        *checked = (id == kCmdLanguageEnglish) == (m_language == kLanguageEnglish);
        return true;
    };
    // Without a window manager "maximised" alone leaves the window at its smallest.
    if (const QScreen* screen = m_frame->screen())
        m_frame->setGeometry(screen->availableGeometry());
    m_frame->showMaximized();
    CBroluxView* view = m_frame->GetActiveView();
    view->OnInitialUpdate();
    // A view that is not initialised ends the program with exit code 1, as does a negative result
    // of Restart3DEnvironment.
    if (!view->IsInitialised())
        return false;
    view->RebuildGeometry();
    return view->Restart3DEnvironment() >= 0;
}

int CBroluxApp::ExitInstance()
{
    AfxSetMainWnd(nullptr);
    m_frame.reset();
    return 0;
}

void CBroluxApp::SetLanguage(int code)
{
    // Stored before the new process starts, because that process reads the value in InitInstance.
    // m_language keeps its value, as this process is about to end.
    CRegistryProfile::WriteProfileInt(kLanguageSection, kLanguageKey, code);
    if (restart)
        restart(QCoreApplication::applicationFilePath());
    // Closing hides the frame without deleting it. The object is still needed: the frame's
    // RunCommand, further up the call stack, updates its actions after this returns.
    if (m_frame)
        m_frame->close();
    QCoreApplication::exit(0);
}

void CBroluxApp::OnHelpContents()
{
    // No compiled-help viewer here: the topic's page of the installed help folder.
    const QString page = m_strProgramFolder.ToQString() + QStringLiteral("HtmlHelp/AUG.60.182a.htm");
    ShellOpenWebAddress(CString(QUrl::fromLocalFile(page).toString().toUtf8().constData()));
}

void CBroluxApp::OnAppAbout()
{
    QDialog about(m_frame.get());
    about.setObjectName(QStringLiteral("100"));
    about.setWindowTitle(LoadResString(40050).ToQString());
    auto* layout = new QVBoxLayout(&about);
    auto* name = new QLabel(LoadResString(40051).ToQString(), &about);
    QFont big = name->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    name->setFont(big);
    layout->addWidget(name);
    layout->addWidget(new QLabel(LoadResString(40052).ToQString(), &about));
    layout->addWidget(new QLabel(LoadResString(40053).ToQString(), &about));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &about);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
    layout->addWidget(buttons);
    about.exec();
}

int RunBrolux(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    // Declared after app and so destroyed before it, on the early return too: widgets must not
    // outlive the QApplication.
    CBroluxApp brolux;
    if (!brolux.InitInstance(args))
        return 1;
    const int code = QApplication::exec();
    brolux.ExitInstance();
    return code;
}
