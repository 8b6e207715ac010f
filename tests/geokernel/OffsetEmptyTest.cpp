// Offsets of noisy outlines keep their area: inward and outward offsets of seeded random
// outlines agree with GEOS's buffer of the same polygon, and none comes back empty where
// GEOS has area. Nearly collinear neighbours, whose offsets are joined end to end, are the
// cases that once lost a whole section.
#include "GeosBufferArea.h"
#include "KernelTestSupport.h"
#include "RegionValidity.h"
#include "geokernel/GeoConvexity.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoOffsetChains.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace
{

constexpr double pi = std::numbers::pi;

// n points around a circle of radius n / 2, each radius moved by up to noise.
std::vector<GeoPoint> noisyOutline(int n, unsigned seed, double noise)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> jitter(-noise, noise);
    std::vector<GeoPoint> pts;
    for (int i = 0; i < n; ++i)
    {
        const double a = 2 * pi * i / n, r = n * 0.5 + jitter(rng);
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return pts;
}

struct Result
{
    int regions = 0;
    double area = 0;
};

Result kernelOffset(const std::vector<GeoPoint>& pts, double distance)
{
    GeoList* edges = GeoListNew();
    for (size_t i = 0; i < pts.size(); ++i)
        GeoListAppend(edges, GeoEdgeNew(nullptr, GeoLineNew(pts[i], pts[(i + 1) % pts.size()]), 1));
    GeoLoop* loop = GeoLoopNew(nullptr, edges);
    GeoLoopOrient(loop, true);
    GeoRegion* region = GeoRegionFromLoop(loop);
    GeoList* out = GeoRegionOffset(region, distance, nullptr, nullptr);
    Result r;
    EXPECT_NE(out, nullptr);
    for (GeoListNode* n = out ? out->first : nullptr; n; n = n->next)
    {
        const auto* g = static_cast<const GeoRegion*>(n->data);
        EXPECT_TRUE(topo::regionValid(g));
        ++r.regions;
        r.area += GeoRegionArea(g->loops);
    }
    GeoRegionListFree(out);
    GeoRegionFree(region);
    return r;
}

// Distance of q from the line through p along unit direction t, positive on the left.
double side(GeoPoint p, GeoPoint t, GeoPoint q)
{
    return t.x * (q.y - p.y) - t.y * (q.x - p.x);
}

// The offsets of two source lines meeting at a nearly straight vertex, joined end to end,
// stay on their own offset lines: the join point lies at the distance from both sources.
TEST(OffsetJoin, NearlyCollinearLinesStayAtTheDistance)
{
    struct JoinCase
    {
        double turn; // of the second source line against the first, radians
        double la, lb;
    };
    const JoinCase cases[] = {{1.5e-4, 3, 3},   {-1.5e-4, 3, 3},  {1.5e-4, 40, 2},  {-1.5e-4, 40, 2},
                              {1.5e-4, 2, 40},  {-1.5e-4, 2, 40}, {1.9e-4, 3.2, 3}, {-4e-5, 3, 3.1},
                              {1e-4, 700, 0.5}, {-1e-4, 0.5, 700}};
    const double d = 1.5;
    const GeoPoint v{-603.5, 442.25};
    const double a0 = 0.6;
    for (const JoinCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "turn " << c.turn << " la " << c.la << " lb " << c.lb);
        const GeoPoint ta{std::cos(a0), std::sin(a0)}, tb{std::cos(a0 + c.turn), std::sin(a0 + c.turn)};
        const GeoPoint na{-ta.y, ta.x}, nb{-tb.y, tb.x};
        const GeoPoint as{v.x - c.la * ta.x + d * na.x, v.y - c.la * ta.y + d * na.y};
        const GeoPoint ae{v.x + d * na.x, v.y + d * na.y}, bs{v.x + d * nb.x, v.y + d * nb.y};
        const GeoPoint be{v.x + c.lb * tb.x + d * nb.x, v.y + c.lb * tb.y + d * nb.y};
        GeoEdge* a = GeoEdgeNew(nullptr, GeoLineNew(as, ae), 1);
        GeoEdge* b = GeoEdgeNew(nullptr, GeoLineNew(bs, be), 1);
        GeoOffsetJoinEdges(a, b, d * GEO_CONVEXITY_THRESHOLD);
        GeoPoint p[4]{};
        ASSERT_TRUE(GeoEdgeStartPoint(a, &p[0]) && GeoEdgeEndPoint(a, &p[1]) && GeoEdgeStartPoint(b, &p[2]) &&
                    GeoEdgeEndPoint(b, &p[3]));
        EXPECT_EQ(p[1].x, p[2].x);
        EXPECT_EQ(p[1].y, p[2].y);
        // every end on its own offset line, and each line still runs its own way
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_NEAR(side(v, ta, p[i]), d, 1e-11) << "a end " << i;
            EXPECT_NEAR(side(v, tb, p[2 + i]), d, 1e-11) << "b end " << i;
        }
        EXPECT_GT((p[1].x - p[0].x) * ta.x + (p[1].y - p[0].y) * ta.y, 0);
        EXPECT_GT((p[3].x - p[2].x) * tb.x + (p[3].y - p[2].y) * tb.y, 0);
        GeoEdgeFree(a);
        GeoEdgeFree(b);
    }
}

struct Case
{
    int n;
    unsigned seed;
    double distance;
};

class OffsetKeepsArea : public ::testing::Test
{
protected:
    void SetUp() override { geos = GEOS_init_r(); }
    void TearDown() override { GEOS_finish_r(geos); }

    void check(const Case& c)
    {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " seed " << c.seed << " d " << c.distance);
        const std::vector<GeoPoint> pts = noisyOutline(c.n, c.seed, 1.5);
        const Result r = kernelOffset(pts, c.distance);
        const double expected = geosref::bufferArea(geos, pts, c.distance);
        ASSERT_GT(expected, 0);
        EXPECT_EQ(r.regions, 1);
        EXPECT_NEAR(r.area, expected, 1e-6 * expected);
    }

    GEOSContextHandle_t geos = nullptr;
};

// Outlines whose inward offsets once came back as an empty list.
TEST_F(OffsetKeepsArea, ReportedInwardOffsets)
{
    ASSERT_NE(geos, nullptr);
    const Case cases[] = {{1500, 11, -1.5}, {1500, 11, -5}, {1500, 13, -1.5}};
    for (const Case& c : cases)
        check(c);
}

// Seeded outlines of 300 to 2000 edges offset both ways by 0.5 to 12.
TEST_F(OffsetKeepsArea, SeededSweepAgreesWithGeos)
{
    ASSERT_NE(geos, nullptr);
    std::mt19937 rng(20261219);
    std::uniform_int_distribution<int> size(300, 2000);
    std::uniform_real_distribution<double> distance(0.5, 12);
    for (int k = 0; k < 24; ++k)
    {
        const int n = size(rng);
        const double d = distance(rng) * (k % 2 ? 1 : -1);
        check({n, unsigned(100 + k), d});
    }
}

} // namespace
