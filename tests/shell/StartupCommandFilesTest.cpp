// The start-up registers the user commands, then reads the command catalogue and the
// aliases through the shell's seams.
#include "ShellTestHome.h"

#include "cadeditor/CommandAliases.h"
#include "cadeditor/CommandCatalogue.h"
#include "cadeditor/UserCommands.h"

namespace fs = std::filesystem;

using StartupCommandFilesTest = ShellHomeTest;

TEST_F(StartupCommandFilesTest, LoadersFillCatalogueUserCommandsAndAliases)
{
    StoreLanguage(1);
    fs::create_directories(UserData() + "UserCommands");
    WriteWholeFile(UserData() + "UserCommands/M_Rib.ucm",
                   "[Settings]\nScriptFileName=rib.vbs\nFunction=MakeRib\nScriptLanguage=0\n");
    WriteWholeFile(UserData() + "UserCommands/rib.vbs", "Function MakeRib(n)\nEnd Function\n");
    WriteWholeFile(UserData() + "Tarnel.als", "\"LINE\",\"L\"\n\"M_RIB\",\"RB\"\n\"M_NONE\",\"NO\"\n");
    InstallCommandFileLoaders();
    RunOnce();
    EXPECT_EQ(CUserCommands::Instance().FindByName("m_rib"), 0);
    CCommandCatalogue& catalogue = CCommandCatalogue::Instance();
    EXPECT_EQ(catalogue.Count(), 36) << "the seed copied over the user's file";
    EXPECT_EQ(catalogue.Category(catalogue.Find("TRIM")), 2);
    EXPECT_EQ(catalogue.Category(catalogue.Find("DIMRADIUS")), 10);
    EXPECT_EQ(catalogue.Description(catalogue.Find("AI_SELNONE")), "Unselects all the selected objects")
        << "a description, not the menu's text";
    EXPECT_EQ(CCommandAliases::Instance().Resolve("L"), "LINE");
    EXPECT_EQ(CCommandAliases::Instance().Resolve("RB"), "M_RIB");
    EXPECT_EQ(CCommandAliases::Instance().Resolve("NO"), "NO");
    EXPECT_TRUE(messages.empty());
    CCommandAliases::Instance().LoadFile("");
    CUserCommands::Instance().Load("");
}
