#pragma once
// What the entity transforms share about the dimension kinds 17 to 23: their defining
// points, their cached values and their regeneration.
#include "core/VertexList.h"

#include <functional>

class CCadObject;

// Every point the kind's record holds, the layout points included.
void ForEachDimPoint(CCadObject& obj, const std::function<void(VERTEX*)>& fn);
// The kind's cached 32-bit values set to 0.
void ResetDimCache(CCadObject& obj);
// The kind's update operation, which regenerates it from its record.
void UpdateDimension(CCadObject& obj);
// True for the dimension kinds.
bool HasDimensionUpdate(int type);
// The arc angles of an arc-length or angular dimension's record turned by a.
template <class D> void TurnDimArcAngles(D& d, double a)
{
    d.startAngle += a;
    d.endAngle += a;
    d.textAngle += a;
    d.gapStartAngle += a;
    d.gapEndAngle += a;
}
