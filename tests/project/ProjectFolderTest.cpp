#include "project/ProjectFolder.h"
#include "FileSizeLimit.h"
#include "TempDir.h"
#include "core/Globals.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class ProjectFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directory(dir.file("archive"));
        fs::create_directory(dir.file("work"));
        archive = (dir.file("archive") + "/").c_str();
        g_strProjectWorkFolder = (dir.file("work") + "/").c_str();
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                questions.push_back(text);
                return answer;
            });
    }
    void TearDown() override
    {
        SetMessageBoxHandler({});
        g_strProjectWorkFolder = "";
    }
    std::vector<std::string> Files(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
    CString archive;
    std::vector<CString> questions;
    int answer = IDYES;
};

TEST_F(ProjectFolderTest, ValidFileNames)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    for (const Case& c :
         {Case{"a:b", "a-b"}, Case{"  x?y. ", "x-y-"}, Case{"Caf\xC3\xA9", "Caf-"},
          Case{"\xE6\x97\xA5\xE6\x9C\xAC", "--"}, Case{"   ", ""}, Case{"..", "--"}, Case{"../up", "---up"},
          Case{"a/b\\c", "a-b-c"}, Case{"<|*\">", "-----"}, Case{"Plain name", "Plain name"}})
    {
        SCOPED_TRACE(c.in);
        CString name = c.in;
        MakeValidFileName(name);
        EXPECT_STREQ(name, c.out);
    }
    EXPECT_STREQ(MakeProjectFolderPath("/a/", "x:y"), "/a/x-y/");
    EXPECT_STREQ(GetProjectSettingsPath("/a/", "p"), "/a/p/Settings.ini");
}

TEST_F(ProjectFolderTest, UniqueFoldersStayInTheBaseFolder)
{
    CString name = "X", path;
    MakeUniqueProjectFolder(name, path, archive);
    EXPECT_STREQ(name, "X");
    fs::create_directory(path.GetString());
    name = "X";
    MakeUniqueProjectFolder(name, path, archive);
    EXPECT_STREQ(name, "X_1");
    fs::create_directory(path.GetString());
    name = "X";
    MakeUniqueProjectFolder(name, path, archive);
    EXPECT_STREQ(name, "X_2");
    EXPECT_EQ(path, archive + "X_2/");
    for (const char* hostile : {"../../etc", "/abs", ".."})
    {
        SCOPED_TRACE(hostile);
        name = hostile;
        MakeUniqueProjectFolder(name, path, archive);
        EXPECT_EQ(fs::path(path.GetString()).parent_path().parent_path(),
                  fs::path(archive.GetString()).parent_path());
        EXPECT_EQ(std::string(name).find('/'), std::string::npos);
    }
}

TEST_F(ProjectFolderTest, DescriptionReadsBreaksAsBlanks)
{
    fs::create_directory(archive.GetString() + std::string("p"));
    WriteWholeFile(archive.GetString() + std::string("p/Settings.ini"),
                   "[Gen]\r\nDescrizione=a<BR>b<BR>c\r\n");
    EXPECT_STREQ(GetProjectDescription(archive, "p"), "a b c");
    EXPECT_STREQ(GetProjectDescription(archive, "missing"), "");
}

TEST_F(ProjectFolderTest, TheOverwriteQuestion)
{
    fs::create_directory(archive.GetString() + std::string("Foo"));
    fs::create_directory(archive.GetString() + std::string("foo"));
    // Never asked while the name is the loaded name, even when its folder exists.
    EXPECT_TRUE(ConfirmProjectOverwrite(archive, "Foo", "Foo"));
    EXPECT_TRUE(questions.empty());
    // Names differing in case are two projects.
    EXPECT_TRUE(ProjectNameIsTaken(archive, "Foo", "foo"));
    EXPECT_FALSE(ProjectNameIsTaken(archive, "Bar", "foo"));
    answer = IDNO;
    EXPECT_FALSE(ConfirmProjectOverwrite(archive, "Foo", "foo"));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_STREQ(questions[0],
                 "A Project with this name is already in archive. Are you sure you want to overwrite it?");
    answer = IDYES;
    EXPECT_TRUE(ConfirmProjectOverwrite(archive, "Foo", "foo"));
}

TEST_F(ProjectFolderTest, WorkFolderCopies)
{
    const std::string project = archive.GetString() + std::string("p");
    fs::create_directory(project);
    WriteWholeFile(project + "/Settings.ini", "old");
    WriteWholeFile(project + "/Stale.txt", "stale");
    WriteWholeFile(dir.file("work/Leftover.tmp"), "x");
    CopyArchiveToWorkFolder((project + "/").c_str());
    EXPECT_EQ(Files(dir.file("work")), (std::vector<std::string>{"Settings.ini", "Stale.txt"}));
    fs::remove(dir.file("work/Stale.txt"));
    WriteWholeFile(dir.file("work/Settings.ini"), "new");
    WriteWholeFile(dir.file("work/MainDraw.tn1"), "drawing");
    ASSERT_TRUE(CopyWorkFolderToArchive((project + "/").c_str()));
    EXPECT_EQ(Files(project), (std::vector<std::string>{"MainDraw.tn1", "Settings.ini"}));
    EXPECT_EQ(ReadWholeFile(project + "/Settings.ini"), "new");
    EXPECT_EQ(Files(archive.GetString()), (std::vector<std::string>{"p"})) << "nothing left beside it";
    ClearWorkFolder();
    EXPECT_TRUE(Files(dir.file("work")).empty());
}

TEST_F(ProjectFolderTest, AFailedCopyToTheArchiveKeepsTheOldProject)
{
    const std::string project = archive.GetString() + std::string("p");
    fs::create_directory(project);
    WriteWholeFile(project + "/Settings.ini", "old");
    WriteWholeFile(project + "/MainDraw.tn1", "old drawing");
    WriteWholeFile(dir.file("work/MainDraw.tn1"), std::string(64 * 1024, 'd'));
    WriteWholeFile(dir.file("work/Settings.ini"), "new");
    {
        // The disk fills up during the copy.
        FileSizeLimit full(16 * 1024);
        EXPECT_FALSE(CopyWorkFolderToArchive((project + "/").c_str()));
    }
    EXPECT_EQ(Files(project), (std::vector<std::string>{"MainDraw.tn1", "Settings.ini"}));
    EXPECT_EQ(ReadWholeFile(project + "/Settings.ini"), "old");
    EXPECT_EQ(ReadWholeFile(project + "/MainDraw.tn1"), "old drawing");
    EXPECT_EQ(Files(archive.GetString()), (std::vector<std::string>{"p"})) << "nothing left beside it";
}

TEST_F(ProjectFolderTest, AnArchiveThatCannotBeWrittenKeepsTheOldProject)
{
    const std::string project = archive.GetString() + std::string("p");
    fs::create_directory(project);
    WriteWholeFile(project + "/Settings.ini", "old");
    WriteWholeFile(dir.file("work/Settings.ini"), "new");
    ReadOnlyFolder locked(project);
    if (locked.writable())
        GTEST_SKIP() << "the folder cannot be made read-only here";
    EXPECT_FALSE(CopyWorkFolderToArchive((project + "/").c_str()));
    EXPECT_EQ(ReadWholeFile(project + "/Settings.ini"), "old");
}
} // namespace
