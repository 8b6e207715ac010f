// Angular dimensions: which angle the placement measures, in the three-point and the
// two-line forms, and the Control key that only the interactive placement passes.
#include "dimensions/DimData.h"
#include "dimensions/DimFormat.h"
#include "dimensions/DimKinds.h"
#include "drawing/CadObject.h"
#include "styles/DimStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
constexpr double kPi = std::numbers::pi;

// Gives every text a size that depends on its byte count alone, so no installed font can change a
// result.
class FixedMeasurer : public CDimTextMeasurer
{
public:
    void Measure(const CTextStyle&, const CString& text, double* cx, double* cy) override
    {
        *cx = 60.0 * text.GetLength();
        *cy = 100.0;
    }
};

class DimAngularTest : public ::testing::Test
{
protected:
    // The setter hands back the previous measurer. TearDown must restore it, because this one is a
    // fixture member and dies with the test.
    void SetUp() override { m_saved = SetDimTextMeasurer(&measurer); }
    void TearDown() override { SetDimTextMeasurer(m_saved); }
    // Every call sets the same obj, so a test should finish with one returned reference before it
    // asks for the next.
    CCadAngularDimData& ThreePoint(VERTEX placement, bool control = false)
    {
        AngularDimParams p;
        p.vertex = DimPoint(0, 0);
        p.first = DimPoint(10, 0);
        p.second = DimPoint(0, 10);
        p.placement = placement;
        p.style = &style;
        SetAngularDim(obj, p, control);
        return *GetAngularDimData(obj);
    }
    // The three-point call first gives obj its data and style. Only then are the form and the two
    // lines overwritten, and PlaceAngularDim works out vertex and angles from them. The lines are
    // the X and Y axes, which cross at the origin.
    CCadAngularDimData& TwoLines(VERTEX placement, bool control)
    {
        ThreePoint(DimPoint(5, 5));
        CCadAngularDimData& d = *GetAngularDimData(obj);
        d.form = 2;
        d.line1Start = DimPoint(-10, 0);
        d.line1End = DimPoint(10, 0);
        d.line2Start = DimPoint(0, -10);
        d.line2End = DimPoint(0, 10);
        PlaceAngularDim(obj, placement, control);
        return d;
    }
    FixedMeasurer measurer;
    CDimTextMeasurer* m_saved = nullptr;
    CDimStyle style;
    CCadObject obj;
};

TEST_F(DimAngularTest, QuarterAndReflex)
{
    CCadAngularDimData& q = ThreePoint(DimPoint(5, 5));
    EXPECT_NEAR(q.measured, kPi / 2, 1e-12);
    EXPECT_NEAR(q.arcRadius, std::hypot(5.0, 5.0), 1e-12);
    EXPECT_NEAR(q.startAngle, 0.0, 1e-12);
    EXPECT_NEAR(q.endAngle, kPi / 2, 1e-12);
    double value = 0;
    ASSERT_TRUE(q.GetKindLength(&value));
    EXPECT_NEAR(value, kPi / 2, 1e-12);

    // (-5, -5) lies outside the quarter, so the other 270 degrees are measured, starting from the
    // second line. The end is given as 2 pi rather than 0, which keeps end minus start equal to
    // the measured value.
    CCadAngularDimData& r = ThreePoint(DimPoint(-5, -5));
    EXPECT_NEAR(r.measured, 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(r.startAngle, kPi / 2, 1e-12);
    EXPECT_NEAR(r.endAngle, 2 * kPi, 1e-12);
    EXPECT_EQ(r.linesExchanged, 1);
    // The three-point form reads no Control key.
    CCadAngularDimData& c = ThreePoint(DimPoint(5, 5), true);
    EXPECT_NEAR(c.measured, kPi / 2, 1e-12);
}

// The expected start and value are in radians, and the value is the sweep counted counterclockwise
// from the start.
struct QuadrantCase
{
    VERTEX placement;
    bool control;
    double start;
    double value;
};

class DimAngularQuadrant : public DimAngularTest, public ::testing::WithParamInterface<QuadrantCase>
{
};

// The vertex is not set by the test but must come out as the crossing of the lines. The fourth
// quadrant starts at -pi / 2, not 3 pi / 2, so a start angle may be negative. With Control the
// sweep runs from pi / 2 to 2 pi, which is all but the first quadrant.
TEST_P(DimAngularQuadrant, TheQuadrantOfThePlacement)
{
    const QuadrantCase& c = GetParam();
    CCadAngularDimData& d = TwoLines(c.placement, c.control);
    EXPECT_NEAR(d.vertex.x, 0.0, 1e-12);
    EXPECT_NEAR(d.vertex.y, 0.0, 1e-12);
    EXPECT_NEAR(d.startAngle, c.start, 1e-12);
    EXPECT_NEAR(d.measured, c.value, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Table, DimAngularQuadrant,
                         ::testing::Values(QuadrantCase{DimPoint(5, 5), false, 0.0, kPi / 2},
                                           QuadrantCase{DimPoint(-5, 5), false, kPi / 2, kPi / 2},
                                           QuadrantCase{DimPoint(-5, -5), false, kPi, kPi / 2},
                                           QuadrantCase{DimPoint(5, -5), false, -kPi / 2, kPi / 2},
                                           // Control held: the other side of the same lines.
                                           QuadrantCase{DimPoint(5, 5), true, kPi / 2, 3 * kPi / 2}));

TEST_F(DimAngularTest, ParallelLinesKeepTheVertexOrTakeTheMidpoint)
{
    ThreePoint(DimPoint(5, 5));
    CCadAngularDimData& d = *GetAngularDimData(obj);
    d.form = 2;
    d.line1Start = DimPoint(0, 0);
    d.line1End = DimPoint(10, 0);
    d.line2Start = DimPoint(0, 4);
    d.line2End = DimPoint(10, 4);
    // The lines y = 0 and y = 4 have no crossing. A vertex at (0, 0) counts as not set and is
    // replaced by (0, 2), while (3, 3) below is kept.
    d.vertex = DimPoint(0, 0);
    PlaceAngularDim(obj, DimPoint(5, 2));
    EXPECT_NEAR(d.vertex.y, 2.0, 1e-12) << "midpoint of the two line starts";
    d.vertex = DimPoint(3, 3);
    PlaceAngularDim(obj, DimPoint(5, 2));
    EXPECT_NEAR(d.vertex.x, 3.0, 1e-12) << "a stored vertex stays";
}
} // namespace
