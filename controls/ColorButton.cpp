/*
 * Paints a push button entirely by itself from a few state flags. Enter, leave, focus-loss and
 * change events maintain the hover flag, and clicks or SetCheck maintain the check state.
 * paintEvent refreshes the pressed, focused and disabled flags first, then draws background,
 * borders, icon and caption in that order. The drawing helpers read those flags as members, so
 * they depend on paintEvent having set them. Colours are cached from the palette and must be
 * reloaded when it changes.
 */
#include "controls/ColorButton.h"

#include "controls/ResImages.h"

#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

CColorButton::CColorButton(QWidget* parent, UINT templateStyle) : QPushButton(parent)
{
    SetDefaultColors();
    m_nTypeStyle = templateStyle & 0x1F;
    // Both check-box types, 2 and 3, carry this bit, and so would any other type containing it,
    // such as 6.
    m_bIsCheckBox = (m_nTypeStyle & 0x2) != 0;
    m_bIsDefault = m_nTypeStyle == BS_DEFPUSHBUTTON;
    if (m_bIsDefault)
        setDefault(true);
    // The click: the focus comes to the button, and a check box changes state.
    connect(this, &QPushButton::clicked, this,
            [this]
            {
                setFocus(Qt::MouseFocusReason);
                if (m_bIsCheckBox)
                {
                    // The state only ever holds 0 or 1; there is no third state to step through.
                    m_nCheck = m_nCheck ? 0 : 1;
                    update();
                }
            });
}

CColorButton::~CColorButton() = default;

void CColorButton::SetDefaultColors()
{
    const QPalette& pal = palette();
    m_crInBack = m_crOutBack = m_crFocusBack = pal.color(QPalette::Button);
    m_crInFore = m_crOutFore = m_crFocusFore = pal.color(QPalette::ButtonText);
}

QImage CColorButton::GreyCopy(const QImage& icon)
{
    // This format stores each pixel as one QRgb with unmultiplied alpha, so the cast below is
    // valid and alpha can be carried over unchanged. A null icon has height 0, skips the loop and
    // comes back null.
    QImage grey = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y)
    {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x)
        {
            const QRgb p = line[x];
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            if (r == 0 && g == 0 && b == 0)
                continue;
            // The result is truncated: pure red (255, 0, 0) gives 76.245 and becomes 76 in all
            // three channels.
            const int v = static_cast<int>(0.299 * r + 0.587 * g + 0.114 * b);
            line[x] = qRgba(v, v, v, qAlpha(p));
        }
    }
    return grey;
}

int CColorButton::SetIcon(UINT iconId, UINT secondIconId)
{
    // Both icons are cleared before loading, so a failure leaves the button with its caption alone
    // and not with an earlier icon.
    m_icon1 = QPixmap();
    m_icon2 = QPixmap();
    const QImage first = LoadResImage(iconId);
    QImage second;
    if (secondIconId == static_cast<UINT>(-2))
        second = GreyCopy(first);
    else if (secondIconId != 0)
        second = LoadResImage(secondIconId);
    // A null second image counts as a failure only when one was asked for. A grey copy of an
    // unreadable first icon is null as well, so it ends here too.
    if (first.isNull() || (secondIconId != 0 && second.isNull()))
    {
        update();
        return 1;
    }
    m_icon1 = QPixmap::fromImage(first);
    if (!second.isNull())
        m_icon2 = QPixmap::fromImage(second);
    update();
    return 0;
}

int CColorButton::SetFlat(BOOL flat, BOOL repaint)
{
    m_bIsFlat = flat;
    if (repaint)
        update();
    return 0;
}

void CColorButton::SetButtonStyle(UINT style)
{
    const UINT type = style & 0x1F;
    // Other types leave the default flag as it is, and the check-box mode chosen in the
    // constructor is not touched by any type.
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
    {
        m_bIsDefault = type == BS_DEFPUSHBUTTON;
        setDefault(m_bIsDefault);
    }
    update();
}

void CColorButton::SetCheck(int check)
{
    if (m_bIsCheckBox)
        m_nCheck = (check == 1 || check == 2) ? 1 : 0;
    update();
}

void CColorButton::CancelHover()
{
    // Shared by leaving, losing focus, being disabled and window deactivation. Testing the flag
    // avoids a repaint when no highlight is showing.
    if (m_bIsFlat && m_bMouseOnButton)
    {
        m_bMouseOnButton = FALSE;
        update();
    }
}

void CColorButton::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    if (m_bIsFlat && !m_bMouseOnButton)
    {
        m_bMouseOnButton = TRUE;
        update();
    }
}

void CColorButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    CancelHover();
}

void CColorButton::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    CancelHover();
}

void CColorButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    switch (event->type())
    {
    case QEvent::PaletteChange:
        // The colours are copies, so without this the button would keep painting its background
        // and caption in the old palette.
        SetDefaultColors();
        update();
        break;
    case QEvent::EnabledChange:
        // The event arrives for enabling as well as disabling; only disabling has to drop the
        // highlight.
        if (!isEnabled())
            CancelHover();
        break;
    case QEvent::ActivationChange:
        if (!isActiveWindow())
            CancelHover();
        break;
    default:
        break;
    }
}

void CColorButton::DrawBackground(QPainter& painter, const QRect& r)
{
    // Hover and press take precedence over focus. SetDefaultColors makes the three backgrounds
    // equal, so the choice shows only when a derived class gives them different values.
    QColor back = m_crOutBack;
    if (m_bMouseOnButton || m_bIsPressed)
        back = m_crInBack;
    else if (m_bIsFocused)
        back = m_crFocusBack;
    painter.fillRect(r, back);
}

void CColorButton::DrawBorder(QPainter& painter, const QRect& r)
{
    const QPalette& pal = palette();
    // Swapping the light and dark sides when pressed turns the raised edge into a sunken one.
    const QColor topLeft = m_bIsPressed ? pal.color(QPalette::Mid) : pal.color(QPalette::Light);
    const QColor bottomRight = m_bIsPressed ? pal.color(QPalette::Light) : pal.color(QPalette::Mid);
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

void CColorButton::DrawIcon(QPainter& painter, bool hasTitle, const QRect& r, QRect& caption, bool pressed,
                            bool disabled)
{
    // The first icon shows while pressed (or checked, or hovered outside check-box mode)
    // and whenever there is no second one.
    const bool first =
        m_icon2.isNull() || (m_bIsCheckBox ? (pressed || m_nCheck) : (pressed || m_bMouseOnButton));
    const QPixmap& icon = first ? m_icon1 : m_icon2;
    const int w = icon.width(), h = icon.height();
    QPoint at;
    if (!hasTitle)
        at = QPoint(r.left() + (r.width() - w) / 2, r.top() + (r.height() - h) / 2);
    else
    {
        // The caption is measured over the whole button, to place the icon just left of where the
        // centred text would begin.
        const QRect measured =
            painter.boundingRect(rect(), Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop, text());
        // With r starting at 0, a button 100 wide, text 40 wide, a margin of 3 and an icon of 16,
        // left is 0 + 30 + 3 - 16 = 17. Long captions would push it off the edge, hence the
        // minimum of 2.
        int left = r.left() + (rect().width() - measured.width()) / 2 + m_nMarginX - w;
        if (left < 2)
            left = 2;
        at = QPoint(left, r.top() + (r.height() - h) / 2);
        // The caller's caption rectangle loses the icon's width plus the margin, 19 in that
        // example, so DrawText centres the text in what remains.
        caption.setLeft(caption.left() + w + m_nMarginX);
    }
    // A check box shows its state through the choice of icon and the sunken border, so its content
    // stays in place.
    if (pressed && !m_bIsCheckBox)
        at += m_ptPressedOffset;
    if (disabled)
    {
        QStyleOption option;
        option.initFrom(this);
        painter.drawPixmap(at, style()->generatedIconPixmap(QIcon::Disabled, icon, &option));
    }
    else
        painter.drawPixmap(at, icon);
}

void CColorButton::DrawText(QPainter& painter, const QString& title, QRect caption, bool pressed,
                            bool disabled)
{
    if (pressed && !m_bIsCheckBox)
        caption.translate(m_ptPressedOffset);
    const int flags = Qt::TextWordWrap | Qt::AlignHCenter | Qt::TextShowMnemonic;
    // The wrapped text is measured first and the resulting block centred, which centres a caption
    // of several lines vertically as a whole.
    QRect block = painter.boundingRect(caption, flags | Qt::AlignTop, title);
    block.moveCenter(caption.center());
    if (disabled)
    {
        // The light copy one pixel down and right must be drawn first, so that the darker text on
        // top gives an engraved look.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(block.translated(1, 1), flags, title);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawText(block, flags, title);
        return;
    }
    painter.setPen(m_bMouseOnButton || m_bIsPressed ? m_crInFore : m_crOutFore);
    painter.drawText(block, flags, title);
}

void CColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect r = rect();
    // A checked box counts as pressed even with the mouse button up, so it stays sunken until
    // unchecked.
    m_bIsPressed = isDown() || (m_bIsCheckBox && m_nCheck);
    m_bIsFocused = hasFocus();
    m_bIsDisabled = !isEnabled();
    const QPalette& pal = palette();

    // Rectangles here name their last pixel, as the window system's do not: shrink the
    // outlines by one so that the right and bottom lines fall inside.
    if (!m_bIsFlat && (m_bIsFocused || m_bIsDefault))
    {
        painter.setPen(Qt::black);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        // Everything drawn later, including the focus rectangle, uses the reduced area and leaves
        // the black outline intact.
        r.adjust(1, 1, -1, -1);
    }
    DrawBackground(painter, r);
    if (m_bIsPressed)
    {
        if (!m_bIsFlat)
        {
            painter.setPen(pal.color(QPalette::Mid));
            painter.drawRect(r.adjusted(0, 0, -1, -1));
        }
        else
            DrawBorder(painter, r.adjusted(0, 0, -1, -1));
    }
    else if (!m_bIsFlat)
    {
        // The raised look is two nested one-pixel bevels, the outer from Light to Shadow and the
        // inner from Midlight to Mid. A flat button gets a border only while pressed or hovered.
        const QRect o = r.adjusted(0, 0, -1, -1);
        painter.setPen(pal.color(QPalette::Light));
        painter.drawLine(o.topLeft(), o.topRight());
        painter.drawLine(o.topLeft(), o.bottomLeft());
        painter.setPen(pal.color(QPalette::Shadow));
        painter.drawLine(o.bottomLeft(), o.bottomRight());
        painter.drawLine(o.topRight(), o.bottomRight());
        const QRect i = o.adjusted(1, 1, -1, -1);
        painter.setPen(pal.color(QPalette::Midlight));
        painter.drawLine(i.topLeft(), i.topRight());
        painter.drawLine(i.topLeft(), i.bottomLeft());
        painter.setPen(pal.color(QPalette::Mid));
        painter.drawLine(i.bottomLeft(), i.bottomRight());
        painter.drawLine(i.topRight(), i.bottomRight());
    }
    else if (m_bMouseOnButton)
        DrawBorder(painter, r.adjusted(0, 0, -1, -1));

    const QString title = text();
    QRect caption = r;
    // The icon has to come before the text, because DrawIcon moves the left edge of the caption.
    if (!m_icon1.isNull())
        DrawIcon(painter, !title.isEmpty(), r, caption, m_bIsPressed, m_bIsDisabled);
    if (!title.isEmpty())
        DrawText(painter, title, caption, m_bIsPressed, m_bIsDisabled);

    if (!m_bIsFlat && m_bIsFocused)
    {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = r.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
