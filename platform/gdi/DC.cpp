/*
 * Draws on the selected bitmap by opening a short-lived painter for each call. Fills and text pass
 * their drawing as a callback to Paint, which applies the world transform and deals with palette
 * images. Selections are plain pointers read at call time, so a selected bitmap or font must
 * outlive its selection.
 */
#include "platform/gdi/DC.h"

#include "platform/gdi/GlyphOutline.h"

#include <QGuiApplication>
#include <QScreen>

namespace
{
QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
} // namespace

BOOL CDC::CreateCompatibleDC(CDC*)
{
    // Only the selections are cleared; text colour and world transform keep their values.
    m_bitmap = nullptr;
    m_font = nullptr;
    return TRUE;
}

void CDC::DeleteDC()
{
    m_bitmap = nullptr;
    m_font = nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    CBitmap* old = m_bitmap;
    m_bitmap = bitmap;
    return old;
}

CFont* CDC::SelectObject(CFont* font)
{
    CFont* old = m_font;
    m_font = font;
    return old;
}

int CDC::GetDeviceCaps(int index) const
{
    if (index != BITSPIXEL)
        return 0;
    if (m_bitmap && m_bitmap->GetSafeHandle())
        return m_bitmap->GetSafeHandle()->BitsPerPixel();
    // The cast gives null without an application object or with a console-only one; the depth is
    // then taken as 32.
    QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                          ? QGuiApplication::primaryScreen()
                          : nullptr;
    return screen ? screen->depth() : 32;
}

BOOL CDC::SetWorldTransform(const XFORM* x)
{
    // Both types multiply row vectors, so the elements carry over in the same order without
    // transposing.
    m_world = x ? QTransform(x->eM11, x->eM12, x->eM21, x->eM22, x->eDx, x->eDy) : QTransform();
    return TRUE;
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    COLORREF old = m_textColor;
    m_textColor = color;
    return old;
}

bool CDC::Paint(const std::function<void(QPainter&)>& draw)
{
    // The handle is looked up on every call, since the bitmap object may have been given another
    // section or emptied since it was selected.
    CDibSection* dib = m_bitmap ? m_bitmap->GetSafeHandle() : nullptr;
    if (!dib)
        return false;
    QImage& image = dib->Image();
    if (image.format() != QImage::Format_Indexed8)
    {
        QPainter painter(&image);
        painter.setTransform(m_world);
        draw(painter);
        return true;
    }
    // Palette bitmaps cannot be painted on: paint in true colour, then map each pixel to
    // the nearest entry of the bitmap's own table.
    QImage work = image.convertToFormat(QImage::Format_RGB32);
    {
        // The inner scope ends this painter before the finished image is converted back.
        QPainter painter(&work);
        painter.setTransform(m_world);
        draw(painter);
    }
    image = work.convertToFormat(QImage::Format_Indexed8, image.colorTable(), Qt::ThresholdDither);
    return true;
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    Paint([&](QPainter& p) { p.fillRect(x, y, cx, cy, ToQColor(color)); });
}

BOOL CDC::TextOut(int x, int y, const char* text)
{
    if (!m_font)
        return FALSE;
    QFont font = m_font->ToQFont();
    return Paint(
        [&](QPainter& p)
        {
            p.setFont(font);
            p.setPen(ToQColor(m_textColor));
            // Qt places text by its baseline: with y 10 and an ascent of 12 the baseline is at 22.
            p.drawText(QPointF(x, y + p.fontMetrics().ascent()), QString::fromUtf8(text));
        });
}

DWORD CDC::GetGlyphOutline(UINT ch, UINT format, GLYPHMETRICS* metrics, DWORD size, void* buffer,
                           const MAT2* matrix) const
{
    if (!m_font)
        return GDI_ERROR;
    return GetFontGlyphOutline(*m_font, ch, format, metrics, size, buffer, matrix);
}
