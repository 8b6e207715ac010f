// Lofting between former curves for the 3D preview: triangles between two curves, point
// strips between side lines, and the two edge closings of a sheeting body.
#include "ProjectTestSupport.h"

#include "core/Globals.h"
#include "elements/Group3D.h"
#include "project/Loft3D.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// The preview settings put back after each test.
class Loft3D : public ProjectTest
{
protected:
    // Runs even when an ASSERT ends the test body early, so a test may set the globals freely.
    // Otherwise the resolution of 0 set in one test below could leak into later tests of the same
    // process.
    void TearDown() override
    {
        g_nRisoluzionePreview3D = m_resolution;
        g_bEliminaQuasiVerticali = m_dropSteep;
        g_dTangAngoloEliminaVerticali = m_factor;
    }

private:
    // These initialisers read the globals while the fixture is constructed. Each test gets a fresh
    // fixture before its body runs, so the values saved are the ones from before the test changed
    // them.
    int m_resolution = g_nRisoluzionePreview3D;
    int m_dropSteep = g_bEliminaQuasiVerticali;
    double m_factor = g_dTangAngoloEliminaVerticali;
};

// The direction matters: the lofts pair the points of two lines from start to start, and the edge
// closings treat starts and ends separately.
void Line(CCadObject* e, double x0, double y0, double x1, double y1)
{
    e->SetLine(MakeVertex(x0, y0), MakeVertex(x1, y1), CAD_OBJ_LINE);
}

// Gives a side without length, the case in which a strip between two lines shrinks to a triangle
// or a fan.
void Point(CCadObject* e, double x, double y)
{
    CCadPointParams p;
    p.x = x;
    p.y = y;
    p.size = 1;
    e->SetPointObject(p);
}

// Takes the station first, then the drawing coordinates: the station is the 3D x, the drawing's x
// becomes y and its y becomes z.
void ExpectPoint(const CPoint3D& p, double s, double x, double y, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.x, s, tolerance);
    EXPECT_NEAR(p.y, x, tolerance);
    EXPECT_NEAR(p.z, y, tolerance);
}

// Dereferences the element directly, so callers assert the vertex count before they index.
const CPoint3D& Vertex(const CPolyline3D* obj, int i)
{
    return *obj->vertices.GetAt(i);
}
} // namespace

// Flipping swaps the second and third corner of both triangles in a step, which turns the normal
// round while the corners stay the same points.
TEST_F(Loft3D, CurvesGiveTwoTrianglesPerStepInTheWindingOfTheFlip)
{
    g_nRisoluzionePreview3D = 2;
    CCadObject a, b;
    Line(&a, 0, 10, 10, 10);
    Line(&b, 0, 20, 10, 20);
    for (const BOOL flip : {FALSE, TRUE})
    {
        SCOPED_TRACE(flip ? "flip" : "no flip");
        CPart3D part;
        // FALSE means the bay was not left out as too steep; it does not signal failure.
        EXPECT_FALSE(LoftCurves3D(&part, &a, &b, 100, 200, 3, flip, FALSE, MakeVertex(0, 0)));
        // 3 x 2 points on each curve: five steps.
        ASSERT_EQ(part.facets.GetSize(), 10);
        // Six points over x = 0 to 10 lie 2 apart, so the first step spans x = 0 to 2. Its two
        // triangles share the diagonal from (100, 2, 10) to (200, 0, 20).
        const CFacet3D* first = part.facets.GetAt(0);
        const CFacet3D* second = part.facets.GetAt(1);
        ExpectPoint(first->p[0], 100, 0, 10);
        ExpectPoint(first->p[flip ? 2 : 1], 100, 2, 10);
        ExpectPoint(first->p[flip ? 1 : 2], 200, 0, 20);
        ExpectPoint(second->p[0], 100, 2, 10);
        ExpectPoint(second->p[flip ? 2 : 1], 200, 2, 20);
        ExpectPoint(second->p[flip ? 1 : 2], 200, 0, 20);
        // Every triangle of a step shares its normal: the surface is one plane here.
        for (const auto& f : part.facets)
        {
            const CPoint3D n = f->GetNormal();
            // The surface rises 10 over 100 of station, a slope of 0.1. Unflipped, the edges (0,
            // 2, 0) and (100, 0, 10) have the cross product (20, 0, -200), which normalises to an
            // x of 0.1 / hypot(0.1, 1).
            EXPECT_NEAR(n.x, (flip ? -0.1 : 0.1) / std::hypot(0.1, 1), 1e-9);
            EXPECT_NEAR(n.y, 0, 1e-9);
        }
    }
}

// The return value is FALSE here just as for a successful loft, so the facet count is what tells
// the two apart.
TEST_F(Loft3D, CurvesThatCannotBeDividedAlikeGiveNoTriangles)
{
    g_nRisoluzionePreview3D = 2;
    CCadObject line, other, empty;
    Line(&line, 0, 10, 10, 10);
    Line(&other, 0, 20, 10, 20);
    struct Case
    {
        const char* name;
        const CCadObject* a;
        const CCadObject* b;
        double sa, sb;
        int resolution;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"an empty first curve", &empty, &line, 0, 10, 2},
        {"an empty second curve", &line, &empty, 0, 10, 2},
        {"a resolution of 0", &line, &other, 0, 10, 0},
        {"a station that is not a number", &line, &other, nan, 10, 2},
        {"a null curve", &line, nullptr, 0, 10, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set per case because one case needs 0; the next case then gets its own value back.
        g_nRisoluzionePreview3D = c.resolution;
        CPart3D part;
        EXPECT_FALSE(LoftCurves3D(&part, c.a, c.b, c.sa, c.sb, 5, FALSE, FALSE, MakeVertex(0, 0)));
        EXPECT_EQ(part.facets.GetSize(), 0);
    }
    EXPECT_FALSE(LoftCurves3D(nullptr, &line, &other, 0, 10, 5, FALSE, FALSE, MakeVertex(0, 0)));
}

// A bay is left out when the growth in distance from the centre, divided by the factor, exceeds
// the bay's length: 20 / 2 = 10 is more than 8 but less than 12, and 20 / 4 = 5 is less than 8.
TEST_F(Loft3D, NearlyVerticalStepsAreLeftOutOnlyWhenAskedAndSwitchedOn)
{
    g_nRisoluzionePreview3D = 1;
    // 10 and about 30 from the centre: the distance grows by 20 across the bay.
    CCadObject a, b;
    Line(&a, -1, 10, 1, 10);
    Line(&b, -1, 30, 1, 30);
    struct Case
    {
        const char* name;
        int option;
        BOOL skipSteep;
        double factor, length;
        bool skipped;
    };
    const Case cases[] = {
        {"20 / 2 over a bay of 8", 1, TRUE, 2, 8, true},
        {"20 / 2 over a bay of 12", 1, TRUE, 2, 12, false},
        {"20 / 4 over a bay of 8", 1, TRUE, 4, 8, false},
        {"option off", 0, TRUE, 2, 8, false},
        {"not asked", 1, FALSE, 2, 8, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_bEliminaQuasiVerticali = c.option;
        g_dTangAngoloEliminaVerticali = c.factor;
        CPart3D part;
        // The centre (0, 0) is the point from which the distances are measured. The result is
        // compared with FALSE to turn the BOOL into a bool.
        EXPECT_EQ(LoftCurves3D(&part, &a, &b, 100, 100 + c.length, 3, FALSE, c.skipSteep, MakeVertex(0, 0)) !=
                      FALSE,
                  c.skipped);
        // 3 x 1 points give two steps and so four triangles; a skipped bay adds none.
        EXPECT_EQ(part.facets.GetSize(), c.skipped ? 0 : 4);
    }
}

// The line at the later station leads each pair when flip and divide are equal, and follows when
// they differ.
TEST_F(Loft3D, SideLinesOfLengthGivePointPairsOrderedByFlipAndDivide)
{
    g_nRisoluzionePreview3D = 2;
    CCadObject a, b;
    Line(&a, 40, -50, 40, 50);
    Line(&b, 30, -40, 30, 40);
    struct Case
    {
        BOOL flip, divide;
        bool laterFirst;
    };
    for (const Case& c : {Case{FALSE, FALSE, true}, Case{TRUE, FALSE, false}, Case{TRUE, TRUE, true},
                          Case{FALSE, TRUE, false}})
    {
        SCOPED_TRACE(testing::Message() << "flip " << c.flip << " divide " << c.divide);
        CGroup3D group;
        LoftSides3D(&group, &a, &b, 10, 20, 2, RGB(1, 2, 3), 1, c.flip, c.divide);
        ASSERT_EQ(group.polylines.GetSize(), 1);
        const CPolyline3D* obj = group.polylines.GetAt(0);
        EXPECT_EQ(obj->mode, 3);
        EXPECT_EQ(obj->color, RGB(1, 2, 3));
        EXPECT_EQ(obj->innerMark, 1);
        EXPECT_EQ(obj->doubleSided, 0);
        // 2 x 2 pairs from the start of each line to its end.
        ASSERT_EQ(obj->vertices.GetSize(), 8);
        for (int t = 0; t < 4; ++t)
        {
            // Four points divide a line into thirds, ends included: for t = 1 the pair is at -50 +
            // 33.33 = -16.67 and -40 + 26.67 = -13.33.
            const double ya = -50 + 100.0 * t / 3, yb = -40 + 80.0 * t / 3;
            // With the later station leading, the vertices at station 10 sit at the odd indices
            // and those at station 20 at the even ones.
            ExpectPoint(Vertex(obj, 2 * t + (c.laterFirst ? 1 : 0)), 10, 40, ya);
            ExpectPoint(Vertex(obj, 2 * t + (c.laterFirst ? 0 : 1)), 20, 30, yb);
        }
    }
}

// Without divide the result is one triangle from the point and the line's two ends, whatever the
// resolution. With divide it is a fan: the point comes first as the hub, followed by the four
// samples of the line.
TEST_F(Loft3D, ASideOfNoLengthGivesOneTriangleOrAFan)
{
    g_nRisoluzionePreview3D = 2;
    CCadObject line, point;
    Line(&line, 40, -50, 40, 50);
    Point(&point, 20, 0);
    struct Case
    {
        const char* name;
        bool pointFirst;
        BOOL flip, divide;
        int mode;
        // (station, x, y) in order: the point is (20, 0), the line runs up at x = 40.
        std::vector<CPoint3D> expected;
    };
    // One third of the line's length of 100, the spacing of its four samples.
    const double t = 100.0 / 3;
    // As with the strips, the order is 1 when flip equals divide. For the same order the fan runs
    // along the line in opposite directions depending on whether the point is at the first or the
    // second station.
    const Case cases[] = {
        {"point first, o 1", true, FALSE, FALSE, 0, {{10, 20, 0}, {20, 40, 50}, {20, 40, -50}}},
        {"point first, o 0", true, TRUE, FALSE, 0, {{10, 20, 0}, {20, 40, -50}, {20, 40, 50}}},
        {"point first, fan, o 1",
         true,
         TRUE,
         TRUE,
         2,
         {{10, 20, 0}, {20, 40, 50}, {20, 40, 50 - t}, {20, 40, -50 + t}, {20, 40, -50}}},
        {"point first, fan, o 0",
         true,
         FALSE,
         TRUE,
         2,
         {{10, 20, 0}, {20, 40, -50}, {20, 40, -50 + t}, {20, 40, 50 - t}, {20, 40, 50}}},
        {"point second, o 1", false, FALSE, FALSE, 0, {{10, 40, -50}, {10, 40, 50}, {20, 20, 0}}},
        {"point second, o 0", false, TRUE, FALSE, 0, {{10, 40, -50}, {20, 20, 0}, {10, 40, 50}}},
        {"point second, fan, o 1",
         false,
         TRUE,
         TRUE,
         2,
         {{20, 20, 0}, {10, 40, -50}, {10, 40, -50 + t}, {10, 40, 50 - t}, {10, 40, 50}}},
        {"point second, fan, o 0",
         false,
         FALSE,
         TRUE,
         2,
         {{20, 20, 0}, {10, 40, 50}, {10, 40, 50 - t}, {10, 40, -50 + t}, {10, 40, -50}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CGroup3D group;
        LoftSides3D(&group, c.pointFirst ? &point : &line, c.pointFirst ? &line : &point, 10, 20, 2, 0, 0,
                    c.flip, c.divide);
        ASSERT_EQ(group.polylines.GetSize(), 1);
        const CPolyline3D* obj = group.polylines.GetAt(0);
        EXPECT_EQ(obj->mode, c.mode);
        if (c.mode == 0)
        {
            EXPECT_EQ(obj->flip, 1);
        }
        ASSERT_EQ(obj->vertices.GetSize(), static_cast<int>(c.expected.size()));
        for (int i = 0; i < obj->vertices.GetSize(); ++i)
        {
            const CPoint3D& e = c.expected[static_cast<size_t>(i)];
            ExpectPoint(Vertex(obj, i), e.x, e.y, e.z, 1e-6);
        }
    }
}

// The group must not even receive an empty polyline. Points, empty objects and a null group are
// tried, with the count checked once at the end.
TEST_F(Loft3D, TwoSidesOfNoLengthAddNothing)
{
    CCadObject p, q, empty;
    Point(&p, 20, 0);
    Point(&q, 30, 0);
    CGroup3D group;
    LoftSides3D(&group, &p, &q, 10, 20, 2, 0, 0, FALSE, FALSE);
    LoftSides3D(&group, &empty, &empty, 10, 20, 2, 0, 0, FALSE, TRUE);
    LoftSides3D(nullptr, &p, &q, 10, 20, 2, 0, 0, FALSE, FALSE);
    EXPECT_EQ(group.polylines.GetSize(), 0);
}

// Each edge is a quadrilateral cut along the diagonal from the outer line at the first station to
// the inner line at the second, so two edges make four triangles or 12 vertices.
TEST_F(Loft3D, EdgeClosingsJoinTheStartsAndTheEndsOfTheFourLines)
{
    CCadObject outerA, innerA, outerB, innerB;
    Line(&outerA, 5, 10, -5, 10);
    Line(&innerA, 5, 8, -5, 8);
    Line(&outerB, 6, 20, -6, 20);
    Line(&innerB, 6, 18, -6, 18);
    // OA, IA at station 1, OB, IB at station 2, each as (station, x, y).
    struct P3
    {
        double s, x, y;
    };
    const P3 OA0{1, 5, 10}, IA0{1, 5, 8}, OB0{2, 6, 20}, IB0{2, 6, 18};
    const P3 OA1{1, -5, 10}, IA1{1, -5, 8}, OB1{2, -6, 20}, IB1{2, -6, 18};
    struct Case
    {
        BOOL flip;
        std::vector<P3> expected;
    };
    // The first six vertices close the starts and the last six the ends. The ends are wound
    // opposite to the starts, since the two closings face away from each other, and flip reverses
    // both.
    const Case cases[] = {
        {FALSE, {OA0, IA0, IB0, OA0, IB0, OB0, OA1, IB1, IA1, OA1, OB1, IB1}},
        {TRUE, {OA0, IB0, IA0, OA0, OB0, IB0, OA1, IA1, IB1, OA1, IB1, OB1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flip ? "flip" : "no flip");
        CPolyline3D obj;
        CloseLoftEnds3D(&obj, &outerA, &innerA, &outerB, &innerB, 1, 2, c.flip);
        ASSERT_EQ(obj.vertices.GetSize(), 12);
        for (int i = 0; i < 12; ++i)
        {
            const P3& e = c.expected[static_cast<size_t>(i)];
            ExpectPoint(Vertex(&obj, i), e.s, e.x, e.y);
        }
    }
}

// All calls before the count share one object, so a single triangle added by one of them would
// show. An empty line, a null line and a station that is not a number must each stop the whole
// closing, not just the edge concerned.
TEST_F(Loft3D, EdgeClosingNeedsFourLinesWithEnds)
{
    CCadObject line, empty;
    Line(&line, 5, 10, -5, 10);
    CPolyline3D obj;
    CloseLoftEnds3D(&obj, &line, &line, &line, &empty, 1, 2, FALSE);
    CloseLoftEnds3D(&obj, &empty, &line, &line, &line, 1, 2, TRUE);
    CloseLoftEnds3D(&obj, &line, nullptr, &line, &line, 1, 2, TRUE);
    CloseLoftEnds3D(&obj, &line, &line, &line, &line, std::numeric_limits<double>::quiet_NaN(), 2, TRUE);
    EXPECT_EQ(obj.vertices.GetSize(), 0);
    // Nothing can be checked afterwards; the call only has to return without touching the null
    // object.
    CloseLoftEnds3D(nullptr, &line, &line, &line, &line, 1, 2, TRUE);
}
