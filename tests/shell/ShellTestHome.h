#pragma once
// A temporary home for the shell's start-up: HOME and the XDG folders point into a fresh
// folder, the program folder is a prepared installation with the seed files, message boxes
// are recorded, and the shell's globals and seams are reset before and after each test.
#include "TempDir.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "platform/afx/String.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/PrivateProfile.h"
#include "shell/HollamApp.h"
#include "shell/ShellSeams.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPrinter>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

struct RecordedMessage
{
    std::string text;
    UINT type;
};

// CHollamApp with the first start's Language dialog answered.
class CTestHollamApp : public CHollamApp
{
public:
    int m_nAnswerLanguage = 1;
    int m_nLanguageAsked = 0;
    CString m_strBackupChoice;
    // The folders the backup chooser was started in.
    std::vector<std::string> m_backupFolders;
    // The Open dialog's answer and the folders it was started in.
    CString m_strOpenChoice;
    std::vector<std::string> m_openFolders;
    // The "New" chooser's answer (0 cancels) and how often it ran.
    int m_nNewTemplate = 0;
    int m_nNewAsked = 0;
    // The print set-up: copies to choose, or -1 to cancel; the printers it is offered and
    // how often it ran.
    int m_nSetupCopies = -1;
    std::vector<CPrinterChoice> m_printers = {
        {"Office", "Laser", "Hall", {QPageSize(QPageSize::A4)}, QPageSize(QPageSize::A4), true}};
    int m_nSetupRuns = 0;
    // The program's own set-up dialog instead of the answer above.
    bool m_bRealSetupDialog = false;

protected:
    int AskLanguage() override
    {
        ++m_nLanguageAsked;
        return m_nAnswerLanguage;
    }
    CString ChooseBackupFile(const CString& folder) override
    {
        m_backupFolders.push_back(folder.GetString());
        return m_strBackupChoice;
    }
    CString ChooseFileToOpen(const CString& folder) override
    {
        m_openFolders.push_back(folder.GetString());
        return m_strOpenChoice;
    }
    int ChooseNewTemplate() override
    {
        ++m_nNewAsked;
        return m_nNewTemplate;
    }
    std::vector<CPrinterChoice> GetInstalledPrinters() override { return m_printers; }
    bool RunPrintSetupDialog(QPrinter& printer, const std::vector<CPrinterChoice>& printers) override
    {
        ++m_nSetupRuns;
        if (m_bRealSetupDialog)
            return CHollamApp::RunPrintSetupDialog(printer, printers);
        if (m_nSetupCopies < 0)
            return false;
        printer.setCopyCount(m_nSetupCopies);
        return true;
    }
};

class ShellHomeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        for (const char* name :
             {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "XDG_RUNTIME_DIR"})
        {
            const char* v = std::getenv(name);
            m_saved.emplace_back(name, v ? std::string(v) : std::string("\x01"));
        }
        home = m_dir.path() + "home/";
        program = m_dir.path() + "program/";
        runtime = m_dir.path() + "runtime/";
        fs::create_directories(home);
        fs::create_directories(program);
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + ".config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + ".local/share").c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (home + "Documents").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        const char* source = std::getenv("HOLLAM_SOURCE_DIR");
        std::string seeds = std::string(source && *source ? source : HOLLAM_SOURCE_TREE) + "/resources/seed/";
        for (const char* seed : {"HollamCam.ini", "Hollam.uni", "PSize.ini", "CadComm.cmd"})
            fs::copy_file(seeds + seed, program + seed);
        ResetGlobals();
        SetMessageBoxHandler(
            [this](const CString& text, UINT type)
            {
                messages.push_back({text.GetString(), type});
                return IDOK;
            });
    }

    void TearDown() override
    {
        SetMessageBoxHandler({});
        ResetGlobals();
        for (const auto& [name, value] : m_saved)
        {
            if (value == "\x01")
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
    }

    static void ResetGlobals()
    {
        ShellSeams() = DefaultShellSeams();
        FlushPrivateProfileCache();
        g_Opzioni = COpzioni();
        g_nRisoluzionePreview3D = 2;
        g_bEliminaQuasiVerticali = 0;
        g_dTangAngoloEliminaVerticali = 2.0;
        g_bDisabilita3D = 0;
        g_bLimitDialogSize = false;
        g_strUserDataFolder.Empty();
        g_strDocumentsFolder.Empty();
        g_strProgramFolder.Empty();
    }

    // The registry profile file of the program.
    std::string ProfileFile() const { return home + ".config/TarnelTeam software/hollamCam.ini"; }
    std::string UserData() const { return home + ".local/share/HollamCam/"; }
    std::string Documents() const { return home + "Documents/HollamCam/"; }

    // Writes the profile's language before a start, so no Language dialog is asked.
    void StoreLanguage(int code) const
    {
        std::filesystem::create_directories(home + ".config/TarnelTeam software");
        WritePrivateProfileString("Impostazioni", "CodLingua", FormatString("%d", code),
                                  ProfileFile().c_str());
    }

    std::unique_ptr<CTestHollamApp> MakeApp() const
    {
        auto app = std::make_unique<CTestHollamApp>();
        app->m_strProgramFolder = program.c_str();
        return app;
    }

    // Starts and ends a whole run.
    void RunOnce() const
    {
        auto app = MakeApp();
        ASSERT_TRUE(app->InitInstance());
        app->ExitInstance();
        FlushPrivateProfileCache();
    }

    // Pumps events until the condition holds or the time is up.
    // An event loop runs, so idle time comes as in the program.
    template <class F> static bool PumpUntil(F condition, int ms = 5000)
    {
        QDeadlineTimer deadline(ms);
        while (!condition() && !deadline.hasExpired())
        {
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return condition();
    }

    TempDir m_dir;
    std::string home, program, runtime;
    std::vector<RecordedMessage> messages;

private:
    std::vector<std::pair<std::string, std::string>> m_saved;
};

inline bool Exists(const std::string& path)
{
    return std::filesystem::exists(path);
}
