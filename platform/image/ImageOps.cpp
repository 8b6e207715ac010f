/*
 * Turns, crops, mirrors and rescales pictures without changing the one passed in. Rotation and
 * resampling mix colours, so they work on direct-colour pixels, and LikeSource then brings palette
 * pictures back to a palette. Callers should test for a null result, which a null input gives, and
 * so does a crop that misses the picture.
 */
#include "platform/image/ImageOps.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace
{
// The turned picture back in the kind of its source.
QImage LikeSource(const QImage& turned, const QImage& source)
{
    if (source.format() == QImage::Format_Grayscale8)
        return turned.convertToFormat(QImage::Format_Grayscale8);
    if (source.format() == QImage::Format_Indexed8 || source.format() == QImage::Format_Mono ||
        source.format() == QImage::Format_MonoLSB)
    {
        // White joins the palette so that the corners stay white; a full table of 256 has no room,
        // and the nearest colour serves. One-bit sources come back as 8-bit indexed.
        QList<QRgb> table = source.colorTable();
        if (!table.contains(qRgb(255, 255, 255)) && table.size() < 256)
            table.append(qRgb(255, 255, 255));
        return turned.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
    }
    return turned;
}
} // namespace

QImage GreyUnlessFewColours(const QImage& image)
{
    if (image.isNull())
        return image;
    // This counts palette entries, not colours in use: a two-colour picture with a 256-entry table
    // turns grey.
    if (image.colorCount() > 0 && image.colorCount() <= 8)
        return image;
    return image.convertToFormat(QImage::Format_Grayscale8);
}

QImage RotateWithWhiteCorners(const QImage& image, double degrees)
{
    if (image.isNull() || !std::isfinite(degrees))
        return image;
    // Brings the angle into 0 up to 360: -90 becomes 270, and 360 becomes 0.
    const double d = std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
    QTransform t;
    t.rotate(d);
    // The alpha channel leaves the uncovered corners transparent, so the white below shows
    // through.
    const QImage colour = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Quarter turns move pixels exactly.
    const bool exact = std::fabs(std::remainder(d, 90.0)) < 1e-9;
    const QImage turned = colour.transformed(t, exact ? Qt::FastTransformation : Qt::SmoothTransformation);
    QImage out(turned.size(), QImage::Format_RGB32);
    if (out.isNull())
        return {};
    out.fill(Qt::white);
    {
        // The inner block ends the painter before the image is converted.
        QPainter p(&out);
        p.drawImage(0, 0, turned);
    }
    return LikeSource(out, image);
}

QImage CropImage(const QImage& image, const QRect& rect)
{
    if (image.isNull())
        return image;
    // A rectangle dragged backwards is put in order first.
    const QRect r = rect.normalized().intersected(image.rect());
    if (r.isEmpty())
        return {};
    return image.copy(r);
}

QImage MirrorImage(const QImage& image)
{
    return image.isNull() ? image : image.mirrored(true, false);
}

QImage FlipImage(const QImage& image)
{
    return image.isNull() ? image : image.mirrored(false, true);
}

QImage ResampleImage(const QImage& image, int width, int height)
{
    if (image.isNull())
        return image;
    const QImage source =
        image.format() == QImage::Format_Indexed8 ? image.convertToFormat(QImage::Format_RGB32) : image;
    QImage out = source.scaled(std::max(1, width), std::max(1, height), Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation);
    return image.format() == QImage::Format_Indexed8 ? LikeSource(out, image) : out;
}
