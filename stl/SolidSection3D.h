#pragma once
// CSolidSection3D: the closed contours a plane cuts out of a triangle mesh, and the
// outlines its facets cover seen from above (XY) or from the side (XZ).
#include "core/PointList3D.h"
#include "stl/ContourList3D.h"
#include "stl/Facet3D.h"

class CStlSolid;

class CSolidSection3D : public CBase3D
{
public:
    CSolidSection3D() = default;
    ~CSolidSection3D() override = default;
    CSolidSection3D(const CSolidSection3D&) = delete;
    CSolidSection3D& operator=(const CSolidSection3D&) = delete;

    // Empties result, collects the facets' section segments, drops duplicates (either
    // direction) and chains them: from a contour's last point always on to the nearest
    // remaining segment end (ties to the earlier segment, its start before its end). A
    // contour is kept when it closes with more than 3 points. 1 when more than two
    // segments were found.
    int Cut(CStlSolid* solid, const CPoint3D& planePoint, const CPoint3D& planeNormal,
            CContourList3D* result);
    // The union outlines of the facets facing up (all of them with allFacets) projected
    // onto z = 0, replacing result. 1, or 0 (result empty) when no facet counts or the
    // outlines cannot be merged.
    int OutlineXY(CStlSolid* solid, CContourList3D* result, int allFacets);
    // The same for the facets facing +y, projected onto y = 0.
    int OutlineXZ(CStlSolid* solid, CContourList3D* result, int allFacets);

    CStlSolid* solid = nullptr;
    CContourList3D* result = nullptr;
    CPoint3D planePoint;
    CPoint3D planeNormal;
    CPointList3D segmentStarts;
    CPointList3D segmentEnds;

private:
    // axis 2: projected onto z = 0 by the facets' z normal; axis 1: onto y = 0 by y.
    int Outline(CStlSolid* solid, CContourList3D* result, int allFacets, int axis);
    void Chain(CContourList3D* result);
};

// The names the fuselage code uses.
class CStlSlicer : public CSolidSection3D
{
public:
    bool SliceByPlane(CStlSolid* s, const CPoint3D& point, const CPoint3D& normal, CContourList3D* out)
    {
        return Cut(s, point, normal, out) != 0;
    }
    bool OutlineFromTop(CStlSolid* s, CContourList3D* out, int allFacets)
    {
        return OutlineXY(s, out, allFacets) != 0;
    }
    bool OutlineFromSide(CStlSolid* s, CContourList3D* out, int allFacets)
    {
        return OutlineXZ(s, out, allFacets) != 0;
    }
};
