/*
 * Maps a colour type to a background tint and hands it to an edit as palette entries and a brush.
 */
#include "controls/ColorCtrl.h"

#include <QPalette>

QColor ColorFromRef(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
COLORREF RefFromColor(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

void CColorCtrl::SetColorType(int type)
{
    // The type must be stored first, since GetBkColor reads it; ColorsChanged comes last so that
    // an override sees both new values.
    m_nColorType = type;
    m_brush = QBrush(ColorFromRef(GetBkColor()));
    ColorsChanged();
}

COLORREF CColorCtrl::GetBkColor() const
{
    switch (m_nColorType)
    {
    case 0:
        return RGB(255, 255, 255);
    case 1:
        return RGB(255, 255, 192);
    case 2:
        return RGB(220, 255, 220);
    case 3:
        return RGB(192, 255, 255);
    case 4:
        return RGB(235, 235, 255);
    default:
        return RGB(255, 255, 255);
    }
}

QBrush CColorCtrl::CtlColor(QPalette& palette) const
{
    palette.setColor(QPalette::Base, ColorFromRef(GetBkColor()));
    // Palette colours are worked out on each call, while the brush dates from the last
    // SetColorType.
    palette.setColor(QPalette::Text, m_bRedText ? QColor(255, 0, 0) : QColor(0, 0, 0));
    return m_brush;
}
