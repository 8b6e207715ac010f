/*
 * Carries out the drawing primitives on one painter that stays open on the device for the sink's
 * whole life. Pen, brush, font and raster operation are translated into painter state as they are
 * set, while text and background colours are applied when text is drawn. If the device is an
 * image, its pixels can also be read, flood filled and xor-ed; other devices get a plainer result
 * or none. The device must outlive the sink.
 */
#include "platform/gdi/PainterSink.h"

#include "platform/richtext/RichTextPicture.h"

#include <QImage>
#include <QPaintDevice>
#include <QPolygon>

#include <algorithm>

#include <vector>

QColor QColorFromRef(COLORREF c)
{
    // Red is in the lowest byte and blue in the third: 0x0000FF is pure red.
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

COLORREF RefFromQColor(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

CPainterSink::CPainterSink(QPaintDevice* device)
    : m_device(device),
      m_image(device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr)
{
    if (m_device)
        m_painter.begin(m_device);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setPen(QPen(Qt::black, 0));
    m_painter.setBrush(Qt::NoBrush);
}

CPainterSink::~CPainterSink()
{
    if (m_painter.isActive())
        m_painter.end();
}

void CPainterSink::SetPen(int style, int width, COLORREF color)
{
    if (style == PS_NULL)
    {
        m_painter.setPen(Qt::NoPen);
        return;
    }
    QPen pen(QColorFromRef(color));
    // Widths of 0 and below become a cosmetic pen, one device pixel wide at any scale. Wider pens
    // follow the transform, and from width 2 on they get round ends.
    pen.setWidth(width < 0 ? 0 : width);
    pen.setCosmetic(width <= 0);
    pen.setCapStyle(width <= 1 ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    switch (style)
    {
    case PS_DASH:
        pen.setStyle(Qt::DashLine);
        break;
    case PS_DOT:
        pen.setStyle(Qt::DotLine);
        break;
    case PS_DASHDOT:
        pen.setStyle(Qt::DashDotLine);
        break;
    default:
        pen.setStyle(Qt::SolidLine);
        break;
    }
    m_painter.setPen(pen);
}

void CPainterSink::SetBrush(COLORREF color)
{
    m_painter.setBrush(QBrush(QColorFromRef(color)));
}

void CPainterSink::SetNullBrush()
{
    m_painter.setBrush(Qt::NoBrush);
}

void CPainterSink::SetFont(const LOGFONT& lf)
{
    QFont font(QString::fromUtf8(lf.lfFaceName));
    // Both signs of the height give the same pixel size, -12 and 12 alike, and 0 becomes 1 because
    // Qt needs a positive size.
    font.setPixelSize(std::max(1, static_cast<int>(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight)));
    font.setWeight(lf.lfWeight >= 700 ? QFont::Bold : QFont::Normal);
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    if (lf.lfQuality == NONANTIALIASED_QUALITY)
        font.setStyleStrategy(QFont::NoAntialias);
    m_painter.setFont(font);
}

void CPainterSink::SetRasterOp(int rop)
{
    // The code is remembered beside the painter's mode so that it can be reported and saved;
    // anything but R2_XORPEN draws as a plain copy.
    m_rop = rop;
    m_painter.setCompositionMode(rop == R2_XORPEN ? QPainter::RasterOp_SourceXorDestination
                                                  : QPainter::CompositionMode_SourceOver);
}

void CPainterSink::Polyline(const CDrawPoint* points, int count)
{
    if (count <= 0)
        return;
    bool single = true;
    // One point, or several equal ones such as (5, 5), (5, 5), leave this true; the loop stops at
    // the first that differs.
    for (int i = 1; i < count && single; ++i)
        single = points[i].x == points[0].x && points[i].y == points[0].y;
    if (single)
    {
        // A zero-length line leaves the pen's dot.
        m_painter.drawPoint(points[0].x, points[0].y);
        return;
    }
    QPolygon poly(count);
    for (int i = 0; i < count; ++i)
        poly.setPoint(i, points[i].x, points[i].y);
    m_painter.drawPolyline(poly);
}

void CPainterSink::Polygon(const CDrawPoint* points, int count)
{
    if (count <= 0)
        return;
    QPolygon poly(count);
    for (int i = 0; i < count; ++i)
        poly.setPoint(i, points[i].x, points[i].y);
    m_painter.drawPolygon(poly);
}

void CPainterSink::Ellipse(int left, int top, int right, int bottom)
{
    m_painter.drawEllipse(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void CPainterSink::Rectangle(int left, int top, int right, int bottom)
{
    m_painter.drawRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void CPainterSink::SetPixel(int x, int y, COLORREF color)
{
    // Qt colours a point with the pen, so the current pen is set aside and put back afterwards.
    QPen saved = m_painter.pen();
    m_painter.setPen(QPen(QColorFromRef(color), 0));
    m_painter.drawPoint(x, y);
    m_painter.setPen(saved);
}

COLORREF CPainterSink::GetPixel(int x, int y) const
{
    if (!m_image)
        return static_cast<COLORREF>(-1);
    // The image is read directly, without the painter, so the transform has to be applied by hand.
    QPoint p = m_painter.worldTransform().map(QPoint(x, y));
    if (!m_image->rect().contains(p))
        return static_cast<COLORREF>(-1);
    // The raster engine paints straight into the image's bits.
    return RefFromQColor(QColor(m_image->pixel(p)));
}

// Fills by rows with a stack of its own instead of recursion, so large areas cannot exhaust the
// call stack. Pixels are written directly into the image, so the raster operation and opacity have
// no part in it. A seed on the border colour fills nothing.
void CPainterSink::FloodFill(int x, int y, COLORREF border, COLORREF fill)
{
    if (!m_image)
        return;
    QPoint seed = m_painter.worldTransform().map(QPoint(x, y));
    QRegion clip = m_painter.hasClipping() ? m_painter.clipRegion() : QRegion();
    const bool clipped = m_painter.hasClipping();
    QImage& img = *m_image;
    const int w = img.width();
    const int h = img.height();
    if (seed.x() < 0 || seed.y() < 0 || seed.x() >= w || seed.y() >= h)
        return;
    // The alpha byte is masked off here and in isBorder, so that only the colour decides what is a
    // border.
    const QRgb borderRgb = QColorFromRef(border).rgb() & 0xFFFFFF;
    const QRgb fillRgb = QColorFromRef(fill).rgb();
    // A filled pixel is still not a border, so without these marks the same pixels would be
    // visited over and over.
    std::vector<unsigned char> seen(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    auto at = [w](int px, int py) { return static_cast<size_t>(py) * static_cast<size_t>(w) + px; };
    auto isBorder = [&](int px, int py) { return (img.pixel(px, py) & 0xFFFFFF) == borderRgb; };
    std::vector<QPoint> stack{seed};
    while (!stack.empty())
    {
        QPoint p = stack.back();
        stack.pop_back();
        const int px = p.x();
        const int py = p.y();
        if (seen[at(px, py)] || isBorder(px, py))
            continue;
        // One run of the row, then the rows above and below it.
        int l = px;
        // With borders at columns 2 and 7 and a start at 4, the run grows to columns 3 through 6.
        while (l > 0 && !seen[at(l - 1, py)] && !isBorder(l - 1, py))
            --l;
        int r = px;
        while (r + 1 < w && !seen[at(r + 1, py)] && !isBorder(r + 1, py))
            ++r;
        for (int i = l; i <= r; ++i)
            seen[at(i, py)] = 1;
        for (int i = l; i <= r; ++i)
        {
            // The clip decides only what is written; the fill still spreads across pixels left out
            // here.
            if (!clipped || clip.contains(QPoint(i, py)))
                img.setPixel(i, py, fillRgb);
            if (py > 0 && !seen[at(i, py - 1)])
                stack.push_back(QPoint(i, py - 1));
            if (py + 1 < h && !seen[at(i, py + 1)])
                stack.push_back(QPoint(i, py + 1));
        }
    }
}

void CPainterSink::TextOut(int x, int y, const CString& text)
{
    QPen saved = m_painter.pen();
    QFontMetrics fm(m_painter.font());
    QString s = text.ToQString();
    // The background goes down first, or it would cover the letters.
    if (m_bkMode == OPAQUE)
        m_painter.fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), QColorFromRef(m_bkColor));
    // Qt draws text with the pen, so the drawing pen is swapped for the text colour and restored
    // below.
    m_painter.setPen(QPen(QColorFromRef(m_textColor), 0));
    m_painter.drawText(QPoint(x, y + fm.ascent()), s);
    m_painter.setPen(saved);
}

void CPainterSink::DrawImage(const QRectF& target, const QImage& image)
{
    if (image.isNull() || target.width() == 0 || target.height() == 0)
        return;
    m_painter.save();
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A negative size mirrors the picture about the rectangle's centre.
    const QRectF r = target.normalized();
    if (target.width() < 0 || target.height() < 0)
    {
        // Painter transforms act in reverse order of the calls: move the centre to the origin,
        // mirror, move back. With the centre at 5, x = 2 lands on 8.
        m_painter.translate(r.center());
        m_painter.scale(target.width() < 0 ? -1.0 : 1.0, target.height() < 0 ? -1.0 : 1.0);
        m_painter.translate(-r.center());
    }
    m_painter.drawImage(r, image);
    m_painter.restore();
}

void CPainterSink::DrawPicture(const QRectF& target, const QPicture& picture, int frameWidth, int frameHeight)
{
    PlayRichTextPicture(m_painter, picture, frameWidth, frameHeight, target);
}

void CPainterSink::PatternInvert(const CRect& rect, COLORREF color)
{
    // The xor with white inverts a pixel, 0x123456 to 0xEDCBA9, and doing it again brings the
    // pixel back, so drawing the same overlay twice removes it. Without an image the checker is
    // simply painted over.
    QImage tile(8, 8, QImage::Format_RGB32);
    const QRgb c = QColorFromRef(color).rgb();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile.setPixel(x, y, ((x + y) & 1) ? qRgb(255, 255, 255) : c);
    m_painter.save();
    if (m_image)
        m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    m_painter.fillRect(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top),
                       QBrush(tile));
    m_painter.restore();
}

void CPainterSink::DrawColorKeyed(int x, int y, const QImage& image, COLORREF key)
{
    // The key colour becomes transparent; the world transform places the result.
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    // Compared without alpha, so a pixel matches the key however opaque it is; setting it to 0
    // makes it fully transparent. The work is done on a converted copy, and the caller's image
    // stays as it was.
    const QRgb keyRgb = QColorFromRef(key).rgb() & 0xFFFFFF;
    for (int row = 0; row < masked.height(); ++row)
    {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(row));
        for (int col = 0; col < masked.width(); ++col)
            if ((line[col] & 0xFFFFFF) == keyRgb)
                line[col] = 0;
    }
    m_painter.drawImage(QPoint(x, y), masked);
}

void CPainterSink::SetWorldTransform(const QTransform& transform)
{
    m_painter.setWorldTransform(transform);
}

int CPainterSink::SaveState()
{
    m_painter.save();
    // The painter saves its composition mode but not m_rop, so the codes have a stack of their own
    // that must grow and shrink with the painter's. The returned depth names the state just saved,
    // beginning with 1.
    m_savedRops.push_back(m_rop);
    return ++m_depth;
}

void CPainterSink::RestoreState(int state)
{
    // Undoes the named state and all saved after it: with three saved, restoring 2 pops 3 and 2
    // and leaves one. A value above the depth pops nothing, and 0 or less pops everything.
    while (m_depth >= state && m_depth > 0)
    {
        m_painter.restore();
        m_rop = m_savedRops.back();
        m_savedRops.pop_back();
        --m_depth;
    }
    SetRasterOp(m_rop);
}

void CPainterSink::IntersectClip(const CRect& rect)
{
    // QRect takes inclusive corners, so the exclusive right and bottom edges lose one: 0 to 10
    // covers pixels 0 through 9. The first clip replaces, since there is nothing yet to intersect
    // with.
    m_painter.setClipRect(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)),
                          m_painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void CPainterSink::IntersectClipPath(const QPainterPath& path)
{
    m_painter.setClipPath(path, m_painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

int CPainterSink::GetDeviceCaps(int index) const
{
    if (!m_device)
        return 0;
    switch (index)
    {
    case HORZRES:
        return m_device->width();
    case VERTRES:
        return m_device->height();
    case HORZSIZE:
        return m_device->widthMM();
    case VERTSIZE:
        return m_device->heightMM();
    case LOGPIXELSX:
        return m_device->logicalDpiX();
    case LOGPIXELSY:
        return m_device->logicalDpiY();
    case BITSPIXEL:
        return m_device->depth();
    default:
        return 0;
    }
}

void CPainterSink::FillPath(const QPainterPath& path, COLORREF color, int alpha)
{
    QColor c = QColorFromRef(color);
    c.setAlpha(std::clamp(alpha, 0, 255));
    // The fill rule is changed on a copy; odd-even filling makes a contour inside another a hole,
    // whichever way it runs.
    QPainterPath p = path;
    p.setFillRule(Qt::OddEvenFill);
    m_painter.fillPath(p, c);
}

// Measures how much of each pixel the glyphs cover, then inks every pixel above a threshold in the
// full colour, leaving no half-tones. The work is done in device pixels, because coverage only has
// meaning after the transform.
void CPainterSink::FillGlyphs(const QPainterPath& path, COLORREF color)
{
    QPainterPath device = m_painter.worldTransform().map(path);
    device.setFillRule(Qt::OddEvenFill);
    // The box is widened to whole pixels plus one on each side, leaving room for partly covered
    // edges.
    QRect box = device.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    // Only what an image shows; other devices may not know their size.
    if (m_image)
        box &= m_image->rect();
    if (box.isEmpty())
        return;
    // Coverage is worked out on a mask of the text's box; a huge box is filled plainly.
    constexpr qint64 kMaxMaskPixels = 4LL * 1024 * 1024;
    // The product is made in 64 bits because two large sides could overflow an int. A box of 2048
    // x 2048 is exactly at the limit and still uses the mask.
    if (static_cast<qint64>(box.width()) * box.height() > kMaxMaskPixels)
    {
        FillPath(path, color, 255);
        return;
    }
    QImage coverage(box.size(), QImage::Format_Alpha8);
    coverage.fill(0);
    {
        // The scope ends this painter before the mask is read; the translation puts the box's
        // corner at the mask's origin.
        QPainter p(&coverage);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.translate(-box.topLeft());
        p.fillPath(device, Qt::black);
    }
    // A pixel a quarter covered is inked: thin stems and bars keep a pixel, the counters of
    // the letters stay open.
    constexpr int kInked = 96;
    QImage ink(box.size(), QImage::Format_ARGB32_Premultiplied);
    ink.fill(Qt::transparent);
    // Full alpha makes the premultiplied value equal to the plain colour, so it can be stored as
    // it is.
    const QRgb c = QColorFromRef(color).rgb() | 0xFF000000u;
    for (int y = 0; y < box.height(); ++y)
    {
        const uchar* cover = coverage.constScanLine(y);
        auto* line = reinterpret_cast<QRgb*>(ink.scanLine(y));
        for (int x = 0; x < box.width(); ++x)
            if (cover[x] >= kInked)
                line[x] = c;
    }
    m_painter.save();
    // The path was already mapped to device pixels, and leaving the transform on would apply it
    // twice.
    m_painter.resetTransform();
    m_painter.drawImage(box.topLeft(), ink);
    m_painter.restore();
}
