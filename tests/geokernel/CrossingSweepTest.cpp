// The crossing search over many edges finds every crossing pair: seeded random segments in
// general position, with runs of boxes of one left side, zero-width boxes and an outlier
// far away, checked against a test of all pairs.
#include "TopologyHelpers.h"

#include "geokernel/GeoCrossing.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace topo;

namespace
{

struct ListOnly
{
    void operator()(GeoList* l) const { GeoListDelete(l); }
};
// A list of loops owned elsewhere.
using LoopRefs = std::unique_ptr<GeoList, ListOnly>;

struct Segment
{
    GeoPoint a, b;
};

double orient(GeoPoint p, GeoPoint q, GeoPoint r)
{
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
}

// 1 for a proper crossing, 0 for none, -1 where the pair is too near a degenerate one.
int crosses(const Segment& s, const Segment& t)
{
    const double o[4] = {orient(s.a, s.b, t.a), orient(s.a, s.b, t.b), orient(t.a, t.b, s.a),
                         orient(t.a, t.b, s.b)};
    for (double v : o)
        if (std::fabs(v) < 1e-3)
            return -1;
    return (o[0] > 0) != (o[1] > 0) && (o[2] > 0) != (o[3] > 0) ? 1 : 0;
}

TEST(CrossingSweep, ManySegmentsFindEveryCrossing)
{
    GeoToleranceScope restore;
    GeoSetToleranceFactor(10);
    GeoSetTolerance(1e-12);
    for (const unsigned seed : {3u, 41u, 977u, 4u, 42u, 978u})
    {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<Segment> segments;
        auto tryAdd = [&](Segment s)
        {
            for (const Segment& t : segments)
                if (crosses(s, t) < 0)
                    return;
            segments.push_back(s);
        };
        while (segments.size() < 420)
        {
            const GeoPoint a{100 * unit(rng), 100 * unit(rng)};
            const double angle = 6.283185307179586 * unit(rng), length = 1 + 12 * unit(rng);
            tryAdd({a, {a.x + length * std::cos(angle), a.y + length * std::sin(angle)}});
        }
        // boxes of one left side: vertical segments and segments starting on one line
        for (int i = 0; i < 60; ++i)
        {
            const double x = 20.0 + 20 * (i % 3), y = 100 * unit(rng);
            tryAdd({{x, y}, {x, y + 2 + 8 * unit(rng)}});
            tryAdd({{50, y}, {50 + 10 * unit(rng), y + 10 * (unit(rng) - 0.5)}});
        }
        if (seed % 2)
            tryAdd({{1e5, 0}, {1e5 + 1, 1}}); // far out: most buckets stay empty
        ASSERT_GT(segments.size(), 256u);

        std::vector<LoopPtr> loops;
        LoopRefs list(GeoListNew());
        for (const Segment& s : segments)
        {
            loops.emplace_back(polygonLoop({s.a, s.b}, false));
            GeoListAppend(list.get(), loops.back().get());
        }
        const int made = GeoLoopListCrossings(list.get(), false, false);
        int expected = 0;
        for (size_t i = 0; i < segments.size(); ++i)
        {
            int here = 0;
            for (size_t j = 0; j < segments.size(); ++j)
                if (j != i && crosses(segments[i], segments[j]) == 1)
                    ++here;
            expected += here;
            EXPECT_EQ(GeoListCount(loops[i]->crossings), here) << "seed " << seed << " segment " << i;
        }
        EXPECT_EQ(made, expected / 2) << "seed " << seed;
        for (const LoopPtr& l : loops)
            GeoLoopFreeCrossings(l.get());
    }
}

} // namespace
