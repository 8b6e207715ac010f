/*
 * Shows one of three side-by-side frames of a bitmap, chosen at paint time from the pressed, hover
 * and current states that the event handlers and SetCurrent maintain.
 */
#include "controls/HoverButton.h"

#include "controls/ResImages.h"

#include <QPainter>

CHoverButton::CHoverButton(QWidget* parent) : QPushButton(parent)
{
    setMouseTracking(true);
}

BOOL CHoverButton::LoadBitmap(UINT bitmapId)
{
    const QImage image = LoadResImage(bitmapId);
    // A failed load returns before any member changes, so the previous bitmap and size stay in
    // use.
    if (image.isNull())
        return FALSE;
    m_bitmap = QPixmap::fromImage(image);
    m_nFrameWidth = image.width() / 3;
    m_nFrameHeight = image.height();
    resize(m_nFrameWidth, m_nFrameHeight);
    update();
    return TRUE;
}

void CHoverButton::SetToolTipText(const CString* text, BOOL activate)
{
    // A null text keeps the stored tip, so the tooltip can be switched off and on again without
    // passing it anew.
    if (text)
        m_strTip = text->ToQString();
    setToolTip(activate ? m_strTip : QString());
}

void CHoverButton::SetCurrent(BOOL current)
{
    m_bCurrent = current;
    update();
}

void CHoverButton::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    m_bTracking = TRUE;
    m_bHover = TRUE;
    update();
}

void CHoverButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    m_bTracking = FALSE;
    m_bHover = FALSE;
    update();
}

void CHoverButton::paintEvent(QPaintEvent*)
{
    if (m_bitmap.isNull())
        return;
    QPainter painter(this);
    // Pressed wins over hovered or current. With a 96 wide bitmap the frames are 32 wide, and
    // frame 2 is copied from x = 64.
    const int frame = isDown() ? 1 : (m_bHover || m_bCurrent ? 2 : 0);
    painter.drawPixmap(QPoint(0, 0), m_bitmap,
                       QRect(frame * m_nFrameWidth, 0, m_nFrameWidth, m_nFrameHeight));
}
