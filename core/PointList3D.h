#pragma once
// CPointList3D: the owning list of 3D points. Every point is allocated on its own, so a
// pointer handed out stays valid while the point is in the list.
#include "core/Point3D.h"

#include <memory>
#include <vector>

class CPointList3D
{
public:
    CPointList3D() = default;
    CPointList3D(const CPointList3D&) = delete;
    CPointList3D& operator=(const CPointList3D&) = delete;

    int GetSize() const { return static_cast<int>(m_points.size()); }
    // Null outside the list.
    CPoint3D* GetAt(int index) const;
    auto begin() const { return m_points.begin(); }
    auto end() const { return m_points.end(); }

    void RemoveAll() { m_points.clear(); }
    void DeleteAt(int index);
    CPoint3D* AddNew();
    // Flag 0; returns the index.
    int Add(double x, double y, double z);
    int AddFlagged(double x, double y, double z, std::uint8_t flag);
    // The flag rides along.
    int AddCopy(const CPoint3D& point);
    // The other's coordinates with flag 0; returns the count.
    int Copy(const CPointList3D& other);

private:
    std::vector<std::unique_ptr<CPoint3D>> m_points;
};
