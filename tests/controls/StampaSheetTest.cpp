// The print settings sheet: its pages for a layout, the format list, the raster page's
// reading and sizes, and "Scale to full page".
#include "controls/StampaSheet.h"
#include "controls/PrintSeams.h"
#include "core/Globals.h"
#include "drawgeom/PrintArea.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "tests/support/CadTestSupport.h"
#include "tests/support/TempDir.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace
{
class StampaSheetTest : public CadTest
{
protected:
    void SetUp() override
    {
        m_savedFolder = g_strUserDataFolder;
        g_strUserDataFolder = m_dir.path().c_str();
        WriteWholeFile(m_dir.file("PSize.ini"), "\"A4\",210,297,1\n\"A3\",297,420,1\n\"B5\",176,250,0\n");
        // The line spans 300 x 200 drawing units, with its middle at (150, 100), the centre used
        // by the scaling test.
        m_drawing.AddNew()->SetLine(VERTEX{0, 0, 1}, VERTEX{300, 200, 1}, CAD_OBJ_LINE);
        m_area = m_drawing.AddNew();
        m_area->InitPrintArea(&m_drawing);
        Data()->printerSettings.SetDeviceName("Office");
        Data()->printerSettings.SetOrientation(1);
        Data()->printerSettings.SetPrintQuality(-3);
        PrintSeams().printablePage = [this](double* w, double* h)
        {
            *w = m_pageWidth;
            *h = m_pageHeight;
            return m_printerWorks;
        };
        // The comma expression counts the call and then returns TRUE, so m_selects tells how often
        // a printer was chosen.
        PrintSeams().selectPrinter = [this](const CPrinterSettingsRecord&, BOOL)
        { return ++m_selects, TRUE; };
        // Message texts are collected and answered with IDOK at once; tests compare them with the
        // expected strings.
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                m_messages.push_back(text);
                return IDOK;
            });
    }
    void TearDown() override
    {
        // The handler and the seams are global and their lambdas hold this fixture's address, so
        // they must be dropped before the fixture is destroyed.
        SetMessageBoxHandler({});
        PrintSeams() = CPrintSeams();
        g_strUserDataFolder = m_savedFolder;
    }
    CPrintAreaData* Data() const { return m_area->GetPrintAreaData(); }
    // The captions of the sheet's pages, in order.
    static std::vector<CString> Pages(const CStampaSheet& sheet)
    {
        std::vector<CString> out;
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            out.push_back(sheet.GetPage(i)->GetCaption());
        return out;
    }

    TempDir m_dir;
    CString m_savedFolder;
    CGVKCurves m_drawing;
    CCadObject* m_area = nullptr;
    // Handed to the sheet by address. Nonzero means that the area is picked in the drawing, which
    // is what most of the tests start from.
    int m_pick = 1;
    double m_pageWidth = 200, m_pageHeight = 280;
    bool m_printerWorks = true;
    int m_selects = 0;
    std::vector<CString> m_messages;
};
} // namespace

TEST_F(StampaSheetTest, PagesFollowTheLayout)
{
    struct Case
    {
        BYTE full, raster;
        std::vector<CString> pages;
    };
    const Case cases[] = {
        {0, 0, {"General", "Printing area", "Printer and Paper format", "Tiling"}},
        {1, 0, {"General", "Printer and Paper format", "Tiling"}},
        {0, 1, {"General", "Printing area", "Print on Raster file"}},
    };
    m_pick = 0;
    for (const Case& c : cases)
    {
        Data()->fitExtents = c.full;
        Data()->rasterOutput = c.raster;
        // The pages are chosen in the constructor from the layout's two flags, so Create is not
        // needed to list them.
        CStampaSheet sheet(m_area, &m_pick, &m_drawing, nullptr);
        EXPECT_EQ(Pages(sheet), c.pages) << int(c.full) << int(c.raster);
    }
    // The first two cases print to a printer and count one selection each; the raster case adds
    // none.
    EXPECT_EQ(m_selects, 2) << "the stored printer is chosen only for a printer layout";
    m_pick = 1;
    Data()->rasterOutput = 0;
    CStampaSheet picking(m_area, &m_pick, &m_drawing, nullptr);
    EXPECT_EQ(m_selects, 2) << "nor while the area is picked";
}

TEST_F(StampaSheetTest, SwitchingFullDrawingOnRemovesThePrintingArea)
{
    Data()->fitExtents = 0;
    CStampaSheet sheet(m_area, &m_pick, &m_drawing, nullptr);
    sheet.Create();
    sheet.SetActivePage(0);
    // Controls carry their number as object name, which is how findChild reaches them.
    auto* full = sheet.Page1()->findChild<QAbstractButton*>("1141");
    ASSERT_TRUE(full);
    full->click();
    EXPECT_EQ(Pages(sheet), (std::vector<CString>{"General", "Printer and Paper format", "Tiling"}));
    // A second click turns the option off again and brings the removed page back, making four.
    full->click();
    EXPECT_EQ(sheet.GetPageCount(), 4);
    sheet.DestroyWindow();
}

TEST_F(StampaSheetTest, RotatedA4EntryGivesTheLandscapeArea)
{
    Data()->fitExtents = 0;
    Data()->formatName = "A4";
    CStampaSheet sheet(m_area, &m_pick, &m_drawing, nullptr);
    sheet.Create();
    ASSERT_TRUE(sheet.SetActivePage(1));
    auto* formats = sheet.Page2()->findChild<QComboBox*>("2097");
    ASSERT_TRUE(formats);
    // The rotated entry is marked by item data of -1, so it is found without relying on its
    // position in the list.
    const int rotated = formats->findData(-1);
    ASSERT_GE(rotated, 0);
    EXPECT_EQ(formats->itemText(rotated), "A4 Rotated: 297 x 210 mm");
    formats->setCurrentIndex(rotated);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it to run the page's handler.
    emit formats->activated(rotated);
    // The area is smaller than the rotated sheet of 297 x 210 mm: 297 - 40 = 257 and 210 - 15 =
    // 195. The format name stays plain "A4".
    EXPECT_DOUBLE_EQ(Data()->paperWidth, 257);
    EXPECT_DOUBLE_EQ(Data()->paperHeight, 195);
    EXPECT_EQ(Data()->formatName, "A4");
    sheet.DestroyWindow();
}

TEST_F(StampaSheetTest, EmptyFormatNameOpensOnTheCustomFormat)
{
    // Without the pick option, leaving the first page presets nothing.
    m_pick = 0;
    for (const char* name : {"", "A3"})
    {
        Data()->fitExtents = 0;
        Data()->formatName = name;
        CStampaSheet sheet(m_area, &m_pick, &m_drawing, nullptr);
        sheet.Create();
        ASSERT_TRUE(sheet.SetActivePage(1));
        const bool custom = sheet.Page2()->IsDlgButtonChecked(CStampaPage2::IDC_CUSTOM) == BST_CHECKED;
        // An empty name selects the custom format and disables the format list; "A3" does the
        // opposite.
        EXPECT_EQ(custom, *name == 0) << name;
        EXPECT_EQ(sheet.Page2()->GetDlgItem(CStampaPage2::IDC_FORMAT)->isEnabled(), *name != 0) << name;
        sheet.DestroyWindow();
    }
}

// Values below 72 are raised to it, values above 32767, the largest signed 16-bit number, are cut
// to it, and text that is not a number leaves the stored value. 72 and 73 test the edge of the
// floor.
TEST_F(StampaSheetTest, ResolutionIsReadWithItsFloor)
{
    struct Case
    {
        const char* typed;
        int stored;
    };
    for (const Case& c : {Case{"50", 72}, Case{"400", 400}, Case{"72", 72}, Case{"73", 73}, Case{"text", 150},
                          Case{"99999", 32767}})
    {
        Data()->fitExtents = 0;
        Data()->rasterOutput = 1;
        // Set again for each case, so that the 150 expected for "text" is the untouched value and
        // not a leftover from an earlier case.
        Data()->rasterDpi = 150;
        CStampaSheet sheet(m_area, &m_pick, &m_drawing, nullptr);
        sheet.Create();
        ASSERT_TRUE(sheet.SetActivePage(2));
        auto* resolution = sheet.Page5()->findChild<QComboBox*>("1750");
        ASSERT_TRUE(resolution);
        resolution->setEditText(c.typed);
        sheet.Page5()->ReadControls();
        EXPECT_EQ(Data()->rasterDpi, c.stored) << c.typed;
        sheet.DestroyWindow();
    }
}

// Mode 3 takes three bytes per pixel, mode 1 one byte and mode 0 one bit. 4000 x 3000 x 3 is
// 36000000 bytes, or 34 Mbytes with the fraction dropped; 1000 x 1000 bits are 125000 bytes, or
// 122 Kbytes. 9900 bytes and 8789 Kbytes show that the next unit does not start at 1024.
TEST_F(StampaSheetTest, SizeTexts)
{
    struct Case
    {
        int w, h, mode;
        const char* text;
    };
    const Case cases[] = {
        {4000, 3000, 3, "4000 x 3000 pixels\n34 Mbytes"},
        {2000, 1500, 3, "2000 x 1500 pixels\n8789 Kbytes"},
        {1000, 1000, 0, "1000 x 1000 pixels\n122 Kbytes"},
        {100, 99, 1, "100 x 99 pixels\n9900 bytes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CStampaPage5::SizeText(c.w, c.h, c.mode), c.text);
    // Pixels from millimetres at the resolution, margins on both sides.
    CPrintAreaData d;
    d.paperWidth = 254;
    d.paperHeight = 127;
    d.rasterDpi = 100;
    d.rasterMarginX = 25.4;
    d.rasterMarginY = 0;
    int w = 0, h = 0;
    CStampaPage5::ImagePixels(d, &w, &h);
    // 254 mm are 10 inches, so 1000 pixels at 100 dpi, and the 25.4 mm margin adds 100 pixels on
    // each side. The height has no margin: 127 mm give 500.
    EXPECT_EQ(w, 1000 + 2 * 100);
    EXPECT_EQ(h, 500);
}

// At 600 dpi a side of 100 mm is about 2362 pixels and passes, while 1e6 mm come to more than 23
// million and fail. The failure text gains a second part that depends on the colour mode, and none
// for mode 0.
TEST_F(StampaSheetTest, RasterTestTellsWhatToLower)
{
    Data()->fitExtents = 0;
    Data()->rasterOutput = 1;
    struct Case
    {
        double width;
        int colors;
        CString message;
    };
    const Case cases[] = {
        {100, 3, LoadResString(63897)},
        {1e6, 3, LoadResString(63898) + LoadResString(63899)},
        {1e6, 2, LoadResString(63898) + LoadResString(63900)},
        {1e6, 0, LoadResString(63898)},
    };
    for (const Case& c : cases)
    {
        Data()->paperWidth = c.width;
        Data()->paperHeight = c.width;
        Data()->rasterColors = static_cast<std::int16_t>(c.colors);
        Data()->rasterDpi = 600;
        CStampaSheet sheet(m_area, &m_pick, &m_drawing, nullptr);
        sheet.Create();
        ASSERT_TRUE(sheet.SetActivePage(2));
        // Drops messages from opening the sheet, so the single one expected comes from the button.
        m_messages.clear();
        sheet.Page5()->findChild<QPushButton*>("2106")->click();
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0], c.message) << c.width << " " << c.colors;
        sheet.DestroyWindow();
    }
}

TEST_F(StampaSheetTest, ScaleToFullPageKeepsTheDrawingRegion)
{
    Data()->fitExtents = 0;
    Data()->scale = 1.0;
    Data()->paperScale = 1.0;
    Data()->paperWidth = 400;
    Data()->paperHeight = 280;
    Data()->centre = VERTEX{150, 100, 1};
    CStampaSheet sheet(m_area, &m_pick, &m_drawing, nullptr);
    sheet.Create();
    sheet.SetActivePage(0);
    sheet.Page1()->OnScaleToFullPage();
    // 400 mm on a 200 mm page: scale 1 : 2, the area now fills the page's width.
    EXPECT_DOUBLE_EQ(Data()->scale, 2.0);
    EXPECT_DOUBLE_EQ(Data()->paperWidth, 200);
    EXPECT_DOUBLE_EQ(Data()->paperHeight, 140);
    // Half the paper size at twice the scale covers the same 400 units of the drawing, so the
    // printed region does not change.
    EXPECT_DOUBLE_EQ(Data()->ToDrawingScale(Data()->paperWidth), 400) << "the same part of the drawing";
    EXPECT_EQ(sheet.Page1()->GetDlgItemText(CStampaPage1::IDC_SCALE), "2.000000");
    // Without a printer it only stores the typed scale.
    m_printerWorks = false;
    // With no page size to fit to, the typed 3 is stored as it is and the paper size stays at 200.
    sheet.Page1()->SetDlgItemText(CStampaPage1::IDC_SCALE, "3");
    sheet.Page1()->OnScaleToFullPage();
    EXPECT_DOUBLE_EQ(Data()->scale, 3.0);
    EXPECT_DOUBLE_EQ(Data()->paperWidth, 200);
    sheet.DestroyWindow();
}

TEST_F(StampaSheetTest, PrinterPageShowsTheStoredPrinter)
{
    // With the full drawing printed there is no printing area page, which puts the printer page at
    // index 1.
    Data()->fitExtents = 1;
    Data()->printerSettings.SetFormName("A4");
    CStampaSheet sheet(m_area, &m_pick, &m_drawing, nullptr);
    sheet.Create();
    ASSERT_TRUE(sheet.SetActivePage(1));
    CStampaPage3* page = sheet.Page3();
    EXPECT_EQ(page->GetDlgItemText(CStampaPage3::IDC_PRINTER_NAME), "Office");
    EXPECT_EQ(page->GetDlgItemText(CStampaPage3::IDC_PRINTER_RESOLUTION), "Medium");
    // The size shown is the printable area reported by the seam, 200 x 280, and not the nominal
    // size of A4.
    EXPECT_EQ(page->GetDlgItemText(CStampaPage3::IDC_PRINTER_FORMAT), "A4 - 200 x 280 mm");
    // isVisibleTo tells whether the icon would show if the page did; isVisible would also depend
    // on the page and its window being shown.
    EXPECT_TRUE(page->GetDlgItem(CStampaPage3::IDC_PORTRAIT_ICON)->isVisibleTo(page));
    EXPECT_FALSE(page->GetDlgItem(CStampaPage3::IDC_LANDSCAPE_ICON)->isVisibleTo(page));
    struct Case
    {
        int quality;
        const char* text;
    };
    // A positive quality is a resolution in dpi and a few negative ones have names. Zero and an
    // unknown code such as -7 give an empty text.
    for (const Case& c :
         {Case{600, "600 dpi"}, Case{-4, "High"}, Case{-1, "Draft"}, Case{0, ""}, Case{-7, ""}})
        EXPECT_EQ(CStampaPage3::QualityText(c.quality), c.text);
    // A printer that has gone: the message, and the application's choice dropped.
    m_printerWorks = false;
    bool reset = false;
    PrintSeams().resetPrinter = [&] { reset = true; };
    m_messages.clear();
    // Asks for the printable page again, which now fails; the page reports it once and calls
    // resetPrinter.
    page->ShowPrinter();
    EXPECT_EQ(m_messages, std::vector<CString>{"Print driver problem"});
    EXPECT_TRUE(reset);
    sheet.DestroyWindow();
}

TEST_F(StampaSheetTest, LeavingGeneralPresetsAPickedCustomArea)
{
    Data()->fitExtents = 0;
    Data()->formatName = "A4";
    m_pick = 1;
    CStampaSheet sheet(m_area, &m_pick, &m_drawing, nullptr);
    sheet.Create();
    ASSERT_TRUE(sheet.SetActivePage(0));
    // Moving from page 0 to page 1 with the pick option set switches to a custom, picked area even
    // though the layout names "A4". With m_pick at 0 a named format would stay chosen.
    ASSERT_TRUE(sheet.SetActivePage(1));
    CStampaPage2* page = sheet.Page2();
    EXPECT_EQ(page->IsDlgButtonChecked(CStampaPage2::IDC_CUSTOM), BST_CHECKED);
    EXPECT_EQ(page->IsDlgButtonChecked(CStampaPage2::IDC_PICK), BST_CHECKED);
    EXPECT_FALSE(page->GetDlgItem(CStampaPage2::IDC_WIDTH)->isEnabled()) << "picked, not typed";
    sheet.DestroyWindow();
}

TEST_F(StampaSheetTest, PrintOnRasterFileCanBeChosenAndIsKept)
{
    Data()->fitExtents = 1;
    Data()->rasterOutput = 0;
    {
        // The inner scope destroys the first sheet before the second is built, so the choice can
        // survive only in the layout's data.
        CStampaSheet sheet(m_area, &m_pick, &m_drawing, nullptr);
        sheet.Create();
        sheet.SetActivePage(0);
        auto* raster = sheet.Page1()->findChild<QAbstractButton*>("1143");
        ASSERT_TRUE(raster);
        EXPECT_TRUE(raster->isEnabled());
        raster->click();
        EXPECT_EQ(Data()->rasterOutput, 1);
        // Full drawing together with raster output removes both the printing area and the printer
        // pages, leaving two.
        EXPECT_EQ(Pages(sheet), (std::vector<CString>{"General", "Print on Raster file"}));
        sheet.DestroyWindow();
    }
    // Opened again, the layout still prints to a raster file.
    CStampaSheet again(m_area, &m_pick, &m_drawing, nullptr);
    again.Create();
    again.SetActivePage(0);
    auto* raster = again.Page1()->findChild<QAbstractButton*>("1143");
    ASSERT_TRUE(raster);
    EXPECT_TRUE(raster->isChecked());
    EXPECT_EQ(Data()->rasterOutput, 1);
    // The button toggles: this click on a checked one clears the flag and brings back the printer
    // and tiling pages.
    raster->click();
    EXPECT_EQ(Data()->rasterOutput, 0);
    EXPECT_EQ(Pages(again), (std::vector<CString>{"General", "Printer and Paper format", "Tiling"}));
    again.DestroyWindow();
}
