/*
 * Builds the bytes of tool, tool list and toolpath records in memory, for tests to compare with
 * what was written or to feed to the readers. The field structs carry the values, with defaults
 * for what a test does not set. Tool, List and Toolpath append them in record order, and they
 * nest: a tool holds a list of child tools, and a toolpath embeds two finished tool records.
 */
#pragma once
// Tool, list and toolpath records put together by hand from their byte tables.
#include "../drawing/RecordBytes.h"

#include <string>
#include <vector>

namespace toolbytes
{
struct ToolFields
{
    std::string version = "v1.00", name, notes;
    std::int32_t kind = -1;
    std::uint8_t expanded = 0, selected = 0;
    std::int32_t number = 1, units = 0, rateUnits = 0;
    // StepOver to h, then Spare1.
    std::vector<double> values = std::vector<double>(15, 0.0);
    std::int32_t spare2 = 0;
    double spare3 = 0.0;
};

inline Bytes List(const std::vector<Bytes>& records, const std::string& version = "v1.00")
{
    Bytes b;
    // The count is taken from the records given, so a test that wants a wrong count has to write
    // the header by hand.
    b.Str(version).I32(static_cast<std::int32_t>(records.size()));
    for (const Bytes& r : records)
        b.Add(r);
    return b;
}

inline Bytes Tool(const ToolFields& t, const std::vector<Bytes>& children = {})
{
    Bytes b;
    b.Str(t.version).Str(t.name).Str(t.notes).I32(t.kind).I8(t.expanded).I8(t.selected);
    b.Add(List(children));
    b.I32(t.number).I32(t.units).I32(t.rateUnits);
    for (double v : t.values)
        b.F64(v);
    b.I32(t.spare2).F64(t.spare3);
    return b;
}

// A default tool record (a group with every value 0): 180 bytes.
inline Bytes DefaultTool()
{
    return Tool(ToolFields{});
}
} // namespace toolbytes

namespace toolbytes
{
struct ToolpathFields
{
    std::string version = "v1.01", name;
    std::int32_t type = 1, id = 1, enabled = 1;
    std::vector<std::int32_t> objects;
    Bytes mainTool = DefaultTool();
    // StartDepth, FinalDepth, Allowance, Tolerance, SafeZ, HomeX, HomeY, HomeZ.
    std::vector<double> depths = std::vector<double>(8, 0.0);
    std::int32_t strategy = 0;
    double rasterAngle = 0;
    double drillClearance = 1.0;
    std::int32_t drillPeck = 0, drillCentres = 1, drillVertices = 0;
    std::int32_t preDrill = 0, preDrillBridges = 0;
    double plungeClearance = 1.0;
    std::int32_t preDrillPeck = 0;
    Bytes preDrillTool = DefaultTool();
    std::int32_t itemOrder = 0, cornerOvercut = 0;
};

inline Bytes Toolpath(const ToolpathFields& t)
{
    Bytes b;
    b.Str(t.version).Str(t.name).I32(t.type).I32(t.id).I32(t.enabled);
    b.I32(static_cast<std::int32_t>(t.objects.size()));
    for (std::int32_t id : t.objects)
        b.I32(id);
    b.Add(t.mainTool);
    for (double v : t.depths)
        b.F64(v);
    // Present for type 2 alone, as the drill values are for type 4; with another type, setting
    // these fields leaves the bytes unchanged.
    if (t.type == 2)
        b.I32(t.strategy).F64(t.rasterAngle);
    if (t.type == 4)
        b.F64(t.drillClearance).I32(t.drillPeck).I32(t.drillCentres).I32(t.drillVertices);
    b.I32(t.preDrill).I32(t.preDrillBridges).F64(t.plungeClearance).I32(t.preDrillPeck);
    b.Add(t.preDrillTool);
    // Compared as text, which orders versions whose digits have the same width. A v1.00 record
    // ends before these two values.
    if (t.version >= "v1.01")
        b.I32(t.itemOrder).I32(t.cornerOvercut);
    return b;
}
} // namespace toolbytes
