#pragma once
// What the part layouts keep on an entity for its label: the angle its label is drawn at
// (in the entity's run-time block, copied with it, never stored) and the mark of a label
// text that the CAM document engraves (its source value, copied with the entity).
// And the point inside a region a label goes.
#include "core/VertexList.h"

#include <cstdint>
#include <cstring>

class CCadObject;

double GetLabelAngle(const CCadObject& o);
void SetLabelAngle(CCadObject* o, double angle);
std::int32_t GetLabelMark(const CCadObject& o);
void SetLabelMark(CCadObject* o, std::int32_t mark);

// A point inside the region for its label: the centre of its extents when inside, else the
// middle of the first two crossings of the horizontal line through that centre. Other
// kinds (and a region without crossings) give (0, 0) and outsideFlag 1.
VERTEX GetRegionInnerPoint(CCadObject* region, int* outsideFlag = nullptr);
