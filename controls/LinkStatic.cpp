/*
 * Adds a colour, a cursor and a click signal to a label. The setters return the object itself, so
 * calls can be chained.
 */
#include "controls/LinkStatic.h"

#include <QFontDatabase>
#include <QMouseEvent>

CLinkStatic::CLinkStatic(QWidget* parent) : QLabel(parent)
{
    QColor c = palette().color(QPalette::WindowText);
    // Taken from the palette so that GetTextColor has an answer before any SetTextColor.
    m_crText = RGB(c.red(), c.green(), c.blue());
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

CLinkStatic& CLinkStatic::SetTextColor(COLORREF colour)
{
    m_crText = colour;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    setPalette(p);
    repaint();
    return *this;
}

CLinkStatic& CLinkStatic::SetLink(BOOL link)
{
    m_bLink = link;
    return *this;
}

CLinkStatic& CLinkStatic::SetLinkCursor(std::optional<QCursor> cursor)
{
    m_hCursor = std::move(cursor);
    if (m_hCursor)
        setCursor(*m_hCursor);
    else
        unsetCursor();
    return *this;
}

void CLinkStatic::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // A release outside the label does not count, so a press can be abandoned by dragging away.
    if (m_bLink && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
