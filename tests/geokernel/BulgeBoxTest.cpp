// The whole-range box of a bulge segment is the ranged box over [0, 1], to the bit, for
// ordinary, straight, half-circle and awkward (zero, huge, non-finite) segments; edge end
// points taken inline are the library's.
#include "geokernel/GeoBulge.h"
#include "geokernel/GeoBulgeBox.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{

bool sameBits(const GeoBox& a, const GeoBox& b)
{
    return std::memcmp(&a, &b, sizeof(GeoBox)) == 0;
}

void expectSameBox(const GeoBulgeSegment& s)
{
    GeoBox ranged{}, whole{};
    GeoBulgeBoxGrow(&s, 0.0, 1.0, &ranged);
    GeoBulgeBoxWhole(&s, &whole);
    EXPECT_TRUE(sameBits(ranged, whole))
        << s.x0 << ' ' << s.y0 << ' ' << s.bulge << ' ' << s.x1 << ' ' << s.y1;
}

TEST(BulgeBox, WholeRangeMatchesRangedBoxOnAwkwardSegments)
{
    GeoToleranceScope restore{1e-6, 10000};
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<GeoBulgeSegment> cases = {
        {1, 1, 0.4, 3, 2},
        {0, 0, 0.4, 3, 2},
        {-0.0, 1, -0.7, 3, 0},
        {1, 1, 1, 3, 1},
        {1, 1, -1, 1, 3},
        {1, 1, 1e-12, 3, 2},
        {1, 1, 0, 3, 2},
        {1, 1, 2.5, 3, 2},
        {1e301, 1, 0.3, 2, 2},
        {1, 1, nan, 3, 2},
        {1, 1, inf, 3, 2},
        {inf, 1, 0.3, 3, 2},
        {nan, 1, 0.3, 3, 2},
        {2, 2, 0.5, 2, 2},
        {1e-300, -1e-300, 0.9, -1e-300, 1e-300},
        {5, -3, -0.2, 5, 7},
        {-4, -4, 0.999, 4, 4},
        {1e300, 1, 0.3, 2, 2},
        {-1e300, 1, 0.3, 2, -1e299},
        {5e-324, 1, 0.3, 2, -5e-324},
        {1, 1, -inf, 3, 2},
        {0, 1, -1e300, 1, 0},
        {0, 1, 3.4e14, 1, 0},
    };
    for (const auto& s : cases)
        expectSameBox(s);
    // Bulges whose square overflows (a damaged file's) still give a finite box.
    for (const double bulge : {-1e300, 1e300, 3.4e154})
    {
        const GeoBulgeSegment s{0, 1, bulge, 1, 0};
        GeoBox box{};
        GeoBulgeBoxWhole(&s, &box);
        EXPECT_TRUE(std::isfinite(box.xmin) && std::isfinite(box.xmax) && std::isfinite(box.ymin) &&
                    std::isfinite(box.ymax))
            << bulge;
    }
}

TEST(BulgeBox, WholeRangeMatchesRangedBoxOnRandomArcs)
{
    GeoToleranceScope restore{1e-6, 10000};
    std::mt19937_64 rng(20261219);
    std::uniform_real_distribution<double> coord(-50, 50), bulge(-1.2, 1.2);
    for (int i = 0; i < 2000; ++i)
    {
        GeoBulgeSegment s{coord(rng), coord(rng), bulge(rng), coord(rng), coord(rng)};
        if (i % 7 == 0)
            s.x1 = s.x0; // a vertical chord: an extreme sits at an end
        if (i % 11 == 0)
            s.y0 = 0;
        expectSameBox(s);
    }
}

// An arc through three points whose ends nearly meet keeps the box of its circle: the two
// extremes of an axis that lie close together in the segment's parameter are both found.
TEST(BulgeBox, NearlyWholeArcsThroughAPointKeepTheirCircle)
{
    GeoToleranceScope restore{1e-6, 10000};
    const double pi = std::acos(-1.0);
    for (const double radius : {10.0, 2000.0})
        for (const double sweepDeg : {350.0, 359.0, 359.75, 359.9})
        {
            const GeoPoint c{3, -2};
            const double a0 = 17 * pi / 180, w = sweepDeg * pi / 180;
            auto at = [&](double a) {
                return GeoPoint{c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
            };
            const GeoBulgeSegment s = GeoBulgeThroughPoint(at(a0), at(a0 + w / 2), at(a0 + w));
            EXPECT_NEAR(s.bulge, std::tan(w / 4), 1e-6 * std::tan(w / 4)) << radius << ' ' << sweepDeg;
            GeoBox box{};
            GeoBulgeBoxWhole(&s, &box);
            const double tol = 1e-7 * radius;
            EXPECT_NEAR(box.xmin, c.x - radius, tol) << radius << ' ' << sweepDeg;
            EXPECT_NEAR(box.xmax, c.x + radius, tol) << radius << ' ' << sweepDeg;
            EXPECT_NEAR(box.ymin, c.y - radius, tol) << radius << ' ' << sweepDeg;
            EXPECT_NEAR(box.ymax, c.y + radius, tol) << radius << ' ' << sweepDeg;
        }
}

// Arcs a hair short of the whole circle, at every size from 1e-3 to 1e6 and either way round,
// made from their bulge, through their middle point and as arc records: the box is the
// circle's (the gap is too small to take off an axis extreme), each axis extreme lies inside
// the segment's parameter range, and the whole-range box is the ranged one to the bit. (The
// rational form crowds these extremes within 1e-6 of t = 1/2, where its coefficients lost
// them: whole quarters of the circle fell out of the box.)
TEST(BulgeBox, ArcsJustShortOfACircleKeepItsBoxAtEverySize)
{
    GeoToleranceScope restore{1e-6, 10000};
    const double pi = std::acos(-1.0);
    enum Make
    {
        FromBulge,
        ThroughMiddle,
        ArcRecord
    };
    for (const Make make : {FromBulge, ThroughMiddle, ArcRecord})
        for (const double radius : {1e-3, 0.1, 10.0, 1e3, 1e6})
            for (const double sweepDeg : {359.9, 359.99, 359.995, 359.999})
                for (const double startDeg : {0.0, 17.0, 57.3, 135.0, 229.2, 300.0})
                    for (const int direction : {1, -1})
                    {
                        const GeoPoint c{3 * radius, -2 * radius};
                        const double a0 = startDeg * pi / 180, w = direction * sweepDeg * pi / 180;
                        auto at = [&](double a) {
                            return GeoPoint{c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
                        };
                        GeoBulgeSegment s{};
                        GeoBox box{};
                        // an arc record of a radius within P stands for its centre
                        if (make == ArcRecord && radius <= GeoTolP())
                            continue;
                        if (make == ArcRecord)
                        {
                            GeoCurve* arc = GeoArcNew(c, radius, a0, std::fabs(w), direction);
                            ASSERT_NE(arc, nullptr);
                            box = arc->box;
                            s = GeoBulgeOfArc(static_cast<const GeoArcData*>(arc->data));
                            GeoCurveFree(arc);
                        }
                        else
                        {
                            const GeoPoint p0 = at(a0), p1 = at(a0 + w);
                            s = make == FromBulge ? GeoBulgeFromPoints(p0, std::tan(w / 4), p1)
                                                  : GeoBulgeThroughPoint(p0, at(a0 + w / 2), p1);
                            GeoBulgeBoxWhole(&s, &box);
                        }
                        const auto trace = ::testing::Message()
                                           << "kind " << make << " radius " << radius << " sweep " << sweepDeg
                                           << " start " << startDeg << " direction " << direction;
                        const double tol = 1e-7 * radius;
                        EXPECT_NEAR(box.xmin, c.x - radius, tol) << trace;
                        EXPECT_NEAR(box.xmax, c.x + radius, tol) << trace;
                        EXPECT_NEAR(box.ymin, c.y - radius, tol) << trace;
                        EXPECT_NEAR(box.ymax, c.y + radius, tol) << trace;
                        for (int axis = 0; axis < 2; ++axis)
                        {
                            double t[2] = {-1, -1};
                            const int n = GeoBulgeExtremes(&s, axis, t);
                            EXPECT_GE(n, 1) << trace << " axis " << axis;
                            for (int i = 0; i < n; ++i)
                            {
                                EXPECT_GT(t[i], 0.0) << trace;
                                EXPECT_LT(t[i], 1.0) << trace;
                            }
                            if (n == 2)
                            {
                                EXPECT_LT(t[0], t[1]) << trace;
                            }
                        }
                        expectSameBox(s);
                    }
}

// Wide arcs of ordinary sweeps: the box over a part of the parameter range holds the points
// of that part and reaches the circle's extremes only where the part passes them.
TEST(BulgeBox, PartsOfWideArcsHoldTheirPointsAndNoMore)
{
    GeoToleranceScope restore{1e-6, 10000};
    const double pi = std::acos(-1.0);
    const GeoPoint c{1, 2};
    const double radius = 5;
    for (const double sweepDeg : {190.0, 270.0, 300.0, 350.0})
        for (const int direction : {1, -1})
        {
            const double a0 = 0.4, w = direction * sweepDeg * pi / 180;
            auto at = [&](double a) {
                return GeoPoint{c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
            };
            const GeoBulgeSegment s = GeoBulgeFromPoints(at(a0), std::tan(w / 4), at(a0 + w));
            for (const double t0 : {0.0, 0.2, 0.45})
                for (const double t1 : {0.55, 0.8, 1.0})
                {
                    GeoBox box{};
                    GeoBulgeBoxGrow(&s, t0, t1, &box);
                    // The part's points by dense sampling of the evaluation itself.
                    GeoBox want{1e300, 1e300, -1e300, -1e300};
                    for (int k = 0; k <= 200000; ++k)
                    {
                        GeoPoint p;
                        GeoBulgePoint(&s, t0 + (t1 - t0) * k / 200000.0, &p, nullptr);
                        want = {std::min(want.xmin, p.x), std::min(want.ymin, p.y), std::max(want.xmax, p.x),
                                std::max(want.ymax, p.y)};
                    }
                    const auto trace = ::testing::Message()
                                       << sweepDeg << ' ' << direction << ' ' << t0 << ' ' << t1;
                    EXPECT_NEAR(box.xmin, want.xmin, 1e-6) << trace;
                    EXPECT_NEAR(box.xmax, want.xmax, 1e-6) << trace;
                    EXPECT_NEAR(box.ymin, want.ymin, 1e-6) << trace;
                    EXPECT_NEAR(box.ymax, want.ymax, 1e-6) << trace;
                }
        }
}

// Start and end equal (an arc from 0 to 360 degrees worked out with sines and cosines): no
// arc runs from a point back to itself, so the segment is straight, never of infinite bulge.
TEST(BulgeBox, ThroughPointWithEqualEndsIsStraight)
{
    GeoToleranceScope restore{1e-6, 10000};
    const double pi = std::acos(-1.0);
    for (const double radius : {0.001, 1.0, 37.5, 1e5})
    {
        const GeoPoint a{radius, 0}, m{radius * std::cos(pi), radius * std::sin(pi)};
        const GeoPoint b{radius * std::cos(2 * pi), radius * std::sin(2 * pi)};
        for (const GeoPoint end : {a, b})
        {
            const GeoBulgeSegment s = GeoBulgeThroughPoint(a, m, end);
            EXPECT_EQ(s.bulge, 0.0) << radius;
            GeoBox box{};
            GeoBulgeBoxWhole(&s, &box);
            EXPECT_TRUE(std::isfinite(box.xmin) && std::isfinite(box.xmax) && std::isfinite(box.ymin) &&
                        std::isfinite(box.ymax))
                << radius;
        }
    }
    // A small arc near the origin keeps its bulge: only ends that meet relative to the arc count.
    const GeoBulgeSegment small = GeoBulgeThroughPoint({0, 0}, {0.001, 0.001}, {0.002, 0});
    EXPECT_NEAR(small.bulge, -1.0, 1e-9);
}

// The inline end points of an edge are GeoEdgeStartPoint's and GeoEdgeEndPoint's to the
// bit, and fail where they fail: whole and partial arcs both ways (the stored ends are only
// the ends of [0, 1]), an end at a zero coordinate, non-finite and degenerate arcs, lines,
// and edges without a curve or data.
TEST(BulgeBox, InlineEdgeEndPointsAreTheLibrarys)
{
    GeoToleranceScope restore{1e-6, 10000};
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Arc
    {
        GeoPoint p1;
        double bulge;
        GeoPoint p2;
        double t0, t1;
        uint8_t degenerate;
    };
    const std::vector<Arc> arcs = {
        {{1, 2}, 0.4, {3, 5}, 0, 1, 0},   {{1, 2}, -0.7, {3, 5}, 0.25, 0.75, 0},
        {{1, 2}, 0.4, {3, 5}, 0, 1.5, 0}, {{1, 2}, 0.4, {3, 5}, -0.0, 1, 0},
        {{0, 2}, 0.4, {3, 0}, 0, 1, 0},   {{-0.0, 2}, 0.4, {3, -0.0}, 0, 1, 0},
        {{1, 2}, nan, {3, 5}, 0, 1, 0},   {{1, 2}, 0.4, {inf, 5}, 0, 1, 0},
        {{1, 2}, 0.4, {3, 5}, 0, 1, 1},   {{1e-300, 2}, 2.5, {3, -1e-300}, 0, 1, 0},
        {{1, 2}, 0.4, {3, 5}, 0.5, 1, 0}, {{1, 2}, 0.4, {3, 5}, -1e-9, 1, 0},
    };
    auto same = [](GeoPoint a, GeoPoint b)
    { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a.x) && std::isnan(b.x)); };
    auto check = [&](const GeoEdge* e)
    {
        GeoPoint a{7, 7}, b{7, 7}, c{7, 7}, d{7, 7};
        EXPECT_EQ(GeoEdgeStartPoint(e, &a), GeoEdgeStartPointInline(e, &b));
        EXPECT_TRUE(same(a, b)) << a.x << ' ' << a.y << " / " << b.x << ' ' << b.y;
        EXPECT_EQ(GeoEdgeEndPoint(e, &c), GeoEdgeEndPointInline(e, &d));
        EXPECT_TRUE(same(c, d)) << c.x << ' ' << c.y << " / " << d.x << ' ' << d.y;
    };
    for (const Arc& k : arcs)
        for (const int direction : {1, -1})
        {
            SCOPED_TRACE(testing::Message()
                         << k.p1.x << ' ' << k.bulge << ' ' << k.t0 << ' ' << k.t1 << ' ' << direction);
            GeoCurve* c = GeoArcFromBulge({1, 2}, {3, 5}, 0.4);
            ASSERT_NE(c, nullptr);
            auto* a = static_cast<GeoArcData*>(c->data);
            a->p1 = k.p1;
            a->bulge = k.bulge;
            a->p2 = k.p2;
            a->degenerate = k.degenerate;
            c->start.t = k.t0;
            c->end.t = k.t1;
            GeoEdge* e = GeoEdgeNew(nullptr, c, direction);
            ASSERT_NE(e, nullptr);
            check(e);
            GeoEdgeFree(e);
        }
    GeoEdge* line = GeoEdgeNew(nullptr, GeoLineNew({1, 2}, {0, 4}), -1);
    check(line);
    void* data = line->curve->data;
    line->curve->data = nullptr;
    check(line);
    line->curve->data = data;
    GeoCurve* curve = line->curve;
    line->curve = nullptr;
    check(line);
    line->curve = curve;
    check(nullptr);
    GeoEdgeFree(line);
}

} // namespace
