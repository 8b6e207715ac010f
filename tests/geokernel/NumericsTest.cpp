// Root solvers, Bernstein polynomials, Bezier pieces, knot and box utilities.
#include "geokernel/GeoBernstein.h"
#include "geokernel/GeoBezier.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoSplineUtil.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

class Numerics : public ::testing::Test
{
protected:
    GeoToleranceScope restore;
    void SetUp() override
    {
        GeoSetToleranceFactor(10);
        GeoSetTolerance(1e-12);
    }
};

TEST_F(Numerics, QuadraticSolverCases)
{
    struct Case
    {
        double a, b, c;
        int count;
        double r0, r1;
        int m0;
    } cases[] = {
        {1, 0, -1, 2, -1, 1, 1}, // x^2 - 1
        {1, -2, 1, 1, 1, 0, 2},  // double root
        {1, 0, 1, 0, 0, 0, 0},   // no root
        {0, 0, 0, -1, 0, 0, 0},  // every value is a root
        {0, 2, -4, 1, 2, 0, 1},  // linear
        {0, 0, 3, 0, 0, 0, 0},   // constant, no root
        {2, -6, 4, 2, 1, 2, 1},  // ascending order
        {1, 0, 0, 1, 0, 0, 2},   // double root at 0
    };
    for (const Case& c : cases)
    {
        double r[2] = {0, 0};
        int m[2] = {0, 0};
        ASSERT_EQ(GeoSolveQuadratic(c.a, c.b, c.c, r, m), c.count) << c.a << " " << c.b << " " << c.c;
        if (c.count >= 1)
        {
            EXPECT_NEAR(r[0], c.r0, 1e-12);
            EXPECT_EQ(m[0], c.m0);
        }
        if (c.count == 2)
        {
            EXPECT_NEAR(r[1], c.r1, 1e-12);
        }
    }
}

// Two roots closer than the square root of the tolerance stay two roots; only roots within
// the tolerance of each other, or a discriminant lost in rounding, make a double root. (The
// extremes of a nearly whole arc lie that close in its parameter.)
TEST(NumericsAtDrawingTolerance, CloseRootsStayApart)
{
    GeoToleranceScope restore{1e-6, 10000};
    const struct
    {
        double r0, r1;
        int count;
    } cases[] = {
        {0.5, 0.5 + 1e-4, 2}, {0.25, 0.25 + 3e-6, 2}, {-3.0, -3.0 + 1e-5, 2},
        {0.5, 0.5 + 1e-8, 1}, {0.5, 0.5, 1},          {2.0, 2.0, 1},
    };
    for (const auto& c : cases)
        for (const double scale : {1.0, 0.05, 1e4})
        {
            double r[2] = {0, 0};
            int m[2] = {0, 0};
            const double a = scale, b = -scale * (c.r0 + c.r1), cc = scale * c.r0 * c.r1;
            ASSERT_EQ(GeoSolveQuadratic(a, b, cc, r, m), c.count) << c.r0 << ' ' << c.r1 << ' ' << scale;
            if (c.count == 2)
            {
                EXPECT_NEAR(r[0], c.r0, 1e-9 * (1 + std::fabs(c.r0)));
                EXPECT_NEAR(r[1], c.r1, 1e-9 * (1 + std::fabs(c.r1)));
                EXPECT_EQ(m[0], 1);
            }
            else
            {
                EXPECT_NEAR(r[0], 0.5 * (c.r0 + c.r1), 1e-7);
                EXPECT_EQ(m[0], 2);
            }
        }
    // A double root whose discriminant rounds below zero is still found.
    double r[2];
    int m[2];
    ASSERT_EQ(GeoSolveQuadratic(1, -0.2, 0.01 + 1e-18, r, m), 1);
    EXPECT_NEAR(r[0], 0.1, 1e-8);
    EXPECT_EQ(m[0], 2);
}

TEST_F(Numerics, BernsteinQuadraticCases)
{
    double r[2];
    int m[2];
    ASSERT_EQ(GeoSolveBernstein2(0, 1, 0, r, m), 2);
    EXPECT_DOUBLE_EQ(r[0], 0);
    EXPECT_DOUBLE_EQ(r[1], 1);
    ASSERT_EQ(GeoSolveBernstein2(1, -1, 1, r, m), 1);
    EXPECT_NEAR(r[0], 0.5, 1e-12);
    EXPECT_EQ(m[0], 2);
    ASSERT_EQ(GeoSolveBernstein2(1, 0, 0, r, m), 1); // (1 - t)^2: double root at 1
    EXPECT_DOUBLE_EQ(r[0], 1);
    EXPECT_EQ(m[0], 2);
    EXPECT_EQ(GeoSolveBernstein2(0, 0, 0, r, m), -1);
}

// The zero test is relative to the given size: coefficients below P are a quadratic of their
// own at a smaller size, and only P times the size counts as zero.
TEST_F(Numerics, BernsteinQuadraticZeroIsRelativeToTheSize)
{
    GeoSetTolerance(1e-7); // P = 1e-6
    double r[2];
    int m[2];
    // 3e-7 t (t - 1) + ... : roots at 0 and 0.5, all coefficients below P.
    EXPECT_EQ(GeoSolveBernstein2(0, -1.5e-7, 3e-7, r, m), -1) << "unit size: zero";
    ASSERT_EQ(GeoSolveBernstein2(0, -1.5e-7, 3e-7, r, m, 1e-3), 2);
    EXPECT_NEAR(r[0], 0, 1e-12);
    EXPECT_NEAR(r[1], 0.5, 1e-9);
    ASSERT_EQ(GeoSolveBernstein2(0, -1.5e-7, 3e-7, r, m, 0.0), 2);
    EXPECT_EQ(GeoSolveBernstein2(0, 0, 0, r, m, 0.0), -1) << "an exact zero stays zero";
    EXPECT_EQ(GeoSolveBernstein2(0, 1e-5, 0, r, m, 1e2), -1) << "below P at a larger size";
}

// Nearly whole arcs as polyline bulge segments keep the box of every point they pass, at
// every radius and the working tolerances: their extremes come from tiny coefficients.
TEST_F(Numerics, NearlyWholeArcsKeepTheirBox)
{
    for (double T : {1e-12, 1e-9, 1e-7, 1e-5})
    {
        GeoSetTolerance(T);
        for (double radius : {1e-3, 1.0, 10.0, 1e3, 1e6})
            for (double degrees : {359.0, 359.9, 359.99})
                for (double start : {0.0, 0.3, 1.0, 2.0, 4.0})
                {
                    const double sweep = degrees * 3.14159265358979323846 / 180;
                    const auto at = [&](double a) {
                        return GeoPoint{radius * std::cos(a), radius * std::sin(a)};
                    };
                    GeoCurve* c = GeoPolylineNew(at(start));
                    ASSERT_NE(c, nullptr);
                    c = GeoPolylineArcTo(c, at(start + sweep / 2), at(start + sweep));
                    ASSERT_NE(c, nullptr);
                    // The extremes of the arc as stored, by dense sampling.
                    int isArc = 0;
                    GeoPoint p1, p2, centre;
                    double bulge = 0, r = 0, sw = 0;
                    ASSERT_TRUE(GeoPolylineGetSegment(c, 0, &isArc, &p1, &p2, &bulge, &centre, &r, &sw));
                    ASSERT_EQ(isArc, 1);
                    const double a0 = std::atan2(p1.y - centre.y, p1.x - centre.x);
                    GeoBox want{1e300, 1e300, -1e300, -1e300};
                    for (int k = 0; k <= 100000; ++k)
                    {
                        const double a = a0 + sw * k / 100000.0;
                        const double x = centre.x + r * std::cos(a), y = centre.y + r * std::sin(a);
                        want = {std::min(want.xmin, x), std::min(want.ymin, y), std::max(want.xmax, x),
                                std::max(want.ymax, y)};
                    }
                    const GeoBox& box = c->box;
                    const double off =
                        std::max({std::fabs(box.xmin - want.xmin), std::fabs(box.ymin - want.ymin),
                                  std::fabs(box.xmax - want.xmax), std::fabs(box.ymax - want.ymax)});
                    EXPECT_LE(off, 1e-6 * radius)
                        << "T " << T << " radius " << radius << " degrees " << degrees << " start " << start;
                    GeoCurveFree(c);
                }
    }
}

TEST_F(Numerics, BernsteinRootsOfHigherDegree)
{
    struct Case
    {
        std::vector<double> b;
        std::vector<double> roots;
    } cases[] = {
        {{-1, 1, -1, 1}, {0.5}},     // three sign changes, one (triple) root
        {{1, 1, 1, 1}, {}},          // no sign change
        {{-1, -0.5, 0.5, 1}, {0.5}}, // a simple crossing
        {{0, 1, 2, 1, 0}, {0, 1}},   // roots at both ends
        {{1, -1, -1, 1}, {0.2113248654051871, 0.7886751345948129}},
    };
    for (const Case& c : cases)
    {
        double r[8];
        int m[8];
        const int n = GeoBernsteinRootsArray(c.b.data(), int(c.b.size()), r, m, 8);
        ASSERT_EQ(n, int(c.roots.size()));
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(r[i], c.roots[i], 1e-9);
    }
    const double zero[4] = {0, 0, 0, 0};
    GeoList list{nullptr, nullptr, 0};
    EXPECT_EQ(GeoBernsteinRoots(zero, 4, &list), -1);
}

TEST_F(Numerics, BernsteinTouchingRootIsDouble)
{
    // 2 (t - 0.3)^2 as a cubic in Bernstein form: it touches zero without crossing
    double r[4];
    int m[4];
    // f(t) = 2t^2 - 1.2t + 0.18 raised to degree 3
    const double f0 = 0.18, f1 = 0.18 + (-1.2) / 3, f2 = 0.18 + 2 * (-1.2) / 3 + 2.0 / 3, f3 = 0.18 - 1.2 + 2;
    const double raised[] = {f0, f1, f2, f3};
    const int n = GeoBernsteinRootsArray(raised, 4, r, m, 4);
    ASSERT_EQ(n, 1);
    EXPECT_NEAR(r[0], 0.3, 1e-5);
    EXPECT_EQ(m[0], 2);
}

TEST_F(Numerics, MultipleRootNewtonReportsMultiplicity)
{
    // (t - 0.5)^2 as Bernstein quadratic (0.25, -0.25, 0.25)
    const double b[] = {0.25, -0.25, 0.25};
    double t = 0.9;
    int mult = 0;
    EXPECT_GE(GeoBernsteinNewton(b, 3, &t, &mult), 0);
    EXPECT_NEAR(t, 0.5, 1e-5);
    EXPECT_EQ(mult, 2);
}

TEST_F(Numerics, BezierSplitReproducesTheCurve)
{
    const double cubic[] = {0, 0, 1, 1, 2, 1, 3, -1, 1, 4, 0, 1};
    double split[21];
    GeoBezierSplitAt(cubic, 4, 3, 0.3, split);
    for (double u : {0.0, 0.25, 0.6, 1.0})
    {
        double whole[3], left[3], right[3];
        GeoBezierDerivatives(cubic, 4, 3, 0.3 * u, 0, whole);
        GeoBezierDerivatives(split, 4, 3, u, 0, left);
        EXPECT_NEAR(whole[0], left[0], 1e-12);
        EXPECT_NEAR(whole[1], left[1], 1e-12);
        GeoBezierDerivatives(cubic, 4, 3, 0.3 + 0.7 * u, 0, whole);
        GeoBezierDerivatives(split + 9, 4, 3, u, 0, right);
        EXPECT_NEAR(whole[0], right[0], 1e-12);
        EXPECT_NEAR(whole[1], right[1], 1e-12);
    }
    // the middle point is shared
    EXPECT_EQ(split[9], split[9]);
    double mid[3];
    GeoBezierDerivatives(cubic, 4, 3, 0.3, 0, mid);
    EXPECT_NEAR(split[9], mid[0], 1e-12);
}

TEST_F(Numerics, BezierDerivativesOfCubic)
{
    const double cubic[] = {0, 0, 1, 1, 2, 1, 3, -1, 1, 4, 0, 1};
    double d[12];
    GeoBezierDerivatives(cubic, 4, 3, 0.0, 3, d);
    EXPECT_DOUBLE_EQ(d[3], 3); // 3 (P1 - P0)
    EXPECT_DOUBLE_EQ(d[4], 6);
    EXPECT_DOUBLE_EQ(d[5], 0); // weights stay 1: derivative of w is 0
    EXPECT_DOUBLE_EQ(d[6], 6 * (3 - 2 + 0));
    GeoPoint direct[4];
    GeoBezierCubicEvaluate(cubic, 0.4, 3, direct);
    double g[12];
    GeoBezierDerivatives(cubic, 4, 3, 0.4, 3, g);
    for (int j = 0; j < 4; ++j)
    {
        EXPECT_NEAR(direct[j].x, g[3 * j], 1e-12);
        EXPECT_NEAR(direct[j].y, g[3 * j + 1], 1e-12);
    }
}

TEST_F(Numerics, KnotSpanSearchAtTheEnds)
{
    const double knots[] = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}; // n = 6, k = 4
    struct Case
    {
        double t;
        int hint;
        bool ok;
        int span;
    } cases[] = {
        {0.0, 0, true, 3}, {0.5, 5, true, 3},    {1.0, 3, true, 4},        {2.9, 0, true, 5},
        {3.0, 3, true, 5}, {-1e-9, 3, false, 0}, {3.0000001, 3, false, 0},
    };
    for (const Case& c : cases)
    {
        GeoParam p{0, c.hint, 0};
        ASSERT_EQ(GeoSplineFindSpan(c.t, 6, 4, knots, &p), c.ok) << c.t;
        if (c.ok)
        {
            EXPECT_EQ(p.index, c.span) << c.t;
        }
    }
}

TEST_F(Numerics, TridiagonalSolver)
{
    const double sub[] = {0, 1, 1}, diag[] = {4, 4, 4}, sup[] = {1, 1, 0};
    double rhs[] = {5, 6, 5}; // solution 1, 1, 1
    ASSERT_TRUE(GeoSolveTridiagonal(3, sub, diag, sup, rhs, 1));
    for (double x : rhs)
        EXPECT_NEAR(x, 1, 1e-14);
    const double zeroFirst[] = {0, 4, 4};
    double rhs2[] = {1, 1, 1};
    EXPECT_FALSE(GeoSolveTridiagonal(3, sub, zeroFirst, sup, rhs2, 1));

    // cyclic: corners 1 in both; solution 1, 2, 3, 4
    const double cs[] = {0, 1, 1, 1}, cd[] = {4, 4, 4, 4}, cu[] = {1, 1, 1, 0};
    double r[] = {4 + 2 + 4, 1 + 8 + 3, 2 + 12 + 4, 3 + 16 + 1};
    ASSERT_TRUE(GeoSolveCyclicTridiagonal(4, cs, cd, cu, 1.0, 1.0, r, 1));
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(r[i], i + 1, 1e-12);
}

TEST_F(Numerics, BoxesTouchWithinPointTolerance)
{
    const double P = GeoGetPointTolerance();
    const GeoBox a{0, 0, 1, 1};
    const GeoBox near{1 + 0.5 * P, 0, 2, 1};
    const GeoBox far{1 + 2 * P, 0, 2, 1};
    EXPECT_TRUE(GeoBoxesTouch(&a, &near));
    EXPECT_FALSE(GeoBoxesTouch(&a, &far));
    EXPECT_TRUE(GeoBoxesTouchMargin(&a, &far, 2 * P));
    GeoBox g;
    GeoBoxSetPoint(&g, {1, 1});
    GeoBoxGrow(&g, {-1, 3});
    EXPECT_EQ(g.xmin, -1);
    EXPECT_EQ(g.ymax, 3);
    const double bad[] = {1, 1, 1, 2, 2, 0};
    GeoBox untouched{5, 5, 5, 5};
    EXPECT_FALSE(GeoBoxOfHomogeneous(bad, 2, &untouched));
    EXPECT_EQ(untouched.xmin, 5);
}

TEST_F(Numerics, RationalDerivativesOfQuarterCircle)
{
    // the quarter circle as a rational quadratic, evaluated by de Boor on clamped knots
    const double w = std::sqrt(0.5);
    const double pts[] = {1, 0, 1, w, w, w, 0, 1, 1};
    const double knots[] = {0, 0, 0, 1, 1, 1};
    for (double t : {0.0, 0.3, 0.5, 1.0})
    {
        double h[9];
        ASSERT_TRUE(GeoSplineDerivativesAt(pts, 3, knots, 3, 2, t, 2, h));
        GeoPoint d[3];
        ASSERT_TRUE(GeoRationalDerivatives(h, 2, d));
        EXPECT_NEAR(std::hypot(d[0].x, d[0].y), 1, 1e-14);
        EXPECT_NEAR(d[0].x * d[1].x + d[0].y * d[1].y, 0, 1e-13); // tangent perpendicular to radius
        const double k = (d[1].x * d[2].y - d[1].y * d[2].x) / std::pow(std::hypot(d[1].x, d[1].y), 3);
        EXPECT_NEAR(k, 1, 1e-12);
    }
    double k0;
    ASSERT_TRUE(GeoConicCurvature(pts, &k0));
    EXPECT_NEAR(k0, 1, 1e-12);
}

TEST_F(Numerics, OffsetDerivativesOfCircle)
{
    // circle of radius 2 counter-clockwise: offset by -0.5 (to the left, inwards) gives radius 1.5
    const double t = 0.7;
    GeoPoint c[3] = {{2 * std::cos(t), 2 * std::sin(t)},
                     {-2 * std::sin(t), 2 * std::cos(t)},
                     {-2 * std::cos(t), -2 * std::sin(t)}};
    GeoPoint o[2];
    ASSERT_TRUE(GeoOffsetDerivatives(c, -0.5, 1, o));
    EXPECT_NEAR(std::hypot(o[0].x, o[0].y), 1.5, 1e-14);
    EXPECT_NEAR(std::hypot(o[1].x, o[1].y), 1.5, 1e-14);
}

TEST_F(Numerics, KnotInsertionKeepsTheCurve)
{
    const double pts[] = {0, 0, 1, 1, 2, 1, 2, 2, 1, 3, 0, 1, 4, 1, 1};
    const double knots[] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
    double* P = nullptr;
    double* U = nullptr;
    int cnt = 0;
    const GeoParam from{0.5, 3, 0};
    const double to = 1.5;
    ASSERT_TRUE(GeoSplineExtract(pts, 5, 4, knots, 3, &from, &to, &P, &cnt, &U));
    EXPECT_EQ(U[0], 0.5);
    EXPECT_EQ(U[cnt + 3], 1.5);
    for (double t : {0.5, 0.8, 1.0, 1.3, 1.5})
    {
        GeoParam a{t, 3, 0}, b{t, 3, 0};
        ASSERT_TRUE(GeoSplineFindSpan(t, 5, 4, knots, &a));
        ASSERT_TRUE(GeoSplineFindSpan(t, cnt, 4, U, &b));
        double ha[3], hb[3];
        GeoSplineDerivativesAt(pts, 4, knots, 3, a.index, t, 0, ha);
        GeoSplineDerivativesAt(P, 4, U, 3, b.index, t, 0, hb);
        EXPECT_NEAR(ha[0], hb[0], 1e-12);
        EXPECT_NEAR(ha[1], hb[1], 1e-12);
    }
    GeoFree(P);
    GeoFree(U);
}

TEST_F(Numerics, SizeMeasureAndTurningOfPieces)
{
    // semicircle of radius 1: middle point at infinity
    const double half[] = {1, 0, 1, 0, 1, 0, -1, 0, 1};
    GeoPoint u, v;
    EXPECT_EQ(GeoBezierTurning(half, 3, &u, &v), 1);
    EXPECT_NEAR(GeoBezierSizeMeasure(half, 3), 2, 1e-12);
    // the same arc clockwise turns right and measures the same
    const double cw[] = {-1, 0, 1, 0, 1, 0, 1, 0, 1};
    EXPECT_EQ(GeoBezierTurning(cw, 3, &u, &v), -1);
    EXPECT_NEAR(GeoBezierSizeMeasure(cw, 3), 2, 1e-12);
    const double straight[] = {0, 0, 1, 1, 1, 1, 2, 2, 1};
    EXPECT_EQ(GeoBezierTurning(straight, 3, &u, &v), 0);
    GeoPoint hull[4];
    EXPECT_EQ(GeoBezierTangentHull(straight, 3, hull), 4);
    const double sCurve[] = {0, 0, 1, 1, 1, 1, 2, -1, 1, 3, 0, 1};
    EXPECT_EQ(std::abs(GeoBezierTurning(sCurve, 4, &u, &v)), 2);
    EXPECT_LT(GeoBezierSizeMeasure(sCurve, 4), 0);
    // offset by minus the radius of curvature: the curvature query fails
    const double w = std::sqrt(0.5);
    const double quarter[] = {1, 0, 1, w, w, w, 0, 1, 1};
    double k;
    EXPECT_FALSE(GeoBezierOffsetCurvature(quarter, 3, -1.0, 0.5, &k));
    ASSERT_TRUE(GeoBezierOffsetCurvature(quarter, 3, 1.0, 0.5, &k));
    EXPECT_NEAR(k, 0.5, 1e-12);
    EXPECT_EQ(GeoBezierSame(quarter, 3, 0, quarter, 3, 0), 1);
}

TEST_F(Numerics, RatioExtremeFindsMinimum)
{
    // (t - 0.3)^2 + 1 over weight 1, quadratic Bernstein: values 1.09, -0.21+1..., built from power form
    // f = t^2 - 0.6 t + 1.09: b0 = 1.09, b1 = 1.09 - 0.3 = 0.79, b2 = 1.49
    const double pairs[] = {1.09, 1, 0.79, 1, 1.49, 1};
    double t, v;
    ASSERT_TRUE(GeoRatioExtreme(pairs, 3, true, &t, &v));
    EXPECT_NEAR(t, 0.3, 1e-9);
    EXPECT_NEAR(v, 1.0, 1e-12);
    ASSERT_TRUE(GeoRatioExtreme(pairs, 3, false, &t, &v));
    EXPECT_NEAR(t, 1.0, 1e-12);
}

} // namespace
