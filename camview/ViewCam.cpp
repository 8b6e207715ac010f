#include "camview/ViewCam.h"

#include "camview/DlgBridges.h"
#include "camview/DlgToolpathParams.h"
#include "camview/DocCam.h"
#include "controls/ViewGrid.h"
#include "drawgeom/CadDC.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/gdi/PainterSink.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <QTimerEvent>

#include <cmath>
#include <ctime>

namespace
{
bool Finite(const CRectD& r)
{
    return std::isfinite(r.left) && std::isfinite(r.right) && std::isfinite(r.top) && std::isfinite(r.bottom);
}
} // namespace

CViewCam::CViewCam(CDocCam* document, QWidget* parent)
    : QWidget(parent), m_pDocument(document), m_dc(std::make_unique<CCadDC>())
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(10, 10);
    m_mapping.scaleY = -1.0;
    m_snap.Load();
    m_nTimer = startTimer(100);
}

void CViewCam::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_nTimer)
        return QWidget::timerEvent(event);
    RecordViewHistory(std::time(nullptr));
    // The automatic backup, on this thread: the document then never closes under it.
    if (m_pDocument && m_pDocument->IsBackupDue(std::time(nullptr)))
        m_pDocument->AutoBackupTick();
}

CViewCam::~CViewCam() = default;

CDlgAddBridgesRegions& CViewCam::BridgesDialog()
{
    if (!m_pBridgesDialog)
        m_pBridgesDialog = std::make_unique<CDlgAddBridgesRegions>(this);
    m_pBridgesDialog->m_pDrawing = GetDrawing();
    return *m_pBridgesDialog;
}

CDlgProfilingToolpath& CViewCam::ProfilingDialog()
{
    if (!m_pProfilingDialog)
        m_pProfilingDialog = std::make_unique<CDlgProfilingToolpath>(this);
    m_pProfilingDialog->m_pDrawing = GetDrawing();
    return *m_pProfilingDialog;
}

CDlgAlongVectorToolpath& CViewCam::AlongVectorDialog()
{
    if (!m_pAlongVectorDialog)
        m_pAlongVectorDialog = std::make_unique<CDlgAlongVectorToolpath>(this);
    m_pAlongVectorDialog->m_pDrawing = GetDrawing();
    return *m_pAlongVectorDialog;
}

void CViewCam::RecordViewHistory(std::time_t now)
{
    if (!m_bFitted)
        return;
    if (now - m_tLastHistory > 2 || m_history.IsEmpty())
    {
        m_history.Record(VisibleRect());
        m_tLastHistory = now;
    }
}

bool CViewCam::OnZoomCommand(UINT command)
{
    switch (command)
    {
    case 32807:
        ZoomAt(1.5, rect().center());
        return true;
    case 32808:
        ZoomAt(0.666, rect().center());
        return true;
    case 32817:
        ZoomExtents();
        return true;
    case 33682:
    {
        CRectD previous;
        if (m_history.Previous(VisibleRect(), &previous))
        {
            FitRect(previous);
            update();
        }
        return true;
    }
    default:
        return false;
    }
}

int CViewCam::SnapSwitch(int index) const
{
    switch (index)
    {
    case 0:
        return m_snap.m_bGridSnap;
    case 1:
        return m_bShowGrid;
    case 2:
        return m_snap.m_bSmartPolarSnap;
    case 3:
        return m_snap.m_bOrthoSnap;
    case 4:
        return m_snap.m_bPolarSnap;
    default:
        return m_snap.m_bObjectSnap;
    }
}

bool CViewCam::OnSnapCommand(UINT command)
{
    int* flag = nullptr;
    switch (command)
    {
    case 33210:
        flag = &m_snap.m_bGridSnap;
        break;
    case 33156:
        flag = &m_bShowGrid;
        break;
    case 33882:
        flag = &m_snap.m_bSmartPolarSnap;
        break;
    case 33756:
        flag = &m_snap.m_bOrthoSnap;
        break;
    case 33211:
        flag = &m_snap.m_bPolarSnap;
        break;
    case 33757:
        flag = &m_snap.m_bObjectSnap;
        break;
    default:
        return false;
    }
    *flag = *flag ? 0 : 1;
    // A snap kind switched on turns off those it cannot work with.
    if (*flag)
        switch (command)
        {
        case 33210:
            m_snap.m_bPolarSnap = m_snap.m_bSmartPolarSnap = m_snap.m_bOrthoSnap = 0;
            break;
        case 33211:
        case 33882:
            m_snap.m_bGridSnap = m_snap.m_bOrthoSnap = 0;
            break;
        case 33756:
            m_snap.m_bPolarSnap = m_snap.m_bSmartPolarSnap = m_snap.m_bGridSnap = 0;
            break;
        default:
            break;
        }
    if (m_pSnapBar)
        m_pSnapBar->UpdateButtons();
    if (command == 33156)
        update();
    return true;
}

CCamDrawing* CViewCam::GetDrawing() const
{
    return m_pDocument ? m_pDocument->GetDrawing() : nullptr;
}

void CViewCam::OnInitialUpdate()
{
    ZoomExtents();
}

void CViewCam::FitRect(const CRectD& world)
{
    if (width() < 2 || height() < 2)
        return;
    m_mapping.ZoomToRect(CRect(0, 0, width(), height()), world, 1, 0);
    m_bFitted = true;
}

void CViewCam::ZoomExtents()
{
    CCamDrawing* d = GetDrawing();
    CRectD r;
    r.SetRect(0, 0, 100, 100);
    if (d && d->GetCurves())
    {
        CGVKCurves* curves = d->GetCurves();
        curves->RecalcExtents(FALSE);
        if (curves->GetSize() > 0)
        {
            CRectD e;
            curves->GetExtents(&e, FALSE);
            if (Finite(e) && e.Width() > 0 && e.Height() > 0)
                r = e;
        }
    }
    r.InflatePercent(5.0);
    FitRect(r);
    update();
}

CRectD CViewCam::VisibleRect() const
{
    return m_mapping.ToWorldRect(CRect(0, 0, width(), height()));
}

void CViewCam::ZoomAt(double factor, QPoint pixel)
{
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    if (!rect().contains(pixel))
        pixel = rect().center();
    const double wx = m_mapping.ToWorldX(pixel.x()), wy = m_mapping.ToWorldY(pixel.y());
    const double sx = m_mapping.scaleX * factor, sy = m_mapping.scaleY * factor;
    // Beyond these scales a pixel is no longer a meaningful length.
    if (std::abs(sx) < 1e-9 || std::abs(sx) > 1e9)
        return;
    m_mapping.scaleX = sx;
    m_mapping.scaleY = sy;
    m_mapping.originX = wx - pixel.x() / sx;
    m_mapping.originY = wy - pixel.y() / sy;
    update();
}

void CViewCam::ScrollBy(double shareX, double shareY)
{
    m_mapping.originX += shareX * width() / m_mapping.scaleX;
    m_mapping.originY -= shareY * height() / m_mapping.scaleY;
    update();
}

void CViewCam::RenderTo(QImage& target)
{
    target.fill(QColor(255, 255, 255));
    CCamDrawing* d = GetDrawing();
    if (!d || !d->GetCurves())
        return;
    // What the toolpaths miss is generated before they are drawn.
    d->GenerateToolpaths(FALSE);
    CPainterSink sink(&target);
    CRectD visible = VisibleRect();
    m_dc->target = &sink;
    m_dc->mapping = &m_mapping;
    m_dc->visibleArea = &visible;
    m_dc->backgroundColor = 0xFFFFFF;
    m_dc->showToolpathCurves1 = m_bShowMainToolpath ? 1 : 0;
    m_dc->showToolpathCurves2 = m_bShowPreDrilling ? 1 : 0;
    m_dc->highlightedToolpaths[0] = m_nSelectedToolpath;
    d->Lock();
    d->Draw(m_dc.get());
    d->Unlock();
    if (m_bShowGrid)
        DrawViewGrid(&sink, m_mapping, visible, visible, 0x808080);
    m_dc->target = nullptr;
    m_dc->mapping = nullptr;
    m_dc->visibleArea = nullptr;
}

void CViewCam::paintEvent(QPaintEvent*)
{
    if (!m_bFitted)
        ZoomExtents();
    QImage frame(size(), QImage::Format_RGB32);
    if (frame.isNull())
        return;
    RenderTo(frame);
    QPainter p(this);
    p.drawImage(0, 0, frame);
}

void CViewCam::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_bFitted)
        ZoomExtents();
}

void CViewCam::wheelEvent(QWheelEvent* event)
{
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0)
        ZoomAt(std::pow(kZoomStep, notches), event->position().toPoint());
    event->accept();
}

void CViewCam::keyPressEvent(QKeyEvent* event)
{
    switch (event->key())
    {
    case Qt::Key_Plus:
    case Qt::Key_PageUp:
        ZoomAt(kZoomStep, QPoint(-1, -1));
        break;
    case Qt::Key_Minus:
    case Qt::Key_PageDown:
        ZoomAt(1.0 / kZoomStep, QPoint(-1, -1));
        break;
    case Qt::Key_Home:
        ZoomExtents();
        break;
    case Qt::Key_Left:
        ScrollBy(-0.125, 0);
        break;
    case Qt::Key_Right:
        ScrollBy(0.125, 0);
        break;
    case Qt::Key_Up:
        ScrollBy(0, 0.125);
        break;
    case Qt::Key_Down:
        ScrollBy(0, -0.125);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CViewCam::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    if (event->button() == Qt::MiddleButton)
    {
        m_bPanning = true;
        m_panStart = event->position().toPoint();
    }
}

void CViewCam::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bPanning)
        return;
    const QPoint p = event->position().toPoint();
    const QPoint d = p - m_panStart;
    m_panStart = p;
    m_mapping.originX -= d.x() / m_mapping.scaleX;
    m_mapping.originY -= d.y() / m_mapping.scaleY;
    update();
}

void CViewCam::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton)
        m_bPanning = false;
}
