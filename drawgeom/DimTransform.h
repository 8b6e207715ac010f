#pragma once
// What the entity transforms share about the dimension kinds 17 to 23: their defining
// points, their cached values and their regeneration.
#include "drawing/VertexList.h"

#include <functional>

class CCadObject;

// Every point the kind's record holds, the layout points included.
void ForEachDimPoint(CCadObject& obj, const std::function<void(VERTEX*)>& fn);
// The kind's cached 32-bit values set to 0.
void ResetDimCache(CCadObject& obj);
// The kind's update operation. Kinds whose update is not built yet go through the hook
// below; without one the record stays as the transform left it.
void UpdateDimension(CCadObject& obj);

// Regeneration of a dimension kind built elsewhere (arc length, angular, tolerance frame,
// leader); null removes the hook.
using DimensionUpdateFn = void (*)(CCadObject&);
void SetDimensionUpdate(int type, DimensionUpdateFn fn);
bool HasDimensionUpdate(int type);
