// The CAD view driven by real mouse events: clicks taken at the release, windows and
// crossings, pans, drags of the selection, double clicks, the quick right click, the middle
// double click, the edge pan zones, the status read-out, picking among overlapping objects,
// grips on locked layers, hot grips and their stretch.
#include "CadEditorTestSupport.h"
#include "TempDir.h"
#include "cadeditor/MouseFlags.h"
#include "drawgeom/SelectedVertexArray.h"
#include "drawing/CadLayers.h"
#include "drawing/UndoManager.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>

namespace
{
// Opens a drawing of known lines in a real editor frame, sends Qt mouse events to the viewport and
// checks the command state, selection, scroll bars and undo list that result. Points are written
// in drawing units and turned into pixels by Pixel, so MakeView has to run before any other
// helper. Object numbers count from the first line a test passed in. Time is the counter ms, which
// tests advance by hand to decide whether two presses form a double click. Table tests build a new
// view per case and clear frames at the end of the round.
class MouseTest : public CadEditorTest
{
protected:
    // A view over lines given as x1, y1, x2, y2, shown at a fixed zoom.
    CViewCad* MakeView(const std::vector<std::array<double, 4>>& lines)
    {
        // Activating the subwindow and pumping events come before the view is fetched and used,
        // because Qt delivers part of showing and activation through the event queue.
        frame = Show(DocumentWithLines(lines));
        area->setActiveSubWindow(frame);
        QApplication::processEvents();
        view = frame->GetView();
        view->SetActive(true);
        // The mouse logic alone: no object snap and no tracking lines pulling the cursor.
        view->m_snap.m_bObjectSnap = view->m_snap.m_bSmartPolarSnap = 0;
        // A fixed 500 ms limit keeps the double click cases independent of the desktop's setting.
        // The 499 and 500 ms cases and the 1000 ms step in Click rely on it.
        view->m_mouseHooks.doubleClickMs = [] { return 500; };
        // The hook records where a context menu was asked for, so a right click can be checked by
        // the length of menus and the point stored in it.
        view->m_mouseHooks.contextMenu = [this](CViewCad*, int x, int y) { menus.push_back(QPoint(x, y)); };
        view->viewport()->repaint();
        // A new drawing brings its own objects first (its print area).
        base = Curves()->GetSize() - static_cast<int>(lines.size());
        // With one object already in a new drawing and three lines passed in, the size is 4 and
        // base becomes 1, so Object(2) reads index 3. This holds while the passed lines are the
        // last entries of the array.
        return view;
    }
    CGVKCurves* Curves() { return view->GetDrawing()->GetCurves(); }
    CCadObject* Object(int i) { return Curves()->GetAt(base + i); }
    QPoint Pixel(double x, double y) { return view->WorldToClient(x, y); }

    // sendEvent runs the handlers before it returns, so state can be checked on the next line. The
    // event carries both the viewport position and the matching global one.
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
              Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(type, QPointF(at), QPointF(view->viewport()->mapToGlobal(at)), button, held, mods);
        QApplication::sendEvent(view->viewport(), &e);
    }
    void Move(QPoint at, Qt::MouseButtons held = Qt::NoButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Send(QEvent::MouseMove, at, Qt::NoButton, held, mods);
    }
    // The button is passed twice because Qt's held buttons include the one just pressed. Release
    // passes none as held, since Qt leaves out the button that was let go.
    void Press(QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Send(QEvent::MouseButtonPress, at, b, b, mods);
    }
    void Release(QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Send(QEvent::MouseButtonRelease, at, b, Qt::NoButton, mods);
    }
    // Moves without a button first, so that the view has seen the cursor at the point before the
    // press. The clock then jumps by 1000 ms, past the 500 ms limit, so two calls in a row on one
    // spot stay two single clicks.
    void Click(QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Move(at, Qt::NoButton, mods);
        Press(at, b, mods);
        Release(at, b, mods);
        ms += 1000;
    }
    // Walks the array from base to its end, so the result is in ascending order and leaves out
    // objects the drawing brought itself. Expected lists must be written in that order too.
    std::vector<int> SelectedIndices()
    {
        std::vector<int> out;
        for (int i = 0; i + base < Curves()->GetSize(); ++i)
            if (Object(i)->IsSelected())
                out.push_back(i);
        return out;
    }
    // Reads end point 0, the x1, y1 given to MakeView. End point 1 is the other end, which the
    // grip tests read directly.
    static VERTEX Start(CCadObject* o)
    {
        VERTEX v{};
        o->GetEndPointXY(0, &v.x, &v.y);
        return v;
    }

    // MakeView resets both pointers. A loop that clears frames must call it again before using any
    // helper.
    CChildFrameCad* frame = nullptr;
    CViewCad* view = nullptr;
    std::vector<QPoint> menus;
    int base = 0;
};

// Several tests repeat these coordinates as literals, such as the ends (60, 40) and (60, 140) and
// the empty spot (120, 150). Moving a line means checking those points as well.
const std::vector<std::array<double, 4>> kLines = {
    {40, 40, 60, 40},   // 0: short, inside the windows below
    {10, 80, 190, 80},  // 1: long, crosses them
    {40, 120, 60, 140}, // 2: elsewhere
};
} // namespace

TEST_F(MouseTest, ClickOnEmptySpaceStartsAWindowWhoseDirectionChoosesItsForm)
{
    struct Case
    {
        const char* name;
        VERTEX from, to;
        std::vector<int> selected;
    } cases[] = {
        {"to the right: window", {30, 30}, {70, 90}, {0}},
        {"to the left: crossing", {70, 90}, {30, 30}, {0, 1}},
        {"crossing upwards to the left", {70, 30}, {30, 90}, {0, 1}},
    };
    for (const Case& c : cases)
    {
        MakeView(kLines);
        Click(Pixel(c.from.x, c.from.y));
        // Command 4 at step 2 is the window waiting for its second corner. The first click has
        // finished and no button is held.
        EXPECT_EQ(view->m_nCommand, 4) << c.name;
        EXPECT_EQ(view->m_nStep, 2) << c.name;
        Move(Pixel(c.to.x, c.to.y));
        // The rubber rectangle follows: colour 5 for a window, 1 (dashed) for a crossing.
        ASSERT_TRUE(view->m_pSelectionRect->curve) << c.name;
        // Only the x direction decides. The third case goes from x = 70 to 30 while y rises from
        // 30 to 90, and is still a crossing.
        const bool window = c.to.x > c.from.x;
        EXPECT_EQ(view->m_pSelectionRect->IsSelected(), window ? FALSE : TRUE) << c.name;
        Click(Pixel(c.to.x, c.to.y));
        EXPECT_EQ(SelectedIndices(), c.selected) << c.name;
        EXPECT_EQ(view->m_nCommand, 0) << c.name;
        EXPECT_FALSE(view->m_pSelectionRect->curve) << c.name;
        frames.clear();
    }
}

TEST_F(MouseTest, ReleaseAtThirtyFivePixelsPansInsteadOfStartingAWindow)
{
    // The limit is inclusive: 34 pixels still counts as a click and 35 pans. The -60 case shows
    // that the length counts, not the sign.
    struct Case
    {
        int dx;
        bool pans;
    } cases[] = {{34, false}, {35, true}, {-60, true}};
    for (const Case& c : cases)
    {
        MakeView(kLines);
        // Magnifying gives the scroll bars a range, and starting from the middle leaves room to
        // pan either way. At an end of the range the bar would be clamped and the exact comparison
        // below would fail.
        view->ZoomBy(4.0, false);
        ASSERT_GT(view->horizontalScrollBar()->maximum(), 200);
        view->ScrollTo(view->horizontalScrollBar()->maximum() / 2, view->verticalScrollBar()->maximum() / 2,
                       TRUE);
        const QPoint a(300, 300);
        const QPoint b = a + QPoint(c.dx, 0);
        const int before = view->horizontalScrollBar()->value();
        Move(a);
        Press(a);
        Move(b, Qt::LeftButton);
        Release(b);
        const int after = view->horizontalScrollBar()->value();
        if (c.pans)
        {
            EXPECT_EQ(view->m_nCommand, 0) << c.dx;
            EXPECT_NE(after, before) << c.dx;
            // Dragging right by 35 lowers the bar by 35, and dragging left by 60 raises it by 60,
            // pixel for pixel.
            EXPECT_EQ(after - before, -c.dx) << "the drawing follows the cursor " << c.dx;
        }
        else
        {
            // The short drag counts as a click on empty space, so it leaves a window open with its
            // first corner set.
            EXPECT_EQ(view->m_nCommand, 4) << c.dx;
            EXPECT_EQ(after, before) << c.dx;
        }
        EXPECT_TRUE(SelectedIndices().empty()) << c.dx;
        frames.clear();
    }
}

TEST_F(MouseTest, PanFromTheEndOfTheCanvasEndsWithoutAWindow)
{
    // At scroll 0 the first steps scroll by lines; the release still ends a pan.
    MakeView(kLines);
    view->ScrollTo(0, 0, TRUE);
    const QPoint a = Pixel(120, 150);
    Move(a);
    Press(a);
    // 60 pixels is well past the 35 pixel limit. Had the release been taken as a click, command 4
    // at step 2 would remain.
    Move(a + QPoint(60, 0), Qt::LeftButton);
    Release(a + QPoint(60, 0));
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_EQ(view->m_nStep, 0);
    EXPECT_TRUE(SelectedIndices().empty());
}

TEST_F(MouseTest, OnePixelDragOfASelectedObjectMovesTheSelectionInOneUndoStep)
{
    MakeView(kLines);
    // The second plain click adds to the selection instead of replacing it. Both points lie on
    // their lines: (50, 130) is the middle of the one from (40, 120) to (60, 140).
    Click(Pixel(50, 40));
    Click(Pixel(50, 130));
    ASSERT_EQ(SelectedIndices(), (std::vector<int>{0, 2}));
    const VERTEX s0 = Start(Object(0)), s2 = Start(Object(2)), s1 = Start(Object(1));
    const int steps = view->GetDrawing()->undo.GetUndoCount();
    // Off the grips (ends and middle).
    const QPoint a = Pixel(45, 40);
    Move(a);
    Press(a);
    Move(a + QPoint(1, 0), Qt::LeftButton);
    // A single pixel is enough here. The 35 pixel limit for pans does not hold back a drag that
    // begins on a selected object.
    EXPECT_EQ(view->m_nCommand, 6);
    Release(a + QPoint(1, 0));
    double wx0, wy0, wx1, wy1;
    // The expected shift is the drawing length between two neighbouring pixels, so the test holds
    // at any zoom.
    view->ClientToWorld(a.x(), a.y(), &wx0, &wy0);
    view->ClientToWorld(a.x() + 1, a.y(), &wx1, &wy1);
    const double dx = wx1 - wx0;
    // With a zero shift the comparisons below would pass even if nothing had moved.
    ASSERT_GT(dx, 0);
    EXPECT_NEAR(Start(Object(0)).x - s0.x, dx, 1e-9);
    EXPECT_NEAR(Start(Object(2)).x - s2.x, dx, 1e-9);
    EXPECT_NEAR(Start(Object(0)).y, s0.y, 1e-9);
    EXPECT_NEAR(Start(Object(1)).x, s1.x, 1e-12) << "not selected: stays";
    EXPECT_EQ(view->GetDrawing()->undo.GetUndoCount(), steps + 1);
    CString name;
    view->GetDrawing()->undo.GetUndoName(&name);
    EXPECT_STREQ(name.GetString(), "Moving 2 objects");
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_EQ(view->m_nDragKind, 0);
}

TEST_F(MouseTest, DraggedSelectionMovesByTheReleasePointMinusTheDragStart)
{
    // Messages of the view may come without a move to the release pixel: the objects go
    // where the button was let go, not where the copies were last drawn.
    MakeView(kLines);
    Click(Pixel(50, 130));
    const VERTEX before = Start(Object(2));
    const QPoint a = Pixel(45, 125);
    Move(a);
    // The handlers are called directly so that the last move and the release can differ. The move
    // stops at +10, 0 and the release comes at +30, -20; the object must shift by the second
    // offset.
    view->OnLButtonDown(kMkLButton, CPoint(a.x(), a.y()));
    view->OnMouseMove(kMkLButton, CPoint(a.x() + 10, a.y()));
    view->OnLButtonUp(0, CPoint(a.x() + 30, a.y() - 20));
    double sx, sy, rx, ry;
    view->ClientToWorld(a.x(), a.y(), &sx, &sy);
    view->ClientToWorld(a.x() + 30, a.y() - 20, &rx, &ry);
    EXPECT_NEAR(Start(Object(2)).x - before.x, rx - sx, 1e-9);
    EXPECT_NEAR(Start(Object(2)).y - before.y, ry - sy, 1e-9);
}

TEST_F(MouseTest, DragLeavesObjectsOnLockedLayersBehindAndDeselectsThem)
{
    MakeView(kLines);
    CCadLayer locked("LOCKED");
    // The lock is set before the layer is added. Add gives back the index that SetLayer takes.
    locked.lock = 1;
    const int layer = Curves()->GetLayers()->Add(locked, FALSE);
    Object(2)->SetLayer(static_cast<short>(layer));
    view->viewport()->repaint();
    Curves()->SelectAll(TRUE, 0);
    const VERTEX s0 = Start(Object(0)), s2 = Start(Object(2));
    const QPoint a = Pixel(50, 40);
    Move(a);
    Press(a);
    Move(a + QPoint(5, 0), Qt::LeftButton);
    Release(a + QPoint(5, 0));
    EXPECT_GT(Start(Object(0)).x, s0.x);
    // Compared exactly, unlike a moved object: a coordinate left alone keeps its very value.
    EXPECT_EQ(Start(Object(2)).x, s2.x);
    EXPECT_FALSE(Object(2)->IsSelected());
    // Find gives -1 when the text is absent, so this asks that the command pane mentions the
    // layer's state.
    EXPECT_NE(view->GetCommandPane()->GetText().Find("Add=off"), -1);
}

// Both limits are exclusive: 19 pixels and 499 ms still make a double click, 20 pixels or 500 ms
// do not. The distance counts to either side.
TEST_F(MouseTest, TwoLeftPressesAreADoubleClickOnlyWhenQuickAndClose)
{
    struct Case
    {
        int ms;
        int dx;
        bool twice;
    } cases[] = {{100, 0, true},    {100, 19, true}, {100, 20, false},
                 {100, -20, false}, {499, 5, true},  {500, 5, false}};
    for (const Case& c : cases)
    {
        MakeView(kLines);
        int sheets = 0;
        // Counts the command word PROPERTY, which a double click runs. The counter is local to the
        // round, so each case starts from zero.
        view->m_wordProbe = [&](const CString& word, bool)
        {
            if (word == "PROPERTY")
                ++sheets;
        };
        const QPoint a = Pixel(120, 150);
        Move(a);
        Press(a);
        Release(a);
        // The first click has opened a window. Cancelling it means that a command 4 found at the
        // end can only come from the second press.
        view->CancelCommand(FALSE);
        ms += c.ms;
        Move(a + QPoint(c.dx, 0));
        // Qt's double click type is sent in every case, even the slow and distant ones. The view
        // has to judge by its own clock and distance, not by the event type.
        Send(QEvent::MouseButtonDblClick, a + QPoint(c.dx, 0), Qt::LeftButton, Qt::LeftButton);
        Release(a + QPoint(c.dx, 0));
        EXPECT_EQ(sheets > 0, c.twice) << c.ms << " ms, " << c.dx << " px";
        // A double click hands no point over: no window starts at its release.
        EXPECT_EQ(view->m_nCommand == 4, !c.twice) << c.ms << " ms, " << c.dx << " px";
        frames.clear();
    }
}

// A right press held for up to 200 ms, that limit included, acts as Enter; 201 ms gives the menu.
// Shift or the option at 0 gives the menu even at 50 ms.
TEST_F(MouseTest, QuickRightClickIsEnterUpToItsLimitAndNotWithShift)
{
    struct Case
    {
        int option;
        int heldMs;
        bool shift;
        bool enter;
    } cases[] = {
        {1, 200, false, true}, {1, 0, false, true},   {1, 201, false, false},
        {1, 50, true, false},  {0, 50, false, false},
    };
    for (const Case& c : cases)
    {
        MakeView(kLines);
        g_Opzioni.m_bAPPLICA_RIGHTCLICK_ENTER = c.option;
        g_Opzioni.m_iRitardoPopUpMenuMillisec = 200;
        int lines = 0;
        // An Enter shows up as one line passed to this probe, so each case must produce either one
        // line or one menu, never both.
        view->m_lineProbe = [&](const CString&) { ++lines; };
        shift = c.shift;
        const QPoint a = Pixel(120, 150);
        Move(a);
        Press(a, Qt::RightButton);
        ms += c.heldMs;
        Release(a, Qt::RightButton);
        shift = false;
        EXPECT_EQ(lines, c.enter ? 1 : 0) << c.heldMs << " ms, shift " << c.shift;
        // The assertion stops the test when the count is wrong, so menus[0] below is read only
        // when an entry exists.
        ASSERT_EQ(menus.size(), c.enter ? 0u : 1u) << c.heldMs << " ms, shift " << c.shift;
        if (!c.enter)
        {
            EXPECT_EQ(menus[0], a);
        }
        menus.clear();
        frames.clear();
    }
}

TEST_F(MouseTest, MiddleDoubleClickZoomsToTheExtentsAndAMiddleClickKeepsTheCommand)
{
    MakeView(kLines);
    view->ZoomBy(4.0, false);
    const CRectD zoomed = view->GetVisibleWorldRect();
    // The command number is set by hand, just to see whether a middle click disturbs it.
    view->m_nCommand = 9;
    const QPoint a = Pixel(100, 100);
    Move(a);
    Press(a, Qt::MiddleButton);
    Release(a, Qt::MiddleButton);
    EXPECT_EQ(view->m_nCommand, 9) << "a middle click without a pan leaves the command";
    // 200 ms is inside the 500 ms limit. The second press is sent as an ordinary press, so the
    // view must recognise the pair itself.
    ms += 200;
    Press(a, Qt::MiddleButton);
    Release(a, Qt::MiddleButton);
    const CRectD extents = view->GetVisibleWorldRect();
    EXPECT_GT(extents.Width(), zoomed.Width() * 2);
    EXPECT_LE(extents.left, 10.0 + 1e-6);
    EXPECT_GE(extents.right, 190.0 - 1e-6);
}

TEST_F(MouseTest, PanNearAWindowEdgeKeepsScrollingByLineSteps)
{
    struct Case
    {
        const char* edge;
        QPoint at;  // relative to the viewport's size, set below
        int dh, dv; // expected sign of the scroll change
    };
    // This first view only supplies the viewport size that the case table needs; each round then
    // builds its own.
    MakeView(kLines);
    const QSize vp = view->viewport()->size();
    const Case cases[] = {
        {"left", QPoint(5, vp.height() / 2), 1, 0},
        {"top", QPoint(vp.width() / 2, 5), 0, 1},
    };
    for (const Case& c : cases)
    {
        MakeView(kLines);
        view->ZoomBy(4.0, false);
        ASSERT_GT(view->verticalScrollBar()->maximum(), 200);
        view->ScrollTo(view->horizontalScrollBar()->maximum() / 2, view->verticalScrollBar()->maximum() / 2,
                       TRUE);
        const QPoint start(vp.width() / 2, vp.height() / 2);
        Move(start);
        Press(start);
        // 40 pixels each way gets the pan under way before the bars are read, so the values below
        // measure the edge zone alone.
        Move(start + QPoint(40, 40), Qt::LeftButton);
        const int h0 = view->horizontalScrollBar()->value();
        const int v0 = view->verticalScrollBar()->value();
        Move(c.at, Qt::LeftButton);
        const int h1 = view->horizontalScrollBar()->value();
        const int v1 = view->verticalScrollBar()->value();
        // The same position is sent again. A pan that merely followed the cursor would see no
        // movement and stop here.
        Move(c.at, Qt::LeftButton);
        const int h2 = view->horizontalScrollBar()->value();
        const int v2 = view->verticalScrollBar()->value();
        const auto sign = [](int d) { return d > 0 ? 1 : (d < 0 ? -1 : 0); };
        EXPECT_EQ(sign(h1 - h0), c.dh) << c.edge;
        // In the left case the cursor also went back up 40 pixels, yet the vertical bar must stay
        // still. Inside a zone the scroll goes along that edge's axis and no longer follows the
        // cursor.
        EXPECT_EQ(sign(v1 - v0), c.dv) << c.edge;
        // Resting in the zone goes on scrolling.
        EXPECT_EQ(sign(h2 - h1), c.dh) << c.edge;
        EXPECT_EQ(sign(v2 - v1), c.dv) << c.edge;
        Release(c.at);
        frames.clear();
    }
}

TEST_F(MouseTest, StatusReadOutShowsTheCursorAndTheOffsetFromTheAcceptedPoint)
{
    MakeView(kLines);
    const QPoint a = Pixel(100, 50);
    Move(a);
    // The expected text starts from the pixel converted back, not from 100 and 50, because
    // rounding to a whole pixel shifts the point slightly.
    double x, y;
    view->ClientToWorld(a.x(), a.y(), &x, &y);
    CString expected;
    expected.Format("x = %.4f mm, y = %.4f mm", x, y);
    EXPECT_STREQ(view->m_strStatusText.GetString(), expected.GetString());

    view->m_nCommand = 64;
    view->m_bPointAccepted = TRUE;
    // Placing the accepted point 3 left and 4 below the cursor gives dx = 3, dy = 4, d = 5 and an
    // angle of about 53.13 degrees. The offset is cursor minus accepted point.
    view->m_ptAccepted = VERTEX{x - 3.0, y - 4.0};
    Move(a);
    CString more;
    // 57.29577951308232 turns radians into degrees, and the two escaped bytes are the degree sign
    // in UTF-8.
    more.Format("; dx = %.4f mm, dy = %.4f mm, d = %.4f mm, alpha = %.2f\xC2\xB0", 3.0, 4.0, 5.0,
                std::atan2(4.0, 3.0) * 57.29577951308232);
    EXPECT_STREQ(view->m_strStatusText.GetString(), (expected + more).GetString());
    view->m_nCommand = 0;
}

TEST_F(MouseTest, OverlappingLinesAskWhichOneAndCancelChangesNothing)
{
    struct Case
    {
        int answer;
        int result;
        std::vector<int> selected;
    } cases[] = {{-1, -1, {}}, {1, 1, {1}}, {0, 1, {0}}};
    for (const Case& c : cases)
    {
        MakeView({{20, 50, 180, 50}, {20, 50, 180, 50}, {20, 150, 180, 150}});
        int asked = 0;
        // The answer is an index into the offered ids, and -1 cancels. Answer 1 selects object 1,
        // so the ids come in drawing order.
        view->m_chooseSingleObject = [&](CViewCad*, const CDWordArray& ids, const CDWordArray&)
        {
            ++asked;
            EXPECT_EQ(ids.GetSize(), 2);
            return c.answer;
        };
        // The result is 1 when something was picked and -1 when the choice was cancelled; the pick
        // box test below also shows 0 for a miss.
        EXPECT_EQ(view->SelezionaEx(100, 50, FALSE, 1, nullptr, nullptr, nullptr), c.result) << c.answer;
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(SelectedIndices(), c.selected) << c.answer;
        // One object under the point is taken without asking.
        EXPECT_EQ(view->SelezionaEx(100, 150, FALSE, 1, nullptr, nullptr, nullptr), 1);
        EXPECT_EQ(asked, 1);
        frames.clear();
    }
}

TEST_F(MouseTest, CtrlMagnifiesThePickBox)
{
    struct Case
    {
        double pixelsAway;
        bool ctrl;
        bool picked;
    } cases[] = {{4, false, true}, {12, false, false}, {12, true, true}, {18, true, true}, {24, true, false}};
    // A 6 pixel box takes the line at 4 pixels and misses it at 12. With Ctrl the reach is 6 * 3 =
    // 18, so 12 and exactly 18 hit while 24 misses.
    g_Opzioni.m_iPickBoxSizePixel = 6;
    g_Opzioni.m_iMagnifyFactor = 3;
    for (const Case& c : cases)
    {
        MakeView(kLines);
        // Turns pixels into drawing length, so the distances in the table hold at whatever zoom
        // the view opens with.
        const double perPixel = view->m_mapping.PixelsToLength(1);
        ctrl = c.ctrl;
        const int r =
            view->SelezionaEx(50, 40 + c.pixelsAway * perPixel, FALSE, 1, nullptr, nullptr, nullptr);
        ctrl = false;
        EXPECT_EQ(r, c.picked ? 1 : 0) << c.pixelsAway << " px, ctrl " << c.ctrl;
        frames.clear();
    }
}

TEST_F(MouseTest, GripOnALockedLayerStartsNothing)
{
    MakeView(kLines);
    CCadLayer locked("LOCKED");
    locked.lock = 1;
    Object(0)->SetLayer(static_cast<short>(Curves()->GetLayers()->Add(locked, FALSE)));
    Object(0)->Select(TRUE, 1);
    // The grip tests repaint between selecting and moving, so the view has drawn the new selection
    // before the cursor reaches a grip.
    view->viewport()->repaint();
    const QPoint grip = Pixel(40, 40);
    Move(grip);
    Press(grip);
    // The press is refused outright: no command, no drag kind, and a note in the command pane
    // about the lock. The release afterwards must not move the end either.
    EXPECT_FALSE(view->m_bPressAccepted);
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_EQ(view->m_nDragKind, 0);
    EXPECT_NE(view->GetCommandPane()->GetText().Find("Lock=on"), -1);
    Release(grip);
    EXPECT_EQ(Start(Object(0)).x, 40.0);
}

TEST_F(MouseTest, GripPressGrabsAndReleaseMakesItFollow)
{
    MakeView(kLines);
    Object(0)->Select(TRUE, 1);
    view->viewport()->repaint();
    const QPoint grip = Pixel(60, 40);
    Move(grip);
    Press(grip);
    EXPECT_TRUE(view->m_bPressAccepted);
    // Command 7 lasts while the button is held and turns into 8 at the release. From then on the
    // grip follows the free cursor until another click places it.
    EXPECT_EQ(view->m_nCommand, 7);
    EXPECT_EQ(view->m_nDragKind, 2);
    EXPECT_EQ(view->m_gripHitIds.GetSize(), 1);
    EXPECT_EQ(view->CurveDin()->GetSize(), 1);
    Release(grip);
    EXPECT_EQ(view->m_nCommand, 8);
}

TEST_F(MouseTest, ShiftPressesToggleHotGripsAndTheNextClickStretchesThem)
{
    MakeView(kLines);
    Object(0)->Select(TRUE, 1);
    Object(2)->Select(TRUE, 1);
    view->viewport()->repaint();
    const QPoint g0 = Pixel(60, 40), g2 = Pixel(60, 140);

    // Shift twice on one grip: as it was.
    shift = true;
    Click(g0, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(view->m_pSelectedVertices->GetSize(), 1);
    // A Shift press only marks the grip as hot; no command starts until a plain press.
    EXPECT_EQ(view->m_nCommand, 0);
    Click(g0, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(view->m_pSelectedVertices->GetSize(), 0);
    Click(g0, Qt::LeftButton, Qt::ShiftModifier);
    Click(g2, Qt::LeftButton, Qt::ShiftModifier);
    shift = false;
    ASSERT_EQ(view->m_pSelectedVertices->GetSize(), 2);
    EXPECT_EQ(view->m_nCommand, 0);

    // A press on a hot grip starts the stretch; the next click places every hot grip.
    const int steps = view->GetDrawing()->undo.GetUndoCount();
    Move(g0);
    Press(g0);
    EXPECT_FALSE(view->m_bPressAccepted);
    EXPECT_EQ(view->m_nCommand, 80);
    EXPECT_EQ(view->m_nStep, 316);
    Release(g0);
    // Press and Release do not advance the clock as Click does. Without this step the next click
    // would fall within the double click time.
    ms += 1000;
    const QPoint to = g0 + QPoint(20, -10);
    Click(to);
    double sx, sy, tx, ty;
    view->ClientToWorld(g0.x(), g0.y(), &sx, &sy);
    view->ClientToWorld(to.x(), to.y(), &tx, &ty);
    // The press snaps onto the hovered grip (60, 40), so the stretch starts there.
    sx = 60;
    sy = 40;
    double x, y;
    Object(0)->GetEndPointXY(1, &x, &y);
    // Both hot grips get the same displacement, whichever one was pressed. The end at (60, 40)
    // lands on the click itself, and the one at (60, 140) stays 100 above it.
    EXPECT_NEAR(x, 60 + tx - sx, 1e-6);
    EXPECT_NEAR(y, 40 + ty - sy, 1e-6);
    Object(2)->GetEndPointXY(1, &x, &y);
    EXPECT_NEAR(x, 60 + tx - sx, 1e-6);
    EXPECT_NEAR(y, 140 + ty - sy, 1e-6);
    EXPECT_EQ(Start(Object(0)).x, 40.0) << "the other end stays";
    EXPECT_EQ(view->GetDrawing()->undo.GetUndoCount(), steps + 1);
    CString name;
    view->GetDrawing()->undo.GetUndoName(&name);
    EXPECT_STREQ(name.GetString(), "Moving 2 vertices");
    EXPECT_EQ(view->m_nCommand, 0);

    // One undo must bring back both vertices, as the stretch was recorded as a single step.
    view->GetDrawing()->Undo();
    Object(2)->GetEndPointXY(1, &x, &y);
    EXPECT_NEAR(x, 60, 1e-9);
    EXPECT_NEAR(y, 140, 1e-9);
}

TEST_F(MouseTest, ScreenshotsOfBothWindowFormsAndADrag)
{
    MakeView(kLines);
    // File names are appended directly to this string, so it has to end in a path separator.
    const std::string out = ArtifactsFolder();
    Click(Pixel(30, 30));
    Move(Pixel(70, 90));
    view->viewport()->repaint();
    EXPECT_TRUE(view->viewport()->grab().save(QString::fromStdString(out + "cad_window_selection.png")));
    // Drops the half made window, so the next click sets a first corner again instead of closing
    // this one.
    view->CancelCommand(FALSE);
    Click(Pixel(70, 90));
    Move(Pixel(30, 30));
    view->viewport()->repaint();
    EXPECT_TRUE(view->viewport()->grab().save(QString::fromStdString(out + "cad_crossing_selection.png")));
    Click(Pixel(30, 30));
    const QPoint a = Pixel(45, 40);
    Move(a);
    Press(a);
    Move(a + QPoint(60, -40), Qt::LeftButton);
    view->viewport()->repaint();
    EXPECT_TRUE(view->viewport()->grab().save(QString::fromStdString(out + "cad_selection_drag.png")));
    Release(a + QPoint(60, -40));
}

TEST_F(MouseTest, ScreenshotsOfGripsDraggedAndAPolygonPreview)
{
    MakeView(kLines);
    const std::string out = ArtifactsFolder();
    Object(0)->Select(TRUE, 1);
    Object(2)->Select(TRUE, 1);
    view->viewport()->repaint();
    const QPoint grip = Pixel(60, 40);
    Move(grip);
    Press(grip);
    Release(grip);
    ASSERT_EQ(view->m_nCommand, 8);
    ms += 1000;
    const QPoint to = Pixel(90, 60);
    Move(to);
    view->viewport()->repaint();
    EXPECT_TRUE(view->viewport()->grab().save(QString::fromStdString(out + "cad_grips_dragged.png")));
    Press(to);
    Release(to);
    double x, y;
    Object(0)->GetEndPointXY(1, &x, &y);
    double tx, ty;
    // A single grabbed grip ends exactly at the clicked pixel, so that pixel converted back is the
    // whole expected value.
    view->ClientToWorld(to.x(), to.y(), &tx, &ty);
    EXPECT_NEAR(x, tx, 1e-6);
    EXPECT_NEAR(y, ty, 1e-6);
    EXPECT_EQ(Start(Object(0)).x, 40.0) << "the other end stays";

    view->UnselectAll(FALSE);
    view->RunWord("WPOLYGON");
    ASSERT_EQ(view->m_nStep, 194);
    // Each click adds a vertex. The later move to (30, 110) is not clicked, so the polygon keeps
    // three vertices while the preview region takes in the cursor as a fourth.
    for (const QPoint p : {Pixel(20, 20), Pixel(120, 30), Pixel(110, 100)})
        Click(p);
    Move(Pixel(30, 110));
    view->viewport()->repaint();
    EXPECT_TRUE(view->viewport()->grab().save(QString::fromStdString(out + "cad_polygon_preview.png")));
    EXPECT_EQ(view->m_polygon.GetSize(), 3);
    EXPECT_TRUE(view->m_scratch[1]->GetGeometry(0)) << "the region through the vertices and the cursor";
}
