// A loop turned round in the walk that finds its nearest point, against GeoLoopReverse
// followed by GeoLoopNearestPointByBoxes: the same loop bit for bit and the same point, on
// seeded loops of lines and arcs, some edges running backwards, with points near and far.
#include "TopologyHelpers.h"

#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoLoopReverseNearest.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace topo;

namespace
{

using topo::detail::sameBits;

// n vertices around a circle (n of 1 and 2 too), every third edge an arc, some edges stored
// backwards, distinct corner data on each.
GeoLoop* seededLoop(unsigned seed, int n)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::vector<GeoPoint> v;
    for (int i = 0; i < n; ++i)
    {
        const double a = 2 * std::numbers::pi * i / n + 0.3 * unit(rng) / n, r = 10 + unit(rng);
        v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    const int16_t kinds[] = {GEO_CONVEXITY_CONVEX, GEO_CONVEXITY_CONCAVE, GEO_CONVEXITY_TANGENT,
                             GEO_CONVEXITY_NONE};
    GeoList* edges = GeoListNew();
    for (int i = 0; i < n; ++i)
    {
        const GeoPoint a = v[i], b = n == 1 ? GeoPoint{a.x + 3, a.y + 1} : v[(i + 1) % n];
        const bool backwards = rng() % 3 == 0;
        const GeoPoint s = backwards ? b : a, e = backwards ? a : b;
        GeoCurve* c =
            i % 3 == 1 ? GeoArc3Points(
                             s, {(s.x + e.x) / 2 + 0.2 * (e.y - s.y), (s.y + e.y) / 2 - 0.2 * (e.x - s.x)}, e)
                       : GeoLineNew(s, e);
        GeoEdge* edge = GeoEdgeNew(nullptr, c, backwards ? -1 : 1);
        edge->convexity = kinds[rng() % 4];
        edge->corner[0] = i + 0.25;
        edge->corner[1] = -0.5 * i;
        GeoListAppend(edges, edge);
    }
    return GeoLoopNew(nullptr, edges);
}

// The index of an edge in its loop.
int indexOf(const GeoLoop* loop, const GeoEdge* e)
{
    int i = 0;
    for (const GeoListNode* n = loop->edges->first; n; n = n->next, ++i)
        if (n->data == e)
            return i;
    return -1;
}

} // namespace

TEST(LoopReverseNearest, IsReverseThenNearestPoint)
{
    GeoToleranceScope restore{1e-6, 10000};
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (unsigned seed = 1; seed <= 200; ++seed)
        for (const int n : {1, 2, 3, 7, 40})
            for (const double reach : {0.0, 2.0, 30.0})
            {
                const std::string what = "seed " + std::to_string(seed) + " edges " + std::to_string(n) +
                                         " reach " + std::to_string(reach);
                LoopPtr turned(seededLoop(seed, n)), want(seededLoop(seed, n));
                // on the loop, near it or far off
                GeoPoint q{};
                GeoEdgeStartPoint(static_cast<GeoEdge*>(want->edges->first->data), &q);
                q = {q.x + reach * unit(rng), q.y + reach * unit(rng)};
                GeoLoopPosition gotPos{}, wantPos{};
                GeoPoint gotFoot{}, wantFoot{};
                const bool got = GeoLoopReverseFindingNearest(turned.get(), q, true, &gotPos, &gotFoot);
                GeoLoopReverse(want.get());
                const bool found = GeoLoopNearestPointByBoxes(want.get(), q, true, &wantPos, &wantFoot);
                expectLoopsBitForBit(turned.get(), want.get(), what);
                ASSERT_EQ(got, found) << what;
                if (!found)
                    continue;
                EXPECT_EQ(indexOf(turned.get(), gotPos.edge), indexOf(want.get(), wantPos.edge)) << what;
                EXPECT_TRUE(sameBits(gotPos.param.t, wantPos.param.t) && sameBits(gotFoot.x, wantFoot.x) &&
                            sameBits(gotFoot.y, wantFoot.y))
                    << what;
            }
}
