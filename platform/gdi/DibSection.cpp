/*
 * Builds a bitmap section from a header in two stages: first everything the header and its tables
 * can get wrong is refused with null, then the image is allocated and filled in. The header is
 * kept as given, including the sign of its height, while the image takes the absolute height.
 */
#include "platform/gdi/DibSection.h"

#include <limits>

std::unique_ptr<CDibSection> CDibSection::Create(const BITMAPINFOHEADER& header, const RGBQUAD* colors,
                                                 int colorCount, const DWORD* masks)
{
    int w = header.biWidth;
    // The most negative height has no positive counterpart.
    if (header.biHeight == std::numeric_limits<decltype(header.biHeight)>::min())
        return nullptr;
    // A negative height marks top-down rows: -48 gives an image 48 rows high.
    int h = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (w <= 0 || h <= 0 || header.biPlanes != 1)
        return nullptr;
    QImage::Format format;
    int tableSize = 0;
    switch (header.biBitCount)
    {
    case 1:
        format = QImage::Format_Mono, tableSize = 2;
        break;
    // QImage has no 4-bit format, so each pixel takes a whole byte, with a table of 16 entries.
    case 4:
        format = QImage::Format_Indexed8, tableSize = 16;
        break;
    case 8:
        format = QImage::Format_Indexed8, tableSize = 256;
        break;
    case 16:
        format = QImage::Format_RGB555;
        break;
    case 24:
        format = QImage::Format_RGB888;
        break;
    case 32:
        format = QImage::Format_RGB32;
        break;
    default:
        return nullptr;
    }
    // The table must be complete: 8 bits per pixel with 255 colours is refused, while entries
    // beyond the 256th are ignored.
    if (tableSize && (!colors || colorCount < tableSize))
        return nullptr;
    if (header.biCompression == BI_BITFIELDS && !masks)
        return nullptr;

    auto dib = std::unique_ptr<CDibSection>(new CDibSection);
    dib->m_header = header;
    dib->m_image = QImage(w, h, format);
    // A failed allocation shows up as a null image, which must be caught before the table and
    // pixels are set.
    if (dib->m_image.isNull())
        return nullptr;
    if (tableSize)
    {
        dib->m_colors.assign(colors, colors + tableSize);
        QList<QRgb> table;
        for (const RGBQUAD& c : dib->m_colors)
            table.append(qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue));
        dib->m_image.setColorTable(table);
    }
    if (header.biCompression == BI_BITFIELDS)
        dib->m_masks.assign(masks, masks + 3);
    // A new section holds zero bits, as the window system's does.
    dib->m_image.fill(0);
    return dib;
}
