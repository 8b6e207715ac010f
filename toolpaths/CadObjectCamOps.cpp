// The entity side of the CAM attributes: the CAM look, the generated curves by toolpath,
// the move values and the label of the toolpath tree.
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/CadRegionData.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/StringTable.h"
#include "toolpaths/CadObjectCam.h"

namespace
{
// 0 gives the passes, 1 the cut pieces, anything else the pre-drilling points. An entity without
// CAM attributes gives null, which the container functions below accept as an empty list.
CGVKCurves* Curves(const CCadObject& o, int which)
{
    if (!o.cam)
        return nullptr;
    return which == 0 ? o.cam->CurvesA.get() : which == 1 ? o.cam->CurvesB.get() : o.cam->CurvesC.get();
}
} // namespace

bool CamCurvesHave(const CGVKCurves* list, int toolpathId)
{
    return LastCamCurveOf(list, toolpathId) != nullptr;
}

CCadObject* LastCamCurveOf(const CGVKCurves* list, int toolpathId)
{
    if (!list)
        return nullptr;
    // Searched from the end, so the curve added last is found first. The curves of toolpath 7 have
    // layer -7.
    for (int i = list->GetSize() - 1; i >= 0; --i)
        if (CCadObject* o = list->GetAt(i); o && o->layer == -toolpathId)
            return o;
    return nullptr;
}

void RemoveCamCurves(CGVKCurves* list, int toolpathId)
{
    if (!list)
        return;
    if (toolpathId < 0)
    {
        list->DeleteContents();
        return;
    }
    // Backwards, because a removal shifts the later entries down; going forwards would skip the
    // entry after each removed one.
    for (int i = list->GetSize() - 1; i >= 0; --i)
        if (list->GetAt(i)->layer == -toolpathId)
            list->RemoveAt(i);
}

double ToDrawingUnits(double mm, BOOL inches)
{
    // The factor is 1 / 25.4, so 25.4 mm give 1 inch.
    return inches ? mm * 0.03937007874015748 : mm;
}

double ToMillimetres(double value, BOOL inches)
{
    return inches ? value * 25.4 : value;
}

void CCadObject::ApplyCamLook()
{
    CCadObjectCam* c = GetCamAttributes(TRUE);
    // The current look is saved before it is overwritten. Calling this again before RestoreCamLook
    // would save the CAM look itself, with linetype -3 and lineweight 0, and the entity's own look
    // would be lost.
    c->SavedLayer = layer;
    c->SavedLinetype = linetype;
    c->SavedLineWeight = lineweight;
    c->SavedColor = color;
    // Kept as a float, so the restored scale has only about seven significant digits.
    c->SavedScale = static_cast<float>(linetypeScale);
    linetype = -3;
    lineweight = 0;
    // Some names differ between the two sides: outline is kept in SavedFillMode, the hatch scale
    // in SavedHatchValue1 and the hatch angle in SavedHatchValue2. RestoreCamLook relies on the
    // same pairing.
    if (CCadRegionData* r = type == CAD_OBJ_REGION ? GetRegionData() : nullptr)
    {
        c->SavedFillColor = r->fillColor;
        c->SavedFillMode = r->outline;
        c->SavedTransparency = r->transparency;
        c->SavedHatch = r->hatchIndex;
        c->SavedHatchValue1 = r->hatchScale;
        c->SavedHatchValue2 = r->hatchAngle;
        r->fillColor = -1;
        r->transparency = 75;
        r->outline = 1;
        r->hatchIndex = -1;
    }
    // This only records the arc fitting and its tolerance in the attributes; the geometry is not
    // changed here.
    if ((type == CAD_OBJ_REGION && g_Opzioni.m_bCAM_APPROSSIMA_IN_ARCHI_REGIONI) ||
        (type == CAD_OBJ_POLYLINE && g_Opzioni.m_bCAM_APPROSSIMA_IN_ARCHI_POLILINEE))
        SetArcFitted(g_Opzioni.m_dTollUnits);
}

void CCadObject::RestoreCamLook()
{
    const CCadObjectCam* c = cam.get();
    if (!c)
        return;
    // The layer is put back too, although ApplyCamLook does not change it, so a layer given to the
    // entity in between is undone. The attributes stay and keep their saved values.
    layer = c->SavedLayer;
    linetype = c->SavedLinetype;
    lineweight = c->SavedLineWeight;
    color = c->SavedColor;
    linetypeScale = c->SavedScale;
    if (type == CAD_OBJ_REGION && GetRegionData())
    {
        SetRegionFillColor(c->SavedFillColor);
        SetRegionTransparency(c->SavedTransparency);
        GetRegionData()->outline = c->SavedFillMode;
        SetRegionHatch(c->SavedHatch);
        SetRegionHatchScale(c->SavedHatchValue1);
        SetRegionHatchAngle(c->SavedHatchValue2);
    }
}

void CCadObject::SetArcFitted(double tolerance)
{
    // Unlike SetMoveZ, this does not ask for attributes to be made; an entity without them is left
    // alone.
    if (!cam)
        return;
    cam->ArcFitted = 1;
    cam->ArcFitTolerance = tolerance;
}

void CCadObject::RemoveCamCurvesA(int id)
{
    RemoveCamCurves(Curves(*this, 0), id);
}

void CCadObject::RemoveCamCurvesB(int id)
{
    RemoveCamCurves(Curves(*this, 1), id);
}

void CCadObject::RemoveCamCurvesC(int id)
{
    RemoveCamCurves(Curves(*this, 2), id);
}

BOOL CCadObject::HasCamCurvesA(int id) const
{
    return CamCurvesHave(Curves(*this, 0), id);
}

BOOL CCadObject::HasCamCurvesB(int id) const
{
    return CamCurvesHave(Curves(*this, 1), id);
}

BOOL CCadObject::HasCamCurvesC(int id) const
{
    return CamCurvesHave(Curves(*this, 2), id);
}

void CCadObject::CopyUnitsToCamLists(const CGVKCurves* from)
{
    if (!cam || !from)
        return;
    for (CGVKCurves* to : {cam->CurvesA.get(), cam->CurvesB.get()})
    {
        if (!to)
            continue;
        // Only the description of the unit is copied; the coordinates of curves already in the
        // lists are not converted.
        to->unitName = from->unitName;
        to->unitAbbreviation = from->unitAbbreviation;
        to->unitFactor = from->unitFactor;
        to->scaleDrawing = from->scaleDrawing;
    }
}

BOOL CCadObject::GetPathEndPoint(BOOL fromEnd, int id, GeoPoint* out)
{
    // The cut pieces take precedence over the passes, as in DrawMainCurves, so the point belongs
    // to the path that is drawn.
    CGVKCurves* list = HasCamCurvesB(id) ? Curves(*this, 1) : Curves(*this, 0);
    if (!list || !out)
        return FALSE;
    const int n = list->GetSize();
    for (int k = 0; k < n; ++k)
    {
        // From the end, both the list and the curve are taken in reverse: with three curves the
        // first one tried is index 2, at its end point 1. A curve of another toolpath, or one that
        // gives no end point, is passed over for the next.
        CCadObject* o = list->GetAt(fromEnd ? n - 1 - k : k);
        if (o && o->layer == -id && o->GetEndPoint(fromEnd ? 1 : 0, out))
            return TRUE;
    }
    return FALSE;
}

void CCadObject::SetMoveZ(double z1, double z2, BYTE rapid, BYTE forced)
{
    CCadObjectCam* c = GetCamAttributes(TRUE);
    c->MoveZ1 = z1;
    c->MoveZ2 = z2;
    c->MoveRapid = rapid;
    c->MoveForced = forced;
    // GetMoveZ and GetCam3DData give FALSE until this is set. CCadObjectCam::Copy leaves it out,
    // so copied values stay hidden until SetMoveZ is called on the copy.
    c->MoveSet = 1;
}

BOOL CCadObject::GetMoveZ(double* z1, double* z2, BYTE* rapid, BYTE* forced) const
{
    if (!cam || !cam->MoveSet)
        return FALSE;
    // Each output is optional; a null pointer skips that value.
    if (z1)
        *z1 = cam->MoveZ1;
    if (z2)
        *z2 = cam->MoveZ2;
    if (rapid)
        *rapid = cam->MoveRapid;
    if (forced)
        *forced = cam->MoveForced;
    return TRUE;
}

CString CCadObject::GetCamLabel()
{
    switch (type)
    {
    case CAD_OBJ_CIRCLE:
        return LoadResString(64068);
    case CAD_OBJ_POLYLINE:
        // A closed polyline shares its label with the circle, an open one with lines and arcs.
        return LoadResString(IsClosed() ? 64068 : 64069);
    case CAD_OBJ_LINE:
    case CAD_OBJ_ARC:
        return LoadResString(64069);
    case CAD_OBJ_POINT:
        return LoadResString(64270);
    case CAD_OBJ_REGION:
        return LoadResString(64067);
    default:
        return CString();
    }
}

void CCadObject::ResetBridgePlacement()
{
    if (cam)
        cam->Bridges.ResetPlacement();
}

int CCadObject::RemoveCamCurvesAll(CGVKCurves* c, int id)
{
    if (!c)
        return 0;
    // Entities without CAM attributes pass through unchanged. A negative id empties all three
    // containers of each entity.
    for (CCadObject* o : *c)
    {
        o->RemoveCamCurvesA(id);
        o->RemoveCamCurvesB(id);
        o->RemoveCamCurvesC(id);
    }
    // The number of entities visited, not of curves removed.
    return c->GetSize();
}

void CCadObject::DeleteCamAttributesAll(CGVKCurves* c, BOOL restore)
{
    if (!c)
        return;
    for (CCadObject* o : *c)
        if (o->cam)
            o->DeleteCamAttributes(restore);
}

void CCadObject::SetListUnitsAll(CGVKCurves* c, const CString& name, const CString& abbreviation,
                                 double factor, double second)
{
    if (!c)
        return;
    for (CCadObject* o : *c)
        if (o->cam)
            o->cam->SetListUnits(name, abbreviation, factor, second);
}
