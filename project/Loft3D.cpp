#include "project/Loft3D.h"

BOOL LoftCurves3D(CPart3D*, const CCadObject*, const CCadObject*, double, double, int, BOOL, BOOL, const VERTEX&)
{
    return FALSE;
}

void LoftSides3D(CGroup3D*, const CCadObject*, const CCadObject*, double, double, int, COLORREF, int, BOOL, BOOL)
{
}

void CloseLoftEnds3D(CPolyline3D*, const CCadObject*, const CCadObject*, const CCadObject*, const CCadObject*,
                     double, double, BOOL)
{
}
