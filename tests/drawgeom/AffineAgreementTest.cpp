// Equal factors must give what uniform scaling gives: ScaleXY (k, k) and the affine map of
// the same scaling are checked against Scale (k) for every built kind, by kind, extents and
// measured value. A kind whose row drops a point or a length shows up here.
#include "AffineTestSupport.h"

#include "core/Transform2D.h"
#include "dimensions/DimData.h"
#include "dimensions/DimFormat.h"
#include "dimensions/DimKinds.h"
#include "drawing/CadRegionData.h"
#include "styles/DimStyle.h"

#include <functional>

namespace
{
using namespace affinetest;

// Builds the same entity three times for each row of a table and scales the copies about one base
// point: by Scale, by ScaleXY with equal factors and by an affine transform. The result of Scale
// serves as the reference, so no expected coordinates are written down; the other two must agree
// with it in type, extents and measured value. Fixed fonts for plain text and for dimension text
// are installed for the run, which keeps the extents independent of the fonts on the machine.
class FixedDimFont : public CDimTextMeasurer
{
public:
    void Measure(const CTextStyle&, const CString& text, double* cx, double* cy) override
    {
        *cx = 60.0 * text.GetLength();
        *cy = 100.0;
    }
};

// One table row. The builder is run once per copy, so it must give the same entity each time and
// keep no state between calls.
struct Kind
{
    const char* name;
    std::function<void(CCadObject&)> build;
    bool affineAgrees; // the ordinate keeps its leader offset under an affine map
};

double Measured(const CCadObject& o)
{
    // The cast gives null for entities without data and for data of another class. Those count as
    // 0 on both sides, so for them the comparison of values says nothing and the extents carry the
    // test.
    if (auto* d = dynamic_cast<const CDimTail*>(o.data.get()))
        return d->measured;
    return 0.0;
}

class AffineAgreementTest : public CadTest
{
protected:
    void SetUp() override
    {
        // Plain text and dimension text are measured through separate hooks, and both have to be
        // saved and restored.
        m_savedFont = SetTextMeasurer(&m_font);
        m_savedDimFont = SetDimTextMeasurer(&m_dimFont);
    }
    void TearDown() override
    {
        SetTextMeasurer(m_savedFont);
        SetDimTextMeasurer(m_savedDimFont);
    }
    // The dimension builders take its address through the captured this, so it must live as long
    // as the table is in use; as a fixture member it does.
    CDimStyle style;

private:
    FakeFont m_font;
    FixedDimFont m_dimFont;
    CTextMeasurer* m_savedFont = nullptr;
    CDimTextMeasurer* m_savedDimFont = nullptr;
};

TEST_F(AffineAgreementTest, EqualFactorsGiveTheUniformScaling)
{
    const Kind kinds[] = {
        {"line",
         [](CCadObject& o) {
             o.SetLine(VERTEX{0, 0}, VERTEX{3, 4}, CAD_OBJ_LINE);
         },
         true},
        {"construction line",
         [](CCadObject& o) {
             o.SetLine(VERTEX{0, 1}, VERTEX{3, 4}, CAD_OBJ_RAY);
         },
         true},
        {"arc",
         [](CCadObject& o)
         {
             // Type, centre, radius and angles describe an open arc, whose extents depend on the
             // angles too and not on the radius alone.
             o.type = CAD_OBJ_ARC;
             o.SetArc({1, 1}, 2, 0.2, 2.0, 1);
         },
         true},
        {"circle",
         [](CCadObject& o) {
             o.SetCircle({2, 1}, 1.5);
         },
         true},
        {"polyline with an arc", [](CCadObject& o) { MakeLineArcLine(&o); }, true},
        {"spline",
         [](CCadObject& o)
         {
             CVertexList p;
             p.AddVertex(0, 0, 1);
             p.AddVertex(2, 3, 1);
             p.AddVertex(5, 1, 1);
             o.SetSpline(&p);
         },
         true},
        {"ellipse",
         [](CCadObject& o) {
             o.SetEllipse({1, 2}, 3, 1, 0.5);
         },
         true},
        {"elliptical arc",
         [](CCadObject& o) {
             o.SetEllipticalArc({1, 2}, 3, 1, 0.5, 0.3, 2.0, TRUE, TRUE);
         },
         true},
        {"point",
         [](CCadObject& o)
         {
             CCadPointParams p;
             p.x = 3, p.y = -2, p.size = 2;
             o.SetPointObject(p);
         },
         true},
        {"smart shape",
         [](CCadObject& o)
         {
             CCadSmartShapeData s;
             // A rectangle of 8 by 4 with separate x and y radii of 1 at its corners; the radii
             // are lengths and have to scale along with the corners.
             for (GeoPoint p : {GeoPoint{0, 0}, GeoPoint{8, 0}, GeoPoint{8, 4}, GeoPoint{0, 4}})
                 s.corners.AddVertex(p.x, p.y, 1);
             for (int i = 0; i < 4; ++i)
                 s.radiusX[i] = s.radiusY[i] = 1.0;
             o.SetSmartShape(s);
         },
         true},
        {"region",
         [](CCadObject& o)
         {
             CCadObject outline;
             // The first point is repeated at the end to close the outline from which the region
             // is made. The outline itself is only a local.
             MakePolyline(&outline, {{0, 0}, {0, 5}, {6, 5}, {6, 0}, {0, 0}});
             o.SetRegionFrom(outline, FALSE, FALSE, FALSE);
         },
         true},
        {"text",
         [](CCadObject& o)
         {
             CTextStyle s;
             o.SetText("wing", VERTEX{1, 1}, 0.4, 0.0, 2, 2.0, s);
         },
         true},
        {"linear dimension",
         [this](CCadObject& o)
         {
             LinearDimParams p;
             p.first = VERTEX{0, 0};
             p.second = VERTEX{10, 5};
             p.placement = VERTEX{5, 20};
             p.style = &style;
             SetLinearDim(o, p);
         },
         true},
        {"radial dimension",
         [this](CCadObject& o)
         {
             RadialDimParams p;
             // From (1, 1) to (4, 5) is 3 across and 4 up, so the radius is exactly 5.
             p.centre = VERTEX{1, 1};
             p.circlePoint = VERTEX{4, 5};
             p.textPoint = VERTEX{8, 9};
             p.style = &style;
             SetRadialDim(o, p);
         },
         true},
        {"ordinate dimension",
         [this](CCadObject& o)
         {
             OrdinateDimParams p;
             p.origin = VERTEX{0, 0};
             p.feature = VERTEX{4, 3};
             p.leaderEnd = VERTEX{4, 12};
             p.style = &style;
             SetOrdinateDim(o, p);
         },
         false},
    };
    // Away from the origin, so that a scaling which ignores the base point is noticed: with factor
    // 2.5 the point (3, 4) goes to (1 + 2.5 x 2, -1 + 2.5 x 5) = (6, 11.5).
    const VERTEX base{1, -1};
    const double k = 2.5;
    CTransform2D scaling;
    scaling.ScaleAbout(base.x, base.y, k, k);
    for (const Kind& kind : kinds)
    {
        SCOPED_TRACE(kind.name);
        CCadObject uniform, byXY, affine;
        // Three separate builds instead of one entity copied, so that the test does not lean on
        // copying as well.
        kind.build(uniform);
        kind.build(byXY);
        kind.build(affine);
        // Three entities that were never filled would agree with one another, so an empty one
        // stops the test here.
        ASSERT_NE(uniform.type, CAD_OBJ_EMPTY);
        uniform.Scale(base, k);
        byXY.ScaleXY(base, k, k, nullptr, nullptr, 1);
        affine.Transform(&scaling, nullptr, nullptr, 1);
        CRectD expected;
        uniform.GetExtents(&expected);
        for (CCadObject* o : {&byXY, &affine})
        {
            // Only the affine result is left out for such a kind; its ScaleXY result is still
            // compared.
            if (o == &affine && !kind.affineAgrees)
                continue;
            SCOPED_TRACE(o == &byXY ? "ScaleXY" : "Transform");
            // Equal factors must not change the kind, for example by turning a circle into an
            // ellipse with equal axes.
            EXPECT_EQ(o->type, uniform.type);
            CRectD r;
            o->GetExtents(&r);
            EXPECT_NEAR(r.left, expected.left, 1e-6);
            EXPECT_NEAR(r.right, expected.right, 1e-6);
            EXPECT_NEAR(r.bottom, expected.bottom, 1e-6);
            EXPECT_NEAR(r.top, expected.top, 1e-6);
            // Catches a dimension whose points were scaled while its stored value was not, which
            // the extents alone may not show.
            EXPECT_NEAR(Measured(*o), Measured(uniform), 1e-9);
        }
    }
}
} // namespace
