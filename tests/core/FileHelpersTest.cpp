/*
 * Exercises the file helpers mostly against real files in a temporary folder made for each test.
 * Covered are length-prefixed strings in binary files, unique, cleaned and absolute file names,
 * and deleting and copying sets of files by pattern. The folder tests dwell on what must stay
 * untouched: link targets, subfolders, files that do not match and files over a size bound. The
 * rest checks error texts, dates, volumes, toolbar flags kept in the ini file, wildcard matching
 * and image types.
 */
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/MemFile.h"
#include "platform/ui/MessageBox.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Built from pointer and length, because the contents hold zero bytes at which a plain C string
// would end.
std::string Bytes(CMemFile& f)
{
    return std::string(reinterpret_cast<const char*>(f.GetData()), static_cast<size_t>(f.GetLength()));
}

CMemFile FileOf(const std::string& bytes)
{
    return CMemFile(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
}

void Touch(const std::string& path, const std::string& text = "x")
{
    WriteWholeFile(path, text);
}

// lstat looks at the link itself, so a link counts as existing even when its target is gone.
bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Records the message boxes shown while it lives.
struct MessageRecorder
{
    std::vector<std::pair<std::string, UINT>> shown;
    MessageRecorder()
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT type)
            {
                shown.emplace_back(text.str(), type);
                return IDOK;
            });
    }
    // The handler captures this, so it must not outlive the recorder.
    ~MessageRecorder() { SetMessageBoxHandler({}); }
};
} // namespace

TEST(FileString, EmptyStringIsFourZeroBytes)
{
    CMemFile f;
    WriteCFileString(&f, "");
    EXPECT_EQ(Bytes(f), std::string(4, '\0'));
    f.SeekToBegin();
    EXPECT_EQ(ReadCFileString(&f), CString(""));
    // Reading an empty string still consumes its four length bytes, so the next read starts in the
    // right place.
    EXPECT_EQ(f.GetPosition(), 4u);
}

TEST(FileString, RoundTripAndEmbeddedZero)
{
    CMemFile f;
    WriteCFileString(&f, "Ordinata");
    // The length comes first, low byte first, and then the text without a terminator: 4 + 8 = 12
    // bytes.
    EXPECT_EQ(Bytes(f), std::string("\x08\0\0\0Ordinata", 12));
    f.SeekToBegin();
    EXPECT_EQ(ReadCFileString(&f), CString("Ordinata"));

    // The length of 5 covers the embedded zero and the cd after it. The string ends at the zero,
    // but the file moves on by 4 + 5 = 9 bytes, so X is next to be read.
    CMemFile cut = FileOf(std::string("\x05\0\0\0ab\0cdX", 10));
    EXPECT_EQ(ReadCFileString(&cut), CString("ab"));
    EXPECT_EQ(cut.GetPosition(), 9u);
}

TEST(FileString, DamagedLengthsThrowEndOfFile)
{
    // Each byte count is explicit because the data contains zeros. The split literals keep the
    // letters abc from being read as more digits of the hex escape before them.
    const std::string cases[] = {
        std::string("\xFF\xFF\xFF\xFF", 4), // -1
        std::string("\x00\x00\x00\x80", 4), // INT_MIN
        std::string("\xFF\xFF\xFF\x7F"
                    "abc",
                    7), // far more than the file holds
        std::string("\x04\x00\x00\x00"
                    "abc",
                    7),             // one byte more than the file holds
        std::string("\x01\x00", 2), // the length itself is cut
    };
    for (const std::string& bytes : cases)
    {
        CMemFile f = FileOf(bytes);
        try
        {
            ReadCFileString(&f);
            ADD_FAILURE() << "no exception for a damaged length";
        }
        catch (const CFileException& e)
        {
            EXPECT_EQ(e.m_cause, CFileException::endOfFile);
        }
    }
}

TEST(FileString, LengthIsCheckedAgainstARealFile)
{
    TempDir dir;
    // The length claims 16 bytes but only 5 follow.
    WriteWholeFile(dir.file("s.bin"), std::string("\x10\0\0\0short", 9));
    CFile f(dir.file("s.bin").c_str(), CFile::modeRead);
    EXPECT_THROW(ReadCFileString(&f), CFileException);
}

TEST(UniqueFileName, SequenceOfCandidates)
{
    // Existing names, the name asked for, and the result. A free name comes back unchanged. The
    // suffix 99 is counted up to 100, while 100 and 0 are not taken as counters and get _1 added.
    // A name without an extension gets the number at its end.
    struct Case
    {
        std::vector<std::string> existing;
        std::string asked;
        std::string expected;
    } const cases[] = {
        {{}, "a.dat", "a.dat"},
        {{"a.dat"}, "a.dat", "a_1.dat"},
        {{"a.dat", "a_1.dat", "a_2.dat"}, "a.dat", "a_3.dat"},
        {{"a_99.dat"}, "a_99.dat", "a_100.dat"},
        {{"a_100.dat"}, "a_100.dat", "a_100_1.dat"},
        {{"a_0.dat"}, "a_0.dat", "a_0_1.dat"},
        {{"a_x.dat"}, "a_x.dat", "a_x_1.dat"},
        {{"a_.dat"}, "a_.dat", "a__1.dat"},
        {{"noext"}, "noext", "noext_1"},
        {{"folder.d/"}, "folder.d", "folder_1.d"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.asked);
        TempDir dir;
        for (const std::string& name : c.existing)
        {
            // A trailing slash in the table asks for a folder; a folder blocks a name just as a
            // file does.
            if (name.back() == '/')
                fs::create_directory(dir.file(name));
            else
                Touch(dir.file(name));
        }
        EXPECT_EQ(MakeUniqueFileName(dir.file(c.asked).c_str()).str(), dir.file(c.expected));
    }
}

TEST(SafeFileName, ReplacesRefusedCharacters)
{
    // Each refused character becomes one dash, so the length stays the same: ". ." turns into
    // three dashes. Spaces and dots are refused too, underscores are kept, and an empty name gets
    // a default.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Unnamed"},
        {". .", "---"},
        {"a*b c:d\\e|f.g\"h<i>j/k?l", "a-b-c-d-e-f-g-h-i-j-k-l"},
        {"Layer_1", "Layer_1"},
    };
    for (const auto& [in, out] : cases)
    {
        CString s(in);
        MakeSafeFileName(s);
        EXPECT_EQ(s, CString(out)) << in;
    }
}

TEST(AbsolutePath, ResolvesAgainstTheBaseFolder)
{
    // The part of the base after its last slash is dropped, so a base may name a file or, with a
    // trailing slash, a folder. For the first case /data/drawings/part.tn1 leaves /data/drawings/,
    // and ../ climbs to /data/. A path that is already absolute ignores the base, and one with a
    // drive letter is returned as it stands.
    const struct
    {
        const char* relative;
        const char* base;
        const char* expected;
    } cases[] = {
        {"../img/pic.jpg", "/data/drawings/part.tn1", "/data/img/pic.jpg"},
        {"./pic.jpg", "/data/drawings/", "/data/drawings/pic.jpg"},
        {"sub/../pic.jpg", "/data/part.tn1", "/data/pic.jpg"},
        {"/abs/./pic.jpg", "/data/part.tn1", "/abs/pic.jpg"},
        {"C:\\img\\pic.jpg", "/data/part.tn1", "C:\\img\\pic.jpg"},
    };
    for (const auto& c : cases)
    {
        CString out;
        MakeAbsolutePath(c.relative, &out, c.base);
        EXPECT_EQ(out, CString(c.expected)) << c.relative;
    }
    CString out;
    // Backslashes in a relative path work as separators too, and the result uses forward slashes.
    MakeAbsolutePath("..\\img\\pic.jpg", &out, "/data/drawings/part.tn1");
    EXPECT_EQ(out, CString("/data/img/pic.jpg"));

    // A name of 300 characters comes back as it was, without the base folder in front.
    std::string longName(300, 'n');
    MakeAbsolutePath(longName.c_str(), &out, "/data/part.tn1");
    EXPECT_EQ(out.str(), longName);
}

TEST(FileModifiedTime, MissingFileLeavesTheOutputAlone)
{
    TempDir dir;
    // A recognisable time that shows whether a failed call wrote to the output.
    CTime t(12345);
    EXPECT_FALSE(GetFileModifiedTime(dir.file("missing").c_str(), &t));
    EXPECT_EQ(t.GetTime(), 12345);
    Touch(dir.file("present"));
    EXPECT_TRUE(GetFileModifiedTime(dir.file("present").c_str(), &t));
    // A minute of tolerance allows for a slow machine or a coarse file clock.
    EXPECT_NEAR(static_cast<double>(t.GetTime()), static_cast<double>(std::time(nullptr)), 60.0);
}

TEST(FileSets, DeleteFilesInFolderByPattern)
{
    TempDir dir;
    Touch(dir.file("a.tmp"));
    // Upper case, to show that the pattern ignores case.
    Touch(dir.file("B.TMP"));
    Touch(dir.file("keep.txt"));
    // Matches the pattern but is a folder, so it must survive.
    fs::create_directory(dir.file("sub.tmp"));
    EXPECT_FALSE(DeleteFilesInFolder("", "*.tmp"));
    EXPECT_TRUE(DeleteFilesInFolder(dir.path().c_str(), "*.tmp"));
    EXPECT_FALSE(Exists(dir.file("a.tmp")));
    EXPECT_FALSE(Exists(dir.file("B.TMP")));
    EXPECT_TRUE(Exists(dir.file("keep.txt")));
    EXPECT_TRUE(Exists(dir.file("sub.tmp")));
}

TEST(FileSets, DeleteFolderContentsFilesOnlyKeepsSubfolders)
{
    TempDir dir;
    std::string root = dir.file("root/");
    fs::create_directories(root + "sub/deeper");
    Touch(root + "f1");
    Touch(root + "sub/f2");
    // With 1 only the files directly in the folder go; with 0, further down, the subfolders go as
    // well. The folder itself stays in both cases.
    EXPECT_TRUE(DeleteFolderContents(root.c_str(), 1));
    EXPECT_FALSE(Exists(root + "f1"));
    EXPECT_TRUE(Exists(root + "sub/f2"));
    EXPECT_TRUE(DeleteFolderContents(root.c_str(), 0));
    EXPECT_FALSE(Exists(root + "sub"));
    EXPECT_TRUE(Exists(root));
}

TEST(FileSets, FolderDeletionNeverFollowsLinks)
{
    TempDir dir;
    std::string outside = dir.file("outside/");
    fs::create_directories(outside + "inner");
    Touch(outside + "precious");
    Touch(outside + "inner/precious");
    std::string tree = dir.file("tree/");
    fs::create_directories(tree + "sub");
    // Links at the top and one level down, to a folder and to a file. Deleting the tree must
    // remove the links themselves and leave their targets alone.
    fs::create_directory_symlink(outside, tree + "dirlink");
    fs::create_directory_symlink(outside, tree + "sub/dirlink");
    fs::create_symlink(outside + "precious", tree + "filelink");

    EXPECT_TRUE(DeleteFolderTree(tree.c_str()));
    EXPECT_FALSE(Exists(tree));
    EXPECT_TRUE(Exists(outside + "precious"));
    EXPECT_TRUE(Exists(outside + "inner/precious"));

    // A folder named through a link is not emptied through it.
    fs::create_directory_symlink(outside, dir.file("toplink"));
    EXPECT_FALSE(DeleteFolderContents(dir.file("toplink").c_str(), 0));
    EXPECT_TRUE(Exists(outside + "precious"));
}

TEST(FileSets, FolderThatCannotBeListedIsAFailure)
{
    TempDir dir;
    EXPECT_FALSE(DeleteFolderContents("", 0));
    EXPECT_FALSE(DeleteFolderContents(dir.file("missing/").c_str(), 0));
    EXPECT_FALSE(DeleteFolderTree(dir.file("missing/").c_str()));
    // Root may list a folder whatever its mode, so this case proves something only for other
    // users.
    if (::geteuid() != 0)
    {
        // Mode 0 keeps inner from being listed. The mode is put back afterwards so that the folder
        // can be removed again.
        std::string locked = dir.file("locked/");
        fs::create_directories(locked + "inner");
        Touch(locked + "inner/f");
        ::chmod((locked + "inner").c_str(), 0);
        EXPECT_FALSE(DeleteFolderTree(locked.c_str()));
        ::chmod((locked + "inner").c_str(), 0755);
    }
}

TEST(FileSets, CopyFilesByPatternHonoursOverwrite)
{
    TempDir dir;
    std::string src = dir.file("src/"), dst = dir.file("dst/");
    // A folder whose name fits the pattern, to show that only files are copied.
    fs::create_directories(src + "sub.dat");
    fs::create_directories(dst);
    Touch(src + "one.dat", "new1");
    Touch(src + "two.dat", "new2");
    Touch(src + "other.txt", "other");
    Touch(dst + "one.dat", "old1");
    Touch(dst + "two.dat", "old2");

    // With 0 an existing target file is kept, and skipping it does not count as a failure.
    EXPECT_TRUE(CopyFilesByPattern("*.dat", src.c_str(), dst.c_str(), 0));
    EXPECT_EQ(ReadWholeFile(dst + "one.dat"), "old1");
    EXPECT_EQ(ReadWholeFile(dst + "two.dat"), "old2");
    EXPECT_FALSE(Exists(dst + "other.txt"));

    EXPECT_TRUE(CopyFilesByPattern("*.dat", src.c_str(), dst.c_str(), 1));
    EXPECT_EQ(ReadWholeFile(dst + "one.dat"), "new1");
    EXPECT_EQ(ReadWholeFile(dst + "two.dat"), "new2");
    EXPECT_FALSE(Exists(dst + "sub.dat"));

    EXPECT_FALSE(CopyFilesByPattern("*.*", src.c_str(), dir.file("no-such/").c_str(), 0));
}

// A pipe, a device behind a link and files beyond the bounds are left out and named;
// a link to a regular file is followed. A pipe that no one writes must not block the copy.
TEST(FileSets, CopyReadsRegularFilesWithinBounds)
{
    TempDir dir;
    std::string src = dir.file("src/"), dst = dir.file("dst/");
    fs::create_directories(src);
    fs::create_directories(dst);
    Touch(src + "a.txt", "plain");
    Touch(dir.file("outside.txt"), "linked");
    fs::create_symlink(dir.file("outside.txt"), src + "link.txt");
    ASSERT_EQ(::mkfifo((src + "pipe").c_str(), 0600), 0);
    // This device never runs out of data, so a copy that followed the link and read it would not
    // end.
    fs::create_symlink("/dev/zero", src + "zero");
    // One byte more than the bound set below.
    Touch(src + "big.bin", std::string(1001, 'b'));
    WriteWholeFile(src + "sparse.bin", "");
    // Sets a length of 8 GiB without writing data, so the test stays quick on file systems that
    // support sparse files.
    fs::resize_file(src + "sparse.bin", std::uint64_t{8} << 30);

    CString problems;
    CopyLimits limits;
    limits.fileBytes = 1000;
    // Files left out do not make the call fail; the caller learns of them only through problems.
    ASSERT_TRUE(CopyFilesByPattern("*.*", src.c_str(), dst.c_str(), 1, &problems, limits));
    EXPECT_EQ(ReadWholeFile(dst + "a.txt"), "plain");
    EXPECT_EQ(ReadWholeFile(dst + "link.txt"), "linked");
    // symlink_status does not follow links, so this shows that the copy is a file of its own and
    // not another link.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dst + "link.txt")));
    for (const char* name : {"pipe", "zero", "big.bin", "sparse.bin"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Exists(dst + name));
        EXPECT_NE(problems.str().find(src + name + ": "), std::string::npos) << problems.str();
    }
    EXPECT_NE(problems.str().find(src + "pipe: not a regular file"), std::string::npos);
    EXPECT_NE(problems.str().find(src + "big.bin: larger than 1000 bytes"), std::string::npos);
    // No temporary is left beside the files.
    EXPECT_EQ(std::distance(fs::directory_iterator(dst), fs::directory_iterator()), 2);
}

// The folder bound stops the copy and names the file at which it stopped.
TEST(FileSets, CopyStopsAtTheFolderBound)
{
    TempDir dir;
    std::string src = dir.file("src/"), dst = dir.file("dst/");
    fs::create_directories(src);
    fs::create_directories(dst);
    // Two files make 800 bytes and the third would make 1200, over the bound of 1000. All are the
    // same size, so two are copied in whatever order the folder is listed.
    for (const char* name : {"1", "2", "3"})
        Touch(src + name, std::string(400, 'x'));
    CString problems;
    CopyLimits limits;
    limits.folderBytes = 1000;
    EXPECT_FALSE(CopyFilesByPattern("*.*", src.c_str(), dst.c_str(), 1, &problems, limits));
    EXPECT_NE(problems.str().find("exceed 1000 bytes"), std::string::npos) << problems.str();
    EXPECT_EQ(std::distance(fs::directory_iterator(dst), fs::directory_iterator()), 2);
}

TEST(FileSets, PatternDeletionsWithinAFolderPath)
{
    TempDir dir;
    std::string root = dir.file("r/");
    fs::create_directories(root + "old.bak/inner.bak");
    Touch(root + "a.bak");
    Touch(root + "b.txt");
    Touch(root + "old.bak/c.bak");
    Touch(root + "old.bak/d.txt");
    // The pattern applies at each level. The folder old.bak matches as well, but it stays because
    // it still holds d.txt, while the empty inner.bak goes.
    DeleteFolderTreeByPattern(root.c_str(), "*.bak");
    EXPECT_FALSE(Exists(root + "a.bak"));
    EXPECT_TRUE(Exists(root + "b.txt"));
    EXPECT_FALSE(Exists(root + "old.bak/c.bak"));
    EXPECT_FALSE(Exists(root + "old.bak/inner.bak"));
    EXPECT_TRUE(Exists(root + "old.bak/d.txt"));

    // Unlike the call above, this one works in the given folder only, so d.txt one level down is
    // kept.
    DeleteFilesByPattern(root.c_str(), "*.txt");
    EXPECT_FALSE(Exists(root + "b.txt"));
    EXPECT_TRUE(Exists(root + "old.bak/d.txt"));
}

TEST(FileSets, TestFolderWritable)
{
    TempDir dir;
    EXPECT_TRUE(TestFolderWritable(dir.path().c_str()));
    // The probe file written by the test must be gone again.
    EXPECT_FALSE(Exists(dir.file("~~~Test~~~.~~~")));
    EXPECT_FALSE(TestFolderWritable(dir.file("missing").c_str()));
}

TEST(FileExceptionReport, CauseTexts)
{
    // Some causes share the general text. A cause of none or an unknown number adds no text, but
    // the box still appears with the file name.
    const std::pair<int, const char*> cases[] = {
        {CFileException::genericException, "Unhandled error"},
        {CFileException::fileNotFound, "File not found"},
        {CFileException::tooManyOpenFiles, "Unhandled error"},
        {CFileException::invalidFile, "Invalid file handle "},
        {CFileException::sharingViolation,
         "This file is probably locked by another application, I cannot write it"},
        {CFileException::endOfFile, "End of file reached"},
        {CFileException::none, ""},
        {99, ""},
    };
    for (const auto& [cause, text] : cases)
    {
        // A new recorder for each case, so exactly one box is expected each time.
        MessageRecorder boxes;
        CFileException e(cause);
        ReportFileException("/tmp/part.tn1", &e);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].first, std::string("Failure on /tmp/part.tn1\n") + text);
        EXPECT_EQ(boxes.shown[0].second, static_cast<UINT>(MB_ICONWARNING));
    }
    MessageRecorder boxes;
    CFileException e(CFileException::diskFull);
    // Percent signs in a file name must come out unchanged, which fails if the name is ever used
    // as a format string.
    ReportFileException("100%s %n.dat", &e);
    EXPECT_EQ(boxes.shown.at(0).first, "Failure on 100%s %n.dat\nDisk full");
}

// A detail names what made the file unusable after the cause's text.
TEST(FileExceptionReport, DetailFollowsTheCause)
{
    MessageRecorder boxes;
    CFileException e(CFileException::invalidFile, 0, "/tmp/a.tn1", "not a regular file: a pipe or a device");
    ReportFileException("/tmp/a.tn1", &e);
    // With a detail, a colon directly follows the cause; the space that ends the plain text of
    // this cause is not shown.
    EXPECT_EQ(boxes.shown.at(0).first,
              "Failure on /tmp/a.tn1\nInvalid file handle: not a regular file: a pipe or a device");
    CString text;
    // The exception's own message is laid out differently: the path comes first and the detail
    // stands in brackets.
    ASSERT_TRUE(e.GetErrorMessage(text));
    EXPECT_EQ(text, CString("/tmp/a.tn1: Invalid file handle (not a regular file: a pipe or a device)"));
}

TEST(DatesAndNumbers, TimeStampAndUsDates)
{
    // Month first, padded to two digits, between the two # marks.
    EXPECT_EQ(FormatTimeStamp(CTime(2024, 3, 5, 7, 8, 9)), CString("#03-05-2024 07:08:09#"));
    EXPECT_EQ(ParseDateUS("12/31/2024"), QDate(2024, 12, 31));
    EXPECT_EQ(ParseDateUS(" December 05, 2024 "), QDate(2024, 12, 5));
    // A two-digit year of 07 is read as 2007.
    EXPECT_EQ(ParseDateUS("3/4/07"), QDate(2007, 3, 4));
    // The first number has to be a month, so 31 is rejected and not swapped with the day.
    EXPECT_FALSE(ParseDateUS("31/12/2024").isValid());
    EXPECT_EQ(FormatDateUS(QDate(2024, 3, 5)), CString("3/5/2024"));
    EXPECT_EQ(ParseDateUS(FormatDateUS(QDate(1999, 11, 30))), QDate(1999, 11, 30));
    EXPECT_EQ(GetDecimalSeparator(), '.');
    // The first two arguments are the end areas and the third is the height. Equal ends give a
    // prism, 4 * 3 = 12; a zero end gives a cone, 9 * 3 / 3 = 9.
    EXPECT_DOUBLE_EQ(FrustumVolume(4.0, 4.0, 3.0), 12.0);
    EXPECT_DOUBLE_EQ(FrustumVolume(0.0, 9.0, 3.0), 9.0);
}

TEST(ToolbarFlags, StoredInTheProgramIni)
{
    TempDir dir;
    CString saved = g_strUserDataFolder;
    // Points the program's ini file at the temporary folder, so the user's own settings stay out
    // of the test.
    g_strUserDataFolder = dir.path().c_str();
    // Nothing is stored yet, and a toolbar without an entry counts as shown.
    EXPECT_EQ(GetToolbarShown(3), 1);
    SetToolbarShown(3, 0);
    EXPECT_EQ(GetToolbarShown(3), 0);
    EXPECT_EQ(GetToolbarShown(4), 1);
    // A separate reader shows that the flag reached the file and is not just remembered by the
    // helpers.
    CIniFile ini(nullptr, 1);
    ASSERT_EQ(ini.Load(), 1);
    EXPECT_EQ(ini.GetString("Toolbars", "ShowToolbar#3", ""), CString("0"));
    g_strUserDataFolder = saved;
}

TEST(Wildcard, OnlyTheStarIsSpecial)
{
    // In the first case the bc at index 1 does not reach the end, so the matcher has to try again
    // with the one at index 3. A star may stand for nothing, but "a" fails against "a*a" because
    // one letter cannot serve both ends. A question mark matches only itself.
    const struct
    {
        const char* text;
        const char* pattern;
        int ignoreCase;
        bool match;
    } cases[] = {
        {"abcbc", "*bc", 0, true},   {"abc", "a*c", 0, true},     {"abd", "a*c", 0, false},
        {"", "", 0, true},           {"", "*", 0, true},          {"", "a", 0, false},
        {"anything", "**", 0, true}, {"abc", "abc", 0, true},     {"abc", "ab", 0, false},
        {"ABC", "abc", 1, true},     {"ABC", "abc", 0, false},    {"a", "a*a", 0, false},
        {"aa", "a*a", 0, true},      {"xaybz", "*a*b*", 0, true}, {"xbyaz", "*a*b*", 0, false},
        {"a?c", "a?c", 0, true},     {"abc", "a?c", 0, false},    {"Part.TN1", "*.tn1", 1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchWildcard(c.text, c.pattern, c.ignoreCase), c.match) << c.text << " ~ " << c.pattern;
}

TEST(ImageType, ByExtension)
{
    // Case is ignored, but the longer spellings jpeg and tiff are not recognised and give 0. Only
    // the last extension of the file name counts, not a dot in a folder name.
    const std::pair<const char*, int> cases[] = {
        {"a.bmp", 1}, {"a.gif", 2},  {"/x/y/a.JPG", 3}, {"a.png", 4}, {"a.tif", 6},        {"a.tga", 7},
        {"a.pcx", 8}, {"a.jpeg", 0}, {"a.tiff", 0},     {"noext", 0}, {"dir.png/file", 0}, {"a.png.txt", 0},
    };
    for (const auto& [path, type] : cases)
        EXPECT_EQ(GetImageTypeFromExt(path), type) << path;
}

// The same failure for every user, root included: the subfolder cannot be opened because
// no further file descriptor is allowed.
TEST(FileSets, SubfolderThatCannotBeOpenedIsAFailureForEveryUser)
{
    TempDir dir;
    std::string tree = dir.file("tree/");
    fs::create_directories(tree + "inner");
    Touch(tree + "inner/f");
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    // dup returns the lowest free descriptor number. It is closed again at once, so just that
    // number is known to be free.
    int lowest = ::dup(0);
    ASSERT_GE(lowest, 0);
    ::close(lowest);
    rlimit one = old;
    // The limit is one above the highest number allowed. If the lowest free number is 3, a limit
    // of 4 leaves room for one more descriptor: the tree folder takes it and inner cannot be
    // opened.
    one.rlim_cur = static_cast<rlim_t>(lowest) + 1;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &one), 0);
    // The result is kept and the old limit restored before any check, since reporting a failure
    // may itself need to open files.
    bool ok = DeleteFolderTree(tree.c_str());
    ::setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(fs::exists(tree + "inner/f"));
}
