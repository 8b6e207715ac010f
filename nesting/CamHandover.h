#pragma once
// Building a CAM project from the cutting wizard's result, without a window: the parts are
// moved to the job origin and into the project's unit, the labels become outlines, polylines
// and regions are fitted with arcs, the parts get their bridges and the project its
// engraving and cutting toolpaths.
#include "core/RectD.h"
#include "nesting/CamJobSettings.h"
#include "platform/afx/String.h"

class CBridgeArray;
class CCadObject;
class CCamDrawing;
class CGVKCurves;

inline constexpr UINT IDS_PARTS_CUTTING = 64394;
inline constexpr UINT IDS_LABELS_ENGRAVING = 64396;

// The sheet of width w and height h with the chosen origin spot (0, 1, 2 each way) at (0, 0).
CRectD CamSheetRect(double w, double h, int originX, int originY);

// How the bridges of one contour are counted.
struct CBridgeCountRule
{
    // On: from the contour's length and the distance; off: the fixed count.
    bool byDistance = true;
    double distanceMM = 100.0;
    int minimum = 2;
    int maximum = 8;
    int fixed = 4;
};
CBridgeCountRule BridgeCountRuleOf(const CCamJobSettings& s);

// Bridges on a contour of the given length (document units, unit factor f): the minimum is
// applied first, the maximum last; a distance of 0 gives the minimum.
int CamBridgeCount(double length, double f, const CBridgeCountRule& rule);
// Places the counted bridges evenly along the contour, each half a spacing from its start;
// lengths and heights in millimetres. How many were added.
int AddCamBridgesToContour(CCadObject* contour, CBridgeArray* list, const CBridgeCountRule& rule,
                           double lengthMM, double heightMM, int contourIndex, double f);
// Whether a hole of the given length gets bridges.
bool CamHoleGetsBridges(bool applyToIslands, double holeLength, double minIslandLengthMM, double f);

// The material sheet as a region on layer -1 with the CAM material look; null without a
// container.
CCadObject* AddCamMaterialRegion(CCamDrawing* drawing, const CRectD& sheet);

// Builds the project of a wizard result into a drawing without entities: the wizard's
// container is changed in place (moved, scaled, labels exploded) and copied; it stays the
// caller's. With inches the project is in inches. The project is marked modified.
void BuildCamProjectFromHandover(CCamDrawing* drawing, const CString& name, CGVKCurves* wizard,
                                 const CCamJobSettings& settings, bool inches);
