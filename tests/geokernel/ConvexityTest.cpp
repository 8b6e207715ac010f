// Corner classification: thresholds, cusps decided by curvature, corner curves.
#include "TopologyHelpers.h"

#include "geokernel/GeoConvexity.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace topo;

namespace
{

// Radians in one degree: the cases multiply by it to give turns in degrees, and the failure
// message divides by it to print them back.
constexpr double deg = std::numbers::pi / 180;

// The tolerances are a fixture member, so they are in place before a test body builds its edges
// and go out of scope after it ends.
class Convexity : public ::testing::Test
{
protected:
    GeoToleranceScope restore{1e-6, 10000};
};

// Owns both edges and frees them when the test leaves scope, even when an ASSERT returns early.
// Keep it as a local and don't copy it: a copy would hold the same pointers and free them again.
struct EdgePair
{
    GeoEdge* a;
    GeoEdge* b;
    EdgePair(GeoCurve* ca, int da, GeoCurve* cb, int db)
        : a(GeoEdgeNew(nullptr, ca, da)), b(GeoEdgeNew(nullptr, cb, db))
    {
    }
    ~EdgePair()
    {
        GeoEdgeFree(a);
        GeoEdgeFree(b);
    }
};

// A line along +x followed by a line turning by `turn` (positive: left).
int lineTurn(double turn)
{
    EdgePair p(GeoLineNew({-1, 0}, {0, 0}), 1, GeoLineNew({0, 0}, {std::cos(turn), std::sin(turn)}), 1);
    return GeoEdgeConvexity(p.a, p.b, nullptr, nullptr);
}

TEST_F(Convexity, TurnThresholds)
{
    // The tangent limit is held between 0.005 and 0.02 degrees, sines of about 8.7e-5 and 3.5e-4.
    // At 180 degrees the sine is again almost zero (about 1.2e-16), so the sine alone can't tell a
    // full turn back from going straight on; the expected class there is concave.
    struct Case
    {
        double turn;
        int expected;
    } cases[] = {
        {0.02 * deg, GEO_CONVEXITY_CONVEX},
        {0.005 * deg, GEO_CONVEXITY_TANGENT},
        {-0.005 * deg, GEO_CONVEXITY_TANGENT},
        {-0.02 * deg, GEO_CONVEXITY_CONCAVE},
        {90 * deg, GEO_CONVEXITY_CONVEX},
        {-90 * deg, GEO_CONVEXITY_CONCAVE},
        {0, GEO_CONVEXITY_TANGENT},
        {180 * deg, GEO_CONVEXITY_CONCAVE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lineTurn(c.turn), c.expected) << c.turn / deg;
}

TEST_F(Convexity, StoredOnTheFirstEdgeWithUnitTangents)
{
    // Lengths 5 and 7 make an unnormalised tangent show up, as it would give 5 and 7 where 1 is
    // expected.
    EdgePair p(GeoLineNew({0, 0}, {5, 0}), 1, GeoLineNew({5, 0}, {5, 7}), 1);
    GeoPoint ta, tb;
    EXPECT_EQ(GeoEdgeConvexity(p.a, p.b, &ta, &tb), GEO_CONVEXITY_CONVEX);
    EXPECT_EQ(p.a->convexity, GEO_CONVEXITY_CONVEX);
    EXPECT_NEAR(ta.x, 1, 1e-15);
    EXPECT_NEAR(tb.y, 1, 1e-15);
}

TEST_F(Convexity, ReversedEdgesFlipTheCorner)
{
    // the same geometry walked the other way round turns right instead of left
    EdgePair p(GeoLineNew({5, 0}, {5, 7}), -1, GeoLineNew({0, 0}, {5, 0}), -1);
    // The walk comes down from (5, 7) to (5, 0), heading (0, -1), then leaves along (-1, 0): the
    // cross product is -1, a right turn.
    EXPECT_EQ(GeoEdgeConvexity(p.a, p.b, nullptr, nullptr), GEO_CONVEXITY_CONCAVE);
}

TEST_F(Convexity, CuspsDecidedByCurvature)
{
    const double pi = std::numbers::pi;
    // line along +x ending at the origin, then an arc leaving along -x
    struct Case
    {
        int arcDirection; // 1 counter-clockwise: turns left (+1 curvature)
        int expected;
    } cases[] = {{1, GEO_CONVEXITY_CONCAVE}, {0, GEO_CONVEXITY_CONVEX}};
    for (const Case& c : cases)
    {
        // counter-clockwise arc from the origin leaving towards -x: centre below
        GeoCurve* arc = c.arcDirection == 1 ? GeoArcNew({0, -1}, 1, pi / 2, pi / 2, 1)
                                            : GeoArcNew({0, 1}, 1, 1.5 * pi, pi / 2, 0);
        // The tangents are opposite in both cases, so only the arc's side differs: the first arc
        // runs below the line to (-1, -1), the second above it to (-1, 1).
        EdgePair p(GeoLineNew({-1, 0}, {0, 0}), 1, arc, 1);
        GeoPoint tb;
        GeoEdgeStartTangent(p.b, &tb);
        // Makes sure the arc really leaves backwards; otherwise the case would not be a cusp.
        ASSERT_LT(tb.x, 0);
        EXPECT_EQ(GeoEdgeConvexity(p.a, p.b, nullptr, nullptr), c.expected) << c.arcDirection;
    }
}

TEST_F(Convexity, CurvatureSignFollowsDirection)
{
    GeoEdge* e = GeoEdgeNew(nullptr, GeoCircleNew({0, 0}, 2), 1);
    GeoParam p{0.5, 0, 0};
    double k;
    int s;
    // Radius 2 gives curvature 1/2 anywhere on the circle, so the parameter chosen doesn't matter.
    GeoEdgeCurvatureSign(e, &p, &k, &s);
    EXPECT_NEAR(k, 0.5, 1e-12);
    EXPECT_EQ(s, 1);
    e->direction = -1;
    GeoEdgeCurvatureSign(e, &p, &k, &s);
    EXPECT_NEAR(k, -0.5, 1e-12);
    EXPECT_EQ(s, -1);
    GeoEdgeFree(e);
}

TEST_F(Convexity, CornerCurvesAreTangent)
{
    EdgePair p(GeoLineNew({-1, 0}, {0, 0}), 1, GeoCornerNew({0, 0}, {1, 0}, {0, -1}), 1);
    GeoPoint ta{7, 7};
    EXPECT_EQ(GeoEdgeConvexity(p.a, p.b, &ta, nullptr), GEO_CONVEXITY_TANGENT);
    // No unit tangent has a component of 7, so the value left in place shows that the tangent
    // output isn't written for a corner curve.
    EXPECT_EQ(ta.x, 7);
}

TEST_F(Convexity, Names)
{
    // The codes are literal numbers here, so renumbering them breaks this test; 9 and 0 check the
    // fallback texts.
    EXPECT_STREQ(GeoConvexityName(1), "Convex");
    EXPECT_STREQ(GeoConvexityName(3), "Concave");
    EXPECT_STREQ(GeoConvexityName(9), "Unknown convexity");
    EXPECT_STREQ(GeoConvexityReasonName(11), "Edges are clearly tangent");
    EXPECT_STREQ(GeoConvexityReasonName(0), "Unknown reason");
}

} // namespace
