// The CAM view: the layer check of the commands, the selection pass of a word, the
// temporary objects, the copies going into the drawing, the origin, the object properties,
// the print layout, the colour and the layers, and where the steps' answers go.
#include "cadeditor/CadViewHooks.h"
#include "cadeditor/DialLayersManager.h"
#include "cadeditor/DialObjectProperties.h"
#include "cadeditor/DialSelectColor.h"
#include "cadeditor/EditScope.h"
#include "cadeditor/ViewCam_EditPanel.h"
#include "camview/CamCombos.h"
#include "camview/ViewCam.h"
#include "camview/ViewCam_Tree.h"
#include "controls/StampaSheet.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/CamDrawing.h"
#include "drawing/ClipboardFile.h"
#include "drawing/GVKCurves.h"
#include "drawing/UndoManager.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/WaitCursor.h"
#include "toolpaths/CadObjectCam.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <utility>

namespace
{
// The string resource serves as the printf format with one int argument, so its placeholder has to
// take an int.
CString FormatCount(UINT id, int n)
{
    CString s;
    s.Format(LoadResString(id).GetString(), n);
    return s;
}

// Both ends of a range belong to it, so a single kind is written as {32, 32}. With {9, 12} and
// {16, 25}, kind 12 matches and kind 13 does not.
bool InRanges(int kind, std::initializer_list<std::pair<int, int>> ranges)
{
    for (const auto& r : ranges)
        if (kind >= r.first && kind <= r.second)
            return true;
    return false;
}

// The command kinds that add objects to the current layer.
bool AddsObjects(int kind)
{
    // Kind 79 is listed here and in EditsLayers, so CheckLayerRights tests both the current layer
    // and the layers of the selected objects for it.
    return InRanges(kind, {{9, 12}, {16, 25}, {32, 32}, {55, 55}, {57, 61}, {63, 63}, {79, 79}, {84, 84}});
}

// The command kinds (and words) that change the selected objects.
bool ChangesSelection(const CString& word, int kind)
{
    // A match on one of these words settles the answer whatever the kind is; the comparison is
    // exact, so the word must arrive in upper case.
    for (const char* w : {"FULLBREAK", "CONNSEL", "CUTCLIP", "CUTCLIPNAMED", "ERASE"})
        if (word == w)
            return true;
    return InRanges(kind, {{6, 8}, {31, 31}, {64, 68}, {71, 74}, {78, 78}});
}

// The command kinds that paste onto or edit the layers of the selected objects.
bool EditsLayers(int kind)
{
    return InRanges(kind, {{26, 26}, {30, 30}, {75, 75}, {77, 77}, {79, 79}});
}

// One edge beyond the limit is enough to fail the whole rectangle.
bool FiniteRect(const CRectD& r)
{
    return CClipboardFile::WithinLimit(r.left) && CClipboardFile::WithinLimit(r.right) &&
           CClipboardFile::WithinLimit(r.top) && CClipboardFile::WithinLimit(r.bottom);
}
} // namespace

// Returns 1 when the command may go on and 0 when it must stop. Without a current layer it stops
// silently; a refusal by a layer shows its message and cancels the command first, so the caller
// has nothing left to undo.
int CViewCam::CheckLayerRights(const CString& word)
{
    CCamDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    CCadLayers* layers = c ? c->GetLayers() : nullptr;
    const CCadLayer* current = layers ? layers->GetCurrentLayer() : nullptr;
    if (!current)
        return 0;
    auto refuse = [this](UINT message)
    {
        AfxMessageBox(message, MB_ICONINFORMATION);
        CancelCommand(TRUE);
        return 0;
    };
    // Text entry is recognised by its word, whatever command kind is set. This test needs no
    // selection, so it comes before the walk through the objects.
    if (!current->add && (word == "TEXTM" || AddsObjects(m_nCommand)))
        return refuse(63301);
    const bool lockChecked = ChangesSelection(word, m_nCommand);
    const bool editChecked = EditsLayers(m_nCommand);
    // A command that neither changes the selection nor edits its layers ends here and spares the
    // walk. Kind 9, for example, only needs the current layer to accept additions.
    if (!lockChecked && !editChecked)
        return 1;
    for (CCadObject* o : *c)
    {
        // Erased objects are still met when walking the container, so they are skipped; otherwise
        // a deleted object on a locked layer could block the command.
        if (!o->IsSelected() || o->IsErased())
            continue;
        const CCadLayer* layer = c->GetObjectLayer(o);
        // An object whose layer cannot be found counts as locked, and in the next test as closed
        // to additions.
        if (lockChecked && (!layer || layer->lock))
            return refuse(63302);
        if (editChecked && (!layer || !layer->add))
            return refuse(63599);
    }
    return 1;
}

void CViewCam::ReportLayerAddOff(int tried, int skipped)
{
    ::ReportLayerAddOff(this, tried, skipped);
}

// Parks the word while the user selects. AnswerTypedStep later hands m_strPendingWord back to
// ParseCommand, so the word starts again from the beginning, this time with a selection.
BOOL CViewCam::BeginSelectionFor(const CString& word, const CString& prompt)
{
    m_strPendingWord = word;
    // The command is saved before the next line clears it; in the other order the saved value
    // would be 0.
    m_nSelectionCommand = m_nCommand;
    m_nCommand = 0;
    m_strSelectionPrompt = prompt;
    AskStep(0, prompt, TRUE);
    // The marker of the pass: Enter reruns the pending word.
    m_nSelectionMarker = 246;
    if (CGVKCurves* c = GetDrawing() ? GetDrawing()->GetCurves() : nullptr)
        for (CCadObject* o : *c)
            if (o->IsSelected())
                o->Select(TRUE, 0);
    return TRUE;
}

// The objects are cleared in place and stay allocated, and empty slots are skipped. The colour is
// set after the clearing so that it is the last value written to the generated object.
void CViewCam::ClearRubberBands()
{
    for (std::unique_ptr<CCadObject>* o :
         {&m_pRubberBand, &m_pGenerated, &m_pAidObjects[0], &m_pAidObjects[1], &m_pAidObjects[2]})
        if (*o)
            (*o)->Clear(TRUE, FALSE);
    // The generated object takes the colour of the rubber bands.
    if (m_pGenerated)
        m_pGenerated->SetColor(m_dc.newColor);
}

// The containers are emptied but not released. A non-null m_pCopies may therefore hold nothing,
// which is why its users test both the pointer and the size.
void CViewCam::ClearDynamicObjects()
{
    for (std::unique_ptr<CGVKCurves>* c :
         {&m_pCopies, &m_pAids[0], &m_pAids[1], &m_pAids[2], &m_pPolygonCurves})
        if (*c)
            (*c)->DeleteContents();
    ClearRubberBands();
}

void CViewCam::AskStep(int step, const CString& text, BOOL picking)
{
    // The command is remembered because PromptText can cancel it. If it differs afterwards,
    // setting the step below would bring a step back to life for a command that has ended.
    const int command = m_nCommand;
    if (PromptText(step, text, picking))
        return;
    // The prompt dialogue asked nothing (and cancelled nothing): the step is set here.
    if (m_nCommand != command)
        return;
    m_nStep = step;
    // Picking sets mode 0. For points the first request gives 1 and the following ones 2: from 0
    // the mode goes to 1, from 1 to 2, and 2 stays 2.
    m_nPointMode = picking ? 0 : (m_nPointMode == 1 || m_nPointMode == 2 ? 2 : 1);
    // The prompt is kept even when it is empty and not printed, because steps that ask again after
    // a bad answer reuse it.
    m_strLastPrompt = text;
    if (m_pPane && !text.IsEmpty())
        m_pPane->PrintMessage(text, TRUE, 1000);
}

void CViewCam::AskStepId(int step, UINT textId, BOOL picking)
{
    AskStep(step, LoadResString(textId), picking);
}

// Makes the contents of m_pCopies part of the drawing as one undo step. Returns 1 when they were
// added and 0 when there was nothing to add, the limit was passed or the edit failed.
int CViewCam::AddDynamicCopies(const CString& paneText, const CString& undoName)
{
    CCamDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c || !m_pCopies || m_pCopies->GetSize() == 0)
    {
        if (m_pPane)
            m_pPane->PrintMessage(LoadResString(63095), FALSE, 1000);
        return 0;
    }
    // Copies past the coordinate limit would be parts nowhere: refused, nothing added.
    CRectD e;
    // PlaceCopiesAt may just have moved the copies, so the extents are worked out again before
    // they are checked against the limit.
    m_pCopies->RecalcExtents(FALSE);
    m_pCopies->GetExtents(&e, FALSE);
    if (!FiniteRect(e))
    {
        RefuseEdit();
        return 0;
    }
    try
    {
        c->SetModifiedAll(FALSE);
        // Deselected before they go in, so that a multiple copy, which refills from the selected
        // objects, does not pick up the copies of the previous round.
        for (CCadObject* o : *m_pCopies)
            o->Select(FALSE, 1);
        {
            // Done is reached only after CommitUndo has returned. If anything throws before that,
            // the scope is destroyed without Done, and this happens before the handler below runs.
            CEditScope scope(d);
            // The hook runs with the scope already open and nothing appended yet, so an exception
            // from it takes the same way out as a failing Append.
            if (m_editFaultHook)
                m_editFaultHook("CViewCam::AddDynamicCopies");
            c->Append(m_pCopies.get(), FALSE, nullptr, FALSE);
            scope.Unlock();
            d->CommitUndo();
            scope.Done();
        }
        d->undo.SetUndoName(undoName);
        d->IncrementModified();
        if (m_pPane)
            m_pPane->PrintMessage(paneText, FALSE, 1000);
        // This empties m_pCopies, so a caller that needs the count must read it beforehand, and
        // one that repeats the copy must fill the container again.
        ClearDynamicObjects();
        Redraw(false);
        return 1;
    }
    catch (const std::exception& e)
    {
        // When the append or the commit throws, ClearDynamicObjects has not been reached and the
        // copies are still in the container.
        ReportViewException("CViewCam::AddDynamicCopies", e.what());
        return 0;
    }
}

int CViewCam::AddDynamicCopiesIds(UINT paneId, UINT undoId, int count)
{
    return AddDynamicCopies(FormatCount(paneId, count), FormatCount(undoId, count));
}

int CViewCam::PasteDynamic()
{
    // Counted first, because a successful add leaves the container empty.
    const int n = m_pCopies ? m_pCopies->GetSize() : 0;
    const int added = AddDynamicCopiesIds(63083, 63084, n);
    // The tree is refilled only when objects really went in.
    if (added && m_pTree)
        m_pTree->FillTree(-1);
    return added;
}

// Moves the copies so that their lower-left corner lands on point minus offset. With the corner at
// (10, 20), point (100, 50) and offset (5, 5), they move by (85, 25) and the corner ends at (95,
// 45).
void CViewCam::PlaceCopiesAt(const VERTEX& point, const VERTEX& offset)
{
    if (!m_pCopies || m_pCopies->GetSize() == 0)
        return;
    m_pCopies->RecalcExtents(FALSE);
    CRectD e;
    m_pCopies->GetExtents(&e, FALSE);
    // Taking the smaller of the two edges gives the lower-left corner whichever way round the
    // rectangle stores them.
    const double dx = point.x - std::min(e.left, e.right) - offset.x;
    const double dy = point.y - std::min(e.top, e.bottom) - offset.y;
    // A displacement that is NaN or infinite is dropped and the copies stay where they are.
    if (std::isfinite(dx) && std::isfinite(dy))
        m_pCopies->MoveAll(dx, dy);
}

// Measures the distance between two client points on the top row, so the result follows the
// present zoom: if 100 pixels span 25 units, it returns 25. When the view gives no usable width,
// one pixel counts as one unit.
double CViewCam::PixelsToWorld(int pixels) const
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ClientToWorld(0, 0, &x0, &y0);
    ClientToWorld(pixels, 0, &x1, &y1);
    const double w = std::fabs(x1 - x0);
    return std::isfinite(w) && w > 0 ? w : static_cast<double>(pixels);
}

CString CViewCam::FormatLength(double value) const
{
    CString format, text;
    // The format is itself built by a format: with 3 decimals it becomes "%.3lf", and 12.5 is then
    // written as 12.500.
    format.Format("%%.%ilf", m_nLengthDecimals);
    text.Format(format.GetString(), value);
    return text;
}

// Makes (x, y) the new zero point by moving the objects the opposite way. With (100, 50), an
// object at (130, 60) ends at (30, 10).
BOOL CViewCam::MoveOrigin(double x, double y)
{
    CCamDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    // A shift whose two parts add up to less than 1e-7 counts as no move and returns FALSE without
    // a message or an undo step.
    if (!c || !std::isfinite(x) || !std::isfinite(y) || std::fabs(x) + std::fabs(y) < 1e-7)
        return FALSE;
    // An origin that would put the objects past the coordinate limit is refused.
    CRectD all;
    c->MeasureExtents(&all, TRUE);
    // An empty drawing has no extents worth testing, so the limit check is left out and the origin
    // still moves.
    if (c->GetSize() > 0)
    {
        all.OffsetRect(-x, -y);
        if (!FiniteRect(all))
            return RefuseEdit();
    }
    try
    {
        CWaitCursor wait;
        // The step must be open before GetCurrentStep is used, since the displacement is written
        // into it.
        d->BeginUndo(12);
        CEditScope scope(d);
        CUndoStep* step = d->GetCurrentStep();
        // The step records the displacement with the same signs as the MoveAll below, instead of
        // saving each object.
        step->value1 = -x;
        step->value2 = -y;
        c->MoveAll(-x, -y);
        // The stored rectangles shift by the same amount as the objects, or they would lie in the
        // old coordinates.
        d->ShiftStoredRectangles(-x, -y);
        scope.Unlock();
        d->CommitUndo();
        scope.Done();
        d->undo.SetUndoName(LoadResString(63733));
        d->IncrementModified();
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCam::MoveOrigin", e.what());
        return FALSE;
    }
    // The window and the cursor follow the objects, so the same part of the drawing stays in view
    // and the cursor keeps its place over it.
    CRectD visible = GetVisibleWorldRect();
    visible.OffsetRect(-x, -y);
    ZoomWindow(visible, false);
    m_ptCursor.x -= x;
    m_ptCursor.y -= y;
    Redraw(false);
    return TRUE;
}

// The selected objects are saved into an undo step before the dialogue opens. The step is
// committed if the dialogue reports a change and dropped otherwise, so a cancelled edit leaves no
// entry in the history.
BOOL CViewCam::EditProperties()
{
    CCamDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return FALSE;
    BOOL changed = FALSE;
    {
        // The pause ends with the inner block, before EndCommand and the last redraw.
        CCursorDrawingPause pause;
        Redraw(false);
        c->SetModifiedAll(FALSE);
        // Taken before the dialogue, so both texts name the number of objects that were saved.
        const int n = c->CountSelected();
        d->BeginUndo(4);
        for (CCadObject* o : *c)
            if (o->IsSelected())
                d->GetCurrentStep()->SaveObject(o, n);
        try
        {
            if (m_editHooks.properties)
                changed = m_editHooks.properties(this);
            else
            {
                CDialObjectProperties panel(d, TRUE, this);
                panel.SetViewRedraw([this] { Redraw(false); });
                panel.DoModal();
                changed = panel.ObjectsModified();
            }
        }
        catch (...)
        {
            // The open step is dropped before the exception goes on to the caller, or the next
            // edit would find it still there.
            d->ResetUndoStep();
            throw;
        }
        if (changed)
        {
            // The texts as the string table has them: the pane says "Modifying", the undo
            // history "Modifed".
            d->CommitUndo();
            d->undo.SetUndoName(FormatCount(63978, n));
            d->IncrementModified();
            if (m_pPane)
                m_pPane->PrintMessage(FormatCount(63977, n), FALSE, 1000);
        }
        else
            d->ResetUndoStep();
    }
    EndCommand(TRUE, TRUE, FALSE, TRUE);
    Redraw(false);
    return changed;
}

// Edits the remembered print area if it is still usable, else the drawing's current one. Only a
// confirmed sheet is committed to the undo history.
BOOL CViewCam::EditPrintLayout()
{
    CCamDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return FALSE;
    // The area is remembered by id and looked up each time, because it may have been erased since;
    // an id of 0 or less means none is remembered.
    CCadObject* area = m_nPrintAreaId > 0 ? c->FindById(m_nPrintAreaId) : nullptr;
    if (!area || area->GetType() != CAD_OBJ_PRINT_AREA || area->IsErased())
    {
        int id = 0;
        c->GetCurrentPrintAreaId(&id, [d] { d->ResetUndoStep(); });
        area = id > 0 ? c->FindById(id) : nullptr;
        if (!area || area->GetType() != CAD_OBJ_PRINT_AREA)
        {
            EndCommand(FALSE, FALSE, FALSE, TRUE);
            return FALSE;
        }
        m_nPrintAreaId = id;
        c->SetCurrentPrintArea(id);
    }
    c->SelectAll(FALSE, 0);
    d->BeginUndo(4);
    // The area is saved before the sheet opens, because the sheet is given the object itself to
    // work on.
    d->GetCurrentStep()->SaveObject(area, 1);
    BOOL ok = FALSE;
    try
    {
        if (m_editHooks.printLayout)
            ok = m_editHooks.printLayout(this, area);
        else
        {
            int pickOption = 0;
            CStampaSheet sheet(area, &pickOption, c, &m_dc, this);
            ok = sheet.DoModal() == IDOK;
        }
    }
    catch (...)
    {
        d->ResetUndoStep();
        throw;
    }
    if (ok)
    {
        // The print areas are brought up to date while the undo step is still open, before the
        // commit.
        c->UpdatePrintAreas(&m_dc);
        d->CommitUndo();
        d->undo.SetUndoName(LoadResString(63883));
        d->IncrementModified();
        if (m_pPane)
            m_pPane->PrintMessage(LoadResString(63886), FALSE, 1000);
        m_bPrintAreaEdited = TRUE;
    }
    else
        d->ResetUndoStep();
    EndCommand(FALSE, TRUE, FALSE, TRUE);
    return ok;
}

// Sets the view's current colour only; no undo step is made. The dialogue works on a local value,
// so cancelling leaves m_nCurrentColor as it was.
BOOL CViewCam::ChooseColor()
{
    CCamDrawing* d = GetDrawing();
    if (!d)
        return FALSE;
    int colour = m_nCurrentColor;
    BOOL ok = FALSE;
    if (m_editHooks.chooseColor)
        ok = m_editHooks.chooseColor(this, &colour);
    else
    {
        CDialSelectColor dialog(&d->colorTable, this);
        dialog.m_nBackgroundKind = 1;
        dialog.m_bShowByLayer = TRUE;
        dialog.m_bShowByBlock = TRUE;
        dialog.m_nInitialColor = colour;
        ok = dialog.DoModal() == IDOK;
        colour = dialog.m_nResultColor;
    }
    if (ok)
    {
        m_nCurrentColor = static_cast<std::int16_t>(colour);
        d->IncrementModified();
        Redraw(false);
        AggiornaComboColore(this);
    }
    EndCommand(FALSE, TRUE, FALSE, TRUE);
    return ok;
}

// The dialogue gets plain pointers to the drawing's curves, filters and the view's context, which
// it must not outlive. Its layer changes make no undo step here, and cancelling skips all the
// updating below.
BOOL CViewCam::OpenLayersManager()
{
    CCamDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return FALSE;
    BOOL ok = FALSE;
    if (m_editHooks.layersManager)
        ok = m_editHooks.layersManager(this);
    else
    {
        CDialLayersManager dialog(this);
        dialog.m_pCurves = c;
        dialog.m_pDC = &m_dc;
        dialog.m_pCategories = &d->layerFilters;
        ok = dialog.DoModal() == IDOK;
    }
    if (ok)
    {
        // Done first because a layer may just have been hidden, and objects the user can no longer
        // see must not stay selected for the next command.
        c->DeselectHidden();
        d->IncrementModified();
        AggiornaComboLayer(this);
        AggiornaComboColore(this);
        c->RebuildDerivedObjects();
        Redraw(false);
    }
    EndCommand(FALSE, TRUE, FALSE, TRUE);
    return ok;
}

CCadObject* CViewCam::PickObjectAt(const VERTEX& point) const
{
    CCamDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return nullptr;
    // The pick box is set in pixels and turned into world units, so the reach on screen is the
    // same at any zoom. A setting of 5 searches with the width of 6 pixels.
    CCadObject* o = c->FindOnlyPicked(point.x, point.y, PixelsToWorld(g_Opzioni.m_iPickBoxSizePixel + 1));
    // The material sheet is never picked.
    return o && o->id != 1 ? o : nullptr;
}

// TRUE means that the pick was used up, even if the edit was refused; FALSE means that the present
// step takes no picks. Most steps ask themselves again, so the user can go on picking until the
// command is ended.
BOOL CViewCam::AnswerPickStep(CCadObject* picked, const VERTEX& point)
{
    if (!picked)
        return FALSE;
    switch (m_nStep)
    {
    case 429:
    case 430:
    {
        // Both steps share this path: 429 moves the start point and 430 inverts the contour, and
        // each then asks with its own prompt.
        if (!(m_nStep == 429 ? MoveStartPointAt(picked, point) : InvertContourAt(picked, point)))
            RefuseEdit();
        m_nPointMode = 0;
        Redraw(false);
        AskStepId(m_nStep, m_nStep == 429 ? 64042 : 64045, TRUE);
        return TRUE;
    }
    case 431:
        if (!AddBridgeAt(picked, point))
            RefuseEdit();
        m_nPointMode = 0;
        Redraw(false);
        AskBridgeStep();
        return TRUE;
    case 434:
    {
        const int bridge = FindBridgeAt(picked, point);
        if (bridge < 0)
        {
            if (m_pPane)
                m_pPane->PrintMessage(LoadResString(64063), FALSE, 1000);
            AskStepId(434, 64058, TRUE);
            return TRUE;
        }
        // picked->cam is used without a test, so FindBridgeAt may return an index of 0 or more
        // only for an object that has one.
        picked->cam->Bridges.SelectAll(false);
        picked->cam->Bridges.GetAt(bridge)->Selected = 1;
        // The bridge is kept as an index and its region as an id, not as pointers; step 435 finds
        // the region again from the id.
        m_nMovingBridge = bridge;
        m_nMovingBridgeRegion = picked->id;
        m_nPointMode = 0;
        Redraw(false);
        AskStepId(435, 64059, TRUE);
        return TRUE;
    }
    case 435:
    {
        CCadObject* region = GetDrawing()->GetCurves()->FindById(m_nMovingBridgeRegion);
        // The new place must be on the region that owns the bridge. A pick on another object gives
        // a message and asks again, with the chosen bridge still in hand.
        if (!region || picked->id != m_nMovingBridgeRegion)
        {
            if (m_pPane)
                m_pPane->PrintMessage(LoadResString(64060), FALSE, 1000);
            AskStepId(435, 64059, TRUE);
            return TRUE;
        }
        if (!MoveBridgeTo(region, m_nMovingBridge, point))
            RefuseEdit();
        // The bridge is let go whether it moved or was refused, and step 434 asks for the next
        // one.
        m_nMovingBridge = -1;
        m_nPointMode = 0;
        Redraw(false);
        AskStepId(434, 64058, TRUE);
        return TRUE;
    }
    case 436:
        if (!DeleteBridgeAt(picked, point) && m_pPane)
            m_pPane->PrintMessage(LoadResString(64063), FALSE, 1000);
        m_nPointMode = 0;
        Redraw(false);
        AskStepId(436, 64064, TRUE);
        return TRUE;
    case 437:
    {
        const int bridge = FindBridgeAt(picked, point);
        // A pick beside the bridges becomes the first corner of a selection window. The two
        // methods cannot call each other endlessly, because AnswerCommandStep sends a pick back
        // here only when it has found a bridge at the point.
        if (bridge < 0)
            return AnswerCommandStep(point, CPoint(-1, -1), 0);
        CBridge* b = picked->cam->Bridges.GetAt(bridge);
        // A second pick on the same bridge deselects it.
        b->Selected = b->Selected ? 0 : 1;
        ShowSelectedBridges();
        return TRUE;
    }
    case 438:
        // The second corner of the window is just a point, so the object under it does not matter.
        return AnswerCommandStep(point, CPoint(-1, -1), 0);
    case 322:
        ShowAreaOf(picked);
        return TRUE;
    default:
        return FALSE;
    }
}

namespace
{
// The selected objects (the material sheet left out) as copies in the view's container.
void CopySelectionInto(CGVKCurves* c, std::unique_ptr<CGVKCurves>& copies)
{
    if (!copies)
        copies = std::make_unique<CGVKCurves>(c);
    // The container is reused from one copy to the next; without this, a second call would add the
    // selection on top of the old copies.
    copies->DeleteContents();
    copies->SetUnit(c->unitName, c->unitAbbreviation, c->unitFactor);
    for (CCadObject* o : *c)
        if (o->IsSelected() && !o->IsErased() && o->id != 1)
            copies->AddCopy(o, nullptr, -1);
    copies->SelectAll(FALSE, 1);
    // Copies carry no generated toolpath curves; they are made anew.
    CCadObject::RemoveCamCurvesAll(copies.get(), -1);
}

VERTEX LowerLeft(CGVKCurves* c)
{
    CRectD e;
    c->RecalcExtents(FALSE);
    c->GetExtents(&e, FALSE);
    return MakeVertex(std::min(e.left, e.right), std::min(e.top, e.bottom));
}
} // namespace

// Routes a clicked point by the current step. TRUE means the step took the point, FALSE that it
// takes none. The client point and the flags are not used, so AnswerPickStep can pass (-1, -1) and
// 0.
BOOL CViewCam::AnswerCommandStep(const VERTEX& point, CPoint, UINT)
{
    CCamDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return FALSE;
    switch (m_nStep)
    {
    case 161:
        // Uses the offset stored by step 162, so the base point chosen at the copy lands on the
        // click. With the corner at (10, 10) and the base at (15, 12) the offset is (5, 2), and a
        // click at (100, 100) puts the corner at (95, 98).
        PlaceCopiesAt(point, CClipboardFile::BaseOffset());
        PasteDynamic();
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return TRUE;
    case 162:
    {
        // The base offset from the lower-left corner of the selection.
        CRectD e;
        // Measured over the selection for the offset, then measured again over everything below,
        // so that the drawing does not keep the extents of the selection.
        c->RecalcExtents(TRUE);
        c->GetExtents(&e, FALSE);
        CClipboardFile::BaseOffset() =
            MakeVertex(point.x - std::min(e.left, e.right), point.y - std::min(e.top, e.bottom));
        c->RecalcExtents(FALSE);
        CopyCurvesMapFile();
        EndCommand(FALSE, TRUE, FALSE, TRUE);
        return TRUE;
    }
    case 163:
    {
        CopySelectionInto(c, m_pCopies);
        if (m_pCopies->GetSize() == 0)
        {
            RefuseEdit();
            EndCommand(FALSE, TRUE, FALSE, TRUE);
            return TRUE;
        }
        SetBasePoint(point);
        const VERTEX ll = LowerLeft(m_pCopies.get());
        // The distance from the copies' corner to the base point; step 164 subtracts it again, so
        // the base point and not the corner arrives at the click.
        m_ptCopyOffset = MakeVertex(point.x - ll.x, point.y - ll.y);
        AskStepId(164, 63088, FALSE);
        return TRUE;
    }
    case 164:
    {
        PlaceCopiesAt(point, m_ptCopyOffset);
        const int n = m_pCopies ? m_pCopies->GetSize() : 0;
        const int added = AddDynamicCopiesIds(63081, 63089, n);
        // Adding emptied the container, so a multiple copy fills it again from the selection and
        // asks for the next place. A failed add ends the command even in multiple mode.
        if (added && m_bCopyMultiple)
        {
            CopySelectionInto(c, m_pCopies);
            AskStepId(164, 63088, FALSE);
            return TRUE;
        }
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return TRUE;
    }
    case 165:
        m_ptMirrorFirst = point;
        SetBasePoint(point);
        AskStepId(166, 63093, FALSE);
        return TRUE;
    case 166:
        // Two points within the tolerance give the mirror axis no direction, so the second one is
        // asked for again and the first is kept.
        if (std::hypot(point.x - m_ptMirrorFirst.x, point.y - m_ptMirrorFirst.y) <= g_Opzioni.m_dTollUnits)
        {
            AskStepId(166, 63093, FALSE);
            return TRUE;
        }
        m_ptMirrorSecond = point;
        {
            CString text;
            text.Format(LoadResString(63094).GetString(), "N");
            AskStep(167, text, FALSE);
        }
        return TRUE;
    case 318:
    case 319:
    case 320:
    case 321:
    case 323:
        return AnswerInquiryPoint(point);
    case 351:
        MoveOrigin(point.x, point.y);
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return TRUE;
    case 429:
    case 430:
    case 431:
    case 434:
    case 435:
    case 436:
    case 322:
    {
        // These steps need an object, so the click is first turned into a pick and then follows
        // the same path as a direct one.
        if (CCadObject* picked = PickObjectAt(point))
            return AnswerPickStep(picked, point);
        // A click on nothing asks the step again.
        RefuseEdit();
        AskStep(m_nStep, m_strLastPrompt, TRUE);
        return TRUE;
    }
    case 437:
        // The click toggles a bridge only if there is one at the point; on any other spot it
        // starts the selection window.
        if (CCadObject* picked = PickObjectAt(point); picked && FindBridgeAt(picked, point) >= 0)
            return AnswerPickStep(picked, point);
        m_ptBridgeCorner = point;
        AskStepId(438, 64274, FALSE);
        return TRUE;
    case 438:
        // The window reaches the bridges of every object with cam data that is not erased,
        // whatever is selected.
        for (CCadObject* o : *c)
            if (o->cam && !o->IsErased())
                o->cam->Bridges.SelectInRect(m_ptBridgeCorner, point);
        ShowSelectedBridges();
        return TRUE;
    default:
        return FALSE;
    }
}

// The text is trimmed and put in upper case first, so " m" and "M" are the same answer. FALSE
// means the present step does not know the word.
BOOL CViewCam::AnswerTypedStep(const CString& typed)
{
    CCamDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return FALSE;
    CString word = typed;
    word.Trim();
    word.MakeUpper();
    switch (m_nStep)
    {
    case 246:
    {
        // Enter ended a selection pass: the pending word runs again on the selection.
        const CString pending = m_strPendingWord;
        // The step is cleared before the word runs, so that the word does not start inside the
        // finished pass. The word was copied first because running it can write m_strPendingWord
        // again.
        m_nStep = 0;
        if (!pending.IsEmpty())
            ParseCommand(pending, false);
        return TRUE;
    }
    case 163:
        if (word != "M")
            return FALSE;
        // The flag lasts until EditWordRow clears it at the next COPY or MIRROR, and the base
        // point is still to be given.
        m_bCopyMultiple = TRUE;
        AskStepId(163, 63087, FALSE);
        return TRUE;
    case 164:
    {
        if (!word.IsEmpty() && word != "E")
            return FALSE;
        // The base point is the displacement.
        if (!m_pCopies || m_pCopies->GetSize() == 0)
            CopySelectionInto(c, m_pCopies);
        // Aiming at the corner plus the base point with a zero offset moves the copies by exactly
        // the base point. With the base at (30, 0) and the corner at (10, 10), the target is (40,
        // 10) and the move (30, 0).
        const VERTEX ll = LowerLeft(m_pCopies.get());
        PlaceCopiesAt(MakeVertex(ll.x + m_ptBase.x, ll.y + m_ptBase.y), VERTEX{});
        const int added = AddDynamicCopiesIds(63081, 63089, m_pCopies ? m_pCopies->GetSize() : 0);
        if (added && m_bCopyMultiple)
        {
            CopySelectionInto(c, m_pCopies);
            AskStepId(164, 63088, FALSE);
            return TRUE;
        }
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return TRUE;
    }
    case 167:
    {
        int option = 0;
        if (!ParseOption(word, "NY", &option))
        {
            AskStep(167, m_strLastPrompt, FALSE);
            return TRUE;
        }
        MirrorSelected(m_ptMirrorFirst, m_ptMirrorSecond, option == 1 ? TRUE : FALSE);
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return TRUE;
    }
    case 431:
        if (word == "L" || word == "H")
        {
            const bool length = word == "L";
            CString text;
            text.Format(
                LoadResString(length ? 64053 : 64054).GetString(),
                FormatLength(length ? m_dDefaultBridgeLength : m_dDefaultBridgeThickness).GetString());
            AskStep(length ? 432 : 433, text, FALSE);
            return TRUE;
        }
        return FALSE;
    case 432:
    case 433:
    {
        // Starts from the present value, so an empty answer keeps it.
        double value = m_nStep == 432 ? m_dDefaultBridgeLength : m_dDefaultBridgeThickness;
        if (!word.IsEmpty() && !(ParseDouble(word, &value, 1.0) && std::isfinite(value)))
        {
            // An unreadable value keeps the present one.
            value = m_nStep == 432 ? m_dDefaultBridgeLength : m_dDefaultBridgeThickness;
        }
        // A value below the minimum is raised to it instead of being refused: with a minimum of 2,
        // typing 0.5 stores 2.
        if (m_nStep == 432)
            m_dDefaultBridgeLength = std::max(value, m_dMinBridgeLength);
        else
            m_dDefaultBridgeThickness = std::max(value, m_dMinBridgeThickness);
        AskBridgeStep();
        return TRUE;
    }
    case 437:
        if (word == "A" || word == "N")
        {
            for (CCadObject* o : *c)
                if (o->cam && !o->IsErased())
                    o->cam->Bridges.SelectAll(word == "A");
            ShowSelectedBridges();
            return TRUE;
        }
        // An empty answer ends the choosing and goes on to the parameters of the bridges.
        if (word.IsEmpty())
        {
            ApplyBridgeParameters();
            return TRUE;
        }
        return FALSE;
    case 321:
    case 322:
    case 323:
        return AnswerInquiryWord(word);
    default:
        return FALSE;
    }
}

namespace
{
CString SelectFirstPrompt(UINT verb)
{
    CString s;
    // The text of the verb is put into the general prompt, so resource 62930 must hold one string
    // placeholder.
    s.Format(LoadResString(62930).GetString(), LoadResString(verb).GetString());
    return s;
}
} // namespace

// Starts an edit word from its table row. Returns 1 when the word was dealt with, even if the user
// cancelled it, and 0 only when there is no drawing.
int CViewCam::EditWordRow(CViewCam& v, const CString& word, const CCommandRow<CViewCam>& row)
{
    CCamDrawing* d = v.GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return 0;
    if (v.ParseClipboardWord(word))
        return 1;
    // Words that work on the selection: with none, a selection pass for the word.
    auto selected = [&v, c]
    {
        // The sheet is taken out of the selection before the count, so a selection of the sheet
        // alone counts as none.
        v.ClearSelectionOfSheet();
        return c->CountSelected() > 0;
    };
    if (word == "COPY" || word == "MIRROR")
    {
        const bool copy = word == "COPY";
        v.m_bCopyMultiple = FALSE;
        v.EndCommand(FALSE, FALSE, FALSE, FALSE);
        if (!copy)
            c->SetModifiedAll(FALSE);
        // With nothing selected the row's command is not set yet; the word is parked and comes
        // through here again after the selection pass.
        if (!selected())
            return v.BeginSelectionFor(word, SelectFirstPrompt(copy ? 63090 : 63091)), 1;
        v.m_nSelectionMarker = 0;
        v.m_nCommand = row.command;
        v.m_strPendingWord = word;
        v.AskStepId(row.firstStep, row.prompt, FALSE);
        return 1;
    }
    if (word == "PROPERTY")
    {
        if (selected())
            v.EditProperties();
        else
            v.EndCommand(FALSE, TRUE, FALSE, TRUE);
        return 1;
    }
    if (word == "ID" || word == "DIST" || word == "AREA" || word == "MOVE_UCS_ORIGIN")
    {
        v.EndCommand(FALSE, FALSE, FALSE, FALSE);
        // The area adds up over several answers, so its points, mode and total start from zero
        // each time the word is given.
        if (word == "AREA")
        {
            v.m_areaPoints.RemoveAll();
            v.m_nAreaMode = 0;
            v.m_dAreaTotal = 0.0;
        }
        v.m_nCommand = row.command;
        v.AskStepId(row.firstStep, row.prompt, FALSE);
        return 1;
    }
    // The comma drops the method's own result, so a cancelled dialogue still counts as a word
    // dealt with; the words below do the same.
    if (word == "LAYOUT")
        return v.EditPrintLayout(), 1;
    if (word == "COLOR")
        return v.ChooseColor(), 1;
    if (word == "LAYER")
        return v.OpenLayersManager(), 1;
    if (word == "ADD_BRIDGES")
        return v.AddBridgesAuto(word), 1;
    if (word == "MOD_TP")
        return v.ModifyToolpath(word), 1;
    if (word == "ADD_PROFILING_TP")
        return v.AddProfilingToolpath(word), 1;
    if (word == "ADD_MACHINE_ALONG_VECTOR_TP")
        return v.AddAlongVectorToolpath(word), 1;
    // The curve and bridge words: nothing selected, the start points or bridges shown.
    v.EndCommand(FALSE, FALSE, FALSE, FALSE);
    v.UnselectAll(TRUE);
    // Commands 117 and 118 work on start points and the remaining ones on bridges, so the view
    // shows the marks that the user is about to pick.
    if (row.command == 117 || row.command == 118)
        v.m_dc.showCamStartPoints = 1;
    else
    {
        v.m_dc.showCamBridges = 1;
        v.m_bShowBridges = TRUE;
    }
    // Set after EndCommand has closed the previous command and before the step is asked, since
    // AskStep compares the command before and after the prompt.
    v.m_nCommand = row.command;
    v.m_nMovingBridge = -1;
    // Command 120 asks through AskBridgeStep, as the bridge steps do when they return to it,
    // instead of using the prompt of the row.
    if (row.command == 120)
        v.AskBridgeStep();
    else
        v.AskStepId(row.firstStep, row.prompt, TRUE);
    v.Redraw(false);
    return 1;
}
