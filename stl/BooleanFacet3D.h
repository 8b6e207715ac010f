#pragma once
// CBooleanFacet3D: a facet that collects the segments of its own boundary and the cut
// segments inside it, and traces from them the closed contours of the pieces the cuts
// divide it into; CBooleanFacetList3D, the owning list of them.
#include "core/PointList3D.h"
#include "platform/afx/Array.h"
#include "stl/Facet3D.h"

#include <memory>
#include <vector>

class CContourList3D;

class CBooleanFacet3D : public CFacet3D
{
public:
    CBooleanFacet3D() = default;
    ~CBooleanFacet3D() override = default;
    CBooleanFacet3D(const CBooleanFacet3D&) = delete;
    CBooleanFacet3D& operator=(const CBooleanFacet3D&) = delete;

    void AddBoundarySegment(const CPoint3D& p, const CPoint3D& q);
    // 0 outside the list.
    int GetBoundarySegment(int index, CPoint3D* p, CPoint3D* q) const;
    int BoundarySegmentCount() const { return boundaryStarts.GetSize(); }
    // Nothing for a segment already there, one between two corners or one along an edge
    // (a single point on an edge is kept, once); with bothDirections the reverse too.
    void AddCutSegment(const CPoint3D& p, const CPoint3D& q, int bothDirections);
    // The segment (p, p), unless p is a corner or an end of a cut segment.
    void AddCutPoint(const CPoint3D& p);
    int GetCutSegment(int index, CPoint3D* p, CPoint3D* q) const;
    int CutSegmentCount() const { return cutStarts.GetSize(); }
    void DeleteCutSegment(int index);
    // Drops the single points that are an end of another cut segment.
    void RemoveRedundantCutPoints();
    // Drops every single point.
    void RemoveCutPoints();
    // The boundary segments (tag 1), then the cut segments (tag 0), into the work list.
    void PrepareChains();
    int GetChainSegment(int index, CPoint3D* p, CPoint3D* q, DWORD* tag) const;
    int ChainSegmentCount() const { return chainStarts.GetSize(); }
    void DeleteChainSegment(int index);
    // Closed contours traced from the work list, each turning as sharply left (about the
    // normal) as it can; boundaryFirst stops at the first cut segment. The count added.
    int TraceContours(CContourList3D* list, int boundaryFirst);

    std::int32_t piece = 0;
    std::int32_t coplanar = 0;
    std::int32_t cls = 0;
    std::int32_t status = -1;
    CPoint3D referenceNormal;
    CPointList3D boundaryStarts, boundaryEnds;
    CPointList3D cutStarts, cutEnds;
    CPointList3D chainStarts, chainEnds;
    CDWordArray chainTags;
};

class CBooleanFacetList3D
{
public:
    CBooleanFacetList3D() = default;
    virtual ~CBooleanFacetList3D() = default;
    CBooleanFacetList3D(const CBooleanFacetList3D&) = delete;
    CBooleanFacetList3D& operator=(const CBooleanFacetList3D&) = delete;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    // Null outside the list.
    CBooleanFacet3D* GetAt(int index) const
    {
        return index >= 0 && index < GetSize() ? m_items[static_cast<size_t>(index)].get() : nullptr;
    }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    CBooleanFacet3D* AddNew();
    void DeleteAt(int index);
    void RemoveAll();
    // The cached bounds of all facets (the null box for none).
    void GetBounds(CBox3D* out);

    CBox3D bounds;

private:
    std::vector<std::unique_ptr<CBooleanFacet3D>> m_items;
};
