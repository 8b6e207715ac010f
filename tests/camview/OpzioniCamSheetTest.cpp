// The CAM "Options" sheet: every page's keys and their storing rules, the two Reset buttons,
// Cancel putting back every page's edits, and OK pushing the options into every open CAM
// document and view once. Pictures of the six pages.
#include "CamProjectFixture.h"
#include "TempDir.h"

#include "cadeditor/ColorSwatch.h"
#include "cadeditor/DialSelectColor.h"
#include "camview/CamViewCommands.h"
#include "camview/ChildFrameCam.h"
#include "camview/OpzioniCamSheet.h"
#include "camview/ViewCam.h"
#include "core/Globals.h"
#include "drawing/CadObject.h"
#include "platform/ui/ColorDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace camfixture;

namespace
{
// Runs the options sheet against the real global options, so every test works on shared state.
// googletest builds a new fixture object for each test: the copy in saved is taken before the body
// runs, and the destructor puts it back together with the default colour chooser and command
// seams. A test may therefore change g_Opzioni freely.
class OpzioniCamSheetTest : public ::testing::Test
{
protected:
    COpzioni saved = g_Opzioni;
    // Restoring here and not at the end of each test matters because a failed ASSERT leaves the
    // test body early, while the destructor still runs.
    ~OpzioniCamSheetTest() override
    {
        g_Opzioni = saved;
        SetColorChooserHandler({});
        CamViewCommandSeams() = CCamViewCommandSeams();
    }
    // Finds the edit by its object name, which is the decimal control id, within one page only.
    // setText changes the text without moving the page, so the tests leave the page before they
    // read the option. The ASSERT returns from this helper alone; the calling test goes on.
    static void Type(CPropertyPage* page, int id, const char* text)
    {
        auto* edit = page->findChild<QLineEdit*>(QString::number(id));
        ASSERT_TRUE(edit) << id;
        edit->setText(QString::fromUtf8(text));
    }
    static QString Shown(CPropertyPage* page, int id)
    {
        auto* edit = page->findChild<QLineEdit*>(QString::number(id));
        return edit ? edit->text() : QStringLiteral("<none>");
    }
    // The sheet run modally; the actions play on it.
    static INT_PTR Run(COpzioniCamSheet& sheet, const std::function<void()>& actions)
    {
        // The timer has to be queued before DoModal, which does not return until the sheet closes.
        // With a zero delay it fires once the modal event loop runs, so the actions find the sheet
        // open. Passing the sheet as context ties the callback to its lifetime.
        QTimer::singleShot(0, &sheet,
                           [&sheet, actions]
                           {
                               actions();
                               // Ends the modal loop when the actions did not close the sheet, for
                               // example after an ASSERT returned early from the lambda. Without
                               // this DoModal would wait for ever. The value -99 differs from
                               // IDOK, so a test that checks the result notices.
                               if (sheet.isVisible())
                                   sheet.done(-99);
                           });
        return sheet.DoModal();
    }
};

TEST_F(OpzioniCamSheetTest, PagesInTheirOrderWithTheSharedSnapsPage)
{
    COpzioniCamSheet sheet(nullptr);
    // Fatal on purpose, since the loop below asks for pages 0 to 5.
    ASSERT_EQ(sheet.GetPageCount(), 6);
    std::vector<QString> captions;
    for (int i = 0; i < 6; ++i)
        captions.push_back(sheet.GetPage(i)->GetCaption().ToQString());
    EXPECT_EQ(captions, (std::vector<QString>{"View", "Mouse Cursor and grips", "Toolpath", "Snaps", "Import",
                                              "More....."}));
    EXPECT_NE(dynamic_cast<COpzioniPage3*>(sheet.GetPage(3)), nullptr) << "the CAD sheet's own page";
    EXPECT_EQ(sheet.windowTitle(), "Options");
}

// Drives each edit through a full round trip: type, leave the page, compare the stored option,
// then open a second sheet and compare the text it shows. The pixel sizes are stored as halves and
// shown doubled: "9" is stored as 9 / 2 = 4 and comes back as "8". Lower limits apply to the
// stored half, so a grip size of "2" gives 1, is raised to 2 and shows "4".
TEST_F(OpzioniCamSheetTest, TypedValuesAreStoredByTheirRules)
{
    COpzioni& o = g_Opzioni;
    struct Case
    {
        int page;
        int id;
        // Points into g_Opzioni, so one loop can check options of different pages. It is read only
        // after the page has been left.
        int* option;
        const char* typed;
        // Kept apart from shownNext because the two differ for the halved sizes, as with 10 and
        // "20", and agree for plain counts and times.
        int stored;
        const char* shownNext;
    };
    const Case cases[] = {
        {0, 2116, &o.m_iDimPunto, "-5", 0, "0"},
        {0, 2116, &o.m_iDimPunto, "9", 4, "8"},
        {0, 2118, &o.m_iMinAreaRegioneHatchPixels, "-5", 0, "0"},
        {0, 2118, &o.m_iMinAreaRegioneHatchPixels, "", 0, "0"},
        {1, 2117, &o.m_iLenLineeCursor, "1", 1, "2"},
        {1, 2118, &o.m_iPickBoxSizePixel, "0", 1, "2"},
        {1, 2119, &o.m_iAperturSizePixel, "21", 10, "20"},
        {1, 2120, &o.m_iCam_GripSizePixel, "2", 2, "4"},
        {1, 2120, &o.m_iCam_GripSizePixel, "8", 4, "8"},
        {3, 2123, &o.m_iAutosnapmarkerSizePixel, "4", 3, "6"},
        {3, 2126, &o.m_iSecondiDiVitaOSnapElementsFar, "1", 2, "2"},
        {5, 2125, &o.m_iMaxNumUndo, "0", 1, "1"},
        {5, 2125, &o.m_iMaxNumUndo, "-7", 1, "1"},
        {5, 2126, &o.m_iSecondsBetweenBackupsCam, "3", 10, "10"},
        {5, 2126, &o.m_iSecondsBetweenBackupsCam, "600", 600, "600"},
        {5, 2129, &o.m_iRitardoPopUpMenuMillisec, "-10", 0, "0"},
    };
    // The options are not reset between cases, so a row starts from whatever the row before it
    // stored.
    for (const Case& c : cases)
    {
        {
            COpzioniCamSheet sheet(nullptr);
            sheet.Create();
            ASSERT_TRUE(sheet.SetActivePage(c.page));
            Type(sheet.GetPage(c.page), c.id, c.typed);
            // Leaving the page is what stores the typed text. Page 0 needs another target, because
            // activating the page that is already active would not leave it.
            ASSERT_TRUE(sheet.SetActivePage(c.page == 0 ? 1 : 0));
            EXPECT_EQ(*c.option, c.stored) << c.page << "/" << c.id << " typed '" << c.typed << "'";
            sheet.DestroyWindow();
        }
        // A new sheet has to fill its edits from g_Opzioni. Looking at the first sheet again could
        // show the typed text instead of the stored value.
        COpzioniCamSheet again(nullptr);
        again.Create();
        ASSERT_TRUE(again.SetActivePage(c.page));
        EXPECT_EQ(Shown(again.GetPage(c.page), c.id), c.shownNext) << c.page << "/" << c.id;
        again.DestroyWindow();
    }
}

// Follows two ways of storing: the transparency list writes its option on selection, while the
// toolpath and More pages are checked only after another page has been activated.
TEST_F(OpzioniCamSheetTest, CombosChecksAndTheTransparencyList)
{
    // Set before the sheet exists, so that the list has a known entry to preselect.
    g_Opzioni.m_iCamMaterialBlockTransparency = 90;
    COpzioniCamSheet sheet(nullptr);
    sheet.Create();
    ASSERT_TRUE(sheet.SetActivePage(0));
    auto* transparency = sheet.GetPage(0)->findChild<QComboBox*>("2158");
    ASSERT_TRUE(transparency);
    QStringList items;
    for (int i = 0; i < transparency->count(); ++i)
        items << transparency->itemText(i);
    // Steps of five from 0 to 100 would make 21 entries; 20 are expected, and the value 20 is the
    // one that must not be offered.
    EXPECT_EQ(items.size(), 20);
    EXPECT_FALSE(items.contains("20"));
    EXPECT_EQ(items.first(), "0");
    EXPECT_EQ(items.last(), "100");
    EXPECT_EQ(transparency->currentText(), "90");
    transparency->setCurrentIndex(transparency->findText("35"));
    EXPECT_EQ(g_Opzioni.m_iCamMaterialBlockTransparency, 35) << "stored at once";
    // the toolpath page's combos are indices 0..2, its check boxes switches
    ASSERT_TRUE(sheet.SetActivePage(2));
    CPropertyPage* page = sheet.GetPage(2);
    auto* working = page->findChild<QComboBox*>("2206");
    ASSERT_TRUE(working);
    EXPECT_EQ(working->currentIndex(), g_Opzioni.m_iCam_ShowWorkingToolpath_Type);
    EXPECT_EQ(working->itemText(1), "only selected elements");
    working->setCurrentIndex(0);
    page->findChild<QComboBox*>("2209")->setCurrentIndex(2);
    // The starting state comes from the current options, so it is remembered here and the test
    // later expects its opposite, not a fixed value.
    const int dotted = g_Opzioni.m_bCAM_DOTTED_RAPID_MOVES;
    // Control ids repeat between pages: 1142 is the dotted rapid moves box here and the backup box
    // on page 5. Lookups must therefore start from the page and not from the sheet.
    page->findChild<QAbstractButton*>("1142")->click();
    // the More page: the backup check enables its seconds, the radios the delay
    ASSERT_TRUE(sheet.SetActivePage(5));
    EXPECT_EQ(g_Opzioni.m_iCam_ShowWorkingToolpath_Type, 0);
    EXPECT_EQ(g_Opzioni.m_iCam_ApplyThickness_Type, 2);
    EXPECT_EQ(g_Opzioni.m_bCAM_DOTTED_RAPID_MOVES, dotted ? 0 : 1);
    CPropertyPage* more = sheet.GetPage(5);
    auto* backup = more->findChild<QAbstractButton*>("1142");
    // Both directions are tried, so the result does not depend on whether the backup option was on
    // when the sheet opened.
    backup->setChecked(true);
    EXPECT_TRUE(more->findChild<QWidget*>("2126")->isEnabled());
    backup->setChecked(false);
    EXPECT_FALSE(more->findChild<QWidget*>("2126")->isEnabled());
    more->findChild<QAbstractButton*>("2128")->click();
    EXPECT_TRUE(more->findChild<QWidget*>("2129")->isEnabled());
    // Activating another page stores the More page: the backup box was left unchecked, and the
    // clicked radio turns the right-click option on.
    ASSERT_TRUE(sheet.SetActivePage(4));
    EXPECT_EQ(g_Opzioni.m_bCAM_BACKUP, 0);
    EXPECT_EQ(g_Opzioni.m_bAPPLICA_RIGHTCLICK_ENTER, 1);
    sheet.DestroyWindow();
}

// Each Reset changes only the controls of its own page, and the options follow when that page is
// left. The values set first all differ from the expected defaults, so an option that was not
// reset shows up.
TEST_F(OpzioniCamSheetTest, ResetButtonsPutBackTheirPagesDefaults)
{
    COpzioni& o = g_Opzioni;
    o.m_iCam_GripSizePixel = 9;
    o.m_crCam_RGBBridge = RGB(1, 2, 3);
    o.m_crCam_RGBRapidMoves = RGB(4, 5, 6);
    o.m_iCam_ShowPlunge_Type = 0;
    o.m_bCAM_SHOW_ELEMENTS_NUMBER = 1;
    o.m_iLenLineeCursor = 77;
    COpzioniCamSheet sheet(nullptr);
    sheet.Create();
    ASSERT_TRUE(sheet.SetActivePage(1));
    // The grip option is 9 and is shown doubled as 18. Reset shows 6, which is stored as 3 on
    // leaving the page.
    EXPECT_EQ(Shown(sheet.GetPage(1), 2120), "18");
    sheet.GetPage(1)->findChild<QPushButton*>("1336")->click();
    EXPECT_EQ(Shown(sheet.GetPage(1), 2120), "6");
    ASSERT_TRUE(sheet.SetActivePage(2));
    EXPECT_EQ(o.m_iCam_GripSizePixel, 3);
    EXPECT_EQ(o.m_crCam_RGBBridge, RGB(255, 255, 0));
    EXPECT_EQ(o.m_iLenLineeCursor, 77) << "Reset leaves the sizes other than the grips";
    sheet.GetPage(2)->findChild<QPushButton*>("1336")->click();
    ASSERT_TRUE(sheet.SetActivePage(0));
    EXPECT_EQ(o.m_crCam_RGBRapidMoves, RGB(0, 255, 255));
    EXPECT_EQ(o.m_iCam_ShowPlunge_Type, 1);
    EXPECT_EQ(o.m_bCAM_SHOW_ELEMENTS_NUMBER, 0);
    sheet.DestroyWindow();
}

TEST_F(OpzioniCamSheetTest, CancelPutsBackEveryPagesEdits)
{
    // Replaces the colour dialog, which would otherwise wait for a user. Returning true stands for
    // an accepted choice, and the written colour is the one each swatch click should store.
    SetColorChooserHandler(
        [](COLORREF* c)
        {
            *c = RGB(9, 9, 9);
            return true;
        });
    const COpzioni before = g_Opzioni;
    COpzioniCamSheet sheet(nullptr);
    Run(sheet,
        [&]
        {
            QTest::mouseClick(sheet.GetPage(0)->findChild<CColorSwatch*>("2112"), Qt::LeftButton);
            // The swatch writes its option on the click, with no page change. Cancel therefore has
            // to undo a value that is already in the global options.
            EXPECT_EQ(g_Opzioni.m_crCamBGColor, RGB(9, 9, 9));
            sheet.SetActivePage(1);
            QTest::mouseClick(sheet.GetPage(1)->findChild<CColorSwatch*>("2203"), Qt::LeftButton);
            sheet.SetActivePage(2);
            QTest::mouseClick(sheet.GetPage(2)->findChild<CColorSwatch*>("2212"), Qt::LeftButton);
            sheet.SetActivePage(5);
            Type(sheet.GetPage(5), 2125, "7");
            // Page 5 is left so that the typed 7 really reaches the option. Otherwise the later
            // comparison would pass even if Cancel restored nothing.
            sheet.SetActivePage(4);
            EXPECT_EQ(g_Opzioni.m_iMaxNumUndo, 7);
            sheet.PressButton(PSBTN_CANCEL);
        });
    EXPECT_EQ(g_Opzioni.m_crCamBGColor, before.m_crCamBGColor);
    EXPECT_EQ(g_Opzioni.m_crCam_RGBBridge, before.m_crCam_RGBBridge);
    EXPECT_EQ(g_Opzioni.m_crCam_RGBRapidMoves, before.m_crCam_RGBRapidMoves);
    EXPECT_EQ(g_Opzioni.m_iMaxNumUndo, before.m_iMaxNumUndo);
}

// The material colour is an index into the drawing's colour table, not an RGB value. The sheet is
// therefore given a view, and the swatch must show what that table holds for the index, before and
// after the choice.
TEST_F(OpzioniCamSheetTest, MaterialColourComesFromTheDrawingsColourChooser)
{
    CamProject p;
    CChildFrameCam frame(std::move(p.doc));
    ASSERT_TRUE(frame.OnCreateClient());
    int asked = 0;
    // Stands in for running the dialog: it checks that the chooser opens on the current index 2,
    // picks 5 and answers IDOK. The counter proves that one click opens one chooser.
    CamViewCommandSeams().runDialog = [&](CDialog& d)
    {
        auto* chooser = dynamic_cast<CDialSelectColor*>(&d);
        EXPECT_NE(chooser, nullptr);
        ++asked;
        EXPECT_EQ(chooser->m_nInitialColor, 2);
        chooser->m_nResultColor = 5;
        return static_cast<INT_PTR>(IDOK);
    };
    g_Opzioni.m_iCamMaterialBlockColor = 2;
    COpzioniCamSheet sheet(frame.GetView());
    sheet.Create();
    ASSERT_TRUE(sheet.SetActivePage(0));
    auto* swatch = sheet.GetPage(0)->findChild<CColorSwatch*>("2115");
    ASSERT_TRUE(swatch);
    EXPECT_EQ(swatch->GetColour(), frame.GetDocument()->GetDrawing()->colorTable.GetRGB(2));
    QTest::mouseClick(swatch, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(g_Opzioni.m_iCamMaterialBlockColor, 5);
    EXPECT_EQ(swatch->GetColour(), frame.GetDocument()->GetDrawing()->colorTable.GetRGB(5));
    sheet.DestroyWindow();
}

TEST_F(OpzioniCamSheetTest, OkPushesTheOptionsIntoEveryOpenCamDocumentOnce)
{
    CamProject a, b;
    // The drawing pointers are taken before the documents move into the frames. They are still
    // used after the sheet has closed, so both frames must outlive the final loop.
    CCamDrawing* da = &a.cam();
    CCamDrawing* db = &b.cam();
    auto fa = std::make_unique<CChildFrameCam>(std::move(a.doc));
    auto fb = std::make_unique<CChildFrameCam>(std::move(b.doc));
    ASSERT_TRUE(fa->OnCreateClient());
    ASSERT_TRUE(fb->OnCreateClient());
    g_Opzioni.m_iMaxNumUndo = 50;
    // Both drawings start from the same limit as the option, so a limit of 12 afterwards can only
    // come from the sheet.
    da->undo.SetMaxSteps(50);
    db->undo.SetMaxSteps(50);
    // The sheet belongs to the first frame's view only; the second document shows that OK reaches
    // beyond its own view.
    COpzioniCamSheet sheet(fa->GetView());
    const INT_PTR result = Run(sheet,
                               [&]
                               {
                                   auto* t = sheet.GetPage(0)->findChild<QComboBox*>("2158");
                                   t->setCurrentIndex(t->findText("45"));
                                   sheet.SetActivePage(5);
                                   Type(sheet.GetPage(5), 2125, "12");
                                   // Page 5 is still active here, so OK itself has to store the
                                   // typed 12 before it pushes the options.
                                   sheet.PressButton(PSBTN_OK);
                               });
    EXPECT_EQ(result, IDOK);
    for (CCamDrawing* d : {da, db})
    {
        EXPECT_EQ(d->undo.GetMaxSteps(), 12);
        // The first curve of the fixture's drawing is the material plate. The type is checked
        // first because the region getters below only make sense for a region.
        CCadObject* plate = d->GetCurves()->GetAt(0);
        ASSERT_EQ(plate->type, CAD_OBJ_REGION);
        EXPECT_EQ(plate->GetRegionTransparency(), 45);
        EXPECT_EQ(plate->GetRegionFillColor(), g_Opzioni.m_iCamMaterialBlockColor);
    }
    EXPECT_EQ(sheet.m_backup.m_iMaxNumUndo, 12) << "the backup follows the applied options";
}

// Traces one value through both buttons: 90 at the start, 60 applied, 10 selected, then Cancel.
// The result must be 60, since Apply moves the point that Cancel returns to; 90 would mean the old
// backup was used, and 10 that nothing was restored.
TEST_F(OpzioniCamSheetTest, ApplyPushesTheOptionsAndALaterCancelKeepsThem)
{
    CamProject a;
    CCamDrawing* d = &a.cam();
    CChildFrameCam frame(std::move(a.doc));
    ASSERT_TRUE(frame.OnCreateClient());
    g_Opzioni.m_iCamMaterialBlockTransparency = 90;
    COpzioniCamSheet sheet(frame.GetView());
    Run(sheet,
        [&]
        {
            auto* t = sheet.GetPage(0)->findChild<QComboBox*>("2158");
            t->setCurrentIndex(t->findText("60"));
            sheet.PressButton(PSBTN_APPLYNOW);
            // Read while the sheet is still open, so the change in the drawing comes from Apply
            // and not from closing.
            EXPECT_EQ(d->GetCurves()->GetAt(0)->GetRegionTransparency(), 60) << "applied at once";
            t->setCurrentIndex(t->findText("10"));
            sheet.PressButton(PSBTN_CANCEL);
        });
    EXPECT_EQ(g_Opzioni.m_iCamMaterialBlockTransparency, 60) << "the applied value stays";
}

TEST_F(OpzioniCamSheetTest, PagesScreenshots)
{
    CamProject p;
    CChildFrameCam frame(std::move(p.doc));
    ASSERT_TRUE(frame.OnCreateClient());
    // In page order, as the loop uses the same index for the page and the file name.
    const char* names[] = {"cam_options_view",  "cam_options_cursor", "cam_options_toolpath",
                           "cam_options_snaps", "cam_options_import", "cam_options_more"};
    COpzioniCamSheet sheet(frame.GetView());
    Run(sheet,
        [&]
        {
            for (int i = 0; i < 6; ++i)
            {
                ASSERT_TRUE(sheet.SetActivePage(i));
                // Lets pending layout and paint events run, so the picture shows the page just
                // activated.
                QApplication::processEvents();
                EXPECT_TRUE(sheet.grab().save(QString::fromStdString(ArtifactsFolder() + names[i] + ".png")));
            }
            sheet.PressButton(PSBTN_CANCEL);
        });
}
} // namespace
