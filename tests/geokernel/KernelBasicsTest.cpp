// Records, tolerances, points and lists of the geometry kernel.
#include "geokernel/GeoBulge.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{

// Checks the kernel's lowest layer: the tolerances, the point and vector helpers that compare
// against them, allocation, curve copies and the linked list. The tolerances are state shared by
// the whole process, so the tests run in a fixture that sets known values and puts the old ones
// back. Most expected numbers in the tolerance tests follow from a linear tolerance of 1e-12 and a
// factor of 10: the point tolerance is their product, 1e-11, and the fine tolerance a hundredth of
// the linear one, 1e-14. The list tests store pointers to local ints where no item needs freeing,
// and allocated blocks where the destructor is under test.
constexpr double pi = std::numbers::pi;

// Every test starts from the tolerances a process starts with.
class Kernel : public ::testing::Test
{
protected:
    // Constructed before SetUp runs and destroyed after the test body, so whatever SetUp or a test
    // sets is undone before the next test.
    GeoToleranceScope restore;
    void SetUp() override
    {
        GeoSetToleranceFactor(10);
        GeoSetTolerance(1e-12);
    }
};

TEST_F(Kernel, ToleranceSetupDerivesPointAndFineTolerances)
{
    EXPECT_DOUBLE_EQ(GeoGetTolerance(), 1e-12);
    EXPECT_DOUBLE_EQ(GeoGetPointTolerance(), 1e-11);
    EXPECT_DOUBLE_EQ(GeoGetFineTolerance(), 1e-14);

    // The setter returns the tolerance in force after the call. The factor stays 10, so the point
    // tolerance follows to 10 * 1e-6 = 1e-5 and the fine one to 1e-8.
    EXPECT_DOUBLE_EQ(GeoSetTolerance(1e-6), 1e-6);
    EXPECT_NEAR(GeoGetPointTolerance(), 1e-5, 1e-18);
    EXPECT_NEAR(GeoGetFineTolerance(), 1e-8, 1e-20);

    // the application's start-up order: factor first, then the linear tolerance
    GeoSetTolerance(1e-12);
    // The factor outlives the later change of the linear tolerance: 10000 * 1e-6 gives the 0.01
    // expected below.
    GeoSetToleranceFactor(10000);
    GeoSetTolerance(1e-6);
    EXPECT_NEAR(GeoGetPointTolerance(), 0.01, 1e-15);
    EXPECT_NEAR(GeoGetToleranceFactor(), 10000, 1e-6);
    EXPECT_TRUE(GeoIsWithinPointTolerance(0.01));
    EXPECT_FALSE(GeoIsWithinPointTolerance(0.0101));
}

TEST_F(Kernel, InvalidTolerancesAreRefused)
{
    for (double bad : {0.0, -1e-6, double(NAN), double(INFINITY)})
    {
        EXPECT_DOUBLE_EQ(GeoSetTolerance(bad), 1e-12);
        // A bad factor that got through would show in the point tolerance, which is the product of
        // both settings and must still be 1e-11.
        GeoSetToleranceFactor(bad);
        EXPECT_DOUBLE_EQ(GeoGetTolerance(), 1e-12);
        EXPECT_DOUBLE_EQ(GeoGetPointTolerance(), 1e-11);
    }
}

// A routine that changes the tolerance for its work and leaves early on bad input.
static int workWithCoarseTolerance(bool leaveEarly)
{
    // Gives a point tolerance of 1e-3 * 100 = 0.1, so the 0.05 threshold below tells the scope's
    // values from the fixture's 1e-11. The destructor puts the old values back on either return.
    GeoToleranceScope scope(1e-3, 100);
    if (leaveEarly)
        return -1;
    return GeoGetPointTolerance() > 0.05 ? 1 : 0;
}

TEST_F(Kernel, ToleranceScopeRestoresOnEveryWayOut)
{
    EXPECT_EQ(workWithCoarseTolerance(true), -1);
    EXPECT_DOUBLE_EQ(GeoGetTolerance(), 1e-12);
    EXPECT_DOUBLE_EQ(GeoGetPointTolerance(), 1e-11);
    EXPECT_DOUBLE_EQ(GeoGetFineTolerance(), 1e-14);
    EXPECT_EQ(workWithCoarseTolerance(false), 1);
    EXPECT_DOUBLE_EQ(GeoGetPointTolerance(), 1e-11);
}

TEST_F(Kernel, PointEqualityUsesPointToleranceOnEachAxis)
{
    const double P = GeoGetPointTolerance();
    EXPECT_TRUE(GeoPointsEqual({0, 0}, {0.5 * P, 0.5 * P}));
    // This point is about 1.41 P away from the origin, so a comparison by distance would reject
    // it; each axis is judged by itself.
    EXPECT_TRUE(GeoPointsEqual({0, 0}, {P, -P})); // exactly at the tolerance counts as equal
    EXPECT_FALSE(GeoPointsEqual({0, 0}, {1.5 * P, 0}));
    EXPECT_FALSE(GeoPointsEqual({0, 0}, {1.5 * P, 0.1 * P}));
}

TEST_F(Kernel, VectorAngleAtAxesAndWrapAround)
{
    GeoSetTolerance(1e-6); // P = 1e-5
    // The first case lies a hair below the negative x axis, where atan2 gives about -pi; the
    // answer must be pi. In {1, -1e-9} the offset is under P, so the angle snaps to 0 instead of
    // wrapping to almost 2pi. The null vector gives 0.
    struct Case
    {
        GeoPoint v;
        double angle;
    } cases[] = {
        {{-1, -1e-20}, pi}, {{0, 0}, 0},           {{1, -1}, 7 * pi / 4}, {{1, 0}, 0},
        {{0, 1}, pi / 2},   {{0, -3}, 3 * pi / 2}, {{1, -1e-9}, 0},       {{-1, 1}, 3 * pi / 4},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(GeoVectorAngle(c.v), c.angle) << c.v.x << "," << c.v.y;
    // just below the axis but beyond P the angle wraps to nearly 2pi, never negative
    const double a = GeoVectorAngle({1, -1e-3});
    // The angle is about 2pi - 0.001 = 6.2822, which fits between the two bounds.
    EXPECT_GT(a, 6.28);
    EXPECT_LT(a, 2 * pi);
}

TEST_F(Kernel, NormaliseFailsOnNullVectors)
{
    // The sevens are markers: a failed call must leave the output as it was. The length 1e-13 is
    // below the linear tolerance, while 5e-10 further down is above it and gives (0.6, 0.8).
    GeoPoint out{7, 7};
    EXPECT_FALSE(GeoVectorNormalize({1e-13, 0}, &out));
    EXPECT_EQ(out.x, 7);
    ASSERT_TRUE(GeoVectorNormalize({3e-10, 4e-10}, &out));
    EXPECT_DOUBLE_EQ(out.x, 0.6);
    EXPECT_DOUBLE_EQ(out.y, 0.8);
    EXPECT_DOUBLE_EQ(GeoVectorDirection({0, 0}), 0);
}

TEST_F(Kernel, PointInFrameAndSide)
{
    // Both frame coordinates are divided by the length of a->b: (1, 1) is 1 along and 1 to the
    // left of a base of length 2, hence 0.5 and 0.5.
    const GeoPoint f = GeoPointInFrame({0, 0}, {2, 0}, {1, 1});
    EXPECT_DOUBLE_EQ(f.x, 0.5);
    EXPECT_DOUBLE_EQ(f.y, 0.5); // left of a->b is positive
    // Left of the line is -1 here, the opposite sign to the y that GeoPointInFrame gives, so the
    // two results can't be interchanged.
    EXPECT_EQ(GeoPointSide({0, 1}, {0, 0}, {1, 0}), -1);
    EXPECT_EQ(GeoPointSide({0, 0}, {0, 0}, {1, 0}), 0);
    // The last argument acts as the normal of the mirror line, not as a second point on it: y goes
    // from 1 to -1, whereas mirroring across the line through (0, 0) and (0, 1) would leave y at
    // 1.
    const GeoPoint m = GeoPointMirror({1, 1}, {0, 0}, {0, 1});
    EXPECT_DOUBLE_EQ(m.y, -1);
}

TEST_F(Kernel, FreeAcceptsNull)
{
    GeoCurveFree(nullptr);
    GeoFree(nullptr);
    GeoListFree(nullptr, GeoFree);
    // A request for zero bytes still yields a block, which has to be freed like any other.
    void* block = GeoAlloc(0);
    EXPECT_NE(block, nullptr);
    GeoFree(block);
}

TEST_F(Kernel, CopyOfFullCircleKeepsParameters)
{
    GeoCurve* c = GeoCircleNew({1, 2}, 3);
    ASSERT_NE(c, nullptr);
    c->user = 42;
    GeoCurve* copy = GeoCurveCopy(c);
    ASSERT_NE(copy, nullptr);
    // A full circle runs to parameter 2 with index 1, so a copy that fell back to the range of a
    // plain arc, ending at 1, would lose half of it.
    EXPECT_EQ(copy->end.t, 2);
    EXPECT_EQ(copy->end.index, 1);
    EXPECT_EQ(copy->user, 42);
    EXPECT_NE(copy->data, c->data);
    GeoCurveFree(c);
    GeoCurveFree(copy);
}

TEST_F(Kernel, CopyOfChainedPolylineKeepsEveryBlock)
{
    const GeoPoint pts[] = {{0, 0}, {1, 0}, {2, 0}};
    GeoCurve* c = GeoPolylineFromVertices(pts, 3);
    auto* d = static_cast<GeoPolylineData*>(c->data);
    // Further blocks hang in a list off the first. Each starts by repeating the last vertex of the
    // block before, so 3 + 3 + 2 stored points count as 6 vertices.
    d->more = GeoListNew();
    const GeoPoint more[] = {{2, 0}, {2, 1}, {3, 1}};
    GeoListAppend(d->more, GeoPolylineDataFromArray(more, 3));
    const GeoPoint last[] = {{3, 1}, {4, 2}};
    GeoListAppend(d->more, GeoPolylineDataFromArray(last, 2));
    // The blocks were appended directly to the data, so the end parameter is set by hand: six
    // vertices make five segments, one unit of t each.
    GeoCurveSetEndT(c, 5);
    EXPECT_EQ(GeoPolylineGetCount(c), 6);

    GeoCurve* copy = GeoCurveCopy(c);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(GeoPolylineGetCount(copy), 6);
    // evaluation at the junction vertices answers with the shared vertex
    for (double t : {2.0, 4.0, 5.0})
    {
        GeoParam p{t, 0, 0};
        GeoPoint a, b;
        ASSERT_TRUE(GeoCurvePointAtParam(c, &p, &a));
        ASSERT_TRUE(GeoCurvePointAtParam(copy, &p, &b));
        EXPECT_DOUBLE_EQ(a.x, b.x);
        EXPECT_DOUBLE_EQ(a.y, b.y);
    }
    GeoParam p{4, 0, 0};
    GeoPoint q;
    GeoCurvePointAtParam(copy, &p, &q);
    EXPECT_DOUBLE_EQ(q.x, 3);
    EXPECT_DOUBLE_EQ(q.y, 1);
    // Four segments of length 1 and the diagonal from (3, 1) to (4, 2).
    EXPECT_DOUBLE_EQ(GeoCurveLength(copy), 4 + std::sqrt(2.0));
    GeoCurveFree(c);
    GeoCurveFree(copy);
}

// ---- lists ----

TEST_F(Kernel, ListOperationsAtTheEnds)
{
    int a = 1, b = 2, c = 3;
    GeoList* list = GeoListNew();
    GeoListNode* na = GeoListAppend(list, &a);
    EXPECT_EQ(list->first, na);
    EXPECT_EQ(list->last, na);
    EXPECT_EQ(list->count, 1);

    GeoListNode* nb = GeoListInsertAfter(list, na, &b); // after the last: becomes last
    EXPECT_EQ(list->last, nb);
    GeoListNode* nc = GeoListInsertAfter(list, nullptr, &c); // null anchor: at the front
    EXPECT_EQ(list->first, nc);
    // On a node GeoListFirst steps back instead of going to the head, so the first node gives
    // null.
    EXPECT_EQ(GeoListFirst(nc), nullptr);
    EXPECT_EQ(GeoNodeNext(nb), nullptr);
    EXPECT_EQ(GeoNodeNext(list), nb); // on a list: its last node
    EXPECT_EQ(GeoListFirst(nb), na);  // on a node: its predecessor
    EXPECT_EQ(list->count, 3);

    // The order goes from c, a, b to b, c, a, which makes a the last node.
    GeoListMoveToFront(list, nb);
    EXPECT_EQ(GeoListFirstData(list), &b);
    EXPECT_EQ(list->last, na);

    EXPECT_TRUE(GeoListRemoveData(list, &a));
    EXPECT_EQ(list->last, nc);
    EXPECT_FALSE(GeoListRemoveData(list, &a));
    GeoListRemoveNode(list, list->first);
    GeoListRemoveNode(list, list->first);
    EXPECT_EQ(list->first, nullptr);
    EXPECT_EQ(list->last, nullptr);
    EXPECT_EQ(list->count, 0);
    // Removing from an empty list changes nothing; the count must not drop below 0.
    GeoListRemoveFirst(list);
    GeoListRemoveLast(list);
    EXPECT_EQ(list->count, 0);
    GeoListDelete(list);
}

TEST_F(Kernel, ListConcatEdgeCases)
{
    int a = 1, b = 2;
    GeoList* x = GeoListNew();
    GeoList* empty = GeoListNew();
    GeoListAppend(x, &a);
    GeoListConcat(x, empty);
    EXPECT_EQ(x->count, 1);
    // Joining a list to itself must do nothing: linking its last node to its own first would close
    // a ring.
    GeoListConcat(x, x);
    EXPECT_EQ(x->count, 1);
    GeoListConcat(empty, x);
    EXPECT_EQ(empty->count, 1);
    // The nodes move rather than being copied. The source has to end up empty, or deleting both
    // lists would release the same node twice; it stays usable, as the next append shows.
    EXPECT_EQ(x->count, 0);
    EXPECT_EQ(x->first, nullptr);
    GeoListAppend(x, &b);
    GeoListConcat(empty, x);
    EXPECT_EQ(empty->count, 2);
    EXPECT_EQ(GeoNodeData(empty->last), &b);
    EXPECT_EQ(empty->last->prev, empty->first);
    GeoListReverse(empty);
    EXPECT_EQ(GeoListFirstData(empty), &b);
    EXPECT_EQ(empty->first->prev, nullptr);
    GeoListDelete(x);
    GeoListDelete(empty);
}

// The destructor is passed as a plain function without context, so the count lives outside it and
// the test resets it first.
static int g_freed = 0;
static void countingFree(void* p)
{
    ++g_freed;
    GeoFree(p);
}

TEST_F(Kernel, ListFreeCallsDestructorOncePerItem)
{
    g_freed = 0;
    GeoList* list = GeoListNew();
    for (int i = 0; i < 5; ++i)
        GeoListAdd(list, GeoAlloc(8), i % 2 == 0);
    GeoListFree(list, countingFree);
    EXPECT_EQ(g_freed, 5);
}

TEST_F(Kernel, ListBubbleSortOrdersData)
{
    int v[] = {5, 1, 4, 2, 3};
    GeoList* list = GeoListNew();
    for (int& x : v)
        GeoListAppend(list, &x);
    // A negative result puts a before b, which gives ascending order. The plain difference can't
    // overflow for values from 1 to 5.
    GeoListBubbleSort(list, [](const void* a, const void* b)
                      { return *static_cast<const int*>(a) - *static_cast<const int*>(b); });
    int expect = 1;
    for (GeoListNode* n = GeoListFirst(list); n; n = GeoNodeNext(n))
        EXPECT_EQ(*static_cast<int*>(GeoNodeData(n)), expect++);
    GeoListDelete(list);
}

} // namespace
