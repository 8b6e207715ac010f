/*
 * Copies CAM attributes between entities, draws and empties the curves generated for them, and
 * hands out the move values. Curves of different toolpaths share the same containers and are told
 * apart by their layer, the negated toolpath id, so drawing passes the id along.
 */
#include "toolpaths/CadObjectCam.h"

#include "drawgeom/CadDC.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"

void CCadObjectCam::Copy(const CCadObjectCam& src)
{
    // Copying onto itself would empty the bridges and the curve containers before they could be
    // read.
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

void CCadObjectCam::DrawMainCurves(CCadDC* dc, int toolpathId) const
{
    if (!dc || !dc->showToolpathCurves1)
        return;
    // One piece of this toolpath is enough to draw the pieces in place of the passes; pieces of
    // other toolpaths do not count.
    CGVKCurves* list = CamCurvesHave(CurvesB.get(), toolpathId) ? CurvesB.get() : CurvesA.get();
    if (list)
        list->DrawTagged(dc, toolpathId);
}

void CCadObjectCam::DrawPreDrillCurves(CCadDC* dc, int toolpathId) const
{
    if (dc && dc->showToolpathCurves2 && CurvesC)
        CurvesC->DrawTagged(dc, toolpathId);
}

void CCadObjectCam::DropGeneratedCurves()
{
    // The containers themselves stay and can be filled again.
    for (CGVKCurves* c : {CurvesA.get(), CurvesB.get(), CurvesC.get()})
        if (c)
            c->DeleteContents();
}

BOOL GetCam3DData(const CCadObject& obj, double heights[2], BYTE flags[2])
{
    const CCadObjectCam* cam = obj.cam.get();
    // MoveSet, not the values, tells whether there is data, so heights of 0 are valid. Either
    // output array may be null.
    if (!cam || !cam->MoveSet)
        return FALSE;
    if (heights)
    {
        heights[0] = cam->MoveZ1;
        heights[1] = cam->MoveZ2;
    }
    if (flags)
    {
        flags[0] = cam->MoveRapid;
        flags[1] = cam->MoveForced;
    }
    return TRUE;
}
