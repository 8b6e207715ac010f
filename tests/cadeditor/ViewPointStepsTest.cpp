// The points of the view and inquiry commands on a shown view: window corners, ZOOM
// Center and Dynamic, SNAP origin, selection polygons, ID, DIST and AREA.
#include "EditingFixture.h"
#include "cadeditor/CadCommandModes.h"
#include "core/SnapCandidateList.h"

#include <QTest>

namespace
{
// Drives a shown view through multi-step commands and checks its state after the steps. Words and
// points go through the pane as key presses, clicks go straight into ProcessPoint, and cursor
// moves go into the preview call, so no real mouse events are needed. Most tests follow the same
// order: start a command, assert the step number, preview a cursor position, give the answer, then
// read the pane text and the view's fields.
class ViewPointStepsTest : public EditingFixture
{
public:
    void Type(const char* text)
    {
        pane->setFocus();
        // An empty text sends just Return, which is how the tests give the empty answer that
        // closes a polygon, an area or the dynamic zoom.
        if (*text)
            QTest::keyClicks(pane, text);
        QTest::keyClick(pane, Qt::Key_Return);
    }
    void TypeAll(std::initializer_list<const char*> lines)
    {
        for (const char* line : lines)
            Type(line);
    }
    std::string PaneText() const { return pane->GetText().GetString(); }
    // Calls the preview directly, with -1, -1 in place of a pixel position, so the world
    // coordinates reach the step without rounding to pixels.
    void Move(double x, double y) { view->UpdatePointStepPreview(V(x, y), -1, -1); }
};

TEST_F(ViewPointStepsTest, WindowCornersOfSelectionAndZoomWindow)
{
    struct Case
    {
        int mode;
        int step;
        int modeAfterFirst;
    };
    // Modes 4 and 3 keep their number after the first corner, while ZOOM at step 208 turns into
    // mode 3. From there all three share step 2 and the same ending.
    for (const Case& c : {Case{4, 1, 4}, Case{3, 1, 3}, Case{kCadCmdZoom, 208, 3}})
    {
        SCOPED_TRACE(c.mode);
        Start(c.mode, c.step);
        // The press is set by hand because no mouse event comes before ProcessPoint. It holds the
        // same pixel as the call below, which is the window start expected afterwards.
        view->m_ptLeftPress = CPoint(40, 50);
        view->ProcessPoint(V(1, 2), 40, 50, 0, FALSE);
        EXPECT_EQ(view->m_nCommand, c.modeAfterFirst);
        EXPECT_EQ(view->m_nStep, 2);
        EXPECT_EQ(view->m_ptWindowStart.x, 40);
        EXPECT_EQ(view->m_ptWindowStart.y, 50);
        EXPECT_TRUE(PaneHas("Pick the opposite corner of the selecting area...."));
        // Gives the selection rectangle a curve, so that the null check after the second corner
        // proves it was cleared and not merely empty from the start.
        MakePolyline(view->m_pSelectionRect.get(), {{1, 2}, {5, 2}, {5, 6}});
        Typed(5, 6);
        EXPECT_EQ(view->m_nStep, 0);
        EXPECT_DOUBLE_EQ(view->m_ptWindowCorner1.x, 1);
        EXPECT_DOUBLE_EQ(view->m_ptWindowCorner1.y, 2);
        EXPECT_DOUBLE_EQ(view->m_ptWindowCorner2.x, 5);
        EXPECT_DOUBLE_EQ(view->m_ptWindowCorner2.y, 6);
        EXPECT_EQ(view->m_pSelectionRect->curve, nullptr);
        view->EndCommand(FALSE, FALSE, FALSE, FALSE);
    }
}

TEST_F(ViewPointStepsTest, ZoomCenterAsksTheHeightOfTheVisibleArea)
{
    TypeAll({"ZOOM", "C", "12,7"});
    EXPECT_EQ(view->m_nStep, 210);
    EXPECT_DOUBLE_EQ(view->m_dZoomCentreX, 12);
    EXPECT_DOUBLE_EQ(view->m_dZoomCentreY, 7);
    CString prompt;
    // The default offered is the current visible height with four decimals. It has to be read
    // before the answer 4 changes the view.
    prompt.Format("Specify window height <%.4f>: ", view->GetVisibleWorldRect().Height());
    EXPECT_TRUE(PaneHas(prompt.GetString())) << PaneText();
    Type("4");
    EXPECT_EQ(view->m_nCommand, 0);
    const CRectD r = view->GetVisibleWorldRect();
    // Half the sum of the two edges is the centre whichever of them is larger. The tolerance of
    // 0.2 is 5 percent of the requested height of 4.
    EXPECT_NEAR((r.top + r.bottom) / 2, 7, 0.2);
    EXPECT_NEAR((r.left + r.right) / 2, 12, 0.2);
}

// Each click toggles between moving the box and sizing it; the cursor jumps to the handle of
// the new phase: the middle of the right edge for sizing, the centre for moving.
TEST_F(ViewPointStepsTest, DynamicZoomMovesTheCursorToTheHandleOfEachPhase)
{
    std::vector<QPoint> moves;
    // Records the requested positions instead of moving the system cursor, so the jumps can be
    // counted and compared.
    view->m_moveSystemCursor = [&](QPoint p) { moves.push_back(p); };
    TypeAll({"ZOOM", "D"});
    ASSERT_EQ(view->m_nStep, 211);
    // Kept from before the first click: the sizing handle is expected half of this width to the
    // right of the centre, and sizing then overwrites the field.
    const double width = view->m_dDynamicZoomWidth;
    ASSERT_GT(width, 0);
    // Sizing changes the width but must keep this proportion, so a width of 12 has to give a
    // height of 12 * ratio.
    const double ratio = view->m_rcDynamicZoom.Height() / view->m_rcDynamicZoom.Width();
    // Moving: the box centre follows the cursor, the closed box drawn around it.
    Move(20, 15);
    EXPECT_DOUBLE_EQ(view->m_ptDynamicZoomCentre.x, 20);
    EXPECT_DOUBLE_EQ(view->m_ptDynamicZoomCentre.y, 15);
    CCadObject* box = view->m_scratch[0].get();
    ASSERT_NE(box->curve, nullptr);
    EXPECT_TRUE(box->IsClosed());
    EXPECT_EQ(box->GetSegmentCount(), 4);
    view->ProcessPoint(V(20, 15), -1, -1, 0, FALSE);
    EXPECT_EQ(view->m_nStep, 212);
    EXPECT_EQ(view->m_nZoomCursor, 350);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], view->viewport()->mapToGlobal(view->WorldToClient(20 + width / 2, 15)));
    // Sizing: the width is twice the cursor's distance from the centre.
    Move(26, 40);
    // Only the horizontal distance counts: 26 - 20 = 6, doubled to 12. The cursor's Y of 40, 25
    // above the centre, has no effect.
    EXPECT_DOUBLE_EQ(view->m_dDynamicZoomWidth, 12);
    EXPECT_NEAR(view->m_rcDynamicZoom.Height(), 12 * ratio, 1e-9);
    EXPECT_DOUBLE_EQ(view->m_ptDynamicZoomCentre.x, 20);
    view->ProcessPoint(V(26, 40), -1, -1, 0, FALSE);
    EXPECT_EQ(view->m_nStep, 211);
    EXPECT_EQ(view->m_nZoomCursor, 351);
    ASSERT_EQ(moves.size(), 2u);
    // The cursor returns to the box centre (20, 15), not to the point (26, 40) that was just
    // clicked.
    EXPECT_EQ(moves[1], view->viewport()->mapToGlobal(view->WorldToClient(20, 15)));
    // Enter shows the box.
    Type("");
    EXPECT_EQ(view->m_nCommand, 0);
    const CRectD r = view->GetVisibleWorldRect();
    EXPECT_NEAR((r.left + r.right) / 2, 20, 0.5);
}

TEST_F(ViewPointStepsTest, SnapOriginTakesThePoint)
{
    TypeAll({"SNAP", "O"});
    ASSERT_EQ(view->m_nStep, 203);
    Typed(3.5, -2);
    // The point goes unrounded into the global options, negative coordinate included, and this
    // single answer ends the command.
    EXPECT_DOUBLE_EQ(g_Opzioni.m_dGridOffsetX, 3.5);
    EXPECT_DOUBLE_EQ(g_Opzioni.m_dGridOffsetY, -2);
    EXPECT_EQ(view->m_nCommand, 0);
}

TEST_F(ViewPointStepsTest, PolygonVerticesAndTheirPreview)
{
    struct Case
    {
        const char* word;
        short fill;
        bool selectedLook;
    };
    // The window polygon is previewed with fill 5 and unselected, the crossing polygon with fill 1
    // and the selected look.
    for (const Case& c : {Case{"WPOLYGON", 5, false}, Case{"CPOLYGON", 1, true}})
    {
        SCOPED_TRACE(c.word);
        Type(c.word);
        ASSERT_EQ(view->m_nStep, 194);
        Typed(0, 0);
        // One vertex: the outline and the cursor close a line, no region yet.
        Move(4, 0);
        EXPECT_NE(view->m_scratch[1]->GetType(), CAD_OBJ_REGION);
        Typed(10, 0);
        Typed(10, 10);
        EXPECT_EQ(view->m_polygon.GetSize(), 3);
        // The outline stays open: three vertices make two segments. The closing edges belong to
        // the region preview, which adds the cursor as one more corner.
        EXPECT_EQ(view->m_scratch[0]->GetSegmentCount(), 2);
        Move(0, 10);
        CCadObject* preview = view->m_scratch[1].get();
        ASSERT_EQ(preview->GetType(), CAD_OBJ_REGION);
        EXPECT_EQ(preview->GetRegionFillColor(), c.fill);
        EXPECT_EQ(preview->GetRegionTransparency(), 90);
        EXPECT_EQ(preview->IsSelected() != FALSE, c.selectedLook);
        // The vertices (0,0), (10,0), (10,10) and the cursor at (0,10) form a 10 by 10 square. The
        // absolute value makes the check independent of the sign that the direction of travel may
        // give the area.
        EXPECT_NEAR(std::fabs(preview->GetArea()), 100, 1e-6);
        // Undo drops the last vertex from the list and from the outline.
        Typed(5, 15);
        Type("U");
        EXPECT_EQ(view->m_polygon.GetSize(), 3);
        Move(0, 10);
        EXPECT_EQ(view->m_scratch[0]->GetSegmentCount(), 2);
        Type("");
        EXPECT_EQ(view->m_nCommand, 0);
        // The next move outside the step drops the preview.
        Move(1, 1);
        EXPECT_EQ(view->m_scratch[1]->curve, nullptr);
    }
}

TEST_F(ViewPointStepsTest, IdPrintsThePoint)
{
    Type("ID");
    Type("1.5,-2");
    EXPECT_TRUE(PaneHas("X = 1.500    Y = -2.000")) << PaneText();
    EXPECT_EQ(view->m_nCommand, 0);
}

TEST_F(ViewPointStepsTest, DistPrintsDistanceAngleAndDeltas)
{
    struct Case
    {
        const char* first;
        const char* second;
        const char* line;
    };
    // The 3-4-5 triangle gives 53.13 degrees. Two equal points must print zeros rather than fail,
    // and a line running left must give 180 degrees with a negative Delta X but a positive
    // distance.
    const Case cases[] = {
        {"0,0", "3,4", "Distance = 5.000    Angle = 53.13°    Delta X = 3.000    Delta Y = 4.000"},
        {"2,2", "2,2", "Distance = 0.000    Angle = 0.00°    Delta X = 0.000    Delta Y = 0.000"},
        {"1,1", "-2,1", "Distance = 3.000    Angle = 180.00°    Delta X = -3.000    Delta Y = 0.000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        Type("DIST");
        Type(c.first);
        EXPECT_EQ(view->m_nStep, 320);
        // The cursor position feeds just the rubber line; the printed result must come from the
        // second point typed afterwards.
        Move(7, 8);
        ASSERT_NE(view->m_pRubberLine, nullptr);
        GeoPoint a{}, b{};
        view->m_pRubberLine->GetEndPoint(0, &a);
        view->m_pRubberLine->GetEndPoint(1, &b);
        EXPECT_DOUBLE_EQ(a.x, view->m_ptReference.x);
        EXPECT_DOUBLE_EQ(b.x, 7);
        EXPECT_DOUBLE_EQ(b.y, 8);
        Type(c.second);
        EXPECT_TRUE(PaneHas(c.line)) << PaneText();
        EXPECT_EQ(view->m_nCommand, 0);
    }
}

// Vertices closed by Enter: 4 and then 6 square units in add mode give running totals of 4
// and 10; subtract mode takes them away.
TEST_F(ViewPointStepsTest, AreaOfVerticesAddsAndSubtracts)
{
    struct Case
    {
        const char* mode;
        const char* firstTotal;
        const char* secondTotal;
        short fill;
    };
    for (const Case& c : {Case{"A", "Total Area = 4.000", "Total Area = 10.000", 4},
                          Case{"S", "Total Area = -4.000", "Total Area = -10.000", 1}})
    {
        SCOPED_TRACE(c.mode);
        TypeAll({"AREA", c.mode, "0,0", "2,0", "2,2"});
        EXPECT_EQ(view->m_nStep, 323);
        // With three vertices entered, the cursor stands in for the fourth corner, so the filled
        // preview already exists before that corner is typed.
        Move(0, 2);
        ASSERT_EQ(view->m_dynamic[3]->GetSize(), 1);
        EXPECT_EQ(view->m_dynamic[3]->GetAt(0)->GetRegionFillColor(), c.fill);
        Type("0,2");
        Type("");
        // The figure's own area and perimeter stay positive in both modes; subtracting shows up
        // just in the running total.
        EXPECT_TRUE(PaneHas("Area = 4.000    Perimeter = 8.000")) << PaneText();
        EXPECT_TRUE(PaneHas(c.firstTotal)) << PaneText();
        EXPECT_EQ(view->m_nStep, 321);
        // The vertex list must be empty again, or the first square's corners would join the second
        // figure.
        EXPECT_TRUE(view->m_polygon.IsEmpty());
        // A 3 by 2 rectangle: area 6, perimeter 10, bringing the total to 10 or -10.
        TypeAll({"10,0", "13,0", "13,2", "10,2", ""});
        EXPECT_TRUE(PaneHas("Area = 6.000    Perimeter = 10.000")) << PaneText();
        EXPECT_TRUE(PaneHas(c.secondTotal)) << PaneText();
        EXPECT_EQ(view->m_nCommand, kCadCmdArea);
        // With a mode chosen, AREA keeps running after a result and has to be cancelled. The next
        // case expects its first total to be -4, so the sum must start from zero again.
        view->CancelCommand(FALSE);
    }
}

TEST_F(ViewPointStepsTest, AreaWithoutModeEndsAfterOneResult)
{
    TypeAll({"AREA", "0,0", "4,0", "4,1", "0,1", ""});
    EXPECT_TRUE(PaneHas("Area = 4.000    Perimeter = 10.000")) << PaneText();
    // Without add or subtract there is no running total, and the closing Enter ends the command
    // after this 4 by 1 rectangle.
    EXPECT_FALSE(PaneHas("Total Area"));
    EXPECT_EQ(view->m_nCommand, 0);
    // Two vertices make no area.
    TypeAll({"AREA", "0,0", "4,0", ""});
    EXPECT_TRUE(PaneHas("Invalid area")) << PaneText();
    EXPECT_EQ(view->m_nCommand, 0);
}

// An object pick that hits nothing leaves the step and the prompt.
TEST_F(ViewPointStepsTest, AreaObjectPickOnEmptySpaceChangesNothing)
{
    TypeAll({"AREA", "A", "O"});
    ASSERT_EQ(view->m_nStep, 322);
    const CString prompt = view->m_strPrompt;
    EXPECT_EQ(std::string(prompt.GetString()), "(Mode ADD) Select objects: ");
    view->ProcessPoint(V(-500, -500), -1, -1, 0, FALSE);
    EXPECT_EQ(view->m_nStep, 322);
    EXPECT_EQ(view->m_strPrompt, prompt);
    // The missed pick must not add to the total either.
    EXPECT_DOUBLE_EQ(view->m_dAreaTotal, 0);
}
// The deferred references recorded by the snap: the rubber line of the next point starts at
// the foot or the tangent point that the cursor picks.
TEST_F(ViewPointStepsTest, DeferredReferencesFollowTheCursor)
{
    CCadObject* circle = curves->AddNew();
    circle->SetCircle(GeoPoint{0, 0}, 10);
    struct Case
    {
        bool perpendicular;
        int id;
        VERTEX recorded;
        VERTEX cursor;
        VERTEX expected;
    };
    // From (20, 0) the tangent points of a circle of radius 10 lie at 60 degrees either side of
    // the X axis, since 10 / 20 = cos 60. That gives X = 5 and Y = 8.66 or -8.66, and the cursor's
    // side picks between them.
    const double h = 10 * std::sqrt(3.0) / 2;
    const Case cases[] = {
        {true, lineIds[0], V(5, 7), V(5.2, 0.1), V(5, 0)},
        {true, lineIds[2], V(20, 30), V(24.9, 25.1), V(25, 25)},
        {false, circle->id, V(20, 0), V(5.1, 8.5), V(5, h)},
        {false, circle->id, V(20, 0), V(5.1, -8.5), V(5, -h)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cursor.x);
        view->m_bDeferredPerpendicular = c.perpendicular;
        view->m_bDeferredTangent = !c.perpendicular;
        view->m_nDeferredObjectId = c.id;
        view->m_ptDeferredReference = c.recorded;
        // Set again for each case because the move replaces the reference with the resolved point.
        view->m_ptReference = c.recorded;
        Move(c.cursor.x, c.cursor.y);
        EXPECT_NEAR(view->m_ptReference.x, c.expected.x, 1e-6);
        EXPECT_NEAR(view->m_ptReference.y, c.expected.y, 1e-6);
        // The resolved point must also reach the base point and the deferred result, not just the
        // reference.
        EXPECT_NEAR(view->m_ptBase.x, c.expected.x, 1e-6);
        EXPECT_NEAR(view->m_ptDeferredResult.y, c.expected.y, 1e-6);
    }
    // An object gone from the drawing leaves the reference.
    view->m_bDeferredTangent = FALSE;
    view->m_bDeferredPerpendicular = TRUE;
    view->m_nDeferredObjectId = 9999;
    view->m_ptReference = V(1, 2);
    Move(3, 3);
    EXPECT_DOUBLE_EQ(view->m_ptReference.x, 1);
    view->m_bDeferredPerpendicular = FALSE;
}

TEST_F(ViewPointStepsTest, ParallelIndicatorRunsThroughTheBasePoint)
{
    CSnapCandidateList* list = curves->GetSnapCandidates();
    CSnapCallerData data;
    data.values[0] = 0.6;
    data.values[1] = 0.8;
    list->AddCandidate(3, 3, 3, 3, SNAP_PARALLEL, 1, data);
    // The change flag is what makes the next move build the indicator; the second half of the test
    // clears it and expects no new one.
    list->SetChanged(1);
    view->m_ptBase = V(1, 1);
    Move(3, 3);
    ASSERT_NE(view->m_pParallelIndicator, nullptr);
    EXPECT_EQ(view->m_pParallelIndicator->GetType(), CAD_OBJ_CONSTRUCTION_LINE);
    EXPECT_TRUE(view->m_pParallelIndicator->IsSelected());
    // Drawn at once: the copy the dynamic elements show.
    ASSERT_NE(view->m_scratch[2]->curve, nullptr);
    EXPECT_EQ(view->m_scratch[2]->GetType(), CAD_OBJ_CONSTRUCTION_LINE);
    // No change reported: nothing is made again.
    list->SetChanged(0);
    // Dropped by hand, so an indicator rebuilt by the next move would show up as a non-null
    // pointer.
    view->m_pParallelIndicator.reset();
    Move(4, 4);
    EXPECT_EQ(view->m_pParallelIndicator, nullptr);
    list->RemoveAll();
}
} // namespace
