// Curves: construction, queries, transforms, sampling and interpolation.
#include "KernelTestSupport.h"
#include "geokernel/GeoBulge.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoFit.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoSample.h"
#include "geokernel/GeoSpline.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"
#include "geokernel/GeoVectorInline.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace
{

// Exercises the curve kernel through its public calls: arcs, lines, polylines, conics and splines
// are built, queried, transformed, sampled or interpolated, and the results are held against
// closed forms or against a second route to the same answer. Curves are mostly held in CurvePtr,
// while lists and raw arrays that the kernel hands out are released by hand. Several tests write
// straight into a curve's range or data record. Where such a test then looks at the box, it calls
// GeoCurveUpdateBox first, because the box is stored with the curve. Tolerances are largely read
// back from the kernel, so the near-limit cases move with them.
constexpr double pi = std::numbers::pi;

using Curves = FineToleranceTest;

// Compares x and y separately, so two points may be up to sqrt(2) times tol apart and still pass.
void expectNear(GeoPoint a, GeoPoint b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

// An arc whose sweep falls short of a full turn by no more than T is snapped to a full circle. A
// gap of T/2 gives the range 0 to 2, one of 2T leaves an ordinary arc ending at 1.
TEST_F(Curves, ArcNewFullCircleThreshold)
{
    const double T = GeoGetTolerance();
    CurvePtr full(GeoArcNew({0, 0}, 1, 0, 2 * pi - T / 2, 1));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->end.t, 2);
    EXPECT_EQ(full->end.index, 1);
    EXPECT_TRUE(GeoCurveIsClosed(full.get()));
    CurvePtr open(GeoArcNew({0, 0}, 1, 0, 2 * pi - 2 * T, 1));
    ASSERT_TRUE(open);
    EXPECT_EQ(open->end.t, 1);
    // With the start at 0 and the last argument 1, an end angle of -0.1 is refused with null. It
    // is not wrapped round to 2 pi - 0.1.
    EXPECT_EQ(GeoArcNew({0, 0}, 1, 0, -0.1, 1), nullptr);
}

// A full circle is stored as a half with bulge 1 over t from 0 to 1, and its complement runs from
// 1 to 2. Here the centre is (1,1) and the radius 2, so t = 0, 1 and 2 fall at x = 3, -1 and 3.
TEST_F(Curves, FullCircleParameters)
{
    CurvePtr c(GeoCircleNew({1, 1}, 2));
    // t = 0.5 and t = 1.5 are diametrically opposite; t = 1 is the stored half's end
    const GeoPoint a = at(c.get(), 0.5), b = at(c.get(), 1.5);
    // Two opposite points add up to twice the centre, so this holds whatever direction a lies in.
    expectNear({a.x + b.x, a.y + b.y}, {2, 2});
    expectNear(at(c.get(), 0), {3, 1});
    expectNear(at(c.get(), 1), {-1, 1});
    expectNear(at(c.get(), 2), {3, 1});
    EXPECT_NEAR(GeoCurveLength(c.get()), 4 * pi, 1e-12);
    EXPECT_DOUBLE_EQ(c->box.xmin, -1);
    EXPECT_DOUBLE_EQ(c->box.ymax, 3);
    double sweep;
    ASSERT_TRUE(GeoArcGetSweep(c.get(), &sweep));
    EXPECT_NEAR(sweep, 2 * pi, 1e-15);
    // the angle of the point at t is 2 (atan(b (2t - 1)) + atan(b)) from the start
    const GeoPoint q = at(c.get(), 0.25);
    // The parameter is not proportional to the angle. With b = 1 and t = 0.25 the formula gives 2
    // (atan(-0.5) + atan(1)), about 0.6435, where an even spread would give pi/4. The point is
    // (2.6, 2.2), that is the centre plus 2 (0.8, 0.6).
    EXPECT_NEAR(std::atan2(q.y - 1, q.x - 1), 2 * (std::atan(-0.5) + std::atan(1.0)), 1e-12);
}

// A radius of half the point tolerance is too small to count as a circle. The arc is still created
// but flagged degenerate, and its queries then succeed with neutral values: radius, length,
// orientation and first derivative are all zero.
TEST_F(Curves, DegenerateArcBehavesAsItsCentre)
{
    const double P = GeoGetPointTolerance();
    CurvePtr c(GeoArcNew({5, 6}, 0.5 * P, 0.3, 1.0, 1));
    ASSERT_TRUE(c);
    EXPECT_EQ(static_cast<GeoArcData*>(c->data)->degenerate, 1);
    for (double t : {0.0, 0.4, 1.0})
        expectNear(at(c.get(), t), {5, 6}, 1e-9);
    // r starts at 1, and o below at 5, so a query that returned without writing its result could
    // not pass for the expected zero.
    double r = 1, len;
    ASSERT_TRUE(GeoArcGetRadius(c.get(), &r));
    EXPECT_EQ(r, 0);
    len = GeoCurveLength(c.get());
    EXPECT_EQ(len, 0);
    int o = 5;
    GeoArcGetOrientation(c.get(), &o);
    EXPECT_EQ(o, 0);
    GeoParam p{0.5, 0, 0};
    GeoPoint d[2];
    ASSERT_TRUE(GeoCurveEvaluate(c.get(), &p, 1, d));
    EXPECT_EQ(d[1].x, 0);
    EXPECT_EQ(d[1].y, 0);
}

// Start and end points of arcs are those of the general evaluation to the bit: zero and
// negative zero coordinates, trimmed ends, the complement half and full circles included.
TEST_F(Curves, ArcEndPointsAreThoseOfTheEvaluation)
{
    // The fixed seed gives the same arcs on each run with a given library, so a failing parameter
    // can be reproduced.
    std::mt19937 rng(20261219);
    std::uniform_real_distribution<double> coord(-1000, 1000), bulge(-3, 3), param(0, 1);
    const double special[] = {0.0, -0.0, 1e-300, -1e-300};
    auto check = [](const GeoCurve* c)
    {
        // Takes both ends of the range by two routes: GeoCurvePointAtParam, which may answer from
        // the stored end points, and the general evaluation with no derivatives.
        for (const GeoParam* p : {&c->start, &c->end})
        {
            GeoPoint fast{}, general[2]{};
            ASSERT_TRUE(GeoCurvePointAtParam(c, p, &fast));
            ASSERT_TRUE(GeoCurveEvaluate(c, p, 0, general));
            // The signs need their own check because 0.0 == -0.0 holds, so the equality tests
            // below would let a lost minus sign through.
            EXPECT_EQ(std::signbit(fast.x), std::signbit(general[0].x)) << p->t;
            EXPECT_EQ(std::signbit(fast.y), std::signbit(general[0].y)) << p->t;
            EXPECT_EQ(fast.x, general[0].x) << p->t;
            EXPECT_EQ(fast.y, general[0].y) << p->t;
        }
    };
    for (int i = 0; i < 400; ++i)
    {
        GeoPoint a{coord(rng), coord(rng)}, b{coord(rng), coord(rng)};
        // The remainder of i by 5 picks which coordinates become special, and i / 5 steps through
        // the four values. For i = 8 the remainder is 3 and i / 5 is 1, so a becomes (-0.0,
        // 1e-300).
        if (i % 5 == 1)
            a.x = special[size_t(i / 5) % 4];
        if (i % 5 == 2)
            b.y = special[size_t(i / 5) % 4];
        if (i % 5 == 3)
            a = {special[size_t(i / 5) % 4], special[size_t(i / 5 + 1) % 4]};
        // Each seventh arc gets a bulge of exactly zero, the straight case.
        CurvePtr arc(GeoArcFromBulge(a, b, i % 7 == 0 ? 0.0 : bulge(rng)));
        ASSERT_TRUE(arc);
        check(arc.get());
        // trimmed into the stored half and running on into the complement
        arc->start.t = i % 3 == 0 ? 0.0 : param(rng);
        // The start lies in 0 to 1 and the end at 1 or beyond, so the range is never reversed. Odd
        // i ends between 1 and 2, in the complement. The box is not refreshed after these direct
        // writes, which does no harm because check reads points alone.
        arc->end.t = i % 2 == 0 ? 1.0 : 1 + param(rng);
        check(arc.get());
    }
    CurvePtr circle(GeoCircleNew({0, 0}, 5));
    check(circle.get());
    CurvePtr atOrigin(GeoArcFromBulge({0, 0}, {-0.0, 3}, 0.5));
    check(atOrigin.get());
}

// A corner or arc made into an arc in its own record is the arc a fresh one would be, its
// user value kept; other kinds are refused untouched.
TEST_F(Curves, ArcSetInPlaceIsTheFreshArc)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(-50, 50), bulge(-2, 2);
    for (int i = 0; i < 200; ++i)
    {
        const GeoPoint p1{coord(rng), coord(rng)}, p2{coord(rng), coord(rng)};
        const double b = i % 9 == 0 ? 0.0 : bulge(rng);
        CurvePtr fresh(GeoArcFromBulge(p1, p2, b));
        // Odd i converts a corner and even i an existing arc, the two kinds the call accepts here.
        CurvePtr kept(i % 2 ? GeoCornerNew({coord(rng), coord(rng)}, {1, 0}, {0, 1})
                            : GeoArcFromBulge({1, 2}, {3, 4}, 0.5));
        ASSERT_TRUE(fresh && kept);
        // Set before the conversion to a value a new curve would not have, so that a rebuilt
        // record would show up as a lost 17.
        kept->user = 17;
        ASSERT_TRUE(GeoCurveSetArcFromBulge(kept.get(), p1, p2, b));
        EXPECT_EQ(kept->type, GEO_ARC);
        EXPECT_EQ(kept->user, 17);
        // Fetched after the conversion, so the comparison reads the data block the curve holds
        // now, even if the old one was replaced.
        const auto* x = static_cast<const GeoArcData*>(kept->data);
        const auto* y = static_cast<const GeoArcData*>(fresh->data);
        // The fields are compared exactly, without a tolerance: converting in place must go
        // through the same arithmetic as building afresh, in the box and the range too.
        EXPECT_EQ(x->p1.x, y->p1.x);
        EXPECT_EQ(x->p1.y, y->p1.y);
        EXPECT_EQ(x->p2.x, y->p2.x);
        EXPECT_EQ(x->p2.y, y->p2.y);
        EXPECT_EQ(x->bulge, y->bulge);
        EXPECT_EQ(x->degenerate, y->degenerate);
        EXPECT_EQ(kept->box.xmin, fresh->box.xmin);
        EXPECT_EQ(kept->box.ymin, fresh->box.ymin);
        EXPECT_EQ(kept->box.xmax, fresh->box.xmax);
        EXPECT_EQ(kept->box.ymax, fresh->box.ymax);
        EXPECT_EQ(kept->start.t, fresh->start.t);
        EXPECT_EQ(kept->start.index, fresh->start.index);
        EXPECT_EQ(kept->end.t, fresh->end.t);
        EXPECT_EQ(kept->end.index, fresh->end.index);
    }
    CurvePtr line(GeoLineNew({0, 0}, {1, 1}));
    EXPECT_FALSE(GeoCurveSetArcFromBulge(line.get(), {0, 0}, {2, 0}, 0.5));
    EXPECT_EQ(line->type, GEO_LINE);
    // A null curve is an accepted argument and is answered with false.
    EXPECT_FALSE(GeoCurveSetArcFromBulge(nullptr, {0, 0}, {2, 0}, 0.5));
}

TEST_F(Curves, ArcThroughThreePointsAndBulgeRules)
{
    CurvePtr c(GeoArc3Points({0, 0}, {1, 1}, {2, 0}));
    // The bulge is the tangent of a quarter of the sweep, negative when clockwise. From (0,0) over
    // (1,1) to (2,0) is a clockwise half turn, so it is -tan(pi/4) = -1.
    EXPECT_DOUBLE_EQ(static_cast<GeoArcData*>(c->data)->bulge, -1);
    GeoPoint centre;
    ASSERT_TRUE(GeoArcGetCentre(c.get(), &centre));
    expectNear(centre, {1, 0});
    expectNear(at(c.get(), 0.5), {1, 1});
    // a half circle's centre is the chord midpoint and its middle lies on the circle
    const GeoBulgeSegment half{0, 0, 1, 2, 0};
    expectNear(GeoBulgeCentre(&half), {1, 0});
    GeoPoint m;
    GeoBulgePoint(&half, 0.5, &m, nullptr);
    EXPECT_NEAR(GeoPointDistance(m, {1, 0}), 1, 1e-15);
    // a bulge of 1e-13 with T = 1e-12 is straight
    const GeoBulgeSegment flat{0, 0, 1e-13, 3, 4};
    // A radius of -1 marks a straight segment, so callers must test for it before using the value
    // as a length. The length below is then the chord's: 3 and 4 give 5.
    EXPECT_EQ(GeoBulgeRadius(&flat), -1);
    EXPECT_DOUBLE_EQ(GeoBulgeLength(&flat), 5);
    double params[2];
    EXPECT_EQ(GeoBulgeExtremes(&flat, 0, params), 0);
}

TEST_F(Curves, BulgeProjectionAndSubSegments)
{
    // A quarter turn has the bulge tan(pi/8), as the sweep pi/2 is divided by four.
    const GeoBulgeSegment arc{1, 0, std::tan(pi / 8), 0, 1}; // quarter circle, ccw
    double t;
    GeoPoint foot;
    // The centre is equally far from each point of the arc, so there is no unique foot. The call
    // returns false but still sets t to the middle, 0.5.
    EXPECT_FALSE(GeoBulgeProject(&arc, {0, 0}, &t, &foot));
    EXPECT_EQ(t, 0.5);
    // The point lies at angle 0.3 and radius 2, so its foot on the unit arc is found by moving
    // along the same ray to radius 1.
    ASSERT_TRUE(GeoBulgeProject(&arc, {2 * std::cos(0.3), 2 * std::sin(0.3)}, &t, &foot));
    expectNear(foot, {std::cos(0.3), std::sin(0.3)}, 1e-12);
    EXPECT_NEAR(t, GeoArcParamAtAngle(0.3, arc.bulge), 1e-12);
    // a sub-segment maps its own parameters back onto the segment
    const GeoBulgeSegment sub = GeoBulgeSubSegment(&arc, 0.2, 0.7);
    for (double s : {0.0, 0.3, 1.0})
    {
        GeoPoint a, b;
        GeoBulgePoint(&sub, s, &a, nullptr);
        // The parameter s of the piece cannot be carried over linearly, since equal steps in t are
        // not equal angles. GeoArcParamBetween makes the conversion: s = 0 gives 0.2 and s = 1
        // gives 0.7, with the values between bent accordingly.
        GeoBulgePoint(&arc, GeoArcParamBetween(arc.bulge, s, 0.2, 0.7), &b, nullptr);
        expectNear(a, b, 1e-12);
    }
    double buf[27];
    const GeoBulgeSegment b05{0, 0, 0.5, 1, 0}, b2{0, 0, 2, 1, 0};
    // Quadratic pieces that share their ends need 2k + 1 points. A bulge of 0.5 sweeps about 106
    // degrees and takes one piece, hence 3. A bulge of 2 sweeps about 254 degrees and takes two,
    // hence 5.
    EXPECT_EQ(GeoBulgeToBezier(&b05, false, buf), 3);
    EXPECT_EQ(GeoBulgeToBezier(&b2, false, buf), 5);
    EXPECT_EQ(GeoBulgeToBezier(&b05, true, buf), 9);
}

TEST_F(Curves, ArcsAsRationalQuadratics)
{
    // a spline with knots 0,0,0,1,1,1 and weights 1, cos 45, 1 lies on the quarter circle
    CurvePtr s(GeoSplineNewEmpty(3, 3, 2));
    auto* d = static_cast<GeoSplineData*>(s->data);
    const double w = std::sqrt(0.5);
    // Control points are stored as x w, y w, w, so the corner (1,1) with weight w is written as w,
    // w, w. At t = 0.5 the sums are 0.6036 over 0.8536, which is 0.7071 in both coordinates, a
    // point on the circle.
    const double pts[] = {1, 0, 1, w, w, w, 0, 1, 1};
    std::copy(pts, pts + 9, d->points);
    // The points were copied straight into the data, so the stored box has to be brought up to
    // date by hand.
    GeoCurveUpdateBox(s.get());
    for (double t : {0.0, 0.1, 0.5, 0.77, 1.0})
        EXPECT_NEAR(GeoVectorLength(at(s.get(), t)), 1, 1e-14);
    EXPECT_NEAR(GeoCurveLength(s.get()), pi / 2, 1e-3);
    // bulge segment and its rational form agree at every parameter
    const GeoBulgeSegment arc{3, 1, -0.7, -2, 4};
    double cp[9];
    GeoBulgeToRational(&arc, cp);
    for (double t : {0.1, 0.5, 0.9})
    {
        GeoPoint p, q[3];
        GeoBulgePoint(&arc, t, &p, nullptr);
        // Second-order evaluation fills three entries: the point and two derivatives. Just the
        // point, q[0], is compared.
        ASSERT_TRUE(GeoBulgeEvaluate(&arc, t, 2, q));
        expectNear(p, q[0], 1e-12);
    }
}

// A whole ellipse is held as a conic with the range 0 to 2, and its span indices run from 2 to 8.
TEST_F(Curves, EllipseAndConicQueries)
{
    CurvePtr e(GeoEllipseNew({1, 2}, 3, 1, pi / 6));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, GEO_CONIC);
    EXPECT_EQ(e->start.index, 2);
    EXPECT_EQ(e->end.index, 8);
    EXPECT_EQ(e->end.t, 2);
    GeoPoint c;
    double axes[3];
    ASSERT_TRUE(GeoConicGetEllipse(e.get(), &c, axes));
    expectNear(c, {1, 2}, 1e-12);
    // Compared as larger and smaller, so the test does not depend on which of the two semi-axes is
    // reported first.
    EXPECT_NEAR(std::max(axes[0], axes[1]), 3, 1e-12);
    EXPECT_NEAR(std::min(axes[0], axes[1]), 1, 1e-12);
    // Parameter 0 is the end of the first axis: 3 along 30 degrees from (1,2), about (3.598, 3.5).
    expectNear(at(e.get(), 0), {1 + 3 * std::cos(pi / 6), 2 + 3 * std::sin(pi / 6)}, 1e-12);
    EXPECT_TRUE(GeoCurveIsClosed(e.get()));
}

// A circle stored as a conic has no axis of its own; the angle it was built with is where its
// parameter starts, and reading it back must give that angle, or arcs measured from it move.
TEST_F(Curves, CircularConicGivesBackTheAngleItWasBuiltWith)
{
    // The tiny 2.5e-7 is still far above the 1e-9 allowed below, so an angle that was rounded to
    // zero would be noticed.
    for (double angle : {0.0, 0.3, 1.0, 2.0, 3.0, -1.0, 2.5e-7})
    {
        CurvePtr e(GeoEllipseNew({100, 50}, 4, 4, angle));
        GeoPoint c;
        double axes[3];
        ASSERT_TRUE(GeoConicGetEllipse(e.get(), &c, axes));
        // Angles are compared modulo a full turn: 3.0 may come back as 3.0 - 2 pi, and remainder
        // reduces that difference to zero.
        EXPECT_NEAR(std::remainder(axes[2] - angle, 2 * pi), 0, 1e-9) << angle;
        expectNear(at(e.get(), 0), {100 + 4 * std::cos(angle), 50 + 4 * std::sin(angle)}, 1e-9);
    }
}

// A circle scaled by 2 in x alone is no longer circular, so the curve changes its type in place
// and a caller must not keep the old data pointer. The unit circle becomes x*x/4 + y*y = 1, which
// the point at 0.5 has to satisfy.
TEST_F(Curves, NonConformalTransformTurnsArcIntoConic)
{
    CurvePtr c(GeoArcNew({0, 0}, 1, 0, pi / 2, 1));
    GeoMatrix m;
    GeoMatrixScaleAbout({0, 0}, 2, 1, &m);
    ASSERT_TRUE(GeoCurveTransform(c.get(), &m));
    EXPECT_EQ(c->type, GEO_CONIC);
    const GeoPoint p = at(c.get(), 0.5);
    EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y, 1, 1e-12);
    CurvePtr a(GeoArcNew({0, 0}, 1, 0, pi / 2, 1));
    // The matrix is written in two rows of three and negates x. A mirror keeps circles circular,
    // so the arc stays an arc, but its direction of travel turns round and the bulge changes sign.
    // The end (0,1) lies on the mirror line and does not move.
    const GeoMatrix mirror{-1, 0, 0, 0, 1, 0};
    ASSERT_TRUE(GeoCurveTransform(a.get(), &mirror));
    EXPECT_EQ(a->type, GEO_ARC);
    EXPECT_LT(static_cast<GeoArcData*>(a->data)->bulge, 0);
    expectNear(at(a.get(), 1), {0, 1});
}

// Closedness follows from the current range as well as the shape. A line whose range has shrunk to
// one parameter counts as closed, a circle cut off at 1.9999 does not, and a polyline needs its
// ends to meet within the point tolerance.
TEST_F(Curves, ClosednessRules)
{
    CurvePtr l(GeoLineNew({0, 0}, {1, 0}));
    l->end.t = l->start.t;
    EXPECT_TRUE(GeoCurveIsClosed(l.get()));
    CurvePtr a(GeoCircleNew({0, 0}, 1));
    GeoCurveSetEndT(a.get(), 1.9999);
    EXPECT_FALSE(GeoCurveIsClosed(a.get()));
    const double P = GeoGetPointTolerance();
    const GeoPoint pts[] = {{0, 0}, {1, 0}, {1, 1}, {0.5 * P, 0}};
    CurvePtr p(GeoPolylineFromVertices(pts, 4));
    EXPECT_TRUE(GeoCurveIsClosed(p.get()));
}

TEST_F(Curves, PolylineBuildingAndPieces)
{
    CurvePtr p(GeoPolylineNew({0, 0}));
    GeoPolylineLineTo(p.get(), {1, 0});
    GeoPolylineLineTo(p.get(), {1, 0}); // the same point twice: a zero-length segment
    // Repeated points are kept, not merged: three vertices make two segments, so the range ends at
    // 2. The arc added below brings it to 3, and removing the last vertex takes it back.
    EXPECT_EQ(GeoPolylineGetCount(p.get()), 3);
    EXPECT_EQ(p->end.t, 2);
    GeoPolylineArcTo(p.get(), {2, 1}, {3, 0});
    EXPECT_EQ(p->end.t, 3);
    EXPECT_TRUE(GeoPolylineRemoveLast(p.get()));
    EXPECT_EQ(p->end.t, 2);

    // growing a full block of capacity 10 by one vertex gives capacity 21
    CurvePtr g(GeoPolylineNew({0, 0}));
    // The starting point and nine more fill the ten places, so the next call is the one that has
    // to grow the block.
    for (int i = 1; i < 10; ++i)
        GeoPolylineLineTo(g.get(), {double(i), 0});
    auto* d = static_cast<GeoPolylineData*>(g->data);
    EXPECT_EQ(d->capacity, 10);
    GeoPolylineLineTo(g.get(), {10, 0});
    // d was fetched before the growth and is read again here, so the data record has to stay in
    // place while its vertex block is enlarged.
    EXPECT_EQ(d->capacity, 21);

    const GeoPoint pts[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    CurvePtr q(GeoPolylineFromVertices(pts, 4));
    // The whole part of t names the segment and the rest the position in it. The range 0.25 to 2.5
    // therefore cuts segment 0 at a quarter and segment 2 at its middle, leaving three pieces of
    // 0.75, 1 and 0.5.
    const GeoParam s{0.25, 0, 0}, e{2.5, 2, 0};
    GeoCurveSetRange(q.get(), &s, &e);
    GeoList* pieces = GeoPolylineExplode(q.get(), nullptr);
    ASSERT_EQ(GeoListCount(pieces), 3);
    auto* first = static_cast<GeoCurve*>(GeoListFirstData(pieces));
    auto* last = static_cast<GeoCurve*>(GeoNodeData(GeoListLast(pieces)));
    EXPECT_DOUBLE_EQ(first->start.t, 0.25);
    EXPECT_DOUBLE_EQ(first->end.t, 1);
    EXPECT_DOUBLE_EQ(last->start.t, 0);
    EXPECT_DOUBLE_EQ(last->end.t, 0.5);
    EXPECT_EQ(last->end.index, 1);
    // The list owns the exploded curves, so they are freed along with it. The source polyline is
    // separate and is still measured below: 0.75 + 1 + 0.5 = 2.25.
    GeoListFree(pieces, [](void* c) { GeoCurveFree(static_cast<GeoCurve*>(c)); });
    EXPECT_DOUBLE_EQ(GeoCurveLength(q.get()), 2.25);
}

TEST_F(Curves, LengthBetweenIsSymmetric)
{
    CurvePtr c(GeoCircleNew({0, 0}, 2));
    const GeoParam a{0.3, 0, 0}, b{1.6, 1, 0};
    const double fwd = GeoCurveLengthBetween(c.get(), &a, &b);
    EXPECT_DOUBLE_EQ(fwd, GeoCurveLengthBetween(c.get(), &b, &a));
    // compare with the angles of the two points
    const GeoPoint pa = at(c.get(), 0.3), pb = at(c.get(), 1.6);
    double angle = std::atan2(pb.y, pb.x) - std::atan2(pa.y, pa.x);
    // The second point is below the x axis, where atan2 answers with a negative angle. Adding a
    // full turn gives the counterclockwise angle from the first point, and the radius 2 turns it
    // into a length.
    if (angle < 0)
        angle += 2 * pi;
    EXPECT_NEAR(fwd, 2 * angle, 1e-12);
}

TEST_F(Curves, LocateAndFindNear)
{
    CurvePtr c(GeoCircleNew({0, 0}, 1));
    GeoParam p;
    GeoPoint foot;
    // The nearest point to (0,-3) is the bottom of the unit circle, in the middle of the
    // complement half, so t is 1.5.
    ASSERT_TRUE(GeoCurveLocatePoint(c.get(), {0, -3}, &p, &foot));
    expectNear(foot, {0, -1});
    EXPECT_NEAR(p.t, 1.5, 1e-12);
    double dist;
    ASSERT_TRUE(GeoCurveFindPointNear(c.get(), {0, -1.05}, 0.1, &p, &dist));
    EXPECT_NEAR(dist, 0.05, 1e-12);
    // The distance is 0.5, beyond the search radius of 0.1, so nothing is found. The earlier point
    // at 0.05 was within it.
    EXPECT_FALSE(GeoCurveFindPointNear(c.get(), {0, -1.5}, 0.1, &p, &dist));

    const GeoPoint q[] = {{0, 0}, {1, 2}, {3, 3}, {4, 1}};
    CurvePtr s(GeoSplineInterpolatePoints(q, 4));
    ASSERT_TRUE(s);
    const GeoPoint target = at(s.get(), 1.3);
    ASSERT_TRUE(GeoCurveLocatePoint(s.get(), target, &p, &foot));
    EXPECT_NEAR(p.t, 1.3, 1e-7);
    // The point is moved 0.001 off the curve, so the true distance can be no more than that. The
    // limit of 0.0011 leaves a little room for the search.
    ASSERT_TRUE(GeoCurveFindPointNear(s.get(), {target.x + 1e-3, target.y}, 0.01, &p, &dist));
    EXPECT_LT(dist, 1.1e-3);
}

TEST_F(Curves, SamplingArcsFollowsThePieceCount)
{
    // a half circle of radius 10 at tolerance 0.01: s = sqrt(0.0005), n = 71 pieces
    const GeoBulgeSegment half{10, 0, 1, -10, 0};
    EXPECT_EQ(GeoBulgeSampleCount(&half, 0.01), 71);
    CurvePtr c(GeoArcFromBulge({10, 0}, {-10, 0}, 1));
    std::vector<GeoPoint> pts(200);
    std::vector<GeoParam> params(200);
    int count = 0;
    GeoParam cursor;
    ASSERT_TRUE(
        GeoCurveSamplePoints(c.get(), nullptr, &cursor, 0.01, false, pts.data(), params.data(), 200, &count));
    // Points outnumber pieces by one: 71 pieces have 72 ends.
    EXPECT_EQ(count, 72);
    double worst = 0;
    for (int i = 0; i + 1 < count; ++i)
    {
        const GeoPoint m = GeoPointMid(pts[i], pts[i + 1]);
        // The arc is centred on the origin, so the radius minus the chord midpoint's distance from
        // it is the largest gap between chord and arc.
        worst = std::max(worst, 10 - GeoVectorLength(m));
        expectNear(pts[i], at(c.get(), params[i].t), 1e-9);
    }
    EXPECT_LE(worst, 0.01);
    // the first formula: a shallow arc, d/2 >= w |b|
    const GeoBulgeSegment shallow{0, 0, 0.001, 1, 0};
    const double theta = 4 * std::atan(0.001);
    // Theta is about 0.004, and the root of 0.004 / 0.02 is about 0.45. Adding 1 and rounding down
    // gives one piece, so a chord alone is close enough for so shallow an arc.
    EXPECT_EQ(GeoBulgeSampleCount(&shallow, 0.01),
              int(std::floor(std::sqrt(1 * theta * (1 + 1e-6) / (2 * 0.01)) + 1)));
}

TEST_F(Curves, SamplingEdgeCases)
{
    // a straight polyline segment gives only its end points
    const GeoPoint pts[] = {{0, 0}, {5, 0}};
    CurvePtr p(GeoPolylineFromVertices(pts, 2));
    GeoPoint out[16];
    int count = 0;
    GeoParam cursor;
    ASSERT_TRUE(GeoCurveSamplePoints(p.get(), nullptr, &cursor, 0.001, false, out, nullptr, 16, &count));
    EXPECT_EQ(count, 2);
    // a full circle from 0.5 to 1.5 passes through the point at parameter 1
    CurvePtr c(GeoCircleNew({0, 0}, 1));
    const GeoParam s{0.5, 0, 0}, e{1.5, 1, 0};
    GeoCurveSetRange(c.get(), &s, &e);
    GeoPoint many[400];
    GeoParam params[400];
    count = 0;
    ASSERT_TRUE(GeoCurveSamplePoints(c.get(), nullptr, &cursor, 0.001, false, many, params, 400, &count));
    bool passes = false;
    for (int i = 0; i < count; ++i)
        passes = passes || (std::fabs(many[i].x + 1) < 1e-12 && std::fabs(many[i].y) < 1e-12);
    // The point (-1,0) is where the stored half and its complement join. It must be hit exactly,
    // not merely straddled by two samples.
    EXPECT_TRUE(passes);
    expectNear(many[0], at(c.get(), 0.5));
    expectNear(many[count - 1], at(c.get(), 1.5));
    // backwards the same points come in reverse order
    GeoPoint back[400];
    int bcount = 0;
    ASSERT_TRUE(GeoCurveSamplePoints(c.get(), nullptr, &cursor, 0.001, true, back, nullptr, 400, &bcount));
    ASSERT_EQ(bcount, count);
    expectNear(back[0], many[count - 1]);
    expectNear(back[count - 1], many[0]);
    // a full array stops with the parameter of the last stored point
    count = 0;
    // With room for three points the call returns false but keeps what it has stored, so false
    // here means unfinished and the partial output can be used.
    EXPECT_FALSE(GeoCurveSamplePoints(c.get(), nullptr, &cursor, 0.001, false, many, params, 3, &count));
    EXPECT_EQ(count, 3);
    EXPECT_DOUBLE_EQ(cursor.t, params[2].t);
    // continuing from the cursor completes the rest
    count = 0;
    // The same cursor serves as start and as output, which lets a caller drain a curve through a
    // small buffer. With count back at zero the arrays are filled from the front again, so the
    // earlier points must have been consumed first.
    ASSERT_TRUE(GeoCurveSamplePoints(c.get(), &cursor, &cursor, 0.001, false, many, params, 400, &count));
    expectNear(many[count - 1], at(c.get(), 1.5));
}

TEST_F(Curves, SamplingSplinesStaysWithinTolerance)
{
    const GeoPoint q[] = {{0, 0}, {10, 20}, {30, 30}, {40, 10}, {60, 0}};
    CurvePtr s(GeoSplineInterpolatePoints(q, 5));
    ASSERT_TRUE(s);
    std::vector<GeoPoint> pts(5000);
    std::vector<GeoParam> params(5000);
    int count = 0;
    GeoParam cursor;
    ASSERT_TRUE(GeoCurveSamplePoints(s.get(), nullptr, &cursor, 0.01, false, pts.data(), params.data(), 5000,
                                     &count));
    // Guards the loop below, which would prove little over a handful of points.
    ASSERT_GT(count, 10);
    for (int i = 0; i + 1 < count; ++i)
    {
        // the curve at the middle parameter stays close to the chord
        GeoParam mid{(params[i].t + params[i + 1].t) / 2, params[i].index, 0};
        GeoPoint m;
        ASSERT_TRUE(GeoCurvePointAtParam(s.get(), &mid, &m));
        GeoPoint foot;
        GeoPointProjectOnSegment(m, pts[i], pts[i + 1], &foot);
        // Measured to the nearest point of the chord, because the curve at the middle parameter
        // need not face the chord's midpoint. The limit is a tenth above the requested 0.01.
        EXPECT_LE(GeoPointDistance(m, foot), 0.011);
    }
    expectNear(pts[count - 1], {60, 0}, 1e-9);
}

TEST_F(Curves, InterpolationKnotsAndEnds)
{
    // two points, automatic ends: the straight cubic with control points at thirds
    const GeoPoint two[] = {{0, 0}, {3, 3}};
    CurvePtr line(GeoSplineInterpolatePoints(two, 2));
    ASSERT_TRUE(line);
    auto* d = static_cast<GeoSplineData*>(line->data);
    ASSERT_EQ(d->n, 4);
    for (int i = 0; i < 4; ++i)
    {
        // Control points take three doubles, x, y and weight, hence the stride of 3. From (0,0) to
        // (3,3) the thirds are (1,1) and (2,2), so both coordinates equal i.
        EXPECT_NEAR(d->points[3 * i], i, 1e-12);
        EXPECT_NEAR(d->points[3 * i + 1], i, 1e-12);
    }
    // three collinear equally spaced points with chord length: knots 0,0,0,0,1,2,2,2,2
    const GeoPoint three[] = {{0, 0}, {1, 0}, {2, 0}};
    CurvePtr c3(GeoSplineInterpolateFlags(three, 3, 3));
    ASSERT_TRUE(c3);
    const double expect[] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
    d = static_cast<GeoSplineData*>(c3->data);
    for (int i = 0; i < 9; ++i)
        EXPECT_DOUBLE_EQ(d->knots[i], expect[i]);
    // the curve passes through every data point at its knot
    const GeoPoint q[] = {{0, 0}, {1, 2}, {3, 3}, {4, 1}, {6, 0}};
    // The cubic's first knot is repeated four times, so knots[3] belongs to the first data point
    // and knots[3 + j] to point j.
    for (int type : {0, 1, 2, 3})
    {
        CurvePtr s(GeoSplineInterpolateFlags(q, 5, type));
        ASSERT_TRUE(s) << type;
        d = static_cast<GeoSplineData*>(s->data);
        for (int j = 0; j < 5; ++j)
            expectNear(at(s.get(), d->knots[3 + j]), q[j], 1e-9);
    }
    // repeated points fail with measured parameters, not with uniform ones
    const GeoPoint rep[] = {{0, 0}, {1, 1}, {1, 1}, {2, 0}};
    // Types 0 and 3 take their knot steps from the distance between points, and a repeated point
    // makes one step zero. Type 2 spaces the knots evenly and does not look at distances.
    EXPECT_EQ(GeoSplineInterpolateFlags(rep, 4, 0), nullptr);
    EXPECT_EQ(GeoSplineInterpolateFlags(rep, 4, 3), nullptr);
    CurvePtr uni(GeoSplineInterpolateFlags(rep, 4, 2));
    EXPECT_TRUE(uni);
    // A knot type outside the known range gives null and is not replaced by a default.
    EXPECT_EQ(GeoSplineInterpolateFlags(q, 5, 7), nullptr);
    // a given end derivative is honoured
    const GeoPoint st{10, 0};
    CurvePtr ds(GeoSplineInterpolate(q, 5, 0, &st, 1, nullptr, 0));
    GeoPoint tan;
    ASSERT_TRUE(GeoCurveStartTangent(ds.get(), &tan));
    // Direction and size both count: the tangent comes back as (10,0), not normalised to length 1.
    expectNear(tan, st, 1e-9);
}

TEST_F(Curves, ClosedInterpolationJoinsSmoothly)
{
    const GeoPoint q[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    CurvePtr s(GeoSplineInterpolateClosed(q, 4, 0));
    ASSERT_TRUE(s);
    expectNear(at(s.get(), s->start.t), q[0], 1e-9);
    expectNear(at(s.get(), s->end.t), q[0], 1e-9);
    auto* d = static_cast<GeoSplineData*>(s->data);
    for (int j = 1; j < 4; ++j)
        expectNear(at(s.get(), d->knots[3 + j]), q[j], 1e-9);
    GeoPoint t0, t1;
    ASSERT_TRUE(GeoCurveStartTangent(s.get(), &t0));
    ASSERT_TRUE(GeoCurveEndTangent(s.get(), &t1));
    // The tangents are compared as full vectors, so the seam has to match in speed as well as in
    // direction.
    expectNear(t0, t1, 1e-9);
    EXPECT_TRUE(GeoCurveIsClosed(s.get()));
    const GeoPoint repeated[] = {{0, 0}, {4, 0}, {4, 3}, {0, 0}};
    // The closing segment is added by the interpolation itself, so callers must not repeat the
    // first point at the end. Doing so creates a step of zero length, which is refused for this
    // knot type.
    EXPECT_EQ(GeoSplineInterpolateClosed(repeated, 4, 0), nullptr);
}

TEST_F(Curves, ClosedInterpolationPassesThroughEveryPointForEachKnotType)
{
    const GeoPoint q[] = {{0, 0}, {4, 0}, {5, 3}, {1, 4}, {-1, 2}};
    for (int type = 0; type <= 3; ++type)
    {
        SCOPED_TRACE(type);
        CurvePtr s(GeoSplineInterpolateClosed(q, 5, type));
        ASSERT_TRUE(s);
        auto* d = static_cast<GeoSplineData*>(s->data);
        for (int j = 0; j < 5; ++j)
            expectNear(at(s.get(), d->knots[3 + j]), q[j], 1e-9);
        expectNear(at(s.get(), s->end.t), q[0], 1e-9);
        GeoPoint t0, t1;
        ASSERT_TRUE(GeoCurveStartTangent(s.get(), &t0));
        ASSERT_TRUE(GeoCurveEndTangent(s.get(), &t1));
        expectNear(t0, t1, 1e-9);
    }
}

TEST_F(Curves, OffsetSplineOnCircleHasItsCuspEverywhere)
{
    CurvePtr s(GeoSplineNewEmpty(3, 3, 2));
    auto* d = static_cast<GeoSplineData*>(s->data);
    const double w = std::sqrt(0.5);
    const double pts[] = {1, 0, 1, w, w, w, 0, 1, 1};
    std::copy(pts, pts + 9, d->points);
    // An offset of -1 moves the unit circle inwards by its own radius, so the whole curve
    // collapses onto the centre. Its derivative vanishes and there is no curvature to return.
    d->offset = -1;
    GeoParam p{0.5, 2, 0};
    double k;
    EXPECT_FALSE(GeoCurveCurvatureAtParam(s.get(), &p, &k));
    d->offset = 1; // to the right of a ccw arc: radius 2
    ASSERT_TRUE(GeoCurveCurvatureAtParam(s.get(), &p, &k));
    EXPECT_NEAR(k, 0.5, 1e-12);
    EXPECT_NEAR(GeoVectorLength(at(s.get(), 0.3)), 2, 1e-12);
    // The offset was changed directly in the data, so the box has to be recomputed before it shows
    // the radius 2.
    GeoCurveUpdateBox(s.get());
    EXPECT_NEAR(s->box.xmax, 2, 1e-12);
    // cusps of a spline whose curvature changes: an S-shaped cubic
    CurvePtr c(GeoSplineNewEmpty(4, 4, 2));
    d = static_cast<GeoSplineData*>(c->data);
    const double sp[] = {0, 0, 1, 1, 1, 1, 2, -1, 1, 3, 0, 1};
    std::copy(sp, sp + 12, d->points);
    double cusps[8];
    // A cusp of the offset curve lies where 1 + offset * curvature is zero. With the offset 0.5
    // that means a curvature of -2 on the spline itself.
    const int n = GeoSplineOffsetCusps(d, 0.5, 0, 1, cusps, 8);
    for (int i = 0; i < n; ++i)
    {
        GeoParam q{cusps[i], 3, 0};
        GeoPoint der[3];
        // Clears the offset so that the derivatives are those of the base spline, whose curvature
        // the condition is about.
        d->offset = 0;
        ASSERT_TRUE(GeoSplineEvaluate(d, &q, 2, der));
        // Signed curvature from the first two derivatives: their cross product over the cube of
        // the speed.
        const double kk = (der[1].x * der[2].y - der[1].y * der[2].x) / std::pow(GeoVectorLength(der[1]), 3);
        EXPECT_NEAR(1 + 0.5 * kk, 0, 1e-6);
    }
}

TEST_F(Curves, SplineWithZeroWeightKeepsItsBox)
{
    CurvePtr s(GeoSplineNewEmpty(3, 3, 2));
    auto* d = static_cast<GeoSplineData*>(s->data);
    const double pts[] = {0, 0, 1, 1, 1, 1, 2, 0, 1};
    std::copy(pts, pts + 9, d->points);
    ASSERT_TRUE(GeoCurveUpdateBox(s.get()));
    const GeoBox before = s->box;
    // Index 5 is the weight of the middle control point. With it at zero the update fails and must
    // leave the previous box standing, not a half-computed one.
    d->points[5] = 0;
    EXPECT_FALSE(GeoCurveUpdateBox(s.get()));
    EXPECT_EQ(s->box.xmax, before.xmax);
    EXPECT_EQ(s->box.ymax, before.ymax);
}

// The start point is followed through the steps: (3,0) turns to (0,3) and moves to (1,4). The
// scaling is centred on that point, so it stays put while the radius goes from 2 to 4. The mirror
// then reverses the orientation.
TEST_F(Curves, TransformsKeepGeometry)
{
    CurvePtr c(GeoArcNew({1, 0}, 2, 0, pi / 2, 1));
    GeoCurveRotate(c.get(), {0, 0}, pi / 2);
    expectNear(at(c.get(), 0), {0, 3});
    GeoCurveTranslate(c.get(), {1, 1});
    expectNear(at(c.get(), 0), {1, 4});
    GeoCurveScale(c.get(), {1, 4}, 2);
    double r;
    GeoArcGetRadius(c.get(), &r);
    EXPECT_NEAR(r, 4, 1e-12);
    GeoCurveMirrorLine(c.get(), 0, 0, 0, 1);
    int o;
    GeoArcGetOrientation(c.get(), &o);
    EXPECT_EQ(o, -1);
    // a spline with an offset refuses a non-conformal matrix and stays unchanged
    CurvePtr s(GeoSplineNewEmpty(3, 3, 2));
    static_cast<GeoSplineData*>(s->data)->offset = 0.5;
    GeoMatrix m;
    GeoMatrixScaleAbout({0, 0}, 2, 1, &m);
    // Unequal scaling would stretch the offset distance differently in different directions, which
    // a single offset value cannot express. The call answers null and must not have touched the
    // data by then.
    EXPECT_EQ(GeoCurveTransform(s.get(), &m), nullptr);
    EXPECT_EQ(static_cast<GeoSplineData*>(s->data)->offset, 0.5);
}

TEST_F(Curves, ConversionsToSplineForm)
{
    // polyline (0,0) (1,0) (1,1) with bulges 0, 0.5: 5 control points, knots 0,0,0,1,1,2,2,2
    const GeoPoint pts[] = {{0, 0}, {1, 0}, {1, 1}};
    GeoPolylineData* d = GeoPolylineDataFromArray(pts, 3);
    // A vertex carries the bulge of the segment that leaves it, so vertex 1 bends the second side.
    d->vertices[1].bulge = 0.5;
    double* P = nullptr;
    double* U = nullptr;
    int n = 0;
    ASSERT_TRUE(GeoPolylineToSplineData(d, &P, &n, &U));
    EXPECT_EQ(n, 5);
    const double k1[] = {0, 0, 0, 1, 1, 2, 2, 2};
    for (int i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(U[i], k1[i]);
    // The conversion allocates both arrays for the caller, so they are released before the same
    // pointers are filled again.
    GeoFree(P);
    GeoFree(U);
    d->vertices[1].bulge = 1;
    ASSERT_TRUE(GeoPolylineToSplineData(d, &P, &n, &U));
    // A half circle is split into two quadratics, so with the straight side there are three pieces
    // and 2 * 3 + 1 = 7 points. The new joint shows up as the double knot at 1.5, halfway along
    // the segment.
    EXPECT_EQ(n, 7);
    const double k2[] = {0, 0, 0, 1, 1, 1.5, 1.5, 2, 2, 2};
    for (int i = 0; i < 10; ++i)
        EXPECT_DOUBLE_EQ(U[i], k2[i]);
    GeoFree(P);
    GeoFree(U);
    GeoPolylineDataFree(d);
}

// Compares representations, because == calls 0.0 and -0.0 equal and a NaN unequal to itself. The
// tests below need the opposite in both cases.
bool sameBits(double a, double b)
{
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A line's box, as GeoCurveUpdateBox gives it and as a fresh line has it, is the one
// GeoLineRangeBox grows from its end points (the offset chains fill boxes with the latter),
// bit for bit: ties of signed zeros keep the first end, unordered ends are passed over.
TEST_F(Curves, LineBoxIsTheRangeBox)
{
    struct Case
    {
        GeoPoint a, b;
        double t0, t1;
    } cases[] = {
        {{1, 2}, {5, -3}, 0, 1},
        {{5, -3}, {1, 2}, 0, 1},
        {{0.0, -0.0}, {-0.0, 0.0}, 0, 1},
        {{-0.0, 0.0}, {0.0, -0.0}, 0, 1},
        {{3, 3}, {3, 3}, 0, 1},
        {{kNaN, 1}, {2, kNaN}, 0, 1},
        {{1, kNaN}, {kNaN, 2}, 0, 1},
        {{-kInf, 0}, {kInf, 1}, 0, 1},
        {{1, 2}, {5, -3}, 0.25, 0.75},
        {{-4, 0}, {4, -0.0}, 0.5, 0.5},
        {{1, 2}, {5, -3}, 0.75, 0.25},
        // ends of zeros of either sign: -0 at t = 0, +0 at t = -0
        {{-0.0, -0.0}, {-1, -1}, 0, -0.0},
    };
    for (const Case& c : cases)
    {
        CurvePtr line(GeoLineNew(c.a, c.b));
        ASSERT_TRUE(line);
        EXPECT_EQ(line->start.t, 0);
        EXPECT_EQ(line->start.index, 1);
        EXPECT_EQ(line->end.t, 1);
        EXPECT_EQ(line->end.index, 2);
        EXPECT_EQ(line->user, 0);
        const auto* l = static_cast<const GeoLineData*>(line->data);
        const GeoBox fresh = GeoLineRangeBox(l, 0, 1);
        EXPECT_TRUE(sameBits(line->box.xmin, fresh.xmin) && sameBits(line->box.ymin, fresh.ymin) &&
                    sameBits(line->box.xmax, fresh.xmax) && sameBits(line->box.ymax, fresh.ymax))
            << c.a.x << " " << c.a.y << " " << c.b.x << " " << c.b.y;
        line->start.t = c.t0;
        line->end.t = c.t1;
        // The new range was written directly, so the box is stale until this call. For (1,2) to
        // (5,-3) from 0.25 to 0.75 the ends are (2,0.75) and (4,-1.75). The reversed range has to
        // give the same extents.
        ASSERT_TRUE(GeoCurveUpdateBox(line.get()));
        const GeoBox range = GeoLineRangeBox(l, c.t0, c.t1);
        EXPECT_TRUE(sameBits(line->box.xmin, range.xmin) && sameBits(line->box.ymin, range.ymin) &&
                    sameBits(line->box.xmax, range.xmax) && sameBits(line->box.ymax, range.ymax))
            << c.a.x << " " << c.a.y << " " << c.b.x << " " << c.b.y << " " << c.t0 << " " << c.t1;
    }
}

// End points of arcs with a value that is not finite, or an end on an axis, are those of
// the evaluation: the quick answer from the arc's own ends is only for finite arcs.
TEST_F(Curves, ArcEndPointsOfArcsNotFinite)
{
    struct Case
    {
        GeoPoint a, b;
        double bulge;
    } cases[] = {
        {{1, 2}, {3, 1}, kNaN},   {{1, 2}, {3, 1}, kInf},    {{kInf, 2}, {3, 1}, 0.5},
        {{1, 2}, {3, kNaN}, 0.5}, {{1, kNaN}, {3, 1}, -0.5}, {{0.0, 2}, {3, 1}, 0.5},
        {{1, 2}, {3, -0.0}, 0.5},
    };
    for (const Case& c : cases)
    {
        GeoCurve* arc = GeoArcFromBulge({0, 1}, {1, 0}, 0.5);
        ASSERT_TRUE(arc);
        auto* d = static_cast<GeoArcData*>(arc->data);
        // The values are put into the data of a valid arc after it has been built, so the cases do
        // not depend on what the constructor makes of infinities and NaNs. They also reach the
        // point queries exactly as listed.
        d->p1 = c.a;
        d->p2 = c.b;
        d->bulge = c.bulge;
        for (const GeoParam* p : {&arc->start, &arc->end})
        {
            GeoPoint fast{}, general[2]{};
            const bool got = GeoCurvePointAtParam(arc, p, &fast);
            // Both routes must agree on whether there is an answer. Where both refuse, the outputs
            // are not compared.
            ASSERT_EQ(got, GeoCurveEvaluate(arc, p, 0, general));
            if (!got)
                continue;
            // A result may itself be NaN, which would fail an ordinary equality even when both
            // routes agree, hence the comparison by bits.
            EXPECT_TRUE(sameBits(fast.x, general[0].x) && sameBits(fast.y, general[0].y))
                << c.a.x << " " << c.b.y << " " << c.bulge << " at " << p->t << ": " << fast.x << " "
                << fast.y << " against " << general[0].x << " " << general[0].y;
        }
        GeoCurveFree(arc);
    }
}

} // namespace
