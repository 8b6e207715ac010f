// Offsets at the kernel's built-in tolerances (T = 1e-12, P = 1e-11) of outlines whose
// coordinates are thousands of units from the origin, where those tolerances come down
// to a few units in the last place: rounding alone then decided whether a crossing was
// found and whether an offset point lay at the distance, and the loops came out open
// and were dropped, leaving an empty list as if nothing survived. The results must
// agree with GEOS's buffer; an offset the kernel cannot build must come back as null.
#include "GeosBufferArea.h"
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

using Ring = std::vector<GeoPoint>;

GeoLoop* loopOf(const Ring& pts, bool counterClockwise)
{
    GeoList* edges = GeoListNew();
    for (size_t i = 0; i < pts.size(); ++i)
        GeoListAppend(edges, GeoEdgeNew(nullptr, GeoLineNew(pts[i], pts[(i + 1) % pts.size()]), 1));
    GeoLoop* loop = GeoLoopNew(nullptr, edges);
    GeoLoopOrient(loop, counterClockwise);
    return loop;
}

// An outline with its holes.
struct Shape
{
    Ring outer;
    std::vector<Ring> holes;
};

GeoRegion* regionOf(const Shape& s)
{
    GeoList* loops = GeoListNew();
    GeoListAppend(loops, loopOf(s.outer, true));
    for (const Ring& h : s.holes)
        GeoListAppend(loops, loopOf(h, false));
    return GeoRegionNew(loops);
}

// The bench's outline: n points around a circle of radius n / 2, each radius moved by up
// to 1.5.
Ring noisyOutline(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> noise(-1.5, 1.5);
    Ring pts;
    for (int i = 0; i < n; ++i)
    {
        const double a = 2 * std::numbers::pi * i / n, r = n * 0.5 + noise(rng);
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return pts;
}

// Eleven corners of a noisy outline of radius 10 about (5000, 0): the smallest piece of
// one found whose offset by +5 came back empty.
const Ring kFarOutline = {
    {5008.8133462637716, 3.6506075523444532},  {5008.0682693902436, 8.0682693902431435},
    {5003.8156782824053, 9.211862259035259},   {5000, 9.499882387313562},
    {4996.3672321383292, 8.7702774405992887},  {4992.1766919438187, 7.8233080561815269},
    {4989.8419715233285, 4.2075931620095197},  {4989.4864839680249, 1.2875343756342645e-15},
    {4989.8147639379749, -4.2188629128622264}, {4993.7125510339847, -6.2874489660155026},
    {4996.5481791211232, -8.333432780666282},
};

class OffsetTinyTolerance : public FineToleranceTest
{
protected:
    void SetUp() override
    {
        FineToleranceTest::SetUp();
        geos = GEOS_init_r();
    }
    void TearDown() override { GEOS_finish_r(geos); }

    // The area of GEOS's buffer, its round joins in 256 segments a quadrant.
    double geosArea(const Shape& s, double distance) const
    {
        return geosref::bufferArea(geos, s.outer, distance, s.holes);
    }

    // The region offset: valid regions whose area agrees with GEOS's; the caller's
    // tolerances stay as they were. Returns the area.
    double check(const Shape& s, double distance, int regions = 1)
    {
        const double t = GeoGetTolerance(), p = GeoGetPointTolerance();
        const double expected = geosArea(s, distance);
        EXPECT_GT(expected, 0);
        // GEOS's joins fall short of the arcs by under 1e-5 of a circle of radius
        // |distance| for each full turn of them, and they turn by less than a half turn
        // at each corner.
        size_t corners = s.outer.size();
        for (const Ring& h : s.holes)
            corners += h.size();
        const double joins = 1e-5 * std::numbers::pi * distance * distance * double(corners) / 2;
        GeoRegion* region = regionOf(s);
        GeoList* out = GeoRegionOffset(region, distance, nullptr, nullptr);
        GeoRegionFree(region);
        EXPECT_EQ(GeoGetTolerance(), t);
        EXPECT_EQ(GeoGetPointTolerance(), p);
        EXPECT_NE(out, nullptr);
        if (!out)
            return 0;
        EXPECT_EQ(out->count, regions);
        double area = 0;
        for (GeoListNode* n = out->first; n; n = n->next)
        {
            const auto* g = static_cast<const GeoRegion*>(n->data);
            EXPECT_TRUE(topo::regionValid(g));
            area += GeoRegionArea(g->loops);
        }
        EXPECT_NEAR(area, expected, joins + 1e-9 * expected);
        GeoRegionListFree(out);
        return area;
    }

    // The loop offset of an outline alone: one closed loop of the given area.
    static void checkLoop(const Ring& pts, double distance, double area)
    {
        GeoLoop* outline = loopOf(pts, true);
        GeoList* loops = GeoLoopOffset(outline, distance, nullptr, nullptr);
        GeoLoopFree(outline);
        ASSERT_NE(loops, nullptr);
        ASSERT_EQ(loops->count, 1);
        const auto* loop = static_cast<const GeoLoop*>(loops->first->data);
        EXPECT_TRUE(loop->closed);
        EXPECT_NEAR(GeoLoopArea(loop), area, 1e-9 * std::fabs(area));
        GeoListFree(loops, [](void* l) { GeoLoopFree(static_cast<GeoLoop*>(l)); });
    }

    GEOSContextHandle_t geos = nullptr;
};

TEST_F(OffsetTinyTolerance, SmallOutlineFarFromTheOrigin)
{
    ASSERT_NE(geos, nullptr);
    const double area = check({kFarOutline, {}}, 5);
    checkLoop(kFarOutline, 5, area);
}

TEST_F(OffsetTinyTolerance, BenchOutlineBothWays)
{
    ASSERT_NE(geos, nullptr);
    const Ring pts = noisyOutline(10000, 23);
    for (double d : {5.0, -5.0})
    {
        SCOPED_TRACE(testing::Message() << "d " << d);
        const double area = check({pts, {}}, d);
        checkLoop(pts, d, area);
    }
}

// A hole near the outline grows across the shrunk outline: the two offsets cross and
// the overlap is resolved, far from the origin.
TEST_F(OffsetTinyTolerance, HoleGrowingAcrossTheOutline)
{
    ASSERT_NE(geos, nullptr);
    const Ring hole = {{4991, -2}, {4995, -2}, {4995, 2}, {4991, 2}};
    check({noisyOutline(10000, 23), {hole}}, -5);
}

// Where the coordinates' rounding swallows the distance, or the input is no region, the
// answer is null rather than an empty list.
TEST_F(OffsetTinyTolerance, OffsetThatCannotBeBuiltIsNull)
{
    // a unit of 1e15 is an eighth in its last place
    const double far = 1e15;
    const Ring square = {{far, far}, {far + 1000, far}, {far + 1000, far + 1000}, {far, far + 1000}};
    GeoRegion* region = regionOf({square, {}});
    EXPECT_EQ(GeoRegionOffset(region, 5, nullptr, nullptr), nullptr);
    EXPECT_EQ(GeoLoopOffset(static_cast<GeoLoop*>(region->loops->first->data), 5, nullptr, nullptr), nullptr);
    // a caller's list is left as it was
    GeoList* mine = GeoListNew();
    EXPECT_EQ(GeoRegionOffset(region, -5, nullptr, mine), nullptr);
    EXPECT_EQ(mine->count, 0);
    GeoListDelete(mine);
    // no distance at all is still the copy
    GeoList* copy = GeoRegionOffset(region, 0, nullptr, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->count, 1);
    GeoRegionListFree(copy);
    EXPECT_EQ(GeoRegionOffset(region, NAN, nullptr, nullptr), nullptr);
    EXPECT_EQ(GeoRegionOffset(nullptr, 5, nullptr, nullptr), nullptr);
    GeoRegionFree(region);
}

} // namespace
