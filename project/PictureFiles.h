#pragma once
// Picture operations of the project's backgrounds.
#include "platform/afx/String.h"

#include <QImage>

// The picture scaled to width x height keeping the nearest pixel: palette pictures keep
// their palette, others become 32-bit. Null when it cannot be made.
QImage ResamplePictureNearest(const QImage& source, int width, int height);
// Written in the type of the path's extension through a temporary file renamed over it;
// false (the old file untouched) when it cannot be encoded or written.
bool SavePictureFile(const QImage& image, const CString& path);
// Whether the size the file's header claims is known and has at most maxPixels pixels;
// reads the header only.
bool PictureClaimFits(const CString& path, long long maxPixels);
