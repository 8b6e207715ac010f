// The CAM view: a press with no command running on the selection (the drag of the selected
// parts) or on grips (the grip drag, the stretch of the hot grips, Shift toggling hot
// grips). A locked layer never aborts a selection; it only blocks the drag.
#include "cadeditor/SelectionRules.h"
#include "cadeditor/ViewCam_EditPanel.h"
#include "camview/ViewCam.h"
#include "drawgeom/SelectedVertexArray.h"
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

namespace
{
// UpdateDynamics puts the same value in m_nCommand once a grip drag moves.
constexpr int kGripDragCommand = 7;
constexpr int kHotGripStretch = 80;
constexpr int kHotGripStep = 316;
constexpr UINT kLockedLayers = 63302;

// Without a command pane the message is dropped silently; callers need no check of their own.
void PrintLocked(CViewCam* v)
{
    if (CViewCad_EditPanel* pane = v->GetCommandPane())
        pane->PrintMessage(LoadResString(kLockedLayers), FALSE, 1000);
}
} // namespace

// Returns 1 when the press starts a drag or toggles hot grips, and 0 otherwise; LButtonDown sets
// the drag's start points only on 1. m_nDragMode carries the kind of drag to UpdateDynamics and
// LButtonUp: 1 for the selected parts, 2 for grips, 0 for none.
int CViewCam::TrovaCosaHoCliccato()
{
    try
    {
        m_nDragMode = 0;
        // While a command runs, the press belongs to that command. The drag mode is already 0
        // here, so no mode of an earlier press survives.
        if (m_nCommand != 0)
            return 0;
        CCamDrawing* d = GetDrawing();
        CGVKCurves* c = d ? d->GetCurves() : nullptr;
        if (!c)
            return 0;
        const VERTEX cursor = m_ptCursor;
        // Each pair of lists is parallel: entry i of the ids belongs to entry i of the indices.
        // They outlive this call, since UpdateDynamics reads them at every move of a grip drag.
        for (int i = 0; i < 3; ++i)
        {
            m_gripHitIds[i].RemoveAll();
            m_gripHitIndices[i].RemoveAll();
        }
        c->CollectGrips(cursor.x, cursor.y, SelectGripTolerance(), &m_gripHitIds[0], &m_gripHitIndices[0],
                        &m_gripHitIds[1], &m_gripHitIndices[1], &m_gripHitIds[2], &m_gripHitIndices[2],
                        nullptr, nullptr, &m_dc);
        // An idle press acquires its (snapped) point, as in the CAD view.
        if (!m_bStateSaved)
            m_acquiredPoints.clear();
        m_acquiredPoints.push_back(cursor);
        RebuildSmartElements(TRUE);
        const bool grips =
            m_gripHitIds[0].GetSize() > 0 || m_gripHitIds[1].GetSize() > 0 || m_gripHitIds[2].GetSize() > 0;

        if (!grips)
        {
            if (!c->HitTest(cursor.x, cursor.y, SelectPickTolerance(), TRUE))
                return 0;
            // A press on a selected part drags the whole selection.
            m_ptDragStart = cursor;
            m_ptLast = cursor;
            m_ptBase = cursor;
            m_nDragMode = 1;
            m_nDraggedCount = 0;
            m_draggedIds.clear();
            CGVKCurves& copies = DragCopies();
            // UpdateDynamics moves the whole container, so copies left from an earlier drag must
            // go first.
            copies.DeleteContents();
            int tried = 0, skipped = 0;
            for (CCadObject* o : *c)
            {
                if (!o || !o->IsSelected() || o->IsErased())
                    continue;
                ++tried;
                // A locked part is also deselected, so what stays selected matches what the drag
                // will move.
                if (ObjectLayerLocked(c, o))
                {
                    o->Select(FALSE, 0);
                    ++skipped;
                    continue;
                }
                if (AddDragCopy(&copies, o, &m_dc))
                {
                    // Only parts that were really copied are recorded, which keeps the id list and
                    // the count in step.
                    m_draggedIds.push_back(o->id);
                    ++m_nDraggedCount;
                }
            }
            if (m_nDraggedCount == 0)
            {
                PrintLocked(this);
                // No part could be copied, so the mode returns to 0 before the command is
                // cancelled and later moves find no drag to continue.
                m_nDragMode = 0;
                CancelCommand(FALSE);
                return 0;
            }
            // With five selected parts, two of them on locked layers, tried is 5 and skipped is 2;
            // the drag goes on with the other three.
            if (skipped > 0)
                ReportLayerAddOff(tried, skipped);
            return 1;
        }

        // Tested before the stretch below: with hot grips already set, Shift must go on changing
        // the array instead of starting the stretch.
        if (SelectShiftHeld())
        {
            // Each press toggles the grips under the cursor in the hot-grip array.
            m_bHotGripsActive = TRUE;
            m_nDragMode = 2;
            bool reported = false;
            CSelectedVertexArray& hot = HotGrips();
            for (INT_PTR i = 0; i < m_gripHitIds[0].GetSize() && i < m_gripHitIndices[0].GetSize(); ++i)
            {
                const int id = static_cast<int>(m_gripHitIds[0][i]);
                const int index = static_cast<int>(m_gripHitIndices[0][i]);
                CCadObject* o = c->FindById(id);
                if (!o)
                    continue;
                if (ObjectLayerLocked(c, o))
                {
                    if (!reported)
                        AfxMessageBox(kLockedLayers);
                    // Several grips can lie under one press; the box appears for the first locked
                    // one only.
                    reported = true;
                    continue;
                }
                BOOL found = FALSE;
                // The object's id and the grip's index together form the key, so a second press on
                // the same grip takes it out again.
                const int at = hot.Find(id, index, &found);
                if (found)
                    hot.RemoveAt(at);
                else
                    hot.Insert(id, index, cursor);
            }
            return 1;
        }

        if (m_bHotGripsActive && m_pHotGrips && !m_pHotGrips->IsEmpty())
        {
            // The stretch of the hot grips: their objects are copied for it, all selected.
            m_ptDragStart = cursor;
            m_ptLast = cursor;
            m_nDragMode = 2;
            m_nCommand = kHotGripStretch;
            CGVKCurves& stretch = StretchCopies();
            stretch.DeleteContents();
            // Only neighbouring records are compared, so one copy per object relies on the array
            // keeping the grips of an object together. Ids 4, 4, 9 give two copies.
            int lastId = -1;
            for (INT_PTR i = 0; i < m_pHotGrips->GetSize(); ++i)
            {
                const int id = m_pHotGrips->GetRecord(i)->entityId;
                if (id == lastId)
                    continue;
                lastId = id;
                if (CCadObject* o = c->FindById(id))
                    if (CCadObject* copy = AddDragCopy(&stretch, o, &m_dc))
                        copy->Select(TRUE, 1);
            }
            Prompt(kHotGripStep, 63601);
            // The stretch goes on through its prompt, so LButtonDown must not reset the drag
            // points already set above.
            return 0;
        }

        // The grip drag: one copy of each object with a grip under the cursor.
        m_nDragMode = 2;
        m_ptBase = cursor;
        m_ptLast = cursor;
        CGVKCurves& copies = DragCopies();
        copies.DeleteContents();
        m_nDraggedCount = 0;
        for (int list = 0; list < 3; ++list)
        {
            const CDWordArray& ids = m_gripHitIds[list];
            const CDWordArray& indices = m_gripHitIndices[list];
            for (INT_PTR i = 0; i < ids.GetSize(); ++i)
            {
                CCadObject* o = c->FindById(static_cast<int>(ids[i]));
                if (!o)
                    continue;
                if (ObjectLayerLocked(c, o))
                {
                    PrintLocked(this);
                    continue;
                }
                // An object can be hit in more than one list or by several grips, yet it is copied
                // and counted once. The copy is found by the original's id, here and in
                // UpdateDynamics.
                if (!copies.FindById(o->id) && AddDragCopy(&copies, o, &m_dc))
                    ++m_nDraggedCount;
                // Only the characteristic grips move the points by the object's kind.
                if (list != 1 || i >= indices.GetSize())
                    continue;
                const int index = static_cast<int>(indices[i]);
                const short t = o->GetType();
                if (t == CAD_OBJ_POINT || t == CAD_OBJ_TEXT)
                {
                    CVertexList points;
                    if (o->GetGripPoints(&points, TRUE) && points.GetSize() > 0)
                    {
                        // m_ptLast moves from the cursor to the object's own point, so directional
                        // snaps and the read-out measure from there, not from where the press
                        // happened to land. For a text the base point follows too.
                        m_ptLast = *points.GetAt(0);
                        if (t == CAD_OBJ_TEXT)
                            m_ptBase = m_ptLast;
                    }
                }
                else if ((t == CAD_OBJ_RICH_TEXT || t == CAD_OBJ_RASTER || t == CAD_OBJ_PRINT_AREA) &&
                         index == 5 && o->type2Grips.GetSize() > 4)
                {
                    // Grip index 5 reads position 4 of the stored grips, hence the check for more
                    // than four entries.
                    m_ptLast = *o->type2Grips.GetAt(4);
                    m_ptBase = m_ptLast;
                }
            }
        }
        if (m_nDraggedCount == 0)
        {
            m_nDragMode = 0;
            CancelCommand(FALSE);
            return 0;
        }
        m_bSnappedGrip = TRUE;
        copies.SetExtents(c->extents);
        m_bPointRequested = TRUE;
        m_nPointMode = 3;
        if (m_nCommand == 0)
        {
            // With the command already set, UpdateDynamics does not store another one in
            // m_nSavedCommand when the drag moves.
            m_nCommand = kGripDragCommand;
            Redraw(true);
        }
        return 1;
    }
    catch (const std::exception& e)
    {
        // A failure counts as a press that starts no drag.
        ReportViewException("CViewCam::TrovaCosaHoCliccato", e.what());
        return 0;
    }
}
