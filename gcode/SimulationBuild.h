#pragma once
// The simulation record of a CAM drawing's toolpaths: the block sized to the material, the
// moves of each chosen toolpath as path points, the molded height map and the steps.
#include "core/RectD.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

class CCamDrawing;
class CGVKCurves;
class CSimulationData;
class CToolpath;

// Cells of the height map for "Resolution" 0 Low to 3 Very High; a value outside is taken
// as the nearest of the four.
double SimulationCellCount(int resolution);
// Cells per drawing unit: sqrt(K / area); 0 for an area that is not above 0.
double SimulationResolution(int resolution, double area);
// "Molded Block precision = 0.70 mm": half a cell, cut after the digit that follows the
// first non-zero digit.
CString SimulationPrecisionText(double resolution, BOOL inches);

// The choices of the Simulate dialog.
struct CSimulationChoice
{
    int which = 1;     // "Quali": 0 all, 1 enabled, 2 the selected one
    int selected = -1; // position of the selected toolpath
    int resolution = 1;
    BOOL onlyViewed = FALSE;
    BOOL preDrill = TRUE;
    BOOL mainPath = TRUE;
};

// Steps: 0, then the index of every point where the running length (rapids counting a
// fifth) passes the step length (0.2 inch or 5 mm), then the last index.
void MakeSimulationSteps(CSimulationData* record, BOOL inches);

int AddToSimulation(const CToolpath& toolpath, CSimulationData* record, CGVKCurves* moves, BOOL pathOnly);
int FillSimulation(const CToolpath& toolpath, CGVKCurves* container, CSimulationData* record, double topZ,
                   int ordinal, BOOL preDrill, BOOL mainPath);
// The whole record; visible is the part of the material shown in the window (used with
// onlyViewed). The toolpaths are built until one fails; the record is complete either way.
void MakeSimulationRecord(CCamDrawing* cam, const CSimulationChoice& choice, const CRectD& visible,
                          CSimulationData* record);
