// The CAD view: grips following the cursor, the grip edit placed, the deferred snap
// references and the parallel-snap indicator.
#include "cadeditor/SmartElementList.h"
#include "cadeditor/ViewCad.h"
#include "cadeditor/ViewCad_EditPanel.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/SnapCandidateList.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "drawing/UndoManager.h"
#include "platform/ui/StringTable.h"

#include <cmath>
#include <set>

namespace
{
// Limits the UpdateCurveBox calls in ApplyGripEdit to these two types; the box of any other type
// is not refreshed there.
BOOL HasCurveBox(const CCadObject* o)
{
    return o->GetType() == CAD_OBJ_POLYLINE || o->GetType() == CAD_OBJ_PATH_TEXT;
}

// A Polyline closed before a drag stays closed: the end follows a moved start (index 0),
// otherwise the start follows the end.
void KeepClosed(CCadObject* o, bool wasClosed, bool startMoved)
{
    // Acts only on a Polyline that the drag has just opened; one still closed needs no correction.
    if (!wasClosed || o->GetType() != CAD_OBJ_POLYLINE || !o->curve || o->IsClosed())
        return;
    double sx = 0, sy = 0, ex = 0, ey = 0;
    if (!o->GetEndPointXY(0, &sx, &sy) || !o->GetEndPointXY(1, &ex, &ey))
        return;
    // With fewer than two vertices there is no separate end to bring back to the start.
    const int last = o->GetVertexCount() - 1;
    if (last < 1)
        return;
    // The offset is the gap between the two ends. If the start was dragged from (0, 0) to (3, 4)
    // while the end stayed at (0, 0), the last vertex is shifted by (3, 4) and the ends meet
    // again.
    if (startMoved)
        CCadObject::MoveCurveVertex(o->curve.get(), sx - ex, sy - ey, last);
    else
        CCadObject::MoveCurveVertex(o->curve.get(), ex - sx, ey - sy, 0);
    // The vertex was moved on the curve itself, so the object's box has to be brought up to date
    // separately.
    o->UpdateCurveBox();
}

// Callers ask this before DragGrip and hand the answer to KeepClosed, because afterwards the ends
// may already have parted.
bool IsClosedPolyline(CCadObject* o)
{
    return o->GetType() == CAD_OBJ_POLYLINE && o->IsClosed();
}

// The resource text goes to Format as the pattern, so it must hold exactly one integer conversion
// for n.
CString FormatCount(UINT id, int n)
{
    CString s;
    s.Format(LoadResString(id).GetString(), n);
    return s;
}
} // namespace

// Drags the objects of CurveDin that carry the hit ids; the drawing's own objects stay as they are
// until ApplyGripEdit repeats the drag on them. An id without a copy is skipped.
void CViewCad::UpdateGripPreview(const VERTEX& cursor, int px, int py)
{
    if (m_bMultiGrip)
        return;
    // Mode 8 is kept; any other becomes 7 while the drag lasts. ApplyGripEdit puts back the mode
    // held in m_nSavedMode.
    if (m_nCommand != 8)
        m_nCommand = 7;
    CGVKCurves* dyn = CurveDin();
    // One reference serves both DragGrip loops, so a call sees whatever an earlier one left in it.
    // Block inserts in the second loop start again from m_ptBase.
    VERTEX reference = m_ptBase;
    for (INT_PTR i = 0; i < m_gripHitIds.GetSize(); ++i)
        if (CCadObject* copy = dyn->FindById(static_cast<int>(m_gripHitIds[i])))
        {
            m_nHitCounter = static_cast<int>(i);
            copy->DragGrip(cursor.x, cursor.y, static_cast<int>(m_gripHitIndices[i]), -1, &m_dc, m_scratch[3].get(),
                           &m_strGripInfo, nullptr, &reference, nullptr);
        }
    for (INT_PTR i = 0; i < m_charHitIds.GetSize(); ++i)
        if (CCadObject* copy = dyn->FindById(static_cast<int>(m_charHitIds[i])))
        {
            // The counter runs on across the lists: after three grip hits (0 to 2), the first
            // entry here is number 3.
            m_nHitCounter = static_cast<int>(m_gripHitIds.GetSize() + i);
            const bool wasClosed = IsClosedPolyline(copy);
            if (copy->GetType() == CAD_OBJ_BLOCK_INSERT)
                reference = m_ptBase;
            const int index = static_cast<int>(m_charHitIndices[i]);
            // The index goes in the second slot with -1 in the first, the reverse of the loop
            // above. This is how DragGrip tells the two kinds of hit apart.
            copy->DragGrip(cursor.x, cursor.y, -1, index, &m_dc, m_scratch[3].get(), &m_strGripInfo, nullptr,
                           &reference, nullptr);
            KeepClosed(copy, wasClosed, index == 0);
        }
    for (INT_PTR i = 0; i < m_arcHitIds.GetSize(); ++i)
        if (CCadObject* copy = dyn->FindById(static_cast<int>(m_arcHitIds[i])))
            copy->SetArcRadiusFromPoint(cursor.x, cursor.y, static_cast<int>(m_arcHitIndices[i]), 0, 0,
                                        &m_strGripInfo, nullptr, nullptr);
    SetRubberLine(m_ptBase, cursor);
    m_ptPrevPixel = CPoint(px, py);
    m_nPointInput = 3;
    m_ptDrag2 = cursor;
}

// Repeats the previewed drag on the drawing's objects as one undo step. An exception drops the
// step and returns before EndCommand; success commits it and ends the command.
void CViewCad::ApplyGripEdit(const VERTEX& p)
{
    CCadDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return;
    m_nCommand = m_nSavedMode;
    m_nSavedMode = 0;
    // All marks are cleared first, so that after the loops the edited objects are the ones marked
    // by them.
    c->SetModifiedAll(FALSE);
    // The set makes an object with several hits be saved once. Grip hits on ids 5 and 5 plus an
    // arc hit on 5 give one saved object, while hits below still counts 3.
    std::set<int> ids;
    for (const CDWordArray* list : {&m_gripHitIds, &m_charHitIds, &m_arcHitIds})
        for (INT_PTR i = 0; i < list->GetSize(); ++i)
            ids.insert(static_cast<int>((*list)[i]));
    const int hits =
        static_cast<int>(m_gripHitIds.GetSize() + m_charHitIds.GetSize() + m_arcHitIds.GetSize());
    const int maxSegments = g_Opzioni.m_iMaxNumLineePolilineaPerVT2PuntiMezzo;
    bool locked = false;
    try
    {
        // Every object is saved before the first drag, so the undo step holds the state before the
        // edit.
        d->BeginUndo(4);
        for (int id : ids)
            if (CCadObject* o = c->FindById(id))
                d->GetCurrentStep()->SaveObject(o, 0);
        d->Lock();
        // Tells the handler whether Unlock is still owed: an exception before Lock, or after the
        // Unlock below, must not unlock.
        locked = true;
        // When set, the hook runs with the objects saved and the drawing locked, so a
        // std::exception thrown from it takes the whole rollback path.
        if (m_editFaultHook)
            m_editFaultHook("CViewCad::ApplyGripEdit");
        for (INT_PTR i = 0; i < m_gripHitIds.GetSize(); ++i)
        {
            CCadObject* o = c->FindById(static_cast<int>(m_gripHitIds[i]));
            if (!o)
                continue;
            const int index = static_cast<int>(m_gripHitIndices[i]);
            // The grip's position is read before DragGrip moves it. An index outside the list
            // leaves m_ptGripBasePosition at its earlier value.
            if (index >= 0)
            {
                CVertexList grips;
                if (o->GetGripPoints(&grips, TRUE) && index < grips.GetSize())
                    m_ptGripBasePosition = *grips.GetAt(index);
            }
            m_nHitCounter = static_cast<int>(i);
            // Unlike in the preview, each hit starts from m_ptBase, so no drag inherits a
            // reference changed by the one before.
            VERTEX reference = m_ptBase;
            o->DragGrip(p.x, p.y, index, -1, &m_dc, nullptr, nullptr, nullptr, &reference, nullptr);
            o->Select(TRUE, 1);
            // With a real grip index the box is always refreshed; with a negative one only when
            // the segments exceed the limit from the options.
            if (HasCurveBox(o) && (index >= 0 || o->GetSegmentCount() > maxSegments))
                o->UpdateCurveBox();
            // A Polyline left with a single vertex has no segment any more and is turned into a
            // point.
            if (o->GetType() == CAD_OBJ_POLYLINE && o->GetVertexCount() == 1)
                o->PolylineToPoint();
            o->SetModified(TRUE);
        }
        for (INT_PTR i = 0; i < m_charHitIds.GetSize(); ++i)
        {
            CCadObject* o = c->FindById(static_cast<int>(m_charHitIds[i]));
            if (!o)
                continue;
            const int index = static_cast<int>(m_charHitIndices[i]);
            // Built anew for each hit, since an earlier hit may already have moved this same
            // object.
            o->BuildType2Grips(&m_dc);
            if (index >= 0 && index < o->type2Grips.GetSize())
                m_ptGripBasePosition = *o->type2Grips.GetAt(index);
            m_nHitCounter = static_cast<int>(m_gripHitIds.GetSize() + i);
            const bool wasClosed = IsClosedPolyline(o);
            VERTEX reference = m_ptBase;
            o->DragGrip(p.x, p.y, -1, index, &m_dc, nullptr, nullptr, nullptr, &reference, nullptr);
            KeepClosed(o, wasClosed, index == 0);
            if (HasCurveBox(o) && o->GetSegmentCount() > maxSegments)
                o->UpdateCurveBox();
            o->SetModified(TRUE);
        }
        for (INT_PTR i = 0; i < m_arcHitIds.GetSize(); ++i)
        {
            CCadObject* o = c->FindById(static_cast<int>(m_arcHitIds[i]));
            if (!o)
                continue;
            const int index = static_cast<int>(m_arcHitIndices[i]);
            CVertexList grips;
            if (index >= 0 && o->GetType4Grips(&grips, TRUE) && index < grips.GetSize())
                m_ptGripBasePosition = *grips.GetAt(index);
            o->SetArcRadiusFromPoint(p.x, p.y, index, 0, 0, nullptr, nullptr, nullptr);
            o->Select(TRUE, 1);
            o->SetModified(TRUE);
        }
        // Unlocked and noted before CommitStep, so a failure in the commit does not unlock a
        // second time.
        d->Unlock();
        locked = false;
        CommitStep(FormatCount(62944, hits), FormatCount(62945, hits), TRUE);
    }
    catch (const std::exception& e)
    {
        // Nothing half-edited is recorded.
        if (locked)
            d->Unlock();
        d->ResetUndoStep();
        ReportViewException("CViewCad::ApplyGripEdit", e.what());
        return;
    }
    m_nDragKind = 0;
    EndCommand(TRUE, TRUE, FALSE, TRUE);
}

// Repeats the perpendicular or tangent snap for the current cursor, so the start point slides
// along the object while the second point is sought. With both flags set the tangent pass runs
// last and its result stays.
void CViewCad::UpdateDeferredReferences(const VERTEX& cursor)
{
    CCadDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return;
    // The aperture is set in pixels but the snap works in drawing units: 10 pixels at 0.5 units
    // each give 5. The absolute value keeps it positive whatever sign the mapping gives.
    const double aperture = std::fabs(m_mapping.PixelsToLength(g_Opzioni.m_iAperturSizePixel));
    for (int pass = 0; pass < 2; ++pass)
    {
        const bool perpendicular = pass == 0;
        if (!(perpendicular ? m_bDeferredPerpendicular : m_bDeferredTangent))
            continue;
        CCadObject* o = c->FindById(m_nDeferredObjectId);
        if (!o)
            continue;
        CSnapCandidateList found;
        if (perpendicular)
            o->SnapPerpendicular(cursor.x, cursor.y, aperture, &found, m_ptDeferredReference.x,
                                 m_ptDeferredReference.y, FALSE);
        else
            o->SnapTangent(cursor.x, cursor.y, aperture, &found, m_ptDeferredReference.x, m_ptDeferredReference.y,
                           FALSE);
        // Without a candidate m_ptReference keeps its last value, which is still passed on to the
        // base and the result below.
        if (const CSnapCandidate* first = found.GetAt(0))
        {
            m_ptReference.x = first->x;
            m_ptReference.y = first->y;
        }
        m_ptBase = m_ptDeferredResult = m_ptReference;
        ClearSmartElements();
    }
}

void CViewCad::UpdateParallelIndicator()
{
    CCadDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return;
    CSnapCandidateList* list = c->GetSnapCandidates();
    // An unchanged list leaves the indicator as it is, so it is neither rebuilt nor cleared on
    // each mouse move.
    if (!list->GetChanged())
        return;
    const CSnapCandidate* candidate = list->GetAt(list->FindByKind(SNAP_PARALLEL, 1));
    if (!candidate)
    {
        // The indicator shown at once goes with the candidate.
        if (m_scratch[2]->curve)
        {
            m_scratch[2]->Clear(TRUE, FALSE);
            viewport()->update();
        }
        return;
    }
    if (!m_pParallelIndicator)
        m_pParallelIndicator = std::make_unique<CCadObject>();
    // The second point lies 100 times the candidate's direction values from the base: base (10,
    // 20) with values (0.6, 0.8) gives (70, 100).
    VERTEX far = m_ptBase;
    far.x += 100.0 * candidate->data.values[0];
    far.y += 100.0 * candidate->data.values[1];
    m_pParallelIndicator->SetLine(m_ptBase, far, 2);
    m_pParallelIndicator->Select(TRUE, 0);
    // With immediate drawing off the indicator is still kept up to date, but is not put into
    // m_scratch[2].
    if (!m_bNoImmediateDraw)
        DrawObjectNow(*m_pParallelIndicator);
}

// The object is copied into m_scratch[2], the slot UpdateParallelIndicator clears later. update()
// only schedules a repaint, so the painting itself comes when the event loop runs.
void CViewCad::DrawObjectNow(const CCadObject& object)
{
    m_scratch[2]->Copy(object);
    viewport()->update();
}
