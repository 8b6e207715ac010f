// Angular and arc-length dimensions: the fit along the dimension arc, the text position,
// the gap the text cuts, the connector, the strokes and the arrowheads. Texts are measured
// by a stand-in font (60 units a byte, height 100), so at text height 2.5 a byte is 1.5 wide
// and a line 2.5 high.
#include "RecordingSink.h"
#include "core/RectD.h"
#include "core/ViewMapping.h"
#include "dimensions/DimArcLayout.h"
#include "dimensions/DimData.h"
#include "dimensions/DimFormat.h"
#include "dimensions/DimKinds.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/LineTypePath.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoCurve.h"
#include "platform/afx/MemFile.h"
#include "styles/DimStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace
{
constexpr double kPi = std::numbers::pi;

class FixedMeasurer : public CDimTextMeasurer
{
public:
    void Measure(const CTextStyle&, const CString& text, double* cx, double* cy) override
    {
        ++calls;
        *cx = 60.0 * text.GetLength();
        *cy = 100.0;
    }
    // Lets a test prove that a step reused a finished layout: the count must not move.
    int calls = 0;
};

// An arc in world coordinates with angles in radians. The sweep is signed, and a negative one runs
// clockwise.
struct ArcSeg
{
    double cx, cy, r, start, sweep;
};
struct LineSeg
{
    double x1, y1, x2, y2;
};

// Collects the arcs of a path in stroke order, so tests can index them. Segment centres are
// relative to the path's origin, which is added back here. For an arc, x2 and y2 are not a point
// but the start angle and the sweep, and extra is the radius.
std::vector<ArcSeg> Arcs(const CLineTypePath& p)
{
    std::vector<ArcSeg> out;
    for (int i = 0; i < p.GetSize(); ++i)
    {
        const CLineTypeSegment& s = p.GetAt(i);
        if (s.kind == LTSEG_ARC)
            out.push_back({p.OriginX() + s.x1, p.OriginY() + s.y1, s.extra, s.x2, s.y2});
    }
    return out;
}

// The counterpart for straight segments, where both ends are points and both need the origin
// added.
std::vector<LineSeg> Lines(const CLineTypePath& p)
{
    std::vector<LineSeg> out;
    for (int i = 0; i < p.GetSize(); ++i)
    {
        const CLineTypeSegment& s = p.GetAt(i);
        if (s.kind == LTSEG_LINE)
            out.push_back({p.OriginX() + s.x1, p.OriginY() + s.y1, p.OriginX() + s.x2, p.OriginY() + s.y2});
    }
    return out;
}

// A drawing context that records primitives instead of painting them. One pixel is a tenth of a
// world unit and Y points down. The sink takes the address of mapping, so both have to live in the
// same object and the context must outlast the drawing.
struct DrawCtx
{
    CViewMapping mapping;
    CRecordingSink sink{&mapping};
    CCadColorTable colors;
    CCadLayers layers;
    CCadDC dc;
    DrawCtx()
    {
        mapping.scaleX = 10;
        mapping.scaleY = -10;
        mapping.originY = 100;
        dc.target = &sink;
        dc.mapping = &mapping;
        dc.colorTable = &colors;
        dc.BeginDraw();
        dc.layers = &layers;
    }
    // The destructor body runs before the members go, so EndDraw still finds the sink and the
    // mapping alive.
    ~DrawCtx() { dc.EndDraw(); }
    // The tests expect one polygon per arrowhead, so 2 means both are drawn and 0 means none.
    int Polygons() const
    {
        int n = 0;
        for (const auto& p : sink.primitives)
            n += p.kind == "polygon";
        return n;
    }
};

class DimArcKindsTest : public ::testing::Test
{
protected:
    // Sets every size the expected numbers rest on. Precision 0 gives whole numbers as texts, and
    // the extension lines start and stop exactly at their ends until a test gives them an offset
    // or extension. A test that needs other values must change the style before it calls Angular
    // or ArcLength.
    void SetUp() override
    {
        m_saved = SetDimTextMeasurer(&measurer);
        style.textHeight = 2.5f;
        style.arrowSize = 1.0f;
        style.textGap = 0.5f;
        style.precision = 0;
        style.angularPrecision = 0;
        style.extLineExtension = 0.0f;
        style.extLineOffset = 0.0f;
        style.dimLineLinetypeMode = -3;
        style.extLine1LinetypeMode = -3;
        style.extLine2LinetypeMode = -3;
        style.textStyle.widthFactor = 1.0f;
    }
    void TearDown() override { SetDimTextMeasurer(m_saved); }

    // Measures between the X and Y axes, with both origins 10 from the vertex. The distance of the
    // placement from the vertex becomes the radius of the dimension arc, and its side decides
    // between 90 and 270 degrees.
    CCadAngularDimData& Angular(VERTEX placement)
    {
        AngularDimParams p;
        p.vertex = DimPoint(0, 0);
        p.first = DimPoint(10, 0);
        p.second = DimPoint(0, 10);
        p.placement = placement;
        p.style = &style;
        SetAngularDim(obj, p);
        return *GetAngularDimData(obj);
    }
    // r, s and e describe the measured arc about the origin. The point q only sets how far out the
    // dimension arc lies, so the measured value does not depend on it.
    CCadArcLengthDimData& ArcLength(double r, double s, double e, VERTEX q)
    {
        ArcLengthDimParams p;
        p.centre = DimPoint(0, 0);
        p.radius = r;
        p.startAngle = s;
        p.endAngle = e;
        p.dimensionArcPoint = q;
        p.style = &style;
        SetArcLengthDim(obj, p);
        return *GetArcLengthDimData(obj);
    }

    FixedMeasurer measurer;
    CDimTextMeasurer* m_saved = nullptr;
    CDimStyle style;
    CCadObject obj;
};

struct AngleCase
{
    VERTEX placement;
    double s, e;
};

class DimAngularMeasures : public DimArcKindsTest, public ::testing::WithParamInterface<AngleCase>
{
};

// The quarter between the lines, or the reflex angle when the placement lies outside it:
// the text sits on the middle of the dimension arc and cuts a gap into it.
TEST_P(DimAngularMeasures, TextOnTheArcMiddleCutsAGap)
{
    const AngleCase& c = GetParam();
    CCadAngularDimData& d = Angular(c.placement);
    // Both placements are sqrt(50), about 7.07, from the vertex and lie on the middle of their
    // arcs, so the text position must equal the placement.
    const double R = std::sqrt(50.0);
    EXPECT_NEAR(d.arcRadius, R, 1e-12);
    EXPECT_NEAR(d.startAngle, c.s, 1e-12);
    EXPECT_NEAR(d.endAngle, c.e, 1e-12);
    EXPECT_NEAR(d.measured, c.e - c.s, 1e-12);
    EXPECT_NEAR(d.textPosition.x, c.placement.x, 1e-9);
    EXPECT_NEAR(d.textPosition.y, c.placement.y, 1e-9);
    EXPECT_DOUBLE_EQ(d.textAngle, 0.0);
    // The text box (half sizes 0.5 + 3 and 0.5 + 1.25 about (5, 5), or its mirror through the
    // vertex) leaves the arc through its lower edge y = 3.25 and its upper edge y = 6.75.
    const double turn = c.s > 0 ? kPi : 0.0;
    EXPECT_NEAR(d.gapStartAngle, turn + std::atan2(3.25, std::sqrt(50 - 3.25 * 3.25)), 1e-9);
    EXPECT_NEAR(d.gapEndAngle, turn + std::atan2(6.75, std::sqrt(50 - 6.75 * 6.75)), 1e-9);
    // Two default points stand for no connector, as the text sits on its arc.
    EXPECT_TRUE(SameDimPoint(d.connectorStart, VERTEX{}) && SameDimPoint(d.connectorEnd, VERTEX{}));

    ASSERT_TRUE(BuildAngularDimGeometry(obj, nullptr));
    // strokes1 carries the dimension arc. It must come in two pieces, from the start to the gap
    // and from the gap to the end, in that order.
    const std::vector<ArcSeg> arcs = Arcs(*d.strokes1);
    ASSERT_EQ(arcs.size(), 2u) << "the dimension arc broken by the text";
    EXPECT_NEAR(arcs[0].start, c.s, 1e-5);
    EXPECT_NEAR(arcs[0].start + arcs[0].sweep, d.gapStartAngle, 1e-5);
    EXPECT_NEAR(arcs[1].start, d.gapEndAngle, 1e-5);
    EXPECT_NEAR(arcs[1].start + arcs[1].sweep, c.e, 1e-5);
    EXPECT_NEAR(arcs[0].r, R, 1e-5);
    ASSERT_EQ(d.textItems.size(), 1u);
    // A span of a quarter turn reads 90, the reflex one 270.
    EXPECT_EQ(d.textItems[0].text,
              CString(std::fabs(c.e - c.s - kPi / 2) < 1e-9 ? "90" : "270") + kDegreeSign);
    DrawCtx ctx;
    ASSERT_TRUE(DrawAngularDim(obj, &ctx.dc));
    EXPECT_EQ(ctx.Polygons(), 2);
}

INSTANTIATE_TEST_SUITE_P(QuarterAndReflex, DimAngularMeasures,
                         ::testing::Values(AngleCase{DimPoint(5, 5), 0.0, kPi / 2},
                                           AngleCase{DimPoint(-5, -5), kPi / 2, 2 * kPi}));

TEST_F(DimArcKindsTest, AngularExtensionLinesRunRadiallyToTheArc)
{
    style.extLineOffset = 1.0f;
    style.extLineExtension = 0.5f;
    // The build walks from the origin toward the arc, so with the arc on the vertex side both the
    // offset and the extension are subtracted: 10 - 1 = 9 and 4.24 - 0.5 = 3.74.
    CCadAngularDimData& d = Angular(DimPoint(3, 3)); // R = 4.24 < 10: origins beyond the arc
    ASSERT_TRUE(BuildAngularDimGeometry(obj, nullptr));
    const std::vector<LineSeg> lines = Lines(*d.strokes2);
    ASSERT_EQ(lines.size(), 2u);
    const double R = std::sqrt(18.0);
    // From 1 short of the origin (10, 0), toward the arc, to 0.5 inside the arc.
    EXPECT_NEAR(lines[0].x1, 9.0, 1e-5);
    EXPECT_NEAR(lines[0].x2, R - 0.5, 1e-5);
    EXPECT_NEAR(lines[0].y1, 0.0, 1e-5);
    // The second line lies on the Y axis, so the same figures appear in y.
    EXPECT_NEAR(lines[1].y1, 9.0, 1e-5);
    EXPECT_NEAR(lines[1].y2, R - 0.5, 1e-5);
    // An origin inside the arc: extension from d + offset out past the arc.
    Angular(DimPoint(20, 20));
    ASSERT_TRUE(BuildAngularDimGeometry(obj, nullptr));
    const std::vector<LineSeg> outer = Lines(*GetAngularDimData(obj)->strokes2);
    ASSERT_EQ(outer.size(), 2u);
    // Here the arc lies beyond the origin at R = 28.28, and both amounts are added: 10 + 1 = 11
    // and 28.28 + 0.5 = 28.78.
    EXPECT_NEAR(outer[0].x1, 11.0, 1e-5);
    EXPECT_NEAR(outer[0].x2, std::sqrt(800.0) + 0.5, 1e-5);
}

TEST_F(DimArcKindsTest, AngularToleranceTextsFollowTheAngleNumbering)
{
    style.tolerancePrecision = 0;
    // Angular tolerances are held in radians like the angle itself, so one and two degrees are
    // converted here and must come back as 1 and 2 in the texts.
    style.upperTolerance = kPi / 180;
    style.lowerTolerance = 2 * kPi / 180;
    struct Row
    {
        short mode;
        std::vector<const char*> texts;
    };
    const std::string D = kDegreeSign, PM = kPlusMinusSign;
    const std::string pm1 = PM + "1" + D, n90 = "90" + D, up = "+1" + D, low = "-2" + D;
    const std::string hi = "91" + D, lo = "88" + D;
    // Mode 1 shows the angle alone, mode 2 adds one plus-minus text from the upper value, and mode
    // 3 adds the two deviations as separate texts. Mode 4 drops the nominal angle for its limits,
    // 90 + 1 = 91 and 90 - 2 = 88, with the upper one first.
    const std::vector<std::pair<short, std::vector<std::string>>> rows = {
        {1, {n90}}, {2, {n90, pm1}}, {3, {n90, up, low}}, {4, {hi, lo}}};
    for (const auto& [mode, texts] : rows)
    {
        // The mode has to be set before Angular, which passes the style on to the dimension.
        style.toleranceMode = mode;
        CCadAngularDimData& d = Angular(DimPoint(20, 20));
        ASSERT_TRUE(BuildAngularDimGeometry(obj, nullptr));
        std::vector<std::string> got;
        for (const CDimTextItem& item : d.textItems)
            got.push_back(item.text.str());
        EXPECT_EQ(got, texts) << "mode " << mode;
    }
}

// T is the room the text needs, A the room for the arrows and L the length of the arc they share.
struct FitCase
{
    short fitMode;
    double T, A, L;
    bool textInside, arrowsInside;
};

class DimArcFit : public ::testing::TestWithParam<FitCase>
{
};

// Mode 0 keeps both inside if T + A fits, as 2 + 4 does in 7. Otherwise the larger one that fits
// stays: arrows for 2, 4 in 5, text for 5, 2 in 6. Mode 1 favours the text and mode 2 the arrows;
// with 2, 4 in 3, mode 2 puts both outside although the text would fit. Mode 3 moves both
// together, and an exact fit of 2 + 4 in 6 counts as inside.
TEST_P(DimArcFit, Decides)
{
    const FitCase& c = GetParam();
    CDimStyle st;
    st.fitMode = c.fitMode;
    bool text = false, arrows = false;
    FitDimArc(st, false, c.T, c.A, c.L, &text, &arrows);
    EXPECT_EQ(text, c.textInside) << "fit " << c.fitMode << " L " << c.L;
    EXPECT_EQ(arrows, c.arrowsInside) << "fit " << c.fitMode << " L " << c.L;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DimArcFit,
    ::testing::Values(FitCase{0, 2, 4, 7, true, true}, FitCase{0, 2, 4, 5, false, true},
                      FitCase{0, 2, 4, 3, true, false}, FitCase{0, 2, 4, 1.5, false, false},
                      FitCase{0, 5, 2, 6, true, false}, FitCase{0, 5, 2, 4, false, true},
                      FitCase{0, 5, 2, 1, false, false}, FitCase{1, 2, 4, 5, true, false},
                      FitCase{1, 2, 4, 1, false, false}, FitCase{2, 2, 4, 5, false, true},
                      FitCase{2, 2, 4, 3, false, false}, FitCase{3, 2, 4, 5, false, false},
                      FitCase{3, 2, 4, 6, true, true}));

TEST_F(DimArcKindsTest, UserTextPositionOnlyMovesTheArrows)
{
    CDimStyle st;
    // The start values are the opposite of what is expected, so both results must come from the
    // call.
    bool text = false, arrows = true;
    // A text placed by the user counts as inside and takes no room, so only the arrows are judged:
    // 4 does not fit in 3.
    FitDimArc(st, true, 2, 4, 3, &text, &arrows);
    EXPECT_TRUE(text);
    EXPECT_FALSE(arrows);
    st.fitMode = 4;
    // Mode 4 keeps even a text of 20 inside an arc of 5, and the arrows are again judged alone, 4
    // against 5.
    FitDimArc(st, false, 20, 4, 5, &text, &arrows);
    EXPECT_TRUE(text);
    EXPECT_TRUE(arrows);
}

TEST_F(DimArcKindsTest, ArcLengthDimensionArcAtLeastAnEighthOfTheRadius)
{
    // The point is only 1 from the centre, so the lower bound 16 / 8 = 2 takes over.
    CCadArcLengthDimData& near = ArcLength(16, 0, kPi / 2, DimPoint(1, 0));
    EXPECT_DOUBLE_EQ(near.dimArcRadius, 2.0);
    CCadArcLengthDimData& far = ArcLength(16, 0, kPi / 2, DimPoint(0, 20));
    EXPECT_DOUBLE_EQ(far.dimArcRadius, 20.0);
    // The value is taken on the measured arc, 16 * pi / 2 = 25.13 and so "A25". On the dimension
    // arc of radius 20 it would be 31.4.
    EXPECT_NEAR(far.measured, 8 * kPi, 1e-12);
    EXPECT_EQ(far.style->kindPrefix, CString("A"));
    ASSERT_TRUE(BuildArcLengthDimGeometry(obj, nullptr));
    ASSERT_EQ(far.textItems.size(), 1u);
    EXPECT_EQ(far.textItems[0].text, CString("A25"));
    // With position 1 the letter moves from the prefix to the suffix.
    style.arcSymbolPosition = 1;
    EXPECT_EQ(ArcLength(16, 0, kPi / 2, DimPoint(0, 20)).style->kindSuffix, CString("A"));
}

TEST_F(DimArcKindsTest, ArcLengthExtensionLinesFromTheMeasuredArc)
{
    style.extLineExtension = 1.0f;
    style.extLineOffset = 0.5f;
    // Each line starts 0.5 beyond the measured arc of radius 10 and ends 1 beyond the dimension
    // arc of radius 15. The second stands at 90 degrees, so its figures show in y.
    CCadArcLengthDimData& d = ArcLength(10, 0, kPi / 2, DimPoint(0, 15));
    ASSERT_TRUE(BuildArcLengthDimGeometry(obj, nullptr));
    const std::vector<LineSeg> lines = Lines(*d.strokes2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].x1, 10.5, 1e-5);
    EXPECT_NEAR(lines[0].x2, 16.0, 1e-5);
    EXPECT_NEAR(lines[1].y1, 10.5, 1e-5);
    EXPECT_NEAR(lines[1].y2, 16.0, 1e-5);
    // A dimension arc inside the measured one: the lines run inward.
    CCadArcLengthDimData& inner = ArcLength(10, 0, kPi / 2, DimPoint(0, 5));
    ASSERT_TRUE(BuildArcLengthDimGeometry(obj, nullptr));
    const std::vector<LineSeg> in = Lines(*inner.strokes2);
    ASSERT_EQ(in.size(), 2u);
    EXPECT_NEAR(in[0].x1, 9.5, 1e-5);
    EXPECT_NEAR(in[0].x2, 4.0, 1e-5);
}

TEST_F(DimArcKindsTest, ArcLengthTextOutsideWithStubsOrSuppressed)
{
    // L = 1.5, T = hypot(3, 2.5) > L: text and arrows go outside.
    CCadArcLengthDimData& d = ArcLength(3, 0, 0.5, DimPoint(3, 0));
    // T is the diagonal of a two-byte text, 3 by 2.5. A is the room for both arrows, so each
    // outside stub is A / 2 = 2 long.
    const double R = 3.0, T = std::hypot(3.0, 2.5), g = 0.5, A = 4.0;
    // The text centre lies this far past the arc's end, measured along the arc: half the text, the
    // gap and one stub, about 1.95 + 0.5 + 2 = 4.45. Dividing by R turns it into an angle.
    const double j = T / 2 + g + A / 2;
    EXPECT_NEAR(d.textPosition.x, R * std::cos(0.5 + j / R), 1e-9);
    EXPECT_NEAR(d.textPosition.y, R * std::sin(0.5 + j / R), 1e-9);
    // With the arrows outside, the gap angles hold the outer ends of the stubs and so lie beyond
    // the arc's own ends, 2 / 3 radian on either side.
    EXPECT_NEAR(d.gapStartAngle, -2.0 / R, 1e-12);
    EXPECT_NEAR(d.gapEndAngle, 0.5 + 2.0 / R, 1e-12);
    ASSERT_TRUE(BuildArcLengthDimGeometry(obj, nullptr));
    {
        const std::vector<ArcSeg> arcs = Arcs(*d.strokes1);
        ASSERT_GE(arcs.size(), 2u) << "two outside stubs";
        // The first stub runs from the arc's start backwards. The second is drawn from its outer
        // end back to the arc's end at 0.5, so both sweeps are negative.
        EXPECT_NEAR(arcs[0].start, 0.0, 1e-6);
        EXPECT_NEAR(arcs[0].sweep, -2.0 / R, 1e-6);
        EXPECT_NEAR(arcs[1].start, 0.5 + 2.0 / R, 1e-6);
        EXPECT_NEAR(arcs[1].sweep, -2.0 / R, 1e-6);
        DrawCtx ctx;
        ASSERT_TRUE(DrawArcLengthDim(obj, &ctx.dc));
        EXPECT_EQ(ctx.Polygons(), 2);
    }
    style.suppressOutsideDimLines = 1;
    style.arrow1 = style.arrow2 = 4; // ticks would run on
    style.dimLineExtension = 1.0f;
    CCadArcLengthDimData& s = ArcLength(3, 0, 0.5, DimPoint(3, 0));
    // Without outside lines there are no stubs to store, and two zero angles mean an unbroken arc.
    EXPECT_DOUBLE_EQ(s.gapStartAngle, 0.0);
    EXPECT_DOUBLE_EQ(s.gapEndAngle, 0.0);
    style.arrow1 = style.arrow2 = 0;
    // The dimension's own style is changed as well, because no new placement follows that would
    // pass the fixture's style on. FreeTextFrame comes before the rebuild so that it starts from
    // the changed style.
    s.style->arrow1 = s.style->arrow2 = 0;
    s.FreeTextFrame();
    ASSERT_TRUE(BuildArcLengthDimGeometry(obj, nullptr));
    const std::vector<ArcSeg> arcs = Arcs(*s.strokes1);
    ASSERT_GE(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0].start, 0.0, 1e-6);
    // The sweep is exactly the arc's 0.5. A run-out of 1 at radius 3 would have added a third of a
    // radian at each end.
    EXPECT_NEAR(arcs[0].sweep, 0.5, 1e-6) << "no run-out";
    DrawCtx ctx;
    ASSERT_TRUE(DrawArcLengthDim(obj, &ctx.dc));
    EXPECT_EQ(ctx.Polygons(), 0) << "no arrowheads";
}

TEST_F(DimArcKindsTest, TicksRunOnPastTheExtensionLines)
{
    // A run-on of 1 along a radius of 10 is 0.1 radian, added before the start and after the end:
    // the arc starts at -0.1 and sweeps pi / 2 + 0.2.
    style.arrow1 = style.arrow2 = 4;
    style.dimLineExtension = 1.0f;
    style.textVerticalPosition = 1; // no gap: the arc is one stroke
    style.textAlignment = 1;
    CCadArcLengthDimData& d = ArcLength(10, 0, kPi / 2, DimPoint(0, 10));
    EXPECT_DOUBLE_EQ(d.gapStartAngle, 0.0);
    ASSERT_TRUE(BuildArcLengthDimGeometry(obj, nullptr));
    std::vector<ArcSeg> arcs = Arcs(*d.strokes1);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0].start, -0.1, 1e-6);
    EXPECT_NEAR(arcs[0].sweep, kPi / 2 + 0.2, 1e-6);
    // The angular kind draws its unbroken arc without the run-on.
    CCadAngularDimData& a = Angular(DimPoint(10, 0));
    ASSERT_TRUE(BuildAngularDimGeometry(obj, nullptr));
    arcs = Arcs(*a.strokes1);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0].start, 0.0, 1e-6);
    EXPECT_NEAR(arcs[0].sweep, kPi / 2, 1e-6);
}

// One dimension is updated and rebuilt for each row, so the update has to make the next build
// start afresh; strokes left from the row before would upset the counts.
TEST_F(DimArcKindsTest, ConnectorToADraggedText)
{
    CCadArcLengthDimData& d = ArcLength(10, 0, kPi / 2, DimPoint(0, 10));
    const double c45 = 10 * std::cos(kPi / 4);
    struct Row
    {
        VERTEX text;
        bool connector;
        VERTEX start;
        bool arc;
    };
    // The arc has radius 10 and runs from 0 to 90 degrees, with its middle at (7.07, 7.07). For
    // rows without a connector the start point is not looked at.
    const Row rows[] = {
        {DimPoint(c45, c45), false, VERTEX{}, false},                      // on the arc
        {DimPoint(c45 + 0.01, c45), false, VERTEX{}, false},               // within the pick tolerance
        {DimPoint(1.5 * c45, 1.5 * c45), true, DimPoint(c45, c45), false}, // near: from the middle
        {DimPoint(30, -5), true, DimPoint(10, 0), false},                  // far: from the nearer end
        {DimPoint(10 * std::cos(-1.0), 10 * std::sin(-1.0)), true, DimPoint(10, 0), true}, // on the circle
    };
    for (const Row& r : rows)
    {
        // The flag must be set before the update, which would otherwise put the text back in its
        // computed place.
        d.userTextPosition = 1;
        d.textPosition = r.text;
        UpdateArcLengthDim(obj);
        // Equal ends mean there is no connector.
        const bool has = !SameDimPoint(d.connectorStart, d.connectorEnd);
        EXPECT_EQ(has, r.connector) << r.text.x << "," << r.text.y;
        if (!r.connector)
            continue;
        EXPECT_NEAR(d.connectorStart.x, r.start.x, 1e-9);
        EXPECT_NEAR(d.connectorStart.y, r.start.y, 1e-9);
        ASSERT_TRUE(BuildArcLengthDimGeometry(obj, nullptr));
        const std::vector<ArcSeg> arcs = Arcs(*d.strokes1);
        const std::vector<LineSeg> lines = Lines(*d.strokes1);
        if (r.arc)
        {
            ASSERT_EQ(lines.size(), 0u);
            // A text on the circle but past the arc's end is joined along the circle. From (10, 0)
            // to the text at -1 radian the short way is clockwise, hence the negative sweep.
            ASSERT_EQ(arcs.size(), 2u) << "the dimension arc and the connector on its circle";
            EXPECT_LT(arcs[1].sweep, 0.0) << "the short way, clockwise";
        }
        else
        {
            EXPECT_EQ(lines.size(), 1u) << "a straight connector";
        }
    }
}

TEST_F(DimArcKindsTest, StartAboveEndGivesANegativeValue)
{
    CCadArcLengthDimData& d = ArcLength(10, 0, kPi / 2, DimPoint(0, 12));
    // The angles are written straight into the data and then updated. The value keeps the sign of
    // end minus start: 10 * (0 - pi / 2) = -5 pi.
    d.startAngle = kPi / 2;
    d.endAngle = 0;
    UpdateArcLengthDim(obj);
    EXPECT_NEAR(d.measured, -5 * kPi, 1e-12);
    ASSERT_TRUE(BuildArcLengthDimGeometry(obj, nullptr));
    // The text may split the arc, so the direction is read from the sum of the pieces.
    double sweep = 0.0;
    for (const ArcSeg& a : Arcs(*d.strokes1))
        sweep += a.sweep;
    EXPECT_LT(sweep, 0.0);
}

// Writes each kind to memory, reads it back and draws it with no update in between. The drawing
// must build what it needs from the stored position and gap.
TEST_F(DimArcKindsTest, ReadBackArcKindsDrawWithoutAnUpdate)
{
    for (int kind : {CAD_OBJ_DIM_ARC_LENGTH, CAD_OBJ_DIM_ANGULAR})
    {
        if (kind == CAD_OBJ_DIM_ARC_LENGTH)
            ArcLength(10, 0, kPi / 2, DimPoint(0, 12));
        else
            Angular(DimPoint(5, 5));
        auto* f = dynamic_cast<CDimArcFields*>(obj.data.get());
        ASSERT_TRUE(f);
        // The position and gap are values the layout would not choose for this arc, so finding
        // them again shows that nothing was laid out anew.
        f->userTextPosition = 1;
        f->textPosition = DimPoint(40, 40);
        f->gapStartAngle = 0.25;
        f->gapEndAngle = 0.5;
        CMemFile file;
        WriteDimBody(obj, file);
        // Writing leaves the position at the end of the file, so it must go back before the read.
        file.SeekToBegin();
        CCadObject back;
        back.type = static_cast<short>(kind);
        ASSERT_TRUE(ReadDimBody(back, file, nullptr, FALSE));
        // The own curve runs from the extension-line origins along the dimension arc.
        const double R = kind == CAD_OBJ_DIM_ARC_LENGTH ? 12.0 : std::sqrt(50.0);
        // Both legs join radius 10 to the dimension arc. That is 2 each for the arc length at 12,
        // and 10 - 7.07 = 2.93 each for the angle, whose arc lies inside.
        const double legs = kind == CAD_OBJ_DIM_ARC_LENGTH ? 2 * 2.0 : 2 * (10 - R);
        ASSERT_TRUE(back.curve);
        EXPECT_NEAR(GeoCurveLength(back.curve.get()), legs + R * kPi / 2, 1e-6);
        DrawCtx ctx;
        measurer.calls = 0;
        ASSERT_TRUE(kind == CAD_OBJ_DIM_ARC_LENGTH ? DrawArcLengthDim(back, &ctx.dc)
                                                   : DrawAngularDim(back, &ctx.dc));
        // The first draw has to leave the object built, which the second draw below depends on.
        const CDimTail* tail = dynamic_cast<CDimTail*>(back.data.get());
        ASSERT_TRUE(tail && tail->IsBuilt());
        ASSERT_EQ(tail->textItems.size(), 1u);
        EXPECT_NEAR(tail->textItems[0].position.x, 40.0, 1e-12) << "the stored layout";
        const std::vector<ArcSeg> arcs = Arcs(*tail->strokes1);
        ASSERT_GE(arcs.size(), 2u);
        EXPECT_NEAR(arcs[0].start + arcs[0].sweep, 0.25, 1e-6) << "the stored gap";
        // The first draw may measure while it builds. Only the second, with a fresh context, must
        // leave the count alone.
        const int calls = measurer.calls;
        DrawCtx again;
        ASSERT_TRUE(kind == CAD_OBJ_DIM_ARC_LENGTH ? DrawArcLengthDim(back, &again.dc)
                                                   : DrawAngularDim(back, &again.dc));
        EXPECT_EQ(measurer.calls, calls) << "a built dimension measures nothing";
    }
}

TEST_F(DimArcKindsTest, ExtentsGrowByTheTextFrame)
{
    CCadArcLengthDimData& d = ArcLength(10, 0, kPi / 2, DimPoint(0, 10));
    d.userTextPosition = 1;
    d.textPosition = DimPoint(30, 30);
    UpdateArcLengthDim(obj);
    // "A16": 4.5 x 2.5, grown by the gap 0.5 on each side.
    CRectD before;
    obj.GetExtents(&before);
    EXPECT_FALSE(d.IsBuilt()) << "the extents measure a frame of their own and keep none";
    EXPECT_NEAR(before.right, 30 + 2.75, 1e-9);
    EXPECT_NEAR(before.top, 30 + 1.75, 1e-9);
    // The left side comes from the arc's end at (0, 10), so the extents cover the arc as well as
    // the text.
    EXPECT_NEAR(before.left, 0.0, 1e-9);
    ASSERT_TRUE(BuildArcLengthDimGeometry(obj, nullptr));
    CRectD after;
    obj.GetExtents(&after);
    // The measured frame and the built one must agree, or the extents would jump after the first
    // draw.
    EXPECT_NEAR(after.right, before.right, 1e-9);
    EXPECT_NEAR(after.top, before.top, 1e-9);
    measurer.calls = 0;
    obj.GetExtents(&after);
    EXPECT_EQ(measurer.calls, 0) << "a built dimension measures nothing";
}
// A text above an arc it follows moves outward along the arc's normal, on the first update
// as on every later one.
TEST_F(DimArcKindsTest, TextAboveTheArcMovesAlongTheNormal)
{
    style.textVerticalPosition = 2;
    style.textAlignment = 1;
    CCadArcLengthDimData& d = ArcLength(10, 0, kPi / 2, DimPoint(0, 10));
    // The text centre lies half a line height beyond the arc. The tangent at 45 degrees points to
    // 135, which would read upside down, so it is turned by half a circle to -45.
    const double out = 10 + 1.25; // R + H / 2
    EXPECT_NEAR(d.textPosition.x, out * std::cos(kPi / 4), 1e-9);
    EXPECT_NEAR(d.textPosition.y, out * std::sin(kPi / 4), 1e-9);
    EXPECT_NEAR(d.textAngle, -kPi / 4, 1e-9) << "along the tangent, turned to read upwards";
    const VERTEX first = d.textPosition;
    // A second update must start from the arc again. Starting from the moved text would push it
    // out by another 1.25, to 12.5.
    UpdateArcLengthDim(obj);
    EXPECT_TRUE(SameDimPoint(d.textPosition, first, 1e-12));
}
// Values a damaged file can hold: not a number draws nothing; a sweep past a whole turn
// gives an own curve of one turn.
TEST_F(DimArcKindsTest, DamagedValuesDrawNothingAndSweepsStopAtATurn)
{
    CCadArcLengthDimData& d = ArcLength(10, 0, kPi / 2, DimPoint(0, 12));
    d.endAngle = 3 * kPi;
    SetArcLengthDimCurve(obj);
    ASSERT_TRUE(obj.curve);
    // Leg out to the dimension arc, one turn, then from its end at (12, 0) to the measured
    // arc's end at (-10, 0).
    EXPECT_NEAR(GeoCurveLength(obj.curve.get()), 2.0 + 12 * 2 * kPi + 22.0, 1e-6);
    // With an end that is not a number the curve must go away, not stay as the one just made.
    d.endAngle = std::nan("");
    SetArcLengthDimCurve(obj);
    EXPECT_FALSE(obj.curve);
    d.FreeTextFrame();
    DrawCtx ctx;
    EXPECT_FALSE(DrawArcLengthDim(obj, &ctx.dc));
    // obj now becomes an angular dimension, so d must not be used from here on.
    CCadAngularDimData& a = Angular(DimPoint(5, 5));
    a.arcRadius = std::numeric_limits<double>::infinity();
    a.FreeTextFrame();
    EXPECT_FALSE(DrawAngularDim(obj, &ctx.dc));
    // Both failed draws share this sink, so it also shows that neither left part of a drawing
    // behind.
    EXPECT_TRUE(ctx.sink.primitives.empty());
}
} // namespace
