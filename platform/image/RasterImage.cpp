/*
 * Reduces an image to one colour mode and writes it as the file type asked for. SaveRasterImage
 * converts with ConvertToColorMode, opens a QSaveFile, picks a writer by the extension and commits
 * last, so a failure at an earlier step leaves an existing file at the path alone. Between
 * conversion and writing, grey for BMP and 1-bit for JPEG are changed to a pixel format the type
 * can hold.
 */
#include "platform/image/RasterImage.h"

#include "platform/image/GifWriter.h"
#include "platform/image/PcxWriter.h"
#include "platform/image/TgaWriter.h"

#include <QImageWriter>
#include <QSaveFile>

#include <cstring>

QImage ConvertToColorMode(const QImage& image, int mode)
{
    if (image.isNull())
        return QImage();
    switch (mode)
    {
    case RASTER_MODE_BW:
    {
        QImage bw = image.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
        // Index 0 black, 1 white, whatever order the conversion chose.
        if (bw.colorCount() == 2 && qGray(bw.color(0)) > qGray(bw.color(1)))
        {
            // Inverting the pixels and exchanging the two colours cancel out: the picture looks
            // the same and only the numbering changes.
            bw.invertPixels();
            bw.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        }
        return bw;
    }
    case RASTER_MODE_GREY:
        return image.convertToFormat(QImage::Format_Grayscale8);
    case RASTER_MODE_256:
        return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    case RASTER_MODE_16M:
        return image.convertToFormat(QImage::Format_RGB888);
    default:
        // SaveRasterImage takes this null image as the sign of an unknown mode.
        return QImage();
    }
}

namespace
{
// BMP has no grey pixel format: a grey ramp palette keeps the levels.
QImage GreyAsIndexed(const QImage& grey)
{
    QImage out(grey.size(), QImage::Format_Indexed8);
    // Entry i is grey level i, so the bytes can be copied unchanged: level 200 becomes index 200.
    QList<QRgb> ramp(256);
    for (int i = 0; i < 256; ++i)
        ramp[i] = qRgb(i, i, i);
    out.setColorTable(ramp);
    for (int y = 0; y < grey.height(); ++y)
        memcpy(out.scanLine(y), grey.constScanLine(y), static_cast<size_t>(grey.width()));
    return out;
}

void SetError(CString* error, const QString& text)
{
    if (error)
        *error = CString::FromQString(text);
}
} // namespace

bool SaveRasterImage(const QImage& image, const CString& path, const CString& extension, int mode,
                     CString* error)
{
    if (image.isNull())
    {
        SetError(error, QStringLiteral("The image is empty."));
        return false;
    }
    QImage img = ConvertToColorMode(image, mode);
    if (img.isNull())
    {
        SetError(error, QStringLiteral("Unknown colour mode %1.").arg(mode));
        return false;
    }
    const QString ext = extension.ToQString().toLower();
    QSaveFile file(path.ToQString());
    if (!file.open(QIODevice::WriteOnly))
    {
        SetError(error, file.errorString());
        return false;
    }
    bool ok = false;
    if (ext == QLatin1String("gif"))
        ok = WriteGif(img, file);
    else if (ext == QLatin1String("pcx"))
        ok = WritePcx(img, file);
    else if (ext == QLatin1String("tga"))
        ok = WriteTga(img, file);
    else if (ext == QLatin1String("tif") || ext == QLatin1String("bmp") || ext == QLatin1String("png") ||
             ext == QLatin1String("jpg"))
    {
        if (ext == QLatin1String("bmp") && img.format() == QImage::Format_Grayscale8)
            img = GreyAsIndexed(img);
        // JPEG has neither 1-bit nor palette pixels.
        if (ext == QLatin1String("jpg") && img.format() == QImage::Format_Mono)
            img = img.convertToFormat(QImage::Format_Grayscale8);
        // Qt's name for the format is tiff, so the extension tif is translated; the other three
        // pass as they are.
        QImageWriter writer(&file, ext == QLatin1String("tif") ? "tiff" : ext.toLatin1());
        ok = writer.write(img);
        if (!ok)
            SetError(error, writer.errorString());
    }
    else
    {
        file.cancelWriting();
        SetError(error, QStringLiteral("Unknown raster file type \"%1\".").arg(ext));
        return false;
    }
    if (!ok)
    {
        // A message from QImageWriter is kept. For gif, pcx and tga only success or failure comes
        // back, so the file's own message is used.
        if (error && error->IsEmpty())
            SetError(error, file.errorString());
        file.cancelWriting();
        return false;
    }
    // The new file takes the place of the old one only here, and this step can still fail.
    if (!file.commit())
    {
        SetError(error, file.errorString());
        return false;
    }
    return true;
}
