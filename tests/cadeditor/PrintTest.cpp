// The CAD view's printing: the print area, the page tiling and order, cut marks, rotation
// and clipping, bands, printing to PDF, the preview's pages and raster files.
#include "CadEditorTestSupport.h"
#include "cadeditor/CadPrintHooks.h"
#include "cadeditor/CadPrintPages.h"
#include "cadeditor/PrintPageTarget.h"
#include "controls/PrintSeams.h"
#include "controls/RasterFormats.h"
#include "controls/StampaSheet.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/PrintArea.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <numbers>
#include <random>

namespace
{
// Runs the view's printing against a PDF printer, with hooks in place of the dialogs, the preview
// window and typed commands. MakeView fixes the print area; a test then asks for one page's
// geometry with CalcolaCXY_Stampa, draws a page into an image with DrawGVK_Stampa, or runs a whole
// job or preview through the command handlers. The hooks, the file chooser and the banding option
// live outside the fixture, so the destructor must put them back or they would reach into the next
// test.
class PrintTest : public CadEditorTest
{
protected:
    PrintTest()
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(dir.file("job.pdf")));
        // At 72 dpi an A4 page measures 595 x 842 pixels, the numbers that the clip and band tests
        // use.
        printer.setResolution(72);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        // Puts the origin at the paper's corner, so a page covers the full 210 x 297 mm and not
        // just a printable part.
        printer.setFullPage(true);
        CCadPrintHooks& h = CadPrintHooks();
        h.printer = [this] { return &printer; };
        // Stands in for the print dialog: it records how many pages were offered, chooses the
        // whole range and answers as printAnswer says, false meaning cancel.
        h.printDialog = [this](QPrinter*, int count, int* from, int* to)
        {
            dialogPages = count;
            *from = 1;
            *to = count;
            return printAnswer;
        };
        // Command words are collected and not run, so a test can see that the user was sent to the
        // layout.
        h.typeCommand = [this](CViewCad*, const CString& word) { typed.push_back(word.GetString()); };
        // Counts the preview without showing its window; the screenshot test replaces this hook to
        // get a real one.
        h.showPreview = [this](CMultiPagePreviewView*) { ++previews; };
        h.screenDepth = [] { return 32; };
        PrintSeams().selectPrinter = [this](const CPrinterSettingsRecord&, BOOL) { return printerReady; };
        // Saved before it is changed, since the option is global. Tests start with banding on and
        // may set the option freely.
        m_savedBanding = g_Opzioni.m_bBANDING_DISABLED;
        g_Opzioni.m_bBANDING_DISABLED = 0;
    }
    ~PrintTest() override
    {
        if (view)
            view->m_pPreview.reset();
        // The hooks capture this fixture, so they must not outlive it.
        ResetCadPrintHooks();
        PrintSeams().selectPrinter = {};
        // Cleared here for RasterTest as well, whose chooser also captures the fixture.
        CRasterFormats::s_chooser = nullptr;
        g_Opzioni.m_bBANDING_DISABLED = m_savedBanding;
    }

    // A view over the lines whose print area is a fixed rectangle of paper millimetres.
    CViewCad* MakeView(const std::vector<std::array<double, 4>>& lines, double width, double height,
                       double cx = 0, double cy = 0)
    {
        frame = Show(DocumentWithLines(lines));
        view = frame->GetView();
        area = view->VerifyCurrentPrintArea();
        EXPECT_NE(area, nullptr);
        data = area ? area->GetPrintAreaData() : nullptr;
        // An EXPECT does not stop the test, so a missing area is guarded against here; tests that
        // go on to use data rely on it being found.
        if (data)
        {
            data->fitExtents = 0;
            data->paperWidth = width;
            data->paperHeight = height;
            data->centre.x = cx;
            data->centre.y = cy;
            // At scale 1 a drawing unit is a paper millimetre, so an area 400 wide covers 400
            // units of the drawing.
            data->scale = data->paperScale = 1.0;
            data->centred = 0;
            data->leftMargin = data->bottomMargin = 0;
            // Neighbouring A4 pages share 10 mm, so they advance by 200 mm across and 287 mm up.
            data->overlapX = data->overlapY = 10;
            // Comes after the fields are set, so that the area object is updated from the new
            // values.
            area->UpdatePrintArea(view->GetDrawing()->GetCurves(), nullptr);
        }
        // Drops anything reported during the setup, so the message checks see only what the test
        // itself causes.
        messages.clear();
        return view;
    }

    // The page window of the current page: the print window less its 5 percent.
    CRectD PageWindow() const
    {
        CRectD r = view->m_rcPrintWindow;
        // The print window is 1.1 times the page in both directions: a page 210 wide has a window
        // 231 wide, with 10.5 more on either side.
        const double w = r.Width() / 1.1, h = r.Height() / 1.1;
        // A copy is needed because the centre is computed from both edges while r is being
        // overwritten.
        const CRectD c = r;
        r.left = (c.left + c.right) / 2 - w / 2;
        r.right = r.left + w;
        r.bottom = (c.bottom + c.top) / 2 - h / 2;
        r.top = r.bottom + h;
        return r;
    }

    // Dark pixels of the image inside the rectangle.
    static int Dark(const QImage& image, QRect r)
    {
        int n = 0;
        // Clipped first, so a probe that hangs over the edge never reads a pixel outside the
        // image; a rectangle wholly outside counts 0.
        r = r.intersected(image.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return n;
    }

    TempDir dir;
    QPrinter printer{QPrinter::HighResolution};
    bool printAnswer = true;
    BOOL printerReady = TRUE;
    // Remains 0 as long as the dialog has not come up, which is how a test knows that printing
    // stopped before it.
    int dialogPages = 0;
    int previews = 0;
    std::vector<std::string> typed;
    CChildFrameCad* frame = nullptr;
    CViewCad* view = nullptr;
    CCadObject* area = nullptr;
    CPrintAreaData* data = nullptr;

private:
    int m_savedBanding = 0;
};

// ---- print area and printer ----

TEST_F(PrintTest, PrintingWithoutAPrintAreaAddsOneAndMarksTheDrawingModified)
{
    frame = Show(DocumentWithLines({{0, 0, 100, 100}}));
    view = frame->GetView();
    CGVKCurves* curves = view->GetDrawing()->GetCurves();
    // Marks the existing print areas as erased, so that the command finds none it can use.
    for (CCadObject* o : *curves)
        if (o->GetPrintAreaData())
            o->erased = 1;
    view->m_nCurrentPrintArea = 0;
    // Cleared so that the flag can only come from the print command below.
    view->GetDocument()->SetModifiedFlag(FALSE);
    const int before = view->GetDrawing()->modifiedCount;
    // The dialog is cancelled, which shows that adding the area alone modifies the document,
    // without a job being printed.
    printAnswer = false;

    view->OnFilePrint();

    CCadObject* added = view->GetCurrentPrintArea();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->erased, 0);
    EXPECT_TRUE(added->IsCurrentPrintArea());
    EXPECT_TRUE(view->GetDocument()->IsModified());
    EXPECT_GT(view->GetDrawing()->modifiedCount, before);
    EXPECT_GT(dialogPages, 0) << "the print dialog came up for the new area";
    CCmdUI ui;
    ui.id = ID_CAD_PRINT;
    ASSERT_TRUE(view->OnUpdateCommand(&ui));
    EXPECT_TRUE(ui.enabled);
}

TEST_F(PrintTest, APrinterThatCannotBeSelectedSendsTheUserToLayout)
{
    MakeView({{0, 0, 100, 100}}, 100, 100);
    data->printerSettings.SetDeviceName("Plotter 9");
    // Both commands must give up here: neither the dialog nor the preview comes up, and each
    // leaves one message and one LAYOUT command.
    printerReady = FALSE;
    view->OnFilePrint();
    view->OnFilePrintPreview();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0],
              "Impossible to activate the printer\n'Plotter 9'\n\nSelect a valid printer then retry.");
    EXPECT_EQ(typed, (std::vector<std::string>{"LAYOUT", "LAYOUT"}));
    EXPECT_EQ(dialogPages, 0);
    EXPECT_EQ(view->GetPrintPreview(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(printer.outputFileName()));
}

TEST_F(PrintTest, WithoutAPrinterDeviceThePageIsTheFallbackAndTheUserIsTold)
{
    MakeView({{0, 0, 100, 100}}, 250, 150);
    // Overrides the fixture's printer for this test; the destructor resets it.
    CadPrintHooks().printer = [] { return static_cast<QPrinter*>(nullptr); };
    std::unique_ptr<CPrintTiling> tiling = view->MakePrintTiling();
    ASSERT_NE(tiling, nullptr);
    EXPECT_EQ(messages, (std::vector<std::string>{"Print driver problem"}));
    EXPECT_DOUBLE_EQ(tiling->GetPageWidth(), 100.0);
    EXPECT_DOUBLE_EQ(tiling->GetPageHeight(), 100.0);
    // Pages of 100 with a 10 mm overlap advance by 90. Two would cover 190 of the 250 wide area,
    // so three are needed; two are enough for the height of 150.
    EXPECT_EQ(tiling->GetPagesX(), 3);
    EXPECT_EQ(tiling->GetPagesY(), 2);
    // The preview tells it once, not again for each page it draws.
    messages.clear();
    view->OnFilePrintPreview();
    ASSERT_NE(view->GetPrintPreview(), nullptr);
    EXPECT_EQ(view->m_pPreviewPages->GetMaxPage(), 6);
    EXPECT_EQ(view->m_pPreviewPages->GetPageSizeMM(1), QSizeF(100, 100));
    for (int page = 1; page <= 6; ++page)
        EXPECT_FALSE(
            static_cast<CCadPrintPages*>(view->m_pPreviewPages.get())->RenderPage(page, 50, 50).isNull());
    // Six pages were drawn and a single message came from the preview command.
    EXPECT_EQ(messages, (std::vector<std::string>{"Print driver problem"}));
}

// A cancelled layout sheet leaves the area as it was, although the pages write it at once.
TEST_F(PrintTest, LayoutSheetKeepsWhatOkTakesAndPutsBackWhatCancelDrops)
{
    MakeView({{0, 0, 100, 100}}, 200, 100);
    // Cancel runs first, so it has the original 200 and 0 to put back; OK then keeps the changed
    // values.
    for (const INT_PTR answer : {IDCANCEL, IDOK})
    {
        // Plays the user: it edits the area's data through the sheet's context, as the pages do,
        // and then closes the sheet with the answer under test.
        CadPrintHooks().runSheet = [&](CStampaSheet& sheet)
        {
            sheet.Context().Data()->paperWidth = 321;
            sheet.Context().Data()->rotation = 0.25;
            return answer;
        };
        EXPECT_TRUE(view->PrintLayoutDialog());
        // Fetched again after the dialog, so the checks read the current area's record and not a
        // pointer taken before the sheet ran.
        data = view->GetCurrentPrintArea()->GetPrintAreaData();
        EXPECT_DOUBLE_EQ(data->paperWidth, answer == IDOK ? 321 : 200) << answer;
        EXPECT_DOUBLE_EQ(data->rotation, answer == IDOK ? 0.25 : 0) << answer;
    }
}

// ---- pages ----

TEST_F(PrintTest, PagesAreNumberedFromTheTopRowOrFromTheBottomRow)
{
    // A4 portrait pages with 10 mm overlaps: steps of 200 x 287, 2 across and 3 down.
    MakeView({{0, 0, 400, 800}}, 400, 800, 200, 400);
    // Sets the page count that the page geometry below depends on. Two pages cover 410 of 400
    // across; three cover 871 of 800 up, where two would reach only 584.
    view->OnPreparePrinting();
    ASSERT_EQ(view->m_nPrintPageCount, 6);
    struct Case
    {
        BYTE topFirst;
        int page;
        int column;
        int row; // from the bottom
    } cases[] = {{1, 1, 0, 2}, {1, 2, 1, 2}, {1, 3, 0, 1}, {1, 6, 1, 0},
                 {0, 1, 0, 0}, {0, 2, 1, 0}, {0, 5, 0, 2}, {0, 6, 1, 2}};
    for (const Case& c : cases)
    {
        // Takes effect at the next CalcolaCXY_Stampa without preparing the job again. Page 6 has
        // index 5, so column 5 % 2 = 1 and row 5 / 2 = 2, counted from the top or from the bottom;
        // from the top that is row 0 above the bottom.
        data->firstCellTopLeft = c.topFirst;
        view->m_nCurrentPage = c.page;
        ASSERT_TRUE(view->CalcolaCXY_Stampa(nullptr, nullptr, nullptr));
        const CRectD page = PageWindow();
        // The area is 400 wide and centred on x = 200, so column 0 starts at x = 0 and column 1 at
        // 200.
        EXPECT_NEAR(page.left, c.column * 200.0, 1e-6) << int(c.topFirst) << " page " << c.page;
        EXPECT_NEAR(page.bottom, c.row * 287.0, 1e-6) << int(c.topFirst) << " page " << c.page;
        EXPECT_NEAR(page.Width(), 210.0, 1e-6);
        EXPECT_NEAR(page.Height(), 297.0, 1e-6);
    }
}

TEST_F(PrintTest, CutMarksSitHalfAnOverlapInsideTheCornersThatTouchOtherPages)
{
    MakeView({{0, 0, 400, 800}}, 400, 800, 200, 400);
    data->overlapX = 10;
    // Rows now advance by 297 - 20 = 277. The top row of three starts at 2 * 277 = 554 and ends at
    // 851, the numbers in the first case.
    data->overlapY = 20;
    struct Case
    {
        int pages;
        int page;
        std::vector<std::pair<double, double>> marks;
    } cases[] = {
        // Page 1 at the top-left: its upper-left corner is an outer corner.
        {6, 1, {{0 + 5, 554 + 10}, {210 - 5, 554 + 10}, {210 - 5, 851 - 10}}},
        // Page 6 at the bottom-right: no mark at its lower-right corner.
        {6, 6, {{200 + 5, 10}, {200 + 5, 297 - 10}, {410 - 5, 297 - 10}}},
        // A one-page job has none.
        {1, 1, {}},
    };
    data->overlapY = 20;
    for (const Case& c : cases)
    {
        // Set by hand, so the one-page case can be tried on the same area without a new layout.
        view->m_nPrintPageCount = c.pages;
        view->m_nCurrentPage = c.page;
        CViewMapping markMapping;
        CVertexList marks;
        // Starts at an impossible size, so the one-page case shows that 0 is really written when
        // there are no marks.
        double size = -1;
        ASSERT_TRUE(view->CalcolaCXY_Stampa(&markMapping, &marks, &size));
        // Stops on a wrong count, since the loop below indexes the marks. They are compared in
        // order, so the sequence is checked along with the places.
        ASSERT_EQ(marks.GetSize(), static_cast<INT_PTR>(c.marks.size())) << c.pages << " / " << c.page;
        for (size_t i = 0; i < c.marks.size(); ++i)
        {
            EXPECT_NEAR(marks[static_cast<INT_PTR>(i)]->x, c.marks[i].first, 1e-6) << c.page << " #" << i;
            EXPECT_NEAR(marks[static_cast<INT_PTR>(i)]->y, c.marks[i].second, 1e-6) << c.page << " #" << i;
        }
        EXPECT_DOUBLE_EQ(size, c.marks.empty() ? 0.0 : 10.0) << "the larger of the half overlaps";
    }
}

TEST_F(PrintTest, TheClipIsTheAreaOnlyOutsideExtentsModeWithClippingOn)
{
    // A 100 x 100 area on one A4 page: 72 dpi, the area's 283 pixels inside the page's 595.
    MakeView({{0, 0, 100, 100}}, 100, 100, 50, 50);
    // The whole A4 page at 72 dpi, the clip expected when the area does not limit the drawing.
    const CRect page(0, 0, 595, 842);
    struct Case
    {
        BYTE extents;
        BYTE clip;
        bool toArea;
    } cases[] = {{0, 1, true}, {0, 0, false}, {1, 1, false}};
    for (const Case& c : cases)
    {
        data->fitExtents = c.extents;
        data->clip = c.clip;
        // Size and centre are set again for every case, so no case depends on values left by the
        // one before.
        data->paperWidth = data->paperHeight = 100;
        data->centre.x = data->centre.y = 50;
        view->m_nCurrentPage = 1;
        view->m_nPrintPageCount = 1;
        // A print job is not running here, so the resolution has to be supplied before the
        // geometry is computed.
        view->m_dPrintDpiX = view->m_dPrintDpiY = 72;
        ASSERT_TRUE(view->CalcolaCXY_Stampa(nullptr, nullptr, nullptr));
        // The device holds a pointer to the view's own rectangle, so the clip is valid only as
        // long as the view is, and it changes with the next page.
        ASSERT_EQ(view->m_printDC.clipRect, &view->m_rcPrintClip);
        const CRect clip = view->m_rcPrintClip;
        if (c.toArea)
        {
            // 100 mm at 72 dpi is 100 / 25.4 * 72 = 283.5 pixels; the tolerance of 1 leaves room
            // for rounding either way.
            EXPECT_NEAR(clip.Width(), 283, 1);
            EXPECT_NEAR(clip.Height(), 283, 1);
        }
        else
            EXPECT_EQ(clip, page) << int(c.extents) << int(c.clip);
    }
}

TEST_F(PrintTest, AnAreaTurnsBackAboutItsCentreOnlyAboveTheAngleThreshold)
{
    MakeView({{0, 0, 100, 100}}, 100, 60, 50, 50);
    view->m_dPrintDpiX = view->m_dPrintDpiY = 72;
    // Two angles well above the threshold and two below it, with both signs, so a comparison that
    // forgot the absolute value would fail.
    for (const double angle : {0.5, -0.5, 1e-8, -1e-8})
    {
        data->rotation = angle;
        view->m_nCurrentPage = 1;
        view->m_nPrintPageCount = 1;
        ASSERT_TRUE(view->CalcolaCXY_Stampa(nullptr, nullptr, nullptr));
        const bool rotated = std::fabs(angle) > 1e-7;
        EXPECT_EQ(view->m_printDC.viewRotated, rotated ? 1 : 0) << angle;
        // The page window (A4 from the area's lower-left corner) turned with the area.
        const double c = std::cos(angle), s = std::sin(angle);
        // The area is 60 high around y = 50, so its lower-left corner, and the page's, is (0, 20);
        // the page then reaches to (210, 317).
        const double xs[4] = {0, 210, 210, 0}, ys[4] = {20, 20, 317, 317};
        for (int i = 0; i < 4 && rotated; ++i)
        {
            const double x = 50 + (xs[i] - 50) * c - (ys[i] - 50) * s;
            const double y = 50 + (xs[i] - 50) * s + (ys[i] - 50) * c;
            // The window has level sides, so it must grow to hold the turned page. Without that,
            // lines near the page's corners could be left out.
            EXPECT_TRUE(view->m_rcPrintWindow.PtInRect(x, y)) << angle << " corner " << i;
        }
        if (rotated)
        {
            EXPECT_DOUBLE_EQ(view->m_printDC.viewAngle, angle);
            // The centre lies 50 mm from the page's left edge: 50 / 25.4 * 72 = 141.7, rounded to
            // 142.
            EXPECT_EQ(view->m_printDC.viewCenterX, 142) << "the area's centre on the page";
        }
    }
}

// ---- bands ----

TEST_F(PrintTest, BandsComeFromTheEstimatedBitmapSize)
{
    struct Case
    {
        int width, height, bits;
        int bands, bandHeight;
    } cases[] = {
        {100, 100, 32, 1, 101},
        {9933, 14043, 32, 12, 1171}, // A0 at 300 dpi
        {19866, 28086, 32, 45, 625}, // A0 at 600 dpi
        {19866, 28086, 24, 34, 827},
    };
    for (const Case& c : cases)
    {
        int bands = 0, height = 0;
        // The height is the whole-number quotient plus one: 14043 / 12 gives 1170, so 1171. The
        // extra row makes the bands cover the page, 12 * 1171 = 14052. In these cases a band stays
        // below 50 million bytes.
        CViewCad::EstimateBands(c.width, c.height, c.bits, &bands, &height);
        EXPECT_EQ(bands, c.bands) << c.width << " x " << c.height;
        EXPECT_EQ(height, c.bandHeight) << c.width << " x " << c.height;
    }
}

TEST_F(PrintTest, APageIsDrawnInOnePassWithoutBandingOrInThePreviewAndInHalvedBandsAfterFailures)
{
    MakeView({{0, 0, 100, 100}}, 100, 100, 50, 50);
    struct Case
    {
        // The option and the preview flag each turn banding off; the remaining cases leave it on
        // and make the band bitmaps hard to get.
        int bandingDisabled;
        bool preview;
        int tallestBand; // bands above it cannot be had; 0 none at all
        int passes;
        bool banded;
        int failures;
    } cases[] = {
        {0, false, 100000, 1, true, 0}, {1, false, 100000, 1, false, 0},
        {0, true, 100000, 1, false, 0}, {0, false, 250, 4, true, 2}, // 843 -> 422 -> 211 pixel bands
        {0, false, 0, 1, false, 7},                                  // down to 7 pixels, then drawn directly
    };
    for (const Case& c : cases)
    {
        g_Opzioni.m_bBANDING_DISABLED = c.bandingDisabled;
        // Plays a shortage of memory: a null image is returned for any band taller than the case
        // allows, which makes the drawing halve the band and try again.
        CadPrintHooks().makeImage = [&](QSize size, QImage::Format format)
        { return size.height() <= c.tallestBand ? QImage(size, format) : QImage(); };
        QImage page(595, 842, QImage::Format_RGB32);
        // This grey is neither white nor below the dark limit of 128, so a part of the page that
        // was not painted fails the white check without being counted as line.
        page.fill(Qt::gray);
        CPrintPageTarget target = CPrintPageTarget::ForImage(&page, 72, 72, c.preview);
        view->DrawGVK_Stampa(target, 1, 1);
        // With bands of 211 pixels the 842 rows need four passes. When no band can be had, the
        // page is still drawn, in one direct pass, and does not count as banded.
        EXPECT_EQ(view->m_printStats.passes, c.passes) << c.tallestBand;
        EXPECT_EQ(view->m_printStats.banded, c.banded) << c.tallestBand;
        EXPECT_EQ(view->m_printStats.failures, c.failures) << c.tallestBand;
        // Every way draws the whole page: white paper and the diagonal.
        EXPECT_EQ(qGray(page.pixel(590, 10)), 255) << c.tallestBand;
        // The area's diagonal fills the lower-left 283 x 283 pixels, a dark pixel or so in each
        // row; more than 250 shows that no band of it is missing.
        EXPECT_GT(Dark(page, QRect(0, 560, 290, 283)), 250) << c.tallestBand;
    }
}

// Bands draw only what reaches them: the page comes out as in one pass, turned or not.
TEST_F(PrintTest, BandsGiveThePixelsOfOnePass)
{
    std::vector<std::array<double, 4>> lines;
    std::mt19937 rng(5);
    // Lines may start up to 20 outside the 200 x 200 area and run 60 further, so some only pass
    // through a band or miss the area altogether.
    std::uniform_real_distribution<double> at(-20, 220), step(-60, 60);
    for (int i = 0; i < 300; ++i)
    {
        const double x = at(rng), y = at(rng);
        lines.push_back({x, y, x + step(rng), y + step(rng)});
    }
    // A long diagonal on top of the random lines, so that bands up the full height of the area
    // have something in common to draw.
    lines.push_back({0, 0, 200, 200});
    MakeView(lines, 200, 200, 100, 100);
    for (const double angle : {0.0, 0.4})
    {
        data->rotation = angle;
        QImage pages[2];
        // The option's value is also the index: pages[0] is drawn in bands and pages[1] in one
        // pass.
        for (int disabled : {0, 1})
        {
            g_Opzioni.m_bBANDING_DISABLED = disabled;
            // Halving from 843 takes four steps before a band fits under 60 pixels, so the page is
            // cut into many bands and has many edges at which a line could get lost.
            CadPrintHooks().makeImage = [](QSize size, QImage::Format format)
            { return size.height() <= 60 ? QImage(size, format) : QImage(); };
            QImage& page = pages[disabled];
            page = QImage(595, 842, QImage::Format_RGB32);
            page.fill(Qt::gray);
            CPrintPageTarget target = CPrintPageTarget::ForImage(&page, 72, 72, false);
            view->DrawGVK_Stampa(target, 1, 1);
            EXPECT_EQ(view->m_printStats.banded, disabled == 0) << angle;
        }
        EXPECT_GT(view->m_printStats.passes, 0);
        // A line cut at a band's edge may step a pixel aside; nothing may be missing.
        auto darkNear = [](const QImage& image, int x, int y)
        { return Dark(image, QRect(x - 1, y - 1, 3, 3)) > 0; };
        int dark = 0, lonely = 0;
        for (int y = 0; y < 842; ++y)
            for (int x = 0; x < 595; ++x)
            {
                const bool a = qGray(pages[0].pixel(x, y)) < 128, b = qGray(pages[1].pixel(x, y)) < 128;
                dark += b ? 1 : 0;
                // Checked in both directions: a dark pixel of the banded page with nothing near it
                // in the other is a stray, and the reverse is a gap.
                lonely += (a && !darkNear(pages[1], x, y)) || (b && !darkNear(pages[0], x, y)) ? 1 : 0;
            }
        // Two blank pages would agree perfectly, so a minimum of drawn pixels is required as well.
        EXPECT_GT(dark, 5000) << angle;
        EXPECT_EQ(lonely, 0) << angle;
    }
}

// ---- printing and preview ----

TEST_F(PrintTest, APrintJobWritesEveryPageToThePrinterInBandsOrInOnePiece)
{
    MakeView({{0, 0, 400, 800}, {0, 800, 400, 0}}, 400, 800, 200, 400);
    for (const int disabled : {0, 1})
    {
        g_Opzioni.m_bBANDING_DISABLED = disabled;
        // A file of its own for each mode, so the second check cannot read what the first job
        // wrote.
        const QString path = QString::fromStdString(dir.file("job" + std::to_string(disabled) + ".pdf"));
        printer.setOutputFileName(path);
        view->OnFilePrint();
        EXPECT_EQ(dialogPages, 6);
        // The streamed text is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(messages.empty()) << messages.front();
        EXPECT_EQ(view->m_printStats.banded, disabled == 0);
        QFile pdf(path);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << disabled;
        // Latin-1 maps every byte to one character, so the binary parts of the PDF pass through
        // and the names can be searched as text.
        const QString text = QString::fromLatin1(pdf.readAll());
        // The character after Page must not be an s, which leaves out the /Pages nodes of the page
        // tree.
        EXPECT_EQ(text.count(QRegularExpression("/Type\\s*/Page[^s]")), 6) << disabled;
        // Bands go as images, the one piece as lines.
        EXPECT_EQ(text.contains("/Subtype /Image"), disabled == 0) << disabled;
    }
}

TEST_F(PrintTest, ThePreviewShowsThePagesOfTheJob)
{
    MakeView({{0, 0, 400, 800}, {0, 800, 400, 0}}, 400, 800, 200, 400);
    view->OnFilePrintPreview();
    ASSERT_NE(view->GetPrintPreview(), nullptr);
    EXPECT_EQ(previews, 1);
    // RenderPage is called on the concrete class, so the cast also checks that the preview got the
    // CAD view's own pages.
    auto* pages = dynamic_cast<CCadPrintPages*>(view->m_pPreviewPages.get());
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->GetMaxPage(), 6);
    EXPECT_NEAR(pages->GetPageSizeMM(1).width(), 210, 0.5);
    // The last page holds the bottom-right part: the lower end of the line to (400, 0).
    const QImage last = pages->RenderPage(6, 25.4, 25.4);
    // At 25.4 dpi a pixel is a millimetre, which lets the rectangles below be read as paper
    // positions from the top-left.
    ASSERT_EQ(last.size(), QSize(210, 297));
    // Page 6 starts at x = 200, so the line's end at (400, 0) falls at pixel 200 on the bottom
    // edge, inside this square.
    EXPECT_GT(Dark(last, QRect(190, 277, 20, 20)), 5);
    // This square covers x 215 to 255 and y 242 to 282 of the drawing. The falling line is still
    // at y = 800 - 2 * 255 = 290 at its right side, so it stays clear.
    EXPECT_EQ(Dark(last, QRect(15, 15, 40, 40)), 0);
    // Its upper-left corner touches page 5: a dotted cut mark 5 mm inside it.
    EXPECT_GT(Dark(last, QRect(0, 0, 12, 12)), 4);
    // The upper limit tells a dotted mark from a solid one.
    EXPECT_LT(Dark(last, QRect(0, 0, 12, 12)), 21);

    // A raster area is not previewed.
    view->m_pPreview.reset();
    // The earlier preview is already gone, so a null result below means that no new one was made.
    data->rasterOutput = 1;
    view->OnFilePrintPreview();
    EXPECT_EQ(view->GetPrintPreview(), nullptr);
}

// ---- raster files ----

class RasterTest : public PrintTest
{
protected:
    // The area set to print into a raster file chosen as path.
    void MakeRasterView(const std::string& path, short mode = 3)
    {
        MakeView({{-50, -25, 50, 25}, {-50, 25, 50, -25}}, 100, 50);
        data->rasterOutput = 1;
        // With a 10 mm margin on each side the image is 120 x 70 mm: 120 / 25.4 * 150 = 708.7 and
        // 70 / 25.4 * 150 = 413.4, giving 709 x 413.
        data->rasterDpi = 150;
        data->rasterMarginX = data->rasterMarginY = 10;
        data->rasterColors = mode;
        data->rasterFileType = "png";
        // Differs from the path the chooser returns, so a job that ignored the choice would not
        // produce the file the tests look for.
        data->rasterFileName = "first.png";
        // Answers the file dialog with the given path and records the pattern and prompt flag it
        // was called with. Returning true means that a file was chosen.
        CRasterFormats::s_chooser =
            [this, path](CString& chosen, const CString&, const CString& ext, bool prompt)
        {
            chooserExtension = ext.GetString();
            chooserPrompt = prompt;
            chosen = path.c_str();
            return true;
        };
    }
    std::string chooserExtension;
    bool chooserPrompt = false;
};

TEST_F(RasterTest, TheImageIsTheAreaAtItsResolutionWithTheMargins)
{
    MakeRasterView(dir.file("out.png"));
    int w = 0, h = 0;
    // Works before anything is printed, so the size can be known without creating the bitmap.
    ASSERT_TRUE(view->CalcRasterPage(&w, &h));
    EXPECT_EQ(w, 709);
    EXPECT_EQ(h, 413);
    view->OnFilePrint();
    EXPECT_EQ(chooserExtension, "*.png");
    EXPECT_TRUE(chooserPrompt);
    QImageReader reader(QString::fromStdString(dir.file("out.png")));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(709, 413));
    // Qt keeps the resolution in dots per metre; times 0.0254 it is dpi, and the rounding to whole
    // dots needs the tolerance.
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 150, 0.5);
    // The diagonals cross at the centre; the margins stay white.
    EXPECT_GT(Dark(image, QRect(349, 201, 10, 10)), 5);
    // The margin is 59 pixels high, so the first 50 rows lie wholly in it.
    EXPECT_EQ(Dark(image, QRect(0, 0, 709, 50)), 0);
}

TEST_F(RasterTest, TheFileTypeFollowsTheExtensionInAnyCase)
{
    struct Case
    {
        const char* name;
        const char* format; // what the reader recognises; null when nothing is written
    } cases[] = {{"a.tif", "tiff"},   {"b.TIF", "tiff"}, {"c.Gif", "gif"},   {"d.bmp", "bmp"},
                 {"e.PCX", nullptr},  {"f.png", "png"},  {"g.tga", nullptr}, {"h.JPG", "jpeg"},
                 {"i.jpeg", nullptr}, {"j.txt", nullptr}};
    for (const Case& c : cases)
    {
        const std::string path = dir.file(c.name);
        MakeRasterView(path);
        view->OnFilePrint();
        // Lowered only for this check; the path handed to the program keeps its case, as in b.TIF.
        const QString ext = QFileInfo(QString::fromStdString(path)).suffix().toLower();
        // The extension jpg is accepted but jpeg is not, although both commonly name the same
        // format.
        const bool known = ext != "jpeg" && ext != "txt";
        if (known)
        {
            EXPECT_TRUE(messages.empty()) << c.name;
            const std::string bytes = ReadWholeFile(path);
            EXPECT_GT(bytes.size(), 100u) << c.name;
            // PCX and TGA files are written too, but have no reader format in the table; they are
            // checked by their size alone, and PCX by its first byte.
            if (c.format)
            {
                QImageReader reader(QString::fromStdString(path));
                EXPECT_EQ(reader.format().toStdString(), c.format) << c.name;
                EXPECT_EQ(reader.size(), QSize(709, 413)) << c.name;
            }
            if (ext == "pcx")
            {
                EXPECT_EQ(bytes[0], '\x0a') << "the PCX maker byte";
            }
        }
        else
        {
            // A refused type is reported with the full path. The text is compared exactly,
            // including the two spaces before the line break.
            EXPECT_EQ(messages, (std::vector<std::string>{"Cannot write file  \n" + path})) << c.name;
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path))) << c.name;
        }
        frames.clear();
    }
}

TEST_F(RasterTest, EachColourModeHasItsDepthAndItsAdviceWhenTooLarge)
{
    struct Case
    {
        short mode;
        QImage::Format written;
        const char* advice;
    } cases[] = {
        {0, QImage::Format_Mono, "Test KO!\n\nTry to :\n- Decrease the scale\n- Lower DPI\n"},
        {1, QImage::Format_Grayscale8,
         "Test KO!\n\nTry to :\n- Decrease the scale\n- Lower DPI\n- Select Black/White"},
        {2, QImage::Format_Indexed8,
         "Test KO!\n\nTry to :\n- Decrease the scale\n- Lower DPI\n- Select Black/White"},
        {3, QImage::Format_RGB888,
         "Test KO!\n\nTry to :\n- Decrease the scale\n- Lower DPI\n- Lower colors number"},
    };
    for (const Case& c : cases)
    {
        const std::string path = dir.file("mode" + std::to_string(c.mode) + ".png");
        MakeRasterView(path, c.mode);
        view->OnFilePrint();
        ASSERT_TRUE(messages.empty()) << c.mode << ": " << messages.front();
        QImage written(QString::fromStdString(path));
        ASSERT_FALSE(written.isNull()) << c.mode;
        // Depth is compared and not the exact format, because the reader may choose another one of
        // its own; a 24-bit image may come back with 32 bits.
        if (c.written == QImage::Format_Mono)
            EXPECT_EQ(written.depth(), 1) << c.mode;
        else if (c.written == QImage::Format_RGB888)
            EXPECT_GE(written.depth(), 24) << c.mode;
        else
            EXPECT_EQ(written.depth(), 8) << c.mode;
        const QImage rgb = written.convertToFormat(QImage::Format_RGB32);
        EXPECT_GT(Dark(rgb, QRect(349, 201, 10, 10)), 5) << c.mode;
        EXPECT_EQ(Dark(rgb, QRect(0, 0, 709, 50)), 0) << c.mode << ": white paper";

        // The bitmap cannot be had: the advice, then the layout; no file.
        const std::string big = dir.file("big" + std::to_string(c.mode) + ".png");
        // Builds a second view for the failing half, which also empties the messages; typed has to
        // be emptied separately.
        MakeRasterView(big, c.mode);
        // Refuses a bitmap of any size, so the job fails before it has anything to write.
        CadPrintHooks().makeImage = [](QSize, QImage::Format) { return QImage(); };
        typed.clear();
        view->OnFilePrint();
        EXPECT_EQ(messages, (std::vector<std::string>{c.advice})) << c.mode;
        EXPECT_EQ(typed, (std::vector<std::string>{"LAYOUT"})) << c.mode;
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(big))) << c.mode;
        // Ends the refusal of bitmaps, but drops the fixture's hooks with it; typeCommand must be
        // put back or the next mode would not record its LAYOUT.
        ResetCadPrintHooks();
        CadPrintHooks().typeCommand = [this](CViewCad*, const CString& word)
        { typed.push_back(word.GetString()); };
        frames.clear();
    }
}

// A colour raster shows colours 0 and 7 black on its white paper whatever the drawing holds
// there, and leaves the drawing's own table as it was (the backup writes that table).
TEST_F(RasterTest, AColourRasterLeavesTheDrawingsPaletteAlone)
{
    const std::string path = dir.file("palette.png");
    MakeRasterView(path, 2);
    CCadColorTable& table = view->GetDrawing()->colorTable;
    // Changes the table from its starting state, so a job that simply restored the defaults
    // afterwards would be caught, as would one that left its own colours behind.
    table.SetForegroundWhite(TRUE);
    table.SetRGB(3, RGB(10, 200, 30));
    // A copy, since table is a reference to the drawing's own colours and would follow any change.
    const CCadColorTable before = table;
    view->OnFilePrint();
    ASSERT_TRUE(messages.empty()) << messages.front();
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(table.GetRGB(i), before.GetRGB(i)) << "entry " << i;
    QImage written(QString::fromStdString(path));
    ASSERT_FALSE(written.isNull());
    const QImage rgb = written.convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(Dark(rgb, QRect(349, 201, 10, 10)), 5) << "the lines are drawn black";
    EXPECT_EQ(Dark(rgb, QRect(0, 0, 709, 50)), 0) << "white paper";
}

TEST_F(RasterTest, AnImageAboveTheByteLimitIsNotAttempted)
{
    MakeRasterView(dir.file("huge.tif"), 3);
    data->paperWidth = data->paperHeight = 5000; // 5 m square at 600 dpi: 15 GB of pixels
    data->rasterDpi = 600;
    // Counts requests for a bitmap. Zero shows that the size was refused beforehand, not that an
    // allocation failed.
    int asked = 0;
    CadPrintHooks().makeImage = [&](QSize size, QImage::Format format)
    {
        ++asked;
        return QImage(size, format);
    };
    view->OnFilePrint();
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(messages.size(), 1u);
    // A search from the end limited to position 0 finds the text only at the very start, so this
    // is a prefix test; the advice after it is left to the colour mode test.
    EXPECT_EQ(messages[0].rfind("Test KO!", 0), 0u);
    EXPECT_EQ(typed, (std::vector<std::string>{"LAYOUT"}));
}

TEST_F(RasterTest, AnUnwritableFileIsReportedAndNothingIsLeft)
{
    const std::string path = "/nonexistent/folder/out.png";
    // The type is a valid one, so the failure can come only from the folder that does not exist.
    MakeRasterView(path);
    view->OnFilePrint();
    EXPECT_EQ(messages, (std::vector<std::string>{"Cannot write file  \n" + path}));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
    // A cancelled file choice writes nothing and says nothing.
    CRasterFormats::s_chooser = [](CString&, const CString&, const CString&, bool) { return false; };
    // Removes the report of the first attempt, so the check sees the cancelled one alone.
    messages.clear();
    view->OnFilePrint();
    EXPECT_TRUE(messages.empty());
}

TEST_F(RasterTest, ARotatedAreaIsTurnedBackAboutTheImageCentre)
{
    const std::string path = ArtifactsFolder() + "cad_raster_rotated.png";
    MakeRasterView(path);
    const double a = 30 * std::numbers::pi / 180;
    data->rotation = a;
    // The area's outline 2 mm inside, turned with the area, and a cross through its centre.
    CGVKCurves* curves = view->GetDrawing()->GetCurves();
    // Turns a point about the origin, which is also the centre of this area, so the shapes and the
    // area turn together.
    auto turned = [a](double x, double y) {
        return GeoPoint{x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a)};
    };
    // The area reaches 50 and 25 from its centre and the outline 48 and 23, which leaves the 2 mm
    // between them.
    MakePolyline(curves->AddNew(),
                 {turned(-48, -23), turned(48, -23), turned(48, 23), turned(-48, 23), turned(-48, -23)});
    MakePolyline(curves->AddNew(), {turned(-30, 0), turned(30, 0)});
    MakePolyline(curves->AddNew(), {turned(0, -15), turned(0, 15)});
    // The polylines were added after the view was set up, so the extents have to be computed again
    // before printing.
    curves->RecalcExtents(FALSE);
    view->OnFilePrint();
    ASSERT_TRUE(messages.empty()) << messages.front();
    const QImage image = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    // The rotation must not enlarge the image to the bounds of the turned area.
    ASSERT_EQ(image.size(), QSize(709, 413)) << "the unrotated size";
    // The outline comes out level: its top edge is a dark row 2 mm (12 pixels) inside the area.
    const int top = 59 + 12;
    // The area is 591 pixels wide and 40 are skipped at each end, past the outline's corners.
    // Three rows are searched so that the edge may land a pixel off; a slanted line would leave
    // them after a short run.
    EXPECT_GT(Dark(image, QRect(59 + 40, top - 1, 591 - 80, 3)), 591 - 80 - 5);
    const int middle = 413 / 2;
    EXPECT_GT(Dark(image, QRect(354 - 150, middle - 1, 300, 3)), 290) << "the cross's level arm";
    // The arms are 60 and 30 mm long, 354 and 177 pixels; the probes of 300 and 160 stay inside
    // them, so nearly every step must be dark.
    EXPECT_GT(Dark(image, QRect(354 - 1, middle - 80, 3, 160)), 150) << "the cross's upright arm";
}

// ---- screenshots ----

TEST_F(PrintTest, PreviewOfATiledA0AreaAtOneSixAndThirtyPages)
{
    // A 50 mm grid with both diagonals, so the tiles of the preview have lines to show.
    std::vector<std::array<double, 4>> lines;
    for (int i = 0; i <= 841; i += 50)
        lines.push_back({double(i), 0, double(i), 1189});
    for (int j = 0; j <= 1189; j += 50)
        lines.push_back({0, double(j), 841, double(j)});
    lines.push_back({0, 0, 841, 1189});
    lines.push_back({0, 1189, 841, 0});
    MakeView(lines, 841, 1189, 420.5, 594.5);
    data->centred = 1;
    // Replaces the counting hook, because the widget must really be shown before it can be
    // grabbed.
    CadPrintHooks().showPreview = [](CMultiPagePreviewView* preview) { preview->show(); };
    view->OnFilePrintPreview();
    CMultiPagePreviewView* preview = view->GetPrintPreview();
    ASSERT_NE(preview, nullptr);
    // Five across cover 210 + 4 * 200 = 1010 of 841, where four would reach only 810; five up
    // cover 1445 of 1189, where four would reach 1158.
    EXPECT_EQ(view->m_pPreviewPages->GetMaxPage(), 25);
    preview->resize(1000, 760);
    // Waits until the window is on screen; a grab taken earlier could come before its layout is
    // settled.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    for (const auto& [command, name] :
         {std::pair{CMultiPagePreviewView::ID_PAGES_1, "cad_print_preview_1"},
          std::pair{CMultiPagePreviewView::ID_PAGES_6, "cad_print_preview_6"},
          std::pair{CMultiPagePreviewView::ID_PAGES_30, "cad_print_preview_30"}})
    {
        // Switches the layout of the same preview, so the three images show one job at different
        // page counts.
        preview->OnCommand(command);
        const QImage shot = preview->grab().toImage();
        EXPECT_TRUE(shot.save(QString::fromStdString(ArtifactsFolder() + name + ".png"))) << name;
        // A low bar that a blank preview would fail; the look of the page is left to the saved
        // image.
        EXPECT_GT(Dark(shot, shot.rect()), 1000) << name;
    }
}
} // namespace
