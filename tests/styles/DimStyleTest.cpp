// Dimension styles and their table: the stored form against a file computed by hand from
// the layout, the comparison, the name map and the refused records.
#include "styles/DimStyle.h"
#include "StyleTestSupport.h"
#include "TempDir.h"
#include "styles/StyleLibraries.h"

namespace
{
// Reads the fixture from disk on each call, so a test may cut or patch the returned bytes freely.
// The folder macro is joined to the file name without a separator, so it has to end with one.
std::string Golden()
{
    return ReadWholeFile(std::string(HOLLAM_STYLE_FIXTURES) + "DefaultDimStyle.bin");
}

// The golden style under another name, with the name.
std::string NamedGolden(const std::string& name)
{
    std::string bytes = Golden();
    // The name is the last field of the record, so cutting the tail removes it cleanly: 479 bytes
    // less 4 for the length and 8 for the letters leaves 467, and the name "Plan" then brings the
    // record to 475.
    bytes.resize(bytes.size() - 12); // "Standard" with its length
    return Bytes().Append(bytes).Str(name).str();
}

// Cuts the trailing name field, a 4-byte length and nameLength characters, which gives the form
// used by library files, where the name comes from the file name. nameLength has to match the
// stored name: for "A" it is 1 and five bytes go.
std::string WithoutName(const std::string& named, size_t nameLength)
{
    return named.substr(0, named.size() - 4 - nameLength);
}
} // namespace

class DimStyleTest : public StyleTest
{
protected:
    void TearDown() override
    {
        // The unit factor is global and the style constructor reads it. Without this reset the
        // 25.4 set by the inch test would divide the default lengths in later tests. TearDown also
        // runs when a test stops at a failed ASSERT.
        SetCurrentUnitFactor(1.0);
        StyleTest::TearDown();
    }
};

TEST_F(DimStyleTest, DefaultStyleMatchesTheGoldenFile)
{
    std::string golden = Golden();
    ASSERT_EQ(golden.size(), 479u);
    CDimStyle style;
    style.name = "Standard";
    CMemFile out;
    style.Write(&out, TRUE);
    EXPECT_EQ(BytesOf(out), golden);

    CMemFile in = MemFileOf(golden);
    CDimStyle read;
    read.kindPrefix = "R";
    // The default is already 2.0, so a different value is put in first: finding 2.0 afterwards
    // shows that the field came from the record.
    read.arrowSize = 9;
    ASSERT_TRUE(read.Read(&in, TRUE));
    EXPECT_EQ(read.name, "Standard");
    EXPECT_TRUE(read.IsEqual(style));
    EXPECT_EQ(read.arrowSize, 2.0f);
    EXPECT_EQ(read.textStyle.name, "Standard");
    EXPECT_EQ(read.dimLineLinetype.name, "Unnamed");
    EXPECT_EQ(read.jogAngle, 0.7853981633974483);
    EXPECT_EQ(read.decimalSeparator, '.');
    EXPECT_EQ(in.GetPosition(), in.GetLength()) << "every byte read";
}

TEST_F(DimStyleTest, InchDrawingDividesTheDefaultLengths)
{
    // The factor must be set before the style is built, because the constructor applies it. A text
    // height of 5 then becomes about 0.197.
    SetCurrentUnitFactor(25.4);
    CDimStyle style;
    EXPECT_FLOAT_EQ(style.textHeight, static_cast<float>(5 / 25.4));
    EXPECT_FLOAT_EQ(style.arrowSize, static_cast<float>(2 / 25.4));
    EXPECT_FLOAT_EQ(style.extLineOffset, static_cast<float>(1 / 25.4));
    EXPECT_EQ(style.fixedExtLineLength, 2.0f) << "not divided";
    EXPECT_FLOAT_EQ(style.textStyle.height, static_cast<float>(5 / 25.4));
}

TEST_F(DimStyleTest, RoundTripKeepsEveryFieldButTheTransientTexts)
{
    CDimStyle style;
    style.name = "Metric";
    style.comment = "note";
    // The two kind texts are not part of the record. They are filled here so that the read side
    // can show them empty while IsEqual still reports the styles as equal.
    style.kindPrefix = "R";
    style.kindSuffix = "s";
    style.prefix = "~";
    style.altSuffix = "in";
    style.precision = 2;
    style.decimalSeparator = ',';
    style.upperTolerance = 0.125;
    style.altTolSuppressZeroInches = 0;
    style.extLine2Linetype.name = "Hidden";
    style.extLine2Linetype.solid = 0;
    style.extLine2Linetype.AddDash(3, 0, 1);
    style.textStyle.fontName = "Liberation Mono";
    CMemFile out;
    style.Write(&out, TRUE);
    out.SeekToBegin();
    CDimStyle read;
    ASSERT_TRUE(read.Read(&out, TRUE));
    EXPECT_TRUE(read.IsEqual(style));
    EXPECT_EQ(read.name, "Metric");
    EXPECT_EQ(read.comment, "note");
    EXPECT_TRUE(read.kindPrefix.IsEmpty());
    EXPECT_TRUE(read.kindSuffix.IsEmpty());
    EXPECT_EQ(read.decimalSeparator, ',');
    // IsEqual looks at the linetype names but not at their dashes, so a lost dash would pass the
    // comparison above and has to be counted here.
    EXPECT_EQ(read.extLine2Linetype.dashes.GetSize(), 1);

    std::unique_ptr<CDimStyle> copy = style.Clone();
    EXPECT_TRUE(copy->IsEqual(style));
    EXPECT_EQ(copy->kindPrefix, "R") << "Assign copies the transient texts too";
}

TEST_F(DimStyleTest, ComparisonCases)
{
    struct Case
    {
        const char* what;
        void (*change)(CDimStyle&);
        bool equal;
    };
    // Each row changes one field of a fresh style and compares it with an untouched one, so a
    // wrong result points at a single field. Names, comments and linetype dashes do not count as
    // differences, and the two roundOff rows lie on either side of the 1e-7 tolerance.
    const Case cases[] = {
        {"name", [](CDimStyle& s) { s.name = "Other"; }, true},
        {"comment", [](CDimStyle& s) { s.comment = "x"; }, true},
        {"float within 1e-7", [](CDimStyle& s) { s.roundOff = 5e-8; }, true},
        {"float beyond 1e-7", [](CDimStyle& s) { s.roundOff = 1e-6; }, false},
        {"byte", [](CDimStyle& s) { s.altUnits = 1; }, false},
        {"reserved short", [](CDimStyle& s) { s.reserved49 = 1; }, false},
        {"string", [](CDimStyle& s) { s.suffix = "mm"; }, false},
        {"separator", [](CDimStyle& s) { s.decimalSeparator = ','; }, false},
        {"first linetype name", [](CDimStyle& s) { s.dimLineLinetype.name = "A"; }, false},
        {"third linetype name", [](CDimStyle& s) { s.extLine2Linetype.name = "A"; }, false},
        {"linetype dashes only", [](CDimStyle& s) { s.extLine1Linetype.AddDash(1, 0, 1); }, true},
        {"text style", [](CDimStyle& s) { s.textStyle.fontName = "Times New Roman"; }, false},
        {"text height 0", [](CDimStyle& s) { s.textStyle.height = 0; }, true},
    };
    for (const Case& c : cases)
    {
        CDimStyle a, b;
        c.change(b);
        EXPECT_EQ(a.IsEqual(b) != FALSE, c.equal) << c.what;
    }
}

TEST_F(DimStyleTest, TableNamesAndStandard)
{
    CDimStyleTable fresh;
    ASSERT_EQ(fresh.GetSize(), 1);
    EXPECT_EQ(fresh.GetAt(0)->name, "Standard");
    EXPECT_EQ(fresh.Find("standard"), fresh.GetAt(0));

    Bytes table;
    // The names differ in case alone, so the second gets a suffix. The file holds no "Standard",
    // so the table adds one after the two stored records, at index 2.
    table.Str("v1.00").I32(2).Append(NamedGolden("Plan")).Append(NamedGolden("PLAN"));
    CMemFile file = MemFileOf(table.str());
    CDimStyleTable styles;
    ASSERT_TRUE(styles.Read(&file));
    ASSERT_EQ(styles.GetSize(), 3);
    EXPECT_EQ(styles.GetAt(0)->name, "Plan");
    EXPECT_EQ(styles.GetAt(1)->name, "PLAN_1");
    EXPECT_EQ(styles.GetAt(2)->name, "Standard") << "added at the end";

    CMemFile out;
    styles.Write(&out);
    out.SeekToBegin();
    // The added "Standard" is now stored and the names are already unique, so a second read must
    // give three styles again, with no further default or suffix.
    CDimStyleTable again;
    ASSERT_TRUE(again.Read(&out));
    EXPECT_EQ(again.GetSize(), 3);
    EXPECT_EQ(again.FindIndex("plan_1"), 1);
}

TEST_F(DimStyleTest, RefusedRecordEndsTheTableRead)
{
    std::string newer = NamedGolden("Second");
    // Offset 4 skips the length of the version string. The replacement is also five characters
    // long, so the fields behind it keep their places.
    newer.replace(4, 5, "v1.01");
    Bytes table;
    table.Str("v1.00").I32(3).Append(NamedGolden("First")).Append(newer).Append(NamedGolden("Third"));
    CMemFile file = MemFileOf(table.str());
    CDimStyleTable styles;
    EXPECT_FALSE(styles.Read(&file));
    ASSERT_EQ(styles.GetSize(), 2);
    EXPECT_EQ(styles.GetAt(0)->name, "First");
    EXPECT_EQ(styles.GetAt(1)->name, "Standard") << "the table still ends holding Standard";
    EXPECT_EQ(styles.Find("Third"), nullptr) << "the bytes after a refused record are not read";
    EXPECT_TRUE(SawNewerVersion());
    EXPECT_EQ(messages.size(), 1u);

    // A newer embedded linetype refuses the style the same way.
    std::string inner = NamedGolden("Inner");
    // The style's own version takes bytes 0 to 8, a 4-byte length and five characters. Searching
    // from 9 therefore finds the first version inside the record.
    size_t at = inner.find("v1.00", 9);
    inner.replace(at, 5, "v1.50");
    CMemFile innerFile = MemFileOf(inner);
    CDimStyle style;
    EXPECT_FALSE(style.Read(&innerFile, TRUE));
}

TEST_F(DimStyleTest, RefusedTableVersionLeavesTheTableEmpty)
{
    Bytes table;
    // With a count of 0 there is no record to refuse, so the version alone decides. Unlike a
    // refused record, this leaves the table without even "Standard".
    table.Str("v1.01").I32(0);
    CMemFile file = MemFileOf(table.str());
    CDimStyleTable styles;
    EXPECT_FALSE(styles.Read(&file));
    EXPECT_EQ(styles.GetSize(), 0);
}

TEST_F(DimStyleTest, LibraryFolder)
{
    TempDir dir;
    std::string named = NamedGolden("A");
    WriteWholeFile(dir.file("A.qst"), WithoutName(named, 1));
    WriteWholeFile(dir.file("Standard.qst"), WithoutName(Golden(), 8));
    WriteWholeFile(dir.file("Notes.txt"), "not a style");
    CDimStyleTable styles;
    ASSERT_TRUE(styles.LoadLibraryFolder(dir.path().c_str()));
    ASSERT_EQ(styles.GetSize(), 2) << "no second default";
    EXPECT_EQ(styles.GetAt(0)->name, "A");
    EXPECT_EQ(styles.GetAt(1)->name, "Standard");

    TempDir empty;
    // Loading replaces the contents: "A" from the first folder is gone, and "Standard" is supplied
    // because the empty folder has none.
    ASSERT_TRUE(styles.LoadLibraryFolder(empty.path().c_str()));
    ASSERT_EQ(styles.GetSize(), 1);
    EXPECT_EQ(styles.GetAt(0)->name, "Standard");
}
