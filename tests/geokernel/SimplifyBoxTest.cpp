// The box a simplification leaves on a loop, grown while the edges are walked, against the
// one GeoLoopUpdateBox grows afterwards, on seeded loops of lines and arcs with inexact
// joints (the closing one among them), short edges to drop, pieces to merge and, in some,
// coordinates that are zero. On the same loops, a simplification that turns the loop round
// in its pass against one followed by GeoLoopReverse.
#include "TopologyHelpers.h"

#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoLoopBuild.h"
#include "geokernel/GeoLoopPlainArea.h"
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

struct Shape
{
    const char* name;
    GeoPoint centre;   // of the circle the vertices lie around
    double jitter;     // of the joints, in units of the tolerance
    bool zeroVertices; // some vertices moved onto x = 0 or y = 0
    bool arcs;         // every third edge an arc
};

// n vertices around a circle of radius 10; each edge runs from its vertex to the next one
// moved by up to jitter * t, some split into collinear halves, some followed by a piece
// shorter than t.
std::vector<GeoCurve*> seededLoop(const Shape& s, unsigned seed, double t)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> pick(0, 9);
    const int n = 6 + int(rng() % 20);
    std::vector<GeoPoint> v;
    for (int i = 0; i < n; ++i)
    {
        const double a = 2 * std::numbers::pi * i / n + 0.2 * unit(rng) / n;
        GeoPoint p{s.centre.x + 10 * std::cos(a), s.centre.y + 10 * std::sin(a)};
        if (s.zeroVertices && pick(rng) < 3)
            (pick(rng) < 5 ? p.x : p.y) = 0;
        v.push_back(p);
    }
    std::vector<GeoCurve*> curves;
    GeoPoint at = v[0];
    for (int i = 0; i < n; ++i)
    {
        GeoPoint to = v[(i + 1) % n];
        const bool closing = i + 1 == n;
        if (!closing || pick(rng) < 7)
            to = {to.x + s.jitter * t * unit(rng), to.y + s.jitter * t * unit(rng)};
        const int kind = pick(rng);
        if (s.arcs && i % 3 == 1)
        {
            const GeoPoint m{(at.x + to.x) / 2 + 0.3 * (to.y - at.y),
                             (at.y + to.y) / 2 - 0.3 * (to.x - at.x)};
            curves.push_back(GeoArc3Points(at, m, to));
        }
        else if (kind < 2)
        {
            const GeoPoint m{(at.x + to.x) / 2, (at.y + to.y) / 2};
            curves.push_back(GeoLineNew(at, m));
            curves.push_back(GeoLineNew(m, to));
        }
        else
            curves.push_back(GeoLineNew(at, to));
        if (kind == 9 && !closing)
        {
            const GeoPoint tiny{to.x + 0.3 * t, to.y - 0.2 * t};
            curves.push_back(GeoLineNew(to, tiny));
            to = tiny;
        }
        at = to;
    }
    // a short first edge, dropped, in some loops
    if (seed % 4 == 0)
        curves.insert(curves.begin(), GeoLineNew({v[0].x - 0.4 * t, v[0].y}, v[0]));
    return curves;
}

class SimplifiedBox : public ::testing::TestWithParam<Shape>
{
};

TEST_P(SimplifiedBox, IsTheBoxGrownAfterwards)
{
    const Shape& s = GetParam();
    const double t = 1e-3;
    for (unsigned seed = 1; seed <= 300; ++seed)
    {
        std::vector<GeoCurve*> curves = seededLoop(s, seed, t);
        for (GeoCurve* c : curves)
            ASSERT_TRUE(c) << s.name << " seed " << seed;
        LoopPtr loop(loopOf(curves));
        GeoLoopSimplify(loop.get(), t);
        const GeoBox got = loop->box;
        GeoLoopUpdateBox(loop.get());
        const GeoBox& want = loop->box;
        EXPECT_TRUE(sameBits(got.xmin, want.xmin) && sameBits(got.ymin, want.ymin) &&
                    sameBits(got.xmax, want.xmax) && sameBits(got.ymax, want.ymax))
            << s.name << " seed " << seed << ": " << got.xmin << " " << got.ymin << " " << got.xmax << " "
            << got.ymax << " against " << want.xmin << " " << want.ymin << " " << want.xmax << " "
            << want.ymax;
    }
}

// Distinct corner data on every edge, so that a shift of it shows.
void markCorners(GeoLoop* loop)
{
    const int16_t kinds[] = {GEO_CONVEXITY_CONVEX, GEO_CONVEXITY_CONCAVE, GEO_CONVEXITY_TANGENT};
    int i = 0;
    for (GeoListNode* n = loop->edges->first; n; n = n->next, ++i)
    {
        auto* e = static_cast<GeoEdge*>(n->data);
        e->convexity = kinds[i % 3];
        e->corner[0] = i;
        e->corner[1] = -0.5 * i;
    }
}

// Everything of the two loops that the simplification and the reversal set, bit for bit,
// the lists walked both ways.

TEST_P(SimplifiedBox, TurnedRoundInThePassIsSimplifiedThenReversed)
{
    const Shape& s = GetParam();
    const double t = 1e-3;
    GeoToleranceScope restore{1e-6, 10000};
    for (unsigned seed = 1; seed <= 300; ++seed)
    {
        const std::string what = std::string(s.name) + " seed " + std::to_string(seed);
        // the whole loop, and its first edges alone (one, two, three: open or barely a loop)
        for (const size_t keep : {size_t(0), size_t(1), size_t(2), size_t(3)})
        {
            std::vector<GeoCurve*> a = seededLoop(s, seed, t), b = seededLoop(s, seed, t);
            if (keep && keep < a.size())
            {
                for (size_t i = keep; i < a.size(); ++i)
                {
                    GeoCurveFree(a[i]);
                    GeoCurveFree(b[i]);
                }
                a.resize(keep);
                b.resize(keep);
            }
            LoopPtr turned(loopOf(a)), want(loopOf(b));
            markCorners(turned.get());
            markCorners(want.get());
            GeoLoopPlainArea areaTurned, areaWant;
            const double gapTurned = GeoLoopSimplifyAddingArea(turned.get(), t, &areaTurned, true);
            const double gapWant = GeoLoopSimplifyAddingArea(want.get(), t, &areaWant);
            const bool aboveWant = areaWant.above(want.get(), GeoTolP(), true);
            GeoLoopReverse(want.get());
            const std::string at = what + " first " + std::to_string(keep);
            EXPECT_TRUE(sameBits(gapTurned, gapWant)) << at;
            EXPECT_EQ(areaTurned.count(), areaWant.count()) << at;
            EXPECT_EQ(areaTurned.above(turned.get(), GeoTolP(), true), aboveWant) << at;
            expectLoopsBitForBit(turned.get(), want.get(), at);
        }
    }
}

const Shape kShapes[] = {
    {"ExactJoints", {3, 4}, 0, false, false},
    {"InexactJoints", {3, 4}, 0.4, false, false},
    {"InexactJointsWithArcs", {-2, 7}, 0.4, false, true},
    {"ZeroCoordinates", {0, 0}, 0.4, true, true},
    {"AroundTheOrigin", {0, 0}, 0.4, false, true},
};

INSTANTIATE_TEST_SUITE_P(Loops, SimplifiedBox, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info)
                         { return std::string(info.param.name); });

} // namespace
