/*
 * Checks the application's commands for help, language, crash recovery and new documents by
 * calling them and recording what leaves the shell. The fixture starts an app in a given language
 * and catches web addresses in a list, while single tests replace the document seams with lambdas
 * that note their arguments. Start has to run first in each fixture test, because it stores the
 * language before the app reads it. TearDown then ends the app before it takes the address handler
 * away. The help table is checked by itself, without an app.
 */
#include "ShellTestHome.h"

#include "controls/HelpTopics.h"
#include "platform/ui/Help.h"
#include "shell/MainFrame.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <filesystem>

namespace fs = std::filesystem;

// The table maps single ids and ranges to pages, and an id may have its own page inside a range:
// 508, 512 and 519 share one page while 513 has another. Ids without an entry, such as 100 and
// 520, just past 519, give an empty string.
TEST(HelpTopicsTest, TableEntriesRangesAndMissingIds)
{
    struct Case
    {
        UINT id;
        const char* page;
    };
    const Case cases[] = {{130, "::/AUG.70.001.htm"},
                          {182, "::/aug.60.134.htm"},
                          {462, "::/AUG.19a.236.htm"},
                          {463, "::/AUG.19a.236.htm"},
                          {481, "::/AUG.25.068.htm"},
                          {508, "::/AUG.60.162g.htm"},
                          {512, "::/AUG.60.162g.htm"},
                          {519, "::/AUG.60.162g.htm"},
                          {513, "::/AUG.60.151.htm"},
                          {567, "::/AUG.70.010.09.5.htm"},
                          {608, "::/AUG.70.058.htm"},
                          {100, ""},
                          {520, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(GetHelpTopicPage(c.id), CString(c.page)) << c.id;
}

class CommandsTest : public ShellHomeTest
{
protected:
    void Start(int language)
    {
        StoreLanguage(language);
        app = MakeApp();
        SetWebAddressHandler(
            [this](const CString& address)
            {
                opened.push_back(address.GetString());
                return true;
            });
        ASSERT_TRUE(app->InitInstance());
    }
    // The app ends while the handler is still in place. The handler holds this, so it must be
    // cleared before the fixture is destroyed.
    void TearDown() override
    {
        if (app)
            app->ExitInstance();
        app.reset();
        SetWebAddressHandler({});
        ShellHomeTest::TearDown();
    }
    std::unique_ptr<CTestHollamApp> app;
    std::vector<std::string> opened;
};

TEST_F(CommandsTest, ItalianHelpGoesThroughTheTranslationProxy)
{
    Start(0);
    // The command carries the topic id with HID_BASE_RESOURCE added. Id 130 gives the table's page
    // "::/AUG.70.001.htm", and the address keeps it from the slash on.
    AfxWinHelp(130 + HID_BASE_RESOURCE, HELP_CONTEXT);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::string(kTranslationProxy) +
                             "/AUG.70.001.htm?_x_tr_sl=en&_x_tr_tl=it&_x_tr_hl=en&_x_tr_pto=wapp");
    app->OnHelpManual();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[1].find("/AUG.70.010.01.htm?"), std::string::npos);
}

TEST_F(CommandsTest, HelpTellsWhenNoBrowserStarts)
{
    Start(1);
    // This replaces the recording handler set by Start. Returning false reports that no browser
    // started, and the user must then get the address in a message to open it by hand.
    SetWebAddressHandler([](const CString&) { return false; });
    AfxWinHelp(130 + HID_BASE_RESOURCE, HELP_CONTEXT);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find(std::string(kWebHelpAddress) + "/AUG.70.001.htm"), std::string::npos)
        << messages[0].text;
}

TEST_F(CommandsTest, EnglishHelpReadsTheWebHelpDirectly)
{
    Start(1);
    AfxWinHelp(130 + HID_BASE_RESOURCE, HELP_CONTEXT);
    // The finder command names no topic, so the bare web help address is expected, without a page.
    AfxWinHelp(0, HELP_FINDER);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], std::string(kWebHelpAddress) + "/AUG.70.001.htm");
    EXPECT_EQ(opened[1], std::string(kWebHelpAddress));
}

TEST_F(CommandsTest, LanguageCommandsDisableAndCheckTheCurrentOne)
{
    Start(2);
    // The current language is checked and disabled at once, so it can be seen but not chosen
    // again.
    EXPECT_FALSE(app->IsLanguageCommandEnabled(ID_LANGUAGE_GERMAN));
    EXPECT_TRUE(app->IsLanguageCommandChecked(ID_LANGUAGE_GERMAN));
    EXPECT_TRUE(app->IsLanguageCommandEnabled(ID_LANGUAGE_ENGLISH));
    EXPECT_FALSE(app->IsLanguageCommandChecked(ID_LANGUAGE_ENGLISH));
    EXPECT_FALSE(app->GetMainFrame()->GetCommandAction(ID_LANGUAGE_GERMAN)->isEnabled());
}

TEST_F(CommandsTest, LanguageSwitchKeepsTheGuardUntilThisInstanceHasEnded)
{
    Start(1);
    // A document that refuses to close cancels the switch's exit.
    auto* stubborn = app->GetMainFrame()->GetMdiArea()->addSubWindow(new QLabel("keep"));
    stubborn->show();
    struct Refuse : QObject
    {
        bool eventFilter(QObject*, QEvent* e) override
        {
            // The comma expression ignores the close event and yields true, which stops its
            // delivery, so the window stays open. Other events give false and pass through.
            return e->type() == QEvent::Close && (e->ignore(), true);
        }
    } refuse;
    stubborn->installEventFilter(&refuse);
    app->SwitchLanguage(3);
    // The new language is stored although the exit was cancelled. It is only the restart that must
    // not happen.
    EXPECT_EQ(GetPrivateProfileInt("Impostazioni", "CodLingua", -1, ProfileFile().c_str()), 3);
    EXPECT_FALSE(app->WantsRestart());
    EXPECT_TRUE(app->m_instanceGuard.IsHeld());
    stubborn->removeEventFilter(&refuse);

    // With the filter gone the window can close, so this switch goes through and asks for a
    // restart.
    app->SwitchLanguage(4);
    EXPECT_TRUE(app->WantsRestart());
    EXPECT_TRUE(app->m_instanceGuard.IsHeld());
    // The guard is released by ExitInstance and not by the switch itself, so a restarted program
    // cannot meet a free guard while this one still runs. TearDown calls ExitInstance a second
    // time, which it has to bear.
    app->ExitInstance();
    EXPECT_FALSE(app->m_instanceGuard.IsHeld());
    CInstanceGuard next;
    EXPECT_EQ(next.Acquire(kRegistryKey, kInstanceGuardName), CInstanceGuard::Result::Acquired);
}

// The chooser starts where unnamed drawings are backed up; the restored copy takes the
// backup's name with the document's extension, beside it, and never the name of a file
// that exists (the drawing the backup was made from).
TEST_F(CommandsTest, CrashRecoveryRestoresBesideTheBackup)
{
    Start(1);
    std::vector<std::pair<std::string, int>> opens;
    ShellSeams().openDocument = [&opens](const CString& path, int n)
    {
        opens.emplace_back(path.GetString(), n);
        return true;
    };
    WriteWholeFile(m_dir.file("a.bck1"), "cad");
    WriteWholeFile(m_dir.file("a.bck2"), "cam");
    // This name differs from the first only in case, so the test needs a file system that tells
    // the two apart.
    WriteWholeFile(m_dir.file("a.BCK1"), "cad, upper case");
    WriteWholeFile(m_dir.file("a.tn2"), "older");
    WriteWholeFile(m_dir.file("a.txt"), "text");
    struct Case
    {
        std::string choice;
        std::string target;
        int n;
    };
    // The order of the cases matters. The first creates a.tn1, since that name is free; a.tn2
    // exists already, so the second goes to a_1.tn2; the third then finds the a.tn1 made by the
    // first and takes a_1.tn1. A foreign extension or a cancelled choice opens nothing.
    const Case cases[] = {{m_dir.file("a.bck1"), m_dir.file("a.tn1"), 1},
                          {m_dir.file("a.bck2"), m_dir.file("a_1.tn2"), 2},
                          {m_dir.file("a.BCK1"), m_dir.file("a_1.tn1"), 1},
                          {m_dir.file("a.txt"), "", 0},
                          {"", "", 0}};
    for (const Case& c : cases)
    {
        opens.clear();
        app->m_strBackupChoice = c.choice.c_str();
        app->m_backupFolders.clear();
        app->OnCrashRecovery();
        // Comparing the whole list also proves that the chooser was asked just once.
        EXPECT_EQ(app->m_backupFolders, std::vector<std::string>{Documents()});
        if (c.n == 0)
        {
            EXPECT_TRUE(opens.empty()) << c.choice;
            continue;
        }
        ASSERT_EQ(opens.size(), 1u);
        EXPECT_EQ(opens[0].first, c.target);
        EXPECT_EQ(opens[0].second, c.n);
        EXPECT_EQ(ReadWholeFile(c.target), ReadWholeFile(c.choice));
        EXPECT_TRUE(fs::exists(c.choice));
    }
    EXPECT_EQ(ReadWholeFile(m_dir.file("a.tn2")), "older");
}

TEST_F(CommandsTest, NewDocumentsGoThroughTheTemplates)
{
    Start(1);
    std::vector<int> made;
    ShellSeams().newDocument = [&made](int n)
    {
        made.push_back(n);
        return true;
    };
    // The app's address serves only as a non-null marker for the handover slot; the test compares
    // it and does not read through it.
    app->m_pHandoverCurves = reinterpret_cast<CGVKCurves*>(app.get());
    app->GetMainFrame()->GetCommandAction(ID_FILE_NEW_CAD)->trigger();
    // A plain new drawing must not inherit curves left over from an earlier handover.
    EXPECT_EQ(app->m_pHandoverCurves, nullptr);
    app->OnFileNewCam();
    EXPECT_EQ(app->m_dNewDrawingWidth, -1.0);
    EXPECT_EQ(app->m_dNewDrawingHeight, -1.0);
    CRectD sheet;
    sheet.right = 100;
    app->OpenCadHandover("Former 1", reinterpret_cast<CGVKCurves*>(app.get()), "text", &sheet);
    EXPECT_EQ(app->m_pHandoverCurves, reinterpret_cast<CGVKCurves*>(app.get()));
    EXPECT_EQ(app->m_rcHandoverSheet.right, 100.0);
    // The handover asks for template 1, as the CAD command does, after filling the slot and the
    // sheet that the new document can take over.
    EXPECT_EQ(made, (std::vector<int>{1, 2, 1}));
}
