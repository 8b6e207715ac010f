// Region fills, hatches and texts drawn through the recording sink, and the pixel pick of
// texts with the real fonts.
#include "CadTestSupport.h"
#include "RecordingSink.h"

#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/RegionTextDraw.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadRegionData.h"
#include "drawing/CadTextData.h"
#include "platform/gdi/PainterSink.h"
#include "styles/HatchPattern.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Each test block builds its own Ctx, so the primitive counts start from nothing. The constructor
// opens a drawing pass and the destructor closes it, which is why the tests can call Draw directly
// in between. The dc holds addresses of the neighbouring members, so a Ctx must stay where it was
// built. mapping is declared before sink because the sink takes its address.
struct Ctx
{
    CViewMapping mapping;
    CRecordingSink sink{&mapping};
    CCadColorTable colors;
    CCadLayers layers;
    CHatchTable hatches;
    CCadDC dc;
    explicit Ctx(double pxPerUnit = 10)
    {
        mapping.scaleX = pxPerUnit;
        // The negative y scale turns drawing units with y up into pixel rows with y down.
        mapping.scaleY = -pxPerUnit;
        mapping.originY = 100;
        dc.target = &sink;
        dc.mapping = &mapping;
        dc.colorTable = &colors;
        dc.hatches = &hatches;
        dc.BeginDraw();
        dc.layers = &layers;
    }
    ~Ctx() { dc.EndDraw(); }
    int Paths() const { return sink.Count("path"); }
};

// Builds a closed square by repeating its first corner as the last one. The optional hole takes
// the middle half of each side. The EXPECT checks do not stop the helper, so it returns a region
// even when setting the outline failed.
std::unique_ptr<CCadObject> SquareRegion(double x0, double y0, double s, bool withHole)
{
    auto r = std::make_unique<CCadObject>(1);
    CCadObject outline;
    MakePolyline(&outline, {{x0, y0}, {x0, y0 + s}, {x0 + s, y0 + s}, {x0 + s, y0}, {x0, y0}});
    EXPECT_TRUE(r->SetRegionFrom(outline, TRUE, FALSE, FALSE));
    if (withHole)
    {
        CCadObject hole;
        // For x0 = 0 and s = 8 the hole runs from 2 to 6, and for x0 = 1 and s = 5 from 2.25 to
        // 4.75.
        const double h = x0 + s / 4, k = y0 + s / 4;
        MakePolyline(&hole, {{h, k}, {h, k + s / 2}, {h + s / 2, k + s / 2}, {h + s / 2, k}, {h, k}});
        EXPECT_TRUE(r->AddRegionHole(hole, TRUE, FALSE, FALSE));
    }
    r->color = 1;
    r->lineweight = 0;
    r->linetype = -3;
    return r;
}

using RegionDrawTest = CadTest;

// The expected alphas follow 255 * (100 - transparency) / 100 with the fraction dropped: 50 gives
// 127.5 and so 127, and 99 gives 2.55 and so 2. At 100 no fill path may be emitted at all, not
// even one with alpha 0.
TEST_F(RegionDrawTest, TransparencyDecidesTheFillsAlpha)
{
    struct Case
    {
        int transparency;
        int paths;
        int alpha;
    } cases[] = {{0, 1, 255}, {50, 1, 127}, {99, 1, 2}, {100, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.transparency);
        Ctx ctx;
        auto r = SquareRegion(1, 1, 5, true);
        r->SetRegionTransparency(c.transparency);
        r->Draw(&ctx.dc);
        ASSERT_EQ(ctx.Paths(), c.paths);
        for (const RecordedPrimitive& p : ctx.sink.primitives)
            if (p.kind == "path")
            {
                EXPECT_EQ(p.alpha, c.alpha);
                // With the odd-even rule a point inside the hole is enclosed by two outlines and
                // counts as outside. The probe at 3.5 is the centre of the square 1 to 6. The
                // probe at 1.5 lies between the outer edge at 1 and the hole's edge at 2.25.
                EXPECT_EQ(p.path.fillRule(), Qt::OddEvenFill);
                // The hole is left out: its centre is not inside the filled path.
                EXPECT_FALSE(p.path.contains(QPointF(ctx.mapping.ToPixelX(3.5), ctx.mapping.ToPixelY(3.5))));
                EXPECT_TRUE(p.path.contains(QPointF(ctx.mapping.ToPixelX(1.5), ctx.mapping.ToPixelY(1.5))));
            }
        // This also holds for transparency 100: the fill disappears while the outlines are still
        // drawn.
        EXPECT_GE(ctx.sink.Count("polyline"), 2) << "outline and hole drawn";
    }
}

TEST_F(RegionDrawTest, SmallRegionsFillsOffAndOutlineSwitch)
{
    {
        Ctx ctx;
        ctx.dc.drawFills = 0;
        SquareRegion(1, 1, 5, false)->Draw(&ctx.dc);
        EXPECT_EQ(ctx.Paths(), 0);
    }
    {
        Ctx ctx;
        // The limit is a global that other tests share, so it is put back right after the draw and
        // before any expectation.
        const int saved = g_MinFillSize;
        // 50 x 50 is 2500 pixels, just under the limit of 2600, so the region counts as too small
        // to fill.
        g_MinFillSize = 2600; // the region covers 50 x 50 pixels
        SquareRegion(1, 1, 5, false)->Draw(&ctx.dc);
        g_MinFillSize = saved;
        EXPECT_EQ(ctx.Paths(), 0);
    }
    {
        Ctx ctx;
        auto r = SquareRegion(1, 1, 5, false);
        // The outline switch leaves the fill alone: one path remains and no polyline.
        r->GetRegionData()->outline = 0;
        r->Draw(&ctx.dc);
        EXPECT_EQ(ctx.Paths(), 1);
        EXPECT_EQ(ctx.sink.Count("polyline"), 0);
    }
}

TEST_F(RegionDrawTest, RubberBandDrawingShowsTheThirtyPixelGrid)
{
    Ctx ctx;
    // The XOR raster operation is what marks rubber-band drawing here. It is set on the sink
    // itself, after the constructor has already begun the pass, and the fill path must then give
    // way to the grid.
    ctx.sink.SetRasterOp(R2_XORPEN);
    SquareRegion(0, 0, 9, false)->Draw(&ctx.dc);
    EXPECT_EQ(ctx.Paths(), 0);
    // 90 pixels: lines at 0, 30, 60, 90 both ways, plus the outline.
    EXPECT_GE(ctx.sink.Count("polyline"), 8);
}

// A spacing of zero would never advance from one line to the next. At the substitute spacing of
// 0.1 a square one unit high takes 10 lines, and the range 9 to 11 leaves open whether lines on
// the two edges are counted.
TEST_F(RegionDrawTest, HatchSpacingZeroIsDrawnAtATenth)
{
    Ctx ctx(100);
    auto pattern = std::make_unique<CHatchPattern>();
    pattern->name = "lines";
    CHatchLine* line = pattern->lines.AddNew();
    line->spacing = 0;
    line->angle = 0;
    // After the move pattern is null, so the line family has to be filled in before. The index
    // AddOwned returns is how the region refers to the pattern.
    std::unique_ptr<CHatchPattern> owned = std::move(pattern);
    const int index = ctx.hatches.AddOwned(owned);
    auto r = SquareRegion(0, 0, 1, false);
    r->GetRegionData()->outline = 0;
    r->SetRegionHatch(static_cast<short>(index));
    r->Draw(&ctx.dc);
    const int lines = ctx.sink.Count("polyline");
    EXPECT_GE(lines, 9);
    EXPECT_LE(lines, 11);
    for (const RecordedPrimitive& p : ctx.sink.primitives)
        if (p.kind == "polyline")
        {
            ASSERT_EQ(p.world.size(), 2u);
            // One pixel is 0.01 units at 100 pixels per unit, so this allows a little over one
            // pixel of rounding, and the length check below two pixels.
            EXPECT_NEAR(p.world[0].second, p.world[1].second, 0.011) << "horizontal";
            EXPECT_NEAR(std::fabs(p.world[0].first - p.world[1].first), 1, 0.02) << "across the square";
        }
    ASSERT_NE(r->GetRegionData()->hatchStrokes, nullptr) << "kept for the next pass";
}

// The families ask for about 60 * 1000 = 60000 lines, more than the 50000 allowed at the end, so
// the limit must take effect across families and not just within one. The lower bound of 45000
// leaves room for a family that no longer fits to be left out.
TEST_F(RegionDrawTest, HatchFamiliesTogetherStopAtTheRegionsBudget)
{
    Ctx ctx(1);
    auto pattern = std::make_unique<CHatchPattern>();
    // Sixty families of a thousand lines each across the square.
    for (int i = 0; i < 60; ++i)
    {
        CHatchLine* line = pattern->lines.AddNew();
        // At 1 pixel per unit this is a tenth of a pixel, which makes the pattern far denser than
        // the screen can show. A square of side 100 then needs 100 / 0.1 = 1000 lines per family.
        line->spacing = 0.1;
        line->angle = i * 0.01;
    }
    std::unique_ptr<CHatchPattern> owned = std::move(pattern);
    const int index = ctx.hatches.AddOwned(owned);
    auto r = SquareRegion(0, 0, 100, false);
    r->GetRegionData()->outline = 0;
    r->SetRegionHatch(static_cast<short>(index));
    r->Draw(&ctx.dc);
    const int lines = ctx.sink.Count("polyline");
    EXPECT_GE(lines, 45000) << "the first families whole";
    EXPECT_LE(lines, 50000);
}

// Sorts every recorded stroke by its row. Rows through the hole must come as two pieces that end
// at its sides, and rows above or below it as one piece from 0 to 8.
TEST_F(RegionDrawTest, HatchLinesStopAtHoles)
{
    Ctx ctx(20);
    auto pattern = std::make_unique<CHatchPattern>();
    CHatchLine* line = pattern->lines.AddNew();
    line->spacing = 1;
    std::unique_ptr<CHatchPattern> owned = std::move(pattern);
    const int index = ctx.hatches.AddOwned(owned);
    auto r = SquareRegion(0, 0, 8, true); // hole 2..6
    r->GetRegionData()->outline = 0;
    r->SetRegionHatch(static_cast<short>(index));
    r->Draw(&ctx.dc);
    int left = 0, right = 0, whole = 0;
    for (const RecordedPrimitive& p : ctx.sink.primitives)
        if (p.kind == "polyline")
        {
            const double y = p.world[0].second;
            const double x0 = std::min(p.world[0].first, p.world[1].first);
            const double x1 = std::max(p.world[0].first, p.world[1].first);
            const double midX = (x0 + x1) / 2;
            // The bands stay 0.1 away from the edges at 0, 2, 6 and 8. A stroke running exactly
            // along an edge may go either way, so it falls in neither band and is not judged.
            if (y > 2.1 && y < 5.9)
            {
                EXPECT_FALSE(midX > 2.1 && midX < 5.9) << "a stroke across the hole at y " << y;
                // A piece must lie wholly on one side: the midpoint check alone would pass a long
                // stroke that starts at 0 and ends at 4.1, whose middle is 2.05.
                EXPECT_TRUE(x1 < 2.1 || x0 > 5.9) << "a stroke into the hole at y " << y;
                // The conditional picks the counter to increment. 4 is the middle of the hole, so
                // it separates the left pieces from the right ones.
                ++(midX < 4 ? left : right);
            }
            else if ((y > 0.1 && y < 1.9) || (y > 6.1 && y < 7.9))
            {
                EXPECT_NEAR(x0, 0, 1e-6) << "a row outside the hole runs from edge to edge";
                EXPECT_NEAR(x1, 8, 1e-6);
                ++whole;
            }
        }
    // One stroke a unit apart: the rows 3, 4 and 5 stop at the hole on both sides, rows 1 and
    // 7 at least cross the whole square.
    EXPECT_GE(left, 3);
    // Equal counts show that rows cut by the hole go on behind it and are not simply ended at its
    // first side.
    EXPECT_EQ(left, right);
    EXPECT_GE(whole, 2);
}

using TextDrawTest = CadTest;

// The tests below measure real glyph shapes, so they all use one font family, and their limits
// hold for its letter forms. The height is in drawing units: 1 at 10 pixels per unit gives text 10
// pixels high.
CTextStyle Liberation(float height)
{
    CTextStyle s;
    s.name = "Standard";
    s.fontName = "Liberation Sans";
    s.height = height;
    return s;
}

TEST_F(TextDrawTest, TextsAreFilledGlyphsAboveTheSmallestSize)
{
    VERTEX at;
    at.x = 1;
    at.y = 1;
    CCadObject t(1);
    t.color = 1;
    t.SetText("Hollam", at, 0, 0, 2, 1, Liberation(1));
    {
        Ctx ctx(10); // 10 pixels high
        t.Draw(&ctx.dc);
        // The six letters come as a single path. This has to be an ASSERT, because the next line
        // reads the last primitive and would fail on an empty list.
        ASSERT_EQ(ctx.Paths(), 1);
        const QRectF b = ctx.sink.primitives.back().path.boundingRect();
        EXPECT_NEAR(b.left(), ctx.mapping.ToPixelX(1), 2);
        // The stored width is in drawing units, so it is multiplied by the 10 pixels per unit of
        // this view before it is compared with the path's pixels.
        EXPECT_NEAR(b.width(), t.GetTextData()->width * 10, 2);
    }
    {
        Ctx ctx(2); // 2 pixels: below minTextPixels
        t.Draw(&ctx.dc);
        EXPECT_EQ(ctx.Paths(), 0);
    }
}

// Pieces of ink (8-connected) and enclosed pieces of paper (4-connected, not touching the
// border) of a picture: a letter that loses a stroke falls apart or loses its counter.
struct Topology
{
    int ink = 0;
    int holes = 0;
};

// Flood fills the picture piece by piece: each pixel not yet seen starts a new piece of ink or
// paper, and the stack spreads it to neighbours of the same kind. An "O" gives ink 1 and holes 1,
// a "B" ink 1 and holes 2. The paper around the letter reaches the border and is not counted, so
// the letter must not touch the picture's edges.
Topology TopologyOf(const QImage& img)
{
    const int w = img.width(), h = img.height();
    std::vector<int> seen(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    // For black text on white, a smoothed edge pixel counts as ink once somewhat more than a third
    // of it is covered, since 255 * 0.63 is about 160.
    auto inked = [&](int x, int y) { return qGray(img.pixel(x, y)) < 160; };
    Topology t;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0)
        {
            if (seen[static_cast<size_t>(y0 * w + x0)])
                continue;
            const bool ink = inked(x0, y0);
            bool border = false;
            std::vector<QPoint> stack{QPoint(x0, y0)};
            // Pixels are marked when they are pushed, not when they are popped, so none gets onto
            // the stack twice.
            seen[static_cast<size_t>(y0 * w + x0)] = 1;
            while (!stack.empty())
            {
                const QPoint p = stack.back();
                stack.pop_back();
                // One border pixel is enough to rule out the whole piece, so the flag is gathered
                // over all its pixels and read only once the stack is empty.
                border = border || p.x() == 0 || p.y() == 0 || p.x() == w - 1 || p.y() == h - 1;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                    {
                        // Ink spreads diagonally and paper does not. If paper did too, a counter
                        // enclosed by a thin slanted stroke would leak out between two ink pixels
                        // that touch only at their corners, and the hole would be lost.
                        if ((dx == 0 && dy == 0) || (!ink && dx != 0 && dy != 0))
                            continue;
                        const int x = p.x() + dx, y = p.y() + dy;
                        // The range checks must come first: they keep both the index into seen and
                        // the pixel read inside the picture.
                        if (x < 0 || y < 0 || x >= w || y >= h || seen[static_cast<size_t>(y * w + x)] ||
                            inked(x, y) != ink)
                            continue;
                        seen[static_cast<size_t>(y * w + x)] = 1;
                        stack.push_back(QPoint(x, y));
                    }
            }
            if (ink)
                ++t.ink;
            else if (!border)
                ++t.holes;
        }
    return t;
}

// Draws 12 characters at 23 sizes and checks the pieces of each picture. A broken stroke raises
// the ink count, and a closed or broken counter changes the number of holes.
TEST_F(TextDrawTest, SmallTextsKeepEveryStroke)
{
    // Letters and digits of dimension texts whole, with their counters (not 6 and 9, whose
    // tails come close enough to their bowls to close a gap at some sizes).
    struct Case
    {
        const char* text;
        int holes;
    };
    const Case cases[] = {{"2", 0}, {"H", 0}, {"O", 1}, {"L", 0}, {"E", 0}, {"S", 0},
                          {"3", 0}, {"0", 1}, {"A", 1}, {"5", 0}, {"B", 2}, {"8", 2}};
    for (int px = 8; px <= 30; ++px)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.text << " at " << px << " pixels");
            CCadObject t(1);
            t.color = 7;
            VERTEX at;
            at.x = 2;
            at.y = 2;
            t.SetText(c.text, at, 0, 0, 2, 3, Liberation(3));
            // At px / 3 pixels per unit the picture shows 9 x 9 units. A letter 3 units high
            // placed at (2, 2) keeps clear of the edges, which TopologyOf relies on.
            QImage image(3 * px, 3 * px, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                // The sink lives in this inner block so that it has finished with the image before
                // the pixels are read.
                CPainterSink sink(&image);
                CViewMapping m;
                m.scaleX = px / 3.0;
                m.scaleY = -px / 3.0;
                m.originY = 9;
                CCadColorTable colors;
                CCadDC dc;
                dc.target = &sink;
                dc.mapping = &m;
                dc.colorTable = &colors;
                // Colour 7 follows the background and becomes black on a light one. Without that
                // contrast to the white picture there would be no ink to find.
                dc.backgroundColor = RGB(255, 255, 255);
                dc.BeginDraw();
                t.Draw(&dc);
                dc.EndDraw();
            }
            const Topology got = TopologyOf(image);
            EXPECT_EQ(got.ink, 1) << "all its strokes";
            EXPECT_EQ(got.holes, c.holes) << "its counters open";
        }
}

// The %%u codes switch underlining on and off and take no room themselves, so both strings must
// have the same width.
TEST_F(TextDrawTest, UnderlinedLettersReachBelowTheBaseline)
{
    VERTEX at;
    CCadObject plain, underlined;
    plain.SetText("abc", at, 0, 0, 2, 10, Liberation(10));
    underlined.SetText("a%%ub%%uc", at, 0, 0, 2, 10, Liberation(10));
    EXPECT_NEAR(plain.GetTextData()->width, underlined.GetTextData()->width, 1e-9);
    const QRectF p = plain.BuildTextPath().boundingRect();
    const QRectF u = underlined.BuildTextPath().boundingRect();
    // QRectF calls the smallest y its top, which is the lowest point here because y points up.
    // "abc" has no descenders, so only the underline can reach this far down.
    EXPECT_LT(u.top(), p.top() - 0.2) << "the underline lies below the letters (y up)";
}

// Checks the ink test and the full hit test at the same points: being inside the text's box must
// not be enough for a hit.
TEST_F(TextDrawTest, PixelPickFindsInkAndMissesEmptyParts)
{
    VERTEX at;
    CCadObject t(1);
    t.SetText("I  I", at, 0, 0, 2, 10, Liberation(10));
    CRectD e;
    t.GetExtents(&e);
    // The first I's stem begins the glyphs; the middle of the string is blank.
    const double ink = t.BuildTextPath().boundingRect().left() + 0.3;
    // Halfway along the string lies in the spaces between the two letters.
    const double blank = e.left + t.GetTextData()->width * 0.5;
    EXPECT_TRUE(t.IsTextInkAt(ink, 4, 0.5));
    EXPECT_FALSE(t.IsTextInkAt(blank, 4, 0.2));
    EXPECT_TRUE(t.HitTest(ink, 4, 0.5, FALSE));
    EXPECT_FALSE(t.HitTest(blank, 4, 0.2, FALSE)) << "inside the box, no ink";
    // y = 40 is far above a text 10 units high, so this point misses the box as well.
    EXPECT_FALSE(t.HitTest(ink, 40, 0.5, FALSE));
}

TEST_F(TextDrawTest, PathTextDrawsAlongItsPath)
{
    CCadObject arc;
    arc.type = CAD_OBJ_ARC;
    arc.SetArc({0, 0}, 20, 0, 3.14159, 1);
    CCadObject t(1);
    t.SetPathText("ABCDEF", 3, 3, Liberation(3), arc);
    Ctx ctx(10);
    // At 10 pixels per unit the view begins at x = -30 and y = 30, so the upper half circle of
    // radius 20 lies wholly inside it.
    ctx.mapping.originX = -30;
    ctx.mapping.originY = 30;
    t.Draw(&ctx.dc);
    ASSERT_EQ(ctx.Paths(), 1);
    // The tolerance of 0.6 covers y from 19.9 to 21.1, across the path at radius 20. The second
    // probe, at y = 10, is halfway to the centre and far from any letter.
    EXPECT_TRUE(t.IsTextInkAt(0, 20.5, 0.6)) << "a letter near the top of the arc";
    EXPECT_FALSE(t.IsTextInkAt(0, 10, 0.6));
}

// A path text reads along its path: over the top of an arc drawn clockwise (left to right)
// it stands upright from left to right; on one drawn counter-clockwise it starts at the
// right end and its characters follow the path's direction, upside down.
TEST_F(TextDrawTest, PathTextReadsInTheDirectionOfItsPath)
{
    struct Case
    {
        double start;
        int direction;
        bool leftToRight;
    };
    // Both cases cover the same part of the arc from opposite ends: 0.2 is left out at each end,
    // and half the sweep from either start leads to a quarter turn, the top of the circle.
    for (const Case& c : {Case{3.14159 - 0.2, -1, true}, Case{0.2, 1, false}})
    {
        SCOPED_TRACE(c.direction);
        CCadObject arc;
        arc.type = CAD_OBJ_ARC;
        arc.SetArc({0, 0}, 20, c.start, 3.14159 - 0.4, c.direction);
        CCadObject t(1);
        t.SetPathText("ABCDE", 3, 3, Liberation(3), arc);
        const std::vector<CPathTextCharacter> chars = LayOutPathText(&t);
        // The checks below read the first, the last and the third character, so a wrong count has
        // to stop the test here.
        ASSERT_EQ(chars.size(), 5u);
        EXPECT_EQ(chars.front().character, QString("A"));
        EXPECT_EQ(chars.front().x < chars.back().x, c.leftToRight);
        // The middle letter sits at the top, turned by the path's direction there.
        EXPECT_NEAR(chars[2].x, 0, 0.5);
        // Comparing the cosine makes whole extra turns irrelevant: 1 means upright, and -1 means
        // turned by half a circle.
        EXPECT_NEAR(std::cos(chars[2].angle), c.leftToRight ? 1 : -1, 1e-3);
    }
}

// A selected path text shows its glyphs as the selection checker: pixels of the glyphs
// alternate between the background and the text's colour, by the parity of x + y.
TEST_F(TextDrawTest, SelectedPathTextShowsCheckeredGlyphs)
{
    CCadObject arc;
    arc.type = CAD_OBJ_ARC;
    arc.SetArc({0, 0}, 20, 0, 3.14159, 1);
    CCadObject t(1);
    t.SetPathText("ABCDEF", 6, 3, Liberation(6), arc);
    t.color = 1;
    // Draws the same text object in either state on a fresh image. The selection stays on the
    // object between calls, so it is set each time and not only for the selected picture.
    auto render = [&](bool selected)
    {
        QImage image(600, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        CPainterSink sink(&image);
        CViewMapping m;
        m.scaleX = 10;
        m.scaleY = -10;
        m.originX = -30;
        m.originY = 30;
        CCadColorTable colors;
        CCadDC dc;
        dc.target = &sink;
        dc.mapping = &m;
        dc.colorTable = &colors;
        dc.BeginDraw();
        t.Select(selected ? TRUE : FALSE, 1);
        t.DrawPathText(&dc);
        dc.EndDraw();
        return image;
    };
    const QImage plain = render(false);
    const QImage selected = render(true);
    // Only pixels of the exact text colour count as glyph. Smoothed edge pixels are mixed with
    // white and drop out, which leaves those the glyphs cover fully.
    const QRgb red = qRgb(255, 0, 0);
    int glyph[2] = {0, 0}, redAt[2] = {0, 0};
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) == red)
            {
                // Two pixels side by side always have different parities, (3, 4) odd and (4, 4)
                // even, which gives the checker.
                const int parity = (x + y) & 1;
                ++glyph[parity];
                redAt[parity] += selected.pixel(x, y) == red;
            }
    // Makes sure there are enough glyph pixels for the shares below to mean something.
    ASSERT_GT(glyph[0] + glyph[1], 400);
    // Out of 1000 even glyph pixels fewer than 100 may still be red, and out of 1000 odd ones more
    // than 900 must be.
    EXPECT_LT(redAt[0], glyph[0] / 10) << "even pixels take the background";
    EXPECT_GT(redAt[1], glyph[1] * 9 / 10) << "odd pixels keep the text's colour";
}
} // namespace
