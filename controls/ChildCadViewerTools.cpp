// The tools of the drawing preview: measuring, the control points the owner sets, their
// snapping, dragging and drawing.
#include "controls/ChildCadViewer.h"
#include "controls/ControlBeep.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/StringTable.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegPerRad = 57.29577951308232;
constexpr double kRadPerDeg = 0.017453292519943295;
constexpr double kInchPerMM = 0.03937007874015748;

double Distance(const CViewerPoint& a, const CViewerPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}
} // namespace

// Does nothing when the owner has installed no handler. The drop code writes its results and
// clears m_nDragPoint before calling this, so a handler can read them or set up a new control at
// once.
void CChildCadViewer::Notify(UINT message)
{
    if (m_notify)
        m_notify(message);
}

// ---- setting the control ----

void CChildCadViewer::ClearControlPoint()
{
    // These limits stand for "no range". Adding a drawing origin of ordinary size to 1e20 leaves
    // it unchanged in a double, so a setter may shift them like real limits. The angle limits are
    // not reset here because SetRotatePoint overwrites both. Redrawing is left to the caller.
    m_dXMin = m_dYMin = -1e20;
    m_dXMax = m_dYMax = 1e20;
    m_bLockY = m_bLockX = m_bAlongSegment = m_bFixedFirst = m_bSymmetric = FALSE;
    m_nControlMode = 0;
    m_nHotPoint = m_nDragPoint = 0;
}

// Points and limits arrive relative to the owner's origin and are stored in drawing coordinates by
// adding m_ptOrigin. With an origin of 1000 and an x range of 0 to 50, the point may move between
// 1000 and 1050.
void CChildCadViewer::SetMovePoint(double x, double y, BOOL lockY, BOOL lockX, double xMin, double xMax,
                                   double yMin, double yMax)
{
    // Must come first: it resets the mode, locks and ranges that the lines below fill in, and it
    // ends a drag still running on the previous control.
    ClearControlPoint();
    m_pt1 = CViewerPoint{x + m_ptOrigin.x, y + m_ptOrigin.y, {}};
    m_bLockY = lockY;
    m_bLockX = lockX;
    m_dXMin = xMin + m_ptOrigin.x;
    m_dXMax = xMax + m_ptOrigin.x;
    m_dYMin = yMin + m_ptOrigin.y;
    m_dYMax = yMax + m_ptOrigin.y;
    m_nControlMode = 1;
    // The saved copy is the last accepted position. ResetInteraction goes back to it, and a drop
    // replaces it.
    m_pt1Saved = m_pt1;
    Redraw();
}

// Angles come in degrees and are kept in radians. The angle and its two limits are turns measured
// from startAngle, not absolute directions: start 30 and angle 45 put the handle at 75 degrees.
// The reverse flag changes only the sign of the value shown in the prompt.
void CChildCadViewer::SetRotatePoint(double cx, double cy, double startAngle, double angle, BOOL reverse,
                                     BOOL fixedCentre, double minAngle, double maxAngle)
{
    ClearControlPoint();
    m_pt1 = CViewerPoint{cx + m_ptOrigin.x, cy + m_ptOrigin.y, {}};
    m_dStartAngle = startAngle * kRadPerDeg;
    m_dAngle = m_dAngleSaved = angle * kRadPerDeg;
    m_bReverseAngle = reverse;
    m_bFixedCentre = fixedCentre;
    m_dAngleMin = minAngle * kRadPerDeg;
    m_dAngleMax = maxAngle * kRadPerDeg;
    m_nControlMode = 2;
    m_pt1Saved = m_pt1;
    Redraw();
}

void CChildCadViewer::SetSegmentFixedDirection(double x1, double y1, double x2, double y2, BOOL fixedFirst,
                                               BOOL symmetric, double xMin, double xMax, double yMin,
                                               double yMax)
{
    // Sets up everything the two segment modes share. It also clears m_bAlongSegment, so the flag
    // has to be set after this call.
    SetSegmentFree(x1, y1, x2, y2, FALSE, FALSE, fixedFirst, symmetric, xMin, xMax, yMin, yMax);
    m_bAlongSegment = TRUE;
    // A segment no longer than the tolerance has no usable direction. It then behaves like a free
    // segment instead of sliding along an arbitrary line.
    if (Distance(m_pt1, m_pt2) > g_Opzioni.m_dTollUnits)
        m_dSegmentAngle = std::atan2(m_pt2.y - m_pt1.y, m_pt2.x - m_pt1.x);
    else
        m_bAlongSegment = FALSE;
    Redraw();
}

void CChildCadViewer::SetSegmentFree(double x1, double y1, double x2, double y2, BOOL lockY, BOOL lockX,
                                     BOOL fixedFirst, BOOL symmetric, double xMin, double xMax, double yMin,
                                     double yMax)
{
    ClearControlPoint();
    m_pt1 = CViewerPoint{x1 + m_ptOrigin.x, y1 + m_ptOrigin.y, {}};
    m_pt2 = CViewerPoint{x2 + m_ptOrigin.x, y2 + m_ptOrigin.y, {}};
    m_bLockY = lockY;
    m_bLockX = lockX;
    m_bFixedFirst = fixedFirst;
    // Symmetric dragging moves both ends about the midpoint, which contradicts a fixed first end,
    // so the fixed end wins.
    m_bSymmetric = symmetric && !fixedFirst;
    m_dXMin = xMin + m_ptOrigin.x;
    m_dXMax = xMax + m_ptOrigin.x;
    m_dYMin = yMin + m_ptOrigin.y;
    m_dYMax = yMax + m_ptOrigin.y;
    m_pt1Saved = m_pt1;
    m_pt2Saved = m_pt2;
    // The midpoint stays as it was during a drag. It is the centre for mirroring the other end and
    // for the radial snap, and is recomputed only when an end is dropped.
    m_ptMid = CViewerPoint{(m_pt1.x + m_pt2.x) / 2, (m_pt1.y + m_pt2.y) / 2, {}};
    m_dSegmentAngle = std::atan2(m_pt2.y - m_pt1.y, m_pt2.x - m_pt1.x);
    m_nControlMode = 3;
    Redraw();
}

// Abandons a measurement or drag and returns the control to its last accepted position. The
// control itself, with its mode, locks and limits, stays in place.
void CChildCadViewer::ResetInteraction()
{
    m_nMeasureState = 0;
    m_bMeasureLine = false;
    m_dAngle = m_dAngleSaved;
    m_pt1 = m_pt1Saved;
    m_pt2 = m_pt2Saved;
    m_nHotPoint = m_nDragPoint = 0;
    m_messageTimer.stop();
    m_strMessage.Empty();
    Redraw();
}

// ---- snapping ----

CViewerPoint CChildCadViewer::SnapCursor(double wx, double wy, bool shift)
{
    CViewerPoint p{wx, wy, {}};
    // Keeps the larger of the two offsets and drops the other. From (0, 0) a cursor at (30, 12)
    // becomes (30, 0), while (12, 30) becomes (0, 30). Equal offsets give a vertical line.
    auto ortho = [&p](const CViewerPoint& from)
    {
        if (std::fabs(p.y - from.y) < std::fabs(p.x - from.x))
            p.y = from.y;
        else
            p.x = from.x;
    };
    // Points at the live end being dragged, whose current coordinate the axis locks hold on to. It
    // is null while nothing is dragged.
    const CViewerPoint* dragged = m_nDragPoint == 1 ? &m_pt1 : m_nDragPoint == 2 ? &m_pt2 : nullptr;
    if (!m_nDragPoint)
    {
        // With no drag running, the control's ranges, locks and radial steps do not apply. Shift
        // only straightens a measurement whose first point is already set.
        if (shift && m_nMeasureState == 1)
            ortho(m_ptMeasureStart);
        return p;
    }
    if (m_nControlMode == 1 || m_nControlMode == 3)
    {
        // std::clamp needs its lower bound first, so the limits are sorted here and the owner may
        // pass them in either order. The rotation modes are left out because their limits are
        // angles, applied in OnMouseMove.
        p.x = std::clamp(p.x, std::min(m_dXMin, m_dXMax), std::max(m_dXMin, m_dXMax));
        p.y = std::clamp(p.y, std::min(m_dYMin, m_dYMax), std::max(m_dYMin, m_dYMax));
    }
    // The constraints exclude each other in this order: axis lock, segment direction, then Shift.
    // Shift therefore cannot pull a point off a locked axis or off the segment's line.
    if (dragged && m_bLockY)
        p.y = dragged->y;
    else if (dragged && m_bLockX)
        p.x = dragged->x;
    else if (m_bAlongSegment && m_nControlMode == 3)
    {
        // The foot of the perpendicular from the cursor on the segment's line.
        const double ux = std::cos(m_dSegmentAngle), uy = std::sin(m_dSegmentAngle);
        // Signed distance along the unit direction. The line is anchored at the saved first point
        // because m_pt1 itself may be moving. For direction 0 and saved point (10, 20), a cursor
        // at (35, 27) gives t = 25 and lands on (35, 20).
        const double t = (p.x - m_pt1Saved.x) * ux + (p.y - m_pt1Saved.y) * uy;
        p.x = m_pt1Saved.x + t * ux;
        p.y = m_pt1Saved.y + t * uy;
    }
    else if (dragged && shift)
        ortho(*dragged);
    if (m_bRadialSnap && m_nControlMode == 3 && dragged)
    {
        // The length is measured from the end that stays put, or from the midpoint in a symmetric
        // drag. There half the step is used, because each end covers half the length and the whole
        // segment should still change by full steps.
        const CViewerPoint& base = m_bSymmetric ? m_ptMid : (m_nDragPoint == 1 ? m_pt2Saved : m_pt1Saved);
        const double step = m_bSymmetric ? s_dRadialSnapStepMM / 2 : s_dRadialSnapStepMM;
        const double d = Distance(p, base);
        // Without these tests a zero step, or a cursor exactly on the base, would divide by zero
        // below.
        if (step > 0 && d > 0 && std::isfinite(d))
        {
            // Rounds to the nearest whole step. With step 5, a distance of 12.4 gives 2 and a
            // length of 10, while 12.6 gives 3 and a length of 15. The direction from the base is
            // kept.
            const double n = static_cast<int>(d / step + 0.5);
            p.x = base.x + (p.x - base.x) / d * n * step;
            p.y = base.y + (p.y - base.y) / d * n * step;
        }
    }
    return p;
}

bool CChildCadViewer::NearPixel(const CViewerPoint& p, double wx, double wy) const
{
    // The tolerance is fixed in pixels and converted at the current zoom, so a point is equally
    // easy to hit at any scale. The tiny addition keeps rounding from rejecting a point exactly on
    // the edge.
    return std::hypot(p.x - wx, p.y - wy) <= PixelsToWorld(kPickPixels) + 1e-12;
}

// Places the start-direction handle a constant 100 pixels from the centre. Its world position
// depends on the zoom, so it is recomputed before each use instead of being stored once.
// DrawControlPoints uses the same 100 pixels for the marks.
void CChildCadViewer::UpdateHandle()
{
    const double r = PixelsToWorld(100);
    m_ptHandle =
        CViewerPoint{m_pt1.x + r * std::cos(m_dStartAngle), m_pt1.y + r * std::sin(m_dStartAngle), {}};
}

// Call this after m_ptCursor has been set. A hit moves m_ptCursor onto the control point, so the
// drag and drop code that follows works with the exact point and not with a cursor a few pixels
// away.
void CChildCadViewer::UpdateHotPoint(bool beepOnChange)
{
    const int previous = m_nHotPoint;
    m_nHotPoint = 0;
    // The position is copied first, so each test compares with the cursor as it came in.
    const double cx = m_ptCursor.x, cy = m_ptCursor.y;
    CViewerPoint at;
    // A later hit replaces an earlier one, so the order of the calls below sets the priority. It
    // agrees with the order in which OnLButtonUp picks a point.
    auto test = [&](const CViewerPoint& p, int id)
    {
        if (NearPixel(p, cx, cy))
        {
            m_nHotPoint = id;
            at = p;
        }
    };
    UpdateHandle();
    const double r = PixelsToWorld(100);
    // The handle at the last accepted angle, not at the angle being dragged. During a rotation it
    // acts as a magnet back to the old position.
    const CViewerPoint current{m_pt1.x + r * std::cos(m_dStartAngle + m_dAngleSaved),
                               m_pt1.y + r * std::sin(m_dStartAngle + m_dAngleSaved),
                               {}};
    switch (m_nControlMode)
    {
    case 1:
        if (!m_nDragPoint)
            test(m_pt1, 1);
        break;
    case 2:
        if (!m_nDragPoint && !m_bFixedCentre)
            test(m_pt1, 1);
        test(current, 2);
        // The start direction attracts the cursor only during a rotation, which makes returning to
        // a zero turn exact. When the saved angle is zero both handles coincide, and skipping this
        // test after a hit on 2 keeps the hot point from switching to 3.
        if (m_nDragPoint == 2 && previous != 2)
            test(m_ptHandle, 3);
        break;
    case 3:
        if (!m_nDragPoint)
        {
            test(m_pt2, 2);
            if (!m_bFixedFirst)
                test(m_pt1, 1);
        }
        break;
    default:
        break;
    }
    if (m_nHotPoint)
    {
        m_ptCursor.x = at.x;
        m_ptCursor.y = at.y;
        // Beeps once on entering a point or changing to another, not on each mouse move within it.
        if (beepOnChange && m_nHotPoint != previous)
            ControlBeep();
    }
}

// ---- mouse ----

void CChildCadViewer::OnLButtonDown(QPoint pt)
{
    // Pressing only prepares a click. Whether it picks, drops or measures is decided on release,
    // once it is known that no pan took place.
    m_bArmed = true;
    m_bPanned = false;
    m_bDoubleClicked = false;
    m_ptLastPan = pt;
}

// Either pans the view or updates the tools, never both in one call. A control is dragged without
// holding the button: one click picks it up, moves carry it, and the next click drops it.
void CChildCadViewer::OnMouseMove(QPoint pt, bool leftDown, bool shift)
{
    m_ptCursorPixel = pt;
    if (m_bTakeFocus)
        TakeFocusFromPeers();
    const bool crosshair = s_bShowCadCursor && m_bHasObjects && !m_bStatic;
    viewport()->setCursor(crosshair ? Qt::BlankCursor : Qt::ArrowCursor);
    if (leftDown && m_bArmed && !m_bStatic)
    {
        // The distance is counted from the last pan step, so slow movement adds up until it
        // exceeds 4 pixels. Smaller jitter still leaves the press a click.
        const QPoint d = pt - m_ptLastPan;
        if (std::abs(d.x()) > 4 || std::abs(d.y()) > 4)
        {
            const QPoint pos = GetScrollPosition();
            // The scroll position moves against the mouse so that the drawing follows it: dragging
            // 10 pixels right lowers x by 10.
            SetScrollPosition(pos.x() - d.x(), pos.y() - d.y(), true);
            m_bPanned = true;
            m_ptLastPan = pt;
            Redraw();
            return;
        }
    }
    if (m_bStatic || !m_bHasObjects)
        return;
    double wx, wy;
    ClientToWorld(pt.x(), pt.y(), &wx, &wy);
    // Snapping must run before the hot point test, which may then replace the result with a
    // control point. The drag below reads the final m_ptCursor.
    m_ptCursor = SnapCursor(wx, wy, shift);
    UpdateHotPoint(true);
    if (m_nDragPoint > 0)
    {
        switch (m_nControlMode)
        {
        case 1:
            m_pt1.x = m_ptCursor.x;
            m_pt1.y = m_ptCursor.y;
            break;
        case 2:
            if (m_nDragPoint == 1)
            {
                m_pt1.x = m_ptCursor.x;
                m_pt1.y = m_ptCursor.y;
            }
            else
            {
                double a = std::atan2(m_ptCursor.y - m_pt1.y, m_ptCursor.x - m_pt1.x);
                // atan2 returns -180 to 180 degrees, so the angle is brought within half a turn of
                // the start direction before subtracting. With a start of 170 and the cursor at
                // -170, a becomes 190 and the turn is 20 instead of -340.
                while (a < m_dStartAngle - kPi)
                    a += 2 * kPi;
                while (a > m_dStartAngle + kPi)
                    a -= 2 * kPi;
                m_dAngle = std::clamp(a - m_dStartAngle, std::min(m_dAngleMin, m_dAngleMax),
                                      std::max(m_dAngleMin, m_dAngleMax));
            }
            break;
        case 3:
        {
            CViewerPoint& moved = m_nDragPoint == 1 ? m_pt1 : m_pt2;
            CViewerPoint& other = m_nDragPoint == 1 ? m_pt2 : m_pt1;
            moved.x = m_ptCursor.x;
            moved.y = m_ptCursor.y;
            if (m_bSymmetric && !m_bFixedFirst)
            {
                // Mirrors the other end through the fixed midpoint: with the midpoint at x = 10,
                // moving one end to 16 puts the other at 4.
                other.x = 2 * m_ptMid.x - moved.x;
                other.y = 2 * m_ptMid.y - moved.y;
            }
            break;
        }
        default:
            break;
        }
    }
    if (m_nMeasureState == 1)
    {
        m_bMeasureLine = true;
        m_ptMeasureEnd = m_ptCursor;
        m_strMessage = MeasureText(m_ptCursor.x - m_ptMeasureStart.x, m_ptCursor.y - m_ptMeasureStart.y);
    }
    viewport()->update();
}

// A completed click does one of three things: picks up a control point, sets a measuring point, or
// drops the point being dragged. A release that ends a pan or a double click does none of them.
void CChildCadViewer::OnLButtonUp(QPoint pt, bool shift)
{
    // The flags are read and then cleared before any return, so an ignored release cannot affect
    // the next click.
    const bool armed = m_bArmed;
    m_bArmed = false;
    const bool counts = armed && !m_bPanned && !m_bDoubleClicked;
    m_bPanned = false;
    m_bDoubleClicked = false;
    if (m_bStatic || !m_pDrawing || !m_bHasObjects || !m_bBackBuffer || !counts)
    {
        viewport()->update();
        return;
    }
    double wx, wy;
    ClientToWorld(pt.x(), pt.y(), &wx, &wy);
    m_ptCursor = SnapCursor(wx, wy, shift);
    UpdateHotPoint(false);
    if (m_nDragPoint == 0)
    {
        UpdateHandle();
        const double r = PixelsToWorld(100);
        const CViewerPoint current{m_pt1.x + r * std::cos(m_dStartAngle + m_dAngleSaved),
                                   m_pt1.y + r * std::sin(m_dStartAngle + m_dAngleSaved),
                                   {}};
        // Hits are tested against the raw click position, because m_ptCursor may already have been
        // straightened by Shift or pulled to a control point.
        int hit = 0;
        switch (m_nControlMode)
        {
        case 1:
            hit = NearPixel(m_pt1, wx, wy) ? 1 : 0;
            break;
        case 2:
            hit = NearPixel(current, wx, wy) ? 2 : (!m_bFixedCentre && NearPixel(m_pt1, wx, wy)) ? 1 : 0;
            break;
        case 3:
            if (m_bFixedFirst)
                hit = NearPixel(m_pt2, wx, wy) ? 2 : 0;
            else
                hit = NearPixel(m_pt1, wx, wy) ? 1 : NearPixel(m_pt2, wx, wy) ? 2 : 0;
            break;
        default:
            break;
        }
        if (hit)
        {
            // Picking a control takes precedence over measuring and discards a measurement already
            // begun. The point starts to follow on the next mouse move.
            m_nDragPoint = hit;
            m_nMeasureState = 0;
            m_bMeasureLine = false;
            m_strMessage.Empty();
            Redraw();
            return;
        }
        // A measuring click.
        if (m_nMeasureState == 0)
        {
            // The first click sets both ends to the same point. The line is not shown until
            // OnMouseMove supplies a real end.
            m_nMeasureState = 1;
            m_ptMeasureStart = m_ptCursor;
            m_ptMeasureEnd = m_ptCursor;
        }
        else
        {
            // The second click ends the measurement. The text from the last move stays in
            // m_strMessage, and the message timer is started for it.
            m_nMeasureState = 0;
            m_bMeasureLine = false;
            StartMessageTimer();
        }
        Redraw();
        return;
    }
    // A drop.
    switch (m_nControlMode)
    {
    case 1:
        m_pt1Saved = m_pt1;
        // Subtracts the origin that SetMovePoint added, so the owner gets the point back in its
        // own coordinates.
        m_ptResult = CViewerPoint{m_ptCursor.x - m_ptOrigin.x, m_ptCursor.y - m_ptOrigin.y, {}};
        m_nDragPoint = 0;
        Notify(kViewerNotifyPoint);
        break;
    case 2:
        if (m_nDragPoint == 2)
        {
            m_dAngleSaved = m_dAngle;
            m_ptResult = m_nHotPoint == 3 ? m_ptHandle : m_ptCursor;
            // The reported angle is the absolute direction from the centre in radians, not the
            // turn from the start direction. DX and DY are magnitudes without sign.
            m_dResultAngle = std::atan2(m_ptResult.y - m_pt1.y, m_ptResult.x - m_pt1.x);
            m_dResultLength = std::hypot(m_ptResult.x - m_pt1.x, m_ptResult.y - m_pt1.y);
            m_dResultDX = std::fabs(m_ptResult.x - m_pt1.x);
            m_dResultDY = std::fabs(m_ptResult.y - m_pt1.y);
            m_nDragPoint = 0;
            Notify(kViewerNotifyControl);
        }
        else
        {
            // Moving the centre is accepted without a message to the owner. Only the rotation
            // handle reports.
            m_pt1Saved = m_pt1;
            m_nDragPoint = 0;
        }
        break;
    case 3:
        m_pt1Saved = m_pt1;
        m_pt2Saved = m_pt2;
        // The next symmetric drag must mirror about the midpoint of the segment as it was dropped.
        m_ptMid = CViewerPoint{(m_pt1.x + m_pt2.x) / 2, (m_pt1.y + m_pt2.y) / 2, {}};
        m_dResultAngle = std::atan2(m_pt2.y - m_pt1.y, m_pt2.x - m_pt1.x);
        m_dResultLength = Distance(m_pt1, m_pt2);
        m_dResultDX = std::fabs(m_pt2.x - m_pt1.x);
        m_dResultDY = std::fabs(m_pt2.y - m_pt1.y);
        m_nDragPoint = 0;
        Notify(kViewerNotifyControl);
        break;
    default:
        m_nDragPoint = 0;
        break;
    }
    Redraw();
}

// Reports the clicked position without snapping. The first click of the pair has already gone
// through OnLButtonUp and may have begun a measurement, which is cancelled here.
void CChildCadViewer::OnLButtonDblClk(QPoint pt)
{
    double wx, wy;
    ClientToWorld(pt.x(), pt.y(), &wx, &wy);
    m_ptResult = CViewerPoint{wx - m_ptOrigin.x, wy - m_ptOrigin.y, {}};
    m_nMeasureState = 0;
    m_bMeasureLine = false;
    // Qt sends one more release after a double click. This flag makes OnLButtonUp ignore it,
    // otherwise it would start a new measurement.
    m_bDoubleClicked = true;
    m_bArmed = true;
    Notify(kViewerNotifyPoint);
    Redraw();
}

// ---- texts ----

CString CChildCadViewer::MeasureText(double dx, double dy) const
{
    // Taken before the unit conversion, which scales dx and dy alike and so leaves the angle as it
    // is. The differences keep their sign here, unlike in SegmentValueText.
    const double alpha = std::atan2(dy, dx) * kDegPerRad;
    const char* unit = "mm";
    if (g_pUnitHelper && g_pUnitHelper->IsInch())
    {
        unit = "in";
        // Only a drawing in millimetres needs converting: 25.4 becomes 1.00 in. Values of a
        // drawing already in inches are shown as they are.
        if (!m_bDrawingInInches)
        {
            dx *= kInchPerMM;
            dy *= kInchPerMM;
        }
    }
    return FormatString("dx = %.2f %s, dy = %.2f %s, d = %.2f %s, alpha = %.2f°", dx, unit, dy, unit,
                        std::hypot(dx, dy), unit, alpha);
}

CString CChildCadViewer::SegmentValueText() const
{
    double dx = std::fabs(m_pt2.x - m_pt1.x), dy = std::fabs(m_pt2.y - m_pt1.y);
    const char* unit = "mm";
    if (g_pUnitHelper && g_pUnitHelper->IsInch())
    {
        unit = "in";
        if (!m_bDrawingInInches)
        {
            dx *= kInchPerMM;
            dy *= kInchPerMM;
        }
    }
    return FormatString("dx = %.2f %s, dy = %.2f %s, L = %.2f %s", dx, unit, dy, unit, std::hypot(dx, dy),
                        unit);
}

// ---- drawing ----

void CChildCadViewer::DrawCursorAndPrompts(QPainter& p, QPoint)
{
    // Returning here also leaves out the prompts below, so they appear only together with the
    // crosshair.
    if (m_bStatic || !s_bShowCadCursor || !m_bHasObjects || m_ptCursorPixel.x() < 0)
        return;
    const QPoint c = ToClient(m_ptCursor.x, m_ptCursor.y);
    p.save();
    // XOR keeps the crosshair visible over any colour it contrasts with. The restore further down
    // ends this mode, so the prompts are painted normally.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QColor pen = Qt::white;
    // The colour is packed with red in the lowest byte, so 0x0000FF is pure red.
    if (m_dc)
        pen = QColor::fromRgb(m_dc->inverseColor & 0xFF, (m_dc->inverseColor >> 8) & 0xFF,
                              (m_dc->inverseColor >> 16) & 0xFF);
    p.setPen(QPen(pen, 0));
    const double len = std::min(g_Opzioni.m_iLenLineeCursor, 4000);
    const double cs = g_Opzioni.m_dCosCursor, sn = g_Opzioni.m_dSinCursor;
    // Screen y grows downwards, so the sine is subtracted at the positive end. At angle 0 this
    // line is horizontal and the next one vertical.
    p.drawLine(QPointF(c.x() - len * cs, c.y() + len * sn), QPointF(c.x() + len * cs, c.y() - len * sn));
    p.drawLine(QPointF(c.x() - len * sn, c.y() - len * cs), QPointF(c.x() + len * sn, c.y() + len * cs));
    const int box = g_Opzioni.m_iPickBoxSizePixel;
    p.drawRect(QRect(c.x() - box, c.y() - box, 2 * box, 2 * box));
    p.restore();
    if (m_nControlMode <= 0)
        return;
    const QColor red(255, 0, 0), blue(0, 0, 255);
    CString line1, line2, value;
    bool both = false;
    QColor circle = red;
    switch (m_nControlMode)
    {
    case 1:
        if (!m_nDragPoint)
        {
            circle = blue;
            line1 = LoadResString(64976);
        }
        else
        {
            line1 = LoadResString(64977);
            line2 = LoadResString(64978);
        }
        break;
    case 2:
        if (!m_nDragPoint)
        {
            // Two rings, red inside blue, show that the cursor is free and no point has been
            // picked up yet.
            both = true;
            line1 = LoadResString(m_bFixedCentre ? 64976 : 64979);
        }
        else if (m_nDragPoint == 1)
            line1 = LoadResString(64980);
        else
        {
            line1 = LoadResString(64981);
            double a =
                (std::atan2(m_ptCursor.y - m_pt1.y, m_ptCursor.x - m_pt1.x) - m_dStartAngle) * kDegPerRad;
            if (m_bReverseAngle)
                a = -a;
            value = FormatString(LoadResString(64982), a);
        }
        line2 = LoadResString(64978);
        break;
    case 3:
        if (!m_nDragPoint)
        {
            both = true;
            line1 = LoadResString(m_bFixedFirst ? 64976 : 64979);
        }
        else
        {
            line1 = LoadResString(64983);
            value = SegmentValueText();
        }
        break;
    case 4:
        line1 = LoadResString(64984);
        line2 = LoadResString(64978);
        break;
    case 5:
        line1 = LoadResString(64985);
        break;
    default:
        break;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(both ? red : circle, 1));
    p.drawEllipse(c, 10, 10);
    if (both)
    {
        p.setPen(QPen(blue, 1));
        p.drawEllipse(c, 11, 11);
    }
    if (s_bShowHelpLine)
    {
        p.setFont(ViewerTextFont());
        p.setPen(Qt::black);
        // drawText places the baseline, so the ascent is added to give offsets from the top of the
        // text. The two prompts go below the cursor at 5 and 20, the value above it at -15.
        const int ascent = QFontMetrics(p.font()).ascent();
        if (!line1.IsEmpty())
            p.drawText(c + QPoint(8, 5 + ascent), line1.ToQString());
        if (!line2.IsEmpty())
            p.drawText(c + QPoint(8, 20 + ascent), line2.ToQString());
        if (!value.IsEmpty())
        {
            p.setPen(blue);
            p.drawText(c + QPoint(8, -15 + ascent), value.ToQString());
        }
    }
    p.restore();
}

void CChildCadViewer::DrawMarker(QPainter& p, QPoint at, QColor colour, bool hot)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    // White rings at 6, 8 and 10 alternate with coloured ones at 7 and 9, and the cross gets a
    // white edge in the same way. The marker stays readable over dark and light parts of the
    // drawing.
    for (int r : {6, 8, 10})
    {
        p.setPen(QPen(Qt::white, 1));
        p.drawEllipse(at, r, r);
    }
    for (int r : {7, 9})
    {
        p.setPen(QPen(colour, 1));
        p.drawEllipse(at, r, r);
    }
    for (int pass = 0; pass < 2; ++pass)
    {
        p.setPen(QPen(pass == 0 ? QColor(Qt::white) : colour, pass == 0 ? 3 : 1));
        p.drawLine(at + QPoint(-14, 0), at + QPoint(14, 0));
        p.drawLine(at + QPoint(0, -14), at + QPoint(0, 14));
    }
    if (hot)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 0, 0));
        p.drawEllipse(at, 5, 5);
    }
    p.restore();
}

void CChildCadViewer::DrawSegmentLine(QPainter& p, QPoint a, QPoint b, QColor colour, bool arrowAtFirst)
{
    const double len = std::hypot(double(b.x() - a.x()), double(b.y() - a.y()));
    // Ends on the same pixel give no direction, and dividing by the length would fail.
    if (len < 1e-9)
        return;
    const double ux = (b.x() - a.x()) / len, uy = (b.y() - a.y()) / len;
    const double arrow = 20, half = 22.5 / kDegPerRad;
    // Two heads of 20 pixels need room between the ends. Below 50 pixels they move outside and
    // point inwards, like the arrows of a narrow dimension.
    const bool outside = len < 2.5 * arrow;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::white, 5));
    p.drawLine(a, b);
    p.setPen(QPen(colour, 3));
    p.drawLine(a, b);
    auto head = [&](QPointF tip, double dx, double dy)
    {
        // The arrow points along (dx, dy) towards its tip.
        const double c = std::cos(half), s = std::sin(half);
        // The two back corners lie 20 pixels from the tip, turned 22.5 degrees to either side of
        // the reversed direction, so the head opens 45 degrees.
        const QPointF l(tip.x() - arrow * (dx * c - dy * s), tip.y() - arrow * (dy * c + dx * s));
        const QPointF r(tip.x() - arrow * (dx * c + dy * s), tip.y() - arrow * (dy * c - dx * s));
        QPainterPath path;
        path.moveTo(tip);
        path.lineTo(l);
        path.lineTo(r);
        path.closeSubpath();
        p.fillPath(path, colour);
    };
    if (outside)
    {
        // Short segments: the arrows sit outside the ends on extensions.
        p.setPen(QPen(colour, 1));
        p.drawLine(QPointF(b.x() + 2 * arrow * ux, b.y() + 2 * arrow * uy), b);
        head(b, -ux, -uy);
        if (arrowAtFirst)
        {
            p.drawLine(QPointF(a.x() - 2 * arrow * ux, a.y() - 2 * arrow * uy), a);
            head(a, ux, uy);
        }
    }
    else
    {
        head(b, ux, uy);
        if (arrowAtFirst)
            head(a, -ux, -uy);
    }
    p.restore();
}

void CChildCadViewer::DrawControlPoints(QPainter& p, QPoint)
{
    // A zero scale means the view has not been fitted yet, so world points have no place on the
    // screen.
    if (m_bStatic || m_mapping.scaleX == 0)
        return;
    const QColor red(255, 0, 0), blue(0, 0, 255);
    switch (m_nControlMode)
    {
    case 1:
        DrawMarker(p, ToClient(m_pt1.x, m_pt1.y), red, m_nHotPoint == 1);
        break;
    case 4:
        DrawMarker(p, ToClient(m_pt1.x, m_pt1.y), blue, m_nHotPoint == 1);
        break;
    case 2:
    {
        UpdateHandle();
        const QPoint c = ToClient(m_pt1.x, m_pt1.y);
        auto pie = [&](int radius, double span, QColor outline, QColor fill)
        {
            // Screen angles run clockwise: the world angle is negated.
            const QRect box(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
            p.setPen(QPen(outline, 1));
            p.setBrush(fill);
            // drawPie takes sixteenths of a degree, so a span of 90 degrees is passed as 1440.
            p.drawPie(box, static_cast<int>(m_dStartAngle * kDegPerRad * 16),
                      static_cast<int>(span * kDegPerRad * 16));
        };
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        // The accepted angle is drawn larger than the one being dragged, 75 against 60 pixels, so
        // both stay visible when they overlap.
        pie(75, m_dAngleSaved, blue, QColor(220, 255, 220));
        if (m_nDragPoint == 2)
        {
            pie(60, m_dAngle, red, QColor(255, 192, 192));
            const QPoint cur = ToClient(m_ptCursor.x, m_ptCursor.y);
            p.setPen(QPen(Qt::white, 3));
            p.drawLine(c, cur);
            p.setPen(QPen(red, 1));
            p.drawLine(c, cur);
        }
        // Built from pixels around the centre, with y subtracted because the screen axis points
        // down. The marks sit where UpdateHandle and the hit tests expect them.
        const QPoint ref(c.x() + static_cast<int>(std::lround(100 * std::cos(m_dStartAngle))),
                         c.y() - static_cast<int>(std::lround(100 * std::sin(m_dStartAngle))));
        const double a = m_dStartAngle + m_dAngleSaved;
        const QPoint cur(c.x() + static_cast<int>(std::lround(100 * std::cos(a))),
                         c.y() - static_cast<int>(std::lround(100 * std::sin(a))));
        p.setPen(QPen(blue, 1));
        p.drawLine(c, ref);
        p.drawLine(c, cur);
        p.restore();
        DrawMarker(p, ref, blue, m_nHotPoint == 3);
        DrawMarker(p, c, m_bFixedCentre ? blue : red, m_nHotPoint == 1);
        DrawMarker(p, cur, red, m_nHotPoint == 2);
        break;
    }
    case 3:
    {
        const QPoint a = ToClient(m_pt1.x, m_pt1.y), b = ToClient(m_pt2.x, m_pt2.y);
        // During a drag the last accepted segment is drawn first in red, and the moving one in
        // blue lies over it for comparison.
        if (m_nDragPoint)
            DrawSegmentLine(p, ToClient(m_pt1Saved.x, m_pt1Saved.y), ToClient(m_pt2Saved.x, m_pt2Saved.y),
                            red, !m_bFixedFirst);
        // A segment within the tolerance shows only its two end markers, which are drawn
        // regardless so that the ends can still be found.
        if (Distance(m_pt1, m_pt2) > g_Opzioni.m_dTollUnits)
        {
            DrawSegmentLine(p, a, b, blue, !m_bFixedFirst);
            if (m_bSymmetric)
            {
                const QPoint mid = ToClient((m_pt1.x + m_pt2.x) / 2, (m_pt1.y + m_pt2.y) / 2);
                p.save();
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::white);
                p.drawEllipse(mid, 5, 5);
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(blue, 1));
                p.drawEllipse(mid, 4, 4);
                p.drawEllipse(mid, 2, 2);
                p.restore();
            }
        }
        // Blue marks an end that cannot be moved and red one that can, as with the centre of a
        // rotation.
        DrawMarker(p, a, m_bFixedFirst ? blue : red, m_nHotPoint == 1);
        DrawMarker(p, b, red, m_nHotPoint == 2);
        break;
    }
    default:
        break;
    }
}
