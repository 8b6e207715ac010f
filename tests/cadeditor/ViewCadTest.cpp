// The CAD view: timers, input, painting, zoom steps and the zoom history.
#include "CadEditorTestSupport.h"
#include "RecordingSink.h"
#include "cadeditor/ZoomHistory.h"

#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

namespace
{
// Drives a real CAD view in a shown child frame and checks what it does on timer ticks, input,
// repaints and zoom commands. MakeView builds the window and lets its first events run; a test
// then sets members of the view to reach the state it needs, triggers OnTimer, Paint, OnCommand or
// a sent event, and reads the members back. Time and held keys come from the variables seconds,
// ms, shift and buttons, so a test can stand exactly on a threshold and then step one unit past
// it. The ZoomHistoryTest cases at the end use CZoomHistory alone, with rectangles instead of a
// window.
class ViewCadTest : public CadEditorTest
{
protected:
    // Every test that touches view has to call this first, because frame and view are null until
    // then.
    CViewCad* MakeView(QSize size = QSize(800, 600))
    {
        // The drawing is 1000 wide and 500 high: two horizontal lines at y 0 and y 500 and a
        // vertical one at x 0. Later expectations, such as an Extents width of at least 1000,
        // depend on these sizes.
        frame = Show(DocumentWithLines({{0, 0, 1000, 0}, {0, 0, 0, 500}, {0, 500, 1000, 500}}), size);
        // The queued show and activation events have to run before the flags below are cleared,
        // since handling them later could set the flags again.
        area->setActiveSubWindow(frame);
        QApplication::processEvents();
        view = frame->GetView();
        // What the showing left for the timer.
        view->m_bPendingRedraw = FALSE;
        view->m_bFastScrolling = FALSE;
        return view;
    }
    // repaint() paints before it returns, where update() would only queue a paint, so a test can
    // read m_lastPaintKind or m_nPaintCount on the next line.
    void Paint() { view->viewport()->repaint(); }
    // World units across the window. Zooming in makes it smaller, so the value before divided by
    // the value after is the zoom factor: 1000 units shrinking to 500 is a factor of 2.
    double WorldWidthOnScreen() const { return view->GetVisibleWorldRect().Width(); }

    CChildFrameCad* frame = nullptr;
    CViewCad* view = nullptr;
};

// ---- timers ----

TEST_F(ViewCadTest, TimerRecordsTheViewEveryTwoSecondsAtMost)
{
    // The history is emptied after the window is up, so that the count starts from a known zero
    // whatever the showing recorded.
    MakeView();
    view->m_zoomHistory.RemoveAll();
    view->OnTimer(1);
    ASSERT_EQ(view->m_zoomHistory.GetCount(), 1);
    // The view has to differ from the recorded one, because the history drops near duplicates and
    // an unchanged count would then prove nothing about the time.
    view->ZoomBy(2.0, false);
    // Exactly two seconds after the first record is still too early; the third second lets the
    // next one in.
    seconds += 2;
    view->OnTimer(1);
    EXPECT_EQ(view->m_zoomHistory.GetCount(), 1);
    seconds += 1;
    // The tick of timer 2 records as well, so the recording does not hang on the timer's number.
    view->OnTimer(2);
    EXPECT_EQ(view->m_zoomHistory.GetCount(), 2);
}

TEST_F(ViewCadTest, TimerFollowsAProvisionalImageWithAFullRender)
{
    // With SHIFT held the stretched image may stay for 500 ms after the last paint. At exactly 500
    // it is kept, at 501 the tick renders in full.
    MakeView();
    view->m_bProvisionalShown = TRUE;
    shift = true;
    view->m_nLastPaintTick = ms;
    ms += 500;
    view->OnTimer(1);
    EXPECT_TRUE(view->m_bProvisionalShown) << "SHIFT held and only 500 ms since the paint";
    ms += 1;
    view->OnTimer(1);
    EXPECT_FALSE(view->m_bProvisionalShown);
    // The kind shows that the flag fell because of a full render and was not merely reset.
    EXPECT_EQ(view->m_lastPaintKind, CadPaintKind::Normal);
    // Second round: SHIFT is up and the clock is not moved, and the next tick renders all the
    // same.
    view->m_bProvisionalShown = TRUE;
    shift = false;
    view->OnTimer(1);
    EXPECT_FALSE(view->m_bProvisionalShown);
}

TEST_F(ViewCadTest, FastScrollFlagClearsAfterOneSecond)
{
    // The limit is strict: 1000 ms after the last fast scroll the flag stays, and 1001 ms after it
    // the tick clears it.
    MakeView();
    view->m_bFastScrolling = TRUE;
    view->m_nFastScrollTick = ms;
    ms += 1000;
    view->OnTimer(1);
    EXPECT_TRUE(view->m_bFastScrolling);
    ms += 1;
    view->OnTimer(1);
    EXPECT_FALSE(view->m_bFastScrolling);
}

// At most one backup per interval, its time taken when the tick starts it (a tick used to
// start one more thread for as long as the running one had not recorded its time).
TEST_F(ViewCadTest, BackupStartsAfterItsIntervalAndOneAtATime)
{
    // Backup work is collected in threads and runs only when RunThreads is called, so the test
    // decides how long a backup lasts.
    MakeView();
    g_Opzioni.m_bCAD_BACKUP = 1;
    g_Opzioni.m_iSecondsBetweenBackupsCad = 120;
    CCadDrawing* d = view->GetDrawing();
    // The last backup is exactly one interval old, 120 seconds, which is not yet enough. One
    // second more starts the work.
    d->lastBackupTime = seconds - 120;
    view->OnTimer(1);
    EXPECT_TRUE(threads.empty());
    seconds += 1;
    view->OnTimer(1);
    ASSERT_EQ(threads.size(), 1u);
    // The time is already the tick's own although the collected work has not run yet.
    EXPECT_EQ(d->lastBackupTime.load(), seconds);
    // The backup still runs: no second one, not even an interval later.
    seconds += 200;
    view->OnTimer(2);
    EXPECT_EQ(threads.size(), 1u);
    // Finishing must record a time too. The start now lies 200 seconds back, more than the
    // interval of 120, so the next tick would otherwise begin another backup.
    RunThreads();
    view->OnTimer(1);
    EXPECT_EQ(threads.size(), 0u) << "the time was recorded";
    // The options are global, so the switch goes back off for the tests that follow.
    g_Opzioni.m_bCAD_BACKUP = 0;
}

TEST_F(ViewCadTest, PendingRedrawIsPaintedByTheNextTick)
{
    MakeView();
    // The counter is compared as well as the flag, since a tick that only cleared the flag would
    // lose the redraw.
    const int paints = view->m_nPaintCount;
    view->m_bPendingRedraw = TRUE;
    view->OnTimer(1);
    EXPECT_FALSE(view->m_bPendingRedraw);
    EXPECT_GT(view->m_nPaintCount, paints);
}

// ---- input ----

TEST_F(ViewCadTest, WheelZoomsAboutTheCursorOrScrollsWithShift)
{
    MakeView();
    // A point away from the middle of the window, so that zooming about the cursor can be told
    // from zooming about the centre.
    const QPoint at(200, 150);
    double wx, wy;
    // The world point under the cursor before the zoom; afterwards it must be within one pixel of
    // the same place.
    view->ClientToWorld(at.x(), at.y(), &wx, &wy);
    const double before = WorldWidthOnScreen();
    // An angle delta of 120 is one notch of a common wheel, turned away from the user.
    QWheelEvent forward(QPointF(at), QPointF(view->viewport()->mapToGlobal(at)), QPoint(), QPoint(0, 120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &forward);
    EXPECT_NEAR(before / WorldWidthOnScreen(), 1.5, 0.05);
    const QPoint p = view->WorldToClient(wx, wy);
    EXPECT_LE(std::abs(p.x() - at.x()), 1);
    EXPECT_LE(std::abs(p.y() - at.y()), 1);

    QScrollBar* v = view->verticalScrollBar();
    // The bar starts halfway so that it has room to move up by a step.
    v->setValue(v->maximum() / 2);
    const int value = v->value();
    // The event itself carries no modifier. SHIFT reaches the view through this variable, so the
    // same event object can be sent again and now scrolls.
    shift = true;
    QApplication::sendEvent(view->viewport(), &forward);
    EXPECT_EQ(v->value(), value - v->singleStep());
    EXPECT_NEAR(before / WorldWidthOnScreen(), 1.5, 0.05) << "no zoom with SHIFT";
    shift = false;
    QWheelEvent back(QPointF(at), QPointF(view->viewport()->mapToGlobal(at)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    const double zoomed = WorldWidthOnScreen();
    QApplication::sendEvent(view->viewport(), &back);
    // One notch back multiplies by 0.7, not by the inverse of 1.5. The tolerance of 0.03 tells
    // them apart, as 1 / 1.5 is 0.667 and the range begins at 0.67.
    EXPECT_NEAR(zoomed / WorldWidthOnScreen(), 0.7, 0.03);
}

TEST_F(ViewCadTest, TypedCharactersAndBackspaceGoToThePane)
{
    // Here OnChar is called directly, which is the path of typed characters. The key click further
    // down goes through the view's key handling instead.
    MakeView();
    CViewCad_EditPanel* pane = view->GetCommandPane();
    pane->SetText("Command: ab");
    ASSERT_EQ(pane->GetText().GetLength(), 11);
    // One Backspace removes both typed letters and stops at the prompt: the 11 characters become
    // the 9 of "Command: ".
    view->OnChar(QString(), Qt::Key_Backspace);
    EXPECT_EQ(pane->GetText(), "Command: ");
    // With no prompt in the text there is nothing to stop at, and the pane ends up empty.
    pane->SetText("x");
    view->OnChar(QString(), Qt::Key_Backspace);
    EXPECT_EQ(pane->GetText(), "");
    pane->SetText("Command: ");
    // Letters typed over the view are appended to the pane in upper case.
    view->OnChar("m", 0);
    view->OnChar("o", 0);
    EXPECT_EQ(pane->GetText(), "Command: MO");
    // A held button keeps the pane as it is.
    buttons = true;
    view->OnChar("v", 0);
    EXPECT_EQ(pane->GetText(), "Command: MO");
    buttons = false;
    // The Backspace key is the accelerator: it never erases the prompt.
    pane->SetText("Command: ");
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_EQ(pane->GetText(), "Command: ");
}

TEST_F(ViewCadTest, CursorKeysScrollAndZoomWithShift)
{
    MakeView();
    // At the first zoom there may be nothing to scroll, so the view is enlarged to give the bars a
    // range.
    view->ZoomBy(4.0, false);
    QScrollBar* h = view->horizontalScrollBar();
    h->setValue(h->maximum() / 2);
    const int x = h->value();
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(h->value(), x + h->singleStep());
    const double before = WorldWidthOnScreen();
    // With SHIFT the arrow changes the zoom by a factor of 1.1 instead of scrolling.
    shift = true;
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_NEAR(before / WorldWidthOnScreen(), 1.1, 0.01);
    shift = false;
    // Home is pressed with SHIFT up again and takes the vertical bar to its start.
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
}

TEST_F(ViewCadTest, ScrollingPastTheEndGrowsTheCanvas)
{
    // Scrolling a line further at the end of the canvas adds one page to it, and the world
    // rectangle grows on the same side so that the scale is kept.
    MakeView();
    view->ZoomBy(2.0, false);
    QScrollBar* h = view->horizontalScrollBar();
    h->setValue(h->maximum());
    const int width = view->GetTotalSize().cx;
    const double right = view->m_rcWorld.right;
    view->ScrollLines(1, 0);
    EXPECT_EQ(view->GetTotalSize().cx, width + view->GetPageSize().cx);
    EXPECT_GT(view->m_rcWorld.right, right);
    // The position must have moved on into the region of the new page, not have stayed at the old
    // maximum.
    EXPECT_GT(h->value(), h->maximum() - view->GetPageSize().cx - 1);
    // Left at the start: the new page comes in on the left and the content stays put.
    h->setValue(0);
    double wx, wy;
    // Remembers which world point lies at client (100, 100) before the canvas grows on the left.
    view->ClientToWorld(100, 100, &wx, &wy);
    const double left = view->m_rcWorld.left;
    view->ScrollLines(-1, 0);
    EXPECT_LT(view->m_rcWorld.left, left);
    double wx2, wy2;
    // Scrolling one line to the left moves the content one step to the right, so the same world
    // point is now looked up at 100 + singleStep. Without the correction for the inserted page it
    // would be off by about a page width.
    view->ClientToWorld(100 + h->singleStep(), 100, &wx2, &wy2);
    // Two pixels of tolerance, turned into world units by the scale.
    EXPECT_NEAR(wx2, wx, 2.0 / std::fabs(view->m_mapping.scaleX));
}

// ---- painting ----

TEST_F(ViewCadTest, GridShowsOnlyAboveTenPixelsACell)
{
    // With cells of one world unit the scale is also the number of pixels in a cell: at 10 nothing
    // is drawn, at 11 the grid appears.
    MakeView();
    view->m_bShowGrid = TRUE;
    g_Opzioni.m_dGridSizeX = g_Opzioni.m_dGridSizeY = 1.0;
    for (auto [scale, drawn] : {std::pair{10.0, false}, std::pair{11.0, true}})
    {
        CViewMapping m;
        m.scaleX = scale;
        // World y grows upwards and pixel y downwards, hence the negative scale.
        m.scaleY = -scale;
        m.originX = 0;
        m.originY = 50;
        CRecordingSink sink(&m);
        CRectD visible;
        visible.SetRect(0, 0, 50, 50);
        // The world is cut down to the visible square of 50 by 50 units, which limits the grid to
        // a known number of nodes.
        view->m_rcWorld = visible;
        view->DrawGrid(&sink, m, visible);
        EXPECT_EQ(!sink.primitives.empty(), drawn) << scale;
        if (drawn)
        {
            // Two strokes per node, five pixels long each.
            ASSERT_EQ(sink.primitives.size() % 2, 0u);
            const RecordedPrimitive& h = sink.primitives[0];
            EXPECT_EQ(h.points[1].x - h.points[0].x, 5);
            // A side of 50 units with a node on each unit has 51 nodes, both ends included, so at
            // least 2601 nodes and 5202 strokes.
            EXPECT_GE(sink.primitives.size() / 2, 51u * 51u);
        }
    }
}

TEST_F(ViewCadTest, LargeRasterBlitsAreTiled)
{
    // Each pair holds a source rectangle and its destination. The target is cut into squares of
    // 1000 pixels, so 40000 by 20000 gives 40 columns and 20 rows.
    const auto tiles = CViewCad::RasterTiles(QRect(0, 0, 40000, 20000), QSize(4000, 2000));
    EXPECT_EQ(tiles.size(), 40u * 20u);
    long long area = 0;
    for (const auto& [src, dst] : tiles)
        area += static_cast<long long>(dst.width()) * dst.height();
    // The areas add up to the whole target, so a gap or an overlap between tiles would show here.
    EXPECT_EQ(area, 40000LL * 20000LL);
    // The source pieces have to end on the last source pixel, or the right and bottom edges of the
    // raster would be lost to rounding.
    EXPECT_EQ(tiles.back().first.bottomRight(), QPoint(3999, 1999));
    // Up to 31999 pixels a side one blit is enough; a width of 32000 already switches to tiles, 32
    // of them in a single row.
    EXPECT_EQ(CViewCad::RasterTiles(QRect(0, 0, 31999, 31999), QSize(10, 10)).size(), 1u);
    EXPECT_EQ(CViewCad::RasterTiles(QRect(0, 0, 32000, 100), QSize(10, 10)).size(), 32u);
}

TEST_F(ViewCadTest, CrosshairOnlyInAnActiveViewAfterTheFirstPaints)
{
    // The crosshair needs an active view, at least two paints, the global cursor flag and no
    // suppression. The test first shows it with all four met, then breaks them one at a time.
    MakeView();
    CRecordingSink sink;
    view->m_nPaintCount = 2;
    view->SetActive(true);
    view->DrawCrosshair(&sink, 100, 100);
    // Two lines and the box around the cursor, with the horizontal line first and the box last.
    ASSERT_EQ(sink.primitives.size(), 3u);
    const int len = g_Opzioni.m_iLenLineeCursor;
    EXPECT_EQ(sink.primitives[0].points[0].x, 100 - len);
    EXPECT_EQ(sink.primitives[0].points[1].x, 100 + len);
    // A diamond of the pick box when no point is asked, a square of the aperture otherwise.
    EXPECT_EQ(sink.primitives[2].points[0].y, 100 - g_Opzioni.m_iPickBoxSizePixel);
    // The raster operation must be back at plain copying, or whatever is drawn next through this
    // sink would be combined with the picture.
    EXPECT_EQ(sink.GetRasterOp(), R2_COPYPEN);
    sink.primitives.clear();
    view->m_bPointRequested = TRUE;
    view->DrawCrosshair(&sink, 100, 100);
    ASSERT_EQ(sink.primitives.size(), 3u);
    EXPECT_EQ(sink.primitives[2].points[0].x, 100 - g_Opzioni.m_iAperturSizePixel);
    view->m_bPointRequested = FALSE;
    // Each function breaks one condition. The loop sets all four right again before calling it, so
    // an empty result can only come from that one.
    for (auto off :
         std::vector<std::function<void()>>{[&] { view->SetActive(false); }, [&] { view->m_nPaintCount = 1; },
                                            [&] { CursorDrawingFlag() = false; },
                                            [&] { view->m_bCrosshairSuppressed = TRUE; }})
    {
        view->SetActive(true);
        view->m_nPaintCount = 2;
        CursorDrawingFlag() = true;
        view->m_bCrosshairSuppressed = FALSE;
        off();
        sink.primitives.clear();
        view->DrawCrosshair(&sink, 100, 100);
        EXPECT_TRUE(sink.primitives.empty());
    }
    CursorDrawingFlag() = true;
}

TEST_F(ViewCadTest, DynamicElementsRunThroughTheirZonesInOrder)
{
    // m_zones lists the zones the last call passed through, in drawing order, which decides what
    // covers what. The list is compared even though the view has little to draw in them.
    MakeView();
    CRecordingSink sink;
    view->DisegnaElementiDinamici(&sink, QPoint(0, 0));
    EXPECT_EQ(view->m_zones,
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 15, 16, 17, 18, 19, 20, 21, 22}));
    // Every saved state of the sink has to be restored, or one zone's pen and brush would leak
    // into the caller's drawing.
    EXPECT_EQ(sink.saves, sink.restores);
    view->m_bSuspended = TRUE;
    view->DisegnaElementiDinamici(&sink, QPoint(0, 0));
    // A suspended view leaves out zones 7, 8 and 9 and keeps the order of the rest. The exact list
    // also shows that m_zones starts afresh on each call.
    EXPECT_EQ(view->m_zones, (std::vector<int>{1, 2, 3, 4, 5, 6, 14, 15, 16, 17, 18, 19, 20, 21, 22}));
}

TEST_F(ViewCadTest, StaticSceneDrawsTheDrawingInTheTargetsPixels)
{
    // The target is larger than the window, so the lines are looked for in the target's own pixels
    // and not in the viewport's.
    MakeView();
    CRecordingSink sink;
    sink.width = 2000;
    sink.height = 2000;
    view->DrawGVK_Video(&sink, QPoint(0, 0));
    // Counts horizontal strokes longer than 100 pixels. The two lines at y 0 and y 500 qualify and
    // the vertical one does not. The check asks for at least two because the scene may hold other
    // long strokes.
    int lines = 0;
    for (const RecordedPrimitive& p : sink.primitives)
        if (p.kind == "polyline" && p.points.size() == 2 && p.points[0].y == p.points[1].y &&
            std::abs(p.points[1].x - p.points[0].x) > 100)
            ++lines;
    EXPECT_GE(lines, 2);
    // A target whose origin is elsewhere in the scroll space sees the same lines shifted.
    CRecordingSink shifted;
    shifted.width = shifted.height = 2000;
    view->DrawGVK_Video(&shifted, QPoint(-30, -20));
    // The loop below compares the primitives index by index, which makes sense only if both
    // renders produced the same number.
    ASSERT_EQ(shifted.primitives.size(), sink.primitives.size());
    for (size_t i = 0; i < sink.primitives.size(); ++i)
        if (sink.primitives[i].kind == "polyline" && !sink.primitives[i].points.empty())
        {
            // An origin of -30 puts what was at x 100 to x 130, since the origin is subtracted; y
            // moves by 20 in the same way.
            EXPECT_NEAR(shifted.primitives[i].points[0].x, sink.primitives[i].points[0].x + 30, 1);
            EXPECT_NEAR(shifted.primitives[i].points[0].y, sink.primitives[i].points[0].y + 20, 1);
        }
}

// One row of the table: how long the last render took, the zoom ratio still to be shown, whether a
// zoom is under way, and the kind of paint expected.
struct ProvisionalCase
{
    std::int64_t renderMs;
    double ratio;
    bool zooming;
    CadPaintKind kind;
};
// Adds the table row to the view fixture, so each case starts with a fresh window.
class ProvisionalTest : public ViewCadTest, public ::testing::WithParamInterface<ProvisionalCase>
{
};
TEST_P(ProvisionalTest, StretchedCacheOnlyForSlowRendersWithinTheRatios)
{
    MakeView();
    // The first paint fills the cache. Without it there would be no image to stretch and every row
    // would have to render.
    Paint();
    const ProvisionalCase& c = GetParam();
    // These values are set after that paint because a render writes its own duration. The cache is
    // then marked invalid so that the second paint has to choose between stretching and rendering.
    view->m_nLastRenderMs = c.renderMs;
    view->m_dZoomRatio = c.ratio;
    view->m_bZoomInProgress = c.zooming;
    view->m_bCacheValid = FALSE;
    Paint();
    view->m_bZoomInProgress = FALSE;
    EXPECT_EQ(view->m_lastPaintKind, c.kind);
}
// The time limit is strict: 100 ms still renders, 101 stretches. Ratios 0.5 and 1.5 are accepted,
// 0.2 and 5.0 are too far from the cached scale, and 1.0 leaves nothing to stretch. The last row
// shows that a slow render alone is not enough without a zoom under way.
INSTANTIATE_TEST_SUITE_P(Thresholds, ProvisionalTest,
                         ::testing::Values(ProvisionalCase{80, 1.5, true, CadPaintKind::Normal},
                                           ProvisionalCase{100, 1.5, true, CadPaintKind::Normal},
                                           ProvisionalCase{101, 1.5, true, CadPaintKind::Provisional},
                                           ProvisionalCase{150, 0.5, true, CadPaintKind::Provisional},
                                           ProvisionalCase{150, 5.0, true, CadPaintKind::Normal},
                                           ProvisionalCase{150, 0.2, true, CadPaintKind::Normal},
                                           ProvisionalCase{150, 1.0, true, CadPaintKind::Normal},
                                           ProvisionalCase{150, 1.5, false, CadPaintKind::Normal}));

TEST_F(ViewCadTest, FastScrollShiftsTheCacheUnlessTheJumpIsLarge)
{
    // A slow view that is scrolled fast reuses its cached image for a jump of 0.3 of the window
    // width, but not for 0.7. In a viewport 800 pixels wide these are jumps of 240 and 560 pixels.
    MakeView();
    view->ZoomBy(8.0, false);
    Paint();
    QScrollBar* h = view->horizontalScrollBar();
    const int w = view->viewport()->width();
    for (auto [jump, kind] : {std::pair{0.3, CadPaintKind::FastScroll}, std::pair{0.7, CadPaintKind::Normal}})
    {
        // Both rounds start from the same position with a full paint, so the cache of the first
        // round cannot influence the second.
        h->setValue(h->maximum() / 3);
        view->m_bFastScrolling = FALSE;
        Paint();
        // 150 ms counts as slow. It has to be set after the paint, which measures its own time.
        view->m_nLastRenderMs = 150;
        view->m_bCacheValid = FALSE;
        view->m_bFastScrolling = TRUE;
        view->ScrollTo(h->value() + static_cast<int>(jump * w), view->verticalScrollBar()->value(), FALSE);
        Paint();
        EXPECT_EQ(view->m_lastPaintKind, kind) << jump;
    }
}

// The cache shrinks to the window size at most, then the view paints unbuffered (a cache
// that could not be had was asked again, smaller each time, without end).
TEST_F(ViewCadTest, CacheThatCannotBeHadEndsInUnbufferedPainting)
{
    // The hook stands in for an image allocation that fails above the window's size, which makes
    // the shortage repeatable.
    MakeView();
    int asked = 0;
    const QSize window = view->viewport()->size();
    // asked is captured by reference and counts the requests, so the hook must not be called once
    // this function has returned. The window size is copied.
    CadViewHooks().makeImage = [&asked, window](QSize size)
    {
        ++asked;
        // Only images of the window's size or smaller.
        if (size.width() > window.width() || size.height() > window.height())
            return QImage();
        return QImage(size, QImage::Format_RGB32);
    };
    // Both images are dropped so that the paint has to ask for new ones.
    view->m_cache = QImage();
    view->m_screen = QImage();
    view->m_bCacheValid = FALSE;
    Paint();
    EXPECT_EQ(view->m_lastPaintKind, CadPaintKind::Unbuffered);
    // The bound of 20 shows that the requests come to an end; the exact number is left open.
    EXPECT_LT(asked, 20);
    // An empty cache rectangle marks that there is no cached area, so later paints cannot take
    // pixels from it.
    EXPECT_TRUE(view->m_rcCache.IsRectEmpty());
    const int paints = view->m_nPaintCount;
    // The next paint must count exactly once as well, without starting itself again.
    Paint();
    EXPECT_EQ(view->m_nPaintCount, paints + 1);
}

// A window larger than the screen the cache was sized for gets a cache of its own size at
// least, so that a cursor move paints from the cache instead of rendering again.
TEST_F(ViewCadTest, CacheCoversAWindowLargerThanTheScreen)
{
    MakeView();
    // All the remembered cache sizes are made smaller than the window, so none of them can serve
    // as it is.
    view->m_rcSaved[0] = view->m_rcSaved[1] = view->m_rcCache = CRect(0, 0, 100, 80);
    view->m_cache = QImage();
    Paint();
    const QSize client = view->viewport()->size();
    EXPECT_GE(view->m_rcCache.Width(), client.width());
    EXPECT_GE(view->m_rcCache.Height(), client.height());
    // No render can take -1 ms, so the value survives only if the second paint did not render.
    view->m_nLastRenderMs = -1;
    Paint();
    EXPECT_EQ(view->m_nLastRenderMs, -1) << "the second paint came from the cache";
    EXPECT_EQ(view->m_lastPaintKind, CadPaintKind::Normal);
}

// ---- zoom steps ----

TEST_F(ViewCadTest, ZoomingOutStopsTheCanvasAtTheWindowAndGrowsTheWorld)
{
    // Six steps of 0.7 multiply to about 0.12, which would make the canvas far smaller than the
    // window. From the window's size on, the world rectangle has to grow instead.
    MakeView();
    const QSize client = view->viewport()->size();
    const double world = view->m_rcWorld.Width();
    for (int i = 0; i < 6; ++i)
        view->ZoomBy(0.7, false);
    // Extents leave the canvas 5 pixels inside the window; zooming out never goes below.
    EXPECT_GE(view->GetTotalSize().cx, client.width() - 5);
    EXPECT_GE(view->GetTotalSize().cy, client.height() - 5);
    EXPECT_GT(view->m_rcWorld.Width(), world * 3);
}

TEST_F(ViewCadTest, VirtualCanvasPastTheLargestScrollSizeAndBack)
{
    // With the maximum lowered to 5000 pixels the virtual canvas is reached after a few steps: 800
    // pixels times 1.5 five times is about 6075. The bound of 20 only ends the loop should the
    // switch never happen.
    MakeView();
    view->m_nMaxScrollSize = 5000;
    const CRectD world = view->m_rcWorld;
    int steps = 0;
    while (!view->m_bVirtualCanvas && steps < 20)
    {
        view->ZoomBy(1.5, false);
        ++steps;
    }
    ASSERT_TRUE(view->m_bVirtualCanvas);
    const CSize total = view->GetTotalSize();
    EXPECT_LE(total.cx, 5000);
    // Past the maximum the canvas stays as large as it is and the zoom is carried by the mapping,
    // so the visible world width must still shrink by 1.5.
    const double before = WorldWidthOnScreen();
    view->ZoomBy(1.5, false);
    EXPECT_EQ(view->GetTotalSize().cx, total.cx) << "the canvas keeps its size";
    EXPECT_NEAR(before / WorldWidthOnScreen(), 1.5, 0.05);
    // Zooming out has to leave the virtual canvas within three halvings and give back the mapping
    // scale of 1 and the world rectangle from before.
    for (int i = 0; i < 3 && view->m_bVirtualCanvas; ++i)
        view->ZoomBy(0.5, false);
    EXPECT_FALSE(view->m_bVirtualCanvas);
    EXPECT_DOUBLE_EQ(view->m_dMappingScale, 1.0);
    EXPECT_NEAR(view->m_rcWorld.Width(), world.Width(), 1e-6);
}

TEST_F(ViewCadTest, LimitsStopZoomWindowAndEnlargingFallsBackToExtents)
{
    // The limits surround the drawing with 10 units to spare on each side.
    MakeView();
    CCadDrawing* d = view->GetDrawing();
    d->useLimits = 1;
    d->limits.SetRect(-10, -10, 1010, 510);
    const CRectD before = view->GetVisibleWorldRect();
    CRectD outside;
    // This window reaches x 1200, past the limit of 1010, so the zoom is refused and the view
    // stays where it was.
    outside.SetRect(900, 100, 1200, 300);
    view->ZoomWindow(outside, true);
    EXPECT_NEAR(view->GetVisibleWorldRect().left, before.left, 1e-9);
    CRectD inside;
    // Wholly inside the limits, so the zoom goes through: 200 units are less than half of the
    // width shown before.
    inside.SetRect(100, 100, 300, 200);
    view->ZoomWindow(inside, true);
    EXPECT_LT(WorldWidthOnScreen(), before.Width() / 2);
    // 7 is an arbitrary mark. With limits on, the area may not be enlarged, so the call returns
    // false, sets the factor back to 1 and shows the extents.
    view->m_dZoomFactor = 7;
    EXPECT_FALSE(view->EnlargeWorkingArea(400));
    EXPECT_DOUBLE_EQ(view->m_dZoomFactor, 1.0);
    EXPECT_TRUE(view->m_bExtentsShown);
    d->useLimits = 0;
}

TEST_F(ViewCadTest, ZoomWindowShowsTheRectangle)
{
    // The centre of the view must match the centre of the rectangle, (300, 150), whatever the
    // shape of the window.
    MakeView();
    CRectD r;
    r.SetRect(200, 100, 400, 200);
    view->ZoomWindow(r, true);
    const CRectD v = view->GetVisibleWorldRect();
    EXPECT_NEAR((v.left + v.right) / 2, 300, 2);
    EXPECT_NEAR((v.top + v.bottom) / 2, 150, 2);
    // The whole rectangle is visible, with a unit to spare for rounding.
    EXPECT_TRUE(v.Width() >= 199 && v.Height() >= 99);
    // A window of another shape shows more along one direction, so only one of the two needs to
    // fit tightly.
    EXPECT_TRUE(v.Width() < 210 || v.Height() < 105);
}

TEST_F(ViewCadTest, ZoomExtentsTwiceLeavesTheViewAlone)
{
    // Leaving the extents first makes the first command do real work.
    MakeView();
    view->ZoomBy(3.0, false);
    view->OnCommand(ID_CAD_ZOOM_EXTENTS);
    const CRectD first = view->GetVisibleWorldRect();
    EXPECT_GE(first.Width(), 1000);
    // A new object far away: the second Extents computes nothing again.
    CCadObject* e = view->GetDrawing()->GetCurves()->AddNew();
    MakePolyline(e, {{5000, 5000}, {6000, 6000}});
    view->OnCommand(ID_CAD_ZOOM_EXTENTS);
    // The right edge has not moved although the new object reaches x 6000, so the second command
    // in a row did not compute the extents again.
    EXPECT_DOUBLE_EQ(view->GetVisibleWorldRect().right, first.right);
    // Any zoom in between ends that state, and the next Extents takes the new object in.
    view->ZoomBy(1.5, false);
    view->OnCommand(ID_CAD_ZOOM_EXTENTS);
    EXPECT_GE(view->GetVisibleWorldRect().right, 6000);
}

TEST_F(ViewCadTest, ZoomPreviousGoesBackStepByStep)
{
    MakeView();
    view->m_zoomHistory.RemoveAll();
    const CRectD a = view->GetVisibleWorldRect();
    // Asks for the menu state the way the interface does: the command must be both handled and
    // enabled.
    auto previousEnabled = [this]
    {
        CCmdUI ui;
        ui.id = ID_CAD_ZOOM_PREVIOUS;
        return view->OnUpdateCommand(&ui) && ui.enabled;
    };
    EXPECT_FALSE(previousEnabled()) << "no other view to go back to";
    view->OnTimer(1);
    EXPECT_FALSE(previousEnabled()) << "only the view shown";
    view->ZoomBy(2.0, false);
    // Three seconds are more than the two that must pass between records, so each of the ticks
    // stores its view.
    seconds += 3;
    view->OnTimer(1);
    const CRectD b = view->GetVisibleWorldRect();
    view->ZoomBy(2.0, false);
    seconds += 3;
    view->OnTimer(1);
    // The history now holds the first view, b, and the view shown, with the newest at the head.
    ASSERT_EQ(view->m_zoomHistory.GetCount(), 3);
    EXPECT_TRUE(previousEnabled());
    // The head equals the view shown and is passed over, so the step leads to b.
    view->OnCommand(ID_CAD_ZOOM_PREVIOUS);
    EXPECT_NEAR(view->GetVisibleWorldRect().Width(), b.Width(), b.Width() * 0.02);
    // The tick after going back meets b, which is already at the head. Were it stored as a new
    // step, the second command would not reach a.
    seconds += 3;
    view->OnTimer(1);
    view->OnCommand(ID_CAD_ZOOM_PREVIOUS);
    EXPECT_NEAR(view->GetVisibleWorldRect().Width(), a.Width(), a.Width() * 0.02);
}

// ---- zoom history ----

CRectD Rect(double l, double t, double r, double b)
{
    // The fields are set one by one from the arguments. Top is the larger y, so Rect(0, 10, 100,
    // 0) is 100 wide and 10 high.
    CRectD x;
    x.left = l;
    x.top = t;
    x.right = r;
    x.bottom = b;
    return x;
}

// For rectangles 100 wide an edge moved by 0.5 or 4.9 counts as the same view, while 5 or 6 makes
// a new entry. Rectangles without any size, even at different places, count as equal and must not
// upset the comparison.
TEST(ZoomHistoryTest, NearDuplicatesAreDropped)
{
    struct Case
    {
        CRectD first, second;
        bool added;
    };
    const Case cases[] = {
        {Rect(0, 10, 100, 0.5), Rect(0, 10, 100, 0), false},
        {Rect(0, 10, 100, 6), Rect(0, 10, 100, 0), true},
        {Rect(5, 5, 5, 5), Rect(6, 6, 6, 6), false},
        {Rect(0, 0, 0, 0), Rect(0, 0, 0, 0), false},
        {Rect(0, 100, 100, 0), Rect(4.9, 100, 100, 0), false},
        {Rect(0, 100, 100, 0), Rect(5, 100, 100, 0), true},
    };
    for (const Case& c : cases)
    {
        // A new history for each row. Its first record is taken whatever the rectangle, even one
        // that is all zeros, because there is nothing to compare with.
        CZoomHistory h;
        EXPECT_TRUE(h.Record(c.first));
        EXPECT_EQ(h.Record(c.second), c.added);
        EXPECT_EQ(h.GetCount(), c.added ? 2 : 1);
    }
}

TEST(ZoomHistoryTest, KeepsTheNewest101)
{
    // The rectangles are 10 wide and 100 apart, so none is dropped as a near duplicate. Of the 150
    // the oldest 49 go, and the head is the last one, 149 * 100 = 14900.
    CZoomHistory h;
    for (int i = 0; i < 150; ++i)
        h.Record(Rect(i * 100.0, 10, i * 100.0 + 10, 0));
    EXPECT_EQ(h.GetCount(), 101);
    EXPECT_DOUBLE_EQ(h.GetHead().left, 14900);
}

TEST(ZoomHistoryTest, PreviousDropsEntriesEqualToTheCurrentView)
{
    CZoomHistory h;
    h.Record(Rect(0, 10, 10, 0));
    h.Record(Rect(100, 110, 110, 100));
    CRectD out;
    // The head equals the current view and is removed; the entry below it is returned but stays in
    // the history, hence the count of 1.
    EXPECT_TRUE(h.Previous(Rect(100, 110, 110, 100), &out));
    EXPECT_DOUBLE_EQ(out.left, 0);
    EXPECT_EQ(h.GetCount(), 1);
    // Now the remaining entry is the current view. It is removed too, nothing is left to go back
    // to, and the call returns false.
    EXPECT_FALSE(h.Previous(Rect(0, 10, 10, 0), &out));
    EXPECT_TRUE(h.IsEmpty());
}
} // namespace
