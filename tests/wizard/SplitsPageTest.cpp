// Page 17 of the wizard on the box project with two angled formers: one list over both
// kinds, the row texts and images, ranges into the angled formers, the control states, the
// offset floor, re-entry resets, and the pieces the cuts make.
#include "WizardTestSupport.h"

#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "project/OrdinataAngled.h"
#include "wizard/ProgettoPageSplits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Runs the splits page on five standard and two angled formers and checks the values typed into
// its controls against the rows, the stored formers and the cut pieces. Reach steps to the page,
// adds the angled formers and activates the page again so that its list takes them in. Set fills
// the controls without pressing anything, and a test then applies them to the selected row or to a
// range. List rows and range numbers run through both kinds, standard formers first: rows 0 to 4
// are standard, rows 5 and 6 angled.
class SplitsPage : public WizardTest
{
protected:
    using P = CProgettoPageSplits;
    // Returns null if the wizard stopped at another page, so callers check the result before using
    // it. Each call adds two more angled formers, and the expected 7 rows hold only for one call
    // per test.
    P* Reach()
    {
        NextUntil(CPageState::kSplits);
        if (sheet->GetActiveIndex() != CPageState::kSplits)
            return nullptr;
        auto* page = PageAs<P>(CPageState::kSplits);
        for (int k = 0; k < 2; ++k)
            project->FormersAngled.AddNew()->PosMM = 300.0 + 100.0 * k;
        // The page was activated before the angled formers existed; this second activation brings
        // them into the list.
        page->OnSetActive();
        return page;
    }
    static CEditIntPos* Int(P* p, int id) { return p->GetDlgItemAs<CEditIntPos>(id); }
    // Only fills the controls. The former keeps its old values until one of the apply buttons is
    // clicked.
    static void Set(P* p, bool vert, bool hor, int kind, double y, double offset)
    {
        p->GetDlgItemAs<QCheckBox>(P::IDC_SPLIT_VERT)->setChecked(vert);
        p->GetDlgItemAs<QCheckBox>(P::IDC_SPLIT_HOR)->setChecked(hor);
        p->GetDlgItemAs<QComboBox>(P::IDC_HOR_KIND)->setCurrentIndex(kind);
        p->GetDlgItemAs<CEditDoubleUM>(P::IDC_HOR_Y)->SetValue(y);
        p->GetDlgItemAs<CEditDoubleUMPos>(P::IDC_OFFSET)->SetValue(offset);
    }
    static void Select(P* p, int row) { p->GetList()->setCurrentItem(p->GetList()->topLevelItem(row)); }
};

TEST_F(SplitsPage, RowsImagesAndRanges)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            P* page = Reach();
            ASSERT_NE(page, nullptr);
            QTreeWidget* list = page->GetList();
            ASSERT_EQ(list->topLevelItemCount(), 7);
            // The angled formers continue the numbering of the five standard ones, marked with
            // (A).
            EXPECT_EQ(list->topLevelItem(5)->text(0), "#6(A)");
            // NaN fails every ordered comparison, so a plain test for "less than zero" would let
            // it through. It has its own case for that reason.
            const double nan = std::numeric_limits<double>::quiet_NaN();
            struct Case
            {
                bool vert, hor;
                int kind;
                double y, offset;
                const char *vertText, *horText, *position, *offsetText;
                int image;
                double storedOffset;
            };
            // The image number adds 1 for the vertical cut and 2 for the horizontal one, so both
            // give 3. The position text is empty without a horizontal cut, even with y at 5.
            // Without any cut the offset text is empty too, yet the 10 mm are still stored.
            const Case cases[] = {
                {true, true, 1, 0.0, 10.0, "Yes", "Yes", "upper lateral side", "10.00 mm", 3, 10.0},
                {true, false, 0, 5.0, 10.0, "Yes", "No", "", "10.00 mm", 1, 10.0},
                {false, true, 0, -12.5, 4.0, "No", "Yes", "-12.50 mm", "4.00 mm", 2, 4.0},
                {false, false, 0, 0.0, 10.0, "No", "No", "", "", 0, 10.0},
                // Nonsense offsets keep the pieces together.
                {true, false, 0, 0.0, -3.0, "Yes", "No", "", "0.00 mm", 1, 0.0},
                {true, false, 0, 0.0, nan, "Yes", "No", "", "0.00 mm", 1, 0.0},
            };
            for (const Case& c : cases)
            {
                // The apply goes to the selected row, so row 1 is chosen anew for each case.
                Select(page, 1);
                Set(page, c.vert, c.hor, c.kind, c.y, c.offset);
                page->GetDlgItemAs<QPushButton>(P::IDC_APPLY_SELECTED)->click();
                // Looked up after the click, so the test does not rely on the old item surviving
                // the apply.
                QTreeWidgetItem* row = list->topLevelItem(1);
                EXPECT_EQ(row->text(1), c.vertText);
                EXPECT_EQ(row->text(2), c.horText);
                EXPECT_EQ(row->text(3), c.position);
                EXPECT_EQ(row->text(4), c.offsetText);
                // The image number is kept in the item's data besides the icon, as an icon cannot
                // be compared directly.
                EXPECT_EQ(row->data(0, Qt::UserRole + 1).toInt(), c.image);
                EXPECT_FALSE(row->icon(0).isNull());
                EXPECT_DOUBLE_EQ(project->Formers.GetAt(1)->SplitOffsetMM, c.storedOffset);
            }
            // 3 to 5 of seven: the third, fourth and fifth rows, standard and angled alike.
            Set(page, false, true, 2, 0.0, 6.0);
            // Entered the wrong way round on purpose: 7 to 5 has to come back as 5 to 7.
            Int(page, P::IDC_FROM)->SetValue(7);
            Int(page, P::IDC_TO)->SetValue(5);
            page->GetDlgItemAs<QPushButton>(P::IDC_APPLY_RANGE)->click();
            EXPECT_EQ(Int(page, P::IDC_FROM)->GetValue(), 5);
            EXPECT_EQ(Int(page, P::IDC_TO)->GetValue(), 7);
            for (int i = 0; i < 7; ++i)
            {
                // Rows 5 and 6 are items 0 and 1 of the angled list.
                const int hor = i < 5 ? project->Formers.GetAt(i)->APPLICA_SPLIT_ORIZZ
                                      : project->FormersAngled.GetAt(i - 5)->APPLICA_SPLIT_ORIZZ;
                // The range is one-based, so 5 to 7 means indexes 4, 5 and 6: the last standard
                // former and both angled ones. Index 1 is expected at 0 because the last case
                // above left it without a horizontal cut.
                EXPECT_EQ(hor, i >= 4 ? 1 : 0) << i;
            }
            EXPECT_EQ(project->FormersAngled.GetAt(1)->TipoSplitOrizz, 2);
            EXPECT_EQ(list->topLevelItem(6)->text(3), "center of lateral side");
            EXPECT_TRUE(project->PageState.Pages[CPageState::kSplits].Modified);
            EXPECT_TRUE(project->Modified);
        });
}

TEST_F(SplitsPage, CutsMakePiecesAndControlsFollow)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            P* page = Reach();
            ASSERT_NE(page, nullptr);
            COrdinata& f = *project->Formers.GetAt(2);
            Select(page, 2);
            // Applied without cuts first, to learn how many curves the former has when whole.
            Set(page, false, false, 0, 0.0, 10.0);
            page->GetDlgItemAs<QPushButton>(P::IDC_APPLY_SELECTED)->click();
            const int whole = f.CurvesSplit.GetSize();
            // With no curves at all the check for four times as many would hold as 0 == 0 and
            // prove nothing.
            ASSERT_GT(whole, 0);
            Set(page, true, true, 0, 0.0, 10.0);
            page->GetDlgItemAs<QPushButton>(P::IDC_APPLY_SELECTED)->click();
            // A vertical and a horizontal cut through the middle: four pieces of each part.
            EXPECT_EQ(f.CurvesSplit.GetSize(), 4 * whole);
            // The preview draws more than the pieces themselves, hence strictly greater.
            EXPECT_GT(page->GetPreviewDrawing()->curves->GetSize(), 4 * whole);

            auto* kind = page->GetDlgItemAs<QComboBox>(P::IDC_HOR_KIND);
            auto* y = page->GetDlgItemAs<CEditDoubleUM>(P::IDC_HOR_Y);
            auto* offset = page->GetDlgItemAs<CEditDoubleUMPos>(P::IDC_OFFSET);
            struct State
            {
                bool vert, hor;
                int kind;
                bool kindOn, yOn, yShown, offsetOn;
            };
            // Kind and y need the horizontal cut, the offset needs either of the two. Kind 3 hides
            // the y field and its unit label but leaves the field enabled, so enabled and shown
            // are checked apart.
            const State states[] = {
                {false, false, 0, false, false, true, false},
                {true, false, 0, false, false, true, true},
                {false, true, 0, true, true, true, true},
                {false, true, 3, true, true, false, true},
            };
            for (const State& s : states)
            {
                Set(page, s.vert, s.hor, s.kind, 0.0, 10.0);
                page->UpdateControls();
                EXPECT_EQ(kind->isEnabled(), s.kindOn);
                EXPECT_EQ(y->isEnabled(), s.yOn);
                // isVisibleTo asks whether the field would show if the page did, so the result
                // does not depend on the page being on screen.
                EXPECT_EQ(y->isVisibleTo(page), s.yShown);
                EXPECT_EQ(page->GetDlgItemAs<QLabel>(P::IDC_UNIT_Y)->isVisibleTo(page), s.yShown);
                EXPECT_EQ(offset->isEnabled(), s.offsetOn);
            }
            sheet->resize(1400, 900);
            page->ShowCurrentFormer();
            QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
            EXPECT_TRUE(sheet->grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "page17.png"));
        });
}

TEST_F(SplitsPage, ReEntryResetsPositionOffsetAndRange)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            P* page = Reach();
            ASSERT_NE(page, nullptr);
            Select(page, 3);
            // Typed but never applied, so none of it may survive the next activation.
            Set(page, false, false, 0, 7.0, 3.0);
            Int(page, P::IDC_FROM)->SetValue(2);
            Int(page, P::IDC_TO)->SetValue(3);
            page->GetList()->clearSelection();
            page->OnSetActive();
            // The range opens again to cover the whole list, 1 to 7.
            EXPECT_EQ(Int(page, P::IDC_FROM)->GetValue(), 1);
            EXPECT_EQ(Int(page, P::IDC_TO)->GetValue(), 7);
            // The first row is selected again and shows its stored values.
            COrdinata& f = *project->Formers.GetAt(0);
            // The fields have to follow former 0, not row 3, which was selected before, nor the 7
            // and 3 typed in.
            EXPECT_NEAR(page->GetDlgItemAs<CEditDoubleUMPos>(P::IDC_OFFSET)->GetValue(), f.SplitOffsetMM,
                        1e-9);
            EXPECT_NEAR(page->GetDlgItemAs<CEditDoubleUM>(P::IDC_HOR_Y)->GetValue(), f.YSplitOrizzMM, 1e-9);
            // Without a selection the apply does nothing.
            page->GetList()->clearSelection();
            // The flag is cleared first, so if it were set afterwards it could only come from this
            // apply. Clearing the selection leaves Qt's current item in place, so the current item
            // alone must not be enough for an apply.
            project->PageState.Pages[CPageState::kSplits].Modified = 0;
            page->OnApplySelected();
            EXPECT_FALSE(project->PageState.Pages[CPageState::kSplits].Modified);
        });
}
} // namespace
