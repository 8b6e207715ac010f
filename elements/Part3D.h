#pragma once
// CPart3D: a faceted surface of the 3D scene with smooth per-corner normals (the fuselage
// pieces the project triangulates itself); CPartList3D owns them. Besides the record it
// keeps the drawing data as plain bytes (28 a vertex, 24 a line), read from a scene file's
// packed form or built from the facets.
#include "core/DataBlock.h"
#include "core/PointList3D.h"
#include "core/Transform3D.h"
#include "elements/ObjectList3D.h"
#include "elements/SceneObject3D.h"
#include "platform/afx/AfxTypes.h"
#include "stl/FacetList3D.h"

#include <cstddef>
#include <memory>
#include <vector>

class CFile;

class CPart3D : public CSceneObject3D
{
public:
    static constexpr int kVertexBytes = 28;
    static constexpr int kLineBytes = 24;

    // Every corner gets the sum of the unit normals of the facets around its position.
    void ComputeVertexNormals();
    // The scene-file record, up to "v3.00"; false at the first field that cannot be read.
    bool Read(CFile* file);

    // Triangle count x 84; a count of 0 is first set to the number of facets.
    std::size_t GetVertexDataSize();
    // Line count x 24; a count of 0 is first set to the number of line starts.
    std::size_t GetLineDataSize();
    // Normals computed, then three vertices a facet in the object colour.
    bool BuildVertexData(int alpha);
    bool BuildLineData();
    // The colour of every cached vertex for the alpha (red while highlighted).
    void SetAlphaColours(int alpha);
    // Cached data freed, both counts back to 0.
    void FreeDrawingData();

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

    int triangleCount = 0;
    int lineCount = 0;
    CDataBlock vertexData;
    CDataBlock lineData;
};

using CPartList3D = CObjectList3D<CPart3D>;
