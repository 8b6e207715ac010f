/*
 * Decodes a PCX file held in memory into a palette or direct-colour image. ReadPcx checks the
 * header first, then Unpack expands the run-length data into one buffer, the lines are copied or
 * assembled into pixels, and the palette is attached last. The order matters, because the position
 * where Unpack stops decides whether a palette can follow the pixels. Unsupported layouts and data
 * that end early give a null image.
 */
#include "platform/image/PcxReader.h"

#include <cstdint>
#include <vector>

namespace
{
constexpr int kHeaderSize = 128;

// Low byte first: 2C 01 is 300.
int Word(const uchar* p)
{
    return p[0] | (p[1] << 8);
}

// Decodes the run-length encoded scan lines into out; false when the data end first. Runs
// may cross from one line into the next, as some writers make them.
bool Unpack(const uchar* data, qsizetype size, qsizetype* pos, std::vector<uchar>* out)
{
    size_t filled = 0;
    qsizetype i = *pos;
    while (filled < out->size())
    {
        if (i >= size)
            return false;
        uchar v = data[i++];
        size_t run = 1;
        // Two top bits set mean a run: the low six are its length and the next byte its value, so
        // C5 07 gives five bytes of 07. A plain value of C0 or more therefore has to be stored as
        // a run of one, C1 FF for FF. A length of 0 adds nothing, but input is still used up, so
        // the loop ends.
        if ((v & 0xC0) == 0xC0)
        {
            run = v & 0x3F;
            if (i >= size)
                return false;
            v = data[i++];
        }
        // A run that goes past the last line is cut off there.
        if (run > out->size() - filled)
            run = out->size() - filled;
        std::fill_n(out->begin() + static_cast<std::ptrdiff_t>(filled), run, v);
        filled += run;
    }
    *pos = i;
    return true;
}
} // namespace

QImage ReadPcx(const QByteArray& bytes)
{
    const auto* d = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    // The size test comes first, since the header bytes are read without further checks.
    if (size < kHeaderSize || d[0] != 0x0A || d[2] != 1)
        return QImage();
    const int bits = d[3];
    const int planes = d[65];
    // This is the length of one plane's line, not of all planes together.
    const int bytesPerLine = Word(d + 66);
    const int xmin = Word(d + 4), ymin = Word(d + 6), xmax = Word(d + 8), ymax = Word(d + 10);
    if (xmax < xmin || ymax < ymin)
        return QImage();
    // The bounds are inclusive: 0 to 639 is 640 pixels.
    const int w = xmax - xmin + 1;
    const int h = ymax - ymin + 1;
    const bool mono = bits == 1 && planes >= 1 && planes <= 4;
    const bool indexed = bits == 8 && planes == 1;
    const bool rgb = bits == 8 && (planes == 3 || planes == 4);
    if (!mono && !indexed && !rgb)
        return QImage();
    // One-bit lines are rounded up to whole bytes, so 10 pixels need 2. A longer line is padding
    // and is skipped when the pixels are copied.
    const int needed = bits == 1 ? (w + 7) / 8 : w;
    if (bytesPerLine < needed)
        return QImage();
    // A run of two bytes gives at most 63: a file cannot hold more pixels than that, so a
    // hostile header cannot make us allocate far beyond its own size.
    const std::uint64_t lineBytes =
        static_cast<std::uint64_t>(bytesPerLine) * static_cast<std::uint64_t>(planes);
    // At 63 from two bytes, one byte yields 31.5 at most, rounded up to 32: 1000 bytes of data
    // allow a picture of up to 32064 bytes.
    if (lineBytes * static_cast<std::uint64_t>(h) > static_cast<std::uint64_t>(size - kHeaderSize) * 32 + 64)
        return QImage();

    QImage img;
    if (rgb)
        img = QImage(w, h, planes == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    else
        img = QImage(w, h, QImage::Format_Indexed8);
    if (img.isNull())
        return QImage();

    // The whole picture is unpacked at once because a run may continue into the next line.
    std::vector<uchar> all(static_cast<size_t>(lineBytes * static_cast<std::uint64_t>(h)));
    qsizetype pos = kHeaderSize;
    if (!Unpack(d, size, &pos, &all))
        return QImage();
    for (int y = 0; y < h; ++y)
    {
        const uchar* line = all.data() + static_cast<size_t>(lineBytes) * static_cast<size_t>(y);
        uchar* row = img.scanLine(y);
        if (rgb)
        {
            auto* px = reinterpret_cast<QRgb*>(row);
            for (int x = 0; x < w; ++x)
            {
                // The planes of a line lie one after the other. With 100 bytes per line, pixel 3
                // takes red from byte 3, green from 103 and blue from 203.
                const int r = line[static_cast<size_t>(x)];
                const int g = line[static_cast<size_t>(bytesPerLine + x)];
                const int b = line[static_cast<size_t>(2 * bytesPerLine + x)];
                const int a = planes == 4 ? line[static_cast<size_t>(3 * bytesPerLine + x)] : 255;
                px[x] = qRgba(r, g, b, a);
            }
        }
        else if (indexed)
            std::copy_n(line, w, row);
        else
        {
            // Bit planes: plane p gives bit p of the colour index.
            for (int x = 0; x < w; ++x)
            {
                int index = 0;
                for (int p = 0; p < planes; ++p)
                {
                    // The leftmost pixel is the top bit: pixel 10 is in byte 1 under mask 0x20. If
                    // it is set in planes 0 and 2, the index is 5.
                    const uchar byte = line[static_cast<size_t>(p * bytesPerLine + x / 8)];
                    if (byte & (0x80 >> (x % 8)))
                        index |= 1 << p;
                }
                row[x] = static_cast<uchar>(index);
            }
        }
    }

    if (mono)
    {
        // Four planes give 16 colours, whose 48 bytes still fit in the header from byte 16.
        const int colours = 1 << planes;
        QList<QRgb> table(colours);
        for (int i = 0; i < colours; ++i)
            table[i] = qRgb(d[16 + 3 * i], d[17 + 3 * i], d[18 + 3 * i]);
        // An all-black header palette (older writers) means black and white.
        if (planes == 1 && table[0] == table[1])
            table = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
        img.setColorTable(table);
    }
    else if (indexed)
    {
        QList<QRgb> table(256);
        // The palette is the last 768 bytes, with 0x0C before it. It counts only if at least 769
        // bytes are left after the pixels, so pixel data cannot be taken for it; otherwise the
        // indices become grey levels.
        if (size - pos >= 769 && d[size - 769] == 0x0C)
        {
            const uchar* pal = d + size - 768;
            for (int i = 0; i < 256; ++i)
                table[i] = qRgb(pal[3 * i], pal[3 * i + 1], pal[3 * i + 2]);
        }
        else
            for (int i = 0; i < 256; ++i)
                table[i] = qRgb(i, i, i);
        img.setColorTable(table);
    }
    return img;
}
