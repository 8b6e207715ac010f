// The user's folders that cannot be written: each is told once, with the reason it cannot
// be written, and the program still has its libraries and a folder for its error log.
#include "ShellTestHome.h"

#include "core/CrashReport.h"
#include "styles/LineType.h"
#include "styles/StyleLibraries.h"

#include <optional>

namespace fs = std::filesystem;

namespace
{
// Whether a file can be made in the folder.
bool CanWriteIn(const std::string& folder)
{
    std::string probe = folder + ".probe-XXXXXX";
    int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}
} // namespace

class UserFoldersTest : public ShellHomeTest
{
protected:
    void SetUp() override
    {
        ShellHomeTest::SetUp();
        fs::copy(std::string(HOLLAM_STYLE_INSTALLATION) + "LinePatterns", program + "LinePatterns");
        StoreLanguage(1);
        InstallStyleLibraryLoader();
        LineTypeLibrary().RemoveAll();
    }
    void TearDown() override
    {
        LineTypeLibrary().RemoveAll();
        g_strTempFolder.Empty();
        ShellHomeTest::TearDown();
    }
};

// A data folder made read-only after a first start is told at start, and the exit, which
// cannot save the options there, says nothing more.
TEST_F(UserFoldersTest, ReadOnlyDataFolderIsToldOnce)
{
    RunOnce();
    ASSERT_TRUE(messages.empty()) << messages[0].text;
    ReadOnlyFolder readOnly(UserData());
    if (readOnly.writable())
        GTEST_SKIP() << "the folder cannot be made read-only here";
    RunOnce();
    ASSERT_EQ(messages.size(), 1u) << messages.back().text;
    EXPECT_NE(messages[0].text.find("The data folder\n" + UserData() + "\ncannot be written"),
              std::string::npos)
        << messages[0].text;
    EXPECT_EQ(messages[0].type, MB_ICONWARNING);
}

// A folder that cannot be made because a folder above it is read-only: the message names
// that folder and why it refused, never a missing file. The last two cases cannot even make
// the folder that holds it, and the program folder that would stand in is read-only too.
TEST_F(UserFoldersTest, FolderThatCannotBeMadeNamesItsParent)
{
    struct Case
    {
        const char* variable; // moved under the read-only folder, or null
        std::string lockedFolder;
        std::string folder;
        const char* says;
    };
    const Case cases[] = {
        {nullptr, home + ".local/share/", UserData(), "The data folder\n"},
        {nullptr, home + "Documents/", Documents(), "The documents folder\n"},
        {"XDG_DATA_HOME", home + "locked/", home + "locked/share/HollamCam/", "The data folder\n"},
        {"XDG_DOCUMENTS_DIR", home + "locked/", home + "locked/share/HollamCam/", "The documents folder\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.folder);
        messages.clear();
        fs::remove_all(c.folder);
        fs::create_directories(c.lockedFolder);
        std::string saved = c.variable ? std::getenv(c.variable) : "";
        if (c.variable)
            setenv(c.variable, (c.lockedFolder + "share").c_str(), 1);
        {
            ReadOnlyFolder readOnly(c.lockedFolder);
            std::optional<ReadOnlyFolder> readOnlyProgram;
            if (c.variable)
                readOnlyProgram.emplace(program);
            if (readOnly.writable())
                GTEST_SKIP() << "the folder cannot be made read-only here";
            RunOnce();
        }
        if (c.variable)
            setenv(c.variable, saved.c_str(), 1);
        ASSERT_EQ(messages.size(), 1u) << messages.back().text;
        const std::string& text = messages[0].text;
        EXPECT_EQ(text.rfind(c.says + c.folder + "\ncannot be written", 0), 0u) << text;
        EXPECT_NE(text.find("cannot be made in " + c.lockedFolder + " ("), std::string::npos) << text;
        EXPECT_EQ(text.find("No such file or directory"), std::string::npos) << text;
    }
}

// A documents folder that cannot be written is told; the libraries come from their
// installation copies and the error log still has a folder that can be written.
TEST_F(UserFoldersTest, UnwritableDocumentsFolderIsToldAndTheProgramKeepsItsLibraries)
{
    fs::create_directories(Documents());
    ReadOnlyFolder readOnly(Documents());
    if (readOnly.writable())
        GTEST_SKIP() << "the folder cannot be made read-only here";
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.rfind("The documents folder\n" + Documents() + "\ncannot be written", 0), 0u)
        << messages[0].text;
    EXPECT_EQ(messages[0].type, MB_ICONWARNING);
    EXPECT_EQ(LineTypeLibrary().GetSize(), 11);
    std::string temp = g_strTempFolder.GetString();
    EXPECT_EQ(GetErrorLogPath().GetString(), temp + "log.txt");
    EXPECT_TRUE(CanWriteIn(temp)) << temp;
    EXPECT_EQ(fs::status(temp).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
    app->ExitInstance();
    EXPECT_EQ(messages.size(), 1u) << messages.back().text;
    fs::remove_all(temp);
}
