// The CAM project window: the job dialog, the frame and its panes, the view's zoom and
// scroll, the toolpath tree with its undo steps and menu, and a picture of it all.
#include "CamProjectFixture.h"
#include "TempDir.h"
#include "cadeditor/CadViewHooks.h"
#include "cadeditor/ViewCam_EditPanel.h"
#include "camview/CamDocTemplate.h"
#include "camview/ChildFrameCam.h"
#include "camview/DialNewCamDoc.h"
#include "camview/ViewCam.h"
#include "camview/ViewCam_Tree.h"
#include "controls/BalloonTip.h"
#include "controls/SavedSplitterWnd.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadObject.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace camfixture;

namespace
{
// Base of the window tests. Constructor and destructor bracket each test with default document and
// frame seams, a message box handler and a copy of the global options, so a test may change these
// freely. The tree seams are not covered here.
class CamWindowTest : public ::testing::Test
{
protected:
    CamWindowTest()
    {
        // The options are one global that the tests and the job dialog write to. The copy is taken
        // before anything else runs, and the destructor puts it back.
        saved = g_Opzioni;
        CamDocumentSeams() = CCamDocumentSeams();
        CamFrameSeams() = CCamFrameSeams();
        // Message boxes are answered at once with IDNO, so none waits for a click, and their text
        // is kept for the test to look at. The lambda holds this, which is why the destructor has
        // to take the handler out again.
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return IDNO;
            });
    }
    ~CamWindowTest() override
    {
        // The window goes first, while the handler and the seams are still in place. A box raised
        // during closing still finds a live fixture to answer it.
        area.reset();
        SetMessageBoxHandler({});
        CamDocumentSeams() = CCamDocumentSeams();
        CamFrameSeams() = CCamFrameSeams();
        g_Opzioni = saved;
    }
    // The project in a frame of an MDI area of 1000 x 700.
    CChildFrameCam* Show(std::unique_ptr<CDocCam> doc)
    {
        // The area owns the frame once it is added, so the returned pointer is good until the area
        // is destroyed. The document moves into the frame, which leaves the caller's doc pointer
        // empty.
        area = std::make_unique<QMdiArea>();
        area->resize(1000, 700);
        area->show();
        auto* frame = new CChildFrameCam(std::move(doc));
        // ASSERT_TRUE would return without a value, which does not compile in a function that
        // returns a pointer, so the check is an EXPECT.
        EXPECT_TRUE(frame->OnCreateClient());
        area->addSubWindow(frame);
        frame->showMaximized();
        // The queued show and layout events must run first, so that the initial update meets a
        // view with its final size. The zoom to the extents is still pending after this function;
        // the first OnTimer does it.
        QApplication::processEvents();
        frame->GetView()->OnInitialUpdate();
        return frame;
    }
    COpzioni saved;
    std::vector<std::string> messages;
    std::unique_ptr<QMdiArea> area;
};

// ---- dialog 504 ----

struct SpotCase
{
    QPoint offset;
    int spot;
};

TEST_F(CamWindowTest, OriginSpotsPickTheNearestWithinSixPixels)
{
    // The limit lies between 5 and 6 pixels along an axis: (5, 0) still hits and (6, 0) gives -1
    // for no spot. (3, 3) hits although 3 + 3 = 6, so the offsets are not simply added; its
    // straight distance is about 4.24.
    const std::vector<SpotCase> cases = {{{0, 0}, 0}, {{3, 3}, 0}, {{5, 0}, 0}, {{6, 0}, -1}, {{0, -5}, 0}};
    for (const SpotCase& c : cases)
        EXPECT_EQ(CNewCamOriginPicture::SpotAt(CNewCamOriginPicture::SpotPosition(0) + c.offset), c.spot)
            << c.offset.x() << "," << c.offset.y();
    // The centre of a spot has to give back its own index, so no neighbour may win there. Eighteen
    // is three X places by three Y places on two faces, which agrees with spot 17 reading back as
    // 2, 2 and 1 in the dialog test.
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(CNewCamOriginPicture::SpotAt(CNewCamOriginPicture::SpotPosition(i)), i);
}

TEST_F(CamWindowTest, JobDialogConvertsUnitsAndKeepsItsValues)
{
    TempDir dir;
    // The units file and the program INI of the test's own folder.
    struct DataFolder
    {
        // The old path is copied as the object is created, before the assignment below changes the
        // global. The destructor restores it even when an ASSERT leaves the test early, and runs
        // before the temporary folder goes because data is declared after dir.
        CString saved = g_strUserDataFolder;
        ~DataFolder() { g_strUserDataFolder = saved; }
    } data;
    g_strUserDataFolder = dir.path().c_str();
    // The file has to exist before the dialog is built. Its two lines become the two entries of
    // the unit box, and the third value is the factor: 25.4 comes back below as the job's
    // unitFactor.
    WriteWholeFile(dir.file("Hollam.uni"), "\"millimeter\",\"mm\",1.0,1\n\"inch\",\"in\",25.4,1\n");
    CDialNewCamDoc dialog;
    bool ran = false;
    // DoModal blocks until the dialog closes, so the steps are queued beforehand and run inside
    // its event loop.
    QTimer::singleShot(
        0, &dialog,
        [&]
        {
            auto* unit = dialog.GetDlgItemAs<QComboBox>(CDialNewCamDoc::IDC_UNIT);
            auto* width = dialog.GetDlgItemAs<QLineEdit>(CDialNewCamDoc::IDC_WIDTH);
            ASSERT_NE(unit, nullptr);
            ASSERT_EQ(unit->count(), 2);
            EXPECT_EQ(width->text(), "300.000");
            EXPECT_EQ(dialog.GetDlgItemAs<QLineEdit>(CDialNewCamDoc::IDC_TOLERANCE)->text(), "0.01000");
            unit->setCurrentIndex(1);
            // 300 / 25.4 = 11.81102, shown with three decimals.
            EXPECT_EQ(width->text(), "11.811");
            // The same unit again converts nothing.
            dialog.OnUnitChanged(1);
            EXPECT_EQ(width->text(), "11.811");
            unit->setCurrentIndex(0);
            // Even from the rounded text the way back fits: 11.811 x 25.4 = 299.9994, which shows
            // as 300.0. The converted text has one decimal here, while the starting text had
            // three.
            EXPECT_EQ(width->text(), "300.0");
            // The job is accepted in inches, so the width read after the dialog is 11.811 and not
            // 300.
            unit->setCurrentIndex(1);
            // Spot 17: right, back, top face.
            auto* picture = dialog.findChild<CNewCamOriginPicture*>();
            QTest::mouseClick(picture, Qt::LeftButton, {}, CNewCamOriginPicture::SpotPosition(17));
            dialog.grab().save(QString::fromStdString(ArtifactsFolder() + "cam_job_dialog.png"));
            // Text that is no number must stop OK: a message is recorded and the dialog stays
            // open. The second click, with 0.5 in the field, is the one that closes it.
            dialog.GetDlgItemAs<QLineEdit>(CDialNewCamDoc::IDC_THICKNESS)->setText("abc");
            QTest::mouseClick(dialog.GetDlgItem(IDOK), Qt::LeftButton);
            EXPECT_FALSE(messages.empty());
            EXPECT_TRUE(dialog.isVisible());
            dialog.GetDlgItemAs<QLineEdit>(CDialNewCamDoc::IDC_THICKNESS)->setText("0.5");
            // Set before the last click, because that click ends the dialog. It proves that the
            // steps above ran to their end and were not cut short by an ASSERT, which leaves only
            // the lambda.
            ran = true;
            QTest::mouseClick(dialog.GetDlgItem(IDOK), Qt::LeftButton);
        });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_TRUE(ran);
    const CNewCamJob job = dialog.Job();
    EXPECT_EQ(job.unitName, "inch");
    EXPECT_DOUBLE_EQ(job.unitFactor, 25.4);
    // The job takes the number as the field shows it. The unrounded 300 / 25.4 would be off by
    // about 0.00002, far more than the 1e-9 allowed here.
    EXPECT_NEAR(job.width, 11.811, 1e-9);
    EXPECT_DOUBLE_EQ(job.thickness, 0.5);
    EXPECT_EQ(job.originX, 2);
    EXPECT_EQ(job.originY, 2);
    EXPECT_EQ(job.zOrigin, 1);
    EXPECT_NEAR(g_Opzioni.m_dTollUnits, job.tolerance, 1e-12);
    // A second dialog starts from what the first kept.
    CDialNewCamDoc again;
    // The members are read without DoModal, so the kept values have to be loaded by the
    // constructor already.
    EXPECT_EQ(again.m_strUnit, "inch");
    EXPECT_EQ(again.m_iXOrigin, 2);
    EXPECT_EQ(again.m_iZOrigin, 1);
    EXPECT_DOUBLE_EQ(again.m_dThickness, 0.5);
}

// ---- frame ----

TEST_F(CamWindowTest, FrameHoldsTreeViewAndCommandPane)
{
    std::vector<UINT> shown;
    // The seam must be set before Show, since the frame announces its toolbars while it is being
    // opened. The vectors are compared in order, so the sequence of the ids counts too.
    CamFrameSeams().showToolbars = [&shown](const std::vector<UINT>& t) { shown = t; };
    CamProject p;
    CChildFrameCam* frame = Show(std::move(p.doc));
    ASSERT_TRUE(frame->ArePanesCreated());
    EXPECT_EQ(frame->GetOuterSplitter()->widget(0), frame->GetTree());
    EXPECT_EQ(frame->GetOuterSplitter()->widget(1), frame->GetInnerSplitter());
    EXPECT_EQ(frame->GetInnerSplitter()->widget(0), frame->GetView());
    EXPECT_EQ(frame->GetInnerSplitter()->widget(1), frame->GetPane());
    EXPECT_EQ(frame->GetInnerSplitter()->sizes().value(1), 60);
    EXPECT_EQ(shown, (std::vector<UINT>{469, 131, 130, 134, 135}));
    // Total height and the view's share of it. For 700 the view gets 628 and the pane 60, which
    // leaves 12, three times the 4 passed in. With too little room the view stops at 0 instead of
    // going negative, and the pane keeps its 60.
    const std::vector<std::pair<int, int>> rows = {{700, 628}, {60, 0}, {0, 0}};
    for (const auto& [cy, view] : rows)
        EXPECT_EQ(CChildFrameCam::RowHeights(cy, 4), std::make_pair(view, 60)) << cy;
}

TEST_F(CamWindowTest, TemplateOpensTn2FilesOnlyAndOnce)
{
    TempDir dir;
    {
        // The project lives only in this block, so it is gone before the same file is opened below
        // and the four toolpaths have to come from the disk.
        CamProject p;
        ASSERT_TRUE(p.doc->OnSaveDocument(dir.file("four.tn2").c_str()));
    }
    QMdiArea mdi;
    EXPECT_TRUE(CCamDocTemplate::Matches("a.TN2"));
    EXPECT_FALSE(CCamDocTemplate::Matches("a.tn1"));
    CChildFrameCam* frame = CCamDocTemplate::OpenDocument(&mdi, dir.file("four.tn2").c_str());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetDocument()->GetDrawing()->toolpaths.GetSize(), 4);
    // Opening a path that is already open returns the existing frame, and the area still holds one
    // window.
    EXPECT_EQ(CCamDocTemplate::OpenDocument(&mdi, dir.file("four.tn2").c_str()), frame);
    EXPECT_EQ(mdi.subWindowList().size(), 1);
    WriteWholeFile(dir.file("bad.tn2"), "not a project");
    // Read after the good file was opened, so the comparison covers the failed load alone: it
    // returns null, adds no window and leaves the global tolerance as it was.
    const double toll = g_Opzioni.m_dTollUnits;
    EXPECT_EQ(CCamDocTemplate::OpenDocument(&mdi, dir.file("bad.tn2").c_str()), nullptr);
    EXPECT_EQ(mdi.subWindowList().size(), 1);
    EXPECT_DOUBLE_EQ(g_Opzioni.m_dTollUnits, toll);
    // New project: the job dialog's cancel opens nothing.
    CamDocumentSeams().chooseJob = [](CNewCamJob*) { return false; };
    EXPECT_EQ(CCamDocTemplate::NewDocument(&mdi), nullptr);
    CamDocumentSeams().chooseJob = [](CNewCamJob*) { return true; };
    EXPECT_NE(CCamDocTemplate::NewDocument(&mdi), nullptr);
    EXPECT_EQ(mdi.subWindowList().size(), 2);
}

// ---- view ----

// The fake clock and keys of the view body.
struct FakeViewClock
{
    // Time stands still until a test changes these fields, so waits are exact and need no real
    // delay. The hooks read them through this, so the object must stay alive while they are
    // installed.
    std::int64_t ms = 1000;
    std::time_t seconds = 100000;
    bool shift = false;
    FakeViewClock()
    {
        CCadViewHooks& h = CadViewHooks();
        h.tickMs = [this] { return ms; };
        h.seconds = [this] { return seconds; };
        h.shiftDown = [this] { return shift; };
        h.ctrlDown = [] { return false; };
    }
    // The clock is a local of the test and dies before the fixture closes the window. Resetting
    // the hooks here keeps the view from calling into a dead object during that closing.
    ~FakeViewClock() { ResetCadViewHooks(); }
};

TEST_F(CamWindowTest, ViewZoomsAboutTheCursorAndScrolls)
{
    FakeViewClock clock;
    CamProject p;
    CChildFrameCam* frame = Show(std::move(p.doc));
    CViewCam* view = frame->GetView();
    // The first tick zooms to the extents; a second Zoom Extents without a change does nothing.
    EXPECT_TRUE(view->m_bInitialUpdatePending);
    view->OnTimer(1);
    EXPECT_FALSE(view->m_bInitialUpdatePending);
    EXPECT_TRUE(view->m_bExtentsShown);
    const CRectD fitted = view->GetVisibleWorldRect();
    EXPECT_LE(fitted.left, 0);
    EXPECT_GE(fitted.right, 200);
    const CRectD world = view->m_rcWorld;
    // The extents are already shown, so this call must leave the world rectangle alone.
    view->ZoomExtents();
    EXPECT_EQ(view->m_rcWorld.left, world.left);
    // A wheel notch zooms by 1.5 about the cursor.
    const QPoint at(view->viewport()->width() / 3, view->viewport()->height() / 3);
    double wx, wy;
    // The world point under the cursor is taken before and after the notch and must stay in place.
    // Two pixels of drift are allowed, since scroll bars hold whole numbers; a pixel is 1 /
    // |scaleX| world units wide.
    view->ClientToWorld(at.x(), at.y(), &wx, &wy);
    QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    double x2, y2;
    view->ClientToWorld(at.x(), at.y(), &x2, &y2);
    const double pixel = 1.0 / std::fabs(view->m_mapping.scaleX);
    EXPECT_NEAR(x2, wx, 2 * pixel);
    EXPECT_NEAR(y2, wy, 2 * pixel);
    EXPECT_NEAR(view->GetVisibleWorldRect().Width(), fitted.Width() / 1.5, 0.01 * fitted.Width());
    EXPECT_FALSE(view->m_bExtentsShown);
    // Keys: arrows a line, pages a page, with Shift a zoom step about the cursor.
    QScrollBar* h = view->horizontalScrollBar();
    QScrollBar* v = view->verticalScrollBar();
    struct KeyCase
    {
        Qt::Key key;
        QScrollBar* bar;
        int steps;
        bool page;
    };
    // The start value is read anew for each key because Down and PageDown move the same bar. A
    // step that would pass the end stops at the maximum, hence the min.
    for (const KeyCase& k : std::vector<KeyCase>{
             {Qt::Key_Right, h, 1, false}, {Qt::Key_Down, v, 1, false}, {Qt::Key_PageDown, v, 1, true}})
    {
        const int before = k.bar->value();
        QTest::keyClick(view, k.key);
        const int step = k.page ? k.bar->pageStep() : k.bar->singleStep();
        EXPECT_EQ(k.bar->value(), std::min(k.bar->maximum(), before + k.steps * step)) << k.key;
    }
    const double w = view->GetVisibleWorldRect().Width();
    // Shift comes from the hook and not from the key event, which is sent without modifiers.
    // PageUp then zooms in, so the visible width shrinks to w / 1.5.
    clock.shift = true;
    QTest::keyClick(view, Qt::Key_PageUp);
    clock.shift = false;
    EXPECT_NEAR(view->GetVisibleWorldRect().Width(), w / 1.5, 0.01 * w);
    // Zooming out below the window's size enlarges the working area instead.
    view->m_bExtentsShown = FALSE;
    // The extents flag was cleared just above, so this call fits the drawing again rather than
    // returning early. The next steps then start from a known zoom.
    view->ZoomExtents();
    const double before = view->m_rcWorld.Width();
    // Half the scale needs about twice the world width to fill the same window. The check asks for
    // more than 1.5 times, which leaves room for margins.
    view->ZoomBy(0.5, false);
    EXPECT_GT(view->m_rcWorld.Width(), before * 1.5);
    // Past the maximum scroll extent the view goes into big-scale mode; Extents ends it.
    view->m_nMaxScrollSize = 20000;
    // After the halving above, six doublings give 64 / 2 = 32 times the fitted scale, enough to
    // pass the lowered limit. The total size must then stay within 20000 although the zoom went
    // on.
    for (int i = 0; i < 6; ++i)
        view->ZoomBy(2.0, false);
    EXPECT_TRUE(view->m_bVirtualCanvas);
    EXPECT_LE(view->GetTotalSize().cx, 20000);
    view->ZoomExtents();
    EXPECT_FALSE(view->m_bVirtualCanvas);
}

TEST_F(CamWindowTest, ViewTooltipMenuAndUndoTexts)
{
    FakeViewClock clock;
    CamProject p;
    // Taken before the document moves into the frame. Only the owning pointer moves, not the
    // drawing, so the plate stays at the same address.
    CCadObject* plate = p.plate;
    CChildFrameCam* frame = Show(std::move(p.doc));
    CViewCam* view = frame->GetView();
    view->OnTimer(1);
    // The cursor rests on the plate's outline for a second: its label and id.
    CRectD e;
    plate->GetExtents(&e);
    // The middle of the left edge lies on the outline; the centre of the plate would not.
    const QPoint over = view->WorldToClient(e.left, (e.top + e.bottom) / 2);
    view->m_cursor = over;
    view->m_bCursorValid = TRUE;
    // This tick sees the cursor at its new place and starts the wait. The fake seconds have not
    // moved, so no balloon may appear before the next tick, one second later.
    view->OnTimer(1);
    EXPECT_TRUE(view->m_balloonTips.empty());
    clock.seconds += 1;
    view->OnTimer(1);
    ASSERT_EQ(view->m_balloonTips.size(), 1u);
    CString expected;
    expected.Format("%s: Id=%li", plate->GetCamLabel().GetString(), static_cast<long>(plate->id));
    EXPECT_EQ(view->m_balloonTips[0]->m_lines.GetAt(0), expected);
    EXPECT_EQ(view->m_balloonTips[0]->m_nTop, over.y() + 10);
    // A move takes it away; while a command runs none comes.
    view->m_cursor = over + QPoint(1, 0);
    view->OnTimer(1);
    EXPECT_TRUE(view->m_balloonTips.empty());
    view->m_nCommand = 7;
    // Five seconds is well past the one second wait, so it is the running command that holds the
    // balloon back.
    clock.seconds += 5;
    view->OnTimer(1);
    EXPECT_TRUE(view->m_balloonTips.empty());
    view->m_nCommand = 0;
    // Menu 470: the prompt's two options go on top as items 33246 and 33247.
    frame->GetPane()->PrintMessage("Choose [Len<5.0>/Angle]:", FALSE, 1000);
    std::unique_ptr<QMenu> menu = view->BuildContextMenu();
    EXPECT_EQ(menu->objectName(), "470");
    const QList<QAction*> items = menu->actions();
    // Entries up to index 6 are read below: two options, a separator, Enter, Esc, a separator and
    // Properties. The ASSERT stops the test before a shorter list is indexed past its end.
    ASSERT_GT(items.size(), 6);
    EXPECT_EQ(items[0]->text(), "Len<5.0>");
    EXPECT_EQ(items[0]->data().toUInt(), 33246u);
    EXPECT_EQ(items[1]->data().toUInt(), 33247u);
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->text(), "Enter");
    EXPECT_TRUE(items[5]->isSeparator()) << "a separator follows Esc";
    EXPECT_EQ(items[6]->text(), "Properties....");
    EXPECT_FALSE(items[6]->isEnabled()) << "nothing is selected";
    EXPECT_EQ(view->GetPromptKeywords(), (std::vector<CString>{"L", "A"}));
    // The display switches of the shared body: tiling brings the print area with it.
    view->m_bShowPrintArea = view->m_bShowTiling = FALSE;
    // Both switches were turned off first, so finding both on shows that this one command set
    // them.
    ASSERT_TRUE(view->OnCommand(34045));
    EXPECT_TRUE(view->m_bShowTiling);
    EXPECT_TRUE(view->m_bShowPrintArea);
    CCmdUI tiling;
    tiling.id = 34045;
    ASSERT_TRUE(view->OnUpdateCommand(&tiling));
    EXPECT_TRUE(tiling.checked);
    const BOOL tooltip = g_Opzioni.m_bVisualizzaTooltipSuCursore;
    ASSERT_TRUE(view->OnCommand(33818));
    EXPECT_NE(g_Opzioni.m_bVisualizzaTooltipSuCursore, tooltip);
    // Undo and Redo without steps.
    CCmdUI undo;
    undo.id = 33152;
    // The command counts as handled even with nothing to undo; it is only greyed, and its text
    // names no step.
    ASSERT_TRUE(view->OnUpdateCommand(&undo));
    EXPECT_EQ(undo.text, "Undo\tCtrl+Z");
    EXPECT_FALSE(undo.enabled);
}

// The toolpaths generate their curves before they are painted, and bands and rapids show.
TEST_F(CamWindowTest, PaintGeneratesTheToolpathsAndDrawsThem)
{
    CamProject p;
    // Fetched while p still owns the document. The reference stays valid after Show, which moves
    // the owner and not the drawing.
    CCamDrawing& cam = p.cam();
    CChildFrameCam* frame = Show(std::move(p.doc));
    CViewCam* view = frame->GetView();
    QImage without(view->size(), QImage::Format_RGB32);
    view->m_bShowMainToolpath = FALSE;
    view->m_bShowPreDrilling = FALSE;
    view->RenderTo(without);
    EXPECT_GT(Tagged(cam.GetCurves(), cam.toolpaths.GetAt(0)->Id).size() +
                  cam.toolpaths.GetAt(0)->ObjectIds.size(),
              0u);
    view->m_bShowMainToolpath = TRUE;
    view->m_bShowPreDrilling = TRUE;
    QImage with(view->size(), QImage::Format_RGB32);
    view->RenderTo(with);
    // Both images have the same size and the same zoom, so the pixels that differ come from the
    // two display flags. Each differing pixel adds 1.
    int differ = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            differ += with.pixel(x, y) != without.pixel(x, y);
    EXPECT_GT(differ, 500);
    // Bands, rapids and markers of every toolpath, the profile selected.
    g_Opzioni.m_iCam_ApplyThickness_Type = 2;
    g_Opzioni.m_iCam_ShowRapidMoves_Type = 2;
    g_Opzioni.m_iCam_ShowPoints_Type = 2;
    frame->GetTree()->setCurrentItem(frame->GetTree()->topLevelItem(0));
    // From here on nothing is compared: the two pictures are saved for a person to look at.
    frame->grab().save(QString::fromStdString(ArtifactsFolder() + "cam_window_fit.png"));
    view->ZoomAt(3.0, QPoint(view->viewport()->width() / 4, view->viewport()->height() * 2 / 3));
    QApplication::processEvents();
    frame->grab().save(QString::fromStdString(ArtifactsFolder() + "cam_window_zoomed.png"));
}

// ---- tree ----

TEST_F(CamWindowTest, TreeListsToolpathsAndTheObjectsThatExist)
{
    CamProject p;
    const int erased = p.square->id;
    // Erased before Show, because the tree is filled while the window opens.
    p.square->erased = 1;
    CChildFrameCam* frame = Show(std::move(p.doc));
    CViewCam_Tree* tree = frame->GetTree();
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    const char* names[4] = {"Profile", "Pocket", "Groove", "Holes"};
    const int images[4] = {3, 5, 7, 9};
    // Objects that exist, not ids listed: the erased square is left out of the count. The number
    // in an item's text still follows its place in the toolpath.
    const int children[4] = {1, 1, 1, 4};
    for (int i = 0; i < 4; ++i)
    {
        QTreeWidgetItem* root = tree->topLevelItem(i);
        EXPECT_EQ(root->text(0), names[i]);
        EXPECT_EQ(root->data(0, CViewCam_Tree::kImageRole).toInt(), images[i]);
        EXPECT_EQ(root->childCount(), children[i]) << names[i];
    }
    // The erased square leaves a gap: the plate is #1, nothing is #2.
    EXPECT_TRUE(tree->topLevelItem(0)->child(0)->text(0).startsWith("#1 - "));
    EXPECT_NE(tree->topLevelItem(0)->child(0)->data(0, CViewCam_Tree::kDataRole).toInt(), erased);
    EXPECT_TRUE(tree->topLevelItem(3)->child(3)->text(0).startsWith("#4 - "));
}

TEST_F(CamWindowTest, EmptyProjectShowsThePlaceholderAndGreysSelectionCommands)
{
    CamDocumentSeams().chooseJob = [](CNewCamJob*) { return true; };
    auto doc = std::make_unique<CDocCam>();
    ASSERT_TRUE(doc->OnNewDocument());
    CChildFrameCam* frame = Show(std::move(doc));
    CViewCam_Tree* tree = frame->GetTree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Empty Toolpath list...");
    // The placeholder is an item of the tree but no toolpath, so the selection has to come back as
    // -1 and not as index 0.
    EXPECT_EQ(tree->GetSelectedToolpath(TRUE), -1);
    std::unique_ptr<QMenu> menu(tree->BuildToolpathMenu());
    // The commands sit in a submenu held by the menu's first action, so the loop goes through that
    // one.
    for (QAction* a : menu->actions().first()->menu()->actions())
    {
        if (a->data().toUInt() == ID_CAM_TOGGLE_TOOLPATH || a->data().toUInt() == ID_CAM_NEW_PROFILING)
        {
            EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
        }
    }
}

TEST_F(CamWindowTest, DoubleClickTogglesAToolpathAndUndoRestoresIt)
{
    CamProject p;
    CCamDrawing& cam = p.cam();
    CChildFrameCam* frame = Show(std::move(p.doc));
    CViewCam_Tree* tree = frame->GetTree();
    // An object item does nothing.
    QTreeWidgetItem* child = tree->topLevelItem(1)->child(0);
    tree->setCurrentItem(child);
    // An item view takes its mouse events on the viewport, and visualItemRect gives viewport
    // coordinates, so the two fit together.
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(child).center());
    EXPECT_EQ(cam.toolpaths.GetAt(1)->Enabled, 1);
    QTreeWidgetItem* root = tree->topLevelItem(1);
    tree->setCurrentItem(root);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(root).center());
    EXPECT_EQ(cam.toolpaths.GetAt(1)->Enabled, 0);
    // The picture follows the state: the pocket's image goes from 5 when enabled to 4 when
    // disabled, and its object's image to 0.
    EXPECT_EQ(root->data(0, CViewCam_Tree::kImageRole).toInt(), 4);
    EXPECT_EQ(root->child(0)->data(0, CViewCam_Tree::kImageRole).toInt(), 0);
    CString name;
    cam.undo.GetUndoName(&name);
    EXPECT_EQ(name, "Toggle Enable/Disable Toolpath 'Pocket'");
    EXPECT_TRUE(frame->GetDocument()->IsDrawingModified());
    cam.Undo();
    EXPECT_EQ(cam.toolpaths.GetAt(1)->Enabled, 1);
}

TEST_F(CamWindowTest, DragRulesAndReorderingWithUndo)
{
    CamProject p;
    CCamDrawing& cam = p.cam();
    CChildFrameCam* frame = Show(std::move(p.doc));
    CViewCam_Tree* tree = frame->GetTree();
    // Looks the item up again on each call, since the moves below change which item stands at an
    // index. The pointers in the rules table are used before the first move.
    auto root = [tree](int i) { return tree->topLevelItem(i); };
    struct DropCase
    {
        QTreeWidgetItem* dragged;
        QTreeWidgetItem* target;
        bool allowed;
    };
    // A toolpath may go only onto another toolpath. An object may go onto a sibling or onto its
    // own toolpath, but not into a different one, and a missing item is refused.
    const std::vector<DropCase> rules = {
        {root(2), root(0), true},
        {root(2), root(2), false},
        {root(2), root(0)->child(0), false},
        {root(3)->child(0), root(3)->child(2), true},
        {root(3)->child(0), root(3), true},
        {root(3)->child(0), root(1)->child(0), false},
        {root(3)->child(0), root(1), false},
        {nullptr, root(1), false},
    };
    for (size_t i = 0; i < rules.size(); ++i)
        EXPECT_EQ(tree->CanDrop(rules[i].dragged, rules[i].target), rules[i].allowed) << i;
    // Items inside the drilling toolpath: the first onto the third, then the first to the end.
    const std::vector<std::int32_t> ids = cam.toolpaths.GetAt(3)->ObjectIds;
    // With the ids as a b c d, dropping the first onto the third puts it in third place: b c a d.
    // Dropping the new first onto the toolpath itself sends it to the end: c a d b.
    ASSERT_TRUE(tree->MoveItem(root(3)->child(0), root(3)->child(2)));
    EXPECT_EQ(cam.toolpaths.GetAt(3)->ObjectIds, (std::vector<std::int32_t>{ids[1], ids[2], ids[0], ids[3]}));
    ASSERT_TRUE(tree->MoveItem(root(3)->child(0), root(3)));
    EXPECT_EQ(cam.toolpaths.GetAt(3)->ObjectIds, (std::vector<std::int32_t>{ids[2], ids[0], ids[3], ids[1]}));
    // The third toolpath onto the first: 3, 1, 2, 4.
    ASSERT_TRUE(tree->MoveItem(root(2), root(0)));
    const char* order[4] = {"Groove", "Profile", "Pocket", "Holes"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cam.toolpaths.GetAt(i)->Name, order[i]);
    EXPECT_EQ(root(0)->text(0), "Groove");
    CString name;
    cam.undo.GetUndoName(&name);
    EXPECT_EQ(name, "Modifying Toolpath order");
    // A refused move must not leave an undo step. The single Undo below therefore reaches the
    // toolpath move and brings Groove back to index 2.
    EXPECT_FALSE(tree->MoveItem(root(0), root(0)->child(0)));
    cam.Undo();
    EXPECT_EQ(cam.toolpaths.GetAt(0)->Name, "Profile");
    EXPECT_EQ(cam.toolpaths.GetAt(2)->Name, "Groove");
}

TEST_F(CamWindowTest, ToolpathMenuStatesFollowTheSelection)
{
    CamProject p;
    CChildFrameCam* frame = Show(std::move(p.doc));
    CViewCam_Tree* tree = frame->GetTree();
    auto states = [tree]
    {
        // Builds a new menu for the current selection and records the enabled state by command id,
        // going down into submenus. The walk is a std::function so that it can call itself. An id
        // that is not in the menu reads as false.
        std::map<UINT, bool> out;
        std::unique_ptr<QMenu> menu(tree->BuildToolpathMenu());
        std::function<void(QMenu*)> walk = [&](QMenu* m)
        {
            for (QAction* a : m->actions())
                if (a->menu())
                    walk(a->menu());
                else if (!a->isSeparator())
                    out[a->data().toUInt()] = a->isEnabled();
        };
        walk(menu.get());
        return out;
    };
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    EXPECT_FALSE(states()[ID_CAM_TOGGLE_TOOLPATH]);
    tree->setCurrentItem(tree->topLevelItem(0));
    EXPECT_TRUE(states()[ID_CAM_TOGGLE_TOOLPATH]);
    // Modifying needs a selected toolpath.
    EXPECT_TRUE(states()[ID_CAM_MODIFY_TOOLPATH]);
    EXPECT_TRUE(states()[ID_CAM_SORT_INNER_FIRST]);
    CamTreeSeams().hasCommand = [](UINT) { return true; };
    EXPECT_TRUE(states()[ID_CAM_MODIFY_TOOLPATH]);
    tree->setCurrentItem(tree->topLevelItem(2));
    // The same command was enabled for the profile at index 0. For the groove it is greyed while
    // the rapid sort stays available, so the states depend on the kind of toolpath and not just on
    // having one selected.
    EXPECT_FALSE(states()[ID_CAM_SORT_INNER_FIRST]);
    EXPECT_TRUE(states()[ID_CAM_SORT_RAPID]);
    // The fixture resets only the document and frame seams, so this test has to put the tree seams
    // back itself, or the next test would inherit hasCommand.
    CamTreeSeams() = CCamTreeSeams();
}
} // namespace
