// Outline clean-up: angle wrapping, simplification, spikes, zero-length segments, closing.
#include "CadTestSupport.h"

#include "core/Segment.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoTolerance.h"

#include <geos_c.h>

#include <cmath>
#include <numbers>
#include <random>

namespace
{
constexpr double kPi = std::numbers::pi;

// One row for WrapAngle: the angle, the start of the one-turn range it is brought into, and the
// expected result. The text names the row in a failure message.
struct WrapCase
{
    const char* what;
    double in;
    double from;
    double out;
};

class WrapAngleTest : public ::testing::TestWithParam<WrapCase>
{
};

TEST_P(WrapAngleTest, Result)
{
    double a = GetParam().in;
    WrapAngle(&a, GetParam().from);
    EXPECT_NEAR(a, GetParam().out, 1e-12) << GetParam().what;
}

// The range is closed at both ends: 2 pi with origin 0 stays 2 pi and does not become 0. Ordinary
// values move by whole turns, so 7.0 becomes about 0.717 and 99.0 loses 15 turns to become about
// 4.752. Inputs of large magnitude, such as 150 and -100.5, are not wrapped but give 0, and so
// does any row where the angle or the origin is not finite.
INSTANTIATE_TEST_SUITE_P(Values, WrapAngleTest,
                         ::testing::Values(WrapCase{"outside the guard", 150, 0, 0},
                                           WrapCase{"below the guard", -100.5, 0, 0},
                                           WrapCase{"one turn down", 7.0, 0, 7.0 - 2 * kPi},
                                           WrapCase{"negative", -0.5, 0, 2 * kPi - 0.5},
                                           WrapCase{"upper end kept", 2 * kPi, 0, 2 * kPi},
                                           WrapCase{"other origin", 0.5, -kPi, 0.5},
                                           WrapCase{"many turns", 99.0, 0, 99.0 - 15 * 2 * kPi},
                                           WrapCase{"NaN", std::nan(""), 0, 0},
                                           WrapCase{"infinity", INFINITY, 0, 0},
                                           WrapCase{"minus infinity", -INFINITY, 0, 0},
                                           WrapCase{"NaN origin", 1.0, std::nan(""), 0}));

// One row for WrapIntoRange, which takes both bounds where WrapAngle takes an origin and a fixed
// turn.
struct RangeCase
{
    const char* what;
    double in;
    double lo;
    double hi;
    double out;
};

class WrapIntoRangeTest : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P(WrapIntoRangeTest, Result)
{
    double v = GetParam().in;
    WrapIntoRange(&v, GetParam().lo, GetParam().hi);
    EXPECT_NEAR(v, GetParam().out, 1e-9) << GetParam().what;
}

// Degenerate bounds still give a defined result: with the bounds reversed (3 to 1) the value 5
// becomes the lower bound 3, and with the empty range 1 to 1 the value 0.5 becomes 1. NaN,
// infinity and the large value 101 all give 0 in ranges that start at 0.
INSTANTIATE_TEST_SUITE_P(
    Values, WrapIntoRangeTest,
    ::testing::Values(RangeCase{"below", -0.5, 0, 2 * kPi, 2 * kPi - 0.5},
                      RangeCase{"above", 7, 0, 2 * kPi, 7 - 2 * kPi}, RangeCase{"inside", 1, 0, 2 * kPi, 1},
                      RangeCase{"guard", 101, 0, 2 * kPi, 0}, RangeCase{"reversed bounds", 5, 3, 1, 3},
                      RangeCase{"NaN", std::nan(""), 0, 1, 0}, RangeCase{"infinity", INFINITY, 0, 1, 0},
                      RangeCase{"empty range", 0.5, 1, 1, 1}, RangeCase{"empty range inside", 1, 1, 1, 1},
                      RangeCase{"tiny range", 50, 0, 1e-9, 1e-9}));

// The table compares with a tolerance of 1e-9, which is as wide as this range, so it would accept
// results up to 2e-9. Here the two bounds are checked exactly.
TEST(WrapIntoRange, TinyRangeEndsInsideTheRange)
{
    double v = 50;
    WrapIntoRange(&v, 0, 1e-9);
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 1e-9);
}

// A tolerance and the number of vertices that should be left after simplifying with it.
struct SimplifyCase
{
    double tolerance;
    size_t vertices;
};

class SimplifyTest : public CadTestWithParam<SimplifyCase>
{
};

TEST_P(SimplifyTest, NearlyCollinearRun)
{
    CCadObject e;
    // The middle vertex lies 0.001 off the straight line from (0, 0) to (20, 0). A tolerance of
    // 0.01 therefore merges the whole run into one segment with 2 vertices, while 0.0001 allows no
    // merge and all 5 stay.
    MakePolyline(&e, {{0, 0}, {5, 0}, {10, 0.001}, {15, 0}, {20, 0}});
    const bool changed = e.SimplifyPolyline(GetParam().tolerance);
    // The return value must say whether anything was merged, so it is true just for the row that
    // ends with 2 vertices.
    EXPECT_EQ(changed, GetParam().vertices == 2);
    auto v = Vertices(e);
    ASSERT_EQ(v.size(), GetParam().vertices);
    EXPECT_DOUBLE_EQ(v.back().x, 20);
    EXPECT_DOUBLE_EQ(v.front().x, 0);
}

INSTANTIATE_TEST_SUITE_P(Tolerances, SimplifyTest,
                         ::testing::Values(SimplifyCase{0.01, 2}, SimplifyCase{0.0001, 5}));

// The merge rule written out plainly: every vertex between the run's start and the
// candidate end projects onto the chord within t.
std::vector<GeoPoint> ReferenceSimplify(const std::vector<GeoPoint>& v, double t)
{
    auto within = [t](GeoPoint p, GeoPoint a, GeoPoint b)
    {
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        // Happens when the run comes back to its own start and the chord has no direction to
        // project on; the distance to that point is used instead. Written as a negation, the test
        // also takes this branch for NaN.
        if (!(len2 > 0))
            return std::hypot(p.x - a.x, p.y - a.y) <= t;
        // s is the position along the chord, 0 at a and 1 at b. Distance alone would not do: for
        // the path (0, 0), (10, 0), (5, 0) the middle vertex is on the chord's line but has s = 2,
        // so a path that doubles back is not merged.
        const double s = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
        return s >= -1e-9 && s <= 1 + 1e-9 && std::hypot(p.x - (a.x + s * dx), p.y - (a.y + s * dy)) <= t;
    };
    const size_t count = v.size() - 1;
    std::vector<GeoPoint> out{v[0]};
    size_t u = 0;
    while (u < count)
    {
        // n + 1 is the index of the run's end. With n equal to u nothing is merged, and the next
        // vertex is kept as it is.
        size_t n = u;
        for (size_t i = u + 1; u + 1 < count && i < count; ++i)
        {
            // A candidate end that almost coincides with the vertex before it is passed over: it
            // neither extends the run nor stops it, and n stays where it was.
            if (std::hypot(v[i + 1].x - v[i].x, v[i + 1].y - v[i].y) < 1e-7)
                continue;
            bool ok = true;
            // All inner vertices are tested again for each candidate, because the chord turns when
            // its end moves and a vertex that was within t before may no longer be.
            for (size_t j = u; j < i && ok; ++j)
                ok = within(v[j + 1], v[u], v[i + 1]);
            if (!ok)
                break;
            n = i;
        }
        // The rebuilt curve takes no point equal to its last one (the kernel's comparison).
        const double P = GeoGetPointTolerance();
        if (std::fabs(v[n + 1].x - out.back().x) > P || std::fabs(v[n + 1].y - out.back().y) > P)
            out.push_back(v[n + 1]);
        // The next run starts at the end just chosen. For the five-vertex path above with t =
        // 0.01, i goes from 1 to 3, n ends as 3, vertex 4 is added and the loop stops with u = 4.
        u = n + 1;
    }
    return out;
}

TEST_F(CadTest, SimplifyAgreesWithThePlainRuleOnSeededPaths)
{
    std::mt19937 rng(2024);
    for (int round = 0; round < 200; ++round)
    {
        // Odd rounds take steps between 0.001 and 0.05, close in size to the noise, so
        // neighbouring vertices can double back. Even rounds take steps of up to 3, where the
        // noise only roughens the path.
        std::uniform_real_distribution<double> step(0.001, round % 2 ? 0.05 : 3.0), turn(-0.2, 0.2);
        std::uniform_real_distribution<double> noise(-0.012, 0.012);
        std::vector<GeoPoint> v{{0, 0}};
        double heading = 0;
        for (int i = 0; i < 300; ++i)
        {
            // About one step in 25 changes the heading, by up to 2 radians either way. Between the
            // turns the path is nearly straight, which gives runs that can merge.
            if (rng() % 25 == 0)
                heading += turn(rng) * 10;
            const double s = step(rng);
            v.push_back({v.back().x + s * std::cos(heading) + noise(rng),
                         v.back().y + s * std::sin(heading) + noise(rng)});
        }
        const double t = 0.01;
        CCadObject e;
        MakePolyline(&e, v);
        // The reference works on the vertices the object really holds, not on v, because building
        // the curve may already have dropped a point. It has to be computed before the next call
        // changes the object.
        const auto expected = ReferenceSimplify(Vertices(e), t);
        e.SimplifyPolyline(t);
        const auto got = Vertices(e);
        ASSERT_EQ(got.size(), expected.size()) << "round " << round;
        for (size_t i = 0; i < got.size(); ++i)
        {
            // Near-exact equality is possible because simplification only picks among existing
            // vertices and computes no new positions.
            ASSERT_DOUBLE_EQ(got[i].x, expected[i].x) << "round " << round << " vertex " << i;
            ASSERT_DOUBLE_EQ(got[i].y, expected[i].y) << "round " << round << " vertex " << i;
        }
    }
}

TEST_F(CadTest, SimplifyLeavesArcsAndShortCurvesAlone)
{
    CCadObject few;
    // All four points are on one line, but a curve of three segments is left unchanged.
    MakePolyline(&few, {{0, 0}, {5, 0}, {10, 0}, {15, 0}});
    EXPECT_FALSE(few.SimplifyPolyline(0.1)); // three segments only

    CCadObject withArc;
    MakePolyline(&withArc, {{0, 0}, {5, 0}});
    // The arc runs from (5, 0) to (5, 10) and splits the outline into two straight parts. The part
    // after it, (5, 10) to (5, 20) to (5, 30), merges into one segment, so four segments become
    // three and the arc is still there.
    withArc.AppendArc({5, 5}, 5, -kPi / 2, kPi, 1);
    withArc.AppendPoint(5, 20);
    withArc.AppendPoint(5, 30);
    ASSERT_TRUE(withArc.SimplifyPolyline(0.01));
    int arcs = 0;
    for (int i = 0; i < withArc.GetSegmentCount(); ++i)
    {
        CSegment s;
        ASSERT_TRUE(withArc.GetSegment(&s, i, FALSE));
        arcs += s.isArc;
    }
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(withArc.GetSegmentCount(), 3);
}

TEST_F(CadTest, SimplifyMergesAcrossTheClosingVertex)
{
    CCadObject e;
    // The outline starts at (0, 0), in the middle of its bottom side from (-5, 0) to (10, 0).
    // Merging that side removes the start vertex itself, so the result has to begin and end at
    // another corner, here (-5, 0).
    MakePolyline(&e, {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {-5, 10}, {-5, 0}, {-2, 0}, {0, 0}});
    ASSERT_TRUE(e.SimplifyPolyline(0.01));
    ExpectVertices(e, {{-5, 0}, {10, 0}, {10, 10}, {-5, 10}, {-5, 0}});
}

TEST_F(CadTest, RemoveSpikesOnTheListedOutline)
{
    CCadObject e;
    // The spike goes from (10, 5) to (20, 5) and returns to (10, 5.0001). The gap of 0.0001 is
    // within the tolerance of 0.001, so the way back counts as the same place and one vertex
    // remains there.
    MakePolyline(&e, {{0, 0}, {10, 0}, {10, 5}, {20, 5}, {10, 5.0001}, {10, 10}, {0, 10}, {0, 0}});
    ASSERT_TRUE(e.RemoveSpikes(0.001));
    ExpectVertices(e, {{0, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}, {0, 0}});
    // A second pass finds nothing left to remove and must report that.
    EXPECT_FALSE(e.RemoveSpikes(0.001));
}

TEST_F(CadTest, RemoveSpikesRemovesNestedSpikesAndTheClosingPair)
{
    CCadObject e;
    // A spike within a spike at (10, 5), and one that straddles the closing vertex.
    MakePolyline(&e, {{0, -5},
                      {0, 0},
                      {10, 0},
                      {10, 5},
                      {20, 5},
                      {20, 8},
                      {20, 5},
                      {10, 5},
                      {10, 10},
                      {0, 10},
                      {0, 0},
                      {0, -5}});
    // Removing the tip (20, 8) leaves (10, 5), (20, 5), (10, 5), which is a spike in its turn, so
    // one pass over the original vertices is not enough. The first and last vertex (0, -5) is the
    // tip of the other spike; once it is gone the outline starts at (0, 0).
    ASSERT_TRUE(e.RemoveSpikes(0.001));
    ExpectVertices(e, {{0, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}, {0, 0}});
}

TEST_F(CadTest, RemoveSpikesThatWouldRemoveEverythingChangesNothing)
{
    CCadObject e;
    // The path only runs back and forth over one segment, so removing its spikes would leave no
    // outline. The call must then return false and keep all five vertices.
    MakePolyline(&e, {{0, 0}, {10, 0}, {0, 0}, {10, 0}, {0, 0}});
    EXPECT_FALSE(e.RemoveSpikes(0.001));
    EXPECT_EQ(Vertices(e).size(), 5u);
}

TEST_F(CadTest, ZeroLengthPolylineBecomesAPoint)
{
    CCadObject e;
    MakePolyline(&e, {{0, 0}, {0, 0}, {0, 0}});
    EXPECT_TRUE(e.PolylineToPoint());
    EXPECT_EQ(e.type, CAD_OBJ_POINT);
    EXPECT_DOUBLE_EQ(e.GetPointSize(), 5.0);
    GeoPoint p;
    // Either call may supply the centre. p has no initial value, so it is read only after this
    // assertion has shown that one of them succeeded.
    ASSERT_TRUE(e.GetCentre(0, &p) || GeoArcGetCentre(e.curve.get(), &p));
    EXPECT_DOUBLE_EQ(p.x, 0);

    // With some length left, the object stays a polyline and holds (1, 0) once. The call returns
    // true here as well, so a caller has to look at the type to learn whether the object became a
    // point.
    CCadObject f;
    MakePolyline(&f, {{0, 0}, {1, 0}, {1, 0}, {2, 0}});
    EXPECT_TRUE(f.PolylineToPoint());
    EXPECT_EQ(f.type, CAD_OBJ_POLYLINE);
    EXPECT_EQ(Vertices(f).size(), 3u);
}

TEST_F(CadTest, CloseOutlineOnlyOpensPolylines)
{
    CCadObject closed;
    // An outline that already ends at its start must not get a second closing vertex.
    MakePolyline(&closed, {{0, 0}, {1, 0}, {1, 1}, {0, 0}});
    closed.CloseOutline();
    EXPECT_EQ(Vertices(closed).size(), 4u);
    CCadObject circle;
    circle.SetCircle({0, 0}, 1);
    circle.CloseOutline();
    EXPECT_EQ(circle.curve->type, GEO_ARC);
    CCadObject open;
    MakePolyline(&open, {{0, 0}, {1, 0}, {1, 1}});
    open.CloseOutline();
    ExpectVertices(open, {{0, 0}, {1, 0}, {1, 1}, {0, 0}});

    CCadObject moved;
    // Unlike CloseOutline, this call adds no segment: the last vertex (0.5, 0.5) is itself moved
    // to (0, 0), so the count stays at four.
    MakePolyline(&moved, {{0, 0}, {1, 0}, {1, 1}, {0.5, 0.5}});
    moved.CloseByMovingEnd(TRUE);
    ExpectVertices(moved, {{0, 0}, {1, 0}, {1, 1}, {0, 0}});
}

TEST_F(CadTest, FixClosingArcTakesTheShortWay)
{
    CCadObject e;
    MakePolyline(&e, {{0, 0}, {10, 0}});
    // Back to the start the long way round, three quarters of the circle about (5, 5).
    e.AppendArc({5, 5}, std::sqrt(50.0), -kPi / 4, 1.5 * kPi, 1);
    ASSERT_TRUE(e.IsClosed());
    // The ends and the circle stay the same and only the direction changes. From (10, 0), at angle
    // -pi/4, a sweep of -pi/2 reaches -3 pi/4, which is (0, 0) as well, so three quarters one way
    // become one quarter the other way.
    e.FixClosingArc();
    CSegment s;
    ASSERT_TRUE(e.GetSegment(&s, e.GetSegmentCount() - 1, FALSE));
    EXPECT_TRUE(s.isArc);
    EXPECT_NEAR(s.sweep, -0.5 * kPi, 1e-6);
    EXPECT_NEAR(s.endX, 0, 1e-6);
    EXPECT_NEAR(s.endY, 0, 1e-6);
}

TEST_F(CadTest, RemoveSelfLoopsCutsTheLoopOut)
{
    CCadObject e;
    // A path with one loop: it crosses itself at (5, 0).
    MakePolyline(&e, {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, -5}, {5, -10}});
    // The segment from (5, 5) to (5, -5) crosses the first one at (5, 0). That crossing becomes a
    // vertex, and (10, 0), (10, 5) and (5, 5), which lie on the loop, disappear. The crossing is a
    // computed point, hence the explicit tolerance.
    e.RemoveSelfLoops();
    ExpectVertices(e, {{0, 0}, {5, 0}, {5, -5}, {5, -10}}, 1e-6);
}

TEST_F(CadTest, FlattenArcsKeepsChordsWithinTheTolerance)
{
    CCadObject e;
    e.SetArcFromPoints({10, 0}, {0, 0}, {-10, 0});
    ASSERT_TRUE(e.FlattenArcs(0.01));
    EXPECT_EQ(e.type, CAD_OBJ_POLYLINE);
    auto v = Vertices(e);
    // A loose lower bound: with radius 10 and a sagitta of 0.01 one chord spans about 0.089
    // radians, so the half circle needs about 36 of them.
    ASSERT_GT(v.size(), 10u);
    for (size_t i = 0; i + 1 < v.size(); ++i)
    {
        const double mx = (v[i].x + v[i + 1].x) / 2, my = (v[i].y + v[i + 1].y) / 2;
        // The middle of a chord is where it is farthest from the arc, and 10 minus its distance
        // from the centre is that gap. The vertices themselves must lie on the circle, which the
        // next check covers.
        EXPECT_LE(10 - std::hypot(mx, my), 0.0101);
        EXPECT_NEAR(std::hypot(v[i].x, v[i].y), 10, 1e-9);
    }
}

// Peer comparison: the simplified outline stays within the tolerance of the original,
// measured by GEOS, and GEOS's own simplification at the same tolerance keeps no fewer
// vertices than it needs to.
class SimplifyPeerTest : public CadTest
{
protected:
    // The reentrant GEOS functions all take this handle. It lives as long as the fixture, so a
    // test has to destroy its geometries before it ends.
    SimplifyPeerTest() { m_geos = GEOS_init_r(); }
    ~SimplifyPeerTest() override { GEOS_finish_r(m_geos); }

    // The line string takes ownership of the coordinate sequence, so the caller destroys only the
    // returned geometry.
    GEOSGeometry* Line(const std::vector<GeoPoint>& pts)
    {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(m_geos, static_cast<unsigned>(pts.size()), 2);
        for (unsigned i = 0; i < pts.size(); ++i)
            GEOSCoordSeq_setXY_r(m_geos, seq, i, pts[i].x, pts[i].y);
        return GEOSGeom_createLineString_r(m_geos, seq);
    }

    GEOSContextHandle_t m_geos;
};

TEST_F(SimplifyPeerTest, SeededNoisyOutlinesStayWithinTheTolerance)
{
    std::mt19937 rng(1234);
    std::uniform_real_distribution<double> noise(-0.004, 0.004);
    for (int round = 0; round < 20; ++round)
    {
        std::vector<GeoPoint> pts;
        // A noisy rectangle with many vertices per side.
        const int perSide = 50 + round * 10;
        for (int side = 0; side < 4; ++side)
            for (int i = 0; i < perSide; ++i)
            {
                const double f = static_cast<double>(i) / perSide;
                GeoPoint p = side == 0   ? GeoPoint{100 * f, 0}
                             : side == 1 ? GeoPoint{100, 60 * f}
                             : side == 2 ? GeoPoint{100 * (1 - f), 60}
                                         : GeoPoint{0, 60 * (1 - f)};
                // The first vertex of each side gets no noise, which keeps the four corners exact.
                p.x += i ? noise(rng) : 0;
                p.y += i ? noise(rng) : 0;
                pts.push_back(p);
            }
        pts.push_back(pts.front());
        const double t = 0.01;
        CCadObject e;
        MakePolyline(&e, pts);
        ASSERT_TRUE(e.SimplifyPolyline(t)) << round;
        const auto out = Vertices(e);
        // The noise is at most 0.004 either way, so a vertex and a chord on one side are at most
        // 0.008 apart, below the tolerance of 0.01. Four corners and the closing vertex would make
        // 5; the limit of 12 leaves some room.
        EXPECT_LE(out.size(), 12u) << round;

        GEOSGeometry* a = Line(pts);
        GEOSGeometry* b = Line(out);
        double d = 0;
        // The call returns 1 on success and 0 on an exception. The small addition in the next
        // check allows for rounding.
        ASSERT_EQ(GEOSHausdorffDistance_r(m_geos, a, b, &d), 1);
        EXPECT_LE(d, t + 1e-9) << round;
        GEOSGeometry* peer = GEOSSimplify_r(m_geos, a, t);
        ASSERT_NE(peer, nullptr);
        // Four corners and the repeated first point are the least that can describe the rectangle.
        EXPECT_GE(static_cast<size_t>(GEOSGeomGetNumPoints_r(m_geos, peer)), 5u);
        GEOSGeom_destroy_r(m_geos, peer);
        GEOSGeom_destroy_r(m_geos, a);
        GEOSGeom_destroy_r(m_geos, b);
    }
}

TEST_F(SimplifyPeerTest, SeededSpikesAreRemovedAndTheAreaKept)
{
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> len(1, 20), ang(0, 2 * kPi);
    for (int round = 0; round < 20; ++round)
    {
        // A regular polygon with out-and-back spikes at random vertices.
        std::vector<GeoPoint> base, spiky;
        const int n = 30 + round;
        for (int i = 0; i < n; ++i)
            base.push_back({50 * std::cos(2 * kPi * i / n), 50 * std::sin(2 * kPi * i / n)});
        base.push_back(base.front());
        for (int i = 0; i < n; ++i)
        {
            spiky.push_back(base[static_cast<size_t>(i)]);
            // Vertex 0 gets no spike, so in this test none straddles the closing vertex.
            if (i > 0 && rng() % 3 == 0)
            {
                const double l = len(rng), a = ang(rng);
                spiky.push_back({base[static_cast<size_t>(i)].x + l * std::cos(a),
                                 base[static_cast<size_t>(i)].y + l * std::sin(a)});
                // The path returns to exactly the same coordinates, which is why the small
                // tolerance passed to RemoveSpikes below is enough.
                spiky.push_back(base[static_cast<size_t>(i)]);
            }
        }
        spiky.push_back(base.front());
        CCadObject e;
        MakePolyline(&e, spiky);
        e.RemoveSpikes(1e-6);
        const auto out = Vertices(e);
        ASSERT_EQ(out.size(), base.size()) << round;
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(m_geos, static_cast<unsigned>(out.size()), 2);
        for (unsigned i = 0; i < out.size(); ++i)
            GEOSCoordSeq_setXY_r(m_geos, seq, i, out[i].x, out[i].y);
        // The ring takes over the sequence and the polygon takes over the ring, so destroying the
        // polygon frees all three. GEOS requires a ring to be closed, which holds because the
        // outline ends at its first vertex.
        GEOSGeometry* poly =
            GEOSGeom_createPolygon_r(m_geos, GEOSGeom_createLinearRing_r(m_geos, seq), nullptr, 0);
        double area = 0;
        ASSERT_EQ(GEOSArea_r(m_geos, poly, &area), 1);
        EXPECT_NEAR(e.GetArea(), area, 1e-6) << round;
        // The polygon consists of n triangles with two sides of 50 and the angle 2 pi / n between
        // them, each of area 0.5 * 2500 * sin(2 pi / n). For n = 30 the total is about 7796.7. A
        // spike left in place or a corner lost would show here or in the vertex count.
        EXPECT_NEAR(area, 0.5 * n * 2500 * std::sin(2 * kPi / n), 1e-6) << round;
        GEOSGeom_destroy_r(m_geos, poly);
    }
}
} // namespace
