// Edge check and repair of a facet list.
#include "stl/FacetList3D.h"

bool CFacetList3D::CountEdgeDefects(CEdgeMap3D&, int* open, int* misoriented, int* overused)
{
    *open = *misoriented = *overused = 0;
    return false;
}

int CFacetList3D::CheckAndRepair()
{
    return 0;
}

bool CFacetList3D::RepairPass(CEdgeMap3D&)
{
    return false;
}

int CFacetList3D::CountSlivers()
{
    return 0;
}

bool CFacetList3D::FixSlivers()
{
    return true;
}
