/*
 * Exercises reading and writing of .ini files, the profile class built for application settings,
 * and batches that hold writes back until they are committed. The tests work on files in a
 * temporary directory and compare both what the read functions return and the exact bytes on disk.
 * Where a read has to prove what was saved, FlushPrivateProfileCache comes first, so that the
 * answer does not come from memory.
 */
#include "platform/win/PrivateProfile.h"
#include "RenameCounter.h"
#include "TempDir.h"
#include "platform/win/RegistryProfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(PrivateProfile, ReadsWithoutRegardToCase)
{
    TempDir dir;
    std::string f = dir.file("a.ini");
    // Blanks around a key and its value are dropped, while quotes protect the ones inside them, so
    // Q keeps its last blank. The section name in [ other ] loses its blanks as well.
    WriteWholeFile(f, "; comment\r\n[Opt]\r\n  Key = value  \r\nkey=second\r\nQ=\"quoted \"\r\nN=-42abc\r\n"
                      "E=\r\nX=12\r\n[ other ]\nK=1\n");
    EXPECT_STREQ(GetPrivateProfileString("opt", "KEY", "d", f.c_str()), "value"); // first of duplicates
    EXPECT_STREQ(GetPrivateProfileString("Opt", "Q", "", f.c_str()), "quoted ");
    // The default is trimmed like a value from the file.
    EXPECT_STREQ(GetPrivateProfileString("Opt", "missing", " def ", f.c_str()), "def");
    EXPECT_STREQ(GetPrivateProfileString("Other", "K", "", f.c_str()), "1");
    // The size counts the terminating null, so 4 leaves room for three characters of "value".
    EXPECT_STREQ(GetPrivateProfileString("Opt", "Key", "", f.c_str(), 4), "val");

    struct Case
    {
        const char* key;
        // The number at the start of a value counts and the rest is ignored, so -42abc gives -42.
        // Text without a number gives 0, but an empty value gives the default 7, just as a missing
        // key does.
        int expected;
    } ints[] = {{"N", -42}, {"E", 7}, {"X", 12}, {"Key", 0}, {"missing", 7}};
    for (const Case& c : ints)
        EXPECT_EQ(GetPrivateProfileInt("OPT", c.key, 7, f.c_str()), c.expected) << c.key;
    EXPECT_EQ(GetPrivateProfileInt("Opt", "X", 7, dir.file("none.ini").c_str()), 7);
}

TEST(PrivateProfile, WritesKeepTheRestOfTheFile)
{
    TempDir dir;
    std::string f = dir.file("a.ini");
    WriteWholeFile(f, "# keep me\n[A]\nx=1\n\n[B]\ny=2\n");
    // The key is found without regard to case and takes the spelling of the caller, so x=1 becomes
    // X=10 in the same place.
    ASSERT_TRUE(WritePrivateProfileString("a", "X", "10", f.c_str()));
    // A new key goes after the last key of its section, ahead of the blank line that separates it
    // from [B].
    ASSERT_TRUE(WritePrivateProfileString("A", "z", "3", f.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("C", "w", "4", f.c_str()));
    // A null value removes the key but leaves the header [B], even with nothing below it.
    ASSERT_TRUE(WritePrivateProfileString("B", "y", nullptr, f.c_str()));
    // The file came with bare \n line ends; saving gives all its lines \r\n, the comment included.
    EXPECT_EQ(ReadWholeFile(f), "# keep me\r\n[A]\r\nX=10\r\nz=3\r\n\r\n[B]\r\n[C]\r\nw=4\r\n");
    // A null key removes the whole section with its header. The blank line before it belongs to
    // [A] and stays.
    ASSERT_TRUE(WritePrivateProfileString("B", nullptr, nullptr, f.c_str()));
    EXPECT_EQ(ReadWholeFile(f), "# keep me\r\n[A]\r\nX=10\r\nz=3\r\n\r\n[C]\r\nw=4\r\n");
    CStringArray names = GetPrivateProfileSectionNames(f.c_str());
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_STREQ(names[1], "C");
}

TEST(PrivateProfile, LineBreaksInAValueCannotAddKeys)
{
    TempDir dir;
    std::string f = dir.file("a.ini");
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "a\r\n[Evil]\ninjected=1", f.c_str()));
    FlushPrivateProfileCache();
    // Each line break character becomes one blank: \r\n leaves two after the a, the single \n
    // leaves one. The header and the key thus stay inside the value.
    EXPECT_STREQ(GetPrivateProfileString("S", "k", "", f.c_str()), "a  [Evil] injected=1");
    EXPECT_STREQ(GetPrivateProfileString("Evil", "injected", "none", f.c_str()), "none");
    EXPECT_EQ(GetPrivateProfileSectionNames(f.c_str()).GetSize(), 1);
}

TEST(PrivateProfile, SeesChangesMadeBehindItsBack)
{
    TempDir dir;
    std::string f = dir.file("a.ini");
    WritePrivateProfileString("S", "k", "1", f.c_str());
    EXPECT_STREQ(GetPrivateProfileString("S", "k", "", f.c_str()), "1");
    WriteWholeFile(f, "[S]\nk=22\n"); // another size, so the cache sees it
    EXPECT_STREQ(GetPrivateProfileString("S", "k", "", f.c_str()), "22");
    ::unlink(f.c_str());
    // With the file gone the cached 22 must not be returned.
    EXPECT_STREQ(GetPrivateProfileString("S", "k", "gone", f.c_str()), "gone");
}

TEST(PrivateProfile, FailedWriteLeavesNoFile)
{
    TempDir dir;
    std::string f = dir.file("missing-folder/a.ini");
    // The parent folder does not exist, and outside a batch the write itself reports the failure.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "1", f.c_str()));
}

TEST(RegistryProfile, LivesInTheConfigFolder)
{
    TempDir dir;
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    // The setenv below may invalidate the pointer, so the text is copied first. Afterwards the
    // pointer only tells whether the variable was set at all.
    std::string saved = previous ? previous : "";
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    // The first name becomes a folder below the config folder, the second the .ini file in it.
    CRegistryProfile::SetRegistryKey("TarnelTeam software", "hollamCam");
    EXPECT_STREQ(CRegistryProfile::GetProfileFile(),
                 (dir.path() + "TarnelTeam software/hollamCam.ini").c_str());
    EXPECT_EQ(CRegistryProfile::GetProfileInt("Impostazioni", "CodLingua", -1), -1);
    ASSERT_TRUE(CRegistryProfile::WriteProfileInt("Impostazioni", "CodLingua", 1));
    EXPECT_EQ(CRegistryProfile::GetProfileInt("Impostazioni", "CodLingua", -1), 1);

    // The zero byte would cut the data short if it were handled as a C string, and 0xFF would show
    // a byte widened with its sign.
    const BYTE blob[] = {0, 1, 0xAB, 0xFF};
    ASSERT_TRUE(CRegistryProfile::WriteProfileBinary("Settings\\ToolBarEx0", "State", blob, 4));
    std::vector<BYTE> back;
    ASSERT_TRUE(CRegistryProfile::GetProfileBinary("Settings\\ToolBarEx0", "State", back));
    EXPECT_EQ(back, std::vector<BYTE>(blob, blob + 4));
    EXPECT_FALSE(CRegistryProfile::GetProfileBinary("Settings\\ToolBarEx0", "Missing", back));

    if (previous)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    // The key is not tied to an object, so it would otherwise stay in force for the tests that
    // follow.
    CRegistryProfile::SetRegistryKey("", "");
}

TEST(PrivateProfileBatch, KeysWrittenInARowAreSavedOncePerFile)
{
    TempDir dir;
    const std::string a = dir.file("a.ini"), b = dir.file("b.ini");
    WriteWholeFile(a, "[S]\nkept=1\n");
    RenameCounter renames(dir.path());
    ASSERT_TRUE(renames.Ready());
    {
        CProfileWriteBatch batch;
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE(WritePrivateProfileString("S", ("k" + std::to_string(i)).c_str(),
                                                  std::to_string(i).c_str(), a.c_str()));
        ASSERT_TRUE(WritePrivateProfileString("T", "fresh", "yes", b.c_str()));
        {
            // An inner batch saves nothing when it ends.
            CProfileWriteBatch inner;
            ASSERT_TRUE(WritePrivateProfileString("S", "inner", "2", a.c_str()));
        }
        // Reads see what waits to be saved; the files do not have it yet.
        EXPECT_STREQ(GetPrivateProfileString("S", "k42", "", a.c_str()), "42");
        EXPECT_STREQ(GetPrivateProfileString("T", "fresh", "", b.c_str()), "yes");
        // Saving would have changed the bare \n to \r\n, so even the line ends show that the file
        // is untouched.
        EXPECT_EQ(ReadWholeFile(a), "[S]\nkept=1\n");
        EXPECT_EQ(renames.Take("a.ini") + renames.Take("b.ini"), 0);
        // Both files are saved here. The batch ends right after and must not save them again, or
        // the counts below would be 2.
        ASSERT_TRUE(batch.Commit());
    }
    // The 101 keys written to this file cost one rename. Take has to start again from zero after
    // each call, because the writes of unchanged values further down expect 0.
    EXPECT_EQ(renames.Take("a.ini"), 1);
    EXPECT_EQ(renames.Take("b.ini"), 1);
    FlushPrivateProfileCache();
    EXPECT_STREQ(GetPrivateProfileString("S", "k99", "", a.c_str()), "99");
    EXPECT_STREQ(GetPrivateProfileString("S", "inner", "", a.c_str()), "2");
    EXPECT_STREQ(GetPrivateProfileString("S", "kept", "", a.c_str()), "1");
    EXPECT_STREQ(GetPrivateProfileString("T", "fresh", "", b.c_str()), "yes");

    // Writing the values the file holds already saves nothing, in a batch or not.
    {
        CProfileWriteBatch batch;
        ASSERT_TRUE(WritePrivateProfileString("S", "k7", "7", a.c_str()));
    }
    ASSERT_TRUE(WritePrivateProfileString("S", "k8", "8", a.c_str()));
    EXPECT_EQ(renames.Take("a.ini"), 0);
    ASSERT_TRUE(WritePrivateProfileString("S", "k8", "eight", a.c_str()));
    EXPECT_EQ(renames.Take("a.ini"), 1) << "a write outside a batch saves at once";
}

TEST(PrivateProfileBatch, AFileThatCannotBeSavedIsNamed)
{
    TempDir dir;
    const std::string good = dir.file("good.ini"), bad = dir.file("missing-folder/bad.ini");
    CProfileWriteBatch batch;
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "1", good.c_str()));
    // Inside a batch a write only waits to be saved, so it succeeds even though the folder does
    // not exist. The failure shows up at Commit.
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "1", bad.c_str()));
    CString failed;
    EXPECT_FALSE(batch.Commit(&failed));
    EXPECT_STREQ(failed, bad.c_str());
    FlushPrivateProfileCache();
    EXPECT_STREQ(GetPrivateProfileString("S", "k", "", good.c_str()), "1") << "the other file was saved";
    // The value that could not be saved is no longer held in memory either, so the read gives the
    // default.
    EXPECT_STREQ(GetPrivateProfileString("S", "k", "none", bad.c_str()), "none");
    EXPECT_TRUE(batch.Commit()) << "a second commit has nothing left to do";
}
