// The CAD view: mouse buttons, drags, hover and the status read-out.
#include "cadeditor/SelectionRules.h"
#include "cadeditor/ViewCad.h"

#include "cadeditor/CadViewHooks.h"
#include "cadeditor/MouseFlags.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStyleHints>

#include <cmath>
#include <cstdlib>

namespace
{
// Turns the radians of atan2 into degrees for the alpha shown in the status text.
constexpr double kDegreesPerRadian = 57.29577951308232;
// These values index m_bPressSeen and m_pressTime, so each button keeps its own press history and
// a left press followed by a right press never counts as a double.
enum
{
    kLeft = 0,
    kMiddle = 1,
    kRight = 2,
};

// Stores the press time of the button; true when it follows the previous press within the
// double-click time.
bool PressIsDouble(CViewCad* v, int button)
{
    // The flag matters for the first press of a button, when no earlier time exists to compare
    // with. The subtraction is unsigned and stays right when the tick counter wraps: a press at
    // 4294967290 followed by one at 5 gives 11 ms.
    const std::uint32_t now = v->MouseTick();
    const bool seen = v->m_bPressSeen[button];
    const std::uint32_t since = now - v->m_pressTime[button];
    // The time is stored on every press, whatever the result, so a third quick press is measured
    // from the second one. OnRButtonUp also reads this entry to learn how long the button was
    // held.
    v->m_pressTime[button] = now;
    v->m_bPressSeen[button] = true;
    const int limit = v->m_mouseHooks.doubleClickMs
                          ? v->m_mouseHooks.doubleClickMs()
                          : QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // The comparison is strict, so a limit of 0 turns double clicks off. A negative limit is
    // raised to 0 first, because the cast to unsigned would otherwise make it a huge interval.
    return seen && since < static_cast<std::uint32_t>(std::max(0, limit));
}

// Rounds to the nearest whole pixel. Press and release both compare this rounded point with
// m_cursor, so a movement that rounds to the same pixel causes no extra move.
CPoint ToCPoint(const QPointF& p)
{
    const QPoint q = p.toPoint();
    return CPoint(q.x(), q.y());
}
} // namespace

// The hook of this view comes first, then the shared one, and 0 when neither is set. Callers use
// differences between two ticks, so cutting the value to 32 bits does no harm.
std::uint32_t CViewCad::MouseTick() const
{
    if (m_mouseHooks.tick)
        return m_mouseHooks.tick();
    return static_cast<std::uint32_t>(CadViewHooks().tickMs ? CadViewHooks().tickMs() : 0);
}

// Asks the view's hook, then the shared hook, then Qt. The Qt query reads the keyboard as it is
// now, which can differ from the modifiers carried by the mouse event being handled; callers
// therefore test both.
bool CViewCad::ShiftHeld() const
{
    if (m_mouseHooks.shift)
        return m_mouseHooks.shift();
    if (CadViewHooks().shiftDown)
        return CadViewHooks().shiftDown();
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
}

bool CViewCad::CtrlHeld() const
{
    if (m_mouseHooks.ctrl)
        return m_mouseHooks.ctrl();
    if (CadViewHooks().ctrlDown)
        return CadViewHooks().ctrlDown();
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
}

// World length of the pick box plus one pixel at the current zoom. With a box of 4 pixels the
// result spans 5 pixels, and with Ctrl held and a magnify factor of 3 it spans 15. A factor below
// 1 counts as 1, so Ctrl can't shrink the box.
double CViewCad::PickTolerance() const
{
    double t = m_mapping.PixelsToLength(g_Opzioni.m_iPickBoxSizePixel + 1);
    if (CtrlHeld())
        t *= std::max(1, g_Opzioni.m_iMagnifyFactor);
    return t;
}

double CViewCad::GripTolerance() const
{
    return m_mapping.PixelsToLength(g_Opzioni.m_iGripSizePixel);
}

// ---- Qt events ----

void CViewCad::mousePressEvent(QMouseEvent* event)
{
    const CPoint p = ToCPoint(event->position());
    const UINT flags = MouseFlagsOf(event->buttons(), event->modifiers());
    // Qt need not send a move to the press pixel first: the cursor point follows it here.
    if (!m_bCursorValid || m_cursor != QPoint(p.x, p.y))
    {
        m_cursor = QPoint(p.x, p.y);
        m_bCursorValid = TRUE;
        // The button bits are taken out so that this catch-up move is a plain hover and can't
        // start a pan or a drag. It has to run before the button handler, which works from
        // m_ptCursorWorld, the point this move updates.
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

void CViewCad::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The view tells double clicks from the press times itself.
    mousePressEvent(event);
}

void CViewCad::mouseReleaseEvent(QMouseEvent* event)
{
    const CPoint p = ToCPoint(event->position());
    UINT flags = MouseFlagsOf(event->buttons(), event->modifiers());
    if (!m_bCursorValid || m_cursor != QPoint(p.x, p.y))
    {
        // The move to the release pixel, with the released button still held.
        UINT held = flags;
        // On a release Qt's buttons() no longer contains the button that went up. Without putting
        // it back, the last stretch of a drag would reach OnMouseMove as a hover and the drag
        // would miss its final pixels.
        if (event->button() == Qt::LeftButton)
            held |= kMkLButton;
        else if (event->button() == Qt::MiddleButton)
            held |= kMkMButton;
        m_cursor = QPoint(p.x, p.y);
        m_bCursorValid = TRUE;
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

void CViewCad::OnLButtonDown(UINT flags, CPoint point)
{
    try
    {
        // PressIsDouble stands first so that the press time is stored even when the distance test
        // fails. The two presses must also lie less than 20 pixels apart on both axes: 100 and 119
        // pass, 100 and 120 don't.
        const bool twice = PressIsDouble(this, kLeft) && std::abs(point.x - m_ptLeftPress.x) < 20 &&
                           std::abs(point.y - m_ptLeftPress.y) < 20;
        if (twice)
        {
            // The second press has done its work here, so its release must not also enter a point.
            // LButtonUp checks this flag and clears it.
            m_bSkipRelease = TRUE;
            OnLButtonDblClk(flags, point);
        }
        else
            LButtonDown(flags, point);
        // The mode is read after the press was handled, because TrovaCosaHoCliccato can start a
        // grip edit and so leave mode 0.
        if (m_nCommand == 0)
        {
            // While a command is suspended its smart elements are kept, so they are still there
            // when it resumes.
            if (!m_bSuspended)
                ClearSmartElements();
            AddAcquiredPointTrackingLines(m_pSmartElements.get(), m_ptCursorWorld, m_b45Tracking != FALSE);
            m_ptReference = m_ptCursorWorld;
        }
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::OnLButtonDown", e.what());
    }
}

void CViewCad::LButtonDown(UINT flags, CPoint point)
{
    try
    {
        // The flags are stored before the hit test below, which reads Shift from them to decide
        // whether grips are toggled.
        m_nPressFlags = flags;
        m_ptLeftPress = point;
        m_ptPrevPixel = point;
        // What an earlier press left behind is reset before the hit test. The order counts for
        // m_bBaseFromObject, which TrovaCosaHoCliccato may set to TRUE again.
        m_bDeferredPerpendicular = FALSE;
        m_bDeferredTangent = FALSE;
        m_bBaseFromObject = FALSE;
        m_bVertexSnapped = FALSE;
        m_bSkipRelease = FALSE;
        m_bPointEntry = TRUE;
        const QPoint q = WorldToClient(m_ptCursorWorld.x, m_ptCursorWorld.y);
        CPoint client(q.x(), q.y());
        // FALSE means that the press was used up or cancelled, and LButtonUp then enters no point
        // for its release.
        m_bPressAccepted = TrovaCosaHoCliccato(&client);
        if (m_bPressAccepted)
            m_bCursorValid = TRUE;
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::LButtonDown", e.what());
    }
}

void CViewCad::OnLButtonUp(UINT flags, CPoint point)
{
    try
    {
        LButtonUp(flags, point);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::OnLButtonUp", e.what());
    }
}

void CViewCad::LButtonUp(UINT flags, CPoint point)
{
    try
    {
        // Without a valid cursor point the release is ignored as a whole, and the press flags stay
        // as they are.
        if (!m_bCursorValid)
            return;
        if (m_bPressAccepted && !m_bSkipRelease)
        {
            CPoint pixel = point;
            VERTEX p = m_ptCursorWorld;
            // The point is snapped again at the release, this time with TRUE where a move passes
            // FALSE. The result travels on as the drag argument, by which ProcessIdlePoint tells a
            // finished drag from a click.
            const int drag = SnapCursorPoint(&p, &pixel, TRUE);
            m_ptCursorWorld.x = p.x;
            m_ptCursorWorld.y = p.y;
            // ProcessIdlePoint treats clicked and typed points differently, and this flag is how
            // it knows. The step is noted beforehand because handling the point can move m_nStep
            // on, while the decision there needs the step in which the click was made.
            m_bPointFromClick = TRUE;
            m_nStepAtClick = m_nStep;
            ProcessPoint(m_ptCursorWorld, point.x, point.y, flags, drag);
            m_bPointFromClick = FALSE;
        }
        m_bSkipRelease = FALSE;
        // Back to the resting state for the next press. m_bPanStarted is cleared only after
        // ProcessPoint, since ProcessIdlePoint tests it in mode 0 to avoid selecting an object at
        // the end of a pan.
        m_bPressAccepted = TRUE;
        m_bPanStarted = FALSE;
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::LButtonUp", e.what());
    }
}

void CViewCad::OnLButtonDblClk(UINT, CPoint)
{
    try
    {
        // With a command running, a double click opens nothing.
        if (m_nCommand == 0)
            RunWord("PROPERTY");
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::OnLButtonDblClk", e.what());
    }
}

// ---- middle button ----

void CViewCad::OnMButtonDown(UINT flags, CPoint point)
{
    try
    {
        // The start pixel of a possible pan: MouseMove and OnMButtonUp scroll by the distance from
        // here. Drag kind 0 leads MouseMove into its pan branch rather than into moving objects.
        m_ptPrevPixel = point;
        m_nDragKind = 0;
        if (PressIsDouble(this, kMiddle))
            OnMButtonDblClk(flags, point);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::OnMButtonDown", e.what());
    }
}

void CViewCad::OnMButtonDblClk(UINT, CPoint)
{
    try
    {
        OnCommand(ID_CAD_ZOOM_EXTENTS);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::OnMButtonDblClk", e.what());
    }
}

void CViewCad::OnMButtonUp(UINT, CPoint point)
{
    try
    {
        const CPoint s = GetScrollPosition();
        // Scrolls by what is left since the last handled move. With a scroll position of 50, a
        // previous pixel of 200 and a release at 190, the new position is 60, so the drawing
        // follows the hand.
        ScrollTo(s.x + m_ptPrevPixel.x - point.x, s.y + m_ptPrevPixel.y - point.y, TRUE);
        // Only a pan changed the mode; a plain middle click leaves a running command alone.
        if (m_nCommand == 5)
            m_nCommand = std::max(0, m_nSavedMode);
        if (m_nSavedMode > 0)
            m_nSavedMode = 0;
        m_bPanStarted = FALSE;
        RefreshView(FALSE);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::OnMButtonUp", e.what());
    }
}

// ---- right button ----

void CViewCad::OnRButtonDown(UINT flags, CPoint point)
{
    try
    {
        if (PressIsDouble(this, kRight))
            OnRButtonDblClk(flags, point);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::OnRButtonDown", e.what());
    }
}

// A second right press has no action of its own; its release still goes through OnRButtonUp.
void CViewCad::OnRButtonDblClk(UINT, CPoint) {}

void CViewCad::OnRButtonUp(UINT flags, CPoint point)
{
    try
    {
        // The press time was stored by PressIsDouble in OnRButtonDown. The unsigned difference
        // holds across a wrap of the counter.
        const std::uint32_t held = MouseTick() - m_pressTime[kRight];
        const bool shift = (flags & kMkShift) || ShiftHeld();
        // A short right click stands for Enter, a longer one opens the menu. With a delay of 250
        // ms, 180 ms gives Enter and 400 ms the menu. Shift leads to the menu however short the
        // click was.
        if (g_Opzioni.m_bAPPLICA_RIGHTCLICK_ENTER &&
            held <= static_cast<std::uint32_t>(g_Opzioni.m_iRitardoPopUpMenuMillisec) && !shift)
            OnCommand(ID_CAD_ENTER);
        else if (m_mouseHooks.contextMenu)
            m_mouseHooks.contextMenu(this, point.x, point.y);
        else
            ShowContextMenu(point.x, point.y);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::OnRButtonUp", e.what());
    }
}

// ---- moves ----

void CViewCad::OnMouseMove(UINT flags, CPoint point)
{
    try
    {
        int drag = 0;
        // During a middle-button pan the world point is neither snapped nor changed; MouseMove
        // works from the new pixel alone.
        if (flags & kMkMButton)
            drag = 1;
        else
        {
            CPoint pixel = point;
            VERTEX p = m_ptCursorWorld;
            // The move counts as a drag when SnapCursorPoint returns 1 and the left button is
            // down. Either condition alone gives 0.
            drag = SnapCursorPoint(&p, &pixel, FALSE) == 1 && (flags & kMkLButton) ? 1 : 0;
            m_ptCursorWorld.x = p.x;
            m_ptCursorWorld.y = p.y;
        }
        ShowCursorFeedback();

        CCadDrawing* d = GetDrawing();
        CGVKCurves* c = d ? d->GetCurves() : nullptr;
        if (g_Opzioni.m_bAbilitaCurvaLampeggianteSottoSelezione)
        {
            CCadObject* under = nullptr;
            const bool slow =
                std::abs(point.x - m_ptLastHover.x) < 3 || std::abs(point.y - m_ptLastHover.y) < 3;
            if (c && !m_bPointRequested && slow)
                under = c->FindOnlyPicked(m_ptCursorWorld.x, m_ptCursorWorld.y,
                                          m_mapping.PixelsToLength(g_Opzioni.m_iPickBoxSizePixel + 1));
            if (under && under->IsSelected())
            {
            }
            else if (under)
            {
                // The highlight is copied only when a different object comes under the cursor.
                // Copying on each move would set the blink counter back all the time.
                if (!m_pHover->curve || under->id != m_pHover->id)
                {
                    m_pHover->Copy(*under);
                    // The next move compares this id with the object it finds, so it has to be
                    // that of the highlighted original.
                    m_pHover->id = under->id;
                    m_nBlink = 0;
                    m_pHover->Select(TRUE, 2);
                }
            }
            else
                m_pHover->Clear(TRUE, FALSE);
            m_ptLastHover = point;
        }

        if (m_nStep == 2 && (m_nCommand == 3 || m_nCommand == 4))
        {
            CRectD r(m_ptWindowCorner1, m_ptCursorWorld);
            // A frame without width or height is cleared instead of drawn, as happens right after
            // the first corner is set.
            if (r.Width() > 0 && r.Height() > 0)
            {
                CCadObject frame;
                VERTEX corner;
                corner.x = r.left;
                corner.y = r.bottom;
                frame.SetRectangle(corner, r.Width(), r.Height(), 0, 0);
                m_pSelectionRect->SetRegionFrom(frame, FALSE, FALSE, FALSE);
                if (m_nCommand == 4)
                {
                    // The direction of the drag picks the look of the frame: from x = 10 to 30 it
                    // is a window, from 30 to 10 it is not. Seleziona makes the same comparison
                    // when the second corner arrives, so both must change together.
                    const bool window = m_ptCursorWorld.x > m_ptWindowCorner1.x;
                    m_pSelectionRect->SetRegionFillColor(window ? 5 : 1);
                    m_pSelectionRect->SetColor(1);
                    m_pSelectionRect->Select(window ? FALSE : TRUE, 0);
                }
                else
                {
                    m_pSelectionRect->SetRegionFillColor(2);
                    m_pSelectionRect->SetColor(7);
                    m_pSelectionRect->Select(FALSE, 0);
                }
                m_pSelectionRect->SetRegionTransparency(85);
            }
            else
                m_pSelectionRect->Clear(TRUE, FALSE);
        }
        else if (m_pSelectionRect->curve)
            m_pSelectionRect->Clear(TRUE, FALSE);

        MouseMove(m_ptCursorWorld.x, m_ptCursorWorld.y, point.x, point.y, flags, drag);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::OnMouseMove", e.what());
    }
}

void CViewCad::MouseMove(double x, double y, int px, int py, UINT flags, BOOL drag)
{
    const BOOL replayed = m_bReplayedMove;
    // The pixel pair -1, -1 marks a point that came without the mouse. Such a point, like a
    // replayed move, refreshes previews and status text but touches neither the cursor shape nor a
    // pan or drag.
    const bool typed = px == -1 && py == -1;
    if (!replayed && !typed)
    {
        const bool held = (flags & (kMkLButton | kMkMButton)) || drag;
        // Acts only on the change between held and not held, so the cursor shape is set once at
        // the start and once at the end of a drag.
        if (held && !m_bCapture)
        {
            m_bCapture = TRUE;
            m_bCrosshairSuppressed = TRUE;
            viewport()->setCursor(Qt::SizeAllCursor);
        }
        else if (!held && m_bCapture)
        {
            m_bCapture = FALSE;
            viewport()->setCursor(Qt::CrossCursor);
            m_bCrosshairSuppressed = FALSE;
        }
    }

    if (!((m_nCommand == 3 || m_nCommand == 4) && m_nStep == 2))
        m_bWindowStarted = FALSE;
    UpdatePointStepPreview(VERTEX{x, y}, px, py);
    UpdateDrawPreview(VERTEX{x, y});

    if (!replayed && !typed && (m_bCursorValid || (flags & kMkMButton)))
    {
        switch (m_nDragKind)
        {
        case 0:
            if (drag && (flags & (kMkLButton | kMkMButton)))
            {
                // The addresses of both mode fields are passed so that the call can switch the
                // mode and keep the old one. The release handlers take the mode back from
                // m_nSavedMode.
                AutoScrollOrPan(CPoint(px, py), m_ptPrevPixel, &m_nCommand, &m_nSavedMode);
                // The base pixel moves on after the call, so each move scrolls by its own step and
                // not again by the whole way.
                m_ptPrevPixel = CPoint(px, py);
                m_ptDrag2.x = x;
                m_ptDrag2.y = y;
                // The start time is taken once per pan; the flag falls again at the release.
                if (!m_bPanStarted)
                {
                    m_bPanStarted = TRUE;
                    m_nPanStartTime = MouseTick();
                }
            }
            break;
        case 1:
            if (flags & kMkLButton)
            {
                if (drag)
                {
                    // Mode 6 begins with the first real drag, not with the press. A press on a
                    // selected object without movement therefore stays in mode 0 and ends as an
                    // ordinary click.
                    m_nCommand = 6;
                    // The copies move by the step since the last move. Starting at x = 10, moves
                    // to 12 and 15 shift them by 2 and 3, together the 5 that ProcessIdlePoint
                    // later applies to the originals.
                    CurveDin()->MoveAll(x - m_ptDrag2.x, y - m_ptDrag2.y);
                    if (!m_pRubberLine)
                        m_pRubberLine = std::make_unique<CCadObject>();
                    m_pRubberLine->SetLine(m_ptDragStart, VERTEX{x, y}, 1);
                    m_ptPrevPixel = CPoint(px, py);
                    m_nPointInput = 3;
                    m_ptDrag2.x = x;
                    m_ptDrag2.y = y;
                }
            }
            else
                m_nDragKind = 0;
            break;
        default:
            // Grips: the preview of the point steps.
            break;
        }
    }

    if (m_bViewActive)
    {
        CCadDrawing* d = GetDrawing();
        // Without a drawing or its curves, the coordinates are shown in mm.
        const CString unit = d && d->GetCurves() ? d->GetCurves()->unitAbbreviation : CString("mm");
        const char* u = unit.GetString();
        CString text;
        text.Format("x = %.4f %s, y = %.4f %s", x, u, y, u);
        // Grip information takes precedence over the distance from the last accepted point; the
        // two are never shown together.
        if (!m_strGripInfo.IsEmpty())
            text += m_strGripInfo;
        else if (m_bPointAccepted && m_nCommand != 0)
        {
            const double ddx = x - m_ptAccepted.x;
            const double ddy = y - m_ptAccepted.y;
            CString more;
            // With the accepted point at (0, 0) and the cursor at (3, 4), this gives d = 5.0000
            // and alpha = 53.13. Angles run from -180 to 180 degrees. The degree sign is written
            // as UTF-8 bytes, which is why the status bar text is read with fromUtf8.
            more.Format("; dx = %.4f %s, dy = %.4f %s, d = %.4f %s, alpha = %.2f\xC2\xB0", ddx, u, ddy, u,
                        std::hypot(ddx, ddy), u, std::atan2(ddy, ddx) * kDegreesPerRadian);
            text += more;
        }
        m_strStatusText = text;
        if (auto* frame = qobject_cast<QMainWindow*>(window()))
            frame->statusBar()->showMessage(QString::fromUtf8(text.GetString()));
    }

    // The replay mark holds for one move only.
    m_bReplayedMove = FALSE;
    viewport()->update();
}
