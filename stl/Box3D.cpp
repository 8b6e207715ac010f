#include "stl/Box3D.h"

#include <algorithm>

bool CBox3D::IsNull() const
{
    return minX == 0 && minY == 0 && minZ == 0 && maxX == 0 && maxY == 0 && maxZ == 0;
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

bool CBox3D::Contains(const CPoint3D& p) const
{
    return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY && p.z >= minZ && p.z <= maxZ;
}
