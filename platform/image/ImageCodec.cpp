/*
 * Routes an image to the right reader or writer by its type code. DecodeImage and EncodeImage work
 * on byte arrays, and LoadImageFile reads a whole file and passes it to DecodeImage. Failures come
 * back as a null image or an empty array, without a reason. ReadImageAndResolution stands apart:
 * it takes a reader the caller has set up and also finds out whether the file itself stored a
 * resolution.
 */
#include "platform/image/ImageCodec.h"

#include "platform/image/GifWriter.h"
#include "platform/image/PcxReader.h"
#include "platform/image/PcxWriter.h"
#include "platform/image/TgaReader.h"
#include "platform/image/TgaWriter.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

namespace
{
// Large scans and plans are common in drawings: above Qt's default of 256 MB.
constexpr int kAllocationLimitMb = 2048;
} // namespace

const char* QtImageFormat(int type)
{
    switch (type)
    {
    case IMAGE_TYPE_BMP:
        return "bmp";
    case IMAGE_TYPE_GIF:
        return "gif";
    case IMAGE_TYPE_JPG:
        return "jpeg";
    case IMAGE_TYPE_PNG:
        return "png";
    case IMAGE_TYPE_TIF:
        return "tiff";
    default:
        return nullptr;
    }
}

QImage DecodeImage(const QByteArray& bytes, int type)
{
    if (bytes.isEmpty())
        return QImage();
    if (type == IMAGE_TYPE_PCX)
        return ReadPcx(bytes);
    if (type == IMAGE_TYPE_TGA)
        return ReadTga(bytes);
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer);
    // The limit is static in Qt, so it holds for the program's other readers too, including the
    // check in ReadImageAndResolution.
    reader.setAllocationLimit(kAllocationLimitMb);
    // PCX and TGA have returned above. A code without a Qt name is now either unknown, where Qt
    // looks at the content, or unsupported, such as 5, which gives a null image.
    if (const char* format = QtImageFormat(type))
    {
        reader.setFormat(format);
        reader.setDecideFormatFromContent(false);
    }
    else if (type != IMAGE_TYPE_UNKNOWN)
        return QImage();
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

QByteArray EncodeImage(const QImage& image, int type)
{
    if (image.isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return QByteArray();
    bool ok = false;
    switch (type)
    {
    case IMAGE_TYPE_GIF:
        ok = WriteGif(image, buffer);
        break;
    case IMAGE_TYPE_TGA:
        ok = WriteTga(image, buffer);
        break;
    case IMAGE_TYPE_PCX:
        ok = WritePcx(image, buffer);
        break;
    default:
    {
        // Any code without a Qt name ends up as PNG, not only the unknown one.
        const char* format = QtImageFormat(type);
        QImageWriter writer(&buffer, format ? format : "png");
        ok = writer.write(image);
        break;
    }
    }
    buffer.close();
    // A writer that failed part of the way may have left bytes behind; they are dropped.
    return ok ? bytes : QByteArray();
}

QImage LoadImageFile(const QString& path, int type)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QImage();
    return DecodeImage(file.readAll(), type);
}

// The resolution pointer may be null. A file that really stores 1 dot per metre cannot be told
// from one that stores nothing and reports 0.
QImage ReadImageAndResolution(QImageReader& reader, int* storedDotsPerMeterX)
{
    // Qt's readers fill an image of the right size and format that they are given and set
    // its resolution only from the file: a mark set before tells a file without one.
    constexpr int kMark = 1;
    QImage image;
    // Size and format are asked for before reading, so that the target image can be prepared; a
    // reader that cannot tell them leaves it null and unmarked.
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    // Only within the reader's allocation limit: a header may claim any size.
    const qint64 bytes = size.isValid() && format != QImage::Format_Invalid
                             ? static_cast<qint64>(size.width()) * size.height() *
                                   QImage::toPixelFormat(format).bitsPerPixel() / 8
                             : -1;
    // Counted in 64 bits, since 2048 MB is already too much for an int. A limit of 0 means no
    // limit in Qt.
    const qint64 limit = static_cast<qint64>(QImageReader::allocationLimit()) * 1024 * 1024;
    if (bytes > 0 && (limit <= 0 || bytes <= limit))
    {
        image = QImage(size, format);
        image.setDotsPerMeterX(kMark);
        image.setDotsPerMeterY(kMark);
    }
    // Noted before the read: without a mark, a value of 1 would be the reader's own.
    const bool marked = !image.isNull();
    if (!reader.read(&image))
        image = QImage();
    if (storedDotsPerMeterX)
    {
        // A stored 2835 (72 dpi) is reported as it is, while an untouched mark becomes 0.
        const int dpm = image.isNull() ? 0 : image.dotsPerMeterX();
        *storedDotsPerMeterX = marked && dpm == kMark ? 0 : dpm;
    }
    if (marked && !image.isNull())
    {
        // What the file does not say stays as Qt would have left it.
        const QImage plain(1, 1, QImage::Format_Mono);
        // Each axis is tested by itself, so a value stored for just one of them survives.
        if (image.dotsPerMeterX() == kMark)
            image.setDotsPerMeterX(plain.dotsPerMeterX());
        if (image.dotsPerMeterY() == kMark)
            image.setDotsPerMeterY(plain.dotsPerMeterY());
    }
    return image;
}
