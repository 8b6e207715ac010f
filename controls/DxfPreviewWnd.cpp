/*
 * Paints a drawing into an off-screen image and pans it with the mouse. SetDrawing gives the
 * drawing a stop hook that now and then runs pending events, so key, mouse and paint handlers can
 * run inside a paint; m_painting and m_stop keep that in order. The window does not own the
 * drawing, which must outlive it or be replaced through SetDrawing first.
 */
#include "controls/DxfPreviewWnd.h"

#include "dxf/DxfDrawingWrapper.h"
#include "platform/gdi/PainterSink.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

CDxfPreviewWnd::CDxfPreviewWnd(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The hook captured this window's pointer, so it is taken off before the window goes.
CDxfPreviewWnd::~CDxfPreviewWnd()
{
    if (m_drawing)
        m_drawing->SetStopHook({});
}

void CDxfPreviewWnd::SetDrawing(CDxfDrawing* drawing)
{
    if (m_drawing)
        m_drawing->SetStopHook({});
    m_drawing = drawing;
    if (m_drawing)
        m_drawing->SetStopHook(
            [this]
            {
                // Now and then the pending events run, so that an Esc reaches the window.
                if (++m_asked % 256 == 0)
                    QCoreApplication::processEvents();
                return m_stop;
            });
    update();
}

void CDxfPreviewWnd::paintEvent(QPaintEvent*)
{
    // Events run by the stop hook can bring a second paint request; it is turned away so that Draw
    // is not entered again from within itself.
    if (!m_drawing || m_painting)
        return;
    QPainter painter(this);
    if (!m_drawing->GetHandle())
    {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Drawn off screen, then copied.
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        CPainterSink sink(&image);
        m_stop = false;
        m_painting = true;
        m_drawing->Draw(&sink);
        m_painting = false;
        m_stop = false;
    }
    painter.drawImage(0, 0, image);
}

void CDxfPreviewWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::MiddleButton)
        return QWidget::mousePressEvent(event);
    grabMouse();
    m_last = event->position().toPoint();
    m_dragging = true;
}

void CDxfPreviewWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::MiddleButton)
        return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    releaseMouse();
}

void CDxfPreviewWnd::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Returning here leaves m_last as it was, so a drag that leaves the visible area and comes
    // back pans by the whole distance at once.
    if (!m_dragging || !visibleRegion().contains(at) || !m_drawing || !m_drawing->GetHandle())
        return;
    DXF_VIEW view{};
    m_drawing->GetView(&view);
    // Pixels per drawing unit: scale 2 and zoom 5 give 10, so a drag of 50 pixels right takes 5
    // off originX and 30 pixels down adds 3 to originY.
    const double perUnit = view.scale * view.zoom;
    if (perUnit != 0 && std::isfinite(perUnit))
    {
        // Screen y runs down, drawing y up.
        view.originX -= (at.x() - m_last.x()) / perUnit;
        view.originY += (at.y() - m_last.y()) / perUnit;
        m_drawing->SetView(view);
        // At once, unless this move came in while a paint runs.
        if (m_painting)
            update();
        else
            repaint();
    }
    m_last = at;
}

void CDxfPreviewWnd::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        m_stop = true;
    QWidget::keyPressEvent(event);
}
