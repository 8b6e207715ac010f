// The DXF plot through the recording sink: the view mapping, linetype strokes, chord counts,
// text fonts and placement, pens, colours, block placement, culling and hostile stores.
#include "dxf/DxfPlot.h"
#include "dxf/DxfCurves.h"
#include "dxf/DxfDrawingWrapper.h"

#include "RecordingSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace
{

constexpr double kPi = 3.14159265358979323846;

// Test drawing with two layers of colour 7, "0" and the frozen one, and "0" current. Tests add
// entities through d, then Plot draws them into a new recording sink. Pixels per drawing unit are
// scale times zoom, and the viewport is 1000 pixels high with its origin at the bottom, so the
// point (1, 1) at 10 pixels per unit lands on pixel (10, 990).
struct PlotStore
{
    CDxfDrawing d;
    // Layer ids for tests that fill a DXF_ENTITY by hand; dashed stays 0 until Dashed is called.
    int32_t layer = 0, frozen = 0, dashed = 0;
    PlotStore(double scale = 1, double zoom = 1, int32_t black = 0)
    {
        d.Create();
        DXF_LAYER l{};
        std::strcpy(l.name, "0");
        l.color = 7;
        l.on = 1;
        layer = d.AddLayer(l);
        // The record is reused, so colour and the on flag carry over. The second layer is switched
        // on and differs just in name and flags, which means that what hides its entities is the
        // freeze flag.
        std::strcpy(l.name, "Frozen");
        l.flags = 1;
        frozen = d.AddLayer(l);
        d.SetLayer("0");
        View(scale, zoom, black);
    }
    // Replaces the whole view. Fields not set here, such as monochrome and the origin, go back to
    // 0, so a test that wants to change one field reads the view back with GetView first.
    void View(double scale, double zoom, int32_t black = 0, int32_t lineweights = 0)
    {
        DXF_VIEW v{};
        v.left = 0;
        v.top = 0;
        v.right = 1000;
        v.bottom = 1000;
        v.scale = scale;
        v.zoom = zoom;
        // The clip window is in drawing units and wide enough that ordinary test entities are not
        // culled. Tests of culling narrow it afterwards.
        v.clipLeft = -1e9;
        v.clipBottom = -1e9;
        v.clipRight = 1e9;
        v.clipTop = 1e9;
        v.blackBackground = black;
        v.unitFactor = 1;
        v.showLineweights = lineweights;
        d.SetView(v);
    }
    // A positive element is a stroke and a negative one a gap, while length adds both as positive
    // numbers: 0.75 and 0.5 give the elements 0.75 and -0.5 and the length 1.25. This adds the
    // linetype to the table; entities take it up after SetLinetype("DASHED").
    int32_t Dashed(double dash, double gap)
    {
        DXF_LTYPE t{};
        std::strcpy(t.name, "DASHED");
        t.count = 2;
        t.elements[0] = dash;
        t.elements[1] = -gap;
        t.length = dash + gap;
        return dashed = d.AddLinetype(t);
    }
    // Each call starts with an empty sink, so its counts belong to this one draw. The check is an
    // EXPECT because ASSERT returns without a value and would not compile in a function that
    // returns the sink.
    CRecordingSink Plot()
    {
        CRecordingSink sink;
        EXPECT_TRUE(d.Draw(&sink));
        return sink;
    }
};

// Keeps the order of drawing, so index 0 is the first primitive of that kind. The result holds
// copies, which lets callers pass a temporary sink, as in Of(s.Plot(), "text"), and still use the
// result after the sink is gone.
std::vector<RecordedPrimitive> Of(const CRecordingSink& s, const std::string& kind)
{
    std::vector<RecordedPrimitive> out;
    for (const auto& p : s.primitives)
        if (p.kind == kind)
            out.push_back(p);
    return out;
}

// Segments drawn: the pieces of every polyline.
int Segments(const CRecordingSink& s)
{
    // A polyline of k points has k - 1 pieces, so a circle closed with 9 points counts as 8
    // chords. The size is cast to int before the subtraction, to keep it signed.
    int n = 0;
    for (const auto& p : Of(s, "polyline"))
        n += int(p.points.size()) - 1;
    return n;
}

// Asks the plot for a pixel without drawing anything. At 2 x 1.5 = 3 pixels per unit, x is 10 + 10
// x 3 = 40 and y is 400 - 20 x 3 = 340, since y grows upwards in the drawing and downwards on the
// device.
TEST(DxfPlot, ViewMapsDrawingPointsToPixels)
{
    CDxfDrawing d;
    ASSERT_TRUE(d.Create());
    DXF_VIEW v{};
    v.left = 10;
    v.bottom = 400;
    v.scale = 2;
    v.zoom = 1.5;
    ASSERT_TRUE(d.SetView(v));
    CRecordingSink sink;
    CDxfPlot plot(d.GetHandle(), &sink);
    const CDrawPoint p = plot.Pixel(10, 20, DxfPlacement{});
    EXPECT_EQ(p.x, 40);
    EXPECT_EQ(p.y, 340);

    // The reset drops left and the scale of the first half, which would shift the numbers below.
    v = DXF_VIEW{};
    v.right = 800;
    v.bottom = 600;
    v.originX = 100;
    v.originY = 50;
    v.scale = 1;
    v.zoom = 2;
    v.valid = 0; // the store's flag is kept
    ASSERT_TRUE(d.SetView(v));
    DXF_VIEW back{};
    ASSERT_TRUE(d.GetView(&back));
    // SetView works out the far corner itself: 100 + 800 / 2 = 500 to the right and 50 + 600 / 2 =
    // 350 at the top.
    EXPECT_DOUBLE_EQ(back.rightX, 500);
    EXPECT_DOUBLE_EQ(back.topY, 350);
    EXPECT_EQ(back.valid, 1);
}

TEST(DxfPlot, DashesAppearFromAPeriodOfFivePixels)
{
    struct Case
    {
        double pixelsPerUnit;
        bool dashed;
    };
    // A pattern of 1 unit: 4.9 and 5 pixels.
    for (const Case c : {Case{4.9, false}, Case{5.0, true}})
    {
        // With zoom 1 and a pattern one unit long, pixels per unit is also the period in pixels.
        PlotStore s(c.pixelsPerUnit, 1);
        s.Dashed(0.5, 0.5);
        s.d.SetLinetype("DASHED");
        s.d.AddLine(0, 0, 10, 0);
        const CRecordingSink sink = s.Plot();
        // Ten units hold ten periods with one stroke each, hence ten polylines. Below the limit
        // the same line comes out as one unbroken stroke.
        EXPECT_EQ(Of(sink, "polyline").size(), c.dashed ? 10u : 1u) << c.pixelsPerUnit;
    }
}

TEST(DxfPlot, DashesCarryOnAcrossCornersAndSkipTinySegments)
{
    PlotStore s(10, 1);
    s.Dashed(0.75, 0.5);
    s.d.SetLinetype("DASHED");
    // 1 unit, then 1 unit up: the second dash begins at 1.25 along, 0.25 up the second leg.
    const DXF_VERTEX v[4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0.0005, 0, 0}, {1, 1, 0, 0}};
    // The third vertex is 0.0005 units above the second, which is 0.005 pixels here. It must
    // neither restart the pattern nor shift the next dash noticeably.
    s.d.AddPolyline(v, 4, 0, 0);
    const CRecordingSink sink = s.Plot();
    const auto runs = Of(sink, "polyline");
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs[0].points.front().x, 0);
    // The first dash ends at 0.75 units, 7.5 pixels, cut to 7. The gap then runs from 0.75 to 1.25
    // and so passes round the corner at 1.
    EXPECT_EQ(runs[0].points.back().x, 7);
    EXPECT_EQ(runs[1].points.front().x, 10);
    EXPECT_EQ(runs[1].points.front().y, 1000 - 2) << "0.25 up, truncated at 10 px per unit";
}

TEST(DxfPlot, ChordsFollowThePixelsOfTheCurve)
{
    struct Case
    {
        double pixelsPerUnit;
        int chords;
    };
    // The radius is 1 unit, so the outlines measure about 6.3, 628 and 62.8 pixels. The last gives
    // 13 chords, near 5 pixels a chord. The small circle still gets 8, and the large one stops at
    // 100, where 5 pixels a chord would ask for 126.
    for (const Case c : {Case{1, 8}, Case{100, 100}, Case{10, 13}})
    {
        PlotStore s(c.pixelsPerUnit, 1);
        s.d.AddCircle(5, 5, 1);
        EXPECT_EQ(Segments(s.Plot()), c.chords) << c.pixelsPerUnit;
    }
}

TEST(DxfPlot, EllipticalArcRunsCounterClockwiseThroughZero)
{
    PlotStore s(100, 1);
    DXF_ENTITY e{};
    e.kind = DXF_ELLIPSE;
    e.layerId = s.layer;
    e.color = 1;
    e.ltscale = 1;
    // Centre (5, 5), half axes 2 and 1, from parameter 5.5 to 0.5. The end is smaller than the
    // start, so the arc has to pass through 0, where x is 7 units or 700 pixels. Taken the other
    // way round it would reach no further than 5 + 2 cos 0.5, about 675 pixels, and miss the bound
    // of 698.
    DXF_ELLIPSE_DATA el{{5, 5, 0}, {2, 0, 0}, 0.5, 5.5, 0.5};
    s.d.AddEntity(0, e, &el);
    const auto runs = Of(s.Plot(), "polyline");
    ASSERT_EQ(runs.size(), 1u);
    int rightmost = -1;
    for (const auto& p : runs[0].points)
        rightmost = std::max(rightmost, p.x);
    EXPECT_GE(rightmost, 698) << "through parameter 0, on the major axis";
    EXPECT_GT(runs[0].points.front().y, 500) << "starts below the centre (5.5 rad)";
    EXPECT_LT(runs[0].points.back().y, 500) << "ends above it (0.5 rad)";
}

// A TEXT record on layer 0.
int32_t AddText(CDxfDrawing& d, int32_t block, double height, double rotation, double width,
                uint16_t align = 0)
{
    // Block 0 is the main list. The function always leaves the main list current, whatever was
    // current before the call.
    if (block)
        d.SetCurrentBlock(block);
    // The insertion point is (10, 10) and the alignment point (20, 10), so a test can tell from x
    // which of the two was used.
    const int32_t id = d.AddText("Ab", 10, 10, 20, 10, height, align, rotation, width);
    d.SetCurrentBlock(0);
    return id;
}

TEST(DxfPlot, TextFontsFollowHeightZoomRotationAndWidth)
{
    struct Case
    {
        double zoom, height, rotation, width;
        int fontHeight, fontWidth;
    };
    // A negative lfHeight is the Windows way of giving the character height instead of the cell
    // height. The product is cut, not rounded: 7.5 becomes 7. A width factor of 0 leaves lfWidth
    // at 0, so the font keeps its own proportions.
    const Case cases[] = {
        {2, 2.5, 0, 0, -7, 0}, // 1.5 x 2.5 x 2 = 7.5
        {2, 4, 0, 0.8, -12, 4},
    };
    for (const Case& c : cases)
    {
        PlotStore s(1, c.zoom);
        AddText(s.d, 0, c.height, c.rotation, c.width);
        const auto texts = Of(s.Plot(), "text");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].font.lfHeight, c.fontHeight);
        EXPECT_EQ(texts[0].font.lfWidth, c.fontWidth);
        EXPECT_STREQ(texts[0].font.lfFaceName, "Times New Roman");
        EXPECT_EQ(texts[0].font.lfQuality, 3) << "not antialiased";
    }
    // 1.5 x 2.5 x 0.5 is 1.875, which is cut to 1.
    PlotStore small(1, 0.5);
    AddText(small.d, 0, 2.5, 0, 0);
    EXPECT_EQ(small.Plot().Count("text"), 0) << "a font of 1 pixel is not drawn";

    // Rotation 30 in an INSERT rotated by 15.
    PlotStore s(1, 2);
    DXF_BLOCK b{};
    std::strcpy(b.name, "T");
    const int32_t block = s.d.AddBlock(b);
    AddText(s.d, block, 2.5, 30, 0);
    s.d.AddInsert(block, 0, 0, 1, 1, 15);
    const auto texts = Of(s.Plot(), "text");
    ASSERT_EQ(texts.size(), 1u);
    // lfEscapement counts tenths of a degree, and the rotations of text and insert add up: (30 +
    // 15) x 10.
    EXPECT_EQ(texts[0].font.lfEscapement, 450);
}

// At 4 pixels per unit the alignment point is at pixel (80, 960) and the insertion point at (40,
// 960). The align value 258 is 0x102, with the vertical choice in the high byte and the horizontal
// one in the low byte.
TEST(DxfPlot, TextAlignmentPicksItsReferencePoint)
{
    PlotStore s(1, 4);
    AddText(s.d, 0, 2.5, 0, 0, 258); // right, bottom at the alignment point (20, 10)
    AddText(s.d, 0, 2.5, 0, 0, 0);   // left at the insertion point (10, 10), 0.2 of its height lower
    const auto texts = Of(s.Plot(), "text");
    ASSERT_EQ(texts.size(), 2u);
    // The sink draws from the top-left corner of the text; map it back to the device.
    const QPointF right = texts[0].transform.map(QPointF(texts[0].points[0].x, texts[0].points[0].y));
    const QPointF left = texts[1].transform.map(QPointF(texts[1].points[0].x, texts[1].points[0].y));
    EXPECT_LT(right.x(), 80) << "ends at the alignment point";
    EXPECT_GT(right.x(), 60);
    EXPECT_LT(right.y(), 960) << "bottom on the alignment pixel";
    EXPECT_EQ(left.x(), 40) << "begins at the insertion point";
    // The font is 1.5 x 2.5 x 4 = 15 pixels high, so a fifth is 3; the two bounds leave a pixel
    // each way for rounding.
    const int drop = int(left.y() - right.y());
    EXPECT_GE(drop, 2) << "a fifth of the text's height lower";
    EXPECT_LE(drop, 4);
}

TEST(DxfPlot, PensFollowLineweightAndColour)
{
    struct Case
    {
        int16_t color;
        int32_t black, monochrome, lineweights;
        COLORREF rgb;
        int width;
    };
    const Case cases[] = {
        {7, 0, 0, 1, RGB(0, 0, 0), 2},       // white on white is drawn black; 0.5 mm at 4 px/mm
        {7, 1, 0, 0, RGB(255, 255, 255), 0}, // on black white; lineweights off: 0
        {1, 0, 1, 0, RGB(0, 0, 0), 0},       // monochrome red is black
        {1, 0, 0, 0, RGB(255, 0, 0), 0},
    };
    for (const Case& c : cases)
    {
        PlotStore s(2, 2);
        // Reading the view back keeps the scale, zoom and clip window that the fixture set; just
        // the three switches of the case change.
        DXF_VIEW v{};
        s.d.GetView(&v);
        v.blackBackground = c.black;
        v.monochrome = c.monochrome;
        v.showLineweights = c.lineweights;
        s.d.SetView(v);
        s.d.SetColor(c.color);
        // Lineweights count hundredths of a millimetre, so 50 is 0.5 mm, which at 2 x 2 pixels per
        // unit gives the width 2 of the first case.
        s.d.SetLineweight(50);
        s.d.AddLine(0, 0, 10, 0);
        s.d.AddCircle(5, 5, 1);
        const CRecordingSink sink = s.Plot();
        const auto runs = Of(sink, "polyline");
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].penColor, c.rgb) << c.color;
        EXPECT_EQ(runs[0].penWidth, c.width) << c.color;
        EXPECT_EQ(sink.penChanges, 1) << "two entities alike share one pen";
    }
}

TEST(DxfPlot, HiddenEntitiesAreNotDrawn)
{
    PlotStore s;
    s.d.SetLayer("Frozen");
    s.d.AddLine(0, 0, 10, 0);
    s.d.SetLayer("0");
    // Filled by hand to set paperSpace. The layer is the visible "0", so the flag alone has to
    // hide this line.
    DXF_ENTITY e{};
    e.kind = DXF_LINE;
    e.layerId = s.layer;
    e.color = 1;
    e.paperSpace = 1;
    DXF_LINE_DATA l{{0, 0, 0}, {1, 1, 0}};
    s.d.AddEntity(0, e, &l);
    EXPECT_EQ(s.Plot().Count("polyline"), 0);
}

// A SOLID lists its corners crosswise, so joining them as given would draw a bow tie. Swapping the
// last two gives the square (0, 0), (1, 0), (1, 1), (0, 1).
TEST(DxfPlot, SolidIsFilledInTheOrderOneTwoFourThree)
{
    PlotStore s(10, 1);
    const DXF_POINT3 c[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    s.d.SetColor(3);
    s.d.AddSolid(c);
    const auto polys = Of(s.Plot(), "polygon");
    ASSERT_EQ(polys.size(), 1u);
    const std::vector<std::pair<int, int>> want = {{0, 1000}, {10, 1000}, {10, 990}, {0, 990}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(polys[0].points[i].x, want[i].first);
        EXPECT_EQ(polys[0].points[i].y, want[i].second);
    }
    EXPECT_EQ(polys[0].brush, RGB(0, 255, 0));
}

// The tip is at the leader's first vertex, (0, 0), and the size 2.5 makes the sides 250 pixels
// long. Turned by 10 degrees, the back corners lie 246 pixels along and 43 pixels to each side, at
// y 1043 and 957.
TEST(DxfPlot, LeaderArrowheadTurnsTenDegreesEachSide)
{
    PlotStore s(100, 1);
    DXF_ENTITY e{};
    e.kind = DXF_LEADER;
    e.layerId = s.layer;
    e.color = 256;
    e.ltscale = 1;
    DXF_VERTEX v[2] = {{8, 0, 0, 0}, {0, 0, 0, 0}}; // the store's order: first vertex last
    DXF_LEADER_DATA ld{v, 2, 2.5, 0};
    s.d.AddEntity(0, e, &ld);
    const auto polys = Of(s.Plot(), "polygon");
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].points[0].x, 0);
    EXPECT_EQ(polys[0].points[1].x, int(std::trunc(250 * std::cos(10 * kPi / 180))));
    EXPECT_EQ(polys[0].points[1].y, 1000 + int(std::trunc(250 * std::sin(10 * kPi / 180))));
    EXPECT_EQ(polys[0].points[2].y, 1000 - int(std::trunc(250 * std::sin(10 * kPi / 180))));
}

TEST(DxfPlot, InsertsPlaceTheirBlocks)
{
    struct Case
    {
        double baseX, baseY, scale, rotation;
        double px, py; // a block point
        double wantX, wantY;
    };
    // The block's base is taken off first, then come scale, rotation and the insertion point (10,
    // 10). In the third case (2, 0) - (1, 0) = (1, 0), turned by 90 degrees to (0, 1), ends at
    // (10, 11).
    const Case cases[] = {
        {1, 1, 2, 0, 1, 1, 10, 10},
        {1, 1, 2, 0, 2, 1, 12, 10},
        {1, 0, 1, 90, 2, 0, 10, 11},
    };
    for (const Case& c : cases)
    {
        PlotStore s(10, 1);
        DXF_BLOCK b{};
        std::strcpy(b.name, "B");
        b.base[0] = c.baseX;
        b.base[1] = c.baseY;
        const int32_t block = s.d.AddBlock(b);
        s.d.SetCurrentBlock(block);
        s.d.AddPoint(c.px, c.py);
        // Without the return to the main list the insert would be added to its own block.
        s.d.SetCurrentBlock(0);
        s.d.AddInsert(block, 10, 10, c.scale, c.scale, c.rotation);
        // A clip window just around the point: the insert's box must hold it.
        DXF_VIEW v{};
        s.d.GetView(&v);
        v.clipLeft = c.wantX - 0.1;
        v.clipRight = c.wantX + 0.1;
        v.clipBottom = c.wantY - 0.1;
        v.clipTop = c.wantY + 0.1;
        s.d.SetView(v);
        const auto pixels = Of(s.Plot(), "pixel");
        ASSERT_EQ(pixels.size(), 1u) << c.rotation;
        EXPECT_EQ(pixels[0].points[0].x, int(std::lround(c.wantX * 10)));
        EXPECT_EQ(pixels[0].points[0].y, 1000 - int(std::lround(c.wantY * 10)));
    }
}

// The insert is tested as a whole: its box runs from 0 to 250 and reaches the window that begins
// at 100. Its members are then drawn untested, even the one from 0 to 50, while the same line in
// the main list is skipped.
TEST(DxfPlot, CullingSkipsTheMainListOnly)
{
    PlotStore s(1, 1);
    DXF_VIEW v{};
    s.d.GetView(&v);
    v.clipLeft = 100;
    s.d.SetView(v);
    s.d.AddLine(0, 0, 50, 0); // wholly left of the clip window
    DXF_BLOCK b{};
    std::strcpy(b.name, "B");
    const int32_t block = s.d.AddBlock(b);
    s.d.SetCurrentBlock(block);
    s.d.AddLine(0, 0, 50, 0);
    s.d.AddLine(200, 0, 250, 0);
    s.d.SetCurrentBlock(0);
    s.d.AddInsert(block, 0, 0, 1, 1, 0);
    EXPECT_EQ(s.Plot().Count("polyline"), 2) << "both lines of the block, not the main list's";
}

// A inserts itself and B, and B inserts A again. An insert of a block that is still being drawn is
// passed over, which ends the recursion at the first repeat.
TEST(DxfPlot, SelfInsertingBlocksAreDrawnOnce)
{
    PlotStore s;
    DXF_BLOCK b{};
    std::strcpy(b.name, "A");
    const int32_t a = s.d.AddBlock(b);
    std::strcpy(b.name, "B");
    // Both blocks exist before either is filled, because A's contents need B's id.
    const int32_t bb = s.d.AddBlock(b);
    s.d.SetCurrentBlock(a);
    s.d.AddLine(0, 0, 10, 0);
    s.d.AddInsert(a, 1, 1, 1, 1, 0);
    s.d.AddInsert(bb, 1, 1, 1, 1, 0);
    s.d.SetCurrentBlock(bb);
    s.d.AddLine(0, 0, 0, 10);
    s.d.AddInsert(a, 2, 2, 1, 1, 0);
    s.d.SetCurrentBlock(0);
    s.d.AddInsert(a, 0, 0, 1, 1, 0);
    EXPECT_EQ(s.Plot().Count("polyline"), 2) << "A's line and B's line, each once";
}

TEST(DxfPlot, StopHookEndsAfterTheCurrentEntity)
{
    PlotStore s;
    for (int i = 0; i < 10; ++i)
        s.d.AddLine(0, i, 10, i);
    int asked = 0;
    // The hook is asked once per entity, after it was drawn, so true on the third call leaves
    // three lines. Plot also checks that a stopped draw still returns true.
    s.d.SetStopHook([&] { return ++asked == 3; });
    EXPECT_EQ(s.Plot().Count("polyline"), 3);
}

// The name is a star and the given prefix, followed by the first free number from 1 if the bare
// name is taken.
TEST(DxfPlot, UniqueBlockNameSkipsTheNamesInUse)
{
    CDxfDrawing d;
    d.Create();
    EXPECT_EQ(std::string(d.UniqueBlockName("B").GetString()), "*B");
    for (const char* name : {"*B", "*B1"})
    {
        DXF_BLOCK b{};
        std::strcpy(b.name, name);
        d.AddBlock(b);
    }
    EXPECT_EQ(std::string(d.UniqueBlockName("B").GetString()), "*B2");
}

TEST(DxfPlot, HostileStoresPlotWhatTheyCan)
{
    PlotStore s(1, 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The period is 0.002 units. At zoom 5000 that is 10 pixels, above the limit of 5, so dashing
    // is really on for the huge lines below.
    s.Dashed(0.001, 0.001);
    DXF_VIEW v{};
    s.d.GetView(&v);
    v.zoom = 5000; // the dash period is 10 px
    s.d.SetView(v);
    s.d.SetLinetype("DASHED");
    s.d.AddLine(nan, 0, 1e308, 1e308);
    // The length, 2e308, overflows a double to infinity, so the number of dashes cannot come from
    // a plain division.
    s.d.AddLine(-1e308, 0, 1e308, 0);
    s.d.AddCircle(0, 0, nan);
    s.d.AddArc(0, 0, 1e308, 0, 1e300);
    s.d.AddText("big", 0, 0, 0, 0, 1e300, 0, 0, 0);
    s.d.AddText("nan", nan, nan, nan, nan, nan, 0, nan, nan);
    s.d.SetLinetype(nullptr);
    std::vector<DXF_VERTEX> many(1'000'000);
    // A grid of 1000 by 1000 vertices, 0.1 units or 500 pixels wide, in which one vertex in three
    // has a bulge and starts an arc.
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = {double(i % 1000) * 1e-4, double(i / 1000) * 1e-4, 0, i % 3 ? 0.0 : 0.5};
    s.d.AddPolyline(many.data(), int32_t(many.size()), 1, 0);
    DXF_BLOCK b{};
    std::strcpy(b.name, "Z");
    const int32_t z = s.d.AddBlock(b);
    s.d.SetCurrentBlock(z);
    s.d.AddLine(0, 0, 1, 1);
    // The block inserts itself at scale 0, which joins endless recursion with a placement that
    // cannot be inverted.
    s.d.AddInsert(z, 0, 0, 0, 0, 0);
    s.d.SetCurrentBlock(0);
    s.d.AddInsert(z, 0, 0, 0, 0, nan);
    s.d.AddInsertByName("missing", 0, 0, 1, 1, 0);
    CRecordingSink sink;
    EXPECT_TRUE(s.d.Draw(&sink));
    EXPECT_GT(sink.Count("polyline"), 0);
}

// The fitted spline: through every fit point; unevenly spaced points on a line stay on it
// (the tangents solve the continuity system, they do not overshoot).
TEST(DxfPlot, SplineRunsThroughItsFitPoints)
{
    struct Case
    {
        std::vector<DXF_POINT3> fit; // file order
        bool straight;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {10, 0, 0}, {10.5, 0, 0}, {40, 0, 0}}, true},
        {{{-150, -87, 0}, {275, 159, 0}, {442, 433, 0}, {323, 147, 0}, {181, -459, 0}, {235, 422, 0}}, false},
    };
    for (const Case& c : cases)
    {
        // The store keeps the last point first, so the file order is reversed here; the curve is
        // expected to come out in file order again.
        std::vector<DXF_POINT3> stored(c.fit.rbegin(), c.fit.rend());
        DXF_SPLINE_DATA d{};
        d.fit = stored.data();
        d.fitCount = int32_t(stored.size());
        std::vector<DxfPoint2> pts;
        DxfSplinePoints(d, [&](double x, double y) { pts.push_back({x, y}); });
        // The start point and then ten points for each gap between fit points: 6 fit points give 1
        // + 10 x 5 = 51. The i-th fit point is therefore at index 10 i, which the loop further
        // down relies on.
        ASSERT_EQ(pts.size(), 1 + 10 * (c.fit.size() - 1));
        double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
        for (const auto& p : pts)
        {
            if (c.straight)
            {
                EXPECT_NEAR(p.y, 0, 1e-9);
                // maxX still holds the maximum of the earlier points here, since it is updated
                // after this check.
                EXPECT_GE(p.x, maxX - 1e-9) << "runs forward along the line";
            }
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        for (size_t i = 0; i < c.fit.size(); ++i)
        {
            EXPECT_NEAR(pts[10 * i].x, c.fit[i].x, 1e-9);
            EXPECT_NEAR(pts[10 * i].y, c.fit[i].y, 1e-9);
        }
        // No overshoot far beyond the points' own box.
        EXPECT_GT(minX, -400);
        EXPECT_LT(maxX, 700);
        EXPECT_GT(minY, -700);
        EXPECT_LT(maxY, 700);
    }
}

// Two blanks in a row enclose an empty word, which is kept, so joining the words with single
// blanks gives the text back.
TEST(DxfPlot, SplitWordsAtSingleBlanks)
{
    EXPECT_EQ(DxfSplitWords("one two  three"), (std::vector<std::string>{"one", "two", "", "three"}));
    EXPECT_EQ(DxfSplitWords("whole"), (std::vector<std::string>{"whole"}));
}

} // namespace
