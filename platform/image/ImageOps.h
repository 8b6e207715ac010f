#pragma once
// The picture operations of the calibration dialogs: grey levels, rotation with white
// corners, crop, mirror, flip and resampling. Each returns a new image; a null image in
// gives a null image out.
#include <QImage>
#include <QRect>

// Pictures without a palette or with more than 8 colours become 8-bit grey; smaller
// palettes keep their colours.
QImage GreyUnlessFewColours(const QImage& image);
// Turned clockwise (y down) by the angle about the centre; the canvas grows to the turned
// bounds and the uncovered corners are white. The kind of image (grey, palette) is kept.
QImage RotateWithWhiteCorners(const QImage& image, double degrees);
// The part of the image inside the rectangle, clipped to the image.
QImage CropImage(const QImage& image, const QRect& rect);
// Left to right.
QImage MirrorImage(const QImage& image);
// Upside down.
QImage FlipImage(const QImage& image);
// To the size, smoothly; sizes below 1 become 1.
QImage ResampleImage(const QImage& image, int width, int height);
