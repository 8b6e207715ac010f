#include "toolpaths/CadObjectCam.h"

void CCadObjectCam::Copy(const CCadObjectCam& src)
{
    if (&src == this)
        return;
    SavedLayer = src.SavedLayer;
    SavedLinetype = src.SavedLinetype;
    SavedLineWeight = src.SavedLineWeight;
    SavedColor = src.SavedColor;
    SavedScale = src.SavedScale;
    SavedFillColor = src.SavedFillColor;
    SavedFillMode = src.SavedFillMode;
    SavedTransparency = src.SavedTransparency;
    SavedHatch = src.SavedHatch;
    SavedHatchValue1 = src.SavedHatchValue1;
    SavedHatchValue2 = src.SavedHatchValue2;
    ArcFitted = src.ArcFitted;
    ArcFitTolerance = src.ArcFitTolerance;
    Bridges.Copy(src.Bridges, false);
    MoveZ1 = src.MoveZ1;
    MoveZ2 = src.MoveZ2;
    MoveRapid = src.MoveRapid;
    MoveForced = src.MoveForced;
    CopyCurveUnits(src);
}
