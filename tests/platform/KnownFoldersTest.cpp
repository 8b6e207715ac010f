/*
 * Checks which folder GetKnownFolder returns as the environment changes, and that the program's
 * own folder fits its path. The first two tests point HOME at a temporary directory, so the
 * answers do not depend on the account that runs them. They declare the directory before the
 * EnvGuard, so the variables go back before the directory object is destroyed.
 */
#include "platform/win/KnownFolders.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sys/stat.h>

namespace
{
// Sets environment variables for one test and puts them back afterwards.
class EnvGuard
{
public:
    void Set(const char* name, const char* value)
    {
        // Only the value from before the first change is kept. XDG_DATA_HOME is set three times in
        // one test and must still go back to what it was at the start.
        if (!m_saved.count(name))
        {
            const char* old = std::getenv(name);
            // The text is copied because a later setenv may invalidate what getenv returned. An
            // empty optional means the variable was not set, so the destructor removes it.
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvGuard()
    {
        for (auto& [name, value] : m_saved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};
} // namespace

TEST(KnownFolders, XdgVariablesAndDefaults)
{
    TempDir home;
    EnvGuard env;
    env.Set("HOME", home.path().c_str());
    env.Set("XDG_CONFIG_HOME", nullptr);
    env.Set("XDG_DATA_HOME", nullptr);
    env.Set("XDG_DOCUMENTS_DIR", nullptr);
    EXPECT_STREQ(GetKnownFolder(KnownFolder::Config), (home.path() + ".config/").c_str());
    EXPECT_STREQ(GetKnownFolder(KnownFolder::ApplicationData), (home.path() + ".local/share/").c_str());
    EXPECT_STREQ(GetKnownFolder(KnownFolder::Documents), (home.path() + "Documents/").c_str());

    // A relative path is passed over and the default under HOME comes back.
    env.Set("XDG_DATA_HOME", "relative/ignored");
    EXPECT_STREQ(GetKnownFolder(KnownFolder::ApplicationData), (home.path() + ".local/share/").c_str());
    env.Set("XDG_DATA_HOME", "/data");
    EXPECT_STREQ(GetKnownFolder(KnownFolder::ApplicationData), "/data/");
}

TEST(KnownFolders, DocumentsFromUserDirs)
{
    TempDir home;
    EnvGuard env;
    env.Set("HOME", home.path().c_str());
    env.Set("XDG_CONFIG_HOME", nullptr);
    env.Set("XDG_DOCUMENTS_DIR", nullptr);
    ::mkdir(home.file(".config").c_str(), 0755);
    struct Case
    {
        const char* line;
        std::string expected;
    } cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Documenti\"", home.path() + "Documenti/"},
        {"XDG_DOCUMENTS_DIR=\"/srv/docs\"", "/srv/docs/"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"", home.path() + "Documents/"},
        {"# nothing", home.path() + "Documents/"},
    };
    for (const Case& c : cases)
    {
        // Each case overwrites the same file, so an answer remembered from the case before would
        // fail here.
        WriteWholeFile(home.file(".config/user-dirs.dirs"), std::string("# comment\n") + c.line + "\n");
        EXPECT_STREQ(GetKnownFolder(KnownFolder::Documents), c.expected.c_str()) << c.line;
    }
}

TEST(KnownFolders, ModuleFolderIsTheExecutablesFolder)
{
    CString folder = GetModuleFolder();
    ASSERT_FALSE(folder.IsEmpty());
    EXPECT_EQ(folder.Right(1), CString("/"));
    EXPECT_EQ(GetModulePath().Left(folder.GetLength()), folder);
}
