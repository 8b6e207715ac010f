// Tracking lines: the ortho, polar, 45 degree and object lines through accepted points, the
// snap onto them and onto the crossing of two, and the smart step of the cursor snapping.
#include "SnapFixture.h"

#include <gtest/gtest.h>

namespace
{
// Fills the view's list of tracking elements, through the view's tracking operations or directly,
// and checks what the list holds and how it pulls a point. SnapToSmartElements is called on its
// own for the geometry, and SnapAt runs the complete cursor snapping, where the smart option
// decides whether the list counts. The list belongs to the view and lasts between calls, so
// MakeView must come first and later steps see the elements of earlier ones.
class SnapTrackingTest : public SnapFixture
{
protected:
    CSmartElementList& Elements() { return *view->m_pSmartElements; }
    // The kinds and directions (degrees in [0, 180)) of the elements, in order.
    std::vector<std::pair<int, long>> KindsAndDirections()
    {
        std::vector<std::pair<int, long>> out;
        for (int i = 0; i < Elements().GetSize(); ++i)
        {
            const CSmartElement* e = Elements().GetAt(i);
            // A tracking line has no sense of direction, so opposite angles are folded together:
            // -90 becomes 270 and then 90.
            double a =
                std::atan2(e->point2.y - e->point1.y, e->point2.x - e->point1.x) * 180 / 3.14159265358979;
            a = std::fmod(a + 360, 180);
            // The second modulo is needed after rounding: 179.9 rounds to 180, which has to count
            // as 0.
            out.emplace_back(e->kind, std::lround(a) % 180);
        }
        return out;
    }
};
using KD = std::vector<std::pair<int, long>>;
} // namespace

TEST_F(SnapTrackingTest, TheTrackingOperationsAddTheirKindsAndDirections)
{
    MakeView(DocumentWithLines({{0, 0, 100, 100}}));
    // The polar case takes its tangent from this angle, 30, and its perpendicular from 30 + 90 =
    // 120.
    view->m_dLastSegmentAngle = Deg(30);
    struct Case
    {
        const char* name;
        std::function<void()> add;
        KD expected;
    };
    // The last argument TRUE starts a new list and FALSE extends the present one. A start that
    // finds no object still drops the old elements, hence the empty result at (50, 51). In the
    // last case the second ortho call adds nothing, because the same two lines are already listed:
    // four elements, not six.
    const Case cases[] = {
        {"ortho", [&] { view->AddOrthoTracking(5, 5, 0, TRUE); }, {{TRACK_ORTHO, 0}, {TRACK_ORTHO, 90}}},
        {"45 degrees", [&] { view->Add45Tracking(5, 5, 0, TRUE); }, {{TRACK_45, 45}, {TRACK_45, 135}}},
        {"polar after a segment at 30",
         [&] { view->AddPolarTracking(5, 5, 0, TRUE); },
         {{TRACK_TANGENT, 30}, {TRACK_PERPENDICULAR, 120}, {TRACK_ORTHO, 0}, {TRACK_ORTHO, 90}}},
        {"object through the point",
         [&] { view->AddObjectTracking(50, 50, 0, TRUE); },
         {{TRACK_TANGENT, 45}, {TRACK_PERPENDICULAR, 135}}},
        {"no object through the point", [&] { view->AddObjectTracking(50, 51, 0, TRUE); }, {}},
        {"ortho then 45 kept together",
         [&]
         {
             view->AddOrthoTracking(5, 5, 0, TRUE);
             view->Add45Tracking(5, 5, 0, FALSE);
             view->AddOrthoTracking(5, 5, 0, FALSE);
         },
         {{TRACK_ORTHO, 0}, {TRACK_ORTHO, 90}, {TRACK_45, 45}, {TRACK_45, 135}}},
    };
    // The list is deliberately not cleared between cases; the results hold only if TRUE discards
    // what the previous case left.
    for (const Case& c : cases)
    {
        c.add();
        EXPECT_EQ(KindsAndDirections(), c.expected) << c.name;
    }
    view->ClearSmartElements();
    EXPECT_EQ(Elements().GetSize(), 0);
}

TEST_F(SnapTrackingTest, TwoElementsCrossingNearTheCursorSnapToTheirIntersection)
{
    MakeView();
    // An ortho line y = 0 and a tangent line x = 10; the snap distance is 8 units.
    Elements().AddLine(-50, 0, 0, TRACK_ORTHO);
    // The line passes through (10, 40) at 90 degrees, so it is x = 10 and meets y = 0 at (10, 0).
    Elements().AddLine(10, 40, Deg(90), TRACK_TANGENT);
    struct Case
    {
        const char* name;
        double x, y;
        bool snapped;
        double ex, ey;
        const char* tooltip;
        int highlighted; // bit i: element i drawn highlighted
    };
    // (12, 3) lies 3 and 2 units from the lines, both within 8, so the crossing wins. (40, 3) is
    // 30 from x = 10 and drops onto y = 0 alone. (40, 40) is too far from both and stays
    // unchanged.
    const Case cases[] = {
        {"near both", 12, 3, true, 10, 0, "Inters: Ortho/Tang.", 3},
        {"near the ortho line only", 40, 3, true, 40, 0, "Ortho", 1},
        {"near the tangent line only", 13, 40, true, 10, 40, "Tang.", 2},
        {"near neither", 40, 40, false, 40, 40, "", 0},
    };
    for (const Case& c : cases)
    {
        VERTEX p = Pt(c.x, c.y);
        EXPECT_EQ(view->SnapToSmartElements(&p) != FALSE, c.snapped) << c.name;
        EXPECT_NEAR(p.x, c.ex, 1e-9) << c.name;
        EXPECT_NEAR(p.y, c.ey, 1e-9) << c.name;
        EXPECT_EQ(view->m_strSmartTooltip, CString(c.tooltip)) << c.name;
        // Checking both colors in every case also shows that a highlight from the case before goes
        // back to 251.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(Elements().GetAt(i)->object.color, (c.highlighted >> i) & 1 ? 252 : 251) << c.name;
    }
}

TEST_F(SnapTrackingTest, ALineAndACircleCrossAtTheNearestOfTheirTwoPoints)
{
    MakeView();
    Elements().AddLine(0, 0, 0, TRACK_ORTHO);
    Elements().AddCircle(Pt(0, 0), 20);
    // The crossings are (-20, 0) and (20, 0). The point is about 3.6 from the first and 38 from
    // the second.
    VERTEX p = Pt(-18, 3);
    EXPECT_TRUE(view->SnapToSmartElements(&p));
    EXPECT_NEAR(p.x, -20, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);
    EXPECT_EQ(view->m_strSmartTooltip, CString("Inters: Ortho/Circle"));
}

TEST_F(SnapTrackingTest, TheCursorSnapTakesTheTrackingLinesOfTheAcceptedPoint)
{
    MakeView();
    // MakeView switches smart tracking off, so it has to be enabled after that call.
    view->m_snap.m_bSmartPolarSnap = 1;
    view->AddOrthoTracking(20, 20, 0, TRUE);
    // The point is 6 units from x = 20 but 40 from y = 20, so just x is pulled.
    const VERTEX p = SnapAt(26, 60);
    EXPECT_NEAR(p.x, 20, 1e-9);
    EXPECT_NEAR(p.y, 60, 1e-9);
    EXPECT_TRUE(view->m_bSmartMarker);
    EXPECT_EQ(view->m_strSmartTooltip, CString("Ortho"));
    // Smart tracking off: the lines stay but do not pull.
    view->m_snap.m_bSmartPolarSnap = 0;
    const VERTEX q = SnapAt(26, 60);
    EXPECT_NEAR(q.x, 26, 1e-9);
    EXPECT_FALSE(view->m_bSmartMarker);
}

TEST_F(SnapTrackingTest, ASuspendedCommandKeepsItsTrackingLines)
{
    MakeView();
    view->AddOrthoTracking(20, 20, 0, TRUE);
    view->Add45Tracking(20, 20, 0, FALSE);
    view->SuspendCommand();
    EXPECT_EQ(Elements().GetSize(), 4);
    // Ending the command that interrupted clears the suspended flag, and the four elements must
    // outlive this step too.
    view->EndCommand(FALSE, FALSE, FALSE, FALSE);
    EXPECT_FALSE(view->m_bSuspended);
    EXPECT_EQ(Elements().GetSize(), 4);
    // One unit from x = 20, while the other three lines are at least 16 away, so the result shows
    // that the kept vertical line still pulls.
    VERTEX p = Pt(21, 45);
    EXPECT_TRUE(view->SnapToSmartElements(&p));
    EXPECT_NEAR(p.x, 20, 1e-9);
    EXPECT_NEAR(p.y, 45, 1e-9);
}
