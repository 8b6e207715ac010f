// The half mold's walls, parting face and block.
#include "project/Ordinate.h"

void COrdinate::AddHalfMoldWalls(CStlSolid*, double) {}
void COrdinate::AddHalfMoldBack(CStlSolid*, double) {}
void COrdinate::AddHalfMoldBlock(CStlSolid*, double, double, double, double, BOOL) {}
