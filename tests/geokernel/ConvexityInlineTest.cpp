// The inline joint classification gives what GeoEdgeConvexityGiven gives, on turns around
// the tangent threshold, turns back onto lines and arcs, corner curves and with a trace set.
#include "TopologyHelpers.h"

#include "geokernel/GeoConvexity.h"
#include "geokernel/GeoConvexityInline.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

using namespace topo;

namespace
{

struct EdgeDeleter
{
    void operator()(GeoEdge* e) const { GeoEdgeFree(e); }
};
using EdgePtr = std::unique_ptr<GeoEdge, EdgeDeleter>;

GeoPoint direction(double angle)
{
    return {std::cos(angle), std::sin(angle)};
}

// a from p - u to p, b from p to p + v (an arc bulging to one side when bulge != 0); a corner
// curve keeps its neighbour's tangent on both sides, so the turn stays.
void expectSameClass(GeoPoint u, GeoPoint v, double bulge, bool cornerA, bool cornerB)
{
    const GeoPoint p{3, -2};
    GeoCurve* ca = cornerA ? GeoCornerNew(p, u, u) : GeoLineNew({p.x - u.x, p.y - u.y}, p);
    GeoCurve* cb = cornerB      ? GeoCornerNew(p, v, v)
                   : bulge != 0 ? GeoArcFromBulge(p, {p.x + v.x, p.y + v.y}, bulge)
                                : GeoLineNew(p, {p.x + v.x, p.y + v.y});
    EdgePtr a1(GeoEdgeNew(nullptr, ca, 1)), b(GeoEdgeNew(nullptr, cb, 1));
    EdgePtr a2(GeoEdgeCopy(a1.get()));
    GeoPoint ta{0, 0}, tb{0, 0};
    GeoEdgeEndTangent(a1.get(), &ta);
    GeoEdgeStartTangent(b.get(), &tb);
    a1->convexity = a2->convexity = GEO_CONVEXITY_NONE;
    const int want = GeoEdgeConvexityGiven(a1.get(), b.get(), ta, tb);
    const int got = GeoEdgeConvexityGivenInline(a2.get(), b.get(), ta, tb);
    EXPECT_EQ(got, want) << u.x << ' ' << u.y << ' ' << v.x << ' ' << v.y << ' ' << bulge;
    EXPECT_EQ(a2->convexity, a1->convexity);
}

TEST(ConvexityInline, MatchesTheFunctionOnSeededTurns)
{
    GeoToleranceScope restore{1e-6, 10000};
    std::mt19937_64 rng(1612);
    std::uniform_real_distribution<double> unit(-1, 1), length(0.01, 20);
    const double z = std::asin(GEO_CONVEXITY_THRESHOLD);
    const double pi = std::acos(-1.0);
    for (int i = 0; i < 3000; ++i)
    {
        const double heading = pi * unit(rng);
        // turns near zero, near the threshold either way, near a full turn back, and anywhere
        const double turns[] = {1e-7 * unit(rng),
                                z * (1 + 1e-3 * unit(rng)),
                                -z * (1 + 1e-3 * unit(rng)),
                                pi - 1e-3 * std::fabs(unit(rng)),
                                -pi + 1e-9 * std::fabs(unit(rng)),
                                pi * unit(rng)};
        const double turn = turns[i % 6];
        const double la = length(rng), lb = length(rng);
        const GeoPoint da = direction(heading), db = direction(heading + turn);
        const GeoPoint u{la * da.x, la * da.y}, v{lb * db.x, lb * db.y};
        const double bulge = i % 3 == 0 ? 0.5 * unit(rng) : 0;
        expectSameClass(u, v, bulge, false, false);
    }
}

TEST(ConvexityInline, CornerCurvesAndTracingGoTheFunctionsWay)
{
    GeoToleranceScope restore{1e-6, 10000};
    const GeoPoint u{1, 0}, v{0, 1};
    expectSameClass(u, v, 0, true, false);
    expectSameClass(u, v, 0, false, true);
    std::FILE* sink = std::tmpfile();
    ASSERT_NE(sink, nullptr);
    GeoConvexitySetTraceStream(sink);
    expectSameClass(u, v, 0, false, false);
    const long written = std::ftell(sink);
    GeoConvexitySetTraceStream(nullptr);
    std::fclose(sink);
    // both classifications wrote their trace
    EXPECT_GT(written, 0);
}

} // namespace
