// Cursor feedback: the tooltip with the active snap, distance and angle, its place near the
// right edge, and the reference lines of the dimension from the reference point.
#include "SnapFixture.h"
#include "controls/BalloonTip.h"
#include "drawing/CadObjectKinds.h"

#include <gtest/gtest.h>

namespace
{
// Sets markers, options and a cursor position straight on a shown view, calls ShowCursorFeedback,
// and reads back what that left in the view: the balloon tips and the reference-line objects.
// Ready has to run first, because the view pointer is null until MakeView has run. Tests that need
// another position call Cursor afterwards. The tooltip and the reference lines have separate
// switches in the global g_Opzioni, so most tests turn one off to look at the other alone; the
// fixture constructor turns both on again for the next test.
class SnapFeedbackTest : public SnapFixture
{
protected:
    // A command with a rubber line from the base point, the cursor at (3, 4).
    void Ready()
    {
        // MakeView also puts the reference and base points at the origin, so distance and angle
        // are measured from (0, 0).
        MakeView();
        view->m_nCommand = 3;
        view->m_nStep = 100;
        view->m_pRubberLine = std::make_unique<CCadObject>();
        view->m_pRubberLine->SetLine(Pt(0, 0), Pt(3, 4), CAD_OBJ_LINE);
        Cursor(3, 4);
    }
    void Cursor(double x, double y)
    {
        // World point and pixel are set together because the view holds them separately; PixelOf
        // needs the mapping pinned by MakeView.
        view->m_ptCursorWorld = Pt(x, y);
        view->m_cursor = PixelOf(x, y);
    }
    std::vector<std::string> Balloons() const
    {
        std::vector<std::string> out;
        // A balloon without lines still yields an empty string, so the size of the result equals
        // the number of balloons.
        for (const auto& b : view->m_balloonTips)
            out.push_back(b->m_lines.GetSize() ? b->m_lines[0].GetString() : "");
        return out;
    }
    // The types of the reference-line objects, in order.
    std::vector<int> Lines() const
    {
        // The order matters to callers: they check the type sequence and then fetch single objects
        // by the same index.
        std::vector<int> out;
        for (CCadObject* o : *view->m_pReferenceLines)
            out.push_back(o->GetType());
        return out;
    }
};
} // namespace

TEST_F(SnapFeedbackTest, TheTooltipNamesTheActiveSnapThenDistanceAndAngle)
{
    Ready();
    // With the reference lines on, the distance and the angle would add two balloons of their own;
    // off, the list holds just the tooltip.
    g_Opzioni.m_bVisualizzaLineediRiferimento = 0;
    struct Case
    {
        const char* name;
        std::function<void()> set;
        const char* text;
    };
    // The cursor at (3, 4) gives distance 5 and angle atan2(4, 3) = 53.13 degrees throughout, so
    // just the prefix varies. Cases with two markers fix the precedence: ortho hides polar, an
    // object snap hides ortho, while radial and a deferred perpendicular are joined to the other
    // name.
    const Case cases[] = {
        {"no snap", [] {}, "5.0000 < 53.13°"},
        {"ortho", [&] { view->m_bOrthoMarker = TRUE; }, "Ortho Snap : 5.0000 < 53.13°"},
        {"polar", [&] { view->m_bPolarMarker = TRUE; }, "Polar Snap : 5.0000 < 53.13°"},
        {"smart without text", [&] { view->m_bSmartMarker = TRUE; }, "Smart Polar Snap : 5.0000 < 53.13°"},
        {"smart with the crossing",
         [&]
         {
             view->m_bSmartMarker = TRUE;
             view->m_strSmartTooltip = "Inters: Ortho/Tang.";
         },
         "Smart Polar Snap (Inters: Ortho/Tang.) : 5.0000 < 53.13°"},
        {"parallel", [&] { view->m_bParallelMarker = TRUE; }, "Parallel Object Snap : 5.0000 < 53.13°"},
        {"ortho wins over polar", [&] { view->m_bOrthoMarker = view->m_bPolarMarker = TRUE; },
         "Ortho Snap : 5.0000 < 53.13°"},
        {"radial alone", [&] { view->m_bRadialMarker = TRUE; }, "Radial Snap : 5.0000 < 53.13°"},
        {"radial and ortho", [&] { view->m_bRadialMarker = view->m_bOrthoMarker = TRUE; },
         "Radial Snap / Ortho Snap : 5.0000 < 53.13°"},
        {"an object snap",
         [&]
         {
             view->m_bObjectSnapActive = TRUE;
             view->m_nObjectSnapKind = SNAP_END_POINT;
             view->m_bOrthoMarker = TRUE;
         },
         "End point Snap : 5.0000 < 53.13°"},
        {"deferred perpendicular pending with an object snap",
         [&]
         {
             view->m_bDeferredPerpendicular = TRUE;
             view->m_bObjectSnapActive = TRUE;
             view->m_nObjectSnapKind = SNAP_MID_POINT;
         },
         "Deferred Perpendicular Snap - Mid point Snap : 5.0000 < 53.13°"},
        {"deferred tangent pending", [&] { view->m_bDeferredTangent = TRUE; },
         "Deferred Tangent Snap : 5.0000 < 53.13°"},
    };
    for (const Case& c : cases)
    {
        // The cases share one view, so markers left from the case before would change the text; a
        // leftover ortho marker would hide polar. The object snap kind needs no reset, since the
        // cases that switch the object snap on set it too.
        view->m_bOrthoMarker = view->m_bPolarMarker = view->m_bSmartMarker = view->m_bParallelMarker = FALSE;
        view->m_bRadialMarker = view->m_bObjectSnapActive = FALSE;
        view->m_bDeferredPerpendicular = view->m_bDeferredTangent = FALSE;
        view->m_strSmartTooltip.Empty();
        c.set();
        view->ShowCursorFeedback();
        // Comparing the whole list also proves that a call replaces the balloon of the previous
        // call instead of adding to it.
        EXPECT_EQ(Balloons(), std::vector<std::string>{c.text}) << c.name;
    }
    // Placed 10 pixels right of and below the cursor.
    ASSERT_EQ(view->m_balloonTips.size(), 1u);
    EXPECT_EQ(view->m_balloonTips[0]->m_nLeft, view->m_cursor.x() + 10);
    EXPECT_EQ(view->m_balloonTips[0]->m_nTop, view->m_cursor.y() + 10);
}

TEST_F(SnapFeedbackTest, NearTheRightEdgeTheTooltipGoesLeftOfTheCursor)
{
    Ready();
    g_Opzioni.m_bVisualizzaLineediRiferimento = 0;
    const int width = view->viewport()->width();
    // "5.0000 < 53.13°": 15 characters, 7 pixels each plus 10.
    struct Case
    {
        int cursorX;
        int left;
    };
    // The box is 15 * 7 + 10 = 115 pixels wide and normally starts 10 right of the cursor. With
    // the cursor at width - 125 it ends exactly at the edge and stays. At width - 124 it would end
    // one pixel beyond, so its left side moves back by the box width: cursor + 10 - 115 = cursor -
    // 105.
    const Case cases[] = {
        {width - 10 - 115, width - 115},
        {width - 10 - 116, width - 116},
        {width - 10 - 114, width - 10 - 114 - 105},
    };
    for (const Case& c : cases)
    {
        // Just the pixel moves; the world point stays at (3, 4), which keeps the text and
        // therefore the box width constant.
        view->m_cursor = QPoint(c.cursorX, 50);
        view->ShowCursorFeedback();
        ASSERT_EQ(view->m_balloonTips.size(), 1u);
        EXPECT_EQ(view->m_balloonTips[0]->m_nLeft, c.left) << c.cursorX;
    }
}

TEST_F(SnapFeedbackTest, ReferenceLinesAtAngleZeroHaveNoHorizontalLineAndTheAngleBesideTheEnd)
{
    Ready();
    // Without the tooltip the two balloons left are those of the reference lines: distance first,
    // angle second.
    g_Opzioni.m_bVisualizzaTooltipSuCursore = 0;
    Cursor(100, 0);
    view->ShowCursorFeedback();
    // Two extension lines, the dimension line, three point markers.
    EXPECT_EQ(Lines(), (std::vector<int>{CAD_OBJ_LINE, CAD_OBJ_LINE, CAD_OBJ_LINE, CAD_OBJ_POINT,
                                         CAD_OBJ_POINT, CAD_OBJ_POINT}));
    EXPECT_EQ(Balloons(), (std::vector<std::string>{"100.0000", "0.00°"}));
    // The extension length L is 5 percent of the visible world width, so it has to be computed
    // from the view and not written as a constant.
    const double L = 0.05 * view->GetVisibleWorldRect().Width();
    // The angle text is anchored a third of L beyond the end point and 10 pixels up. Its sideways
    // shift depends on the zoom: 2 * L < 100 means a visible width below 1000 units and shifts it
    // 15 pixels left, otherwise 5 right.
    const QPoint angleAt = PixelOf(100 + L / 3, 0) + QPoint(2 * L < 100 ? -15 : 5, -10);
    EXPECT_EQ(view->m_balloonTips[1]->m_nLeft, angleAt.x());
    EXPECT_EQ(view->m_balloonTips[1]->m_nTop, angleAt.y());
    // The extension of the base point goes up by L.
    CCadObject* ext = view->m_pReferenceLines->GetAt(0);
    double x = 0, y = 0;
    ASSERT_TRUE(ext->GetEndPointXY(1, &x, &y));
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, L, 1e-9);
}

TEST_F(SnapFeedbackTest, ReferenceLinesAtANegativeAngleTurnClockwiseAndBelow)
{
    Ready();
    g_Opzioni.m_bVisualizzaTooltipSuCursore = 0;
    // A 3-4-5 triangle scaled by 20: the distance is exactly 100 and the angle atan2(-80, 60) =
    // -53.13 degrees.
    Cursor(60, -80);
    view->ShowCursorFeedback();
    // Compared with angle zero, a horizontal line and an arc come first, which moves the first
    // extension line from index 0 to index 2.
    EXPECT_EQ(Lines(), (std::vector<int>{CAD_OBJ_LINE, CAD_OBJ_ARC, CAD_OBJ_LINE, CAD_OBJ_LINE, CAD_OBJ_LINE,
                                         CAD_OBJ_POINT, CAD_OBJ_POINT, CAD_OBJ_POINT}));
    EXPECT_EQ(Balloons(), (std::vector<std::string>{"100.0000", "-53.13°"}));
    // The horizontal line has the length of the distance.
    double x = 0, y = 0;
    ASSERT_TRUE(view->m_pReferenceLines->GetAt(0)->GetEndPointXY(1, &x, &y));
    EXPECT_NEAR(x, 100, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
    // The arc runs clockwise from the horizontal to the cursor.
    CCadObject* arc = view->m_pReferenceLines->GetAt(1);
    ASSERT_TRUE(arc->GetEndPointXY(0, &x, &y));
    EXPECT_NEAR(x, 100, 1e-6);
    EXPECT_NEAR(y, 0, 1e-6);
    ASSERT_TRUE(arc->GetEndPointXY(1, &x, &y));
    EXPECT_NEAR(x, 60, 1e-6);
    EXPECT_NEAR(y, -80, 1e-6);
    // The extension is turned to the other side: a - 90 degrees.
    const double L = 0.05 * view->GetVisibleWorldRect().Width();
    ASSERT_TRUE(view->m_pReferenceLines->GetAt(2)->GetEndPointXY(1, &x, &y));
    // Here a is -53.13 - 90 = -143.13 degrees, so the extension ends at (-0.8 L, -0.6 L). At angle
    // zero the turn is +90 instead, which gives (0, L).
    const double a = std::atan2(-80.0, 60.0) - Deg(90);
    EXPECT_NEAR(x, L * std::cos(a), 1e-9);
    EXPECT_NEAR(y, L * std::sin(a), 1e-9);
}

TEST_F(SnapFeedbackTest, OptionsOffShowNothingAndQuietStepsClearTheLines)
{
    Ready();
    Cursor(60, -80);
    struct Case
    {
        const char* name;
        int tooltip, lines;
        size_t balloons, objects;
    };
    // The tooltip accounts for one balloon and the reference lines for two balloons and eight
    // objects, so both on gives 1 + 2 = 3 balloons.
    const Case cases[] = {
        {"both on", 1, 1, 3, 8},
        {"tooltip off: the reference lines still show", 0, 1, 2, 8},
        {"lines off", 1, 0, 1, 0},
        {"both off", 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        // Emptied before each case so that the object count cannot include lines left by the case
        // before.
        view->m_pReferenceLines->DeleteContents();
        g_Opzioni.m_bVisualizzaTooltipSuCursore = c.tooltip;
        g_Opzioni.m_bVisualizzaLineediRiferimento = c.lines;
        view->ShowCursorFeedback();
        EXPECT_EQ(view->m_balloonTips.size(), c.balloons) << c.name;
        EXPECT_EQ(Lines().size(), c.objects) << c.name;
    }
    g_Opzioni.m_bVisualizzaTooltipSuCursore = g_Opzioni.m_bVisualizzaLineediRiferimento = 1;
    view->ShowCursorFeedback();
    // Lines must exist before the step changes, otherwise the emptiness check below would prove
    // nothing.
    ASSERT_FALSE(Lines().empty());
    // Both options are still on, so it is the step alone that suppresses the feedback and removes
    // the lines already there.
    view->m_nStep = 245;
    view->ShowCursorFeedback();
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(view->m_balloonTips.empty());
}

TEST_F(SnapFeedbackTest, ReferenceLinesSurviveTheMouseMoveThatDrawsThem)
{
    Ready();
    g_Opzioni.m_bVisualizzaTooltipSuCursore = 0;
    Cursor(60, -80);
    // The point steps' previews run after the feedback on every move; they keep their own
    // objects apart from the reference lines.
    view->OnMouseMove(0, CPoint(view->m_cursor.x(), view->m_cursor.y()));
    // The check comes after the whole mouse move handler has returned; it asks that some lines
    // remain, not how many.
    EXPECT_FALSE(Lines().empty());
}
