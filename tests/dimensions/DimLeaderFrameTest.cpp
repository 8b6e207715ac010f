// Tolerance frames and leaders: the cell layout with its pads, the outline and separators,
// the side and attachment of a leader's annotation, its frame and its tolerance frame.
// Texts are measured by a stand-in font (60 units a byte, height 100): at text height 2.5 a
// byte is 1.5 wide and a line 2.5 high.
#include "RecordingSink.h"
#include "core/RectD.h"
#include "core/ViewMapping.h"
#include "dimensions/DimData.h"
#include "dimensions/DimFormat.h"
#include "dimensions/DimKinds.h"
#include "dimensions/DimLinks.h"
#include "dimensions/DimTolerance.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/LineTypePath.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "styles/DimStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
constexpr double kPi = std::numbers::pi;

// The style is ignored and the width grows with the byte count alone, so expected sizes can be
// worked out by hand: "AB" measures 120 by 100, which at text height 2.5 is 3.0 by 2.5. The
// unnamed namespace keeps this class apart from the one of the same name in DimLinearTest.cpp.
class FixedMeasurer : public CDimTextMeasurer
{
public:
    void Measure(const CTextStyle&, const CString& text, double* cx, double* cy) override
    {
        *cx = 60.0 * text.GetLength();
        *cy = 100.0;
    }
};

// RecordItem is a free function and can't reach the fixture, so the items land here. The vector
// outlives a single test, which is why SetUp, Frame and Leader empty it.
std::vector<CDimTextItem> g_items;

// Stands in for the text maker. It notes the item and still fills the target object, so the tests
// can check both the layout asked for and the generated objects that drawing and extents work on.
void RecordItem(CCadObject* target, const CDimTextItem& item, const CTextStyle& style)
{
    g_items.push_back(item);
    target->SetText(item.text, item.position, item.angle, 0.0, item.alignment, item.height, style);
}

struct LineSeg
{
    double x1, y1, x2, y2;
};

// The path keeps its segments relative to its origin, so the origin is added to get drawing
// coordinates. Segments of another kind than LTSEG_LINE are dropped, so the result can be shorter
// than GetSize().
std::vector<LineSeg> Separators(const CLineTypePath& p)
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

// Turns n polyline points, read as n - 1 segments, back into a vertex list. Bulges are ignored,
// and a closed outline gives its first point again at the end, so expected lists must repeat it.
std::vector<VERTEX> CurvePoints(const GeoCurve* c)
{
    std::vector<VERTEX> out;
    const int n = GeoPolylineGetCount(c);
    for (int i = 0; i + 1 < n; ++i)
    {
        int isArc = 0;
        GeoPoint a{}, b{}, centre{};
        double bulge = 0, radius = 0, sweep = 0;
        if (!GeoPolylineGetSegment(c, i, &isArc, &a, &b, &bulge, &centre, &radius, &sweep))
            continue;
        // The start is taken just once; after that each segment adds its end, because the next one
        // begins there.
        if (out.empty())
            out.push_back(DimPoint(a.x, a.y));
        out.push_back(DimPoint(b.x, b.y));
    }
    return out;
}

// Holds one drawing pass: BeginDraw runs in the constructor and EndDraw in the destructor, while
// the sink and mapping that dc points to are still alive. Tests open a block around it so that a
// pass is closed before the object is changed, and each new context starts with no primitives
// recorded.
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
    ~DrawCtx() { dc.EndDraw(); }
    int Count(const char* kind) const
    {
        int n = 0;
        for (const auto& p : sink.primitives)
            n += p.kind == kind;
        return n;
    }
};

// Shared set-up for frames and leaders: it swaps in the measurer and the text maker, gives the
// style round sizes and keeps one object that Frame and Leader fill.
class DimLeaderFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both hooks are global and the setters return the previous one. TearDown must put them
        // back, since the measurer is a member of this fixture and dies with the test.
        m_savedMeasurer = SetDimTextMeasurer(&measurer);
        m_savedMaker = SetDimTextMaker(&RecordItem);
        g_items.clear();
        // The constants p, H and g below are worked out from these values: 2.5 / 2 = 1.25, 2.5 x
        // 1.7 = 4.25, and the gap of 0.5. Change them together.
        style.textHeight = 2.5f;
        style.arrowSize = 1.0f;
        style.textGap = 0.5f;
        style.dimLineLinetypeMode = -3;
        style.textStyle.widthFactor = 1.0f;
    }
    void TearDown() override
    {
        SetDimTextMeasurer(m_savedMeasurer);
        SetDimTextMaker(m_savedMaker);
    }

    // Inserts the frame at (10, 20), the x0 and y0 of the expected values. The items are cleared
    // before the call and not after it, because setting the frame already makes its texts and some
    // tests read them without a build.
    CCadToleranceData& Frame(const CToleranceCells& cells, double angle = 0.0)
    {
        g_items.clear();
        SetToleranceFrame(obj, DimPoint(10, 20), angle, &cells, &style);
        return *GetToleranceData(obj);
    }

    // Builds a leader with text lines in obj and leaves it laid out but with its cache invalid, so
    // that the caller's BuildLeaderGeometry makes the texts afresh.
    CCadLeaderData& Leader(std::initializer_list<VERTEX> points, std::vector<CString> lines,
                           const LeaderOptions& options = {})
    {
        CVertexList list;
        for (const VERTEX& v : points)
            list.AddVertex(v.x, v.y, 1);
        SetLeader(obj, &list, FALSE, &style, &options);
        CCadLeaderData& d = *GetLeaderData(obj);
        d.lines = std::move(lines);
        // SetLeader ran before the lines were stored, so the layout is done again here; the
        // annotation frame that some tests check straight away comes from this call.
        UpdateLeader(obj);
        obj.InvalidateCache();
        // Cleared last, so that items made during the set-up don't add to those of the build under
        // test.
        g_items.clear();
        return d;
    }

    FixedMeasurer measurer;
    CDimTextMeasurer* m_savedMeasurer = nullptr;
    DimTextMaker m_savedMaker = nullptr;
    CDimStyle style;
    CCadObject obj;
    const double p = 1.25; // pad: half the text height
    const double H = 4.25; // row height: 1.7 text heights
    const double g = 0.5;  // gap
};

TEST_F(DimLeaderFrameTest, FirstRowCellsAndSeparators)
{
    CToleranceCells c;
    c.symbol[0] = 'j';
    c.diameter[0][0] = 'o';
    c.tolerance[0][0] = "0.1";
    Frame(c);
    // w starts with the four row widths; after them come four slots for each of six cells, 4 + 4 x
    // 6 = 28, and slot 4 + 4k is cell k of the first row. h[0] is the total height and h[1] to
    // h[4] are the rows.
    double w[28], h[5];
    LayoutToleranceFrame(obj, w, h, FALSE);
    // A glyph's advance is given for a text height of 1, hence the factor 2.5.
    const double sym = GetToleranceGlyph('j').advance * 2.5, dia = GetToleranceGlyph('o').advance * 2.5;
    EXPECT_NEAR(w[4 + 0], p + sym + p, 1e-12) << "cell 0: pad, symbol, pad";
    EXPECT_NEAR(w[4 + 4], p + dia + 4.5 + p, 1e-12) << "cell 1: pad, sign, value with no pad, pad";
    for (int k = 2; k < 6; ++k)
        EXPECT_DOUBLE_EQ(w[4 + 4 * k], 0.0) << k;
    EXPECT_NEAR(w[0], w[4] + w[8], 1e-12);
    EXPECT_DOUBLE_EQ(h[1], H);
    EXPECT_DOUBLE_EQ(h[0], H);
    for (int r = 1; r < 4; ++r)
        EXPECT_DOUBLE_EQ(w[r], 0.0);

    ASSERT_TRUE(BuildToleranceFrameStrokes(obj, nullptr));
    const std::vector<LineSeg> lines = Separators(*GetToleranceData(obj)->strokes);
    // The outline's first segment, then one separator between the two cells and the row's
    // lower edge; the empty cells get none.
    ASSERT_EQ(lines.size(), 3u);
    // The insertion point is the middle of the first row's left edge, so the row reaches from 20 -
    // 2.125 = 17.875 up to 22.125.
    const double x0 = 10, y0 = 20;
    EXPECT_NEAR(lines[1].x1, x0 + w[4], 1e-5);
    EXPECT_NEAR(lines[1].x2, x0 + w[4], 1e-5);
    EXPECT_NEAR(lines[1].y1, y0 - H / 2, 1e-5);
    EXPECT_NEAR(lines[1].y2, y0 + H / 2, 1e-5);
    EXPECT_NEAR(lines[2].x1, x0 + w[0], 1e-5);
    EXPECT_NEAR(lines[2].x2, x0, 1e-5);
    EXPECT_NEAR(lines[2].y1, y0 - H / 2, 1e-5);

    // One text (the value) at the middle line, after the sign; two symbols as strokes.
    ASSERT_EQ(g_items.size(), 1u);
    EXPECT_EQ(g_items[0].alignment, 10);
    EXPECT_NEAR(g_items[0].position.x, x0 + w[4] + p + dia, 1e-12);
    EXPECT_NEAR(g_items[0].position.y, y0, 1e-12);
    const CCadToleranceData& d = *GetToleranceData(obj);
    // Each stroke of a glyph becomes an object of its own, next to the single text object, so the
    // count follows the glyph table and not the number of symbols.
    const size_t strokes = GetToleranceGlyph('j').strokes.size() + GetToleranceGlyph('o').strokes.size();
    EXPECT_EQ(static_cast<size_t>(d.generated->GetSize()), 1 + strokes);
}

// Cells 0 to 2 hold the symbol and the two tolerances, so datum 0 is cell 3 and datum 1 is cell 4.
// Here each has just one of its two parts: cell 3 comes to 1.25 + 1.5 + 1.25 = 4.0.
TEST_F(DimLeaderFrameTest, DatumCellsKeepTheirPads)
{
    CToleranceCells c;
    c.symbol[0] = 'h';
    c.datum[0][0] = "A";
    c.datumMaterial[0][1] = 'p';
    Frame(c);
    double w[28], h[5];
    LayoutToleranceFrame(obj, w, h, FALSE);
    EXPECT_NEAR(w[4 + 4 * 3], p + 1.5 + p, 1e-12) << "a datum with no material still ends with the pad";
    EXPECT_NEAR(w[4 + 4 * 4], p + GetToleranceGlyph('p').advance * 2.5 + p, 1e-12)
        << "a material with no datum starts with the pad";
}

// With rows 2 and 3 empty, the datum identifier in row 4 moves up directly under row 1. The total
// height is 2 x 4.25 = 8.5 and the identifier's middle line is at 20 - 4.25 = 15.75.
TEST_F(DimLeaderFrameTest, EmptyRowsTakeNoHeight)
{
    CToleranceCells c;
    c.symbol[0] = 'a';
    c.tolerance[0][0] = "0.05";
    c.datumIdentifier = "B";
    CCadToleranceData& d = Frame(c);
    double w[28], h[5];
    LayoutToleranceFrame(obj, w, h, FALSE);
    EXPECT_DOUBLE_EQ(h[2], 0.0);
    EXPECT_DOUBLE_EQ(h[3], 0.0);
    EXPECT_DOUBLE_EQ(h[4], H);
    EXPECT_DOUBLE_EQ(h[0], 2 * H);
    ASSERT_EQ(g_items.size(), 2u);
    EXPECT_EQ(g_items[1].text, CString("B"));
    EXPECT_NEAR(g_items[1].position.y, 20 - H, 1e-12) << "row 4 one row height below row 1";
    EXPECT_NEAR(g_items[1].position.x, 10 + p, 1e-12);
    // The outline: up, along row 1, down, along row 4, down, back and home.
    const std::vector<VERTEX> pts = CurvePoints(obj.curve.get());
    const double x0 = 10, y0 = 20, top = y0 + H / 2;
    // The outline begins and ends at the insertion point, halfway up row 1. The step at y 17.875
    // is where the width changes from that of row 1, w[0], to that of row 4, w[3].
    const std::vector<VERTEX> want = {DimPoint(x0, y0),
                                      DimPoint(x0, top),
                                      DimPoint(x0 + w[0], top),
                                      DimPoint(x0 + w[0], top - H),
                                      DimPoint(x0 + w[3], top - H),
                                      DimPoint(x0 + w[3], top - 2 * H),
                                      DimPoint(x0, top - 2 * H),
                                      DimPoint(x0, y0)};
    ASSERT_EQ(pts.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
    {
        EXPECT_NEAR(pts[i].x, want[i].x, 1e-9) << i;
        EXPECT_NEAR(pts[i].y, want[i].y, 1e-9) << i;
    }
    (void)d;
}

// A frame with no cells filled makes no objects and its outline shrinks to the insertion point.
// The second half turns a frame by a quarter turn, so distances along the row are found in y
// instead of x.
TEST_F(DimLeaderFrameTest, EmptyFrameAndTurnedFrame)
{
    CCadToleranceData& d = Frame(CToleranceCells{});
    EXPECT_EQ(d.generated->GetSize(), 0);
    const std::vector<VERTEX> pts = CurvePoints(obj.curve.get());
    for (const VERTEX& v : pts)
        EXPECT_TRUE(SameDimPoint(v, DimPoint(10, 20)));

    CToleranceCells c;
    c.tolerance[0][0] = "1";
    Frame(c, kPi / 2);
    ASSERT_EQ(g_items.size(), 1u);
    EXPECT_NEAR(g_items[0].position.x, 10, 1e-12);
    EXPECT_NEAR(g_items[0].position.y, 20 + p, 1e-12) << "turned about the insertion point";
    EXPECT_DOUBLE_EQ(g_items[0].angle, kPi / 2);
    EXPECT_DOUBLE_EQ(GetToleranceFrameAngle(obj), kPi / 2);
    VERTEX at;
    ASSERT_TRUE(GetToleranceFrameInsertPoint(obj, &at));
    EXPECT_TRUE(SameDimPoint(at, DimPoint(10, 20)));
    CRectD box;
    obj.GetExtents(&box);
    // The single cell is 1.25 + 1.5 + 1.25 = 4.0 wide, and turned upwards it ends at y 24.
    EXPECT_NEAR(box.top, 20 + p + 1.5 + p, 1e-9) << "extents: the outline";
    DrawCtx ctx;
    ASSERT_TRUE(DrawToleranceFrame(obj, &ctx.dc));
    EXPECT_GT(ctx.Count("polyline"), 0);
}

// One leader segment with the direction and side expected for it. Angles run from 0 up to a full
// turn, so straight down is 3 pi / 2 and not -pi / 2.
struct SideCase
{
    VERTEX from, to;
    double endAngle;
    bool right;
};

class DimLeaderSide : public DimLeaderFrameTest, public ::testing::WithParamInterface<SideCase>
{
};

// Straight up or down counts as left; the text is right-aligned there, left-aligned on the
// right side, a gap away from the last vertex.
TEST_P(DimLeaderSide, EndAngleDecidesTheSide)
{
    const SideCase& c = GetParam();
    Leader({c.from, c.to}, {"AB"});
    EXPECT_NEAR(GetLeaderEndAngle(obj), c.endAngle, 1e-12);
    ASSERT_TRUE(BuildLeaderGeometry(obj, nullptr));
    ASSERT_EQ(g_items.size(), 1u);
    EXPECT_EQ(g_items[0].alignment, c.right ? 10 : 12);
    // The gap points away from the leader: a last vertex at x 10 on the right side puts the text
    // at 10.5, and one at x -10 on the left side puts it at -10.5.
    EXPECT_NEAR(g_items[0].position.x, c.to.x + (c.right ? g : -g), 1e-12);
    EXPECT_NEAR(g_items[0].position.y, c.to.y, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, DimLeaderSide,
    ::testing::Values(SideCase{DimPoint(0, 0), DimPoint(0, 10), kPi / 2, false},
                      SideCase{DimPoint(0, 10), DimPoint(0, 0), 3 * kPi / 2, false},
                      SideCase{DimPoint(0, 0), DimPoint(10, 1), std::atan2(1.0, 10.0), true},
                      SideCase{DimPoint(0, 0), DimPoint(-10, 1), kPi - std::atan2(1.0, 10.0), false}));

TEST_F(DimLeaderFrameTest, AttachmentsOfThreeLines)
{
    const double d = 2.5;
    struct Row
    {
        short attachment;
        int alignment;
        double firstY; // of the first line's insertion, relative to the last vertex
    };
    // The three lines form a block 7.5 high. Attachment 2 centres it on the vertex, with the first
    // insertion at 3.75; attachments 3 and 4 start at 5.0, so that the third line's insertion is
    // level with the vertex.
    const Row rows[] = {{0, 7, 0.0}, {1, 10, 0.0}, {2, 7, 1.5 * d}, {3, 10, 2 * d}, {4, 13, 2 * d}};
    for (const Row& r : rows)
    {
        LeaderOptions o;
        // This leader runs to the right, so the right-hand attachment is the one that counts;
        // leaders that end leftwards use leftAttachment.
        o.rightAttachment = r.attachment;
        Leader({DimPoint(0, 0), DimPoint(10, 0)}, {"a", "bb", "ccc"}, o);
        ASSERT_TRUE(BuildLeaderGeometry(obj, nullptr));
        ASSERT_EQ(g_items.size(), 3u);
        EXPECT_EQ(g_items[0].alignment, r.alignment) << r.attachment;
        EXPECT_NEAR(g_items[0].position.y, r.firstY, 1e-12) << r.attachment;
        EXPECT_NEAR(g_items[2].position.y, r.firstY - 2 * d, 1e-12) << r.attachment;
    }
}

TEST_F(DimLeaderFrameTest, UnderlinedLastLineAndFlushLeft)
{
    LeaderOptions o;
    o.underlineLastLine = 1;
    Leader({DimPoint(0, 0), DimPoint(10, 0)}, {"AB"}, o);
    ASSERT_TRUE(BuildLeaderGeometry(obj, nullptr));
    ASSERT_EQ(g_items.size(), 1u);
    EXPECT_EQ(g_items[0].text, CString("%%uAB%%u"));

    o.underlineLastLine = 0;
    o.leftTextFlushLeft = 1;
    // "ABC" is 4.5 wide, so both lines start at -4.5 - 0.5 = -5.0. The narrower "A" is checked
    // because its own width would have given -2.0.
    Leader({DimPoint(10, 0), DimPoint(0, 0)}, {"A", "ABC"}, o);
    ASSERT_TRUE(BuildLeaderGeometry(obj, nullptr));
    ASSERT_EQ(g_items.size(), 2u);
    EXPECT_EQ(g_items[0].alignment, 10) << "left-aligned on the left side";
    EXPECT_NEAR(g_items[0].position.x, -4.5 - g, 1e-12) << "moved left by the widest line";
}

TEST_F(DimLeaderFrameTest, AnnotationFrame)
{
    LeaderOptions o;
    o.drawFrame = 1;
    o.leftAttachment = 1;
    Leader({DimPoint(10, 0), DimPoint(0, 0)}, {"AB"}, o);
    const CCadLeaderData& d = *GetLeaderData(obj);
    // Checked before any build, as the frame is part of the layout and not of the strokes.
    ASSERT_TRUE(d.annotationFrame);
    // Box of the right-aligned text "AB" (3 x 2.5) ending g left of the vertex, grown by g.
    const std::vector<VERTEX> pts = CurvePoints(d.annotationFrame.get());
    // The text covers x -3.5 to -0.5 and y -1.25 to 1.25; growing it by 0.5 gives -4 to 0 and
    // -1.75 to 1.75. The outline starts and ends at the leader's last vertex, the middle of the
    // right edge, which makes six points for four corners.
    const std::vector<VERTEX> want = {DimPoint(0, 0),        DimPoint(0, 1.75),  DimPoint(-4.0, 1.75),
                                      DimPoint(-4.0, -1.75), DimPoint(0, -1.75), DimPoint(0, 0)};
    ASSERT_EQ(pts.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
    {
        EXPECT_NEAR(pts[i].x, want[i].x, 1e-9) << i;
        EXPECT_NEAR(pts[i].y, want[i].y, 1e-9) << i;
    }
    ASSERT_TRUE(BuildLeaderGeometry(obj, nullptr));
    CRectD box;
    obj.GetExtents(&box);
    EXPECT_LE(box.left, -4.0 + 1e-9) << "the frame and the text are in the extents";

    // The same object held a frame a moment ago, so this also shows that a new layout drops the
    // old one even though drawFrame is still set.
    Leader({DimPoint(10, 0), DimPoint(0, 0)}, {"", ""}, o);
    EXPECT_FALSE(GetLeaderData(obj)->annotationFrame) << "only empty lines: no frame";
}

// A leader without its frame (as read back, or with its caches dropped) is laid out again
// when its extents are asked, so the annotation counts before anything draws it.
TEST_F(DimLeaderFrameTest, ExtentsLayOutALeaderWithoutItsFrame)
{
    LeaderOptions o;
    o.drawFrame = 1;
    o.leftAttachment = 1;
    Leader({DimPoint(10, 0), DimPoint(0, 0)}, {"AB"}, o);
    CCadLeaderData& d = *GetLeaderData(obj);
    // The frame, strokes, generated objects and curve are all dropped, so nothing is left from
    // which extents could be taken without a new layout.
    d.annotationFrame.reset();
    d.strokes->RemoveAll();
    d.generated->DeleteContents();
    obj.curve.reset();
    CRectD box;
    obj.GetExtents(&box);
    EXPECT_TRUE(d.annotationFrame) << "laid out again";
    // Taking the smaller and the larger of the two keeps the check free of which side of the box
    // holds which. The whole spans from the frame's edge at -4 to the first vertex at 10.
    EXPECT_NEAR(std::min(box.left, box.right), -4.0, 1e-9) << "the annotation is in the extents";
    EXPECT_NEAR(std::max(box.left, box.right), 10.0, 1e-9) << "and so is the path";
}

TEST_F(DimLeaderFrameTest, ToleranceAnnotationEndsOrStartsAtTheVertex)
{
    CToleranceCells c;
    c.symbol[0] = 'c';
    c.tolerance[0][0] = "0.2";
    for (bool right : {true, false})
    {
        CCadLeaderData& d = Leader({DimPoint(0, 0), DimPoint(right ? 10 : -10, 0)}, {}, {});
        // The cells are put in after Leader has laid the object out, so the cache must be made
        // invalid once more or the build could reuse a result without them. The leader owns its
        // copy, and each pass makes a new one.
        d.cells = std::make_unique<CToleranceCells>(c);
        obj.InvalidateCache();
        ASSERT_TRUE(BuildLeaderGeometry(obj, nullptr));
        ASSERT_EQ(d.generated->GetSize(), 1);
        CCadObject& frame = *d.generated->GetAt(0);
        VERTEX at;
        ASSERT_TRUE(GetToleranceFrameInsertPoint(frame, &at));
        double w[28], h[5];
        LayoutToleranceFrame(frame, w, h, FALSE);
        const double last = right ? 10 : -10;
        // A tolerance frame is inserted at its left end. On the right side that point is the
        // vertex itself; on the left side it lies w[0] further out, so that the right edge meets
        // the vertex. No text gap is added on either side.
        EXPECT_NEAR(right ? at.x : at.x + w[0], last, 1e-12)
            << (right ? "starts" : "ends") << " at the vertex";
    }
}

TEST_F(DimLeaderFrameTest, ArrowheadAtTheFirstVertex)
{
    Leader({DimPoint(0, 0), DimPoint(10, 0), DimPoint(10, 5)}, {});
    {
        DrawCtx ctx;
        ASSERT_TRUE(DrawLeader(obj, &ctx.dc));
        EXPECT_EQ(ctx.Count("polygon"), 1);
    }
    const CCadLeaderData& d = *GetLeaderData(obj);
    // The path has two segments, but the second carries on from the first and has another kind, so
    // Separators returns just one.
    const std::vector<LineSeg> lines = Separators(*d.strokes);
    ASSERT_EQ(lines.size(), 1u) << "one line, then the path continues";
    EXPECT_EQ(d.strokes->GetSize(), 2);
    // With a single vertex there is no direction for an arrowhead to take, yet drawing still
    // succeeds.
    Leader({DimPoint(0, 0)}, {});
    DrawCtx ctx;
    ASSERT_TRUE(DrawLeader(obj, &ctx.dc));
    EXPECT_EQ(ctx.Count("polygon"), 0) << "one vertex: no arrowhead";
}
} // namespace

namespace
{
// The two arrowhead settings differ on purpose: a polygon would show that the leader took the
// dimension's arrowhead, an ellipse that it took its own. GetArrowheads must agree with what was
// drawn.
TEST_F(DimLeaderFrameTest, DrawsAndReportsTheLeaderArrowheadOfItsStyle)
{
    // The first dimension arrowhead is a filled triangle; the leader's is a dot.
    style.arrow1 = 0;
    style.leaderArrow = 3;
    Leader({DimPoint(0, 0), DimPoint(10, 0)}, {});
    DrawCtx ctx;
    ASSERT_TRUE(DrawLeader(obj, &ctx.dc));
    EXPECT_EQ(ctx.Count("polygon"), 0);
    EXPECT_EQ(ctx.Count("ellipse"), 1);
    EXPECT_EQ(GetArrowheads(obj).style1, 3) << "the export writes what is drawn";
}

// Frames count as filled areas for hits, paths as lines. The symbol cell alone is more than its
// two pads, 2.5, wide, so (12, 20) lies in a frame that starts at x 10, while y 30 is well above
// its top edge at 22.125.
TEST_F(DimLeaderFrameTest, HitInsideFramesAndOnPaths)
{
    CToleranceCells c;
    c.symbol[0] = 'a';
    c.tolerance[0][0] = "0.1";
    Frame(c);
    EXPECT_TRUE(obj.HitTest(12, 20, 0.01, FALSE)) << "inside the outline";
    EXPECT_FALSE(obj.HitTest(12, 30, 0.01, FALSE));

    LeaderOptions o;
    Leader({DimPoint(10, 0), DimPoint(0, 0)}, {"AB"}, o);
    EXPECT_TRUE(obj.HitTest(5, 0, 0.01, FALSE)) << "on the path";
    EXPECT_TRUE(obj.HitTest(-2, 1, 0.01, FALSE)) << "inside the annotation frame";
    EXPECT_FALSE(obj.HitTest(-2, 5, 0.01, FALSE));
}
} // namespace
