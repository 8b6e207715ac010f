/*
 * Decodes TGA bytes in three stages: the header is checked, the pixel data is unpacked into one
 * flat buffer in file order, and that buffer is turned into a QImage. Colour serves both the
 * colour map and direct pixels. Neither it nor Word checks bounds, so ReadTga compares pos, the
 * next unread byte, with the size before it reads on. Each failure returns a null image.
 */
#include "platform/image/TgaReader.h"

#include <cstdint>
#include <vector>

namespace
{
int Word(const uchar* p)
{
    return p[0] | (p[1] << 8);
}

// A colour of 15, 16, 24 or 32 bits stored blue first.
QRgb Colour(const uchar* p, int bits)
{
    if (bits == 15 || bits == 16)
    {
        const int v = Word(p);
        // Five bits are stretched to the full range: 31 gives 255 and 16 gives 131. The top bit of
        // a 16-bit value is ignored.
        const int r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        return qRgb(r * 255 / 31, g * 255 / 31, b * 255 / 31);
    }
    if (bits == 24)
        return qRgb(p[2], p[1], p[0]);
    return qRgba(p[2], p[1], p[0], p[3]);
}
} // namespace

QImage ReadTga(const QByteArray& bytes)
{
    const auto* d = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 18)
        return QImage();
    const int idLength = d[0];
    const int mapType = d[1];
    const int type = d[2];
    const int mapFirst = Word(d + 3), mapLength = Word(d + 5), mapBits = d[7];
    const int w = Word(d + 12), h = Word(d + 14);
    const int bits = d[16];
    const bool topDown = (d[17] & 0x20) != 0;
    const bool rightToLeft = (d[17] & 0x10) != 0;
    // Bit 3 marks run-length encoding of the same base type: type 10 is base 2, true colour,
    // encoded. The limit of 11 below rejects larger values whose low bits look valid, such as 17.
    const int base = type & 7;
    const bool rle = (type & 8) != 0;
    if ((base != 1 && base != 2 && base != 3) || type > 11 || w == 0 || h == 0 || mapType > 1)
        return QImage();
    if (base == 1 && (mapType != 1 || bits != 8))
        return QImage();
    if (base == 2 && bits != 15 && bits != 16 && bits != 24 && bits != 32)
        return QImage();
    if (base == 3 && bits != 8)
        return QImage();
    // Rounded up to whole bytes: a 15-bit entry takes (15 + 7) / 8 = 2.
    const int mapEntry = (mapBits + 7) / 8;
    if (mapType == 1 && mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32)
        return QImage();
    qsizetype pos = 18 + idLength;
    // An identification field beyond the data leaves nothing to read.
    if (pos > size)
        return QImage();
    std::vector<QRgb> map;
    // A true-colour or grey image may carry a map too; it is read past so that pos reaches the
    // pixels.
    if (mapType == 1)
    {
        if (pos + static_cast<qsizetype>(mapLength) * mapEntry > size)
            return QImage();
        for (int i = 0; i < mapLength; ++i)
            map.push_back(Colour(d + pos + static_cast<qsizetype>(i) * mapEntry, mapBits));
        pos += static_cast<qsizetype>(mapLength) * mapEntry;
    }
    const int pixelBytes = (bits + 7) / 8;
    const std::uint64_t count = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
    // A run packet of 1 + pixelBytes bytes gives at most 128 pixels: nothing beyond that
    // is allocated for a hostile header.
    if (count > static_cast<std::uint64_t>(size - pos) * 128)
        return QImage();
    std::vector<uchar> pixels(static_cast<size_t>(count) * static_cast<size_t>(pixelBytes));
    if (!rle)
    {
        if (static_cast<std::uint64_t>(size - pos) < pixels.size())
            return QImage();
        std::copy_n(d + pos, pixels.size(), pixels.begin());
    }
    else
    {
        size_t filled = 0;
        while (filled < pixels.size())
        {
            if (pos >= size)
                return QImage();
            const int packet = d[pos++];
            const size_t n = static_cast<size_t>((packet & 0x7F) + 1) * static_cast<size_t>(pixelBytes);
            // The last packet may reach past the image: 0x83 stands for 4 pixels, and with room
            // for 3 only those are copied. Both terms are multiples of pixelBytes, so no pixel is
            // split.
            const size_t take = std::min(n, pixels.size() - filled);
            if (packet & 0x80)
            {
                if (pos + pixelBytes > size)
                    return QImage();
                for (size_t i = 0; i < take; i += static_cast<size_t>(pixelBytes))
                    std::copy_n(d + pos, pixelBytes,
                                pixels.begin() + static_cast<std::ptrdiff_t>(filled + i));
                pos += pixelBytes;
            }
            else
            {
                if (pos + static_cast<qsizetype>(n) > size)
                    return QImage();
                std::copy_n(d + pos, take, pixels.begin() + static_cast<std::ptrdiff_t>(filled));
                // The whole packet is passed over, even where only part of it was copied.
                pos += static_cast<qsizetype>(n);
            }
            filled += take;
        }
    }
    QImage img(w, h, bits == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (img.isNull())
        return QImage();
    for (int row = 0; row < h; ++row)
    {
        // The buffer is in file order and the origin flags decide where a pixel lands. In a
        // bottom-up image of 3 rows, row 0 goes to y = 2.
        const int y = topDown ? row : h - 1 - row;
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int col = 0; col < w; ++col)
        {
            const int x = rightToLeft ? w - 1 - col : col;
            const uchar* p =
                pixels.data() + (static_cast<size_t>(row) * static_cast<size_t>(w) + col) * pixelBytes;
            QRgb c;
            if (base == 1)
            {
                // The map starts at colour mapFirst: if that is 16, pixel value 18 takes entry 2.
                // An index outside the map shows as black.
                const int index = p[0] - mapFirst;
                c = index >= 0 && index < static_cast<int>(map.size()) ? map[static_cast<size_t>(index)]
                                                                       : qRgb(0, 0, 0);
            }
            else if (base == 3)
                c = qRgb(p[0], p[0], p[0]);
            else
                c = Colour(p, bits);
            line[x] = c;
        }
    }
    return img;
}
