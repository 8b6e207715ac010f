/*
 * Builds an uncompressed TGA in memory and sends it to the device in one write. WriteTga first
 * reduces the image to one of three types, and that type then governs the header fields, whether a
 * colour map follows and how the rows are copied.
 */
#include "platform/image/TgaWriter.h"

#include <QIODevice>

namespace
{
void PutWord(QByteArray& b, int v)
{
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}
} // namespace

bool WriteTga(const QImage& image, QIODevice& out)
{
    if (image.isNull())
        return false;
    QImage img;
    int type = 2;
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB ||
        image.format() == QImage::Format_Indexed8)
    {
        // Widens 1-bit pixels to a byte each, as the row copy below takes w bytes per line.
        img = image.convertToFormat(QImage::Format_Indexed8);
        type = 1;
    }
    else if (image.format() == QImage::Format_Grayscale8)
    {
        img = image;
        type = 3;
    }
    else
        img = image.convertToFormat(QImage::Format_RGB888);

    const QList<QRgb> ct = type == 1 ? img.colorTable() : QList<QRgb>();
    const int w = img.width();
    const int h = img.height();
    QByteArray b;
    b.append('\0'); // no image id
    b.append(type == 1 ? '\x01' : '\0');
    b.append(static_cast<char>(type));
    PutWord(b, 0);
    // The length of the map in entries, not bytes; it must match the number of colours appended
    // after the header.
    PutWord(b, type == 1 ? static_cast<int>(ct.size()) : 0);
    b.append(type == 1 ? '\x18' : '\0');
    PutWord(b, 0);
    PutWord(b, 0);
    PutWord(b, w);
    PutWord(b, h);
    b.append(type == 2 ? '\x18' : '\x08');
    b.append('\0'); // bottom-left origin, no alpha
    for (QRgb c : ct)
    {
        b.append(static_cast<char>(qBlue(c)));
        b.append(static_cast<char>(qGreen(c)));
        b.append(static_cast<char>(qRed(c)));
    }
    // Last row first, to match the bottom-left origin declared in the header.
    for (int y = h - 1; y >= 0; --y)
    {
        const uchar* src = img.constScanLine(y);
        if (type == 2)
            for (int x = 0; x < w; ++x)
            {
                // Format_RGB888 holds red first, TGA wants blue first.
                b.append(static_cast<char>(src[x * 3 + 2]));
                b.append(static_cast<char>(src[x * 3 + 1]));
                b.append(static_cast<char>(src[x * 3]));
            }
        else
            b.append(reinterpret_cast<const char*>(src), w);
    }
    return out.write(b) == b.size();
}
