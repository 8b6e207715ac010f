#pragma once
// CFacetList3D: the owning list of a mesh's triangles, with the cached bounds of all of
// them (reset only by Transform and InvalidateCache).
#include "stl/Facet3D.h"

#include <memory>
#include <vector>

class CEdgeMap3D;
class CPointList3D;

class CFacetList3D
{
public:
    CFacetList3D() = default;
    virtual ~CFacetList3D() = default;
    CFacetList3D(const CFacetList3D&) = delete;
    CFacetList3D& operator=(const CFacetList3D&) = delete;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    // Null outside the list.
    CFacet3D* GetAt(int index) const
    {
        return index >= 0 && index < GetSize() ? m_items[static_cast<size_t>(index)].get() : nullptr;
    }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    void RemoveAll() { m_items.clear(); }
    void DeleteAt(int index);
    // A new facet, all zero, appended.
    CFacet3D* AddNew();
    // Copies of the other's corners (flags included), appended.
    void Append(const CFacetList3D& other);
    void Copy(const CFacetList3D& other);
    // The scene-file record: "v1.00", the count and the facets; 1 when all were read.
    int Read(CFile* file);
    void RemoveDegenerate();
    void RoundVertices(int decimals);
    void Transform(const CTransform3D& t);
    void InvalidateCache();
    void GetBounds(CBox3D* out);
    void FlipAll();
    // Appends the LineHits point of every facet the line meets, in facet order.
    bool IntersectLine(const CPoint3D& a, const CPoint3D& b, CPointList3D* out) const;

    // ---- check and repair (MeshRepair.cpp) ----
    // True when the mesh has no open, misoriented or over-used edge.
    bool CountEdgeDefects(CEdgeMap3D& map, int* open, int* misoriented, int* overused);
    // 1 when the list is (or was made) closed and consistently oriented; 0 when a pass
    // brought no progress.
    int CheckAndRepair();
    bool RepairPass(CEdgeMap3D& map);
    int CountSlivers();
    bool FixSlivers();
    // Drops the facets without area (two corners alike, or three in a line) when the mesh is
    // closed without them; returns how many were dropped (0, and every facet kept, when
    // the mesh needs them to close or is not closed at all).
    int DropDegenerateIfClosed();

    CBox3D bounds;

private:
    std::vector<std::unique_ptr<CFacet3D>> m_items;
};

// Bounds of all facets; an empty list leaves them as they are.
void ComputeFacetListBounds(const CFacetList3D& list, CBox3D* bounds);
