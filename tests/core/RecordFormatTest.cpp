/*
 * Checks the text records of quoted strings and numbers, and the font ratio file built on them. A
 * fixture collects the message boxes, so the tests can compare the reported errors as well as the
 * results. Reading takes fields off the front of a record string, which is why successive reads
 * walk through it. The cache tests put the cache in an inner block and look at the file after that
 * block, when the cache has been destroyed.
 */
#include "core/RecordFormat.h"
#include "core/FontRatioCache.h"
#include "platform/ui/MessageBox.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace
{
// Records every message box and answers OK.
class Messages : public ::testing::Test
{
protected:
    // The handler keeps a pointer to this fixture, so TearDown has to remove it before the fixture
    // is destroyed.
    void SetUp() override
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                shown.push_back(text.str());
                return IDOK;
            });
    }
    void TearDown() override { SetMessageBoxHandler({}); }
    std::vector<std::string> shown;
};

// One input record with the outcome expected of ReadString. The rest is what stays in the record
// afterwards, and a null message means that no box may appear.
struct ReadStringCase
{
    const char* record;
    bool result;
    const char* text;
    const char* rest;
    const char* message;
};

TEST_F(Messages, ReadStringCutsTheFieldAndReportsErrors)
{
    // A number without quotes is skipped as a field and succeeds with an empty text. Whatever
    // stands between the closing quote and the comma is dropped: "a"junk,b gives a and leaves b. A
    // failed read leaves the record as it was, and an empty record fails without a message.
    const ReadStringCase cases[] = {
        {"\"Arial\",\"1.2\"\n", true, "Arial", "\"1.2\"\n", nullptr},
        {"12.5,\"mm\"\n", true, "", "\"mm\"\n", nullptr},
        {"\"last\"\n", true, "last", "", nullptr},
        {"\"a\"junk,b\n", true, "a", "b\n", nullptr},
        {"\"no end,x\n", false, "", "\"no end,x\n", "Alphanumeric field without delimiter"},
        {"12.5", false, "", "12.5", "Record without field separator"},
        {"", false, "", "", nullptr},
    };
    for (const ReadStringCase& c : cases)
    {
        SCOPED_TRACE(c.record);
        shown.clear();
        CRecordFormat format;
        // The text starts out filled, so the empty results show that ReadString clears it even
        // when it fails.
        CString record(c.record), text("stale");
        EXPECT_EQ(format.ReadString(record, text), c.result);
        EXPECT_EQ(text.str(), c.text);
        EXPECT_EQ(record.str(), c.rest);
        std::vector<std::string> expected;
        if (c.message)
            expected.push_back(c.message);
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(Messages, ReadDoubleOfAnEmptyRecordLeavesMinusOne)
{
    CRecordFormat format;
    CString record;
    // Starts at a value other than -1, which shows that the failing read writes to it.
    double value = 5;
    EXPECT_FALSE(format.ReadDouble(record, value));
    EXPECT_EQ(value, -1.0);
    EXPECT_EQ(shown, std::vector<std::string>{"Record empty"});
}

TEST_F(Messages, ReadNumbersConsumeFieldsUpToTheLineFeed)
{
    CRecordFormat format;
    // ReadDouble takes 25.4 and its comma, leaving the 3 and the line feed. ReadLong then accepts
    // the line feed as the end of its field and empties the record.
    CString record("25.4,3\n");
    double d = 0;
    long l = 0;
    EXPECT_TRUE(format.ReadDouble(record, d));
    EXPECT_TRUE(format.ReadLong(record, l));
    EXPECT_EQ(d, 25.4);
    EXPECT_EQ(l, 3);
    EXPECT_TRUE(record.IsEmpty());
    EXPECT_TRUE(shown.empty());
}

TEST(RecordFormat, WrittenRecordQuotesTextsAndEndsWithALineFeed)
{
    CRecordFormat format;
    CString record;
    // Double quotes inside a text become single ones, because a double quote delimits the field.
    // The comma appears between the two fields, not after the last.
    format.AppendString(record, "say \"hi\"");
    format.AppendString(record, "1.000000");
    format.EndRecord(record);
    EXPECT_EQ(record.str(), "\"say 'hi'\",\"1.000000\"\n");
    CString again;
    format.EndRecord(again);
    EXPECT_EQ(again.str(), "\n");
}

TEST_F(Messages, FontRatioCacheKeepsItsFileAcrossRuns)
{
    TempDir dir;
    std::string path = dir.file("FontsSizeK.txt");
    WriteWholeFile(path, "\"Arial\",\"1.400000\"\r\n\"My Font\",\"1.250000\"\r\n");
    {
        // Save is not called here: the file has to be complete once the cache is gone, so the
        // block ends before the file is read.
        CFontRatioCache cache;
        cache.Load(path.c_str());
        EXPECT_DOUBLE_EQ(cache.GetRatio("My Font"), 1.25);
        EXPECT_DOUBLE_EQ(cache.GetRatio("Arial"), 1.4);
    }
    // Written back whole, in text-file form, through a temporary file.
    EXPECT_EQ(ReadWholeFile(path), "\"Arial\",\"1.400000\"\r\n\"My Font\",\"1.250000\"\r\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_TRUE(shown.empty());
}

TEST_F(Messages, FontRatioOfAnUnknownFaceIsMeasuredAndCachedUnderItsName)
{
    TempDir dir;
    std::string path = dir.file("FontsSizeK.txt");
    double ratio;
    {
        CFontRatioCache cache;
        // The test has written nothing at this path, so the one line compared below comes from the
        // measured face.
        cache.Load(path.c_str());
        ratio = cache.GetRatio("No Such Face 42");
    }
    // "Pp" spans cap height and descender: a little under the nominal height.
    EXPECT_GT(ratio, 1.0);
    EXPECT_LT(ratio, 1.6);
    // The file holds six decimals, so the expected line is formatted the same way rather than
    // comparing the ratio itself.
    CString expected;
    expected.Format("\"No Such Face 42\",\"%.6lf\"\r\n", ratio);
    EXPECT_EQ(ReadWholeFile(path), expected.str());
}

TEST(FontRatio, LiberationStandInsMeasureLikeTheirWindowsFaces)
{
    double arial = MeasureFontRatio("Arial");
    // Both names have to lead to the same metrics, hence a tolerance that leaves room for rounding
    // alone.
    EXPECT_NEAR(arial, MeasureFontRatio("Liberation Sans"), 1e-12);
    EXPECT_GT(arial, 1.0);
    EXPECT_LT(arial, 1.6);
}

TEST_F(Messages, FontRatioCacheThatCannotBeWrittenSaysSo)
{
    CFontRatioCache cache;
    // Sets the name directly, without Load, to a folder that does not exist, so that Save fails on
    // opening the file.
    cache.m_strFileName = "/nonexistent-folder/FontsSizeK.txt";
    cache.SetAt("Arial", "1.400000");
    EXPECT_FALSE(cache.Save());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("/nonexistent-folder/FontsSizeK.txt"), std::string::npos);
    // Takes the unwritable name away before the cache is destroyed.
    cache.m_strFileName.Empty();
}
} // namespace

TEST_F(Messages, DamagedFontRatioFileGivesOneMessage)
{
    TempDir dir;
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // One good line followed by 2000 with an unclosed quote. A message for each bad line would
    // give 2000 boxes, and a single one is expected.
    std::string manyBad = "\"Arial\",\"1.400000\"\r\n";
    for (int i = 0; i < 2000; ++i)
        manyBad += "\"unclosed\r\n";
    const Case cases[] = {
        {"many bad lines", manyBad},
        {"a line without end", "\"Arial\",\"1.400000\"\r\n" + std::string(3u << 20, 'x')},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        shown.clear();
        std::string path = dir.file("FontsSizeK.txt");
        WriteWholeFile(path, c.bytes);
        {
            CFontRatioCache cache;
            cache.Load(path.c_str());
            EXPECT_EQ(shown.size(), 1u);
            EXPECT_DOUBLE_EQ(cache.GetRatio("Arial"), 1.4);
        }
        // The good entry survives the damage, and the file is written back with that entry alone.
        EXPECT_EQ(ReadWholeFile(path), "\"Arial\",\"1.400000\"\r\n");
    }
}
