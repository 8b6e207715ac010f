#pragma once
// The tool side of the material block: the tool's profile sampled into two tables once per
// tool, and the stamp that lowers the block wherever the tool with its tip at a point
// reaches below the surface.
#include "core/MaterialBlock.h"
#include "core/RectD.h"
#include "drawing/CadObject.h"

#include <cstdint>
#include <vector>

class CMaterialBlockTool
{
public:
    explicit CMaterialBlockTool(CMaterialBlock* block) : m_block(block) {}
    virtual ~CMaterialBlockTool() = default;
    CMaterialBlockTool(const CMaterialBlockTool&) = delete;
    CMaterialBlockTool& operator=(const CMaterialBlockTool&) = delete;

    // Copies the profile (radius along x, height above the tip along y, tip at the origin),
    // keeps the diameter in drawing units and drops the tables. A diameter that is not
    // above 1e-7 or not finite leaves no tool: the stamps cut nothing.
    void SetTool(const CCadObject& profile, double diameter, bool flat);
    // Lowers the cells the tool with its tip at (x, y, z) reaches.
    void Stamp(double x, double y, double z);
    bool HasTool() const { return ToolDiameter > 1e-7; }
    const CMaterialBlock* Block() const { return m_block; }
    // Builds the tables now (the first stamp does it otherwise).
    void BuildTables();

    CCadObject ToolProfile;
    double ToolDiameter = 0.0;
    double ToolRadiusSquared = 0.0;
    std::int32_t ToolRadiusCells = 0;
    std::int32_t FlatTool = 0;
    std::int32_t ProfileSteps = 0;
    CRectD Reach;
    double ProfileStep = 0.0;
    std::vector<float> ProfileHeights;
    // Entry (dx, dy) at dy x (N + 1) + dx, dx 0..N, dy 0..N + 1; row N + 1 cuts nothing.
    std::vector<float> OffsetHeights;

    // The largest number of radial steps of the tables.
    static constexpr int kMaxProfileSteps = 1000;

private:
    CMaterialBlock* m_block;
    std::vector<std::uint32_t> m_columns; // scratch of Stamp
};
