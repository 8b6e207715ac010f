/*
 * Cuts one region with another through temporary curve lists and keeps the largest region left.
 * The inputs go in as copies, and the target is written last, after every check that can refuse.
 */
#include "elements/ElementUtilities.h"

#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"

namespace
{
// A Region copy of the entity into c: regions as they are, other closed outlines made one.
bool AddRegionCopy(CGVKCurves* c, const CCadObject* e)
{
    if (e->IsErased())
        return false;
    if (e->type == CAD_OBJ_REGION)
        return c->AddCopy(e, nullptr, kKeepLayer) >= 0;
    CCadObject region;
    if (!region.SetRegionFrom(*e, FALSE, FALSE, FALSE))
        return false;
    return c->AddCopy(&region, nullptr, kKeepLayer) >= 0;
}
} // namespace

BOOL SubtractLargestPiece(const CCadObject* region, const CCadObject* cutter, CCadObject* out)
{
    if (!region || !cutter || !out)
        return FALSE;
    CGVKCurves a, b, result;
    if (!AddRegionCopy(&a, region) || !AddRegionCopy(&b, cutter))
        return FALSE;
    if (!result.SubtractRegions(&a, &b))
        return FALSE;
    CCadObject* best = nullptr;
    // Starting at zero with a strict comparison passes over pieces without area; of equal pieces
    // the first wins.
    double bestArea = 0.0;
    for (CCadObject* piece : result)
    {
        const double area = piece->GetArea();
        if (piece->type == CAD_OBJ_REGION && area > bestArea)
        {
            best = piece;
            bestArea = area;
        }
    }
    if (!best)
        return FALSE;
    // The id is saved across the copy, so out keeps its identity and takes just the geometry.
    const int id = out->id;
    out->Copy(*best);
    out->id = id;
    return TRUE;
}
