// Project archive files: what an export holds (checked by Debian's unzip and zipinfo), what
// an import writes from hostile archives, and that a failed import or export changes nothing.
#include "TempDir.h"
#include "ZipFixture.h"

#include "project/ProjectArchive.h"

#include <minizip/zip.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// stdout of a command and its exit status.
std::pair<std::string, int> RunCommand(const std::string& command)
{
    // The command goes through the shell, so callers put paths in single quotes. Only stdout is
    // captured.
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {"", -1};
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    // The output is read to its end first, because a child still writing to a closed pipe would be
    // stopped and its exit status lost.
    const int status = ::pclose(pipe);
    // A command ended by a signal has no exit status and yields -1, the same as a pipe that could
    // not be opened.
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// Gives each test a small project in its own folder below archive/, so that leftovers beside it
// can be counted. The project path ends in a slash because file names are appended to it directly.
// MainDraw.tn1 has 50000 bytes, enough to exceed the 1000 byte limit used for a failing export.
class ProjectArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project = dir.file("archive/Glider/");
        fs::create_directories(project);
        WriteWholeFile(project + "Settings.ini", "[Gen]\nDescrizione=A glider\n");
        WriteWholeFile(project + "MainDraw.tn1", std::string(50000, 'd'));
        WriteWholeFile(project + "SideView.gif", "GIF89a");
    }
    TempDir dir;
    std::string project;
    // This initialiser calls dir.file, so dir must stay declared above it.
    std::string archive = dir.file("Glider.hop");
};

TEST_F(ProjectArchiveTest, ExportHoldsTheFilesSortedWithoutCachesAndUnzipAcceptsIt)
{
    for (const char* cache : {"3D.qsx", "CacheGeom.ch1", "3Dv3.qsx", "CacheGeom.ch2"})
        WriteWholeFile(project + cache, "cache");
    // Differs from the cache name 3D.qsx only in case, so it must be exported; the test needs a
    // file system that tells the two apart.
    WriteWholeFile(project + "3d.qsx", "other case is kept");
    fs::create_directories(project + "Kept");
    WriteWholeFile(project + "Kept/inner.txt", "subfolders stay out");
    fs::create_symlink(dir.file("outside.txt"), project + "link.txt");
    WriteWholeFile(dir.file("outside.txt"), "never followed");
    // Opening a pipe for reading blocks until a writer comes, so an export that did not skip it
    // would hang here.
    ASSERT_EQ(::mkfifo((project + "pipe").c_str(), 0600), 0);

    CString why;
    ASSERT_TRUE(WriteProjectArchive(project.c_str(), archive.c_str(), {}, &why)) << why.GetString();
    auto [test, testStatus] = RunCommand("unzip -t '" + archive + "'");
    EXPECT_EQ(testStatus, 0) << test;
    auto [names, status] = RunCommand("zipinfo -1 '" + archive + "'");
    EXPECT_EQ(status, 0);
    // Four caches, the subfolder, the link and the pipe are all absent. The order is by byte
    // value: digits come first, and "Se" sorts before "Si".
    EXPECT_EQ(names, "3d.qsx\nMainDraw.tn1\nSettings.ini\nSideView.gif\n");
    // Nothing is left beside the archive.
    EXPECT_EQ(FilesBelow(dir.path()).size(), FilesBelow(project).size() + 2);
}

TEST_F(ProjectArchiveTest, ExportThenImportElsewhereRestoresTheProjectByteForByte)
{
    ASSERT_TRUE(WriteProjectArchive(project.c_str(), archive.c_str()));
    // Only the parent folder is created; the import has to make Glider/ itself.
    const std::string target = dir.file("other/Glider/");
    fs::create_directories(dir.file("other"));
    CString why;
    ASSERT_TRUE(ImportProjectArchiveInto(archive.c_str(), target.c_str(), {}, &why)) << why.GetString();
    EXPECT_EQ(FilesBelow(target), FilesBelow(project));
    for (const std::string& f : FilesBelow(project))
        EXPECT_EQ(ReadWholeFile(target + f), ReadWholeFile(project + f)) << f;
    // Only the project folder is there: no import leftovers.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("other")), fs::directory_iterator()), 1);
}

TEST_F(ProjectArchiveTest, AFailedExportLeavesNoArchiveAndKeepsTheOldOne)
{
    WriteWholeFile(archive, "the archive of yesterday");
    ArchiveLimits small;
    // The limit is below the 50000 bytes of MainDraw.tn1, so the export must give up while an
    // older archive already has the target name.
    small.maxTotalBytes = 1000;
    CString why;
    EXPECT_FALSE(WriteProjectArchive(project.c_str(), archive.c_str(), small, &why));
    EXPECT_FALSE(why.IsEmpty());
    EXPECT_EQ(ReadWholeFile(archive), "the archive of yesterday");
    // The one file outside the project is the old archive; a partly written export left behind
    // would raise the count.
    EXPECT_EQ(FilesBelow(dir.path()).size(), FilesBelow(project).size() + 1);
    // Two more ways to fail: a project folder that does not exist, and a target whose parent
    // folder does not exist.
    EXPECT_FALSE(WriteProjectArchive(dir.file("missing/").c_str(), archive.c_str(), {}, &why));
    EXPECT_FALSE(WriteProjectArchive(project.c_str(), dir.file("no/such/folder.hop").c_str(), {}, &why));
}

TEST_F(ProjectArchiveTest, ALinkAtTheArchiveNameIsReplacedNotWrittenThrough)
{
    const std::string victim = dir.file("victim.txt");
    WriteWholeFile(victim, "keep me");
    fs::create_symlink(victim, archive);
    ASSERT_TRUE(WriteProjectArchive(project.c_str(), archive.c_str()));
    EXPECT_EQ(ReadWholeFile(victim), "keep me");
    // The name must now be a regular file, which shows that the link itself was replaced while its
    // target kept its text.
    EXPECT_FALSE(fs::is_symlink(archive));
}

// Hostile archives: only bare names land, inside the project folder.
TEST_F(ProjectArchiveTest, HostileEntriesNeverLeaveTheProjectFolder)
{
    // The five entries with a slash, backslash or drive colon are skipped and do not fail the
    // import; Settings.ini still arrives.
    WriteZip(archive, {{"../escape.txt", "x"},
                       {"/abs.txt", "x"},
                       {"a/b.txt", "x"},
                       {"..\\win.txt", "x"},
                       {"C:evil.txt", "x"},
                       {"Settings.ini", "[Gen]\n"}});
    const std::string target = dir.file("in/P/");
    fs::create_directories(dir.file("in"));
    ASSERT_TRUE(ImportProjectArchiveInto(archive.c_str(), target.c_str()));
    // Seen from in/P/, "../escape.txt" would land in in/, so the listing starts one level above
    // the project folder.
    EXPECT_EQ(FilesBelow(dir.file("in")), std::vector<std::string>{"P/Settings.ini"});
    EXPECT_FALSE(fs::exists(dir.file("escape.txt")));
    EXPECT_FALSE(fs::exists("/abs.txt"));
}

TEST_F(ProjectArchiveTest, AnImportThatFailsKeepsTheOldProjectWholeAndLeavesNoFolder)
{
    // Pseudo-random bytes hardly compress, which keeps the archive above 20000 bytes and gives the
    // loop below at least 39 cuts. The fixed seed makes each run use the same data, and unsigned
    // arithmetic may wrap. The shift takes the top byte, as the low bits of such a generator
    // repeat quickly.
    std::string noise(20000, '\0');
    unsigned seed = 5;
    for (char& c : noise)
        c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    WriteZip(archive, {{"Settings.ini", "[Gen]\nDescrizione=new\n"}, {"MainDraw.tn1", noise}});
    const std::string whole = ReadWholeFile(archive);
    ASSERT_GT(whole.size(), 20000u);
    struct Case
    {
        const char* what;
        std::string bytes;
        ArchiveLimits limits;
    };
    // The archive has two entries, so a maximum of 1 refuses it for their number, while 1000 bytes
    // refuses it for the 20000 bytes of noise.
    ArchiveLimits fewEntries;
    fewEntries.maxEntries = 1;
    ArchiveLimits tiny;
    tiny.maxTotalBytes = 1000;
    std::vector<Case> cases = {
        {"not a zip", "plain text", {}},
        {"empty", "", {}},
        {"too many entries", whole, fewEntries},
        {"too large", whole, tiny},
    };
    // Cut every 512 bytes.
    for (size_t cut = 512; cut < whole.size(); cut += 512)
        cases.push_back({"cut", whole.substr(0, cut), {}});
    const std::vector<std::string> before = FilesBelow(dir.file("archive"));
    for (const Case& c : cases)
    {
        WriteWholeFile(archive, c.bytes);
        CString why;
        EXPECT_FALSE(ImportProjectArchiveInto(archive.c_str(), project.c_str(), c.limits, &why))
            << c.what << " " << c.bytes.size();
        EXPECT_FALSE(why.IsEmpty()) << c.what;
        EXPECT_EQ(FilesBelow(dir.file("archive")), before) << c.what << " " << c.bytes.size();
        EXPECT_EQ(ReadWholeFile(project + "Settings.ini"), "[Gen]\nDescrizione=A glider\n") << c.what;
        // FilesBelow lists no folders, so an empty work folder left beside Glider/ would show only
        // in this count.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("archive")), fs::directory_iterator()), 1)
            << c.what;
    }
}

TEST_F(ProjectArchiveTest, AGoodImportReplacesTheOldProjectOnlyWhenWhole)
{
    WriteZip(archive, {{"Settings.ini", "[Gen]\nDescrizione=new\n"}});
    ASSERT_TRUE(ImportProjectArchiveInto(archive.c_str(), project.c_str()));
    // The import replaces the folder and does not merge into it: MainDraw.tn1 and SideView.gif
    // from SetUp are gone.
    EXPECT_EQ(FilesBelow(project), std::vector<std::string>{"Settings.ini"});
    EXPECT_EQ(ReadWholeFile(project + "Settings.ini"), "[Gen]\nDescrizione=new\n");
}

TEST_F(ProjectArchiveTest, ABombOrTenThousandEntriesIsRefused)
{
    std::vector<ZipEntry> many;
    // The loop makes 10001 empty entries, so their number alone, not their size, must get the
    // archive refused under the default limits.
    for (int i = 0; i < 10001; ++i)
        many.push_back({"f" + std::to_string(i), ""});
    WriteZip(archive, many);
    const std::string target = dir.file("bomb/");
    EXPECT_FALSE(ImportProjectArchiveInto(archive.c_str(), target.c_str()));
    EXPECT_FALSE(fs::exists(target));
    ArchiveLimits limits;
    // The limit is 50 MiB and the single entry unpacks to 60 MiB of zeros. A refused import must
    // not leave the target folder behind either.
    limits.maxTotalBytes = 50u << 20;
    WriteZip(archive, {{"bomb", std::string(60u << 20, '\0')}});
    EXPECT_FALSE(ImportProjectArchiveInto(archive.c_str(), target.c_str(), limits));
    EXPECT_FALSE(fs::exists(target));
}
} // namespace
