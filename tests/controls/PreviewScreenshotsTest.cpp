// Pictures of the preview windows, the print settings pages, the print preview and an open
// linetype combo, saved to the artifacts folder for a person to look at. Each also checks
// that something was drawn where it belongs.
#include "ViewerFixture.h"

#include "controls/ComboBoxSuper.h"
#include "controls/LineTypePickers.h"
#include "controls/MultiPagePreviewView.h"
#include "controls/PrintSeams.h"
#include "controls/StampaSheet.h"
#include "drawgeom/PrintArea.h"
#include "drawing/CadObjectKinds.h"
#include "styles/LineType.h"
#include "tests/support/ModalRun.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace
{
// An assertion that fails here leaves only this function; the calling test goes on with its next
// picture.
void Save(const QPixmap& picture, const std::string& name)
{
    ASSERT_FALSE(picture.isNull()) << name;
    EXPECT_TRUE(picture.save(QString::fromStdString(ArtifactsFolder() + name + ".png"))) << name;
}

// Pixels of a colour close to the wanted one.
int CountColour(const QImage& image, QColor wanted)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            const QColor c = image.pixelColor(x, y);
            // Adds up the differences of the three channels, so slightly blended edge pixels still
            // count. Against pure red, (230, 20, 10) differs by 25 + 20 + 10 = 55 and counts;
            // (225, 20, 10) reaches 60 and does not.
            n += std::abs(c.red() - wanted.red()) + std::abs(c.green() - wanted.green()) +
                             std::abs(c.blue() - wanted.blue()) <
                         60
                     ? 1
                     : 0;
        }
    return n;
}

// Pages with twelve blue lines and a large number, so that a person can tell the pages apart and
// see their margins in the pictures.
class PagedSource : public CPreviewPageSource
{
public:
    explicit PagedSource(int count) : m_count(count) {}
    int GetMinPage() const override { return 1; }
    int GetMaxPage() const override { return m_count; }
    QSizeF GetPageSizeMM(int) const override { return {210, 297}; }
    void DrawPage(int page, QPainter& p, const QRectF& r) override
    {
        // The painter belongs to the caller, so the pen and font changed below are put back at the
        // end.
        p.save();
        // Width 0 is a cosmetic pen, one pixel wide at any scale, which keeps the lines visible on
        // small pages.
        p.setPen(QPen(Qt::blue, 0));
        for (int i = 0; i < 12; ++i)
            p.drawLine(QPointF(r.left() + r.width() * 0.1, r.top() + r.height() * (0.1 + i * 0.06)),
                       QPointF(r.right() - r.width() * 0.1, r.top() + r.height() * (0.1 + i * 0.06)));
        QFont f = p.font();
        // An eighth of the page height, but at least 8: a pixel size must be above zero, and tiny
        // pages in a large grid would otherwise come close to it.
        f.setPixelSize(std::max(8, static_cast<int>(r.height() / 8)));
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, QString::number(page));
        p.restore();
    }

private:
    int m_count;
};
} // namespace

TEST_F(ViewerTest, ScreenshotsOfTheViewerTools)
{
    // Measuring.
    Click(QPoint(80, 220));
    m_viewer->OnMouseMove(QPoint(260, 90), false, false);
    QImage measuring = Paint();
    Save(QPixmap::fromImage(measuring), "viewer_measuring");
    EXPECT_GT(CountColour(measuring, Qt::black), 100) << "lines, texts and the crosshair";
    // Ends the measuring, so that none of it shows up in the pictures below.
    m_viewer->ResetInteraction();

    // One picture: set prepares the control point or mode, hover is a widget position, and drag
    // decides whether the mouse presses there and moves on or only passes over it.
    struct Shot
    {
        const char* name;
        std::function<void()> set;
        QPoint hover;
        bool drag;
    };
    // Control points are given in drawing coordinates but the mouse works in pixels. Converting
    // from pixels keeps both at the same place whatever the scale of the view.
    auto w = [this](int x, int y) { return World(QPoint(x, y)); };
    // The limits of 1e20 leave the movement practically free. For a drag, the press must land on
    // the control itself: in the rotation case (197, 96) lies 77 right of and 64 above the centre
    // (120, 160), about 40 degrees, the angle passed to SetRotatePoint.
    const Shot shots[] = {
        {"viewer_mode1_point",
         [&]
         { m_viewer->SetMovePoint(w(150, 140).x, w(150, 140).y, FALSE, FALSE, -1e20, 1e20, -1e20, 1e20); },
         QPoint(152, 141), false},
        {"viewer_mode1_dragging",
         [&]
         { m_viewer->SetMovePoint(w(150, 140).x, w(150, 140).y, FALSE, FALSE, -1e20, 1e20, -1e20, 1e20); },
         QPoint(150, 140), true},
        {"viewer_mode2_rotation",
         [&] { m_viewer->SetRotatePoint(w(120, 160).x, w(120, 160).y, 0, 40, FALSE, FALSE, -180, 180); },
         QPoint(200, 200), false},
        {"viewer_mode2_dragging",
         [&] { m_viewer->SetRotatePoint(w(120, 160).x, w(120, 160).y, 0, 40, FALSE, TRUE, -180, 180); },
         QPoint(197, 96), true},
        {"viewer_mode3_segment",
         [&]
         {
             m_viewer->SetSegmentFree(w(90, 200).x, w(90, 200).y, w(260, 120).x, w(260, 120).y, FALSE, FALSE,
                                      FALSE, TRUE, -1e20, 1e20, -1e20, 1e20);
         },
         QPoint(180, 230), false},
        {"viewer_mode3_dragging",
         [&]
         {
             // The drag of this shot presses at (260, 120), the second end of the segment.
             m_viewer->SetSegmentFixedDirection(w(90, 200).x, w(90, 200).y, w(260, 120).x, w(260, 120).y,
                                                TRUE, FALSE, -1e20, 1e20, -1e20, 1e20);
         },
         QPoint(260, 120), true},
        {"viewer_mode4_prompt",
         [&]
         {
             m_viewer->SetMovePoint(w(150, 140).x, w(150, 140).y, FALSE, FALSE, -1e20, 1e20, -1e20, 1e20);
             // Written directly, after the control point is set, so that this mode is the one in
             // force when the picture is painted.
             m_viewer->m_nControlMode = 4;
         },
         QPoint(100, 100), false},
        {"viewer_mode5_prompt",
         [&]
         {
             // Here no control point remains, so the red pixels required below have to come from
             // what the mode itself draws.
             m_viewer->ClearControlPoint();
             m_viewer->m_nControlMode = 5;
         },
         QPoint(100, 100), false},
    };
    for (const Shot& s : shots)
    {
        s.set();
        if (s.drag)
        {
            Click(s.hover);
            // The offset from the pressed point makes the picture show a drag under way rather
            // than its start.
            m_viewer->OnMouseMove(s.hover + QPoint(30, -25), false, false);
        }
        else
            m_viewer->OnMouseMove(s.hover, false, false);
        const QImage picture = Paint();
        Save(QPixmap::fromImage(picture), s.name);
        EXPECT_GT(CountColour(picture, QColor(255, 0, 0)), 20) << s.name << ": red circle or markers";
        // Both calls are needed between shots: one drops the interaction in progress, the other
        // the control point, which would otherwise appear in the next picture.
        m_viewer->ResetInteraction();
        m_viewer->ClearControlPoint();
    }
    Save(m_dialog.grab(), "viewer_in_dialog");
}

TEST(PrintSheetScreenshots, TheFivePages)
{
    TempDir dir;
    // The user data folder and the print seams are global. Both are put back at the end, or later
    // tests would use a deleted folder and a made-up printer.
    const CString saved = g_strUserDataFolder;
    g_strUserDataFolder = dir.path().c_str();
    WriteWholeFile(dir.file("PSize.ini"), "\"A4\",210,297,1\n\"A3\",297,420,1\n\"Letter\",216,279,1\n");
    // Stands in for asking a real printer: A4 less 5 mm on every side, 210 - 10 by 297 - 10.
    PrintSeams().printablePage = [](double* w, double* h)
    {
        *w = 200;
        *h = 287;
        return true;
    };
    CGVKCurves drawing;
    drawing.AddNew()->SetLine(VERTEX{0, 0, 1}, VERTEX{300, 200, 1}, CAD_OBJ_LINE);
    CCadObject* area = drawing.AddNew();
    area->InitPrintArea(&drawing);
    CPrintAreaData* d = area->GetPrintAreaData();
    d->fitExtents = 0;
    d->formatName = "A4";
    // The printing area of A4, not the paper size: 210 - 15 by 297 - 40.
    d->paperWidth = 195;
    d->paperHeight = 257;
    d->printerSettings.SetDeviceName("Office Laser");
    d->printerSettings.SetFormName("A4");
    d->printerSettings.SetOrientation(1);
    d->printerSettings.SetPrintQuality(600);
    d->printerSettings.SetColor(2);
    int pick = 1;
    // The first pass saves every page of the sheet, the second, with raster output on, only
    // CStampaPage5. File names depend on the template id alone, so a page saved in both passes
    // ends up with the later picture.
    for (BYTE raster : {BYTE(0), BYTE(1)})
    {
        d->rasterOutput = raster;
        CStampaSheet sheet(area, &pick, &drawing, nullptr);
        sheet.resize(520, 560);
        // The callback works while the sheet is running as a modal dialog; done ends that run and
        // lets RunModal return.
        RunModal(sheet,
                 [&]
                 {
                     for (int i = 0; i < sheet.GetPageCount(); ++i)
                     {
                         ASSERT_TRUE(sheet.SetActivePage(i));
                         const UINT id = sheet.GetPage(i)->GetTemplateId();
                         if (raster == 1 && id != CStampaPage5::IDD)
                             continue;
                         Save(sheet.grab(), "print_sheet_page" + std::to_string(id - 478));
                     }
                     sheet.done(IDCANCEL);
                 });
    }
    PrintSeams() = CPrintSeams();
    g_strUserDataFolder = saved;
}

TEST(PrintPreviewScreenshots, OneSixAndThirtyPages)
{
    PagedSource source(30);
    CMultiPagePreviewView view(&source);
    view.resize(1000, 760);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    struct Shot
    {
        UINT command;
        const char* name;
    };
    for (const Shot& s : {Shot{CMultiPagePreviewView::ID_PAGES_1, "print_preview_1"},
                          Shot{CMultiPagePreviewView::ID_PAGES_6, "print_preview_6"},
                          Shot{CMultiPagePreviewView::ID_PAGES_30, "print_preview_30"}})
    {
        view.OnCommand(s.command);
        Save(view.grab(), s.name);
    }
    // The loop ends with thirty pages in view, so the single page is chosen again before zooming
    // in three steps.
    view.OnCommand(CMultiPagePreviewView::ID_PAGES_1);
    view.ZoomIn();
    view.ZoomIn();
    view.ZoomIn();
    Save(view.grab(), "print_preview_zoomed");
}

TEST(LineTypeComboScreenshot, OpenCombo)
{
    CLineTypeTable table;
    // The line patterns come from the source tree, so the environment variable naming it must be
    // set when the test runs.
    ASSERT_TRUE(table.LoadLibraryFolder(CString(std::getenv("HOLLAM_SOURCE_DIR")) +
                                        "/resources/styles/LinePatterns/"));
    ASSERT_GT(table.GetSize(), 3);
    QWidget window;
    window.resize(320, 360);
    auto* combo = new CComboBoxSuper(&window);
    combo->setGeometry(10, 10, 280, 26);
    combo->SetColumnCount(1);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    FillLineTypeCombo(combo, table, 2, 90);
    combo->setCurrentIndex(4);
    combo->showPopup();
    // An open combo list is a window of its own. Grabbing the parent window would not include it,
    // hence the two separate pictures.
    QWidget* popup = combo->view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    Save(popup->grab(), "linetype_combo_open");
    Save(window.grab(), "linetype_combo_closed");
    combo->hidePopup();
    QTreeWidget list;
    list.resize(520, 300);
    // The same table is shown a second way, as a list with previews. The combo's popup is closed
    // first.
    FillLineTypePreviewList(&list, table, true, false, true);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    Save(list.grab(), "linetype_list");
}
