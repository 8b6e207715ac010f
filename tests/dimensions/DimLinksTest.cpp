// The kind-independent links of dimensions to their style: type test, style copy, text
// colour, text background, measured value, user text and arrowheads.
#include "dimensions/DimLinks.h"
#include "RecordingSink.h"
#include "core/ViewMapping.h"
#include "dimensions/DimData.h"
#include "dimensions/DimFormat.h"
#include "dimensions/DimKinds.h"
#include "dimensions/DimLayout.h"
#include "dimensions/DimTolerance.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/LineTypePath.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "styles/DimStyle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class FixedMeasurer : public CDimTextMeasurer
{
public:
    void Measure(const CTextStyle&, const CString& text, double* cx, double* cy) override
    {
        *cx = 60.0 * text.GetLength();
        *cy = 100.0;
    }
};

// Stands in for the text kind: an entity of kind 13 holding nothing more.
void MakeTextStandIn(CCadObject* target, const CDimTextItem&, const CTextStyle&)
{
    // Only the type is set; the colour tests need the generated entity to exist and carry a
    // colour, not to hold real text.
    target->type = CAD_OBJ_TEXT;
}

class DimLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both setters return what was installed before. The hooks outlive a single test while
        // measurer is a member of the fixture, so TearDown has to put the old ones back before the
        // fixture is destroyed.
        m_savedMeasurer = SetDimTextMeasurer(&measurer);
        m_savedMaker = SetDimTextMaker(&MakeTextStandIn);
        // These sizes enter the expected numbers below: with precision 0 a length of 10 prints as
        // "10", 2 bytes, so 3.0 wide.
        style.textHeight = 2.5f;
        style.arrowSize = 1.0f;
        style.textGap = 0.5f;
        style.precision = 0;
        style.dimLineLinetypeMode = -3;
        style.extLine1LinetypeMode = -3;
        style.extLine2LinetypeMode = -3;
    }
    void TearDown() override
    {
        SetDimTextMeasurer(m_savedMeasurer);
        SetDimTextMaker(m_savedMaker);
    }
    // A horizontal span of 10 with the dimension line placed above it, at y = 20. The colour is
    // not touched here, so a caller may set it beforehand.
    void MakeLinear(CCadObject& o)
    {
        LinearDimParams p;
        p.first = DimPoint(0, 0);
        p.second = DimPoint(10, 0);
        p.placement = DimPoint(5, 20);
        p.kind = 1;
        p.style = &style;
        SetLinearDim(o, p);
    }

    // One entity of each of the kinds 18, 20, 22 and 23.
    void MakeOthers(CCadObject& arc, CCadObject& angular, CCadObject& frame, CCadObject& leader)
    {
        // A quarter arc of radius 10 measures 5 pi, and its dimension arc runs at radius 12.
        // Expected arrow positions use the 12, the measured value the 10.
        ArcLengthDimParams a;
        a.radius = 10;
        a.endAngle = M_PI / 2;
        a.dimensionArcPoint = DimPoint(0, 12);
        a.style = &style;
        SetArcLengthDim(arc, a);
        AngularDimParams g;
        // The two directions are the x and y axes, so the angle is pi / 2. The placement (5, 5)
        // puts the dimension arc at radius sqrt(50).
        g.first = DimPoint(10, 0);
        g.second = DimPoint(0, 10);
        g.placement = DimPoint(5, 5);
        g.style = &style;
        SetAngularDim(angular, g);
        CToleranceCells cells;
        cells.symbol[0] = 'c';
        cells.tolerance[0][0] = "0.1";
        SetToleranceFrame(frame, DimPoint(0, 0), 0.0, &cells, &style);
        CVertexList points;
        points.AddVertex(0, 0, 1);
        points.AddVertex(10, 0, 1);
        SetLeader(leader, &points, FALSE, &style, nullptr);
        // The note line and the nested frame are written straight into the leader's data, past
        // SetLeader, so the cache has to be invalidated by hand before anything is built from
        // them. The leader gets its own copy of the cells, because the local one ends with this
        // function.
        GetLeaderData(leader)->lines = {"NOTE"};
        GetLeaderData(leader)->cells = std::make_unique<CToleranceCells>(cells);
        leader.InvalidateCache();
    }

    FixedMeasurer measurer;
    CDimTextMeasurer* m_savedMeasurer = nullptr;
    DimTextMaker m_savedMaker = nullptr;
    CDimStyle style;
};

TEST_F(DimLinksTest, IsDimension)
{
    // Tries both ends of the range, 17 and 23, with the neighbours 16 and 24 just outside it, plus
    // an ordinary low type.
    for (int t : {16, 17, 23, 24, 1})
    {
        CCadObject o;
        o.type = static_cast<std::int16_t>(t);
        EXPECT_EQ(IsDimension(o), t == 17 || t == 23) << t;
    }
}

TEST_F(DimLinksTest, SetDimStyleChangesOnlyTheCopy)
{
    CCadObject line;
    line.SetLine(DimPoint(0, 0), DimPoint(1, 1), CAD_OBJ_LINE);
    CDimStyle other;
    other.name = "Other";
    // An entity that is no dimension must come through unchanged: the type stays, no style
    // appears, and the name reads as empty.
    SetDimStyle(line, &other);
    EXPECT_EQ(line.type, CAD_OBJ_LINE);
    EXPECT_EQ(GetDimStyle(line), nullptr);
    EXPECT_EQ(GetDimStyleName(line), "");

    style.name = "Table";
    CCadObject a, b;
    MakeLinear(a);
    MakeLinear(b);
    // Built first on purpose: without it IsBuilt would be false anyway and the check after
    // SetDimStyle would prove nothing.
    ASSERT_TRUE(BuildLinearDimGeometry(a, nullptr));
    other.Assign(style);
    // Set after Assign, so the name is "Other" whatever Assign leaves there.
    other.name = "Other";
    other.textHeight = 3.5f;
    SetDimStyle(a, &other);
    EXPECT_EQ(GetDimStyleName(a), "Other");
    EXPECT_FALSE(GetLinearDimData(a)->IsBuilt()) << "rebuilt from the new style";
    // At height 3.5 the text "10" is 2 x 60 x 3.5 / 100 = 4.2 wide. Half of that, 2.1, plus the
    // gap of 0.5 is left free on each side, 5.2 in all.
    EXPECT_NEAR(GetLinearDimData(a)->gapEnd.x - GetLinearDimData(a)->gapStart.x, 2 * (0.5 + 2.1), 1e-6)
        << "laid out again with the taller text";
    // The second dimension came from the same style, so a copy shared between entities would show
    // up here.
    EXPECT_EQ(GetDimStyleName(b), "Table");
    EXPECT_EQ(style.name, "Table");
    EXPECT_EQ(style.textHeight, 2.5f);
}

TEST_F(DimLinksTest, ByBlockTextColourFollowsTheDimension)
{
    style.textColor = -2;
    CCadObject o;
    o.color = 1;
    MakeLinear(o);
    ASSERT_TRUE(BuildLinearDimGeometry(o, nullptr));
    CGVKCurves& texts = *GetLinearDimData(o)->generated;
    ASSERT_EQ(texts.GetSize(), 1);
    EXPECT_EQ(texts.GetAt(0)->color, 1);
    o.SetColor(3);
    // No build lies between SetColor and this check: SetColor itself has to recolour the texts
    // already generated.
    EXPECT_EQ(texts.GetAt(0)->color, 3);
    ASSERT_TRUE(BuildLinearDimGeometry(o, nullptr));
    EXPECT_EQ(GetLinearDimData(o)->generated->GetAt(0)->color, 3) << "and after the rebuild";
    // A style colour of its own wins.
    GetDimStyle(o)->textColor = 5;
    // Writing into the style directly tells nobody, so the texts are brought up to date by this
    // call.
    UpdateDimTextColor(o);
    EXPECT_EQ(GetLinearDimData(o)->generated->GetAt(0)->color, 5);
}

TEST_F(DimLinksTest, BackgroundOnScreenAndPrinted)
{
    style.textFill = -11;
    CCadObject o;
    MakeLinear(o);
    CCadColorTable colors;
    CCadDC dc;
    dc.colorTable = &colors;
    dc.backgroundColor = 0x000000;
    // Both start at values no check expects, so a result that was never written cannot pass.
    int mode = 0;
    COLORREF color = 123;
    ASSERT_TRUE(GetDimTextBackground(o, &dc, &mode, &color));
    EXPECT_EQ(mode, OPAQUE);
    EXPECT_EQ(color, 0x000000u);
    // The same fill now gives white, although backgroundColor is still black: on paper the screen
    // background does not count.
    dc.printing = 1;
    ASSERT_TRUE(GetDimTextBackground(o, &dc, &mode, &color));
    EXPECT_EQ(color, 0xFFFFFFu);
    // Printing is switched off again so that the preview flag alone has to bring the white.
    dc.printing = 0;
    dc.printPreview = 1;
    ASSERT_TRUE(GetDimTextBackground(o, &dc, &mode, &color));
    EXPECT_EQ(color, 0xFFFFFFu);
    GetDimStyle(o)->textFill = -10;
    ASSERT_TRUE(GetDimTextBackground(o, &dc, &mode, &color));
    // A transparent fill is still an answer, so the call returns true and only the mode tells the
    // difference.
    EXPECT_EQ(mode, TRANSPARENT);
    // ByLayer without a layer table leaves the target as it was.
    GetDimStyle(o)->textFill = -1;
    EXPECT_FALSE(GetDimTextBackground(o, &dc, &mode, &color));
}

TEST_F(DimLinksTest, DrawingRestoresTheBackgroundMode)
{
    style.textFill = -11;
    CCadObject o;
    MakeLinear(o);
    CViewMapping mapping;
    mapping.scaleX = 10;
    mapping.scaleY = -10;
    CRecordingSink sink(&mapping);
    CCadColorTable colors;
    CCadDC dc;
    dc.target = &sink;
    dc.mapping = &mapping;
    dc.colorTable = &colors;
    dc.BeginDraw();
    // Set after BeginDraw, so these are the values in force when DrawLinearDim starts. The opaque
    // text fill makes the drawing use another mode and colour in between, and the odd colour
    // cannot match by chance.
    sink.SetBkMode(TRANSPARENT);
    sink.SetBkColor(0x123456);
    ASSERT_TRUE(DrawLinearDim(o, &dc));
    EXPECT_EQ(sink.GetBkMode(), TRANSPARENT);
    EXPECT_EQ(sink.GetBkColor(), 0x123456u);
    dc.EndDraw();
}

TEST_F(DimLinksTest, MeasuredValueTextAndArrowheads)
{
    CCadObject o;
    MakeLinear(o);
    // Starts at neither 0 nor 1, which shows that the call writes the flag for a length too.
    int isAngle = 7;
    EXPECT_DOUBLE_EQ(GetMeasuredValue(o, &isAngle), 10.0);
    EXPECT_EQ(isAngle, 0);
    SetDimText(o, "%%p1");
    // The UTF-8 plus-minus sign and the digit are separate literals because a hex escape takes
    // every hex digit that follows: "\xB11" would be read as one character.
    EXPECT_EQ(GetDimText(o), "\xC2\xB1"
                             "1");
    const CDimArrowheads a = GetArrowheads(o);
    EXPECT_EQ(a.style1, 0);
    EXPECT_EQ(a.style2, 0);
    EXPECT_DOUBLE_EQ(a.size1, 1.0);
    EXPECT_DOUBLE_EQ(a.tip1.x, 0.0);
    // Compared without its sign, since pi and -pi are the same direction.
    EXPECT_NEAR(std::fabs(a.angle1), M_PI, 1e-12) << "the first arrow points out towards its end";
    EXPECT_NEAR(a.angle2, 0.0, 1e-12);
    CCadObject line;
    line.SetLine(DimPoint(0, 0), DimPoint(1, 1), CAD_OBJ_LINE);
    EXPECT_EQ(GetMeasuredValue(line, &isAngle), 0.0);
    // A style of -1 marks an arrowhead that does not exist.
    EXPECT_EQ(GetArrowheads(line).style1, -1);
}
TEST_F(DimLinksTest, OtherKindsTakeTheStyleAndLayOutAgain)
{
    CCadObject arc, angular, frame, leader;
    MakeOthers(arc, angular, frame, leader);
    ASSERT_TRUE(BuildArcLengthDimGeometry(arc, nullptr));
    ASSERT_TRUE(BuildAngularDimGeometry(angular, nullptr));
    ASSERT_TRUE(BuildToleranceFrameStrokes(frame, nullptr));
    ASSERT_TRUE(BuildLeaderGeometry(leader, nullptr));
    CDimStyle other;
    other.Assign(style);
    other.name = "Other";
    other.textHeight = 5.0f;
    double w[28], h[5];
    LayoutToleranceFrame(frame, w, h, FALSE);
    // Kept from the layout at height 2.5; the second layout, at 5.0, overwrites w.
    const double before = w[0];
    for (CCadObject* o : {&arc, &angular, &frame, &leader})
    {
        SetDimStyle(*o, &other);
        EXPECT_EQ(GetDimStyleName(*o), "Other") << o->type;
    }
    EXPECT_FALSE(GetArcLengthDimData(arc)->IsBuilt());
    EXPECT_FALSE(GetAngularDimData(angular)->IsBuilt());
    // For frames and leaders the emptied stroke list is the sign that a rebuild is due.
    EXPECT_EQ(GetToleranceData(frame)->strokes->GetSize(), 0);
    EXPECT_EQ(GetLeaderData(leader)->strokes->GetSize(), 0);
    LayoutToleranceFrame(frame, w, h, FALSE);
    EXPECT_NEAR(w[0], 2 * before, 1e-9) << "the frame is laid out with the taller text";
    EXPECT_EQ(style.name, CString()) << "the table style is untouched";
}

TEST_F(DimLinksTest, ByBlockTextColourOfFramesAndLeaders)
{
    style.textColor = -2;
    CCadObject arc, angular, frame, leader;
    // Coloured before MakeOthers, so the setters already find colour 1.
    for (CCadObject* o : {&arc, &angular, &frame, &leader})
        o->color = 1;
    MakeOthers(arc, angular, frame, leader);
    ASSERT_TRUE(BuildLeaderGeometry(leader, nullptr));
    ASSERT_TRUE(BuildArcLengthDimGeometry(arc, nullptr));
    // Goes one level down: a leader's list can hold a tolerance frame, whose own generated texts
    // must follow the colour as well.
    auto colours = [](const CGVKCurves& list, std::vector<int>& out)
    {
        for (const auto& o : list)
        {
            out.push_back(o->color);
            if (const CCadToleranceData* f = GetToleranceData(*o))
                for (const auto& inner : *f->generated)
                    out.push_back(inner->color);
        }
    };
    for (short c : {1, 3})
    {
        for (CCadObject* o : {&arc, &frame, &leader})
            o->SetColor(c);
        std::vector<int> got;
        colours(*GetArcLengthDimData(arc)->generated, got);
        colours(*GetToleranceData(frame)->generated, got);
        colours(*GetLeaderData(leader)->generated, got);
        // Without a minimum count, empty lists would let the loop below pass without checking
        // anything.
        ASSERT_GT(got.size(), 5u);
        for (int g : got)
            EXPECT_EQ(g, c);
    }
}

TEST_F(DimLinksTest, ArrowheadsOfArcKindsAndLeaders)
{
    CCadObject arc, angular, frame, leader;
    MakeOthers(arc, angular, frame, leader);
    // Text inside, arrows inside: both arrowheads point out of the arc at its ends.
    const double h = 1.0 / 12 / 2;
    const CDimArrowheads a = GetArrowheads(arc);
    EXPECT_EQ(a.style1, 0);
    EXPECT_NEAR(a.tip1.x, 12, 1e-12);
    // An arrow of length 1 covers 1 / 12 radian on radius 12, and its chord leans from the tangent
    // by half of that, h. At angle 0 the outward tangent is -pi / 2, at the other end it is pi; h
    // turns each arrow back towards the arc.
    EXPECT_NEAR(a.angle1, -M_PI / 2 + h, 1e-12);
    EXPECT_NEAR(a.tip2.y, 12, 1e-12);
    EXPECT_NEAR(a.angle2, M_PI - h, 1e-12);
    const CDimArrowheads g = GetArrowheads(angular);
    EXPECT_EQ(g.style2, 0);
    EXPECT_NEAR(g.tip1.x, std::sqrt(50.0), 1e-12);
    const CDimArrowheads l = GetArrowheads(leader);
    EXPECT_EQ(l.style1, 0);
    // A leader has an arrowhead at its first vertex only.
    EXPECT_EQ(l.style2, -1);
    EXPECT_NEAR(l.tip1.x, 0.0, 1e-12);
    EXPECT_NEAR(std::fabs(l.angle1), M_PI, 1e-12) << "pointing at the first vertex from the path";
    EXPECT_EQ(GetArrowheads(frame).style1, -1);
    int isAngle = 0;
    EXPECT_NEAR(GetMeasuredValue(angular, &isAngle), M_PI / 2, 1e-12);
    EXPECT_EQ(isAngle, 1);
    EXPECT_NEAR(GetMeasuredValue(arc, &isAngle), 5 * M_PI, 1e-12);
    EXPECT_EQ(GetMeasuredValue(leader, &isAngle), 0.0);
    SetDimText(arc, "%%c5");
    EXPECT_EQ(GetDimText(arc), "\xC3\xB8"
                               "5");
}
} // namespace
