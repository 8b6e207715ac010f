#pragma once
// Images by the core's type codes (GetImageTypeFromExt): decoding from and encoding to
// memory buffers, loading from files. Qt's readers and writers where Qt has them, ours for
// PCX and TGA reading and GIF, TGA and PCX writing.
#include <QByteArray>
#include <QImage>
#include <QString>

class QImageReader;

enum : int
{
    IMAGE_TYPE_UNKNOWN = 0,
    IMAGE_TYPE_BMP = 1,
    IMAGE_TYPE_GIF = 2,
    IMAGE_TYPE_JPG = 3,
    IMAGE_TYPE_PNG = 4,
    IMAGE_TYPE_TIF = 6,
    IMAGE_TYPE_TGA = 7,
    IMAGE_TYPE_PCX = 8,
};

// Qt's format name of the type (null for the types Qt does not read: TGA, PCX, unknown).
const char* QtImageFormat(int type);
// The bytes decoded strictly as the type (content of another type fails); an unknown type
// is recognised from the content. A null image when the bytes do not decode.
QImage DecodeImage(const QByteArray& bytes, int type);
// The image encoded as the type; an unknown type is written as PNG. Empty on failure.
QByteArray EncodeImage(const QImage& image, int type);
// The file's bytes decoded as the type; a null image for a missing or unreadable file.
QImage LoadImageFile(const QString& path, int type);

// The image the reader reads, and the horizontal resolution its file stores, in dots per
// metre, or 0 when the file stores none (where Qt would give the screen's).
QImage ReadImageAndResolution(QImageReader& reader, int* storedDotsPerMeterX);
