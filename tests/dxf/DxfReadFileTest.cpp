// The file reader: header values, tables, blocks, entities by kind, and bad input.
#include "dxf/DxfFile.h"

#include "TempDir.h"

#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{

// Owns one drawing for as long as the scope lasts, so it is freed even when an ASSERT leaves the
// test early. Tests pass h to the reader and look at the result through entities, layer and the
// table functions; a new Store per case keeps the cases apart.
struct Store
{
    HDXF h = DxfCreateDrawing();
    ~Store() { DxfDestroyDrawing(h); }
};

// Groups written as a DXF text: pairs of code and value.
std::string dxf(std::initializer_list<std::pair<int, std::string>> groups)
{
    // Each pair becomes two lines, so {0, "LINE"} gives a line "0" and a line "LINE". A pair can
    // also hold a value that is wrong for its code.
    std::string s;
    for (const auto& [code, value] : groups)
        s += std::to_string(code) + "\n" + value + "\n";
    return s;
}

// The body must end with a line break, or the closing 0 would run on into its last value. No EOF
// is added: callers append it, and the tests of damaged files leave it out.
std::string section(const char* name, const std::string& body)
{
    return "0\nSECTION\n2\n" + std::string(name) + "\n" + body + "0\nENDSEC\n";
}

// Reads from memory into the main list, block 0. Without a vector the progress function stays
// empty; with one, it stores the percentages in the caller's vector while the call runs.
BOOL read(HDXF h, const std::string& bytes, std::vector<int>* progress = nullptr)
{
    DxfProgressFn fn;
    if (progress)
        fn = [progress](int p) { progress->push_back(p); };
    return DxfReadMemory(h, 0, bytes.data(), bytes.size(), fn);
}

// One entity as the store hands it out. The data sits on the heap, so moving an Entity into a
// vector moves a pointer, not the record.
struct Entity
{
    DXF_ENTITY head;
    std::unique_ptr<DXF_ENTITY_DATA> data = std::make_unique<DXF_ENTITY_DATA>();
};

// Collects the entities of a block, or of the main list when block is null. The context carries
// the position from FIRST to the NEXT calls, so one context serves the whole walk, and id 0 ends
// it.
std::vector<Entity> entities(HDXF h, const char* block = nullptr)
{
    std::vector<Entity> out;
    DxfContext ctx;
    Entity e;
    for (int32_t id = DxfFindEntity(h, block, &e.head, e.data.get(), DXF_FIND_FIRST, nullptr, &ctx); id;
         id = DxfFindEntity(h, block, &e.head, e.data.get(), DXF_FIND_NEXT, nullptr, &ctx))
    {
        out.push_back(std::move(e));
        // The move left e without a data buffer, and the NEXT call in the loop header writes
        // through e.data, so a new one has to be there first.
        e = Entity();
    }
    return out;
}

// Looks a layer up by name and returns it by value. A layer that was not found comes back with id
// 0, which the tests use as the sign of absence.
DXF_LAYER layer(HDXF h, const char* name)
{
    DXF_LAYER l{};
    std::snprintf(l.name, sizeof l.name, "%s", name);
    if (!DxfFindTableEntry(h, DXF_TABLE_LAYER, DXF_FIND_BYNAME, &l))
        l.id = 0;
    return l;
}

// The linetype table comes before the layers that name CONTINUOUS, so reading it raises no
// question about a missing linetype. One layer has a negative colour, the other a plot flag of 0
// and a lineweight of 35.
const std::string kTables =
    section("TABLES", "0\nTABLE\n2\nLTYPE\n0\nLTYPE\n2\nCONTINUOUS\n70\n0\n3\nSolid\n72\n65\n73\n0\n40\n0.0\n"
                      "0\nENDTAB\n0\nTABLE\n2\nLAYER\n"
                      "0\nLAYER\n2\nOff\n70\n0\n62\n-5\n6\nCONTINUOUS\n"
                      "0\nLAYER\n2\nHidden\n70\n0\n62\n3\n6\nCONTINUOUS\n290\n0\n370\n35\n"
                      "0\nENDTAB\n");

// Without a TABLES section the first entity on "Walls" creates that layer with colour 7, switched
// on and without a linetype. The circle on "walls" then finds it instead of adding a second one.
TEST(DxfReadFile, OnlyEntitiesMakesLayersOnTheFly)
{
    Store s;
    std::vector<int> progress;
    ASSERT_TRUE(read(s.h,
                     section("ENTITIES", dxf({{0, "LINE"},
                                              {8, "Walls"},
                                              {10, "1"},
                                              {20, "2"},
                                              {11, "3"},
                                              {21, "4"},
                                              {0, "CIRCLE"},
                                              {8, "walls"},
                                              {10, "5"},
                                              {20, "6"},
                                              {40, "2.5"}})) +
                         "0\nEOF\n",
                     &progress));
    const auto es = entities(s.h);
    ASSERT_EQ(es.size(), 2u);
    const DXF_LAYER l = layer(s.h, "WALLS");
    ASSERT_NE(l.id, 0);
    EXPECT_EQ(l.color, 7);
    EXPECT_EQ(l.on, 1);
    EXPECT_EQ(l.ltypeId, 0);
    EXPECT_EQ(DxfTableCount(s.h, DXF_TABLE_LAYER), 1) << "names compare ignoring case";
    EXPECT_EQ(es[0].head.layerId, l.id);
    // The line gives neither colour nor lineweight, so both get their defaults: by layer, and -1.
    EXPECT_EQ(es[0].head.color, DXF_COLOR_BYLAYER);
    EXPECT_EQ(es[0].head.lineweight, -1);
    EXPECT_EQ(es[0].data->line.end.y, 4);
    EXPECT_EQ(es[1].data->circle.radius, 2.5);
    // A percentage is reported when it has changed, not for each group, so the values rise
    // strictly from 0 to 100 with no repeats.
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT(progress[i], progress[i - 1]);
}

// A negative colour number in group 62 means that the layer is off. The store splits it in two: -5
// becomes colour 5 and on = 0.
TEST(DxfReadFile, LayerColoursAndOnFlags)
{
    Store s;
    ASSERT_TRUE(read(s.h, kTables + "0\nEOF\n"));
    const DXF_LAYER off = layer(s.h, "Off"), hidden = layer(s.h, "Hidden");
    EXPECT_EQ(off.color, 5) << "colour -5";
    EXPECT_EQ(off.on, 0);
    EXPECT_EQ(hidden.color, 3);
    // Group 290 is the plot flag: the layer stays on and is not plotted.
    EXPECT_EQ(hidden.on, 1) << "group 290 = 0";
    EXPECT_EQ(hidden.noPlot, 1);
    EXPECT_EQ(off.noPlot, 0);
    EXPECT_EQ(hidden.lineweight, 35);
    DXF_LTYPE t{};
    // For a lookup by id the record is both key and result: the id goes in and the other fields
    // come back filled.
    t.id = hidden.ltypeId;
    ASSERT_NE(DxfFindTableEntry(s.h, DXF_TABLE_LTYPE, DXF_FIND_BYID, &t), 0);
    EXPECT_STREQ(t.name, "CONTINUOUS");
}

// Layer A names a linetype that the file does not define, and B names CONTINUOUS, which the file
// does not define either but the reader supplies. One question is therefore expected, and both
// answers are tried on the same bytes.
TEST(DxfReadFile, MissingLinetypeAsksWhetherToGoOn)
{
    const std::string file = section("TABLES", "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nA\n62\n1\n6\nDOTTY\n0\nLAYER"
                                               "\n2\nB\n62\n2\n6\nCONTINUOUS\n0\nENDTAB\n") +
                             section("ENTITIES", "0\nLINE\n8\nA\n") + "0\nEOF\n";
    for (int answer : {IDYES, IDNO})
    {
        std::vector<std::string> asked;
        // The handler refers to asked and answer, which end with this pass of the loop. It is
        // taken off right after the read, so no later message can reach them.
        SetMessageBoxHandler(
            [&](const CString& text, UINT type)
            {
                asked.emplace_back(text.GetString());
                EXPECT_EQ(type, UINT(MB_YESNO | MB_ICONERROR));
                return answer;
            });
        Store s;
        const BOOL ok = read(s.h, file);
        SetMessageBoxHandler({});
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], "DXF: LineType 'DOTTY' not found.\n\nContinue?");
        // The linetype Continuous is added before the first layer when the file has none.
        DXF_LTYPE cont{};
        // The lookup runs for both answers: a refusal stops the read, but what was added before it
        // stays in the store.
        std::strcpy(cont.name, "continuous");
        EXPECT_NE(DxfFindTableEntry(s.h, DXF_TABLE_LTYPE, DXF_FIND_BYNAME, &cont), 0);
        EXPECT_STREQ(cont.description, "Solid line");
        if (answer == IDYES)
        {
            EXPECT_TRUE(ok);
            // After Yes the layer is kept and falls back to that first linetype, so it never holds
            // an id of 0 or the missing name.
            EXPECT_EQ(layer(s.h, "A").ltypeId, cont.id) << "the store's first linetype";
            EXPECT_NE(layer(s.h, "B").id, 0);
            EXPECT_EQ(entities(s.h).size(), 1u);
        }
        else
        {
            EXPECT_FALSE(ok);
            EXPECT_EQ(layer(s.h, "B").id, 0) << "nothing after the refusal";
            EXPECT_TRUE(entities(s.h).empty());
        }
    }
}

// $LTSCALE is worked into the stored pattern: with 10, the elements 0.5 and -0.25 become 5 and
// -2.5, and the length 0.75 becomes 7.5. The header stands before the tables, so the factor is
// known when the linetype is read.
TEST(DxfReadFile, HeaderScalesLinetypes)
{
    Store s;
    const std::string file =
        section("HEADER", "9\n$ACADVER\n1\nAC1009\n9\n$LTSCALE\n40\n10\n9\n$DIMASZ\n40\n3.5\n") +
        section("TABLES", "0\nTABLE\n2\nLTYPE\n0\nLTYPE\n2\nDASH\n3\n__ "
                          "__\n72\n65\n73\n2\n40\n0.75\n49\n0.5\n49\n-0.25\n0\nENDTAB\n") +
        "0\nEOF\n";
    ASSERT_TRUE(read(s.h, file));
    EXPECT_EQ(DxfHeader(s.h)->ltscale, 10);
    EXPECT_EQ(DxfHeader(s.h)->dimasz, 3.5);
    DXF_LTYPE t{};
    std::strcpy(t.name, "DASH");
    ASSERT_NE(DxfFindTableEntry(s.h, DXF_TABLE_LTYPE, DXF_FIND_BYNAME, &t), 0);
    EXPECT_EQ(t.count, 2);
    EXPECT_EQ(t.elements[0], 5.0);
    EXPECT_EQ(t.elements[1], -2.5);
    EXPECT_EQ(t.length, 7.5);
}

TEST(DxfReadFile, TableEntriesKeepTheirFields)
{
    // Element i has the value i + 1, so the number stored at an index shows which element of the
    // file it came from.
    std::string ltype = "0\nTABLE\n2\nLTYPE\n0\nLTYPE\n2\nMANY\n73\n35\n40\n35\n";
    for (int i = 0; i < 35; ++i)
        ltype += "49\n" + std::to_string(i + 1) + "\n";
    ltype += "0\nENDTAB\n";
    const std::string style =
        "0\nTABLE\n2\nSTYLE\n0\nSTYLE\n2\nNotes\n3\nromans.shx\n70\n0\n40\n2.5\n41\n0.8\n"
        "42\n3\n50\n15\n71\n6\n0\nSTYLE\n2\nNOTES\n0\nENDTAB\n";
    Store s;
    ASSERT_TRUE(read(s.h, section("TABLES", ltype + style) + "0\nEOF\n"));
    DXF_LTYPE t{};
    std::strcpy(t.name, "many");
    ASSERT_NE(DxfFindTableEntry(s.h, DXF_TABLE_LTYPE, DXF_FIND_BYNAME, &t), 0);
    EXPECT_EQ(t.count, 30) << "at most 30 elements";
    // The value 30 at index 29 shows that the first 30 elements were kept and the last five
    // dropped.
    EXPECT_EQ(t.elements[29], 30);
    DXF_STYLE st{};
    std::strcpy(st.name, "notes");
    ASSERT_NE(DxfFindTableEntry(s.h, DXF_TABLE_STYLE, DXF_FIND_BYNAME, &st), 0);
    // These are the values of the first entry. The second "NOTES" has no fields of its own, and
    // the fields checked here show that it did not overwrite them with defaults.
    EXPECT_STREQ(st.font, "romans.shx");
    EXPECT_EQ(st.height, 2.5);
    EXPECT_EQ(st.width, 0.8);
    EXPECT_EQ(st.lastHeight, 3);
    EXPECT_EQ(st.oblique, 15);
    EXPECT_EQ(st.genFlags, 6);
    EXPECT_EQ(DxfTableCount(s.h, DXF_TABLE_STYLE), 1) << "the second name differs only in case";
}

// Both kinds of polyline end up as DXF_POLYLINE with the vertex array reversed. Code that reads
// the store must therefore take the highest index for the file's first vertex.
TEST(DxfReadFile, PolylineArraysHoldTheLastVertexFirst)
{
    Store s;
    ASSERT_TRUE(read(
        s.h, section("ENTITIES",
                     dxf({{0, "LWPOLYLINE"}, {8, "0"},        {90, "3"}, {70, "1"},     {10, "1"},
                          {20, "1"},         {42, "0.5"},     {10, "2"}, {20, "2"},     {10, "3"},
                          {20, "3"},         {0, "POLYLINE"}, {8, "0"},  {66, "1"},     {70, "0"},
                          {0, "VERTEX"},     {10, "1"},       {20, "5"}, {0, "VERTEX"}, {10, "7"},
                          {70, "16"},        {0, "VERTEX"},   {20, "9"}, {42, "1"},     {0, "SEQEND"}})) +
                 "0\nEOF\n"));
    const auto es = entities(s.h);
    ASSERT_EQ(es.size(), 2u);
    const auto& lw = es[0].data->polyline;
    EXPECT_EQ(es[0].head.kind, DXF_POLYLINE);
    ASSERT_EQ(lw.count, 3);
    EXPECT_EQ(lw.vertices[0].x, 3) << "the third vertex first";
    // Group 42 follows the first vertex in the file and belongs to it, so with three vertices the
    // bulge is found at index 2.
    EXPECT_EQ(lw.vertices[2].bulge, 0.5);
    EXPECT_EQ(lw.flags, 1);
    // The file gives (1, 5), then x = 7 with flags 16, then y = 9 with bulge 1. The middle vertex
    // is dropped, but its x is still carried on, so the last one becomes (7, 9) and not (1, 9).
    const auto& pl = es[1].data->polyline;
    ASSERT_EQ(pl.count, 2) << "a vertex with flags 16 is dropped";
    // Coordinates not given repeat the previous vertex's, bulge starts at 0.
    EXPECT_EQ(pl.vertices[0].x, 7);
    EXPECT_EQ(pl.vertices[0].y, 9);
    EXPECT_EQ(pl.vertices[0].bulge, 1);
    EXPECT_EQ(pl.vertices[1].x, 1);
    EXPECT_EQ(pl.vertices[1].bulge, 0);
}

// One file with an entity for each special rule: joined text lines, mirrored extrusions, an
// unknown block name, a face with a hidden edge, a skipped kind, and the reversed arrays of a
// spline. The indices below count the entities that were kept, so everything after HATCH moves up
// by one.
TEST(DxfReadFile, KindsAndTheirFileRules)
{
    Store s;
    const std::string longText(3000, 't');
    ASSERT_TRUE(read(s.h, section("ENTITIES", dxf({{0, "MTEXT"},  {8, "0"},      {3, longText.substr(0, 250)},
                                                   {3, "B"},      {1, longText}, {71, "5"},
                                                   {11, "1"},     {21, "0"},     {50, "30"},
                                                   {0, "ARC"},    {8, "0"},      {10, "2"},
                                                   {20, "0"},     {40, "1"},     {50, "10"},
                                                   {51, "100"},   {230, "-1"},   {0, "INSERT"},
                                                   {8, "0"},      {2, "NOPE"},   {10, "4"},
                                                   {20, "1"},     {230, "-1"},   {50, "20"},
                                                   {0, "3DFACE"}, {8, "0"},      {10, "0"},
                                                   {11, "1"},     {12, "2"},     {13, "3"},
                                                   {70, "1"},     {0, "HATCH"},  {8, "0"},
                                                   {10, "0"},     {0, "TEXT"},   {8, "0"},
                                                   {1, "Hi"},     {72, "2"},     {73, "1"},
                                                   {40, "2.5"},   {0, "SPLINE"}, {8, "0"},
                                                   {71, "3"},     {40, "0"},     {40, "1"},
                                                   {10, "1"},     {20, "2"},     {10, "3"},
                                                   {20, "4"},     {0, "LINE"},   {8, "0"},
                                                   {62, "3"},     {370, "50"},   {39, "2"}})) +
                              "0\nEOF\n"));
    const auto es = entities(s.h);
    ASSERT_EQ(es.size(), 7u) << "HATCH is skipped";
    const auto& mt = es[0].data->text;
    EXPECT_EQ(es[0].head.kind, DXF_MTEXT);
    EXPECT_EQ(std::strlen(mt.text), size_t(250 + 1 + 2047)) << "every group whole, each line cut at 2047";
    EXPECT_EQ(std::string(mt.text, 251), longText.substr(0, 250) + "B") << "groups 3 then 1 in file order";
    // Group 71 = 5 is middle centre: 2 for middle in the high byte, 1 for centre in the low byte.
    // TEXT uses the same layout further down, where 73 = 1 and 72 = 2 give 0x102.
    EXPECT_EQ(mt.align, 0x201);
    EXPECT_EQ(mt.rotation, 30);
    EXPECT_EQ(mt.alignPt.x, 0) << "group 50 after 11 wins";
    const auto& arc = es[1].data->arc;
    // An extrusion of -1 in z mirrors the arc in x, and the reader resolves it at once. The centre
    // 2 becomes -2, each angle a becomes 180 - a, and start and end change places because
    // mirroring reverses the direction: 10 to 100 turns into 80 to 170. The stored extrusion is
    // then 1, so the mirror is not applied twice.
    EXPECT_EQ(arc.centre.x, -2);
    EXPECT_EQ(arc.start, 80);
    EXPECT_EQ(arc.end, 170);
    EXPECT_EQ(es[1].head.extrusion[2], 1);
    const auto& ins = es[2].data->insert;
    // The file has no block NOPE. The insert is kept all the same, with -1 as the mark of an
    // unresolved name.
    EXPECT_EQ(ins.blockId, -1);
    EXPECT_EQ(ins.insert.x, -4);
    // An insert is mirrored through its scale: x changes sign, the x scale becomes -1, and the
    // rotation turns from 20 to -20.
    EXPECT_EQ(ins.scale[0], -1);
    EXPECT_EQ(ins.scale[1], 1);
    EXPECT_EQ(ins.rotation, -20);
    EXPECT_EQ(es[3].data->polyline.count, 3) << "a 3DFACE with hidden edges keeps three corners";
    // The corners have x = 0, 1, 2 and 3. The fourth is left out and the array is reversed, so
    // index 0 holds the third corner.
    EXPECT_EQ(es[3].data->polyline.vertices[0].x, 2);
    EXPECT_EQ(es[4].data->text.align, 0x102);
    EXPECT_STREQ(es[4].data->text.text, "Hi");
    const auto& sp = es[5].data->spline;
    ASSERT_EQ(sp.ctrlCount, 2);
    EXPECT_EQ(sp.ctrl[0].x, 3);
    EXPECT_EQ(sp.ctrl[0].y, 4);
    ASSERT_EQ(sp.knotCount, 2);
    // Knots are stored last first like the control points, so index 0 holds the 1 that came second
    // in the file.
    EXPECT_EQ(sp.knots[0], 1);
    EXPECT_EQ(sp.degree, 3);
    // The file gives no fit tolerance; this is the default.
    EXPECT_EQ(sp.fitTol, 1e-7);
    EXPECT_EQ(es[6].head.color, 3);
    EXPECT_EQ(es[6].head.lineweight, 50);
    EXPECT_EQ(es[6].head.thickness, 2);
}

// A dimension style holds the full set of variables, and a dimension holds just those it
// overrides, with a set flag for each. The test follows one style and one dimension with overrides
// from the file into both records.
TEST(DxfReadFile, DimensionStylesAndOverrides)
{
    const std::string dimstyle = "0\nTABLE\n2\nDIMSTYLE\n0\nDIMSTYLE\n2\nISO\n41\n2.5\n171\n3\n0\nENDTAB\n";
    const std::string style = "0\nTABLE\n2\nSTYLE\n0\nSTYLE\n2\nStandard\n3\narial.ttf\n0\nENDTAB\n";
    // The overrides come after DSTYLE as pairs between braces: a 1070 with the variable's group
    // code, then its value. So 41 goes with 3.5, 75 with 7 and 3 with "mm". A 1070 can be either a
    // code or a value, and its place in the sequence decides which.
    const std::string dim = section("ENTITIES", dxf({{0, "DIMENSION"},
                                                     {8, "0"},
                                                     {2, "*D12"},
                                                     {3, "ISO"},
                                                     {70, "1"},
                                                     {13, "1"},
                                                     {1001, "ACAD"},
                                                     {1000, "DSTYLE"},
                                                     {1002, "{"},
                                                     {1070, "41"},
                                                     {1040, "3.5"},
                                                     {1070, "75"},
                                                     {1070, "7"},
                                                     {1070, "3"},
                                                     {1000, "mm"},
                                                     {1002, "}"}}));
    {
        Store s;
        ASSERT_TRUE(read(s.h, section("TABLES", dimstyle) + "0\nEOF\n"));
        EXPECT_EQ(DxfTableCount(s.h, DXF_TABLE_DIMSTYLE), 1) << "kept without a text style STANDARD";
    }
    Store s;
    ASSERT_TRUE(read(s.h, section("TABLES", style + dimstyle) + dim + "0\nEOF\n"));
    ASSERT_EQ(DxfTableCount(s.h, DXF_TABLE_DIMSTYLE), 1);
    auto ds = std::make_unique<DXF_DIMSTYLE>();
    std::strcpy(ds->name, "iso");
    ASSERT_NE(DxfFindTableEntry(s.h, DXF_TABLE_DIMSTYLE, DXF_FIND_BYNAME, ds.get()), 0);
    // The reals are indexed from group 40, so index 1 is group 41, and index 0 keeps its default
    // because the file leaves 40 out.
    EXPECT_EQ(ds->reals[1], 2.5);
    EXPECT_EQ(ds->reals[0], 1.0) << "default of 40";
    EXPECT_EQ(ds->ints[6], 3) << "171";
    // 46 is the character code of the full stop.
    EXPECT_EQ(ds->ints[18], 46) << "278 defaults to '.'";
    EXPECT_STREQ(ds->texts[3], "CLOSEDFILLED");
    EXPECT_STREQ(ds->texts[2], "") << "group 5 is not kept";
    const auto es = entities(s.h);
    ASSERT_EQ(es.size(), 1u);
    const auto& d = es[0].data->dimension;
    EXPECT_EQ(d.dimstyleId, ds->id);
    EXPECT_EQ(d.vars.reals[1], 3.5);
    EXPECT_EQ(d.vars.realSet[1], 1);
    // A flag of 0 means that the dimension does not override group 40; a reader of the record has
    // to take the value from the style instead.
    EXPECT_EQ(d.vars.realSet[0], 0);
    EXPECT_EQ(d.vars.ints[2], 1) << "75 stored as 1 when positive";
    EXPECT_EQ(d.vars.intSet[2], 1);
    EXPECT_STREQ(d.vars.texts[0], "mm");
    // The file's name *D12 lifts the counter to 12, so the next free number is 13. The dimension
    // gets a block of its own under that number rather than keeping the file's name.
    EXPECT_EQ(DxfLastAnonymous(s.h), 13) << "raised to 12 by the name, then the dimension's own block";
    EXPECT_STREQ(d.blockName, "*D13");
}

// The file has an empty block, a block with a line and a circle, and a third whose name differs
// from the second just in case. The third is refused, and its line must not end up in the first
// "Part" or in the main list, so the counts of both are checked.
TEST(DxfReadFile, BlocksTakeTheirEntities)
{
    Store s;
    const std::string file =
        section("BLOCKS", dxf({{0, "BLOCK"}, {8, "0"},      {2, "Empty"}, {70, "0"}, {10, "0"},
                               {20, "0"},    {0, "ENDBLK"}, {0, "BLOCK"}, {8, "0"},  {2, "Part"},
                               {3, "Part"},  {70, "2"},     {10, "5"},    {20, "6"}, {0, "LINE"},
                               {8, "0"},     {0, "CIRCLE"}, {8, "0"},     {40, "1"}, {0, "ENDBLK"},
                               {0, "BLOCK"}, {2, "PART"},   {0, "LINE"},  {8, "0"},  {0, "ENDBLK"}})) +
        section("ENTITIES", dxf({{0, "INSERT"}, {8, "0"}, {2, "part"}})) + "0\nEOF\n";
    ASSERT_TRUE(read(s.h, file));
    // "Empty" counts although it holds no entities.
    ASSERT_EQ(DxfBlockCount(s.h), 2);
    DXF_BLOCK b{};
    std::strcpy(b.name, "Part");
    ASSERT_NE(DxfFindBlock(s.h, DXF_FIND_BYNAME, &b), 0);
    EXPECT_EQ(b.entityCount, 2) << "the refused second PART keeps its line to itself";
    EXPECT_EQ(b.base[1], 6);
    EXPECT_EQ(b.flags, 2);
    const auto inBlock = entities(s.h, "Part");
    ASSERT_EQ(inBlock.size(), 2u);
    EXPECT_EQ(inBlock[0].head.blockMember, 1);
    const auto es = entities(s.h);
    ASSERT_EQ(es.size(), 1u);
    // The insert spells the name "part" and still finds the block, since block names also compare
    // without case.
    EXPECT_EQ(es[0].data->insert.blockId, b.id);
    EXPECT_EQ(es[0].head.blockMember, 0);
}

// With a block id the ENTITIES section is read into that block, and the main list stays empty.
TEST(DxfReadFile, EntitiesIntoAGivenBlock)
{
    Store s;
    DXF_BLOCK b{};
    std::strcpy(b.name, "Target");
    const int32_t id = DxfAddBlock(s.h, &b);
    const std::string file = section("ENTITIES", "0\nPOINT\n8\n0\n10\n1\n") + "0\nEOF\n";
    ASSERT_TRUE(DxfReadMemory(s.h, id, file.data(), file.size()));
    EXPECT_EQ(DxfEntityCount(s.h, id), 1);
    EXPECT_EQ(DxfEntityCount(s.h, 0), 0);
}

TEST(DxfReadFile, ReadsAFileFromDiskAndRefusesAMissingOne)
{
    TempDir dir;
    WriteWholeFile(dir.file("a.dxf"),
                   section("ENTITIES", "0\r\nPOINT\r\n8\r\n0\r\n10\r\n1\r\n") + "0\r\nEOF\r\n");
    Store s;
    EXPECT_TRUE(DxfReadFile(s.h, 0, dir.file("a.dxf").c_str(), DxfProgressFn()));
    EXPECT_EQ(DxfEntityCount(s.h, 0), 1);
    int shown = 0;
    // Counts the messages and answers OK; the comma expression returns its last value. A missing
    // file has to give exactly one message together with the failed result.
    SetMessageBoxHandler([&](const CString&, UINT) { return ++shown, IDOK; });
    EXPECT_FALSE(DxfReadFile(s.h, 0, dir.file("missing.dxf").c_str(), DxfProgressFn()));
    SetMessageBoxHandler({});
    EXPECT_EQ(shown, 1);
    // A null drawing is refused as well, even though the file itself can be read.
    EXPECT_FALSE(DxfReadFile(nullptr, 0, dir.file("a.dxf").c_str(), DxfProgressFn()));
}

// Opening a pipe for reading normally waits until something opens it for writing, which never
// happens here. A reader that opened the path without care would hang the test instead of failing
// it.
TEST(DxfReadFile, PipesAreRefusedWithoutBlocking)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe.dxf").c_str(), 0600), 0);
    Store s;
    int shown = 0;
    SetMessageBoxHandler([&](const CString&, UINT) { return ++shown, IDOK; });
    EXPECT_FALSE(DxfReadFile(s.h, 0, dir.file("pipe.dxf").c_str(), DxfProgressFn()));
    SetMessageBoxHandler({});
    EXPECT_EQ(shown, 1);
}

// The limit is 1e12 in size, and the limit itself is still read: 1e12 stays, 1.5e12 becomes 0.
// Values that are not finite also become 0, so no later calculation meets them.
TEST(DxfReadFile, RealsBeyondAnyDrawingReadAsZero)
{
    struct Case
    {
        const char* text;
        double value;
    } cases[] = {{"1e12", 1e12},
                 {"-999999999999", -999999999999.0},
                 {"1.5e12", 0},
                 {"-1e300", 0},
                 {"123456789012345678901234", 0},
                 {"nan", 0},
                 {"inf", 0},
                 {"2.5", 2.5}};
    for (const Case& c : cases)
        EXPECT_EQ(DxfToReal(c.text), c.value) << c.text;
    // A line with one end far beyond: read like a line with a non-finite end.
    Store s;
    ASSERT_TRUE(read(s.h, section("ENTITIES", "0\nLINE\n8\n0\n10\n1e200\n20\n2\n11\n3\n21\n4\n")));
    std::vector<Entity> e = entities(s.h);
    ASSERT_EQ(e.size(), 1u);
    // Just the coordinate beyond the limit is replaced. The y of the same point keeps its 2, and
    // the line stays in the drawing.
    EXPECT_EQ(e[0].data->line.start.x, 0.0);
    EXPECT_EQ(e[0].data->line.start.y, 2.0);
}

TEST(DxfReadFile, BinaryFilesGoThroughTheKernelsGroupReader)
{
    // HOLLAM_FIXTURES must be set to the fixture directory before the test runs, because a
    // std::string cannot be made from a null pointer.
    const std::string fixtures = std::getenv("HOLLAM_FIXTURES");
    // The same drawing in both forms: the text version serves as the reference, and the entities
    // are compared pairwise in file order.
    Store ascii, binary;
    ASSERT_TRUE(DxfReadFile(ascii.h, 0, (fixtures + "/dxf/basic.dxf").c_str(), DxfProgressFn()));
    ASSERT_TRUE(DxfReadFile(binary.h, 0, (fixtures + "/dxf/basic_binary.dxf").c_str(), DxfProgressFn()));
    const auto a = entities(ascii.h), b = entities(binary.h);
    ASSERT_FALSE(b.empty());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
    {
        EXPECT_EQ(a[i].head.kind, b[i].head.kind) << i;
        EXPECT_EQ(a[i].head.color, b[i].head.color) << i;
    }
    // A binary file cut short: what was read stays, the read fails with a message.
    std::string bytes = ReadWholeFile(fixtures + "/dxf/basic_binary.dxf");
    // Half of the file with one stray byte at its end, so the data breaks off in the middle.
    // Unlike damaged text, which reads as far as it goes and succeeds, this has to report failure
    // with one message.
    bytes.resize(bytes.size() / 2);
    bytes.push_back('\xfe');
    TempDir dir;
    WriteWholeFile(dir.file("cut.dxf"), bytes);
    std::vector<std::string> shown;
    SetMessageBoxHandler(
        [&](const CString& text, UINT)
        {
            shown.emplace_back(text.GetString());
            return IDOK;
        });
    Store cut;
    EXPECT_FALSE(DxfReadFile(cut.h, 0, dir.file("cut.dxf").c_str(), DxfProgressFn()));
    SetMessageBoxHandler({});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("binary DXF"), std::string::npos);
}

// Damaged and hostile files read what they can and end.
TEST(DxfReadFile, BadInputNeverCrashesOrHangs)
{
    // One line in a section that has no EOF after it; several of the cases are built from it.
    const std::string good = section("ENTITIES", "0\nLINE\n8\n0\n10\n1\n20\n2\n11\n3\n21\n4\n");
    // Each case pairs damaged bytes with the number of entities expected in the main list. The row
    // with NUL bytes gives its length explicitly, because a string built from the bare literal
    // would end at the first NUL.
    struct Case
    {
        const char* what;
        std::string bytes;
        int entities; // -1: any
    } cases[] = {
        {"missing EOF", good, 1},
        {"cut inside a group", good.substr(0, good.size() - 9), 1},
        {"file without sections", "999\ncomment\n", 0},
        {"empty file", "", 0},
        {"code that is not a number", section("ENTITIES", "0\nLINE\nxx\n0\n10\n1\n"), -1},
        {"NUL bytes", std::string("0\nSECTION\n2\nENTITIES\n0\nLI\0NE\n0\nLINE\n8\n\0\0\n", 41), -1},
        {"line of a megabyte", section("ENTITIES", "0\nTEXT\n8\n0\n1\n" + std::string(1 << 20, 'm') + "\n"),
         1},
        {"1e308 coordinates", section("ENTITIES", "0\nLINE\n8\n0\n10\n1e308\n20\n-1e308\n11\n1e999\n"), 1},
        {"counts that run past the end", section("ENTITIES", "0\nLWPOLYLINE\n8\n0\n90\n2000000000\n10\n1\n"),
         1},
        {"spline with huge counts", section("ENTITIES", "0\nSPLINE\n8\n0\n72\n2147483647\n73\n99999999\n"),
         1},
        {"huge anonymous number", section("ENTITIES", "0\nDIMENSION\n8\n0\n2\n*D99999999999999999999999\n"),
         1},
        {"ENDBLK and ENDSEC out of place", "0\nENDBLK\n0\nENDSEC\n" + good + "0\nENDBLK\n", 1},
        {"blocks without ENDBLK", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nX\n0\nLINE\n8\n0\n", 0},
        {"tables cut short", "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\n", 0},
        {"POLYLINE without SEQEND", section("ENTITIES", "0\nPOLYLINE\n8\n0\n0\nVERTEX\n10\n1\n"), 1},
        {"layer colour out of range",
         section("TABLES", "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nX\n62\n-99999999999\n6\nC\n"), 0},
    };
    // Answers Yes to whatever is asked, so a layer with an unknown linetype, as in the last row,
    // does not stop the read. The handler stays in place for the prefixes and the random damage
    // further down and is taken off at the end.
    SetMessageBoxHandler([](const CString&, UINT) { return IDYES; });
    for (const Case& c : cases)
    {
        Store s;
        // Damaged text is not a failure: the read returns TRUE even for an empty file.
        EXPECT_TRUE(read(s.h, c.bytes)) << c.what;
        if (c.entities >= 0)
        {
            EXPECT_EQ(DxfEntityCount(s.h, 0), c.entities) << c.what;
        }
        for (const Entity& e : entities(s.h))
        {
            if (e.head.kind == DXF_LINE)
            {
                // The row with 1e999 would be infinite as a double; the limit on reals turns it
                // into 0 before it is stored.
                EXPECT_TRUE(std::isfinite(e.data->line.end.x)) << c.what;
            }
        }
    }
    // A file with every kind, cut at every length: each prefix reads what it holds.
    const std::string kinds =
        section("TABLES", "0\nTABLE\n2\nSTYLE\n0\nSTYLE\n2\nSTANDARD\n0\nENDTAB\n0\nTABLE\n2\nDIMSTYLE\n0\n"
                          "DIMSTYLE\n2\nISO\n0\nENDTAB\n") +
        section("BLOCKS", "0\nBLOCK\n2\nB\n0\nPOINT\n8\n0\n0\nENDBLK\n") +
        section("ENTITIES", "0\nLINE\n8\n0\n10\n1\n0\nPOINT\n8\n0\n0\nCIRCLE\n8\n0\n40\n1\n0\nELLIPSE\n8\n0\n"
                            "0\nTEXT\n8\n0\n1\nT\n0\nMTEXT\n8\n0\n3\nA\n1\nB\n0\nARC\n8\n0\n0\nSOLID\n8\n0\n"
                            "0\nINSERT\n8\n0\n2\nB\n0\nPOLYLINE\n8\n0\n0\nVERTEX\n10\n1\n0\nSEQEND\n"
                            "0\nLWPOLYLINE\n8\n0\n10\n1\n20\n2\n0\n3DFACE\n8\n0\n0\nLEADER\n8\n0\n10\n1\n"
                            "0\nSPLINE\n8\n0\n10\n1\n40\n0\n0\nDIMENSION\n8\n0\n3\nISO\n1000\nDSTYLE\n1070\n"
                            "41\n1040\n2\n") +
        "0\nEOF\n";
    {
        Store whole;
        ASSERT_TRUE(read(whole.h, kinds));
        // The ENTITIES section lists 15 entities. VERTEX and SEQEND belong to their polyline, and
        // the point inside block B counts for the block, so neither adds to the number.
        EXPECT_EQ(DxfEntityCount(whole.h, 0), 15);
    }
    int last = 0;
    // Both ends are included: length 0 is the empty file and the last length is the whole one.
    for (size_t n = 0; n <= kinds.size(); ++n)
    {
        Store s;
        EXPECT_TRUE(read(s.h, kinds.substr(0, n))) << n;
        const int count = DxfEntityCount(s.h, 0);
        // Compared with the prefix one byte shorter, not with the highest count so far. One byte
        // more can complete a group and change what the last entity is, so a drop of one is
        // allowed.
        EXPECT_GE(count, last - 1) << "a longer prefix loses at most the entity it cut, at " << n;
        last = count;
    }
    // Every prefix of a real file reads without harm.
    const std::string fixtures = std::getenv("HOLLAM_FIXTURES");
    const std::string real = ReadWholeFile(fixtures + "/dxf/releases/ezdxf_R2000.dxf");
    ASSERT_FALSE(real.empty());
    // A fixed seed gives the same damage on each run, so a failure can be repeated.
    std::mt19937 rng(17);
    for (int i = 0; i < 60; ++i)
    {
        // A random prefix with up to five bytes overwritten. The loop checks for an empty prefix
        // because the index is taken modulo its size.
        std::string bytes = real.substr(0, rng() % real.size());
        for (int k = 0; k < 5 && !bytes.empty(); ++k)
            bytes[rng() % bytes.size()] = char(rng());
        Store s;
        // The result is ignored on purpose: such input may be refused or read, and the test just
        // needs the call to return.
        read(s.h, bytes);
    }
    SetMessageBoxHandler({});
}

} // namespace

#include "core/ModelProgress.h"

namespace
{

// Reading and writing both report to a model progress in percent, with 100 as the total. The file
// is written and read from disk, and the store must still hold its 50 points after it was saved.
TEST(DxfReadFile, ProgressGoesToTheModelProgress)
{
    TempDir dir;
    std::string body;
    for (int i = 0; i < 50; ++i)
        body += "0\nPOINT\n8\n0\n10\n" + std::to_string(i) + "\n";
    WriteWholeFile(dir.file("p.dxf"), section("ENTITIES", body) + "0\nEOF\n");
    // Starts at -1 so that a first report of 0 counts as growth. Step checks the order as the
    // reports arrive and returns true so that the work goes on.
    struct Recorder : CModelProgress
    {
        long long done = -1, total = -1;
        bool Step(long long d, long long t) override
        {
            EXPECT_GE(d, done) << "the percentage only grows";
            done = d;
            total = t;
            return true;
        }
    } progress;
    Store s;
    EXPECT_TRUE(DxfReadFile(s.h, 0, dir.file("p.dxf").c_str(), &progress));
    EXPECT_EQ(progress.done, 100);
    EXPECT_EQ(progress.total, 100);
    // Writing counts from the start again. With the 100 of the read still in place, its first
    // report would fail the check in Step.
    progress.done = -1;
    EXPECT_TRUE(DxfWriteFile(s.h, dir.file("q.dxf").c_str(), &progress));
    EXPECT_EQ(progress.done, 100);
    EXPECT_EQ(DxfEntityCount(s.h, 0), 50);
}

} // namespace

namespace
{

// A file as a common CAD program writes one: many texts, inserts and dimensions.
std::string TextHeavyFile(int n)
{
    std::string f = "  0\nSECTION\n  2\nENTITIES\n";
    char buf[512];
    for (int i = 0; i < n; ++i)
    {
        // The handles are 0x100 + 4 i plus 0 to 3, one for each kind, so no two entities share
        // one: for i = 4 they run from 110 to 113 in hexadecimal. The subclass markers and owner
        // handles add bytes to the file that the store has no need to keep.
        std::snprintf(
            buf, sizeof buf,
            "  0\nTEXT\n  5\n%X\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbText\n 10\n%d.25\n 20\n%d.5\n"
            " 30\n0.0\n 40\n2.5\n  1\nPART %d\n100\nAcDbText\n",
            0x100 + 4 * i, i % 1000, i / 1000, i);
        f += buf;
        std::snprintf(
            buf, sizeof buf,
            "  0\nINSERT\n  5\n%X\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n  2\nMARK\n"
            " 10\n%d.0\n 20\n%d.0\n 30\n0.0\n",
            0x101 + 4 * i, i % 1000, i / 1000);
        f += buf;
        // One step in four also writes an MTEXT and a DIMENSION, so 20000 steps give 20000 texts
        // and inserts each and 5000 of the other two each.
        if (i % 4 == 0)
        {
            std::snprintf(
                buf, sizeof buf,
                "  0\nMTEXT\n  5\n%X\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbMText\n 10\n%d.0\n"
                " 20\n%d.0\n 30\n0.0\n 40\n2.5\n 41\n40.0\n 71\n1\n 72\n5\n  1\n{\\fArial|b0;Note %d}\n"
                "  7\nStandard\n",
                0x102 + 4 * i, i % 1000, i / 1000, i);
            f += buf;
            // Each dimension names an anonymous block *D with a number of its own, which adds many
            // different short names to the store.
            std::snprintf(
                buf, sizeof buf,
                "  0\nDIMENSION\n  5\n%X\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbDimension\n  2\n*D%d\n"
                " 10\n%d.0\n 20\n5.0\n 30\n0.0\n 11\n%d.5\n 21\n6.0\n 31\n0.0\n 70\n32\n  3\nISO-25\n"
                "100\nAcDbAlignedDimension\n 13\n%d.0\n 23\n0.0\n 33\n0.0\n 14\n%d.0\n 24\n0.0\n 34\n0.0\n"
                "100\nAcDbRotatedDimension\n",
                0x103 + 4 * i, i + 1, i % 1000, i % 1000, i % 1000, i % 1000 + 10);
            f += buf;
        }
    }
    // Closes the section and the file, so the reader takes the normal way to its end.
    f += "  0\nENDSEC\n  0\nEOF\n";
    return f;
}

} // namespace

// The store of a file of texts, inserts and dimensions takes at most four times the file's
// bytes: their texts and names are kept at their length, not at their fields' size.
TEST(DxfStore, AFileOfTextsTakesAtMostFourTimesItsSize)
{
    // Large enough that the fixed cost of an empty store hardly counts in the ratio.
    const std::string file = TextHeavyFile(20000);
    Store s;
    ASSERT_TRUE(DxfReadMemory(s.h, 0, file.data(), file.size()));
    // No block MARK is defined, but the inserts stay in the store and are counted.
    EXPECT_EQ(DxfEntityCount(s.h, 0), 20000 * 2 + 5000 * 2);
    // The size is taken right after the read, before the lookup below asks the store for anything.
    const size_t bytes = DxfStoreBytes(s.h);
    EXPECT_LE(bytes, 4 * file.size()) << bytes << " bytes for a file of " << file.size();
    DXF_ENTITY head;
    auto out = std::make_unique<DXF_ENTITY_DATA>();
    ASSERT_NE(DxfFindEntity(s.h, nullptr, &head, out.get(), DXF_FIND_FIRST), 0);
    // The compact form must still give back the whole text, so the first entity is read out as a
    // check.
    EXPECT_STREQ(out->text.text, "PART 0");
}
