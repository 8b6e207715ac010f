// The work-file copies of the part dialogs: through a temporary file, so that a failed copy
// (missing source, unwritable folder) keeps the old file and leaves no temporary; and the
// backup kept when it cannot be put back.
#include "TempDir.h"

#include "partdialogs/WorkFileBackup.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Fixture with a temporary folder and a message handler that records each text and answers OK, so
// a reported failure neither blocks the run nor goes unnoticed. The handler captures this and is
// removed in TearDown.
class WorkFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return IDOK;
            });
    }
    void TearDown() override { SetMessageBoxHandler({}); }
    // Counts the direct entries of the folder, subfolders included but not their contents. A
    // leftover temporary would show as one entry too many, whatever its name.
    int FilesIn(const std::string& folder) const
    {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder))
            ++n;
        return n;
    }
    TempDir dir;
    std::vector<std::string> messages;
};
} // namespace

TEST_F(WorkFiles, CopiesThroughATemporaryAndKeepsTheOldFileOnFailure)
{
    WriteWholeFile(dir.file("source"), "new bytes");
    WriteWholeFile(dir.file("target"), "old bytes");
    EXPECT_TRUE(CopyFileThroughTemporary(dir.file("source").c_str(), dir.file("target").c_str()));
    EXPECT_EQ(ReadWholeFile(dir.file("target")), "new bytes");
    EXPECT_EQ(FilesIn(dir.path()), 2) << "no temporary left";
    EXPECT_TRUE(messages.empty());

    // The old contents are put back first; otherwise a target still holding "new bytes" could not
    // show whether the failed copy touched it.
    WriteWholeFile(dir.file("target"), "old bytes");
    EXPECT_FALSE(CopyFileThroughTemporary(dir.file("missing").c_str(), dir.file("target").c_str()));
    EXPECT_EQ(ReadWholeFile(dir.file("target")), "old bytes");
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(FilesIn(dir.path()), 2);

    fs::create_directories(dir.file("locked"));
    WriteWholeFile(dir.file("locked/target"), "old bytes");
    // Made only after the target has been written, since the folder must still accept files until
    // then.
    ReadOnlyFolder locked(dir.file("locked"));
    // Permissions do not bind every account, a superuser for one, so the last part is skipped
    // where writing still works. The checks above have already run by then.
    if (locked.writable())
        GTEST_SKIP() << "the folder could not be made unwritable here";
    messages.clear();
    EXPECT_FALSE(CopyFileThroughTemporary(dir.file("source").c_str(), dir.file("locked/target").c_str()));
    EXPECT_EQ(ReadWholeFile(dir.file("locked/target")), "old bytes");
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(WorkFiles, CancelPutsBackDeletesNewFilesAndKeepsABackupItCouldNotPutBack)
{
    WriteWholeFile(dir.file("scene1"), "scene");
    CWorkFileBackup backup;
    // The two lists are paired by index: scene1 is backed up to scene0, panel1 to panel0. panel1
    // does not exist yet, and that is recorded, so Restore deletes the one made later instead of
    // copying something back.
    backup.Open({dir.file("scene1").c_str(), dir.file("panel1").c_str()},
                {dir.file("scene0").c_str(), dir.file("panel0").c_str()});
    ASSERT_EQ(backup.Entries().size(), 2u);
    EXPECT_TRUE(backup.Entries()[0].existed);
    EXPECT_FALSE(backup.Entries()[1].existed);
    EXPECT_EQ(ReadWholeFile(dir.file("scene0")), "scene");
    WriteWholeFile(dir.file("scene1"), "changed");
    WriteWholeFile(dir.file("panel1"), "made");
    backup.Restore();
    EXPECT_EQ(ReadWholeFile(dir.file("scene1")), "scene");
    EXPECT_FALSE(fs::exists(dir.file("panel1")));
    EXPECT_FALSE(fs::exists(dir.file("scene0")));
    EXPECT_TRUE(backup.Entries().empty());

    // The file's place taken by a folder: the backup cannot go back and stays.
    CWorkFileBackup stuck;
    stuck.Open({dir.file("scene1").c_str()}, {dir.file("scene0").c_str()});
    fs::remove(dir.file("scene1"));
    // The inner folder keeps scene1 from being empty, so it cannot simply be removed or replaced
    // by a file.
    fs::create_directories(dir.file("scene1/inside"));
    messages.clear();
    stuck.Restore();
    EXPECT_FALSE(messages.empty());
    EXPECT_EQ(ReadWholeFile(dir.file("scene0")), "scene") << "the only copy of the old file";

    // OK drops the backups.
    CWorkFileBackup ok;
    WriteWholeFile(dir.file("root1"), "root");
    ok.Open({dir.file("root1").c_str()}, {dir.file("rootb").c_str()});
    // Discard deletes the backup and leaves the work file as it stands.
    ok.Discard();
    EXPECT_FALSE(fs::exists(dir.file("rootb")));
    EXPECT_EQ(ReadWholeFile(dir.file("root1")), "root");
}
