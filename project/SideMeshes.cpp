// The lateral and upper sheeting meshes of the 3D preview and the cuts made into them.
#include "project/Progetto.h"

void CProgetto::MakeSideMeshes() {}
void CProgetto::PreprocessLateralSides3D(int, bool) {}
void CProgetto::PreprocessLateralSides3DStep2(int, bool) {}
void CProgetto::PreprocessLateralSides3DStep3(int, bool) {}
void CProgetto::MakeSideHoleSolids(int, bool) {}
void CProgetto::BuildUpperSideMeshes() {}
void CProgetto::PreprocessUpperSides3D(bool) {}

bool CProgetto::SubtractSolidFromList(CStlSolidList*, const CStlSolid&)
{
    return true;
}

CStlFile& CProgetto::GetPreparedSideMesh(int stage, BOOL internal)
{
    const int s = internal ? 1 : 0;
    switch (stage)
    {
    case 1:
        return SideMeshStep1[s];
    case 2:
        return SideMeshStep2[s];
    case 4:
        return SideMeshStep3[s];
    default:
        return SideBaseMesh[s];
    }
}

CStlFile& CProgetto::GetPreparedUpperMesh(int stage)
{
    return stage == 1 || stage == 2 || stage == 4 ? UpperMeshCanopy : UpperBaseMesh;
}
