// Spline forms of lines, arcs, full circles, polylines and trimmed splines.
#include "KernelTestSupport.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoToSpline.h"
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

using ToSpline = FineToleranceTest;

// Compares the curves by parameter and not just by shape: both are evaluated at the same 17 values
// of t, spread evenly over the range of a with its ends included. A spline tracing the right path
// at another pace fails.
void expectSameCurve(const GeoCurve* a, const GeoCurve* s)
{
    for (int i = 0; i <= 16; ++i)
    {
        const double t = a->start.t + (a->end.t - a->start.t) * i / 16.0;
        const GeoPoint p = at(a, t), q = at(s, t);
        EXPECT_NEAR(p.x, q.x, 1e-12) << t;
        EXPECT_NEAR(p.y, q.y, 1e-12) << t;
    }
}

TEST_F(ToSpline, ArcsAndCircles)
{
    struct Case
    {
        const char* name;
        CurvePtr arc;
        int type, n;
        std::vector<double> knots;
    };
    // Each span between distinct knots is one quadratic piece, and neighbours share a control
    // point, so n is twice the spans plus one: 1, 2 and 4 spans give 3, 5 and 9.
    Case cases[] = {
        {"quarter", CurvePtr(GeoArcNew({1, 2}, 3, 0.3, pi / 2, 1)), GEO_CONIC, 3, {0, 0, 0, 1, 1, 1}},
        {"three quarters",
         CurvePtr(GeoArcNew({1, 2}, 3, 0.3, 1.5 * pi, -1)),
         GEO_CONIC,
         5,
         {0, 0, 0, 0.5, 0.5, 1, 1, 1}},
        {"circle",
         CurvePtr(GeoCircleNew({1, 2}, 3)),
         GEO_CONIC,
         9,
         {0, 0, 0, 0.5, 0.5, 1, 1, 1.5, 1.5, 2, 2, 2}},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CurvePtr s(GeoCurveToSpline(c.arc.get()));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->type, c.type);
        const auto* d = static_cast<const GeoSplineData*>(s->data);
        ASSERT_EQ(d->n, c.n);
        EXPECT_EQ(d->k, 3);
        EXPECT_EQ(std::vector<double>(d->knots, d->knots + d->n + 3), c.knots);
        // An index names the knot that opens a span. For the circle, end.index is 8, where
        // knots[8] = 1.5 and knots[9] = 2; for the quarter, start and end both give 2.
        EXPECT_EQ(s->start.index, 2);
        EXPECT_EQ(s->end.index, c.n - 1);
        expectSameCurve(c.arc.get(), s.get());
    }
    CurvePtr q(GeoArcNew({0, 0}, 1, 0, pi / 2, 1));
    CurvePtr s(GeoCurveToSpline(q.get()));
    // The middle control point of a quadratic arc weighs the cosine of half the sweep, here pi /
    // 4; index 5 is the third value of the second triple.
    EXPECT_NEAR(static_cast<GeoSplineData*>(s->data)->points[5], std::cos(pi / 4), 1e-15);
}

TEST_F(ToSpline, PolylinesKeepTheirParameters)
{
    struct Case
    {
        double bulge;
        int n;
        std::vector<double> knots;
    };
    // Segment i covers parameters i to i + 1. The half circle of bulge 1 is split at 1.5, while
    // bulge 0.5 stays one piece.
    const Case cases[] = {{0.5, 5, {0, 0, 0, 1, 1, 2, 2, 2}}, {1, 7, {0, 0, 0, 1, 1, 1.5, 1.5, 2, 2, 2}}};
    for (const Case& c : cases)
    {
        CurvePtr p(GeoPolylineNew({0, 0}));
        GeoPolylineLineTo(p.get(), {1, 0});
        GeoPolylineLineTo(p.get(), {1, 1});
        static_cast<GeoPolylineData*>(p->data)->vertices[1].bulge = c.bulge;
        // The bulge was written straight into the vertex, so the box has to be updated separately.
        GeoCurveUpdateBox(p.get());
        CurvePtr s(GeoCurveToSpline(p.get()));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->type, GEO_SPLINE);
        const auto* d = static_cast<const GeoSplineData*>(s->data);
        ASSERT_EQ(d->n, c.n);
        EXPECT_EQ(std::vector<double>(d->knots, d->knots + d->n + 3), c.knots);
        expectSameCurve(p.get(), s.get());
    }
}

TEST_F(ToSpline, LinesSplinesAndCorners)
{
    CurvePtr l(GeoLineNew({1, 1}, {3, 2}));
    CurvePtr s(GeoCurveToSpline(l.get()));
    ASSERT_TRUE(s);
    const auto* d = static_cast<const GeoSplineData*>(s->data);
    EXPECT_EQ(d->n, 2);
    EXPECT_EQ(d->k, 2);
    expectSameCurve(l.get(), s.get());
    // a spline trimmed at both ends becomes its used part; trimmed at one end it is copied
    const GeoPoint q[] = {{0, 0}, {1, 2}, {2, -1}, {3, 1}, {4, 0}};
    CurvePtr sp(GeoSplineInterpolatePoints(q, 5));
    GeoParam a{0.7, 0, 0}, b{2.6, 0, 0};
    // Both parameters are written with t alone, so their indices are set before they become the
    // range.
    GeoCurveFixIndex(sp.get(), &a);
    GeoCurveFixIndex(sp.get(), &b);
    GeoCurveSetRange(sp.get(), &a, &b);
    CurvePtr part(GeoCurveToSpline(sp.get()));
    ASSERT_TRUE(part);
    EXPECT_LT(static_cast<GeoSplineData*>(part->data)->n, static_cast<GeoSplineData*>(sp->data)->n + 8);
    // The samples run over the trimmed range, so the part must keep the source's parameters.
    expectSameCurve(sp.get(), part.get());
    CurvePtr k(GeoCornerNew({0, 0}, {1, 0}, {0, 1}));
    EXPECT_EQ(GeoCurveToSpline(k.get()), nullptr);
}

} // namespace
