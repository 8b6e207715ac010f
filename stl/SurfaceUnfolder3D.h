#pragma once
// CSurfaceUnfolder3D: lays a nearly developable sheet mesh flat in the XY plane, facet by
// facet across shared edges, keeping every edge length, and makes a drawing region of the
// flat outline.
#include "stl/EdgeMap3D.h"
#include "stl/VertexIndex3D.h"

#include <vector>

class CCadObject;
class CStlSolid;

class CSurfaceUnfolder3D : public CBase3D
{
public:
    CSurfaceUnfolder3D() = default;
    ~CSurfaceUnfolder3D() override = default;
    CSurfaceUnfolder3D(const CSurfaceUnfolder3D&) = delete;
    CSurfaceUnfolder3D& operator=(const CSurfaceUnfolder3D&) = delete;

    // The region of the flat outline (its inner outlines as holes withHoles) into region.
    // 1 on success; 0 with region as it was for an empty, non-finite or branching mesh (an
    // edge of three facets) and for one whose corners cannot all be placed.
    int Unfold(CStlSolid* solid, CCadObject* region, int withHoles);

    CStlSolid* solid = nullptr;
    CEdgeMap3D edges;
    // Payload of a corner: its flat position with z -10 once placed, (0, 0, 0) before.
    CVertexIndex3D corners;
    int startFacet = -1;
    CPoint3D referenceNormal;

private:
    struct Waiting
    {
        CFacet3D* facet;
        int edge;
    };

    bool Prepare();
    // The edge of facet 0 that climbs least and its plan direction.
    int ChooseStartEdge(double* angle) const;
    int PlaceFacet(CFacet3D* f, int edge, std::vector<Waiting>* queue, int start);
    int PlaceThirdCorner(CFacet3D* f, int i0, int i1);
    int EnqueueNeighbour(CFacet3D* f, const CPoint3D& a, const CPoint3D& b, std::vector<Waiting>* queue);
    int RunQueue(std::vector<Waiting>* queue);
    static void EdgeCorners(int edge, int* i0, int* i1);
    int SetPlaced(const CPoint3D& corner, double x, double y);
    // 0 when the corner is not in the index.
    int GetPlaced(const CPoint3D& corner, CPoint3D* flat) const;
    bool IsPlaced(const CPoint3D& corner) const;
};

// The name the fuselage code uses: Unfold on a new unfolder.
bool DevelopSurface(CStlSolid* solid, CCadObject* entity, int withHoles);
