#pragma once
// ZSoft PCX (version 5, run-length encoded) writer: Qt neither reads nor writes PCX.
#include <QImage>

class QIODevice;

// Format_Mono is written as 1 bit with the two colours in the header palette,
// Format_Indexed8 and Format_Grayscale8 as 8 bits with the trailing 256-colour palette,
// anything else as 24 bits in three planes. False for an empty image or a refused write.
bool WritePcx(const QImage& image, QIODevice& out);
