#pragma once
// CCamJobSettings: what a new CAM project takes of the cutting wizard's sheet: the grid of
// material sheets, the job origin, the thickness, the bridges, the label engraving, the tools
// and the machine heights. Lengths are millimetres as the wizard holds them.
#include "toolpaths/Tool.h"

class CCamJobSettings
{
public:
    // Columns x sheet width and rows x sheet height.
    double GridWidthMM = 300.0;
    double GridHeightMM = 200.0;
    double ThicknessMM = 5.0;
    // Where the job origin lies: column and row 0 left/front, 1 centre, 2 right/back; level 0
    // the bottom face of the material, 1 its top face.
    int OriginColumn = 0;
    int OriginRow = 0;
    int OriginLevel = 0;

    int ApplyBridges = 0;
    // 0 a fixed number of bridges per contour, 1 one bridge every distance.
    int TipoNumBridges = 0;
    int NumeroBridges = 8;
    int NumMinBridges = 4;
    int NumMaxBridges = 20;
    double DistanzaBridgesMM = 40.0;
    double LunghezzaBridgesMM = 5.0;
    double AltezzaBridgesMM = 3.0;
    int m_ApplyBridgesToIslands = 1;
    double m_BridgeMinIslandLenMM = 25.0;

    int ApplyEngraving = 0;
    double EngravingDepth = 1.0;
    CTool EngravingTool;
    CTool CuttingTool;

    double SafeZ = 10.0;
    double HomeX = 0.0;
    double HomeY = 0.0;
    double HomeZ = 0.0;
    int CornerOvercut = 0;
};
