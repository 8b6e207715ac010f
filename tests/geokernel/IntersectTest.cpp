// Curve intersections: analytic line and circle cases, segment loops, splines, overlaps,
// duplicates and self-intersections.
#include "KernelTestSupport.h"
#include "geokernel/GeoBulge.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoIntersect.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace
{

constexpr double pi = std::numbers::pi;

class Intersect : public ::testing::Test
{
protected:
    // Constructed before SetUp changes the tolerances and destroyed after the test body, so the
    // scope encloses the changes. The tests take their small offsets from the tolerance getters
    // instead of repeating these numbers.
    GeoToleranceScope restore;
    void SetUp() override
    {
        GeoSetToleranceFactor(10);
        GeoSetTolerance(1e-12);
    }
};

GeoPoint at(const GeoCurve* c, GeoParam p)
{
    // Callers often pass just a t with index 0, so the index is brought in line first. The
    // parameter is a copy, and the caller's stays as it was.
    GeoCurveFixIndex(c, &p);
    // Starting from NaN makes a failed evaluation show in the callers too, because a comparison
    // with NaN is false and their distance checks then fail.
    GeoPoint q{NAN, NAN};
    EXPECT_TRUE(GeoCurvePointAtParam(c, &p, &q));
    return q;
}

// Runs the call, checks that every record lies on both curves, returns the records.
std::vector<GeoIntersection> run(int (*fn)(const GeoCurve*, const GeoCurve*, GeoList*), const GeoCurve* a,
                                 const GeoCurve* b, int* count = nullptr, double onCurve = 1e-7)
{
    GeoList* list = GeoListNew();
    const int n = fn(a, b, list);
    if (count)
        *count = n;
    std::vector<GeoIntersection> out;
    // The records are copied by value, since the list and its records are freed right after.
    for (GeoListNode* node = GeoListFirst(list); node; node = GeoNodeNext(node))
        out.push_back(*static_cast<GeoIntersection*>(GeoNodeData(node)));
    GeoIntersectionListFree(list);
    // A negative result is a code, not a number of records, so it is not compared with the size.
    if (n >= 0)
    {
        EXPECT_EQ(n, int(out.size()));
    }
    for (const GeoIntersection& r : out)
    {
        // Each parameter is evaluated on its own curve and must lead back to the recorded point,
        // which catches swapped parameters as well as wrong ones.
        const GeoPoint pa = at(a, r.param1), pb = at(b, r.param2);
        EXPECT_LT(GeoPointDistance(pa, r.point), onCurve) << "t1 " << r.param1.t;
        EXPECT_LT(GeoPointDistance(pb, r.point), onCurve) << "t2 " << r.param2.t;
    }
    return out;
}

std::vector<GeoIntersection> both(const GeoCurve* a, const GeoCurve* b, int* count = nullptr)
{
    return run(GeoCurvesIntersect, a, b, count);
}

GeoCurve* splineThrough(std::vector<GeoPoint> q)
{
    // The caller owns the new curve; the tests hand it straight to a CurvePtr.
    return GeoSplineInterpolatePoints(q.data(), int(q.size()));
}

TEST_F(Intersect, LineArcArrayCases)
{
    const double P = GeoGetPointTolerance();
    struct Case
    {
        const char* name;
        CurvePtr a, b;
        int count;
        int kind0;
        uint8_t near0;
    };
    Case cases[] = {
        {"crossing", CurvePtr(GeoLineNew({-1, 0}, {1, 0})), CurvePtr(GeoLineNew({0, -1}, {0, 1})), 1, 1, 0},
        {"parallel", CurvePtr(GeoLineNew({0, 0}, {1, 0})), CurvePtr(GeoLineNew({0, 10 * P}, {1, 10 * P})), 0,
         0, 0},
        {"coincident", CurvePtr(GeoLineNew({0, 0}, {1, 0})), CurvePtr(GeoLineNew({3, 0}, {5, 0})), -1, 0, 0},
        {"tangent line", CurvePtr(GeoLineNew({-5, 2}, {5, 2})), CurvePtr(GeoCircleNew({0, 0}, 2)), 1, 2, 0},
        // the half chord sqrt(2 r delta) separates the points far beyond P
        {"near-tangent line", CurvePtr(GeoLineNew({-5, 2 - 0.5 * P}, {5, 2 - 0.5 * P})),
         CurvePtr(GeoCircleNew({0, 0}, 2)), 2, 1, 1},
        {"close secant", CurvePtr(GeoLineNew({-5, 2 - 2 * P}, {5, 2 - 2 * P})),
         CurvePtr(GeoCircleNew({0, 0}, 2)), 2, 1, 0},
        {"secant line", CurvePtr(GeoLineNew({-5, 1}, {5, 1})), CurvePtr(GeoCircleNew({0, 0}, 2)), 2, 1, 0},
        {"missing line", CurvePtr(GeoLineNew({-5, 3}, {5, 3})), CurvePtr(GeoCircleNew({0, 0}, 2)), 0, 0, 0},
        {"circles touching", CurvePtr(GeoCircleNew({0, 0}, 1)), CurvePtr(GeoCircleNew({3, 0}, 2)), 1, 2, 0},
        {"circles crossing", CurvePtr(GeoCircleNew({0, 0}, 2)), CurvePtr(GeoCircleNew({3, 0}, 2)), 2, 1, 0},
        {"concentric", CurvePtr(GeoCircleNew({0, 0}, 1)), CurvePtr(GeoCircleNew({0, 0}, 2)), 0, 0, 0},
        {"same circle", CurvePtr(GeoCircleNew({0, 0}, 1)), CurvePtr(GeoArcNew({0, 0}, 1, 1, 1, 1)), -1, 0, 0},
        {"arc data straight", CurvePtr(GeoArcFromBulge({-1, 0}, {1, 0}, 0)),
         CurvePtr(GeoLineNew({0, -1}, {0, 1})), 1, 1, 0},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        double pa[2], pb[2];
        GeoPoint pts[2];
        int kinds[2];
        // 9 is neither of the expected marks, so an entry that was left unwritten fails the check.
        uint8_t near[2] = {9, 9};
        const int n = GeoLineArcIntersect(c.a.get(), c.b.get(), pa, pb, pts, kinds, near);
        ASSERT_EQ(n, c.count);
        // Without points there is nothing to check, and the output arrays, which are not
        // initialized, must not be read.
        if (n <= 0)
            continue;
        EXPECT_EQ(kinds[0], c.kind0);
        EXPECT_EQ(near[0], c.near0);
        for (int i = 0; i < n; ++i)
        {
            // The parameters may lie outside the used parts but always name the point.
            GeoParam qa{pa[i], 0, 0}, qb{pb[i], 0, 0};
            EXPECT_LT(GeoPointDistance(at(c.a.get(), qa), pts[i]), 1e-9);
            EXPECT_LT(GeoPointDistance(at(c.b.get(), qb), pts[i]), 1e-9);
        }
    }
    CurvePtr l(GeoLineNew({0, 0}, {1, 1}));
    CurvePtr p(GeoPolylineNew({0, 0}));
    double pa[2], pb[2];
    GeoPoint pts[2];
    int kinds[2];
    // The same object passed twice has a result code of its own, unlike two separate curves on one
    // line, which give -1. A polyline is neither line nor arc and is refused by its type.
    EXPECT_EQ(GeoLineArcIntersect(l.get(), l.get(), pa, pb, pts, kinds, nullptr), GEO_RESULT_SAME_CURVE);
    EXPECT_EQ(GeoLineArcIntersect(l.get(), p.get(), pa, pb, pts, kinds, nullptr), GEO_RESULT_WRONG_TYPE);
}

TEST_F(Intersect, SegmentPairsWithinRanges)
{
    struct Case
    {
        const char* name;
        CurvePtr a, b;
        std::vector<int> kinds;
        std::vector<double> t1;
    };
    // Kind 1 is a crossing and a negative kind belongs to curves that run along each other. The
    // overlap of 0..2 with 1..3 reaches from x = 1 to 2, so it has two records, at t = 0.5 and 1
    // on the first line. Lines continuing in the same direction give a single -1, while two tips
    // that meet from opposite sides give -2.
    Case cases[] = {
        {"right angle",
         CurvePtr(GeoLineNew({0, 0}, {2, 0})),
         CurvePtr(GeoLineNew({1, -1}, {1, 1})),
         {1},
         {0.5}},
        {"disjoint segments of crossing lines",
         CurvePtr(GeoLineNew({0, 0}, {1, 0})),
         CurvePtr(GeoLineNew({3, -1}, {3, 1})),
         {},
         {}},
        {"shared end point",
         CurvePtr(GeoLineNew({0, 0}, {1, 0})),
         CurvePtr(GeoLineNew({1, 0}, {2, 3})),
         {1},
         {1}},
        {"overlapping collinear",
         CurvePtr(GeoLineNew({0, 0}, {2, 0})),
         CurvePtr(GeoLineNew({1, 0}, {3, 0})),
         {-2, -2},
         {0.5, 1}},
        {"collinear end to end",
         CurvePtr(GeoLineNew({0, 0}, {1, 0})),
         CurvePtr(GeoLineNew({1, 0}, {2, 0})),
         {-1},
         {1}},
        {"collinear tip to tip",
         CurvePtr(GeoLineNew({0, 0}, {1, 0})),
         CurvePtr(GeoLineNew({2, 0}, {1, 0})),
         {-2},
         {1}},
        {"identical arcs",
         CurvePtr(GeoArcNew({0, 0}, 1, 0, 1, 1)),
         CurvePtr(GeoArcNew({0, 0}, 1, 0, 1, 1)),
         {-2, -2},
         {0, 1}},
        {"arcs end to end",
         CurvePtr(GeoArcNew({0, 0}, 1, 0, 1, 1)),
         CurvePtr(GeoArcNew({0, 0}, 1, 1, 1, 1)),
         {-1},
         {1}},
        {"line through arc",
         CurvePtr(GeoArcNew({0, 0}, 1, 0, pi, 1)),
         CurvePtr(GeoLineNew({-2, 0.5}, {2, 0.5})),
         {1, 1},
         {}},
        {"line misses the used arc",
         CurvePtr(GeoArcNew({0, 0}, 1, 0, pi, 1)),
         CurvePtr(GeoLineNew({-2, -0.5}, {2, -0.5})),
         {},
         {}},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto r = both(c.a.get(), c.b.get());
        // Has to stop the test on a mismatch, because kinds is indexed by the records below.
        ASSERT_EQ(r.size(), c.kinds.size());
        for (size_t i = 0; i < r.size(); ++i)
        {
            EXPECT_EQ(r[i].kind, c.kinds[i]);
            // Where a case lists no parameters, only the kinds are checked.
            if (i < c.t1.size())
            {
                EXPECT_NEAR(r[i].param1.t, c.t1[i], 1e-9);
            }
        }
    }
    // shared end point: parameters exactly 1 and 0
    CurvePtr a(GeoLineNew({0, 0}, {1, 0})), b(GeoLineNew({1, 0}, {2, 3}));
    const auto r = both(a.get(), b.get());
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NEAR(r[0].param2.t, 0, 1e-12);
}

TEST_F(Intersect, PolylinesWithArcsAndBlocks)
{
    // zig-zag across the x axis with an arc segment in the middle
    CurvePtr z(GeoPolylineNew({0, -1}));
    // Odd vertices lie at y = 1 and even ones at -1, so the six segments cross the axis at x =
    // 0.5, 1.5 and so on up to 5.5.
    for (int i = 1; i <= 6; ++i)
        GeoPolylineLineTo(z.get(), {double(i), i % 2 ? 1.0 : -1.0});
    GeoPolylineArcTo(z.get(), {7, 0}, {8, -1}); // arc from (6,-1) through (7,0) to (8,-1)
    CurvePtr axis(GeoLineNew({-1, 0}, {10, 0}));
    const auto r = both(z.get(), axis.get());
    EXPECT_EQ(r.size(), 7u); // six straight crossings and the arc's tangent top at (7, 0)
    int touching = 0;
    for (const auto& x : r)
        touching += x.kind == 2;
    EXPECT_EQ(touching, 1);
    // polyline against polyline: a vertex of one lying on a segment of the other is one record
    CurvePtr flat(GeoPolylineFromVertices(std::vector<GeoPoint>{{-1, 0}, {3.5, 0}, {10, 0}}.data(), 3));
    const auto rp = both(z.get(), flat.get());
    EXPECT_EQ(rp.size(), 7u);
    // against a circle: the polyline crosses a circle round (3, 0)
    CurvePtr circle(GeoCircleNew({3, 0}, 0.5));
    const auto rc = both(z.get(), circle.get());
    // The segment from (2, -1) to (3, 1) passes the centre at 1 / sqrt(5), about 0.447, which is
    // less than the radius 0.5. It cuts the circle at (2.5, 0) and (2.7, 0.4), and the segment
    // after it does the same mirrored, which makes four.
    EXPECT_EQ(rc.size(), 4u);
}

TEST_F(Intersect, PolylineBlocksContinueTheirParameters)
{
    // main block of 4 vertices, a continuation block repeating the junction vertex
    const GeoPoint first[] = {{0, -1}, {1, 1}, {2, -1}, {3, 1}};
    const GeoPoint second[] = {{3, 1}, {4, -1}, {5, 1}};
    CurvePtr p(GeoPolylineFromVertices(first, 4));
    auto* d = static_cast<GeoPolylineData*>(p->data);
    d->more = GeoListNew();
    GeoListAppend(d->more, GeoPolylineDataFromArray(second, 3));
    // The blocks hold 4 and 3 vertices with one in common, hence 5 segments: the end is t = 5 on
    // the segment with index 4. As the data was changed directly, the end and the box have to be
    // updated by hand, or the curve would still end with its first block.
    GeoParamSet(5, 4, 0, &p->end);
    GeoCurveUpdateBox(p.get());
    CurvePtr axis(GeoLineNew({-1, 0}, {6, 0}));
    const auto r = both(p.get(), axis.get());
    ASSERT_EQ(r.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(r[size_t(i)].param1.t, i + 0.5, 1e-12);
    // the junction of the blocks is no self-intersection
    const auto self = run(GeoCurvesIntersect, p.get(), p.get());
    EXPECT_TRUE(self.empty());
}

TEST_F(Intersect, NearTangentPairOutsideTheArcKeepsOneCrossing)
{
    // the line grazes the top of a quarter arc: of the two near-tangent points only the
    // one on the arc's side of the top survives, as a plain crossing
    const double P = GeoGetPointTolerance();
    // The arc ends at the top, (0, 2). The line meets the full circle at x of about -sqrt(2 P) and
    // +sqrt(2 P), and only the positive one is on the quarter.
    CurvePtr arc(GeoArcNew({0, 0}, 2, 0, pi / 2, 1));
    CurvePtr line(GeoLineNew({-5, 2 - 0.5 * P}, {5, 2 - 0.5 * P}));
    const auto r = both(arc.get(), line.get());
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].kind, 1);
    EXPECT_EQ(r[0].tag, 0);
    EXPECT_GT(r[0].point.x, 0);
}

TEST_F(Intersect, SelfIntersectionOfPolylines)
{
    // The diagonals cross at (1, 1). The first and last vertices coincide, and this closing joint
    // must not be reported as a second record.
    const GeoPoint bow[] = {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}};
    CurvePtr p(GeoPolylineFromVertices(bow, 5));
    // Passing the same curve twice asks for its self-intersections.
    const auto r = run(GeoCurvesIntersect, p.get(), p.get());
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NEAR(r[0].point.x, 1, 1e-12);
    EXPECT_NEAR(r[0].point.y, 1, 1e-12);
    EXPECT_EQ(r[0].kind, 1);
    const GeoPoint square[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
    CurvePtr s(GeoPolylineFromVertices(square, 5));
    GeoList* list = GeoListNew();
    EXPECT_EQ(GeoCurveSelfIntersect(s.get(), list), 0);
    GeoIntersectionListFree(list);
    // a segment folding back over the previous one overlaps it
    const GeoPoint fold[] = {{0, 0}, {2, 0}, {1, 0}};
    CurvePtr f(GeoPolylineFromVertices(fold, 3));
    const auto rf = run(GeoCurvesIntersect, f.get(), f.get());
    // The overlap reaches from x = 1 to 2, but one record is expected, not the two that separate
    // overlapping lines give.
    ASSERT_EQ(rf.size(), 1u);
    EXPECT_LT(rf[0].kind, 0);
}

TEST_F(Intersect, SplinesAgainstLinesArcsAndSplines)
{
    std::vector<GeoPoint> wave;
    for (int i = 0; i <= 20; ++i)
        wave.push_back({double(i), std::sin(i * 0.9) * 2});
    CurvePtr s(splineThrough(wave));
    CurvePtr axis(GeoLineNew({-1, 0.1}, {21, 0.1}));
    const auto rl = both(s.get(), axis.get());
    // The sine has a period of 2 pi / 0.9, about 6.98, so the 20 units hold nearly three periods
    // and the wave passes y = 0.1 six times, the last near x = 17.4.
    EXPECT_EQ(rl.size(), 6u);
    for (const auto& r : rl)
        EXPECT_EQ(r.kind, 1);
    CurvePtr circle(GeoCircleNew({10, 0}, 1.5));
    const auto ra = both(s.get(), circle.get());
    // Both ends of the spline lie outside the circle, so it leaves as often as it enters and the
    // number is even.
    EXPECT_EQ(ra.size() % 2, 0u);
    EXPECT_GE(ra.size(), 2u);
    // arc against spline with the arc first: parameters come back in the arc's 0..2
    const auto rb = both(circle.get(), s.get());
    ASSERT_EQ(rb.size(), ra.size());
    for (const auto& r : rb)
    {
        EXPECT_GE(r.param1.t, 0);
        EXPECT_LE(r.param1.t, 2);
    }
    std::vector<GeoPoint> other;
    for (int i = 0; i <= 20; ++i)
        other.push_back({double(i), std::cos(i * 0.7) * 1.5});
    CurvePtr t(splineThrough(other));
    int n = 0;
    const auto rs = both(s.get(), t.get(), &n);
    EXPECT_GE(n, 4);
    // the same crossings against the polyline through the control points of a line
    CurvePtr poly(GeoPolylineFromVertices(std::vector<GeoPoint>{{-1, 0.1}, {10, 0.1}, {21, 0.1}}.data(), 3));
    const auto rp = both(s.get(), poly.get());
    // The line's extra vertex at x = 10 must neither add nor lose a crossing.
    EXPECT_EQ(rp.size(), rl.size());
}

TEST_F(Intersect, SplinesMeetingAtAKnotGiveOneRecord)
{
    // Two cubic splines through the origin, crossing exactly at an interpolated point (a knot).
    CurvePtr a(splineThrough({{-2, -2}, {-1, -1}, {0, 0}, {1, 1}, {2, 2.5}}));
    CurvePtr b(splineThrough({{-2, 2}, {-1, 1}, {0, 0}, {1, -1}, {2, -2.5}}));
    const auto r = both(a.get(), b.get());
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NEAR(r[0].point.x, 0, 1e-9);
    EXPECT_NEAR(r[0].point.y, 0, 1e-9);
    const auto* d = static_cast<const GeoSplineData*>(a->data);
    // Compared for equality on purpose, as a merely close parameter would mean no snapping took
    // place. A clamped cubic has its start at knots 0 to 3, so knot 5 belongs to the third point,
    // the origin.
    EXPECT_EQ(r[0].param1.t, d->knots[5]); // snapped onto the knot
}

TEST_F(Intersect, SplineTouchingALineIsAContact)
{
    // y = x^2 as a clamped quadratic Bezier, touching the x axis at its middle
    CurvePtr s(GeoSplineNewEmpty(3, 3, 2));
    auto* d = static_cast<GeoSplineData*>(s->data);
    // Three control points as x, y and weight. With x = 2t - 1 they give y = (1 - t)^2 - 2t(1 - t)
    // + t^2 = (2t - 1)^2, which is x^2.
    const double pts[] = {-1, 1, 1, 0, -1, 1, 1, 1, 1};
    std::copy(pts, pts + 9, d->points);
    // The points were written straight into the data, so the box has to be computed again before
    // the curve is intersected.
    GeoCurveUpdateBox(s.get());
    CurvePtr axis(GeoLineNew({-2, 0}, {2, 0}));
    // At a contact the position is poorly determined: with y = x^2, an error of 1e-12 in y already
    // allows 1e-6 in x. Hence the wider limit than in the other tests.
    const auto r = run(GeoCurvesIntersect, s.get(), axis.get(), nullptr, 1e-5);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_GE(r[0].kind, 2);
    EXPECT_NEAR(r[0].point.x, 0, 1e-5);
}

TEST_F(Intersect, ClosedSplineSelfIntersection)
{
    // The curve passes the middle twice, the second time 0.0001 higher, which keeps the crossing
    // apart from the joint at (0, 0) where the spline starts and ends.
    const GeoPoint eight[] = {{0, 0}, {1, 1}, {2, 0}, {1, -1}, {0, 0.0001}, {-1, 1}, {-2, 0}, {-1, -1}};
    CurvePtr s(GeoSplineInterpolateClosed(eight, 8, 0));
    ASSERT_TRUE(s);
    const auto r = run(GeoCurvesIntersect, s.get(), s.get(), nullptr, 1e-6);
    EXPECT_EQ(r.size(), 1u);
    const GeoPoint round[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    CurvePtr c(GeoSplineInterpolateClosed(round, 4, 0));
    GeoList* list = GeoListNew();
    EXPECT_EQ(GeoCurveSelfIntersect(c.get(), list), 0); // the start/end joint is not reported
    GeoIntersectionListFree(list);
}

TEST_F(Intersect, SplineRunningAlongATrimmedCopyIsAnOverlap)
{
    CurvePtr a(splineThrough({{0, 0}, {1, 2}, {2, -1}, {3, 1}, {4, 0}}));
    CurvePtr b(GeoCurveCopy(a.get()));
    GeoParam from{0.3, 0, 0};
    // The literal carries index 0, so it is fitted to the curve before it becomes the new start.
    GeoCurveFixIndex(b.get(), &from);
    GeoCurveSetStart(b.get(), &from);
    const auto r = both(a.get(), b.get());
    ASSERT_GE(r.size(), 2u);
    EXPECT_LE(r.size(), 6u); // the overlap's ends and at most the knots between them
    for (const auto& x : r)
        EXPECT_LT(x.kind, 0);
    // The trimmed copy keeps the original's parameters, so the overlap starts at 0.3 and runs to
    // the common end. Taking front and back relies on the records being ordered along the first
    // curve.
    EXPECT_NEAR(r.front().param1.t, 0.3, 1e-9);
    EXPECT_NEAR(r.back().param1.t, a->end.t, 1e-9);
}

TEST_F(Intersect, ArcParametersSnapInSplineCases)
{
    const double T = GeoGetTolerance();
    // a vertical line through the circle's 1.5 point, as a spline
    CurvePtr circle(GeoCircleNew({0, 0}, 1));
    GeoParam q{1.5, 1, 0};
    const GeoPoint bottom = at(circle.get(), q);
    // The line is 0.1 T beside the bottom point. With parameters 0 to 2 for the whole circle, the
    // true intersection is about 0.1 T / pi away from 1.5, so the equality below holds only if the
    // parameter is snapped. Ending at y = 0, the line doesn't reach the top.
    CurvePtr s(splineThrough({{bottom.x + 0.1 * T, -2}, {bottom.x + 0.1 * T, -1}, {bottom.x + 0.1 * T, 0}}));
    const auto r = both(circle.get(), s.get());
    bool found = false;
    for (const auto& x : r)
        found = found || x.param1.t == 1.5;
    EXPECT_TRUE(found);
}

TEST_F(Intersect, DuplicateRuleKeepsTheBetterRecord)
{
    GeoList* list = GeoListNew();
    const GeoParam a{0.5, 0, 0}, b{0.25, 0, 0};
    const double T = GeoGetTolerance();
    EXPECT_TRUE(GeoIntersectionAdd(list, &a, &b, {1, 1}, 1e-3, 1, 0));
    // Half a tolerance from the first parameter, so the next two records count as the same
    // intersection.
    const GeoParam a2{0.5 + 0.5 * T, 0, 0};
    EXPECT_FALSE(GeoIntersectionAdd(list, &a2, &b, {2, 2}, 1e-2, 1, 0)); // worse: dropped
    // False means that the list did not grow; it is returned for a replacement just as for a
    // dropped record.
    EXPECT_FALSE(GeoIntersectionAdd(list, &a2, &b, {3, 3}, 1e-4, 1, 0)); // better: replaces
    auto* r = static_cast<GeoIntersection*>(GeoListFirstData(list));
    // 3 rather than 2 shows which record was kept. The pointer is read again after the next call,
    // because a replacement overwrites the record in place.
    EXPECT_EQ(r->point.x, 3);
    // The kind goes before the accuracy: this record wins although its value of 1 is far worse
    // than 1e-4.
    EXPECT_FALSE(GeoIntersectionAdd(list, &a, &b, {4, 4}, 1, -2, 0)); // an overlap end replaces a crossing
    EXPECT_EQ(r->kind, -2);
    // touching points compare with sqrt(T)
    const GeoParam c{0.7, 0, 0}, c2{0.7 + 0.5 * std::sqrt(T), 0, 0};
    EXPECT_TRUE(GeoIntersectionAdd(list, &c, &b, {5, 5}, 0, 2, 0));
    EXPECT_FALSE(GeoIntersectionAdd(list, &c2, &b, {5, 5}, 0, 2, 0));
    // One record is left near 0.5 and one at 0.7.
    EXPECT_EQ(GeoListCount(list), 2);
    GeoIntersectionListFree(list);
}

} // namespace
