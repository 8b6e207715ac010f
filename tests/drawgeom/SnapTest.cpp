// Object snaps: the candidates of one entity, the incremental search over a container
// (per container, resuming by index, remembering entities by id), intersections checked
// against GEOS, hover acquisition on a fake clock, the marker loader and the markers.
#include "CadTestSupport.h"
#include "FakeSnapClock.h"
#include "GeometryTestSupport.h"
#include "RecordingSink.h"
#include "core/GeosContext.h"
#include "core/SnapCandidateList.h"
#include "core/SnapSettings.h"
#include "core/ViewMapping.h"
#include "drawgeom/EntityDraw.h"
#include "drawgeom/SnapGuides.h"
#include "drawing/CadLayers.h"
#include "drawing/CadRegionData.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Saves the global multi-snap option and turns it on for one test, then puts the old value back in
// the destructor, so the setting does not leak into later tests. Tests that are not built on this
// fixture have to arrange their own clock and option.
class SnapTest : public CadTest
{
protected:
    // The initialiser list reads the old value before the body overwrites it; the two steps cannot
    // change places.
    SnapTest() : m_multi(g_Opzioni.m_bAbilitaMultiOSnap) { g_Opzioni.m_bAbilitaMultiOSnap = 1; }
    ~SnapTest() override { g_Opzioni.m_bAbilitaMultiOSnap = m_multi; }

    // Adds a line to the container and marks it as drawn, because an entity without that mark
    // offers no candidates. The container keeps the entity, so callers do not delete it.
    static CCadObject* Line(CGVKCurves& c, double x1, double y1, double x2, double y2)
    {
        CCadObject* o = c.AddNew();
        o->type = CAD_OBJ_LINE;
        o->SetLineSegment(x1, y1, x2, y2);
        o->SetDrawn(TRUE);
        return o;
    }
    // A closed shape far from the cursor that widens the extents, inside which extensions meet.
    static void Frame(CGVKCurves& c)
    {
        // Spans x from -15 to 45 and y from -30 to 30, which takes in the meeting points (12, 0)
        // and (20, 0) used below.
        CCadObject* o = c.AddNew();
        o->SetCircle({15, 0}, 30);
        o->SetDrawn(TRUE);
        c.RecalcExtents(FALSE);
    }
    // Keeps list order and repeats, so comparing the whole vector also checks how many candidates
    // there are.
    static std::vector<int> Kinds(const CSnapCandidateList& l)
    {
        std::vector<int> out;
        for (int i = 0; i < l.GetSize(); ++i)
            out.push_back(l.GetAt(i)->kind);
        return out;
    }

    // Tests move this clock forward instead of sleeping, which keeps the hover times exact.
    CFakeSnapClock clock;

private:
    int m_multi;
};

// Returns the first candidate of the kind, or null when there is none. The pointer comes straight
// from the list, so use it before the list is changed.
const CSnapCandidate* OfKind(const CSnapCandidateList& l, int kind)
{
    for (int i = 0; i < l.GetSize(); ++i)
        if (l.GetAt(i)->kind == kind)
            return l.GetAt(i);
    return nullptr;
}

bool Has(const std::vector<int>& kinds, int kind)
{
    for (int k : kinds)
        if (k == kind)
            return true;
    return false;
}
} // namespace

// ---- the candidates of one entity ----

TEST_F(SnapTest, AnEntityNotDrawnInTheLastPassGivesNothing)
{
    CGVKCurves c;
    CCadObject* l = Line(c, 0, 0, 10, 0);
    l->SetDrawn(FALSE);
    CSnapCandidateList list;
    EXPECT_FALSE(l->AddSnapCandidates(10, 0, 1, kSnapAllKinds, 0, 0, &list, FALSE));
    EXPECT_EQ(list.GetSize(), 0);
    l->SetDrawn(TRUE);
    EXPECT_TRUE(l->AddSnapCandidates(10, 0, 1, kSnapAllKinds, 0, 0, &list, FALSE));
    // The drawn mark is still set here, so this shows that being erased is enough by itself to
    // exclude an entity.
    l->erased = 1;
    CSnapCandidateList after;
    EXPECT_FALSE(l->AddSnapCandidates(10, 0, 1, kSnapAllKinds, 0, 0, &after, FALSE)) << "erased";
}

TEST_F(SnapTest, PointWithinTwiceTheApertureButOutsideItGivesOnlyANode)
{
    CCadObject p;
    CCadPointParams params;
    params.x = 0.8;
    params.y = 0.8;
    p.SetPointObject(params);
    p.SetDrawn(TRUE);
    CSnapCandidateList list;
    // 1.13 from the cursor: outside the aperture 1, inside its square and inside 2.
    EXPECT_FALSE(p.AddSnapCandidates(0, 0, 1, SNAP_NODE | SNAP_END_POINT, 0, 0, &list, FALSE));
    // The call returned FALSE and yet added a node: for a point outside the aperture the return
    // value does not tell whether the list grew.
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.GetAt(0)->kind, SNAP_NODE);
    EXPECT_NEAR(list.GetAt(0)->x, 0.8, 1e-9);
    CSnapCandidateList far;
    // From (-2, -2) the point is about 3.96 away, well over the limit of 2.
    EXPECT_FALSE(p.AddSnapCandidates(-2, -2, 1, SNAP_NODE, 0, 0, &far, FALSE));
    EXPECT_EQ(far.GetSize(), 0) << "beyond twice the aperture";
}

TEST_F(SnapTest, ClosedShapesOfferNoEndPointButTheirQuadrantsAndCentre)
{
    struct Case
    {
        const char* name;
        void (*make)(CCadObject&);
        // Also the quadrant the test expects to find.
        double x, y; // on the curve
    };
    const Case cases[] = {
        {"circle",
         [](CCadObject& o) {
             o.SetCircle({0, 0}, 5);
         },
         5, 0},
        {"ellipse",
         [](CCadObject& o) {
             o.SetEllipse({0, 0}, 5, 3, 0);
         },
         5, 0},
        {"region",
         [](CCadObject& o)
         {
             // A bulge of 1 is a half turn, so the two arcs make a full circle of radius 5 with
             // joints at (5, 0) and (-5, 0). The tested point (0, 5) is in the middle of the first
             // arc, away from both joints.
             CCadObject outline;
             outline.BeginPolyline(5, 0);
             outline.AppendPointWithBulge(-5, 0, 1.0);
             outline.AppendPointWithBulge(5, 0, 1.0);
             o.SetRegionFrom(outline, FALSE, FALSE, TRUE);
         },
         0, 5},
    };
    for (const Case& t : cases)
    {
        CCadObject o;
        t.make(o);
        o.SetDrawn(TRUE);
        CSnapCandidateList list;
        // The cursor is 0.1 above the expected quadrant, inside the aperture of 0.5, while the
        // centre is far outside it. The centre is offered because the curve is under the cursor.
        o.AddSnapCandidates(t.x, t.y + 0.1, 0.5, SNAP_END_POINT | SNAP_QUADRANT | SNAP_CENTER, 0, 0, &list,
                            FALSE);
        const std::vector<int> k = Kinds(list);
        EXPECT_FALSE(Has(k, SNAP_END_POINT)) << t.name;
        EXPECT_TRUE(Has(k, SNAP_QUADRANT)) << t.name;
        EXPECT_TRUE(Has(k, SNAP_CENTER)) << t.name;
        // A missing quadrant has already been reported above; the plain check avoids a null read
        // and lets the remaining shapes run.
        if (const CSnapCandidate* q = OfKind(list, SNAP_QUADRANT))
        {
            EXPECT_NEAR(q->x, t.x, 1e-9) << t.name;
            EXPECT_NEAR(q->y, t.y, 1e-9) << t.name;
        }
    }
}

TEST_F(SnapTest, AQuadrantOnAnArcEndIsAnEndPoint)
{
    CCadObject a;
    a.type = CAD_OBJ_ARC;
    a.SetArc({0, 0}, 5, 0, kPi / 2, 1);
    a.SetDrawn(TRUE);
    CSnapCandidateList list;
    // At (5, 0) the start of the arc and the quadrant at 0 degrees coincide, and both kinds are
    // asked for.
    a.AddSnapCandidates(5, 0.1, 0.5, SNAP_END_POINT | SNAP_QUADRANT, 0, 0, &list, FALSE);
    EXPECT_EQ(Kinds(list), std::vector<int>{SNAP_END_POINT});
    // Over a half turn the quadrant at 90 degrees lies inside.
    CCadObject half;
    half.type = CAD_OBJ_ARC;
    half.SetArc({0, 0}, 5, 0, kPi, 1);
    half.SetDrawn(TRUE);
    CSnapCandidateList list2;
    half.AddSnapCandidates(0.1, 5, 0.5, SNAP_QUADRANT, 0, 0, &list2, FALSE);
    ASSERT_EQ(list2.GetSize(), 1);
    EXPECT_NEAR(list2.GetAt(0)->x, 0, 1e-9);
    EXPECT_NEAR(list2.GetAt(0)->y, 5, 1e-9);
}

TEST_F(SnapTest, DeferredPerpendicularIsTheNearestPointAndSplineEndsAreControlPoints)
{
    CCadObject l;
    l.type = CAD_OBJ_LINE;
    l.SetLineSegment(0, 0, 10, 0);
    l.SetDrawn(TRUE);
    CSnapCandidateList list;
    // The base point (100, 100) would put the foot at x = 100, off the line. Getting x = 4 shows
    // that the deferred form works from the cursor and ignores the base point.
    l.AddSnapCandidates(4, 0.2, 0.5, SNAP_PERPENDICULAR, 100, 100, &list, TRUE);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.GetAt(0)->kind, SNAP_DEFERRED_PERPENDICULAR);
    EXPECT_NEAR(list.GetAt(0)->x, 4, 1e-9);
    EXPECT_NEAR(list.GetAt(0)->y, 0, 1e-9);
    CSnapCandidateList plain;
    // The foot of (6, 3) is (6, 0), about 2 units from the cursor with an aperture of 0.5. The
    // aperture therefore selects the entity, not the foot.
    l.AddSnapCandidates(4, 0.2, 0.5, SNAP_PERPENDICULAR, 6, 3, &plain, FALSE);
    ASSERT_EQ(plain.GetSize(), 1);
    EXPECT_EQ(plain.GetAt(0)->kind, SNAP_PERPENDICULAR);
    EXPECT_NEAR(plain.GetAt(0)->x, 6, 1e-9) << "the foot from the base point";

    CVertexList pts;
    pts.AddVertex(0, 0, 1);
    pts.AddVertex(3, 4, 1);
    pts.AddVertex(6, 0, 1);
    pts.AddVertex(9, 4, 1);
    CCadObject s;
    ASSERT_TRUE(s.SetSpline(&pts));
    s.SetDrawn(TRUE);
    CSnapCandidateList ends;
    // The assertion also protects the read of the first candidate below, which needs a list that
    // is not empty.
    ASSERT_TRUE(s.AddSnapCandidates(9, 4, 0.5, SNAP_END_POINT, 0, 0, &ends, FALSE));
    EXPECT_NEAR(ends.GetAt(0)->x, 9, 1e-9);
    EXPECT_NEAR(ends.GetAt(0)->y, 4, 1e-9);
}

TEST_F(SnapTest, AngleInArcLeavesTheEndsOut)
{
    struct Case
    {
        double start, sweep, angle;
        BOOL inside;
    };
    // Covers both ends, a negative sweep and arcs passing through zero. From 3π/2 with sweep π the
    // arc runs from 4.71 to 7.85: the angle 0.1 counts as 6.38 and is inside, while π gives 3.14
    // or 9.42 and is outside.
    const Case cases[] = {
        {0, kPi / 2, kPi / 4, TRUE},        {0, kPi / 2, 0, FALSE},
        {0, kPi / 2, kPi / 2, FALSE},       {-kPi / 4, kPi / 2, 0, TRUE},
        {kPi / 2, -kPi / 2, kPi / 4, TRUE}, {3 * kPi / 2, kPi, 0.1, TRUE},
        {3 * kPi / 2, kPi, kPi, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCadObject::IsAngleInArc(c.start, c.sweep, c.angle), c.inside)
            << c.start << " " << c.sweep << " " << c.angle;
}

// ---- the search ----

TEST_F(SnapTest, TwelveHundredEntitiesAreCoveredInThreeCallsThenFromTheStart)
{
    CGVKCurves c;
    for (int i = 0; i < 1200; ++i)
        Line(c, i, 0, i, 1);
    CSnapSettings settings;
    // One call handles up to 500 entities and the next goes back one index. The first covers 0 to
    // 499 and stops at 500; the second covers 499 to 998 and stops at 999; the third starts at 998
    // and reaches the end at 1200; the fourth begins again at 0.
    const int expected[] = {500, 999, 1200, 500};
    for (int call = 0; call < 4; ++call)
    {
        // The cursor is far from the lines, so no candidate matters here, only the place where the
        // search stops.
        c.SearchSnapCandidates(-50, -50, 0.1, SNAP_END_POINT, 0, 0, nullptr, FALSE, &settings);
        EXPECT_EQ(c.GetSnapSearchState().resumeIndex, expected[call]) << "call " << call;
    }
    // Entities without the drawn mark are passed over without counting.
    for (int i = 0; i < 1200; i += 2)
        c.GetAt(i)->SetDrawn(FALSE);
    // From index 499 there are 351 drawn lines left (499, 501, ..., 1199), fewer than one call
    // handles, so the search reaches the end. If undrawn entities counted, it would stop at 999.
    c.SearchSnapCandidates(-50, -50, 0.1, SNAP_END_POINT, 0, 0, nullptr, FALSE, &settings); // 499 -> ...
    EXPECT_EQ(c.GetSnapSearchState().resumeIndex, 1200) << "500 drawn entities from index 499 reach the end";
}

TEST_F(SnapTest, ObjectSnapOffOrNoKindsSearchesNothing)
{
    CGVKCurves c;
    Line(c, 0, 0, 10, 0);
    CSnapSettings off;
    off.m_bObjectSnap = 0;
    EXPECT_FALSE(c.SearchSnapCandidates(10, 0, 1, SNAP_END_POINT, 0, 0, nullptr, FALSE, &off));
    CSnapSettings on;
    EXPECT_FALSE(c.SearchSnapCandidates(10, 0, 1, 0, 0, 0, nullptr, FALSE, &on));
    EXPECT_EQ(c.GetSnapCandidates()->GetSize(), 0);
    // Same point and same line as the refused calls, which shows that the settings and the empty
    // kind mask stopped those, not the geometry.
    EXPECT_TRUE(c.SearchSnapCandidates(10, 0, 1, SNAP_END_POINT, 0, 0, nullptr, FALSE, &on));
}

TEST_F(SnapTest, TwoContainersOfDifferentSizesKeepTheirOwnPlace)
{
    CGVKCurves big, small;
    for (int i = 0; i < 1200; ++i)
        Line(big, i, 0, i, 1);
    for (int i = 0; i < 300; ++i)
        Line(small, i, 0, i, 1);
    CSnapSettings settings;
    big.SearchSnapCandidates(-50, -50, 0.1, SNAP_END_POINT, 0, 0, nullptr, FALSE, &settings);
    // Runs between the two searches of the big container: with a shared place, this call would
    // disturb where the big one resumes.
    small.SearchSnapCandidates(-50, -50, 0.1, SNAP_END_POINT, 0, 0, nullptr, FALSE, &settings);
    EXPECT_EQ(small.GetSnapSearchState().resumeIndex, 300);
    big.SearchSnapCandidates(-50, -50, 0.1, SNAP_END_POINT, 0, 0, nullptr, FALSE, &settings);
    EXPECT_EQ(big.GetSnapSearchState().resumeIndex, 999) << "the big drawing goes on from where it stopped";
    // A container that shrank below its place starts again at 0.
    while (big.GetSize() > 100)
        big.RemoveLast();
    // The stored place is 999 but only 100 entities remain, so the search restarts at 0 and covers
    // them in one call.
    big.SearchSnapCandidates(-50, -50, 0.1, SNAP_END_POINT, 0, 0, nullptr, FALSE, &settings);
    EXPECT_EQ(big.GetSnapSearchState().resumeIndex, 100);
}

TEST_F(SnapTest, IntersectionOnlyWhenBothLinesAreUnderTheAperture)
{
    CSnapSettings settings;
    struct Case
    {
        const char* name;
        double bx1, by1, bx2, by2; // the second line
        bool expected;
    };
    const Case cases[] = {
        {"crossing under the aperture", 5, -5, 5, 5, true},
        {"crossing far from the cursor", 9, -5, 9, 5, false},
    };
    for (const Case& t : cases)
    {
        // A new container for each case, so no candidate or search place carries over.
        CGVKCurves c;
        Line(c, 0, 0, 10, 0);
        Line(c, t.bx1, t.by1, t.bx2, t.by2);
        // The cursor is 0.1 from the first line in both cases. The line at x = 9 is 3.9 away, so
        // its crossing at (9, 0) must not be offered.
        c.SearchSnapCandidates(5.1, 0.1, 0.5, SNAP_INTERSECTION, 0, 0, nullptr, FALSE, &settings);
        const CSnapCandidate* hit = OfKind(*c.GetSnapCandidates(), SNAP_INTERSECTION);
        EXPECT_EQ(hit != nullptr, t.expected) << t.name;
        if (hit)
        {
            EXPECT_NEAR(hit->x, 5, 1e-9);
            EXPECT_NEAR(hit->y, 0, 1e-9);
            EXPECT_EQ(hit->id, c.GetAt(0)->id) << "the pair is reported by its first member";
        }
    }
}

TEST_F(SnapTest, AClosedPolylineDoesNotReportItsClosingPoint)
{
    CGVKCurves c;
    CCadObject* p = c.AddNew();
    // The first and last vertices coincide, so the first and last segments touch at (0, 0), right
    // under the cursor. That contact is not a crossing.
    MakePolyline(p, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    p->SetDrawn(TRUE);
    CSnapSettings settings;
    c.SearchSnapCandidates(0.1, 0.1, 0.5, SNAP_INTERSECTION, 0, 0, nullptr, FALSE, &settings);
    EXPECT_EQ(OfKind(*c.GetSnapCandidates(), SNAP_INTERSECTION), nullptr);
    // A figure of eight does report its crossing.
    CGVKCurves eight;
    CCadObject* e = eight.AddNew();
    // The first and third segments cross at (5, 5), so the intersection comes from a single
    // entity.
    MakePolyline(e, {{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    e->SetDrawn(TRUE);
    eight.SearchSnapCandidates(5.1, 5, 0.5, SNAP_INTERSECTION, 0, 0, nullptr, FALSE, &settings);
    const CSnapCandidate* x = OfKind(*eight.GetSnapCandidates(), SNAP_INTERSECTION);
    ASSERT_NE(x, nullptr);
    EXPECT_NEAR(x->x, 5, 1e-9);
    EXPECT_NEAR(x->y, 5, 1e-9);
}

TEST_F(SnapTest, ExtensionIsAcquiredAfterMoreThanHalfASecondOfRest)
{
    CSnapSettings settings;
    for (const int restMs : {400, 501})
    {
        // Each round has its own clock, and this is the one advanced below, so the rest time of
        // one round does not add to the next.
        CFakeSnapClock local;
        CGVKCurves c;
        Line(c, 0, 0, 10, 0);
        Frame(c);
        CCadObject drawing;
        drawing.type = CAD_OBJ_LINE;
        // Extended downwards past (12, 5), this vertical meets the extension of the first line at
        // (12, 0), 2 units beyond that line's end.
        drawing.SetLineSegment(12, 10, 12, 5);
        // The first search starts the rest on the line; only a second one at the same place, after
        // the clock has moved, can acquire it.
        c.SearchSnapCandidates(9, 0, 0.5, SNAP_EXTENSION, 0, 0, &drawing, FALSE, &settings);
        local.AdvanceMs(restMs);
        c.SearchSnapCandidates(9, 0, 0.5, SNAP_EXTENSION, 0, 0, &drawing, FALSE, &settings);
        const CSnapCandidate* x = OfKind(*c.GetSnapCandidates(), SNAP_EXTENSION);
        if (restMs <= 500)
        {
            EXPECT_EQ(x, nullptr) << restMs;
            continue;
        }
        ASSERT_NE(x, nullptr) << restMs;
        EXPECT_NEAR(x->x, 12, 1e-6);
        EXPECT_NEAR(x->y, 0, 1e-6);
        EXPECT_EQ(x->id, 1);
        CSnapMarkerGuide g[2];
        // The order of the guides is fixed: the entity being drawn comes first, the acquired line
        // second.
        GetSnapGuides(x->data, g);
        EXPECT_NEAR(g[0].startX, 12, 1e-9) << "the end of the entity being drawn";
        EXPECT_NEAR(g[0].startY, 5, 1e-9);
        EXPECT_NEAR(g[1].startX, 10, 1e-9) << "the end of the acquired line";
        EXPECT_EQ(g[0].arc, 0);
    }
}

TEST_F(SnapTest, ParallelIsAddedOnceAndForgottenWhenGone)
{
    CSnapSettings settings;
    CGVKCurves c;
    Line(c, 0, 0, 10, 10);
    CCadObject drawing;
    drawing.type = CAD_OBJ_LINE;
    drawing.SetLineSegment(20, 0, 25, 1);
    c.SearchSnapCandidates(5, 5, 0.5, SNAP_PARALLEL, 0, 0, &drawing, FALSE, &settings);
    clock.AdvanceMs(600);
    EXPECT_TRUE(c.SearchSnapCandidates(5, 5, 0.5, SNAP_PARALLEL, 0, 0, &drawing, FALSE, &settings));
    const CSnapCandidate* p = OfKind(*c.GetSnapCandidates(), SNAP_PARALLEL);
    ASSERT_NE(p, nullptr);
    // The line runs at 45 degrees, so each component is 0.7071 in size; the absolute value accepts
    // either sense of direction.
    EXPECT_NEAR(std::fabs(p->data.values[0]), std::sqrt(0.5), 1e-9) << "the direction of the line";
    EXPECT_FALSE(c.SearchSnapCandidates(5, 5, 0.5, SNAP_PARALLEL, 0, 0, &drawing, FALSE, &settings))
        << "no second candidate while the first lives";
    EXPECT_EQ(c.GetSnapCandidates()->GetSize(), 1);
    c.GetSnapCandidates()->RemoveKind();
    // This point is on the line's extension but about 57 units past its end, so the line is no
    // longer under the cursor and its acquisition has to be dropped.
    c.SearchSnapCandidates(50, 50, 0.5, SNAP_PARALLEL, 0, 0, &drawing, FALSE, &settings);
    EXPECT_EQ(c.GetSnapSearchState().acquiredId, kSnapNoEntity);
}

TEST_F(SnapTest, ExtendedIntersectionRemembersTheEntityByIdNotByIndex)
{
    CSnapSettings settings;
    CGVKCurves c;
    Line(c, 0, 0, 10, 0);
    CCadObject* second = Line(c, 20, 5, 20, 10);
    Frame(c);
    // Copied now because the entity is removed further down, and its pointer must not be read
    // after that.
    const int secondId = second->id;
    // Resting on the second line, then on the first: their extensions meet at (20, 0).
    c.SearchSnapCandidates(20, 7, 0.5, SNAP_EXTENDED_INTERSECTION, 0, 0, nullptr, FALSE, &settings);
    // One search is enough to remember the line: the clock is not advanced in this test.
    EXPECT_EQ(c.GetSnapSearchState().rememberedId, secondId);
    c.SearchSnapCandidates(9, 0, 0.5, SNAP_EXTENDED_INTERSECTION, 0, 0, nullptr, FALSE, &settings);
    const CSnapCandidate* x = OfKind(*c.GetSnapCandidates(), SNAP_EXTENDED_INTERSECTION);
    ASSERT_NE(x, nullptr);
    EXPECT_NEAR(x->x, 20, 1e-6);
    EXPECT_NEAR(x->y, 0, 1e-6);
    CSnapMarkerGuide g[2];
    GetSnapGuides(x->data, g);
    // The first guide starts at the line under the cursor, the second at the remembered one.
    EXPECT_NEAR(g[0].startX, 10, 1e-9);
    EXPECT_NEAR(g[1].startY, 5, 1e-9);

    // The remembered line goes; another entity takes its index: it is not the remembered one.
    c.SearchSnapCandidates(20, 7, 0.5, SNAP_EXTENDED_INTERSECTION, 0, 0, nullptr, FALSE, &settings);
    EXPECT_EQ(c.GetSnapSearchState().rememberedId, secondId);
    // Without this the earlier hit would still be in the list and the last check would find it.
    c.GetSnapCandidates()->RemoveAll();
    c.RemoveById(secondId);
    CCadObject* other = Line(c, 30, 5, 30, 10);
    // Puts the new line at index 1, where the removed one was. Its extension would meet the first
    // line's at (30, 0), still inside the frame, so remembering by index would produce a candidate
    // here.
    c.SwapAt(1, c.IndexOfId(other->id));
    c.SearchSnapCandidates(9, 0, 0.5, SNAP_EXTENDED_INTERSECTION, 0, 0, nullptr, FALSE, &settings);
    EXPECT_EQ(OfKind(*c.GetSnapCandidates(), SNAP_EXTENDED_INTERSECTION), nullptr);
}

TEST_F(SnapTest, UndefinedAndHugeCoordinatesGiveNoCandidateThere)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CSnapSettings settings;
    CGVKCurves c;
    Line(c, 0, 0, 10, 0);
    // Finite coordinates whose squares overflow a double, so a length worked out from them can
    // become infinite.
    Line(c, 1e300, -1e300, -1e300, 1e300);
    CCadObject* bad = c.AddNew();
    bad->type = CAD_OBJ_LINE;
    bad->SetLineSegment(nan, 0, 5, nan);
    bad->SetDrawn(TRUE);
    // Every ordered comparison with NaN is false, so a range check may let an undefined cursor
    // through or reject it depending on how it is written. The result wanted is no candidate.
    EXPECT_FALSE(c.SearchSnapCandidates(nan, 0, 0.5, kSnapAllKinds, 0, 0, nullptr, FALSE, &settings));
    // Here the cursor is valid and only the base point is undefined; kinds that do not use the
    // base point may still be offered.
    c.SearchSnapCandidates(5, 0.1, 0.5, kSnapAllKinds, nan, nan, nullptr, FALSE, &settings);
    c.SearchSnapCandidates(1e300, 1e300, 1e299, kSnapAllKinds, 0, 0, nullptr, FALSE, &settings);
    for (int i = 0; i < c.GetSnapCandidates()->GetSize(); ++i)
    {
        const CSnapCandidate* k = c.GetSnapCandidates()->GetAt(i);
        EXPECT_TRUE(std::isfinite(k->x) && std::isfinite(k->y)) << k->kind;
    }
}

// Intersection candidates of seeded random polylines at the points GEOS gives.
class SnapGeosTest : public GeosTest
{
};

TEST_F(SnapGeosTest, IntersectionCandidatesOfRandomPolylinesMatchGeos)
{
    // This fixture does not derive from SnapTest, so the clock is made here and the multi-snap
    // option stays as it was found.
    CFakeSnapClock clock;
    // A fixed seed repeats the same run, but the standard does not fix how the distribution turns
    // the numbers into reals, so the points may differ between standard libraries.
    std::mt19937 rng(4321);
    std::uniform_real_distribution<double> u(0, 10);
    CSnapSettings settings;
    int compared = 0;
    for (int round = 0; round < 40; ++round)
    {
        std::vector<GeoPoint> a, b;
        for (int i = 0; i < 6; ++i)
        {
            a.push_back({u(rng), u(rng)});
            b.push_back({u(rng), u(rng)});
        }
        auto lineString = [](const std::vector<GeoPoint>& pts)
        {
            GEOSCoordSequence* s = GEOSCoordSeq_create_r(Ctx(), static_cast<unsigned>(pts.size()), 2);
            for (unsigned i = 0; i < pts.size(); ++i)
                GEOSCoordSeq_setXY_r(Ctx(), s, i, pts[i].x, pts[i].y);
            // The line string takes ownership of the coordinate sequence, so only the geometry is
            // destroyed later.
            return GEOSGeom_createLineString_r(Ctx(), s);
        };
        GEOSGeometry* ga = lineString(a);
        GEOSGeometry* gb = lineString(b);
        GEOSGeometry* meet = GEOSIntersection_r(Ctx(), ga, gb);
        ASSERT_NE(meet, nullptr);
        const int n = GEOSGetNumGeometries_r(Ctx(), meet);
        for (int k = 0; k < n; ++k)
        {
            // This part still belongs to the intersection result and must not be destroyed by
            // itself.
            const GEOSGeometry* g = GEOSGetGeometryN_r(Ctx(), meet, k);
            // Overlapping segments would give lines instead of points, and those have no single
            // position to compare.
            if (GEOSGeomTypeId_r(Ctx(), g) != GEOS_POINT)
                continue;
            double px = 0, py = 0;
            GEOSGeomGetX_r(Ctx(), g, &px);
            GEOSGeomGetY_r(Ctx(), g, &py);
            // Rebuilt for each crossing, so a candidate found for an earlier point cannot be taken
            // for this one.
            CGVKCurves c;
            CCadObject* ea = c.AddNew();
            MakePolyline(ea, a);
            ea->SetDrawn(TRUE);
            CCadObject* eb = c.AddNew();
            MakePolyline(eb, b);
            eb->SetDrawn(TRUE);
            c.SearchSnapCandidates(px, py, 1e-3, SNAP_INTERSECTION, 0, 0, nullptr, FALSE, &settings);
            const CSnapCandidate* x = OfKind(*c.GetSnapCandidates(), SNAP_INTERSECTION);
            ASSERT_NE(x, nullptr) << "round " << round << " at " << px << ", " << py;
            EXPECT_NEAR(x->x, px, 1e-6) << "round " << round;
            EXPECT_NEAR(x->y, py, 1e-6) << "round " << round;
            ++compared;
        }
        GEOSGeom_destroy_r(Ctx(), meet);
        GEOSGeom_destroy_r(Ctx(), ga);
        GEOSGeom_destroy_r(Ctx(), gb);
    }
    // Guards against a run that passes because hardly anything was compared.
    EXPECT_GT(compared, 40) << "the seeds give crossings to compare";
}

// ---- the marker shapes ----

TEST_F(SnapTest, LoadDxfR12OnAMissingFileShowsTheMessageAndKeepsTheContainer)
{
    CGVKCurves markers;
    // One entity already in place, so a failed load that emptied the container would be noticed.
    Line(markers, 0, 0, 1, 1);
    std::vector<CString> shown;
    SetMessageBoxHandler(
        [&](const CString& text, UINT)
        {
            shown.push_back(text);
            return IDOK;
        });
    EXPECT_FALSE(markers.LoadDxfR12("/nonexistent/OSMarkers.dxf"));
    // The handler refers to a local vector, so it has to be taken out before the test ends. The
    // check above does not stop the test on failure, which lets this line run.
    SetMessageBoxHandler({});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Impossible to open file /nonexistent/OSMarkers.dxf");
    EXPECT_EQ(markers.GetSize(), 1);
}

TEST_F(SnapTest, AnExtendedIntersectionCandidateDrawsItsShapeAndBothGuides)
{
    CGVKCurves markers;
    // The layer name selects the shape for a kind: this candidate draws what is on "256", while
    // the end point below looks on "1".
    const int layer = markers.GetLayers()->Add(CCadLayer("256"), FALSE);
    CCadObject* shape = Line(markers, -5, -5, 5, 5);
    shape->layer = static_cast<short>(layer);
    CCadObject* elsewhere = Line(markers, -5, 5, 5, -5); // on layer "0": not this kind's
    (void)elsewhere;

    CSnapCandidateList list;
    CSnapMarkerGuide guides[2];
    guides[0].startX = 0;
    guides[0].startY = 0;
    // An arc guide from (20, 10) about (10, 10) to the candidate at (10, 0): both ends are 10 from
    // the centre, a quarter turn.
    guides[1].arc = 1;
    guides[1].startX = 20;
    guides[1].startY = 10;
    guides[1].centreX = 10;
    guides[1].centreY = 10;
    CSnapCallerData data;
    SetSnapGuides(&data, guides);
    ASSERT_EQ(list.AddCandidate(10, 0, 10, 0, SNAP_EXTENDED_INTERSECTION, 3, data), 0);

    CViewMapping view;
    view.scaleX = 10;
    view.scaleY = -10;
    view.originX = 0;
    view.originY = 20;
    CRecordingSink sink(&view);
    markers.DrawSnapMarker(&sink, &view, list.GetAt(0), 6, RGB(255, 191, 127));
    // The shape on layer "0" would make a fourth polyline.
    ASSERT_EQ(sink.Count("polyline"), 3) << "the shape, a straight guide and an arc guide";
    const auto& marker = sink.primitives[0];
    EXPECT_EQ(marker.penColor, RGB(255, 191, 127));
    // The shape's 5 units become the marker size of 6 pixels whatever the view scale, which would
    // otherwise make them 50. Its corner (-5, -5) lands 6 pixels left of the point and 6 below,
    // since pixel rows grow downwards.
    EXPECT_EQ(marker.points[0].x, view.ToPixelX(10) - 6);
    EXPECT_EQ(marker.points[0].y, view.ToPixelY(0) + 6);
    EXPECT_EQ(sink.primitives[1].penStyle, PS_DOT);
    EXPECT_EQ(sink.primitives[1].points.size(), 2u) << "the line from its start to the point";
    EXPECT_EQ(sink.primitives[2].penStyle, PS_DOT);
    EXPECT_GT(sink.primitives[2].points.size(), 10u) << "the arc about its centre";

    // A kind without guides draws only its shape.
    CRecordingSink plain(&view);
    // The data still carries both guides, so it is the kind that decides whether they are drawn.
    list.AddCandidate(10, 0, 10, 0, SNAP_END_POINT, 3, data);
    markers.DrawSnapMarker(&plain, &view, list.GetAt(1), 6, RGB(0, 0, 0));
    EXPECT_EQ(plain.Count("polyline"), 0) << "no shape on layer \"1\" here, and no guides";
}
