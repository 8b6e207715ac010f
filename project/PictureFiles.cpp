/*
 * Measures, resizes and saves background pictures and pulls their calibration points inside, with
 * no state kept between calls. The type given by the path's extension picks how a size is read:
 * through Qt's reader for the formats it is named for, from the raw header bytes for PCX and TGA.
 * PictureClaimFits rests on PictureClaimedSize, so a caller can turn down an oversized file before
 * its pixels are decoded. Saving encodes the whole picture in memory before it opens the target.
 */
#include "project/PictureFiles.h"

#include "core/FileHelpers.h"
#include "platform/image/ImageCodec.h"
#include "platform/ui/MessageBox.h"

#include <QFile>
#include <QImageReader>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace
{
// The size a Qt-read file claims, read from its header only; invalid when unknown.
QSize ClaimedSize(const CString& path, const char* format)
{
    QImageReader reader(path.ToQString(), format);
    reader.setDecideFormatFromContent(false);
    return reader.canRead() ? reader.size() : QSize();
}

} // namespace

bool PictureClaimedSize(const CString& path, int* width, int* height)
{
    const int type = GetImageTypeFromExt(path);
    QSize size;
    if (const char* format = QtImageFormat(type))
        size = ClaimedSize(path, format);
    else if (type == IMAGE_TYPE_PCX || type == IMAGE_TYPE_TGA)
    {
        // Our readers: the size from the first bytes of the header (little-endian words).
        QFile file(path.ToQString());
        // Eighteen bytes are the whole TGA header, and PCX needs the first twelve. A file that
        // will not open gives an empty array, which fails both length tests below and so ends as
        // an unknown size.
        const QByteArray h = file.open(QIODevice::ReadOnly) ? file.read(18) : QByteArray();
        const auto word = [&](int at)
        {
            return static_cast<int>(static_cast<uchar>(h[at])) |
                   (static_cast<int>(static_cast<uchar>(h[at + 1])) << 8);
        };
        // PCX stores the first and last column and row, both inside the picture, so 0 to 639 gives
        // 639 - 0 + 1 = 640.
        if (type == IMAGE_TYPE_PCX && h.size() >= 12)
            size = QSize(word(8) - word(4) + 1, word(10) - word(6) + 1);
        else if (type == IMAGE_TYPE_TGA && h.size() >= 18)
            size = QSize(word(12), word(14));
    }
    else
        return false;
    if (!size.isValid() || size.width() <= 0 || size.height() <= 0)
        return false;
    *width = size.width();
    *height = size.height();
    return true;
}

bool PictureClaimFits(const CString& path, long long maxPixels)
{
    const int type = GetImageTypeFromExt(path);
    if (!QtImageFormat(type) && type != IMAGE_TYPE_PCX && type != IMAGE_TYPE_TGA)
        return true;
    int width = 0, height = 0;
    // Widened before multiplying: 65535 x 65535 is 4294836225, more than an int holds.
    return PictureClaimedSize(path, &width, &height) && static_cast<long long>(width) * height <= maxPixels;
}

QImage ResamplePictureNearest(const QImage& source, int width, int height)
{
    QImage in = source;
    if (in.format() == QImage::Format_Mono || in.format() == QImage::Format_MonoLSB)
        in = in.convertToFormat(QImage::Format_Indexed8);
    else if (in.format() != QImage::Format_Indexed8)
        in = in.convertToFormat(QImage::Format_RGB32);
    if (in.isNull())
        return QImage();
    // Qt gives a null image for a zero or negative size, so the test below also keeps a negative
    // width from reaching the vector.
    QImage out(width, height, in.format());
    if (out.isNull())
        return QImage();
    if (in.format() == QImage::Format_Indexed8)
        out.setColorTable(in.colorTable());
    const int sw = in.width(), sh = in.height();
    std::vector<int> columns(static_cast<size_t>(width));
    // Sampled at the centre of each target pixel: 4 columns scaled to 2 take source columns 1 and
    // 3. The minimum keeps rounding from running past the last column.
    for (int x = 0; x < width; ++x)
        columns[static_cast<size_t>(x)] =
            std::min(sw - 1, static_cast<int>((x + 0.5) * sw / static_cast<double>(width)));
    for (int y = 0; y < height; ++y)
    {
        const int sy = std::min(sh - 1, static_cast<int>((y + 0.5) * sh / static_cast<double>(height)));
        if (in.format() == QImage::Format_Indexed8)
        {
            const uchar* src = in.constScanLine(sy);
            uchar* dst = out.scanLine(y);
            for (int x = 0; x < width; ++x)
                dst[x] = src[columns[static_cast<size_t>(x)]];
        }
        else
        {
            const QRgb* src = reinterpret_cast<const QRgb*>(in.constScanLine(sy));
            QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < width; ++x)
                dst[x] = src[columns[static_cast<size_t>(x)]];
        }
    }
    return out;
}

bool SavePictureFile(const QImage& image, const CString& path)
{
    const QByteArray bytes = EncodeImage(image, GetImageTypeFromExt(path));
    if (bytes.isEmpty())
        return false;
    QSaveFile file(path.ToQString());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

bool ClampPicturePoints(const CString& path, int width, int height, std::initializer_list<int*> xs,
                        std::initializer_list<int*> ys)
{
    bool moved = false;
    auto clamp = [&moved](int* value, int high)
    {
        // std::clamp needs a high bound not below the low one, so a negative size counts as 0. The
        // bound itself is allowed: with width 800, 805 becomes 800 and 800 stays.
        const int clamped = std::clamp(*value, 0, std::max(high, 0));
        moved = moved || clamped != *value;
        *value = clamped;
    };
    for (int* x : xs)
        clamp(x, width);
    for (int* y : ys)
        clamp(y, height);
    if (moved)
    {
        CString text;
        text.Format("The reference points of the picture %s lay outside it (%i x %i pixels): they were moved "
                    "onto its edge.",
                    path.GetString(), width, height);
        AfxMessageBox(text, MB_OK | MB_ICONWARNING);
    }
    return moved;
}
