/*
 * Paints the colour held in its owner's variable, hands that variable's address to the colour
 * dialog, and emits clicked for a left click, leaving it to the connected code whether the dialog
 * opens.
 */
#include "cadeditor/ColorSwatch.h"

#include "platform/ui/ColorDialog.h"

#include <QMouseEvent>
#include <QPainter>

CColorSwatch::CColorSwatch(COLORREF* colour, QWidget* parent) : QFrame(parent), m_pColour(colour)
{
    setFrameShape(QFrame::Box);
    setMinimumSize(48, 18);
    setCursor(Qt::PointingHandCursor);
}

bool CColorSwatch::ChooseColour()
{
    if (!m_pColour || !AfxChooseColor(window(), m_pColour))
        return false;
    update();
    return true;
}

void CColorSwatch::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    const COLORREF c = GetColour();
    p.fillRect(rect().adjusted(1, 1, -1, -1), QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
}

void CColorSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing the button after dragging off the swatch emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    {
        emit clicked();
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}
