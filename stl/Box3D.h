#pragma once
// CBox3D: an axis-aligned 3D box. All six values 0 is the null box, "not computed".
#include "core/Point3D.h"

class CBox3D
{
public:
    bool IsNull() const;
    void SetNull() { *this = CBox3D(); }
    // A box of the one point.
    void Set(const CPoint3D& p);
    // Widened to hold p.
    void Extend(const CPoint3D& p);
    // Widened to hold the other box; a null box takes the other's values.
    void Union(const CBox3D& other);
    // Inside or on the boundary.
    bool Contains(const CPoint3D& p) const;
    double Width() const { return maxX - minX; }
    double Height() const { return maxY - minY; }
    double Depth() const { return maxZ - minZ; }

    double minX = 0, minY = 0, minZ = 0;
    double maxX = 0, maxY = 0, maxZ = 0;
};
