#include "shapeeditors/ChildViewSplitLines.h"

#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "shapeeditors/ChildViewLabels.h"

#include <cmath>
#include <set>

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
        if (!std::isfinite(r.left) || !std::isfinite(r.right) || !std::isfinite(r.top) ||
            !std::isfinite(r.bottom))
            continue;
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
    try
    {
        m_bPolarAnchor = 0;
        if (m_nCommand != kCmdNone)
        {
            m_nHitState = 0;
            return;
        }
        ClearHits();
        if (!m_pDrawing || !m_pDrawing->curves || !(PixelsToWorld(1) > 0.0))
            return;
        CGVKCurves* c = m_pDrawing->curves.get();
        c->CollectGrips(m_ptCurrent.x, m_ptCurrent.y, GripTolerance(), &m_gripIds, &m_gripIndices,
                        &m_segmentIds, &m_segmentIndices, &m_radiusIds, &m_radiusIndices, nullptr, nullptr,
                        m_dc.get());
        if (HasHits())
            m_nHitState = 2;
        const std::set<DWORD> segmentObjects(m_segmentIds.GetData(),
                                             m_segmentIds.GetData() + m_segmentIds.GetSize());
        if (segmentObjects.size() == 1)
            if (CCadObject* o = c->FindById(static_cast<int>(*segmentObjects.begin())))
            {
                CVertexList grips;
                if (o->GetGripPoints(&grips, TRUE) && grips.GetSize() == 1)
                {
                    m_ptPolarAnchor = *grips.GetAt(0);
                    m_bPolarAnchor = 1;
                }
            }
    }
    catch (const std::exception& e)
    {
        Report("TrovaCosaHoCliccato", e);
    }
}
