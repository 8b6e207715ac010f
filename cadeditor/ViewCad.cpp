// The CAD view: state, lifecycle, timers and the small input handlers.
#include "cadeditor/ViewCad.h"

#include "cadeditor/CadViewHooks.h"
#include "cadeditor/ChildFrameCad.h"
#include "cadeditor/DialSelectObject.h"
#include "cadeditor/DocCad.h"
#include "cadeditor/MouseFlags.h"
#include "cadeditor/SmartElementList.h"
#include "cadeditor/ViewCad_EditPanel.h"
#include "controls/BalloonTip.h"
#include "core/CrashReport.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawgeom/SelectedVertexArray.h"
#include "drawgeom/VertexEditList.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "drawing/GVKCurvesView.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

CCadViewSeams& CadViewSeams()
{
    static CCadViewSeams seams;
    return seams;
}

CViewCad::CViewCad(CDocCad* document, QWidget* parent) : CMyScrollView(parent), m_pDocument(document)
{
    setObjectName(QStringLiteral("CViewCad"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_snap.Load();
    m_chooseSingleObject = ChooseSingleObject;
    m_nSnapKindsWorking = m_snap.m_iObjectSnapKinds;
    m_timer1.setInterval(100);
    m_timer2.setInterval(250);
    connect(&m_timer1, &QTimer::timeout, this, [this] { OnTimer(1); });
    connect(&m_timer2, &QTimer::timeout, this, [this] { OnTimer(2); });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollAction(Qt::Horizontal, action); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollAction(Qt::Vertical, action); });
    if (m_pDocument)
        m_pDocument->AddView(this);
    m_rcWorld.SetRect(0, 0, 297, 210);
    for (auto& o : m_scratch)
        o = std::make_unique<CCadObject>();
    m_pCurvaDin1 = std::make_unique<CCadObject>();
    for (auto& c : m_dynamic)
        c = std::make_unique<CGVKCurves>();
    m_pTrackingHelpers = std::make_unique<CGVKCurves>();
    m_pBlinking = std::make_unique<CCadObject>();
    m_pHover = std::make_unique<CCadObject>();
    m_pSelectionRect = std::make_unique<CCadObject>();
    m_pReference = std::make_unique<CGVKCurvesView>(20000);
    m_pLayers = std::make_unique<CCadLayers>();
    m_pSelectedVertices = std::make_unique<CSelectedVertexArray>();
    m_pVertexEdit = std::make_unique<CVertexEditList>();
    m_pSmartElements = std::make_unique<CSmartElementList>();
}

CViewCad::~CViewCad()
{
    OnDestroy();
}

CCadDrawing* CViewCad::GetDrawing() const
{
    return m_pDocument ? m_pDocument->GetDrawing() : nullptr;
}

namespace
{
// The drawing's own extents, else its container's, else an A4 sheet.
CRectD DrawingExtents(CCadDrawing* d)
{
    CRectD e;
    if (d)
    {
        CRectD z;
        d->GetZoomExtents(&z);
        if (!z.IsRectNull())
            e = z;
        else
            e = d->extents;
    }
    if (e.IsRectNull())
        e.SetRect(0, 0, 297, 210);
    return e;
}
} // namespace

void CViewCad::OnInitialUpdate()
{
    if (m_pDocument)
        ++m_pDocument->m_nOpenViews;
    m_rcWorld = DrawingExtents(GetDrawing());
    if (m_pDocument)
        for (int i = 0; i < m_pDocument->GetAttached().GetSize(); ++i)
        {
            CRectD a;
            m_pDocument->GetAttached().GetAt(i)->GetExtents(&a);
            if (!a.IsRectNull())
                m_rcWorld.UnionRect(m_rcWorld, a);
        }
    const QSize vp = viewport()->size();
    const int cx = std::max(50, vp.width() - 5);
    const int cy = std::max(50, vp.height() - 5);
    WidenToAspect(cx, cy);
    SetScrollSizes(cx, cy);
    if (m_rcCache.IsRectEmpty() && m_rcScreen.IsRectEmpty())
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QSize s = screen ? screen->size() : QSize(1280, 1024);
        m_rcCache = CRect(0, 0, s.width(), s.height());
        m_rcSaved[0] = m_rcSaved[1] = m_rcCache;
        m_rcScreen = m_rcCache;
    }
    CCadDrawing* d = GetDrawing();
    m_bShowRaster = d && d->background.HasImage() ? TRUE : FALSE;
    m_timer1.start();
    m_timer2.start();
    if (m_pPane)
    {
        if (!m_pPane->m_bInitialised)
            m_pPane->OnInitialUpdate();
        m_pPane->PrintMessage(CString(), FALSE, 1000);
    }
    if (CadFrameSeams().refreshToolbarCombos)
        CadFrameSeams().refreshToolbarCombos(this);
    m_nCommand = 0;
    m_nStep = 0;
    EndCommand(FALSE, FALSE, FALSE, FALSE);
    m_bExtentsShown = TRUE;
}

void CViewCad::OnDestroy()
{
    if (!m_pDocument)
        return;
    m_timer1.stop();
    m_timer2.stop();
    --m_pDocument->m_nOpenViews;
    m_pDocument->RemoveView(this);
    m_pDocument = nullptr;
}

void CViewCad::SetActive(bool active)
{
    m_bViewActive = active ? TRUE : FALSE;
    viewport()->setCursor(active ? Qt::CrossCursor : Qt::ArrowCursor);
}

void CViewCad::OnTimer(int id)
{
    try
    {
        CCadDrawing* d = GetDrawing();
        if (!d)
            return;
        CCadViewHooks& h = CadViewHooks();
        const std::time_t now = h.seconds();
        const std::int64_t tick = h.tickMs();
        if (CadViewSeams().searchForOSnap)
            CadViewSeams().searchForOSnap(this);
        if (d->background.bitmapReady && now - m_tLastDraw > 10)
            d->background.ReleaseBitmap();
        if (m_bPendingRedraw)
        {
            m_bPendingRedraw = FALSE;
            RepaintNow();
        }
        if (now - m_tLastZoomRecord > 2 || m_zoomHistory.IsEmpty())
        {
            m_zoomHistory.Record(GetVisibleWorldRect());
            m_tLastZoomRecord = now;
        }
        if (m_bProvisionalEnabled)
        {
            const bool shift = h.shiftDown();
            if (!shift && m_bProvisionalShown)
                Redraw(false);
            else if (shift && tick - m_nLastPaintTick > 500 && m_bProvisionalShown)
            {
                m_bForceFullRender = TRUE;
                Redraw(false);
            }
        }
        if (m_bFastScroll && m_bFastScrolling && tick - m_nFastScrollTick > 1000)
        {
            m_bFastScrolling = FALSE;
            Redraw(false);
        }
        // One backup at a time; its time is taken when it starts, so a slow backup does
        // not make the next ticks start more.
        if (g_Opzioni.m_bCAD_BACKUP &&
            now - d->lastBackupTime.load() > g_Opzioni.m_iSecondsBetweenBackupsCad &&
            !m_pDocument->IsBackupActive())
        {
            d->lastBackupTime = now;
            m_pDocument->StartBackup();
        }
        if (m_bRepostCursor)
        {
            m_bRepostCursor = FALSE;
            if (CadViewSeams().mouseMove && m_bCursorValid)
                CadViewSeams().mouseMove(this, m_cursor);
        }
        if (!m_bViewActive)
            viewport()->setCursor(Qt::ArrowCursor);
        if (id == 2)
        {
            if (m_pBlinking->curve)
            {
                m_crBlink = m_nBlink % 2 == 0 ? RGB(255, 0, 0) : RGB(0, 255, 0);
                RepaintNow();
            }
            ++m_nBlink;
        }
    }
    catch (const std::exception& e)
    {
        ReportException("CViewCad::OnTimer", e);
    }
}

void CViewCad::Redraw(bool thisViewOnly)
{
    CCadDrawing* d = GetDrawing();
    if (!thisViewOnly && m_pDocument && m_pDocument->GetViews().size() > 1 && d && d->syncViews)
    {
        m_pDocument->RedrawAllViews();
        return;
    }
    m_bCacheValid = FALSE;
    RepaintNow();
}

void CViewCad::RepaintNow()
{
    // A typed line repaints once, when it is done.
    if (viewport()->isVisible() && !m_bTypedLineRunning)
        viewport()->repaint();
    else
        viewport()->update();
}

void CViewCad::resizeEvent(QResizeEvent* event)
{
    CMyScrollView::resizeEvent(event);
    m_bExtentsShown = FALSE;
    // The frame's layout can size the view after its initial update: until the first
    // paint the drawing is fitted to the size it gets.
    if (m_nPaintCount == 0 && m_timer1.isActive())
        ZoomExtents();
}

void CViewCad::OnChar(const QString& text, int key)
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
        if (m_bMultipleWords)
            c = c.toUpper();
        pane += CString::FromQString(c);
    }
    if (CadViewHooks().leftOrMiddleDown && CadViewHooks().leftOrMiddleDown())
        return;
    m_pPane->SetText(pane);
    m_pPane->setFocus();
}

void CViewCad::keyPressEvent(QKeyEvent* event)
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
    if (!event->text().isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    {
        OnChar(event->text(), event->key());
        return;
    }
    CMyScrollView::keyPressEvent(event);
}

void CViewCad::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    m_cursor = event->position().toPoint();
    m_bCursorValid = TRUE;
    CCadViewHooks& h = CadViewHooks();
    if (h.shiftDown())
        ScrollLines(0, delta > 0 ? -1 : 1);
    else if (h.ctrlDown())
        ScrollLines(delta > 0 ? -1 : 1, 0);
    else
        ZoomBy(delta > 0 ? 1.5 : 0.7, true);
    event->accept();
}

void CViewCad::mouseMoveEvent(QMouseEvent* event)
{
    m_cursor = event->position().toPoint();
    m_bCursorValid = TRUE;
    m_bReplayedMove = FALSE;
    OnMouseMove(MouseFlagsOf(event->buttons(), event->modifiers()), CPoint(m_cursor.x(), m_cursor.y()));
    if (CadViewSeams().mouseMove)
        CadViewSeams().mouseMove(this, m_cursor);
    if (!hasFocus())
        setFocus();
}

void CViewCad::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click opens the menu at its release (OnRButtonUp); the menu key opens it here.
    if (event->reason() != QContextMenuEvent::Mouse)
        ShowContextMenu(event->pos().x(), event->pos().y());
}

void CViewCad::scrollContentsBy(int, int)
{
    // The first scroll of a sequence.
    if (!m_bFastScrolling)
    {
        m_bFastScrolling = TRUE;
        m_nFastScrollTick = CadViewHooks().tickMs();
    }
    viewport()->update();
}

void CViewCad::ScrollLines(int dx, int dy)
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

void CViewCad::ScrollPages(int dx, int dy)
{
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setValue(h->value() + dx * h->pageStep());
    v->setValue(v->value() + dy * v->pageStep());
}

void CViewCad::OnScrollAction(Qt::Orientation orientation, int action)
{
    if (m_bInScrollGrow)
        return;
    CCadDrawing* d = GetDrawing();
    const bool free = !d || !d->useLimits;
    QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    const int value = bar->value();
    CSize total = GetTotalSize();
    const CSize page = GetPageSize();
    bool grown = false;
    m_bInScrollGrow = true;
    if (orientation == Qt::Horizontal)
    {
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
            bar->setValue(value + page.cx);
            grown = true;
        }
    }
    else
    {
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
