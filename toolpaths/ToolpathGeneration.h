#pragma once
// The generation of toolpath curves: the per-object generators of the three stages and the
// operations they share. The stages themselves are members of CToolpath.
#include "core/VertexList.h"
#include "platform/afx/AfxTypes.h"

#include <memory>
#include <utility>
#include <vector>

class CCadObject;
class CGVKCurves;
class CTool;
class CToolpath;

// A working list of curves that the generators reorder before they keep them.
using CPassList = std::vector<std::unique_ptr<CCadObject>>;

// A hole of a profiled region that the tool does not fit: its extents in the drawing's unit.
struct CUncutHole
{
    double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
};

// The values of one toolpath in the drawing's unit.
struct CToolpathValues
{
    BOOL inches = FALSE;
    double tol = 0.0;        // Tolerance
    double D = 0.0;          // cutting width at the final depth
    double r = 0.0;          // D / 2
    double allowance = 0.0;  // Allowance
    double stepOver = 0.0;   // of the main tool
    double stepDown = 0.0;   // of the main tool
    double finalDepth = 0.0; // FinalDepth
    bool canCut = false;     // the main tool has a diameter, a step down and a step over
};
CToolpathValues GetToolpathValues(const CToolpath& tp, const CGVKCurves* container);
// Diameter, step down and step over all above 1e-7 (tools from settings skip the checks of
// the tool dialog).
bool ToolCanCut(const CTool& tool);
// Regions whose extents are not finite, or that are too large for the step to cover them,
// get no curves.
bool IsGeneratable(CCadObject* obj, double step);

// The arc-fitting rule: new curves get arcs within tol unless the object was fitted as
// finely already.
void ApplyArcFitRule(CCadObject* obj, double tol, CPassList& list);

// Stage A. A profiled region's holes that the tool does not fit get no pass; each is told in
// uncut when given.
void BuildProfilePasses(CCadObject* obj, const CToolpath& tp, CGVKCurves* container,
                        std::vector<CUncutHole>* uncut = nullptr);
void BuildVectorPasses(CCadObject* obj, const CToolpath& tp, CGVKCurves* container);
void BuildDrillPoints(CCadObject* obj, const CToolpath& tp, CGVKCurves* container);
void BuildRasterClearance(CCadObject* obj, const CToolpath& tp, CGVKCurves* container);
void BuildOffsetClearance(CCadObject* obj, const CToolpath& tp, CGVKCurves* container);
// Stage B.
void CutAtBridges(CCadObject* obj, const CToolpath& tp, CGVKCurves* container);
// Stage C.
void BuildProfilePreDrillPoints(CCadObject* obj, const CToolpath& tp, CGVKCurves* container);
void BuildPlungePoints(CCadObject* obj, const CToolpath& tp, CGVKCurves* container);

// The supporting operations.
void RestartPassesNearSource(CCadObject* source, CPassList& passes, double threshold);
void OrderPassesByProximity(CCadObject* source, CPassList& passes);
void AddCornerOvercuts(CCadObject* source, CPassList& passes, double offset, double minExcursion);
void AddVertexDrillPoints(const CToolpath& tp, CCadObject* curve, CGVKCurves* out);
// The straight raster segments inside the boundary contours (from the far positive lines
// to the far negative ones); region answers which midpoints lie inside.
void RasterFill(CCadObject* region, const CPassList& boundary, std::vector<std::pair<VERTEX, VERTEX>>* out,
                double angle, double step);
// The raster segments joined into zig-zags: a segment whose end lies closer than D to an
// end of the chain joins it; the stretch between them is a straight feed.
void ChainRasterSegments(std::vector<std::pair<VERTEX, VERTEX>> segments, double D,
                         std::vector<std::vector<VERTEX>>* chains);
// The concentric rings of the region, outline then holes of each offset region, each
// region's inner rings right after it.
void OffsetRings(const CToolpath& tp, CCadObject* region, double distance, double step, CPassList* working,
                 CGVKCurves* tables);

// A point entity (display size 5.0) tagged with the toolpath.
CCadObject* AddTaggedPoint(CGVKCurves* list, int toolpathId, double x, double y);
// A copy of the curve in the list, tagged; its colour when colour >= 0.
CCadObject* AddTaggedCopy(CGVKCurves* list, const CCadObject* curve, int toolpathId, int colour);
