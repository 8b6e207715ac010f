/*
 * Keeps an axis-aligned box as plain minima and maxima and answers containment and overlap
 * questions about it. Growing goes through Extend, and Union of one other box extends by its two
 * extreme corners. The tests differ in tolerance, so they can disagree about points near a face.
 */
#include "stl/Box3D.h"

#include <algorithm>
#include <cmath>

bool CBox3D::IsNull() const
{
    const double t = 0.00001;
    return std::fabs(minX) <= t && std::fabs(minY) <= t && std::fabs(minZ) <= t && std::fabs(maxX) <= t &&
           std::fabs(maxY) <= t && std::fabs(maxZ) <= t;
}

void CBox3D::Set(const CPoint3D& p)
{
    minX = maxX = p.x;
    minY = maxY = p.y;
    minZ = maxZ = p.z;
}

void CBox3D::Extend(const CPoint3D& p)
{
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    minZ = std::min(minZ, p.z);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
    maxZ = std::max(maxZ, p.z);
}

void CBox3D::Union(const CBox3D& other)
{
    // The null test comes first because a null box holds zeros: extending it by a box from 5 to 7
    // would give 0 to 7.
    if (IsNull())
    {
        *this = other;
        return;
    }
    if (other.IsNull())
        return;
    Extend({other.minX, other.minY, other.minZ});
    Extend({other.maxX, other.maxY, other.maxZ});
}

void CBox3D::Union(const CBox3D& a, const CBox3D& b)
{
    minX = std::min(a.minX, b.minX);
    minY = std::min(a.minY, b.minY);
    minZ = std::min(a.minZ, b.minZ);
    maxX = std::max(a.maxX, b.maxX);
    maxY = std::max(a.maxY, b.maxY);
    maxZ = std::max(a.maxZ, b.maxZ);
}

bool CBox3D::Contains(const CPoint3D& p) const
{
    return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY && p.z >= minZ && p.z <= maxZ;
}

bool CBox3D::Contains(double x, double y, double z) const
{
    // With a side ending at 10, 10.0005 is still inside and 10.002 is not.
    const double m = 0.001;
    return minX - m < x && x < maxX + m && minY - m < y && y < maxY + m && minZ - m < z && z < maxZ + m;
}

bool CBox3D::ContainsBox(const CBox3D& b) const
{
    return Contains(b.minX, b.minY, b.minZ) && Contains(b.maxX, b.maxY, b.maxZ);
}

bool CBox3D::Overlaps(const CBox3D& b) const
{
    // The threshold is negative so that a small gap passes: boxes 0.00005 apart give -0.00005,
    // which is above -0.0001.
    const double t = -0.0001;
    return std::min(maxX, b.maxX) - std::max(minX, b.minX) >= t &&
           std::min(maxY, b.maxY) - std::max(minY, b.minY) >= t &&
           std::min(maxZ, b.maxZ) - std::max(minZ, b.minZ) >= t;
}

void CBox3D::GetCenter(CPoint3D* out) const
{
    *out = CPoint3D((minX + maxX) * 0.5, (minY + maxY) * 0.5, (minZ + maxZ) * 0.5);
}
