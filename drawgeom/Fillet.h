#pragma once
// The parameter record of CCadObject::ComputeFillet: the second curve, the picks near each
// curve (replaced by their projections), the radius, and where the results go.
#include "core/VertexList.h"

class CCadObject;

struct FILLET_PARAMS
{
    CCadObject* other = nullptr;
    VERTEX pick1;
    VERTEX pick2;
    double radius = 0.0;
    int* found1 = nullptr;
    int* found2 = nullptr;
    VERTEX* centre = nullptr;
    VERTEX* tangent1 = nullptr;
    VERTEX* tangent2 = nullptr;
    // 1: the curve's end meets the fillet; 0: its start.
    int* end1 = nullptr;
    int* end2 = nullptr;
    VERTEX* corner = nullptr;
};
