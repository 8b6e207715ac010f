#pragma once
// CSolid3D: a closed mesh of the 3D scene, usually taken over from an STL solid, with its
// crease lines; CSolidList3D owns them.
#include "core/PointList3D.h"
#include "core/Transform3D.h"
#include "elements/ObjectList3D.h"
#include "elements/SceneObject3D.h"
#include "platform/afx/AfxTypes.h"
#include "stl/FacetList3D.h"

#include <QVector3D>

#include <memory>
#include <vector>

class CStlSolid;

// The unit normal (b - a) x (c - a), computed in float; zero for corners on one line.
QVector3D TriangleNormal(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c);

class CSolid3D : public CSceneObject3D
{
public:
    // share 0: copies of the mesh's facets become the own facets; otherwise the solid draws
    // the mesh's own list (which must outlive it). The crease lines are rebuilt. True.
    bool SetFacets(CStlSolid* mesh, BOOL share);
    // True when the facets in use are the own ones or still have the recorded count;
    // otherwise falls back to the own facets and gives false.
    bool CheckFacetsInUse();
    // With edge lines on: every edge whose two facets meet at more than about 51.7 degrees
    // becomes a line of edge starts and edge ends.
    void BuildEdgeLines();
    CFacetList3D& FacetsInUse()
    {
        CheckFacetsInUse();
        return facetsInUse ? *facetsInUse : ownFacets;
    }

    COLORREF color = 0;
    CFacetList3D ownFacets;
    CFacetList3D* facetsInUse = nullptr;
    int facetCountInUse = 0;
    int doubleSided = 1;
    int cullCounterClockwise = 1;
    int mirrorX = 0;
    // Also drawn with the second coordinate negated.
    int mirrorY = 0;
    int edgeLines = 1;
    int smooth = 1;
    CTransform3D transform;
    CPointList3D edgeStarts, edgeEnds;
    int highlighted = 0;
};

using CSolidList3D = CObjectList3D<CSolid3D>;
