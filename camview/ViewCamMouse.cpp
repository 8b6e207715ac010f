// The CAM view: the mouse buttons, the cursor point with its snaps and tracking, the
// rubber bands and drags between clicks, auto-scroll and pan, and the status read-out.
#include "cadeditor/CadCommands.h"
#include "cadeditor/CadViewHooks.h"
#include "cadeditor/MouseFlags.h"
#include "camview/ViewCam.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/SnapCandidateList.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/CamDrawing.h"
#include "drawing/ClipboardFile.h"
#include "drawing/GVKCurves.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStyleHints>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

namespace
{
// The smallest length treated as real: it keeps flat rectangles, zero-length directions and
// divisions by almost nothing out of the previews.
constexpr double kTiny = 1e-7;
constexpr double kDegreesPerRadian = 57.29577951308232;
// Indices into m_pressTime and m_bPressSeen. Each button has its own slot, so a left press
// followed by a right one never counts as a double click.
enum
{
    kLeft = 0,
    kMiddle = 1,
    kRight = 2,
};

// toPoint rounds to the nearest pixel rather than cutting the fraction off.
CPoint ToCPoint(const QPointF& p)
{
    const QPoint q = p.toPoint();
    return CPoint(q.x(), q.y());
}

// Stores the press time of the button; true when it follows the previous press within the
// double-click time.
bool PressIsDouble(CViewCam* v, int button)
{
    const std::uint32_t now = v->MouseTick();
    const bool seen = v->m_bPressSeen[button];
    // Unsigned subtraction stays right when the 32-bit tick wraps: from 4294967290 to 4 gives 10.
    // The first press has no valid predecessor, which is what the seen flag is for.
    const std::uint32_t since = now - v->m_pressTime[button];
    v->m_pressTime[button] = now;
    v->m_bPressSeen[button] = true;
    const int limit = v->m_mouseHooks.doubleClickMs
                          ? v->m_mouseHooks.doubleClickMs()
                          : QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // A limit of 0 or less turns double clicks off, since no unsigned time is below 0.
    return seen && since < static_cast<std::uint32_t>(std::max(0, limit));
}

// A region over the polygon of the points, closed back to the first.
void SetRegionOver(CCadObject* target, const std::vector<VERTEX>& points)
{
    // The first point is read without a check, so callers must pass a list that is not empty; the
    // callers here pass at least three points.
    CCadObject outline;
    outline.BeginPolyline(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        outline.AppendPoint(points[i].x, points[i].y);
    outline.AppendPoint(points[0].x, points[0].y);
    target->SetRegionFrom(outline, FALSE, FALSE, FALSE);
}

// Creates the object on first use and then hands out the same one. Colour and selection stay from
// the last use unless the caller sets them again.
CCadObject& Slot(std::unique_ptr<CCadObject>& slot)
{
    if (!slot)
        slot = std::make_unique<CCadObject>();
    return *slot;
}
} // namespace

// The view's own hook comes first, then the shared one; with neither, time stands still at 0. The
// result is cut to 32 bits, which the unsigned differences of the callers allow for.
std::uint32_t CViewCam::MouseTick() const
{
    if (m_mouseHooks.tick)
        return m_mouseHooks.tick();
    return static_cast<std::uint32_t>(CadViewHooks().tickMs ? CadViewHooks().tickMs() : 0);
}

// Without a hook this asks for the keyboard's present state, not the state stored in the last
// event.
bool CViewCam::ShiftHeld() const
{
    if (m_mouseHooks.shift)
        return m_mouseHooks.shift();
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
}

bool CViewCam::CtrlHeld() const
{
    if (m_mouseHooks.ctrl)
        return m_mouseHooks.ctrl();
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
}

// ---- Qt events ----

void CViewCam::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    const CPoint p = ToCPoint(event->position());
    const UINT flags = MouseFlagsOf(event->buttons(), event->modifiers());
    // Qt need not send a move to the press pixel first: the cursor point follows it here.
    if (!m_bCursorValid || m_cursor != QPoint(p.x, p.y))
    {
        m_cursor = QPoint(p.x, p.y);
        m_bCursorValid = TRUE;
        // The buttons are masked out because the press has not been handled yet: with them, this
        // move could pan or drag from the points of an earlier press.
        OnMouseMove(flags & ~static_cast<UINT>(kMkLButton | kMkMButton | kMkRButton), p);
    }
    switch (event->button())
    {
    case Qt::LeftButton:
        OnLButtonDown(flags, p);
        break;
    case Qt::MiddleButton:
        OnMButtonDown(flags, p);
        break;
    case Qt::RightButton:
        OnRButtonDown(flags, p);
        break;
    default:
        break;
    }
    event->accept();
}

void CViewCam::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The view tells double clicks from the press times itself.
    mousePressEvent(event);
}

void CViewCam::mouseMoveEvent(QMouseEvent* event)
{
    const CPoint p = ToCPoint(event->position());
    // Stored so that a press or release on the same pixel does not repeat the move.
    m_cursor = QPoint(p.x, p.y);
    m_bCursorValid = TRUE;
    OnMouseMove(MouseFlagsOf(event->buttons(), event->modifiers()), p);
    if (!hasFocus())
        setFocus();
    event->accept();
}

void CViewCam::mouseReleaseEvent(QMouseEvent* event)
{
    const CPoint p = ToCPoint(event->position());
    // On a release, buttons() no longer includes the button just let go, so these flags lack it.
    const UINT flags = MouseFlagsOf(event->buttons(), event->modifiers());
    if (!m_bCursorValid || m_cursor != QPoint(p.x, p.y))
    {
        // The move to the release pixel, with the released button still held.
        UINT held = flags;
        if (event->button() == Qt::LeftButton)
            held |= kMkLButton;
        else if (event->button() == Qt::MiddleButton)
            held |= kMkMButton;
        m_cursor = QPoint(p.x, p.y);
        m_bCursorValid = TRUE;
        // This last move brings a drag up to the release point before the button handler ends it.
        OnMouseMove(held, p);
    }
    switch (event->button())
    {
    case Qt::LeftButton:
        OnLButtonUp(flags, p);
        break;
    case Qt::MiddleButton:
        OnMButtonUp(flags, p);
        break;
    case Qt::RightButton:
        OnRButtonUp(flags, p);
        break;
    default:
        break;
    }
    event->accept();
}

// ---- left button ----

void CViewCam::OnLButtonDown(UINT flags, CPoint pixel)
{
    try
    {
        // Saved before it is overwritten, because the distance test below needs both presses.
        const CPoint previous = m_ptLastLeftPress;
        m_ptLastLeftPress = pixel;
        // PressIsDouble stands first in the condition so that it records the time of each press,
        // wherever it falls. A second press 19 pixels away in x or y still counts as double; one
        // 20 away does not.
        const bool twice = PressIsDouble(this, kLeft) && std::abs(pixel.x - previous.x) < 20 &&
                           std::abs(pixel.y - previous.y) < 20;
        if (twice)
            OnLButtonDblClk(flags, pixel);
        else
            LButtonDown(flags, pixel);
        // Read after the press was handled, because a grip drag or a stretch has set a command by
        // now; in that case no smart lines are added and no new base point is set.
        if (m_nCommand == 0)
        {
            AddSmartOrthoLines(m_ptCursor, TRUE);
            if (m_snap.m_bSmartPolarSnap45)
                AddSmartDiagonalLines(m_ptCursor, FALSE);
            SetBasePoint(m_ptCursor);
        }
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCam::OnLButtonDown", e.what());
    }
}

void CViewCam::LButtonDown(UINT, CPoint pixel)
{
    try
    {
        m_ptPressPixel = pixel;
        // UpdateDynamics and OnMButtonUp measure a pan from this pixel, so it must start at the
        // press.
        m_ptDragPixel = pixel;
        m_bOnGrip = FALSE;
        m_bPressRegistered = TRUE;
        // Every press is taken; the answer tells whether it starts a drag.
        m_bButtonPressed = TRUE;
        if (TrovaCosaHoCliccato())
        {
            m_ptDragStart = m_ptCursor;
            m_ptClick = m_ptCursor;
            // The first step of a drag is measured from m_ptPrevious; an older point there would
            // make the copies jump.
            m_ptPrevious = m_ptCursor;
        }
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCam::LButtonDown", e.what());
    }
}

void CViewCam::OnLButtonUp(UINT flags, CPoint pixel)
{
    try
    {
        LButtonUp(flags, pixel);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCam::OnLButtonUp", e.what());
    }
}

void CViewCam::LButtonUp(UINT flags, CPoint pixel)
{
    try
    {
        // The release that ends a double click stops here, for instance: OnLButtonDblClk ran in
        // place of LButtonDown, so the flag was never set.
        if (!m_bButtonPressed)
            return;
        CPoint at = pixel;
        VERTEX p = m_ptCursor;
        // Must run before m_bButtonPressed is cleared, since the drag answer depends on it. It
        // works on local copies, so m_ptCursor stays as the last move left it. A snap candidate
        // used here empties the list, so the next point does not reuse it.
        int dragged = ResolveCursorPoint(&p, &at, TRUE);
        // UpdateDynamics switches to command 6 at the first real movement of the selection, so any
        // other command here means that nothing moved.
        if (m_nDragMode == 1 && m_nCommand != 6)
        {
            // A press on the selection that never moved it is a click (Shift takes the part
            // off again); the copies made for the drag go.
            m_nDragMode = 0;
            dragged = 0;
            if (m_pCopies)
                m_pCopies->DeleteContents();
            m_draggedIds.clear();
        }
        m_bButtonPressed = FALSE;
        HandleClick(p, at, flags, dragged ? TRUE : FALSE);
        m_bPressRegistered = FALSE;
        m_bAutoScroll = FALSE;
    }
    catch (const std::exception& e)
    {
        // Cleared on failure too, or later moves would go on as a drag with no button down.
        m_bButtonPressed = FALSE;
        ReportViewException("CViewCam::LButtonUp", e.what());
    }
}

void CViewCam::OnLButtonDblClk(UINT, CPoint)
{
    try
    {
        // A double click while a command runs has no effect of its own.
        if (m_nCommand == 0)
            RunCommandWord("PROPERTY");
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCam::OnLButtonDblClk", e.what());
    }
}

// ---- middle button ----

void CViewCam::OnMButtonDown(UINT flags, CPoint pixel)
{
    try
    {
        m_ptDragPixel = pixel;
        m_ptPressPixel = pixel;
        // Mode 0 sends the following moves to the default branch of UpdateDynamics, which pans.
        m_nDragMode = 0;
        if (PressIsDouble(this, kMiddle))
            OnMButtonDblClk(flags, pixel);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCam::OnMButtonDown", e.what());
    }
}

void CViewCam::OnMButtonDblClk(UINT, CPoint)
{
    try
    {
        OnCommand(ID_CAD_ZOOM_EXTENTS);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCam::OnMButtonDblClk", e.what());
    }
}

void CViewCam::OnMButtonUp(UINT, CPoint pixel)
{
    try
    {
        const CPoint s = GetScrollPosition();
        // Each move has already panned and updated m_ptDragPixel, so only the remaining step is
        // applied. With the scroll at 100, the last pixel at 50 and the release at 42, the new
        // scroll is 108.
        ScrollTo(s.x + m_ptDragPixel.x - pixel.x, s.y + m_ptDragPixel.y - pixel.y, TRUE);
        // Only a pan changed the kind; a plain middle click leaves a running command alone.
        if (m_nCommand == 5)
            m_nCommand = std::max(0, m_nSavedCommand);
        // Zero or less means that no command is saved; UpdateDynamics tests for that before it
        // stores one.
        m_nSavedCommand = 0;
        m_bAutoScroll = FALSE;
        Ridisegna();
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCam::OnMButtonUp", e.what());
    }
}

// ---- right button ----

void CViewCam::OnRButtonDown(UINT flags, CPoint pixel)
{
    try
    {
        if (PressIsDouble(this, kRight))
            OnRButtonDblClk(flags, pixel);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCam::OnRButtonDown", e.what());
    }
}

// The second right press does nothing more; each release is still answered by OnRButtonUp.
void CViewCam::OnRButtonDblClk(UINT, CPoint) {}

void CViewCam::OnRButtonUp(UINT flags, CPoint pixel)
{
    try
    {
        // The time since the press separates Enter from the menu. With the option on and a delay
        // of 250, a release after 180 ms is Enter and one after 400 ms opens the menu; with Shift
        // it is the menu in both cases.
        const std::uint32_t held = MouseTick() - m_pressTime[kRight];
        const bool shift = (flags & kMkShift) || ShiftHeld();
        if (g_Opzioni.m_bAPPLICA_RIGHTCLICK_ENTER &&
            held <= static_cast<std::uint32_t>(std::max(0, g_Opzioni.m_iRitardoPopUpMenuMillisec)) && !shift)
            OnCommand(ID_CAD_ENTER);
        else if (m_mouseHooks.contextMenu)
            m_mouseHooks.contextMenu(this, pixel.x, pixel.y);
        else
            ShowContextMenu(pixel.x, pixel.y);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCam::OnRButtonUp", e.what());
    }
}

// ---- moves ----

int CViewCam::PolarSnap(VERTEX* point, const VERTEX& last)
{
    return SnapPolarPoint(point, last, m_dLastSegmentAngle) ? 1 : 0;
}

int CViewCam::OrthoSnap(VERTEX* point, const VERTEX& last)
{
    return SnapOrthoPoint(point, last) ? 1 : 0;
}

// Turns a pixel into a world point and runs it through the snaps in a fixed order: object, grid,
// smart elements, polar, ortho, grips. Each stage starts from the point the one before left, so a
// later one wins. The return value tells only whether a left-button drag is under way, not whether
// a snap took hold.
int CViewCam::ResolveCursorPoint(VERTEX* point, CPoint* pixel, BOOL dropCandidates)
{
    double x = point->x, y = point->y;
    ClientToWorld(pixel->x, pixel->y, &x, &y);
    // If the conversion gives no finite result, the caller's point stays and the snaps start from
    // that.
    if (std::isfinite(x) && std::isfinite(y))
        *point = MakeVertex(x, y);
    const bool left = m_bButtonPressed != FALSE;
    // With no drag mode set, the pointer must travel 35 pixels in x or y from the press: 34 is
    // still a click. A mode set by TrovaCosaHoCliccato makes it a drag at once.
    const int drag = left && (m_nDragMode != 0 || std::abs(pixel->x - m_ptPressPixel.x) >= 35 ||
                              std::abs(pixel->y - m_ptPressPixel.y) >= 35)
                         ? 1
                         : 0;
    const COpzioni& o = g_Opzioni;
    // Moves the pixel along after a snap, so pixel and world point keep naming the same place.
    const auto follow = [&]
    {
        const QPoint q = WorldToClient(point->x, point->y);
        pixel->x = q.x();
        pixel->y = q.y();
    };
    // Ctrl widens the aperture by the option's factor; a factor below 1 counts as 1, so Ctrl can
    // never narrow it.
    m_dPickAperture = std::fabs(m_mapping.PixelsToLength(o.m_iPickBoxSizePixel + 1)) *
                      (CtrlHeld() ? std::max(1, o.m_iMagnifyFactor) : 1);
    const double markerRadius = std::fabs(m_mapping.PixelsToLength(o.m_iAutosnapmarkerSizePixel));
    CGVKCurves* c = GetDrawing() ? GetDrawing()->GetCurves() : nullptr;

    // Object snap from the candidates the timer's search keeps.
    if (m_snap.m_bObjectSnap && m_nPointMode != 0 && c)
    {
        CSnapCandidateList* list = c->GetSnapCandidates();
        double sx = point->x, sy = point->y;
        int kind = 0, id = -1;
        if (list->FindNearest(&sx, &sy, markerRadius, &kind, &id) && std::isfinite(sx) && std::isfinite(sy))
        {
            *point = MakeVertex(sx, sy);
            // The list is emptied only when one of its candidates was actually used.
            if (dropCandidates)
                list->RemoveAll();
            follow();
        }
    }
    if (m_snap.m_bGridSnap && m_nPointMode >= 1 && m_nPointMode <= 3 && SnapGridPoint(point))
        follow();

    // Markers and tracking lines are rebuilt on each call; otherwise those of the last position
    // would stay on screen.
    m_bPolarMarker = m_bOrthoMarker = m_bRadialMarker = FALSE;
    if (m_pTracking)
        m_pTracking->DeleteContents();
    if (m_snap.m_bSmartPolarSnap && (m_snap.m_bObjectSnap || m_nCommand == 6) && SnapToSmartElements(point))
        follow();
    // These snaps need a direction, so they wait until there is a last point to measure from.
    const bool directional = m_bHasLastPoint && (m_nPointMode == 2 || m_nPointMode == 3);
    if (m_snap.m_bPolarSnap && directional && PolarSnap(point, m_ptLast))
        m_bPolarMarker = TRUE;
    if (m_snap.m_bOrthoSnap && directional && OrthoSnap(point, m_ptLast))
        m_bOrthoMarker = TRUE;
    if (m_snap.m_bReserved && directional)
    {
        // This circle only shows the distance from the last point; the point itself is not moved
        // onto it.
        const double r = std::hypot(point->x - m_ptLast.x, point->y - m_ptLast.y);
        if (r > o.m_dTollUnits)
        {
            if (!m_pTracking)
                m_pTracking = std::make_unique<CGVKCurves>();
            CCadObject* circle = m_pTracking->AddNew();
            circle->SetCircle(GeoPoint{m_ptLast.x, m_ptLast.y}, r);
            circle->Select(TRUE, 0);
            m_bRadialMarker = TRUE;
        }
    }
    if (m_bPolarMarker || m_bOrthoMarker || m_bRadialMarker)
    {
        if (!m_pTracking)
            m_pTracking = std::make_unique<CGVKCurves>();
        // One ray serves all three markers, even when more than one is set.
        CCadObject* ray = m_pTracking->AddNew();
        ray->SetLine(m_ptLast, *point, CAD_OBJ_RAY);
        ray->Select(TRUE, 0);
        m_ptTrackingBase = m_ptLast;
        follow();
    }

    // Grips of the selected objects.
    m_bOnGrip = FALSE;
    // Grips come last, so a grip within reach overrides every snap above.
    if (c && c->CountSelected() > 0)
    {
        int g1 = -1, g2 = -1, g4 = -1;
        double hx = point->x, hy = point->y;
        const double tolerance = std::fabs(m_mapping.PixelsToLength(o.m_iGripSizePixel));
        if (c->FindGripEntity(point->x, point->y, tolerance, &g1, &g2, &g4, &hx, &hy, &m_dc) &&
            std::isfinite(hx) && std::isfinite(hy))
        {
            *point = MakeVertex(hx, hy);
            follow();
            // The indices start at -1, so a value of 0 or more means that a grip was hit.
            if (g1 >= 0 || g2 >= 0 || g4 >= 0)
            {
                m_bOnGrip = TRUE;
                m_ptGrip = *point;
            }
        }
    }
    return drag;
}

void CViewCam::OnMouseMove(UINT flags, CPoint pixel)
{
    try
    {
        int dragged = 0;
        // During a middle-button pan the point is not resolved again; m_ptCursor keeps its world
        // position while the view moves under it.
        if (flags & kMkMButton)
            dragged = 1;
        else
        {
            CPoint at = pixel;
            VERTEX p = m_ptCursor;
            // The drag answer counts only if the flags also carry the left button. The moves sent
            // by mousePressEvent lack it, so they never start a drag.
            dragged = ResolveCursorPoint(&p, &at, FALSE) && (flags & kMkLButton) ? 1 : 0;
            m_ptCursor = p;
        }
        UpdateCursorFeedback();

        // The object under a resting cursor blinks (never the sheet, never while snapping).
        CGVKCurves* c = GetDrawing() ? GetDrawing()->GetCurves() : nullptr;
        if (g_Opzioni.m_bAbilitaCurvaLampeggianteSottoSelezione && c)
        {
            CCadObject* under = nullptr;
            const bool slow =
                std::abs(pixel.x - m_ptLastHover.x) <= 2 || std::abs(pixel.y - m_ptLastHover.y) <= 2;
            const bool snapping = c->GetSnapCandidates()->GetSize() > 0;
            if (!snapping && slow)
                under =
                    c->FindOnlyPicked(m_ptCursor.x, m_ptCursor.y,
                                      std::fabs(m_mapping.PixelsToLength(g_Opzioni.m_iPickBoxSizePixel + 1)));
            if (!under || under->id == 1)
                m_pBlinking->Clear(TRUE, FALSE);
            else if (!under->IsSelected() && (!m_pBlinking->curve || under->id != m_pBlinking->id))
            {
                // Reached only when a different object comes under the cursor; copying at each
                // move would restart the blinking over and over.
                m_nBlink = 0;
                m_pBlinking->Copy(*under);
                m_pBlinking->id = under->id;
                m_pBlinking->Select(TRUE, 2);
            }
            m_ptLastHover = pixel;
        }

        // The selection window: crossing leftwards, window rightwards; the zoom window.
        if (m_nStep == 2 && (m_nCommand == 3 || m_nCommand == 4))
        {
            const VERTEX a = m_ptFirst, b = m_ptCursor;
            // A window without width or height cannot form a region, so the band is dropped until
            // the cursor leaves that line.
            if (std::fabs(a.x - b.x) > kTiny && std::fabs(a.y - b.y) > kTiny)
            {
                CCadObject& band = Slot(m_pRubberBand);
                // The corners must go round the rectangle in order: from (0,0) to (4,3) they are
                // (0,0), (4,0), (4,3), (0,3).
                SetRegionOver(&band, {a, MakeVertex(b.x, a.y), b, MakeVertex(a.x, b.y)});
                if (m_nCommand == 4)
                {
                    const bool crossing = b.x <= a.x;
                    band.SetRegionFillColor(crossing ? 1 : 5);
                    band.Select(crossing ? TRUE : FALSE, 0);
                }
                else
                {
                    band.SetRegionFillColor(2);
                    band.Select(FALSE, 0);
                }
                band.SetRegionTransparency(85);
                band.SetColor(m_nCommand == 4 ? 1 : 7);
            }
            else
                m_pRubberBand.reset();
        }
        else if (m_nStep != 194)
            m_pRubberBand.reset();

        UpdateDynamics(m_ptCursor, pixel, flags, dragged ? TRUE : FALSE);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCam::OnMouseMove", e.what());
    }
}

// Updates whatever follows the cursor: first the preview of the running step, then a drag, then
// the read-out. The previews change the copies in place, so most steps apply only the difference
// from what is already shown.
void CViewCam::UpdateDynamics(const VERTEX& point, CPoint pixel, UINT flags, BOOL dragged)
{
    // The pixel (-1, -1) marks a point that was typed. Previews and read-out follow it, but it
    // neither changes the cursor shape nor drives a drag.
    const bool typed = pixel.x == -1 && pixel.y == -1;
    const bool left = (flags & kMkLButton) != 0;
    const bool middle = (flags & kMkMButton) != 0;
    if (!m_bSuppressMove && !typed)
    {
        const bool held = left || middle || dragged;
        // Qt keeps the mouse with the viewport while a button is held: the flag only
        // switches the cursor and the crosshair.
        if (held && !m_bCapture)
        {
            // Acts only on the change from free to held and back, so the cursor is not set again
            // at every move.
            m_bCapture = TRUE;
            m_bCrosshairSuppressed = TRUE;
            viewport()->setCursor(Qt::SizeAllCursor);
        }
        else if (!held && m_bCapture)
        {
            m_bCapture = FALSE;
            viewport()->unsetCursor();
            m_bCrosshairSuppressed = FALSE;
        }
    }

    // Rubber bands of the running step.
    const auto line = [&](const VERTEX& from)
    {
        Slot(m_pAidObjects[0]).SetLine(from, point, CAD_OBJ_LINE);
        m_pAidObjects[0]->SetColor(1);
    };
    switch (m_nStep)
    {
    case 161:
        PlaceCopiesAt(point, CClipboardFile::BaseOffset());
        break;
    case 164:
        PlaceCopiesAt(point, m_ptCopyOffset);
        line(m_ptBase);
        break;
    case 248:
    case 274:
    case 320:
        line(m_ptBase);
        break;
    case 252:
        if (m_nPointMode == 2)
            line(m_ptFirst);
        break;
    case 166:
        if (std::hypot(point.x - m_ptMirrorFirst.x, point.y - m_ptMirrorFirst.y) > kTiny)
        {
            // The copies are taken afresh from the selection each time, because mirroring changes
            // them in place; otherwise each move would mirror the result of the last.
            CopySelectionToCopies();
            m_pCopies->MirrorAll(m_ptMirrorFirst, point);
            line(m_ptMirrorFirst);
        }
        break;
    case 321:
        // A new area polygon starts: the last one's band goes.
        if (m_pPolygonCurves)
            m_pPolygonCurves->DeleteContents();
        break;
    case 323:
        if (m_areaPoints.GetSize() > 0)
        {
            std::vector<VERTEX> pts;
            for (INT_PTR i = 0; i < m_areaPoints.GetSize(); ++i)
                pts.push_back(*m_areaPoints.GetAt(i));
            // Taken before the cursor point is appended, so the line runs from the last vertex
            // placed.
            const VERTEX last = pts.back();
            pts.push_back(point);
            if (!m_pPolygonCurves)
                m_pPolygonCurves = std::make_unique<CGVKCurves>();
            m_pPolygonCurves->DeleteContents();
            // The cursor counts as a point: the region appears once two vertices are placed; with
            // one there is only the line.
            if (pts.size() >= 3)
            {
                CCadObject band;
                SetRegionOver(&band, pts);
                band.SetRegionFillColor(m_nAreaMode == 2 ? 1 : 4);
                band.SetRegionTransparency(70);
                band.SetColor(5);
                m_pPolygonCurves->AddCopy(&band, nullptr, -1);
            }
            line(last);
        }
        break;
    case 194:
        if (m_polygonPoints.GetSize() > 0)
        {
            std::vector<VERTEX> pts;
            for (INT_PTR i = 0; i < m_polygonPoints.GetSize(); ++i)
                pts.push_back(*m_polygonPoints.GetAt(i));
            pts.push_back(point);
            if (pts.size() >= 3)
            {
                // This band shares its slot with the selection window, so OnMouseMove leaves the
                // slot alone at step 194.
                CCadObject& band = Slot(m_pRubberBand);
                SetRegionOver(&band, pts);
                band.SetRegionFillColor(m_bPolygonWindow ? 5 : 1);
                band.Select(m_bPolygonWindow ? FALSE : TRUE, 0);
                band.SetRegionTransparency(90);
                band.SetColor(1);
            }
            else
                line(pts[0]);
        }
        break;
    case 211:
    case 212:
    {
        CRectD& r = m_rcDynamicZoom;
        const CRectD v = GetVisibleWorldRect();
        // A view without width would divide by zero; the frame is then as high as it is wide.
        const double aspect = v.Width() > 0 ? v.Height() / v.Width() : 1.0;
        double cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        double halfW = std::fabs(r.right - r.left) / 2;
        // Step 211 moves the frame at a constant width; step 212 holds its centre and takes half
        // the width from the cursor's horizontal distance. With the centre at x = 10, the cursor
        // at 14 and aspect 0.5, the frame is 8 by 4.
        if (m_nStep == 211)
        {
            cx = point.x;
            cy = point.y;
        }
        else
            halfW = std::max(std::fabs(point.x - cx), kTiny);
        const double halfH = halfW * aspect;
        // r refers to m_rcDynamicZoom, so the next move, and the change from one step to the
        // other, start from this frame.
        r = CRectD(MakeVertex(cx - halfW, cy - halfH), MakeVertex(cx + halfW, cy + halfH));
        CCadObject& frame = Slot(m_pAidObjects[0]);
        frame.BeginPolyline(cx - halfW, cy - halfH);
        frame.AppendPoint(cx + halfW, cy - halfH);
        frame.AppendPoint(cx + halfW, cy + halfH);
        frame.AppendPoint(cx - halfW, cy + halfH);
        frame.AppendPoint(cx - halfW, cy - halfH);
        frame.SetColor(1);
        break;
    }
    case 249:
        if (m_pCopies)
            m_pCopies->MoveAll(point.x - m_ptPrevious.x, point.y - m_ptPrevious.y);
        line(m_ptBase);
        // The copies move by steps, so the previous point must advance each time. Going from 10 to
        // 12 shifts them by 2, not by the whole way from the start.
        m_ptPrevious = point;
        break;
    case 251:
    case 254:
    {
        const VERTEX& from = m_nStep == 251 ? m_ptBase : m_ptFirst;
        if (std::hypot(point.x - from.x, point.y - from.y) > kTiny && m_pCopies)
        {
            const double a = std::atan2(point.y - from.y, point.x - from.x);
            const double angle = m_nStep == 251 ? a - (m_bReferenceMode ? m_dReferenceAngle : 0.0)
                                                : a + (m_bReferenceMode ? m_dReferenceAngle : 0.0);
            // The copies already stand at m_dShownAngle, so only the difference is turned: from 30
            // degrees shown to 45 wanted is a turn of 15.
            m_pCopies->RotateAll(m_ptBase, angle - m_dShownAngle);
            m_dShownAngle = angle;
            line(from);
        }
        break;
    }
    case 256:
        if (std::hypot(point.x - m_ptBase.x, point.y - m_ptBase.y) > g_Opzioni.m_dTollUnits && m_pCopies &&
            m_pCopies->GetSize() > 0)
        {
            CRectD e;
            m_pCopies->MeasureExtents(&e, FALSE);
            const double size = std::fabs(e.Width()) + std::fabs(e.Height());
            if (size > kTiny)
            {
                // Scales the copies until width plus height equals four times the cursor's
                // distance from the base. With extents 30 by 10 and distance 20, q is 80 / 40 = 2;
                // at the same place the next move finds 80 and gets q = 1. m_dShownFactor gathers
                // the product of these steps.
                const double q = 4 * std::hypot(point.x - m_ptBase.x, point.y - m_ptBase.y) / size;
                if (std::isfinite(q) && q > kTiny)
                {
                    m_pCopies->ScaleAll(m_ptBase, q);
                    m_dShownFactor *= q;
                }
            }
            line(m_ptBase);
        }
        break;
    case 261:
    {
        const double d = std::hypot(point.x - m_ptFirst.x, point.y - m_ptFirst.y);
        // Both the reference length and the factor shown are divisors below, so neither may be
        // near 0.
        if (d > g_Opzioni.m_dTollUnits && m_pCopies && m_dReferenceLength > kTiny && m_dShownFactor > kTiny)
        {
            const double wanted = d / m_dReferenceLength;
            // With reference length 10 and distance 15 the wanted factor is 1.5; copies already
            // shown at 1.2 are scaled by a further 1.25.
            m_pCopies->ScaleAll(m_ptBase, wanted / m_dShownFactor);
            m_dShownFactor = wanted;
            line(m_ptFirst);
        }
        break;
    }
    case 438:
    {
        const VERTEX a = m_ptBridgeCorner;
        // On a mouse move OnMouseMove has already dropped the old band, so a flat rectangle shows
        // none.
        if (std::fabs(a.x - point.x) > kTiny && std::fabs(a.y - point.y) > kTiny)
        {
            CCadObject& band = Slot(m_pRubberBand);
            SetRegionOver(&band, {a, MakeVertex(point.x, a.y), point, MakeVertex(a.x, point.y)});
            band.SetRegionFillColor(5);
            band.SetRegionTransparency(85);
            band.SetColor(7);
        }
        break;
    }
    default:
        break;
    }

    // Drags.
    if (!m_bSuppressMove && !typed && (m_bButtonPressed || middle))
    {
        // The mode was fixed at the press, so one drag keeps to one branch until the button is
        // released.
        switch (m_nDragMode)
        {
        case 1:
            if (left && dragged)
            {
                if (m_nCommand != 6)
                {
                    // A command saved earlier is not overwritten, as it is the one to return to.
                    if (m_nSavedCommand <= 0)
                        m_nSavedCommand = m_nCommand;
                    // LButtonUp reads this command as the sign that the selection really moved and
                    // is not just a click.
                    m_nCommand = 6;
                }
                if (m_pCopies)
                    m_pCopies->MoveAll(point.x - m_ptPrevious.x, point.y - m_ptPrevious.y);
                Slot(m_pAidObjects[0]).SetLine(m_ptDragStart, point, CAD_OBJ_LINE);
                m_ptDragPixel = pixel;
                m_ptPrevious = point;
                m_nPointMode = 3;
            }
            else if (!left)
                m_nDragMode = 0;
            break;
        case 2:
            if (m_nTwoPointStep == 0 && (left || dragged))
            {
                if (m_nCommand != 8 && m_nCommand != 7)
                {
                    if (m_nSavedCommand <= 0)
                        m_nSavedCommand = m_nCommand;
                    m_nCommand = 7;
                }
                // Emptied before the grips are dragged, so the read-out shows only text from this
                // move.
                m_strGripInfo.Empty();
                if (m_pCopies)
                    for (int list = 0; list < 3; ++list)
                        for (INT_PTR i = 0; i < m_gripHitIds[list].GetSize(); ++i)
                            if (CCadObject* o = m_pCopies->FindById(static_cast<int>(m_gripHitIds[list][i])))
                            {
                                // A hit of the second list goes into the other index argument,
                                // with -1 in the first. Copies are looked up by the ids collected
                                // at the press; an object without a copy, such as one on a locked
                                // layer, is passed over.
                                const int grip = static_cast<int>(m_gripHitIndices[list][i]);
                                o->DragGrip(point.x, point.y, list == 1 ? -1 : grip, list == 1 ? grip : -1,
                                            &m_dc, nullptr, &m_strGripInfo, nullptr, nullptr, nullptr);
                            }
                m_ptDragPixel = pixel;
                m_ptPrevious = point;
                m_nPointMode = 3;
            }
            break;
        default:
            if (dragged && (left || middle))
            {
                // It gets the last pixel handled and the addresses of both commands, so it can
                // change them; OnMButtonUp restores the command after a pan.
                AutoScrollOrPan(pixel, m_ptDragPixel, &m_nCommand, &m_nSavedCommand);
                m_ptDragPixel = pixel;
                m_ptPrevious = point;
                if (!m_bAutoScroll)
                {
                    m_bAutoScroll = TRUE;
                    // Set only when scrolling begins, so it keeps the starting time for the rest
                    // of the drag.
                    m_nAutoScrollTick = MouseTick();
                }
            }
            break;
        }
    }

    // The read-out.
    CCamDrawing* d = GetDrawing();
    const CString unit = d && d->GetCurves() ? d->GetCurves()->unitAbbreviation : CString("mm");
    // u points into unit, so unit must stay alive and unchanged until the last Format below.
    const char* u = unit.GetString();
    CString text;
    text.Format("x = %.4f %s, y = %.4f %s", point.x, u, point.y, u);
    if (!m_strGripInfo.IsEmpty() || !m_bHasLastPoint)
        text += m_strGripInfo;
    else
    {
        const double dx = point.x - m_ptLast.x, dy = point.y - m_ptLast.y;
        CString more;
        // The degree sign is written as its two UTF-8 bytes, which is why the status bar converts
        // the text with fromUtf8.
        more.Format("; dx = %.4f %s, dy = %.4f %s, d = %.4f %s, alpha = %.2f\xC2\xB0", dx, u, dy, u,
                    std::hypot(dx, dy), u, std::atan2(dy, dx) * kDegreesPerRadian);
        text += more;
    }
    // Each view keeps its own text; only the active one writes to the frame's status bar.
    m_strStatusText = text;
    if (m_bViewActive)
        if (auto* frame = qobject_cast<QMainWindow*>(window()))
            frame->statusBar()->showMessage(QString::fromUtf8(text.GetString()));
    // The flag covers a single move, so the next real one handles cursor shape and drags again.
    m_bSuppressMove = FALSE;
    viewport()->update();
}

// Runs a move without a mouse event, at the given pixel or, for null, at the pointer's present
// place. Snaps, previews and read-out are refreshed while a drag stays where it is.
void CViewCam::SimulateMouseMove(const CPoint* pixel)
{
    CPoint at;
    if (pixel)
        at = *pixel;
    else
    {
        // The pointer's position is global and must be mapped to the viewport, whose pixels
        // OnMouseMove works in.
        const QPoint q = viewport()->mapFromGlobal(QCursor::pos());
        at = CPoint(q.x(), q.y());
    }
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    UINT flags = MouseFlagsOf(buttons, QGuiApplication::queryKeyboardModifiers());
    // The view's own record of the press counts here, even if Qt reports no button held.
    if (m_bButtonPressed)
        flags |= kMkLButton;
    m_bSuppressMove = TRUE;
    OnMouseMove(flags, at);
    // Cleared again here because OnMouseMove catches exceptions and may return before
    // UpdateDynamics has reset the flag; the next real move would otherwise be suppressed.
    m_bSuppressMove = FALSE;
}
