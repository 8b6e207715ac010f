// The edge index of the hatch lines against the intersection of a line with the whole
// region: the same crossings, in the same order, for seeded random outlines with holes and
// for contours of arcs, at many angles and offsets.
#include "GeometryTestSupport.h"

#include "core/VertexList.h"
#include "drawgeom/HatchEdgeIndex.h"

#include <algorithm>

namespace
{
class HatchEdgeIndexTest : public CadTest
{
};

// The crossings of the line a-b with the region, merged within 1e-7 and sorted by distance
// from b: what the hatch drew before it had an index.
std::vector<GeoPoint> WholeRegionCrossings(CCadObject* region, GeoPoint a, GeoPoint b)
{
    CCadObject line;
    line.SetLineSegment(a.x, a.y, b.x, b.y);
    CVertexList hits;
    region->Intersect(&line, &hits, FALSE);
    std::vector<GeoPoint> pts;
    for (INT_PTR i = 0; i < hits.GetSize(); ++i)
        pts.push_back({hits.GetAt(i)->x, hits.GetAt(i)->y});
    auto d2 = [&](const GeoPoint& p) { return (p.x - b.x) * (p.x - b.x) + (p.y - b.y) * (p.y - b.y); };
    std::sort(pts.begin(), pts.end(), [&](const GeoPoint& p, const GeoPoint& q) { return d2(p) < d2(q); });
    std::vector<GeoPoint> merged;
    for (const GeoPoint& p : pts)
        if (merged.empty() || std::hypot(p.x - merged.back().x, p.y - merged.back().y) >= 1e-7)
            merged.push_back(p);
    return merged;
}

// A star-shaped outline of n points around (cx, cy), radii between r / 2 and r.
Ring Star(std::mt19937& random, double cx, double cy, double r, int n)
{
    std::uniform_real_distribution<double> radius(r / 2, r);
    Ring ring;
    for (int i = 0; i < n; ++i)
    {
        const double a = 2 * std::numbers::pi * i / n;
        const double q = radius(random);
        ring.push_back({cx + q * std::cos(a), cy + q * std::sin(a)});
    }
    return ring;
}

void ExpectSameCrossings(CCadObject* region, std::mt19937& random, int lines)
{
    CRectD e;
    region->GetExtents(&e);
    const double L = 10 * std::max(e.Width(), e.Height());
    std::uniform_real_distribution<double> angle(0, std::numbers::pi);
    std::uniform_real_distribution<double> across(-0.6, 0.6);
    int touching = 0;
    for (int family = 0; family < 6; ++family)
    {
        const double f = angle(random);
        CHatchEdgeIndex index;
        ASSERT_TRUE(index.Build(region, f));
        const double cf = std::cos(f), sf = std::sin(f);
        const VERTEX centre = e.CenterPoint();
        const GeoPoint c{centre.x, centre.y};
        const double reach = std::hypot(e.Width(), e.Height());
        for (int k = 0; k < lines; ++k)
        {
            const double v = across(random) * reach;
            const GeoPoint R{c.x - v * sf, c.y + v * cf};
            const GeoPoint a{R.x - L * cf, R.y - L * sf}, b{R.x + L * cf, R.y + L * sf};
            const std::vector<GeoPoint> expected = WholeRegionCrossings(region, a, b);
            const std::vector<GeoPoint> got = index.Crossings(R, b);
            // The kernel takes a line that passes a vertex within its tolerance as touching
            // it: an odd count, which the hatch nudges off the vertex. Only even ones compare.
            if (expected.size() % 2)
            {
                ++touching;
                continue;
            }
            ASSERT_EQ(got.size(), expected.size()) << "angle " << f << " offset " << v;
            for (size_t i = 0; i < got.size(); ++i)
            {
                EXPECT_NEAR(got[i].x, expected[i].x, 1e-7 * (1 + reach)) << i;
                EXPECT_NEAR(got[i].y, expected[i].y, 1e-7 * (1 + reach)) << i;
            }
            EXPECT_EQ(got.size() % 2, 0u);
        }
    }
    EXPECT_LE(touching, lines / 4) << "lines that touch a vertex are rare";
}
} // namespace

TEST_F(HatchEdgeIndexTest, RandomOutlinesWithHolesCrossAsTheWholeRegion)
{
    std::mt19937 random(20261229);
    for (int round = 0; round < 12; ++round)
    {
        SCOPED_TRACE(round);
        CCadObject region;
        const double r = std::pow(10.0, round % 4);
        ASSERT_TRUE(MakeRegion(&region, Star(random, 3 * r, -2 * r, 10 * r, 7 + round * 23),
                               {Star(random, 3 * r, -2 * r, 2 * r, 9), Star(random, 3 * r, 4 * r, r, 5)}));
        ExpectSameCrossings(&region, random, 40);
    }
}

// Arcs: a disc with a square hole, and a disc as a hole of a square.
TEST_F(HatchEdgeIndexTest, ArcContoursCrossAsTheWholeRegion)
{
    std::mt19937 random(7);
    CCadObject disc, contour, hole;
    contour.SetCircle({5, 5}, 4);
    ASSERT_TRUE(disc.SetRegionFrom(contour, FALSE, FALSE, FALSE));
    MakeClosedPolyline(&hole, Square(4, 4, 2));
    ASSERT_TRUE(disc.AddRegionHole(hole, FALSE, FALSE, FALSE));
    ExpectSameCrossings(&disc, random, 60);

    CCadObject square, circle;
    ASSERT_TRUE(MakeRegion(&square, Square(0, 0, 10)));
    circle.SetCircle({3, 6}, 2.5);
    ASSERT_TRUE(square.AddRegionHole(circle, FALSE, FALSE, FALSE));
    ExpectSameCrossings(&square, random, 60);
}

// A line beyond the region's band meets nothing; an empty region has no edges.
TEST_F(HatchEdgeIndexTest, LinesBesideTheRegionMeetNothing)
{
    CCadObject region;
    ASSERT_TRUE(MakeRegion(&region, Square(0, 0, 10)));
    CHatchEdgeIndex index;
    ASSERT_TRUE(index.Build(&region, 0));
    EXPECT_EQ(index.EdgeCount(), 4u);
    EXPECT_TRUE(index.Crossings({5, 10.5}, {100, 10.5}).empty());
    EXPECT_TRUE(index.Crossings({5, -0.5}, {100, -0.5}).empty());
    const std::vector<GeoPoint> inside = index.Crossings({5, 5}, {100, 5});
    ASSERT_EQ(inside.size(), 2u);
    EXPECT_NEAR(inside[0].x, 10, 1e-12);
    EXPECT_NEAR(inside[1].x, 0, 1e-12);
    CCadObject empty;
    index.Build(&empty, 0.3);
    EXPECT_EQ(index.EdgeCount(), 0u);
    EXPECT_TRUE(index.Crossings({0, 0}, {1, 0}).empty());
}
