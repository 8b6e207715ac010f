// Text styles and their table: the "Standard" style, the stored bytes and the comparison.
#include "styles/TextStyle.h"
#include "StyleTestSupport.h"
#include "TempDir.h"
#include "styles/StyleLibraries.h"

class TextStyleTest : public StyleTest
{
protected:
    // The unit factor outlives a test, so it goes back to 1.0 here, which also covers a test left
    // early by a failed ASSERT.
    void TearDown() override
    {
        SetCurrentUnitFactor(1.0);
        StyleTest::TearDown();
    }
};

TEST_F(TextStyleTest, NewTableHoldsOnlyStandard)
{
    struct Case
    {
        double unit;
        float height;
    };
    // The default height is 5 divided by the unit factor: 5 at factor 1, about 0.197 at 25.4. The
    // division is done in double and then narrowed, because the check below compares floats
    // exactly.
    for (const Case& c : {Case{1.0, 5.0f}, Case{25.4, static_cast<float>(5.0 / 25.4)}})
    {
        // Has to precede the table, whose constructor already creates "Standard" with the height
        // for the current factor.
        SetCurrentUnitFactor(c.unit);
        CTextStyleTable styles;
        ASSERT_EQ(styles.GetSize(), 1);
        const CTextStyle& s = *styles.GetAt(0);
        EXPECT_EQ(s.name, "Standard");
        EXPECT_EQ(s.fontName, "Arial");
        EXPECT_EQ(s.height, c.height) << c.unit;
        EXPECT_EQ(s.widthFactor, 1.0f);
        EXPECT_EQ(s.obliqueAngle, 0.0f);
        EXPECT_EQ(s.fontStyle, 0);
    }
}

TEST_F(TextStyleTest, RecordBytesFollowTheLayout)
{
    const std::string name = "Title";
    // The expected bytes are composed by hand, so a mistake shared by Write and Read can't hide.
    // The name comes last, and only because TRUE is passed to both calls. upsideDown is never set
    // on the style, so its 0 also checks the default.
    Bytes expected = layout::TextStyle("v1.00", "Liberation Sans", 3, 7.5f, 1, 0, 0.8f, 0.25f, &name);
    CTextStyle style;
    style.name = "Title";
    style.fontName = "Liberation Sans";
    style.fontStyle = 3;
    style.height = 7.5f;
    style.backwards = 1;
    style.widthFactor = 0.8f;
    style.obliqueAngle = 0.25f;
    CMemFile out;
    style.Write(&out, TRUE);
    EXPECT_EQ(BytesOf(out), expected.str());
    CMemFile in = MemFileOf(expected.str());
    CTextStyle read;
    ASSERT_TRUE(read.Read(&in, TRUE));
    EXPECT_TRUE(read.IsEqual(style));
    EXPECT_EQ(read.backwards, 1);
    EXPECT_EQ(read.upsideDown, 0);
}

TEST_F(TextStyleTest, HeightZeroMatchesAnyHeight)
{
    struct Case
    {
        float a, b;
        bool equal;
    };
    // A height of zero or below on either side acts as a wildcard, as the pair -1 and 3 shows.
    // Only two positive heights are really compared: 2.5 against 3.5 differs.
    for (const Case& c : {Case{0.0f, 3.0f, true}, Case{3.0f, 0.0f, true}, Case{2.5f, 3.5f, false},
                          Case{2.5f, 2.5f, true}, Case{-1.0f, 3.0f, true}})
    {
        CTextStyle a, b;
        a.name = b.name = "S";
        a.height = c.a;
        b.height = c.b;
        EXPECT_EQ(a.IsEqual(b) != FALSE, c.equal) << c.a << " " << c.b;
    }
    CTextStyle a, b;
    b.fontName = "arial";
    EXPECT_FALSE(a.IsEqual(b)) << "font names with case";
    // Puts the font back so that the angle is the only difference left. 1e-8 is within the
    // tolerance of the comparison and must not make the styles unequal.
    b.fontName = a.fontName;
    b.obliqueAngle = 1e-8f;
    EXPECT_TRUE(a.IsEqual(b));
}

TEST_F(TextStyleTest, TableReadEndsWithStandard)
{
    const std::string plan = "Plan", standard = "STANDARD";
    {
        // No "Standard" is stored here, so the read has to supply one. It goes behind the stored
        // records, leaving "Plan" at position 0.
        Bytes table = layout::Table({layout::TextStyle("v1.00", "Arial", 0, 2, 0, 0, 1, 0, &plan)});
        CMemFile file = MemFileOf(table.str());
        CTextStyleTable styles;
        ASSERT_TRUE(styles.Read(&file));
        ASSERT_EQ(styles.GetSize(), 2);
        EXPECT_EQ(styles.GetAt(1)->name, "Standard") << "added at the end";
    }
    {
        // A stored "Standard" keeps its values, in any case.
        Bytes table = layout::Table({layout::TextStyle("v1.00", "Courier New", 0, 9, 0, 0, 1, 0, &standard)});
        // "STANDARD" counts as the standard style, so no second one is added. The font "Courier
        // New" proves that the stored values were not overwritten with the defaults.
        CMemFile file = MemFileOf(table.str());
        CTextStyleTable styles;
        ASSERT_TRUE(styles.Read(&file));
        ASSERT_EQ(styles.GetSize(), 1);
        EXPECT_EQ(styles.GetAt(0)->fontName, "Courier New");
    }
    {
        // The newer version sits on the table block, not on the record. The constructor had
        // already put "Standard" in the table, so a size of 0 means that even a refused read
        // empties it. The symbol table differs: it keeps its contents in this case.
        Bytes table = layout::Table({layout::TextStyle("v1.00", "Arial", 0, 2, 0, 0, 1, 0, &plan)}, "v1.10");
        CMemFile file = MemFileOf(table.str());
        CTextStyleTable styles;
        EXPECT_FALSE(styles.Read(&file));
        EXPECT_EQ(styles.GetSize(), 0) << "a refused table stays empty, without Standard";
        EXPECT_TRUE(SawNewerVersion());
    }
}

TEST_F(TextStyleTest, EmptyLibraryFolderLeavesStandard)
{
    TempDir dir;
    CTextStyleTable styles;
    // Finding no files still counts as success, and the "Standard" from the constructor must be
    // neither lost nor doubled.
    ASSERT_TRUE(styles.LoadLibraryFolder(dir.path().c_str()));
    ASSERT_EQ(styles.GetSize(), 1);
    EXPECT_EQ(styles.GetAt(0)->name, "Standard");
}
