/*
 * Drives the split line window: it frames the finite objects, snaps the cursor relative to a polar
 * anchor, shows the position and reports shape changes through the m_notify callback. The hit
 * search receives the anchor flag and point, SnapToGrip uses them on later cursor positions, and
 * ResetCommand clears the flag. The drawing is borrowed from the caller.
 */
#include "shapeeditors/ChildViewSplitLines.h"

#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "shapeeditors/ChildViewLabels.h"

#include <cmath>

void DoNothing() {}

CChildViewSplitLines::CChildViewSplitLines(CCadDrawing* drawing, QWidget* parent)
    : CShapeEditorWnd(parent), m_pDrawing(drawing)
{
}

CChildViewSplitLines::~CChildViewSplitLines() = default;

CUndoStep* CChildViewSplitLines::GetUndoStep() const
{
    return m_pDrawing ? m_pDrawing->GetCurrentStep() : nullptr;
}

void CChildViewSplitLines::ResetCommand(bool recalc, bool redraw, bool atOnce)
{
    m_bPolarAnchor = 0;
    CShapeEditorWnd::ResetCommand(recalc, redraw, atOnce);
    SetStatusText(CString());
}

void CChildViewSplitLines::GetDrawingExtents(CRectD* out)
{
    out->SetRectEmpty();
    if (!m_pDrawing || !m_pDrawing->curves)
        return;
    bool any = false;
    for (CCadObject* o : *m_pDrawing->curves)
    {
        if (o->IsErased() || o->IsInfiniteLine())
            continue;
        CRectD r;
        o->GetExtents(&r);
        // One NaN or infinite side would spoil the whole union, so such an object is passed over.
        if (!std::isfinite(r.left) || !std::isfinite(r.right) || !std::isfinite(r.top) ||
            !std::isfinite(r.bottom))
            continue;
        // The first rectangle is copied, not merged: merging with the empty start rectangle would
        // pull the origin into the view.
        if (!any)
            *out = r;
        else
        {
            out->left = std::min(out->left, r.left);
            out->right = std::max(out->right, r.right);
            out->bottom = std::min(out->bottom, r.bottom);
            out->top = std::max(out->top, r.top);
        }
        any = true;
    }
    // Both margins are taken before any side moves. A 200 by 100 drawing gets 10 left and right
    // and 5 above and below, so it becomes 220 by 110.
    const double gx = 0.05 * out->Width(), gy = 0.05 * out->Height();
    out->left -= gx;
    out->right += gx;
    out->bottom -= gy;
    out->top += gy;
}

CString CChildViewSplitLines::FormatPosition(double x, double y) const
{
    CDialUnitaMisura fallback;
    const CDialUnitaMisura* u = g_pUnitHelper ? g_pUnitHelper : &fallback;
    return u->FormatWithUnit(x, 2, 3) + ", " + u->FormatWithUnit(y, 2, 3);
}

// Sends the same message as a finished grip drag, so the listener needs one handler for both.
// Without a callback nothing happens.
void CChildViewSplitLines::NotifyShapeChanged()
{
    if (m_notify)
        m_notify(kMsgGripDragEnded);
}

void CChildViewSplitLines::SnapToGrip(QPoint point)
{
    CShapeEditorWnd::SnapToGrip(point);
    if (m_bPolarAnchor)
        PolarSnapPoint(&m_ptCurrent, m_ptPolarAnchor, 2.0 * PixelsToWorld(g_Opzioni.m_iPickBoxSizePixel));
}

void CChildViewSplitLines::TrackMouse(QPoint point, UINT flags)
{
    // The base runs first because the balloon text set below has to be the last one written.
    CShapeEditorWnd::TrackMouse(point, flags);
    if (m_bShowPosition && !(m_nCommand == kCmdMeasure && m_nClickState == kClickMeasureSecond))
    {
        m_strBalloon = FormatPosition(m_ptCurrent.x, m_ptCurrent.y);
        SetStatusText(m_strBalloon);
        UpdateBalloons();
        viewport()->update();
    }
}

void CChildViewSplitLines::TrovaCosaHoCliccato(QPoint)
{
    FindHitsWithPolarAnchor(m_pDrawing, &m_bPolarAnchor, &m_ptPolarAnchor);
}
