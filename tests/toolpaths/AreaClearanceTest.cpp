// Area clearance: raster lines joined into zig-zags with a finishing contour, and offset
// rings joined when their starts are close; the kernel's tolerances come back after.
#include "ToolpathFixture.h"

#include "core/ScopedTolerance.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoTolerance.h"
#include "toolpaths/ToolpathGeneration.h"

#include <gtest/gtest.h>

using namespace tpfixture;

namespace
{
// Flattens a curve to its corner points: the start of the first segment, then the end of each one,
// so n segments give n + 1 points. Arcs are reduced to their end points. A curve that yields no
// segment run gives an empty vector, which the size checks of the callers then report.
std::vector<VERTEX> Vertices(CCadObject* o)
{
    std::vector<VERTEX> out;
    CSegmentRun run;
    if (!GetSegmentRun(o, &run))
        return out;
    out.push_back(MakeVertex(run[0].startX, run[0].startY));
    for (const CSegment& s : run)
        out.push_back(MakeVertex(s.endX, s.endY));
    return out;
}

// Adds the toolpath without computing it; the caller still has to run Generate. Strategy 0 gives
// the raster and 1 the offset rings. The default diameter of 6 means a radius of 3, which is the 3
// found in the expected insets, and the 6 that bounds the links.
CToolpath* Clearance(Project& p, CCadObject* part, int strategy, double stepOver, double diameter = 6)
{
    CToolpath* t = p.AddToolpath(TOOLPATH_AREA_CLEARANCE, {part}, SlotDrill(diameter, 2, stepOver));
    t->ClearanceStrategy = strategy;
    return t;
}
} // namespace

TEST(AreaClearanceTest, SquareGivesOneZigZagAndItsFinishingSquare)
{
    CScopedTolerance toll(0.02);
    Project p;
    CCadObject* part = p.AddRegion(Square(0, 0, 20));
    CToolpath* t = Clearance(p, part, 0, 2);
    p.Generate(t);
    const auto curves = Tagged(part->cam->CurvesA.get(), t->Id);
    ASSERT_EQ(curves.size(), 2u);
    // Lines at y = 14, 12, 10, 8, 6 from x = 5 to 15, the farthest positive line first.
    const std::vector<VERTEX> zig = Vertices(curves[0]);
    // Five lines with two ends each. The check has to stop the test, because ys[k / 2] below would
    // run past its five entries if there were more than ten points.
    ASSERT_EQ(zig.size(), 10u);
    const double ys[] = {14, 12, 10, 8, 6};
    for (size_t k = 0; k < zig.size(); ++k)
    {
        EXPECT_NEAR(zig[k].y, ys[k / 2], 1e-6) << k;
        // Accepts x = 5 as well as x = 15, so the test does not fix the direction in which the
        // first line is cut.
        EXPECT_NEAR(std::fabs(zig[k].x - 10), 5, 1e-6) << k;
    }
    // An odd k is the end of one line and k + 1 the start of the next, so the pairs are (1, 2),
    // (3, 4), (5, 6) and (7, 8). Equal x means the link runs straight up or down.
    for (size_t k = 1; k + 1 < zig.size(); k += 2)
        EXPECT_NEAR(zig[k].x, zig[k + 1].x, 1e-6) << "a zig-zag turns on the same side";
    // The finishing contour is the 20 square moved in by the tool radius: 0 + 3 on the left, 20 -
    // 3 on the right.
    const CRectD finish = Extents(curves[1]);
    EXPECT_NEAR(finish.left, 3, 1e-6);
    EXPECT_NEAR(finish.right, 17, 1e-6);
    EXPECT_TRUE(curves[1]->IsClosed());
}

TEST(AreaClearanceTest, ChainingJoinsByTheFourEndCases)
{
    using Seg = std::pair<VERTEX, VERTEX>;
    auto V = [](double x, double y) { return MakeVertex(x, y); };
    struct Case
    {
        const char* what;
        std::vector<Seg> segments;
        std::vector<std::vector<VERTEX>> chains;
    };
    // With the limit of 3 used below, the gaps are 1 in the first two cases, about 1.41 in the
    // next two, 9 in the fifth and 0 in the last. In the second case, the first two segments join
    // as in the first case, and the third then meets the chain's new end (10, 1) with its own end
    // (10, 2).
    const Case cases[] = {
        {"start near the chain's start: reversed, then S, E",
         {{V(0, 0), V(10, 0)}, {V(0, 1), V(10, 1)}},
         {{V(10, 0), V(0, 0), V(0, 1), V(10, 1)}}},
        {"end near the chain's end: E, then S",
         {{V(0, 0), V(10, 0)}, {V(0, 1), V(10, 1)}, {V(20, 2), V(10, 2)}},
         {{V(10, 0), V(0, 0), V(0, 1), V(10, 1), V(10, 2), V(20, 2)}}},
        {"end near the chain's start: reversed, then E, S",
         {{V(0, 0), V(10, 0)}, {V(-10, 1), V(-1, 1)}},
         {{V(10, 0), V(0, 0), V(-1, 1), V(-10, 1)}}},
        {"start near the chain's end: S, E",
         {{V(0, 0), V(10, 0)}, {V(11, 1), V(20, 1)}},
         {{V(0, 0), V(10, 0), V(11, 1), V(20, 1)}}},
        {"too far: a new chain",
         {{V(0, 0), V(10, 0)}, {V(0, 9), V(10, 9)}},
         {{V(0, 0), V(10, 0)}, {V(0, 9), V(10, 9)}}},
        {"an equal point is not repeated",
         {{V(0, 0), V(10, 0)}, {V(10, 0), V(10, 5)}},
         {{V(0, 0), V(10, 0), V(10, 5)}}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::vector<VERTEX>> chains;
        ChainRasterSegments(c.segments, 3, &chains);
        // Both size checks stop the test, since the loops index the two lists side by side.
        ASSERT_EQ(chains.size(), c.chains.size()) << c.what;
        for (size_t i = 0; i < chains.size(); ++i)
        {
            ASSERT_EQ(chains[i].size(), c.chains[i].size()) << c.what;
            for (size_t k = 0; k < chains[i].size(); ++k)
                EXPECT_NEAR(Distance(chains[i][k], c.chains[i][k]), 0, 1e-12) << c.what << " point " << k;
        }
    }
}

TEST(AreaClearanceTest, ALineThroughAVertexIsShiftedBeforeItIsUsed)
{
    // The centre line y = 5 touches the notch's vertex (10, 5): three crossings.
    Project p;
    // At y = 5, the outline is met at x = 0, 10 and 20, an odd number that cannot be paired into
    // inside stretches. At y = 5.01, the notch is cut at 9.99 and 10.01, giving four crossings and
    // the two segments 0 to 9.99 and 10.01 to 20.
    CCadObject* part = p.AddRegion({{0, 0}, {20, 0}, {20, 10}, {15, 10}, {10, 5}, {5, 10}, {0, 10}});
    CPassList boundary;
    auto outline = std::make_unique<CCadObject>();
    // The boundary is a copy of the part's own outline with no inset, so the raster reaches the
    // edges and the crossings above hold. The part keeps its curve for ContainsPoint below.
    outline->SetCurve(GeoCurveCopy(part->curve.get()), FALSE, CAD_OBJ_POLYLINE);
    boundary.push_back(std::move(outline));
    std::vector<std::pair<VERTEX, VERTEX>> segments;
    RasterFill(part, boundary, &segments, 0, 2);
    int nearCentre = 0;
    for (const auto& s : segments)
        if (std::fabs(s.first.y - 5) < 0.5)
        {
            ++nearCentre;
            EXPECT_NEAR(s.first.y, 5.01, 1e-9) << "shifted by 0.005 x step";
        }
    EXPECT_EQ(nearCentre, 2) << "one segment on each side of the vertex";
    // Every segment lies inside the region.
    for (const auto& s : segments)
        EXPECT_TRUE(part->ContainsPoint((s.first.x + s.second.x) / 2, (s.first.y + s.second.y) / 2));
}

TEST(AreaClearanceTest, AHoleSplitsTheRasterIntoChainsOnBothSides)
{
    CScopedTolerance toll(0.02);
    Project p;
    CCadObject* part = p.AddRegion(Square(0, 0, 60), {Reversed(Square(20, 20, 20))});
    CToolpath* t = Clearance(p, part, 0, 2);
    p.Generate(t);
    const auto curves = Tagged(part->cam->CurvesA.get(), t->Id);
    // Open zig-zags, then the two finishing contours.
    size_t open = 0;
    for (CCadObject* c : curves)
        if (!c->IsClosed())
            ++open;
    // One closed contour follows the outer square and one the hole.
    ASSERT_EQ(curves.size() - open, 2u);
    EXPECT_GE(open, 2u);
    double leftOfHole = 0, rightOfHole = 0;
    // Relies on the open chains coming before the closed contours in the list, so the first
    // curves, as many as were counted, are the zig-zags.
    for (size_t i = 0; i < open; ++i)
    {
        const auto v = Vertices(curves[i]);
        for (size_t k = 0; k + 1 < v.size(); ++k)
        {
            // Raster lines are horizontal, so a change of y marks a link between two lines.
            const bool raster = std::fabs(v[k].y - v[k + 1].y) < 1e-9;
            if (!raster)
            {
                EXPECT_LT(Distance(v[k], v[k + 1]), 6) << "a link between segments is shorter than D";
            }
            // Nothing within the tool radius of the hole.
            if (raster && v[k].y > 20 - 3 && v[k].y < 40 + 3)
            {
                // The hole spans 20 to 40. With the radius of 3, a cut level with it must end at x
                // = 17 or begin at x = 43.
                EXPECT_TRUE(std::max(v[k].x, v[k + 1].x) <= 17 + 1e-6 ||
                            std::min(v[k].x, v[k + 1].x) >= 43 - 1e-6);
                (std::max(v[k].x, v[k + 1].x) <= 17 + 1e-6 ? leftOfHole : rightOfHole) += 1;
            }
        }
    }
    // Without these two counts, the checks in the loop would also pass if no line ran beside the
    // hole.
    EXPECT_GT(leftOfHole, 0);
    EXPECT_GT(rightOfHole, 0);
}

TEST(AreaClearanceTest, OffsetRingsJoinWhileTheirStartsAreCloserThanTheToolWidth)
{
    CScopedTolerance toll(0.02);
    struct Case
    {
        double size, stepOver;
        size_t chains;
        int rings;
    };
    // Rings at 3, 5, 7, 9 inside 20 join; at 3, 11, 19 inside 40 (8 apart) they do not.
    for (const Case c : {Case{20, 2, 1, 4}, Case{40, 8, 3, 3}, Case{100, 0.5, 1, 94}})
    {
        Project p;
        CCadObject* part = p.AddRegion(Square(0, 0, c.size));
        CToolpath* t = Clearance(p, part, 1, c.stepOver);
        p.Generate(t);
        const auto curves = Tagged(part->cam->CurvesA.get(), t->Id);
        ASSERT_EQ(curves.size(), c.chains) << c.size;
        // The cut length is every ring's perimeter plus the links.
        double rings = 0;
        // Ring k lies 3 + k x step inside the square. For size 20 the sides are 14, 10, 6 and 2,
        // so the perimeters add up to 128. For size 100 the 94th ring is 49.5 in, and one more
        // would have no side left.
        for (int k = 0; k < c.rings; ++k)
            rings += 4 * (c.size - 2 * (3 + k * c.stepOver));
        double length = 0;
        for (CCadObject* curve : curves)
            length += curve->GetLength();
        EXPECT_GE(length, rings - 1e-6) << c.size;
        // Allows less than one tool width of link per ring: for size 20 the length must lie from
        // 128 up to 152.
        EXPECT_LT(length, rings + c.rings * 6) << c.size;
    }
}

TEST(AreaClearanceTest, KernelTolerancesComeBackAfterTheComputation)
{
    // Puts back the tolerances changed by this test itself when it ends, so later tests are not
    // affected.
    GeoToleranceScope outer;
    GeoSetTolerance(3e-9);
    GeoSetToleranceFactor(7);
    // The values are read back and compared exactly later, so a computation that reset them to
    // fixed defaults instead of the previous values would be noticed.
    const double t = GeoGetTolerance(), f = GeoGetToleranceFactor();
    for (int strategy = 0; strategy <= 1; ++strategy)
    {
        Project p;
        CCadObject* part = p.AddRegion(Square(0, 0, 20));
        CToolpath* t1 = Clearance(p, part, strategy, 2);
        p.Generate(t1);
        // Shows that curves were really computed; otherwise unchanged tolerances would prove
        // nothing.
        EXPECT_FALSE(Tagged(part->cam->CurvesA.get(), t1->Id).empty());
        EXPECT_EQ(GeoGetTolerance(), t) << strategy;
        EXPECT_EQ(GeoGetToleranceFactor(), f) << strategy;
    }
}
