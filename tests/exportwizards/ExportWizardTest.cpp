// The draw-export wizard on the box project: page 1's values and clamps, page 2's floor
// and settings, the preview and the hand-over; and the box's parts nested. The pages,
// the drawings and the nested sheets are written as pictures to the artifacts folder.
#include "BoxFixture.h"
#include "FormerFixture.h"
#include "ModalRun.h"

#include "controls/ChildCadViewer.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/DialUnitaMisura.h"
#include "core/IniFile.h"
#include "exportwizards/ExportWizardSheet.h"
#include "nesting/Nesting.h"
#include "partdialogs/DialSheetingParts.h"
#include "project/Progetto.h"
#include "wizard/DialProjectsManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <map>

namespace
{
// Each test gets an opened box project with its pages applied and three global hooks redirected:
// message boxes, the unit helper and the hand-over of drawings. A test can then drive a sheet from
// inside RunModal and read what reached titles and handed. TearDown resets the hooks before the
// members they refer to are destroyed.
class ExportWizardTest : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
        project = OpenBox();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests use
        // project without checking it again.
        ASSERT_TRUE(project);
        project->ApplyAllPages();
        // Without copy options copy_file throws when the source is missing or the target already
        // exists, so a bad setup shows here and not later in the paper list.
        std::filesystem::copy_file(std::string(HOLLAM_SOURCE_DIR) + "/resources/seed/PSize.ini",
                                   dir.file("work/PSize.ini"));
        // Save first, then replace: the other way round, TearDown would restore a pointer to this
        // fixture's own units, which dangles once the fixture is gone.
        savedUnits = g_pUnitHelper;
        g_pUnitHelper = &units;
        // The hook takes ownership of the raw curves pointer through handed. It captures this, so
        // it must not stay installed longer than the fixture lives.
        SetCadDrawingHandover(
            [this](const CString& title, CGVKCurves* curves, const CString&, const CRectD*)
            {
                titles.push_back(title);
                handed.emplace_back(curves);
            });
    }
    void TearDown() override
    {
        SetCadDrawingHandover({});
        SetMessageBoxHandler({});
        g_pUnitHelper = savedUnits;
        BoxProjectTest::TearDown();
    }
    // The result of save is ignored, so a picture that can't be written fails no test. The folder
    // and name are joined without a separator, so ArtifactsFolder has to end in one.
    static void Save(QWidget* w, const char* name)
    {
        w->grab().save(QString::fromStdString(ArtifactsFolder() + name));
    }
    // The sheets borrow this pointer; being locals of the test bodies, they are gone before the
    // project is.
    std::unique_ptr<CProgetto> project;
    CDialUnitaMisura units;
    CDialUnitaMisura* savedUnits = nullptr;
    // Filled together by the hook, so titles[i] names the curves in handed[i]. A test that runs
    // the wizard more than once has to clear both.
    std::vector<CString> titles;
    std::vector<std::unique_ptr<CGVKCurves>> handed;
};

TEST_F(ExportWizardTest, FirstPageValuesAndRangeClamps)
{
    CExportWizardSheet sheet;
    sheet.project = project.get();
    // The former range on page 1 runs over straight and angled formers as one sequence, so its end
    // is the sum of both lists.
    const int formers = project->Formers.GetSize() + project->FormersAngled.GetSize();
    // With a single former, the 2 typed below would itself be past the end and the expected range
    // would no longer hold.
    ASSERT_GE(formers, 2);
    RunModal(sheet,
             [&]
             {
                 CExportWizardPage1* p = sheet.Page1();
                 Save(&sheet, "export_wizard_page1.png");
                 EXPECT_EQ(p->IsDlgButtonChecked(CExportWizardPage1::IDC_FORMERS), BST_CHECKED);
                 EXPECT_EQ(p->IsDlgButtonChecked(CExportWizardPage1::IDC_FULL_FORMERS), BST_UNCHECKED);
                 auto* from = p->GetDlgItemAs<CEditIntPos>(CExportWizardPage1::IDC_FORMERS_FROM);
                 auto* to = p->GetDlgItemAs<CEditIntPos>(CExportWizardPage1::IDC_FORMERS_TO);
                 EXPECT_EQ(from->GetValue(), 1);
                 EXPECT_EQ(to->GetValue(), formers);
                 EXPECT_TRUE(from->isEnabled());
                 EXPECT_FALSE(p->GetDlgItemAs<CEditIntPos>(CExportWizardPage1::IDC_FULL_FROM)->isEnabled());
                 // The jig ranges run over the formers only, disabled until ticked.
                 auto* jigTo = p->GetDlgItemAs<CEditIntPos>(CExportWizardPage1::IDC_JIG_TO);
                 EXPECT_EQ(jigTo->GetValue(), project->Formers.GetSize());
                 EXPECT_FALSE(jigTo->isEnabled());
                 // The box has no decks: their switch is off and disabled.
                 if (project->Decks.GetSize() == 0)
                 {
                     EXPECT_FALSE(p->GetDlgItem(CExportWizardPage1::IDC_DECKS_H)->isEnabled());
                     EXPECT_EQ(p->IsDlgButtonChecked(CExportWizardPage1::IDC_DECKS_H), BST_UNCHECKED);
                 }
                 // Reversed and past the end: swapped and clamped on Next.
                 from->SetValue(formers + 7);
                 to->SetValue(2);
                 sheet.PressButton(PSBTN_NEXT);
                 // The boxes count from 1, the settings from 0. With 5 formers the input is 12 to
                 // 2: swapped to 2 to 12, clamped to 2 to 5, stored as 1 to 4.
                 EXPECT_EQ(sheet.settings.formersFrom, 1);
                 EXPECT_EQ(sheet.settings.formersTo, formers - 1);
                 // Read from the project itself, not from the sheet's settings, and before Cancel
                 // is pressed.
                 EXPECT_EQ(project->CamWizardDirection, 1);
                 sheet.PressButton(PSBTN_CANCEL);
             });
}

// The click that ticks the box doesn't return while the sides dialog is open, so whatever closes
// the dialog must be queued before the click. The counter then tells whether a click opened it.
TEST_F(ExportWizardTest, TickingUpperLowerSidesOpensTheirDialogOnce)
{
    CExportWizardSheet sheet;
    sheet.project = project.get();
    int opened = 0;
    RunModal(sheet,
             [&]
             {
                 CExportWizardPage1* p = sheet.Page1();
                 auto* box = p->GetDlgItemAs<QCheckBox>(CExportWizardPage1::IDC_UPPER_LOWER);
                 ASSERT_NE(box, nullptr);
                 // Dialog 164 comes up modal: note it, choose the first part, close it.
                 auto closeSoon = [&]
                 {
                     QTimer::singleShot(0, &sheet,
                                        [&]
                                        {
                                            // When the second tick opens no dialog, the queued
                                            // shot finds it hidden and does nothing. If the dialog
                                            // did open, the shot would run inside its loop and
                                            // opened would become 2.
                                            if (sheet.SidesDialog()->isVisible())
                                            {
                                                ++opened;
                                                // Taken by reference, so enabling a part changes the
                                                // dialog's own list and the choice is still there at
                                                // the next tick.
                                                CSheetingPieces& parts = sheet.SidesDialog()->GetParts();
                                                if (parts.GetSize() > 0)
                                                    parts.GetAt(0)->Enabled = 1;
                                                sheet.SidesDialog()->done(IDOK);
                                            }
                                        });
                 };
                 closeSoon();
                 box->click();
                 EXPECT_EQ(opened, 1);
                 // Without parts nothing could be chosen above, so the case of a tick with a part
                 // already chosen doesn't exist.
                 if (sheet.SidesDialog()->GetParts().GetSize() > 0)
                 {
                     box->click(); // off
                     closeSoon();
                     box->click(); // on again: a part is chosen, no dialog
                     EXPECT_EQ(opened, 1);
                 }
                 sheet.PressButton(PSBTN_CANCEL);
             });
}

TEST_F(ExportWizardTest, SecondPageSpacingFloorAndSettings)
{
    CExportWizardSheet sheet;
    sheet.project = project.get();
    RunModal(sheet,
             [&]
             {
                 sheet.PressButton(PSBTN_NEXT);
                 CExportWizardPage2* p = sheet.Page2();
                 Save(&sheet, "export_wizard_page2.png");
                 // The box's formers fit every paper from A4 up.
                 EXPECT_GT(p->PaperList()->count(), 0);
                 EXPECT_EQ(p->IsDlgButtonChecked(CExportWizardPage2::IDC_FREE), BST_CHECKED);
                 EXPECT_FALSE(p->PaperList()->isEnabled());
                 p->GetDlgItemAs<CEditDoubleUM>(CExportWizardPage2::IDC_SPACING)->SetValue(0.5);
                 sheet.PressButton(PSBTN_NEXT);
                 // The 0.5 typed on the page is raised to the floor of 1.0 when Next is pressed.
                 EXPECT_DOUBLE_EQ(sheet.settings.spacing, 1.0);
                 sheet.PressButton(PSBTN_CANCEL);
             });
    // A fresh reader finds the raised value although the wizard was cancelled. The default of 0
    // makes a missing key fail the check.
    CIniFile ini;
    EXPECT_DOUBLE_EQ(ini.GetDouble("Export", "SpazioMM", 0), 1.0);
}

// Walks the wizard to Finish twice, once free and once on paper. On page 3 each drawing is saved
// and compared with its reference picture; after the dialog has closed, the titles and objects
// caught by the fixture's hook are checked.
TEST_F(ExportWizardTest, PreviewAndFinishHandOverTheBoxDrawings)
{
    for (int paper : {0, 1})
    {
        // Drops what the previous pass handed over, so the counts below belong to one run.
        titles.clear();
        handed.clear();
        CExportWizardSheet sheet;
        sheet.project = project.get();
        RunModal(sheet,
                 [&]
                 {
                     sheet.PressButton(PSBTN_NEXT);
                     CExportWizardPage2* p2 = sheet.Page2();
                     // The count of texts against regions at the end depends on labels being
                     // switched on.
                     p2->CheckDlgButton(CExportWizardPage2::IDC_LABELS, BST_CHECKED);
                     if (paper)
                     {
                         // Both buttons are set explicitly, so the choice is exclusive whatever
                         // CheckDlgButton does to the rest of a group.
                         p2->CheckDlgButton(CExportWizardPage2::IDC_FREE, BST_UNCHECKED);
                         p2->CheckDlgButton(CExportWizardPage2::IDC_PAPER, BST_CHECKED);
                         QComboBox* list = p2->PaperList();
                         // The smallest paper offered: the formers flow over several drawings.
                         list->setCurrentIndex(0);
                     }
                     sheet.PressButton(PSBTN_NEXT);
                     CExportWizardPage3* p3 = sheet.Page3();
                     ASSERT_GT(sheet.drawings.GetSize(), 0);
                     auto* combo = p3->GetDlgItemAs<QComboBox>(CExportWizardPage3::IDC_DRAWING);
                     EXPECT_EQ(combo->count(), sheet.drawings.GetSize());
                     // Compares pointers: the viewer shows the sheet's first drawing itself, not a
                     // copy.
                     EXPECT_EQ(p3->Viewer()->m_pDrawing, sheet.drawings.GetAt(0));
                     Save(&sheet, paper ? "export_wizard_page3_paper.png" : "export_wizard_page3_free.png");
                     for (int i = 0; i < sheet.drawings.GetSize(); ++i)
                     {
                         CCadDrawing* d = sheet.drawings.GetAt(i);
                         const std::string name =
                             ArtifactsFolder() + (paper ? "box_paper_" : "box_free_") + std::to_string(i + 1);
                         EXPECT_TRUE(d->SaveFile((name + ".tn1").c_str(), FALSE));
                         // A copy of the extents, so the margin of 5 that keeps outlines off the
                         // picture's edge doesn't alter the drawing.
                         CRectD e = d->GetCurves()->extents;
                         e.InflateRect(5, 5);
                         const QImage picture = RenderFormerDrawings({{d->GetCurves(), 0, 0}}, e, 900, 600);
                         // Saved before the comparison, so the picture is there to look at when it
                         // doesn't match.
                         picture.save(QString::fromStdString(name + ".png"));
                         std::string why;
                         const std::string ref = std::string("nesting/reference/") +
                                                 (paper ? "box_paper_" : "box_free_") +
                                                 std::to_string(i + 1) + ".png";
                         EXPECT_TRUE(MatchesReference(picture, ref, &why)) << why;
                     }
                     sheet.PressButton(PSBTN_FINISH);
                 });
        EXPECT_EQ(sheet.finished, 1);
        ASSERT_EQ(titles.size(), handed.size());
        ASSERT_FALSE(titles.empty());
        // A single drawing takes the bare project name; three would be called name_1, name_2 and
        // name_3, counted from 1.
        if (titles.size() == 1)
            EXPECT_EQ(titles[0], project->ProjectName);
        else
            for (size_t i = 0; i < titles.size(); ++i)
                EXPECT_EQ(titles[i], FormatString("%s_%i", project->ProjectName.GetString(), int(i) + 1));
        // The formers' outlines arrive with one label each.
        int regions = 0, texts = 0;
        // Each comparison adds 0 or 1, and the totals run over all the drawings of this pass.
        for (auto& c : handed)
            for (CCadObject* o : *c)
            {
                regions += o->GetType() == CAD_OBJ_REGION;
                texts += o->GetType() == CAD_OBJ_TEXT;
            }
        // A lower bound only, because angled formers can add regions beyond the straight ones
        // counted here.
        EXPECT_GE(regions, project->Formers.GetSize());
        EXPECT_EQ(texts, regions);
    }
}

// As a user reaches it: the Projects manager's "Draw - Print - Export parts" on the box,
// Next, Next, Finish; the drawing goes to a new document and the manager closes.
TEST_F(ExportWizardTest, ProjectsManagerButtonRunsTheWizard)
{
    namespace fs = std::filesystem;
    const std::string root = dir.file("Projects/");
    fs::create_directories(root);
    // The variable HOLLAM_FIXTURES has to be set, since a path can't be built from a null pointer.
    // The folder is copied under the name Box, which is the name looked up in the list and
    // expected as the title.
    fs::copy(fs::path(std::getenv("HOLLAM_FIXTURES")) / "project" / "box_marked", root + "Box");
    g_strProjectsFolder = root.c_str();
    // Connects the manager's button to the real wizard function; the drawings still end up in the
    // fixture's hook.
    ProjectsManagerSeams().runDrawExport = RunDrawExportWizard;
    CDialProjectsManager manager;
    bool sawWizard = false;
    const INT_PTR result =
        RunModal(manager,
                 [&]
                 {
                     auto found = manager.GetList()->findItems("Box", Qt::MatchFixedString);
                     ASSERT_FALSE(found.isEmpty());
                     manager.GetList()->setCurrentItem(found.front());
                     // Queued before OnDrawExport, which doesn't return until the wizard closes;
                     // the shot fires inside the wizard's own event loop.
                     QTimer::singleShot(0, &manager,
                                        [&]
                                        {
                                            auto* sheet = qobject_cast<CExportWizardSheet*>(
                                                QApplication::activeModalWidget());
                                            if (!sheet)
                                                return;
                                            sawWizard = true;
                                            sheet->PressButton(PSBTN_NEXT);
                                            sheet->PressButton(PSBTN_NEXT);
                                            Save(sheet, "export_wizard_from_manager.png");
                                            sheet->PressButton(PSBTN_FINISH);
                                        });
                     manager.OnDrawExport();
                 });
    // Reset before the checks, because a failing ASSERT leaves the test at once and would carry
    // these globals into the next one.
    ProjectsManagerSeams() = {};
    g_strProjectsFolder = "";
    EXPECT_TRUE(sawWizard);
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], "Box");
}

// Nests the former outlines directly, without the wizard, and checks that what was put in comes
// out on the sheets, neither lost nor doubled.
TEST_F(ExportWizardTest, BoxFormersNestedOnSheets)
{
    CNesting n(5, 400, 300);
    n.sheetColumns = 2;
    n.rotate180 = 1;
    const CDrawExportItems items = CollectDrawExportItems(*project);
    int added = 0;
    // Formers without an outline are skipped, but j still counts them, so each label keeps the
    // former's own position.
    for (size_t j = 0; j < items.formers.size(); ++j)
        if (items.formers[j].partOutline)
            for (CCadObject* o : *items.formers[j].partOutline)
            {
                // Each outline goes in twice, hence the step of 2: seven outlines would have to
                // give 14 placed parts.
                n.AddPart(o, 0, 2, DrawExportFormerLabel(static_cast<int>(j), 0), 0);
                added += 2;
            }
    // Keeps the final comparison from passing as 0 equals 0.
    ASSERT_GT(added, 0);
    n.Run();
    CCadDrawingList list;
    CTextStyle style;
    style.height = 6;
    n.BuildDrawings(&list, "Parts", "Labels", TRUE, &style);
    ASSERT_GT(list.GetSize(), 0);
    int placed = 0;
    for (int i = 0; i < list.GetSize(); ++i)
    {
        CGVKCurves* c = list.GetAt(i)->GetCurves();
        // Looked up anew for each drawing, since each has its own layer table. Labels go to
        // another layer and so stay out of the count.
        const int layer = c->GetLayers()->FindByName("Parts");
        for (CCadObject* o : *c)
            placed += o->GetLayer() == layer;
        CRectD e;
        // The 400 by 300 sheet with a margin of 5 is 410 by 310, which at 820 by 620 pixels gives
        // 2 pixels per unit both ways.
        e.SetRect(-5, 305, 405, -5);
        const QImage picture = RenderFormerDrawings({{c, 0, 0}}, e, 820, 620);
        const std::string name = "box_nested_" + std::to_string(i + 1) + ".png";
        picture.save(QString::fromStdString(ArtifactsFolder() + name));
        std::string why;
        EXPECT_TRUE(MatchesReference(picture, "nesting/reference/" + name, &why)) << why;
    }
    EXPECT_EQ(placed, added);
}
} // namespace

namespace
{
std::unique_ptr<CCadObject> RectRegion(double w, double h)
{
    CCadObject contour;
    contour.BeginPolyline(0, 0);
    contour.AppendPoint(w, 0);
    contour.AppendPoint(w, h);
    contour.AppendPoint(0, h);
    // Repeats the first point, so the contour is closed before it becomes a region.
    contour.AppendPoint(0, 0);
    auto r = std::make_unique<CCadObject>();
    r->SetRegionFrom(contour, FALSE, FALSE, FALSE);
    return r;
}

// Without a source the fairing and canopy kinds stay off; a source's pieces are offered,
// ticked, and drawn on their layers (the rudder fairing unticked by the user).
TEST_F(ExportWizardTest, FairingAndCanopyKindsFollowTheirPieces)
{
    CGVKCurves rib, sheeting, rudderRib;
    rib.Adopt(RectRegion(60, 30));
    sheeting.Adopt(RectRegion(200, 20));
    rudderRib.Adopt(RectRegion(40, 40));
    std::unique_ptr<CCadObject> cover = RectRegion(80, 40);
    const int ids[] = {CExportWizardPage1::IDC_WING_FAIRINGS, CExportWizardPage1::IDC_RUDDER_FAIRINGS,
                       CExportWizardPage1::IDC_CANOPY_SLOTS};
    // The pass without a source must come first: the records added in the other pass stay in the
    // shared project.
    for (bool source : {false, true})
    {
        SCOPED_TRACE(source);
        if (source)
        {
            // The records as their builds leave them: a wing fairing with its external rib
            // and upper sheeting, a rudder fairing with its external rib, a slot's front cover.
            CWingFairing* w = project->WingFairings.AddNew();
            // Only the external rib is switched on, matching the one rib list filled below.
            w->APPLICA_CENTINA_ESTERNA = 1;
            w->APPLICA_CENTINA_INTERNA = 0;
            w->APPLICA_CENTINA_CENTRALE = 0;
            w->FlatExternalRibs.AddCopy(rib.GetAt(0), nullptr, kCurrentLayer);
            w->SheetingUpper.AddCopy(sheeting.GetAt(0), nullptr, kCurrentLayer);
            CWingFairingVert* r = project->WingFairingsVert.AddNew();
            r->APPLICA_CENTINA_ESTERNA = 1;
            r->APPLICA_CENTINA_INTERNA = 0;
            r->FlatExternalRibs.AddCopy(rudderRib.GetAt(0), nullptr, kCurrentLayer);
            project->CanopySlots.AddNew()->CoversCut[0].Copy(*cover);
        }
        CExportWizardSheet sheet;
        sheet.project = project.get();
        RunModal(sheet,
                 [&]
                 {
                     CExportWizardPage1* p = sheet.Page1();
                     for (int id : ids)
                     {
                         EXPECT_EQ(p->GetDlgItem(id)->isEnabled(), source) << id;
                         EXPECT_EQ(p->IsDlgButtonChecked(id), source ? BST_CHECKED : BST_UNCHECKED) << id;
                     }
                     // The record and its rib remain in the project, so the zero expected further
                     // down shows that the tick decides, not the presence of pieces.
                     if (source)
                         p->CheckDlgButton(CExportWizardPage1::IDC_RUDDER_FAIRINGS, BST_UNCHECKED);
                     sheet.PressButton(PSBTN_NEXT);
                     sheet.PressButton(PSBTN_NEXT);
                     std::map<std::string, int> regions;
                     for (int i = 0; i < sheet.drawings.GetSize(); ++i)
                     {
                         CGVKCurves* c = sheet.drawings.GetAt(i)->GetCurves();
                         for (CCadObject* o : *c)
                             if (o->GetType() == CAD_OBJ_REGION)
                                 for (const char* name :
                                      {"Wing Fairing", "Rudder Fairing", "Canopy Slot", "Formers"})
                                     if (o->GetLayer() == c->GetLayers()->FindByName(name))
                                         ++regions[name];
                     }
                     // Two regions are the external rib and the upper sheeting. Names never
                     // counted read as 0, because the map creates them on access.
                     EXPECT_EQ(regions["Wing Fairing"], source ? 2 : 0);
                     EXPECT_EQ(regions["Rudder Fairing"], 0);
                     EXPECT_EQ(regions["Canopy Slot"], source ? 1 : 0);
                     // Checked in both passes, so the zeros above can't come from an export that
                     // drew nothing.
                     EXPECT_GT(regions["Formers"], 0);
                     sheet.PressButton(PSBTN_CANCEL);
                 });
    }
}
} // namespace
