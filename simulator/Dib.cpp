/*
 * Reads a BMP file into one block that starts at its bitmap header and turns that block into an
 * image for painting. Load fills the block and then has CreatePalette extract the colours. The
 * accessors decode size, depth and offsets from the raw bytes on every call, so the palette is the
 * one derived thing that must be rebuilt when the block changes. ToImage checks the layout against
 * the block's length before it touches a pixel, and Draw paints the result.
 */
#include "simulator/Dib.h"

#include <QFile>
#include <QPainter>

#include <cstdlib>
#include <limits>

namespace
{
constexpr std::size_t kFileHeader = 14;
constexpr qint64 kPiece = 16384;
// A bitmap above this many bytes is not a frame of ours.
constexpr qint64 kMaxFile = qint64{1} << 30;
} // namespace

void CDib::Free()
{
    m_bits.clear();
    // Clearing alone keeps the capacity; this asks for the memory of a large frame to be given
    // back.
    m_bits.shrink_to_fit();
    m_palette.clear();
}

int CDib::Load(const char* path)
{
    // The old bitmap goes first, so a failed load leaves the object empty and not showing the
    // previous picture.
    Free();
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    char header[kFileHeader];
    if (file.read(header, kFileHeader) != qint64(kFileHeader) || header[0] != 'B' || header[1] != 'M')
        return 0;
    // The size comes from the file, not from its header.
    const qint64 size = file.size();
    if (size < qint64(kFileHeader) || size > kMaxFile)
        return 0;
    try
    {
        m_bits.resize(static_cast<std::size_t>(size - qint64(kFileHeader)));
    }
    catch (const std::bad_alloc&)
    {
        Free();
        return 0;
    }
    std::size_t at = 0;
    while (at < m_bits.size())
    {
        const qint64 want = std::min<qint64>(kPiece, qint64(m_bits.size() - at));
        if (file.read(reinterpret_cast<char*>(m_bits.data() + at), want) != want)
        {
            Free();
            return 1;
        }
        at += static_cast<std::size_t>(want);
    }
    CreatePalette();
    return 1;
}

// Little-endian read. Past the end it gives 0, so the header accessors can be called on an empty
// or short block, and ToImage then refuses the zero size or offset.
std::uint32_t CDib::U32(std::size_t at) const
{
    if (at + 4 > m_bits.size())
        return 0;
    return std::uint32_t(m_bits[at]) | std::uint32_t(m_bits[at + 1]) << 8 |
           std::uint32_t(m_bits[at + 2]) << 16 | std::uint32_t(m_bits[at + 3]) << 24;
}

std::uint16_t CDib::U16(std::size_t at) const
{
    if (at + 2 > m_bits.size())
        return 0;
    return std::uint16_t(m_bits[at] | m_bits[at + 1] << 8);
}

bool CDib::IsCoreHeader() const
{
    return U32(0) == 12;
}

std::int32_t CDib::HeaderWidth() const
{
    return IsCoreHeader() ? U16(4) : static_cast<std::int32_t>(U32(4));
}

// The core header keeps a 16-bit height at 6, the longer ones a 32-bit height at 8. The sign must
// survive, as ToImage takes the row order from it.
std::int32_t CDib::HeaderHeight() const
{
    return IsCoreHeader() ? static_cast<std::int16_t>(U16(6)) : static_cast<std::int32_t>(U32(8));
}

int CDib::Width() const
{
    return HeaderWidth();
}

int CDib::Height() const
{
    // The magnitude of the smallest 32-bit value does not fit an int; 0 makes ToImage reject the
    // bitmap.
    const std::int32_t h = HeaderHeight();
    return h == std::numeric_limits<std::int32_t>::min() ? 0 : std::abs(h);
}

int CDib::BitCount() const
{
    return IsCoreHeader() ? U16(10) : U16(14);
}

int CDib::NumColours() const
{
    if (m_bits.empty())
        return 0;
    const int bits = BitCount();
    if (!IsCoreHeader())
    {
        // A count given in the header wins, capped at 256; zero means the full table for the
        // depth, such as 16 colours at 4 bits.
        const std::uint32_t used = U32(32);
        if (used != 0)
            return used <= 256 ? static_cast<int>(used) : 256;
    }
    switch (bits)
    {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

std::size_t CDib::PixelOffset() const
{
    const std::uint32_t headerSize = U32(0);
    if (headerSize < 12 || headerSize > m_bits.size())
        return 0;
    // Colour entries take 3 bytes after a core header and 4 otherwise. An 8-bit bitmap with a
    // 40-byte header and a full table has its pixels at 40 + 4 * 256 = 1064.
    const std::size_t entry = IsCoreHeader() ? 3 : 4;
    std::size_t offset = headerSize + entry * static_cast<std::size_t>(NumColours());
    // Bit-field masks follow a 40-byte header.
    if (headerSize == 40 && U32(16) == 3)
        offset += 12;
    return offset <= m_bits.size() ? offset : 0;
}

void CDib::CreatePalette()
{
    m_palette.clear();
    const int n = NumColours();
    const std::uint32_t headerSize = U32(0);
    const std::size_t entry = IsCoreHeader() ? 3 : 4;
    for (int i = 0; i < n; ++i)
    {
        const std::size_t at = headerSize + entry * static_cast<std::size_t>(i);
        // A table cut off by the end of the block gives a shorter palette; ToImage paints indices
        // beyond it black.
        if (at + 3 > m_bits.size())
            break;
        m_palette.push_back(qRgb(m_bits[at + 2], m_bits[at + 1], m_bits[at]));
    }
}

QImage CDib::ToImage() const
{
    const std::size_t offset = PixelOffset();
    const int w = Width(), h = Height(), bits = BitCount();
    if (offset == 0 || w <= 0 || h <= 0 || w > 65535 || h > 65535)
        return {};
    if (!IsCoreHeader() && U32(16) != 0 && !(U32(16) == 3 && bits == 32))
        return {}; // compressed
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return {};
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, which takes 16
    // bytes.
    const std::size_t stride = ((static_cast<std::size_t>(w) * bits + 31) / 32) * 4;
    if (offset + stride * static_cast<std::size_t>(h) > m_bits.size())
        return {};
    const bool bottomUp = HeaderHeight() > 0;
    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < h; ++y)
    {
        const std::uint8_t* row =
            m_bits.data() + offset + stride * static_cast<std::size_t>(bottomUp ? h - 1 - y : y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
        {
            if (bits >= 24)
            {
                const std::uint8_t* p = row + static_cast<std::size_t>(x) * (bits / 8);
                out[x] = qRgb(p[2], p[1], p[0]);
            }
            else
            {
                const int perByte = 8 / bits;
                const int byte = row[x / perByte];
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 shifts byte 1 by 4
                // and x = 3 by 0.
                const int shift = (perByte - 1 - x % perByte) * bits;
                const int index = (byte >> shift) & ((1 << bits) - 1);
                out[x] = index < m_palette.size() ? m_palette[index] : qRgb(0, 0, 0);
            }
        }
    }
    return image;
}

int CDib::Draw(QPainter* painter, int x, int y) const
{
    if (!painter || m_bits.empty())
        return 0;
    const QImage image = ToImage();
    if (image.isNull())
        return 0;
    painter->drawImage(x, y, image);
    return 1;
}
