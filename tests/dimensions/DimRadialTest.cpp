// Radius and diameter dimensions: value and prefix, text side, the leader point on the
// circle, connector and centre mark.
#include "RecordingSink.h"
#include "core/ViewMapping.h"
#include "dimensions/DimData.h"
#include "dimensions/DimFormat.h"
#include "dimensions/DimKinds.h"
#include "dimensions/DimLinks.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/LineTypePath.h"
#include "drawing/CadObject.h"
#include "styles/DimStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
// Creates radius and diameter dimensions of a circle about the origin and checks value, text, text
// position, connector, arrowhead and the strokes drawn. Make fills the fixture's one entity and
// returns its data; tests that want automatic text placement then clear userTextPosition and call
// UpdateRadialDim or PlaceRadialDim to lay it out again. The fixed measurer makes text 1.5 wide
// per byte at height 2.5, from which the expected positions follow.
class FixedMeasurer : public CDimTextMeasurer
{
public:
    void Measure(const CTextStyle&, const CString& text, double* cx, double* cy) override
    {
        *cx = 60.0 * text.GetLength();
        *cy = 100.0;
    }
};

class DimRadialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = SetDimTextMeasurer(&measurer);
        style.textHeight = 2.5f;
        style.arrowSize = 1.0f;
        style.textGap = 0.5f;
        style.precision = 0;
        style.dimLineLinetypeMode = -3;
        style.extLine1LinetypeMode = -3;
        // This mark adds the two strokes counted in strokes2 below.
        style.centerMarkKind = 1;
        style.centerMarkSize = 1.0f;
    }
    void TearDown() override { SetDimTextMeasurer(m_saved); }
    // Each call sets the same entity anew, so use the reference from the latest call. A text point
    // given here counts as the user's position until userTextPosition is cleared.
    CCadRadialDimData& Make(VERTEX circlePoint, VERTEX textPoint, BYTE diameter)
    {
        RadialDimParams p;
        p.centre = DimPoint(0, 0);
        p.circlePoint = circlePoint;
        p.textPoint = textPoint;
        p.diameter = diameter;
        p.style = &style;
        SetRadialDim(obj, p);
        return *GetRadialDimData(obj);
    }
    FixedMeasurer measurer;
    CDimTextMeasurer* m_saved = nullptr;
    CDimStyle style;
    CCadObject obj;
};

TEST_F(DimRadialTest, DiameterAndRadiusTexts)
{
    CCadRadialDimData& d = Make(DimPoint(5, 0), DimPoint(3, 0), 1);
    // The circle point (5, 0) gives a radius of 5; with the diameter flag the value is doubled.
    EXPECT_DOUBLE_EQ(d.measured, 10.0);
    ASSERT_TRUE(BuildRadialDimGeometry(obj, nullptr));
    ASSERT_EQ(d.textItems.size(), 1u);
    EXPECT_EQ(d.textItems[0].text, CString(kDiameterSign) + "10");
    EXPECT_DOUBLE_EQ(GetMeasuredValue(obj, nullptr), 10.0);

    // Planted to show that a leftover prefix does not reach the text of the next dimension, which
    // has to read "R5".
    d.style->kindPrefix = "stale";
    CCadRadialDimData& r = Make(DimPoint(5, 0), DimPoint(3, 0), 0);
    ASSERT_TRUE(BuildRadialDimGeometry(obj, nullptr));
    EXPECT_DOUBLE_EQ(r.measured, 5.0);
    EXPECT_EQ(r.textItems[0].text, "R5");
    EXPECT_EQ(r.userTextPosition, 1) << "the text stays where it was given";
    EXPECT_DOUBLE_EQ(r.textPosition.x, 3.0);
}

TEST_F(DimRadialTest, LeaderPointOnTheCircleCountsAsOutside)
{
    // The text point's horizontal meets the radius at the circle point itself.
    Make(DimPoint(-3, 4), DimPoint(-9, 4), 0);
    CCadRadialDimData& d = *GetRadialDimData(obj);
    // The text lies at y = 4, the height of the circle point (-3, 4), so the leader point falls at
    // distance 5, exactly the radius.
    EXPECT_DOUBLE_EQ(d.leaderDistance, 5.0);
    const CDimArrowheads a = GetArrowheads(obj);
    EXPECT_EQ(a.style1, 0);
    // Adding pi turns the arrow round to point at the centre, the direction for a text outside the
    // circle.
    EXPECT_NEAR(a.angle1, std::atan2(4.0, -3.0) + std::numbers::pi, 1e-12);
    EXPECT_NEAR(a.tip1.y, 4.0, 1e-12);
    d.userTextPosition = 0;
    UpdateRadialDim(obj);
    // "R5" is 2 bytes: W = 3; level with the leader point and, left of the centre, left
    // of it by 2 x arrow + gap + W / 2 = 4.
    EXPECT_NEAR(d.textPosition.x, -7.0, 1e-12);
    EXPECT_NEAR(d.textPosition.y, 4.0, 1e-12);
}

TEST_F(DimRadialTest, HorizontalTextSide)
{
    // Runs the same layout mirrored about the y axis; only the sign of the x offsets may change.
    for (double sign : {1.0, -1.0})
    {
        const double c = std::cos(std::numbers::pi / 4) * 10;
        Make(DimPoint(sign * c, c), DimPoint(sign * 20, 20), 0);
        CCadRadialDimData& d = *GetRadialDimData(obj);
        d.userTextPosition = 0;
        // The point (10, 10) is about 14.1 from the centre, outside the circle of radius 10.
        PlaceRadialDim(obj, DimPoint(sign * 10, 10));
        const VERTEX p2 = GetRadialDimLeaderPoint(obj);
        EXPECT_NEAR(d.textPosition.y, p2.y, 1e-12);
        // "R10" is 3 bytes, so 4.5 wide: 2 x arrow + gap + half the width = 2 + 0.5 + 2.25 = 4.75.
        EXPECT_NEAR(d.textPosition.x, p2.x + sign * 4.75, 1e-12) << sign;
        EXPECT_EQ(d.textAngle, 0.0);
        // Connector from the leader point to the box edge.
        EXPECT_NEAR(d.connectorEnd.x, p2.x + sign * (4.75 - 2.75), 1e-9);
        ASSERT_TRUE(BuildRadialDimGeometry(obj, nullptr));
        EXPECT_EQ(d.strokes1->GetSize(), 2) << "dimension line and connector";
        EXPECT_EQ(d.strokes2->GetSize(), 2) << "centre mark cross";
    }
}

TEST_F(DimRadialTest, InsideTextTowardsTheCentreAndDrawn)
{
    style.textAlignment = 1;
    CCadRadialDimData& d = Make(DimPoint(0, 10), DimPoint(0, 4), 0);
    d.userTextPosition = 0;
    UpdateRadialDim(obj);
    EXPECT_NEAR(d.textAngle, std::numbers::pi / 2, 1e-12);
    // The turned text runs along the radius, so half its width counts in y: its centre moves from
    // the leader point at 4 towards the origin, to 1.25.
    EXPECT_NEAR(d.textPosition.y, 4 - (0.5 + 2.25), 1e-12);
    CViewMapping mapping;
    mapping.scaleX = 10;
    mapping.scaleY = -10;
    mapping.originY = 100;
    CRecordingSink sink(&mapping);
    CCadColorTable colors;
    CCadDC dc;
    dc.target = &sink;
    dc.mapping = &mapping;
    dc.colorTable = &colors;
    dc.BeginDraw();
    EXPECT_TRUE(DrawRadialDim(obj, &dc));
    dc.EndDraw();
    int polygons = 0;
    // The comparison adds 1 for each recorded polygon.
    for (const auto& p : sink.primitives)
        polygons += p.kind == "polygon";
    EXPECT_EQ(polygons, 1) << "one arrowhead";
}
} // namespace
