#include "elements/Solid3D.h"

#include "stl/StlSolid.h"

bool CSolid3D::SetFacets(CStlSolid* mesh, BOOL share)
{
    if (!mesh)
        return true;
    if (share)
        facetsInUse = &mesh->facets;
    else
    {
        ownFacets.Copy(mesh->facets);
        facetsInUse = nullptr;
    }
    facetCountInUse = mesh->facets.GetSize();
    BuildEdgeLines();
    return true;
}

bool CSolid3D::CheckFacetsInUse()
{
    if (!facetsInUse || facetsInUse == &ownFacets || facetsInUse->GetSize() == facetCountInUse)
        return true;
    facetsInUse = nullptr;
    return false;
}

void CSolid3D::BuildEdgeLines() {}
