/*
 * Draws a button from one bitmap cut into four state images. LoadBitmap reads the resource,
 * recolours it through MapSystemColors and fills m_images; paintEvent picks one by the button's
 * state. The bitmap id is kept so that changeEvent can repeat the load for a new palette.
 */
#include "controls/MappedBitmapButton.h"

#include "controls/ResImages.h"

#include <QEvent>
#include <QPainter>

CMappedBitmapButton::CMappedBitmapButton(QWidget* parent) : QPushButton(parent) {}

QImage CMappedBitmapButton::MapSystemColors(const QImage& bitmap, const QPalette& palette)
{
    const QRgb text = palette.color(QPalette::ButtonText).rgb();
    const QRgb shadow = palette.color(QPalette::Mid).rgb();
    const QRgb face = palette.color(QPalette::Button).rgb();
    const QRgb highlight = palette.color(QPalette::Light).rgb();
    QImage out = bitmap.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
    {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
        {
            // The mask drops the unused top byte of RGB32. Just these four exact colours are
            // replaced, and a pixel is looked at once, so a replaced colour is not mapped again.
            switch (line[x] & 0xFFFFFF)
            {
            case 0x000000:
                line[x] = text;
                break;
            case 0x808080:
                line[x] = shadow;
                break;
            case 0xC0C0C0:
                line[x] = face;
                break;
            case 0xFFFFFF:
                line[x] = highlight;
                break;
            default:
                break;
            }
        }
    }
    return out;
}

BOOL CMappedBitmapButton::LoadBitmap(UINT bitmapId)
{
    // Cleared first, so after a failed load the button paints nothing.
    m_images.clear();
    const QImage bitmap = LoadResImage(bitmapId);
    if (bitmap.isNull() || bitmap.width() < 4)
        return FALSE;
    m_nBitmapId = static_cast<int>(bitmapId);
    const QImage mapped = MapSystemColors(bitmap, palette());
    // A width of 66 gives four images of 16 pixels; the remaining two columns are dropped. Below 4
    // the images would have no width.
    const int w = mapped.width() / 4;
    for (int i = 0; i < 4; ++i)
        m_images.append(QPixmap::fromImage(mapped.copy(i * w, 0, w, mapped.height())));
    update();
    return TRUE;
}

BOOL CMappedBitmapButton::AutoLoad(UINT controlId, QWidget* parent, UINT bitmapId)
{
    if (!parent)
        return FALSE;
    // Controls are found by object name, which holds the id in decimal.
    QWidget* control = parent->findChild<QWidget*>(QString::number(controlId));
    if (!control)
        return FALSE;
    if (control != this)
    {
        // The placeholder of the template gives its place and id to the button.
        setParent(parent);
        setGeometry(control->geometry());
        control->hide();
        // The name moves from the placeholder to the button, so later lookups of the id find the
        // button. show() is needed because setParent hides a widget.
        control->setObjectName(QString());
        setObjectName(QString::number(controlId));
        show();
    }
    if (!LoadBitmap(bitmapId))
        return FALSE;
    SizeToContent();
    return TRUE;
}

void CMappedBitmapButton::SizeToContent()
{
    if (!m_images.isEmpty())
        resize(m_images.first().size());
}

void CMappedBitmapButton::paintEvent(QPaintEvent*)
{
    if (m_images.size() < 4)
        return;
    QPainter painter(this);
    int image = 0;
    // Pressed wins over focused and focused over disabled. The base class is not called, so no
    // frame or text is drawn.
    if (isDown())
        image = 1;
    else if (hasFocus())
        image = 2;
    else if (!isEnabled())
        image = 3;
    painter.drawPixmap(0, 0, m_images[image]);
}

void CMappedBitmapButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    // The system colours changed: map the bitmap again.
    if (event->type() == QEvent::PaletteChange && m_images.size() == 4 && m_nBitmapId >= 0)
        LoadBitmap(static_cast<UINT>(m_nBitmapId));
}
