#include "RenameCounter.h"
#include "ShellTestHome.h"
#include "ZipFixture.h"

#include "cadeditor/CommandCatalogue.h"

#include <geos_c.h>

#include "core/GeosContext.h"
#include "core/IniFile.h"
#include "platform/ui/StringTable.h"
#include "platform/win/RegistryProfile.h"
#include "shell/MainFrame.h"
#include "shell/SampleProjects.h"

#include <minizip/zip.h>

#include <QFileInfo>

namespace fs = std::filesystem;

using StartupTest = ShellHomeTest;

TEST_F(StartupTest, FirstStartLaysOutFoldersSeedsAndAsksTheLanguageOnce)
{
    auto app = MakeApp();
    app->m_nAnswerLanguage = 1;
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(app->m_nLanguageAsked, 1);
    EXPECT_EQ(GetPrivateProfileInt("Impostazioni", "CodLingua", -1, ProfileFile().c_str()), 1);
    EXPECT_EQ(CString(g_strProgramFolder), CString(program.c_str()));
    EXPECT_EQ(CString(g_strDocumentsFolder), CString(Documents().c_str()));
    EXPECT_EQ(CString(g_strUserDataFolder), CString(UserData().c_str()));
    EXPECT_EQ(CString(g_strSharedDataFolder), CString((home + ".local/share/TarnelShared/").c_str()));
    for (const char* folder :
         {"Temp/", "TempProject/", "Projects/", "OutlineTemplates/", "Images/", "LinePatterns/",
          "HatchStyles/", "TextStyles/", "DimensionStyles/", "Symbols/", "PostProcessor/", "ToolsDB/"})
        EXPECT_TRUE(fs::is_directory(Documents() + folder)) << folder;
    for (const char* folder : {"Pics/", "UserCommands/", "Raster/"})
        EXPECT_TRUE(fs::is_directory(UserData() + folder)) << folder;
    for (const char* seed : {"Hollam.uni", "PSize.ini", "CadComm.cmd"})
        EXPECT_EQ(ReadWholeFile(UserData() + seed), ReadWholeFile(program + seed)) << seed;
    // The program INI is the seed, already written to by the start-up.
    EXPECT_NE(ReadWholeFile(UserData() + "HollamCam.ini").find("TangAngoloEliminaVerticali=2.00000000"),
              std::string::npos);
    EXPECT_EQ(CString(g_strProgramTitle), CString("Hollam Cam 4.04"));
    EXPECT_EQ(CRegistryProfile::GetProfileString("Installazione", "Path"), CString(program.c_str()));
    EXPECT_DOUBLE_EQ(g_Opzioni.m_dTollUnits, 0.02);
    EXPECT_EQ(g_cDecimalSeparator, '.');
    EXPECT_EQ(g_cAlternateSeparator, ',');
    EXPECT_EQ(CString(g_strByLayer), CString("ByLayer"));
    EXPECT_EQ(CString(g_strDateFormat), CString("%B %d, %Y "));
    ASSERT_NE(app->GetMainFrame(), nullptr);
    EXPECT_TRUE(app->GetMainFrame()->isVisible());
    EXPECT_EQ(app->m_bMainWindowShown, 1);
    EXPECT_TRUE(messages.empty());
    app->ExitInstance();
    FlushPrivateProfileCache();

    auto again = MakeApp();
    ASSERT_TRUE(again->InitInstance());
    EXPECT_EQ(again->m_nLanguageAsked, 0);
    again->ExitInstance();
}

TEST_F(StartupTest, SeedFilesAreCopiedAlwaysOrOnlyWhenAbsent)
{
    RunOnce();
    for (const char* seed : {"HollamCam.ini", "Hollam.uni", "PSize.ini", "CadComm.cmd"})
        WriteWholeFile(UserData() + seed, "edited by the user\n");
    RunOnce();
    EXPECT_EQ(ReadWholeFile(UserData() + "CadComm.cmd"), ReadWholeFile(program + "CadComm.cmd"));
    EXPECT_EQ(ReadWholeFile(UserData() + "Hollam.uni"), "edited by the user\n");
    EXPECT_EQ(ReadWholeFile(UserData() + "PSize.ini"), "edited by the user\n");
    EXPECT_NE(ReadWholeFile(UserData() + "HollamCam.ini").find("edited by the user"), std::string::npos);

    fs::remove(UserData() + "PSize.ini");
    fs::remove(UserData() + "CadComm.cmd");
    RunOnce();
    EXPECT_EQ(ReadWholeFile(UserData() + "PSize.ini"), ReadWholeFile(program + "PSize.ini"));
    EXPECT_EQ(ReadWholeFile(UserData() + "CadComm.cmd"), ReadWholeFile(program + "CadComm.cmd"));
}

TEST_F(StartupTest, ToppedUpFoldersComeBackLibraryFoldersOnlyWhenNew)
{
    fs::create_directories(program + "InstOutlineTemplates");
    fs::create_directories(program + "LinePatterns");
    WriteWholeFile(program + "InstOutlineTemplates/a.hln", "template");
    WriteWholeFile(program + "LinePatterns/x.lin", "pattern");
    std::vector<std::pair<StyleLibrary, std::string>> loads;
    RunOnce();
    EXPECT_EQ(ReadWholeFile(Documents() + "OutlineTemplates/a.hln"), "template");
    EXPECT_EQ(ReadWholeFile(Documents() + "LinePatterns/x.lin"), "pattern");

    fs::remove(Documents() + "OutlineTemplates/a.hln");
    fs::remove(Documents() + "LinePatterns/x.lin");
    WriteWholeFile(Documents() + "Images/mine.png", "mine");
    ShellSeams().loadStyleLibrary = [&loads](StyleLibrary library, const CString& folder)
    { loads.emplace_back(library, folder.GetString()); };
    RunOnce();
    EXPECT_EQ(ReadWholeFile(Documents() + "OutlineTemplates/a.hln"), "template");
    EXPECT_FALSE(Exists(Documents() + "LinePatterns/x.lin"));
    EXPECT_EQ(ReadWholeFile(Documents() + "Images/mine.png"), "mine");
    ASSERT_EQ(loads.size(), 5u);
    EXPECT_EQ(loads[0].first, StyleLibrary::LineTypes);
    EXPECT_EQ(loads[0].second, Documents() + "LinePatterns/");
    EXPECT_EQ(loads[4].first, StyleLibrary::Symbols);

    fs::remove_all(Documents() + "LinePatterns");
    RunOnce();
    EXPECT_EQ(ReadWholeFile(Documents() + "LinePatterns/x.lin"), "pattern");
}

TEST_F(StartupTest, LanguageOutsideTheTableLoadsNothingAndAsksNothing)
{
    StoreLanguage(6);
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(app->m_nLanguageAsked, 0);
    EXPECT_FALSE(app->m_bLanguageLibrary);
    EXPECT_TRUE(g_strContextHelpPopups.IsEmpty());
    EXPECT_TRUE(g_strDateFormat.IsEmpty());
    EXPECT_EQ(CString(g_strByLayer), CString("ByLayer"));
    app->ExitInstance();
}

TEST_F(StartupTest, ItalianTableBesideTheProgramIsUsed)
{
    fs::create_directories(program + "strings");
    WriteWholeFile(program + "strings/it.txt", "63385=DaLayer\n");
    StoreLanguage(0);
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    EXPECT_TRUE(app->m_bLanguageLibrary);
    EXPECT_EQ(app->m_strLanguageSuffix, CString("_it"));
    EXPECT_EQ(CString(g_strByLayer), CString("DaLayer"));
    EXPECT_EQ(CString(g_strContextHelpFile), CString((program + "cshelp_it.chm").c_str()));
    app->ExitInstance();
    EXPECT_EQ(GetStringTableLanguage(), kLanguageEnglish);
}

TEST_F(StartupTest, SettingsAreReadAtStartAndWrittenAtExit)
{
    RunOnce();
    CString ini = (UserData() + "HollamCam.ini").c_str();
    WritePrivateProfileString("Settings", "RisoluzionePreview3D", "3", ini);
    WritePrivateProfileString("Settings", "LIMIT_DIALOG_SIZE", "1", ini);
    WritePrivateProfileString("Options", "TollUnits", "0.5", ini);
    FlushPrivateProfileCache();
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(g_nRisoluzionePreview3D, 3);
    EXPECT_TRUE(g_bLimitDialogSize);
    EXPECT_DOUBLE_EQ(g_Opzioni.m_dTollUnits, 0.02);
    ASSERT_NE(GeosContext(), nullptr) << "GEOS is not ready after the start-up";
    GEOSGeometry* empty = GEOSGeom_createEmptyPolygon_r(GeosContext());
    EXPECT_NE(empty, nullptr) << "GEOS is not ready after the start-up";
    GeosDestroy(empty);
    g_bDisabilita3D = 1;
    g_dTangAngoloEliminaVerticali = 3.5;
    app->ExitInstance();
    EXPECT_EQ(GeosContext(), nullptr) << "the GEOS context outlives the application";
    FlushPrivateProfileCache();
    EXPECT_EQ(GetPrivateProfileInt("Settings", "DISABILITA_3D", -1, ini), 1);
    EXPECT_EQ(GetPrivateProfileInt("Settings", "RisoluzionePreview3D", -1, ini), 3);
    EXPECT_EQ(GetPrivateProfileString("Settings", "TangAngoloEliminaVerticali", "", ini),
              CString("3.50000000"));
    EXPECT_DOUBLE_EQ(IniTextToDouble(GetPrivateProfileString("Options", "TollUnits", "", ini)), 0.02);
}

TEST_F(StartupTest, SecondInstanceIsRefusedAndChangesNothing)
{
    StoreLanguage(1);
    auto first = MakeApp();
    ASSERT_TRUE(first->InitInstance());
    FlushPrivateProfileCache();
    std::string profile = ReadWholeFile(ProfileFile());
    std::string ini = ReadWholeFile(UserData() + "HollamCam.ini");
    fs::remove_all(Documents() + "Temp");

    auto second = MakeApp();
    EXPECT_FALSE(second->InitInstance());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "An instance of this application is already running!");
    EXPECT_EQ(messages[0].type, MB_ICONINFORMATION);
    EXPECT_EQ(second->GetMainFrame(), nullptr);
    second.reset();
    FlushPrivateProfileCache();
    EXPECT_EQ(ReadWholeFile(ProfileFile()), profile);
    EXPECT_EQ(ReadWholeFile(UserData() + "HollamCam.ini"), ini);
    EXPECT_FALSE(Exists(Documents() + "Temp"));
    EXPECT_TRUE(first->m_instanceGuard.IsHeld());
    first->ExitInstance();
}

// The README's start-over command, run while a copy is running, removes the settings and
// the data but not the lock, so the next start still meets the running copy.
TEST_F(StartupTest, ReadmeStartOverKeepsTheLockOfARunningCopy)
{
    const char* source = std::getenv("HOLLAM_SOURCE_DIR");
    std::string readme =
        ReadWholeFile(std::string(source && *source ? source : HOLLAM_SOURCE_TREE) + "/README.md");
    size_t at = readme.find("\nrm -rf ~/");
    ASSERT_NE(at, std::string::npos);
    std::string command = readme.substr(at + 1, readme.find('\n', at + 1) - at - 1);
    // Only the user's folders, nothing the shell would run besides.
    ASSERT_EQ(command.find_first_of(";|&`$<>"), std::string::npos) << command;

    StoreLanguage(1);
    auto first = MakeApp();
    ASSERT_TRUE(first->InitInstance());
    FlushPrivateProfileCache();
    ASSERT_TRUE(Exists(ProfileFile()));
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_FALSE(Exists(ProfileFile()));
    EXPECT_FALSE(Exists(UserData()));
    EXPECT_TRUE(Exists(Documents()));

    unsetenv("XDG_RUNTIME_DIR");
    auto second = MakeApp();
    EXPECT_FALSE(second->InitInstance());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "An instance of this application is already running!");
    first->ExitInstance();
}

// Two starts on the same settings meet the same lock, whatever their runtime folders.
TEST_F(StartupTest, SecondInstanceIsRefusedWithoutARuntimeFolder)
{
    StoreLanguage(1);
    auto first = MakeApp();
    ASSERT_TRUE(first->InitInstance());
    unsetenv("XDG_RUNTIME_DIR");
    auto second = MakeApp();
    EXPECT_FALSE(second->InitInstance());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "An instance of this application is already running!");
    first->ExitInstance();
}

// A config folder that cannot be written: the program starts, says once which folder it
// cannot write, and never claims that another copy runs.
TEST_F(StartupTest, ReadOnlyConfigFolderIsToldOnceAndStartsAnyway)
{
    unsetenv("XDG_RUNTIME_DIR");
    fs::create_directories(home + ".config");
    ReadOnlyFolder readOnly(home + ".config");
    if (readOnly.writable())
        GTEST_SKIP() << "the folder cannot be made read-only here";
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    app->ExitInstance();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.find("already running"), std::string::npos);
    EXPECT_NE(messages[0].text.find(home + ".config/TarnelTeam software/"), std::string::npos)
        << messages[0].text;
    EXPECT_EQ(messages[0].type, MB_ICONWARNING);
}

// A data folder that cannot be written: one message names it; the command catalogue is read
// from the installation instead of being told missing.
TEST_F(StartupTest, ReadOnlyDataFolderIsToldOnceAndTheCatalogueStillLoads)
{
    StoreLanguage(1);
    InstallCommandFileLoaders();
    fs::create_directories(UserData());
    ReadOnlyFolder readOnly(UserData());
    if (readOnly.writable())
        GTEST_SKIP() << "the folder cannot be made read-only here";
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    app->ExitInstance();
    ASSERT_EQ(messages.size(), 1u) << messages.back().text;
    EXPECT_NE(messages[0].text.find(UserData()), std::string::npos) << messages[0].text;
    EXPECT_EQ(messages[0].text.find("CadComm.cmd"), std::string::npos);
    EXPECT_GT(CCommandCatalogue::Instance().Count(), 0);
}

// Exit saves each settings file it changed once, not once per key.
TEST_F(StartupTest, ExitSavesEachChangedSettingsFileOnce)
{
    StoreLanguage(1);
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    g_Opzioni.m_iSnapmarkerSizePixel += 2;
    g_nRisoluzionePreview3D = 3;
    RenameCounter data(UserData());
    RenameCounter profile(home + ".config/TarnelTeam software/");
    ASSERT_TRUE(data.Ready() && profile.Ready());
    app->ExitInstance();
    EXPECT_EQ(data.Take("HollamCam.ini"), 1);
    EXPECT_LE(profile.Take("hollamCam.ini"), 1);
    FlushPrivateProfileCache();
    CIniFile ini;
    EXPECT_EQ(ini.GetInt("Settings", "RisoluzionePreview3D", 0), 3) << "what was pending was saved";

    // A run that changes nothing saves nothing of the program's settings.
    auto again = MakeApp();
    ASSERT_TRUE(again->InitInstance());
    again->ExitInstance();
    EXPECT_EQ(data.Take("HollamCam.ini"), 0);
}

// With a lock file made earlier, a read-only profile folder still keeps a second copy out.
TEST_F(StartupTest, ReadOnlyProfileFolderStillRefusesASecondCopy)
{
    StoreLanguage(1);
    RunOnce();
    ReadOnlyFolder readOnly(home + ".config/TarnelTeam software");
    if (readOnly.writable())
        GTEST_SKIP() << "the folder cannot be made read-only here";
    auto first = MakeApp();
    ASSERT_TRUE(first->InitInstance());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("cannot be written"), std::string::npos) << messages[0].text;
    unsetenv("XDG_RUNTIME_DIR");
    auto second = MakeApp();
    EXPECT_FALSE(second->InitInstance());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, "An instance of this application is already running!");
    first->ExitInstance();
}

TEST_F(StartupTest, SampleProjectsUnpackInsideTheirFolderOnlyWhenMissing)
{
    fs::create_directories(program + "InstProgetti");
    WriteZip(program + "InstProgetti/Glider.hop", {{"Settings.ini", "[Main]\n"},
                                                   {"MainDraw.tn1", "drawing"},
                                                   {"Views/Front.gif", "a folder part is skipped"},
                                                   {"../escaped.txt", "bad"},
                                                   {"Views/../../escaped2.txt", "bad"},
                                                   {(m_dir.path() + "absolute.txt"), "bad"}});
    WriteWholeFile(program + "InstProgetti/NotAnArchive.txt", "x");
    RunOnce();
    std::string project = Documents() + "Projects/Glider/";
    EXPECT_EQ(ReadWholeFile(project + "Settings.ini"), "[Main]\n");
    EXPECT_EQ(ReadWholeFile(project + "MainDraw.tn1"), "drawing");
    EXPECT_FALSE(Exists(project + "Views"));
    EXPECT_FALSE(Exists(Documents() + "Projects/escaped.txt"));
    EXPECT_FALSE(Exists(Documents() + "escaped2.txt"));
    EXPECT_FALSE(Exists(m_dir.path() + "absolute.txt"));
    EXPECT_FALSE(Exists(Documents() + "Projects/NotAnArchive"));

    WriteWholeFile(project + "Settings.ini", "changed");
    fs::remove(project + "MainDraw.tn1");
    RunOnce();
    EXPECT_EQ(ReadWholeFile(project + "Settings.ini"), "changed");
    EXPECT_FALSE(Exists(project + "MainDraw.tn1"));

    fs::remove_all(project);
    RunOnce();
    EXPECT_EQ(ReadWholeFile(project + "Settings.ini"), "[Main]\n");
}

TEST_F(StartupTest, UnreadableArchiveWritesNothing)
{
    WriteWholeFile(m_dir.file("broken.hop"), "PK\x03\x04 not really a zip");
    fs::create_directories(m_dir.path() + "out");
    EXPECT_EQ(ExtractArchiveInto(m_dir.file("broken.hop").c_str(), (m_dir.path() + "out/").c_str()), 0);
    EXPECT_TRUE(fs::is_empty(m_dir.path() + "out"));
}
