#pragma once
// The printing both drawing views share: the layout of one page of a print area's tiling
// (mapping, clip, rotation, world window and tiling marks) and the banded drawing of a page
// with its fall-back to one unbanded pass. The views give what is drawn.
#include "core/RectD.h"
#include "core/VertexList.h"
#include "core/ViewMapping.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/Geometry.h"

#include <QImage>
#include <QSize>

#include <functional>
#include <vector>

class CBackgroundImage;
class CCadColorTable;
class CCadDC;
class CDrawSink;
class CPrintAreaData;
class CPrintPageTarget;
class CPrintTiling;

// The cell of page (1-based) in a tiling of nx by ny pages: page 1 is the bottom-left cell,
// or the top-left one with topLeft.
void PrintPageCell(int page, int nx, int ny, bool topLeft, int* column, int* row);

struct CPrintPageLayout
{
    int column = 0;
    int row = 0;
    // The page in world units and in device pixels.
    CRectD page;
    CRect device;
    // The page's mapping before any rotation (the marks are drawn with it).
    CViewMapping pageMapping;
    // Half the overlap: the marks' size and their places (toward existing neighbours only).
    double markSize = 0;
    std::vector<VERTEX> marks;
};

// Lays out the page on a device of the resolution: the mapping, the clip, the rotation of
// the context and the world window to draw (grown by 5 percent); marks only with the
// area's tiling markers and more than one page.
CPrintPageLayout LayoutPrintPage(const CPrintAreaData& area, const CPrintTiling& tiling, int page,
                                 int pageCount, double dpiX, double dpiY, CViewMapping* mapping, CCadDC* dc,
                                 CRect* clip, CRectD* window);

// Bands of a page from the estimated size of its bitmap at the screen's depth: at most
// about 50 000 kilobytes each.
void EstimatePrintBands(int width, int height, int bitsPerPixel, int* bands, int* bandHeight);

struct CPrintBandStats
{
    int passes = 0;
    int bandHeight = 0;
    bool banded = false;
    int failures = 0;
};

// The drawing's background raster image on a print page: its bitmap stretched onto the image's
// device rectangle in tiles of about 1000 pixels. preparedOnly: nothing without a prepared
// bitmap (else the image itself is drawn). True when something was drawn.
bool DrawPrintBackgroundRaster(CDrawSink* sink, CCadDC& dc, CViewMapping& mapping,
                               CBackgroundImage& background, CCadColorTable* colors, bool preparedOnly);

// Draws the page of the size on the target: in bands of screen-depth images (each band's
// window cut from *window) when banding is allowed and the band images can be had, else in
// one pass. content draws on a sink whose pixel rows start at the band's top.
CPrintBandStats DrawPrintPageBands(CPrintPageTarget& target, QSize size, bool banding, int screenDepth,
                                   const std::function<QImage(QSize)>& makeBand, const CViewMapping& mapping,
                                   const CCadDC& dc, CRectD* window,
                                   const std::function<void(CDrawSink* sink)>& content);

// The raster file of a print area: its size in pixels (the area at its resolution plus the
// margins), the mapping of the area onto the pixels inside the margins, the clip and the
// rotation about the image's centre.
void LayoutRasterPage(const CPrintAreaData* area, int* width, int* height, CViewMapping* mapping, CCadDC* dc,
                      CRect* clip, CRectD* window);
// The extension the image codec writes for a raster type code; null for an unknown code.
const char* RasterFileExtension(int code);
// A white image of a raster file's colour mode (0 black and white, 1 greys, 2 the drawing's
// colours, 3 true colour); null when it would pass kMaxRasterBytes or cannot be had.
QImage MakeRasterBitmap(int width, int height, short colorMode, const CCadColorTable* table,
                        const std::function<QImage(QSize, QImage::Format)>& makeImage);
// The same image, or when it cannot be had the message of its colour mode told and layout
// run (the print settings, so that a smaller file can be set).
QImage MakeRasterBitmapOrTell(int width, int height, short colorMode, const CCadColorTable* table,
                              const std::function<void()>& layout);
// The application printer's page in millimetres and whether it lies landscape; without a
// usable printer 100 by 100 landscape and FALSE, told unless quiet (while a job runs).
BOOL GetHookPrinterPageMM(bool quiet, double* width, double* height, BOOL* landscape);
// The print area's raster file: the file chosen from the area's name and type, the image made
// by makeBitmap (width, height, colour mode), drawn by draw at the area's resolution, and
// saved in the area's colour mode. Every failure is told; nothing is written then.
void WriteRasterPrintFile(const CPrintAreaData& area, int width, int height,
                          const std::function<QImage(int width, int height, short colorMode)>& makeBitmap,
                          const std::function<void(CPrintPageTarget& target)>& draw);
