#pragma once
// The colour part of the real-number edits: a colour type that tints the background by the
// role of the value, and a red-text flag. A kind test (dynamic_cast to CColorCtrl) finds
// all four real-number edits.
#include "platform/afx/AfxTypes.h"

#include <QBrush>

class QPalette;

class CColorCtrl
{
public:
    CColorCtrl() = default;
    virtual ~CColorCtrl() = default;

    // Stores the type and makes the brush of its colour; the edit is not repainted.
    void SetColorType(int type);
    int GetColorType() const { return m_nColorType; }
    // 0 none, 1 to 4 light tints; any other value is white.
    COLORREF GetBkColor() const;
    BOOL GetRedText() const { return m_bRedText; }
    // Background and text colour of the type into the palette; gives the brush.
    QBrush CtlColor(QPalette& palette) const;

protected:
    // Lets the window apply the colours; the mix-in itself paints nothing.
    virtual void ColorsChanged() {}

    int m_nColorType = 0;
    BOOL m_bRedText = TRUE;
    QBrush m_brush;
};

QColor ColorFromRef(COLORREF c);
COLORREF RefFromColor(const QColor& c);
