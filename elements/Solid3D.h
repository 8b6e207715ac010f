#pragma once
// CSolid3D: a closed mesh of the 3D scene, usually taken over from an STL solid, with its
// crease lines; CSolidList3D owns them. The drawing data is kept as plain bytes (32 a
// vertex with a specular colour, 24 a line).
#include "core/DataBlock.h"
#include "core/PointList3D.h"
#include "core/Polyline3D.h"
#include "core/Transform3D.h"
#include "elements/ObjectList3D.h"
#include "elements/SceneObject3D.h"
#include "platform/afx/AfxTypes.h"
#include "stl/FacetList3D.h"

#include <QVector3D>

#include <cstddef>
#include <memory>
#include <vector>

class CFile;
class CStlSolid;

class CSolid3D : public CSceneObject3D
{
public:
    static constexpr int kVertexBytes = 32;
    static constexpr int kLineBytes = 24;
    // The grey of the specular slot; the drawing takes the specular colour from the material.
    static constexpr std::uint32_t kSpecularGrey = 0xB2;

    // share 0: copies of the mesh's facets become the own facets; otherwise the solid draws
    // the mesh's own list (which must outlive it, or change its size before it goes). The
    // crease lines are rebuilt. True.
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
    // The scene-file record ("v2.00"); false at the first field that cannot be read.
    bool Read(CFile* file);

    // Vertex count x 32; a count of 0 is first set to three a facet in use.
    std::size_t GetVertexDataSize();
    // Line count x 24; a count of 0 is first set to the number of edge starts.
    std::size_t GetLineDataSize();
    // Three vertices a facet; with smooth on a corner's normal also takes those of the
    // facets around it that differ by less than about 25.7 degrees.
    bool BuildVertexData(int alpha);
    bool BuildLineData();
    // Both colour slots of every cached vertex for the alpha (red while highlighted).
    void SetAlphaColours(int alpha);
    void FreeDrawingData();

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

    int vertexCount = 0;
    int lineCount = 0;
    CDataBlock vertexData;
    CDataBlock lineData;

private:
    // Expires with the STL solid whose facets are shared.
    std::weak_ptr<const int> m_sharedLife;
};

using CSolidList3D = CObjectList3D<CSolid3D>;
