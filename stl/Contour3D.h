#pragma once
// CContour3D: a closed planar polygon in space, closed by repeating its first point, with
// cached bounds, area, normal and centroid. Edges run from point i to point i + 1 for
// i = 0 .. count - 2; there is no wrap-around edge.
#include "core/PointList3D.h"
#include "stl/Box3D.h"
#include "stl/Facet3D.h"

class CCadObject;
class CFacetList3D;
class CTransform3D;

class CContour3D : public CPointList3D, public CBase3D
{
public:
    CContour3D() = default;
    ~CContour3D() override = default;

    // Every cache dropped, the centroid's too (a transformed contour must not keep it).
    void Invalidate();
    // The other's points with flag 0, the caches dropped.
    int Copy(const CPointList3D& other)
    {
        Invalidate();
        return CPointList3D::Copy(other);
    }
    void GetBounds(CBox3D* out);
    // True and the unit normal (Newell's, or the triangle's for four points); false when
    // the points span no plane. An invalid normal is computed again at the next call.
    bool GetNormal(CPoint3D* out);
    // Not negative; 0 without a normal.
    double GetArea();
    // Signed areas of the projections onto the coordinate planes.
    double AreaXY() const;
    double AreaXZ() const;
    double AreaYZ() const;
    void GetCentroid(CPoint3D* out);
    // Appends the first point when the last differs from it (the caches then go).
    void Close();
    // The points' order reversed; the caches stay.
    void Reverse();
    int Transform(const CTransform3D& t);
    bool HasCollinearVertex() const;
    bool IsPointOnEdge(const CPoint3D& p) const;
    // onBoundary is the answer for a point on an edge.
    bool ContainsPoint(const CPoint3D& q, bool onBoundary);
    // Every point of other inside, a point on an edge counting as outside.
    bool ContainsContour(CContour3D& other);
    // The polyline through the points projected onto two coordinates; nothing below 2 points.
    void ToCurveXY(CCadObject* entity) const;
    void ToCurveXZ(CCadObject* entity) const;
    void ToCurveYZ(CCadObject* entity) const;

    // ---- triangulation of the own method (ConvexSplit.cpp) ----
    // Fans the contour from its centroid into out; with the check, fails (0, nothing
    // appended) unless the centroid sees every edge from the inner side.
    int FanTriangulate(CFacetList3D* out, int checkConvexity);
    // Cuts the contour into pieces that can be fanned; 0 and out emptied on failure.
    int TriangulateByConvexSplit(CFacetList3D* out);

    CBox3D bounds;
    double area = 0;
    std::int32_t areaValid = 0;
    CPoint3D normal;
    std::int32_t normalValid = 0;
    CPoint3D centroid;
    std::int32_t centroidValid = 0;

private:
    // 0 x, 1 y, 2 z: the axis of the normal's largest component.
    static int DominantAxis(const CPoint3D& n);
    void ToCurve(CCadObject* entity, int u, int w) const;
};
