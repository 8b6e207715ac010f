// Group streams: lines and groups of the reader, marks, sections and tables; the framing
// and number formats of the writer.
#include "dxf/DxfStream.h"

#include "TempDir.h"

#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

// Checks the reader on byte strings held in memory and the writer by comparing whole files in a
// temporary folder. DXF text comes in groups of two lines, a code and a value, and the reader
// tests climb from single lines to groups, then to sections and the tables inside them. Reader
// keeps the bytes next to the handle opened on them and closes it when it goes out of scope.
// Writer calls depend on what is open at the time, so their order is part of what is tested.
// Messages for files that cannot be opened are caught by a handler put in place of the message
// box.
struct Reader
{
    // Declared before the handle on purpose: members are initialised in this order, and the handle
    // is opened on the data of this string.
    std::string bytes;
    DxfReader* r;
    explicit Reader(std::string b) : bytes(std::move(b)), r(DxfOpenReadMemory(bytes.data(), bytes.size())) {}
    ~Reader() { DxfCloseFile(r); }
};

// Does not look at the reader's result, so it can be asked for more lines than there are; reads
// past the end then add empty strings.
std::vector<std::string> lines(const std::string& bytes, int count)
{
    Reader in(bytes);
    std::vector<std::string> out;
    char buf[DXF_LINE_SIZE];
    for (int i = 0; i < count; ++i)
    {
        DxfReadTextLine(in.r, buf);
        out.emplace_back(buf);
    }
    return out;
}

TEST(DxfReader, LineEndsAndTheEndOfTheFile)
{
    using V = std::vector<std::string>;
    // The expected lists are longer than the input to cover reads past the end. The NUL case gives
    // its length of 6, since a plain literal would stop at the NUL; the line comes back as "a"
    // because the buffer is compared as a C string.
    struct Case
    {
        const char* what;
        std::string bytes;
        V expected;
    } cases[] = {
        {"LF", "a\nb\n", V{"a", "b", ""}},
        {"CR LF", "a\r\nb\r\n", V{"a", "b", ""}},
        {"CR alone", "a\rb\r", V{"a", "b", ""}},
        {"last value without a line end", "0\nEOF", V{"0", "EOF", "", ""}},
        {"empty lines", "\n\n", V{"", "", ""}},
        {"NUL inside a line", std::string("a\0b\nc\n", 6), V{"a", "c", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lines(c.bytes, int(c.expected.size())), c.expected) << c.what;
}

TEST(DxfReader, LongLinesAreCutAndTheRestSkipped)
{
    // About a million characters. The first DXF_LINE_SIZE - 1 are kept, and the rest must be
    // consumed up to the line end, or the second read would return more x instead of "next".
    const std::string longLine(1 << 20, 'x');
    const auto got = lines(longLine + "\nnext\n", 2);
    EXPECT_EQ(got[0], std::string(DXF_LINE_SIZE - 1, 'x'));
    EXPECT_EQ(got[1], "next");
    // A line across the window's end is read whole.
    const std::string pad(32768 - 3, 'p');
    const auto across = lines(pad + "\nacross\n", 2);
    EXPECT_EQ(across[1], "across");
}

TEST(DxfReader, CodesAreConvertedAndValuesTakenAsTheyStand)
{
    // Three groups. Blanks before a code are ignored, while those before a value belong to it, so
    // a comparison with "LINE" fails for the first.
    Reader in("  0\n LINE\n  8\nWalls\nabc\nvalue\n");
    int code = -1;
    char value[DXF_LINE_SIZE];
    ASSERT_TRUE(DxfReadGroup(in.r, &code, value));
    EXPECT_EQ(code, 0);
    EXPECT_STREQ(value, " LINE") << "the blank before LINE is kept";
    EXPECT_NE(std::string(value), "LINE");
    ASSERT_TRUE(DxfReadGroup(in.r, &code, value));
    EXPECT_EQ(code, 8);
    EXPECT_STREQ(value, "Walls");
    ASSERT_TRUE(DxfReadGroup(in.r, &code, value));
    EXPECT_EQ(code, 0) << "a code that is not a number converts to 0";
    // At the end of the input the read answers false and also empties the value, so the text of
    // the last group does not linger in the buffer.
    EXPECT_FALSE(DxfReadGroup(in.r, &code, value));
    EXPECT_STREQ(value, "");
}

TEST(DxfReader, SeekRewindsToTheMarkWhenNotFound)
{
    Reader in("0\nSECTION\n2\nENTITIES\n0\nLINE\n0\nENDSEC\n0\nEOF\n");
    EXPECT_FALSE(DxfSeekGroup(in.r, 0, "line")) << "values compare case-sensitively";
    // The failed seek ran through the whole input, yet the section is still found, because the
    // reader was put back to where it had started.
    EXPECT_EQ(DxfNextSection(in.r), DXF_SECTION_ENTITIES);
    // A successful seek leaves the reader just behind the matching group, so the next one read is
    // ENDSEC.
    EXPECT_TRUE(DxfSeekGroup(in.r, 0, "LINE"));
    int code;
    char value[DXF_LINE_SIZE];
    // The same group is read twice, before and after the rewind, to show that the mark holds the
    // position between groups.
    DxfMark(in.r);
    DxfReadGroup(in.r, &code, value);
    EXPECT_STREQ(value, "ENDSEC");
    DxfRewind(in.r);
    DxfReadGroup(in.r, &code, value);
    EXPECT_STREQ(value, "ENDSEC");
    EXPECT_EQ(DxfNextSection(in.r), 0);
}

TEST(DxfReader, SectionsAndTablesAreClassified)
{
    Reader in("0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nVPORT\n0\nENDTAB\n"
              "0\nTABLE\n2\nLAYER\n0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n0\nENDSEC\n0\nEOF\n");
    // The refused call must not use up input: the HEADER section is still found afterwards.
    EXPECT_EQ(DxfNextTable(in.r), 0) << "outside TABLES";
    EXPECT_EQ(DxfNextSection(in.r), DXF_SECTION_HEADER);
    EXPECT_EQ(DxfNextSection(in.r), DXF_SECTION_TABLES);
    // A table or section of a kind not treated separately, here VPORT and later OBJECTS, is
    // reported as OTHER and not skipped, so 0 is left to mean that there are no more.
    EXPECT_EQ(DxfNextTable(in.r), DXF_TABLE_OTHER);
    EXPECT_EQ(DxfNextTable(in.r), DXF_TABLE_LAYER);
    // Asking for the current table repeats the last answer without reading further.
    EXPECT_EQ(DxfCurrentTable(in.r), DXF_TABLE_LAYER);
    EXPECT_EQ(DxfNextTable(in.r), 0) << "the section's ENDSEC ends the tables";
    EXPECT_EQ(DxfNextSection(in.r), DXF_SECTION_OTHER);
    EXPECT_EQ(DxfNextSection(in.r), 0);
}

TEST(DxfReader, MissingFileShowsTheMessage)
{
    std::vector<std::string> shown;
    // The handler writes into the local list by reference, so it is removed below before the
    // checks that may leave the function, while the list still exists.
    SetMessageBoxHandler(
        [&](const CString& text, UINT)
        {
            shown.emplace_back(text.GetString());
            return IDOK;
        });
    EXPECT_EQ(DxfOpenRead("/nonexistent/x.dxf"), nullptr);
    SetMessageBoxHandler({});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Impossible to open file /nonexistent/x.dxf");
}

TEST(DxfWriter, RealsHaveSixDecimals)
{
    // Six decimals in plain notation at either end of the scale: 1e-7 rounds to zero and 1e15 is
    // written out, with no exponent.
    struct Case
    {
        double v;
        const char* text;
    } cases[] = {
        {1e-7, "0.000000"}, {2.5, "2.500000"}, {-1.25, "-1.250000"}, {1e15, "1000000000000000.000000"}};
    TempDir dir;
    DxfWriter* w = DxfOpenWrite(dir.file("r.dxf").c_str());
    ASSERT_TRUE(w);
    std::string expected;
    for (const Case& c : cases)
    {
        EXPECT_TRUE(DxfWriteReal(w, 40, c.v));
        expected += std::string("40\r\n") + c.text + "\r\n";
    }
    EXPECT_TRUE(DxfWriteInt(w, 70, -3));
    expected += "70\r\n-3\r\n0\r\nEOF\r\n";
    // Closing adds the final EOF group, which is why the expected text has it although no call
    // here writes it.
    EXPECT_TRUE(DxfCloseFile(w));
    EXPECT_EQ(ReadWholeFile(dir.file("r.dxf")), expected);
}

TEST(DxfWriter, FramingRefusesOutOfOrderCalls)
{
    TempDir dir;
    const std::string path = dir.file("f.dxf");
    DxfWriter* w = DxfOpenWrite(path.c_str());
    ASSERT_TRUE(w);
    // The steps run in order on one writer, and each result depends on what the earlier ones
    // opened or closed. Moving or removing a step changes the answers after it.
    struct Step
    {
        const char* what;
        std::function<BOOL()> call;
        BOOL expected;
    };
    // A refusal leaves the writer as it was. Even the close refused because of the open section
    // keeps it usable, and the following ENDSEC succeeds. A section or table already written
    // cannot be opened a second time.
    const Step steps[] = {
        {"ENDSEC with none open", [&] { return DxfEndSection(w); }, FALSE},
        {"a table outside TABLES", [&] { return DxfBeginTable(w, DXF_TABLE_LAYER); }, FALSE},
        {"a block outside BLOCKS", [&] { return DxfBeginBlock(w, "B", "0", 0, 0, 0); }, FALSE},
        {"ENDTAB with none open", [&] { return DxfEndTable(w); }, FALSE},
        {"ENTITIES", [&] { return DxfBeginSection(w, DXF_SECTION_ENTITIES); }, TRUE},
        {"a second section while one is open", [&] { return DxfBeginSection(w, DXF_SECTION_BLOCKS); }, FALSE},
        {"close with a section open", [&] { return DxfCloseFile(w); }, FALSE},
        {"ENDSEC", [&] { return DxfEndSection(w); }, TRUE},
        {"a second ENTITIES", [&] { return DxfBeginSection(w, DXF_SECTION_ENTITIES); }, FALSE},
        {"TABLES", [&] { return DxfBeginSection(w, DXF_SECTION_TABLES); }, TRUE},
        {"LAYER", [&] { return DxfBeginTable(w, DXF_TABLE_LAYER); }, TRUE},
        {"a second table while one is open", [&] { return DxfBeginTable(w, DXF_TABLE_LTYPE); }, FALSE},
        {"ENDTAB", [&] { return DxfEndTable(w); }, TRUE},
        {"LAYER again", [&] { return DxfBeginTable(w, DXF_TABLE_LAYER); }, FALSE},
        {"ENDSEC of TABLES", [&] { return DxfEndSection(w); }, TRUE},
        {"BLOCKS", [&] { return DxfBeginSection(w, DXF_SECTION_BLOCKS); }, TRUE},
        {"entity writes outside a block", [&] { return BOOL(DxfCanWriteEntity(w)); }, FALSE},
        {"BLOCK", [&] { return DxfBeginBlock(w, "B", "0", 1, 2, 0); }, TRUE},
        {"entity writes inside a block", [&] { return BOOL(DxfCanWriteEntity(w)); }, TRUE},
        {"a block inside a block", [&] { return DxfBeginBlock(w, "C", "0", 0, 0, 0); }, FALSE},
        {"ENDBLK", [&] { return DxfEndBlock(w); }, TRUE},
        {"ENDBLK again", [&] { return DxfEndBlock(w); }, FALSE},
        {"ENDSEC of BLOCKS", [&] { return DxfEndSection(w); }, TRUE},
        {"a layer name is needed", [&] { return DxfSetEntityLayer(w, nullptr, "X"); }, FALSE},
    };
    for (const Step& s : steps)
        EXPECT_EQ(s.call(), s.expected) << s.what;
    EXPECT_TRUE(DxfCloseFile(w));
    // Bytes of the accepted steps alone, so a refused call wrote nothing. The block's 1 and 2 are
    // its groups 10 and 20, its layer is group 8, and its name appears under both 2 and 3.
    EXPECT_EQ(ReadWholeFile(path),
              "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n"
              "0\r\nSECTION\r\n2\r\nTABLES\r\n0\r\nTABLE\r\n2\r\nLAYER\r\n0\r\nENDTAB\r\n"
              "0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nBLOCKS\r\n0\r\nBLOCK\r\n8\r\n0\r\n2\r\nB\r\n"
              "70\r\n0\r\n10\r\n1.000000\r\n20\r\n2.000000\r\n3\r\nB\r\n0\r\nENDBLK\r\n"
              "0\r\nENDSEC\r\n0\r\nEOF\r\n");
}

TEST(DxfWriter, FailedOpenShowsTheMessageAndAnUnclosedFileLeavesNothing)
{
    std::vector<std::string> shown;
    SetMessageBoxHandler(
        [&](const CString& text, UINT)
        {
            shown.emplace_back(text.GetString());
            return IDOK;
        });
    EXPECT_EQ(DxfOpenWrite("/nonexistent/dir/x.dxf"), nullptr);
    SetMessageBoxHandler({});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Cannot write file  /nonexistent/dir/x.dxf");
    TempDir dir;
    DxfWriter* w = DxfOpenWrite(dir.file("x.dxf").c_str());
    DxfBeginSection(w, DXF_SECTION_ENTITIES);
    // With the section still open a close would be refused, as the steps above show, so discarding
    // is the way to give up a file half written.
    DxfDiscardWrite(w);
    EXPECT_EQ(ReadWholeFile(dir.file("x.dxf")), "");
}

} // namespace
