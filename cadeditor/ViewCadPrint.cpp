// The CAD view: the print layout, the print job and its pages, the print preview.
#include "cadeditor/CadPrintHooks.h"
#include "cadeditor/CadPrintPages.h"
#include "cadeditor/CadViewHooks.h"
#include "cadeditor/DocCad.h"
#include "cadeditor/PrintBody.h"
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
// Two layouts are the same when their stored records are.
bool SameLayout(const CPrintAreaData& a, const CPrintAreaData& b)
{
    // Comparing what Write stores means that a field it leaves out doesn't count as a difference.
    auto bytes = [](const CPrintAreaData& d)
    {
        CMioMemFile f(1024);
        d.Write(f);
        std::vector<BYTE> out(static_cast<size_t>(f.GetLength()));
        // Writing leaves the position at the end, so without the rewind nothing would be read
        // back.
        f.SeekToBegin();
        if (!out.empty())
            f.Read(out.data(), static_cast<UINT>(out.size()));
        return out;
    };
    return bytes(a) == bytes(b);
}

} // namespace

// ---- the print area ----

CCadObject* CViewCad::GetCurrentPrintArea() const
{
    // An id alone is not enough: the object must still exist, not be erased and carry print data.
    // A stale id gives null, which sends VerifyCurrentPrintArea looking for another area.
    CCadDrawing* d = GetDrawing();
    if (!d || !d->GetCurves() || m_nCurrentPrintArea <= 0)
        return nullptr;
    CCadObject* o = d->GetCurves()->FindById(m_nCurrentPrintArea);
    return o && !o->IsErased() && o->GetPrintAreaData() ? o : nullptr;
}

// Keeps a valid current area, and otherwise lets the curves supply an id and adopts it. The caller
// can receive null and has to test for it.
CCadObject* CViewCad::VerifyCurrentPrintArea(bool markModified)
{
    if (CCadObject* area = GetCurrentPrintArea())
        return area;
    CCadDrawing* d = GetDrawing();
    if (!d || !d->GetCurves())
        return nullptr;
    bool added = false;
    // The callback reports that an area was added. It discards the open undo step, and the flag
    // lets the code below mark the drawing as modified only in that case.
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
    // The new id goes through the same tests as an old one before the curves are told that it is
    // current.
    m_nCurrentPrintArea = id;
    CCadObject* area = GetCurrentPrintArea();
    if (area)
        d->GetCurves()->SetCurrentPrintArea(area->id);
    return area;
}

// Lets the user edit the layout in place, then either records one undo step or discards it. TRUE
// means that the sheet was run, not that anything changed.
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
    // The area is saved for undo before the sheet opens, since the sheet writes straight into the
    // layout.
    d->BeginUndo(4);
    if (CUndoStep* step = d->GetCurrentStep())
        step->SaveObject(area, 0);
    int pick = 0;
    INT_PTR result = IDCANCEL;
    {
        // The pause object lives just for this block, so cursor drawing resumes before the results
        // are handled.
        CCursorDrawingPause pause;
        CStampaSheet sheet(area, &pick, d->GetCurves(), &m_dc, this);
        result = CadPrintHooks().runSheet(sheet);
    }
    // The data pointer is fetched again instead of reusing the one from before the sheet, which
    // had the area to work on.
    CPrintAreaData* now = area->GetPrintAreaData();
    if (now && result != IDOK)
        now->Copy(saved);
    // Comes after a possible restore, so the area is recalculated from the layout that is kept,
    // accepted or not.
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
    return GetHookPrinterPageMM(m_bPrinting != FALSE, width, height, landscape);
}

// Joins the extents of the attached drawings, updates the print area with them and divides the
// paper into printer pages. It also refreshes m_rcDrawingsExtents, m_printDC.viewArea and
// m_printPageMM, so a call changes the view's state.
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
            // A drawing without extents is left out, so it can't distort the union.
            if (e.IsRectNull())
                continue;
            // The first extents found replace the empty rectangle instead of being joined with it.
            if (m_rcDrawingsExtents.IsRectNull())
                m_rcDrawingsExtents = e;
            else
                m_rcDrawingsExtents.UnionRect(m_rcDrawingsExtents, e);
        }
    // Must be set before UpdatePrintArea, which receives this context.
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
    // Stays zero when there is no tiling, and the print and preview commands take zero as the sign
    // to stop.
    m_nPrintPageCount = 0;
    std::unique_ptr<CPrintTiling> tiling = MakePrintTiling();
    if (!tiling)
        return;
    // Multiplied as long long so that a large tiling can't overflow an int. A grid of 3 by 2 gives
    // 6 pages; 50000 by 50000 gives 2.5 billion, beyond INT_MAX, and falls back to 1.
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
    // Emptied before the layout, so a page without marks hands back an empty list and not the
    // marks of the page before.
    if (marks)
        marks->RemoveAll();
    if (markSize)
        *markSize = 0;
    const CPrintPageLayout layout =
        LayoutPrintPage(*d, *tiling, m_nCurrentPage, m_nPrintPageCount, m_dPrintDpiX, m_dPrintDpiY,
                        &m_printMapping, &m_printDC, &m_rcPrintClip, &m_rcPrintWindow);
    if (marks && !layout.marks.empty())
    {
        // The marks have a mapping of their own, separate from m_printMapping, and the caller must
        // draw them with this one.
        if (markMapping)
            *markMapping = layout.pageMapping;
        if (markSize)
            *markSize = layout.markSize;
        for (const VERTEX& v : layout.marks)
            marks->AddVertex(v.x, v.y, 0);
    }
    return TRUE;
}

void CViewCad::DrawCutMark(QPainter& painter, const CViewMapping& mapping, double x, double y, double size)
{
    // The size is half the length of an arm pair: with x = 10 and size = 5 the horizontal line
    // runs from 5 to 15, in the units of the mapping.
    painter.drawLine(mapping.ToPixelX(x - size), mapping.ToPixelY(y), mapping.ToPixelX(x + size),
                     mapping.ToPixelY(y));
    painter.drawLine(mapping.ToPixelX(x), mapping.ToPixelY(y - size), mapping.ToPixelX(x),
                     mapping.ToPixelY(y + size));
}

// Sets the page state, computes the layout, draws the content and lays the cut marks over it. The
// printer and the preview can share it because the target tells which of the two it is.
void CViewCad::DrawGVK_Stampa(CPrintPageTarget& target, int page, int pageCount)
{
    try
    {
        // Set before the layout, because MakePrintTiling passes it on when it asks for the page
        // size.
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
            // Marks serve to join several sheets, so a job of one page gets none. They are drawn
            // after the content and therefore lie on top.
            if (area->GetPrintAreaData()->tileMarkers && pageCount > 1 && marks.GetSize() > 0)
                target.Overlay(
                    [&](QPainter& painter)
                    {
                        painter.setRenderHint(QPainter::Antialiasing, false);
                        // A pen width of 0 is cosmetic in Qt: one pixel at any resolution.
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
    // Outside the try block, so the flags are also cleared after a reported exception and the view
    // doesn't go on as if it were printing.
    m_bPrinting = FALSE;
    m_bPrintPreview = FALSE;
}

void CViewCad::EstimateBands(int width, int height, int bitsPerPixel, int* bands, int* bandHeight)
{
    EstimatePrintBands(width, height, bitsPerPixel, bands, bandHeight);
}

void CViewCad::DrawPrintPage(CPrintPageTarget& target)
{
    CCadDrawing* d = GetDrawing();
    if (!d)
        return;
    // Cleared before the size test, so a page without size doesn't show the figures of the one
    // before.
    m_printStats = PrintPageStats();
    // Bands are used only on a printer that is no plotter, and only while the option leaves them
    // on; the preview is drawn without them.
    const bool banding = !target.IsPreview() && !target.IsPlotter() && g_Opzioni.m_bBANDING_DISABLED == 0;
    const QSize size = m_bRasterOutput ? m_rasterPixelSize : target.Pixels();
    if (size.width() <= 0 || size.height() <= 0)
        return;
    // The page's content on a sink whose pixel rows start at the band's top.
    auto drawContent = [&](CDrawSink* sink)
    {
        if (m_bShowRaster)
            DrawPrintBackgroundRaster(sink, m_printDC, m_printMapping, d->background, &d->colorTable, false);
        if (d->GetCurves() && m_bShowObjects)
        {
            // This acts on the drawing itself, so printing or previewing also clears the user's
            // selection.
            d->GetCurves()->SelectAll(FALSE, 0);
            m_printDC.target = sink;
            m_printDC.mapping = &m_printMapping;
            m_printDC.printing = 1;
            m_printDC.printPreview = m_bPrintPreview ? 1 : 0;
            m_printDC.forcedWidth = m_bLineWeights ? -1 : 0;
            // Paper is white whatever the screen background is. The contrast colours are updated
            // after this, so that they fit the new background.
            m_printDC.backgroundColor = RGB(255, 255, 255);
            m_printDC.UpdateContrastColors();
            m_printDC.showPrintArea = 0;
            m_printDC.showPageTiles = 0;
            m_printDC.visibleArea = &m_rcPrintWindow;
            // The attached drawings share this context and may change the forced colour. It is put
            // back before the view's own drawing, which comes last and so lies over them.
            const COLORREF forced = m_printDC.forcedColor;
            if (m_pDocument)
            {
                CCadDrawingList& attached = m_pDocument->GetAttached();
                for (int i = 0; i < attached.GetSize(); ++i)
                    attached.GetAt(i)->Draw(&m_printDC);
            }
            m_printDC.forcedColor = forced;
            d->Draw(&m_printDC);
            // The sink belongs to the caller, so the context doesn't keep a pointer to it between
            // calls.
            m_printDC.target = nullptr;
        }
    };

    const CPrintBandStats stats = DrawPrintPageBands(
        target, size, banding, CadPrintHooks().screenDepth(),
        [](QSize s) { return CadPrintHooks().makeImage(s, QImage::Format_RGB32); }, m_printMapping, m_printDC,
        &m_rcPrintWindow, drawContent);
    m_printStats.passes = stats.passes;
    m_printStats.bandHeight = stats.bandHeight;
    m_printStats.banded = stats.banded;
    m_printStats.failures = stats.failures;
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
        // The painter opens on a first page, so a break is needed just before the later ones:
        // pages 2 to 4 take two breaks. A break before the first would leave an empty sheet.
        if (page > from)
            printer->newPage();
        CPrintPageTarget target = CPrintPageTarget::ForPainter(&painter, pixels, dpiX, dpiY);
        // The count of the whole job is passed, not the length of the range, because the layout of
        // a page depends on the full tiling.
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
        // A slash in the title would be taken as a folder separator.
        title.Replace('/', '_');
        path = g_strDocumentsFolder + title;
    }
    const int dot = path.ReverseFind('.');
    // A dot counts as the start of an extension only after the last slash. "/jobs/plan.dwg"
    // becomes "/jobs/plan.pdf", while "/jobs.v2/plan" keeps its folder name and becomes
    // "/jobs.v2/plan.pdf".
    if (dot > path.ReverseFind('/'))
        path = path.Left(dot);
    return path + ".pdf";
}

// Finds or creates the print area, selects the printer, counts the pages, asks for the range and
// prints. The printer has to be selected before the count, since the tiling depends on its page
// size.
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
        // Kept in a local and put back after the dialog, since PrintPages reads the member and it
        // may have changed while the dialog was open.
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
        // Unlike printing, the preview doesn't create a missing print area; it just returns.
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
        // The old preview goes before its pages are replaced, because it holds a plain pointer to
        // them.
        m_pPreview.reset();
        m_pPreviewPages = std::make_unique<CCadPrintPages>(this, m_nPrintPageCount, m_printPageMM);
        m_pPreview = std::make_unique<CMultiPagePreviewView>(m_pPreviewPages.get());
        // The unique_ptr owns the widget. If Qt deleted it on close as well, it would be freed
        // twice.
        m_pPreview->setAttribute(Qt::WA_DeleteOnClose, false);
        m_pPreview->m_print = [this] { OnFilePrint(); };
        // Closing just hides the window: this runs as a callback of the preview, and destroying it
        // here would remove the object still in use. It stays until the next preview replaces it.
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
