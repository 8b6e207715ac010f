// Defining points, cached values and regeneration of the dimension kinds for transforms.
#include "drawgeom/DimTransform.h"

#include "dimensions/DimData.h"
#include "dimensions/DimKindOps.h"
#include "drawing/CadObject.h"

namespace
{
// The row of the entity's kind when its record is that kind's.
const DimKindOps* RecordRow(CCadObject& obj)
{
    const DimKindOps* k = FindDimKindOps(obj.type);
    return k && k->holds(obj.data.get()) ? k : nullptr;
}
} // namespace

void ForEachDimPoint(CCadObject& obj, const std::function<void(VERTEX*)>& fn)
{
    if (const DimKindOps* k = RecordRow(obj))
        k->forEachPoint(*obj.data, fn);
}

void ResetDimCache(CCadObject& obj)
{
    if (const DimKindOps* k = RecordRow(obj); k && k->resetCache)
        k->resetCache(*obj.data);
}

void UpdateDimension(CCadObject& obj)
{
    if (!obj.data)
        return;
    if (const DimKindOps* k = FindDimKindOps(obj.type))
        k->update(obj);
}

bool HasDimensionUpdate(int type)
{
    return type >= CAD_OBJ_DIM_LINEAR && type <= CAD_OBJ_LEADER;
}
