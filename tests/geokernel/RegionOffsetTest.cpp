// Region offsets: outer loop and holes offset together, overlaps resolved, regions
// regrouped.
#include "RegionValidity.h"
#include "TopologyHelpers.h"

#include "geokernel/GeoRegionOffset.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

using namespace topo;

namespace
{

class RegionOffset : public ::testing::Test
{
protected:
    GeoToleranceScope restore{1e-6, 10000};
};

GeoRegion* squareWithHole(double hx, double hy, double side)
{
    GeoList* loops = GeoListNew();
    GeoListAppend(loops, squareLoop(0, 0, 10));
    GeoListAppend(loops, squareLoop(hx, hy, side, true));
    return GeoRegionNew(loops);
}

TEST_F(RegionOffset, SquareWithHole)
{
    const double pi = std::numbers::pi;
    const double r3 = std::sqrt(3.0);
    struct Case
    {
        double hx, hy, d;
        int regions;
        int loops; // of the first region
        double area;
    } cases[] = {
        {3, 3, 1, 1, 2, 144 - 4 + pi - 4},        // outer grows with arcs, hole shrinks sharp
        {3, 3, 2.5, 1, 1, 100 + 100 + 6.25 * pi}, // the hole vanishes
        {3, 3, -2, 0, 0, 0},                      // grown hole swallows the shrunk outer
        {3, 3, -1, 1, 2, 64 - (36 - 4 + pi)},     // hole grows with arcs inside the outer
        {5, 3, -2, 1, 1, 10 - r3 - 2 * pi / 3},   // grown hole cuts through the outer
    };
    for (const Case& c : cases)
    {
        RegionPtr region(squareWithHole(c.hx, c.hy, 4));
        RegionListPtr out(GeoRegionOffset(region.get(), c.d, nullptr, nullptr));
        EXPECT_TRUE(regionsValid(out.get()));
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(GeoListCount(out.get()), c.regions) << c.hx << " " << c.d;
        if (!c.regions)
            continue;
        auto* r = static_cast<GeoRegion*>(out->first->data);
        EXPECT_EQ(GeoListCount(r->loops), c.loops) << c.hx << " " << c.d;
        EXPECT_NEAR(GeoRegionArea(r->loops), c.area, 1e-6) << c.hx << " " << c.d;
        EXPECT_EQ(GeoLoopOrientation(static_cast<GeoLoop*>(r->loops->first->data)), 0);
        // The source keeps its loops and their running.
        EXPECT_NEAR(GeoRegionArea(region->loops), 84, 1e-9);
    }
}

TEST_F(RegionOffset, InwardOffsetSplitsIntoTwoRegions)
{
    // A dumbbell: two 10 x 10 squares joined by a 10 x 2 bar; inward by 1.5 the bar goes.
    RegionPtr region(GeoRegionFromLoop(polygonLoop({{0, 0},
                                                    {10, 0},
                                                    {10, 4},
                                                    {20, 4},
                                                    {20, 0},
                                                    {30, 0},
                                                    {30, 10},
                                                    {20, 10},
                                                    {20, 6},
                                                    {10, 6},
                                                    {10, 10},
                                                    {0, 10}})));
    RegionListPtr out(GeoRegionOffset(region.get(), -1.5, nullptr, nullptr));
    EXPECT_TRUE(regionsValid(out.get()));
    ASSERT_EQ(GeoListCount(out.get()), 2);
    for (GeoListNode* n = out->first; n; n = n->next)
    {
        auto* r = static_cast<GeoRegion*>(n->data);
        EXPECT_EQ(GeoListCount(r->loops), 1);
        EXPECT_GT(GeoRegionArea(r->loops), 49);
        EXPECT_LT(GeoRegionArea(r->loops), 50);
    }
}

TEST_F(RegionOffset, LoopsToRegionsNestsIslandsInHoles)
{
    // Outer 0..30, hole 5..25, island 10..20 with its own hole 13..17, and a lone hole
    // far away that lies in nothing.
    GeoList* loops = GeoListNew();
    GeoListAppend(loops, squareLoop(0, 0, 30));
    GeoListAppend(loops, squareLoop(5, 5, 20, true));
    GeoListAppend(loops, squareLoop(10, 10, 10));
    GeoListAppend(loops, squareLoop(13, 13, 4, true));
    GeoListAppend(loops, squareLoop(100, 0, 4, true));
    RegionListPtr out(GeoListNew());
    GeoOffsetLoopsToRegions(loops, out.get());
    GeoListDelete(loops);
    ASSERT_EQ(GeoListCount(out.get()), 2);
    double areas[2] = {};
    int i = 0;
    for (GeoListNode* n = out->first; n; n = n->next)
    {
        auto* r = static_cast<GeoRegion*>(n->data);
        EXPECT_EQ(GeoListCount(r->loops), 2);
        areas[i++] = GeoRegionArea(r->loops);
    }
    EXPECT_TRUE(regionsValid(out.get()));
    EXPECT_NEAR(areas[0], 100 - 16, 1e-9); // the island first
    EXPECT_NEAR(areas[1], 900 - 400, 1e-9);
}

// One loop grouped on its own makes a region exactly when GeoLoopArea puts it above the
// point tolerance, however near the tolerance the area lies: triangles and lenses (a chord
// closed by an arc) scaled to areas about P, thin ones whose area is small beside their
// size, nearly flat arcs, and loops of many arcs far above P.
struct OneLoop
{
    const char* name;
    GeoLoop* (*make)(double scale);
};

GeoLoop* triangle(double scale)
{
    // area scale * P, one side a unit long
    const double h = 2 * scale * GeoTolP();
    return polygonLoop({{0.25, 0.5}, {1.25, 0.5}, {0.75, 0.5 + h}});
}

GeoLoop* thinTriangle(double scale)
{
    const double h = 2 * scale * GeoTolP() / 1e4;
    return polygonLoop({{-3e3, 7e3}, {7e3, 7e3}, {2e3, 7e3 + h}});
}

GeoLoop* lens(double scale)
{
    // a segment of sagitta s on a unit chord has an area of about 2/3 s
    const double s = 1.5 * scale * GeoTolP();
    return loopOf({GeoLineNew({1, 1}, {2, 1}), GeoArc3Points({2, 1}, {1.5, 1 - s}, {1, 1})});
}

GeoLoop* flatArcs(double scale)
{
    // two nearly flat arcs facing each other, of sagittas s and s / 2
    const double s = scale * GeoTolP();
    return loopOf(
        {GeoArc3Points({0.5, 2}, {1, 2 - s}, {1.5, 2}), GeoArc3Points({1.5, 2}, {1, 2 + s / 2}, {0.5, 2})});
}

GeoLoop* flattenedArc(double scale)
{
    // the triangle with its last side an arc whose bulge was set to 0 (as a simplification
    // flattens small arcs): the chord alone counts
    const double h = 2 * scale * GeoTolP();
    GeoCurve* arc = GeoArc3Points({0.75, 0.5 + h}, {0.5, 0.6}, {0.25, 0.5});
    if (arc)
        static_cast<GeoArcData*>(arc->data)->bulge = 0;
    return loopOf({GeoLineNew({0.25, 0.5}, {1.25, 0.5}), GeoLineNew({1.25, 0.5}, {0.75, 0.5 + h}), arc});
}

GeoLoop* pastItsHalf(double scale)
{
    // an arc of radius scale run on past its stored half (from 0 to 60 degrees) into the
    // complement, closed by its chord
    GeoCurve* arc =
        GeoArc3Points({scale, 0}, {scale * std::sqrt(0.75), scale / 2}, {scale / 2, scale * std::sqrt(0.75)});
    GeoPoint end{};
    if (arc)
    {
        arc->end.t = 1.5;
        GeoCurveFixIndex(arc, &arc->end);
        GeoCurveUpdateBox(arc);
        GeoCurveEndPoint(arc, &end);
    }
    return loopOf({arc, GeoLineNew(end, {scale, 0})});
}

GeoLoop* roundedSquare(double scale)
{
    // a square of side scale with arcs of radius scale / 4 at the corners
    const double r = scale / 4, a = scale / 2;
    const double c = r * std::sqrt(0.5);
    return loopOf({GeoLineNew({-a + r, -a}, {a - r, -a}),
                   GeoArc3Points({a - r, -a}, {a - r + c, -a + r - c}, {a, -a + r}),
                   GeoLineNew({a, -a + r}, {a, a - r}),
                   GeoArc3Points({a, a - r}, {a - r + c, a - r + c}, {a - r, a}),
                   GeoLineNew({a - r, a}, {-a + r, a}),
                   GeoArc3Points({-a + r, a}, {-a + r - c, a - r + c}, {-a, a - r}),
                   GeoLineNew({-a, a - r}, {-a, -a + r}),
                   GeoArc3Points({-a, -a + r}, {-a + r - c, -a + r - c}, {-a + r, -a})});
}

TEST_F(RegionOffset, OneLoopMakesARegionWhenItsAreaIsAboveTheTolerance)
{
    const OneLoop shapes[] = {
        {"triangle", triangle},           {"thin triangle", thinTriangle}, {"lens", lens},
        {"flat arcs", flatArcs},          {"flattened arc", flattenedArc}, {"arc past its half", pastItsHalf},
        {"rounded square", roundedSquare}};
    const double scales[] = {0.5, 0.999, 0.9999999, 1, 1.0000001, 1.001, 2, 1e3, -0.5, -1.001, -2};
    for (const OneLoop& shape : shapes)
        for (double scale : scales)
            for (bool reversed : {false, true})
            {
                GeoLoop* loop = shape.make(scale);
                ASSERT_TRUE(loop && GeoLoopUpdateClosed(loop)) << shape.name << " " << scale;
                if (reversed)
                    GeoLoopReverse(loop);
                const bool above = GeoLoopArea(loop) > GeoTolP();
                GeoList* loops = GeoListNew();
                GeoListAppend(loops, loop);
                RegionListPtr out(GeoListNew());
                GeoOffsetLoopsToRegions(loops, out.get());
                GeoListDelete(loops);
                EXPECT_EQ(GeoListCount(out.get()), above ? 1 : 0)
                    << shape.name << " at " << scale << (reversed ? " reversed" : "");
            }
}

TEST_F(RegionOffset, ResultEdgesPointOnlyAtLiveSourceEdges)
{
    RegionPtr region(squareWithHole(5, 3, 4));
    RegionListPtr out(GeoRegionOffset(region.get(), -2, nullptr, nullptr));
    EXPECT_TRUE(regionsValid(out.get()));
    ASSERT_EQ(GeoListCount(out.get()), 1);
    auto* r = static_cast<GeoRegion*>(out->first->data);
    for (GeoListNode* ln = r->loops->first; ln; ln = ln->next)
        for (GeoListNode* n = static_cast<GeoLoop*>(ln->data)->edges->first; n; n = n->next)
        {
            const GeoEdge* e = static_cast<GeoEdge*>(n->data);
            if (!e->origin)
                continue;
            bool inSource = false;
            for (GeoListNode* sl = region->loops->first; sl; sl = sl->next)
                inSource = inSource || e->origin->loop == sl->data;
            EXPECT_TRUE(inSource);
        }
}

} // namespace

TEST_F(RegionOffset, OffsetsOfALongNoisyOutlineCloseEveryJoint)
{
    // the benchmark's outline: 10 000 edges of a few units around a circle, radial noise
    constexpr int n = 10000;
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> noise(-1.5, 1.5);
    GeoList* edges = GeoListNew();
    std::vector<GeoPoint> p;
    for (int i = 0; i < n; ++i)
    {
        const double a = 2 * std::numbers::pi * i / n, r = n * 0.5 + noise(rng);
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    for (int i = 0; i < n; ++i)
        GeoListAppend(edges, GeoEdgeNew(nullptr, GeoLineNew(p[size_t(i)], p[size_t((i + 1) % n)]), 1));
    GeoLoop* loop = GeoLoopNew(nullptr, edges);
    GeoLoopUpdateClosed(loop);
    RegionPtr region(GeoRegionFromLoop(loop));
    for (double d : {5.0, -5.0})
    {
        RegionListPtr out(GeoRegionOffset(region.get(), d, nullptr, nullptr));
        ASSERT_EQ(GeoListCount(out.get()), 1) << d;
        int open = 0;
        double worst = 0;
        for (GeoListNode* ln = static_cast<GeoRegion*>(out->first->data)->loops->first; ln; ln = ln->next)
        {
            const GeoList* le = static_cast<GeoLoop*>(ln->data)->edges;
            for (GeoListNode* en = le->first; en; en = en->next)
            {
                GeoPoint a, b;
                ASSERT_TRUE(GeoEdgeEndPoint(static_cast<GeoEdge*>(en->data), &a));
                ASSERT_TRUE(
                    GeoEdgeStartPoint(static_cast<GeoEdge*>((en->next ? en->next : le->first)->data), &b));
                const double gap = std::hypot(a.x - b.x, a.y - b.y);
                open += gap > 1e-9;
                worst = std::fmax(worst, gap);
            }
        }
        EXPECT_EQ(open, 0) << d << ": widest " << worst;
        EXPECT_TRUE(regionsValid(out.get())) << d;
    }
}
