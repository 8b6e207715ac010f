// The CAM view's dialogue of prompts with the mouse: double clicks by distance and time,
// the right click as Enter, the middle double click, idle clicks and selection windows,
// MOVE / ROTATE / SCALE / ZOOM answered by clicks and typed words, transparent words inside
// a running command, Esc and the repeated word; the cursor point (drag threshold, ortho,
// polar, radial), auto-scroll, the read-out, the balloon and the reference lines.
#include "CamProjectFixture.h"
#include "TempDir.h"
#include "cadeditor/ViewCam_EditPanel.h"
#include "camview/ChildFrameCam.h"
#include "camview/DocCam.h"
#include "camview/ViewCam.h"
#include "controls/BalloonTip.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QMdiArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace camfixture;

namespace
{
constexpr double kDeg = 3.14159265358979323846 / 180.0;

class CamClickTest : public ::testing::Test
{
protected:
    CamClickTest()
    {
        saved = g_Opzioni;
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
        area.resize(1000, 700);
        area.show();
        square = p.square;
        frame = new CChildFrameCam(std::move(p.doc));
        EXPECT_TRUE(frame->OnCreateClient());
        area.addSubWindow(frame);
        frame->showMaximized();
        QApplication::processEvents();
        view = frame->GetView();
        pane = frame->GetPane();
        d = view->GetDrawing();
        d->ResetUndoStep();
        view->ZoomExtents();
        // The first timer tick would zoom to the extents again, in the middle of a test.
        view->m_bInitialUpdatePending = FALSE;
        // A fake clock: each press reads it.
        view->m_mouseHooks.tick = [this] { return now; };
        view->m_mouseHooks.doubleClickMs = [] { return 400; };
        view->m_mouseHooks.shift = [this] { return shift; };
        view->m_mouseHooks.ctrl = [this] { return ctrl; };
        view->m_mouseHooks.contextMenu = [this](CViewCam*, int, int) { ++menus; };
        // Snaps that would move the clicked points stay off unless a test turns them on.
        view->m_snap.m_bObjectSnap = view->m_snap.m_bGridSnap = view->m_snap.m_bPolarSnap = 0;
        view->m_snap.m_bOrthoSnap = view->m_snap.m_bSmartPolarSnap = view->m_snap.m_bReserved = 0;
        g_Opzioni.m_bVisualizzaTooltipSuCursore = 1;
        g_Opzioni.m_bVisualizzaLineediRiferimento = 1;
    }
    ~CamClickTest() override
    {
        d->modifiedCount = 0;
        SetMessageBoxHandler({});
        g_Opzioni = saved;
    }
    QWidget* vp() const { return view->viewport(); }
    QPoint Pixel(double x, double y) const { return view->WorldToClient(x, y); }
    VERTEX World(QPoint q) const
    {
        double x = 0, y = 0;
        view->ClientToWorld(q.x(), q.y(), &x, &y);
        return MakeVertex(x, y);
    }
    void Click(QPoint at, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseMove(vp(), at);
        QTest::mousePress(vp(), Qt::LeftButton, mods, at);
        QTest::mouseRelease(vp(), Qt::LeftButton, mods, at);
        now += 1000;
    }
    void Move(QPoint at, Qt::MouseButtons held = Qt::NoButton)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(at), vp()->mapToGlobal(QPointF(at)), Qt::NoButton, held,
                      Qt::NoModifier);
        QApplication::sendEvent(vp(), &e);
    }
    void Type(const char* text)
    {
        pane->AppendText(text, 1000);
        view->ExecuteCommandLine();
    }
    CRectD Box(CCadObject* o) const
    {
        CRectD r;
        o->GetExtents(&r);
        return r;
    }
    void SelectOnly(CCadObject* o)
    {
        d->GetCurves()->SelectAll(FALSE, 0);
        o->Select(TRUE, 0);
    }
    bool PaneHas(const char* text) const { return pane->GetText().Find(text) >= 0; }

    COpzioni saved;
    CamProject p;
    QMdiArea area;
    CChildFrameCam* frame = nullptr;
    CViewCam* view = nullptr;
    CViewCam_EditPanel* pane = nullptr;
    CCamDrawing* d = nullptr;
    CCadObject* square = nullptr;
    std::uint32_t now = 100000;
    bool shift = false;
    bool ctrl = false;
    int menus = 0;
};

void ExpectNear(const VERTEX& a, double x, double y, double tol, const char* what)
{
    EXPECT_NEAR(a.x, x, tol) << what;
    EXPECT_NEAR(a.y, y, tol) << what;
}

// Two presses make a double click (the PROPERTY word) only within the time and closer
// than 20 pixels on each axis.
TEST_F(CamClickTest, DoubleClickByDistanceAndTime)
{
    struct Case
    {
        int dx, dy;
        std::uint32_t ms;
        bool twice;
    } const cases[] = {{19, 0, 100, true},  {0, 19, 100, true}, {20, 0, 100, false},
                       {0, 20, 100, false}, {5, 5, 399, true},  {5, 5, 400, false}};
    for (const Case& c : cases)
    {
        pane->PrintMessage(CString(), FALSE, 1000);
        pane->SetText(CString());
        const QPoint a(300, 300), b(300 + c.dx, 300 + c.dy);
        now += 10000;
        QTest::mousePress(vp(), Qt::LeftButton, {}, a);
        QTest::mouseRelease(vp(), Qt::LeftButton, {}, a);
        QTest::keyClick(view, Qt::Key_Escape);
        now += c.ms;
        QTest::mousePress(vp(), Qt::LeftButton, {}, b);
        QTest::mouseRelease(vp(), Qt::LeftButton, {}, b);
        EXPECT_EQ(PaneHas("PROPERTY"), c.twice) << c.dx << "," << c.dy << " " << c.ms;
        QTest::keyClick(view, Qt::Key_Escape);
    }
}

// The right button: Enter when released quickly with the option on and no Shift; the
// context menu otherwise.
TEST_F(CamClickTest, RightClickActsAsEnterOrOpensTheMenu)
{
    int lines = 0;
    view->m_lineProbe = [&](const CString&) { ++lines; };
    g_Opzioni.m_iRitardoPopUpMenuMillisec = 200;
    struct Case
    {
        int option;
        std::uint32_t held;
        bool shiftDown;
        bool enter;
    } const cases[] = {{1, 150, false, true},
                       {1, 200, false, true},
                       {1, 201, false, false},
                       {1, 50, true, false},
                       {0, 50, false, false}};
    for (const Case& c : cases)
    {
        g_Opzioni.m_bAPPLICA_RIGHTCLICK_ENTER = c.option;
        shift = c.shiftDown;
        lines = menus = 0;
        now += 10000;
        QTest::mousePress(vp(), Qt::RightButton, {}, QPoint(200, 200));
        now += c.held;
        QTest::mouseRelease(vp(), Qt::RightButton, {}, QPoint(200, 200));
        EXPECT_EQ(lines, c.enter ? 1 : 0) << c.held << " " << c.shiftDown;
        EXPECT_EQ(menus, c.enter ? 0 : 1) << c.held << " " << c.shiftDown;
    }
}

// A middle double click zooms to the extents; a single middle click does not.
TEST_F(CamClickTest, MiddleDoubleClickZoomsToTheExtents)
{
    view->ZoomExtents();
    const CRectD extents = view->GetVisibleWorldRect();
    view->ZoomBy(4, false);
    const double zoomed = view->GetVisibleWorldRect().Width();
    ASSERT_LT(zoomed, extents.Width() * 0.5);
    QTest::mousePress(vp(), Qt::MiddleButton, {}, QPoint(300, 300));
    QTest::mouseRelease(vp(), Qt::MiddleButton, {}, QPoint(300, 300));
    EXPECT_NEAR(view->GetVisibleWorldRect().Width(), zoomed, 1e-6) << "one click";
    now += 1000;
    QTest::mousePress(vp(), Qt::MiddleButton, {}, QPoint(300, 300));
    QTest::mouseRelease(vp(), Qt::MiddleButton, {}, QPoint(300, 300));
    now += 100;
    QTest::mousePress(vp(), Qt::MiddleButton, {}, QPoint(300, 300));
    QTest::mouseRelease(vp(), Qt::MiddleButton, {}, QPoint(300, 300));
    EXPECT_NEAR(view->GetVisibleWorldRect().Width(), extents.Width(), extents.Width() * 1e-6);
}

// An idle click on empty space opens a selection window; dragging left makes it a crossing
// window (fill 1, selected), right a window (fill 5); the second click closes it.
TEST_F(CamClickTest, IdleClickOpensASelectionWindow)
{
    // Between the plate, the square, the pocket and the groove: nothing is hit there.
    const QPoint first = Pixel(112, 82);
    Click(first);
    EXPECT_EQ(view->m_nCommand, 4);
    EXPECT_EQ(view->m_nStep, 2);
    EXPECT_TRUE(PaneHas("Pick the opposite corner of the selecting area"));
    struct Case
    {
        QPoint at;
        short fill;
        bool selected;
    } const cases[] = {{first + QPoint(-100, 50), 1, true}, {first + QPoint(100, 50), 5, false}};
    for (const Case& c : cases)
    {
        Move(c.at);
        ASSERT_TRUE(view->m_pRubberBand && view->m_pRubberBand->curve) << c.at.x();
        EXPECT_EQ(view->m_pRubberBand->GetRegionFillColor(), c.fill) << c.at.x();
        EXPECT_EQ(view->m_pRubberBand->IsSelected() != FALSE, c.selected) << c.at.x();
    }
    Click(first + QPoint(100, 50));
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_EQ(view->m_nStep, 0);
    EXPECT_TRUE(PaneHas("Selected 0 objects"));
    Move(first + QPoint(120, 60));
    EXPECT_FALSE(view->m_pRubberBand && view->m_pRubberBand->curve);
}

// MOVE, ROTATE and SCALE answered by clicks: the dragged copies follow the cursor and the
// last click applies the edit as one undo step.
TEST_F(CamClickTest, TransformsAnsweredByClicks)
{
    // The square spans (125, 20)-(165, 60).
    SelectOnly(square);
    Type("MOVE");
    const QPoint base = Pixel(125, 20), second = Pixel(145, 50);
    Click(base);
    EXPECT_EQ(view->m_nStep, 249);
    Move(second);
    ASSERT_TRUE(view->m_pCopies);
    CRectD copy;
    view->m_pCopies->MeasureExtents(&copy, FALSE);
    const VERTEX b = World(base), s = World(second);
    EXPECT_NEAR(copy.left, 125 + s.x - b.x, 1e-6) << "the copies follow the cursor";
    Click(second);
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_NEAR(Box(square).left, 125 + s.x - b.x, 1e-6);
    CString name;
    d->undo.GetUndoName(&name);
    EXPECT_STREQ(name.GetString(), "Moving 1 objects");
    view->UndoWithReport();
    pane->PrintMessage(CString(), FALSE, 1000);

    // Rotation about a typed centre by a click straight above it: 90 degrees.
    SelectOnly(square);
    Type("ROTATE");
    Type("125,20");
    EXPECT_EQ(view->m_nStep, 251);
    const QPoint above = Pixel(125, 120);
    const VERTEX a = World(above);
    Move(above);
    Click(above);
    EXPECT_EQ(view->m_nCommand, 0);
    const double angle = std::atan2(a.y - 20, a.x - 125);
    const CRectD r = Box(square);
    EXPECT_NEAR(std::max(r.top, r.bottom), 20 + 40 * std::sin(angle) + 40 * std::cos(angle), 1e-3);
    view->UndoWithReport();
    pane->PrintMessage(CString(), FALSE, 1000);

    // Scaling: the factor the drag shows (width plus height four times the distance).
    SelectOnly(square);
    Type("SCALE");
    Type("125,20");
    EXPECT_EQ(view->m_nStep, 256);
    const QPoint far = Pixel(165, 20);
    Move(far);
    const double distance = World(far).x - 125;
    EXPECT_NEAR(view->m_dShownFactor, 4 * distance / 80, 1e-5);
    Click(far);
    const CRectD scaled = Box(square);
    EXPECT_NEAR(scaled.right - scaled.left, 40 * 4 * distance / 80, 1e-3);
}

// ZOOM by a window of two clicks (grown by 5 percent), and the typed answers of its step.
TEST_F(CamClickTest, ZoomWindowAndTypedOptions)
{
    Type("ZOOM");
    EXPECT_EQ(view->m_nCommand, 54);
    EXPECT_EQ(view->m_nStep, 208);
    Click(Pixel(120, 10));
    EXPECT_EQ(view->m_nCommand, 3);
    EXPECT_EQ(view->m_nStep, 2);
    Click(Pixel(170, 70));
    EXPECT_EQ(view->m_nCommand, 0);
    const CRectD v = view->GetVisibleWorldRect();
    EXPECT_LE(v.left, 120 - 2.5 + 1e-6);
    EXPECT_GE(v.right, 170 + 2.5 - 1e-6);
    EXPECT_LT(v.Width(), 200);
    // "A" is the extents, a factor zooms about the cursor, 0 zooms by 0.001 at least.
    pane->PrintMessage(CString(), FALSE, 1000);
    Type("ZOOM");
    Type("A");
    EXPECT_EQ(view->m_nCommand, 0);
    const double all = view->GetVisibleWorldRect().Width();
    EXPECT_GT(all, v.Width());
    pane->PrintMessage(CString(), FALSE, 1000);
    Type("ZOOM");
    Type("2");
    EXPECT_NEAR(view->GetVisibleWorldRect().Width(), all / 2, all * 0.05);
}

// ZOOM and GRID typed inside MOVE interrupt it; when they end MOVE asks its point again.
// Esc during the zoom gives the move back; Esc during the move ends it, and an empty line
// repeats the word.
TEST_F(CamClickTest, TransparentWordsInsideMove)
{
    SelectOnly(square);
    Type("MOVE");
    Type("10,10");
    ASSERT_EQ(view->m_nStep, 249);
    struct Case
    {
        std::vector<const char*> lines;
    } const cases[] = {
        {{"ZOOM", "A"}}, {{"ZOOM", "2"}}, {{"GRID", "ON"}}, {{"GRID", "OFF"}}, {{"ZOOM", "ESC"}}};
    for (const Case& c : cases)
    {
        for (const char* line : c.lines)
            Type(line);
        EXPECT_EQ(view->m_nCommand, 64) << c.lines[0] << " " << c.lines[1];
        EXPECT_EQ(view->m_nStep, 249) << c.lines[0] << " " << c.lines[1];
        EXPECT_TRUE(pane->GetCurrentLine().Find("Specify second point") >= 0) << c.lines[1];
    }
    Type("GRID");
    Type("ON");
    EXPECT_TRUE(view->m_bShowGrid);
    // The base point survived the interruptions.
    Type("15,7");
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_NEAR(Box(square).left, 130, 1e-6);
    // Esc ends a running move; an empty line runs the last word again.
    Type("MOVE");
    Type("0,0");
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_TRUE(PaneHas("Action cancelled"));
    EXPECT_NEAR(Box(square).left, 130, 1e-6);
    // Esc deselected the square: select it again for the repeated word.
    SelectOnly(square);
    Type("");
    EXPECT_EQ(view->m_nCommand, 64);
    EXPECT_EQ(view->m_nStep, 247);
}

// Bad typed answers: a message or nothing, and the drawing as it was.
TEST_F(CamClickTest, BadTypedAnswersChangeNothing)
{
    const std::string nines(10000, '9');
    struct Case
    {
        const char* word;
        std::string text;
        int step;
    } const cases[] = {{"ROTATE", "NaN", 251},
                       {"ROTATE", nines, 251},
                       {"SCALE", nines, 256},
                       {"SCALE", "0", 256},
                       {"MOVE", nines + "," + nines, 249},
                       {"MOVE", std::string(10000, 'X'), 249}};
    for (const Case& c : cases)
    {
        SelectOnly(square);
        pane->PrintMessage(CString(), FALSE, 1000);
        const bool couldUndo = d->undo.CanUndo() != FALSE;
        Type(c.word);
        Type("125,20");
        ASSERT_EQ(view->m_nStep, c.step) << c.word;
        Type(c.text.c_str());
        const CRectD r = Box(square);
        EXPECT_NEAR(r.left, 125, 1e-9) << c.word << " " << c.text.substr(0, 10);
        EXPECT_NEAR(r.right, 165, 1e-9) << c.word << " " << c.text.substr(0, 10);
        EXPECT_EQ(d->undo.CanUndo() != FALSE, couldUndo) << c.word << " " << c.text.substr(0, 10);
        QTest::keyClick(view, Qt::Key_Escape);
        EXPECT_EQ(view->m_nCommand, 0);
    }
}

// A left drag counts from 35 pixels on either axis: then an idle drag pans.
TEST_F(CamClickTest, DragStartsAtThirtyFivePixels)
{
    view->ZoomBy(4, false);
    for (int distance : {34, 35})
    {
        const QPoint from(400, 300), to(400 + distance, 300);
        const CPoint before = view->GetScrollPosition();
        QTest::mouseMove(vp(), from);
        QTest::mousePress(vp(), Qt::LeftButton, {}, from);
        Move(to, Qt::LeftButton);
        EXPECT_EQ(view->m_nCommand, distance >= 35 ? 5 : 0) << distance;
        EXPECT_EQ(view->GetScrollPosition().x != before.x, distance >= 35) << distance;
        QTest::mouseRelease(vp(), Qt::LeftButton, {}, to);
        now += 1000;
        QTest::keyClick(view, Qt::Key_Escape);
        EXPECT_EQ(view->m_nCommand, 0) << distance;
    }
}

// Near the left edge a drag scrolls by the distance to the 20-pixel margin.
TEST_F(CamClickTest, AutoScrollAtTheLeftEdge)
{
    view->ZoomBy(4, false);
    const QPoint from(300, 300);
    QTest::mouseMove(vp(), from);
    QTest::mousePress(vp(), Qt::LeftButton, {}, from);
    const CPoint before = view->GetScrollPosition();
    Move(QPoint(2, 300), Qt::LeftButton);
    EXPECT_TRUE(view->m_bAutoScroll);
    EXPECT_NE(view->GetScrollPosition().x, before.x);
    EXPECT_NE(view->m_nCommand, 5) << "an edge scroll is no pan";
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, QPoint(2, 300));
}

// Ortho and polar snap from the last point, and the radial circle.
TEST_F(CamClickTest, OrthoPolarAndRadialTracking)
{
    g_Opzioni.m_dGridAngle = 0;
    g_Opzioni.m_dPolarSnapStep = 15 * kDeg;
    g_Opzioni.m_dPolarSnapOffset = 0;
    g_Opzioni.m_bPolarSnapRelative = 0;
    g_Opzioni.m_bPolarSnapUsaAltriAngoli = 0;
    const VERTEX last = MakeVertex(0, 0);
    struct Case
    {
        double degrees;
        double expected;
    } const ortho[] = {{40, 0}, {50, 90}, {130, 90}, {-44, 0}, {-46, 270}};
    for (const Case& c : ortho)
    {
        VERTEX p = MakeVertex(10 * std::cos(c.degrees * kDeg), 10 * std::sin(c.degrees * kDeg));
        EXPECT_EQ(view->OrthoSnap(&p, last), 1) << c.degrees;
        ExpectNear(p, 10 * std::cos(c.expected * kDeg), 10 * std::sin(c.expected * kDeg), 1e-9, "ortho");
    }
    // Polar: the step's angle within twice the pick box; 1 degree off snaps, 5 do not.
    const double tolerance = std::fabs(view->m_mapping.PixelsToLength(2 * g_Opzioni.m_iPickBoxSizePixel));
    const double r = tolerance / (3 * kDeg);
    struct Polar
    {
        double degrees;
        bool snaps;
    } const polar[] = {{16, true}, {14, true}, {20, false}, {25, false}};
    for (const Polar& c : polar)
    {
        VERTEX p = MakeVertex(r * std::cos(c.degrees * kDeg), r * std::sin(c.degrees * kDeg));
        EXPECT_EQ(view->PolarSnap(&p, last) == 1, c.snaps) << c.degrees;
        if (c.snaps)
        {
            EXPECT_NEAR(std::atan2(p.y, p.x) / kDeg, 15, 1e-9) << c.degrees;
        }
    }
    // Through the cursor: ortho holds the point at a second-point step; a circle and a ray
    // show the radial tracking.
    SelectOnly(square);
    Type("MOVE");
    Type("125,20");
    view->m_snap.m_bOrthoSnap = 1;
    view->m_snap.m_bReserved = 1;
    const QPoint at = Pixel(165, 35);
    Move(at);
    EXPECT_TRUE(view->m_bOrthoMarker);
    EXPECT_NEAR(view->m_ptCursor.y, 20, 1e-6);
    ASSERT_TRUE(view->m_pTracking);
    bool circle = false, ray = false;
    for (CCadObject* o : view->m_pTracking->Pointers())
    {
        circle = circle || o->GetType() == CAD_OBJ_CIRCLE;
        ray = ray || o->GetType() == CAD_OBJ_RAY;
    }
    EXPECT_TRUE(circle);
    EXPECT_TRUE(ray);
}

// The status read-out with and without a last point.
TEST_F(CamClickTest, ReadOutTexts)
{
    view->m_bHasLastPoint = FALSE;
    view->UpdateDynamics(MakeVertex(10, 20), CPoint(-1, -1), 0, FALSE);
    EXPECT_STREQ(view->m_strStatusText.GetString(), "x = 10.0000 mm, y = 20.0000 mm");
    view->m_bHasLastPoint = TRUE;
    view->SetLastPoint(MakeVertex(7, 16));
    view->UpdateDynamics(MakeVertex(10, 20), CPoint(-1, -1), 0, FALSE);
    EXPECT_STREQ(view->m_strStatusText.GetString(), "x = 10.0000 mm, y = 20.0000 mm; dx = 3.0000 mm, dy = "
                                                    "4.0000 mm, d = 5.0000 mm, alpha = 53.13\xC2\xB0");
}

// The balloon and the reference lines: none while objects are picked, no arc on the base
// point's horizontal, no lines closer than 0.005 of the visible width.
TEST_F(CamClickTest, BalloonAndReferenceLines)
{
    // Idle: no balloon.
    Move(Pixel(100, 100));
    EXPECT_TRUE(view->m_balloonTips.empty());
    SelectOnly(square);
    Type("ROTATE");
    Type("125,20");
    const double width = view->GetVisibleWorldRect().Width();
    auto arcs = [&]
    {
        int n = 0;
        for (CCadObject* o : view->m_pHighlights->Pointers())
            n += o->GetType() == CAD_OBJ_ARC ? 1 : 0;
        return n;
    };
    // Above and to the right: distance balloon, length and angle labels, an arc.
    Move(Pixel(165, 60));
    ASSERT_EQ(view->m_balloonTips.size(), 3u);
    EXPECT_NE(view->m_balloonTips[0]->m_lines[0].Find(" < "), -1);
    EXPECT_EQ(arcs(), 1);
    EXPECT_NE(view->m_balloonTips[2]->m_lines[0].Find("\xC2\xB0"), -1);
    // On the horizontal: no arc.
    Move(Pixel(125 + width / 4, 20));
    view->m_ptCursor = MakeVertex(125 + width / 4, 20);
    view->UpdateCursorFeedback();
    EXPECT_EQ(arcs(), 0);
    EXPECT_GT(view->m_pHighlights->GetSize(), 0);
    // Very close to the base point: the balloon only.
    view->m_ptCursor = MakeVertex(125 + width * 0.004, 20.0001);
    view->UpdateCursorFeedback();
    EXPECT_EQ(view->m_pHighlights->GetSize(), 0);
    EXPECT_EQ(view->m_balloonTips.size(), 1u);
    // Picking objects again: nothing.
    QTest::keyClick(view, Qt::Key_Escape);
    view->UpdateCursorFeedback();
    EXPECT_TRUE(view->m_balloonTips.empty());
}
} // namespace

namespace
{
// A press on the selection that starts dragging it (as the press test does): the copies
// follow the cursor, the release moves the selection by the drag as one undo step.
TEST_F(CamClickTest, DragMoveOfTheSelection)
{
    SelectOnly(square);
    const QPoint from = Pixel(145, 40), to = from + QPoint(60, -30);
    QTest::mouseMove(vp(), from);
    QTest::mousePress(vp(), Qt::LeftButton, {}, from);
    view->m_nDragMode = 1;
    view->CopySelectionToCopies();
    view->m_ptDragStart = view->m_ptPrevious = view->m_ptCursor;
    const VERTEX start = view->m_ptCursor;
    Move(from + QPoint(30, -15), Qt::LeftButton);
    EXPECT_EQ(view->m_nCommand, 6);
    Move(to, Qt::LeftButton);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, to);
    const VERTEX end = World(to);
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_NEAR(Box(square).left, 125 + end.x - start.x, 1e-6);
    EXPECT_TRUE(PaneHas("Moved 1 object"));
    CString name;
    d->undo.GetUndoName(&name);
    EXPECT_STREQ(name.GetString(), "Moving 1 objects");
    view->UndoWithReport();
    EXPECT_NEAR(Box(square).left, 125, 1e-9);
}

// A grip drag: the first release keeps dragging, the click after it moves the picked grip
// of the object there as one undo step.
TEST_F(CamClickTest, GripDragMovesThePickedGrip)
{
    SelectOnly(square);
    view->m_gripHitIds[0].Add(static_cast<DWORD>(square->id));
    view->m_gripHitIndices[0].Add(0);
    view->CopySelectionToCopies();
    view->m_nDragMode = 2;
    view->m_nCommand = 7;
    const QPoint from = Pixel(125, 20), to = Pixel(100, 0);
    Click(from);
    EXPECT_EQ(view->m_nCommand, 8);
    Move(to);
    Click(to);
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_TRUE(PaneHas("Moved 1 vert"));
    CString name;
    d->undo.GetUndoName(&name);
    EXPECT_STREQ(name.GetString(), "Moving 1 vertices");
    const CRectD moved = Box(square);
    EXPECT_LT(moved.left, 125 - 1);
    view->UndoWithReport();
    EXPECT_NEAR(Box(square).left, 125, 1e-9);
}
} // namespace

namespace
{
// Pictures: a rotation with its balloon and reference lines, a crossing window.
TEST_F(CamClickTest, PicturesOfRotationAndCrossingWindow)
{
    SelectOnly(square);
    Type("ROTATE");
    Type("125,20");
    // The first move draws the line from the centre, the next one measures it.
    Move(Pixel(151, 76));
    Move(Pixel(150, 75));
    QApplication::processEvents();
    const QImage rotation = view->viewport()->grab().toImage();
    EXPECT_TRUE(rotation.save(QString::fromStdString(ArtifactsFolder() + "cam_rotate_tooltip.png")));
    ASSERT_EQ(view->m_balloonTips.size(), 3u);
    QTest::keyClick(view, Qt::Key_Escape);

    const QImage before = view->viewport()->grab().toImage();
    Click(Pixel(175, 70));
    Move(Pixel(140, 0));
    QApplication::processEvents();
    const QImage crossing = view->viewport()->grab().toImage();
    EXPECT_TRUE(crossing.save(QString::fromStdString(ArtifactsFolder() + "cam_crossing_window.png")));
    // The window's fill changes the picture inside it.
    const QPoint inside = Pixel(160, 40);
    EXPECT_NE(before.pixel(inside), crossing.pixel(inside));
    QTest::keyClick(view, Qt::Key_Escape);
}
} // namespace

namespace
{
// SNAP and its steps: one spacing, X and Y apart, the rotation in degrees, the base point
// by a click; ORTHO and POLAR switch each other off.
TEST_F(CamClickTest, SnapSettingsAndSwitches)
{
    struct Case
    {
        std::vector<const char*> lines;
        double sx, sy, degrees;
    } const cases[] = {
        {{"SNAP", "12"}, 12, 12, 0},
        {{"SNAP", "A", "5", "7"}, 5, 7, 0},
        {{"SNAP", "R", "30"}, 5, 7, 30},
        {{"SNAP", "-3"}, 5, 7, 30},
    };
    for (const Case& c : cases)
    {
        pane->PrintMessage(CString(), FALSE, 1000);
        for (const char* line : c.lines)
            Type(line);
        EXPECT_EQ(view->m_nCommand, 0) << c.lines[1];
        EXPECT_EQ(view->m_nStep, 0) << c.lines[1];
        EXPECT_NEAR(g_Opzioni.m_dGridSizeX, c.sx, 1e-12) << c.lines[1];
        EXPECT_NEAR(g_Opzioni.m_dGridSizeY, c.sy, 1e-12) << c.lines[1];
        EXPECT_NEAR(g_Opzioni.m_dGridAngle, c.degrees * kDeg, 1e-12) << c.lines[1];
    }
    pane->PrintMessage(CString(), FALSE, 1000);
    Type("SNAP");
    Type("O");
    EXPECT_EQ(view->m_nStep, 203);
    const QPoint at = Pixel(40, 30);
    Click(at);
    EXPECT_EQ(view->m_nStep, 0);
    EXPECT_NEAR(g_Opzioni.m_dGridOffsetX, World(at).x, 1e-9);
    EXPECT_NEAR(g_Opzioni.m_dGridOffsetY, World(at).y, 1e-9);
    // The on/off questions.
    pane->PrintMessage(CString(), FALSE, 1000);
    Type("ORTHO");
    EXPECT_EQ(view->m_nStep, 204);
    Type("ON");
    EXPECT_EQ(view->m_snap.m_bOrthoSnap, 1);
    pane->PrintMessage(CString(), FALSE, 1000);
    Type("POLAR");
    Type("ON");
    EXPECT_EQ(view->m_snap.m_bPolarSnap, 1);
    EXPECT_EQ(view->m_snap.m_bOrthoSnap, 0);
    EXPECT_EQ(view->m_nStep, 0);
}

// The selection polygon: clicks add vertices, U takes the last one back, Enter closes it.
TEST_F(CamClickTest, PolygonVerticesByClicks)
{
    Type("WPOLYGON");
    EXPECT_EQ(view->m_nCommand, 46);
    EXPECT_EQ(view->m_nStep, 194);
    for (const QPoint& q : {Pixel(100, 0), Pixel(200, 0), Pixel(200, 80), Pixel(100, 80)})
        Click(q);
    EXPECT_EQ(view->m_polygonPoints.GetSize(), 4);
    Move(Pixel(150, 100));
    ASSERT_TRUE(view->m_pRubberBand && view->m_pRubberBand->curve);
    EXPECT_EQ(view->m_pRubberBand->GetRegionFillColor(), 5) << "a window polygon";
    Type("U");
    EXPECT_EQ(view->m_polygonPoints.GetSize(), 3);
    EXPECT_EQ(view->m_nStep, 194);
    Type("");
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_EQ(view->m_polygonPoints.GetSize(), 0);
}

// The dynamic zoom: each click swaps moving and sizing; Enter shows the frame.
TEST_F(CamClickTest, DynamicZoomSwapsMovingAndSizing)
{
    Type("ZOOM");
    Type("D");
    EXPECT_EQ(view->m_nStep, 211);
    const QPoint centre = Pixel(150, 40);
    Move(centre);
    const VERTEX c = World(centre);
    EXPECT_NEAR((view->m_rcDynamicZoom.left + view->m_rcDynamicZoom.right) / 2, c.x, 1e-6);
    Click(centre);
    EXPECT_EQ(view->m_nStep, 212);
    const QPoint edge = Pixel(170, 40);
    Move(edge);
    EXPECT_NEAR(std::fabs(view->m_rcDynamicZoom.right - view->m_rcDynamicZoom.left) / 2, World(edge).x - c.x,
                1e-6);
    Click(edge);
    EXPECT_EQ(view->m_nStep, 211);
    const CRectD frameRect = view->m_rcDynamicZoom;
    Type("");
    EXPECT_EQ(view->m_nCommand, 0);
    const CRectD v = view->GetVisibleWorldRect();
    EXPECT_LT(v.Width(), 2 * std::fabs(frameRect.right - frameRect.left));
    EXPECT_GE(v.right + 1e-6, std::max(frameRect.left, frameRect.right));
}
} // namespace

namespace
{
// Ctrl widens the pick box by MagnifyFactor.
TEST_F(CamClickTest, CtrlMagnifiesThePickBox)
{
    g_Opzioni.m_iMagnifyFactor = 3;
    Move(QPoint(300, 300));
    const double plain = view->m_dPickAperture;
    EXPECT_NEAR(plain, std::fabs(view->m_mapping.PixelsToLength(g_Opzioni.m_iPickBoxSizePixel + 1)), 1e-12);
    ctrl = true;
    Move(QPoint(301, 300));
    EXPECT_NEAR(view->m_dPickAperture, 3 * plain, 1e-12);
    g_Opzioni.m_iMagnifyFactor = 0;
    Move(QPoint(302, 300));
    EXPECT_NEAR(view->m_dPickAperture, plain, 1e-12) << "a factor below 1 magnifies nothing";
}
} // namespace

namespace
{
// The option steps of MOVE, ROTATE and SCALE, answered with typed words and points (a typed
// point is a click): displacement, reference angle by two points, new angle by two points,
// copy mode, reference length by points, new length typed or by points.
TEST_F(CamClickTest, TransformOptionSteps)
{
    // The square spans (125, 20)-(165, 60).
    struct Case
    {
        std::vector<const char*> lines;
        double l, b, r, t;
        int squares;
    } const cases[] = {
        {{"MOVE", "D", "5,3"}, 130, 23, 170, 63, 1},
        {{"MOVE", "10,10", ""}, 135, 30, 175, 70, 1},
        {{"ROTATE", "125,20", "R", "0,0", "0,10", "125,120"}, 125, 20, 165, 60, 1},
        {{"ROTATE", "125,20", "P", "0,0", "0,10"}, 85, 20, 125, 60, 1},
        {{"ROTATE", "125,20", "R", "90", "180"}, 85, 20, 125, 60, 1},
        {{"ROTATE", "125,20", "C", "90"}, 125, 20, 165, 60, 2},
        {{"SCALE", "125,20", "R", "125,20", "165,20", "80"}, 125, 20, 205, 100, 1},
        {{"SCALE", "125,20", "R", "40", "P", "125,20", "145,20"}, 125, 20, 145, 40, 1},
        {{"SCALE", "125,20", "C", "-2"}, 125, 20, 165, 60, 2},
    };
    const int before = d->GetCurves()->CountNotErased();
    for (const Case& c : cases)
    {
        SelectOnly(square);
        pane->PrintMessage(CString(), FALSE, 1000);
        for (const char* line : c.lines)
            Type(line);
        const std::string what = std::string(c.lines[0]) + " " + c.lines[2];
        EXPECT_EQ(view->m_nCommand, 0) << what;
        EXPECT_EQ(view->m_nStep, 0) << what;
        const CRectD r = Box(square);
        EXPECT_NEAR(r.left, c.l, 1e-6) << what;
        EXPECT_NEAR(std::min(r.top, r.bottom), c.b, 1e-6) << what;
        EXPECT_NEAR(r.right, c.r, 1e-6) << what;
        EXPECT_NEAR(std::max(r.top, r.bottom), c.t, 1e-6) << what;
        EXPECT_EQ(d->GetCurves()->CountNotErased(), before + c.squares - 1) << what;
        view->UndoWithReport();
        if (c.squares == 2)
        {
            // A copy makes no undo step: erase it by hand.
            for (CCadObject* o : d->GetCurves()->Pointers())
                if (o != square && o->GetType() == square->GetType() && !o->IsErased() &&
                    o->id > square->id && d->GetCurves()->CountNotErased() > before)
                    d->GetCurves()->RemoveById(o->id);
        }
        else
            ExpectNear(MakeVertex(Box(square).left, Box(square).right), 125, 165, 1e-6, what.c_str());
    }
}
} // namespace

namespace
{
// A zoom window clicked inside MOVE: the move comes back with its base point and copies.
TEST_F(CamClickTest, ZoomWindowClickedInsideMove)
{
    SelectOnly(square);
    Type("MOVE");
    Type("10,10");
    ASSERT_EQ(view->m_nStep, 249);
    const int copies = view->m_pCopies ? view->m_pCopies->GetSize() : 0;
    EXPECT_EQ(copies, 1);
    Type("ZOOM");
    Click(Pixel(100, 0));
    EXPECT_EQ(view->m_nCommand, 3);
    Click(Pixel(200, 80));
    EXPECT_EQ(view->m_nCommand, 64);
    EXPECT_EQ(view->m_nStep, 249);
    EXPECT_EQ(view->m_pCopies ? view->m_pCopies->GetSize() : 0, copies);
    EXPECT_LT(view->GetVisibleWorldRect().Width(), 200);
    Type("15,7");
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_NEAR(Box(square).left, 130, 1e-6);
}
} // namespace
