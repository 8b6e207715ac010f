// The start-up command files: the catalogue "CadComm.cmd", the user command menus and
// their scripts, and the aliases of "Tarnel.als".
#include "TempDir.h"
#include "cadeditor/CommandAliases.h"
#include "cadeditor/CommandCatalogue.h"
#include "cadeditor/ScriptScanner.h"
#include "cadeditor/UserCommands.h"
#include "core/Globals.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Writes small command files into a temporary user data folder, loads them and checks what the
// catalogue, the user command registry and the alias table then hold. These three are singletons
// that keep their contents between tests, so the fixture restores the folder and empties the last
// two afterwards. Message boxes go to a handler that collects their texts in messages, which lets
// tests check both reports and silence. User commands have to be loaded before aliases that name
// them, since an alias for an unregistered one is dropped. The script scanner tests need no files
// and stand outside the fixture.
class CommandFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedUserData = g_strUserDataFolder;
        g_strUserDataFolder = dir.path().c_str();
        std::filesystem::create_directories(Commands());
        // The handler answers IDOK at once, so no dialog stops the run. It captures this, so it
        // must be removed before the fixture goes away.
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return IDOK;
            });
    }
    void TearDown() override
    {
        SetMessageBoxHandler({});
        g_strUserDataFolder = m_savedUserData;
        // Loading from a folder or file that does not exist empties the registry and the alias
        // table. The catalogue is not reset here, as the tests that use it load their own.
        CUserCommands::Instance().Load(CString((dir.path() + "none/").c_str()));
        CCommandAliases::Instance().LoadFile(CString((dir.path() + "none.als").c_str()));
    }
    std::string Commands() const { return dir.path() + "UserCommands/"; }
    // A menu file and, when script is given, the script it names (relative to the folder).
    void AddUserCommand(const std::string& title, const std::string& function, int language,
                        const std::string& scriptName, const char* script)
    {
        // The menu name is always "Menu " plus the title and the position is 3, which the registry
        // test relies on. With a null script the menu file still names one that is not written
        // here, either because it is meant to be missing or because the test creates it itself.
        WriteWholeFile(Commands() + title + ".ucm", "[Settings]\nScriptFileName=" + scriptName +
                                                        "\nFunction=" + function +
                                                        "\nScriptLanguage=" + std::to_string(language) +
                                                        "\nMenuName=Menu " + title + "\nMenuNamePos=3\n");
        if (script)
            WriteWholeFile(Commands() + scriptName, script);
    }
    void LoadUserCommands() { CUserCommands::Instance().Load(CString(Commands().c_str())); }
    void LoadAliases(const std::string& text)
    {
        // Load takes no path and finds the file through the user data folder set in SetUp. The
        // file is written whole each time, so a second call replaces the earlier aliases.
        WriteWholeFile(dir.file("Tarnel.als"), text);
        CCommandAliases::Instance().Load();
    }

    TempDir dir;
    std::vector<std::string> messages;

private:
    CString m_savedUserData;
};
} // namespace

// ---- catalogue ----

TEST_F(CommandFilesTest, CatalogueTakesCompleteLinesAndReportsBadOnes)
{
    // The fields are name, description, string number and category, and lines may end in CR LF or
    // LF. Three lines are complete. SHORT lacks its category and gives "Record empty"; OPEN has no
    // closing quote and gives the delimiter message.
    WriteWholeFile(dir.file("CadComm.cmd"), "\"AI_SELNONE\",\"\",33147,3\r\n"
                                            "\n"
                                            "\"LINE\",\"Draws lines\",0,1\n"
                                            "\"SHORT\",\"three fields\",5\n"
                                            "\"OPEN,0,1\n"
                                            "BARE,\"unquoted name\",0,1\n"
                                            "\"WARN\",\"\",63824,14\n");
    CCommandCatalogue& c = CCommandCatalogue::Instance();
    c.Load(CString(dir.path().c_str()));
    ASSERT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Name(0), "AI_SELNONE");
    // The description field is empty, so the text comes from the string whose number is in the
    // third field.
    EXPECT_EQ(c.Description(0), "Unselect all") << "string 33147";
    EXPECT_EQ(c.CategoryName(c.Category(0)), "Selection");
    EXPECT_EQ(c.Name(1), "LINE");
    EXPECT_EQ(c.CategoryName(c.Category(1)), "Draw");
    // The string is cut before its first line break.
    EXPECT_EQ(c.Description(2), "Warning, circular reference in file");
    EXPECT_EQ(c.CategoryName(c.Category(2)), "More...");
    EXPECT_EQ(messages, (std::vector<std::string>{"Record empty", "Alphanumeric field without delimiter"}))
        << "the empty line and the unquoted name say nothing";
    // Valid categories run from 0 to 14. An index outside that range gives an empty name.
    EXPECT_EQ(c.CategoryCount(), 15);
    EXPECT_EQ(c.CategoryName(0), "Macro");
    EXPECT_EQ(c.CategoryName(15), "") << "outside the table";
    EXPECT_EQ(c.CategoryName(-1), "");
}

TEST_F(CommandFilesTest, CatalogueFindIsCaseSensitive)
{
    // Both LINE entries stay in the catalogue, at 1 and 2, and Find returns the lower index. An
    // unknown or empty name gives -1.
    WriteWholeFile(dir.file("CadComm.cmd"),
                   "\"AI_SELNONE\",\"x\",0,3\n\"LINE\",\"y\",0,1\n\"LINE\",\"z\",0,1\n");
    CCommandCatalogue& c = CCommandCatalogue::Instance();
    c.Load(CString(dir.path().c_str()));
    EXPECT_EQ(c.Find("AI_SELNONE"), 0);
    EXPECT_EQ(c.Find("ai_selnone"), -1);
    EXPECT_EQ(c.Find("LINE"), 1) << "the first of two";
    EXPECT_EQ(c.Find(""), -1);
}

TEST_F(CommandFilesTest, MissingCatalogueIsReportedAndLeavesNoCommands)
{
    // One command is loaded first, so the count of 0 after the failed load shows that the old
    // contents were dropped and not that the catalogue was empty all along.
    WriteWholeFile(dir.file("CadComm.cmd"), "\"LINE\",\"y\",0,1\n");
    CCommandCatalogue& c = CCommandCatalogue::Instance();
    c.Load(CString(dir.path().c_str()));
    ASSERT_EQ(c.Count(), 1);
    c.Load(CString((dir.path() + "missing/").c_str()));
    EXPECT_EQ(c.Count(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("CadComm.cmd"), std::string::npos) << messages[0];
}

// ---- script scanner ----

TEST(ScriptScanner, DeclarationsByLanguage)
{
    // The language chooses the rules. Language 0 takes Sub and Function in any case, compares
    // names in any case and ends code at an apostrophe. Language 1 takes only lower-case function,
    // compares names exactly and skips both line and block comments. Language 2 finds nothing.
    struct Case
    {
        int language;
        const char* script;
        const char* function;
        bool found;
    };
    // "Sub Finish" has neither brackets nor a line end and still counts. The block comment cases
    // check that the comment state lasts across lines and that code after the closing mark on the
    // same line is scanned again.
    const Case cases[] = {
        {0, "Sub Offset(a, b)\r\nEnd Sub\r\n", "OFFSET", true},
        {0, "  FUNCTION\tArea (r)\n", "area", true},
        {0, "Sub Finish", "finish", true},
        {0, "x = 1 ' Sub Hidden(a)\n", "hidden", false},
        {0, "' Function Hidden()\n", "Hidden", false},
        {1, "function offset(a) {\n}\n", "Offset", false},
        {1, "function offset(a) {\n}\n", "offset", true},
        {1, "var a; // function hidden()\n", "hidden", false},
        {1, "a = 1; /* function hidden() */ b = 2;\n", "hidden", false},
        {1, "/* start\nfunction inside()\nend */ function after(x)\n", "inside", false},
        {1, "/* start\nfunction inside()\nend */ function after(x)\n", "after", true},
        {1, "x = 1; /* open\nstill */\nfunction later()\n", "later", true},
        {1, "Function Upper()\n", "Upper", false},
        {2, "function any()\nSub any\n", "any", false},
    };
    for (const Case& c : cases)
    {
        CScriptScanner scanner(c.language);
        scanner.Scan(c.script);
        EXPECT_EQ(scanner.HasFunction(c.function), c.found) << c.language << ": " << c.script;
    }
}

// Line numbers count from 0, and CR LF, a lone CR and LF each end a line. Comment and blank lines
// stay as empty entries, so a function's line number still matches the script: a is on 2 and c on
// 4.
TEST(ScriptScanner, CodeLinesKeepTheirNumbers)
{
    CScriptScanner scanner(1);
    scanner.Scan("// head\r\n\r\n  function   a(x)\t//c\r\nvar\t\tb;\rfunction c()");
    ASSERT_EQ(scanner.CodeLines().size(), 5u);
    EXPECT_EQ(scanner.CodeLines()[0], "");
    // Leading blanks are dropped and each run of blanks or tabs becomes one space. The tab before
    // the comment therefore leaves a space at the end.
    EXPECT_EQ(scanner.CodeLines()[2], "function a(x) ");
    EXPECT_EQ(scanner.CodeLines()[3], "var b;");
    ASSERT_EQ(scanner.Functions().size(), 2u);
    EXPECT_EQ(scanner.Functions()[0].name, "a");
    EXPECT_EQ(scanner.Functions()[0].line, 2);
    EXPECT_EQ(scanner.Functions()[1].name, "c");
    EXPECT_EQ(scanner.Functions()[1].line, 4);
}

// ---- user commands ----

TEST_F(CommandFilesTest, UserCommandsNeedTheirScriptAndFunction)
{
    // Two of these can be registered: M_Offset, as language 0 ignores case, and M_Jsok, whose name
    // matches exactly. The others fail because of a name in the wrong case, a missing script and a
    // language without functions.
    AddUserCommand("M_Offset", "OFFSET", 0, "offset.vbs", "Sub Offset(a, b)\nEnd Sub\n");
    AddUserCommand("M_Js", "Offset", 1, "offset.js", "function offset(a) {}\n");
    AddUserCommand("M_Jsok", "offset", 1, "ok.js", "function offset(a) {}\n");
    AddUserCommand("M_NoScript", "Go", 0, "missing.vbs", nullptr);
    AddUserCommand("M_Lang2", "any", 2, "any.txt", "function any()\n");
    WriteWholeFile(Commands() + "readme.txt", "not a menu");
    // A folder with the right extension must not be taken for a menu file.
    std::filesystem::create_directories(Commands() + "folder.ucm");
    LoadUserCommands();
    CUserCommands& u = CUserCommands::Instance();
    ASSERT_EQ(u.GetCount(), 2);
    CString script, function, menu;
    int language = -1;
    // The name is looked up in any case, and the index returned also fits Entries and GetAt.
    const int i = u.FindByName("m_offset", &script, &function, &language, &menu);
    ASSERT_GE(i, 0);
    EXPECT_EQ(script, "offset.vbs") << "kept as written";
    EXPECT_EQ(function, "OFFSET");
    EXPECT_EQ(language, 0);
    EXPECT_EQ(menu, "Menu M_Offset");
    EXPECT_EQ(u.Entries()[static_cast<size_t>(i)].menuPosition, 3);
    EXPECT_GE(u.FindByName("M_JSOK"), 0);
    EXPECT_EQ(u.FindByName("M_JS"), -1) << "language 1 compares names exactly";
    EXPECT_EQ(u.FindByName("M_NOSCRIPT"), -1);
    EXPECT_EQ(u.FindByName("M_LANG2"), -1);
    CString name;
    EXPECT_TRUE(u.GetAt(i, &name));
    // The registry holds the name in capitals, although the menu file is called M_Offset.
    EXPECT_EQ(name, "M_OFFSET");
    // With two entries the valid indexes are 0 and 1, so 2 and -1 are refused.
    EXPECT_FALSE(u.GetAt(2));
    EXPECT_FALSE(u.GetAt(-1));
    // A menu file that is not registered stays where it is.
    EXPECT_TRUE(std::filesystem::exists(Commands() + "M_NoScript.ucm"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(CommandFilesTest, UserCommandScriptPathsAndUnreadableScripts)
{
    // An absolute path is used as it stands; a relative one with backslashes is taken from
    // the user commands folder.
    std::filesystem::create_directories(dir.path() + "elsewhere");
    WriteWholeFile(dir.file("elsewhere/abs.vbs"), "Function Go()\n");
    // No script text is passed, because the script was already written outside the commands folder
    // and the menu file only names it.
    AddUserCommand("M_Abs", "go", 0, dir.file("elsewhere/abs.vbs"), nullptr);
    std::filesystem::create_directories(Commands() + "sub");
    WriteWholeFile(Commands() + "sub/rel.vbs", "Function Go()\n");
    AddUserCommand("M_Rel", "go", 0, "sub\\rel.vbs", nullptr);
    // A script that is a folder cannot be read: skipped.
    std::filesystem::create_directories(Commands() + "dir.vbs");
    AddUserCommand("M_Dir", "go", 0, "dir.vbs", nullptr);
    LoadUserCommands();
    EXPECT_GE(CUserCommands::Instance().FindByName("M_ABS"), 0);
    EXPECT_GE(CUserCommands::Instance().FindByName("M_REL"), 0);
    EXPECT_EQ(CUserCommands::Instance().FindByName("M_DIR"), -1);
    EXPECT_EQ(CUserCommands::Instance().GetCount(), 2);
    // A missing folder gives an empty registry.
    CUserCommands::Instance().Load(CString((dir.path() + "nowhere/").c_str()));
    EXPECT_EQ(CUserCommands::Instance().GetCount(), 0);
}

// ---- aliases ----

TEST_F(CommandFilesTest, AliasesStayInTheTableAfterLoading)
{
    // A line gives the command first and its alias second. Lookup says whether the alias exists,
    // while Resolve returns the word itself when there is none, so callers can pass any word
    // through it.
    LoadAliases("\"AI_SELALL\",\"SA\"\n\"LINE\",\"L\"\r\n");
    CString command;
    ASSERT_TRUE(CCommandAliases::Instance().Lookup("SA", command));
    EXPECT_EQ(command, "AI_SELALL");
    EXPECT_EQ(CCommandAliases::Instance().Resolve("L"), "LINE");
    EXPECT_EQ(CCommandAliases::Instance().Resolve("l"), "l") << "compared byte for byte";
    EXPECT_EQ(CCommandAliases::Instance().Resolve("CIRCLE"), "CIRCLE");
}

TEST_F(CommandFilesTest, AliasLinesThatArePassedOver)
{
    // Only L survives, so the count is 1. Dropped are an empty command, an empty alias, an
    // unquoted command, a single field, an unclosed quote and an M_ command that is not
    // registered. The unclosed quote is the only one that is reported.
    LoadAliases("\"LINE\",\"L\"\n"
                "\"CIRCLE\",\"L\"\n"
                "\"\",\"E\"\n"
                "\"ERASE\",\"\"\n"
                "ERASE,\"E2\"\n"
                "\"MOVE\"\n"
                "\"COPY\",\"CP\n"
                "\n"
                "\"M_OFFSET\",\"OF\"\n");
    CCommandAliases& a = CCommandAliases::Instance();
    EXPECT_EQ(a.GetCount(), 1);
    EXPECT_EQ(a.Resolve("L"), "CIRCLE") << "the later line wins";
    for (const char* word : {"E", "E2", "CP", "OF"})
        EXPECT_EQ(a.Resolve(word), word);
    EXPECT_EQ(messages, (std::vector<std::string>{"Alphanumeric field without delimiter"}));
}

TEST_F(CommandFilesTest, UserCommandAliasesNeedARegisteredCommandInAnyCase)
{
    // The same text is loaded twice, before and after the command is registered. The check is made
    // while the aliases load, so registering alone would not bring OF to life.
    const std::string als = "\"M_OFFSET\",\"OF\"\n\"M_offset\",\"OF2\"\n\"m_offset\",\"OF3\"\n";
    LoadAliases(als);
    EXPECT_EQ(CCommandAliases::Instance().Resolve("OF"), "OF");
    AddUserCommand("M_Offset", "Offset", 0, "offset.vbs", "sub offset\n");
    LoadUserCommands();
    LoadAliases(als);
    EXPECT_EQ(CCommandAliases::Instance().Resolve("OF"), "M_OFFSET");
    // The registered name decides only whether the alias is kept; the result is the command as the
    // alias file spells it.
    EXPECT_EQ(CCommandAliases::Instance().Resolve("OF2"), "M_offset") << "found in any case";
    // Only "M_" with a capital M is a user command; "m_offset" is an ordinary word.
    EXPECT_EQ(CCommandAliases::Instance().Resolve("OF3"), "m_offset");
}

TEST_F(CommandFilesTest, MissingAliasFileIsSilentAndEmptiesTheTable)
{
    // An alias is loaded first to show that the failed load clears it. Unlike a missing catalogue,
    // a missing alias file gives no message.
    LoadAliases("\"LINE\",\"L\"\n");
    ASSERT_EQ(CCommandAliases::Instance().GetCount(), 1);
    std::filesystem::remove(dir.file("Tarnel.als"));
    CCommandAliases::Instance().Load();
    EXPECT_EQ(CCommandAliases::Instance().GetCount(), 0);
    EXPECT_EQ(CCommandAliases::Instance().Resolve("L"), "L");
    EXPECT_TRUE(messages.empty());
}
