/*
 * Reads one DXF file through two independent readers and brings both results into the same form,
 * so that a test can compare them with ==. PeerRead hands the path to dxflib, whose callbacks fill
 * a PeerCounter; Store loads the same path through the project's own reader and walks it with
 * find-first and find-next calls. Both sides count into a Counts map under the same kind names.
 * Store owns its handle, and a test has to check that h is not null before it queries the tables,
 * blocks or entities.
 */
#pragma once
// What the export tests read back from an exported file: the store's tables, blocks and
// entities, and the entities dxflib finds in the same file, counted by block and kind.
#include "dxf/DxfFile.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dxfexport
{

// Kind names as both readers count them.
inline std::string KindName(int kind)
{
    // The peer has no callback that counts OTHER, so an entity of an unlisted kind in the store
    // makes the two maps differ instead of passing unseen.
    switch (kind)
    {
    case DXF_LINE:
        return "LINE";
    case DXF_POINT:
        return "POINT";
    case DXF_CIRCLE:
        return "CIRCLE";
    case DXF_ARC:
        return "ARC";
    case DXF_TEXT:
        return "TEXT";
    case DXF_SOLID:
        return "SOLID";
    case DXF_INSERT:
        return "INSERT";
    case DXF_POLYLINE:
        return "POLYLINE";
    case DXF_DIMENSION:
        return "DIMENSION";
    default:
        return "OTHER";
    }
}

// Block name ("" the entities section) -> kind name -> count.
using Counts = std::map<std::string, std::map<std::string, int>>;

// dxflib calls these overrides while it parses. The separate dimension callbacks all add to one
// name, because the store has a single dimension kind.
struct PeerCounter : DL_CreationAdapter
{
    Counts counts;
    // The block being read, empty outside blocks; it is the key that add counts under, so entities
    // after endBlock go to the entities section.
    std::string block;
    std::vector<std::string> layers, blocks, ltypes;
    // The entry is made by the first entity, so a block without a counted entity does not appear
    // in the map.
    void add(const char* kind) { ++counts[block][kind]; }
    void addLayer(const DL_LayerData& d) override { layers.push_back(d.name); }
    void addLinetype(const DL_LinetypeData& d) override { ltypes.push_back(d.name); }
    void addBlock(const DL_BlockData& d) override
    {
        block = d.name;
        blocks.push_back(d.name);
    }
    void endBlock() override { block.clear(); }
    void addLine(const DL_LineData&) override { add("LINE"); }
    void addPoint(const DL_PointData&) override { add("POINT"); }
    void addCircle(const DL_CircleData&) override { add("CIRCLE"); }
    void addArc(const DL_ArcData&) override { add("ARC"); }
    void addText(const DL_TextData&) override { add("TEXT"); }
    void addSolid(const DL_SolidData&) override { add("SOLID"); }
    void addInsert(const DL_InsertData&) override { add("INSERT"); }
    // Comes once for a polyline; its vertices arrive through another callback that is not
    // overridden, so they are not counted.
    void addPolyline(const DL_PolylineData&) override { add("POLYLINE"); }
    void addDimAlign(const DL_DimensionData&, const DL_DimAlignedData&) override { add("DIMENSION"); }
    void addDimLinear(const DL_DimensionData&, const DL_DimLinearData&) override { add("DIMENSION"); }
    void addDimRadial(const DL_DimensionData&, const DL_DimRadialData&) override { add("DIMENSION"); }
    void addDimDiametric(const DL_DimensionData&, const DL_DimDiametricData&) override { add("DIMENSION"); }
    void addDimAngular3P(const DL_DimensionData&, const DL_DimAngular3PData&) override { add("DIMENSION"); }
    void addDimOrdinate(const DL_DimensionData&, const DL_DimOrdinateData&) override { add("DIMENSION"); }
};

// A file dxflib cannot open leaves the counts empty, which then differ from those of a store that
// has entities.
inline PeerCounter PeerRead(const std::string& path)
{
    PeerCounter peer;
    DL_Dxf dxf;
    dxf.in(path, &peer);
    return peer;
}

// The store of a file; null when the reader refuses it.
struct Store
{
    HDXF h = nullptr;
    explicit Store(const std::string& path)
    {
        h = DxfCreateDrawing();
        if (!DxfReadFile(h, 0, path.c_str(), DxfProgressFn()))
        {
            // The destructor will still run on this object, so the handle is cleared after it is
            // destroyed here.
            DxfDestroyDrawing(h);
            h = nullptr;
        }
    }
    ~Store()
    {
        if (h)
            DxfDestroyDrawing(h);
    }
    // A copy would hold the same handle and destroy it a second time.
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The unique_ptr makes this type move-only, so lists of it are walked by reference.
    struct Entity
    {
        DXF_ENTITY head;
        std::unique_ptr<DXF_ENTITY_DATA> data;
        std::string layer;
    };
    // The entities of the main list (null) or of a block.
    std::vector<Entity> Entities(const char* block) const
    {
        std::vector<Entity> out;
        // The same context goes to the first and the following calls, and the walk ends at id 0.
        DxfContext ctx;
        auto head = std::make_unique<DXF_ENTITY>();
        auto data = std::make_unique<DXF_ENTITY_DATA>();
        for (int32_t id = DxfFindEntity(h, block, head.get(), data.get(), DXF_FIND_FIRST, nullptr, &ctx); id;
             id = DxfFindEntity(h, block, head.get(), data.get(), DXF_FIND_NEXT, nullptr, &ctx))
        {
            // The next find call writes into the same two buffers, so their contents are copied
            // out first.
            Entity e{*head, std::make_unique<DXF_ENTITY_DATA>(*data), {}};
            DXF_LAYER l{};
            // The id is the search key of the lookup by id; when no layer is found the name stays
            // empty.
            l.id = head->layerId;
            if (DxfFindTableEntry(h, DXF_TABLE_LAYER, DXF_FIND_BYID, &l))
                e.layer = l.name;
            out.push_back(std::move(e));
        }
        return out;
    }
    std::vector<DXF_BLOCK> Blocks() const
    {
        std::vector<DXF_BLOCK> out;
        DxfContext ctx;
        DXF_BLOCK b{};
        for (int32_t id = DxfFindBlock(h, DXF_FIND_FIRST, &b, &ctx); id;
             id = DxfFindBlock(h, DXF_FIND_NEXT, &b, &ctx))
            out.push_back(b);
        return out;
    }
    // R must be the record type that belongs to kind, such as DXF_LTYPE with DXF_TABLE_LTYPE;
    // nothing here checks the pair.
    template <class R> std::vector<R> Table(int kind) const
    {
        std::vector<R> out;
        DxfContext ctx;
        auto r = std::make_unique<R>();
        for (int32_t id = DxfFindTableEntry(h, kind, DXF_FIND_FIRST, r.get(), &ctx); id;
             id = DxfFindTableEntry(h, kind, DXF_FIND_NEXT, r.get(), &ctx))
            out.push_back(*r);
        return out;
    }
    // Every entity by block and kind, as the peer counts them.
    Counts Count() const
    {
        Counts c;
        for (const Entity& e : Entities(nullptr))
            ++c[""][KindName(e.head.kind)];
        for (const DXF_BLOCK& b : Blocks())
            for (const Entity& e : Entities(b.name))
                ++c[b.name][KindName(e.head.kind)];
        // Empty blocks count as nothing for either reader.
        for (auto it = c.begin(); it != c.end();)
            it = it->second.empty() ? c.erase(it) : std::next(it);
        return c;
    }
};

} // namespace dxfexport
