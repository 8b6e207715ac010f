// The DXF writer: group formats, the section skeleton and its ordering rules.
#include "TempDir.h"

#include "geokernel/GeoDxfReader.h"
#include "geokernel/GeoDxfWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace
{

// What the handle wrote after `write` ran on it and it was closed.
std::string written(int mode, const std::function<void(GeoDxfFile*)>& write, bool* closed = nullptr)
{
    TempDir dir;
    GeoDxfFile* h = GeoDxfOpen(dir.file("out.dxf").c_str(), GEO_DXF_WRITE | mode);
    EXPECT_NE(h, nullptr);
    // EXPECT_NE records the failure but lets the function run on, so the explicit return keeps a
    // null handle away from the callback.
    if (!h)
        return {};
    write(h);
    // Closing comes before reading because it is the close that writes the sections still missing
    // and the EOF group.
    const bool ok = GeoDxfClose(h);
    if (closed)
        *closed = ok;
    return ReadWholeFile(dir.file("out.dxf"));
}

const std::string kHeader = "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n";
const std::string kTables = "  0\nSECTION\n  2\nTABLES\n  0\nENDSEC\n";
const std::string kBlocks = "  0\nSECTION\n  2\nBLOCKS\n  0\nENDSEC\n";
const std::string kEntities = "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n";
// Built from the strings above it, which works because constants in one source file are
// initialized in the order of their definition. The tests also use its length to cut the closing
// part off an output.
const std::string kSkeleton = kHeader + kTables + kBlocks + kEntities + "  0\nEOF\n";

} // namespace

TEST(DxfWriter, EmptyHandleWritesTheSkeleton)
{
    bool closed = false;
    // The callback writes nothing, so the whole skeleton has to come from the close.
    EXPECT_EQ(written(
                  GEO_DXF_ASCII, [](GeoDxfFile*) {}, &closed),
              kSkeleton);
    EXPECT_TRUE(closed);
}

TEST(DxfWriter, GroupCodeFormats)
{
    // Codes are padded with blanks to three columns, and a four-digit code such as 1001 simply
    // takes four.
    const std::pair<int, const char*> cases[] = {{0, "  0\n"},   {2, "  2\n"},   {9, "  9\n"},
                                                 {10, " 10\n"},  {62, " 62\n"},  {99, " 99\n"},
                                                 {100, "100\n"}, {210, "210\n"}, {1001, "1001\n"}};
    for (const auto& [code, text] : cases)
    {
        // The init-capture copies the structured binding, which a lambda could not capture
        // directly before C++20.
        const std::string out =
            written(GEO_DXF_ASCII, [code = code](GeoDxfFile* h) { EXPECT_TRUE(GeoDxfWriteCode(h, code)); });
        // Only a code line was written, so what precedes the skeleton is that line: 4 characters
        // for code 10. An output shorter than the skeleton would wrap the unsigned difference, and
        // substr would then return the whole text, which fails the comparison.
        EXPECT_EQ(out.substr(0, out.size() - kSkeleton.size()), text) << code;
    }
}

TEST(DxfWriter, BinaryGroups)
{
    const std::string out = written(GEO_DXF_BINARY,
                                    [](GeoDxfFile* h)
                                    {
                                        EXPECT_TRUE(GeoDxfWriteGroup(h, 1001, "HOLLAM"));
                                        // 600 characters are more than a binary string may hold
                                        // here; 511 and the terminating zero remain, 512 bytes in
                                        // all.
                                        EXPECT_TRUE(GeoDxfWriteString(h, std::string(600, 'x').c_str()));
                                    });
    // substr throws when its start lies past the end, so the sentinel's length is asserted before
    // reading from offset 22.
    ASSERT_GE(out.size(), 22u);
    EXPECT_EQ(out.substr(0, 22), std::string(GeoDxfSentinel(), 22));
    // One code byte, six letters and a zero make 8 bytes, so the next string starts at 22 + 8 = 30
    // and ends at 542. The explicit lengths keep the embedded zeros, where a plain literal would
    // stop.
    EXPECT_EQ(out.substr(22, 8), std::string("\xE9HOLLAM\0", 8)); // 1001 as its low byte
    EXPECT_EQ(out.substr(30, 512), std::string(511, 'x') + std::string(1, '\0'));
    // The first group of the skeleton, code 0 with SECTION, followed by the code byte 2 of the
    // section name.
    EXPECT_EQ(out.substr(542, 10), std::string("\0SECTION\0\x02", 10));
}

TEST(DxfWriter, BinarySkeletonReadsBack)
{
    TempDir dir;
    GeoDxfFile* w = GeoDxfOpen(dir.file("b.dxf").c_str(), GEO_DXF_WRITE | GEO_DXF_BINARY);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(GeoDxfClose(w));
    GeoDxfFile* r = GeoDxfOpen(dir.file("b.dxf").c_str(), GEO_DXF_READ);
    ASSERT_NE(r, nullptr);
    // The open call passed no format, so the binary bit in the mode was found from the file
    // itself.
    EXPECT_EQ(r->mode, GEO_DXF_READ | GEO_DXF_BINARY);
    EXPECT_TRUE(GeoDxfSeek(r, nullptr, GEO_DXF_SEEK_BLOCK));
    EXPECT_EQ(GeoDxfReadEntity(r, nullptr), nullptr);
    // Status 0 tells that the null entity above means there is nothing to read, not that reading
    // failed.
    EXPECT_EQ(GeoDxfReadStatus(r), 0);
    EXPECT_TRUE(GeoDxfSeek(r, nullptr, GEO_DXF_SEEK_BLOCKS));
    // HEADER lies before BLOCKS in the file, so this seek has to get back to an earlier place.
    EXPECT_TRUE(GeoDxfSeek(r, nullptr, GEO_DXF_SEEK_HEADER));
    GeoDxfClose(r);
}

TEST(DxfWriter, SectionsInOrder)
{
    // ENTITIES first writes the three sections before it, each opened and closed.
    EXPECT_EQ(written(GEO_DXF_ASCII,
                      [](GeoDxfFile* h)
                      {
                          EXPECT_TRUE(GeoDxfWriteEntitiesStart(h));
                          // Once a later section has started, the earlier ones are refused, and
                          // the expected text shows that a refused call writes nothing.
                          EXPECT_FALSE(GeoDxfWriteTablesStart(h));
                          EXPECT_FALSE(GeoDxfWriteHeaderStart(h));
                          EXPECT_FALSE(GeoDxfWriteBlocksEnd(h));
                          EXPECT_TRUE(GeoDxfWriteGroup(h, 0, "LINE"));
                      }),
              kHeader + kTables + kBlocks +
                  "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  0\nENDSEC\n  0\nEOF\n");

    // Open tables, blocks and sequences are closed by the section ends.
    const std::string out = written(GEO_DXF_ASCII,
                                    [](GeoDxfFile* h)
                                    {
                                        EXPECT_TRUE(GeoDxfWriteHeaderStart(h));
                                        EXPECT_FALSE(GeoDxfWriteHeaderStart(h));
                                        EXPECT_FALSE(GeoDxfWriteTableEnd(h)); // TABLES not started
                                        EXPECT_TRUE(GeoDxfWriteTablesStart(h));
                                        // The flag is set by hand without writing a table, which
                                        // is why ENDTAB appears below with no TABLE before it.
                                        h->sectionFlags |= GEO_DXF_OPEN_TABLE;
                                        EXPECT_TRUE(GeoDxfWriteBlocksStart(h));
                                        // Inside BLOCKS the same table flag is closed with ENDBLK.
                                        // The sequence is the inner one, so its SEQEND comes
                                        // first.
                                        h->sectionFlags |= GEO_DXF_OPEN_TABLE | GEO_DXF_OPEN_SEQUENCE;
                                        // The name must be set before the next section starts,
                                        // since closing the sequence writes it as the layer of
                                        // SEQEND.
                                        std::strcpy(h->layer.name, "RIBS");
                                        EXPECT_TRUE(GeoDxfWriteEntitiesStart(h));
                                        h->sectionFlags |= GEO_DXF_OPEN_SEQUENCE;
                                        // An empty layer name comes out as layer 0 when the close
                                        // ends this last sequence.
                                        h->layer.name[0] = 0;
                                    });
    EXPECT_EQ(out, kHeader + "  0\nSECTION\n  2\nTABLES\n  0\nENDTAB\n  0\nENDSEC\n" +
                       "  0\nSECTION\n  2\nBLOCKS\n  0\nSEQEND\n  8\nRIBS\n  0\nENDBLK\n  0\nENDSEC\n" +
                       "  0\nSECTION\n  2\nENTITIES\n  0\nSEQEND\n  8\n0\n  0\nENDSEC\n  0\nEOF\n");
}

TEST(DxfWriter, GroupsWithDefaults)
{
    struct Case
    {
        int code;
        int kind;
        const char* text;
        bool handles;
        const char* expected;
    };
    // An empty or null text is replaced by the default of its kind, while kind 0 leaves the group
    // out and still succeeds. Code 5 is written only with the handles flag, but 1005 does not need
    // it.
    const Case cases[] = {
        {7, GEO_DXF_DEFAULT_STYLE, "", false, "  7\nSTANDARD\n"},
        {7, GEO_DXF_DEFAULT_STYLE, "ROMANS", false, "  7\nROMANS\n"},
        {8, GEO_DXF_DEFAULT_LAYER, nullptr, false, "  8\n0\n"},
        {1, GEO_DXF_DEFAULT_EMPTY, "", false, "  1\n\n"},
        {6, 0, "", false, ""},
        {5, 0, "1F", false, ""},
        {5, 0, "1F", true, "  5\n1F\n"},
        {1005, GEO_DXF_DEFAULT_HANDLE, "2A", false, "1005\n2A\n"},
    };
    for (const Case& c : cases)
    {
        const std::string out = written(GEO_DXF_ASCII,
                                        [&c](GeoDxfFile* h)
                                        {
                                            if (c.handles)
                                                h->sectionFlags |= GEO_DXF_WRITE_HANDLES;
                                            EXPECT_TRUE(GeoDxfWriteGroupDefault(h, c.code, c.kind, c.text));
                                        });
        EXPECT_EQ(out.substr(0, out.size() - kSkeleton.size()), c.expected) << c.code << " " << c.kind;
    }
    // Without a default kind, a null value writes nothing, not even the code line, and still
    // counts as success.
    EXPECT_EQ(written(GEO_DXF_ASCII, [](GeoDxfFile* h) { EXPECT_TRUE(GeoDxfWriteGroup(h, 8, nullptr)); }),
              kSkeleton);
}

TEST(DxfWriter, OpenFailures)
{
    EXPECT_EQ(GeoDxfOpen("/nonexistent-folder/x.dxf", GEO_DXF_WRITE | GEO_DXF_ASCII), nullptr);
    EXPECT_EQ(GeoDxfOpen("/nonexistent-folder/x.dxf", GEO_DXF_READ), nullptr);
    TempDir dir;
    // The folder exists this time; the open fails because the mode asks for neither reading nor
    // writing.
    EXPECT_EQ(GeoDxfOpen(dir.file("x.dxf").c_str(), GEO_DXF_ASCII), nullptr);
    EXPECT_TRUE(GeoDxfClose(nullptr));
}
