/*
 * Builds a whole PCX file in memory and hands it to the device in one write. WritePcx brings the
 * image to one of three layouts (1 bit, 8-bit indexes or three byte planes), then appends a
 * 128-byte header, the rows and, for 8-bit indexes, a palette behind them. Each row passes through
 * EncodeLine one plane at a time at the full bytesPerLine announced in the header, so the two must
 * agree on that value.
 */
#include "platform/image/PcxWriter.h"

#include <QIODevice>

#include <cstring>

namespace
{
void PutWord(QByteArray& b, int v)
{
    // Low byte first: 639 (0x027F) goes out as 7F 02.
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}

// One plane line; runs stop at 63 and a single byte of 0xC0 or more needs a run marker.
void EncodeLine(const uchar* data, int n, QByteArray& out)
{
    int i = 0;
    while (i < n)
    {
        const uchar v = data[i];
        int run = 1;
        while (i + run < n && run < 63 && data[i + run] == v)
            ++run;
        // The low six bits of the marker hold the run length: five bytes of 0x20 become C5 20, a
        // lone 0xC0 becomes C1 C0, and a lone 0x20 stays as it is.
        if (run > 1 || v >= 0xC0)
            out.append(static_cast<char>(0xC0 | run));
        out.append(static_cast<char>(v));
        i += run;
    }
}
} // namespace

bool WritePcx(const QImage& image, QIODevice& out)
{
    if (image.isNull())
        return false;
    QImage img;
    int bitsPerPixel = 8;
    int planes = 1;
    if (image.format() == QImage::Format_Mono)
    {
        img = image;
        bitsPerPixel = 1;
    }
    else if (image.format() == QImage::Format_MonoLSB)
    {
        img = image.convertToFormat(QImage::Format_Mono);
        bitsPerPixel = 1;
    }
    else if (image.format() == QImage::Format_Indexed8)
        img = image;
    else if (image.format() == QImage::Format_Grayscale8)
    {
        QList<QRgb> grey(256);
        for (int i = 0; i < 256; ++i)
            grey[i] = qRgb(i, i, i);
        // Keep the grey levels as indexes so the palette is the identity ramp.
        QImage ramp(image.size(), QImage::Format_Indexed8);
        ramp.setColorTable(grey);
        for (int y = 0; y < image.height(); ++y)
            memcpy(ramp.scanLine(y), image.constScanLine(y), static_cast<size_t>(image.width()));
        img = ramp;
    }
    else
    {
        img = image.convertToFormat(QImage::Format_RGB888);
        planes = 3;
    }

    const int w = img.width();
    const int h = img.height();
    // A 1-bit row of 17 pixels takes 3 bytes and is widened to 4; an 8-bit row of 5 pixels is
    // widened to 6.
    int bytesPerLine = bitsPerPixel == 1 ? (w + 7) / 8 : w;
    bytesPerLine += bytesPerLine & 1; // even, as readers expect

    QByteArray b;
    b.append('\x0A');
    b.append('\x05');
    b.append('\x01');
    b.append(static_cast<char>(bitsPerPixel));
    PutWord(b, 0);
    PutWord(b, 0);
    // The window's last column and row are inclusive: a width of 640 is stored as 639.
    PutWord(b, w - 1);
    PutWord(b, h - 1);
    PutWord(b, 96);
    PutWord(b, 96);
    QByteArray egaPalette(48, '\0');
    if (bitsPerPixel == 1)
    {
        const QList<QRgb> ct = img.colorTable();
        for (int i = 0; i < 2; ++i)
        {
            const QRgb c = i < ct.size() ? ct[i] : (i ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
            egaPalette[i * 3] = static_cast<char>(qRed(c));
            egaPalette[i * 3 + 1] = static_cast<char>(qGreen(c));
            egaPalette[i * 3 + 2] = static_cast<char>(qBlue(c));
        }
    }
    b.append(egaPalette);
    b.append('\0');
    b.append(static_cast<char>(planes));
    PutWord(b, bytesPerLine);
    // Asks the image passed in, since a grey one has become Indexed8 in img by now.
    PutWord(b, image.format() == QImage::Format_Grayscale8 ? 2 : 1);
    PutWord(b, 0);
    PutWord(b, 0);
    b.append(QByteArray(54, '\0'));

    QByteArray line(bytesPerLine, '\0');
    for (int y = 0; y < h; ++y)
    {
        const uchar* src = img.constScanLine(y);
        for (int p = 0; p < planes; ++p)
        {
            line.fill('\0');
            if (planes == 3)
                for (int x = 0; x < w; ++x)
                    line[x] = static_cast<char>(src[x * 3 + p]);
            else
                memcpy(line.data(), src, static_cast<size_t>(bitsPerPixel == 1 ? (w + 7) / 8 : w));
            EncodeLine(reinterpret_cast<const uchar*>(line.constData()), bytesPerLine, b);
        }
    }
    // Readers look for this palette 769 bytes before the end of the file: the marker and 256
    // entries of three bytes. A shorter colour table is therefore filled up with black.
    if (bitsPerPixel == 8 && planes == 1)
    {
        b.append('\x0C');
        const QList<QRgb> ct = img.colorTable();
        for (int i = 0; i < 256; ++i)
        {
            const QRgb c = i < ct.size() ? ct[i] : qRgb(0, 0, 0);
            b.append(static_cast<char>(qRed(c)));
            b.append(static_cast<char>(qGreen(c)));
            b.append(static_cast<char>(qBlue(c)));
        }
    }
    return out.write(b) == b.size();
}
