// The CAD view: picking objects, window selection, starting grip edits and drags, and what
// an accepted point does when no command step takes it.
#include "cadeditor/ViewCad.h"

#include "cadeditor/MouseFlags.h"
#include "cadeditor/SelectionRules.h"
#include "cadeditor/ViewCad_EditPanel.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawgeom/SelectedVertexArray.h"
#include "drawgeom/VertexEditList.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "platform/ui/StringTable.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace
{
// The first two are the kinds handed to BeginUndo. The other two are the mode and the step of the
// hot-grip stretch: TrovaCosaHoCliccato sets them and ProcessIdlePoint tests for them.
constexpr int kUndoMove = 1;
constexpr int kUndoStretch = 10;
constexpr int kMultiGripStretch = 80;
constexpr int kMultiGripStep = 316;

// Holds the drawing lock; an early way out drops the open undo step.
class CDragEditScope
{
public:
    // Create it after BeginUndo, then call Unlock, CommitUndo and Done in that order. If an
    // exception comes before Done, the destructor releases the lock and discards the step.
    explicit CDragEditScope(CCadDrawing* d) : m_d(d) { m_d->Lock(); }
    ~CDragEditScope()
    {
        Unlock();
        if (!m_done)
            m_d->ResetUndoStep();
    }
    // A copy would release the same lock a second time.
    CDragEditScope(const CDragEditScope&) = delete;
    CDragEditScope& operator=(const CDragEditScope&) = delete;
    // May be called more than once. The edits release the lock themselves before CommitUndo, and
    // the destructor then finds nothing left to release.
    void Unlock()
    {
        if (m_locked)
            m_d->Unlock();
        m_locked = false;
    }
    void Done() { m_done = true; }

private:
    CCadDrawing* m_d;
    bool m_locked = true;
    bool m_done = false;
};

bool LayerLocked(CGVKCurves* c, const CCadObject* o)
{
    return ObjectLayerLocked(c, o);
}

// Without a command pane the message is dropped.
void Print(CViewCad* v, const CString& text)
{
    if (CViewCad_EditPanel* pane = v->GetCommandPane())
        pane->PrintMessage(text, FALSE, 1000);
}

// The resource text serves as the format pattern and must hold exactly one integer placeholder.
CString FormatId(UINT id, int n)
{
    CString s;
    s.Format(LoadResString(id).GetString(), n);
    return s;
}
} // namespace

// Selects the single object at the point. Returns 1 when an object was handled, 0 when nothing
// lies there, and -1 when the choice was declined, the object was not found or an exception
// occurred. ProcessIdlePoint opens a selection window on 0 only, so a declined choice must not
// come back as 0.
int CViewCad::SelezionaEx(double x, double y, BOOL toggle, int mode, int* outId, int* outIndex,
                          VERTEX* outPoint)
{
    // The outputs are set to -1 up front, so every early return leaves them defined.
    if (outId)
        *outId = -1;
    if (outIndex)
        *outIndex = -1;
    if (outPoint)
        *outPoint = VERTEX{-1.0, -1.0};
    try
    {
        CCadDrawing* d = GetDrawing();
        CGVKCurves* c = d ? d->GetCurves() : nullptr;
        if (!c)
            return 0;
        CDWordArray ids, segments, types;
        CVertexList parameters;
        // The arrays run in parallel: entry k of ids, segments and types describes the same hit,
        // and the chosen index is used on all of them.
        const int n = c->CollectPicked(x, y, PickTolerance(), &ids, &segments, &parameters, &types, FALSE);
        if (n <= 0)
            return 0;
        int chosen = 0;
        if (n > 1)
        {
            // Painting is held back while the user picks among several hits, then made up for at
            // once. With no chooser installed the result is -1, and nothing is selected.
            m_bPaintSuspended = TRUE;
            chosen = m_chooseSingleObject ? m_chooseSingleObject(this, ids, types) : -1;
            m_bPaintSuspended = FALSE;
            RepaintNow();
            if (chosen < 0 || chosen >= n)
                return -1;
        }
        CCadObject* o = c->FindById(static_cast<int>(ids[chosen]));
        if (!o)
            return -1;
        // With toggle on, a selected object is deselected; otherwise it ends up selected whatever
        // it was before.
        o->Select(toggle ? !o->IsSelected() : TRUE, mode);
        UpdateCombosFromSelection(FALSE);
        if (m_bGripStretch)
            c->PruneRecordsByObject(m_pSelectedVertices.get());
        // A deselected object may not keep hot grips, or the next stretch would still move its
        // vertices.
        if (m_bMultiGrip && !o->IsSelected())
            m_pSelectedVertices->RemoveByEntity(o->id);
        m_pHover->Clear(TRUE, FALSE);
        if (outId)
            *outId = o->id;
        if (outIndex)
            *outIndex = static_cast<int>(segments[chosen]);
        // This is the point that was asked for, not the nearest point on the object.
        if (outPoint)
            *outPoint = VERTEX{x, y};
        return 1;
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::SelezionaEx", e.what());
        return -1;
    }
}

// The order of the corners decides the rule: corner1.x = 10 and corner2.x = 50 passes TRUE to
// SelectInRect, the reverse passes FALSE. In grip-stretch mode the direction doesn't matter, and
// the grips inside the rectangle are collected as well.
void CViewCad::Seleziona(const VERTEX& corner1, const VERTEX& corner2, BOOL toggle, int mode)
{
    try
    {
        CCadDrawing* d = GetDrawing();
        CGVKCurves* c = d ? d->GetCurves() : nullptr;
        if (!c)
            return;
        const CRectD r(corner1, corner2);
        if (m_bGripStretch)
        {
            c->SelectInRect(r, TRUE, toggle, mode);
            c->SelectGripsInRect(r, toggle, m_pSelectedVertices.get());
        }
        else
            c->SelectInRect(r, corner1.x < corner2.x ? TRUE : FALSE, toggle, mode);
        UpdateCombosFromSelection(FALSE);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::Seleziona(2)", e.what());
    }
}

// Decides what a left press begins, in falling priority: a point for the running command, toggling
// hot grips, stretching them, editing the grips hit, dragging the selection, or nothing yet.
// LButtonDown keeps the result, and with FALSE the release enters no point.
BOOL CViewCad::TrovaCosaHoCliccato(CPoint* client)
{
    try
    {
        if (client)
        {
            const QPoint q = WorldToClient(m_ptCursorWorld.x, m_ptCursorWorld.y);
            *client = CPoint(q.x(), q.y());
        }
        if (m_nCommand != 0)
        {
            // A running command takes the press as a plain point, so no drag of objects may start
            // from it.
            m_nDragKind = 0;
            return TRUE;
        }
        m_nDragKind = 0;
        CCadDrawing* d = GetDrawing();
        CGVKCurves* c = d ? d->GetCurves() : nullptr;
        if (!c)
            return TRUE;
        const VERTEX cursor = m_ptCursorWorld;
        // Three pairs of arrays come back, each pair holding object ids and the grip indices that
        // belong to them. They are members, and the branches below read them.
        c->CollectGrips(cursor.x, cursor.y, GripTolerance(), &m_gripHitIds, &m_gripHitIndices, &m_charHitIds,
                        &m_charHitIndices, &m_arcHitIds, &m_arcHitIndices, nullptr, nullptr, &m_dc);
        m_pVertexEdit->RemoveAll();
        AddGripTracking(TRUE);
        const bool hits =
            m_gripHitIds.GetSize() > 0 || m_charHitIds.GetSize() > 0 || m_arcHitIds.GetSize() > 0;

        if (hits && ((m_nPressFlags & kMkShift) || ShiftHeld()))
        {
            // Hot grips: each press toggles the grips under the cursor.
            m_bMultiGrip = TRUE;
            // Kind 2 also makes ProcessIdlePoint return in mode 0, so the release after toggling a
            // grip doesn't select the object beneath it.
            m_nDragKind = 2;
            for (INT_PTR i = 0; i < m_gripHitIds.GetSize(); ++i)
            {
                const int id = static_cast<int>(m_gripHitIds[i]);
                const int index = static_cast<int>(m_gripHitIndices[i]);
                CCadObject* o = c->FindById(id);
                if (!o || LayerLocked(c, o))
                    continue;
                // A grip already in the list is taken out and a new one put in, so a second Shift
                // press on the same grip undoes the first.
                BOOL found = FALSE;
                const int at = m_pSelectedVertices->Find(id, index, &found);
                if (found)
                    m_pSelectedVertices->RemoveAt(at);
                else
                    m_pSelectedVertices->Insert(id, index, cursor);
            }
            return TRUE;
        }

        if (hits && m_bMultiGrip && !m_pSelectedVertices->IsEmpty())
        {
            // A press without Shift on a grip, while hot grips exist, begins the stretch of all of
            // them. The displacement is later measured from this point.
            m_ptWork1 = cursor;
            m_ptDrag2 = cursor;
            m_ptReference = cursor;
            m_ptDragStart = cursor;
            m_nDragKind = 2;
            m_nCommand = kMultiGripStretch;
            if (!m_pCurveDinSpare)
                m_pCurveDinSpare = std::make_unique<CGVKCurves>();
            m_pCurveDinSpare->DeleteContents();
            // Gives each object one copy however many of its grips are hot. It relies on the list
            // keeping equal ids together: 7, 7, 9 makes two copies.
            int lastId = -1;
            for (INT_PTR i = 0; i < m_pSelectedVertices->GetSize(); ++i)
            {
                const int id = m_pSelectedVertices->GetRecord(i)->entityId;
                if (id == lastId)
                    continue;
                lastId = id;
                if (CCadObject* o = c->FindById(id))
                    AddDragCopy(m_pCurveDinSpare.get(), o, &m_dc);
            }
            SetStepText(kMultiGripStep, LoadResString(63601), FALSE);
            // This press sets only the base point. With FALSE its release is not taken as the
            // target, which comes with the next point.
            return FALSE;
        }

        if (hits)
        {
            // The base point is renewed only when no copies are counted from before.
            if (m_nDragCopies == 0)
            {
                m_ptBase = cursor;
                m_ptReference = cursor;
            }
            CGVKCurves* copies = CurveDin();
            copies->DeleteContents();
            m_nDragCopies = 0;
            // Walks over one pair of hit arrays. The flag is set for the characteristic grips
            // alone, since these can move the base point onto the object itself.
            const auto walk = [&](const CDWordArray& ids, const CDWordArray& indices, bool characteristic)
            {
                for (INT_PTR i = 0; i < ids.GetSize(); ++i)
                {
                    CCadObject* o = c->FindById(static_cast<int>(ids[i]));
                    if (!o)
                        continue;
                    if (LayerLocked(c, o))
                    {
                        // Grips on a locked layer are reported and skipped. If no others were hit,
                        // the copy count stays 0 and the command is cancelled below.
                        Print(this, LoadResString(63302));
                        continue;
                    }
                    m_nDragKind = 2;
                    // Entries are counted per grip, copies per object: two grips hit on one line
                    // add two entries here and a single copy.
                    m_pVertexEdit->AddEmpty();
                    if (!copies->FindById(o->id))
                    {
                        AddDragCopy(copies, o, &m_dc);
                        ++m_nDragCopies;
                    }
                    if (!characteristic || i >= indices.GetSize())
                        continue;
                    const int index = static_cast<int>(indices[i]);
                    const short t = o->GetType();
                    // For a point or a text, the base becomes the object's own first grip instead
                    // of the cursor, so the small offset between click and grip doesn't enter the
                    // edit.
                    if ((t == CAD_OBJ_POINT || t == CAD_OBJ_TEXT) && index == 0)
                    {
                        CVertexList grips;
                        if (o->GetGripPoints(&grips, TRUE) && grips.GetSize() > 0)
                        {
                            m_ptBase = *grips.GetAt(0);
                            if (t == CAD_OBJ_TEXT)
                                m_ptReference = m_ptBase;
                            m_bBaseFromObject = TRUE;
                        }
                    }
                    else if ((t == CAD_OBJ_RICH_TEXT || t == CAD_OBJ_RASTER || t == CAD_OBJ_PRINT_AREA) &&
                             index == 5 && o->type2Grips.GetSize() > 4)
                    {
                        // Index 5 corresponds to element 4 of the zero-based array, hence the test
                        // for more than four entries.
                        m_ptBase = *o->type2Grips.GetAt(4);
                        m_ptReference = m_ptBase;
                        m_bBaseFromObject = TRUE;
                    }
                }
            };
            walk(m_gripHitIds, m_gripHitIndices, false);
            walk(m_charHitIds, m_charHitIndices, true);
            walk(m_arcHitIds, m_arcHitIndices, false);
            if (m_nDragCopies == 0)
            {
                CancelCommand(FALSE);
                return FALSE;
            }
            copies->RecalcExtents(FALSE);
            m_bPointRequested = TRUE;
            m_nPointInput = 3;
            // Mode 7 waits for the first point, which ProcessIdlePoint turns into mode 8. A mode
            // already running is left alone.
            if (m_nCommand == 0)
            {
                m_nCommand = 7;
                RefreshView(FALSE);
            }
            return TRUE;
        }

        // With no hit, the press is accepted without a drag kind, and the release then selects an
        // object or opens a window.
        if (!c->HitTest(cursor.x, cursor.y, PickTolerance(), TRUE))
            return TRUE;
        // A press on a selected object drags the whole selection.
        m_ptDragStart = cursor;
        m_ptDrag2 = cursor;
        m_ptBase = cursor;
        m_ptReference = cursor;
        // Only prepares the drag. MouseMove enters mode 6 once the cursor really moves; until then
        // the originals and the mode are unchanged.
        m_nDragKind = 1;
        m_nDragCopies = 0;
        m_draggedIds.clear();
        CGVKCurves* copies = CurveDin();
        copies->DeleteContents();
        int considered = 0;
        int leftOut = 0;
        for (CCadObject* o : *c)
        {
            if (!o->IsSelected())
                continue;
            ++considered;
            if (LayerLocked(c, o))
            {
                // Objects on locked layers are deselected, not just left uncopied, because the
                // final move runs over everything still selected and would otherwise shift them
                // too.
                o->Select(FALSE, 0);
                ++leftOut;
                continue;
            }
            m_draggedIds.push_back(o->id);
            AddDragCopy(copies, o, &m_dc);
            ++m_nDragCopies;
        }
        // Everything selected was locked: the drag is given up and the release ignored.
        if (m_nDragCopies == 0)
        {
            m_nDragKind = 0;
            Print(this, LoadResString(63302));
            CancelCommand(FALSE);
            return FALSE;
        }
        if (leftOut > 0)
        {
            CString s;
            // The number left out comes first, then the number looked at: with 5 selected and 2
            // locked, the values are 2 and 5. The resource text must take two integers in this
            // order.
            s.Format(LoadResString(63303).GetString(), leftOut, considered);
            Print(this, s);
            UpdateCombosFromSelection(FALSE);
        }
        return TRUE;
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::TrovaCosaHoCliccato", e.what());
        // After a failure the press still counts as accepted.
        return TRUE;
    }
}

void CViewCad::ProcessIdlePoint(const VERTEX& point, int px, int py, UINT flags, BOOL drag)
{
    CCadDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return;
    // A click completes a drag, or follows the steps that leave the point to the idle
    // outcome; a typed point only completes a window or the stretch.
    if (!drag)
    {
        // The steps in which a click may have an idle outcome. The step compared is the one noted
        // in LButtonUp before the point was processed, so a click that has just finished a command
        // step doesn't also select something.
        static constexpr int kIdleSteps[] = {0, 1, 2, 163, 165, 166, 194, 208, kMultiGripStep};
        // For a typed point the mode decides: in mode 4 it can complete the window, in mode 0 it
        // does nothing.
        const bool window = m_nCommand == 3 || m_nCommand == 4 || m_nCommand == kMultiGripStretch;
        const bool follows = m_bPointFromClick ? std::find(std::begin(kIdleSteps), std::end(kIdleSteps),
                                                           m_nStepAtClick) != std::end(kIdleSteps)
                                               : window;
        if (!follows)
            return;
    }
    const BOOL shift = (flags & kMkShift) || ShiftHeld() ? TRUE : FALSE;
    const BOOL noPendingWord = m_strPendingWord.IsEmpty() ? TRUE : FALSE;

    // The second corner of a window, when no point step took it.
    if ((m_nCommand == 3 || m_nCommand == 4) && m_nStep == 2)
    {
        // The first corner is only stored, and the method waits for the next point.
        if (!m_bWindowStarted)
        {
            m_ptWindowCorner1 = point;
            m_ptWindowStart = m_ptLeftPress;
            m_bWindowStarted = TRUE;
            return;
        }
        // Step 0 tells cases 3 and 4 below that both corners are known; in any other step they do
        // nothing.
        m_nStep = 0;
        m_pSelectionRect->Clear(TRUE, FALSE);
    }

    switch (m_nCommand)
    {
    case 0:
    {
        // A pan that scrolled only by lines (at the canvas's ends) kept mode 0: it ends here.
        if (m_nDragKind == 2 || (drag && m_bPanStarted))
            return;
        const int r = SelezionaEx(point.x, point.y, shift, noPendingWord ? 1 : 0, nullptr, nullptr, nullptr);
        // A click on empty space is the first corner of a selection window. Mode 4 with step 2
        // makes OnMouseMove draw the frame, and the next point closes it.
        if (r == 0)
        {
            m_nCommand = 4;
            m_nStep = 2;
            m_bPointRequested = TRUE;
            m_ptWindowCorner1 = point;
            m_ptWindowStart = m_ptLeftPress;
            m_bWindowStarted = TRUE;
            m_strPrompt = LoadResString(62929);
            Print(this, m_strPrompt);
        }
        else if (r == 1)
        {
            RefreshView(FALSE);
            Print(this, FormatId(62937, c->CountSelected()));
            // When a waiting word asked for the selection, its prompt is printed again and the
            // command stays open, so that more objects can be picked.
            if (!m_strPendingWord.IsEmpty() && m_nSelectionMarker == 246)
            {
                ClearDynamicObjects();
                RefreshView(FALSE);
                Print(this, m_strPrompt);
            }
            else if (m_bMultiGrip)
            {
                ClearDynamicObjects();
                RefreshView(FALSE);
            }
            else
                EndCommand(FALSE, TRUE, FALSE, TRUE);
        }
        return;
    }
    case 3:
        if (m_nStep == 0)
        {
            m_bWindowStarted = FALSE;
            CRectD r(m_ptWindowCorner1, point);
            // Widens the window by 5 percent, so that what was framed doesn't touch the edge of
            // the view.
            r.InflatePercent(5.0);
            ZoomWindow(r, true);
            m_nCommand = 0;
            // The zoom can be used in the middle of another command, which carries on from here.
            if (m_bSuspended)
                ResumeCommand(TRUE);
        }
        return;
    case 4:
        if (m_nStep == 0)
        {
            m_bWindowStarted = FALSE;
            m_ptWindowCorner2 = point;
            Seleziona(m_ptWindowCorner1, m_ptWindowCorner2, shift, noPendingWord);
            Print(this, FormatId(62937, c->CountSelected()));
            // Returns to the mode that was active before the window; a negative saved value counts
            // as 0.
            m_nCommand = std::max(0, m_nSavedMode);
            m_nSavedMode = 0;
            EndCommand(FALSE, TRUE, FALSE, TRUE);
            RefreshView(FALSE);
        }
        return;
    case 5:
    {
        const CPoint s = GetScrollPosition();
        // Adds the rest of the pan since the last handled move, by the same rule as in
        // OnMButtonUp.
        ScrollTo(s.x + m_ptPrevPixel.x - px, s.y + m_ptPrevPixel.y - py, TRUE);
        m_nCommand = std::max(0, m_nSavedMode);
        m_nSavedMode = 0;
        RefreshView(FALSE);
        return;
    }
    case 6:
    {
        m_nDragKind = 0;
        if (m_pCurveDin && m_pCurveDin->GetSize() > 0)
        {
            m_nCommand = std::max(0, m_nSavedMode);
            m_nSavedMode = 0;
            c->SetModifiedAll(FALSE);
            const int n = c->CountSelected();
            Print(this, FormatId(62943, n));
            // The copies moved by the cursor's way from the drag start.
            const double dx = point.x - m_ptDragStart.x;
            const double dy = point.y - m_ptDragStart.y;
            d->BeginUndo(kUndoMove);
            // Declared after BeginUndo, so that an exception during the move finds an open step to
            // discard.
            CDragEditScope scope(d);
            if (m_editFaultHook)
                m_editFaultHook("CViewCad::OnLButtonUp");
            CUndoStep* step = d->GetCurrentStep();
            // Every object still selected is moved; those on locked layers lost their selection at
            // the press. Without a current step the objects move all the same, but their ids
            // aren't recorded.
            for (CCadObject* o : c->Pointers())
            {
                if (!o->IsSelected())
                    continue;
                o->Move(dx, dy);
                if (step)
                    step->AddId(o->id);
            }
            if (step)
            {
                step->value1 = dx;
                step->value2 = dy;
            }
            scope.Unlock();
            d->CommitUndo();
            // Set only after the commit. Any earlier and a failing CommitUndo would leave the step
            // open.
            scope.Done();
            d->undo.SetUndoName(FormatId(62942, n));
            m_nLastTransformKind = 0x40;
            m_dLastTransformDx = dx;
            m_dLastTransformDy = dy;
            c->LimitGrips(10);
        }
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return;
    }
    case 7:
        // The first point after the press on a grip only changes the mode and notes where the grip
        // edit stands.
        m_nCommand = 8;
        m_ptGrip = m_ptCursorWorld;
        return;
    case 8:
        // The grip edit itself is applied by the point steps.
        return;
    case kMultiGripStretch:
    {
        if (m_nStep != kMultiGripStep)
            return;
        const double dx = point.x - m_ptDragStart.x;
        const double dy = point.y - m_ptDragStart.y;
        // The hot grips of each object, in the list's order (by id, then vertex).
        std::map<int, CDWordArray> byObject;
        // The map groups the grips so that each object is changed by one call, and this vector
        // holds the ids in the order of the list. Objects that are gone or on a locked layer enter
        // neither.
        std::vector<int> order;
        for (INT_PTR i = 0; i < m_pSelectedVertices->GetSize(); ++i)
        {
            const SelectedVertex* r = m_pSelectedVertices->GetRecord(i);
            CCadObject* o = c->FindById(r->entityId);
            if (!o || LayerLocked(c, o))
                continue;
            if (!byObject.count(r->entityId))
                order.push_back(r->entityId);
            byObject[r->entityId].Add(static_cast<DWORD>(r->vertexIndex));
        }
        // Counts grips, not objects: two on one object and three on another give "Moving 5
        // vertices". With none left no undo step is opened, but the clean-up below still runs.
        int moved = 0;
        for (const auto& [id, list] : byObject)
            moved += static_cast<int>(list.GetSize());
        if (moved > 0)
        {
            d->BeginUndo(kUndoStretch);
            CDragEditScope scope(d);
            if (m_editFaultHook)
                m_editFaultHook("CViewCad::MultiGripStretch");
            CUndoStep* step = d->GetCurrentStep();
            for (int id : order)
            {
                CCadObject* o = c->FindById(id);
                const CDWordArray& list = byObject[id];
                // All hot grips of the object go in one call with the same displacement.
                o->MoveVertices(dx, dy, list);
                if (step)
                    for (INT_PTR k = 0; k < list.GetSize(); ++k)
                    {
                        // The two lists grow together, so that entry k of both names one moved
                        // grip.
                        step->gripIds.push_back(id);
                        step->gripIndices.push_back(static_cast<int>(list[k]));
                    }
            }
            if (step)
            {
                step->value1 = dx;
                step->value2 = dy;
            }
            scope.Unlock();
            d->CommitUndo();
            scope.Done();
            CString name;
            name.Format("Moving %i vertices", moved);
            d->undo.SetUndoName(name);
        }
        // The hot grips are used up by the stretch. The list and the mode flag go together, and
        // the next press on a grip starts an ordinary grip edit.
        m_pSelectedVertices->RemoveAll();
        m_bMultiGrip = FALSE;
        m_nDragKind = 0;
        if (m_pCurveDinSpare)
            m_pCurveDinSpare->DeleteContents();
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return;
    }
    default:
        return;
    }
}
