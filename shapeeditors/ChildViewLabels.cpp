/*
 * Limits the general shape editor to the label texts of a drawing. SelectLabels decides what can
 * be picked, and the deletion relies on that selection. The overrides mostly run the base class's
 * step and add polar snapping around m_ptPolarAnchor, or the mirroring of the top outline, after
 * it.
 */
#include "shapeeditors/ChildViewLabels.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/StringTable.h"
#include "project/OutlineShared.h"

#include <cmath>
#include <numbers>
#include <set>

namespace
{
constexpr double kTwoPi = 2.0 * std::numbers::pi;

double AngularDistance(double a, double b)
{
    // The shortest way round the circle: 350 and 10 degrees are 20 apart, not 340.
    return std::min({std::fabs(a - b - kTwoPi), std::fabs(a - b), std::fabs(a - b + kTwoPi)});
}

short LayerIndex(const CGVKCurves& c, const CString& name)
{
    BOOL found = FALSE;
    const int index = c.GetLayers() ? c.GetLayers()->FindByName(name, &found) : -1;
    return found ? static_cast<short>(index) : static_cast<short>(-1);
}
} // namespace

int PolarSnapPoint(VERTEX* point, VERTEX anchor, double limit)
{
    const double step = g_Opzioni.m_dPolarSnapStep;
    const double offset = g_Opzioni.m_dPolarSnapOffset;
    const double dx = point->x - anchor.x, dy = point->y - anchor.y;
    const double d = std::hypot(dx, dy);
    // Too close to the anchor there is no usable direction. The negated comparison also rejects a
    // step that is not a number.
    if (!std::isfinite(d) || d < 1e-7 || !(step >= 1e-7) || !std::isfinite(offset))
        return 0;
    double theta = std::atan2(dy, dx);
    WrapAngle(&theta, 0.0);
    // The index of the nearest ray; the added turn keeps the sum positive for ordinary offsets, so
    // trunc rounds down. In degrees, with step 45, offset 0 and theta 50: (50 + 360 - 0 + 22.5) /
    // 45 = 9.6, so k is 9 and the ray 405, which is 45.
    const double k = std::trunc((theta + kTwoPi - offset + step / 2.0) / step);
    double best = offset + k * step;
    WrapAngle(&best, 0.0);
    double delta = AngularDistance(best, theta);
    if (g_Opzioni.m_bPolarSnapUsaAltriAngoli)
        for (INT_PTR i = 0; i < g_Opzioni.m_PolarSnapAltriAngoli.GetSize(); ++i)
        {
            // Extra angles count from the offset too. On a tie the regular ray stays.
            double candidate = offset + g_Opzioni.m_PolarSnapAltriAngoli[i]->x;
            if (!std::isfinite(candidate))
                continue;
            WrapAngle(&candidate, 0.0);
            const double di = AngularDistance(candidate, theta);
            if (di < delta)
            {
                delta = di;
                best = candidate;
            }
        }
    // Distance times angle is the arc length: at distance 100, 5 degrees off is about 8.7 units.
    // The snap turns the point and keeps its distance from the anchor.
    if (!(d * delta <= limit))
        return 0;
    point->x = anchor.x + d * std::cos(best);
    point->y = anchor.y + d * std::sin(best);
    return 1;
}

CChildViewLabels::CChildViewLabels(CCadDrawing* drawing, QWidget* parent)
    : CShapeEditorWnd(parent), m_pDrawing(drawing)
{
}

CChildViewLabels::~CChildViewLabels() = default;

CUndoStep* CChildViewLabels::GetUndoStep() const
{
    return m_pDrawing ? m_pDrawing->GetCurrentStep() : nullptr;
}

int CChildViewLabels::PolarSnap(VERTEX* point, VERTEX anchor) const
{
    // The limit is twice the pick box in world units, so the reach on screen is the same at any
    // zoom.
    return PolarSnapPoint(point, anchor, 2.0 * PixelsToWorld(g_Opzioni.m_iPickBoxSizePixel));
}

void CChildViewLabels::SelectLabels()
{
    if (!m_pDrawing || !m_pDrawing->curves)
        return;
    CGVKCurves* c = m_pDrawing->curves.get();
    // Everything is deselected first, so a drawing without the label layer ends with nothing
    // selected.
    c->SelectAll(FALSE, 1);
    const short labels = LayerIndex(*c, LoadResString(64390));
    if (labels < 0)
        return;
    for (CCadObject* o : *c)
        if (!o->IsErased() && o->layer == labels)
            o->Select(TRUE, 1);
}

void CChildViewLabels::AddAxisLines()
{
    m_pOwnCurves->DeleteContents();
    if (m_pDrawing && m_pDrawing->curves)
        m_pDrawing->curves->AddOutlineAxisLines(m_pOwnCurves.get());
}

void CChildViewLabels::ResetCommand(bool recalc, bool redraw, bool atOnce)
{
    // Dropped so that the next drag cannot snap around the anchor of the last one.
    m_bPolarAnchor = 0;
    CShapeEditorWnd::ResetCommand(recalc, redraw, atOnce);
}

void CChildViewLabels::StartDeleteLabel()
{
    // Ends any running command before the new state is set; WaitsForDeleteClick needs both the
    // state and the command.
    ResetCommand(false, false, false);
    SetStatusTextId(64392);
    m_nClickState = kClickDeleteLabel;
    m_nCommand = kCmdDeleteLabel;
    SelectLabels();
    InvalidateCache();
}

void CChildViewLabels::ProcessCommandClick(UINT)
{
    if (WaitsForDeleteClick())
        DeleteLabelAt(m_ptCurrent);
}

void CChildViewLabels::DeleteLabelAt(VERTEX point)
{
    if (!m_pDrawing || !m_pDrawing->curves || !(PixelsToWorld(1) > 0.0))
        return;
    const double radius = GripTolerance();
    ClearHits();
    CGVKCurves* c = m_pDrawing->curves.get();
    for (CCadObject* o : *c)
        if (o->type == CAD_OBJ_TEXT && o->IsSelected() && o->ShowsGrips())
            o->CollectGripsNear(point.x, point.y, radius, &m_gripIds, &m_gripIndices, &m_segmentIds,
                                &m_segmentIndices, &m_radiusIds, &m_radiusIndices, nullptr, nullptr,
                                m_dc.get());
    // One label can be hit by several grips, so distinct ids are counted. With two labels under
    // the click nothing is erased, and the command goes on waiting.
    std::set<DWORD> hit;
    for (const CDWordArray* a : {&m_gripIds, &m_segmentIds, &m_radiusIds})
        for (INT_PTR i = 0; i < a->GetSize(); ++i)
            hit.insert((*a)[i]);
    if (hit.size() == 1)
    {
        const int id = static_cast<int>(m_gripIds.GetSize() > 0 ? m_gripIds[0] : *hit.begin());
        // The erasure is committed as its own undo step, within the lock.
        m_pDrawing->Lock();
        m_pDrawing->EraseObject(id);
        m_pDrawing->CommitUndo();
        m_pDrawing->Unlock();
        ClearHits();
        ResetCommand(true, true, true);
        return;
    }
    ClearHits();
}

void CChildViewLabels::TrovaCosaHoCliccato(QPoint)
{
    FindHitsWithPolarAnchor(m_pDrawing, &m_bPolarAnchor, &m_ptPolarAnchor);
}

void CChildViewLabels::SnapToGrip(QPoint point)
{
    CShapeEditorWnd::SnapToGrip(point);
    // Comes after the base class's snap, so a polar ray within reach has the last word on
    // m_ptCurrent.
    if (m_bPolarAnchor)
        PolarSnap(&m_ptCurrent, m_ptPolarAnchor);
}

void CChildViewLabels::TrackMouse(QPoint point, UINT flags)
{
    // Read before the base class handles the move, since that can change the state tested here.
    const bool dragging = m_nCommand == kCmdGripDrag || (m_bPressed && m_nHitState == 2);
    CShapeEditorWnd::TrackMouse(point, flags);
    if (dragging)
        AfterEdit();
}

void CChildViewLabels::AfterEdit()
{
    if (!m_pDrawing || !m_pDrawing->curves)
        return;
    CGVKCurves* c = m_pDrawing->curves.get();
    const short top = LayerIndex(*c, kLayerTopRight);
    if (top < 0)
        return;
    // An object on the top right layer among the hits means that the outline's other half must
    // follow. One mirroring covers the whole outline, so the first match ends the search.
    for (const CDWordArray* a : {&m_gripIds, &m_segmentIds, &m_radiusIds})
        for (INT_PTR i = 0; i < a->GetSize(); ++i)
            if (const CCadObject* o = c->FindById(static_cast<int>((*a)[i])); o && o->layer == top)
            {
                c->MirrorTopOutline();
                return;
            }
}
