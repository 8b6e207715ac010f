// The general affine transform: kinds kept, changed or split, and the text rules.
#include "AffineTestSupport.h"

#include "core/Transform2D.h"
#include "drawing/CadRegionData.h"
#include "drawing/UndoManager.h"
#include "toolpaths/CadObjectCam.h"

#include <functional>

namespace
{
using namespace affinetest;

class AffineTest : public CadTest
{
};

// The rows are (a, b, c) and (d, e, f): x' = a x + b y + c and y' = d x + e y + f. The map
// reverses orientation when a e - b d is negative.
CTransform2D Matrix(double a, double b, double c, double d, double e, double f)
{
    CTransform2D t;
    t.a = a, t.b = b, t.c = c, t.d = d, t.e = e, t.f = f;
    t.m_bScaleOnly = t.m_bDirect = 255;
    return t;
}

TEST_F(AffineTest, CircleBecomesEllipseUnlessTheMapIsASimilarity)
{
    struct Case
    {
        CTransform2D t;
        int type;
        double a, b;
    };
    // The third map is a quarter turn. The shape stays round, but the expected type is still an
    // ellipse, with both axes 1, whereas uniform scaling by 3 keeps the circle.
    const Case cases[] = {
        {Matrix(2, 0, 0, 0, 1, 0), CAD_OBJ_ELLIPSE, 2, 1},
        {Matrix(3, 0, 0, 0, 3, 0), CAD_OBJ_CIRCLE, 3, 3},
        {Matrix(0, -1, 0, 1, 0, 0), CAD_OBJ_ELLIPSE, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        CCadObject o;
        o.SetCircle({1, 2}, 1);
        o.Transform(&c.t, nullptr, nullptr, 1);
        ASSERT_EQ(o.type, c.type);
        GeoPoint centre{1, 2};
        c.t.TransformPoint(centre.x, centre.y);
        if (c.type == CAD_OBJ_CIRCLE)
        {
            GeoPoint at;
            double r;
            ASSERT_TRUE(ReadCircle(o, &at, &r));
            EXPECT_LT(Dist(at, centre), 1e-9);
            EXPECT_NEAR(r, c.a, 1e-9);
        }
        else
        {
            Ellipse e;
            ASSERT_TRUE(ReadEllipse(o, &e));
            EXPECT_LT(Dist(e.centre, centre), 1e-9);
            // Which of the two axes is stored first is left open, so the larger and the smaller
            // are compared.
            EXPECT_NEAR(std::max(e.a, e.b), c.a, 1e-9);
            EXPECT_NEAR(std::min(e.a, e.b), c.b, 1e-9);
        }
    }
}

// Under maps that keep and that reverse orientation, the elliptical arcs made from arcs and
// from elliptical arcs pass through the mapped ends and the mapped middle.
TEST_F(AffineTest, ArcsAndEllipticalArcsFollowTheirMappedPoints)
{
    // The last three turn a circle into a circle: its axis is then only where its parameter starts.
    const CTransform2D maps[] = {Matrix(1, 0.7, 2, 0, 1, -1),
                                 Matrix(-1, 0.3, 0, 0.2, 2, 1),
                                 Matrix(2, 0, 1, 0, -0.5, 0),
                                 Matrix(0.5, -1, 0, 1, 1, 3),
                                 Matrix(std::cos(0.3), -std::sin(0.3), 100, std::sin(0.3), std::cos(0.3), 50),
                                 Matrix(std::cos(2.0), -std::sin(2.0), -5, std::sin(2.0), std::cos(2.0), 7),
                                 Matrix(-std::cos(1.0), std::sin(1.0), 0, std::sin(1.0), std::cos(1.0), 0)};
    for (const CTransform2D& t : maps)
        for (int kind : {CAD_OBJ_ARC, CAD_OBJ_ELLIPTICAL_ARC})
            for (int direction : {1, -1})
            {
                // Direction is used for circular arcs alone, so a second pass for the elliptical
                // kind would repeat the first.
                if (kind == CAD_OBJ_ELLIPTICAL_ARC && direction < 0)
                    continue;
                SCOPED_TRACE(testing::Message() << "kind " << kind << " direction " << direction << " a "
                                                << t.a << " b " << t.b);
                CCadObject o;
                GeoPoint s, e, m;
                if (kind == CAD_OBJ_ARC)
                {
                    o.type = CAD_OBJ_ARC;
                    o.SetArc({1, 1}, 2, 0.3, 2.0, direction);
                    auto at = [](double a) { return GeoPoint{1 + 2 * std::cos(a), 1 + 2 * std::sin(a)}; };
                    // The sweep is 2.0 in the given direction, so the middle lies 1.0 from the
                    // start.
                    s = at(0.3), e = at(0.3 + 2.0 * direction), m = at(0.3 + direction);
                }
                else
                {
                    o.SetEllipticalArc({1, 1}, 3, 1.5, 0.4, 0.2, 2.5, TRUE, TRUE);
                    // The argument is the ellipse parameter, not the polar angle: the point is
                    // built on the axes 3 and 1.5 first and then turned by 0.4. The middle value
                    // 1.35 is halfway between 0.2 and 2.5.
                    auto at = [](double t)
                    {
                        const double x = 3 * std::cos(t), y = 1.5 * std::sin(t);
                        return GeoPoint{1 + std::cos(0.4) * x - std::sin(0.4) * y,
                                        1 + std::sin(0.4) * x + std::cos(0.4) * y};
                    };
                    s = at(0.2), e = at(2.5), m = at(1.35);
                }
                // Checking the arc before it is mapped keeps an error in building it from looking
                // like one in the transform.
                ASSERT_LT(Dist(End(o, 0), s) + Dist(End(o, 1), e), 1e-6) << "the arc as built";
                for (GeoPoint* p : {&s, &e, &m})
                    t.TransformPoint(p->x, p->y);
                CTransform2D copy = t;
                o.Transform(&copy, nullptr, nullptr, 1);
                ASSERT_EQ(o.type, CAD_OBJ_ELLIPTICAL_ARC);
                const GeoPoint a = End(o, 0), b = End(o, 1);
                // The ends may come back in either order, so both pairings are tried.
                EXPECT_LT(std::min(Dist(a, s) + Dist(b, e), Dist(a, e) + Dist(b, s)), 1e-5);
                // The arc and its complement share both ends, so the mapped middle is needed to
                // tell them apart.
                EXPECT_LT(DistanceToCurve(o, m), 0.05) << "the arc, not its complement";
            }
}

TEST_F(AffineTest, PolylineWithAnArcSplitsUnderAShear)
{
    CGVKCurves c;
    CCadObject* o = c.AddNew();
    MakeLineArcLine(o);
    CTransform2D shear = Matrix(1, 0.5, 0, 0, 1, 0);
    o->Transform(&shear, &c, nullptr, 1);
    // The original stays in slot 0 with its erase mark and the three pieces follow in path order.
    // It is still read through o, so adding objects must not move those already in the container.
    ASSERT_EQ(c.GetSize(), 4);
    EXPECT_EQ(o->erased, kUnsteppedEraseMark);
    EXPECT_EQ(c.GetAt(1)->type, CAD_OBJ_POLYLINE);
    EXPECT_EQ(c.GetAt(2)->type, CAD_OBJ_ELLIPTICAL_ARC);
    EXPECT_EQ(c.GetAt(3)->type, CAD_OBJ_POLYLINE);
    EXPECT_LT(Dist(End(*c.GetAt(2), 0), {10, 0}) + Dist(End(*c.GetAt(2), 1), {15, 10}), 1e-6);
    // The shear adds half of y to x: the arc's outermost point (15, 5) goes to (17.5, 5) and its
    // end (10, 10) to (15, 10).
    EXPECT_LT(DistanceToCurve(*c.GetAt(2), {17.5, 5}), 0.05) << "the sheared bulge point";
    EXPECT_LT(Dist(End(*c.GetAt(3), 1), {5, 10}), 1e-9);
}

TEST_F(AffineTest, StraightPolylineStaysOneUnderAnyMap)
{
    CGVKCurves c;
    CCadObject* o = c.AddNew();
    MakePolyline(o, {{0, 0}, {4, 0}, {4, 3}});
    CTransform2D t = Matrix(1, 2, 1, -1, 0.5, 0);
    o->Transform(&t, &c, nullptr, 1);
    ASSERT_EQ(c.GetSize(), 1);
    // For (4, 3), x' = 4 + 2 * 3 + 1 = 11 and y' = -4 + 0.5 * 3 = -2.5. The object is changed in
    // place, so the container still holds one.
    ExpectVertices(*o, {{1, 0}, {5, -4}, {11, -2.5}});
}

TEST_F(AffineTest, RegionWithArcsComesOutStraightEvenUnderATranslation)
{
    CCadObject outline;
    outline.BeginPolyline(0, 0);
    outline.AppendPoint(10, 0);
    // A bulge of 1 is a half circle, here of radius 5, so the outline reaches x = 15 before the
    // move.
    outline.AppendPointWithBulge(10, 10, 1.0);
    outline.AppendPoint(0, 10);
    outline.AppendPoint(0, 0);
    CCadObject region;
    ASSERT_TRUE(region.SetRegionFrom(outline, FALSE, FALSE, TRUE));
    ASSERT_FALSE(region.HasOnlyStraightSegments(region.curve.get()));
    const double area = region.GetArea();
    CTransform2D move = Matrix(1, 0, 5, 0, 1, -2);
    region.Transform(&move, nullptr, nullptr, 1);
    EXPECT_TRUE(region.HasOnlyStraightSegments(region.curve.get()));
    EXPECT_NEAR(region.GetArea(), area, 0.5);
    CRectD r;
    region.GetExtents(&r);
    EXPECT_NEAR(r.left, 5, 1e-9);
    // After the shift by 5 the right side should be at 20. The chords that replace the arc may
    // fall slightly short of it, hence the wider tolerance than on the straight left side.
    EXPECT_NEAR(r.right, 20, 0.05);
}

// Under maps that reflect, the outline must stay clockwise and the holes counter-clockwise.
TEST_F(AffineTest, ReflectedRegionKeepsItsContourOrientation)
{
    struct Case
    {
        const char* name;
        std::function<void(CCadObject&)> apply;
    };
    // The first and third maps reverse orientation. The second does not, and guards against
    // contours being turned round when no reflection took place.
    const Case cases[] = {
        {"ScaleXY (-1, 1)",
         [](CCadObject& o) {
             o.ScaleXY(VERTEX{0, 0}, -1, 1, nullptr, nullptr, 1);
         }},
        {"ScaleXY (2, 3)",
         [](CCadObject& o) {
             o.ScaleXY(VERTEX{0, 0}, 2, 3, nullptr, nullptr, 1);
         }},
        {"Transform a = -1, shear",
         [](CCadObject& o)
         {
             CTransform2D t = Matrix(-1, 0.5, 0, 0, 1, 0);
             o.Transform(&t, nullptr, nullptr, 1);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCadObject square, hole;
        MakePolyline(&square, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
        MakePolyline(&hole, {{3, 3}, {6, 3}, {6, 6}, {3, 6}, {3, 3}});
        CCadObject region;
        ASSERT_TRUE(region.SetRegionFrom(square, FALSE, FALSE, FALSE));
        ASSERT_TRUE(region.AddRegionHole(hole, FALSE, FALSE, FALSE));
        // ContourArea is signed: positive for a clockwise contour, negative for a
        // counter-clockwise one. The start state is checked first, so that the later checks show
        // the effect of the map.
        ASSERT_GT(CCadObject::ContourArea(region.curve.get(), FALSE), 0);
        c.apply(region);
        EXPECT_GT(CCadObject::ContourArea(region.curve.get(), FALSE), 0) << "outline clockwise";
        EXPECT_LT(CCadObject::ContourArea(region.GetRegionHole(0)->curve.get(), FALSE), 0)
            << "hole counter-clockwise";
    }
}

TEST_F(AffineTest, TextMirroredLeftToRightTogglesTheFirstFlagAndTurnsByPi)
{
    FakeFont font;
    // The measurer is set for the whole program and points to a local font, so the previous one
    // has to be put back before returning. The checks in between are EXPECTs, which do not leave
    // the test early.
    CTextMeasurer* before = SetTextMeasurer(&font);
    CCadObject t;
    CTextStyle style;
    t.SetText("abcd", VERTEX{2, 1}, 0.3, 0.0, 2, 2.0, style);
    CTransform2D mirror = Matrix(-1, 0, 0, 0, 1, 0);
    t.Transform(&mirror, nullptr, nullptr, 1);
    CCadTextData* d = t.GetTextData();
    EXPECT_EQ(d->style.backwards, 1);
    EXPECT_EQ(d->style.upsideDown, 0);
    EXPECT_NEAR(d->rotation, -0.3, 1e-9) << "pi - 0.3 turned by pi";
    EXPECT_NEAR(d->insertion.x, -2, 1e-12);
    EXPECT_NEAR(d->style.height, 2.0, 1e-6);
    EXPECT_NEAR(d->style.obliqueAngle, 0.0, 1e-6);
    // The same mirror is applied again and read through the same pointer d, so the transform has
    // to change the text data in place and not replace it.
    t.Transform(&mirror, nullptr, nullptr, 1);
    EXPECT_EQ(d->style.backwards, 0) << "twice gives the text back";
    EXPECT_NEAR(d->rotation, 0.3, 1e-9);
    SetTextMeasurer(before);
}

TEST_F(AffineTest, SmartShapeUnderAShearBecomesAPolylineRecordedAsItWas)
{
    CGVKCurves c;
    CCadObject* o = c.AddNew();
    CCadSmartShapeData shape;
    for (GeoPoint p : {GeoPoint{0, 0}, GeoPoint{20, 0}, GeoPoint{20, 10}, GeoPoint{0, 10}})
        shape.corners.AddVertex(p.x, p.y, 1);
    // With zero radii the corners are sharp, and the sheared outline consists of straight edges
    // alone.
    for (int i = 0; i < 4; ++i)
        shape.radiusX[i] = shape.radiusY[i] = 0.0;
    o->SetSmartShape(shape);
    CUndoStep step;
    CTransform2D shear = Matrix(1, 0.5, 0, 0, 1, 0);
    o->Transform(&shear, &c, &step, 1);
    EXPECT_EQ(o->type, CAD_OBJ_POLYLINE);
    EXPECT_EQ(o->GetSmartShapeData(), nullptr);
    // The step is passed in so that the change can be recorded. Turning the shape into a polyline
    // and then moving its vertices must not add a second record.
    EXPECT_EQ(step.ids.size(), 1u) << "one record, taken while it was a smart shape";
}

TEST_F(AffineTest, BridgesFollowTheTransform)
{
    CCadObject o;
    MakePolyline(&o, {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}});
    CCadObjectCam* cam = o.GetCamAttributes(TRUE);
    cam->Bridges.AddBridge(VERTEX{4, 2}, 1.0, -1, 0.5);
    // Set by hand so that the 0 expected below shows that the transform cleared it. The anchor (4,
    // 2) goes to x = 4 + 2 = 6 and y = 2 + 3 = 5.
    cam->Bridges.GetAt(0)->Placed = 1;
    CTransform2D shear = Matrix(1, 1, 0, 0, 1, 3);
    o.Transform(&shear, nullptr, nullptr, 1);
    EXPECT_DOUBLE_EQ(cam->Bridges.GetAt(0)->Anchor.x, 6);
    EXPECT_DOUBLE_EQ(cam->Bridges.GetAt(0)->Anchor.y, 5);
    EXPECT_EQ(cam->Bridges.GetAt(0)->Placed, 0);
}
} // namespace
