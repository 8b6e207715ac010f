// Files of every release from R12 on, written by an independent DXF library (python3-ezdxf,
// see tests/fixtures/dxf/releases/make_release_files.py): each reads, and the entities of
// its ENTITIES section and of its blocks, by kind, are those that library reports.
#include "dxf/DxfFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace
{

// The HOLLAM_FIXTURES environment variable must be set before the test runs: what getenv returns
// goes straight into a std::string, which needs a non-null pointer.
std::string releaseFile(const std::string& name)
{
    return std::string(std::getenv("HOLLAM_FIXTURES")) + "/dxf/releases/" + name;
}

// The store's kind of each entity name the library reports; names the store does not keep
// (HATCH, VIEWPORT, ...) have none.
int storeKind(const std::string& name)
{
    // Several names share DXF_POLYLINE, since the expected counts are by stored kind and not by
    // name: 2 POLYLINE, 3 LWPOLYLINE and 1 3DFACE make 6 polylines.
    static const std::map<std::string, int> kinds = {{"LINE", DXF_LINE},
                                                     {"POINT", DXF_POINT},
                                                     {"CIRCLE", DXF_CIRCLE},
                                                     {"ELLIPSE", DXF_ELLIPSE},
                                                     {"SPLINE", DXF_SPLINE},
                                                     {"TEXT", DXF_TEXT},
                                                     {"ARC", DXF_ARC},
                                                     {"SOLID", DXF_SOLID},
                                                     {"INSERT", DXF_INSERT},
                                                     {"POLYLINE", DXF_POLYLINE},
                                                     {"LWPOLYLINE", DXF_POLYLINE},
                                                     {"3DFACE", DXF_POLYLINE},
                                                     {"DIMENSION", DXF_DIMENSION},
                                                     {"MTEXT", DXF_MTEXT},
                                                     {"LEADER", DXF_LEADER}};
    auto it = kinds.find(name);
    // Zero marks a name to be skipped, and expectedCounts tests it as false, so no kind in the map
    // may be zero.
    return it == kinds.end() ? 0 : it->second;
}

using Counts = std::map<int, int>;

// Results go out through pointers because ASSERT_TRUE needs a function returning void. Its failure
// leaves only this function; the caller's check for empty entities then ends the test.
void expectedCounts(const std::string& release, Counts* entities, Counts* blocks)
{
    std::ifstream in(releaseFile("ezdxf_" + release + ".counts"));
    ASSERT_TRUE(in) << release;
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream s(line);
        std::string where, name;
        int count = 0;
        s >> where >> name >> count;
        // Adds instead of assigning, as several lines can land on one kind. Blocks are summed
        // together: whatever the first column holds other than ENTITIES goes to the block total.
        if (const int kind = storeKind(name))
            (where == "ENTITIES" ? *entities : *blocks)[kind] += count;
    }
}

// A null blockName walks the ENTITIES section. The context is local, so this walk can run inside
// the caller's walk over the blocks without disturbing its position.
Counts storeCounts(HDXF h, const char* blockName)
{
    Counts c;
    DXF_ENTITY head;
    auto data = std::make_unique<DXF_ENTITY_DATA>();
    DxfContext ctx;
    for (int32_t id = DxfFindEntity(h, blockName, &head, data.get(), DXF_FIND_FIRST, nullptr, &ctx); id;
         id = DxfFindEntity(h, blockName, &head, data.get(), DXF_FIND_NEXT, nullptr, &ctx))
        ++c[head.kind];
    return c;
}

class ReleaseFiles : public ::testing::TestWithParam<const char*>
{
};

TEST_P(ReleaseFiles, ReadWithTheCountsTheOtherLibraryReports)
{
    Counts entities, blocks;
    expectedCounts(GetParam(), &entities, &blocks);
    // Without this check a counts file with no usable entity lines would let an empty drawing
    // pass.
    ASSERT_FALSE(entities.empty());
    HDXF h = DxfCreateDrawing();
    const std::string path = releaseFile(std::string("ezdxf_") + GetParam() + ".dxf");
    ASSERT_TRUE(DxfReadFile(h, 0, path.c_str(), DxfProgressFn()));
    EXPECT_EQ(storeCounts(h, nullptr), entities);
    Counts inBlocks;
    DXF_BLOCK b{};
    DxfContext ctx;
    for (int32_t id = DxfFindBlock(h, DXF_FIND_FIRST, &b, &ctx); id;
         id = DxfFindBlock(h, DXF_FIND_NEXT, &b, &ctx))
        for (auto [kind, n] : storeCounts(h, b.name))
            inBlocks[kind] += n;
    EXPECT_EQ(inBlocks, blocks);
    // The layers of the file, the linetype DASHED and the text style came along.
    DXF_LAYER l{};
    // The name is the search key and must be in the record before the call, which then fills in
    // the colour and the linetype id checked below.
    std::snprintf(l.name, sizeof l.name, "layer5");
    EXPECT_NE(DxfFindTableEntry(h, DXF_TABLE_LAYER, DXF_FIND_BYNAME, &l), 0);
    EXPECT_EQ(l.color, 6);
    DXF_LTYPE t{};
    // Looking the linetype up by the layer's id proves that the reference resolves, not just that
    // DASHED exists somewhere.
    t.id = l.ltypeId;
    ASSERT_NE(DxfFindTableEntry(h, DXF_TABLE_LTYPE, DXF_FIND_BYID, &t), 0);
    EXPECT_STREQ(t.name, "DASHED");
    DXF_STYLE s{};
    std::snprintf(s.name, sizeof s.name, "FIXTURE");
    EXPECT_NE(DxfFindTableEntry(h, DXF_TABLE_STYLE, DXF_FIND_BYNAME, &s), 0);
    DxfDestroyDrawing(h);
}

// Each value names a pair of fixtures: "R12" needs both ezdxf_R12.counts and ezdxf_R12.dxf.
INSTANTIATE_TEST_SUITE_P(Dxf, ReleaseFiles,
                         ::testing::Values("R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"));

} // namespace
