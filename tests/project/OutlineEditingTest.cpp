// Split and join of the outline spline chains, their end control points and the frame of
// the outline editors.
//
// Invariants: the living splines of a layer follow each other in array order from nose to
// tail; every replaced entity is erased with the editor's stamp, never removed.
#include "ProjectTestSupport.h"

#include <cmath>
#include <list>

namespace
{
using OutlineEditing = CadTest;

// Replaced entities carry this value in their erased field. The tests compare for equality with
// it, so an entity erased with any other nonzero value does not pass.
constexpr short kStamp = 7;

// Three splines on SIDE_UPPER from x = 0 to 1200 (the drawing is 1200 mm wide).
std::unique_ptr<CGVKCurves> ThreeSplines()
{
    auto c = OutlineDrawing();
    // The tests address these entities by array index: 0 to 2 are the upper chain from nose to
    // tail, 3 is the lower outline. Neighbours share both the joint point and its tangent, for
    // example (50, 5) at x = 400.
    AddSpline(c.get(), "SIDE_UPPER", {{0, 0}, {100, 40}, {200, 60}, {400, 80}}, {0, 50}, {50, 5});
    AddSpline(c.get(), "SIDE_UPPER", {{400, 80}, {500, 90}, {600, 95}, {800, 80}}, {50, 5}, {50, -5});
    AddSpline(c.get(), "SIDE_UPPER", {{800, 80}, {1000, 40}, {1200, 0}}, {50, -5}, {50, -20});
    AddSpline(c.get(), "SIDE_LOWER", {{0, 0}, {600, -60}, {1200, 0}}, {0, -50}, {50, 20});
    // The extents have to be current before a split, since the length of the new tangents comes
    // from the drawing width.
    c->RecalcExtents(FALSE);
    return c;
}

// The point of a spline at x.
VERTEX OnSpline(CCadObject* s, double x)
{
    CCadObject probe;
    // A vertical line from y = -1000 to 1000 serves as the probe, so a spline has to lie within
    // that band to be hit.
    probe.SetLine(V(x, -1000), V(x, 1000), CAD_OBJ_LINE);
    CVertexList hits;
    s->Intersect(&probe, &hits, FALSE);
    // The first hit is the answer. Without a hit the point falls back to (x, 0), which is normally
    // off the spline.
    return hits.GetSize() ? *hits.GetAt(0) : V(x, 0);
}
} // namespace

TEST_F(OutlineEditing, SplitOfTheSecondOfThreeKeepsTheChainOrderAndErasesWithTheStamp)
{
    auto c = ThreeSplines();
    std::list<int> undo;
    const COutlineEditContext edit{kStamp, &undo};
    // Ids are read before the split because they outlive it: FindById still reaches an erased
    // entity, so its stamp can be checked afterwards.
    const int first = c->GetAt(0)->id, second = c->GetAt(1)->id, third = c->GetAt(2)->id;
    // x = 650 lies in the last span of the second spline, between its control points at 600 and
    // 800.
    const VERTEX at = OnSpline(c->GetAt(1), 650);
    ASSERT_TRUE(c->SplitOutlineSpline(second, at, edit));
    const std::vector<CCadObject*> live = LiveOn(*c, "SIDE_UPPER");
    // One of three splines becomes two, so four are alive. The ASSERT guards the indexing of live
    // below.
    ASSERT_EQ(live.size(), 4u);
    EXPECT_NEAR(ControlPointsOf(live[0]).back().x, 400, 1e-9);
    EXPECT_NEAR(ControlPointsOf(live[1]).front().x, 400, 1e-9);
    EXPECT_NEAR(ControlPointsOf(live[1]).back().x, at.x, 1e-9);
    EXPECT_NEAR(ControlPointsOf(live[2]).front().x, at.x, 1e-9);
    EXPECT_NEAR(ControlPointsOf(live[2]).back().x, 800, 1e-9);
    EXPECT_NEAR(ControlPointsOf(live[3]).front().x, 800, 1e-9);
    // Part one holds the points before the split, part two those after it.
    EXPECT_EQ(ControlPointsOf(live[1]).size(), 4u);
    // The cut point belongs to both parts: 400, 500, 600 and 650 make four points, 650 and 800
    // make two.
    EXPECT_EQ(ControlPointsOf(live[2]).size(), 2u);
    // The three that were there are erased, copies of the first and the third moved behind.
    for (int id : {first, second, third})
        EXPECT_EQ(c->FindById(id)->erased, kStamp);
    EXPECT_TRUE(undo.empty());
    // Only the layer of the split spline is rebuilt; the lower outline keeps its single living
    // spline.
    EXPECT_EQ(LiveOn(*c, "SIDE_LOWER").size(), 1u);
}

TEST_F(OutlineEditing, SplitTangentsAreAThirtiethOfTheDrawingWidth)
{
    auto c = ThreeSplines();
    std::list<int> undo;
    // The drawing is 1200 wide, so each tangent at the cut must be 1200 / 30 = 40 long.
    ASSERT_TRUE(c->SplitOutlineSpline(c->GetAt(1)->id, OnSpline(c->GetAt(1), 650), {kStamp, &undo}));
    const std::vector<CCadObject*> live = LiveOn(*c, "SIDE_UPPER");
    // live[0] is the copy of the first spline, so the two halves are live[1] and live[2].
    CCadSplineData* a = live[1]->GetSplineData();
    CCadSplineData* b = live[2]->GetSplineData();
    // Only the length is checked here, on both sides of the cut; the direction is left open.
    EXPECT_NEAR(std::hypot(a->endTangentX, a->endTangentY), 40, 1e-9);
    EXPECT_NEAR(std::hypot(b->startTangentX, b->startTangentY), 40, 1e-9);
    // The outer ends keep the split spline's tangents.
    EXPECT_DOUBLE_EQ(a->startTangentX, 50);
    EXPECT_DOUBLE_EQ(b->endTangentY, -5);
}

struct RefusedSplit
{
    // The name becomes the suffix of the test name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    double x; // a station on the first spline (its first span is kernel segment 3)
    // When set, the split point is the control point (100, 40) and x is not read.
    bool onControlPoint;
};

class OutlineSplitRefused : public CadTestWithParam<RefusedSplit>
{
};

TEST_P(OutlineSplitRefused, NothingChanges)
{
    auto c = ThreeSplines();
    std::list<int> undo;
    CCadObject* s = c->GetAt(0);
    const VERTEX at = GetParam().onControlPoint ? V(100, 40) : OnSpline(s, GetParam().x);
    // The count covers the whole array. If it is unchanged, no copies were appended, and the
    // erased check below shows that the original was not replaced either.
    const int before = c->GetSize();
    EXPECT_FALSE(c->SplitOutlineSpline(s->id, at, {kStamp, &undo}));
    EXPECT_EQ(c->GetSize(), before);
    EXPECT_FALSE(s->IsErased());
}

INSTANTIATE_TEST_SUITE_P(Cases, OutlineSplitRefused,
                         testing::Values(RefusedSplit{"at_a_control_point", 0, true}),
                         [](const testing::TestParamInfo<RefusedSplit>& i)
                         { return std::string(i.param.name); });

// Three kinds of target are refused by the return value alone: an entity that is a point, an id
// that does not exist, and a closed spline.
TEST_F(OutlineEditing, SplitOfSomethingThatIsNoOpenSplineIsRefused)
{
    auto c = ThreeSplines();
    std::list<int> undo;
    CCadObject* p = AddPoint(c.get(), "SIDE_UPPER", 5, 5);
    EXPECT_FALSE(c->SplitOutlineSpline(p->id, V(5, 5), {kStamp, &undo}));
    EXPECT_FALSE(c->SplitOutlineSpline(9999, V(5, 5), {kStamp, &undo}));
    CCadObject* closed = c->AddNew();
    CVertexList ring;
    ring.AddVertex(0, 0, 1);
    ring.AddVertex(10, 0, 1);
    ring.AddVertex(5, 8, 1);
    // The ring is built through SetSplineFromList and not through AddSpline, which the open chains
    // use.
    closed->SetSplineFromList(&ring);
    EXPECT_FALSE(c->SplitOutlineSpline(closed->id, V(10, 0), {kStamp, &undo}));
}

TEST_F(OutlineEditing, JoinsWithNeighboursAndNotPastTheEnds)
{
    auto c = ThreeSplines();
    std::list<int> undo;
    const COutlineEditContext edit{kStamp, &undo};
    const int first = c->GetAt(0)->id, third = c->GetAt(2)->id;
    // The second argument picks the neighbour: 0 the previous one, 1 the next. The first spline
    // has none before it and the third none after it, so both calls fail.
    EXPECT_FALSE(c->JoinOutlineSplines(first, 0, edit));
    EXPECT_FALSE(c->JoinOutlineSplines(third, 1, edit));
    EXPECT_FALSE(c->JoinOutlineSplines(12345, 1, edit));
    ASSERT_TRUE(c->JoinOutlineSplines(third, 0, edit));
    const std::vector<CCadObject*> live = LiveOn(*c, "SIDE_UPPER");
    ASSERT_EQ(live.size(), 2u);
    EXPECT_NEAR(ControlPointsOf(live[0]).back().x, 400, 1e-9);
    // The first spline took no part in the join, yet it is replaced by a copy as well, which keeps
    // the layer's living splines in order from nose to tail.
    EXPECT_EQ(c->FindById(first)->erased, kStamp);
    const std::vector<GeoPoint> joined = ControlPointsOf(live[1]);
    // Four points and three points share the joint at x = 800, which is kept once: 4 + 3 - 1 = 6,
    // namely 400, 500, 600, 800, 1000 and 1200.
    ASSERT_EQ(joined.size(), 6u);
    EXPECT_DOUBLE_EQ(joined.front().x, 400);
    EXPECT_DOUBLE_EQ(joined[4].x, 1000);
    // The start tangent comes from the former second spline, (50, 5), and the end tangent from the
    // third, (50, -20). The tangents at the joint are dropped.
    EXPECT_DOUBLE_EQ(live[1]->GetSplineData()->startTangentX, 50);
    EXPECT_DOUBLE_EQ(live[1]->GetSplineData()->endTangentY, -20);
}

TEST_F(OutlineEditing, JoinOfASplineWithTangentsAndOneWithoutTakesTheOuterTangents)
{
    auto c = OutlineDrawing();
    // The last argument makes this spline one without tangents; its stored tangent values are
    // zero.
    AddSpline(c.get(), "TOP_RIGHT", {{0, 0}, {50, 30}, {100, 40}}, {0, 0}, {0, 0}, false);
    AddSpline(c.get(), "TOP_RIGHT", {{100, 40}, {150, 30}, {200, 0}}, {30, -3}, {40, -30});
    std::list<int> undo;
    ASSERT_TRUE(c->JoinOutlineSplines(c->GetAt(0)->id, 1, {kStamp, &undo}));
    const std::vector<CCadObject*> live = LiveOn(*c, "TOP_RIGHT");
    ASSERT_EQ(live.size(), 1u);
    CCadSplineData* d = live[0]->GetSplineData();
    // One spline with tangents is enough for the result to have them. The start then takes the
    // stored zero of the first spline, the end the 40 of the second.
    EXPECT_TRUE(d->hasTangents);
    EXPECT_DOUBLE_EQ(d->startTangentX, 0);
    EXPECT_DOUBLE_EQ(d->endTangentX, 40);
}

TEST_F(OutlineEditing, EndControlPointsNeedASplineOnEveryOutlineLayer)
{
    auto c = ThreeSplines();
    const int last = c->GetAt(2)->id;
    // Only the two side layers hold splines so far, so even the first point of the chain does not
    // count as an end.
    EXPECT_FALSE(c->IsOutlineEndControlPoint(c->GetAt(0)->id, 0));
    AddSpline(c.get(), "TOP_RIGHT", {{0, 0}, {500, 60}, {1000, 0}});
    AddSpline(c.get(), "TOP_LEFT", {{0, 0}, {500, -60}, {1000, 0}});
    EXPECT_TRUE(c->IsOutlineEndControlPoint(c->GetAt(0)->id, 0));
    // The last spline has the points 0 to 2: index 2 is the tail, index 1 an inner point. The
    // start of the second spline is a joint and no end either.
    EXPECT_TRUE(c->IsOutlineEndControlPoint(last, 2));
    EXPECT_FALSE(c->IsOutlineEndControlPoint(last, 1));
    EXPECT_FALSE(c->IsOutlineEndControlPoint(c->GetAt(1)->id, 0));
    CDWordArray ids, indexes;
    ASSERT_TRUE(c->GetOutlineEndControlPoints(&ids, &indexes));
    // Four layers with two ends each give eight entries; ids and indexes run in parallel.
    EXPECT_EQ(ids.GetSize(), 8);
    EXPECT_EQ(indexes.GetSize(), 8);
}

TEST_F(OutlineEditing, AxisLinesJoinTheEndPoints)
{
    auto c = OutlineDrawing();
    c->CreateDefaultSideOutlines();
    c->CreateDefaultTopOutlines();
    CGVKCurves target;
    c->AddOutlineAxisLines(&target);
    // One line belongs to the side view and one to the top view, in that order. The first runs at
    // the side outlines' height of 400 to the tail at x = 1000.
    ASSERT_EQ(target.GetSize(), 2);
    GeoPoint a, b;
    target.GetAt(0)->GetEndPoint(0, &a);
    target.GetAt(0)->GetEndPoint(1, &b);
    EXPECT_DOUBLE_EQ(a.y, 400);
    EXPECT_DOUBLE_EQ(b.x, 1000);
    EXPECT_EQ(target.GetAt(1)->color, 1);
    CGVKCurves none;
    auto empty = OutlineDrawing();
    // Without end points on the layers no line is added.
    empty->AddOutlineAxisLines(&none);
    EXPECT_EQ(none.GetSize(), 0);
}

TEST_F(OutlineEditing, FrameReachesTheTangentHandlesWhenTheLeftLayerExists)
{
    auto c = OutlineDrawing();
    AddSpline(c.get(), "SIDE_UPPER", {{0, 400}, {200, 480}, {400, 480}, {1000, 400}}, {0, 80}, {100, -10});
    c->RecalcExtents(FALSE);
    CRectD frame;
    c->GetOutlineEditExtents(&frame);
    // The start handle reaches down to 400 - 80 = 320, and the end handle out to 1000 + 100 =
    // 1100.
    EXPECT_NEAR(frame.bottom, 320, 1e-9);
    EXPECT_NEAR(frame.right, 1100, 1e-9);
    // This drawing has no TOP_LEFT layer, so the frame is the plain extents without the handles.
    auto plain = DrawingWithLayers({"SIDE_UPPER"});
    AddSpline(plain.get(), "SIDE_UPPER", {{0, 400}, {200, 480}, {400, 480}, {1000, 400}}, {0, 80},
              {100, -10});
    plain->RecalcExtents(FALSE);
    CRectD extents, frame2;
    plain->GetExtents(&extents, FALSE);
    plain->GetOutlineEditExtents(&frame2);
    EXPECT_DOUBLE_EQ(frame2.bottom, extents.bottom);
    // The end handle alone would reach 400 - 10 = 390, so this bound rules it out too.
    EXPECT_GT(frame2.bottom, 390);
}

TEST_F(OutlineEditing, VectorScalingLeavesTinyVectorsAlone)
{
    double dx = 3, dy = 4;
    // The vector is 5 long, so both parts are multiplied by 10 / 5 = 2.
    ScaleVectorToLength(&dx, &dy, 10);
    EXPECT_DOUBLE_EQ(dx, 6);
    EXPECT_DOUBLE_EQ(dy, 8);
    // A length of 1e-8 is too short to give a usable direction, so the vector is returned as it
    // came instead of being blown up to 10.
    double tx = 1e-8, ty = 0;
    ScaleVectorToLength(&tx, &ty, 10);
    EXPECT_DOUBLE_EQ(tx, 1e-8);
}
