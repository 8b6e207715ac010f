// The CAM view: the bridges of the regions: added at a click, moved along the contours of
// their own region, deleted, their parameters changed, and placed automatically through the
// "Add bridges to regions..." dialog. Each change is one step of kind 18, which keeps the
// bridge lists it replaced.
#include "cadeditor/ViewCam_EditPanel.h"
#include "camview/CamViewCommands.h"
#include "camview/DlgBridges.h"
#include "camview/ViewCam.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "drawing/UndoManager.h"
#include "geokernel/GeoMemory.h"
#include "nesting/CamHandover.h"
#include "platform/ui/StringTable.h"
#include "toolpaths/CadObjectCam.h"

#include <cmath>
#include <exception>
#include <limits>
#include <memory>

namespace
{
// The resource string is itself the format, so each id passed here must name a text with one
// conversion for a long.
CString FormatCount(UINT id, long n)
{
    CString s;
    s.Format(LoadResString(id).GetString(), n);
    return s;
}

// Accepts null and answers false for it. The callers go on to use region->cam with no test of
// their own, so the check for cam data must stay here.
bool IsCamRegion(const CCadObject* o)
{
    return o && o->GetType() == CAD_OBJ_REGION && o->cam && !o->IsErased();
}

// The outline (-1) or the island of the region nearest to the point, and the point on it.
int NearestContour(CCadObject* region, const VERTEX& point, VERTEX* onContour)
{
    // The search starts with an infinite distance and contour -2, a value that neither the outline
    // (-1) nor an island (0 and up) can have. If no curve gives a usable point, -2 comes back and
    // onContour stays unset, which is why callers refuse results below -1 before they read the
    // point.
    double best = std::numeric_limits<double>::infinity();
    int contour = -2;
    auto test = [&](CCadObject* curve, int index)
    {
        double x = 0, y = 0, angle = 0;
        // A missing curve or a failed projection is skipped, so the other contours can still win.
        if (!curve || !curve->GetNearestPoint(point.x, point.y, &x, &y, &angle))
            return;
        const double d = std::hypot(x - point.x, y - point.y);
        // The strict comparison leaves a tie with the contour tested first. With the outline 3.0
        // away and islands 0 and 1 both 1.5 away, contour goes from -1 to 0 and stays 0. The
        // finite test keeps a broken projection from being taken as a match.
        if (std::isfinite(d) && d < best)
        {
            best = d;
            contour = index;
            *onContour = MakeVertex(x, y);
        }
    };
    CCadObject outline;
    if (GeoCurve* c = region->GetGeometry(0))
    {
        // The temporary object gets a copy of the curve, so the region's own outline is not handed
        // over to it.
        outline.SetCurve(GeoCurveCopy(c), FALSE, CAD_OBJ_POLYLINE);
        test(&outline, -1);
    }
    for (int k = 0; k < region->GetRegionHoleCount(); ++k)
        test(region->GetRegionHole(k), k);
    return contour;
}

// A step of kind 18 keeping the region's bridges as they are now.
void SaveBridges(CCamDrawing* d, CCadObject* region)
{
    // The step must be opened before GetCurrentStep, and the function must run before the caller
    // touches the bridges, because it stores the list as it stands at the call.
    d->BeginUndo(18);
    CUndoStep* step = d->GetCurrentStep();
    // One id and one saved list are pushed per call, so the two vectors grow together and pair up
    // by position.
    step->ids.push_back(region->id);
    auto saved = std::make_unique<CBridgeArray>();
    saved->Copy(region->cam->Bridges, false);
    step->bridges.push_back(std::move(saved));
}

// The generated pieces and pre-drilling points no longer fit: they are made anew.
void DropGenerated(CCadObject* region)
{
    region->cam->DropGeneratedCurves();
    region->ResetBridgePlacement();
}

// Called last: the bridges have been saved and changed by then, and this closes the step with its
// two texts and then counts the modification.
void Commit(CViewCam* view, UINT pane, UINT undo)
{
    CommitCamUndo(view, LoadResString(pane), LoadResString(undo));
    view->GetDrawing()->IncrementModified();
}
} // namespace

// Text 64052 needs two string conversions, filled with the default length and the default
// thickness in that order. While step 431 runs, a click on an object is passed to AnswerPickStep.
void CViewCam::AskBridgeStep()
{
    CString text;
    text.Format(LoadResString(64052).GetString(), FormatLength(m_dDefaultBridgeLength).GetString(),
                FormatLength(m_dDefaultBridgeThickness).GetString());
    AskStep(431, text, TRUE);
}

// Counts over the whole drawing, not one region, and gives 0 when there is no drawing. Objects
// without cam data are passed over before their bridges are read.
int CViewCam::CountSelectedBridges() const
{
    CCamDrawing* d = GetDrawing();
    int n = 0;
    if (d)
        for (CCadObject* o : *d->GetCurves())
            if (o->cam && !o->IsErased())
                n += o->cam->Bridges.CountSelected();
    return n;
}

// Asks step 437 again after showing the new count, so bridges can be picked one after another.
// Clicks at that step go to AnswerCommandStep and not to the object pick.
void CViewCam::ShowSelectedBridges()
{
    if (m_pPane)
        m_pPane->PrintMessage(FormatCount(64273, CountSelectedBridges()), FALSE, 1000);
    Redraw(false);
    AskStepId(437, 64272, TRUE);
}

// The drawing, region, point and contour are checked before the undo step is touched, so a refused
// click returns FALSE and leaves no step behind. The bridge is anchored on the projected point,
// not on the click itself.
BOOL CViewCam::AddBridgeAt(CCadObject* region, const VERTEX& point)
{
    CCamDrawing* d = GetDrawing();
    if (!d || !IsCamRegion(region) || !std::isfinite(point.x) || !std::isfinite(point.y))
        return FALSE;
    VERTEX at;
    const int contour = NearestContour(region, point, &at);
    if (contour < -1)
        return FALSE;
    d->ResetUndoStep();
    SaveBridges(d, region);
    region->cam->Bridges.AddBridge(at, m_dDefaultBridgeLength, contour, m_dDefaultBridgeThickness);
    // Height belongs to the whole list. A region whose bridges stood at 2 and which gets a new one
    // with a default thickness of 3 has 3 as the height of its list afterwards.
    region->cam->Bridges.Height = m_dDefaultBridgeThickness;
    DropGenerated(region);
    Commit(this, 64055, 64056);
    return TRUE;
}

int CViewCam::FindBridgeAt(CCadObject* region, const VERTEX& point) const
{
    if (!IsCamRegion(region))
        return -1;
    // The pick box is set in pixels and converted to drawing units, so its reach on the screen
    // doesn't depend on the zoom. A setting of 5 searches 6 pixels, which is 0.6 units when a
    // pixel covers 0.1.
    const double box = PixelsToWorld(g_Opzioni.m_iPickBoxSizePixel + 1);
    return region->cam->Bridges.PickNearest(point.x, point.y, box, FALSE);
}

BOOL CViewCam::MoveBridgeTo(CCadObject* region, int bridge, const VERTEX& point)
{
    CCamDrawing* d = GetDrawing();
    // The index is looked up only for a valid cam region, so a null b covers both a wrong region
    // and an index for which GetAt finds nothing.
    CBridge* b = IsCamRegion(region) ? region->cam->Bridges.GetAt(bridge) : nullptr;
    if (!d || !b || !std::isfinite(point.x) || !std::isfinite(point.y))
        return FALSE;
    VERTEX at;
    const int contour = NearestContour(region, point, &at);
    if (contour < -1)
        return FALSE;
    d->ResetUndoStep();
    SaveBridges(d, region);
    // Looked up again after the undo calls, so the edit doesn't rely on the earlier pointer having
    // stayed valid through them.
    b = region->cam->Bridges.GetAt(bridge);
    b->Anchor = at;
    // The nearest contour is searched anew, so a bridge can pass from the outline to an island of
    // the same region, and its contour index has to change with the anchor.
    b->Contour = contour;
    b->Placed = 0;
    region->cam->Bridges.SelectAll(false);
    DropGenerated(region);
    Commit(this, 64061, 64062);
    return TRUE;
}

BOOL CViewCam::DeleteBridgeAt(CCadObject* region, const VERTEX& point)
{
    CCamDrawing* d = GetDrawing();
    // FindBridgeAt also tests the region and gives -1 for a bad one, so the check below covers
    // that case before region->cam is used.
    const int bridge = FindBridgeAt(region, point);
    if (!d || bridge < 0)
        return FALSE;
    d->ResetUndoStep();
    SaveBridges(d, region);
    // The list without the bridge.
    CBridgeArray rest;
    int index = 0;
    // The counter advances for each bridge, including the one left out. Deleting index 1 of 0, 1,
    // 2 keeps the old 0 and 2, which become 0 and 1, so an index held from before the call no
    // longer fits.
    for (const auto& b : region->cam->Bridges)
        if (index++ != bridge)
            rest.AddCopyOf(*b);
    // The height is a value of the list and doesn't come with the copied bridges, so it is handed
    // to the new list before that replaces the old one.
    rest.Height = region->cam->Bridges.Height;
    region->cam->Bridges.Copy(rest, false);
    DropGenerated(region);
    Commit(this, 64065, 64066);
    return TRUE;
}

// Handles one contour per call and returns how many bridges were added to it. It doesn't empty the
// list, so AddBridgesAuto can call it for the outline and then for each island with the same list.
int CViewCam::PlaceBridgesOnContour(CCadObject* region, CBridgeArray* list, int contour)
{
    if (!IsCamRegion(region) || !list)
        return 0;
    const CDlgAddBridgesRegions& dialog = BridgesDialog();
    CBridgeCountRule rule;
    // Mode 1 selects the count by distance. The fixed count and the distance values are filled in
    // either way, and byDistance tells which of them applies.
    rule.byDistance = dialog.Mode == 1;
    rule.fixed = dialog.Count;
    rule.distanceMM = dialog.Spacing;
    rule.minimum = dialog.MinCount;
    rule.maximum = dialog.MaxCount;
    int added = 0;
    // The dialog's lengths are in the drawing's unit: a unit factor of 1 keeps them.
    if (contour < 0)
    {
        CCadObject outline;
        if (GeoCurve* c = region->GetGeometry(0))
        {
            outline.SetCurve(GeoCurveCopy(c), FALSE, CAD_OBJ_POLYLINE);
            added = AddCamBridgesToContour(&outline, list, rule, dialog.BridgeLength, dialog.BridgeHeight, -1,
                                           1.0);
        }
    }
    else if (CCadObject* hole = region->GetRegionHole(contour))
        added =
            AddCamBridgesToContour(hole, list, rule, dialog.BridgeLength, dialog.BridgeHeight, contour, 1.0);
    // Set even when no bridge was added. Calls for several contours of one region write the same
    // dialog value, so their order doesn't matter.
    list->Height = dialog.BridgeHeight;
    DropGenerated(region);
    return added;
}

// Can run twice for one command. The first call narrows the pick filter and shows the dialog; if
// the user chooses to select, it returns 0 and the same word calls it again after the selection.
// Otherwise it returns the number of regions treated.
int CViewCam::AddBridgesAuto(const CString& word)
{
    CCamDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return 0;
    // Back from its own selection pass (the word is still the pending one).
    const bool returning = m_strReturningWord == word && m_strPendingWord == word;
    // Cleared at once, so a later start of the same command isn't mistaken for a return from
    // selection.
    m_strReturningWord.Empty();
    if (!returning)
    {
        // Saved on the first call only. On the return the mask is already 2048, and saving that
        // would lose the user's own filter.
        m_nSavedPickFilter = c->typeMask;
        c->typeMask = 2048;
    }
    m_nCommand = 119;
    CDlgAddBridgesRegions& dialog = BridgesDialog();
    dialog.m_pDrawing = d;
    dialog.BridgeLength = m_dDefaultBridgeLength;
    dialog.BridgeHeight = m_dDefaultBridgeThickness;
    const INT_PTR answer = RunCamDialog(dialog);
    auto restoreFilter = [this, c]
    {
        // -1 marks that nothing is saved, yet it can also be the user's mask. The second test
        // covers that case: a mask still at 2048 is set back to -1.
        if (m_nSavedPickFilter != -1 || c->typeMask == 2048)
            c->typeMask = m_nSavedPickFilter;
        m_nSavedPickFilter = -1;
    };
    if (answer == CDlgAddBridgesRegions::IDC_SELECT)
    {
        // The dialog comes back after the selection pass.
        m_strReturningWord = word;
        CString prompt;
        prompt.Format(LoadResString(62930).GetString(), LoadResString(63560).GetString());
        BeginSelectionFor(word, prompt);
        return 0;
    }
    restoreFilter();
    if (answer != IDOK)
    {
        m_strPendingWord.Empty();
        m_nSelectionMarker = 0;
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return 0;
    }
    // Kept as the new defaults, so the next bridge added by a click uses the values entered here.
    m_dDefaultBridgeLength = dialog.BridgeLength;
    m_dDefaultBridgeThickness = dialog.BridgeHeight;
    int treated = 0;
    try
    {
        d->ResetUndoStep();
        d->Lock();
        bool first = true;
        for (CCadObject* o : c->Pointers())
        {
            // The first object is the material sheet.
            if (first)
            {
                first = false;
                continue;
            }
            // Target 0 takes every cam region; with another value the region must also be
            // selected.
            if (!IsCamRegion(o) || (dialog.Target != 0 && !o->IsSelected()))
                continue;
            // Existing set to 1 replaces the bridges a region has; with another value such a
            // region is left as it is and isn't counted.
            if (dialog.Existing != 1 && o->cam->Bridges.GetSize() > 0)
                continue;
            // Saved before RemoveAll, otherwise the step would keep an empty list.
            SaveBridges(d, o);
            o->cam->Bridges.RemoveAll();
            PlaceBridgesOnContour(o, &o->cam->Bridges, -1);
            for (int k = 0; k < o->GetRegionHoleCount(); ++k)
                PlaceBridgesOnContour(o, &o->cam->Bridges, k);
            // Counts regions, not bridges: a region whose contours took no bridge still counts,
            // since its old list was replaced.
            ++treated;
        }
        d->Unlock();
    }
    catch (const std::exception& e)
    {
        d->Unlock();
        ReportViewException("CViewCam::AddBridgesAuto", e.what());
        return 0;
    }
    // The regions share one commit, made after the loop. When none was treated the step is reset,
    // so no empty entry is committed.
    if (treated > 0)
    {
        CommitCamUndo(this, FormatCount(64050, treated), FormatCount(64051, treated));
        d->IncrementModified();
    }
    else
        d->ResetUndoStep();
    m_dc.showCamBridges = 1;
    m_bShowBridges = TRUE;
    EndCommand(TRUE, TRUE, FALSE, TRUE);
    return treated;
}

// Length is changed bridge by bridge, for the selected ones, while height is changed for the whole
// list of a region that has at least one selected. Returns the number of selected bridges treated.
int CViewCam::ApplyBridgeParameters()
{
    CCamDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return 0;
    CDlgBridgeParams dialog(this);
    dialog.m_pDrawing = d;
    dialog.BridgeLength = m_dDefaultBridgeLength;
    dialog.BridgeHeight = m_dDefaultBridgeThickness;
    bool any = false;
    bool first = true;
    for (CCadObject* o : *c)
    {
        if (first)
        {
            first = false;
            continue;
        }
        if (!o->cam || o->IsErased())
            continue;
        // The break leaves only the inner loop, so the first selected bridge of an object gives
        // its length and later objects overwrite it. With 5 selected in one region and 8 in a
        // later one, the dialog opens with 8.
        for (const auto& b : o->cam->Bridges)
            if (b->Selected)
            {
                // The last object in order with a selected bridge gives the values.
                dialog.BridgeLength = b->Length;
                dialog.BridgeHeight = o->cam->Bridges.Height;
                any = true;
                break;
            }
    }
    // With nothing selected the dialog still opens, filled with the view's defaults after this
    // message.
    if (!any && m_pPane)
        m_pPane->PrintMessage(LoadResString(64364), FALSE, 1000);
    long updated = 0;
    if (RunCamDialog(dialog) == IDOK)
    {
        d->ResetUndoStep();
        for (CCadObject* o : c->Pointers())
        {
            if (!o->cam || o->IsErased() || o->cam->Bridges.CountSelected() == 0)
                continue;
            SaveBridges(d, o);
            o->RemoveCamCurvesB(-1);
            o->RemoveCamCurvesC(-1);
            DropGenerated(o);
            if (dialog.ApplyHeight)
                o->cam->Bridges.Height = dialog.BridgeHeight;
            for (const auto& b : o->cam->Bridges)
                if (b->Selected)
                {
                    if (dialog.ApplyLength)
                        b->Length = dialog.BridgeLength;
                    // Counted whichever of the two apply flags is set, so the number reported is
                    // that of selected bridges, not of changed values.
                    ++updated;
                }
        }
        if (updated > 0)
        {
            CommitCamUndo(this, FormatCount(64275, updated), FormatCount(64276, updated));
            d->IncrementModified();
        }
        else
            d->ResetUndoStep();
    }
    // Runs after OK and after cancel alike, so the bridge selection doesn't outlast the command.
    for (CCadObject* o : *c)
        if (o->cam)
            o->cam->Bridges.SelectAll(false);
    EndCommand(TRUE, TRUE, FALSE, TRUE);
    return static_cast<int>(updated);
}
