/*
 * Finds an image by id, first in the Qt resources, then in a process-wide map of registered
 * images, so a resource hides an image registered under the same id.
 */
#include "controls/ResImages.h"

#include <QFile>

#include <map>

namespace
{
std::map<UINT, QImage>& Registered()
{
    static std::map<UINT, QImage> images;
    return images;
}
} // namespace

QImage LoadResImage(UINT id)
{
    const QString path = QStringLiteral(":/res/%1.png").arg(id);
    if (QFile::exists(path))
        return QImage(path);
    auto it = Registered().find(id);
    return it != Registered().end() ? it->second : QImage();
}

void RegisterResImage(UINT id, const QImage& image)
{
    Registered()[id] = image;
}

void UnregisterResImage(UINT id)
{
    Registered().erase(id);
}
