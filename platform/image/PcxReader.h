#pragma once
// ZSoft PCX reader for the images a drawing keeps or links: Qt does not read PCX.
#include <QByteArray>
#include <QImage>

// 1-bit images of 1 to 4 planes (2 to 16 colours from the header palette), 8-bit images
// of one plane (the trailing 256-colour palette, or grey without one) and of three or four
// planes (true colour). A null image for a damaged, truncated or unsupported file.
QImage ReadPcx(const QByteArray& bytes);
