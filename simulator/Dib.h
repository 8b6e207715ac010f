#pragma once
// CDib: a BMP file held in memory without its 14-byte file header (the bitmap header, the
// colour table and the pixels), with the palette made from its colour table. The simulator
// reads its captured frame back through it.
#include <QImage>
#include <QVector>

#include <cstdint>
#include <vector>

class QPainter;

class CDib
{
public:
    // 1 when the file opened, its header is "BM" and the rest was read whole; the bitmap
    // is empty again when the read came short.
    int Load(const char* path);
    // Draws the bitmap with its top-left corner at (x, y); 0 without a usable bitmap.
    int Draw(QPainter* painter, int x, int y) const;
    // The palette from the colour table (empty above 8 bits per pixel).
    void CreatePalette();

    bool IsEmpty() const { return m_bits.empty(); }
    // The old 12-byte core header.
    bool IsCoreHeader() const;
    int NumColours() const;
    // Offset of the pixels within the block; 0 when the header is not usable.
    std::size_t PixelOffset() const;
    int Width() const;
    int Height() const;
    int BitCount() const;
    const QVector<QRgb>& Palette() const { return m_palette; }
    // The pixels as an image (null when the bitmap cannot be shown: compressed, short,
    // unknown depth).
    QImage ToImage() const;
    void Free();

private:
    std::uint32_t U32(std::size_t at) const;
    std::uint16_t U16(std::size_t at) const;
    std::int32_t HeaderWidth() const;
    std::int32_t HeaderHeight() const;

    std::vector<std::uint8_t> m_bits;
    QVector<QRgb> m_palette;
};
