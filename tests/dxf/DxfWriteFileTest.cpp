// The file writer: the whole-file layout, the groups of each kind, and a read back.
#include "dxf/DxfFile.h"

#include "TempDir.h"

#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Builds small drawings in memory, saves them with DxfWriteFile and checks the text that comes
// out. A test fills a store with table entries and entities, write saves it to a temporary folder
// and returns the bytes, entityGroups turns the entities section into "code=value" strings, and
// contains looks for a run of them. Table entries go in before whatever refers to them, because
// layers, entities and dimension styles hold the ids handed back. The last test starts from sample
// files instead and compares the counts by kind after a second read.
struct Store
{
    // Owned by the struct, which must not be copied: a copy would hold the same handle and destroy
    // it a second time.
    HDXF h = DxfCreateDrawing();
    ~Store() { DxfDestroyDrawing(h); }
};

// The default colour and lineweight are the values for which the tests expect no group 62 and no
// group 370.
DXF_ENTITY headOf(int16_t kind, int32_t layer, int16_t color = DXF_COLOR_BYLAYER, int16_t lineweight = -1)
{
    DXF_ENTITY e{};
    e.kind = kind;
    e.layerId = layer;
    e.color = color;
    e.lineweight = lineweight;
    e.extrusion[2] = 1;
    return e;
}

// The groups of the ENTITIES section of a written file, as "code=value" lines.
std::vector<std::string> entityGroups(const std::string& file)
{
    std::vector<std::string> out;
    const size_t at = file.find("ENTITIES\r\n");
    if (at == std::string::npos)
        return out;
    size_t p = at + 10;
    for (;;)
    {
        // A group is two lines, the code up to a and the value from a + 2 up to b. With
        // "8\r\nWalls\r\n" at p, a is p + 1, b is p + 8 and the result is "8=Walls". If a is npos,
        // a + 2 wraps round to 1 and b may still be found, so both are tested before either is
        // used.
        const size_t a = file.find("\r\n", p);
        const size_t b = file.find("\r\n", a + 2);
        if (a == std::string::npos || b == std::string::npos)
            break;
        std::string group = file.substr(p, a - p) + "=" + file.substr(a + 2, b - a - 2);
        p = b + 2;
        if (group == "0=ENDSEC")
            break;
        out.push_back(group);
    }
    return out;
}

// The file is read back while dir is still in scope. A failed write is reported with EXPECT_TRUE,
// since the fatal ASSERT form cannot be used in a function that returns a value; the caller then
// goes on with whatever was read.
std::string write(HDXF h, std::vector<int>* progress = nullptr)
{
    TempDir dir;
    DxfProgressFn fn;
    if (progress)
        fn = [progress](int p) { progress->push_back(p); };
    EXPECT_TRUE(DxfWriteFile(h, dir.file("out.dxf").c_str(), fn));
    return ReadWholeFile(dir.file("out.dxf"));
}

// Matches run only as consecutive groups, so a list also proves what is absent: "8=Walls" directly
// followed by "370=35" shows that no 62 or 6 stands between them.
bool contains(const std::vector<std::string>& groups, const std::vector<std::string>& run)
{
    // Adding to i, rather than subtracting the sizes, avoids an unsigned wrap when run is the
    // longer list.
    for (size_t i = 0; i + run.size() <= groups.size(); ++i)
        if (std::equal(run.begin(), run.end(), groups.begin() + long(i)))
            return true;
    return false;
}

TEST(DxfWriteFile, EmptyStoreMatchesTheHandWrittenFile)
{
    Store s;
    const std::string golden =
        ReadWholeFile(std::string(std::getenv("HOLLAM_FIXTURES")) + "/dxf/empty_store.dxf");
    // Without this check a missing fixture and a failed write could both give an empty string and
    // compare equal.
    ASSERT_FALSE(golden.empty());
    std::vector<int> progress;
    EXPECT_EQ(write(s.h, &progress), golden);
    EXPECT_EQ(progress, (std::vector<int>{0, 100}));
    EXPECT_FALSE(DxfWriteFile(s.h, nullptr, DxfProgressFn()));
    // A file that cannot be created: the writer's message, nothing written, FALSE.
    std::vector<std::string> shown;
    // The handler holds shown by reference, so it has to be taken off again before the test
    // returns.
    SetMessageBoxHandler(
        [&](const CString& text, UINT)
        {
            shown.emplace_back(text.GetString());
            return IDOK;
        });
    EXPECT_FALSE(DxfWriteFile(s.h, "/nonexistent/dir/out.dxf", DxfProgressFn()));
    SetMessageBoxHandler({});
    EXPECT_EQ(shown, (std::vector<std::string>{"Cannot write file  /nonexistent/dir/out.dxf"}));
    EXPECT_FALSE(DxfWriteFile(nullptr, "/tmp/x.dxf", DxfProgressFn()));
}

struct Fixture
{
    Store s;
    int32_t dashed, layer, style;
    Fixture()
    {
        DXF_LTYPE t{};
        std::strcpy(t.name, "DASHED");
        t.count = 2;
        t.elements[0] = 0.5;
        t.elements[1] = -0.25;
        // One pattern is as long as its elements without their signs, 0.5 + 0.25 = 0.75.
        t.length = 0.75;
        dashed = DxfAddTableEntry(s.h, DXF_TABLE_LTYPE, &t);
        DXF_LAYER l{};
        std::strcpy(l.name, "Walls");
        l.color = 5;
        l.on = 1;
        l.ltypeId = dashed;
        layer = DxfAddTableEntry(s.h, DXF_TABLE_LAYER, &l);
        DXF_STYLE st{};
        std::strcpy(st.name, "Standard");
        st.width = 1;
        style = DxfAddTableEntry(s.h, DXF_TABLE_STYLE, &st);
    }
    // Adds to the drawing itself, owner 0, where a block's id would put the entity in that block.
    // The data pointer is untyped and must point to the struct that goes with e.kind. A failed
    // ASSERT_NE leaves only this function, and the test runs on.
    void add(DXF_ENTITY e, const void* data) { ASSERT_NE(DxfAddEntity(s.h, 0, &e, data), 0); }
};

TEST(DxfWriteFile, CommonGroupsOfEachEntity)
{
    Fixture f;
    DXF_LINE_DATA line{{1, 2, 0}, {3, 4, 0}};
    f.add(headOf(DXF_LINE, f.layer, DXF_COLOR_BYLAYER, 35), &line);
    f.add(headOf(DXF_LINE, f.layer, 3, -1), &line);
    DXF_ENTITY dashedLine = headOf(DXF_LINE, f.layer, DXF_COLOR_BYBLOCK);
    dashedLine.ltypeId = f.dashed;
    f.add(dashedLine, &line);
    DXF_ARC_DATA arc{{0, 0, 0}, 1, 10, 20};
    DXF_ENTITY thickArc = headOf(DXF_ARC, f.layer, DXF_COLOR_BYLAYER, 50);
    thickArc.thickness = 2;
    f.add(thickArc, &arc);
    auto text = std::make_unique<DXF_TEXT_DATA>();
    std::strcpy(text->text, "Hello");
    text->height = 2.5;
    text->styleId = f.style;
    f.add(headOf(DXF_TEXT, f.layer), text.get());
    // The store's order: the last vertex first.
    DXF_VERTEX v[2] = {{1, 0, 0, 0.5}, {0, 0, 0, 1e-8}};
    DXF_POLYLINE_DATA pl{v, 2, 1, 0};
    f.add(headOf(DXF_POLYLINE, f.layer), &pl);
    DXF_ELLIPSE_DATA el{{0, 0, 0}, {2, 0, 0}, 0.5, 0, 6.283185307179586};
    f.add(headOf(DXF_ELLIPSE, f.layer), &el);
    f.add(headOf(DXF_MTEXT, f.layer), text.get());
    DXF_LEADER_DATA leader{v, 2, 1, 0};
    f.add(headOf(DXF_LEADER, f.layer), &leader);

    std::vector<int> progress;
    const auto g = entityGroups(write(f.s.h, &progress));
    using V = std::vector<std::string>;
    EXPECT_TRUE(contains(g, V{"0=LINE", "8=Walls", "370=35", "10=1.000000"})) << "lineweight 35, colour 256";
    EXPECT_TRUE(contains(g, V{"0=LINE", "8=Walls", "62=3", "10=1.000000"})) << "colour 3, no lineweight";
    EXPECT_TRUE(contains(g, V{"0=LINE", "8=Walls", "62=0", "6=DASHED", "10=1.000000"})) << "by block: 62 = 0";
    EXPECT_TRUE(contains(g, V{"0=ARC", "8=Walls", "370=50", "39=2.000000", "10=0.000000"}))
        << "the lineweight in 370, the thickness in 39";
    EXPECT_TRUE(contains(g, V{"0=TEXT", "8=Walls", "7=Standard", "10=0.000000", "20=0.000000", "40=2.500000",
                              "50=0.000000", "1=Hello"}))
        << "alignment 0 writes no 72, 73, 11, 21; width 0 no 41";
    // Traced from v: the file starts with v[1], at 0, 0 with bulge 1e-8, so its group 30 is
    // followed straight by the next VERTEX. v[0], with bulge 0.5, comes last and has its group 42
    // just before SEQEND.
    EXPECT_TRUE(
        contains(g, V{"0=VERTEX", "8=Walls", "10=0.000000", "20=0.000000", "30=0.000000", "0=VERTEX"}))
        << "bulge 1e-8 writes no 42";
    EXPECT_TRUE(contains(g, V{"30=0.000000", "42=0.500000", "0=SEQEND", "8=0"}));
    EXPECT_TRUE(contains(g, V{"0=POLYLINE", "8=Walls", "70=1", "66= 1", "10=0.0", "20=0.0", "30=0.000000"}));
    // ELLIPSE, MTEXT and LEADER go out as what the plot draws of them.
    for (const auto& group : g)
    {
        EXPECT_NE(group, "0=ELLIPSE");
        EXPECT_NE(group, "0=MTEXT");
        EXPECT_NE(group, "0=LEADER");
        // The arc's lineweight of 50 hundredths of a millimetre is 0.5 mm; a 39 with that value
        // would mean it had gone into the thickness group as well.
        EXPECT_NE(group, "39=0.500000") << "no group 39 twice";
    }
    EXPECT_EQ(std::count(g.begin(), g.end(), "0=POLYLINE"), 3) << "the polyline, the ellipse, the leader";
    EXPECT_EQ(std::count(g.begin(), g.end(), "0=TEXT"), 2);
    EXPECT_EQ(std::count(g.begin(), g.end(), "0=SOLID"), 1) << "the leader's arrowhead";
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
}

TEST(DxfWriteFile, TablesAndBlocks)
{
    Fixture f;
    DXF_BLOCK b{};
    std::strcpy(b.name, "Part");
    b.layerId = f.layer;
    b.base[0] = 1;
    const int32_t block = DxfAddBlock(f.s.h, &b);
    DXF_CIRCLE_DATA c{{1, 1, 0}, 2};
    DXF_ENTITY e = headOf(DXF_CIRCLE, f.layer);
    ASSERT_NE(DxfAddEntity(f.s.h, block, &e, &c), 0);
    auto ins = std::make_unique<DXF_INSERT_DATA>();
    ins->blockId = block;
    ins->scale[0] = ins->scale[1] = 1;
    f.add(headOf(DXF_INSERT, f.layer), ins.get());
    ins->blockId = 9999; // no such block: not written
    // add still expects an id here, so the store has to accept this insert and the writer has to
    // drop it, which leaves a count of 1.
    f.add(headOf(DXF_INSERT, f.layer), ins.get());
    const std::string file = write(f.s.h);
    EXPECT_NE(
        file.find("0\r\nLTYPE\r\n2\r\nDASHED\r\n70\r\n0\r\n3\r\n\r\n72\r\n65\r\n73\r\n2\r\n40\r\n0.750000\r\n"
                  "49\r\n0.500000\r\n49\r\n-0.250000\r\n0\r\nENDTAB"),
        std::string::npos);
    EXPECT_NE(file.find("0\r\nLAYER\r\n2\r\nWalls\r\n70\r\n0\r\n62\r\n5\r\n6\r\nDASHED\r\n"),
              std::string::npos);
    EXPECT_NE(
        file.find("0\r\nBLOCK\r\n8\r\nWalls\r\n2\r\nPart\r\n70\r\n0\r\n10\r\n1.000000\r\n20\r\n0.000000\r\n"
                  "3\r\nPart\r\n0\r\nCIRCLE\r\n8\r\nWalls\r\n10\r\n1.000000\r\n"),
        std::string::npos);
    const auto g = entityGroups(file);
    EXPECT_EQ(std::count(g.begin(), g.end(), "0=INSERT"), 1);
    EXPECT_TRUE(contains(g, {"0=INSERT", "8=Walls", "2=Part"}));
}

TEST(DxfWriteFile, DimensionOverridesAlwaysCarryColourAndLineweights)
{
    Fixture f;
    auto ds = std::make_unique<DXF_DIMSTYLE>();
    std::strcpy(ds->name, "ISO");
    ds->styleId = f.style;
    ds->reals[1] = 2.5;
    const int32_t dimstyle = DxfAddTableEntry(f.s.h, DXF_TABLE_DIMSTYLE, ds.get());
    ASSERT_NE(dimstyle, 0);
    auto d = std::make_unique<DXF_DIMENSION_DATA>();
    d->dimstyleId = dimstyle;
    d->type = 1;
    std::memcpy(d->vars.reals, ds->reals, sizeof ds->reals);
    f.add(headOf(DXF_DIMENSION, f.layer), d.get());
    // The same object is changed and added again, so the first dimension still equals its style
    // only if the store took its own copy.
    d->vars.reals[1] = 3.5;
    d->vars.ints[0] = 2; // 71
    f.add(headOf(DXF_DIMENSION, f.layer), d.get());
    const auto g = entityGroups(write(f.s.h));
    using V = std::vector<std::string>;
    // Each override takes two groups: 1070 with the variable's number, then its value, as 1070 for
    // an integer or 1040 for a real. So 1070=176, 1070=0 sets 176 to 0.
    const V always = {"1001=ACAD", "1000=DSTYLE", "1002={",   "1070=176", "1070=0",
                      "1070=371",  "1070=0",      "1070=372", "1070=0"};
    V equal = always;
    equal.push_back("1002=}");
    EXPECT_TRUE(contains(g, equal)) << "equal values still write 176, 371, 372";
    V differing = always;
    // Just the two changed variables follow, 71 from ints[0] and 41 from reals[1], with the
    // integer ahead of the real.
    for (const char* s : {"1070=71", "1070=2", "1070=41", "1040=3.500000", "1002=}"})
        differing.push_back(s);
    EXPECT_TRUE(contains(g, differing));
    EXPECT_TRUE(contains(g, {"0=DIMENSION", "8=Walls", "3=ISO", "2=*D1"}));
}

// A file of every kind read, written and read again keeps its entities by kind.
TEST(DxfWriteFile, ReleaseFilesSurviveAWriteAndReadBack)
{
    const std::string fixtures = std::getenv("HOLLAM_FIXTURES");
    for (const char* release : {"R12", "R2018"})
    {
        Store first;
        ASSERT_TRUE(DxfReadFile(first.h, 0, (fixtures + "/dxf/releases/ezdxf_" + release + ".dxf").c_str(),
                                DxfProgressFn()));
        TempDir dir;
        ASSERT_TRUE(DxfWriteFile(first.h, dir.file("again.dxf").c_str(), DxfProgressFn()));
        Store second;
        ASSERT_TRUE(DxfReadFile(second.h, 0, dir.file("again.dxf").c_str(), DxfProgressFn()));
        auto byKind = [](HDXF h)
        {
            std::map<int, int> m;
            DXF_ENTITY e;
            auto d = std::make_unique<DXF_ENTITY_DATA>();
            for (int32_t id = DxfFindEntity(h, nullptr, &e, d.get(), DXF_FIND_FIRST); id;
                 id = DxfFindEntity(h, nullptr, &e, d.get(), DXF_FIND_NEXT))
                ++m[e.kind];
            return m;
        };
        // Ellipses, splines and leaders come back as polylines, MTEXT as texts, a leader's
        // arrowhead as a solid.
        auto expected = byKind(first.h);
        auto again = byKind(second.h);
        // A leader counts twice, as a polyline and as a solid: 2 polylines, 1 ellipse and 1 leader
        // become 4 polylines and one more solid. Reading with [] also inserts a zero entry for a
        // kind that is absent.
        expected[DXF_POLYLINE] += expected[DXF_ELLIPSE] + expected[DXF_SPLINE] + expected[DXF_LEADER];
        expected[DXF_SOLID] += expected[DXF_LEADER];
        // At least, not equal, because one MTEXT may come back as several texts.
        EXPECT_GE(again[DXF_TEXT], expected[DXF_TEXT] + expected[DXF_MTEXT]) << release;
        // These kinds are already folded in or checked. Erasing them from both maps also removes
        // the zero entries made by [], which would make the maps unequal.
        for (int k : {DXF_ELLIPSE, DXF_SPLINE, DXF_LEADER, DXF_MTEXT, DXF_TEXT})
            expected.erase(k), again.erase(k);
        EXPECT_EQ(expected, again) << release;
        EXPECT_EQ(DxfTableCount(first.h, DXF_TABLE_LAYER), DxfTableCount(second.h, DXF_TABLE_LAYER));
        EXPECT_EQ(DxfBlockCount(first.h), DxfBlockCount(second.h));
    }
}

} // namespace
