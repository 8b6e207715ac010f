/*
 * Puts a page's drawing either on a QPainter or into a QImage, whichever the target was made for;
 * the painter is tested first. The target keeps only the address, so the painter or image must
 * outlive it. Bands arrive through PutBand, while DrawDirect and Overlay work on the whole page.
 * For an image format that cannot be painted on, these two use an RGB32 image and send it through
 * PutBand, which converts it and copies its rows.
 */
#include "cadeditor/PrintPageTarget.h"

#include "platform/gdi/PainterSink.h"

#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <cstring>

namespace
{
// QPainter draws on these formats of an image; the others take converted bands.
bool Paintable(const QImage& image)
{
    switch (image.format())
    {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB888:
        return true;
    default:
        return false;
    }
}

bool IsGreyRamp(const QList<QRgb>& table)
{
    // MakeRasterBitmap gives its grey images exactly this table, in which an index equals its grey
    // level.
    if (table.size() != 256)
        return false;
    for (int i = 0; i < 256; ++i)
        if (table[i] != qRgb(i, i, i))
            return false;
    return true;
}

// The band in the image's format and colour table. Black-and-white and grey images of the
// usual tables take the direct conversions; other tables are matched colour by colour.
QImage ConvertBand(const QImage& band, const QImage& like)
{
    if (like.format() == QImage::Format_Mono &&
        like.colorTable() == QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)})
    {
        QImage bw = band.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
        // PutBand copies bits without their colour table, so index 0 must mean black here as it
        // does in the destination. If the conversion put the lighter colour first, the bits are
        // flipped.
        if (bw.colorCount() == 2 && qGray(bw.color(0)) > qGray(bw.color(1)))
            bw.invertPixels();
        return bw;
    }
    if (like.format() == QImage::Format_Indexed8 && IsGreyRamp(like.colorTable()))
        return band.convertToFormat(QImage::Format_Grayscale8);
    switch (like.format())
    {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
        return band.convertToFormat(like.format(), like.colorTable(), Qt::ThresholdDither | Qt::AvoidDither);
    default:
        return band.convertToFormat(like.format());
    }
}
} // namespace

CPrintPageTarget CPrintPageTarget::ForPainter(QPainter* painter, QSize pixels, double dpiX, double dpiY)
{
    CPrintPageTarget t;
    t.m_pPainter = painter;
    t.m_pixels = pixels;
    t.m_dpiX = dpiX;
    t.m_dpiY = dpiY;
    return t;
}

CPrintPageTarget CPrintPageTarget::ForImage(QImage* image, double dpiX, double dpiY, bool preview)
{
    CPrintPageTarget t;
    t.m_pImage = image;
    t.m_pixels = image ? image->size() : QSize();
    t.m_dpiX = dpiX;
    t.m_dpiY = dpiY;
    t.m_bPreview = preview;
    return t;
}

void CPrintPageTarget::PutBand(const QImage& band, int top)
{
    if (band.isNull())
        return;
    if (m_pPainter)
    {
        m_pPainter->drawImage(0, top, band);
        return;
    }
    if (!m_pImage || m_pImage->isNull())
        return;
    // The last band may reach past the page: with 7016 rows and bands of 2339, the one at row 4678
    // keeps only 2338.
    const int rows = std::min(band.height(), m_pImage->height() - top);
    if (rows <= 0 || top < 0)
        return;
    if (Paintable(*m_pImage) && m_pImage->format() == band.format())
    {
        // The shorter of the two row lengths is used so that neither buffer is overrun when the
        // widths differ.
        const qsizetype bytes = std::min(band.bytesPerLine(), m_pImage->bytesPerLine());
        for (int y = 0; y < rows; ++y)
            std::memcpy(m_pImage->scanLine(top + y), band.constScanLine(y), static_cast<size_t>(bytes));
        return;
    }
    const QImage converted = ConvertBand(band.copy(0, 0, band.width(), rows), *m_pImage);
    const qsizetype bytes = std::min(converted.bytesPerLine(), m_pImage->bytesPerLine());
    for (int y = 0; y < rows; ++y)
        std::memcpy(m_pImage->scanLine(top + y), converted.constScanLine(y), static_cast<size_t>(bytes));
}

void CPrintPageTarget::DrawDirect(const std::function<void(CDrawSink* sink)>& draw)
{
    if (m_pPainter)
    {
        QPicture picture;
        {
            // The sink must be gone before the picture is replayed, as recording ends with it.
            CPainterSink sink(&picture);
            draw(&sink);
        }
        m_pPainter->drawPicture(0, 0, picture);
        return;
    }
    if (!m_pImage || m_pImage->isNull())
        return;
    if (Paintable(*m_pImage))
    {
        CPainterSink sink(m_pImage);
        draw(&sink);
        return;
    }
    QImage whole(m_pImage->size(), QImage::Format_RGB32);
    if (whole.isNull())
        return;
    // A new QImage holds undefined pixels, and PutBand copies all of them over the destination.
    whole.fill(Qt::white);
    {
        CPainterSink sink(&whole);
        draw(&sink);
    }
    PutBand(whole, 0);
}

void CPrintPageTarget::Overlay(const std::function<void(QPainter& painter)>& paint)
{
    if (m_pPainter)
    {
        // Pen, transform or clip changes made by paint must not reach what is drawn on this
        // painter later.
        m_pPainter->save();
        paint(*m_pPainter);
        m_pPainter->restore();
        return;
    }
    if (m_pImage && Paintable(*m_pImage))
    {
        QPainter painter(m_pImage);
        paint(painter);
        return;
    }
    if (!m_pImage || m_pImage->isNull())
        return;
    // Starts from the page as drawn so far, not from white as DrawDirect does, because all rows
    // are written back afterwards.
    QImage whole = m_pImage->convertToFormat(QImage::Format_RGB32);
    {
        QPainter painter(&whole);
        paint(painter);
    }
    PutBand(whole, 0);
}
