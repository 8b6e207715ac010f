// Linetype records and the linetype table: stored bytes, derived pattern length, the name
// map with its suffixes, version refusal and the reserved indices.
#include "styles/LineType.h"
#include "StyleTestSupport.h"
#include "core/Globals.h"

using layout::Dash;

namespace
{
// The result of Read goes out through ok, so the caller gets the record even when the read was
// refused and can look at both.
std::unique_ptr<CLineType> ReadLineType(const Bytes& bytes, BOOL withName, BOOL* ok)
{
    CMemFile file = MemFileOf(bytes.str());
    auto lineType = std::make_unique<CLineType>();
    *ok = lineType->Read(&file, withName);
    return lineType;
}
} // namespace

class LineTypeTest : public StyleTest
{
};

TEST_F(LineTypeTest, RecordBytesFollowTheLayout)
{
    const std::string name = "Dash";
    // Built by the layout helper and not by CLineType, so the comparison checks the writer against
    // an independent description of the record.
    Bytes expected =
        layout::LineType("v1.00", "- -", 1, 0, 2.0, 0.5, {{0, 0, 0}, {5, 0, 1}, {5, 1.5, 0}}, &name);
    CLineType lineType(name);
    lineType.description = "- -";
    lineType.adjustPatternLength = 1;
    lineType.solid = 0;
    lineType.scale = 2.0;
    lineType.lineweight = 0.5;
    lineType.AddDash(0, 0, 0);
    lineType.AddDash(5, 0, 1);
    lineType.AddDash(5, 1.5, 0);
    CMemFile withName;
    lineType.Write(&withName, TRUE);
    EXPECT_EQ(BytesOf(withName), expected.str());
    CMemFile withoutName;
    lineType.Write(&withoutName, FALSE);
    // The eight bytes cut off are the 4-byte length and the four letters of "Dash".
    EXPECT_EQ(BytesOf(withoutName), expected.str().substr(0, expected.size() - 8)) << "the name is last";

    BOOL ok = FALSE;
    auto read = ReadLineType(expected, TRUE, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(read->name, "Dash");
    EXPECT_EQ(read->description, "- -");
    EXPECT_EQ(read->adjustPatternLength, 1);
    EXPECT_EQ(read->solid, 0);
    EXPECT_EQ(read->scale, 2.0);
    EXPECT_EQ(read->lineweight, 0.5);
    ASSERT_EQ(read->dashes.GetSize(), 3);
    EXPECT_EQ(read->dashes.GetAt(1)->x, 5.0);
    EXPECT_EQ(read->dashes.GetAt(1)->flag, 1);
    EXPECT_EQ(read->dashes.GetAt(2)->y, 1.5);
    EXPECT_EQ(read->dashes.GetAt(2)->flag, 0);
    // The length is not in the record. Read works it out from the steps, 0 + 5 + 5 = 10, and takes
    // the offset mark from the step with y = 1.5.
    EXPECT_EQ(read->patternLength, 10.0) << "derived after the read";
    EXPECT_EQ(read->hasOffsets, 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(LineTypeTest, PatternLengthOffsetsAndContinuity)
{
    struct Case
    {
        const char* what;
        int solid;
        std::vector<Dash> dashes;
        std::vector<double> symbolSpacings;
        double length;
        int offsets;
        bool continuous;
    };
    // Steps add up their x values, so {0, 5, 5} gives 10. A step of some length with flag 0 breaks
    // the line, as in the first row, while the zero-length one in the second row does not. Solid
    // linetypes leave their dashes out of the length and take the spacing of their symbol. Without
    // dashes the first spacing counts, 7 and not 7 + 3.
    const Case cases[] = {
        {"editor's three dashes", 0, {{0, 0, 0}, {5, 0, 1}, {5, 0, 0}}, {}, 10.0, 0, false},
        {"a sideways step", 0, {{0, 0, 0}, {5, 2, 1}}, {}, 5.0, 1, true},
        {"solid with one symbol", 1, {}, {12.0}, 12.0, 0, true},
        {"solid without symbols", 1, {}, {}, 0.0, 0, true},
        {"solid ignores its dashes", 1, {{0, 0, 0}, {5, 2, 1}}, {}, 0.0, 0, true},
        {"pattern without dashes takes the first symbol", 0, {}, {7.0, 3.0}, 7.0, 0, true},
        {"offset at the tolerance is none", 0, {{4, 1e-8, 1}}, {}, 4.0, 0, true},
    };
    for (const Case& c : cases)
    {
        CLineType lineType;
        lineType.solid = c.solid;
        for (const Dash& d : c.dashes)
            lineType.AddDash(d.x, d.y, d.flag);
        for (double spacing : c.symbolSpacings)
            lineType.AddSymbol()->spacing = spacing;
        // The fields were set directly, so the derived values have to be worked out before they
        // are checked.
        lineType.CalcPatternLength();
        EXPECT_DOUBLE_EQ(lineType.patternLength, c.length) << c.what;
        EXPECT_EQ(lineType.hasOffsets, c.offsets) << c.what;
        EXPECT_EQ(lineType.IsContinuous() != FALSE, c.continuous) << c.what;
    }
}

TEST_F(LineTypeTest, DuplicateStoredNamesGetSuffixes)
{
    // The names are settled in stored order. "DASH" meets "Dash" and becomes "DASH_1", and the
    // third finds _1 taken and moves on to "Dash_2". The stored "dash_1" then meets "DASH_1" and
    // gets a suffix of its own behind the whole name, "dash_1_1", instead of a higher number.
    Bytes table = layout::Table({layout::NamedLineType("Dash"), layout::NamedLineType("DASH"),
                                 layout::NamedLineType("Dash"), layout::NamedLineType("dash_1")});
    CMemFile file = MemFileOf(table.str());
    CLineTypeTable lineTypes;
    ASSERT_TRUE(lineTypes.Read(&file));
    ASSERT_EQ(lineTypes.GetSize(), 4);
    EXPECT_EQ(lineTypes.GetAt(0)->name, "Dash");
    EXPECT_EQ(lineTypes.GetAt(1)->name, "DASH_1");
    EXPECT_EQ(lineTypes.GetAt(2)->name, "Dash_2") << "Dash_1 is taken by DASH_1 without regard to case";
    EXPECT_EQ(lineTypes.GetAt(3)->name, "dash_1_1");
    EXPECT_EQ(lineTypes.FindIndex("dash_2"), 2);
}

TEST_F(LineTypeTest, StoredVersionsSortByteWise)
{
    struct Case
    {
        const char* version;
        bool accepted;
    };
    // Versions compare as text, not as numbers. "V0.03" passes because a capital V sorts before a
    // small v, "v1.00a" fails because a longer text sorts after its own beginning, and the empty
    // string sorts before everything else.
    const Case cases[] = {{"v1.00", true},   {"V0.03", true}, {"v0.99", true}, {"v1.01", false},
                          {"v1.00a", false}, {"w", false},    {"", true}};
    for (const Case& c : cases)
    {
        messages.clear();
        // Cleared together with the messages, since the check below expects exactly one icon type
        // for the current case.
        types.clear();
        BOOL ok = FALSE;
        ReadLineType(layout::LineType(c.version, "", 0, 1, 1.0, 0.25, {}, nullptr), FALSE, &ok);
        EXPECT_EQ(ok != FALSE, c.accepted) << c.version;
        EXPECT_EQ(SawNewerVersion(), !c.accepted) << c.version;
        if (!c.accepted)
        {
            ASSERT_EQ(types.size(), 1u);
            EXPECT_EQ(types[0], static_cast<UINT>(MB_ICONERROR));
        }
    }
}

TEST_F(LineTypeTest, RefusedRecordEndsTheTableKeepingTheOnesBefore)
{
    // "C" is readable, so its absence shows that nothing after the refused "B" is taken in.
    Bytes table = layout::Table(
        {layout::NamedLineType("A"), layout::NamedLineType("B", "v1.01"), layout::NamedLineType("C")});
    CMemFile file = MemFileOf(table.str());
    CLineTypeTable lineTypes;
    EXPECT_FALSE(lineTypes.Read(&file));
    ASSERT_EQ(lineTypes.GetSize(), 1);
    EXPECT_EQ(lineTypes.GetAt(0)->name, "A");
    EXPECT_TRUE(SawNewerVersion());
    EXPECT_EQ(messages.size(), 1u) << "one message for one refusal";
}

TEST_F(LineTypeTest, RefusedTableVersionLeavesTheTableEmpty)
{
    CLineTypeTable lineTypes;
    // This entry must be gone afterwards: a refused table still empties what was there, whereas a
    // missing library folder leaves the table as it was.
    lineTypes.Add(CLineType("Old"));
    Bytes table = layout::Table({layout::NamedLineType("A")}, "v2.00");
    CMemFile file = MemFileOf(table.str());
    EXPECT_FALSE(lineTypes.Read(&file));
    EXPECT_EQ(lineTypes.GetSize(), 0);
    EXPECT_TRUE(SawNewerVersion());
}

TEST_F(LineTypeTest, UnnamedRecordKeepsItsSlot)
{
    const std::string empty;
    // Dropping the middle record would move "C" from index 2 to 1, and whatever refers to
    // linetypes by index would then point at the wrong one.
    Bytes table =
        layout::Table({layout::NamedLineType("A"), layout::LineType("v1.00", "", 0, 1, 1, 0.25, {}, &empty),
                       layout::NamedLineType("C")});
    CMemFile file = MemFileOf(table.str());
    CLineTypeTable lineTypes;
    ASSERT_TRUE(lineTypes.Read(&file));
    ASSERT_EQ(lineTypes.GetSize(), 3);
    EXPECT_FALSE(lineTypes.IsValidNamed(1));
    EXPECT_TRUE(lineTypes.IsValidNamed(2));
    EXPECT_EQ(lineTypes.FindIndex("C"), 2);
    CMemFile out;
    lineTypes.Write(&out);
    EXPECT_EQ(BytesOf(out), table.str()) << "the unnamed record is written in its place";
}

TEST_F(LineTypeTest, ReservedIndicesHaveTheirNames)
{
    // GetLineTypeName takes the texts for -1 and -2 from these globals, so they are given known
    // values first.
    g_strByLayer = "ByLayer";
    g_strByBlock = "ByBlock";
    CLineTypeTable lineTypes;
    lineTypes.Add(CLineType("Dashed"));
    struct Case
    {
        int index;
        const char* name;
    };
    for (const Case& c : {Case{-3, "Solid line"}, Case{-2, "ByBlock"}, Case{-1, "ByLayer"}, Case{0, "Dashed"},
                          Case{1, ""}, Case{-4, ""}})
    {
        // Filled beforehand so that an index outside the table, such as 1 or -4, has to empty the
        // text and cannot pass by leaving it alone.
        CString name = "x";
        lineTypes.GetLineTypeName(name, c.index);
        EXPECT_EQ(name, c.name) << c.index;
    }
    // The reserved indices have names but no record behind them, so callers of GetAt have to
    // expect null for them.
    EXPECT_EQ(lineTypes.GetAt(-1), nullptr);
    EXPECT_EQ(lineTypes.GetAt(1), nullptr);
}

TEST_F(LineTypeTest, TableKeepsNamesUniqueWithoutCase)
{
    CLineTypeTable lineTypes;
    EXPECT_EQ(lineTypes.Add(CLineType("Dashed")), 0);
    EXPECT_EQ(lineTypes.Add(CLineType("DASHED")), -1);
    auto refused = std::make_unique<CLineType>("dashed");
    // The pointer is passed by reference and is taken over on success alone. After the -1 the same
    // record can be renamed and offered again, as happens below.
    EXPECT_EQ(lineTypes.AddOwned(refused), -1);
    ASSERT_NE(refused, nullptr) << "the caller keeps a refused record";
    lineTypes.MakeNameUnique(*refused);
    EXPECT_EQ(refused->name, "dashed_1");
    EXPECT_EQ(lineTypes.AddOwned(refused), 1);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(lineTypes.Add(CLineType("Dotted")), 2);

    // Emptying a name keeps the slot and frees the name.
    lineTypes.ClearName(0);
    EXPECT_EQ(lineTypes.GetSize(), 3);
    EXPECT_EQ(lineTypes.FindIndex("Dashed"), -1);
    // The freed name goes to a new slot at the end, index 3. The emptied slot 0 is not used again,
    // so existing indices keep their meaning.
    EXPECT_EQ(lineTypes.Add(CLineType("Dashed")), 3);
    // Removing closes the gap and the map follows.
    lineTypes.RemoveAt(0);
    // Before the removal the slots held an unnamed record, "dashed_1", "Dotted" and "Dashed". With
    // slot 0 gone the rest move down by one, and the map must give the new indices 1 and 2.
    EXPECT_EQ(lineTypes.FindIndex("Dotted"), 1);
    EXPECT_EQ(lineTypes.FindIndex("Dashed"), 2);
    lineTypes.RemoveByName("DOTTED");
    EXPECT_EQ(lineTypes.FindIndex("Dashed"), 1);

    CLineTypeTable copy;
    EXPECT_EQ(copy.CopyFrom(lineTypes), lineTypes.GetSize());
    EXPECT_EQ(copy.FindIndex("dashed"), 1);
    EXPECT_NE(copy.GetAt(1), lineTypes.GetAt(1)) << "the copy owns its records";
}

TEST_F(LineTypeTest, CopyIsDeep)
{
    FakeSymbolSeam seam;
    CLineType source("S");
    source.solid = 0;
    source.AddDash(3, 0, 1);
    CLineTypeSymbol* element = source.AddSymbol();
    element->spacing = 4;
    static_cast<FakeSymbolObjects*>(element->symbol->GetObjects())->content = "drawing";
    std::unique_ptr<CLineType> copy = source.Clone();
    // The source is changed after the cloning, in a dash and in the symbol's drawing, so a pointer
    // shared at either level would show in the copy.
    source.dashes.GetAt(0)->x = 9;
    static_cast<FakeSymbolObjects*>(element->symbol->GetObjects())->content = "changed";
    ASSERT_EQ(copy->symbols.size(), 1u);
    EXPECT_EQ(copy->dashes.GetAt(0)->x, 3.0);
    EXPECT_EQ(copy->symbols[0]->spacing, 4.0);
    EXPECT_EQ(static_cast<FakeSymbolObjects*>(copy->symbols[0]->symbol->GetObjects())->content, "drawing");
}

TEST_F(LineTypeTest, SymbolElementsReadThroughTheContainer)
{
    const std::string name = "Arrows", symbolName = "Arrow";
    Bytes bytes = layout::LineType("v1.00", "", 0, 1, 1.0, 0.25, {}, nullptr);
    // Replace the empty symbol list by one element.
    std::string raw = bytes.str().substr(0, bytes.size() - 4);
    Bytes record;
    record.Append(raw).I32(1).Str("v1.00").Append(layout::Symbol("ents", &symbolName));
    // The element ends with scale, offset, spacing, angle and alignment. The linetype's own name
    // comes after the whole list.
    record.F64(0.5).F64(1.0).F64(12.0).F64(0.25).I32(0).Str(name);

    {
        // Without the container the element cannot be read: an error, never an empty symbol.
        BOOL ok = TRUE;
        auto lineType = ReadLineType(record, TRUE, &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(messages.size(), 1u);
    }
    messages.clear();
    FakeSymbolSeam seam;
    BOOL ok = FALSE;
    auto lineType = ReadLineType(record, TRUE, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(lineType->symbols.size(), 1u);
    const CLineTypeSymbol& s = *lineType->symbols[0];
    EXPECT_EQ(s.symbol->name, "Arrow");
    EXPECT_EQ(static_cast<FakeSymbolObjects*>(s.symbol->GetObjects())->content, "ents");
    EXPECT_EQ(s.scale, 0.5);
    EXPECT_EQ(s.offset, 1.0);
    EXPECT_EQ(s.spacing, 12.0);
    EXPECT_EQ(s.angle, 0.25);
    EXPECT_EQ(s.align, 0);
    // The linetype is solid and has no dashes, so its length is the spacing of its symbol.
    EXPECT_EQ(lineType->patternLength, 12.0);
    EXPECT_EQ(lineType->name, "Arrows");
    CMemFile out;
    lineType->Write(&out, TRUE);
    EXPECT_EQ(BytesOf(out), record.str());
}

TEST_F(LineTypeTest, StoredCountsAreCheckedAgainstTheBytesLeft)
{
    for (std::int32_t count : {-1, 2, 1000000, 0x7fffffff})
    {
        messages.clear();
        Bytes b;
        // The record holds one dash of 17 bytes, two doubles and a flag, and then 13 bytes of
        // symbol list. A count of 2 would need 34 bytes where 30 are left, so it has to fail
        // although bytes still follow. The largest count would overflow 32 bits when multiplied by
        // the dash size.
        b.Str("v1.00").Str("").I32(0).I32(0).F64(1).F64(0.25).I32(count).F64(1).F64(0).U8(1);
        b.Str("v1.00").I32(0);
        BOOL ok = TRUE;
        ReadLineType(b, FALSE, &ok);
        EXPECT_FALSE(ok) << count;
        EXPECT_TRUE(SawFileError()) << count;
    }
    // Nothing follows the count here, so even 1 is too many. The negative and the huge value must
    // be refused as well, with a file error and not with an attempt to read that many records.
    for (std::int32_t count : {-5, 1, 0x40000000})
    {
        messages.clear();
        Bytes table;
        table.Str("v1.00").I32(count);
        CMemFile file = MemFileOf(table.str());
        CLineTypeTable lineTypes;
        EXPECT_FALSE(lineTypes.Read(&file)) << count;
        EXPECT_TRUE(SawFileError()) << count;
    }
}

TEST_F(LineTypeTest, NullFileGivesFalse)
{
    CLineType lineType;
    EXPECT_FALSE(lineType.Read(nullptr, TRUE));
    EXPECT_FALSE(lineType.Write(nullptr, TRUE));
    CLineTypeTable table;
    EXPECT_FALSE(table.Read(nullptr));
    // A null file gives FALSE silently, unlike damaged contents, which also bring up a file error
    // message.
    EXPECT_TRUE(messages.empty());
}
