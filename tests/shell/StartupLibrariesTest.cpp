// The start-up fills the user's library folders from the installation copies and loads the
// five libraries from them.
#include "ShellTestHome.h"
#include "shell/ShellSeams.h"
#include "styles/DimStyle.h"
#include "styles/HatchPattern.h"
#include "styles/LineType.h"
#include "styles/StyleLibraries.h"
#include "styles/Symbol.h"
#include "styles/TextStyle.h"

namespace fs = std::filesystem;

class StartupLibrariesTest : public ShellHomeTest
{
protected:
    void SetUp() override
    {
        ShellHomeTest::SetUp();
        for (const char* folder : {"LinePatterns", "HatchStyles", "TextStyles", "DimensionStyles"})
            fs::copy(std::string(HOLLAM_STYLE_INSTALLATION) + folder, program + folder);
        fs::create_directories(program + "Symbols");
        StoreLanguage(1);
        InstallStyleLibraryLoader();
        LineTypeLibrary().RemoveAll();
        HatchLibrary().RemoveAll();
        TextStyleLibrary().RemoveAll();
        DimStyleLibrary().RemoveAll();
        SymbolLibrary().RemoveAll();
    }
};

TEST_F(StartupLibrariesTest, StartLoadsTheFiveLibraries)
{
    RunOnce();
    EXPECT_TRUE(Exists(Documents() + "LinePatterns/Dashed.lnp"));
    EXPECT_TRUE(Exists(Documents() + "HatchStyles/Families.txt"));
    EXPECT_TRUE(Exists(Documents() + "DimensionStyles/Standard.qst"));
    EXPECT_EQ(LineTypeLibrary().GetSize(), 11);
    EXPECT_EQ(HatchLibrary().GetSize(), 9);
    EXPECT_EQ(TextStyleLibrary().GetSize(), 2);
    EXPECT_EQ(DimStyleLibrary().GetSize(), 1);
    EXPECT_EQ(SymbolLibrary().GetSize(), 0);
    for (const RecordedMessage& m : messages)
        ADD_FAILURE() << m.text;

    // The user's folder is theirs: a removed linetype stays removed at the next start.
    fs::remove(Documents() + "LinePatterns/Dashed.lnp");
    InstallStyleLibraryLoader();
    RunOnce();
    EXPECT_EQ(LineTypeLibrary().GetSize(), 10);
    EXPECT_EQ(LineTypeLibrary().Find("Dashed"), nullptr);
}
