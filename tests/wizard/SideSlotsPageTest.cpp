// Page 10 of the wizard on the box project: the percentage limits, a range apply that
// rebuilds the slotted sides, the radios by the sides present, and the rows and their
// marks.
#include "FormerCutFixture.h"
#include "WizardTestSupport.h"

#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/SceneData3D.h"
#include "project/OrdinataAngled.h"
#include "wizard/ProgettoPageSideSlots.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Drives the side slot page through its own controls and checks what reaches the page's fields,
// the project's formers, the list and the previews. Each test opens the wizard, then works inside
// the lambda given to Run, where Reach walks to the page. Reach returns null when the walk ends
// elsewhere or the project has no lateral panels, so its result is asserted before use. The slot
// cutter belongs to the CProgetto class and not to one project, so a test that sets it shares it
// with the next one until TearDown empties it.
class SideSlotsPage : public WizardTest
{
protected:
    void TearDown() override
    {
        // The recording cutter holds references to locals of a test body that has ended by now, so
        // it is emptied before the base class tears down the rest.
        CProgetto::SetSideSlotCutter({});
        WizardTest::TearDown();
    }
    // Page 10 shown directly (the walk from page 9 may skip it).
    CProgettoPageSideSlots* Reach()
    {
        // NextUntil may stop short of the box page, so the active index is checked before one more
        // Next is pressed.
        NextUntil(CPageState::kBoxes);
        if (sheet->GetActiveIndex() != CPageState::kBoxes || !project->HasLateralPanels())
            return nullptr;
        sheet->PressButton(PSBTN_NEXT);
        return sheet->GetActiveIndex() == CPageState::kSideSlots
                   ? PageAs<CProgettoPageSideSlots>(CPageState::kSideSlots)
                   : nullptr;
    }
    static CEditDoublePos* Edit(CProgettoPageSideSlots* p, int id)
    {
        return p->GetDlgItemAs<CEditDoublePos>(id);
    }
};

TEST_F(SideSlotsPage, PercentagesAreLimited)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            CProgettoPageSideSlots* page = Reach();
            ASSERT_NE(page, nullptr);
            // NaN fails every ordered comparison, so a limit written as a plain "less than" test
            // would let it through; the table wants the lower limits for it.
            const double nan = std::numeric_limits<double>::quiet_NaN();
            struct Case
            {
                // Percentages as typed; the three stored values below are fractions of one.
                double single, pair, distance;
                double storedSingle, storedPair, storedDistance;
            };
            // The distance limit follows the pair length already limited: a pair of 40 % leaves 1
            // - 2 * 0.40 - 0.002 = 0.198, so 30 % is cut to that. A pair of 90 % is first cut to
            // 0.45, which leaves 0.098. With a pair of 20 % there is room for 0.598, so a distance
            // of 10 % stays 0.10.
            const Case cases[] = {
                {150.0, 40.0, 30.0, 0.99, 0.40, 0.198}, {0.0, 0.0, 0.0, 0.002, 0.002, 0.0},
                {30.0, 90.0, 50.0, 0.30, 0.45, 0.098},  {nan, nan, nan, 0.002, 0.002, 0.0},
                {1e300, 20.0, 10.0, 0.99, 0.20, 0.10},
            };
            for (const Case& c : cases)
            {
                Edit(page, CProgettoPageSideSlots::IDC_SINGLE_LEN)->SetValue(c.single);
                Edit(page, CProgettoPageSideSlots::IDC_DOUBLE_LEN)->SetValue(c.pair);
                Edit(page, CProgettoPageSideSlots::IDC_DISTANCE)->SetValue(c.distance);
                // Read once after all three edits are set, because the stored distance depends on
                // the pair length as well.
                page->ReadValues();
                EXPECT_NEAR(page->m_dSingleLen, c.storedSingle, 1e-12) << c.single;
                EXPECT_NEAR(page->m_dDoubleLen, c.storedPair, 1e-12) << c.pair;
                EXPECT_NEAR(page->m_dDistance, c.storedDistance, 1e-12) << c.distance;
            }
        });
}

TEST_F(SideSlotsPage, RangeApplyRebuildsTheSlottedSidesAndMarksTheRows)
{
    ASSERT_TRUE(OpenWizard());
    // Lives outside the lambda because the checks after Run read it.
    std::vector<int> cut;
    Run(
        [&]
        {
            CProgettoPageSideSlots* page = Reach();
            // A failed ASSERT leaves only the lambda, so the checks after Run are still reached
            // and then report an empty list too.
            ASSERT_NE(page, nullptr);
            CProgetto::SetSideSlotCutter(
                [&](COrdinata& f, double)
                {
                    // The cutter receives a former without its number, so its index is found by
                    // comparing addresses. It only records the call and reports success.
                    for (int i = 0; i < project->Formers.GetSize(); ++i)
                        if (project->Formers.GetAt(i) == &f)
                            cut.push_back(i);
                    return TRUE;
                });
            page->GetDlgItemAs<QCheckBox>(CProgettoPageSideSlots::IDC_DOUBLE)->setChecked(true);
            page->GetDlgItemAs<QCheckBox>(CProgettoPageSideSlots::IDC_SINGLE)->setChecked(false);
            Edit(page, CProgettoPageSideSlots::IDC_DOUBLE_LEN)->SetValue(25.0);
            // 9 clamps to the last former; the two ends swap into order.
            page->GetDlgItemAs<CEditIntPos>(CProgettoPageSideSlots::IDC_FROM)->SetValue(9);
            page->GetDlgItemAs<CEditIntPos>(CProgettoPageSideSlots::IDC_TO)->SetValue(3);
            page->GetDlgItemAs<QPushButton>(CProgettoPageSideSlots::IDC_APPLY_RANGE)->click();
            // The entries 9 and 3 become 5 and 3, then 3 and 5, and the corrected range is written
            // back to the edits.
            EXPECT_EQ(page->GetDlgItemAs<CEditIntPos>(CProgettoPageSideSlots::IDC_FROM)->GetValue(), 3);
            EXPECT_EQ(page->GetDlgItemAs<CEditIntPos>(CProgettoPageSideSlots::IDC_TO)->GetValue(), 5);
            QTreeWidget* list = page->GetList();
            ASSERT_EQ(list->topLevelItemCount(), 5);
            for (int i = 0; i < 5; ++i)
            {
                const COrdinata& f = *project->Formers.GetAt(i);
                // The edits count formers from 1 and the array from 0, so the range 3 to 5 is
                // indexes 2 to 4.
                const bool in = i >= 2;
                EXPECT_EQ(f.ApplicaSideSlotsDouble, in ? 1 : 0) << i;
                EXPECT_EQ(list->topLevelItem(i)->text(4), in ? "X" : "") << i;
                EXPECT_EQ(list->topLevelItem(i)->text(0), QString("#%1").arg(i + 1));
                // The length is checked only inside the range; the 25 typed above is stored as
                // 0.25.
                if (in)
                {
                    EXPECT_DOUBLE_EQ(f.SideSlotsDoubleLenPerc, 0.25);
                }
            }
            EXPECT_TRUE(project->PageState.Pages[CPageState::kSideSlots].Modified);
        });
    // The slotted sides were rebuilt for the range's formers that reach a side.
    EXPECT_FALSE(cut.empty());
    // Only the lower bound is checked: a former may be cut more than once, and one that reaches no
    // side may be absent.
    for (int i : cut)
        EXPECT_GE(i, 2);
}

TEST_F(SideSlotsPage, SelectingAFormerLoadsItsSettingsButTheInternalFlag)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            CProgettoPageSideSlots* page = Reach();
            ASSERT_NE(page, nullptr);
            // The settings go straight into the former behind the page's back, so the controls can
            // show them only if the selection loads them.
            COrdinata& f = *project->Formers.GetAt(3);
            f.ApplicaSideSlotsSingle = 1;
            f.SideSlotsSingleLenPerc = 0.44;
            f.ApplicaSideSlotsDouble = 0;
            // Checked before the selection changes, so that a load that wrote this box from the
            // former would show up.
            page->GetDlgItemAs<QCheckBox>(CProgettoPageSideSlots::IDC_ONLY_INTERNAL)->setChecked(true);
            page->GetList()->setCurrentItem(page->GetList()->topLevelItem(3));
            EXPECT_TRUE(page->GetDlgItemAs<QCheckBox>(CProgettoPageSideSlots::IDC_SINGLE)->isChecked());
            // The fraction 0.44 comes back as 44 percent.
            EXPECT_NEAR(Edit(page, CProgettoPageSideSlots::IDC_SINGLE_LEN)->GetValue(), 44.0, 1e-9);
            EXPECT_TRUE(
                page->GetDlgItemAs<QCheckBox>(CProgettoPageSideSlots::IDC_ONLY_INTERNAL)->isChecked());
            // Each length edit is enabled with its own check box: single is on, double is off.
            EXPECT_TRUE(Edit(page, CProgettoPageSideSlots::IDC_SINGLE_LEN)->isEnabled());
            EXPECT_FALSE(Edit(page, CProgettoPageSideSlots::IDC_DOUBLE_LEN)->isEnabled());
            // The radios follow the sides the project has.
            EXPECT_EQ(page->GetDlgItem(CProgettoPageSideSlots::IDC_SHOW_SIDE)->isEnabled(),
                      project->LateralSides[0].GetSize() > 0);
            EXPECT_EQ(page->GetDlgItem(CProgettoPageSideSlots::IDC_SHOW_INTERNAL)->isEnabled(),
                      project->LateralSides[1].GetSize() > 0);
        });
}

TEST_F(SideSlotsPage, LateralSidePreviewHasALabelPerFormer)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            CProgettoPageSideSlots* page = Reach();
            ASSERT_NE(page, nullptr);
            // GTEST_SKIP also returns from the lambda alone, which is enough here because nothing
            // follows Run.
            if (project->LateralSides[0].GetSize() == 0)
                GTEST_SKIP() << "no outer side";
            page->GetDlgItemAs<QRadioButton>(CProgettoPageSideSlots::IDC_SHOW_SIDE)->click();
            const CGVKCurves& c = *page->GetPreviewDrawing()->curves;
            std::vector<std::string> labels;
            // Collects the text objects in drawing order. The comparison thus also fails on a
            // label out of order, a repeated one or any other text in the preview.
            for (const CCadObject* o : c)
                if (!o->GetText().IsEmpty())
                    labels.push_back(o->GetText().GetString());
            EXPECT_EQ(labels, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
            sheet->resize(1400, 900);
            // Saving a pixmap does not create folders, so the path is made first.
            QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
            EXPECT_TRUE(sheet->grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "page10_side.png"));
        });
}
TEST_F(SideSlotsPage, PreviewHighlightsNoAngledFormerForAStandardRow)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            CProgettoPageSideSlots* page = Reach();
            ASSERT_NE(page, nullptr);
            // Two angled plates; the list's second row names standard former 2, not either.
            for (int i = 0; i < 2; ++i)
            {
                COrdinataAngled* a = project->FormersAngled.AddNew();
                a->PosMM = 300.0 + 100.0 * i;
                a->SpessoreMM = 3;
                // Fills each stage the plate has with a 40 by 40 rectangle; the loop ends at the
                // first stage without curves.
                for (int k = 0; CGVKCurves* c = a->GetStageCurves(k); ++k)
                    AddRect(c, -20, -20, 20, 20);
            }
            QTreeWidget* list = page->GetList();
            // Row index 1 would also be a valid index into the two angled plates, so a preview
            // that used the row number for both kinds would paint the second plate red.
            list->setCurrentItem(list->topLevelItem(1));
            page->GetDlgItemAs<QPushButton>(CProgettoPageSideSlots::IDC_3D)->click();
            const CGroup3D* angled = project->Preview3D.groups.FindOrAdd(CProgetto::Get3DLayerName(3), false);
            ASSERT_NE(angled, nullptr);
            int plates = 0;
            for (const auto& line : angled->polylines)
            {
                ++plates;
                EXPECT_NE(line->color, RGB(255, 0, 0)) << line->name.GetString();
            }
            // Without this count an empty group would pass, since the loop above would compare
            // nothing.
            EXPECT_GT(plates, 0);
        });
}
} // namespace
