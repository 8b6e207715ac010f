// Intersections between entities, tangent points, reversal, nearest points, containment.
#include "CadTestSupport.h"

#include "core/Segment.h"
#include "geokernel/GeoCurve.h"

#include <geos_c.h>

#include <cmath>
#include <numbers>
#include <random>

namespace
{
constexpr double kPi = std::numbers::pi;

// Whether the curves may be extended, and the crossings that are then expected.
struct ExtendCase
{
    BOOL extend;
    std::vector<GeoPoint> expected;
};

class PolylineLineTest : public CadTestWithParam<ExtendCase>
{
};

TEST_P(PolylineLineTest, ExtendReachesTheLine)
{
    CCadObject poly, line;
    MakePolyline(&poly, {{0, 0}, {10, 0}});
    line.SetLine(VERTEX{15, -5}, VERTEX{15, 5}, CAD_OBJ_LINE);
    CVertexList out;
    out.AddVertex(-1, -1, 0); // earlier content stays
    // The line stands at x = 15, while the polyline ends at x = 10. Without extension they do not
    // meet; with it the last segment reaches (15, 0). Results are appended, so the expected points
    // start at index 1.
    poly.Intersect(&line, &out, GetParam().extend);
    ASSERT_EQ(out.GetSize(), static_cast<INT_PTR>(GetParam().expected.size()) + 1);
    EXPECT_EQ(out[0]->x, -1);
    for (size_t i = 0; i < GetParam().expected.size(); ++i)
    {
        EXPECT_NEAR(out[static_cast<INT_PTR>(i) + 1]->x, GetParam().expected[i].x, 1e-6);
        EXPECT_NEAR(out[static_cast<INT_PTR>(i) + 1]->y, GetParam().expected[i].y, 1e-6);
        EXPECT_EQ(out[static_cast<INT_PTR>(i) + 1]->flag, 1);
    }
    // The polyline itself is left as it was.
    ExpectVertices(poly, {{0, 0}, {10, 0}});
}

INSTANTIATE_TEST_SUITE_P(Extend, PolylineLineTest,
                         ::testing::Values(ExtendCase{FALSE, {}}, ExtendCase{TRUE, {{15, 0}}}));

TEST_F(CadTest, ArcIsExtendedToItsCircle)
{
    CCadObject arc, line;
    // The second point is the centre. The line at y = 0.5 cuts the full circle at x = 4.975 and x
    // = -4.975, and only the first of these is on the quarter, hence one crossing without
    // extension and two with it.
    arc.SetArcFromPoints({5, 0}, {0, 0}, {0, 5}); // quarter in the first quadrant
    line.SetLine(VERTEX{-10, 0.5}, VERTEX{10, 0.5}, CAD_OBJ_LINE);
    CVertexList plain, extended;
    arc.Intersect(&line, &plain, FALSE);
    arc.Intersect(&line, &extended, TRUE);
    EXPECT_EQ(plain.GetSize(), 1);
    EXPECT_EQ(extended.GetSize(), 2);
}

// A line whose ends coincide (read from a file, or set point by point) crosses nothing,
// whichever side it is on and whether or not the curves are extended.
TEST_F(CadTest, ZeroLengthLineHasNoCrossings)
{
    CCadObject dot, line, circle, poly;
    dot.type = CAD_OBJ_LINE;
    // The point (3, 0) lies on the line, on the circle and on the polyline below. Touching them is
    // therefore not what is missing; a line without length must give no crossing even there.
    dot.SetLineSegment(3, 0, 3, 0);
    line.SetLine(VERTEX{-10, 0}, VERTEX{10, 0}, CAD_OBJ_LINE);
    circle.SetCircle({0, 0}, 3);
    MakePolyline(&poly, {{3, -5}, {3, 5}});
    for (CCadObject* other : {&line, &circle, &poly})
        for (BOOL extend : {FALSE, TRUE})
        {
            CVertexList a, b;
            // Both orders are tried, since the degenerate line can be the object asked or the
            // argument.
            dot.Intersect(other, &a, extend);
            other->Intersect(&dot, &b, extend);
            EXPECT_EQ(a.GetSize(), 0) << other->type << " extend " << extend;
            EXPECT_EQ(b.GetSize(), 0) << other->type << " extend " << extend;
        }
}

TEST_F(CadTest, ConstructionLineMeetsWhatItsDefiningPointsReach)
{
    CCadObject xline, circle;
    // The defining points are only 1 apart, while the circle is crossed at x = 95 and x = 105.
    // Both crossings must be found far beyond the points that give the direction.
    xline.SetLine(VERTEX{0, 0}, VERTEX{1, 0}, CAD_OBJ_CONSTRUCTION_LINE);
    circle.SetCircle({100, 0}, 5);
    CVertexList out;
    xline.Intersect(&circle, &out, TRUE);
    EXPECT_EQ(out.GetSize(), 2);
}

// A point p, a circle with centre c and radius r, and the two tangent points. When ok is false, t1
// and t2 are not compared.
struct TangentCase
{
    GeoPoint p;
    GeoPoint c;
    double r;
    bool ok;
    GeoPoint t1;
    GeoPoint t2;
};

class TangentTest : public ::testing::TestWithParam<TangentCase>
{
};

TEST_P(TangentTest, Points)
{
    const TangentCase& c = GetParam();
    GeoPoint t1{-1, -1}, t2{-1, -1};
    EXPECT_EQ(TangentPointsFromPoint(c.p, c.c, c.r, &t1, &t2) != 0, c.ok);
    if (!c.ok)
        return;
    EXPECT_NEAR(t1.x, c.t1.x, 1e-9);
    EXPECT_NEAR(t1.y, c.t1.y, 1e-9);
    EXPECT_NEAR(t2.x, c.t2.x, 1e-9);
    EXPECT_NEAR(t2.y, c.t2.y, 1e-9);
}

// In the first row the distance to the centre is 10 and the radius 5. The tangent points are 25 /
// 10 = 2.5 from the centre along the axis, so x = 7.5, and 5 * sqrt(0.75) = 4.330 to either side;
// their order matters. A point on the circle, a point inside it and NaN in either input must all
// be refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, TangentTest,
    ::testing::Values(
        TangentCase{{0, 0}, {10, 0}, 5, true, {7.5, 4.330127018922193}, {7.5, -4.330127018922193}},
        TangentCase{{5, 0}, {10, 0}, 5, false, {}, {}}, TangentCase{{9, 0}, {10, 0}, 5, false, {}, {}},
        TangentCase{{std::nan(""), 0}, {10, 0}, 5, false, {}, {}},
        TangentCase{{0, 0}, {10, 0}, std::nan(""), false, {}, {}}));

TEST_F(CadTest, ReverseSwapsVerticesAndNegatesBulges)
{
    CCadObject e;
    e.BeginPolyline(0, 0);
    // A bulge is the tangent of a quarter of the sweep, so 1.0 means a sweep of pi.
    e.AppendPointWithBulge(10, 0, 1.0); // half circle
    e.AppendPoint(10, 5);
    e.Reverse();
    ExpectVertices(e, {{10, 5}, {10, 0}, {0, 0}});
    CSegment a, b;
    ASSERT_TRUE(e.GetSegment(&a, 0, FALSE));
    ASSERT_TRUE(e.GetSegment(&b, 1, FALSE));
    EXPECT_FALSE(a.isArc);
    EXPECT_TRUE(b.isArc);
    // The arc was the first segment and is now the second. It is run through from its other end,
    // so its sweep changes sign while its shape stays the same.
    EXPECT_NEAR(b.sweep, -kPi, 1e-9);

    // Reversing a second time must restore the original order and sweep. The returned curve is
    // owned here and then handed to r, whose type is set by hand because no setter is used.
    GeoCurvePtr back(ReversePolylineCurve(e.curve.get()));
    CCadObject r;
    r.type = CAD_OBJ_POLYLINE;
    r.curve = std::move(back);
    ExpectVertices(r, {{0, 0}, {10, 0}, {10, 5}}, 1e-9);
    ASSERT_TRUE(r.GetSegment(&a, 0, FALSE));
    EXPECT_NEAR(a.sweep, kPi, 1e-9);
}

TEST_F(CadTest, ReverseAfterMirrorOfASplineSwapsItsTangents)
{
    CCadObject e;
    CVertexList pts;
    pts.AddVertex(0, 0, 1);
    pts.AddVertex(5, 5, 1);
    pts.AddVertex(10, 0, 1);
    ASSERT_TRUE(e.SetSplineFromPoints(&pts, {1, 0}, {0, -1}));
    e.ReverseAfterMirror();
    CCadSplineData* s = e.GetSplineData();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->hasTangents, 1);
    EXPECT_DOUBLE_EQ(s->points[0]->x, 10);
    // The two tangents change places and also change sign, because the curve is now run the other
    // way: the old end tangent (0, -1) becomes the start tangent (0, 1), and the old start tangent
    // (1, 0) becomes the end tangent (-1, 0).
    EXPECT_DOUBLE_EQ(s->startTangentX, 0);
    EXPECT_DOUBLE_EQ(s->startTangentY, 1);
    EXPECT_DOUBLE_EQ(s->endTangentX, -1);
}

TEST_F(CadTest, ContainsPointCountsInnerContoursOfAnOutline)
{
    CCadObject square;
    MakePolyline(&square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    EXPECT_TRUE(square.ContainsPoint(2, 2));
    EXPECT_TRUE(square.ContainsPoint(5, 5));
    EXPECT_FALSE(square.ContainsPoint(20, 20));
    EXPECT_FALSE(square.ContainsPoint(-1, 5));
    EXPECT_FALSE(square.ContainsPoint(std::nan(""), 5));
    EXPECT_TRUE(square.CurveContainsPoint(square.curve.get(), 3, 7));

    CCadObject inner, crossing;
    MakePolyline(&inner, {{2, 2}, {4, 2}, {4, 4}, {2, 2}});
    // This path starts inside the square and ends outside it, so having one point inside is not
    // enough to be contained.
    MakePolyline(&crossing, {{5, 5}, {15, 5}});
    EXPECT_TRUE(square.ContainsObject(&inner));
    EXPECT_FALSE(square.ContainsObject(&crossing));
}

TEST_F(CadTest, PointAtDistanceAlongAPolyline)
{
    CCadObject e;
    MakePolyline(&e, {{0, 0}, {10, 0}, {10, 10}});
    double x = 0, y = 0, a = 0;
    ASSERT_TRUE(e.GetPointAtDistance(0, &x, &y, &a));
    EXPECT_DOUBLE_EQ(x, 0);
    // The first segment uses up 10 of the 15, which leaves 5 along the second one and gives (10,
    // 5). The angle is the direction of that segment, pi/2.
    ASSERT_TRUE(e.GetPointAtDistance(15, &x, &y, &a));
    EXPECT_NEAR(x, 10, 1e-9);
    EXPECT_NEAR(y, 5, 1e-9);
    EXPECT_NEAR(a, kPi / 2, 1e-9);
    // The path is 20 long. A small overshoot is accepted and lands on the end point itself, not
    // beyond it; 20.5 is too far and is refused.
    ASSERT_TRUE(e.GetPointAtDistance(20.01, &x, &y, &a)); // within the tolerance of the end
    EXPECT_NEAR(y, 10, 1e-9);
    EXPECT_FALSE(e.GetPointAtDistance(20.5, &x, &y, &a));
    EXPECT_FALSE(e.GetPointAtDistance(std::nan(""), &x, &y, &a));
}

TEST_F(CadTest, NearestPointOnlyWithinTheSpan)
{
    CCadObject e;
    e.SetLine(VERTEX{0, 0}, VERTEX{10, 0}, CAD_OBJ_LINE);
    double x = 0, y = 0, a = 1;
    ASSERT_TRUE(e.GetNearestPoint(4, 3, &x, &y, &a));
    EXPECT_NEAR(x, 4, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    EXPECT_NEAR(a, 0, 1e-12);
    // The point projects to x = 14, past the end at 10. The call fails and does not fall back to
    // the nearer end point.
    EXPECT_FALSE(e.GetNearestPoint(14, 3, &x, &y, &a));
}

// The point from which the perpendicular is dropped, whether it meets the line, and where. The
// foot is compared only when one is expected.
struct PerpCase
{
    GeoPoint base;
    bool ok;
    GeoPoint foot;
};

class PerpendicularTest : public CadTestWithParam<PerpCase>
{
};

TEST_P(PerpendicularTest, OnALine)
{
    CCadObject e;
    e.SetLine(VERTEX{0, 0}, VERTEX{10, 0}, CAD_OBJ_LINE);
    double x = -1, y = -1;
    EXPECT_EQ(e.GetPerpendicularPoint(GetParam().base.x, GetParam().base.y, 5, 1, &x, &y) != 0,
              GetParam().ok);
    if (GetParam().ok)
    {
        EXPECT_NEAR(x, GetParam().foot.x, 1e-12);
        EXPECT_NEAR(y, GetParam().foot.y, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, PerpendicularTest,
                         ::testing::Values(PerpCase{{5, 5}, true, {5, 0}}, PerpCase{{15, 5}, false, {}}));

TEST_F(CadTest, PerpendicularFootOnACircleNearestTheCursor)
{
    CCadObject c;
    c.SetCircle({0, 0}, 5);
    double x = 0, y = 0;
    // The perpendicular from (10, 0) passes through the centre and meets the circle at both (5, 0)
    // and (-5, 0). The second pair of arguments decides between them: (6, 1) selects the first and
    // (-6, 1) the second.
    ASSERT_TRUE(c.GetPerpendicularPoint(10, 0, 6, 1, &x, &y));
    EXPECT_NEAR(x, 5, 1e-6);
    EXPECT_NEAR(y, 0, 1e-6);
    ASSERT_TRUE(c.GetPerpendicularPoint(10, 0, -6, 1, &x, &y));
    EXPECT_NEAR(x, -5, 1e-6);
}

// Peer comparison: crossings of random zig-zag polylines agree with GEOS.
TEST_F(CadTest, SeededRandomPolylineCrossingsAgreeWithGeos)
{
    GEOSContextHandle_t h = GEOS_init_r();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 100);
    // Makes a GEOS line string that owns its coordinate sequence; the loop below destroys each one
    // it gets.
    auto line = [&](const std::vector<GeoPoint>& pts)
    {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(pts.size()), 2);
        for (unsigned i = 0; i < pts.size(); ++i)
            GEOSCoordSeq_setXY_r(h, seq, i, pts[i].x, pts[i].y);
        return GEOSGeom_createLineString_r(h, seq);
    };
    for (int round = 0; round < 25; ++round)
    {
        std::vector<GeoPoint> a, b;
        for (int i = 0; i < 20; ++i)
        {
            a.push_back({u(rng), u(rng)});
            b.push_back({u(rng), u(rng)});
        }
        CCadObject ea, eb;
        MakePolyline(&ea, a);
        MakePolyline(&eb, b);
        CVertexList ours;
        ea.Intersect(&eb, &ours, FALSE);

        GEOSGeometry* ga = line(a);
        GEOSGeometry* gb = line(b);
        GEOSGeometry* x = GEOSIntersection_r(h, ga, gb);
        ASSERT_NE(x, nullptr);
        // For random paths the intersection is a set of separate points, so its number of parts is
        // the number of crossings. Equal counts also mean that our list repeats no crossing.
        const int peer = GEOSGetNumGeometries_r(h, x);
        EXPECT_EQ(ours.GetSize(), peer) << "round " << round;
        // Every point we report lies on a point GEOS reports.
        for (INT_PTR i = 0; i < ours.GetSize(); ++i)
        {
            GEOSGeometry* p = GEOSGeom_createPointFromXY_r(h, ours[i]->x, ours[i]->y);
            // Starts above the limit, so a distance call that fails and leaves it alone fails the
            // check too.
            double d = 1;
            GEOSDistance_r(h, p, x, &d);
            EXPECT_LT(d, 1e-6) << "round " << round;
            GEOSGeom_destroy_r(h, p);
        }
        GEOSGeom_destroy_r(h, x);
        GEOSGeom_destroy_r(h, ga);
        GEOSGeom_destroy_r(h, gb);
    }
    GEOS_finish_r(h);
}
} // namespace

namespace
{
TEST_F(CadTest, ReverseAfterMirrorByKind)
{
    CCadObject line;
    line.SetLine(VERTEX{1, 2}, VERTEX{3, 4}, CAD_OBJ_LINE);
    // Adds a grip so that the check below can show that reversing a line empties this list.
    line.type2Grips.AddVertex(0, 0, 1);
    line.ReverseAfterMirror();
    GeoPoint s;
    ASSERT_TRUE(line.GetEndPoint(0, &s));
    EXPECT_DOUBLE_EQ(s.x, 3);
    EXPECT_EQ(line.type2Grips.GetSize(), 0);

    CCadObject ea;
    // The arc first runs from (10, 0) to (0, 5), a quarter of an ellipse with half axes 10 and 5.
    ea.SetEllipticalArc({0, 0}, 10, 5, 0, 0, kPi / 2, TRUE, TRUE);
    ea.ReverseAfterMirror();
    ASSERT_TRUE(ea.GetEndPoint(0, &s));
    EXPECT_NEAR(s.x, 0, 1e-9); // now runs from (0, 5) to (10, 0)
    EXPECT_NEAR(s.y, 5, 1e-9);
    ASSERT_TRUE(ea.GetEndPoint(1, &s));
    EXPECT_NEAR(s.x, 10, 1e-9);

    CCadObject empty;
    empty.ReverseAfterMirror(); // nothing to reverse
    EXPECT_EQ(empty.curve, nullptr);
}

TEST_F(CadTest, ClosingVertexSnapsExactlyOntoTheStart)
{
    CCadObject e;
    // The last vertex is about 0.0064 from the start. That is near enough for IsClosed, although
    // the coordinates differ.
    MakePolyline(&e, {{0, 0}, {10, 0}, {10, 10}, {0.005, 0.004}});
    ASSERT_TRUE(e.IsClosed());
    e.SnapClosingVertex();
    // The tolerance is 0 because the closing vertex must take the start's exact coordinates, not
    // merely come closer.
    ExpectVertices(e, {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, 0);
    EXPECT_NEAR(e.GetRelativeTolerance(), 0.02 / 10.02, 1e-12);
    CRectD box;
    e.GetExtents(&box);
    EXPECT_DOUBLE_EQ(box.right, 10);
    EXPECT_DOUBLE_EQ(box.top, 10);
}
} // namespace
