#pragma once
// Picture operations of the project's backgrounds.
#include "platform/afx/String.h"

#include <QImage>

#include <initializer_list>

// The picture scaled to width x height keeping the nearest pixel: palette pictures keep
// their palette, others become 32-bit. Null when it cannot be made.
QImage ResamplePictureNearest(const QImage& source, int width, int height);
// Written in the type of the path's extension through a temporary file renamed over it;
// false (the old file untouched) when it cannot be encoded or written.
bool SavePictureFile(const QImage& image, const CString& path);
// The size the file's header claims, for the types whose header we read; false when it is
// not known or not positive.
bool PictureClaimedSize(const CString& path, int* width, int* height);
// Whether the size the file's header claims is known and has at most maxPixels pixels;
// reads the header only.
bool PictureClaimFits(const CString& path, long long maxPixels);
// Calibration points read from the settings may lie anywhere: each coordinate is clamped
// to 0 .. width (height), so that the arithmetic on them stays within the picture's size.
// A message names the picture when any point had to move; true then.
bool ClampPicturePoints(const CString& path, int width, int height, std::initializer_list<int*> xs,
                        std::initializer_list<int*> ys);
