/*
 * Lays out and draws printed pages and raster print files. LayoutPrintPage or LayoutRasterPage
 * runs first: it fills the mapping and the world window, and leaves the addresses of the window
 * and of any clip in the drawing context, so the caller's objects must outlive the drawing.
 * DrawPrintPageBands then calls the caller's content once for each band, or once for the whole
 * page. WriteRasterPrintFile takes the file route: name, type, white bitmap, drawing through a
 * page target, saving. A rotation lives partly in the context's view fields and partly in a
 * mapping centred on the pivot, so the two must be set together.
 */
#include "cadeditor/PrintBody.h"

// Before the wait cursor, which uses it.
#include <QCursor>

#include "cadeditor/CadPrintHooks.h"

#include "cadeditor/PrintGeometry.h"
#include "cadeditor/PrintPageTarget.h"
#include "controls/RasterFormats.h"
#include "core/FileHelpers.h"
#include "core/PrintTiling.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/PrintArea.h"
#include "drawing/BackgroundImage.h"
#include "platform/gdi/PainterSink.h"
#include "platform/image/RasterImage.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/WaitCursor.h"

#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kInchPerMm = 0.03937007874015748;
// Counted in thousands of bytes, as EstimatePrintBands divides bits by 8000.
constexpr double kBandKilobytes = 50000.0;
// The two limits of the retries in DrawPrintPageBands: reaching this many failed band images, or a
// band of fewer rows than kSmallestBand, ends banding for the page.
constexpr int kMostBandFailures = 50;
constexpr int kSmallestBand = 10;
constexpr double kWindowGrowPercent = 5.0;

// The world part of the print window that can reach the band's rows: the band grown by a
// margin for line widths, taken back through the rotation and the mapping.
CRectD BandWindow(const CRectD& window, const CViewMapping& mapping, const CCadDC& dc, int top, int rows,
                  int width)
{
    // In device pixels, on all four sides, so that a wide line whose axis lies just outside the
    // band still has its entity drawn in it.
    constexpr double kMargin = 64;
    const double xs[4] = {-kMargin, width + kMargin, width + kMargin, -kMargin};
    const double ys[4] = {top - kMargin, top - kMargin, top + rows + kMargin, top + rows + kMargin};
    // The angle is negated because this goes from pixels back to the world, undoing the turn that
    // the context applies.
    const double c = std::cos(-dc.viewAngle), s = std::sin(-dc.viewAngle);
    CRectD out;
    for (int i = 0; i < 4; ++i)
    {
        double px = xs[i], py = ys[i];
        if (dc.viewRotated)
        {
            // The centre is subtracted but not added back: for a rotated page the mapping was made
            // for a device rectangle shifted by the centre, so its pixels already count from
            // there.
            const double dx = px - dc.viewCenterX, dy = py - dc.viewCenterY;
            px = dx * c - dy * s;
            py = dx * s + dy * c;
        }
        IncludePoint(out, i == 0, px / mapping.scaleX + mapping.originX,
                     py / mapping.scaleY + mapping.originY);
    }
    // A band that does not meet the window gets its own rectangle back instead of an empty one.
    CRectD both;
    return both.IntersectRect(out, window) ? both : out;
}

QRgb RgbOf(COLORREF c)
{
    // COLORREF keeps red in its lowest byte while QRgb keeps blue there, so the channels are moved
    // one by one. qRgb also sets the alpha to opaque, which lets the result be compared with other
    // qRgb values.
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The print area in world units, built around its centre from half the paper size. World y grows
// upwards, so bottom is the smaller value.
CRectD AreaRect(const CPrintAreaData& d)
{
    const double hw = d.ToDrawingScale(d.paperWidth / 2);
    const double hh = d.ToDrawingScale(d.paperHeight / 2);
    CRectD r;
    r.left = d.centre.x - hw;
    r.right = d.centre.x + hw;
    r.bottom = d.centre.y - hh;
    r.top = d.centre.y + hh;
    return r;
}
} // namespace

void PrintPageCell(int page, int nx, int ny, bool topLeft, int* column, int* row)
{
    nx = std::max(1, nx);
    ny = std::max(1, ny);
    // Pages count from 1, cells from 0, and rows from the bottom. With nx 3 and ny 2, page 5 gives
    // k = 4: column 1 and row 1, or row 0 when the first cell is at the top left. A page below 1
    // is taken as page 1.
    const int k = std::max(0, page - 1);
    *column = k % nx;
    *row = topLeft ? ny - 1 - k / nx : k / nx;
}

CPrintPageLayout LayoutPrintPage(const CPrintAreaData& d, const CPrintTiling& tiling, int page, int pageCount,
                                 double dpiX, double dpiY, CViewMapping* mapping, CCadDC* dc, CRect* clip,
                                 CRectD* window)
{
    CPrintPageLayout out;
    const int nx = std::max(1, tiling.GetPagesX());
    const int ny = std::max(1, tiling.GetPagesY());
    PrintPageCell(page, nx, ny, d.firstCellTopLeft != 0, &out.column, &out.row);
    const int c = out.column, r = out.row;
    auto D = [&d](double length) { return d.ToDrawingScale(length); };
    const double pw = tiling.GetPageWidth(), ph = tiling.GetPageHeight();

    const CRectD areaRect = AreaRect(d);
    CRectD& pageRect = out.page;
    // Neighbouring pages start one step apart, not one page width apart; the margin moves the
    // whole tiling in from the corner of the area.
    pageRect.left = areaRect.left + D(tiling.GetMarginX()) + c * D(tiling.GetStepX());
    pageRect.bottom = areaRect.bottom + D(tiling.GetMarginY()) + r * D(tiling.GetStepY());
    pageRect.right = pageRect.left + D(pw);
    pageRect.top = pageRect.bottom + D(ph);

    // Millimetres to whole pixels, rounded to nearest: 210 mm at 600 dpi gives 4960.63 and so 4961
    // pixels.
    out.device = CRect(0, 0, static_cast<int>(pw * dpiX * kInchPerMm + 0.5),
                       static_cast<int>(ph * dpiY * kInchPerMm + 0.5));
    mapping->ZoomToRect(out.device, pageRect, 1, 0);
    // Copied now because a rotation below replaces *mapping with one that counts pixels from the
    // pivot.
    out.pageMapping = *mapping;
    dc->forcedColor = d.forceBlack ? RGB(0, 0, 0) : static_cast<COLORREF>(-1);

    if (d.tileMarkers && pageCount > 1)
    {
        // Each mark lies half an overlap inside the page edge, the middle of the strip shared with
        // the neighbour, so the marks of two adjoining pages fall on the same world point.
        const double ax = D(tiling.GetOverlapX() / 2);
        const double ay = D(tiling.GetOverlapY() / 2);
        out.markSize = std::max(ax, ay);
        auto add = [&out](double x, double y) { out.marks.push_back(VERTEX{x, y, 0}); };
        // A corner is left out only where the page has no neighbour on either of its two sides. In
        // a tiling of 2 by 1, the left page has c = 0 and r = 0 and gets just its two right-hand
        // marks.
        if (c > 0 || r > 0)
            add(pageRect.left + ax, pageRect.bottom + ay);
        if (c < nx - 1 || r > 0)
            add(pageRect.right - ax, pageRect.bottom + ay);
        if (c > 0 || r < ny - 1)
            add(pageRect.left + ax, pageRect.top - ay);
        if (c < nx - 1 || r < ny - 1)
            add(pageRect.right - ax, pageRect.top - ay);
    }

    *clip = out.device;
    // The clip is taken with the unrotated mapping, so it has to be computed before the rotation
    // block changes that mapping.
    if (!d.fitExtents && d.clip)
        clip->IntersectRect(*clip, mapping->ToPixelRect(areaRect));
    dc->clipRect = clip;

    if (std::fabs(d.rotation) > 1e-7)
    {
        // The drawing turns by minus the area's angle in the world, which on pixel rows
        // that grow downwards is a turn by plus the angle.
        const int px = mapping->ToPixelX(d.centre.x);
        const int py = mapping->ToPixelY(d.centre.y);
        CRect shifted = out.device;
        shifted.OffsetRect(-px, -py);
        mapping->ZoomToRect(shifted, pageRect, 1, 0);
        dc->viewRotated = 1;
        dc->viewAngle = d.rotation;
        dc->viewCenterX = px;
        dc->viewCenterY = py;
        *window = RotatedExtents(pageRect, d.rotation, d.centre.x, d.centre.y);
    }
    else
    {
        dc->viewRotated = 0;
        dc->viewAngle = 0;
        *window = pageRect;
    }
    // The context keeps a pointer to this window, not a copy. When the same rectangle goes to
    // DrawPrintPageBands, narrowing it there also narrows the context's visible area.
    window->InflatePercent(kWindowGrowPercent);
    dc->visibleArea = window;
    return out;
}

void EstimatePrintBands(int width, int height, int bitsPerPixel, int* bands, int* bandHeight)
{
    // The product is taken in double, as width times height times depth can pass the range of int.
    // A page of 4960 by 7016 pixels at 32 bits gives 139198 kilobytes, so 3 bands of 7016 / 3 + 1
    // = 2339 rows. The added row makes up for the integer division, so the bands together cover
    // the page.
    const double kilobytes = std::floor(static_cast<double>(width) * height * bitsPerPixel / 8000.0) + 1.0;
    *bands = std::max(1, static_cast<int>(std::ceil(kilobytes / kBandKilobytes)));
    *bandHeight = height / *bands + 1;
}

bool DrawPrintBackgroundRaster(CDrawSink* sink, CCadDC& dc, CViewMapping& mapping,
                               CBackgroundImage& background, CCadColorTable* colors, bool preparedOnly)
{
    if (!sink || !background.HasImage())
        return false;
    // bitmapReady is read only after this call; without a ready bitmap the unprepared image
    // serves, unless preparedOnly forbids it.
    background.BuildBitmap(TRUE);
    if (preparedOnly && !background.bitmapReady)
        return false;
    const QImage& image = background.bitmapReady ? background.bitmap : background.image;
    const CRect r = mapping.ToPixelRect(background.imageRect);
    if (image.isNull() || r.Width() <= 0 || r.Height() <= 0)
        return false;
    dc.target = sink;
    dc.mapping = &mapping;
    dc.colorTable = colors;
    dc.BeginDraw();
    // The count is rounded down, so tiles can be larger than 1000 pixels: a width of 2500 gives
    // two tiles of 1250.
    const int nx = std::max(1, r.Width() / 1000), ny = std::max(1, r.Height() / 1000);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
        {
            // Both edges come from the same formula, with i and i + 1, so one tile's right edge is
            // exactly the next one's left edge and rounding leaves no gap or overlap. The product
            // is widened to long long before the division to keep it from overflowing.
            const int x0 = r.left + static_cast<int>(static_cast<long long>(r.Width()) * i / nx);
            const int x1 = r.left + static_cast<int>(static_cast<long long>(r.Width()) * (i + 1) / nx);
            const int y0 = r.top + static_cast<int>(static_cast<long long>(r.Height()) * j / ny);
            const int y1 = r.top + static_cast<int>(static_cast<long long>(r.Height()) * (j + 1) / ny);
            const QRect src(image.width() * i / nx, image.height() * j / ny,
                            image.width() * (i + 1) / nx - image.width() * i / nx,
                            image.height() * (j + 1) / ny - image.height() * j / ny);
            if (src.width() > 0 && src.height() > 0)
                sink->DrawImage(QRectF(x0, y0, x1 - x0, y1 - y0), image.copy(src));
        }
    dc.EndDraw();
    // The sink belongs to the caller, so the context must not keep pointing at it after the
    // drawing.
    dc.target = nullptr;
    return true;
}

CPrintBandStats DrawPrintPageBands(CPrintPageTarget& target, QSize size, bool banding, int screenDepth,
                                   const std::function<QImage(QSize)>& makeBand, const CViewMapping& mapping,
                                   const CCadDC& dc, CRectD* window,
                                   const std::function<void(CDrawSink* sink)>& content)
{
    CPrintBandStats stats;
    const int width = size.width(), height = size.height();
    if (width <= 0 || height <= 0)
        return stats;
    int bands = 1, bandHeight = height;
    EstimatePrintBands(width, height, screenDepth, &bands, &bandHeight);
    QImage band;
    if (banding)
    {
        int failures = 0;
        // Every failed image doubles the number of bands and tries a smaller one. If none can be
        // had for 7016 rows, heights go 2339, 1170, 585 and on down to 10; the ninth failure
        // leaves 5 rows, below the smallest band, and the page is drawn unbanded.
        while (true)
        {
            band = makeBand(QSize(width, bandHeight));
            if (!band.isNull())
                break;
            ++failures;
            bands *= 2;
            bandHeight = height / bands + 1;
            if (failures >= kMostBandFailures || bandHeight < kSmallestBand)
            {
                banding = false;
                break;
            }
        }
        stats.failures = failures;
    }
    if (!banding)
    {
        bands = 1;
        bandHeight = height;
    }
    stats.banded = banding;
    stats.bandHeight = bandHeight;
    if (!banding)
    {
        stats.passes = 1;
        target.DrawDirect(
            [&](CDrawSink* sink)
            {
                // The white ground is laid only when the sink is a painter sink; content is drawn
                // on any sink.
                if (auto* p = dynamic_cast<CPainterSink*>(sink))
                    p->Painter().fillRect(QRect(0, 0, width, height), Qt::white);
                content(sink);
            });
        return stats;
    }
    // Each band draws only the entities that reach it.
    const CRectD whole = *window;
    for (int b = 0; b < bands; ++b)
    {
        const int top = b * bandHeight;
        // The extra row in each band can use up the page before the count does: 100 rows in 20
        // bands give 6 rows each, and the 17th band, starting at row 96, is the last.
        if (top >= height)
            break;
        *window = BandWindow(whole, mapping, dc, top, bandHeight, width);
        // One image serves all the bands, so the previous band's drawing has to be wiped first.
        band.fill(Qt::white);
        {
            CPainterSink sink(&band);
            sink.Painter().setViewport(0, 0, width, bandHeight);
            // The window offset turns page rows into band rows: page row top lands on row 0 of the
            // image. Content therefore draws with the page's own coordinates in every band. The
            // inner scope ends the sink before the image is handed to PutBand.
            sink.Painter().setWindow(0, top, width, bandHeight);
            content(&sink);
        }
        target.PutBand(band, top);
        ++stats.passes;
    }
    *window = whole;
    return stats;
}

void LayoutRasterPage(const CPrintAreaData* d, int* width, int* height, CViewMapping* mapping, CCadDC* dc,
                      CRect* clip, CRectD* window)
{
    const bool rotated = std::fabs(d->rotation) > 1e-7;
    int w = 0, h = 0, mx = 0, my = 0;
    d->GetRasterPixelSize(&w, &h, &mx, &my);
    *width = w + 2 * mx;
    *height = h + 2 * my;
    // The area is mapped to the pixels inside the margins only, while the image size includes them
    // on both sides.
    const CRect pixels(mx, my, w + mx, h + my);
    const double hw = d->ToDrawingScale(d->paperWidth / 2);
    const double hh = d->ToDrawingScale(d->paperHeight / 2);
    CRectD world;
    world.left = d->centre.x - hw;
    world.right = d->centre.x + hw;
    world.bottom = d->centre.y - hh;
    world.top = d->centre.y + hh;
    mapping->ZoomToRect(pixels, world, 1, 0);
    dc->forcedColor = d->forceBlack ? RGB(0, 0, 0) : static_cast<COLORREF>(-1);
    if (d->fitExtents || !d->clip)
        dc->clipRect = nullptr;
    else
    {
        *clip = mapping->ToPixelRect(world);
        dc->clipRect = clip;
    }
    if (rotated)
    {
        // As on printed pages: turned back about the image's centre.
        const int px = *width / 2, py = *height / 2;
        CRect shifted = pixels;
        shifted.OffsetRect(-px, -py);
        mapping->ZoomToRect(shifted, world, 1, 0);
        dc->viewRotated = 1;
        dc->viewAngle = d->rotation;
        dc->viewCenterX = px;
        dc->viewCenterY = py;
        *window = RotatedExtents(world, d->rotation, d->centre.x, d->centre.y);
    }
    else
    {
        dc->viewRotated = 0;
        dc->viewAngle = 0;
        *window = world;
    }
    window->InflatePercent(5.0);
    dc->visibleArea = window;
}

const char* RasterFileExtension(int code)
{
    // Code 5 has no case and returns null like any unknown code, which makes WriteRasterPrintFile
    // stop with a message before it makes a bitmap.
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

QImage MakeRasterBitmap(int width, int height, short colorMode, const CCadColorTable* table,
                        const std::function<QImage(QSize, QImage::Format)>& makeImage)
{
    const int mode = colorMode >= 0 && colorMode <= 3 ? colorMode : 3;
    static const int kBits[4] = {1, 8, 8, 24};
    static const QImage::Format kFormats[4] = {QImage::Format_Mono, QImage::Format_Indexed8,
                                               QImage::Format_Indexed8, QImage::Format_RGB888};
    // Rows are padded to 4 bytes, and 64 bits keep the size from overflowing before it is compared
    // with the limit. At 1 bit, 100 pixels take (100 + 31) / 32 * 4 = 16 bytes a row. An empty
    // size gives 0 and so a null image.
    const std::int64_t bytes =
        width > 0 && height > 0 ? (static_cast<std::int64_t>(width) * kBits[mode] + 31) / 32 * 4 * height : 0;
    QImage image;
    if (bytes > 0 && bytes <= kMaxRasterBytes)
        image = makeImage(QSize(width, height), kFormats[mode]);
    // The hook's image is accepted only in the format asked for, because the colour tables and
    // fill values below depend on it.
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
            QList<QRgb> colors(256);
            int white = -1;
            for (int i = 0; i < 256; ++i)
            {
                colors[i] = table && i != 0 && i != 7 ? RgbOf(table->GetRGB(i)) : qRgb(0, 0, 0);
                // The first white entry is kept as the paper's index, since an indexed image is
                // filled by index and not by colour.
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
    return QImage();
}

QImage MakeRasterBitmapOrTell(int width, int height, short colorMode, const CCadColorTable* table,
                              const std::function<void()>& layout)
{
    const int mode = colorMode >= 0 && colorMode <= 3 ? colorMode : 3;
    QImage image = MakeRasterBitmap(width, height, colorMode, table, CadPrintHooks().makeImage);
    if (!image.isNull())
        return image;
    // Black and white gets this text alone; the other modes add a second one of their own.
    CString text = LoadResString(63898);
    if (mode == 1 || mode == 2)
        text += LoadResString(63900);
    else if (mode == 3)
        text += LoadResString(63899);
    AfxMessageBox(text, MB_ICONWARNING);
    layout();
    return QImage();
}

BOOL GetHookPrinterPageMM(bool quiet, double* width, double* height, BOOL* landscape)
{
    QPrinter* printer = CadPrintHooks().printer();
    if (printer && printer->isValid())
    {
        const QPageLayout layout = printer->pageLayout();
        // The full rectangle is the whole sheet, without margins and with the orientation already
        // applied, so width and height need no swapping for landscape.
        const QRectF page = layout.fullRect(QPageLayout::Millimeter);
        if (page.width() > 0 && page.height() > 0)
        {
            *width = page.width();
            *height = page.height();
            *landscape = layout.orientation() == QPageLayout::Landscape;
            return TRUE;
        }
    }
    // Told once, when the job is prepared, not again for each page.
    if (!quiet)
        AfxMessageBox(63890, MB_ICONERROR);
    *width = *height = 100.0;
    *landscape = TRUE;
    return FALSE;
}

void WriteRasterPrintFile(const CPrintAreaData& d, int width, int height,
                          const std::function<QImage(int width, int height, short colorMode)>& makeBitmap,
                          const std::function<void(CPrintPageTarget& target)>& draw)
{
    CRasterFormats formats;
    CString path = d.rasterFileName;
    if (!formats.BrowseFile(false, path, formats.FindByExtension(d.rasterFileType)))
        return;
    // A type the codec does not know writes nothing.
    const char* extension = RasterFileExtension(GetImageTypeFromExt(path));
    if (!extension)
    {
        AfxMessageBox(LoadResString(62928) + "\n" + path, MB_ICONERROR);
        return;
    }

    CWaitCursor wait;
    QImage bitmap = makeBitmap(width, height, d.rasterColors);
    // Nothing is told here: MakeRasterBitmapOrTell, when makeBitmap uses it, has already given its
    // message.
    if (bitmap.isNull())
        return;
    CPrintPageTarget target = CPrintPageTarget::ForImage(&bitmap, d.rasterDpi, d.rasterDpi, false);
    draw(target);
    // The target works on this bitmap through its address, so a failure in draw can show as a null
    // image here.
    if (bitmap.isNull())
    {
        AfxMessageBox(63892, MB_ICONWARNING);
        return;
    }
    // Image files store dots per metre, and an inch is 0.0254 m: 300 dpi becomes 11811.
    const int dotsPerMeter = static_cast<int>(std::lround(d.rasterDpi / 0.0254));
    bitmap.setDotsPerMeterX(dotsPerMeter);
    bitmap.setDotsPerMeterY(dotsPerMeter);
    const int mode = d.rasterColors >= 0 && d.rasterColors <= 3 ? d.rasterColors : 3;
    if (!SaveRasterImage(bitmap, path, extension, mode))
        AfxMessageBox(LoadResString(62928) + "\n" + path, MB_ICONERROR);
}
