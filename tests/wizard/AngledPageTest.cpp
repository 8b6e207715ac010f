// Page 7 of the wizard on the box project (1000 mm): adding, clamping and storing angled
// formers, their rows, the side view's handles and the former labels.
#include "WizardTestSupport.h"

#include "controls/ChildCadViewer.h"
#include "controls/ControlBeep.h"
#include "controls/EditDouble.h"
#include "core/DialUnitaMisura.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "project/OrdinataAngled.h"
#include "wizard/ProgettoPageOrdinateAngled.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

namespace
{
// Turns degrees into radians. The formers and the viewer's handle hold radians, while the angle
// edit and the list rows show degrees: -30 degrees is stored as about -0.5236.
constexpr double kDeg = std::numbers::pi / 180.0;

// Returns false when the grab is empty or the file cannot be written. The name is joined straight
// onto the folder macro, so the macro has to end in a separator.
bool SaveShot(QWidget* w, const char* name)
{
    QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
    const QPixmap shot = w->grab();
    return !shot.isNull() && shot.save(QString(HOLLAM_GALLERY_OUTPUT) + name);
}

// Each test opens the wizard first and prepares the project before the page is shown. The page is
// then driven inside the callback given to Run.
class AngledPage : public WizardTest
{
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        // The handler captures this fixture, so it must not outlive it.
        SetControlBeepHandler([this] { ++beeps; });
    }
    void TearDown() override
    {
        // Both hooks are global state. The Ctrl reader set in one of the tests also refers to a
        // local variable of that test, so neither may remain for the next one.
        SetControlBeepHandler({});
        CProgettoPageOrdinateAngled::SetCtrlReader({});
        WizardTest::TearDown();
    }
    // Steps through the wizard to the page. It checks with EXPECT because the ASSERT macros cannot
    // be used in a function that returns a value.
    CProgettoPageOrdinateAngled* Open()
    {
        NextUntil(CPageState::kAngled);
        EXPECT_EQ(sheet->GetActiveIndex(), CPageState::kAngled);
        return PageAs<CProgettoPageOrdinateAngled>(CPageState::kAngled);
    }
    template <class T> T* Item(CProgettoPageOrdinateAngled* page, int id)
    {
        return page->GetDlgItemAs<T>(id);
    }
    // Sends a real mouse click, so the button's enabled state and its signal connection are tested
    // as well.
    void Click(CProgettoPageOrdinateAngled* page, int id)
    {
        QTest::mouseClick(page->GetDlgItem(id), Qt::LeftButton);
    }
    // Returns the first text in the section drawing, or an empty string when there is none.
    std::string SectionText(CProgettoPageOrdinateAngled* page)
    {
        for (CCadObject* o : *page->GetSectionDrawing()->curves)
            if (o->GetTextData())
                return o->GetTextData()->text.GetString();
        return "";
    }
    // Starts at 0 in each test, since a new fixture object is made for every one.
    int beeps = 0;
};

TEST_F(AngledPage, EmptyListThenAddWithTheDefaults)
{
    ASSERT_TRUE(OpenWizard());
    // Done before the page opens, so that the page is built on an empty list.
    project->FormersAngled.RemoveAll();
    Run(
        [&]
        {
            auto* page = Open();
            EXPECT_EQ(page->GetList()->topLevelItemCount(), 0);
            EXPECT_FALSE(page->GetDlgItem(CProgettoPageOrdinateAngled::IDC_APPLY)->isEnabled());
            EXPECT_FALSE(page->GetDlgItem(CProgettoPageOrdinateAngled::IDC_REMOVE)->isEnabled());
            EXPECT_EQ(SectionText(page), "No selected Angled Former");
            Click(page, CProgettoPageOrdinateAngled::IDC_ADD);
            Click(page, CProgettoPageOrdinateAngled::IDC_ADD);
            ASSERT_EQ(project->FormersAngled.GetSize(), 2);
            // The second former is examined, which also shows that Add selects the new row and not
            // the first.
            const COrdinataAngled& a = *project->FormersAngled.GetAt(1);
            // Halfway along the 1000 mm of the project; PosPerc holds the same place as a
            // fraction.
            EXPECT_NEAR(a.PosMM, 500.0, 1e-9);
            EXPECT_NEAR(a.PosPerc, 0.5, 1e-12);
            EXPECT_NEAR(a.Angolo, -30.0 * kDeg, 1e-9);
            EXPECT_DOUBLE_EQ(a.SpessoreMM, 3.0);
            EXPECT_EQ(a.TipoSplit, 0);
            EXPECT_EQ(a.SmallSplit, 1);
            EXPECT_EQ(page->GetSelectedRow(), 1);
            EXPECT_TRUE(page->GetDlgItem(CProgettoPageOrdinateAngled::IDC_REMOVE)->isEnabled());
            EXPECT_TRUE(page->IsModified());
            // The expected text comes from the unit formatter itself, so the check holds in
            // whatever unit is set.
            const CDialUnitaMisura unit;
            QTreeWidgetItem* row = page->GetList()->topLevelItem(1);
            EXPECT_EQ(row->text(0), "2");
            EXPECT_EQ(row->text(1).toStdString(), unit.FormatWithUnit(500.0, 2, 3).GetString());
            // The two escaped bytes are the degree sign in UTF-8.
            EXPECT_EQ(row->text(2), QString::fromUtf8("-30.00\u00b0"));
            // The letter stands for the split strategy, a for index 0, and the X after it for
            // SmallSplit.
            EXPECT_EQ(row->text(4), "a X");
            EXPECT_EQ(row->text(5), "X");
            EXPECT_EQ(row->text(6), "X");
            // Acts on the selected row, the one just added, and leaves the first former.
            Click(page, CProgettoPageOrdinateAngled::IDC_REMOVE);
            EXPECT_EQ(project->FormersAngled.GetSize(), 1);
        });
}

TEST_F(AngledPage, AngleAndPositionClampsAndStrategyH)
{
    ASSERT_TRUE(OpenWizard());
    project->FormersAngled.RemoveAll();
    struct Case
    {
        double angleDeg, positionMM;
        int strategy;
        double storedAngleDeg, storedPositionMM;
        int smallSplit;
        const char* strategyCell;
    };
    // Angles are held within 72 degrees either way and positions within 0 to 1000 mm: -100 and
    // 2500 are stored as -72 and 1000. Strategies 0, 3 and 7 show as a, d and h, and h never keeps
    // the small split.
    const Case cases[] = {
        {80.0, -20.0, 0, 72.0, 0.0, 1, "a X"},
        {-100.0, 2500.0, 3, -72.0, 1000.0, 1, "d X"},
        {10.0, 400.0, 7, 10.0, 400.0, 0, "h"},
    };
    Run(
        [&]
        {
            auto* page = Open();
            // One former serves all the cases, so each case also has to overwrite what the one
            // before it stored.
            Click(page, CProgettoPageOrdinateAngled::IDC_ADD);
            for (const Case& c : cases)
            {
                Item<CEditDouble>(page, CProgettoPageOrdinateAngled::IDC_ANGLE)->SetValue(c.angleDeg);
                // The position edit holds no sign: a typed minus reads as the number's size, so
                // the lower clamp is seen through a value past the tail instead.
                Item<CEditDoubleUMPos>(page, CProgettoPageOrdinateAngled::IDC_POSITION)
                    ->SetValue(c.positionMM < 0 ? 0.0 : c.positionMM);
                Item<QComboBox>(page, CProgettoPageOrdinateAngled::IDC_STRATEGY)->setCurrentIndex(c.strategy);
                // Called directly so that the check box is up to date with the new index before
                // its state is tested.
                page->OnStrategyChanged();
                // setChecked also works on a disabled box. With strategy h the box is therefore
                // ticked, and the stored 0 shows that the page overrides it.
                Item<QCheckBox>(page, CProgettoPageOrdinateAngled::IDC_LITTLE_MATERIAL)->setChecked(true);
                EXPECT_EQ(page->GetDlgItem(CProgettoPageOrdinateAngled::IDC_LITTLE_MATERIAL)->isEnabled(),
                          c.strategy != 7);
                Click(page, CProgettoPageOrdinateAngled::IDC_APPLY);
                const COrdinataAngled& a = *project->FormersAngled.GetAt(0);
                EXPECT_NEAR(a.Angolo, c.storedAngleDeg * kDeg, 1e-9) << c.angleDeg;
                EXPECT_NEAR(a.PosMM, c.storedPositionMM, 1e-9) << c.positionMM;
                EXPECT_EQ(a.TipoSplit, c.strategy);
                EXPECT_EQ(a.SmallSplit, c.smallSplit);
                EXPECT_EQ(page->GetList()->topLevelItem(0)->text(4).toStdString(), c.strategyCell);
            }
        });
}

TEST_F(AngledPage, HandlesDroppedWithAndWithoutCtrl)
{
    ASSERT_TRUE(OpenWizard());
    project->FormersAngled.RemoveAll();
    Run(
        [&]
        {
            auto* page = Open();
            Click(page, CProgettoPageOrdinateAngled::IDC_ADD);
            CChildCadViewer* side = page->GetSidePreview();
            auto* position = Item<CEditDoubleUMPos>(page, CProgettoPageOrdinateAngled::IDC_POSITION);
            auto* angle = Item<CEditDouble>(page, CProgettoPageOrdinateAngled::IDC_ANGLE);
            // Dropped without a handle owner: nothing.
            page->PlaceControlPoints(0);
            // A drop is imitated in two steps: the result is put into the viewer, then the page is
            // notified as the viewer would do it.
            side->m_ptResult.x = 123.0;
            page->OnViewerNotify(kViewerNotifyPoint);
            EXPECT_EQ(beeps, 0);
            // The position point: the edit takes x, the former follows.
            page->PlaceControlPoints(1);
            EXPECT_EQ(page->GetControlOwner(), 1);
            side->m_ptResult.x = 300.0;
            page->OnViewerNotify(kViewerNotifyPoint);
            // No beep was counted before, so both come from this one drop.
            EXPECT_EQ(beeps, 2);
            EXPECT_NEAR(project->FormersAngled.GetAt(0)->PosMM, 300.0, 1e-9);
            // With Ctrl held only the edit changes.
            bool ctrl = true;
            // Takes the place of the keyboard. The variable is captured by reference, so changing
            // it later switches Ctrl without setting a new reader.
            CProgettoPageOrdinateAngled::SetCtrlReader([&] { return ctrl; });
            side->m_ptResult.x = 700.0;
            page->OnViewerNotify(kViewerNotifyPoint);
            // The edit and the former now disagree on purpose, 700 against 300.
            EXPECT_NEAR(position->GetValue(), 700.0, 1e-9);
            EXPECT_NEAR(project->FormersAngled.GetAt(0)->PosMM, 300.0, 1e-9);
            ctrl = false;
            // The angle handle stands upright, turned by the edit's angle, within 72 degrees
            // either way (it was handed radians where the viewer takes degrees).
            angle->SetValue(15.0, 2);
            // Has to follow the change of the edit, because the handle takes its starting angle
            // from there.
            page->PlaceControlPoints(2);
            EXPECT_NEAR(side->m_dStartAngle, 90.0 * kDeg, 1e-9);
            EXPECT_NEAR(side->m_dAngle, 15.0 * kDeg, 1e-9);
            EXPECT_NEAR(side->m_dAngleMin, -72.0 * kDeg, 1e-9);
            EXPECT_NEAR(side->m_dAngleMax, 72.0 * kDeg, 1e-9);
            // Dropped: direction minus 90 degrees.
            side->m_dResultAngle = 110.0 * kDeg;
            // The handle reports its direction from the horizontal, so 110 degrees means a former
            // tilted by 20. The edit gets degrees and the former radians.
            page->OnViewerNotify(kViewerNotifyControl);
            EXPECT_NEAR(angle->GetValue(), 20.0, 1e-9);
            EXPECT_NEAR(project->FormersAngled.GetAt(0)->Angolo, 20.0 * kDeg, 1e-9);
            // A point drop does not feed the angle edit.
            side->m_ptResult.x = 100.0;
            // The angle handle is still the owner here, so the x left in the viewer must not be
            // taken for an angle.
            page->OnViewerNotify(kViewerNotifyPoint);
            EXPECT_NEAR(angle->GetValue(), 20.0, 1e-9);
        });
}

TEST_F(AngledPage, CloseFormersLabelOnTwoLevels)
{
    ASSERT_TRUE(OpenWizard());
    // Without angled formers, the texts counted below belong to the ordinary ones.
    project->FormersAngled.RemoveAll();
    Run(
        [&]
        {
            auto* page = Open();
            // Move former #3 next to #2.
            project->Formers.GetAt(2)->PosMM = project->Formers.GetAt(1)->PosMM + 1.0;
            // The former was moved behind the page's back, so the drawing has to be rebuilt by
            // hand.
            page->DrawSidePreview();
            // Collected in drawing order, so ys[1] and ys[2] are the labels of formers #2 and #3.
            std::vector<double> ys;
            for (CCadObject* o : *page->GetSideDrawing()->curves)
                if (CCadTextData* t = o->GetTextData())
                    ys.push_back(t->insertion.y);
            ASSERT_EQ(ys.size(), 5u);
            // The label that would run into its neighbour goes one level down. The next one has
            // room and returns to the upper level instead of stepping further.
            EXPECT_LT(ys[2], ys[1]);
            EXPECT_DOUBLE_EQ(ys[0], ys[1]);
            EXPECT_DOUBLE_EQ(ys[3], ys[0]);
        });
}

TEST_F(AngledPage, TheSidePreviewShowsThePictureOnTheReferenceLine)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            auto* page = Open();
            // The picture is added after the page was opened, so the preview does not show it
            // until it is drawn again.
            ASSERT_TRUE(GiveFullPicture(*project));
            page->DrawSidePreview();
            // These references are used across several redraws: the page updates its drawing and
            // viewer in place.
            CCadDrawing& side = *page->GetSideDrawing();
            CChildCadViewer& view = *page->GetSidePreview();
            ASSERT_TRUE(side.background.HasImage());
            // 300 pixels from nose to tail: the nose pixel (50, 100) lands on the origin.
            const double e = project->LunghezzaMM / 300.0;
            // With 1000 mm over 300 pixels, e is about 3.333 mm. The picture's left edge lies 50
            // pixels before the nose, at about -166.7, its top at about 333.3, and its 400 pixels
            // span about 1333.3 mm.
            EXPECT_NEAR(side.background.imageRect.left, -50 * e, 1e-9);
            EXPECT_NEAR(side.background.imageRect.top, 100 * e, 1e-9);
            EXPECT_NEAR(side.background.imageRect.Width(), 400 * e, 1e-9);
            // The view keeps to the outlines' frame grown by 5 %, not to the picture.
            EXPECT_TRUE(view.m_bFixedView);
            const CRectD& fixed = view.m_rectFixedView;
            // The picture is taller than the frame of the outlines, so a view fitted to it would
            // show the side view smaller.
            EXPECT_LT(fixed.Height(), side.background.imageRect.Height());
            EXPECT_LE(fixed.left, 0.0);
            EXPECT_GE(fixed.right, project->LunghezzaMM);
            // Drawn again, the picture stays where it is.
            page->DrawSidePreview();
            // Placement starts afresh from the source each time; scaling the already placed
            // picture would make it drift with every redraw.
            EXPECT_NEAR(side.background.imageRect.left, -50 * e, 1e-9);
            EXPECT_TRUE(SaveShot(sheet.get(), "wizard_page7_picture.png"));
            // Without the outline's picture the preview has none either.
            project->GetOutlineDrawing()->ClearBackground();
            page->DrawSidePreview();
            EXPECT_FALSE(side.background.HasImage());
            // The fixed frame goes together with the picture, and the view is free again.
            EXPECT_FALSE(view.m_bFixedView);
        });
}

TEST_F(AngledPage, PictureOfATiltedFormerWithItsHandle)
{
    // Uses another project than the tests above, one that may bring angled formers of its own.
    ASSERT_TRUE(OpenWizard("box_angled"));
    Run(
        [&]
        {
            // A set size keeps the saved picture's dimensions the same from run to run.
            sheet->resize(1100, 640);
            auto* page = Open();
            // A former is needed for the handle to belong to, so one is added if the project has
            // none.
            if (page->GetList()->topLevelItemCount() == 0)
                Click(page, CProgettoPageOrdinateAngled::IDC_ADD);
            QTreeWidget* list = page->GetList();
            // Prefers the second row and falls back to the first when there is just one.
            list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() > 1 ? 1 : 0));
            page->PlaceControlPoints(2);
            // Draws the handle before the window is grabbed.
            page->GetSidePreview()->Redraw();
            EXPECT_TRUE(SaveShot(sheet.get(), "wizard_page7.png"));
        });
}
} // namespace
