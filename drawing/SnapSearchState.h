#pragma once
// Where the object-snap search of one container stands between its calls. Entities are
// remembered by id and found again by id, so a removed or moved entity is never reached
// through a stale index or pointer; kSnapDrawnCopy stands for the copy of the entity being
// drawn without its last vertex.
#include <cstdint>

inline constexpr int kSnapNoEntity = -1;
inline constexpr int kSnapDrawnCopy = -2;

struct CSnapSearchState
{
    int resumeIndex = 0;
    // Extended intersection: the last entity examined and the cursor of that call.
    int rememberedId = kSnapNoEntity;
    double rememberedX = 0, rememberedY = 0;
    // Extension and Parallel: the entity (and segment) under the cursor since hoverTick, and
    // the one the cursor has rested on.
    int hoveredId = kSnapNoEntity;
    int hoveredSegment = -1;
    std::int64_t hoverTick = 0;
    int acquiredId = kSnapNoEntity;
    int acquiredSegment = -1;
};
