// The plain area a loop's simplification sums on the way, against GeoLoopArea: it may only
// say "above" where the area is above, and says so for plainly large loops either way round.
#include "TopologyHelpers.h"

#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoLoopBuild.h"
#include "geokernel/GeoLoopPlainArea.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

using namespace topo;

namespace
{

// Closed polygon of n lines around (x, y), its corners at evenly stepped angles with radius n / 2
// give or take 1.5. For n = 400 the radius stays between 198.5 and 201.5, so the outline is ragged
// but never crosses itself. n must be above 3 to keep the radius positive.
GeoLoop* noisy(int n, double x, double y, unsigned seed, bool cw)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> noise(-1.5, 1.5);
    std::vector<GeoCurve*> curves;
    std::vector<GeoPoint> pts;
    for (int i = 0; i < n; ++i)
    {
        const double a = 2 * std::numbers::pi * i / n * (cw ? -1 : 1), r = n * 0.5 + noise(rng);
        pts.push_back({x + r * std::cos(a), y + r * std::sin(a)});
    }
    // The modulo brings the last line back to the very coordinates the first one starts from, so
    // no rounding gap is left.
    for (size_t i = 0; i < pts.size(); ++i)
        curves.push_back(GeoLineNew(pts[i], pts[(i + 1) % pts.size()]));
    return loopOf(curves);
}

// A 10 x 10 square with its lower left box corner at (x, y) and corners rounded to r, which must
// stay below 5 for the sides to keep a length. With r = 2 the area is 100 - (4 - pi) * 4, about
// 96.57.
GeoLoop* rounded(double x, double y, double r, bool cw)
{
    GeoLoop* l = loopOf({
        GeoLineNew({x + r, y}, {x + 10 - r, y}),
        GeoArcFromStartTangentEnd({x + 10 - r, y}, {1, 0}, {x + 10, y + r}),
        GeoLineNew({x + 10, y + r}, {x + 10, y + 10 - r}),
        GeoArcFromStartTangentEnd({x + 10, y + 10 - r}, {0, 1}, {x + 10 - r, y + 10}),
        GeoLineNew({x + 10 - r, y + 10}, {x + r, y + 10}),
        GeoArcFromStartTangentEnd({x + r, y + 10}, {-1, 0}, {x, y + 10 - r}),
        GeoLineNew({x, y + 10 - r}, {x, y + r}),
        GeoArcFromStartTangentEnd({x, y + r}, {0, -1}, {x + r, y}),
    });
    if (cw)
        GeoLoopReverse(l);
    return l;
}

} // namespace

TEST(LoopPlainArea, SaysAboveOnlyWhereTheAreaIsAbove)
{
    GeoToleranceScope restore{1e-6, 10000};
    const double P = GeoTolP();
    struct Case
    {
        const char* name;
        std::function<GeoLoop*()> make;
        bool large; // plainly above one way round, plainly below the other
    };
    // Sides of squares whose areas are 0.98 P and 1.02 P, just either side of the threshold.
    const double under = std::sqrt(0.98 * P), over = std::sqrt(1.02 * P);
    const std::vector<Case> cases = {
        {"square", [] { return squareLoop(0, 0, 10); }, true},
        {"clockwise square", [] { return squareLoop(0, 0, 10, true); }, true},
        {"square far off", [] { return squareLoop(-3e5, 7e5, 10); }, true},
        {"rounded", [] { return rounded(0, 0, 2, false); }, true},
        {"clockwise rounded far off", [] { return rounded(4e4, -2e4, 2, true); }, true},
        {"noisy", [] { return noisy(400, 0, 0, 3, false); }, true},
        {"clockwise noisy far off", [] { return noisy(400, 1e5, 1e5, 4, true); }, true},
        {"square just under", [=] { return squareLoop(5, 5, under); }, false},
        {"square just over", [=] { return squareLoop(5, 5, over); }, false},
        // a triangle open on one side, of area 0.875 P as GeoLoopArea takes it (its gap too
        // wide for the simplification to close)
        {"open triangle",
         [=] {
             // The full triangle has 0.5 * 0.1 * 35 P = 1.75 P; closing the path through its box
             // centre, 0.05 from the gap, takes off 0.5 * 35 P * 0.05 = 0.875 P.
             return polygonLoop({{100, 100}, {100.1, 100}, {100, 100 + 35 * P}}, false);
         },
         false},
        // a figure of eight whose lobes cancel
        {"eight",
         [] {
             // Two triangles of 25 each meet at (5, 5) and run opposite ways round.
             return polygonLoop({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
         },
         false},
    };
    for (const Case& c : cases)
        for (const bool reversed : {false, true})
        {
            SCOPED_TRACE(testing::Message() << c.name << (reversed ? " reversed" : ""));
            LoopPtr loop(c.make());
            GeoLoopPlainArea area;
            GeoLoopSimplifyAddingArea(loop.get(), P, &area);
            ASSERT_EQ(area.count(), GeoListCount(loop->edges));
            const bool magnitude = area.magnitudeAbove(loop.get(), P);
            // Asked before the loop is turned: the flag alone must account for the direction. The
            // exact area is then taken from the loop really reversed.
            const bool above = area.above(loop.get(), P, reversed);
            if (reversed)
                GeoLoopReverse(loop.get());
            const double exact = GeoLoopArea(loop.get());
            // One-way checks: a "no" passes anywhere, a "yes" must be true.
            EXPECT_TRUE(!above || exact > P) << exact;
            EXPECT_TRUE(!magnitude || std::fabs(exact) > P) << exact;
            if (c.large)
            {
                // Here a needless "no" fails too. The reversed square has area -100, so above must
                // be false while the magnitude is still above.
                EXPECT_EQ(above, exact > P) << exact;
                EXPECT_TRUE(magnitude);
            }
        }
}
