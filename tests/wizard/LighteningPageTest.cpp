// Page 16 of the wizard on the box project with two angled formers: one list over both
// kinds, ranges into the angled formers, the thickness floor, the row texts, re-entry
// resets, the mode-2 apply that opens the hole editor, and the page marked modified.
#include "StepLogProgress.h"
#include "WizardTestSupport.h"

#include "controls/ChildCadViewer.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "partdialogs/ShapeEditorSeams.h"
#include "project/OrdinataAngled.h"
#include "wizard/ProgettoPageAllegg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Works the lightening page through its edits, radio buttons and Apply buttons, then compares the
// list rows with the formers behind them. Reach adds two angled formers and shows the page again,
// so rows 0 to 4 stand for standard formers and rows 5 and 6 for angled ones. The hole editor and
// the progress window are replaced by callbacks that record what they are asked.
class LighteningPage : public WizardTest
{
protected:
    void TearDown() override
    {
        // The callback is shared by the whole program and may hold references to a test's local
        // variables, so it must not outlive the test.
        ShapeEditorDialogs().customHoles = {};
        WizardTest::TearDown();
    }
    // Call it inside Run. It returns null when the page is not reached, because ASSERT cannot be
    // used in a function that returns a value; the callers check the pointer themselves.
    CProgettoPageAllegg* Reach()
    {
        NextUntil(CPageState::kLightening);
        if (sheet->GetActiveIndex() != CPageState::kLightening)
            return nullptr;
        auto* page = PageAs<CProgettoPageAllegg>(CPageState::kLightening);
        // Two angled formers after the five standard ones, then the page shown afresh.
        for (int k = 0; k < 2; ++k)
            project->FormersAngled.AddNew()->PosMM = 300.0 + 100.0 * k;
        // The first showing came before the angled formers were added, so the page is activated
        // again to list them and widen the range to 7.
        page->OnSetActive();
        return page;
    }
    static CEditIntPos* Int(CProgettoPageAllegg* p, int id) { return p->GetDlgItemAs<CEditIntPos>(id); }
    // Checking one button unchecks the others of its group, so no earlier mode has to be cleared.
    static void Mode(CProgettoPageAllegg* p, int id) { p->GetDlgItemAs<QRadioButton>(id)->setChecked(true); }
};

TEST_F(LighteningPage, RowsRangesAndTexts)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            CProgettoPageAllegg* page = Reach();
            ASSERT_NE(page, nullptr);
            QTreeWidget* list = page->GetList();
            // Five standard formers and two angled ones share the list.
            ASSERT_EQ(list->topLevelItemCount(), 7);
            EXPECT_EQ(list->topLevelItem(4)->text(0), "#5");
            // The numbering runs on from the standard formers; the angled ones are told apart by
            // the (A).
            EXPECT_EQ(list->topLevelItem(5)->text(0), "#6(A)");
            EXPECT_EQ(list->topLevelItem(6)->text(0), "#7(A)");
            EXPECT_EQ(Int(page, CProgettoPageAllegg::IDC_TO)->GetValue(), 7);

            struct Case
            {
                // The range as typed, then as the edits show it after the click; both count from
                // 1.
                int from, to, shownFrom, shownTo;
            };
            // A range wholly past the last former ends up empty and applies nothing; the
            // edits then show the clamped last former.
            const Case cases[] = {{10000, 10000, 7, 7}, {0, 99, 1, 7}, {7, 5, 5, 7}};
            // 0..99 is cut to 1..7 and covers every row. 7..5 is put in order as 5..7, which takes
            // the last standard former and both angled ones. 10000..10000 changes nothing.
            for (const Case& c : cases)
            {
                // All modes go back to 0, so a row found on later was switched on by this case and
                // not by the one before.
                for (int i = 0; i < 5; ++i)
                    project->Formers.GetAt(i)->APPLICA_ALLEGG = 0;
                for (int j = 0; j < 2; ++j)
                    project->FormersAngled.GetAt(j)->APPLICA_ALLEGG = 0;
                // The controls are filled anew for every case, so the result does not rest on what
                // the previous Apply left in them.
                Mode(page, CProgettoPageAllegg::IDC_AUTO);
                // Below the smallest thickness accepted; the row further down shows it raised to
                // 1.00 mm.
                page->GetDlgItemAs<CEditDoubleUMPos>(CProgettoPageAllegg::IDC_THICKNESS)->SetValue(0.4);
                page->GetDlgItemAs<QCheckBox>(CProgettoPageAllegg::IDC_KEEP_HOR)->setChecked(true);
                page->GetDlgItemAs<QCheckBox>(CProgettoPageAllegg::IDC_KEEP_VERT)->setChecked(false);
                page->GetDlgItemAs<QComboBox>(CProgettoPageAllegg::IDC_HOR_KIND)->setCurrentIndex(2);
                Int(page, CProgettoPageAllegg::IDC_FROM)->SetValue(c.from);
                Int(page, CProgettoPageAllegg::IDC_TO)->SetValue(c.to);
                page->GetDlgItemAs<QPushButton>(CProgettoPageAllegg::IDC_APPLY_RANGE)->click();
                EXPECT_EQ(Int(page, CProgettoPageAllegg::IDC_FROM)->GetValue(), c.shownFrom) << c.from;
                EXPECT_EQ(Int(page, CProgettoPageAllegg::IDC_TO)->GetValue(), c.shownTo) << c.to;
                for (int i = 0; i < 7; ++i)
                {
                    // The first case shows 7..7 after clamping, which would count row 6 as inside,
                    // so it is ruled out by its typed value. For the others i + 1 turns the row
                    // into its number.
                    const bool in = c.from != 10000 && i + 1 >= c.shownFrom && i + 1 <= c.shownTo;
                    // Row 5 is angled former 0 and row 6 angled former 1, hence i - 5.
                    const int mode = i < 5 ? project->Formers.GetAt(i)->APPLICA_ALLEGG
                                           : project->FormersAngled.GetAt(i - 5)->APPLICA_ALLEGG;
                    EXPECT_EQ(mode, in ? 1 : 0) << c.from << ".." << c.to << " row " << i;
                    EXPECT_EQ(list->topLevelItem(i)->text(1), in ? "Auto" : "No");
                }
            }
            // The row of an automatic former with the horizontal web at the side's centre.
            QTreeWidgetItem* row = list->topLevelItem(6);
            // This row was last written by 7..5, the final case, with 0.4 typed and 1.0 stored.
            EXPECT_EQ(row->text(2), "1.00 mm");
            EXPECT_EQ(row->text(3), "No");
            EXPECT_EQ(row->text(4), "Yes");
            EXPECT_EQ(row->text(5), "center of lateral side");
            // The text for entry 2 of the horizontal web combo chosen above.
            EXPECT_EQ(row->data(0, Qt::UserRole + 1).toInt(), 2);
            EXPECT_DOUBLE_EQ(project->FormersAngled.GetAt(1)->SpessoreAlleggMM, 1.0);
            // Applying marks the page, so the later pages are rebuilt.
            EXPECT_TRUE(project->PageState.Pages[CPageState::kLightening].Modified);
        });
}

TEST_F(LighteningPage, CustomApplyOpensTheEditorOnlyWithoutHoles)
{
    ASSERT_TRUE(OpenWizard());
    std::vector<CElementEditRequest> requests;
    ShapeEditorDialogs().customHoles = [&](CElementEditRequest& r)
    {
        // The request is copied, but its holes member is a pointer and still refers to the
        // former's own list.
        requests.push_back(r);
        // Answers as if the user had cancelled the editor, with no window shown.
        return static_cast<INT_PTR>(IDCANCEL);
    };
    Run(
        [&]
        {
            CProgettoPageAllegg* page = Reach();
            ASSERT_NE(page, nullptr);
            QTreeWidget* list = page->GetList();
            list->setCurrentItem(list->topLevelItem(2));
            Mode(page, CProgettoPageAllegg::IDC_CUSTOM);
            page->GetDlgItemAs<QPushButton>(CProgettoPageAllegg::IDC_APPLY_SELECTED)->click();
            // Stops before requests[0] is read if the editor was not asked for.
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].elementKind, 2);
            // The same address, not equal contents: the editor works on the former's own hole
            // list.
            EXPECT_EQ(requests[0].holes, &project->Formers.GetAt(2)->CustomAlleggs);
            // Cancelled, the former stays custom.
            EXPECT_EQ(list->topLevelItem(2)->text(1), "Custom");
            // One hole is enough to change the outcome: the next Apply in custom mode finds a list
            // that is not empty and leaves the editor closed.
            project->Formers.GetAt(2)->CustomAlleggs.AddNew();
            // The row and the mode are chosen again, so the second Apply starts from the same
            // choices as the first.
            list->setCurrentItem(list->topLevelItem(2));
            Mode(page, CProgettoPageAllegg::IDC_CUSTOM);
            page->GetDlgItemAs<QPushButton>(CProgettoPageAllegg::IDC_APPLY_SELECTED)->click();
            // Still the one request from the first click.
            EXPECT_EQ(requests.size(), 1u);
        });
}

TEST_F(LighteningPage, ReEntryResetsThicknessPositionAndRange)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            CProgettoPageAllegg* page = Reach();
            ASSERT_NE(page, nullptr);
            COrdinata& f = *project->Formers.GetAt(0);
            // Written straight to the former, behind the page's back, so that the page can learn
            // of it just by reading the project again.
            f.APPLICA_ALLEGG = 1;
            f.SpessoreAlleggMM = 5.5;
            // A range unlike the full 1..7, so that the reset can be seen.
            Int(page, CProgettoPageAllegg::IDC_FROM)->SetValue(2);
            Int(page, CProgettoPageAllegg::IDC_TO)->SetValue(3);
            // The row is chosen before the page is entered again, as its stored values are
            // expected to be shown afterwards.
            page->GetList()->setCurrentItem(page->GetList()->topLevelItem(0));
            page->OnSetActive();
            EXPECT_EQ(Int(page, CProgettoPageAllegg::IDC_FROM)->GetValue(), 1);
            EXPECT_EQ(Int(page, CProgettoPageAllegg::IDC_TO)->GetValue(), 7);
            // The selected former's stored values win over the reset.
            EXPECT_NEAR(page->GetDlgItemAs<CEditDoubleUMPos>(CProgettoPageAllegg::IDC_THICKNESS)->GetValue(),
                        5.5, 1e-9);
            EXPECT_TRUE(page->GetDlgItemAs<QRadioButton>(CProgettoPageAllegg::IDC_AUTO)->isChecked());
            // A row of automatic holes with a vertical web on the middle former, for the picture.
            page->GetList()->setCurrentItem(page->GetList()->topLevelItem(2));
            Mode(page, CProgettoPageAllegg::IDC_AUTO);
            page->GetDlgItemAs<CEditDoubleUMPos>(CProgettoPageAllegg::IDC_THICKNESS)->SetValue(8.0);
            page->GetDlgItemAs<QCheckBox>(CProgettoPageAllegg::IDC_KEEP_VERT)->setChecked(true);
            page->GetDlgItemAs<QPushButton>(CProgettoPageAllegg::IDC_APPLY_SELECTED)->click();
            // Resized before the grab and before the points are converted, so that picture and
            // conversion belong to the same window size.
            sheet->resize(1400, 900);
            QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
            EXPECT_TRUE(sheet->grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "page16.png"));
            // The openings show: a point inside a hole is drawn unlike a point of the rim.
            auto* preview = page->GetDlgItemAs<CChildCadViewer>(CProgettoPageAllegg::IDC_PREVIEW);
            ASSERT_NE(preview, nullptr);
            const QImage shot = preview->grab().toImage();
            double x0, y0, x1, y1;
            // Two client points 100 pixels apart fix the linear scale between pixels and drawing
            // units, with no need to know the zoom.
            preview->ClientToWorld(0, 0, &x0, &y0);
            preview->ClientToWorld(100, 100, &x1, &y1);
            // With x0 = -50 and x1 = 0, the point wx = -25 gives 25 * 100 / 50 = pixel 50. A y
            // axis that runs upwards works too, as both differences then change sign.
            auto pixel = [&](double wx, double wy)
            {
                return shot.pixelColor(static_cast<int>(std::lround((wx - x0) * 100.0 / (x1 - x0))),
                                       static_cast<int>(std::lround((wy - y0) * 100.0 / (y1 - y0))));
            };
            // 20.5 falls inside an opening and 33 on the rim at the same height, so equal colours
            // would mean that the hole is not drawn.
            EXPECT_NE(pixel(20.5, 20.0), pixel(33.0, 20.0));
            // The mirrored point has the same colour, so there is an opening on either side of the
            // vertical web.
            EXPECT_EQ(pixel(-20.5, 20.0), pixel(20.5, 20.0));
        });
}
TEST_F(LighteningPage, RangeApplyShowsItsProgress)
{
    ASSERT_TRUE(OpenWizard());
    std::vector<std::string> texts;
    std::vector<std::pair<long long, long long>> steps;
    // Every progress request has its text recorded, but a logging object is returned for the
    // lightening text alone; other work gets null.
    SetModelProgressFactory(
        [&](const CModelProgressRequest& r) -> std::unique_ptr<CModelProgress>
        {
            texts.push_back(r.text.GetString());
            return texts.back() == "Applying lightening holes....."
                       ? std::make_unique<StepLogProgress>(&steps)
                       : nullptr;
        });
    Run(
        [&]
        {
            CProgettoPageAllegg* page = Reach();
            ASSERT_NE(page, nullptr);
            // Reaching the page may already have asked for progress, so both logs are emptied and
            // the first text left is that of the Apply.
            texts.clear();
            steps.clear();
            Mode(page, CProgettoPageAllegg::IDC_AUTO);
            // 3..6 takes three standard formers and the first angled one, so one progress run has
            // to count across both kinds.
            Int(page, CProgettoPageAllegg::IDC_FROM)->SetValue(3);
            Int(page, CProgettoPageAllegg::IDC_TO)->SetValue(6);
            page->GetDlgItemAs<QPushButton>(CProgettoPageAllegg::IDC_APPLY_RANGE)->click();
        });
    // The factory refers to texts and steps, which are locals, so it is removed before an ASSERT
    // below can leave the test.
    SetModelProgressFactory({});
    // front() on an empty vector is undefined, hence the ASSERT.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Applying lightening holes.....");
    // Four formers give a total of 4, and the position counts the formers already done: 0 before
    // the first, 3 before the last.
    const std::vector<std::pair<long long, long long>> expected = {{0, 4}, {1, 4}, {2, 4}, {3, 4}};
    EXPECT_EQ(steps, expected);
}
} // namespace
