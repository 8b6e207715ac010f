/*
 * Drives disk, memory and text files through the same open, read, write, seek and length calls and
 * checks both results and error causes. Failures arrive in two ways: Open returns false and fills
 * the exception object handed to it, while the constructor, the typed readers and Seek throw
 * CFileException. Tests on disk build their input inside a TempDir, and the text tests then read
 * it line by line until ReadString returns false.
 */
#include "TempDir.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/MemFile.h"
#include "platform/afx/StdioFile.h"

#include <gtest/gtest.h>

#include <limits>
#include <sys/stat.h>
#include <unistd.h>

TEST(CFile, OpenFailuresCarryTheirCause)
{
    TempDir dir;
    ::mkdir(dir.file("sub").c_str(), 0755);
    WriteWholeFile(dir.file("ro.txt"), "x");
    // ro.txt is a plain file, so using it as a folder in "ro.txt/x" is a badPath, while a folder
    // that does not exist counts as fileNotFound, just like a missing file. Opening an existing
    // folder is accessDenied.
    struct Case
    {
        std::string path;
        UINT flags;
        int cause;
    } cases[] = {
        {dir.file("missing.txt"), CFile::modeRead, CFileException::fileNotFound},
        {dir.file("nofolder/x.txt"), CFile::modeCreate | CFile::modeWrite, CFileException::fileNotFound},
        {dir.file("ro.txt/x"), CFile::modeRead, CFileException::badPath},
        {dir.file("sub"), CFile::modeRead, CFileException::accessDenied},
    };
    for (const Case& c : cases)
    {
        CFile f;
        CFileException e;
        EXPECT_FALSE(f.Open(c.path.c_str(), c.flags, &e)) << c.path;
        EXPECT_EQ(e.m_cause, c.cause) << c.path;
        EXPECT_STREQ(e.m_strFileName, c.path.c_str());
    }
    // A constructor has no result to return, so the same missing file that made Open return false
    // must throw here.
    EXPECT_THROW(CFile(dir.file("missing.txt").c_str(), CFile::modeRead), CFileException);
}

TEST(CFile, WriteSeekReadAndLength)
{
    TempDir dir;
    CFile f(dir.file("a.bin").c_str(), CFile::modeCreate | CFile::modeReadWrite);
    WriteInt32(f, -2);
    WriteDouble(f, 1.25);
    WriteWord(f, 0xBEEF);
    // Four bytes of integer, eight of double and two of word, with no padding between them.
    EXPECT_EQ(f.GetLength(), 14u);
    f.SeekToBegin();
    EXPECT_EQ(ReadInt32(f), -2);
    EXPECT_EQ(ReadDouble(f), 1.25);
    EXPECT_EQ(ReadWord(f), 0xBEEF);
    // The three reads have consumed all 14 bytes, so even one more byte is past the end.
    EXPECT_THROW(ReadByte(f), CFileException);
    f.Close();

    // Little-endian bytes, as the stored files hold them.
    EXPECT_EQ(ReadWholeFile(dir.file("a.bin")).substr(0, 4), std::string("\xFE\xFF\xFF\xFF", 4));
    EXPECT_EQ(CFile(dir.file("a.bin").c_str(), CFile::modeRead).GetFileName(), CString("a.bin"));
}

TEST(CFile, ShortReadThrowsEndOfFile)
{
    CMemFile f;
    // Two bytes are stored and four are asked for, so the failure comes from a partial read and
    // not from an empty file.
    WriteWord(f, 1);
    f.SeekToBegin();
    try
    {
        ReadInt32(f);
        FAIL() << "no exception";
    }
    catch (const CFileException& e)
    {
        EXPECT_EQ(e.m_cause, CFileException::endOfFile);
    }
}

TEST(CMemFile, GrowsAndSeeks)
{
    CMemFile f(16);
    std::string data(100, 'x');
    // The write is longer than the 16 given to the constructor, so the file has to extend itself.
    f.Write(data.data(), 100);
    EXPECT_EQ(f.GetLength(), 100u);
    // Seek returns the new absolute position: 100 - 10 = 90. That leaves 10 bytes, so a plain Read
    // of 20 returns 10 and then 0 without throwing, unlike the typed readers.
    EXPECT_EQ(f.Seek(-10, CFile::end), 90u);
    char buf[20];
    EXPECT_EQ(f.Read(buf, 20), 10u);
    EXPECT_EQ(f.Read(buf, 20), 0u);
    // Seeking past the end grows the file with zeros.
    f.Seek(110, CFile::begin);
    EXPECT_EQ(f.GetLength(), 110u);
    // Offset 105 lies in the gap between the 100 bytes written and the new end at 110, so it must
    // read as zero.
    f.Seek(105, CFile::begin);
    EXPECT_EQ(ReadByte(f), 0);
    EXPECT_THROW(f.Seek(-1, CFile::begin), CFileException);
    // The position stood beyond the new length, so cutting the file also pulls the position back
    // to 5.
    f.SetLength(5);
    EXPECT_EQ(f.GetPosition(), 5u);
    std::vector<BYTE> bytes = f.Detach();
    EXPECT_EQ(bytes.size(), 5u);
    EXPECT_EQ(f.GetLength(), 0u);
}

TEST(CStdioFile, ReadsLinesOfEveryEnding)
{
    TempDir dir;
    // The byte order mark must not show up in the first line. 0xE0 followed by a newline is not
    // valid UTF-8, so it is taken as a single-byte character and comes back as the UTF-8 pair C3
    // A0.
    WriteWholeFile(dir.file("t.txt"), "\xEF\xBB\xBFone\r\ntwo\n\ncitt\xE0\nlast");
    CStdioFile f(dir.file("t.txt").c_str(), CFile::modeRead);
    std::vector<std::string> lines;
    CString line;
    // The loop relies on the return value, because an empty line in the middle of the file is a
    // successful read.
    while (f.ReadString(line))
        lines.push_back(line.str());
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", "citt\xC3\xA0", "last"}));
    EXPECT_FALSE(f.ReadString(line));
}

TEST(CStdioFile, PositionFollowsWhatWasRead)
{
    TempDir dir;
    WriteWholeFile(dir.file("t.txt"), "ab\ncd\nef\n");
    CStdioFile f(dir.file("t.txt").c_str(), CFile::modeReadWrite);
    CString line;
    f.ReadString(line);
    // "ab" and its newline make 3 bytes. The position counts what the caller has consumed, not
    // what may have been buffered ahead.
    EXPECT_EQ(f.GetPosition(), 3u);
    // The two characters land on "cd" at offset 3, and the newline after them stays, since
    // WriteString adds none of its own.
    f.WriteString("XY");
    f.SeekToBegin();
    std::vector<std::string> lines;
    while (f.ReadString(line))
        lines.push_back(line.str());
    EXPECT_EQ(lines, (std::vector<std::string>{"ab", "XY", "ef"}));
}

TEST(CFile, PipesAndDevicesAreRefusedWithoutBlocking)
{
    TempDir dir;
    const std::string pipe = dir.file("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (UINT mode : {UINT(CFile::modeRead), UINT(CFile::modeWrite), UINT(CFile::modeReadWrite)})
    {
        CFile f;
        CFileException e;
        // A blocking open of a pipe with nobody at the other end would hang, so the fact that this
        // call returns is part of the check.
        EXPECT_FALSE(f.Open(pipe.c_str(), mode, &e)) << mode;
        // A pipe without a reader refuses a writer itself.
        if (mode != CFile::modeWrite)
        {
            EXPECT_EQ(e.m_cause, CFileException::invalidFile) << mode;
        }
    }
    CFile f;
    EXPECT_FALSE(f.Open("/dev/null", CFile::modeRead));
    WriteWholeFile(dir.file("plain"), "bytes");
    // The same object is opened again after a refusal, which must leave it usable.
    ASSERT_TRUE(f.Open(dir.file("plain").c_str(), CFile::modeRead));
    char b[5];
    EXPECT_EQ(f.Read(b, 5), 5u) << "reads block again once opened";
}

TEST(CStdioFile, ALineWithoutEndMakesTheFileDamaged)
{
    // Devices are no files; a file that never ends its line stops at the bound.
    CStdioFile device;
    EXPECT_FALSE(device.Open("/dev/zero", CFile::modeRead | CFile::typeText));
    TempDir dir;
    WriteWholeFile(dir.file("zeros"), std::string(4 * CStdioFile::kMaxLineBytes, '\0'));
    CStdioFile zero;
    ASSERT_TRUE(zero.Open(dir.file("zeros").c_str(), CFile::modeRead | CFile::typeText));
    CString line;
    EXPECT_FALSE(zero.ReadString(line));
    // IsDamaged tells this failure from an ordinary end of file, which also makes ReadString
    // return false.
    EXPECT_TRUE(zero.IsDamaged());
    EXPECT_TRUE(line.IsEmpty());
    EXPECT_FALSE(zero.ReadString(line));

    // A line of exactly the bound still reads; one byte more does not.
    for (size_t extra : {size_t{0}, size_t{1}})
    {
        std::string path = dir.file("lines.txt");
        WriteWholeFile(path,
                       "first\r\n" + std::string(CStdioFile::kMaxLineBytes + extra, 'x') + "\r\nlast\n");
        CStdioFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::typeText));
        ASSERT_TRUE(file.ReadString(line));
        EXPECT_EQ(line, CString("first"));
        // With extra 0 the long line and then "last" are read, so the line ending does not count
        // towards the bound. With extra 1 both reads fail, because the damage persists.
        EXPECT_EQ(file.ReadString(line) != FALSE, extra == 0) << extra;
        EXPECT_EQ(file.IsDamaged(), extra != 0);
        EXPECT_EQ(file.ReadString(line) != FALSE, extra == 0);
    }
}

TEST(CMemFile, SeekFarOutIsABadSeek)
{
    CMemFile file;
    file.Write("abcd", 4);
    // Position and length are both 4, so -5 gives -1 from the current position or the end. The
    // largest value plus 4 does not fit in a LONGLONG, so the sum must be checked before it is
    // formed.
    const LONGLONG offsets[] = {std::numeric_limits<LONGLONG>::max(), std::numeric_limits<LONGLONG>::min(),
                                -5};
    for (UINT from : {CFile::begin, CFile::current, CFile::end})
        for (LONGLONG offset : offsets)
        {
            try
            {
                file.Seek(offset, from);
                ADD_FAILURE() << offset << " from " << from;
            }
            catch (const CFileException& e)
            {
                EXPECT_EQ(e.m_cause, CFileException::badSeek);
            }
        }
    // A refused seek leaves the position where the write had put it.
    EXPECT_EQ(file.GetPosition(), 4u);
}
