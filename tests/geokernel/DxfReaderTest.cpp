// The DXF R12 reader: entities, filters, seeks and what damaged files give.
#include "DxfTestFiles.h"
#include "TempDir.h"

#include "geokernel/GeoDxfReader.h"
#include "geokernel/GeoDxfTemplate.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

// Owns one open file and closes it when the scope ends, also when an ASSERT leaves the test early.
// It must not be copied, or both copies would close the same file. If the open failed, the null
// pointer goes to GeoDxfClose.
struct Handle
{
    GeoDxfFile* h = nullptr;
    ~Handle() { GeoDxfClose(h); }
};

// The name is fixed, so each call in the same TempDir overwrites the file before it. The caller
// owns the result and has to close it, which the tests leave to Handle.
GeoDxfFile* openBytes(TempDir& dir, const std::string& bytes)
{
    WriteWholeFile(dir.file("in.dxf"), bytes);
    return GeoDxfOpen(dir.file("in.dxf").c_str(), GEO_DXF_READ);
}

// Type codes of every entity left in the section.
std::vector<int> readTypes(GeoDxfFile* h, const GeoDxfFilter* filter = nullptr)
{
    // The loop stops at the first null, which stands for the end of the section as well as for a
    // read error. A caller that needs to know which it was looks at GeoDxfReadStatus afterwards.
    std::vector<int> types;
    while (GeoDxfEntity* e = GeoDxfReadEntity(h, filter))
    {
        types.push_back(e->type);
        GeoDxfEntityFree(e);
    }
    return types;
}

void freeCurves(GeoList* list)
{
    GeoListFree(list, [](void* c) { GeoCurveFree(static_cast<GeoCurve*>(c)); });
}

// Only for curves whose data is GeoPolylineData: the cast is unchecked, so a line or an arc would
// be read as the wrong struct. The result is a copy and stays usable after the curve is freed.
std::vector<GeoVertex> verticesOf(const GeoCurve* c)
{
    std::vector<GeoVertex> out;
    auto* d = static_cast<const GeoPolylineData*>(c->data);
    out.assign(d->vertices, d->vertices + d->count);
    return out;
}

// The groups of basic.dxf's entities again, for a binary twin.
DxfGroups sampleEntities()
{
    DxfGroups g;
    DxfAppend(g, {{0, "LINE"},
                  {8, "RIBS"},
                  {62, "1"},
                  {6, "DASHED"},
                  {10, "1.5"},
                  {20, "2.5"},
                  {30, "0"},
                  {11, "4.5"},
                  {21, "6.5"},
                  {31, "0"}});
    DxfAppend(g, {{0, "HATCH"}, {8, "0"}, {2, "SOLID"}, {70, "1"}, {10, "0"}, {20, "0"}, {30, "0"}});
    DxfAppend(g, DxfLine(-1, -2, 3, 4));
    DxfAppend(g, {{0, "ARC"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "2"}, {50, "350"}, {51, "10"}});
    return g;
}

} // namespace

TEST(DxfReader, ReadsTheEntitiesOfTheFixtures)
{
    const std::pair<const char*, int> files[] = {{"basic.dxf", GEO_DXF_ASCII},
                                                 {"basic_crlf.dxf", GEO_DXF_ASCII},
                                                 {"basic_binary.dxf", GEO_DXF_BINARY}};
    for (const auto& [name, mode] : files)
    {
        SCOPED_TRACE(name);
        Handle f{GeoDxfOpen(DxfFixture(name).c_str(), GEO_DXF_READ)};
        ASSERT_NE(f.h, nullptr);
        EXPECT_EQ(f.h->mode, GEO_DXF_READ | mode);
        // With a null name this seek goes to the ENTITIES section rather than to a named block.
        ASSERT_TRUE(GeoDxfSeek(f.h, nullptr, GEO_DXF_SEEK_BLOCK));
        GeoDxfEntity* line = GeoDxfReadEntity(f.h, nullptr);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->type, GEO_DXF_LINE);
        EXPECT_STREQ(GeoDxfEntityLayer(line), "RIBS");
        EXPECT_STREQ(f.h->layer.name, "RIBS");
        EXPECT_EQ(GeoDxfEntityColor(line), 1);
        EXPECT_EQ(line->linetypeAbsent, 0);
        EXPECT_DOUBLE_EQ(GeoDxfEntityReal(line, 10), 1.5);
        EXPECT_DOUBLE_EQ(GeoDxfEntityReal(line, 21), 6.5);
        GeoDxfEntityFree(line);
        // The HATCH has no template: passed over and remembered, the LINE after it comes.
        GeoDxfEntity* second = GeoDxfReadEntity(f.h, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->type, GEO_DXF_LINE);
        // Without group 62 the colour reads as -1, and without group 6 linetypeAbsent is set.
        EXPECT_EQ(GeoDxfEntityColor(second), -1);
        EXPECT_EQ(second->linetypeAbsent, 1);
        GeoDxfEntityFree(second);
        // A kind without a template leaves a flag in errors and one entry in skipped, yet it is no
        // read error: the status below is still 0.
        EXPECT_EQ(f.h->errors, GEO_DXF_ERR_NO_TEMPLATE);
        EXPECT_EQ(GeoListCount(f.h->skipped), 1);
        EXPECT_EQ(readTypes(f.h),
                  (std::vector<int>{GEO_DXF_ARC, GEO_DXF_CIRCLE, GEO_DXF_TEXT, GEO_DXF_POLYLINE}));
        EXPECT_EQ(GeoDxfReadEntity(f.h, nullptr), nullptr); // the section stays over
        EXPECT_EQ(GeoDxfReadStatus(f.h), 0);
    }
}

TEST(DxfReader, BinaryTwinGivesTheSameEntities)
{
    TempDir dir;
    const DxfGroups groups = DxfEntitiesFile(sampleEntities());
    for (const std::string& bytes : {DxfAscii(groups), DxfBinary(groups)})
    {
        Handle f{openBytes(dir, bytes)};
        ASSERT_NE(f.h, nullptr);
        ASSERT_TRUE(GeoDxfSeek(f.h, nullptr, GEO_DXF_SEEK_BLOCK));
        GeoDxfEntity* e = GeoDxfReadEntity(f.h, nullptr);
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(GeoDxfEntityString(e, 6), "DASHED");
        EXPECT_EQ(GeoDxfEntityColor(e), 1);
        EXPECT_DOUBLE_EQ(GeoDxfEntityReal(e, 11), 4.5);
        GeoDxfEntityFree(e);
        EXPECT_EQ(readTypes(f.h), (std::vector<int>{GEO_DXF_LINE, GEO_DXF_ARC}));
        EXPECT_EQ(GeoDxfReadStatus(f.h), 0);
    }
}

TEST(DxfReader, SentinelDecidesTheMode)
{
    TempDir dir;
    std::string binary = DxfBinary(DxfEntitiesFile(DxfLine(0, 0, 1, 1)));
    {
        // The inner scope closes the first handle before openBytes writes in.dxf again.
        Handle f{openBytes(dir, binary)};
        ASSERT_NE(f.h, nullptr);
        EXPECT_EQ(f.h->mode, GEO_DXF_READ | GEO_DXF_BINARY);
        // The sentinel is 18 letters and blanks, CR, LF, 0x1A and NUL, 22 bytes in all, so the
        // first group starts at offset 22.
        EXPECT_EQ(f.h->pos, 22u);
    }
    binary[21] = 'x'; // the NUL that ends the sentinel
    Handle f{openBytes(dir, binary)};
    ASSERT_NE(f.h, nullptr);
    EXPECT_EQ(f.h->mode, GEO_DXF_READ | GEO_DXF_ASCII);
    // As ASCII the reading starts at byte 0, where the sentinel's text stands in the place of a
    // group code. The open still succeeds; the error shows only once a group is read.
    EXPECT_EQ(f.h->pos, 0u);
    EXPECT_EQ(GeoDxfReadEntity(f.h, nullptr), nullptr);
    EXPECT_EQ(GeoDxfReadStatus(f.h), GEO_RESULT_READ_ERROR);
}

TEST(DxfReader, CurvesOfTheEntityTypes)
{
    Handle f{GeoDxfOpen(DxfFixture("basic.dxf").c_str(), GEO_DXF_READ)};
    ASSERT_NE(f.h, nullptr);
    ASSERT_TRUE(GeoDxfSeek(f.h, nullptr, GEO_DXF_SEEK_BLOCK));
    GeoList* curves = GeoDxfReadCurves(f.h, nullptr, nullptr);
    ASSERT_NE(curves, nullptr);
    ASSERT_EQ(GeoListCount(curves), 5); // two lines, arc, circle, polyline; no text
    GeoListNode* n = GeoListFirst(curves);
    auto* line = static_cast<GeoCurve*>(GeoNodeData(n));
    EXPECT_EQ(line->type, GEO_LINE);
    auto* ld = static_cast<GeoLineData*>(line->data);
    EXPECT_DOUBLE_EQ(ld->p1.x, 1.5);
    EXPECT_DOUBLE_EQ(ld->p2.y, 6.5);
    n = GeoNodeNext(GeoNodeNext(n));
    auto* arc = static_cast<GeoCurve*>(GeoNodeData(n));
    ASSERT_EQ(arc->type, GEO_ARC);
    // 350 to 10 degrees: a counter-clockwise sweep of 20 degrees.
    auto* ad = static_cast<GeoArcData*>(arc->data);
    // A bulge is the tangent of a quarter of the sweep, so 4 * atan(bulge) gives the sweep back;
    // here the bulge is tan(5 degrees), about 0.0875. The start point lies at 350 degrees on
    // radius 2 about the origin, roughly (1.970, -0.347).
    EXPECT_NEAR(4 * std::atan(ad->bulge), 20 * M_PI / 180, 1e-12);
    EXPECT_NEAR(ad->p1.x, 2 * std::cos(350 * M_PI / 180), 1e-12);
    EXPECT_NEAR(ad->p1.y, 2 * std::sin(350 * M_PI / 180), 1e-12);
    n = GeoNodeNext(n);
    auto* circle = static_cast<GeoCurve*>(GeoNodeData(n));
    EXPECT_EQ(circle->type, GEO_ARC);
    EXPECT_DOUBLE_EQ(circle->end.t, 2);
    n = GeoNodeNext(n);
    auto* poly = static_cast<GeoCurve*>(GeoNodeData(n));
    ASSERT_EQ(poly->type, GEO_POLYLINE);
    const std::vector<GeoVertex> v = verticesOf(poly);
    ASSERT_EQ(v.size(), 4u); // closed: the first vertex again at the end
    EXPECT_DOUBLE_EQ(v[1].bulge, 1.0);
    EXPECT_DOUBLE_EQ(v[2].bulge, -0.5); // the closing segment keeps the last vertex's bulge
    EXPECT_DOUBLE_EQ(v[3].x, 0);
    // The parameter grows by one per segment: four vertices make three segments, so the end is at
    // 3.
    EXPECT_DOUBLE_EQ(poly->end.t, 3);
    freeCurves(curves);
}

// A SOLID stores its corners in zigzag order, so the reader swaps the last two and repeats the
// first to close the outline: (0,0), (2,0), (0,3), (2,3) becomes (0,0), (2,0), (2,3), (0,3),
// (0,0). Taken as stored, the outline would cross itself. 3DFACE and TRACE keep the stored order
// and do not return to the first corner. For SOLID and 3DFACE a fourth corner equal to the third
// adds no vertex.
TEST(DxfReader, SolidAndFaceCornerOrder)
{
    struct Case
    {
        const char* name;
        double x3, y3; // the fourth corner
        std::vector<std::pair<double, double>> expected;
    };
    const Case cases[] = {
        {"SOLID", 2, 3, {{0, 0}, {2, 0}, {2, 3}, {0, 3}, {0, 0}}}, // 10, 11, 13, 12, 10
        {"SOLID", 0, 3, {{0, 0}, {2, 0}, {0, 3}, {0, 0}}},         // third = fourth: a triangle
        {"3DFACE", 2, 3, {{0, 0}, {2, 0}, {0, 3}, {2, 3}}},        {"3DFACE", 0, 3, {{0, 0}, {2, 0}, {0, 3}}},
        {"TRACE", 2, 3, {{0, 0}, {2, 0}, {0, 3}, {2, 3}}},
    };
    TempDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.x3));
        const DxfGroups g{{0, c.name},
                          {8, "0"},
                          {10, "0"},
                          {20, "0"},
                          {11, "2"},
                          {21, "0"},
                          {12, "0"},
                          {22, "3"},
                          {13, std::to_string(c.x3)},
                          {23, std::to_string(c.y3)}};
        Handle f{openBytes(dir, DxfAscii(DxfEntitiesFile(g)))};
        ASSERT_TRUE(GeoDxfSeek(f.h, nullptr, GEO_DXF_SEEK_BLOCK));
        GeoCurve* curve = GeoDxfReadCurve(f.h, nullptr);
        ASSERT_NE(curve, nullptr);
        const std::vector<GeoVertex> v = verticesOf(curve);
        ASSERT_EQ(v.size(), c.expected.size());
        for (size_t i = 0; i < v.size(); ++i)
        {
            EXPECT_DOUBLE_EQ(v[i].x, c.expected[i].first) << i;
            EXPECT_DOUBLE_EQ(v[i].y, c.expected[i].second) << i;
        }
        GeoCurveFree(curve);
    }
}

TEST(DxfReader, FilterOnTypeLayerAndColour)
{
    struct Case
    {
        int mask;
        const char* layer;
        int colour;
        std::vector<int> expected;
    };
    // The type codes are bits that combine into a mask, so -1, with all bits set, excludes no
    // type. An empty layer name means any layer. With colour 3 only the CIRCLE is left, as the
    // other entities have another colour or none.
    const Case cases[] = {
        {GEO_DXF_CURVE_MASK,
         "",
         GEO_DXF_ANY_COLOUR,
         {GEO_DXF_LINE, GEO_DXF_LINE, GEO_DXF_ARC, GEO_DXF_CIRCLE, GEO_DXF_POLYLINE}},
        {GEO_DXF_LINE | GEO_DXF_CIRCLE, "RIBS", GEO_DXF_ANY_COLOUR, {GEO_DXF_LINE, GEO_DXF_CIRCLE}},
        {-1, "", 3, {GEO_DXF_CIRCLE}},
        {-1, "", 256, {}},                             // no entity without group 62 matches a real colour
        {GEO_DXF_TEXT, "rib", GEO_DXF_ANY_COLOUR, {}}, // layer names compare with case
    };
    for (const Case& c : cases)
    {
        Handle f{GeoDxfOpen(DxfFixture("basic.dxf").c_str(), GEO_DXF_READ)};
        ASSERT_TRUE(GeoDxfSeek(f.h, nullptr, GEO_DXF_SEEK_BLOCK));
        GeoDxfFilter* filter = GeoDxfFilterNew(c.mask, c.layer, c.colour);
        EXPECT_EQ(readTypes(f.h, filter), c.expected) << c.mask << " " << c.layer << " " << c.colour;
        GeoDxfFilterFree(filter);
    }
}

TEST(DxfReader, TextWithoutStyleGetsStandard)
{
    Handle f{GeoDxfOpen(DxfFixture("basic.dxf").c_str(), GEO_DXF_READ)};
    ASSERT_TRUE(GeoDxfSeek(f.h, nullptr, GEO_DXF_SEEK_BLOCK));
    // A null layer name restricts nothing, like an empty one. Since the mask holds TEXT alone, the
    // first read goes straight past the entities before it.
    GeoDxfFilter* filter = GeoDxfFilterNew(GEO_DXF_TEXT, nullptr, GEO_DXF_ANY_COLOUR);
    GeoDxfEntity* text = GeoDxfReadEntity(f.h, filter);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(GeoDxfEntityString(text, 1), "Rib 1");
    EXPECT_STREQ(GeoDxfEntityString(text, 7), "STANDARD");
    EXPECT_DOUBLE_EQ(GeoDxfEntityReal(text, 41), 1.0); // width factor defaults to one
    GeoDxfEntityFree(text);
    GeoDxfFilterFree(filter);
}

TEST(DxfReader, SeeksBlocksTablesAndHeader)
{
    Handle f{GeoDxfOpen(DxfFixture("basic.dxf").c_str(), GEO_DXF_READ)};
    ASSERT_NE(f.h, nullptr);
    ASSERT_TRUE(GeoDxfSeek(f.h, "CLAMPS", GEO_DXF_SEEK_BLOCK));
    GeoList* clamps = GeoDxfReadCurves(f.h, nullptr, nullptr);
    ASSERT_NE(clamps, nullptr);
    EXPECT_EQ(GeoListCount(clamps), 2); // its two lines, up to ENDBLK
    freeCurves(clamps);
    // A seek also starts the reading afresh after the end of a block was reached, so one handle
    // can serve several blocks in turn.
    ASSERT_TRUE(GeoDxfSeek(f.h, "MARK", GEO_DXF_SEEK_BLOCK));
    EXPECT_EQ(readTypes(f.h), std::vector<int>{GEO_DXF_CIRCLE});

    const size_t before = f.h->pos;
    // Block names compare with case. A seek that finds nothing leaves pos where it was, so a
    // failed search does not lose the caller's place.
    EXPECT_FALSE(GeoDxfSeek(f.h, "clamps", GEO_DXF_SEEK_BLOCK));
    EXPECT_FALSE(GeoDxfSeek(f.h, "NOTABLE", GEO_DXF_SEEK_TABLE));
    EXPECT_EQ(f.h->pos, before);

    // After the table's group 70 the next group is its first entry.
    ASSERT_TRUE(GeoDxfSeek(f.h, "LAYER", GEO_DXF_SEEK_TABLE));
    const char* rest = reinterpret_cast<const char*>(f.h->data) + f.h->pos;
    // The unread bytes start at data + pos. They are compared as raw text, so the padding of the
    // code to three characters and the LF line ends count: 12 characters reach to the blanks of
    // the next code line.
    EXPECT_EQ(std::string(rest, 12), "  0\nLAYER\n  ");
    ASSERT_TRUE(GeoDxfSeek(f.h, nullptr, GEO_DXF_SEEK_HEADER));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.h->data) + f.h->pos, 12), "  9\n$ACADVER");

    GeoList* loaded = GeoDxfLoadBlockCurves(DxfFixture("basic.dxf").c_str(), "CLAMPS", nullptr, nullptr);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(GeoListCount(loaded), 2);
    freeCurves(loaded);
    EXPECT_EQ(GeoDxfLoadBlockCurves(DxfFixture("basic.dxf").c_str(), "NONE", nullptr, nullptr), nullptr);
    EXPECT_EQ(GeoDxfLoadBlockCurves(DxfFixture("missing.dxf").c_str(), "CLAMPS", nullptr, nullptr), nullptr);
}

TEST(DxfReader, DamagedFilesGiveTheReadError)
{
    const std::string good = DxfAscii(DxfEntitiesFile(DxfLine(0, 0, 1, 1)));
    const std::string body = DxfAscii({{0, "SECTION"}, {2, "ENTITIES"}});
    const std::string binaryLine = DxfBinary(DxfEntitiesFile(DxfLine(0, 0, 1, 1)));
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // The offsets follow from the writers. The sentinel takes 22 bytes, so byte 22 is the first
    // group code, and 0x50 makes it 80. Thirty bytes off the end take ENDSEC and EOF (13), group
    // 31 (9) and the 8 value bytes of group 21, whose code then stands alone. The first 90
    // characters of the polyline hold both vertices and one blank of the code line before SEQEND.
    const Case cases[] = {
        {"cut inside an entity", good.substr(0, good.find(" 21"))},
        {"cut inside a value line", good.substr(0, good.rfind("ENDSEC") + 3)},
        {"code line without a number", body + "  0\nLINE\nten\n1.0\n  0\nENDSEC\n"},
        {"value of 512 characters", body + "  0\nLINE\n  8\n" + std::string(512, 'L') + "\n  0\nENDSEC\n"},
        {"no line end for 600 bytes", body + "  0\nLINE\n  8\n" + std::string(600, 'L')},
        {"no group at all", ""},
        {"binary code of no group kind", binaryLine.substr(0, 22) + "\x50" + binaryLine.substr(23)},
        {"binary cut inside a real", binaryLine.substr(0, binaryLine.size() - 30)},
        {"binary string without end",
         binaryLine.substr(0, 22) + std::string(1, '\0') + std::string(600, 'S')},
        {"sentinel only", binaryLine.substr(0, 22)},
        {"polyline without its end", body + DxfAscii(DxfPolyline({{0, 0}, {1, 1}}, 0)).substr(0, 90)},
    };
    TempDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Handle f{openBytes(dir, c.bytes)};
        // Even an empty file opens; damage is reported while reading, not by GeoDxfOpen.
        ASSERT_NE(f.h, nullptr);
        // The result is not tested, because some of the cases end before an ENTITIES section can
        // be found. The status has to report the damage either way.
        GeoDxfSeek(f.h, nullptr, GEO_DXF_SEEK_BLOCK);
        GeoList* curves = GeoDxfReadCurves(f.h, nullptr, nullptr);
        freeCurves(curves);
        EXPECT_EQ(GeoDxfReadStatus(f.h), GEO_RESULT_READ_ERROR);
        EXPECT_EQ(GeoDxfReadEntity(f.h, nullptr), nullptr);
    }
}

TEST(DxfReader, ValuesAtTheirLimits)
{
    TempDir dir;
    // None of these values is a read error. 511 characters are the longest value taken;
    // DamagedFilesGiveTheReadError has 512 refused. 99999999999 is above 2147483647 and stops
    // there, and text that is no number reads as 0. The last two groups are consumed together with
    // their values, so the ENDSEC after them is still met in step.
    const DxfGroups g{{0, "TEXT"},
                      {8, std::string(40, 'N')}, // names keep 31 characters
                      {1, std::string(511, 'T')},
                      {62, "99999999999"}, // clamped to 32 bits
                      {71, "-7"},
                      {10, " +2.5e1"}, // atof-style leading blanks and sign
                      {20, "junk"},
                      {-3, "negative codes are skipped"},
                      {1500, "and so are codes outside the table"}};
    Handle f{openBytes(dir, DxfAscii(DxfEntitiesFile(g)))};
    ASSERT_TRUE(GeoDxfSeek(f.h, nullptr, GEO_DXF_SEEK_BLOCK));
    GeoDxfEntity* e = GeoDxfReadEntity(f.h, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::string(GeoDxfEntityLayer(e)), std::string(31, 'N'));
    EXPECT_EQ(std::string(GeoDxfEntityString(e, 1)), std::string(511, 'T'));
    EXPECT_EQ(GeoDxfEntityColor(e), 2147483647);
    EXPECT_EQ(GeoDxfEntityInt(e, 71), -7);
    EXPECT_DOUBLE_EQ(GeoDxfEntityReal(e, 10), 25.0);
    EXPECT_DOUBLE_EQ(GeoDxfEntityReal(e, 20), 0.0);
    GeoDxfEntityFree(e);
    EXPECT_EQ(GeoDxfReadStatus(f.h), 0);
}

TEST(DxfReader, HugeStoredCountsAllocateNothing)
{
    // Mesh counts and flags claim millions of vertices; only the two present are read.
    DxfGroups g{{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "16"}, {71, "2000000000"}, {72, "2000000000"}};
    // Each count of 2000000000 fits an int but their product does not, so storage has to follow
    // the VERTEX entities actually read up to SEQEND.
    DxfAppend(g, {{0, "VERTEX"}, {10, "0"}, {20, "0"}, {0, "VERTEX"}, {10, "3"}, {20, "4"}, {0, "SEQEND"}});
    TempDir dir;
    for (bool binary : {false, true})
    {
        const DxfGroups file = DxfEntitiesFile(g);
        // DxfBinary writes 71 and 72 in two bytes, the low half 0x9400 of 2000000000, so the two
        // passes claim different counts. Both must end with the same two vertices.
        Handle f{openBytes(dir, binary ? DxfBinary(file) : DxfAscii(file))};
        ASSERT_TRUE(GeoDxfSeek(f.h, nullptr, GEO_DXF_SEEK_BLOCK));
        GeoCurve* c = GeoDxfReadCurve(f.h, nullptr);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(verticesOf(c).size(), 2u);
        GeoCurveFree(c);
    }
}

TEST(DxfReader, ViewportDataFillsRepeatedSlots)
{
    // The extended data repeats its codes. Each repeat goes into the next slot of that code, and
    // the last argument of the getters picks the slot, counted from 0.
    DxfGroups g{{0, "VIEWPORT"}, {8, "0"},  {10, "1"},      {20, "2"},       {40, "3"},   {41, "4"},
                {69, "2"},       {68, "1"}, {1001, "ACAD"}, {1000, "MVIEW"}, {1002, "{"}, {1070, "16"}};
    // The codes cycle through 1010, 1020 and 1030 while the values run from 0 to 5, so the second
    // 1020 holds 4.
    for (int i = 0; i < 6; ++i)
        g.push_back({1010 + (i % 3) * 10, std::to_string(i)});
    for (int i = 0; i < 7; ++i)
        g.push_back({1040, std::to_string(10 + i)});
    DxfAppend(g, {{1070, "1"}, {1002, "{"}, {1003, "RIBS"}, {1003, "SPARS"}, {1002, "}"}, {1002, "}"}});
    TempDir dir;
    Handle f{openBytes(dir, DxfAscii(DxfEntitiesFile(g)))};
    ASSERT_TRUE(GeoDxfSeek(f.h, nullptr, GEO_DXF_SEEK_BLOCK));
    GeoDxfEntity* e = GeoDxfReadEntity(f.h, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, GEO_DXF_VIEWPORT);
    EXPECT_EQ(GeoDxfEntityInt(e, 69), 2);
    EXPECT_STREQ(GeoDxfEntityString(e, 1001), "ACAD");
    EXPECT_EQ(GeoDxfEntityInt(e, 1070, 0), 16);
    EXPECT_EQ(GeoDxfEntityInt(e, 1070, 1), 1);
    EXPECT_DOUBLE_EQ(GeoDxfEntityReal(e, 1020, 1), 4);
    EXPECT_DOUBLE_EQ(GeoDxfEntityReal(e, 1040, 6), 16);
    // Group 1002 comes four times, two opening and then two closing braces, so slot 3 is the outer
    // closing one.
    EXPECT_STREQ(GeoDxfEntityString(e, 1002, 3), "}");
    // The values of group 1003 end up in the sub list, in file order, as plain strings.
    ASSERT_EQ(GeoListCount(e->sub), 2);
    EXPECT_STREQ(static_cast<const char*>(GeoListFirstData(e->sub)), "RIBS");
    GeoDxfEntityFree(e);
}

TEST(DxfReader, RealsReadExactlyAsStrtod)
{
    // Values that simple digit-by-digit arithmetic can get wrong: 9007199254740993 is 2^53 + 1,
    // which no double holds, 0.30000000000000004 is the double just above 0.3, and others have
    // more digits than a double keeps or a long run of zeros. The last two lack digits on one side
    // of the point.
    const char* texts[] = {"0.1",
                           "-123.456789",
                           "596.100092",
                           "0.30000000000000004",
                           "123456789.12345678",
                           "9007199254740993",
                           "1e5",
                           "-0.0",
                           "12345678901234567890.5",
                           "0.000000000000000000000001",
                           "7.",
                           ".5"};
    DxfGroups g;
    for (const char* t : texts)
        DxfAppend(g, {{0, "POINT"}, {10, t}});
    TempDir dir;
    // The lambda is called on the spot and turns each LF into CR LF, so the second pass checks
    // that the CR does not disturb the number before it.
    for (const std::string& bytes : {DxfAscii(DxfEntitiesFile(g)), [&]
                                     {
                                         std::string crlf; // the same with CR LF line ends
                                         for (char c : DxfAscii(DxfEntitiesFile(g)))
                                             crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
                                         return crlf;
                                     }()})
    {
        Handle f{openBytes(dir, bytes)};
        ASSERT_TRUE(GeoDxfSeek(f.h, nullptr, GEO_DXF_SEEK_BLOCK));
        for (const char* t : texts)
        {
            GeoDxfEntity* e = GeoDxfReadEntity(f.h, nullptr);
            ASSERT_NE(e, nullptr) << t;
            const double expected = std::strtod(t, nullptr);
            EXPECT_EQ(GeoDxfEntityReal(e, 10), expected) << t;
            // -0.0 == 0.0 holds, so the sign of zero needs its own test.
            EXPECT_EQ(std::signbit(GeoDxfEntityReal(e, 10)), std::signbit(expected)) << t;
            GeoDxfEntityFree(e);
        }
    }
}

namespace
{
// A DIMSTYLE entry as other programs write it in R12 files, with the group codes 140-147
// and 170-178, and the 255-escaped codes of extended data.
DxfGroups DimstyleTable()
{
    // A whole TABLES section with one entry, to be stepped over group by group. In a binary file
    // the code alone tells how a value is stored, so one wrong width here would throw off the
    // groups after it.
    DxfGroups g{{0, "SECTION"},  {2, "TABLES"},   {0, "TABLE"}, {2, "DIMSTYLE"}, {70, "1"},
                {0, "DIMSTYLE"}, {2, "STANDARD"}, {70, "0"},    {3, ""},         {4, ""},
                {5, ""},         {6, ""},         {7, ""}};
    for (int code = 40; code <= 48; ++code)
        g.push_back({code, "0.18"});
    for (int code = 140; code <= 147; ++code)
        g.push_back({code, "0.09"});
    for (int code = 71; code <= 78; ++code)
        g.push_back({code, "0"});
    for (int code = 170; code <= 178; ++code)
        g.push_back({code, "1"});
    // 70000 does not fit in 16 bits, so 1071 has to be read as four bytes while 1070 takes two.
    DxfAppend(g, {{1001, "ACAD"}, {1000, "note"}, {1070, "3"}, {1071, "70000"}, {1040, "2.5"}});
    DxfAppend(g, {{0, "ENDTAB"}, {0, "ENDSEC"}});
    return g;
}

// Kinds of later releases, with the groups they carry there (subclass markers, 32-bit
// counts, flags).
DxfGroups LaterKinds()
{
    // Four kinds the reader has no template for. Between them they use strings, reals, integers of
    // 2, 4 and 8 bytes, a single byte (290) and a chunk with its own length (310), so passing over
    // them in a binary file needs the right width for each.
    return {{0, "LWPOLYLINE"},
            {5, "2A"},
            {100, "AcDbEntity"},
            {8, "0"},
            {100, "AcDbPolyline"},
            {90, "2"},
            {70, "1"},
            {43, "0"},
            {10, "0"},
            {20, "0"},
            {10, "1"},
            {20, "1"},
            {0, "ELLIPSE"},
            {100, "AcDbEllipse"},
            {10, "0"},
            {20, "0"},
            {30, "0"},
            {11, "2"},
            {21, "0"},
            {31, "0"},
            {40, "0.5"},
            {41, "0"},
            {42, "6.283185307179586"},
            {0, "SPLINE"},
            {100, "AcDbSpline"},
            {70, "8"},
            {71, "3"},
            {72, "8"},
            {73, "4"},
            {74, "0"},
            {42, "1e-10"},
            {43, "1e-10"},
            {40, "0"},
            {40, "0"},
            {40, "0"},
            {40, "0"},
            {40, "1"},
            {40, "1"},
            {40, "1"},
            {40, "1"},
            {10, "0"},
            {20, "0"},
            {30, "0"},
            {10, "1"},
            {20, "1"},
            {30, "0"},
            {10, "2"},
            {20, "0"},
            {30, "0"},
            {10, "3"},
            {20, "1"},
            {30, "0"},
            {0, "HATCH"},
            {100, "AcDbHatch"},
            {2, "SOLID"},
            {70, "1"},
            {290, "1"},
            {91, "0"},
            {160, "12"},
            {310, "0A0B0C"},
            {330, "1F"},
            {420, "16711680"},
            {440, "0"},
            {370, "-1"}};
}
} // namespace

TEST(DxfReader, BinaryFilesWithEveryGroupCodeRangeRead)
{
    DxfGroups groups{{0, "SECTION"}, {2, "HEADER"},  {9, "$ACADVER"}, {1, "AC1009"}, {9, "$DIMSCALE"},
                     {40, "1"},      {9, "$DIMTIX"}, {70, "0"},       {0, "ENDSEC"}};
    DxfAppend(groups, DimstyleTable());
    DxfAppend(groups, {{0, "SECTION"}, {2, "ENTITIES"}});
    DxfAppend(groups, DxfLine(0, 0, 1, 1));
    // A LINE stands on either side of the later kinds: the second one is found only if the groups
    // between were stepped over by their exact lengths.
    DxfAppend(groups, LaterKinds());
    DxfAppend(groups, DxfLine(2, 2, 3, 3));
    DxfAppend(groups, {{0, "ENDSEC"}, {0, "EOF"}});
    TempDir dir;
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(binary ? "binary" : "ASCII");
        Handle f{openBytes(dir, binary ? DxfBinary(groups) : DxfAscii(groups))};
        ASSERT_NE(f.h, nullptr);
        ASSERT_TRUE(GeoDxfSeek(f.h, "DIMSTYLE", GEO_DXF_SEEK_TABLE));
        ASSERT_TRUE(GeoDxfSeek(f.h, nullptr, GEO_DXF_SEEK_BLOCK));
        EXPECT_EQ(readTypes(f.h), (std::vector<int>{GEO_DXF_LINE, GEO_DXF_LINE}));
        EXPECT_EQ(GeoDxfReadStatus(f.h), 0);
        // The four kinds left out are counted once, however often the section is read.
        EXPECT_EQ(GeoDxfSkippedCount(f.h), 4);
        ASSERT_TRUE(GeoDxfSeek(f.h, nullptr, GEO_DXF_SEEK_BLOCK));
        EXPECT_EQ(readTypes(f.h).size(), 2u);
        EXPECT_EQ(GeoDxfSkippedCount(f.h), 4);
    }
}

TEST(DxfReader, BinaryGroupsOfEachWidthByHand)
{
    // Sentinel; 0 "SECTION"; 2 "ENTITIES"; 0 "LINE"; 8 "0"; 90 as 4 bytes, 290 escaped
    // with one byte, 170 as 2 bytes; 10 20 11 21 as 8 bytes each; 0 "ENDSEC"; 0 "EOF".
    std::string bytes("AutoCAD Binary DXF\r\n\x1a\0", 22);
    auto add = [&](std::initializer_list<int> values)
    {
        for (int v : values)
            bytes += char(v);
    };
    auto text = [&](int code, const char* value)
    {
        bytes += char(code);
        bytes += value;
        bytes += '\0';
    };
    // Copies the double as it lies in memory, which is the file's byte order on a little-endian
    // machine.
    auto real = [&](int code, double v)
    {
        bytes += char(code);
        bytes.append(reinterpret_cast<const char*>(&v), 8);
    };
    text(0, "SECTION");
    text(2, "ENTITIES");
    text(0, "LINE");
    text(8, "0");
    add({90, 0x78, 0x56, 0x34, 0x12});
    // 290 is 0x122: the escape byte, then 0x22 and 0x01, then the one-byte value.
    add({0xFF, 290 & 0xFF, 290 >> 8, 1});
    add({170, 2, 0});
    real(10, 1.5);
    real(20, 2.5);
    real(11, 3.5);
    real(21, 4.5);
    text(0, "ENDSEC");
    text(0, "EOF");
    TempDir dir;
    Handle f{openBytes(dir, bytes)};
    ASSERT_NE(f.h, nullptr);
    ASSERT_TRUE(GeoDxfSeek(f.h, nullptr, GEO_DXF_SEEK_BLOCK));
    GeoDxfEntity* e = GeoDxfReadEntity(f.h, nullptr);
    ASSERT_NE(e, nullptr);
    // Groups 11 and 21 lie behind those of unusual width, so right values here show that each of
    // these was stepped over exactly.
    EXPECT_DOUBLE_EQ(GeoDxfEntityReal(e, 11), 3.5);
    EXPECT_DOUBLE_EQ(GeoDxfEntityReal(e, 21), 4.5);
    GeoDxfEntityFree(e);
    EXPECT_EQ(GeoDxfReadEntity(f.h, nullptr), nullptr);
    EXPECT_EQ(GeoDxfReadStatus(f.h), 0);
}
