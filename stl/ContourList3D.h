#pragma once
// CContourList3D: the owning list of 3D contours; reads the contour files (an int32 count,
// then that many point list records without flag bytes), sorts contours by area and
// separates the outers that hold no other contour.
#include "stl/Contour3D.h"

#include <memory>
#include <vector>

class CFile;
class CFacetList3D;

class CContourList3D : public CBase3D
{
public:
    CContourList3D() = default;
    ~CContourList3D() override = default;
    CContourList3D(const CContourList3D&) = delete;
    CContourList3D& operator=(const CContourList3D&) = delete;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    // Null outside the list.
    CContour3D* GetAt(int index) const
    {
        return index >= 0 && index < GetSize() ? m_items[static_cast<size_t>(index)].get() : nullptr;
    }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    void RemoveAll() { m_items.clear(); }

    CContour3D* AddNew();
    // A point copy (flags 0), appended.
    CContour3D* AddCopy(const CContour3D& contour);
    void DeleteAt(int index);
    void RemoveLast();
    // The own contours replaced by point copies of the other's.
    void Copy(const CContourList3D& other);
    // 0 after the file exception report when the file cannot be opened, 0 with an empty
    // list when it is damaged; 1 otherwise, a newer contour record ending the reading.
    int LoadFile(const char* path);
    // The contours one after the other; reading stops at the first that is refused (it
    // stays, empty). A negative count, a count the bytes left cannot hold or a damaged
    // record appends nothing and sets *damaged. 1 when all the stored contours were read.
    int Read(CFile* file, bool* damaged = nullptr);
    // By absolute area, equal areas keeping their order.
    void Sort(int ascending);
    // Drops the contours whose normal points away from direction (dot below 1e-7).
    void KeepFacing(const CPoint3D& direction);
    void Transform(const CTransform3D& t);
    // Moves the outer contours that hold no other contour to out.
    void ExtractSimpleOuters(CContourList3D* out);

    // ---- triangulation of the own method (ConvexSplit.cpp) ----
    // Every contour cut into pieces that can be fanned from their centroid and fanned into
    // out; the list keeps what could not be fanned. 0 on failure.
    int SplitConvex(CFacetList3D* out);

private:
    std::vector<std::unique_ptr<CContour3D>> m_items;
};
