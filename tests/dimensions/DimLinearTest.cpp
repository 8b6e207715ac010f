// Linear dimensions: placement, layout, fit, strokes and arrowheads, with texts measured
// by a stand-in font (60 units a byte, height 100) so that every size is exact.
#include "RecordingSink.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/ViewMapping.h"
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
#include <numbers>

namespace
{
// Works in font units: at text height 2.5 they shrink by 2.5 / 100, so "10" with 120 units becomes
// 3.0 wide. It also counts its calls, which lets a test prove that a built dimension isn't
// measured again.
class FixedMeasurer : public CDimTextMeasurer
{
public:
    void Measure(const CTextStyle&, const CString& text, double* cx, double* cy) override
    {
        ++calls;
        *cx = 60.0 * text.GetLength();
        *cy = 100.0;
    }
    int calls = 0;
};

struct Seg
{
    double x1, y1, x2, y2;
};

// Adds the path's origin to each segment and keeps all kinds, in the order they were stored, so
// tests can check both the number of pieces and their sequence.
std::vector<Seg> Segments(const CLineTypePath& p)
{
    std::vector<Seg> out;
    for (int i = 0; i < p.GetSize(); ++i)
    {
        const CLineTypeSegment& s = p.GetAt(i);
        out.push_back({p.OriginX() + s.x1, p.OriginY() + s.y1, p.OriginX() + s.x2, p.OriginY() + s.y2});
    }
    return out;
}

// The direction counts too: a segment with its ends swapped fails.
void ExpectSeg(const Seg& s, double x1, double y1, double x2, double y2)
{
    EXPECT_NEAR(s.x1, x1, 1e-5);
    EXPECT_NEAR(s.y1, y1, 1e-5);
    EXPECT_NEAR(s.x2, x2, 1e-5);
    EXPECT_NEAR(s.y2, y2, 1e-5);
}

VERTEX V(double x, double y)
{
    return DimPoint(x, y);
}

class DimLinearTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The measurer is global and belongs to this fixture, so TearDown must hand the saved one
        // back before the fixture goes.
        m_saved = SetDimTextMeasurer(&measurer);
        style.textHeight = 2.5f;
        style.arrowSize = 1.0f;
        style.textGap = 0.5f;
        style.precision = 0;
        // With no extension and no offset, the extension lines run exactly from the measured
        // points to the ends of the dimension line. Tests that need other values set them before
        // calling Make.
        style.extLineExtension = 0.0f;
        style.extLineOffset = 0.0f;
        style.dimLineLinetypeMode = -3;
        style.extLine1LinetypeMode = -3;
        style.extLine2LinetypeMode = -3;
        style.textStyle.widthFactor = 1.0f;
    }
    void TearDown() override { SetDimTextMeasurer(m_saved); }

    // Fills the shared object from the current style, so style changes must come before the call.
    // A second Make replaces the contents of the same object; read the first result before that.
    // With kind 0 the placement decides between horizontal (1) and vertical (2).
    CCadLinearDimData& Make(VERTEX a, VERTEX b, VERTEX placement, short kind = 0, double angle = 0.0)
    {
        LinearDimParams p;
        p.first = a;
        p.second = b;
        p.placement = placement;
        p.kind = kind;
        p.dimAngle = angle;
        p.style = &style;
        SetLinearDim(obj, p);
        return *GetLinearDimData(obj);
    }

    FixedMeasurer measurer;
    CDimTextMeasurer* m_saved = nullptr;
    CDimStyle style;
    CCadObject obj;
};

// Input of one placement and what must come of it; kindAfter differs from kind where the placement
// had to choose.
struct PlaceCase
{
    VERTEX a, b, placement;
    short kind;
    double angle;
    short kindAfter;
    double value;
    VERTEX lineStart, lineEnd;
};

class DimLinearPlace : public DimLinearTest, public ::testing::WithParamInterface<PlaceCase>
{
};

TEST_P(DimLinearPlace, Geometry)
{
    const PlaceCase& c = GetParam();
    CCadLinearDimData& d = Make(c.a, c.b, c.placement, c.kind, c.angle);
    EXPECT_EQ(obj.type, CAD_OBJ_DIM_LINEAR);
    EXPECT_EQ(d.kind, c.kindAfter);
    EXPECT_NEAR(d.measured, c.value, 1e-9);
    EXPECT_NEAR(d.lineStart.x, c.lineStart.x, 1e-9);
    EXPECT_NEAR(d.lineStart.y, c.lineStart.y, 1e-9);
    EXPECT_NEAR(d.lineEnd.x, c.lineEnd.x, 1e-9);
    EXPECT_NEAR(d.lineEnd.y, c.lineEnd.y, 1e-9);
    EXPECT_EQ(GeoPolylineGetCount(obj.curve.get()), 4);
}

// In the first case x 5 lies between 0 and 10 while y 20 is outside 0 to 5, so the width of 10 is
// measured; in the second x 20 is outside and y 2 inside, so the height of 5 is. In the third,
// (-4, 3) is square to (3, 4), and adding it to both points gives the line from (-4, 3) to (-1,
// 7).
INSTANTIATE_TEST_SUITE_P(
    Table, DimLinearPlace,
    ::testing::Values(
        // The placement's vertical crosses the segment, its horizontal does not: horizontal.
        PlaceCase{V(0, 0), V(10, 5), V(5, 20), 0, 0.0, 1, 10.0, V(0, 20), V(10, 20)},
        PlaceCase{V(0, 0), V(10, 5), V(20, 2), 0, 0.0, 2, 5.0, V(20, 0), V(20, 5)},
        // Aligned measures the true distance wherever it is placed.
        PlaceCase{V(0, 0), V(3, 4), V(-4, 3), 3, 0.0, 3, 5.0, V(-4, 3), V(-1, 7)},
        // Vertical whatever angle was held before.
        PlaceCase{V(0, 0), V(10, 5), V(20, 2), 2, 1.0, 2, 5.0, V(20, 0), V(20, 5)}));

// The last placement, (1.5, 2), is the middle of the measured segment, so the dimension line falls
// on the segment itself. The angle comes from the points, not from the 0 that Make passes in.
TEST_F(DimLinearTest, AlignedValueIndependentOfPlacement)
{
    for (VERTEX p : {V(-4, 3), V(40, 1), V(1.5, 2)})
    {
        CCadLinearDimData& d = Make(V(0, 0), V(3, 4), p, 3);
        EXPECT_NEAR(d.measured, 5.0, 1e-9);
        EXPECT_NEAR(d.dimAngle, std::atan2(4.0, 3.0), 1e-12);
    }
}

TEST_F(DimLinearTest, TextCentredBreaksTheLine)
{
    CCadLinearDimData& d = Make(V(0, 0), V(10, 0), V(5, 20), 1);
    // "10": 3.0 wide, 2.5 high; box half sizes 2 and 1.75 about (5, 20).
    EXPECT_NEAR(d.textPosition.x, 5.0, 1e-12);
    EXPECT_NEAR(d.gapStart.x, 3.0, 1e-12);
    EXPECT_NEAR(d.gapEnd.x, 7.0, 1e-12);
    ASSERT_TRUE(BuildLinearDimGeometry(obj, nullptr));
    const auto line = Segments(*d.strokes1);
    // Two pieces, because the text box cuts the line. The first runs outwards from the gap to the
    // line's start, the second from the line's end back to the gap.
    ASSERT_EQ(line.size(), 2u);
    ExpectSeg(line[0], 3, 20, 0, 20);
    ExpectSeg(line[1], 10, 20, 7, 20);
    ASSERT_EQ(d.textItems.size(), 1u);
    EXPECT_EQ(d.textItems[0].text, "10");
    EXPECT_EQ(d.textItems[0].alignment, 4);
    // Extension lines from the measured points to the feet.
    const auto ext = Segments(*d.strokes2);
    ASSERT_EQ(ext.size(), 2u);
    ExpectSeg(ext[0], 0, 0, 0, 20);
    ExpectSeg(ext[1], 10, 0, 10, 20);

    style.textVerticalPosition = 1;
    style.textAlignment = 1;
    CCadLinearDimData& above = Make(V(0, 0), V(10, 0), V(5, 20), 1);
    // From 20 up by 1.25. The text no longer cuts the line, which is then stored as one piece from
    // start to end.
    EXPECT_NEAR(above.textPosition.y, 21.25, 1e-12) << "moved up by half the text height";
    ASSERT_TRUE(BuildLinearDimGeometry(obj, nullptr));
    const auto whole = Segments(*above.strokes1);
    ASSERT_EQ(whole.size(), 1u);
    ExpectSeg(whole[0], 0, 20, 10, 20);
}

// The extension of 1.25 lengthens the outer ends alone, to -1.25 and 11.25; the gap around the
// text stays at 3 to 7. Both the broken and the whole line are checked, since their pieces run in
// different directions.
TEST_F(DimLinearTest, ArchitecturalTicksRunPastTheExtensionLines)
{
    style.arrow1 = style.arrow2 = 4;
    style.dimLineExtension = 1.25f;
    CCadLinearDimData& d = Make(V(0, 0), V(10, 0), V(5, 20), 1);
    ASSERT_TRUE(BuildLinearDimGeometry(obj, nullptr));
    const auto broken = Segments(*d.strokes1);
    ASSERT_EQ(broken.size(), 2u);
    ExpectSeg(broken[0], 3, 20, -1.25, 20);
    ExpectSeg(broken[1], 11.25, 20, 7, 20);
    style.textVerticalPosition = 1;
    style.textAlignment = 1;
    CCadLinearDimData& e = Make(V(0, 0), V(10, 0), V(5, 20), 1);
    ASSERT_TRUE(BuildLinearDimGeometry(obj, nullptr));
    const auto whole = Segments(*e.strokes1);
    ASSERT_EQ(whole.size(), 1u);
    ExpectSeg(whole[0], -1.25, 20, 11.25, 20);
}

TEST_F(DimLinearTest, FitModeThreePutsBothOutside)
{
    style.fitMode = 3;
    CCadLinearDimData& d = Make(V(0, 0), V(2, 0), V(1, 5), 1);
    // Stubs 2 x arrow size beyond the line ends; text beyond the line end.
    EXPECT_NEAR(d.gapStart.x, -2.0, 1e-12);
    // When the arrowheads go outside, gapStart and gapEnd hold the outer ends of the stubs instead
    // of a gap in the line: 0 - 2 and 2 + 2.
    EXPECT_NEAR(d.gapEnd.x, 4.0, 1e-12);
    // Text "2": half box width 1.25; past the line end by 1.25 + gap + half the arrow room.
    EXPECT_NEAR(d.textPosition.x, 2 + 1.25 + 0.5 + 2, 1e-12);
    ASSERT_TRUE(BuildLinearDimGeometry(obj, nullptr));
    // Two stubs and a leader, with no piece between the extension lines at x 0 and 2. The text
    // centre is at 5.75 and its half box is 1.25, so the leader stops at 4.5.
    const auto line = Segments(*d.strokes1);
    ASSERT_EQ(line.size(), 3u);
    ExpectSeg(line[0], -2, 5, 0, 5);
    ExpectSeg(line[1], 2, 5, 4, 5);
    // A leader from the nearer line end to the edge of the text box.
    ExpectSeg(line[2], 2, 5, 4.5, 5);
}

TEST_F(DimLinearTest, LeaderToADraggedText)
{
    CCadLinearDimData& d = Make(V(0, 0), V(10, 0), V(5, 20), 1);
    // The flag must be set before the update, which then keeps the given position and works out
    // just the leader to it.
    d.userTextPosition = 1;
    d.textPosition = V(5, 26);
    UpdateLinearDim(obj);
    EXPECT_NEAR(d.leaderStart.x, 5.0, 1e-12) << "text beside the span: from the middle";
    EXPECT_NEAR(d.leaderStart.y, 20.0, 1e-12);
    // The leader ends at the lower edge of the text box: half of 2.5 plus the gap of 0.5 is 1.75,
    // so 26 - 1.75 = 24.25.
    EXPECT_NEAR(d.leaderEnd.y, 26 - 1.75, 1e-12);
    d.textPosition = V(20, 22);
    UpdateLinearDim(obj);
    EXPECT_NEAR(d.leaderStart.x, 10.0, 1e-12) << "text beyond the span: from the nearer end";
    // The box now reaches from 18.75 to 22.25 and covers the line at y 20. Equal start and end
    // points are how the data says that there is no leader.
    d.textPosition = V(5, 20.5);
    UpdateLinearDim(obj);
    EXPECT_TRUE(SameDimPoint(d.leaderStart, d.leaderEnd)) << "text on the line: no leader";
}

// The length is scaled by the overall scale, 2.0 x 1.5 = 3.0, and counted back from the dimension
// line at y 20. The second point lies at y -7 to show that its distance makes no difference.
TEST_F(DimLinearTest, FixedExtensionLines)
{
    style.fixedExtLines = 1;
    style.fixedExtLineLength = 2.0f;
    style.overallScale = 1.5f;
    CCadLinearDimData& d = Make(V(0, 0), V(10, -7), V(5, 20), 1);
    ASSERT_TRUE(BuildLinearDimGeometry(obj, nullptr));
    const auto ext = Segments(*d.strokes2);
    ASSERT_EQ(ext.size(), 2u);
    ExpectSeg(ext[0], 0, 17, 0, 20);
    ExpectSeg(ext[1], 10, 17, 10, 20);
}

// An override replaces the whole text: alternate units and tolerances are switched on, yet a
// single item comes out.
TEST_F(DimLinearTest, OverrideCodes)
{
    style.altUnits = 1;
    style.toleranceMode = 2;
    LinearDimParams p;
    p.first = V(0, 0);
    p.second = V(10, 0);
    p.placement = V(5, 10);
    p.textOverride = "%%c20%%d";
    p.style = &style;
    SetLinearDim(obj, p);
    CCadLinearDimData& d = *GetLinearDimData(obj);
    // The literal is split because a hex escape takes in all hex digits that follow; unsplit, the
    // 2 and 0 would become part of the escape.
    EXPECT_EQ(d.textOverride, "\xC3\xB8"
                              "20\xC2\xB0");
    ASSERT_TRUE(BuildLinearDimGeometry(obj, nullptr));
    ASSERT_EQ(d.textItems.size(), 1u);
    EXPECT_EQ(d.textItems[0].text, d.textOverride);
    // Read from the left, three percent signs give one, then %%P gives the plus-minus sign. The
    // underline code stays a code and is put in lower case, so capital letters are accepted as
    // well.
    EXPECT_EQ(ReplaceDimTextCodes("%%%%%P%%U"), CString("%\xC2\xB1%%u"));
}

// The alternate value is 100 x 25.4 = 2540 and its closing bracket is an item of its own. Beside
// the main value, both share the line's height; below it, each row moves half a text height, 1.25,
// from the centre.
TEST_F(DimLinearTest, AlternateRowsBesideAndBelow)
{
    style.altUnits = 1;
    style.altPrecision = 0;
    CCadLinearDimData& d = Make(V(0, 0), V(100, 0), V(50, 10), 1);
    ASSERT_TRUE(BuildLinearDimGeometry(obj, nullptr));
    ASSERT_EQ(d.textItems.size(), 3u); // "100", "  [2540", "]"
    EXPECT_LT(d.textItems[0].position.x, 50.0);
    EXPECT_GT(d.textItems[1].position.x, 50.0);
    EXPECT_NEAR(d.textItems[0].position.y, 10.0, 1e-12);
    style.altTextBelow = 1;
    CCadLinearDimData& e = Make(V(0, 0), V(100, 0), V(50, 10), 1);
    ASSERT_TRUE(BuildLinearDimGeometry(obj, nullptr));
    ASSERT_EQ(e.textItems.size(), 3u);
    EXPECT_NEAR(e.textItems[0].position.y, 10 + 1.25, 1e-12);
    EXPECT_NEAR(e.textItems[1].position.y, 10 - 1.25, 1e-12);
}

TEST_F(DimLinearTest, SingleToleranceAlignments)
{
    style.toleranceMode = 1;
    style.upperTolerance = 0.5;
    style.tolerancePrecision = 1;
    style.toleranceHeightFactor = 0.5f;
    // 7 stands for a value outside 0 to 2 and must behave like 1, the middle. For alignment 0 the
    // offset is 0.4 x 2.5 = 1.0 below the centre; for 2 it is half the main text's height above
    // it. The tolerance itself is 2.5 x 0.5 = 1.25 high.
    for (int alignment : {0, 1, 2, 7})
    {
        style.toleranceAlignment = static_cast<std::int16_t>(alignment);
        CCadLinearDimData& d = Make(V(0, 0), V(100, 0), V(50, 10), 1);
        ASSERT_TRUE(BuildLinearDimGeometry(obj, nullptr));
        ASSERT_EQ(d.textItems.size(), 2u);
        const CDimTextItem& u = d.textItems[1];
        const double centre = d.textPosition.y;
        if (alignment == 0)
        {
            EXPECT_EQ(u.alignment, 14);
            EXPECT_NEAR(u.position.y, centre - 0.4 * 2.5, 1e-12);
        }
        else if (alignment == 2)
        {
            EXPECT_EQ(u.alignment, 8);
            EXPECT_NEAR(u.position.y, centre + 1.25, 1e-12);
        }
        else
        {
            EXPECT_EQ(u.alignment, 4) << alignment;
            EXPECT_NEAR(u.position.y, centre, 1e-12);
        }
        EXPECT_NEAR(u.height, 1.25, 1e-12);
    }
}

// Writes a dimension with a moved text, reads it into a new object and builds that without an
// update. The text at (3, 30) can't come from a new layout, which would centre it at x 5.
TEST_F(DimLinearTest, ReadBackDrawsWithoutAnUpdate)
{
    CCadLinearDimData& d = Make(V(0, 0), V(10, 0), V(5, 20), 1);
    d.userTextPosition = 1;
    d.textPosition = V(3, 30);
    UpdateLinearDim(obj);
    CMemFile f;
    WriteDimBody(obj, f);
    // Writing leaves the file position at the end, so it must go back before the body can be read.
    f.SeekToBegin();
    CCadObject back;
    back.type = CAD_OBJ_DIM_LINEAR;
    ASSERT_TRUE(ReadDimBody(back, f, nullptr, FALSE));
    CCadLinearDimData* b = GetLinearDimData(back);
    ASSERT_TRUE(b);
    // Reading restores the layout but not the strokes or texts; those are made by the first build.
    EXPECT_FALSE(b->IsBuilt());
    measurer.calls = 0;
    ASSERT_TRUE(BuildLinearDimGeometry(back, nullptr));
    EXPECT_TRUE(b->IsBuilt());
    ASSERT_EQ(b->textItems.size(), 1u);
    EXPECT_NEAR(b->textItems[0].position.x, 3.0, 1e-12) << "the stored layout is used";
    EXPECT_EQ(Segments(*b->strokes1).size(), 2u) << "the whole dimension line and the stored leader";
    // Built once: a second build measures nothing.
    const int calls = measurer.calls;
    ASSERT_TRUE(BuildLinearDimGeometry(back, nullptr));
    EXPECT_EQ(measurer.calls, calls);
}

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
    // Runs before the members are destroyed, so the drawing ends while its target and mapping
    // still exist.
    ~DrawCtx() { dc.EndDraw(); }
    int Count(const char* kind) const
    {
        int n = 0;
        for (const auto& p : sink.primitives)
            n += p.kind == kind;
        return n;
    }
};

// Three states of the arrowheads. In a span of 10 both are drawn inside; fit mode 3 sends them
// outside, where suppressing the outside lines removes the arrowheads together with their stubs.
TEST_F(DimLinearTest, ArrowheadsInsideOutsideAndSuppressed)
{
    obj.color = 1;
    Make(V(0, 0), V(10, 0), V(5, 2), 1);
    {
        DrawCtx c;
        ASSERT_TRUE(DrawLinearDim(obj, &c.dc));
        EXPECT_EQ(c.Count("polygon"), 2) << "two closed filled arrowheads";
    }
    style.fitMode = 3;
    style.suppressOutsideDimLines = 1;
    CCadLinearDimData& d = Make(V(0, 0), V(2, 0), V(1, 5), 1);
    // With a stub, gapStart would be at -2; here it falls back to the line's start.
    EXPECT_TRUE(SameDimPoint(d.gapStart, d.lineStart));
    {
        DrawCtx c;
        ASSERT_TRUE(DrawLinearDim(obj, &c.dc));
        EXPECT_EQ(c.Count("polygon"), 0) << "no arrowheads";
    }
    ASSERT_TRUE(BuildLinearDimGeometry(obj, nullptr));
    for (const Seg& s : Segments(*d.strokes1))
    {
        // Picks the pieces at the line's height that don't pass x 2. A left stub would run from -2
        // to 0 and show up with length 2.
        if (std::fabs(s.y1 - 5) < 1e-9 && std::fabs(s.y2 - 5) < 1e-9 && s.x1 <= 2 && s.x2 <= 2)
        {
            EXPECT_NEAR(std::fabs(s.x2 - s.x1), 0.0, 1e-9) << "no stubs";
        }
    }
}

// This fixture leaves the text maker alone, so the default one is at work here. The same dimension
// is then drawn with no maker, and the difference in primitives is what the text adds.
TEST_F(DimLinearTest, DefaultMakerMakesAndDrawsTheText)
{
    ASSERT_TRUE(GetDimTextMaker()) << "filled by default";
    CCadLinearDimData& d = Make(V(0, 0), V(10, 0), V(5, 20), 1);
    ASSERT_TRUE(BuildLinearDimGeometry(obj, nullptr));
    ASSERT_EQ(d.generated->GetSize(), 1);
    const CCadObject* text = d.generated->GetAt(0);
    EXPECT_EQ(text->type, CAD_OBJ_TEXT);
    EXPECT_EQ(text->GetText(), "10");
    size_t withText = 0;
    {
        DrawCtx c;
        ASSERT_TRUE(DrawLinearDim(obj, &c.dc));
        withText = c.sink.primitives.size();
    }
    const DimTextMaker saved = SetDimTextMaker(nullptr);
    // Made again, because a built dimension keeps its texts and would still hold the one from the
    // default maker.
    Make(V(0, 0), V(10, 0), V(5, 20), 1);
    size_t without = 0;
    {
        DrawCtx c;
        ASSERT_TRUE(DrawLinearDim(obj, &c.dc));
        without = c.sink.primitives.size();
    }
    // TearDown restores the measurer but not the maker, so the maker is put back here for the
    // tests that follow.
    SetDimTextMaker(saved);
    EXPECT_GT(withText, without) << "the text adds its own primitives";
}
} // namespace
