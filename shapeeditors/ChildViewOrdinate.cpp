/*
 * Turns mouse presses, moves and clicks into edits of a project's formers, either on the project's
 * outline drawing or on the separate drawing in m_pOwnDrawing. A press collects the grip under the
 * cursor; ProcessClick then picks that handle up or carries out the step a Start method has armed,
 * and TrackMouse shows the state in between. m_nOperation tells what is being done and
 * m_nClickState what the next click means, and both must be set after ResetCommand, which clears
 * the operation. Edits push the former list to the undo history first, then notify the host, then
 * reset. Preview puts the former back after each trial, so a drag lasts only once DropHandle
 * applies it.
 */
#include "shapeeditors/ChildViewOrdinate.h"

#include "core/DialUnitaMisura.h"
#include "core/Finite.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/ControlPoints.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace
{
constexpr const char* kSection = "ChildViewOrdinate";
constexpr const char* kControlLines = "CONTROL_LINES";
constexpr double kSmall = 1e-7;
constexpr double kDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kInchPerMM = 0.03937007874015748;

// Link slots of the handle entities.
constexpr int kLinkedEntity = 0;
// Id of the former a handle or shape belongs to. The code here takes a negative value as belonging
// to no former.
constexpr int kOwner = 1;
// The kind of handle, which selects the operation in PickHandle: below 0 moves the former, 0 to 3
// are radii on the outlines, 10 to 14 radii on the former's shape, 15 and 16 the slant, 17 and 18
// spline points, 19 to 22 spline tangents.
constexpr int kRole = 2;
constexpr int kPointIndex = 3;

// A zero, tiny or negative divisor gives 0, so a former without height or width still gets a
// finite share. For example 10 of 40 gives 0.25 and 10 of 0 gives 0.
double Ratio(double v, double divisor)
{
    return divisor <= kSmall ? 0.0 : v / divisor;
}

// Takes the entity's first grip as its position. On a null entity or one without grips *out stays
// as it was, so callers give it a default beforehand.
bool PointOf(const CCadObject* o, VERTEX* out)
{
    CVertexList grips;
    if (!o || !const_cast<CCadObject*>(o)->GetGripPoints(&grips, TRUE) || grips.GetSize() == 0)
        return false;
    *out = *grips.GetAt(0);
    return true;
}

void Between(double a, double b, double* lo, double* hi)
{
    *lo = std::min(a, b);
    *hi = std::max(a, b);
}
} // namespace

// Relies on the list being in order of position, since the neighbours by index are taken as the
// neighbours along the fuselage. With formers at 0.2, 0.5 and 0.9 of 1000 mm, the middle one may
// move between 200 and 900.
void GetFormerPositionLimits(const CProgetto& project, int id, double* min, double* max)
{
    const COrdinate& list = project.Formers;
    const int i = list.FindIndexById(id);
    *min = 0.0;
    *max = project.LunghezzaMM;
    // An unknown Id keeps the whole fuselage length as its range.
    if (i < 0)
        return;
    if (i > 0)
        *min = list.GetAt(i - 1)->PosPerc * project.LunghezzaMM;
    if (i + 1 < list.GetSize())
        *max = list.GetAt(i + 1)->PosPerc * project.LunghezzaMM;
}

CChildViewOrdinate::CChildViewOrdinate(QWidget* parent) : CShapeEditorWnd(parent)
{
    setObjectName(QStringLiteral("999"));
    CIniFile ini;
    m_bDraggingPreview = ini.GetInt(kSection, "DRAGGING_PREVIEW", 1);
}

CChildViewOrdinate::~CChildViewOrdinate()
{
    CIniFile ini;
    ini.WriteInt(kSection, "DRAGGING_PREVIEW", m_bDraggingPreview);
}

CCadDrawing* CChildViewOrdinate::GetDrawing() const
{
    // The view's own drawing wins over the project outline. Without either the result is null,
    // which callers have to check.
    if (m_pOwnDrawing)
        return m_pOwnDrawing;
    return m_pProject ? m_pProject->GetOutlineDrawing() : nullptr;
}

void CChildViewOrdinate::GetDrawingExtents(CRectD* out)
{
    CShapeEditorWnd::GetDrawingExtents(out);
    // Only the view with its own drawing gets the extra margin; the outline keeps the extents of
    // the base class.
    if (m_pOwnDrawing)
        out->InflatePercent(10.0);
}

void CChildViewOrdinate::SelectControlLines()
{
    CCadDrawing* d = GetDrawing();
    if (!d || !d->curves)
        return;
    CGVKCurves& c = *d->curves;
    // Everything is deselected first, so that only the points on the control layer end up
    // selected. If the layer is not found and its index is negative, nothing is selected.
    c.SelectAll(FALSE, 0);
    const short layer = static_cast<short>(c.GetLayers()->FindByName(kControlLines));
    for (CCadObject* o : c)
        if (o->type == CAD_OBJ_POINT && !o->IsErased() && o->layer == layer && layer >= 0)
            o->Select(TRUE, 1);
}

// The values come from the project's outline even when the view shows its own drawing. All three
// stay 0 when there is no outline or its end points cannot be found, so positions are then
// measured from the drawing's zero.
void CChildViewOrdinate::Nose(double* xN, double* yN, double* yT) const
{
    *xN = *yN = *yT = 0.0;
    CCadDrawing* d = m_pProject ? m_pProject->GetOutlineDrawing() : nullptr;
    VERTEX sn, st, tn, tt;
    if (d && d->curves && d->curves->GetOutlineEndPoints(&sn, &st, &tn, &tt))
    {
        *xN = sn.x;
        *yN = sn.y;
        *yT = tn.y;
    }
}

// Must run before ResetCommand, because the host reads m_nFormerToSelect during the notification
// and the reset sets it back to -1. An index of -1 is sent too and names no former.
void CChildViewOrdinate::AskSelect(int index)
{
    m_nFormerToSelect = index;
    if (m_notify)
        m_notify(kMsgGripDragEnded);
}

// Forgets the picked handle along with the operation, so an id kept from one drag cannot be used
// by the next. Code that still needs m_nDragFormerId has to read it before calling this.
void CChildViewOrdinate::ResetCommand(bool recalc, bool redraw, bool atOnce)
{
    m_nOperation = 0;
    m_nDragFormerId = -1;
    m_nHandleKind = -1;
    m_nShapeId = -1;
    m_nControlPointIndex = -1;
    m_nTangentLineId = -1;
    CShapeEditorWnd::ResetCommand(recalc, redraw, atOnce);
    // The host reads the former to select from the message before the reset.
    m_nFormerToSelect = -1;
}

void CChildViewOrdinate::AbortCommand()
{
    if (m_pProject)
    {
        // Looked up before the reset clears m_nDragFormerId. It is -1 when no drag was running.
        const int index = m_nDragFormerId >= 0 ? m_pProject->Formers.FindIndexById(m_nDragFormerId) : -1;
        // Whatever the preview changed in the drawing comes back from the formers.
        m_pProject->UpdateFormers(true, index);
    }
    SelectControlLines();
    ResetCommand(false, true, true);
}

void CChildViewOrdinate::StartMeasure()
{
    // The reset comes first because it sets m_nOperation to 0; called after the assignments it
    // would cancel the command just armed. The other Start methods keep the same order.
    ResetCommand(false, false, false);
    m_nOperation = kOpMeasure;
    m_nClickState = kStepMeasureFirst;
    SetStatusTextId(64125);
}

void CChildViewOrdinate::StartInsertFormer()
{
    ResetCommand(false, false, false);
    m_nOperation = kOpInsert;
    m_nClickState = kStepInsert;
    if (CCadDrawing* d = GetDrawing(); d && d->curves)
        d->curves->SelectAll(FALSE, 0);
    ZoomFit();
    CCadDrawing* outline = m_pProject ? m_pProject->GetOutlineDrawing() : nullptr;
    VERTEX sn, st, tn, tt;
    if (outline && outline->curves && outline->curves->GetOutlineEndPoints(&sn, &st, &tn, &tt))
    {
        // The insertion point can only slide level with the side nose, between the two ends of the
        // side outline: y has one allowed value and x runs from the smaller to the larger end.
        // Without an outline the cursor is not limited here.
        m_bLimitX = m_bLimitY = 1;
        m_dMinX = std::min(sn.x, st.x);
        m_dMaxX = std::max(sn.x, st.x);
        m_dMinY = m_dMaxY = sn.y;
    }
    SetStatusTextId(64148);
}

void CChildViewOrdinate::StartAddSmoothPoint()
{
    ResetCommand(false, false, false);
    m_nOperation = kOpAddSmooth;
    m_nClickState = kStepAddPoint;
    SetStatusTextId(64427);
}

void CChildViewOrdinate::StartAddCornerPoint()
{
    ResetCommand(false, false, false);
    m_nOperation = kOpAddCorner;
    m_nClickState = kStepAddPoint;
    SetStatusTextId(64428);
}

void CChildViewOrdinate::StartDeletePoint()
{
    ResetCommand(false, false, false);
    m_nOperation = kOpDeletePoint;
    m_nClickState = kStepDeletePoint;
    SetStatusTextId(64106);
    // Only the spline control points stay clickable.
    if (CCadDrawing* d = GetDrawing(); d && d->curves)
    {
        // Ids are gathered first and removed afterwards, so the drawing's list does not change
        // while it is being walked. Entities with a negative owner stay.
        std::vector<int> gone;
        for (CCadObject* o : *d->curves)
            if ((o->type == CAD_OBJ_POINT || o->type == CAD_OBJ_LINE) && o->links[kRole] != 17 &&
                o->links[kRole] != 18 && o->links[kOwner] >= 0)
                gone.push_back(o->id);
        for (int id : gone)
            d->curves->RemoveById(id);
    }
    viewport()->update();
}

// Gives the former named by m_nControlPointFormer and the current point in its coordinates, with x
// mirrored: a cursor at (30, 12) becomes (-30, 12). Both outputs are written only on success.
bool CChildViewOrdinate::ControlPointTarget(COrdinata** former, VERTEX* local)
{
    CCadDrawing* d = GetDrawing();
    COrdinata* f = m_pProject ? m_pProject->Formers.GetAt(m_nControlPointFormer) : nullptr;
    if (!f || !d || !d->curves)
        return false;
    // The shape is not used for the coordinates; it only shows that this former is drawn in the
    // current view. Without it the click does nothing.
    const CCadObject* shape = nullptr;
    for (CCadObject* o : *d->curves)
        if (!o->IsErased() && (o->type == CAD_OBJ_POLYLINE || o->type == CAD_OBJ_SMART_SHAPE) &&
            o->links[kOwner] == f->Id)
        {
            shape = o;
            break;
        }
    if (!shape)
        return false;
    // The former view draws the former about its own origin.
    const VERTEX origin{};
    *former = f;
    local->x = -(m_ptCurrent.x - origin.x);
    local->y = m_ptCurrent.y - origin.y;
    return true;
}

void CChildViewOrdinate::AddControlPoint()
{
    COrdinata* f = nullptr;
    VERTEX local{};
    if (!ControlPointTarget(&f, &local))
        return;
    // The side is chosen from the cursor's own x, not from the mirrored one: a click at x = 30
    // goes to Upper although local.x is -30. Exactly 0 counts as Lower.
    CControlPoints& list = m_ptCurrent.x > 0 ? f->Upper : f->Lower;
    // The list refuses with its own message; the command keeps waiting.
    if (list.FindInsertIndex(local.x, local.y) < 0)
        return;
    // Recorded after the insert test and before the change, so a refused point leaves no undo step
    // and an accepted one can be taken back.
    m_pProject->PushFormersUndo();
    if (m_nOperation == kOpAddSmooth)
        list.InsertThroughPoint(local);
    else
        list.InsertTangentPoint(local);
    AskSelect(m_nControlPointFormer);
    ResetCommand(false, true, true);
}

void CChildViewOrdinate::DeleteControlPoint()
{
    COrdinata* f = nullptr;
    VERTEX local{};
    if (!ControlPointTarget(&f, &local))
        return;
    // Two screen pixels turned into drawing units, so the reach on screen stays the same at any
    // zoom. The absolute value keeps the radius positive whatever the sign of the mapping.
    const double tolerance = m_mapping.PixelsToLength(2);
    CControlPoints* list = nullptr;
    // Upper is searched first, so it wins when a point of each list lies within reach.
    if (f->Upper.FindPointNear(local.x, local.y, std::fabs(tolerance)) >= 0)
        list = &f->Upper;
    else if (f->Lower.FindPointNear(local.x, local.y, std::fabs(tolerance)) >= 0)
        list = &f->Lower;
    if (!list)
    {
        // Returning without a reset leaves the delete command armed, so the user can click again.
        AfxMessageBox(64430, MB_ICONINFORMATION);
        return;
    }
    m_pProject->PushFormersUndo();
    list->DeleteNear(local.x, local.y, std::fabs(tolerance));
    AskSelect(m_nControlPointFormer);
    ResetCommand(false, true, true);
}

void CChildViewOrdinate::TrovaCosaHoCliccato(QPoint)
{
    try
    {
        m_bPressedOnce = 1;
        // While an operation runs, the press must not pick a new grip. With the hit state at 0 the
        // click goes to the operation's own step.
        if (m_nOperation != 0)
        {
            m_nHitState = 0;
            return;
        }
        ClearHits();
        CCadDrawing* d = GetDrawing();
        if (!d || !d->curves)
            return;
        // Grips, segments and radii are all collected, but handles are plain points, so segments
        // and radii are dropped again below and only a grip can set the hit state to 2.
        d->curves->CollectGrips(m_ptCurrent.x, m_ptCurrent.y, GripTolerance(), &m_gripIds, &m_gripIndices,
                                &m_segmentIds, &m_segmentIndices, &m_radiusIds, &m_radiusIndices, nullptr,
                                nullptr, GetDC());
        // Only the last hit counts.
        while (m_gripIds.GetSize() > 1)
        {
            m_gripIds.RemoveAt(0);
            m_gripIndices.RemoveAt(0);
        }
        m_segmentIds.RemoveAll();
        m_segmentIndices.RemoveAll();
        m_radiusIds.RemoveAll();
        m_radiusIndices.RemoveAll();
        if (m_gripIds.GetSize() > 0)
            m_nHitState = 2;
    }
    catch (const std::exception& e)
    {
        Report("TrovaCosaHoCliccato", e);
    }
}

void CChildViewOrdinate::SnapToGrip(QPoint point)
{
    // Running operations use the raw cursor position without snapping, so a dragged handle is not
    // pulled onto other grips. Deleting is the exception, as it has to land on an existing control
    // point.
    if (m_nOperation != 0 && m_nClickState != kStepDeletePoint)
    {
        ClientToWorld(point.x(), point.y(), &m_ptCurrent.x, &m_ptCurrent.y);
        m_bHover = 0;
        return;
    }
    CShapeEditorWnd::SnapToGrip(point);
    CCadDrawing* d = GetDrawing();
    // The number of the former is shown only on the outline drawing, where several formers can be
    // under the cursor.
    if (m_pOwnDrawing || !m_bHover || !m_pProject || !d || !d->curves)
        return;
    CDWordArray ids, indices;
    d->curves->CollectGrips(m_ptCurrent.x, m_ptCurrent.y, GripTolerance(), &ids, &indices, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, GetDC());
    if (ids.GetSize() == 0)
        return;
    const CCadObject* o = d->curves->FindById(static_cast<int>(ids[ids.GetSize() - 1]));
    if (!o || o->type != CAD_OBJ_POINT || o->links[kOwner] < 0)
        return;
    const int index = m_pProject->Formers.FindIndexById(o->links[kOwner]);
    // Formers are counted from 1 for the user, so index 0 shows as 1.
    if (index >= 0)
        m_strBalloon = FormatString(LoadResString(64149).GetString(), index + 1);
}

// std::clamp needs its lower bound not to exceed the upper one. An inverted range therefore
// shrinks to its minimum: with 10 and 4 each value becomes 10.
void CChildViewOrdinate::ClampToLimits(VERTEX* p) const
{
    if (m_bLimitX)
        p->x = std::clamp(p->x, m_dMinX, std::max(m_dMinX, m_dMaxX));
    if (m_bLimitY)
        p->y = std::clamp(p->y, m_dMinY, std::max(m_dMinY, m_dMaxY));
}

void CChildViewOrdinate::TrackMouse(QPoint point, UINT flags)
{
    try
    {
        // Emptied before snapping, because SnapToGrip and the branches below fill it again only
        // when they have something to show.
        m_strBalloon.Empty();
        SnapToGrip(point);
        ClampToLimits(&m_ptCurrent);
        if (m_nClickState == kStepMeasureSecond)
        {
            VERTEX second = m_ptCurrent;
            // Shift locks the measured line to the axis with the larger distance, vertical on a
            // tie. From (0, 0) a cursor at (30, 10) measures to (30, 0). ProcessClick repeats the
            // rule so the final text matches the preview.
            if (flags & kMkShift)
            {
                if (std::fabs(second.y - m_ptFirst.y) >= std::fabs(second.x - m_ptFirst.x))
                    second.x = m_ptFirst.x;
                else
                    second.y = m_ptFirst.y;
            }
            m_ptSecond = second;
            m_pRubberBand->SetLine(m_ptFirst, second, 1);
            m_strBalloon = FormatMeasure(m_ptFirst, second);
            SetStatusText(LoadResString(64126) + m_strBalloon);
        }
        else if (m_nClickState == kStepDragging)
            Preview();
        else if (m_bPressedOnce && m_bPressed && (flags & kMkLButton))
        {
            const QPoint d = m_ptPanAnchor - point;
            // Movements up to 4 pixels do not scroll, so a slightly shaky click is not taken for a
            // pan. The anchor then moves along, which makes each scroll relative to the last one.
            if (std::abs(d.x()) > 4 || std::abs(d.y()) > 4)
            {
                const QPoint pos = GetScrollPosition();
                ScrollToPos(pos.x() + d.x(), pos.y() + d.y(), false);
                m_bPanned = 1;
                m_ptPanAnchor = point;
            }
        }
        // Runs after Preview, which can shift m_ptCurrent onto the slanted side through
        // ApplyHandleDrag; the picked point is then dragged to that corrected place.
        if (m_bPressedOnce && m_nHitState == 2 && m_gripIds.GetSize() > 0)
        {
            CCadDrawing* d = GetDrawing();
            if (CCadObject* o =
                    d && d->curves ? d->curves->FindById(static_cast<int>(m_gripIds[0])) : nullptr)
            {
                o->DragGrip(m_ptCurrent.x, m_ptCurrent.y, static_cast<int>(m_gripIndices[0]), -1, GetDC(),
                            nullptr, nullptr, nullptr, nullptr, nullptr);
                o->Select(TRUE, 1);
            }
        }
        UpdateBalloons();
        viewport()->repaint();
    }
    catch (const std::exception& e)
    {
        Report("OnMouseMove", e);
        // An error in the middle of a drag ends the command, and the formers are drawn anew from
        // their stored values.
        AbortCommand();
    }
}

void CChildViewOrdinate::ProcessClick(QPoint point, UINT flags)
{
    // The click is limited the same way as the moves, so what is dropped or inserted is what was
    // shown.
    ClampToLimits(&m_ptCurrent);
    switch (m_nClickState)
    {
    case kStepMeasureFirst:
        m_ptFirst = m_ptCurrent;
        m_nClickState = kStepMeasureSecond;
        SetStatusTextId(64126);
        break;
    case kStepMeasureSecond:
    {
        VERTEX second = m_ptCurrent;
        if (flags & kMkShift)
        {
            if (std::fabs(second.y - m_ptFirst.y) >= std::fabs(second.x - m_ptFirst.x))
                second.x = m_ptFirst.x;
            else
                second.y = m_ptFirst.y;
        }
        const CString text = FormatMeasure(m_ptFirst, second);
        // The measure ends without ResetCommand, so the result set below stays in the status line.
        m_nClickState = 0;
        m_nOperation = 0;
        m_pRubberBand->Clear(FALSE, FALSE);
        SetStatusText(text);
        viewport()->repaint();
        break;
    }
    case kStepDragging:
        DropHandle();
        break;
    case kStepInsert:
        InsertFormer();
        break;
    case kStepAddPoint:
        AddControlPoint();
        break;
    case kStepDeletePoint:
        DeleteControlPoint();
        break;
    default:
        if (m_nOperation == 0 && m_nHitState == 2)
            PickHandle();
    }
    // Shows the new state at once, for example the first preview right after a handle was picked,
    // without waiting for the next mouse move.
    TrackMouse(point, flags);
}

void CChildViewOrdinate::InsertFormer()
{
    if (!m_pProject)
        return;
    double xN, yN, yT;
    Nose(&xN, &yN, &yT);
    // An insert that cannot happen (fewer than two formers) records no step.
    int index = -1;
    if (m_pProject->Formers.GetSize() >= 2)
    {
        m_pProject->PushFormersUndo();
        // The position is passed as a distance from the nose, not as a drawing coordinate: with
        // the nose at 20, a click at x = 320 inserts at 300.
        index = m_pProject->Formers.AddAtPosition(m_ptCurrent.x - xN);
    }
    AskSelect(index);
    ResetCommand(false, true, true);
}

// Sets the range in which the picked handle may move, from the former's current sizes. It needs
// m_ptReference for the kinds from 10 on, so PickHandle fills that first. ApplyHandleDrag clamps
// to the same range, which keeps its fractions within bounds.
void CChildViewOrdinate::SetLimits(const CCadObject& handle, const COrdinata& f)
{
    const int k = handle.links[kRole];
    double xN, yN, yT;
    Nose(&xN, &yN, &yT);
    const double topH = f.YUpperMM, botH = f.YLowerMM, hw = f.HalfWidthMM;
    const double thw = f.HalfWidthUpperMM, bhw = f.HalfWidthLowerMM;
    const double x0 = m_ptReference.x, y0 = m_ptReference.y;
    const bool elliptic = f.TipoOrdinata != 0;
    VERTEX at{};
    PointOf(&handle, &at);
    m_bLimitX = m_bLimitY = 1;
    auto fixX = [this](double x) { m_dMinX = m_dMaxX = x; };
    auto fixY = [this](double y) { m_dMinY = m_dMaxY = y; };
    if (k < 0)
    {
        double lo, hi;
        GetFormerPositionLimits(*m_pProject, f.Id, &lo, &hi);
        // The former moves only between its neighbours, and its handle keeps its height.
        Between(xN + lo, xN + hi, &m_dMinX, &m_dMaxX);
        fixY(at.y);
    }
    else if (k <= 3)
    {
        // On the outlines a radius handle only moves vertically at the former's station. Kinds 1
        // and 3 each stop where the other radius begins, so the two together never exceed the
        // former's height.
        fixX(xN + f.PosMM);
        if (elliptic)
            Between(yN + botH, yN + topH, &m_dMinY, &m_dMaxY);
        else if (k == 0)
            Between(yT, yT + thw, &m_dMinY, &m_dMaxY);
        else if (k == 1)
            Between(yN + botH + f.RadiusMM[3], yN + topH, &m_dMinY, &m_dMaxY);
        else if (k == 2)
            Between(yT - bhw, yT, &m_dMinY, &m_dMaxY);
        else
            Between(yN + botH, yN + topH - f.RadiusMM[1], &m_dMinY, &m_dMaxY);
    }
    else if (k >= 10 && k <= 14 && elliptic)
    {
        // An elliptic former has no corner radii; its handle slides up and down at the half width,
        // over the full height.
        fixX(x0 + hw);
        Between(y0 + botH, y0 + topH, &m_dMinY, &m_dMaxY);
    }
    else if (k == 10)
    {
        Between(x0, x0 + thw, &m_dMinX, &m_dMaxX);
        fixY(y0 + topH);
    }
    else if (k == 11)
    {
        // The side may be slanted, so x runs between the half widths at the top and at the bottom.
        // ApplyHandleDrag afterwards puts the point exactly on the side.
        Between(x0 + thw, x0 + bhw, &m_dMinX, &m_dMaxX);
        Between(y0 + botH + f.RadiusMM[3], y0 + topH, &m_dMinY, &m_dMaxY);
    }
    else if (k == 12)
    {
        Between(x0 - bhw, x0, &m_dMinX, &m_dMaxX);
        fixY(y0 + botH);
    }
    else if (k == 13)
    {
        Between(x0 - bhw, x0 - thw, &m_dMinX, &m_dMaxX);
        Between(y0 + botH, y0 + topH - f.RadiusMM[1], &m_dMinY, &m_dMaxY);
    }
    else if (k == 15 || k == 16)
    {
        // The slant stays within 60 degrees either way, and stops earlier where the top or bottom
        // width would shrink to nothing. With a half width of 50 and a top at 100, the lowest
        // angle is atan(-0.5), about -26.6 degrees; with the top at 20 it would be -68.2, so -60
        // holds.
        double aMin = -60, aMax = 60;
        if (topH > kSmall)
        {
            const double a = std::atan(-hw / topH) * kDegreesPerRadian;
            if (a >= -60)
                aMin = a;
        }
        if (botH < -kSmall)
        {
            const double a = std::atan(-hw / botH) * kDegreesPerRadian;
            if (a <= 60)
                aMax = a;
        }
        const double tMin = std::tan(aMin * kDegree), tMax = std::tan(aMax * kDegree);
        if (k == 15)
        {
            // The angle limits are turned back into x positions of the corner, the reverse of the
            // atan in ApplyHandleDrag. Kind 15 is the top corner on the left, kind 16 the bottom
            // one on the right.
            Between(x0 - (tMax * topH + hw), x0 - (tMin * topH + hw), &m_dMinX, &m_dMaxX);
            fixY(y0 + topH);
        }
        else
        {
            Between(x0 + tMax * botH + hw, x0 + tMin * botH + hw, &m_dMinX, &m_dMaxX);
            fixY(y0 + botH);
        }
    }
    else
        m_bLimitX = m_bLimitY = 0;
}

// Starts a drag from the last grip hit. The order matters: the reference point and the linked ids
// are read first, then the disturbing handles are removed, and the limits are computed before the
// click state lets Preview run.
void CChildViewOrdinate::PickHandle()
{
    CCadDrawing* d = GetDrawing();
    if (!d || !d->curves || !m_pProject || m_gripIds.GetSize() == 0)
        return;
    CGVKCurves& c = *d->curves;
    CCadObject* handle = c.FindById(static_cast<int>(m_gripIds[0]));
    if (!handle || handle->type != CAD_OBJ_POINT)
        return;
    const int kind = handle->links[kRole];
    const int owner = handle->links[kOwner];
    const COrdinata* former = m_pProject->Formers.GetById(owner);
    // Kinds 4 to 9 cannot be picked.
    if (!former || (kind >= 4 && kind <= 9) || kind > 22)
        return;
    m_nShapeId = -1;
    for (CCadObject* o : c)
        if (!o->IsErased() && (o->type == CAD_OBJ_POLYLINE || o->type == CAD_OBJ_SMART_SHAPE) &&
            o->links[kOwner] == owner)
        {
            m_nShapeId = o->id;
            break;
        }
    // The former's origin: the reference handle of the placement view, the drawing's origin
    // in the former view.
    m_ptReference = VERTEX{};
    // Should the linked entity be missing, the reference stays at (0, 0).
    if (kind >= 10 && kind <= 16)
        PointOf(c.FindById(handle->links[kLinkedEntity]), &m_ptReference);
    if (kind >= 17)
        m_nControlPointIndex = handle->links[kPointIndex];
    if (kind >= 19)
        m_nTangentLineId = handle->links[kLinkedEntity];
    // The other handles of the former stay out of the way until the rebuild.
    const short layer = static_cast<short>(c.GetLayers()->FindByName(kControlLines));
    std::vector<int> gone;
    for (CCadObject* o : c)
    {
        // The picked handle is skipped, as SetLimits below and the mouse tracking still need it.
        if (o == handle || o->layer != layer || o->links[kOwner] != owner ||
            (o->type != CAD_OBJ_POINT && o->type != CAD_OBJ_LINE))
            continue;
        const int other = o->links[kRole];
        // A spline point drops only handles with its own point index. Moving or slanting a former
        // drops all its other handles on the layer, a radius drag only those with a role above 16,
        // and a tangent drag none.
        if (kind >= 17 && kind <= 18)
        {
            if (other >= kind + 2 && other <= kind + 4 && o->links[kPointIndex] == m_nControlPointIndex)
                gone.push_back(o->id);
        }
        else if (kind < 17 && (kind < 0 || kind == 15 || kind == 16 || other > 16))
            gone.push_back(o->id);
    }
    for (int id : gone)
        c.RemoveById(id);
    m_nDragFormerId = owner;
    m_nHandleKind = kind;
    m_nOperation = kind < 0     ? kOpPosition
                   : kind <= 3  ? kOpOutlineRadius
                   : kind <= 14 ? kOpFormerRadius
                   : kind <= 16 ? kOpSlant
                   : kind <= 18 ? kOpSplinePoint
                                : kOpSplineTangent;
    SetLimits(*handle, *former);
    m_nClickState = kStepDragging;
}

// Lengths come in as mm and are converted only for display. A length of 254 with a fraction of
// 0.25 reads "254.00 mm - 25.0%", or "10.00 in - 25.0%" in inch mode.
CString CChildViewOrdinate::LengthText(double length, const double* fraction)
{
    const char* unit = "mm";
    if (g_pUnitHelper && g_pUnitHelper->IsInch())
    {
        length *= kInchPerMM;
        unit = "in";
    }
    if (fraction)
        return FormatString("%.2f %s - %.1f%%", length, unit, *fraction * 100.0);
    return FormatString("%.2f %s", length, unit);
}

// Converts the point into the value the picked handle stands for and writes it into the given
// former, which may be the real one or a copy. A point that is not finite changes nothing. For
// kinds 11 and 13 it also moves m_ptCurrent, so it is not free of effects on the view even with a
// copy.
CHandleDragResult CChildViewOrdinate::ApplyHandleDrag(COrdinata& f, VERTEX p)
{
    CHandleDragResult r;
    if (!m_pProject || !Finite(p.x, p.y))
        return r;
    ClampToLimits(&p);
    double xN, yN, yT;
    Nose(&xN, &yN, &yT);
    const double topH = f.YUpperMM, botH = f.YLowerMM, height = topH - botH, hw = f.HalfWidthMM;
    const double thw = f.HalfWidthUpperMM, bhw = f.HalfWidthLowerMM;
    const double x0 = m_ptReference.x, y0 = m_ptReference.y;
    const bool elliptic = f.TipoOrdinata != 0;
    const int k = m_nHandleKind;
    // Stores the radius as a share of the edge it is measured on and shows both forms. With a top
    // half width of 40, a handle 10 from the corner stores 0.25.
    auto radius = [&](int which, double v, double divisor, UINT text)
    {
        f.m_RaggioPerc[which] = Ratio(v, divisor);
        r.text = LoadResString(text) + LengthText(v, &f.m_RaggioPerc[which]);
        r.changed = true;
    };
    // The offset is measured from the reference height and may be negative: with the top at 60 and
    // the bottom at -40, a handle at -20 gives -0.2.
    auto offset = [&](double v)
    {
        f.OffsetYPuntoRaccordoPerc = Ratio(v, height);
        r.text = LoadResString(64146) + LengthText(v, nullptr);
        r.changed = true;
    };
    switch (m_nOperation)
    {
    case kOpPosition:
        f.PosPerc = Ratio(p.x - xN, m_pProject->LunghezzaMM);
        r.text = LoadResString(64141) + LengthText(p.x - xN, &f.PosPerc);
        r.changed = true;
        break;
    case kOpOutlineRadius:
        if (elliptic)
            offset(p.y - yN);
        else if (k == 0)
            radius(0, yT + thw - p.y, thw, 64142);
        else if (k == 1)
            radius(1, yN + topH - p.y, height, 64143);
        else if (k == 2)
            radius(2, p.y - (yT - bhw), bhw, 64144);
        else if (k == 3)
            radius(3, p.y - (yN + botH), height, 64145);
        break;
    case kOpFormerRadius:
    {
        const double t = std::tan(f.SlantAngle * kDegree);
        if (elliptic)
            offset(p.y - y0);
        else if (k == 10)
            radius(0, x0 + thw - p.x, thw, 64142);
        else if (k == 11)
        {
            radius(1, y0 + topH - p.y, height, 64143);
            // The radius follows from y alone; x is then computed so the handle stays on the
            // slanted side. At a share of 0 it sits at the top half width.
            m_ptCurrent.x = x0 + thw - t * f.m_RaggioPerc[1] * height;
            m_ptCurrent.y = y0 + topH - f.m_RaggioPerc[1] * height;
        }
        else if (k == 12)
            radius(2, p.x - (x0 - bhw), bhw, 64144);
        else if (k == 13)
        {
            radius(3, p.y - (y0 + botH), height, 64145);
            m_ptCurrent.x = x0 - bhw - t * f.m_RaggioPerc[3] * height;
            m_ptCurrent.y = y0 + botH + f.m_RaggioPerc[3] * height;
        }
        break;
    }
    case kOpSlant:
        if (elliptic)
            break;
        // Without any height above or below the reference the angle is undefined, so the drag
        // leaves the former unchanged.
        if (k == 15 && topH > kSmall)
            f.SlantAngle = std::atan((x0 - hw - p.x) / topH) * kDegreesPerRadian;
        else if (k == 16 && botH < -kSmall)
            f.SlantAngle = std::atan((p.x - x0 - hw) / botH) * kDegreesPerRadian;
        else
            break;
        r.text = FormatString(LoadResString(64147).GetString(), f.SlantAngle);
        r.changed = true;
        break;
    case kOpSplinePoint:
        if (!elliptic)
            r.changed = (k == 17 ? f.Upper : f.Lower).MovePoint(m_nControlPointIndex, p.x - x0, p.y - y0);
        break;
    case kOpSplineTangent:
    {
        if (elliptic)
            break;
        CControlPoints& list = k <= 20 ? f.Upper : f.Lower;
        const double lx = -(p.x - x0), ly = p.y - y0;
        r.changed = (k == 19 || k == 21) ? list.SetStartHandle(m_nControlPointIndex, lx, ly)
                                         : list.SetEndHandle(m_nControlPointIndex, lx, ly);
        break;
    }
    default:
        break;
    }
    return r;
}

// Tries the drag on the real former, because the shape is built from it within the list, and then
// restores it. No undo step is recorded here.
void CChildViewOrdinate::Preview()
{
    if (!m_pProject)
        return;
    COrdinate& list = m_pProject->Formers;
    COrdinata* former = list.GetById(m_nDragFormerId);
    CCadDrawing* d = GetDrawing();
    if (!former || !d || !d->curves)
        return;
    const int index = list.FindIndexById(m_nDragFormerId);
    COrdinata saved;
    saved = *former;
    CHandleDragResult r;
    CCadObject* shape = d->curves->FindById(m_nShapeId);
    if (m_bDraggingPreview && shape)
    {
        // Where the drawing's copy of the shape stands against the former's own.
        CRectD before, own;
        shape->GetExtents(&before);
        former->Shape.GetExtents(&own);
        const double oldPos = former->PosMM;
        r = ApplyHandleDrag(*former, m_ptCurrent);
        // Derived values such as PosMM have to match the trial before the shape is built; the
        // second call below brings them back to the restored former.
        list.Recompute(index, TRUE);
        if (former->CreateShape(*m_pProject) && former->Shape.curve && Finite(before) && Finite(own))
        {
            // The entity keeps its own identity when the new geometry is copied in. The next mouse
            // move finds it again by m_nShapeId, and other lookups go by its owner link.
            const short layer = shape->layer, color = shape->color;
            const std::int32_t owner = shape->links[kOwner];
            const int penWidth = shape->penWidth;
            const int id = shape->id;
            shape->Copy(former->Shape);
            shape->id = id;
            shape->layer = layer;
            shape->color = color;
            shape->links[kOwner] = owner;
            shape->penWidth = penWidth;
            shape->Move(before.left - own.left + former->PosMM - oldPos, before.top - own.top);
        }
        *former = saved;
        list.Recompute(index, TRUE);
    }
    else
    {
        // With live redraw off, or without a shape, the drag works on a copy and only the text is
        // shown.
        COrdinata copy;
        copy = *former;
        r = ApplyHandleDrag(copy, m_ptCurrent);
    }
    m_strBalloon =
        m_pOwnDrawing ? r.text : FormatString(LoadResString(64140).GetString(), index + 1) + r.text;
}

void CChildViewOrdinate::DropHandle()
{
    COrdinata* former = m_pProject ? m_pProject->Formers.GetById(m_nDragFormerId) : nullptr;
    if (!former)
    {
        ResetCommand(false, true, true);
        return;
    }
    // The undo step must hold the old values, so it is recorded before the drag is applied.
    m_pProject->PushFormersUndo();
    ApplyHandleDrag(*former, m_ptCurrent);
    const int index = m_pProject->Formers.FindIndexById(m_nDragFormerId);
    m_nFormerToSelect = index;
    if (m_notify)
        m_notify(kMsgGripDragEnded);
    ResetCommand(false, true, true);
}
