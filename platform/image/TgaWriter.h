#pragma once
// Truevision TGA writer (uncompressed, bottom-up rows): Qt reads TGA but cannot write it.
#include <QImage>

class QIODevice;

// Format_Mono and Format_Indexed8 become a colour-mapped image (type 1, 8-bit indexes;
// TGA has no 1-bit pixels), Format_Grayscale8 a grey image (type 3), anything else
// 24-bit true colour (type 2). False for an empty image or a refused write.
bool WriteTga(const QImage& image, QIODevice& out);
