#pragma once
// CPart3D: a faceted surface of the 3D scene with smooth per-corner normals (the fuselage
// pieces the project triangulates itself); CPartList3D owns them.
#include "core/PointList3D.h"
#include "core/Transform3D.h"
#include "elements/ObjectList3D.h"
#include "elements/SceneObject3D.h"
#include "platform/afx/AfxTypes.h"
#include "stl/FacetList3D.h"

#include <memory>
#include <vector>

class CPart3D : public CSceneObject3D
{
public:
    // Every corner gets the sum of the unit normals of the facets around its position.
    void ComputeVertexNormals();

    COLORREF color = 0;
    CFacetList3D facets;
    int doubleSided = 1;
    int mirrorX = 0;
    int mirrorY = 0;
    // 1 for the inner face of a sheeting body.
    int innerMark = 0;
    CTransform3D transform;
    CPointList3D lineStarts, lineEnds;
    int highlighted = 0;
};

using CPartList3D = CObjectList3D<CPart3D>;
