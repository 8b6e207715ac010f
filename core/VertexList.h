#pragma once
// VERTEX, the fixed 2D point record, and CVertexList, the owning list of them that
// polylines, outlines, grips, intersections and profiles keep.
#include "core/PointerIterator.h"
#include "platform/afx/Array.h"
#include "platform/afx/String.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

class CFile;
class CIniFile;

struct VERTEX
{
    double x = 0.0;
    double y = 0.0;
    // Producer-defined switch, 1 unless the producer says otherwise (0 starts a new piece
    // in multi-piece point lists, hides a grip in grip lists).
    BYTE flag = 1;
    // Free integer of the producer (direction marks in thousandths of a radian, groups).
    std::int32_t tag = 0;
    // Piece the vertex belongs to; the collinear case of IntersectSegments reads it.
    std::int32_t owner = 0;
};

// A vertex at (x, y) with the default switch, tag and owner.
inline VERTEX MakeVertex(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

// Elements are heap VERTEX records owned by the list: every removal deletes the record,
// and the records keep their addresses while the list grows.
class CVertexList
{
public:
    // Walks the records as pointers; the list keeps them.
    using Iterator = CPointerIterator<VERTEX>;

    CVertexList() = default;
    CVertexList(const CVertexList& src);
    CVertexList& operator=(const CVertexList& src) { return Copy(src); }
    virtual ~CVertexList();

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_items.empty(); }
    Iterator begin() const { return Iterator(m_items.begin()); }
    Iterator end() const { return Iterator(m_items.end()); }

    CVertexList& Copy(const CVertexList& src);
    void CopyFrom(const CVertexList& src, BOOL append);
    void RemoveAll();
    // The index must be valid.
    void RemoveAt(INT_PTR index);

    INT_PTR AddVertex(double x, double y, int flag);
    INT_PTR AddTaggedVertex(double x, double y, int tag);
    INT_PTR AddCopy(const VERTEX* v);
    void Insert(INT_PTR index, const VERTEX* v);
    void InsertVertex(INT_PTR index, double x, double y, int flag);

    // The index must be valid.
    VERTEX* GetAt(INT_PTR i) const { return m_items[static_cast<size_t>(i)].get(); }
    VERTEX* operator[](INT_PTR i) const { return GetAt(i); }
    // Null for an empty list.
    VERTEX* GetLast() const;

    // The vertex nearest to (x, y), the first of equally near ones; FALSE for an empty list.
    BOOL FindNearest(double x, double y, VERTEX* out) const;
    // Index of the first vertex with the greatest x, or -1 with *out null.
    INT_PTR FindMaxX(VERTEX** out) const;
    // Same count and every |dx| + |dy| at most 1e-7.
    BOOL IsEqual(const CVertexList& other) const;
    BOOL IsDifferent(const CVertexList& other) const { return !IsEqual(other); }

    // Deletes every vertex nearer than tol to the last kept one; the first is always kept.
    void RemoveClosePoints(double tol);
    void SortByX(BOOL ascending);
    void SortByY(BOOL ascending);
    void SortByDistance(double x, double y, BOOL ascending);

    // Settings-profile form: "<key>_NumItems" and "<key>_#<i>_x" / "_y".
    void LoadProfile(CIniFile* ini, const CString& section, const CString& key);
    void SaveProfile(CIniFile* ini, const CString& section, const CString& key) const;
    // Binary form: int32 count, then x and y of each vertex as doubles. Read trusts the
    // count; a short file ends in the end-of-file exception.
    void Write(CFile* f) const;
    void Read(CFile* f);
    // Text file of "x y" lines after a title line; reports a file that cannot be opened.
    BOOL LoadCoordinateFile(const CString& path, CString* title);
    // Airfoil ".dat" file: the first line is the name, every later line trimmed, its tabs as
    // blanks, gives a point (flag 1) when it starts with two numbers; LF or CR LF ends a line.
    // Numbers that are not finite skip their line. A file that cannot be opened or read is
    // reported and gives FALSE with the list empty.
    BOOL LoadDatFile(const CString& path, CString* name);

private:
    template <class Key> void ExchangeSort(Key key, bool ascending);
    void ClearCache() { m_pCache.reset(); }
    void DeleteAll();

    std::vector<std::unique_ptr<VERTEX>> m_items;
    // Derived data of the contents, made by later users; dropped on every change.
    std::unique_ptr<CObject> m_pCache;
};

// Intersection of segment a (a[0] to a[1]) with segment b. A null 'bounded' intersects the
// infinite lines. Without allowTouch a crossing at an end point does not count; the end
// points of a and b may be moved, so callers pass copies.
BOOL IntersectSegments(VERTEX a[2], VERTEX b[2], double* out, BOOL allowTouch, const void* bounded);
// The same for coordinates; the vertices it builds all have owner 0, so collinear
// segments never count as touching.
BOOL IntersectSegmentsXY(double a0x, double a0y, double a1x, double a1y, double b0x, double b0y, double b1x,
                         double b1y, double* out, BOOL allowTouch, const void* bounded);
// Moves p by the signed distance d along the direction from (fromX, fromY) to p.
void MovePointAlong(double fromX, double fromY, double* p, double d);
