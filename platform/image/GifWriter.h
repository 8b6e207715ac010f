#pragma once
// GIF89a writer for palette images: Qt reads GIF but cannot write it.
#include <QImage>

class QIODevice;

// Writes one uncompressed-palette frame with LZW data. The image is converted to 8-bit
// indexed first when it is not already indexed; false when the device refuses the bytes
// or the image is empty.
bool WriteGif(const QImage& image, QIODevice& out);
