/*
 * Measures and paints a few lines of text in a rounded box with one font. Draw takes its box from
 * GetRect with the same painter, and both advance by the font height plus twice the vertical
 * margin for each line, so a change to that spacing must be made in both.
 */
#include "controls/BalloonTip.h"

#include <QFontMetrics>
#include <QPainter>

namespace
{
QColor ToColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
} // namespace

CBalloonTip::CBalloonTip()
{
    SetFont("Verdana", 12, 100, FALSE);
}

void CBalloonTip::SetFont(const CString& face, int height, int weight, BOOL italic)
{
    m_font = QFont(face.ToQString());
    // Qt refuses a pixel size of zero or less, so 12 stands in for it.
    m_font.setPixelSize(height > 0 ? height : 12);
    m_font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    m_font.setItalic(italic != FALSE);
}

int CBalloonTip::LineHeight(QPainter* dc) const
{
    return QFontMetrics(m_font, dc ? dc->device() : nullptr).height();
}

CRect CBalloonTip::GetRect(QPainter* dc) const
{
    QFontMetrics fm(m_font, dc ? dc->device() : nullptr);
    int width = 0;
    int height = 0;
    for (INT_PTR i = 0; i < m_lines.GetSize(); ++i)
    {
        width = std::max(width, fm.horizontalAdvance(m_lines[i].ToQString()));
        // Two lines with a font height of 14 and a margin of 1 give 2 * (14 + 2) = 32 pixels.
        height += fm.height() + 2 * m_nMarginY;
    }
    return CRect(m_nLeft, m_nTop, m_nLeft + width + 2 * m_nMarginX, m_nTop + height);
}

void CBalloonTip::Draw(QPainter* dc) const
{
    if (!dc || !m_bShow || m_lines.GetSize() == 0)
        return;
    dc->save();
    CRect box = GetRect(dc);
    dc->setBrush(ToColor(m_crBack));
    QPen pen(ToColor(m_crBorder));
    // A pen of width 0 is cosmetic: one pixel wide under any scaling of the painter.
    pen.setWidth(0);
    dc->setPen(pen);
    dc->setFont(m_font);
    // Corner ellipses of 7 by 7 pixels.
    dc->drawRoundedRect(QRect(box.left, box.top, box.Width() - 1, box.Height() - 1), 3.5, 3.5);
    dc->setPen(Qt::black);
    int lineHeight = LineHeight(dc);
    int y = box.top + m_nMarginY;
    for (INT_PTR i = 0; i < m_lines.GetSize(); ++i)
    {
        dc->drawText(QRect(box.left + m_nMarginX, y, box.Width() - m_nMarginX, lineHeight),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_lines[i].ToQString());
        y += lineHeight + 2 * m_nMarginY;
    }
    dc->restore();
}
