// Arc fitting: which polylines are refitted, that a fit keeps the extents and lies within
// the tolerance of the input, and which inputs are left exactly as they were.
#include "CadTestSupport.h"

#include "drawing/CadObject.h"
#include "geokernel/GeoCurve.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Returns segments + 1 points, both ends included. The angle is worked out in double from the
// left, so no integer division occurs, but segments must not be 0. With a sweep of 2 pi the last
// point meets the first up to rounding, not bit for bit.
std::vector<GeoPoint> ArcPoints(double cx, double cy, double r, double from, double sweep, int segments)
{
    std::vector<GeoPoint> p;
    for (int i = 0; i <= segments; ++i)
    {
        const double a = from + sweep * i / segments;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

int ArcSegments(CCadObject& o)
{
    int arcs = 0;
    for (int i = 0; i < o.GetSegmentCount(); ++i)
    {
        int isArc = 0;
        GeoPolylineGetSegment(o.curve.get(), i, &isArc, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        arcs += isArc;
    }
    return arcs;
}

class ArcFittingTest : public CadTest
{
};

TEST_F(ArcFittingTest, CircleThroughPointsAndCollinearTriples)
{
    GeoPoint c;
    ASSERT_TRUE(CircleThroughPoints({1, 0}, {0, 1}, {-1, 0}, &c));
    EXPECT_NEAR(c.x, 0, 1e-12);
    EXPECT_NEAR(c.y, 0, 1e-12);
    EXPECT_FALSE(CircleThroughPoints({0, 0}, {1, 1}, {2, 2}, &c));
}

TEST_F(ArcFittingTest, HalfCircleOfOneHundredEightySegmentsBecomesOneArc)
{
    CCadObject o;
    // One-degree chords at radius 50 stand off the circle by 50 * (1 - cos 0.5 deg), about 0.0019.
    // That is far below the tolerance of 0.02, so one arc can stand for all 180.
    MakePolyline(&o, ArcPoints(0, 0, 50, 0, kPi, 180));
    const GeoBox before = o.curve->box;
    o.FitArcs(0.02, nullptr, FALSE);
    EXPECT_EQ(o.type, CAD_OBJ_POLYLINE);
    ASSERT_EQ(o.GetSegmentCount(), 1);
    EXPECT_EQ(ArcSegments(o), 1);
    EXPECT_NEAR(o.curve->box.xmin, before.xmin, 0.02);
    EXPECT_NEAR(o.curve->box.xmax, before.xmax, 0.02);
    EXPECT_NEAR(o.curve->box.ymax, before.ymax, 0.02);
    GeoPoint s, e;
    o.GetEndPoint(0, &s);
    o.GetEndPoint(1, &e);
    // The extents may move by the tolerance, but the first and last vertices have to stay where
    // they were.
    EXPECT_NEAR(s.x, 50, 1e-9);
    EXPECT_NEAR(e.x, -50, 1e-9);
}

TEST_F(ArcFittingTest, UnsuitableInputsAreLeftAsTheyWere)
{
    struct Case
    {
        const char* name;
        std::vector<GeoPoint> points;
    };
    // All vertices lie on one circle, yet the edges stand off it by 50 * (1 - cos 2.5 deg), more
    // than twice the tolerance. The edges therefore decide, not the vertices alone.
    std::vector<GeoPoint> gon;
    for (int i = 0; i <= 72; ++i)
        gon.push_back({50 * std::cos(2 * kPi * i / 72), 50 * std::sin(2 * kPi * i / 72)});
    std::vector<GeoPoint> collinear;
    for (int i = 0; i <= 20; ++i)
        collinear.push_back({i * 0.5, 0.0});
    // Starting at 1 keeps the corner (10, 0) from being entered twice.
    for (int i = 1; i <= 20; ++i)
        collinear.push_back({10.0, i * 0.5});
    // The height of this arc is 1000.18 * (1 - cos 0.01), about 0.05, against a limit of 10 * 0.02
    // = 0.2.
    std::vector<GeoPoint> sliver = ArcPoints(0, -1000, 1000.18, kPi / 2 - 0.01, 0.02, 40);
    const Case cases[] = {
        {"a square of 4 segments", {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}},
        {"a 72-gon: its edge midpoints lie 0.048 inside", gon},
        {"collinear runs", collinear},
        {"a gentle curve of radius 7000", ArcPoints(0, 0, 7000, 1.0, 0.01, 40)},
        {"a sliver lower than 10 t", sliver},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCadObject o;
        MakePolyline(&o, c.points);
        const std::vector<GeoPoint> before = Vertices(o);
        o.FitArcs(0.02, nullptr, FALSE);
        const std::vector<GeoPoint> after = Vertices(o);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i)
        {
            EXPECT_NEAR(after[i].x, before[i].x, 1e-12);
            EXPECT_NEAR(after[i].y, before[i].y, 1e-12);
        }
        // Equal vertices do not prove that nothing changed, since a segment could have become an
        // arc between the same two ends.
        EXPECT_TRUE(o.HasOnlyStraightSegments(nullptr));
    }
}

TEST_F(ArcFittingTest, ArcsAreRefittedOnlyEvenWithArcs)
{
    CCadObject o;
    MakePolyline(&o, ArcPoints(0, 0, 30, 0, kPi / 2, 30));
    o.AppendPointWithBulge(-10, 40, 0.0);
    o.AppendArcThrough({-10, 40}, {-20, 45}, {-30, 40});
    ASSERT_FALSE(o.HasOnlyStraightSegments(nullptr));
    const int segments = o.GetSegmentCount();
    // The same object is fitted twice. The call with FALSE has to come first, because the one with
    // TRUE changes the polyline.
    o.FitArcs(0.02, nullptr, FALSE);
    EXPECT_EQ(o.GetSegmentCount(), segments) << "unchanged";
    o.FitArcs(0.02, nullptr, TRUE);
    EXPECT_LT(o.GetSegmentCount(), segments);
    // One arc was there from the start and at least one more must come from the 30 chords.
    EXPECT_GE(ArcSegments(o), 2);
}

TEST_F(ArcFittingTest, ClosedCircleBecomesTwoArcsAndRegionsFitContourByContour)
{
    CCadObject ring;
    MakePolyline(&ring, ArcPoints(50, 50, 40, 0, 2 * kPi, 360));
    CCadObject hole;
    MakePolyline(&hole, {{45, 45}, {45, 55}, {55, 55}, {55, 45}, {45, 45}});
    CCadObject r;
    ASSERT_TRUE(r.SetRegionFrom(ring, FALSE, FALSE, FALSE));
    ASSERT_TRUE(r.AddRegionHole(hole, FALSE, FALSE, FALSE));
    r.FitArcs(0.02, nullptr, FALSE);
    EXPECT_EQ(r.type, CAD_OBJ_REGION);
    EXPECT_LE(r.GetSegmentCount(), 3);
    EXPECT_GE(ArcSegments(r), 1);
    EXPECT_EQ(r.GetSegmentCount(r.GetRegionHole(0)->curve.get()), 4) << "the square hole is too short";
    EXPECT_NEAR(r.GetArea(), kPi * 1600 - 100, 2);
}

// Property: on seeded noisy curves a fit, when taken, keeps every input vertex within a
// small multiple of the tolerance of the result and the extents within 4 t.
TEST_F(ArcFittingTest, NoisyCurvesStayNearTheirInput)
{
    // The fixed seed repeats the same noise on a given standard library. The generator lives
    // outside the loop, so the runs differ from one another.
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0, 0.003);
    for (int run = 0; run < 5; ++run)
    {
        std::vector<GeoPoint> pts;
        for (int i = 0; i <= 400; ++i)
        {
            // The parameter runs from 0 to 3 and also shifts x by up to 9, so the curve is neither
            // a circle nor an ellipse.
            const double t = i / 400.0 * 3;
            pts.push_back({30 * std::cos(t) + noise(rng) + t * 3, 20 * std::sin(t) + noise(rng)});
        }
        CCadObject o;
        MakePolyline(&o, pts);
        const GeoBox before = o.curve->box;
        o.FitArcs(0.02, nullptr, FALSE);
        const GeoBox after = o.curve->box;
        EXPECT_LE(std::fabs((after.xmax - after.xmin) - (before.xmax - before.xmin)) +
                      std::fabs((after.ymax - after.ymin) - (before.ymax - before.ymin)),
                  4 * 0.02);
        // Distances to a dense chord approximation of the result.
        GeoCurvePtr dense(ApproximateByLines(o.curve.get(), 0.0005));
        ASSERT_NE(dense, nullptr);
        std::vector<GeoPoint> chain = [&]
        {
            CCadObject tmp;
            tmp.SetCurve(dense.get(), TRUE, CAD_OBJ_POLYLINE);
            return Vertices(tmp);
        }();
        double worst = 0;
        for (const GeoPoint& p : pts)
        {
            double best = 1e300;
            for (size_t i = 0; i + 1 < chain.size(); ++i)
            {
                const GeoPoint a = chain[i], b = chain[i + 1];
                const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
                // The projection is clamped to the segment, and a segment of zero length counts as
                // its start point. For a = (0, 0), b = (10, 0) and p = (12, 1), u is cut from 1.2
                // to 1 and the distance is hypot(2, 1), about 2.24.
                const double u =
                    l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
                best = std::min(best, std::hypot(p.x - a.x - u * dx, p.y - a.y - u * dy));
            }
            worst = std::max(worst, best);
        }
        EXPECT_LE(worst, 0.03) << "run " << run;
    }
}
} // namespace
