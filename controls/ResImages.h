#pragma once
// Icons and bitmaps by resource id. The images of the resource files come with the
// program's resources; until then, and in tests, the owner registers them here. A missing
// id gives a null image, which the loaders report as a failure.
#include "platform/afx/AfxTypes.h"

#include <QImage>

// The Qt resource ":/res/<id>.png" when there is one, else the image registered for the id.
QImage LoadResImage(UINT id);
void RegisterResImage(UINT id, const QImage& image);
void UnregisterResImage(UINT id);
