// Whether an entity lies inside a closed polygon outline.
#include "drawing/CadObject.h"

#include "core/RectD.h"
#include "core/VertexList.h"

BOOL CCadObject::IsInsidePolygon(CCadObject* polygon)
{
    if (!polygon || polygon == this || !polygon->GetGeometry(0))
        return FALSE;
    // One point of the entity inside and no crossing of the outlines: the whole is inside.
    double x = 0.0, y = 0.0;
    if (!GetGeometry(0) || !GetEndPointXY(0, &x, &y))
    {
        CRectD e;
        GetExtents(&e);
        x = (e.left + e.right) / 2;
        y = (e.top + e.bottom) / 2;
    }
    if (!polygon->ContainsPoint(x, y))
        return FALSE;
    if (!GetGeometry(0))
        return TRUE;
    CVertexList hits;
    polygon->Intersect(this, &hits, FALSE);
    return hits.GetSize() == 0;
}
