/*
 * Draws into an image by two routes that must agree on the pixels: straight into its 32-bit words,
 * or through the painter of the base class. SetPen only remembers the pen; Polyline and SetPixel
 * ask Direct whether the image and the painter's state allow the short route, and CLineStroker
 * then sets the pixels of a polyline. What goes to the painter as a shape, text or picture first
 * calls Flush, which hands over a pen still pending. SaveState and RestoreState keep a stack of
 * pens beside the painter's own states, so both routes return to the same pen.
 */
#include "cadeditor/CacheSink.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace
{
// The image's own bits before a painter takes it, so that later access copies nothing.
QImage* Detached(QImage* image)
{
    // QImage shares its data between copies and bits() makes it the image's own. If that happened
    // only after the painter had begun, m_bits could point to another buffer than the one painted
    // on.
    if (image && !image->isNull())
        image->bits();
    return image;
}

// In both formats an opaque pixel is the plain word 0xFFRRGGBB, so a colour can be stored without
// conversion or blending.
bool Fast32(const QImage* image)
{
    return image && !image->isNull() &&
           (image->format() == QImage::Format_RGB32 ||
            image->format() == QImage::Format_ARGB32_Premultiplied);
}

bool SolidStyle(int style)
{
    return style != PS_DASH && style != PS_DOT && style != PS_DASHDOT && style != PS_NULL;
}

// An aliased one-pixel line stroker on 26.6 fixed-point ends and 16.16 steps, the rules of
// the painter's own: a line covers the pixels of its major axis from the rounded start up
// to, not including, the rounded end (the other way round for lines drawn backwards); a
// pixel the previous segment of a polyline ended on is not set twice, a corner that would
// leave a gap gets its pixel, and a reversal along an axis reaches half a pixel further.
class CLineStroker
{
public:
    CLineStroker(QRgb* bits, int stride, int width, int height, QRgb color)
        : m_bits(bits), m_stride(stride), m_width(width), m_height(height), m_color(color)
    {
    }

    // The stroker's pixels are clipped here one by one, because a line may start or end just
    // outside the image. The stride counts pixels, not bytes, and the offset is computed in
    // ptrdiff_t so that a large image does not overflow an int.
    void Pixel(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return;
        m_bits[static_cast<std::ptrdiff_t>(y) * m_stride + x] = m_color;
    }

    // The ends lie within a pixel of the image: nothing needs cutting.
    void Line(double rx1, double ry1, double rx2, double ry2)
    {
        // Coordinates become 1/64 pixel units, cut towards zero; 64-bit integers leave room for
        // the products with 16.16 steps below.
        std::int64_t x1 = static_cast<int>(rx1 * 64.), y1 = static_cast<int>(ry1 * 64.);
        std::int64_t x2 = static_cast<int>(rx2 * 64.), y2 = static_cast<int>(ry2 * 64.);
        const std::int64_t dx = std::llabs(x2 - x1), dy = std::llabs(y2 - y1);
        Point last = m_last;
        // The steeper direction is the major axis and gets one pixel per row; equal extents take
        // the horizontal branch. In here dy is above zero, so the division is defined.
        if (dx < dy)
        {
            int dir = kTopToBottom;
            bool swapped = false;
            // The loop runs only downwards. A line drawn upwards is turned round, and swapped
            // records that its drawing start now lies at the y2 end.
            if (y1 > y2)
            {
                swapped = true;
                std::swap(y1, y2);
                std::swap(x1, x2);
                dir = kBottomToTop;
            }
            const std::int64_t xinc = Div(x2 - x1, y2 - y1);
            // From 6 to 16 fraction bits, the scale of xinc.
            std::int64_t x = x1 * (1 << 10);
            int caps = 0;
            // The exclusive or turns a vertical direction into its opposite (1 ^ 3 = 2), so this
            // is true only when the previous segment ran the other way on this axis. The starting
            // value 0 gives 3, which is no direction.
            if ((m_lastDir ^ kVerticalMask) == dir)
                caps |= swapped ? kCapEnd : kCapBegin;
            CapAdjust(caps, &y1, &y2, &x, xinc);
            const std::int64_t round = xinc > 0 ? 32 : 0;
            std::int64_t y = (y1 + 32) >> 6;
            std::int64_t ys = (y2 + 32) >> 6;
            // A segment that covers no row draws nothing and leaves the last pixel and direction
            // for the next one to join.
            if (y != ys)
            {
                // Moves x from the exact start to the first row covered, and half a row further
                // for a rising xinc; the product has 22 fraction bits and the shift brings it back
                // to 16.
                x += (((y << 6) + round - y1) * xinc) >> 6;
                Point first{static_cast<int>(x >> 16), static_cast<int>(y)};
                last = {static_cast<int>((x + (ys - y - 1) * xinc) >> 16), static_cast<int>(ys - 1)};
                // first and last are meant in drawing order, so they change places for a line that
                // was turned round.
                if (swapped)
                    std::swap(first, last);
                // Less than a quarter pixel sideways per row: 1 << 14 is 0.25 in 16.16.
                const bool axisAligned = std::llabs(xinc) < (1 << 14);
                // An x of -1 means there is no earlier pixel to join.
                if (m_last.x >= 0)
                {
                    if (first.x == m_last.x && first.y == m_last.y)
                    {
                        // The shared pixel is dropped at the drawing start: the bottom row of a
                        // turned line, otherwise the top row, where x has to advance as well.
                        if (swapped)
                            --ys;
                        else
                        {
                            ++y;
                            x += xinc;
                        }
                    }
                    else if (m_lastDir != dir &&
                             ((axisAligned && m_lastAxisAligned && m_last.x != first.x &&
                               m_last.y != first.y) ||
                              std::abs(m_last.x - first.x) > 1 || std::abs(m_last.y - first.y) > 1))
                    {
                        // Adds one pixel at the drawing start to close the corner. From (0,4) to
                        // (4,4) the last pixel is (3,4); going on up to (4,0) the first would be
                        // (4,3), touching only diagonally, so ys grows from 4 to 5 and (4,4) is
                        // set.
                        if (swapped)
                            ++ys;
                        else
                        {
                            --y;
                            x -= xinc;
                        }
                    }
                }
                m_lastDir = dir;
                m_lastAxisAligned = axisAligned;
                do
                {
                    Pixel(static_cast<int>(x >> 16), static_cast<int>(y));
                    x += xinc;
                } while (++y < ys);
            }
        }
        else
        {
            // Both extents are zero here, since dy is not above dx: nothing to draw, and the
            // division below would be by zero.
            if (!dx)
                return;
            int dir = kLeftToRight;
            bool swapped = false;
            if (x1 > x2)
            {
                swapped = true;
                std::swap(x1, x2);
                std::swap(y1, y2);
                dir = kRightToLeft;
            }
            // The same steps as above with x and y exchanged. From (0,0) to (4,2) yinc is 32768,
            // half a pixel; y starts at 16384 and the columns 0 to 3 get the rows 0, 0, 1, 1. The
            // end (4,2) itself is not set.
            const std::int64_t yinc = Div(y2 - y1, x2 - x1);
            std::int64_t y = y1 * (1 << 10);
            int caps = 0;
            if ((m_lastDir ^ kHorizontalMask) == dir)
                caps |= swapped ? kCapEnd : kCapBegin;
            CapAdjust(caps, &x1, &x2, &y, yinc);
            const std::int64_t round = yinc > 0 ? 32 : 0;
            std::int64_t x = (x1 + 32) >> 6;
            std::int64_t xs = (x2 + 32) >> 6;
            if (x != xs)
            {
                y += (((x << 6) + round - x1) * yinc) >> 6;
                Point first{static_cast<int>(x), static_cast<int>(y >> 16)};
                last = {static_cast<int>(xs - 1), static_cast<int>((y + (xs - x - 1) * yinc) >> 16)};
                if (swapped)
                    std::swap(first, last);
                const bool axisAligned = std::llabs(yinc) < (1 << 14);
                if (m_last.x >= 0)
                {
                    if (first.x == m_last.x && first.y == m_last.y)
                    {
                        if (swapped)
                            --xs;
                        else
                        {
                            ++x;
                            y += yinc;
                        }
                    }
                    else if (m_lastDir != dir &&
                             ((axisAligned && m_lastAxisAligned && m_last.x != first.x &&
                               m_last.y != first.y) ||
                              std::abs(m_last.x - first.x) > 1 || std::abs(m_last.y - first.y) > 1))
                    {
                        if (swapped)
                            ++xs;
                        else
                        {
                            --x;
                            y -= yinc;
                        }
                    }
                }
                m_lastDir = dir;
                m_lastAxisAligned = axisAligned;
                do
                {
                    Pixel(static_cast<int>(x), static_cast<int>(y >> 16));
                    y += yinc;
                } while (++x < xs);
            }
        }
        m_last = last;
    }

    // A closed polyline starts as if its last segment had just been drawn, so that its
    // first pixel joins the last one.
    void Polyline(const CDrawPoint* p, int count)
    {
        // For the closed square (0,0), (4,0), (4,4), (0,4), (0,0) the last segment ends on pixel
        // (0,0). The first segment finds it there and starts at x = 1; the last segment sets it
        // when its turn comes.
        if (count > 2 && p[0].x == p[count - 1].x && p[0].y == p[count - 1].y)
            LastPixelOf(p[count - 2].x, p[count - 2].y, p[0].x, p[0].y);
        for (int i = 1; i < count; ++i)
            Line(p[i - 1].x, p[i - 1].y, p[i].x, p[i].y);
    }

    // The direction and the last pixel Line would leave, without drawing.
    void LastPixelOf(double rx1, double ry1, double rx2, double ry2)
    {
        m_last = {-1, -1};
        std::int64_t x1 = static_cast<int>(rx1 * 64.), y1 = static_cast<int>(ry1 * 64.);
        std::int64_t x2 = static_cast<int>(rx2 * 64.), y2 = static_cast<int>(ry2 * 64.);
        const std::int64_t dx = std::llabs(x2 - x1), dy = std::llabs(y2 - y1);
        if (dx < dy)
        {
            const bool swapped = y1 > y2;
            if (swapped)
            {
                std::swap(y1, y2);
                std::swap(x1, x2);
            }
            const std::int64_t xinc = Div(x2 - x1, y2 - y1);
            std::int64_t x = x1 * (1 << 10);
            const std::int64_t round = xinc > 0 ? 32 : 0;
            const std::int64_t y = (y1 + 32) >> 6, ys = (y2 + 32) >> 6;
            if (y == ys)
                return;
            x += (((y << 6) + round - y1) * xinc) >> 6;
            if (swapped)
                m_last = {static_cast<int>(x >> 16), static_cast<int>(y)};
            else
                m_last = {static_cast<int>((x + (ys - y - 1) * xinc) >> 16), static_cast<int>(ys - 1)};
            m_lastDir = swapped ? kBottomToTop : kTopToBottom;
            m_lastAxisAligned = std::llabs(xinc) < (1 << 14);
        }
        else
        {
            if (!dx)
                return;
            const bool swapped = x1 > x2;
            if (swapped)
            {
                std::swap(x1, x2);
                std::swap(y1, y2);
            }
            const std::int64_t yinc = Div(y2 - y1, x2 - x1);
            std::int64_t y = y1 * (1 << 10);
            const std::int64_t round = yinc > 0 ? 32 : 0;
            const std::int64_t x = (x1 + 32) >> 6, xs = (x2 + 32) >> 6;
            if (x == xs)
                return;
            y += (((x << 6) + round - x1) * yinc) >> 6;
            if (swapped)
                m_last = {static_cast<int>(x), static_cast<int>(y >> 16)};
            else
                m_last = {static_cast<int>(xs - 1), static_cast<int>((y + (xs - x - 1) * yinc) >> 16)};
            m_lastDir = swapped ? kRightToLeft : kLeftToRight;
            m_lastAxisAligned = std::llabs(yinc) < (1 << 14);
        }
    }

private:
    struct Point
    {
        int x, y;
    };
    // The two directions of an axis are the two bits of its mask, which lets an exclusive or with
    // the mask reverse them. The cap flags are a separate set that reuses the values 1 and 2.
    enum
    {
        kTopToBottom = 0x1,
        kBottomToTop = 0x2,
        kLeftToRight = 0x4,
        kRightToLeft = 0x8,
        kVerticalMask = 0x3,
        kHorizontalMask = 0xc,
        kCapBegin = 0x1,
        kCapEnd = 0x2,
    };

    // A 16.16 quotient, cut towards zero. The callers pass b above zero and a no larger in size
    // than b, so it stays within one pixel per step.
    static std::int64_t Div(std::int64_t a, std::int64_t b) { return a * (1 << 16) / b; }
    // Half a pixel more at the flagged ends.
    static void CapAdjust(int caps, std::int64_t* a1, std::int64_t* a2, std::int64_t* b, std::int64_t binc)
    {
        // The minor coordinate belongs to the start, so it goes back half a step with it to stay
        // on the line; moving the far end needs no such change.
        if (caps & kCapBegin)
        {
            *a1 -= 32;
            *b -= binc >> 1;
        }
        if (caps & kCapEnd)
            *a2 += 32;
    }

    QRgb* m_bits;
    int m_stride;
    int m_width;
    int m_height;
    QRgb m_color;
    Point m_last{-1, -1};
    int m_lastDir = 0;
    bool m_lastAxisAligned = false;
};

// COLORREF keeps red in its lowest byte, QRgb keeps blue there: 0x0000FF, red, becomes 0xFFFF0000.
QRgb Opaque(COLORREF c)
{
    return qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}
} // namespace

CCacheSink::CCacheSink(QImage* image) : CPainterSink(Detached(image)), m_pImage(image)
{
    // For another format, or a null image, m_bits stays null and Direct refuses, so drawing goes
    // through the painter.
    if (Fast32(image))
    {
        m_bits = reinterpret_cast<QRgb*>(image->bits());
        m_stride = static_cast<int>(image->bytesPerLine() / 4);
        m_width = image->width();
        m_height = image->height();
    }
}

CCacheSink::~CCacheSink() = default;

// Of several pens set in a row only the last reaches the painter, and none does while lines go
// straight into the bits.
void CCacheSink::SetPen(int style, int width, COLORREF color)
{
    m_pen = {style, width, color};
    m_bPenPending = true;
}

void CCacheSink::Flush()
{
    if (!m_bPenPending)
        return;
    m_bPenPending = false;
    CPainterSink::SetPen(m_pen.style, m_pen.width, m_pen.color);
}

void CCacheSink::SetRasterOp(int rop)
{
    CPainterSink::SetRasterOp(rop);
}

// Asked anew for each primitive, because the raster operation, clipping, transform or opacity may
// have changed since the last one. The null test on m_bits comes first and guards the writes of
// the callers.
bool CCacheSink::Direct() const
{
    if (!m_bits || GetRasterOp() != R2_COPYPEN)
        return false;
    const QPainter& p = const_cast<CCacheSink*>(this)->Painter();
    return !p.hasClipping() && p.worldTransform().isIdentity() && p.opacity() == 1.0;
}

// Callers have checked Direct and a count of at least 1. Each polyline gets its own stroker, so
// joins do not carry over to the next, and counts once in m_nDirect whatever its number of
// segments.
void CCacheSink::StrokePolyline(const CDrawPoint* points, int count)
{
    CLineStroker stroker(m_bits, m_stride, m_width, m_height, Opaque(m_pen.color));
    bool single = true;
    for (int i = 1; i < count && single; ++i)
        single = points[i].x == points[0].x && points[i].y == points[0].y;
    // Points that all coincide have no length and Line would set nothing, so the one pixel is set
    // here.
    if (single)
        stroker.Pixel(points[0].x, points[0].y);
    else
        stroker.Polyline(points, count);
    ++m_nDirect;
}

void CCacheSink::Polyline(const CDrawPoint* points, int count)
{
    if (count <= 0)
        return;
    // A line the image's frame cuts goes to the painter, which cuts it its own way.
    bool inside = true;
    for (int i = 0; i < count && inside; ++i)
        inside = points[i].x >= -1 && points[i].y >= -1 && points[i].x <= m_width + 1 &&
                 points[i].y <= m_height + 1;
    // Widths 0 and 1 both mean one pixel; the painter's state is looked at last, after the cheaper
    // tests.
    if (inside && SolidStyle(m_pen.style) && m_pen.width <= 1 && Direct())
    {
        StrokePolyline(points, count);
        return;
    }
    Flush();
    CPainterSink::Polyline(points, count);
}

void CCacheSink::SetPixel(int x, int y, COLORREF color)
{
    if (Direct())
    {
        // A pixel outside the image is dropped but still counted as handled.
        if (x >= 0 && y >= 0 && x < m_width && y < m_height)
            m_bits[static_cast<std::ptrdiff_t>(y) * m_stride + x] = Opaque(color);
        ++m_nDirect;
        return;
    }
    // The colour comes with the call, so a pending pen stays pending.
    CPainterSink::SetPixel(x, y, color);
}

// Without the flush the painter would draw with the pen it was last given, not the one last set;
// the calls below flush for the same reason.
void CCacheSink::Polygon(const CDrawPoint* points, int count)
{
    Flush();
    CPainterSink::Polygon(points, count);
}

void CCacheSink::Ellipse(int left, int top, int right, int bottom)
{
    Flush();
    CPainterSink::Ellipse(left, top, right, bottom);
}

void CCacheSink::Rectangle(int left, int top, int right, int bottom)
{
    Flush();
    CPainterSink::Rectangle(left, top, right, bottom);
}

void CCacheSink::FloodFill(int x, int y, COLORREF border, COLORREF fill)
{
    Flush();
    CPainterSink::FloodFill(x, y, border, fill);
}

void CCacheSink::TextOut(int x, int y, const CString& text)
{
    Flush();
    CPainterSink::TextOut(x, y, text);
}

void CCacheSink::FillPath(const QPainterPath& path, COLORREF color, int alpha)
{
    Flush();
    CPainterSink::FillPath(path, color, alpha);
}

void CCacheSink::FillGlyphs(const QPainterPath& path, COLORREF color)
{
    Flush();
    CPainterSink::FillGlyphs(path, color);
}

void CCacheSink::DrawImage(const QRectF& target, const QImage& image)
{
    Flush();
    CPainterSink::DrawImage(target, image);
}

void CCacheSink::DrawPicture(const QRectF& target, const QPicture& picture, int frameWidth, int frameHeight)
{
    Flush();
    CPainterSink::DrawPicture(target, picture, frameWidth, frameHeight);
}

void CCacheSink::PatternInvert(const CRect& rect, COLORREF color)
{
    Flush();
    CPainterSink::PatternInvert(rect, color);
}

void CCacheSink::DrawColorKeyed(int x, int y, const QImage& image, COLORREF key)
{
    Flush();
    CPainterSink::DrawColorKeyed(x, y, image, key);
}

int CCacheSink::SaveState()
{
    // The painter saves the pen it has: give it ours first.
    Flush();
    // One entry per saved state: the pen of state n sits at index n - 1, provided the base class
    // numbers its states from 1.
    m_saved.push_back(m_pen);
    return CPainterSink::SaveState();
}

void CCacheSink::RestoreState(int state)
{
    CPainterSink::RestoreState(state);
    // Returning to a state also discards the later ones. With three saved and state 2, the entries
    // 3 and 2 are taken off and m_pen ends as the pen of state 2.
    while (!m_saved.empty() && static_cast<int>(m_saved.size()) >= state && state > 0)
    {
        m_pen = m_saved.back();
        m_saved.pop_back();
        // SaveState flushed before saving, so the painter's restored pen is already this one.
        m_bPenPending = false;
    }
}
