// The drawing commands driven by real mouse clicks on a shown view, the clicks snapped.
#include "SnapFixture.h"
#include "core/SnapSettings.h"

#include <QMouseEvent>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Plays synthetic mouse events into the view's viewport and checks which objects the drawing holds
// afterwards. A test starts a command as text through InterpretaComandoUtente, feeds it points
// with Click, ends it with an empty line and then reads the curves. The first test clicks near end
// points and expects exact ones; the second turns snapping off and picks objects to trim or
// fillet.
class DrawingMouseTest : public SnapFixture
{
protected:
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        // The held buttons are the state after the event, so a press carries the left button and a
        // release carries none.
        QMouseEvent e(type, QPointF(at), QPointF(view->viewport()->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &e);
    }
    // Moves there, lets the snap search run as its timer would, and clicks.
    void Click(QPoint at)
    {
        // The move comes before the search and the press, so both work from the cursor at this
        // pixel.
        Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        view->SearchForOSnap();
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        ms += 1000;
    }
};

TEST_F(DrawingMouseTest, LineByThreeClicksLandsOnTheSnappedEndPoints)
{
    MakeView(DocumentWithLines({{0, 0, 100, 0}, {100, 0, 100, 60}, {0, 60, 40, 100}}));
    InstallCadSnapSeams();
    view->SetActive(true);
    CGVKCurves* curves = view->GetDrawing()->GetCurves();
    for (CCadObject* o : *curves)
        o->SetDrawn(TRUE);
    // Taken before the command runs, so the new lines sit at indices before and before + 1.
    const int before = curves->GetSize();
    view->InterpretaComandoUtente("LINE");
    ASSERT_EQ(view->m_nCommand, CViewCad::kDrawLine);
    view->m_snap.m_bObjectSnap = 1;
    // With end points as the working kind, a click near a line goes to its end.
    view->m_nSnapKindsWorking = SNAP_END_POINT;
    // Each click a few pixels off an end point.
    Click(PixelOf(3, -2));
    Click(PixelOf(98, 62));
    Click(PixelOf(42, 97));
    view->InterpretaComandoUtente("");
    // Three points make two segments, the second starting where the first ended.
    ASSERT_EQ(curves->GetSize(), before + 2);
    const std::array<std::array<double, 4>, 2> expected = {{{0, 0, 100, 60}, {100, 60, 40, 100}}};
    for (int i = 0; i < 2; ++i)
    {
        CCadObject* o = curves->GetAt(before + i);
        EXPECT_EQ(o->GetType(), CAD_OBJ_LINE);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        o->GetEndPointXY(0, &x1, &y1);
        o->GetEndPointXY(1, &x2, &y2);
        // The clicks are 2 or 3 units off, so agreement to 1e-9 shows that the snapped point was
        // stored.
        EXPECT_NEAR(x1, expected[i][0], 1e-9) << i;
        EXPECT_NEAR(y1, expected[i][1], 1e-9) << i;
        EXPECT_NEAR(x2, expected[i][2], 1e-9) << i;
        EXPECT_NEAR(y2, expected[i][3], 1e-9) << i;
    }
    CString name;
    view->GetDrawing()->undo.GetUndoName(&name);
    EXPECT_EQ(name, CString("Inserting new lines"));
}
// TRIM and FILLET picked with the mouse: a click picks the object under it.
TEST_F(DrawingMouseTest, TrimAndFilletByClicks)
{
    struct Case
    {
        const char* name;
        std::vector<std::array<double, 4>> lines;
        const char* start;
        std::vector<std::array<double, 2>> clicks;
        std::vector<std::array<double, 4>> boxes;
    };
    // The trim click at x = 45 lies between the crossings at 30 and 60, leaving 0 to 30 and 60 to
    // 100. The fillet of radius 10 shortens both lines to start 10 from the corner and adds an arc
    // boxed by (0, 0) and (10, 10).
    const Case cases[] = {
        {"trim between two crossings",
         {{0, 0, 100, 0}, {30, -20, 30, 20}, {60, -20, 60, 20}},
         "TRIM",
         {{45, 0}},
         {{0, 0, 30, 0}, {30, -20, 30, 20}, {60, -20, 60, 20}, {60, 0, 100, 0}}},
        {"fillet two polylines",
         {{0, 0, 100, 0}, {0, 0, 0, 60}},
         "FILLET R 10",
         {{50, 0}, {0, 30}},
         {{0, 0, 10, 10}, {0, 10, 0, 60}, {10, 0, 100, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeView(DocumentWithLines(c.lines));
        view->SetActive(true);
        view->m_snap.m_bObjectSnap = 0;
        CGVKCurves* curves = view->GetDrawing()->GetCurves();
        view->InterpretaComandoUtente(c.start);
        if (std::string(c.start) == "TRIM")
            view->InterpretaComandoUtente("");
        for (const auto& at : c.clicks)
            Click(PixelOf(at[0], at[1]));
        view->InterpretaComandoUtente("");
        std::vector<std::array<long, 4>> boxes, expected;
        for (CCadObject* o : *curves)
            if (!o->IsErased() && o->GetType() != CAD_OBJ_PRINT_AREA)
            {
                CRectD e;
                o->GetExtents(&e);
                // Rounding to thousandths allows exact comparison, and min and max make the box
                // independent of the direction of the y axis.
                boxes.push_back({std::lround(std::min(e.left, e.right) * 1e3),
                                 std::lround(std::min(e.top, e.bottom) * 1e3),
                                 std::lround(std::max(e.left, e.right) * 1e3),
                                 std::lround(std::max(e.top, e.bottom) * 1e3)});
            }
        for (const auto& b : c.boxes)
            expected.push_back({std::lround(b[0] * 1e3), std::lround(b[1] * 1e3), std::lround(b[2] * 1e3),
                                std::lround(b[3] * 1e3)});
        // Sorted because the order of the objects in the list is not part of the expectation.
        std::sort(boxes.begin(), boxes.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(boxes, expected);
    }
}
} // namespace
