#pragma once
// CLabel: a static text that paints itself with the font, size, colour, style and
// alignment its dialog chooses (emphasised captions of the wizards and toolpath dialogs).
// Qt first: moc cannot read <compare> unless a Qt header came before it.
#include <QLabel>

#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

class CLabel : public QLabel
{
    Q_OBJECT
public:
    // Style flags of SetFont and SetFontStyle.
    enum : int
    {
        kBold = 0x01,
        kItalic = 0x02,
        kUnderline = 0x04,
        kStrikeOut = 0x08,
        kAntialias = 0x10,
        kCentered = 0x20,
        kRight = 0x80
    };

    explicit CLabel(QWidget* parent = nullptr);

    // Stores face, height (pixels) and colour and applies the flags; no repaint.
    void SetFont(const CString& face, int height, COLORREF textColour, int flags);
    // The style bits only switch their style on; the alignment is always replaced.
    void SetFontStyle(int flags);

    // The font the label paints with.
    QFont MakeFont() const;
    Qt::Alignment TextAlignment() const;

    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bUnderline = false;
    bool m_bStrikeOut = false;
    bool m_bAntialias = false;
    bool m_bCentered = false;
    bool m_bLeft = true;
    bool m_bRight = false;
    CString m_strFaceName = "MS Sans Serif";
    COLORREF m_crText = 0;
    int m_nFontHeight = 8;

protected:
    void paintEvent(QPaintEvent* event) override;
};
