#pragma once
// CExportCamSettings: the values of the cutting wizard that its pages share and the new
// CAM projects take over: the material sheet, its grid and origin, labels, tools, safe Z,
// home, bridges and the nesting options, with their keys in section "ExportCam" and the
// small computations of the pages, so that tests run them without a window.
#include "nesting/CamJobSettings.h"
#include "nesting/CutPartList.h"
#include "styles/TextStyle.h"
#include "toolpaths/Tool.h"

#include <memory>
#include <vector>

class CCadDrawingList;
class CIniFile;
class CNesting;

inline constexpr const char* kExportCamSection = "ExportCam";

struct CExportCamSettings
{
    CCutCopies copies = kDefaultCutCopies;
    double sheetWidth = 300.0, sheetHeight = 200.0, thickness = 5.0;
    int columns = 1, rows = 1;
    int originIndex = 0;
    int originColumn = 0, originRow = 0, originLevel = 0;
    int rotation = 0;
    double spacing = 10.0;
    int keepFormersTogether = 1;
    int drawLabels = 0;
    CTextStyle labelStyle;
    CTool cuttingTool, engravingTool;
    int applyEngraving = 0;
    double engravingDepth = 1.0;
    double safeZ = 10.0;
    double homeX = 0.0, homeY = 0.0, homeZ = 0.0;
    int applyBridges = 0;
    int bridgeMode = 0;
    int bridgeCount = 8, bridgeMinCount = 4, bridgeMaxCount = 20;
    double bridgeDistance = 40.0, bridgeLength = 5.0, bridgeHeight = 3.0;
    int bridgesOnIslands = 1;
    double minIslandLength = 25.0;
    int cornerOvercut = 0;
    int nestPrecision = 1, nestPlacement = 0, nestRotate180 = 0, nestPartInPart = 0;
    double gridWidth = 300.0, gridHeight = 200.0;

    // Index -> column, row, level; an index outside 0..17 is taken as 0.
    void SetOrigin(int index);
    // The totals of the grid.
    void UpdateGrid();

    // The keys of each page; values that are not numbers or out of range give the default.
    void ReadSheet(CIniFile& ini);
    void WriteSheet(CIniFile& ini) const;
    void ReadCutting(CIniFile& ini, double* clearance);
    void WriteCutting(CIniFile& ini, double clearance) const;
    void ReadNesting(CIniFile& ini);
    void WriteNesting(CIniFile& ini) const;

    // The safe Z from the clearance above the material: on the bottom face the thickness
    // is added.
    double SafeZFromClearance(double clearance) const;
    double ClearanceFromSafeZ() const;
    // The smallest sheet that holds a part of the largest extents with the spacing around
    // it, in the rotation of all parts.
    void MinimalSheet(double largestW, double largestH, double* w, double* h) const;
    // Label 1174: the bridges as the page describes them.
    CString BridgeText(bool inch) const;

    CCamJobSettings JobSettings() const;
};

// The twenty keys of a tool under a prefix ("ToolItem." or "ToolItemEngr.").
void ReadCamTool(CIniFile& ini, const char* prefix, CTool* tool);
void WriteCamTool(CIniFile& ini, const char* prefix, const CTool& tool);
// The first value of Edit Tool's checks a tool fails (diameter, step-down, step-over,
// spindle speed, feed, plunge not above 1e-7) as that check's message id; 0 when it passes.
UINT CamToolCheckMessage(const CTool& tool);
// A tool name: trimmed, or "Undefined Tool....." when empty.
CString CamToolLabelText(const CTool& tool);

// Nests the checked parts with the sheet's grid, spacing, rotation and nesting options into
// one drawing per group of sheets (the list emptied first); the engine stays in *nesting.
// The number of drawings.
int NestCamParts(const CExportCamSettings& s, const std::vector<CCutPart*>& checked,
                 std::unique_ptr<CNesting>* nesting, CCadDrawingList* results);
