// The drawing preview: fitting, zoom, pan, tips, the coordinates row, its menu and the
// hand-off files.
#include "ViewerFixture.h"

#include "platform/ui/StringTable.h"

#include <QMenu>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace
{
// Runs the shared fixture with WithObjects() answering false. The test checks m_bHasObjects first,
// so its later checks cannot pass by accident on a filled drawing.
class EmptyViewerTest : public ViewerTest
{
protected:
    bool WithObjects() const override { return false; }
};

// The mask drops the alpha byte, so only red, green and blue decide. The scan stops at the first
// coloured pixel; an image with no pixels counts as white.
bool AllWhite(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                return false;
    return true;
}
} // namespace

TEST_F(EmptyViewerTest, DrawingWithoutObjectsShowsNothingAndIgnoresTheWheel)
{
    EXPECT_FALSE(m_viewer->m_bHasObjects);
    const CString tip = m_viewer->m_strTip;
    // The handler is called directly, so the test neither waits for the timer nor depends on it
    // running.
    m_viewer->OnTimer(CChildCadViewer::kTipTimer);
    EXPECT_EQ(m_viewer->m_strTip, tip) << "tips rotate only over objects";
    const QSize total = m_viewer->GetTotalSize();
    // 120 is one wheel notch. The handler gets a global position, here a point 50 pixels inside
    // the viewer.
    m_viewer->OnMouseWheel(Qt::NoModifier, 120, m_viewer->mapToGlobal(QPoint(50, 50)));
    EXPECT_EQ(m_viewer->GetTotalSize(), total);
    // The move comes before the painting because coordinates and crosshair follow the pointer;
    // without it a white picture would prove little.
    m_viewer->OnMouseMove(QPoint(100, 100), false, false);
    // No help line, no coordinates, no crosshair: a white picture.
    EXPECT_TRUE(AllWhite(Paint()));
}

TEST_F(ViewerTest, FitLeavesTheTextRowsMargins)
{
    const QSize outer = m_viewer->size();
    // With both text rows on, the height loses 20 pixels; with both off it loses 4 like the width.
    // A 400 x 300 window would give 396 x 280 and then 396 x 296.
    EXPECT_EQ(m_viewer->GetTotalSize(), QSize(outer.width() - 4, outer.height() - 20));
    // These switches are static and so shared by all viewers. ZoomFit() has to run after the
    // change for the total size to take up the freed margin.
    CChildCadViewer::s_bShowHelpLine = 0;
    CChildCadViewer::s_bShowMousePosition = 0;
    m_viewer->ZoomFit();
    EXPECT_EQ(m_viewer->GetTotalSize(), QSize(outer.width() - 4, outer.height() - 4));
    // Put back for the tests that follow. The checks above are EXPECTs, which go on after a
    // failure, so this is reached either way.
    CChildCadViewer::s_bShowHelpLine = 1;
    CChildCadViewer::s_bShowMousePosition = 1;
    EXPECT_TRUE(m_viewer->m_bHasObjects);
    // The whole frame is inside the window.
    for (auto [x, y] : {std::pair{0.0, 0.0}, {100.0, 60.0}})
        EXPECT_TRUE(m_viewer->viewport()->rect().contains(Pixel(x, y))) << x << "," << y;
}

TEST_F(ViewerTest, ZoomLimitsAndFallBack)
{
    struct Case
    {
        int width;
        double factor;
        bool changes;
    };
    // The same height in all cases leaves the width as the one thing that differs between them.
    const int h = m_viewer->GetTotalSize().height() * 3;
    // The limit is met from both sides: 21334 * 1.5 = 32001 is refused and leaves the size alone,
    // while 21333 * 1.5 = 31999.5 is accepted. 2000 is an ordinary zoom to 3000.
    for (const Case& c : {Case{21334, 1.5, false}, Case{21333, 1.5, true}, Case{2000, 1.5, true}})
    {
        // Sets the size outright, so a case does not build on the result of the one before.
        m_viewer->SetScrollSizes(QSize(c.width, h));
        m_viewer->Zoom(c.factor, false);
        const QSize after = m_viewer->GetTotalSize();
        EXPECT_EQ(after.width() != c.width, c.changes) << c.width;
        if (c.changes)
        {
            // The cast cuts the fraction off: 31999.5 must come out as 31999, not 32000.
            EXPECT_EQ(after.width(), static_cast<int>(c.width * c.factor));
        }
    }
    // Zoom Out below the window fits again.
    m_viewer->SetScrollSizes(QSize(m_viewer->width() + 10, m_viewer->height() + 10));
    // Ten pixels over the window is less than one step out, so the result has to be the fitted
    // size with its margins and not the scaled one.
    EXPECT_TRUE(m_viewer->OnCommand(CChildCadViewer::ID_ZOOM_OUT));
    EXPECT_EQ(m_viewer->GetTotalSize(), QSize(m_viewer->width() - 4, m_viewer->height() - 20));
}

TEST_F(ViewerTest, PanMovesFromFivePixels)
{
    // Two steps make the drawing about 2.25 times the fitted size. Without that there would be
    // nothing to scroll and no pan could show.
    m_viewer->Zoom(1.5, false);
    m_viewer->Zoom(1.5, false);
    Paint();
    // Starting away from the edge leaves room to pan both ways.
    m_viewer->SetScrollPosition(100, 100, true);
    struct Case
    {
        int dx;
        bool pans;
    };
    // Both signs are tried because the threshold applies to the distance: 4 pixels stay a click, 5
    // become a pan.
    for (const Case& c : {Case{4, false}, Case{-4, false}, Case{5, true}, Case{-5, true}})
    {
        const QPoint start(150, 150);
        // Read again for each case, since an earlier pan has already moved the view.
        const QPoint before = m_viewer->GetScrollPosition();
        m_viewer->OnLButtonDown(start);
        m_viewer->OnMouseMove(start + QPoint(c.dx, 0), true, false);
        const QPoint after = m_viewer->GetScrollPosition();
        EXPECT_EQ(after != before, c.pans) << c.dx;
        if (c.pans)
        {
            // The drawing follows the pointer, so the scroll position moves against it: dragging 5
            // to the right from position 100 gives 95.
            EXPECT_EQ(after.x(), before.x() - c.dx);
        }
        m_viewer->OnLButtonUp(start + QPoint(c.dx, 0), false);
        // A panned drag is no click: nothing measures.
        EXPECT_EQ(m_viewer->m_nMeasureState, c.pans ? 0 : 1) << c.dx;
        // The 4-pixel cases end as clicks and leave the measuring state at 1. Without the reset
        // that state would leak into the next case.
        m_viewer->ResetInteraction();
    }
}

TEST_F(ViewerTest, TheSixTipsRotate)
{
    EXPECT_TRUE(m_viewer->IsTimerRunning(CChildCadViewer::kTipTimer));
    EXPECT_EQ(m_viewer->TimerInterval(CChildCadViewer::kTipTimer), 3000);
    // The numbers skip 64121, so the tips have to be listed and cannot be counted up from the
    // first.
    const UINT ids[] = {64118, 64119, 64120, 64122, 64123, 64124};
    EXPECT_EQ(m_viewer->m_strTip, "Tip: " + LoadResString(ids[0]));
    // Step 5 reaches the last tip, step 6 wraps to the first (6 % 6 = 0), and step 7 shows that
    // the rotation carries on after the wrap.
    for (int i = 1; i <= 7; ++i)
    {
        m_viewer->OnTimer(CChildCadViewer::kTipTimer);
        EXPECT_EQ(m_viewer->m_strTip, "Tip: " + LoadResString(ids[i % 6])) << i;
    }
    // One command switches both ways: the first call stops the timer and empties the text, the
    // second starts the timer again.
    EXPECT_TRUE(m_viewer->OnCommand(CChildCadViewer::ID_SHOW_TIPS));
    EXPECT_FALSE(m_viewer->IsTimerRunning(CChildCadViewer::kTipTimer));
    EXPECT_TRUE(m_viewer->m_strTip.IsEmpty());
    EXPECT_TRUE(m_viewer->OnCommand(CChildCadViewer::ID_SHOW_TIPS));
    EXPECT_TRUE(m_viewer->IsTimerRunning(CChildCadViewer::kTipTimer));
}

TEST_F(ViewerTest, CoordinatesInMillimetresAndInches)
{
    struct Case
    {
        int unit;
        BOOL drawingInInches;
        VERTEX origin;
        const char* text;
    };
    // The origin is subtracted first: 25.4 - 10 = 15.40. Inches divide by 25.4, giving 1.00 and
    // 2.00, unless the drawing is already in inches; then the numbers stay as they are.
    const Case cases[] = {
        {CDialUnitaMisura::kMillimetres, FALSE, {0, 0, 1}, "x = 25.40 mm, y = 50.80 mm"},
        {CDialUnitaMisura::kMillimetres, FALSE, {10, 20, 1}, "x = 15.40 mm, y = 30.80 mm"},
        {CDialUnitaMisura::kInches, FALSE, {0, 0, 1}, "x = 1.00 in, y = 2.00 in"},
        {CDialUnitaMisura::kInches, TRUE, {0, 0, 1}, "x = 25.40 in, y = 50.80 in"},
    };
    for (const Case& c : cases)
    {
        m_unit.SetUnitCode(c.unit);
        m_viewer->m_bDrawingInInches = c.drawingInInches;
        m_viewer->m_ptOrigin = c.origin;
        // The cursor is set in drawing coordinates, which keeps the zoom and the mouse mapping out
        // of the expected text.
        m_viewer->m_ptCursor.x = 25.4;
        m_viewer->m_ptCursor.y = 50.8;
        EXPECT_EQ(m_viewer->CoordinatesText(), c.text);
    }
    m_viewer->m_strMessage = "measured";
    EXPECT_EQ(m_viewer->CoordinatesText(), "measured") << "a message takes the row";
}

TEST_F(ViewerTest, MenuFollowsTheWindow)
{
    // Collects the command ids of the entries. They are copied out because the menu and its
    // actions die with the unique_ptr on return.
    auto texts = [this]
    {
        std::vector<UINT> ids;
        std::unique_ptr<QMenu> menu = m_viewer->BuildContextMenu();
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                ids.push_back(a->data().toUInt());
        return ids;
    };
    auto has = [](const std::vector<UINT>& ids, UINT id)
    { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    ViewerSeams().cadProgramAvailable = [] { return FALSE; };
    std::vector<UINT> ids = texts();
    EXPECT_TRUE(has(ids, CChildCadViewer::ID_FULLSCREEN));
    EXPECT_FALSE(has(ids, CChildCadViewer::ID_OPEN_IN_TARNEL));
    // Both conditions flip together: the CAD entry must appear while the full-screen entry goes,
    // so neither can depend on the other's flag.
    ViewerSeams().cadProgramAvailable = [] { return TRUE; };
    m_viewer->m_bFullScreenAllowed = FALSE;
    ids = texts();
    EXPECT_FALSE(has(ids, CChildCadViewer::ID_FULLSCREEN));
    EXPECT_TRUE(has(ids, CChildCadViewer::ID_OPEN_IN_TARNEL));
    ViewerSeams().cadProgramAvailable = {};
    m_viewer->m_bStatic = TRUE;
    // A static viewer gives no menu at all, not an empty one. The builder is called directly
    // because texts() would dereference the null pointer.
    EXPECT_EQ(m_viewer->BuildContextMenu(), nullptr);
}

// The hand-off files of "Open image in Tarnel" never replace a file: the CAD program may
// still hold those of earlier hand-offs, and a new run starts its counter again.
TEST_F(ViewerTest, HandoffFilesAreAlwaysNew)
{
    const CString folder = m_dir.path().c_str();
    WriteWholeFile(m_dir.file("TarnelFile1.tn1"), "held by the CAD program");
    int counter = 0;
    // From counter 0 the first name tried is number 1, which is taken, so number 2 is handed out.
    const CString first = ReserveHandoffFile(folder, &counter);
    EXPECT_EQ(first, folder + "TarnelFile2.tn1");
    EXPECT_EQ(ReadWholeFile(m_dir.file("TarnelFile1.tn1")), "held by the CAD program");
    // A fresh counter plays the part of a new run. Getting number 3 shows that the first call
    // really created file 2 and did not just name it.
    int again = 0;
    const CString second = ReserveHandoffFile(folder, &again);
    EXPECT_EQ(second, folder + "TarnelFile3.tn1");

    std::vector<CString> handed;
    ViewerSeams().cadProgramAvailable = [] { return TRUE; };
    // The hook holds a reference to the local vector, so it must be removed before the test
    // returns.
    ViewerSeams().openInCadProgram = [&](const CString& path) { handed.push_back(path); };
    const CString savedTemp = g_strTempFolder;
    g_strTempFolder = folder;
    EXPECT_TRUE(m_viewer->OnCommand(CChildCadViewer::ID_OPEN_IN_TARNEL));
    EXPECT_TRUE(m_viewer->OnCommand(CChildCadViewer::ID_OPEN_IN_TARNEL));
    // The folder and the hooks are restored before the first ASSERT, which would leave the
    // function on failure and skip them.
    g_strTempFolder = savedTemp;
    ViewerSeams() = CViewerSeams();
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_NE(handed[0], handed[1]);
    EXPECT_EQ(ReadWholeFile(m_dir.file("TarnelFile1.tn1")), "held by the CAD program");
    for (const CString& path : handed)
    {
        CCadDrawing back;
        EXPECT_TRUE(back.LoadFile(path, TRUE, 0)) << path.GetString();
        ASSERT_TRUE(back.curves);
        EXPECT_EQ(back.curves->GetSize(), 5);
    }
}

TEST_F(ViewerTest, SaveWritesTheChosenFile)
{
    const CString target = m_dir.file("saved.tn1").c_str();
    CString started;
    // Takes the place of the file dialog: it notes the suggested path, which must be read before
    // it is overwritten, and returns true for a confirmed choice.
    ViewerSeams().chooseSaveFile = [&](QWidget*, CString* path, const CString&)
    {
        started = *path;
        *path = target;
        return true;
    };
    EXPECT_TRUE(m_viewer->OnCommand(CChildCadViewer::ID_SAVE_TN1));
    ViewerSeams() = CViewerSeams();
    EXPECT_EQ(started, "Picture.tn1");
    // Loading the file back checks its contents and not just that something was written.
    CCadDrawing back;
    ASSERT_TRUE(back.LoadFile(target, TRUE, 0));
    EXPECT_EQ(back.curves->GetSize(), 5);
}

TEST_F(ViewerTest, BrokenExtentsDrawWhatTheyCan)
{
    // A line with a coordinate that is not a number: the window paints and stays usable.
    m_drawing->curves->AddNew()->SetLine(VERTEX{0, 0, 1}, VERTEX{std::nan(""), 5, 1}, CAD_OBJ_LINE);
    m_viewer->Redraw();
    const QImage image = Paint();
    EXPECT_FALSE(image.isNull());
    // A window of no size is smaller than the margins that fitting subtracts. Fitting, painting
    // and zooming must still return; reaching the end is the check.
    m_viewer->setGeometry(0, 0, 0, 0);
    m_viewer->ZoomFit();
    Paint();
    m_viewer->Zoom(1.5, true);
    SUCCEED();
}
