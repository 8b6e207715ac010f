// The CAM view's printing on the shared print body: page order with and without the
// top-left option, tiling marks toward neighbours only, clipping and rotation, bands and
// their fall-back, raster colour types and the bounded raster bitmap, a vanished printer and
// the preview refused for raster output. Pictures: two preview tiles and a 300 dpi file.
#include "CamProjectFixture.h"
#include "TempDir.h"

#include "cadeditor/CadPrintHooks.h"
#include "cadeditor/PrintBody.h"
#include "cadeditor/PrintPageTarget.h"
#include "camview/CamCommands.h"
#include "camview/CamPrint.h"
#include "camview/CamViewCommands.h"
#include "camview/ChildFrameCam.h"
#include "camview/ViewCam.h"
#include "controls/MultiPagePreviewView.h"
#include "controls/PrintSeams.h"
#include "controls/RasterFormats.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawgeom/PrintArea.h"
#include "drawing/CadObject.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace camfixture;

namespace
{
// Prints through the menu commands and also calls the layout and drawing steps directly, with
// hooks standing in for the printer, the dialogs and the message boxes. The fixture hands the
// sample project to a frame and finds its print area; a test sizes that area with SetArea, sets
// further options on top, then runs a command or draws a page into an image with Page. What the
// hooks catch lands in messages, words, previews and preview. The hooks are global and capture the
// fixture, so the destructor puts them back before the members are destroyed.
class CamPrintTest : public ::testing::Test
{
protected:
    CamProject p;
    // Taken while p still owns the document. The constructor then moves p.doc into the frame,
    // which leaves p.doc null but the drawing at the same address, so tests go through cam and not
    // through p.cam().
    CCamDrawing* cam = &p.cam();
    std::unique_ptr<CChildFrameCam> frame;
    CViewCam* view = nullptr;
    CCadObject* area = nullptr;
    CPrintAreaData* data = nullptr;
    QPrinter printer;
    TempDir dir;
    std::vector<std::string> messages, words;
    int previews = 0;
    // Read by the selectPrinter hook at each call, so a test can take the printer away and bring
    // it back halfway through.
    bool printerReady = true;
    // Initialised before the constructor body sets the option to 0, so it holds the value the
    // destructor gives back.
    int banding = g_Opzioni.m_bBANDING_DISABLED;
    CMultiPagePreviewView* preview = nullptr;

    CamPrintTest()
    {
        for (const auto& t : cam->toolpaths)
            for (CTool* tool : {&t->MainTool, &t->PreDrillTool})
            {
                tool->FeedRate = 20;
                tool->PlungRate = 5;
            }
        frame = std::make_unique<CChildFrameCam>(std::move(p.doc));
        EXPECT_TRUE(frame->OnCreateClient());
        view = frame->GetView();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(dir.file("job.pdf")));
        // At 72 dpi one dot is one point, so an A4 page is about 595 x 842 dots and the tests
        // convert millimetres with 72 / 25.4.
        printer.setResolution(72);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        // Full page mode puts the painter's origin at the paper's corner instead of at the
        // printable margin.
        printer.setFullPage(true);
        CCadPrintHooks& h = CadPrintHooks();
        h.printer = [this] { return &printer; };
        // Accepts at once with the full range, so a print command runs from page 1 to the last one
        // without waiting for a user.
        h.printDialog = [](QPrinter*, int count, int* from, int* to)
        {
            *from = 1;
            *to = count;
            return true;
        };
        h.showPreview = [this](CMultiPagePreviewView* v)
        {
            ++previews;
            preview = v;
        };
        h.screenDepth = [] { return 32; };
        PrintSeams().selectPrinter = [this](const CPrinterSettingsRecord&, BOOL) { return printerReady; };
        // Command words are noted and not run; a test can then check that the user would have been
        // sent to the layout.
        CamViewCommandSeams().runCommandWord = [this](CViewCam*, const CString& w)
        { words.push_back(w.str()); };
        // Answers OK without opening a modal box, which would block the run, and keeps the text
        // for Said and the size checks.
        SetMessageBoxHandler(
            [this](const CString& t, UINT)
            {
                messages.push_back(t.str());
                return IDOK;
            });
        g_Opzioni.m_bBANDING_DISABLED = 0;
        area = CCamPrint::Of(view).VerifyPrintArea();
        // A constructor cannot use ASSERT_NE, which returns from the function, so a failure is
        // only recorded here and the next line guards the null pointer itself.
        EXPECT_NE(area, nullptr);
        data = area ? area->GetPrintAreaData() : nullptr;
    }
    ~CamPrintTest() override
    {
        ResetCadPrintHooks();
        PrintSeams().selectPrinter = {};
        CRasterFormats::s_chooser = nullptr;
        CamViewCommandSeams() = CCamViewCommandSeams();
        SetMessageBoxHandler({});
        g_Opzioni.m_bBANDING_DISABLED = banding;
    }
    // The area: paper millimetres at scale 1 about the sheet's centre.
    void SetArea(double width, double height, double cx = 100, double cy = 60)
    {
        data->fitExtents = 0;
        data->paperWidth = width;
        data->paperHeight = height;
        data->centre.x = cx;
        data->centre.y = cy;
        data->scale = data->paperScale = 1.0;
        data->centred = 0;
        data->leftMargin = data->bottomMargin = 0;
        data->overlapX = data->overlapY = 10;
        data->rasterOutput = 0;
        // Comes last because the area has to be rebuilt from the values written above.
        area->UpdatePrintArea(cam->GetCurves(), nullptr);
    }
    // Tests set page number and resolution through one call and read results through the next, so
    // they rely on getting the same object for the view every time.
    CCamPrint& P() { return CCamPrint::Of(view); }
    // Looks for a part of the text in everything collected since messages was last cleared.
    bool Said(const std::string& part) const
    {
        for (const std::string& m : messages)
            if (m.find(part) != std::string::npos)
                return true;
        return false;
    }
    // Counts pixels with a grey value below 160. The rectangle is cut to the image first, so one
    // lying wholly outside gives 0 and no pixel is read out of range.
    static int Dark(const QImage& image, QRect r)
    {
        int n = 0;
        r = r.intersected(image.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
        return n;
    }
    // Draws one page straight into a white image, without printer or preview. The size is the page
    // size already held by the print object, or A4 while that is still empty; adding 0.5 rounds to
    // whole pixels, so A4 at 60 dpi becomes 496 x 702.
    QImage Page(int page, int count, double dpi = 72)
    {
        const QSizeF mm = P().m_pageMM.isEmpty() ? QSizeF(210, 297) : P().m_pageMM;
        QImage image(static_cast<int>(mm.width() * dpi / 25.4 + 0.5),
                     static_cast<int>(mm.height() * dpi / 25.4 + 0.5), QImage::Format_RGB32);
        image.fill(Qt::white);
        CPrintPageTarget target = CPrintPageTarget::ForImage(&image, dpi, dpi, true);
        P().DrawGVK_Stampa(target, page, count);
        return image;
    }
};

TEST(PrintBodyTest, PageCellsRunFromTheBottomLeftOrTheTopLeft)
{
    struct Case
    {
        int page, nx, ny;
        bool topLeft;
        int column, row;
    };
    // Pages count from 1 along a row and rows count from the bottom. Page 5 of 3 x 2 has index 4,
    // giving column 4 % 3 = 1 and row 4 / 3 = 1. The top-left option mirrors the row only: page 1
    // of 2 x 2 moves from row 0 to row 1. An empty 0 x 0 tiling must give cell 0, 0 and not divide
    // by zero.
    for (const Case& c : {Case{1, 2, 2, false, 0, 0}, Case{2, 2, 2, false, 1, 0}, Case{3, 2, 2, false, 0, 1},
                          Case{1, 2, 2, true, 0, 1}, Case{3, 2, 2, true, 0, 0}, Case{4, 2, 2, true, 1, 0},
                          Case{5, 3, 2, false, 1, 1}, Case{1, 0, 0, false, 0, 0}})
    {
        int column = -1, row = -1;
        PrintPageCell(c.page, c.nx, c.ny, c.topLeft, &column, &row);
        EXPECT_EQ(column, c.column) << c.page << " of " << c.nx << "x" << c.ny << " " << c.topLeft;
        EXPECT_EQ(row, c.row) << c.page << " of " << c.nx << "x" << c.ny << " " << c.topLeft;
    }
}

TEST(PrintBodyTest, BandsHoldAtMostFiftyThousandKilobytes)
{
    struct Case
    {
        int width, height, bits, bands, bandHeight;
    };
    // The expected numbers follow from kilobytes = width * height * bits / 8000. For 7000 x 9900
    // at 32 bits that is 277200, or 5.5 limits, hence 6 bands of 9900 / 6 + 1 = 1651 rows. 5000 x
    // 5000 gives exactly 100000, two full limits, and still takes a third band.
    for (const Case& c : {Case{100, 100, 32, 1, 101}, Case{5000, 5000, 32, 3, 1667},
                          Case{7000, 9900, 32, 6, 1651}, Case{7000, 9900, 8, 2, 4951}})
    {
        int bands = 0, height = 0;
        EstimatePrintBands(c.width, c.height, c.bits, &bands, &height);
        EXPECT_EQ(bands, c.bands) << c.width << "x" << c.height;
        EXPECT_EQ(height, c.bandHeight) << c.width << "x" << c.height;
        // The extra row of each band is left out on the left, and one row's kilobytes are allowed
        // on the right for rounding.
        EXPECT_LE(static_cast<double>(c.width) * (height - 1) * c.bits / 8000.0,
                  50000.0 + c.width * c.bits / 8000.0);
    }
}

TEST_F(CamPrintTest, PagesAreLaidOutInTilingOrderWithMarksTowardNeighboursOnly)
{
    // 380 x 270 on A4 portrait with 10 mm overlap: two pages across, one down
    SetArea(380, 270);
    std::unique_ptr<CPrintTiling> tiling = P().GetPrintTiling();
    ASSERT_TRUE(tiling);
    ASSERT_EQ(tiling->GetPagesX(), 2);
    ASSERT_EQ(tiling->GetPagesY(), 1);
    data->tileMarkers = 1;
    // With a single row of pages the top-left option must change nothing, so both turns expect the
    // same columns.
    for (int topLeft : {0, 1})
    {
        data->firstCellTopLeft = static_cast<BYTE>(topLeft);
        // CalcolaCXY_Stampa takes its page from these members and not from arguments, so they have
        // to be set before each call.
        P().m_nPageCount = 2;
        P().m_dDpiX = P().m_dDpiY = 72;
        P().m_nCurrentPage = 1;
        CPrintPageLayout first, second;
        ASSERT_TRUE(P().CalcolaCXY_Stampa(&first));
        P().m_nCurrentPage = 2;
        ASSERT_TRUE(P().CalcolaCXY_Stampa(&second));
        EXPECT_EQ(first.column, 0);
        EXPECT_EQ(second.column, 1);
        // The area is 380 wide about x = 100, so page one starts at -90 and ends at 120, and page
        // two starts at 110.
        EXPECT_NEAR(second.page.left - first.page.left, 210 - 10, 1e-6);
        EXPECT_NEAR(first.page.left, 100 - 190, 1e-6);
        // only the corners toward the other page carry marks
        ASSERT_EQ(first.marks.size(), 2u);
        // Both pages put their marks at x = 115, which is 120 - 5 for the first and 110 + 5 for
        // the second: the middle of the 10 mm overlap, so the sheets can be laid mark on mark.
        for (const VERTEX& v : first.marks)
            EXPECT_NEAR(v.x, first.page.right - 5, 1e-6);
        ASSERT_EQ(second.marks.size(), 2u);
        for (const VERTEX& v : second.marks)
            EXPECT_NEAR(v.x, second.page.left + 5, 1e-6);
        EXPECT_DOUBLE_EQ(first.markSize, 5);
    }
    // a one-page job draws no marks
    SetArea(150, 100);
    // The option stays on, so the empty list comes from the lack of neighbours and not from the
    // setting.
    data->tileMarkers = 1;
    P().m_nPageCount = 1;
    P().m_nCurrentPage = 1;
    CPrintPageLayout one;
    ASSERT_TRUE(P().CalcolaCXY_Stampa(&one));
    EXPECT_TRUE(one.marks.empty());
}

TEST_F(CamPrintTest, TheTopLeftOptionPutsPageOneOnTheTopRow)
{
    // 180 x 500 on A4 portrait: one page across, two down
    SetArea(180, 500);
    std::unique_ptr<CPrintTiling> tiling = P().GetPrintTiling();
    ASSERT_EQ(tiling->GetPagesY(), 2);
    P().m_nPageCount = 2;
    P().m_nCurrentPage = 1;
    CPrintPageLayout bottomFirst, topFirst;
    data->firstCellTopLeft = 0;
    ASSERT_TRUE(P().CalcolaCXY_Stampa(&bottomFirst));
    data->firstCellTopLeft = 1;
    ASSERT_TRUE(P().CalcolaCXY_Stampa(&topFirst));
    EXPECT_EQ(bottomFirst.row, 0);
    EXPECT_EQ(topFirst.row, 1);
    // Y grows upward in the drawing, so the upper row has the larger bottom. The rows should lie
    // 297 - 10 = 287 mm apart, well over the 200 asked for.
    EXPECT_GT(topFirst.page.bottom, bottomFirst.page.bottom + 200);
}

TEST_F(CamPrintTest, ClippingAndRotationOfThePage)
{
    SetArea(120, 80);
    P().m_nPageCount = 1;
    P().m_nCurrentPage = 1;
    P().m_dDpiX = P().m_dDpiY = 72;
    CPrintPageLayout layout;
    // The steps build on each other: first no clipping, then clipping, then a rotation with
    // clipping still on. Each change needs a new CalcolaCXY_Stampa, since m_clip, m_window and
    // m_dc show the last calculation.
    data->clip = 0;
    ASSERT_TRUE(P().CalcolaCXY_Stampa(&layout));
    EXPECT_EQ(P().m_clip.Width(), layout.device.Width()) << "no clipping: the whole page";
    data->clip = 1;
    ASSERT_TRUE(P().CalcolaCXY_Stampa(&layout));
    // 120 mm at 72 dpi is 340 dots, against about 595 for the whole page; 2 dots are left for
    // rounding.
    EXPECT_NEAR(P().m_clip.Width(), 120 * 72 / 25.4, 2) << "clipped to the area";
    EXPECT_EQ(P().m_dc.viewRotated, 0);
    data->rotation = std::numbers::pi / 2;
    ASSERT_TRUE(P().CalcolaCXY_Stampa(&layout));
    EXPECT_EQ(P().m_dc.viewRotated, 1);
    EXPECT_DOUBLE_EQ(P().m_dc.viewAngle, std::numbers::pi / 2);
    // the window is the turned page grown by 5 percent
    EXPECT_NEAR(P().m_window.Width(), layout.page.Height() * 1.1, 1e-6);
}

TEST_F(CamPrintTest, BandsAndTheirFallBack)
{
    SetArea(150, 100);
    P().m_nPageCount = 1;
    QImage page(600, 800, QImage::Format_RGB32);
    page.fill(Qt::white);
    struct Case
    {
        const char* what;
        int failFirst; // band images refused before one is given
        bool banded;
        int failures;
    };
    // Each refusal doubles the number of bands: 3, 6, 12, 24 and 48 bands have 267, 134, 67, 34
    // and 17 rows. With every image refused that makes five failures, and the next step of 96
    // bands would have 9 rows, so the page is drawn in one pass without bands.
    for (const Case& c : {Case{"bands", 0, true, 0}, Case{"two refusals", 2, true, 2},
                          Case{"no bands at all: the band drops below 10 rows", 1000, false, 5}})
    {
        int asked = 0;
        // Refers to asked and c of this turn, so the hook must be replaced or reset before
        // anything is drawn after the loop.
        CadPrintHooks().makeImage = [&](QSize s, QImage::Format f)
        { return ++asked <= c.failFirst ? QImage() : QImage(s, f); };
        // three bands of 267 rows for the small page, 12 of 67 after two refusals
        CadPrintHooks().screenDepth = [] { return 2000; };
        QPainter painter(&page);
        CPrintPageTarget target = CPrintPageTarget::ForPainter(&painter, page.size(), 72, 72);
        P().DrawGVK_Stampa(target, 1, 1);
        painter.end();
        EXPECT_EQ(P().m_stats.banded, c.banded) << c.what;
        EXPECT_EQ(P().m_stats.failures, c.failures) << c.what;
        if (c.banded)
        {
            EXPECT_GT(P().m_stats.passes, 1) << c.what;
        }
        else
        {
            EXPECT_EQ(P().m_stats.passes, 1) << c.what;
        }
    }
    // the option forces one vectorial pass
    ResetCadPrintHooks();
    g_Opzioni.m_bBANDING_DISABLED = 1;
    QPainter painter(&page);
    CPrintPageTarget target = CPrintPageTarget::ForPainter(&painter, page.size(), 72, 72);
    P().DrawGVK_Stampa(target, 1, 1);
    EXPECT_FALSE(P().m_stats.banded);
}

TEST_F(CamPrintTest, AVanishedPrinterSendsTheUserToTheLayoutAndRasterOutputHasNoPreview)
{
    SetArea(150, 100);
    printerReady = false;
    RunCamCommand(frame.get(), ID_CAM_FILE_PRINT);
    EXPECT_TRUE(Said("Impossible to activate the printer"));
    EXPECT_EQ(words, std::vector<std::string>{"LAYOUT"});
    RunCamCommand(frame.get(), ID_CAM_FILE_PRINT_PREVIEW);
    EXPECT_EQ(previews, 0);
    // The printer is back, so raster output is the one reason left for the preview to stay away.
    printerReady = true;
    data->rasterOutput = 1;
    messages.clear();
    RunCamCommand(frame.get(), ID_CAM_FILE_PRINT_PREVIEW);
    EXPECT_EQ(previews, 0) << "no preview of a raster file";
    EXPECT_TRUE(messages.empty());
}

TEST_F(CamPrintTest, PrintingWritesEveryTileAndThePreviewShowsThem)
{
    SetArea(380, 270);
    data->tileMarkers = 1;
    RunCamCommand(frame.get(), ID_CAM_FILE_PRINT);
    const QFileInfo pdf(QString::fromStdString(dir.file("job.pdf")));
    EXPECT_TRUE(pdf.exists());
    EXPECT_GT(pdf.size(), 1000);
    RunCamCommand(frame.get(), ID_CAM_FILE_PRINT_PREVIEW);
    ASSERT_EQ(previews, 1);
    ASSERT_NE(preview, nullptr);
    // Drawn at 60 dpi to keep the picture small: two pages of 496 pixels and a gap of 10 make 1002
    // across.
    const QImage one = Page(1, 2, 60), two = Page(2, 2, 60);
    // both tiles hold parts and toolpaths
    EXPECT_GT(Dark(one, one.rect()), 200);
    EXPECT_GT(Dark(two, two.rect()), 200);
    QImage both(one.width() * 2 + 10, one.height(), QImage::Format_RGB32);
    both.fill(Qt::gray);
    {
        QPainter pt(&both);
        pt.drawImage(0, 0, one);
        pt.drawImage(one.width() + 10, 0, two);
    }
    EXPECT_TRUE(both.save(QString::fromStdString(ArtifactsFolder() + "cam_print_two_tiles.png")));
    preview->resize(1000, 760);
    preview->show();
    // Lets the pending show and resize events arrive before the widget is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(preview->grab().save(QString::fromStdString(ArtifactsFolder() + "cam_print_preview.png")));
    preview->hide();
}

TEST_F(CamPrintTest, TheBackgroundImageIsPrintedUnderTheDrawing)
{
    SetArea(297, 210);
    // Counts nearly pure blue pixels. White paper has blue 255 as well, so the low red and green
    // limits are what tell the picture from the page.
    const auto blue = [](const QImage& image)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
            {
                const QRgb c = image.pixel(x, y);
                n += qBlue(c) > 200 && qRed(c) < 80 && qGreen(c) < 80 ? 1 : 0;
            }
        return n;
    };
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    // No such file needs to exist, because the picture itself is put into the drawing. It is one
    // flat colour, so stretching it over the 180 x 100 rectangle does not alter the count.
    cam->background.imageFile = "behind.png";
    cam->background.image = picture;
    cam->background.imageRect = CRectD(MakeVertex(10, 10), MakeVertex(190, 110));
    struct Case
    {
        const char* name;
        BOOL shown;
        bool hasImage;
        bool printed;
    };
    // The case without an image must stay last: it empties the file name, and the loop does not
    // set it again.
    for (const Case& c : {Case{"shown", TRUE, true, true}, Case{"not noted by the view", FALSE, true, false},
                          Case{"no image", TRUE, false, false}})
    {
        view->m_bShowRaster = c.shown;
        // Only the name is emptied while the picture stays loaded, so the name alone must be
        // enough to stop the printing.
        if (!c.hasImage)
            cam->background.imageFile.Empty();
        const QImage page = Page(1, 1);
        // 180 x 100 mm at 72 dpi is about 510 x 283 pixels, partly under the parts.
        if (c.printed)
        {
            EXPECT_GT(blue(page), 40000) << c.name;
        }
        else
        {
            EXPECT_EQ(blue(page), 0) << c.name;
        }
        if (c.printed)
        {
            EXPECT_TRUE(page.save(QString::fromStdString(ArtifactsFolder() + "cam_print_background.png")));
        }
    }
    // The preview shows it too.
    cam->background.imageFile = "behind.png";
    view->m_bShowRaster = TRUE;
    RunCamCommand(frame.get(), ID_CAM_FILE_PRINT_PREVIEW);
    ASSERT_NE(preview, nullptr);
    preview->resize(1000, 760);
    preview->show();
    QApplication::processEvents();
    const QImage shot = preview->grab().toImage();
    // The preview shows the page scaled to its window, so far fewer blue pixels are asked for than
    // on the page image.
    EXPECT_GT(blue(shot), 1000);
    EXPECT_TRUE(shot.save(QString::fromStdString(ArtifactsFolder() + "cam_print_preview_background.png")));
    preview->hide();
}

TEST_F(CamPrintTest, RasterFilesInTheirColourTypes)
{
    SetArea(200, 120);
    data->rasterOutput = 1;
    data->rasterMarginX = data->rasterMarginY = 5;
    data->rasterFileType = "png";
    std::string chosen;
    // Holds chosen by reference, so each turn's command writes to the path assigned just before
    // it.
    CRasterFormats::s_chooser = [&](CString& path, const CString&, const CString&, bool)
    {
        path = chosen.c_str();
        return true;
    };
    struct Case
    {
        short type;
        int dpi;
        QImage::Format format;
    };
    for (const Case& c : {Case{0, 100, QImage::Format_Mono}, Case{1, 100, QImage::Format_Indexed8},
                          Case{2, 100, QImage::Format_Indexed8}, Case{3, 300, QImage::Format_RGB888}})
    {
        data->rasterColors = c.type;
        data->rasterDpi = static_cast<std::int16_t>(c.dpi);
        int w = 0, h = 0;
        ASSERT_TRUE(P().GetRasterSize(&w, &h));
        // The margins count on both sides: 200 + 2 * 5 = 210 mm, which is about 827 pixels at 100
        // dpi and 2480 at 300.
        EXPECT_NEAR(w, 210 * c.dpi / 25.4, 2) << c.type;
        const QImage bitmap = P().CreateRasterBitmap(w, h, c.type);
        ASSERT_FALSE(bitmap.isNull());
        // Checked on the bitmap in memory, as the format of an image read back from a file is the
        // reader's choice.
        EXPECT_EQ(bitmap.format(), c.format) << c.type;
        chosen = dir.file("raster" + std::to_string(c.type) + ".png");
        RunCamCommand(frame.get(), ID_CAM_FILE_PRINT);
        QImageReader reader(QString::fromStdString(chosen));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << c.type;
        EXPECT_EQ(image.width(), w) << c.type;
        // The resolution is kept in whole dots per metre, so 100 dpi comes back as 3937 * 0.0254 =
        // 99.9998 and an exact comparison would fail.
        EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, c.dpi, 0.5);
        EXPECT_GT(Dark(image, image.rect()), 100) << c.type;
        if (c.dpi == 300)
        {
            EXPECT_TRUE(image.save(QString::fromStdString(ArtifactsFolder() + "cam_raster_300dpi.png")));
        }
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(CamPrintTest, ARasterTooBigForMemoryIsRefusedWithItsAdvice)
{
    SetArea(1189, 841);
    data->rasterOutput = 1;
    // Close to the 32767 that a 16-bit field can hold. The area alone becomes about 1.5 by 1.06
    // million pixels, near 200 gigabytes even at one bit each, so every colour type has to be
    // refused.
    data->rasterDpi = 32000;
    data->rasterFileType = "png";
    const std::string path = dir.file("huge.png");
    CRasterFormats::s_chooser = [&](CString& p, const CString&, const CString&, bool)
    {
        p = path.c_str();
        return true;
    };
    for (short type : {3, 1, 2, 0})
    {
        messages.clear();
        words.clear();
        data->rasterColors = type;
        RunCamCommand(frame.get(), ID_CAM_FILE_PRINT);
        ASSERT_EQ(messages.size(), 1u) << type;
        EXPECT_NE(messages[0].find("Test KO!"), std::string::npos);
        // The advice depends on what can still be reduced: type 3 is told to lower the colours,
        // types 1 and 2 to select black and white, and type 0 gets neither hint.
        EXPECT_EQ(messages[0].find("Lower colors number") != std::string::npos, type == 3) << type;
        EXPECT_EQ(messages[0].find("Select Black/White") != std::string::npos, type == 1 || type == 2)
            << type;
        EXPECT_EQ(words, std::vector<std::string>{"LAYOUT"});
        // The path is the same for all four types, so a file left by an earlier turn would be
        // found here too.
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path))) << "no partial file";
    }
}
} // namespace
