// Read, write and read again: every release fixture written by the store and read back by the
// store and by dxflib, with every entity, vertex and bulge equal; and a table of what a file
// says that must survive a read and a write.
#include "dxf/DxfFile.h"

#include "TempDir.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

// One entity as a reader sees it: kind, layer, colour, numbers and text in file order.
struct Item
{
    std::string kind, layer;
    int color = 256;
    // The layout depends on the kind. Peer and ours() must push the same numbers in the same order
    // for each kind, or equal entities compare as different.
    std::vector<double> v;
    std::string text;
    // Sizes are compared before the loop, so the index is valid in both lists. The tolerance is
    // absolute near zero and relative for large values: 0 allows a difference of 0.000001, while
    // 1000 allows about 0.001. That absorbs the rounding of numbers written as text.
    bool operator==(const Item& o) const
    {
        if (kind != o.kind || layer != o.layer || color != o.color || text != o.text ||
            v.size() != o.v.size())
            return false;
        for (size_t i = 0; i < v.size(); ++i)
            if (std::fabs(v[i] - o.v[i]) > 1e-6 * (1 + std::fabs(v[i])))
                return false;
        return true;
    }
};

// GoogleTest finds this operator through the namespace of Item and uses it to print both sides of
// a failed comparison.
std::ostream& operator<<(std::ostream& os, const Item& s)
{
    os << s.kind << " '" << s.layer << "' " << s.color << " '" << s.text << "' [";
    for (double v : s.v)
        os << v << " ";
    return os << "]";
}

// Entities by block name, "" for the ENTITIES section.
using Items = std::map<std::string, std::vector<Item>>;

// Collects what dxflib reports. The library calls one add method per entity while it reads, and
// entities arriving between addBlock and endBlock are filed under that block's name. The result
// has the same shape as oursAll() gives, so the two can be compared item by item.
struct Peer : DL_CreationAdapter
{
    Items items;
    std::string block;
    // dxflib sets the attributes before it calls the add method of an entity, so layer and colour
    // here belong to the entity being added.
    Item head(const char* kind) { return Item{kind, attributes.getLayer(), attributes.getColor(), {}, {}}; }
    void add(Item i) { items[block].push_back(std::move(i)); }
    void addBlock(const DL_BlockData& d) override { block = d.name; }
    // The empty name is the key of the ENTITIES section, so entities that follow the blocks land
    // there.
    void endBlock() override { block.clear(); }
    void addLine(const DL_LineData& d) override
    {
        Item s = head("LINE");
        s.v = {d.x1, d.y1, d.x2, d.y2};
        add(s);
    }
    void addPoint(const DL_PointData& d) override
    {
        Item s = head("POINT");
        s.v = {d.x, d.y};
        add(s);
    }
    void addCircle(const DL_CircleData& d) override
    {
        Item s = head("CIRCLE");
        s.v = {d.cx, d.cy, d.radius};
        add(s);
    }
    void addArc(const DL_ArcData& d) override
    {
        Item s = head("ARC");
        s.v = {d.cx, d.cy, d.radius, d.angle1, d.angle2};
        add(s);
    }
    // Starts the item with the closed bit alone; the vertices come in later calls and are appended
    // by addVertex. A closed polyline of 3 vertices ends up with 1 + 3 * 3 = 10 numbers.
    void addPolyline(const DL_PolylineData& d) override
    {
        Item s = head("POLYLINE");
        s.v = {double(d.flags & 1)};
        add(s);
    }
    void addVertex(const DL_VertexData& d) override
    {
        // Relies on the polyline being the last item of the current block, which holds because its
        // vertices are reported straight after it.
        auto& v = items[block].back().v;
        v.insert(v.end(), {d.x, d.y, d.bulge});
    }
    void addSolid(const DL_SolidData& d) override
    {
        Item s = head("SOLID");
        for (int i = 0; i < 4; ++i)
            s.v.insert(s.v.end(), {d.x[i], d.y[i]});
        add(s);
    }
    void addText(const DL_TextData& d) override
    {
        Item s = head("TEXT");
        s.v = {d.ipx, d.ipy, d.height};
        s.text = d.text;
        add(s);
    }
    void addInsert(const DL_InsertData& d) override
    {
        Item s = head("INSERT");
        s.v = {d.ipx, d.ipy, d.sx, d.sy};
        s.text = d.name;
        add(s);
    }
};

// An id that is not in the layer table gives an empty name instead of failing, so a lost layer
// shows up as a difference between items.
std::string layerName(HDXF h, int32_t id)
{
    DXF_LAYER l{};
    l.id = id;
    return DxfFindTableEntry(h, DXF_TABLE_LAYER, DXF_FIND_BYID, &l) ? l.name : "";
}

// What our reader holds, as dxflib reports it; kinds dxflib has no call for are left out.
std::vector<Item> ours(HDXF h, const char* block, bool withOther)
{
    // With withOther false the list holds just the kinds Peer can collect, which the comparison
    // with dxflib needs. With it true, dimensions and the remaining kinds are added for comparing
    // two stores.
    std::vector<Item> out;
    DXF_ENTITY e;
    auto d = std::make_unique<DXF_ENTITY_DATA>();
    DxfContext ctx;
    for (int32_t id = DxfFindEntity(h, block, &e, d.get(), DXF_FIND_FIRST, nullptr, &ctx); id;
         id = DxfFindEntity(h, block, &e, d.get(), DXF_FIND_NEXT, nullptr, &ctx))
    {
        // The layer is held by name because dxflib knows no ids, and ids of two separate stores
        // need not agree.
        Item s{"", layerName(h, e.layerId), e.color, {}, {}};
        switch (e.kind)
        {
        case DXF_LINE:
            s.kind = "LINE";
            s.v = {d->line.start.x, d->line.start.y, d->line.end.x, d->line.end.y};
            break;
        case DXF_POINT:
            s.kind = "POINT";
            s.v = {d->point.pos.x, d->point.pos.y};
            break;
        case DXF_CIRCLE:
            s.kind = "CIRCLE";
            s.v = {d->circle.centre.x, d->circle.centre.y, d->circle.radius};
            break;
        case DXF_ARC:
            s.kind = "ARC";
            s.v = {d->arc.centre.x, d->arc.centre.y, d->arc.radius, d->arc.start, d->arc.end};
            break;
        case DXF_POLYLINE:
            s.kind = "POLYLINE";
            // Masks the flags to the closed bit, as Peer::addPolyline does; other bits would make
            // equal polylines differ.
            s.v = {double(d->polyline.flags & 1)};
            // The store keeps the last vertex first, so the walk runs backwards to give file
            // order. The index is signed so that it can reach -1 and end the loop; a count of 0
            // gives no vertices.
            for (int32_t i = d->polyline.count - 1; i >= 0; --i)
            {
                const DXF_VERTEX& v = d->polyline.vertices[i];
                s.v.insert(s.v.end(), {v.x, v.y, std::fabs(v.bulge) > 1e-7 ? v.bulge : 0.0});
            }
            break;
        case DXF_SOLID:
            s.kind = "SOLID";
            for (const auto& c : d->solid.corner)
                s.v.insert(s.v.end(), {c.x, c.y});
            break;
        case DXF_TEXT:
            s.kind = "TEXT";
            s.v = {d->text.insert.x, d->text.insert.y, d->text.height};
            s.text = d->text.text;
            break;
        case DXF_INSERT:
            s.kind = "INSERT";
            s.v = {d->insert.insert.x, d->insert.insert.y, d->insert.scale[0], d->insert.scale[1]};
            s.text = d->insert.blockName;
            break;
        case DXF_DIMENSION:
            // This continue belongs to the for loop, not the switch: it skips the push_back below
            // and moves on to the next entity.
            if (!withOther)
                continue;
            s.kind = "DIMENSION";
            s.v = {d->dimension.defPt.x, d->dimension.defPt.y, d->dimension.textMid.x, d->dimension.textMid.y,
                   double(d->dimension.type)};
            for (const auto& p : d->dimension.pt)
                s.v.insert(s.v.end(), {p.x, p.y});
            s.text = d->dimension.blockName;
            break;
        default:
            if (!withOther)
                continue;
            // For these kinds the kind number, layer and colour are compared, but not their
            // geometry or text.
            s.kind = "OTHER" + std::to_string(e.kind);
        }
        out.push_back(s);
    }
    return out;
}

Items oursAll(HDXF h, bool withOther)
{
    Items all;
    // Null selects the ENTITIES section in the store, and the empty key matches the one Peer uses
    // for it.
    all[""] = ours(h, nullptr, withOther);
    DXF_BLOCK b{};
    DxfContext ctx;
    for (int32_t id = DxfFindBlock(h, DXF_FIND_FIRST, &b, &ctx); id;
         id = DxfFindBlock(h, DXF_FIND_NEXT, &b, &ctx))
        all[b.name] = ours(h, b.name, withOther);
    return all;
}

// Owns one drawing and destroys it on every way out, including the early return of a failed
// ASSERT. Hand it on by reference or unique_ptr: a copy would destroy the same handle twice.
struct Store
{
    HDXF h = DxfCreateDrawing();
    ~Store() { DxfDestroyDrawing(h); }
};

std::string fixture(const std::string& name)
{
    return std::string(std::getenv("HOLLAM_FIXTURES")) + "/dxf/" + name;
}

class RoundTrip : public ::testing::TestWithParam<const char*>
{
};

TEST_P(RoundTrip, WrittenFileReadsTheSameByBothReaders)
{
    TempDir dir;
    Store first;
    ASSERT_TRUE(DxfReadFile(first.h, 0, fixture(std::string("releases/ezdxf_") + GetParam() + ".dxf").c_str(),
                            DxfProgressFn()));
    const std::string once = dir.file("once.dxf"), twice = dir.file("twice.dxf");
    ASSERT_TRUE(DxfWriteFile(first.h, once.c_str(), DxfProgressFn()));
    Store second;
    ASSERT_TRUE(DxfReadFile(second.h, 0, once.c_str(), DxfProgressFn()));

    // Every kind the writer keeps comes back as it was, vertices and bulges in file order.
    const Items a = oursAll(first.h, false), b = oursAll(second.h, false);
    for (const auto& [block, list] : a)
    {
        // The writer renames layout blocks by changing their first character, so *Model_Space is
        // looked up as $Model_Space; other names must come back unchanged.
        const std::string name = DxfIsLayoutBlock(block.c_str()) ? "$" + block.substr(1) : block;
        ASSERT_TRUE(b.count(name)) << block;
        // Converted kinds add polylines, texts and solids: what was there comes back in order.
        const auto& again = b.at(name);
        // Finds the original list as an ordered subsequence of the new one. With line, text before
        // and line, polyline, text after, the line matches at 0, the polyline is passed over and
        // the text matches at 2. The index is not reset between items, so a changed order fails
        // and two equal items need two matches.
        size_t j = 0;
        for (const Item& item : list)
        {
            while (j < again.size() && !(again[j] == item))
                ++j;
            ASSERT_LT(j, again.size()) << GetParam() << " block '" << block << "' lost " << item;
            ++j;
        }
    }

    // dxflib reads the written file as our reader does.
    Peer peer;
    DL_Dxf dxf;
    ASSERT_TRUE(dxf.in(once, &peer));
    for (const auto& [block, list] : b)
    {
        // Indexing the map creates an empty list for a block without reported entities, so an
        // empty block compares as 0 against 0. For other blocks the size check must come first, as
        // the loop indexes both lists.
        const auto& seen = peer.items[block];
        ASSERT_EQ(list.size(), seen.size()) << GetParam() << " block '" << block << "'";
        for (size_t i = 0; i < list.size(); ++i)
            ASSERT_EQ(list[i], seen[i]) << GetParam() << " block '" << block << "' entity " << i;
    }

    // A second round changes nothing at all, dimensions and every other kind included.
    ASSERT_TRUE(DxfWriteFile(second.h, twice.c_str(), DxfProgressFn()));
    Store third;
    ASSERT_TRUE(DxfReadFile(third.h, 0, twice.c_str(), DxfProgressFn()));
    EXPECT_EQ(oursAll(second.h, true), oursAll(third.h, true));
    EXPECT_EQ(ReadWholeFile(once), ReadWholeFile(twice));
}

INSTANTIATE_TEST_SUITE_P(Dxf, RoundTrip,
                         ::testing::Values("R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"));

// Reads a file given as groups, writes it, reads it back.
std::unique_ptr<Store> readWriteRead(const std::string& groups, std::string* written = nullptr)
{
    // The directory is needed only during this call, since the returned store has already read its
    // file. EXPECT is used throughout because ASSERT cannot be used in a function that returns a
    // value; after a failure the caller still gets a store.
    TempDir dir;
    WriteWholeFile(dir.file("in.dxf"), groups);
    Store first;
    EXPECT_TRUE(DxfReadFile(first.h, 0, dir.file("in.dxf").c_str(), DxfProgressFn()));
    EXPECT_TRUE(DxfWriteFile(first.h, dir.file("out.dxf").c_str(), DxfProgressFn()));
    if (written)
        *written = ReadWholeFile(dir.file("out.dxf"));
    auto again = std::make_unique<Store>();
    EXPECT_TRUE(DxfReadFile(again->h, 0, dir.file("out.dxf").c_str(), DxfProgressFn()));
    return again;
}

DXF_LAYER layerOf(HDXF h, const char* name)
{
    DXF_LAYER l{};
    // The name is the lookup key, so it has to be copied in before the call; the other fields are
    // filled from the table.
    std::strcpy(l.name, name);
    EXPECT_NE(DxfFindTableEntry(h, DXF_TABLE_LAYER, DXF_FIND_BYNAME, &l), 0) << name;
    return l;
}

TEST(DxfRoundTrip, WhatTheFileSaysSurvives)
{
    // Each pair of lines is a group code and its value. The layers differ in one property each: a
    // negative colour, flag bit 1, and group 290 at 0. The entities then test colour 0, group 67
    // for paper space, and a closed polyline whose middle vertex has no bulge group.
    const std::string file =
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n"
        "0\nLAYER\n2\nOff\n70\n0\n62\n-5\n"
        "0\nLAYER\n2\nFrozen\n70\n1\n62\n3\n"
        "0\nLAYER\n2\nNoPlot\n70\n0\n62\n4\n290\n0\n"
        "0\nENDTAB\n0\nENDSEC\n"
        "0\nSECTION\n2\nBLOCKS\n"
        "0\nBLOCK\n8\n0\n2\n*Model_Space\n70\n0\n10\n0\n20\n0\n3\n*Model_Space\n0\nENDBLK\n"
        "0\nBLOCK\n8\n0\n2\n*Paper_Space\n70\n0\n10\n0\n20\n0\n3\n*Paper_Space\n0\nENDBLK\n"
        "0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nLINE\n8\nOff\n62\n0\n10\n1\n20\n2\n11\n3\n21\n4\n"
        "0\nLINE\n8\nFrozen\n67\n1\n10\n1\n20\n2\n11\n3\n21\n4\n"
        "0\nPOLYLINE\n8\nNoPlot\n66\n1\n70\n1\n"
        "0\nVERTEX\n8\nNoPlot\n10\n0\n20\n0\n42\n1\n"
        "0\nVERTEX\n8\nNoPlot\n10\n2\n20\n0\n"
        "0\nVERTEX\n8\nNoPlot\n10\n2\n20\n2\n42\n-0.5\n"
        "0\nSEQEND\n"
        "0\nENDSEC\n0\nEOF\n";
    std::string written;
    auto s = readWriteRead(file, &written);
    const DXF_LAYER off = layerOf(s->h, "Off"), frozen = layerOf(s->h, "Frozen"),
                    noPlot = layerOf(s->h, "NoPlot");
    // Group 62 holds -5, where the sign says that the layer is off and 5 is its colour. Both parts
    // must survive, so the writer has to put the sign back.
    EXPECT_EQ(off.on, 0);
    EXPECT_EQ(off.color, 5);
    EXPECT_EQ(frozen.flags & 1, 1);
    // Frozen and off are separate states: the frozen layer has a positive colour and must still be
    // on.
    EXPECT_EQ(frozen.on, 1);
    EXPECT_EQ(noPlot.on, 1);
    EXPECT_EQ(noPlot.noPlot, 1);
    DXF_ENTITY e;
    auto d = std::make_unique<DXF_ENTITY_DATA>();
    // The three searches return the entities in file order, each overwriting e and d, so the
    // checks for one entity must stand before the next search.
    ASSERT_NE(DxfFindEntity(s->h, nullptr, &e, d.get(), DXF_FIND_FIRST), 0);
    EXPECT_EQ(e.color, DXF_COLOR_BYBLOCK);
    ASSERT_NE(DxfFindEntity(s->h, nullptr, &e, d.get(), DXF_FIND_NEXT), 0);
    EXPECT_EQ(e.paperSpace, 1);
    ASSERT_NE(DxfFindEntity(s->h, nullptr, &e, d.get(), DXF_FIND_NEXT), 0);
    ASSERT_EQ(e.kind, DXF_POLYLINE);
    ASSERT_EQ(d->polyline.count, 3);
    // File order is the stored array read from its end; each bulge stays on its vertex.
    const DXF_VERTEX* v = d->polyline.vertices;
    // Index 2 is the first vertex of the file, (0, 0) with bulge 1. Index 1 is (2, 0), whose bulge
    // must be 0 and not carried over from its neighbour, and index 0 is (2, 2) with -0.5.
    EXPECT_EQ(v[2].x, 0);
    EXPECT_EQ(v[2].bulge, 1);
    EXPECT_EQ(v[1].x, 2);
    EXPECT_EQ(v[1].bulge, 0);
    EXPECT_EQ(v[0].y, 2);
    EXPECT_EQ(v[0].bulge, -0.5);
    // The layouts are written as the layouts of the release written, not as plain blocks.
    EXPECT_EQ(written.find("*Model_Space"), std::string::npos);
    EXPECT_NE(written.find("$Model_Space"), std::string::npos);
    EXPECT_NE(written.find("$Paper_Space"), std::string::npos);
}

TEST(DxfRoundTrip, DimensionPointsSurviveTheFlagBitsOfTheirType)
{
    struct Case
    {
        int type;
        std::vector<int> codes; // the points written besides 10 and 11
    };
    // The low three bits of a type decide which points it has, and the higher bits are flags. 163
    // is 128 + 32 + 3, so it is kind 3 and uses point 15; 102 is 64 + 32 + 6, kind 6, with points
    // 13 and 14. Choosing by the whole number would lose the points.
    const Case cases[] = {{32, {13, 14}}, {33, {13, 14}},  {160, {13, 14}}, {37, {13, 14, 15}},
                          {38, {13, 14}}, {102, {13, 14}}, {163, {15}},     {132, {15}}};
    for (const Case& c : cases)
    {
        std::string groups =
            "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n0\nSTYLE\n2\nStandard\n0\nENDTAB\n"
            "0\nTABLE\n2\nDIMSTYLE\n0\nDIMSTYLE\n2\nISO\n340\nStandard\n0\nENDTAB\n0\nENDSEC\n"
            "0\nSECTION\n2\nENTITIES\n0\nDIMENSION\n8\n0\n3\nISO\n2\n*D1\n10\n1\n20\n1\n11\n2\n21\n2\n"
            "70\n" +
            std::to_string(c.type) + "\n";
        // Every point gets its own coordinates: code 13 writes x = 13 under group 13 and y = 14
        // under group 23. Points that were swapped or left out are therefore noticed.
        for (int code : c.codes)
            groups += std::to_string(code) + "\n" + std::to_string(code) + "\n" + std::to_string(code + 10) +
                      "\n" + std::to_string(code + 1) + "\n";
        groups += "0\nENDSEC\n0\nEOF\n";
        auto s = readWriteRead(groups);
        DXF_ENTITY e;
        auto d = std::make_unique<DXF_ENTITY_DATA>();
        ASSERT_NE(DxfFindEntity(s->h, nullptr, &e, d.get(), DXF_FIND_FIRST), 0) << c.type;
        ASSERT_EQ(e.kind, DXF_DIMENSION);
        // The full number is compared, so the flag bits must survive as well as the kind.
        EXPECT_EQ(d->dimension.type, c.type);
        for (int code : c.codes)
        {
            // Group 13 is stored at index 0, 14 at index 1 and 15 at index 2.
            const DXF_POINT3& p = d->dimension.pt[code - 13];
            EXPECT_EQ(p.x, code) << "type " << c.type << " group " << code;
            EXPECT_EQ(p.y, code + 1) << "type " << c.type << " group " << code;
        }
    }
}

TEST(DxfRoundTrip, AFailedWriteReportsFalseAndLeavesNoFile)
{
    Store s;
    DXF_LAYER l{};
    std::strcpy(l.name, "0");
    l.on = 1;
    DXF_ENTITY e{};
    e.kind = DXF_LINE;
    // The layer is added first because the entity refers to it by the id this call returns.
    e.layerId = DxfAddTableEntry(s.h, DXF_TABLE_LAYER, &l);
    e.color = 256;
    DXF_LINE_DATA line{{0, 0, 0}, {1, 1, 0}};
    // The file must outgrow the limit set below. The group that names each line, "0\nLINE\n",
    // already takes 7 bytes, so 20000 lines need at least 140000 bytes against a limit of 65536.
    for (int i = 0; i < 20000; ++i)
        DxfAddEntity(s.h, 0, &e, &line);
    TempDir dir;
    const std::string path = dir.file("big.dxf");
    // The file size limit makes a write fail part way.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Lowers just the soft limit. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    small.rlim_cur = 64 * 1024;
    // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write call returns an error instead, and that is the path under test.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    // The result is kept and checked only after the limit and the signal handler are restored,
    // because both apply to the whole process and would affect other writes.
    const BOOL ok = DxfWriteFile(s.h, path.c_str(), DxfProgressFn());
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no temporary file left";
    // The same drawing writes to the same path once the limit is lifted, which shows that the
    // limit caused the failure and that the failed attempt left the store usable.
    EXPECT_TRUE(DxfWriteFile(s.h, path.c_str(), DxfProgressFn()));
}

} // namespace
