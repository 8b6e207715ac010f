#pragma once
// CStlSolid: a named triangle mesh of an STL document, with its cached volume; and
// CStlSolidList, the owning list of them.
#include "platform/afx/String.h"
#include "stl/FacetList3D.h"

#include <memory>
#include <vector>

class CStlSolid : public CBase3D
{
public:
    CStlSolid() = default;
    CStlSolid(const CStlSolid&) = delete;
    CStlSolid& operator=(const CStlSolid&) = delete;

    // The facets' caches and the volume cleared; call after changing the facets directly.
    void InvalidateCache();
    // (x, y, z) becomes (x, -z, y).
    void RotateAboutX90();
    // y (z) negated; with keepOrientation P1 and P2 swapped so the facets still face out.
    void MirrorY(int keepOrientation);
    void MirrorZ(int keepOrientation);
    void Scale(double factor);
    // The facets (p1, p2, p3) and (p1, p3, p4); returns the second. Caches are not reset.
    CFacet3D* AddQuad(const CPoint3D& p1, const CPoint3D& p2, const CPoint3D& p3, const CPoint3D& p4);
    CBox3D* GetBounds(CBox3D* out);
    void Transform(const CTransform3D& t);
    // Positive when the facets turn counter-clockwise seen from outside.
    double GetVolume(int absolute);
    void OrientOutward();
    int IsPointInside(const CPoint3D& point);

    CString name;
    CFacetList3D facets;
    std::int32_t volumeValid = 0;
    double volume = 0;
};

class CStlSolidList
{
public:
    CStlSolidList() = default;
    virtual ~CStlSolidList() = default;
    CStlSolidList(const CStlSolidList&) = delete;
    CStlSolidList& operator=(const CStlSolidList&) = delete;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    CStlSolid* GetAt(int index) const
    {
        return index >= 0 && index < GetSize() ? m_items[static_cast<size_t>(index)].get() : nullptr;
    }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    void RemoveAll() { m_items.clear(); }
    void DeleteAt(int index);
    CStlSolid* AddNew();
    // Takes the solid over, appended.
    CStlSolid* Add(std::unique_ptr<CStlSolid> solid);
    CStlSolid* AddCopy(const CStlSolid& solid);
    void RemoveLast();
    void Copy(const CStlSolidList& other);
    void Append(const CStlSolidList& other);
    void Transform(const CTransform3D& t);
    void OrientOutward();
    // The union of the solids' bounds; the null box without solids.
    void GetBounds(CBox3D* out);

private:
    std::vector<std::unique_ptr<CStlSolid>> m_items;
};
