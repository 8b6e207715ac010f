// Symbols of hatch patterns stamped into real images: symbol cells and symbols along the
// pattern lines, cut to the region and its holes; the region clip and the print area's
// rectangle under a turned view.
#include "CadTestSupport.h"
#include "RecordingSink.h"

#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/LineTypePath.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadRegionData.h"
#include "drawing/GVKCurves.h"
#include "platform/gdi/PainterSink.h"
#include "styles/HatchPattern.h"
#include "styles/LineType.h"
#include "styles/Symbol.h"
#include "styles/SymbolDrawing.h"

#include <QImage>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace
{
// A plus sign of arms 0.5 in colour 1 (the stamp's colour replaces it).
std::unique_ptr<CSymbol> Plus()
{
    auto s = std::make_unique<CSymbol>();
    s->name = "plus";
    CGVKCurves* c = GetSymbolContainer(*s);
    EXPECT_NE(c, nullptr);
    for (auto [x1, y1, x2, y2] : {std::array{-0.5, 0.0, 0.5, 0.0}, std::array{0.0, -0.5, 0.0, 0.5}})
    {
        CCadObject* o = c->AddNew();
        o->type = CAD_OBJ_LINE;
        o->SetLineSegment(x1, y1, x2, y2);
        o->color = 1;
        o->lineweight = 0;
    }
    c->RecalcExtents(FALSE);
    return s;
}

// The square 2..18 with the hole (5, 7)..(7, 9), hatched with pattern 0, no outline, origin (2, 4).
std::unique_ptr<CCadObject> Region()
{
    auto r = std::make_unique<CCadObject>(1);
    CCadObject outline, hole;
    MakePolyline(&outline, {{2, 2}, {2, 18}, {18, 18}, {18, 2}, {2, 2}});
    EXPECT_TRUE(r->SetRegionFrom(outline, TRUE, FALSE, FALSE));
    MakePolyline(&hole, {{5, 7}, {5, 9}, {7, 9}, {7, 7}, {5, 7}});
    EXPECT_TRUE(r->AddRegionHole(hole, TRUE, FALSE, FALSE));
    r->color = 5;
    r->linetype = -3;
    r->lineweight = 0;
    r->GetRegionData()->outline = 0;
    r->SetRegionHatch(0);
    EXPECT_TRUE(r->SetRegionHatchOrigin(VERTEX{2, 4, 1}, FALSE));
    return r;
}

// 10 pixels a unit; world (0, 20) at the top-left corner of a 200 x 200 image.
struct ImageCtx
{
    QImage image{200, 200, QImage::Format_RGB32};
    CViewMapping mapping;
    CCadColorTable colors;
    CCadLayers layers;
    CHatchTable hatches;
    CCadDC dc;
    std::unique_ptr<CPainterSink> sink;
    ImageCtx()
    {
        image.fill(Qt::white);
        sink = std::make_unique<CPainterSink>(&image);
        mapping.scaleX = 10;
        mapping.scaleY = -10;
        mapping.originY = 20;
        dc.target = sink.get();
        dc.mapping = &mapping;
        dc.colorTable = &colors;
        dc.hatches = &hatches;
    }
    void Draw(CCadObject* o)
    {
        dc.BeginDraw();
        dc.layers = &layers;
        o->Draw(&dc);
        dc.EndDraw();
        sink.reset();
    }
    // Any pixel of the colour within one pixel of the world point.
    bool ColourNear(double x, double y, COLORREF c) const
    {
        const int px = mapping.ToPixelX(x), py = mapping.ToPixelY(y);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (image.valid(px + dx, py + dy) &&
                    (image.pixel(px + dx, py + dy) & 0xFFFFFF) == (QColorFromRef(c).rgb() & 0xFFFFFF))
                    return true;
        return false;
    }
    int Count(COLORREF c) const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == (QColorFromRef(c).rgb() & 0xFFFFFF);
        return n;
    }
};

struct Probe
{
    double x, y;
    bool ink;
    const char* what;
};
} // namespace

using HatchSymbolTest = CadTest;

TEST_F(HatchSymbolTest, SymbolCellsAreStampedInsideTheRegionOnly)
{
    ImageCtx ctx;
    CHatchPattern pattern;
    pattern.name = "Cells";
    CHatchSymbol* cell = pattern.symbols.AddNew();
    cell->symbol = Plus();
    cell->spacing = 4;
    cell->rowSpacing = 4;
    cell->color = 3;
    ctx.hatches.Add(pattern);
    auto r = Region();
    ctx.Draw(r.get());
    const COLORREF green = ctx.colors.GetRGB(3);
    // Stamps at (2 + 4i, 4 + 4j): the plus at (2, 4) sits on the left edge.
    const Probe probes[] = {
        {6, 4, true, "a stamp's centre"},
        {6.3, 4, true, "its arm"},
        {6, 4.3, true, "its other arm"},
        {8, 6, false, "between stamps"},
        {6, 8, false, "a stamp's centre in the hole"},
        {2.3, 4, true, "the inner half of a stamp on the edge"},
        {1.7, 4, false, "the outer half, cut by the region"},
        {14, 16, true, "near the far corner"},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(ctx.ColourNear(p.x, p.y, green), p.ink) << p.what << " at " << p.x << ", " << p.y;
    EXPECT_EQ(ctx.Count(ctx.colors.GetRGB(1)), 0) << "the stamp takes the cell's colour, not the symbol's";
}

TEST_F(HatchSymbolTest, SymbolsAlongPatternLinesFollowTheLattice)
{
    struct Case
    {
        double lineAngle;
        double elementAngle;
        int align;
        Probe onArm;
        Probe offArm;
    } cases[] = {
        // Lines along x every 4 from y = 4, a plus every 5 from x = 2 (offset 0).
        {0, 0, 1, {7, 4.3, true, "the vertical arm at (7, 4)"}, {9, 4.3, false, "beside the line between"}},
        // Turned by 45 degrees, the arms leave the line's axes.
        {0, std::numbers::pi / 4, 1, {7.25, 4.25, true, "a turned arm"}, {7, 4.3, false, "no upright arm"}},
    };
    for (const Case& c : cases)
    {
        ImageCtx ctx;
        CHatchPattern pattern;
        pattern.name = "Stitches";
        CHatchLine* line = pattern.lines.AddNew();
        line->angle = c.lineAngle;
        line->spacing = 4;
        line->color = 3;
        line->lineType = std::make_unique<CLineType>("Stitch");
        auto element = std::make_unique<CLineTypeSymbol>();
        element->symbol = Plus();
        element->spacing = 5;
        element->angle = c.elementAngle;
        element->align = c.align;
        line->lineType->symbols.push_back(std::move(element));
        ctx.hatches.Add(pattern);
        auto r = Region();
        ctx.Draw(r.get());
        const COLORREF green = ctx.colors.GetRGB(3);
        EXPECT_TRUE(ctx.ColourNear(9, 4, green)) << "the pattern line itself";
        for (const Probe& p : {c.onArm, c.offArm})
            EXPECT_EQ(ctx.ColourNear(p.x, p.y, green), p.ink) << p.what;
        EXPECT_FALSE(ctx.ColourNear(6, 8, green)) << "nothing in the hole";
    }
}

TEST_F(HatchSymbolTest, PatternWithoutSymbolsStampsNothing)
{
    CViewMapping m;
    m.scaleX = 10;
    m.scaleY = -10;
    m.originY = 20;
    CRecordingSink sink(&m);
    CCadColorTable colors;
    CHatchTable hatches;
    CHatchPattern pattern;
    pattern.name = "Plain";
    pattern.lines.AddNew()->spacing = 4;
    CHatchSymbol* nameless = pattern.symbols.AddNew();
    nameless->symbol = Plus();
    nameless->symbol->name = "";
    hatches.Add(pattern);
    CCadDC dc;
    dc.target = &sink;
    dc.mapping = &m;
    dc.colorTable = &colors;
    dc.hatches = &hatches;
    dc.BeginDraw();
    auto r = Region();
    r->DrawRegionFill(&dc);
    dc.EndDraw();
    EXPECT_EQ(sink.Count("image"), 0) << "a cell whose symbol has no name is skipped";
    EXPECT_TRUE(sink.clips.empty()) << "plain lines need no clip";
}

// The region clip, and under printing the print area's rectangle: under a turned view it
// is taken through the inverse view transform, so that it lands on the same pixels.
TEST_F(HatchSymbolTest, ClipToRegionAddsThePrintAreaRectangle)
{
    struct Case
    {
        int rotated;
        double angle;
    } cases[] = {{0, 0.0}, {1, std::numbers::pi / 6}, {1, -std::numbers::pi / 2}};
    for (const Case& c : cases)
    {
        CViewMapping m;
        m.scaleX = 10;
        m.scaleY = -10;
        m.originY = 20;
        CRecordingSink sink(&m);
        CCadColorTable colors;
        CCadDC dc;
        dc.target = &sink;
        dc.mapping = &m;
        dc.colorTable = &colors;
        const CRect area(30, 40, 150, 120);
        dc.clipRect = &area;
        dc.viewRotated = c.rotated;
        dc.viewAngle = c.angle;
        dc.viewCenterX = 100;
        dc.viewCenterY = 100;
        dc.BeginDraw();
        auto r = Region();
        r->SetRegionHatch(-1);
        r->DrawRegionFill(&dc);
        dc.EndDraw();
        ASSERT_EQ(sink.clips.size(), 2u) << "the region, then the print area";
        const QPainterPath region = sink.clips[0].path;
        EXPECT_TRUE(region.contains(QPointF(m.ToPixelX(4), m.ToPixelY(4))));
        EXPECT_FALSE(region.contains(QPointF(m.ToPixelX(6), m.ToPixelY(8)))) << "the hole is left out";
        const auto& printed = sink.clips[1];
        const QRectF onDevice = printed.world.map(printed.path).boundingRect();
        EXPECT_NEAR(onDevice.left(), 30, 1e-6) << c.angle;
        EXPECT_NEAR(onDevice.top(), 40, 1e-6) << c.angle;
        EXPECT_NEAR(onDevice.right(), 150, 1e-6) << c.angle;
        EXPECT_NEAR(onDevice.bottom(), 120, 1e-6) << c.angle;
    }
}

// Printing through a print area: fills and stamps stay inside its rectangle.
TEST_F(HatchSymbolTest, FillsAndStampsStayInsideThePrintArea)
{
    ImageCtx ctx;
    CHatchPattern pattern;
    pattern.name = "Cells";
    pattern.solidFill = 1;
    pattern.fillColor = 4;
    pattern.transparency = 0;
    CHatchSymbol* cell = pattern.symbols.AddNew();
    cell->symbol = Plus();
    cell->spacing = 2;
    cell->rowSpacing = 2;
    cell->color = 3;
    ctx.hatches.Add(pattern);
    const CRect area(0, 0, 100, 200); // the left half
    ctx.dc.clipRect = &area;
    ctx.dc.printing = 1;
    auto r = Region();
    ctx.Draw(r.get());
    int outside = 0, inside = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if ((ctx.image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                ++(x < 100 ? inside : outside);
    EXPECT_GT(inside, 3000);
    EXPECT_EQ(outside, 0);
}

// A screen pass cuts a bounded share of hatch lines: regions it does not reach keep no
// strokes yet and get them in the following passes; a pass without a bound (printouts,
// exports) builds every region at once.
TEST_F(HatchSymbolTest, HatchLinesAreBoundedPerScreenPass)
{
    CHatchTable hatches;
    CHatchPattern pattern;
    pattern.name = "Lines";
    CHatchLine* line = pattern.lines.AddNew();
    line->spacing = 0.5;
    hatches.Add(pattern);
    std::vector<std::unique_ptr<CCadObject>> regions;
    for (int i = 0; i < 40; ++i)
    {
        regions.push_back(Region());
        regions.back()->GetRegionData()->hatchStrokes.reset();
    }
    auto built = [&regions]
    {
        int n = 0;
        for (const auto& r : regions)
            n += r->GetRegionData()->hatchStrokes != nullptr;
        return n;
    };
    CViewMapping mapping;
    CRecordingSink sink(&mapping);
    CCadColorTable colors;
    CCadDC dc;
    dc.target = &sink;
    dc.mapping = &mapping;
    dc.colorTable = &colors;
    dc.hatches = &hatches;
    // The square 2..18 at 0.5 takes over 30 lines: a share of 100 starts at most four.
    int passes = 0;
    while (built() < 40 && passes < 40)
    {
        const int before = built();
        dc.hatchLinesLeft = 100;
        dc.BeginDraw();
        for (const auto& r : regions)
            r->Draw(&dc);
        dc.EndDraw();
        ++passes;
        EXPECT_GT(built(), before) << "every pass makes progress";
        EXPECT_LE(built() - before, 4) << passes;
    }
    EXPECT_EQ(built(), 40);
    EXPECT_GE(passes, 10);

    for (const auto& r : regions)
        r->GetRegionData()->hatchStrokes.reset();
    dc.hatchLinesLeft = -1;
    dc.BeginDraw();
    for (const auto& r : regions)
        r->Draw(&dc);
    dc.EndDraw();
    EXPECT_EQ(built(), 40);
}
