// The CAD view: printing the current print area into a raster image file.
#include "cadeditor/CadPrintHooks.h"
#include "cadeditor/PrintBody.h"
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
#include "platform/ui/WaitCursor.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

// Besides the page size, this fills the view's own print mapping, device context, clip and window,
// which the page drawing depends on, so it must run before DrawPrintPage. Without a print area it
// returns FALSE and leaves everything as it was.
BOOL CViewCad::CalcRasterPage(int* width, int* height)
{
    CCadObject* area = GetCurrentPrintArea();
    CPrintAreaData* d = area ? area->GetPrintAreaData() : nullptr;
    if (!d)
        return FALSE;
    LayoutRasterPage(d, width, height, &m_printMapping, &m_printDC, &m_rcPrintClip, &m_rcPrintWindow);
    return TRUE;
}

// With no drawing the color table is passed as null. The last argument is a callback that types
// the LAYOUT command into this view.
QImage CViewCad::CreateRasterBitmap(int width, int height, short colorMode)
{
    return MakeRasterBitmapOrTell(width, height, colorMode,
                                  GetDrawing() ? &GetDrawing()->colorTable : nullptr,
                                  [this] { CadPrintHooks().typeCommand(this, "LAYOUT"); });
}

void CViewCad::PrintToRasterFile()
{
    // The local guard clears both flags in its destructor, so the early returns below and an
    // exception leave the view out of printing mode too.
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

    WriteRasterPrintFile(
        *d, width, height,
        [this](int w, int h, short colorMode) { return CreateRasterBitmap(w, h, colorMode); },
        [this, d](CPrintPageTarget& target)
        {
            // The resolution must be in place before DrawPrintPage runs, and both axes share the
            // print area's single value.
            m_dPrintDpiX = m_dPrintDpiY = d->rasterDpi;
            DrawPrintPage(target);
        });
}
