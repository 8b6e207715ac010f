#pragma once
// CBox3D: an axis-aligned 3D box. All six values within 0.00001 of zero is the null box,
// "not computed".
#include "core/Point3D.h"

class CBox3D
{
public:
    bool IsNull() const;
    void SetNull() { *this = CBox3D(); }
    void Reset() { SetNull(); }
    void Copy(const CBox3D& other) { *this = other; }
    // A box of the one point.
    void Set(const CPoint3D& p);
    // Widened to hold p.
    void Extend(const CPoint3D& p);
    // Widened to hold the other box; a null box takes the other's values.
    void Union(const CBox3D& other);
    // The smallest box holding both, per axis (null boxes are not special here).
    void Union(const CBox3D& a, const CBox3D& b);
    // Inside or on the boundary.
    bool Contains(const CPoint3D& p) const;
    // Inside the box widened by 0.001 on each side (strictly).
    bool Contains(double x, double y, double z) const;
    // Both the lowest and the highest corner of b by Contains(x, y, z).
    bool ContainsBox(const CBox3D& b) const;
    // Touching boxes and gaps up to 0.0001 count as overlapping.
    bool Overlaps(const CBox3D& b) const;
    void GetCenter(CPoint3D* out) const;
    double Width() const { return maxX - minX; }
    double Height() const { return maxY - minY; }
    double Depth() const { return maxZ - minZ; }

    double minX = 0, minY = 0, minZ = 0;
    double maxX = 0, maxY = 0, maxZ = 0;
};
