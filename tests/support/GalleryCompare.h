#pragma once
// The gallery pictures: one saved to the artifacts folder, then compared with its committed
// reference pixel by pixel.
#include <QDir>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>

// At most maxDiffering pixels may be off by more than 60 in the sum of their channels: font and
// rasteriser versions move a few pixels, a changed drawing moves hundreds.
inline testing::AssertionResult GalleryMatchesReference(const QImage& gallery, const char* name,
                                                        int maxDiffering)
{
    QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
    const QString out = QString(HOLLAM_GALLERY_OUTPUT) + name;
    if (!gallery.save(out))
        return testing::AssertionFailure() << "cannot write " << out.toStdString();
    QImage reference(QString(HOLLAM_GALLERY_REFERENCE) + name);
    if (reference.isNull())
        return testing::AssertionFailure() << "no reference picture; look at " << out.toStdString();
    reference = reference.convertToFormat(QImage::Format_RGB32);
    const QImage picture = gallery.convertToFormat(QImage::Format_RGB32);
    if (reference.size() != picture.size())
        return testing::AssertionFailure() << "the reference has another size; look at " << out.toStdString();
    int differing = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
        {
            const QRgb a = picture.pixel(x, y), b = reference.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                    std::abs(qBlue(a) - qBlue(b)) >
                60)
                ++differing;
        }
    if (differing >= maxDiffering)
        return testing::AssertionFailure()
               << differing << " pixels differ; compare " << out.toStdString() << " with the reference";
    return testing::AssertionSuccess();
}
