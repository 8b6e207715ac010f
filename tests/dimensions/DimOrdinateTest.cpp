// Ordinate dimensions: the axis chosen from the leader end, value, leader shape.
#include "dimensions/DimData.h"
#include "dimensions/DimFormat.h"
#include "dimensions/DimKinds.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoCurve.h"
#include "styles/DimStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace
{
// Creates ordinate dimensions for a feature point and a leader end, and checks which axis is
// measured, the value, the text angle and the shape of the leader. The parameterised test runs one
// table row at a time through SetOrdinateDim and reads the leader back from the entity's curve
// with the helper Leader. A separate test covers a leader turning down and a value of zero. A
// fixed text measurer is installed around each test and the earlier one put back, since it is
// shared state.
class FixedMeasurer : public CDimTextMeasurer
{
public:
    void Measure(const CTextStyle&, const CString& text, double* cx, double* cy) override
    {
        *cx = 60.0 * text.GetLength();
        *cy = 100.0;
    }
};

// The vertices of the own curve.
std::vector<GeoPoint> Leader(const CCadObject& o)
{
    std::vector<GeoPoint> out;
    const int n = GeoPolylineGetCount(o.curve.get());
    // A polyline of n points has n - 1 segments. The first start point and then each segment's end
    // give n vertices; with n of 0 or 1 the loop does not run and the result is empty.
    for (int i = 0; i + 1 < n; ++i)
    {
        int isArc = 0;
        GeoPoint a, b, c;
        double bulge = 0, r = 0, sweep = 0;
        GeoPolylineGetSegment(o.curve.get(), i, &isArc, &a, &b, &bulge, &c, &r, &sweep);
        if (i == 0)
            out.push_back(a);
        out.push_back(b);
    }
    return out;
}

// One row: axis is the request, where 0 leaves the choice to the leader end, and axisAfter is the
// axis stored afterwards, 1 for x and 2 for y.
struct AxisCase
{
    VERTEX leaderEnd;
    std::int16_t axis;
    std::int32_t axisAfter;
    double value;
    double textAngle;
};

class DimOrdinateAxis : public ::testing::TestWithParam<AxisCase>
{
protected:
    void SetUp() override { m_saved = SetDimTextMeasurer(&measurer); }
    void TearDown() override { SetDimTextMeasurer(m_saved); }
    FixedMeasurer measurer;
    CDimTextMeasurer* m_saved = nullptr;
};

TEST_P(DimOrdinateAxis, Chosen)
{
    const AxisCase& c = GetParam();
    CDimStyle style;
    style.textHeight = 2.5f;
    style.arrowSize = 1.0f;
    style.textGap = 0.5f;
    // With no offset the leader starts exactly at the feature point, as checked below.
    style.extLineOffset = 0.0f;
    style.precision = 0;
    OrdinateDimParams p;
    p.origin = DimPoint(0, 0);
    // The coordinates differ, 4 and 6, so the measured value alone gives away a wrong axis.
    p.feature = DimPoint(4, 6);
    p.leaderEnd = c.leaderEnd;
    p.axis = c.axis;
    p.style = &style;
    CCadObject o;
    SetOrdinateDim(o, p);
    const CCadOrdinateDimData* d = GetOrdinateDimData(o);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->axis, c.axisAfter);
    EXPECT_DOUBLE_EQ(d->measured, c.value);
    EXPECT_NEAR(d->textAngle, c.textAngle, 1e-12);
    const auto leader = Leader(o);
    ASSERT_EQ(leader.size(), 4u);
    EXPECT_DOUBLE_EQ(leader[0].x, 4.0);
    EXPECT_DOUBLE_EQ(leader[0].y, 6.0);
    // The first segment runs along the measuring direction, at least one arrow size.
    const double first = std::hypot(leader[1].x - leader[0].x, leader[1].y - leader[0].y);
    EXPECT_GE(first, 1.0 - 1e-12);
    if (c.axisAfter == 1)
    {
        // An x ordinate leaves the feature vertically, so x stays at 4; a y ordinate leaves
        // horizontally and keeps y at 6.
        EXPECT_NEAR(leader[1].x, 4.0, 1e-12);
    }
    else
    {
        EXPECT_NEAR(leader[1].y, 6.0, 1e-12);
    }
    EXPECT_TRUE(BuildOrdinateDimGeometry(o, nullptr));
    ASSERT_EQ(d->textItems.size(), 1u);
}

// The tie goes to y: from (4, 6) to (10, 12) both distances are 6. In the last row the end is only
// 0.5 away, less than the arrow size of 1, yet the first segment must still be at least 1 long.
INSTANTIATE_TEST_SUITE_P(
    Table, DimOrdinateAxis,
    ::testing::Values(AxisCase{DimPoint(4, 20), 0, 1, 4.0, std::numbers::pi / 2},    // above: x ordinate
                      AxisCase{DimPoint(20, 6), 0, 2, 6.0, 0.0},                     // beside: y ordinate
                      AxisCase{DimPoint(10, 12), 0, 2, 6.0, 0.0},                    // 45 degrees: y
                      AxisCase{DimPoint(4, -10), 1, 1, 4.0, std::numbers::pi / 2},   // below, axis 1
                      AxisCase{DimPoint(4, 6.5), 1, 1, 4.0, std::numbers::pi / 2})); // close: first leg k

TEST(DimOrdinate, BelowTurnsTheLeaderDownAndVerticalFeatureIsZero)
{
    FixedMeasurer m;
    CDimTextMeasurer* saved = SetDimTextMeasurer(&m);
    CDimStyle style;
    style.arrowSize = 1.0f;
    style.extLineOffset = 0.0f;
    OrdinateDimParams p;
    // Origin and feature share x = 4, so the x ordinate is 4 - 4 = 0, however far apart they are
    // in y.
    p.origin = DimPoint(4, 0);
    p.feature = DimPoint(4, 6);
    p.leaderEnd = DimPoint(4, -10);
    p.axis = 1;
    p.style = &style;
    CCadObject o;
    SetOrdinateDim(o, p);
    const auto leader = Leader(o);
    ASSERT_EQ(leader.size(), 4u);
    EXPECT_LT(leader[1].y, leader[0].y);
    EXPECT_DOUBLE_EQ(GetOrdinateDimData(o)->measured, 0.0);
    SetDimTextMeasurer(saved);
}
} // namespace
