#pragma once
// The gallery pictures: one saved to the artifacts folder, then compared with its committed
// reference pixel by pixel.
#include "ImageCompare.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// At most maxDiffering pixels may be off by more than 32 in a colour channel. Each gallery
// sets its limit a little above the noise measured between runs and machines (font and
// rasteriser versions move a few pixels); a lost arrowhead or dash moves more.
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
    if (reference.size() != gallery.size())
        return testing::AssertionFailure() << "the reference has another size; look at " << out.toStdString();
    QImage map;
    const long differing = CountDifferingPixels(gallery, reference, 32, &map);
    if (std::getenv("HOLLAM_GALLERY_NOISE"))
        std::printf("gallery %s: %ld pixels differ\n", name, differing);
    if (differing > maxDiffering)
    {
        map.save(out + ".diff.png");
        return testing::AssertionFailure() << differing << " pixels differ (at most " << maxDiffering
                                           << "); compare " << out.toStdString() << " with the reference";
    }
    return testing::AssertionSuccess();
}
