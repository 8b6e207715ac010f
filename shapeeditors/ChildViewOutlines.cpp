/*
 * Edits the project's side and top outlines as chains of splines on three layers, of which the top
 * one is only the right half. The Start methods arm a command, ProcessCommandClick passes the
 * click on to AddPoint or DeleteOrSmooth, and both end in FinishEdit, which commits or drops the
 * undo step they opened. After a change to the right half, MirrorTopOutline brings the other half
 * in line. ComputeDragLimits keeps the ends of the chains in place relative to each other while
 * grips are dragged.
 */
#include "shapeeditors/ChildViewOutlines.h"

#include "controls/ControlBeep.h"
#include "drawgeom/SplineVertexEdit.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectData.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"
#include "project/OutlineShared.h"
#include "project/Progetto.h"

#include <cmath>

using namespace outline;

namespace
{
// The layers the user may change. The mirrored half of the top outline is left out on purpose, as
// it is derived from the right half.
const char* const kEditableLayers[3] = {kLayerSideUpper, kLayerSideLower, kLayerTopRight};

// The first control point of a layer's first spline and the last of its last spline.
bool ChainEnds(const CGVKCurves& c, const char* layer, int* firstId, int* firstIndex, int* lastId,
               int* lastIndex)
{
    return c.GetLayerEndSplines(layer, firstId, firstIndex, lastId, lastIndex);
}

// Fails for a missing entity, for one that is not a spline and for an index outside its points,
// and leaves *out untouched then.
bool ControlPoint(const CGVKCurves& c, int id, int index, VERTEX* out)
{
    const CCadObject* o = c.FindById(id);
    const CCadSplineData* d = o && o->type == CAD_OBJ_SPLINE ? o->GetSplineData() : nullptr;
    if (!d || index < 0 || index >= d->points.GetSize())
        return false;
    *out = *d->points.GetAt(index);
    return true;
}
} // namespace

CChildViewOutlines::CChildViewOutlines(CProgetto* project, QWidget* parent)
    : CShapeEditorWnd(parent), m_pProject(project)
{
}

CChildViewOutlines::~CChildViewOutlines() = default;

CCadDrawing* CChildViewOutlines::GetEditedDrawing() const
{
    return m_pProject ? m_pProject->GetOutlineDrawing() : nullptr;
}

bool CChildViewOutlines::IsOnLayer(const CCadObject* o, const char* layer) const
{
    CCadDrawing* d = GetEditedDrawing();
    if (!o || !d || !d->curves)
        return false;
    CString name;
    d->curves->GetLayerName(&name, o->layer);
    return name == layer;
}

// Starts from an empty selection, so entities on other layers do not stay selected. Points go
// last, since selecting whole layers can include them.
void CChildViewOutlines::SelectEditableObjects()
{
    CCadDrawing* d = GetEditedDrawing();
    if (!d || !d->curves)
        return;
    CGVKCurves* c = d->curves.get();
    for (CCadObject* o : *c)
        o->Select(FALSE, 1);
    for (const char* layer : kEditableLayers)
        c->SelectLayerEntities(layer, TRUE, 1);
    c->DeselectPoints();
}

void CChildViewOutlines::BuildReferenceLines()
{
    CCadDrawing* d = GetEditedDrawing();
    // Cleared even when there is no drawing, so no lines of an earlier outline remain.
    m_pOwnCurves->DeleteContents();
    if (d && d->curves)
        d->curves->AddOutlineAxisLines(m_pOwnCurves.get());
}

void CChildViewOutlines::GetDrawingExtents(CRectD* out)
{
    CCadDrawing* d = GetEditedDrawing();
    out->SetRectEmpty();
    if (!d || !d->curves)
        return;
    // The extents are refreshed first, so that a preceding edit is taken into account.
    d->curves->RecalcExtents(FALSE);
    d->curves->GetOutlineEditExtents(out);
}

void CChildViewOutlines::AfterEdit()
{
    CCadDrawing* d = GetEditedDrawing();
    if (d && d->curves)
        d->curves->MirrorTopOutline();
}

// Goes through the grips being dragged and sets the shared limits. There is one set for the whole
// drag, so with several grips a later one overwrites what an earlier one set.
void CChildViewOutlines::ComputeDragLimits()
{
    CCadDrawing* d = GetEditedDrawing();
    if (!d || !d->curves || !m_pProject)
        return;
    CGVKCurves& c = *d->curves;
    VERTEX sideNose, sideTail, topNose, topTail;
    if (!c.GetOutlineEndPoints(&sideNose, &sideTail, &topNose, &topTail))
        return;
    const double height2 = 2 * m_pProject->AltezzaApproxMM;
    const double width2 = 2 * m_pProject->LarghezzaApproxMM;
    for (INT_PTR i = 0; i < m_gripIds.GetSize(); ++i)
    {
        const int id = static_cast<int>(m_gripIds[i]);
        const int index = static_cast<int>(m_gripIndices[i]);
        const CCadObject* o = c.FindById(id);
        if (!o)
            continue;
        const char* layer = nullptr;
        for (const char* l : kEditableLayers)
            if (IsOnLayer(o, l))
                layer = l;
        if (!layer)
            continue;
        int firstId = -1, firstIndex = 0, lastId = -1, lastIndex = 0;
        if (!ChainEnds(c, layer, &firstId, &firstIndex, &lastId, &lastIndex))
            continue;
        // Both the spline and the point index must match; the other points of the first and last
        // spline are ordinary points.
        const bool isFirst = id == firstId && index == firstIndex;
        const bool isLast = id == lastId && index == lastIndex;
        if (isFirst || isLast)
        {
            // Chain ends cannot move along the fuselage. The top outline uses the side outline's x
            // values as well, so both views keep the same length.
            m_bLimitX = 1;
            m_dMinX = m_dMaxX = isFirst ? sideNose.x : sideTail.x;
        }
        // The names are compared as text, not by pointer.
        const bool upper = std::string_view(layer) == kLayerSideUpper;
        const bool lower = std::string_view(layer) == kLayerSideLower;
        if (upper || lower)
        {
            // Inner points of the side outline move freely in y. Only an end is limited, and only
            // if the matching end of the opposite chain is found.
            m_bLimitY = 0;
            int fId = -1, fIndex = 0, lId = -1, lIndex = 0;
            VERTEX other{};
            const char* opposite = upper ? kLayerSideLower : kLayerSideUpper;
            if ((isFirst || isLast) && ChainEnds(c, opposite, &fId, &fIndex, &lId, &lIndex) &&
                ControlPoint(c, isFirst ? fId : lId, isFirst ? fIndex : lIndex, &other))
            {
                // The upper end may not go below the lower one, nor the lower above the upper.
                // With AltezzaApproxMM at 120 and the lower end at y = 10, the upper end can move
                // from 10 to 250.
                m_bLimitY = 1;
                if (upper)
                {
                    m_dMinY = other.y;
                    m_dMaxY = m_dMinY + height2;
                }
                else
                {
                    m_dMaxY = other.y;
                    m_dMinY = m_dMaxY - height2;
                }
            }
            m_dX0 = 0;
            m_dY0 = sideNose.y;
        }
        else
        {
            // Points of the right half stay on their side of the line through the top nose, at
            // most twice LarghezzaApproxMM away from it.
            m_dMinY = topNose.y;
            m_dMaxY = m_dMinY + width2;
            m_bLimitY = 1;
            m_dX0 = 0;
            m_dY0 = topNose.y;
        }
    }
}

void CChildViewOutlines::StartAddSmooth()
{
    // The reset has to come before the command is set. Adding uses click state 1 and deleting 2.
    ResetCommand(false, false, false);
    m_nClickState = 1;
    m_nCommand = kCmdAddSmooth;
    SetStatusTextId(64103);
}

void CChildViewOutlines::StartAddCorner()
{
    ResetCommand(false, false, false);
    m_nClickState = 1;
    m_nCommand = kCmdAddCorner;
    SetStatusTextId(64105);
}

void CChildViewOutlines::StartDelete()
{
    ResetCommand(false, false, false);
    m_nClickState = 2;
    m_nCommand = kCmdDelete;
    SetStatusTextId(64106);
}

void CChildViewOutlines::ProcessCommandClick(UINT)
{
    if (m_nCommand == kCmdAddSmooth || m_nCommand == kCmdAddCorner)
        AddPoint(m_nCommand == kCmdAddCorner);
    else if (m_nCommand == kCmdDelete)
        DeleteOrSmooth();
}

// Expects an undo step to be open already. On failure it beeps, discards that step and leaves the
// command active for another click. On success the mirroring is done before the commit, so both
// halves agree when the step is closed.
void CChildViewOutlines::FinishEdit(bool ok, bool onTopRight)
{
    CCadDrawing* d = GetEditedDrawing();
    if (!ok)
    {
        ControlBeep();
        d->ResetUndoStep();
        return;
    }
    if (onTopRight)
        d->curves->MirrorTopOutline();
    d->CommitUndo();
    ResetCommand(false, true, true);
}

void CChildViewOutlines::AddPoint(bool corner)
{
    CCadDrawing* d = GetEditedDrawing();
    if (!d || !d->curves || !m_pProject)
        return;
    int id = -1, index = -1;
    VERTEX at = m_ptCurrent;
    if (SelezionaEx(m_ptCurrent, &id, &index, &at) != 1)
        return;
    CCadObject* o = d->curves->FindById(id);
    if (!o || o->type != CAD_OBJ_SPLINE)
        return;
    const double nearest = o->GetNearestControlPointDistance(m_ptCurrent.x, m_ptCurrent.y);
    // New points must be more than 1% of the fuselage length away from existing ones, so 10 mm on
    // a 1000 mm fuselage. A negative distance passes the test. The message leaves the command
    // armed.
    if (nearest >= 0 && nearest <= 0.01 * m_pProject->LunghezzaMM)
    {
        AfxMessageBox(64104, MB_ICONINFORMATION);
        return;
    }
    // Read before the edit, so FinishEdit does not depend on the spline after it has been split.
    const bool onTopRight = IsOnLayer(o, kLayerTopRight);
    bool ok;
    if (corner)
    {
        // A corner splits the spline in two, so the undo step receives the erase mark and the list
        // of entities concerned. A smooth point changes the spline in place, so its state must be
        // saved before the insertion.
        d->BeginUndo(3);
        CUndoStep* step = d->GetCurrentStep();
        ok = d->curves->SplitOutlineSpline(id, m_ptCurrent, {step->eraseMark, &step->reErased});
    }
    else
    {
        d->BeginUndo(4);
        d->GetCurrentStep()->SaveObject(o, 0);
        ok = InsertSplineVertexAt(o, m_ptCurrent);
        if (ok)
            o->Select(TRUE, 1);
    }
    FinishEdit(ok, onTopRight);
}

// Accepts only splines on the editable layers that are not erased, and refuses the end points of
// the outline, since removing them would shorten it.
bool CChildViewOutlines::IsDeletableGrip(int id, int index) const
{
    CCadDrawing* d = GetEditedDrawing();
    if (!d || !d->curves)
        return false;
    const CCadObject* o = d->curves->FindById(id);
    if (!o || o->type != CAD_OBJ_SPLINE || o->IsErased())
        return false;
    bool editable = false;
    for (const char* l : kEditableLayers)
        editable = editable || IsOnLayer(o, l);
    return editable && !d->curves->IsOutlineEndControlPoint(id, index);
}

void CChildViewOutlines::DeleteOrSmooth()
{
    CCadDrawing* d = GetEditedDrawing();
    if (!d || !d->curves)
        return;
    int g1 = -1, g2 = -1, g4 = -1;
    double hx = m_ptCurrent.x, hy = m_ptCurrent.y;
    CCadObject* o = d->curves->FindGripEntity(m_ptCurrent.x, m_ptCurrent.y, GripTolerance(), &g1, &g2, &g4,
                                              &hx, &hy, GetDC());
    // A hit that is not on a control point is ignored and the command goes on waiting.
    if (!o || g1 < 0 || !IsDeletableGrip(o->id, g1))
        return;
    const CCadSplineData* data = o->GetSplineData();
    if (!data)
        return;
    const int last = static_cast<int>(data->points.GetSize()) - 1;
    const bool onTopRight = IsOnLayer(o, kLayerTopRight);
    bool ok;
    // An inner point is simply removed. The first or last point is a joint with the neighbouring
    // spline, so the two are joined there instead. With five points, indices 1 to 3 are deleted, 0
    // joins at the start and 4 at the end.
    if (g1 > 0 && g1 < last)
    {
        d->BeginUndo(4);
        d->GetCurrentStep()->SaveObject(o, 0);
        ok = DeleteSplineVertex(o, g1);
        if (ok)
            o->Select(TRUE, 1);
    }
    else
    {
        d->BeginUndo(3);
        CUndoStep* step = d->GetCurrentStep();
        ok = d->curves->JoinOutlineSplines(o->id, g1 == 0 ? 0 : 1, {step->eraseMark, &step->reErased});
    }
    FinishEdit(ok, onTopRight);
}
