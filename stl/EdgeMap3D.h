#pragma once
// CEdgeMap3D: the edge table of a facet list. Corner positions become text keys with a
// number of decimals that follows the model's size, so that facets which hold their own
// copies of shared corners still find each other. Per edge (slot): the first two facets
// that use it, which of their edges it is (0: P0-P1, 1: P1-P2, 2: P2-P0), and how many
// further facets use it.
#include "core/PointList3D.h"
#include "stl/FacetList3D.h"

#include <string>
#include <unordered_map>
#include <vector>

class CBooleanFacetList3D;

// The number of decimals of the mesh keys for a model of these bounds: 12 - log10 of the
// largest extent, truncated; 12 for a box without extent.
int MeshKeyDecimals(const CBox3D& bounds);

// Formats positions as keys: "x,y,z" with the given decimals, a negative zero written as zero.
class CMeshKeyFormat
{
public:
    void SetPrecision(const CBox3D& bounds);
    void SetDecimals(int decimals);
    int Decimals() const { return m_decimals; }
    std::string PointKey(double x, double y, double z) const;
    std::string PairKey(const CPoint3D& a, const CPoint3D& b) const;
    const std::string& ZeroText() const { return m_zero; }
    const std::string& NegativeZeroText() const { return m_negativeZero; }

private:
    void Normalise(std::string& key) const;

    int m_decimals = 12;
    std::string m_zero = "0.000000000000";
    std::string m_negativeZero = "-0.000000000000";
};

class CEdgeMap3D
{
public:
    CEdgeMap3D() = default;
    virtual ~CEdgeMap3D() = default;
    CEdgeMap3D(const CEdgeMap3D&) = delete;
    CEdgeMap3D& operator=(const CEdgeMap3D&) = delete;

    // midpointKeys 1: an edge's key is its doubled midpoint (different edges with one
    // midpoint share it); 0: the key of both corners in a fixed order.
    void Build(CFacetList3D& list, int midpointKeys);
    // The same for the facets marked coplanar only, each with its index in the whole list;
    // precision and capacity follow the whole list.
    void BuildCoplanar(CBooleanFacetList3D& list, int midpointKeys);
    void SetPrecision(const CBox3D& box) { m_format.SetPrecision(box); }
    // Empties the map; capacity 4 n + 50 zero-filled slots.
    void Allocate(int n);
    void Clear();
    void AddFacet(CFacet3D* facet, int index);
    void AddEdge(const CPoint3D& a, const CPoint3D& b, CFacet3D* facet, int index, int edge);
    // The slot of the edge, or -1.
    int FindEdge(const CPoint3D& a, const CPoint3D& b) const;
    // The other facet on the edge and its list index; null when the edge is unknown or has
    // no other facet; null with index -1 when more than two facets use it.
    CFacet3D* GetNeighbour(const CPoint3D& a, const CPoint3D& b, const CFacet3D* facet, int* index) const;
    // The same with the other facet's edge number.
    CFacet3D* GetNeighbourEdge(const CPoint3D& a, const CPoint3D& b, const CFacet3D* facet, int* edge) const;
    // Open edges (one facet), misoriented ones (both facets run it the same way) and
    // over-used ones; 1 when all three are 0.
    int CountDefects(int* open, int* misoriented, int* overused) const;
    // The edge's corners as its first facet runs it; 0 for an unused slot.
    int GetEdgePoints(int slot, CPoint3D* a, CPoint3D* b) const;
    // Start and end of every open edge whose corners differ, as its facet runs it.
    void CollectOpenEdges(CPointList3D* starts, CPointList3D* ends) const;
    // Slots zero-filled and handed out again in the map's order.
    void Renumber();
    // Flips the longest edge of every facet whose corners lie on one line with the facet
    // across it, at most passLimit passes (-1: as many as there are such facets); 1 when
    // none is left.
    int FlipSlivers(CFacetList3D& list, int passLimit);

    std::string EdgeKey(const CPoint3D& a, const CPoint3D& b) const;
    int EntryCount() const { return static_cast<int>(m_keys.size()); }
    int Capacity() const { return static_cast<int>(m_first.size()); }
    int MidpointKeys() const { return m_midpointKeys; }
    const CMeshKeyFormat& Format() const { return m_format; }

    // Per slot.
    std::vector<CFacet3D*> m_first, m_second;
    std::vector<int> m_firstIndex, m_secondIndex;
    std::vector<int> m_firstEdge, m_secondEdge;
    std::vector<int> m_extraUses;

private:
    void Grow(size_t slotCount);

    std::unordered_map<std::string, int> m_keys;
    int m_midpointKeys = 0;
    CMeshKeyFormat m_format;
};
