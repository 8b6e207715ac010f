#pragma once
// CFacet3D: a triangle of a mesh with its cached bounds, centroid, size and unit normal.
// The corners' order gives the orientation: the normal is (P1 - P0) x (P2 - P0).
#include "core/Point3D.h"
#include "stl/Box3D.h"

#include <cstdint>

class CFile;
class CTransform3D;

// The base that lets 3D objects be deleted through one pointer type.
class CBase3D
{
public:
    virtual ~CBase3D() = default;
};

class CFacet3D : public CBase3D
{
public:
    CFacet3D() { Reset(); }
    CFacet3D(const CFacet3D&) = default;
    CFacet3D& operator=(const CFacet3D&) = default;

    // Mark and caches cleared.
    void Reset();
    // Three corners as point records without flag; 0 without a file.
    int Read(CFile* file);
    // The cached unit normal (a zero vector for corners on one line).
    void GetNormal(CPoint3D* out);
    CPoint3D GetNormal()
    {
        CPoint3D n;
        GetNormal(&n);
        return n;
    }
    bool HasZeroNormal();
    bool HasCoincidentVertices() const;
    bool IsDegenerate();
    // For corners on one line, all distinct: 1 and the index of the middle corner.
    int FindMiddleVertex(int* index);
    double MinX() const;
    double MinY() const;
    double MinZ() const;
    double MaxX() const;
    double MaxY() const;
    double MaxZ() const;
    void GetBounds(CBox3D* out);
    void GetCentroid(CPoint3D* out);
    double GetSize();
    // Swaps P1 and P2; the caches stay as they were.
    void Flip();
    void RoundVertices(double step);
    void Transform(const CTransform3D& t);
    bool IsSameAs(CFacet3D& other);
    // Whether the ray from origin along direction meets the triangle (edges and corners
    // count), in front of the origin.
    bool RayHits(const CPoint3D& origin, const CPoint3D& direction) const;
    // The same for a unit direction, with the caches: 1 and the hit point in *hit. The facet
    // is first rejected by the sphere around its bounds.
    int RayHits(const CPoint3D& origin, const CPoint3D& direction, CPoint3D* hit);

    // ---- intersection tests (Intersect3D.cpp) ----
    // 1 and the point where the whole line through a and b meets the triangle.
    int LineHits(const CPoint3D& a, const CPoint3D& b, CPoint3D* hit) const;
    // The point, taken as lying in the facet's plane, is inside (within 1e-9).
    bool ContainsPoint(const CPoint3D& q) const;
    bool IsPointOnPlane(const CPoint3D& q);
    // With strict, no corner of other may lie on an edge of this facet.
    bool ContainsFacet(CFacet3D& other, int strict);
    bool IsPointOnAnyEdge(const CPoint3D& q) const;
    // Both points on one edge, tried P0-P1, P1-P2, P2-P0; *edge (when given) its index.
    bool IsSegmentOnEdge(const CPoint3D& a, const CPoint3D& b, int* edge) const;

    CPoint3D p[3];
    CPoint3D vertexNormals[3];
    std::int32_t mark = 0;
    CBox3D bounds;
    CPoint3D centroid;
    std::int32_t centroidValid = 0;
    double size = 0;
    std::int32_t sizeValid = 0;
    CPoint3D normal;
    std::int32_t normalValid = 0;
    std::int32_t spare[3] = {0, 0, 0};
};
