#pragma once
// CStlSolid: a named triangle mesh of an STL document, with its cached volume; and
// CStlSolidList, the owning list of them.
#include "platform/afx/String.h"
#include "stl/FacetList3D.h"

#include <memory>
#include <string>
#include <vector>

class CCadObject;
class CFile;
class CStdioFile;

class CStlSolid : public CBase3D
{
public:
    CStlSolid() = default;
    CStlSolid(const CStlSolid&) = delete;
    CStlSolid& operator=(const CStlSolid&) = delete;

    // The facets' caches and the volume cleared; call after changing the facets directly.
    void InvalidateCache();
    // One ASCII solid: 1 when its "endsolid" line was reached.
    int ReadAscii(CStdioFile* file);
    // One binary block (count and facets). A count beyond the end of the file reads the
    // whole facets the file holds and leaves it at its end. 1.
    int ReadBinary(CFile* file);
    // The binary block: the facet count, then 50 bytes per facet. 1.
    int WriteBinaryFacets(CFile* file);
    void AppendBinaryFacets(std::string* bytes);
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
    // The closed outline (a region, or a closed polyline made one) extruded from baseZ by
    // height with ExtrudeRegion (RegionExtrusion.cpp); 0 and nothing appended on failure.
    int ExtrudeOutline(CCadObject* outline, double baseZ, double height, double tolerance);
    // 1 when a ray from the point meets the mesh an odd number of times.
    int IsPointInside(const CPoint3D& point);
    // The direction of the rays of IsPointInside, the unit vector of (18, 1, 1).
    static CPoint3D InsideRayDirection()
    {
        return CPoint3D(0.9969277961190803, 0.055384877562171135, 0.055384877562171135);
    }

    CString name;
    CFacetList3D facets;
    std::int32_t volumeValid = 0;
    double volume = 0;
    // Lives as long as the solid: the scene solids that draw these facets watch it.
    std::shared_ptr<const int> life = std::make_shared<const int>(0);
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
    // A bound of our own on the solids of one file: blocks of no facets take 4 bytes each.
    static constexpr int kMaxSolids = 10000;
    // What the blocks from the file's position say of its size.
    enum class BinaryLayout
    {
        exact,         // the blocks fill the file
        cutShort,      // one block whose count runs past the end
        mismatch,      // counts that do not add up to the size
        tooManySolids, // more than kMaxSolids blocks
    };
    // Reads only the counts; the file position is left as it was.
    static BinaryLayout CheckBinary(CFile* file);
    // Solids read one after the other until one fails; that one is deleted. 1, or 0 (and
    // the solids read so far kept) after kMaxSolids solids.
    int ReadAscii(CStdioFile* file);
    // The blocks, each solid named with the file's title, when their counts fill the file;
    // a single block cut short reads the whole facets it holds unless exact is set.
    // Otherwise 0 and no solid is added; *layout (when given) tells why.
    int ReadBinary(CFile* file, bool exact = false, BinaryLayout* layout = nullptr);
    int WriteBinary(CFile* file);
    void AppendBinary(std::string* bytes);
    // The union of the solids' bounds; the null box without solids.
    void GetBounds(CBox3D* out);

private:
    std::vector<std::unique_ptr<CStlSolid>> m_items;
};
