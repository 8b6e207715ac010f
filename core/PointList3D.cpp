#include "core/PointList3D.h"

CPoint3D* CPointList3D::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    return m_points[static_cast<size_t>(index)].get();
}

void CPointList3D::DeleteAt(int index)
{
    if (index >= 0 && index < GetSize())
        m_points.erase(m_points.begin() + index);
}

CPoint3D* CPointList3D::AddNew()
{
    m_points.push_back(std::make_unique<CPoint3D>());
    return m_points.back().get();
}

int CPointList3D::Add(double x, double y, double z)
{
    return AddFlagged(x, y, z, 0);
}

int CPointList3D::AddFlagged(double x, double y, double z, std::uint8_t flag)
{
    auto p = std::make_unique<CPoint3D>(x, y, z);
    p->flag = flag;
    m_points.push_back(std::move(p));
    return GetSize() - 1;
}

int CPointList3D::AddCopy(const CPoint3D& point)
{
    m_points.push_back(std::make_unique<CPoint3D>(point));
    return GetSize() - 1;
}

int CPointList3D::Copy(const CPointList3D& other)
{
    if (&other == this)
    {
        for (auto& p : m_points)
            p->flag = 0;
        return GetSize();
    }
    m_points.clear();
    m_points.reserve(other.m_points.size());
    for (const auto& p : other.m_points)
        Add(p->x, p->y, p->z);
    return GetSize();
}
