// Straight runs of a polyline merged, the point of a curve at a station and a curve appended
// to a polyline.
#include "CadTestSupport.h"
#include "GeometryTestSupport.h"

#include "drawgeom/CurveServices.h"
#include "drawing/CadObject.h"

#include <cmath>
#include <vector>

namespace
{
using CurveServices = CadTest;

// Needs at least one point, since front() on an empty vector is undefined. Nothing is closed here:
// a closed outline has to repeat its first point at the end of the list.
void Polyline(CCadObject* o, const std::vector<GeoPoint>& points)
{
    o->BeginPolyline(points.front().x, points.front().y);
    for (size_t i = 1; i < points.size(); ++i)
        o->AppendPoint(points[i].x, points[i].y);
}
// The size check returns from this helper alone, so a caller's loop goes on with its next case. It
// also keeps the indexing below within both vectors.
void ExpectPoints(CCadObject& o, const std::vector<GeoPoint>& expected)
{
    const std::vector<GeoPoint> got = Vertices(o);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << "vertex " << i;
        EXPECT_NEAR(got[i].y, expected[i].y, 1e-9) << "vertex " << i;
    }
}
} // namespace

TEST_F(CurveServices, MergeStraightRuns)
{
    struct Case
    {
        const char* name;
        std::vector<GeoPoint> in;
        double tolerance;
        std::vector<GeoPoint> out;
    };
    // In the bump case (1, 0) stays as well: it lies about 0.05 from the chord between (0, 0) and
    // (2, 0.1), five times the tolerance. Three vertices are left alone even when they are
    // collinear.
    const Case cases[] = {
        {"one straight run", {{0, 0}, {1, 0}, {2, 0.001}, {3, 0}, {4, 0}}, 0.01, {{0, 0}, {4, 0}}},
        {"a corner splits the run", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}, 0.01, {{0, 0}, {2, 0}, {2, 2}}},
        {"a bump beyond the tolerance stays",
         {{0, 0}, {1, 0}, {2, 0.1}, {3, 0}},
         0.01,
         {{0, 0}, {1, 0}, {2, 0.1}, {3, 0}}},
        {"three vertices are left alone", {{0, 0}, {1, 0}, {2, 0}}, 0.01, {{0, 0}, {1, 0}, {2, 0}}},
        {"a closed square keeps its corners",
         {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}},
         0.01,
         {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCadObject o;
        Polyline(&o, c.in);
        o.MergeStraightRuns(c.tolerance);
        ExpectPoints(o, c.out);
    }
}

TEST_F(CurveServices, CurvePointAtStation)
{
    CCadObject o;
    Polyline(&o, {{0, 0}, {100, 50}, {900, 50}, {1000, 0}});
    struct Case
    {
        double x;
        bool found;
        double y;
    };
    // The first leg climbs 50 over 100, so x = 50 gives 25, and the last leg falls at the same
    // rate, so x = 950 gives 25 again. The end x = 1000 still counts as on the curve, while 1001
    // and -1 must fail and not be extrapolated.
    const Case cases[] = {{50, true, 25},  {500, true, 50},  {950, true, 25},
                          {1000, true, 0}, {1001, false, 0}, {-1, false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        VERTEX v;
        EXPECT_EQ(GetCurvePointAtX(o, c.x, &v), c.found);
        if (c.found)
        {
            EXPECT_NEAR(v.x, c.x, 1e-9);
            EXPECT_NEAR(v.y, c.y, 1e-9);
        }
    }
    VERTEX v;
    // Comparisons with NaN are false, so a test for "below the start or above the end" would let
    // it through. It has to be refused all the same.
    EXPECT_FALSE(GetCurvePointAtX(o, std::nan(""), &v));
}

TEST_F(CurveServices, JoinAppendsForwardsOrBackwards)
{
    CCadObject p, other, line;
    Polyline(&p, {{0, 0}, {10, 0}});
    Polyline(&other, {{10, 0}, {10, 10}, {20, 10}});
    ASSERT_TRUE(JoinToPolyline(&p, &other, false, false));
    // The shared point (10, 0) appears once in the result.
    ExpectVertices(p, {{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    CCadObject q, back;
    Polyline(&q, {{0, 0}, {10, 0}});
    Polyline(&back, {{20, 10}, {10, 10}, {10, 0}});
    // With the last argument true the other curve is walked from its end. It is stored as (20, 10)
    // to (10, 0) and gives the same vertices as the forward join.
    ASSERT_TRUE(JoinToPolyline(&q, &back, false, true));
    ExpectVertices(q, {{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    line.SetLine(VERTEX{10, 0, 1, 0, 0}, VERTEX{10, 5, 1, 0, 0}, CAD_OBJ_LINE);
    CCadObject r;
    Polyline(&r, {{0, 0}, {10, 0}});
    ASSERT_TRUE(JoinToPolyline(&r, &line, false, false));
    ExpectVertices(r, {{0, 0}, {10, 0}, {10, 5}});
    // Only a polyline takes the join.
    EXPECT_FALSE(JoinToPolyline(&line, &r, false, false));
}
