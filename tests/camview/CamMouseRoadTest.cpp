// Editing a CAM project by mouse only: real press, move and release events on the view
// (fake clock), from picking and the selection windows through the drags to the editing
// words answered by clicks, with Esc in the middle of each.
#include "CamProjectFixture.h"
#include "TempDir.h"
#include "cadeditor/ViewCam_EditPanel.h"
#include "camview/ChildFrameCam.h"
#include "camview/DocCam.h"
#include "camview/ViewCam.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace camfixture;

namespace
{
// The fixture opens one CAM project in a real frame window and sends mouse events to the view's
// viewport. Tests speak in world coordinates, the helpers turn them into pixels, and the results
// are read back from the drawing, the undo list, the command pane and the view's own command
// state. The time and the Shift key come from members of this class, so no test depends on the
// machine's clock or keyboard.
class CamMouseRoadTest : public ::testing::Test
{
protected:
    CamMouseRoadTest()
    {
        // The options are global and are changed below and by single tests, so the whole set is
        // copied first and put back in the destructor.
        saved = g_Opzioni;
        // A message box is answered with IDOK at once, as a modal one would stop the test. The
        // handler captures this, so it has to be taken out before the fixture is gone.
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                boxes += text;
                return IDOK;
            });
        area.resize(1000, 700);
        area.show();
        square = p.square;
        plate = p.plate;
        pocket = p.pocket;
        groove = p.groove;
        // The document is handed over to the frame here. From this line on it is reached through
        // the view and its drawing, not through p.doc.
        frame = new CChildFrameCam(std::move(p.doc));
        EXPECT_TRUE(frame->OnCreateClient());
        area.addSubWindow(frame);
        frame->showMaximized();
        // The pending show and resize events are delivered before the zoom below, so that the
        // viewport has its final size when the scale is chosen. A later resize would shift the
        // pixels the tests aim at.
        QApplication::processEvents();
        view = frame->GetView();
        pane = frame->GetPane();
        d = view->GetDrawing();
        c = d->GetCurves();
        d->ResetUndoStep();
        view->ZoomExtents();
        // Time stands still unless a test moves it. A click adds 1000 to the clock against a
        // double-click time of 400, so two clicks on the same spot stay two single clicks.
        view->m_mouseHooks.tick = [this] { return now; };
        view->m_mouseHooks.doubleClickMs = [] { return 400; };
        // This reads the same member that sets the modifiers of the sent events, so the hook and
        // the event cannot disagree about Shift.
        view->m_mouseHooks.shift = [this] { return shift; };
        view->m_mouseHooks.ctrl = [] { return false; };
        view->m_mouseHooks.contextMenu = [](CViewCam*, int, int) {};
        // With every snap off, a clicked point is the world point of its pixel. A snap could pull
        // it further away than the one-pixel tolerance of the checks.
        view->m_snap.m_bObjectSnap = view->m_snap.m_bGridSnap = view->m_snap.m_bPolarSnap = 0;
        view->m_snap.m_bOrthoSnap = view->m_snap.m_bSmartPolarSnap = view->m_snap.m_bReserved = 0;
        g_Opzioni.m_bAbilitaCurvaLampeggianteSottoSelezione = 0;
    }
    ~CamMouseRoadTest() override
    {
        // The body of the destructor runs before the members are destroyed, so the frame inside
        // the MDI area, and the drawing with it, can still be reached here.
        d->modifiedCount = 0;
        SetMessageBoxHandler({});
        g_Opzioni = saved;
    }
    QWidget* vp() const { return view->viewport(); }
    // The result is a whole pixel, so World(Pixel(x, y)) may differ from (x, y) by a fraction of a
    // pixel. Checks on dragged geometry therefore compare with World() of the pixel, or allow
    // PixelSize().
    QPoint Pixel(double x, double y) const { return view->WorldToClient(x, y); }
    VERTEX World(QPoint q) const
    {
        double x = 0, y = 0;
        view->ClientToWorld(q.x(), q.y(), &x, &y);
        return MakeVertex(x, y);
    }
    // One world length of a pixel: the tolerance of a clicked point.
    double PixelSize() const { return std::fabs(World(QPoint(1, 0)).x - World(QPoint(0, 0)).x); }
    // A move event has no button of its own, so the first button argument is NoButton and a drag
    // is told only by the held buttons. sendEvent delivers directly: the view has dealt with the
    // move when this returns.
    void Move(QPoint at, Qt::MouseButtons held = Qt::NoButton)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(at), vp()->mapToGlobal(QPointF(at)), Qt::NoButton, held,
                      shift ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::sendEvent(vp(), &e);
    }
    // Only what was drawn can be picked.
    void Render()
    {
        // The image has the size of the viewport, so that drawn and clicked pixels match. It is
        // thrown away; the call is made for what drawing leaves behind for picking.
        QImage image(view->viewport()->size(), QImage::Format_RGB32);
        view->RenderTo(image);
    }
    void Click(QPoint at)
    {
        // Drawn again before each click, since an object added or moved since the last drawing
        // could not be picked where it now lies.
        Render();
        const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
        Move(at);
        QTest::mousePress(vp(), Qt::LeftButton, mods, at);
        QTest::mouseRelease(vp(), Qt::LeftButton, mods, at);
        // This steps past the double-click time. A test that sends press and release itself has to
        // advance the clock on its own before it clicks again.
        now += 1000;
    }
    void ClickAt(double x, double y) { Click(Pixel(x, y)); }
    // Press, moves in steps with the button held, release.
    void Drag(QPoint from, QPoint to)
    {
        Render();
        Move(from);
        QTest::mousePress(vp(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= 4; ++i)
            Move(from + (to - from) * i / 4, Qt::LeftButton);
        QTest::mouseRelease(vp(), Qt::LeftButton, {}, to);
        now += 1000;
    }
    void Type(const char* text)
    {
        // The text goes straight into the pane and is executed from there, without key events, so
        // the keyboard focus plays no part.
        pane->AppendText(text, 1000);
        view->ExecuteCommandLine();
    }
    void Esc() { QTest::keyClick(view, Qt::Key_Escape); }
    CRectD Box(CCadObject* o) const
    {
        // The rectangle is returned as the object gives it, with no fixed order of left and right
        // or top and bottom. That is why many checks take the min or max of two sides.
        CRectD r;
        o->GetExtents(&r);
        return r;
    }
    void SelectOnly(std::vector<CCadObject*> objects)
    {
        // Everything is deselected first, so a selection left by an earlier case cannot take part
        // in the next command.
        c->SelectAll(FALSE, 0);
        // As a click selects: with grips.
        for (CCadObject* o : objects)
            o->Select(TRUE, 1);
    }
    std::vector<int> SelectedIds() const
    {
        std::vector<int> ids;
        // The ids come in the order of the curve list, not in the order of selection, and the
        // expected lists have to be written that way. Erased objects stay in the list and are
        // skipped.
        for (CCadObject* o : *c)
            if (o->IsSelected() && !o->IsErased())
                ids.push_back(o->id);
        return ids;
    }
    int Alive() const
    {
        int n = 0;
        // Erased objects remain in the collection, so its size would not drop after a deletion;
        // only the ones not erased are counted.
        for (CCadObject* o : *c)
            n += o->IsErased() ? 0 : 1;
        return n;
    }
    CString UndoName() const
    {
        CString name;
        d->undo.GetUndoName(&name);
        return name;
    }
    bool PaneHas(const char* text) const { return pane->GetText().Find(text) >= 0; }
    void ClearPane()
    {
        // Emptied before a check, so that PaneHas cannot find the text of an earlier command or
        // case.
        pane->SetText(CString());
        pane->PrintMessage(CString(), FALSE, 1000);
    }
    void ExpectIdle(const char* what) const
    {
        // Idle means no command, no step, no moving copies and no rubber band. A null pointer and
        // an empty holder both count as nothing shown. These are EXPECTs, so one failure still
        // reports the others.
        EXPECT_EQ(view->m_nCommand, 0) << what;
        EXPECT_EQ(view->m_nStep, 0) << what;
        EXPECT_FALSE(view->m_pCopies && view->m_pCopies->GetSize() > 0) << what;
        EXPECT_FALSE(view->m_pRubberBand && view->m_pRubberBand->curve) << what;
    }

    COpzioni saved;
    CamProject p;
    // Members are destroyed in reverse order, so the area, which owns the frame as a Qt child,
    // goes before the project and the saved options declared above it.
    QMdiArea area;
    CChildFrameCam* frame = nullptr;
    CViewCam* view = nullptr;
    CViewCam_EditPanel* pane = nullptr;
    CCamDrawing* d = nullptr;
    CGVKCurves* c = nullptr;
    CCadObject* square = nullptr;
    CCadObject* plate = nullptr;
    CCadObject* pocket = nullptr;
    CCadObject* groove = nullptr;
    std::uint32_t now = 100000;
    // This drives both the event modifiers and the view's Shift hook. A test that sets it has to
    // clear it again, or its later clicks count as Shift clicks.
    bool shift = false;
    CString boxes;
};

// An idle click on a part's edge selects it, the same click with Shift takes it off again;
// a click on the bare sheet picks nothing (the sheet never) and opens a window instead.
TEST_F(CamMouseRoadTest, IdleClicksPickPartsNeverTheSheet)
{
    // The cases build on each other: each starts from the selection the one before left. The
    // square gives {square}, the pocket with Shift {square, pocket}, the square again with Shift
    // {pocket}, and the bare sheet leaves {pocket} and opens a window.
    struct Case
    {
        const char* what;
        // These are world coordinates. The square spans 125 to 165 in x and 20 to 60 in y, so
        // (125, 30) lies on its left edge.
        double x, y;
        bool withShift;
        std::vector<int> selected;
        const char* pane;
        bool window;
    } const cases[] = {
        {"edge of the square", 125, 30, false, {square->id}, "Selected 1 object", false},
        {"edge of the pocket with Shift",
         145,
         75,
         true,
         {square->id, pocket->id},
         "Selected 2 objects",
         false},
        {"square again with Shift", 125, 30, true, {pocket->id}, "Selected 1 object", false},
        {"bare sheet", 112, 82, false, {pocket->id}, "Pick the opposite corner", true},
    };
    c->SelectAll(FALSE, 0);
    for (const Case& k : cases)
    {
        ClearPane();
        shift = k.withShift;
        ClickAt(k.x, k.y);
        shift = false;
        EXPECT_EQ(SelectedIds(), k.selected) << k.what;
        EXPECT_TRUE(PaneHas(k.pane)) << k.what << ": " << pane->GetText().GetString();
        // Command 4 is the selection window waiting for its second corner; it may be running only
        // after the click on the bare sheet.
        EXPECT_EQ(view->m_nCommand == 4, k.window) << k.what;
        // Id 1 is the sheet. The lookup is tested first, as it may find nothing.
        EXPECT_FALSE(c->FindById(1) && c->FindById(1)->IsSelected()) << k.what;
    }
    // The last case leaves its window open, so Esc has to come before the idle check.
    Esc();
    ExpectIdle("Esc closes the window");
}

// Two parts under the click open the chooser: Cancel keeps the selection as it was, a
// choice selects that one part.
TEST_F(CamMouseRoadTest, OverlappingPartsOpenTheChooser)
{
    CCadObject* twin = c->AddNew();
    // The left edges lie at 125 and 125.2, and the click below at 125.1 is 0.1 from each, so both
    // parts are under the cursor.
    SetRegion(twin, Square(125.2, 20, 40));
    twin->GetCamAttributes(TRUE);
    struct Case
    {
        // -1 is Cancel; 5 is an index past the two parts offered and has to act like Cancel; 1
        // takes the second part. Its expected list stays empty and is not compared, as the order
        // in which the two are offered is left open.
        int answer;
        std::vector<int> selected;
    } const cases[] = {{-1, {pocket->id}}, {5, {pocket->id}}, {1, {}}};
    for (const Case& k : cases)
    {
        SelectOnly({pocket});
        int asked = 0, offered = 0;
        // Set anew in every pass, because the lambda refers to the counters and the answer of that
        // pass.
        view->m_chooseSingleObject = [&](CViewCam*, const CDWordArray& ids, const CDWordArray&)
        {
            ++asked;
            offered = static_cast<int>(ids.GetSize());
            return k.answer;
        };
        ClickAt(125.1, 30);
        EXPECT_EQ(asked, 1) << k.answer;
        EXPECT_EQ(offered, 2) << k.answer;
        std::vector<int> want = k.selected;
        if (k.answer == 1)
        {
            ASSERT_EQ(SelectedIds().size(), 2u) << "the pocket and the chosen one";
            EXPECT_TRUE(pocket->IsSelected());
            // Both values are made bool first, as two BOOLs can be true with different numbers.
            // Unequal then means that one is selected and the other is not.
            EXPECT_NE(square->IsSelected() != FALSE, twin->IsSelected() != FALSE) << "exactly one of the two";
        }
        else
            EXPECT_EQ(SelectedIds(), want) << k.answer;
        // If the click left a selection window open, it is closed here; otherwise the next case's
        // click would be taken as its second corner.
        if (view->m_nCommand == 4)
            Esc();
    }
}

// Rightwards a window takes what lies wholly inside, leftwards a crossing what it touches,
// both by click, move and click.
TEST_F(CamMouseRoadTest, WindowAndCrossingByMouse)
{
    // The direction from a to b decides the kind. The second and third cases use the same
    // rectangle, x 140 to 170, which cuts the square at 125 to 165: drawn rightwards it takes
    // nothing, drawn leftwards it takes the square.
    struct Case
    {
        const char* what;
        VERTEX a, b;
        std::vector<int> selected;
        // The fill colour of the band tells the two kinds apart on screen: 5 for a window, 1 for a
        // crossing.
        short fill;
    } const cases[] = {
        {"window around the square", MakeVertex(120, 12), MakeVertex(170, 66), {square->id}, 5},
        {"window through the square", MakeVertex(140, 10), MakeVertex(170, 66), {}, 5},
        {"crossing through the square", MakeVertex(170, 66), MakeVertex(140, 10), {square->id}, 1},
        {"crossing through square and pocket",
         MakeVertex(170, 90),
         MakeVertex(150, 50),
         {square->id, pocket->id},
         1},
    };
    for (const Case& k : cases)
    {
        c->SelectAll(FALSE, 0);
        ClearPane();
        ClickAt(k.a.x, k.a.y);
        // The first corner has to lie on bare sheet. On a part's edge the click would select that
        // part and no window would open, so the rest of the case would mean nothing.
        ASSERT_EQ(view->m_nCommand, 4) << k.what;
        Move(Pixel((k.a.x + k.b.x) / 2, (k.a.y + k.b.y) / 2));
        Move(Pixel(k.b.x, k.b.y));
        ASSERT_TRUE(view->m_pRubberBand && view->m_pRubberBand->curve) << k.what;
        EXPECT_EQ(view->m_pRubberBand->GetRegionFillColor(), k.fill) << k.what;
        ClickAt(k.b.x, k.b.y);
        EXPECT_EQ(SelectedIds(), k.selected) << k.what;
        CString text;
        // Only exactly one object takes the singular, so an empty window has to report "Selected 0
        // objects".
        text.Format(k.selected.size() == 1 ? "Selected %i object" : "Selected %i objects",
                    static_cast<int>(k.selected.size()));
        EXPECT_TRUE(PaneHas(text.GetString())) << k.what;
        ExpectIdle(k.what);
    }
}

// A polygon window by clicks, closed with Enter: only what lies wholly inside.
TEST_F(CamMouseRoadTest, PolygonSelectionByClicks)
{
    c->SelectAll(FALSE, 0);
    Type("WPOLYGON");
    ASSERT_EQ(view->m_nStep, 194);
    // The top side slants from (118, 70) to (175, 110). At x = 125 it is at about y = 75, above
    // the square's top at 60, so the square lies wholly inside.
    for (const VERTEX& v :
         {MakeVertex(118, 10), MakeVertex(175, 10), MakeVertex(175, 110), MakeVertex(118, 70)})
        ClickAt(v.x, v.y);
    Move(Pixel(120, 72));
    ASSERT_TRUE(view->m_pRubberBand && view->m_pRubberBand->curve) << "the band through the vertices";
    Type("");
    EXPECT_EQ(SelectedIds(), std::vector<int>{square->id}) << "the pocket reaches past the slanted side";
    ExpectIdle("after the polygon");
}

// Press on a selected part, drag past the threshold and release: the part moves by the
// drag as one undo step; the copies follow the cursor while dragging.
TEST_F(CamMouseRoadTest, DragMoveOfTheSelectionByMouse)
{
    SelectOnly({square});
    const int steps = d->undo.GetUndoCount();
    const QPoint from = Pixel(125, 30), to = from + QPoint(80, -40);
    Move(from);
    // Press, moves and release are sent one by one, so that the state can be checked between them.
    // The press alone only sets the drag mode; command 6 runs once the cursor has moved.
    QTest::mousePress(vp(), Qt::LeftButton, {}, from);
    EXPECT_EQ(view->m_nDragMode, 1);
    // The start is read from the view, not taken as (125, 30), because the press was rounded to a
    // pixel. The expected shift is end minus start, as the view sees both.
    const VERTEX start = view->m_ptCursor;
    Move(from + QPoint(40, -20), Qt::LeftButton);
    Move(to, Qt::LeftButton);
    EXPECT_EQ(view->m_nCommand, 6);
    ASSERT_TRUE(view->m_pCopies && view->m_pCopies->GetSize() == 1);
    CRectD shown;
    view->m_pCopies->GetAt(0)->GetExtents(&shown);
    const VERTEX end = World(to);
    EXPECT_NEAR(shown.left, 125 + end.x - start.x, PixelSize());
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, to);
    EXPECT_NEAR(Box(square).left, 125 + end.x - start.x, PixelSize());
    // The lower edge is the smaller of top and bottom, whichever of the two holds it; it started
    // at y = 20.
    EXPECT_NEAR(Box(square).bottom > Box(square).top ? Box(square).top : Box(square).bottom,
                20 + end.y - start.y, PixelSize());
    EXPECT_EQ(d->undo.GetUndoCount(), steps + 1);
    EXPECT_STREQ(UndoName().GetString(), "Moving 1 objects");
    ExpectIdle("after the drag");
    view->UndoWithReport();
    // Undo puts back the stored geometry, with no pixel in between, so the tolerance is 1e-9 here
    // and not a pixel.
    EXPECT_NEAR(Box(square).left, 125, 1e-9);
}

// A grip of the selected square pressed, released, then clicked elsewhere: that corner
// moves there, one undo step.
TEST_F(CamMouseRoadTest, GripDragByMouse)
{
    SelectOnly({square});
    view->Ridisegna();
    const int steps = d->undo.GetUndoCount();
    // (165, 60) is the corner of the square with the largest x and y, so the drag to (180, 70) has
    // to raise the right side and leave the left at 125.
    const QPoint grip = Pixel(165, 60), to = Pixel(180, 70);
    Render();
    Move(grip);
    QTest::mousePress(vp(), Qt::LeftButton, {}, grip);
    ASSERT_EQ(view->m_nCommand, 7) << "the press holds the grip";
    Move(grip + (to - grip) / 2, Qt::LeftButton);
    Move(to, Qt::LeftButton);
    ASSERT_TRUE(view->m_pCopies && view->m_pCopies->GetSize() == 1);
    CRectD shown;
    view->m_pCopies->GetAt(0)->GetExtents(&shown);
    EXPECT_NEAR(std::max(shown.right, shown.left), World(to).x, PixelSize()) << "the copy follows";
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, to);
    ASSERT_EQ(view->m_nCommand, 8) << "the release keeps the grip for the final click";
    // Until the final click only the copy has moved; the square itself still ends at 165.
    EXPECT_NEAR(std::max(Box(square).right, Box(square).left), 165, 1e-9);
    // Press and release were sent directly, so the clock has not moved since the press. Without
    // this step the next click would fall within the 400 of a double click.
    now += 1000;
    Click(to);
    const CRectD moved = Box(square);
    EXPECT_NEAR(std::max(moved.right, moved.left), World(to).x, PixelSize());
    EXPECT_NEAR(std::min(moved.right, moved.left), 125, 1e-9) << "the other corners stay";
    EXPECT_EQ(d->undo.GetUndoCount(), steps + 1);
    EXPECT_STREQ(UndoName().GetString(), "Moving 1 vertices");
    ExpectIdle("after the grip");
    view->UndoWithReport();
    EXPECT_NEAR(std::max(Box(square).right, Box(square).left), 165, 1e-9);
}

// The release of a grip drag: a two-point polyline whose end is dropped on its start
// becomes a point; a moved end elsewhere keeps the line.
TEST_F(CamMouseRoadTest, GripReleaseOnShortAndLongPolylines)
{
    struct Case
    {
        const char* what;
        VERTEX to;
        short type;
    } const cases[] = {{"end moved away", MakeVertex(60, 115), CAD_OBJ_POLYLINE},
                       {"end dropped on the start", MakeVertex(20, 110), CAD_OBJ_POINT}};
    for (const Case& k : cases)
    {
        // The line of the first case stays in the drawing with the same start point. SelectOnly
        // leaves just the new line selected, so it is the new line's grip that the click takes.
        CCadObject* line = c->AddNew();
        SetPolyline(line, {{20, 110}, {40, 110}}, false);
        line->GetCamAttributes(TRUE);
        SelectOnly({line});
        // A click without a drag is enough to take the grip: the press picks it up, the release
        // leaves command 8 waiting, and the next click drops it.
        Click(Pixel(40, 110));
        ASSERT_EQ(view->m_nCommand, 8) << k.what;
        Click(Pixel(k.to.x, k.to.y));
        EXPECT_EQ(line->GetType(), k.type) << k.what;
        ExpectIdle(k.what);
    }

    // A long open polyline (past the cached-outline limit) is rebuilt after the drag.
    g_Opzioni.m_iMaxNumLineePolilineaPerVT2PuntiMezzo = 3;
    // Five vertices and four segments are both above the limit of 3 set just before. The option
    // goes back with the saved set in the destructor.
    CCadObject* zig = c->AddNew();
    SetPolyline(zig, {{20, 85}, {30, 90}, {40, 85}, {50, 90}, {60, 85}}, false);
    zig->GetCamAttributes(TRUE);
    SelectOnly({zig});
    view->Ridisegna();
    Click(Pixel(60, 85));
    ASSERT_EQ(view->m_nCommand, 8);
    Click(Pixel(70, 80));
    CRectD box = Box(zig);
    // The last vertex goes from (60, 85) to (70, 80), so the largest x becomes 70 and the smallest
    // y 80. Extents kept from before the drag would still give 60 and 85.
    EXPECT_NEAR(std::max(box.left, box.right), World(Pixel(70, 80)).x, PixelSize());
    EXPECT_NEAR(std::min(box.top, box.bottom), World(Pixel(70, 80)).y, PixelSize())
        << "the extents follow the moved vertex";
}

// COPY with Multiple by clicks: the copies follow the cursor with their offset from the
// base point, each click adds one, Esc ends; undo takes one copy at a time.
TEST_F(CamMouseRoadTest, CopyMultipleByClicks)
{
    SelectOnly({square});
    const int before = Alive(), steps = d->undo.GetUndoCount();
    Type("COPY");
    Type("M");
    ASSERT_EQ(view->m_nStep, 163);
    // The base point is the lower left corner of the square, so the lower left corner of the copy
    // has to sit at the cursor itself. Step 163 asks for this point, step 164 for each target.
    ClickAt(125, 20);
    ASSERT_EQ(view->m_nStep, 164);
    const QPoint targets[] = {Pixel(30, 80), Pixel(80, 80)};
    for (const QPoint& t : targets)
    {
        Move(t);
        ASSERT_TRUE(view->m_pCopies && view->m_pCopies->GetSize() == 1);
        CRectD shown;
        view->m_pCopies->GetAt(0)->GetExtents(&shown);
        EXPECT_NEAR(std::min(shown.left, shown.right), World(t).x, PixelSize())
            << "the copy sits at the cursor";
        EXPECT_NEAR(std::min(shown.top, shown.bottom), World(t).y, PixelSize());
        ASSERT_TRUE(view->m_pAidObjects[0] && view->m_pAidObjects[0]->curve) << "the line from the base";
        Click(t);
    }
    EXPECT_EQ(view->m_nStep, 164) << "Multiple asks again";
    EXPECT_EQ(Alive(), before + 2);
    Esc();
    ExpectIdle("Esc after the copies");
    EXPECT_EQ(Alive(), before + 2) << "Esc keeps what was placed";
    // Each placed copy is an undo step of its own, so two clicks add two steps and Esc adds none.
    EXPECT_EQ(d->undo.GetUndoCount(), steps + 2);
    EXPECT_STREQ(UndoName().GetString(), "Copy of 1 objects");
    EXPECT_NEAR(Box(square).left, 125, 1e-9);
}

// MIRROR by two clicks and the typed answer; the mirrored copies follow the second point.
TEST_F(CamMouseRoadTest, MirrorByClicksAndTheTypedAnswer)
{
    // With Y the mirrored part is added to the original, so the count rises by one; with N the
    // count stays as it was.
    const struct
    {
        const char* answer;
        int added;
    } cases[] = {{"Y", 1}, {"N", 0}};
    for (const auto& k : cases)
    {
        SelectOnly({square});
        const int before = Alive();
        ClearPane();
        Type("MIRROR");
        ASSERT_EQ(view->m_nStep, 165) << k.answer << pane->GetText().GetString();
        ClickAt(120, 0);
        Move(Pixel(120, 30));
        Move(Pixel(120, 50));
        ASSERT_TRUE(view->m_pCopies && view->m_pCopies->GetSize() == 1) << k.answer;
        CRectD shown;
        view->m_pCopies->GetAt(0)->GetExtents(&shown);
        // Mirroring about x = 120 takes x to 240 - x: the right edge at 165 lands on 75 and
        // becomes the left one. The tolerance is wide because an error in the clicked axis counts
        // twice in the mirrored point.
        EXPECT_NEAR(std::min(shown.left, shown.right), 240 - 165, 1.0) << "mirrored about x = 120";
        ClickAt(120, 50);
        ASSERT_EQ(view->m_nStep, 167) << k.answer;
        Type(k.answer);
        EXPECT_EQ(Alive(), before + k.added) << k.answer << pane->GetText().GetString();
        EXPECT_STREQ(UndoName().GetString(), "Mirroring of 1 objects");
        ExpectIdle(k.answer);
        // Undone in every pass, so that the second answer starts from the same drawing as the
        // first.
        view->UndoWithReport();
        EXPECT_NEAR(Box(square).left, 125, 1e-9) << k.answer;
    }
}

// DIST and ID answered by clicks.
TEST_F(CamMouseRoadTest, InquiriesByClicks)
{
    // Pixel-exact points: the clicked world points are those of the pixels.
    const QPoint a = Pixel(20, 20), b = a + QPoint(100, -60);
    // The pane is compared as text with three decimals, so the expected values are computed from
    // the very pixels clicked. Round world numbers would miss by the rounding to a pixel.
    const VERTEX wa = World(a), wb = World(b);
    ClearPane();
    Type("ID");
    Click(a);
    CString id;
    id.Format("X = %.3f    Y = %.3f", wa.x, wa.y);
    EXPECT_TRUE(PaneHas(id.GetString())) << pane->GetText().GetString();
    ExpectIdle("ID");
    ClearPane();
    Type("DIST");
    Click(a);
    Click(b);
    CString dist;
    dist.Format("Distance = %.3f", std::hypot(wb.x - wa.x, wb.y - wa.y));
    EXPECT_TRUE(PaneHas(dist.GetString())) << pane->GetText().GetString();
    ExpectIdle("DIST");
}

// AREA: the band runs through the vertices and the cursor.
TEST_F(CamMouseRoadTest, AreaBandFollowsTheCursor)
{
    Type("AREA");
    ClickAt(0, 0);
    ClickAt(10, 0);
    Move(Pixel(10, 10));
    // AREA keeps its band in the polygon curves, not in the rubber band, so ExpectIdle does not
    // cover it and the test checks it separately.
    ASSERT_TRUE(view->m_pPolygonCurves && view->m_pPolygonCurves->GetSize() == 1);
    EXPECT_EQ(view->m_pPolygonCurves->GetAt(0)->GetRegionFillColor(), 4);
    ClickAt(10, 10);
    Type("");
    // Only the label is checked, as the value depends on the pixels hit: the exact triangle would
    // give 10 * 10 / 2 = 50.
    EXPECT_TRUE(PaneHas("Area = ")) << pane->GetText().GetString();
    EXPECT_FALSE(view->m_pPolygonCurves && view->m_pPolygonCurves->GetSize() > 0) << "the band goes";
}

// COPYCLIP, then PASTECLIP placed by a click: the pasted part sits with its stored offset at
// the click and its copies followed the cursor before.
TEST_F(CamMouseRoadTest, PasteByClickAfterCopyclip)
{
    QTemporaryDir temp;
    CString savedTemp = g_strSharedDataFolder;
    // The shared data folder points to a temporary directory during the test, so the real one is
    // not touched. The slash belongs to the value, and the old folder is put back at the end.
    g_strSharedDataFolder = (temp.path() + "/").toUtf8().constData();
    SelectOnly({square});
    const int before = Alive();
    Type("COPYCLIP");
    Type("PASTECLIP");
    ASSERT_EQ(view->m_nStep, 161);
    const QPoint at = Pixel(30, 80);
    Move(at);
    ASSERT_TRUE(view->m_pCopies && view->m_pCopies->GetSize() == 1);
    CRectD shown;
    view->m_pCopies->GetAt(0)->GetExtents(&shown);
    EXPECT_NEAR(std::min(shown.left, shown.right), World(at).x, PixelSize());
    Click(at);
    EXPECT_EQ(Alive(), before + 1);
    // The pasted part is appended to the curve list, so it is the last entry.
    CCadObject* pasted = c->GetAt(c->GetSize() - 1);
    const CRectD box = Box(pasted);
    EXPECT_NEAR(std::min(box.left, box.right), World(at).x, PixelSize());
    EXPECT_NEAR(std::min(box.top, box.bottom), World(at).y, PixelSize());
    ExpectIdle("after the paste");
    g_strSharedDataFolder = savedTemp;
}

// Bridges by clicks with bridges shown: add on the square, a move onto the plate refused,
// a move along the square done, then deleted.
TEST_F(CamMouseRoadTest, BridgesByClicks)
{
    Type("SHOW_BRIDGES");
    // A reference to the square's own array, so the counts below follow each add and delete
    // without being fetched again.
    CBridgeArray& bridges = square->cam->Bridges;
    Type("ADD_BRIDGE");
    ASSERT_EQ(view->m_nStep, 431);
    ClickAt(145, 20);
    ASSERT_EQ(bridges.GetSize(), 1);
    // The anchor is exact to 1e-6 although the click was rounded to a pixel, so the bridge is set
    // on the curve and not at the cursor. The x along the edge depends on the pixel and is not
    // checked.
    EXPECT_NEAR(bridges.GetAt(0)->Anchor.y, 20, 1e-6);
    Esc();
    ExpectIdle("after adding");

    Type("MOVE_BRIDGE");
    // The bridge is picked at its real anchor, which may be a fraction of a pixel from the 145
    // that was clicked.
    ClickAt(bridges.GetAt(0)->Anchor.x, 20);
    ASSERT_EQ(view->m_nStep, 435);
    ClearPane();
    ClickAt(50, 15);
    EXPECT_TRUE(PaneHas("SAME region")) << pane->GetText().GetString();
    // A refused target leaves the command at the same step, so the next click is still taken as
    // the target of the same bridge.
    EXPECT_EQ(view->m_nStep, 435);
    // (165, 40) is on the right edge while the bridge began on the bottom one: it may change sides
    // as long as it stays on the same curve.
    ClickAt(165, 40);
    EXPECT_NEAR(bridges.GetAt(0)->Anchor.x, 165, 1e-6);
    EXPECT_STREQ(UndoName().GetString(), "Moving bridge");
    Esc();

    Type("DEL_BRIDGE");
    ClickAt(165, 40);
    EXPECT_EQ(bridges.GetSize(), 0);
    EXPECT_STREQ(UndoName().GetString(), "Deleting bridge");
    Esc();
    ExpectIdle("after deleting");
}

// BRIDGES_PAR by mouse: a click beside any bridge starts a rectangle whose band follows
// the cursor from that corner; the second click selects the bridges inside.
TEST_F(CamMouseRoadTest, BridgeRectangleByClicks)
{
    CBridgeArray& bridges = square->cam->Bridges;
    bridges.AddBridge(MakeVertex(165, 30), 5, -1, 2);
    bridges.AddBridge(MakeVertex(165, 50), 5, -1, 2);
    // This one lies on the left edge at x = 125, outside the rectangle of 155 to 175 by 25 to 55,
    // so that just the two on the right edge are counted.
    bridges.AddBridge(MakeVertex(125, 50), 5, -1, 2);
    Type("BRIDGES_PAR");
    ASSERT_EQ(view->m_nStep, 437);
    ClearPane();
    ClickAt(155, 25);
    ASSERT_EQ(view->m_nStep, 438) << pane->GetText().GetString();
    EXPECT_FALSE(PaneHas("Impossible")) << "a click beside the bridges is no refusal";
    Move(Pixel(175, 55));
    ASSERT_TRUE(view->m_pRubberBand && view->m_pRubberBand->curve);
    CRectD band;
    view->m_pRubberBand->GetExtents(&band);
    EXPECT_NEAR(std::min(band.left, band.right), World(Pixel(155, 25)).x, PixelSize())
        << "from the first corner";
    EXPECT_NEAR(std::min(band.top, band.bottom), World(Pixel(155, 25)).y, PixelSize());
    EXPECT_EQ(view->m_pRubberBand->GetRegionFillColor(), 5);
    ClickAt(175, 55);
    // The second corner brings the command back to step 437, ready for another pick, so Esc is
    // needed to end it.
    EXPECT_EQ(view->m_nStep, 437);
    EXPECT_EQ(bridges.CountSelected(), 2);
    Esc();
    ExpectIdle("after the rectangle");
}

// Start point and sense of rotation by a click on the curve.
TEST_F(CamMouseRoadTest, StartPointAndReverseByClick)
{
    Type("INVERT_ROT");
    // Read after the command is typed and before the click, so the change can only come from the
    // click.
    const BOOL clockwise = CCadObject::IsClockwise(square->GetGeometry(0));
    ClickAt(145, 20);
    EXPECT_NE(CCadObject::IsClockwise(square->GetGeometry(0)), clockwise);
    EXPECT_STREQ(UndoName().GetString(), "Inverting sense of rotation of curve");
    Esc();
    Type("MOVE_START_POINT");
    ClickAt(120, 104);
    GeoPoint start;
    ASSERT_TRUE(groove->GetEndPoint(0, &start));
    EXPECT_NEAR(start.x, 120, 1e-6);
    EXPECT_STREQ(UndoName().GetString(), "Moving starting point");
    Esc();
    ExpectIdle("after the start point");
}

// Esc half-way through each command leaves the drawing as it was: nothing added, nothing
// moved, no undo step, nothing dynamic left on the screen.
TEST_F(CamMouseRoadTest, EscHalfWayRestoresNothingHalfDone)
{
    QTemporaryDir temp;
    CString savedTemp = g_strSharedDataFolder;
    g_strSharedDataFolder = (temp.path() + "/").toUtf8().constData();
    // Each start function brings its command to a point where something is pending, and the loop
    // then makes the same checks for all after Esc. The lambdas click in world points that assume
    // the square is selected.
    struct Case
    {
        const char* what;
        std::function<void()> start;
    } const cases[] = {
        {"MOVE after the base",
         [&]
         {
             Type("MOVE");
             ClickAt(125, 20);
             Move(Pixel(60, 90));
         }},
        {"ROTATE after the centre",
         [&]
         {
             Type("ROTATE");
             ClickAt(125, 20);
             Move(Pixel(60, 90));
         }},
        {"SCALE after the base",
         [&]
         {
             Type("SCALE");
             ClickAt(125, 20);
             Move(Pixel(60, 90));
         }},
        {"COPY after the base",
         [&]
         {
             Type("COPY");
             ClickAt(125, 20);
             Move(Pixel(60, 90));
         }},
        {"MIRROR after the first point",
         [&]
         {
             Type("MIRROR");
             ClickAt(120, 0);
             Move(Pixel(120, 50));
         }},
        {"PASTECLIP before the click",
         [&]
         {
             Type("COPYCLIP");
             Type("PASTECLIP");
             Move(Pixel(60, 90));
         }},
        {"window after its corner",
         [&]
         {
             ClickAt(112, 82);
             Move(Pixel(60, 90));
         }},
        {"grip held",
         [&]
         {
             Click(Pixel(165, 60));
             Move(Pixel(180, 70));
         }},
        {"bridge move picked",
         [&]
         {
             Type("MOVE_BRIDGE");
             // A bridge of the plate has its anchor at x = 60, so this click picks it. After Esc
             // it still has to be at 60.
             ClickAt(60, 15);
         }},
        {"AREA after two points",
         [&]
         {
             Type("AREA");
             ClickAt(0, 0);
             ClickAt(10, 0);
             Move(Pixel(10, 10));
         }},
    };
    for (const Case& k : cases)
    {
        SelectOnly({square});
        view->Ridisegna();
        // The counts are taken before the command starts, so that anything it added or recorded on
        // the way shows up after Esc.
        const int alive = Alive(), steps = d->undo.GetUndoCount();
        k.start();
        // This proves that the command really was running. If it had never started, all the checks
        // after Esc would pass without testing anything.
        EXPECT_NE(view->m_nCommand, 0) << k.what;
        Esc();
        ExpectIdle(k.what);
        EXPECT_FALSE(view->m_pPolygonCurves && view->m_pPolygonCurves->GetSize() > 0) << k.what;
        EXPECT_EQ(Alive(), alive) << k.what;
        EXPECT_EQ(d->undo.GetUndoCount(), steps) << k.what;
        const CRectD box = Box(square);
        EXPECT_NEAR(std::min(box.left, box.right), 125, 1e-9) << k.what;
        EXPECT_NEAR(std::max(box.left, box.right), 165, 1e-9) << k.what;
        EXPECT_NEAR(plate->cam->Bridges.GetAt(0)->Anchor.x, 60, 1e-9) << k.what;
        EXPECT_EQ(view->m_promptSteps.GetSize(), 0) << k.what << ": the prompt list is emptied";
    }
    g_strSharedDataFolder = savedTemp;
}

// The prompts of a running command are listed in order; the echo switch silences the pane.
TEST_F(CamMouseRoadTest, PromptListAndEcho)
{
    SelectOnly({square});
    Type("MOVE");
    ClickAt(125, 20);
    // One prompt for the base point and one for the target have been shown. The second entry also
    // carries the base point just clicked.
    ASSERT_EQ(view->m_promptSteps.GetSize(), 2);
    EXPECT_EQ(view->m_promptSteps.GetStep(0)->m_nPromptNumber, 247);
    EXPECT_EQ(view->m_promptSteps.GetStep(1)->m_nPromptNumber, 249);
    EXPECT_NEAR(view->m_promptSteps.GetStep(1)->m_FirstPoint.x, 125, 2 * PixelSize())
        << "with the point state of the moment";
    Esc();
    view->SetEcho(FALSE);
    SelectOnly({square});
    ClearPane();
    Type("MOVE");
    EXPECT_FALSE(PaneHas("base point")) << pane->GetText().GetString();
    // With the echo off the command still runs and waits at its first prompt; only the text in the
    // pane is missing.
    EXPECT_EQ(view->m_nStep, 247);
    Esc();
    EXPECT_TRUE(view->m_bEcho) << "the end of a command switches the echo on";
}

// The generated polyline loses the segments past its typed vertices.
TEST_F(CamMouseRoadTest, TemporaryPolylineLosesTheSegmentToTheCursor)
{
    // The polyline below has five points and so four segments. Three typed vertices leave 3 - 1 =
    // 2 segments, five leave all 4, and one would leave none but keeps 1. With no typed vertex
    // nothing is cut.
    struct Case
    {
        int vertices;
        int segmentsLeft;
    } const cases[] = {{3, 2}, {5, 4}, {0, 4}, {1, 1}}; // a polyline keeps its last segment
    for (const Case& k : cases)
    {
        view->m_pGenerated = std::make_unique<CCadObject>();
        SetPolyline(view->m_pGenerated.get(), {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}}, false);
        view->m_polygonPoints.RemoveAll();
        // Only the number of typed vertices counts here; their positions need not match the points
        // of the polyline.
        for (int i = 0; i < k.vertices; ++i)
            view->m_polygonPoints.AddVertex(i, i, 0);
        view->CancellaTrattoTemporaneoPolilinea();
        EXPECT_EQ(view->m_pGenerated->GetSegmentCount(), k.segmentsLeft) << k.vertices;
    }
    view->m_pGenerated.reset();
    view->m_polygonPoints.RemoveAll();
}
} // namespace

namespace
{
// Pictures of the road: a crossing window during a real drag of the cursor, a grip held by
// the mouse, bridge editing with bridges shown.
TEST_F(CamMouseRoadTest, PicturesOfTheMouseRoad)
{
    const std::string folder = std::getenv("HOLLAM_SHOT_DIR")
                                   ? std::string(std::getenv("HOLLAM_SHOT_DIR")) + "/"
                                   : ArtifactsFolder();
    c->SelectAll(FALSE, 0);
    const QImage before = view->viewport()->grab().toImage();
    ClickAt(170, 90);
    // The steps go from (166, 82) to (150, 50), the point clicked afterwards. Moving left from
    // (170, 90) makes it a crossing.
    for (int i = 1; i <= 5; ++i)
        Move(Pixel(170 - 4 * i, 90 - 8 * i));
    QApplication::processEvents();
    const QImage crossing = view->viewport()->grab().toImage();
    EXPECT_TRUE(crossing.save(QString::fromStdString(folder + "cam_mouse_crossing.png")));
    // (155, 55) is inside both the band and the square, 10 from the square's right edge and 5 from
    // its top, so the pixel changes through the fill and not through an outline.
    EXPECT_NE(before.pixel(Pixel(155, 55)), crossing.pixel(Pixel(155, 55)))
        << "the band's fill over the square";
    ClickAt(150, 50);
    EXPECT_EQ(SelectedIds(), (std::vector<int>{square->id, pocket->id}));

    // The grip held with the button down: the copy's corner follows the cursor.
    SelectOnly({square});
    Render();
    Move(Pixel(165, 60));
    QTest::mousePress(vp(), Qt::LeftButton, {}, Pixel(165, 60));
    Move(Pixel(175, 68), Qt::LeftButton);
    Move(Pixel(185, 75), Qt::LeftButton);
    QApplication::processEvents();
    const QImage grip = view->viewport()->grab().toImage();
    EXPECT_TRUE(grip.save(QString::fromStdString(folder + "cam_mouse_grip_drag.png")));
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, Pixel(185, 75));
    // The release leaves the grip waiting for its final click, so Esc drops it and the square
    // stays as it was for the bridges below.
    Esc();

    // Two bridges added by clicks away from the grips, the second picked for a move.
    c->SelectAll(FALSE, 0);
    Type("SHOW_BRIDGES");
    Type("ADD_BRIDGE");
    ClickAt(135, 20);
    ClickAt(165, 50);
    Esc();
    Type("MOVE_BRIDGE");
    ClickAt(165, 50);
    EXPECT_EQ(square->cam->Bridges.CountSelected(), 1) << "the picked bridge";
    // The part the pick selected is shown plain, so that the picked bridge stands out.
    square->Select(FALSE, 0);
    view->Ridisegna();
    // With the bridge picked, the cursor moves on before the picture is taken, so it shows the
    // move in progress. No target is clicked, and both bridges are still there afterwards.
    Move(Pixel(150, 60));
    QApplication::processEvents();
    const QImage bridges = view->viewport()->grab().toImage();
    EXPECT_TRUE(bridges.save(QString::fromStdString(folder + "cam_mouse_bridges.png")));
    EXPECT_EQ(square->cam->Bridges.GetSize(), 2);
    Esc();
}
} // namespace
