// The fuselage mold mesh: sampled halves joined former to former, side strips and caps.
#include "project/MoldSettings.h"
#include "project/Ordinate.h"

BOOL COrdinate::BuildMold(CStlSolid*, int)
{
    return FALSE;
}

BOOL COrdinate::BuildHalfMold(CStlSolid*, int, double, BOOL, BOOL, BOOL, double, double, double, BOOL)
{
    return FALSE;
}

BOOL COrdinate::BuildMoldCustom(CStlSolid*, int, const CMoldSettings&)
{
    return FALSE;
}

void COrdinate::SampleLowerOutlines(int) {}
void COrdinate::SampleUpperOutlines(int) {}
void COrdinate::EqualiseMoldSamples(int) {}
void COrdinate::MatchCurveRuns(int, CVertexList*, CVertexList*, const CGVKCurves&) {}
void COrdinate::ResizeSampleRun(CVertexList*, int, int, int, int) {}
void COrdinate::TessellateMoldBand(CStlSolid*, BOOL, BOOL) {}
void COrdinate::AddMoldQuad(CStlSolid*, double, double, const VERTEX&, const VERTEX&, const VERTEX&, const VERTEX&,
                            BOOL)
{
}
void COrdinate::AddRightSideStrips(CStlSolid*, int) {}
void COrdinate::AddLeftSideStrips(CStlSolid*, int) {}
void COrdinate::AddOutlineStrip(CStlSolid*, CCadObject*, CCadObject*, double, double, int, BOOL) {}
void COrdinate::AddMoldCap(CStlSolid*, CVertexList*, double, BOOL, BOOL) {}
void COrdinate::OrientCapFacet(CFacet3D*, BOOL) {}
