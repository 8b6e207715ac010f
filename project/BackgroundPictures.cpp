// The side and top background pictures composed into one calibrated full picture, and the
// outlines fitted onto it.
#include "project/Progetto.h"

#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/ScopedTolerance.h"
#include "drawing/CadDrawing.h"
#include "platform/image/ImageCodec.h"
#include "project/PictureFiles.h"
#include "project/ProjectFolder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The error code overload does not throw; a missing path, a folder or a failed query all count as
// no file.
bool FileExists(const CString& path)
{
    std::error_code ec;
    return fs::is_regular_file(static_cast<const char*>(path), ec);
}

// The product is taken in double because it can pass the range of int: 50000 by 50000 is 2.5e9.
// NaN and infinity are refused first, so callers may convert the accepted sizes to int.
bool WithinPixelLimit(double width, double height)
{
    return std::isfinite(width) && std::isfinite(height) && width >= 1 && height >= 1 &&
           width * height <= static_cast<double>(CProgetto::kMaxPicturePixels);
}

// Palette pictures by their palette; others (Qt reads GIF as 32-bit) by their pixels.
bool HasTwoColours(const QImage& image)
{
    if (image.depth() == 1)
        return true;
    // Counts palette entries, not colours in use: a picture with 256 entries is not two-coloured
    // even if its pixels use just two of them.
    if (image.colorCount() > 0)
        return image.colorCount() <= 2;
    const QImage rgb = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                           ? image
                           : image.convertToFormat(QImage::Format_ARGB32);
    QRgb seen[2] = {0, 0};
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y)
    {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
        {
            // The alpha is forced to opaque, so pixels that differ only in transparency count as
            // one colour.
            const QRgb c = line[x] | 0xff000000u;
            if ((count > 0 && c == seen[0]) || (count > 1 && c == seen[1]))
                continue;
            // A third colour settles the answer, so most of a photograph is never scanned.
            if (count == 2)
                return false;
            seen[count++] = c;
        }
    }
    return true;
}

// Grey levels of the picture copied into the 8-bit canvas with its top left at (left, top);
// with threshold every level becomes black or white.
void DrawGrey(const QImage& picture, QImage& canvas, int left, int top, bool threshold)
{
    QImage in = picture;
    // One-bit pictures are widened to a byte per pixel and other formats brought to 32 bits, so
    // the copy loop has just two layouts to read. The caller's picture is not changed.
    if (in.format() == QImage::Format_Mono || in.format() == QImage::Format_MonoLSB)
        in = in.convertToFormat(QImage::Format_Indexed8);
    else if (in.format() != QImage::Format_Indexed8)
        in = in.convertToFormat(QImage::Format_RGB32);
    if (in.isNull())
        return;
    uchar lut[256] = {};
    const bool indexed = in.format() == QImage::Format_Indexed8;
    if (indexed)
    {
        const QList<QRgb> table = in.colorTable();
        // Indexes beyond the palette read as black, so any byte value is a valid index into lut.
        for (int i = 0; i < 256; ++i)
            lut[i] = i < table.size() ? static_cast<uchar>(qGray(table[i])) : 0;
    }
    // Limits the copy to the part of the picture inside the canvas. With left = -20, a picture 100
    // wide and a canvas 60 wide, x runs from 0 to 59 and the source from column 20 to 79.
    const int x0 = std::max(0, left), x1 = std::min(canvas.width(), left + in.width());
    const int y0 = std::max(0, top), y1 = std::min(canvas.height(), top + in.height());
    for (int y = y0; y < y1; ++y)
    {
        uchar* dst = canvas.scanLine(y);
        const uchar* src = in.constScanLine(y - top);
        for (int x = x0; x < x1; ++x)
        {
            int grey = indexed ? lut[src[x - left]] : qGray(reinterpret_cast<const QRgb*>(src)[x - left]);
            // The middle goes to white: 127 becomes 0 and 128 becomes 255.
            if (threshold)
                grey = grey < 128 ? 0 : 255;
            dst[x] = static_cast<uchar>(grey);
        }
    }
}

// The thresholded 8-bit canvas as a 1-bit picture, index 0 black and 1 white.
QImage PackMono(const QImage& canvas)
{
    QImage mono(canvas.size(), QImage::Format_Mono);
    if (mono.isNull())
        return QImage();
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // A new QImage has undefined pixels and the loop below only sets bits, so the black ones must
    // be cleared beforehand.
    mono.fill(0);
    for (int y = 0; y < canvas.height(); ++y)
    {
        const uchar* src = canvas.constScanLine(y);
        uchar* dst = mono.scanLine(y);
        // Eight pixels to a byte, the leftmost in the highest bit: x = 10 is byte 1 with mask
        // 0x20.
        for (int x = 0; x < canvas.width(); ++x)
            if (src[x])
                dst[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
    }
    return mono;
}

int RoundToInt(double v)
{
    return static_cast<int>(std::lround(v));
}
} // namespace

bool CProgetto::LoadPicture(QImage& image, const CString& path)
{
    // Emptied first, so a false return leaves a null image and not the caller's previous picture.
    image = QImage();
    if (!FileExists(path))
        return false;
    // A header may claim any size: refused before the pixels are allocated.
    if (!PictureClaimFits(path, kMaxPicturePixels))
        return false;
    image = LoadImageFile(path.ToQString(), GetImageTypeFromExt(path));
    // The decoded size is checked again, since it need not agree with what the header claimed.
    if (!image.isNull() && !WithinPixelLimit(image.width(), image.height()))
        image = QImage();
    return !image.isNull();
}

// Reads the whole picture to learn its size, under the same limits as LoadPicture. Both sizes are
// 0 on failure, and neither pointer may be null.
bool CProgetto::GetPictureSize(const CString& path, int* width, int* height)
{
    *width = *height = 0;
    QImage image;
    if (!LoadPicture(image, path))
        return false;
    *width = image.width();
    *height = image.height();
    return true;
}

bool CProgetto::ResamplePicture(QImage& image, double mmPerPixel, CProjectPoint* nose,
                                CProjectPoint* tail) const
{
    if (image.isNull() || tail->x == nose->x)
        return false;
    // The picture's own scale divided by the wanted one. With a length of 1000 mm, nose at 100 and
    // tail at 600, a pixel is 2 mm; for 1 mm per pixel f is 2, and the points move to 200 and
    // 1200.
    const double f = (LunghezzaMM / (tail->x - nose->x)) / mmPerPixel;
    // A tail to the left of the nose gives a negative factor and is refused here.
    if (!std::isfinite(f) || f <= 0)
        return false;
    if (std::fabs(f - 1) < 0.000001)
        return true;
    // A change of one pixel or less in both directions is not worth a resampling; picture and
    // points stay as they are.
    const double w = std::round(f * image.width()), h = std::round(f * image.height());
    if (std::fabs(w - image.width()) <= 1 && std::fabs(h - image.height()) <= 1)
        return true;
    // Tested before the points are moved, so a refusal for size leaves them matching the picture.
    if (!WithinPixelLimit(w, h))
        return false;
    nose->x = RoundToInt(nose->x * f);
    nose->y = RoundToInt(nose->y * f);
    tail->x = RoundToInt(tail->x * f);
    tail->y = RoundToInt(tail->y * f);
    image = ResamplePictureNearest(image, static_cast<int>(w), static_cast<int>(h));
    return !image.isNull();
}

// Brings both pictures to one scale, lines up their noses and stacks the side view above the top
// view in one saved file. Having no usable picture is a success with a full size of 0 by 0. On
// failure the size stays 0 as well, so the methods that read it behave as if there were no
// picture.
bool CProgetto::ComposeFullBackgroundImage(bool inWorkFolder)
{
    const CString folder =
        inWorkFolder ? g_strProjectWorkFolder : MakeProjectFolderPath(ArchiveFolder, ProjectName);
    const CString sidePath = folder + kProjectSideViewFile;
    const CString topPath = folder + kProjectTopViewFile;
    const CString fullPath = folder + kProjectFullViewFile;
    std::error_code ec;
    // The old file goes first, so a failure further on does not leave a picture that no longer
    // fits the calibration. A file that is not there is no error.
    fs::remove(static_cast<const char*>(fullPath), ec);
    ImmagineFullSizePixelCx = ImmagineFullSizePixelCy = 0;
    SideImageLoaded = TopImageLoaded = 0;

    // A file that is there but cannot be read is a failure, not a missing picture.
    QImage side, top;
    if (FileExists(sidePath) && !LoadPicture(side, sidePath))
        return false;
    if (FileExists(topPath) && !LoadPicture(top, topPath))
        return false;
    if (!side.isNull())
        ClampPicturePoints(sidePath, side.width(), side.height(),
                           {&Punto1ImmagineSidePixel.x, &Punto2ImmagineSidePixel.x},
                           {&Punto1ImmagineSidePixel.y, &Punto2ImmagineSidePixel.y});
    if (!top.isNull())
        ClampPicturePoints(topPath, top.width(), top.height(),
                           {&Punto1ImmagineTopPixel.x, &Punto2ImmagineTopPixel.x},
                           {&Punto1ImmagineTopPixel.y, &Punto2ImmagineTopPixel.y});
    // The scale divides by nose to tail: a calibration without that distance is no picture.
    SideImageLoaded = !side.isNull() && Punto2ImmagineSidePixel.x != Punto1ImmagineSidePixel.x;
    TopImageLoaded = !top.isNull() && Punto2ImmagineTopPixel.x != Punto1ImmagineTopPixel.x;
    if (!SideImageLoaded && !TopImageLoaded)
        return true;

    CProjectPoint sideNose = Punto1ImmagineSidePixel, sideTail = Punto2ImmagineSidePixel;
    CProjectPoint topNose = Punto1ImmagineTopPixel, topTail = Punto2ImmagineTopPixel;
    // The huge value lets a missing picture lose the comparison below, so the scale comes from the
    // one that is there.
    const double ss = SideImageLoaded ? LunghezzaMM / (sideTail.x - sideNose.x) : 1e20;
    const double st = TopImageLoaded ? LunghezzaMM / (topTail.x - topNose.x) : 1e20;
    // The finer scale wins, so the coarser picture is enlarged and no detail is thrown away. A
    // side view at 2 mm per pixel and a top view at 1 give q = 1, and the side view is doubled.
    const double q = std::min(ss, st);
    if (!std::isfinite(q) || q <= 0)
        return false;
    if (SideImageLoaded && TopImageLoaded)
    {
        const bool ok = ss <= st ? ResamplePicture(top, q, &topNose, &topTail)
                                 : ResamplePicture(side, q, &sideNose, &sideTail);
        if (!ok)
            return false;
    }

    int ws = 0, hs = 0, wt = 0, ht = 0;
    if (SideImageLoaded)
    {
        ws = side.width();
        hs = side.height();
    }
    else
    {
        // A blank band takes the place of the missing side view, twice the approximate height,
        // with the axis on its middle row. For 150 mm at 0.5 mm per pixel it has 600 rows and the
        // axis is at row 300.
        const double band = std::round(2 * AltezzaApproxMM / q);
        if (!WithinPixelLimit(top.width(), band))
            return false;
        ws = top.width();
        hs = static_cast<int>(band);
        sideNose = {topNose.x, hs / 2};
        sideTail = {topTail.x, hs / 2};
    }
    if (TopImageLoaded)
    {
        wt = top.width();
        ht = top.height();
    }
    else
    {
        // The same for a missing top view, from the approximate width. The side view is present in
        // this branch, so ws is its real width.
        const double band = std::round(2 * LarghezzaApproxMM / q);
        if (!WithinPixelLimit(ws, band))
            return false;
        wt = ws;
        ht = static_cast<int>(band);
        topNose = {sideNose.x, ht / 2};
        topTail = {sideTail.x, ht / 2};
    }

    // The noses share one column, so the larger margin is kept on each side. With side nose 40,
    // tail 540, width 600 and top nose 100, tail 600, width 640, left is 100, the right margin 60,
    // the width 660 and the gap 33. The side view is then drawn from column 60.
    const long long left = std::max(topNose.x, sideNose.x);
    const long long rightMargin = std::max<long long>(wt - topTail.x, ws - sideTail.x);
    const long long width = left + (topTail.x - topNose.x) + rightMargin;
    const long long gap = width / 20;
    const long long height = static_cast<long long>(hs) + gap + ht;
    if (!WithinPixelLimit(static_cast<double>(width), static_cast<double>(height)))
        return false;

    // One picture with more colours keeps the whole canvas grey, since both share a single file
    // format.
    const bool mono = (!SideImageLoaded || HasTwoColours(side)) && (!TopImageLoaded || HasTwoColours(top));
    QImage canvas(static_cast<int>(width), static_cast<int>(height), QImage::Format_Indexed8);
    if (canvas.isNull())
        return false;
    // With this table an index equals its grey level, so DrawGrey can write levels straight into
    // the pixels.
    QList<QRgb> ramp(256);
    for (int i = 0; i < 256; ++i)
        ramp[i] = qRgb(i, i, i);
    canvas.setColorTable(ramp);
    // White shows in the gap, the margins and the band of a missing view.
    canvas.fill(255);
    if (SideImageLoaded)
        DrawGrey(side, canvas, static_cast<int>(left) - sideNose.x, 0, mono);
    if (TopImageLoaded)
        DrawGrey(top, canvas, static_cast<int>(left) - topNose.x, hs + static_cast<int>(gap), mono);
    const QImage full = mono ? PackMono(canvas) : canvas;
    if (full.isNull() || !SavePictureFile(full, fullPath))
        return false;

    // Set after the file is saved: a size above 0 tells UpdateFullImageMM and SetOutlineBackground
    // that there is a full picture.
    ImmagineFullSizePixelCx = static_cast<int>(width);
    ImmagineFullSizePixelCy = static_cast<int>(height);
    x1ImmagineFullPixel = static_cast<int>(left);
    x2ImmagineFullPixel = topTail.x - topNose.x + static_cast<int>(left);
    yImmagineFullSidePixel = sideNose.y;
    // The top view lies below the side view and the gap, so its axis row moves down by both; the
    // side view starts at row 0 and keeps its own.
    yImmagineFullTopPixel = topNose.y + static_cast<int>(gap) + hs;
    return true;
}

void CProgetto::UpdateFullImageMM()
{
    if (ImmagineFullSizePixelCx > 0 && ImmagineFullSizePixelCy > 0 &&
        x2ImmagineFullPixel != x1ImmagineFullPixel)
    {
        // In doubles: the pixels come from the settings and may be any int.
        const double e = LunghezzaMM / (double(x2ImmagineFullPixel) - x1ImmagineFullPixel);
        x1ImmagineFullMM = e * x1ImmagineFullPixel;
        x2ImmagineFullMM = e * x2ImmagineFullPixel;
        // Rows count down from the top while millimetres count up from the bottom edge. At 2 mm
        // per pixel in a picture 400 high, row 100 is at 600 mm.
        yImmagineFullTopMM = e * (double(ImmagineFullSizePixelCy) - yImmagineFullTopPixel);
        yImmagineFullSideMM = e * (double(ImmagineFullSizePixelCy) - yImmagineFullSidePixel);
        return;
    }
    // Without a picture the nose is at 0 and the side axis is placed above the top one by half the
    // width plus the full height: 250 mm for a width of 200 and a height of 150.
    x1ImmagineFullMM = 0;
    x2ImmagineFullMM = LunghezzaMM;
    yImmagineFullTopMM = 0;
    yImmagineFullSideMM = LarghezzaApproxMM / 2 + AltezzaApproxMM;
}

// Reads the millimetre fields, so UpdateFullImageMM must have run after the pixels last changed. A
// result of 0 stands for no calibration, and SetOutlineBackground then sets no picture.
double CProgetto::GetFullImageMMPerPixel() const
{
    if (x2ImmagineFullPixel == x1ImmagineFullPixel)
        return 0;
    return (x2ImmagineFullMM - x1ImmagineFullMM) / (double(x2ImmagineFullPixel) - x1ImmagineFullPixel);
}

bool CProgetto::SetOutlineBackground()
{
    if (!OutlineDrawing)
        return false;
    OutlineDrawing->ClearBackground();
    const double scale = GetFullImageMMPerPixel();
    // No picture is not a failure: the background has just been cleared and the drawing stays
    // without one.
    if (ImmagineFullSizePixelCx <= 0 || ImmagineFullSizePixelCy <= 0 || scale <= 0)
        return true;
    OutlineDrawing->background.imageFile = g_strProjectWorkFolder + kProjectFullViewFile;
    OutlineDrawing->SetBackgroundImage(scale);
    return true;
}

bool CProgetto::FitSideOutlinesToImage(bool keepScale)
{
    if (!OutlineDrawing || !OutlineDrawing->curves)
        return false;
    // The tolerance object lives until the method returns, so it covers all ten passes, which work
    // in turn on the same curves.
    CScopedTolerance tolerance(0.5);
    for (int i = 0; i < 10; ++i)
        OutlineDrawing->curves->FitSideOutlines(x1ImmagineFullMM, x2ImmagineFullMM, yImmagineFullSideMM,
                                                AltezzaApproxMM, keepScale ? TRUE : FALSE);
    return true;
}

// Returns false without a drawing or its curves. It differs from the side fit in using the top
// view's axis and the approximate width.
bool CProgetto::FitTopOutlinesToImage(bool keepScale)
{
    if (!OutlineDrawing || !OutlineDrawing->curves)
        return false;
    CScopedTolerance tolerance(0.5);
    for (int i = 0; i < 10; ++i)
        OutlineDrawing->curves->FitTopOutlines(x1ImmagineFullMM, x2ImmagineFullMM, yImmagineFullTopMM,
                                               LarghezzaApproxMM, keepScale ? TRUE : FALSE);
    return true;
}
