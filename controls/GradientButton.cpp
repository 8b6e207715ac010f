/*
 * Paints a push button in layers: the style's bevel, then the bitmap, then the caption in the room
 * to the bitmap's right. The setters store state and ask for a repaint; paintEvent reads that
 * state back and calls LoadResImage on each paint while a bitmap id is set. The checked state is
 * the class's own m_bChecked, separate from Qt's checkable state, and a left-button release
 * toggles it for type 7.
 */
#include "controls/GradientButton.h"

#include "controls/ColorCtrl.h"
#include "controls/ResImages.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

CGradientButton::CGradientButton(QWidget* parent, UINT templateStyle) : QPushButton(parent)
{
    // The caption colour is read from the palette once, so a later palette change does not reach
    // it; SetTextColour does.
    m_crText = RefFromColor(palette().color(QPalette::ButtonText));
    m_bWasDefault = (templateStyle & 0xF) != 0;
}

void CGradientButton::SetButtonType(UINT type)
{
    m_nType = type;
    if (type != kCheckPushButton)
        m_bChecked = FALSE;
    update();
}

void CGradientButton::SetTextStyle(UINT style)
{
    if (style > kCaptionWrapped)
        return;
    m_nTextStyle = style;
    update();
}

void CGradientButton::SetBitmap(UINT bitmapId, COLORREF keyColour)
{
    m_nBitmapId = bitmapId;
    m_crKey = keyColour;
    update();
}

void CGradientButton::SetCheck(BOOL checked)
{
    if (m_nType != kCheckPushButton)
        return;
    m_bChecked = checked ? TRUE : FALSE;
    update();
}

QPixmap CGradientButton::Transparent(const QImage& bitmap, COLORREF keyColour)
{
    QPixmap pixmap = QPixmap::fromImage(bitmap);
    // Only pixels that match the key colour exactly drop out; a near shade stays visible.
    pixmap.setMask(pixmap.createMaskFromColor(ColorFromRef(keyColour), Qt::MaskInColor));
    return pixmap;
}

QPixmap CGradientButton::Embossed(const QImage& bitmap, const QPalette& palette)
{
    // One pixel wider and higher than the source, since the highlight is shifted by one: 16 by 16
    // gives 17 by 17.
    QImage out(bitmap.width() + 1, bitmap.height() + 1, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const QRgb highlight = palette.color(QPalette::Light).rgb();
    const QRgb shadow = palette.color(QPalette::Mid).rgb();
    const QImage src = bitmap.convertToFormat(QImage::Format_RGB32);
    // The highlight pass must finish before the shadow pass. A non-white pixel at (3, 4) sets
    // highlight at (4, 5); if (4, 5) is non-white as well, the shadow pass overwrites it, so
    // highlight survives only where the shape leaves white or the added border.
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            if ((src.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                out.setPixel(x + 1, y + 1, highlight);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            if ((src.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                out.setPixel(x, y, shadow);
    return QPixmap::fromImage(out);
}

void CGradientButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect client = rect();
    const bool selected = isDown();
    const bool disabled = !isEnabled();
    painter.fillRect(client, palette().color(QPalette::Button));

    QStyleOptionButton face;
    initStyleOption(&face);
    // Text and icon are taken out of the style option because both are drawn by hand further down.
    face.text.clear();
    face.icon = QIcon();
    face.state &= ~(QStyle::State_Sunken | QStyle::State_On | QStyle::State_Raised);
    if (m_bChecked)
        face.state |= QStyle::State_On | QStyle::State_Sunken;
    else if (selected)
        face.state |= QStyle::State_Sunken;
    else
        face.state |= QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &face, &painter, this);

    const bool hasCaption = m_nTextStyle >= kCaptionLeft && m_nTextStyle <= kCaptionWrapped;
    int captionLeft = 0;
    if (m_nBitmapId != 0)
    {
        const QImage bitmap = LoadResImage(m_nBitmapId);
        if (!bitmap.isNull())
        {
            // In a button 80 wide, a 16 wide bitmap stands at 32 without a caption, or at 5 with
            // one. Unpressed, captionLeft then becomes 21, and the caption starts there when
            // centred or at 26 otherwise.
            int x = hasCaption ? client.left() + 5 : (client.right() + 1 - bitmap.width()) / 2;
            int y = (client.bottom() + 1 - bitmap.height()) / 2;
            if (selected)
            {
                ++x;
                ++y;
            }
            if (disabled)
                painter.drawPixmap(x, y, Embossed(bitmap, palette()));
            else
                painter.drawPixmap(x, y, Transparent(bitmap, m_crKey));
            captionLeft = x + bitmap.width();
        }
    }

    if (!hasCaption)
        return;
    QRect caption(QPoint(captionLeft + (m_nTextStyle == kCaptionCentred ? 0 : 5), client.top()),
                  client.bottomRight());
    if (caption.width() <= 0)
        return;
    QFont font = painter.font();
    if (m_bChecked)
        font.setWeight(QFont::Black);
    // The font is set before measuring because the heavier checked face is wider and has to be
    // shortened earlier.
    painter.setFont(font);
    const QFontMetrics metrics(font);
    QString title = text();
    int flags = Qt::AlignVCenter;
    if (m_nTextStyle == kCaptionWrapped)
        flags |= Qt::TextWordWrap | Qt::AlignLeft;
    else
    {
        flags |= Qt::TextSingleLine | (m_nTextStyle == kCaptionCentred ? Qt::AlignHCenter : Qt::AlignLeft);
        title = metrics.elidedText(title, Qt::ElideRight, caption.width());
    }
    if (selected)
        caption.translate(1, 1);
    if (disabled)
    {
        // The light copy goes first, one pixel down and right, so that the disabled colour lies on
        // top and the text looks engraved.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(caption.translated(1, 1), flags, title);
        painter.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        painter.drawText(caption, flags, title);
        return;
    }
    painter.setPen(ColorFromRef(m_crText));
    painter.drawText(caption, flags, title);
}

void CGradientButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class emits clicked() inside this call, before the toggle below, so a directly
    // connected slot still reads the old GetCheck().
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && m_nType == kCheckPushButton &&
        rect().contains(event->position().toPoint()))
        SetCheck(!m_bChecked);
    update();
}

void CGradientButton::focusInEvent(QFocusEvent* event)
{
    QPushButton::focusInEvent(event);
    update();
}

void CGradientButton::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    update();
}
