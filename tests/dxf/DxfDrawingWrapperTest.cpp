// CDxfDrawing: its lifetime, the builder's current attributes and entities, the block file
// merge, and file order of the arrays given to it.
#include "dxf/DxfDrawingWrapper.h"
#include "dxf/DxfCurves.h"
#include "dxf/DxfFile.h"

#include "TempDir.h"

#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

void AddNamedLayer(CDxfDrawing& d, const char* name, int32_t ltype = 0)
{
    DXF_LAYER l{};
    std::strcpy(l.name, name);
    l.color = 7;
    l.on = 1;
    l.ltypeId = ltype;
    d.AddLayer(l);
}

int32_t AddDashed(CDxfDrawing& d)
{
    DXF_LTYPE t{};
    std::strcpy(t.name, "DASHED");
    t.count = 2;
    t.elements[0] = 1;
    t.elements[1] = -1;
    t.length = 2;
    return d.AddLinetype(t);
}

TEST(DxfDrawingWrapper, LifetimeAndCurrentAttributes)
{
    CDxfDrawing d;
    EXPECT_FALSE(d.Destroy()) << "no store yet";
    ASSERT_TRUE(d.Create());
    EXPECT_FALSE(d.Create()) << "one store at a time";
    const int32_t dashed = AddDashed(d);
    AddNamedLayer(d, "Walls");
    ASSERT_TRUE(d.SetLayer("walls")) << "names ignore case";
    ASSERT_TRUE(d.SetLinetype("DASHED"));
    EXPECT_EQ(d.GetCurrentLinetype(), dashed);
    const int32_t layer = d.GetCurrentLayer();
    EXPECT_FALSE(d.SetLayer("Nowhere"));
    EXPECT_EQ(d.GetCurrentLayer(), layer);
    EXPECT_EQ(d.GetCurrentLinetype(), dashed) << "a refused layer keeps the linetype";
    EXPECT_TRUE(d.SetLayer("Walls"));
    EXPECT_EQ(d.GetCurrentLinetype(), 0) << "a new layer means by layer";
    d.SetColor(3);
    d.SetLineweight(25);
    const int32_t line = d.AddLine(0, 0, 1, 1);
    DXF_ENTITY e{};
    e.id = line;
    auto data = std::make_unique<DXF_ENTITY_DATA>();
    ASSERT_NE(DxfFindEntity(d.GetHandle(), nullptr, &e, data.get(), DXF_FIND_BYID), 0);
    EXPECT_EQ(e.layerId, layer);
    EXPECT_EQ(e.color, 3);
    EXPECT_EQ(e.lineweight, 25);
    EXPECT_EQ(e.ltscale, 1.0);
    EXPECT_EQ(d.AddInsertByName("missing", 0, 0, 1, 1, 0), 0);
    EXPECT_EQ(DxfEntityCount(d.GetHandle(), 0), 1);
    EXPECT_FALSE(d.SetCurrentBlock(12345));
    EXPECT_TRUE(d.Destroy());
    EXPECT_EQ(d.GetHandle(), nullptr);
}

TEST(DxfDrawingWrapper, PolylinesGivenInFileOrderAreWrittenInIt)
{
    TempDir dir;
    CDxfDrawing d;
    d.Create();
    AddNamedLayer(d, "0");
    d.SetLayer("0");
    const DXF_VERTEX v[3] = {{0, 0, 0, 1}, {2, 0, 0, 0}, {2, 2, 0, -0.5}};
    d.AddPolyline(v, 3, 0, 0);
    ASSERT_TRUE(d.Save(dir.file("p.dxf").c_str()));
    CDxfDrawing back;
    back.Create();
    ASSERT_TRUE(back.Load(dir.file("p.dxf").c_str()));
    DXF_ENTITY e;
    auto data = std::make_unique<DXF_ENTITY_DATA>();
    ASSERT_NE(DxfFindEntity(back.GetHandle(), nullptr, &e, data.get(), DXF_FIND_FIRST), 0);
    const auto order = DxfPolylineFileOrder(data->polyline);
    ASSERT_EQ(order.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(order[i]->x, v[i].x);
        EXPECT_EQ(order[i]->y, v[i].y);
        EXPECT_EQ(order[i]->bulge, v[i].bulge) << "each bulge on its own vertex";
    }
}

TEST(DxfDrawingWrapper, MergeBlocksFileAddsTheMissingBlocksOnLayerZero)
{
    TempDir dir;
    {
        CDxfDrawing src;
        src.Create();
        AddDashed(src);
        AddNamedLayer(src, "Arrows");
        src.SetLayer("Arrows");
        for (const char* name : {"Kept", "ArrowB", "ArrowA"})
        {
            DXF_BLOCK b{};
            std::strcpy(b.name, name);
            src.AddBlock(b);
        }
        src.SetCurrentBlock(src.FindBlock("ArrowA"));
        src.SetLinetype("DASHED");
        src.AddLine(0, 0, 1, 0);
        src.SetLinetype(nullptr);
        src.AddInsertByName("ArrowB", 1, 1, 1, 1, 0);
        src.SetCurrentBlock(src.FindBlock("ArrowB"));
        src.AddCircle(0, 0, 1);
        src.SetCurrentBlock(0);
        ASSERT_TRUE(src.Save(dir.file("arrows.dxf").c_str()));
    }
    CDxfDrawing d;
    d.Create();
    AddNamedLayer(d, "Other");
    AddNamedLayer(d, "0");
    DXF_BLOCK kept{};
    std::strcpy(kept.name, "kept");
    d.AddBlock(kept);
    d.SetCurrentBlock(d.FindBlock("kept"));
    d.AddPoint(5, 5);
    d.SetCurrentBlock(0);
    ASSERT_TRUE(d.MergeBlocksFile(dir.file("arrows.dxf").c_str()));
    EXPECT_EQ(DxfBlockCount(d.GetHandle()), 3);
    EXPECT_EQ(DxfEntityCount(d.GetHandle(), d.FindBlock("kept")), 1) << "a block that exists stays as it is";
    DXF_LAYER zero{};
    std::strcpy(zero.name, "0");
    const int32_t layerZero = DxfFindTableEntry(d.GetHandle(), DXF_TABLE_LAYER, DXF_FIND_BYNAME, &zero);
    DXF_ENTITY e;
    auto data = std::make_unique<DXF_ENTITY_DATA>();
    ASSERT_NE(DxfFindEntity(d.GetHandle(), "ArrowA", &e, data.get(), DXF_FIND_FIRST), 0);
    EXPECT_EQ(e.kind, DXF_LINE);
    EXPECT_EQ(e.layerId, layerZero);
    EXPECT_EQ(e.ltypeId, 0) << "this store has no DASHED: the other store's id means nothing here";
    ASSERT_NE(DxfFindEntity(d.GetHandle(), "ArrowA", &e, data.get(), DXF_FIND_NEXT), 0);
    ASSERT_EQ(e.kind, DXF_INSERT);
    EXPECT_EQ(data->insert.blockId, d.FindBlock("ArrowB")) << "the insert finds its block in this store";
    // Writing keeps the insert, which names its block.
    ASSERT_TRUE(d.Save(dir.file("merged.dxf").c_str()));
    const std::string file = ReadWholeFile(dir.file("merged.dxf"));
    EXPECT_NE(file.find("INSERT\r\n8\r\n0\r\n2\r\nArrowB"), std::string::npos);
    // Merging again adds nothing.
    ASSERT_TRUE(d.MergeBlocksFile(dir.file("arrows.dxf").c_str()));
    EXPECT_EQ(DxfBlockCount(d.GetHandle()), 3);
    EXPECT_EQ(DxfEntityCount(d.GetHandle(), d.FindBlock("ArrowA")), 2);
    std::vector<std::string> shown;
    SetMessageBoxHandler(
        [&](const CString& text, UINT)
        {
            shown.emplace_back(text.GetString());
            return IDOK;
        });
    EXPECT_FALSE(d.MergeBlocksFile(dir.file("none.dxf").c_str()));
    SetMessageBoxHandler({});
    EXPECT_EQ(shown.size(), 1u) << "the reader's message";
}

TEST(DxfDrawingWrapper, BlockFromAFile)
{
    TempDir dir;
    {
        CDxfDrawing src;
        src.Create();
        AddNamedLayer(src, "0");
        src.SetLayer("0");
        src.AddLine(0, 0, 1, 0);
        src.AddCircle(0, 0, 1);
        ASSERT_TRUE(src.Save(dir.file("part.dxf").c_str()));
    }
    CDxfDrawing d;
    d.Create();
    DXF_BLOCK b{};
    std::strcpy(b.name, "Part");
    const int32_t id = d.AddBlock(b, dir.file("part.dxf").c_str());
    ASSERT_NE(id, 0);
    EXPECT_EQ(DxfEntityCount(d.GetHandle(), id), 2);
    EXPECT_EQ(DxfEntityCount(d.GetHandle(), 0), 0);
    EXPECT_EQ(d.AddBlock(b), 0) << "the name is taken";
}

} // namespace
