/*
 * Frees the curve handed over when a kind stores no contours.
 */
#include "drawing/CadObjectData.h"

#include "geokernel/GeoMemory.h"

void CCadObjectData::ReplaceInnerContour(int /*index*/, GeoCurve* adopted)
{
    GeoCurveFree(adopted);
}
