// A former's background picture: its file, its place behind the former in a drawing, the
// editor's temporary copy and the sideways stretch.
#include "project/Ordinata.h"

#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "project/PictureFiles.h"
#include "project/Progetto.h"
#include "project/ProjectFolder.h"

#include <cmath>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
// Errors go into ec and are dropped, so a missing source picture neither throws nor reports
// anything to the caller.
void CopyOver(const CString& from, const CString& to)
{
    std::error_code ec;
    fs::copy_file(static_cast<const char*>(from), static_cast<const char*>(to),
                  fs::copy_options::overwrite_existing, ec);
}
} // namespace

// Id 12 gives BackImOrdId12.gif, or TempBackImOrdId12.gif for the temporary copy. The name is
// appended directly, so the folder must end with a separator.
CString COrdinata::GetBackImagePath(const CProgetto& project, bool inWorkFolder, bool temporary) const
{
    const CString folder = inWorkFolder ? g_strProjectWorkFolder
                                        : MakeProjectFolderPath(project.ArchiveFolder, project.ProjectName);
    CString name;
    name.Format("%sBackImOrdId%i.gif", temporary ? "Temp" : "", Id);
    return folder + name;
}

// Pixel rows count downwards, so the lower point needs the larger y. This order keeps the divisor
// of the scale positive.
bool COrdinata::HasValidBackImageCalibration() const
{
    return PuntoLowerImmaginePixelY > PuntoUpperImmaginePixelY && (ImageWidth > 0 || ImageHeight > 0);
}

// The old background is cleared before the checks, so every failure with a drawing present leaves
// it without a picture.
bool COrdinata::LoadBackImage(const CProgetto& project, CCadDrawing* drawing, bool inWorkFolder,
                              bool temporary) const
{
    if (!drawing)
        return false;
    drawing->ClearBackground();
    const CString path = GetBackImagePath(project, inWorkFolder, temporary);
    std::error_code ec;
    // The scale divides the height by the points' distance: both must be there.
    if (!HasValidBackImageCalibration() || !(HeightMM > 0) ||
        !fs::is_regular_file(static_cast<const char*>(path), ec))
        return false;
    int width = 0, height = 0;
    if (!PictureClaimedSize(path, &width, &height) && !CProgetto::GetPictureSize(path, &width, &height))
        return false;
    // The size is tested before the picture is set on the drawing, and multiplied as long long
    // because two large int sides could overflow.
    if (static_cast<long long>(width) * height > CProgetto::kMaxPicturePixels)
        return false;
    // The points come from the settings and may be any int: taken within the picture, and
    // every difference in doubles.
    int upperX = PuntoUpperImmaginePixelX;
    int upperY = PuntoUpperImmaginePixelY, lowerY = PuntoLowerImmaginePixelY;
    // Clamping can bring both points onto one row, so their order is tested again before the
    // division.
    ClampPicturePoints(path, width, height, {&upperX}, {&upperY, &lowerY});
    if (!(lowerY > upperY))
        return false;
    // Millimetres per pixel: a height of 200 between rows 100 and 500 gives 0.5.
    const double s = HeightMM / (static_cast<double>(lowerY) - upperY);
    CBackgroundImage& b = drawing->background;
    b.imageFile = path;
    drawing->SetBackgroundImage(s);
    if (!b.HasImage())
    {
        drawing->ClearBackground();
        return false;
    }
    const double dx = -static_cast<double>(upperX) * s;
    // Puts the lower point at YLowerMM. With s 0.5, ImageHeight 600, lowerY 500 and YLowerMM -20,
    // dy is -(50 + 20) = -70: a bottom edge at 0 moves to -70 and the point, 50 above it, lands at
    // -20.
    const double dy = -(s * (static_cast<double>(ImageHeight) - lowerY) - YLowerMM);
    b.imageRect.OffsetRect(dx, dy);
    b.imageRectAtLoad = b.imageRect;
    b.imageMapping.originX = b.imageRect.left;
    b.imageMapping.originY = b.imageRect.bottom;
    if (drawing->curves)
        drawing->curves->extraExtents = b.imageRect;
    return true;
}

void COrdinata::SaveBackImageCopy(const CProgetto& project) const
{
    CopyOver(GetBackImagePath(project, true, false), GetBackImagePath(project, true, true));
}

// Carries the edited temporary picture over the work folder's own one; StretchBackImage changes
// only the temporary file.
void COrdinata::RestoreBackImageCopy(const CProgetto& project) const
{
    CopyOver(GetBackImagePath(project, true, true), GetBackImagePath(project, true, false));
}

// Needs the temporary copy that SaveBackImageCopy makes. The width and the points change only once
// the stretched file is saved, so a failure leaves them matching the old picture.
bool COrdinata::StretchBackImage(const CProgetto& project, double axisFraction, double percent)
{
    if (!HasValidBackImageCalibration() || ImageHeight <= 0)
        return false;
    const CString path = GetBackImagePath(project, true, true);
    QImage image;
    if (!CProgetto::LoadPicture(image, path))
        return false;
    int change = static_cast<int>(ImageWidth * percent * 0.01);
    // The change is made even by stepping towards zero, then held to at least 2 pixels: width 501
    // at 1 percent gives 5, then 4; at 0.1 percent it gives 0, then 2.
    if (change % 2 != 0)
        change += change > 0 ? -1 : 1;
    if (percent > 0)
        change = std::max(change, 2);
    else
        change = std::min(change, -2);
    const int width = ImageWidth + change;
    if (width < 1 ||
        static_cast<double>(width) * ImageHeight > static_cast<double>(CProgetto::kMaxPicturePixels))
        return false;
    const QImage stretched = ResamplePictureNearest(image, width, ImageHeight);
    if (stretched.isNull() || !SavePictureFile(stretched, path))
        return false;
    ImageWidth = width;
    // Both points move to the axis column, rounded to the nearest pixel: width 505 at fraction 0.5
    // gives 253. Their rows stay, as the height is unchanged.
    PuntoUpperImmaginePixelX = PuntoLowerImmaginePixelX = static_cast<int>(width * axisFraction + 0.5);
    return true;
}
