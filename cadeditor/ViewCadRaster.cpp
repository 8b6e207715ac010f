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

BOOL CViewCad::CalcRasterPage(int* width, int* height)
{
    CCadObject* area = GetCurrentPrintArea();
    CPrintAreaData* d = area ? area->GetPrintAreaData() : nullptr;
    if (!d)
        return FALSE;
    LayoutRasterPage(d, width, height, &m_printMapping, &m_printDC, &m_rcPrintClip, &m_rcPrintWindow);
    return TRUE;
}

QImage CViewCad::CreateRasterBitmap(int width, int height, short colorMode)
{
    const int mode = colorMode >= 0 && colorMode <= 3 ? colorMode : 3;
    QImage image =
        MakeRasterBitmap(width, height, colorMode, GetDrawing() ? &GetDrawing()->colorTable : nullptr,
                         CadPrintHooks().makeImage);
    if (!image.isNull())
        return image;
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
    const char* extension = RasterFileExtension(code);
    if (!extension)
    {
        AfxMessageBox(LoadResString(62928) + "\n" + path, MB_ICONERROR);
        return;
    }

    CWaitCursor wait;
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
