#pragma once
// Truevision TGA reader: Qt reads only TrueVision 2.0 files of uncompressed true colour,
// while drawings link older files and colour-mapped, grey and run-length encoded ones.
#include <QByteArray>
#include <QImage>

// Types 1, 2, 3 and their run-length forms 9, 10, 11; 8-bit indexes with a colour map of
// 15, 16, 24 or 32 bits; 15, 16, 24 and 32-bit pixels; 8-bit grey. A null image for a
// damaged, truncated or unsupported file.
QImage ReadTga(const QByteArray& bytes);
