#pragma once
// Simulation records for the simulator's tests: hand-made ones and one built from a small CAM
// project by the program's own record builder.
#include "ToolpathFixture.h"

#include "core/SimulationData.h"
#include "gcode/SimulationBuild.h"

#include <algorithm>

namespace simfixture
{
// A block of sx x sy x sz at the origin, a height map of cols x rows at full height, and a
// path of points with the given flags and one step per point.
inline void MakeRecord(CSimulationData& d, int cols, int rows, float sx = 100, float sy = 50, float sz = 10)
{
    d.loaded = 1;
    d.sizeX = sx;
    d.sizeY = sy;
    d.sizeZ = sz;
    d.originX = -sx / 2;
    d.originY = -sy / 2;
    d.originZ = 0;
    d.block.Rect.SetRect(0, 0, sx, sy);
    d.block.Cols = cols;
    d.block.Rows = rows;
    d.block.TopZ = sz;
    d.block.Heights.assign(static_cast<size_t>(std::max(0, cols)) * static_cast<size_t>(std::max(0, rows)),
                           sz);
}

inline void AddPath(CSimulationData& d, const std::vector<std::pair<CPoint3D, int>>& points)
{
    for (const auto& [p, flag] : points)
        d.points.AddFlagged(p.x, p.y, p.z, static_cast<std::uint8_t>(flag));
    d.steps.clear();
    for (int i = 0; i < d.points.GetSize(); ++i)
        d.steps.push_back(i);
}

// A pocketed square on a 120 x 120 x 6 sheet, built and molded as the CAM view does.
inline void BuiltRecord(CSimulationData& d)
{
    using namespace tpfixture;
    Project p;
    p.cam.settings.sheetThickness = 6;
    p.cam.settings.zOrigin = 1;
    CCadObject* a = p.AddRegion(Square(0, 0, 40));
    CToolpath* t = p.AddToolpath(TOOLPATH_PROFILING, {a});
    t->Tolerance = 0.01;
    p.Generate(t);
    CSimulationChoice choice;
    choice.which = 0;
    choice.resolution = 1;
    MakeSimulationRecord(&p.cam, choice, CRectD(), &d);
    // As the simulator has it after reading the record.
    d.loaded = 1;
}
} // namespace simfixture
