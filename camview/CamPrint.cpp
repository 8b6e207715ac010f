/*
 * Prints the CAM drawing through its print area, to a printer, a preview window or a raster file.
 * Printer and preview pages go through DrawGVK_Stampa, which stores page, count and resolution,
 * has CalcolaCXY_Stampa compute the layout and then calls DrawPrintPage. Raster output gets its
 * layout from GetRasterSize and calls DrawPrintPage directly. The steps pass their results on in
 * members (mapping, draw context, clip, window, page size), so the layout has to be computed
 * before a page is drawn.
 */
#include "camview/CamPrint.h"

#include "cadeditor/CadPrintHooks.h"
#include "cadeditor/CadPrintPages.h"
#include "cadeditor/PrintBody.h"
#include "cadeditor/PrintPageTarget.h"
#include "cadeditor/ViewCad.h"
#include "camview/CamViewCommands.h"
#include "camview/DocCam.h"
#include "camview/ViewCam.h"
#include "camview/ViewCam_Tree.h"
#include "controls/MultiPagePreviewView.h"
#include "controls/PrintSeams.h"
#include "controls/RasterFormats.h"
#include "core/CrashReport.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawgeom/PrintArea.h"
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/image/RasterImage.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/WaitCursor.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>

#include <climits>
#include <cmath>

namespace
{
// The command seam takes precedence when it is set; otherwise the view runs the word itself.
void RunLayout(CViewCam* view)
{
    if (CamViewCommandSeams().runCommandWord)
        CamViewCommandSeams().runCommandWord(view, "LAYOUT");
    else if (view)
        view->RunCommandWord("LAYOUT");
}

// Call only from a catch block, as the current exception is read here. Locks left by the
// interrupted work are released before the redraw.
void Report(CViewCam* view, const char* where)
{
    ReportException(where, std::current_exception());
    if (CCamDrawing* d = view->GetDrawing())
        while (d->lock.GetLockCount() > 0)
            d->Unlock();
    view->Ridisegna();
}
} // namespace

// One print object per view: the first call creates it as a direct child of the view, later calls
// find it there. The view owns it and destroys it, so callers must not delete it.
CCamPrint& CCamPrint::Of(CViewCam* view)
{
    auto* p = view->findChild<CCamPrint*>(QString(), Qt::FindDirectChildrenOnly);
    return p ? *p : *new CCamPrint(view);
}

CCamPrint::CCamPrint(CViewCam* view) : QObject(view), m_pView(view) {}

CCamPrint::~CCamPrint() = default;

// Looks the area up by id on each call, because the object may have been erased since the id was
// stored. Null means no usable area: no id yet, an erased object, another type or no print data.
CCadObject* CCamPrint::GetPrintArea() const
{
    CCamDrawing* d = m_pView->GetDrawing();
    if (!d || !d->GetCurves() || m_nCurrentPrintArea <= 0)
        return nullptr;
    CCadObject* o = d->GetCurves()->FindById(m_nCurrentPrintArea);
    return o && !o->IsErased() && o->type == CAD_OBJ_PRINT_AREA && o->GetPrintAreaData() ? o : nullptr;
}

// Like GetPrintArea, but when the view has no usable area it asks the curves for their current
// one, which may add an area to the drawing. OnFilePrint uses this; the preview does not, so a
// preview leaves the drawing without a new area.
CCadObject* CCamPrint::VerifyPrintArea()
{
    if (CCadObject* area = GetPrintArea())
        return area;
    CCamDrawing* d = m_pView->GetDrawing();
    if (!d || !d->GetCurves())
        return nullptr;
    bool added = false;
    const int id = d->GetCurves()->GetCurrentPrintAreaId(nullptr,
                                                         [&]
                                                         {
                                                             added = true;
                                                             d->ResetUndoStep();
                                                         });
    // An added area is a change to the drawing, so the document is marked as modified. An area
    // that was merely found leaves it alone.
    if (added)
    {
        d->IncrementModified();
        if (CDocCam* doc = m_pView->GetDocument())
            doc->SetModifiedFlag(TRUE);
    }
    // Stored before GetPrintArea, which reads this member and may still reject the id; then null
    // is returned.
    m_nCurrentPrintArea = id;
    CCadObject* area = GetPrintArea();
    if (area)
        d->GetCurves()->SetCurrentPrintArea(area->id);
    return area;
}

// TRUE only when the area's printer could be selected. On failure the user is told the device name
// and the LAYOUT command is run, but the result stays FALSE, so printing has to be started again
// after a new choice.
BOOL CCamPrint::ImpostaStampante()
{
    try
    {
        CCadObject* area = GetPrintArea();
        CPrintAreaData* d = area ? area->GetPrintAreaData() : nullptr;
        // Raster output needs no printer; callers handle it before or instead of this call.
        if (!d || d->rasterOutput)
            return FALSE;
        if (PrintSeams().selectPrinter && PrintSeams().selectPrinter(d->printerSettings, FALSE))
            return TRUE;
        AfxMessageBox(FormatString(LoadResString(63887), d->printerSettings.GetDeviceName().GetString()),
                      MB_ICONWARNING);
        RunLayout(m_pView);
    }
    catch (...)
    {
        Report(m_pView, "CViewCam::ImpostaStampante");
    }
    return FALSE;
}

// The flag passed on is true while DrawGVK_Stampa lays out a page, and false while OnFilePrint or
// the preview counts pages.
BOOL CCamPrint::PrinterPageSize(double* width, double* height, BOOL* landscape)
{
    return GetHookPrinterPageMM(m_bPrinting != FALSE, width, height, landscape);
}

// Besides returning the tiling it refreshes the print area and stores the view extents in m_dc and
// the page size in m_pageMM. The preview reads m_pageMM afterwards, so it has to call this first.
std::unique_ptr<CPrintTiling> CCamPrint::GetPrintTiling()
{
    CCadObject* area = GetPrintArea();
    CPrintAreaData* d = area ? area->GetPrintAreaData() : nullptr;
    CCamDrawing* drawing = m_pView->GetDrawing();
    if (!d || !drawing || !drawing->GetCurves())
        return nullptr;
    CRectD extents;
    // Extents are recalculated first, since the print area is then updated from them through
    // m_dc.viewArea.
    drawing->GetCurves()->RecalcExtents(FALSE);
    drawing->GetExtents(&extents);
    m_dc.viewArea = extents;
    // Has to come before the centre and paper size are read from d below.
    area->UpdatePrintArea(drawing->GetCurves(), &m_dc);
    double pw = 0, ph = 0;
    BOOL landscape = FALSE;
    PrinterPageSize(&pw, &ph, &landscape);
    m_pageMM = QSizeF(pw, ph);
    // The margins go in with reversed sign: a left margin of 5 is passed as -5.
    return std::make_unique<CPrintTiling>(d->centre.x, d->centre.y, d->paperWidth, d->paperHeight, pw, ph,
                                          landscape, d->overlapX, d->overlapY, d->fanfold != 0,
                                          d->centred != 0, -d->leftMargin, -d->bottomMargin);
}

// Needs the current page, page count and resolution already set by DrawGVK_Stampa. It fills the
// layout for the caller and the mapping, context, clip and window for DrawPrintPage. On FALSE the
// layout must not be used.
BOOL CCamPrint::CalcolaCXY_Stampa(CPrintPageLayout* layout)
{
    try
    {
        CCadObject* area = GetPrintArea();
        CPrintAreaData* d = area ? area->GetPrintAreaData() : nullptr;
        std::unique_ptr<CPrintTiling> tiling = d ? GetPrintTiling() : nullptr;
        if (!tiling)
            return FALSE;
        *layout = LayoutPrintPage(*d, *tiling, m_nCurrentPage, m_nPageCount, m_dDpiX, m_dDpiY, &m_mapping,
                                  &m_dc, &m_clip, &m_window);
        return TRUE;
    }
    catch (...)
    {
        Report(m_pView, "CViewCam::CalcolaCXY_Stampa");
    }
    return FALSE;
}

// Paints one page with the mapping and window left by the layout step, so it must follow
// CalcolaCXY_Stampa or GetRasterSize.
void CCamPrint::DrawPrintPage(CPrintPageTarget& target)
{
    CCamDrawing* d = m_pView->GetDrawing();
    if (!d || !d->GetCurves())
        return;
    // Bands are used only for a real printer that is not a plotter, and only while the option does
    // not disable them.
    const bool banding = !target.IsPreview() && !target.IsPlotter() && g_Opzioni.m_bBANDING_DISABLED == 0;
    // For a raster file the size is the one computed by GetRasterSize, not the target's own.
    const QSize size = m_bRasterOutput ? m_rasterSize : target.Pixels();
    CViewCam_Tree* tree = CamTreeOf(m_pView);
    // Without a tree the view's own selected toolpath is highlighted.
    const int selected = tree ? tree->GetSelectedToolpath(TRUE) : m_pView->m_nSelectedToolpath;
    d->GetCurves()->SelectAll(FALSE, 0);
    // Generated curves are made before the paint, as on the screen.
    d->GenerateToolpaths(FALSE);
    auto content = [&](CDrawSink* sink)
    {
        // The background image, only from a prepared bitmap.
        if (m_pView->m_bShowRaster)
            DrawPrintBackgroundRaster(sink, m_dc, m_mapping, d->background, &d->colorTable, true);
        // The background image was drawn just before, so the toolpaths and objects come to lie on
        // top of it.
        m_dc.target = sink;
        m_dc.mapping = &m_mapping;
        m_dc.printing = 1;
        m_dc.printPreview = target.IsPreview() ? 1 : 0;
        m_dc.backgroundColor = RGB(255, 255, 255);
        m_dc.colorTable = &d->colorTable;
        // Comes after the white background and the colour table are set, as the contrast colours
        // are worked out from the context's state.
        m_dc.UpdateContrastColors();
        // The print area frame and the page tiles are aids for the screen and are kept off the
        // paper.
        m_dc.showPrintArea = 0;
        m_dc.showPageTiles = 0;
        m_dc.visibleArea = &m_window;
        m_dc.showToolpathCurves1 = m_pView->m_bShowMainToolpath ? 1 : 0;
        m_dc.showToolpathCurves2 = m_pView->m_bShowPreDrilling ? 1 : 0;
        m_dc.highlightedToolpaths[0] = selected;
        d->Draw(&m_dc);
        // The sink belongs to the caller of this lambda, so no pointer to it is kept.
        m_dc.target = nullptr;
    };
    m_stats = DrawPrintPageBands(
        target, size, banding, CadPrintHooks().screenDepth(),
        [](QSize s) { return CadPrintHooks().makeImage(s, QImage::Format_RGB32); }, m_mapping, m_dc,
        &m_window, content);
    // m_dc lives on after the page; clearing these pointers keeps later users from reading this
    // page's mapping and clipping.
    m_dc.mapping = nullptr;
    m_dc.visibleArea = nullptr;
    m_dc.clipRect = nullptr;
}

// Draws one page for the printer or the preview. An error is reported here and does not reach the
// caller, so a page loop goes on with the next page.
void CCamPrint::DrawGVK_Stampa(CPrintPageTarget& target, int page, int count)
{
    try
    {
        // These members are the input of CalcolaCXY_Stampa and DrawPrintPage and have to be set
        // before either is called.
        m_bPrinting = TRUE;
        m_bPreviewing = target.IsPreview() ? TRUE : FALSE;
        m_bRasterOutput = FALSE;
        m_nCurrentPage = page;
        m_nPageCount = count;
        m_dDpiX = target.DpiX();
        m_dDpiY = target.DpiY();
        CPrintPageLayout layout;
        CCadObject* area = GetPrintArea();
        if (CalcolaCXY_Stampa(&layout) && area)
        {
            DrawPrintPage(target);
            // Cut marks help to join several sheets, so a single page gets none. They are overlaid
            // after the content and stay visible above it.
            if (area->GetPrintAreaData()->tileMarkers && count > 1 && !layout.marks.empty())
                target.Overlay(
                    [&](QPainter& painter)
                    {
                        painter.setRenderHint(QPainter::Antialiasing, false);
                        // Width 0 is a cosmetic pen in Qt: one pixel wide whatever the painter's
                        // scale.
                        painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
                        for (const VERTEX& v : layout.marks)
                            CViewCad::DrawCutMark(painter, layout.pageMapping, v.x, v.y, layout.markSize);
                    });
        }
    }
    catch (...)
    {
        Report(m_pView, "CViewCam::DrawGVK_Stampa");
    }
    // Reached after an exception too, so a failed page does not leave the view in printing state.
    m_bPrinting = FALSE;
    m_bPreviewing = FALSE;
}

// Prints the pages from and to inclusive. m_nPageCount must already hold the count of the whole
// tiling: for pages 2 to 4 of 6, each page is still laid out as one of 6.
BOOL CCamPrint::PrintPages(QPrinter* printer, int from, int to)
{
    if (!printer || from > to)
        return FALSE;
    QPainter painter;
    if (!painter.begin(printer))
    {
        AfxMessageBox(63890, MB_ICONERROR);
        return FALSE;
    }
    const QSize pixels(printer->width(), printer->height());
    const double dpiX = printer->logicalDpiX(), dpiY = printer->logicalDpiY();
    for (int page = from; page <= to; ++page)
    {
        // The painter starts on a fresh sheet, so a new page is asked for only between pages: 2 to
        // 4 gives two calls for three sheets.
        if (page > from)
            printer->newPage();
        CPrintPageTarget target = CPrintPageTarget::ForPainter(&painter, pixels, dpiX, dpiY);
        DrawGVK_Stampa(target, page, m_nPageCount);
    }
    painter.end();
    m_pView->Ridisegna();
    return TRUE;
}

void CCamPrint::OnFilePrint()
{
    try
    {
        CCadObject* area = VerifyPrintArea();
        CPrintAreaData* d = area ? area->GetPrintAreaData() : nullptr;
        if (!d)
            return;
        // Tested before the printer is set up, because ImpostaStampante refuses an area with
        // raster output.
        if (d->rasterOutput)
        {
            PrintToRasterFile();
            return;
        }
        if (!ImpostaStampante())
            return;
        QPrinter* printer = CadPrintHooks().printer();
        std::unique_ptr<CPrintTiling> tiling = GetPrintTiling();
        if (!printer || !tiling)
            return;
        // Multiplied as long long so that two large int counts cannot overflow. 3 by 2 pages give
        // 6; a product outside 1 to INT_MAX counts as one page.
        const long long n = static_cast<long long>(tiling->GetPagesX()) * tiling->GetPagesY();
        m_nPageCount = n > 0 && n <= INT_MAX ? static_cast<int>(n) : 1;
        int from = 1, to = m_nPageCount;
        if (!CadPrintHooks().printDialog(printer, m_nPageCount, &from, &to))
            return;
        PrintPages(printer, from, to);
    }
    catch (...)
    {
        Report(m_pView, "CViewCam::OnFilePrint");
    }
}

void CCamPrint::OnFilePrintPreview()
{
    try
    {
        // As for the CAD view: only an area the view already prints.
        CCadObject* area = GetPrintArea();
        CPrintAreaData* d = area ? area->GetPrintAreaData() : nullptr;
        if (!d || d->rasterOutput || !ImpostaStampante())
            return;
        std::unique_ptr<CPrintTiling> tiling = GetPrintTiling();
        // The same product as in OnFilePrint, but a count out of range ends with a message here,
        // since there would be nothing sensible to show.
        const long long n = tiling ? static_cast<long long>(tiling->GetPagesX()) * tiling->GetPagesY() : 0;
        if (n <= 0 || n > INT_MAX)
        {
            AfxMessageBox(61705);
            return;
        }
        m_nPageCount = static_cast<int>(n);
        // The old window holds a plain pointer to the old pages, so it is destroyed before they
        // are replaced.
        m_pPreview.reset();
        m_pPages = std::make_unique<CCadPrintPages>([this](CPrintPageTarget& target, int page, int count)
                                                    { DrawGVK_Stampa(target, page, count); },
                                                    m_nPageCount, m_pageMM);
        m_pPreview = std::make_unique<CMultiPagePreviewView>(m_pPages.get());
        // m_pPreview owns the window; if Qt also deleted it on close, it would be destroyed twice.
        m_pPreview->setAttribute(Qt::WA_DeleteOnClose, false);
        // Printing from the preview runs the whole print command again, including the printer
        // check and a new page count.
        m_pPreview->m_print = [this] { OnFilePrint(); };
        // Only hides the window: this runs as the window's own callback, and destroying it here
        // would delete the object and this lambda while in use. It is freed by the next preview or
        // with this object.
        m_pPreview->m_close = [this]
        {
            if (m_pPreview)
                m_pPreview->hide();
            m_pView->Ridisegna();
        };
        CadPrintHooks().showPreview(m_pPreview.get());
    }
    catch (...)
    {
        Report(m_pView, "CViewCam::OnFilePrintPreview");
    }
}

// Gives the bitmap size and also fills the mapping, context, clip and window, taking the place of
// CalcolaCXY_Stampa on the raster path.
BOOL CCamPrint::GetRasterSize(int* width, int* height)
{
    CCadObject* area = GetPrintArea();
    CPrintAreaData* d = area ? area->GetPrintAreaData() : nullptr;
    if (!d)
        return FALSE;
    LayoutRasterPage(d, width, height, &m_mapping, &m_dc, &m_clip, &m_window);
    return TRUE;
}

// The LAYOUT command is handed over as a callback for the helper to run. Without a drawing there
// is no colour table to pass.
QImage CCamPrint::CreateRasterBitmap(int width, int height, short colorType)
{
    CCamDrawing* d = m_pView->GetDrawing();
    return MakeRasterBitmapOrTell(width, height, colorType, d ? &d->colorTable : nullptr,
                                  [this] { RunLayout(m_pView); });
}

void CCamPrint::PrintToRasterFile()
{
    // Clears the flags on each way out, including the early return and an exception, which
    // OnFilePrint then reports.
    struct Flags
    {
        CCamPrint* p;
        ~Flags()
        {
            p->m_bPrinting = FALSE;
            p->m_bRasterOutput = FALSE;
        }
    } flags{this};
    m_bPrinting = TRUE;
    m_bPreviewing = FALSE;
    m_bRasterOutput = TRUE;
    int width = 0, height = 0;
    if (!GetRasterSize(&width, &height))
        return;
    m_rasterSize = QSize(width, height);
    // Cannot be null here: GetRasterSize has just succeeded with the same area.
    CPrintAreaData* d = GetPrintArea()->GetPrintAreaData();
    WriteRasterPrintFile(
        *d, width, height,
        [this](int w, int h, short colorType) { return CreateRasterBitmap(w, h, colorType); },
        [this, d](CPrintPageTarget& target)
        {
            // The file has one resolution for both axes. The page is drawn directly, without
            // DrawGVK_Stampa, so it carries no cut marks.
            m_dDpiX = m_dDpiY = d->rasterDpi;
            DrawPrintPage(target);
        });
}
