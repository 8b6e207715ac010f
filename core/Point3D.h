#pragma once
// CPoint3D: the 3D point and vector value of the scene, the STL code, the toolpaths and the
// simulation record. A plain value: three doubles and a flag byte.
#include <cstdint>

class CPoint3D
{
public:
    CPoint3D() = default;
    CPoint3D(double px, double py, double pz) : x(px), y(py), z(pz) {}

    CPoint3D operator+(const CPoint3D& o) const { return {x + o.x, y + o.y, z + o.z}; }
    CPoint3D operator-(const CPoint3D& o) const { return {x - o.x, y - o.y, z - o.z}; }
    double Distance(const CPoint3D& o) const;
    double ManhattanDistance(const CPoint3D& o) const;
    bool IsZero() const;
    // Equal within a Manhattan distance of 1e-7.
    bool operator==(const CPoint3D& o) const { return ManhattanDistance(o) < 1e-7; }
    bool operator!=(const CPoint3D& o) const { return !(*this == o); }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    // 1 marks a point reached by a rapid move in toolpath and simulation lists.
    std::uint8_t flag = 0;
};
