// Page 12 of the wizard on the box project: the hole rows and the weight saving, the
// automatic holes with their rim floor and their areas against GEOS, removal, and the mode
// change of a double click.
#include "WizardTestSupport.h"

#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/DialUnitaMisura.h"
#include "core/GeosContext.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "project/Alleggs.h"
#include "wizard/ProgettoPageSidesAllegg.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Holes = CProgettoPageSidesAllegg;

// Adds up the areas GEOS finds for a set of regions, a second measurement to hold against the area
// the page lists for a hole. An object without a geometry, or one whose area call does not return
// 1, adds nothing. The tests below drive the page through its range and thickness edits, its
// buttons and its list, then compare the rows, the saving label and the project's holes. Where a
// test changes the holes directly, it calls RefreshHolesList itself before reading the list.
double GeosArea(const CGVKCurves& regions)
{
    double total = 0.0;
    for (CCadObject* o : regions)
    {
        CGeosGeometryPtr g(o->CreateGeosGeometry(FALSE));
        double a = 0.0;
        if (g && GEOSArea_r(GeosContext(), g.Get(), &a) == 1)
            total += a;
    }
    return total;
}

// Puts its own unit helper in place of the global one, so that a test can switch between
// millimetres and inches without touching the shared object.
class SidesAlleggPage : public WizardTest
{
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        // Taken after the base SetUp, so that a helper installed there is the one put back.
        savedUnits = g_pUnitHelper;
        g_pUnitHelper = &units;
    }
    void TearDown() override
    {
        // The global must stop pointing at the member before the fixture is destroyed, and the
        // base teardown runs with the saved helper again.
        g_pUnitHelper = savedUnits;
        WizardTest::TearDown();
    }
    Holes* Reach()
    {
        NextUntil(CPageState::kSideLightening);
        return sheet->GetActiveIndex() == CPageState::kSideLightening
                   ? PageAs<Holes>(CPageState::kSideLightening)
                   : nullptr;
    }
    static QStringList Row(Holes* p, int row)
    {
        QStringList cells;
        // The four columns are the number, the thickness, the area and the share of the side.
        for (int c = 0; c < 4; ++c)
            cells << p->GetList()->topLevelItem(row)->text(c);
        return cells;
    }
    static void Create(Holes* p, int from, int to, double thickness)
    {
        // The range is given in former numbers counted from 1 and the thickness in millimetres.
        // The click runs the page's handler before it returns, so callers can check the project
        // right away.
        p->GetDlgItemAs<CEditIntPos>(Holes::IDC_FROM)->SetValue(from);
        p->GetDlgItemAs<CEditIntPos>(Holes::IDC_TO)->SetValue(to);
        p->GetDlgItemAs<CEditDoubleUMPos>(Holes::IDC_THICKNESS)->SetValue(thickness);
        p->GetDlgItemAs<QPushButton>(Holes::IDC_CREATE)->click();
    }
    CDialUnitaMisura units;
    CDialUnitaMisura* savedUnits = nullptr;
};

TEST_F(SidesAlleggPage, RowsShareOfTheSideAndWeightSaving)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            Holes* page = Reach();
            ASSERT_NE(page, nullptr);
            CAlleggs& holes = project->SidesAlleggs;
            holes.RemoveAll();
            page->RefreshHolesList();
            EXPECT_EQ(page->GetDlgItemAs<QLabel>(Holes::IDC_SAVING)->text(), "");
            EXPECT_FALSE(page->GetDlgItem(Holes::IDC_REMOVE)->isEnabled());
            struct Case
            {
                double area;
                int kind, mode, valid;
            };
            // The 77 mm2 hole is the invalid one; the others cover three kinds, the first of them
            // with mode 4.
            const Case cases[] = {{1000.0, 0, 4, 1}, {77.0, 0, 0, 0}, {2000.0, 1, 0, 1}, {500.0, 2, 0, 1}};
            for (const Case& c : cases)
            {
                CAllegg* h = holes.AddNew();
                h->area = c.area;
                h->TipoGeom = c.kind;
                h->TipoWeb = c.mode;
                h->valid = c.valid;
                h->ThicknessMM = 8.0;
            }
            // A round side area gives plain shares: 1000 of 50000 is 2 %, 2000 is 4 % and 500 is 1
            // %, together the 7 % of the label. The invalid hole must not add to it.
            project->LateralSidesArea[0] = 50000.0;
            page->RefreshHolesList();
            // The invalid hole leaves the list and the project.
            ASSERT_EQ(holes.GetSize(), 3);
            ASSERT_EQ(page->GetList()->topLevelItemCount(), 3);
            // Rows are numbered after the invalid hole is gone, so the third hole added becomes
            // number 2.
            EXPECT_EQ(Row(page, 0), QStringList({"1", "8.00 mm", "1000.0 mm2", "2.0%"}));
            EXPECT_EQ(Row(page, 1), QStringList({"2", "8.00 mm", "2000.0 mm2", "4.0%"}));
            EXPECT_EQ(Row(page, 2), QStringList({"3", "8.00 mm", "500.0 mm2", "1.0%"}));
            // A hole of kind 0 takes its mode as the image number, here 4. Kinds 1 and 2 have the
            // fixed images 9 and 10, after the nine modes 0 to 8.
            const int images[3] = {4, 9, 10};
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(page->GetList()->topLevelItem(i)->data(1, Qt::UserRole).toInt(), images[i]);
            EXPECT_EQ(page->GetDlgItemAs<QLabel>(Holes::IDC_SAVING)->text(),
                      "( Extimated weight saving = 7.0% )");

            // One inch is 25.4 mm, so 645.16 mm2 is exactly 1 in2, and the 8 mm thickness reads 8
            // / 25.4 = 0.315 in.
            holes.GetAt(0)->area = 645.16;
            units.SetUnitCode(CDialUnitaMisura::kInches);
            page->RefreshHolesList();
            // The cells keep the text written by the refresh, so millimetres can come back before
            // the rows are read.
            units.SetUnitCode(CDialUnitaMisura::kMillimetres);
            EXPECT_EQ(Row(page, 0)[2], "1.000 in2");
            EXPECT_EQ(Row(page, 0)[1], "0.315 in");
        });
}

TEST_F(SidesAlleggPage, AutomaticHolesKeepTheRimFloorAndTheirAreasMatchGeos)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            Holes* page = Reach();
            ASSERT_NE(page, nullptr);
            ASSERT_GT(project->LateralSides[0].GetSize(), 0);
            CAlleggs& holes = project->SidesAlleggs;
            holes.RemoveAll();
            page->RefreshHolesList();
            // A range from a former to itself spans no bay: no hole is made and the page must not
            // count as modified.
            Create(page, 4, 4, 10.0);
            EXPECT_EQ(holes.GetSize(), 0);
            EXPECT_FALSE(project->PageState.Pages[CPageState::kSideLightening].Modified);

            // Runs before the holes are made, because the check below wants LateralSidesFinal[0]
            // emptied by their creation.
            project->ApplySideLightening(0, false);
            Create(page, 1, 5, 1.0);
            ASSERT_GT(holes.GetSize(), 0);
            EXPECT_TRUE(project->PageState.Pages[CPageState::kSideLightening].Modified);
            EXPECT_EQ(project->LateralSidesFinal[0].GetSize(), 0);
            EXPECT_EQ(page->GetList()->topLevelItemCount(), holes.GetSize());
            for (int i = 0; i < holes.GetSize(); ++i)
            {
                const CAllegg& h = *holes.GetAt(i);
                // The 1 mm asked for is raised to the 3 mm floor.
                EXPECT_DOUBLE_EQ(h.ThicknessMM, 3.0) << i;
                // Rules out a hole with no area, which would agree with GEOS at 0 and prove
                // nothing.
                ASSERT_GT(h.area, 0.0) << i;
                // GEOS sees the rounded corners as chords, inside the arcs: its area is at
                // most the listed one and within the list's 0.1 mm2.
                const double geos = GeosArea(h.regions);
                EXPECT_GE(h.area, geos - 1e-9) << i;
                EXPECT_LT(h.area - geos, 0.1) << i;
            }
            EXPECT_NE(page->GetDlgItemAs<QLabel>(Holes::IDC_SAVING)->text(), "");
            // The selected hole's outline is the red one.
            int red = 0;
            // Each comparison adds 0 or 1. Text and objects with pen style 2 are left out, so only
            // the outlines in colour 1 are counted.
            for (const CCadObject* o : *page->GetPreviewDrawing()->curves)
                red += o->color == 1 && o->penStyle != 2 && o->GetText().IsEmpty();
            EXPECT_EQ(red, holes.GetAt(page->GetSelectedHole())->outlines.GetSize());

            sheet->resize(1400, 900);
            QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
            EXPECT_TRUE(sheet->grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "page12.png"));

            // The first button takes away one hole, the selected one; the second takes the rest
            // and empties the label.
            const int before = holes.GetSize();
            page->GetDlgItemAs<QPushButton>(Holes::IDC_REMOVE)->click();
            EXPECT_EQ(holes.GetSize(), before - 1);
            page->GetDlgItemAs<QPushButton>(Holes::IDC_REMOVE_ALL)->click();
            EXPECT_EQ(holes.GetSize(), 0);
            EXPECT_EQ(page->GetDlgItemAs<QLabel>(Holes::IDC_SAVING)->text(), "");
        });
}

TEST_F(SidesAlleggPage, DoubleClickCyclesTheModeAndMarksTheChange)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            Holes* page = Reach();
            ASSERT_NE(page, nullptr);
            CAlleggs& holes = project->SidesAlleggs;
            holes.RemoveAll();
            Create(page, 1, 5, 8.0);
            ASSERT_GT(holes.GetSize(), 0);
            CAllegg& h = *holes.GetAt(0);
            // Only this kind has a mode that a double click changes; the rectangle at the end of
            // the test shows the other case.
            ASSERT_EQ(h.TipoGeom, kAlleggHole);
            const int first = h.TipoWeb;
            page->GetList()->setCurrentItem(page->GetList()->topLevelItem(0));
            project->ApplySideLightening(0, false);
            // Creating the holes has already set the mark, so it is cleared to see the one the
            // double click sets.
            project->PageState.Pages[CPageState::kSideLightening].Modified = 0;
            page->OnHolesDblClk();
            // The nine modes run from 0 to 8, and 8 is followed by 0.
            EXPECT_EQ(h.TipoWeb, (first + 1) % 9);
            // The changed hole is saved and the holed side is built again.
            EXPECT_TRUE(project->PageState.Pages[CPageState::kSideLightening].Modified);
            EXPECT_EQ(project->LateralSidesFinal[0].GetSize(), 0);
            // One double click is done, so eight more complete the round of nine and lead back to
            // the first mode.
            for (int k = 1; k < 9; ++k)
                page->OnHolesDblClk();
            EXPECT_EQ(h.TipoWeb, first);

            CAllegg* rect = holes.AddNew();
            rect->SetRectangleShape(MakeVertex(100.0, 0.0), 20.0, 10.0, 0.0);
            rect->BuildOutline();
            page->RefreshHolesList();
            // The rectangle was added last, so its row is the last one.
            const int last = page->GetList()->topLevelItemCount() - 1;
            ASSERT_GE(last, 0);
            page->GetList()->setCurrentItem(page->GetList()->topLevelItem(last));
            project->PageState.Pages[CPageState::kSideLightening].Modified = 0;
            const int mode = rect->TipoWeb;
            // The handler acts on the selected row. For a rectangle it must leave both the mode
            // and the page's mark alone.
            page->OnHolesDblClk();
            EXPECT_EQ(rect->TipoWeb, mode);
            EXPECT_FALSE(project->PageState.Pages[CPageState::kSideLightening].Modified);
        });
}
} // namespace
