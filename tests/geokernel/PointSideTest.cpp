// Point side tests: inside, outside, on the boundary, probes through vertices.
#include "TopologyHelpers.h"

#include "geokernel/GeoBooleanIndex.h"
#include "geokernel/GeoPointSide.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace topo;

namespace
{

// Checks how points are classified against closed curves and open paths: inside, outside, on the
// boundary or undecided. The tests build small shapes with known answers and put the same question
// through several entry points: a loop, a bare curve list, a curve array, and the array with an
// index. Loop queries take the direction of travel into account, while curve list queries look at
// enclosure alone, so the two can disagree on one shape. Several points are placed so that the
// probe line meets a vertex or runs along an edge, where plain crossing counts go wrong.
class PointSide : public ::testing::Test
{
protected:
    // As a fixture member the scope lasts for the whole test body, and gtest builds a new fixture
    // for each test, so tolerances changed in one test do not carry over to the next.
    GeoToleranceScope restore{1e-6, 10000};
};

// The cases bracket the width of the boundary: 5 T to either side of x = 0 still counts as on, 20
// T does not. The point (-5, 0) lies outside but level with the bottom side, so a probe towards +x
// runs along that whole edge.
TEST_F(PointSide, SquareTable)
{
    const double T = GeoTolT();
    LoopPtr loop(squareLoop(0, 0, 10));
    struct Case
    {
        GeoPoint q;
        int side;
    } cases[] = {
        {{5, 5}, GEO_SIDE_INSIDE},        {{15, 5}, GEO_SIDE_OUTSIDE},
        {{-3, 5}, GEO_SIDE_OUTSIDE},      {{0, 0}, GEO_SIDE_ON},
        {{10, 10}, GEO_SIDE_ON},          {{5 * T, 5}, GEO_SIDE_ON},
        {{-5 * T, 5}, GEO_SIDE_ON},       {{20 * T, 5}, GEO_SIDE_INSIDE},
        {{-20 * T, 5}, GEO_SIDE_OUTSIDE}, {{10 - 20 * T, 5}, GEO_SIDE_INSIDE},
        {{-5, 0}, GEO_SIDE_OUTSIDE},      {{5, 10}, GEO_SIDE_ON},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeoLoopSide(loop.get(), c.q), c.side) << c.q.x << ", " << c.q.y;
}

TEST_F(PointSide, ProbeThroughAVertexMatchesAPointAbove)
{
    // a diamond: the probe from (0, 0) runs straight through the right vertex
    LoopPtr diamond(polygonLoop({{-4, 0}, {0, -3}, {4, 0}, {0, 3}}));
    // The right vertex (4, 0) belongs to two edges. Counting it once for each would give two
    // crossings and call the centre outside, so the answer is compared with a point slightly
    // higher, whose probe meets one edge.
    EXPECT_EQ(GeoLoopSide(diamond.get(), {0, 0}), GeoLoopSide(diamond.get(), {0, 0.001}));
    EXPECT_EQ(GeoLoopSide(diamond.get(), {0, 0}), GEO_SIDE_INSIDE);
    // From (-6, 0) the same line passes through both the left and the right vertex.
    EXPECT_EQ(GeoLoopSide(diamond.get(), {-6, 0}), GEO_SIDE_OUTSIDE);
}

TEST_F(PointSide, ClockwiseLoopMaterialIsOutside)
{
    LoopPtr hole(squareLoop(0, 0, 4, true));
    std::vector<GeoCurve*> curves;
    for (int i = 0; i < 4; ++i)
        curves.push_back(edgeAt(hole.get(), i)->curve);
    // The curves still belong to the loop's edges, so the list is deleted on its own, and the loop
    // can be queried again afterwards.
    GeoList* list = curveList(curves);
    EXPECT_EQ(GeoCurveListSide(list, {2, 2}), GEO_SIDE_INSIDE);
    GeoListDelete(list);
    // The same point gives the opposite answer as a loop query: the loop runs clockwise, so its
    // material lies outside the square and (6, 2) counts as inside.
    EXPECT_EQ(GeoLoopSide(hole.get(), {2, 2}), GEO_SIDE_OUTSIDE);
    EXPECT_EQ(GeoLoopSide(hole.get(), {6, 2}), GEO_SIDE_INSIDE);
}

TEST_F(PointSide, CurveOrderAndDirectionDoNotMatter)
{
    const double pi = std::numbers::pi;
    std::vector<GeoCurve*> curves = {GeoLineNew({-2, 0}, {2, 0}), GeoArcNew({0, 0}, 2, 0, pi, 1)};
    CurveListPtr list(curveList(curves));
    const GeoPoint probes[] = {{0, 1}, {0, 3}, {1.9, 0.1}, {0, -0.5}};
    // The shape is the upper half disc of radius 2. The first two answers are pinned outright; the
    // other two, near the right corner and below the base line, are compared between the two
    // lists.
    int expected[4];
    for (int i = 0; i < 4; ++i)
        expected[i] = GeoCurveListSide(list.get(), probes[i]);
    EXPECT_EQ(expected[0], GEO_SIDE_INSIDE);
    EXPECT_EQ(expected[1], GEO_SIDE_OUTSIDE);
    // Same geometry with the arc first and the line reversed.
    CurveListPtr swapped(curveList({GeoArcNew({0, 0}, 2, 0, pi, 1), GeoLineNew({2, 0}, {-2, 0})}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(GeoCurveListSide(swapped.get(), probes[i]), expected[i]) << i;
}

TEST_F(PointSide, CurvesAreLeftUntouched)
{
    LoopPtr loop(squareLoop(0, 0, 10));
    GeoCurve* first = edgeAt(loop.get(), 0)->curve;
    // A copy by value, since the pointer would show any change in both readings and the comparison
    // would prove nothing.
    const GeoLineData before = *static_cast<GeoLineData*>(first->data);
    EXPECT_EQ(GeoLoopSide(loop.get(), {5, 0.5 * GeoTolP() + 10}), GEO_SIDE_OUTSIDE);
    EXPECT_EQ(GeoLoopSide(loop.get(), {3, 10}), GEO_SIDE_ON);
    EXPECT_EQ(GeoLoopSide(loop.get(), {-1, 10}), GEO_SIDE_OUTSIDE);
    const GeoLineData after = *static_cast<GeoLineData*>(first->data);
    EXPECT_EQ(before.p1.x, after.p1.x);
    EXPECT_EQ(before.p2.y, after.p2.y);
}

TEST_F(PointSide, AlwaysAmbiguousGivesUndecided)
{
    // segments whose carriers lie along every probe direction the retries try
    std::vector<GeoCurve*> curves;
    const double step = 0.03665191429188093;
    // The bound is inclusive: one segment for the first probe and one for each retry. If a single
    // direction were left free, the query could settle on an answer.
    for (int i = 0; i <= GEO_SIDE_MAX_RETRIES; ++i)
    {
        // Each segment runs from distance 5 to distance 6 straight away from (1, 1), so a probe
        // from there at this angle lies along it instead of crossing it.
        const double a = -step * i;
        curves.push_back(GeoLineNew({1 + 5 * std::cos(a), 1 + 5 * std::sin(a)},
                                    {1 + 6 * std::cos(a), 1 + 6 * std::sin(a)}));
    }
    CurveListPtr list(curveList(curves));
    EXPECT_EQ(GeoCurveListSide(list.get(), {1, 1}), GEO_SIDE_UNDECIDED);
}

TEST_F(PointSide, ProbesThroughAnIndexDecideAsTheFullScan)
{
    // a star of lines and a disc of two arcs; probes through vertices (which turn the
    // probe), along the star's edges, on curves, inside, outside and far away
    const double pi = std::numbers::pi;
    std::vector<GeoCurve*> curves;
    std::vector<GeoPoint> star;
    for (int i = 0; i < 14; ++i)
    {
        const double a = pi * i / 7, r = i % 2 ? 2.0 : 5.0;
        // Rounding to quarters gives coordinates that doubles hold exactly. The probe from (-9, 0)
        // then passes exactly through the star's vertices at (-2, 0) and (5, 0).
        star.push_back({std::round(r * std::cos(a) * 4) / 4, std::round(r * std::sin(a) * 4) / 4});
    }
    for (size_t i = 0; i < star.size(); ++i)
        curves.push_back(GeoLineNew(star[i], star[(i + 1) % star.size()]));
    curves.push_back(GeoArcNew({12, 0}, 3, 0, pi, 1));
    curves.push_back(GeoArcNew({12, 0}, 3, pi, pi, 1));
    CurveListPtr owner(curveList(curves));
    std::vector<GeoPoint> probes = {{0, 0}, {12, 0}, {12, 3}, {9, 0}, {-9, 0}, {12, 5}, {30, 0}, {0, 30}};
    for (GeoPoint v : star)
        for (double dx : {-7.0, -0.5, 0.0, 1e-5})
            probes.push_back({v.x + dx, v.y});
    // The index is built over the same array and count that the filtered query receives.
    GeoProbeIndex index(curves.data(), int(curves.size()));
    int ons = 0, insides = 0;
    for (GeoPoint q : probes)
    {
        // The scan over all curves is the reference for the filtered answer.
        const int full = GeoCurveArraySide(curves.data(), int(curves.size()), q);
        EXPECT_EQ(GeoCurveArraySideFiltered(curves.data(), int(curves.size()), &index, q), full)
            << q.x << ", " << q.y;
        ons += full == GEO_SIDE_ON;
        insides += full == GEO_SIDE_INSIDE;
    }
    // The 14 star vertices probed with dx = 0 alone reach this count. The two minimums stop the
    // test from passing on points that are all outside.
    EXPECT_GE(ons, 14);
    EXPECT_GE(insides, 7);
}

TEST_F(PointSide, OpenLoopLeftAndRight)
{
    LoopPtr path(polygonLoop({{0, 0}, {10, 0}, {10, 10}}, false));
    // With no enclosed area, left of the direction of travel counts as inside: (5, 1) is left of
    // the first edge, (11, 5) right of the second.
    EXPECT_EQ(GeoLoopPointSide(path.get(), {5, 1}), GEO_SIDE_INSIDE);
    EXPECT_EQ(GeoLoopPointSide(path.get(), {5, -1}), GEO_SIDE_OUTSIDE);
    EXPECT_EQ(GeoLoopPointSide(path.get(), {11, 5}), GEO_SIDE_OUTSIDE);
    EXPECT_EQ(GeoLoopPointSide(path.get(), {10, 5}), GEO_SIDE_ON);
}

} // namespace

TEST_F(PointSide, PointsOnANearlyHorizontalEdgeFarFromTheOriginAreOn)
{
    // as the booleans ask, with T at a hundredth; the probe runs almost along the edge
    GeoToleranceScope fine(0.01 * GeoTolT());
    // Read after the inner scope is set, so the offsets of 50 T below use the reduced tolerance.
    const double T = GeoTolT();
    for (double shift : {0.0, 4.5e6, 1e7})
        for (double slope : {1e-3, 1e-4, 1e-5})
        {
            const GeoPoint p{shift + 0.9569166834, shift + 2.934668689}, q{p.x + 5.64, p.y + 5.64 * slope};
            const GeoPoint r{p.x + 2, p.y + 3};
            LoopPtr triangle(polygonLoop({p, q, r}));
            for (double t : {0.1, 0.3275471, 0.61, 0.9})
            {
                // At a shift of 1e7 neighbouring doubles are about 1.9e-9 apart, so the
                // interpolated point is rounded and need not lie exactly on the line.
                const GeoPoint on{(1 - t) * p.x + t * q.x, (1 - t) * p.y + t * q.y};
                EXPECT_EQ(GeoLoopSide(triangle.get(), on), GEO_SIDE_ON) << shift << " " << slope << " " << t;
                // 50 T off the edge, inside and outside
                const GeoPoint up{on.x, on.y + 50 * T}, down{on.x, on.y - 50 * T};
                EXPECT_EQ(GeoLoopSide(triangle.get(), up), GEO_SIDE_INSIDE) << shift << " " << slope;
                EXPECT_EQ(GeoLoopSide(triangle.get(), down), GEO_SIDE_OUTSIDE) << shift << " " << slope;
            }
        }
}
