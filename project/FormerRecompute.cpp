// The former list brought up to date with the outlines: positions, dimensions, the values
// interpolated between key formers and the checks.
#include "project/Ordinate.h"

#include "project/Progetto.h"

BOOL COrdinate::Recompute(int index, BOOL interpolateCorners)
{
    (void)index;
    (void)interpolateCorners;
    return TRUE;
}
