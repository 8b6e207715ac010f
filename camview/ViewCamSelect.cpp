// The CAM view: the pick at a point with the chooser, window and crossing selections, the
// selection of the current layer, the selection filter and the helpers of the selection.
// The material sheet (id 1) is never left selected.
#include "cadeditor/CadViewHooks.h"
#include "cadeditor/SelectionRules.h"
#include "cadeditor/SmartElementList.h"
#include "camview/CamCombos.h"
#include "camview/ViewCam.h"
#include "core/CrashReport.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawgeom/SelectedVertexArray.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace
{
CGVKCurves* CurvesOf(const CViewCam* v)
{
    CCamDrawing* d = v->GetDrawing();
    return d ? d->GetCurves() : nullptr;
}
} // namespace

// Asks the view's own hook first, then the application-wide one, and the real keyboard only when
// neither is set. The Qt call queries the keys as they are now, not as they were at the last event
// handled.
bool CViewCam::SelectShiftHeld() const
{
    if (m_mouseHooks.shift)
        return m_mouseHooks.shift();
    if (CadViewHooks().shiftDown)
        return CadViewHooks().shiftDown();
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
}

// Follows the same order of sources as the Shift test. Here the answer widens the pick tolerance.
bool CViewCam::SelectCtrlHeld() const
{
    if (m_mouseHooks.ctrl)
        return m_mouseHooks.ctrl();
    if (CadViewHooks().ctrlDown)
        return CadViewHooks().ctrlDown();
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
}

double CViewCam::SelectPickTolerance() const
{
    // The extra pixel keeps the tolerance above zero for a pick box of 0. A box of 5 gives the
    // length of 6 pixels, and with Ctrl held and a magnify factor of 3 that of 18; a factor below
    // 1 counts as 1.
    double t = std::fabs(m_mapping.PixelsToLength(g_Opzioni.m_iPickBoxSizePixel + 1));
    if (SelectCtrlHeld())
        t *= std::max(1, g_Opzioni.m_iMagnifyFactor);
    return t;
}

double CViewCam::SelectGripTolerance() const
{
    return std::fabs(m_mapping.PixelsToLength(g_Opzioni.m_iGripSizePixel));
}

double CViewCam::SmartSnapTolerance() const
{
    return std::fabs(m_mapping.PixelsToLength(2 * g_Opzioni.m_iPickBoxSizePixel));
}

// Gives 1 when no command word is waiting and 0 when the selection is made for a pending word.
int CViewCam::PendingSelectionMode() const
{
    return m_strPendingWord.IsEmpty() ? 1 : 0;
}

// Created on first use and owned by the view, like the three collections below. Code that must not
// create one tests the member pointer instead.
CGVKCurves& CViewCam::DragCopies()
{
    if (!m_pCopies)
        m_pCopies = std::make_unique<CGVKCurves>();
    return *m_pCopies;
}

CGVKCurves& CViewCam::StretchCopies()
{
    if (!m_pStretch)
        m_pStretch = std::make_unique<CGVKCurves>();
    return *m_pStretch;
}

CSelectedVertexArray& CViewCam::HotGrips()
{
    if (!m_pHotGrips)
        m_pHotGrips = std::make_unique<CSelectedVertexArray>();
    return *m_pHotGrips;
}

CSmartElementList& CViewCam::SmartElements()
{
    if (!m_pSmartElements)
        m_pSmartElements = std::make_unique<CSmartElementList>();
    return *m_pSmartElements;
}

// Returns 1 when an object was picked, 0 when nothing was hit or the choice was not made, and -1
// after an exception. The outputs are preset to -1, so callers can read them after a pick that
// found nothing.
int CViewCam::SelezionaEx(double x, double y, BOOL toggle, int mode, int* outId, int* outIndex,
                          VERTEX* outPoint)
{
    if (outId)
        *outId = -1;
    if (outIndex)
        *outIndex = -1;
    if (outPoint)
        *outPoint = VERTEX{-1.0, -1.0};
    try
    {
        CGVKCurves* c = CurvesOf(this);
        if (!c)
            return 0;
        CDWordArray ids, segments, types;
        CVertexList parameters;
        c->CollectPicked(x, y, SelectPickTolerance(), &ids, &segments, &parameters, &types, FALSE);
        // The material sheet is never picked.
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
            if (ids[i] == 1)
            {
                // The four arrays run in parallel, so the same index goes from each; otherwise the
                // chosen index would pair an object with the segment of its neighbour.
                ids.RemoveAt(i);
                segments.RemoveAt(i);
                types.RemoveAt(i);
                parameters.RemoveAt(i);
                break;
            }
        // Done before the hit count is looked at, so a click on empty space also sets the mode and
        // clears the sheet.
        c->SetSelectionMode(PendingSelectionMode());
        ClearSelectionOfSheet();
        const int n = static_cast<int>(ids.GetSize());
        if (n == 0)
            return 0;
        int chosen = 0;
        if (n > 1)
        {
            {
                // The inner block ends the life of the pause before RepaintNow is called.
                CCursorDrawingPause pause;
                // Several objects under the cursor need a choice. With no chooser installed the
                // result is -1, and the pick ends without selecting any of them.
                chosen = m_chooseSingleObject ? m_chooseSingleObject(this, ids, types) : -1;
            }
            RepaintNow();
            if (chosen < 0 || chosen >= n)
                return 0;
        }
        CCadObject* o = c->FindById(static_cast<int>(ids[chosen]));
        if (!o)
            return 0;
        if (outId)
            *outId = o->id;
        if (outIndex)
            *outIndex = static_cast<int>(segments[chosen]);
        if (outPoint)
        {
            double nx = x, ny = y, angle = 0;
            // When the object yields no nearest point, the clicked point is handed back instead,
            // undoing whatever the call wrote to nx and ny.
            if (!o->GetNearestPoint(x, y, &nx, &ny, &angle))
                nx = x, ny = y;
            *outPoint = VERTEX{nx, ny};
        }
        // Without toggle a second pick of the same object leaves it selected; with toggle it is
        // deselected.
        o->Select(toggle ? !o->IsSelected() : TRUE, mode);
        UpdateCombosFromSelection(this, FALSE);
        if (m_bVertexMode && m_pHotGrips)
            c->PruneRecordsByObject(m_pHotGrips.get());
        // A toggle may just have deselected the object, and its hot grips must not outlive its
        // selection.
        if (m_bHotGripsActive && m_pHotGrips && !o->IsSelected())
            m_pHotGrips->RemoveByEntity(o->id);
        if (m_pBlinking)
            m_pBlinking->Clear(TRUE, FALSE);
        ClearSelectionOfSheet();
        return 1;
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCam::SelezionaEx", e.what());
        return -1;
    }
}

void CViewCam::Seleziona(const VERTEX& corner1, const VERTEX& corner2, BOOL toggle, int mode)
{
    try
    {
        CGVKCurves* c = CurvesOf(this);
        if (!c)
            return;
        const CRectD r(corner1, corner2);
        // Vertex mode uses the window test whichever way the box was dragged. Outside it the x
        // order decides: from 10 to 40 is a window, from 40 to 10 a crossing, and equal x values
        // also count as a crossing.
        if (m_bVertexMode)
        {
            c->SelectInRect(r, TRUE, toggle, mode);
            c->SelectGripsInRect(r, toggle, &HotGrips());
            // Comes last because it matches the grip records against the objects, whose selection
            // the calls above have just changed.
            c->PruneRecordsByObject(&HotGrips());
        }
        else
            // Dragged to the right: a window; to the left: a crossing.
            c->SelectInRect(r, corner1.x < corner2.x ? TRUE : FALSE, toggle, mode);
        UpdateCombosFromSelection(this, FALSE);
        ClearSelectionOfSheet();
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCam::Seleziona(2)", e.what());
    }
}

void CViewCam::SelectAllOnCurrentLayer()
{
    CGVKCurves* c = CurvesOf(this);
    CCadLayers* layers = c ? c->GetLayers() : nullptr;
    if (!layers)
        return;
    const int current = layers->GetCurrent();
    const int mode = PendingSelectionMode();
    // Adds to the selection: objects on other layers keep their state. Empty slots, erased objects
    // and print areas are passed over.
    for (CCadObject* o : *c)
        if (o && !o->IsErased() && o->GetType() != CAD_OBJ_PRINT_AREA && o->GetLayer() == current)
            o->Select(TRUE, mode);
    // The loop does not test for the material sheet, so if the sheet lies on the current layer it
    // has been selected and is released here.
    ClearSelectionOfSheet();
    UpdateCombosFromSelection(this, FALSE);
    Redraw(false);
}

int CViewCam::CheckObjectLayerLock(const CCadObject& object)
{
    return ObjectLayerLocked(CurvesOf(this), &object) ? 1 : 0;
}

// The mask of the drawing wins and refreshes the view's copy; the copy alone answers when there
// are no curves.
int CViewCam::GetSelectionFilter()
{
    if (CGVKCurves* c = CurvesOf(this))
        m_nSelectionFilter = c->typeMask;
    return m_nSelectionFilter;
}

void CViewCam::SetSelectionFilter(int mask)
{
    // Stored in the view first, so the value is kept even when there are no curves to receive it.
    m_nSelectionFilter = mask;
    if (CGVKCurves* c = CurvesOf(this))
        c->typeMask = mask;
}
