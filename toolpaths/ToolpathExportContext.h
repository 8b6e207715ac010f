#pragma once
// Where the exporters of toolpath curves put their copies: the target container, the layer
// and lineweight the copies take, the 3D data they carry, and the end point of the last copy.
#include "geokernel/GeoTypes.h"
#include "platform/afx/AfxTypes.h"

#include <cstdint>

class CCadObject;
class CGVKCurves;

struct CToolpathExportContext
{
    CGVKCurves* target = nullptr;
    std::int16_t layer = 0;
    std::int16_t lineweight = -1;
    // With use3D the copies carry the two heights and the rapid and forced flags.
    BOOL use3D = FALSE;
    double heights[2] = {0.0, 0.0};
    BYTE flags[2] = {0, 0};
    // The end point of the last copy; hasEnd FALSE until a copy had one.
    GeoPoint lastEnd{0.0, 0.0};
    BOOL hasEnd = FALSE;
};

// Appends a copy of the curve to the context's target with colour 1, the context's layer,
// lineweight and 3D data, and keeps its end point. The index of the copy, -1 without target.
int ExportToolpathCurve(const CCadObject& curve, CToolpathExportContext* context);
