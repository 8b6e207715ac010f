#pragma once
// CBroluxApp: the simulator's start-up, language and help, around one document, one frame
// and one view.
#include <QStringList>

#include "platform/afx/String.h"
#include "platform/ui/RecentFileList.h"
#include "simulator/BroluxDoc.h"

#include <functional>
#include <memory>

class CMainFrame;

class CBroluxApp
{
public:
    CBroluxApp();
    ~CBroluxApp();

    // Start-up; false ends the program. args are the command line after the program.
    bool InitInstance(const QStringList& args);
    int ExitInstance();

    // 0 Italian, 1 English: stored, then the program starts again in that language.
    void SetLanguage(int code);
    int GetLanguage() const { return m_language; }
    // The language the profile holds, or the one the system's locale suggests.
    static int DefaultLanguage();
    void OnHelpContents();
    void OnAppAbout();

    const CString& ProgramFolder() const { return m_strProgramFolder; }
    const CString& DataFolder() const { return m_strDataFolder; }
    const CString& HelpFilePath() const { return m_strHelpFile; }
    CString IniPath() const;
    CBroluxDoc& Document() { return m_doc; }
    CMainFrame* MainFrame() const { return m_frame.get(); }
    // The command the language change would start (tests replace it).
    std::function<bool(const QString& program)> restart;

private:
    int m_language = 1;
    CString m_strProgramFolder;
    CString m_strDataFolder;
    CString m_strHelpFile;
    CBroluxDoc m_doc;
    CRecentFileList m_recent{4};
    std::unique_ptr<CMainFrame> m_frame;
};

// The simulator's whole run (the program's main).
int RunBrolux(int argc, char** argv);
