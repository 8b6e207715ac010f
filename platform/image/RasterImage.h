#pragma once
// Saving a rendered page as a raster file in one of the colour modes of the raster
// output: Qt's writers where Qt writes the type (tif, bmp, png, jpg), ours for gif, pcx
// and tga.
#include "platform/afx/String.h"

#include <QImage>

// Colour modes as a print layout stores them.
enum : int
{
    RASTER_MODE_BW = 0,
    RASTER_MODE_GREY = 1,
    RASTER_MODE_256 = 2,
    RASTER_MODE_16M = 3,
};

// The image at the depth of the mode: 1-bit black and white (threshold, no dithering, so
// thin lines stay solid), 8-bit grey, 8-bit palette, 24-bit colour. A null image for an
// unknown mode.
QImage ConvertToColorMode(const QImage& image, int mode);

// Writes the image converted to the mode, as the file type of the extension (without the
// dot, any case), through a temporary file renamed over the path at the end. False, with
// the reason in error when given, for an empty image, an unknown type or mode, or a file
// that cannot be written; the old file is then untouched.
bool SaveRasterImage(const QImage& image, const CString& path, const CString& extension, int mode,
                     CString* error = nullptr);
