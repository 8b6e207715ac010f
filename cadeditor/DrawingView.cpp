// The view body of the CAD and CAM views: lifecycle, timers, redraw, keys, wheel, the
// growth of the canvas at the scroll ends, the shared commands and the right-button menu.
#include "cadeditor/DrawingView.h"

#include "cadeditor/CadCommands.h"
#include "cadeditor/CadViewHooks.h"
#include "cadeditor/ViewCad_EditPanel.h"
#include "controls/BalloonTip.h"
#include "core/CrashReport.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadObject.h"
#include "drawing/DrawingModel.h"
#include "platform/ui/StringTable.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace
{
// The fixed items of the right-button menu.
struct MenuItem
{
    // An entry with a null text is a separator, and its id is then not used.
    UINT id;
    const char* text;
};
// The order is the order in the menu. BuildContextMenu looks for ID_CAD_ESC in this table to place
// an optional separator after it.
const MenuItem kContextItems[] = {
    {ID_CAD_ENTER, "Enter"},
    {ID_CAD_ESC, "Esc"},
    {ID_CAD_PROPERTIES, "Properties...."},
    {0, nullptr},
    {ID_CAD_SMART_POLAR, "Smart Polar Snap!"},
    {ID_CAD_GRID_SNAP, "Grid Snap"},
    {ID_CAD_POLAR_SNAP, "Polar Snap"},
    {ID_CAD_ORTHO_SNAP, "Ortho Snap"},
};
const MenuItem kContextSnaps[] = {
    {ID_CAD_SNAP_VERTEX, "Vertex"},
    {ID_CAD_SNAP_END, "End Point"},
    {ID_CAD_SNAP_MID, "Mid Point"},
    {ID_CAD_SNAP_NEAREST, "Nearest"},
    {ID_CAD_SNAP_NODE, "Node"},
    {ID_CAD_SNAP_NONE, "None"},
    {0, nullptr},
    {ID_CAD_OSNAP_ENABLE, "Enable Object snap"},
};
// The resource string is the format and needs one %s for the text. GetString passes a plain
// character pointer, as the variadic call requires.
CString FormatWithText(UINT id, const CString& text)
{
    CString s;
    s.Format(LoadResString(id).GetString(), text.GetString());
    return s;
}
} // namespace

// Sets up the view without starting the timers; they get their intervals and connections here.
// Both run the whole of OnTimer, and the second one also drives the blinking.
CDrawingView::CDrawingView(QWidget* parent)
    : CMyScrollView(parent), m_pBlinking(std::make_unique<CCadObject>())
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports mouse moves only while a button is held down.
    viewport()->setMouseTracking(true);
    // Qt then does not clear the viewport before a paint, which avoids flicker but means that the
    // paint code has to cover every pixel.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer1.setInterval(100);
    m_timer2.setInterval(250);
    connect(&m_timer1, &QTimer::timeout, this, [this] { OnTimer(1); });
    connect(&m_timer2, &QTimer::timeout, this, [this] { OnTimer(2); });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollAction(Qt::Horizontal, action); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollAction(Qt::Vertical, action); });
    m_rcWorld.SetRect(0, 0, 297, 210);
}

// Defined here, where CCadObject is a complete type, as the unique_ptr member needs to delete it.
CDrawingView::~CDrawingView() = default;

void CDrawingView::InitBackBuffer()
{
    // Sets the rectangles once; when either of them is filled the call does nothing. They take the
    // size of the whole primary screen, not of the view, so resizing the view does not outgrow
    // them.
    if (!m_rcCache.IsRectEmpty() || !m_rcScreen.IsRectEmpty())
        return;
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize s = screen ? screen->size() : QSize(1280, 1024);
    m_rcCache = CRect(0, 0, s.width(), s.height());
    m_rcSaved[0] = m_rcSaved[1] = m_rcCache;
    m_rcScreen = m_rcCache;
}

void CDrawingView::SetActive(bool active)
{
    m_bViewActive = active ? TRUE : FALSE;
    viewport()->setCursor(active ? Qt::CrossCursor : Qt::ArrowCursor);
}

// Periodic work of the view, run about every 100 ms by the first timer and every 250 ms by the
// second. Much of it is therefore guarded by its own elapsed time, in seconds or in milliseconds,
// and not by the timer's rate. Without a model nothing is done.
void CDrawingView::OnTimer(int id)
{
    try
    {
        CDrawingModel* d = ViewModel();
        if (!d)
            return;
        CCadViewHooks& h = CadViewHooks();
        const std::time_t now = h.seconds();
        const std::int64_t tick = h.tickMs();
        TimerSnapSearch();
        // The background bitmap is given back after more than 10 seconds without a drawing.
        if (d->background.bitmapReady && now - m_tLastDraw > 10)
            d->background.ReleaseBitmap();
        if (m_bPendingRedraw)
        {
            // Cleared before the repaint, so a request made while painting is kept for the next
            // tick.
            m_bPendingRedraw = FALSE;
            RepaintNow();
        }
        // The visible area is recorded at most once in about three seconds, as whole seconds are
        // compared, so quick zooming does not fill the history with steps in between. An empty
        // history gets its first entry at once.
        if (now - m_tLastZoomRecord > 2 || m_zoomHistory.IsEmpty())
        {
            m_zoomHistory.Record(GetVisibleWorldRect());
            m_tLastZoomRecord = now;
        }
        if (m_bProvisionalEnabled)
        {
            const bool shift = h.shiftDown();
            // While a provisional picture is shown, releasing Shift redraws normally. Holding
            // Shift for more than 500 ms after the last paint asks for a full render, so the
            // complete picture appears as soon as the user pauses.
            if (!shift && m_bProvisionalShown)
                Redraw(false);
            else if (shift && tick - m_nLastPaintTick > 500 && m_bProvisionalShown)
            {
                m_bForceFullRender = TRUE;
                Redraw(false);
            }
        }
        // The tick was taken at the first scroll of the sequence, so fast mode ends about a second
        // after that scroll, and this redraw replaces what was painted meanwhile.
        if (m_bFastScroll && m_bFastScrolling && tick - m_nFastScrollTick > 1000)
        {
            m_bFastScrolling = FALSE;
            Redraw(false);
        }
        TimerTooltip(now);
        TimerBackup(now);
        if (m_bRepostCursor)
        {
            // Cleared first, so that TimerRepostCursor can ask for another round.
            m_bRepostCursor = FALSE;
            TimerRepostCursor();
        }
        if (!m_bViewActive)
            viewport()->setCursor(Qt::ArrowCursor);
        if (id == 2)
        {
            if (m_pBlinking->curve)
            {
                // Even counts give red and odd ones green, so the highlighted curve changes colour
                // every 250 ms.
                m_crBlink = m_nBlink % 2 == 0 ? RGB(255, 0, 0) : RGB(0, 255, 0);
                RepaintNow();
            }
            ++m_nBlink;
        }
    }
    catch (const std::exception& e)
    {
        // An exception must not travel through Qt's event loop. It is reported under the name of
        // the real class, which metaObject() gives for derived views too.
        ReportException((QByteArray(metaObject()->className()) + "::OnTimer").constData(), e);
    }
}

void CDrawingView::Redraw(bool thisViewOnly)
{
    CDrawingModel* d = ViewModel();
    // With synchronised views the request goes to all of them, and true from RedrawAllViews means
    // that this view was served as well. Callers inside such a round pass thisViewOnly, which
    // stops the recursion.
    if (!thisViewOnly && d && d->syncViews && RedrawAllViews())
        return;
    // Marks the cached picture as stale. RepaintNow alone leaves the cache valid, which suits
    // changes such as blinking or snap markers.
    m_bCacheValid = FALSE;
    RepaintNow();
}

void CDrawingView::RepaintNow()
{
    // A typed line repaints once, when it is done.
    if (viewport()->isVisible() && !m_bTypedLineRunning)
        viewport()->repaint();
    else
        viewport()->update();
}

void CDrawingView::resizeEvent(QResizeEvent* event)
{
    CMyScrollView::resizeEvent(event);
    m_bExtentsShown = FALSE;
    // The frame's layout can size the view after its initial update: until the first
    // paint the drawing is fitted to the size it gets.
    if (m_nPaintCount == 0 && m_timer1.isActive())
        ZoomExtents();
}

// Adds a key typed in the view to the text of the command pane and moves the focus there, so the
// keys that follow go to the pane directly. From keyPressEvent neither Backspace nor Enter arrives
// here, because both become commands first.
void CDrawingView::OnChar(const QString& text, int key)
{
    if (!m_pPane)
        return;
    CString pane = m_pPane->GetText();
    if (key == Qt::Key_Backspace)
    {
        if (!pane.IsEmpty())
            pane = pane.Left(std::max(0, pane.GetLength() - 2));
    }
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        pane += "\r\n";
    else if (text.size() == 1 && text[0].unicode() >= 33 && text[0].unicode() <= 122)
    {
        QString c = text;
        // Word-by-word input compares with capital words such as "ENTER" and "ESC", so letters are
        // raised as they are typed.
        if (m_bMultipleWords)
            c = c.toUpper();
        pane += CString::FromQString(c);
    }
    // Keys pressed while a mouse button is down are dropped, and the pane keeps its text and does
    // not take the focus in the middle of a drag.
    if (CadViewHooks().leftOrMiddleDown && CadViewHooks().leftOrMiddleDown())
        return;
    m_pPane->SetText(pane);
    m_pPane->setFocus();
}

// Turns navigation and editing keys into command ids, so that keyboard and menu share OnCommand.
// Shift and Ctrl are not looked at here; OnViewCommand asks for them when it handles the id.
void CDrawingView::keyPressEvent(QKeyEvent* event)
{
    UINT command = 0;
    switch (event->key())
    {
    case Qt::Key_Left:
        command = ID_CAD_KEY_LEFT;
        break;
    case Qt::Key_Right:
        command = ID_CAD_KEY_RIGHT;
        break;
    case Qt::Key_Up:
        command = ID_CAD_KEY_UP;
        break;
    case Qt::Key_Down:
        command = ID_CAD_KEY_DOWN;
        break;
    case Qt::Key_PageUp:
        command = ID_CAD_KEY_PGUP;
        break;
    case Qt::Key_PageDown:
        command = ID_CAD_KEY_PGDN;
        break;
    case Qt::Key_Home:
        command = ID_CAD_KEY_HOME;
        break;
    case Qt::Key_End:
        command = ID_CAD_KEY_END;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        command = ID_CAD_ENTER;
        break;
    case Qt::Key_Escape:
        command = ID_CAD_ESC;
        break;
    case Qt::Key_Backspace:
        command = ID_CAD_BACKSPACE;
        break;
    default:
        break;
    }
    if (command)
    {
        OnCommand(command);
        return;
    }
    // Text typed with Ctrl or Alt is left to the base class, so shortcuts do not end up in the
    // command line.
    if (!event->text().isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    {
        OnChar(event->text(), event->key());
        return;
    }
    CMyScrollView::keyPressEvent(event);
}

void CDrawingView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // A purely horizontal wheel movement has no y part and changes nothing.
    if (delta == 0)
        return;
    // The position is stored before the zoom, so that the view works with where the wheel was
    // turned and not with an older mouse move.
    m_cursor = event->position().toPoint();
    m_bCursorValid = TRUE;
    CCadViewHooks& h = CadViewHooks();
    // Shift is tested first and wins when both keys are held. Just the sign of the delta counts,
    // so one event is one step however far the wheel turned.
    if (h.shiftDown())
        ScrollLines(0, delta > 0 ? -1 : 1);
    else if (h.ctrlDown())
        ScrollLines(delta > 0 ? -1 : 1, 0);
    else
        ZoomBy(delta > 0 ? 1.5 : 0.7, true);
    event->accept();
}

void CDrawingView::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click opens the menu at its release (OnRButtonUp); the menu key opens it here.
    if (event->reason() != QContextMenuEvent::Mouse)
        ShowContextMenu(event->pos().x(), event->pos().y());
}

// Replaces the base class's shifting of viewport pixels: the whole viewport is marked for painting
// instead, and the start of a scroll sequence is noted for OnTimer.
void CDrawingView::scrollContentsBy(int, int)
{
    // The first scroll of a sequence.
    if (!m_bFastScrolling)
    {
        m_bFastScrolling = TRUE;
        m_nFastScrollTick = CadViewHooks().tickMs();
    }
    viewport()->update();
}

// Scrolls by single steps and lets the canvas grow at its ends. setValue does not emit
// actionTriggered, so the growth check is called by hand, and it must come first: at the right end
// it extends the range, and the step below then has room to move.
void CDrawingView::ScrollLines(int dx, int dy)
{
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    if (dx)
        OnScrollAction(Qt::Horizontal,
                       dx > 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
    if (dy)
        OnScrollAction(Qt::Vertical,
                       dy > 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
    h->setValue(h->value() + dx * h->singleStep());
    v->setValue(v->value() + dy * v->singleStep());
}

// Moves by whole pages within the present range. There is no growth check, and QScrollBar limits
// the value to its minimum and maximum.
void CDrawingView::ScrollPages(int dx, int dy)
{
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setValue(h->value() + dx * h->pageStep());
    v->setValue(v->value() + dy * v->pageStep());
}

// Extends the world rectangle by one page when the user scrolls past an end of the canvas. Scroll
// size and world rectangle grow by the same distance, so the scale stays. With limits in use an
// edge already at or beyond its limit does not grow.
void CDrawingView::OnScrollAction(Qt::Orientation orientation, int action)
{
    // Changing sizes and values below can trigger further scroll handling, which must not grow the
    // canvas a second time.
    if (m_bInScrollGrow)
        return;
    CDrawingModel* d = ViewModel();
    // A missing model counts as free, which also keeps the conditions below from reading its
    // limits.
    const bool free = !d || !d->useLimits;
    QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    // Qt emits actionTriggered before the new value is applied, so a value at the maximum means
    // that the bar already stood at the end when the step was asked for.
    const int value = bar->value();
    CSize total = GetTotalSize();
    const CSize page = GetPageSize();
    bool grown = false;
    m_bInScrollGrow = true;
    if (orientation == Qt::Horizontal)
    {
        // A page in world units: 800 pixels at 2 pixels per unit are 400 units. fabs keeps the
        // length positive whatever the sign of the scale.
        const double length = page.cx / std::fabs(m_mapping.scaleX);
        if (action == QAbstractSlider::SliderSingleStepAdd && value >= bar->maximum() &&
            (free || m_rcWorld.right < d->limits.right))
        {
            m_rcWorld.right += length;
            SetScrollSizes(total.cx + page.cx, total.cy);
            grown = true;
        }
        else if (action == QAbstractSlider::SliderSingleStepSub && value <= bar->minimum() &&
                 (free || m_rcWorld.left > d->limits.left))
        {
            m_rcWorld.left -= length;
            SetScrollSizes(total.cx + page.cx, total.cy);
            // Growth on the left moves the old content right by a page. Adding the page to the
            // value keeps the same part in view: value 0 becomes 800 for an 800 pixel page.
            bar->setValue(value + page.cx);
            grown = true;
        }
    }
    else
    {
        // The vertical case mirrors the horizontal one with world y pointing up: scrolling up
        // raises the top edge and has to correct the value, scrolling down lowers the bottom edge
        // and does not.
        const double length = page.cy / std::fabs(m_mapping.scaleY);
        if (action == QAbstractSlider::SliderSingleStepSub && value <= bar->minimum() &&
            (free || m_rcWorld.top < d->limits.top))
        {
            m_rcWorld.top += length;
            SetScrollSizes(total.cx, total.cy + page.cy);
            bar->setValue(value + page.cy);
            grown = true;
        }
        else if (action == QAbstractSlider::SliderSingleStepAdd && value >= bar->maximum() &&
                 (free || m_rcWorld.bottom > d->limits.bottom))
        {
            m_rcWorld.bottom -= length;
            SetScrollSizes(total.cx, total.cy + page.cy);
            grown = true;
        }
    }
    m_bInScrollGrow = false;
    if (grown)
    {
        m_bExtentsShown = FALSE;
        Redraw(true);
    }
}

// Carries out the commands common to the drawing views. True means the id was handled here; false
// leaves it to the caller. The model may be null, and the one command that uses it tests for that.
bool CDrawingView::OnViewCommand(UINT id)
{
    CDrawingModel* d = ViewModel();
    CCadViewHooks& h = CadViewHooks();
    if (id >= ID_CAD_PROMPT_OPTION_FIRST && id <= ID_CAD_PROMPT_OPTION_LAST)
    {
        // The offset within the id range is the index into the keywords stored by the last
        // BuildContextMenu.
        OnPromptOption(static_cast<int>(id - ID_CAD_PROMPT_OPTION_FIRST));
        return true;
    }
    switch (id)
    {
    // Snaps.
    case ID_CAD_SNAP_END:
        ToggleSnapKind(0x1);
        return true;
    case ID_CAD_SNAP_MID:
        ToggleSnapKind(0x2);
        return true;
    case ID_CAD_SNAP_NEAREST:
        ToggleSnapKind(0x80);
        return true;
    case ID_CAD_SNAP_NODE:
        ToggleSnapKind(0x400);
        return true;
    case ID_CAD_SNAP_VERTEX:
        ToggleSnapKind(0x1000);
        return true;
    case ID_CAD_SNAP_NONE:
        // Clears the object snap kinds and the cursor snaps but leaves the object snap switch as
        // it is, so kinds chosen later work without enabling it again.
        m_snap.m_iObjectSnapKinds = m_nSnapKindsWorking = 0;
        m_snap.m_bGridSnap = m_snap.m_bPolarSnap = m_snap.m_bSmartPolarSnap = m_snap.m_bOrthoSnap = 0;
        m_snap.m_bReserved = 0;
        m_bBackgroundSnap = FALSE;
        AfterSnapChange(false);
        return true;
    case ID_CAD_OSNAP_ENABLE:
        m_snap.m_bObjectSnap = !m_snap.m_bObjectSnap;
        AfterSnapChange(false);
        return true;
    case ID_CAD_GRID_SNAP:
        m_snap.m_bGridSnap = !m_snap.m_bGridSnap;
        // Switching a cursor snap on clears those it cannot work with. Grid and ortho each exclude
        // the other kinds, while polar and smart polar exclude grid and ortho but may be on
        // together. Switching one off changes no other.
        if (m_snap.m_bGridSnap)
            m_snap.m_bPolarSnap = m_snap.m_bSmartPolarSnap = m_snap.m_bOrthoSnap = m_snap.m_bReserved = 0;
        AfterSnapChange(false);
        return true;
    case ID_CAD_POLAR_SNAP:
        // The old marker is dropped before the repaint that AfterSnapChange makes, so it does not
        // stay on screen.
        m_bPolarMarker = FALSE;
        m_snap.m_bPolarSnap = !m_snap.m_bPolarSnap;
        if (m_snap.m_bPolarSnap)
            m_snap.m_bGridSnap = m_snap.m_bOrthoSnap = 0;
        AfterSnapChange(true);
        return true;
    case ID_CAD_ORTHO_SNAP:
        m_bOrthoMarker = FALSE;
        m_snap.m_bOrthoSnap = !m_snap.m_bOrthoSnap;
        if (m_snap.m_bOrthoSnap)
            m_snap.m_bPolarSnap = m_snap.m_bSmartPolarSnap = m_snap.m_bGridSnap = 0;
        AfterSnapChange(true);
        return true;
    case ID_CAD_SMART_POLAR:
        m_bPolarMarker = FALSE;
        m_snap.m_bSmartPolarSnap = !m_snap.m_bSmartPolarSnap;
        if (m_snap.m_bSmartPolarSnap)
            m_snap.m_bGridSnap = m_snap.m_bOrthoSnap = 0;
        AfterSnapChange(true);
        return true;
    case ID_CAD_ZOOM_IN:
        ZoomBy(1.5, false);
        return true;
    case ID_CAD_ZOOM_OUT:
        // Close to 1 / 1.5, so zooming in and out again returns almost to the same scale: 1.5 x
        // 0.666 = 0.999.
        ZoomBy(0.666, false);
        return true;
    case ID_CAD_ENLARGE_AREA:
        // The zoom follows only if the area was really enlarged.
        if (EnlargeWorkingArea(50))
            ZoomBy(1.5, false);
        return true;
    case ID_CAD_ZOOM_EXTENTS:
        ZoomExtents();
        return true;
    case ID_CAD_ZOOM_PREVIOUS:
        ZoomPrevious();
        return true;
    case ID_CAD_KEY_LEFT:
        // With Shift the arrows zoom instead of scrolling: left and down out, right and up in.
        // 0.91 is nearly 1 / 1.1, so opposite keys cancel out.
        if (h.shiftDown())
            ZoomBy(0.91, true);
        else
            ScrollLines(-1, 0);
        return true;
    case ID_CAD_KEY_RIGHT:
        if (h.shiftDown())
            ZoomBy(1.1, true);
        else
            ScrollLines(1, 0);
        return true;
    case ID_CAD_KEY_UP:
        if (h.shiftDown())
            ZoomBy(1.1, true);
        else
            ScrollLines(0, -1);
        return true;
    case ID_CAD_KEY_DOWN:
        if (h.shiftDown())
            ZoomBy(0.91, true);
        else
            ScrollLines(0, 1);
        return true;
    case ID_CAD_KEY_PGUP:
        // Shift zooms, Ctrl pages sideways and the plain key pages vertically. Shift is tested
        // first and wins when both are held.
        if (h.shiftDown())
            ZoomBy(1.5, true);
        else if (h.ctrlDown())
            ScrollPages(-1, 0);
        else
            ScrollPages(0, -1);
        return true;
    case ID_CAD_KEY_PGDN:
        if (h.shiftDown())
            ZoomBy(0.666, true);
        else if (h.ctrlDown())
            ScrollPages(1, 0);
        else
            ScrollPages(0, 1);
        return true;
    case ID_CAD_KEY_HOME:
        if (h.ctrlDown())
            horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
        else
            verticalScrollBar()->setValue(verticalScrollBar()->minimum());
        return true;
    case ID_CAD_KEY_END:
        if (h.ctrlDown())
            horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
        else
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        return true;
    case ID_CAD_SHOW_GRID:
        m_bShowGrid = !m_bShowGrid;
        Redraw(false);
        return true;
    case ID_CAD_SHOW_ORIGIN:
        m_bShowOrigin = !m_bShowOrigin;
        Redraw(false);
        return true;
    case ID_CAD_SYNC_VIEWS:
        if (d)
            d->syncViews = d->syncViews ? 0 : 1;
        return true;
    case ID_CAD_RENDER_HATCHES:
        m_bRenderHatches = !m_bRenderHatches;
        AfterSnapChange(false);
        Redraw(false);
        return true;
    case ID_CAD_CURSOR_TOOLTIP:
        // This switch lies in the program options, not in the view, so it is shared by all views.
        g_Opzioni.m_bVisualizzaTooltipSuCursore = !g_Opzioni.m_bVisualizzaTooltipSuCursore;
        Redraw(false);
        return true;
    case ID_CAD_REFERENCE_LINES:
        g_Opzioni.m_bVisualizzaLineediRiferimento = !g_Opzioni.m_bVisualizzaLineediRiferimento;
        return true;
    case ID_CAD_SHOW_PRINT_AREA:
        m_bShowPrintArea = !m_bShowPrintArea;
        Redraw(false);
        return true;
    case ID_CAD_SHOW_TILING:
        m_bShowTiling = !m_bShowTiling;
        // Tiling brings the print area along when it is switched on. Switching it off leaves the
        // print area shown.
        if (m_bShowTiling)
            m_bShowPrintArea = TRUE;
        Redraw(false);
        return true;
    default:
        return false;
    }
}

// Reports the check state of the switches that OnViewCommand toggles. Commands without a state,
// such as the zooms, return false here although OnViewCommand handles them.
bool CDrawingView::OnUpdateViewCommand(CCmdUI* ui)
{
    const int kinds = m_snap.m_iObjectSnapKinds;
    switch (ui->id)
    {
    case ID_CAD_SHOW_GRID:
        ui->SetCheck(m_bShowGrid);
        return true;
    case ID_CAD_SNAP_VERTEX:
        ui->SetCheck(kinds & 0x1000);
        return true;
    case ID_CAD_SNAP_END:
        ui->SetCheck(kinds & 0x1);
        return true;
    case ID_CAD_SNAP_MID:
        ui->SetCheck(kinds & 0x2);
        return true;
    case ID_CAD_SNAP_NEAREST:
        ui->SetCheck(kinds & 0x80);
        return true;
    case ID_CAD_SNAP_NODE:
        ui->SetCheck(kinds & 0x400);
        return true;
    case ID_CAD_SNAP_NONE:
        // Checked when no snap kind and no cursor snap is active. The object snap switch is left
        // out, just as the command itself leaves it alone.
        ui->SetCheck(kinds == 0 && !m_bBackgroundSnap && !m_snap.m_bGridSnap && !m_snap.m_bPolarSnap &&
                     !m_snap.m_bOrthoSnap && !m_snap.m_bSmartPolarSnap);
        return true;
    case ID_CAD_GRID_SNAP:
        ui->SetCheck(m_snap.m_bGridSnap);
        return true;
    case ID_CAD_POLAR_SNAP:
        ui->SetCheck(m_snap.m_bPolarSnap);
        return true;
    case ID_CAD_ORTHO_SNAP:
        ui->SetCheck(m_snap.m_bOrthoSnap);
        return true;
    case ID_CAD_SMART_POLAR:
        ui->SetCheck(m_snap.m_bSmartPolarSnap);
        return true;
    case ID_CAD_OSNAP_ENABLE:
        ui->SetCheck(m_snap.m_bObjectSnap);
        return true;

    case ID_CAD_SYNC_VIEWS:
        ui->SetCheck(ViewModel() && ViewModel()->syncViews);
        return true;
    case ID_CAD_SHOW_ORIGIN:
        ui->SetCheck(m_bShowOrigin);
        return true;
    case ID_CAD_REFERENCE_LINES:
        ui->SetCheck(g_Opzioni.m_bVisualizzaLineediRiferimento);
        return true;
    case ID_CAD_CURSOR_TOOLTIP:
        ui->SetCheck(g_Opzioni.m_bVisualizzaTooltipSuCursore);
        return true;
    case ID_CAD_RENDER_HATCHES:
        ui->SetCheck(m_bRenderHatches);
        return true;
    case ID_CAD_SHOW_PRINT_AREA:
        ui->SetCheck(m_bShowPrintArea);
        return true;
    case ID_CAD_SHOW_TILING:
        ui->SetCheck(m_bShowTiling);
        return true;
    default:
        return false;
    }
}

void CDrawingView::ToggleSnapKind(int bit)
{
    // Flips one bit and keeps the others: 0x81 with bit 0x80 becomes 0x1, and back again at the
    // next call. The working copy is set to the same value, so a temporary override ends here.
    m_snap.m_iObjectSnapKinds ^= bit;
    m_nSnapKindsWorking = m_snap.m_iObjectSnapKinds;
}

void CDrawingView::AfterSnapChange(bool repaint)
{
    if (repaint)
        RepaintNow();
    RefreshSnapBar();
}

// Reads the options a prompt offers between its first pair of square brackets and returns each
// with the keyword to type. "Next point [Close/Undo]" gives Close with "C" and Undo with "U";
// "LType" gives "LT". Without a complete pair of brackets the list is empty.
std::vector<std::pair<CString, CString>> CDrawingView::ParsePromptOptions(const CString& line)
{
    std::vector<std::pair<CString, CString>> out;
    const int open = line.Find('[');
    if (open < 0)
        return out;
    const int close = line.Find(']', open + 1);
    if (close < 0)
        return out;
    const QStringList options = line.Mid(open + 1, close - open - 1).ToQString().split('/');
    for (const QString& option : options)
    {
        QString keyword;
        for (QChar c : option)
            if (c >= 'A' && c <= 'Z')
                keyword += c;
        // An option without capitals ("@") is its own keyword.
        if (keyword.isEmpty())
            keyword = option.trimmed();
        out.emplace_back(CString::FromQString(option), CString::FromQString(keyword));
    }
    return out;
}

// Builds the menu anew for each opening: the fixed items, the snap submenu, and on top the options
// of the current prompt line. It also replaces m_promptKeywords, so an option id is valid only for
// the menu built last.
std::unique_ptr<QMenu> CDrawingView::BuildContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QString::fromUtf8(ContextMenuName()));
    auto add = [this](QMenu* into, const MenuItem& item)
    {
        if (!item.text)
        {
            into->addSeparator();
            return;
        }
        QAction* a = into->addAction(QString::fromUtf8(item.text));
        a->setData(item.id);
        CCmdUI ui;
        ui.id = item.id;
        // Enter and Esc are not asked for a state and stay enabled. The other items take theirs
        // from OnUpdateCommand, and Properties can be disabled but gets no check mark.
        if (item.id != ID_CAD_ENTER && item.id != ID_CAD_ESC && OnUpdateCommand(&ui))
        {
            a->setEnabled(ui.enabled);
            if (item.id != ID_CAD_PROPERTIES)
            {
                a->setCheckable(true);
                a->setChecked(ui.checked);
            }
        }
    };
    for (const MenuItem& item : kContextItems)
    {
        add(menu.get(), item);
        if (item.id == ID_CAD_ESC && ContextSeparatorAfterEsc())
            menu->addSeparator();
    }
    QMenu* snaps = menu->addMenu(QStringLiteral("Object snap"));
    for (const MenuItem& item : kContextSnaps)
        add(snaps, item);
    // Counted once, before the prompt options go in. Separators and the submenu count too: 9, or
    // 10 with the separator after Esc.
    if (m_nContextFixedItems < 0)
        m_nContextFixedItems = static_cast<int>(menu->actions().size());
    m_promptKeywords.clear();
    const auto options = ParsePromptOptions(m_pPane ? m_pPane->GetCurrentLine() : CString());
    // Remembered before inserting: each option goes in front of this same action, which keeps the
    // options in prompt order above the fixed items.
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    // At most ten options are shown, and keyword i belongs to the id ID_CAD_PROMPT_OPTION_FIRST +
    // i.
    for (size_t i = 0; i < options.size() && i < 10; ++i)
    {
        auto* a = new QAction(options[i].first.ToQString(), menu.get());
        a->setData(static_cast<UINT>(ID_CAD_PROMPT_OPTION_FIRST + i));
        menu->insertAction(first, a);
        m_promptKeywords.push_back(options[i].second);
    }
    if (!options.empty())
        menu->insertSeparator(first);
    return menu;
}

void CDrawingView::ShowContextMenu(int x, int y)
{
    // Painting is suspended while the menu is built and released again before exec, which runs its
    // own event loop in which the view has to paint.
    m_bPaintSuspended = TRUE;
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    m_bPaintSuspended = FALSE;
    QAction* chosen = menu->exec(viewport()->mapToGlobal(QPoint(x, y)));
    // Nothing chosen gives null, and an action without an id has no valid data. The action belongs
    // to the menu, so the menu must live until the command has been read.
    if (chosen && chosen->data().isValid())
        OnCommand(chosen->data().toUInt());
    RepaintNow();
}

void CDrawingView::OnPromptOption(int i)
{
    // The index comes from a command id, so it is checked against the keywords of the last menu.
    if (i < 0 || i >= static_cast<int>(m_promptKeywords.size()) || !m_pPane)
        return;
    // The keyword goes through the command line as if it had been typed, so a menu choice and a
    // typed answer take the same path.
    m_pPane->AppendText(m_promptKeywords[static_cast<size_t>(i)], 1000);
    ExecuteCommandLine();
}

// Splits at each blank, carriage return or line feed and keeps the empty words between
// neighbouring separators: "LINE  0,0" gives "LINE", "" and "0,0". Those empty words matter, as
// the interpreter takes an empty word as Enter. A single separator at the end adds nothing: "LINE
// " gives just "LINE".
std::vector<CString> CDrawingView::SplitWords(const CString& line)
{
    std::vector<CString> words;
    CString word;
    for (int i = 0; i < line.GetLength(); ++i)
    {
        const char ch = line[i];
        if (ch == ' ' || ch == '\r' || ch == '\n')
        {
            words.push_back(word);
            word.Empty();
        }
        else
            word += ch;
    }
    if (!word.IsEmpty())
        words.push_back(word);
    return words;
}

// Runs one line of user input: an empty line as Enter, otherwise word by word or as a whole,
// depending on m_bMultipleWords. The result is 1 even after an exception, which is reported and
// not passed on.
BOOL CDrawingView::InterpretaComandoUtente(const CString& line)
{
    try
    {
        if (m_lineProbe)
            m_lineProbe(line);
        if (line.IsEmpty())
        {
            // The marker turns an Enter at step 0 into step 246 and is used up by that, so the
            // next Enter is an ordinary one.
            if (m_nSelectionMarker == 246 && m_nStep == 0)
            {
                m_nStep = 246;
                m_nSelectionMarker = 0;
            }
            InterpretaSingoloComandoUtente(CString());
        }
        else if (m_bMultipleWords)
        {
            const std::vector<CString> words = SplitWords(line);
            for (size_t i = 0; i < words.size(); ++i)
            {
                CString word = words[i];
                if (word == "ENTER")
                {
                    // ENTER with no command running ends the line. Otherwise it becomes the empty
                    // word that stands for Enter.
                    if (m_nCommand == 0)
                        break;
                    word.Empty();
                }
                else if (word == "ESC")
                {
                    CancelCommand(TRUE);
                    break;
                }
                // While this is set RepaintNow just queues an update, so a line of many words is
                // painted once and not after each word.
                m_bTypedLineRunning = TRUE;
                // A false result drops the rest of the line, so later words are not taken as input
                // for a step that failed.
                if (!InterpretaSingoloComandoUtente(word))
                    break;
            }
        }
        else
            InterpretaSingoloComandoUtente(line);
    }
    catch (const std::exception& e)
    {
        // Cleared before the report, so that the view paints normally again while the report is
        // handled.
        m_bTypedLineRunning = FALSE;
        ReportViewException(("CDrawingView::InterpretaComandoUtente - " + line).GetString(), e.what());
    }
    m_bTypedLineRunning = FALSE;
    return 1;
}

// A replayed origin move moves the visible area with the drawing.
void CDrawingView::FollowReplayedShift()
{
    CDrawingModel* d = ViewModel();
    if (!d || (d->replayedShift.x == 0.0 && d->replayedShift.y == 0.0))
        return;
    // The visible rectangle is moved by the same shift as the drawing, so the user keeps seeing
    // the same objects at the same place. Without a shift the view is left alone.
    CRectD visible = GetVisibleWorldRect();
    visible.OffsetRect(d->replayedShift.x, d->replayedShift.y);
    ZoomWindow(visible, false);
}

// A report with no command running is followed by a fresh prompt line, so that what is typed
// next does not join the report.
void CDrawingView::PromptAfterReport()
{
    // The comparison with the default prompt avoids printing a second prompt below one that is
    // already waiting. A running command keeps its own prompt.
    if (m_pPane && m_nCommand == 0 && m_nStep == 0 &&
        m_pPane->GetCurrentLine() != m_pPane->m_strDefaultPrompt)
        m_pPane->PrintMessage(m_pPane->m_strDefaultPrompt, FALSE, 1000);
}

// The "U" and "REDO" words of both views: one step replayed with its report.
void CDrawingView::UndoWithReport()
{
    ReplayWithReport(false);
}

void CDrawingView::RedoWithReport()
{
    ReplayWithReport(true);
}

// Replays one step in either direction and prints what was done. With nothing to replay, or no
// model, another message is printed, and AfterUndoStep and the prompt follow in that case too.
void CDrawingView::ReplayWithReport(bool redo)
{
    CDrawingModel* d = ViewModel();
    CString line;
    if (d && (redo ? d->undo.CanRedo() : d->undo.CanUndo()))
    {
        CString name;
        if (redo)
        {
            // The name is read before the replay, because afterwards the stack has moved on and
            // would name the next step.
            d->undo.GetRedoName(&name);
            d->Redo();
        }
        else
        {
            d->undo.GetUndoName(&name);
            d->Undo();
        }
        // Has to follow the replay, as that is what sets the shift of the drawing.
        FollowReplayedShift();
        // A step without a name gets the plain message, since the other two texts have a place for
        // the name to fill.
        if (name.IsEmpty())
            line = LoadResString(redo ? 63378 : 62936);
        else
            line = FormatWithText(redo ? 63377 : 63376, name);
    }
    else
        line = LoadResString(63055);
    if (m_pPane)
        m_pPane->PrintMessage(line, FALSE, 1000);
    AfterUndoStep();
    PromptAfterReport();
}
