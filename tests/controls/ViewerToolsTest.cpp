// The preview's tools: picking control points, measuring, snapping, dragging, Esc and the
// messages to the owner.
#include "ViewerFixture.h"

#include "controls/ControlBeep.h"
#include "core/IniFile.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;
} // namespace

// Nine pixels to either side still picks the point. At ten the click counts as free space and
// starts a measure instead.
TEST_F(ViewerTest, ClickNineAndTenPixelsFromAControlPoint)
{
    struct Case
    {
        int offset;
        int drag;
        int measure;
    };
    for (const Case& c : {Case{9, 1, 0}, Case{10, 0, 1}, Case{-9, 1, 0}, Case{-10, 0, 1}})
    {
        const VERTEX at = World(QPoint(150, 120));
        // Limits of 1e20 either way leave the point free to move in practice.
        m_viewer->SetMovePoint(at.x, at.y, FALSE, FALSE, -1e20, 1e20, -1e20, 1e20);
        Click(QPoint(150 + c.offset, 120));
        EXPECT_EQ(m_viewer->m_nDragPoint, c.drag) << c.offset;
        EXPECT_EQ(m_viewer->m_nMeasureState, c.measure) << c.offset;
        // Ends the drag or measure that the click began, so the next case starts idle.
        m_viewer->ResetInteraction();
    }
}

TEST_F(ViewerTest, MeasuringTextAndItsTimer)
{
    // Takes millimetres and converts them for display. Differences keep their sign while the
    // distance does not: -25.4 mm reads dx = -1.00 in, d = 1.00 in, and the direction is 180
    // degrees.
    EXPECT_EQ(m_viewer->MeasureText(3, 4), "dx = 3.00 mm, dy = 4.00 mm, d = 5.00 mm, alpha = 53.13°");
    m_unit.SetUnitCode(CDialUnitaMisura::kInches);
    EXPECT_EQ(m_viewer->MeasureText(-25.4, 0), "dx = -1.00 in, dy = 0.00 in, d = 1.00 in, alpha = 180.00°");
    m_unit.SetUnitCode(CDialUnitaMisura::kMillimetres);

    const QPoint a(100, 200), b(160, 120);
    Click(a);
    ASSERT_EQ(m_viewer->m_nMeasureState, 1);
    m_viewer->OnMouseMove(b, false, false);
    const VERTEX wa = World(a), wb = World(b);
    // While measuring, the message follows the cursor and shows the vector from the first click to
    // it.
    EXPECT_EQ(m_viewer->m_strMessage, m_viewer->MeasureText(wb.x - wa.x, wb.y - wa.y));
    EXPECT_EQ(m_viewer->CoordinatesText(), m_viewer->m_strMessage);
    // Shift makes it orthogonal: here |dy| > |dx|, so x stays the start's.
    m_viewer->OnMouseMove(b, false, true);
    // b lies 60 pixels across and 80 up from a, so the larger vertical part is kept.
    EXPECT_DOUBLE_EQ(m_viewer->m_ptCursor.x, wa.x);
    m_viewer->OnMouseMove(b, false, false);
    Click(b);
    EXPECT_EQ(m_viewer->m_nMeasureState, 0);
    EXPECT_FALSE(m_viewer->m_strMessage.IsEmpty()) << "the result stays up";
    EXPECT_TRUE(m_viewer->IsTimerRunning(CChildCadViewer::kMessageTimer));
    EXPECT_EQ(m_viewer->TimerInterval(CChildCadViewer::kMessageTimer), 6000);
    m_viewer->OnMouseMove(b + QPoint(3, 3), false, false);
    // Called by hand instead of waiting six seconds. It clears the text and stops its own timer.
    m_viewer->OnTimer(CChildCadViewer::kMessageTimer);
    EXPECT_TRUE(m_viewer->m_strMessage.IsEmpty());
    EXPECT_FALSE(m_viewer->IsTimerRunning(CChildCadViewer::kMessageTimer));
}

TEST_F(ViewerTest, RadialSnapSteps)
{
    struct Case
    {
        BOOL symmetric;
        double x, y;
        double wantX, wantY;
    };
    // The distance from the base is rounded to the 1 mm step along the cursor's direction: 7.4
    // gives 7, 7.5 gives 8. A symmetric segment rounds its full length, so 3.7 means 7.4, then 7,
    // and half of that is 3.5; 3.75 means 7.5, then 8, and ends at 4. The point (3, 4) is already
    // 5 from the base and stays put.
    const Case cases[] = {
        {FALSE, 7.4, 0, 7.0, 0},    {FALSE, 7.5, 0, 8.0, 0},     {FALSE, 0, 7.4, 0, 7.0},
        {FALSE, 0.4, 0, 0, 0},      {TRUE, 3.7, 0, 3.5, 0},      {TRUE, 3.75, 0, 4.0, 0},
        {TRUE, 0.2, 0.1, 0.0, 0.0}, {FALSE, 3.0, 4.0, 3.0, 4.0},
    };
    for (const Case& c : cases)
    {
        // Base: the other end (0, 0), or the midpoint (0, 0) of a symmetric segment.
        if (c.symmetric)
            m_viewer->SetSegmentFree(-5, 0, 5, 0, FALSE, FALSE, FALSE, TRUE, -1e20, 1e20, -1e20, 1e20);
        else
            m_viewer->SetSegmentFree(0, 0, 10, 0, FALSE, FALSE, FALSE, FALSE, -1e20, 1e20, -1e20, 1e20);
        m_viewer->m_bRadialSnap = TRUE;
        // Set directly, so SnapCursor treats end 2 as being dragged without a simulated click.
        m_viewer->m_nDragPoint = 2;
        const CViewerPoint p = m_viewer->SnapCursor(c.x, c.y, false);
        EXPECT_NEAR(p.x, c.wantX, 1e-9) << c.x << "," << c.y << " symmetric " << c.symmetric;
        EXPECT_NEAR(p.y, c.wantY, 1e-9) << c.x << "," << c.y << " symmetric " << c.symmetric;
    }
    m_viewer->m_bRadialSnap = FALSE;
    const CViewerPoint p = m_viewer->SnapCursor(7.4, 0, false);
    EXPECT_DOUBLE_EQ(p.x, 7.4) << "off without the switch";
}

TEST_F(ViewerTest, RadialSnapStepBelowHalfBecomesHalf)
{
    // The lower bound of 0.5 applies in the displayed unit, before the conversion: 0.2 typed in
    // inches becomes 0.5 in, stored as 12.7 mm.
    struct Case
    {
        int unit;
        double typed;
        double storedMM;
    };
    for (const Case& c :
         {Case{CDialUnitaMisura::kMillimetres, 0.2, 0.5}, Case{CDialUnitaMisura::kMillimetres, 2.0, 2.0},
          Case{CDialUnitaMisura::kInches, 0.2, 12.7}, Case{CDialUnitaMisura::kInches, 1.0, 25.4}})
    {
        m_unit.SetUnitCode(c.unit);
        CChildCadViewer::s_dRadialSnapStepMM = 1.0;
        double shown = -1;
        int decimals = 0;
        // Takes the place of the input dialog. value brings in the current step and carries back
        // the typed one, and returning true stands for OK.
        ViewerSeams().inputValue =
            [&](QWidget*, const CString& prompt, double* value, int d, const CString& unit)
        {
            EXPECT_EQ(prompt, "Insert the new Step value for Radial Snap: ");
            EXPECT_EQ(unit, c.unit == CDialUnitaMisura::kInches ? "in" : "mm");
            shown = *value;
            decimals = d;
            *value = c.typed;
            return true;
        };
        EXPECT_TRUE(m_viewer->OnCommand(CChildCadViewer::ID_RADIAL_SNAP_STEP));
        // The stored step is in millimetres, so 1 mm is offered as 1 / 25.4, about 0.039, when the
        // unit is inches.
        EXPECT_NEAR(shown, c.unit == CDialUnitaMisura::kInches ? 1.0 / 25.4 : 1.0, 1e-12);
        EXPECT_EQ(decimals, 3);
        EXPECT_NEAR(CChildCadViewer::s_dRadialSnapStepMM, c.storedMM, 1e-9) << c.typed;
        CIniFile ini;
        EXPECT_NEAR(ini.GetDouble("ChildCadViewer", "RadialSnapStepMM", -1), c.storedMM, 1e-6);
    }
    // The lambda refers to variables of the loop that no longer exist, so the default seams have
    // to be restored.
    ViewerSeams() = CViewerSeams();
}

TEST_F(ViewerTest, EscDuringADragPutsThePointBack)
{
    const VERTEX at = World(QPoint(150, 120));
    m_viewer->SetMovePoint(at.x, at.y, FALSE, FALSE, -1e20, 1e20, -1e20, 1e20);
    Click(QPoint(150, 120));
    ASSERT_EQ(m_viewer->m_nDragPoint, 1);
    m_viewer->OnMouseMove(QPoint(200, 160), false, false);
    EXPECT_NE(m_viewer->m_pt1.x, at.x);
    m_viewer->setFocus();
    // Sent as a real key event, because a QDialog closes on an Esc that its child does not
    // consume.
    QTest::keyClick(m_viewer, Qt::Key_Escape);
    EXPECT_TRUE(m_dialog.isVisible()) << "Esc belongs to the preview";
    EXPECT_EQ(m_viewer->m_nDragPoint, 0);
    EXPECT_DOUBLE_EQ(m_viewer->m_pt1.x, at.x);
    EXPECT_DOUBLE_EQ(m_viewer->m_pt1.y, at.y);
    // A cancelled drag is no drop, so the owner hears nothing.
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ViewerTest, DropsNotifyTheOwnerWithResults)
{
    m_viewer->m_ptOrigin = VERTEX{10, 5, 1};
    // Mode 1: 1029 with the point less the origin.
    {
        const VERTEX at = World(QPoint(150, 120));
        // Positions are passed in relative to the origin. Subtracting (10, 5) here puts the marker
        // exactly under pixel (150, 120).
        m_viewer->SetMovePoint(at.x - 10, at.y - 5, FALSE, FALSE, -1e20, 1e20, -1e20, 1e20);
        Click(QPoint(150, 120));
        ASSERT_EQ(m_viewer->m_nDragPoint, 1);
        Click(QPoint(200, 150));
        const VERTEX drop = World(QPoint(200, 150));
        ASSERT_EQ(m_messages, std::vector<UINT>{kViewerNotifyPoint});
        // The result is relative to the origin again, while m_pt1Saved below keeps the drawing's
        // own coordinates.
        EXPECT_NEAR(m_viewer->m_ptResult.x, drop.x - 10, 1e-9);
        EXPECT_NEAR(m_viewer->m_ptResult.y, drop.y - 5, 1e-9);
        EXPECT_NEAR(m_viewer->m_pt1Saved.x, drop.x, 1e-9) << "the drop is committed";
    }
    m_messages.clear();
    m_viewer->m_ptOrigin = VERTEX{0, 0, 1};
    // Mode 3: 1030 with the segment's direction, length and differences.
    {
        const VERTEX a = World(QPoint(100, 150)), b = World(QPoint(200, 150));
        m_viewer->SetSegmentFree(a.x, a.y, b.x, b.y, FALSE, FALSE, FALSE, FALSE, -1e20, 1e20, -1e20, 1e20);
        Click(QPoint(200, 150));
        ASSERT_EQ(m_viewer->m_nDragPoint, 2);
        Click(QPoint(200, 100));
        const VERTEX e = World(QPoint(200, 100));
        ASSERT_EQ(m_messages, std::vector<UINT>{kViewerNotifyControl});
        EXPECT_NEAR(m_viewer->m_dResultLength, std::hypot(e.x - a.x, e.y - a.y), 1e-9);
        // The differences are reported without sign, so the direction of the segment has to be
        // taken from the angle, which keeps it.
        EXPECT_NEAR(m_viewer->m_dResultDX, std::fabs(e.x - a.x), 1e-9);
        EXPECT_NEAR(m_viewer->m_dResultDY, std::fabs(e.y - a.y), 1e-9);
        EXPECT_NEAR(m_viewer->m_dResultAngle, std::atan2(e.y - a.y, e.x - a.x), 1e-9);
    }
    m_messages.clear();
    // Mode 2: 1030 with the angle of the dropped handle about the centre.
    {
        const VERTEX c = World(QPoint(150, 150));
        m_viewer->SetRotatePoint(c.x, c.y, 0, 0, FALSE, TRUE, -180, 180);
        // The handle lies 100 pixels right of the centre.
        Click(QPoint(250, 150));
        ASSERT_EQ(m_viewer->m_nDragPoint, 2);
        m_viewer->OnMouseMove(QPoint(150, 60), false, false);
        // Straight up from the centre is a quarter turn, in radians. The tolerance covers pixel
        // rounding: one pixel at a distance of 90 is about 0.011.
        EXPECT_NEAR(m_viewer->m_dAngle, kPi / 2, 0.02);
        Click(QPoint(150, 60));
        ASSERT_EQ(m_messages, std::vector<UINT>{kViewerNotifyControl});
        EXPECT_NEAR(m_viewer->m_dResultAngle, kPi / 2, 0.02);
        // The drop commits the angle, so the saved value has to equal the current one.
        EXPECT_NEAR(m_viewer->m_dAngleSaved, m_viewer->m_dAngle, 1e-12);
    }
    m_messages.clear();
    // A double click reports its point and cancels a measure.
    Click(QPoint(50, 50));
    m_viewer->OnLButtonDblClk(QPoint(60, 70));
    // The release that ends the double click must not begin a new measure.
    m_viewer->OnLButtonUp(QPoint(60, 70), false);
    EXPECT_EQ(m_messages, std::vector<UINT>{kViewerNotifyPoint});
    EXPECT_EQ(m_viewer->m_nMeasureState, 0);
}

TEST_F(ViewerTest, MovingOntoAnotherMarkerBeepsOnce)
{
    int beeps = 0;
    // The handler refers to a local counter, which is why it is removed at the end of the test.
    SetControlBeepHandler([&] { ++beeps; });
    const VERTEX a = World(QPoint(100, 150)), b = World(QPoint(200, 150));
    m_viewer->SetSegmentFree(a.x, a.y, b.x, b.y, FALSE, FALSE, FALSE, FALSE, -1e20, 1e20, -1e20, 1e20);
    // The middle of the segment is 50 pixels from either end, too far to touch a marker.
    m_viewer->OnMouseMove(QPoint(150, 150), false, false);
    EXPECT_EQ(beeps, 0);
    m_viewer->OnMouseMove(QPoint(102, 150), false, false);
    // Still on the same marker, so this move adds no beep; the next sound comes on reaching the
    // other end.
    m_viewer->OnMouseMove(QPoint(101, 151), false, false);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(m_viewer->m_nHotPoint, 1);
    m_viewer->OnMouseMove(QPoint(198, 150), false, false);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(m_viewer->m_nHotPoint, 2);
    SetControlBeepHandler({});
}

TEST_F(ViewerTest, SegmentWithCoincidentEndsHasNoDirection)
{
    // Ends 0.001 apart count as coincident, and no direction is derived from so short a segment.
    m_viewer->SetSegmentFixedDirection(5, 5, 5.001, 5, FALSE, FALSE, -1e20, 1e20, -1e20, 1e20);
    EXPECT_FALSE(m_viewer->m_bAlongSegment);
    m_viewer->SetSegmentFixedDirection(0, 0, 10, 10, FALSE, FALSE, -1e20, 1e20, -1e20, 1e20);
    ASSERT_TRUE(m_viewer->m_bAlongSegment);
    m_viewer->m_nDragPoint = 2;
    // The cursor is projected onto the line through the ends: (10, 0) along the diagonal gives (10
    // + 0) / 2 = 5 for both coordinates.
    const CViewerPoint p = m_viewer->SnapCursor(10, 0, false);
    EXPECT_NEAR(p.x, 5, 1e-9) << "the end moves along the segment's line";
    EXPECT_NEAR(p.y, 5, 1e-9);
}

TEST_F(ViewerTest, ModeThreeValueLine)
{
    m_viewer->SetSegmentFree(0, 0, 30, -40, FALSE, FALSE, FALSE, FALSE, -1e20, 1e20, -1e20, 1e20);
    // Unlike MeasureText, this line drops the signs: -40 reads as 40, and the length is the root
    // of 900 + 1600, which is 50.
    EXPECT_EQ(m_viewer->SegmentValueText(), "dx = 30.00 mm, dy = 40.00 mm, L = 50.00 mm");
    m_unit.SetUnitCode(CDialUnitaMisura::kInches);
    m_viewer->SetSegmentFree(0, 0, 25.4, 0, FALSE, FALSE, FALSE, FALSE, -1e20, 1e20, -1e20, 1e20);
    EXPECT_EQ(m_viewer->SegmentValueText(), "dx = 1.00 in, dy = 0.00 in, L = 1.00 in");
}
