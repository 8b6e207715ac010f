// The CAD view: printing the current print area into a raster image file.
#include "cadeditor/CadPrintHooks.h"
#include "cadeditor/PrintGeometry.h"
#include "cadeditor/PrintPageTarget.h"
#include "cadeditor/ViewCad.h"
#include "controls/RasterFormats.h"
#include "core/FileHelpers.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/PrintArea.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "platform/image/RasterImage.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace
{
// The wait cursor for a scope.
struct WaitCursor
{
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The extension the image codec writes for a format code.
const char* ExtensionOfCode(int code)
{
    switch (code)
    {
    case 1:
        return "bmp";
    case 2:
        return "gif";
    case 3:
        return "jpg";
    case 4:
        return "png";
    case 6:
        return "tif";
    case 7:
        return "tga";
    case 8:
        return "pcx";
    default:
        return nullptr;
    }
}

QRgb RgbOf(COLORREF c)
{
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}
} // namespace

BOOL CViewCad::CalcRasterPage(int* width, int* height)
{
    CCadObject* area = GetCurrentPrintArea();
    CPrintAreaData* d = area ? area->GetPrintAreaData() : nullptr;
    if (!d)
        return FALSE;
    const bool rotated = std::fabs(d->rotation) > 1e-7;
    int w = 0, h = 0, mx = 0, my = 0;
    d->GetRasterPixelSize(&w, &h, &mx, &my);
    *width = w + 2 * mx;
    *height = h + 2 * my;
    const CRect pixels(mx, my, w + mx, h + my);
    const double hw = d->ToDrawingScale(d->paperWidth / 2);
    const double hh = d->ToDrawingScale(d->paperHeight / 2);
    CRectD world;
    world.left = d->centre.x - hw;
    world.right = d->centre.x + hw;
    world.bottom = d->centre.y - hh;
    world.top = d->centre.y + hh;
    m_printMapping.ZoomToRect(pixels, world, 1, 0);
    m_printDC.forcedColor = d->forceBlack ? RGB(0, 0, 0) : static_cast<COLORREF>(-1);
    if (d->fitExtents || !d->clip)
        m_printDC.clipRect = nullptr;
    else
    {
        m_rcPrintClip = m_printMapping.ToPixelRect(world);
        m_printDC.clipRect = &m_rcPrintClip;
    }
    if (rotated)
    {
        // As on printed pages: turned back about the image's centre.
        const int px = *width / 2, py = *height / 2;
        CRect shifted = pixels;
        shifted.OffsetRect(-px, -py);
        m_printMapping.ZoomToRect(shifted, world, 1, 0);
        m_printDC.viewRotated = 1;
        m_printDC.viewAngle = d->rotation;
        m_printDC.viewCenterX = px;
        m_printDC.viewCenterY = py;
        m_rcPrintWindow = RotatedExtents(world, d->rotation, d->centre.x, d->centre.y);
    }
    else
    {
        m_printDC.viewRotated = 0;
        m_printDC.viewAngle = 0;
        m_rcPrintWindow = world;
    }
    m_rcPrintWindow.InflatePercent(5.0);
    m_printDC.visibleArea = &m_rcPrintWindow;
    return TRUE;
}

QImage CViewCad::CreateRasterBitmap(int width, int height, short colorMode)
{
    const int mode = colorMode >= 0 && colorMode <= 3 ? colorMode : 3;
    static const int kBits[4] = {1, 8, 8, 24};
    static const QImage::Format kFormats[4] = {QImage::Format_Mono, QImage::Format_Indexed8,
                                               QImage::Format_Indexed8, QImage::Format_RGB888};
    const std::int64_t bytes =
        width > 0 && height > 0 ? (static_cast<std::int64_t>(width) * kBits[mode] + 31) / 32 * 4 * height : 0;
    QImage image;
    if (bytes > 0 && bytes <= kMaxRasterBytes)
        image = CadPrintHooks().makeImage(QSize(width, height), kFormats[mode]);
    if (!image.isNull() && image.format() == kFormats[mode])
    {
        switch (mode)
        {
        case 0:
            image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
            image.fill(1);
            break;
        case 1:
        {
            QList<QRgb> greys(256);
            for (int i = 0; i < 256; ++i)
                greys[i] = qRgb(i, i, i);
            image.setColorTable(greys);
            image.fill(255);
            break;
        }
        case 2:
        {
            // The drawing's colours as on white paper (colours 0 and 7 black), the drawing's
            // own table left as it is.
            const CCadColorTable* table = GetDrawing() ? &GetDrawing()->colorTable : nullptr;
            QList<QRgb> colors(256);
            int white = -1;
            for (int i = 0; i < 256; ++i)
            {
                colors[i] = table && i != 0 && i != 7 ? RgbOf(table->GetRGB(i)) : qRgb(0, 0, 0);
                if (white < 0 && colors[i] == qRgb(255, 255, 255))
                    white = i;
            }
            if (white < 0)
            {
                // Without a white entry the paper takes the last one made white.
                white = 255;
                colors[white] = qRgb(255, 255, 255);
            }
            image.setColorTable(colors);
            image.fill(static_cast<uint>(white));
            break;
        }
        default:
            image.fill(Qt::white);
            break;
        }
        return image;
    }
    CString text = LoadResString(63898);
    if (mode == 1 || mode == 2)
        text += LoadResString(63900);
    else if (mode == 3)
        text += LoadResString(63899);
    AfxMessageBox(text, MB_ICONWARNING);
    CadPrintHooks().typeCommand(this, "LAYOUT");
    return QImage();
}

void CViewCad::PrintToRasterFile()
{
    struct Flags
    {
        CViewCad* view;
        ~Flags()
        {
            view->m_bPrinting = FALSE;
            view->m_bRasterOutput = FALSE;
        }
    } flags{this};
    m_bPrinting = TRUE;
    m_bPrintPreview = FALSE;
    m_bRasterOutput = TRUE;
    int width = 0, height = 0;
    if (!CalcRasterPage(&width, &height))
        return;
    m_rasterPixelSize = QSize(width, height);
    CCadObject* area = GetCurrentPrintArea();
    CPrintAreaData* d = area ? area->GetPrintAreaData() : nullptr;
    if (!d)
        return;

    CRasterFormats formats;
    CString path = d->rasterFileName;
    if (!formats.BrowseFile(false, path, formats.FindByExtension(d->rasterFileType)))
        return;
    // A type the codec does not know writes nothing.
    const int code = GetImageTypeFromExt(path);
    const char* extension = ExtensionOfCode(code);
    if (!extension)
    {
        AfxMessageBox(LoadResString(62928) + "\n" + path, MB_ICONERROR);
        return;
    }

    WaitCursor wait;
    QImage bitmap = CreateRasterBitmap(width, height, d->rasterColors);
    if (bitmap.isNull())
        return;
    CPrintPageTarget target = CPrintPageTarget::ForImage(&bitmap, d->rasterDpi, d->rasterDpi, false);
    m_dPrintDpiX = m_dPrintDpiY = d->rasterDpi;
    DrawPrintPage(target);
    if (bitmap.isNull())
    {
        AfxMessageBox(63892, MB_ICONWARNING);
        return;
    }
    const int dotsPerMeter = static_cast<int>(std::lround(d->rasterDpi / 0.0254));
    bitmap.setDotsPerMeterX(dotsPerMeter);
    bitmap.setDotsPerMeterY(dotsPerMeter);
    const int mode = d->rasterColors >= 0 && d->rasterColors <= 3 ? d->rasterColors : 3;
    if (!SaveRasterImage(bitmap, path, extension, mode))
        AfxMessageBox(LoadResString(62928) + "\n" + path, MB_ICONERROR);
}
