#pragma once
// The two guides of an extension candidate as the candidate list keeps them: per guide an
// int (bit 0 the arc flag, bit 1 the extended end: 1 the end, 0 the start) and four values
// (start x, y, centre x, y).
#include "core/SnapCandidateList.h"
#include "drawgeom/EntityDraw.h"

inline void SetSnapGuides(CSnapCallerData* data, const CSnapMarkerGuide guides[2])
{
    for (int i = 0; i < 2; ++i)
    {
        data->ints[i] = guides[i].arc;
        data->values[4 * i + 0] = guides[i].startX;
        data->values[4 * i + 1] = guides[i].startY;
        data->values[4 * i + 2] = guides[i].centreX;
        data->values[4 * i + 3] = guides[i].centreY;
    }
}

inline void GetSnapGuides(const CSnapCallerData& data, CSnapMarkerGuide guides[2])
{
    for (int i = 0; i < 2; ++i)
    {
        guides[i].arc = data.ints[i] & 1;
        guides[i].startX = data.values[4 * i + 0];
        guides[i].startY = data.values[4 * i + 1];
        guides[i].centreX = data.values[4 * i + 2];
        guides[i].centreY = data.values[4 * i + 3];
    }
}

// Which end of its entity guide i extends: 1 the end, 0 the start.
inline int GetSnapGuideEnd(const CSnapCallerData& data, int i)
{
    return (data.ints[i] >> 1) & 1;
}
