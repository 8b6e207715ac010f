// Offsets of noisy outlines keep their area: inward and outward offsets of seeded random
// outlines agree with GEOS's buffer of the same polygon, and none comes back empty where
// GEOS has area. Nearly collinear neighbours, whose offsets are joined end to end, are the
// cases that once lost a whole section.
#include "KernelTestSupport.h"
#include "RegionValidity.h"
#include "geokernel/GeoList.h"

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

double geosOffsetArea(GEOSContextHandle_t geos, const std::vector<GeoPoint>& pts, double distance)
{
    const unsigned n = unsigned(pts.size());
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(geos, n + 1, 2);
    for (unsigned i = 0; i <= n; ++i)
        GEOSCoordSeq_setXY_r(geos, seq, i, pts[i % n].x, pts[i % n].y);
    GEOSGeometry* polygon = GEOSGeom_createPolygon_r(geos, GEOSGeom_createLinearRing_r(geos, seq), nullptr, 0);
    GEOSGeometry* buffer = GEOSBuffer_r(geos, polygon, distance, 256);
    double area = NAN;
    GEOSArea_r(geos, buffer, &area);
    GEOSGeom_destroy_r(geos, buffer);
    GEOSGeom_destroy_r(geos, polygon);
    return area;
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
        const double expected = geosOffsetArea(geos, pts, c.distance);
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
