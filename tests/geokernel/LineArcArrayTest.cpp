// The array form of the line and arc intersections gives exactly the records of the list
// form, in the same order, on hand-picked and on seeded random pairs; offsets of outlines
// with many edges (where the crossing search sorts by radix) agree with GEOS.
#include "GeosBufferArea.h"
#include "KernelTestSupport.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoIntersect.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoTolerance.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace
{

// Runs pairs of curves through GeoCurvesIntersect and GeoLineArcCurvesIntersect and requires
// bit-equal records from both wherever the second does not decline with -1. Small builders return
// owning pointers, viaList flattens the list form into a vector, and sameRecords does the
// comparison for both the hand-picked and the random pairs. Results depend on the global
// tolerances, so these are set before any curve is built and restored by a scope. The last test
// takes another road: it builds regions from noisy outlines, offsets them and checks the total
// area against a GEOS buffer.
constexpr double pi = std::numbers::pi;

std::vector<GeoIntersection> viaList(const GeoCurve* a, const GeoCurve* b, int* result)
{
    GeoList* list = GeoListNew();
    *result = GeoCurvesIntersect(a, b, list);
    // Records are copied by value because the list is freed, together with them, before the
    // function returns.
    std::vector<GeoIntersection> out;
    for (GeoListNode* n = GeoListFirst(list); n; n = GeoNodeNext(n))
        out.push_back(*static_cast<GeoIntersection*>(GeoNodeData(n)));
    GeoIntersectionListFree(list);
    return out;
}

bool same(const GeoIntersection& x, const GeoIntersection& y)
{
    // Comparing bytes is stricter than ==: 0.0 and -0.0 count as different, and a NaN matches a
    // NaN of the same bits.
    auto bits = [](double v, double w) { return std::memcmp(&v, &w, sizeof v) == 0; };
    return bits(x.point.x, y.point.x) && bits(x.point.y, y.point.y) && bits(x.quality, y.quality) &&
           bits(x.param1.t, y.param1.t) && x.param1.index == y.param1.index && bits(x.param2.t, y.param2.t) &&
           x.param2.index == y.param2.index && x.kind == y.kind && x.tag == y.tag;
}

// Compares both forms on one pair; returns false (with a message) where they differ.
// Where the array form declines (-1), the list form must be the one that answers.
::testing::AssertionResult sameRecords(const GeoCurve* a, const GeoCurve* b, int* declined = nullptr)
{
    int listResult = 0;
    const std::vector<GeoIntersection> expected = viaList(a, b, &listResult);
    // Two slots are enough: a line and a circle, or two different circles, meet in at most two
    // points, and overlapping pairs are declined.
    GeoIntersection found[2];
    const int n = GeoLineArcCurvesIntersect(a, b, found);
    // A decline counts as success here, so the counter is what lets a caller check which pairs, or
    // how many, were declined.
    if (n == -1)
    {
        if (declined)
            ++*declined;
        return ::testing::AssertionSuccess();
    }
    // This has to come before the cast to size_t, which would turn a negative count into a huge
    // one, and before found is read by index.
    if (n < 0 || n > 2)
        return ::testing::AssertionFailure() << "array form gave " << n;
    if (static_cast<size_t>(n) != expected.size())
        return ::testing::AssertionFailure() << "array form gave " << n << " records, list form "
                                             << expected.size() << " (result " << listResult << ")";
    for (int i = 0; i < n; ++i)
        if (!same(found[i], expected[static_cast<size_t>(i)]))
            return ::testing::AssertionFailure()
                   << "record " << i << " differs: t " << found[i].param1.t << " / " << found[i].param2.t
                   << " kind " << found[i].kind << " against t " << expected[static_cast<size_t>(i)].param1.t
                   << " / " << expected[static_cast<size_t>(i)].param2.t << " kind "
                   << expected[static_cast<size_t>(i)].kind;
    return ::testing::AssertionSuccess();
}

CurvePtr line(double x1, double y1, double x2, double y2)
{
    return CurvePtr(GeoLineNew({x1, y1}, {x2, y2}));
}

// The sweep is given as a size and dir as its sense: start 0, sweep 1.5 pi and dir -1 run
// clockwise from (1, 0) through (0, -1) and (-1, 0) to (0, 1) on the unit circle.
CurvePtr arc(double cx, double cy, double r, double start, double sweep, int dir)
{
    return CurvePtr(GeoArcNew({cx, cy}, r, start, sweep, dir));
}

// A copy of the curve used from parameter s to e.
CurvePtr part(const GeoCurve* c, double s, double e)
{
    GeoParam ps{s, 0, 0}, pe{e, 0, 0};
    // The index is written as 0 above and worked out here from t; on a circle, t = 2 belongs to
    // index 1.
    GeoCurveFixIndex(c, &ps);
    GeoCurveFixIndex(c, &pe);
    return CurvePtr(GeoCurveSubCopy(c, &ps, &pe));
}

// Takes over the fixture's tolerances, linear 1e-12 and point 1e-11, against which the tiny
// offsets in the cases are measured.
class LineArcArray : public FineToleranceTest
{
};

TEST_F(LineArcArray, HandPickedPairsGiveTheListRecords)
{
    const double eps = 1e-13;
    struct Case
    {
        const char* name;
        CurvePtr a, b;
        bool declines;
    };
    // A case owns its curves through unique pointers and can only be moved, so the vector is
    // filled by push_back; an initializer list would have to copy.
    std::vector<Case> cases;
    cases.push_back({"crossing lines", line(0, 0, 2, 2), line(0, 2, 2, 0), false});
    cases.push_back({"lines meeting at an end", line(0, 0, 1, 1), line(1, 1, 2, 0), false});
    // The gap of 1e-11 is as large as the point tolerance, right where a join turns into a miss,
    // so both forms must decide the border alike.
    cases.push_back({"lines just short of meeting", line(0, 0, 1, 1), line(1 + 1e-11, 1, 2, 0), false});
    cases.push_back({"parallel lines", line(0, 0, 2, 0), line(0, 1e-3, 2, 1e-3), false});
    // The lines share the whole stretch from x = 1 to 2, which no pair of points can describe, so
    // the array form must decline.
    cases.push_back({"collinear overlapping lines", line(0, 0, 2, 0), line(1, 0, 3, 0), true});
    cases.push_back(
        {"line through a circle", line(-2, 0.3, 2, 0.3), CurvePtr(GeoCircleNew({0, 0}, 1)), false});
    cases.push_back({"line through an arc", line(-2, 0.3, 2, 0.3), arc(0, 0, 1, 0, pi, 1), false});
    cases.push_back({"arc against a line", arc(0, 0, 1, 0, pi, 1), line(-2, 0.3, 2, 0.3), false});
    cases.push_back({"tangent line", line(-2, 1, 2, 1), arc(0, 0, 1, 0, pi, 1), false});
    // The line runs 1e-9 below the top of the circle and cuts it at x = +-sqrt(2e-9), about 4.5e-5
    // either side: two close records, yet much further apart than the point tolerance.
    cases.push_back({"nearly tangent line", line(-2, 1 - 1e-9, 2, 1 - 1e-9), arc(0, 0, 1, 0, pi, 1), false});
    cases.push_back({"line ending on the arc's end", line(1, 0, 2, 1), arc(0, 0, 1, 0, pi / 2, 1), false});
    // The line passes the circle at a distance of 1e-13, less than the linear tolerance of 1e-12.
    cases.push_back({"line ending just past the arc", line(1 + eps, -1, 1 + eps, 1),
                     arc(0, 0, 1, -pi / 2, pi, 1), false});
    // The line meets the circle at x = +-0.866 and the clockwise arc holds both points. Read
    // counter-clockwise, the same numbers would hold only the left one.
    cases.push_back({"clockwise arc", line(-2, -0.5, 2, -0.5), arc(0, 0, 1, 0, 1.5 * pi, -1), false});
    cases.push_back(
        {"line at the seam of a circle", line(1, -1, 1, 1), CurvePtr(GeoCircleNew({0, 0}, 1)), false});
    // The circle is cut at x = +-0.866, but below the axis, while the arc is the upper half:
    // crossings of the full circle must be dropped.
    cases.push_back({"line missing the arc's part", line(-2, -0.5, 2, -0.5), arc(0, 0, 1, 0, pi, 1), false});
    cases.push_back({"line outside the box", line(5, 5, 6, 6), arc(0, 0, 1, 0, pi, 1), false});
    cases.push_back({"crossing arcs", arc(0, 0, 1, 0, pi, 1), arc(1, 0, 1, 0, pi, 1), false});
    cases.push_back(
        {"touching circles", CurvePtr(GeoCircleNew({0, 0}, 1)), CurvePtr(GeoCircleNew({2, 0}, 1)), false});
    cases.push_back(
        {"nearly touching arcs", arc(0, 0, 1, -pi / 2, pi, 1), arc(2 + 1e-10, 0, 1, pi / 2, pi, 1), false});
    cases.push_back(
        {"arcs meeting at their ends", arc(0, 0, 1, 0, pi / 2, 1), arc(0, 2, 1, -pi / 2, pi / 2, -1), false});
    cases.push_back({"arcs of one circle", arc(0, 0, 1, 0, pi, 1), arc(0, 0, 1, pi / 2, pi, 1), true});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int declined = 0;
        EXPECT_TRUE(sameRecords(c.a.get(), c.b.get(), &declined));
        // The count is checked both ways, since an array form that declined every pair would
        // otherwise pass.
        EXPECT_EQ(declined, c.declines ? 1 : 0);
    }
    // Parts of curves: used ranges not starting at 0, and a circle from past its seam.
    const CurvePtr circle(GeoCircleNew({0, 0}, 1));
    const CurvePtr pastSeam = part(circle.get(), 0.25, 2);
    const CurvePtr longLine = line(-3, 0.2, 3, 0.2);
    // Runs from x = -1.2 to 0.6 and so keeps only the left of the two crossings near x = +-0.98
    // that the long line has with the circle.
    const CurvePtr midLine = part(longLine.get(), 0.3, 0.6);
    for (const GeoCurve* b : {pastSeam.get(), circle.get()})
        for (const GeoCurve* a : {longLine.get(), midLine.get()})
        {
            EXPECT_TRUE(sameRecords(a, b));
            // Swapping the curves swaps the roles of param1 and param2, so each order is compared
            // on its own.
            EXPECT_TRUE(sameRecords(b, a));
        }
    // Other kinds and the same curve twice are declined.
    const CurvePtr poly(GeoPolylineNew({0, 0}));
    GeoPolylineLineTo(poly.get(), {1, 1});
    GeoIntersection found[2];
    EXPECT_EQ(GeoLineArcCurvesIntersect(poly.get(), longLine.get(), found), -1);
    EXPECT_EQ(GeoLineArcCurvesIntersect(longLine.get(), longLine.get(), found), -1);
}

// Random lines and arcs whose ends lie on a coarse lattice, so that many pairs share an
// end, touch, or meet near an end; compared at the fine and at the default tolerance.
TEST(LineArcArrayRandom, SeededPairsGiveTheListRecords)
{
    for (const bool fine : {true, false})
    {
        GeoToleranceScope restore;
        if (fine)
        {
            GeoSetToleranceFactor(10);
            GeoSetTolerance(1e-12);
        }
        // Fixed seeds let a failure be repeated with the same standard library; the pair number in
        // the message finds it. Distributions may draw differently in another library.
        std::mt19937 rng(fine ? 20261219u : 7u);
        std::uniform_int_distribution<int> lattice(-4, 4);
        std::uniform_int_distribution<int> pick(0, 5);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        auto point = [&] { return GeoPoint{0.5 * lattice(rng), 0.5 * lattice(rng)}; };
        // One value in six moves by up to 5e-13, less than the fine linear tolerance, one in six
        // by up to 5e-8, and the rest stay exactly on the lattice.
        auto jitter = [&](double v)
        {
            const int k = pick(rng);
            return k == 0 ? v + 1e-12 * (unit(rng) - 0.5) : (k == 1 ? v + 1e-7 * (unit(rng) - 0.5) : v);
        };
        auto curve = [&]() -> CurvePtr
        {
            // Kinds 0 and 1 are lines, 2 a plain arc, 3 a part of an arc, 4 a full circle and 5 an
            // arc with a start angle off the multiples of pi/4.
            const int kind = pick(rng);
            if (kind < 2)
            {
                const GeoPoint p = point(), q = point();
                // Two equal lattice points would make a line of no length, so the end is moved by
                // half a unit.
                if (p.x == q.x && p.y == q.y)
                    return line(p.x, p.y, q.x + 0.5, q.y);
                return line(jitter(p.x), p.y, q.x, jitter(q.y));
            }
            // an arc through lattice points: centre on the lattice, radius to a lattice point
            const GeoPoint c = point();
            // The radius is 0.5, 1, 1.5 or 2 before the jitter; the remainder makes 0.5 and 1
            // twice as likely.
            const double r = jitter(0.5 * (1 + pick(rng) % 4));
            const double start = (pi / 4) * lattice(rng) + (kind == 5 ? unit(rng) : 0.0);
            if (kind == 4)
                return CurvePtr(GeoCircleNew({c.x, c.y}, r));
            const double sweep = (pi / 4) * (1 + pick(rng));
            CurvePtr a = arc(c.x, c.y, r, start, sweep, pick(rng) % 2 ? 1 : -1);
            if (kind == 3 && a)
                return part(a.get(), 0.1 + 0.3 * unit(rng), 0.6 + 0.4 * unit(rng));
            // For kind 3 the used range starts between 0.1 and 0.4 and ends between 0.6 and 1, so
            // it can't come out empty or reversed.
            return a;
        };
        int pairs = 0, declined = 0, withRecords = 0;
        for (int i = 0; i < 20000; ++i)
        {
            const CurvePtr a = curve(), b = curve();
            // A builder may give no curve; such pairs are skipped, and the check on pairs below
            // allows for fewer than 1000 of them.
            if (!a || !b)
                continue;
            ++pairs;
            GeoIntersection found[2];
            withRecords += GeoLineArcCurvesIntersect(a.get(), b.get(), found) > 0 ? 1 : 0;
            ASSERT_TRUE(sameRecords(a.get(), b.get(), &declined)) << "pair " << i << (fine ? " fine" : "");
        }
        EXPECT_GT(pairs, 19000);
        // These bounds keep the comparison from being hollow: more than an eighth of the pairs
        // must have records and fewer than a tenth may be declined.
        EXPECT_GT(withRecords, pairs / 8);
        EXPECT_LT(declined, pairs / 10);
    }
}

// Noisy outlines of several hundred edges offset both ways, compared with GEOS's buffer
// of the same polygon (round joins finely sampled): the areas agree closely.
TEST(LineArcArrayRandom, OffsetsOfLongOutlinesAgreeWithGeos)
{
    GEOSContextHandle_t geos = GEOS_init_r();
    ASSERT_NE(geos, nullptr);
    struct Case
    {
        int n;
        unsigned seed;
        double distance;
    };
    const Case cases[] = {{400, 3, 5},  {400, 3, -5},  {1500, 12, 1.5}, {1500, 12, -1.5},
                          {700, 5, 12}, {700, 5, -12}, {2000, 11, -5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " seed " << c.seed << " d " << c.distance);
        std::mt19937 rng(c.seed);
        std::uniform_real_distribution<double> noise(-1.5, 1.5);
        std::vector<GeoPoint> pts;
        for (int i = 0; i < c.n; ++i)
        {
            // With a mean radius of n / 2 the outline is about pi * n long, so before the noise an
            // edge measures about 3.14 whatever n is. Distances of 5 and 12 exceed that, so
            // neighbouring offset edges cross a lot.
            const double a = 2 * pi * i / c.n, r = c.n * 0.5 + noise(rng);
            pts.push_back({r * std::cos(a), r * std::sin(a)});
        }
        GeoList* edges = GeoListNew();
        // The remainder closes the ring: the last edge ends on exactly the coordinates the first
        // one starts from.
        for (int i = 0; i < c.n; ++i)
            GeoListAppend(edges, GeoEdgeNew(nullptr, GeoLineNew(pts[i], pts[(i + 1) % c.n]), 1));
        GeoLoop* loop = GeoLoopNew(nullptr, edges);
        GeoLoopOrient(loop, true);
        // Edges go into the loop and the loop into the region; only the region is freed at the
        // end, and the offset result separately from it.
        GeoRegion* region = GeoRegionFromLoop(loop);
        GeoList* out = GeoRegionOffset(region, c.distance, nullptr, nullptr);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->count, 1);
        // The area is summed over every region returned, so the comparison still means something
        // when the count check above has failed.
        double area = 0;
        for (GeoListNode* n = out->first; n; n = n->next)
            area += GeoRegionArea(static_cast<GeoRegion*>(n->data)->loops);
        GeoRegionListFree(out);
        GeoRegionFree(region);

        const double expected = geosref::bufferArea(geos, pts, c.distance);
        // The bound is relative, as the reference's round joins are polygons rather than true
        // arcs. For n = 400 and distance 5 the area is near pi * 205^2, about 132000, which allows
        // a difference of about 0.13.
        EXPECT_NEAR(area, expected, 1e-6 * expected);
    }
    GEOS_finish_r(geos);
}

} // namespace
