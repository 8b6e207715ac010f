// Placing, fading, drawing and storing the background image of a drawing.
#include "drawing/BackgroundImage.h"

#include "core/CalibrationFile.h"
#include "core/Globals.h"
#include "drawgeom/CadDC.h"
#include "drawing/DrawingRecords.h"
#include "drawing/GVKCurves.h"
#include "platform/afx/BinaryIO.h"
#include "platform/image/ImageCodec.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cmath>

namespace
{
constexpr UINT kChunk = 100000;
constexpr int kBlitLimit = 32000;
constexpr int kTile = 1000;

BackgroundBlitHook& BlitHook()
{
    // Being local to the function, the hook is constructed on first use, so it can be installed
    // even during static initialisation.
    static BackgroundBlitHook hook;
    return hook;
}

// Shrinks the distance to white and cuts off the fraction: saved 100 with fade 128 leaves 155 *
// 0.498 = 77.2, giving 177.
int Channel(int saved, int fade)
{
    return static_cast<int>(255 - (255 - saved) * (1.0 - fade / 255.0));
}
} // namespace

void SetBackgroundBlitHook(BackgroundBlitHook hook)
{
    // Installing an empty hook turns the drawing of the background off again.
    BlitHook() = std::move(hook);
}

std::vector<CBackgroundTile> BackgroundTiles(int left, int top, int right, int bottom, int pixelW, int pixelH)
{
    std::vector<CBackgroundTile> out;
    const int width = right - left;
    const int height = bottom - top;
    if (right < kBlitLimit && bottom < kBlitLimit)
    {
        out.push_back({left, top, width, height, 0, 0, pixelW, pixelH});
        return out;
    }
    // At least one tile each way, so a narrow side does not lead to a division by zero below.
    const int nx = std::max(1, width / kTile);
    const int ny = std::max(1, height / kTile);
    const double dw = static_cast<double>(width) / nx, dh = static_cast<double>(height) / ny;
    const double sw = static_cast<double>(pixelW) / nx, sh = static_cast<double>(pixelH) / ny;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
        {
            CBackgroundTile t;
            t.dstLeft = left + static_cast<int>(std::floor(i * dw));
            t.dstTop = top + static_cast<int>(std::floor(j * dh));
            // Rounding up and adding a pixel makes neighbours overlap. For width 40500 there are
            // 40 tiles of 1012.5: the first covers 1014 pixels while the second starts at 1012.
            t.dstWidth = static_cast<int>(std::ceil(dw)) + 1;
            t.dstHeight = static_cast<int>(std::ceil(dh)) + 1;
            t.srcLeft = static_cast<int>(std::floor(i * sw));
            t.srcTop = static_cast<int>(std::floor(j * sh));
            // The extra pixel must not reach past the image. With 1000 source pixels in 40 tiles a
            // tile takes 26, but the last starts at 975 and is cut to 25.
            t.srcWidth = std::min(pixelW - t.srcLeft, static_cast<int>(std::ceil(sw)) + 1);
            t.srcHeight = std::min(pixelH - t.srcTop, static_cast<int>(std::ceil(sh)) + 1);
            out.push_back(t);
        }
    return out;
}

BOOL CBackgroundImage::LoadImageData(int* storedDotsPerMeter)
{
    QImage loaded;
    int dpm = 0;
    // Bytes held in memory take precedence over the file name.
    if (!imageBytes.isEmpty())
    {
        QBuffer buffer(&imageBytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // An orientation stored in the image is not applied, so width and height are those of the
        // stored pixels.
        reader.setAutoTransform(false);
        loaded = ReadImageAndResolution(reader, &dpm);
    }
    else if (!imageFile.IsEmpty())
    {
        QImageReader reader(QString::fromUtf8(imageFile.GetString()));
        reader.setAutoTransform(false);
        loaded = ReadImageAndResolution(reader, &dpm);
    }
    if (storedDotsPerMeter)
        *storedDotsPerMeter = dpm;
    // Assigned even when loading failed, so a failure leaves a null image and not the previous
    // one.
    image = loaded;
    if (image.isNull())
        return FALSE;
    // A transparent colour is shown as it stands.
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
        image.format() == QImage::Format_MonoLSB)
    {
        // qRgb sets alpha to 255, which makes each palette entry opaque while keeping its colour.
        QVector<QRgb> table = image.colorTable();
        for (QRgb& c : table)
            c = qRgb(qRed(c), qGreen(c), qBlue(c));
        image.setColorTable(table);
    }
    // Fade starts from this table. For an image without a colour table it is empty.
    savedPalette = image.colorTable();
    paletteSaved = 1;
    return TRUE;
}

// Expects imageRect and pixelRect to be set already.
void CBackgroundImage::Place(CGVKCurves* container, CRectD* extents)
{
    if (container)
        container->extraExtents = imageRect;
    imageRectAtLoad = imageRect;
    const int w = pixelRect[2], h = pixelRect[3];
    if (w > 0 && h > 0)
    {
        // The scale is in pixels per world unit: 200 pixels over 50 units give 4.
        imageMapping.scaleX = w / imageRect.Width();
        imageMapping.scaleY = h / imageRect.Height();
        imageMapping.originX = imageRect.left;
        imageMapping.originY = imageRect.bottom;
    }
    if (extents)
    {
        // An all-zero rectangle counts as not yet set and is replaced; a union would wrongly pull
        // the origin into the extents.
        if (extents->Width() == 0.0 && extents->Height() == 0.0 && extents->left == 0.0 &&
            extents->bottom == 0.0)
            *extents = imageRect;
        else
            extents->UnionRect(*extents, imageRect);
    }
}

int CBackgroundImage::Load(BOOL freshRect, CGVKCurves* container, CRectD* extents)
{
    // Without this BuildBitmap would find the old copy ready and keep it.
    ReleaseBitmap();
    int storedDpm = 0;
    if (!LoadImageData(&storedDpm))
    {
        // A failed load also returns 1; the caller can tell by HasImage, which is now false.
        imageFile.Empty();
        imageBytes.clear();
        return 1;
    }
    pixelRect[0] = pixelRect[1] = 0;
    pixelRect[2] = image.width();
    pixelRect[3] = image.height();
    // A file without a resolution measures 1 mm a pixel, not the screen's.
    resolution = storedDpm * 0.0254;
    // For example, 10000 dots per metre are 254 per inch, hence 0.1 mm a pixel. The calibration
    // file may then change that value.
    double mmPerPixel = resolution > 0 ? 25.4 / resolution : 1.0;
    mmPerPixel = CCalibrationFile().GetPixelDimension(mmPerPixel, imageFile);
    const double unit = container && container->unitFactor > 0 ? container->unitFactor : 1.0;
    if (freshRect)
    {
        pixelSize = mmPerPixel / unit;
        imageRect.SetRect(0, 0, pixelRect[2] * pixelSize, pixelRect[3] * pixelSize);
    }
    else if (pixelRect[2] > 0)
        pixelSize = imageRect.Width() / pixelRect[2];
    Place(container, extents);
    BuildBitmap(TRUE);
    return 1;
}

int CBackgroundImage::SetImage(double size, CGVKCurves* container, CRectD* extents)
{
    // No level passed to DrawBackground is expected to equal -1, so the next draw fades the new
    // copy.
    lastFade = -1;
    ReleaseBitmap();
    if (!LoadImageData())
        return 1;
    pixelRect[0] = pixelRect[1] = 0;
    pixelRect[2] = image.width();
    pixelRect[3] = image.height();
    imageRect.SetRect(0, 0, pixelRect[2] * size, pixelRect[3] * size);
    Place(container, extents);
    BuildBitmap(FALSE);
    return 1;
}

void CBackgroundImage::MoveTo(double left, double bottom, CGVKCurves* container, CRectD* extents)
{
    // A NaN or infinite corner would spoil the rectangle and, through Place, the extents too.
    if (image.isNull() || !std::isfinite(left) || !std::isfinite(bottom))
        return;
    // Width and height are evaluated before SetRect changes anything: a 50 x 20 image moved to
    // (10, 5) ends at (60, 25).
    imageRect.SetRect(left, bottom, left + imageRect.Width(), bottom + imageRect.Height());
    Place(container, extents);
}

void CBackgroundImage::Clear(CGVKCurves* container)
{
    image = QImage();
    imageBytes.clear();
    imageFile.Empty();
    if (container)
        container->extraExtents = CRectD();
    imageRectAtLoad = CRectD();
    fadeColor = 0;
    paletteSaved = 0;
    savedPalette.clear();
    ReleaseBitmap();
}

void CBackgroundImage::ReleaseBitmap()
{
    bitmap = QImage();
    bitmapReady = 0;
    bitmapAtScreenDepth = 0;
}

void CBackgroundImage::BuildBitmap(BOOL render)
{
    // Does nothing once a copy exists, so ReleaseBitmap has to come first when the image changes.
    if (bitmapReady || imageFile.IsEmpty() || image.isNull())
        return;
    bitmap = image.copy();
    bitmapReady = bitmap.isNull() ? 0 : 1;
    bitmapAtScreenDepth = image.colorCount() == 0 ? 1 : 0;
    bitmapDepth = bitmap.depth();
    // Fade itself calls BuildBitmap when no copy is ready. As bitmapReady is already 1 here, the
    // two do not call each other in a loop.
    if (render && bitmapReady && fadeColor)
        Fade(static_cast<COLORREF>(fadeColor));
}

void CBackgroundImage::Fade(COLORREF fade)
{
    if (image.isNull() || image.colorCount() == 0)
        return;
    if (!paletteSaved)
    {
        savedPalette = image.colorTable();
        paletteSaved = 1;
    }
    // A COLORREF holds red in its lowest byte, then green, then blue.
    const int r = fade & 0xff, g = (fade >> 8) & 0xff, b = (fade >> 16) & 0xff;
    // Each fade starts from the saved colours, so repeated fades do not add up and a lower level
    // brings the colours back.
    QVector<QRgb> table = savedPalette;
    for (QRgb& c : table)
        c = qRgb(Channel(qRed(c), r), Channel(qGreen(c), g), Channel(qBlue(c), b));
    if (!bitmapReady)
        BuildBitmap(FALSE);
    if (bitmapReady && bitmap.colorCount() > 0)
    {
        table.resize(std::min<int>(table.size(), bitmap.colorCount()));
        bitmap.setColorTable(table);
    }
}

void CBackgroundImage::DrawBackground(CCadDC* dc, int level)
{
    if (!HasImage() || !dc || !dc->mapping)
        return;
    // The colour table is rebuilt only when the level changes, not on each repaint.
    if (level != lastFade)
    {
        Fade(RGB(level, level, level));
        lastFade = level;
    }
    const CViewMapping& m = *dc->mapping;
    int left = m.ToPixelX(imageRect.left), right = m.ToPixelX(imageRect.right);
    int top = m.ToPixelY(imageRect.top), bottom = m.ToPixelY(imageRect.bottom);
    // Depending on the mapping the edges can come out in either order, while the tiles need a
    // positive width and height.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (!BlitHook())
        return;
    // Falls back to the unfaded image when no copy could be made.
    const QImage& shown = bitmapReady ? bitmap : image;
    for (const CBackgroundTile& t : BackgroundTiles(left, top, right, bottom, pixelRect[2], pixelRect[3]))
        BlitHook()(dc, shown, t);
}

int CBackgroundImage::Write(CFile* file) const
{
    const BOOL present = HasImage();
    QByteArray tiff;
    if (present)
    {
        // The unfaded image: the shown copy holds the fade.
        QBuffer buffer(&tiff);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "tiff");
        // If encoding fails, the block still carries the rectangle, the fade and a byte count of
        // 0.
        if (!writer.write(image))
            tiff.clear();
    }
    WriteInt32(*file, present ? 1 : 0);
    if (!present)
        return 1;
    WriteRectRecord(file, imageRect);
    WriteInt32(*file, fadeColor);
    WriteInt32(*file, static_cast<std::int32_t>(tiff.size()));
    // 250000 bytes go out as 100000, 100000 and 50000.
    for (qsizetype at = 0; at < tiff.size(); at += kChunk)
        file->Write(tiff.constData() + at, static_cast<UINT>(std::min<qsizetype>(kChunk, tiff.size() - at)));
    return 1;
}

// Only fetches the stored values and bytes; the image appears after Load, which keeps the stored
// rectangle when freshRect is FALSE.
int CBackgroundImage::Read(CFile* file)
{
    if (ReadInt32(*file) == 0)
        return 1;
    imageRect = ReadRectRecord(file);
    fadeColor = ReadInt32(*file);
    const std::int32_t n = ReadInt32(*file);
    const ULONGLONG left = file->GetLength() - file->GetPosition();
    // Checked before the resize, so a damaged count cannot cause a huge allocation: 5000 bytes
    // announced with 1200 left throws.
    if (n < 0 || static_cast<ULONGLONG>(n) > left)
        throw CFileException(CFileException::endOfFile, 0, file->GetFilePath());
    imageBytes.resize(n);
    for (std::int32_t at = 0; at < n; at += static_cast<std::int32_t>(kChunk))
        ReadExact(*file, imageBytes.data() + at, std::min<UINT>(kChunk, static_cast<UINT>(n - at)));
    // HasImage and BuildBitmap need a name that is not empty. As long as there are bytes,
    // LoadImageData decodes those and does not open this file.
    imageFile = g_strTempFolder + "raster.tif";
    // The saved palette belongs to an earlier image and must not be used for this one.
    paletteSaved = 0;
    return 1;
}
