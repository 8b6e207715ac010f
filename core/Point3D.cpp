#include "core/Point3D.h"

#include <cmath>

double CPoint3D::Distance(const CPoint3D& o) const
{
    return std::sqrt((x - o.x) * (x - o.x) + (y - o.y) * (y - o.y) + (z - o.z) * (z - o.z));
}

double CPoint3D::ManhattanDistance(const CPoint3D& o) const
{
    return std::fabs(x - o.x) + std::fabs(y - o.y) + std::fabs(z - o.z);
}

bool CPoint3D::IsZero() const
{
    return std::fabs(x) <= 1e-10 && std::fabs(y) <= 1e-10 && std::fabs(z) <= 1e-10;
}
