// The "Options" sheet: how each page stores what is typed, Apply and Cancel, the font list,
// the right-click radios, the drawing's global line pattern length and the panes of every
// open CAD view.
#include "CadEditorTestSupport.h"
#include "cadeditor/ColorSwatch.h"
#include "cadeditor/OpzioniSheet.h"
#include "controls/ComboBoxSuper.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "platform/ui/ColorDialog.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace
{
// Tests here either build a COpzioniSheet themselves, which needs no message loop, or go through
// RunOptions, which opens it from a view as a modal dialog. Both act on the global g_Opzioni, so a
// value stored by one sheet is what the next one starts from.
class OptionsSheetTest : public CadEditorTest
{
protected:
    // The handlers set by the tests capture locals of the test body by reference. Those are gone
    // once the fixture is destroyed, so the handler has to be cleared before another test can
    // trigger it.
    ~OptionsSheetTest() override { SetColorChooserHandler({}); }
    // Runs the view's options command; the actions play on the open sheet.
    BOOL RunOptions(CViewCad* view, const std::function<void(COpzioniSheet&)>& actions)
    {
        // The timer is queued before OptionsDialog is called because that call does not return
        // until the sheet closes. The callback then runs inside the modal loop, where the sheet is
        // the active modal widget.
        QTimer::singleShot(0, view,
                           [actions]
                           {
                               auto* sheet = qobject_cast<COpzioniSheet*>(QApplication::activeModalWidget());
                               ASSERT_TRUE(sheet);
                               actions(*sheet);
                               // An ASSERT that fails inside the actions returns only from the
                               // actions, leaving the sheet open. Closing it here ends the modal
                               // loop, so the test fails instead of hanging. The value -99 is used
                               // by no button of these tests.
                               if (sheet->isVisible())
                                   sheet->done(-99);
                           });
        return view->OptionsDialog();
    }
    static void Type(CPropertyPage* page, int id, const char* text)
    {
        // Controls carry their decimal id as object name. The search starts at the page and not at
        // the sheet because ids repeat between pages: 2117 is a cursor length on page 1 and a text
        // height on page 0.
        auto* edit = page->findChild<QLineEdit*>(QString::number(id));
        ASSERT_TRUE(edit) << id;
        edit->setText(QString::fromUtf8(text));
    }
    static QString Shown(CPropertyPage* page, int id)
    {
        auto* edit = page->findChild<QLineEdit*>(QString::number(id));
        // A missing control gives a marker text, so the comparison in the caller fails with a
        // readable message and an empty edit is not confused with an absent one.
        return edit ? edit->text() : QStringLiteral("<none>");
    }
};
} // namespace

TEST_F(OptionsSheetTest, HalfAndTwiceFieldsAndTheirMinimums)
{
    COpzioni& o = g_Opzioni;
    // The pointer to the option lets one loop check different members of g_Opzioni. The stored
    // number and the text shown next time are separate because many fields show twice what they
    // store.
    struct Case
    {
        int page;
        int id;
        int* option;
        const char* typed;
        int stored;
        const char* shownNext;
    };
    // Halved fields use integer division, then a minimum: "7" gives 3 and comes back as 6, while
    // "1" gives 0, is raised to 1 and comes back as 2. The minimum differs by field: a grip typed
    // as "3" gives 1 and is raised to 2, an autosnap marker typed as "4" gives 2 and is raised to
    // 3. Other fields are stored as typed, such as 37, and one of them accepts -3.
    const Case cases[] = {
        {1, 2117, &o.m_iLenLineeCursor, "7", 3, "6"},
        {1, 2117, &o.m_iLenLineeCursor, "1", 1, "2"},
        {1, 2118, &o.m_iPickBoxSizePixel, "0", 1, "2"},
        {1, 2119, &o.m_iAperturSizePixel, "21", 10, "20"},
        {1, 2120, &o.m_iGripSizePixel, "3", 2, "4"},
        {1, 2125, &o.m_iGripSizePixelT4, "2", 2, "4"},
        {1, 2121, &o.m_iMaxNumLineePolilineaPerVT2PuntiMezzo, "-1", 0, "0"},
        {0, 2116, &o.m_iDimPunto, "-5", 0, "0"},
        {0, 2116, &o.m_iDimPunto, "9", 4, "8"},
        {0, 2118, &o.m_iMinAreaRegioneHatchPixels, "-5", 0, "0"},
        {0, 2118, &o.m_iMinAreaRegioneHatchPixels, "37", 37, "37"},
        {2, 2123, &o.m_iAutosnapmarkerSizePixel, "4", 3, "6"},
        {2, 2125, &o.m_iSecondiDiVitaOSnapElements, "-3", -3, "-3"},
        {2, 2126, &o.m_iSecondiDiVitaOSnapElementsFar, "1", 2, "2"},
        {2, 2127, &o.m_iSnapmarkerSizePixel, "3", 2, "4"},
        {2, 2129, &o.m_iSmartSnapmarkerSizePixel, "11", 5, "10"},
        {3, 2129, &o.m_iRitardoPopUpMenuMillisec, "-10", 0, "0"},
    };
    for (const Case& c : cases)
    {
        {
            // The inner block ends the first sheet before the second one is made, so the text
            // shown later can come only from the stored option and not from an edit that is still
            // alive.
            COpzioniSheet sheet(nullptr);
            sheet.Create();
            ASSERT_TRUE(sheet.SetActivePage(c.page));
            Type(sheet.GetPage(c.page), c.id, c.typed);
            // Leaving the page stores it.
            ASSERT_TRUE(sheet.SetActivePage(c.page == 0 ? 1 : 0));
            // The option is read before DestroyWindow, which ties the storing to the page change
            // alone.
            EXPECT_EQ(*c.option, c.stored) << c.page << "/" << c.id << " typed " << c.typed;
            sheet.DestroyWindow();
        }
        // A new sheet loads its pages from g_Opzioni. This checks the doubling on the way in, the
        // counterpart of the halving on the way out.
        COpzioniSheet again(nullptr);
        again.Create();
        ASSERT_TRUE(again.SetActivePage(c.page));
        EXPECT_EQ(Shown(again.GetPage(c.page), c.id), c.shownNext) << c.page << "/" << c.id;
        again.DestroyWindow();
    }
}

TEST_F(OptionsSheetTest, PageOneRealsAndStyle)
{
    COpzioniSheet sheet(nullptr);
    sheet.Create();
    ASSERT_TRUE(sheet.SetActivePage(0));
    CPropertyPage* page = sheet.GetPage(0);
    // The height is an integer option but is shown with two decimals. That is why a fraction can
    // be typed, and why 21.7 ends as 21 and not as 22.
    EXPECT_EQ(Shown(page, 1897), "16.00");
    Type(page, 1897, "21.7");
    // On this page 2117 is a real number kept as a double, so 3.25 survives with its fraction,
    // unlike the height above it.
    Type(page, 2117, "3.25");
    page->findChild<QComboBox*>("1896")->setCurrentIndex(3);
    // One click has to leave the option at 0, so the test relies on the box being checked when the
    // page opens.
    page->findChild<QAbstractButton*>("1142")->click();
    ASSERT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(g_Opzioni.m_iAltezzaTestoEditView, 21) << "the fraction is cut off";
    EXPECT_DOUBLE_EQ(g_Opzioni.m_dAltezzaTestoDefault, 3.25);
    EXPECT_EQ(g_Opzioni.m_iStileTestoEditView, 3);
    EXPECT_EQ(g_Opzioni.m_bVisualizzaLineediRiferimento, 0);
    sheet.DestroyWindow();
}

TEST_F(OptionsSheetTest, ApplyThenCancelKeepsTheAppliedColour)
{
    CChildFrameCad* frame = Show(NewDocument());
    const COLORREF original = g_Opzioni.m_crCadBGColor;
    // The handler reads this variable by reference, so assigning to it between two clicks changes
    // what the next colour choice returns.
    COLORREF answer = RGB(10, 20, 30);
    int asked = 0;
    // The handler takes the place of the colour dialog. On entry the parameter holds the current
    // colour, on return the chosen one, and the result tells whether the choice was accepted.
    SetColorChooserHandler(
        [&](COLORREF* colour)
        {
            ++asked;
            EXPECT_EQ(*colour, asked == 1 ? original : RGB(10, 20, 30)) << "starts from the current colour";
            *colour = answer;
            return true;
        });
    auto clickSwatch = [](COpzioniSheet& sheet)
    {
        auto* swatch = sheet.GetPage(0)->findChild<CColorSwatch*>("2112");
        ASSERT_TRUE(swatch);
        QTest::mouseClick(swatch, Qt::LeftButton);
    };
    // The command reports FALSE because the sheet was closed with Cancel, even though Apply had
    // already made a change that lasts.
    EXPECT_FALSE(RunOptions(frame->GetView(),
                            [&](COpzioniSheet& sheet)
                            {
                                clickSwatch(sheet);
                                EXPECT_TRUE(sheet.GetButton(ID_APPLY_NOW)->isEnabled());
                                // Apply moves the state that Cancel goes back to. From here on
                                // Cancel returns to RGB(10, 20, 30) and no longer to the original
                                // colour.
                                sheet.PressButton(PSBTN_APPLYNOW);
                                answer = RGB(200, 0, 0);
                                clickSwatch(sheet);
                                // A swatch writes its colour to the option at once, before Apply
                                // or OK. Cancel therefore has to put a colour back and cannot just
                                // skip the storing.
                                EXPECT_EQ(g_Opzioni.m_crCadBGColor, RGB(200, 0, 0));
                                sheet.PressButton(PSBTN_CANCEL);
                            }));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(g_Opzioni.m_crCadBGColor, RGB(10, 20, 30)) << "the applied colour stays";
    // Without Apply, Cancel restores the colour of the opening.
    answer = RGB(1, 2, 3);
    // The next click raises the count to 2, so the handler expects the applied colour as its
    // starting value and not the original one.
    asked = 1;
    RunOptions(frame->GetView(),
               [&](COpzioniSheet& sheet)
               {
                   clickSwatch(sheet);
                   EXPECT_EQ(g_Opzioni.m_crCadBGColor, RGB(1, 2, 3));
                   sheet.PressButton(PSBTN_CANCEL);
               });
    EXPECT_EQ(g_Opzioni.m_crCadBGColor, RGB(10, 20, 30));
    // A cancelled colour dialog changes nothing.
    SetColorChooserHandler([](COLORREF*) { return false; });
    // This run ends with OK, which restores nothing. An unchanged colour therefore proves that the
    // refused choice itself was ignored.
    RunOptions(frame->GetView(),
               [&](COpzioniSheet& sheet)
               {
                   clickSwatch(sheet);
                   sheet.PressButton(PSBTN_OK);
               });
    EXPECT_EQ(g_Opzioni.m_crCadBGColor, RGB(10, 20, 30));
}

TEST_F(OptionsSheetTest, FontListAddsAMissingNameAndMarksScalableFonts)
{
    struct Case
    {
        const char* stored;
        bool added;
    };
    // The second case needs Liberation Mono to be installed as a scalable font where the test
    // runs. The first needs a name that no installed font has.
    for (const Case& c : {Case{"No Such Font 4711", true}, Case{"Liberation Mono", false}})
    {
        g_Opzioni.m_strNomeFontEditView = c.stored;
        COpzioniSheet sheet(nullptr);
        sheet.Create();
        ASSERT_TRUE(sheet.SetActivePage(0));
        auto* combo = sheet.GetPage(0)->findChild<CComboBoxSuper*>("1895");
        ASSERT_TRUE(combo);
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.stored));
        // findText returns the first match, so equality with the current index means that no
        // earlier entry has the same name.
        EXPECT_EQ(combo->findText(QString::fromUtf8(c.stored)), combo->currentIndex()) << "listed once";
        // An entry may have no record at all, so a null pointer is accepted for the added name but
        // not for the installed font, whose image index must be 0.
        const CComboItemRecord* record = combo->FindItemRecord(combo->currentIndex());
        if (c.added)
            EXPECT_TRUE(!record || record->image < 0) << "an unknown face shows no TrueType image";
        else
            EXPECT_TRUE(record && record->image == 0) << "a scalable face shows the TrueType image";
        ASSERT_TRUE(sheet.SetActivePage(1));
        // Leaving the page writes the combo's text back. Without the added entry, merely visiting
        // the page could replace the name of a font that is not installed here.
        EXPECT_EQ(g_Opzioni.m_strNomeFontEditView, c.stored) << "the added name stays selected";
        sheet.DestroyWindow();
    }
}

TEST_F(OptionsSheetTest, RadiosEnableTheMillisecondsEdit)
{
    // Both stored values are tried so that the initial state of the edit is seen to come from the
    // option, before any click has changed it.
    for (int stored : {0, 1})
    {
        g_Opzioni.m_bAPPLICA_RIGHTCLICK_ENTER = stored;
        COpzioniSheet sheet(nullptr);
        sheet.Create();
        ASSERT_TRUE(sheet.SetActivePage(3));
        CPropertyPage* page = sheet.GetPage(3);
        // The milliseconds edit follows the radios: it is enabled while 2128 is selected and
        // disabled while 2127 is.
        QWidget* delay = page->findChild<QLineEdit*>("2129");
        EXPECT_EQ(delay->isEnabled(), stored == 1);
        page->findChild<QRadioButton*>("2127")->click();
        EXPECT_FALSE(delay->isEnabled());
        page->findChild<QRadioButton*>("2128")->click();
        EXPECT_TRUE(delay->isEnabled());
        // Ending on 2127 makes the expected result 0 in both passes. In the pass that starts from
        // 1 this shows that the radio is written back.
        page->findChild<QRadioButton*>("2127")->click();
        ASSERT_TRUE(sheet.SetActivePage(0));
        EXPECT_EQ(g_Opzioni.m_bAPPLICA_RIGHTCLICK_ENTER, 0);
        sheet.DestroyWindow();
    }
}

TEST_F(OptionsSheetTest, GlobalLinePatternLengthGoesIntoTheDrawingAndCancelKeepsIt)
{
    CChildFrameCad* frame = Show(NewDocument());
    // This pointer is used after each sheet has closed, so it relies on the drawing keeping the
    // same curves object throughout the test.
    CGVKCurves* curves = frame->GetDocument()->GetDrawing()->GetCurves();
    ASSERT_DOUBLE_EQ(curves->reserved, 1.0);
    struct Case
    {
        const char* typed;
        double stored;
    };
    // Values under 0.01 are raised to it, so "0" and "0.009" both give 0.01, while 2.5 is kept as
    // typed.
    for (const Case& c : {Case{"0", 0.01}, Case{"2.5", 2.5}, Case{"0.009", 0.01}})
    {
        QString shown;
        RunOptions(frame->GetView(),
                   [&](COpzioniSheet& sheet)
                   {
                       ASSERT_TRUE(sheet.SetActivePage(3));
                       shown = Shown(sheet.GetPage(3), 1822);
                       Type(sheet.GetPage(3), 1822, c.typed);
                       // Leaving page 3 writes the length into the drawing. The Cancel that
                       // follows does not take it back, in contrast to the background colour,
                       // which is restored.
                       ASSERT_TRUE(sheet.SetActivePage(0));
                       sheet.PressButton(PSBTN_CANCEL);
                   });
        EXPECT_DOUBLE_EQ(curves->reserved, c.stored) << c.typed;
    }
    // The value is read again through the document, which shows that the drawing itself holds the
    // last length and not just the object behind the pointer kept above.
    EXPECT_EQ(frame->GetDocument()->GetDrawing()->GetCurves()->reserved, 0.01);
}

TEST_F(OptionsSheetTest, OkAppliesThePaneFontToEveryOpenView)
{
    CChildFrameCad* first = Show(NewDocument());
    CChildFrameCad* second = Show(NewDocument());
    const COLORREF background = RGB(0, 0, 80);
    SetColorChooserHandler(
        [&](COLORREF* colour)
        {
            *colour = background;
            return true;
        });
    // The sheet is opened from the first view only, yet OK has to reach the second one as well,
    // which never ran the command.
    EXPECT_TRUE(RunOptions(first->GetView(),
                           [&](COpzioniSheet& sheet)
                           {
                               ASSERT_TRUE(sheet.SetActivePage(0));
                               Type(sheet.GetPage(0), 1897, "23");
                               // Index 2 is the italic style, as the check on the pane's font
                               // below shows.
                               sheet.GetPage(0)->findChild<QComboBox*>("1896")->setCurrentIndex(2);
                               // Swatch 2113 sets the background of the command pane. Its
                               // neighbour 2112, used in the colour test, sets that of the drawing
                               // area.
                               QTest::mouseClick(sheet.GetPage(0)->findChild<CColorSwatch*>("2113"),
                                                 Qt::LeftButton);
                               sheet.PressButton(PSBTN_OK);
                           }));
    for (CChildFrameCad* frame : {first, second})
    {
        CViewCad_EditPanel* pane = frame->GetView()->GetCommandPane();
        ASSERT_TRUE(pane);
        EXPECT_EQ(pane->font().pixelSize(), 23);
        EXPECT_TRUE(pane->font().italic());
        EXPECT_EQ(pane->palette().color(QPalette::Base), QColor(0, 0, 80));
    }
}

TEST_F(OptionsSheetTest, PagesScreenshots)
{
    CChildFrameCad* frame = Show(NewDocument());
    const char* names[] = {"options_view", "options_cursor", "options_snaps", "options_more"};
    std::vector<QString> captions;
    RunOptions(frame->GetView(),
               [&](COpzioniSheet& sheet)
               {
                   EXPECT_EQ(sheet.windowTitle(), "Options");
                   for (int i = 0; i < 4; ++i)
                   {
                       ASSERT_TRUE(sheet.SetActivePage(i));
                       // The captions are gathered while the pages exist and compared after the
                       // sheet has closed. If an ASSERT leaves the loop early, the list is too
                       // short and that comparison fails as well.
                       captions.push_back(sheet.GetPage(i)->GetCaption().ToQString());
                       // Pending layout and paint events are handled first, so that the grabbed
                       // image shows the page that was just activated.
                       QApplication::processEvents();
                       EXPECT_TRUE(
                           sheet.grab().save(QString::fromStdString(ArtifactsFolder() + names[i] + ".png")));
                   }
                   sheet.PressButton(PSBTN_CANCEL);
               });
    EXPECT_EQ(captions, (std::vector<QString>{"View", "Mouse Cursor and grips", "Snaps", "More....."}));
}
