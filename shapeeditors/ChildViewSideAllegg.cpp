/*
 * Adds a layer-limited selection, a running cursor position and a polar snap to the shape editor
 * base. Looking for what was clicked hands the anchor flag and point to the hit search; while the
 * flag is set, each snap also goes through the polar snap, and resetting the command drops the
 * anchor. The drawing belongs to the caller and must outlive the window.
 */
#include "shapeeditors/ChildViewSideAllegg.h"

#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/StringTable.h"
#include "shapeeditors/ChildViewLabels.h"

CChildViewSideAllegg::CChildViewSideAllegg(CCadDrawing* drawing, QWidget* parent)
    : CShapeEditorWnd(parent), m_pDrawing(drawing)
{
}

CChildViewSideAllegg::~CChildViewSideAllegg() = default;

CUndoStep* CChildViewSideAllegg::GetUndoStep() const
{
    return m_pDrawing ? m_pDrawing->GetCurrentStep() : nullptr;
}

void CChildViewSideAllegg::SelectEditableObjects()
{
    if (!m_pDrawing || !m_pDrawing->curves)
        return;
    CGVKCurves* c = m_pDrawing->curves.get();
    c->SelectAll(FALSE, 1);
    BOOL found = FALSE;
    // Without a layer table the result is -1 and found stays FALSE, so the index is never compared
    // with an object's layer.
    const int labels = c->GetLayers() ? c->GetLayers()->FindByName(LoadResString(64390), &found) : -1;
    if (!found)
        return;
    for (CCadObject* o : *c)
        if (!o->IsErased() && o->layer == labels)
            o->Select(TRUE, 1);
}

void CChildViewSideAllegg::ResetCommand(bool recalc, bool redraw, bool atOnce)
{
    m_bPolarAnchor = 0;
    CShapeEditorWnd::ResetCommand(recalc, redraw, atOnce);
    SetStatusText(CString());
}

CString CChildViewSideAllegg::FormatPosition(double x, double y) const
{
    CDialUnitaMisura fallback;
    const CDialUnitaMisura* u = g_pUnitHelper ? g_pUnitHelper : &fallback;
    return u->FormatWithUnit(x, 2, 3) + ", " + u->FormatWithUnit(y, 2, 3);
}

void CChildViewSideAllegg::SnapToGrip(QPoint point)
{
    CShapeEditorWnd::SnapToGrip(point);
    // The reach is twice the pick box, converted from pixels to world units so that it stays the
    // same on screen at any zoom.
    if (m_bPolarAnchor)
        PolarSnapPoint(&m_ptCurrent, m_ptPolarAnchor, 2.0 * PixelsToWorld(g_Opzioni.m_iPickBoxSizePixel));
}

void CChildViewSideAllegg::TrackMouse(QPoint point, UINT flags)
{
    // While the second measuring point is awaited the balloon is left to the base.
    if (m_bShowPosition && !(m_nCommand == kCmdMeasure && m_nClickState == kClickMeasureSecond))
    {
        m_strBalloon = FormatPosition(m_ptCurrent.x, m_ptCurrent.y);
        SetStatusText(m_strBalloon);
    }
    const CString position = m_strBalloon;
    CShapeEditorWnd::TrackMouse(point, flags);
    if (m_bShowPosition && !(m_nCommand == kCmdMeasure && m_nClickState == kClickMeasureSecond))
    {
        // The base empties the balloon before it draws the drag or the pan.
        m_strBalloon = position;
        UpdateBalloons();
        // repaint draws at once instead of queueing, so the restored balloon shows before the
        // handler returns.
        viewport()->repaint();
    }
}

void CChildViewSideAllegg::TrovaCosaHoCliccato(QPoint)
{
    FindHitsWithPolarAnchor(m_pDrawing, &m_bPolarAnchor, &m_ptPolarAnchor);
}
