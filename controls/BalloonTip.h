#pragma once
// CBalloonTip: a rounded box with lines of text that views and editors draw over their
// content next to the cursor. Not a window: the owner fills the lines, sets the position
// and the shown flag, and calls Draw from its painting.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/Array.h"
#include "platform/afx/Geometry.h"
#include "platform/afx/String.h"

#include <QFont>

class QPainter;

class CBalloonTip
{
public:
    CBalloonTip();
    virtual ~CBalloonTip() = default;

    // Replaces the font; height in pixels, weight 100..900.
    void SetFont(const CString& face, int height, int weight, BOOL italic);
    // The box of the current lines, starting at the position.
    CRect GetRect(QPainter* dc) const;
    // Draws box and lines when shown and there is at least one line.
    void Draw(QPainter* dc) const;
    // Height of one line of text in the balloon's font.
    int LineHeight(QPainter* dc) const;

    CStringArray m_lines;
    COLORREF m_crBack = RGB(255, 255, 225);
    COLORREF m_crBorder = RGB(0, 0, 0);
    int m_nLeft = 0;
    int m_nTop = 0;
    BOOL m_bShow = TRUE;
    int m_nMarginX = 5;
    int m_nMarginY = 1;
    QFont m_font;
};
