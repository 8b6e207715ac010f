/*
 * Paints a label's text from its own style fields instead of the widget's font. SetFont and
 * SetFontStyle fill the fields, and each paint builds the font and alignment from them, so a
 * changed field shows at the next repaint.
 */
#include "controls/Label.h"

#include <QPainter>

CLabel::CLabel(QWidget* parent) : QLabel(parent) {}

void CLabel::SetFont(const CString& face, int height, COLORREF textColour, int flags)
{
    m_strFaceName = face;
    m_nFontHeight = height;
    m_crText = textColour;
    SetFontStyle(flags);
}

void CLabel::SetFontStyle(int flags)
{
    if (flags & kBold)
        m_bBold = true;
    if (flags & kItalic)
        m_bItalic = true;
    if (flags & kUnderline)
        m_bUnderline = true;
    if (flags & kStrikeOut)
        m_bStrikeOut = true;
    if (flags & kAntialias)
        m_bAntialias = true;
    m_bCentered = (flags & kCentered) != 0;
    // Exactly one alignment ends up set, and centred wins: kCentered together with kRight gives
    // centred, neither gives left.
    m_bRight = !m_bCentered && (flags & kRight) != 0;
    m_bLeft = !m_bCentered && !m_bRight;
}

QFont CLabel::MakeFont() const
{
    QFont font(m_strFaceName.ToQString());
    // Qt does not accept a pixel size of 0 or less, so such heights fall back to 8.
    font.setPixelSize(m_nFontHeight > 0 ? m_nFontHeight : 8);
    font.setWeight(m_bBold ? QFont::Black : QFont::Normal);
    font.setItalic(m_bItalic);
    font.setUnderline(m_bUnderline);
    font.setStrikeOut(m_bStrikeOut);
    font.setStyleStrategy(m_bAntialias ? QFont::PreferAntialias : QFont::PreferDefault);
    return font;
}

Qt::Alignment CLabel::TextAlignment() const
{
    Qt::Alignment h = m_bCentered ? Qt::AlignHCenter : (m_bRight ? Qt::AlignRight : Qt::AlignLeft);
    return h | Qt::AlignTop;
}

void CLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    p.setPen(QColor(GetRValue(m_crText), GetGValue(m_crText), GetBValue(m_crText)));
    p.setFont(MakeFont());
    // The painter draws the text as plain characters, so rich-text markup would appear literally.
    p.drawText(rect(), static_cast<int>(TextAlignment()) | Qt::TextWordWrap, text());
}
