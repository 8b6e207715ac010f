// The wizard's pages on the box project: the navigation column, page moves through the
// project's pipeline and where they stop, the wizard buttons and header band of each page,
// and the General, pictures, outlines, formers and last pages.
#include "WizardTestSupport.h"

#include "controls/ChildCadViewer.h"
#include "controls/EditDouble.h"
#include "controls/HoverButton.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/ShapeEditorSeams.h"
#include "platform/image/GifWriter.h"
#include "platform/ui/StringTable.h"
#include "project/OutlineShared.h"
#include "project/ProjectFolder.h"
#include "wizard/ProgettoPageGen.h"
#include "wizard/ProgettoPageImages.h"
#include "wizard/ProgettoPageLast.h"
#include "wizard/ProgettoPageOrdinate.h"
#include "wizard/ProgettoPageOutlines.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{
// True when at least one recorded step belongs to the page; how many steps there are and in what
// order does not matter. An empty list gives false.
bool Ran(const std::vector<WizardTest::Step>& steps, int page)
{
    return std::any_of(steps.begin(), steps.end(),
                       [page](const WizardTest::Step& s) { return s.page == page; });
}

// An empty fixture that groups the tests under one name and gives NewProjectPages below a base to
// derive from.
class WizardPages : public WizardTest
{
};

TEST_F(WizardPages, NavigationColumnFollowsExpertMode)
{
    ASSERT_TRUE(OpenWizard());
    // Set before Run, so that the page is first seen with the column hidden and the click on the
    // check box is what brings it out.
    project->ExpertMode = 0;
    Run(
        [&]
        {
            CProgettoPageBase* page = Page(CPageState::kGeneral);
            for (int i = 0; i < CProgettoPageBase::kNavButtonCount; ++i)
                EXPECT_FALSE(page->GetNavButton(i)->isVisible()) << i;
            // One click has to do three things at once: change the project's flag, show the column
            // on the page already open, and write the flag to the ini file.
            QTest::mouseClick(page->GetExpertCheck(), Qt::LeftButton);
            EXPECT_EQ(project->ExpertMode, 1);
            for (int i = 0; i < CProgettoPageBase::kNavButtonCount; ++i)
            {
                CHoverButton* b = page->GetNavButton(i);
                EXPECT_TRUE(b->isVisible()) << i;
                // Only the page's own button is disabled and keeps its highlight.
                EXPECT_EQ(b->isEnabled(), i != 0) << i;
                EXPECT_EQ(b->IsCurrent() != 0, i == 0) << i;
            }
            // Read back through a new CIniFile. The default of -1 tells a key that was not written
            // from a stored 0.
            EXPECT_EQ(CIniFile().GetInt("Navigazione", "ExpertMode", -1), 1);
        });
}

TEST_F(WizardPages, EscapeNeverClosesTheWizard)
{
    ASSERT_TRUE(OpenWizard());
    bool open = false;
    Run(
        [&]
        {
            // The key is sent once to a child edit and once to the page itself, because a key
            // press starts at the widget that receives it and the two may handle it differently.
            QTest::keyClick(Page(0)->GetDlgItem(CProgettoPageGen::IDC_NAME), Qt::Key_Escape);
            QTest::keyClick(Page(0), Qt::Key_Escape);
            // Read while the sheet is still running, since the state after Run would say nothing
            // about Escape. The flag starts as false, so the test also fails when this line is not
            // reached.
            open = sheet->isVisible();
        });
    EXPECT_TRUE(open);
    EXPECT_TRUE(messages.empty());
}

// Each page sets the wizard's buttons and the colour of its header band.
TEST_F(WizardPages, ButtonsAndHeaderBandPerPage)
{
    ASSERT_TRUE(OpenWizard());
    struct Row
    {
        int page;
        bool back, next, finish;
        int colour;
    };
    // One row per page: Back, Next and Finish as expected, then the value of StatusColour. The
    // first page has no way back, and the last one offers Finish in place of Next.
    const Row rows[] = {{CPageState::kGeneral, false, true, false, 0},
                        {CPageState::kImages, true, true, false, 1},
                        {CPageState::kOutlines, true, true, false, 0},
                        {CPageState::kFormers, true, true, false, 1},
                        {CPageState::kLast, true, false, true, 2}};
    Run(
        [&]
        {
            for (const Row& r : rows)
            {
                sheet->SetActivePage(r.page);
                EXPECT_EQ(sheet->GetButton(ID_WIZBACK)->isEnabled(), r.back) << r.page;
                // Next counts as offered only when it is both visible and enabled, so a page may
                // either hide it or grey it out. Finish is judged by visibility alone.
                EXPECT_EQ(sheet->GetButton(ID_WIZNEXT)->isVisible() &&
                              sheet->GetButton(ID_WIZNEXT)->isEnabled(),
                          r.next)
                    << r.page;
                EXPECT_EQ(sheet->GetButton(ID_WIZFINISH)->isVisible(), r.finish) << r.page;
                EXPECT_EQ(project->StatusColour, r.colour) << r.page;
            }
        });
}

TEST_F(WizardPages, ForwardJumpRunsDirtyPagesInOrderAndBackRunsNothing)
{
    ASSERT_TRUE(OpenWizard());
    project->ExpertMode = 1;
    Run(
        [&]
        {
            // A single click crosses several pages, so the steps of the pages in between have to
            // run on the way, not just those of the target.
            QTest::mouseClick(Page(0)->GetNavButton(CPageState::kFormers), Qt::LeftButton);
            EXPECT_EQ(sheet->GetActiveIndex(), CPageState::kFormers);
            // Without steps the order check below would pass with nothing compared. Inside a
            // lambda a failed ASSERT leaves only the lambda; the test body goes on after Run.
            ASSERT_FALSE(steps.empty());
            // Neighbours are compared with "less or equal" because one page may record several
            // steps: pages 2, 2, 3 pass, while 3, 2 fails.
            for (size_t i = 1; i < steps.size(); ++i)
                EXPECT_LE(steps[i - 1].page, steps[i].page);
            EXPECT_TRUE(Ran(steps, CPageState::kOutlines));
            EXPECT_TRUE(Ran(steps, CPageState::kFormers));
            // Emptied here so that the list afterwards holds only what the move back to page one
            // has recorded.
            steps.clear();
            QTest::mouseClick(Page(CPageState::kFormers)->GetNavButton(CPageState::kGeneral), Qt::LeftButton);
            EXPECT_EQ(sheet->GetActiveIndex(), CPageState::kGeneral);
            EXPECT_TRUE(steps.empty());
        });
}

TEST_F(WizardPages, EmptyNameStopsEveryForwardMoveOnPageOne)
{
    ASSERT_TRUE(OpenWizard());
    project->ExpertMode = 1;
    Run(
        [&]
        {
            // Cleared in the edit and not in the project: the check has to look at what the user
            // has typed.
            auto* name = Page(0)->GetDlgItemAs<QLineEdit>(CProgettoPageGen::IDC_NAME);
            name->clear();
            sheet->PressButton(PSBTN_NEXT);
            EXPECT_EQ(sheet->GetActiveIndex(), CPageState::kGeneral);
            // The second attempt takes the other way forward, a jump through the navigation
            // column. Both ways have to be stopped by the same check.
            QTest::mouseClick(Page(0)->GetNavButton(CPageState::kLast), Qt::LeftButton);
            EXPECT_EQ(sheet->GetActiveIndex(), CPageState::kGeneral);
            // A widget can have the focus only in an active window. Where the test window is not
            // activated, as on a display without a window manager, the focus cannot be judged and
            // the check passes.
            EXPECT_TRUE(name->hasFocus() || !sheet->isActiveWindow());
        });
    // Two attempts, one message each. The count is asserted first because indexing an empty vector
    // is undefined.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], LoadResString(64073).GetString());
}

TEST_F(WizardPages, FormerWithAnErrorStopsTheJumpOnPageFour)
{
    ASSERT_TRUE(OpenWizard());
    project->ExpertMode = 1;
    // The third former comes out of its page's steps with an error.
    CProgetto::SetPipelineStepRecorder(
        [this](int, const char* step)
        {
            // The error is planted from inside the pipeline, when this step is reported during the
            // jump. The step name is turned into a std::string to compare the text and not the
            // pointers, and the size is checked before index 2, the third former, is used.
            if (std::string(step) == "CProgetto::Create3DPreviewBase" && project->Formers.GetSize() > 2)
                project->Formers.GetAt(2)->HasError = 1;
        });
    Run(
        [&]
        {
            QTest::mouseClick(Page(0)->GetNavButton(CPageState::kLast), Qt::LeftButton);
            // The click asked for the last page, but the jump has to end on the page that owns the
            // faulty former.
            EXPECT_EQ(sheet->GetActiveIndex(), CPageState::kFormers);
        });
    EXPECT_FALSE(messages.empty());
}

TEST_F(WizardPages, ChangeOnPageThreeMarksLaterPagesWhenLeft)
{
    ASSERT_TRUE(OpenWizard());
    project->ExpertMode = 1;
    Run(
        [&]
        {
            // The jump to page 4 comes first, so that the pages up to there have been through
            // their steps before any mark is looked at.
            QTest::mouseClick(Page(0)->GetNavButton(CPageState::kFormers), Qt::LeftButton);
            ASSERT_EQ(sheet->GetActiveIndex(), CPageState::kFormers);
            // The test goes back to page 3 directly and sets the project's own record of the
            // active page by hand, so that sheet and project agree on the page that is being left.
            sheet->SetActivePage(CPageState::kOutlines);
            project->PageState.ActivePage = CPageState::kOutlines;
            // The marks of page 4 and later are cleared, so a 1 found at the end can come only
            // from leaving the modified page 3.
            for (int k = CPageState::kFormers; k < CPageState::kPageCount; ++k)
                project->PageState.Pages[k].Dirty = 0;
            Page(CPageState::kOutlines)->SetModified(TRUE);
            // Page 3 is left backwards, to page one. The later pages have to be marked even though
            // the move does not go through them.
            QTest::mouseClick(Page(CPageState::kOutlines)->GetNavButton(0), Qt::LeftButton);
            EXPECT_EQ(sheet->GetActiveIndex(), 0);
            for (int k = CPageState::kFormers; k < CPageState::kPageCount; ++k)
                EXPECT_EQ(project->PageState.Pages[k].Dirty, 1) << k;
        });
}

TEST_F(WizardPages, SaveButtonOnPageOneStoresTheTypedValuesFirst)
{
    ASSERT_TRUE(OpenWizard());
    project->ExpertMode = 1;
    Run(
        [&]
        {
            auto* gen = PageAs<CProgettoPageGen>(0);
            // Both values are only typed into the controls. The test does not call StoreValues
            // itself, so they reach the project only if the save button stores them first.
            gen->GetDlgItemAs<QLineEdit>(CProgettoPageGen::IDC_NAME)->setText("Typed name");
            gen->GetLengthEdit()->SetValue(777.0);
            // Arranged before the click, because the lines after the click do not run until its
            // handler has returned.
            ClosePopupSoon();
            QTest::mouseClick(gen->GetNavButton(CProgettoPageBase::IDC_SAVE_BUTTON - 1667), Qt::LeftButton);
            EXPECT_EQ(CString("Typed name"), project->ProjectName);
            EXPECT_DOUBLE_EQ(project->LunghezzaMM, 777.0);
        });
}

TEST_F(WizardPages, GeneralPageShowsInchesAndStoresMillimetres)
{
    ASSERT_TRUE(OpenWizard());
    CDialUnitaMisura unit;
    unit.SetUnitCode(CDialUnitaMisura::kInches);
    // The global helper points to the local unit for the length of the test. The old pointer has
    // to be put back before the unit goes out of scope, or the global would be left dangling.
    CDialUnitaMisura* saved = g_pUnitHelper;
    g_pUnitHelper = &unit;
    // 1016 mm / 25.4 gives the 40.00 inches expected in the edit, and the 20 typed below comes
    // back as 20 * 25.4 = 508 mm.
    project->LunghezzaMM = 1016.0;
    Run(
        [&]
        {
            auto* gen = PageAs<CProgettoPageGen>(0);
            // Only the first five characters are compared, so whatever follows the number in the
            // edit does not matter.
            EXPECT_EQ(gen->GetLengthEdit()->text().toStdString().substr(0, 5), "40.00");
            gen->GetLengthEdit()->setText("20");
            // Taken after the text was changed, so that the comparison covers StoreValues alone.
            const int modified = project->Modified;
            gen->StoreValues();
            EXPECT_DOUBLE_EQ(project->LunghezzaMM, 508.0);
            // Only the name and description count as a change.
            EXPECT_EQ(project->Modified, modified);
        });
    g_pUnitHelper = saved;
}

TEST_F(WizardPages, TakenNameAsksBeforeOverwritingAndNoStays)
{
    ASSERT_TRUE(OpenWizard());
    // A folder with a Settings.ini in the archive is enough to make the name "Other" count as
    // taken. The reply to the question is set before Run, since the message comes up during the
    // press on Next.
    fs::create_directories(dir.file("archive/Other"));
    std::ofstream(dir.file("archive/Other/Settings.ini")) << "[Gen]\n";
    answer = IDNO;
    Run(
        [&]
        {
            Page(0)->GetDlgItemAs<QLineEdit>(CProgettoPageGen::IDC_NAME)->setText("Other");
            sheet->PressButton(PSBTN_NEXT);
            EXPECT_EQ(sheet->GetActiveIndex(), 0);
            // After No the wizard stays on page one and the typed name is kept, so the user can
            // edit it instead of starting again.
            EXPECT_EQ(Page(0)->GetDlgItemAs<QLineEdit>(CProgettoPageGen::IDC_NAME)->text(), "Other");
        });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], LoadResString(64074).GetString());
}

TEST_F(WizardPages, ApproximateNotesShowOnlyOnTheFirstVisitOfANewProject)
{
    ASSERT_TRUE(OpenWizard());
    // Set before Run, because the page decides on its notes when it is shown.
    project->NewProject = 1;
    Run(
        [&]
        {
            QWidget* note = Page(0)->GetDlgItem(CProgettoPageGen::IDC_WIDTH_NOTE);
            EXPECT_TRUE(note->isVisible());
            sheet->PressButton(PSBTN_NEXT);
            // Both moves are asserted: if the page had not really been left and entered again, the
            // last check would not be about a second visit.
            ASSERT_EQ(sheet->GetActiveIndex(), CPageState::kImages);
            sheet->PressButton(PSBTN_BACK);
            ASSERT_EQ(sheet->GetActiveIndex(), 0);
            EXPECT_FALSE(note->isVisible());
        });
}

// A picture keeps its aspect ratio inside the preview, over white.
TEST_F(WizardPages, PicturePreviewFitsWideAndTallPictures)
{
    ASSERT_TRUE(OpenWizard());
    struct Row
    {
        QSize picture;
        bool fillsWidth;
    };
    // Both pictures have sides of 8 to 1, far from the shape of the preview, so just one direction
    // can be filled.
    const Row rows[] = {{{400, 50}, true}, {{50, 400}, false}};
    Run(
        [&]
        {
            sheet->SetActivePage(CPageState::kImages);
            auto* page = PageAs<CProgettoPageImages>(CPageState::kImages);
            for (const Row& r : rows)
            {
                QImage picture(r.picture, QImage::Format_RGB32);
                picture.fill(Qt::black);
                const std::string path = dir.file("picture.png");
                ASSERT_TRUE(picture.save(QString::fromStdString(path)));
                CPicturePreviewFrame* preview = page->GetPreview(true);
                // Called before each load, so that both rows start from the same state and the
                // second does not rest on the first.
                preview->MakePreviewBitmap();
                ASSERT_TRUE(page->LoadPreview(path.c_str(), preview));
                const QImage& b = preview->Bitmap();
                // Two corners tell which way the picture was fitted. The wide one starts at the
                // top left and reaches the last column, so the top right corner is black and the
                // bottom left one stays white; for the tall one it is the other way round.
                const bool lastColumnBlack = b.pixelColor(b.width() - 1, 0) == QColor(Qt::black);
                const bool lastRowBlack = b.pixelColor(0, b.height() - 1) == QColor(Qt::black);
                EXPECT_EQ(lastColumnBlack, r.fillsWidth);
                EXPECT_EQ(lastRowBlack, !r.fillsWidth);
            }
            // A file that does not exist is answered with false.
            EXPECT_FALSE(page->LoadPreview(dir.file("missing.png").c_str(), page->GetPreview(true)));
        });
}

TEST_F(WizardPages, DeletingThePictureNeedsNoQuestionAndMarksThePage)
{
    ASSERT_TRUE(OpenWizard());
    // The work folder is read after OpenWizard, which sets up the project. The file name is
    // appended directly, so the folder has to end with a separator.
    const std::string side = std::string(g_strProjectWorkFolder.GetString()) + "SideView.gif";
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    {
        // The inner block closes the file before the wizard runs, so the whole picture is on disk
        // when the page looks for it.
        QFile out(QString::fromStdString(side));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_TRUE(WriteGif(picture, out));
    }
    Run(
        [&]
        {
            sheet->SetActivePage(CPageState::kImages);
            // SetActivePage alone is not relied on to update the project's record of the active
            // page, so it is set by hand.
            project->PageState.ActivePage = CPageState::kImages;
            auto* page = PageAs<CProgettoPageImages>(CPageState::kImages);
            EXPECT_TRUE(page->GetDlgItem(CProgettoPageImages::IDC_DELETE_SIDE)->isEnabled());
            // Cleared just before the click, so the 1 checked below can come only from the
            // deletion.
            project->PageState.PicturesChanged = 0;
            QTest::mouseClick(page->GetDlgItemAs<QPushButton>(CProgettoPageImages::IDC_DELETE_SIDE),
                              Qt::LeftButton);
            // The file goes at once, not when the project is saved. The button then turns itself
            // off, as there is nothing left to delete.
            EXPECT_FALSE(fs::exists(side));
            EXPECT_TRUE(page->IsModified());
            EXPECT_EQ(project->PageState.PicturesChanged, 1);
            EXPECT_FALSE(page->GetDlgItem(CProgettoPageImages::IDC_DELETE_SIDE)->isEnabled());
        });
    EXPECT_TRUE(messages.empty());
}

TEST_F(WizardPages, ImportBothFromAFileThatIsNoTemplate)
{
    ASSERT_TRUE(OpenWizard());
    const std::string notTemplate = dir.file("plain.hln");
    {
        // The file is a drawing saved in the proper way but without any curves, so it is its
        // content that gets refused and not its format.
        CCadDrawing d;
        d.SetCurves("", std::make_unique<CGVKCurves>());
        ASSERT_TRUE(d.SaveFile(notTemplate.c_str(), FALSE));
    }
    SetFileChooserHandler(
        [&](CString* path, const CString&)
        {
            *path = notTemplate.c_str();
            return true;
        });
    Run(
        [&]
        {
            NextUntil(CPageState::kOutlines);
            ASSERT_EQ(sheet->GetActiveIndex(), CPageState::kOutlines);
            // Messages from the way to page 3 are dropped, so that the count after Run covers the
            // import alone.
            messages.clear();
            auto* page = PageAs<CProgettoPageOutlines>(CPageState::kOutlines);
            page->OnImportBoth();
            // The page counts as modified even though the file was turned down. A file that cannot
            // be read at all leaves the page unmodified, as ImportOfBadOutlineFilesChangesNothing
            // checks.
            EXPECT_TRUE(page->IsModified());
        });
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("is not a right outline template"), std::string::npos);
}

TEST_F(WizardPages, ExportedOutlinesKeepTheFormerLines)
{
    ASSERT_TRUE(OpenWizard());
    const std::string out = dir.file("exported.hln");
    SetSaveFileChooserHandler(
        [&](CString* path, const CString&)
        {
            *path = out.c_str();
            return true;
        });
    Run(
        [&]
        {
            // Page 4 is visited first so that the formers exist; page 3, which has the export, is
            // then reached by going back.
            NextUntil(CPageState::kFormers);
            ASSERT_EQ(sheet->GetActiveIndex(), CPageState::kFormers);
            sheet->PressButton(PSBTN_BACK);
            ASSERT_EQ(sheet->GetActiveIndex(), CPageState::kOutlines);
            // Writes the former lines into the outline drawing right before the export, so the
            // test does not rest on what the page moves have left there.
            project->Formers.UpdateFormerLines();
            PageAs<CProgettoPageOutlines>(CPageState::kOutlines)->OnExport();
        });
    CCadDrawing back;
    ASSERT_TRUE(back.LoadFile(out.c_str(), TRUE, 0));
    // The layer number is looked up in the drawing loaded back, because objects refer to layers by
    // index and that index belongs to the drawing's own table. A negative result means there is no
    // such layer.
    const int formersLayer = back.curves->GetLayers()->FindByName("FORMERS");
    ASSERT_GE(formersLayer, 0);
    int lines = 0;
    for (CCadObject* o : *back.curves)
        lines += o->layer == formersLayer;
    EXPECT_GT(lines, 0);
}

TEST_F(WizardPages, FormersListTextsInMillimetresAndInches)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            NextUntil(CPageState::kFormers);
            ASSERT_EQ(sheet->GetActiveIndex(), CPageState::kFormers);
            auto* page = PageAs<CProgettoPageOrdinate>(CPageState::kFormers);
            COrdinata& f = *project->Formers.GetAt(0);
            // Fixed values are put straight into the former so that the texts are known. The list
            // shows the full width, twice the half width: 127 gives "254 x 127 mm".
            f.PosPerc = 0.1;
            f.PosMM = 100.0;
            f.HalfWidthMM = 127.0;
            f.HeightMM = 127.0;
            page->FillFormersList();
            QTreeWidgetItem* row = page->GetList()->topLevelItem(0);
            EXPECT_EQ(row->text(0), "#1");
            EXPECT_EQ(row->text(1), "100 mm");
            EXPECT_EQ(row->text(2), "254 x 127 mm");
            CDialUnitaMisura unit;
            unit.SetUnitCode(CDialUnitaMisura::kInches);
            unit.SaveUnit();
            // The selection of the first row recomputed the former: its values again.
            f.PosMM = 100.0;
            // With 25.4 mm to the inch, 100 mm reads 3.94, the full width of 254 mm reads 10.00
            // and the height of 127 mm reads 5.00.
            f.HalfWidthMM = 127.0;
            f.HeightMM = 127.0;
            page->FillFormersList();
            // The row is fetched again because a refill may replace the items, and the earlier
            // pointer would then be stale.
            row = page->GetList()->topLevelItem(0);
            EXPECT_EQ(row->text(1), "3.94 in");
            EXPECT_EQ(row->text(2), "10.00 x 5.00 in");
            // The stored unit is put back to millimetres, since it is shared with whatever reads
            // it after this test.
            unit.SetUnitCode(CDialUnitaMisura::kMillimetres);
            unit.SaveUnit();
            EXPECT_EQ(page->GetList()->topLevelItemCount(), project->Formers.GetSize());
            EXPECT_EQ(page->GetSelectedRow(), 0);
        });
}

TEST_F(WizardPages, FewerThanTwoFormersAreRefused)
{
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            NextUntil(CPageState::kFormers);
            ASSERT_EQ(sheet->GetActiveIndex(), CPageState::kFormers);
            // Formers are removed from the end, so the index of those that stay does not change.
            // One is left: the largest number that still has to be refused.
            while (project->Formers.GetSize() > 1)
                project->Formers.RemoveAt(project->Formers.GetSize() - 1);
            messages.clear();
            sheet->PressButton(PSBTN_NEXT);
            EXPECT_EQ(sheet->GetActiveIndex(), CPageState::kFormers);
        });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], LoadResString(64112).GetString());
}

TEST_F(WizardPages, CancelledResetStillMarksThePageAndBackClearsTheLines)
{
    ASSERT_TRUE(OpenWizard());
    // Stands in for the dialog and answers as if the user had cancelled it.
    CProgetto::SetInitialFormersDialog([](CProgetto&) { return static_cast<INT_PTR>(IDCANCEL); });
    Run(
        [&]
        {
            NextUntil(CPageState::kFormers);
            ASSERT_EQ(sheet->GetActiveIndex(), CPageState::kFormers);
            auto* page = PageAs<CProgettoPageOrdinate>(CPageState::kFormers);
            const int before = project->Formers.GetSize();
            // Cleared so that the 1 checked below can come only from OnResetFormers.
            project->Modified = 0;
            page->OnResetFormers();
            // Cancelling keeps the formers, yet both the page and the project end up marked as
            // changed. The count is the only thing compared here, not the formers themselves.
            EXPECT_EQ(project->Formers.GetSize(), before);
            EXPECT_TRUE(page->IsModified());
            EXPECT_EQ(project->Modified, 1);
            sheet->PressButton(PSBTN_BACK);
            EXPECT_EQ(sheet->GetActiveIndex(), CPageState::kOutlines);
        });
    CGVKCurves& c = *project->GetOutlineDrawing()->curves;
    const int formersLayer = c.GetLayers()->FindByName("FORMERS");
    int lines = 0;
    for (CCadObject* o : c)
        lines += o->layer == formersLayer;
    // Page 3 writes its own former lines again when it shows.
    EXPECT_EQ(lines > 0, project->Formers.GetSize() > 0);
    // The handler is static and would stay in force for later tests, so it is taken out again.
    CProgetto::SetInitialFormersDialog({});
}

TEST_F(WizardPages, FinishSavesOrAsksBeforeLeavingUnsaved)
{
    struct Row
    {
        const char* name;
        int answer;
        bool ends;
    };
    // The column "ends" says whether Run has to return ID_WIZFINISH. With a name the project is
    // finished straight away; without one the reply decides, Yes leaving the wizard and No keeping
    // it open.
    const Row rows[] = {{"box_marked", IDOK, true}, {"", IDYES, true}, {"", IDNO, false}};
    for (const Row& r : rows)
    {
        // A round may save into these folders, so they are removed before the next one opens the
        // box project.
        fs::remove_all(dir.file("archive"));
        fs::remove_all(dir.file("work"));
        ASSERT_TRUE(OpenWizard());
        answer = r.answer;
        messages.clear();
        project->ExpertMode = 1;
        INT_PTR result = 0;
        result = Run(
            [&]
            {
                NextUntil(CPageState::kLast);
                ASSERT_EQ(sheet->GetActiveIndex(), CPageState::kLast);
                // The name is set on the project once the last page is reached. Clearing it on
                // page one would stop the wizard there, as EmptyNameStopsEveryForwardMoveOnPageOne
                // shows.
                project->ProjectName = r.name;
                sheet->PressButton(PSBTN_FINISH);
            });
        EXPECT_EQ(result == ID_WIZFINISH, r.ends) << r.name << r.answer;
        if (!*r.name)
        {
            // The question is searched for among all messages, because others may have come up on
            // the way through the pages.
            EXPECT_NE(std::find(messages.begin(), messages.end(), LoadResString(64620).GetString()),
                      messages.end());
        }
        // The sheet works on the project it was opened with, so it is destroyed before the
        // project.
        sheet.reset();
        project.reset();
    }
}

// What the pages offer while no editor or 3D dialog is installed.
TEST_F(WizardPages, ButtonsOfMissingEditorsStayDisabled)
{
    // The editors and the 3D dialog are taken out before the wizard opens, so the pages find none
    // of them from the start.
    ShapeEditorDialogs() = {};
    CProgetto::SetPreviewDialog({});
    ASSERT_TRUE(OpenWizard());
    Run(
        [&]
        {
            NextUntil(CPageState::kFormers);
            EXPECT_FALSE(
                Page(CPageState::kFormers)->GetDlgItem(CProgettoPageOrdinate::IDC_EDIT)->isEnabled());
            EXPECT_FALSE(Page(CPageState::kFormers)->GetDlgItem(CProgettoPageOrdinate::IDC_3D)->isEnabled());
            // Page 4 was reached through Next so that formers exist. The other pages are then
            // shown directly, as only the state of their buttons matters.
            sheet->SetActivePage(CPageState::kOutlines);
            EXPECT_FALSE(
                Page(CPageState::kOutlines)->GetDlgItem(CProgettoPageOutlines::IDC_EDIT)->isEnabled());
            sheet->SetActivePage(CPageState::kImages);
            EXPECT_FALSE(
                Page(CPageState::kImages)->GetDlgItem(CProgettoPageImages::IDC_SET_SIDE)->isEnabled());
            sheet->SetActivePage(CPageState::kLast);
            EXPECT_FALSE(Page(CPageState::kLast)->GetDlgItem(CProgettoPageLast::IDC_WEIGHT)->isEnabled());
            EXPECT_FALSE(
                Page(CPageState::kLast)->GetDlgItem(CProgettoPageLast::IDC_VIEW_EXTERNAL)->isEnabled());
        });
}
} // namespace

namespace
{
TEST_F(WizardPages, CrossingSideOutlinesStopTheJumpOnPageThree)
{
    ASSERT_TRUE(OpenWizard());
    project->ExpertMode = 1;
    CGVKCurves* c = project->GetOutlineDrawing()->curves.get();
    VERTEX nose, tail;
    // The points below are offsets from the nose of the upper outline: 40 under it at x + 300, 200
    // over it at x + 400 and 40 under it again at x + 500. The call returns both ends; only the
    // nose is used.
    ASSERT_TRUE(c->GetLayerEndPoints("SIDE_UPPER", &nose, &tail));
    // A lower curve that rises through the upper outline and falls back.
    AddSpline(c, "SIDE_LOWER",
              {{nose.x + 300, nose.y - 40}, {nose.x + 400, nose.y + 200}, {nose.x + 500, nose.y - 40}});
    Run(
        [&]
        {
            // The jump aims at the last page. It has to stop on page 3, where the user can mend
            // the outlines, before the formers are computed from them.
            QTest::mouseClick(Page(0)->GetNavButton(CPageState::kLast), Qt::LeftButton);
            EXPECT_EQ(sheet->GetActiveIndex(), CPageState::kOutlines);
        });
    // Asserted first, because back() on an empty vector is undefined. The last message is the one
    // compared, so earlier ones do no harm.
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("intersecting"), std::string::npos);
}

// Outline files that are not drawings: refused at once, the outlines unchanged.
TEST_F(WizardPages, ImportOfBadOutlineFilesChangesNothing)
{
    ASSERT_TRUE(OpenWizard());
    const std::string garbage = dir.file("garbage.hln");
    std::ofstream(garbage, std::ios::binary) << std::string("\x01\x02not a drawing\xff\xfe", 17);
    const std::string fifo = dir.file("fifo.hln");
    // Opening a named pipe for reading blocks until somebody writes to it. An import that simply
    // opened this path would hang the program, and the test with it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string empty = dir.file("empty.hln");
    // Opening and closing the stream leaves a file of zero bytes.
    std::ofstream(empty).close();
    for (const std::string& file : {garbage, fifo, empty, dir.file("missing.hln")})
    {
        // The handler keeps a reference to the loop's own file name, so it is set anew in each
        // pass.
        SetFileChooserHandler(
            [&](CString* path, const CString&)
            {
                *path = file.c_str();
                return true;
            });
        Run(
            [&]
            {
                NextUntil(CPageState::kOutlines);
                ASSERT_EQ(sheet->GetActiveIndex(), CPageState::kOutlines);
                // Counted after page 3 is reached, so that changes made to the drawing on the way
                // there are not put down to the import.
                const int before = project->GetOutlineDrawing()->curves->GetSize();
                auto* page = PageAs<CProgettoPageOutlines>(CPageState::kOutlines);
                page->OnImportSide();
                EXPECT_EQ(project->GetOutlineDrawing()->curves->GetSize(), before) << file;
                EXPECT_FALSE(page->IsModified()) << file;
            });
        // Each file meets a newly opened box project: sheet first, then the project it uses, then
        // the folders, so that nothing of one pass reaches the next.
        sheet.reset();
        project.reset();
        fs::remove_all(dir.file("archive"));
        fs::remove_all(dir.file("work"));
        ASSERT_TRUE(OpenWizard());
    }
}

TEST_F(WizardPages, PicturesThatCannotBeReadLeaveTheirPreviewEmpty)
{
    ASSERT_TRUE(OpenWizard());
    const std::string truncated = dir.file("cut.png");
    {
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        picture.save(QString::fromStdString(truncated));
        // A PNG starts with an 8-byte signature and a header chunk that ends at byte 33. Cut at 30
        // bytes, the file can still be recognised as a PNG, but its header is incomplete.
        fs::resize_file(truncated, 30);
    }
    // A header that claims 60 000 x 60 000 pixels.
    const std::string huge = dir.file("huge.bmp");
    {
        // 54 bytes are the 14 of the BMP file header and the 40 of the info header, with no pixels
        // after them. Fields not set below stay zero.
        std::string bmp(54, '\0');
        bmp[0] = 'B';
        bmp[1] = 'M';
        // Writes a 32-bit value with its lowest byte first, as BMP needs it on any machine: 60000
        // is 0xEA60 and becomes 60 EA 00 00.
        auto put = [&](int at, std::uint32_t v)
        {
            for (int k = 0; k < 4; ++k)
                bmp[static_cast<size_t>(at + k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
        };
        // File size, offset of the pixels and size of the info header, then width and height; one
        // plane and 24 bits per pixel follow. The pixels would need 60000 * 3 * 60000 bytes, about
        // 10.8 GB, so the reader has to give up on the header's claim alone.
        put(2, 54);
        put(10, 54);
        put(14, 40);
        put(18, 60000);
        put(22, 60000);
        bmp[26] = 1;
        bmp[28] = 24;
        std::ofstream(huge, std::ios::binary) << bmp;
    }
    Run(
        [&]
        {
            sheet->SetActivePage(CPageState::kImages);
            auto* page = PageAs<CProgettoPageImages>(CPageState::kImages);
            for (const std::string& file : {truncated, huge})
            {
                CPicturePreviewFrame* preview = page->GetPreview(false);
                preview->MakePreviewBitmap();
                EXPECT_FALSE(page->LoadPreview(file.c_str(), preview)) << file;
                // Besides returning false, the load has to leave the frame switched off, so it
                // does not show something half read.
                EXPECT_FALSE(preview->m_bShow) << file;
            }
        });
    // Unreadable pictures are passed over silently, without a message box.
    EXPECT_TRUE(messages.empty());
}

// A new project without pictures: the dimensions typed on the General page are the ones the
// outlines and the formers start from, and the former shapes on the Formers page stand in a
// row above the outlines (the larger ones lifted over their neighbours), not in a staircase.
class NewProjectPages : public WizardPages
{
protected:
    // Sets the global folders first, then builds the project and the sheet on it. Both paths get a
    // trailing slash because file names are appended directly. On false the project exists but the
    // sheet does not, so callers have to assert the result before Run. It can be called again once
    // sheet and project are reset.
    bool OpenNewProject()
    {
        fs::create_directories(dir.file("archive"));
        fs::create_directories(dir.file("work"));
        g_strProjectWorkFolder = (dir.file("work") + "/").c_str();
        g_strUserDataFolder = g_strProjectWorkFolder;
        project = std::make_unique<CProgetto>(CString((dir.file("archive") + "/").c_str()), CString(""), 1);
        if (!project->NewProject || !project->GetOutlineDrawing())
            return false;
        sheet = std::make_unique<CProgettoSheet>(*project);
        sheet->AddWizardPages();
        return true;
    }
    // The height of the united extents of two outline layers.
    double LayersHeight(const char* a, const char* b) const
    {
        const CGVKCurves& c = *project->GetOutlineDrawing()->curves;
        // The start values lie beyond any real extent, so the first object replaces both. Extents
        // of -10 to 80 and -70 to 5 unite to 80 - (-70) = 150. With no live object the result is
        // hugely negative and fails the caller's comparison.
        double top = -1e300, bottom = 1e300;
        for (const char* layer : {a, b})
            for (CCadObject* o : LiveOn(c, layer))
            {
                CRectD e;
                o->GetExtents(&e);
                top = std::max(top, e.top);
                bottom = std::min(bottom, e.bottom);
            }
        return top - bottom;
    }
};

TEST_F(NewProjectPages, TypedDimensionsReachTheOutlinesAndTheFormersStandInARow)
{
    struct Case
    {
        double length, height, width;
    };
    // Length, height and width in millimetres, from a small slim fuselage to a large one, so that
    // sizes fixed somewhere in the code would fail in at least one case.
    for (const Case& c : {Case{1000, 150, 100}, Case{600, 150, 100}, Case{1500, 220, 120}, Case{400, 60, 45}})
    {
        SCOPED_TRACE(testing::Message() << c.length << " x " << c.height << " x " << c.width);
        ASSERT_TRUE(OpenNewProject());
        CProgetto::SetInitialFormersDialog(
            [](CProgetto& p)
            {
                // Replaces the dialog's choices with a fixed call that makes ten formers, the
                // number both counts below rely on.
                p.Formers.CreateInitialFormers(10, 20, 20, 0);
                return IDOK;
            });
        Run(
            [&]
            {
                auto* gen = PageAs<CProgettoPageGen>(0);
                gen->GetDlgItemAs<QLineEdit>(CProgettoPageGen::IDC_NAME)->setText("Typed fuselage");
                gen->GetLengthEdit()->SetValue(c.length);
                gen->GetHeightEdit()->SetValue(c.height);
                gen->GetWidthEdit()->SetValue(c.width);
                // The walk from page one carries the typed values into the project and from there
                // into the outlines measured next.
                NextUntil(CPageState::kOutlines);
                ASSERT_EQ(sheet->GetActiveIndex(), CPageState::kOutlines);
                // The pictures are for looking at, so a failed save is not checked. The first case
                // gives names such as wizard_new_1000_outlines.png.
                const std::string shot =
                    ArtifactsFolder() + "wizard_new_" + std::to_string(int(c.length)) + "_";
                sheet->grab().save(QString::fromStdString(shot + "outlines.png"));
                CGVKCurves& curves = *project->GetOutlineDrawing()->curves;
                VERTEX nose, tail, topNose, topTail;
                ASSERT_TRUE(curves.GetLayerEndPoints(kLayerSideUpper, &nose, &tail));
                ASSERT_TRUE(curves.GetLayerEndPoints(kLayerTopRight, &topNose, &topTail));
                // The length is measured in the side view and in the top view, since each has
                // outlines of its own. Height comes from the side layers and width from the top
                // ones, all within half a millimetre.
                EXPECT_NEAR(tail.x - nose.x, c.length, 0.5);
                EXPECT_NEAR(topTail.x - topNose.x, c.length, 0.5);
                EXPECT_NEAR(LayersHeight(kLayerSideUpper, kLayerSideLower), c.height, 0.5);
                EXPECT_NEAR(LayersHeight(kLayerTopRight, kLayerTopLeft), c.width, 0.5);

                NextUntil(CPageState::kFormers);
                ASSERT_EQ(sheet->GetActiveIndex(), CPageState::kFormers);
                ASSERT_EQ(project->Formers.GetSize(), 10);
                sheet->grab().save(QString::fromStdString(shot + "formers.png"));
                double widest = 0, tallest = 0;
                for (int i = 0; i < project->Formers.GetSize(); ++i)
                {
                    const COrdinata& f = *project->Formers.GetAt(i);
                    EXPECT_LE(2 * f.HalfWidthMM, c.width + 0.5) << i;
                    EXPECT_LE(f.HeightMM, c.height + 0.5) << i;
                    widest = std::max(widest, 2 * f.HalfWidthMM);
                    tallest = std::max(tallest, f.HeightMM);
                }
                // The upper limits alone would also pass for formers that are far too small. So
                // the largest ones have to come close to the typed size: for a height of 150, at
                // least one must be taller than 135.
                EXPECT_GT(widest, 0.9 * c.width);
                EXPECT_GT(tallest, 0.9 * c.height);
                // The shape copies of the page's drawing: their lowest and highest bottoms lie
                // at most two shape heights apart.
                double low = 1e300, high = -1e300;
                int shapes = 0;
                for (CCadObject* o : LiveOn(curves, kLayerFormers))
                    for (int i = 0; i < project->Formers.GetSize(); ++i)
                    {
                        const COrdinata& f = *project->Formers.GetAt(i);
                        // An object is matched to its former by the Id in links[1]. The type has
                        // to agree with the former's shape as well, which leaves out other kinds
                        // of objects on the layer that carry the same Id.
                        if (o->links[1] != f.Id || o->GetType() != f.Shape.GetType())
                            continue;
                        CRectD e;
                        o->GetExtents(&e);
                        // Flat objects of the same former are skipped: for a former 150 high,
                        // anything under 75 is not taken for its shape.
                        if (e.top - e.bottom < 0.5 * f.HeightMM)
                            continue;
                        ++shapes;
                        low = std::min(low, e.bottom);
                        high = std::max(high, e.bottom);
                    }
                EXPECT_EQ(shapes, 10);
                // With a height of 150 and a tallest former of 150 the bottoms may differ by 300 +
                // 30 = 330. Ten shapes stacked as a staircase, each one shape height above the
                // last, would spread over 9 * 150 = 1350.
                EXPECT_LE(high - low, 2 * tallest + 0.2 * c.height);
            });
        sheet.reset();
        project.reset();
    }
    // Checked after all the cases, so one message in any of them fails the test.
    EXPECT_TRUE(messages.empty());
}
} // namespace
