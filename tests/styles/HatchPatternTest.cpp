// Hatch patterns and the hatch table: record order, the family list and refusals.
#include "styles/HatchPattern.h"
#include "StyleTestSupport.h"
#include "TempDir.h"

namespace
{
// Builds one line element: its own version, a complete named linetype record, then the numbers in
// parameter order. The element's version comes first, so a test can patch it at offset 4 without
// touching the version of the linetype inside.
Bytes LineFamily(std::int16_t color, std::int16_t lineweight, double angle, double shift, double spacing,
                 double ox, double oy)
{
    const std::string name = "Continuous";
    Bytes b;
    b.Str("v1.00").Append(layout::LineType("v1.00", "", 0, 1, 1.0, 0.25, {}, &name));
    b.I16(color).I16(lineweight).F64(angle).F64(shift).F64(spacing).F64(ox).F64(oy);
    return b;
}

// A pattern record with the name when given; lines and grids are whole element records.
Bytes Pattern(const std::string& version, const std::string* name, const std::string& family,
              const std::vector<Bytes>& lines = {}, const std::vector<Bytes>& grids = {})
{
    Bytes b;
    b.Str(version);
    // A null pointer leaves the field out altogether, as in library files. The name stands between
    // the version and the description, so it cannot be trimmed from the end as with linetypes and
    // dimension styles.
    if (name)
        b.Str(*name);
    // The fixed numbers are read back as scale 2.0, angle 0.5, solid fill 1, fill colour 3 and
    // transparency 40.
    b.Str("description").Str(family).F64(2.0).F64(0.5).I32(1).I16(3).U8(40);
    // Both lists carry their own version and count, and an empty list still writes them, with a
    // count of 0.
    b.Str("v1.00").I32(static_cast<std::int32_t>(lines.size()));
    for (const Bytes& l : lines)
        b.Append(l);
    b.Str("v1.00").I32(static_cast<std::int32_t>(grids.size()));
    for (const Bytes& g : grids)
        b.Append(g);
    return b;
}

Bytes NamedPattern(const std::string& name, const std::string& family, const std::string& version = "v1.00")
{
    return Pattern(version, &name, family);
}
} // namespace

class HatchPatternTest : public StyleTest
{
};

TEST_F(HatchPatternTest, NameComesSecondAndRotationBeforeScale)
{
    FakeSymbolSeam seam;
    const std::string name = "Tiles", symbolName = "Dot";
    Bytes grid;
    grid.Str("v1.00").Append(layout::Symbol("dot", &symbolName));
    // No two values in this element are equal, so a swap of two fields shows up in the checks.
    // Here the rotation 0.1 precedes the scale 2.0, while the pattern itself stores its scale
    // before its angle.
    grid.I16(5).I16(35).F64(0.1).F64(2.0).F64(0.2).F64(0.3).F64(4.0).F64(6.0).F64(7.0).F64(8.0);
    Bytes record = Pattern("v1.00", &name, "Floors", {LineFamily(2, 18, 0.7, 1.5, 3.0, -1.0, 1.0)}, {grid});

    CMemFile file = MemFileOf(record.str());
    CHatchPattern pattern;
    ASSERT_TRUE(pattern.Read(&file, TRUE));
    EXPECT_EQ(pattern.name, "Tiles");
    EXPECT_EQ(pattern.description, "description");
    EXPECT_EQ(pattern.family, "Floors");
    EXPECT_EQ(pattern.scale, 2.0);
    EXPECT_EQ(pattern.angle, 0.5);
    EXPECT_EQ(pattern.solidFill, 1);
    EXPECT_EQ(pattern.fillColor, 3);
    EXPECT_EQ(pattern.transparency, 40);
    ASSERT_EQ(pattern.lines.GetSize(), 1);
    const CHatchLine& line = *pattern.lines.GetAt(0);
    EXPECT_EQ(line.lineType->name, "Continuous");
    EXPECT_EQ(line.color, 2);
    EXPECT_EQ(line.lineweight, 18);
    EXPECT_EQ(line.angle, 0.7);
    EXPECT_EQ(line.shift, 1.5);
    EXPECT_EQ(line.spacing, 3.0);
    EXPECT_EQ(line.originX, -1.0);
    EXPECT_EQ(line.originY, 1.0);
    ASSERT_EQ(pattern.symbols.GetSize(), 1);
    const CHatchSymbol& s = *pattern.symbols.GetAt(0);
    EXPECT_EQ(s.symbol->name, "Dot");
    EXPECT_EQ(s.color, 5);
    EXPECT_EQ(s.lineweight, 35);
    EXPECT_EQ(s.rotation, 0.1);
    EXPECT_EQ(s.scale, 2.0);
    EXPECT_EQ(s.rowAngle, 0.2);
    EXPECT_EQ(s.skew, 0.3);
    EXPECT_EQ(s.spacing, 4.0);
    EXPECT_EQ(s.rowSpacing, 6.0);
    EXPECT_EQ(s.originX, 7.0);
    EXPECT_EQ(s.originY, 8.0);

    CMemFile out;
    pattern.Write(&out, TRUE);
    // The expected bytes were put together by hand, so this also catches a field order that reader
    // and writer have wrong in the same way.
    EXPECT_EQ(BytesOf(out), record.str());
    CMemFile noName;
    pattern.Write(&noName, FALSE);
    EXPECT_EQ(
        BytesOf(noName),
        Pattern("v1.00", nullptr, "Floors", {LineFamily(2, 18, 0.7, 1.5, 3.0, -1.0, 1.0)}, {grid}).str());

    std::unique_ptr<CHatchPattern> copy = pattern.Clone();
    // The original is changed after the cloning. With a shared linetype pointer the new name would
    // show up in the copy too.
    pattern.lines.GetAt(0)->lineType->name = "Changed";
    EXPECT_EQ(copy->lines.GetAt(0)->lineType->name, "Continuous") << "the copy owns its linetype";
    EXPECT_EQ(copy->symbols.GetAt(0)->symbol->name, "Dot");
}

TEST_F(HatchPatternTest, TableFamiliesAreSortedWithoutCaseOrDuplicates)
{
    // "Brick" and "brick" count as one family and the spelling met first stays, so three patterns
    // give two families.
    Bytes table =
        layout::Table({NamedPattern("A", "Brick"), NamedPattern("B", "brick"), NamedPattern("C", "Stone")});
    CMemFile file = MemFileOf(table.str());
    CHatchTable hatches;
    ASSERT_TRUE(hatches.Read(&file));
    EXPECT_EQ(hatches.GetSize(), 3);
    ASSERT_EQ(hatches.GetFamilies().GetSize(), 2);
    EXPECT_EQ(hatches.GetFamilies().GetAt(0), "Brick");
    EXPECT_EQ(hatches.GetFamilies().GetAt(1), "Stone");
}

TEST_F(HatchPatternTest, TableVersionIsNotCompared)
{
    // Linetype and dimension style tables refuse a newer table version. The hatch table reads on
    // without a message, and the version of each pattern decides instead.
    Bytes table = layout::Table({NamedPattern("A", "F")}, "v9.99");
    CMemFile file = MemFileOf(table.str());
    CHatchTable hatches;
    EXPECT_TRUE(hatches.Read(&file));
    EXPECT_EQ(hatches.GetSize(), 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(HatchPatternTest, NewerPatternEndsTheTableKeepingTheOnesBefore)
{
    // "D" is readable, so its absence shows that reading stops at the refused "C". The families
    // "H" and "I" must not turn up either.
    Bytes table = layout::Table({NamedPattern("A", "F"), NamedPattern("B", "G"),
                                 NamedPattern("C", "H", "v1.01"), NamedPattern("D", "I")});
    CMemFile file = MemFileOf(table.str());
    CHatchTable hatches;
    EXPECT_FALSE(hatches.Read(&file));
    ASSERT_EQ(hatches.GetSize(), 2);
    EXPECT_EQ(hatches.GetAt(1)->name, "B");
    EXPECT_EQ(hatches.GetFamilies().GetSize(), 2) << "only the families of the patterns kept";
    EXPECT_TRUE(SawNewerVersion());
}

TEST_F(HatchPatternTest, NewerVersionsInsideAPatternAreRefused)
{
    struct Case
    {
        const char* what;
        Bytes record;
    };
    Bytes newerLineType;
    newerLineType.Str("v1.00").Append(layout::LineType("v1.01", "", 0, 1, 1, 0.25, {}, nullptr));
    Bytes newerElement = LineFamily(1, 1, 0, 0, 1, 0, 0);
    std::string raw = newerElement.str();
    // Patches the version of the line element itself. The linetype inside keeps v1.00, so the
    // refusal can come from the element alone.
    raw.replace(4, 5, "v1.02");
    Bytes list;
    // Written out field by field because Pattern gives both lists v1.00. Here v2.00 stands at the
    // line list, and its count is 0, so no element can be the cause of the refusal.
    list.Str("v1.00")
        .Str("x")
        .Str("f")
        .F64(1)
        .F64(0)
        .I32(0)
        .I16(1)
        .U8(50)
        .Str("v2.00")
        .I32(0)
        .Str("v1.00")
        .I32(0);
    std::vector<Case> cases;
    cases.push_back({"element", Pattern("v1.00", nullptr, "F", {Bytes().Append(raw)})});
    cases.push_back({"line list", list});
    for (const Case& c : cases)
    {
        // Cleared for each case, otherwise the second would also count the message of the first.
        messages.clear();
        CMemFile file = MemFileOf(c.record.str());
        CHatchPattern pattern;
        EXPECT_FALSE(pattern.Read(&file, FALSE)) << c.what;
        EXPECT_TRUE(SawNewerVersion()) << c.what;
        EXPECT_EQ(messages.size(), 1u) << c.what;
    }
}

TEST_F(HatchPatternTest, LibraryFamiliesComeFromTheirFileOnly)
{
    TempDir dir;
    // "brick" precedes "Brick" and is the spelling kept, and sorting puts "Alpha" in front. The
    // patterns below name other families, "Masonry" and "Floors", which must not get into the
    // list.
    WriteWholeFile(dir.file("Families.txt"), "Stone\nbrick\nBrick\nAlpha\n");
    WriteWholeFile(dir.file("Wall.hst"), Pattern("v1.00", nullptr, "Masonry").str());
    WriteWholeFile(dir.file("Newer.hst"), Pattern("v1.01", nullptr, "Masonry").str());
    WriteWholeFile(dir.file("Floor.hst"), Pattern("v1.00", nullptr, "Floors").str());
    CHatchTable hatches;
    // A refused file does not make the folder load fail. This differs from a table in one stream,
    // where a refused record ends the read and gives FALSE.
    ASSERT_TRUE(hatches.LoadLibraryFolder(dir.path().c_str()));
    ASSERT_EQ(hatches.GetSize(), 2) << "the newer file is skipped, the others load";
    EXPECT_EQ(hatches.GetAt(0)->name, "Floor");
    EXPECT_EQ(hatches.GetAt(1)->name, "Wall");
    const CSortedStringArray& families = hatches.GetFamilies();
    ASSERT_EQ(families.GetSize(), 3);
    EXPECT_EQ(families.GetAt(0), "Alpha");
    EXPECT_EQ(families.GetAt(1), "brick");
    EXPECT_EQ(families.GetAt(2), "Stone");
    EXPECT_TRUE(SawNewerVersion());
}

TEST_F(HatchPatternTest, LibraryWithoutFamiliesFileLoadsThePatterns)
{
    TempDir dir;
    WriteWholeFile(dir.file("Wall.hst"), Pattern("v1.00", nullptr, "Masonry").str());
    CHatchTable hatches;
    ASSERT_TRUE(hatches.LoadLibraryFolder(dir.path().c_str()));
    EXPECT_EQ(hatches.GetSize(), 1);
    EXPECT_EQ(hatches.GetFamilies().GetSize(), 0);
    // Called directly, the family reader reports the missing file with FALSE, while the folder
    // load above still succeeds.
    EXPECT_FALSE(hatches.ReadFamilies(dir.path().c_str()));
    EXPECT_TRUE(messages.empty()) << "a missing family file is no error";
}
