// Offsets of noisy outlines keep their area: inward and outward offsets of seeded random
// outlines agree with GEOS's buffer of the same polygon, and none comes back empty where
// GEOS has area. Nearly collinear neighbours, whose offsets are joined end to end, are the
// cases that once lost a whole section.
#include "GeosBufferArea.h"
#include "KernelTestSupport.h"
#include "RegionValidity.h"
#include "TopologyHelpers.h"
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

// n points around a circle of radius 60 + n / 20, each radius moved by up to 40.
std::vector<GeoPoint> spikyOutline(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> jitter(-40, 40);
    std::vector<GeoPoint> pts;
    for (int i = 0; i < n; ++i)
    {
        const double a = 2 * pi * i / n, r = 60 + n * 0.05 + jitter(rng);
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return pts;
}

// The concave joints of the offsets of a counter-clockwise outline by d: where the two
// offsets cross inside both edges, where an edge is too short for that, and where the
// turn is near straight (its sine below 1e-3).
struct ConcaveJoints
{
    int crossing = 0, tooShort = 0, nearStraight = 0;
};

void countConcaveJoints(const std::vector<GeoPoint>& pts, double d, ConcaveJoints* kinds)
{
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i)
    {
        const GeoPoint p = pts[(i + n - 1) % n], q = pts[i], r = pts[(i + 1) % n];
        const double la = std::hypot(q.x - p.x, q.y - p.y), lb = std::hypot(r.x - q.x, r.y - q.y);
        const double sine = ((q.x - p.x) * (r.y - q.y) - (q.y - p.y) * (r.x - q.x)) / (la * lb);
        const double cosine = ((q.x - p.x) * (r.x - q.x) + (q.y - p.y) * (r.y - q.y)) / (la * lb);
        // outwards the right turns are concave, inwards the left ones
        if ((d > 0 ? -sine : sine) <= 1.8e-4)
            continue;
        if (std::fabs(sine) < 1e-3)
            ++kinds->nearStraight;
        else if (std::fabs(d) * std::tan(0.5 * std::atan2(std::fabs(sine), cosine)) < std::min(la, lb))
            ++kinds->crossing;
        else
            ++kinds->tooShort;
    }
}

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

    // The offset with its concave joints trimmed, against GEOS's buffer (within `relative`
    // of its area) and against the offset split at every concave joint: the same regions.
    void checkTrimmed(const std::vector<GeoPoint>& pts, double d, double relative)
    {
        SCOPED_TRACE(testing::Message() << "edges " << pts.size() << " d " << d);
        const Result r = kernelOffset(pts, d);
        Result split;
        {
            topo::ConcaveJointsSplit splitting;
            split = kernelOffset(pts, d);
        }
        const double expected = geosref::bufferArea(geos, pts, d);
        ASSERT_GT(expected, 0);
        EXPECT_NEAR(r.area, expected, relative * expected);
        EXPECT_EQ(r.regions, split.regions);
        EXPECT_NEAR(r.area, split.area, 1e-9 * split.area);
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

// Seeded noisy and spiky outlines both ways: their offsets' concave joints of every kind,
// crossing inside both edges (trimmed), on edges too short for that, and near straight.
TEST_F(OffsetKeepsArea, TrimmedConcaveJointsKeepTheOffset)
{
    ASSERT_NE(geos, nullptr);
    ConcaveJoints kinds;
    for (const double d : {0.7, -0.7, 2.5, -2.5, 5.0, -5.0, 13.0, -13.0})
        for (unsigned seed : {3u, 4u})
        {
            // GEOS's round joins are chords, 256 to a quadrant: the many arcs of the spiky
            // outlines' offsets take 1e-5, as at the other offsets compared with GEOS
            const struct
            {
                std::vector<GeoPoint> pts;
                double relative;
            } outlines[] = {{noisyOutline(1200, seed, 1.5), 1e-6},
                            {noisyOutline(600, seed, 0.2), 1e-6},
                            {spikyOutline(400, seed), 1e-5}};
            for (const auto& o : outlines)
            {
                countConcaveJoints(o.pts, d, &kinds);
                checkTrimmed(o.pts, d, o.relative);
            }
        }
    EXPECT_GT(kinds.crossing, 1000);
    EXPECT_GT(kinds.tooShort, 1000);
    EXPECT_GT(kinds.nearStraight, 10);
}

// A notch whose tip lies 0.6 from the point where the inward offsets of the bottom and the
// right side cross, 1 in from both: the chain runs on through a stretch too near the
// source, which the notch's offsets cut out. At every start vertex.
TEST_F(OffsetKeepsArea, TrimmedCornerTooNearAThirdEdge)
{
    ASSERT_NE(geos, nullptr);
    const std::vector<GeoPoint> outline{{0, 0}, {10, 0}, {10, 3}, {9.2, 3}, {9, 1.6}, {8.8, 3}, {0, 3}};
    for (size_t k = 0; k < outline.size(); ++k)
    {
        std::vector<GeoPoint> pts;
        for (size_t i = 0; i < outline.size(); ++i)
            pts.push_back(outline[(k + i) % outline.size()]);
        checkTrimmed(pts, -1, 1e-6);
        // the raw offset to the right of the reversed outline, inwards: the corner is trimmed
        GeoList* edges = GeoListNew();
        for (size_t i = pts.size(); i-- > 0;)
            GeoListAppend(edges, GeoEdgeNew(nullptr, GeoLineNew(pts[(i + 1) % pts.size()], pts[i]), 1));
        GeoLoop* loop = GeoLoopNew(nullptr, edges);
        GeoList* trimmed = GeoOffsetRawChains(loop, 1, 0);
        GeoList* split = nullptr;
        {
            topo::ConcaveJointsSplit splitting;
            split = GeoOffsetRawChains(loop, 1, 0);
        }
        EXPECT_LT(GeoListCount(trimmed), GeoListCount(split)) << "start " << k;
        for (GeoList* chains : {trimmed, split})
            GeoListFree(chains,
                        [](void* c)
                        {
                            GeoLoopFreeCrossings(static_cast<GeoLoop*>(c));
                            GeoLoopFree(static_cast<GeoLoop*>(c));
                        });
        GeoLoopFree(loop);
    }
}

} // namespace
