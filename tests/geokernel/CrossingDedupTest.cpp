// Crossings of two polylines: a crossing is one record however close another lies on just
// one of the curves.
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoIntersect.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace
{
class CrossingDedup : public ::testing::Test
{
protected:
    GeoToleranceScope restore{1e-6, 10000};
};

struct CurveDeleter
{
    void operator()(GeoCurve* c) const { GeoCurveFree(c); }
};
using CurvePtr = std::unique_ptr<GeoCurve, CurveDeleter>;

// Needs at least one point, since the first starts the curve; n points give n - 1 segments. The
// box is updated once, after the last segment is in.
CurvePtr polyline(const std::vector<GeoPoint>& pts)
{
    GeoCurve* c = GeoPolylineNew(pts.front());
    for (size_t i = 1; i < pts.size(); ++i)
        GeoPolylineLineTo(c, pts[i]);
    GeoCurveUpdateBox(c);
    return CurvePtr(c);
}

// Takes the search as a function pointer so that the same checks run on both entry points. The
// records are copied out by value because the list is freed before returning.
std::vector<GeoIntersection> crossings(int (*fn)(const GeoCurve*, const GeoCurve*, GeoList*),
                                       const GeoCurve* a, const GeoCurve* b)
{
    GeoList* list = GeoListNew();
    fn(a, b, list);
    std::vector<GeoIntersection> out;
    for (GeoListNode* n = GeoListFirst(list); n; n = GeoNodeNext(n))
        out.push_back(*static_cast<GeoIntersection*>(GeoNodeData(n)));
    GeoIntersectionListFree(list);
    return out;
}

// Twice the signed area of triangle o, p, q: positive when q lies left of the line from o to p,
// zero when it lies on it.
double cross(GeoPoint o, GeoPoint p, GeoPoint q)
{
    return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
}

// Proper crossings of every pair of segments.
int bruteForce(const std::vector<GeoPoint>& a, const std::vector<GeoPoint>& b)
{
    int n = 0;
    for (size_t i = 0; i + 1 < a.size(); ++i)
        for (size_t j = 0; j + 1 < b.size(); ++j)
        {
            const double d1 = cross(a[i], a[i + 1], b[j]), d2 = cross(a[i], a[i + 1], b[j + 1]);
            const double d3 = cross(b[j], b[j + 1], a[i]), d4 = cross(b[j], b[j + 1], a[i + 1]);
            // Each segment must have the other's ends strictly on opposite sides. An end lying on
            // the other segment gives a zero product and isn't counted, so this count suits points
            // in general position, not shared vertices.
            if (d1 * d2 < 0 && d3 * d4 < 0)
                ++n;
        }
    return n;
}

TEST_F(CrossingDedup, RandomPolylinesGiveEveryCrossing)
{
    // The fixed seed repeats the same polylines from run to run.
    std::mt19937 rng(20261219);
    std::uniform_real_distribution<double> coord(0, 100);
    int total = 0;
    for (int round = 0; round < 40; ++round)
    {
        std::vector<GeoPoint> pa(20), pb(20);
        for (GeoPoint& p : pa)
            p = {coord(rng), coord(rng)};
        for (GeoPoint& p : pb)
            p = {coord(rng), coord(rng)};
        CurvePtr a = polyline(pa), b = polyline(pb);
        const int expected = bruteForce(pa, pb);
        total += expected;
        EXPECT_EQ(int(crossings(GeoCurvesIntersect, a.get(), b.get()).size()), expected) << round;
        EXPECT_EQ(int(crossings(GeoCurvesIntersectAll, a.get(), b.get()).size()), expected) << round;
    }
    // Keeps the comparison from passing on nearly empty rounds: 40 rounds must average more than
    // 12 crossings.
    EXPECT_GT(total, 500);
}

TEST_F(CrossingDedup, CrossingsCloseOnOneCurveOnlyAreBothKept)
{
    // on the long line the two crossings are 0.005 apart in parameter, on the other curve
    // four segments apart
    CurvePtr line = polyline({{0, 0}, {100, 0}});
    // Segment 0 goes up through y = 0 at x = 50 and segment 4 comes down through it at x = 50.5;
    // the three between stay above the line.
    CurvePtr hook = polyline({{50, -1}, {50, 1}, {60, 1}, {60, 5}, {50.5, 5}, {50.5, -1}});
    for (auto fn : {GeoCurvesIntersect, GeoCurvesIntersectAll})
    {
        const std::vector<GeoIntersection> r = crossings(fn, line.get(), hook.get());
        // Stops here on a wrong count, as the lines below index both records.
        ASSERT_EQ(r.size(), 2u);
        EXPECT_NEAR(r[0].point.x + r[1].point.x, 100.5, 1e-9);
        // Sums are compared so that the order of the records doesn't matter. The line is one
        // segment of length 100, giving 0.5 + 0.505.
        EXPECT_NEAR(r[0].param1.t + r[1].param1.t, 1.005, 1e-9);
        // The parameter is the segment's index plus the fraction along it: 0.5 on segment 0, and
        // on segment 4, falling from y = 5 to -1, 4 + 5/6.
        EXPECT_NEAR(r[0].param2.t + r[1].param2.t, 0.5 + 4 + 5.0 / 6, 1e-9);
        // the other way round the same holds
        EXPECT_EQ(crossings(fn, hook.get(), line.get()).size(), 2u);
    }
}

TEST_F(CrossingDedup, CrossingAtASharedVertexIsOneRecord)
{
    // found by both segments meeting at the vertex: close on both curves
    CurvePtr line = polyline({{0, 0}, {100, 0}});
    // The vertex (41, 0) is the end of the first segment and the start of the second, so both give
    // parameter 1 here and x = 41 on the line.
    CurvePtr vee = polyline({{40, -1}, {41, 0}, {42, 1}});
    const std::vector<GeoIntersection> r = crossings(GeoCurvesIntersect, line.get(), vee.get());
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NEAR(r[0].point.x, 41, 1e-9);
}
} // namespace
