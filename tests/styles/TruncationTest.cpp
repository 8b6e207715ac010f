// Every record and table kind cut at every length: the read fails with a report (the
// file-error report or message 64033), keeps what it read before and never crashes.
#include "StyleTestSupport.h"
#include "TempDir.h"
#include "styles/DimStyle.h"
#include "styles/HatchPattern.h"
#include "styles/LineType.h"
#include "styles/TextStyle.h"

#include <functional>

namespace
{
// A complete dimension style record from a fixture file. The two parts are joined without a
// separator, so the macro has to end with one.
std::string Golden()
{
    return ReadWholeFile(std::string(HOLLAM_STYLE_FIXTURES) + "DefaultDimStyle.bin");
}

// One row of the test data: well-formed bytes together with a reader that hides the record or
// table class, so that a single loop can treat all kinds alike.
struct Kind
{
    const char* name;
    std::string bytes;
    // Reads the bytes; gives the read's result and the records the table kept.
    std::function<bool(CFile& file, int& kept)> read;
};

// A lone record has no count, so kept is always 0 and the comparison with the whole read is
// trivially met. TRUE makes the trailing name part of the record, so a cut inside the name has to
// fail too.
template <class Record> std::function<bool(CFile&, int&)> RecordReader()
{
    return [](CFile& file, int& kept)
    {
        Record record;
        kept = 0;
        return record.Read(&file, TRUE) != FALSE;
    };
}

// The size is taken after a failed read as well, since a table keeps the records it had read
// before the cut. Each call starts with a new table, so nothing carries over from one length to
// the next.
template <class Table> std::function<bool(CFile&, int&)> TableReader()
{
    return [](CFile& file, int& kept)
    {
        Table table;
        bool ok = table.Read(&file) != FALSE;
        kept = table.GetSize();
        return ok;
    };
}

std::vector<Kind> Kinds()
{
    const std::string a = "A", b = "B", sym = "Dot";
    Bytes lineType = layout::LineType("v1.00", "desc", 1, 0, 2, 0.5, {{1, 0, 1}, {2, 0.5, 0}}, &a);
    Bytes lineTypeWithSymbol;
    {
        Bytes body = layout::LineType("v1.00", "", 0, 1, 1, 0.25, {}, nullptr);
        // Without a name the composed linetype ends in the int32 count of its symbol elements,
        // here 0. Those 4 bytes are cut off and replaced by a count of 1 and one element holding a
        // whole symbol record. The linetype's own name, left out above, follows as "B".
        lineTypeWithSymbol.Append(body.str().substr(0, body.size() - 4)).I32(1).Str("v1.00");
        lineTypeWithSymbol.Append(layout::Symbol("x", &sym)).F64(1).F64(0).F64(10).F64(0).I32(1).Str(b);
    }
    Bytes text = layout::TextStyle("v1.00", "Arial", 1, 5, 0, 1, 1, 0.1f, &a);
    Bytes textB = layout::TextStyle("v1.00", "Arial", 1, 5, 0, 1, 1, 0.1f, &b);
    Bytes pattern;
    pattern.Str("v1.00").Str(a).Str("d").Str("fam").F64(1).F64(0).I32(0).I16(1).U8(50);
    // The pattern embeds a full linetype here and a full symbol further down, so some cuts fall
    // inside records nested in other records.
    pattern.Str("v1.00").I32(1).Str("v1.00").Append(lineType).I16(1).I16(2).F64(0).F64(0).F64(3).F64(0).F64(
        0);
    pattern.Str("v1.00").I32(1).Str("v1.00").Append(layout::Symbol("s", &sym));
    pattern.I16(1).I16(2).F64(0).F64(1).F64(0).F64(0).F64(2).F64(3).F64(0).F64(0);
    std::string golden = Golden();

    // The symbol kinds, and those with a symbol inside, need a container maker when they are read,
    // so a test must set up the seam before it calls their readers. The dimension style table is
    // composed by hand because layout::Table takes Bytes, while the fixture is a plain string.
    std::vector<Kind> kinds = {
        {"linetype", lineType.str(), RecordReader<CLineType>()},
        {"linetype with a symbol", lineTypeWithSymbol.str(), RecordReader<CLineType>()},
        {"linetype table", layout::Table({lineType, lineTypeWithSymbol}).str(),
         TableReader<CLineTypeTable>()},
        {"text style", text.str(), RecordReader<CTextStyle>()},
        {"text style table", layout::Table({text, textB}).str(), TableReader<CTextStyleTable>()},
        {"hatch pattern", pattern.str(), RecordReader<CHatchPattern>()},
        {"hatch table", layout::Table({pattern, pattern}).str(), TableReader<CHatchTable>()},
        {"dimension style", golden, RecordReader<CDimStyle>()},
        {"dimension style table", Bytes().Str("v1.00").I32(2).Append(golden).Append(golden).str(),
         TableReader<CDimStyleTable>()},
        {"symbol", layout::Symbol("content", &sym).str(), RecordReader<CSymbol>()},
        {"symbol table", layout::Table({layout::Symbol("1", &a), layout::Symbol("2", &b)}).str(),
         TableReader<CSymbolTable>()},
    };
    return kinds;
}
} // namespace

class TruncationTest : public StyleTest
{
};

TEST_F(TruncationTest, EveryKindCutAtEveryLength)
{
    FakeSymbolSeam seam;
    for (const Kind& kind : Kinds())
    {
        // The uncut bytes are read first. They must pass without a message, or the failures below
        // could come from bad test data instead of the cut. The count they give is the upper limit
        // for each cut read.
        int whole = 0;
        {
            CMemFile file = MemFileOf(kind.bytes);
            messages.clear();
            ASSERT_TRUE(kind.read(file, whole)) << kind.name;
            // messages.front() is evaluated only when the assertion fails, and then the list is
            // not empty.
            ASSERT_TRUE(messages.empty()) << kind.name << ": " << messages.front();
        }
        // Runs from an empty file to one byte short of the whole, so something is missing each
        // time.
        for (size_t length = 0; length < kind.bytes.size(); ++length)
        {
            // The recorder collects over the whole test, and the count below is meant for this one
            // read.
            messages.clear();
            CMemFile file = MemFileOf(kind.bytes.substr(0, length));
            int kept = -1;
            EXPECT_FALSE(kind.read(file, kept)) << kind.name << " cut at " << length;
            EXPECT_LE(kept, whole) << kind.name << " cut at " << length;
            // Exactly one report, however deep the cut lies: a symbol inside a linetype inside a
            // table must not be reported again at each level.
            EXPECT_EQ(messages.size(), 1u) << kind.name << " cut at " << length;
            EXPECT_TRUE(SawFileError() || SawNewerVersion()) << kind.name << " cut at " << length;
        }
    }
}

TEST_F(TruncationTest, TableCutInItsSecondRecordKeepsTheFirst)
{
    const std::string a = "A", b = "B";
    Bytes first = layout::NamedLineType("A");
    Bytes table = layout::Table({first, layout::NamedLineType("B")});
    // The version string takes 4 bytes of length and 5 of text, which gives the 9, and the record
    // count takes 4. With a first record of 59 bytes the second starts at 72, so the loop cuts
    // from 72, where nothing of it is left, up to 130 of 131 bytes.
    size_t secondStart = 9 + 4 + first.size();
    for (size_t length = secondStart; length < table.size(); ++length)
    {
        CMemFile file = MemFileOf(table.str().substr(0, length));
        CLineTypeTable lineTypes;
        EXPECT_FALSE(lineTypes.Read(&file));
        // An ASSERT, because GetAt(0) below needs the record to be there.
        ASSERT_EQ(lineTypes.GetSize(), 1) << length;
        EXPECT_EQ(lineTypes.GetAt(0)->name, "A");
    }
}

TEST_F(TruncationTest, FlippedBytesNeverCrash)
{
    FakeSymbolSeam seam;
    // Every byte of every kind set to 0xFF in turn; any result will do but a fault.
    for (const Kind& kind : Kinds())
        for (size_t i = 0; i < kind.bytes.size(); ++i)
        {
            // A fresh copy each time, so exactly one byte is damaged. On a little-endian machine
            // 0xFF in the low byte turns a string length of 5 into 255, and in the high byte it
            // makes the length negative.
            std::string damaged = kind.bytes;
            damaged[i] = static_cast<char>(0xFF);
            CMemFile file = MemFileOf(damaged);
            int kept = 0;
            // The result and the messages are ignored on purpose: a flipped byte in a number or a
            // text may still give a valid record.
            kind.read(file, kept);
        }
}
