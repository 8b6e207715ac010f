/*
 * Checks how projects live on disk: turning names into folder names, finding free folders, asking
 * before an overwrite, and copying between the archive and the work folder, including saves that
 * fail or were cut short. The fixture gives each test an archive folder and a work folder and
 * points g_strProjectWorkFolder at the latter, which the copy functions use without receiving it
 * as an argument. Message boxes go to a handler that records the text and replies with a member,
 * so a test sets the reply before the call and reads the questions after it. Results are judged
 * mainly by the names and contents left on disk.
 */
#include "project/ProjectFolder.h"
#include "FileSizeLimit.h"
#include "TempDir.h"
#include "core/Globals.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Redirects two pieces of process-wide state, the work folder path and the message box handler, to
// this object. Both must be set before a test body runs and reset before the object is destroyed.
class ProjectFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directory(dir.file("archive"));
        fs::create_directory(dir.file("work"));
        // The trailing slash matters: tests build project paths by appending a name straight to
        // this string.
        archive = (dir.file("archive") + "/").c_str();
        g_strProjectWorkFolder = (dir.file("work") + "/").c_str();
        // The handler captures this, so it reads the reply at the moment of the question and a
        // test may change it between two calls.
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                questions.push_back(text);
                return answer;
            });
    }
    void TearDown() override
    {
        // The fixture is destroyed after TearDown, so a handler left in place would hold a
        // dangling pointer when a later test shows a message.
        SetMessageBoxHandler({});
        g_strProjectWorkFolder = "";
    }
    // Lists the direct entries of a folder, with subfolders and links appearing by name like
    // files. Directory iteration has no defined order, so the names are sorted to allow comparison
    // with a fixed list.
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
    // Yes is the default reply; a test that needs a refusal sets IDNO itself.
    int answer = IDYES;
};

// Outer blanks are trimmed while inner ones stay, and each unsuitable character becomes one dash.
// The dash counts per character, not per byte: the two bytes of the accented letter give one dash
// and the six bytes of the two ideographs give two. Dots that could lead out of a folder are
// replaced as well, so "../up" becomes "---up". A name of blanks ends up empty.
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
    // The folder path applies the same cleaning to the name and ends in a slash.
    EXPECT_STREQ(MakeProjectFolderPath("/a/", "x:y"), "/a/x-y/");
    EXPECT_STREQ(GetProjectSettingsPath("/a/", "p"), "/a/p/Settings.ini");
}

// The name is both input and output: a taken name gets the first free number, so X becomes X_1 and
// then X_2. That is why the test puts "X" back before each call, and creates each returned folder
// to make the name taken for the next.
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
        // The returned path ends in a slash, so the first parent_path only strips that and the
        // second steps up to the containing folder. Equality therefore means the folder lies
        // directly in the archive, not deeper and not outside it.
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
    // A project that does not exist gives an empty description instead of an error.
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
    // No folder Bar exists, so the name is free although it differs from the loaded one.
    EXPECT_FALSE(ProjectNameIsTaken(archive, "Bar", "foo"));
    answer = IDNO;
    EXPECT_FALSE(ConfirmProjectOverwrite(archive, "Foo", "foo"));
    // A count of one also shows that the two ProjectNameIsTaken calls asked nothing; the question
    // comes from ConfirmProjectOverwrite alone.
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_STREQ(questions[0],
                 "A Project with this name is already in archive. Are you sure you want to overwrite it?");
    answer = IDYES;
    EXPECT_TRUE(ConfirmProjectOverwrite(archive, "Foo", "foo"));
}

// Both directions replace the contents of the target instead of merging into it. Opening drops
// Leftover.tmp from the work folder, and saving drops Stale.txt from the project because the work
// folder no longer has it.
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
    // The 64 KiB drawing exceeds the 16 KiB limit set below, while the three bytes of settings
    // fit. A save that replaced files one at a time could thus leave new settings beside the old
    // drawing, which the checks at the end would show.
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

// What the project does not own stays as it is: subfolders and their files, a link that
// is the project folder, links and other entries in it.
TEST_F(ProjectFolderTest, SaveLeavesWhatTheProjectDoesNotOwn)
{
    const std::string real = dir.file("elsewhere");
    fs::create_directory(real);
    const std::string project = archive.GetString() + std::string("p");
    // The project folder is itself a link, so the test reads the results through the real folder
    // and checks separately that the link survives.
    fs::create_directory_symlink(real, project);
    fs::create_directories(real + "/Renders/old");
    WriteWholeFile(real + "/Renders/old/shot.png", "png");
    WriteWholeFile(dir.file("mine.txt"), "the user's file");
    // Notes.txt also exists in the work folder, so the save has to put a file where a link stands.
    // Writing through the link would change mine.txt, which lies outside the project.
    fs::create_symlink(dir.file("mine.txt"), real + "/Notes.txt");
    WriteWholeFile(real + "/Settings.ini", "old");
    WriteWholeFile(dir.file("work/Settings.ini"), "new");
    WriteWholeFile(dir.file("work/MainDraw.tn1"), "drawing");
    WriteWholeFile(dir.file("work/Notes.txt"), "the project's notes");

    CString reason;
    ASSERT_TRUE(CopyWorkFolderToArchive((project + "/").c_str(), &reason)) << reason.str();
    EXPECT_TRUE(fs::is_symlink(project)) << "the linked folder stays a link";
    EXPECT_EQ(ReadWholeFile(real + "/Renders/old/shot.png"), "png");
    EXPECT_EQ(ReadWholeFile(real + "/MainDraw.tn1"), "drawing");
    EXPECT_EQ(ReadWholeFile(real + "/Settings.ini"), "new");
    // The link at a final name is replaced, never written through.
    EXPECT_EQ(ReadWholeFile(dir.file("mine.txt")), "the user's file");
    EXPECT_EQ(ReadWholeFile(real + "/Notes.txt"), "the project's notes");
    EXPECT_EQ(Files(real),
              (std::vector<std::string>{"MainDraw.tn1", "Notes.txt", "Renders", "Settings.ini"}));
    EXPECT_EQ(Files(archive.GetString()), (std::vector<std::string>{"p"}));
}

// A save killed part-way leaves its staging folder in the project folder: the next save
// removes it, and a folder of the user with a like name stays.
TEST_F(ProjectFolderTest, SaveRemovesTheLeftoversOfAKilledSave)
{
    const std::string project = archive.GetString() + std::string("p");
    fs::create_directories(project + "/.saving-Ab12Cd");
    WriteWholeFile(project + "/.saving-Ab12Cd/MainDraw.tn1", "half");
    // This name lacks the leading dot of the staging folder above, so it must count as the user's
    // own.
    fs::create_directories(project + "/saving-mine");
    WriteWholeFile(dir.file("work/MainDraw.tn1"), "drawing");
    ASSERT_TRUE(CopyWorkFolderToArchive((project + "/").c_str()));
    EXPECT_EQ(Files(project), (std::vector<std::string>{"MainDraw.tn1", "saving-mine"}));
}

TEST_F(ProjectFolderTest, SaveIntoWhatIsNotAFolderSaysWhy)
{
    const std::string project = archive.GetString() + std::string("p");
    WriteWholeFile(project, "a file");
    WriteWholeFile(dir.file("work/MainDraw.tn1"), "drawing");
    CString reason;
    EXPECT_FALSE(CopyWorkFolderToArchive((project + "/").c_str(), &reason));
    // The message names the path without the trailing slash that the caller passed.
    EXPECT_EQ(reason.str(), project + ": not a folder");
    EXPECT_EQ(ReadWholeFile(project), "a file");
}

// Between the renames of an earlier save's swap a kill left no project folder, or one
// without its settings: the open brings back the newest complete copy and says so.
TEST_F(ProjectFolderTest, AnOpenRestoresTheFolderOfAnInterruptedSave)
{
    const std::string project = archive.GetString() + std::string("p");
    // A copy counts as complete when it has a Settings.ini; the drawing's text tells the copies
    // apart after the restore.
    auto make = [](const std::string& folder, const char* drawing, bool complete)
    {
        fs::create_directory(folder);
        WriteWholeFile(folder + "/MainDraw.tn1", drawing);
        if (complete)
            WriteWholeFile(folder + "/Settings.ini", "[Gen]\r\n");
    };
    // The case name doubles as the word expected in the message, so it cannot be changed freely.
    struct Case
    {
        const char* name;
        bool damagedTarget;
    };
    for (const Case c : {Case{"missing", false}, Case{"damaged", true}})
    {
        SCOPED_TRACE(c.name);
        fs::remove_all(archive.GetString());
        fs::create_directory(archive.GetString());
        questions.clear();
        if (c.damagedTarget)
            make(project, "damaged", false);
        make(project + ".old-12-1", "old", true);
        // The older copy is dated back two hours so that the choice between the two complete
        // copies does not hang on the time resolution of the file system.
        fs::last_write_time(project + ".old-12-1", fs::file_time_type::clock::now() - std::chrono::hours(2));
        make(project + ".new-12-2", "newest", true);
        // Made last and with the higher number, this copy would win by date or by name, but it has
        // no settings and must be passed over.
        make(project + ".new-13-1", "incomplete", false);
        // The ending is not a pair of numbers, so this folder belongs to the user and stays in
        // both cases.
        fs::create_directory(archive.GetString() + std::string("p.new-mine"));

        CopyArchiveToWorkFolder((project + "/").c_str());
        EXPECT_EQ(ReadWholeFile(dir.file("work/MainDraw.tn1")), "newest");
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_NE(questions[0].str().find(c.name), std::string::npos) << questions[0].str();
        EXPECT_NE(questions[0].str().find("p.new-12-2"), std::string::npos) << questions[0].str();
        const std::vector<std::string> names = Files(archive.GetString());
        // The damaged folder is set aside under a new name, not deleted. Sorted, the entries are
        // p, p.damaged-… and p.new-mine, which puts the kept folder at index 1.
        if (c.damagedTarget)
        {
            // The counter of the free names is shared: compare the kept folder by its start.
            ASSERT_EQ(names.size(), 3u);
            EXPECT_EQ(names[1].rfind("p.damaged-", 0), 0u);
            EXPECT_EQ(ReadWholeFile(archive.GetString() + names[1] + "/MainDraw.tn1"), "damaged");
        }
        else
            EXPECT_EQ(names, (std::vector<std::string>{"p", "p.new-mine"}));
    }
}

// Beside a sound project folder the leftovers of finished saves go without a word.
TEST_F(ProjectFolderTest, AnOpenRemovesTheLeftoversOfFinishedSaves)
{
    const std::string project = archive.GetString() + std::string("p");
    fs::create_directory(project);
    WriteWholeFile(project + "/Settings.ini", "[Gen]\r\n");
    fs::create_directory(project + ".old-5-3");
    WriteWholeFile(project + ".old-5-3/Settings.ini", "old");
    fs::create_directory(dir.file("victim"));
    WriteWholeFile(dir.file("victim/keep.txt"), "keep");
    // The link bears the name of a leftover but points at a folder elsewhere. Removing its
    // contents would destroy keep.txt, so the link itself is expected to remain in the archive.
    fs::create_directory_symlink(dir.file("victim"), project + ".new-5-4");
    CopyArchiveToWorkFolder((project + "/").c_str());
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(Files(archive.GetString()), (std::vector<std::string>{"p", "p.new-5-4"}));
    EXPECT_EQ(ReadWholeFile(dir.file("victim/keep.txt")), "keep") << "a link is never followed";
}

// Entries of the project folder that are not regular files are named, never opened for
// long: a pipe would block the open for good.
TEST_F(ProjectFolderTest, AnOpenLeavesOutWhatIsNotARegularFile)
{
    const std::string project = archive.GetString() + std::string("p");
    fs::create_directory(project);
    WriteWholeFile(project + "/Settings.ini", "[Gen]\r\n");
    ASSERT_EQ(::mkfifo((project + "/MainDraw.tn1").c_str(), 0600), 0);
    CopyArchiveToWorkFolder((project + "/").c_str());
    // The pipe is skipped and the open goes on with the remaining files, reporting the skipped
    // entry in a single message.
    EXPECT_EQ(Files(dir.file("work")), (std::vector<std::string>{"Settings.ini"}));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].str().find(project + "/MainDraw.tn1: not a regular file"), std::string::npos)
        << questions[0].str();
}

TEST_F(ProjectFolderTest, AnArchiveThatCannotBeWrittenKeepsTheOldProject)
{
    const std::string project = archive.GetString() + std::string("p");
    fs::create_directory(project);
    WriteWholeFile(project + "/Settings.ini", "old");
    WriteWholeFile(dir.file("work/Settings.ini"), "new");
    // The lock comes after the old settings are written, because the test itself could not write
    // into the folder afterwards.
    ReadOnlyFolder locked(project);
    if (locked.writable())
        GTEST_SKIP() << "the folder cannot be made read-only here";
    CString reason;
    EXPECT_FALSE(CopyWorkFolderToArchive((project + "/").c_str(), &reason));
    EXPECT_EQ(ReadWholeFile(project + "/Settings.ini"), "old");
    EXPECT_NE(reason.str().find(project), std::string::npos) << reason.str();
    // The system's text follows: denied by the mode, or not permitted on an immutable folder.
    EXPECT_EQ(reason.str().rfind(project + ": ", 0), 0u) << reason.str();
    // The prefix is the path plus the two characters ": ", so a longer text means that a cause
    // follows.
    EXPECT_GT(reason.str().size(), project.size() + 2) << reason.str();
}
} // namespace
