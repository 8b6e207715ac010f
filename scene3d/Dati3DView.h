#pragma once
// CDati3DView: the 3D preview's data, for now its grids: three planes (XY, XZ, YZ), each
// shown or not in its own colour, with a step and an offset per axis in millimetres, and
// the Z offset that may follow the parts' lowest point.
#include "platform/afx/AfxTypes.h"

#include <array>
#include <cstddef>
#include <vector>

struct CGridLine3D
{
    double x1, y1, z1, x2, y2, z2;
};

class CDati3DView
{
public:
    enum Plane
    {
        kXY = 0,
        kXZ = 1,
        kYZ = 2
    };
    static constexpr double kMinStep = 10.0;
    static constexpr double kMaxStep = 500.0;

    // Steps brought into 10 - 500 mm, then the three grids made again from the fields.
    void RebuildGrids();
    // The Z offset in force: the parts' lowest point while it follows them.
    double GetZOffset() const { return autoZOffset ? partsLowestZ : offsets[2]; }
    const std::vector<CGridLine3D>& GetGrid(int plane) const
    {
        return m_grids.at(static_cast<size_t>(plane));
    }

    std::array<int, 3> show = {1, 0, 0};
    std::array<COLORREF, 3> colours = {RGB(128, 128, 128), RGB(128, 128, 128), RGB(128, 128, 128)};
    std::array<double, 3> steps = {50.0, 50.0, 50.0};
    std::array<double, 3> offsets = {0.0, 0.0, 0.0};
    int autoZOffset = 0;
    double partsLowestZ = 0.0;
    // Half the side of the square each grid covers, in millimetres.
    double gridHalfSize = 1000.0;

private:
    std::array<std::vector<CGridLine3D>, 3> m_grids;
};
