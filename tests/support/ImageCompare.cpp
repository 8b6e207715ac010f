/*
 * Judges each pixel by its largest channel difference and can mark the pixels over the tolerance
 * in a map for a person to look at.
 */
#include "ImageCompare.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>

long CountDifferingPixels(const QImage& picture, const QImage& reference, int channelTolerance, QImage* map)
{
    const QImage a = picture.convertToFormat(QImage::Format_RGB32);
    const QImage e = reference.convertToFormat(QImage::Format_RGB32);
    if (map)
    {
        *map = QImage(a.size(), QImage::Format_RGB32);
        map->fill(Qt::white);
    }
    long off = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
        {
            const QRgb p = a.pixel(x, y), q = e.pixel(x, y);
            // One channel is enough: (200, 100, 50) against (200, 130, 40) gives 30, which passes
            // a tolerance of 30 and is counted at 29.
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            if (d > channelTolerance)
            {
                ++off;
                if (map)
                    map->setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    return off;
}
