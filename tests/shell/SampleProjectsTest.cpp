/*
 * Builds small zip archives and checks how ExtractArchiveInto and UnpackSampleProjects unpack them
 * or refuse them. The fixture's Extract creates the output folder, runs the extraction under given
 * limits and hands back the number of files written, with a reason in why. Two outcomes differ:
 * breaking a limit leaves the output folder empty, while a damaged entry costs that entry alone.
 * The last test goes through the whole installation of samples, including the message shown to the
 * user.
 */
#include "shell/SampleProjects.h"

#include "platform/ui/MessageBox.h"

#include "TempDir.h"
#include "ZipFixture.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

class SampleProjectsTest : public ::testing::Test
{
protected:
    // Members are initialised in the order they are declared, so dir must stay ahead of the two
    // paths made from it.
    TempDir dir;
    std::string archive = dir.file("Glider.hop");
    std::string out = dir.file("out/");

    int Extract(const ArchiveLimits& limits, CString& why)
    {
        // The folder is created on each call because the limit test removes it between cases.
        fs::create_directories(out);
        return ExtractArchiveInto(archive.c_str(), out.c_str(), limits, &why);
    }
};
} // namespace

TEST_F(SampleProjectsTest, HostileArchivesStopWithAReasonAndLeaveNothing)
{
    ArchiveLimits small;
    small.maxEntries = 3;
    small.maxTotalBytes = 10000;
    struct Case
    {
        const char* what;
        std::vector<ZipEntry> entries;
    };
    // The long names come second, after a good entry, so an empty folder at the end proves that
    // files already written are removed as well. In the last case each file fits alone, but 6000 +
    // 6000 = 12000 bytes exceeds the 10000 allowed in all.
    std::vector<Case> cases = {
        {"name of 5000 bytes", {{"first.ini", "x"}, {std::string(5000, 'n'), "y"}}},
        {"name of 4096 bytes", {{"first.ini", "x"}, {std::string(4096, 'n'), "y"}}},
        {"too many entries", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}},
        {"too many bytes in all", {{"a", std::string(6000, 'a')}, {"b", std::string(6000, 'b')}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(out);
        WriteZip(archive, c.entries);
        CString why;
        EXPECT_EQ(Extract(small, why), 0);
        EXPECT_FALSE(why.IsEmpty());
        EXPECT_TRUE(FilesBelow(out).empty());
        fs::remove(archive);
    }
}

TEST_F(SampleProjectsTest, ABombIsStoppedByItsRatio)
{
    // 64 MiB of zeros pack to some 64 KiB.
    WriteZip(archive, {{"bomb.bin", std::string(64u << 20, '\0')}});
    CString why;
    // The default limits apply here. About 67 million bytes from some 65 thousand is a ratio near
    // 1000 to 1.
    EXPECT_EQ(Extract(ArchiveLimits(), why), 0);
    EXPECT_FALSE(why.IsEmpty());
    EXPECT_TRUE(FilesBelow(out).empty());
}

TEST_F(SampleProjectsTest, ArchiveWithinTheLimitsUnpacksWhole)
{
    ArchiveLimits limits;
    limits.maxEntries = 3;
    // The total equals the two files exactly, 6000 + 6000, so reaching a limit is allowed and
    // exceeding it is not.
    limits.maxTotalBytes = 12000;
    WriteZip(archive, {{"a.ini", std::string(6000, 'a')}, {"b.tn1", std::string(6000, 'b')}});
    CString why;
    EXPECT_EQ(Extract(limits, why), 2);
    EXPECT_TRUE(why.IsEmpty());
    EXPECT_EQ(FilesBelow(out), (std::vector<std::string>{"a.ini", "b.tn1"}));
    EXPECT_EQ(ReadWholeFile(out + "a.ini"), std::string(6000, 'a'));
}

TEST_F(SampleProjectsTest, BrokenEntryLeavesNoHalfFile)
{
    // Pseudo-random bytes hardly compress, so the packed entry stays near 100000 bytes long and an
    // offset of 50000 lands inside its data. The fixed seed gives the same archive on each run.
    std::string bytes(100000, '\0');
    unsigned seed = 7;
    for (char& c : bytes)
        c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 24);
    WriteZip(archive, {{"good.ini", "[Main]\n"}, {"broken.tn1", bytes}});
    // Damage the stored bytes of the second entry, well past its local header.
    std::string zip = ReadWholeFile(archive);
    // The name also stands in the directory at the end of the zip, but find returns the first
    // match, in the local header. Adding 10 skips the name itself.
    size_t at = zip.find("broken.tn1") + 10 + 50000;
    zip[at] = static_cast<char>(zip[at] ^ 0x55);
    WriteWholeFile(archive, zip);
    CString why;
    // The intact entry is kept and counted, and nothing remains of the broken one, not even the
    // part unpacked before the damage showed.
    EXPECT_EQ(Extract(ArchiveLimits(), why), 1);
    EXPECT_EQ(FilesBelow(out), std::vector<std::string>{"good.ini"});
}

TEST_F(SampleProjectsTest, PlantedNamesBesideTheTargetAreNotFollowed)
{
    std::string victim = dir.file("victim.txt");
    WriteWholeFile(victim, "keep me");
    fs::create_directories(out);
    // Links to the victim wait at names that a writer could use for its temporary file. Writing
    // through one of them would replace the victim's text.
    for (const char* suffix : {".part", ".tmp"})
        fs::create_symlink(victim, out + "a.ini" + suffix);
    WriteZip(archive, {{"a.ini", "new"}});
    CString why;
    EXPECT_EQ(Extract(ArchiveLimits(), why), 1);
    EXPECT_EQ(ReadWholeFile(victim), "keep me");
    EXPECT_EQ(ReadWholeFile(out + "a.ini"), "new");
}

TEST_F(SampleProjectsTest, AHostileSampleIsReportedOnceAndNotInstalled)
{
    std::string program = dir.file("program/");
    std::string projects = dir.file("projects/");
    fs::create_directories(program + "InstProgetti");
    fs::create_directories(projects);
    WriteZip(program + "InstProgetti/Bomb.hop", {{"bomb.bin", std::string(64u << 20, '\0')}});
    // The archive's name without its extension becomes the project folder, so Glider.hop unpacks
    // into Glider/.
    WriteZip(program + "InstProgetti/Glider.hop", {{"Settings.ini", "[Main]\n"}});
    std::vector<std::string> shown;
    SetMessageBoxHandler(
        [&](const CString& text, UINT)
        {
            shown.push_back(text.str());
            return IDOK;
        });
    UnpackSampleProjects(program.c_str(), projects.c_str());
    SetMessageBoxHandler({});
    // A single message, naming Bomb, means that the good sample caused none; the refused archive
    // does not keep Glider from being installed.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Bomb"), std::string::npos);
    EXPECT_FALSE(fs::exists(projects + "Bomb"));
    EXPECT_EQ(ReadWholeFile(projects + "Glider/Settings.ini"), "[Main]\n");
}
