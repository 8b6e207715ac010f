// Control-point curves: the settings keys, the normalised frame, the pieces laid between
// two end points, the editing thresholds, interpolation and the custom corners of smart
// shapes.
#include "ProjectTestSupport.h"

#include "core/IniFile.h"
#include "drawing/CadTextData.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/ControlPoints.h"

#include <cmath>
#include <vector>

namespace
{
using ControlPoints = ProjectTest;

// Start (0, 0), through (5, 10), end (10, 20); handles along the chord.
void ThreePoints(CControlPoints* c)
{
    // The second argument is the handle's position, not a vector. The stored tangent is its
    // distance from the point, here (1, 2).
    c->AddStartPoint(V(0, 0), V(1, 2));
    c->AddThroughPoint(V(5, 10));
    // The end handle lies beyond the end point, so its offset (1, 2) points the same way as the
    // start handle's. Over the 10 x 20 span both become (0.1, 0.1) once normalised.
    c->AddEndPoint(V(10, 20), V(11, 22));
    c->Normalize();
}

// Collects message texts and answers IDOK for as long as it lives. The handler holds this object's
// address, so a recorder must stay in place and not be copied or moved.
struct Recorder
{
    std::vector<CString> texts;
    Recorder()
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                texts.push_back(text);
                return IDOK;
            });
    }
    // An empty handler is set here, not the one that was there before. Two recorders with
    // overlapping lifetimes would therefore switch each other off.
    ~Recorder() { SetMessageBoxHandler({}); }
};
} // namespace

TEST_F(ControlPoints, KeysAreTheNameWithRcpAndThePointPrefix)
{
    CControlPoints c;
    ThreePoints(&c);
    CIniFile ini("unused.ini", 1);
    c.SaveIni(ini, "Ordinata_#0", "Upper");
    // The fall-back values differ from the expected ones (-1 against 3 here, 0 against 1 and 2
    // below), so a misspelt key fails instead of passing by its default.
    EXPECT_EQ(ini.GetInt("Ordinata_#0", "UpperRCPNum", -1), 3);
    // Compared as text, which pins the eight decimals of the stored format as well as the value.
    EXPECT_EQ(ini.GetString("Ordinata_#0", "UpperRCP_#0_PuntoNormX", ""), CString("0.00000000"));
    EXPECT_EQ(ini.GetString("Ordinata_#0", "UpperRCP_#1_PuntoNormY", ""), CString("0.50000000"));
    // The end point is stored with type 1, the same as a tangent point, and the through point with
    // type 2.
    EXPECT_EQ(ini.GetInt("Ordinata_#0", "UpperRCP_#2_TipoPunto", 0), 1);
    EXPECT_EQ(ini.GetInt("Ordinata_#0", "UpperRCP_#1_TipoPunto", 0), 2);
    EXPECT_NEAR(ini.GetDouble("Ordinata_#0", "UpperRCP_#2_Tang1XNorm", 0), 0.1, 1e-12);
    CControlPoints back;
    back.LoadIni(ini, "Ordinata_#0", "Upper");
    ASSERT_EQ(back.GetSize(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_DOUBLE_EQ(back.GetAt(i)->norm.x, c.GetAt(i)->norm.x);
        EXPECT_EQ(back.GetAt(i)->type, c.GetAt(i)->type);
    }
    EXPECT_DOUBLE_EQ(back.GetAt(0)->pos.x, 0);
}

// The second target point lies lower than the first. The curve's own start is laid on that lower
// end, while the resulting piece still has to run from the first target to the second.
TEST_F(ControlPoints, NormalisedBetweenTheEndsThenLaidReversedOntoALowerEnd)
{
    CControlPoints c;
    ThreePoints(&c);
    ASSERT_TRUE(c.IsNormalized());
    EXPECT_DOUBLE_EQ(c.GetAt(1)->norm.x, 0.5);
    EXPECT_DOUBLE_EQ(c.GetAt(1)->norm.y, 0.5);
    EXPECT_DOUBLE_EQ(c.GetAt(2)->norm.x, 1);
    // The start handle is 2 above its point and the curve is 20 high: 2 / 20 = 0.1.
    EXPECT_DOUBLE_EQ(c.GetAt(0)->tang0YNorm, 0.1);
    CGVKCurves pieces;
    EXPECT_EQ(c.BuildCurves(&pieces, V(0, 0), V(10, -20)), 1);
    // The origin goes to the lower end: the first point lies at (10, -20).
    EXPECT_DOUBLE_EQ(c.GetAt(0)->pos.x, 10);
    EXPECT_DOUBLE_EQ(c.GetAt(0)->pos.y, -20);
    // The frame now rises from y = -20 to y = 0, so the through point at 0.5 lands at -20 + 0.5 *
    // 20 = -10.
    EXPECT_DOUBLE_EQ(c.GetAt(1)->pos.y, -10);
    // A through point does not end a piece. All three points belong to one spline.
    ASSERT_EQ(pieces.GetSize(), 1);
    const std::vector<GeoPoint> points = ControlPointsOf(pieces.GetAt(0));
    ASSERT_EQ(points.size(), 3u);
    EXPECT_DOUBLE_EQ(points.front().x, 0);
    EXPECT_DOUBLE_EQ(points.front().y, 0);
    EXPECT_DOUBLE_EQ(points.back().x, 10);
    EXPECT_DOUBLE_EQ(points.back().y, -20);
    // Visited in reverse: the tangents are negated, pointing from (0, 0) towards (10, -20).
    CCadSplineData* d = pieces.GetAt(0)->GetSplineData();
    // In the laid frame the handle offset is 0.1 * (-10, 20) = (-1, 2). Running the piece the
    // other way turns it into (1, -2).
    EXPECT_DOUBLE_EQ(d->startTangentX, 1);
    EXPECT_DOUBLE_EQ(d->startTangentY, -2);
    EXPECT_DOUBLE_EQ(d->endTangentX, 1);
    EXPECT_DOUBLE_EQ(d->endTangentY, -2);
}

// Both ends have x = 3, so the frame has no width to divide by. The normalised x must come out as
// exactly 0 rather than infinite or not a number, and the through point's sideways offset of 2 is
// lost.
TEST_F(ControlPoints, AVerticalCurveKeepsItsNormalisedXAtZero)
{
    CControlPoints c;
    c.AddStartPoint(V(3, 0), V(3, 1));
    c.AddThroughPoint(V(5, 5));
    c.AddEndPoint(V(3, 10), V(3, 11));
    c.Normalize();
    EXPECT_EQ(c.GetAt(1)->norm.x, 0.0);
    // Laying the curve onto another vertical span must keep the zero too: x = 0 + 0 * 0.
    c.Denormalize(V(0, 0), V(0, 10));
    EXPECT_EQ(c.GetAt(1)->pos.x, 0.0);
    EXPECT_EQ(c.GetAt(1)->norm.x, 0.0);
}

TEST_F(ControlPoints, OnePointIsEmptiedAndPointsWithoutTypeBuildNothing)
{
    CControlPoints one;
    one.AddStartPoint(V(1, 1), V(2, 2));
    // A single point spans no frame, so normalising empties the list instead of keeping a point
    // without usable coordinates.
    one.Normalize();
    EXPECT_EQ(one.GetSize(), 0);
    CIniFile ini("unused.ini", 1);
    // The settings hold a count and coordinates but no TipoPunto key. The points are loaded all
    // the same, with type 0, which is neither tangent nor through.
    ini.WriteInt("S", "LowerRCPNum", 2);
    ini.WriteDouble("S", "LowerRCP_#0_PuntoNormX", 0);
    ini.WriteDouble("S", "LowerRCP_#1_PuntoNormX", 1);
    ini.WriteDouble("S", "LowerRCP_#1_PuntoNormY", 1);
    CControlPoints c;
    c.LoadIni(ini, "S", "Lower");
    ASSERT_EQ(c.GetSize(), 2);
    EXPECT_EQ(c.GetAt(0)->type, 0);
    CGVKCurves pieces;
    c.BuildCurves(&pieces, V(0, 0), V(10, 10));
    // With no tangent point to start or end a piece, nothing is laid, even though the list has two
    // points with valid positions.
    EXPECT_EQ(pieces.GetSize(), 0);
    CCadObject target;
    EXPECT_FALSE(c.BuildPolyline(&target, V(0, 0), V(10, 10)));
}

TEST_F(ControlPoints, InsertionsTooFarOrTooNearAreRefusedWithTheirMessages)
{
    Recorder r;
    CControlPoints c;
    c.AddStartPoint(V(0, 0), V(0, 10));
    c.AddEndPoint(V(100, 100), V(110, 100));
    c.Normalize();
    // x = 200 is 100 beyond the right-hand end of the curve: too far away.
    EXPECT_FALSE(c.InsertThroughPoint(V(200, 50)));
    // (1, 1) is about 1.4 from the start point: too near an existing one.
    EXPECT_FALSE(c.InsertThroughPoint(V(1, 1)));
    ASSERT_EQ(r.texts.size(), 2u);
    EXPECT_EQ(r.texts[0], LoadResString(64429));
    EXPECT_EQ(r.texts[1], LoadResString(64104));
    // Without these two checks, missing resource strings would compare equal as empty texts and
    // the test would still pass.
    EXPECT_FALSE(r.texts[0].IsEmpty());
    EXPECT_FALSE(r.texts[1].IsEmpty());
    ASSERT_TRUE(c.InsertTangentPoint(V(40, 60)));
    ASSERT_EQ(c.GetSize(), 3);
    EXPECT_EQ(c.GetAt(1)->type, kControlPointTangent);
    EXPECT_DOUBLE_EQ(c.GetAt(1)->tang0X, 100);
    // Normalize is not called again after the insertion, so inserting has to fill in the
    // normalised values itself: 60 / 100 = 0.6.
    EXPECT_DOUBLE_EQ(c.GetAt(1)->norm.y, 0.6);
    // Still the two earlier messages: an accepted insertion reports nothing.
    EXPECT_EQ(r.texts.size(), 2u);
}

TEST_F(ControlPoints, ATangentPointDeletedTwiceIsFirstDemotedThenRemoved)
{
    CControlPoints c;
    c.AddStartPoint(V(0, 0), V(0, 10));
    c.AddThroughPoint(V(30, 40));
    c.AddEndPoint(V(100, 100), V(110, 100));
    c.Normalize();
    Recorder r;
    ASSERT_TRUE(c.InsertTangentPoint(V(70, 60)));
    // The new point is sorted in between (30, 40) and (100, 100), after the start and the through
    // point, hence index 2.
    const int tangent = 2;
    ASSERT_EQ(c.GetAt(tangent)->type, kControlPointTangent);
    // The position hits the start point exactly, yet the call is refused: an end point cannot be
    // deleted.
    EXPECT_FALSE(c.DeleteNear(0, 0, 5));
    // (70, 61) is 1 away from the tangent point, within the reach of 5. The first deletion takes
    // its tangents and leaves the point in place, so the count stays 4.
    ASSERT_TRUE(c.DeleteNear(70, 61, 5));
    ASSERT_EQ(c.GetSize(), 4);
    EXPECT_EQ(c.GetAt(tangent)->type, kControlPointThrough);
    EXPECT_EQ(c.GetAt(tangent)->tang0X, 0.0);
    ASSERT_TRUE(c.DeleteNear(70, 61, 5));
    EXPECT_EQ(c.GetSize(), 3);
    EXPECT_TRUE(r.texts.empty());
}

TEST_F(ControlPoints, FromASplineTakesItsEndsInnerPointsAndScaledTangents)
{
    CCadObject s;
    CVertexList pts;
    pts.AddVertex(0, 0, 1);
    pts.AddVertex(50, 30, 1);
    pts.AddVertex(100, 0, 1);
    // The end tangents of 30 must be scaled down to the new point spacing. Two inner points make
    // three spans, and 30 / 3 = 10.
    s.SetSplineFromPoints(&pts, {30, 30}, {30, -30});
    CControlPoints c;
    ASSERT_TRUE(c.FromCurve(&s, 2));
    ASSERT_EQ(c.GetSize(), 4);
    EXPECT_EQ(c.GetAt(0)->type, kControlPointTangent);
    EXPECT_EQ(c.GetAt(1)->type, kControlPointThrough);
    EXPECT_DOUBLE_EQ(c.GetAt(0)->tang0X, 10);
    EXPECT_DOUBLE_EQ(c.GetAt(3)->tang1Y, -10);
    CCadObject text;
    // An object that is no usable curve is refused, and the four points taken over before are
    // dropped as well.
    EXPECT_FALSE(c.FromEntity(&text, 2));
    EXPECT_EQ(c.GetSize(), 0);
}

TEST_F(ControlPoints, EqualTangentCountsInterpolateSectionBySection)
{
    // A: tangent, through, tangent, tangent. B: tangent, through, through, tangent, tangent.
    CControlPoints a, b;
    a.AddStartPoint(V(0, 0), V(0, 1));
    a.AddThroughPoint(V(2, 3));
    a.AddTangentPoint(V(5, 5), V(6, 6), TRUE);
    a.AddEndPoint(V(10, 10), V(11, 10));
    a.Normalize();
    b.AddStartPoint(V(0, 0), V(1, 0));
    b.AddThroughPoint(V(2, 1));
    b.AddThroughPoint(V(3, 2));
    b.AddTangentPoint(V(6, 4), V(7, 5), TRUE);
    b.AddEndPoint(V(10, 10), V(10, 11));
    b.Normalize();
    // Equal counts are the condition for working section by section. A has sections of 3 and 2
    // points, B of 4 and 2.
    ASSERT_EQ(a.CountTangentPoints(), 3);
    ASSERT_EQ(b.CountTangentPoints(), 3);
    CControlPoints c;
    c.Interpolate(a, b, 0.5);
    EXPECT_TRUE(c.IsNormalized());
    // The first sections differ in length: 30 resampled points, tangent points at the ends.
    // The second sections are equal: their first point reuses the last one.
    ASSERT_EQ(c.GetSize(), 31);
    EXPECT_EQ(c.GetAt(0)->type, kControlPointTangent);
    EXPECT_EQ(c.GetAt(1)->type, kControlPointThrough);
    EXPECT_EQ(c.GetAt(29)->type, kControlPointTangent);
    // The joint is halfway between A's (0.5, 0.5) and B's (0.6, 0.4). The tolerance is wider than
    // for the last point because this one comes out of the resampling.
    EXPECT_NEAR(c.GetAt(29)->norm.x, 0.55, 1e-6);
    EXPECT_NEAR(c.GetAt(29)->norm.y, 0.45, 1e-6);
    EXPECT_NEAR(c.GetAt(30)->norm.x, 1, 1e-12);
    // A's end handle offset is 1 / 10 = 0.1 in x and B's is 0, so the middle is 0.05.
    EXPECT_NEAR(c.GetAt(30)->tang1XNorm, 0.05, 1e-12);
    // The reused point took the start tangent of the second section.
    EXPECT_NEAR(c.GetAt(29)->tang0XNorm, (a.GetAt(2)->tang0XNorm + b.GetAt(3)->tang0XNorm) / 2, 1e-12);
}

TEST_F(ControlPoints, ResampledSectionsKeepTheirEnds)
{
    CControlPoints a;
    a.AddStartPoint(V(0, 0), V(0, 10));
    a.AddThroughPoint(V(30, 50));
    a.AddEndPoint(V(100, 100), V(110, 100));
    a.Normalize();
    CVertexList out;
    // Resampling works between two point indices, both included. The result is in the normalised
    // frame, so the last point is (1, 1) and not (100, 100).
    ASSERT_TRUE(a.Resample(0, 2, &out, 20));
    // The number of points is a target, not a promise: 19 to 21 are accepted.
    ASSERT_NEAR(static_cast<double>(out.GetSize()), 20, 1.5);
    EXPECT_NEAR(out.GetAt(0)->x, 0, 1e-9);
    EXPECT_NEAR(out.GetLast()->x, 1, 1e-9);
    EXPECT_NEAR(out.GetLast()->y, 1, 1e-9);
    // Index 3 is one past the last point, so the range is refused.
    EXPECT_FALSE(a.Resample(0, 3, &out, 20));
    // A curve read from settings has no absolute values yet; it is resampled in its frame.
    CControlPoints read;
    read.CopyFrom(a);
    // Laying the copy onto a span of no size sets its absolute positions to zero and keeps the
    // normalised ones, like a curve that has just been loaded.
    read.Denormalize(V(0, 0), V(0, 0));
    ASSERT_TRUE(read.Resample(0, 2, &out, 20));
    EXPECT_NEAR(out.GetLast()->y, 1, 1e-9);
    EXPECT_NEAR(out.GetAt(10)->y, a.GetAt(0)->norm.y + 0.5, 0.5);
}

TEST_F(ControlPoints, DifferentTangentCountsInterpolateTheWholeCurve)
{
    CControlPoints a, b;
    ThreePoints(&a);
    ThreePoints(&b);
    // The positions stay equal and just the type changes, giving 2 tangent points against 3. The
    // sections no longer match, so the curves are blended as a whole.
    b.GetAt(1)->type = kControlPointTangent;
    CControlPoints c;
    c.Interpolate(a, b, 0.25);
    ASSERT_EQ(c.GetSize(), 3);
    EXPECT_EQ(c.GetAt(1)->type, kControlPointThrough);
    // Both curves have 0.5 here, so the result is 0.5 for whatever weight.
    EXPECT_DOUBLE_EQ(c.GetAt(1)->norm.x, 0.5);
}

TEST_F(ControlPoints, ASmartShapeCornerInModeTwoFollowsItsCurve)
{
    // A bulging curve: from the side towards the top with a through point well outside the chord.
    auto curve = std::make_shared<CControlPoints>();
    curve->AddStartPoint(V(0, 0), V(0, 0.2));
    curve->AddThroughPoint(V(0.1, 0.9));
    curve->AddEndPoint(V(1, 1), V(1.2, 1));
    curve->Normalize();
    CCadSmartShapeData d;
    // Corners run anticlockwise from the lower left, so corner 2 is (100, 60) and corner 3 is (0,
    // 60), the pair governed by mode23.
    for (GeoPoint p : std::vector<GeoPoint>{{0, 0}, {100, 0}, {100, 60}, {0, 60}})
        d.corners.AddVertex(p.x, p.y, 1);
    for (int i = 0; i < 4; ++i)
        d.radiusX[i] = d.radiusY[i] = 20;
    // Mode 2 takes the shape of the corner from the curve, mode 1 cuts it straight. Corners 0 and
    // 1 stay chamfered in both objects, so a difference in area comes from the two upper corners
    // alone.
    d.mode23 = 2;
    d.mode01 = 1;
    d.roundingCurve23 = curve;
    CCadObject custom;
    custom.SetSmartShape(d);
    d.mode23 = 1;
    CCadObject chamfer;
    chamfer.SetSmartShape(d);
    // Corner 2 runs from (100, 40) to (80, 60); its chamfer cuts the triangle of 200 mm².
    EXPECT_NEAR(chamfer.GetArea(), 6000 - 4 * 200, 1e-6);
    // The custom curve bulges outwards: more area than the chamfers.
    EXPECT_GT(custom.GetArea(), chamfer.GetArea() + 100);
    // Its through point lies at 10 % of the width and 90 % of the height of the span.
    bool found = false;
    CVertexList v;
    custom.GetPolylineVertices(&v);
    // From (100, 40) to (80, 60), 10 % of the width and 90 % of the height give (98, 58). Taken
    // from the other end the same point is (82, 42), and either direction is accepted.
    for (VERTEX* p : v)
        found = found || (std::fabs(p->x - 98) < 0.5 && std::fabs(p->y - 58) < 0.5) ||
                (std::fabs(p->x - 82) < 0.5 && std::fabs(p->y - 42) < 0.5);
    EXPECT_TRUE(found);
}
