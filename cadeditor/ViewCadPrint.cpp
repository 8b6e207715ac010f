// The CAD view: the print layout, the print job and its pages, the print preview.
#include "cadeditor/CadPrintHooks.h"
#include "cadeditor/CadPrintPages.h"
#include "cadeditor/CadViewHooks.h"
#include "cadeditor/DocCad.h"
#include "cadeditor/PrintGeometry.h"
#include "cadeditor/PrintPageTarget.h"
#include "cadeditor/ViewCad.h"
#include "controls/PrintSeams.h"
#include "controls/StampaSheet.h"
#include "core/Globals.h"
#include "core/MioMemFile.h"
#include "core/Opzioni.h"
#include "drawgeom/PrintArea.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/gdi/PainterSink.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr double kInchPerMm = 0.03937007874015748;
constexpr double kBandKilobytes = 50000.0;
constexpr int kMostBandFailures = 50;
constexpr int kSmallestBand = 10;
constexpr double kWindowGrowPercent = 5.0;

// The world part of the print window that can reach the band's rows: the band grown by a
// margin for line widths, taken back through the rotation and the mapping.
CRectD BandWindow(const CRectD& window, const CViewMapping& mapping, const CCadDC& dc, int top, int rows,
                  int width)
{
    constexpr double kMargin = 64;
    const double xs[4] = {-kMargin, width + kMargin, width + kMargin, -kMargin};
    const double ys[4] = {top - kMargin, top - kMargin, top + rows + kMargin, top + rows + kMargin};
    const double c = std::cos(-dc.viewAngle), s = std::sin(-dc.viewAngle);
    CRectD out;
    for (int i = 0; i < 4; ++i)
    {
        double px = xs[i], py = ys[i];
        if (dc.viewRotated)
        {
            const double dx = px - dc.viewCenterX, dy = py - dc.viewCenterY;
            px = dx * c - dy * s;
            py = dx * s + dy * c;
        }
        IncludePoint(out, i == 0, px / mapping.scaleX + mapping.originX,
                     py / mapping.scaleY + mapping.originY);
    }
    CRectD both;
    return both.IntersectRect(out, window) ? both : out;
}

// Two layouts are the same when their stored records are.
bool SameLayout(const CPrintAreaData& a, const CPrintAreaData& b)
{
    auto bytes = [](const CPrintAreaData& d)
    {
        CMioMemFile f(1024);
        d.Write(f);
        std::vector<BYTE> out(static_cast<size_t>(f.GetLength()));
        f.SeekToBegin();
        if (!out.empty())
            f.Read(out.data(), static_cast<UINT>(out.size()));
        return out;
    };
    return bytes(a) == bytes(b);
}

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

// ---- the print area ----

CCadObject* CViewCad::GetCurrentPrintArea() const
{
    CCadDrawing* d = GetDrawing();
    if (!d || !d->GetCurves() || m_nCurrentPrintArea <= 0)
        return nullptr;
    CCadObject* o = d->GetCurves()->FindById(m_nCurrentPrintArea);
    return o && !o->IsErased() && o->GetPrintAreaData() ? o : nullptr;
}

CCadObject* CViewCad::VerifyCurrentPrintArea(bool markModified)
{
    if (CCadObject* area = GetCurrentPrintArea())
        return area;
    CCadDrawing* d = GetDrawing();
    if (!d || !d->GetCurves())
        return nullptr;
    bool added = false;
    const int id = d->GetCurves()->GetCurrentPrintAreaId(nullptr,
                                                         [&]
                                                         {
                                                             added = true;
                                                             d->ResetUndoStep();
                                                         });
    if (added && markModified)
    {
        d->IncrementModified();
        if (m_pDocument)
            m_pDocument->SetModifiedFlag(TRUE);
    }
    m_nCurrentPrintArea = id;
    CCadObject* area = GetCurrentPrintArea();
    if (area)
        d->GetCurves()->SetCurrentPrintArea(area->id);
    return area;
}

BOOL CViewCad::PrintLayoutDialog()
{
    CCadObject* area = VerifyCurrentPrintArea();
    CCadDrawing* d = GetDrawing();
    CPrintAreaData* data = area ? area->GetPrintAreaData() : nullptr;
    if (!data || !d)
        return FALSE;
    if (d->GetCurves())
        d->GetCurves()->SelectAll(FALSE, 0);
    // The sheet writes the layout as the user goes; a cancel puts the copy back.
    const CPrintAreaData saved(*data);
    d->BeginUndo(4);
    if (CUndoStep* step = d->GetCurrentStep())
        step->SaveObject(area, 0);
    int pick = 0;
    INT_PTR result = IDCANCEL;
    {
        CCursorDrawingPause pause;
        CStampaSheet sheet(area, &pick, d->GetCurves(), &m_dc, this);
        result = CadPrintHooks().runSheet(sheet);
    }
    CPrintAreaData* now = area->GetPrintAreaData();
    if (now && result != IDOK)
        now->Copy(saved);
    area->UpdatePrintArea(d->GetCurves(), &m_dc);
    // Only a layout that changed is a change of the drawing.
    if (result == IDOK && now && !SameLayout(*now, saved))
        RecordUndo(LoadResString(63886), LoadResString(63883), TRUE);
    else
        d->ResetUndoStep();
    EndCommand(TRUE, TRUE, FALSE, TRUE);
    return TRUE;
}

// ---- the printer and the tiling ----

BOOL CViewCad::ImpostaStampante()
{
    try
    {
        CCadObject* area = GetCurrentPrintArea();
        CPrintAreaData* d = area ? area->GetPrintAreaData() : nullptr;
        if (!d || d->rasterOutput)
            return FALSE;
        if (PrintSeams().selectPrinter && PrintSeams().selectPrinter(d->printerSettings, FALSE))
            return TRUE;
        AfxMessageBox(FormatString(LoadResString(63887), d->printerSettings.GetDeviceName().GetString()),
                      MB_ICONWARNING);
        CadPrintHooks().typeCommand(this, "LAYOUT");
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::ImpostaStampante", e.what());
    }
    return FALSE;
}

BOOL CViewCad::GetPrinterPageSize(double* width, double* height, BOOL* landscape)
{
    QPrinter* printer = CadPrintHooks().printer();
    if (printer && printer->isValid())
    {
        const QPageLayout layout = printer->pageLayout();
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
    if (!m_bPrinting)
        AfxMessageBox(63890, MB_ICONERROR);
    *width = *height = 100.0;
    *landscape = TRUE;
    return FALSE;
}

std::unique_ptr<CPrintTiling> CViewCad::MakePrintTiling()
{
    CCadObject* area = GetCurrentPrintArea();
    CPrintAreaData* d = area ? area->GetPrintAreaData() : nullptr;
    CCadDrawing* drawing = GetDrawing();
    if (!d || !drawing)
        return nullptr;
    m_rcDrawingsExtents.SetRectEmpty();
    if (m_pDocument)
        for (int i = 0; i < m_pDocument->GetAttached().GetSize(); ++i)
        {
            CRectD e;
            m_pDocument->GetAttached().GetAt(i)->GetExtents(&e);
            if (e.IsRectNull())
                continue;
            if (m_rcDrawingsExtents.IsRectNull())
                m_rcDrawingsExtents = e;
            else
                m_rcDrawingsExtents.UnionRect(m_rcDrawingsExtents, e);
        }
    m_printDC.viewArea = m_rcDrawingsExtents;
    area->UpdatePrintArea(drawing->GetCurves(), &m_printDC);
    double pw = 0, ph = 0;
    BOOL landscape = FALSE;
    GetPrinterPageSize(&pw, &ph, &landscape);
    m_printPageMM = QSizeF(pw, ph);
    return std::make_unique<CPrintTiling>(d->centre.x, d->centre.y, d->paperWidth, d->paperHeight, pw, ph,
                                          landscape, d->overlapX, d->overlapY, d->fanfold != 0,
                                          d->centred != 0, -d->leftMargin, -d->bottomMargin);
}

void CViewCad::OnPreparePrinting()
{
    m_nPrintPageCount = 0;
    std::unique_ptr<CPrintTiling> tiling = MakePrintTiling();
    if (!tiling)
        return;
    const long long n = static_cast<long long>(tiling->GetPagesX()) * tiling->GetPagesY();
    m_nPrintPageCount = n > 0 && n <= INT_MAX ? static_cast<int>(n) : 1;
    m_crPaintBackground = g_Opzioni.m_crCadBGColor;
}

// ---- one page ----

BOOL CViewCad::CalcolaCXY_Stampa(CViewMapping* markMapping, CVertexList* marks, double* markSize)
{
    CCadObject* area = GetCurrentPrintArea();
    CPrintAreaData* d = area ? area->GetPrintAreaData() : nullptr;
    if (!d)
        return FALSE;
    std::unique_ptr<CPrintTiling> tiling = MakePrintTiling();
    if (!tiling)
        return FALSE;
    const int nx = std::max(1, tiling->GetPagesX());
    const int ny = std::max(1, tiling->GetPagesY());
    const int k = std::max(0, m_nCurrentPage - 1);
    const int c = k % nx;
    const int r = d->firstCellTopLeft ? ny - 1 - k / nx : k / nx;
    auto D = [d](double length) { return d->ToDrawingScale(length); };
    const double pw = tiling->GetPageWidth(), ph = tiling->GetPageHeight();

    const CRectD areaRect = AreaRect(*d);
    CRectD page;
    page.left = areaRect.left + D(tiling->GetMarginX()) + c * D(tiling->GetStepX());
    page.bottom = areaRect.bottom + D(tiling->GetMarginY()) + r * D(tiling->GetStepY());
    page.right = page.left + D(pw);
    page.top = page.bottom + D(ph);

    CRect device(0, 0, static_cast<int>(pw * m_dPrintDpiX * kInchPerMm + 0.5),
                 static_cast<int>(ph * m_dPrintDpiY * kInchPerMm + 0.5));
    m_printMapping.ZoomToRect(device, page, 1, 0);
    m_printDC.forcedColor = d->forceBlack ? RGB(0, 0, 0) : static_cast<COLORREF>(-1);

    if (marks)
        marks->RemoveAll();
    if (markSize)
        *markSize = 0;
    if (d->tileMarkers && m_nPrintPageCount > 1 && marks)
    {
        if (markMapping)
            *markMapping = m_printMapping;
        const double ax = D(tiling->GetOverlapX() / 2);
        const double ay = D(tiling->GetOverlapY() / 2);
        if (markSize)
            *markSize = std::max(ax, ay);
        if (c > 0 || r > 0)
            marks->AddVertex(page.left + ax, page.bottom + ay, 0);
        if (c < nx - 1 || r > 0)
            marks->AddVertex(page.right - ax, page.bottom + ay, 0);
        if (c > 0 || r < ny - 1)
            marks->AddVertex(page.left + ax, page.top - ay, 0);
        if (c < nx - 1 || r < ny - 1)
            marks->AddVertex(page.right - ax, page.top - ay, 0);
    }

    m_rcPrintClip = device;
    if (!d->fitExtents && d->clip)
        m_rcPrintClip.IntersectRect(m_rcPrintClip, m_printMapping.ToPixelRect(areaRect));
    m_printDC.clipRect = &m_rcPrintClip;

    if (std::fabs(d->rotation) > 1e-7)
    {
        // The drawing turns by minus the area's angle in the world, which on pixel rows
        // that grow downwards is a turn by plus the angle.
        const int px = m_printMapping.ToPixelX(d->centre.x);
        const int py = m_printMapping.ToPixelY(d->centre.y);
        CRect shifted = device;
        shifted.OffsetRect(-px, -py);
        m_printMapping.ZoomToRect(shifted, page, 1, 0);
        m_printDC.viewRotated = 1;
        m_printDC.viewAngle = d->rotation;
        m_printDC.viewCenterX = px;
        m_printDC.viewCenterY = py;
        m_rcPrintWindow = RotatedExtents(page, d->rotation, d->centre.x, d->centre.y);
    }
    else
    {
        m_printDC.viewRotated = 0;
        m_printDC.viewAngle = 0;
        m_rcPrintWindow = page;
    }
    m_rcPrintWindow.InflatePercent(kWindowGrowPercent);
    m_printDC.visibleArea = &m_rcPrintWindow;
    return TRUE;
}

void CViewCad::DrawCutMark(QPainter& painter, const CViewMapping& mapping, double x, double y, double size)
{
    painter.drawLine(mapping.ToPixelX(x - size), mapping.ToPixelY(y), mapping.ToPixelX(x + size),
                     mapping.ToPixelY(y));
    painter.drawLine(mapping.ToPixelX(x), mapping.ToPixelY(y - size), mapping.ToPixelX(x),
                     mapping.ToPixelY(y + size));
}

void CViewCad::DrawGVK_Stampa(CPrintPageTarget& target, int page, int pageCount)
{
    try
    {
        m_bPrinting = TRUE;
        m_bPrintPreview = target.IsPreview() ? TRUE : FALSE;
        m_bRasterOutput = FALSE;
        m_nCurrentPage = page;
        m_nPrintPageCount = pageCount;
        m_dPrintDpiX = target.DpiX();
        m_dPrintDpiY = target.DpiY();
        CViewMapping markMapping;
        CVertexList marks;
        double markSize = 0;
        const BOOL ready = CalcolaCXY_Stampa(&markMapping, &marks, &markSize);
        CCadObject* area = GetCurrentPrintArea();
        if (ready && area && area->GetPrintAreaData())
        {
            DrawPrintPage(target);
            if (area->GetPrintAreaData()->tileMarkers && pageCount > 1 && marks.GetSize() > 0)
                target.Overlay(
                    [&](QPainter& painter)
                    {
                        painter.setRenderHint(QPainter::Antialiasing, false);
                        painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
                        for (INT_PTR i = 0; i < marks.GetSize(); ++i)
                            DrawCutMark(painter, markMapping, marks.GetAt(i)->x, marks.GetAt(i)->y, markSize);
                    });
        }
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::DrawGVK_Stampa", e.what());
    }
    m_bPrinting = FALSE;
    m_bPrintPreview = FALSE;
}

void CViewCad::EstimateBands(int width, int height, int bitsPerPixel, int* bands, int* bandHeight)
{
    const double kilobytes = std::floor(static_cast<double>(width) * height * bitsPerPixel / 8000.0) + 1.0;
    *bands = std::max(1, static_cast<int>(std::ceil(kilobytes / kBandKilobytes)));
    *bandHeight = height / *bands + 1;
}

void CViewCad::DrawPrintPage(CPrintPageTarget& target)
{
    CCadDrawing* d = GetDrawing();
    if (!d)
        return;
    m_printStats = PrintPageStats();
    bool banding = !target.IsPreview() && !target.IsPlotter() && g_Opzioni.m_bBANDING_DISABLED == 0;
    const QSize size = m_bRasterOutput ? m_rasterPixelSize : target.Pixels();
    const int width = size.width(), height = size.height();
    if (width <= 0 || height <= 0)
        return;
    int bands = 1, bandHeight = height;
    EstimateBands(width, height, CadPrintHooks().screenDepth(), &bands, &bandHeight);
    QImage band;
    if (banding)
    {
        int failures = 0;
        while (true)
        {
            band = CadPrintHooks().makeImage(QSize(width, bandHeight), QImage::Format_RGB32);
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
        m_printStats.failures = failures;
    }
    if (!banding)
    {
        bands = 1;
        bandHeight = height;
    }
    m_printStats.banded = banding;
    m_printStats.bandHeight = bandHeight;

    // The page's content on a sink whose pixel rows start at the band's top.
    auto drawContent = [&](CDrawSink* sink)
    {
        if (m_bShowRaster && d->background.HasImage())
        {
            d->background.BuildBitmap(TRUE);
            const QImage& image = d->background.bitmapReady ? d->background.bitmap : d->background.image;
            const CRect r = m_printMapping.ToPixelRect(d->background.imageRect);
            if (!image.isNull() && r.Width() > 0 && r.Height() > 0)
            {
                m_printDC.target = sink;
                m_printDC.mapping = &m_printMapping;
                m_printDC.colorTable = &d->colorTable;
                m_printDC.BeginDraw();
                const int nx = std::max(1, r.Width() / 1000), ny = std::max(1, r.Height() / 1000);
                for (int j = 0; j < ny; ++j)
                    for (int i = 0; i < nx; ++i)
                    {
                        const int x0 = r.left + static_cast<int>(static_cast<long long>(r.Width()) * i / nx);
                        const int x1 =
                            r.left + static_cast<int>(static_cast<long long>(r.Width()) * (i + 1) / nx);
                        const int y0 = r.top + static_cast<int>(static_cast<long long>(r.Height()) * j / ny);
                        const int y1 =
                            r.top + static_cast<int>(static_cast<long long>(r.Height()) * (j + 1) / ny);
                        const QRect src(image.width() * i / nx, image.height() * j / ny,
                                        image.width() * (i + 1) / nx - image.width() * i / nx,
                                        image.height() * (j + 1) / ny - image.height() * j / ny);
                        if (src.width() > 0 && src.height() > 0)
                            sink->DrawImage(QRectF(x0, y0, x1 - x0, y1 - y0), image.copy(src));
                    }
                m_printDC.EndDraw();
                m_printDC.target = nullptr;
            }
        }
        if (d->GetCurves() && m_bShowObjects)
        {
            d->GetCurves()->SelectAll(FALSE, 0);
            m_printDC.target = sink;
            m_printDC.mapping = &m_printMapping;
            m_printDC.printing = 1;
            m_printDC.printPreview = m_bPrintPreview ? 1 : 0;
            m_printDC.forcedWidth = m_bLineWeights ? -1 : 0;
            m_printDC.backgroundColor = RGB(255, 255, 255);
            m_printDC.UpdateContrastColors();
            m_printDC.showPrintArea = 0;
            m_printDC.showPageTiles = 0;
            m_printDC.visibleArea = &m_rcPrintWindow;
            const COLORREF forced = m_printDC.forcedColor;
            if (m_pDocument)
            {
                CCadDrawingList& attached = m_pDocument->GetAttached();
                for (int i = 0; i < attached.GetSize(); ++i)
                    attached.GetAt(i)->Draw(&m_printDC);
            }
            m_printDC.forcedColor = forced;
            d->Draw(&m_printDC);
            m_printDC.target = nullptr;
        }
    };

    if (!banding)
    {
        m_printStats.passes = 1;
        target.DrawDirect(
            [&](CDrawSink* sink)
            {
                if (auto* p = dynamic_cast<CPainterSink*>(sink))
                    p->Painter().fillRect(QRect(0, 0, width, height), Qt::white);
                drawContent(sink);
            });
        return;
    }
    // Each band draws only the entities that reach it.
    const CRectD window = m_rcPrintWindow;
    for (int b = 0; b < bands; ++b)
    {
        const int top = b * bandHeight;
        if (top >= height)
            break;
        m_rcPrintWindow = BandWindow(window, m_printMapping, m_printDC, top, bandHeight, width);
        band.fill(Qt::white);
        {
            CPainterSink sink(&band);
            sink.Painter().setViewport(0, 0, width, bandHeight);
            sink.Painter().setWindow(0, top, width, bandHeight);
            drawContent(&sink);
        }
        target.PutBand(band, top);
        ++m_printStats.passes;
    }
    m_rcPrintWindow = window;
}

// ---- the job ----

BOOL CViewCad::PrintPages(QPrinter* printer, int from, int to)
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
        if (page > from)
            printer->newPage();
        CPrintPageTarget target = CPrintPageTarget::ForPainter(&painter, pixels, dpiX, dpiY);
        DrawGVK_Stampa(target, page, m_nPrintPageCount);
    }
    painter.end();
    Redraw(false);
    return TRUE;
}

CString CViewCad::ProposedPdfPath() const
{
    CString path = m_pDocument ? m_pDocument->GetPathName() : CString();
    if (path.IsEmpty())
    {
        CString title = m_pDocument ? m_pDocument->GetTitle() : CString();
        if (title.IsEmpty())
            title = "Drawing";
        title.Replace('/', '_');
        path = g_strDocumentsFolder + title;
    }
    const int dot = path.ReverseFind('.');
    if (dot > path.ReverseFind('/'))
        path = path.Left(dot);
    return path + ".pdf";
}

void CViewCad::OnFilePrint()
{
    try
    {
        CCadObject* area = VerifyCurrentPrintArea();
        CPrintAreaData* d = area ? area->GetPrintAreaData() : nullptr;
        if (!d)
            return;
        if (d->rasterOutput)
        {
            PrintToRasterFile();
            return;
        }
        if (!ImpostaStampante())
            return;
        QPrinter* printer = CadPrintHooks().printer();
        if (!printer)
        {
            AfxMessageBox(63890, MB_ICONERROR);
            return;
        }
        OnPreparePrinting();
        if (m_nPrintPageCount <= 0)
            return;
        const int count = m_nPrintPageCount;
        int from = 1, to = count;
        // A PDF file is proposed beside the drawing, or in the documents folder.
        if (printer->outputFormat() == QPrinter::PdfFormat && printer->outputFileName().isEmpty())
            printer->setOutputFileName(ProposedPdfPath().ToQString());
        if (!CadPrintHooks().printDialog(printer, count, &from, &to))
            return;
        m_nPrintPageCount = count;
        PrintPages(printer, from, to);
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::OnFilePrint", e.what());
    }
}

void CViewCad::OnFilePrintPreview()
{
    try
    {
        CCadObject* area = GetCurrentPrintArea();
        CPrintAreaData* d = area ? area->GetPrintAreaData() : nullptr;
        if (!d || d->rasterOutput || !ImpostaStampante())
            return;
        OnPreparePrinting();
        if (m_nPrintPageCount <= 0)
        {
            AfxMessageBox(61705);
            return;
        }
        m_pPreview.reset();
        m_pPreviewPages = std::make_unique<CCadPrintPages>(this, m_nPrintPageCount, m_printPageMM);
        m_pPreview = std::make_unique<CMultiPagePreviewView>(m_pPreviewPages.get());
        m_pPreview->setAttribute(Qt::WA_DeleteOnClose, false);
        m_pPreview->m_print = [this] { OnFilePrint(); };
        m_pPreview->m_close = [this]
        {
            if (m_pPreview)
                m_pPreview->hide();
            Redraw(false);
        };
        CadPrintHooks().showPreview(m_pPreview.get());
    }
    catch (const std::exception& e)
    {
        ReportViewException("CViewCad::OnFilePrintPreview", e.what());
    }
}
