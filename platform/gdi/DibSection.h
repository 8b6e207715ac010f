#pragma once
// CDibSection: a device-independent bitmap with its header, colour table or colour masks
// and its pixels in a QImage of the matching depth.
#include "platform/gdi/GdiTypes.h"

#include <QImage>

#include <memory>
#include <vector>

class CDibSection
{
public:
    const BITMAPINFOHEADER& Header() const { return m_header; }
    // The colour table (1, 4 and 8 bits per pixel), empty otherwise.
    const std::vector<RGBQUAD>& Colors() const { return m_colors; }
    // Red, green and blue masks of a BI_BITFIELDS bitmap, empty otherwise.
    const std::vector<DWORD>& Masks() const { return m_masks; }
    int Width() const { return m_header.biWidth; }
    int Height() const { return m_header.biHeight < 0 ? -m_header.biHeight : m_header.biHeight; }
    int BitsPerPixel() const { return m_header.biBitCount; }

    // The pixels, top row first. Painting on 4 and 8 bits per pixel goes through a
    // device context, which maps its colours to the table.
    QImage& Image() { return m_image; }
    const QImage& Image() const { return m_image; }
    // True colour of a pixel (x, y from the top-left).
    QRgb Pixel(int x, int y) const { return m_image.pixel(x, y); }

    // Null when the header asks for what cannot be made (no size, an unknown depth, no
    // memory for the pixels).
    static std::unique_ptr<CDibSection> Create(const BITMAPINFOHEADER& header, const RGBQUAD* colors,
                                               int colorCount, const DWORD* masks);

private:
    BITMAPINFOHEADER m_header{};
    std::vector<RGBQUAD> m_colors;
    std::vector<DWORD> m_masks;
    QImage m_image;
};
