// Cursor snapping: grid, ortho, polar, parallel and radial snaps, their order, the object
// snap from the candidate list, grips, and the incremental search on the timer ticks.
#include "SnapFixture.h"
#include "drawgeom/OsMarkers.h"
#include "drawgeom/SelectedVertexArray.h"
#include "drawing/CadObjectKinds.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Adds nothing to the base fixture; it gives the tests of single snaps a suite name of their own.
class SnapCursorTest : public SnapFixture
{
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Uses EXPECT, not ASSERT, so a failing row is reported by name and the table goes on. A NaN
// coordinate fails here whatever value is expected.
void ExpectAt(const VERTEX& p, double x, double y, const char* name, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.x, x, tolerance) << name;
    EXPECT_NEAR(p.y, y, tolerance) << name;
}
} // namespace

TEST_F(SnapCursorTest, GridSnapRoundsHalvesAwayFromZeroInTheRotatedOffsetGrid)
{
    MakeView();
    struct Case
    {
        const char* name;
        double sx, sy, ox, oy, angle;
        double x, y;
        bool moved;
        double ex, ey;
    };
    const double r30 = Deg(30);
    // Halves go away from zero: 15 gives 20 and -5 gives -10, where floor(x + 0.5) would give 0.
    // With the origin at (3,-2), (9,4) is (6,6) in the grid, rounds to (10,10) and comes back as
    // (13,8). In the grid turned by 90 degrees, (14,26) has grid coordinates (26,-14), which round
    // to (30,-10), in world terms (10,30).
    const Case cases[] = {
        {"plain grid, negative y", 10, 10, 0, 0, 0, 14.9, -5.0, true, 10, -10},
        {"plain grid, half rounds up", 10, 10, 0, 0, 0, 15.0, 4.99, true, 20, 0},
        {"both negative", 10, 10, 0, 0, 0, -14.9, -15.0, true, -10, -20},
        {"unequal spacing", 4, 25, 0, 0, 0, 5.9, 13, true, 4, 25},
        {"offset origin", 10, 10, 3, -2, 0, 9, 4, true, 13, 8},
        {"rotated by 90 degrees", 10, 10, 0, 0, Deg(90), 14, 26, true, 10, 30},
        {"rotated by 30 degrees", 10, 10, 0, 0, r30, 10 * std::cos(r30) + 1, 10 * std::sin(r30) - 1, true,
         10 * std::cos(r30), 10 * std::sin(r30)},
        {"spacing below 1e-7", 1e-8, 10, 0, 0, 0, 14.9, -5.0, false, 14.9, -5.0},
        {"zero spacing", 10, 0, 0, 0, 0, 14.9, -5.0, false, 14.9, -5.0},
        {"a point that is not finite", 10, 10, 0, 0, 0, kNaN, 3, false, kNaN, 3},
    };
    for (const Case& c : cases)
    {
        // The grid options are global, so every row sets all five and nothing carries over from
        // the row before.
        g_Opzioni.m_dGridSizeX = c.sx;
        g_Opzioni.m_dGridSizeY = c.sy;
        g_Opzioni.m_dGridOffsetX = c.ox;
        g_Opzioni.m_dGridOffsetY = c.oy;
        g_Opzioni.m_dGridAngle = c.angle;
        VERTEX p = Pt(c.x, c.y);
        EXPECT_EQ(view->SnapToGrid(&p) != FALSE, c.moved) << c.name;
        // NaN is unequal to everything, itself included, so this row cannot go through ExpectAt.
        if (std::isnan(c.ex))
            EXPECT_TRUE(std::isnan(p.x)) << c.name;
        else
            ExpectAt(p, c.ex, c.ey, c.name, 1e-9);
    }
}

TEST_F(SnapCursorTest, OrthoTurnsTheDirectionToTheGridAxesAndKeepsTheDistance)
{
    MakeView();
    struct Case
    {
        const char* name;
        double gridAngle, step, degrees;
        bool moved;
        double expected;
    };
    // The angle is rounded to a quarter turn after the grid angle is taken off: 50 - 30 = 20 goes
    // to 0, so the result is 30; 80 - 30 = 50 goes to 90, so 120. The step of 45 degrees does not
    // set the directions, since 44 goes to 0 and not to 45, but a step of 0 switches the snap off.
    const Case cases[] = {
        {"44 degrees to 0", 0, Deg(45), 44, true, 0},
        {"46 degrees to 90", 0, Deg(45), 46, true, 90},
        {"-100 degrees to 270", 0, Deg(45), -100, true, 270},
        {"grid at 30, 50 degrees to 30", Deg(30), Deg(45), 50, true, 30},
        {"grid at 30, 80 degrees to 120", Deg(30), Deg(45), 80, true, 120},
        {"polar step 0 leaves it", 0, 0, 44, false, 44},
    };
    // Away from the origin, so a direction or distance measured from (0,0) instead of the base
    // would show.
    const VERTEX base = Pt(5, -5);
    for (const Case& c : cases)
    {
        g_Opzioni.m_dGridAngle = c.gridAngle;
        g_Opzioni.m_dPolarSnapStep = c.step;
        VERTEX p = Pt(base.x + 50 * std::cos(Deg(c.degrees)), base.y + 50 * std::sin(Deg(c.degrees)));
        EXPECT_EQ(view->SnapOrtho(&p, base) != FALSE, c.moved) << c.name;
        ExpectAt(p, base.x + 50 * std::cos(Deg(c.expected)), base.y + 50 * std::sin(Deg(c.expected)), c.name,
                 1e-9);
    }
    // The cursor exactly on the base has no angle to turn, so the snap reports that it did
    // nothing.
    VERTEX same = base;
    EXPECT_FALSE(view->SnapOrtho(&same, base)) << "no direction at the base point";
}

TEST_F(SnapCursorTest, PolarSnapsWithinTwicePickBoxWithOffsetRelativeModeAndExtraAngles)
{
    MakeView();
    // Tolerance: 2 x 4 pixels = 8 units; at distance 100 one degree is 1.75 units.
    struct Case
    {
        const char* name;
        double offset, lastSegment;
        int relative, extra;
        double step, degrees;
        bool moved;
        double expected;
    };
    // At 30 degrees the nearest ray is 15 degrees off, some 26 units at this distance and far
    // beyond 8. An offset of 10 moves the ray at 45 to 55, and a last segment at 20 moves it to
    // 65. At 32 degrees the extra angle 31 is one degree away while 45 is 13 away, so without the
    // extra angle the point stays.
    const Case cases[] = {
        {"44 to 45", 0, 0, 0, 0, Deg(45), 44, true, 45},
        {"30 is too far from 45 and 0", 0, 0, 0, 0, Deg(45), 30, false, 30},
        {"offset 10: 54 to 55", Deg(10), 0, 0, 0, Deg(45), 54, true, 55},
        {"relative to a segment at 20: 64 to 65", 0, Deg(20), 1, 0, Deg(45), 64, true, 65},
        {"segment angle ignored without relative mode", 0, Deg(20), 0, 0, Deg(45), 64, false, 64},
        {"extra angle 31 beats 45 at 32", 0, 0, 0, 1, Deg(45), 32, true, 31},
        {"extra angle not used when switched off", 0, 0, 0, 0, Deg(45), 32, false, 32},
        {"step 0 leaves the point", 0, 0, 0, 0, 0, 44, false, 44},
    };
    for (const Case& c : cases)
    {
        g_Opzioni.m_dPolarSnapOffset = c.offset;
        g_Opzioni.m_bPolarSnapRelative = c.relative;
        g_Opzioni.m_bPolarSnapUsaAltriAngoli = c.extra;
        g_Opzioni.m_dPolarSnapStep = c.step;
        // Cleared for each row because AddVertex would otherwise pile up entries. The angle goes
        // into x, in radians. It is filled in even when the switch is off, so those rows show that
        // the switch, and not an empty list, keeps it out.
        g_Opzioni.m_PolarSnapAltriAngoli.RemoveAll();
        g_Opzioni.m_PolarSnapAltriAngoli.AddVertex(Deg(31), 0, 1);
        // Set in every row, including the one without relative mode, where a segment at 20 degrees
        // must have no effect.
        view->m_dLastSegmentAngle = c.lastSegment;
        VERTEX p = Pt(100 * std::cos(Deg(c.degrees)), 100 * std::sin(Deg(c.degrees)));
        EXPECT_EQ(view->SnapPolar(&p, Pt(0, 0)) != FALSE, c.moved) << c.name;
        ExpectAt(p, 100 * std::cos(Deg(c.expected)), 100 * std::sin(Deg(c.expected)), c.name, 1e-9);
    }
}

TEST_F(SnapCursorTest, RadialSnapsToMultiplesOfTheStepWithinItsTolerance)
{
    MakeView();
    struct Case
    {
        const char* name;
        int pickBox;
        double step, distance;
        bool moved;
        double expected;
    };
    // The tolerance is twice the pick box. 14.9 is 4.9 from 10, inside 8 but outside 2. A distance
    // of 3 goes to the first circle at 10 and never to 0: that is 7 away, which fits a tolerance
    // of 8 but not 6.
    const Case cases[] = {
        {"14.9 to 10", 4, 10, 14.9, true, 10},
        {"15.0 to 20", 4, 10, 15.0, true, 20},
        {"3 to 10 with tolerance 8", 4, 10, 3, true, 10},
        {"3 stays with tolerance 6", 3, 10, 3, false, 3},
        {"14.9 stays with tolerance 2", 1, 10, 14.9, false, 14.9},
        {"step below 1e-7", 4, 1e-8, 14.9, false, 14.9},
    };
    for (const Case& c : cases)
    {
        g_Opzioni.m_iPickBoxSizePixel = c.pickBox;
        g_Opzioni.m_dRadialSnapSpace = c.step;
        const double a = Deg(180);
        // The point lies to the left of the centre (1,2), so a snap must change only x and leave y
        // at 2.
        VERTEX p = Pt(1 + c.distance * std::cos(a), 2 + c.distance * std::sin(a));
        EXPECT_EQ(view->SnapRadial(&p, Pt(1, 2)) != FALSE, c.moved) << c.name;
        ExpectAt(p, 1 + c.expected * std::cos(a), 2 + c.expected * std::sin(a), c.name, 1e-9);
    }
}

TEST_F(SnapCursorTest, ParallelTurnsTowardsTheRememberedDirectionOrItsOpposite)
{
    MakeView();
    VERTEX p = Pt(100 * std::cos(Deg(31)), 100 * std::sin(Deg(31)));
    EXPECT_FALSE(view->SnapParallel(&p, Pt(0, 0))) << "no parallel candidate";
    CSnapCallerData data;
    // A parallel candidate carries its direction as a unit vector in the first two caller values;
    // its position is not used for the turn.
    data.values[0] = std::cos(Deg(30));
    data.values[1] = std::sin(Deg(30));
    ASSERT_GE(Candidates()->AddCandidate(0, 0, 0, 0, SNAP_PARALLEL, 1, data), 0);
    struct Case
    {
        const char* name;
        double degrees;
        bool moved;
        double expected;
    };
    // The remembered line counts in both directions, so 211 goes to 210 and not to 30. At 40
    // degrees the point is about 17 units off the line. A point already on the direction returns
    // no snap and gets no marker either.
    const Case cases[] = {
        {"31 to 30", 31, true, 30},
        {"211 to the opposite 210", 211, true, 210},
        {"40 is beyond the tolerance", 40, false, 40},
        {"exactly parallel is no snap", 30, false, 30},
    };
    for (const Case& c : cases)
    {
        p = Pt(100 * std::cos(Deg(c.degrees)), 100 * std::sin(Deg(c.degrees)));
        EXPECT_EQ(view->SnapParallel(&p, Pt(0, 0)) != FALSE, c.moved) << c.name;
        // The flag and the indicator must go away again, not just appear: the last two rows run
        // after successful ones and would fail on leftovers.
        EXPECT_EQ(view->m_bParallelMarker != FALSE, c.moved) << c.name;
        EXPECT_EQ(view->m_pParallelIndicator != nullptr, c.moved) << c.name;
        ExpectAt(p, 100 * std::cos(Deg(c.expected)), 100 * std::sin(Deg(c.expected)), c.name, 1e-9);
    }
}

TEST_F(SnapCursorTest, SnapsWithoutTheirDataAndNonFinitePointsChangeNothing)
{
    MakeView();
    CSnapCallerData data;
    // The parallel snap gets a usable direction, so it is refused because of the base point and
    // not for want of a candidate.
    data.values[0] = 1;
    Candidates()->AddCandidate(0, 0, 0, 0, SNAP_PARALLEL, 1, data);
    const VERTEX bad[] = {Pt(kNaN, 0), Pt(std::numeric_limits<double>::infinity(), 1)};
    for (const VERTEX& base : bad)
        for (auto snap :
             {&CViewCad::SnapOrtho, &CViewCad::SnapPolar, &CViewCad::SnapParallel, &CViewCad::SnapRadial})
        {
            // A fresh point for each snap, so a change made by one could not hide behind the next.
            VERTEX p = Pt(10, 1);
            EXPECT_FALSE((view->*snap)(&p, base));
            ExpectAt(p, 10, 1, "point kept");
        }
    // A mapping that gives no finite point leaves the point as it was.
    view->m_snap.m_bGridSnap = 1;
    view->m_mapping.scaleX = 0;
    CPoint pixel(10, 10);
    VERTEX p = Pt(7, 8);
    view->SnapCursorPoint(&p, &pixel, FALSE);
    EXPECT_TRUE(std::isfinite(p.x));
    // The pointer must not be moved either, since there is no valid pixel to move it to.
    EXPECT_TRUE(moves.empty());
}

TEST_F(SnapCursorTest, ALaterSnapStartsFromTheResultOfAnEarlierOne)
{
    MakeView();
    view->m_snap.m_bGridSnap = 1;
    view->m_snap.m_bOrthoSnap = 1;
    // Grid: (47, 12) to (50, 10); ortho from there keeps the distance of (50, 10).
    const VERTEX p = SnapAt(47, 12);
    // The distance is that of (50,10), about 50.99, so the result is no longer on the grid in x.
    // Starting from the raw cursor would give about 48.5.
    ExpectAt(p, std::hypot(50, 10), 0, "grid then ortho");
    EXPECT_TRUE(view->m_bOrthoMarker);
    EXPECT_EQ(lastPixel, PixelOf(p.x, p.y));
    // Two snaps ran, but the pointer is moved once, at the end, to the pixel of the final point.
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves.back(), lastPixel);
    // The tracking ray, its diamond marker and the marker's two lines.
    CGVKCurves* t = view->m_pTrackingHelpers.get();
    ASSERT_EQ(t->GetSize(), 4);
    // The ray comes first in the list, ahead of its marker.
    EXPECT_EQ(t->GetAt(0)->GetType(), CAD_OBJ_RAY);
    EXPECT_TRUE(t->GetAt(0)->IsSelected());

    // Without a base point the directional snaps do nothing.
    view->m_bPointAccepted = FALSE;
    // The grid snap needs no base and still works, which gives (50,10) with no ortho step after
    // it.
    ExpectAt(SnapAt(47, 12), 50, 10, "grid alone");
    EXPECT_FALSE(view->m_bOrthoMarker);
    // The helpers of the previous cursor position are emptied even though no directional snap
    // replaces them.
    EXPECT_EQ(view->m_pTrackingHelpers->GetSize(), 0);
}

TEST_F(SnapCursorTest, RadialSnapAddsTheCircleThroughThePoint)
{
    MakeView();
    // Despite its name this field is the switch of the radial snap.
    view->m_snap.m_bReserved = 1;
    const VERTEX p = SnapAt(0, -14);
    // The distance of 14 from the base goes to 10 and the direction is kept.
    ExpectAt(p, 0, -10, "radial");
    EXPECT_TRUE(view->m_bRadialMarker);
    CGVKCurves* t = view->m_pTrackingHelpers.get();
    // Only the first helper, the circle, is fixed here; how many others follow it is left open.
    ASSERT_GE(t->GetSize(), 1);
    EXPECT_EQ(t->GetAt(0)->GetType(), CAD_OBJ_CIRCLE);
    EXPECT_TRUE(t->GetAt(0)->IsSelected());
}

TEST_F(SnapCursorTest, ObjectSnapWithinTheMarkerRadiusAndKeepRecordsTheDeferredKinds)
{
    MakeView();
    view->m_snap.m_bObjectSnap = 1;
    struct Case
    {
        const char* name;
        int kind;
        double cx, cy;
        BOOL keep;
        bool snapped, perpendicular, tangent;
    };
    // The first two rows put the limit between 9 and 11 units. A deferred kind is recorded only
    // when the caller asks to keep the snap; without keep the same tangent candidate still
    // attracts the cursor but leaves no record.
    const Case cases[] = {
        {"end point 9 units away", SNAP_END_POINT, 109, 50, FALSE, true, false, false},
        {"end point 11 units away", SNAP_END_POINT, 111, 50, FALSE, false, false, false},
        {"deferred perpendicular kept", SNAP_DEFERRED_PERPENDICULAR, 105, 50, TRUE, true, true, false},
        {"deferred tangent kept", SNAP_DEFERRED_TANGENT, 100, 55, TRUE, true, false, true},
        {"deferred tangent without keep", SNAP_DEFERRED_TANGENT, 100, 55, FALSE, true, false, false},
    };
    for (const Case& c : cases)
    {
        // The record outlives a single call, so it is reset for each row; otherwise the last row
        // would see the tangent kept by the one before.
        view->m_bDeferredPerpendicular = view->m_bDeferredTangent = FALSE;
        view->m_nDeferredObjectId = -1;
        Candidates()->RemoveAll();
        // The 7 is the object number that must turn up in the deferred record, together with the
        // candidate's position as the reference point.
        Candidates()->AddCandidate(c.cx, c.cy, c.cx, c.cy, c.kind, 7);
        const VERTEX p = SnapAt(100, 50, c.keep);
        EXPECT_EQ(view->m_bObjectSnapActive != FALSE, c.snapped) << c.name;
        if (c.snapped)
            ExpectAt(p, c.cx, c.cy, c.name);
        else
            ExpectAt(p, 100, 50, c.name);
        EXPECT_EQ(view->m_bDeferredPerpendicular != FALSE, c.perpendicular) << c.name;
        EXPECT_EQ(view->m_bDeferredTangent != FALSE, c.tangent) << c.name;
        if (c.perpendicular || c.tangent)
        {
            EXPECT_EQ(view->m_nDeferredObjectId, 7) << c.name;
            ExpectAt(view->m_ptDeferredReference, c.cx, c.cy, c.name);
        }
        EXPECT_EQ(Candidates()->GetSize(), c.keep ? 0 : 1) << c.name << ": keep empties the list";
    }
    // Object snap off: the candidate is not used.
    view->m_snap.m_bObjectSnap = 0;
    Candidates()->AddCandidate(101, 50, 101, 50, SNAP_END_POINT, 7);
    ExpectAt(SnapAt(100, 50), 100, 50, "object snap off");
}

TEST_F(SnapCursorTest, GripHoverTakesTheGripOfAnEntityShowingGrips)
{
    MakeView();
    CCadObject* line = nullptr;
    // There is no break, so if the drawing has several polylines the last one is used.
    for (CCadObject* o : *view->GetDrawing()->GetCurves())
        if (o->GetType() == CAD_OBJ_POLYLINE)
            line = o;
    ASSERT_NE(line, nullptr);
    // Drawn is set by hand before the first check, so that the missing grips are what keeps the
    // entity out.
    line->SetDrawn(TRUE);
    VERTEX p = SnapAt(3, 2);
    EXPECT_FALSE(view->m_bGripHover) << "an entity without grips";
    // Selecting with grips is the only change between the two calls at (3,2); the start of the
    // line at (0,0) then attracts the cursor.
    line->Select(TRUE, 1);
    p = SnapAt(3, 2);
    EXPECT_TRUE(view->m_bGripHover);
    ExpectAt(p, 0, 0, "the start grip");
    ExpectAt(view->m_ptHoveredGrip, 0, 0, "the hovered grip");
    SnapAt(50, 30);
    EXPECT_FALSE(view->m_bGripHover) << "away from the grips";
}

TEST_F(SnapCursorTest, GripCaptureApertureIsMagnifiedWhileCtrlIsHeld)
{
    MakeView();
    // The vertex goes straight into the selected vertices, so the test needs no entity with a grip
    // at that place.
    view->m_pSelectedVertices->Insert(99, 0, Pt(200, 100));
    g_Opzioni.m_iMagnifyFactor = 3;
    struct Case
    {
        const char* name;
        int dragKind;
        bool ctrl;
        double x;
        bool captured;
    };
    // Aperture: 4 + 1 = 5 pixels, 15 with Ctrl.
    const Case cases[] = {
        {"within 5", 2, false, 204, true},          {"6 away", 2, false, 206, false},
        {"6 away with Ctrl", 2, true, 206, true},   {"14 away with Ctrl", 2, true, 214, true},
        {"16 away with Ctrl", 2, true, 216, false}, {"no grip editing", 0, true, 204, false},
    };
    for (const Case& c : cases)
    {
        view->m_nDragKind = c.dragKind;
        // The fixture's flag takes the place of the real key, so the test does not depend on the
        // keyboard.
        ctrl = c.ctrl;
        const VERTEX p = SnapAt(c.x, 100);
        EXPECT_EQ(view->m_bGripHover != FALSE, c.captured) << c.name;
        ExpectAt(p, c.captured ? 200 : c.x, 100, c.name);
    }
}

TEST_F(SnapCursorTest, DragFlagNeedsAPressAndThirtyFivePixels)
{
    MakeView();
    view->m_ptLeftPress = CPoint(100, 100);
    struct Case
    {
        const char* name;
        BOOL cursorValid;
        int dragKind, dx, dy;
        int drag;
    };
    // Each axis is tested on its own: 34 across and 34 up is about 48 pixels in a straight line
    // and still no drag, while 35 along one axis is enough. Once a drag is under way the distance
    // no longer matters.
    const Case cases[] = {
        {"no press", FALSE, 0, 50, 0, 0},        {"34 pixels", TRUE, 0, 34, -34, 0},
        {"35 pixels across", TRUE, 0, 35, 0, 1}, {"35 pixels up", TRUE, 0, 0, -35, 1},
        {"a drag under way", TRUE, 1, 1, 1, 1},
    };
    for (const Case& c : cases)
    {
        view->m_bCursorValid = c.cursorValid;
        view->m_nDragKind = c.dragKind;
        CPoint pixel(100 + c.dx, 100 + c.dy);
        VERTEX p{};
        // The return value is the drag flag, not whether a snap took place.
        EXPECT_EQ(view->SnapCursorPoint(&p, &pixel, FALSE), c.drag) << c.name;
    }
}

// ---- the search on the timer ticks ----

class SnapSearchTest : public SnapFixture
{
protected:
    // Prepares a search with one possible result: end points only, with the cursor about two units
    // from the end at (100,0). The entities are marked as drawn by hand, since the tests do not
    // wait for a paint.
    void Ready()
    {
        MakeView();
        InstallCadSnapSeams();
        // Set after the seams are installed, so that this counting handler is the one in place. It
        // replaces the move itself: a replay is counted but does not snap.
        CadViewSeams().mouseMove = [this](CViewCad*, QPoint) { ++replays; };
        for (CCadObject* o : *view->GetDrawing()->GetCurves())
            o->SetDrawn(TRUE);
        view->m_snap.m_bObjectSnap = 1;
        view->m_nSnapKindsWorking = SNAP_END_POINT;
        view->m_cursor = PixelOf(98, 1);
        view->m_bCursorValid = TRUE;
        view->m_ptLeftPress = CPoint(-1000, -1000);
    }
    // Counts the mouse moves the search replays after finding something.
    int replays = 0;
};

TEST_F(SnapSearchTest, AMaskOfZeroRunsNothingAndEmptiesTheList)
{
    Ready();
    // A leftover candidate, so that the empty list below shows it was cleared and not just never
    // filled.
    Candidates()->AddCandidate(5, 5, 5, 5, SNAP_END_POINT, 1);
    view->m_nSnapKindsWorking = 0;
    view->OnTimer(1);
    EXPECT_EQ(Candidates()->GetSize(), 0);
    // The search position goes back to the start, so a later search begins with the first entity.
    EXPECT_EQ(view->GetDrawing()->GetCurves()->GetSnapSearchState().resumeIndex, 0);
    EXPECT_EQ(replays, 0);
    // No point expected: the same.
    view->m_nSnapKindsWorking = SNAP_END_POINT;
    view->m_bPointRequested = FALSE;
    view->OnTimer(1);
    EXPECT_EQ(Candidates()->GetSize(), 0);
    EXPECT_EQ(replays, 0);
}

TEST_F(SnapSearchTest, AFoundPointReplaysAMouseMoveAndAChangeRepaintsOnce)
{
    Ready();
    // Only the difference matters, as making the view may already have painted.
    const int paints = view->m_nPaintCount;
    view->SearchForOSnap();
    ASSERT_EQ(Candidates()->GetSize(), 1);
    EXPECT_EQ(replays, 1);
    EXPECT_EQ(view->m_nPaintCount, paints + 1);
    // The change mark is cleared by the repaint, so the next tick does not paint the same
    // candidates again.
    EXPECT_EQ(Candidates()->GetChanged(), 0);
    // The cursor then lands on the candidate.
    Pin();
    ExpectAt(SnapAt(98, 1), 100, 0, "the end point found");
    // Away from the entities nothing is found: no replay and no repaint.
    view->m_cursor = PixelOf(50, 200);
    view->SearchForOSnap();
    // Both counters keep their values from the first search, so an idle cursor over empty space
    // costs neither a replay nor a paint.
    EXPECT_EQ(replays, 1);
    EXPECT_EQ(view->m_nPaintCount, paints + 1);
}

TEST_F(SnapSearchTest, TheSearchLooksAtFiveHundredEntitiesATick)
{
    std::vector<std::array<double, 4>> lines;
    // These 1200 short lines lie around y = 1000, far from the cursor at (98,1), and only use up
    // the search's allowance. The line that can be found is added last, at index 1200.
    for (int i = 0; i < 1200; ++i)
        lines.push_back({double(i), 1000, double(i), 1001});
    lines.push_back({0, 0, 100, 0});
    frame = nullptr;
    MakeView(DocumentWithLines(lines));
    InstallCadSnapSeams();
    CadViewSeams().mouseMove = [this](CViewCad*, QPoint) { ++replays; };
    for (CCadObject* o : *view->GetDrawing()->GetCurves())
        o->SetDrawn(TRUE);
    view->m_snap.m_bObjectSnap = 1;
    view->m_nSnapKindsWorking = SNAP_END_POINT;
    view->m_cursor = PixelOf(98, 1);
    view->m_bCursorValid = TRUE;
    // Held by reference, so each check reads the state as the last tick left it.
    const CSnapSearchState& s = view->GetDrawing()->GetCurves()->GetSnapSearchState();
    view->OnTimer(1);
    EXPECT_EQ(s.resumeIndex, 500);
    view->OnTimer(1);
    // After two ticks 1000 entities have been looked at, and none of them is near the cursor.
    EXPECT_EQ(Candidates()->GetSize(), 0);
    view->OnTimer(1);
    EXPECT_EQ(Candidates()->GetSize(), 1) << "the last entity is reached at the third tick";
}

TEST_F(SnapSearchTest, AMissingOrDamagedMarkerFileLeavesSnappingWorking)
{
    TempDir dir;
    const std::string damaged = dir.file("OSMarkers.dxf");
    // DXF is a sequence of group codes and values. This file stops inside a LINE whose first
    // coordinate, group 10, is not a number, and it has no end of section or end of file.
    WriteWholeFile(damaged, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number");
    for (const std::string& path : {dir.file("missing.dxf"), damaged})
    {
        // Run again for each path, so that the second one starts with a new view and cannot profit
        // from the candidate found before.
        Ready();
        EXPECT_FALSE(LoadOsMarkers(CString(path.c_str()))) << path;
        // Cleared after loading, so a message about the file itself is allowed; what must stay
        // silent is the search, the snap and the repaint that follow.
        messages.clear();
        view->OnTimer(1);
        ASSERT_EQ(Candidates()->GetSize(), 1) << path;
        Pin();
        ExpectAt(SnapAt(98, 1), 100, 0, path.c_str());
        // Paints with a candidate in the list, the case in which the marker shapes would be
        // wanted.
        view->RepaintNow();
        EXPECT_TRUE(messages.empty()) << path;
    }
}
