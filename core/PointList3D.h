#pragma once
// CPointList3D: the owning list of 3D points. Every point is allocated on its own, so a
// pointer handed out stays valid while the point is in the list.
#include "core/Point3D.h"

class CFile;

#include <memory>
#include <vector>

class CPointList3D
{
public:
    CPointList3D() = default;
    virtual ~CPointList3D() = default;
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
    // The flag rides along; an index past the end appends.
    void InsertCopyAt(int index, const CPoint3D& point);
    // The other's coordinates with flag 0; returns the count.
    int Copy(const CPointList3D& other);

    // The record: "v1.00", an int32 count and the points, all with the flag byte or all
    // without it. 1 when every point was written.
    int Write(CFile* file, int withFlag) const;
    // A newer version shows message 61450 and leaves the list as it was. A negative count,
    // one the bytes left cannot hold, or a damaged record empties the list and gives 0.
    // *refused (when given) tells a newer version from damage.
    int Read(CFile* file, int withFlag, bool* refused = nullptr);
    static constexpr const char* kVersion = "v1.00";

private:
    std::vector<std::unique_ptr<CPoint3D>> m_points;
};
